/*
 * Builds the list pairing each ewe's bolus with her sanitation tag for the handheld readers.
 * Exportar fills a temporary table indexed by bolus with three sources in turn: the farm's own
 * animals of the two registers, then the equivalences, then, with crossbreeding, the
 * non-registered ewes still present. The table is then walked in bolus order, and each row becomes
 * one text line in the format of the reader model from the settings. The text replaces
 * EQUIVALE.TXT whole. ExportarClick reports the count and calls LLAMADAMT before closing the form.
 */
#include "exchange/FrmVarExpJunta.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/Lecturas.h"
#include "common/ModelosLector.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/FileBeside.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "reader/LlamadaMt.h"
#include "shell/Aspecto.h"
#include "shell/FrmVarBackup.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Width of the sanitation tag: the CodSana field is created this wide, and every tag written is
// cut or padded to it.
constexpr int kCodSana = 14;
// Every line of the output ends in CR LF.
const QByteArray kFinLinea = QByteArrayLiteral("\r\n");

// The field's text, converted and trimmed at both ends.
QString textoDe(xbase::WorkArea& area, const char* campo) { return SETTEXTO(area.getString(campo)).trimmed(); }

// The reader model of the setting; -1 for a value no reader model has.
int modeloLector()
{
    const QString movi = LOADCNFPRG(QStringLiteral("MoviDef")).trimmed();
    static const QStringList kModelos{QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4")};
    // Only an empty value or "0" through "4" reaches MODELOLECTOR. Anything else gives -1, for
    // which linea returns nothing, so the file gets no lines.
    return kModelos.contains(movi) ? MODELOLECTOR(movi).nModelo : -1;
}

// One line of the file for a row of the work table; empty for a model without lines.
QByteArray linea(int modelo, const QByteArray& bolo, const QByteArray& crotal, const QByteArray& maedi,
                 const std::function<QByteArray()>& identificacion)
{
    // The tag and the mark are joined by a space and passed through TEXTOLECTOR for every model.
    // Model 0 writes the bolus prefixed by "E", and model 1 writes the bolus alone. Models 2 and 4
    // call `identificacion`, so the lookup runs only for them, and model 3 writes without
    // brackets. Example, model 1 with bolus B, tag T and mark M: "[B|" + TEXTOLECTOR("T M") + "]".
    const QByteArray resto = TEXTOLECTOR(crotal + ' ' + maedi);
    switch (modelo) {
    case 0: return "[E" + bolo + '|' + resto + ']';
    case 1: return '[' + bolo + '|' + resto + ']';
    case 2:
    case 4: return '[' + identificacion() + '|' + resto + ']';
    case 3: return identificacion() + '|' + resto;
    default: return {};
    }
}

} // namespace

