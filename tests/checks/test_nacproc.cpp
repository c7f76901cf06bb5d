// The lists the association corrects by hand: sires that nothing confirms, mothers recorded
// under another flock, and definitive numbers given to more than one lamb.

#include "checks_fixture.h"

#include "checks/FrmNacProcCodMadres.h"
#include "checks/FrmNacProcNumDefDuplicado.h"
#include "../support/otro_puesto.h"
#include "checks/FrmNacProcPadresMN.h"
#include "kit/ArrayBrowse.h"
#include "kit/TaggedText.h"
#include "xbase/dbf.h"

#include <QDir>
#include <QFile>

#include <exception>

using namespace checks_test;

namespace {

// Shared helpers. cordero seeds lambs, campo and cambia read and alter them by provisional number,
// dialogo opens a form on the 2023 lambing period, and filas and log read back what a list shows
// and what a run wrote.
class NacProc : public ChecksTest {
protected:
    static void cordero(const char* numProv, const char* madre, const char* fecha, const char* padre, const char* numDef)
    {
        // Every seeded lamb is female and single, with a removal date, reason and IGP state. The
        // duplicate test checks that taking a number away clears the first three and sets the
        // state to A.
        parto({{"NumProv", numProv}, {"Sexo", "H"}, {"Madre", madre}, {"FechaParto", fecha}, {"Padre", padre},
               {"NCrias", "1"}, {"NumDef", numDef}, {"FechaBaja", "01/06/23"}, {"Motivos", "REPOSICION"},
               {"EstadoIgp", "B"}});
    }
    // A lamb record's field, trimmed.
    static std::string campo(const std::string& numProv, const char* field)
    {
        // Scans by record number, not by index, and returns the first lamb with that provisional
        // number. FechaBaja is read as a date and formatted; every other field is read as text. A
        // missing lamb fails the test and yields an empty string.
        auto area = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
        for (uint32_t r = 1; r <= area->recCount(); ++r) {
            area->goTo(r);
            if (QString::fromStdString(area->getString("NumProv")).trimmed().toStdString() != numProv) continue;
            if (std::string(field) == "FechaBaja") return DTOC2(area->getDate(field)).trimmed().toStdString();
            return QString::fromStdString(area->getString(field)).trimmed().toStdString();
        }
        ADD_FAILURE() << "no lamb " << numProv;
        return {};
    }
    static void cambia(const std::string& numProv, const char* field, const std::string& value)
    {
        // Opens the table for writing with its index, so the index is updated too. Every matching
        // record is locked before its write; a refused lock fails the test and leaves the helper.
        auto area = xbase::WorkArea::open("nacimien.dat", {true, false, ""});
        area->openIndex("nacimien.ind");
        for (uint32_t r = 1; r <= area->recCount(); ++r) {
            area->goTo(r);
            if (QString::fromStdString(area->getString("NumProv")).trimmed().toStdString() != numProv) continue;
            ASSERT_TRUE(area->lockRecord());
            area->putString(field, value);
            area->commit();
            area->unlockAll();
        }
    }
    template <class Form>
    static std::unique_ptr<Form> dialogo()
    {
        // Events are processed after show so the form's startup runs before the period is set. The
        // period 01/01/23–31/12/23 covers every lamb these tests seed.
        auto form = std::make_unique<Form>();
        form->show();
        QCoreApplication::processEvents();
        form->oDesde->setText(QStringLiteral("01/01/23"));
        form->oHasta->setText(QStringLiteral("31/12/23"));
        return form;
    }
    static QStringList filas(const checks::TFrmNacProcMarcas& l)
    {
        QStringList out;
        // Cells are joined with '|', so an empty cell shows as two adjacent bars; for example, a
        // row with an empty first column starts with "|".
        for (const QStringList& r : l.oBrowse->rows()) out << r.join(QLatin1Char('|'));
        return out;
    }
    static QByteArray log(const QString& prefijo)
    {
        // Exactly one file in Log must start with the prefix. Zero files, or more than one, fail
        // the test and give an empty array.
        const QStringList files = QDir(QStringLiteral("Log")).entryList({prefijo + QStringLiteral("*")}, QDir::Files, QDir::Name);
        if (files.size() != 1) {
            ADD_FAILURE() << "log files " << files.join(QLatin1Char(',')).toStdString();
            return {};
        }
        QFile f(QDir(QStringLiteral("Log")).filePath(files[0]));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Five lambs by the same sires. 23E001's number is in no register, so it is listed as "(No
// existe)". 23E002's register has a parentage test, so it is not listed. 23E003's register has the
// sire unconfirmed, so it is listed. 23E004's register names ABAB900001 while the lamb says
// CDAB900001, so it is listed with the register's sire last. 23E005's mother was covered by that
// sire 145 days before the birth (11/10/22 to 05/03/23), so it is not listed.
TEST_F(NacProc, SiresThatNothingConfirmsAreListedAndErased)
{
    cordero("23E001", "ABAB000101", "01/03/23", "ABAB900001", "ABAB009999"); // in no register
    cordero("23E002", "ABAB000102", "02/03/23", "ABAB900001", "ABAB000901"); // a parentage test
    genealo({{"Identific", "ABAB000901"}, {"Sexo", "H"}, {"Padre", "ABAB900001"}, {"Paternidad", "P"}});
    cordero("23E003", "ABAB000103", "03/03/23", "ABAB900001", "ABAB000902"); // nothing confirms
    genealo({{"Identific", "ABAB000902"}, {"Sexo", "H"}, {"Padre", "ABAB900001"}});
    cordero("23E004", "ABAB000104", "04/03/23", "CDAB900001", "ABAB000903"); // the register says another code
    genealo({{"Identific", "ABAB000903"}, {"Sexo", "H"}, {"Padre", "ABAB900001"}, {"Paternidad", "P"}});
    cordero("23E005", "ABAB000105", "05/03/23", "ABAB900002", "ABAB000904"); // a covering 145 days before
    bajas({{"Identific", "ABAB000904"}, {"Sexo", "H"}, {"Padre", "ABAB900002"}});
    cub({{"Madre", "ABAB000105"}, {"Padre", "ABAB900002"}, {"Fecha", "11/10/22"}, {"Tipo", "M"}});

    auto form = dialogo<TFrmNacProcPadresMN>();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNacProcPadresMNMostrar").handle([&](QDialog& d) {
        auto& l = static_cast<checks::TFrmNacProcMarcas&>(d);
        EXPECT_EQ(filas(l), QStringList({"|ABAB000101|01/03/23|ABAB900001|23E001|ABAB009999|(No existe)|",
                                         "|ABAB000103|03/03/23|ABAB900001|23E003|ABAB000902||",
                                         "|ABAB000104|04/03/23|CDAB900001|23E004|ABAB000903||ABAB900001"}));
        EXPECT_EQ(l.oTotal->lines(), QStringList({"<#0000FF><b>3</b><#000000> Padres no confirmados"}));
        EXPECT_EQ(l.oMarcas->lines(), QStringList({"No hay padres marcados para borrar"}));
        EXPECT_FALSE(l.oAccion->isEnabled());
        // Marking rows 0 and 2 makes the count 2 and enables the action.
        l.Marca(0);
        l.Marca(2);
        EXPECT_EQ(l.oMarcas->lines(), QStringList({"<#0000FF><b>2</b><#000000> Padres marcados para borrar"}));
        EXPECT_TRUE(l.oAccion->isEnabled());
        l.oBrowse->setCurrentRow(0);
        // Removing a marked row is refused with the error queued below. Removing unmarked row 1
        // (23E003) leaves two rows.
        l.QuitarLinea(); // refused: marked
        l.oBrowse->setCurrentRow(1);
        l.QuitarLinea();
        EXPECT_EQ(l.aDatos.size(), 2u);
        // A lamb changed since the list was made is left alone.
        cambia("23E004", "Padre", "ABAB900002");
        l.oAccion->click();
        EXPECT_EQ(filas(l), QStringList({"|ABAB000104|04/03/23|CDAB900001|23E004|ABAB000903||ABAB900001"}));
        EXPECT_EQ(l.nMarca, 0);
        l.oCancelar->click();
        return 0;
    });
    msgs.expectError("La línea se encuentra marcada para borrar el padre");
    msgs.expect("MSGNOSI", "¿Borrar en partos los padres no confirmados de los corderos señalados?").answer(true);
    msgs.expect("MSGAVISO", "Borrados 1 padres no confirmados");
    form->oAceptar->click();
    msgs.verify();
    EXPECT_EQ(campo("23E001", "Padre"), "");
    EXPECT_EQ(campo("23E003", "Padre"), "ABAB900001");
    EXPECT_EQ(campo("23E004", "Padre"), "ABAB900002");
    // The log has fixed-width columns and ends with CR LF and the byte 0x1A.
    EXPECT_EQ(log(QStringLiteral("Padres MN borrados ")),
              QByteArray("ABAB000101  01/03/23  ABAB900001  23E001    ABAB009999  (No existe)            \r\n\x1a"));
    // The name is the prefix, eight digits, a space, six digits and ".Log".
    EXPECT_TRUE(QDir(QStringLiteral("Log")).entryList(QDir::Files)[0].contains(QRegularExpression(
        QStringLiteral("^Padres MN borrados \\d{8} \\d{6}\\.Log$"))));

