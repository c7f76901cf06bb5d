/*
 * Collects the daughters of one animal for the daughters reports. AddOveja opens the genealogy,
 * auxiliary and culled registers and adds the upper-cased code field, whose check is DesdeExit.
 * CriteriosOk expands and validates the code, then decides from the register record whether the
 * animal is a ram. Calcula then walks the genealogy and culled registers for non-male animals
 * whose sire or mother field holds that code, and sorts them by code. Busca is the one lookup
 * shared by the field check and CriteriosOk. The subclass gives the caption, Titulo and the
 * listing.
 */
#include "reports/production/Descendencia.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "xbase/workarea.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kInexistente = QStringLiteral("Código de oveja inexistente");
}

TFrmDescendencia::TFrmDescendencia(QWidget* parent) : ReportDialog(parent) {}

void TFrmDescendencia::AddOveja()
{
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oOveja = AddEdit(QStringLiteral("Código de la oveja:"), 110, 10);
    oOveja->setObjectName(QStringLiteral("oOveja"));
    Mayusculas(oOveja);
    LEEANIMALBOLO(oOveja, oAceptar);
    // Runs DesdeExit when the field is left; the lambda receives the widget focus is moving to.
    checks().check(oOveja, [this](QWidget* next) { return DesdeExit(next); });
}

kit::TDbfDataSet* TFrmDescendencia::Busca(const QString& codigo)
{
    // Register keys are fixed-width, so the code is padded to 10 characters before any seek.
    const QString clave = padTo(codigo, 10);
    // Searched in this order and the first hit wins, so a code in both the genealogy and culled
    // registers reports the genealogy one. The returned dataset stays on the found record, which
    // is what lets CriteriosOk read its Sexo field.
    for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfAuxiliar, oDbfBajas})
        if (xbase::WorkArea* area = openArea(ds)) {
            area->setOrder(1);
            if (ds->seek(kit::DbfKey(clave))) return ds;
        }
    return nullptr;
}

bool TFrmDescendencia::DesdeExit(QWidget* next)
{
    const std::optional<kit::TDbfDataSet*> found = AnimalExit(oOveja, next, {});
    // When AnimalExit yields no value the check passes without testing the code.
    if (!found) return true;
    if (oOveja->text().isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar el código de la oveja"));
        return false;
    }
    // An empty code is refused before any register is searched.
    if (!Busca(oOveja->text())) {
        ERROR(kInexistente);
        return false;
    }
    return true;
}

bool TFrmDescendencia::CriteriosOk()
{
    const QString codigo = EXPSIGLA(oOveja->text());
    // The expanded code is written back, so the field shows exactly what Busca and Calcula search
    // for.
    oOveja->setText(codigo);
    if (codigo.isEmpty()) {
        close();
        return false;
    }
    kit::TDbfDataSet* registro = Busca(codigo);
    if (!registro) {
        ERROR(kInexistente);
        oOveja->setFocus();
        return false;
    }
    // The auxiliary register holds ewes only.
    lMacho = registro != oDbfAuxiliar && registro->getString(QStringLiteral("Sexo")) == u"M";
    return true;
}

bool TFrmDescendencia::Calcula(ZtPrnSection&)
{
    const QString codigo = oOveja->text().trimmed();
    // For a ram this is Titulo("M"), a space and the code, so the heading names the animal.
    cTitulo = Titulo(lMacho ? QStringLiteral("M") : QStringLiteral("H")) + u' ' + codigo;
    aHijas.clear();
    // The code is padded and converted to the register's stored text, so it compares equal to the
    // fixed-width Padre or Madre field.
    const std::string buscado = GETTEXTO(padTo(codigo, 10));
    // Only the genealogy and culled registers are walked, genealogy first, which sets the order of
    // equal codes after the stable sort.
    for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfBajas}) {
        xbase::WorkArea* area = openArea(ds);
        if (!area) continue;
        TDbfLookup registro(*area);
        const int progenitor = area->fieldIndexOrThrow(lMacho ? "Padre" : "Madre");
        const int sexo = area->fieldIndexOrThrow("Sexo");
        reports::Seleccion sel;
        // Matches the parent field chosen by lMacho and excludes only "M", so records with an
        // empty sex count as daughters.
        sel.bFor = [&] { return area->getString(progenitor) == buscado && area->getString(sexo) != "M"; };
        area->setOrder(0);
        const bool ok = Recorre(*area, std::string(), sel, [&] {
            aHijas.push_back({registro.text("Identific"), registro.date("Nacimiento")});
        });
        // A false from Recorre ends the calculation at once, with the daughters gathered so far
        // left unsorted.
        if (!ok) return false;
    }
    // The stable sort by code keeps genealogy records ahead of culled ones that share a code.
    reports::ASORTSTABLE(aHijas, [](const Hija& h) { return h.cCodigo; });
    return true;
}
