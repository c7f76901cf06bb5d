#pragma once
// The group of a form's data sets. It owns none of them: it only knows them, so that the
// form's closing closes every table the form opened and no table stays open between screens.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace kit {

class TDbfDataSet;

class TCdxDataSource : public QObject {
    Q_OBJECT
public:
    // `form` is the owner. When it is a dialog (every TForm is), its closing closes the data
    // sets of this source.
    explicit TCdxDataSource(QObject* form);
    ~TCdxDataSource() override;

    // The data sets on this source, in the order they joined it (destroyed ones drop out).
    QList<QPointer<TDbfDataSet>> aDataSets;

    // Closes every data set of the source (pending changes are cancelled), each even when one
    // fails; the first failed write is told and false returned. Never throws: it runs as the
    // dialog finishes.
    bool closeAll() noexcept;

    // The way a screen opens one of its tables, in one call: a new data set on this source over
    // the table with its compound index (its first tag controlling), opened shared at once. A
    // writable one reuses deleted records on append. The object name is the screen's member
    // name, by which shared lookups find the screen's tables. Throws as TDbfDataSet::open().
    TDbfDataSet* openTable(const QString& member, const QString& file, const QString& index, bool readOnly);
    // The same with names written in the code.
    TDbfDataSet* openTable(const char* member, const char* file, const char* index, bool readOnly)
    {
        return openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), readOnly);
    }

    // The first data source made on the form, or nullptr.
    static TCdxDataSource* firstOf(const QObject* form);

private:
    friend class TDbfDataSet;
    void join(TDbfDataSet* dataSet);
    void leave(TDbfDataSet* dataSet);
};

} // namespace kit
