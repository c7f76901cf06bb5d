/*
 * Prints a register's sheets for one species, from a start sheet up to an end sheet that defaults
 * to 99999. The dialog opens its own copy of the register, ordered by sheet and line.
 * compruebaInicio makes sure the start sheet continues the numbered sequence. imprime first
 * reprints the numbered sheets in range on pages numbered as the sheets. It then prints the
 * pending entries with sheet 0 after them, and with "Si" writes each one's sheet and line so the
 * edit dialog later refuses to change it. Movement registers also carry a running balance from
 * earlier sheets.
 */
#include "farmbooks/FrmLibroImprimir.h"

#include "common/MsgBox.h"
#include "printing/ZtPrn.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "farmbooks/LibroCampos.h"
#include "shell/Aspecto.h"
#include "xbase/error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace farmbooks {

TFrmLibroImprimir::TFrmLibroImprimir(const TLibroDef& d, QWidget* parent) : TForm(parent), def(d)
{
    if (def.lMovimiento) aMotivos = CENSOMOVIMIENTO(true);
    auto* source = new kit::TCdxDataSource(this);
    // The table's owner is this dialog, and the "Hoja" order is what the species prefix plus
    // claveHoja keys used below seek in.
    oDbf = source->openTable(QStringLiteral("oDbf"), libroFichero(def), libroIndice(def), false);
    oDbf->setOrder(QStringLiteral("Hoja"));
    CreateForm();
}

TFrmLibroImprimir::~TFrmLibroImprimir() = default;

void TFrmLibroImprimir::CreateForm()
{
    setWindowTitle(def.cCaptionImprimir);
    setProperty("helpTopic", QStringLiteral("Imprimir hoja de alimentos suministrados"));
    const auto [layout, grid] = marcoDialogo(this);
    if (def.lEspecie) {
        oEspecie = filaEspecie(this, grid, QStringLiteral("De la especie:"));
        connect(oEspecie, &QComboBox::currentIndexChanged, this, [this] { EspecieChange(); });
    }
    oDesde = campoNumero(this, "oDesde", 5, 0, false);
    fila(grid, QStringLiteral("Desde la hoja:"), oDesde);
    oHasta = campoNumero(this, "oHasta", 5, 0, false);
    oHasta->setText(QStringLiteral("99999"));
    fila(grid, QStringLiteral("Hasta la hoja:"), oHasta);
    oAsignar = comboLetras(this, "oAsignar", {QStringLiteral("Si"), QStringLiteral("No")}, QStringLiteral("SN"));
    oAsignar->setCurrentIndex(1);
    fila(grid, QStringLiteral("Asignar nº de hoja:"), oAsignar);
    connect(oAsignar, &QComboBox::currentIndexChanged, this, [this] { AsignarChange(); });
    oNota = new QLabel(QStringLiteral("Al asignar el número de hoja, los datos ya impresos no podrán ser modificados.\r\n"), this);
    oNota->setObjectName(QStringLiteral("oNota"));
    oNota->setVisible(false);
    layout->addWidget(oNota);
    layout->addLayout(shell::aceptarCancelar(this, oAceptar, oCancelar));
    connect(oAceptar, &QPushButton::clicked, this, [this] { AceptarClick(); });
    connect(oCancelar, &QPushButton::clicked, this, [this] { reject(); });
    checks().skipTowardAlways(oCancelar);
    if (oEspecie) checks().check(oEspecie, [this](QWidget*) { return EspecieExit(); });
    EspecieChange();
}

void TFrmLibroImprimir::FormInitialize()
{
    shell::ASPECTOFORM(this);
    (oEspecie ? static_cast<QWidget*>(oEspecie) : oDesde)->setFocus();
}

QString TFrmLibroImprimir::especie() const { return oEspecie ? letraCombo(oEspecie) : QString(); }

bool TFrmLibroImprimir::lAsignar() const { return oAsignar->currentIndex() == 0; }

void TFrmLibroImprimir::EspecieChange()
{
    if (oEspecie && oEspecie->currentIndex() < 0) return;
    // The suggested start comes from the species' last sheet and the lines per sheet; selected so
    // typing replaces it.
    oDesde->setText(QString::number(hojaInicial(GetUltimo(*oDbf, def, especie()), def.nLineas)));
    oDesde->selectAll();
}

