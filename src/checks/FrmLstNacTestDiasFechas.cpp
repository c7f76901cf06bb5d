/*
 * Lists lambings where the days from the lambing to the leaving date, or to the 10 kg meat date,
 * exceed a maximum the user sets. The constructor adds the edit for that maximum, loads the last
 * saved value and shows it. CriteriosOk reads the edit back and saves it before the base checks
 * run, Cabecera prints it in the report header, and Test reads six columns and checks both dates
 * of each record through TestDias.
 */
#include "checks/FrmLstNacTestDiasFechas.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "xbase/workarea.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

using checks::texto;
using checks::CamposParto;

TFrmLstNacTestDiasFechas::TFrmLstNacTestDiasFechas(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de días transcurridos"),
             QStringLiteral("Este proceso comprueba que los días transcurridos entre el parto y la fecha de baja o que el "
                            "cordero alcanza los 10 Kg. no sea superior a los días que se indiquen.\n"));
    AbrePartos();
    oDias = AddEdit(QStringLiteral("Máximo número de días:"), 50, 5);
    oDias->setObjectName(QStringLiteral("oDias"));
    oDias->setAlignment(Qt::AlignRight);
    // The pattern allows one digit, an optional dot and up to three more digits, so both "1.500"
    // and "1500" are accepted.
    oDias->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,1}\\.?\\d{0,3}")), oDias));
    // A stored value of zero, a negative value or text that does not parse (toInt gives 0) leaves
    // the default from the header.
    if (const int stored = LOADCNFPRG(QStringLiteral("NacTestDiasFechas")).trimmed().toInt(); stored > 0) nDias = stored;
    // The Spanish locale groups thousands with a dot, so 1500 shows as "1.500"; CriteriosOk strips
    // that dot again.
    oDias->setText(QLocale(QLocale::Spanish).toString(nDias));
    FinForm();
    aAnchos = {18, 18, 28, 18, 18, 28};
    aTitulos = {QStringLiteral("N. Prov."), QStringLiteral("F. Parto"), QStringLiteral("Madre"),
                QStringLiteral("F. Baja"),  QStringLiteral("F. Carne"), QStringLiteral("Motivo")};
    lRayaFinal = true;
}

int TFrmLstNacTestDiasFechas::GetDias(xbase::Date parto, xbase::Date fecha) const
{
    // For a lambing on the 1st and a date on the 11th the result is 10.
    return fecha.empty() ? 0 : fecha - parto;
}

bool TFrmLstNacTestDiasFechas::TestDias(xbase::Date parto, xbase::Date fecha) const
{
    // The comparison is strict: with nDias 100, a gap of 100 days passes and 101 is listed. An
    // empty date never fails.
    return !fecha.empty() && GetDias(parto, fecha) > nDias;
}

bool TFrmLstNacTestDiasFechas::CriteriosOk()
{
    // "1.500" becomes "1500" and then 1500. Empty or invalid text gives 0, and then any date later
    // than its lambing fails.
    nDias = QString(oDias->text()).remove(QLatin1Char('.')).trimmed().toInt();
    // The value is saved before the base class checks the criteria, so it is stored even if that
    // check fails.
    SAVECNFPRG(QStringLiteral("NacTestDiasFechas"), QString::number(nDias));
    return TFrmTest::CriteriosOk();
}

void TFrmLstNacTestDiasFechas::Cabecera(QStringList& lines)
{
    lines << QStringLiteral("Máximo número de días: ") + oDias->text().trimmed();
}

bool TFrmLstNacTestDiasFechas::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(1);
    const CamposParto f(a);
    // The enum values are column positions in t and must follow the order of the field list on the
    // next line.
    enum { Parto, Baja, Carne, NumProv, Madre, Motivos };
    const TablaLeida t(a, {f.FechaParto, f.FechaBaja, f.FechaCarne, f.NumProv, f.Madre, f.Motivos});
    Progreso(cTitulo);
    const bool ok = RecorreLeidos(t.orden(a), [&](uint32_t r) {
        const xbase::Date parto = t.date(r, Parto), baja = t.date(r, Baja), carne = t.date(r, Carne);
        if (TestDias(parto, baja) || TestDias(parto, carne))
            Linea({1, {texto(t, r, NumProv), parto, texto(t, r, Madre), baja, carne, texto(t, r, Motivos)}, {}});
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTESTDIASFECHAS(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestDiasFechas>("TFrmLstNacTestDiasFechas", parent); }
