/*
 * Reads DATOS\TABLAS.TXT into rows of table name, second field and text, and lists the texts of
 * the T500 tables. A filter beginning with "L" leaves out the texts that TRATAMIENTOBAJA marks.
 */
#include "shell/TablasTxt.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/Settings.h"
#include "shell/ShellUtils.h"

#include <QFileInfo>

std::optional<std::vector<FilaTablas>> readTablasTxt()
{
    const QString fichero = QStringLiteral("DATOS\\TABLAS.TXT");
    if (!QFileInfo::exists(kit::localPath(fichero)))
        return std::nullopt;
    std::vector<FilaTablas> filas;
    for (const QString& linea : shell::FILE2ARRAY(fichero)) {
        if (linea.size() < 2)
            continue;
        // The first and last characters of each line wrap its fields and are dropped. Lines
        // shorter than two characters, or with fewer than three fields, are skipped.
        const QStringList campos = shell::LIN2FIELD(linea.mid(1, linea.size() - 2));
        if (campos.size() < 3)
            continue;
        // The file holds table text (OEM), read here byte for byte.
        filas.push_back({campos[0], campos[1], SETTEXTO(toAnsi(campos[2]))});
    }
    return filas;
}

QStringList CARGATABLAS(const QString& filtro)
{
    const auto filas = readTablasTxt();
    if (!filas)
        return {};
    const bool sinBajas = filtro.startsWith(u'L', Qt::CaseInsensitive);
    QStringList textos;
    for (const FilaTablas& fila : *filas) {
        // Only rows whose table name starts with T500 are listed.
        if (!fila.tabla.startsWith(QStringLiteral("T500")))
            continue;
        if (sinBajas && TRATAMIENTOBAJA(fila.texto))
            continue;
        textos << fila.texto;
    }
    return textos;
}

bool tablaTratamientosPresente()
{
    return associationRegistersPresent({QStringLiteral("DATOS/TABLAS.TXT")});
}
