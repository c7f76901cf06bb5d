/*
 * Shows the farm identity record, read-only. CreateForm lays out caption and data-label pairs in
 * three groups. When the form is initialised, FormInitialize opens ganaderi.dat shared and
 * read-only, fills each data label from the field of the same name in the first record, and keeps
 * that record's SIGLA and holding codes. DbfCeasOpen then looks each code up in Ceas.dat through
 * Ceas.ind to build the holding code's tool tip. A missing or empty ganaderi.dat leaves the values
 * blank, and a missing or failing Ceas.dat only drops the tool tip.
 */
#include "shell/FrmVarGanaderia.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/ShellUtils.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

// A caption is not kept in any member: its parent owns it, and nothing reads it again.
QLabel* caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    return l;
}

// Data labels get a fixed height of 17 and the given width, and an object name equal to the member
// they are stored in.
QLabel* dataLabel(QWidget* parent, const char* name, int x, int y, int width)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, width, 17);
    // A data label: the common look gives it the data colour.
    l->setProperty("cargo", QStringLiteral("C"));
    return l;
}

// Opens the table from the local folder shared and read-only; both callers catch the xbase::Error
// that opening or reading can raise.
std::unique_ptr<xbase::WorkArea> openShared(const QString& file)
{
    xbase::AreaOptions o;
    o.shared = true;
    o.readOnly = true;
    return xbase::WorkArea::open(kit::localPath(file).toStdString(), o);
}

} // namespace

