/*
 * Reads a text file in 1024-byte blocks into cStr, dropping byte 26 after each block, and hands
 * out lines from the front of that buffer. nMax counts the bytes not yet read, and lEof turns true
 * once the buffer is empty and nothing is left to read. Abre must be called first; it closes any
 * earlier file and loads the first block.
 */
#include "common/FileLineas.h"

#include "common/Helpers.h"

namespace {
constexpr qint64 kBlock = 1024;
namespace FILE_LOCAL {
constexpr char kEndMark = '\x1a';
} // namespace FILE_LOCAL
} // namespace

bool TFileLineas::Abre(const QString& fileName)
{
    Cierra();
    cError.clear();
    h.setFileName(fileName);
    if (!h.open(QIODevice::ReadOnly)) {
        cError = QStringLiteral("Error al abrir el fichero ") + fileName;
        lEof = true;
        return false;
    }
    nMax = h.size();
    lEof = false;
    LeeBloque();
    // An empty file is at its end at once, so a loop on Eof returns no line.
    lEof = cStr.isEmpty() && nMax == 0;
    return true;
}

bool TFileLineas::LeeBloque()
{
    if (nMax <= 0 || !h.isOpen()) return false;
    const QByteArray block = h.read(std::min(kBlock, nMax));
    if (block.isEmpty()) {
        // The file shrank under us: what was read is all there is.
        nMax = 0;
        return false;
    }
    nMax -= block.size();
    cStr += block;
    cStr.replace(QByteArray(1, FILE_LOCAL::kEndMark), QByteArray());
    return true;
}

QString TFileLineas::LeeLinea()
{
    qsizetype end = -1;
    for (;;) {
        end = -1;
        for (qsizetype i = 0; i < cStr.size(); ++i)
            if (cStr[i] == '\r' || cStr[i] == '\n') {
                end = i;
                break;
            }
        // A CR at the end of the buffer may be the first half of a CR LF.
        const bool needMore = end < 0 || (cStr[end] == '\r' && end == cStr.size() - 1 && nMax > 0);
        if (!needMore || !LeeBloque()) break;
    }
    QByteArray line;
    // No line end is left even after the last block, so the rest of the buffer is the final line.
    if (end < 0) {
        line = cStr;
        cStr.clear();
        lEof = true;
    } else {
        line = cStr.left(end);
        qsizetype next = end + 1;
        if (cStr[end] == '\r' && next < cStr.size() && cStr[next] == '\n') ++next;
        cStr.remove(0, next);
        if (cStr.isEmpty() && nMax <= 0) lEof = true;
    }
    // The order matters: "[|a|b]" becomes "a|b", where removing the brackets alone would leave
    // "|a|b".
    line.replace("[|", "");
    line.replace("[", "");
    line.replace("]", "");
    return fromAnsi(std::string_view(line.constData(), size_t(line.size())));
}

QStringList TFileLineas::LeeLineaArray(const QString& separator)
{
    return LeeLinea().split(separator);
}

void TFileLineas::Cierra()
{
    if (h.isOpen()) h.close();
    cStr.clear();
    nMax = 0;
}
