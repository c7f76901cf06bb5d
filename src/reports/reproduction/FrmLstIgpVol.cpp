/*
 * Builds two reports on lambs that left on a day under the protected indication: the transfer
 * voucher for one day, and the list of vouchers over a period. Both read the lambs from the
 * lambing table through SALIDASIGP, which walks a temporary tag on the leaving date and turns each
 * matching record into an identifier with CROTALIGP. The voucher dialog checks the typed number
 * against voltras.dat as each field is left. Calcula then gathers the day's lambs, and Numera runs
 * the checks again under the file's lock before recording a new number. Emite draws the page with
 * dibujaVolante. The list dialog walks voltras.dat by date and recounts each voucher's lambs.
 */
#include "reports/reproduction/FrmLstIgpVol.h"

#include "common/Codigos.h"
#include "common/FechaCtrl.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/TempTags.h"
#include "printing/VelmorPrn.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/PageCanvas.h"
#include "kit/Settings.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

QString CROTALIGP(xbase::WorkArea& partos)
{
    // dtos gives eight digits (year, month, day), so substr(3, 3) takes the year's last digit and
    // the two month digits.
    const std::string fecha = partos.getDate("FechaParto").dtos();
    const std::string numero = partos.getString("NumProv");
    // The std::min guards turn a short field into an empty piece instead of an out_of_range throw.
    // For example, NumProv "AB1234xx" gives "1234".
    return QString::fromStdString(fecha.substr(std::min<size_t>(3, fecha.size()), 3) +
                                  numero.substr(std::min<size_t>(2, numero.size()), 4));
}

QStringList SALIDASIGP(kit::TDbfDataSet& partos, xbase::Date dia)
{
    // The tag key starts with the leaving date, so all lambs that left on one day sit together,
    // ordered by their provisional number.
    ADDTEMPTAG(partos, QStringLiteral("Baja"), QStringLiteral("Dtos( FechaBaja)+NumProv"));
    xbase::WorkArea& area = partos.workArea();
    const int baja = area.fieldIndexOrThrow("FechaBaja"), igp = area.fieldIndexOrThrow("EstadoIgp");
    QStringList out;
    // The seek positions on the first key at or after the day. The loop stops at the first record
    // with another leaving date, so a day with no departures yields an empty list.
    area.seek(dia.dtos(), true);
    for (; !area.eof() && area.getDate(baja) == dia; area.skip())
        if (area.getString(igp).starts_with('S')) out << CROTALIGP(area);
    return out;
}

