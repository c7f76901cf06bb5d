#pragma once
// A lookup in one of the screen's tables that leaves the screen as it was. While it lives the
// table's work area shows every record (the screen's filter and scope are taken away) and may
// be moved and reordered freely; when it ends the filter, order, scope and record come back.
// It moves the work area, not the data set, so an edit in progress on the data set is neither
// written nor lost.

#include "xbase/date.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "xbase/workarea.h"

namespace kit { class TDbfDataSet; }

class TDbfLookup {
public:
    explicit TDbfLookup(kit::TDbfDataSet& dataSet);
    explicit TDbfLookup(xbase::WorkArea& area);
    ~TDbfLookup();
    TDbfLookup(const TDbfLookup&) = delete;
    TDbfLookup& operator=(const TDbfLookup&) = delete;

    xbase::WorkArea& area() { return area_; }

    // Orders by the tag and finds the first record whose key is the text padded to `width`
    // (exact when the width is the key's); without that tag, reads the table until the field
    // holds the padded text. False, at end of file, when there is none.
    bool find(const char* tag, const char* field, const QString& key, int width);
    // The field of the current record: text as screen text without trailing blanks, dates.
    QString text(const char* field);
    xbase::Date date(const char* field);
    double number(const char* field);

private:
    xbase::WorkArea& area_;
    xbase::WorkArea::Position position_;
    xbase::WorkArea::SavedFilter filter_;
};

// The data set's work area, or nullptr when the data set is missing or closed.
xbase::WorkArea* openArea(kit::TDbfDataSet* dataSet);
// Text padded with blanks or cut to the width.
QString padTo(const QString& text, int width);

// An animal's record in the registers: the genealogy, auxiliary (code field Codigo) and culled
// registers are sought in that order for `codigo` (10 characters) and `visto` is called with the
// lookup on the first that holds it and that register's letter, 'G', 'A' or 'B'. False when none
// does. A missing data set is passed over.
bool BUSCAREGISTROS(kit::TDbfDataSet* genealo, kit::TDbfDataSet* auxiliar, kit::TDbfDataSet* bajas,
                    const QString& codigo, const std::function<void(TDbfLookup& registro, char letra)>& visto);

class QObject;

// Opens a table of the working folder by file name with its index file, owned by `owner`;
// nullptr when the table or its index is not there (a farm may lack the optional tables).
// A damaged one throws the engine's xbase::CorruptFile.
kit::TDbfDataSet* openTable(QObject* owner, const QString& file, const QString& index, bool readOnly = true);
// A table of the working folder with its index of the same name, read-only, owned by `owner`
// and named as its member ("oDbfGenealo"), so that registrosDe finds it; nullptr when the farm
// does not have it.
kit::TDbfDataSet* openNamed(QObject* owner, const char* member, const QString& file);
// Another read-only data set over the same table and index files as `source` (open or not).
kit::TDbfDataSet* openCopy(QObject* owner, const kit::TDbfDataSet& source);
