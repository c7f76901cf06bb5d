/*
 * Shared pieces of the breeding-date calculators. protocoloInseminacion works the sponge dates
 * back from an insemination date, and TProtocoloBox shows them in labels made by datoLabel. Other
 * helpers format and validate date edits and lay out small period dialogs and the calculators'
 * date row. TCalcRecuerdo keeps a calculator's position and date between openings through
 * restorePosition and remember.
 */
#include "mating/Protocolo.h"

#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "kit/DateText.h"
#include "shell/Aspecto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mating {

namespace {

constexpr int kEsponjasPrimerSemestre = 14;
constexpr int kEsponjasSegundoSemestre = 16;
constexpr int kRetirada = 2;

} // namespace

Protocolo protocoloInseminacion(xbase::Date d)
{
    // Months 1 to 6 take 14 days, months 7 to 12 take 16: an insemination on 20 March puts sponges
    // in on 6 March and out on 18 March.
    const int esponjas = d.month() <= 6 ? kEsponjasPrimerSemestre : kEsponjasSegundoSemestre;
    return {d.addDays(-esponjas), d.addDays(-kRetirada), d};
}

// An empty date gives an empty string, so a label shows nothing rather than a bare weekday.
QString fechaConDia(xbase::Date d) { return d.empty() ? QString() : DTOC2(d) + QLatin1Char(' ') + DIA(d); }

xbase::Date fechaValida(QLineEdit* edit)
{
    // The text is parsed only after EDITFECHA accepts it; any rejected entry yields the empty
    // date.
    if (!EDITFECHA(edit)) return {};
    return kit::textToDate(edit->text());
}

void dateField(QLineEdit* edit, QWidget* form)
{
    if (LLEETOOLBAR()) GETFECHA(edit);
    else LEEFECHA(edit, form);
}

void filaDialogo(QWidget* form, int& y, int columna, const QString& caption, QWidget* field, int width)
{
    // The form owns the label; it sits 3 pixels lower than the field so the texts line up.
    auto* l = new QLabel(caption, form);
    l->move(15, y + 3);
    field->setGeometry(columna, y, width, 21);
    // A 21-pixel field plus a 5-pixel gap: each row moves y down by 26.
    y += 26;
}

void pieDialogoPeriodo(QWidget* form, int y, int columna, QLineEdit* desde, QLineEdit* hasta, QPushButton*& aceptar,
                       QPushButton*& cancelar)
{
    for (QLineEdit* e : {desde, hasta}) {
        e->setMaxLength(10);
        dateField(e, form);
    }
    // An 8-pixel gap between the last row and the buttons.
    y += 8;
    aceptar = new QPushButton(QStringLiteral("&Aceptar"), form);
    aceptar->setObjectName(QStringLiteral("oAceptar"));
    aceptar->setGeometry(columna, y, 80, 25);
    aceptar->setDefault(true);
    cancelar = new QPushButton(QStringLiteral("&Cancelar"), form);
    cancelar->setObjectName(QStringLiteral("oCancelar"));
    cancelar->setGeometry(columna + 90, y, 80, 25);
    // Runs after Aceptar exists, since each date field is tied to that button.
    for (QLineEdit* e : {desde, hasta}) dateFieldAccepts(e, aceptar);
    // Width 190 is the 80-pixel Aceptar, a 10 gap, the 80-pixel Cancelar and 20 to spare; height
    // 37 is the 25-pixel buttons and 12 below.
    form->setFixedSize(columna + 190, y + 37);
}

void filaFechaCalcular(QWidget* form, QVBoxLayout* layout, const QString& caption, QLineEdit*& fecha,
                       QPushButton*& calcular)
{
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(caption, form));
    fecha = new QLineEdit(form);
    fecha->setObjectName(QStringLiteral("oFecha"));
    fecha->setFixedWidth(80);
    fila->addWidget(fecha);
    fila->addSpacing(24);
    calcular = new QPushButton(QStringLiteral("Calcular"), form);
    calcular->setObjectName(QStringLiteral("oBtnCalcular"));
    fila->addWidget(calcular);
    fila->addStretch();
    layout->addLayout(fila);
}

void restorePosition(QWidget* form, const TCalcRecuerdo& recuerdo)
{
    // Before the first save, the form keeps the position the window system gives it.
    if (recuerdo.lGuardado) form->move(recuerdo.oPos);
}

void remember(QWidget* form, const QString& fecha, TCalcRecuerdo& recuerdo)
{
    recuerdo.lGuardado = true;
    recuerdo.cFecha = fecha;
    // Only the top-left corner is kept, not the size.
    recuerdo.oPos = form->pos();
}

QLabel* datoLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setMinimumWidth(130);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, shell::colorDato());
    l->setPalette(p);
    return l;
}

TProtocoloBox::TProtocoloBox(Captions captions, QWidget* parent)
    : QGroupBox(QStringLiteral("Protocolo de inseminación"), parent)
{
    setObjectName(QStringLiteral("oProtocolo"));
    // Only the captions of two rows depend on this; the labels and object names are the same in
    // both modes.
    const bool pagina = captions == Captions::Pagina;
    auto* grid = new QGridLayout(this);
    // Each row puts the caption in column 0 and a data label in column 1, and returns the label
    // for the member pointer.
    auto row = [&](int r, const QString& caption, const char* name) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        QLabel* value = datoLabel(this, name);
        grid->addWidget(value, r, 1);
        return value;
    };
    oEsponjas = row(0, QStringLiteral("Colocar esponjas:"), "oEsponjas");
    oRetirada = row(1, pagina ? QStringLiteral("Retirada de esponjas:") : QStringLiteral("Retirada de esponjas"), "oRetirada");
    oInseminacion = row(2, pagina ? QStringLiteral("Inseminación:") : QStringLiteral("Inseminación;"), "oInseminacion");
}

void TProtocoloBox::showDates(xbase::Date inseminacion)
{
    const Protocolo p = protocoloInseminacion(inseminacion);
    oEsponjas->setText(fechaConDia(p.esponjas));
    oRetirada->setText(fechaConDia(p.retirada));
    oInseminacion->setText(fechaConDia(p.inseminacion));
}

} // namespace mating
