/*
 * Provides the base dialog of the reports: a panel of labelled rows built by the Add methods,
 * optional flock and province bands, date ranges with their exit checks, and the run that
 * validates, hides the dialog, computes and prints. CreateForm must come first, because it makes
 * the panel and the buttons that the Add methods fill. EndLayout then aligns and sizes everything
 * and installs the checks, and FormInitialize adapts the bands, date buttons and report buttons to
 * the edition in use. Imprimir calls the subclass's Calcula and then Emite, which hands Listado a
 * print engine. Scanning helpers, temporary tables, column-title blocks and an Excel template
 * helper serve those steps.
 */
#include "dialogs/ReportDialog.h"

#include "common/Codigos.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtExcel.h"
#include "printing/ZtPrnUi.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/FocusOrder.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/TitleBar.h"
#include "shell/Aspecto.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "shell/ShellUtils.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"

#include <QFileInfo>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace reports {

namespace {

constexpr int kRowHeight = 30;
constexpr int kLabelX = 15;
constexpr int kFieldX = 200;
constexpr int kMargin = 10;

// Typing the hot letter of an item picks it and moves on, as the report dialogs always did.
class ComboKeys : public QObject {
public:
    // Parented to the combo, so it is destroyed with it.
    ComboKeys(QComboBox* combo, QString keys) : QObject(combo), keys_(std::move(keys)) { combo->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(event)->text().toUpper();
        // Only a single typed character counts, uppercased, and its position in the keys picks the
        // item: with keys "SN", typing n picks item 1.
        const int at = text.size() == 1 ? keys_.indexOf(text) : -1;
        if (at < 0) return false;
        auto* combo = static_cast<QComboBox*>(watched);
        combo->setCurrentIndex(at);
        // After the pick, focus moves on as Tab would, and the key press is consumed.
        if (QWidget* next = combo->nextInFocusChain()) next->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QString keys_;
};

} // namespace

ReportDialog::ReportDialog(QWidget* parent) : TForm(parent) {}

void ReportDialog::SetCaption(const QString& caption, const QString& helpId)
{
    setObjectName(metaObject()->className());
    setWindowTitle(caption);
    // The help topic falls back to the caption when no help id is given.
    setProperty("helpTopic", helpId.isEmpty() ? caption : helpId);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void ReportDialog::CreateForm(bool)
{
    oCdxDataSource1 = new kit::TCdxDataSource(this);
    oBevel1 = new QGroupBox(this);
    oBevel1->setObjectName(QStringLiteral("oBevel1"));
    oBevel1->move(kMargin, kMargin);
    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setDefault(true);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    connect(oAceptar, &QPushButton::clicked, this, [this] { AceptarClick(); });
    // Cancelar ends the dialog with result 2.
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(2); });
    // Rows start 15 pixels down inside the panel, and each layoutRow adds kRowHeight.
    nextRow_ = 15;
}

kit::TDbfDataSet* ReportDialog::AddTable(const QString& member, const QString& file, const QString& index,
                                         bool readOnly, bool openNow)
{
    // The table is a child of the data source, which owns it.
    auto* ds = new kit::TDbfDataSet(oCdxDataSource1);
    ds->setObjectName(member);
    ds->cName = file;
    ds->lReadOnly = readOnly;
    // The index is set in OnOpen, so every open uses it, including one made later.
    ds->OnOpen = [index](kit::TDbfDataSet& d) { d.aIdxFiles = {index}; };
    if (openNow) ds->open();
    return ds;
}

kit::TDbfDataSet* ReportDialog::AddTableOpcional(const QString& member, const QString& file, const QString& index)
{
    // Opened at once only when the file exists locally; otherwise the table stays closed, and the
    // scans check isOpen.
    return AddTable(member, file, index, true, QFileInfo::exists(kit::localPath(file)));
}

void ReportDialog::layoutRow(QLabel* label, QWidget* field, int fieldWidth)
{
    // The label sits 3 pixels lower so its text lines up with the field.
    if (label) label->move(kLabelX, nextRow_ + 3);
    if (field) field->setGeometry(kFieldX, nextRow_, fieldWidth, 21);
    nextRow_ += kRowHeight;
}

QLabel* ReportDialog::AddLabel(const QString& text)
{
    auto* label = new QLabel(text, oBevel1);
    aLabels.push_back(label);
    // Names count from 1 in the order labels are added: oLabel1, oLabel2, and so on.
    label->setObjectName(QStringLiteral("oLabel%1").arg(aLabels.size()));
    return label;
}

QLineEdit* ReportDialog::AddCodigo(const QString& label, const QString& name, Lector lector)
{
    // Ten characters in a field 110 pixels wide; the name given replaces any name the edit already
    // had.
    QLineEdit* edit = AddEdit(label, 110, 10);
    edit->setObjectName(name);
    Mayusculas(edit);
    if (lector == Lector::Macho) LEEANIMALMACHOBOLO(edit, oAceptar);
    else if (lector == Lector::Hembra) LEEANIMALHEMBRABOLO(edit, oAceptar);
    else LEEANIMALBOLO(edit, oAceptar);
    // On leaving the field, AnimalExit expands the code and writes it back; this check itself
    // never refuses.
    checks().check(edit, [this, edit](QWidget* next) {
        AnimalExit(edit, next, {});
        return true;
    });
    return edit;
}

