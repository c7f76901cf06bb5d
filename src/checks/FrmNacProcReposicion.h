#pragma once
// "Reposición desde genealogías": the lambs kept for replacement that the association has
// registered get their definitive number, leaving date and reason, the registered sex and, where
// the register or a covering confirms it, the registered sire; lambs that already carry a
// definitive number are checked against the register and corrected. Every change goes to a log
// file in the folder Log, every disagreement to an error list that is printed at the end.

#include "checks/FrmNacProc.h"
#include "checks/IdFijo.h"
#include "xbase/date.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QCheckBox;

class TFrmNacProcReposicion : public checks::TFrmNacProc {
    Q_OBJECT
public:
    explicit TFrmNacProcReposicion(QWidget* parent = nullptr);

    // A registered animal of the lambing: {code, Sexo, FRNac, Padre, Madre, record, Paternidad}.
    struct TCria {
        QString cCodigo, cSexo;
        xbase::Date dFRNac;
        QString cPadre, cMadre;
        uint32_t nRecno = 0;
        QString cPaternidad;
    };
    // A lamb record of it still free: {Sexo, Padre, record, NumProv}.
    struct TParto {
        QString cSexo, cPadre;
        uint32_t nRecno = 0;
        QString cNumProv;
    };
    struct TErr {
        QString cNumProv, cMadre, cFecha, cCodigo, cTexto;
    };
    // Kinds: " " number assigned, "A" animal code changed, "P" sire changed, "M" mother changed.
    struct TLog {
        QString cTipo, cNumProv;
        xbase::Date dFecha;
        QString cMadre, cAnterior, cNuevo;
    };

    QCheckBox* oOmitirPadre = nullptr;
    std::vector<TErr> aErr;
    std::vector<TLog> aLog;
    kit::TDbfDataSet* oDbf = nullptr; // the register of the animal being checked
    std::unique_ptr<TIdFijo> oIdFijo;
    bool lOmitirPadre = false;
    bool lIndice = false;
    std::vector<TCria> aCrias;
    std::vector<TParto> aPartos;
    // The log file the last run wrote; empty when none.
    QString cLogFile;

    void Procesar() override { AceptarClick(); }
    void AceptarClick();

    // The letter of the birth type: "S", "D", "T", "C", "Q" by litter size, blank for none, empty
    // (any type) beyond five.
    static QString TipoNac(int nCrias);
    // A covering of the same ewe 137 to 155 days before the lambing by the same ram.
    bool EnParteCubricion(const QString& cPadre, const QString& cMadre, xbase::Date dParto);

protected:
    void FormInitialize() override;
    bool Calcula(ZtPrnSection&) override { return !aErr.empty(); }
    void Listado(ZtPrnEngine& prn) override;
    void Cabecera(QStringList&) override {}
    QString Empresa() const override;

private:
    void TestNacimientos(const QString& cGan);
    void ConNumDef();
    // The whole lambing of the record's mother and date, once.
    void SinNumDef(std::set<QString>& hechos);
    bool TestConPartos(const QString& cCodigo);
    void NumDefDuplicado(const QString& cNumDef);
    void GetCrias2(const QString& cMadre, xbase::Date dFecha);
    void GetPartos2(const QString& cMadre, xbase::Date dFecha);
    void Reponer2(size_t nCria, size_t nParto);
    void DelCriaParto(size_t nCria, size_t nParto);
    void Error2(const QString& cCodigo, const QString& cTexto);
    void SetLog(const QString& cTipo, const QString& cAnterior, const QString& cNuevo);
    void SaveLog();
    void PrnErrores();
    // Writes on the current lamb record; false (with an error row) when it cannot be locked.
    bool Graba(const std::function<void(kit::TDbfDataSet&)>& cambios);
    void Indices();

    xbase::Date dIni_, dFin_;
};

void MNUNACPROCREPOSICION(QWidget* owner = nullptr);
