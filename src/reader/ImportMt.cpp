#include "reader/ImportMt.h"

#include "shell/MakeFiles.h"

#include "common/Bolo2Zolta.h"
#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/DlgGet.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "shell/ZtError.h"
#include "kit/AppData.h"
#include "kit/Cp1252.h"
#include "kit/DateText.h"
#include "kit/FileBeside.h"
#include "kit/Form.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "lambing/Nacimientos.h"
#include "mating/Cubricion.h"
#include "reader/FrmImpMtGetDia.h"
#include "reader/FrmVarImpMtBajas.h"
#include "shell/Areas.h"
#include "shell/FileDat.h"
#include "shell/ShellUtils.h"
#include "shell/TablaMac.h"
#include "shell/TablasTxt.h"

#include "xbase/error.h"
#include "xbase/fileio.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using lecturas::field;

namespace {

// Two lambings of a ewe closer than this are refused ("no hace 5 meses").
constexpr int kDiasEntrePartos = 150;

QString moviDef() { return LOADCNFPRG(QStringLiteral("MoviDef")); }

xbase::WorkArea* area(const char* alias) { return xbase::Workspace::instance().find(alias); }

QString text(xbase::WorkArea& a, const char* name) { return kit::fromOem(a.getString(name)).trimmed(); }

// Positions the area on the first record of the tag whose key is the text padded to the width.
bool seekExact(xbase::WorkArea& a, const char* tag, const QString& key, int width)
{
    a.setOrder(tag);
    return a.seek(kit::toOem(padTo(key, width)));
}

QString fechaTexto(xbase::Date d) { return DTOC2(d); }

void putText(xbase::WorkArea& a, const char* name, const QString& value) { a.putString(name, kit::toOem(value)); }

} // namespace

void ADDERR2(const QString& first, const QString& second)
{
    if (first.size() + second.size() > 100) {
        ADDERR(first);
        ADDERR(QStringLiteral("     ") + second);
    } else {
        ADDERR(first + second);
    }
}

namespace reader {

QString folderOf(QChar kind)
{
    switch (kind.unicode()) {
    case 'P': return QStringLiteral("DATOS\\PARTOS");
    case 'C': return QStringLiteral("DATOS\\CUBRICIO");
    case 'T': return QStringLiteral("DATOS\\TRATAMIE");
    default: return QStringLiteral("DATOS\\LECHE");
    }
}

std::vector<std::pair<QString, QString>> loadRamTable()
{
    std::vector<std::pair<QString, QString>> tabla;
    const QStringList places = shell::readTablaMac().value_or(QStringList());
    for (int width : {2, 3})
        for (int i = 0; i < places.size(); ++i)
            if (!places[i].trimmed().isEmpty())
                tabla.emplace_back(QString::number(i + 1).rightJustified(width, QLatin1Char('0')), places[i].trimmed());
    const TFileDat entry = FILEDAT("TBLMACHO");
    const std::string dat = shell::dataFilePath(entry);
    const std::string ind = shell::indexFilePath(entry);
    if (!dat.empty() && QFileInfo::exists(QString::fromStdString(dat))) {
        try {
            auto machos = xbase::WorkArea::open(dat, {true, true, "TBLMACHOIMP"});
            if (!ind.empty() && QFileInfo::exists(QString::fromStdString(ind))) {
                machos->openIndex(ind);
                machos->setOrder("Codigo");
            }
            for (machos->goTop(); !machos->eof(); machos->skip())
                tabla.emplace_back(text(*machos, "Codigo"), text(*machos, "Macho"));
        } catch (const xbase::Error&) {
            // An unreadable insemination-ram table leaves the farm's own places.
        }
    }
    return tabla;
}

QString lookUpRam(const std::vector<std::pair<QString, QString>>& table, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return QString();
    for (const auto& [key, ram] : table)
        if (key.startsWith(c))
            return ram;
    return QString();
}

// ------------------------------------------------------------------ distribution

namespace {

// The reading's date changed by its user in the one-date dialog; false when closed unconfirmed.
bool modificaFecha(xbase::Date fecha, xbase::Date& nueva)
{
    TFrmGetFecha dlg(kit::mainForm());
    dlg.oFecha->setText(DTOC2(fecha));
    if (kit::execModal(dlg) != kit::IdOk) return false;
    nueva = kit::textToDate(dlg.oFecha->text());
    return !nueva.empty();
}

// The readings of one kind of one file; false when the kind must be given up.
bool checkKind(QStringList& records, const QString& movi)
{
    for (const QString& r : records)
        if (lecturas::fields(r).size() < 2) {
            ERROR(QStringList{QStringLiteral("Se ha detectado número insuficiente de campos en el fichero de datos."),
                              QStringLiteral("Cancelada la grabación de los datos. El fichero se ha renombrado con "
                                             "extensión .IGN")});
            return false;
        }
    bool aceptadas = false;
    const xbase::Date limite = kit::today().addDays(-lecturas::kDiasFechaAntigua);
    for (QString& r : records) {
        QStringList f = lecturas::fields(r);
        const xbase::Date fecha = lecturas::parseDate(f[1], movi);
        if (aceptadas || fecha.empty() || !(fecha < limite))
            continue;
        if (MSGNOSI(QStringLiteral("Se han detectado datos con fecha ") + fechaTexto(fecha) +
                    QStringLiteral(". ¿La fecha es correcta?"))) {
            aceptadas = true;
            continue;
        }
        xbase::Date nueva;
        if (!MSGDEFLOG(QStringLiteral("¿Desea modificar la fecha o cancelar la grabación?"), QString(),
                       QStringLiteral("Modificar"), QStringLiteral("Cancelar")) ||
            !modificaFecha(fecha, nueva)) {
            ERROR(QStringLiteral("Se ha cancelado la grabación de los datos. El fichero se ha renombrado con extensión .IGN"));
            return false;
        }
        f[1] = lecturas::formatDate(nueva, movi);
        r = f.join(QLatin1Char('|'));
    }
    return true;
}

// The mark beside a per-kind file whose import has begun, removed when its import ends: a file
// found with its mark is one a run that stopped left. A new file given the name clears the mark
// first, so that a mark left beside a file removed by hand is not taken for the new file's.
QString marcaDe(const QString& fichero)
{
    const QFileInfo info(fichero);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".EMP");
}

// What a stopped run left in its mark: the lines it logged before the line it was writing, and
// that line (0 when it wrote none). An entry the stop cut short is not taken.
struct MarcaLeida {
    QStringList log;
    int linea = 0;
};

MarcaLeida leeMarca(const QString& marca)
{
    MarcaLeida leida;
    QFile f(marca);
    if (!f.open(QIODevice::ReadOnly))
        return leida;
    QList<QByteArray> lineas = f.readAll().split('\n');
    lineas.removeLast(); // after the last line end: nothing, or a line cut short
    QStringList pendientes;
    for (const QByteArray& l : lineas) {
        if (l.startsWith('E')) {
            pendientes << QString::fromUtf8(QByteArray::fromPercentEncoding(l.mid(1)));
        } else if (l.startsWith('L')) {
            leida.log += pendientes;
            pendientes.clear();
            leida.linea = l.mid(1).toInt();
        }
    }
    return leida;
}

// A file's mark held open while the file is imported, each entry added at its end. The mark must
// be there. A refused write throws as the tables' writes do, so that the import stops before the
// write it was to precede.
class MarcaAbierta {
public:
    explicit MarcaAbierta(const QString& fichero) : path_(QFile::encodeName(fichero).toStdString()) {}
    MarcaAbierta(const MarcaAbierta&) = delete;
    MarcaAbierta& operator=(const MarcaAbierta&) = delete;
    ~MarcaAbierta()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    void anade(const QByteArray& data)
    {
        if (fd_ < 0) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            struct stat st {};
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                const int error = errno;
                if (fd >= 0)
                    ::close(fd);
                throw xbase::FileRefused("Error escribiendo el fichero " + path_ + ": " + xbase::io::reason(error), path_);
            }
            fd_ = fd;
            fin_ = uint64_t(st.st_size);
        }
        xbase::io::writeAll(fd_, data.constData(), size_t(data.size()), fin_, path_);
        fin_ += uint64_t(data.size());
    }

private:
    std::string path_;
    int fd_ = -1;
    uint64_t fin_ = 0;
};

