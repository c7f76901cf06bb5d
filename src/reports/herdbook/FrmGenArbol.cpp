#include "reports/herdbook/FrmGenArbol.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/Registros.h"
#include "kit/FieldChecks.h"
#include "kit/PageCanvas.h"
#include "printing/VelmorPrn.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Where a connector's vertical line stands inside its column, in canvas units (0.1 mm).
constexpr double kEnColumna = 66.67;
constexpr int kColumnas = 11;

} // namespace

TFrmGenArbol::TFrmGenArbol(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Arbol genealógico"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    RegistrosServidor({QStringLiteral("oDbfGenealo"), QStringLiteral("oDbfAuxiliar"), QStringLiteral("oDbfBajas")});
    oOveja = AddCodigo(QStringLiteral("Código de la oveja:"), QStringLiteral("oOveja"));
    checks().check(oOveja, [this](QWidget* next) {
        if (ESBTNLEE(oOveja, next) || kit::isLookupButton(oOveja, next)) return true;
        return CodigoOk();
    });
    EndLayout();
}

bool TFrmGenArbol::CodigoOk()
{
    const QString codigo = EXPSIGLA(oOveja->text());
    oOveja->setText(codigo);
    if (codigo.isEmpty()) {
        // Closed once the focus move that asked has ended.
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    TBuscaRegistro busca(registrosDe(this), false);
    const Registro r = busca.Busca(codigo, {Registro::Genealo, Registro::Auxiliar, Registro::Bajas});
    if (r == Registro::Ninguno) {
        ERROR(QStringLiteral("Código de oveja inexistente"));
        oOveja->setFocus();
        oOveja->selectAll();
        return false;
    }
    // The auxiliary register holds females only.
    lMacho = r != Registro::Auxiliar && busca.text(r, "Sexo") == u"M";
    return true;
}

bool TFrmGenArbol::CriteriosOk() { return CodigoOk(); }

void TFrmGenArbol::GetAscen(TBuscaRegistro& busca, const QString& codigo, TArbolNodo& nodo, int nivel)
{
    nodo.cCodigo = codigo;
    nodo.lBold = busca.Busca(codigo, {Registro::Genealo, Registro::Auxiliar}) != Registro::Ninguno;
    if (nivel > kNiveles) return;
    // The parents from the genealogy record, else from the culled one; the record is sought
    // again for the dam, as the sire's branch has moved it.
    for (const Registro r : {Registro::Genealo, Registro::Bajas}) {
        if (busca.Busca(codigo, {r}) == Registro::Ninguno) continue;
        const QString padre = busca.text(r, "Padre").trimmed();
        if (!padre.isEmpty()) {
            nodo.oPadre = std::make_unique<TArbolNodo>();
            GetAscen(busca, padre, *nodo.oPadre, nivel + 1);
            busca.Busca(codigo, {r});
        }
        const QString madre = busca.text(r, "Madre").trimmed();
        if (!madre.isEmpty()) {
            nodo.oMadre = std::make_unique<TArbolNodo>();
            GetAscen(busca, madre, *nodo.oMadre, nivel + 1);
        }
        return;
    }
}

bool TFrmGenArbol::Calcula(ZtPrnSection&)
{
    const QString codigo = oOveja->text().trimmed();
    cTitulo = QStringLiteral("ASCENDENCIA ") + (lMacho ? QStringLiteral("DEL MACHO") : QStringLiteral("DE LA HEMBRA")) +
              u' ' + codigo;
    oRaiz = TArbolNodo();
    TBuscaRegistro busca(registrosDe(this), false);
    GetAscen(busca, codigo, oRaiz, 1);
    return true;
}

void TFrmGenArbol::Emite(const QVariant&, ZtPrnSection& seccion)
{
    // The printer's engine with its preview, whatever the back-end choice; a new one every
    // run, so the page turned for the tree never stays turned for the next job.
    oPrn = std::make_unique<TZtPrn>();
    SETPRNDEF(*oPrn, Empresa());
    oPrn->lPreview = true;
    oPrn->lApaisado = true;
    seccion.Run([&] { Listado(*oPrn); });
    oPrn.reset();
}

void TFrmGenArbol::Listado(ZtPrnEngine& engine)
{
    auto& prn = static_cast<XZtPrn&>(engine);
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab);
    prn.SetFontSize(8);
    prn.SetCols(std::vector<double>(kColumnas, 20), 0);
    Print(prn, oRaiz, QString());
    prn.ClosePrint();
}

void TFrmGenArbol::Print(XZtPrn& prn, const TArbolNodo& nodo, const QString& camino)
{
    if (nodo.oPadre) Print(prn, *nodo.oPadre, camino + u'P');
    prn.ColLinea();
    kit::PageCanvas& canvas = *prn.canvas();
    const std::vector<PrnCol>& cols = prn.aCols;
    const double y = prn.nRow;
    const double alto = prn.nAltoLinea;
    const double medio = y + alto / 2;
    const int columna = int(camino.size()) + 1;
    const auto enColumna = [&](int i) { return cols[size_t(i - 1)].nLeft + kEnColumna; };
    // The lines of descent that pass by: where the path turns, the vertical of the column.
    for (int i = 2; i <= int(camino.size()); ++i)
        if (camino[i - 1] != camino[i - 2]) canvas.drawLine(QLineF(enColumna(i), y, enColumna(i), y + alto));
    // The connector to the parents, in the next column.
    if ((nodo.oPadre || nodo.oMadre) && columna < kColumnas) {
        const double x = enColumna(columna + 1);
        canvas.drawLine(QLineF(cols[size_t(columna - 1)].nLeft, medio, x, medio));
        const double desde = nodo.oPadre ? y : medio;
        const double hasta = nodo.oMadre ? y + alto : medio;
        canvas.drawLine(QLineF(x, desde, x, hasta));
    }
    // The code over the lines behind it.
    const QString texto = nodo.cCodigo + QStringLiteral("  ");
    prn.Bold(nodo.lBold);
    const double ancho = canvas.textWidth(texto);
    const QPen pen = canvas.pen();
    const QBrush brush = canvas.brush();
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(Qt::white);
    canvas.drawRect(QRectF(cols[size_t(columna - 1)].nLeft, y, ancho, alto));
    canvas.setPen(pen);
    canvas.setBrush(brush);
    prn.nCol = columna;
    prn.ColPrint(PrnValue(texto));
    prn.Bold(false);
    if (nodo.oMadre) Print(prn, *nodo.oMadre, camino + u'M');
}

void MNUGENARBOL(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmGenArbol>(QStringLiteral("TFrmGenArbol"), parent);
}
