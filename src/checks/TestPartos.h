/*
 * Declares the lambing checks as forms derived from checks::TFrmTest, each overriding Test(); a
 * few also override the criteria, header or output hooks. CamposParto collects the lambing table's
 * field numbers from a work area. The forms and the MNU functions at the end sit at global scope,
 * while CamposParto and the base class are in checks.
 */
#pragma once
// The lambing tests (Listados > Test de partos): the lambing table against itself and against
// the animal registers.

#include "checks/FrmTest.h"

#include <QSet>

class QComboBox;

namespace checks {

// Field numbers of the lambing table, found once per run.
struct CamposParto {
    // Takes the work area by non-const reference; explicit, so a work area never converts to
    // CamposParto implicitly.
    explicit CamposParto(xbase::WorkArea& area);
    // Plain ints with no default values, so each holds whatever the constructor sets.
    int NumProv, FechaParto, Padre, Madre, NCrias, FechaBaja, Motivos, NumDef, FechaCarne;
};

} // namespace checks

class TFrmLstNacTest : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTest(QWidget* parent = nullptr);

protected:
    bool Test() override;
};
class TFrmLstNacTest5Meses : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTest5Meses(QWidget* parent = nullptr);

protected:
    bool Test() override;
};
class TFrmLstNacTestDestete : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestDestete(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmLstNacTestPartoBaja : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestPartoBaja(QWidget* parent = nullptr);
    // Starts null; QComboBox is only forward-declared above, so this header never needs its
    // definition.
    QComboBox* oIgnorar = nullptr;
    // {mother, lambing date} pairs already printed.
    QSet<QString> aDat;
    // aDat is a QSet<QString>, so a mother and date pair has to be folded into one string, and
    // inserting a pair that is already there adds nothing.
    bool YaEsta(const QString& madre, xbase::Date fecha);

protected:
    bool Test() override;
};

class TFrmLstNacTestInscritasOk : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestInscritasOk(QWidget* parent = nullptr);

protected:
    bool Test() override;
};
class TFrmLstNacTestFechaCarne : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestFechaCarne(QWidget* parent = nullptr);

protected:
    bool Test() override;
};
class TFrmLstNacTestMachos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestMachos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};
class TFrmLstTestAnimalesVendidos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstTestAnimalesVendidos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};
class TFrmLstNacTestBajaMotivo : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestBajaMotivo(QWidget* parent = nullptr);

protected:
    bool Test() override;
};
class TFrmLstNacTestPadres : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestPadres(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmLstNacTestNumProvDuplicado : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestNumProvDuplicado(QWidget* parent = nullptr);

protected:
    bool Test() override;
    // Always on paper, with the association's name.
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;
};

class TFrmLstNacTestBajaCebo : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestBajaCebo(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmLstNacTestDiasFechas : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestDiasFechas(QWidget* parent = nullptr);
    // Starts null, like oIgnorar.
    QLineEdit* oDias = nullptr;
    // Defaults to 100. GetDias and TestDias are const, so they can read nDias but never change it.
    int nDias = 100;
    // Days from the lambing to the date; 0 for an empty date.
    int GetDias(xbase::Date parto, xbase::Date fecha) const;
    // Takes the same arguments as GetDias, but returns a pass or fail instead of a day count.
    bool TestDias(xbase::Date parto, xbase::Date fecha) const;

protected:
    // Of the forms declared here, this one and its Cabecera override are the only ones that
    // replace the criteria and header hooks.
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Test() override;
};

// Each entry point takes an optional parent widget, defaulting to nullptr, and returns nothing.
void MNULSTNACTEST(QWidget* parent = nullptr);
void MNULSTNACTEST5MESES(QWidget* parent = nullptr);
void MNULSTNACTESTDESTETE(QWidget* parent = nullptr);
void MNULSTNACTESTPARTOBAJA(QWidget* parent = nullptr);
void MNULSTNACTESTINSCRITASOK(QWidget* parent = nullptr);
void MNULSTNACTESTFECHACARNE(QWidget* parent = nullptr);
void MNULSTNACTESTMACHOS(QWidget* parent = nullptr);
void MNULSTTESTANIMALESVENDIDOS(QWidget* parent = nullptr);
void MNULSTNACTESTBAJAMOTIVO(QWidget* parent = nullptr);
void MNULSTNACTESTPADRES(QWidget* parent = nullptr);
void MNULSTNACTESTNUMPROVDUPLICADO(QWidget* parent = nullptr);
void MNULSTNACTESTBAJACEBO(QWidget* parent = nullptr);
void MNULSTNACTESTDIASFECHAS(QWidget* parent = nullptr);
