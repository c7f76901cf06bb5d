/*
 * Finds an animal by its electronic bolus and returns the animal's code in Cargo. Buscar gathers
 * every match into Hit records, each carrying a leaving date and an active flag taken from the
 * table the match came from. The register tables are searched first, then the equivalence table,
 * whose codes get their status by looking the code up in the registers. AceptarClick accepts a
 * single hit, reports no hits, and lists several in a selection dialog that marks the inactive
 * ones.
 */
#include "common/FrmLeeBolo.h"

#include "common/DbfLookup.h"
#include "kit/DateText.h"
#include "common/Helpers.h"
#include "common/LeeDialog.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "kit/AppData.h"
#include "kit/Cp1252.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {


} // namespace

TFrmLeeBolo::TFrmLeeBolo(QWidget* parent) : kit::TForm(parent)
{
    const TLeeDialogControls c =
        buildLeeDialog(this, QStringLiteral("Transponder"), 250, 90, QStringLiteral("Bolo:"), 40, "oBolo", 110, 10, false);
    oBolo = c.edit;
    oAceptar = c.aceptar;
    oCancelar = c.cancelar;
    connect(oAceptar, &QPushButton::clicked, this, &TFrmLeeBolo::AceptarClick);
    oDbfGenealo = openNamed(this, "oDbfGenealo", QStringLiteral("genealo.dat"));
    oDbfAuxiliar = openNamed(this, "oDbfAuxiliar", QStringLiteral("fundacio.dat"));
    oDbfBajas = openNamed(this, "oDbfBajas", QStringLiteral("bajas.dat"));
    oDbfOtras = openNamed(this, "oDbfOtras", QStringLiteral("otras.dat"));
    oDbfTblBolos = openNamed(this, "oDbfTblBolos", QStringLiteral("tblbolos.dat"));
    oDbfEquivale = openNamed(this, "oDbfEquivale", QStringLiteral("equivale.dat"));
}

// The full value is kept in cOldBolo, but the field shows only its last 10 characters after
// trimming.
void TFrmLeeBolo::SetBoloDef(const QString& bolo)
{
    cOldBolo = bolo;
    oBolo->setText(bolo.trimmed().right(10));
}