namespace {

// The farm's identity for the voucher (its table may be missing: the fields stay blank).
struct Granja {
    QString ganadero, codExplot, poblacion, provincia;
};

Granja granja()
{
    Granja g;
    const std::string file = xbase::resolvePath("ganaderi.dat");
    // With no farm table, or an empty one, the voucher prints with blank farm fields instead of
    // failing.
    if (!QFile::exists(QString::fromStdString(file))) return g;
    auto area = xbase::WorkArea::open(file, {true, true, {}});
    area->goTop();
    if (area->eof()) return g;
    auto field = [&](const char* name) { return SETTEXTO(area->getString(name)).trimmed(); };
    return {field("GANADERO"), field("CODEXPLOT"), field("POBLACION"), field("PROVINCIA")};
}

// A caption followed by dots up to the given position across.
void conPuntos(ZtPrnEngine& prn, double x, double y, const QString& texto, double hasta)
{
    prn.TextOut(x, y, texto);
    const double desde = x + prn.TextWidth(texto) + 1;
    // The dot width is floored at 0.1 so the division below can never be by zero.
    const double punto = std::max(0.1, prn.TextWidth(QStringLiteral(".")));
    // When the caption already reaches past `hasta`, the count goes negative and is clamped to 0,
    // so no dots are drawn.
    const int n = std::max(0, int((hasta - desde) / punto));
    prn.TextOut(desde, y, QString(n, QLatin1Char('.')));
}

void centrado(ZtPrnEngine& prn, double y, const QString& texto, double ancho = 180)
{
    // The rectangle has zero height and TextDontClip, so the text is centred across `ancho` (the
    // 180 wide page body) and simply drawn below y.
    prn.TextRect(0, y, ancho, 0, texto, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip);
}

void dibujaVolante(TZtPrn& prn, const QString& numero, xbase::Date dia, int corderos)
{
    const Granja g = granja();
    const QString sigla = kit::AppData().cSigla();
    const QString consejo = LOADCNFPRG(QStringLiteral("DirIgp1")).trimmed();

    // Upper half: the farm's declaration.
    const std::string logo = xbase::resolvePath("logoigp.bmp");
    if (QFile::exists(QString::fromStdString(logo))) prn.BitMap(-4, 0, 22, 22, QString::fromStdString(logo));
    prn.SetFontSize(16);
    prn.TextOut(140, 11, QStringLiteral("Nº "));
    if (!numero.isEmpty()) prn.TextOut(150, 11, numero + QLatin1Char(' ') + sigla);
    centrado(prn, 24, QStringLiteral("VOLANTE DE TRASLADO"));
    prn.Linea(20, 34, 145, 0, 2);
    prn.SetFontSize(12);
    // The sheet number is added only above 72 lambs.
    if (corderos > 72) prn.TextOut(151, 20, QStringLiteral("Hoja: ") + QString::number(prn.nPagina));
    prn.TextOut(0, 40, QStringLiteral("Nombre:"));
    prn.TextOut(17, 40, g.ganadero);
    prn.TextOut(115, 40, QStringLiteral("Código de Explotación:"));
    prn.TextOut(156, 40, g.codExplot);
    prn.TextOut(0, 45, QStringLiteral("Localidad:"));
    prn.TextOut(20, 45, g.poblacion);
    prn.TextOut(115, 45, QStringLiteral("Provincia:"));
    prn.TextOut(134, 45, g.provincia);
    prn.TextOut(0, 50, QStringLiteral("Día de salida:"));
    prn.TextOut(25, 50, kit::dateToText(dia));
    prn.TextOut(115, 50, QStringLiteral("Nº de animales:"));
    prn.TextOut(143, 50, QString::number(corderos));
    conPuntos(prn, 0, 55, QStringLiteral("Hora de carga:"), 108);
    prn.TextOut(115, 55, QStringLiteral("Raza:  VELMOR"));
    conPuntos(prn, 0, 60, QStringLiteral("Hora de descarga en matadero:"), 108);
    prn.SetFontSize(11);
    prn.TextOut(0, 70, QStringLiteral("El firmante declara que los lechazos amparados por este documento se han alimentado"));
    prn.TextOut(0, 75, QStringLiteral("exclusivamente con la leche de sus madres, como exige el pliego de condiciones de la"));
    prn.TextOut(0, 80, QStringLiteral("Indicación Geográfica Protegida") + (consejo.isEmpty() ? QString() : QStringLiteral(" del ") + consejo) +
                           QLatin1Char('.'));
    prn.SetFontSize(12);
    conPuntos(prn, 0, 90, QStringLiteral("El operador - etiquetador: "), 110);
    conPuntos(prn, 115, 90, QStringLiteral("COOP."), 180);
    conPuntos(prn, 0, 95, QStringLiteral("D.N.I. / C.I.F.:"), 72);
    prn.TextOut(76, 95, QStringLiteral("Fdo:"));

    // Lower half: the slaughterhouse's register, filled in by hand.
    const double y = 113;
    prn.SetFontSize(16);
    centrado(prn, y, QStringLiteral("LIBRO DE MATADERO"));
    prn.Linea(20, y + 9, 145, 0, 2);
    prn.SetFontSize(12);
    const QString lineas[] = {QStringLiteral("Titular de Matadero de la IGP"), QStringLiteral("Nº reg. matadero"),
                              QStringLiteral("Localidad"), QStringLiteral("Provincia"), QStringLiteral("Dia de matanza"),
                              QStringLiteral("Lote")};
    // Six captions, each 5 below the last, starting 13 under the heading, every one dotted out to
    // 180.
    for (int i = 0; i < 6; ++i) conPuntos(prn, 0, y + 13 + 5 * i, lineas[i], 180);
    prn.TextOut(0, y + 45, QStringLiteral("Destino de los lechazos amparados: Venta en Canal:            Sala de Despieze:"));
    prn.Recuadro(91, y + 45.5, 4, 4);
    prn.Recuadro(133, y + 45.5, 4, 4);

    double t = y + 53;
    prn.Recuadro(0, t, 180, 6);
    prn.Bold(true);
    prn.TextRect(0, t + 0.5, 180, 5, QStringLiteral("ANIMALES PROTEGIDOS"), Qt::AlignHCenter | Qt::AlignTop);
    prn.Bold(false);
    // The four widths add up to 180 (30+15+67+68), so the columns exactly fill the frame drawn
    // above them.
    const std::pair<QString, double> columnas[] = {
        {QStringLiteral("CATEGORIA"), 30}, {QStringLiteral("Nº"), 15}, {QStringLiteral("ETIQUETAS"), 67}, {QStringLiteral("VITOLAS"), 68}};
    double x = 0;
    for (const auto& [titulo, ancho] : columnas) {
        prn.Recuadro(x, t + 6, ancho, 6);
        // Each column has a 6 high title box at t+6 and a 14 high empty box at t+12, so the table
        // ends at t+26. The following t += 29 leaves a gap of 3.
        prn.Recuadro(x, t + 12, ancho, 14);
        prn.TextRect(x, t + 6.5, ancho, 5, titulo, Qt::AlignHCenter | Qt::AlignTop);
        x += ancho;
    }
    t += 29;
    prn.Recuadro(0, t, 180, 32);
    prn.Bold(true);
    prn.TextOut(2, t + 1, QStringLiteral("ANIMALES DESCALIFICADOS"));
    prn.Bold(false);
    prn.SetFontSize(10);
    const QStringList izquierda{QStringLiteral("Peso mayor de 8 kg. (7 kg.)"), QStringLiteral("Peso menor de 5,5 kg. (4,5 kg.)"),
                                QStringLiteral("Cobertura grasa renal menor 50%"), QStringLiteral("Alteraciones patológicas"),
                                QStringLiteral("Otros")};
    const QStringList derecha{QStringLiteral("Conformación lumbar menor de 3 (Flojos)"), QStringLiteral("Hematomas"),
                              QStringLiteral("Traumatismos y desgarros"),
                              QStringLiteral("Coloración anormal (                              )")};
    // Five lines on the left, 5 apart from t+7: the last starts at t+27 and its 4.5 high box ends
    // at t+31.5, inside the 32 high frame.
    for (int i = 0; i < izquierda.size(); ++i) {
        prn.TextOut(2, t + 7 + 5 * i, izquierda[i]);
        prn.Recuadro(70, t + 7 + 5 * i, 15, 4.5);
    }
    for (int i = 0; i < derecha.size(); ++i) {
        prn.TextOut(92, t + 7 + 5 * i, derecha[i]);
        prn.Recuadro(160, t + 7 + 5 * i, 15, 4.5);
    }
    t += 34;
    prn.SetFontSize(6);
    prn.TextOut(0, t, QStringLiteral("Copia para Consejo. Copia para Matadero. Copia para ganadero"));
    prn.SetFontSize(10);
    prn.TextOut(0, t + 4, QStringLiteral("Operador Comercial responsable:"));
    prn.TextOut(100, t + 4, QStringLiteral("Etiquetador:"));
    prn.TextOut(0, t + 18, QStringLiteral("Fdo:"));
    prn.TextOut(100, t + 18, QStringLiteral("Fdo:"));
    // The certifying body: its name, its postal address with telephone and fax, its web.
    prn.SetFontSize(12);
    centrado(prn, t + 24, consejo);
    prn.SetFontSize(8);
    centrado(prn, t + 29, (LOADCNFPRG(QStringLiteral("DirIgp2")).trimmed() + QStringLiteral("  ") +
                           LOADCNFPRG(QStringLiteral("DirIgp3")).trimmed()).trimmed());
    centrado(prn, t + 33, LOADCNFPRG(QStringLiteral("DirIgp4")).trimmed());

    // Along the right margin.
    const double fuente = prn.SetFontSize(1);
    prn.TextRectGirado(181, 90, 50, prn.GetAltoLinea(), QStringLiteral("BORUNDA. A que mosquea"), 90);
    prn.SetFontSize(fuente);
}

} // namespace

