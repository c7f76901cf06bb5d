// Two stations writing one animal's note at once, in the plain editor and in the server
// editions' rich-text one: the second to save is told, and nothing the first wrote is lost.

#include "notas_fixture.h"

#include "common/Dbt.h"
#include "common/Rtf.h"
#include "kit/AppData.h"
#include "kit/ScriptedMessagesGTest.h"
#include "register/FrmNP_Notas.h"
#include "register/FrmNotas.h"
#include "register/Notas.h"

#include <QAction>
#include <QTest>
#include <QTextEdit>

#include <optional>

namespace {

const QString kCodigo = QStringLiteral("ES00000001");
const QString kOtroCodigo = QStringLiteral("ES00000002");

struct Editor {
    const char* nombre;
    bool servidor;
    const char* dialogo;
    // The user's whole text replaced by `texto` (nothing: cleared), then saved and closed.
    std::function<void(QDialog&, const QString& texto)> escribe;
};

const Editor kEditores[] = {
    {"plain editor", false, "TFrmNotas",
     [](QDialog& d, const QString& texto) {
         auto& f = static_cast<TFrmNotas&>(d);
         f.oNota->selectAll();
         f.oNota->textCursor().removeSelectedText();
         f.oNota->insertPlainText(texto);
         f.findChild<QAction*>(QStringLiteral("oSave"))->trigger();
     }},
    {"rich-text editor", true, "TFrmNP_Notas",
     [](QDialog& d, const QString& texto) {
         auto& f = static_cast<TFrmNP_Notas&>(d);
         f.oNota->selectAll();
         QTest::keyClick(f.oNota, Qt::Key_Delete);
         QTest::keyClicks(f.oNota, texto);
         f.oMnuGuardar->trigger();
         QTest::keyClick(f.oNota, Qt::Key_Escape);
     }},
};

class NotasDosPuestosTest : public NotasTest {
protected:
    void TearDown() override
    {
        setNotasServer({});
        otro.reset();
        NotasTest::TearDown();
    }
    // A folder with no note, or with the animal's note `antes` written by the editor.
    void prepara(const Editor& e, const QString& antes)
    {
        source.reset();
        otro.reset();
        for (const char* f : {"IdentNot.dat", "IdentNot.ind", "Notas.Dat", "Notas.ind"}) QFile::remove(path(QLatin1String(f)));
        NotasTest::SetUp();
        kit::AppData().set(QStringLiteral("cTipoServer"), e.servidor ? QStringLiteral("L") : QString());
        if (e.servidor) installNotasServer();
        else setNotasServer({});
        openIndex();
        // The other station: a program of its own, with its own view of the note index.
        otro = std::make_unique<kit::TCdxDataSource>(nullptr);
        indiceOtro = new kit::TDbfDataSet(otro.get(), otro.get());
        indiceOtro->cName = "IdentNot.dat";
        indiceOtro->aIdxFiles = {"IdentNot.ind"};
        indiceOtro->open();
        if (antes.isEmpty()) return;
        kit::ScriptedMessages msgs;
        msgs.expectDialog(QLatin1String(e.dialogo)).handle([&](QDialog& d) {
            e.escribe(d, antes);
            return 0;
        });
        NOTAS(kCodigo, *index, &marker);
    }
    // The animal's note as plain text and how many index records the animal has.
    std::pair<std::optional<QString>, int> nota(const QString& codigo = kCodigo)
    {
        auto a = xbase::WorkArea::open(path("IdentNot.dat").toStdString(), {true, true, "L"});
        std::optional<QString> texto;
        int registros = 0;
        for (uint32_t r = 1; r <= a->recCount(); ++r) {
            a->goTo(r);
            if (a->deleted() || QString::fromStdString(a->getString("IDENT")).trimmed() != codigo) continue;
            ++registros;
            auto store = TDbt::Abre(QStringLiteral("Notas.dat"), QStringLiteral("Notas.ind"));
            texto = rtf::plainText(notas::fromStored(store->Lee(a->getString("NOTAS"))));
        }
        return {texto, registros};
    }

    std::unique_ptr<kit::TCdxDataSource> otro;
    kit::TDbfDataSet* indiceOtro = nullptr;
};

TEST_F(NotasDosPuestosTest, TheSecondToSaveIsToldAndNothingIsLost)
{
    const struct {
        const char* nombre;
        QString antes, suyo, mio; // the note before, as the other station saves it, as this user saves it
        std::optional<QString> despues;
        QString aviso;
        QString otraNota = {}; // then the other station gives another animal its first note
    } casos[] = {
        {"both give the first note", "", "Cojea", "Vacunada", QStringLiteral("Cojea\n\nVacunada"),
         QStringLiteral("Se guarda su texto a continuación del que grabó el otro usuario")},
        {"both change the note", "Vieja", "Vieja y cambiada", "Vieja y nueva", QStringLiteral("Vieja y cambiada\n\nVieja y nueva"),
         QStringLiteral("Se guarda su texto a continuación del que grabó el otro usuario")},
        {"the other station clears it", "Vieja", "", "Vieja y nueva", QStringLiteral("Vieja y nueva"),
         QStringLiteral("Otro usuario ha borrado la nota de ES00000001 mientras la editaba.\nSe guarda de nuevo con su texto.")},
        {"this user clears what the other changed", "Vieja", "Vieja y cambiada", "", QStringLiteral("Vieja y cambiada"),
         QStringLiteral("Se conserva el texto que grabó el otro usuario")},
        {"both clear it", "Vieja", "", "", std::nullopt, QString()},
        // The cleared note's index record is where the other animal's first note goes.
        {"the other station clears it and notes another animal", "Vieja", "", "Vieja y nueva", QStringLiteral("Vieja y nueva"),
         QStringLiteral("Otro usuario ha borrado la nota de ES00000001 mientras la editaba.\nSe guarda de nuevo con su texto."),
         QStringLiteral("Cojea")},
    };
    for (const Editor& e : kEditores) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(e.nombre) + ": " + c.nombre);
            prepara(e, c.antes);
            kit::ScriptedMessages msgs;
            msgs.expectDialog(QLatin1String(e.dialogo)).handle([&](QDialog& d) {
                msgs.expectDialog(QLatin1String(e.dialogo)).handle([&](QDialog& suya) {
                    e.escribe(suya, c.suyo);
                    return 0;
                });
                NOTAS(kCodigo, *indiceOtro, nullptr);
                if (!c.otraNota.isEmpty()) {
                    msgs.expectDialog(QLatin1String(e.dialogo)).handle([&](QDialog& suya) {
                        e.escribe(suya, c.otraNota);
                        return 0;
                    });
                    NOTAS(kOtroCodigo, *indiceOtro, nullptr);
                }
                if (!c.aviso.isEmpty()) msgs.expect("MSGAVISO").containing(c.aviso);
                e.escribe(d, c.mio);
                return 0;
            });
            NOTAS(kCodigo, *index, &marker);
            msgs.verify();
            const auto [texto, registros] = nota();
            EXPECT_EQ(texto, c.despues);
            EXPECT_EQ(registros, c.despues ? 1 : 0);
            EXPECT_EQ(marker.text(), c.despues ? "Notas" : "");
            if (!c.otraNota.isEmpty()) {
                EXPECT_EQ(nota(kOtroCodigo), std::make_pair(std::optional<QString>(c.otraNota), 1));
            }
        }
    }
}

} // namespace
