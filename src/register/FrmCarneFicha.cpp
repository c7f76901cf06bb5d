/*
 * Screen of the meat sire-selection card. It lays out the shared card groups with meat-specific
 * lines, opens its tables, and on each animal reloads a TFichaMachosCarne and writes its texts
 * into the labels. A dialog lists the meat evaluation of the animal and its six ancestors.
 * MnuPrint prints from the data that ShowDatos loaded last. MNUCARNEFICHA opens the screen through
 * abreConsulta and shows either the given code or the first animal.
 */
#include "register/FrmCarneFicha.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "kit/ArrayBrowse.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "register/Campos.h"
#include "register/Consultas.h"
#include "register/DatosAnimal.h"
#include "register/FrmGenOvejas.h"
#include "register/Navegacion.h"
#include "register/Notas.h"
#include "register/ValorGenetico.h"
#include "shell/Aspecto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using registro::padded;

} // namespace

TFrmCarneFicha::TFrmCarneFicha(QWidget* parent) : registro::TFichaPantalla(parent)
{
    // The labels are built before the tables are opened; both must exist before any ShowDatos.
    CreateForm();
    openTables();
    setLeeAnimal(LEEANIMALHEMBRABOLO);
    unbindKey(Qt::Key_F7);
    // The notes action does nothing until an animal is shown, and it passes the notes label along
    // with the code.
    setNotas([this] {
        if (!cCodigo.isEmpty()) NOTAS(cCodigo, *oDbfAnotar, campo("oNotas"));
    });
}

void TFrmCarneFicha::CreateForm()
{
    registro::preparaVentana(this, "TFrmCarneFicha", "Ficha de machos carne", "Ficha de machos de carne");

    using shell::RecordEntry;
    // The card's own entries: the "Otra" submenu, then the genealogy option; barrasFicha appends
    // the shared ones after these.
    std::vector<RecordEntry> menu{
        RecordEntry{.caption = QStringLiteral("&Otra"),
                    .items = {entry("oMnuOtraOveja", "Por &código", "Indicar una nueva oveja por su código", "Otro código",
                                    &TFrmCarneFicha::MnuOtraOveja, QStyle::SP_FileDialogContentsView),
                              entry("oMnuOtraBolo", "Por &transponder", "Indicar una nueva oveja por su bolo", "Otro bolo",
                                    &TFrmCarneFicha::MnuOtraBolo, QStyle::SP_DriveHDIcon)}},
        entry("oMnuGenealo", "&Genealogías", "Muestra los datos de inscripción de la oveja", "Genealogías",
              &TFrmCarneFicha::MnuGenealo, QStyle::SP_FileDialogInfoView),
    };
    QVBoxLayout* body = barrasFicha(std::move(menu), {"oMnuOtraOveja", "oMnuOtraBolo"});
    // The label names here are the ones ShowDatos and MuestraFicha fill by name. MnuPrint reads
    // the oAnnoVg label directly and needs it to exist.
    gruposFicha(body,
                {{"Código oveja:", "oCodigo"}, {"Sexo:", "oSexo"}, {"F. nacimiento:", "oNacido"}, {"Calificación", "oPuntos"},
                 {"Transponder:", "oBolo"}, {"", "oCrotal"}, {"Reg. Nacimiento:", "oRtroNac"}, {"Reg. Defintiivo:", "oRtroDef"},
                 {"Tipo de parto:", "oTipoNac"}, {"Genotipo:", "oGenotipo"}, {"V.G. carne:", "oVg"}, {"", "oAnnoVg"},
                 {"", "oPremios"}, {"", "oNotas"}, {"", "oMaedi"}},
                {{"Padre:", "oPadre"}, {"Madre:", "oMadre"}, {"Crías", "oMCrias"}, {"Partos:", "oMPartos"},
                 {"Media:", "oMMedia"}, {"V.G. carne:", "oMVg"}, {"", "oMaediMadre"}},
                [](const std::string& p) -> Lineas {
                    // For prefix "oAP" this gives labels oAP, oAPCrias, oAPPartos, oAPMedia and
                    // oAPVg, the names the grandmother loop in ShowDatos writes.
                    return {{"Código oveja:", p}, {"Crías:", p + "Crias"}, {"Partos:", p + "Partos"}, {"Media:", p + "Media"},
                            {"V.G. carne:", p + "Vg"}};
                });
}