// --- the voucher of a day

TFrmLstIgpVol::TFrmLstIgpVol(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Volante de traslado"));
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    // The voucher register opens with a fourth argument the list dialog does not pass.
    oDbfVolTras = AddTable(QStringLiteral("oDbfVolTras"), QStringLiteral("voltras.dat"), QStringLiteral("voltras.ind"), false);
    oFecha = AddEdit(QStringLiteral("Fecha de salida:"), 90);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    oNumero = AddEdit(QStringLiteral("Número de Registro:"), 75, 6);
    oNumero->setObjectName(QStringLiteral("oNumero"));
    oCopias = AddEdit(QStringLiteral("Copias a imprimir:"), 30, 1);
    oCopias->setObjectName(QStringLiteral("oCopias"));
    oCopias->setInputMask(QStringLiteral("9"));
    oCopias->setText(QStringLiteral("3"));
    // Taken right after the copies field is added, so the last label is the one for that field;
    // adding another field in between would change which label this holds.
    oLabelCopias = aLabels.back();
    oLeeNumero = new XLeeToolBar(this);
    oLeeNumero->Create(oNumero);
    // The button and F9 both fill in the next free number.
    oLeeNumero->SetBtn(QStringLiteral("DownVerde"), [this](XLeeToolBar&) { NumeroLibre(); }, Qt::Key_F9);
    EndLayout();
    checks().check(oFecha, [this](QWidget* next) { return FechaSalidaExit(next); });
    checks().check(oNumero, [this](QWidget* next) { return NumeroExit(next); }).skipToward(oFecha);
}

