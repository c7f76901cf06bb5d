#pragma once
// The small window of the data-file processes (creation, upgrade and index rebuild): which
// table is being worked on and which tag is being built. The work runs on the GUI thread;
// the window is repainted after every change and the work polls lCancel between steps.

#include "kit/Form.h"

class QGridLayout;
class QLabel;

namespace shell {

class FrmFicheros : public kit::TForm {
    Q_OBJECT
public:
    FrmFicheros(QWidget* parent, const QString& title);
    ~FrmFicheros() override;

    // Set when a step failed: the process stops at the next check.
    bool lCancel = false;

    QLabel* oFichero = nullptr; // display name of the table
    QLabel* oOrden = nullptr;   // tag being built

    void SetFichero(const QString& text);
    void SetOrden(const QString& text);

    // Shows the window centred, closes every other screen (the process needs the tables to
    // itself) and marks the application busy until the window closes.
    void Inicia();
    // Clears the busy mark and closes the window.
    void Termina();
    // Waits that many milliseconds keeping the window painted.
    void Espera(int milliseconds);

protected:
    // Rows below the two of the base.
    QGridLayout* grid() const { return grid_; }
    void Refresca();
    // No system menu and no Esc: the window goes when the work is done.
    void reject() override {}

private:
    QGridLayout* grid_ = nullptr;
    bool busy_ = false;
};

} // namespace shell
