/*
 * Shows one lactation of a ewe from the controls table: a header with code, lambing and drying
 * dates and lamb count, and a grid of its dated controls. The current record of oDbfRControl is
 * the lactation on screen. moveRecord, seekAnimal and Inicializa only move that cursor, restoring
 * it when nothing fits; ShowDatos then redraws from it. controles() collects the dated controls of
 * that record for the grid, the chart and the workbook export.
 */
#include "register/FrmProdControles.h"

#include "common/Codigos.h"
#include "printing/Grafico.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtExcel.h"
#include "kit/ArrayBrowse.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "register/Campos.h"
#include "register/Consultas.h"
#include "register/DatosAnimal.h"
#include "register/FrmGenOvejas.h"
#include "register/Notas.h"
#include "shell/Modos.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using registro::padded;
QString identOf(const kit::TDbfDataSet& ds) { return ds.getString(QStringLiteral("Identific")); }
// Names the field for control n from a base name and the code GETCODCTRLINT gives for n.
QString campo(const char* base, int n) { return QLatin1String(base) + GETCODCTRLINT(n); }

} // namespace

QString plantillaGraficoControl()
{
    const QString dir = prnEntornoActual().cProgramDir;
    // Without a program folder, kit::localPath resolves the path; otherwise it is joined to that
    // folder.
    if (dir.isEmpty()) return kit::localPath(QStringLiteral("Formatos\\Gráfico_Control.xls"));
    return QDir(dir).filePath(QStringLiteral("Formatos/Gráfico_Control.xls"));
}

TFrmProdControles::TFrmProdControles(QWidget* parent) : shell::TRecordScreen(parent)
{
    // openTables must follow CreateForm because it hands oArrayBrowse to oCnfBrowse.
    CreateForm();
    openTables();
    setLeeAnimal(LEEANIMALHEMBRABOLO);
    setNotas([this] {
        if (standsOnLactation()) NOTAS(cOveja, *oDbfAnotar, oNotas);
    });
}

void TFrmProdControles::CreateForm()
{
    registro::preparaVentana(this, "TFrmProdControles", "Consulta de controles", "Datos de controles");

    using shell::RecordEntry;
    std::vector<RecordEntry> menu{
        otraOvejaEntries("Otro código", "&Otra"),
        entry("oMnuGenealo", "&Genealogías", "", "Genealogías", &TFrmProdControles::MnuGenealo,
              QStyle::SP_FileDialogInfoView),
        entry("oMnuNotas", "&Notas", "Notas en formato libre sobre la oveja", "Notas", &TFrmProdControles::MnuNotas,
              QStyle::SP_FileDialogDetailedView),
        entry("oMnuGrafico", "G&ráfico", "Muestra el gráfico de la lactación de la oveja", "Gráfico",
              &TFrmProdControles::MnuGrafico, QStyle::SP_ComputerIcon),
        entry("oMnuSalir", "&Salir", "Abandona esta opción", "Salir", &TFrmProdControles::MnuSalir,
              QStyle::SP_DialogCloseButton),
    };
    // buildBars puts only the listed names on the toolbar, with "|" as separators.
    for (RecordEntry& e : navigationEntries(QStringLiteral("Oveja"))) menu.push_back(std::move(e));
    QVBoxLayout* body =
        buildBars(menu, {"oMnuOtraOveja", "oMnuOtraBolo", "oMnuOtraCrotal", "|", "oTbInicio", "oTbAnterior",
                         "oTbSiguiente", "oTbFinal", "|", "oMnuGenealo", "oMnuNotas", "oMnuGrafico", "|", "oMnuSalir"});

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("oCabecera"));
    header->setFrameShape(QFrame::StyledPanel);
    auto* h = new QGridLayout(header);
    // Each pair is a caption plus a named value label beside it, so a pair at column 0 fills
    // columns 0 and 1.
    auto pair = [&](const char* text, const char* name, int row, int column) {
        h->addWidget(new QLabel(QString::fromUtf8(text), header), row, column);
        auto* v = new QLabel(header);
        v->setObjectName(QLatin1String(name));
        v->setProperty("cargo", QStringLiteral("C"));
        v->setMinimumWidth(80);
        h->addWidget(v, row, column + 1);
        return v;
    };
    oCodigo = pair("Código oveja:", "oCodigo", 0, 0);
    oParto = pair("Fecha parto:", "oParto", 0, 2);
    oSecado = pair("Fecha secado:", "oSecado", 1, 2);
    oCrias = pair("Crías:", "oCrias", 1, 0);
    oNotas = new QLabel(header);
    oNotas->setObjectName(QStringLiteral("oNotas"));
    h->addWidget(oNotas, 0, 4);
    body->addWidget(header);

    oArrayBrowse = new kit::TArrayBrowse(this);
    oArrayBrowse->setObjectName(QStringLiteral("oArrayBrowse"));
    auto col = [](const char* text, int width, bool right = true) {
        return kit::TArrayColumn{QString::fromUtf8(text), width,
                                 right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter};
    };
    oArrayBrowse->setColumns({col("Nº", 30), col("Fecha", 75, false), col("Litros", 60), col("Grasa", 60),
                              col("Proteina", 65), col("Extracto", 65), col("Células", 65), col("Horas", 50),
                              col("Turno", 70, false)});
    oArrayBrowse->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    body->addWidget(oArrayBrowse, 1);
    resize(640, 420);
    setFixedSize(size());
}