QLabel* ReportDialog::AddTexto(const QString& text, int filas)
{
    // Not among aLabels: the fields' column does not make room for it.
    auto* label = new QLabel(text, oBevel1);
    label->setObjectName(QStringLiteral("oTexto"));
    label->setWordWrap(true);
    // The text spans filas rows less 6 pixels, and the row counter moves past all of them.
    label->setGeometry(kLabelX, nextRow_ + 3, 350, filas * kRowHeight - 6);
    nextRow_ += filas * kRowHeight;
    return label;
}

QLineEdit* ReportDialog::AddEdit(const QString& label, int width, int maxLength)
{
    auto* edit = new QLineEdit(oBevel1);
    // A maxLength of 0 or less leaves the edit unlimited.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    layoutRow(AddLabel(label), edit, width);
    return edit;
}

// Kept for FormInitialize, which passes them to AUXGENBAJSERVER only when ESSERVER holds.
void ReportDialog::RegistrosServidor(const QStringList& keys) { serverRegisters_ = keys; }

void ReportDialog::AddFlockBand()
{
    // Marks the band for FormInitialize, which keeps it, trims it or removes it depending on the
    // edition.
    flockBand_ = true;
    oLabelGan = new QLabel(QStringLiteral("Sólo ganadería:"), oBevel1);
    oLabelGan->setObjectName(QStringLiteral("oLabelGan"));
    oGanaderia = new QLineEdit(oBevel1);
    oGanaderia->setObjectName(QStringLiteral("oGanaderia"));
    // Eight characters can be typed, though cGanaderia reads only the first two.
    oGanaderia->setMaxLength(8);
    oTxtGanaderia = new QLabel(QStringLiteral("[ Ganadería ]"), oBevel1);
    oTxtGanaderia->setObjectName(QStringLiteral("oTxtGanaderia"));
    oTxtGanaderia->setProperty("cargo", QStringLiteral("C"));
    // Past the field and the lookup button the server modes give it.
    oTxtGanaderia->setGeometry(kFieldX + 70, nextRow_ + 3, 200, 16);
    layoutRow(oLabelGan, oGanaderia, 35);
    Mayusculas(oGanaderia);
}

void ReportDialog::Mayusculas(QLineEdit* edit)
{
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        // Only an edit that changed the case is rewritten, and the cursor is put back because
        // setText moves it to the end.
        if (t != t.toUpper()) {
            const int at = edit->cursorPosition();
            edit->setText(t.toUpper());
            edit->setCursorPosition(at);
        }
    });
}

void ReportDialog::AddProvinceBand()
{
    oLabelProv = new QLabel(QStringLiteral("Sólo provincia:"), oBevel1);
    oLabelProv->setObjectName(QStringLiteral("oLabelProv"));
    oProv = new QLineEdit(oBevel1);
    oProv->setObjectName(QStringLiteral("oProv"));
    // Two characters: the province code that FiltroProvincia compares.
    oProv->setMaxLength(2);
    layoutRow(oLabelProv, oProv, 35);
    Mayusculas(oProv);
}

std::pair<QLineEdit*, QLineEdit*> ReportDialog::AddDateRange(const QString& desde, const QString& hasta)
{
    const std::pair<QLineEdit*, QLineEdit*> range{AddEdit(desde, 90), AddEdit(hasta, 90)};
    // The first range added becomes oDesde and oHasta, which Imprimir reads into dDesde and dHasta
    // and Cabecera prints; every range gets the date checks.
    if (!oDesde) {
        oDesde = range.first;
        oHasta = range.second;
        oDesde->setObjectName(QStringLiteral("oDesde"));
        oHasta->setObjectName(QStringLiteral("oHasta"));
    }
    ranges_.push_back(range);
    return range;
}

QComboBox* ReportDialog::AddCombo(const QString& label, const QStringList& items, const QString& keys, int width)
{
    auto* combo = new shell::TComboBox(oBevel1);
    combo->addItems(items);
    if (!keys.isEmpty()) new ComboKeys(combo, keys.toUpper());
    layoutRow(AddLabel(label), combo, width);
    return combo;
}

std::pair<QLineEdit*, QLineEdit*> ReportDialog::AddNumProvRange()
{
    QLineEdit* desde = AddEdit(QStringLiteral("Desde el número provisional:"), 75, 6);
    QLineEdit* hasta = AddEdit(QStringLiteral("Hasta el número provisional:"), 75, 6);
    // These carry the names oDesde and oHasta but are not stored in those members, so Imprimir's
    // date reading ignores them.
    desde->setObjectName(QStringLiteral("oDesde"));
    hasta->setObjectName(QStringLiteral("oHasta"));
    Mayusculas(desde);
    Mayusculas(hasta);
    return {desde, hasta};
}

QPushButton* ReportDialog::AddBoton(const QString& text, int width)
{
    auto* button = new QPushButton(text, oBevel1);
    layoutRow(nullptr, button, width);
    // The fixed height of 23 replaces the 21 that layoutRow gave.
    button->setFixedHeight(23);
    return button;
}

