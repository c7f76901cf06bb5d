// The refused-write walk's scripts for the milk controls and a ewe's notes.

#include "walk_escrituras_rechazadas.h"
#include "walk_escrituras_pasos.h"

#include "register/FrmGenOvejas.h"
#include "register/FrmNotas.h"
#include "shell/ErrorForm.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

namespace refused_walk {

namespace {

// The note a farmer writes on a ewe, a line at a time.
const QStringList kNota{QStringLiteral("Cojea de la pata izquierda."), QStringLiteral("Revisar en el proximo control.")};

// The note editor, once it is up: the note typed into it, then F9 ("Salir actualizando").
// The walk meets a modal window before it shows it, and takes what comes of showing it, so the
// typing waits for the window to be up.
class TypesTheNote : public QObject {
public:
    explicit TypesTheNote(TFrmNotas& editor) : QObject(&editor), editor_(&editor) { editor.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == editor_ && e->type() == QEvent::Show) {
            editor_->removeEventFilter(this);
            const QPointer<TFrmNotas> editor = editor_;
            QMetaObject::invokeMethod(
                editor_,
                [editor] {
                    if (!editor) return;
                    editor->oNota->setFocus();
                    for (const QString& line : kNota) {
                        QTest::keyClicks(editor->oNota, line);
                        QTest::keyClick(editor->oNota, Qt::Key_Return);
                    }
                    QTest::keyClick(editor->oNota, Qt::Key_F9);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<TFrmNotas> editor_;
};

Step writesTheNote()
{
    return {{}, [](QWidget& w) {
                if (auto* editor = qobject_cast<TFrmNotas*>(&w)) new TypesTheNote(*editor);
            },
            {}};
}

// The first ewe with a note, by the notes' index.
QString eweWithANote()
{
    auto area = xbase::WorkArea::open(FILEDAT("IDENTNOT").cFileDat, {true, true, ""});
    for (area->goTop(); !area->eof(); area->skip())
        if (const QString ewe = QString::fromStdString(area->getString("IDENT")).trimmed(); !ewe.isEmpty()) return ewe;
    return {};
}

} // namespace

Scripts registerScripts()
{
    Scripts s;
    // The controls screen opens on the first lactation of the table: its ewe given a new note.
    s[QStringLiteral("MNUPRODCONTROLES")] = {
        {{QStringLiteral("TFrmProdControles"), {{}, [](QWidget& w) { command(w, "oMnuNotas"); }, {}}},
         {QStringLiteral("TFrmNotas"), writesTheNote()}},
        {}};
    // The record screen: a ewe looked up by her code ("Otra"), then her note added to.
    const QString ewe = eweWithANote();
    s[QStringLiteral("MNUGENOVEJAS")] = {
        {{QStringLiteral("TFrmGenOvejas"),
          {{},
           [ewe](QWidget& w) {
               auto* screen = qobject_cast<TFrmGenOvejas*>(&w);
               if (!screen) return;
               asTheUser(screen, [&] { screen->SeekOveja(ewe); });
               command(w, "oMnuNotas");
           },
           {}}},
         {QStringLiteral("TFrmNotas"), writesTheNote()}},
        {}};
    return s;
}

} // namespace refused_walk
