#pragma once
// What the small lookup dialogs share: one labelled edit with Aceptar and Cancelar under it,
// the registers they read (opened by the dialog itself, named as their members), and the list
// from which the user picks one of several hits.

#include <QString>
#include <QStringList>

#include <vector>

class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
namespace kit { class TDbfDataSet; class TForm; }

struct TLeeDialogControls {
    QLineEdit* edit = nullptr;
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;
};

// Caption, size, the label and its edit on one line, and the two buttons at the bottom right;
// Cancelar rejects. The caller connects Aceptar.
TLeeDialogControls buildLeeDialog(kit::TForm* form, const QString& title, int width, int height, const QString& label,
                                  int labelWidth, const char* editName, int editWidth, int maxLength, bool upper);

// A table of the working folder with its index of the same name, owned by the dialog and
// named as its member ("oDbfGenealo"); nullptr when the farm does not have it.
kit::TDbfDataSet* openNamed(QObject* owner, const char* member, const QString& file);

// Lets the user pick one of several rows; the row (0-based), or -1 when cancelled.
int pickOne(QWidget* parent, const QString& title, const std::vector<QStringList>& rows, const QStringList& headings,
            const std::vector<int>& widths);
