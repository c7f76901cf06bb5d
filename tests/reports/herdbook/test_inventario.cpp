// The inventory check: a workbook's column of ear tags or transponders against the registers.
#include "herdbook_fixture.h"

#include "printing/ZtExcel.h"
#include "reports/herdbook/FrmGenInventario.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>

#include <map>

using namespace herdbook_test;
using report_test::lineWith;

namespace {

// Shared helpers for the inventory tests: workbooks converted from CSV text, ear-tag records, the
// report body between its column heads and its summary, and a count of the form's reading
// messages.
class Inventory : public HerdBookTest {
protected:
    // Workbooks made by the spreadsheet program from CSV texts: {file name, CSV}; the
    // extension of the name (.xlsx or .xls) says which. The files' paths, in order. A name and
    // text already made by an earlier test of this process are copied from what it made.
    QStringList workbooks(const std::vector<std::pair<QString, QString>>& books)
    {
        // Static, so it lasts for the whole test process and later tests can skip the slow
        // conversion. It is keyed on the full {name, CSV} pair, so the same name with other text
        // is converted anew.
        static std::map<std::pair<QString, QString>, QString> made;  // {name, CSV} -> its workbook
        const QString dir = path("wb");
        QDir().mkpath(dir);
        QStringList xlsx, xls, out;
        for (const auto& book : books) {
            const auto& [name, csv] = book;
            out << dir + "/" + name;
            // A cached book is copied to this test's path instead of being converted. QFile::copy
            // does not overwrite, so an existing file of that name makes the expectation fail.
            if (const auto it = made.find(book); it != made.end()) {
                EXPECT_TRUE(QFile::copy(it->second, out.back())) << name.toStdString();
                continue;
            }
            // The CSV takes the book's base name, so converting it in the same directory gives the
            // path already pushed to out. For example, "inventario.xlsx" is first written as
            // "inventario.csv".
            const QString base = QFileInfo(name).completeBaseName();
            QFile f(dir + "/" + base + ".csv");
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(csv.toUtf8());
            f.close();
            (name.endsWith(".xls") ? xls : xlsx) << f.fileName();
        }
        // Comma-separated, UTF-8.
        const QString csv = QStringLiteral("CSV:44,34,76");
        // One conversion call covers every new book of a format, and a format with no new books
        // makes no call, as when all came from the cache. Any name not ending in ".xls" went to
        // the xlsx list, ".xlsx" included.
        if (!xlsx.isEmpty()) {
            EXPECT_TRUE(sofficeConvert(xlsx, QStringLiteral("xlsx"), dir, csv));
        }
        if (!xls.isEmpty()) {
            // The older binary format needs its own export filter name, hence a second call.
            EXPECT_TRUE(sofficeConvert(xls, QStringLiteral("xls:MS Excel 97"), dir, csv));
        }
        // Each requested path must exist. Only new books that were really produced are cached, so
        // a failed conversion is tried again by the next test that asks for it.
        for (size_t i = 0; i < books.size(); ++i) {
            const QString& f = out[qsizetype(i)];
            EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
            if (made.count(books[i]) || !QFile::exists(f)) continue;
            // The cache size as prefix keeps equal names with different texts apart in the process
            // folder: the first kept book becomes "0-inventario.xlsx" and the next "1-" plus its
            // name.
            const QString kept = velmortest::processFolder() + "/" + QString::number(made.size()) + "-" + books[i].first;
            // The entry is added only when the copy succeeds, so the cache never points at a file
            // that was not written.
            if (QFile::copy(f, kept)) made[books[i]] = kept;
        }
        return out;
    }
    // Adds one record tying an animal's code to its ear tag. It uses the farm's tables by default;
    // the server fixture passes its own srv paths.
    static void sana(const std::string& code, const std::string& crotal, const char* dat = "saneadas.dat",
                     const char* ind = "saneadas.ind")
    {
        appendRecord(dat, ind, {{"Identific", code}, {"CodSana", crotal}});
    }
    // The report's lines after the column heads, up to the summary.
    static QStringList body(const QStringList& pdf)
    {
        QStringList out;
        bool in = false;
        // The heading line itself is skipped. An empty line, a "Total " line or an "Ovejas "
        // summary line ends the body, and a report without the heading gives an empty list.
        for (const QString& l : pdf) {
            if (l.startsWith("Oveja Crotal")) {
                in = true;
                continue;
            }
            if (in && (l.isEmpty() || l.startsWith("Total ") || l.startsWith("Ovejas "))) break;
            if (in) out << l;
        }
        return out;
    }
    // Counts the reading messages, which tells whether the form read the workbook again or reused
    // its last reading.
    static int reads(const kit::ScriptedMessages& msgs)
    {
        int n = 0;
        for (const auto& r : msgs.records())
            if (r.text == "Leyendo inventario") ++n;
        return n;
    }
};

// The farm: two live ewes and one culled, each with its ear tag, an auxiliary ewe, a
// non-registered ewe read by her transponder, and an ear tag nobody has.
class FarmInventory : public Inventory {
protected:
    // ABAB000005 is known only through her transponder, whose last ten digits are the sheet's
    // 1000000005. CDCD000006 belongs to another flock and appears nowhere in the report. ES02
    // comes after the empty row, so it is never read and ABAB000002 is reported as not read.
    void SetUp() override
    {
        Inventory::SetUp();
        genealo("ABAB000001", "H");
        sana("ABAB000001", "ES01");
        genealo("ABAB000002", "H");
        sana("ABAB000002", "ES02");
        auxiliar("ABAB000003");
        sana("ABAB000003", "ES03");
        baja("ABAB000004", "H", "01/01/24");
        sana("ABAB000004", "ES04");
        otra("ABAB000005", "H", "", {{"Bolo", "7240981000000005"}});
        genealo("CDCD000006", "H");  // another flock
        // The head in C5; the transponder in a numeric cell; the empty row ends the list.
        file = workbooks({{"inventario.xlsx", ",,,\n,,,\n,,,\n,,,\n,,IDENTIFICADOR,\n,,ES01,\n,,ES03,\n,,ES04,\n"
                                              ",,1000000005,\n,,ES99,\n,,,\n,,ES02,\n"}})
                   .value(0);
    }
    // Opens the form on the fixture's workbook with a report type. The tests use 0 for general, 1
    // for the summary only, 2 for live ewes read, 3 for live ewes not read, 4 for culled ewes read
    // and 5 for tags not found.
    std::unique_ptr<TFrmGenInventario> form(int tipo)
    {
        auto f = open<TFrmGenInventario>();
        f->oFichero->setText(file);
        f->oTipo->setCurrentIndex(tipo);
        return f;
    }
    QString file;
};

TEST_F(FarmInventory, GeneralListWithItsSummaryAndErrors)
{
    // With crossbreeding on, the non-registered ewe's transponder is matched and shows as "Leída
    // (Otras)". The third test leaves it off.
    kit::AppData().set(QStringLiteral("lCruce"), true);
    kit::ScriptedMessages msgs;
    // The errors prompt is answered twice: first with Mostrar, which is expected to add the error
    // listing as the second preview, then with Salir.
    msgs.expect("MSGDEFNUM", "Existen errores en los datos del inventario").press("Mostrar");
    msgs.expect("MSGDEFNUM", "Existen errores en los datos del inventario").press("Salir");
    auto f = form(0);
    EXPECT_FALSE(pdfText(*f).isEmpty());
    ASSERT_EQ(ui.previews.size(), 2u);
    const QStringList pdf = previewText(0).split('\n');
    EXPECT_EQ(body(pdf), (QStringList{"ABAB000001 ES01 Leída", "ABAB000002 ES02 Oveja no leída", "ABAB000003 ES03 Leída",
                                      "ABAB000004 ES04 Oveja de baja", "ABAB000005 1000000005 Leída (Otras)",
                                      "ES99 Oveja no encontrada"}))
        << pdf.join('\n').toStdString();
    // Traced from the farm: the live ewes read are ABAB000001 and the auxiliary ABAB000003; the
    // other ewe is ABAB000005; the culled ewe read is ABAB000004; the live ewe not read is
    // ABAB000002; the tag not found is ES99.
    for (const char* l : {"Ovejas de alta leídas: 2", "Otras ovejas de alta leídas: 1", "Ovejas de baja leídas: 1",
                          "Ovejas de alta no leídas: 1", "Ovejas no encontradas: 1"})
        EXPECT_TRUE(pdf.contains(l)) << l << "\n" << pdf.join('\n').toStdString();
    EXPECT_FALSE(lineWith(pdf, "Fichero: " + file).isEmpty());
    EXPECT_FALSE(lineWith(pdf, "Informe: General").isEmpty());
    // The error lines, shown after it.
    EXPECT_EQ(previewText(1).split('\n').filter("Crotal"), QStringList{"Crotal ES99 no encontrado"});
}

// All report types come from a single reading of the workbook: only one errors prompt is scripted,
// and reads() stays at 1 until the file changes.
TEST_F(FarmInventory, EachTypeOfReportOnOneReading)
{
    kit::AppData().set(QStringLiteral("lCruce"), true);
    kit::ScriptedMessages msgs;
    msgs.expect("MSGDEFNUM", "Existen errores en los datos del inventario").press("Salir");
    auto f = form(0);
    const struct {
        int tipo;
        QStringList filas;
        QString total;
    } cases[] = {
        {2, {"ABAB000001 ES01", "ABAB000003 ES03", "ABAB000005 1000000005 Leída (Otras)"}, "Total 3 ovejas"},
        {3, {"ABAB000002 ES02"}, "Total 1 ovejas"},
        {4, {"ABAB000004 ES04"}, "Total 1 ovejas"},
        {5, {"ES99"}, "Total 1 ovejas"},
    };
    // Only the type changes between runs, so each report must reuse the reading made for the
    // general one.
    for (const auto& c : cases) {
        f->oTipo->setCurrentIndex(c.tipo);
        const QStringList pdf = lines(*f);
        EXPECT_EQ(body(pdf), c.filas) << c.tipo << "\n" << pdf.join('\n').toStdString();
        EXPECT_FALSE(lineWith(pdf, c.total).isEmpty()) << pdf.join('\n').toStdString();
    }
    // The summary alone, from the same reading.
    f->oTipo->setCurrentIndex(1);
    QStringList pdf = lines(*f);
    EXPECT_TRUE(body(pdf).isEmpty());
    EXPECT_TRUE(pdf.contains("Ovejas de alta leídas: 2")) << pdf.join('\n').toStdString();
    EXPECT_EQ(reads(msgs), 1);

    // Saved again without the auxiliary ewe: read again.
    QFile::remove(file);
    // The heading is in A1 with just ES01 and ES04 below. With no unknown tag there is no errors
    // prompt, which is why no second one is scripted.
    const QString other = workbooks({{"otro.xlsx", "Identificación\nES01\nES04\n"}}).value(0);
    ASSERT_TRUE(QFile::copy(other, file));
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    touched.close();
    f->oTipo->setCurrentIndex(3);
    pdf = lines(*f);
    // ES03 is no longer read, so ABAB000003 joins ABAB000002 among the live ewes not read.
    EXPECT_EQ(body(pdf), (QStringList{"ABAB000002 ES02", "ABAB000003 ES03"})) << pdf.join('\n').toStdString();
    EXPECT_EQ(reads(msgs), 2);
}

// Without lCruce the transponder row is not matched, so the not-found count is 2: ES99 and
// 1000000005.
TEST_F(FarmInventory, NoneOfTheTypeAndOnlyTheCountsThatAreNotZero)
{
    kit::ScriptedMessages msgs;
    msgs.expect("MSGDEFNUM", "Existen errores en los datos del inventario").press("Salir");
    // Without crossbreeding the transponder is nobody's.
    auto f = form(1);
    const QStringList pdf = lines(*f);
    EXPECT_EQ(pdf.filter("Ovejas").filter(":"), (QStringList{"Ovejas de alta leídas: 2", "Ovejas de baja leídas: 1",
                                                             "Ovejas de alta no leídas: 1", "Ovejas no encontradas: 2"}))
        << pdf.join('\n').toStdString();

    // Type 2 now lists only the two registered ewes read, without the other-ewe row.
    f->oTipo->setCurrentIndex(2);
    EXPECT_EQ(body(lines(*f)), (QStringList{"ABAB000001 ES01", "ABAB000003 ES03"}));
    // With a new file and type 5, ES01 to ES03 are all found, so there is nothing of that type and
    // the form shows an error instead of a report. The heading "Identificación del animal" in A1
    // is accepted.
    f->oFichero->setText(workbooks({{"leidas.xls", "Identificación del animal\nES01\nES02\nES03\n"}}).value(0));
    f->oTipo->setCurrentIndex(5);
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay datos del tipo indicado"});
}

// Each case gets its own message script expecting exactly its error, and no PDF is produced.
TEST_F(Inventory, WorkbooksAndFieldsRefused)
{
    // Ten commas put the first heading in column K, outside the A1 x I30 block. In vacio.xls the
    // empty row right after the heading ends the list before ES01, so no data of the flock is
    // read.
    const QStringList files = workbooks({{"sincabecera.xlsx", ",,,,,,,,,,Identificación\n,,,,,,,,,,ES01\n"},
                                         {"vacio.xls", "IDENTIFICACIÓN\n\nES01\n"}});
    auto f = open<TFrmGenInventario>();
    const struct {
        QString fichero;
        QString error;
    } cases[] = {
        {"", "Ha de indicar el fichero Excel con los datos del inventario"},
        {path("no/existe.xlsx"), "No se encuentra el nombre de fichero indicado"},
        {files[0], "No se ha encontrado el Identificador en el bloque A1 x I30"},
        {files[1], "No se han leido datos del fichero correspondientes a la ganadería"},
    };
    for (const auto& c : cases) {
        kit::ScriptedMessages msgs;
        msgs.expectError(c.error);
        f->oFichero->setText(c.fichero);
        EXPECT_TRUE(pdfText(*f).isEmpty()) << c.error.toStdString();
    }
}

// The third and fourth arguments bound the block searched to that many columns and rows: a heading
// on row 3 is missed with 2 rows, and A9 is found with 9 rows but missed with 8. Cells are
// compared in Unicode upper case, so "identificación" matches "IDENTIFICACIÓN". Columns are
// scanned one after another, so B3 is found before C1 although C1 is on an earlier row.
TEST(GetCabExcel, ColumnByColumnInUnicodeUpperCase)
{
    TZtExcel x;
    x.New();
    x.Datos("B3", PrnValues{QStringLiteral("identificación")});
    x.Datos("C1", PrnValues{QStringLiteral("Identificador")});
    x.Datos("A9", PrnValues{QStringLiteral("Crotal")});
    EXPECT_EQ(GETCABEXCEL(x, {QStringLiteral("IDENTIFICACIÓN"), QStringLiteral("Identificador")}, 10, 30),
              (std::pair<QString, int>{"B", 3}));
    EXPECT_EQ(GETCABEXCEL(x, {QStringLiteral("Identificación")}, 10, 2), (std::pair<QString, int>{"", 0}));
    EXPECT_EQ(GETCABEXCEL(x, {QStringLiteral("crotal")}, 1, 9), (std::pair<QString, int>{"A", 9}));
    EXPECT_EQ(GETCABEXCEL(x, {QStringLiteral("crotal")}, 1, 8), (std::pair<QString, int>{"", 0}));
}

// The association's server: the transponders of every flock's animals.
class ServerInventory : public Inventory {
protected:
    // Server mode reads the association's tables under srv. Bolos links codes to transponders, and
    // OtrosBolos also names each animal's flock.
    void SetUp() override
    {
        Inventory::SetUp();
        serverMode();
        makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("srv/Bajas.dbf", "srv/Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("srv/Saneadas.dat", "srv/Saneadas.ind", "SANAS", ESTRUCTURAASOCIACION("SANAS"));
        table("srv/Bolos.dat", "srv/Bolos.ind", {{"Identific", 'C', 10, 0}, {"Bolo", 'C', 16, 0}});
        table("srv/OtrosBolos.dat", "srv/OtrosBolos.ind", {{"Ganaderia", 'C', 2, 0}, {"Identific", 'C', 10, 0}, {"Bolo", 'C', 16, 0}});
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABAB000001"}, {"Sexo", "H"}});
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABAB000002"}, {"Sexo", "H"}});
        sana("ABAB000002", "ES02", "srv/Saneadas.dat", "srv/Saneadas.ind");
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "CDCD000003"}, {"Sexo", "H"}});
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "CDCD000004"}, {"Sexo", "H"}});
        // Re-identified: two records of one animal.
        bolo("ABAB000001", "7240981000000001");
        bolo("ABAB000001", "9990001000000001");
        // Two animals whose transponders end alike.
        bolo("CDCD000003", "7240981000000033");
        bolo("CDCD000004", "8880001000000033");
        // A transponder of another flock's animal, ending in 1000000099.
        appendRecord("srv/OtrosBolos.dat", "srv/OtrosBolos.ind", {{"Ganaderia", "AB"}, {"Identific", "AB0000009"}, {"Bolo", "7240981000000099"}});
    }
    // Creates the table and an index on Identific, so records can be appended through its index
    // file.
    static void table(const char* dat, const char* ind, const std::vector<xbase::FieldDef>& fields)
    {
        xbase::WorkArea::create(dat, fields);
        auto area = xbase::WorkArea::open(dat, {false, false, ""});
        area->createIndex(ind, {{"Identific", "Identific", "", false, false}});
    }
    static void bolo(const std::string& code, const std::string& bolo)
    {
        appendRecord("srv/Bolos.dat", "srv/Bolos.ind", {{"Identific", code}, {"Bolo", bolo}});
    }
};

