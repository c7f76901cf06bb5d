// The listing of a parlour reader's milk-control file: each transponder resolved through the
// registers, the quantity bounds, the orders, the ewes without a recent lambing, and the
// file's checks.
#include "../herdbook/herdbook_fixture.h"

#include "reports/production/FrmLstMadCtrlLechero.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

using namespace report_test;
using herdbook_test::HerdBookTest;

namespace {

// Each transponder in the file sits in a different place: ABAB000001 in the genealogies, 002 among
// the culled, 003 in the auxiliary register, 004 only in Equivale, 005 in the other register, and
// 0099 nowhere. One listing therefore shows how every source resolves to a code.
class MilkFile : public HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        makeCatalogTable("Equivale.dat", "Equivale.ind", "EQUIVALE", ESTRUCTURAASOCIACION("EQUIVALE"));
        kit::AppData().set("lCruce", true);
        genealo("ABAB000001", "H", "", {{"Bolo", "0724080000000001"}});
        baja("ABAB000002", "H", "01/05/24", {{"Bolo", "0724080000000002"}});
        auxiliar("ABAB000003", {{"Bolo", "0724080000000003"}});
        appendRecord("Equivale.dat", "Equivale.ind", {{"Identific", "ABAB000004"}, {"Bolo", "0724080000000004"}});
        // Also in the genealogies: those give the code.
        appendRecord("Equivale.dat", "Equivale.ind", {{"Identific", "ABAB000009"}, {"Bolo", "0724080000000001"}});
        otra("ABAB000005", "H", "", {{"Bolo", "0724080000000005"}});
        // Lambings at today - 240 (recent) and today - 241 (not).
        births({{.fechaParto = "19/10/23", .numProv = "000001", .sexo = "H", .madre = "ABAB000001"},
                {.fechaParto = "18/10/23", .numProv = "000002", .sexo = "H", .madre = "ABAB000003"}});
    }
    // The file as the reader leaves it: LF line ends, "transponder|ddmmyyyy|x|cc".
    void fichero(const QByteArray& lineas)
    {
        // Opening a QFile WriteOnly truncates it, so each call replaces what an earlier call
        // wrote. The third test relies on this when it rewrites the file. The file is closed when
        // f leaves scope, before any form reads it.
        QFile f(path("leche.seg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lineas);
    }
    // Opens the form with the file's path already typed. Nothing is read until a test asks for the
    // lines or the PDF text.
    std::unique_ptr<TFrmLstMadCtrlLechero> form()
    {
        auto f = open<TFrmLstMadCtrlLechero>();
        f->oFichero->setText(path("leche.seg"));
        return f;
    }
    // The day is fixed so that 19/10/23 is exactly 240 days back (12 days of October, then
    // 30+31+31+29+31+30+31, then 15). ABAB000001's lambing therefore counts as recent, while
    // ABAB000003's, one day older, does not.
    kit::FixedToday today{kit::textToDate("15/06/24")};
};

// Six readings can be used, which gives the total of 6. The 19-character identification, cut to
// its last 16 characters, resolves to ABAB000002.
const QByteArray kFichero = "0724080000000001|15032024|1|1500\n"
                            "9990724080000000002|15032024|1|900\n"   // a longer identification: its last 16 characters
                            "0724080000000003|15032024|1|1200\n"
                            "0724080000000004|15032024|1|700\n"
                            "0724080000000005|15032024|1|800\n"
                            "0724080000000099|15032024|1|600\n"
                            "0724080000000006|15032024|1\n"           // three fields: left out
                            "|15032024|1|500\n";                      // no transponder: left out

TEST_F(MilkFile, EachReadingWithItsAnimal)
{
    kit::ScriptedMessages msgs;
    fichero(kFichero);
    auto f = form();
    const QStringList lines = this->lines(*f);
    EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Transponder Fecha Leche");
    // The code order: the unknown transponder (no code) first.
    const QStringList esperadas{"072408 0000000099 15/03/24 600 Parto no anotado",
                                "ABAB000001 072408 0000000001 15/03/24 1500",
                                "ABAB000002 072408 0000000002 15/03/24 900 Parto no anotado",
                                "ABAB000003 072408 0000000003 15/03/24 1200 Parto no anotado",
                                "ABAB000004 072408 0000000004 15/03/24 700 Parto no anotado",
                                "ABAB000005 072408 0000000005 15/03/24 800 Parto no anotado",
                                "Total 6 ovejas"};
    // The header lines are skipped by finding the first expected line and comparing the slice that
    // starts there. Each transponder prints as a 6-digit group and a 10-digit group, e.g. 072408
    // 0000000099.
    const qsizetype first = lines.indexOf(esperadas.first());
    ASSERT_GE(first, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(first, esperadas.size()), esperadas) << lines.join('\n').toStdString();
}

TEST_F(MilkFile, BoundsAndOrders)
{
    kit::ScriptedMessages msgs;
    fichero("0724080000000001|15032024|1|499\n"
            "0724080000000003|15032024|1|500\n"
            "0724080000000004|15032024|1|2000\n"
            "0724080000000005|15032024|1|2001\n"
            "0724080000000099|31022024|1|1500\n");
    // A bound of 0 means no bound on that side. Both bounds are inclusive: 500 and 2000 stay, 499
    // and 2001 go. orden is the index chosen in oOrden.
    struct Case {
        const char* nombre;
        int desde, hasta, orden;
        QStringList leches;
        QString cabecera;
    } cases[] = {
        {"both bounds kept", 500, 2000, 0, {"1500", "500", "2000"}, " Producción de 500 a 2000 CC"},
        {"only the lower", 500, 0, 3, {"2001", "2000", "1500", "500"}, " Producción de mayor de 500 CC"},
        {"only the upper", 0, 2000, 2, {"499", "500", "2000", "1500"}, " Producción de menor de 2000 CC"},
        {"by transponder", 0, 0, 1, {"499", "500", "2000", "2001", "1500"}, {}},
    };
    // Order 0 lists by code, so 0099 comes first. Order 3 lists by quantity, highest first: 2001,
    // 2000, 1500, 500. With these readings, orders 1 and 2 both come out in transponder order,
    // with 0099 last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        auto f = form();
        f->oProdDesde->setText(QString::number(c.desde));
        f->oProdHasta->setText(QString::number(c.hasta));
        f->oOrden->setCurrentIndex(c.orden);
        const QStringList lines = this->lines(*f);
        QStringList leches;
        for (const QString& l : lines)
            if (l.contains("072408 ")) leches << l.section(' ', l.startsWith("ABAB") ? 4 : 3, l.startsWith("ABAB") ? 4 : 3);
        EXPECT_EQ(leches, c.leches) << lines.join('\n').toStdString();
        if (!c.cabecera.isEmpty()) {
            EXPECT_FALSE(lineWith(lines, c.cabecera.trimmed()).isEmpty()) << lines.join('\n').toStdString();
        }
        // The total counts only the readings kept inside the bounds.
        EXPECT_FALSE(lineWith(lines, QString("Total %1 ovejas").arg(c.leches.size())).isEmpty());
    }
    // A date that is none prints as read.
    auto f = form();
    EXPECT_FALSE(lineWith(this->lines(*f), "072408 0000000099 31022024 1500").isEmpty());
}

