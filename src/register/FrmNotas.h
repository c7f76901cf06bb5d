#pragma once
// The plain-text editor of an animal's note. Closing with "save" ("&Salir", "Salir actualizando",
// F9) ends with IdOk and the text in cTexto; any other way out asks before dropping changes.

#include "kit/Form.h"

#include <QString>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTextEdit;
class QToolBar;
class QWidget;

class TFrmNotas : public kit::TForm {
    Q_OBJECT
public:
    TFrmNotas(const QString& caption, const QString& text, QWidget* parent = nullptr);

    QAction* oUndo = nullptr;
    QAction* oCut = nullptr;
    QAction* oCopy = nullptr;
    QAction* oPaste = nullptr;
    QAction* oSave = nullptr;     // "Salir actualizando"
    QAction* oDiscard = nullptr;  // "Salir sin actualizar"
    bool lPreguntar = true;       // ask before discarding changes
    QToolBar* oToolBar = nullptr;
    QWidget* oRebarBand = nullptr;
    QString cTexto;

    QTextEdit* oNota = nullptr;
    QMenuBar* oMenu = nullptr;
    QStatusBar* oStatus = nullptr;
    QAction* oMnuDeshacer = nullptr;
    QAction* oMnuCut = nullptr;
    QAction* oMnuCopy = nullptr;
    QAction* oMnuPaste = nullptr;
    QAction* oMnuDel = nullptr;
    QAction* oMnuBuscar = nullptr;
    QAction* oMnuReemplazar = nullptr;
    QAction* oMnuSelectAll = nullptr;
    QAction* oMnuDescartar = nullptr;
    QAction* oMnuSalir = nullptr;

    // Updates every command to the state of the text.
    void NotaChange();
    // Leaves saving (without asking) or not (asking when the text was modified).
    void Salir(bool grabar);
    // Whether the window may close now; decides whether it saves.
    bool FormClose();
    bool NotaKeyDown(QKeyEvent* e);
    bool FormKeyDown(QKeyEvent* e);
    void NotaContextMenu(const QPoint& pos);
    void MnuDeshacer();
    bool MnuTestDeshacer() const;
    void MnuCut();
    bool MnuTestCut() const;
    void MnuCopy();
    bool MnuTestCopy() const;
    void MnuPaste();
    bool MnuTestPaste() const;
    void MnuSelectAll();
    void MnuDel();
    bool MnuTestDel() const;
    void MnuBuscar();
    void MnuReemplazar();

    void reject() override;

protected:
    void CreateForm();
    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    bool grabar_ = false;
    bool leaving_ = false;
};
