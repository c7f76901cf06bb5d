/*
 * Exports the farm to an XML file for Velmorita, either into a Velmorita folder on a chosen drive
 * or into Tmp followed by an FTP upload. TFrmVarExpVelmorita loads the saved options into its
 * controls and keeps the chosen drive in cDrive. The drive comes from BuscaDestino or
 * ElegirUnidad, which show TFrmVelmoritaUnidad listing volumes with DRIVETYPE and FORMATSIZEDISK.
 * ExportarClick saves the options, calls escribeVelmoritaDat and reports, passing the file to
 * ExportarInet in internet mode. MNUEXPTOVELMORITA picks the mode from the VelmoritaInet setting.
 */
#include "exchange/FrmVarExpVelmorita.h"

#include "common/Cnc.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/ZtFtp.h"
#include "exchange/VelmoritaDat.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "shell/Aspecto.h"
#include "shell/ShellUtils.h"
#include "xbase/error.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTableWidget>

namespace {

const QString kCarpeta = QStringLiteral("Velmorita");

// For example the drive "E:/" gives "E:/Velmorita".
QString carpetaDe(const QString& drive) { return QDir(drive).filePath(kCarpeta); }

QLabel* etiqueta(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 22);
    return l;
}

// Index 0 is "Si" and index 1 is "No"; the form reads currentIndex() == 0 as yes throughout.
QComboBox* siNo(QWidget* parent, const QString& name, int x, int y)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems({QStringLiteral("Si"), QStringLiteral("No")});
    c->setGeometry(x, y, 60, 24);
    return c;
}

} // namespace

QString DRIVETYPE(const QString& drive)
{
    static const QStringList kTipos{QStringLiteral("No definido"),  QStringLiteral("No existe"),
                                    QStringLiteral("Disco extraible"), QStringLiteral("Disco duro"),
                                    QStringLiteral("Unidad de Red"), QStringLiteral("CD-ROM"),
                                    QStringLiteral("RAM Drive")};
    const int tipo = shell::GETDRIVETYPE(drive);
    // The value from GETDRIVETYPE indexes the names, and any value outside the list falls back to
    // the first name.
    return tipo >= 0 && tipo < kTipos.size() ? kTipos[tipo] : kTipos[0];
}

// Uses the largest unit the size reaches, two decimals with a comma, then trims trailing zeros:
// 1536 gives "1,50" and then "1,5 Kb", 2048 gives "2 Kb", and 500 gives "500 Bytes".
QString FORMATSIZEDISK(qint64 bytes)
{
    struct Unidad {
        qint64 desde;
        const char* nombre;
    };
    static const Unidad kUnidades[] = {{1073741824, "Gb"}, {1048576, "Mb"}, {1024, "Kb"}};
    double valor = double(bytes);
    QString unidad = QStringLiteral("Bytes");
    for (const Unidad& u : kUnidades)
        if (bytes >= u.desde) {
            valor = double(bytes) / double(u.desde);
            unidad = QLatin1String(u.nombre);
            break;
        }
    QString texto = QString::number(valor, 'f', 2).replace(u'.', u',');
    if (texto.endsWith(QStringLiteral(",00"))) texto.chop(3);
    else if (texto.endsWith(u'0')) texto.chop(1);
    return texto + u' ' + unidad;
}

QStringList KRNGETDRIVES()
{
    QStringList out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && s.bytesAvailable() >= 0) out << s.rootPath();
    return out;
}

// ---------------------------------------------------------------------------------------------