QPushButton* ReportDialog::AddExcelButton()
{
    // The accept button becomes Ver, and EndLayout places the Excel button between it and
    // Cancelar.
    oAceptar->setText(QStringLiteral("&Ver"));
    auto* excel = new QPushButton(QStringLiteral("&Excel"), this);
    excel->setObjectName(QStringLiteral("oExcel"));
    return excel;
}

void ReportDialog::EndLayout()
{
    // A long label pushes the fields to its right, all of them, so that they stay in line.
    int labels = 0;
    // Each label's width plus 10 pixels sets where the fields must start: a 230-pixel label gives
    // 15 + 230 + 10 = 255, which moves every child at x 200 or more right by 55.
    for (QLabel* l : aLabels) labels = std::max(labels, kLabelX + l->sizeHint().width() + 10);
    if (oLabelGan) labels = std::max(labels, kLabelX + oLabelGan->sizeHint().width() + 10);
    // Only children at or past the field column move, so the labels stay where they are.
    if (const int shift = labels - kFieldX; shift > 0)
        for (auto* w : oBevel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->x() >= kFieldX) w->move(w->x() + shift, w->y());
    // The caption whole in the title bar.
    const int caption = kit::titleWidth(*this) - 2 * kMargin;
    // The panel is at least 380 wide, wide enough for the caption, and reaches 15 pixels past its
    // rightmost child.
    const int bevelWidth = std::max({380, caption, oBevel1->childrenRect().right() + 15});
    oBevel1->resize(bevelWidth, nextRow_ + 5);
    auto* excel = findChild<QPushButton*>(QStringLiteral("oExcel"));
    const int buttons = excel ? 3 : 2;
    // The dialog fits the panel with its margins and allows at least 90 pixels for each bottom
    // button.
    const int width = std::max(bevelWidth + 2 * kMargin, buttons * 90 + kMargin);
    const int height = oBevel1->height() + 2 * kMargin + 35;
    setFixedSize(width, height);
    // Buttons are laid from right to left, 90 pixels apart, starting at the bottom-right corner:
    // Cancelar, then Excel when present, then Aceptar.
    int x = width - kMargin - 80;
    const int y = height - kMargin - 25;
    oCancelar->setGeometry(x, y, 80, 25);
    if (excel) excel->setGeometry(x -= 90, y, 80, 25);
    oAceptar->setGeometry(x - 90, y, 80, 25);
    installChecks();
}

void ReportDialog::installChecks()
{
    kit::FieldChecks& c = checks();
    c.skipTowardAlways(oCancelar);
    for (const auto& [desde, hasta] : ranges_) {
        // Each from field checks its own date; each until field also compares against the from
        // field of its pair.
        c.check(desde, [this, desde](QWidget*) { return FechaExit(desde); });
        c.check(hasta, [this, desde, hasta](QWidget* next) { return HastaExit(desde, hasta, next); }).skipToward(desde);
    }
    if (oGanaderia) c.check(oGanaderia, [this](QWidget* next) { return GanaderiaExit(next); });
}

void ReportDialog::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
    shell::ASPECTODATOS(oBevel1);
    shell::SETMODOEDIT(this);
    // Before the date fields get their buttons: the band's hiding moves the panel's controls,
    // and a date button follows its field by itself.
    if (flockBand_) {
        // Server editions keep the band and its lookup. An inseminator edition with
        // lBandaInseminador keeps the field but hides the name label. Any other edition loses the
        // whole band and its row.
        if (shell::ESSERVER()) {
            shell::ACTIVARFILTROGANADERIA(this);
            // The flock's name goes beside the lookup button, not under it.
            for (QWidget* b : kit::lookupButtons(oGanaderia))
                if (const int right = b->mapTo(oBevel1, QPoint(b->width(), 0)).x(); oTxtGanaderia->x() < right + 5)
                    oTxtGanaderia->move(right + 5, oTxtGanaderia->y());
        } else if (lBandaInseminador && shell::ESINSEMINA()) {
            oTxtGanaderia->hide();
        } else {
            shell::HIDEBANDAGAN(this);
            // -1 because HIDEBANDAGAN has already moved the controls up, so only the sizes shrink.
            quitaFila(-1);
        }
    }
    if (oProv && !shell::ESSERVER()) {
        // Rows below the province row move up to close the gap.
        const int y = oProv->y();
        oLabelProv->hide();
        oProv->hide();
        quitaFila(y);
    }
    for (const auto& range : ranges_)
        for (QLineEdit* edit : {range.first, range.second}) {
            GETFECHA(edit, oAceptar);
            // With lFechasHoy, every date field starts at today's date.
            if (lFechasHoy) edit->setText(kit::dateToText(kit::today()));
        }
    // The ear-tag helper reads the health tags and, with crossbreds, the non-registered ewes.
    if (kit::AppData().lShowCrotal()) {
        oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
        if (kit::AppData().lCruce()) {
            // Added closed, so that lReuseDel can be set before the table opens.
            oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"),
                                 true, false);
            oDbfOtras->lReuseDel = true;
            oDbfOtras->open();
        }
    }
    if (serverRegisters_ && shell::ESSERVER()) shell::AUXGENBAJSERVER(this, *serverRegisters_);
    if (lGrafico) {
        if (shell::BOTONESPRNEXCEL()) {
            // The growth from the current size also moves the dialog's own buttons, so they keep
            // their place in the corner of the 700 by 400 form.
            const QSize grow = QSize(700, 400) - size();
            setFixedSize(700, 400);
            for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
                b->move(b->pos() + QPoint(grow.width(), grow.height()));
            shell::SETSIZEFORM(this);
        }
    } else {
        // The size limits are lifted so SHOWBTNPRNEXCEL can resize the dialog, which is then fixed
        // again at its new size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // A dialog with its own Ver/Excel/Cancelar (AddExcelButton) takes no second set.
        if (!lSoloVista && !findChild<QPushButton*>(QStringLiteral("oExcel"), Qt::FindDirectChildrenOnly))
            SHOWBTNPRNEXCEL(this);
        setFixedSize(size());
        // The report buttons replace Cancelar with a button of their own.
        oCancelar = findChild<QPushButton*>(QStringLiteral("oCancelar"));
        checks().skipTowardAlways(oCancelar);
    }
}

