#pragma once
// Temporary index tags on a screen's open data set: an order the table's own index file does
// not have (the association's tables are read-only, and the table's .ind is never touched).
// Each tag lives in an index file of its own in the temporary folder, kept up to date by the
// data set's writes, and is erased when the data set closes. A screen that asks again for a
// tag it built gets it back without a rebuild while the table file is unchanged (size and
// modification time); once another screen or program has written to the table the tag is
// built again, so that the new records are in it.

#include <QDateTime>
#include <QString>

namespace kit { class TDbfDataSet; }

// Makes the tag the data set's controlling order, building it when needed. True when it was
// built now, false when the tag built earlier was still good. Throws the engine's error when
// the key expression is wrong. The index file is named by GETTMP with the prefix; a notice
// with the text `aviso`, when one is given, is shown while the tag is built.
bool ADDTEMPTAG(kit::TDbfDataSet& dataSet, const QString& tagName, const QString& key,
                const QString& prefix = QStringLiteral("~velmor"), const QString& aviso = QString());

// Drops the data set's temporary tags (their files are erased) and puts back the order it had
// before the first of them. Closing the data set drops them as well.
void DROPTEMPTAGS(kit::TDbfDataSet& dataSet);

// A table file's size and modification time: what tells whether another screen or program has
// written to it since.
struct TSelloFichero {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const TSelloFichero&) const = default;
};
TSelloFichero SELLOFICHERO(const QString& file);