TFrmVelmoritaUnidad::TFrmVelmoritaUnidad(QWidget* parent, const QStringList& drives) : TForm(parent), aDrives(drives)
{
    setObjectName(QStringLiteral("TFrmVelmoritaUnidad"));
    setWindowTitle(QStringLiteral("Seleccionar unidad de almacenamiento"));
    setFixedSize(500, 300);
    // One row is created per drive, in the order given, and each row reads that drive's sizes
    // through QStorageInfo.
    oLista = new QTableWidget(int(drives.size()), 4, this);
    oLista->setObjectName(QStringLiteral("oLista"));
    oLista->setGeometry(10, 10, 480, 240);
    oLista->setHorizontalHeaderLabels({QStringLiteral("Unidad"), QStringLiteral("Descripción"),
                                       QStringLiteral("Espacio libre"), QStringLiteral("Espacio total")});
    const int anchos[] = {60, 200, 100, 100};
    for (int i = 0; i < 4; ++i) oLista->setColumnWidth(i, anchos[i]);
    oLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    oLista->setSelectionMode(QAbstractItemView::SingleSelection);
    oLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oLista->verticalHeader()->hide();
    for (int r = 0; r < drives.size(); ++r) {
        const QStorageInfo s(drives[r]);
        oLista->setItem(r, 0, new QTableWidgetItem(drives[r]));
        oLista->setItem(r, 1, new QTableWidgetItem(DRIVETYPE(drives[r])));
        oLista->setItem(r, 2, new QTableWidgetItem(FORMATSIZEDISK(s.bytesAvailable())));
        oLista->setItem(r, 3, new QTableWidgetItem(FORMATSIZEDISK(s.bytesTotal())));
    }
    if (!drives.isEmpty()) oLista->selectRow(0);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(300, 262, 90, 28);
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(400, 262, 90, 28);
    connect(oAceptar, &QPushButton::clicked, this, [this] {
        const int r = oLista->currentRow();
        // With no row selected, for example when the list is empty, cElegida stays empty and the
        // dialog ends as a cancel.
        if (r >= 0 && r < aDrives.size()) cElegida = aDrives[r];
        done(cElegida.isEmpty() ? kit::IdCancel : kit::IdOk);
    });
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
}

// ---------------------------------------------------------------------------------------------