TFrmVarExpJunta::TFrmVarExpJunta(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVarExpJunta::CreateForm()
{
    const VarBevelForm f = layoutVarBevelForm(this, QStringLiteral("TFrmVarExpJunta"),
                                              QStringLiteral("Exportar crotales para la Junta de C. y L."));
    setProperty("helpTopic", QStringLiteral("Exportar crotales Junta"));
    oTexto = f.oTexto;
    oTexto->setText(QStringLiteral("Este proceso genera la tabla de equivalencias entre los bolos de las ovejas y los "
                                   "crotales de saneamiento para ser cargado en los lectores"));
    oExportar = f.oAceptar;
    oExportar->setObjectName(QStringLiteral("oExportar"));
    oExportar->setText(QStringLiteral("&Exportar"));
    oCancelar = f.oCancelar;
    connect(oExportar, &QPushButton::clicked, this, &TFrmVarExpJunta::ExportarClick);

    // The non-registered ewes are opened only with crossbreeding set, so oDbfOtras may stay null;
    // Exportar tests lCruce again before using it.
    oDbfGenealo = openNamed(this, "oDbfGenealo", QStringLiteral("genealo.dat"));
    oDbfAuxiliar = openNamed(this, "oDbfAuxiliar", QStringLiteral("fundacio.dat"));
    oDbfEquivale = openNamed(this, "oDbfEquivale", QStringLiteral("equivale.dat"));
    if (kit::AppData().lCruce()) oDbfOtras = openNamed(this, "oDbfOtras", QStringLiteral("otras.dat"));
    oDbfSanas = openNamed(this, "oDbfSanas", QStringLiteral("saneadas.dat"));
    oDbfTblBolos = openNamed(this, "oDbfTblBolos", QStringLiteral("tblbolos.dat"));
    oDbfMaedi = openNamed(this, "oDbfMaedi", QStringLiteral("maedi.dat"));
}

void TFrmVarExpJunta::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

QString TFrmVarExpJunta::EvalMaedi(const QString& codigo)
{
    // A blank code, or a maedi table that cannot be opened, gives " ", meaning no mark.
    if (codigo.trimmed().isEmpty() || !openArea(oDbfMaedi)) return QStringLiteral(" ");
    TDbfLookup look(*oDbfMaedi);
    xbase::WorkArea& area = look.area();
    area.setOrder("Identific");
    // The tag joins the year to the code: the first key from the code on belongs to the
    // animal when it has any record.
    const std::string clave = GETTEXTO(codigo.leftJustified(kAnchoCodigo, u' ', true));
    area.seek(std::string_view(clave), true);
    return !area.eof() && area.getString("Identific") == clave ? QStringLiteral("M") : QStringLiteral(" ");
}

void TFrmVarExpJunta::addFila(xbase::WorkArea& tabla, const std::string& bolo, const QString& codSana,
                              const QString& maedi)
{
    // The row is appended and committed at once. The tag is cut to kCodSana characters and the
    // mark to one; this method does not check whether the bolus is already present.
    tabla.append();
    tabla.putString("Bolo", bolo);
    tabla.putString("CodSana", GETTEXTO(codSana.left(kCodSana)));
    tabla.putString("Maedi", GETTEXTO(maedi.left(1)));
    tabla.commit();
}

void TFrmVarExpJunta::addAnimal(xbase::WorkArea& tabla, const std::string& bolo, const QString& codigo)
{
    // The tag comes from the sanitation table by code, and the mark from EvalMaedi.
    addFila(tabla, bolo, SEEKSAYCROTAL(oDbfSanas, codigo), EvalMaedi(codigo));
}

int TFrmVarExpJunta::Exportar()
{
    NoticeRef aviso = AVISO(QStringLiteral("Creando ficheros de datos"));
    const QString cDat = GETTMP(QStringLiteral("jta"), QStringLiteral("dbf"));
    const QString cInd = GETTMP(QStringLiteral("jta"), QStringLiteral("ind"));
    std::unique_ptr<xbase::WorkArea> tabla;
    // The guard closes the table before its files are removed and restores the notice on every
    // exit, including engine errors thrown below.
    const auto limpia = qScopeGuard([&] {
        tabla.reset();
        QFile::remove(cDat);
        QFile::remove(cInd);
        ARESTORE(aviso);
    });
    // GETTMP reserves the name with an empty file, which the table replaces.
    QFile::remove(cDat);
    xbase::WorkArea::create(cDat.toStdString(),
                            {{"Bolo", 'C', lecturas::kBoloWidth, 0}, {"CodSana", 'C', kCodSana, 0}, {"Maedi", 'C', 1, 0}});
    tabla = xbase::WorkArea::open(cDat.toStdString(), {false, false, "JUNTATMP"});
    tabla->createIndex(cInd.toStdString(), {{"Bolo", "Bolo", "", false, false}});
    tabla->setOrder("Bolo");
    auto existe = [&tabla](const std::string& bolo) { return tabla->seek(std::string_view(bolo)); };
    // Blank means empty or only spaces.
    auto vacio = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };

    // The farm's own animals of the two registers, found by code from the farm's code on.
    const std::string sigla = GETTEXTO(kit::AppData().cSigla().trimmed());
    auto propios = [&](kit::TDbfDataSet* ds, const char* tag, const char* campo) {
        // With no farm code nothing is taken from the registers, since every code would then match
        // the empty prefix.
        if (!openArea(ds) || sigla.empty()) return;
        TDbfLookup look(*ds);
        xbase::WorkArea& area = look.area();
        area.setOrder(tag);
        // Soft-seeks to the farm code in code order and stops at the first code that no longer
        // starts with it.
        for (area.seek(std::string_view(sigla), true); !area.eof(); area.skip()) {
            const std::string codigo = area.getString(campo);
            if (codigo.compare(0, sigla.size(), sigla) != 0) break;
            const std::string bolo = area.getString("Bolo");
            if (!vacio(bolo)) addAnimal(*tabla, bolo, SETTEXTO(codigo).trimmed());
        }
    };
    propios(oDbfGenealo, "Identific", "Identific");
    propios(oDbfAuxiliar, "Codigo", "Codigo");

    if (openArea(oDbfEquivale)) {
        TDbfLookup look(*oDbfEquivale);
        xbase::WorkArea& area = look.area();
        for (area.goTop(); !area.eof(); area.skip()) {
            const QString codigo = textoDe(area, "Identific");
            const std::string bolo = area.getString("Bolo");
            // Equivalences add only boluses not yet present, so an animal already taken from the
            // registers keeps that row.
            if (codigo.isEmpty() || vacio(bolo) || existe(bolo)) continue;
            addAnimal(*tabla, bolo, codigo);
        }
    }

    if (kit::AppData().lCruce() && openArea(oDbfOtras)) {
        TDbfLookup look(*oDbfOtras);
        xbase::WorkArea& area = look.area();
        for (area.goTop(); !area.eof(); area.skip()) {
            // Ewes with a leaving date are skipped.
            if (!area.getDate("FechaBaja").empty()) continue;
            const QString codSana = textoDe(area, "CodSana");
            const QString crotal = CROTALOTRAS(codSana);
            const QString maedi =
                codSana.isEmpty() ? QString() : (textoDe(area, "Maedi") == u"S" ? QStringLiteral("M") : QStringLiteral(" "));
            // Both boluses of a ewe get a row with the same tag and mark.
            for (const char* campo : {"Bolo", "Bolo2"}) {
                const std::string bolo = area.getString(campo);
                if (!vacio(bolo)) addFila(*tabla, bolo, crotal, maedi);
            }
        }
    }

    const int modelo = modeloLector();
    // Model 3 writes into DATOS\TMP, and every other model into DATOS.
    const QString fichero = modelo == 3 ? QStringLiteral("DATOS\\TMP\\EQUIVALE.TXT") : QStringLiteral("DATOS\\EQUIVALE.TXT");
    QByteArray datos;
    int lineas = 0;
    for (tabla->goTop(); !tabla->eof(); tabla->skip()) {
        const QByteArray bolo = QByteArray::fromStdString(tabla->getString("Bolo"));
        QByteArray crotal = QByteArray::fromStdString(tabla->getString("CodSana"));
        // Spaces inside the tag are removed and the tag is padded back to kCodSana, so "AB 12"
        // becomes "AB12" followed by ten spaces.
        crotal.replace(' ', QByteArray());
        crotal = crotal.leftJustified(kCodSana, ' ', true);
        const QByteArray maedi = QByteArray::fromStdString(tabla->getString("Maedi")).leftJustified(1, ' ', true);
        const QByteArray texto = linea(modelo, bolo, crotal, maedi, [&] {
            return QByteArray::fromStdString(GETTEXTO(SETCODBOLO(oDbfTblBolos, SETTEXTO(bolo.toStdString()))));
        });
        // Rows that give no line are skipped, so a model without lines leaves `lineas` at 0.
        if (texto.isEmpty()) continue;
        // Model 3 gets a header before its first data line; the header is not counted.
        if (modelo == 3 && lineas == 0) datos += "Bolo|Oveja" + kFinLinea;
        datos += texto + kFinLinea;
        ++lineas;
    }
    // The reader must never be handed a cut list: the previous one stays until this one is whole.
    if (!kit::writeWhole(kit::localPath(fichero), datos)) {
        ERROR(QStringLiteral("Error al crear el fichero: ") + kit::shownPath(fichero));
        // Returning 0 means ExportarClick shows no success message and does not call the reader;
        // the error has already been shown.
        return 0;
    }
    return lineas;
}

void TFrmVarExpJunta::ExportarClick()
{
    int lineas = 0;
    try {
        // An engine error is shown and counts as no lines. The form closes in every case.
        lineas = Exportar();
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
    if (lineas > 0) {
        MSGAVISO(QStringLiteral("Exportados ") + QString::number(lineas) + QStringLiteral(" registros"));
        LLAMADAMT(QStringLiteral("C"));
    }
    done(kit::IdOk);
}

void MNUVAREXPJUNTA(QWidget* owner)
{
    if (MUESTRAFORM(QStringLiteral("TFrmVarExpJunta"))) return;
    TFrmVarExpJunta* form = nullptr;
    try {
        form = new TFrmVarExpJunta(owner ? owner : kit::mainForm());
    } catch (const xbase::Error& e) {
        // Only xbase::Error from opening the tables is caught here.
        common::sayTableError(e);
        return;
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
