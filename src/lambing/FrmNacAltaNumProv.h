#pragma once
// Lambing entry by provisional number: the lambs of one day in the order of their ear-tag numbers.

#include "lambing/LambingEntryForm.h"

class TFrmNacAltaNumProv : public lambing::LambingEntryForm {
    Q_OBJECT
public:
    TFrmNacAltaNumProv(xbase::Date day, QWidget* parent = nullptr);
};

// Opens the screen, or brings the open one to the front.
void MNUNACALTANUMPROV(QWidget* parent = nullptr);