TFrmVarExpVelmorita::TFrmVarExpVelmorita(QWidget* parent, bool inet) : TForm(parent), lInet(inet)
{
    setObjectName(QStringLiteral("TFrmVarExpVelmorita"));
    setWindowTitle(QStringLiteral("Exportar datos para Velmorita") + (lInet ? QStringLiteral(" en internet") : QString()));
    setFixedSize(560, 250);
    etiqueta(this, QStringLiteral("Copiar datos de bajas:"), 20, 20, 190);
    oBajas = siNo(this, QStringLiteral("oBajas"), 220, 19);
    etiqueta(this, QStringLiteral("Copiar sólo los últimos"), 290, 20, 160);
    oMeses = new QLineEdit(this);
    oMeses->setObjectName(QStringLiteral("oMeses"));
    oMeses->setGeometry(455, 19, 40, 24);
    oMeses->setValidator(new QIntValidator(0, 999, oMeses));
    etiqueta(this, QStringLiteral("meses"), 500, 20, 50);
    etiqueta(this, QStringLiteral("Copiar datos de corderos:"), 20, 60, 190);
    oCorderos = siNo(this, QStringLiteral("oCorderos"), 220, 59);
    etiqueta(this, QStringLiteral("Nacidos desde la fecha:"), 290, 60, 160);
    oFecha = new QLineEdit(this);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    oFecha->setGeometry(455, 59, 90, 24);
    oFecha->setMaxLength(10);
    oDestinoTexto = etiqueta(this, QStringLiteral("Exportar datos en:"), 20, 110, 190);
    oDestino = etiqueta(this, QString(), 220, 110, 320);
    oDestino->setObjectName(QStringLiteral("oDestino"));
    QFont negrita = oDestino->font();
    negrita.setBold(true);
    oDestino->setFont(negrita);
    oExportar = new QPushButton(QStringLiteral("&Exportar"), this);
    oExportar->setObjectName(QStringLiteral("oExportar"));
    oExportar->setGeometry(250, 210, 90, 28);
    oExportar->setDefault(true);
    oUbicacion = new QPushButton(QStringLiteral("&Ubicación"), this);
    oUbicacion->setObjectName(QStringLiteral("oUbicacion"));
    oUbicacion->setGeometry(350, 210, 90, 28);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(450, 210, 90, 28);
    if (lInet) {
        oDestinoTexto->hide();
        oDestino->hide();
        oUbicacion->hide();
    }
    GETFECHA(oFecha, oExportar);

    // A saved "2" means No; any other value, including none, selects Si.
    oBajas->setCurrentIndex(LOADCNFPRG(QStringLiteral("VelmoritaCopiarBajas")).trimmed() == u"2" ? 1 : 0);
    const QString meses = LOADCNFPRG(QStringLiteral("VelmoritaMesesBajas")).trimmed();
    // When nothing has been saved yet, the months field defaults to 12.
    oMeses->setText(meses.isEmpty() ? QStringLiteral("12") : meses);
    const QString corderos = LOADCNFPRG(QStringLiteral("VelmoritaCopiarCorderos")).trimmed();
    // Only an empty value or "1" selects Si here; any other saved value selects No.
    oCorderos->setCurrentIndex(corderos.isEmpty() || corderos == u"1" ? 0 : 1);
    // The months field is enabled only when deaths are copied and the date only when lambs are; it
    // runs once now so the controls match the loaded values.
    auto activa = [this] {
        oMeses->setEnabled(oBajas->currentIndex() == 0);
        oFecha->setEnabled(oCorderos->currentIndex() == 0);
    };
    activa();
    connect(oBajas, &QComboBox::currentIndexChanged, this, activa);
    connect(oCorderos, &QComboBox::currentIndexChanged, this, activa);
    checks().skipTowardAlways(oCancelar);
    checks().check(oFecha, [this](QWidget*) {
        if (EDITFECHA(oFecha)) return true;
        ERROR(fechaIncorrecta(oFecha));
        return false;
    });
    connect(oExportar, &QPushButton::clicked, this, &TFrmVarExpVelmorita::ExportarClick);
    connect(oUbicacion, &QPushButton::clicked, this, &TFrmVarExpVelmorita::UbicacionClick);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
}

void TFrmVarExpVelmorita::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

void TFrmVarExpVelmorita::ponDrive(const QString& drive)
{
    // An empty cDrive means no destination has been chosen yet.
    cDrive = drive;
    oDestino->setText(drive.isEmpty() ? QString() : QDir::toNativeSeparators(carpetaDe(drive)));
}

// Uses the saved drive when its Velmorita folder still exists. Otherwise it takes the only drive
// that has the folder, or asks the user among the drives that have it, or among all drives when
// none has it.
void TFrmVarExpVelmorita::BuscaDestino()
{
    const QString guardada = LOADCNFPRG(QStringLiteral("DriveVelmorita")).trimmed();
    if (!guardada.isEmpty() && QFileInfo(carpetaDe(guardada)).isDir()) {
        ponDrive(guardada);
        return;
    }
    QStringList conCarpeta;
    for (const QString& d : KRNGETDRIVES())
        if (QFileInfo(carpetaDe(d)).isDir()) conCarpeta << d;
    if (conCarpeta.size() == 1) ponDrive(conCarpeta.first());
    else ElegirUnidad(conCarpeta.isEmpty() ? KRNGETDRIVES() : conCarpeta);
}

void TFrmVarExpVelmorita::ElegirUnidad(const QStringList& drives)
{
    TFrmVelmoritaUnidad pick(this, drives);
    // A cancelled or empty choice leaves cDrive and the shown destination unchanged.
    if (kit::execModal(pick) != kit::IdOk || pick.cElegida.isEmpty()) return;
    const QString drive = pick.cElegida;
    if (!QFileInfo(carpetaDe(drive)).isDir()) {
        // The folder is created only after the user agrees, and a failure to create it leaves the
        // destination unchanged.
        if (!MSGSINO(QStringLiteral("No existe la carpeta Velmorita. ¿Desea crearla?"), QStringLiteral("Unidad ") + drive))
            return;
        if (!QDir().mkpath(carpetaDe(drive))) {
            ERROR(QStringLiteral("No se ha podido crear la carpeta ") + QDir::toNativeSeparators(carpetaDe(drive)));
            return;
        }
    }
    ponDrive(drive);
}

