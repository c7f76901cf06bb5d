#pragma once
// A flock with every table the animal record viewer reads, and the viewer opened on it as the
// program opens it.
//
// Registers: genealogy ABAB000001 (ewe, full birth data), ABAB000003 (ram, also culled) and a
// record without a code; auxiliary ABAB000002 (foundation) and ABAB000005 (auxiliary) and a
// record without a code; culled ABAB000003 (with birth data) and ABAB000004 (without).

#include "register_fixture.h"

#include "register/FrmGenOvejas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

namespace register_test {

// The flock above in the working folder. `newer`: genealo.dat has the paternity field (and the
// udder table is read).
inline void makeViewerFlock(bool newer)
{
    const std::vector<std::string> older = newer ? std::vector<std::string>{} : std::vector<std::string>{"Paternidad"};
    makeTable("GENEALO", {}, older);
    makeTable("BAJAS", {}, older);
    for (const char* key : {"AUXILIAR", "EQUIVALE", "SANAS", "ANOTAR", "MAEDI", "PREMIOS", "RCONTROL", "UBRES",
                            "VGCARNE", "VGLECHE", "TRAT", "OVIS", "AGALAXIA"})
        makeTable(key);
    Row ewe{{"Identific", "ABAB000001"}, {"Sexo", "H"}, {"FRNac", "01/02/20"}, {"RNac", "11"}, {"FRDef", "01/03/21"},
            {"RDef", "12"}, {"FRGen", "01/04/22"}, {"RMer", "13"}, {"Tipo_Nac", "S"}, {"Cubricion", "I"},
            {"Nacimiento", "15/01/20"}, {"Madre", "ABAB000002"}, {"Padre", "ABAB000003"}, {"FechaPater", "01/05/20"},
            {"Puntos", "64"}, {"Cea", "ES123"}, {"Genotipo", "ARR/ARR"}, {"Sangrado", "02/02/21"},
            {"Filovi", "03/03/21"}, {"Bolo", "724098100000001"}};
    if (newer) ewe["Paternidad"] = "A";
    addRecords("GENEALO", {ewe,
                           {{"Identific", "ABAB000003"}, {"Sexo", "M"}, {"Cubricion", "I"}, {"Padre", "ABAB000009"},
                            {"Madre", "ABAB000001"}, {"Tipo_Nac", "D"}},
                           {{"Identific", ""}}});
    addRecords("AUXILIAR", {{{"Codigo", ""}},
                            {{"Codigo", "ABAB000005"}, {"FechaI", "02/02/19"}, {"RtroFund", "21"}, {"RtroAux", "55"},
                             {"Puntos", "65"}},
                            {{"Codigo", "ABAB000002"}, {"FechaI", "01/01/19"}, {"RtroFund", "21"}, {"ValorGenet", "3"}}});
    addRecords("BAJAS", {{{"Identific", "ABAB000004"}, {"Sexo", "H"}, {"Nacimiento", "05/05/19"}, {"RNac", "44"},
                          {"FBaja", "11/11/23"}, {"MBaja", "M"}, {"Madre", "ABAB000001"}},
                         {{"Identific", "ABAB000003"}, {"Sexo", "M"}, {"Tipo_Nac", "D"}, {"FRNac", "06/06/18"},
                          {"RNac", "33"}, {"Nacimiento", "01/06/18"}, {"FBaja", "10/10/23"}, {"MBaja", "V"}}});
    addRecord("VGLECHE", {{"Identific", "ABAB000001"}, {"Fecha", "01/06/22"}, {"Global", "10"}});
}

class ViewerTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        makeViewerFlock(true);
    }
    void TearDown() override
    {
        viewer_.reset();
        RegisterTest::TearDown();
    }

    // The viewer as MNUGENOVEJAS leaves it: shown and active.
    TFrmGenOvejas& open()
    {
        viewer_ = std::make_unique<TFrmGenOvejas>();
        viewer_->show();
        QApplication::setActiveWindow(viewer_.get());
        QCoreApplication::processEvents();
        return *viewer_;
    }

    // A key typed in the viewer, wherever its focus is.
    void key(int k)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == viewer_.get() ? target : viewer_.get(), Qt::Key(k));
        QCoreApplication::processEvents();
    }

    // "G:ABAB000001": the register and the animal shown.
    std::string shown() const
    {
        return (viewer_->cArea + QLatin1Char(':') + viewer_->oCodigo->text()).toStdString();
    }

    static void writeText(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(name).path());
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    std::unique_ptr<TFrmGenOvejas> viewer_;
};

inline QColor textColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

} // namespace register_test
