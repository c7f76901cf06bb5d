// The refused-write walk's scripts for the entries: lambings, coverings, milk controls, culls.

#include "walk_escrituras_rechazadas.h"
#include "walk_escrituras_pasos.h"

#include "kit/DateText.h"
#include "shell/ErrorForm.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <set>
#include <string>

namespace refused_walk {

namespace {

// What the folder holds that the entries are given: a lamb of this year's season still in the
// flock (no leaving date), a ewe that lambed in it, and numbers no lamb or animal has yet.
struct Farm {
    QString lamb;        // the lamb's provisional number
    xbase::Date born;    // its lambing date
    QString mother;      // a ewe of the register that lambed in the season
    QString newLamb;     // the next provisional number of the season
    QString newCode;     // a definitive number of the season no animal has
};


Farm farm()
{
    Farm f;
    const xbase::Date seasonStart = xbase::Date::fromYmd(kit::today().year(), 1, 1);
    const QString yy = QString::number(seasonStart.year() % 100).rightJustified(2, u'0');
    std::set<QString> mothers, numbers, codes;
    QString sigla;
    {
        auto births = xbase::WorkArea::open(FILEDAT("PARTO").cFileDat, {true, true, ""});
        for (births->goTop(); !births->eof(); births->skip()) {
            if (births->deleted()) continue;
            const xbase::Date born = births->getDate("FECHAPARTO");
            const QString num = trimmed(*births, "NUMPROV"), def = trimmed(*births, "NUMDEF");
            if (!def.isEmpty()) codes.insert(def);
            if (!num.isEmpty()) numbers.insert(num);
            if (born < seasonStart) continue;
            mothers.insert(trimmed(*births, "MADRE"));
            if (f.lamb.isEmpty() && births->getDate("FECHABAJA").empty() && births->getNumber("NCRIAS") > 0 && def.size() == 10) {
                f.lamb = num;
                f.born = born;
                sigla = def.left(4);
            }
        }
    }
    for (const auto& [key, field] : {std::pair{"GENEALO", "IDENTIFIC"}, {"AUXILIAR", "CODIGO"}, {"BAJAS", "IDENTIFIC"}}) {
        auto area = xbase::WorkArea::open(FILEDAT(key).cFileDat, {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip()) {
            const QString code = trimmed(*area, field);
            codes.insert(code);
            if (f.mother.isEmpty() && QLatin1String(key) == QLatin1String("GENEALO") && trimmed(*area, "SEXO") == u"H" &&
                mothers.count(code))
                f.mother = code;
        }
    }
    // After the last number of a year, as the entry screens number the lambs.
    auto next = [&numbers](const QString& year) {
        int last = 0;
        for (const QString& num : numbers)
            if (num.startsWith(year)) last = std::max(last, num.mid(2).toInt());
        return year + QString::number(last + 1).rightJustified(4, u'0');
    };
    f.newLamb = next(yy);
    for (int n = 9901; f.newCode.isEmpty() && !sigla.isEmpty(); ++n) {
        const QString code = sigla + yy + QString::number(n);
        if (!codes.count(code)) f.newCode = code;
    }
    return f;
}

// A lamb screen of a period: its number typed and Aceptar pressed, which opens the lamb for
// editing; `edit` then fills what the screen asks. The walk's Aceptar writes it.
Step lambStep(const QString& lamb, std::function<void(QWidget&)> edit = {})
{
    return {{}, [lamb, edit](QWidget& form) {
                fill(form, "oCodigo", lamb);
                press(form, "oAceptar");
                if (edit) edit(form);
            },
            {}};
}

// A period dialog over this year's season, up to today.
std::map<QString, QString> thisSeason()
{
    return {{QStringLiteral("oDesdeFecha"), kit::dateToText(xbase::Date::fromYmd(kit::today().year(), 1, 1))},
            {QStringLiteral("oHastaFecha"), kit::dateToText(kit::today())}};
}

} // namespace

Scripts entryScripts()
{
    const Farm f = farm();
    const QString today = kit::dateToText(kit::today());
    // One live lamb of a ewe of the flock, on the day asked (today): the number, its sex, the
    // mother and a single birth. No covering of hers gives a father for the day: the screen says
    // so and the lamb is written without one.
    const std::map<QString, QString> newLamb{{QStringLiteral("oNumProv"), f.newLamb},
                                             {QStringLiteral("oSexo"), QStringLiteral("Hembra")},
                                             {QStringLiteral("oMadre"), f.mother},
                                             {QStringLiteral("oNCrias"), QStringLiteral("1")}};
    Scripts s;
    s[QStringLiteral("MNUNACALTAMADRE")] = {{{QStringLiteral("TFrmNacAltaMadre"), {newLamb, {}, {}}}}, {}};
    s[QStringLiteral("MNUNACALTANUMPROV")] = {{{QStringLiteral("TFrmNacAltaNumProv"), {newLamb, {}, {}}}}, {}};
    s[QStringLiteral("MNUNACALTAZOLTA")] = {{{QStringLiteral("TFrmNacAltaZolta"), {newLamb, {}, {}}}}, {}};

    // The lamb's number mistyped: found by its number in the browse, and corrected to the next
    // free one of its season in the edit window.
    s[QStringLiteral("MNUNACEDITAR")] = {
        {{QStringLiteral("TFrmNacEditar"),
          {{}, [](QWidget& browse) {
               command(browse, "oMnuOtroNumProv");
               command(browse, "oMnuEditar");
           },
           {}}},
         {QStringLiteral("TFrmLeeNumProv"), {{{QStringLiteral("oNumProv"), f.lamb}}, {}, {}}},
         {QStringLiteral("TFrmNacEditarEdit"), {{{QStringLiteral("oNumProv"), f.newLamb}}, {}, {}}}},
        {}};

    // The lamb dead today.
    std::map<QString, QString> culls = thisSeason();
    culls[QStringLiteral("oMotivo")] = QStringLiteral("MUERTO");
    culls[QStringLiteral("oFechaBaja")] = today;
    s[QStringLiteral("MNUNACBAJA")] = {
        {{QStringLiteral("TFrmNacBajas"), {culls, {}, {}}}, {QStringLiteral("TFrmNacBajasEdit"), lambStep(f.lamb)}}, {}};

    // The lamb kept for replacement today under a new definitive number.
    s[QStringLiteral("MNUNACDEF")] = {
        {{QStringLiteral("TFrmNacDef"), {thisSeason(), {}, {}}},
         {QStringLiteral("TFrmNacDefEdit"), lambStep(f.lamb, [f, today](QWidget& form) {
              fill(form, "oFechaBajaEdit", today);
              fill(form, "oNumDefEdit", f.newCode);
          })}},
        {}};

    // The day the lamb reached ten kilos, two months after its birth.
    s[QStringLiteral("MNUNACDATOSCARNE")] = {
        {{QStringLiteral("TFrmNacComentarios"), {thisSeason(), {}, {}}},
         {QStringLiteral("TFrmNacDatosCarneEdit"),
          lambStep(f.lamb, [f](QWidget& form) { fill(form, "oFechaCarneEdit", kit::dateToText(f.born.addDays(60))); })}},
        {}};
    return s;
}

} // namespace refused_walk