QFileInfoList textFiles(const QString& folder)
{
    return QDir(kit::localPath(folder))
        .entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

RepartoLecturas distributeReadings()
{
    RepartoLecturas reparto;
    const QString movi = moviDef();
    // The name the file is left under: its .IGN name, or its own when it could not be renamed.
    auto apartar = [](const QFileInfo& info) {
        const QString ign = info.completeBaseName() + QStringLiteral(".IGN");
        QFile::remove(info.dir().filePath(ign));
        return QFile::rename(info.filePath(), info.dir().filePath(ign)) ? ign : info.fileName();
    };
    for (const QFileInfo& info : textFiles(QStringLiteral("DATOS\\TMP"))) {
        if (info.fileName().compare(QStringLiteral("EQUIVALE.TXT"), Qt::CaseInsensitive) == 0)
            continue;
        ++reparto.leidos;
        std::map<QChar, QStringList> porTipo;
        bool reconocida = false;
        for (const QString& line : shell::MT2LIN(info.filePath()))
            if (const auto l = lecturas::splitReadingsLine(line)) {
                porTipo[l->kind] << l->record;
                reconocida = true;
            }
        bool abandonado = false;
        std::vector<kit::WholeFile> ficheros;
        QStringList nombres;
        for (QChar kind : {QChar(u'P'), QChar(u'C'), QChar(u'T'), QChar(u'L')}) {
            auto it = porTipo.find(kind);
            if (it == porTipo.end())
                continue;
            if (!checkKind(it->second, movi)) {
                abandonado = true;
                continue;
            }
            QDir().mkpath(kit::localPath(folderOf(kind)));
            nombres << shell::NEWNAMEFILE(folderOf(kind) + QStringLiteral("\\"), QStringLiteral(".TXT"));
            ficheros.push_back({kit::localPath(nombres.last()), shell::textLinesData(it->second)});
            QFile::remove(marcaDe(ficheros.back().path));
        }
        // Every kind of a file is written, or none: the kinds written of a file half split would
        // be imported now and again when the file is taken up the next time.
        QString fallido;
        if (!ficheros.empty() && !kit::writeWhole(ficheros, &fallido)) {
            int i = 0;
            while (i + 1 < int(ficheros.size()) && ficheros[size_t(i)].path != fallido) ++i;
            // A kind given up by the user sets the file aside as that kind's message said.
            const QString queda = QStringLiteral("DATOS\\TMP\\") + (abandonado ? apartar(info) : info.fileName());
            ERROR(QStringList{QStringLiteral("Error al crear el fichero ") + kit::shownPath(nombres[i]),
                              QStringLiteral("No se ha importado ningún dato del fichero ") + kit::shownPath(queda) +
                                  (queda.endsWith(QStringLiteral(".TXT"), Qt::CaseInsensitive)
                                       ? QStringLiteral(", que queda para la próxima importación")
                                       : QString())});
            continue;
        }
        if (abandonado) {
            apartar(info);
        } else if (reconocida) {
            QFile::remove(info.filePath());
        } else {
            // Not readings at all: set aside, so that it is neither read again nor lost.
            reparto.sinLecturas << info.fileName();
            apartar(info);
        }
    }
    return reparto;
}

// ------------------------------------------------------------------ the record loop

namespace {

enum class Clase { Parto, Cubricion, Tratamiento, Lectura };

// Where an animal code was found.
struct Estado {
    bool seguir = true;
};

class TImportMt {
public:
    explicit TImportMt(bool avisarSinTratamientos) : lAvisar(avisarSinTratamientos) {}

    bool lAvisar = true;
    QString cMovi = moviDef();
    QString cNumProv = LOADCNFPRG(QStringLiteral("NumProv"));
    bool lCruce = kit::AppData().lCruce();
    bool lTablas = false;
    std::vector<std::pair<QString, QString>> aT500;
    std::vector<std::pair<QString, QString>> aMachos;
    std::vector<lecturas::BajaLector> aBajas;
    // The file being imported and its mark (marcaDe), the import's record of how far it went:
    // before a line's first write, the lines logged since the last entry (those of the lines
    // before it) and the line's number. A run that stops leaves it; the next import of the file
    // takes its log back, passes over the lines before the last one begun (imported whole) and
    // completes that one, whose records it finds written are its own. Any other record found
    // written, in any file, is told as recorded, whatever the user has removed of it since.
    std::unique_ptr<MarcaAbierta> marca;
    int nRetomada = 0;       // the line the stopped run was writing; 0 in a file begun afresh
    int nLinea = 0;          // the line being imported
    qsizetype nAnotados = 0; // log lines kept in the mark (or given back from it)
    qsizetype nPrevios = 0;  // log lines when the line began: those of the lines before it
    bool lLineaAnotada = false;

    // The end of a whole import: the culls it met offered, then the tables closed as they were.
    void termina(const AreasAbiertas& abiertas)
    {
        if (!aBajas.empty())
            BAJASMT(aBajas);
        CLOSEAREAS(abiertas);
    }

    void loadTables()
    {
        NoticeRef notice = AVISO(QStringLiteral("Importando tablas"));
        aMachos = loadRamTable();
        const auto filas = readTablasTxt();
        lTablas = filas.has_value();
        if (filas)
            for (const FilaTablas& fila : *filas)
                if (fila.tabla == u"T500")
                    aT500.emplace_back(fila.codigo, fila.texto);
        ARESTORE(notice);
    }

    // The first T500 row whose code begins with the code.
    std::optional<QString> tratamiento(const QString& code) const
    {
        const QString c = code.trimmed();
        if (c.isEmpty())
            return std::nullopt;
        for (const auto& [key, texto] : aT500)
            if (key.startsWith(c))
                return texto;
        return std::nullopt;
    }

    // Status of the animal for a record of the kind. `cola` follows the lambing lines.
    bool estado(const QString& x, Clase clase, xbase::Date fecha, const QString& cola)
    {
        const bool pc = clase == Clase::Parto || clase == Clase::Cubricion;
        const QString sep = clase == Clase::Parto ? QStringLiteral(". ") : QString();
        const QString tail = clase == Clase::Parto ? sep + cola : QString();
        if (xbase::WorkArea* g = area("GENEALO"); g && seekExact(*g, "Identific", x, kAnchoCodigo)) {
            if (pc && text(*g, "Sexo") == u"M") {
                ADDERR2(QStringLiteral("La oveja ") + x + QStringLiteral(" es un macho"), tail);
                return false;
            }
            const xbase::Date nace = g->getDate("Nacimiento");
            if (clase == Clase::Tratamiento && !nace.empty() && fecha < nace)
                ADDERR(QStringLiteral("La oveja ") + x + QStringLiteral(" nace el ") + fechaTexto(nace));
            return true;
        }
        if (xbase::WorkArea* a = area("AUXILIAR"); a && seekExact(*a, "Codigo", x, kAnchoCodigo)) {
            const xbase::Date alta = a->getDate("FechaI");
            if (clase == Clase::Tratamiento && !alta.empty() && fecha < alta)
                ADDERR(QStringLiteral("La oveja ") + x + QStringLiteral(" inscrita el ") + fechaTexto(alta));
            return true;
        }
        if (xbase::WorkArea* b = area("BAJAS"); b && seekExact(*b, "Identific", x, kAnchoCodigo)) {
            const xbase::Date baja = b->getDate("FBaja");
            const xbase::Date nace = b->getDate("Nacimiento");
            if (clase == Clase::Parto)
                ADDERR2(QStringLiteral("La oveja ") + x + QStringLiteral(" esta de baja el ") + fechaTexto(baja), tail);
            else if (clase != Clase::Tratamiento)
                ADDERR(QStringLiteral("La oveja ") + x + QStringLiteral(" esta de baja"));
            else if (!nace.empty() && fecha < nace)
                ADDERR(QStringLiteral("La oveja ") + x + QStringLiteral(" nace el ") + fechaTexto(nace) +
                       QStringLiteral(". Baja desde ") + fechaTexto(baja));
            else
                ADDERR(QStringLiteral("La oveja ") + x + QStringLiteral(" está de baja desde ") + fechaTexto(baja));
            return true;
        }
        if (xbase::WorkArea* o = lCruce ? area("OTRAS") : nullptr; o && seekExact(*o, "Identific", x, kAnchoCodigo)) {
            if (!o->getDate("FechaBaja").empty())
                ADDERR2(QStringLiteral("La oveja ") + x + QStringLiteral(" esta de baja en no inscritas"), tail);
            if (pc && text(*o, "Sexo") == u"M") {
                ADDERR2(QStringLiteral("La oveja ") + x + QStringLiteral(" es un macho"), tail);
                return false;
            }
            return true;
        }
        ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" inexistente"), tail);
        return false;
    }

    // Enough fields and a date that reads as one; otherwise the error line (none for a line whose
    // first field is empty). A record without its date must not be written undated.
    static bool camposLeidos(const QStringList& f, int minimo, int n, xbase::Date fecha)
    {
        if (f.size() < minimo) {
            if (!f[0].isEmpty())
                ADDERR(QStringLiteral("Línea ") + QString::number(n) + QStringLiteral(" número de campos incorrecto: ") +
                       f.join(QStringLiteral(" | ")));
            return false;
        }
        if (fecha.empty()) {
            ADDERR(QStringLiteral("Línea ") + QString::number(n) + QStringLiteral(" fecha incorrecta: ") +
                   f.join(QStringLiteral(" | ")));
            return false;
        }
        return true;
    }

    // Field count, transponder and lookup common to every kind: the animal code, or empty to skip.
    QString animal(const QStringList& f, int minimo, int n, const QString& bolotail, Clase clase,
                   xbase::Date fecha, const QString& cola)
    {
        if (!camposLeidos(f, minimo, n, fecha))
            return QString();
        const QString b = lecturas::bolo(f[0]);
        if (b.trimmed().isEmpty()) {
            ADDERR2(QStringLiteral("Línea ") + QString::number(n) + QStringLiteral(" bolo inexistente"), bolotail);
            return QString();
        }
        const QString x = PS_BOLO2ZOLTA(b);
        if (x.isEmpty()) {
            ADDERR2(QStringLiteral("Bolo ") + b + QStringLiteral(" no encontrado"),
                    clase == Clase::Parto ? QStringLiteral(". ") + cola : QString());
            return QString();
        }
        return estado(x, clase, fecha, cola) ? x : QString();
    }

    // Before the first write of a per-kind file: the file marked as begun, or, when a stopped run
    // left it, what that run logged given back and the line it was writing taken up. False, told,
    // when the mark cannot be written: the file waits for the next import, as a run stopped
    // without its mark could not be completed.
    bool empiezaFichero(const QString& fichero)
    {
        const QString m = marcaDe(fichero);
        marca.reset();
        nRetomada = 0;
        nLinea = 0;
        if (QFileInfo(m).isFile()) {
            const MarcaLeida leida = leeMarca(m);
            for (const QString& l : leida.log)
                ADDERR(l);
            nRetomada = leida.linea;
        } else if (!kit::writeWhole(m, QByteArray())) {
            ERROR(QStringList{QStringLiteral("Error al crear el fichero ") + kit::shownPath(m),
                              QStringLiteral("No se ha importado ningún dato del fichero ") + kit::shownPath(fichero) +
                                  QStringLiteral(", que queda para la próxima importación")});
            return false;
        }
        marca = std::make_unique<MarcaAbierta>(m);
        nAnotados = GETARRERROR().size();
        return true;
    }

    // The line of the file about to be imported; false for one a stopped run imported whole.
    bool empiezaLinea(int linea)
    {
        nLinea = linea;
        nPrevios = GETARRERROR().size();
        lLineaAnotada = false;
        return linea >= nRetomada;
    }

    // The line the stopped run was writing: what it wrote of it is there, and only that.
    bool retomada() const { return nRetomada > 0 && nLinea == nRetomada; }

    // Before each write of a line: the first one enters the line in the mark.
    void anotaLinea()
    {
        if (lLineaAnotada || !marca)
            return;
        const QStringList log = GETARRERROR();
        QByteArray entrada;
        for (qsizetype i = nAnotados; i < nPrevios && i < log.size(); ++i)
            entrada += "E" + log[i].toUtf8().toPercentEncoding() + "\n";
        entrada += "L" + QByteArray::number(nLinea) + "\n";
        marca->anade(entrada);
        nAnotados = nPrevios;
        lLineaAnotada = true;
    }

    void finishFile(const QString& fichero, int n, const QString& plural, bool avisarNinguno)
    {
        const QFileInfo info(fichero);
        const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
        // The mark goes first: a file whose renaming is cut short is imported again as a whole
        // one, its records told as recorded.
        marca.reset();
        QFile::remove(marcaDe(fichero));
        nRetomada = 0;
        QFile::remove(stem + QStringLiteral(".SEG"));
        QFile::rename(fichero, stem + QStringLiteral(".SEG"));
        if (n > 0)
            MSGAVISO(QStringLiteral("Importados datos de ") + QString::number(n) + QLatin1Char(' ') + plural);
        else if (avisarNinguno)
            ERROR(QStringLiteral("No se han importado ") + plural);
        TESTERROR(QStringLiteral("Existen errores en la importación de ") + plural,
                  QStringLiteral("Errores en la importación de ") + plural,
                  {QStringLiteral("Fichero: ") + info.fileName()}, stem + QStringLiteral(".LOG"));
    }

    // ---------------------------------------------------------- lambings

    static QString lambsText(const QStringList& nums, const std::vector<bool>& machos, const lecturas::PartoLector& p)
    {
        QStringList crias;
        for (int i = 0; i < nums.size(); ++i)
            crias << nums[i] + (machos[i] ? QStringLiteral(" M") : QStringLiteral(" H"));
        QString t = crias.isEmpty() ? QString() : QStringLiteral("Cordero ") + crias.join(QStringLiteral(", "));
        if (p.muertos == 1)
            t += QStringLiteral(". 1 Muerto");
        else if (p.muertos > 1)
            t += QStringLiteral(". ") + QString::number(p.muertos) + QStringLiteral(" Muertos");
        if (p.conPuntos && p.puntos > 0)
            t += QStringLiteral(". Ptos: ") + QString::number(p.puntos);
        if (crias.isEmpty() && t.startsWith(QStringLiteral(". ")))
            t.remove(0, 2);
        return t;
    }

    void appendParto(const QString& numProv, const QString& sexo, xbase::Date fecha, const QString& padre,
                     const QString& madre, const QString& comentario, int nCrias, xbase::Date baja,
                     const QString& estadoIgp, int puntos, const QString& cie)
    {
        anotaLinea();
        xbase::WorkArea& nac = *area("PARTO");
        if (!nac.append())
            throw xbase::Error("no se puede añadir a nacimientos");
        putText(nac, "NumProv", numProv);
        putText(nac, "Sexo", sexo);
        nac.putDate("FechaParto", fecha);
        putText(nac, "Padre", padre);
        putText(nac, "Madre", madre);
        putText(nac, "Comentario", comentario);
        nac.putNumber("NCrias", nCrias);
        nac.putDate("FechaBaja", baja);
        putText(nac, "Motivos", comentario);
        putText(nac, "EstadoIgp", estadoIgp);
        nac.putNumber("Puntos", puntos);
        putText(nac, "CIE", cie);
        nac.commit();
        nac.unlockAll();
    }

    // A record of the ewe on the date whose leaving date is that date (abortion or dead lamb).
    bool yaBaja(const QString& madre, xbase::Date fecha)
    {
        xbase::WorkArea& nac = *area("PARTO");
        nac.setOrder("Parto_Madre");
        const std::string key = fecha.dtos() + kit::toOem(padTo(madre, kAnchoCodigo));
        for (nac.seek(key); !nac.eof() && nac.currentKey().compare(0, key.size(), key) == 0; nac.skip())
            if (nac.getDate("FechaBaja") == fecha)
                return true;
        return false;
    }

    // The lambing date of the lamb that holds the number in the month of the date, if any: a
    // number is one lamb's in its month.
    std::optional<xbase::Date> numeroTomado(const QString& num, xbase::Date fecha)
    {
        xbase::WorkArea& nac = *area("PARTO");
        nac.setOrder("NumProv");
        const std::string key = kit::toOem(padTo(num, 6));
        for (nac.seek(key); !nac.eof() && nac.getString("NumProv") == key; nac.skip()) {
            const xbase::Date otro = nac.getDate("FechaParto");
            if (!otro.empty() && otro.year() == fecha.year() && otro.month() == fecha.month())
                return otro;
        }
        return std::nullopt;
    }

    // One live lamb, unless its number is too long or already taken that month.
    bool appendLamb(const QString& num, bool macho, xbase::Date fecha, const QString& padre, const QString& x,
                    int nCrias, int puntos, const QString& cie)
    {
        if (num.size() > 6) {
            ADDERR(QStringLiteral("Cordero ") + num + QStringLiteral(" de ") + x +
                   QStringLiteral(" número provisional demasiado largo"));
            return false;
        }
        if (const auto otro = numeroTomado(num, fecha)) {
            ADDERR(QStringLiteral("Cordero ") + num + QStringLiteral(" de ") + x +
                   (*otro == fecha ? QStringLiteral(" ya anotado en la fecha indicada")
                                   : QStringLiteral(" ya anotado en el mismo mes y año")));
            return false;
        }
        appendParto(num, macho ? QStringLiteral("M") : QStringLiteral("H"), fecha, padre, x, QString(), nCrias,
                    xbase::Date(), QStringLiteral("A"), puntos, cie);
        return true;
    }

    // The ewe's records of a lambing's date, as the lambing's own: the lambs of its numbers and
    // the dead lambs it writes, both with its number of lambs. A run stopped half way through the
    // lambing leaves some of them and nothing else.
    struct PartoHecho {
        QSet<QString> crias;
        int muertos = 0;
        bool registroAjeno = false; // a record the lambing does not write
        bool bajaAjena = false;     // a record but its dead lambs whose leaving is that date
    };

    PartoHecho partoHecho(const QString& x, xbase::Date fecha, const QStringList& nums, int nCrias)
    {
        xbase::WorkArea& nac = *area("PARTO");
        nac.setOrder("Parto_Madre");
        const std::string key = fecha.dtos() + kit::toOem(padTo(x, kAnchoCodigo));
        PartoHecho hecho;
        for (nac.seek(key); !nac.eof() && nac.currentKey().compare(0, key.size(), key) == 0; nac.skip()) {
            const bool suyo = int(nac.getNumber("NCrias")) == nCrias;
            const bool baja = nac.getDate("FechaBaja") == fecha;
            if (suyo && baja && text(nac, "Comentario") == u"MUERTO") {
                ++hecho.muertos;
                continue;
            }
            hecho.bajaAjena = hecho.bajaAjena || baja;
            if (suyo && nums.contains(text(nac, "NumProv")))
                hecho.crias.insert(text(nac, "NumProv"));
            else
                hecho.registroAjeno = true;
        }
        return hecho;
    }

    // On the line a stopped run was writing: the ewe's records of the date are the lambing's own
    // alone, which that run wrote; what is missing of it is written.
    static bool partoPropio(const PartoHecho& hecho)
    {
        return !hecho.registroAjeno && (!hecho.crias.isEmpty() || hecho.muertos > 0);
    }

    // The dead lambs of a lambing, unless that day's were recorded already; those a run stopped
    // half way through it wrote are not written again, nor told.
    void appendDead(const QString& x, xbase::Date fecha, const QString& padre, int muertos, int nCrias, int puntos,
                    const QStringList& nums)
    {
        const PartoHecho hecho = partoHecho(x, fecha, nums, nCrias);
        if (hecho.bajaAjena || hecho.muertos >= muertos) {
            if (hecho.bajaAjena || !retomada())
                ADDERR(QStringLiteral("Cordero muerto de la oveja ") + x +
                       QStringLiteral(" ya anotado en la fecha indicada"));
            return;
        }
        xbase::WorkArea& nac = *area("PARTO");
        for (int i = hecho.muertos; i < muertos; ++i)
            appendParto(lambing::nextSeriesNumber(nac, fecha, u'M'), QStringLiteral("H"), fecha, padre, x,
                        QStringLiteral("MUERTO"), nCrias, fecha, QStringLiteral("N"), puntos, QString());
    }

    bool importParto(const QString& fichero)
    {
        if (!TESTFILEPARTOSNUMDUPLICADO(fichero) &&
            !MSGCANCELARACEPTAR(QStringLiteral("¿Continuar la importación de partos?")))
            return false;
        if (!empiezaFichero(fichero))
            return false;
        NoticeRef notice = AVISO(QStringLiteral("Importando partos"));
        xbase::WorkArea& nac = *area("PARTO");
        int n = 0;
        int linea = 0;
        for (const QString& record : shell::MT2LIN(fichero)) {
            if (!empiezaLinea(++linea))
                continue;
            const QStringList f = lecturas::fields(record);
            const xbase::Date fecha = lecturas::parseDate(field(f, 1), cMovi);
            const lecturas::PartoLector p = lecturas::parseParto(f);
            QStringList nums;
            std::vector<bool> machos;
            for (const auto& c : p.crias) {
                nums << lecturas::numProv(c.campo, fecha, cNumProv);
                machos.push_back(c.macho);
            }
            const QString crias = lambsText(nums, machos, p);
            const QString cola = crias + QStringLiteral(".  Parto: ") + fechaTexto(fecha);
            if (f.size() >= 2 && lecturas::bolo(f[0]).trimmed().isEmpty()) {
                ADDERR(QStringLiteral("Línea ") + QString::number(linea) + QStringLiteral(" bolo inexistente."));
                continue;
            }
            const QString x = animal(f, 2, linea, QString(), Clase::Parto, fecha, cola);
            if (x.isEmpty())
                continue;
            const int nCrias = int(p.crias.size()) + p.muertos;
            // In a file a stopped run left, what that run wrote of this lambing: the rest is written.
            PartoHecho hecho;
            if (!p.aborto()) {
                bool mismo = false, cerca = false;
                nac.setOrder("Madre");
                const std::string key = kit::toOem(padTo(x, kAnchoCodigo));
                for (nac.seek(key); !nac.eof() && nac.getString("Madre") == key; nac.skip()) {
                    const xbase::Date otro = nac.getDate("FechaParto");
                    if (otro == fecha) mismo = true;
                    // A lambing recorded after this one, however far, also stands in its way.
                    else if (fecha - otro < kDiasEntrePartos) cerca = true;
                }
                if (mismo) {
                    if (retomada())
                        hecho = partoHecho(x, fecha, nums, nCrias);
                    if (!retomada() || !partoPropio(hecho)) {
                        ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" parto de ") + fechaTexto(fecha) +
                                    QStringLiteral(" ya anotado. "),
                                crias);
                        continue;
                    }
                } else if (cerca) {
                    ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" no hace 5 meses del parto anterior. "), cola);
                    continue;
                }
            }
            const QString padre = lambing::proposeFather(*area("CUB"), x, fecha).padre;
            if (p.aborto()) {
                if (yaBaja(x, fecha)) {
                    if (!retomada())
                        ADDERR(QStringLiteral("Aborto de la oveja ") + x +
                               QStringLiteral(" ya anotado en la fecha indicada"));
                    continue;
                }
                appendParto(lambing::nextSeriesNumber(nac, fecha, u'A'), QStringLiteral("H"), fecha, padre, x,
                            QStringLiteral("ABORTO"), 0, fecha, QStringLiteral("N"), 0, QString());
                ++n;
                continue;
            }
            for (int i = 0; i < nums.size(); ++i)
                if (!hecho.crias.contains(nums[i]) &&
                    appendLamb(nums[i], machos[i], fecha, padre, x, nCrias, p.puntos, lecturas::cie(p.crias[i].campo)))
                    ++n;
            if (p.muertos > 0)
                appendDead(x, fecha, padre, p.muertos, nCrias, p.puntos, nums);
        }
        ARESTORE(notice);
        finishFile(fichero, n, QStringLiteral("partos"), true);
        return true;
    }

    // ---------------------------------------------------------- coverings and treatments

    bool tieneCubricion(const QString& madre, xbase::Date fecha)
    {
        xbase::WorkArea& cub = *area("CUB");
        cub.setOrder("Madre");
        return cub.seek(kit::toOem(padTo(madre, kAnchoCodigo)) + fecha.dtos());
    }

    void appendCubricion(const QString& padre, const QString& madre, xbase::Date fecha, const QString& tipo,
                         const QString& observa)
    {
        anotaLinea();
        xbase::WorkArea& cub = *area("CUB");
        if (!cub.append())
            throw xbase::Error("no se puede añadir a cubriciones");
        putText(cub, "Padre", padre);
        putText(cub, "Madre", madre);
        cub.putDate("Fecha", fecha);
        putText(cub, "Tipo", tipo);
        putText(cub, "Observa", observa);
        cub.commit();
        cub.unlockAll();
    }

    // On the line a stopped run was writing: the ewe's coverings on its dates are the line's own
    // (its ram, type and observation), which that run wrote. Any other covering there is the
    // covering recorded.
    bool cubricionPropia(const QString& x, const std::vector<xbase::Date>& dias, const QString& padre,
                         const QString& tipo, const QString& observa)
    {
        xbase::WorkArea& cub = *area("CUB");
        for (xbase::Date d : dias)
            if (tieneCubricion(x, d) &&
                (text(cub, "Padre") != padre || text(cub, "Tipo") != tipo || text(cub, "Observa") != observa))
                return false;
        return true;
    }

    // The coverings of a line on its dates; of a line begun (cubricionPropia), those missing.
    void grabaCubriciones(const QString& x, const std::vector<xbase::Date>& dias, const QString& padre,
                          const QString& tipo, const QString& observa, bool empezada)
    {
        for (xbase::Date d : dias)
            if (!empezada || !tieneCubricion(x, d))
                appendCubricion(padre, x, d, tipo, observa);
    }

    bool tratamientoRepetido(const QString& x, xbase::Date fecha, const QString& codigo)
    {
        xbase::WorkArea& trat = *area("TRAT");
        trat.setOrder("Identific");
        const std::string key = kit::toOem(padTo(x, kAnchoCodigo)) + fecha.dtos();
        for (trat.seek(key); !trat.eof() && trat.currentKey().compare(0, key.size(), key) == 0; trat.skip())
            if (text(trat, "codigo") == codigo.trimmed())
                return true;
        return false;
    }

    void appendTratamiento(const QString& x, xbase::Date fecha, const QString& hora, const QString& codigo,
                           const QString& texto)
    {
        anotaLinea();
        xbase::WorkArea& trat = *area("TRAT");
        if (!trat.append())
            throw xbase::Error("no se puede añadir a tratamientos");
        putText(trat, "Ident", x);
        trat.putDate("Fecha", fecha);
        putText(trat, "Hora", hora);
        putText(trat, "codigo", codigo);
        putText(trat, "Tratamien", texto);
        trat.commit();
        trat.unlockAll();
    }

    bool importCubricion(const QString& fichero)
    {
        NoticeRef notice = AVISO(QStringLiteral("Importando cubriciones"));
        const QStringList lineas = shell::MT2LIN(fichero);
        int n = 0;
        bool porPeriodo = false;
        bool sinTipo = false;
        xbase::Date desde, hasta;
        if (!lineas.isEmpty()) {
            const QStringList f = lecturas::fields(lineas.first());
            if (f.size() < 5) {
                ADDERR(QStringLiteral("La primera línea del fichero no contiene el tipo de cubrición"));
                sinTipo = true;
            } else if (lecturas::parseCubricion(f).tipo == u"01") {
                desde = hasta = lecturas::parseDate(f[1], cMovi);
                if (!IMPMTGETDIA(desde, hasta)) {
                    ARESTORE(notice);
                    ADDERR();
                    return false;
                }
                porPeriodo = true;
            }
        }
        if (!empiezaFichero(fichero)) {
            ARESTORE(notice);
            return false;
        }
        int linea = 0;
        for (const QString& record : sinTipo ? QStringList() : lineas) {
            if (!empiezaLinea(++linea))
                continue;
            const QStringList f = lecturas::fields(record);
            const lecturas::CubricionLector c = lecturas::parseCubricion(f);
            const xbase::Date fecha = lecturas::parseDate(field(f, 1), cMovi);
            const bool conObserva = !c.observa.isEmpty() && c.observa != u"0";
            const QString obs = conObserva ? QStringLiteral(" Observ.:  ") + c.observa : QString();
            const QString cola = QStringLiteral(". Macho ") + c.macho + QStringLiteral(" Tipo ") + c.tipo + obs;
            const QString x = animal(f, 5, linea, cola, Clase::Cubricion, fecha, QString());
            if (x.isEmpty())
                continue;
            const QString padre = lookUpRam(aMachos, c.macho);
            if (padre.isEmpty()) {
                ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" padre inexistente"), cola);
                continue;
            }
            // A natural mating in a file that began with another type has no period: it is one
            // mating on its own date.
            const bool periodo = c.tipo == u"01" && porPeriodo;
            const bool observaValida = c.observa.size() == 1 && c.observa >= u"1" && c.observa <= u"6";
            const xbase::Date dia = periodo ? desde : fecha;
            const QString tipo = periodo ? QStringLiteral("M") : lecturas::coveringTypeLetter(c.tipo);
            const QString observa = !periodo && observaValida ? c.observa : QString();
            const std::vector<xbase::Date> dias =
                periodo ? mating::coveringDates(u'M', desde, hasta) : std::vector<xbase::Date>{fecha};
            const bool cubierta = tieneCubricion(x, dia);
            const bool empezada = cubierta && retomada() && cubricionPropia(x, dias, padre, tipo, observa);
            if (cubierta && !empezada) {
                ADDERR(QStringLiteral("Oveja ") + x + QStringLiteral(" ya cubierta el día ") + fechaTexto(dia) +
                       (c.tipo == u"01" ? QStringLiteral(" (MN)") : QString()) + obs);
                continue;
            }
            grabaCubriciones(x, dias, padre, tipo, observa, empezada);
            if (!periodo && conObserva && !observaValida)
                ADDERR(QStringLiteral("Oveja ") + x + QStringLiteral(" observación inexistente: ") + c.observa);
            ++n;
            // A treatment the stopped run wrote for the line is its own.
            if (!empezada || !tratamientoRepetido(x, fecha, c.tratamiento))
                tratamientoCubricion(x, fecha, field(f, 2), c.tratamiento, obs);
        }
        ARESTORE(notice);
        finishFile(fichero, n, QStringLiteral("cubriciones"), true);
        return true;
    }

    // The treatment a covering line gives, if any: an unknown one, or one the ewe already has that
    // day, gives its error line; else it is written.
    void tratamientoCubricion(const QString& x, xbase::Date fecha, const QString& hora, const QString& codigo,
                              const QString& obs)
    {
        if (codigo.trimmed().isEmpty())
            return;
        const QString tcola = QStringLiteral(". Fecha ") + fechaTexto(fecha) + QStringLiteral(" Tratamiento ") + codigo;
        const auto texto = tratamiento(codigo);
        if (!texto)
            ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" tratamiento inexistente"), tcola + obs);
        else if (tratamientoRepetido(x, fecha, codigo))
            ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" tratamiento repetido"), tcola);
        else
            appendTratamiento(x, fecha, hora, codigo, *texto);
    }

    // A treatment of a readings line: a repeated or unknown one gives its error line (ending in
    // `cola`), else it is written, with the leaving of a non-registered ewe when `conBaja`. True
    // when written, or when, on the line a stopped run was writing, the leaving that run did not
    // write after the treatment was.
    bool grabaTratamiento(const QString& x, xbase::Date fecha, const QString& hora, const QString& codigo,
                          const QString& cola, bool conBaja)
    {
        if (tratamientoRepetido(x, fecha, codigo)) {
            // The stopped run's own treatment: the leaving it did not write is the rest of the line.
            if (retomada()) {
                const auto texto = tratamiento(codigo);
                return conBaja && texto && bajaOtras(x, fecha, *texto);
            }
            ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" tratamiento repetido"), cola);
            return false;
        }
        const auto texto = tratamiento(codigo);
        if (!texto) {
            ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" tratamiento inexistente"), cola);
            return false;
        }
        appendTratamiento(x, fecha, hora, codigo, *texto);
        if (conBaja) bajaOtras(x, fecha, *texto);
        return true;
    }

    // True when it wrote the leaving.
    bool bajaOtras(const QString& x, xbase::Date fecha, const QString& texto)
    {
        const QString t = texto.toUpper();
        if (!lCruce || !(t.startsWith(QStringLiteral("BAJA")) || t.startsWith(QStringLiteral("MUERT"))))
            return false;
        xbase::WorkArea* o = area("OTRAS");
        if (!o || !seekExact(*o, "Identific", x, kAnchoCodigo) || !o->getDate("FechaBaja").empty())
            return false;
        anotaLinea();
        if (!o->lockRecord())
            return false;
        o->putDate("FechaBaja", fecha);
        o->commit();
        o->unlockRecord();
        return true;
    }

    bool importTratamiento(const QString& fichero)
    {
        if (!empiezaFichero(fichero))
            return false;
        NoticeRef notice = AVISO(QStringLiteral("Importando tratamientos"));
        int n = 0;
        int linea = 0;
        for (const QString& record : shell::MT2LIN(fichero)) {
            if (!empiezaLinea(++linea))
                continue;
            const QStringList f = lecturas::fields(record);
            if (f.size() >= 4 && lecturas::bolo(f[0]).trimmed().isEmpty()) {
                ADDERR(QStringLiteral("Línea ") + QString::number(linea) + QStringLiteral(" bolo inexistente") +
                       f.join(QStringLiteral(" | ")));
                continue;
            }
            if (f.size() >= 4)
                if (auto baja = lecturas::lambLeaving(f, cMovi)) {
                    aBajas.push_back(*baja);
                    continue;
                }
            const xbase::Date fecha = lecturas::parseDate(field(f, 1), cMovi);
            const QString codigo = field(f, 3);
            const QString x = animal(f, 4, linea, QString(), Clase::Tratamiento, fecha, QString());
            if (x.isEmpty())
                continue;
            const QString cola = QStringLiteral(". Fecha ") + fechaTexto(fecha) + QStringLiteral(" Tratamiento ") + codigo;
            if (grabaTratamiento(x, fecha, field(f, 2), codigo, cola, true)) ++n;
        }
        ARESTORE(notice);
        finishFile(fichero, n, QStringLiteral("tratamientos"), lAvisar);
        return true;
    }

    // Plain readings; `renombrar` false keeps the file's name (a stored file chosen by the user).
    int importLecturas(const QString& fichero)
    {
        NoticeRef notice = AVISO(QStringLiteral("Importando lecturas"));
        int n = 0;
        int linea = 0;
        const QString codigo = QStringLiteral("99");
        for (const QString& record : shell::MT2LIN(fichero)) {
            ++linea;
            const QStringList f = lecturas::fields(record);
            const xbase::Date fecha = lecturas::parseDate(field(f, 1), cMovi);
            const QString cola = QStringLiteral(". Fecha ") + fechaTexto(fecha) + QStringLiteral(" Procedente de lectura");
            const QString x = animal(f, 2, linea, cola, Clase::Lectura, fecha, QString());
            if (x.isEmpty())
                continue;
            if (grabaTratamiento(x, fecha, field(f, 2), codigo, cola, false)) ++n;
        }
        ARESTORE(notice);
        return n;
    }
};

