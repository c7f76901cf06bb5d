/*
 * Builds a kit::BoxSpec for each kind of message box and passes it to the message service, then
 * returns or tests the service's answer. There are three families with the same button sets, which
 * differ only in BoxStyle: Plain, Tagged and Lined. single makes a one-button box with a picture,
 * choice picks the buttons from a Box value, and defined takes the caller's captions. The bool
 * wrappers compare the answer with kit::IdOk, so any other id counts as false. The file also
 * measures tagged text by its widest line.
 */
#include "common/MsgBox.h"

#include "kit/TaggedText.h"

#include <QWidget>

#ifdef ERROR
#undef ERROR
#endif

namespace {

// The button sets that choice can build. single takes a Box argument but does not use it.
enum class Box { Aviso, SiNo, NoSi, Borrar, AceptarCancelar, CancelarAceptar, ReintentarCancelar, SiNoCancelar,
                 ReemplazarCancelar };

// Every box goes through kit::messages(), so the installed service decides how it is shown and
// what it answers.
int show(const kit::BoxSpec& spec) { return kit::messages().showBox(spec); }

// Fills the fields every box shares. The buttons, default index and cancel index are left for the
// caller to set.
kit::BoxSpec base(const char* function, kit::BoxStyle style, const QStringList& lines, const QString& title,
                  const QString& picture)
{
    kit::BoxSpec s;
    s.function = QLatin1String(function);
    s.style = style;
    s.lines = lines;
    s.title = title;
    s.picture = picture;
    return s;
}

kit::BoxSpec single(Box, const char* function, kit::BoxStyle style, const QStringList& lines, const char* picture)
{
    kit::BoxSpec s = base(function, style, lines, QString(), QLatin1String(picture));
    // The one button answers kit::IdOk.
    s.buttons = {{QStringLiteral("&Aceptar"), kit::IdOk}};
    return s;
}

kit::BoxSpec choice(Box box, const char* function, kit::BoxStyle style, const QString& text, const QString& title,
                    const QString& picture)
{
    kit::BoxSpec s = base(function, style, {text}, title, picture);
    // Si and Aceptar both answer kit::IdOk, so the bool wrappers read either one as yes.
    const kit::BoxButton si{QStringLiteral("&Si"), kit::IdOk}, no{QStringLiteral("&No"), kit::IdNo};
    const kit::BoxButton aceptar{QStringLiteral("&Aceptar"), kit::IdOk}, cancelar{QStringLiteral("&Cancelar"), kit::IdCancel};
    switch (box) {
    case Box::Aviso: s.buttons = {aceptar}; break;
    case Box::SiNo: s.buttons = {si, no}; break;
    // NoSi and Borrar keep Si first but set both the default and the cancel index to 1, so both
    // land on No.
    case Box::NoSi:
    case Box::Borrar:
        s.buttons = {si, no};
        s.defaultButton = 1;
        s.cancelButton = 1;
        break;
    // The default index is left as base set it. Only the cancel index moves to Cancelar.
    case Box::AceptarCancelar:
        s.buttons = {aceptar, cancelar};
        s.cancelButton = 1;
        break;
    // Same buttons and order as AceptarCancelar, but the default also moves to Cancelar.
    case Box::CancelarAceptar:
        s.buttons = {aceptar, cancelar};
        s.defaultButton = 1;
        s.cancelButton = 1;
        break;
    // This Cancelar answers kit::IdNo rather than kit::IdCancel. The wrapper checks only for
    // kit::IdOk, so both Cancelar and closing the box give false.
    case Box::ReintentarCancelar:
        s.buttons = {{QStringLiteral("&Reintentar"), kit::IdOk}, {QStringLiteral("&Cancelar"), kit::IdNo}};
        break;
    case Box::SiNoCancelar:
        // Three distinct answers: IdOk, IdNo and IdCancel. The int wrappers return the id itself
        // so that callers can tell the three apart.
        s.buttons = {si, no, cancelar};
        s.cancelButton = 2;
        break;
    case Box::ReemplazarCancelar:
        s.buttons = {{QStringLiteral("&Reemplazar"), kit::IdOk}, {QStringLiteral("&Cancelar"), kit::IdNo}};
        // Wider buttons than the default, for the longer caption.
        s.buttonWidth = 100;
        break;
    }
    return s;
}

// Boxes whose captions the caller gives: two answers (1 and 7), or one per caption (its position).
kit::BoxSpec defined(const char* function, kit::BoxStyle style, const QString& text, const QString& title,
                     const QStringList& captions, int width, bool logical)
{
    kit::BoxSpec s = base(function, style, {text}, title, QString());
    for (int i = 0; i < captions.size(); ++i)
        s.buttons.push_back({captions[i], logical ? (i == 0 ? kit::IdOk : kit::IdNo) : i + 1});
    // A width of 0 or less keeps the service's button width.
    if (width > 0) s.buttonWidth = width;
    return s;
}

} // namespace

