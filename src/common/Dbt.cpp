/*
 * Stores notes of any length as fixed-size chunks. Each record holds a four-character note key,
 * the chunk's order as one character and kDbtChunk characters of text, indexed by the tag Indice
 * on DbtIndice of key plus order. dbt::read gathers chunks 1, 2 and so on until one is missing.
 * dbt::write reuses the note's chunks and freed records, appends whatever is still lacking, then
 * frees the chunks it no longer needs. TDbt wraps a notes data set that it either opens and owns
 * or borrows from a screen.
 */
#include "common/Dbt.h"
#include "common/TableMessages.h"

#include "common/MsgBox.h"
#include "common/RedFile.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "xbase/error.h"
#include "xbase/dbtkey.h"
#include "xbase/workarea.h"

#include <QFile>
#include <QFileInfo>


namespace {

constexpr uint32_t kBlankNumber = 0x20202020; // the number whose four bytes are blanks
constexpr int kMaxChunks = 255;               // the order is one character
// The index key under which free records are sought.
const std::string kFreeIndex = "****** ";
constexpr char kEndMark = '\x1a';


std::string chunkKey(const std::string& key, int order)
{
    return xbase::dbtIndice(key + char(order));
}

struct Fields {
    int indice, orden, memo;
    explicit Fields(xbase::WorkArea& a)
        : indice(a.fieldIndexOrThrow("DBT_INDICE")), orden(a.fieldIndexOrThrow("DBT_ORDEN")),
          memo(a.fieldIndexOrThrow("DBT_MEMO"))
    {
    }
};

void useIndexOrder(xbase::WorkArea& a)
{
    if (!a.setOrder("Indice")) throw xbase::Error("El fichero de notas " + a.path() + " no tiene su índice");
}

// Lands on chunk `order` of the key. Numbers that do not fit the index share their index key,
// so the stored key decides.
bool seekChunk(xbase::WorkArea& a, const Fields& f, const std::string& key, int order)
{
    const std::string k = chunkKey(key, order);
    if (!a.seek(k)) return false;
    while (!a.eof() && a.currentKey() == k) {
        if (a.getString(f.indice) == key && a.getString(f.orden) == std::string(1, char(order))) return true;
        a.skip();
    }
    return false;
}

// Marks the record free for reuse: the note key becomes kDbtNoKey, the order a blank and the text
// empty.
void freeRecord(xbase::WorkArea& a, const Fields& f)
{
    a.lockRecord();
    a.putString(f.indice, kDbtNoKey);
    a.putString(f.orden, " ");
    a.putString(f.memo, "");
    a.commit();
}

void freeChunks(xbase::WorkArea& a, const Fields& f, const std::string& key, int from)
{
    if (key == kDbtNoKey) return;
    // Frees consecutive chunks from `from` on; the walk ends at the first order that is missing.
    for (int i = from; i <= kMaxChunks && seekChunk(a, f, key, i); ++i) freeRecord(a, f);
}

// A new note number is one past the highest key in use. From the end of the Indice order it steps
// back over free records, so a last used key worth 41 gives 42, and an empty or all-free table
// gives 1. The number whose bytes are blanks is skipped.
uint32_t nextNumber(xbase::WorkArea& a, const Fields& f)
{
    a.goBottom();
    while (!a.eof() && a.getString(f.indice) == kDbtNoKey) {
        a.skip(-1);
        if (a.bof()) break;
    }
    if (a.eof() || a.getString(f.indice) == kDbtNoKey) return 1;
    uint32_t n = STRTOVAL(a.getString(f.indice)) + 1;
    if (n == kBlankNumber) ++n;
    return n;
}

// Puts the area's order and position back after the store used it.
class KeepPosition {
public:
    explicit KeepPosition(xbase::WorkArea& a) : a_(a), pos_(a.savePosition()) {}
    ~KeepPosition()
    {
        try {
            a_.restorePosition(pos_);
        } catch (const xbase::Error&) {
        }
    }

private:
    xbase::WorkArea& a_;
    xbase::WorkArea::Position pos_;
};

QString withExtension(const QString& file, const QString& extension)
{
    return QFileInfo(file).suffix().isEmpty() ? file + extension : file;
}

// An explicit index name wins; otherwise the table's base name takes the extension, in lower case
// when the table's suffix is lower case, so "Notas.DAT" gives "Notas.IND".
QString indexFor(const QString& file, const QString& index, const QString& extension)
{
    if (!index.isEmpty()) return withExtension(index, extension);
    const QFileInfo fi(file);
    const QString base = fi.suffix().isEmpty() ? file : file.left(file.size() - fi.suffix().size() - 1);
    // "Notas.dat" gets "Notas.ind": the index is spelt like its table.
    const bool lower = !fi.suffix().isEmpty() && fi.suffix() == fi.suffix().toLower();
    return base + (lower ? extension.toLower() : extension);
}

std::string localPath(const QString& file) { return kit::localPath(file).toStdString(); }

} // namespace

void registerDbtKeyFunction() { xbase::registerDbtIndice(); }

