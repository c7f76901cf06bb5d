/*
 * Lists the farm's animals that have a note, each with the note printed under its line. hayNotas
 * tells whether the notes store exists, and CriteriosOk refuses the run without it. Calcula walks
 * the registers, keeps each animal that has a record in the notes index, orders them through
 * TListaVivas, and then reads each note within the chosen code range from the store. Listado
 * prints each animal through LINEAVIVAS and its note through PrnNotas, which wraps the text into a
 * two-column layout and then restores the report's columns.
 */
#include "reports/herdbook/FrmGenLstNotas.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "common/Rtf.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "register/Notas.h"
#include "reports/herdbook/ListaVivas.h"
#include "xbase/filename.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kNotas = QStringLiteral("Notas.Dat");
// The file is looked up through the same resolved path under which Calcula later opens it by name.
bool hayNotas() { return QFile::exists(QString::fromStdString(xbase::resolvePath(kNotas.toStdString()))); }
} // namespace

void PrnNotas(ZtPrnEngine& prn, double nAncho1, double nAncho2, const QString& cTexto)
{
    // Rich text is recognised only by this prefix; anything else prints as stored.
    QString texto = cTexto.startsWith(QStringLiteral("{\\rtf")) ? rtf::plainText(cTexto) : cTexto;
    // The notes editors keep line breaks; each starts a paragraph as a bar does.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("|")).replace(u'\n', u'|').replace(u'\r', u'|');
    // The layout is copied before SetCols replaces it. When it was empty it is not restored, and
    // the note's two columns stay in place.
    const std::vector<PrnCol> columnas = prn.aCols;
    prn.SetCols({nAncho1, nAncho2});
    auto linea = [&](const QString& t) {
        prn.ColLinea();
        // The first cell stays blank, so the text is indented by the first width.
        prn.ColPrintStr(QStringList{QString(), t});
    };
    for (const QString& parrafo : texto.split(u'|')) {
        // A paragraph that fits prints whole. An empty paragraph also fits and gives a blank line.
        if (prn.TextWidth(parrafo) <= nAncho2) {
            linea(parrafo);
            continue;
        }
        QString actual;
        // SkipEmptyParts collapses runs of blanks, so "a   b" is joined again as "a b".
        for (const QString& palabra : parrafo.split(u' ', Qt::SkipEmptyParts)) {
            // The first word of a line is taken even when it alone is wider than the column.
            if (actual.isEmpty()) actual = palabra;
            else if (prn.TextWidth(actual + u' ' + palabra) <= nAncho2) actual += u' ' + palabra;
            else {
                linea(actual);
                actual = palabra;
            }
        }
        // This flushes the words still held when the paragraph ends.
        linea(actual);
    }
    // Through SetCols, so that a spreadsheet's column widths come back too.
    if (columnas.empty()) return;
    std::vector<double> anchos;
    // The stored widths are divided by 10 to get back the units that SetCols takes.
    for (const PrnCol& c : columnas) anchos.push_back(c.nWidth / 10);
    // The gap is the distance from the end of the first column to the start of the second. With a
    // single column there is no gap to measure, and -1 is passed.
    const double sep = columnas.size() > 1 ? (columnas[1].nLeft - columnas[0].nLeft - columnas[0].nWidth) / 10 : -1;
    prn.SetCols(anchos, sep);
}

TFrmGenLstNotas::TFrmGenLstNotas(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de ovejas con notas"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfMaedi = AddTable(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    oDbfIdentNot = AddTable(QStringLiteral("oDbfIdentNot"), QStringLiteral("identnot.dat"), QStringLiteral("identnot.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    RegistrosServidor();
    oOvejaDesde = AddCodigo(QStringLiteral("Desde la oveja:"), QStringLiteral("oOvejaDesde"));
    oOvejaHasta = AddCodigo(QStringLiteral("Hasta la oveja"), QStringLiteral("oOvejaHasta"));
    EndLayout();
}

bool TFrmGenLstNotas::CriteriosOk()
{
    // Without the notes file the run stops here with an error, before any register is read.
    if (hayNotas()) return true;
    ERROR(QStringLiteral("No se encuentra el fichero de notas"));
    return false;
}