void TFrmLstIgpVol::FormInitialize()
{
    ReportDialog::FormInitialize();
    // The date field sits in the position passed as its first argument. The number starts empty,
    // so MuestraCopias below hides the copies field.
    GETFECHA(oFecha, oAceptar);
    oFecha->setText(kit::dateToText(kit::today()));
    dDia = kit::today();
    MuestraCopias();
}

void TFrmLstIgpVol::MuestraCopias()
{
    // A voucher without a number prints a single copy. Emite reads that from the copies field
    // being hidden, so it must stay in step with the number field.
    const bool shown = !oNumero->text().trimmed().isEmpty();
    oCopias->setVisible(shown);
    oLabelCopias->setVisible(shown);
}

bool TFrmLstIgpVol::FechaSalidaExit(QWidget*)
{
    if (!EDITFECHA(oFecha)) {
        ERROR(fechaIncorrecta(oFecha));
        return false;
    }
    dDia = kit::textToDate(oFecha->text());
    // A date that passes the format check but converts to an empty date is rejected here, so dDia
    // is never empty past this point.
    if (dDia.empty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha de salida"));
        return false;
    }
    xbase::WorkArea& v = oDbfVolTras->workArea();
    v.setOrder("Fecha");
    // When the day already has a voucher, its number is filled in. Otherwise the number typed
    // stays.
    if (v.seek(xbase::Value::ofDate(dDia))) {
        oNumero->setText(SETTEXTO(v.getString("Numero")).trimmed());
        MuestraCopias();
    }
    return true;
}

QString TFrmLstIgpVol::SiguienteNumero()
{
    xbase::WorkArea& v = oDbfVolTras->workArea();
    v.setOrder("Numero");
    // In Numero order the last record holds the highest number. It is padded to six with zeros
    // before SIGUESERIE, so "42" is treated as "000042".
    v.goBottom();
    if (v.eof()) return QStringLiteral("000001");
    return SIGUESERIE(SETTEXTO(v.getString("Numero")).trimmed().rightJustified(6, QLatin1Char('0')));
}

void TFrmLstIgpVol::NumeroLibre()
{
    oNumero->setText(SiguienteNumero());
    MuestraCopias();
    if (QWidget* next = oNumero->nextInFocusChain()) next->setFocus(Qt::TabFocusReason);
}