// ------------------------------------------------------------------ the Orlix reader's typed files

// The Orlix reader's checks differ from the readings files' in their texts and in what they let
// through; the writing is the same.
class TImportOrlix : public TImportMt {
public:
    TImportOrlix() : TImportMt(true) {}

    // Each record of an Orlix file with its line in the file (after the two of the heading), its
    // bolus and its date; not those a stopped run imported whole.
    template <class Fn>
    void recorreOrlix(const std::vector<QStringList>& records, Fn&& fn)
    {
        int linea = 2;
        for (const QStringList& f : records)
            if (empiezaLinea(++linea))
                fn(f, linea, lecturas::bolo(field(f, 0)), lecturas::parseDate(field(f, 1), QStringLiteral("2")));
    }

    bool estadoOrlix(const QString& x, Clase clase, const QString& cola)
    {
        const bool pc = clase == Clase::Parto || clase == Clase::Cubricion;
        if (xbase::WorkArea* g = area("GENEALO"); g && seekExact(*g, "Identific", x, kAnchoCodigo)) {
            if (pc && text(*g, "Sexo") == u"M") {
                ADDERR2(QStringLiteral("La oveja ") + x + QStringLiteral(" es un macho"), cola);
                return false;
            }
            return true;
        }
        if (xbase::WorkArea* a = area("AUXILIAR"); a && seekExact(*a, "Codigo", x, kAnchoCodigo))
            return true;
        if (xbase::WorkArea* b = area("BAJAS"); b && seekExact(*b, "Identific", x, kAnchoCodigo)) {
            ADDERR2(QStringLiteral("La oveja ") + x + QStringLiteral(" esta de baja"), cola);
            return pc;
        }
        if (xbase::WorkArea* o = lCruce ? area("OTRAS") : nullptr; o && seekExact(*o, "Identific", x, kAnchoCodigo)) {
            if (!o->getDate("FechaBaja").empty()) {
                ADDERR2(QStringLiteral("La oveja ") + x + QStringLiteral(" esta de baja en no inscritas"), cola);
                return false;
            }
            if (pc && text(*o, "Sexo") == u"M") {
                ADDERR2(QStringLiteral("La oveja ") + x + QStringLiteral(" es un macho"), cola);
                return false;
            }
            return true;
        }
        ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" inexistente"), cola);
        return false;
    }

    // Field count and lookup: the animal code, or empty to skip.
    QString animalOrlix(const QStringList& f, int minimo, int n, const QString& bolo, Clase clase, xbase::Date fecha,
                        const QString& cola)
    {
        if (!camposLeidos(f, minimo, n, fecha))
            return QString();
        const QString x = PS_BOLO2ZOLTA(bolo);
        if (x.isEmpty()) {
            ADDERR2(QStringLiteral("Identificación ") + bolo + QStringLiteral(" inexistente"), cola);
            return QString();
        }
        return estadoOrlix(x, clase, cola) ? x : QString();
    }

    void importPartos(const QString& fichero, const std::vector<QStringList>& records)
    {
        if (!empiezaFichero(fichero))
            return;
        NoticeRef notice = AVISO(QStringLiteral("Importando partos"));
        xbase::WorkArea& nac = *area("PARTO");
        int n = 0;
        recorreOrlix(records, [&](const QStringList& f, int linea, const QString& b, xbase::Date fecha) {
            lecturas::PartoLector p;
            for (int i = 0; i < 3; ++i)
                if (!field(f, 3 + 2 * i).trimmed().isEmpty())
                    p.crias.push_back({field(f, 3 + 2 * i).trimmed(), field(f, 4 + 2 * i) == u"1"});
            p.muertos = lecturas::deadLambs(field(f, 9));
            QStringList nums, crias;
            for (const auto& c : p.crias) {
                nums << lecturas::numProv(c.campo, fecha, cNumProv);
                crias << nums.last() + (c.macho ? QStringLiteral(" M") : QStringLiteral(" H"));
            }
            QString cola = crias.isEmpty() ? QString() : QStringLiteral(". Cordero ") + crias.join(QStringLiteral(", "));
            if (p.muertos > 0)
                cola += QStringLiteral(". Muertos: ") + QString::number(p.muertos);
            const QString x = animalOrlix(f, 10, linea, b, Clase::Parto, fecha, cola);
            if (x.isEmpty())
                return;
            const int nCrias = int(p.crias.size()) + p.muertos;
            // On the line a stopped run was writing, what that run wrote of this lambing (or
            // abortion): the rest is written, and what it wrote stands in its way no more than it
            // did then.
            PartoHecho hecho;
            bool empezado = false;
            if (retomada() && p.aborto()) {
                empezado = yaBaja(x, fecha);
            } else if (retomada()) {
                hecho = partoHecho(x, fecha, nums, nCrias);
                empezado = partoPropio(hecho);
            }
            if (!empezado)
                hecho = PartoHecho();
            nac.setOrder("Madre");
            const std::string key = kit::toOem(padTo(x, kAnchoCodigo));
            for (nac.seek(key); !nac.eof() && nac.getString("Madre") == key; nac.skip())
                if ((!empezado || nac.getDate("FechaParto") != fecha) && fecha - nac.getDate("FechaParto") < kDiasEntrePartos) {
                    ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" no hace 5 meses desde el parto anterior"), cola);
                    break;
                }
            const QString padre = lambing::proposeFather(*area("CUB"), x, fecha).padre;
            if (p.aborto()) {
                if (yaBaja(x, fecha)) {
                    if (!retomada())
                        ADDERR(QStringLiteral("Aborto de la oveja ") + x +
                               QStringLiteral(" ya anotado en la fecha indicada"));
                } else {
                    appendParto(lambing::nextSeriesNumber(nac, fecha, u'A'), QStringLiteral("H"), fecha, padre, x,
                                QStringLiteral("ABORTO"), 0, fecha, QStringLiteral("N"), 0, QString());
                }
                return;
            }
            for (int i = 0; i < nums.size(); ++i)
                if (!hecho.crias.contains(nums[i]) && appendLamb(nums[i], p.crias[i].macho, fecha, padre, x, nCrias, 0, QString()))
                    ++n;
            if (p.muertos > 0)
                appendDead(x, fecha, padre, p.muertos, nCrias, 0, nums);
        });
        ARESTORE(notice);
        finishFile(fichero, n, QStringLiteral("partos"), true);
    }

    bool importCubriciones(const QString& fichero, const std::vector<QStringList>& records)
    {
        NoticeRef notice = AVISO(QStringLiteral("Importando cubriciones"));
        bool porPeriodo = false;
        xbase::Date desde, hasta;
        if (!records.empty() && field(records.front(), 4) == u"01") {
            desde = hasta = lecturas::parseDate(field(records.front(), 1), QStringLiteral("2"));
            if (!IMPMTGETDIA(desde, hasta)) {
                ARESTORE(notice);
                return false;
            }
            porPeriodo = true;
        }
        if (!empiezaFichero(fichero)) {
            ARESTORE(notice);
            return false;
        }
        int n = 0;
        recorreOrlix(records, [&](const QStringList& f, int linea, const QString& b, xbase::Date fecha) {
            const QString macho = field(f, 3), tipo = field(f, 4), trat = field(f, 5), observa = field(f, 6);
            const bool conObserva = !observa.isEmpty() && observa != u"0";
            const QString obs = conObserva ? QStringLiteral(" Observ.:  ") + observa : QString();
            const QString cola = QStringLiteral(". Macho ") + macho + QStringLiteral(" Tipo ") + tipo + obs;
            const QString x = animalOrlix(f, 7, linea, b, Clase::Cubricion, fecha, cola);
            if (x.isEmpty())
                return;
            const bool natural = tipo == u"01";
            const bool periodo = natural && porPeriodo;
            const xbase::Date dia = periodo ? desde : fecha;
            const QString padre = lookUpRam(aMachos, macho);
            const bool observaValida = observa.size() == 1 && observa >= u"1" && observa <= u"5";
            const QString letra = periodo ? QStringLiteral("M") : lecturas::coveringTypeLetter(tipo);
            const QString grabada = observaValida ? observa : QString();
            const std::vector<xbase::Date> dias =
                periodo ? mating::coveringDates(u'M', desde, hasta) : std::vector<xbase::Date>{fecha};
            const bool cubierta = tieneCubricion(x, dia);
            const bool empezada =
                cubierta && retomada() && !padre.isEmpty() && cubricionPropia(x, dias, padre, letra, grabada);
            if (cubierta && !empezada) {
                ADDERR(QStringLiteral("Oveja ") + x + QStringLiteral(" ya cubierta el día ") + fechaTexto(dia) +
                       (natural ? QStringLiteral(" (MN)") : QString()) + obs);
                return;
            }
            if (padre.isEmpty()) {
                ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" padre inexistente"), cola);
                return;
            }
            grabaCubriciones(x, dias, padre, letra, grabada, empezada);
            if (!periodo && conObserva && !observaValida)
                ADDERR(QStringLiteral("Oveja ") + x + QStringLiteral(" observación inexistente: ") + observa);
            ++n;
            if (!empezada || !tratamientoRepetido(x, fecha, trat))
                tratamientoCubricion(x, fecha, field(f, 2), trat, obs);
        });
        ARESTORE(notice);
        finishFile(fichero, n, QStringLiteral("cubriciones"), true);
        return true;
    }

    void importTratamientos(const QString& fichero, const std::vector<QStringList>& records)
    {
        if (!empiezaFichero(fichero))
            return;
        NoticeRef notice = AVISO(QStringLiteral("Importando tratamientos"));
        int n = 0;
        recorreOrlix(records, [&](const QStringList& f, int linea, const QString& b, xbase::Date fecha) {
            const QString codigo = field(f, 3);
            if (f.size() >= 4 && b.startsWith(QStringLiteral("0000000000"))) {
                // A lamb leaving: code "03" takes the dialog's reason, 1 to 4 their own.
                const bool propio = codigo == u"1" || codigo == u"2" || codigo == u"3" || codigo == u"4";
                if (propio || codigo == u"03") {
                    aBajas.push_back({b.right(6), fecha, f.size() == 5 ? f[4].trimmed().toInt() : 0,
                                      propio ? codigo : QString()});
                    return;
                }
            }
            const QString cola = QStringLiteral(". Fecha ") + fechaTexto(fecha) + QStringLiteral(" Tratamiento ") + codigo;
            const QString x = animalOrlix(f, 4, linea, b, Clase::Tratamiento, fecha, cola);
            if (x.isEmpty())
                return;
            if (grabaTratamiento(x, fecha, field(f, 2), codigo, cola, true)) ++n;
        });
        ARESTORE(notice);
        finishFile(fichero, n, QStringLiteral("tratamientos"), true);
    }

    void importLecturasSimples(const QString& fichero)
    {
        const QStringList lineas = shell::MT2LIN(fichero);
        NoticeRef notice = AVISO(QStringLiteral("Importando tratamientos"));
        int n = 0;
        int linea = 0;
        const QString codigo = QStringLiteral("99");
        for (const QString& l : lineas) {
            ++linea;
            const QStringList f = lecturas::fields(l);
            if (f.size() != 5) {
                ADDERR(QStringLiteral("Línea ") + QString::number(linea) + QStringLiteral(" número de campos incorrecto: ") +
                       f.join(QStringLiteral(" | ")));
                continue;
            }
            const xbase::Date fecha = lecturas::parseDate(f[2], QStringLiteral("2"));
            const QString cola = QStringLiteral(". Fecha ") + fechaTexto(fecha) + QStringLiteral(" Lectura simple");
            const QString x = animalOrlix(f, 5, linea, lecturas::bolo(f[0]), Clase::Lectura, fecha, cola);
            if (x.isEmpty())
                continue;
            if (tratamientoRepetido(x, fecha, codigo)) {
                ADDERR2(QStringLiteral("Oveja ") + x + QStringLiteral(" tratamiento repetido"), cola);
                continue;
            }
            appendTratamiento(x, fecha, f[3], codigo, QStringLiteral("Lectura"));
            ++n;
        }
        ARESTORE(notice);
        finishFile(fichero, n, QStringLiteral("tratamientos"), true);
    }
};

