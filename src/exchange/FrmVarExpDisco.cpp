#include "exchange/FrmVarExpDisco.h"

#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "exchange/FicherosIntercambio.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/MsgForms.h"
#include "shell/Aspecto.h"
#include "shell/VarBackup.h"
#include "kit/Settings.h"
#include "xbase/dbf.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The proposed range begins on the first day of the month three months back.
constexpr int kDiasAtrasVarExpDisco = 90;

QLineEdit* fechaEdit(QWidget* form, const QString& label, const QString& name, int y)
{
    auto* l = new QLabel(label, form);
    l->setObjectName(name + QStringLiteral("Texto"));
    l->setGeometry(60, y + 2, 190, 20);
    auto* e = new QLineEdit(form);
    e->setObjectName(name);
    e->setGeometry(260, y, 90, 22);
    e->setMaxLength(10);
    return e;
}

// Empty: the message given; bad: "Fecha incorrecta".
bool fechaExit(QLineEdit* edit)
{
    if (!EDITFECHA(edit)) {
        ERROR(QStringLiteral("Fecha incorrecta"));
        return false;
    }
    if (kit::textToDate(edit->text()).empty()) {
        ERROR(QStringLiteral("La fecha no puede quedar en blanco"));
        return false;
    }
    return true;
}

} // namespace

TFrmVarExpDisco::TFrmVarExpDisco(QWidget* parent, const QString& objectName, const QString& caption)
    : TForm(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setFixedSize(500, 300);
    oDesde = fechaEdit(this, QStringLiteral("Desde la fecha de parto:"), QStringLiteral("oDesde"), 80);
    oHasta = fechaEdit(this, QStringLiteral("Hasta la fecha de parto:"), QStringLiteral("oHasta"), 120);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(300, 260, 90, 28);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(400, 260, 90, 28);
    GETFECHA(oDesde, oAceptar);
    GETFECHA(oHasta, oAceptar);
    const xbase::Date atras = kit::today().addDays(-kDiasAtrasVarExpDisco);
    oDesde->setText(kit::dateToText(xbase::Date::fromYmd(atras.year(), atras.month(), 1)));
    oHasta->setText(kit::dateToText(kit::today()));
    checks().skipTowardAlways(oCancelar);
    checks().check(oDesde, [this](QWidget*) { return DesdeExit(); });
    checks().check(oHasta, [this](QWidget*) { return HastaExit(); }).skipToward(oDesde);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarExpDisco::AceptarClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmVarExpDisco::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

bool TFrmVarExpDisco::DesdeExit() { return fechaExit(oDesde); }

bool TFrmVarExpDisco::HastaExit()
{
    if (!fechaExit(oHasta)) return false;
    if (kit::textToDate(oHasta->text()) < kit::textToDate(oDesde->text())) {
        ERROR(QStringLiteral("La fecha final no puede ser anterior a la inicial"));
        return false;
    }
    return true;
}

void TFrmVarExpDisco::AceptarClick()
{
    hide();
    if (MSGACEPTARCANCELAR(QStringLiteral("Inserte el disco donde grabar los datos en la unidad ") +
                           shell::unidadBackup() + QStringLiteral(" y pulse Aceptar"))) {
        Copiar(shell::unidadBackupFolder(), kit::textToDate(oDesde->text()), kit::textToDate(oHasta->text()));
    }
    close();
}

void TFrmVarExpDisco::copiarPartos(const QString& carpeta, xbase::Date desde, xbase::Date hasta, const QString& aviso)
{
    NoticeRef notice = AVISO(aviso);
    const auto cerrar = qScopeGuard([&notice] { ARESTORE(notice); });
    auto partos = exchange::openCatalogTable("PARTO", true);
    // Same structure: the records go across as stored.
    auto out = xbase::DbfTable::create(kit::localPath(carpeta + QStringLiteral("NACIMIEN.DAT")).toStdString(), partos->fields(), true);
    const int fFecha = partos->fieldIndexOrThrow("FechaParto");
    // Births without a lambing date have keys of blanks, below "!".
    for (partos->seek(desde.empty() ? std::string("!") : desde.dtos(), true); !partos->eof(); partos->skip()) {
        if (!hasta.empty() && partos->getDate(fFecha) > hasta) break;
        out->appendRecord(partos->recordData());
    }
}