void TFrmCarneFicha::openTables()
{
    // The data source has the form as parent; every table below is opened through it.
    oDataSource = new kit::TCdxDataSource(this);
    const registro::TAbreTablas open(oDataSource);
    open.Registros(oDbfGenealo, oDbfAuxiliar, oDbfBajas);
    oDbfPremios = open("oDbfPremios", "premios.dat", "Premios.ind");
    oDbfAnotar = open.Anotar();
    oDbfMaedi = open("oDbfMaedi", "maedi.dat", "Maedi.ind");
    oDbfVgLeche = open("oDbfVgLeche", "VgLeche.dat", "VGLeche.ind");
    oDbfVGCarne = open("oDbfVGCarne", "VGCarne.dat", "VGCarne.ind");
    oDbfParto = open("oDbfParto", "Nacimien.dat", "Nacimien.ind");
    // Orders lambings by mother, so that GetDatos can collect a ewe's lambings under her code.
    oDbfParto->setOrder(QStringLiteral("Madre"));
    oDbfSanas = open("oDbfSanas", "saneadas.dat", "saneadas.ind");
}

QString TFrmCarneFicha::HayMaedi(const QString& codigo) const
{
    return registro::hayMaedi(*oDbfMaedi, codigo);
}

namespace {

// Genetic values are shown with two decimals on screen, in print and for each ancestor.
QString vgTexto(double v) { return NTRIM0(v, 2); }

} // namespace

void TFrmCarneFicha::ShowDatos()
{
    // Reloads oDat on each show; MnuVG and MnuPrint later read this last load.
    oDat.New(cCodigo, this);
    muestraGanaderia();
    const TFichaMachosCarne& d = oDat;
    // The shared values are written first; the meat-specific labels follow.
    registro::MuestraFicha(aCampos, d, cCodigo, oDbfSanas, *oDbfAnotar, *oDbfMaedi);
    setCampo("oVg", vgTexto(d.Datos.nIndice));
    // The evaluation year is shown in parentheses, or blank when there is none.
    setCampo("oAnnoVg", d.Datos.cAnnoVg.isEmpty() ? QString() : QStringLiteral("(") + d.Datos.cAnnoVg + QLatin1Char(')'));
    setCampo("oMCrias", NTRIM0(d.DatosMadre.nCrias));
    setCampo("oMPartos", NTRIM0(d.DatosMadre.nPartos));
    setCampo("oMMedia", NTRIM0(d.DatosMadre.nMedia, 2));
    setCampo("oMVg", vgTexto(d.DatosMadre.nIndice));
    // Both grandmothers are filled alike through their label prefix.
    for (const auto& [prefix, codigo, item] : {std::tuple{"oAP", d.AbuelaPat, d.DatosAbuelaPat},
                                               std::tuple{"oAM", d.AbuelaMat, d.DatosAbuelaMat}}) {
        const std::string p = prefix;
        setCampo(p.c_str(), codigo);
        setCampo((p + "Crias").c_str(), NTRIM0(item.nCrias));
        setCampo((p + "Partos").c_str(), NTRIM0(item.nPartos));
        setCampo((p + "Media").c_str(), NTRIM0(item.nMedia, 2));
        setCampo((p + "Vg").c_str(), vgTexto(item.nIndice));
    }
}

bool TFrmCarneFicha::moveRecord(shell::RecordMove move)
{
    return registro::moverRegistros(this, move, cCodigo);
}

void TFrmCarneFicha::MnuVG()
{
    // The dialog is filled from oDat, so it shows the animal last shown.
    TFrmCarneFichaVg dlg(this);
    dlg.GetDatos(oDat);
    kit::execModal(dlg);
}

void TFrmCarneFicha::MnuPrint()
{
    // Printing is skipped when no animal is shown.
    if (cCodigo.isEmpty()) return;
    const TFichaMachosCarne& d = oDat;
    TZtPrn prn;
    SETPRNDEF(prn);
    // The ear tag is taken from oDbfSanas for the code shown.
    registro::TCabeceraFicha a = registro::cabeceraFicha(d, SEEKSAYCROTAL(oDbfSanas, cCodigo));
    a.cVgTitulo = QStringLiteral("V.G. carne:");
    // The year comes from the oAnnoVg label, so the printout matches the screen text.
    a.cVg = vgTexto(d.Datos.nIndice) + QStringLiteral("  ") + campo("oAnnoVg")->text();
    ZtPrnSection section;
    section.Run([&] {
        // Prints the header with a third column 27 wide; the ancestors block below then uses
        // margin 18 and two columns of 38 and 30.
        registro::imprimeCabeceraFicha(prn, oGanaderia, a, 27);
        auto fila = [&](const QString& caption, const QString& value) { registro::filaFicha(prn, {caption, value}); };
        auto produccion = [&](const TDatosItemFmc& item) {
            fila(QStringLiteral("Número de crías:"), NTRIM0(item.nCrias));
            fila(QStringLiteral("Número de partos:"), NTRIM0(item.nPartos));
            fila(QStringLiteral("Media por parto:"), NTRIM0(item.nMedia, 2));
            fila(QStringLiteral("Valor genético carne:"), vgTexto(item.nIndice));
        };
        prn.PrintLinea(QStringLiteral("PRODUCCIÓN ASCENDIENTES"));
        prn.nMargen = 18;
        prn.SetCols({38, 30});
        fila(QStringLiteral("Padre:"), d.Padre);
        fila(QStringLiteral("Madre:"), d.Madre);
        prn.IncRow();
        produccion(d.DatosMadre);
        for (const auto& [titulo, codigo, item] :
             {std::tuple{"PRODUCCIONES ABUELA MATERNA", d.AbuelaMat, d.DatosAbuelaMat},
              std::tuple{"PRODUCCIONES ABUELA PATERNA", d.AbuelaPat, d.DatosAbuelaPat}}) {
            // Each grandmother section prints its title and rows at margin 10, after two blank
            // rows.
            prn.nMargen = 10;
            prn.IncRow(2);
            prn.PrintLinea(QLatin1String(titulo));
            prn.SetCols({38, 30});
            fila(QStringLiteral("Código:"), codigo);
            prn.IncRow();
            produccion(item);
        }
        // The print is closed inside the section run, after both grandmother sections.
        prn.ClosePrint();
    });
}

