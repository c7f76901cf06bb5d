#pragma once
// The charts that compare the flock with the breed association year by year: mean milk
// production, prolificacy of the milk scheme and of the meat scheme. The figures come from
// ResEstad.dat: on a farm the association's delivery in the program folder, in the
// association modes its table in the server folder, for any flock, also as a workbook.

#include "dialogs/ReportDialog.h"

#include <optional>
#include <vector>

class QPushButton;

// The chart's title and the workbook template of a mode (1 milk, 2 prolificacy of the milk
// scheme, 3 of the meat scheme); the template's path is relative to the program folder.
struct TModoEstadistica {
    QString cTit;
    QString cFileXls;
};
TModoEstadistica MODOESTADISTICA(int modo);

// The menu entry: the farm's chart, or in the association modes the server dialog.
void ESTADISTICAS(int modo);
// The two-series line chart ("Ganadero", "Asociación"), shown modally.
void PS_SHOWGRAFICO(const QString& titulo, const QStringList& rotulos, const std::vector<std::vector<double>>& series,
                    const QString& fecha);
// The server dialog of the mode (the open one comes to the front instead).
void SERVERESTADISTICA(int modo, const QString& titulo, const QString& plantilla);

class TFrmServerEstadistica : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmServerEstadistica(QWidget* parent = nullptr);

    int nModo = 1;
    QString cTit;
    QString cFileXls;
    QPushButton* oExcel = nullptr;

    struct Datos {
        QStringList aRotulos;
        std::vector<double> aGanadero, aAsociacion;
        QString cFecha;
    };
    // The points of the flock typed (none: the association against itself); nothing when
    // there is none, the file is missing or the progress was cancelled (told to the user).
    std::optional<Datos> GetDatos();
    void ExcelClick();
    // "&Excel" follows whether the mode's template is there.
    void Inicializa(int modo, const QString& titulo, const QString& plantilla);

protected:
    QString Titulo() const override { return cTit; }
    void Cabecera(QStringList&) override {}
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine&) override {}
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;

private:
    std::optional<Datos> oDatos;
};
