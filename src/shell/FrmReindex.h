#pragma once
// Window of the index rebuild.

#include "shell/FrmFicheros.h"

class TFrmReindex : public shell::FrmFicheros {
    Q_OBJECT
public:
    explicit TFrmReindex(QWidget* parent = nullptr);

    // Pauses before each table and each tag, for servers whose disks need them.
    bool lSleep = false;
    int nTimeSleep = 0; // milliseconds

    // The pause, when pauses are on.
    void Pausa();
};
