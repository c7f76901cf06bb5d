/*
 * Shows an animal's production record: identity, its mother's lactations, both grandmothers' first
 * and best lactations, and its genetic value. moveRecord walks oDbfProduc one animal at a time and
 * keeps the current code in cCodigo. ShowDatos loads oDat for that code and fills the screen
 * fields by name. MnuPrint and the genetic-values dialog read the same oDat, so they show what the
 * last ShowDatos loaded. TFrmValoracion lays out seven relatives, each with value, index mark and
 * year.
 */
#include "register/FrmProdFicha.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "register/Consultas.h"
#include "register/DatosAnimal.h"
#include "register/FrmGenOvejas.h"
#include "register/Notas.h"
#include "shell/Aspecto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using registro::padded;

} // namespace

TFrmProdFicha::TFrmProdFicha(QWidget* parent) : registro::TFichaPantalla(parent)
{
    CreateForm();
    openTables();
    oValGen.New(this);
    setNotas([this] {
        // Notes need a current code; campo("oNotas") is the label that marks whether notes exist.
        if (!cCodigo.isEmpty()) NOTAS(cCodigo, *oDbfAnotar, campo("oNotas"));
    });
}

void TFrmProdFicha::CreateForm()
{
    registro::preparaVentana(this, "TFrmProdFicha", "Ficha de machos", "Ficha de machos");

    using shell::RecordEntry;
    std::vector<RecordEntry> menu{
        otraOvejaEntries("Otro código"),
        entry("oMnuGenealo", "&Genealogías", "", "", &TFrmProdFicha::MnuGenealo, QStyle::SP_FileDialogInfoView),
    };
    QVBoxLayout* body = barrasFicha(std::move(menu), {"oMnuOtraOveja", "oMnuOtraBolo", "oMnuOtraCrotal"});
    // The label beside the empty caption of oVg is kept in oLblVg, so ShowDatos can retitle it for
    // each animal.
    oLblVg = gruposFicha(body,
                         {{"Código oveja:", "oCodigo"},
                          {"Crotal:", "oCrotal"},
                          {"Sexo:", "oSexo"},
                          {"F. nacimiento:", "oNacido"},
                          {"Calificación", "oPuntos"},
                          {"Transponder:", "oBolo"},
                          {"Reg. Nacimiento:", "oRtroNac"},
                          {"Reg. Defintiivo:", "oRtroDef"},
                          {"Tipo de parto:", "oTipoNac"},
                          {"Genotipo:", "oGenotipo"},
                          {"", "oVg"},
                          {"", "oAnnoVg"},
                          {"", "oPremios"},
                          {"", "oNotas"},
                          {"", "oMaedi"}},
                         {{"Padre:", "oPadre"},
                          {"Madre:", "oMadre"},
                          {"Lactaciones:", "oMPartos"},
                          {"Días:", "oMDias"},
                          {"Litros:", "oMLitros"},
                          {"Leche a 120 días:", "oM120"},
                          {"", "oMaediMadre"}},
                         [](const std::string& p) -> Lineas {
                             // For prefix p, the names are p, p+"Partos", p+"Dias" and so on,
                             // matching the oAP… and oAM… fields ShowDatos fills for each
                             // grandmother.
                             return {{"Código oveja:", p},
                                     {"1ª lactación:", p + "Partos"},
                                     {"Días:", p + "Dias"},
                                     {"Litros:", p + "Litros"},
                                     {"Mejor lactación:", p + "MejParto"},
                                     {"Días:", p + "MejDias"},
                                     {"Litros:", p + "MejLitros"}};
                         })
                 .value(QStringLiteral("oVg"));
}

