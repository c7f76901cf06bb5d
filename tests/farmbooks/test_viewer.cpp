// The register viewers and their entry dialog, driven as a user drives them, over the six
// registers where they differ.

#include "common/FechaCtrl.h"
#include "common/Pickers.h"
#include "farmbooks/FrmLibroEdit.h"
#include "farmbooks/Launchers.h"
#include "shell/Launchers.h"

#include "libros_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace libros_test;
using farmbooks::LIBRODEF;

namespace {

class Viewer : public LibrosTest {
protected:
    // Returns the text the viewer shows for a field, taken from its aDatos label for that field.
    static QString shown(farmbooks::TFrmLibro& v, const char* field) { return v.aDatos.at(QLatin1String(field))->text(); }

    // The entry dialog filled with the values given (by control name) and accepted.
    static void entry(kit::ScriptedMessages& msgs, Libro libro, const std::vector<std::pair<QString, QString>>& values)
    {
        // The dialog must be expected before the menu call that opens it. The values are filled in
        // the order given, then accepted.
        auto& e = msgs.expectDialog(dialogoEdicion(libro));
        for (const auto& [name, value] : values) e.fill(name, value);
        e.click(QStringLiteral("oAceptar"));
    }
};

// ---------------------------------------------------------------- another date

struct OtraCase {
    // Expected start of the selection list's title; the date is appended to it.
    Libro libro;
    const char* lista;
    const char* primera; // the first column of the first row
};

class OtraFecha : public Viewer, public ::testing::WithParamInterface<OtraCase> {};

TEST_P(OtraFecha, OneDateOffersItsEntriesCaprineFirst)
{
    const OtraCase& c = GetParam();
    // Registers without species get the third entry as ovine too, so both entries of day 5 share
    // the type.
    const bool especie = LIBRODEF(c.libro).lEspecie;
    anota(c.libro, {{"Tipo", "O"}, {"Fecha", dia(5).toStdString()}, {"Documento", "OVI"}});
    anota(c.libro, {{"Tipo", "O"}, {"Fecha", dia(9).toStdString()}, {"Documento", "OTRO"}});
    anota(c.libro, {{"Tipo", especie ? "C" : "O"}, {"Fecha", dia(5).toStdString()}, {"Documento", "CAP"}});
    auto v = viewer(c.libro);
    kit::ScriptedMessages msgs;
    // The date prompt that MnuOtra opens first is answered with day 5, which has two entries; day
    // 9's entry must not be offered.
    msgs.expectDialog(QStringLiteral("TZtFrmDlgGetFecha")).fill(QStringLiteral("oValor"), dia(5)).click(QStringLiteral("oAceptar"));
    QStringList rows;
    QString title;
    // Records the list's title and first column, then picks the first row and accepts it, so the
    // viewer moves to that entry.
    msgs.expectDialog(QStringLiteral("TZtFrmArraySelect")).handle([&](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        title = d.windowTitle();
        for (int r = 0; r < list.oBrowse->rowCount(); ++r) rows << list.oBrowse->item(r, 0)->text();
        list.oBrowse->setCurrentCell(0, 0);
        list.BtnAceptarClick();
        return 0;
    });
    v->MnuOtra();
    msgs.verify();
    // The title is the register's text followed by the first eight characters of the date's text.
    EXPECT_EQ(title, QString::fromUtf8(c.lista) + dia(5).left(8));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QString::fromUtf8(c.primera));
    // With species, the first row is the caprine entry "CAP". Without them, the first of day 5 is
    // "OVI".
    EXPECT_EQ(v->oDbf->getString(QStringLiteral("Documento")).trimmed(), especie ? QStringLiteral("CAP") : QStringLiteral("OVI"));

    // A date without entries says so and the shown entry stays.
    const QString before = v->oDbf->getString(QStringLiteral("Documento"));
    // Day 6 has no entries: the register's cNinguno text is shown and the viewer keeps its entry.
    msgs.expectDialog(QStringLiteral("TZtFrmDlgGetFecha")).fill(QStringLiteral("oValor"), dia(6)).click(QStringLiteral("oAceptar"));
    msgs.expectError(LIBRODEF(c.libro).cNinguno);
    v->MnuOtra();
    EXPECT_EQ(v->oDbf->getString(QStringLiteral("Documento")), before);
}