// Without the code tables no treatment can be told from an unknown one: the files wait.
// Runs the writing of an import: a table error stops it and is told.
void grabaImportacion(const std::function<void()>& run)
{
    try {
        run();
    } catch (const xbase::Error& e) {
        ERROR(QStringList{QStringLiteral("Error grabando los datos importados"), common::tableErrorText(e)});
    }
}

void avisoSinTablas()
{
    ERROR(QStringLiteral("No se encuentra el fichero %1. No se importan tratamientos ni lecturas")
              .arg(kit::shownPath(QStringLiteral("DATOS\\TABLAS.TXT"))));
}

QStringList areaKeys(bool conPartos)
{
    QStringList keys{QStringLiteral("GENEALO"), QStringLiteral("AUXILIAR"), QStringLiteral("BAJAS")};
    if (conPartos)
        keys << QStringLiteral("PARTO") << QStringLiteral("CUB");
    keys << QStringLiteral("TRAT") << QStringLiteral("EQUIVALE");
    if (kit::AppData().lCruce())
        keys << QStringLiteral("OTRAS");
    return keys;
}

} // namespace

bool importTablesReady()
{
    std::vector<std::string> keys;
    for (const QString& key : areaKeys(true)) keys.push_back(key.toStdString());
    return shell::makeMissingTables(keys);
}

} // namespace reader