void ReportDialog::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // The focus order is set only on the first show; a dialog that Imprimir hides and shows again
    // keeps it.
    if (focoOrdenado_) return;
    focoOrdenado_ = true;
    kit::fieldsThenButtons(*this, oAceptar);
}

void ReportDialog::quitaFila(int y)
{
    // y < 0: the controls were moved up already (the flock band's own hiding).
    if (y >= 0)
        for (auto* w : oBevel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->y() > y) w->move(w->x(), w->y() - kRowHeight);
    oBevel1->resize(oBevel1->width(), oBevel1->height() - kRowHeight);
    setFixedSize(width(), height() - kRowHeight);
    for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) b->move(b->x(), b->y() - kRowHeight);
}

// --- checks

bool ReportDialog::FechaExit(QLineEdit* fecha)
{
    // An accepted date passes; otherwise the box explains the fault and the false return keeps the
    // check from passing.
    if (EDITFECHA(fecha)) return true;
    ERROR(fechaIncorrecta(fecha));
    return false;
}

bool ReportDialog::HastaExit(QLineEdit* desdeEdit, QLineEdit* hastaEdit, QWidget* next)
{
    // Leaving toward the field's lookup or reading button passes without any check.
    if (ESBTNLEE(hastaEdit, next) || kit::isLookupButton(hastaEdit, next)) return true;
    if (!FechaExit(hastaEdit)) return false;
    const xbase::Date hasta = kit::textToDate(hastaEdit->text());
    const xbase::Date desde = kit::textToDate(desdeEdit->text());
    // An empty until date passes; a filled one must not come before the from date.
    if (!hasta.empty() && hasta < desde) {
        ERROR(QStringLiteral("La fecha final no puede ser anterior a la inicial"));
        return false;
    }
    return true;
}

bool ReportDialog::RangosOk()
{
    for (const auto& [desde, hasta] : ranges_) {
        // The first field refused gets the focus while the checks are paused, so the move does not
        // fire the check of the field being left.
        QLineEdit* refused = !FechaExit(desde) ? desde : !HastaExit(desde, hasta, oAceptar) ? hasta : nullptr;
        if (refused) {
            kit::PauseChecks pause(checks());
            refused->setFocus();
            return false;
        }
    }
    return true;
}

bool ReportDialog::GanaderiaExit(QWidget*)
{
    // Only the server editions have the association's flocks to name.
    if (!shell::ESSERVER()) return true;
    auto* gan = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia"));
    auto* baja = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanBaja"));
    // A table that is missing or closed goes to GANSERVER as null.
    auto area = [](kit::TDbfDataSet* ds) { return ds && ds->isOpen() ? &ds->workArea() : nullptr; };
    // The flock named here is remembered, so that Imprimir can tell whether the label still
    // matches the field.
    ganaderiaNombrada_ = cGanaderia();
    oTxtGanaderia->setText(shell::GANSERVER(area(gan), area(baja), ganaderiaNombrada_));
    return true;
}

bool ReportDialog::FiltroProvincia(const QString& cProv, const QString& madre)
{
    // Asked for every record of a scan: each flock's province is looked up once per run.
    const QString flock = madre.left(2).toUpper();
    auto known = provincias_.find(flock);
    // A flock not yet seen is looked up once and cached, even when it has no province; provincias_
    // is cleared at each run.
    if (known == provincias_.end()) known = provincias_.emplace(flock, provinciaDe(flock)).first;
    // A flock with no province never passes; otherwise the province typed is compared after
    // trimming, so " 28" matches a stored "28".
    return known->second && *known->second == cProv.trimmed();
}

QString ReportDialog::ProvinciaGanaderia(const QString& flock)
{
    const QString code = flock.left(2).toUpper();
    auto known = provincias_.find(code);
    if (known == provincias_.end()) known = provincias_.emplace(code, provinciaDe(code)).first;
    // A flock with no province gives an empty text.
    return known->second.value_or(QString());
}