void TFrmGenLstNotas::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oOvejaDesde->text().trimmed(), oOvejaHasta->text().trimmed(), QStringLiteral("oveja"));
}

bool TFrmGenLstNotas::Calcula(ZtPrnSection& seccion)
{
    aFilas.clear();
    reports::TListaVivas lista(seccion);
    // The notice stays up until it is restored at the end of Calcula.
    NoticeRef aviso = AVISO(QStringLiteral("Ordenando..."));
    xbase::WorkArea& notas = oDbfIdentNot->workArea();
    // The seeks in conNota depend on this order being set first.
    notas.setOrder(1);
    // Codes are padded to 10 characters to match the index keys. A successful seek also leaves the
    // matching record current.
    auto conNota = [&](const QString& codigo) { return oDbfIdentNot->seek(kit::DbfKey(padTo(codigo, 10))); };
    const TRegistrosPropios registros{oDbfGenealo, oDbfAuxiliar, nullptr, kit::AppData().lCruce() ? oDbfOtras : nullptr};
    const bool ok = RecorrePropias(registros, false, [&](QChar fichero, TDbfLookup& r) {
        // A record of the other register that has a leaving date is skipped.
        if (fichero == u'O' && !r.date("FechaBaja").empty()) return;
        // Auxiliary records carry their code in "Codigo"; the other registers carry it in
        // "Identific".
        const QString codigo = r.text(fichero == u'A' ? "Codigo" : "Identific");
        if (conNota(codigo)) lista.Anade(codigo, fichero);
    });
    if (!ok) return false;
    // The list must be indexed before Recorre walks it in code order.
    lista.Indexa();
    // The store is opened once for every note of the run.
    DbtHandle store = REDDBTABRE(kNotas, QStringLiteral("Notas.ind"));
    lista.Recorre(oOvejaDesde->text(), oOvejaHasta->text(), [&](const QString& codigo, QChar fichero) {
        // The seek is repeated here so that the notes index record read on the next line belongs
        // to this animal.
        if (!conNota(codigo)) return;
        const QString nota = notas::fromStored(REDDBTLEE(store, oDbfIdentNot->getRaw(QStringLiteral("NOTAS"))));
        // A note emptied in the editor leaves its index record behind.
        if (!nota.trimmed().isEmpty()) aFilas.push_back({codigo, fichero, nota});
    });
    // The store opened above is closed after the last note.
    REDDBTCIERRA(store);
    ARESTORE(aviso);
    return true;
}

void TFrmGenLstNotas::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas con anotaciones"));
    prn.nMargen = 0;
    prn.SetFontSize(7.5);
    prn.AbrePrint(cTitulo, aCab, reports::SubCabeceraVivas());
    // The first width, 19, is the same as the first width given to PrnNotas, so each note starts
    // under the second column.
    prn.SetCols({19, 11, 4, 5.1, 19, 19, 4, 25, 24, 12, 8});
    const reports::TLineaVivas datos{oDbfGenealo, oDbfAuxiliar, oDbfOtras, oDbfSanas, oDbfMaedi, false, true};
    int machos = 0;
    for (const Fila& f : aFilas) {
        // A true result from LINEAVIVAS is counted as a male for the total line.
        if (reports::LINEAVIVAS(prn, datos, f.cCodigo, f.cFichero)) ++machos;
        PrnNotas(prn, 19, 158, f.cNota);
        // Half a row of space separates each note from the next animal.
        prn.nRow += prn.AltoFila() / 2.0;
    }
    prn.ColRaya();
    // The females are the rows that are not counted as males.
    prn.PrintLinea(TOTALLSTOVEJAS(machos, int(aFilas.size()) - machos));
    prn.ClosePrint();
}

void MNUGENLSTNOTAS(QWidget* parent)
{
    // The dialog opens only when these association registers are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("saneadas.dat"),
                                      QStringLiteral("maedi.dat"), QStringLiteral("bajas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmGenLstNotas>(QStringLiteral("TFrmGenLstNotas"), parent, false, {"OTRAS", "ANOTAR"});
}
