#pragma once
// Lambing entry by date: lambs of any day, the date typed per lambing, with the definitive
// number of a lamb kept for replacement.

#include "lambing/LambingEntryForm.h"

class TFrmNacAltaZolta : public lambing::LambingEntryForm {
    Q_OBJECT
public:
    explicit TFrmNacAltaZolta(QWidget* parent = nullptr);
};

// Opens the screen, or brings the open one to the front.
void MNUNACALTAZOLTA(QWidget* parent = nullptr);