std::optional<QString> ReportDialog::provinciaDe(const QString& flock)
{
    auto sigla = [](xbase::WorkArea& a) { return SETTEXTO(a.getString("SIGLA")).trimmed().toUpper(); };
    auto provincia = [](xbase::WorkArea& a) { return SETTEXTO(a.getString("CPROVINCIA")).trimmed(); };
    // Current flocks are scanned first, and the first match ends the search.
    if (auto* gan = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia")); gan && gan->isOpen()) {
        xbase::WorkArea& a = gan->workArea();
        for (a.goTop(); !a.eof(); a.skip())
            if (sigla(a) == flock) return provincia(a);
    }
    // A flock that left may have moved: its last record decides.
    std::optional<QString> last;
    if (auto* baja = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanBaja")); baja && baja->isOpen()) {
        xbase::WorkArea& a = baja->workArea();
        // Each match overwrites the one before, so the last matching record wins.
        for (a.goTop(); !a.eof(); a.skip())
            if (sigla(a) == flock) last = provincia(a);
    }
    return last;
}

std::optional<kit::TDbfDataSet*> ReportDialog::AnimalExit(QLineEdit* edit, QWidget* next,
                                                          const std::vector<kit::TDbfDataSet*>& registros)
{
    // Three outcomes: nullopt when focus leaves toward a lookup button; null for an empty code or
    // a code no register finds; otherwise the first open register whose seek finds it.
    if (ESBTNLEE(edit, next) || kit::isLookupButton(edit, next)) return std::nullopt;
    const QString code = EXPSIGLA(edit->text());
    edit->setText(code);
    if (code.isEmpty()) return nullptr;
    // The key is padded or cut to 10 characters: "AB12" gets six blanks after it.
    const QString key = code.leftJustified(10, QLatin1Char(' '), true);
    for (kit::TDbfDataSet* ds : registros)
        if (ds && ds->isOpen() && ds->seek(kit::DbfKey(key))) return ds;
    return nullptr;
}

bool ReportDialog::EnFechas(xbase::Date fecha) const
{
    // Both bounds are inclusive.
    if (!dDesde.empty() && !dHasta.empty()) return dDesde <= fecha && fecha <= dHasta;
    if (!dDesde.empty()) return dDesde <= fecha;
    // Only an upper date: a record without a date is not "before" it.
    if (!dHasta.empty()) return !fecha.empty() && fecha <= dHasta;
    return true;
}

QString ReportDialog::cGanaderia() const
{
    // A hidden field counts as empty, so a band removed for the edition never filters; only the
    // first two characters name the flock.
    return oGanaderia && oGanaderia->isVisibleTo(const_cast<ReportDialog*>(this)) ? oGanaderia->text().left(2).trimmed().toUpper()
                                                                                  : QString();
}

QString ReportDialog::cProvincia() const
{
    return oProv && oProv->isVisibleTo(const_cast<ReportDialog*>(this)) ? oProv->text().trimmed().toUpper() : QString();
}

// An empty date gives "!", which sorts before any digit, so a seek from it starts before the first
// dated key; otherwise the date's dtos text is used.
std::string ReportDialog::ClaveDesde(xbase::Date desde) { return desde.empty() ? std::string("!") : desde.dtos(); }

std::string ReportDialog::ClaveTexto(const QString& desde)
{
    const QString t = desde.trimmed();
    // A blank text gives the same "!" start key; otherwise the trimmed text is converted by
    // GETTEXTO.
    return t.isEmpty() ? std::string("!") : GETTEXTO(t);
}

// --- running a report

void ReportDialog::AceptarClick() { Imprimir(false); }

QString ReportDialog::Titulo() const { return windowTitle(); }

void ReportDialog::Cabecera(QStringList& lines)
{
    // Only dialogs with a date range print the range in their heading.
    if (oDesde) CABLST(1, lines, dDesde, dHasta);
}

QString ReportDialog::Empresa() const
{
    // Without USOZOLTA there is no company line. Otherwise a typed flock gives its looked-up name,
    // lSoloPropia gives the farm's own flock, and in any other case cZolta is used.
    if (!shell::USOZOLTA()) return QString();
    if (!cGanaderia().isEmpty()) return oTxtGanaderia->text();
    // A list of the farm's own flock only: that flock counts as typed (a name the flock tables
    // do not give leaves the farm's own line).
    if (lSoloPropia) return shell::NOMBREGANADERIA(kit::AppData().cSigla());
    return cZolta;
}

