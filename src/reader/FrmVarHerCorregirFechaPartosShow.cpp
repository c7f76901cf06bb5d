/*
 * Loads a reader's text file as lines, shows each line that has at least four fields as a
 * twelve-column grid row, and marks in red each date cell more than lecturas::kDiasFechaAntigua
 * days before today. aFila maps each grid row back to its line in aLineas, so setFecha rewrites
 * both the cell and the source line together. Editar replaces the current row's date and that of
 * the rows right after it with the same text; Automático also shifts the suspect dates that follow
 * by their original gaps. Grabar writes every line to a new numbered name beside the source and
 * closes with IdOk. The column headers follow the type code in column 0 of the current row.
 */
#include "reader/FrmVarHerCorregirFechaPartosShow.h"

#include "common/DlgGet.h"
#include "common/Helpers.h"
#include "common/Lecturas.h"
#include "common/MsgBox.h"
#include "kit/ArrayBrowse.h"
#include "kit/DateText.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "shell/Aspecto.h"
#include "shell/ShellUtils.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Index of the date both in a grid row and in a line's field list; setFecha writes the new date at
// this index in both.
constexpr int kColFecha = 2;

// Removes every bracket, not only a leading or trailing one, so bracketed and plain lines split
// into the same fields.
QString sinCorchetes(const QString& line)
{
    QString l = line;
    return l.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

// Headers for a reading type: the four common ones plus the type's own, padded with empty strings
// to twelve. Example: "T" gives T, Transponder, Fecha, Hora, Trat., Ptos and six blanks; an
// unknown type such as the initial "X" gets the four common ones and eight blanks.
QStringList cabeceras(const QString& tipo)
{
    QStringList h{QStringLiteral("T"), QStringLiteral("Transponder"), QStringLiteral("Fecha"), QStringLiteral("Hora")};
    if (tipo == u"P")
        h << QStringLiteral("Cria 1") << QStringLiteral("S.1") << QStringLiteral("Cria 2") << QStringLiteral("S.2")
          << QStringLiteral("Cría 3") << QStringLiteral("S.3") << QStringLiteral("M.") << QStringLiteral("Ptos");
    else if (tipo == u"T")
        h << QStringLiteral("Trat.") << QStringLiteral("Ptos");
    else if (tipo == u"C")
        h << QStringLiteral("Macho") << QStringLiteral("Tipo") << QStringLiteral("Trat.") << QStringLiteral("Nota");
    while (h.size() < 12)
        h << QString();
    return h;
}

} // namespace

