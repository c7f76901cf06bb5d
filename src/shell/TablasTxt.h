#pragma once
// The treatment texts the association delivers in DATOS\TABLAS.TXT.

#include <QString>
#include <QStringList>

// The treatment texts in file order, for display; empty when the file is missing. With a filter
// beginning "L" the treatments that record an animal's leaving are left out.
QStringList CARGATABLAS(const QString& filtro = QString());
