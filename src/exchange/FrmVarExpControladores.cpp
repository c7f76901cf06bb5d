#include "exchange/FrmVarExpControladores.h"

#include "common/Helpers.h"
#include "common/Procesando.h"
#include "exchange/FicherosIntercambio.h"
#include "kit/MsgForms.h"
#include "shell/Areas.h"
#include "shell/FileDat.h"
#include "shell/MakeFiles.h"
#include "kit/Settings.h"
#include "xbase/dbf.h"
#include "xbase/workarea.h"

#include <QFile>
#include <QScopeGuard>

TFrmVarExpControladores::TFrmVarExpControladores(QWidget* parent)
    : TFrmVarExpDisco(parent, QStringLiteral("TFrmVarExpControladores"), QStringLiteral("Exportar datos a los controladores"))
{
}

void TFrmVarExpControladores::Copiar(const QString& carpeta, xbase::Date desde, xbase::Date hasta)
{
    // Both or neither: a controller must not get this range's births beside another's drying-offs.
    escribeEnSuSitio(carpeta, {QStringLiteral("NACIMIEN.DAT"), QStringLiteral("TRATAMIE.DAT")},
                     [&](const QStringList& rutas) {
        copiarPartos(rutas[0], desde, hasta, QStringLiteral("Copiando partos para el controlador"));

        NoticeRef notice = AVISO(QStringLiteral("Copiando tratamientos"));
        const auto cerrar = qScopeGuard([&notice] { ARESTORE(notice); });
        auto trat = xbase::WorkArea::open(shell::dataFilePath(FILEDAT("TRAT")), {true, true, "TRATCTRL"});
        // Same structure: the records go across as stored.
        auto out = xbase::DbfTable::create(rutas[1].toStdString(), trat->fields(), true);
        const QString indice = GETTMP(QStringLiteral("~trat"), QStringLiteral("ind"));
        const auto borrar = qScopeGuard([&] {
            trat->closeIndex(indice.toStdString());
            QFile::remove(indice);
        });
        trat->createIndex(indice.toStdString(), {{"Fecha", "DTOS(Fecha)", "", false, false}});
        trat->setOrder("Fecha");
        const int fTexto = trat->fieldIndexOrThrow("Tratamien");
        // The drying-offs the controllers need are every one since the range began, however recent.
        for (trat->seek(desde.empty() ? std::string("!") : desde.dtos(), true); !trat->eof(); trat->skip()) {
            if (!SETTEXTO(trat->getString(fTexto)).toUpper().startsWith(QLatin1String("SECA"))) continue;
            out->appendRecord(trat->recordData());
        }
        out->close();
    });
}

void MNUVAREXPCONTROLADORES(QWidget* owner)
{
    if (MUESTRAFORM(QStringLiteral("TFrmVarExpControladores"))) return;
    // The births and treatments are read when Aceptar is pressed: a folder that never had them
    // gets them empty as the screen opens, as its other screens do.
    if (!shell::makeMissingTables({"PARTO", "TRAT"})) return;
    auto* form = new TFrmVarExpControladores(owner ? owner : kit::mainForm());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
