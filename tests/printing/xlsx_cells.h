#pragma once
// The cells of a written .xlsx as its first sheet's XML holds them, read straight from the
// archive: the cell's type attribute ("n" when it has none: a number), its value text (shared
// strings resolved) and the number format its style gives.

#include "kit/Zip.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <vector>

struct XlsxRawCell {
    QString type;     // "n" number, "s" shared string, "str", "inlineStr", "b", "e"
    QString value;    // the <v> text (a shared string's text for "s")
    QString format;   // the number format code of the cell's style ("General" without one)
};

// Cells by their name ("B6"); empty when the file or its sheet cannot be read.
inline std::map<QString, XlsxRawCell> xlsxRawCells(const QString& file)
{
    kit::ZipReader zip(file);
    const QByteArray styles = zip.read(QStringLiteral("xl/styles.xml")).value_or(QByteArray());
    const QByteArray shared = zip.read(QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray());
    const QByteArray sheet = zip.read(QStringLiteral("xl/worksheets/sheet1.xml")).value_or(QByteArray());

    // The built-in formats a writer refers to by number, and the workbook's own.
    std::map<int, QString> formats{{0, QStringLiteral("General")}, {1, QStringLiteral("0")},
                                   {2, QStringLiteral("0.00")},    {3, QStringLiteral("#,##0")},
                                   {4, QStringLiteral("#,##0.00")}, {14, QStringLiteral("m/d/yyyy")}};
    std::vector<int> xfFormat;
    {
        QXmlStreamReader r(styles);
        bool cellXfs = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                const auto a = r.attributes();
                if (r.name() == u"numFmt")
                    formats[a.value(QStringLiteral("numFmtId")).toInt()] = a.value(QStringLiteral("formatCode")).toString();
                else if (r.name() == u"cellXfs")
                    cellXfs = true;
                else if (r.name() == u"xf" && cellXfs)
                    xfFormat.push_back(a.value(QStringLiteral("numFmtId")).toInt());
            } else if (r.isEndElement() && r.name() == u"cellXfs") {
                cellXfs = false;
            }
        }
    }
    std::vector<QString> strings;
    {
        QXmlStreamReader r(shared);
        QString current;
        bool inSi = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (r.isStartElement() && r.name() == u"t" && inSi) {
                current += r.readElementText();
            } else if (r.isEndElement() && r.name() == u"si") {
                inSi = false;
                strings.push_back(current);
            }
        }
    }
    std::map<QString, XlsxRawCell> cells;
    QXmlStreamReader r(sheet);
    QString name;
    XlsxRawCell cell;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"c") {
            const auto a = r.attributes();
            name = a.value(QStringLiteral("r")).toString();
            cell = {};
            cell.type = a.hasAttribute(QStringLiteral("t")) ? a.value(QStringLiteral("t")).toString() : QStringLiteral("n");
            const int style = a.hasAttribute(QStringLiteral("s")) ? a.value(QStringLiteral("s")).toInt() : 0;
            const int id = style >= 0 && style < int(xfFormat.size()) ? xfFormat[size_t(style)] : 0;
            cell.format = formats.count(id) ? formats[id] : QStringLiteral("numFmtId %1").arg(id);
        } else if (r.isStartElement() && (r.name() == u"v" || r.name() == u"t")) {
            cell.value = r.readElementText();
            if (cell.type == u"s") {
                const int i = cell.value.toInt();
                cell.value = i >= 0 && i < int(strings.size()) ? strings[size_t(i)] : QString();
            }
        } else if (r.isEndElement() && r.name() == u"c") {
            cells[name] = cell;
        }
    }
    return cells;
}

// The same read from an XML Spreadsheet 2003 file's text: the Data type ("Number", "String",
// "DateTime"), its text and the NumberFormat of the cell's style.
inline std::map<QString, XlsxRawCell> xmlSheetCells(const QByteArray& xml)
{
    std::map<QString, QString> styleFormat;
    std::map<QString, XlsxRawCell> cells;
    QXmlStreamReader r(xml);
    QString style;
    int row = 0, col = 0;
    XlsxRawCell cell;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == u"Style") {
            style = a.value(QStringLiteral("ss:ID")).toString();
        } else if (r.name() == u"NumberFormat") {
            styleFormat[style] = a.value(QStringLiteral("ss:Format")).toString();
        } else if (r.name() == u"Row") {
            row = a.value(QStringLiteral("ss:Index")).toInt();
        } else if (r.name() == u"Cell") {
            col = a.value(QStringLiteral("ss:Index")).toInt();
            cell = {};
            const QString id = a.value(QStringLiteral("ss:StyleID")).toString();
            cell.format = styleFormat.count(id) ? styleFormat[id] : QStringLiteral("General");
        } else if (r.name() == u"Data") {
            cell.type = a.value(QStringLiteral("ss:Type")).toString();
            cell.value = r.readElementText();
            QString name;
            for (int c = col; c > 0; c = (c - 1) / 26)
                name.prepend(QChar(u'A' + (c - 1) % 26));
            cells[name + QString::number(row)] = cell;
        }
    }
    return cells;
}
