// What the equivalence screens send to the reader's display may not hold the characters that
// frame the reader's lines and fields.

#include "reader_fixture.h"

#include "kit/Form.h"
#include "reader/FrmVarEquFija.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace reader_test;

namespace {

class TextosLectorTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // LectorDemora is stored as 0 before any test of this fixture builds a screen.
        SAVECNFPRG(QStringLiteral("LectorDemora"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        // Every form still registered as open is deleted, so none carries into the next test, and
        // this happens before the base teardown runs.
        for (kit::TForm* f : kit::TForm::openForms()) delete f;
        ReaderTest::TearDown();
    }
};

TEST_F(TextosLectorTest, ATreatmentNameIsSentWithoutFramingCharacters)
{
    // The record's date 10/03/24 lies inside the range typed below, and its treatment name holds
    // both '|' and ']'.
    append("Tratamie.dat", "Tratamie.ind", {{"Ident", "ABAB000101"}, {"Fecha", "10/03/24"}, {"Tratamien", "V|A]X"}});
    TFrmVarEquTrat form;
    form.oTratDesde->setText(QStringLiteral("01/03/24"));
    form.oTratHasta->setText(QStringLiteral("20/03/24"));
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 3 registros");
    form.oAceptar->click();
    const QByteArray bytes = readFile("DATOS/EQUIVALE.TXT");
    // The expected line shows each framing character in the name turned into a space ("V|A]X"
    // becomes "V A X"). The identifier appears without its first two characters and padded with
    // spaces, and the line closes with ']' and CR LF.
    EXPECT_TRUE(bytes.contains(QByteArray(kBoloOveja) + "|AB000101   V A X]\r\n")) << bytes.toStdString();
}

TEST_F(TextosLectorTest, TheMarkFieldRefusesFramingCharacters)
{
    TFrmVarEquMarcar form;
    // Typed key by key, '[', '|' and ']' are dropped as they arrive, so "[O|J]O" leaves "OJO".
    QTest::keyClicks(form.oMarca, QStringLiteral("[O|J]O"));
    EXPECT_EQ(form.oMarca->text(), "OJO");
}

} // namespace
