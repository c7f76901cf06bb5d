/*
 * Finds an animal by its code with the first two characters removed, searching genealogies, the
 * auxiliary register and leavings in that order. New opens the three tables, either through the
 * server sets or read-only from local files, and builds a TBuscaRegistro over them on temporary
 * IdFijo tags. Seek keeps the last identifier it was given, so a call with no code repeats the
 * previous search.
 */
#include "checks/IdFijo.h"

#include "common/Helpers.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "shell/ServerSets.h"

#include <QFileInfo>
#include <QWidget>

std::unique_ptr<TIdFijo> TIdFijo::New(QWidget* oForm, bool lServer)
{
    auto id = std::make_unique<TIdFijo>();
    id->oCdxDataSource = new kit::TCdxDataSource(oForm);
    // In the server editions the table's folder is taken from the server file's full path. Locally
    // the file is opened by name and read-only, and an open failure is not caught here.
    auto abre = [&](const QString& local, const QString& server) {
        if (lServer) {
            const QString folder = QFileInfo(shell::serverFile(server)).absolutePath();
            return shell::NEWDATASETSERVER(id->oCdxDataSource, folder, server);
        }
        auto* ds = new kit::TDbfDataSet(id->oCdxDataSource);
        ds->cName = local;
        ds->lReadOnly = true;
        ds->open();
        return ds;
    };
    id->oDbfGenealo = abre(QStringLiteral("genealo.dat"), QStringLiteral("genealo.dbf"));
    id->oDbfAuxiliar = abre(QStringLiteral("Fundacio.dat"), QStringLiteral("Fundacio.dbf"));
    id->oDbfBajas = abre(QStringLiteral("Bajas.dat"), QStringLiteral("Bajas.dbf"));
    TDbfRegistros registros;
    registros.oDbfGenealo = id->oDbfGenealo;
    registros.oDbfAuxiliar = id->oDbfAuxiliar;
    registros.oDbfBajas = id->oDbfBajas;
    id->oBusca_ = std::make_unique<TBuscaRegistro>(registros, false);
    id->oBusca_->TagsMismoAnimal({Registro::Genealo, Registro::Auxiliar, Registro::Bajas}, QStringLiteral("IdFijo"));
    return id;
}

bool TIdFijo::Seek(const QString& cCode)
{
    // A null code keeps the previous cIdFijo. A code such as " AB1234 " becomes "1234" after
    // trimming and dropping its first two characters.
    if (!cCode.isNull()) cIdFijo = cCode.trimmed().mid(2);
    // Any flock in front: only what follows it is sought.
    const Registro r = oBusca_->BuscaMismoAnimal(QStringLiteral("..") + cIdFijo,
                                                 {Registro::Genealo, Registro::Auxiliar, Registro::Bajas});
    lFound = r != Registro::Ninguno;
    // The auxiliary register keeps the animal's code in Codigo, the other two registers in
    // Identific.
    cCodigo = lFound ? oBusca_->text(r, r == Registro::Auxiliar ? "Codigo" : "Identific") : QString();
    cFile = r == Registro::Genealo ? QStringLiteral("G")
            : r == Registro::Auxiliar ? QStringLiteral("A")
            : r == Registro::Bajas ? QStringLiteral("B")
                                   : QString();
    return lFound;
}
