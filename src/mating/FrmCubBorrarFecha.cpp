/*
 * Deletes the coverings that match one date and one type, on the base TFrmCubGanFecha, which
 * supplies oFecha, oDbfCub and the surrounding run. This class adds the type list and its check,
 * the progress, error and result texts, and Paso, which judges the current covering. Paso gives
 * Pasado when the covering does not match, Parado when the deletion could not be made, and Hecho
 * after a deletion, with movido set because it has moved the record pointer.
 */
#include "mating/FrmCubBorrarFecha.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/RedFile.h"
#include "common/Tablas.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "mating/Cubricion.h"
#include "mating/Protocolo.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

using mating::dateOf;

TFrmCubBorrarFecha::TFrmCubBorrarFecha(QWidget* parent)
    : TFrmCubGanFecha(parent, "TFrmCubBorrarFecha", QStringLiteral("Borrar fecha de inseminación"),
                      QStringLiteral("Fecha a borrar:"))
{
    oTipo = new shell::TComboBox(this);
    oTipo->setObjectName(QStringLiteral("oTipo"));
    oTipo->addItems(CUBTIPO());
    // No type is chosen at the start (index -1), and TestCampos refuses the form until one is.
    oTipo->setCurrentIndex(-1);
    oTipo->installEventFilter(this);
    addRow(QStringLiteral("Tipo inseminación:"), oTipo, 130);
    finish();
    checks().check(oTipo, [this](QWidget*) { return TestCampos(); });
}

bool TFrmCubBorrarFecha::TestCampos()
{
    return oTipo->currentIndex() >= 0 || refuse(QStringLiteral("Ha de indicar el tipo de cubrición"), oTipo);
}

QString TFrmCubBorrarFecha::textoProgreso() const { return QStringLiteral("Borrando inseminación"); }
QString TFrmCubBorrarFecha::textoError() const { return QStringLiteral("Error borrando inseminación"); }
QString TFrmCubBorrarFecha::textoResultado(int n) const
{
    return QStringLiteral("Borrada la inseminación de ") + NTRIM(n) + QStringLiteral(" ovejas");
}

TFrmCubGanFecha::Resultado TFrmCubBorrarFecha::Paso(bool& movido)
{
    kit::TDbfDataSet& cub = *oDbfCub;
    // A match needs both the date and the type code, which is the first letter of the list's text
    // compared with the trimmed Tipo field.
    if (cub.getDate(QStringLiteral("Fecha")) != dateOf(oFecha) ||
        cub.getString(QStringLiteral("Tipo")).trimmed() != oTipo->currentText().left(1))
        return Resultado::Pasado;
    const QString madre = cub.getString(QStringLiteral("Madre"));
    // The ewe is read before the deletion, because the seek that follows is keyed on her.
    if (!redRecord([&] { return cub.deleteRecord(); })) return Resultado::Parado;
    // Her first remaining covering, so that a duplicate on the date is met too.
    cub.seek(kit::DbfKey(madre), true);
    // Tells the caller that the current record has already been changed by the seek.
    movido = true;
    return Resultado::Hecho;
}

bool TFrmCubBorrarFecha::TipoChar(int key) { return mating::teclaTipo(this, oTipo, key); }

bool TFrmCubBorrarFecha::eventFilter(QObject* watched, QEvent* event)
{
    return TipoChar(plainKey(oTipo, watched, event)) || TFrmCubGanFecha::eventFilter(watched, event);
}

void MNUCUBBORRARFECHA(QWidget* parent)
{
    // Brings forward an open instance rather than opening a second one, and opens nothing when the
    // coverings table cannot be made.
    if (MUESTRAFORM(QStringLiteral("TFrmCubBorrarFecha")) || !shell::makeMissingTables({"CUB"})) return;
    auto* form = new TFrmCubBorrarFecha(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
