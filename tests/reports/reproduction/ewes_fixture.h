#pragma once
// The ewe lists' farm: the herd-book farm with its lactations table, and the ewe codes a
// report printed.

#include "../herdbook/herdbook_fixture.h"

#include <QRegularExpression>

namespace ewes_test {

// The farm's ewe codes in a report's text, in order.
inline QStringList codes(const QString& text)
{
    QStringList out;
    static const QRegularExpression code(QStringLiteral("\\bABAB\\d{6}\\b"));
    for (auto it = code.globalMatch(text); it.hasNext();) out << it.next().captured();
    return out;
}

class EweTest : public herdbook_test::HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        makeCatalogTable("produc.dat", "produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
    }
    static void lactacion(const std::string& code, const std::string& parto, int litros = 0)
    {
        appendRecord("produc.dat", "produc.ind", {{"Ident", code}, {"Fech_Parto", parto}, {"Lact_Real", std::to_string(litros)}});
    }
};

} // namespace ewes_test
