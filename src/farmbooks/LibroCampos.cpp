/*
 * Builds the small controls that the register dialogs share. comboLetras adds a key filter that
 * jumps to the first item starting with one of its letters. campoNumero, valorNumero and
 * textoNumero pair a regex-checked numeric edit with comma-decimal conversion both ways.
 * marcoDialogo, fila and filaEspecie lay a dialog out as labelled rows in a grid.
 */
#include "farmbooks/LibroCampos.h"

#include "common/EditUtil.h"
#include "farmbooks/Libros.h"
#include "shell/Aspecto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace farmbooks {

namespace {

class LetterKeys : public QObject {
public:
    // The filter is parented to the combo, so it is deleted with it.
    LetterKeys(QComboBox* combo, QString letters) : QObject(combo), combo_(combo), letters_(std::move(letters)) {}

protected:
    // A key outside letters returns false and reaches the combo as usual, and so does a listed
    // letter that no item starts with. A match selects the first such item, moves focus on and
    // consumes the key.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const QString typed = static_cast<QKeyEvent*>(event)->text().toUpper();
        if (typed.size() != 1 || !letters_.contains(typed)) return false;
        for (int i = 0; i < combo_->count(); ++i) {
            if (combo_->itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
                combo_->setCurrentIndex(i);
                focusNextControl(combo_);
                return true;
            }
        }
        return false;
    }

private:
    QComboBox* combo_;
    QString letters_;
};

} // namespace

QComboBox* comboLetras(QWidget* parent, const char* name, const QStringList& items, const QString& letters)
{
    auto* combo = new shell::TComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->installEventFilter(new LetterKeys(combo, letters.toUpper()));
    return combo;
}

QString letraCombo(const QComboBox* combo)
{
    // An item "abc" gives "A"; with nothing selected the result is an empty string.
    return combo->currentIndex() < 0 ? QString() : combo->currentText().left(1).toUpper();
}

QLineEdit* campoNumero(QWidget* parent, const char* name, int enteros, int decimales, bool negativo)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // With enteros 5, decimales 2 and negativo false the pattern is \d{0,5}([,.]\d{0,2})?, so
    // 123,45 is accepted and 123,456 is not.
    QString pattern = (negativo ? QStringLiteral("-?") : QString()) + QStringLiteral("\\d{0,%1}").arg(enteros);
    if (decimales > 0) pattern += QStringLiteral("([,.]\\d{0,%1})?").arg(decimales);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

double valorNumero(const QLineEdit* edit)
{
    QString t = edit->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

QString textoNumero(double value, int decimales)
{
    // Zero shows as an empty field, and valorNumero reads an empty field back as 0; 1234.5 with 2
    // decimals gives 1234,50.
    if (value == 0) return QString();
    QString t = QString::number(value, 'f', decimales);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

void fila(QGridLayout* grid, const QString& caption, QWidget* control)
{
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

MarcoDialogo marcoDialogo(QWidget* dialog)
{
    // The customize hint keeps only the title bar and drops the default frame buttons.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(dialog);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    return {layout, grid};
}

QComboBox* filaEspecie(QWidget* dialog, QGridLayout* grid, const QString& caption)
{
    // In the species combo only the keys O and C jump to an item.
    QComboBox* especie = comboLetras(dialog, "oEspecie", RAZAESPECIE(), QStringLiteral("OC"));
    fila(grid, caption, especie);
    return especie;
}

} // namespace farmbooks
