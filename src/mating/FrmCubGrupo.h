#pragma once
// The screens that give one ram's natural matings to a whole group of ewes at once. They share
// the ram, the covering period, Aceptar and Cancelar and the run; each adds its fields, its
// checks and the rule that chooses the group.

#include "kit/Form.h"
#include "mating/Cubricion.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmCubGrupo : public kit::TForm {
    Q_OBJECT
public:
    TTestDiasCubricion oDiasCubricion;
    TCubreMacho aInsemina; // the ram and period of the run, as CUBREOVEJA takes them

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;
    kit::TDbfDataSet* oDbfParto = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfRControl = nullptr;

    QLineEdit* oPadre = nullptr;
    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool PadreExit(QWidget* next);
    void AceptarClick();
    // The ewes covered by the last run.
    int nCubiertas = 0;

protected:
    enum class Tipo { Individual, Lotes };
    // The further tables a screen reads.
    enum Tabla { kTrata = 1, kParto = 2, kProduc = 4, kRControl = 8 };

    TFrmCubGrupo(QWidget* parent, const char* className, const QString& caption, const QString& helpTopic, Tipo tipo,
                 int tablas);

    // A further field under the covering period, in tab order.
    QLineEdit* addDate(const char* name, const QString& caption, int x = 150);
    QComboBox* addList(const char* name, const QString& caption, const QStringList& items, int width);
    // Date fields (a pair's end may not come before its start; either may be null), checked on
    // exit and, with `recheck`, again at Aceptar.
    void checkDatePair(QLineEdit* desde, QLineEdit* hasta, bool allowEmpty = false, bool recheck = true);
    // Places the buttons under the fields and wires the common checks; the last constructor step.
    void finish();

    // The screen's own checks at Aceptar, after the common ones; false after telling the user.
    virtual bool TestCampos() { return true; }
    // The group, in the order it is covered.
    virtual QStringList Grupo() = 0;
    // Whether an empty ram may close the screen when the focus goes to `next`.
    virtual bool PadreVacioCierra(QWidget* next);

    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool refuse(const QString& text, QWidget* field);
    void focusField(QWidget* field);

    const Tipo tipo_;

private:
    // The exit check of a required date field: unparseable, empty, before its start.
    bool DateExit(QLineEdit* edit, QLineEdit* inicio, bool allowEmpty, bool periodo);
    struct FechaCampo {
        QLineEdit* edit;
        QLineEdit* inicio;
        bool allowEmpty;
    };
    std::vector<FechaCampo> aFechas_; // the further date fields, checked again at Aceptar
    int y_ = 15;
    // The rows' labels and fields, lined up when the form is finished.
    std::vector<std::pair<QLabel*, QWidget*>> filas_;
    std::vector<QComboBox*> siNo_;
};

namespace mating {
// The Si/No list of the screens.
QStringList siNoItems();
// Before a group covering screen opens: true when a new one is to be made (none of the class
// is open, the association's registers are there, the farm's own tables made when missing).
bool prepareCubGrupo(const char* className);
// Shows the new screen, deleted when it closes.
void showCubGrupo(kit::TForm* form);
} // namespace mating
