/*
 * Builds the equivalence files of the handheld readers. A temporary xbase table from
 * OPENFILEEXPEQUI collects transponder and text rows through ADDEXPEQUI, and EXISTEEXPEQUI seeks a
 * transponder in it. EXPORTAREQUIVALENCIAS walks that table in transponder order and writes one
 * line per row in the form of the configured reader model. The extended layout TFrmExtS3 gathers a
 * text file, and when extended a CSV, in memory. Each line expands the four code lines through
 * SetDatos and reader::valorCodigo. Nothing reaches disk until FileClose*, which writes through
 * escribeEntero, so a failed write leaves the previous files where they were.
 */
#include "reader/Equivalencias.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/Lecturas.h"
#include "common/ModelosLector.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/FileBeside.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Width of the IDENTIFIC field; ADDEXPEQUI cuts the display text to it.
constexpr int kIdentific = 32;
const QByteArray kFinLinea = QByteArrayLiteral("\r\n");

// Pads with spaces or cuts to exactly `width`: "ABC" at 5 gives "ABC  ", and "ABCDEFG" at 5 gives
// "ABCDE".
QString ajusta(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

// Rounds, then pads on the left without cutting: 82.6 at width 3 gives " 83", while 1234.6 gives
// "1235", one wider than asked.
QString numero(double value, int width) { return QString::number(qRound(value)).rightJustified(width); }

// `guardado`: where a previous file that could not be put back was left (see kit::commitTogether).
void errorFichero(const QString& fichero, const QString& guardado = QString())
{
    // The shown path comes first; the note on where the previous file was kept follows only when
    // there is one.
    QStringList lineas{QStringLiteral("Error al crear el fichero: ") + kit::shownPath(fichero)};
    if (!guardado.isEmpty()) lineas << guardado;
    ERROR(lineas);
}

// The folder of a file about to be written: the data folder's DATOS may have been removed
// since the program started. False when it cannot be made.
bool creaCarpeta(const QString& fichero)
{
    // mkpath also returns true when the folder already exists, so only a folder that cannot be
    // made fails.
    return QDir().mkpath(QFileInfo(kit::localPath(fichero)).absolutePath());
}

// Writes the files whole, or none of them (the reader takes the two of the extended layout
// together); says which could not be written.
bool escribeEntero(const std::vector<kit::WholeFile>& ficheros)
{
    // All files go to one writeWhole call so they land together; on failure it names the file that
    // failed and where the old one was kept.
    QString fallido, guardado;
    std::vector<kit::WholeFile> locales;
    for (const kit::WholeFile& f : ficheros) locales.push_back({kit::localPath(f.path), f.data});
    if (kit::writeWhole(locales, &fallido, &guardado)) return true;
    errorFichero(fallido, guardado);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Genotypes

QString PS_GENOTIPO(const QString& genotipo)
{
    // Three spaces keep the display column's width. Occurrences are counted: "ARR/VRQ" gives
    // "R/V", "ARR/ARR" gives "2AR", "VRQ/ARQ" gives "VRQ", and "ARQ/ARH" matches no case and gives
    // "---".
    if (genotipo.trimmed().isEmpty()) return QStringLiteral("   ");
    const int arr = int(genotipo.count(QStringLiteral("ARR")));
    const int vrq = int(genotipo.count(QStringLiteral("VRQ")));
    if (arr == 1 && vrq == 1) return QStringLiteral("R/V");
    if (arr == 1 && vrq == 0) return QStringLiteral("ARR");
    if (arr == 2) return QStringLiteral("2AR");
    if (vrq == 1 && arr == 0) return QStringLiteral("VRQ");
    if (vrq == 2) return QStringLiteral("2VR");
    return QStringLiteral("---");
}

QString TFrmExtS3::SetGenotipo(const QString& genotipo)
{
    static const char* const kAlelos[] = {"ARR", "VRQ", "ARQ", "ARH", "AHQ", "ARK"};
    static const char kLetras[] = {'R', 'V', 'Q', 'H', 'H', 'K'};
    auto letra = [](const QString& alelo) -> QChar {
        for (int i = 0; i < 6; ++i)
            if (alelo == QLatin1String(kAlelos[i])) return QLatin1Char(kLetras[i]);
        return QChar();
    };
    const QChar primera = letra(genotipo.mid(0, 3));
    const QChar segunda = letra(genotipo.mid(4, 3));
    const QChar uno = primera.isNull() ? QChar(u' ') : primera;
    if (!segunda.isNull()) return QString(uno) + u'\\' + segunda;
    if (primera.isNull()) return QStringLiteral("   ");
    return QString(uno) + QStringLiteral("\\ ");
}

// ---------------------------------------------------------------------------------------------
// The work table

TFileExpEqui::~TFileExpEqui()
{
    // The area is closed first, so its files are no longer open when they are removed.
    oArea.reset();
    if (!cDat.isEmpty()) QFile::remove(cDat);
    if (!cInd.isEmpty()) QFile::remove(cInd);
}

std::unique_ptr<TFileExpEqui> OPENFILEEXPEQUI()
{
    auto tabla = std::make_unique<TFileExpEqui>();
    tabla->oAviso = AVISO(QStringLiteral("Creando ficheros de equivalencias"));
    tabla->cDat = GETTMP(QStringLiteral("equ"), QStringLiteral("dbf"));
    tabla->cInd = GETTMP(QStringLiteral("equ"), QStringLiteral("ind"));
    // GETTMP reserves the name with an empty file, which the table replaces.
    QFile::remove(tabla->cDat);
    // The table has two character fields: BOLO, lecturas::kBoloWidth wide, and IDENTIFIC,
    // kIdentific wide.
    xbase::WorkArea::create(tabla->cDat.toStdString(), {{"BOLO", 'C', lecturas::kBoloWidth, 0}, {"IDENTIFIC", 'C', kIdentific, 0}});
    tabla->oArea = xbase::WorkArea::open(tabla->cDat.toStdString(), {false, false, "EQUIVTMP"});
    // The index and order on Bolo are what EXISTEEXPEQUI's seek and the export's transponder order
    // rely on.
    tabla->oArea->createIndex(tabla->cInd.toStdString(), {{"Bolo", "Bolo", "", false, false}});
    tabla->oArea->setOrder("Bolo");
    return tabla;
}

// The notice is restored before the table goes, and the destructor then closes the area and
// deletes both files. A null pointer only clears; the result is always true.
bool OPENFILEEXPEQUI(std::unique_ptr<TFileExpEqui>& tabla)
{
    if (tabla) ARESTORE(tabla->oAviso);
    tabla.reset();
    return true;
}

void ADDEXPEQUI(xbase::WorkArea& tabla, const QString& bolo, const QString& texto)
{
    tabla.append();
    tabla.putString("BOLO", bolo.toLatin1().toStdString());
    tabla.putString("IDENTIFIC", GETTEXTO(texto.left(kIdentific)));
    tabla.commit();
}

bool EXISTEEXPEQUI(xbase::WorkArea& tabla, const QString& bolo)
{
    // The key is padded to the field's width so it compares like the stored fixed-width BOLO
    // value.
    const std::string clave = bolo.leftJustified(lecturas::kBoloWidth).toLatin1().toStdString();
    return tabla.seek(std::string_view(clave));
}

namespace reader {

QString ficheroEquivale(const QString& moviDef) { return QLatin1String(MODELOLECTOR(moviDef).cEquivale); }

} // namespace reader

int EXPORTAREQUIVALENCIAS(xbase::WorkArea& tabla, kit::TDbfDataSet* tblBolos, kit::TDbfDataSet* equivale, int ancho)
{
    // Only an empty MoviDef or "0" to "4" is a known model. Any other value, say "7", writes an
    // empty file at model 0's path and returns 0.
    const QString movi = LOADCNFPRG(QStringLiteral("MoviDef")).trimmed();
    static const QStringList kModelos{QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4")};
    const bool conocido = kModelos.contains(movi);
    const int modelo = conocido ? MODELOLECTOR(movi).nModelo : -1;
    const QString fichero = reader::ficheroEquivale(conocido ? movi : QStringLiteral("0"));
    if (!creaCarpeta(fichero)) {
        errorFichero(fichero);
        return -1;
    }
    QByteArray datos;
    if (!conocido) return escribeEntero({{fichero, datos}}) ? 0 : -1;
    // Kept between 0 and the identification width; only model 3 uses it.
    ancho = std::clamp(ancho, 0, lecturas::kIdentificacionWidth);
    int lineas = 0;
    // The order is set again, so lines come out in transponder order whatever order the caller
    // left.
    tabla.setOrder("Bolo");
    for (tabla.goTop(); !tabla.eof(); tabla.skip()) {
        const QByteArray bolo = QByteArray::fromStdString(tabla.getString("BOLO"));
        const QByteArray texto = TEXTOLECTOR(QByteArray::fromStdString(tabla.getString("IDENTIFIC")));
        // Deferred, so SETCODBOLO runs only for the models whose line holds the identification.
        auto identificacion = [&] {
            return SETCODBOLO(tblBolos, QString::fromLatin1(bolo), equivale).toLatin1();
        };
        QByteArray linea;
        // The switch is on the model number from MODELOLECTOR, not on the MoviDef text. Cases 0
        // and 1 write the transponder itself, case 3 writes an unbracketed line cut to `ancho`,
        // and every other number writes the bracketed identification.
        switch (modelo) {
        case 0: linea = "[E" + bolo + "|" + texto.left(16) + "]"; break;
        case 1: linea = "[" + bolo + "|" + texto.left(16) + "]"; break;
        case 3: linea = identificacion() + "|" + texto.left(ancho); break;
        default: linea = "[" + identificacion() + "|" + texto.left(16) + "]"; break;
        }
        datos += linea + kFinLinea;
        ++lineas;
    }
    // Returns the line count, or -1 once errorFichero has shown the failure.
    return escribeEntero({{fichero, datos}}) ? lineas : -1;
}

// ---------------------------------------------------------------------------------------------
// The extended layout

TExpEquivItem& TExpEquivItem::New(const QString& identific)
{
    *this = TExpEquivItem();
    cIdentific = identific;
    return *this;
}

void TFrmExtS3::SetOpciones()
{
    // Each "/XY" becomes the two-letter option "XY" and each other character becomes a
    // one-character option, kept once: "/ID-/FN-/HI" gives "ID", "-", "FN", "HI". A "/" with fewer
    // than two characters after it stays as "/".
    aOpciones.clear();
    for (const QString& linea : {cLinea1, cLinea2, cLinea3, cLinea4}) {
        for (int i = 0; i < linea.size(); ++i) {
            QString opcion;
            if (linea[i] == u'/' && i + 2 < linea.size()) {
                opcion = linea.mid(i + 1, 2);
                i += 2;
            } else {
                opcion = linea[i];
            }
            if (!aOpciones.contains(opcion)) aOpciones << opcion;
        }
    }
}

bool TFrmExtS3::FileOpenTxt(const QString& fichero)
{
    // Only the folder is made here; the record count and buffer start empty, and nothing is
    // written until close.
    nReg = 0;
    cFileTxt_ = fichero;
    cDatosTxt_.clear();
    lAbiertoTxt_ = creaCarpeta(fichero);
    if (!lAbiertoTxt_) errorFichero(fichero);
    return lAbiertoTxt_;
}

bool TFrmExtS3::FileOpenCSV(const QString& fichero)
{
    // When not extended, nothing opens and this succeeds, matching FileCloseCSV's `!lExtendido`.
    if (!lExtendido) return true;
    cFileCsv_ = fichero;
    cDatosCsv_.clear();
    lAbiertoCsv_ = creaCarpeta(fichero);
    if (!lAbiertoCsv_) {
        errorFichero(fichero);
        return false;
    }
    // The header has "EIC;" and then each trimmed title followed by ';'. Semicolons inside a title
    // become spaces so the header keeps one column per line.
    QString cabecera = QStringLiteral("EIC;");
    for (const QString& titulo : {cTexto1, cTexto2, cTexto3, cTexto4})
        cabecera += QString(titulo.trimmed()).replace(u';', u' ') + u';';
    cDatosCsv_ += QByteArray::fromStdString(GETTEXTO(cabecera)) + kFinLinea;
    return true;
}

QString TFrmExtS3::Identificacion(const QString& bolo)
{
    // The text and CSV lines of one item ask for the same transponder in turn, so SETCODBOLO runs
    // once per transponder; an empty cached result is computed again.
    if (cIdentificacion_.isEmpty() || bolo != cBoloId_) {
        cBoloId_ = bolo;
        cIdentificacion_ = SETCODBOLO(oDbfTblBolos, bolo, oDbfEquivale);
    }
    return cIdentificacion_;
}

bool TFrmExtS3::FileCloseTxt()
{
    // The flag drops before writing, so a second close returns false instead of writing again.
    if (!lAbiertoTxt_) return false;
    lAbiertoTxt_ = false;
    return escribeEntero({{cFileTxt_, cDatosTxt_}});
}

bool TFrmExtS3::FileCloseCSV()
{
    if (!lAbiertoCsv_) return !lExtendido;
    lAbiertoCsv_ = false;
    return escribeEntero({{cFileCsv_, cDatosCsv_}});
}

bool TFrmExtS3::FileClose()
{
    // With one file open, only that one is written; with neither open, FileCloseTxt returns false.
    // Both open means one all-or-nothing write.
    if (!lAbiertoCsv_) return FileCloseTxt();
    if (!lAbiertoTxt_) return FileCloseCSV();
    lAbiertoTxt_ = lAbiertoCsv_ = false;
    return escribeEntero({{cFileTxt_, cDatosTxt_}, {cFileCsv_, cDatosCsv_}});
}

// The buffers stay, but the next FileOpen* clears them.
void TFrmExtS3::FileDiscard() { lAbiertoTxt_ = lAbiertoCsv_ = false; }

void TFrmExtS3::FileWriteTxt(const TExpEquivItem& item)
{
    if (!lAbiertoTxt_) return;
    // The last nLenCod characters of the identification plus the cFrmTxt codes, fitted to
    // nLendisplay. "ES0123456789012" with nLenCod 10 gives "3456789012" before the codes.
    const QString texto = ajusta(item.cIdentific.right(nLenCod) + SetDatos(item, cFrmTxt), nLendisplay);
    cDatosTxt_ += "[" + QByteArray::fromStdString(GETTEXTO(Identificacion(item.cBolo))) + "|" + TEXTOLECTOR(QByteArray::fromStdString(GETTEXTO(texto))) + "]" + kFinLinea;
    ++nReg;
}

void TFrmExtS3::FileWriteCSV(const TExpEquivItem& item)
{
    if (!lExtendido || !lAbiertoCsv_) return;
    QString linea = Identificacion(item.cBolo);
    // The identification, then one semicolon-separated field per code line, in the header's column
    // order.
    for (const QString& campos : {cLinea1, cLinea2, cLinea3, cLinea4}) linea += u';' + SetDatos(item, campos);
    cDatosCsv_ += QByteArray::fromStdString(GETTEXTO(linea)) + kFinLinea;
}

QString TFrmExtS3::SetDatos(const TExpEquivItem& item, const QString& linea) const
{
    // "/TP" stays literal while every other code expands; then the paternity fills it with what
    // fits in 24 characters. With 14 other characters it gets 10; with 27 it gets none. Only the
    // first "/TP" is replaced.
    static const QString kTp = QStringLiteral("/TP");
    QString texto;
    for (int i = 0; i < linea.size(); ++i) {
        if (linea[i] == u'/' && i + 2 < linea.size()) {
            const QString codigo = linea.mid(i + 1, 2);
            texto += codigo == u"TP" ? kTp : reader::valorCodigo(item, codigo, false);
            i += 2;
        } else {
            texto += reader::valorCodigo(item, QString(linea[i]), false);
        }
    }
    const int tp = int(texto.indexOf(kTp));
    if (tp >= 0) {
        // A blank paternity gives five spaces.
        QString paternidad = item.cPaternidad.trimmed().isEmpty() ? QStringLiteral("     ")
                                                                  : GETPATERNIDAD(item.cPaternidad.trimmed());
        const int cabe = std::max(0, 24 - int(texto.size() - kTp.size()));
        texto.replace(tp, kTp.size(), paternidad.left(cabe));
    }
    return texto;
}

std::unique_ptr<TFrmExtS3> LOADFRMMOVI3S()
{
    auto frm = std::make_unique<TFrmExtS3>();
    // Any value other than "1" leaves empty lines and lExtendido false, so only the text file is
    // written.
    if (LOADCNFPRG(QStringLiteral("CnfEquivExt")).trimmed() != u"1") {
        frm->lExtendido = false;
        return frm;
    }
    // When AppData().lCarne() is set, the second and fourth lines drop the /LE and /CE codes and
    // their titles.
    const bool carne = kit::AppData().lCarne();
    frm->cLinea1 = QStringLiteral("/ID-/FN-/HI-/VJ");
    frm->cLinea2 = carne ? QStringLiteral("/SP-/NP-/NC-/UP") : QStringLiteral("/SP-/NP-/NC-/LE-/UP");
    frm->cLinea3 = QStringLiteral("/VG-/AV-/**-/TP-/GN");
    frm->cLinea4 = carne ? QStringLiteral("/SF-/SG-/MD") : QStringLiteral("/SF-/SG-/MD-/CE");
    frm->cTexto1 = QStringLiteral("Iden-NAC-Hija ins-Vieja");
    frm->cTexto2 = carne ? QStringLiteral("Nop-Part-Cord-Ulpar") : QStringLiteral("Nop-Part-Cord-Prod-Ulpar");
    frm->cTexto3 = QStringLiteral("VG-Ano-Estr-Pater-Geno");
    frm->cTexto4 = carne ? QStringLiteral("Filo-Gnom-Maedi") : QStringLiteral("Filo-Gnom-Maedi-Celul");
    // Run after the lines are set, so aOpciones lists these codes.
    frm->SetOpciones();
    return frm;
}

// ---------------------------------------------------------------------------------------------
// The values of the codes

namespace reader {

QString valorCodigo(const TExpEquivItem& it, const QString& codigo, bool letras)
{
    // A flag is its letter or one space, so the column keeps its width either way.
    const auto marca = [](bool on, const char* letra) { return on ? QString::fromLatin1(letra) : QStringLiteral(" "); };
    // A VG score up to 0.01 counts as none and gives three spaces.
    const auto vg3 = [&] { return it.nVg > 0.01 ? numero(it.nVg, 3) : QStringLiteral("   "); };
    if (codigo.size() == 1) {
        switch (codigo[0].unicode()) {
        case ' ':
        case '-':
        // Separators pass through as they are.
        case '_': return codigo;
        case 'A': return marca(it.lInseminada, "A");
        case 'C': return vg3();
        case 'E': return it.cEcografia;
        case 'F': return it.cFilovi;
        case 'G': return PS_GENOTIPO(it.cGenotipo);
        case 'H': return it.cHijaMadreMaedi;
        case 'I': return it.cHijaIa;
        case 'J': return it.cMinPuntos;
        case 'K': return marca(it.lAgalaxia, "K");
        case 'L':
            if (letras) return NUM(it.nLeche, 3);
            // `letras` uses NUM; otherwise milk that rounds to 0 is blank.
            return qRound(it.nLeche) == 0 ? QStringLiteral("   ") : numero(it.nLeche, 3);
        case 'M': return marca(it.lMaedi, "M");
        case 'N': return it.cNoPare;
        case 'O': return marca(it.lOvis, "O");
        case 'P':
            // Births above 9 show as "P9", 4 shows as "P4", and none gives two spaces.
            if (it.nPartos > 9) return QStringLiteral("P9");
            return it.nPartos > 0 ? QStringLiteral("P") + QString::number(it.nPartos) : QStringLiteral("  ");
        case 'R': return it.cTratamiento;
        case 'S': return it.cCelulas;
        case 'T': return it.cGarvenza;
        case 'V': return it.cEdad;
        case 'W': return it.cGenomica;
        // Always written, so a zero gives "X0".
        case 'X': return QStringLiteral("X") + QString::number(it.nCea);
        case 'Z': return it.cSangrar;
        case '*': return it.nEstrellas > 0 ? QStringLiteral("*") + QString::number(it.nEstrellas) : QStringLiteral("  ");
        // Any other character gives an empty string, so SetDatos drops it.
        default: return QString();
        }
    }
    if (codigo == u"ID") return it.cIdentific;
    if (codigo == u"FN") return DTOC2(it.dNacimiento);
    if (codigo == u"HI") return it.cHijaIa;
    if (codigo == u"VJ") return it.cEdad;
    if (codigo == u"SP") return it.cNoPare;
    // Capped at 99, so 7 gives " 7p" and 120 gives "99p". nCrias starts at -1, so an item never
    // filled is blank.
    if (codigo == u"NP")
        return it.nPartos > 0 ? numero(std::min(it.nPartos, 99), 2) + u'p' : QStringLiteral("   ");
    if (codigo == u"NC")
        return it.nCrias > 0 ? numero(std::min(it.nCrias, 99), 2) + u'c' : QStringLiteral("   ");
    // 250.4 gives "250L"; a zero gives four spaces, the width of a filled value.
    if (codigo == u"LE") return qRound(it.nLeche) == 0 ? QStringLiteral("    ") : numero(it.nLeche, 3) + u'L';
    if (codigo == u"UP") return DTOC2(it.dUltimoParto);
    if (codigo == u"VG") return vg3();
    if (codigo == u"AV")
        return it.dFechaVg.empty() ? QStringLiteral("    ") : QString::fromStdString(it.dFechaVg.dtos()).left(4);
    if (codigo == u"**")
        return it.nEstrellas > 0 ? QString::number(it.nEstrellas) + u'*' : QStringLiteral("  ");
    if (codigo == u"GN") return TFrmExtS3::SetGenotipo(it.cGenotipo);
    if (codigo == u"SF") return it.cSangrar;
    if (codigo == u"SG") return it.cGenomica;
    if (codigo == u"MD") return marca(it.lMaedi, "M");
    if (codigo == u"CE") {
        // Zero or fewer gives four spaces; counts above 9999 show as "9999".
        if (it.nNumCelulas <= 0) return QStringLiteral("    ");
        return it.nNumCelulas > 9999 ? QStringLiteral("9999") : numero(it.nNumCelulas, 4);
    }
    return QString();
}

} // namespace reader
