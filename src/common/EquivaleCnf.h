#pragma once
// The reader display's letter format (setting CnfEquivalencias): the codes a farmer may place
// in it, their preview, the explanation of a format, whether a format fits the display of the
// chosen reader model, and the row of cells that previews the display on a window.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QLabel;
class QWidget;

class TEquivaleCnf {
public:
    QPointer<QWidget> oFrm;     // the window that shows the preview
    int nLeft = 0;
    int nTop = 0;
    int nModoVisor = -1;        // reader model of the current preview
    bool lCrotal = false;       // the display starts with the health ear tag
    std::vector<QLabel*> aCeldas;

    // Shows "Se excede el número de caracteres que puede mostrar el visor" when the format's
    // preview is longer than the model's display leaves for it.
    void CnfEquivaleOk(const QString& formato, bool crotal, int modelo) const;
    void SetModoVisor(int modelo);
    void SetPosVisor(QWidget* frm, int left, int top);
    // Rows {code, description, preview, width}.
    static std::vector<std::array<QString, 4>> TablaEquivCnf();
    static QString ToMuestraEquivale(const QString& formato);
    static QString ToTextoEquivale(const QString& formato, int inicio = 1);
    void ShowVisor(const QString& formato);
    static QString ValidChar();

    // Whether the preview of the format fits beside the code or the ear tag.
    static bool Cabe(const QString& formato, bool crotal, int modelo);
    // Characters of the animal code shown before the flags: 8 (farm of origin and number)
    // while the flags leave room for them, else 6 (the number).
    static int LenCod(const QString& formato, int modelo);
    // Display width of a model.
    static int AnchoVisor(int modelo);
};
