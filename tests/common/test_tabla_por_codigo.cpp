// A table read once and kept by animal code must give each code the records a seek of the code
// and a walk along its tag give, in the same order and with the same fields (codes out of record
// order, equal keys, deleted records, a filter on the screen's area), and must leave the area
// where it was. The lactation figures and the leaving test taken from tables read once must
// equal those sought ewe by ewe.

#include "common/GruposOvejas.h"
#include "common/TablaPorCodigo.h"
#include "kit/Cp1252.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xbase::WorkArea;

struct Registro {
    const char* codigo;
    const char* fecha; // yyyymmdd, "" for none
    double valor;
    const char* texto;
};

// Codes out of record order, one code under several dates (one date twice), a code that is a
// prefix of no other, and one whose records are all deleted.
const Registro kRegistros[] = {
    {"ABAB000003", "20210301", 300, "BAJA MUERTE"},  {"ABAB000001", "20200105", 110, "VACUNA"},
    {"ABAB000002", "20190910", 200, ""},             {"ABAB000001", "20190105", 100, "PRENADA"},
    {"ABAB000001", "20200105", 120, "VACUNA"},       {"ABAB000004", "20220202", 400, "BAJA"},
    {"ABAB000003", "", 310, "DESPARASITADO"},        {"ABAB000002", "20180910", 210, "baja venta"},
    {"ABAB000005", "20230303", 500, "VENDIDO"},
};
const uint32_t kBorrados[] = {6, 8};

class TablaPorCodigoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dat_ = dir_.filePath(QStringLiteral("t.dat")).toStdString();
        WorkArea::create(dat_, {{"IDENT", 'C', 10}, {"FECHA", 'D', 8}, {"VALOR", 'N', 6, 1}, {"TRATAMIEN", 'C', 20}});
        a_ = WorkArea::open(dat_, {true, false, ""});
        for (const Registro& r : kRegistros) {
            ASSERT_TRUE(a_->append());
            a_->putString(0, r.codigo);
            if (*r.fecha) a_->putDate(1, xbase::Date::fromDtos(r.fecha));
            a_->putNumber(2, r.valor);
            a_->putString(3, r.texto);
            a_->commit();
            a_->unlockAll();
        }
        a_->createIndex(dir_.filePath(QStringLiteral("t.ind")).toStdString(),
                        {{"Otro", "TRATAMIEN", "", false, false}, {"Identific", "IDENT+DTOS(FECHA)", "", false, false}});
        for (uint32_t r : kBorrados) {
            ASSERT_TRUE(a_->goTo(r));
            ASSERT_TRUE(a_->lockRecord());
            a_->deleteRecord();
            a_->commit();
            a_->unlockAll();
        }
    }

    // The records of the code as a seek and a walk of the tag find them.
    std::vector<uint32_t> buscados(const std::string& codigo)
    {
        std::vector<uint32_t> out;
        a_->setOrder("Identific");
        for (a_->seek(codigo, true); !a_->eof() && a_->currentKey().compare(0, codigo.size(), codigo) == 0; a_->skip())
            out.push_back(a_->recNo());
        return out;
    }

    // The table as a screen's data set, the test's own area closed.
    kit::TDbfDataSet* dataSet(QObject& owner)
    {
        a_.reset();
        auto* ds = new kit::TDbfDataSet(nullptr, &owner);
        ds->cName = QString::fromStdString(dat_);
        ds->aIdxFiles = {dir_.filePath(QStringLiteral("t.ind"))};
        ds->open();
        return ds;
    }

    // How many records a seek and walk of the data set's order find for the code.
    static size_t buscadosEn(kit::TDbfDataSet& ds, const char* codigo)
    {
        size_t n = 0;
        for (ds.seek(kit::DbfKey(QLatin1String(codigo)), true);
             !ds.eof() && ds.getString(QStringLiteral("Ident")) == QLatin1String(codigo); ds.skip())
            ++n;
        return n;
    }

    QTemporaryDir dir_;
    std::string dat_;
    std::unique_ptr<WorkArea> a_;
};

