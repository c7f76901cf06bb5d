// A lambings import onto a drive that fills while it runs: the reader's import on a farm and
// the births import on the server. The import tells the failure, and the program started
// again on the folder finds every lambing it had before, by mother and by date.

#include "../exchange/exchange_fixture.h"
#include "../kit/file_size_limit.h"
#include "../reader/reader_fixture.h"

#include "reader/ImportMt.h"
#include "xbase/cdx.h"

#include <QFileInfo>

namespace {

struct Lambing {
    std::string ewe;
    xbase::Date when;
};

const char* const kHalfUpdated = "El índice de Nacimientos quedó a medio actualizar: se reconstruye a partir de la tabla";
const char* const kDriveFull = "el fichero ha alcanzado el tamaño máximo";

// The boxes an import showed, as "FUNCTION: text".
QStringList boxes(const kit::ScriptedMessages& msgs)
{
    QStringList out;
    for (const auto& r : msgs.records())
        if (r.kind == kit::ScriptedMessages::Kind::Box) out << r.function + QStringLiteral(": ") + r.text;
    return out;
}

// A drive that holds the index as it is and no byte more: the import fills it at the first
// update that grows the index (the table, smaller, still has room).
rlim_t fullAtTheIndex(const std::string& dat, const std::string& ind)
{
    const qint64 limit = QFileInfo(QString::fromStdString(ind)).size();
    EXPECT_LT(QFileInfo(QString::fromStdString(dat)).size(), limit);
    return rlim_t(limit);
}

// The failure was told and no success was: then the program starts on the folder (its start-up
// check of the indexes included) and every lambing stored before is found through the tags.
void checkNextStart(const QStringList& told, const QString& success, const std::vector<Lambing>& earlier)
{
    // The drive filled at a write of the index, the update this is about.
    EXPECT_TRUE(told.join(u'\n').contains(QStringLiteral("Nacimien.ind: ") + QString::fromUtf8(kDriveFull)))
        << told.join(u'\n').toStdString();
    for (const QString& t : told) EXPECT_FALSE(t.contains(success)) << t.toStdString();

    const std::string dat = shell::dataFilePath(FILEDAT("PARTO"));
    const std::string ind = shell::indexFilePath(FILEDAT("PARTO"));
    const bool marked = xbase::CdxFile::needsRebuild(ind);
    shell::resetStartupActions();
    shell::startupActions().testEstrDatos = nullptr;
    {
        kit::ScriptedMessages msgs;
        kit::tolerateUnexpectedBoxes(msgs);
        std::unique_ptr<shell::FrmMain> main = shell::startUp({});
        ASSERT_TRUE(main);
        EXPECT_EQ(boxes(msgs).contains(QStringLiteral("MSGAVISO: ") + QString::fromUtf8(kHalfUpdated)), marked)
            << boxes(msgs).join(u'\n').toStdString();
    }

    auto area = xbase::WorkArea::open(dat, {true, true, "LEIDA"});
    ASSERT_NO_THROW(area->openIndex(ind));
    for (const Lambing& l : earlier) {
        ASSERT_TRUE(area->setOrder("Madre"));
        EXPECT_TRUE(area->seek(l.ewe)) << "by mother: " << l.ewe;
        ASSERT_TRUE(area->setOrder("Parto_Madre"));
        EXPECT_TRUE(area->seek(l.when.dtos() + l.ewe)) << "by date: " << l.when.dtos() << " " << l.ewe;
    }
    for (const auto& f : area->verifyIndexes()) ADD_FAILURE() << f;
}

// --- The reader's import on a farm

class FarmImportTest : public reader_test::ReaderTest {};

TEST_F(FarmImportTest, ADriveFillingDuringTheReadersLambingsLosesNoEarlierLambing)
{
    // Ewes with their transponders, two lambs each now; the first ones lambed a year before.
    // Codes that differ from their first letter on make long keys: the index grows before the
    // table reaches its size.
    std::vector<Lambing> earlier;
    QByteArray lines;
    for (int i = 0; i < 24; ++i) {
        const std::string ewe = std::string(1, char('A' + i * 7 % 24)) + "Z" + std::to_string(10000000 + i * 7919 % 99991);
        const std::string bolo = "94100000001" + std::to_string(100000 + i).substr(1);
        append("Genealo.dat", "Genealo.ind", {{"Identific", ewe}, {"Sexo", "H"}, {"Bolo", bolo}});
        if (i < 6) {
            earlier.push_back({ewe, reader_test::ymd(2023, 1, 1).addDays(i)});
            append("Nacimien.dat", "Nacimien.ind",
                   {{"Madre", ewe}, {"FechaParto", kit::dateToText(earlier.back().when).toStdString()},
                    {"NumProv", std::to_string(23000 + i)}, {"Sexo", "H"}});
        }
        lines += QByteArray("[P|") + bolo.c_str() + "|15032024|08:00|" + QByteArray::number(2 * i + 100) + "|1|" +
                 QByteArray::number(2 * i + 101) + "|2||||5]\r\n";
    }
    deliver("lector.TXT", lines);

    QStringList told;
    {
        kit::ScriptedMessages msgs;
        kit::tolerateUnexpectedBoxes(msgs);
        try {
            FileSizeLimit full(fullAtTheIndex("Nacimien.dat", "Nacimien.ind"));
            IMPORTARMOVITAG();
        } catch (const std::exception& e) {
            // What escapes the import goes to the program's error window: told.
            told << QString::fromLocal8Bit(e.what());
        }
        told << boxes(msgs);
    }
    checkNextStart(told, QStringLiteral("Importados datos de"), earlier);
}

// --- The births import on the server

class ServerImportTest : public exchange_test::ExchangeTest {};

TEST_F(ServerImportTest, ADriveFillingDuringTheBirthsImportLosesNoEarlierLambing)
{
    using exchange_test::text;
    mode("1", "I0");
    shell::applyOperatingMode();
    setting("PathPartos", "partos\\", "Insemina");
    ASSERT_TRUE(QDir().mkpath("partos"));
    auto birth = [](const std::string& ewe, xbase::Date when, const char* lamb) {
        return datafiles::Record{{"Madre", xbase::Value::ofString(ewe)}, {"FechaParto", xbase::Value::ofDate(when)},
                                 {"NumProv", text(lamb)}, {"Padre", text("P1")}, {"NCrias", exchange_test::number(1)}};
    };
    std::vector<Lambing> earlier;
    std::vector<datafiles::Record> stored, farm;
    for (int i = 0; i < 8; ++i) {
        earlier.push_back({"M" + std::to_string(1000 + i * 5 % 8), xbase::Date::fromYmd(2023, 11, 1).addDays(-3 * i)});
        stored.push_back(birth(earlier.back().ewe, earlier.back().when, "L1"));
    }
    for (int i = 0; i < 30; ++i)
        farm.push_back(birth("N" + std::to_string(1000 + i), xbase::Date::fromYmd(2024, 3, 1).addDays(i % 20), "L2"));
    indexedTable("PARTO", stored);
    // The farm's table as it comes: a field the server lacks, none of the comment.
    std::vector<CampoDef> farmFields;
    for (const CampoDef& f : fieldsOf("PARTO"))
        if (QString::fromStdString(f.name).compare("Comentario", Qt::CaseInsensitive) != 0) farmFields.push_back(f);
    farmFields.push_back({"Granja", 'C', 5, 0});
    table("partos/Nacimien.dat", farmFields, farm);
    zipFiles("partos/SEGDAT.ZIP", "partos", {"Nacimien.dat"});

    QStringList told;
    {
        kit::ScriptedMessages msgs;
        kit::tolerateUnexpectedBoxes(msgs);
        msgs.expectDialog("TFrmVarImpPartos")
            .fill("oFichero", "SEGDAT.ZIP")
            .fill("oFecha", "01/02/24")
            .fill("oReemplazar", "No")
            .click("oImportar")
            .click("oCancelar");
        try {
            FileSizeLimit full(
                fullAtTheIndex(shell::dataFilePath(FILEDAT("PARTO")), shell::indexFilePath(FILEDAT("PARTO"))));
            shell::runLauncher("MNUVARIMPPARTOS");
        } catch (const std::exception& e) {
            told << QString::fromLocal8Bit(e.what());
        }
        msgs.verify();
        told << boxes(msgs);
    }
    checkNextStart(told, QStringLiteral("Importados"), earlier);
}

} // namespace
