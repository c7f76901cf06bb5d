// The imports of the non-registered ewes' screen: the genotyping laboratory's text files
// (ewes, health ear tags), its workbooks (genotypes, Maedi results) and the bolus lists of
// culled batches. They run on the screen's data sets, match ewes by bolus and collect their
// problems for the error list.

#include "register/FrmGenOtras.h"
#include "common/TableMessages.h"

#include "common/DbfLookup.h"
#include "common/DlgGet.h"
#include "common/FileLineas.h"
#include "common/Genotipos.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "printing/ZtExcel.h"
#include "register/DatosAnimal.h"
#include "shell/ZtError.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cmath>
#include <functional>

namespace {

const QString kBolo2 = QStringLiteral("Bolo2");

QString bolusOf(const QString& field) { return field.trimmed().right(16); }

QString chooseFile(QWidget* parent, const QString& title, const QStringList& filters)
{
    QFileDialog dlg(parent, title, QDir::currentPath());
    dlg.setNameFilters(filters);
    if (!SHOWMODALFILEOPENDLG(dlg)) return {};
    return QDir::current().absoluteFilePath(dlg.selectedFiles().constFirst());
}

QString chooseTextFile(QWidget* parent)
{
    return chooseFile(parent, QStringLiteral("Abrir archivo de genotipo"),
                      {QStringLiteral("Ficheros de texto (*.TXT *.txt)"), QStringLiteral("Todos los archivos (*)")});
}

QString chooseWorkbook(QWidget* parent, const QString& title)
{
    return chooseFile(parent, title, {QStringLiteral("Hoja de cálculo (*.XLS *.xls)")});
}

// " (línea 7)": where in the file a collected problem is.
QString enLinea(int linea) { return QStringLiteral(" (línea %1)").arg(linea); }

// Every line of the text file with at least `minFields` fields and a bolus, to `line` with
// its fields, bolus and number (from 1); `line` returns false to stop. Any other line but a
// blank one goes to the error list with its number and why. False, with a message, when the
// file cannot be read, is empty, or has no line of that form (a wrong separator, a file of
// another kind): nothing was imported.
bool eachLine(const QString& file, int minFields,
              const std::function<bool(const QStringList& fields, const QString& bolo, int linea)>& line)
{
    TFileLineas f;
    if (!f.Abre(file)) {
        ERROR(f.cError);
        return false;
    }
    const QString nombre = QFileInfo(file).fileName();
    int linea = 0, conDatos = 0, validas = 0;
    while (!f.Eof()) {
        const QStringList fields = f.LeeLineaArray();
        ++linea;
        if (fields.join(QString()).trimmed().isEmpty()) continue;
        ++conDatos;
        if (fields.size() < minFields) {
            ADDERR(QStringLiteral("Línea %1 con %2 campos, se esperan al menos %3").arg(linea).arg(fields.size()).arg(minFields));
            continue;
        }
        const QString bolo = bolusOf(fields.constFirst());
        if (bolo.isEmpty()) {
            ADDERR(QStringLiteral("Línea %1 sin bolo").arg(linea));
            continue;
        }
        ++validas;
        if (!line(fields, bolo, linea)) break;
    }
    f.Cierra();
    if (conDatos == 0) {
        ERROR(QStringLiteral("El fichero ") + nombre + QStringLiteral(" está vacío: no se ha importado nada"));
        return false;
    }
    if (validas == 0) {
        ERROR(QStringList{QStringLiteral("El fichero ") + nombre + QStringLiteral(" no tiene ninguna línea con ") +
                              QString::number(minFields) + QStringLiteral(" campos separados por \"|\" y un bolo:"),
                          QStringLiteral("no se ha importado nada")});
        return false;
    }
    return true;
}

// The collected problems, if any: written to the .LOG beside the file, then offered to the user.
void showErrors(const QString& file)
{
    const QStringList lines = GETARRERROR();
    if (lines.isEmpty()) return;
    const QFileInfo info(file);
    const QStringList cabecera{QStringLiteral("Fichero: ") + file};
    writeErrorLines(info.dir().filePath(info.completeBaseName() + QStringLiteral(".LOG")), cabecera + lines);
    TESTERROR(QStringLiteral("Existen errores en la importación"), QStringLiteral("Errores en la importación"), cabecera);
}

// The closing box of an import: the count of what it wrote and of what was there already (as
// "datos" when nothing was written, or always with `existingAsData`).
void showResult(int imported, int existing, const QString& noun, bool existingAsData = false)
{
    QStringList lines;
    lines << (imported > 0 ? QStringLiteral("Importados datos de %1 %2").arg(imported).arg(noun)
                           : QStringLiteral("No se han importado ") + noun);
    const QString existingNoun = imported > 0 && !existingAsData ? noun : QStringLiteral("datos");
    if (existing > 0) lines << QStringLiteral("%1 %2 ya existentes").arg(existing).arg(existingNoun);
    if (imported > 0) MSGAVISO(lines);
    else ERROR(lines);
}

// The start of an import from a text file the user picks: the problems list emptied and the
// notice up. An empty name when the user gave up.
QString startTextImport(QWidget* parent, NoticeRef& aviso, const QString& notice)
{
    const QString file = chooseTextFile(parent);
    if (file.isEmpty()) return file;
    ADDERR();
    aviso = AVISO(notice);
    return file;
}

// The start of an import from a workbook the user picks (`title` on the file box): the problems
// list emptied, the notice up and the workbook open with the spreadsheet's alerts off. When it
// cannot be opened, closes the notice and says why; false then or when the user gave up.
bool openWorkbook(QWidget* parent, const QString& title, const QString& notice, TZtExcel& excel, QString& file,
                  NoticeRef& aviso)
{
    file = chooseWorkbook(parent, title);
    if (file.isEmpty()) return false;
    ADDERR();
    aviso = AVISO(notice);
    excel.OcultarAvisos();
    if (excel.AbreFichero(file)) return true;
    ARESTORE(aviso);
    ERROR(excel.cError);
    return false;
}

// A date written as day, month and year digits (two, two and the rest); empty when it is not one.
xbase::Date labDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 6 && t.size() != 8) return {};
    for (QChar c : t)
        if (!c.isDigit()) return {};
    const QString screen = t.left(2) + u'/' + t.mid(2, 2) + u'/' + t.mid(4);
    return xbase::Date::fromText(screen.toStdString());
}

