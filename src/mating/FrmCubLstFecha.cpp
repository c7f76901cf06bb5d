/*
 * Lists every covering between two dates in date, ram and ewe order. Calcula builds a temporary
 * date index on the coverings. It walks that index from the start date to the end date and stores
 * one line per covering in aLineas. Listado prints those lines under four headings.
 */
#include "mating/FrmCubLstFecha.h"

#include "mating/ListadosCub.h"
#include "common/Helpers.h"
#include "common/TempTags.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

TFrmCubLstFecha::TFrmCubLstFecha(QWidget* parent) : ReportDialog(parent) { CreateForm(true); }

void TFrmCubLstFecha::CreateForm(bool lFull)
{
    if (lFull) SetCaption(QStringLiteral("Listado de cubriciones por fecha"));
    ReportDialog::CreateForm(lFull);
    oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("Cubricio.Ind"));
    AddDateRange(QStringLiteral("Cubrición desde:"), QStringLiteral("Hasta la fecha:"));
    EndLayout();
}

QString TFrmCubLstFecha::Titulo() const { return QStringLiteral("Cubriciones por fecha"); }

bool TFrmCubLstFecha::Calcula(ZtPrnSection&)
{
    aLineas.clear();
    xbase::WorkArea& area = oDbfCub->workArea();
    {
        // The notice shows only while the index is built; the inner scope ends it before the walk
        // starts.
        NoticeRef aviso = AVISO(QStringLiteral("Ordenando datos"));
        ADDTEMPTAG(*oDbfCub, QStringLiteral("Fecha"), QStringLiteral("dtos(fecha)+padre+madre"), QStringLiteral("~Tmq"));
        ARESTORE(aviso);
    }
    // The order is only this run's: the tag goes however the walk ends.
    struct Quita {
        kit::TDbfDataSet& cub;
        ~Quita()
        {
            DROPTEMPTAGS(cub);
            cub.setOrder(QStringLiteral("PADRE"));
        }
    } quita{*oDbfCub};
    const mating::CoveringFields f(area);
    const mating::AnimalText animal(this);
    reports::Seleccion sel;
    // An empty end date sets no stop condition, so the walk runs to the last covering.
    if (const xbase::Date hasta = dHasta; !hasta.empty())
        sel.bWhile = [&area, hasta, fecha = f.fecha] { return area.getDate(fecha) <= hasta; };
    // The walk begins at the key made from dDesde. Since the index starts with the date, the first
    // covering it reaches is the earliest one on or after that date.
    return Recorre(area, ClaveDesde(dDesde), sel, [&] { aLineas.push_back(mating::coveringLine(area, f, animal)); });
}

void TFrmCubLstFecha::Listado(ZtPrnEngine& prn)
{
    if (aLineas.empty()) prn.CancelPrint(mating::kSinCubriciones);
    mating::printCoveringLines(prn, cTitulo, aCab,
                               {QStringLiteral("Fecha"), QStringLiteral("Padre"), QStringLiteral("Madre"), QStringLiteral("Tipo")},
                               aLineas, QStringLiteral(" cubriciones"));
}

void MNUCUBLSTFECHA(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmCubLstFecha>(QStringLiteral("TFrmCubLstFecha"), parent, false, mating::coveringListTables());
}
