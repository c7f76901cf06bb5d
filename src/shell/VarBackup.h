#pragma once
// The farm's own data saved into SEGDAT.ZIP in the folder of the setting Unidad, and the special
// restore that brings back only the tables that are empty or missing here.

#include <QString>
#include <QStringList>

class QWidget;

// Close every screen, then show the backup or the special restore.
void VARIOSBACKUP(QWidget* owner = nullptr);
void VARIOSRESTOREESPECIAL(QWidget* owner = nullptr);

// Write "Bajas con partos.TXT", "Ovejas no encontradas.TXT" (from the reader-import logs of the
// last year in Datos\Partos) and "InfoPC.TXT" in the working folder, adding each name to the
// list (the first two only when they have lines).
void MAKEFILEBAJASCONPARTO(QStringList& files);
void MAKEFILENOENCONTRADAS(QStringList& files);
void MAKEFILEINFOPC(QStringList& files);

// True when the table is missing or holds no record (a table that cannot be read holds data).
bool RECUPERARFILE(const QString& fileName);

namespace shell {

// The setting Unidad as written ("A:" when empty), ending in "\".
QString unidadBackup();
// The folder it names, ending in "/": a path as it is; none, or a drive letter ("A:"), the
// working folder's DATOS.
QString unidadBackupFolder();
// That folder as messages and fields name it, ending in "/": "DATOS/", a folder chosen inside
// the working folder by its path there, one outside by its whole path.
QString unidadBackupShown();
// Whether the setting names a folder of its own (a device the user puts in before it is
// used); a drive letter stands for DATOS, where there is nothing to put in.
bool unidadBackupIsDevice();

// The archive's members in order: every table of the farm's own data (one the folder lacks is
// made, empty, first), then the extracts and InfoPC.TXT.
QStringList backupMembers();
// Writes the archive under a temporary name and puts it in place of SEGDAT.ZIP once complete;
// InfoPC.TXT is erased afterwards. False when the archive could not be written.
bool writeBackupArchive(const QString& folder);

// The restore of the tables that are empty or missing here, from the folder's SEGDAT.ZIP.
void restoreEspecial(const QString& folder);

// Brings the data files up to date and rebuilds every index.
void runMakeFilesAndReindex(QWidget* owner);

} // namespace shell
