#pragma once
// The program's message boxes. Each function fixes a set of buttons and returns the
// user's choice; all of them go through the replaceable message service, so a test
// scripts their answers with kit::ScriptedMessages.

#include "kit/MessageService.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QWidget;

// Some platform headers define ERROR as a macro; the program's ERROR is a function.
#ifdef ERROR
#undef ERROR
#endif

// Tells the user that an input or an operation failed (information picture, Aceptar).
void ERROR(const QString& text);
void ERROR(const QStringList& lines);

// On TZtMsg.
void MSGAVISO(const QString& text);
void MSGAVISO(const QStringList& lines);
// Over `owner`, which comes back on top when it is closed (nullptr: the form the user works in).
void MSGAVISO(const QString& text, QWidget* owner);
// The information box (picture "ZtInformacion", Aceptar).
void MSGINFO(const QString& text);
void MSGSTOP(const QString& text);
void MSGSTOP(const QStringList& lines);
void MSGALERTA(const QString& text);
void MSGALERTA(const QStringList& lines);
bool MSGSINO(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGNOSI(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGBORRAR(const QString& text, const QString& title = QString());
bool MSGACEPTARCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGCANCELARACEPTAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGREINTENTARCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
int MSGSINOCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGREEMPLAZARCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGDEFLOG(const QString& text, const QString& title, const QString& caption1, const QString& caption2);
int MSGDEFNUM(const QString& text, const QString& title, const QStringList& captions, int width = 0);

// On TZtMsgEx (tagged text).
void MSGEXAVISO(const QString& text);
void MSGEXAVISO(const QStringList& lines);
void MSGEXSTOP(const QString& text);
void MSGEXSTOP(const QStringList& lines);
void MSGEXALERTA(const QString& text);
void MSGEXALERTA(const QStringList& lines);
bool MSGEXSINO(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXNOSI(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXBORRAR(const QString& text, const QString& title = QString());
bool MSGEXACEPTARCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXCANCELARACEPTAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXREINTENTARCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
int MSGEXSINOCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXREEMPLAZARCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXDEFLOG(const QString& text, const QString& title, const QString& caption1, const QString& caption2);
int MSGEXDEFNUM(const QString& text, const QString& title, const QStringList& captions, int width = 0);

// On TZtMsgExt (tagged text).
void MSGEXTAVISO(const QString& text);
void MSGEXTAVISO(const QStringList& lines);
void MSGEXTSTOP(const QString& text);
void MSGEXTSTOP(const QStringList& lines);
void MSGEXTALERTA(const QString& text);
void MSGEXTALERTA(const QStringList& lines);
bool MSGEXTSINO(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXTNOSI(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXTBORRAR(const QString& text, const QString& title = QString());
bool MSGEXTACEPTARCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXTCANCELARACEPTAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXTREINTENTARCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
int MSGEXTSINOCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXTREEMPLAZARCANCELAR(const QString& text, const QString& title = QString(), const QString& picture = QString());
bool MSGEXTDEFLOG(const QString& text, const QString& title, const QString& caption1, const QString& caption2);
int MSGEXTDEFNUM(const QString& text, const QString& title, const QStringList& captions, int width = 0);

// A modal list of label/value pairs; nothing is shown for an empty list.
void MSGARRAY(const std::vector<std::pair<QString, QString>>& pairs, const QString& title = QString(),
              const QString& picture = QString());

// Width in pixels of a tagged text in the control's font (the widest line when it has several).
int GETWIDTHEX(const QString& text, const QWidget* control);
int GETTEXTWIDTHEX(const QString& text, const QWidget* control);

// A text or its lines measured for a label: the lines joined by carriage returns, the
// widest line's width and the number of lines.
struct TTextEx {
    QString cText;
    int nWidth = 0;
    int nLines = 0;
    static TTextEx New(const QString& text, const QWidget* control);
    static TTextEx New(const QStringList& lines, const QWidget* control);
};
