/*
 * Gives the insemination listings one set of steps for their tables, their flock band, their
 * genetic-value settings and their temporary sort orders, each called at its point in the derived
 * dialog's setup or run.
 */
#include "reports/reproduction/FrmLstInsTablas.h"

#include "common/Procesando.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "shell/Modos.h"

#include <QLabel>
#include <QLineEdit>

void TFrmLstInsTablas::AbreTablasInseminacion()
{
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("cubricio.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfTrat = AddTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    // Both genetic-value tables are added as optional, unlike the other tables.
    oDbfVgLeche = AddTableOpcional(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    oDbfVgCarne = AddTableOpcional(QStringLiteral("oDbfVgCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    RegistrosServidor({QStringLiteral("VGCARNE"), QStringLiteral("VGLECHE")});
    // The band first: outside the server modes its row goes.
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("Sólo en ganadería:"));
    oGanaderia->setMaxLength(2);
}

void TFrmLstInsTablas::IniciaValoresInseminacion()
{
    oValGen.New(this);
    // Meat values are used when the application or the server mode is set for meat, and milk
    // values otherwise.
    cTipo = kit::AppData().lCarne() || shell::SERVERCARNE() ? QStringLiteral("C") : QStringLiteral("L");
    lShowCrotal = kit::AppData().lShowCrotal();
}

void TFrmLstInsTablas::OrdenaCubricionesPartos()
{
    NoticeRef aviso = AVISO(QStringLiteral("Ordenando cubriciones"));
    // Dtos turns the date into text that sorts by calendar order, so the coverings go by date,
    // then sire, then ewe.
    ADDTEMPTAG(*oDbfCub, QStringLiteral("Fecha"), QStringLiteral("Dtos(Fecha)+Padre+Madre"));
    ARESTORE(aviso);
    // The second notice takes the first one's place only after the first has been restored.
    aviso = AVISO(QStringLiteral("Ordenando partos"));
    ADDTEMPTAG(*oDbfPartos, QStringLiteral("MadreFecha"), QStringLiteral("Madre+Dtos(FechaParto)"));
    ARESTORE(aviso);
}