// The text of a cell: text as it is; a number, as spreadsheet programs make of a column of
// digits, as its integer digits. Empty for anything else.
QString cellText(const PrnValue& cell)
{
    if (cell.isText()) return cell.string().trimmed();
    if (cell.isNumber() && cell.number() >= 0) return QString::number(qint64(std::llround(cell.number())));
    return {};
}

// A bolus cell: a number gets back the leading zeros it lost.
QString bolusCell(const PrnValue& cell)
{
    return cell.isNumber() ? cellText(cell).rightJustified(16, u'0') : cellText(cell);
}

QString text(const kit::TDbfDataSet& ds, const char* field) { return ds.getString(QLatin1String(field)).trimmed(); }

} // namespace

bool TFrmGenOtras::isBoloAjeno(const QString& bolo)
{
    for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfEquivale}) {
        if (!ds) continue;
        TDbfLookup look(*ds);
        if (look.find("Bolo", "Bolo", bolo, 16)) return true;
    }
    return false;
}

bool TFrmGenOtras::SeekPorBolo(const QString& bolo)
{
    if (!oDbfOtras || bolo.trimmed().isEmpty()) return false;
    const kit::DbfKey key(padTo(bolo, 16));
    oDbfOtras->setOrder(QStringLiteral("Bolo"));
    if (oDbfOtras->seek(key)) return true;
    // The second boluses have an order only while the culls are imported.
    return oDbfOtras->setOrder(kBolo2) && oDbfOtras->seek(key);
}

bool TFrmGenOtras::editaOveja(const std::function<void()>& change)
{
    return registro::escribe(*oDbfOtras, kNoSeGrabaOveja, [&] {
        if (!redRecord([this] { return oDbfOtras->edit(); })) return false;
        change();
        oDbfOtras->update();
        return true;
    });
}

void TFrmGenOtras::endImport(uint32_t shown)
{
    oDbfOtras->setOrder(QStringLiteral("Identific"));
    if (shown) oDbfOtras->goTo(shown);
    ShowDatos();
}