// ---------------------------------------------------------------- genetic values

TFrmCarneFichaVg::TFrmCarneFichaVg(TFrmCarneFicha* parent) : kit::TForm(parent), oPadre(parent) { CreateForm(); }

void TFrmCarneFichaVg::CreateForm()
{
    setObjectName(QStringLiteral("TFrmCarneFichaVg"));
    setWindowTitle(QStringLiteral("Valoración genética carne"));
    auto* l = new QVBoxLayout(this);
    oBrowse = new kit::TArrayBrowse(this);
    oBrowse->setObjectName(QStringLiteral("oBrowse"));
    oBrowse->setFocusPolicy(Qt::NoFocus);
    // Rows keep a fixed height.
    oBrowse->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    auto col = [](const char* h, int w, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
        return kit::TArrayColumn{QString::fromUtf8(h), w, a};
    };
    oBrowse->setColumns({col(" ", 110), col("Identificación", 95), col("Fecha", 50), col("Rebaño", 55),
                         col("Partos", 50, right), col("V. G.", 65, right), col("*", 50), col("Decil", 45, right),
                         col("Prec.", 55, right)});
    l->addWidget(oBrowse, 1);
    auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("oCerrar"));
    cerrar->setDefault(true);
    l->addWidget(cerrar, 0, Qt::AlignRight);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    resize(694, 234);
    // Fixes the dialog at the size just set.
    setFixedSize(size());
}

QStringList TFrmCarneFichaVg::GetvG(const QString& etiqueta, const QString& codigo) const
{
    // A blank code gives a row with only its label.
    if (codigo.trimmed().isEmpty()) return {etiqueta};
    TValorGenetico vg;
    vg.New(oPadre);
    const QString code = padded(codigo);
    vg.GetDatos(code, QStringLiteral("C"));
    QString rebano;
    // The herd is read from the oDbfVGCarne row that GoLastVg stands on; it stays empty when
    // GoLastVg fails.
    if (vg.GoLastVg(code, QStringLiteral("C"))) rebano = registro::campoTexto(*oPadre->oDbfVGCarne, "Rebano");
    // Nine texts, one for each column set in CreateForm.
    return {etiqueta, codigo.trimmed(), vg.cAnnoVg, rebano, NTRIM0(vg.nPartos), vg.cVg, vg.cEstrellas,
            NTRIM0(vg.nDecil), NTRIM0(vg.nPrecision, 3)};
}

void TFrmCarneFichaVg::GetDatos(const TFichaMachosCarne& d)
{
    // Row order: the animal, then the paternal line, then the maternal one.
    oBrowse->setRows({GetvG(QStringLiteral("Oveja"), d.Oveja), GetvG(QStringLiteral("Padre"), d.Padre),
                      GetvG(QStringLiteral("Abuelo paterno"), d.AbueloPat),
                      GetvG(QStringLiteral("Abuela paterna"), d.AbuelaPat), GetvG(QStringLiteral("Madre"), d.Madre),
                      GetvG(QStringLiteral("Abuelo materno"), d.AbueloMat),
                      GetvG(QStringLiteral("Abuela materna"), d.AbuelaMat)});
}

// ---------------------------------------------------------------- launcher

void MNUCARNEFICHA(const QString& codigo)
{
    auto* form = registro::abreConsulta<TFrmCarneFicha>("TFrmCarneFicha");
    // Nothing happens when the screen cannot be opened.
    if (!form) return;
    // A given code goes to SeekOtra; otherwise the screen moves to the first animal and shows it.
    if (!codigo.trimmed().isEmpty()) form->SeekOtra(codigo);
    else form->cCodigo = NAVEGARDATOS(form, QStringLiteral("Inicio")), form->ShowDatos();
    registro::alFrente(form);
}
