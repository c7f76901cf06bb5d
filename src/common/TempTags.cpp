/*
 * Builds temporary index tags on a data set and drops them later. ADDTEMPTAG writes an index file
 * in the temporary folder, records it in a TempTagStore hung on the data set as a QObject child,
 * and switches the data set to the new tag. DROPTEMPTAGS closes and deletes those files and
 * restores the order the data set had before the first tag. A tag is reused while the table's size
 * and modification time match the stamp taken when it was built. When the data set closes or is
 * destroyed, the files are removed without touching its work area.
 */
#include "common/TempTags.h"

#include "common/Helpers.h"
#include "common/Procesando.h"
#include "kit/DbfDataSet.h"
#include "xbase/ownfiles.h"
#include "xbase/workarea.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

TSelloFichero stampOf(const QString& file) { return SELLOFICHERO(file); }

// The temporary tags of one data set; a child of it, so that they go with it.
class TempTagStore : public QObject {
public:
    struct Entry {
        QString tag;
        QString file;
        TSelloFichero table;   // the table file when the tag was built
    };

    explicit TempTagStore(kit::TDbfDataSet* dataSet) : QObject(dataSet), dataSet_(dataSet)
    {
        setObjectName(QStringLiteral("velmorTempTags"));
        // The work area is gone once the data set has closed: only the files are left.
        connect(dataSet, &kit::TDbfDataSet::closed, this, [this] { eraseAll(); });
    }
    ~TempTagStore() override { eraseAll(); }

    static TempTagStore* of(kit::TDbfDataSet& ds, bool create)
    {
        // Found by object name among direct children only; created only through this call, so a
        // data set holds one store at most.
        auto* store = ds.findChild<TempTagStore*>(QStringLiteral("velmorTempTags"), Qt::FindDirectChildrenOnly);
        if (!store && create) store = new TempTagStore(&ds);
        return store;
    }

    Entry* find(const QString& tag)
    {
        for (Entry& e : entries_)
            if (e.tag.compare(tag, Qt::CaseInsensitive) == 0) return &e;
        return nullptr;
    }

    void drop(Entry& e)
    {
        if (dataSet_->isOpen()) dataSet_->workArea().closeIndex(e.file.toStdString());
        QFile::remove(e.file);
        xbase::forgetOwnIndexFile(e.file.toStdString());
        // Erased by address because e refers into entries_ itself; e must not be used after this
        // line.
        std::erase_if(entries_, [&](const Entry& x) { return &x == &e; });
    }

    void dropAll()
    {
        while (!entries_.empty()) drop(entries_.back());
        if (dataSet_->isOpen() && formerOrder_) {
            // An empty former order name means no tag was in control, so order 0 is set back.
            if (formerOrder_->isEmpty()) dataSet_->setOrder(0);
            else dataSet_->setOrder(*formerOrder_);
        }
        formerOrder_.reset();
    }

    std::vector<Entry> entries_;
    std::optional<QString> formerOrder_;

private:
    // Unlike drop, no index is closed: this runs once the work area is gone or the store is being
    // destroyed.
    void eraseAll()
    {
        for (const Entry& e : entries_) {
            QFile::remove(e.file);
            xbase::forgetOwnIndexFile(e.file.toStdString());
        }
        entries_.clear();
        formerOrder_.reset();
    }

    kit::TDbfDataSet* dataSet_;
};

} // namespace

TSelloFichero SELLOFICHERO(const QString& file)
{
    const QFileInfo info(file);
    return {info.size(), info.lastModified()};
}

bool ADDTEMPTAG(kit::TDbfDataSet& dataSet, const QString& tagName, const QString& key, const QString& prefix,
                const QString& aviso)
{
    xbase::WorkArea& area = dataSet.workArea();
    const QString table = QString::fromStdString(area.path());
    TempTagStore* store = TempTagStore::of(dataSet, true);
    // Only the first tag records the former order, so dropping returns to the order before any
    // temporary tag.
    if (!store->formerOrder_) store->formerOrder_ = dataSet.orderName();
    if (TempTagStore::Entry* e = store->find(tagName)) {
        // A tag still built from the same table file is kept and false returned; a stale one, or
        // one the order cannot be set to, is dropped and built again.
        if (e->table == stampOf(table) && dataSet.setOrder(tagName)) return false;
        store->drop(*e);
    }
    const QString file = GETTMP(prefix, QStringLiteral("ind"));
    NoticeRef notice = aviso.isEmpty() ? NoticeRef() : AVISO(aviso);
    // Nobody else opens a file of the temporary folder named by GETTMP: the engine reads it
    // without locks.
    xbase::ownIndexFile(file.toStdString());
    try {
        area.createIndex(file.toStdString(), {{tagName.toStdString(), key.toStdString(), "", false, false}});
    } catch (...) {
        area.closeIndex(file.toStdString());
        QFile::remove(file);
        xbase::forgetOwnIndexFile(file.toStdString());
        throw;
    }
    store->entries_.push_back({tagName, file, stampOf(table)});
    dataSet.setOrder(tagName);
    if (notice) ARESTORE(notice);
    return true;
}

void DROPTEMPTAGS(kit::TDbfDataSet& dataSet)
{
    if (TempTagStore* store = TempTagStore::of(dataSet, false)) store->dropAll();
}
