/*
 * Resolves a typed animal code, or a part of one, into a code returned in Cargo. The constructor
 * builds the shared lookup layout and opens the four register tables. AceptarClick first tries an
 * exact index seek across those tables, then a partial search. A single match is accepted, several
 * go to a picker, and when none is found either an error is shown or the typed text is returned as
 * it stands.
 */
#include "common/FrmLeeAnimal.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/LeeAnimal.h"
#include "common/LeeDialog.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmLeeAnimal::TFrmLeeAnimal(QWidget* parent) : kit::TForm(parent)
{
    const TLeeDialogControls c = buildLeeDialog(this, QStringLiteral("Código oveja"), 250, 100,
                                                QStringLiteral("Oveja:"), 50, "oAnimal", 110, 0, false);
    oAnimal = c.edit;
    oAceptar = c.aceptar;
    oCancelar = c.cancelar;
    oAceptar->setDefault(false); // Enter belongs to the animal field
    oBevel1 = new QFrame(this);
    oBevel1->setObjectName(QStringLiteral("oBevel1"));
    oBevel1->setFrameShape(QFrame::StyledPanel);
    oBevel1->setGeometry(8, 8, 234, 38);
    // Sent behind the controls already built so it frames them without hiding them.
    oBevel1->lower();
    connect(oAceptar, &QPushButton::clicked, this, &TFrmLeeAnimal::AceptarClick);
    oDbfGenealo = openNamed(this, "oDbfGenealo", QStringLiteral("genealo.dat"));
    oDbfAuxiliar = openNamed(this, "oDbfAuxiliar", QStringLiteral("fundacio.dat"));
    oDbfBajas = openNamed(this, "oDbfBajas", QStringLiteral("bajas.dat"));
    oDbfOtras = openNamed(this, "oDbfOtras", QStringLiteral("otras.dat"));
}

void TFrmLeeAnimal::AceptarClick()
{
    // Cleared first so that a cancel or a failed search leaves Cargo empty.
    Cargo = QVariant();
    const QString typed = oAnimal->text().trimmed();
    if (typed.isEmpty()) {
        reject();
        return;
    }
    // When the setting "SeekOvejasAllGan" is "1", the exact seek is skipped and only the partial
    // search runs.
    if (LOADCNFPRG(QStringLiteral("SeekOvejasAllGan")) != u"1") {
        // Expanded by EXPSIGLA, then padded to 10 characters, the width passed to the index
        // lookup.
        const QString code = EXPSIGLA(typed).leftJustified(10, u' ');
        struct Registro {
            kit::TDbfDataSet* ds;
            const char* tag;
        };
        std::vector<Registro> registros{{oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}, {oDbfBajas, "Identific"}};
        // The "otras" table is searched only when lCruce is set.
        if (kit::AppData().lCruce()) registros.push_back({oDbfOtras, "Identific"});
        for (const Registro& r : registros) {
            // A table that cannot be opened is skipped rather than failing the search.
            if (!openArea(r.ds)) continue;
            TDbfLookup look(*r.ds);
            if (look.find(r.tag, r.tag, code, 10)) {
                Cargo = code.trimmed();
                accept();
                return;
            }
        }
    }
    const std::vector<AnimalHit> hits =
        searchRegisters({.genealo = oDbfGenealo, .auxiliar = oDbfAuxiliar, .bajas = oDbfBajas, .otras = oDbfOtras, .sexo = cSexo},
                        typed);
    if (hits.size() == 1) {
        Cargo = hits.front().codigo;
        accept();
        return;
    }
    if (hits.size() > 1) {
        // A negative row means the user made no choice; the dialog stays open with focus on the
        // field.
        const int row = pickHit(this, hits);
        if (row >= 0) {
            Cargo = hits[size_t(row)].codigo;
            accept();
            return;
        }
        oAnimal->setFocus();
        return;
    }
    // With lShowError cleared, an unmatched entry is accepted and the typed text itself becomes
    // Cargo.
    if (lShowError) {
        ERROR(QStringLiteral("No se ha encontrado la oveja indicada"));
        oAnimal->setFocus();
        return;
    }
    Cargo = typed;
    accept();
}
