/*
 * Builds the batch treatment screen for ewes of age that have not lambed since a date. It has
 * three criteria fields, plus a button and F9 that fill the birth limit with the date a year back,
 * and S or N keys for the abortion choice. At Aceptar, Grupo walks the farm's own ewes under the
 * age and birth filters. It drops those with a leaving treatment and those PARIDADESDE finds
 * lambed since the date.
 */
#include "lambing/FrmNacTratNoPare.h"

#include "common/Helpers.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr int kDiasEdadMinima = 365; // a ewe younger than a year is not yet of the flock

} // namespace

TFrmNacTratNoPare::TFrmNacTratNoPare(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratNoPare", QStringLiteral("Tratamientos de ovejas no paridas"),
                      QStringLiteral("Tratamientos por lotes ovejas no paridas"), kRegistros | kPartos | kProduc, {})
{
    const xbase::Date hoy = kit::today();
    // The default start is 24 months back, so a ewe is chosen when PARIDADESDE finds no lambing of
    // hers in the last two years.
    oNoParen = addDate("oNoParen", QStringLiteral("Ovejas que no paren desde:"), kit::dateToText(SALTAMES(hoy, -24)));
    oNacidas = addDate("oNacidas", QStringLiteral("Ovejas nacidas antes de:"), QString());
    auto* boton = new QToolButton(this);
    boton->setObjectName(QStringLiteral("oBtnNacidas"));
    boton->setText(QStringLiteral("..."));
    // The button sits 30 pixels right of the birth-limit field, at its height; with NoFocus it
    // never takes the focus, so tabbing passes from field to field.
    boton->setGeometry(oNacidas->geometry().right() + 30, oNacidas->y(), 22, 21);
    boton->setFocusPolicy(Qt::NoFocus);
    kit::addLookupButton(oNacidas, boton);
    connect(boton, &QToolButton::clicked, this, &TFrmNacTratNoPare::NacidasDefecto);
    oAbortos = addList("oAbortos", QStringLiteral("Tomar abortos como partos:"),
                       {QStringLiteral("Si"), QStringLiteral("No")}, 60);
    oAbortos->setCurrentIndex(0);
    // The "since" date is required; the birth limit may stay empty.
    addFechaCampo(oNoParen, false);
    addFechaCampo(oNacidas, true);
    // After the date field's own keys, so that F9 is this field's.
    oNacidas->installEventFilter(this);
    finish();
}

void TFrmNacTratNoPare::NacidasDefecto()
{
    // Twelve months back: run today, a ewe must be born before this date a year ago; the focus
    // then goes on to the abortion list.
    oNacidas->setText(kit::dateToText(SALTAMES(kit::today(), -12)));
    focusField(oAbortos);
}

bool TFrmNacTratNoPare::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (watched == oNacidas && k->key() == Qt::Key_F9) {
            NacidasDefecto();
            return true;
        }
        // S or N without Control or Alt picks Si or No and moves on, as typing the choice's first
        // letter; with a modifier, or any other key, the event goes on to the base filter.
        if (watched == oAbortos && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            (k->key() == Qt::Key_S || k->key() == Qt::Key_N)) {
            oAbortos->setCurrentIndex(k->key() == Qt::Key_S ? 0 : 1);
            focusNextChild();
            return true;
        }
    }
    return TFrmNacTratLote::eventFilter(watched, event);
}

QStringList TFrmNacTratNoPare::Grupo()
{
    const xbase::Date desde = kit::dateOf(oNoParen);
    const bool abortos = oAbortos->currentIndex() == 0;
    TFiltroHembras filtro;
    filtro.lFundir = true;
    // With kDiasEdadMinima at 365, a ewe under a year old is never in the group, whatever the
    // birth limit.
    filtro.nDiasEdadMinima = kDiasEdadMinima;
    filtro.dNacidasAntes = kit::dateOf(oNacidas);
    QStringList grupo;
    for (const QString& oveja : HEMBRASPROPIAS(registros(), filtro)) {
        // A ewe with a leaving treatment is not treated; a ewe that PARIDADESDE finds lambed since
        // `desde` is left out too, and abortions count as lambings when Si is chosen.
        if (TRATAMIENTOBAJA4(*oDbfTrat, oveja)) continue;
        if (PARIDADESDE(*oDbfPartos, oDbfProduc, oveja, desde, abortos)) continue;
        grupo << oveja;
    }
    return grupo;
}

void MNUNACTRATNOPARE(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratNoPare")) lambing::showTratLote(new TFrmNacTratNoPare(parent));
}
