// The readings import stopped by a full drive and run again with room: the per-kind file kept for
// the retry gives the tables a run that never stopped gives, each lamb, dead lamb, covering and
// treatment once.

#include "reader_fixture.h"
#include "../xbase/failing_write.h"

#include "reader/ImportMt.h"

#include <algorithm>
#include <limits>

using namespace reader_test;

namespace {

// A non-registered ewe, whose culling treatment ends her stay.
const char* const kBoloOtra = "9410000000000555";

class RetryTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        kit::AppData().set(QStringLiteral("lCruce"), true);
        makeCatalogTable("Otras.dat", "Otras.ind", "OTRAS", ESTRUCTURA("Otras"));
        append("Otras.dat", "Otras.ind", {{"Identific", "ABAB000555"}, {"Sexo", "H"}, {"Bolo", kBoloOtra}});
    }
    // The import of the reader model as its user runs it, giving the natural matings' period up
    // to `hasta` when asked; whatever else it shows is answered with the default button. The
    // boxes' texts, and the error lists its files left.
    QStringList importar(const QString& hasta)
    {
        const bool orlix = LOADCNFPRG(QStringLiteral("MoviDef")) == u"3";
        kit::ScriptedMessages msgs;
        kit::tolerateUnexpectedBoxes(msgs);
        // Asked for a coverings file still to be imported.
        const bool pendientes = !QDir(path("DATOS/TMP")).entryList({"*.txt"}, QDir::Files).isEmpty() ||
                                !QDir(path("DATOS/CUBRICIO")).entryList({"*.txt"}, QDir::Files).isEmpty();
        if (!hasta.isEmpty() && pendientes) msgs.expectDialog("TFrmImpMtGetDia").fill("oHasta", hasta).click("oAceptar");
        if (orlix)
            IMPORTARORLIX();
        else
            IMPORTARMOVITAG();
        QStringList told = msgs.texts();
        for (const char* folder : {"DATOS/PARTOS", "DATOS/CUBRICIO", "DATOS/TRATAMIE"})
            for (const QString& log : QDir(path(folder)).entryList({"*.LOG"}))
                told << readText(QString::fromLatin1(folder) + "/" + log);
        return told;
    }
    // The tables back to empty and the readings files gone; then the line delivered, a typed
    // file of the Orlix model when it starts with its identifier.
    void entregar(const QByteArray& linea)
    {
        SAVECNFPRG(QStringLiteral("MoviDef"), linea.startsWith("XF") ? QStringLiteral("3") : QStringLiteral("2"));
        emptyTable("Nacimien.dat", "Nacimien.ind");
        emptyTable("Cubricio.dat", "Cubricio.Ind");
        emptyTable("Tratamie.dat", "Tratamie.ind");
        {
            auto otras = xbase::WorkArea::open("Otras.dat", {false, false, ""});
            otras->openIndex("Otras.ind");
            otras->goTop();
            otras->putDate("FechaBaja", xbase::Date());
            otras->commit();
        }
        for (const char* folder : {"DATOS/PARTOS", "DATOS/CUBRICIO", "DATOS/TRATAMIE"})
            QDir(path(folder)).removeRecursively();
        deliver("lector.TXT", linea + "\r\n");
    }
    // What the import wrote, each table's records sorted.
    static std::vector<std::vector<std::string>> escrito()
    {
        std::vector<std::vector<std::string>> tablas{
            rows("Nacimien.dat", {"NumProv", "Sexo", "FechaParto", "Padre", "Madre", "NCrias", "Puntos", "EstadoIgp",
                                  "Comentario", "Motivos", "FechaBaja"}),
            rows("Cubricio.dat", {"Padre", "Madre", "Fecha", "Tipo", "Observa"}),
            rows("Tratamie.dat", {"Ident", "Fecha", "Hora", "codigo", "Tratamien"}),
            rows("Otras.dat", {"Identific", "FechaBaja"})};
        for (auto& t : tablas) std::sort(t.begin(), t.end());
        return tablas;
    }
    // The records the import wrote, the culling date of the ewe among them.
    static size_t registros(const std::vector<std::vector<std::string>>& tablas)
    {
        size_t n = 0;
        for (const auto& t : tablas) n += t.size();
        return n - (tablas.back().front() == "ABAB000555 " ? 1 : 0);
    }
};

