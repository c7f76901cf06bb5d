#pragma once
// What the mothers' lists of this folder share: the code range of the culling and index lists,
// the two-line column titles, and the temporary table of a run with its own named tags.

#include "dialogs/ReportDialog.h"
#include "xbase/dbf.h"
#include "xbase/workarea.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace madres {

// A code range typed as "Desde la madre:" / "Hasta la madre:". An empty start is the farm's
// code; an empty end takes every code that begins with the farm's code.
struct RangoCodigos {
    std::string desde; // OEM, as the key starts
    std::string hasta; // OEM, padded to 10; empty: by prefix
    std::string prefijo;
    // Whether a stored code (10 characters or more, OEM) is still inside the range.
    bool dentro(const std::string& codigo) const
    {
        if (!hasta.empty()) return codigo.substr(0, 10) <= hasta;
        return codigo.starts_with(prefijo);
    }
};
RangoCodigos rangoCodigos(const QString& desde, const QString& hasta);

// Bold column titles on two lines and a rule, at the top of every page.
PrnBlock SubCabecera2(const QStringList& linea1, const QStringList& linea2, const std::vector<int>& alineacion);

// "Total" + the count in 4 characters + " Ovejas".
QString totalOvejas(int n);

// A typed number: a comma or a point for decimals; empty or unreadable gives `defecto`.
double numero(const QString& texto, double defecto = 0);

// A run's temporary table (its name and its index's from GETTMP with the prefixes given, both
// erased with the section), open exclusively. It is filled first, its rows written in batches,
// and its tags built on it afterwards (Indexa), the first one controlling.
class TablaTemporal {
public:
    TablaTemporal(ZtPrnSection& seccion, const std::vector<xbase::FieldDef>& campos, const QString& prefijo,
                  const QString& extension, const QString& prefijoIndice, const QString& extensionIndice,
                  const std::vector<xbase::TagSpec>& tags);
    xbase::WorkArea& area() { return *area_; }
    void Indexa();

private:
    std::unique_ptr<xbase::WorkArea> area_;
    QString index_;
    std::vector<xbase::TagSpec> tags_;
};

// Appends a row: `rellena` puts its fields. A figure too wide for its field tells the user
// "Error en datos de la oveja: " + the code and leaves no row. False on that failure.
bool anadeFila(xbase::WorkArea& tabla, const QString& codigo, const std::function<void()>& rellena);

} // namespace madres
