#pragma once
// How Movilink puts a file in place (its settings, a readings file, an equivalences table): the
// data is written beside the file and takes its name only once it is whole on the disk, so that a
// full disk or a failed write leaves the previous file as it was and is told.
#include <QByteArray>
#include <QString>

// Writes `data` in place of the file at `path` (the file a link names, when `path` is one);
// false, with the previous file untouched and nothing left beside it, when any write, the flush
// to the disk, the close or the rename failed.
bool writeFileWhole(const QString& path, const QByteArray& data);
