/*
 * Gathers the farm's companion files into the local readings folder and then runs the readings
 * import. AceptarClick picks the source from lInet, which the constructor reads once from the
 * setting VelmoritaInet. DesdeUnidad copies matching files from the Velmorita folder of the
 * configured drive. DesdeFtp downloads them from the server's "Enviar" folder. Each file taken has
 * its source renamed to .SEG so the next run skips it, and on the server old .SEG files are
 * deleted.
 */
#include "exchange/FrmVarImpVelmorita.h"

#include "common/Cnc.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/ZtFtp.h"
#include "exchange/VelmoritaDat.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "reader/ImportMt.h"
#include "shell/Aspecto.h"
#include "shell/FrmVarBackup.h"
#include "shell/ShellUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kLecturas = QStringLiteral("DATOS/TMP");
constexpr int kMesesServidor = 6;

// A name from a listing that would leave the readings folder is not taken.
bool nombreSeguro(const QString& nombre)
{
    return !nombre.isEmpty() && !nombre.contains(u'/') && !nombre.contains(u'\\') && !nombre.contains(QStringLiteral(".."));
}

// Swaps the extension after the last dot for .SEG: "X_Vlt_Bc_1.txt" becomes "X_Vlt_Bc_1.SEG"; a
// name whose only dot is its first character keeps it, so ".txt" becomes ".txt.SEG".
QString conSeg(const QString& nombre)
{
    const qsizetype punto = nombre.lastIndexOf(u'.');
    return (punto > 0 ? nombre.left(punto) : nombre) + QStringLiteral(".SEG");
}

// Dots become underscores so the farm code matches the prefix of the companion's file names.
QString codigoGranja() { return kit::AppData().cSigla().trimmed().replace(u'.', u'_'); }

} // namespace

QStringList TFrmVarImpVelmorita::Mascaras()
{
    // Leavings come first, so both the drive and the server hand them over before treatments.
    const QString codigo = codigoGranja();
    return {codigo + QStringLiteral("_Vlt_Bc_*.txt"), codigo + QStringLiteral("_Vlt_Tt_*.txt")};
}

TFrmVarImpVelmorita::TFrmVarImpVelmorita(QWidget* parent) : TForm(parent)
{
    const VarBevelForm f = layoutVarBevelForm(this, QStringLiteral("TFrmVarImpVelmorita"),
                                              QStringLiteral("Importar datos generados desde Velmorita"));
    oTexto = f.oTexto;
    oTexto->setText(shell::SETTEXTEXT(
        QStringLiteral("Se va a proceder a la importación de datos generados desde el programa &Velmorita&")));
    oAceptar = f.oAceptar;
    oCancelar = f.oCancelar;
    lInet = LOADCNFPRG(QStringLiteral("VelmoritaInet")) != u"0";
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarImpVelmorita::AceptarClick);
}

void TFrmVarImpVelmorita::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

int TFrmVarImpVelmorita::DesdeUnidad()
{
    const QDir origen(QDir(LOADCNFPRG(QStringLiteral("DriveVelmorita")).trimmed()).filePath(QStringLiteral("Velmorita")));
    const QString destino = kit::localPath(kLecturas);
    QDir().mkpath(destino);
    int copiados = 0;
    for (const QString& mascara : Mascaras()) {
        const QStringList nombres = origen.entryList({mascara}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& nombre : nombres) {
            if (!nombreSeguro(nombre)) continue;
            const QString local = QDir(destino).filePath(nombre);
            // QFile::copy will not overwrite, so a reading left by an earlier run is removed
            // first.
            QFile::remove(local);
            if (!QFile::copy(origen.filePath(nombre), local)) continue;
            // QFile::rename fails when the target exists, so an older .SEG of the same name is
            // cleared first.
            QFile::remove(origen.filePath(conSeg(nombre)));
            QFile::rename(origen.filePath(nombre), origen.filePath(conSeg(nombre)));
            // A copy counts even if the rename failed; AceptarClick ignores this count.
            ++copiados;
        }
    }
    return copiados;
}

