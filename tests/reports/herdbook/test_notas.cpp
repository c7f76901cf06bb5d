// The listings of animals with notes and of animals with morphological defects.
#include "herdbook_fixture.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Dbt.h"
#include "common/RedFile.h"
#include "register/Notas.h"
#include "reports/herdbook/FrmGenLstDefecto.h"
#include "reports/herdbook/FrmGenLstNotas.h"

#include <QFile>

using namespace herdbook_test;
using report_test::lineWith;

namespace {

// Writes notes into the note store, plus the index table that points each animal to its note.
class Notes : public HerdBookTest {
protected:
    // A note in the store and its index record.
    static void nota(const std::string& code, const QString& texto)
    {
        // The store is opened if it exists and created otherwise, so every note of a test goes
        // into one store.
        DbtHandle store = QFile::exists(path_("Notas.Dat")) ? REDDBTABRE("Notas.Dat", "Notas.ind") : REDDBTCREA("Notas.Dat", "Notas.ind");
        ASSERT_TRUE(store.isOpen());
        // An empty text stores nothing and the index record gets kDbtNoKey, so the animal has an
        // index entry but no note text.
        const std::string key = texto.isEmpty() ? kDbtNoKey : REDDBTGRABA(store, kDbtNoKey, notas::toStored(texto));
        REDDBTCIERRA(store);
        appendRecord("identnot.dat", "identnot.ind", {{"Ident", code}, {"Notas", key}});
    }
    // Resolves against the current directory, where the store's existence is checked.
    static QString path_(const char* file) { return QDir::current().filePath(file); }
};

// Eighty words, far wider than the note column, force wrapping. kPalabra has no space at which it
// could break.
const QString kLargo = QString("palabra ").repeated(80).trimmed();
const QString kPalabra = QString(220, 'X');

// Listed are ABAB000001, 000002, 000004, 000006 and the auxiliary ABCD000005. A "|" and a newline
// both start a new line, and RTF text prints as its plain words. The total is consistent with one
// male, ABAB000002, and four females.
TEST_F(Notes, ParagraphsWrappingAndEmptyNotes)
{
    genealo("ABAB000001", "H", "01/02/20");
    genealo("ABAB000002", "M", "01/02/20");
    genealo("ABAB000003", "H", "01/02/20");
    genealo("ABAB000004", "H", "01/02/20");
    auxiliar("ABCD000005");
    genealo("ABAB000006", "H");
    genealo("ABAB000007", "H");
    genealo("CDCD000008", "H");
    nota("ABAB000001", "A|B");
    nota("ABAB000002", "C\nD");
    nota("ABAB000003", "");
    nota("ABAB000004", kLargo);
    nota("ABCD000005", "corta " + kPalabra + " fin");
    nota("ABAB000006", "{\\rtf1\\ansi Hola mundo\\par}");
    nota("CDCD000008", "de otra ganaderia");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstNotas>();
    const QStringList pdf = lines(*form);
    auto after = [&](const char* code, int n) { return pdf.value(pdf.indexOf(lineWith(pdf, code)) + n); };
    EXPECT_EQ(after("ABAB000001", 1), "A") << pdf.join('\n').toStdString();
    EXPECT_EQ(after("ABAB000001", 2), "B");
    EXPECT_EQ(after("ABAB000002", 1), "C");
    EXPECT_EQ(after("ABAB000002", 2), "D");
    EXPECT_EQ(after("ABAB000006", 1), "Hola mundo");
    EXPECT_FALSE(pdf.join('\n').contains("rtf"));
    EXPECT_TRUE(lineWith(pdf, "ABAB000003").isEmpty()) << "an empty note";
    EXPECT_TRUE(lineWith(pdf, "ABAB000007").isEmpty()) << "no note";
    EXPECT_TRUE(lineWith(pdf, "CDCD000008").isEmpty()) << "another flock";
    EXPECT_FALSE(lineWith(pdf, TOTALLSTOVEJAS(1, 4).simplified()).isEmpty()) << pdf.join('\n').toStdString();

    // On the page: the long paragraph in several lines, each inside the note's column; the
    // long word alone on its line.
    ASSERT_FALSE(ui.previews.empty());
    const kit::PageDoc& doc = *ui.previews.back();
    kit::PageCanvas medida(QSizeF(2100, 2970));
    int largas = 0;
    bool sola = false, corta = false, fin = false;
    // Every drawn line of the long paragraph must fit the 1580-wide note column, and more than one
    // such line shows it wrapped. The unbreakable word is drawn whole, apart from "corta" and
    // "fin".
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const kit::PageOp& op : doc.page(p)) {
            if (op.kind != kit::PageOp::Text) continue;
            if (op.text.startsWith("palabra")) {
                ++largas;
                medida.setFont(op.font);
                EXPECT_LE(medida.textWidth(op.text), 1580.0) << op.text.toStdString();
                EXPECT_EQ(op.rect.width(), 1580.0);
            }
            sola |= op.text == kPalabra;
            corta |= op.text == "corta";
            fin |= op.text == "fin";
        }
    EXPECT_GT(largas, 1);
    EXPECT_TRUE(sola && corta && fin);

