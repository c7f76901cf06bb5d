#include "lambing/FrmNacTratBorrar.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "shell/TablasTxt.h"

#include "xbase/error.h"

namespace {

constexpr int kTratamiento = 20;

} // namespace

TFrmNacTratBorrar::TFrmNacTratBorrar(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratBorrar", QStringLiteral("Borrar un tratamiento de una fecha determinada"),
                      QStringLiteral("Tratamientos por lotes"), 0,
                      [] {
                          Estilo e;
                          // Every text, the leavings too: a leaving written by mistake is taken off here.
                          e.aTratamientos = CARGATABLAS();
                          return e;
                      }())
{
    finish();
}

void TFrmNacTratBorrar::Procesar(const TTratamiento& trat)
{
    ProgressRef proc = PROCESANDO(this, QStringLiteral("Borrando tratamientos"),
                                  QStringLiteral("Tratamiento :") + trat.cTexto + QStringLiteral(" de ") +
                                      kit::dateToText(trat.dFecha));
    nBorrados = 0;
    kit::TDbfDataSet& t = *oDbfTrat;
    const std::string texto = GETTEXTO(padTo(trat.cTexto, kTratamiento));
    bool enUso = false;
    xbase::FirstFailure fin;
    fin.run([&] {
        t.setOrder(QStringLiteral("Tratamiento"));
        // The records of the text and date follow each other on the tag: one seek, then each
        // next one (seeking again past the deleted ones would read them all again each time).
        bool found = t.seek(kit::DbfKey::raw(texto + trat.dFecha.dtos()));
        while (found && !proc->lCancelar()) {
            if (!t.deleteRecord()) {
                enUso = true;
                break;
            }
            proc->Avanza();
            ++nBorrados;
            t.skip();
            found = !t.eof() && t.getRaw(QStringLiteral("Tratamien")) == texto &&
                    t.getDate(QStringLiteral("Fecha")) == trat.dFecha;
        }
    });
    // The deletions end with the table's close: a refused write is told here, before the count,
    // and not after it by the window's closing. After a failure, what the closing meets is that
    // failure's end.
    fin.run([&] { t.close(); });
    QString fallo = common::tableErrorText(fin);
    if (fallo.isEmpty() && enUso) fallo = QStringLiteral("El registro está en uso por otro usuario");
    proc->Close();
    const QString cuenta = QStringLiteral("Borrados ") + NTRIM(nBorrados) + QStringLiteral(" tratamientos");
    if (!fallo.isEmpty()) {
        QStringList lineas{QStringLiteral("No se ha podido borrar el tratamiento"), fallo};
        if (nBorrados > 0) lineas << cuenta + QStringLiteral(" antes del fallo");
        ERROR(lineas);
        return;
    }
    MSGAVISO(nBorrados > 0 ? cuenta : QStringLiteral("No se ha borrado ningún tratamiento"));
}

void MNUNACTRATBORRAR(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratBorrar")) lambing::showTratLote(new TFrmNacTratBorrar(parent));
}