void TFrmVarExpVelmorita::UbicacionClick() { ElegirUnidad(KRNGETDRIVES()); }

void TFrmVarExpVelmorita::ExportarClick()
{
    const bool corderos = oCorderos->currentIndex() == 0;
    // The date is required only when lambs are copied; an unreadable date counts as missing.
    if (corderos && kit::textToDate(oFecha->text()).empty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha desde la que se copian los corderos"));
        oFecha->setFocus();
        return;
    }
    // In local mode without a destination the drive picker opens and the export stops, so the user
    // has to press Exportar again.
    if (!lInet && cDrive.isEmpty()) {
        UbicacionClick();
        return;
    }
    TOpcionesVelmorita op;
    op.lBajas = oBajas->currentIndex() == 0;
    // An empty months field converts to 0.
    op.nMeses = oMeses->text().toInt();
    op.lCorderos = corderos;
    op.dCorderos = kit::textToDate(oFecha->text());
    // The options are saved before the file is written, so they are kept even if the export fails;
    // the months are saved only when deaths are copied.
    if (!lInet) SAVECNFPRG(QStringLiteral("DriveVelmorita"), cDrive);
    SAVECNFPRG(QStringLiteral("VelmoritaCopiarBajas"), op.lBajas ? QStringLiteral("1") : QStringLiteral("2"));
    if (op.lBajas) SAVECNFPRG(QStringLiteral("VelmoritaMesesBajas"), QString::number(op.nMeses));
    SAVECNFPRG(QStringLiteral("VelmoritaCopiarCorderos"), corderos ? QStringLiteral("1") : QStringLiteral("2"));
    hide();

    // The farm's code with dots turned into underscores names the internet file, for example
    // "AB.12" gives "VelmoritaDat-AB_12.xml".
    const QString codigo = kit::AppData().cSigla().trimmed().replace(u'.', u'_');
    QString fichero;
    if (lInet) {
        QDir().mkpath(kit::localPath(QStringLiteral("Tmp")));
        fichero = kit::localPath(QStringLiteral("Tmp/VelmoritaDat-") + codigo + QStringLiteral(".xml"));
    } else {
        fichero = QDir(carpetaDe(cDrive)).filePath(QStringLiteral("VelmoritaDat.xml"));
    }
    TResultadoVelmorita r;
    bool escrito = false;
    {
        // The progress window lives in this inner scope so it is gone before any message below is
        // shown.
        ProgressRef proc = PROCESANDO(this, QStringLiteral("Exportando ganadería"), QStringLiteral("Generar fichero .XML"));
        try {
            // escribeVelmoritaDat reports whether the file was written through escrito and
            // advances the progress through the callback.
            r = escribeVelmoritaDat(fichero, op, [&proc] { proc->Avanza(); }, &escrito);
        } catch (const xbase::Error& e) {
            proc->Close();
            common::sayTableError(e);
            done(kit::IdCancel);
            return;
        }
        proc->Close();
    }
    // The checks run in order: file not written, no sheep exported, local success count, and
    // finally the upload, whose success message adds a lambs line only when lambs were exported.
    if (!escrito) {
        ERROR(QStringLiteral("Error al crear el fichero: ") + kit::shownPath(fichero));
    } else if (r.nOvejas == 0) {
        ERROR(QStringLiteral("No se han exportado datos"));
    } else if (!lInet) {
        MSGAVISO(QStringLiteral("Exportados datos de ") + QString::number(r.nOvejas) + QStringLiteral(" animales"));
    } else if (ExportarInet(fichero)) {
        QStringList lineas{shell::SETTEXTEXT(QStringLiteral("Exportados datos de &") + QString::number(r.nOvejas) +
                                             QStringLiteral("& ovejas"))};
        if (r.nCorderos > 0)
            lineas << shell::SETTEXTEXT(QStringLiteral("y &") + QString::number(r.nCorderos) + QStringLiteral("& corderos"));
        MSGAVISO(lineas);
    }
    // Every path except a table error while writing ends the dialog with IdOk, including the error
    // messages above.
    done(kit::IdOk);
}

