/*
 * Shows a report's pages in a scrolling widget, with a toolbar and keys for paging, zoom, printing
 * and PDF export. ZtPreviewControl holds the shared page document and a high-resolution printer.
 * Every page or zoom change ends in Refresh, which clamps the page, enables the arrows, sets the
 * label and resizes the ZtPreviewPage that paints the current page at the zoom factor. Every
 * printer action passes through PrintRange, which checks the range before ztPrnPrint; "Pdf" goes
 * through ztPrnPdf instead. TZtDlgRango asks for a range, and TZtPreviewWindow hosts the control
 * as a dialog that closes on closeRequested.
 */
#include "printing/ZtPreviewControl.h"

#include "printing/VelmorPrn.h"
#include "printing/ZtPrnProgress.h"
#include "printing/ZtPrnUi.h"
#include "kit/PageCanvas.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The page widget itself, sized by Refresh; it reads its owner's document and page through
// friendship.
class ZtPreviewPage : public QWidget {
public:
    // Created without a parent: QScrollArea::setWidget reparents it and takes ownership.
    explicit ZtPreviewPage(ZtPreviewControl* owner) : QWidget(nullptr), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // renderPage counts pages from zero while nPage counts from one, and the page fills the
        // whole widget, so the widget's size alone sets the scale.
        kit::renderPage(p, *owner_->doc_, owner_->nPage - 1, QRectF(rect()));
    }

private:
    ZtPreviewControl* owner_;
};

namespace {

// A printer seen from the front: the sheet going in at the top, the body with its light, and
// the printed sheet coming out below.
QIcon printerIcon()
{
    // Drawn once per icon size on a 24-unit grid that is scaled to the size; at 16 px the factor
    // is 16/24 ≈ 0.67.
    QIcon icon;
    for (const int lado : {16, 24, 32, 48}) {
        QPixmap pm(lado, lado);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(lado / 24.0, lado / 24.0);
        const QPen borde(QColor(60, 60, 60), 1);
        p.setPen(borde);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 1.5, 11, 8));   // the sheet going in
        p.setBrush(QColor(120, 125, 135));
        p.drawRoundedRect(QRectF(1.5, 8.5, 21, 10), 2, 2);   // the body
        p.setBrush(QColor(70, 75, 85));
        p.drawRect(QRectF(4.5, 15.5, 15, 2));   // the slot
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 190, 70));
        p.drawEllipse(QRectF(18, 10.5, 2.5, 2.5));   // the light
        p.setPen(borde);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 16.5, 11, 6));   // the printed sheet
        p.setPen(QPen(QColor(40, 90, 180), 1));
        for (const double y : {18.5, 20.5})
            p.drawLine(QPointF(8, y), QPointF(16, y));
        // The painter must be finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

// Entries 0 to 6 are percentages in descending order, and 7 to 9 are the fit modes matching
// ZoomPagina, ZoomAncho and ZoomAlto; ZoomIn and ZoomOut depend on that order.
const QStringList& ZtPreviewControl::ZoomTexts()
{
    static const QStringList t{QStringLiteral("500"), QStringLiteral("200"), QStringLiteral("150"),
                               QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("25"),
                               QStringLiteral("10"), QStringLiteral("Página completa"),
                               QStringLiteral("Ancho de página"), QStringLiteral("Alto de página")};
    return t;
}