bool TFrmLibroImprimir::EspecieExit()
{
    EspecieChange();
    return true;
}

void TFrmLibroImprimir::AsignarChange() { oNota->setVisible(lAsignar()); }

void TFrmLibroImprimir::UpdateBalance()
{
    nBalance = farmbooks::UpdateBalance(nBalance, oDbf->getString(QStringLiteral("Motivo")),
                                        oDbf->getNumber(QStringLiteral("Cantidad")), lSumRecria);
}

bool TFrmLibroImprimir::compruebaInicio(const QString& t, int s)
{
    const int L = def.nLineas;
    const QString p = cPrefijo(def, t);
    auto hoja = [this] { return int(oDbf->getNumber(QStringLiteral("Hoja"))); };
    auto linea = [this] { return int(oDbf->getNumber(QStringLiteral("Linea"))); };
    oDbf->seek(p + claveHoja(s, 1), true);
    if (esDeEspecie(*oDbf, def, t)) {
        if (hoja() > s) {
            ERROR(QStringLiteral("No existen datos de la hoja solicitada, primera página:  ") + QString::number(hoja()));
            return false;
        }
        if (hoja() == s) return true;
    }
    // The record just before the requested position is the species' last earlier row; at eof the
    // table's last row plays that part.
    if (oDbf->eof()) oDbf->goBottom();
    else oDbf->skip(-1);
    const bool propia = esDeEspecie(*oDbf, def, t);
    // Starting at sheet 1 only needs earlier rows of the species, such as unnumbered ones.
    if (s == 1 && propia) return true;
    if (propia && hoja() > 0) {
        const bool completa = linea() == L || linea() == 99;
        if (hoja() == s - 1) {
            if (completa) return true;
            ERROR(QStringLiteral("La hoja ") + QString::number(s - 1) + QStringLiteral(" no está completa"));
            return false;
        }
        ERROR((completa ? QStringLiteral("Última hoja completa la número ") : QStringLiteral("Última hoja incompleta la número ")) +
              QString::number(hoja()));
        return false;
    }
    // No numbered sheets exist before s, so the user must confirm starting the numbering there.
    return MSGNOSI(QStringLiteral("No existen hojas previas, ¿Asignar el número ") + QString::number(s) +
                   QStringLiteral(" a la primera página?"));
}

void TFrmLibroImprimir::AceptarClick()
{
    if (oEspecie && oEspecie->currentIndex() < 0) {
        ERROR(QStringLiteral("Ha de indicar la especie a imprimir"));
        oEspecie->setFocus();
        return;
    }
    const int s = int(valorNumero(oDesde));
    if (s <= 0) {
        ERROR(QStringLiteral("Número de hoja a imprimir incorrecto"));
        oDesde->setFocus();
        return;
    }
    const QString t = especie();
    // A refused start leaves the dialog where it was for another try; hiding a modal dialog
    // would end it.
    if (!compruebaInicio(t, s)) return;
    hide();
    // An empty end field means no upper limit.
    imprime(t, s, oHasta->text().trimmed().isEmpty() ? 99999 : int(valorNumero(oHasta)));
    done(1);
}

void TFrmLibroImprimir::nuevaHoja(int hoja)
{
    nHoja = hoja;
    // Page number is set to the sheet number so printed pages carry the sheet numbers.
    oPrn->nPagina = hoja;
    oPrn->SaltaPagina();
    oPrn->PrintCab();
    Preimpreso();
}