    // The same period again: the rows kept, the tables not read.
    cordero("23E006", "ABAB000106", "06/03/23", "ABAB900001", "ABAB009998");
    msgs.clearRecords();
    msgs.expectDialog("TFrmNacProcPadresMNMostrar").handle([&](QDialog& d) {
        auto& l = static_cast<checks::TFrmNacProcMarcas&>(d);
        EXPECT_EQ(filas(l), QStringList({"|ABAB000104|04/03/23|CDAB900001|23E004|ABAB000903||ABAB900001"}));
        l.oCancelar->click();
        return 0;
    });
    form->oAceptar->click();
    EXPECT_EQ(msgs.count("PROCESANDO"), 0);
}

// The register's word confirms its sire: a parentage test ("P", "A" or "N") or its own record of
// a conception by insemination ("I") or embryo ("C"); a natural mating ("M") or nothing does not.
TEST_F(NacProc, TheRegistersWordConfirmsTheSire)
{
    // Each case makes a lamb numbered by its position and a register with one field set. For
    // example, the third case gives lamb 23G003, mother ABAB000163 and register ABAB000913 with
    // Cubricion "M", so that lamb is listed. Unconfirmed rows are expected in the order the lambs
    // were made.
    const struct {
        const char* campo;
        const char* valor;
        bool confirma;
    } cases[] = {
        {"Cubricion", "I", true},   {"Cubricion", "C", true},   {"Cubricion", "M", false},  {"Cubricion", "", false},
        {"Paternidad", "P", true},  {"Paternidad", "A", true},  {"Paternidad", "N", true},  {"Paternidad", "M", false},
    };
    QStringList sinConfirmar;
    int n = 0;
    for (const auto& c : cases) {
        const std::string k = std::to_string(++n);
        cordero(("23G00" + k).c_str(), ("ABAB00016" + k).c_str(), "01/03/23", "ABAB900001", ("ABAB00091" + k).c_str());
        genealo({{"Identific", "ABAB00091" + k}, {"Sexo", "H"}, {"Padre", "ABAB900001"}, {c.campo, c.valor}});
        if (!c.confirma)
            sinConfirmar << QString::fromStdString("|ABAB00016" + k + "|01/03/23|ABAB900001|23G00" + k + "|ABAB00091" + k + "||");
    }
    auto form = dialogo<TFrmNacProcPadresMN>();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNacProcPadresMNMostrar").handle([&](QDialog& d) {
        auto& l = static_cast<checks::TFrmNacProcMarcas&>(d);
        EXPECT_EQ(filas(l), sinConfirmar);
        l.oCancelar->click();
        return 0;
    });
    form->oAceptar->click();
    msgs.verify();
}

