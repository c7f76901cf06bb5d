#include "lambing/FrmNacAltaMadre.h"

#include "common/Helpers.h"
#include "lambing/FrmNacFechaAlta.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TFrmNacAltaMadre::TFrmNacAltaMadre(xbase::Date day, QWidget* parent) : LambingEntryForm(Layout::ByMother, day, parent)
{
    setObjectName(QStringLiteral("TFrmNacAltaMadre"));
    setProperty("helpTopic", QStringLiteral("Alta de partos por madre"));
}

void MNUNACALTAMADRE(QWidget* parent)
{
    if (MUESTRAFORM(QStringLiteral("TFrmNacAltaMadre"))) return;
    const xbase::Date day = lambing::askLambingDay(parent);
    if (day.empty()) return;
    auto* form = new TFrmNacAltaMadre(day, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    // The first ewe's bolus can be read at once.
    if (form->lGetBolo && form->oMadre->text().trimmed().isEmpty()) {
        QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        QApplication::sendEvent(form->oMadre, &f8);
    }
}
