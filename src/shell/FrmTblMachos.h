#pragma once
// "Tabla de machos": the farmer's 15 numbered ram places, one at a time. When the window closes
// with a place changed, the whole table is written back to TablaMac.dat.

#include "kit/Form.h"

#include <QString>
#include <QStringList>

class QLabel;
class QMenuBar;
class QToolBar;

class TFrmTblMachos : public kit::TForm {
    Q_OBJECT
public:
    // The codes as read from TablaMac.dat (15 places).
    explicit TFrmTblMachos(const QStringList& codes, QWidget* parent = nullptr);
    ~TFrmTblMachos() override;

    QStringList aDat; // the 15 codes
    int nInd = 1;     // the current place

    QLabel* oCodigo = nullptr;
    QLabel* oMacho = nullptr;
    QMenuBar* oMenu = nullptr;
    QToolBar* oToolBar = nullptr;

    void Otro();
    void Editar();
    void Borrar();
    void Inicio();
    void Anterior();
    void Siguiente();
    void Final();
    void Listar();
    void Muestra();

protected:
    void CreateForm();
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Grabar();
    bool lGrabado_ = false; // written (or nothing to write), or its failure told, since the last change
    QStringList aLeidos_;   // the codes as the file held them when read (or last written here)
};
