// Every lambing screen that edits a stored record, while another station changes or deletes
// the same record: nothing of either is lost without the user being told (see otro_puesto.h).

#include "lambing_fixture.h"
#include "../support/otro_puesto.h"

#include "kit/ScriptedMessagesGTest.h"
#include "lambing/FrmNacBajasEdit.h"
#include "lambing/FrmNacComentariosEdit.h"
#include "lambing/FrmNacDatosCarneEdit.h"
#include "lambing/FrmNacDefEdit.h"
#include "lambing/FrmNacEditar.h"
#include "lambing/FrmNacEditarEdit.h"
#include "lambing/FrmNacSituacionConfirmar.h"
#include "lambing/FrmNacAmamantadoraLotes.h"
#include "lambing/FrmNacTratamientos.h"
#include "lambing/FrmTratamientoEdit.h"

#include <QTableWidget>

namespace {

using namespace lambing_test;
using otro_puesto::Caso;
using Paso = Caso::Paso;

// Each names the table and index of the record that a case edits. prepara writes a single record
// to each table.
const otro_puesto::Registro kCordero{"nacimien.dat", "nacimien.ind", 1};
const otro_puesto::Registro kTratamiento{"tratamie.dat", "Tratamie.ind", 1};
// The browse edits report a deleted record with the first message. The two-step lamb screens look
// the lamb up again on saving, so they report it as not registered.
const QString kBorrado = QStringLiteral("Otro usuario ha borrado este registro mientras lo editaba");
const QString kNoDadoDeAlta = QStringLiteral("Cordero no dado de alta en esta paridera");

std::string dia(int days) { return dayText(days).toStdString(); }

// Another ewe's lamb and another ewe's treatment.
FieldValues otroCordero()
{
    return {{"NumProv", "000002"}, {"Sexo", "M"},       {"Madre", "ABAB000102"}, {"Padre", "ABAB900001"},
            {"FechaParto", dia(0)}, {"NCrias", "1"}, {"EstadoIgp", "A"}};
}
FieldValues otroTratamiento() { return {{"Ident", "ABAB000102"}, {"Fecha", dia(0)}, {"Tratamien", "VACUNA"}, {"Hora", "0930"}}; }
// The lamb's twin, and another treatment of the ewe that day.
FieldValues mellizo()
{
    return {{"NumProv", "000003"}, {"Sexo", "M"},       {"Madre", "ABAB000101"}, {"Padre", "ABAB900001"},
            {"FechaParto", dia(0)}, {"NCrias", "2"}, {"EstadoIgp", "A"}};
}
FieldValues otroTratamientoDelDia() { return {{"Ident", "ABAB000101"}, {"Fecha", dia(0)}, {"Tratamien", "ESPONJA"}}; }

// A browse on its record: Enter opens the edit dialog, `teclea` types in it, then Aceptar (and
// Cancelar when the save left it open).
template <class Browse>
void enNavegador(kit::ScriptedMessages& msgs, const Paso& mientras, const Paso& cajas, const char* dialogo,
                 const std::function<void(QDialog&)>& teclea)
{
    auto b = std::make_unique<Browse>();
    b->show();
    QApplication::setActiveWindow(b.get());
    QCoreApplication::processEvents();
    msgs.expectDialog(QLatin1String(dialogo)).handle(otro_puesto::abierto(mientras, teclea)).click("oAceptar").click("oCancelar");
    // The message boxes are scripted before Return, because the edit dialog opens and saves inside
    // that key press.
    cajas();
    QTest::keyClick(b.get(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Events are processed after each click so the slots and any message they raise have run before
// the caller goes on.
void click(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// A two-step lamb screen on the lamb 000001: found, `mientras`, the user's fields typed, Aceptar;
// the second Cancelar when the save left it in its edit step.
template <class Screen>
void corderoEditado(const Paso& mientras, const Paso& cajas, const std::function<void(Screen&)>& teclea,
                    const std::function<void(Screen&)>& antes = {})
{
    // Opens the screen on 10 days either side of the lambing day. `antes` sets what must be ready
    // before the lookup, such as the leaving reason and date.
    auto f = std::make_unique<Screen>();
    f->show();
    f->Inicializa(lambingDay().addDays(-10), lambingDay().addDays(10));
    if (antes) antes(*f);
    f->oCodigo->setText(QStringLiteral("000001"));
    click(f->oAceptar);
    ASSERT_TRUE(f->lEdicion);
    // The other station's change comes after the lamb is found and before the user's fields are
    // typed and saved.
    mientras();
    teclea(*f);
    cajas();
    click(f->oAceptar);
    // A refused save leaves the screen in its edit step, and the second Cancelar takes it out so
    // the next case starts clean.
    if (f->lEdicion) click(f->oCancelar2);
}

std::vector<Caso> casos()
{
    // Each case gives the screen's name, its record, what the other station and the user write,
    // the message expected, and the steps that drive the screen. The remaining values are those
    // otro_puesto::Caso asks for.
    return {
        {"Editar nacimientos", kCordero, {{"Comentario", "MUERTO"}}, {{"FechaCarne", dia(20)}}, "FechaCarne", dia(25), kBorrado,
         [](kit::ScriptedMessages& msgs, const Paso& mientras, const Paso& cajas) {
             enNavegador<TFrmNacEditar>(msgs, mientras, cajas, "TFrmNacEditarEdit", [](QDialog& d) {
                 static_cast<TFrmNacEditarEdit&>(d).oFechaCarne->setText(dayText(20));
             });
         },
         otroCordero(), true, mellizo()},
        {"Comentarios", kCordero, {{"FechaCarne", dia(5)}}, {{"Comentario", "REPOSICION"}}, "Comentario", "MUERTO", kNoDadoDeAlta,
         [](kit::ScriptedMessages&, const Paso& mientras, const Paso& cajas) {
             corderoEditado<TFrmNacComentariosEdit>(mientras, cajas, [](TFrmNacComentariosEdit& f) {
                 f.oComentarioEdit->setText(QStringLiteral("REPOSICION"));
             });
         },
         otroCordero(), true, mellizo()},
        {"Bajas", kCordero, {{"Comentario", "OTRO"}}, {{"FechaBaja", dia(2)}, {"Puntos", "7"}}, "Puntos", "8", kNoDadoDeAlta,
         [](kit::ScriptedMessages&, const Paso& mientras, const Paso& cajas) {
             corderoEditado<TFrmNacBajasEdit>(
                 mientras, cajas, [](TFrmNacBajasEdit& f) { f.oPuntosEdit->setText(QStringLiteral("7")); },
                 [](TFrmNacBajasEdit& f) {
                     f.nMotivo = 1;
                     f.dBaja = lambingDay().addDays(2);
                 });
         },
         otroCordero(), true, mellizo()},
        {"Reposición", kCordero, {{"Comentario", "OTRO"}}, {{"NumDef", "ABAB24009"}, {"FechaBaja", dia(3)}, {"Puntos", "4"}},
         "Puntos", "8", kNoDadoDeAlta,
         [](kit::ScriptedMessages&, const Paso& mientras, const Paso& cajas) {
             corderoEditado<TFrmNacDefEdit>(mientras, cajas, [](TFrmNacDefEdit& f) {
                 f.oFechaBajaEdit->setText(dayText(3));
                 f.oNumDefEdit->setText(QStringLiteral("ABAB24009"));
                 f.oPuntosEdit->setText(QStringLiteral("4"));
             });
         },
         otroCordero(), true, mellizo()},
        {"Datos de carne", kCordero, {{"Comentario", "OTRO"}}, {{"FechaCarne", dia(5)}, {"Puntos", "3"}}, "Puntos", "8",
         kNoDadoDeAlta,
         [](kit::ScriptedMessages&, const Paso& mientras, const Paso& cajas) {
             corderoEditado<TFrmNacDatosCarneEdit>(mientras, cajas, [](TFrmNacDatosCarneEdit& f) {
                 f.oFechaCarneEdit->setText(dayText(5));
                 f.oPuntosEdit->setText(QStringLiteral("3"));
             });
         },
         otroCordero(), true, mellizo()},
        {"Amamantadoras por lotes", kCordero, {{"FechaCarne", dia(5)}}, {{"Comentario", "AMAMANTADORA"}}, "Comentario", "OTRO",
         QStringLiteral("Se ha podido un error actualizando los datos de situación"),
         [](kit::ScriptedMessages& msgs, const Paso& mientras, const Paso& cajas) {
             // The batch list is made at opening. The other station's change is run when the
             // confirmation opens, after the lamb is marked.
             auto f = std::make_unique<TFrmNacAmamantadoraLotes>();
             f->cGan = "AB";
             f->dIni = lambingDay().addDays(-10);
             f->dFin = lambingDay().addDays(10);
             f->show();
             ASSERT_TRUE(f->GetCorderos());
             f->oBrowse->setCurrentRow(0);
             QTest::keyClick(f->oBrowse, Qt::Key_Space);
             msgs.expectDialog("TFrmNacSituacionConfirmar").handle(otro_puesto::abierto(mientras)).click("oAceptar");
             cajas();
             click(f->findChild<QPushButton*>(QStringLiteral("oAmamantadora")));
         },
         otroCordero(), true, mellizo()},
        // Two live treatments may differ in the hour alone: every field is the treatment.
        {"Tratamientos", kTratamiento, {{"Hora", "1015"}}, {{"Tratamien", "ESPAÑOLA"}}, "Tratamien", "BAJA", kBorrado,
         [](kit::ScriptedMessages& msgs, const Paso& mientras, const Paso& cajas) {
             enNavegador<TFrmNacTratamientos>(msgs, mientras, cajas, "TFrmTratamientoEdit", [](QDialog& d) {
                 static_cast<TFrmTratamientoEdit&>(d).oTratamiento->setCurrentIndex(1);
             });
         },
         otroTratamiento(), true, otroTratamientoDelDia(), true, true},
    };
}

class OtroPuestoTest : public LambingTest {
protected:
    // Rebuilds both tables before each case: lamb 000001 of ewe ABAB000101, and one treatment of
    // that ewe on the lambing day at 0930.
    void prepara()
    {
        freshBirths();
        birth(lamb("000001", "H", "ABAB000101", "ABAB900001"));
        QFile::remove("tratamie.dat");
        QFile::remove("Tratamie.ind");
        make("tratamie.dat", "Tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
        append("tratamie.dat", "Tratamie.ind",
               {{"Ident", "ABAB000101"}, {"Fecha", dia(0)}, {"Tratamien", "VACUNA"}, {"Hora", "0930"}});
    }
};

TEST_F(OtroPuestoTest, NothingEitherStationWroteIsLostUntold)
{
    // The treatment table file is written once, before any case. The treatment edit dialog's
    // choices, picked by index, come from it.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("DATOS"));
    writeFile("DATOS/TABLAS.TXT", "[T500|01|VACUNA]\r\n[T500|02|ESPA\xA5OLA]\r\n[T500|03|BAJA]\r\n");
    // prepara is handed to each case to restore both tables whenever otro_puesto::prueba needs
    // them fresh.
    for (const Caso& c : casos()) otro_puesto::prueba(c, [this] { prepara(); });
}

} // namespace