TEST_F(MilkFile, NothingToListAndTheFileChecks)
{
    kit::ScriptedMessages msgs;
    // The only line has three fields and is skipped, so no ewe is found and nothing prints.
    fichero("0724080000000001|15032024|1\n");
    {
        auto f = form();
        EXPECT_TRUE(pdfText(*f).isEmpty());
        EXPECT_EQ(ui.errors.last(), "No hay ovejas en el fichero");
    }
    fichero("0724080000000001|15032024|1|700\n");
    {
        auto f = form();
        // A single reading gives the singular "oveja".
        EXPECT_EQ(lineWith(this->lines(*f), "Total"), "Total 1 oveja");
    }
    struct Case {
        const char* fichero;
        const char* mensaje;
    } cases[] = {{"", "Ha de seleccionar el fichero a listar"}, {"falta.seg", "El fichero indicado no se encuentra"}};
    // These are the checks made when listing: an empty path and a path that is not found each stop
    // the listing with their own message. "falta.seg" is given without the working folder, so it
    // is not found.
    for (const Case& c : cases) {
        auto f = form();
        f->oFichero->setText(c.fichero);
        msgs.expectError(c.mensaje);
        EXPECT_TRUE(pdfText(*f).isEmpty());
        EXPECT_TRUE(msgs.allMet()) << c.mensaje;
    }
    // Leaving the field: empty, then a file that is not there.
    auto f = form();
    // Leaving the field uses different texts from the listing checks. Typing into oProdDesde moves
    // the focus out and triggers the check, and the focus is sent back to oFichero each time.
    for (const Case& c : {Case{"", "Ha de indicar el nombre del fichero a importar"},
                          Case{"falta.seg", "No se encuentra el nombre de fichero indicado"}}) {
        type(f->oFichero, c.fichero);
        msgs.expectError(c.mensaje);
        type(f->oProdDesde, "0");
        EXPECT_TRUE(msgs.allMet()) << c.mensaje;
        EXPECT_EQ(QApplication::focusWidget(), f->oFichero);
    }
}

} // namespace
