#pragma once
// Window of the creation and upgrade of the tables.

#include "shell/FrmFicheros.h"

class TFrmMakeFiles : public shell::FrmFicheros {
    Q_OBJECT
public:
    explicit TFrmMakeFiles(QWidget* parent = nullptr);

    QLabel* oEstado = nullptr; // "Comprobando", "Creando fichero", "Actualizando el fichero"

    void SetEstado(const QString& text);
};
