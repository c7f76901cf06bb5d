#include "common/Genotipos.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DbfDataSet.h"

#include <QObject>

#include <algorithm>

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
    if (wanted.isEmpty()) return true;
    // Without the table no code is valid: the table is what is missing.
    if (!genotypeTableReady(aGenotipos)) return false;
    const auto anyCode = [&](auto&& test) {
        return std::any_of(aGenotipos.begin(), aGenotipos.end(), [&](const auto& row) { return test(row.first); });
    };
    bool valid = false;
    if (wanted.size() == 7) valid = anyCode([&](const QString& code) { return code == wanted; });
    else if (wanted.size() == 3) valid = anyCode([&](const QString& code) { return code.contains(wanted); });
    if (!valid) ERROR(QStringLiteral("Código de genotipo no válido"));
    return valid;
}

bool genotypeMatches(const QString& genotipo, const QString& filtro)
{
    const QString wanted = filtro.trimmed();
    if (wanted.size() == 3) return genotipo.contains(wanted);
    if (wanted.isEmpty()) return true;
    return genotipo.startsWith(wanted);
}
