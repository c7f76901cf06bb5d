/*
 * A Lotes screen for own ewes that have not lambed since a date. It adds that date, starting at
 * SALTAMES(today, -24), an optional born-before date with F9 and a button to fill it, and a Si/No
 * choice on counting abortions. Grupo() keeps each own female that neither TRATAMIENTOBAJA4 nor
 * PARIDADESDE excludes, and this screen refuses an empty ram instead of closing.
 */
#include "mating/FrmCubLotesNoParidas.h"

#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DateText.h"
#include "mating/Protocolo.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using mating::dateOf;

namespace {

constexpr int kDiasEdadMinima = 365; // a ewe younger than a year is not yet of the flock

} // namespace

TFrmCubLotesNoParidas::TFrmCubLotesNoParidas(QWidget* parent)
    : TFrmCubGrupo(parent, "TFrmCubLotesNoParidas", QStringLiteral("Cubrición de ovejas no paridas"),
                   QStringLiteral("Cubrición por lotes ovejas no paridas"), Tipo::Lotes, kTrata | kParto | kProduc)
{
    const xbase::Date hoy = kit::today();
    // A start column of 190 leaves room for this screen's longer labels.
    oNoParen = addDate("oNoParen", QStringLiteral("Ovejas que no paren desde:"), 190);
    oNoParen->setText(kit::dateToText(SALTAMES(hoy, -24)));
    oNacidas = addDate("oNacidas", QStringLiteral("Ovejas nacidas antes de:"), 190);
    auto* boton = new QToolButton(this);
    boton->setObjectName(QStringLiteral("oBtnNacidas"));
    boton->setText(QStringLiteral("..."));
    boton->setGeometry(oNacidas->geometry().right() + 30, oNacidas->y(), 22, 21);
    // The button takes no focus, so tabbing goes from the field straight to the next row.
    boton->setFocusPolicy(Qt::NoFocus);
    connect(boton, &QToolButton::clicked, this, &TFrmCubLotesNoParidas::NacidasDefecto);
    oAbortos = addList("oAbortos", QStringLiteral("Tomar abortos como partos:"), mating::siNoItems(), 60);
    oAbortos->move(190, oAbortos->y());
    oAbortos->setCurrentIndex(0);
    // The date of not lambing is required, while the born-before date may stay empty.
    checkDatePair(oNoParen, nullptr);
    checkDatePair(oNacidas, nullptr, true);
    // After the date field's own keys, so that F9 is this field's.
    oNacidas->installEventFilter(this);
    finish();
}

// Fills the born-before date with SALTAMES(today, -12) and moves on to oAbortos, with the checks
// paused for that move.
void TFrmCubLotesNoParidas::NacidasDefecto()
{
    oNacidas->setText(kit::dateToText(SALTAMES(kit::today(), -12)));
    focusField(oAbortos);
}

// An empty ram is refused rather than closing the screen, so PadreExit returns false and the focus
// goes back to the ram.
bool TFrmCubLotesNoParidas::PadreVacioCierra(QWidget*)
{
    return refuse(QStringLiteral("Ha indicar el macho para la vuelta de inseminación"), oPadre);
}

bool TFrmCubLotesNoParidas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == oNacidas && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
        NacidasDefecto();
        return true;
    }
    return TFrmCubGrupo::eventFilter(watched, event);
}

QStringList TFrmCubLotesNoParidas::Grupo()
{
    const xbase::Date desde = dateOf(oNoParen);
    // Index 0 "Si" means that abortions count as lambings.
    const bool abortos = oAbortos->currentText().startsWith(u'S');
    QStringList grupo;
    for (const QString& oveja : HEMBRASPROPIAS({oDbfGenealo, oDbfAuxiliar, oDbfOtras},
                                               {true, kDiasEdadMinima, dateOf(oNacidas)})) {
        // A ewe is dropped when either test is true. oDbfProduc may be null here when the farm has
        // no lactation table.
        if (TRATAMIENTOBAJA4(*oDbfTrata, oveja)) continue;
        if (PARIDADESDE(*oDbfParto, oDbfProduc, oveja, desde, abortos)) continue;
        grupo << oveja;
    }
    return grupo;
}

void MNUCUBLOTESNOPARIDAS(QWidget* parent)
{
    if (mating::prepareCubGrupo("TFrmCubLotesNoParidas")) mating::showCubGrupo(new TFrmCubLotesNoParidas(parent));
}
