#pragma once
// The print preview: pages of a report shown with zoom, page navigation, printing of all
// pages, one page, a range or through the print dialog, and "Pdf".

#include <QDialog>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QAction;
namespace kit { class PageDoc; }

class ZtPreviewControl : public QWidget {
    Q_OBJECT
public:
    // The zoom list: numeric factors first, then the three fit modes.
    static const QStringList& ZoomTexts();
    enum { ZoomPagina = 7, ZoomAncho = 8, ZoomAlto = 9 };

    explicit ZtPreviewControl(std::shared_ptr<kit::PageDoc> doc, QWidget* parent = nullptr);
    ~ZtPreviewControl() override;

    int nPage = 1;
    int nZoomIndex = ZoomAncho;

    int PageCount() const;
    void First();
    void Prior();
    void Next();
    void Last();
    void GoPage(int page);
    void SetZoomIndex(int index);
    void ZoomIn();
    void ZoomOut();
    // The scale of the page shown, in screen pixels per tenth of a millimetre.
    double ZoomFactor() const;

    void PrintAll();
    void PrintPage();
    // An impossible range beeps and prints nothing; returns whether it printed.
    bool PrintRange(int desde, int hasta);
    void PrintRangeDialog();
    void PrintDialog();
    // "Pdf": every page into a PDF file (asked for when empty), then opened.
    bool PrintPdf(const QString& fichero = {});

    // The printer the preview prints on (tests point it at a file).
    QPrinter& Printer();
    // The PDF file offered for the document: named after its title, where the program's written
    // lists and workbooks go.
    QString PdfOfrecido() const;
    // The name with ".pdf" added unless it ends so already (in any case).
    static QString ConPdf(const QString& fichero);

    QAction* actFirst() const { return aFirst_; }
    QAction* actPrior() const { return aPrior_; }
    QAction* actNext() const { return aNext_; }
    QAction* actLast() const { return aLast_; }
    QComboBox* zoomList() const { return zoom_; }
    QLabel* pageLabel() const { return label_; }

signals:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Refresh();
    std::shared_ptr<kit::PageDoc> doc_;
    std::unique_ptr<QPrinter> printer_;
    QScrollArea* scroll_ = nullptr;
    QWidget* page_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QLabel* label_ = nullptr;
    QAction *aFirst_ = nullptr, *aPrior_ = nullptr, *aNext_ = nullptr, *aLast_ = nullptr;
    double lastFactor_ = 0;
    friend class ZtPreviewPage;
};

class TPreviewControl : public ZtPreviewControl {
    Q_OBJECT
public:
    using ZtPreviewControl::ZtPreviewControl;
};

// The first-page / last-page prompt of "print a range".
class TZtDlgRango : public QDialog {
    Q_OBJECT
public:
    TZtDlgRango(int paginas, QWidget* parent = nullptr);
    QSpinBox* oDesde = nullptr;
    QSpinBox* oHasta = nullptr;
};

// The preview window that holds the control.
class TZtPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit TZtPreviewWindow(std::shared_ptr<kit::PageDoc> doc, QWidget* parent = nullptr);
    TPreviewControl* oPreview = nullptr;
};