INSTANTIATE_TEST_SUITE_P(
    Registros, OtraFecha,
    ::testing::Values(OtraCase{Libro::Alimentos, "Seleccionar alimento de fecha ", "Caprino"},
                      OtraCase{Libro::Medicamentos, "Seleccionar medicamentos de fecha ", "Caprino"},
                      OtraCase{Libro::PiensosMed, "Seleccionar piensos de fecha ", "Caprino"},
                      OtraCase{Libro::AltasyBajas, "Seleccionar movimiento de fecha ", "Caprino"},
                      OtraCase{Libro::AltasyBajasLotes, "Seleccionar movimiento de fecha ", "Caprino"},
                      OtraCase{Libro::Entregas, "Seleccionar entrega de leche de fecha ", ""}));

// ---------------------------------------------------------------- frozen entries

struct FrozenCase {
    Libro libro;
    // Error prefix for editing; the sheet number follows it.
    const char* editar;
    // Error prefix for deleting; it differs from the editing prefix only for deliveries.
    const char* borrar;
};

class Frozen : public Viewer, public ::testing::WithParamInterface<FrozenCase> {};

TEST_P(Frozen, NumberedAndCertificationEntriesCanNeitherBeEditedNorDeleted)
{
    const FrozenCase& c = GetParam();
    anota(c.libro, {{"Tipo", "O"}, {"Fecha", dia(5).toStdString()}, {"Documento", "X"}, {"Cantidad", "4"}, {"Hoja", "2"}, {"Linea", "3"}});
    anota(c.libro, {{"Tipo", "O"}, {"Fecha", dia(8).toStdString()}, {"Documento", "Diligenciado"}, {"Hoja", "2"}, {"Linea", "99"}});
    const auto before = entradas(c.libro);
    auto v = viewer(c.libro);
    kit::ScriptedMessages msgs;
    // The first pass tries the shown entry and the second pass the next one. Each pass expects the
    // edit error, then the delete error, both naming sheet 2.
    for (int i = 0; i < 2; ++i) {
        msgs.expectError(QString::fromUtf8(c.editar) + QStringLiteral("2"));
        msgs.expectError(QString::fromUtf8(c.borrar) + QStringLiteral("2"));
        v->MnuEditar();
        v->MnuBaja();
        msgs.verify();
        if (i == 0) v->MnuSiguiente();
    }
    // Neither refused action changed a stored entry.
    EXPECT_EQ(entradas(c.libro), before);
}

INSTANTIATE_TEST_SUITE_P(
    Registros, Frozen,
    ::testing::Values(
        FrozenCase{Libro::Alimentos, "Alimento ya registrado en la hoja número: ", "Alimento ya registrado en la hoja número: "},
        FrozenCase{Libro::Medicamentos, "Medicamento ya registrado en la hoja número: ", "Medicamento ya registrado en la hoja número: "},
        FrozenCase{Libro::PiensosMed, "Pienso ya registrado en la hoja número: ", "Pienso ya registrado en la hoja número: "},
        FrozenCase{Libro::AltasyBajas, "Movimiento ya registrado en la hoja número: ", "Movimiento ya registrado en la hoja número: "},
        FrozenCase{Libro::Entregas, "Entrega ya registrada en la hoja número: ", "Entrega de leche ya registrada en la hoja número: "},
        FrozenCase{Libro::AltasyBajasLotes, "Movimiento ya registrado en la hoja número: ",
                   "Movimiento ya registrado en la hoja número: "}));

