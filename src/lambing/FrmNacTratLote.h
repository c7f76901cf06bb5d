#pragma once
// The screens that give one treatment to a whole group of animals at once. They share the
// treatment date and text, Aceptar and Cancelar and the run (each member through TRATAOVEJA,
// then the count); each adds its criteria and the rule that chooses its group.

#include "common/GruposOvejas.h"
#include "kit/Form.h"
#include "lambing/TrataOveja.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmNacTratLote : public kit::TForm {
    Q_OBJECT
public:
    // What the user sees while the group is walked.
    enum class Aviso { Nota, Ninguno, Progreso };
    // How a screen differs from the others beside its fields and its group.
    struct Estilo {
        QString cFechaCaption = QStringLiteral("Fecha de tratamiento:");
        QStringList aTratamientos; // empty: the treatment table less the leavings
        QString cTeclas = QStringLiteral("PA");
        Aviso aviso = Aviso::Nota;
        bool lCerrar = true;
        bool lMachos = false; // the count names males
    };

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr; // null on a farm that never received lactations
    kit::TDbfDataSet* oDbfRControl = nullptr;

    QLineEdit* oFecha = nullptr;
    QComboBox* oTratamiento = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    // The animals the last run wrote a treatment to.
    int nTratados = 0;

    bool FechaExit();
    // The list's keys that choose an item and move on; true when the key was taken.
    bool TratamientoChar(int key);
    bool TratamientoExit();
    void AceptarClick();

protected:
    // The tables a screen reads besides the treatments.
    enum Tabla { kRegistros = 1, kPartos = 2, kProduc = 4, kRControl = 8 };
    TFrmNacTratLote(QWidget* parent, const char* className, const QString& caption, const QString& helpTopic,
                    int tablas, const Estilo& estilo);

    // A further field under the treatment, in tab order.
    QLineEdit* addDate(const char* name, const QString& caption, const QString& text);
    QComboBox* addList(const char* name, const QString& caption, const QStringList& items, int width);
    QLineEdit* addEdit(const char* name, const QString& caption, int width);
    // A criteria period checked on leaving each field (not back to the field before) and
    // again at Aceptar. `lVacia`: either may stay empty, an empty end meaning no end.
    void addPeriodo(QLineEdit* desde, QLineEdit* hasta, bool lVacia = false);
    // A single criteria date, checked the same way.
    void addFechaCampo(QLineEdit* edit, bool lVacia);
    // The top of a further row of the screen's own making, then the next row.
    int addRow() { return std::exchange(y_, y_ + kAltoFila); }
    // Places the buttons under the fields and wires the checks; the last constructor step.
    void finish();

    // The screen's own checks at Aceptar, after the common ones; false after telling the user.
    virtual bool TestCampos() { return true; }
    // The group, in the order it is treated. A rule that cannot be computed tells the user and
    // sets lSinGrupo: nothing is treated and no count is shown.
    virtual QStringList Grupo() { return {}; }
    bool lSinGrupo = false;
    // The run after the checks: the group treated and counted, the count shown.
    virtual void Procesar(const TTratamiento& trat);

    TRegistrosHembras registros() const { return {oDbfGenealo, oDbfAuxiliar, oDbfOtras}; }
    TTratamiento tratamiento() const;

    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool refuse(const QString& text, QWidget* field);
    void focusField(QWidget* field);

    const Estilo estilo_;

private:
    bool PeriodoExit(QLineEdit* edit, QLineEdit* inicio, bool lVacia);
    void checkFecha(QLineEdit* edit, QLineEdit* inicio, bool lVacia);
    struct CampoFecha {
        QLineEdit* edit;
        QLineEdit* inicio; // a period's start, for its end
        bool lVacia;
    };
    std::vector<CampoFecha> aFechas_;
    static constexpr int kAltoFila = 26;
    int y_ = 15;
};

namespace lambing {
// Before a batch treatment screen opens: true when a new one is to be made (none of the class
// is open, the association's registers are there, the farm's own tables made when missing).
bool prepareTratLote(const char* className);
// Shows the new screen, deleted when it closes.
void showTratLote(kit::TForm* form);
} // namespace lambing
