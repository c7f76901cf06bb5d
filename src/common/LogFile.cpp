#include "common/LogFile.h"

#include "common/MsgBox.h"
#include "kit/Cp1252.h"
#include "kit/FileBeside.h"

#include <QDir>
#include <QFileInfo>

QString SELLOLOG(const QDateTime& momento, const QString& separador)
{
    return momento.toString(QStringLiteral("yyyyMMdd")) + separador + momento.toString(QStringLiteral("HHmmss"));
}

QString GRABALOG(const QString& nombre, const QStringList& lineas, bool finFichero)
{
    const QString carpeta = QStringLiteral("Log");
    // Two runs within one second would give one name: the later one takes the next free one
    // instead of putting its file in place of the first.
    QString fichero = QDir(carpeta).filePath(nombre);
    const QString base = fichero.left(fichero.lastIndexOf(QLatin1Char('.')));
    const QString ext = fichero.mid(base.size());
    for (int n = 2; QFileInfo::exists(fichero); ++n) fichero = base + QStringLiteral(" (%1)").arg(n) + ext;
    QByteArray bytes;
    for (const QString& linea : lineas) {
        const std::string ansi = kit::toAnsi(linea);
        bytes.append(ansi.data(), qsizetype(ansi.size()));
        bytes.append("\r\n", 2);
    }
    if (finFichero) bytes.append(char(26));
    if (!QDir().mkpath(carpeta) || !kit::writeWhole(fichero, bytes)) {
        ERROR(QStringLiteral("No se ha podido grabar el fichero ") + QDir::toNativeSeparators(fichero));
        return {};
    }
    return fichero;
}
