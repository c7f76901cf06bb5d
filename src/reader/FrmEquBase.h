#pragma once
// The look and the field checks the equivalence exports and the pre-lists share: a column of
// captions with their fields, explanation texts with their codes in bold blue, and the
// export and cancel buttons in the lower right corner.

#include "kit/Form.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace kit { class TaggedLabel; }

namespace reader {

class TFrmEquBase : public kit::TForm {
    Q_OBJECT
public:
    TFrmEquBase(QWidget* parent, const char* className, const QString& caption,
                const QString& aceptar = QStringLiteral("&Exportar"));

    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    // The date of a date field (empty when blank or wrong).
    static xbase::Date fechaDe(const QLineEdit* edit);
    static bool vacio(const QLineEdit* edit);

    // The second insemination date may follow the first by this many days at most.
    static constexpr int kDiasInseminacion = 7;
    // "Exportados n registros".
    static void avisoExportados(int n);

protected:
    // A caption and its field on a new row; a second field may share the row.
    QLineEdit* addFecha(const char* name, const QString& caption, QLineEdit* alLado = nullptr);
    QLineEdit* addNumero(const char* name, const QString& caption, int maxLength, int width = 50);
    QLineEdit* addTexto(const char* name, const QString& caption, int maxLength, int width);
    // A combo; typing one of `keys` picks the item of that position and moves on.
    QComboBox* addCombo(const char* name, const QString& caption, const QStringList& items, const QString& keys,
                        int width);
    // Explanation lines; "&" marks the codes shown in bold blue.
    kit::TaggedLabel* addExplica(const QString& text);
    QLabel* addNota(const QString& text);
    void EndLayout();

    // Refuses with the message and puts the focus in the field.
    bool refuse(const QString& text, QWidget* field);
    void focusField(QWidget* field);
    // The exit check of a date field: a wrong date, a required one left empty, an end before
    // its start (messages given; the empty and order ones may be null for no check).
    void checkFecha(QLineEdit* edit, QLineEdit* inicio, const QString& vacia, const QString& orden);

    virtual void AceptarClick() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormInitialize() override;

    // Rows in order; each one's caption and its fields.
    struct Fila {
        QLabel* label = nullptr;
        std::vector<QWidget*> campos;
        QWidget* extra = nullptr; // full-width widget (explanations)
    };
    std::vector<Fila> aFilas;

private:
    std::vector<std::pair<QComboBox*, QString>> teclas_;
};

} // namespace reader
