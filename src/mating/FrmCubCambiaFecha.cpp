/*
 * Moves the coverings of one flock from the date typed in "Fecha a cambiar" to the date typed in
 * "Fecha real", on the flock-and-date dialog it derives from. The base dialog walks the flock's
 * coverings in ewe order and calls Paso for each one. Paso leaves coverings on other dates as
 * Pasado. It rewrites a matching covering's date and repositions the cursor itself, reporting that
 * through movido. It answers Parado when the record cannot be taken for editing, and that stops
 * the walk.
 */
#include "mating/FrmCubCambiaFecha.h"

#include "common/DbfLookup.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/RedFile.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "mating/Cubricion.h"
#include "mating/Protocolo.h"
#include "shell/MakeFiles.h"

#include <QLineEdit>

using mating::blank;
using mating::dateOf;

TFrmCubCambiaFecha::TFrmCubCambiaFecha(QWidget* parent)
    : TFrmCubGanFecha(parent, "TFrmCubCambiaFecha", QStringLiteral("Cambio de fecha de inseminación"),
                      QStringLiteral("Fecha a cambiar:"))
{
    // Added before finish(), so the button row is placed below this field.
    oFechaReal = new QLineEdit(this);
    oFechaReal->setObjectName(QStringLiteral("oFechaReal"));
    oFechaReal->setMaxLength(10);
    addRow(QStringLiteral("Fecha real:"), oFechaReal, 75);
    finish();
    checks().check(oFechaReal, [this](QWidget*) { return FechaRealExit(); }).skipToward(oFecha);
}

bool TFrmCubCambiaFecha::FechaRealExit()
{
    // Text that is not a date is refused before an empty field, so each case gets its own message.
    if (!EDITFECHA(oFechaReal)) return refuse(fechaIncorrecta(oFechaReal), oFechaReal);
    if (blank(oFechaReal))
        return refuse(QStringLiteral("Ha de indicar la fecha correcta de la inseminación"), oFechaReal);
    return true;
}

// Called by the base's Aceptar after the flock and date checks, so the real date is checked even
// if its field was never left.
bool TFrmCubCambiaFecha::TestCampos() { return FechaRealExit(); }
QString TFrmCubCambiaFecha::textoProgreso() const { return QStringLiteral("Cambiando fechas"); }
QString TFrmCubCambiaFecha::textoError() const { return QStringLiteral("Error cambiando fechas de inseminación"); }
QString TFrmCubCambiaFecha::textoResultado(int n) const
{
    return QStringLiteral("Actualizada la fecha de inseminación de ") + NTRIM(n) + QStringLiteral(" ovejas");
}

TFrmCubGanFecha::Resultado TFrmCubCambiaFecha::Paso(bool& movido)
{
    kit::TDbfDataSet& cub = *oDbfCub;
    const xbase::Date fecha = dateOf(oFecha);
    if (cub.getDate(QStringLiteral("Fecha")) != fecha) return Resultado::Pasado;
    // Already on the real date: nothing moves, and seeking her date again would find the
    // same covering for ever.
    if (dateOf(oFechaReal) == fecha) return Resultado::Hecho;
    // Read before the edit so the ewe's code is at hand for the seek that follows the update.
    const QString madre = cub.getString(QStringLiteral("Madre"));
    // A covering that cannot be locked stops the whole walk, and the base reports the error with
    // the count reached.
    if (!redRecord([&] { return cub.edit(); })) return Resultado::Parado;
    cub.putDate(QStringLiteral("Fecha"), dateOf(oFechaReal));
    cub.update();
    // The new date moved the record within the ewe's coverings: the walk takes up again at
    // her next covering of the date, or after it.
    cub.seek(kit::DbfKey(mating::coveringKey(madre.trimmed(), fecha)), true);
    // Tells the base walk not to skip, because the seek has already placed the cursor on the next
    // covering to look at.
    movido = true;
    return Resultado::Hecho;
}

void MNUCUBCAMBIAFECHA(QWidget* parent)
{
    // Nothing opens when a form of this name is shown already, or when the covering tables cannot
    // be made.
    if (MUESTRAFORM(QStringLiteral("TFrmCubCambiaFecha")) || !shell::makeMissingTables({"CUB"})) return;
    auto* form = new TFrmCubCambiaFecha(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