void IMPORTARMOVITAG(bool avisarSinTratamientos)
{
    using namespace reader;
    const AreasAbiertas abiertas = OPENAREAS(areaKeys(true));
    if (abiertas.empty())
        return;
    RESETBOLOS2();
    TImportMt imp(avisarSinTratamientos);
    const RepartoLecturas reparto = distributeReadings();
    imp.loadTables();
    grabaImportacion([&] {
        for (const QFileInfo& fi : textFiles(folderOf(u'P'))) {
            ADDERR();
            imp.importParto(fi.filePath());
        }
        for (const QFileInfo& fi : textFiles(folderOf(u'C'))) {
            ADDERR();
            imp.importCubricion(fi.filePath());
        }
        if (!imp.lTablas) {
            if (!textFiles(folderOf(u'T')).isEmpty() || !textFiles(folderOf(u'L')).isEmpty())
                avisoSinTablas();
        } else {
            for (const QFileInfo& fi : textFiles(folderOf(u'T'))) {
                ADDERR();
                imp.importTratamiento(fi.filePath());
            }
            for (const QFileInfo& fi : textFiles(folderOf(u'L'))) {
                ADDERR();
                const int n = imp.importLecturas(fi.filePath());
                imp.finishFile(fi.filePath(), n, QStringLiteral("lecturas"), true);
            }
        }
    });
    imp.termina(abiertas);
    QStringList fin{QStringLiteral("Proceso de importación terminado"),
                    QStringLiteral("Ficheros leídos: ") + QString::number(reparto.leidos)};
    for (const QString& f : reparto.sinLecturas)
        fin << QStringLiteral("El fichero ") + f + QStringLiteral(" no contiene lecturas: se ha renombrado con extensión .IGN");
    MSGAVISO(fin);
}

