/*
 * Implements the scoped table lookup and the table openers that screens share. A TDbfLookup saves
 * the work area's position and takes its filter on construction, clears the scope, and puts the
 * filter and then the position back when it dies. Callers open one, seek with find and read fields
 * with text, date and number within one scope. BUSCAREGISTROS builds such lookups on the three
 * registers in turn, while openTable, openNamed and openCopy create data sets owned by a Qt
 * parent.
 */
#include "common/DbfLookup.h"

#include "common/MsgBox.h"
#include "common/TableMessages.h"
#include "kit/Cp1252.h"
#include "kit/Settings.h"
#include "kit/DbfDataSet.h"
#include "xbase/error.h"

#include <QFileInfo>
#include <QStringList>

#include <memory>

TDbfLookup::TDbfLookup(kit::TDbfDataSet& dataSet) : TDbfLookup(dataSet.workArea()) {}

TDbfLookup::TDbfLookup(xbase::WorkArea& area)
    : area_(area), position_(area.savePosition()), filter_(area.takeFilter())
{
    area_.clearScope();
}

TDbfLookup::~TDbfLookup()
{
    area_.restoreFilter(std::move(filter_));
    // The filter goes back first, so the saved record is restored under the screen's own filter.
    area_.restorePosition(position_);
}

bool TDbfLookup::find(const char* tag, const char* field, const QString& key, int width)
{
    // The key is padded or cut to the width, then converted to the table's OEM code page so that
    // it compares with the stored bytes.
    const std::string wanted = kit::toOem(padTo(key, width));
    if (area_.setOrder(tag))
        return area_.seek(wanted) && area_.found();
    // Without the tag, the scan runs in natural record order and stops on the first record whose
    // field begins with the padded key.
    area_.setOrder(0);
    const int f = area_.fieldIndexOrThrow(field);
    for (area_.goTop(); !area_.eof(); area_.skip())
        if (area_.getString(f).substr(0, wanted.size()) == wanted)
            return true;
    return false;
}

QString TDbfLookup::text(const char* field)
{
    std::string raw = area_.getString(field);
    while (!raw.empty() && raw.back() == ' ') raw.pop_back();
    return kit::fromOem(raw);
}

xbase::Date TDbfLookup::date(const char* field) { return area_.getDate(field); }
double TDbfLookup::number(const char* field) { return area_.getNumber(field); }

bool BUSCAREGISTROS(kit::TDbfDataSet* genealo, kit::TDbfDataSet* auxiliar, kit::TDbfDataSet* bajas,
                    const QString& codigo, const std::function<void(TDbfLookup& registro, char letra)>& visto)
{
    struct Registro {
        kit::TDbfDataSet* ds;
        const char* campo;
        char letra;
    };
    for (const Registro& r : {Registro{genealo, "Identific", 'G'}, Registro{auxiliar, "Codigo", 'A'}, Registro{bajas, "Identific", 'B'}}) {
        xbase::WorkArea* a = openArea(r.ds);
        if (!a) continue;
        TDbfLookup l(*a);
        // The lookup is destroyed at the end of each pass, so the register is back in place once
        // visto returns; visto must read what it needs during the call.
        if (!l.find(r.campo, r.campo, codigo, 10)) continue;
        visto(l, r.letra);
        return true;
    }
    return false;
}

xbase::WorkArea* openArea(kit::TDbfDataSet* dataSet)
{
    return dataSet && dataSet->isOpen() ? &dataSet->workArea() : nullptr;
}

QString padTo(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

namespace {

kit::TDbfDataSet* openOn(QObject* owner, const QString& file, const QStringList& indexes, bool readOnly)
{
    // A table the farm does not have is no fault. One that is there but cannot be read stops
    // what was to read it: its error goes up to the screen's launcher or run, which names it.
    if (file.isEmpty() || !QFileInfo::exists(kit::localPath(file)))
        return nullptr;
    auto ds = std::make_unique<kit::TDbfDataSet>(nullptr, owner);
    ds->cName = file;
    ds->aIdxFiles = indexes;
    ds->lReadOnly = readOnly;
    try {
        ds->open();
    } catch (const xbase::CorruptFile&) {
        throw;
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        return nullptr;
    }
    return ds.release();
}

} // namespace

kit::TDbfDataSet* openTable(QObject* owner, const QString& file, const QString& index, bool readOnly)
{
    return openOn(owner, file, index.isEmpty() ? QStringList() : QStringList{index}, readOnly);
}

kit::TDbfDataSet* openNamed(QObject* owner, const char* member, const QString& file)
{
    // The index is the table's base name with ".ind", so "genealo.dat" opens with "genealo.ind".
    const QString index = QFileInfo(file).completeBaseName() + QStringLiteral(".ind");
    kit::TDbfDataSet* ds = openTable(owner, file, index);
    if (ds) ds->setObjectName(QLatin1String(member));
    return ds;
}

kit::TDbfDataSet* openCopy(QObject* owner, const kit::TDbfDataSet& source)
{
    return openOn(owner, source.cName, source.aIdxFiles, true);
}