std::vector<TFrmLeeBolo::Hit> TFrmLeeBolo::Buscar(const QString& text)
{
    // Decides whether "otras" is searched in number mode and when resolving an equivalence's
    // status.
    const bool cruce = kit::AppData().lCruce();
    std::vector<Hit> hits;
    // Linear scan of the hits so far; it stops the equivalence table from adding a bolus that a
    // register already produced.
    auto listed = [&hits](const QString& bolo) {
        return std::any_of(hits.begin(), hits.end(), [&](const Hit& h) { return h.bolo == bolo; });
    };
    // Date and flag of an equivalence come from the register that holds its code.
    auto estadoDe = [&](const QString& codigo, Hit& hit) {
        const std::pair<kit::TDbfDataSet*, const char*> activos[] = {{oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}};
        for (const auto& [ds, tag] : activos) {
            if (!openArea(ds)) continue;
            TDbfLookup look(*ds);
            // Found in genealo or fundacio: the hit keeps its defaults, active with no leaving
            // date.
            if (look.find(tag, tag, codigo, 10)) return;
        }
        // Found in bajas: inactive, with its FBaja date.
        if (openArea(oDbfBajas)) {
            TDbfLookup look(*oDbfBajas);
            if (look.find("Identific", "Identific", codigo, 10)) {
                hit.fechaBaja = kit::dateTextOrEmpty(look.date("FBaja"));
                hit.activo = false;
                return;
            }
        }
        // Found in otras: active only while FechaBaja is empty. A code found nowhere stays active
        // with no date.
        if (cruce && openArea(oDbfOtras)) {
            TDbfLookup look(*oDbfOtras);
            if (look.find("Identific", "Identific", codigo, 10)) {
                const xbase::Date baja = look.date("FechaBaja");
                hit.fechaBaja = kit::dateTextOrEmpty(baja);
                hit.activo = baja.empty();
            }
        }
    };
    struct Registro {
        kit::TDbfDataSet* ds;
        const char* codigo;
        const char* baja; // nullptr: no leaving date
        bool bajaActiva;  // with a leaving date field: active while it is empty
    };
    // Rows in bajas are never active, whatever their date.
    std::vector<Registro> registros{{oDbfGenealo, "Identific", nullptr, true},
                                    {oDbfAuxiliar, "Codigo", nullptr, true},
                                    {oDbfBajas, "Identific", "FBaja", false}};
    auto hitOf = [](TDbfLookup& look, const Registro& r, const QString& bolo) {
        // Without a leaving-date field, a hit is active with an empty date.
        Hit h{bolo, look.text(r.codigo), QString(), true};
        if (r.baja) {
            const xbase::Date baja = look.date(r.baja);
            h.fechaBaja = kit::dateTextOrEmpty(baja);
            h.activo = r.bajaActiva && baja.empty();
        }
        return h;
    };

    // Any '+' selects this mode, but mid(1) drops only the first character, so "+1234" searches
    // for bolus values ending in "1234".
    if (text.contains(u'+')) {
        // "+" and the last digits: every bolus that ends with them, read whole.
        const QString fin = text.mid(1).trimmed();
        // In this mode "otras" is scanned whether or not lCruce is set.
        registros.push_back({oDbfOtras, "Identific", "FechaBaja", true});
        for (const Registro& r : registros) {
            if (!openArea(r.ds)) continue;
            TDbfLookup look(*r.ds);
            xbase::WorkArea& area = look.area();
            const bool segundo = area.fieldIndex("Bolo2") >= 0;
            for (area.goTop(); !area.eof(); area.skip()) {
                for (const char* campo : {"Bolo", "Bolo2"}) {
                    // "Bolo2" is read only when the table has that field; campo[4] is non-zero
                    // only for "Bolo2".
                    if (campo[4] && !segundo) continue;
                    const QString bolo = look.text(campo).trimmed();
                    if (!bolo.isEmpty() && bolo.endsWith(fin)) hits.push_back(hitOf(look, r, bolo));
                }
            }
        }
        // The whole equivalence table is scanned. Rows with no code, no match, or a bolus already
        // listed are skipped.
        if (openArea(oDbfEquivale)) {
            TDbfLookup look(*oDbfEquivale);
            xbase::WorkArea& area = look.area();
            for (area.goTop(); !area.eof(); area.skip()) {
                const QString bolo = look.text("Bolo").trimmed();
                const QString codigo = look.text("Identific");
                if (codigo.isEmpty() || !bolo.endsWith(fin) || listed(bolo)) continue;
                Hit h{bolo, codigo, QString(), true};
                estadoDe(codigo, h);
                hits.push_back(h);
            }
        }
        return hits;
    }

    // A number: sought under every prefix of the bolus-header table, by index.
    const QString digitos = text.trimmed().rightJustified(10, u'0');
    if (cruce) registros.push_back({oDbfOtras, "Identific", "FechaBaja", true});
    QStringList raices;
    if (openArea(oDbfTblBolos)) {
        TDbfLookup look(*oDbfTblBolos);
        xbase::WorkArea& area = look.area();
        // Prefixes are read in "Raiz" order, so hits come out grouped by prefix in that order.
        area.setOrder("Raiz");
        for (area.goTop(); !area.eof(); area.skip()) raices << look.text("Raiz");
    }
    for (const QString& raiz : raices) {
        const QString bolo = raiz + digitos;
        for (const Registro& r : registros) {
            if (!openArea(r.ds)) continue;
            TDbfLookup look(*r.ds);
            xbase::WorkArea& area = look.area();
            if (!look.find("Bolo", "Bolo", bolo, 16)) continue;
            // The seek lands on the first row with this bolus; walking on while the key still
            // equals it turns every row sharing the bolus into a hit.
            for (; !area.eof() && look.text("Bolo") == bolo; area.skip()) hits.push_back(hitOf(look, r, bolo));
        }
        // The equivalence table is consulted only when no register already listed this bolus.
        if (openArea(oDbfEquivale) && !listed(bolo)) {
            TDbfLookup look(*oDbfEquivale);
            xbase::WorkArea& area = look.area();
            // No equivalence for this prefix: continue moves on to the next prefix.
            if (!look.find("Bolo", "Bolo", bolo, 16)) continue;
            for (; !area.eof() && look.text("Bolo") == bolo; area.skip()) {
                const QString codigo = look.text("Identific");
                if (codigo.isEmpty()) continue;
                Hit h{bolo, codigo, QString(), true};
                estadoDe(codigo, h);
                hits.push_back(h);
                // Only the first row with a non-empty code is taken for each bolus.
                break;
            }
        }
    }
    return hits;
}

void TFrmLeeBolo::AceptarClick()
{
    // Cleared so that any path other than a choice returns nothing.
    Cargo = QVariant();
    const QString text = oBolo->text().trimmed();
    if (text.isEmpty()) {
        reject();
        return;
    }
    const std::vector<Hit> hits = Buscar(text);
    if (hits.size() == 1) {
        Cargo = hits.front().codigo;
        accept();
        return;
    }
    // With no hits the dialog stays open for another try.
    if (hits.empty()) {
        ERROR(QStringLiteral("No se ha encontrado el bolo indicado"));
        oBolo->setFocus();
        return;
    }
    // Rows carry their active flags so the selection dialog can mark animals that have left.
    TFrmArraySelectBolo dlg(this);
    std::vector<QStringList> rows;
    std::vector<bool> activos;
    for (const Hit& h : hits) {
        rows.push_back({h.bolo, h.codigo, h.fechaBaja});
        activos.push_back(h.activo);
    }
    dlg.SetDatos(QStringLiteral("Seleccionar bolo ") + text, rows,
                 {QStringLiteral("Bolo"), QStringLiteral("Código"), QStringLiteral("F.Baja")}, {135, 100, 65});
    dlg.SetActivos(activos);
    if (kit::execModal(dlg) == QDialog::Accepted && dlg.nResultado > 0) {
        // nResultado is 1-based; 0 or less means nothing was chosen.
        Cargo = hits[size_t(dlg.nResultado - 1)].codigo;
        accept();
        return;
    }
    oBolo->setFocus();
}
