/*
 * Lays out the small lookup dialogs on a given form and runs the picker for several hits.
 * buildLeeDialog connects only Cancelar, to reject, and the caller connects Aceptar. pickOne turns
 * the picker's 1-based nResultado into a 0-based row.
 */
#include "common/LeeDialog.h"

#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/Pickers.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "kit/MessageService.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TLeeDialogControls buildLeeDialog(kit::TForm* form, const QString& title, int width, int height, const QString& label,
                                  int labelWidth, const char* editName, int editWidth, int maxLength, bool upper)
{
    TLeeDialogControls c;
    form->setWindowTitle(title);
    form->setFixedSize(width, height);
    auto* l = new QLabel(label, form);
    l->setGeometry(16, 16, labelWidth, 21);
    c.edit = new QLineEdit(form);
    c.edit->setObjectName(QLatin1String(editName));
    c.edit->setGeometry(20 + labelWidth, 16, editWidth, 21);
    // A maxLength of 0 or less keeps the edit's default limit.
    if (maxLength > 0) c.edit->setMaxLength(maxLength);
    if (upper) setUpperCase(c.edit);
    c.aceptar = new QPushButton(QStringLiteral("&Aceptar"), form);
    c.aceptar->setObjectName(QStringLiteral("oAceptar"));
    // The buttons sit 36 px above the bottom edge. With width 300, Aceptar is at x 128 and
    // Cancelar at x 212.
    c.aceptar->setGeometry(width - 172, height - 36, 80, 25);
    c.aceptar->setDefault(true);
    c.cancelar = new QPushButton(QStringLiteral("&Cancelar"), form);
    c.cancelar->setObjectName(QStringLiteral("oCancelar"));
    c.cancelar->setGeometry(width - 88, height - 36, 80, 25);
    QObject::connect(c.cancelar, &QPushButton::clicked, form, &QDialog::reject);
    return c;
}

int pickOne(QWidget* parent, const QString& title, const std::vector<QStringList>& rows, const QStringList& headings,
            const std::vector<int>& widths)
{
    TZtFrmArraySelect dlg(parent);
    dlg.SetDatos(title, rows, headings, widths);
    // Picking the third row gives nResultado 3 and a return of 2. A rejected dialog or an
    // nResultado of 0 gives -1.
    return kit::execModal(dlg) == QDialog::Accepted && dlg.nResultado > 0 ? dlg.nResultado - 1 : -1;
}
