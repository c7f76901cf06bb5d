/*
 * Reads and writes the rams table as one serialised array text through CTOA and ATOC, and prints a
 * rams list. readTablaMac accepts a file only if the text reads back exactly. The same reader
 * serves the callers and the check in the replacement step, and tablaMacBytes produces the form
 * that it accepts.
 */
#include "shell/TablaMac.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "kit/Settings.h"
#include "kit/FileBeside.h"
#include "kit/ShownPath.h"

#include <QDir>
#include <QFile>

namespace shell {

QString tablaMacPath() { return kit::localPath(QStringLiteral("TablaMac.dat")); }

std::optional<QStringList> readTablaMac(const QString& path)
{
    QStringList codes;
    QFile f(path);
    // A missing file is an empty table, not a failure: fifteen codes, each all blanks.
    if (!f.exists()) {
        for (int i = 0; i < kTablaMacPlaces; ++i) codes << QString(kAnchoCodigo, QLatin1Char(' '));
        return codes;
    }
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.readAll();
    while (bytes.endsWith('\x1a')) bytes.chop(1);
    const QString text = fromAnsi(std::string_view(bytes.constData(), size_t(bytes.size())));
    // The array reader takes what it can from a damaged text; only a text it gives back
    // unchanged is the table.
    const ItemArray items = CTOA(text);
    // The file fails if it has more than fifteen items or if ATOC does not give back the same
    // text.
    if (items.size() > size_t(kTablaMacPlaces) || ATOC(items) != text) return std::nullopt;
    for (const Item& item : items) {
        const QString* code = std::get_if<QString>(&item.value);
        // Each item must be a string no wider than a code. A file with three codes gives those
        // three padded with blanks, then twelve blank codes.
        if (!code || code->size() > kAnchoCodigo) return std::nullopt;
        codes << code->leftJustified(kAnchoCodigo);
    }
    while (codes.size() < kTablaMacPlaces) codes << QString(kAnchoCodigo, QLatin1Char(' '));
    return codes;
}

QByteArray tablaMacBytes(const QStringList& codes)
{
    ItemArray items;
    for (int i = 0; i < kTablaMacPlaces; ++i)
        items.emplace_back(codes.value(i).leftJustified(kAnchoCodigo, QLatin1Char(' '), true));
    QByteArray bytes = QByteArray::fromStdString(toAnsi(ATOC(items)));
    // readTablaMac strips this trailing byte before parsing.
    bytes += '\x1a';
    return bytes;
}

TableReplacement tablaMacReplacement()
{
    // A damaged copy would take the place of a good table and be listed as brought back.
    const auto sound = [](const QString& source) {
        // readTablaMac is also the check here, so only a file it would accept takes the table's
        // place.
        if (readTablaMac(source)) return true;
        ERROR(QStringLiteral("El fichero ") + kit::shownPath(source) + QStringLiteral(" no es una tabla de machos válida"));
        return false;
    };
    return {QStringLiteral("TablaMac.dat"), QStringLiteral("tablamac"), QString(), {}, QString(), {}, sound};
}

bool writeTablaMac(const QStringList& codes, const QString& path)
{
    return kit::writeWhole(path, tablaMacBytes(codes));
}

void printRamsTable(const std::vector<std::pair<QString, QString>>& rows, QWidget* form)
{
    auto prn = VELMORPRN(form);
    prn->nMargen = 20;
    ZtPrnSection section;
    section.Run([&] {
        prn->SetCols({8, 22});
        // The heading row, bold captions followed by a rule, is passed to AbrePrint as a callback
        // instead of being printed once here.
        prn->AbrePrint(QStringLiteral("Tabla de Machos"), {}, [](ZtPrnEngine& e) {
            e.ColLinea();
            e.Bold(true);
            e.ColPrint({QStringLiteral("Cód."), QStringLiteral("Macho")});
            e.Bold(false);
            e.ColRaya();
        });
        for (const auto& [first, ram] : rows) {
            prn->ColLinea();
            prn->Center();
            prn->ColPrint(first);
            prn->Left();
            prn->ColPrint(ram);
        }
        prn->ClosePrint();
    });
}

} // namespace shell