// Errors get the "STOP" picture and a single Aceptar; the message text is passed on as it is.
void ERROR(const QString& text) { show(single(Box::Aviso, "ERROR", kit::BoxStyle::Plain, {text}, "STOP")); }
void ERROR(const QStringList& lines) { show(single(Box::Aviso, "ERROR", kit::BoxStyle::Plain, lines, "STOP")); }

void MSGAVISO(const QString& text) { show(single(Box::Aviso, "MSGAVISO", kit::BoxStyle::Plain, {text}, "INFO")); }
void MSGAVISO(const QStringList& lines) { show(single(Box::Aviso, "MSGAVISO", kit::BoxStyle::Plain, lines, "INFO")); }
// The owner is only stored in the spec. Whether the box goes over it is up to the service.
void MSGAVISO(const QString& text, QWidget* owner)
{
    kit::BoxSpec s = single(Box::Aviso, "MSGAVISO", kit::BoxStyle::Plain, {text}, "INFO");
    s.owner = owner;
    show(s);
}
// The only single-button box that uses the "ZtInformacion" picture.
void MSGINFO(const QString& text) { show(single(Box::Aviso, "MSGINFO", kit::BoxStyle::Plain, {text}, "ZtInformacion")); }
void MSGSTOP(const QString& text) { show(single(Box::Aviso, "MSGSTOP", kit::BoxStyle::Plain, {text}, "STOP")); }
void MSGSTOP(const QStringList& lines) { show(single(Box::Aviso, "MSGSTOP", kit::BoxStyle::Plain, lines, "STOP")); }
void MSGALERTA(const QString& text) { show(single(Box::Aviso, "MSGALERTA", kit::BoxStyle::Plain, {text}, "ALERTA")); }
void MSGALERTA(const QStringList& lines) { show(single(Box::Aviso, "MSGALERTA", kit::BoxStyle::Plain, lines, "ALERTA")); }
// True for Si. False for No or for any other answer from the service.
bool MSGSINO(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::SiNo, "MSGSINO", kit::BoxStyle::Plain, text, title, picture)) == kit::IdOk; }
// Same buttons as MSGSINO, but No is both the default and the cancel choice.
bool MSGNOSI(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::NoSi, "MSGNOSI", kit::BoxStyle::Plain, text, title, picture)) == kit::IdOk; }
// The picture is fixed to "STOP" and No is preselected, the same layout as MSGNOSI.
bool MSGBORRAR(const QString& text, const QString& title) { return show(choice(Box::Borrar, "MSGBORRAR", kit::BoxStyle::Plain, text, title, QStringLiteral("STOP"))) == kit::IdOk; }
bool MSGACEPTARCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::AceptarCancelar, "MSGACEPTARCANCELAR", kit::BoxStyle::Plain, text, title, picture)) == kit::IdOk; }
bool MSGCANCELARACEPTAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::CancelarAceptar, "MSGCANCELARACEPTAR", kit::BoxStyle::Plain, text, title, picture)) == kit::IdOk; }
bool MSGREINTENTARCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::ReintentarCancelar, "MSGREINTENTARCANCELAR", kit::BoxStyle::Plain, text, title, picture)) == kit::IdOk; }
// Returns the raw id: kit::IdOk for Si, kit::IdNo for No and kit::IdCancel for Cancelar, or
// whatever the service answers when the box is closed.
int MSGSINOCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::SiNoCancelar, "MSGSINOCANCELAR", kit::BoxStyle::Plain, text, title, picture)); }
bool MSGREEMPLAZARCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::ReemplazarCancelar, "MSGREEMPLAZARCANCELAR", kit::BoxStyle::Plain, text, title, picture)) == kit::IdOk; }
// True only when caption1, which answers IdOk, is chosen.
bool MSGDEFLOG(const QString& text, const QString& title, const QString& caption1, const QString& caption2)
{
    return show(defined("MSGDEFLOG", kit::BoxStyle::Plain, text, title, {caption1, caption2}, 0, true)) == kit::IdOk;
}
// Returns the 1-based position of the chosen caption, or the service's answer when none is chosen.
int MSGDEFNUM(const QString& text, const QString& title, const QStringList& captions, int width)
{
    return show(defined("MSGDEFNUM", kit::BoxStyle::Plain, text, title, captions, width, false));
}

