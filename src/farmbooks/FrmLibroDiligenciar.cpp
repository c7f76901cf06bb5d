/*
 * Builds the certification dialog for a register. At construction it reads the last printed sheet
 * and date of each species through GetUltimo, or one pair when the register has no species. The
 * species combo then picks which pair fills the read-only sheet field and the editable date. Field
 * checks refuse leaving a species with no officially printed sheet, and leaving an invalid or
 * empty date. AceptarClick repeats those tests before ending with result 1, and especie(), hoja()
 * and fecha() expose the chosen values.
 */
#include "farmbooks/FrmLibroDiligenciar.h"

#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "farmbooks/LibroCampos.h"
#include "shell/Aspecto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace farmbooks {

TFrmLibroDiligenciar::TFrmLibroDiligenciar(const TLibroDef& d, kit::TDbfDataSet& ds, QWidget* parent)
    : TForm(parent), def(d)
{
    // ultimo() indexes aDat by the species combo's position, so one TUltimo is read per
    // RAZAESPECIE name in that same order, keyed by the name's first letter; a register without
    // species keeps a single entry read with no species.
    if (def.lEspecie)
        for (const QString& name : RAZAESPECIE()) aDat.push_back(GetUltimo(ds, def, name.left(1)));
    else
        aDat.push_back(GetUltimo(ds, def, QString()));
    CreateForm();
}

void TFrmLibroDiligenciar::CreateForm()
{
    setWindowTitle(QStringLiteral("Diligenciar libro"));
    setProperty("helpTopic", QStringLiteral("Imprimir hoja de alimentos suministrados"));
    const auto [layout, grid] = marcoDialogo(this);
    // Deliveries have no species: their row is left out and the others move up.
    if (def.lEspecie) {
        oEspecie = filaEspecie(this, grid, QStringLiteral("De la especie:"));
        connect(oEspecie, &QComboBox::currentIndexChanged, this, [this] { EspecieChange(); });
    }
    oHoja = new QLineEdit(this);
    oHoja->setObjectName(QStringLiteral("oHoja"));
    oHoja->setReadOnly(true);
    oHoja->setFocusPolicy(Qt::NoFocus);
    fila(grid, QStringLiteral("Hasta la hoja:"), oHoja);
    oFecha = new QLineEdit(this);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    fila(grid, QStringLiteral("Fecha diligencia:"), oFecha);
    oNota = new QLabel(QStringLiteral("El proceso de diligenciar una hoja supone que no se imprimirán más datos en la misma,\r\n"
                                      "pasando los datos pendientes a la siguiente página.\r\n\r\n"),
                       this);
    oNota->setObjectName(QStringLiteral("oNota"));
    layout->addWidget(oNota);
    layout->addLayout(shell::aceptarCancelar(this, oAceptar, oCancelar));
    if (LLEETOOLBAR()) GETFECHA(oFecha, oAceptar);
    else LEEFECHA(oFecha, this);
    // Not stretched to the grid's column, which would push the calendar button out of the window.
    oFecha->setFixedWidth(oFecha->width());
    connect(oAceptar, &QPushButton::clicked, this, [this] { AceptarClick(); });
    connect(oCancelar, &QPushButton::clicked, this, [this] { reject(); });

    kit::FieldChecks& c = checks();
    c.skipTowardAlways(oCancelar);
    if (oEspecie) c.check(oEspecie, [this](QWidget*) { return EspecieExit(); });
    c.check(oFecha, [this](QWidget*) { return FechaExit(); });
    // Called once here because the change signal only fires on later changes; it fills sheet and
    // date for the initial species, or from the single entry when there is no combo.
    EspecieChange();
}

void TFrmLibroDiligenciar::FormInitialize() { shell::ASPECTOFORM(this); }

const TUltimo& TFrmLibroDiligenciar::ultimo() const
{
    // Nothing selected gives index -1, which falls back to the first entry instead of reading
    // outside aDat.
    const int at = oEspecie ? std::max(0, oEspecie->currentIndex()) : 0;
    return aDat.at(size_t(at));
}

QString TFrmLibroDiligenciar::especie() const { return oEspecie ? letraCombo(oEspecie) : QString(); }
int TFrmLibroDiligenciar::hoja() const { return ultimo().nHoja; }
xbase::Date TFrmLibroDiligenciar::fecha() const { return kit::textToDate(oFecha->text()); }

void TFrmLibroDiligenciar::EspecieChange()
{
    const TUltimo& u = ultimo();
    // Sheet 0 means nothing was printed officially for that species and shows as an empty field.
    oHoja->setText(u.nHoja ? QString::number(u.nHoja) : QString());
    oFecha->setText(kit::dateToText(u.dFecha));
}

bool TFrmLibroDiligenciar::EspecieExit()
{
    // Refreshed first so the sheet test and the shown fields both match the species being left.
    EspecieChange();
    if (ultimo().nHoja == 0) {
        ERROR(QStringLiteral("No se ha impreso hojas de modo oficial"));
        if (oEspecie) oEspecie->setFocus();
        return false;
    }
    return true;
}

bool TFrmLibroDiligenciar::FechaExit()
{
    if (!EDITFECHA(oFecha)) {
        ERROR(fechaIncorrecta(oFecha));
        return false;
    }
    // EDITFECHA accepts a blank date, so emptiness is refused separately.
    if (oFecha->text().trimmed().isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha de la diligencia"));
        return false;
    }
    return true;
}

void TFrmLibroDiligenciar::AceptarClick()
{
    if (oEspecie && oEspecie->currentIndex() < 0) {
        ERROR(QStringLiteral("Ha de indicar la especie a imprimir"));
        oEspecie->setFocus();
        return;
    }
    // Aceptar pressed from the keyboard need not have left the fields.
    if (ultimo().nHoja == 0) {
        ERROR(QStringLiteral("No se ha impreso hojas de modo oficial"));
        if (oEspecie) oEspecie->setFocus();
        return;
    }
    if (!FechaExit()) {
        oFecha->setFocus();
        return;
    }
    done(1);
}

} // namespace farmbooks