// Traced: 1000000001 is ABAB000001. 1000000099 is AB0000009 from OtrosBolos, printed with its
// flock. 1000000033 fits two ewes, so it is reported as ambiguous and as not found. The nine-digit
// 100000001 matches nothing. ABAB000002 has no value read and is listed as not read. The CDCD
// ewes, of another flock, are not listed.
TEST_F(ServerInventory, TransponderEndingsOfTheAssociation)
{
    const QString file = workbooks({{"srv.xlsx", "Identificador\n1000000001\n1000000033\n1000000099\n100000001\n"}}).value(0);
    kit::ScriptedMessages msgs;
    msgs.expectError("Ha de indicar a qué ganadería corresponde el inventario");
    msgs.expect("MSGDEFNUM", "Existen errores en los datos del inventario").press("Mostrar");
    msgs.expect("MSGDEFNUM", "Existen errores en los datos del inventario").press("Salir");
    auto f = open<TFrmGenInventario>();
    f->oFichero->setText(file);
    // No flock yet.
    EXPECT_TRUE(pdfText(*f).isEmpty());
    type(f->oGanaderia, "AB");
    EXPECT_FALSE(pdfText(*f).isEmpty());
    ASSERT_EQ(ui.previews.size(), 2u);
    const QStringList pdf = previewText(0).split('\n');
    // The found and unread rows come first, then the values not found.
    EXPECT_EQ(body(pdf).mid(0, 3), (QStringList{"AB AB0000009 1000000099 Leída (Otras)", "ABAB000001 1000000001 Leída",
                                                "ABAB000002 ES02 Oveja no leída"}))
        << pdf.join('\n').toStdString();
    EXPECT_EQ(body(pdf).mid(3), (QStringList{"100000001 Oveja no encontrada", "1000000033 Oveja no encontrada"}))
        << pdf.join('\n').toStdString();
    EXPECT_FALSE(lineWith(pdf, "Ganadería: AB ANA GRANJA").isEmpty()) << pdf.join('\n').toStdString();
    EXPECT_EQ(previewText(1).split('\n').filter("Crotal"),
              (QStringList{"Crotal 1000000033 con más de una posible oveja", "Crotal 1000000033 no encontrado",
                           "Crotal 100000001 no encontrado"}));
}

} // namespace