uint32_t STRTOVAL(std::string_view key) { return xbase::dbtKeyNumber(key); }

std::string VALTOSTR(uint32_t n)
{
    // The number's bytes are in big-endian order, so 258 becomes the bytes 0, 0, 1, 2.
    return {char(n >> 24), char((n >> 16) & 0xff), char((n >> 8) & 0xff), char(n & 0xff)};
}

std::string DBTINDICE(std::string_view keyAndOrder) { return xbase::dbtIndice(keyAndOrder); }

namespace dbt {

std::vector<xbase::FieldDef> fields()
{
    return {{"DBT_INDICE", 'C', 4, 0}, {"DBT_ORDEN", 'C', 1, 0}, {"DBT_MEMO", 'C', kDbtChunk, 0}};
}

xbase::TagSpec indexTag()
{
    xbase::TagSpec t;
    t.name = "Indice";
    t.key = "DbtIndice(dbt_indice+dbt_orden)";
    return t;
}

std::string read(xbase::WorkArea& a, const std::string& key)
{
    // Only a four-character key other than the no-key marker names a note; any other key reads as
    // no note.
    if (key.size() != 4 || key == kDbtNoKey) return {};
    KeepPosition keep(a);
    useIndexOrder(a);
    const Fields f(a);
    std::string text;
    // Chunks are read by order until the first missing one or chunk 255, and each is appended
    // whole.
    for (int i = 1; i <= kMaxChunks && seekChunk(a, f, key, i); ++i) text += a.getString(f.memo);
    // Only the padding after the end mark goes: blanks the user wrote are part of the note.
    const size_t end = text.find(kEndMark);
    if (end != std::string::npos) text.resize(end);
    else text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string write(xbase::WorkArea& a, const std::string& givenKey, std::string text)
{
    registerDbtKeyFunction();
    KeepPosition keep(a);
    useIndexOrder(a);
    const Fields f(a);
    // A key of the wrong length is treated as no key, so the note gets a new number.
    std::string key = givenKey.size() == 4 ? givenKey : kDbtNoKey;
    // An empty note, or one holding only the end mark, frees every chunk of the key and leaves the
    // caller with the no-key marker.
    if (text.empty() || text == std::string(1, kEndMark)) {
        freeChunks(a, f, key, 1);
        return kDbtNoKey;
    }
    if (text.find(kEndMark) == std::string::npos) text += kEndMark;
    // The end mark counts toward the chunks: kDbtChunk characters plus the mark need two. With at
    // most 255 chunks, the limit is 255 times kDbtChunk characters including the mark.
    const int chunks = int((text.size() + kDbtChunk - 1) / kDbtChunk);
    if (chunks > kMaxChunks)
        throw xbase::Error("La nota es demasiado larga: no puede pasar de " + std::to_string(kMaxChunks * kDbtChunk - 1) +
                           " caracteres");
    if (key == kDbtNoKey) key = VALTOSTR(nextNumber(a, f));
    // Every record the note needs is there before any of its text changes, so a table that
    // cannot grow fails with the old note whole.
    int have = 0;
    while (have < chunks && seekChunk(a, f, key, have + 1)) ++have;
    // Free records already in the table count toward the records needed, so only the shortfall is
    // appended below.
    if (a.seek(kFreeIndex))
        for (; have < chunks && !a.eof() && a.currentKey() == kFreeIndex; a.skip())
            if (a.getString(f.indice) == kDbtNoKey) ++have;
    for (; have < chunks; ++have) {
        if (!a.append()) throw xbase::Error("No se puede añadir un registro al fichero de notas " + a.path());
        a.commit();
    }
    // Chunk i goes into the note's existing record of that order, otherwise into a free record or
    // a new one, and each chunk is committed on its own.
    for (int i = 1; i <= chunks; ++i) {
        if (!seekChunk(a, f, key, i)) {
            if (!(a.seek(kFreeIndex) && a.getString(f.indice) == kDbtNoKey) && !a.append())
                throw xbase::Error("No se puede añadir un registro al fichero de notas " + a.path());
        }
        a.lockRecord();
        a.putString(f.indice, key);
        a.putString(f.orden, std::string(1, char(i)));
        a.putString(f.memo, std::string_view(text).substr(size_t(i - 1) * kDbtChunk, kDbtChunk));
        a.commit();
    }
    // A note that shrank leaves chunks past its new length; they are freed for reuse.
    freeChunks(a, f, key, chunks + 1);
    return key;
}

std::string lockedWrite(xbase::WorkArea& a, const std::string& key, const std::string& text, bool* ok)
{
    if (ok) *ok = false;
    // The whole file is locked for the write, with retries through redRetry; when no lock is
    // obtained, the key comes back unchanged and ok stays false.
    if (!redRetry([&] { return a.lockFile(); }, QStringLiteral("El fichero se está editando"))) return key;
    std::string result = key;
    try {
        result = write(a, key, text);
        if (ok) *ok = true;
    } catch (const xbase::Error& e) {
        ERROR(QStringLiteral("No se ha podido grabar la nota: ") + common::tableErrorText(e));
        result = key;
    }
    a.unlockAll();
    return result;
}

} // namespace dbt

bool DBTCREA(const QString& file, QString* error)
{
    registerDbtKeyFunction();
    // The table gets ".DAT" when it has no suffix, and its index is named after it; the index is
    // built with the Indice tag right after the table is created.
    const QString table = withExtension(file, QStringLiteral(".DAT"));
    const QString index = indexFor(table, {}, QStringLiteral(".IND"));
    try {
        xbase::WorkArea::create(localPath(table), dbt::fields());
        auto area = xbase::WorkArea::open(localPath(table), {false, false, {}});
        area->createIndex(localPath(index), {dbt::indexTag()});
        return true;
    } catch (const xbase::Error& e) {
        if (error) *error = common::tableErrorText(e);
        return false;
    }
}

bool DBTREINDEXA(const QString& file, const QString& index, kit::Progress* progress)
{
    registerDbtKeyFunction();
    try {
        auto area = xbase::WorkArea::open(localPath(file), {false, false, {}});
        if (progress) progress->Msg(QStringLiteral("Notas"));
        area->createIndex(localPath(indexFor(file, index, QStringLiteral(".IND"))), {dbt::indexTag()});
        return true;
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        return false;
    }
}

bool DBTCREAINDICE(const QString& file, const QString& index)
{
    QFile::remove(kit::localPath(indexFor(file, index, QStringLiteral(".IND"))));
    return DBTREINDEXA(file, index);
}

TDbt::~TDbt() { Close(); }

std::unique_ptr<TDbt> TDbt::Abre(const QString& file, const QString& index)
{
    registerDbtKeyFunction();
    auto dbt = std::make_unique<TDbt>();
    dbt->cFile = withExtension(file, QStringLiteral(".DAT"));
    dbt->cIndice = indexFor(dbt->cFile, index, QStringLiteral(".IND"));
    dbt->owns_ = true;
    // When the table or index cannot be created, the object comes back without a data set, so Lee
    // and Graba refuse it.
    if (!QFile::exists(kit::localPath(dbt->cFile)) && !DBTCREA(dbt->cFile)) return dbt;
    if (!QFile::exists(kit::localPath(dbt->cIndice)) && !DBTCREAINDICE(dbt->cFile, dbt->cIndice)) return dbt;
    dbt->oDataSource = new kit::TCdxDataSource(nullptr);
    dbt->oDataSet = new kit::TDbfDataSet(dbt->oDataSource, dbt->oDataSource);
    dbt->oDataSet->cName = dbt->cFile;
    dbt->oDataSet->aIdxFiles = {dbt->cIndice};
    try {
        dbt->oDataSet->open();
        dbt->lError = false;
    } catch (const xbase::Error&) {
        // An open failure is kept in lError rather than thrown; Lee then returns nothing and Graba
        // reports the failure.
        dbt->lError = true;
    }
    return dbt;
}

std::unique_ptr<TDbt> TDbt::SetDataSet(kit::TDbfDataSet* dataSet)
{
    registerDbtKeyFunction();
    auto dbt = std::make_unique<TDbt>();
    // The data set is borrowed: unlike Abre, owns_ is not set here, and the store counts as in
    // error when the data set is null or closed.
    dbt->oDataSet = dataSet;
    dbt->oDataSource = dataSet ? dataSet->oDataSource.data() : nullptr;
    dbt->lError = !dataSet || !dataSet->isOpen();
    if (dataSet) {
        dbt->cFile = dataSet->cName;
        dbt->cIndice = dataSet->aIdxFiles.value(0);
    }
    return dbt;
}

std::string TDbt::Lee(const std::string& key)
{
    if (lError || !oDataSet || !oDataSet->isOpen()) return {};
    return dbt::read(oDataSet->workArea(), key);
}

std::string TDbt::Graba(const std::string& key, const std::string& text, bool* ok)
{
    if (lError || !oDataSet || !oDataSet->isOpen()) {
        if (ok) *ok = false;
        ERROR(QStringLiteral("No se ha podido grabar la nota: el fichero de notas no está abierto"));
        return key;
    }
    // Pending edits of the screen go first, so the store writes on a quiet data set.
    oDataSet->update();
    return dbt::lockedWrite(oDataSet->workArea(), key, text, ok);
}

void TDbt::Close()
{
    if (!owns_) {
        oDataSet = nullptr;
        oDataSource = nullptr;
        return;
    }
    delete oDataSource; // the data set is its child
    oDataSource = nullptr;
    oDataSet = nullptr;
    // A closed owned store reports itself in error, so later reads and writes refuse it.
    lError = true;
}

bool TDbt::Reindexa(kit::Progress* progress)
{
    if (!oDataSet || !oDataSet->isOpen()) return false;
    try {
        if (progress) progress->Msg(QStringLiteral("Notas"));
        // Rebuilds the index of the already open data set, unlike DBTREINDEXA, which opens the
        // table itself.
        oDataSet->workArea().reindex();
        return true;
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        return false;
    }
}