void TFrmProdFicha::openTables()
{
    oDataSource = new kit::TCdxDataSource(this);
    const registro::TAbreTablas open(oDataSource);
    oDbfProduc = open("oDbfProduc", "Produc.dat", "Produc.ind");
    oDbfGenealo = open("oDbfGenealo", "genealo.dat", "Genealo.ind");
    oDbfAuxiliar = open("oDbfAuxiliar", "Fundacio.dat", "Fundacio.ind");
    oDbfSanas = open("oDbfSanas", "saneadas.dat", "saneadas.ind");
    oDbfPremios = open("oDbfPremios", "premios.dat", "Premios.ind");
    oDbfBajas = open("oDbfBajas", "Bajas.dat", "Bajas.ind");
    oDbfAnotar = open.Anotar();
    oDbfRControl = open("oDbfRControl", "RControl.dat", "RControl.ind");
    // The Otras table is opened only when lCruce() holds; otherwise oDbfOtras is not assigned
    // here.
    if (kit::AppData().lCruce()) oDbfOtras = open("oDbfOtras", "Otras.dat", "Otras.ind");
    oDbfMaedi = open("oDbfMaedi", "maedi.dat", "Maedi.ind");
    oDbfVgLeche = open("oDbfVgLeche", "VgLeche.dat", "VGLeche.ind");
    oDbfVGCarne = open("oDbfVGCarne", "VGCarne.dat", "VGCarne.ind");
}

QString TFrmProdFicha::HayMaedi(const QString& codigo) const
{
    return registro::hayMaedi(*oDbfMaedi, codigo);
}

void TFrmProdFicha::ShowDatos()
{
    // oDat is reloaded first; everything below reads from it.
    oDat.New(cCodigo, this);
    muestraGanaderia();
    const TFichaMachos& d = oDat;
    registro::MuestraFicha(aCampos, d, cCodigo, oDbfSanas, *oDbfAnotar, *oDbfMaedi);
    // No caption without a value, "Indice de Pedigrí:" when IndPed is "I", otherwise "Valor
    // Genético:".
    oLblVg->setText(d.VG.isEmpty() ? QString()
                    : d.IndPed == u"I" ? QStringLiteral("Indice de Pedigrí:")
                                       : QStringLiteral("Valor Genético:"));
    setCampo("oVg", d.VG);
    // MnuPrint reuses this label text.
    setCampo("oAnnoVg", d.AnnoVg.isEmpty() ? QString() : QStringLiteral("(") + d.AnnoVg + QLatin1Char(')'));
    setCampo("oMPartos", d.MPartos);
    setCampo("oMDias", d.MDias);
    setCampo("oMLitros", d.MLitros);
    setCampo("oM120", d.M120);
    setCampo("oAP", d.AbuelaPat);
    setCampo("oAPPartos", d.APPartos);
    setCampo("oAPDias", d.APDias);
    setCampo("oAPLitros", d.APLitros);
    setCampo("oAPMejParto", d.APMejParto);
    setCampo("oAPMejDias", d.APMejDias);
    setCampo("oAPMejLitros", d.APMejLitros);
    setCampo("oAM", d.AbuelaMat);
    setCampo("oAMPartos", d.AMPartos);
    setCampo("oAMDias", d.AMDias);
    setCampo("oAMLitros", d.AMLitros);
    setCampo("oAMMejParto", d.AMMejParto);
    setCampo("oAMMejDias", d.AMMejDias);
    setCampo("oAMMejLitros", d.AMMejLitros);
    // The ancestors group is disabled when NoInscrita is set.
    oGrpAscendientes->setEnabled(!d.NoInscrita);
}