void ReportDialog::Imprimir(const QVariant& salida)
{
    cTitulo = Titulo();
    // Each run asks the flock tables afresh, once per flock.
    provincias_.clear();
    // A refused date or criterion stops the run before anything is hidden.
    if (!RangosOk() || !CriteriosOk()) return;
    // Enter in the flock field runs the report without leaving it: the company line must name
    // the flock typed.
    if (oGanaderia && cGanaderia() != ganaderiaNombrada_) GanaderiaExit(oAceptar);
    // Hiding a dialog shown modally would end it: that one stays, behind the report. A dialog
    // run without being shown stays unseen.
    const bool hides = !lSinOcultar && !isModal() && isVisible();
    if (hides) hide();
    // Back on screen however the run ends: a failure on the way goes on to the error dialog.
    struct Vuelve {
        ReportDialog* form;
        bool hides;
        // The destructor runs whether Imprimir returns or throws, so a dialog hidden for the run
        // comes back in either case.
        ~Vuelve()
        {
            if (!hides) return;
            form->show();
            // The preview the run showed stays on top of the dialog, active.
            if (!raiseOwnedPreview(form)) form->activateWindow();
        }
    } vuelve{this, hides};
    // The preview belongs to this dialog, even while it is hidden.
    PreviewOwner propietario(this);
    // Empty fields give empty dates, which EnFechas and ClaveDesde treat as no limit.
    dDesde = oDesde ? kit::textToDate(oDesde->text()) : xbase::Date();
    dHasta = oHasta ? kit::textToDate(oHasta->text()) : xbase::Date();
    aCab.clear();
    Cabecera(aCab);
    // Declared first, so that the temporary tables close before it erases their files.
    ZtPrnSection seccion;
    // A register missing or damaged stops the run with a box that names it.
    common::sayingTableErrors([&] {
        // Emite runs only when Calcula reports success.
        if (Calcula(seccion)) Emite(salida, seccion);
    });
}

void EMITELISTADO(QWidget* owner, const QVariant& salida, const QString& empresa, bool apaisado, ZtPrnSection& seccion,
                  const std::function<void(ZtPrnEngine&)>& listado)
{
    std::unique_ptr<ZtPrnEngine> prn;
    // A text output is passed as a name to VELMORPRN; any other value is read as a bool.
    if (salida.typeId() == QMetaType::QString) prn = VELMORPRN(salida.toString(), owner);
    else prn = VELMORPRN(salida.toBool(), owner);
    SETPRNDEF(*prn, empresa);
    prn->lApaisado = apaisado;
    // The listing runs inside the section's Run, on the engine prepared here.
    seccion.Run([&] { listado(*prn); });
}

void ReportDialog::Emite(const QVariant& salida, ZtPrnSection& seccion)
{
    EMITELISTADO(this, salida, Empresa(), Apaisado(), seccion, [this](ZtPrnEngine& prn) { Listado(prn); });
}

bool CAMINA(xbase::WorkArea& area, const Seleccion& sel, kit::Progress* progreso, const std::function<void()>& accept)
{
    // The walk stops at the end of the file or when the while condition turns false. Records that
    // fail the for condition are skipped but still advance the bar.
    for (; !area.eof() && (!sel.bWhile || sel.bWhile()); area.skip()) {
        if (progreso) {
            progreso->Avanza();
            // Cancel returns false at once, leaving the area on the record reached.
            if (progreso->lCancelar()) return false;
        }
        if (!sel.bFor || sel.bFor()) accept();
    }
    return true;
}

bool ReportDialog::Recorre(xbase::WorkArea& area, const std::string& desde, const Seleccion& sel,
                           const std::function<void()>& accept)
{
    return Recorre(area, xbase::Value::ofString(desde), sel, accept);
}

bool ReportDialog::Recorre(xbase::WorkArea& area, const xbase::Value& desde, const Seleccion& sel,
                           const std::function<void()>& accept)
{
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    // An empty text key starts at the top instead of seeking.
    if (desde.type == xbase::ValueType::Char && desde.str.empty()) area.goTop();
    else area.seek(desde, true);
    const bool completo = CAMINA(area, sel, oScr.get(), accept);
    oScr->Close();
    // oScr is a member, reset after closing so that the next scan makes a fresh one.
    oScr.reset();
    return completo;
}

Recorrido ReportDialog::RecorridoDe(xbase::WorkArea& area, const std::string& desde, const Seleccion& sel)
{
    // The area is captured by reference and must outlive the returned walk; the key and the
    // selection are copied.
    return [this, &area, desde, sel](const std::function<void()>& accept) { return Recorre(area, desde, sel, accept); };
}

bool ReportDialog::RecorrePropias(const TRegistrosPropios& registros, bool fundir,
                                  const std::function<void(QChar, TDbfLookup&)>& accept)
{
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    const bool completo = RECORREPROPIAS(registros, kit::AppData().cSigla(), fundir, [&](QChar fichero, TDbfLookup& r) {
        oScr->Avanza();
        // Cancel stops the walk before the current record is accepted.
        if (oScr->lCancelar()) return false;
        accept(fichero, r);
        return true;
    });
    oScr->Close();
    oScr.reset();
    return completo;
}

Seleccion ReportDialog::SeleccionPartos(xbase::WorkArea& area) const
{
    Seleccion sel;
    const xbase::Date hasta = dHasta;
    const int fecha = area.fieldIndexOrThrow("FechaParto");
    // With an until date the scan stops at the first birth after it, so the area must be ordered
    // by FechaParto; without one it runs to the end.
    if (!hasta.empty()) sel.bWhile = [&area, hasta, fecha] { return area.getDate(fecha) <= hasta; };
    sel.bFor = FiltroGanaderia(area);
    return sel;
}