void TFrmProdControles::openTables()
{
    oDataSource = new kit::TCdxDataSource(this);
    const registro::TAbreTablas open(oDataSource);
    oDbfRControl = open("oDbfRControl", "RControl.dat", "RControl.ind");
    open.Registros(oDbfGenealo, oDbfAuxiliar, oDbfBajas);
    oDbfAnotar = open.Anotar();
    oCnfBrowse.Inicializa(oArrayBrowse, QStringLiteral("Controles"));
}

bool TFrmProdControles::standsOnLactation() const
{
    // Code-less records and end of file count as no lactation; every command that needs a ewe
    // checks this first.
    return !oDbfRControl->eof() && !identOf(*oDbfRControl).trimmed().isEmpty();
}

void TFrmProdControles::Inicializa(const QString& codigo, xbase::Date parto)
{
    const QString code = padded(codigo);
    const auto at = oDbfRControl->savePosition();
    bool ewe = false;
    bool found = false;
    // Walks the ewe's records from the seek while the code matches, stopping at the lambing date.
    // ewe picks the message: a ewe without that date gets the date-specific one, a ewe absent from
    // the table the general one.
    for (bool on = oDbfRControl->seek(kit::DbfKey(code)); on && !oDbfRControl->eof() && identOf(*oDbfRControl) == code;
         oDbfRControl->skip()) {
        ewe = true;
        if (oDbfRControl->getDate(QStringLiteral("FParto")) == parto) {
            found = true;
            break;
        }
    }
    if (!found) {
        // Restoring keeps the shown lactation, which ShowDatos then redraws.
        oDbfRControl->restorePosition(at);
        ERROR(ewe ? QStringLiteral("No se ha encontrado el control de fecha: ") + DTOC2(parto).trimmed()
                  : QStringLiteral("No existen controles de la oveja indicada"));
    }
    ShowDatos();
}

std::vector<TFrmProdControles::Control> TFrmProdControles::controles() const
{
    std::vector<Control> out;
    if (!standsOnLactation()) return out;
    for (int n = 1; n <= 10; ++n) {
        const xbase::Date d = oDbfRControl->getDate(campo("FCtrl", n));
        // Only dated controls are kept, so gaps survive in n: with controls 1, 2 and 4 dated, the
        // entries are numbered 1, 2 and 4.
        if (!d.empty()) out.push_back({n, d, oDbfRControl->getNumber(campo("Litros", n))});
    }
    return out;
}

void TFrmProdControles::ShowDatos()
{
    const bool shown = standsOnLactation();
    cOveja = shown ? identOf(*oDbfRControl) : QString();
    kit::TDbfDataSet& c = *oDbfRControl;
    oCodigo->setText(cOveja.trimmed());
    oParto->setText(shown ? DTOC2(c.getDate(QStringLiteral("FParto"))).trimmed() : QString());
    oSecado->setText(shown ? DTOC2(c.getDate(QStringLiteral("Secado"))).trimmed() : QString());
    oCrias->setText(shown ? NTRIM(c.getNumber(QStringLiteral("NCrias"))) : QString());
    // The seek also moves oDbfAnotar; the label appears only when the ewe has an entry there.
    oNotas->setText(shown && oDbfAnotar->seek(kit::DbfKey(cOveja)) ? QStringLiteral("Notas") : QString());
    std::vector<QStringList> rows;
    for (const Control& k : controles()) {
        // Decimals per column: none for litres, cells and hours, two for fat, protein and extract.
        auto num = [&](const char* base, int dec) { return NTRIM0(c.getNumber(campo(base, k.n)), dec); };
        rows.push_back({QString::number(k.n), DTOC2(k.fecha).trimmed(), num("Litros", 0), num("Grasa", 2),
                        num("Proteinas", 2), num("Extracto", 2), num("Celulas", 0), num("Horas", 0),
                        TXTTURNO(c.getString(campo("Turno", k.n)).trimmed())});
    }
    oArrayBrowse->setRows(rows);
}

bool TFrmProdControles::moveRecord(shell::RecordMove move)
{
    kit::TDbfDataSet& c = *oDbfRControl;
    switch (move) {
    // The same "!" seek is used below to reach the first ewe past the code-less records.
    case shell::RecordMove::First: c.seek(kit::DbfKey(QStringLiteral("!")), true); return true;
    case shell::RecordMove::Last: c.goBottom(); return true;
    case shell::RecordMove::Next:
    case shell::RecordMove::Previous: {
        // If the step runs past either end, the saved position is restored and false reports that
        // nothing moved.
        if (c.eof()) return false;
        const auto at = c.savePosition();
        c.skip(move == shell::RecordMove::Next ? 1 : -1);
        if (c.eof() || c.bof()) {
            c.restorePosition(at);
            return false;
        }
        if (move == shell::RecordMove::Previous && identOf(c).trimmed().isEmpty()) {
            // Records without a code lie before every ewe: the first ewe instead.
            shell::reportEndOfFile(move);
            c.seek(kit::DbfKey(QStringLiteral("!")), true);
        }
        return true;
    }
    }
    return false;
}