void LECTURASIMPLE(const QString& fichero)
{
    using namespace reader;
    const AreasAbiertas abiertas = OPENAREAS(areaKeys(false));
    if (abiertas.empty())
        return;
    RESETBOLOS2();
    TImportMt imp(true);
    imp.loadTables();
    if (!imp.lTablas) {
        avisoSinTablas();
        CLOSEAREAS(abiertas);
        return;
    }
    ADDERR();
    int n = 0;
    grabaImportacion([&] { n = imp.importLecturas(fichero); });
    if (!CLOSEAREAS(abiertas)) return;
    if (n > 0)
        MSGAVISO(QStringLiteral("Importados datos de ") + QString::number(n) + QStringLiteral(" lecturas"));
    else
        ERROR(QStringLiteral("No se han importado lecturas"));
    // A name the user typed may be written the Windows way or in another case than on disk.
    const QFileInfo info(kit::localPath(fichero));
    TESTERROR(QStringLiteral("Existen errores en la importación de lecturas"),
              QStringLiteral("Errores en la importación de lecturas"), {QStringLiteral("Fichero: ") + info.fileName()},
              info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".LOG"));
}

bool TESTFILEPARTOSNUMDUPLICADO(const QString& fichero, bool)
{
    const QString movi = moviDef();
    const QString numProv = LOADCNFPRG(QStringLiteral("NumProv"));
    NoticeRef notice = AVISO(QStringLiteral("Comprobando partos"));
    ADDERR();
    struct Visto {
        QString campo;
        int linea;
    };
    std::map<QString, Visto> vistos;
    int linea = 0;
    for (const QString& record : shell::MT2LIN(fichero)) {
        ++linea;
        const QStringList f = lecturas::fields(record);
        if (f.size() < 2 || lecturas::bolo(f[0]).trimmed().isEmpty())
            continue;
        const xbase::Date fecha = lecturas::parseDate(f[1], movi);
        for (const lecturas::CriaLector& c : lecturas::parseParto(f).crias) {
            QString num = lecturas::numProv(c.campo, fecha, numProv);
            if (num.size() > 6) {
                num = num.left(6);
                ADDERR(c.campo + QStringLiteral(" en línea ") + QString::number(linea) +
                       QStringLiteral(" excede los 6 caracteres. Quedaría como ") + num);
            }
            if (auto it = vistos.find(num); it != vistos.end())
                ADDERR(it->second.campo + QStringLiteral(" en línea ") + QString::number(it->second.linea) +
                       QStringLiteral(" y ") + c.campo + QStringLiteral(" en línea ") + QString::number(linea) +
                       QStringLiteral(" dan el mísmo código ") + num);
            else
                vistos.emplace(num, Visto{c.campo, linea});
        }
    }
    ARESTORE(notice);
    const bool ok = GETARRERROR().isEmpty();
    const QFileInfo info(kit::localPath(fichero));
    TESTERROR(QStringLiteral("Existen números de cordero duplicados en el fichero de partos"),
              QStringLiteral("Números de cordero duplicado en el fichero de partos"),
              {QStringLiteral("Fichero: ") + info.fileName()},
              info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".LOG"));
    return ok;
}