TFrmLstIgpVol::Numero TFrmLstIgpVol::CompruebaNumero()
{
    MuestraCopias();
    const QString typed = oNumero->text().trimmed();
    // An empty number is allowed: the voucher is then drawn and printed without being recorded.
    if (typed.isEmpty()) return Numero::Vale;
    // Padding keeps the string comparisons below in numeric order: "42" becomes "000042" and
    // compares correctly against "000100".
    const QString numero = typed.rightJustified(6, QLatin1Char('0'));
    oNumero->setText(numero);
    dDia = kit::textToDate(oFecha->text());
    xbase::WorkArea& v = oDbfVolTras->workArea();
    v.setOrder("Numero");
    if (v.seek(GETTEXTO(numero))) {
        const xbase::Date suyo = v.getDate("Fecha");
        // A number already used on another day moves the date to that day. The caller gets
        // Cambiado so the user sees the change before anything is drawn.
        if (suyo == dDia) return Numero::Vale;
        oFecha->setText(kit::dateToText(suyo));
        dDia = suyo;
        return Numero::Cambiado;
    }
    v.setOrder("Fecha");
    // A free number on a day that already has its own voucher is replaced by that day's number, so
    // one day never gets two numbers.
    if (!dDia.empty() && v.seek(xbase::Value::ofDate(dDia))) {
        const QString propio = SETTEXTO(v.getString("Numero")).trimmed();
        ERROR(QStringLiteral("El día indicado tiene el volante de traslado ") + propio);
        oNumero->setText(propio);
        return Numero::Cambiado;
    }
    const QString siguiente = SiguienteNumero();
    // A free number below the next one is only warned about and accepted.
    if (numero < siguiente) {
        ERROR(QStringLiteral("ATENCIÓN: el siguiente número de volante sería el ") + siguiente);
        return Numero::Vale;
    }
    // Only a number exactly equal to the next one, or lower, reaches the end as Vale.
    if (numero > siguiente) {
        ERROR(QStringLiteral("No se pueden saltar números de volante de traslado"));
        return Numero::Rechazado;
    }
    return Numero::Vale;
}

bool TFrmLstIgpVol::CriteriosOk()
{
    // Passing oAceptar as the next widget runs the same check the date field runs on exit.
    if (!FechaSalidaExit(oAceptar)) {
        oFecha->setFocus();
        return false;
    }
    return true;
}

bool TFrmLstIgpVol::Calcula(ZtPrnSection&)
{
    {
        // The notice is restored inside this block, before any error message is shown.
        NoticeRef aviso = AVISO(QStringLiteral("Procesando crotales"));
        aDat = SALIDASIGP(*oDbfPartos, dDia);
        ARESTORE(aviso);
    }
    if (aDat.isEmpty()) {
        ERROR(QStringLiteral("No existen salidas de IGP el día indicado"));
        return false;
    }
    // Numbering comes last, so no number is recorded for a day with no lambs to carry it.
    return Numera();
}

bool TFrmLstIgpVol::Numera()
{
    xbase::WorkArea& v = oDbfVolTras->workArea();
    // Two stations must never print one number on two vouchers: the check and the record
    // of a new number happen under the file's lock.
    bool locked = false;
    // Up to 20 tries, 100 ms apart, give about two seconds of waiting for another station's lock.
    for (int i = 0; i < 20 && !(locked = v.lockFile()); ++i) QThread::msleep(100);
    if (!locked) {
        ERROR(QStringLiteral("Otro usuario está numerando un volante de traslado; inténtelo de nuevo"));
        return false;
    }
    const Numero check = CompruebaNumero();
    bool ok = check == Numero::Vale;
    cReg = oNumero->text().trimmed();
    // Only an accepted, non-empty number is recorded. A number the checks changed leaves ok false,
    // so nothing is drawn until the user confirms again.
    if (ok && !cReg.isEmpty()) {
        v.setOrder("Numero");
        // Nothing is written when the number is already on file for this day, or when it is one of
        // the lower free numbers accepted with a warning.
        if (!v.seek(GETTEXTO(cReg)) && cReg >= SiguienteNumero()) {
            ok = v.append();
            if (ok) {
                v.putString("Numero", GETTEXTO(cReg));
                v.putDate("Fecha", dDia);
                v.commit();
            }
        }
    }
    // The lock is released on every path after it was taken, including a failed append.
    v.unlockAll();
    if (check != Numero::Vale) oNumero->setFocus();
    return ok;
}

