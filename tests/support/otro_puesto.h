#pragma once
// Two stations on one folder: while a screen's editor is open on a record, another station
// changes or deletes that record through a work area of its own on the same table, as a second
// program does; then the user saves. Whatever the other station wrote stays unless the user was
// told and chose, and what the user typed is written unless the user was told why not.
//
// A case drives one editing screen; `prueba` runs it once for each thing the other station may
// do, each on a folder made fresh:
//  - it changes fields the user leaves as shown: both changes end in the record, and a notice
//    says the other station's were kept;
//  - it changes a field the user also changes, its own way: the user is asked whose value stays,
//    and the answer is what the field keeps, the other changes of both kept either way;
//  - it changes a field the user also changes, and tries to save again while the user is asked:
//    the record is held from the look to the write, so that save waits and loses nothing;
//  - it deletes the record: the screen says so, writes nothing into it and does not carry on
//    as saved;
//  - it deletes the record and adds another animal's record, which takes the deleted one's
//    place: the screen says the record was deleted and writes nothing into the new one.

#include "../common/append_record.h"

#include "kit/DateText.h"
#include "kit/ScriptedMessages.h"
#include "xbase/workarea.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace otro_puesto {

// A record of a table of the working folder.
struct Registro {
    std::string dat, ind;
    uint32_t recno = 1;
};

inline std::unique_ptr<xbase::WorkArea> abre(const Registro& r)
{
    auto area = xbase::WorkArea::open(r.dat, {true, false, "OTRO"});
    area->openIndex(r.ind);
    return area;
}

// The other station's change, under the record's lock.
inline void cambia(const Registro& r, const FieldValues& values)
{
    auto area = abre(r);
    ASSERT_TRUE(area->goTo(r.recno));
    ASSERT_TRUE(area->lockRecord());
    putValues(*area, values);
    area->commit();
    area->unlockAll();
}

inline void borra(const Registro& r)
{
    auto area = abre(r);
    ASSERT_TRUE(area->goTo(r.recno));
    ASSERT_TRUE(area->lockRecord());
    area->deleteRecord();
    area->unlockAll();
}

// The other station deletes the record, then adds another: adding takes a deleted record's
// place, as every screen of the program does.
inline void sustituye(const Registro& r, const FieldValues& otro)
{
    borra(r);
    auto area = abre(r);
    ASSERT_TRUE(area->append(true));
    ASSERT_EQ(area->recNo(), r.recno) << "the new record did not take the deleted one's place";
    putValues(*area, otro);
    area->commit();
    area->unlockAll();
}

// Whether the other station could take the record's lock now (it lets it go at once).
inline bool libre(const Registro& r)
{
    auto area = abre(r);
    if (!area->goTo(r.recno) || !area->lockRecord()) return false;
    area->unlockAll();
    return true;
}

// A field of the record as it would be typed (dates "dd/mm/yy", numbers plain, text trimmed).
inline std::string campo(const Registro& r, const std::string& name)
{
    auto area = xbase::WorkArea::open(r.dat, {true, true, "VISTO"});
    area->goTo(r.recno);
    const xbase::FieldDef& f = area->fields()[size_t(area->fieldIndexOrThrow(name))];
    if (f.type == 'D') {
        const xbase::Date d = area->getDate(name);
        return d.empty() ? std::string() : kit::dateToText(d).toStdString();
    }
    if (f.type == 'N') return QString::number(area->getNumber(name)).toStdString();
    return SETTEXTO(area->getString(name)).trimmed().toStdString();
}

inline bool borrado(const Registro& r)
{
    auto area = xbase::WorkArea::open(r.dat, {true, true, "VISTO"});
    return area->goTo(r.recno) && area->deleted();
}

struct Caso {
    const char* pantalla;
    Registro registro;
    FieldValues suyo;  // the other station's change, in fields the user leaves as shown
    FieldValues mio;   // what the user types, as stored afterwards
    std::string choca; // a field of `mio` ...
    std::string suyoEnChoque; // ... and the other station's own value of it
    QString alBorrar;  // what the screen says when the record was deleted under it
    // Opens the screen on the record, runs `mientras` while the editor is open and filled,
    // types `mio` and saves, closing the editor when the save leaves it open. Boxes come in the
    // order they are expected: `cajas` expects those of the save, called once the editor's own
    // dialogs are expected and before the save runs.
    using Paso = std::function<void()>;
    std::function<void(kit::ScriptedMessages&, const Paso& mientras, const Paso& cajas)> edita;
    FieldValues otro; // another animal's record, added where the record stood once deleted
    // The case's dialog is the editor that saves (not a prompt that comes before the save):
    // what it answers tells whether the screen carried on as saved.
    bool editorQueGraba = true;
};