void TFrmGenOtras::closeImport(NoticeRef& aviso, bool read, const QString& file, uint32_t shown, int imported,
                               int existing, const QString& noun, bool existingAsData)
{
    ARESTORE(aviso);
    if (read) {
        endImport(shown);
        showResult(imported, existing, noun, existingAsData);
    }
    showErrors(file);
}

void TFrmGenOtras::MnuImportar()
{
    if (!oDbfOtras) return;
    NoticeRef aviso;
    const QString file = startTextImport(this, aviso, QStringLiteral("Importando ovejas"));
    if (file.isEmpty()) return;
    const QString sigla = kit::AppData().cSigla();
    int imported = 0, existing = 0;
    uint32_t last = 0;
    struct Registro {
        kit::TDbfDataSet* ds;
        const char* tag;
        const char* name;
    };
    const Registro registros[] = {{oDbfGenealo, "Identific", "Genealogías"},
                                  {oDbfAuxiliar, "Codigo", "Auxiliar"},
                                  {oDbfBajas, "Identific", "Bajas"},
                                  {oDbfOtras, "Identific", "Otras"}};
    const bool read = eachLine(file, 10, [&](const QStringList& f, const QString& bolo, int linea) {
        const QString numero = f[1].trimmed();
        QString code;
        if (numero.startsWith(sigla + sigla)) {
            code = numero;
        } else if (numero.size() > 6) {
            ADDERR(QStringLiteral("La oveja ") + numero + QStringLiteral(" debe ajustarse a cinco caracteres") + enLinea(linea));
            return true;
        } else {
            const QString rebano = f[4].trimmed();
            code = rebano + rebano + (numero.size() <= 4 ? QStringLiteral("-") : QString()) + numero;
        }
        code = padTo(code, 10);
        const bool known = [&] {
            TDbfLookup otras(*oDbfOtras);
            return otras.find("Bolo", "Bolo", bolo, 16);
        }();
        if (known || isBoloAjeno(bolo)) {
            ++existing;
            return true;
        }
        const QString enError = QStringLiteral("Oveja ") + code.trimmed() + QStringLiteral(" con bolo ") + bolo;
        for (const Registro& r : registros) {
            if (!r.ds) continue;
            TDbfLookup look(*r.ds);
            if (look.find(r.tag, r.tag, code, 10)) {
                ADDERR(enError + QStringLiteral(" ya figura en ") + QString::fromUtf8(r.name) + enLinea(linea));
                return true;
            }
        }
        // The laboratory dates its analysis; the ewe was born about half a year before.
        const xbase::Date analisis = labDate(f[2]);
        if (analisis.empty()) {
            ADDERR(enError + QStringLiteral(" fecha incorrecta (") + f[2] + u')' + enLinea(linea));
            return true;
        }
        const QString resultado = f[6].trimmed();
        QString motivo = !resultado.isEmpty() && QStringLiteral("999/UNK").contains(resultado) ? QStringLiteral("C")
                                                                                                : QStringLiteral("O");
        if (f[8].trimmed() == u"02") motivo = QStringLiteral("N");
        const bool written = registro::escribe(*oDbfOtras, kNoSeGrabaOveja, [&] {
            if (!oDbfOtras->append()) {
                ERROR(QStringLiteral("No se ha podido añadir la oveja: el fichero está bloqueado por otro usuario"));
                return false;
            }
            oDbfOtras->putString(QStringLiteral("Identific"), code);
            oDbfOtras->putString(QStringLiteral("Bolo"), bolo);
            oDbfOtras->putString(QStringLiteral("Sexo"), f[9].trimmed() == u"01" ? QStringLiteral("M") : QStringLiteral("H"));
            oDbfOtras->putDate(QStringLiteral("Nacimiento"), analisis.addDays(-180));
            oDbfOtras->putString(QStringLiteral("Tipo_Nac"), QStringLiteral("S"));
            oDbfOtras->putString(QStringLiteral("MotivoDesc"), motivo);
            oDbfOtras->update();
            return true;
        });
        if (!written) return false;
        last = oDbfOtras->recNo();
        ++imported;
        return true;
    });
    closeImport(aviso, read, file, last, imported, existing, QStringLiteral("ovejas"), true);
}