Seleccion ReportDialog::SeleccionNumeros(xbase::WorkArea& area, const QString& hastaText) const
{
    Seleccion sel;
    const std::string hasta = GETTEXTO(hastaText.trimmed());
    const int numero = area.fieldIndexOrThrow("NumProv");
    // The text comparison of the old engine: the stored number cut to the length typed.
    if (!hasta.empty())
        sel.bWhile = [&area, hasta, numero] { return area.getString(numero).substr(0, hasta.size()) <= hasta; };
    sel.bFor = FiltroGanaderia(area);
    return sel;
}

void ReportDialog::CabeceraNumProv(QStringList& lines, const QLineEdit* desde, const QLineEdit* hasta)
{
    CABLST(3, lines, desde->text().trimmed(), hasta->text().trimmed(), QStringLiteral("número"));
}

std::pair<std::string, Seleccion> ReportDialog::PosicionaNumProv(xbase::WorkArea& area, const QLineEdit* desde,
                                                                 const QLineEdit* hasta) const
{
    // The NumProv order is set first because the stop condition of SeleccionNumeros needs records
    // in number order.
    area.setOrder("NumProv");
    return {ClaveTexto(desde->text()), SeleccionNumeros(area, hasta->text())};
}

std::function<bool()> ReportDialog::FiltroGanaderia(xbase::WorkArea& area) const
{
    const std::string flock = GETTEXTO(cGanaderia());
    // No flock typed gives an empty function, which CAMINA takes as accepting every record.
    if (flock.empty()) return {};
    const int madre = area.fieldIndexOrThrow("Madre");
    // A record passes when its mother's code starts with the flock's letters.
    return [&area, flock, madre] { return area.getString(madre).starts_with(flock); };
}

// --- temporary tables

TTmpTabla::TTmpTabla(ZtPrnSection& seccion, const std::vector<xbase::FieldDef>& campos, const QString& prefijo)
{
    const QString file = seccion.NewTemp(prefijo, QStringLiteral("dat"));
    // Each table's index gets its own temporary name from the section.
    index_ = seccion.NewTemp(QStringLiteral("~velmor"), QStringLiteral("ind"));
    // The name was reserved by creating the file; the table takes its place.
    QFile::remove(file);
    xbase::WorkArea::create(file.toStdString(), campos);
    area_ = xbase::WorkArea::open(file.toStdString(), {false, false, {}});
}

// The table goes with the run: what it held is not wanted, so a write that fails while it is
// let go loses nothing.
TTmpTabla::~TTmpTabla()
{
    try {
        area_->close();
    } catch (const std::exception&) {
    }
}

void TTmpTabla::Indexa(const QString& clave)
{
    // A single tag named orden on the given key; the area is set to that order and moved to its
    // top.
    area_->createIndex(index_.toStdString(), {{"orden", clave.toStdString(), "", false, false}});
    area_->setOrder(1);
    area_->goTop();
}

// --- output helpers

namespace {

// Where a title shows on paper (tenths of a millimetre), from its column and alignment; it
// runs out of a column too narrow for it on the side away from its alignment.
std::pair<double, double> TitleReach(ZtPrnEngine& prn, const QString& titulo, const PrnCol& col, int align)
{
    // Scaled by 10 to the tenths of a millimetre that the columns use.
    const double w = prn.TextWidth(titulo) * 10;
    // For a column at 100 with width 200 and a title 300 wide: right alignment gives 0 to 300, and
    // centring gives 50 to 350.
    const double left = align == PrnRight ? col.nLeft + col.nWidth - w : align == PrnCenter ? col.nLeft + (col.nWidth - w) / 2 : col.nLeft;
    return {left, left + w};
}

// The title in two lines split at the blank that leaves the wider of them narrowest; the
// title alone when it has no blank.
QStringList TitleLines(ZtPrnEngine& prn, const QString& titulo)
{
    QStringList best{titulo};
    double bestWidth = prn.TextWidth(titulo);
    // Each blank is tried as the split point: "Fecha de parto" tries "Fecha" / "de parto" and
    // "Fecha de" / "parto", keeping the split whose wider line is narrowest.
    for (qsizetype at = titulo.indexOf(QLatin1Char(' ')); at > 0; at = titulo.indexOf(QLatin1Char(' '), at + 1)) {
        const QString a = titulo.left(at).trimmed(), b = titulo.mid(at + 1).trimmed();
        // A split with nothing on one side, from repeated or trailing blanks, is skipped.
        if (a.isEmpty() || b.isEmpty()) continue;
        const double w = std::max(prn.TextWidth(a), prn.TextWidth(b));
        // A split is kept only if it is strictly narrower than the best so far, starting from the
        // one-line width.
        if (w < bestWidth) {
            bestWidth = w;
            best = QStringList{a, b};
        }
    }
    return best;
}

// Each title's lines: on paper a title that would run into the next one goes in two lines,
// its first line over the others' row; a spreadsheet's cells (no widths there) take them whole.
std::vector<QStringList> TitleLayout(ZtPrnEngine& prn, const QStringList& titulos, const std::function<int(int)>& align)
{
    // Titles beyond the last column keep a single line.
    const int n = int(std::min(size_t(titulos.size()), prn.aCols.size()));
    std::vector<QStringList> lineas(size_t(titulos.size()));
    for (int i = 0; i < titulos.size(); ++i) {
        lineas[size_t(i)] = {titulos[i]};
        if (i >= n || titulos[i].isEmpty()) continue;
        const auto [left, right] = TitleReach(prn, titulos[i], prn.aCols[size_t(i)], align(i));
        bool choca = false;
        // Only the neighbours on either side can force a split.
        for (int j : {i - 1, i + 1}) {
            if (j < 0 || j >= n || titulos[j].trimmed().isEmpty()) continue;
            const auto [l, r] = TitleReach(prn, titulos[j], prn.aCols[size_t(j)], align(j));
            // Two reaches overlap when the smaller right edge lies past the larger left edge;
            // edges that only touch do not count.
            choca = choca || (std::min(right, r) > std::max(left, l));
        }
        if (choca) lineas[size_t(i)] = TitleLines(prn, titulos[i]);
    }
    return lineas;
}

} // namespace

