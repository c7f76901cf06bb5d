#pragma once
// The coded fields of the tables and their texts. Codes are stored as letters or small
// numbers; these functions give the text a screen or a report shows, and the lists that
// pickers offer. None of them keeps state.

#include <QString>
#include <QStringList>

// Which list of lamb comments: the one offered for lamb leavings leaves "REPOSICION" out.
enum class ListaComentarios { Corta, Completa };

// Litter size letter: "S" Simple ... "X" Sextuple; any other letter an empty text.
QString TIPOPARTO(const QString& letter);
// The PGI status letters, in the order of their texts.
inline constexpr const char* kLetrasIgp = "ASBDN";
// PGI status letter (kLetrasIgp); any other value comes back unchanged.
QString SAYIGP(const QString& letter);
// Lamb comment 1 to 9; any other number an empty text.
QString COMENTARIOS(int number);
QStringList COMENTARIOS(ListaComentarios lista = ListaComentarios::Corta);
// Leaving reason of a lamb 1 to 6; any other number an empty text.
QString MOTIVOBAJA(int number);
QStringList MOTIVOBAJA();
// Covering type by number 1 to 3 or by the letter stored (M, C, I).
QString CUBTIPO(int number);
QString CUBTIPO(const QString& letter);
QStringList CUBTIPO();
// Covering observation by number 1 to 6 or by the digit stored ("1" to "6").
QString CUBNOTA(int number);
QString CUBNOTA(const QString& digit);
QStringList CUBNOTA();
// Reason a non-registered ewe is set apart ("CNDO").
QString ATXTDESCOTRAS(const QString& letter);
QStringList ATXTDESCOTRAS();
// Reason of an animal in the culled register (V, M, X).
QString GETMOTIVOBAJA(const QString& letter);
QStringList GETMOTIVOBAJA();
// Parentage test result (M, P, A, I, N, X).
QString GETPATERNIDAD(const QString& letter);
// "M" Macho, "H" Hembra.
QString TXTSEXO(const QString& letter);
// Milking turn: "T" Tarde, "M" Mañana, other an empty text.
QString TXTTURNO(const QString& letter);
// Suffix of a milk-control field: "1" to "9", and "A" for the tenth; empty outside 1 to 10.
QString GETCODCTRLINT(int number);
// Morphological defect held in a register's score field; form 2 is the short text of reports.
QString SAYDEFECTO(int value, int form = 1);

// True when the text is empty or begins, in upper case, with a leaving reason.
bool TXTBAJAOK(const QString& text);
// True for the treatments that record an animal's leaving ("MUER", "BAJA", "DESA").
bool TRATAMIENTOBAJA(const QString& text);
