#pragma once
// Another lamb of the browse's lambing: the lamb's own fields typed, the lambing's date,
// mother, father and score fixed, the litter recounted after the lamb is added.

#include "lambing/FrmNacEditarEdit.h"

class TFrmNacEditarMellizos : public TFrmNacEditarEdit {
    Q_OBJECT
public:
    explicit TFrmNacEditarMellizos(TFrmNacEditar* browse);

    QString cMadre;
    QString cPadre;
    xbase::Date dFechaParto;
    int nPuntos = 0;
    int nCrias = 0; // the litter size with the new lamb
    uint32_t nNuevo = 0; // the record appended

protected:
    xbase::Date fechaParto() const override { return dFechaParto; }
    QString madre() const override { return cMadre; }
    bool grabar() override;
};