// A mother's first two letters take the third and fourth letters of the lamb's number. For
// example, CDEF123456 with lamb CDAB000555 becomes ABEF123456. 23G002 already matches and is not
// listed. 23G003 is listed even with an empty sire.
TEST_F(NacProc, MothersUnderAnotherFlockTakeTheLambsOriginFlock)
{
    cordero("23G001", "CDEF123456", "01/03/23", "ABAB900001", "CDAB000555");
    cordero("23G002", "ABEF123457", "02/03/23", "ABAB900001", "CDAB000556"); // already right
    cordero("23G003", "EFAB000101", "03/03/23", "", "ABAB000557");
    cordero("23G004", "CDAB000102", "04/03/23", "ABAB900002", "ABAB000558");
    auto form = dialogo<TFrmNacProcCodMadres>();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNacProcCodMadresMostrar").handle([&](QDialog& d) {
        auto& l = static_cast<checks::TFrmNacProcMarcas&>(d);
        EXPECT_EQ(filas(l), QStringList({"|04/03/23|ABAB900002|23G004|ABAB000558|CDAB000102|ABAB000102",
                                         "|01/03/23|ABAB900001|23G001|CDAB000555|CDEF123456|ABEF123456",
                                         "|03/03/23||23G003|ABAB000557|EFAB000101|ABAB000101"}));
        EXPECT_EQ(l.oTotal->lines(), QStringList({"<#0000FF><b>3</b><#000000> Madres incorrectas"}));
        // Sorted by the provisional number, the selected row staying selected.
        l.oBrowse->setCurrentRow(2);
        // Sorting by column 3 puts 23G001 first, and the row that was selected (23G003) stays
        // selected.
        l.Ordena(3);
        EXPECT_EQ(l.oBrowse->cell(0, 3), "23G001");
        EXPECT_EQ(l.oBrowse->cell(l.oBrowse->currentRow(), 3), "23G003");
        // The first action changes one mother. SetAll(1) then marks the other two, and the second
        // action changes them and closes the dialog with no rows left. Each action asks once and
        // writes its own log.
        l.Marca(0);
        l.oAccion->click();
        l.SetAll(1);
        EXPECT_EQ(l.oMarcas->lines(), QStringList({"<#0000FF><b>2</b><#000000> Madres marcadas para cambiar"}));
        l.oAccion->click();
        EXPECT_FALSE(l.isVisible()) << "no row left";
        return 0;
    });
    const QString pregunta = QStringLiteral("¿Cambiar en partos la sigla de ubicación de las madres de los corderos señalados?");
    msgs.expect("MSGNOSI", pregunta).answer(true);
    msgs.expect("MSGAVISO", "Cambiado 1 código de madre");
    msgs.expect("MSGNOSI", pregunta).answer(true);
    msgs.expect("MSGAVISO", "Cambiados 2 códigos de madres");
    form->oAceptar->click();
    msgs.verify();
    EXPECT_EQ(campo("23G001", "Madre"), "ABEF123456");
    EXPECT_EQ(campo("23G002", "Madre"), "ABEF123457");
    EXPECT_EQ(campo("23G003", "Madre"), "ABAB000101");
    EXPECT_EQ(campo("23G004", "Madre"), "ABAB000102");
    const QStringList files = QDir(QStringLiteral("Log")).entryList({QStringLiteral("Códigos de madres cambiados *")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    QList<QByteArray> logs;
    for (const QString& f : files) {
        QFile file(QDir(QStringLiteral("Log")).filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        logs << file.readAll();
    }
    // The two logs are sorted by content, so the check does not depend on how their names order.
    // The second log holds both changed rows.
    std::sort(logs.begin(), logs.end());
    EXPECT_EQ(logs, QList<QByteArray>({"01/03/23  ABAB900001  23G001    CDAB000555  CDEF123456  ABEF123456  \r\n\x1a",
                                       "04/03/23  ABAB900002  23G004    ABAB000558  CDAB000102  ABAB000102  \r\n"
                                       "03/03/23              23G003    ABAB000557  EFAB000101  ABAB000101  \r\n\x1a"}));
}

// An empty end date is refused. With the date set but nothing to report, each form shows its own
// error and stays open.
TEST_F(NacProc, ListsWithoutRowsSaySoAndAnEmptyEndDateIsRefused)
{
    kit::ScriptedMessages msgs;
    auto padres = dialogo<TFrmNacProcPadresMN>();
    padres->oHasta->clear();
    msgs.expectError("Ha de indicar la fecha final de la paridera");
    padres->oAceptar->click();
    padres->oHasta->setText(QStringLiteral("31/12/23"));
    msgs.expectError("No hay padres de monta natural no confirmados con las condiciones indicadas");
    padres->oAceptar->click();
    auto madres = dialogo<TFrmNacProcCodMadres>();
    msgs.expectError("No hay madres en distinta ganadería que los hijos con las condiciones indicadas");
    madres->oAceptar->click();
    EXPECT_TRUE(madres->isVisible());
}

// Duplicates are grouped by the number's last eight characters, the keys in aDatos. 23F001 and
// 23F002 share AB000951, and 23F003 and 23F004 share AB000952. ABAB009998 has no register, so it
// is not reported. Anterior and Siguiente step between groups. Borrar takes the number from the
// selected lamb, and the group goes away once one lamb is left with it.
TEST_F(NacProc, DuplicateDefinitiveNumbersAreSteppedThroughAndTakenAway)
{
    genealo({{"Identific", "ABAB000951"}, {"Sexo", "H"}});
    genealo({{"Identific", "ABAB000952"}, {"Sexo", "H"}});
    cordero("23F001", "ABAB000161", "01/03/23", "ABAB900001", "ABAB000951");
    cordero("23F002", "ABAB000162", "02/03/23", "ABAB900002", "CDAB000951");
    cordero("23F003", "ABAB000163", "03/03/23", "ABAB900001", "ABAB000952");
    cordero("23F004", "ABAB000164", "04/03/23", "ABAB900001", "ABAB000952");
    // However often a number in no register repeats, it is not reported.
    cordero("23F005", "ABAB000165", "05/03/23", "ABAB900001", "ABAB009998");
    cordero("23F006", "ABAB000166", "06/03/23", "ABAB900001", "ABAB009998");
    auto form = std::make_unique<TFrmNacProcNumDefDuplicado>();
    form->show();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNacProcNumDefDuplShow").handle([&](QDialog& d) {
        auto& s = static_cast<TFrmNacProcNumDefDuplShow&>(d);
        EXPECT_EQ(s.aDatos, QStringList({"AB000951", "AB000952"}));
        EXPECT_EQ(s.oBrowse->rowCount(), 2);
        EXPECT_EQ(s.oBrowse->cell(1, 1), "23F002");
        EXPECT_EQ(s.oNumProv->text(), "23F001");
        EXPECT_FALSE(s.oAnterior->isEnabled());
        EXPECT_TRUE(s.oSiguiente->isEnabled());
        s.oSiguiente->click();
        EXPECT_TRUE(s.oAnterior->isEnabled());
        EXPECT_FALSE(s.oSiguiente->isEnabled());
        EXPECT_EQ(s.oBrowse->cell(0, 1), "23F003");
        s.oAnterior->click();
        s.oBrowse->setCurrentRow(0);
        s.oBorrar->click();
        EXPECT_EQ(s.aDatos, QStringList({"AB000952"}));
        EXPECT_EQ(s.oBrowse->cell(0, 1), "23F003");
        EXPECT_FALSE(s.oAnterior->isEnabled());
        EXPECT_FALSE(s.oSiguiente->isEnabled());
        s.oBorrar->click();
        EXPECT_FALSE(s.isVisible());
        return 0;
    });
    form->oAceptar->click();
    msgs.verify();
    // Taking the number away also clears the removal date, sire and reason and sets the state to
    // A. The other lamb of each pair keeps its number.
    EXPECT_EQ(campo("23F001", "NumDef"), "");
    EXPECT_EQ(campo("23F001", "FechaBaja"), "");
    EXPECT_EQ(campo("23F001", "Padre"), "");
    EXPECT_EQ(campo("23F001", "Motivos"), "");
    EXPECT_EQ(campo("23F001", "EstadoIgp"), "A");
    EXPECT_EQ(campo("23F002", "NumDef"), "CDAB000951");
    EXPECT_EQ(campo("23F003", "NumDef"), "");
    EXPECT_EQ(campo("23F004", "NumDef"), "ABAB000952");

    // Nothing left to report.
    msgs.expectError("No existen números definitivos duplicados");
    form->oAceptar->click();
}

