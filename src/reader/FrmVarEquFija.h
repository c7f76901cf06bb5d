#pragma once
// The equivalence exports whose display text is fixed: each screen asks for a few figures,
// builds one text per transponder of the farm and writes the reader's equivalence file. One
// class serves them all; each screen is told by its kind (fields and text builder).

#include "reader/FrmEquBase.h"
#include "reader/ValoresEquiv.h"

#include <QSet>

#include <functional>

class QComboBox;
class QLineEdit;
class QLabel;

namespace reader {

// Exports the farm's transponders to the work table, each with the text the builder gives,
// and writes the equivalence file with the width; the number of lines, -1 when the file could
// not be written (said already). `auxiliarPropios`
// reads only the farm's own animals of the auxiliary register.
int exportaEquivalencias(TValoresEquiv& v, bool auxiliarPropios, int ancho,
                         const std::function<QString(const TAnimalEquiv&)>& texto);

} // namespace reader

class TFrmVarEquFija : public reader::TFrmEquBase {
    Q_OBJECT
public:
    enum class Tipo { Basica, Prod, Desv, Trat, Insem, Carne, Marcar, Crotal, Celulas };
    TFrmVarEquFija(QWidget* parent, Tipo tipo);

    const Tipo tipo;
    reader::TValoresEquiv* oValores = nullptr;

    QComboBox* oModo = nullptr;       // basic: "Completo" / "Vacío"
    QLineEdit* oProduccion = nullptr; // basic
    QLineEdit* oVg = nullptr;         // basic
    QLineEdit* oInsem1 = nullptr;     // basic
    QLineEdit* oInsem2 = nullptr;
    QComboBox* oMaedi = nullptr;      // basic
    QLineEdit* oEdad = nullptr;       // basic
    QLineEdit* oNoPare = nullptr;     // genetic value, culling, meat
    QLineEdit* oTratDesde = nullptr;  // treatments
    QLineEdit* oTratHasta = nullptr;
    QComboBox* oTrat1 = nullptr;
    QComboBox* oTrat2 = nullptr;
    QComboBox* oCondicion = nullptr;
    QComboBox* oSustituir = nullptr;  // meat
    QLineEdit* oMarca = nullptr;      // select ewes
    QLineEdit* oCelDesde = nullptr;   // cells
    QLineEdit* oCelHasta = nullptr;
    QLineEdit* oCelulas = nullptr;

    void AceptarClick() override;
    // The display text of one animal with the screen's figures.
    QString Texto(const reader::TAnimalEquiv& a);
    // The width of the text the file takes (model 3).
    int Ancho() const;

    // Select ewes: the gathered animals {code, transponder} and their marks.
    struct FilaMarca {
        QString cCodigo;
        QString cBolo;
    };
    std::vector<FilaMarca> aFilasMarca;

protected:
    bool Criterios();
    void Exporta();
    void Selecciona();
    // The treatments screen's mark of five characters.
    QString MarcaTratamiento(const QString& codigo);
    // Lambings counted for the genetic-value, culling and meat screens.
    int PartosDe(const QString& codigo, bool cincoDias);
    QString sep() const;

private:
    QString cTrat1_, cTrat2_;
    bool lAmbos_ = false;
    double nProd_ = 0, nVg_ = 0;
    bool lProd_ = false, lVg_ = false, lMaedi_ = false, lSustituir_ = false;
    int nModelo_ = 0;
    QString cMarca_;
    QSet<QString> marcadas_;
    TUmbralGarvenza oGarvenza_;
};

// One class per screen, so each launcher finds its own open screen.
class TFrmVarEquBas : public TFrmVarEquFija {
    Q_OBJECT
public:
    explicit TFrmVarEquBas(QWidget* parent = nullptr) : TFrmVarEquFija(parent, Tipo::Basica) {}
};
class TFrmVarEquProd : public TFrmVarEquFija {
    Q_OBJECT
public:
    explicit TFrmVarEquProd(QWidget* parent = nullptr) : TFrmVarEquFija(parent, Tipo::Prod) {}
};
class TFrmVarEquDesv : public TFrmVarEquFija {
    Q_OBJECT
public:
    explicit TFrmVarEquDesv(QWidget* parent = nullptr) : TFrmVarEquFija(parent, Tipo::Desv) {}
};
class TFrmVarEquTrat : public TFrmVarEquFija {
    Q_OBJECT
public:
    explicit TFrmVarEquTrat(QWidget* parent = nullptr) : TFrmVarEquFija(parent, Tipo::Trat) {}
};
class TFrmVarEquInsem : public TFrmVarEquFija {
    Q_OBJECT
public:
    explicit TFrmVarEquInsem(QWidget* parent = nullptr) : TFrmVarEquFija(parent, Tipo::Insem) {}
};
class TFrmVarEquCarne : public TFrmVarEquFija {
    Q_OBJECT
public:
    explicit TFrmVarEquCarne(QWidget* parent = nullptr) : TFrmVarEquFija(parent, Tipo::Carne) {}
};
class TFrmVarEquMarcar : public TFrmVarEquFija {
    Q_OBJECT
public:
    explicit TFrmVarEquMarcar(QWidget* parent = nullptr) : TFrmVarEquFija(parent, Tipo::Marcar) {}
};
class TFrmVarEquCrotal : public TFrmVarEquFija {
    Q_OBJECT
public:
    explicit TFrmVarEquCrotal(QWidget* parent = nullptr) : TFrmVarEquFija(parent, Tipo::Crotal) {}
};
class TFrmVarEquiCelulas : public TFrmVarEquFija {
    Q_OBJECT
public:
    explicit TFrmVarEquiCelulas(QWidget* parent = nullptr) : TFrmVarEquFija(parent, Tipo::Celulas) {}
};

void MNUVAREQUBASE(QWidget* parent = nullptr);
void MNUVAREQUPROD(QWidget* parent = nullptr);
void MNUVAREQUDESV(QWidget* parent = nullptr);
void MNUVAREQUTRAT(QWidget* parent = nullptr);
void MNUVAREQUINSEM(QWidget* parent = nullptr);
void MNUVAREQUCARNE(QWidget* parent = nullptr);
void MNUVAREQUMARCAR(QWidget* parent = nullptr);
void MNUVAREQUCROTAL(QWidget* parent = nullptr);
void MNUVAREQUICELULAS(QWidget* parent = nullptr);
