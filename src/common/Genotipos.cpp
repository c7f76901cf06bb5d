/*
 * Reads the genotype codes of CodGenot.dat for the genotype filters. openGenotypeCodes rebuilds a
 * missing index before opening the table through it. loadGenotypes reads the table in record order
 * and sorts the codes itself. TestGenotipo checks a typed filter against the loaded rows, and
 * genotypeMatches applies a filter to one ewe's genotype. markedGenotypes collects the codes
 * marked "Si".
 */
#include "common/Genotipos.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QFileInfo>
#include <QObject>

#include <algorithm>

kit::TDbfDataSet* openGenotypeCodes(QObject* owner)
{
    const QString tabla = QStringLiteral("CodGenot.dat"), indice = QStringLiteral("CodGenot.ind");
    // An existing index is used as it is. The index is built only when the table is there and its
    // index is not; an absent table goes straight to openTable.
    if (QFileInfo::exists(kit::localPath(tabla)) && !QFileInfo::exists(kit::localPath(indice))) {
        try {
            auto area = xbase::WorkArea::open(kit::localPath(tabla).toStdString(), {false, false, "CODGENOT"});
            // A single tag named "Genotipo" on the Genotipo field.
            area->createIndex(kit::localPath(indice).toStdString(), {{"Genotipo", "Genotipo", "", false, false}});
        } catch (const xbase::Error& e) {
            // The error is shown and nothing is opened.
            common::sayTableError(e);
            return nullptr;
        }
    }
    return openTable(owner, tabla, indice);
}

MarkRows loadGenotypes()
{
    // Read in record order and sorted here: the table comes from the association and its
    // index file may be missing or stale.
    QObject owner;
    kit::TDbfDataSet* codigos = openTable(&owner, QStringLiteral("CodGenot.dat"), QString());
    QStringList codes;
    if (codigos) {
        for (codigos->goTop(); !codigos->eof(); codigos->skip()) {
            const QString code = codigos->getString(QStringLiteral("Genotipo")).trimmed();
            if (!code.isEmpty()) codes << code;
        }
    }
    // Sorting first puts equal codes together; removeDuplicates then keeps one of each.
    codes.sort();
    codes.removeDuplicates();
    MarkRows rows;
    rows.reserve(size_t(codes.size()));
    for (const QString& code : codes) rows.emplace_back(code, QStringLiteral(" "));
    return rows;
}

bool genotypeTableReady(const MarkRows& aGenotipos)
{
    if (!aGenotipos.empty()) return true;
    return associationRegistersPresent({QStringLiteral("CodGenot.dat")});
}

QStringList markedGenotypes(const MarkRows& aGenotipos)
{
    QStringList marked;
    for (const auto& [code, mark] : aGenotipos)
        if (mark == u"Si") marked << code;
    return marked;
}

bool TestGenotipo(const QString& genotipo, const MarkRows& aGenotipos)
{
    const QString wanted = genotipo.trimmed();
    // A blank filter is accepted without needing the table.
    if (wanted.isEmpty()) return true;
    // Without the table no code is valid: the table is what is missing.
    if (!genotypeTableReady(aGenotipos)) return false;
    const auto anyCode = [&](auto&& test) {
        return std::any_of(aGenotipos.begin(), aGenotipos.end(), [&](const auto& row) { return test(row.first); });
    };
    bool valid = false;
    // A 7-character filter must equal a code, and a 3-character one must occur in some code; for
    // example "ABC" passes if any code contains it. Any other length leaves valid false.
    if (wanted.size() == 7) valid = anyCode([&](const QString& code) { return code == wanted; });
    else if (wanted.size() == 3) valid = anyCode([&](const QString& code) { return code.contains(wanted); });
    if (!valid) ERROR(QStringLiteral("Código de genotipo no válido"));
    return valid;
}

bool genotypeMatches(const QString& genotipo, const QString& filtro)
{
    const QString wanted = filtro.trimmed();
    // Three characters are tested as a part anywhere in the genotype. Any other non-empty length
    // must be the genotype's start.
    if (wanted.size() == 3) return genotipo.contains(wanted);
    if (wanted.isEmpty()) return true;
    return genotipo.startsWith(wanted);
}
