/*
 * The screen for editing the comment of one lamb after another; the search is inherited from
 * TFrmNacCordero. A single digit 1 to 6, or the start of a listed comment, expands to the full
 * text. The nursing comment then asks for the foster ewe, giving "AMAMANTA: " plus her number.
 * grabar writes just the comment, after checking that the lamb is unchanged. MNUNACCOMEN asks for
 * the period first.
 */
#include "lambing/FrmNacComentariosEdit.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/RegistroVisto.h"
#include "common/Tablas.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "lambing/FrmNacComentarios.h"
#include "lambing/Nacimientos.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

#include <QLineEdit>

namespace {
}

TFrmNacComentariosEdit::TFrmNacComentariosEdit(QWidget* parent)
    : TFrmNacCordero(parent, QStringLiteral("TFrmNacComentariosEdit"), QStringLiteral("Introducción de comentarios"))
{
    setProperty("helpTopic", QStringLiteral("Comentarios en nacimientos"));
    oDbfGenealo = oDataSource->openTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"),
                                         QStringLiteral("genealo.ind"), true);
    oComentarioEdit = addEditLine("oComentarioEdit", QStringLiteral("Comentario:"), 180, 20);
    finish();
    // The comment's toolbar button runs ComentarioClick.
    LEECOMENTARIOPARTO(oComentarioEdit, [this](XLeeToolBar&) { ComentarioClick(); });
    checks().check(oComentarioEdit, [this](QWidget*) { return ComentarioExit(); });
}

void TFrmNacComentariosEdit::preparaEdicion()
{
    oComentarioEdit->setText(oDbfPartos->getString(QStringLiteral("Comentario")).trimmed());
    focusField(oComentarioEdit);
    oComentarioEdit->selectAll();
}

bool TFrmNacComentariosEdit::ComentarioExit()
{
    const QString text = oComentarioEdit->text().trimmed();
    if (text.isEmpty()) return true;
    // A single digit 1 to 6 picks that comment; for example, typing 3 gives COMENTARIOS(3).
    if (text.size() == 1 && text[0] >= u'1' && text[0] <= u'6') {
        oComentarioEdit->setText(COMENTARIOS(text.toInt()));
    } else if (const int n = lambing::comentarioPorInicio(text); n > 0) {
        oComentarioEdit->setText(COMENTARIOS(ListaComentarios::Corta).value(n - 1));
    }
    // Whichever way it was reached, the nursing comment then asks for a female; on cancel, the
    // bare comment stays.
    if (oComentarioEdit->text().trimmed() == COMENTARIOS(lambing::kAmamanta)) {
        // A scratch line edit receives the chosen female's number.
        QLineEdit pick;
        if (SELECCIONAHEMBRA(this, &pick, nullptr))
            oComentarioEdit->setText(QStringLiteral("AMAMANTA: ") + pick.text().trimmed());
    }
    return true;
}

void TFrmNacComentariosEdit::ComentarioClick()
{
    // A comment that reads only "AMAMANTA:" reopens the female pick; any other text offers the
    // comment list.
    if (oComentarioEdit->text().trimmed() == u"AMAMANTA:") {
        QLineEdit pick;
        if (SELECCIONAHEMBRA(this, &pick, nullptr))
            oComentarioEdit->setText(QStringLiteral("AMAMANTA: ") + pick.text().trimmed());
    } else if (const int n = SELECTCOMENTARIO(this); n > 0) {
        oComentarioEdit->setText(COMENTARIOS(n));
    }
    focusField(oComentarioEdit);
}

bool TFrmNacComentariosEdit::grabar()
{
    // The field's check runs first, so a digit or a start of comment is expanded before it is
    // saved.
    if (!checks().run(oComentarioEdit, oAceptar)) return false;
    const QString comentario = oComentarioEdit->text().trimmed();
    try {
        // The same steps as grabaCordero, without the siblings' update: go to the seen record,
        // lock it, check the lamb, write, and post through grabaVisto.
        if (!oDbfPartos->goTo(visto().recno) || !oDbfPartos->edit()) {
            ERROR(QStringLiteral("El registro está en uso por otro usuario"));
            return false;
        }
        // false: a leaving recorded since the search does not block a comment.
        if (!mismoCordero(*oDbfPartos, false)) {
            oDbfPartos->cancel();
            return false;
        }
        oDbfPartos->putString(QStringLiteral("Comentario"), comentario);
        if (!common::grabaVisto(*oDbfPartos, visto())) return false;
    } catch (const xbase::Error& e) {
        // An edit left open by the error is cancelled so the record is released.
        if (oDbfPartos->state() != kit::TDbfDataSet::State::Browse) oDbfPartos->cancel();
        common::sayTableError(e);
        return false;
    }
    return true;
}

void MNUNACCOMEN(QWidget* parent)
{
    if (MUESTRAFORM(QStringLiteral("TFrmNacComentariosEdit"))) return;
    if (!shell::makeMissingTables({"PARTOS"})) return;
    xbase::Date periodo[2];
    if (GETDATOSNACCOMENTARIOS(parent, periodo) != 1) return;
    try {
        auto* form = new TFrmNacComentariosEdit(parent);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->Inicializa(periodo[0], periodo[1]);
        form->show();
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
}