// Same buttons and answers as the Plain functions above, but the text is handed over as
// BoxStyle::Tagged.
void MSGEXAVISO(const QString& text) { show(single(Box::Aviso, "MSGEXAVISO", kit::BoxStyle::Tagged, {text}, "INFO")); }
void MSGEXAVISO(const QStringList& lines) { show(single(Box::Aviso, "MSGEXAVISO", kit::BoxStyle::Tagged, lines, "INFO")); }
void MSGEXSTOP(const QString& text) { show(single(Box::Aviso, "MSGEXSTOP", kit::BoxStyle::Tagged, {text}, "STOP")); }
void MSGEXSTOP(const QStringList& lines) { show(single(Box::Aviso, "MSGEXSTOP", kit::BoxStyle::Tagged, lines, "STOP")); }
void MSGEXALERTA(const QString& text) { show(single(Box::Aviso, "MSGEXALERTA", kit::BoxStyle::Tagged, {text}, "ALERTA")); }
void MSGEXALERTA(const QStringList& lines) { show(single(Box::Aviso, "MSGEXALERTA", kit::BoxStyle::Tagged, lines, "ALERTA")); }
// Same mapping as MSGSINO: only Si, answering kit::IdOk, gives true.
bool MSGEXSINO(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::SiNo, "MSGEXSINO", kit::BoxStyle::Tagged, text, title, picture)) == kit::IdOk; }
bool MSGEXNOSI(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::NoSi, "MSGEXNOSI", kit::BoxStyle::Tagged, text, title, picture)) == kit::IdOk; }
bool MSGEXBORRAR(const QString& text, const QString& title) { return show(choice(Box::Borrar, "MSGEXBORRAR", kit::BoxStyle::Tagged, text, title, QStringLiteral("STOP"))) == kit::IdOk; }
bool MSGEXACEPTARCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::AceptarCancelar, "MSGEXACEPTARCANCELAR", kit::BoxStyle::Tagged, text, title, picture)) == kit::IdOk; }
bool MSGEXCANCELARACEPTAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::CancelarAceptar, "MSGEXCANCELARACEPTAR", kit::BoxStyle::Tagged, text, title, picture)) == kit::IdOk; }
bool MSGEXREINTENTARCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::ReintentarCancelar, "MSGEXREINTENTARCANCELAR", kit::BoxStyle::Tagged, text, title, picture)) == kit::IdOk; }
// Returns the raw id, the same as MSGSINOCANCELAR.
int MSGEXSINOCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::SiNoCancelar, "MSGEXSINOCANCELAR", kit::BoxStyle::Tagged, text, title, picture)); }
bool MSGEXREEMPLAZARCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::ReemplazarCancelar, "MSGEXREEMPLAZARCANCELAR", kit::BoxStyle::Tagged, text, title, picture)) == kit::IdOk; }
bool MSGEXDEFLOG(const QString& text, const QString& title, const QString& caption1, const QString& caption2)
{
    return show(defined("MSGEXDEFLOG", kit::BoxStyle::Tagged, text, title, {caption1, caption2}, 0, true)) == kit::IdOk;
}
// Caption positions are 1-based, the same as MSGDEFNUM.
int MSGEXDEFNUM(const QString& text, const QString& title, const QStringList& captions, int width)
{
    return show(defined("MSGEXDEFNUM", kit::BoxStyle::Tagged, text, title, captions, width, false));
}

