#include "register/Notas.h"

#include "common/Codigos.h"
#include "common/Dbt.h"
#include "common/Helpers.h"
#include "common/RedFile.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "register/DatosAnimal.h"
#include "register/FrmNotas.h"
#include "shell/Modos.h"

#include <QFile>
#include <QLabel>
#include <QPointer>

namespace {

const QString kNoSeGraba = QStringLiteral("No se ha podido grabar la nota: ");

NotasServer& notasServer()
{
    static NotasServer server;
    return server;
}

} // namespace

namespace notas {

// The store keeps Windows line ends in the DOS code page; the editors work with "\n".
std::string toStored(QString text)
{
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return GETTEXTO(text);
}

QString fromStored(const std::string& stored)
{
    QString text = SETTEXTO(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

kit::DbfKey identKey(const QString& code) { return kit::DbfKey(code.leftJustified(kAnchoCodigo, QLatin1Char(' '), true)); }

bool lockIndexRecord(kit::TDbfDataSet& index)
{
    return redRetry([&] { return index.edit(); }, QStringLiteral("El registro se está editando"));
}

bool takeIndexRecord(kit::TDbfDataSet& index, const QString& code)
{
    const std::string blank(kAnchoCodigo, ' ');
    if (index.seek(kit::DbfKey::raw(blank)) && index.getRaw(QStringLiteral("IDENT")) == blank) {
        if (!lockIndexRecord(index)) return false;
    } else if (!redRetry([&] { return index.append(); },
                         QStringLiteral("No se puede añadir un nuevo registro al estar siendo\n"
                                        "usado el fichero de forma exclusiva por otro usuario."))) {
        return false;
    }
    index.putString(QStringLiteral("IDENT"), code);
    return true;
}

} // namespace notas

using namespace notas;

QString LEETXTNOTAS(kit::TDbfDataSet& oIdentNot)
{
    if (!oIdentNot.isOpen() || oIdentNot.eof() || !QFile::exists(kit::localPath(QStringLiteral("Notas.Dat")))) return {};
    DbtHandle store = REDDBTABRE(QStringLiteral("Notas.Dat"), QStringLiteral("Notas.ind"));
    if (!store.isOpen()) return {};
    const QString text = fromStored(REDDBTLEE(store, oIdentNot.getRaw(QStringLiteral("NOTAS"))));
    REDDBTCIERRA(store);
    return text;
}

void setNotasServer(NotasServer server) { notasServer() = std::move(server); }

void NOTAS(const QString& code, kit::TDbfDataSet& index, QLabel* marker)
{
    if (shell::ESSERVER() && notasServer()) {
        notasServer()(code, index, marker);
        return;
    }
    const QString file = QStringLiteral("Notas.Dat");
    const QString indexFile = QStringLiteral("Notas.ind");
    DbtHandle store = QFile::exists(kit::localPath(file)) ? REDDBTABRE(file, indexFile) : REDDBTCREA(file, indexFile);
    if (!store.isOpen()) return;
    // Closed however the note ends; the normal way closes it once the note is written.
    struct CloseStore {
        DbtHandle& h;
        ~CloseStore() { REDDBTCIERRA(h); }
    } closeStore{store};

    const bool hadNote = index.seek(identKey(code));
    const std::string key = hadNote ? index.getRaw(QStringLiteral("NOTAS")) : kDbtNoKey;
    const QPointer<QWidget> owner = kit::ZTGETACTIVEFORM();
    TFrmNotas form(QStringLiteral("Notas ") + code, hadNote ? fromStored(REDDBTLEE(store, key)) : QString(), owner);
    const int answer = kit::execModal(form);
    kit::raiseOwner(owner);
    if (answer != kit::IdOk) return;
    const std::string text = toStored(form.cTexto);
    if (!hadNote && text.empty()) return;

    const bool done = registro::escribe(index, kNoSeGraba, [&] {
        if (hadNote) {
            if (!index.seek(identKey(code)) || !lockIndexRecord(index)) return false;
        } else if (!takeIndexRecord(index, code)) {
            return false;
        }
        bool stored = false;
        const std::string newKey = REDDBTGRABA(store, key, text, &stored);
        if (!stored) {
            index.cancel();
            return false;
        }
        index.putRaw(QStringLiteral("NOTAS"), newKey);
        index.update();
        if (hadNote && text.empty()) index.deleteRecord();
        index.unlock();
        return true;
    });
    REDDBTCIERRA(store);
    if (done && marker) {
        marker->setText(index.seek(identKey(code)) ? QStringLiteral("Notas") : QString());
        marker->repaint();
    }
}
