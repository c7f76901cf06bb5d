#include "shell/ServerSets.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/Settings.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace shell {

QString serverFile(const QString& fileName)
{
    QString folder = LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina"));
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return kit::localPath(folder + fileName);
}

namespace {

struct Flock {
    QString code;
    bool meat;
};

std::vector<Flock> flocksOf(const QString& fileName)
{
    std::vector<Flock> out;
    auto area = xbase::WorkArea::open(serverFile(fileName).toStdString(), {true, true, {}});
    const bool hasProlific = area->fieldIndex("PROLIFIC") >= 0;
    for (area->goTop(); !area->eof(); area->skip())
        out.push_back({SETTEXTO(area->getString("SIGLA")),
                       hasProlific && area->getString("PROLIFIC").starts_with('S')});
    std::stable_sort(out.begin(), out.end(), [](const Flock& a, const Flock& b) { return a.code < b.code; });
    return out;
}

// The record of the flock in the table, or false.
bool findFlock(xbase::WorkArea* area, const QString& code)
{
    if (!area)
        return false;
    for (area->goTop(); !area->eof(); area->skip())
        if (SETTEXTO(area->getString("SIGLA")).trimmed() == code)
            return true;
    return false;
}

} // namespace

QStringList GETGANADERIAS(const QString& tipo)
{
    auto keep = [&](const Flock& f) {
        return f.code >= QStringLiteral("!") && (tipo.isEmpty() || (tipo == u"C") == f.meat);
    };
    QStringList codes;
    try {
        for (const Flock& f : flocksOf(QStringLiteral("ganaderi.dbf")))
            if (keep(f))
                codes << f.code;
        for (const Flock& f : flocksOf(QStringLiteral("GanBaja.dat")))
            if (keep(f) && !codes.contains(f.code))
                codes << f.code;
    } catch (const std::exception& e) {
        ERROR(QStringLiteral("Error abriendo: ") + QString::fromLocal8Bit(e.what()));
    }
    return codes;
}

QString GANSERVER(xbase::WorkArea* ganaderia, xbase::WorkArea* ganBaja, const QString& codigo, int what)
{
    const QString code = codigo.trimmed();
    if (code.isEmpty())
        return {};
    if (code.size() == 1) {
        ERROR(QStringLiteral("Código de ganadería erroneo"));
        return {};
    }
    auto answer = [&](xbase::WorkArea* area, bool left) {
        if (what != 1)
            return SETTEXTO(area->getString("CPROVINCIA")).trimmed();
        const QString name = SETTEXTO(area->getString("GANADERO")).trimmed();
        return left ? QLatin1Char('(') + name + QLatin1Char(')') : name;
    };
    if (findFlock(ganaderia, code))
        return answer(ganaderia, false);
    if (findFlock(ganBaja, code))
        return answer(ganBaja, true);
    ERROR(QStringLiteral("No se ha encontrado la ganadería con el código indicado"));
    return {};
}

QString GETTIPOGAN(const QString& animal, xbase::WorkArea* ganaderia, xbase::WorkArea* ganBaja)
{
    static QString lastCode, lastType;
    static const xbase::WorkArea* lastTable = nullptr;
    const QString code = animal.left(2);
    if (code == lastCode && ganaderia == lastTable && !lastType.isEmpty())
        return lastType;
    QString type = QStringLiteral("L");
    for (xbase::WorkArea* area : {ganaderia, ganBaja})
        if (findFlock(area, code.trimmed())) {
            type = area->getString("PROLIFIC").starts_with('S') ? QStringLiteral("C") : QStringLiteral("L");
            break;
        }
    lastCode = code;
    lastTable = ganaderia;
    lastType = type;
    return type;
}

void HIDEBANDAGAN(QWidget* screen)
{
    for (const char* name : {"oTxtGanaderia", "oLabelGan", "oGanaderia"})
        if (auto* w = screen->findChild<QWidget*>(QLatin1String(name)))
            w->hide();
    if (auto* bevel = screen->findChild<QWidget*>(QStringLiteral("oBevel1")))
        for (auto* w : bevel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->move(w->x(), w->y() - 30);
}

} // namespace shell