TFrmVarGanaderia::TFrmVarGanaderia(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVarGanaderia::CreateForm()
{
    setObjectName(QStringLiteral("TFrmVarGanaderia"));
    setWindowTitle(QStringLiteral("Datos de la ganadería"));
    setProperty("helpTopic", QStringLiteral("Ganadería"));
    // With CustomizeWindowHint and only the title hint, the title bar has no close button, so
    // Aceptar is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    setFixedSize(472, 347);

    // Each group's captions stand at x 15 and their values at x 150, one line under another.
    struct Linea { const char* caption; const char* name; int y; int width; QLabel** label; };
    // Each item carries the address of a member, so laying out a group also sets oSigla and the
    // other label pointers.
    auto lines = [](QGroupBox* group, std::initializer_list<Linea> items) {
        for (const Linea& l : items) {
            caption(group, QString::fromUtf8(l.caption), 15, l.y);
            *l.label = dataLabel(group, l.name, 150, l.y, l.width);
        }
    };
    auto* top = new QGroupBox(this);
    top->setGeometry(10, 6, 452, 84);
    lines(top, {{"Sigla:", "oSigla", 12, 60, &oSigla},
                {"Ganadero:", "oGanadero", 34, 290, &oGanadero},
                {"N.I.F.:", "oCif", 56, 150, &oCif}});

    auto* ubicacion = new QGroupBox(QStringLiteral("Ubicación"), this);
    ubicacion->setGeometry(10, 96, 452, 108);
    lines(ubicacion, {{"Dirección:", "oDireccion", 20, 290, &oDireccion},
                      {"Población:", "oPoblacion", 42, 290, &oPoblacion},
                      {"Provincia:", "oProvincia", 64, 150, &oProvincia}});
    // The province code sits in brackets after the province name, with the postal code after it,
    // all at y 64: the province value spans x 150 to 300, "(" is at 304, the code at 312 to 334,
    // ")" at 336 and the postal code from 350.
    caption(ubicacion, QStringLiteral("("), 304, 64);
    oCProvincia = dataLabel(ubicacion, "oCProvincia", 312, 64, 22);
    caption(ubicacion, QStringLiteral(")"), 336, 64);
    oCPostal = dataLabel(ubicacion, "oCPostal", 350, 64, 60);
    lines(ubicacion, {{"Teléfono:", "oTelefono", 86, 150, &oTelefono}});

    auto* explotacion = new QGroupBox(QStringLiteral("Explotación"), this);
    explotacion->setGeometry(10, 210, 452, 100);
    lines(explotacion, {{"Explotación:", "oExplotac", 18, 290, &oExplotac},
                        {"Número:", "oNumExplot", 38, 150, &oNumExplot},
                        {"Núcleo:", "oNucleo", 58, 150, &oNucleo},
                        {"Código explotación:", "oCodExplot", 78, 150, &oCodExplot}});

    oAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(196, 316, 80, 25);
    oAceptar->setDefault(true);
    // done(kit::IdOk) ends the modal run that MNUVARGANADERIA starts with kit::execModal.
    connect(oAceptar, &QPushButton::clicked, this, [this] { done(kit::IdOk); });
}

void TFrmVarGanaderia::FormInitialize()
{
    kit::centerOnScreen(this);
    // Without ganaderi.dat the screen shows its captions with blank values and no error.
    if (!QFile::exists(kit::localPath(QStringLiteral("ganaderi.dat")))) return;
    QString sigla;
    QStringList codes;
    try {
        auto area = openShared(QStringLiteral("ganaderi.dat"));
        area->goTop();
        // Only the first record is read; an empty table leaves every value blank.
        if (area->eof()) return;
        // Each value passes through SETTEXTO and is trimmed before it is shown.
        const auto field = [&](const char* name) { return SETTEXTO(area->getString(name)).trimmed(); };
        const std::pair<QLabel*, const char*> fields[] = {
            {oSigla, "SIGLA"},         {oGanadero, "GANADERO"},   {oCif, "CIF"},         {oDireccion, "DIRECCION"},
            {oPoblacion, "POBLACION"}, {oProvincia, "PROVINCIA"}, {oCProvincia, "CPROVINCIA"},
            {oCPostal, "CPOSTAL"},     {oTelefono, "TELEFONO"},   {oExplotac, "EXPLOTAC"},
            {oNumExplot, "NUMEXPLOT"}, {oNucleo, "NUCLEO"},       {oCodExplot, "CODEXPLOT"}};
        for (const auto& [label, name] : fields) label->setText(field(name));
        sigla = QString::fromStdString(area->getString("SIGLA"));
        // The codes are taken while the area is still open, since it closes when the try block
        // ends.
        codes = shell::GETCODEXPLOT(*area);
    } catch (const xbase::Error& e) {
        // A failure here is reported and ends initialisation, so Ceas.dat is not looked at; labels
        // filled before the failure keep their text.
        ERROR(QStringLiteral("Error abriendo ganaderi.dat: ") + common::tableErrorText(e));
        return;
    }

    if (!QFile::exists(kit::localPath(QStringLiteral("Ceas.dat")))) return;
    // The names are a help only: without them the screen still shows the farm.
    try {
        oCodExplot->setToolTip(DbfCeasOpen(sigla, codes));
    } catch (const xbase::Error& e) {
        ERROR(QStringLiteral("Error abriendo Ceas.dat: ") + common::tableErrorText(e));
    }
}

QString TFrmVarGanaderia::DbfCeasOpen(const QString& sigla, const QStringList& codes) const
{
    // Opening or seeking failures reach FormInitialize as xbase::Error; the farm values are
    // already shown by then.
    auto ceas = openShared(QStringLiteral("Ceas.dat"));
    ceas->openIndex(kit::localPath(QStringLiteral("Ceas.ind")).toStdString());
    QStringList lines;
    for (const QString& code : codes) {
        // Blank codes give no line in the tool tip.
        if (code.trimmed().isEmpty()) continue;
        // The key is the sigla padded to 2 characters followed by the code padded to 14: sigla
        // "AB" and code "123" give "AB123" followed by 11 spaces.
        const std::string key = sigla.leftJustified(2).toStdString() + code.leftJustified(14).toStdString();
        QString line = code.trimmed();
        // A code that Ceas.dat does not have still gets a line, with the code alone.
        if (ceas->seek(key)) {
            const QString name = SETTEXTO(ceas->getString("Nombre"));
            // Only trailing spaces are cut, so "Los Prados   " becomes "Los Prados" while any
            // leading blanks stay.
            qsizetype end = name.size();
            while (end > 0 && name.at(end - 1) == QLatin1Char(' ')) --end;
            line += QStringLiteral("  ") + name.left(end);
        }
        lines << line;
    }
    // The tool tip has one line per non-blank code, in the order of `codes`.
    return lines.join(QLatin1Char('\n'));
}

void MNUVARGANADERIA(QWidget* owner)
{
    // The farm's identity comes with the association's data: a blank screen would not say so.
    if (!associationRegistersPresent({QStringLiteral("ganaderi.dat")})) return;
    // Without an owner, the dialog is parented to the main form.
    TFrmVarGanaderia form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