// A null document is replaced by an empty one, so doc_ is never null for painting or PageCount.
ZtPreviewControl::ZtPreviewControl(std::shared_ptr<kit::PageDoc> doc, QWidget* parent)
    : QWidget(parent), doc_(doc ? std::move(doc) : std::make_shared<kit::PageDoc>()),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(24, 24));
    aFirst_ = bar->addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primera página"),
                             this, [this] { First(); });
    aPrior_ = bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Página anterior"),
                             this, [this] { Prior(); });
    aNext_ = bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Página siguiente"),
                            this, [this] { Next(); });
    aLast_ = bar->addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Última página"),
                            this, [this] { Last(); });
    bar->addSeparator();

    auto* pdf = new QToolButton(bar);
    pdf->setText(QStringLiteral("Pdf"));
    connect(pdf, &QToolButton::clicked, this, [this] { PrintPdf(); });
    QStringList pdfPrinters;
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        if (n.contains(QLatin1String("PDF"), Qt::CaseInsensitive))
            pdfPrinters << n;
    // A menu of PDF printers appears only when there are two or more; otherwise the button only
    // exports a file through PrintPdf.
    if (pdfPrinters.size() > 1) {
        auto* m = new QMenu(pdf);
        for (const QString& n : pdfPrinters)
            m->addAction(n, this, [this, n] {
                // Print on that printer, then give the preview its own printer back.
                const QString old = printer_->printerName();
                printer_->setPrinterName(n);
                PrintAll();
                printer_->setPrinterName(old);
            });
        pdf->setMenu(m);
        pdf->setPopupMode(QToolButton::MenuButtonPopup);
    }
    bar->addWidget(pdf);

    auto* prn = new QToolButton(bar);
    prn->setText(QStringLiteral("Imprimir"));
    prn->setObjectName(QStringLiteral("oImprimir"));
    prn->setIcon(printerIcon());
    prn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* pm = new QMenu(prn);
    pm->addAction(QStringLiteral("Todas las páginas"), this, [this] { PrintAll(); });
    pm->addAction(QStringLiteral("Página actual"), this, [this] { PrintPage(); });
    pm->addAction(QStringLiteral("Rango de páginas..."), this, [this] { PrintRangeDialog(); });
    pm->addAction(QStringLiteral("Imprimir..."), this, [this] { PrintDialog(); });
    prn->setMenu(pm);
    prn->setPopupMode(QToolButton::MenuButtonPopup);
    // Clicking the main part of the button prints every page; the arrow offers the other choices.
    connect(prn, &QToolButton::clicked, this, [this] { PrintAll(); });
    bar->addWidget(prn);
    bar->addSeparator();

    zoom_ = new QComboBox(bar);
    zoom_->addItems(ZoomTexts());
    zoom_->setCurrentIndex(nZoomIndex);
    // activated fires only on a user's choice, so the setCurrentIndex inside SetZoomIndex does not
    // call back here.
    connect(zoom_, &QComboBox::activated, this, [this](int i) { SetZoomIndex(i); });
    bar->addWidget(zoom_);
    bar->addSeparator();
    label_ = new QLabel(bar);
    label_->setMinimumWidth(120);
    bar->addWidget(label_);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Salir"), this, [this] { emit closeRequested(); });

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    page_ = new ZtPreviewPage(this);
    scroll_->setWidget(page_);
    // The fit modes follow the viewport itself: it is laid out after this control's own resize
    // and narrows again when a scroll bar appears.
    scroll_->viewport()->installEventFilter(this);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(bar);
    lay->addWidget(scroll_, 1);
    // Runs last because it touches the actions, the label, the scroll area and the page widget.
    Refresh();
}

ZtPreviewControl::~ZtPreviewControl() = default;

int ZtPreviewControl::PageCount() const { return doc_->pageCount(); }

void ZtPreviewControl::GoPage(int page)
{
    // std::clamp needs the upper bound to be at least 1, so an empty document leaves nPage
    // untouched. With 12 pages, Next on page 12 asks for 13 and stays on 12.
    if (PageCount() == 0)
        return;
    nPage = std::clamp(page, 1, PageCount());
    Refresh();
}

void ZtPreviewControl::First() { GoPage(1); }
void ZtPreviewControl::Prior() { GoPage(nPage - 1); }
void ZtPreviewControl::Next() { GoPage(nPage + 1); }
void ZtPreviewControl::Last() { GoPage(PageCount()); }

void ZtPreviewControl::SetZoomIndex(int index)
{
    // Keeps the index within the ten zoom entries, 0 to 9.
    nZoomIndex = std::clamp(index, 0, int(ZoomTexts().size()) - 1);
    zoom_->setCurrentIndex(nZoomIndex);
    Refresh();
}

double ZtPreviewControl::ZoomFactor() const
{
    const QSizeF paper = doc_->paper;
    // An inch is 254 tenths of a millimetre; at 96 dpi this gives 0.378 px per tenth, so 100%
    // shows an A4 width of 2100 tenths as about 794 px.
    const double pxPerTenth = logicalDpiX() / 254.0;
    // The 8 px margin keeps a fitted page a little smaller than the viewport. Example: viewport
    // 800×600 becomes 792×592, and for A4 (2100×2970) full-page mode gives min(0.377, 0.199) =
    // 0.199.
    const QSize view = scroll_->viewport()->size() - QSize(8, 8);
    switch (nZoomIndex) {
    case ZoomPagina:
        return std::min(view.width() / paper.width(), view.height() / paper.height());
    case ZoomAncho:
        return view.width() / paper.width();
    case ZoomAlto:
        return view.height() / paper.height();
    default:
        return ZoomTexts()[nZoomIndex].toDouble() / 100.0 * pxPerTenth;
    }
}