bool TFrmProdFicha::moveRecord(shell::RecordMove move)
{
    kit::TDbfDataSet& p = *oDbfProduc;
    // standOn takes the landed record's code into cCodigo and fails only at end of file.
    auto standOn = [&] {
        if (p.eof()) return false;
        cCodigo = registro::identProduccion(p);
        return true;
    };
    switch (move) {
    case shell::RecordMove::First: p.seek(kit::DbfKey(QStringLiteral("!")), true); return standOn();
    case shell::RecordMove::Last: p.goBottom(); return standOn();
    case shell::RecordMove::Next: {
        bool found = false;
        if (!cCodigo.trimmed().isEmpty()) {
            // An animal may have several records, so Next skips all of cCodigo's records. With no
            // code or no later animal, it reports the end and stays on the last record.
            p.seek(kit::DbfKey(cCodigo), true);
            while (!p.eof() && registro::identProduccion(p) == cCodigo) p.skip();
            found = !p.eof();
        }
        if (!found) {
            // the message, then the last animal
            shell::reportEndOfFile(move);
            p.goBottom();
        }
        return standOn();
    }
    case shell::RecordMove::Previous: {
        // Stepping back from the current animal's first record lands on the last record of the
        // animal before it. Leaving the file, landing on a code-less record or having no code
        // reports the end and goes to the first animal.
        p.seek(kit::DbfKey(cCodigo), true);
        if (!p.eof()) p.skip(-1);
        else p.goBottom();
        if (p.bof() || p.eof() || registro::identProduccion(p).trimmed().isEmpty() || cCodigo.trimmed().isEmpty()) {
            shell::reportEndOfFile(move);
            p.seek(kit::DbfKey(QStringLiteral("!")), true);
        }
        return standOn();
    }
    }
    return false;
}

void TFrmProdFicha::MnuVG()
{
    TFrmValoracion dlg(this);
    dlg.ShowDatos(this, oDat);
    kit::execModal(dlg);
}

void TFrmProdFicha::MnuPrint()
{
    if (cCodigo.isEmpty()) return;
    const TFichaMachos& d = oDat;
    TZtPrn prn;
    SETPRNDEF(prn);
    registro::TCabeceraFicha a = registro::cabeceraFicha(d, SEEKSAYCROTAL(oDbfSanas, cCodigo));
    // The value title and the year come from the screen labels, so the print matches the screen.
    a.cVgTitulo = oLblVg->text();
    a.cVg = d.VG.isEmpty() ? QString() : d.VG + QStringLiteral("  ") + campo("oAnnoVg")->text();
    ZtPrnSection section;
    section.Run([&] {
        registro::imprimeCabeceraFicha(prn, oGanaderia, a, 32);
        auto fila = [&](const QStringList& texts) { registro::filaFicha(prn, texts); };
        prn.PrintLinea(QStringLiteral("PRODUCCIONES ASCENDIENTES"));
        prn.nMargen = 20;
        prn.SetCols({10, 30});
        fila({QStringLiteral("Padre:"), d.Padre});
        fila({QStringLiteral("Madre:"), d.Madre});
        prn.SetCols({15, 20, 20, 25});
        prn.Right();
        fila({QStringLiteral("Lactación"), QStringLiteral("Días"), QStringLiteral("Litros"), QStringLiteral("Litros 120 D.")});
        prn.ColRaya();
        int n = 0;
        // At most eight of the mother's lactations print; n counts before the check, so the ninth
        // stops the loop.
        for (const TFichaMachos::LactacionMadre& l : d.aLactMadre) {
            if (++n > 8) break;
            fila({QString::number(n), NTRIM(l.dias), NTRIM(l.litros), NTRIM(l.l120)});
        }
        prn.Left();
        // Each grandmother gets two blank rows and a title at margin 10. Then label/value rows at
        // margin 20 follow, with a blank row before the best lactation.
        auto abuela = [&](const char* titulo, const QString& codigo, const QString& primera, const QString& dias,
                          const QString& litros, const QString& mejor, const QString& mejorDias, const QString& mejorLitros) {
            prn.nMargen = 10;
            prn.IncRow(2);
            prn.PrintLinea(QLatin1String(titulo));
            prn.nMargen = 20;
            prn.SetCols({40, 40});
            fila({QStringLiteral("Número de identificación:"), codigo});
            fila({QStringLiteral("Primera lactación:"), primera});
            fila({QStringLiteral("Días:"), dias});
            fila({QStringLiteral("Litros:"), litros});
            prn.IncRow();
            fila({QStringLiteral("Mejor lactación:"), mejor});
            fila({QStringLiteral("Días:"), mejorDias});
            fila({QStringLiteral("Litros:"), mejorLitros});
        };
        abuela("PRODUCCIONES ABUELA MATERNA", d.AbuelaMat, d.AMPartos, d.AMDias, d.AMLitros, d.AMMejParto, d.AMMejDias,
               d.AMMejLitros);
        abuela("PRODUCCIONES ABUELA PATERNA", d.AbuelaPat, d.APPartos, d.APDias, d.APLitros, d.APMejParto, d.APMejDias,
               d.APMejLitros);
        prn.ClosePrint();
    });
}

