/*
 * The code table kCodigos drives everything here: for each letter it gives a description, how the
 * pick list shows it, and how the display shows it. ToMuestraEquivale joins the display previews
 * of a format, and Cabe and LenCod compare that length with limits per model. Those limits are the
 * display width less the length of the heading shown before the codes ("**Código", "**Crotal" or
 * "Código"). SetPosVisor must come before SetModoVisor, which builds a row of label cells on that
 * window. ShowVisor then fills the cells with the heading and the preview, and uses pink overflow
 * cells for any text past the display's width.
 */
#include "common/EquivaleCnf.h"

#include "common/MsgBox.h"

#include <QFont>
#include <QPalette>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

struct Codigo {
    char cLetra;
    const char* cDescripcion;
    const char* cMuestraLista; // as the pick list shows it
    const char* cMuestra;      // as the display preview shows it
};

// Characters with no row here are ignored by every conversion.
const Codigo kCodigos[] = {
    {'A', "Inseminada en una fecha", "A", "A"},
    {'C', "Valoración genética", "???", "???"},
    {'E', "Oveja vacía en dos fechas", "E", "E"},
    {'F', "Oveja sangrada para Filovi", "F", "F"},
    {'G', "Tiene genotipo ARR o VRQ", "ggg", "ggg"},
    {'H', "Hija de madre con Maedi", "H", "H"},
    {'I', "Hija de inseminación", "I", "I"},
    {'J', "No dejar recría por puntos", "NOR", "NOR"},
    {'K', "Indica si la oveja tiene Agalaxia", "K", "K"},
    {'L', "Producción media de leche", "???", "???"},
    {'M', "Indica si la oveja tiene Maedi", "M", "M"},
    {'N', "No pare desde una fecha", "N", "N"},
    {'O', "Indica si la oveja tiene B.Ovis", "O", "O"},
    {'P', "Número de partos", "P?", "P?"},
    {'R', "Tratamiento entre fechas", "tra", "tra"},
    {'S', "Células mayores a una cantidad", "R", "S"},
    {'T', "Oveja a enviar a Garvenza", "T", "?"},
    {'V', "Oveja mayor de una edad", "V", "V"},
    {'W', "Sangrar oveja para Genómica", "G", "G"},
    {'X', "Número de explotación (CEA)", "X?", "X?"},
    {'Z', "Recoger muestra de sangre", "Z", "Z"},
    {'*', "Número de estrellas", "*?", "*?"},
    {' ', "Espacio de separación", " ", " "},
};

// Returns null for a character that has no row, and callers skip such characters.
const Codigo* codigo(QChar c)
{
    for (const Codigo& k : kCodigos)
        if (c == QLatin1Char(k.cLetra)) return &k;
    return nullptr;
}

// These cells past the display's width show the text that would overflow.
constexpr int kCeldasDesborde = 3;

} // namespace

// Model 3 has a display 26 characters wide; every other model has one 16 wide.
int TEquivaleCnf::AnchoVisor(int modelo) { return modelo == 3 ? 26 : 16; }

std::vector<std::array<QString, 4>> TEquivaleCnf::TablaEquivCnf()
{
    std::vector<std::array<QString, 4>> tabla;
    for (const Codigo& k : kCodigos) {
        const QString lista = QString::fromUtf8(k.cMuestraLista);
        // The width column is the pick-list preview's length, so "ggg" gives "3".
        tabla.push_back({QString(QLatin1Char(k.cLetra)), QString::fromUtf8(k.cDescripcion), lista,
                         QString::number(lista.size())});
    }
    return tabla;
}

QString TEquivaleCnf::ToMuestraEquivale(const QString& formato)
{
    QString muestra;
    // For example, "PG" gives "P?ggg", which is 5 characters long.
    for (const QChar c : formato)
        if (const Codigo* k = codigo(c)) muestra += QString::fromUtf8(k->cMuestra);
    return muestra;
}

QString TEquivaleCnf::ToTextoEquivale(const QString& formato, int inicio)
{
    QString texto;
    // inicio counts from 1, and values below 1 read as 1.
    for (int i = std::max(1, inicio) - 1; i < formato.size(); ++i) {
        const QChar c = formato[i];
        // A space in the format marks a break between groups and becomes an empty line.
        if (c == u' ') {
            texto += QStringLiteral("\r\n");
        } else if (const Codigo* k = codigo(c)) {
            texto += QString(8, u' ') + c + u'\t' + QString::fromUtf8(k->cDescripcion) + QStringLiteral("\r\n");
        }
    }
    // The final line break is dropped, so the text ends on its last description.
    if (texto.endsWith(QStringLiteral("\r\n"))) texto.chop(2);
    return texto;
}