void ZtPreviewControl::ZoomIn()
{
    // From a fit mode the step goes to the nearest numeric entry above the current factor.
    const double pxPerTenth = logicalDpiX() / 254.0;
    // Turns the factor back into a percentage so that it can be compared with the list entries.
    const double cur = ZoomFactor() / pxPerTenth * 100.0;
    // Checks the percentages from the smallest ("10") upward and picks the first one above the
    // current value; a width fit at 66% steps to 100, and at 500 nothing changes. The 0.01
    // tolerance stops an entry from matching itself after the round trip.
    for (int i = ZoomPagina - 1; i >= 0; --i)
        if (ZoomTexts()[i].toDouble() > cur + 0.01) {
            SetZoomIndex(i);
            return;
        }
}

void ZtPreviewControl::ZoomOut()
{
    const double pxPerTenth = logicalDpiX() / 254.0;
    const double cur = ZoomFactor() / pxPerTenth * 100.0;
    // Checks from 500 downward and picks the first entry below the current value; at 10 nothing
    // changes.
    for (int i = 0; i < ZoomPagina; ++i)
        if (ZoomTexts()[i].toDouble() < cur - 0.01) {
            SetZoomIndex(i);
            return;
        }
}

void ZtPreviewControl::Refresh()
{
    const int n = PageCount();
    // With no pages nPage is not clamped; all four arrows are then disabled and the label reads
    // "Página 0 de 0".
    if (n > 0)
        nPage = std::clamp(nPage, 1, n);
    aFirst_->setEnabled(nPage > 1);
    aPrior_->setEnabled(nPage > 1);
    aNext_->setEnabled(nPage < n);
    aLast_->setEnabled(nPage < n);
    label_->setText(QStringLiteral("Página %1 de %2").arg(n ? nPage : 0).arg(n));
    const double f = ZoomFactor();
    lastFactor_ = f;
    // The size is the paper in tenths times the factor, at least 1×1; A4 width at 0.378 becomes
    // 793 px.
    page_->resize(std::max(1, int(doc_->paper.width() * f)), std::max(1, int(doc_->paper.height() * f)));
    page_->update();
}

bool ZtPreviewControl::eventFilter(QObject* watched, QEvent* e)
{
    // Only the fit modes (index 7 and above) depend on the viewport size, so a resize re-runs
    // Refresh only for them.
    if (e->type() == QEvent::Resize && scroll_ && watched == scroll_->viewport() && nZoomIndex >= ZoomPagina)
        Refresh();
    return QWidget::eventFilter(watched, e);
}

QPrinter& ZtPreviewControl::Printer() { return *printer_; }

QString ZtPreviewControl::PdfOfrecido() const
{
    QString def = doc_->title;
    // Removes the characters that Windows forbids in file names; a title of "Ventas 1/2" offers
    // "Ventas 12", and a blank title offers "Listado".
    def.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    if (def.trimmed().isEmpty())
        def = QStringLiteral("Listado");
    return PRNOUTPUTDIR() + def + QStringLiteral(".pdf");
}

