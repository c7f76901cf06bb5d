#pragma once
#include <QDialog>

class QRadioButton;

// The language chooser of the first start.
class TFrmLanguage : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLanguage(const QString& title, QWidget* parent = nullptr);
    int itemIndex() const;  // 0 Spanish, 1 English, 2 Italian

    QRadioButton* radio[3];
};