// The modal results of the dialogs of a run, in order: what the screens answered their callers.
inline std::vector<int> resultados(const kit::ScriptedMessages& msgs)
{
    std::vector<int> out;
    for (const auto& r : msgs.records())
        if (r.kind == kit::ScriptedMessages::Kind::Dialog) out.push_back(r.answer);
    return out;
}

// The box of a save refused by the look again itself (screens that find the record gone by a
// check of their own say so in their own words, and go back to their first step either way).
inline const QString kBorradoAlGrabar = QStringLiteral("Otro usuario ha borrado este registro mientras lo editaba");

// A dialog's scripted step: the other station does its part while the dialog is open, then the
// user types theirs (`teclea`, when given).
inline std::function<int(QDialog&)> abierto(const Caso::Paso& mientras, std::function<void(QDialog&)> teclea = {})
{
    return [mientras, teclea](QDialog& d) {
        mientras();
        if (teclea) teclea(d);
        return 0;
    };
}

inline void esperaValores(const Registro& r, const FieldValues& values)
{
    for (const auto& [name, value] : values) EXPECT_EQ(campo(r, name), value) << name;
}

inline void prueba(const Caso& c, const std::function<void()>& prepara)
{
    SCOPED_TRACE(c.pantalla);
    ASSERT_FALSE(c.otro.empty()) << "the case names no other record to take the deleted one's place";
    std::vector<int> guardado;
    {
        SCOPED_TRACE("the other station changes other fields");
        prepara();
        kit::ScriptedMessages msgs;
        c.edita(msgs, [&] { cambia(c.registro, c.suyo); }, [&] { msgs.expect("MSGAVISO").containing("Otro usuario ha cambiado"); });
        msgs.verify();
        esperaValores(c.registro, c.suyo);
        esperaValores(c.registro, c.mio);
        guardado = resultados(msgs);
    }
    for (const bool losMios : {false, true}) {
        SCOPED_TRACE(losMios ? "both change the same field, the user's value wins" : "both change the same field, theirs stays");
        prepara();
        kit::ScriptedMessages msgs;
        FieldValues suyo = c.suyo;
        suyo[c.choca] = c.suyoEnChoque;
        c.edita(msgs, [&] { cambia(c.registro, suyo); },
                [&] {
                    msgs.expect("MSGSINO")
                        .containing("Los dos han cambiado: " + QString::fromStdString(c.choca).toUpper())
                        .onAnswer([&] { EXPECT_FALSE(libre(c.registro)) << "the record is let go while the user is asked"; })
                        .answer(losMios);
                });
        msgs.verify();
        FieldValues mio = c.mio;
        (losMios ? suyo : mio).erase(c.choca);
        esperaValores(c.registro, suyo);
        esperaValores(c.registro, mio);
    }
    const auto nadaEscrito = [&](const FieldValues& antes) {
        for (const auto& [name, value] : c.mio) {
            const auto was = antes.find(name);
            if (!value.empty() && (was == antes.end() || was->second != value)) {
                EXPECT_NE(campo(c.registro, name), value) << name;
            }
        }
    };
    for (const bool otroEnSuLugar : {false, true}) {
        SCOPED_TRACE(otroEnSuLugar ? "the other station deletes the record and adds another in its place"
                                   : "the other station deletes the record");
        prepara();
        kit::ScriptedMessages msgs;
        c.edita(msgs, [&] { otroEnSuLugar ? sustituye(c.registro, c.otro) : borra(c.registro); },
                [&] { msgs.expect("ERROR").containing(c.alBorrar); });
        msgs.verify();
        if (otroEnSuLugar) {
            esperaValores(c.registro, c.otro);
            nadaEscrito(c.otro);
        } else {
            EXPECT_TRUE(borrado(c.registro));
            nadaEscrito({});
        }
        // A screen that goes on as though it had saved tells its caller so.
        if (c.editorQueGraba && c.alBorrar.startsWith(kBorradoAlGrabar)) {
            EXPECT_NE(resultados(msgs), guardado) << "the screen answers as saved";
        }
    }
}

} // namespace otro_puesto