TFrmVarHerCorregirFechaPartosShow::TFrmVarHerCorregirFechaPartosShow(const QString& file, QWidget* parent)
    : TForm(parent), cFile(file)
{
    setObjectName(QStringLiteral("TFrmVarHerCorregirFechaPartosShow"));
    setWindowTitle(QStringLiteral("Corregir fecha incorrecta en ficheros del lector"));
    resize(900, 480);
    // The MoviDef setting is passed to every date parse and format here, so dates are read and
    // written back the same way.
    cMovi = LOADCNFPRG(QStringLiteral("MoviDef"));
    aLineas = shell::MT2LIN(file);
    oBrowse = new kit::TArrayBrowse(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->setGeometry(10, 10, 880, 410);
    std::vector<kit::TArrayColumn> columns;
    // Widths are fixed here from the "X" headers (30 for T, 150 for Transponder, 70 for the rest);
    // headings later swaps only the titles and keeps these widths.
    for (const QString& h : cabeceras(cTipo))
        columns.push_back({h, h == u"Transponder" ? 150 : (h == u"T" ? 30 : 70)});
    oBrowse->setColumns(columns);
    std::vector<QStringList> rows;
    for (int i = 0; i < aLineas.size(); ++i) {
        QStringList f = lecturas::fields(sinCorchetes(aLineas[i]));
        // A line with fewer than four fields gets no row and no aFila entry, so it is written back
        // exactly as read.
        if (f.size() < 4)
            continue;
        for (QString& v : f)
            v = v.leftJustified(12, QLatin1Char(' '), true);
        while (f.size() < 12)
            f << QString();
        // Fields past the twelfth are dropped from the grid only; the line in aLineas keeps them.
        rows.push_back(f.mid(0, 12));
        aFila.push_back(i);
    }
    oBrowse->setRows(rows);
    for (int r = 0; r < oBrowse->rowCount(); ++r)
        paintRow(r);
    auto button = [this](const char* name, const QString& text, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 440, 100, 27);
        return b;
    };
    oSiguiente = button("oSiguiente", QStringLiteral("&Siguiente"), 250);
    oEditar = button("oEditar", QStringLiteral("&Editar"), 360);
    oAutomatico = button("oAutomatico", QStringLiteral("&Automático"), 470);
    oGrabar = button("oGrabar", QStringLiteral("&Grabar"), 580);
    oSalir = button("oSalir", QStringLiteral("&Salir"), 690);
    oGrabar->setEnabled(false);
    connect(oSiguiente, &QPushButton::clicked, this, &TFrmVarHerCorregirFechaPartosShow::SiguienteClick);
    connect(oEditar, &QPushButton::clicked, this, &TFrmVarHerCorregirFechaPartosShow::EditarClick);
    connect(oAutomatico, &QPushButton::clicked, this, &TFrmVarHerCorregirFechaPartosShow::AutomaticoClick);
    connect(oGrabar, &QPushButton::clicked, this, &TFrmVarHerCorregirFechaPartosShow::GrabarClick);
    connect(oSalir, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
    connect(oBrowse, &kit::TArrayBrowse::rowActivated, this, [this](int) { EditarClick(); });
    connect(oBrowse, &kit::TArrayBrowse::rowChanged, this, [this](int row) { headings(row); });
    shell::ASPECTOFORM(this);
    kit::centerOnScreen(this);
    // Straight to the first suspect date.
    oBrowse->setCurrentRow(-1);
    // When no date is suspect no row stays current, and Siguiente then searches from the top.
    for (int r = 0; r < oBrowse->rowCount(); ++r)
        if (antigua(r)) {
            oBrowse->setCurrentRow(r);
            break;
        }
}

xbase::Date TFrmVarHerCorregirFechaPartosShow::fecha(int row) const
{
    // An empty Date means the cell did not parse; antigua treats that as not suspect.
    return lecturas::parseDate(oBrowse->cell(row, kColFecha), cMovi);
}

bool TFrmVarHerCorregirFechaPartosShow::antigua(int row) const
{
    const xbase::Date d = fecha(row);
    return !d.empty() && kit::today() - d > lecturas::kDiasFechaAntigua;
}

void TFrmVarHerCorregirFechaPartosShow::paintRow(int row)
{
    // An empty QColor clears the mark, so repainting after an edit removes the red from corrected
    // cells.
    oBrowse->setCellColor(row, kColFecha, antigua(row) ? QColor(Qt::red) : QColor());
}

void TFrmVarHerCorregirFechaPartosShow::headings(int row)
{
    // Runs on every row change, but rewrites the headers only when the row's type differs from the
    // last one applied in cTipo.
    if (row < 0)
        return;
    const QString tipo = oBrowse->cell(row, 0).trimmed();
    if (tipo == cTipo)
        return;
    cTipo = tipo;
    const QStringList h = cabeceras(tipo);
    std::vector<kit::TArrayColumn> columns = oBrowse->arrayModel().columns();
    for (size_t c = 0; c < columns.size() && int(c) < h.size(); ++c)
        columns[c].header = h[int(c)];
    // New columns reset the grid, and with it the row the user was on.
    oBrowse->setColumns(columns);
    if (oBrowse->currentRow() != row)
        oBrowse->setCurrentRow(row);
}

void TFrmVarHerCorregirFechaPartosShow::setFecha(int row, xbase::Date d)
{
    const QString texto = lecturas::formatDate(d, cMovi);
    // The whole row set is copied, changed and put back; putting it back loses the current row,
    // hence saving and restoring it.
    std::vector<QStringList> rows = oBrowse->rows();
    rows[size_t(row)][kColFecha] = texto.leftJustified(12, QLatin1Char(' '), true);
    const int current = oBrowse->currentRow();
    oBrowse->setRows(rows);
    oBrowse->setCurrentRow(current);
    for (int r = 0; r < oBrowse->rowCount(); ++r)
        paintRow(r);
    // The line keeps its brackets; only its date changes.
    QString& line = aLineas[aFila[size_t(row)]];
    const bool abre = line.startsWith(QLatin1Char('['));
    const bool cierra = line.endsWith(QLatin1Char(']'));
    // The fields are split again from the source line, not from the padded grid row, so values
    // keep their own length and fields past twelve survive; they are rejoined with '|'.
    QStringList f = lecturas::fields(sinCorchetes(line));
    f[kColFecha] = texto;
    line = (abre ? QStringLiteral("[") : QString()) + f.join(QLatin1Char('|')) + (cierra ? QStringLiteral("]") : QString());
    lModificado = true;
    // Grabar stays disabled until at least one date has been rewritten.
    oGrabar->setEnabled(true);
}

void TFrmVarHerCorregirFechaPartosShow::SiguienteClick()
{
    // Searches only below the current row and never wraps; with no current row it starts at row 0.
    for (int r = oBrowse->currentRow() + 1; r < oBrowse->rowCount(); ++r)
        if (antigua(r)) {
            oBrowse->setCurrentRow(r);
            return;
        }
    ERROR(QStringLiteral("No se ha encontrado más fechas erroneas"));
}

void TFrmVarHerCorregirFechaPartosShow::EditarClick() { corregir(false); }

void TFrmVarHerCorregirFechaPartosShow::AutomaticoClick() { corregir(true); }

void TFrmVarHerCorregirFechaPartosShow::corregir(bool automatico)
{
    const int row = oBrowse->currentRow();
    if (row < 0)
        return;
    lAuto = automatico;
    // A date that does not look suspect only draws a warning; the edit still goes ahead.
    if (!antigua(row))
        MSGAVISO(QStringLiteral("Atención: La fecha a editar parece correcta"));
    const QString textoViejo = oBrowse->cell(row, kColFecha).trimmed();
    const xbase::Date vieja = fecha(row);
    // An unparsed date opens the dialog at today.
    xbase::Date nueva = vieja.empty() ? kit::today() : vieja;
    // A cancelled dialog, an empty date or the unchanged date leaves everything as it was.
    if (!DLGGETFECHA(QStringLiteral("Fecha de lectura:"), QStringLiteral("Corregir fecha ") + textoViejo, nueva) ||
        nueva.empty() || nueva == vieja)
        return;
    int r = row;
    setFecha(r++, nueva);
    // The rows right after the edited one with the same date text take the new date too. Example:
    // if rows 5 to 7 share the old text and row 8 differs, editing row 5 rewrites rows 5, 6 and 7,
    // and r stops at 8.
    while (r < oBrowse->rowCount() && oBrowse->cell(r, kColFecha).trimmed() == textoViejo)
        setFecha(r++, nueva);
    if (!automatico)
        return;
    // The readings that follow keep their distances from one another, up to the first one whose
    // date already looks right: shifting that one would throw a good date years ahead.
    xbase::Date anteriorVieja = vieja;
    xbase::Date anteriorNueva = nueva;
    // Each following date keeps its distance from the previous original date: a row two days after
    // the old date lands two days after the new one, and the next is measured from that.
    for (; r < oBrowse->rowCount(); ++r) {
        const xbase::Date esta = fecha(r);
        // The chain stops at an unparsed date, at a date not later than the previous original one,
        // or at a date that no longer looks suspect.
        if (esta.empty() || !(anteriorVieja < esta) || !antigua(r))
            break;
        const xbase::Date movida = anteriorNueva.addDays(esta - anteriorVieja);
        setFecha(r, movida);
        anteriorVieja = esta;
        anteriorNueva = movida;
    }
}

// Example: "LECT.TXT" gives "LECT-1.TXT" and "LECT-3.TXT" gives "LECT-4.TXT"; a name already on
// disk moves the number up until a free one is found. A "-0" ending is not taken as a number, so
// "X-0.TXT" gives "X-0-1.TXT".
QString TFrmVarHerCorregirFechaPartosShow::nextName(const QString& file)
{
    const QFileInfo info(file);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString stem = info.completeBaseName();
    int n = 1;
    const QRegularExpression numbered(QStringLiteral("^(.*)-([0-9]+)$"));
    if (const auto m = numbered.match(stem); m.hasMatch() && m.captured(2).toInt() > 0) {
        stem = m.captured(1);
        n = m.captured(2).toInt() + 1;
    }
    auto name = [&](int k) { return info.path() + QLatin1Char('/') + stem + QLatin1Char('-') + QString::number(k) + suffix; };
    while (QFileInfo::exists(name(n)))
        ++n;
    return name(n);
}

void TFrmVarHerCorregirFechaPartosShow::GrabarClick()
{
    const QString name = nextName(cFile);
    // The source file is never overwritten; all lines, including those that had no grid row, go to
    // the new name.
    if (!shell::writeTextLines(name, aLineas)) {
        ERROR(QStringLiteral("Error al crear el fichero: ") + kit::shownPath(name));
        return;
    }
    MSGEXAVISO(QStringLiteral("Grabado el fichero con el nombre: <B><#0000FF>") + QFileInfo(name).fileName() +
               QStringLiteral("</B>"));
    // Only a successful write closes the window; after a failure it stays open with the edits
    // kept.
    done(kit::IdOk);
}
