// Certifying the last printed sheet of a register.

#include "farmbooks/FrmLibroDiligenciar.h"

#include "common/FechaCtrl.h"

#include "libros_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace libros_test;

namespace {

class Diligenciar : public LibrosTest {
protected:
    void SetUp() override
    {
        LibrosTest::SetUp();
        for (int l = 1; l <= 3; ++l)
            anota(Libro::Alimentos, {{"Tipo", "O"}, {"Fecha", dia(l).toStdString()}, {"Documento", QStringLiteral("F%1").arg(l).toStdString()},
                                     {"Hoja", "1"}, {"Linea", std::to_string(l)}});
        anota(Libro::Alimentos, {{"Tipo", "C"}, {"Fecha", dia(4).toStdString()}, {"Documento", "PENDIENTE"}});
    }
};

// The dialog offers the last sheet and its last entry's date; accepting with 20 March stores one
// certificate row that the form then shows.
TEST_F(Diligenciar, TheLastSheetIsCertifiedOnce)
{
    auto v = viewer(Libro::Alimentos);
    kit::ScriptedMessages msgs;
    QString hoja, fecha;
    msgs.expectDialog(QStringLiteral("TFrmLibroDiligenciar"))
        .handle([&](QDialog& d) {
            // Read in the handler, before the scripted fill replaces the date.
            hoja = d.findChild<QLineEdit*>(QStringLiteral("oHoja"))->text();
            fecha = d.findChild<QLineEdit*>(QStringLiteral("oFecha"))->text();
            return 0;
        })
        .fill(QStringLiteral("oFecha"), dia(20))
        .click(QStringLiteral("oAceptar"));
    v->MnuDiligenciar();
    msgs.verify();
    EXPECT_EQ(hoja, QStringLiteral("1"));
    EXPECT_EQ(fecha, dia(3));
    const Entrada certificado{"1", "O", dia(20).toStdString(), "", "Diligenciado", 0, 1, 99};
    auto after = entradas(Libro::Alimentos);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after.back(), certificado);
    EXPECT_EQ(v->aDatos.at(QStringLiteral("Documento"))->text(), QStringLiteral("Diligenciado"));

    // Again: the date it was certified on, and nothing written.
    msgs.expectDialog(QStringLiteral("TFrmLibroDiligenciar")).fill(QStringLiteral("oFecha"), dia(25)).click(QStringLiteral("oAceptar"));
    msgs.expectError(QStringLiteral("Hoja ya diligenciada con fecha ") + dia(20));
    v->MnuDiligenciar();
    msgs.verify();
    EXPECT_EQ(entradas(Libro::Alimentos), after);
}

// The date sits in the dialog's grid: stretched to the column, its calendar button would be
// pushed past the window's right edge.
TEST_F(Diligenciar, TheDateCalendarButtonStaysInsideTheDialog)
{
    auto v = viewer(Libro::Alimentos);
    kit::ScriptedMessages msgs;
    bool dentro = false, aparte = false;
    msgs.expectDialog(QStringLiteral("TFrmLibroDiligenciar"))
        .handle([&](QDialog& d) {
            // The dialog is shown and events processed so the layout has given the widgets their
            // geometry; a missing button leaves both flags false.
            d.show();
            QApplication::processEvents();
            auto* fecha = d.findChild<QLineEdit*>(QStringLiteral("oFecha"));
            QAbstractButton* boton = dateFieldButton(fecha);
            // dentro means the button lies wholly inside the dialog; aparte means it does not
            // overlap the date field.
            dentro = boton && d.rect().contains(boton->geometry());
            aparte = boton && !boton->geometry().intersects(fecha->geometry());
            return 0;
        })
        .click(QStringLiteral("oCancelar"));
    v->MnuDiligenciar();
    msgs.verify();
    EXPECT_TRUE(dentro);
    EXPECT_TRUE(aparte);
}

TEST_F(Diligenciar, ASpeciesWithoutNumberedSheetsIsRefusedAtItsField)
{
    auto v = viewer(Libro::Alimentos);
    const auto before = entradas(Libro::Alimentos);
    kit::ScriptedMessages msgs;
    bool stayed = false;
    QString hoja;
    msgs.expectDialog(QStringLiteral("TFrmLibroDiligenciar"))
        .handle([&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            auto* especie = d.findChild<QComboBox*>(QStringLiteral("oEspecie"));
            especie->setFocus();
            // Index 1 is a species with no numbered sheets, so the sheet field empties and moving
            // focus to the date is expected to fail, leaving focus on the species.
            especie->setCurrentIndex(1);
            hoja = d.findChild<QLineEdit*>(QStringLiteral("oHoja"))->text();
            d.findChild<QLineEdit*>(QStringLiteral("oFecha"))->setFocus();
            QApplication::processEvents();
            stayed = especie->hasFocus();
            return 0;
        })
        .click(QStringLiteral("oAceptar"))
        .click(QStringLiteral("oCancelar"));
    // One error is expected for the refused focus change and one for Aceptar; Cancelar then closes
    // the dialog with nothing written.
    msgs.expectError(QStringLiteral("No se ha impreso hojas de modo oficial"));
    msgs.expectError(QStringLiteral("No se ha impreso hojas de modo oficial"));
    v->MnuDiligenciar();
    msgs.verify();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(hoja, QString());
    EXPECT_EQ(entradas(Libro::Alimentos), before);
}

TEST_F(Diligenciar, DeliveriesCertifyTheirLastSheetWithoutSpecies)
{
    // With only an unnumbered delivery there is no printed sheet, so the error comes without a
    // dialog.
    anota(Libro::Entregas, {{"Fecha", dia(2).toStdString()}, {"Cantidad", "50"}, {"Naturaleza", "L"}});
    auto v = viewer(Libro::Entregas);
    kit::ScriptedMessages msgs;
    msgs.expectError(QStringLiteral("No se ha impreso hojas de modo oficial"));
    v->MnuDiligenciar();
    msgs.verify();

    // A delivery numbered on sheet 3 makes that sheet the one to certify, though it is dated
    // before the other.
    anota(Libro::Entregas, {{"Fecha", dia(1).toStdString()}, {"Cantidad", "40"}, {"Naturaleza", "L"}, {"Hoja", "3"}, {"Linea", "1"}});
    bool sinEspecie = false;
    msgs.expectDialog(QStringLiteral("TFrmLibroDiligenciar"))
        .handle([&](QDialog& d) {
            sinEspecie = d.findChild<QComboBox*>(QStringLiteral("oEspecie")) == nullptr;
            return 0;
        })
        .fill(QStringLiteral("oFecha"), dia(9))
        .click(QStringLiteral("oAceptar"));
    v->MnuDiligenciar();
    msgs.verify();
    EXPECT_TRUE(sinEspecie);
    const auto after = entradas(Libro::Entregas);
    // The two deliveries plus the certificate.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after.back(), (Entrada{"", "", dia(9).toStdString(), "", "Diligenciado", 0, 3, 99}));
}

} // namespace