// ------------------------------------------------------------------ the Orlix reader

namespace reader {

QString orlixType(const QString& fichero)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray head = f.read(200).toUpper();
    const QByteArray firstLine = head.left(head.indexOf('\r') >= 0 ? head.indexOf('\r') : head.indexOf('\n'));
    for (int at = firstLine.indexOf("XF"); at >= 0 && at + 2 < firstLine.size(); at = firstLine.indexOf("XF", at + 1)) {
        const char kind = firstLine.at(at + 2);
        if (kind == 'P' || kind == 'C' || kind == 'T' || kind == 'L')
            return QString(QChar(kind));
    }
    const QStringList lineas = shell::MT2LIN(fichero);
    if (!lineas.isEmpty()) {
        const QStringList f5 = lecturas::fields(lineas.first());
        if (f5.size() == 5 && (f5[4] == u"L" || f5[4] == u"N"))
            return QStringLiteral("T2");
    }
    return QString();
}

} // namespace reader

std::vector<QStringList> MT2ARRAY(const QString& fichero)
{
    const QStringList lineas = shell::MT2LIN(fichero);
    std::vector<QStringList> records;
    if (lineas.size() < 3 || !lineas.first().toUpper().contains(QStringLiteral("XF")))
        return records;
    for (int i = 2; i < lineas.size(); ++i) {
        QString l = lineas[i];
        l.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        const QStringList f = lecturas::fields(l);
        if (f.size() > 1)
            records.push_back(f);
    }
    return records;
}

