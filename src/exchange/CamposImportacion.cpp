/*
 * Lays out and checks the import screens' shared fields: the archive field with its open button,
 * the from-date and the Importar and Cancelar buttons. layoutCamposImportacion builds them on the
 * form, proposes a date kDiasAtras days back and wires focus moves and the date's exit check,
 * which is fechaImportacionExit. archivoImportacion resolves the typed archive once the user
 * imports, and ajustado pads or cuts key values to a fixed width.
 */
#include "exchange/CamposImportacion.h"

#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/Form.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace exchange {

namespace {
// Days back the proposed from-date lies: the archives of the last weeks.
constexpr int kDiasAtras = 40;
} // namespace

CamposImportacion layoutCamposImportacion(kit::TForm* form, const QString& dateLabel, const QString& folder,
                                          int width, int buttonsY)
{
    CamposImportacion c;
    c.oCampo = ficheros::newFicheroCampo(form, QStringLiteral("Desde:"), 60, 20, width - 260, QStringLiteral("Abrir"),
                                         QStringLiteral("Archivos comprimidos (*.ZIP)|*.Zip"), folder);
    c.oFechaTexto = new QLabel(dateLabel, form);
    c.oFechaTexto->setObjectName(QStringLiteral("oFechaTexto"));
    c.oFechaTexto->setGeometry(15, 57, 175, 20);
    c.oFecha = new QLineEdit(form);
    c.oFecha->setObjectName(QStringLiteral("oFecha"));
    c.oFecha->setGeometry(195, 55, 90, 22);
    c.oFecha->setMaxLength(10);
    c.oImportar = new QPushButton(QStringLiteral("&Importar"), form);
    c.oImportar->setObjectName(QStringLiteral("oImportar"));
    c.oImportar->setGeometry(width - 200, buttonsY, 90, 28);
    c.oCancelar = new QPushButton(QStringLiteral("&Cancelar"), form);
    c.oCancelar->setObjectName(QStringLiteral("oCancelar"));
    c.oCancelar->setGeometry(width - 100, buttonsY, 90, 28);
    GETFECHA(c.oFecha, c.oImportar);
    // After the file dialog (connected first, so it has run): a chosen file is complete, on to
    // the date.
    QLineEdit* fichero = c.oCampo.oFichero;
    QLineEdit* date = c.oFecha;
    auto onward = [fichero, date] {
        if (!fichero->text().trimmed().isEmpty()) date->setFocus();
    };
    QObject::connect(c.oCampo.oAbrir, &QPushButton::clicked, form, onward);
    // Each QShortcut child of the file field, the F9 key, gets the same step on, so a file chosen
    // by keyboard also sends the focus to the date.
    for (QShortcut* f9 : fichero->findChildren<QShortcut*>())
        QObject::connect(f9, &QShortcut::activated, form, onward);
    // The proposed date is today minus 40 days, as text in the kit's date format.
    c.oFecha->setText(kit::dateToText(kit::today().addDays(-kDiasAtras)));
    QObject::connect(c.oCancelar, &QPushButton::clicked, form, [form] { form->done(kit::IdCancel); });
    form->checks().skipTowardAlways(c.oCancelar);
    // The date's exit check returns fechaImportacionExit's result.
    form->checks().check(date, [date](QWidget*) { return fechaImportacionExit(date); });
    return c;
}

bool fechaImportacionExit(QLineEdit* fecha)
{
    // The format test comes first: only a text EDITFECHA accepts reaches the emptiness test.
    if (!EDITFECHA(fecha)) {
        ERROR(fechaIncorrecta(fecha));
        return false;
    }
    // A text that parses to an empty date is taken as no date given.
    if (kit::textToDate(fecha->text()).empty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha desde la que se importan los datos"));
        return false;
    }
    return true;
}

QString archivoImportacion(QLineEdit* fichero, const QString& nombre)
{
    const QString archivo = kit::localPath(nombre);
    // Callers get the resolved local path on success and an empty QString on failure.
    if (QFileInfo::exists(archivo)) return archivo;
    ERROR(QStringLiteral("No se encuentra el fichero indicado ") + nombre);
    fichero->setFocus();
    return QString();
}

std::string ajustado(std::string text, int width)
{
    // resize pads with blanks or cuts: "AB" at width 5 gives "AB   ", and "ABCDEFG" gives "ABCDE".
    text.resize(size_t(width), ' ');
    return text;
}

} // namespace exchange
