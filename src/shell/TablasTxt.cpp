#include "shell/TablasTxt.h"

#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/Settings.h"
#include "shell/ShellUtils.h"

#include <QFileInfo>

QStringList CARGATABLAS(const QString& filtro)
{
    const QString fichero = QStringLiteral("DATOS\\TABLAS.TXT");
    if (!QFileInfo::exists(kit::localPath(fichero)))
        return {};
    const bool sinBajas = filtro.startsWith(u'L', Qt::CaseInsensitive);
    QStringList textos;
    for (const QString& linea : shell::FILE2ARRAY(fichero)) {
        // Each line is one bracketed list: "[T500|...|text]".
        if (linea.size() < 2)
            continue;
        const QStringList campos = shell::LIN2FIELD(linea.mid(1, linea.size() - 2));
        if (campos.size() < 3 || !campos[0].startsWith(QStringLiteral("T500")))
            continue;
        // The file holds table text (OEM), read here byte for byte.
        const QString texto = SETTEXTO(toAnsi(campos[2]));
        if (sinBajas && TRATAMIENTOBAJA(texto))
            continue;
        textos << texto;
    }
    return textos;
}