void TFrmGenOtras::MnuImpSanea()
{
    if (!oDbfOtras) return;
    NoticeRef aviso;
    const QString file = startTextImport(this, aviso, QStringLiteral("Importando ovejas"));
    if (file.isEmpty()) return;
    const uint32_t shown = oDbfOtras->eof() ? 0 : oDbfOtras->recNo();
    const QString prefijo = LOADCNFPRG(QStringLiteral("CodSana")).mid(3, 2);
    int imported = 0, existing = 0;
    const bool read = eachLine(file, 2, [&](const QStringList& f, const QString& bolo, int linea) {
        if (!SeekPorBolo(bolo)) return true;
        const QString crotal = prefijo + f[1].trimmed();
        const QString actual = text(*oDbfOtras, "CodSana");
        if (actual == crotal) {
            ++existing;
        } else if (!actual.isEmpty()) {
            ADDERR(QStringLiteral("Oveja ") + text(*oDbfOtras, "Identific") + QStringLiteral(" con bolo ") + bolo +
                   QStringLiteral(" tiene otro código de saneamiento (") + crotal + u')' + enLinea(linea));
        } else {
            if (!editaOveja([&] { oDbfOtras->putString(QStringLiteral("CodSana"), crotal); })) return false;
            ++imported;
        }
        return true;
    });
    closeImport(aviso, read, file, shown, imported, existing, QStringLiteral("saneamientos"));
}

void TFrmGenOtras::MnuImpGenotipo()
{
    if (!oDbfOtras) return;
    QString file;
    NoticeRef aviso;
    TZtExcel excel;
    if (!openWorkbook(this, QStringLiteral("Abrir archivo con resultado genotipado"), QStringLiteral("Importando genotipo"), excel, file,
                      aviso))
        return;
    QString colBolo, colGenotipo;
    for (char c = 'A'; c <= 'J'; ++c) {
        const QString col(QLatin1Char{c});
        const QString heading = excel.DevuelveC(col + u'1').toUpper();
        if (colBolo.isEmpty() && (heading.startsWith(QStringLiteral("ID. E")) || heading.startsWith(QStringLiteral("IDENT"))))
            colBolo = col;
        else if (colGenotipo.isEmpty() &&
                 (heading.startsWith(QStringLiteral("GENOTIPO")) || heading.startsWith(QStringLiteral("RESULTADO"))))
            colGenotipo = col;
    }
    if (colBolo.isEmpty() || colGenotipo.isEmpty()) {
        ARESTORE(aviso);
        ERROR(QStringLiteral("Formato de cabecera incorrecto"));
        return;
    }
    const QStringList codes = [] {
        QStringList out;
        for (const auto& row : loadGenotypes()) out << row.first;
        return out;
    }();
    const uint32_t shown = oDbfOtras->eof() ? 0 : oDbfOtras->recNo();
    int imported = 0, existing = 0;
    for (int row = 2;; ++row) {
        const QString cell = bolusCell(excel.Devuelve(colBolo + QString::number(row)));
        if (cell.isEmpty()) break;
        const QString bolo = cell.right(16);
        if (!SeekPorBolo(bolo)) continue;
        const QString genotipo = excel.DevuelveC(colGenotipo + QString::number(row));
        const QString enError = QStringLiteral("Oveja ") + text(*oDbfOtras, "Identific") + QStringLiteral(" con bolo ") + bolo;
        const QString actual = text(*oDbfOtras, "Genotipo");
        if (!codes.contains(genotipo)) {
            ADDERR(enError + QStringLiteral(" genotipo no válido: ") + genotipo);
        } else if (actual == genotipo) {
            ++existing;
        } else if (!actual.isEmpty()) {
            ADDERR(enError + QStringLiteral(" tiene otro genotipo (") + genotipo + u')');
        } else {
            if (!editaOveja([&] { oDbfOtras->putString(QStringLiteral("Genotipo"), genotipo); })) break;
            ++imported;
        }
    }
    closeImport(aviso, true, file, shown, imported, existing, QStringLiteral("genotipos"));
}

