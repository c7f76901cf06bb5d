#pragma once
// Lambing entry by mother: the lambs of one day, mother after mother.

#include "lambing/LambingEntryForm.h"

class TFrmNacAltaMadre : public lambing::LambingEntryForm {
    Q_OBJECT
public:
    TFrmNacAltaMadre(xbase::Date day, QWidget* parent = nullptr);
};

// Opens the screen, or brings the open one to the front.
void MNUNACALTAMADRE(QWidget* parent = nullptr);
