// The refused-write walk's scripts for the group treatments, the treatments browse, the deletion
// of a treatment of a date and the sponges. Each group is chosen small on the folder's flock (a
// few ewes), so that every refused write of its run is walked in a short time.

#include "walk_escrituras_rechazadas.h"
#include "walk_escrituras_pasos.h"

#include "lambing/FrmNacTratamientos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace refused_walk {

namespace {

// The treatment every group is given, from the association's code tables the folder has.
const QString kTratamiento = QStringLiteral("DESPARASITADA");

// A milk-control reading file of two of the flock's ewes, by their transponders.
const QString kControles = QStringLiteral("DATOS/Leche/20261216-080000.SEG");

void controlFile()
{
    QDir().mkpath(QStringLiteral("DATOS/Leche"));
    QFile f(kControles);
    if (f.open(QIODevice::WriteOnly))
        f.write("0724080000000001|20261216|0800|2.5\r\n0724080000000002|20261216|0800|1.8\r\n");
}

// A group screen: the date and treatment, then its own criteria; the walk presses its Aceptar.
Script group(const char* screen, std::map<QString, QString> criteria, const QString& tratamiento = kTratamiento,
             const QString& fecha = QStringLiteral("16/12/26"))
{
    criteria[QStringLiteral("oFecha")] = fecha;
    criteria[QStringLiteral("oTratamiento")] = tratamiento;
    return {{{QLatin1String(screen), {std::move(criteria), {}, {}}}}, {}};
}

// One treatment added in the browse: Alta, the ewe's code typed and left (its check lets Aceptar
// be pressed), the date and treatment; the walk presses Aceptar.
Script added()
{
    Script s;
    s.steps[QStringLiteral("TFrmNacTratamientos")] = {
        {}, [](QWidget& w) { static_cast<TFrmNacTratamientos&>(w).MnuAlta(); }, {}};
    s.steps[QStringLiteral("TFrmTratamientoEdit")] = {
        {{QStringLiteral("oFecha"), QStringLiteral("16/12/26")}, {QStringLiteral("oTratamiento"), kTratamiento}},
        [](QWidget& w) {
            auto& oveja = partOf<QLineEdit>(w, "field", QStringLiteral("oOveja"));
            auto& fecha = partOf<QLineEdit>(w, "field", QStringLiteral("oFecha"));
            oveja.setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            oveja.setText(QStringLiteral("AAAA000001"));
            fecha.setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        },
        {}};
    return s;
}

} // namespace

Scripts treatmentScripts()
{
    const QString si = QStringLiteral("Si");
    Scripts s;
    // Lambed in January, every lamb gone in February: one ewe.
    s[QStringLiteral("MNUNACTRATORDENO")] = group("TFrmNacTratOrdeno", {{QStringLiteral("oPartoDesde"), QStringLiteral("01/01/26")},
                                                                         {QStringLiteral("oPartoHasta"), QStringLiteral("31/01/26")},
                                                                         {QStringLiteral("oBajaDesde"), QStringLiteral("01/02/26")},
                                                                         {QStringLiteral("oBajaHasta"), QStringLiteral("28/02/26")}});
    // A lamb of January still at foot: two ewes.
    s[QStringLiteral("MNUNACTRATCONCORD")] = group("TFrmNacTratConCord", {{QStringLiteral("oPartoDesde"), QStringLiteral("01/01/26")},
                                                                           {QStringLiteral("oPartoHasta"), QStringLiteral("31/01/26")}});
    // Not lambed since March 2025, born before 2025: two ewes.
    s[QStringLiteral("MNUNACTRATNOPARE")] = group("TFrmNacTratNoPare", {{QStringLiteral("oNoParen"), QStringLiteral("01/03/25")},
                                                                         {QStringLiteral("oNacidas"), QStringLiteral("01/01/25")},
                                                                         {QStringLiteral("oAbortos"), si}});
    // No criteria: the flock's dry and the flock's milking ewes.
    s[QStringLiteral("MNUNACTRATSECAS")] = group("TFrmNacTratSecas", {});
    s[QStringLiteral("MNUNACTRATENORDENO")] = group("TFrmNacTratEnOrdeno", {});
    // The mothers of one lambing day.
    s[QStringLiteral("MNUNACTRATPRODUCCION")] = group("TFrmNacTratProduccion", {{QStringLiteral("oDesde"), QStringLiteral("11/01/26")},
                                                                                 {QStringLiteral("oHasta"), QStringLiteral("11/01/26")}});
    s[QStringLiteral("MNUNACTRATCTRLLECHERO")] = group("TFrmNacTratCtrlLechero", {{QStringLiteral("oFichero"), kControles}});
    s[QStringLiteral("MNUNACTRATCTRLLECHERO")].prepare = controlFile;
    // Lambs gone of the first half of January, any reason.
    s[QStringLiteral("MNUNACTRATBAJAPARIDERA")] = group("TFrmNacTratBajaParidera", {{QStringLiteral("oPartoDesde"), QStringLiteral("01/01/26")},
                                                                                     {QStringLiteral("oPartoHasta"), QStringLiteral("17/01/26")}});
    s[QStringLiteral("MNUNACTRATMACHOS")] = group("TFrmNacTratMachos", {}, QStringLiteral("Vacunada"));
    // The two oldest ewes.
    s[QStringLiteral("MNUNACTRATHEMBRAS")] = group("TFrmNacTratHembras", {{QStringLiteral("oNacidas"), QStringLiteral("31/01/21")}});
    // A pregnancy scan of one day, given to two ewes.
    s[QStringLiteral("MNUNACTRATBORRAR")] = group("TFrmNacTratBorrar", {}, QStringLiteral("PREÑADA"), QStringLiteral("12/10/25"));
    // The inseminations of August and September 2024: one without her sponge.
    s[QStringLiteral("MNUNACTRATESPONJA")] = {{{QStringLiteral("TFrmNacTratEsponja"),
                                                {{{QStringLiteral("oDesde"), QStringLiteral("01/08/24")}, {QStringLiteral("oHasta"), QStringLiteral("30/09/24")}}, {}, {}}}},
                                              {}};
    s[QStringLiteral("MNUNACTRATAMIENTOS")] = added();
    return s;
}

} // namespace refused_walk