void TFrmProdControles::seekAnimal(const QString& code)
{
    const QString c = padded(EXPSIGLA(code));
    const auto at = oDbfRControl->savePosition();
    // A blank or missing code keeps the current lactation and shows a message without redrawing.
    if (c.trimmed().isEmpty() || !oDbfRControl->seek(kit::DbfKey(c))) {
        oDbfRControl->restorePosition(at);
        ERROR(QStringLiteral("No se dispone de datos de controles de la oveja indicada"));
        return;
    }
    ShowDatos();
}

void TFrmProdControles::MnuGenealo()
{
    if (standsOnLactation()) MNUGENOVEJAS(cOveja, TFrmGenOvejas::kControles);
}

void TFrmProdControles::MnuGrafico()
{
    const std::vector<Control> ks = controles();
    std::vector<double> serie;
    QStringList rotulos;
    // The chart needs control 1. It starts from a zero point labelled "P." and takes controls up
    // to 6. Example: controls 1, 2, 3 and 7 give points 0, l1, l2 and l3. If the first dated
    // control is 2, the error shows.
    if (!ks.empty() && ks.front().n == 1) {
        serie.push_back(0);
        rotulos << QStringLiteral("P.");
        for (const Control& k : ks) {
            if (k.n > 6) break;
            serie.push_back(k.litros);
            rotulos << DTOC2(k.fecha).left(5);
        }
    }
    if (serie.empty()) {
        ERROR(QStringLiteral("No existen datos de controles"));
        return;
    }
    // The form is handed to GRAFICO only when ESSERVER() holds and the template exists.
    const bool excel = shell::ESSERVER() && QFileInfo::exists(plantillaGraficoControl());
    GRAFICO(QStringLiteral("Producción oveja ") + cOveja.trimmed(),
            {QStringLiteral("P. ") + oParto->text()}, {serie}, rotulos, excel ? this : nullptr);
}

void TFrmProdControles::GraficoToExcel()
{
    const std::vector<Control> ks = controles();
    // Same rule as MnuGrafico, but it returns silently.
    if (ks.empty() || ks.front().n != 1) return;
    // Hidden while the workbook is built, and shown again after success, error or exception.
    hide();
    try {
        TZtExcel xl;
        xl.OcultarAvisos(true);
        xl.NewChartTemplate(TZtExcel::ChartLine);
        xl.Hoja(QStringLiteral("Datos"));
        // A4:B10 fits the largest series (the zero point plus controls 1 to 6), so clearing it
        // removes a previous, longer one.
        xl.Clear(QStringLiteral("A4:B10"));
        std::vector<PrnValues> filas{{PrnValue(QStringLiteral("Parto ") + oParto->text())},
                                     {PrnValue(QStringLiteral("P.")), PrnValue(0.0)}};
        for (const Control& k : ks) {
            if (k.n > 6) break;
            filas.push_back({PrnValue(DTOC2(k.fecha).left(5)), PrnValue(k.litros)});
        }
        xl.Datos(QStringLiteral("A3"), filas);
        // Rows start at A3 with the lambing title. Example: title, "P." and three controls fill
        // A3:A7, so ultima is 7 and the ranges are B4:B7 and A4:A7, leaving the title out.
        const QString ultima = QString::number(2 + int(filas.size()));
        xl.SetChartSource(QStringLiteral("B4:B") + ultima);
        xl.SetChartCategories(QStringLiteral("A4:A") + ultima);
        xl.SetChartTitle(QStringLiteral("Producción oveja ") + cOveja.trimmed());
        xl.Show(windowTitle());
        if (!xl.cError.isEmpty()) ERROR(QStringLiteral("Se ha producido un error generando los datos en Excel"));
    } catch (const std::exception&) {
        ERROR(QStringLiteral("Se ha producido un error generando los datos en Excel"));
    }
    show();
}

void MNUPRODCONTROLES(QWidget* caller, const QString& argumento)
{
    Q_UNUSED(caller);
    bool nuevo = false;
    auto* form = registro::abreConsulta<TFrmProdControles>("TFrmProdControles", nullptr, &nuevo);
    if (!form) return;
    // value() gives an empty string for a missing part, so a bare code reads an empty date text.
    const QStringList parts = argumento.split(QLatin1Char('|'));
    // A blank code moves to the first record only on a newly created form; an open form keeps its
    // lactation.
    if (!parts.value(0).trimmed().isEmpty()) {
        form->Inicializa(parts.value(0), kit::textToDate(parts.value(1)));
    } else if (nuevo) {
        form->MnuInicio();
    }
    registro::alFrente(form);
}