// Another station may number the shown entry while this one edits it or asks whether to delete
// it: the change is refused when it comes to be written, and the frozen entry stays as printed.
TEST_F(Viewer, AnEntryNumberedMeanwhileByAnotherStationIsNeitherEditedNorDeleted)
{
    anota(Libro::Alimentos, {{"Tipo", "O"}, {"Fecha", dia(5).toStdString()}, {"Documento", "ALB-1"}, {"Cantidad", "4"}});
    // The other station's numbering print.
    auto numera = [] {
        auto area = xbase::WorkArea::open(fichero(Libro::Alimentos), {true, false, ""});
        area->openIndex(indice(Libro::Alimentos));
        area->goTop();
        ASSERT_TRUE(area->lockRecord());
        area->putNumber("Hoja", 1);
        area->putNumber("Linea", 1);
        area->commit();
        area->unlockAll();
    };
    const std::vector<Entrada> numerada{{"1", "O", dia(5).toStdString(), "", "ALB-1", 4, 1, 1}};
    const QString registrado = QStringLiteral("Alimento ya registrado en la hoja número: 1");

    auto v = viewer(Libro::Alimentos);
    kit::ScriptedMessages msgs;
    // The handler runs after the document is changed and before Aceptar. The numbering therefore
    // happens while the dialog is open, and the write on Aceptar must be refused.
    msgs.expectDialog(dialogoEdicion(Libro::Alimentos))
        .fill(QStringLiteral("oDocumento"), QStringLiteral("ALB-2"))
        .handle([&](QDialog&) {
            numera();
            return 0;
        })
        .click(QStringLiteral("oAceptar"));
    msgs.expectError(registrado);
    v->MnuEditar();
    msgs.verify();
    EXPECT_EQ(entradas(Libro::Alimentos), numerada);

    // Second half: the same unnumbered entry again, this time for the delete path.
    crea(Libro::Alimentos);
    anota(Libro::Alimentos, {{"Tipo", "O"}, {"Fecha", dia(5).toStdString()}, {"Documento", "ALB-1"}, {"Cantidad", "4"}});
    v = viewer(Libro::Alimentos);
    // Numbered after the viewer read it.
    numera();
    // The user confirms the delete, and the refusal still comes after the confirmation, when the
    // delete would be written.
    msgs.expect(QStringLiteral("MSGBORRAR"), QStringLiteral("¿Está seguro que quiere borrar este alimento?")).answer(true);
    msgs.expectError(registrado);
    v->MnuBaja();
    msgs.verify();
    EXPECT_EQ(entradas(Libro::Alimentos), numerada);
}

TEST_F(Viewer, BatchControlEntriesOfTheIndividualRegisterAreRefused)
{
    // A "BC" entry comes from a batch book opening. In the individual register it is shown with
    // its text but cannot be changed from there.
    anota(Libro::AltasyBajas, {{"Tipo", "O"}, {"Fecha", dia(5).toStdString()}, {"Motivo", "BC"}, {"Cantidad", "7"}});
    const auto before = entradas(Libro::AltasyBajas);
    auto v = viewer(Libro::AltasyBajas);
    EXPECT_EQ(shown(*v, "Motivo"), QStringLiteral("Control por lotes, salida"));
    kit::ScriptedMessages msgs;
    // The edit error comes first, then the delete error, in the order the menu calls are made.
    msgs.expectError(QStringLiteral("El control por lotes no permite edición"));
    msgs.expectError(QStringLiteral("El control por lotes no permite el borrado"));
    v->MnuEditar();
    v->MnuBaja();
    msgs.verify();
    EXPECT_EQ(entradas(Libro::AltasyBajas), before);
}

// ---------------------------------------------------------------- adding, editing, deleting

TEST_F(Viewer, FeedsAreAddedEditedAndDeleted)
{
    auto v = viewer(Libro::Alimentos);
    kit::ScriptedMessages msgs;
    // "Caprino" is stored as type "C". The quantity 1500 is shown as "1.500", with a thousands
    // separator.
    entry(msgs, Libro::Alimentos, {{"oEspecie", "Caprino"}, {"oFecha", dia(4)}, {"oNaturaleza", "Heno"}, {"oCantidad", "1500"},
                                   {"oDocumento", "ALB-1"}});
    v->MnuAlta();
    msgs.verify();
    EXPECT_EQ(shown(*v, "Tipo"), QStringLiteral("Caprino"));
    EXPECT_EQ(shown(*v, "Cantidad"), QStringLiteral("1.500"));
    entry(msgs, Libro::Alimentos, {{"oNaturaleza", "Paja"}});
    v->MnuEditar();
    msgs.verify();
    // The stored row has version "1", type "C", the date, no reason, the document and 1500, and no
    // sheet or line. The nature is not a column of Entrada, so the edit is checked on the viewer
    // instead.
    EXPECT_EQ(entradas(Libro::Alimentos), (std::vector<Entrada>{{"1", "C", dia(4).toStdString(), "", "ALB-1", 1500, 0, 0}}));
    EXPECT_EQ(shown(*v, "Naturaleza"), QStringLiteral("Paja"));

    msgs.expect(QStringLiteral("MSGBORRAR"), QStringLiteral("¿Está seguro que quiere borrar este alimento?")).answer(true);
    v->MnuBaja();
    msgs.verify();
    // After the confirmation, the register is empty.
    EXPECT_TRUE(entradas(Libro::Alimentos).empty());
}

