#pragma once
// Small functions every screen and report uses: numbers and dates as text in the
// Spanish style (decimal comma, thousands point; never the C locale), text code pages,
// the array text format, report header lines, temporary names and the open-form registry.

#include "common/TableMessages.h"
#include "xbase/date.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

class QLabel;
class QWidget;
namespace kit {
class TForm;
QWidget* mainForm();
} // namespace kit

// --- numbers to text ---

// "@E 9999,999,999,999" with 1 to 10 decimals (others: none), leading blanks removed.
QString NTRIM(double value, int decimals = 0);
// Empty for zero, else NTRIM.
QString NTRIM0(double value, int decimals = 0);
// NTRIM of `part` as a percentage of `total` (0 for a total of 0).
QString NTRIMPORCENTAJE(double part, double total, int decimals = 2);
// Rounded to a whole number, right-aligned in the width (see the cases in the .cpp).
QString NUM(double value, int width);
QString NUM(const QString& numericText, int width);
QString NUM0(double value, int width);
QString DEC(double value, int width, int decimals = 2);
QString DEC(const QString& numericText, int width, int decimals = 2);
QString DEC0(double value, int width, int decimals = 2);
// "@E 999,999,999"; with blankZero a zero is eleven blanks.
QString NUMERO(double value, bool blankZero = false);
// "@E 999.99".
QString PORC(double value);

// --- dates ---

// The date in the program's format; blanks of the same length for the empty date.
QString DTOC2(xbase::Date date);
// Weekday name (1 = Sunday): form 0 as written, 1 upper case, 2 three letters, 3 three
// letters upper case. Empty for a value out of 1-7; a null text for an unknown form.
QString DIA(xbase::Date date, int form = 0);
QString DIA(int weekday, int form = 0);
QString MES(xbase::Date date, int form = 0);
QString MES(int month, int form = 0);
int DIASMES(xbase::Date date);
int DIASMES(int month);
int DYEAR(xbase::Date date = xbase::Date());   // empty: today
int DIANUMERO(xbase::Date date = xbase::Date());
int SEMANA(xbase::Date date = xbase::Date());
xbase::Date SALTAMES(xbase::Date date, int months);

// --- text ---

QStringList STRTOARRAY(const QString& text, QChar separator = QLatin1Char('|'));
int CUENTA(const QString& piece, const QString& text);
QString PADJ(const QString& text, int width);
QStringList ASINO(bool padded = false);
QString ASELECT(const QStringList& items, const QString& letter, const QString& letters = QString());
// Upper case with the Spanish accents taken off the vowels ("ñ" stays as "Ñ").
QString ESPUPPER(const QString& text);
// Table text (OEM 850) for the screen, and screen text back to the table's code page.
QString SETTEXTO(std::string_view oemText);
std::string GETTEXTO(const QString& text);
// Windows-1252 bytes to text and back; characters outside the code page become '?'.
QString fromAnsi(std::string_view ansi);
std::string toAnsi(const QString& text);
// Each single "&" of the text becomes `on` and `off` alternately; "&&" stands for one "&".
QString toggleMarks(const QString& text, const QString& on, const QString& off);
QString STRBOLD(const QString& text);
QString STRBLUE(const QString& text, bool bold = false);
QByteArray STRHTML(const QString& text);
void SETLABELTOOLTIP(QLabel* label);

// --- arrays ---

// An element of a serialised array: nothing, text, number, logical, date or a nested array.
struct Item;
using ItemArray = std::vector<Item>;
struct Item {
    std::variant<std::monostate, QString, double, bool, xbase::Date, ItemArray> value;
    Item() = default;
    Item(const QString& s) : value(s) {}
    Item(const char* s) : value(QString::fromUtf8(s)) {}
    Item(double d) : value(d) {}
    Item(int i) : value(double(i)) {}
    Item(bool b) : value(b) {}
    Item(xbase::Date d) : value(d) {}
    Item(ItemArray a) : value(std::move(a)) {}
    friend bool operator==(const Item&, const Item&) = default;
};

QString ATOC(const ItemArray& array);
// Reads an array from its text, from a 1-based position; a malformed text gives what was read.
ItemArray CTOA(const QString& text, int start = 1);

template <class Array>
Array ARRAYDELETE(Array a, int position)
{
    if (position >= 1 && position <= int(a.size())) a.erase(a.begin() + (position - 1));
    return a;
}

template <class Array, class T>
Array ARRAYINSERT(Array a, int position, const T& value)
{
    if (position < 1) position = 1;
    if (position > int(a.size()) + 1) position = int(a.size()) + 1;
    a.insert(a.begin() + (position - 1), value);
    return a;
}

// --- report header lines ---

void CABLST(int type, QStringList& lines, const QString& from, const QString& to, const QString& noun = QString(),
            const QString& description = QString());
void CABLST(int type, QStringList& lines, xbase::Date from, xbase::Date to);

// --- forms ---

// Brings the first open form of the class to the front; false when none is open.
bool MUESTRAFORM(const QString& className);
// Brings the open form of the class to the front, else shows a new one over the parent (the main
// form when none is given), deleted when it closes.
template <class Form>
void MUESTRANUEVOFORM(const QString& className, QWidget* parent)
{
    if (MUESTRAFORM(className)) return;
    auto* form = new Form(parent ? parent : kit::mainForm());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
bool EXISTEFORM(const QString& className);
kit::TForm* GETFORM(const QString& className);
// Closes every open form but the main one and `keep`, newest first; false when one refused.
bool CERRARALLFORM(kit::TForm* keep = nullptr);
// Mode 0: the edit form takes its parent's place; other modes: the parent comes back.
void SETFORMEDIT(kit::TForm* editForm, int mode = 0);
kit::TForm* GETFRMPADRE(const QWidget* control);

// --- files and environment ---

// A new temporary file name, its file already created (empty) and so reserved for the
// caller; the files live in a folder of the user's own. Without arguments: the folder,
// ending in '/'.
QString GETTMP();
QString GETTMP(const QString& prefix, const QString& extension = QStringLiteral("tmp"));
// Whether the file is one of those work files.
bool ESTMP(const QString& path);
// The current folder, ending in '/' unless it is the root.
QString GETCURPATH();
// Writes the current year's last two digits into a DBF header's update year.
bool SETTODBF3(const QString& fileName);
// The login name of the user running the program.
QString WNETGETUSER();
QString PROVINCIA(const QString& code);
struct Provinces {
    QStringList codes;
    QStringList names;
};
// The province table in the order of the names (what PROVINCIA("-1") returned).
const Provinces& provinceTable();
int NRANDOM(int bound = 65535);
double RND();
// The next code of an alphanumeric series, raising the character at the 1-based
// position (0: the last one) with carry to the left.
QString SIGUESERIE(const QString& code, int position = 0);
