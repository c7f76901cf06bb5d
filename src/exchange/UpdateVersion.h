#pragma once
// The program's update from the association's update server: the server's descriptor of the
// newest version read and compared with the running one, and the new version's notes shown.
//
// The server publishes Windows executables, installers and an updater; this program is built
// from its source, so it announces a new version and shows its notes but neither downloads nor
// installs it, nor switches back to an earlier executable.

#include "kit/FtpSession.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class TUpdateVersion {
public:
    // The program's name ("Velmor6", "VelmorServer") and the update server's connection file.
    TUpdateVersion(const QString& programa, const QString& cnc);

    kit::FtpSession oFtp;
    QVariantList aInet;        // the connection file's entries
    QString cPrograma;
    QString cDescripcion;      // the descriptor keeps none
    QStringList aDatosInet;    // the descriptor's lines
    QString cCnc;

    // Reads the connection file; false, without a word, when it is missing or empty.
    bool LeeCnc();
    // Opens a session in the server's folder of updates ("Update" in the file's folder).
    bool AbreFtp();
    // Fetches the descriptor ("Update_" + program + ".txt") into the working folder, keeps its
    // lines and deletes it. False when there is none (lDescriptor false) or it did not arrive.
    bool LeeVersion();
    bool lDescriptor = false;  // the server had exactly one descriptor
    // The value of the descriptor's first line that begins with the key and "=" in any case;
    // empty when there is none.
    QString LoadCnf(const QString& key) const;
    // Downloads the one file of that name in the session's folder to the local path; false when
    // the server has none (or several) or the copy failed. `found` tells which.
    bool Descargar(const QString& remote, const QString& local, bool* found = nullptr);
};

// Whether the server has a newer version of the program; when it has, its notes are shown and
// the user told how it is installed here. True when nothing failed.
bool UPDATECOGERVERSION(const QString& programa, const QString& cnc = QStringLiteral(".\\VelmorUpdate.cni"),
                        const QString& exe = QString());
// Switching back to an earlier executable needs the outside updater, which this system has not.
void UPDATEVERPREVIAS(const QString& programa);

namespace exchange {

// Versions ("6.03.07") compared part by part as numbers: negative, zero or positive. A missing
// part counts as 0.
int compareVersions(const QString& a, const QString& b);

} // namespace exchange