void IMPORTARORLIX()
{
    using namespace reader;
    const AreasAbiertas abiertas = OPENAREAS(areaKeys(true));
    if (abiertas.empty())
        return;
    // Distribution: DATOS\TMP and the folders directly below it.
    const QString tmp = QStringLiteral("DATOS\\TMP");
    QStringList carpetas{kit::localPath(tmp)};
    for (const QFileInfo& sub : QDir(kit::localPath(tmp)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        carpetas << sub.filePath();
    for (const QString& carpeta : carpetas) {
        for (const QFileInfo& fi : QDir(carpeta).entryInfoList({QStringLiteral("*.txt")}, QDir::Files,
                                                              QDir::Name | QDir::IgnoreCase)) {
            const QString tipo = orlixType(fi.filePath());
            if (tipo.isEmpty() || tipo == u"L")
                continue;
            const QString destino = folderOf(tipo.at(0));
            QDir().mkpath(kit::localPath(destino));
            const QString nuevo = kit::localPath(shell::SETFNAMEDATE(destino + QStringLiteral("\\"), QStringLiteral(".TXT")));
            QFile::remove(marcaDe(nuevo));
            QFile::rename(fi.filePath(), nuevo);
        }
        // An emptied folder of the reader tool goes; one still holding anything stays.
        if (carpeta != carpetas.first() && textFiles(carpeta).isEmpty())
            QDir().rmdir(carpeta);
    }
    RESETBOLOS2();
    TImportOrlix imp;
    imp.loadTables();
    struct Carpeta {
        QChar kind;
        const char* nombre;
    };
    grabaImportacion([&] {
        for (const Carpeta c : {Carpeta{u'P', "partos"}, Carpeta{u'C', "cubriciones"}, Carpeta{u'T', "tratamientos"}}) {
            if (c.kind == u'T' && !imp.lTablas) {
                if (!textFiles(folderOf(c.kind)).isEmpty())
                    avisoSinTablas();
                continue;
            }
            for (const QFileInfo& fi : textFiles(folderOf(c.kind))) {
                const QString tipo = orlixType(fi.filePath());
                const bool propio = c.kind == u'T' ? (tipo == u"T" || tipo == u"T2") : tipo == QString(c.kind);
                if (!propio) {
                    ERROR(QStringLiteral("La identificación del fichero ") + fi.fileName() +
                          QStringLiteral(" no corresponde a ") + QLatin1String(c.nombre));
                    continue;
                }
                ADDERR();
                if (tipo == u"T2") {
                    imp.importLecturasSimples(fi.filePath());
                    continue;
                }
                const std::vector<QStringList> records = MT2ARRAY(fi.filePath());
                if (records.empty()) {
                    if (c.kind == u'P')
                        ERROR(QStringList{QStringLiteral("El fichero ") + fi.fileName(), QStringLiteral("no contiene datos")});
                    else
                        ERROR(QStringLiteral("El fichero ") + fi.fileName() + QStringLiteral(" no contiene datos"));
                    continue;
                }
                if (c.kind == u'P') imp.importPartos(fi.filePath(), records);
                else if (c.kind == u'C') imp.importCubriciones(fi.filePath(), records);
                else imp.importTratamientos(fi.filePath(), records);
            }
        }
    });
    imp.termina(abiertas);
}
