#pragma once
// The equivalence table of the handheld readers: for each transponder the short text the
// reader displays when it reads it. The work table the exports fill, the file of each reader
// model, and the extended four-line layout with its SEARCH.CSV.

#include "common/Procesando.h"
#include "xbase/date.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace kit { class TDbfDataSet; }
namespace xbase { class WorkArea; }

// The three-character genotype text of the display code G.
QString PS_GENOTIPO(const QString& genotipo);

// The work table (Bolo 16, Identific 32, tagged on Bolo) in the temporary folder, opened
// exclusively, under the notice "Creando ficheros de equivalencias".
struct TFileExpEqui {
    std::unique_ptr<xbase::WorkArea> oArea;
    NoticeRef oAviso;
    QString cDat, cInd;
    ~TFileExpEqui();
};
std::unique_ptr<TFileExpEqui> OPENFILEEXPEQUI();
// Closes the notice and the table and deletes its files.
bool OPENFILEEXPEQUI(std::unique_ptr<TFileExpEqui>& tabla);
// Adds a row to the work table: the transponder as stored, the display text (screen text).
void ADDEXPEQUI(xbase::WorkArea& tabla, const QString& bolo, const QString& texto);
// True when the work table already holds the transponder.
bool EXISTEEXPEQUI(xbase::WorkArea& tabla, const QString& bolo);

// Writes the work table to the equivalence file of the reader model of MoviDef, in transponder
// order; the number of lines written (-1, after the error, when the file cannot be made: the
// caller stops there, before any hand-over to the reader). The
// width is the display text's for model 3 (at most 23).
int EXPORTAREQUIVALENCIAS(xbase::WorkArea& tabla, kit::TDbfDataSet* tblBolos, kit::TDbfDataSet* equivale,
                          int ancho = 23);

// One animal's values for a line of the extended export.
class TExpEquivItem {
public:
    TExpEquivItem& New(const QString& identific);
    QString cIdentific;
    QString cBolo;
    xbase::Date dNacimiento;
    QString cSexo = QStringLiteral(" ");
    QString cHijaIa = QStringLiteral(" ");
    QString cNoPare = QStringLiteral(" ");
    double nLeche = 0;
    int nPartos = 0;
    int nCrias = -1;
    QString cFilovi = QStringLiteral(" ");
    QString cSangrar = QStringLiteral(" ");
    QString cEdad = QStringLiteral(" ");
    QString cGenomica = QStringLiteral(" ");
    QString cGenotipo;
    int nEstrellas = 0;
    double nVg = 0;
    xbase::Date dFechaVg;
    xbase::Date dUltimoParto;
    bool lMaedi = false;
    bool lOvis = false;
    bool lAgalaxia = false;
    QString cEcografia = QStringLiteral(" ");
    QString cTratamiento = QStringLiteral("   ");
    QString cMinPuntos = QStringLiteral("   ");
    QString cHijaMadreMaedi = QStringLiteral(" ");
    bool lInseminada = false;
    QString cCelulas = QStringLiteral(" ");
    int nNumCelulas = 0;
    int nCea = 0;
    QString cPaternidad = QStringLiteral(" ");
    QString cGarvenza = QStringLiteral(" ");
};

// Which values the current layout needs.
struct TExpEquivGetItem {
    bool lEdad = false, lPartos = false, lCrias = false, lNoPare = false, lLeche = false, lGenotipo = false,
         lEstrellas = false, lVgCarne = false, lCea = false, lInseminada = false, lEco = false, lMaedi = false,
         lOvis = false, lAgalaxia = false, lGarvenza = false, lTrat = false, lMinPtos = false, lCelulas = false,
         lNumCelulas = false, lGenomica = false, lHijaMadreMaedi = false, lUltimoParto = false;
};

// The extended layout and the writer of its two files.
class TFrmExtS3 {
public:
    QString cLinea1, cLinea2, cLinea3, cLinea4;
    QString cTexto1, cTexto2, cTexto3, cTexto4;
    QStringList aOpciones;
    QString cFrmTxt;
    int nLendisplay = 16;
    int nLenCod = 10;
    bool lExtendido = true;
    int nReg = 0;
    // SETCODBOLO reads these (null: the default header).
    kit::TDbfDataSet* oDbfTblBolos = nullptr;
    kit::TDbfDataSet* oDbfEquivale = nullptr;

    void SetOpciones();
    // The identification written for a transponder (both files of a line ask for it).
    QString Identificacion(const QString& bolo);
    // The files are gathered in memory and written whole when closed: a file that could not
    // be written is said (false) and the previous one stays.
    bool FileOpenTxt(const QString& fichero);
    bool FileOpenCSV(const QString& fichero);
    bool FileCloseTxt();
    bool FileCloseCSV();
    // Both files together, or neither: the reader takes them as one.
    bool FileClose();
    // Nothing written (a cancelled export).
    void FileDiscard();
    void FileWriteCSV(const TExpEquivItem& item);
    void FileWriteTxt(const TExpEquivItem& item);
    QString SetDatos(const TExpEquivItem& item, const QString& linea) const;
    static QString SetGenotipo(const QString& genotipo);

private:
    QString cBoloId_, cIdentificacion_;
    QString cFileTxt_, cFileCsv_;
    QByteArray cDatosTxt_, cDatosCsv_;
    bool lAbiertoTxt_ = false, lAbiertoCsv_ = false;
};

// The layout of the setting CnfEquivExt: the flock type's default four lines, or nothing.
std::unique_ptr<TFrmExtS3> LOADFRMMOVI3S();

namespace reader {
// The value of one display code (a letter, or two letters of the extended lines) of an item;
// `letras` gives the letter format's forms. Empty for a character that is no code.
QString valorCodigo(const TExpEquivItem& item, const QString& codigo, bool letras);
// The equivalence file of a reader model, relative to the working folder.
QString ficheroEquivale(const QString& moviDef);
} // namespace reader
