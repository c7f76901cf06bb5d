/*
 * Edits and stores an animal's note. NOTAS opens or creates the notes store Notas.Dat, reads the
 * note through leeNota and runs the plain editor modally. On OK it hands the text to grabaNota,
 * which locks the index again and rereads the note so it can keep what another user did meanwhile.
 * The editing logic reaches the store only through the TextosDeNotas read and write pair. Server
 * editions can replace the whole edit by installing a NotasServer, and LEETXTNOTAS reads a note
 * for display without editing.
 */
#include "register/Notas.h"

#include "common/Codigos.h"
#include "common/Dbt.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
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
    // Stays empty until setNotasServer installs one, and NOTAS then uses the plain editor.
    static NotasServer server;
    return server;
}

} // namespace

namespace notas {

// The store keeps Windows line ends in the DOS code page; the editors work with "\n".
std::string toStored(QString text)
{
    // Example: "a\nb" is stored as "a\r\nb", and fromStored turns it back.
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
    // A record whose IDENT is all blanks is a freed slot and is reused before the table grows. The
    // field is checked because the seek alone does not prove the key is really blank.
    if (index.seek(kit::DbfKey::raw(blank)) && index.getRaw(QStringLiteral("IDENT")) == blank) {
        if (!lockIndexRecord(index)) return false;
    } else if (!redRetry([&] { return index.append(); },
                         QStringLiteral("No se puede añadir un nuevo registro al estar siendo\n"
                                        "usado el fichero de forma exclusiva por otro usuario."))) {
        return false;
    }
    // Both paths leave the record in edit, so the caller must write or cancel it and unlock.
    index.putString(QStringLiteral("IDENT"), code);
    return true;
}

NotaLeida leeNota(kit::TDbfDataSet& index, const QString& code, const TextosDeNotas& almacen)
{
    NotaLeida leida;
    leida.hay = index.seek(identKey(code));
    if (leida.hay) leida.texto = almacen.lee(index.getRaw(QStringLiteral("NOTAS")));
    return leida;
}

bool grabaNota(kit::TDbfDataSet& index, const QString& code, const NotaLeida& leida, const std::string& texto,
               const TextosDeNotas& almacen, const UneTextos& junta)
{
    return registro::escribe(index, kNoSeGraba, [&] {
        if (!redRetry([&] { return index.lockFile(); }, QStringLiteral("El fichero se está editando"))) return false;
        const bool hay = index.seek(identKey(code));
        const std::string key = hay ? index.getRaw(QStringLiteral("NOTAS")) : kDbtNoKey;
        const std::string ahora = hay ? almacen.lee(key) : std::string();
        std::string nota = texto;
        QString aviso;
        const QString cambio = QStringLiteral("Otro usuario ha cambiado la nota de ") + code.trimmed() +
                               QStringLiteral(" mientras la editaba.\n");
        // Another user's change counts only when the record appeared or vanished, or its text
        // changed, and this user's text does not already match theirs. Example: the note opened as
        // "A", the other user saved "B" and this user saves "C"; the note becomes "B", a blank
        // line, then "C".
        if ((hay != leida.hay || ahora != leida.texto) && texto != ahora) {
            if (texto.empty()) {
                nota = ahora;
                aviso = cambio + QStringLiteral("Se conserva el texto que grabó el otro usuario.");
            } else if (!hay) {
                aviso = QStringLiteral("Otro usuario ha borrado la nota de ") + code.trimmed() +
                        QStringLiteral(" mientras la editaba.\nSe guarda de nuevo con su texto.");
            } else if (!ahora.empty()) {
                nota = junta(ahora, texto);
                aviso = cambio + QStringLiteral("Se guarda su texto a continuación del que grabó el otro usuario.");
            }
        }
        // An emptied note is written too: its record goes, whatever its text was.
        const bool escribe = hay ? nota != ahora || nota.empty() : !nota.empty();
        if (escribe) {
            // On failure the whole index is unlocked again and nothing has been written.
            if (hay ? !lockIndexRecord(index) : !takeIndexRecord(index, code)) {
                index.unlock();
                return false;
            }
            bool stored = false;
            const std::string newKey = almacen.graba(key, nota, &stored);
            // A failed store write cancels the record edit, so the index keeps its old key.
            if (!stored) {
                index.cancel();
                index.unlock();
                return false;
            }
            index.putRaw(QStringLiteral("NOTAS"), newKey);
            index.update();
            // When the store gives back kDbtNoKey, the index record is deleted right after being
            // updated.
            if (newKey == kDbtNoKey) index.deleteRecord();
        }
        index.unlock();
        // The notice is shown after the unlock, so the message box never holds the index.
        if (!aviso.isEmpty()) MSGAVISO(aviso);
        return true;
    });
}

} // namespace notas

using namespace notas;

QString LEETXTNOTAS(kit::TDbfDataSet& oIdentNot)
{
    // An index off any record, or a missing store, means no note; this function never creates the
    // store.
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
    // Server editions with an installed editor hand over everything, including the marker update.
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
    // Both functions use the open store by reference, so they are valid only while the store is
    // open in this call.
    const TextosDeNotas almacen{[&](const std::string& key) { return REDDBTLEE(store, key); },
                          [&](const std::string& key, const std::string& text, bool* ok) {
                              return REDDBTGRABA(store, key, text, ok);
                          }};

    const NotaLeida leida = leeNota(index, code, almacen);
    // The QPointer drops to null if the owning form is destroyed while the modal editor runs.
    const QPointer<QWidget> owner = kit::ZTGETACTIVEFORM();
    TFrmNotas form(QStringLiteral("Notas ") + code, leida.hay ? fromStored(leida.texto) : QString(), owner);
    const int answer = kit::execModal(form);
    kit::raiseOwner(owner);
    if (answer != kit::IdOk) return;
    const std::string text = toStored(form.cTexto);
    // A cancelled edit, or an empty text for an animal without a note, writes nothing.
    if (!leida.hay && text.empty()) return;

    // Both texts kept, a blank line between them.
    const bool done = grabaNota(index, code, leida, text, almacen, [](const std::string& theirs, const std::string& mine) {
        return theirs + "\r\n\r\n" + mine;
    });
    REDDBTCIERRA(store);
    if (done && marker) {
        // The marker follows the index after the write, so a cleared note also clears the marker.
        marker->setText(index.seek(identKey(code)) ? QStringLiteral("Notas") : QString());
        marker->repaint();
    }
}
