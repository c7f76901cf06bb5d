#pragma once
// The reader operations: readings download, equivalence and message tables, reader information.
#include "Comunicacions.h"

#include <QList>
#include <QPair>
#include <QString>

class TdmLocal;

using GridRow = QPair<QString, QString>;

// The program's dialogs: the window shows real ones, tests script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual bool ask(const QString& text) = 0;          // Yes/No question
    virtual void error(const QString& text) = 0;        // error icon
    virtual void information(const QString& text) = 0;  // information icon
    virtual void message(const QString& text) = 0;      // plain box
    virtual QString openFileName(const QString& folder) = 0;  // empty when cancelled
    virtual QString saveFileName(const QString& folder) = 0;
    virtual int chooseLanguage() = 0;  // 1 to 3
    virtual void configure() = 0;      // the settings dialog
};

// What the operations need from the screen besides dialogs.
class OperatorUi : public Dialogs {
public:
    enum class Grid { None, Equivalences, Messages };

    virtual void showGrid(Grid grid, const QList<GridRow>& rows) = 0;
    virtual void selectRow(int row) = 0;  // data rows count from 1
    virtual void busy(bool on) = 0;
};

class Operacions {
public:
    Operacions(Comunicacions& link, TdmLocal& dm, OperatorUi& ui);

    // Pause before each uploaded row, which gives the reader time to store the previous one.
    void setRowPause(int milliseconds) { rowPause_ = milliseconds; }

    void AcDownloadExecute();
    bool StoreReadings();
    void OpcioMenuVeureLecturesClick();
    void Uploadequivalencies();
    void Uploadmessages();
    void Downloadequivalencies();
    void OpcioMenuVeureEquivalenciesClick();
    void OpcioMenuVeureNumeroSerieClick();
    void OpcioMenuVersioMovitagClick();

    // The readings file written by the last StoreReadings.
    QString lastReadingsFile() const { return lastReadingsFile_; }

    // Reads an equivalence or message table file into grid rows.
    static QList<GridRow> ReadTableFile(const QString& path, bool messages, bool* ok);

private:
    // The folder of the readings files (the current folder when none is set) and the
    // working copy of a download beside them.
    QString readingsFolder() const;
    QString workingCopy() const;
    bool makeReadingsFolder() const;
    void upload(bool messages);
    void view(const QByteArray& command, const QString& ack, Comunicacions::Ack rule);

    Comunicacions& link_;
    TdmLocal& dm_;
    OperatorUi& ui_;
    QString lastReadingsFile_;
    int readingsStored_ = 0;
    int rowPause_ = 60;
};