void TFrmLstIgpVol::Emite(const QVariant&, ZtPrnSection& seccion)
{
    // Always the preview, which prints the copies asked for.
    TZtPrn prn;
    prn.oFontText = kit::fontTenths(QStringLiteral("Times New Roman"), 12);
    prn.nModoCab = 0;
    // The dialog is hidden meanwhile: whether the field is, tells.
    prn.nCopias = oCopias->isHidden() ? 1 : std::max(1, oCopias->text().toInt());
    seccion.Run([&] {
        prn.AbrePrint(QStringLiteral("Volante de traslado"));
        prn.PrintCab();
        dibujaVolante(prn, cReg, dDia, int(aDat.size()));
        prn.ClosePrint();
    });
}

// --- the list of vouchers

TFrmLstIgpVolLst::TFrmLstIgpVolLst(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de Volantes de traslado"));
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfVolTras = AddTable(QStringLiteral("oDbfVolTras"), QStringLiteral("voltras.dat"), QStringLiteral("voltras.ind"));
    AddDateRange(QStringLiteral("Desde la fecha:"), QStringLiteral("Hasta la fecha:"));
    EndLayout();
}

bool TFrmLstIgpVolLst::CriteriosOk()
{
    // Each empty date is reported with its own message and gets the focus before the range checks
    // run.
    const std::pair<QLineEdit*, QString> fechas[] = {{oDesde, QStringLiteral("Ha de indicar la fecha inicial del listado")},
                                                     {oHasta, QStringLiteral("Ha de indicar la fecha final del listado")}};
    for (const auto& [edit, mensaje] : fechas)
        if (edit->text().trimmed().isEmpty()) {
            ERROR(mensaje);
            edit->setFocus();
            return false;
        }
    // The range checks run only once both dates are present.
    return FechaExit(oDesde) && HastaExit(oDesde, oHasta, oAceptar);
}

void TFrmLstIgpVolLst::Listado(ZtPrnEngine& prn)
{
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Fecha"), QStringLiteral("Nº Volante"), QStringLiteral("Lechazos")},
                                       {PrnLeft, PrnRight, PrnRight}));
    prn.SetCols({23, 17, 20});
    xbase::WorkArea& v = oDbfVolTras->workArea();
    v.setOrder("Fecha");
    const int fecha = v.fieldIndexOrThrow("Fecha");
    const xbase::Date hasta = dHasta;
    int volantes = 0, lechazos = 0;
    // The walk starts at the first voucher on or after the start date and stops at the first one
    // past `hasta`.
    const bool completo = Recorre(v, xbase::Value::ofDate(dDesde), {[&v, fecha, hasta] { return v.getDate(fecha) <= hasta; }, {}}, [&] {
        const xbase::Date dia = v.getDate(fecha);
        const QString numero = SETTEXTO(v.getString("Numero")).trimmed();
        // The lambs are counted again from the lambing table for each voucher; no count is stored
        // in voltras.dat.
        const int n = int(SALIDASIGP(*oDbfPartos, dia).size());
        ++volantes;
        lechazos += n;
        prn.ColLinea();
        prn.ColPrintDate(dia);
        prn.Right();
        prn.ColPrintStr(numero);
        prn.ColPrintNum(n);
        prn.Left();
    });
    // A cancelled walk drops the report. A period with no vouchers drops it with a message.
    if (!completo) prn.CancelPrint();
    if (volantes == 0) prn.CancelPrint(QStringLiteral("No existen salidas de IGP entre los días indicados"));
    prn.ColRaya();
    prn.ColLineaCierre();
    prn.ColPrintStr(QString::number(volantes) + QStringLiteral(" volantes"));
    prn.Right();
    // The lamb total goes under the third column, beneath the per-voucher counts.
    prn.nCol = 3;
    prn.ColPrintNum(lechazos);
    prn.Left();
    prn.ClosePrint();
}

void MNULSTIGPVOL(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstIgpVol>(QStringLiteral("TFrmLstIgpVol"), parent, false, {"PARTO", "VOLTRAS"});
}

void MNULSTIGPVOLLST(QWidget*)
{
    // The list always opens over the main form, whatever parent is passed in.
    reports::MUESTRAREPORT<TFrmLstIgpVolLst>(QStringLiteral("TFrmLstIgpVolLst"), kit::mainForm(), true,
                                             {"PARTO", "VOLTRAS"});
}