void TFrmGenOtras::MnuImpMaedi()
{
    if (!oDbfOtras) return;
    QString file;
    NoticeRef aviso;
    TZtExcel excel;
    if (!openWorkbook(this, QStringLiteral("Abrir archivo con resultado Maedi"), QStringLiteral("Importando datos Maedi"), excel, file,
                      aviso))
        return;
    ARESTORE(aviso);
    const uint32_t shown = oDbfOtras->eof() ? 0 : oDbfOtras->recNo();
    ProgressRef proc = PROCESANDO(this, QString(), QStringLiteral("Importando datos maedi"));
    int added = 0;
    for (int row = 1;; ++row) {
        proc->Avanza();
        if (proc->lCancelar()) break;
        const QString cell = cellText(excel.Devuelve(QStringLiteral("A") + QString::number(row)));
        if (cell.isEmpty()) break;
        if (cell.size() < 23) {
            ERROR(QStringLiteral("Longitud del bolo en la línea %1 incorrecta").arg(row));
            break;
        }
        const QString resultado = excel.DevuelveC(QStringLiteral("B") + QString::number(row)).toUpper();
        if (!resultado.startsWith(QStringLiteral("POSITIVO")) || !SeekPorBolo(cell.right(16))) continue;
        if (!text(*oDbfOtras, "Maedi").isEmpty()) continue;
        if (!editaOveja([&] { oDbfOtras->putString(QStringLiteral("Maedi"), QStringLiteral("S")); })) break;
        ++added;
    }
    proc->Close();
    endImport(shown);
    if (added > 0) MSGAVISO(QStringLiteral("Añadidos %1 análisis de Maedi").arg(added));
    else ERROR(QStringLiteral("No se han importdo datos de Maedi"));
    showErrors(file);
}

void TFrmGenOtras::MnuImpBajas()
{
    if (!oDbfOtras) return;
    xbase::Date fecha = kit::today();
    // A ewe given a leaving without its date would stay among the living in every list.
    for (;;) {
        if (!DLGGETFECHA(QStringLiteral("Fecha de baja"), QStringLiteral("Baja de ovejas no inscritas"), fecha)) return;
        if (!fecha.empty()) break;
        ERROR(QStringLiteral("La fecha no puede quedar en blanco"));
        fecha = kit::today();
    }
    NoticeRef aviso;
    const QString file = startTextImport(this, aviso, QStringLiteral("Importando ovejas de baja"));
    if (file.isEmpty()) return;
    const uint32_t shown = oDbfOtras->eof() ? 0 : oDbfOtras->recNo();
    int culled = 0, already = 0, unknown = 0;
    bool read = false;
    try {
        // A ewe may come by her second bolus: an order on it for this import only, in a file of
        // its own (otras.ind is held open by other users and stays as it is).
        ADDTEMPTAG(*oDbfOtras, kBolo2, QStringLiteral("Bolo2"));
        read = eachLine(file, 1, [&](const QStringList&, const QString& bolo, int) {
            if (SeekPorBolo(bolo)) {
                if (!oDbfOtras->getDate(QStringLiteral("FechaBaja")).empty()) {
                    ++already;
                } else {
                    if (!editaOveja([&] { oDbfOtras->putDate(QStringLiteral("FechaBaja"), fecha); })) return false;
                    ++culled;
                }
                return true;
            }
            ADDERR(QStringLiteral("Bolo ") + bolo +
                   (isBoloAjeno(bolo) ? QStringLiteral(" figura en genealogías") : QStringLiteral(" no encontrado")));
            ++unknown;
            return true;
        });
    } catch (const std::exception& e) {
        common::sayTableError(e);
    }
    DROPTEMPTAGS(*oDbfOtras);
    ARESTORE(aviso);
    endImport(shown);
    if (!read) {
        showErrors(file);
        return;
    }
    if (culled == 0 && already == 0 && unknown == 0) {
        ERROR(QStringLiteral("No se han importado datos de bajas"));
    } else {
        std::vector<std::pair<QString, QString>> rows;
        if (culled > 0) rows.emplace_back(QStringLiteral("Número de ovejas dadas de bajas:"), QString::number(culled));
        if (already > 0) rows.emplace_back(QStringLiteral("Ovejas que ya figuraban de baja:"), QString::number(already));
        if (unknown > 0) rows.emplace_back(QStringLiteral("Número de ovejas desconocidas:"), QString::number(unknown));
        MSGARRAY(rows, QStringLiteral("Resultado de la importación"), QStringLiteral("ZtInformacion"));
    }
    showErrors(file);
}
