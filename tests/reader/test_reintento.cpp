// The readings import stopped by a full drive and run again with room: the per-kind file kept for
// the retry gives the tables a run that never stopped gives, each lamb, dead lamb, covering and
// treatment once. A file imported whole and delivered again completes nothing: what the user
// removed since stays removed.

#include "reader_fixture.h"
#include "../xbase/failing_write.h"

#include "reader/ImportMt.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <map>
#include <string>

using namespace reader_test;

namespace {

// A non-registered ewe, whose culling treatment ends her stay.
const char* const kBoloOtra = "9410000000000555";
// A ewe whose lambing and covering of the readings the farm holds before they come.
const char* const kBoloAnotada = "9410000000000103";
// A ewe that aborts.
const char* const kBoloAborto = "9410000000000104";

// A reading of several records, of either reader model.
struct Lectura {
    const char* what;
    QByteArray linea;
    QString hasta;            // the natural matings' period asked
    const char* completada;   // the kind a retry that completes a cut reading tells as imported; null
                              // where what it completes is not counted (dead lambs)
    const char* quitado;      // the table of which the user removes a record the import wrote (of
                              // the non-registered ewes: her leaving); null where an import brings
                              // it back by its own rule
    unsigned registro;        // that record, in the order the import wrote them
    bool anotadas = false;    // ewe ABAB000103's lambing and covering recorded before (anotarAntes)
};

std::vector<Lectura> lecturas()
{
    const QByteArray p = QByteArray("[P|") + kBoloOveja + "|15032024|08:00|";
    const QByteArray c = QByteArray("[C|") + kBoloOveja;
    const QByteArray orlix = QByteArray("XFC\r\ncabecera\r\n[") + kBoloOveja;
    // A line of the ewe of the transponder: her lambing of 15/03/24, her natural mating of 01/03/24
    // (ram 01) and her lambing in the Orlix model, followed by the rest of the fields.
    auto parto = [](const char* bolo, const char* resto) {
        return QByteArray("[P|") + bolo + "|15032024|08:00|" + resto + "]";
    };
    auto cubricion = [](const char* bolo, const char* resto) {
        return QByteArray("[C|") + bolo + "|01032024|08:00|01|01|" + resto + "]";
    };
    auto partoOrlix = [](const char* bolo, const char* resto) {
        return QByteArray("[") + bolo + "|15032024|08:00|" + resto + "]";
    };
    return {
        {"twins", p + "123|1|124|2||||5]", "", "partos", "Nacimien.dat", 2},
        {"triplets", p + "123|1|124|2|125|1||5]", "", "partos", "Nacimien.dat", 1},
        {"a live lamb and a dead one", p + "123|1|||||U|5]", "", nullptr, "Nacimien.dat", 2},
        {"two dead lambs", p + "||||||D|5]", "", nullptr, "Nacimien.dat", 1},
        {"a natural mating over a period", c + "|01032024|08:00|01|01||]", "31/03/24", "cubriciones", "Cubricio.dat", 2},
        {"an insemination with a treatment", c + "|15032024|08:00|01|02|01|]", "", "cubriciones", "Tratamie.dat", 1},
        {"the culling of a non-registered ewe", QByteArray("[T|") + kBoloOtra + "|15032024|08:00|05]", "", "tratamientos",
         "Otras.dat", 1},
        // A lamb of the Orlix model missing from its lambing's date is written by its own rule.
        {"Orlix: twins and a dead lamb", QByteArray("XFP\r\ncabecera\r\n[") + kBoloOveja + "|15032024|08:00|123|1|124|2|||U]",
         "", nullptr, nullptr, 0},
        {"Orlix: a natural mating over a period", orlix + "|01032024|08:00|01|01||]", "31/03/24", "cubriciones",
         "Cubricio.dat", 3},
        {"Orlix: an insemination with a treatment", orlix + "|15032024|08:00|01|02|01|]", "", "cubriciones",
         "Tratamie.dat", 1},
        {"Orlix: the culling of a non-registered ewe", QByteArray("XFT\r\ncabecera\r\n[") + kBoloOtra + "|15032024|08:00|05]",
         "", "tratamientos", "Otras.dat", 1},
        // Lines of several ewes: a culled one's (told, and written), an abortion, two on one
        // date, one recorded before.
        {"lambings of several ewes",
         parto(kBoloBaja, "126|2|||||U|5") + "\r\n" + parto(kBoloAborto, "|||||||") + "\r\n" +
             parto(kBoloOveja, "123|1|124|2||||5") + "\r\n" + parto(kBoloAnotada, "127|2||||||5") + "\r\n" +
             parto(kBoloOveja2, "125|1||||||5"),
         "", "partos", nullptr, 0, true},
        {"natural matings of several ewes over a period, one with an unknown treatment",
         cubricion(kBoloOveja, "77|") + "\r\n" + cubricion(kBoloBaja, "|") + "\r\n" + cubricion(kBoloAnotada, "|") +
             "\r\n" + cubricion(kBoloOveja2, "01|"),
         "31/03/24", "cubriciones", nullptr, 0, true},
        {"treatments of two ewes, the second the culling of a non-registered one",
         QByteArray("[T|") + kBoloOveja + "|15032024|08:00|01]\r\n[T|" + kBoloOtra + "|15032024|08:00|05]", "",
         "tratamientos", nullptr, 0},
        {"Orlix: lambings of several ewes",
         QByteArray("XFP\r\ncabecera\r\n") + partoOrlix(kBoloAborto, "|||||||") + "\r\n" +
             partoOrlix(kBoloOveja, "123|1|124|2|||") + "\r\n" +
             partoOrlix(kBoloAnotada, "127|2|||||") + "\r\n" + partoOrlix(kBoloOveja2, "125|1|||||"),
         "", "partos", nullptr, 0, true},
    };
}

// What an import showed: its boxes' texts, and the lines of the error logs its files left.
struct Dicho {
    QStringList cajas;
    QStringList log;
    QString todo() const { return (cajas + log).join(u'\n'); }
};

class RetryTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        kit::AppData().set(QStringLiteral("lCruce"), true);
        makeCatalogTable("Otras.dat", "Otras.ind", "OTRAS", ESTRUCTURA("Otras"));
        append("Otras.dat", "Otras.ind", {{"Identific", "ABAB000555"}, {"Sexo", "H"}, {"Bolo", kBoloOtra}});
        append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000103"}, {"Sexo", "H"}, {"Bolo", kBoloAnotada}});
        append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000104"}, {"Sexo", "H"}, {"Bolo", kBoloAborto}});
    }
    // Ewe ABAB000103's lambing and natural mating as the readings bring them, recorded before.
    static void anotarAntes()
    {
        append("Nacimien.dat", "Nacimien.ind",
               {{"NumProv", "24127"}, {"Sexo", "H"}, {"FechaParto", "15/03/24"}, {"Madre", "ABAB000103"}, {"NCrias", "1"},
                {"Puntos", "5"}, {"EstadoIgp", "A"}});
        append("Cubricio.dat", "Cubricio.Ind",
               {{"Padre", "ABAB900001"}, {"Madre", "ABAB000103"}, {"Fecha", "01/03/24"}, {"Tipo", "M"}});
    }
    // The import of the reader model as its user runs it, giving the natural matings' period up
    // to `hasta` when asked; whatever else it shows is answered with the default button. The
    // boxes' texts, and the lines of the error logs its files left (taken away, so that the next
    // import's logs are its own).
    Dicho importar(const QString& hasta)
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
        Dicho told{msgs.texts(), {}};
        for (const char* folder : {"DATOS/PARTOS", "DATOS/CUBRICIO", "DATOS/TRATAMIE"})
            for (const QString& log : QDir(path(folder)).entryList({"*.LOG"})) {
                told.log << readText(QString::fromLatin1(folder) + "/" + log).split("\r\n", Qt::SkipEmptyParts);
                QFile::remove(path(QString::fromLatin1(folder) + "/" + log));
            }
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
        quitar("Otras.dat", 1);
        for (const char* folder : {"DATOS/PARTOS", "DATOS/CUBRICIO", "DATOS/TRATAMIE"})
            QDir(path(folder)).removeRecursively();
        deliver("lector.TXT", linea + "\r\n");
    }
    // The reading delivered, put in its kind's folder as the import puts it and not imported:
    // that file.
    QString repartido(const QByteArray& linea)
    {
        entregar(linea);
        if (linea.startsWith("XF")) {
            const QString carpeta = linea.startsWith("XFP")   ? "DATOS/PARTOS"
                                    : linea.startsWith("XFC") ? "DATOS/CUBRICIO"
                                                              : "DATOS/TRATAMIE";
            QDir().mkpath(path(carpeta));
            if (!QFile::rename(path("DATOS/TMP/lector.TXT"), path(carpeta + "/lector.TXT"))) return QString();
        } else {
            kit::ScriptedMessages msgs;
            reader::distributeReadings();
        }
        for (const char* folder : {"DATOS/PARTOS", "DATOS/CUBRICIO", "DATOS/TRATAMIE"})
            for (const QString& f : QDir(path(folder)).entryList({"*.TXT"}, QDir::Files))
                return path(QString::fromLatin1(folder) + "/" + f);
        return QString();
    }
    // The user removes a record of the table (the `n`th in record order); of the non-registered
    // ewes, the leaving of the `n`th.
    static void quitar(const char* tabla, unsigned n)
    {
        const std::map<std::string, std::string> indices{{"Nacimien.dat", "Nacimien.ind"}, {"Cubricio.dat", "Cubricio.Ind"},
                                                         {"Tratamie.dat", "Tratamie.ind"}, {"Otras.dat", "Otras.ind"}};
        const bool otras = std::string(tabla) == "Otras.dat";
        auto area = xbase::WorkArea::open(tabla, {false, false, ""});
        area->openIndex(indices.at(tabla));
        ASSERT_TRUE(area->goTo(n)) << tabla << " " << n;
        if (otras) {
            area->putDate("FechaBaja", xbase::Date());
            area->commit();
        } else {
            area->deleteRecord();
        }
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
// and of its file's mark in turn (between two lambs, two coverings, a covering and its treatment,
// two lines among them), then imported again: what is missing is added, what is there is not
// doubled, and the box tells what the retry wrote. The farmer's record of the file is the log of
// the stopped run followed by the retry's, and it is line for line the log of the run that never
// stopped. A run stopped in the middle of its file leaves no log, so the retry's tells what the
// stopped run would have told of the lines it imported, of the line it was writing and of the
// rest: nothing of what the stopped run wrote as if it had been recorded before, all of what was
// recorded before. A run stopped once its file was imported (in the tables' closing) has left the
// whole log, and the retry finds nothing to import.
TEST_F(RetryTest, AReadingCutAtAnyWriteEndsWholeWhenImportedAgain)
{
    for (const Lectura& k : lecturas()) {
        SCOPED_TRACE(k.what);
        auto llega = [&] {
            entregar(k.linea);
            if (k.anotadas) anotarAntes();
        };
        for (const char* tabla : {"Nacimien.dat", "Cubricio.dat", "Tratamie.dat", "Otras.dat", ".EMP"}) {
            SCOPED_TRACE(tabla);
            llega();
            const size_t antes = registros(escrito());
            int writes = 0;
            Dicho entero;
            {
                FailingWrite room(tabla, std::numeric_limits<int>::max());
                entero = importar(k.hasta);
                writes = FailingWrite::seen();
            }
            const auto whole = escrito();
            ASSERT_GE(registros(whole), antes + 2);
            for (int n = 1; n <= writes; ++n) {
                SCOPED_TRACE("the drive full at write " + std::to_string(n) + " of " + std::to_string(writes));
                llega();
                Dicho parado;
                {
                    FailingWrite full(tabla, n);
                    parado = importar(k.hasta);
                }
                const size_t left = registros(escrito());
                const Dicho told = importar(k.hasta);
                EXPECT_EQ(escrito(), whole);
                EXPECT_EQ(parado.log + told.log, entero.log) << parado.todo().toStdString() << "\n--\n"
                                                             << told.todo().toStdString();
                if (left > antes && left < registros(whole)) {
                    if (k.completada) {
                        const QRegularExpression importados(QStringLiteral("^Importados datos de [1-9][0-9]* ") +
                                                            k.completada + QStringLiteral("$"));
                        EXPECT_FALSE(told.cajas.filter(importados).isEmpty()) << told.todo().toStdString();
                    }
                }
            }
        }
    }
}

// The same reading delivered again after its whole import, once the user has removed a lamb, a
// covering, a treatment or a leaving it brought: nothing is written again, and the reading is
// logged as recorded.
TEST_F(RetryTest, AReadingImportedAgainBringsBackNothingTheUserRemoved)
{
    for (const Lectura& k : lecturas()) {
        if (!k.quitado) continue;
        SCOPED_TRACE(k.what);
        entregar(k.linea);
        importar(k.hasta);
        quitar(k.quitado, k.registro);
        const auto antes = escrito();
        deliver("lector.TXT", k.linea + "\r\n");
        const Dicho told = importar(k.hasta);
        EXPECT_EQ(escrito(), antes);
        EXPECT_TRUE(told.cajas.filter(QStringLiteral("Importados datos de")).isEmpty()) << told.todo().toStdString();
        EXPECT_FALSE(told.log.filter(QRegularExpression("ya anotado|ya cubierta|tratamiento repetido")).isEmpty())
            << told.todo().toStdString();
    }
}

// The covering of an insemination removed by the user, its treatment kept, and the reading
// delivered again, of either reader model: the covering is written again, the treatment, there
// the same in every field, is not, and the log tells which it was.
TEST_F(RetryTest, ATreatmentAlreadyThereIsNotWrittenAgainWithItsCovering)
{
    const QByteArray lineas[] = {QByteArray("[C|") + kBoloOveja + "|15032024|08:00|01|02|01|]",
                                 QByteArray("XFC\r\ncabecera\r\n[") + kBoloOveja + "|15032024|08:00|01|02|01|]"};
    for (const QByteArray& linea : lineas) {
        SCOPED_TRACE(linea.left(3).toStdString());
        entregar(linea);
        importar(QString());
        const auto whole = escrito();
        ASSERT_EQ(whole[1].size(), 1u);
        ASSERT_EQ(whole[2].size(), 1u);
        quitar("Cubricio.dat", 1);
        ASSERT_TRUE(escrito()[1].empty());
        deliver("lector.TXT", linea + "\r\n");
        const Dicho told = importar(QString());
        EXPECT_EQ(escrito(), whole);
        EXPECT_EQ(told.log, QStringList{"Oveja ABAB000101 tratamiento repetido. Fecha 15/03/24 Tratamiento 01"});
        EXPECT_EQ(told.cajas.filter("Importados datos de").join('\n'), "Importados datos de 1 cubriciones");
    }
}

// A lambing of the ewe on that date that the reader's is not (entered by hand, with another lamb,
// or with one of the reading's numbers and another) is the lambing recorded: nothing is added to
// it, even in a file a stopped run left.
TEST_F(RetryTest, ALambingRecordedOtherwiseOnThatDateIsLoggedAsRecorded)
{
    const struct {
        const char* what;
        std::vector<const char*> aMano;  // the lambs entered by hand
        bool parado;                     // the file left by a run the full drive stopped at its first write
    } casos[] = {
        {"another lamb, a file delivered", {"24200"}, false},
        {"one of its lambs and another, a file a stopped run left", {"24123", "24200"}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        entregar(QByteArray("[P|") + kBoloOveja + "|15032024|08:00|123|1|124|2||||5]");
        if (c.parado) {
            FailingWrite full("Nacimien.dat", 1);
            importar(QString());
        }
        ASSERT_TRUE(rows("Nacimien.dat", {"NumProv"}).empty());
        for (const char* num : c.aMano)
            append("Nacimien.dat", "Nacimien.ind",
                   {{"NumProv", num}, {"Sexo", "H"}, {"FechaParto", "15/03/24"}, {"Madre", "ABAB000101"}, {"NCrias", "2"}});
        const Dicho told = importar(QString());
        EXPECT_EQ(rows("Nacimien.dat", {"NumProv"}), std::vector<std::string>(c.aMano.begin(), c.aMano.end()));
        EXPECT_EQ(told.log, QStringList{"Oveja ABAB000101 parto de 15/03/24 ya anotado. Cordero 24123 M, 24124 H. Ptos: 5"});
    }
}

// A file a stopped run left, removed by hand, and the reading delivered again under the same
// name: the new file is no retake, and the reading is logged as recorded, not completed.
TEST_F(RetryTest, ANewFileUnderTheNameOfOneRemovedByHandIsNoRetake)
{
    const QByteArray linea = QByteArray("XFC\r\ncabecera\r\n[") + kBoloOveja + "|15032024|08:00|01|02|01|]";
    entregar(linea);
    {
        FailingWrite full("Tratamie.dat", 1);
        importar(QString());
    }
    const QStringList dejado = QDir(path("DATOS/CUBRICIO")).entryList({"*.TXT"}, QDir::Files);
    ASSERT_EQ(dejado.size(), 1);
    ASSERT_TRUE(QFile::remove(path("DATOS/CUBRICIO/" + dejado[0])));
    const auto antes = escrito();
    ASSERT_EQ(antes[1].size(), 1u);
    deliver("lector.TXT", linea + "\r\n");
    const Dicho told = importar(QString());
    EXPECT_EQ(QDir(path("DATOS/CUBRICIO")).entryList({"*.SEG"}, QDir::Files),
              QStringList{QFileInfo(dejado[0]).completeBaseName() + ".SEG"});
    EXPECT_EQ(escrito(), antes);
    EXPECT_FALSE(told.log.filter("ya cubierta").isEmpty()) << told.todo().toStdString();
}

// A file whose import cannot mark it as begun (something in the mark's place) is not imported: a
// run stopped without that mark could not be completed. The failure is told, the file stays, and
// the next import takes it whole.
TEST_F(RetryTest, AFileThatCannotBeMarkedAsBegunWaitsForTheNextImport)
{
    for (const Lectura& k : lecturas()) {
        SCOPED_TRACE(k.what);
        entregar(k.linea);
        importar(k.hasta);
        const auto whole = escrito();
        const QString fichero = repartido(k.linea);
        ASSERT_FALSE(fichero.isEmpty());
        const QString marca = QFileInfo(fichero).path() + "/" + QFileInfo(fichero).completeBaseName() + ".EMP";
        ASSERT_TRUE(QDir().mkpath(marca));
        const Dicho told = importar(k.hasta);
        EXPECT_EQ(told.cajas.filter(QStringLiteral("No se ha importado ningún dato del fichero DATOS/") +
                                    QFileInfo(fichero).dir().dirName() + "/" + QFileInfo(fichero).fileName() +
                                    QStringLiteral(", que queda para la próxima importación"))
                      .size(),
                  1)
            << told.todo().toStdString();
        EXPECT_TRUE(told.cajas.filter(QStringLiteral("Importados datos de")).isEmpty()) << told.todo().toStdString();
        EXPECT_EQ(registros(escrito()), 0u);
        EXPECT_TRUE(QFileInfo::exists(fichero));
        ASSERT_TRUE(QDir(marca).removeRecursively());
        importar(k.hasta);
        EXPECT_EQ(escrito(), whole);
    }
}

} // namespace