// The Lined family mirrors the Tagged one with BoxStyle::Lined. Only the style differs.
void MSGEXTAVISO(const QString& text) { show(single(Box::Aviso, "MSGEXTAVISO", kit::BoxStyle::Lined, {text}, "INFO")); }
void MSGEXTAVISO(const QStringList& lines) { show(single(Box::Aviso, "MSGEXTAVISO", kit::BoxStyle::Lined, lines, "INFO")); }
void MSGEXTSTOP(const QString& text) { show(single(Box::Aviso, "MSGEXTSTOP", kit::BoxStyle::Lined, {text}, "STOP")); }
void MSGEXTSTOP(const QStringList& lines) { show(single(Box::Aviso, "MSGEXTSTOP", kit::BoxStyle::Lined, lines, "STOP")); }
void MSGEXTALERTA(const QString& text) { show(single(Box::Aviso, "MSGEXTALERTA", kit::BoxStyle::Lined, {text}, "ALERTA")); }
void MSGEXTALERTA(const QStringList& lines) { show(single(Box::Aviso, "MSGEXTALERTA", kit::BoxStyle::Lined, lines, "ALERTA")); }
bool MSGEXTSINO(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::SiNo, "MSGEXTSINO", kit::BoxStyle::Lined, text, title, picture)) == kit::IdOk; }
bool MSGEXTNOSI(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::NoSi, "MSGEXTNOSI", kit::BoxStyle::Lined, text, title, picture)) == kit::IdOk; }
bool MSGEXTBORRAR(const QString& text, const QString& title) { return show(choice(Box::Borrar, "MSGEXTBORRAR", kit::BoxStyle::Lined, text, title, QStringLiteral("STOP"))) == kit::IdOk; }
bool MSGEXTACEPTARCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::AceptarCancelar, "MSGEXTACEPTARCANCELAR", kit::BoxStyle::Lined, text, title, picture)) == kit::IdOk; }
bool MSGEXTCANCELARACEPTAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::CancelarAceptar, "MSGEXTCANCELARACEPTAR", kit::BoxStyle::Lined, text, title, picture)) == kit::IdOk; }
bool MSGEXTREINTENTARCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::ReintentarCancelar, "MSGEXTREINTENTARCANCELAR", kit::BoxStyle::Lined, text, title, picture)) == kit::IdOk; }
// The raw id again: IdOk, IdNo or IdCancel.
int MSGEXTSINOCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::SiNoCancelar, "MSGEXTSINOCANCELAR", kit::BoxStyle::Lined, text, title, picture)); }
bool MSGEXTREEMPLAZARCANCELAR(const QString& text, const QString& title, const QString& picture) { return show(choice(Box::ReemplazarCancelar, "MSGEXTREEMPLAZARCANCELAR", kit::BoxStyle::Lined, text, title, picture)) == kit::IdOk; }
bool MSGEXTDEFLOG(const QString& text, const QString& title, const QString& caption1, const QString& caption2)
{
    return show(defined("MSGEXTDEFLOG", kit::BoxStyle::Lined, text, title, {caption1, caption2}, 0, true)) == kit::IdOk;
}
// Caption positions are 1-based, the same as MSGDEFNUM.
int MSGEXTDEFNUM(const QString& text, const QString& title, const QStringList& captions, int width)
{
    return show(defined("MSGEXTDEFNUM", kit::BoxStyle::Lined, text, title, captions, width, false));
}

void MSGARRAY(const std::vector<std::pair<QString, QString>>& pairs, const QString& title, const QString& picture)
{
    // An empty list returns before the service is called, so nothing is shown.
    if (pairs.empty()) return;
    kit::messages().showPairs({pairs, title, picture});
}

int GETWIDTHEX(const QString& text, const QWidget* control)
{
    int w = 0;
    // Measures each line from kit::splitTaggedLines in the control's font and keeps the widest.
    // Text with no lines gives 0. control must not be null.
    for (const auto& line : kit::splitTaggedLines(text)) w = std::max(w, kit::taggedWidth(line, control->font()));
    return w;
}

// Gives exactly what GETWIDTHEX gives.
int GETTEXTWIDTHEX(const QString& text, const QWidget* control) { return GETWIDTHEX(text, control); }

// Splits the text into lines first, so cText is rebuilt from those lines joined by carriage
// returns.
TTextEx TTextEx::New(const QString& text, const QWidget* control) { return New(kit::splitTaggedLines(text), control); }

TTextEx TTextEx::New(const QStringList& lines, const QWidget* control)
{
    TTextEx t;
    // An empty list gives an empty cText, 0 lines and width 0. control must not be null.
    t.cText = lines.join(QLatin1Char('\r'));
    t.nLines = int(lines.size());
    for (const auto& line : lines) t.nWidth = std::max(t.nWidth, kit::taggedWidth(line, control->font()));
    return t;
}
