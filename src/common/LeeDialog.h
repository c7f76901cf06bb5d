#pragma once
// What the small lookup dialogs share: one labelled edit with Aceptar and Cancelar under it,
// the registers they read (opened by the dialog itself, named as their members), and the list
// from which the user picks one of several hits.

#include "common/DbfLookup.h"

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


// Lets the user pick one of several rows; the row (0-based), or -1 when cancelled.
int pickOne(QWidget* parent, const QString& title, const std::vector<QStringList>& rows, const QStringList& headings,
            const std::vector<int>& widths);
