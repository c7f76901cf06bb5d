/*
 * Finds an animal from any known piece of data by running the shared register search, which labels
 * hits from the "otras" table as "Otras". The chosen animal's code goes to Cargo, its source table
 * to cFile and its code to the clipboard. A single match is first announced in a notice, several
 * go to a picker, and none shows an error.
 */
#include "common/FrmLeeLucera.h"

#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/LeeAnimal.h"
#include "common/LeeDialog.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmLeeLucera::TFrmLeeLucera(QWidget* parent) : kit::TForm(parent)
{
    const TLeeDialogControls c = buildLeeDialog(this, QStringLiteral("Buscar oveja"), 250, 90,
                                                QStringLiteral("Dato conocido:"), 90, "oDato", 70, 6, true);
    oDato = c.edit;
    oAceptar = c.aceptar;
    oCancelar = c.cancelar;
    connect(oAceptar, &QPushButton::clicked, this, &TFrmLeeLucera::AceptarClick);
    oDbfGenealo = openNamed(this, "oDbfGenealo", QStringLiteral("genealo.dat"));
    oDbfAuxiliar = openNamed(this, "oDbfAuxiliar", QStringLiteral("fundacio.dat"));
    oDbfBajas = openNamed(this, "oDbfBajas", QStringLiteral("bajas.dat"));
    oDbfOtras = openNamed(this, "oDbfOtras", QStringLiteral("otras.dat"));
}

void TFrmLeeLucera::AceptarClick()
{
    Cargo = QVariant();
    const QString text = oDato->text().trimmed();
    // Empty input does nothing and keeps the dialog open.
    if (text.isEmpty())
        return;
    const std::vector<AnimalHit> hits = searchRegisters(
        {.genealo = oDbfGenealo, .auxiliar = oDbfAuxiliar, .bajas = oDbfBajas, .otras = oDbfOtras, .otrasLabel = QStringLiteral("Otras")},
        text);
    // Shared by the single-match and picker paths, so both fill Cargo, cFile and the clipboard
    // alike.
    auto choose = [this](const AnimalHit& h) {
        Cargo = h.codigo;
        cFile = h.fichero;
        QApplication::clipboard()->setText(h.codigo);
        accept();
    };
    // The notice names the table the match came from before the dialog closes.
    if (hits.size() == 1) {
        MSGAVISO(QStringLiteral("Encontrada la oveja: ") + hits.front().codigo + QStringLiteral(" en ") +
                 hits.front().fichero);
        choose(hits.front());
        return;
    }
    if (hits.empty()) {
        ERROR(QStringLiteral("No se han encontrado ovejas con el dato indicado"));
        oDato->setFocus();
        return;
    }
    // A negative row means no choice was made; focus returns to the field for another search.
    const int row = pickHit(this, hits);
    if (row >= 0) {
        choose(hits[size_t(row)]);
        return;
    }
    oDato->setFocus();
}
