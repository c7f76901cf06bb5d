#pragma once
// A line reader for the text files that arrive from the readers and from the association:
// lines of any length ended by CR LF, CR or LF, end-of-file bytes (26) dropped, and the
// brackets that frame the readers' records taken off.
//
//     TFileLineas f;
//     if (!f.Abre(name)) { ERROR(f.cError); return; }
//     while (!f.Eof()) { const QStringList fields = f.LeeLineaArray(); ... }
//     f.Cierra();

#include <QFile>
#include <QString>
#include <QStringList>

class TFileLineas {
public:
    QByteArray cStr;   // text read and not yet returned
    QFile h;
    QString cError;
    qint64 nMax = 0;   // bytes of the file still to read
    bool lEof = true;

    // False, with cError "Error al abrir el fichero " + name, when the file cannot be opened.
    bool Abre(const QString& fileName);
    // The next line without its end, in the Windows code page.
    QString LeeLinea();
    // The next line split at each separator (empty fields kept).
    QStringList LeeLineaArray(const QString& separator = QStringLiteral("|"));
    // True once the last line was returned.
    bool Eof() const { return lEof; }
    // Reads the next block into the buffer; false when nothing was left.
    bool LeeBloque();
    void Cierra();
};
