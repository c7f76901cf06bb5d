/*
 * Builds the batch treatment screen for mothers of a lambing period, chosen by their mean milk per
 * lactation. At Aceptar, Grupo shows a notice while ObtenerDatos walks the lambing table in date
 * order. It collects each registered mother once, with all her lactations summed from the
 * production table. Then Grupo keeps those whose mean lies strictly between the two limits,
 * skipping either limit left at its "none" value.
 */
#include "lambing/FrmNacTratProduccion.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Procesando.h"
#include "kit/Cp1252.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <set>

namespace {

// Limit values that mean no limit: 0 in the lower field and 999 in the upper one.
constexpr int kSinInferior = 0;
constexpr int kSinSuperior = 999;

// Makes a field that takes whole litres from 0 to 99999, right-aligned, with its starting value
// and a "litros" label 8 pixels to its right; it returns the same field so the call can wrap
// addEdit.
QLineEdit* litros(TFrmNacTratLote* form, QLineEdit* edit, int valor)
{
    edit->setValidator(new QIntValidator(0, 99999, edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setText(QString::number(valor));
    auto* l = new QLabel(QStringLiteral("litros"), form);
    l->move(edit->geometry().right() + 8, edit->y() + 3);
    return edit;
}

// Empty or non-numeric text gives 0.
int numero(const QLineEdit* edit) { return edit->text().trimmed().toInt(); }

} // namespace

TFrmNacTratProduccion::TFrmNacTratProduccion(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratProduccion", QStringLiteral("Tratamiento de madres y producción"),
                      QStringLiteral("Tratamientos por lotes madres y producción"), kRegistros | kPartos | kProduc, {})
{
    const QString hoy = kit::dateToText(kit::today());
    oDesde = addDate("oDesde", QStringLiteral("Desde la fecha de parto:"), hoy);
    oHasta = addDate("oHasta", QStringLiteral("Hasta la fecha de parto:"), hoy);
    // An empty end: no end.
    addPeriodo(oDesde, oHasta, true);
    oSuperior = litros(this, addEdit("oSuperior", QStringLiteral("Producción superior a:"), 60), kSinInferior);
    oInferior = litros(this, addEdit("oInferior", QStringLiteral("Producción inferior a:"), 60), kSinSuperior);
    finish();
}

void TFrmNacTratProduccion::ObtenerDatos()
{
    aMadres.clear();
    const xbase::Date desde = kit::dateOf(oDesde), hasta = kit::dateOf(oHasta);
    const xbase::Date hoy = kit::today();
    std::set<QString> vistas;
    TDbfLookup partos(*oDbfPartos);
    xbase::WorkArea& area = partos.area();
    // Without the Parto_Madre order no mother is collected and aMadres stays empty.
    if (!area.setOrder("Parto_Madre")) return;
    // Soft seek to the first key at or after the start's dtos text, such as 20240301; with no
    // start, "1" is sought, which sorts below every dated key of the years 1000 to 9999.
    area.seek(desde.empty() ? std::string(1, '1') : desde.dtos(), true);
    for (; !area.eof(); area.skip()) {
        const xbase::Date parto = partos.date("FechaParto");
        if (parto.empty()) continue;
        // The walk runs in date order, so the first lambing past the end stops it; an empty end
        // never stops it.
        if (!hasta.empty() && parto > hasta) break;
        const QString madre = partos.text("Madre");
        // vistas holds a mother to her first lambing of the period, so aMadres is in the order of
        // those lambings.
        if (madre.isEmpty() || !vistas.insert(madre).second) continue;
        // Her age from the genealogy, or from her entry in the auxiliary register.
        xbase::Date nacida;
        bool inscrita = false;
        if (oDbfGenealo->isOpen()) {
            TDbfLookup g(*oDbfGenealo);
            if ((inscrita = g.find("Identific", "Identific", madre, kAnchoCodigo))) nacida = g.date("Nacimiento");
        }
        if (!inscrita && oDbfAuxiliar->isOpen()) {
            TDbfLookup a(*oDbfAuxiliar);
            if ((inscrita = a.find("Codigo", "Codigo", madre, kAnchoCodigo))) nacida = a.date("FechaI");
        }
        // A mother found in neither register is left out.
        if (!inscrita) continue;
        // An unknown date gives no age to hold against her.
        if (!nacida.empty() && std::round((hoy - nacida) / 365.0 * 100) <= 0) continue;
        TMadre m;
        m.cIdent = madre;
        if (oDbfProduc && oDbfProduc->isOpen()) {
            TDbfLookup p(*oDbfProduc);
            xbase::WorkArea& pa = p.area();
            // The key is her code padded to kAnchoCodigo and put in the OEM code page, so the
            // prefix check below compares the bytes as stored.
            const std::string code = kit::toOem(padTo(madre, kAnchoCodigo));
            // Every production record whose key starts with her code counts as a lactation,
            // whatever its date; without the Identific order she keeps 0 lactations.
            if (pa.setOrder("Identific"))
                for (pa.seek(code, true); !pa.eof() && pa.currentKey().compare(0, code.size(), code) == 0; pa.skip()) {
                    ++m.nPartos;
                    m.nLitros += p.number("Lact_Real");
                }
        }
        // Mean to whole litres: lactations of 301 and 300 litres give llround(300.5)=301; no
        // lactations gives 0.
        m.nLactMedia = m.nPartos > 0 ? std::llround(m.nLitros / m.nPartos) : 0;
        aMadres.push_back(m);
    }
}

QStringList TFrmNacTratProduccion::Grupo()
{
    {
        NoticeRef aviso = AVISO(QStringLiteral("Obteniendo datos"));
        ObtenerDatos();
        // The notice is restored inside the block, before the filtering.
        ARESTORE(aviso);
    }
    const int superior = numero(oSuperior), inferior = numero(oInferior);
    QStringList grupo;
    for (const TMadre& m : aMadres) {
        // Both limits are strict: with a lower limit of 200, a mean of 200 is out and 201 is in;
        // with 999 left in the upper field any mean passes it.
        if (superior != kSinInferior && m.nLactMedia <= superior) continue;
        if (inferior != kSinSuperior && m.nLactMedia >= inferior) continue;
        grupo << m.cIdent;
    }
    return grupo;
}

void MNUNACTRATPRODUCCION(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratProduccion")) lambing::showTratLote(new TFrmNacTratProduccion(parent));
}
