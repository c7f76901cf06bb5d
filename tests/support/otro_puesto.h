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
//    place: the screen says the record was deleted and another put in its place, and writes
//    nothing into the new one;
//  - it deletes the record and adds another of the same animal and the same day (a second
//    treatment, a covering by another ram, a twin), which takes its place: the same, never a
//    question of whose values stay. Where no other live record can share the animal (a
//    non-registered ewe), the one added is the same animal entered again, and is taken as a
//    change of the other station's.
// Where two live records of a table may differ in any one field alone (coverings, treatments),
// every field tells the record: whatever the other station changes makes it another record,
// and nothing of the two is merged.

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
    // Another record of the same animal and day (of the same animal where the table has no
    // date), added where the record stood once deleted.
    FieldValues mismoDia;
    // False where no other live record can share the animal: `mismoDia` is then the same
    // animal entered again, with other values in fields the user leaves as shown.
    bool mismoDiaEsOtro = true;
    // Every field tells the table's records apart: `suyo` makes it another record.
    bool cadaCampo = false;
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
// ... and when another record stands in its place.
inline const QString kSustituidoAlGrabar =
    QStringLiteral("Otro usuario ha borrado este registro mientras lo editaba y ha puesto otro en su lugar");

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
    ASSERT_FALSE(c.mismoDia.empty()) << "the case names no record of the same animal and day";
    // What the screen says of a record whose place another took: the look again's own words, or
    // the screen's own where it finds the record gone by a check of its own.
    const QString alSustituir = c.alBorrar.startsWith(kBorradoAlGrabar) ? kSustituidoAlGrabar : c.alBorrar;
    const auto nadaEscrito = [&](const FieldValues& antes) {
        for (const auto& [name, value] : c.mio) {
            const auto was = antes.find(name);
            if (!value.empty() && (was == antes.end() || was->second != value)) {
                EXPECT_NE(campo(c.registro, name), value) << name;
            }
        }
    };
    // The other station's values merged with the user's, and the user told.
    const auto mezcla = [&](const Caso::Paso& mientras, const FieldValues& suyo) {
        prepara();
        kit::ScriptedMessages msgs;
        c.edita(msgs, mientras, [&] { msgs.expect("MSGAVISO").containing("Otro usuario ha cambiado"); });
        msgs.verify();
        esperaValores(c.registro, suyo);
        esperaValores(c.registro, c.mio);
        return resultados(msgs);
    };
    // Another record where the user's stood: it keeps what the other station wrote, the user is
    // told it is not theirs, and the screen does not carry on as saved.
    std::vector<int> guardado;
    const auto otroEnSuLugar = [&](const Caso::Paso& mientras, const QString& caja, const FieldValues& queda) {
        prepara();
        kit::ScriptedMessages msgs;
        c.edita(msgs, mientras, [&] { msgs.expect("ERROR").containing(caja); });
        msgs.verify();
        esperaValores(c.registro, queda);
        nadaEscrito(queda);
        if (c.editorQueGraba && caja.startsWith(kBorradoAlGrabar)) {
            EXPECT_NE(resultados(msgs), guardado) << "the screen answers as saved";
        }
    };
    if (c.cadaCampo) {
        {
            SCOPED_TRACE("nobody else changes the record");
            prepara();
            kit::ScriptedMessages msgs;
            c.edita(msgs, [] {}, [] {});
            msgs.verify();
            esperaValores(c.registro, c.mio);
            guardado = resultados(msgs);
        }
        SCOPED_TRACE("the other station changes a field the user leaves as shown");
        otroEnSuLugar([&] { cambia(c.registro, c.suyo); }, alSustituir, c.suyo);
    } else {
        {
            SCOPED_TRACE("the other station changes other fields");
            guardado = mezcla([&] { cambia(c.registro, c.suyo); }, c.suyo);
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
    }
    {
        SCOPED_TRACE("the other station deletes the record");
        prepara();
        kit::ScriptedMessages msgs;
        c.edita(msgs, [&] { borra(c.registro); }, [&] { msgs.expect("ERROR").containing(c.alBorrar); });
        msgs.verify();
        EXPECT_TRUE(borrado(c.registro));
        nadaEscrito({});
        // A screen that goes on as though it had saved tells its caller so.
        if (c.editorQueGraba && c.alBorrar.startsWith(kBorradoAlGrabar)) {
            EXPECT_NE(resultados(msgs), guardado) << "the screen answers as saved";
        }
    }
    {
        SCOPED_TRACE("the other station deletes the record and adds another animal's in its place");
        otroEnSuLugar([&] { sustituye(c.registro, c.otro); }, alSustituir, c.otro);
    }
    SCOPED_TRACE("the other station deletes the record and adds another of the same animal and day in its place");
    if (c.mismoDiaEsOtro) {
        otroEnSuLugar([&] { sustituye(c.registro, c.mismoDia); }, alSustituir, c.mismoDia);
    } else {
        FieldValues suyo = c.mismoDia;
        for (const auto& [name, value] : c.mio) suyo.erase(name);
        mezcla([&] { sustituye(c.registro, c.mismoDia); }, suyo);
    }
}

} // namespace otro_puesto