// Taking a duplicate number away while another station changes or deletes the same lamb: nothing
// of either is lost without the user being told (see otro_puesto.h).
TEST_F(NacProc, TakingANumberAwayLooksAgainAtTheLamb)
{
    genealo({{"Identific", "ABAB000951"}, {"Sexo", "H"}});
    const otro_puesto::Caso caso{
        "Números definitivos duplicados",
        {"nacimien.dat", "nacimien.ind", 1},
        {{"Comentario", "OTRO"}},
        {{"NumDef", ""}, {"Padre", ""}},
        "Padre",
        "ABAB900002",
        QStringLiteral("Otro usuario ha borrado este registro mientras lo editaba"),
        [](kit::ScriptedMessages& msgs, const otro_puesto::Caso::Paso& mientras, const otro_puesto::Caso::Paso& cajas) {
            // Selects the first lamb, runs the other station's change and its expected messages,
            // then presses Borrar. It answers IdCancel while the dialog is still open, so the form
            // ends there.
            auto form = std::make_unique<TFrmNacProcNumDefDuplicado>();
            form->show();
            msgs.expectDialog("TFrmNacProcNumDefDuplShow").handle([&](QDialog& d) {
                auto& s = static_cast<TFrmNacProcNumDefDuplShow&>(d);
                s.oBrowse->setCurrentRow(0);
                mientras();
                cajas();
                s.oBorrar->click();
                return s.isVisible() ? int(kit::IdCancel) : 0;
            });
            form->oAceptar->click();
        },
        {{"NumProv", "23F009"}, {"NumDef", "ABAB000169"}, {"Madre", "ABAB000109"}, {"FechaParto", "05/03/23"},
         {"Padre", "ABAB900001"}, {"Sexo", "H"}},
        true,
        // The lamb's twin.
        {{"NumProv", "23F003"}, {"NumDef", "ABAB000951"}, {"Madre", "ABAB000161"}, {"FechaParto", "01/03/23"},
         {"Padre", "ABAB900001"}, {"Sexo", "M"}}};
    otro_puesto::prueba(caso, [] {
        // Each run of the case starts from a rebuilt lambing table holding only the pair that
        // shares AB000951.
        QFile::remove("nacimien.dat");
        QFile::remove("nacimien.ind");
        makeCatalogTable("nacimien.dat", "nacimien.ind", "PARTO", ESTRUCTURA("PARTO"));
        cordero("23F001", "ABAB000161", "01/03/23", "ABAB900001", "ABAB000951");
        cordero("23F002", "ABAB000162", "02/03/23", "ABAB900002", "CDAB000951");
    });
}

