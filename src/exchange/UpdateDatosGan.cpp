#include "exchange/UpdateDatosGan.h"

#include "common/FieldPairing.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "common/ZipUtil.h"
#include "kit/IniFile.h"
#include "kit/Settings.h"
#include "shell/Areas.h"
#include "shell/FileDat.h"
#include "shell/FrmMain.h"
#include "shell/Modos.h"
#include "xbase/error.h"
#include "xbase/filename.h"
#include "xbase/workspace.h"
#include "kit/FileBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace {

const QString kGenealo = QStringLiteral("genealo.Dat");

TableReplacement table(const char* member, const char* base, const char* key, const QStringList& oldIndexes,
                       const char* notice)
{
    return shell::catalogReplacement(QLatin1String(member), QLatin1String(base), key, oldIndexes,
                                     QString::fromUtf8(notice));
}

QString sourceFile(const QString& folder, const QString& member)
{
    return kit::localPath(QDir(folder).filePath(member));
}

// Runs a write on the farm's tables until it succeeds; a failure asks whether to try again.
// False when the user gave up.
bool retrying(const QString& file, const std::function<void()>& write)
{
    for (;;) {
        try {
            write();
            return true;
        } catch (const xbase::Error&) {
            if (!MSGREINTENTARCANCELAR(QStringLiteral("Error escribiendo el fichero: ") + file.toUpper())) return false;
        }
    }
}

// The farm's table of the catalog key, alone, ordered by its first tag (the index built when
// it is missing), in the workspace under the key and selected.
xbase::WorkArea* openFarmTable(const char* key)
{
    const TFileDat entry = FILEDAT(key);
    auto& ws = xbase::Workspace::instance();
    ws.close(key);
    std::unique_ptr<xbase::WorkArea> area;
    const bool ok = retrying(QString::fromStdString(entry.cFileDat), [&] {
        area = xbase::WorkArea::open(shell::dataFilePath(entry), {false, false, key});
        const std::string index = shell::indexFilePath(entry);
        if (xbase::pathExists(index)) area->openIndex(index);
        else shell::buildIndexFile(*area, entry);
        area->setOrder(1);
    });
    return ok ? &ws.add(std::move(area)) : nullptr;
}

bool farmTableExists(const char* key) { return xbase::pathExists(shell::dataFilePath(FILEDAT(key))); }

// A package table, which must carry the fields its records are matched on: an older or damaged
// copy without them cannot be merged.
std::unique_ptr<xbase::WorkArea> openPackage(const QString& source, std::initializer_list<const char*> matched)
{
    auto package = xbase::WorkArea::open(source.toStdString(), {true, true, "PAQUETE"});
    for (const char* field : matched) package->fieldIndexOrThrow(field);
    return package;
}