TEST_F(Viewer, EntryChecksStopAcceptWithTheRegistersTexts)
{
    struct Case {
        Libro libro;
        std::vector<std::pair<QString, QString>> values;
        const char* error;
    };
    // The checks run in a fixed order, and each case fills just enough to reach the next one.
    // Movements check date, reason, document, then quantity; deliveries check quantity, unit, then
    // plate.
    const std::vector<Case> cases{
        {Libro::Alimentos, {{"oFecha", ""}}, "Ha de indicar la fecha de suministro del alimento"},
        {Libro::Medicamentos, {{"oFecha", ""}}, "Ha de indicar la fecha de suministro del medicamento"},
        {Libro::AltasyBajas, {{"oFecha", dia(3)}}, "Ha de indicar el motivo del movimiento"},
        {Libro::AltasyBajas, {{"oFecha", dia(3)}, {"oMotivo", "Entrada"}}, "Ha de indicar el número del documento asignado al movimiento"},
        {Libro::AltasyBajas, {{"oFecha", dia(3)}, {"oMotivo", "Entrada"}, {"oDocumento", "G"}}, "Ha de indicar el número de animales que se mueven"},
        {Libro::Entregas, {{"oFecha", dia(3)}}, "Ha de indicar la cantidad de leche entregada"},
        {Libro::Entregas, {{"oFecha", dia(3)}, {"oCantidad", "10"}}, "Ha de indicar la unidad de medida de la leche"},
        {Libro::Entregas, {{"oFecha", dia(3)}, {"oCantidad", "10"}, {"oNaturaleza", "Litros"}}, "Ha de indicar la matrícula del vehículo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        auto v = viewer(c.libro);
        kit::ScriptedMessages msgs;
        auto& e = msgs.expectDialog(dialogoEdicion(c.libro));
        for (const auto& [name, value] : c.values) e.fill(name, value);
        // The refused Aceptar leaves the dialog open, so Cancelar is what closes it and ends
        // MnuAlta.
        e.click(QStringLiteral("oAceptar")).click(QStringLiteral("oCancelar"));
        msgs.expectError(QString::fromUtf8(c.error));
        v->MnuAlta();
        msgs.verify();
        // A refused dialog stores nothing, not even the fields that passed.
        EXPECT_TRUE(entradas(c.libro).empty());
    }
}

TEST_F(Viewer, MovementQuantitiesAreStoredAsTheirAbsoluteValue)
{
    for (Libro libro : {Libro::AltasyBajas, Libro::AltasyBajasLotes}) {
        auto v = viewer(libro);
        kit::ScriptedMessages msgs;
        // "Muerte" is stored as reason "BM", and -5 is stored as 5.
        entry(msgs, libro, {{"oFecha", dia(4)}, {"oMotivo", "Muerte"}, {"oDocumento", "G-77"}, {"oCantidad", "-5"}});
        v->MnuAlta();
        msgs.verify();
        // Only registers whose definition sets lVersion write "1" in the version column.
        const std::string version = LIBRODEF(libro).lVersion ? "1" : "";
        EXPECT_EQ(entradas(libro), (std::vector<Entrada>{{version, "O", dia(4).toStdString(), "BM", "G-77", 5, 0, 0}}));
        EXPECT_EQ(shown(*v, "Motivo"), QStringLiteral("Muerte"));
    }
}

TEST_F(Viewer, TextFieldsTakeNoMoreThanTheTableHolds)
{
    // Documento is 15 characters in feeds and deliveries: a longer one would be cut when stored.
    for (Libro libro : {Libro::Alimentos, Libro::PiensosMed, Libro::Entregas}) {
        auto v = viewer(libro);
        farmbooks::TFrmLibroEdit dlg(v.get(), true);
        // A limit of 15 keeps the edit from accepting text the Documento column would cut when
        // stored.
        EXPECT_EQ(static_cast<QLineEdit*>(dlg.aCampos.at(QStringLiteral("Documento")))->maxLength(), 15);
    }
    auto v = viewer(Libro::AltasyBajasLotes);
    farmbooks::TFrmLibroEdit dlg(v.get(), true);
    auto* cantidad = static_cast<QLineEdit*>(dlg.aCampos.at(QStringLiteral("Cantidad")));
    int pos = 0;
    QString texto = QStringLiteral("999");
    // The batch book's quantity validator accepts 999 and rejects 1000.
    EXPECT_EQ(cantidad->validator()->validate(texto, pos), QValidator::Acceptable);
    texto = QStringLiteral("1000");
    EXPECT_EQ(cantidad->validator()->validate(texto, pos), QValidator::Invalid);
}

// The entry dialogs lay their fields out in a grid: the date must not be stretched to the
// column's width, or its calendar button, which sits at the edit's right edge, leaves the window.
TEST_F(Viewer, TheDateCalendarButtonStaysInsideEveryEntryDialog)
{
    for (Libro libro : {Libro::Alimentos, Libro::Medicamentos, Libro::PiensosMed, Libro::AltasyBajas, Libro::Entregas,
                        Libro::AltasyBajasLotes}) {
        auto v = viewer(libro);
        farmbooks::TFrmLibroEdit dlg(v.get(), true);
        // The dialog is shown and events processed so the layout has given the widgets their final
        // geometry.
        dlg.show();
        QApplication::processEvents();
        auto* fecha = dlg.findChild<QLineEdit*>(QStringLiteral("oFecha"));
        ASSERT_NE(fecha, nullptr);
        QAbstractButton* boton = dateFieldButton(fecha);
        ASSERT_NE(boton, nullptr);
        // The calendar button must lie wholly inside the dialog.
        EXPECT_TRUE(dlg.rect().contains(boton->geometry())) << int(libro) << ": button at " << boton->x() << " in "
                                                            << dlg.width() << " px";
        // The button must also lie beside the date edit and not over it.
        EXPECT_FALSE(boton->geometry().intersects(fecha->geometry())) << int(libro);
    }
}

TEST_F(Viewer, TheDeliveriesDialogStaysOpenKeepingUnitAndPlate)
{
    // The earlier delivery supplies the plate that the new dialog offers first.
    anota(Libro::Entregas, {{"Fecha", dia(1).toStdString()}, {"Cantidad", "80"}, {"Naturaleza", "L"}, {"Matricula", "1234BCD"}, {"Documento", "A0"}});
    auto v = viewer(Libro::Entregas);
    kit::ScriptedMessages msgs;
    QString plate, afterFecha, afterCantidad, afterDocumento, afterUnidad, afterPlate;
    bool open = false;
    msgs.expectDialog(QStringLiteral("TFrmLibroEntregasEdit"))
        .handle([&](QDialog& d) {
            // Captured before anything is filled, to check the plate the dialog opens with.
            plate = d.findChild<QLineEdit*>(QStringLiteral("oMatricula"))->text();
            return 0;
        })
        .fill(QStringLiteral("oFecha"), dia(2))
        .fill(QStringLiteral("oCantidad"), QStringLiteral("120,5"))
        .fill(QStringLiteral("oNaturaleza"), QStringLiteral("Kilos"))
        .fill(QStringLiteral("oMatricula"), QStringLiteral("9876xyz"))
        .fill(QStringLiteral("oDocumento"), QStringLiteral("A1"))
        .click(QStringLiteral("oAceptar"))
        .handle([&](QDialog& d) {
            // After the first Aceptar the dialog is still visible, for the next delivery.
            open = d.isVisible();
            afterFecha = d.findChild<QLineEdit*>(QStringLiteral("oFecha"))->text();
            afterCantidad = d.findChild<QLineEdit*>(QStringLiteral("oCantidad"))->text();
            afterDocumento = d.findChild<QLineEdit*>(QStringLiteral("oDocumento"))->text();
            afterUnidad = d.findChild<QComboBox*>(QStringLiteral("oNaturaleza"))->currentText();
            afterPlate = d.findChild<QLineEdit*>(QStringLiteral("oMatricula"))->text();
            return 0;
        })
        .fill(QStringLiteral("oFecha"), dia(3))
        .fill(QStringLiteral("oCantidad"), QStringLiteral("90"))
        .fill(QStringLiteral("oDocumento"), QStringLiteral("A2"))
        .click(QStringLiteral("oAceptar"))
        .click(QStringLiteral("oCancelar"));
    v->MnuAlta();
    msgs.verify();
    EXPECT_EQ(plate, QStringLiteral("1234BCD"));
    EXPECT_TRUE(open);
    // Date, quantity and document are cleared. The unit stays as chosen, and the plate stays,
    // upper-cased.
    EXPECT_EQ(afterFecha.trimmed(), QString());
    EXPECT_EQ(afterCantidad, QString());
    EXPECT_EQ(afterDocumento, QString());
    EXPECT_EQ(afterUnidad, QStringLiteral("Kilos"));
    EXPECT_EQ(afterPlate, QStringLiteral("9876XYZ"));
    // The table is read directly in date order, so the check does not depend on the viewer.
    auto area = xbase::WorkArea::open(fichero(Libro::Entregas), {true, true, ""});
    area->openIndex(indice(Libro::Entregas));
    area->setOrder("Fecha");
    QStringList stored;
    for (area->goTop(); !area->eof(); area->skip())
        stored << QString::fromStdString(area->getString("Documento")).trimmed() + QLatin1Char(' ') +
                      QString::number(area->getNumber("Cantidad")) + QLatin1Char(' ') +
                      QString::fromStdString(area->getString("Naturaleza")) + QLatin1Char(' ') +
                      QString::fromStdString(area->getString("Matricula")).trimmed();
    // "120,5" with a decimal comma is stored as 120.5, and "Kilos" is stored as "K". Both new rows
    // keep the plate "9876XYZ".
    EXPECT_EQ(stored, (QStringList{"A0 80 L 1234BCD", "A1 120.5 K 9876XYZ", "A2 90 K 9876XYZ"}));
}

// ---------------------------------------------------------------- the batch book's opening

struct AperturaCase {
    const char* boton;
    // Number of entries in the batch register afterwards.
    int lotes;             // entries in the batch register afterwards
    // Whether a "BC" entry with the opening's date, document and quantity appears in the
    // individual register.
    bool copia;            // a "BC" entry in the individual register
};

class Apertura : public Viewer, public ::testing::WithParamInterface<AperturaCase> {};

TEST_P(Apertura, OpeningAsksWhetherToDecreaseTheIndividualRegister)
{
    const AperturaCase& c = GetParam();
    auto v = viewer(Libro::AltasyBajasLotes);
    kit::ScriptedMessages msgs;
    entry(msgs, Libro::AltasyBajasLotes, {{"oFecha", dia(1)}, {"oMotivo", "Apertura del libro"}, {"oDocumento", "AP"}, {"oCantidad", "40"}});
    // Opening the batch book asks, under the title "Apertura del libro", whether to decrease the
    // individual register's census.
    msgs.expect(QStringLiteral("MSGSINOCANCELAR"), QStringLiteral("¿Hay que disminuir el número de animales de la hoja de Altas/Bajas indidual?"))
        .withTitle(QStringLiteral("Apertura del libro"))
        .press(QString::fromUtf8(c.boton));
    v->MnuAlta();
    msgs.verify();
    EXPECT_EQ(int(entradas(Libro::AltasyBajasLotes).size()), c.lotes);
    const std::vector<Entrada> copia{{"1", "O", dia(1).toStdString(), "BC", "AP", 40, 0, 0}};
    EXPECT_EQ(entradas(Libro::AltasyBajas), c.copia ? copia : std::vector<Entrada>{});
    if (c.copia) {
        // The decrease shows in the individual register's viewer.
        auto individual = viewer(Libro::AltasyBajas);
        // The individual register's viewer shows the copied quantity of 40.
        EXPECT_EQ(individual->aDatos.at(QStringLiteral("Cantidad"))->text(), QStringLiteral("40"));
    }
}

// "Si" stores the opening and the decrease, "No" stores only the opening, and "Cancelar" stores
// nothing.
INSTANTIATE_TEST_SUITE_P(Botones, Apertura,
                         ::testing::Values(AperturaCase{"Si", 1, true}, AperturaCase{"No", 1, false},
                                           AperturaCase{"Cancelar", 0, false}));

TEST_F(Viewer, TheBatchBookOpensOnceAndFirst)
{
    struct Case {
        std::vector<std::map<std::string, std::string>> antes;
        const char* motivo;
        int dia;
        const char* error;
    };
    const std::map<std::string, std::string> apertura{{"Tipo", "O"}, {"Fecha", dia(10).toStdString()}, {"Motivo", "AA"}, {"Cantidad", "40"}};
    const std::map<std::string, std::string> entrada{{"Tipo", "O"}, {"Fecha", dia(12).toStdString()}, {"Motivo", "AE"}, {"Cantidad", "2"}};
    const std::map<std::string, std::string> caprina{{"Tipo", "C"}, {"Fecha", dia(1).toStdString()}, {"Motivo", "AA"}, {"Cantidad", "9"}};
    // First case: a second opening on day 20 after the one of day 10. Second case: an opening on
    // day 1 is refused because an entry of day 12 already exists, even though day 1 comes before
    // it. Third case: an ovine entry on day 9 comes before the ovine opening of day 10; the
    // caprine opening of day 1 does not cover it.
    const std::vector<Case> cases{
        {{apertura}, "Apertura del libro", 20, "Unicamente se permite una apertura de libro"},
        {{entrada}, "Apertura del libro", 1, "La apertura de libro debe ser la primera entrada"},
        {{apertura, caprina}, "Entrada", 9, "El apunte no puede ser anterior a la apertura del libro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case starts from a register holding only its own earlier entries.
        crea(Libro::AltasyBajasLotes);
        for (const auto& e : c.antes) anota(Libro::AltasyBajasLotes, e);
        const auto before = entradas(Libro::AltasyBajasLotes);
        auto v = viewer(Libro::AltasyBajasLotes);
        kit::ScriptedMessages msgs;
        // The new entry is always ovine, so the species-specific rules are the ones applied.
        msgs.expectDialog(dialogoEdicion(Libro::AltasyBajasLotes))
            .fill(QStringLiteral("oEspecie"), QStringLiteral("Ovino"))
            .fill(QStringLiteral("oFecha"), dia(c.dia))
            .fill(QStringLiteral("oMotivo"), QString::fromUtf8(c.motivo))
            .fill(QStringLiteral("oDocumento"), QStringLiteral("Z"))
            .fill(QStringLiteral("oCantidad"), QStringLiteral("3"))
            .click(QStringLiteral("oAceptar"))
            .click(QStringLiteral("oCancelar"));
        msgs.expectError(QString::fromUtf8(c.error));
        v->MnuAlta();
        msgs.verify();
        // A refused entry leaves the batch register as it was.
        EXPECT_EQ(entradas(Libro::AltasyBajasLotes), before);
    }
}

TEST_F(Viewer, AnOpeningIsNeitherEditedNorDeletedOnceOthersDependOnIt)
{
    anota(Libro::AltasyBajasLotes, {{"Tipo", "O"}, {"Fecha", dia(10).toStdString()}, {"Motivo", "AA"}, {"Cantidad", "40"}});
    auto v = viewer(Libro::AltasyBajasLotes);
    kit::ScriptedMessages msgs;
    // An opening cannot be edited even when it is the only entry.
    msgs.expectError(QStringLiteral("No se permite la edición de la apertura de libro"));
    v->MnuEditar();
    msgs.verify();

    // A later entry of the species.
    anota(Libro::AltasyBajasLotes, {{"Tipo", "O"}, {"Fecha", dia(12).toStdString()}, {"Motivo", "AE"}, {"Cantidad", "2"}});
    // Returns to the first entry, the opening, before trying the delete.
    v->MnuInicio();
    msgs.expectError(QStringLiteral("No se permite el borrado de la apertura del libro al existir movimientos posteriores"));
    v->MnuBaja();
    msgs.verify();
    EXPECT_EQ(entradas(Libro::AltasyBajasLotes).size(), 2u);

    // Without it, a certification of the individual register from the opening's date on.
    crea(Libro::AltasyBajasLotes);
    anota(Libro::AltasyBajasLotes, {{"Tipo", "O"}, {"Fecha", dia(10).toStdString()}, {"Motivo", "AA"}, {"Cantidad", "40"}});
    // The certification of day 15 falls after the opening's day 10. It therefore blocks the
    // delete, and its date is named in the error.
    anota(Libro::AltasyBajas, {{"Tipo", "O"}, {"Fecha", dia(15).toStdString()}, {"Documento", "Diligenciado"}, {"Hoja", "1"}, {"Linea", "99"}});
    v = viewer(Libro::AltasyBajasLotes);
    msgs.expectError(QStringLiteral("Esta anotación ya está diligenciada con fecha ") + dia(15) + QStringLiteral(" en el libro individual"));
    v->MnuBaja();
    msgs.verify();
    EXPECT_EQ(entradas(Libro::AltasyBajasLotes).size(), 1u);
}

// The decrease an opening made in the individual register, once printed on a numbered sheet of
// that register, is frozen like any other entry there: the opening keeps it and stays.
TEST_F(Viewer, AnOpeningWhoseDecreaseIsOnANumberedSheetIsNotDeleted)
{
    anota(Libro::AltasyBajasLotes, {{"Tipo", "O"}, {"Fecha", dia(10).toStdString()}, {"Motivo", "AA"}, {"Cantidad", "40"}});
    anota(Libro::AltasyBajas, {{"Tipo", "O"}, {"Fecha", dia(10).toStdString()}, {"Motivo", "BC"}, {"Cantidad", "40"},
                               {"Hoja", "1"}, {"Linea", "3"}});
    const auto lotes = entradas(Libro::AltasyBajasLotes);
    const auto individual = entradas(Libro::AltasyBajas);
    auto v = viewer(Libro::AltasyBajasLotes);
    kit::ScriptedMessages msgs;
    // The decrease on sheet 1 freezes the opening, and the error names that sheet.
    msgs.expectError(QStringLiteral("Movimiento ya registrado en la hoja número: 1"));
    v->MnuBaja();
    msgs.verify();
    EXPECT_EQ(entradas(Libro::AltasyBajasLotes), lotes);
    EXPECT_EQ(entradas(Libro::AltasyBajas), individual);
}

TEST_F(Viewer, DeletingAnOpeningDeletesItsDecreaseInTheIndividualRegister)
{
    anota(Libro::AltasyBajasLotes, {{"Tipo", "O"}, {"Fecha", dia(10).toStdString()}, {"Motivo", "AA"}, {"Cantidad", "40"}});
    // Only the ovine "BC" of the opening's date is its decrease. The caprine "BC" and the ovine
    // "AE" of the same day must remain.
    anota(Libro::AltasyBajas, {{"Tipo", "O"}, {"Fecha", dia(10).toStdString()}, {"Motivo", "BC"}, {"Cantidad", "40"}});
    anota(Libro::AltasyBajas, {{"Tipo", "C"}, {"Fecha", dia(10).toStdString()}, {"Motivo", "BC"}, {"Cantidad", "9"}});
    anota(Libro::AltasyBajas, {{"Tipo", "O"}, {"Fecha", dia(10).toStdString()}, {"Motivo", "AE"}, {"Cantidad", "1"}});
    auto v = viewer(Libro::AltasyBajasLotes);
    kit::ScriptedMessages msgs;
    msgs.expect(QStringLiteral("MSGBORRAR"), QStringLiteral("¿Está seguro que quiere borrar este movimiento?")).answer(true);
    v->MnuBaja();
    msgs.verify();
    EXPECT_TRUE(entradas(Libro::AltasyBajasLotes).empty());
    std::vector<std::string> left;
    for (const Entrada& e : entradas(Libro::AltasyBajas)) left.push_back(e.tipo + e.motivo);
    // Type followed by reason of what remains in the individual register, in stored order.
    EXPECT_EQ(left, (std::vector<std::string>{"CBC", "OAE"}));
}

// ---------------------------------------------------------------- launchers

TEST_F(Viewer, EachLauncherKeepsOneViewerOfItsRegister)
{
    registerFarmbooksLaunchers();
    for (const char* name : {"MNULIBROALIMENTOS2013", "MNULIBROMEDICAMENTOS2013", "MNULIBROPIENSOSMED2013",
                             "MNULIBROALTASYBAJAS2013", "MNULIBROENTREGAS", "MNULIBROALTASYBAJASLOTES"}) {
        SCOPED_TRACE(name);
        // Each launcher runs twice; the second run must not add a viewer.
        ASSERT_TRUE(shell::runLauncher(QLatin1String(name)));
        ASSERT_TRUE(shell::runLauncher(QLatin1String(name)));
    }
    std::map<QString, int> viewers;
    for (kit::TForm* f : kit::TForm::openForms())
        if (qobject_cast<farmbooks::TFrmLibro*>(f)) ++viewers[f->windowTitle()];
    // Six titles with one viewer each.
    EXPECT_EQ(viewers.size(), 6u);
    for (const auto& [title, n] : viewers) EXPECT_EQ(n, 1) << title.toStdString();
    // Closing and flushing the deferred deletes keeps these windows out of later tests'
    // openForms().
    for (kit::TForm* f : kit::TForm::openForms()) f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
