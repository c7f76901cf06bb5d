/*
 * Gives gtest a fixture whose SetUp stores a "cCEA" value and builds an empty table for each of
 * the six registers. Each table gets the fields of the catalog structure named by `estructura` and
 * an index with its file definition's tags. Tests write rows with `anota` or `pendientes` and read
 * them back with `entradas` as `Entrada` values compared field by field. `viewer` opens a
 * register's form at its start.
 */
#pragma once
// A farm's six official registers, empty, in a fresh working folder, made with the catalog's
// structures and tags; entries added as the stored data holds them, and read back in sheet
// order.

#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessagesGTest.h"
#include "farmbooks/FrmLibro.h"
#include "farmbooks/Libros.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include "../common/append_record.h"
#include "../shell/workdir_fixture.h"

#include <QApplication>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace libros_test {

using farmbooks::Libro;

// Names the ESTRUCTURA entry that `crea` takes a register's fields from; the "" after the switch
// is reached only by a value outside the six cases.
inline const char* estructura(Libro libro)
{
    switch (libro) {
    case Libro::Alimentos: return "LibroAlimentacion";
    case Libro::Medicamentos: return "LibroMedicamentos";
    case Libro::PiensosMed: return "LibroPiensos";
    case Libro::AltasyBajas: return "LibroCenso";
    case Libro::Entregas: return "LibroEntregas";
    case Libro::AltasyBajasLotes: return "LibroCensoLotes";
    }
    return "";
}

// Table and index paths come from the register's LIBRODEF, turned into std::string for the xbase
// calls.
inline std::string fichero(Libro libro) { return farmbooks::libroFichero(farmbooks::LIBRODEF(libro)).toStdString(); }
inline std::string indice(Libro libro) { return farmbooks::libroIndice(farmbooks::LIBRODEF(libro)).toStdString(); }

// One stored entry, as text ("" for an empty date), in the fields every register may have.
struct Entrada {
    // Text fields hold the trimmed stored text, or "" where the table has no such field; an entry
    // not yet numbered keeps hoja 0 and linea 0.
    std::string version, tipo, fecha, motivo, documento;
    double cantidad = 0;
    int hoja = 0, linea = 0;
    // The defaulted comparison covers all eight fields, so whole lists from `entradas` can go
    // straight into EXPECT_EQ.
    bool operator==(const Entrada&) const = default;
};

// Found by gtest through argument-dependent lookup, so a failed comparison prints an entry's
// fields rather than raw bytes.
inline void PrintTo(const Entrada& e, std::ostream* os)
{
    *os << "{v " << e.version << ", " << e.tipo << ", " << e.fecha << ", motivo " << e.motivo << ", doc " << e.documento
        << ", cant " << e.cantidad << ", hoja " << e.hoja << ", linea " << e.linea << "}";
}

// Date text in kit::dateToText's form for day d of month m, March 2024 unless given: dia(5) is 5
// March 2024, dia(1, 5) is 1 May 2024.
inline QString dia(int d, int m = 3, int y = 2024) { return kit::dateToText(xbase::Date::fromYmd(y, m, d)); }

class LibrosTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        // The print tests expect this value on each sheet header, as the Papel tests check at (49,
        // 47.5) and (52, 44).
        kit::AppData().set(QStringLiteral("cCEA"), QStringLiteral("ES123456789012"));
        for (Libro l : {Libro::Alimentos, Libro::Medicamentos, Libro::PiensosMed, Libro::AltasyBajas, Libro::Entregas,
                        Libro::AltasyBajasLotes})
            crea(l);
    }

    static void crea(Libro libro)
    {
        // The old table and index go first so the register starts empty; tests call crea again to
        // reset a register between cases.
        QFile::remove(QString::fromStdString(fichero(libro)));
        QFile::remove(QString::fromStdString(indice(libro)));
        std::vector<xbase::FieldDef> fields;
        for (const CampoDef& c : ESTRUCTURA(estructura(libro))) fields.push_back({c.name, c.type, c.width, c.decimals});
        xbase::WorkArea::create(fichero(libro), fields);
        std::vector<xbase::TagSpec> tags;
        for (const TagInfo& t : FILEDAT(farmbooks::LIBRODEF(libro).cClaveFichero.toStdString()).aIndices)
            tags.push_back({t.name, t.key, "", false, false});
        auto area = xbase::WorkArea::open(fichero(libro), {false, false, ""});
        area->createIndex(indice(libro), tags);
    }

    // Case-insensitive, so a name such as "Version" matches however the table spells its field.
    static bool tiene(const xbase::WorkArea& area, const std::string& name)
    {
        for (const auto& f : area.fields())
            if (QString::fromStdString(f.name).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    // Appends an entry with the given fields that the table has (Version "1" unless given,
    // where the table has one).
    static void anota(Libro libro, std::map<std::string, std::string> values)
    {
        // Opened with its index so the appended row enters every tag, which `entradas` relies on
        // for sheet order.
        auto area = xbase::WorkArea::open(fichero(libro), {true, false, ""});
        area->openIndex(indice(libro));
        // try_emplace leaves a caller's Version untouched; std::string(1, '1') is "1".
        if (farmbooks::LIBRODEF(libro).lVersion) values.try_emplace("Version", 1, '1');
        // ASSERT_TRUE here returns from anota only, so the calling test carries on after a failed
        // append.
        ASSERT_TRUE(area->append());
        FieldValues held;
        // Fields the table lacks are dropped without notice, so one value map can serve every
        // register; the Modelos test passes Naturaleza and Matricula to all six.
        for (const auto& [name, value] : values)
            if (tiene(*area, name)) held.emplace(name, value);
        putValues(*area, held);
        area->commit();
        area->unlockAll();
    }

    // n pending entries of a species, one a day from 1 March 2024.
    static void pendientes(Libro libro, int n, const char* tipo = "O", const char* motivo = "AE")
    {
        // No Hoja or Linea is written, so entries stay unnumbered (0, 0) until a print assigns
        // them. For n = 3 the dates are 1, 2 and 3 March and the documents D1 to D3.
        for (int i = 0; i < n; ++i) {
            std::map<std::string, std::string> v{{"Tipo", tipo}, {"Fecha", kit::dateToText(xbase::Date::fromYmd(2024, 3, 1).addDays(i)).toStdString()},
                                                 {"Documento", QStringLiteral("D%1").arg(i + 1).toStdString()}, {"Cantidad", "1"}};
            if (farmbooks::LIBRODEF(libro).lMovimiento) v["Motivo"] = motivo;
            if (!farmbooks::LIBRODEF(libro).lEspecie) v.erase("Tipo");
            anota(libro, v);
        }
    }

    // Every entry, in sheet order (tag "Hoja").
    static std::vector<Entrada> entradas(Libro libro)
    {
        auto area = xbase::WorkArea::open(fichero(libro), {true, true, ""});
        area->openIndex(indice(libro));
        // Rows come back in "Hoja" tag order; the tests expect unnumbered entries (sheet 0) ahead
        // of numbered ones.
        area->setOrder("Hoja");
        auto has = [&](const char* name) { return tiene(*area, name); };
        auto text = [&](const char* name) {
            // Absent fields give "", and trimming drops fixed-width padding so values compare
            // equal to what was written.
            return has(name) ? SETTEXTO(area->getString(name)).trimmed().toStdString() : std::string();
        };
        std::vector<Entrada> out;
        for (area->goTop(); !area->eof(); area->skip()) {
            Entrada e;
            e.version = text("Version");
            e.tipo = text("Tipo");
            // Fecha, Hoja and Linea are read without a check, so every register's table must have
            // them.
            e.fecha = kit::dateToText(area->getDate("Fecha")).toStdString();
            e.motivo = text("Motivo");
            e.documento = text("Documento");
            e.cantidad = has("Cantidad") ? area->getNumber("Cantidad") : 0;
            e.hoja = int(area->getNumber("Hoja"));
            e.linea = int(area->getNumber("Linea"));
            out.push_back(e);
        }
        return out;
    }

    static std::unique_ptr<farmbooks::TFrmLibro> viewer(Libro libro);
};

// Builds the form class for the register, shows it and makes it the active window, then calls
// MnuInicio; tests drive its other Mnu entries on the returned form, which is destroyed with the
// pointer.
inline std::unique_ptr<farmbooks::TFrmLibro> LibrosTest::viewer(Libro libro)
{
    std::unique_ptr<farmbooks::TFrmLibro> form;
    switch (libro) {
    case Libro::Alimentos: form = std::make_unique<farmbooks::TFrmLibroAlimentos2013>(); break;
    case Libro::Medicamentos: form = std::make_unique<farmbooks::TFrmLibroMedicamentos2013>(); break;
    case Libro::PiensosMed: form = std::make_unique<farmbooks::TFrmLibroPiensosMed2013>(); break;
    case Libro::AltasyBajas: form = std::make_unique<farmbooks::TFrmLibroAltasyBajas2013>(); break;
    case Libro::Entregas: form = std::make_unique<farmbooks::TFrmLibroEntregas>(); break;
    case Libro::AltasyBajasLotes: form = std::make_unique<farmbooks::TFrmLibroAltasyBajasLotes>(); break;
    }
    form->show();
    QApplication::setActiveWindow(form.get());
    form->MnuInicio();
    return form;
}

// The class name of a register's entry dialog, as the scripted service sees it.
inline QString dialogoEdicion(Libro libro)
{
    switch (libro) {
    case Libro::Alimentos: return QStringLiteral("TFrmLibroAlimentosEdit2013");
    case Libro::Medicamentos: return QStringLiteral("TFrmLibroMedicamentosEdit2013");
    case Libro::PiensosMed: return QStringLiteral("TFrmLibroPiensosMedEdit2013");
    case Libro::AltasyBajas: return QStringLiteral("TFrmLibroAltasyBajasEdit2013");
    case Libro::Entregas: return QStringLiteral("TFrmLibroEntregasEdit");
    case Libro::AltasyBajasLotes: return QStringLiteral("TFrmLibroAltasyBajasLotesEdit");
    }
    return {};
}

} // namespace libros_test
