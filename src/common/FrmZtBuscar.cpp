/*
 * A search dialog that scans the whole data set for records whose bEvalField text holds every
 * typed word. One match is returned at once. No match shows cTxtNoFound and leaves the user in the
 * text box. Several matches open a TZtFrmArraySelect built from bEvalShow rows, aCab and
 * aAnchoCab. Cargo receives the bCodigo value of the record chosen, and aJals keeps the record
 * numbers of all matches.
 */
#include "common/FrmZtBuscar.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/LeeDialog.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmZtBuscar::TFrmZtBuscar(QWidget* parent) : kit::TForm(parent)
{
    const TLeeDialogControls c =
        buildLeeDialog(this, QStringLiteral("Buscar"), 330, 90, QStringLiteral("Nombre:"), 60, "oTexto", 230, 0, false);
    oTexto = c.edit;
    oAceptar = c.aceptar;
    oCancelar = c.cancelar;
    connect(oAceptar, &QPushButton::clicked, this, &TFrmZtBuscar::AceptarClick);
}

void TFrmZtBuscar::AceptarClick()
{
    // Reset on every search, so a failed search leaves no earlier result.
    Cargo = QVariant();
    aJals.clear();
    // The text and each record's field both pass through ESPUPPER, so the two compare in the same
    // case.
    const QString text = ESPUPPER(oTexto->text()).trimmed();
    // With nothing to search, or nothing to search in, the dialog closes as rejected.
    if (text.isEmpty() || !oDbf || !oDbf->isOpen() || !bEvalField) {
        reject();
        return;
    }
    // Several words must all occur, in any order.
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    std::vector<QStringList> rows;
    std::vector<QString> codes;
    {
        TDbfLookup look(*oDbf);
        xbase::WorkArea& area = look.area();
        for (area.goTop(); !area.eof(); area.skip()) {
            const QString field = ESPUPPER(bEvalField(*oDbf));
            // For example, "LUCERA 12" matches a field "12 DE LUCERA" but not one holding only
            // "LUCERA".
            if (!std::all_of(words.begin(), words.end(), [&](const QString& w) { return field.contains(w); }))
                continue;
            aJals.push_back(area.recNo());
            // Without bCodigo a match still counts but returns an empty code.
            codes.push_back(bCodigo ? bCodigo(*oDbf) : QString());
            rows.push_back(bEvalShow ? bEvalShow(*oDbf) : QStringList{field});
        }
    }
    if (codes.size() == 1) {
        Cargo = codes.front();
        accept();
        return;
    }
    if (codes.empty()) {
        ERROR(cTxtNoFound);
        oTexto->setFocus();
        return;
    }
    TZtFrmArraySelect dlg(this);
    dlg.SetDatos(QStringLiteral("Seleccionar por 'Nombre = ") + words.join(QStringLiteral(" + ")) + u'\'', rows, aCab,
                 aAnchoCab);
    // Over the dialog, as wide as it.
    dlg.setFixedSize(width(), dlg.height());
    dlg.SetAlto(int(rows.size()));
    dlg.move(pos());
    if (kit::execModal(dlg) == QDialog::Accepted && dlg.nResultado > 0) {
        // nResultado counts from 1: a result of 1 picks codes[0].
        Cargo = codes[size_t(dlg.nResultado - 1)];
        accept();
        return;
    }
    // Cancelling the list returns to the text box so the search can be changed.
    oTexto->setFocus();
}