int TFrmVarImpVelmorita::DesdeFtp()
{
    NoticeRef aviso = AVISO(QStringLiteral("Comprobando datos"));
    QString cnc = LOADCNFPRG(QStringLiteral("VelmoritaCnc")).trimmed();
    if (cnc.isEmpty()) cnc = QStringLiteral("Velmorita.cni");
    const QString cncPath = kit::localPath(cnc);
    if (!QFile::exists(cncPath)) {
        ARESTORE(aviso);
        ERROR(QStringLiteral("Falta el fichero de configuración de internet ") + kit::shownPath(cnc));
        // Only the missing configuration returns -1, after telling the user, so the caller adds no
        // second message.
        return -1;
    }
    kit::FtpSession ftp;
    // A session that could not be opened takes nothing.
    if (!ZTABREFTP(ftp, CNCLEE(cncPath)) || !ftp.setCurrentDir(QStringLiteral("Enviar"))) return 0;
    const QString destino = kit::localPath(kLecturas);
    QDir().mkpath(destino);
    // The limit is the date six months back, written as a dtos string so it compares as text with
    // the date digits in the .SEG names.
    const QString limite = QString::fromStdString(mesesAtras(kit::today(), kMesesServidor).dtos());
    const QString codigo = codigoGranja();
    int contados = 0;
    bool parar = false;
    for (const QString& mascara : Mascaras()) {
        QList<kit::FtpEntry> lista;
        ftp.list(lista, mascara);
        // Oldest first; ties keep the server's listing order.
        std::stable_sort(lista.begin(), lista.end(),
                         [](const kit::FtpEntry& a, const kit::FtpEntry& b) { return a.modified < b.modified; });
        for (const kit::FtpEntry& e : lista) {
            if (parar) break;
            if (e.isDir || !nombreSeguro(e.name)) continue;
            const QString local = QDir(destino).filePath(e.name);
            QFile::remove(local);
            // A failed download leaves the server file unrenamed, so the next run tries it again.
            if (!ZTGETFILEFTP(ftp, e.name, local, {}, QStringLiteral("Obteniendo datos"))) {
                ERROR(QStringLiteral("Se ha producido un error obteniendo los datos"));
                continue;
            }
            if (!ftp.rename(e.name, conSeg(e.name))) {
                ERROR(QStringLiteral("Se ha producido un error renombrando los ficheros en el servidor FTP"));
                // This also stops the later masks, whose loops end at their first entry, but each
                // mask's cleanup still runs.
                parar = true;
                break;
            }
            ++contados;
        }
        // The files taken stay on the server for six months.
        const QString prefijo = mascara.left(codigo.size() + 8);
        QList<kit::FtpEntry> tomados;
        ftp.list(tomados, prefijo + QStringLiteral("*.SEG"));
        for (const kit::FtpEntry& e : tomados) {
            const QString fecha = e.name.mid(prefijo.size(), 8);
            if (!e.isDir && nombreSeguro(e.name) && fecha.size() == 8 && fecha <= limite) ftp.remove(e.name);
        }
    }
    ftp.disconnect();
    return contados;
}

void TFrmVarImpVelmorita::AceptarClick()
{
    CERRARALLFORM(this);
    hide();
    if (lInet) {
        const int contados = DesdeFtp();
        // A count of 0 is a working session with nothing new, and it ends the dialog as cancelled.
        if (contados <= 0) {
            if (contados == 0) ERROR(QStringLiteral("No existen datos que descargar"));
            done(kit::IdCancel);
            return;
        }
    } else {
        // The drive path imports whatever the readings folder holds, even when nothing was copied.
        DesdeUnidad();
    }
    IMPORTARMOVITAG(false);
    done(kit::IdOk);
}

void MNUVARIMPVELMORITA(QWidget* owner)
{
    if (MUESTRAFORM(QStringLiteral("TFrmVarImpVelmorita"))) return;
    TFrmVarImpVelmorita form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