// The drive fills as a lamb loses its duplicate number: the failure is told once (the tables'
// and working orders' closing, refused too, adds nothing), the correction ends, its dialog is not
// shown again, and the lamb keeps its number.
TEST_F(NacProc, ADriveFullTakingANumberAwayIsToldOnceAndEndsTheCorrection)
{
    genealo({{"Identific", "ABAB000951"}, {"Sexo", "H"}});
    cordero("23F001", "ABAB000161", "01/03/23", "ABAB900001", "ABAB000951");
    cordero("23F002", "ABAB000162", "02/03/23", "ABAB900002", "CDAB000951");
    auto form = std::make_unique<TFrmNacProcNumDefDuplicado>();
    form->show();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNacProcNumDefDuplShow").handle([&](QDialog& d) {
        auto& s = static_cast<TFrmNacProcNumDefDuplShow&>(d);
        // The drive counts as full for nacimien only while the handler runs. Borrar on 23F002 must
        // report the failure, not throw it, and must close the dialog.
        FullDriveFrom full(QStringLiteral("nacimien"));
        s.oBrowse->setCurrentRow(1);
        EXPECT_NO_THROW(s.oBorrar->click());
        EXPECT_FALSE(s.isVisible());
        return 0;
    });
    msgs.expectError("Error escribiendo el fichero nacimien.ind: no queda espacio libre en el disco");
    form->oAceptar->click();
    QCoreApplication::processEvents();
    msgs.verify();
    EXPECT_FALSE(form->isVisible());
    // The form is destroyed before the lamb is read back; the lamb must keep CDAB000951.
    form.reset();
    EXPECT_EQ(campo("23F002", "NumDef"), "CDAB000951");
}