bool TFrmVarExpVelmorita::ExportarInet(const QString& fichero)
{
    if (!QFile::exists(fichero)) {
        ERROR(QStringLiteral("No se encuentra el fichero: ") + fichero);
        return false;
    }
    // The connection file's name comes from the VelmoritaCnc setting, with Velmorita.cni when none
    // is set, and is resolved through kit::localPath.
    QString cnc = LOADCNFPRG(QStringLiteral("VelmoritaCnc")).trimmed();
    if (cnc.isEmpty()) cnc = QStringLiteral("Velmorita.cni");
    const QString cncPath = kit::localPath(cnc);
    if (!QFile::exists(cncPath)) {
        ERROR(QStringLiteral("Falta el fichero de configuración de internet ") + kit::shownPath(cnc));
        return false;
    }
    const QString nombre = QFileInfo(fichero).fileName();
    kit::FtpSession ftp;
    QList<kit::FtpEntry> antes;
    {
        NoticeRef aviso = AVISO(QStringLiteral("Estableciendo conexión con internet"));
        if (!ZTABREFTP(ftp, CNCLEE(cncPath))) return false;
        if (!ftp.setCurrentDir(QStringLiteral("Recibir"))) {
            // The notice is restored before the error is shown so the two do not overlap.
            ARESTORE(aviso);
            ERROR(QStringLiteral("Se ha producido un error enviando los datos"));
            return false;
        }
        // The remote file's entry is listed before the upload so its modification time can be
        // compared afterwards.
        ftp.list(antes, nombre);
    }
    if (!ZTPUTFILEFTP(ftp, fichero, nombre)) {
        ERROR(QStringLiteral("Se ha producido un error enviando los datos"));
        return false;
    }
    QList<kit::FtpEntry> despues;
    {
        NoticeRef aviso = AVISO(QStringLiteral("Comprobando envio"));
        ftp.list(despues, nombre);
    }
    ftp.disconnect();
    const bool falta = despues.isEmpty();
    // If the file was listed before with a valid time and is listed afterwards with the same time,
    // the upload is treated as not having replaced it; with no earlier entry, any entry afterwards
    // counts as success.
    const bool igual = !falta && !antes.isEmpty() && antes.first().modified.isValid() &&
                       antes.first().modified == despues.first().modified;
    if (falta || igual) {
        ERROR(QStringLiteral("Se ha producido un error remitiendo los datos"));
        return false;
    }
    return true;
}

void MNUEXPTOVELMORITA(QWidget* owner)
{
    // Any value other than "0", including an empty setting, opens the internet mode.
    if (LOADCNFPRG(QStringLiteral("VelmoritaInet")).trimmed() != u"0") {
        MNUEXPTOVELMORITAINET(owner);
        return;
    }
    TFrmVarExpVelmorita form(owner ? owner : kit::mainForm(), false);
    // The destination is found before the dialog opens, and this may show the drive picker first.
    form.BuscaDestino();
    kit::execModal(form);
}

void MNUEXPTOVELMORITAINET(QWidget* owner)
{
    // The internet mode skips BuscaDestino; cDrive stays empty and the file goes to Tmp instead.
    TFrmVarExpVelmorita form(owner ? owner : kit::mainForm(), true);
    kit::execModal(form);
}