// ---------------------------------------------------------------- genetic values

TFrmValoracion::TFrmValoracion(QWidget* parent) : kit::TForm(parent) { CreateForm(); }

void TFrmValoracion::CreateForm()
{
    setObjectName(QStringLiteral("TFrmValoracion"));
    setWindowTitle(QStringLiteral("Valoración genética"));
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Valor Genético"), this), 0, 2);
    l->addWidget(new QLabel(QStringLiteral("Año"), this), 0, 4);
    // The order of these captions must match the relatives array in ShowDatos, which is read for
    // each row in aFilas.
    const char* rows[] = {"Código oveja:", "Padre:", "Abuelo paterno:", "Abuela paterna:",
                          "Madre:", "Abuelo materno:", "Abuela materna:"};
    int r = 1;
    for (const char* caption : rows) {
        l->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        std::array<QLabel*, 4> cells{};
        // Columns 1 to 4 hold code, value (under "Valor Genético"), the "I.P." mark and year
        // (under "Año").
        for (int c = 0; c < 4; ++c) {
            cells[size_t(c)] = new QLabel(this);
            cells[size_t(c)]->setProperty("cargo", QStringLiteral("C"));
            l->addWidget(cells[size_t(c)], r, c + 1);
        }
        aFilas.push_back(cells);
        ++r;
    }
    auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("oCerrar"));
    cerrar->setDefault(true);
    l->addWidget(cerrar, r, 4);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    resize(434, 274);
    setFixedSize(size());
}

QLabel* TFrmValoracion::celda(int row, int column) const
{
    // Returns nullptr outside the seven-by-four grid instead of indexing past it.
    return row >= 0 && row < int(aFilas.size()) && column >= 0 && column < 4 ? aFilas[size_t(row)][size_t(column)] : nullptr;
}

void TFrmValoracion::ShowDatos(QWidget*, const TFichaMachos& d)
{
    // The animal's own row builds its value from the record's VG, year and IndPed; the relatives
    // use their stored values.
    const std::pair<QString, TFichaMachos::Valor> filas[] = {
        {d.Oveja, {d.VG, d.AnnoVg, d.IndPed}}, {d.Padre, d.P_},   {d.AbueloPat, d.PP_}, {d.AbuelaPat, d.MP_},
        {d.Madre, d.M_},                        {d.AbueloMat, d.PM_}, {d.AbuelaMat, d.MM_}};
    for (size_t i = 0; i < aFilas.size(); ++i) {
        const auto& [codigo, v] = filas[i];
        aFilas[i][0]->setText(codigo);
        aFilas[i][1]->setText(v.VG);
        // The mark uses the same IndPed test that picks the screen caption.
        aFilas[i][2]->setText(v.IndPed == u"I" ? QStringLiteral("I.P.") : QString());
        aFilas[i][3]->setText(v.AnnoVg);
    }
}

// ---------------------------------------------------------------- launcher

void MNUPRODFICHA(QWidget* parent, const QString& codigo)
{
    bool nuevo = false;
    auto* form = registro::abreConsulta<TFrmProdFicha>("TFrmProdFicha", parent, &nuevo);
    if (!form) return;
    // A blank code moves to the last animal only on a newly created form; an open form keeps its
    // record.
    if (!codigo.trimmed().isEmpty()) form->Inicializa(codigo);
    else if (nuevo) form->MnuFinal();
    registro::alFrente(form);
}