// The tables closed after a failure told: what their closing meets is told as well, once, unless
// it is the same refusal again (the drive that refused the process's write refusing the closing's
// too, which the test above sees adding nothing).
TEST_F(NacProc, ClosingAfterAFailureTellsAnotherFailureItMeets)
{
    struct Case {
        const char* what;
        std::exception_ptr told;
        bool closingTold;
    };
    // Both failures are told before closing, with Extra.dat's closing refused by the full drive.
    // After a damaged register, that refusal is told. After a refused write, it is the same
    // refusal again and adds nothing.
    const Case cases[] = {
        {"a damaged register told",
         std::make_exception_ptr(xbase::CorruptFile("El fichero Genealo.dat está dañado", "Genealo.dat")), true},
        {"a refused write told",
         std::make_exception_ptr(xbase::FileRefused("Error escribiendo el fichero nacimien.ind", "nacimien.ind")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xbase::DbfTable::create("Extra.dat", {{"Ident", 'C', 10, 0}});
        auto form = std::make_unique<TFrmNacProcNumDefDuplicado>();
        // A table of the dialog alone on its file: its appends wait for its closing to be written.
        auto* extra = new kit::TDbfDataSet(nullptr, form.get());
        extra->cName = QStringLiteral("Extra.dat");
        extra->lExclusive = true;
        extra->open();
        ASSERT_TRUE(extra->append());
        extra->putString(QStringLiteral("Ident"), QStringLiteral("ABAB000101"));
        extra->update();
        kit::ScriptedMessages msgs;
        if (c.closingTold) msgs.expectError("Error escribiendo el fichero Extra.dat: no queda espacio libre en el disco");
        {
            FullDriveFrom full(QStringLiteral("Extra"));
            try {
                // Rethrown so that it can be caught as xbase::Error and passed by reference to
                // CierraTablasTrasError.
                std::rethrow_exception(c.told);
            } catch (const xbase::Error& e) {
                form->CierraTablasTrasError(e);
            }
        }
        msgs.verify();
        // In both cases the form is finished and both its tables are closed.
        EXPECT_TRUE(form->Terminado());
        EXPECT_FALSE(extra->isOpen());
        EXPECT_FALSE(form->oDbfPartos->isOpen());
        form.reset();
        // Removed so that the next case creates Extra.dat afresh.
        QFile::remove(QStringLiteral("Extra.dat"));
    }
}

} // namespace