TEST_F(TablaPorCodigoTest, EachCodeHasTheRecordsOfItsSeekInTagOrder)
{
    for (const bool filtro : {false, true}) {
        SCOPED_TRACE(filtro ? "filtered area" : "plain area");
        // The screen's area stands elsewhere, in another order, maybe filtered.
        a_->setOrder("Otro");
        if (filtro) a_->setFilter([](WorkArea& w) { return w.getNumber(2) < 300; });
        a_->goTop();
        const uint32_t antes = a_->recNo();
        const TablaPorCodigo t(*a_, "Identific", {"Ident", "Fecha", "Valor", "NoHay", "Tratamien"});
        EXPECT_EQ(a_->recNo(), antes);
        EXPECT_EQ(a_->hasFilter(), filtro);
        EXPECT_STRCASEEQ(a_->orderName().c_str(), "Otro");

        a_->clearFilter();
        for (const char* codigo : {"ABAB000001", "ABAB000002", "ABAB000003", "ABAB000004", "ABAB000005", "ABAB000009", "ABAB00000"}) {
            SCOPED_TRACE(codigo);
            const std::span<const uint32_t> leidos = t.de(QString::fromLatin1(codigo).trimmed());
            const std::vector<uint32_t> esperado =
                std::string(codigo).size() == 10 ? buscados(codigo) : std::vector<uint32_t>();
            EXPECT_EQ(std::vector<uint32_t>(leidos.begin(), leidos.end()), esperado);
            for (uint32_t r : leidos) {
                ASSERT_TRUE(a_->goTo(r));
                EXPECT_EQ(t.str(r, 0), a_->getString(0));
                EXPECT_EQ(t.date(r, 1), a_->getDate(1));
                EXPECT_DOUBLE_EQ(t.number(r, 2), a_->getNumber(2));
                EXPECT_EQ(t.str(r, 4), a_->getString(3));
                // A field the table lacks reads blank.
                EXPECT_FALSE(t.tiene(3));
                EXPECT_EQ(t.str(r, 3), std::string_view());
                EXPECT_EQ(t.number(r, 3), 0);
            }
        }
    }
    // Without the tag no code has records.
    const TablaPorCodigo sinTag(*a_, "NoExiste", {"Ident"});
    EXPECT_TRUE(sinTag.de(QStringLiteral("ABAB000001")).empty());
}

TEST_F(TablaPorCodigoTest, LeavingTreatmentReadOnceAsSought)
{
    QObject owner;
    kit::TDbfDataSet* ds = dataSet(owner);
    // TratBaja walks the tag Identific, which is not the first.
    ds->setOrder(QStringLiteral("Otro"));
    ASSERT_TRUE(ds->isOpen());
    const TablaPorCodigo t(ds->workArea(), "Identific", {"Ident", "Tratamien"});
    for (const char* codigo : {"ABAB000001", "ABAB000002", "ABAB000003", "ABAB000004", "ABAB000005", "ABAB000009"}) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(TratBaja(t, QLatin1String(codigo)), TratBaja(*ds, QLatin1String(codigo)));
    }
    // The cases above hold both answers.
    EXPECT_TRUE(TratBaja(t, QStringLiteral("ABAB000003")));
    EXPECT_FALSE(TratBaja(t, QStringLiteral("ABAB000001")));
}

// A data set is read whole only where a seek of a code in it finds what the read finds: in an
// order whose key begins with the code, with no filter on the data set or on its area.
TEST_F(TablaPorCodigoTest, ReadWholeOnlyWhereASeekFindsTheSame)
{
    QObject owner;
    kit::TDbfDataSet* ds = dataSet(owner);
    ASSERT_TRUE(ds->isOpen());
    const struct {
        const char* orden;
        int filtro; // 0 none, 1 on the data set, 2 on its area
        bool leida;
    } cases[] = {{"Identific", 0, true}, {"Otro", 0, false}, {"Identific", 1, false}, {"Identific", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.orden) + " filtro " + std::to_string(c.filtro));
        ds->setOrder(QLatin1String(c.orden));
        ds->clearFilter();
        ds->workArea().clearFilter();
        if (c.filtro == 1) ds->setFilter([](kit::TDbfDataSet& d) { return d.getNumber(QStringLiteral("Valor")) < 300; });
        if (c.filtro == 2) ds->workArea().setFilter([](WorkArea& w) { return w.getNumber(2) < 300; });
        const auto t = TablaPorCodigo::Leida(*ds, {"Ident", "Valor"});
        ASSERT_EQ(t != nullptr, c.leida);
        if (t) {
            EXPECT_EQ(t->de(QStringLiteral("ABAB000001")).size(), buscadosEn(*ds, "ABAB000001"));
        }
    }
}

} // namespace
