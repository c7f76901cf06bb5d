#pragma once
// A farm "AB" in a fresh working folder: its registers, coverings and births made with the
// catalog's structures and tags, the settings file, and the lambing screens driven as a user
// drives them (typing field after field, so that every field's exit check runs).

#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "lambing/FrmNacAltaMadre.h"
#include "lambing/FrmNacAltaNumProv.h"
#include "lambing/FrmNacAltaZolta.h"
#include "lambing/FrmNacCordero.h"
#include "lambing/LambingEntryForm.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include "../shell/catalog_table.h"
#include "../common/append_record.h"
#include "../shell/workdir_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace lambing_test {

// The day the screens enter lambings of.
inline xbase::Date lambingDay() { return xbase::Date::fromYmd(2024, 3, 15); }
inline QString dayText(int daysAfter = 0) { return kit::dateToText(lambingDay().addDays(daysAfter)); }

// A stored lamb, every field the entry screens write, as screen text ("" for empty dates).
struct Rec {
    std::string fechaParto, numProv, sexo, madre, padre, nCrias, comentario, fechaBaja, motivos, estadoIgp,
        fechaDescl, fechaCarne, puntos, numDef;
    bool operator==(const Rec&) const = default;
};

inline void PrintTo(const Rec& r, std::ostream* os)
{
    *os << "{parto " << r.fechaParto << ", num " << r.numProv << ", sexo " << r.sexo << ", madre " << r.madre
        << ", padre " << r.padre << ", crias " << r.nCrias << ", com " << r.comentario << ", baja " << r.fechaBaja
        << ", motivo " << r.motivos << ", igp " << r.estadoIgp << ", descl " << r.fechaDescl << ", carne "
        << r.fechaCarne << ", puntos " << r.puntos << ", numdef " << r.numDef << "}";
}

// A live lamb of the lambing day, as the screens write it.
inline Rec lamb(std::string num, std::string sexo, std::string madre, std::string padre = "", int nCrias = 1)
{
    return Rec{dayText().toStdString(), num, sexo, madre, padre, std::to_string(nCrias), "", "", "", "A", "", "", "0", ""};
}

inline Rec with(Rec r, void (*change)(Rec&))
{
    change(r);
    return r;
}

// A live lamb of another day, by another ewe.
inline Rec elsewhere(const char* num, int daysBefore, const char* madre = "ABAB000104")
{
    Rec r = lamb(num, "H", madre);
    r.fechaParto = dayText(-daysBefore).toStdString();
    return r;
}

// A modal dialog that closes gives the window under it the activation back, as the window
// system does; a scripted dialog shown offscreen does not. The first action of a dialog's
// script, so that the screen's own focus moves after the dialog still run.
inline std::function<int(QDialog&)> backToOwner()
{
    struct OnHide : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Hide)
                if (QWidget* owner = static_cast<QWidget*>(watched)->parentWidget())
                    QApplication::setActiveWindow(owner->window());
            return false;
        }
    };
    return [](QDialog& d) {
        d.installEventFilter(new OnHide(&d));
        return 0;
    };
}

class LambingTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        make("genealo.dat", "genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        make("fundacio.dat", "fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        make("Bajas.dat", "Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        make("saneadas.dat", "saneadas.Ind", "SANAS", ESTRUCTURAASOCIACION("SANAS"));
        make("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        make("otras.dat", "otras.ind", "OTRAS", ESTRUCTURA("OTRAS"));
        make("nacimien.dat", "nacimien.ind", "PARTO", ESTRUCTURA("PARTO"));
        for (const char* ewe : {"ABAB000101", "ABAB000102", "ABAB000103", "ABAB000104"}) animal("genealo.dat", ewe, "H");
        for (const char* ram : {"ABAB900001", "ABAB900002", "ABAB900003"}) animal("genealo.dat", ram, "M");
    }
    static void make(const char* dat, const char* ind, const char* key, const std::vector<CampoDef>& structure)
    {
        makeCatalogTable(dat, ind, key, structure);
    }

    // Appends a record through the table's own index, as another screen would.
    static void append(const char* dat, const char* ind, const FieldValues& values) { appendRecord(dat, ind, values); }

    static void animal(const char* dat, const char* code, const char* sexo)
    {
        append(dat, QString::fromLatin1(dat).replace(".dat", ".ind").toLatin1().constData(),
               {{"Identific", code}, {"Sexo", sexo}});
    }
    // A covering of the ewe by the ram, so many days before the lambing day.
    static void covering(const std::string& madre, const std::string& padre, int daysBefore)
    {
        append("cubricio.dat", "cubricio.ind",
               {{"Madre", madre}, {"Padre", padre}, {"Fecha", dayText(-daysBefore).toStdString()}, {"Tipo", "M"}});
    }
    static void birth(const Rec& r)
    {
        append("nacimien.dat", "nacimien.ind",
               {{"FechaParto", r.fechaParto}, {"NumProv", r.numProv}, {"Sexo", r.sexo}, {"Madre", r.madre},
                {"Padre", r.padre}, {"NCrias", r.nCrias.empty() ? "0" : r.nCrias}, {"Comentario", r.comentario},
                {"FechaBaja", r.fechaBaja}, {"Motivos", r.motivos}, {"EstadoIgp", r.estadoIgp},
                {"FechaDescl", r.fechaDescl}, {"FechaCarne", r.fechaCarne}, {"Puntos", r.puntos.empty() ? "0" : r.puntos},
                {"NumDef", r.numDef}});
    }

    // The births table made again, empty.
    static void freshBirths()
    {
        QFile::remove("nacimien.dat");
        QFile::remove("nacimien.ind");
        make("nacimien.dat", "nacimien.ind", "PARTO", ESTRUCTURA("PARTO"));
    }
    // A births record changed under its lock, as another screen or another user changes it.
    static void changeBirth(uint32_t recno, const FieldValues& values)
    {
        auto other = xbase::WorkArea::open("nacimien.dat", {true, false, ""});
        other->openIndex("nacimien.ind");
        ASSERT_TRUE(other->goTo(recno));
        ASSERT_TRUE(other->lockRecord());
        putValues(*other, values);
        other->commit();
        other->unlockAll();
    }

    // The births table in record order, deleted records left out.
    static std::vector<Rec> births()
    {
        auto area = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
        std::vector<Rec> out;
        auto text = [&](const char* name) { return SETTEXTO(area->getString(name)).trimmed().toStdString(); };
        auto date = [&](const char* name) {
            const xbase::Date d = area->getDate(name);
            return d.empty() ? std::string() : kit::dateToText(d).toStdString();
        };
        auto number = [&](const char* name) { return QString::number(area->getNumber(name)).toStdString(); };
        for (area->goTop(); !area->eof(); area->skip())
            out.push_back({date("FechaParto"), text("NumProv"), text("Sexo"), text("Madre"), text("Padre"),
                           number("NCrias"), text("Comentario"), date("FechaBaja"), text("Motivos"),
                           text("EstadoIgp"), date("FechaDescl"), date("FechaCarne"), number("Puntos"),
                           text("NumDef")});
        return out;
    }

    // The screen as the launcher leaves it: shown, active, the focus in its first field.
    template <class Form, class... Args>
    std::unique_ptr<Form> open(Args&&... args)
    {
        auto form = std::make_unique<Form>(std::forward<Args>(args)...);
        form->show();
        QApplication::setActiveWindow(form.get());
        QWidget* first = form->nextInFocusChain();
        while (first && !(first->focusPolicy() & Qt::TabFocus && first->isVisibleTo(form.get()) && first->isEnabled()))
            first = first->nextInFocusChain();
        {
            kit::PauseChecks pause(form->checks());
            if (first) first->setFocus(Qt::OtherFocusReason);
        }
        QCoreApplication::processEvents();
        return form;
    }

    std::unique_ptr<lambing::LambingEntryForm> screen(lambing::LambingEntryForm::Layout layout)
    {
        using L = lambing::LambingEntryForm::Layout;
        switch (layout) {
        case L::ByNumber: return open<TFrmNacAltaNumProv>(lambingDay());
        case L::ByMother: return open<TFrmNacAltaMadre>(lambingDay());
        case L::ByDate: break;
        }
        return open<TFrmNacAltaZolta>();
    }

    // Moves the focus to a field as a click would, running the exit check of the field left.
    static void go(lambing::LambingEntryForm& form, const QString& name)
    {
        auto* w = form.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        w->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    static void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        QCoreApplication::processEvents();
    }

    // Typing into a field: the focus comes to it (running the exit check of the field it
    // leaves), then the text replaces what the field held.
    static void type(lambing::LambingEntryForm& form, const QString& name, const QString& value)
    {
        auto* w = form.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        if (QApplication::focusWidget() != w) w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w) << "the focus did not reach " << name.toStdString();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(value);
        else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(value);
    }
    static void accept(lambing::LambingEntryForm& form)
    {
        QTest::mouseClick(form.oAceptar, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

// The two-step lamb screens on a period of ten days either side of the lambing day.
class LambScreenTest : public LambingTest {
protected:
    template <class Form>
    std::unique_ptr<Form> lambScreen()
    {
        auto f = open<Form>();
        f->Inicializa(lambingDay().addDays(-10), lambingDay().addDays(10));
        return f;
    }
    // The number step: the number typed and Aceptar pressed.
    static void find(TFrmNacCordero& f, const QString& num)
    {
        f.oCodigo->setText(num);
        click(f.oAceptar);
    }
    static void click(QPushButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

} // namespace lambing_test