    // In each sheet export, the note lines follow the animal's row with an empty first column.
    for (const QStringList& sheet : sheetRows(*form)) {
        const qsizetype at = sheet.indexOf(lineWith(sheet, "ABAB000001"));
        ASSERT_GE(at, 0) << sheet.join('\n').toStdString();
        EXPECT_TRUE(sheet.value(at + 1).startsWith(",A")) << sheet.join('\n').toStdString();
        EXPECT_TRUE(sheet.value(at + 2).startsWith(",B"));
    }
}

// The first scope ends its message script before the second starts. A store holding only an empty
// note then gives no listed ewe.
TEST_F(Notes, NoStoreNoNotes)
{
    genealo("ABAB000001", "H");
    {
        kit::ScriptedMessages msgs;
        msgs.expectError("No se encuentra el fichero de notas");
        auto form = open<TFrmGenLstNotas>();
        EXPECT_TRUE(pdfText(*form).isEmpty());
    }
    nota("ABAB000001", "");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstNotas>();
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas con anotaciones"});
}

// The text is read from the store at each call: once the store is removed, the same index record
// gives an empty string.
TEST_F(Notes, TheNoteOfAnIndexRecord)
{
    nota("ABAB000001", "Primera|segunda");
    QObject owner;
    kit::TDbfDataSet* index = openTable(&owner, "identnot.dat", "identnot.ind");
    ASSERT_TRUE(index);
    ASSERT_TRUE(index->seek(kit::DbfKey(QStringLiteral("ABAB000001"))));
    EXPECT_EQ(LEETXTNOTAS(*index), "Primera|segunda");
    QFile::remove(path_("Notas.Dat"));
    EXPECT_EQ(LEETXTNOTAS(*index), "");
}

// The scores -1, 71, 66 and 0 are listed with their defect text, and 0 prints neither score nor
// defect; 72, 73 and 80 are left out. ABAB000001 also shows Maedi from her test record. The total
// fits one male and three females, and the sheet writes the four-digit year.
TEST_F(Notes, DefectsByScore)
{
    genealo("ABAB000001", "H", "01/02/20", {{"Puntos", "-1"}});
    genealo("ABAB000002", "M", "01/02/20", {{"Puntos", "71"}});
    genealo("ABAB000003", "H", "01/02/20", {{"Puntos", "72"}});
    genealo("ABAB000004", "H", "01/02/20", {{"Puntos", "73"}});
    genealo("ABAB000007", "H", "01/02/20", {{"Puntos", "0"}});
    genealo("ABAB000008", "H", "01/02/20", {{"Puntos", "80"}});
    auxiliar("ABCD000006", {{"Puntos", "66"}, {"FechaI", "05/05/18"}});
    appendRecord("maedi.dat", "maedi.ind", {{"Identific", "ABAB000001"}, {"Anno", "2023"}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstDefecto>();
    const QStringList pdf = lines(*form);
    QStringList rows;
    for (const QString& l : pdf)
        if (l.startsWith("AB")) rows << l;
    EXPECT_EQ(rows, (QStringList{"ABAB000001 H 01/02/20 Genealogías -1 Belfa Maedi",
                                 "ABAB000002 M 01/02/20 Genealogías 71 Extremos claros",
                                 "ABCD000006 H 05/05/18 Auxiliar 66 Careta", "ABAB000007 H 01/02/20 Genealogías"}))
        << pdf.join('\n').toStdString();
    EXPECT_FALSE(lineWith(pdf, TOTALLSTOVEJAS(1, 3).simplified()).isEmpty());
    for (const QStringList& sheet : sheetRows(*form))
        EXPECT_TRUE(lineWith(sheet, "ABCD000006").startsWith("ABCD000006,H,05/05/2018,Auxiliar,66,Careta")) << sheet.join('\n').toStdString();

    // ABAB000003 and ABAB000004 score 72 and 73, so the range holds no defect.
    form->oOvejaDesde->setText("ABAB000003");
    form->oOvejaHasta->setText("ABAB000005");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas con defectos"});
}

} // namespace