PrnBlock SubCabecera(const QStringList& titulos, const std::vector<int>& alineacion)
{
    // The titles' lines as the last page laid them out: every page of a list has the same
    // columns and font, and is not measured again.
    struct Trazado {
        std::vector<std::pair<double, double>> cols;
        double alto = -1;
        std::vector<QStringList> lineas;
    };
    auto trazado = std::make_shared<Trazado>();
    return [titulos, alineacion, trazado](ZtPrnEngine& prn) {
        const bool bold = prn.Bold(true);
        auto align = [&](int i) { return size_t(i) < alineacion.size() ? alineacion[size_t(i)] : PrnLeft; };
        std::vector<std::pair<double, double>> cols;
        for (const PrnCol& c : prn.aCols) cols.emplace_back(c.nLeft, c.nWidth);
        const double alto = prn.GetAltoLinea();
        // Measured again only when the columns or the line height change; the shared pointer keeps
        // the cache from one call of the block to the next.
        if (cols != trazado->cols || alto != trazado->alto) *trazado = {std::move(cols), alto, TitleLayout(prn, titulos, align)};
        const std::vector<QStringList> lineas = trazado->lineas;
        bool dos = false;
        for (const QStringList& l : lineas) dos = dos || l.size() > 1;
        const PrnText kind = prn.SetTextKind(PrnText::ColumnTitle);
        // With no split title only row 1 prints. Otherwise row 0 holds each split title's first
        // line and blanks for the rest, and row 1 holds every last line.
        for (int fila = dos ? 0 : 1; fila < 2; ++fila) {
            prn.ColLinea();
            for (int i = 0; i < titulos.size(); ++i) {
                if (align(i) == PrnCenter) prn.Center();
                else if (align(i) == PrnRight) prn.Right();
                const QStringList& l = lineas[size_t(i)];
                prn.ColPrintStr(fila == 1 ? l.last() : l.size() > 1 ? l.first() : QString());
                // Alignment goes back to left after each cell.
                prn.Left();
            }
        }
        // Bold and the text kind are restored around the rule drawn under the titles.
        prn.Bold(bold);
        prn.ColRaya();
        prn.SetTextKind(kind);
    };
}

void TCodigosPorLinea::Imprime(const QStringList& celdas)
{
    // A new line starts whenever the count is a multiple of porLinea_: with 4 per line, counts 0,
    // 4 and 8 start lines.
    if (n_ % porLinea_ == 0) prn_.ColLinea();
    prn_.ColPrintStr(celdas);
    ++n_;
}

bool EXISTEPLANTILLA(const QString& nombre)
{
    // Templates are looked for in Formatos under the program folder, or under the current folder
    // when no program folder is set.
    const QString program = prnEntorno().cProgramDir.isEmpty() ? QDir::currentPath() : prnEntorno().cProgramDir;
    // The name is found whatever its case, accented letters included, as Windows finds it.
    const QDir formatos(QString::fromStdString(xbase::resolvePath((program + QStringLiteral("/Formatos")).toStdString())));
    const QStringList files = formatos.entryList(QDir::Files);
    return std::any_of(files.begin(), files.end(), [&](const QString& f) { return f.compare(nombre, Qt::CaseInsensitive) == 0; });
}

void EXCELPLANTILLA(const QString& titulo, const QString& nombre, const std::function<void(TZtExcel&)>& plantilla,
                    const std::function<void(TZtExcel&)>& plano)
{
    const bool hayPlantilla = EXISTEPLANTILLA(nombre);
    try {
        TZtExcel excel;
        // With a template, the workbook is a column chart whose Datos sheet is filled; without
        // one, a plain Hoja1 sheet is filled.
        if (hayPlantilla) {
            excel.NewChartTemplate(TZtExcel::ChartColumn);
            excel.OcultarAvisos();
            excel.Hoja(QStringLiteral("Datos"));
            plantilla(excel);
        } else {
            excel.NuevaHoja(QStringLiteral("Hoja1"));
            plano(excel);
        }
        // The error is cleared before Show so that only Show's own error counts; it is thrown so
        // that it reaches the single error box.
        excel.cError.clear();
        excel.Show(titulo);
        if (!excel.cError.isEmpty()) throw std::runtime_error(excel.cError.toStdString());
    } catch (const std::exception&) {
        ERROR(QStringLiteral("Se ha producido un error generando los datos en Excel"));
    }
}

} // namespace reports