QString ZtPreviewControl::ConPdf(const QString& fichero)
{
    // An empty name stays empty, so a cancelled choice is still recognisable. "a.PDF" is kept as
    // it is, and "informe" becomes "informe.pdf".
    if (fichero.isEmpty() || QFileInfo(fichero).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return fichero;
    return fichero + QStringLiteral(".pdf");
}

bool ZtPreviewControl::PrintRange(int desde, int hasta)
{
    // An empty document fails here too, because PrintAll asks for pages 1 to 0.
    if (desde < 1 || hasta > PageCount() || desde > hasta) {
        ztPrnUi().beep();
        return false;
    }
    // Cancelled by its user, nothing is printed and nothing told.
    const PrnOutcome out = ztPrnPrint(*printer_, *doc_, desde, hasta);
    if (out == PrnOutcome::Failed)
        ztPrnUi().error(QStringLiteral("No se ha podido imprimir el listado"));
    return out == PrnOutcome::Done;
}

void ZtPreviewControl::PrintAll() { PrintRange(1, PageCount()); }
void ZtPreviewControl::PrintPage() { PrintRange(nPage, nPage); }

void ZtPreviewControl::PrintRangeDialog()
{
    TZtDlgRango dlg(PageCount(), this);
    if (dlg.exec() == QDialog::Accepted)
        PrintRange(dlg.oDesde->value(), dlg.oHasta->value());
}

void ZtPreviewControl::PrintDialog()
{
    // Fills the dialog's page fields with the whole document.
    printer_->setFromTo(1, PageCount());
    QPrintDialog dlg(printer_.get(), this);
    // The minimum is held at 1 so that an empty document still gives the dialog a valid range.
    dlg.setMinMax(1, std::max(1, PageCount()));
    // Printing to a file offers the file where the Pdf button offers it, unless one was chosen
    // before: the dialog fills in its own name once it is on screen.
    if (printer_->outputFileName().isEmpty())
        QMetaObject::invokeMethod(
            &dlg,
            [&dlg, f = PdfOfrecido()] {
                // If the dialog has no child of that name, nothing is changed.
                if (auto* nombre = dlg.findChild<QLineEdit*>(QStringLiteral("filename")))
                    nombre->setText(QDir::toNativeSeparators(f));
            },
            Qt::QueuedConnection);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (printer_->outputFormat() == QPrinter::PdfFormat)
        printer_->setOutputFileName(ConPdf(printer_->outputFileName()));
    int desde = 1, hasta = PageCount();
    // All pages, and any other range kind besides these two, print the whole document.
    if (printer_->printRange() == QPrinter::PageRange) {
        desde = printer_->fromPage();
        hasta = printer_->toPage();
    } else if (printer_->printRange() == QPrinter::CurrentPage) {
        desde = hasta = nPage;
    }
    PrintRange(desde, hasta);
}

bool ZtPreviewControl::PrintPdf(const QString& fichero)
{
    QString f = fichero;
    if (f.isEmpty()) {
        // Only a file chosen here is opened afterwards; a name passed in is written without a
        // dialog and without being opened. Cancelling returns false.
        f = QFileDialog::getSaveFileName(this, QStringLiteral("Pdf"), PdfOfrecido(), QStringLiteral("PDF (*.pdf)"));
        if (f.isEmpty())
            return false;
        // A name typed without its extension still makes a file the desktop opens.
        f = ConPdf(f);
    }
    const PrnOutcome out = ztPrnPdf(f, *doc_);
    if (out == PrnOutcome::Failed)
        ztPrnUi().error(QStringLiteral("Error al crear el fichero: ") + f);
    else if (out == PrnOutcome::Done && fichero.isEmpty())
        ztPrnUi().openFile(f, window());
    return out == PrnOutcome::Done;
}

void ZtPreviewControl::keyPressEvent(QKeyEvent* e)
{
    // The letters choose the fit modes directly, and + and - step through the percentages.
    switch (e->key()) {
    case Qt::Key_Escape: emit closeRequested(); return;
    case Qt::Key_A: SetZoomIndex(ZoomPagina); return;
    case Qt::Key_L: SetZoomIndex(ZoomAncho); return;
    case Qt::Key_T: SetZoomIndex(ZoomAlto); return;
    case Qt::Key_I: PrintAll(); return;
    case Qt::Key_S: PrintDialog(); return;
    case Qt::Key_P: PrintPdf(); return;
    case Qt::Key_PageDown: Next(); return;
    case Qt::Key_PageUp: Prior(); return;
    case Qt::Key_Home: First(); return;
    case Qt::Key_End: Last(); return;
    case Qt::Key_Plus: ZoomIn(); return;
    case Qt::Key_Minus: ZoomOut(); return;
    // Unhandled keys go to the base class so they can reach the parent widget.
    default: QWidget::keyPressEvent(e);
    }
}

TZtDlgRango::TZtDlgRango(int paginas, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Imprimir"));
    auto* form = new QFormLayout(this);
    oDesde = new QSpinBox(this);
    oHasta = new QSpinBox(this);
    for (QSpinBox* s : {oDesde, oHasta}) {
        // The range is 1 to the page count, capped at 99999 and at least 1. With 0 pages it is
        // 1..1, and PrintRange then beeps because 1 exceeds the count.
        s->setRange(1, std::max(1, std::min(paginas, 99999)));
        s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
    oDesde->setValue(1);
    oHasta->setValue(std::max(1, paginas));
    form->addRow(QStringLiteral("Desde la página:"), oDesde);
    form->addRow(QStringLiteral("Hasta la página:"), oHasta);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(bb);
}

TZtPreviewWindow::TZtPreviewWindow(std::shared_ptr<kit::PageDoc> doc, QWidget* parent) : QDialog(parent)
{
    // A null or untitled document gives just "Vista preliminar"; the control then shows an empty
    // document.
    setWindowTitle(QStringLiteral("Vista preliminar") + (doc && !doc->title.isEmpty() ? QStringLiteral(" - ") + doc->title : QString()));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    oPreview = new TPreviewControl(std::move(doc), this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(oPreview);
    // Escape and "Salir" both emit closeRequested, which closes this dialog.
    connect(oPreview, &ZtPreviewControl::closeRequested, this, &QDialog::close);
    resize(900, 700);
    // Focus goes to the control so that its keys reach keyPressEvent.
    oPreview->setFocus();
}
