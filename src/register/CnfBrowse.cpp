/*
 * Keeps a grid's header layout per screen. Inicializa records the layout the program built, may
 * apply the user's saved one, and hangs a context menu on the header once; the menu's three
 * actions call Guardar, Recuperar and Defecto. Those three act on the grid and name of the latest
 * Inicializa call and do nothing before the first one.
 */
#include "register/CnfBrowse.h"

#include "kit/Settings.h"
#include "shell/Config.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace registro {

void TCnfBrowse::Inicializa(QTableView* grid, const QString& name)
{
    grid_ = grid;
    name_ = name;
    // Taken before the saved layout is applied, so Defecto returns to the program's layout rather
    // than the user's.
    cDefCabBrowse = grid->horizontalHeader()->saveState();
    if (LOADCNFPRG(QStringLiteral("BrowseLeeCnfUsuario")) == u"1") shell::LOADCNFBROWSE(name, grid);
    // Later calls still refresh the grid, the name and the default, but connect no second handler,
    // so one click never runs the menu twice.
    if (menu_) return;
    menu_ = true;
    QHeaderView* header = grid->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QWidget::customContextMenuRequested, header, [this, header](const QPoint& at) {
        QMenu menu(header);
        menu.setObjectName(QStringLiteral("oMnuCnfBrowse"));
        menu.addAction(QStringLiteral("Guardar configuración"), [this] { Guardar(); })
            ->setStatusTip(QStringLiteral("Guardar la configuración mostrada"));
        menu.addAction(QStringLiteral("Kotcnpljo configuración"), [this] { Recuperar(); })
            ->setStatusTip(QStringLiteral("Recupera la última configuración mostrada"));
        menu.addAction(QStringLiteral("Kotcnpljo &defecto"), [this] { Defecto(); })
            ->setStatusTip(QStringLiteral("Recupera la configuración del programa por defecto"));
        menu.exec(header->mapToGlobal(at));
    });
}

void TCnfBrowse::Guardar()
{
    if (grid_) shell::SAVECNFBROWSE(name_, grid_);
}

void TCnfBrowse::Recuperar()
{
    if (grid_) shell::LOADCNFBROWSE(name_, grid_);
}

void TCnfBrowse::Defecto()
{
    if (grid_) grid_->horizontalHeader()->restoreState(cDefCabBrowse);
}

} // namespace registro
