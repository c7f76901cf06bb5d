/*
 * Declares the About dialog, which its constructor builds completely.
 */
#pragma once
#include <QDialog>

class TdmLocal;

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    TFormAbout(const TdmLocal& dm, const QString& caption, QWidget* parent = nullptr);
};
