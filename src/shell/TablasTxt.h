#pragma once
// The code tables the association delivers in DATOS\TABLAS.TXT, one bracketed row a line:
// "[T500|code|text]".

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct FilaTablas {
    QString tabla;
    QString codigo;
    QString texto; // screen text
};
// Every row of the file in file order (a row of fewer than three fields is left out); nothing
// when the file is missing.
std::optional<std::vector<FilaTablas>> readTablasTxt();

// The treatment texts in file order, for display; empty when the file is missing. With a filter
// beginning "L" the treatments that record an animal's leaving are left out.
QStringList CARGATABLAS(const QString& filtro = QString());

// Whether DATOS\TABLAS.TXT is there; otherwise the message that names it and where it comes
// from (the association's data import), for a screen whose treatment list would be empty.
bool tablaTratamientosPresente();