std::string rtrim(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A new farm record for a package record. A try whose write failed left nothing (the engine
// drops what it could not write), so the next try looks for the record and appends it again.
void appendNew(xbase::WorkArea& farm)
{
    if (!farm.append()) throw xbase::Error("no se puede añadir");
}

// The package's records go into the farm's table: one of the same animal and lambing date is
// overwritten field by field, any other is appended. The farm's first tag begins with the
// animal, so each record costs one seek and a walk over that animal's lactations.
bool mergeRecords(const QString& source, const char* key, const char* animalField, const char* dateField,
                  const QString& notice)
{
    NoticeRef shown = AVISO(notice);
    xbase::WorkArea* farm = openFarmTable(key);
    if (!farm) {
        ARESTORE(shown);
        return false;
    }
    const QString file = QString::fromStdString(FILEDAT(key).cFileDat);
    std::unique_ptr<xbase::WorkArea> package;
    bool ok = retrying(QFileInfo(source).fileName(), [&] {
        package = openPackage(source, {animalField, dateField});
    });
    int width = 0;
    if (ok) ok = retrying(file, [&] { width = farm->fields()[size_t(farm->fieldIndexOrThrow(animalField))].width; });
    if (ok) {
        FieldPairing pairing(*farm, *package);
        for (package->goTop(); ok && !package->eof(); package->skip()) {
            ok = retrying(file, [&] {
                bool found = false;
                std::string animal = rtrim(package->getString(animalField));
                const std::string date = package->getDate(dateField).dtos();
                animal.resize(size_t(width), ' ');
                for (farm->seek(animal); !farm->eof() && farm->getString(animalField) == animal; farm->skip())
                    if (farm->getDate(dateField).dtos() == date) {
                        found = true;
                        break;
                    }
                if (found) {
                    xbase::Workspace::instance().select(key);
                    if (!REDREG()) throw xbase::Error("registro bloqueado");
                } else {
                    appendNew(*farm);
                }
                pairing.fill();
                farm->unlockAll();
            });
        }
    }
    package.reset();
    xbase::Workspace::instance().close(key);
    ARESTORE(shown);
    return ok;
}

// The farmer's own coverings stay; the association's are added only where the farm has none of
// that ewe and date.
bool appendCoverings(const QString& source)
{
    NoticeRef shown = AVISO(QStringLiteral("Añadiendo inseminaciones"));
    xbase::WorkArea* farm = openFarmTable("CUB");
    bool ok = farm != nullptr;
    std::unique_ptr<xbase::WorkArea> package;
    if (ok) ok = retrying(QStringLiteral("cubricio.dat"), [&] { package = openPackage(source, {"Madre", "Fecha"}); });
    int width = 0;
    if (ok) ok = retrying(QStringLiteral("Cubricio.dat"), [&] {
        farm->setOrder("Madre");
        width = farm->fields()[size_t(farm->fieldIndexOrThrow("Madre"))].width;
    });
    if (ok) {
        FieldPairing pairing(*farm, *package);
        for (package->goTop(); ok && !package->eof(); package->skip()) {
            ok = retrying(QStringLiteral("Cubricio.dat"), [&] {
                std::string madre = rtrim(package->getString("Madre"));
                madre.resize(size_t(width), ' ');
                const std::string key = madre + package->getDate("Fecha").dtos();
                if (farm->seek(key) && farm->currentKey() == key) return;
                appendNew(*farm);
                pairing.fill();
                farm->unlockAll();
            });
        }
    }
    package.reset();
    xbase::Workspace::instance().close("CUB");
    ARESTORE(shown);
    return ok;
}

// The transponders of the non-registered ewes' second boluses are added to the duplicates the
// association sent, where it does not list them.
bool addOtrasBolos()
{
    if (!farmTableExists("OTRASBOLOS") || !farmTableExists("EQUIVALE")) return true;
    xbase::WorkArea* equivale = openFarmTable("EQUIVALE");
    if (!equivale) return false;
    std::unique_ptr<xbase::WorkArea> otras;
    bool ok = retrying(QStringLiteral("OtrasBolos.dat"), [&] {
        otras = xbase::WorkArea::open(shell::dataFilePath(FILEDAT("OTRASBOLOS")), {true, true, "OTRASBOLOSIMP"});
    });
    if (ok) {
        const int width = equivale->fields()[size_t(equivale->fieldIndexOrThrow("Bolo"))].width;
        for (otras->goTop(); ok && !otras->eof(); otras->skip()) {
            std::string bolo = rtrim(otras->getString("Bolo"));
            if (bolo.empty()) continue;
            bolo.resize(size_t(width), ' ');
            const std::string cabecera = otras->getString("Cabecera");
            ok = retrying(QStringLiteral("Equivale.dat"), [&] {
                if (equivale->seek(bolo) && equivale->getString("Bolo") == bolo) return;
                if (!equivale->append()) throw xbase::Error("no se puede añadir");
                equivale->putString("Bolo", bolo);
                equivale->putString("Cabecera", cabecera);
                equivale->commit();
                equivale->unlockAll();
            });
        }
    }
    otras.reset();
    xbase::Workspace::instance().close("EQUIVALE");
    return ok;
}

bool hasField(const QString& file, const char* field)
{
    try {
        auto area = xbase::WorkArea::open(file.toStdString(), {true, true, "CAMPOS"});
        return area->fieldIndex(field) >= 0;
    } catch (const xbase::Error&) {
        return false;
    }
}

// A table the package brings that the farm merges into its own, or takes whole when the
// setting DelProd asks so or the farm has none yet.
bool productionStep(const QString& source, bool delProd, QStringList& replaced)
{
    const TableReplacement produc =
        table("Produc.dat", "Produc", "PRODUC", {}, "Copiando datos del fichero de producciones");
    if (!QFile::exists(sourceFile(source, produc.member))) return true;
    if (delProd || !farmTableExists("PRODUC")) return replaceTables(source, {produc}, &replaced);
    return mergeRecords(sourceFile(source, produc.member), "PRODUC", "Ident", "Fech_Parto",
                        QStringLiteral("Añadiendo producción"));
}

bool controlStep(const QString& source, bool delProd, QStringList& replaced)
{
    const TableReplacement rcontrol =
        table("rcontrol.dat", "RControl", "RCONTROL", {}, "Copiando datos del histórico de controles");
    if (!QFile::exists(sourceFile(source, rcontrol.member))) return true;
    // The older structure keeps fewer controls per lactation: it cannot take the new records.
    const QString farm = QString::fromStdString(shell::dataFilePath(FILEDAT("RCONTROL")));
    if (delProd || !hasField(farm, "FCTRL7")) return replaceTables(source, {rcontrol}, &replaced);
    return mergeRecords(sourceFile(source, rcontrol.member), "RCONTROL", "Identific", "FPARTO",
                        QStringLiteral("Añadiendo controles"));
}

bool copyUnchanged(const QString& from, const QString& name)
{
    // Put in place only when whole: a copy cut short (a full disk, an unreadable member)
    // leaves the farm's old file.
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = in.readAll();
    return in.error() == QFileDevice::NoError && kit::writeWhole(kit::localPath(name), data);
}

void takeGarvenza(const QString& configFile)
{
    kit::IniFile ini(configFile);
    if (!ini.load()) return;
    for (const char* key : {"GarvenzaVg", "GarvenzaPartos", "GarvenzaEstrellas", "GarvenzaMaedi"})
        if (ini.contains(QStringLiteral("General"), QLatin1String(key)))
            SAVECNFPRG(QLatin1String(key), ini.value(QStringLiteral("General"), QLatin1String(key)));
}

// Every step of the package in its order; false when the user abandoned it.
bool applyPackage(const QString& source, QStringList& replaced)
{
    if (!replaceTables(source,
                       {table("Ganaderi.dat", "Ganaderi", "GANADERI", {}, "Copiando datos de la ganadería"),
                        table("Fundacio.dat", "Fundacio", "AUXILIAR", {"Fundacio", "Fundacib"},
                              "Copiando datos del fichero fundacional"),
                        table("Genealo.dat", "Genealo", "GENEALO", {"genealo", "Genealob"},
                              "Copiando datos de genealogías"),
                        table("Bajas.dat", "Bajas", "BAJAS", {"bajas", "Bajasb"}, "Copiando datos del fichero de bajas"),
                        table("premios.dat", "Premios", "PREMIOS", {}, "Copiando datos del fichero de premios")}, &replaced))
        return false;

    const bool delProd = LOADCNFPRG(QStringLiteral("DelProd")) == QLatin1String("1");
    if (!productionStep(source, delProd, replaced) || !controlStep(source, delProd, replaced)) return false;

    const qsizetype before = replaced.size();
    if (!replaceTables(source, {table("equivale.dat", "Equivale", "EQUIVALE", {}, "Copiando datos de bolos duplicados")},
                       &replaced))
        return false;
    if (replaced.size() > before && !addOtrasBolos()) return false;

    TableReplacement resEstad{QStringLiteral("ResEstad.dat"), QStringLiteral("ResEstad"), QString(), {}, QString(),
                              [](const QString& from) { return copyUnchanged(from, QStringLiteral("ResEstad.dat")); }};
    if (!replaceTables(source,
                       {table("Saneadas.dat", "Saneadas", "SANAS", {"saneadas", "Saneada2"},
                              "Copiando crotales de saneamiento"),
                        table("Maedi.dat", "Maedi", "MAEDI", {}, "Copiando datos de maedi"),
                        table("Ovis.dat", "Ovis", "OVIS", {}, "Copiando datos de B. Ovis"),
                        table("Agalaxia.dat", "Agalaxia", "AGALAXIA", {}, "Copiando datos de Agalaxia"),
                        table("Genomica.dat", "Genomica", "GENOMICA", {}, "Copiando datos de genomica"),
                        table("tblmacho.dat", "TblMacho", "TBLMACHO", {},
                              "Copiando datos del fichero de machos de inseminación"),
                        table("TblBolos.dat", "TblBolos", "TBLBOLOS", {}, "Copiando datos de cabeceras de bolos"),
                        table("VgCarne.dat", "VgCarne", "VGCARNE", {}, "Copiando datos de valor genético de carne"),
                        table("VgLeche.dat", "VgLeche", "VGLECHE", {}, "Copiando datos de valor genético de leche"),
                        table("Ubres.dat", "Ubres", "UBRES", {}, "Copiando datos de morfología"), resEstad,
                        table("Ceas.dat", "Ceas", "CEAS", {}, "Copiando datos de CEAS")}, &replaced))
        return false;

    // An association operator imports other flocks' packages: their coverings are not this farm's.
    const QString coverings = sourceFile(source, QStringLiteral("cubricio.dat"));
    if (!shell::USOZOLTA() && QFile::exists(coverings)) {
        if (!farmTableExists("CUB")) {
            if (!replaceTables(source, {table("cubricio.dat", "Cubricio", "CUB", {}, "Añadiendo inseminaciones")}, &replaced))
                return false;
        } else if (!appendCoverings(coverings)) {
            return false;
        }
    }

    shell::readFarmIdentity();

    if (!replaceTables(source, {table("CmSuspensas.dat", "CmSuspensas", "CMSUSPENSAS", {},
                                      "Copiando datos de hembras suspendidas")}, &replaced))
        return false;

    const QString config = sourceFile(source, QStringLiteral("Config.Dat"));
    if (QFile::exists(config)) takeGarvenza(config);
    return true;
}

} // namespace

QStringList packageMembers()
{
    return {QStringLiteral("Ganaderi.dat"), QStringLiteral("Fundacio.dat"), QStringLiteral("Genealo.dat"),
            QStringLiteral("Bajas.dat"),    QStringLiteral("premios.dat"),  QStringLiteral("Produc.dat"),
            QStringLiteral("rcontrol.dat"), QStringLiteral("equivale.dat"), QStringLiteral("Saneadas.dat"),
            QStringLiteral("Maedi.dat"),    QStringLiteral("Ovis.dat"),     QStringLiteral("Agalaxia.dat"),
            QStringLiteral("Genomica.dat"), QStringLiteral("tblmacho.dat"), QStringLiteral("cubricio.dat"),
            QStringLiteral("TblBolos.dat"), QStringLiteral("VgCarne.dat"),  QStringLiteral("VgLeche.dat"),
            QStringLiteral("Ubres.dat"),    QStringLiteral("ResEstad.dat"), QStringLiteral("Ceas.dat"),
            QStringLiteral("Config.dat"),   QStringLiteral("CmSuspensas.dat")};
}

bool UPDATEDATOSGAN(const QString& folder, const QString& archive, bool* tablesReplaced)
{
    if (tablesReplaced) *tablesReplaced = false;
    const QString zip = sourceFile(folder, archive);
    QString source = folder;
    QStringList extracted;
    if (QFile::exists(zip)) {
        // A member the archive lacks must not be found in the scratch folder, left there by a run
        // that was cut short.
        for (const QString& m : packageMembers()) QFile::remove(kit::localPath(GETTMPZIP() + m));
        extracted = zipMembersPresent(zip, packageMembers());
        if (!DESCOMPRIME(zip, extracted)) {
            for (const QString& m : extracted) QFile::remove(kit::localPath(GETTMPZIP() + m));
            return false;
        }
        source = GETTMPZIP();
    }
    const FileStamp before = fileStamp(kGenealo);

    QStringList replaced;
    bool result = false;
    try {
        result = applyPackage(source, replaced);
    } catch (const xbase::Error&) {
        // A package table that breaks off while it is read: what came in so far stays.
        result = false;
    }
    if (tablesReplaced) *tablesReplaced = !replaced.isEmpty();
    if (!result) {
        ERROR(QStringLiteral("Existen errores al pasar los datos"));
    } else if (!updatedSince(before, kGenealo)) {
        ERROR(QStringLiteral("Los datos no se han actualizado correctamente"));
        result = false;
    }

    for (const QString& m : extracted) QFile::remove(kit::localPath(GETTMPZIP() + m));
    xbase::Workspace::instance().closeAll();
    return result;
}