QString TEquivaleCnf::ValidChar() { return QStringLiteral("ACEFGHIJKLMNOPTRSVWXZ* "); }

bool TEquivaleCnf::Cabe(const QString& formato, bool crotal, int modelo)
{
    const int largo = int(ToMuestraEquivale(formato).size());
    // For example, with model 1 and no ear tag, "PG" previews as 5 characters against a limit of
    // 10 (16 less the 6 of "Código"), so it fits.
    const int limite = crotal ? (modelo == 3 ? 18 : 8) : (modelo == 3 ? 20 : 10);
    return largo <= limite;
}

int TEquivaleCnf::LenCod(const QString& formato, int modelo)
{
    const int largo = int(ToMuestraEquivale(formato).size());
    // 8 and 18 are the room left after the 8-character "**Código". Model 1 with a 9-character
    // preview gets a 6-character code.
    return largo <= (modelo == 3 ? 18 : 8) ? 8 : 6;
}

void TEquivaleCnf::CnfEquivaleOk(const QString& formato, bool crotal, int modelo) const
{
    if (!Cabe(formato, crotal, modelo))
        ERROR(QStringLiteral("Se excede el número de caracteres que puede mostrar el visor"));
}

void TEquivaleCnf::SetPosVisor(QWidget* frm, int left, int top)
{
    oFrm = frm;
    nLeft = left;
    nTop = top;
}

void TEquivaleCnf::SetModoVisor(int modelo)
{
    // An unchanged model keeps the existing cells.
    if (modelo == nModoVisor) return;
    nModoVisor = modelo;
    // The model is recorded and the old cells are removed even when no window is set. In that case
    // a later call with the same model returns early and builds nothing.
    for (QLabel* l : aCeldas) delete l;
    aCeldas.clear();
    if (!oFrm) return;
    // For example, model 3 gives 29 cells, each 18 pixels wide and placed 19 apart from (nLeft,
    // nTop).
    const int celdas = AnchoVisor(modelo) + kCeldasDesborde;
    QFont font(QStringLiteral("Verdana"), 10);
    font.setBold(true);
    for (int i = 0; i < celdas; ++i) {
        auto* l = new QLabel(oFrm);
        l->setObjectName(QStringLiteral("oCelda%1").arg(i + 1));
        l->setGeometry(nLeft + i * 19, nTop, 18, 18);
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        // Overflow cells are pink and start hidden; ShowVisor shows only the ones that hold text.
        p.setColor(QPalette::Window, i < celdas - kCeldasDesborde ? oFrm->palette().color(QPalette::Base)
                                                                  : QColor(255, 210, 210));
        l->setPalette(p);
        l->setVisible(i < celdas - kCeldasDesborde);
        aCeldas.push_back(l);
    }
}

void TEquivaleCnf::ShowVisor(const QString& formato)
{
    // Nothing is shown until SetModoVisor has built cells on a window.
    if (aCeldas.empty()) return;
    const int ancho = AnchoVisor(nModoVisor);
    const QString muestra = ToMuestraEquivale(formato);
    const QString cabeza = lCrotal ? QStringLiteral("**Crotal")
                           : LenCod(formato, nModoVisor) == 8 ? QStringLiteral("**Código")
                                                               : QStringLiteral("Código");
    const QString texto = cabeza + muestra;
    for (int i = 0; i < int(aCeldas.size()); ++i) {
        QLabel* l = aCeldas[size_t(i)];
        QPalette p = l->palette();
        // Display cells show the heading in black on the window's colour and the preview in blue
        // on the field colour.
        if (i < ancho) {
            const bool esCabeza = i < cabeza.size();
            l->setText(i < texto.size() ? QString(texto[i]) : QString());
            p.setColor(QPalette::WindowText, esCabeza ? QColor(Qt::black) : QColor(0, 0, 255));
            p.setColor(QPalette::Window, esCabeza ? oFrm->palette().color(QPalette::Window)
                                                  : oFrm->palette().color(QPalette::Base));
            l->setPalette(p);
        } else {
            // For example, model 1 with "Código" and a 12-character preview has 18 characters, so
            // the first two overflow cells show the last two of them.
            const int pos = i; // the overflow cells continue the text past the display
            const bool hay = pos < texto.size();
            l->setText(hay ? QString(texto[pos]) : QString());
            l->setVisible(hay);
        }
    }
}