// A reading of several records, of either reader model, cut at each write of each table it writes
// in turn (between two lambs, two coverings, a covering and its treatment among them), then
// imported again: what is missing is added, what is there is not doubled, and the reading is not
// logged as recorded before.
TEST_F(RetryTest, AReadingCutAtAnyWriteEndsWholeWhenImportedAgain)
{
    const QByteArray p = QByteArray("[P|") + kBoloOveja + "|15032024|08:00|";
    const QByteArray c = QByteArray("[C|") + kBoloOveja;
    const struct {
        const char* what;
        QByteArray linea;
        QString hasta;  // the natural matings' period asked
    } casos[] = {
        {"twins", p + "123|1|124|2||||5]", ""},
        {"triplets", p + "123|1|124|2|125|1||5]", ""},
        {"a live lamb and a dead one", p + "123|1|||||U|5]", ""},
        {"two dead lambs", p + "||||||D|5]", ""},
        {"a natural mating over a period", c + "|01032024|08:00|01|01||]", "31/03/24"},
        {"an insemination with a treatment", c + "|15032024|08:00|01|02|01|]", ""},
        {"the culling of a non-registered ewe", QByteArray("[T|") + kBoloOtra + "|15032024|08:00|05]", ""},
        {"Orlix: twins and a dead lamb", QByteArray("XFP\r\ncabecera\r\n[") + kBoloOveja + "|15032024|08:00|123|1|124|2|||U]", ""},
        {"Orlix: a natural mating over a period", QByteArray("XFC\r\ncabecera\r\n[") + kBoloOveja + "|01032024|08:00|01|01||]",
         "31/03/24"},
        {"Orlix: an insemination with a treatment",
         QByteArray("XFC\r\ncabecera\r\n[") + kBoloOveja + "|15032024|08:00|01|02|01|]", ""},
        {"Orlix: the culling of a non-registered ewe", QByteArray("XFT\r\ncabecera\r\n[") + kBoloOtra + "|15032024|08:00|05]",
         ""},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.what);
        for (const char* tabla : {"Nacimien.dat", "Cubricio.dat", "Tratamie.dat", "Otras.dat"}) {
            SCOPED_TRACE(tabla);
            entregar(k.linea);
            int writes = 0;
            {
                FailingWrite room(tabla, std::numeric_limits<int>::max());
                importar(k.hasta);
                writes = FailingWrite::seen();
            }
            const auto whole = escrito();
            ASSERT_GE(registros(whole), 2u);
            for (int n = 1; n <= writes; ++n) {
                SCOPED_TRACE("the drive full at write " + std::to_string(n) + " of " + std::to_string(writes));
                entregar(k.linea);
                {
                    FailingWrite full(tabla, n);
                    importar(k.hasta);
                }
                const size_t left = registros(escrito());
                const QStringList told = importar(k.hasta);
                EXPECT_EQ(escrito(), whole);
                if (left > 0 && left < registros(whole)) {
                    EXPECT_FALSE(told.join(u'\n').contains(QRegularExpression("ya anotad|ya cubierta|repetido")))
                        << told.join(u'\n').toStdString();
                }
            }
        }
    }
}

// A lambing of the ewe on that date that the reader's is not (entered by hand, with another lamb)
// is the lambing recorded: nothing is added to it.
TEST_F(RetryTest, ALambingRecordedOtherwiseOnThatDateIsLoggedAsRecorded)
{
    entregar(QByteArray("[P|") + kBoloOveja + "|15032024|08:00|123|1|124|2||||5]");
    append("Nacimien.dat", "Nacimien.ind",
           {{"NumProv", "24200"}, {"Sexo", "H"}, {"FechaParto", "15/03/24"}, {"Madre", "ABAB000101"}, {"NCrias", "2"}});
    const QStringList told = importar(QString());
    EXPECT_EQ(rows("Nacimien.dat", {"NumProv"}), std::vector<std::string>{"24200"});
    EXPECT_TRUE(told.contains("Oveja ABAB000101 parto de 15/03/24 ya anotado. Cordero 24123 M, 24124 H. Ptos: 5\r\n"))
        << told.join(u'\n').toStdString();
}

} // namespace