void TFrmLibroImprimir::imprime(const QString& t, int s, int hasta)
{
    const int L = def.nLineas;
    const QString p = cPrefijo(def, t);
    cEspecie = RAZAESPECIE(t);
    oPrn = std::make_unique<TZtPrn>();
    oPrn->lPreview = true;
    oPrn->nModoCab = 0;
    oPrn->nMargenSup = 0;
    oPrn->nMargenIzq = 0;
    oPrn->nPagina = s;
    oPrn->lApaisado = def.lApaisado;
    oPrn->AbrePrint(def.cTituloTrabajo);

    if (def.lMovimiento) {
        nBalance = LOADCNFPRG(def.cCensoAnterior).trimmed().toDouble();
        lSumRecria = LOADCNFPRG(QStringLiteral("LibroAltasBajasSumaRecria")).trimmed() == QLatin1String("1");
        oDbf->seek(p + claveHoja(1, 1), true);
        for (; esDeEspecie(*oDbf, def, t) && int(oDbf->getNumber(QStringLiteral("Hoja"))) < s; oDbf->skip())
            if (int(oDbf->getNumber(QStringLiteral("Linea"))) != 99) UpdateBalance();
    }

    // Numbered sheets, each on its own page as it was numbered; a certified sheet is filled
    // with empty lines up to its last line.
    const int ultima = GetUltimo(*oDbf, def, t).nHoja;
    int hoja = s - 1;
    int k = L + 1;
    for (int h = s; h <= std::min(hasta, ultima); ++h) {
        // A sheet number with no rows is skipped without a page.
        if (!oDbf->seek(p + claveHoja(h))) continue;
        nuevaHoja(h);
        hoja = h;
        k = 1;
        for (int j = 1; j <= L; ++j) {
            oDbf->seek(p + claveHoja(h, j), true);
            if (oDbf->found()) {
                ImprimeLinea(k++);
            } else if (esDeEspecie(*oDbf, def, t) && int(oDbf->getNumber(QStringLiteral("Hoja"))) >= h) {
                ++k;
            } else {
                break;
            }
        }
    }

    // Pending entries go after the last numbered sheet only: a reprint that stops before it
    // must not lay them on sheet numbers that already exist.
    if (hasta >= ultima) {
        // Record numbers are gathered first because writing a sheet number changes the record's
        // key in this order, which would break a loop over sheet-0 rows.
        std::vector<uint32_t> pendientes;
        if (oDbf->seek(p + claveHoja(0)))
            for (; esDeEspecie(*oDbf, def, t) && int(oDbf->getNumber(QStringLiteral("Hoja"))) == 0; oDbf->skip())
                pendientes.push_back(oDbf->recNo());
        const bool asignar = lAsignar();
        for (uint32_t r : pendientes) {
            if (!oDbf->goTo(r)) continue;
            if (k > L) {
                nuevaHoja(++hoja);
                k = 1;
            }
            if (asignar) {
                bool escrito = false;
                try {
                    if (oDbf->edit()) {
                        oDbf->putNumber(QStringLiteral("Hoja"), hoja);
                        oDbf->putNumber(QStringLiteral("Linea"), k);
                        oDbf->update();
                        escrito = true;
                    }
                } catch (const xbase::Error&) {
                    if (oDbf->state() != kit::TDbfDataSet::State::Browse) oDbf->cancel();
                }
                // On a failed write the remaining pending entries are neither numbered nor
                // printed; those already written keep their numbers.
                if (!escrito) {
                    ERROR(QStringLiteral("Error grabando número de hoja"));
                    break;
                }
            }
            // Printed whether or not a number was assigned.
            ImprimeLinea(k++);
        }
    }
    oPrn->ClosePrint();
}

std::unique_ptr<TFrmLibroImprimir> newLibroImprimir(Libro libro, QWidget* parent)
{
    switch (libro) {
    case Libro::Alimentos: return std::make_unique<TFrmLibroAlimentosImprimir2013>(parent);
    case Libro::Medicamentos: return std::make_unique<TFrmLibroMedicamentosImprimir2013>(parent);
    case Libro::PiensosMed: return std::make_unique<TFrmLibroPiensosMedImprimir2013>(parent);
    case Libro::AltasyBajas: return std::make_unique<TFrmLibroAltasyBajasImprimir2013>(parent);
    case Libro::Entregas: return std::make_unique<TFrmLibroEntregasImprimir>(parent);
    case Libro::AltasyBajasLotes: return std::make_unique<TFrmLibroAltasyBajasLotesImprimir>(parent);
    }
    // Reached only for a value outside the six registers.
    return nullptr;
}

} // namespace farmbooks
