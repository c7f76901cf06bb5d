#pragma once
// The grid-layout menu of the production screens: the right button on the header row saves the
// layout under the screen's name, brings the saved one back, or the one the grid had at start.

#include <QByteArray>
#include <QString>

class QTableView;

namespace registro {

class TCnfBrowse {
public:
    // Remembers the grid's layout as its default and, when the setting BrowseLeeCnfUsuario is
    // "1", applies the layout saved under the name. The menu stays on the header from then on.
    void Inicializa(QTableView* grid, const QString& name);
    // The grid's layout as it was before the saved one was applied.
    QByteArray cDefCabBrowse;

    void Guardar();
    void Recuperar();
    void Defecto();

private:
    QTableView* grid_ = nullptr;
    QString name_;
    bool menu_ = false;
};

} // namespace registro
