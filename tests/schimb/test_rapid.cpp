// The fast path: the decoding of the text handed to the native reader, and
// its result made into a reader result, with a stand-in for the library.

#include "ajutor.h"

#include <QStringList>
#include <cstring>
#include <limits>

using namespace ajutor;

namespace {

// What the stand-in returns, and what it was given.
struct Nativ {
    QByteArray rezultat;
    bool refuza = false;
    bool esueaza = false;
    QString text;
    double bez = 0;
    int apeluri = 0;
};
Nativ nativ;

size_t fals(const char* text, size_t n, double bez, unsigned char* iesire, size_t capacitate) {
    ++nativ.apeluri;
    nativ.text = QString::fromUtf8(text, static_cast<qsizetype>(n));
    nativ.bez = bez;
    if (nativ.esueaza) return std::numeric_limits<size_t>::max();
    if (nativ.refuza) return 0;
    const auto k = static_cast<size_t>(nativ.rezultat.size());
    if (k <= capacitate) std::memcpy(iesire, nativ.rezultat.constData(), k);
    return k;
}

// The native result's bytes.
class Scrie {
public:
    template <typename T> Scrie& n(T v) {
        b.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    Scrie& t(const QString& s) {
        const QByteArray u = s.toUtf8();
        n(static_cast<uint32_t>(u.size()));
        b += u;
        return *this;
    }
    Scrie& entitate(const QString& tip, const QString& layer, std::vector<double> val,
                    std::vector<Punct3> vf = {}, bool inchisa = false, const QString& text = {}) {
        t(tip).t(layer).n(static_cast<uint32_t>(val.size()));
        for (double v : val)
            n(v);
        n(static_cast<uint32_t>(vf.size()));
        for (const Punct3& p : vf)
            n(p.x).n(p.y).n(p.b);
        return n(static_cast<uint8_t>(inchisa)).t(text);
    }
    QByteArray b;
};

class Rapid : public ::testing::Test {
protected:
    void SetUp() override {
        nativ = Nativ{};
        dxf_io::_seteaza_nativ(&fals);
    }
    void TearDown() override { dxf_io::_seteaza_nativ(nullptr); }
};

const QByteArray SIMPLU = fisier("0\nLINE\n8\nL\n10\n1\n20\n2\n11\n3\n21\n4\n");

} // namespace

TEST(TextDxf, VersiuneSiPaginaDeCod) {
    EXPECT_EQ(dxf_io::_text_dxf("AutoCAD Binary DXF\r\n\x1a"), std::nullopt);
    // AC1021 and later: UTF-8 without its mark; bytes it does not define give nothing.
    EXPECT_EQ(dxf_io::_text_dxf("\xef\xbb\xbf" "9\n$ACADVER\n1\nAC1027\n1\n\xc8\x98"),
              QStringLiteral("9\n$ACADVER\n1\nAC1027\n1\nȘ"));
    EXPECT_EQ(dxf_io::_text_dxf("9\n$ACADVER\n1\nAC1024\n1\n\xff"), std::nullopt);
    // Older: the code page, ANSI_1252 when none is named.
    EXPECT_EQ(dxf_io::_text_dxf("9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1251\n1\n\xc6"),
              QStringLiteral("9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1251\n1\nЖ"));
    EXPECT_EQ(dxf_io::_text_dxf("1\n\xe9\x80"), QStringLiteral("1\né€"));
    EXPECT_EQ(dxf_io::_text_dxf("9\n$DWGCODEPAGE\n3\nANSI_932\n1\na\x81"), std::nullopt);
    // A key beyond the first 200000 bytes counts as missing.
    const QByteArray lung = QByteArray(200000, ' ') + "9\n$ACADVER\n1\nAC1027\n";
    EXPECT_EQ(dxf_io::antet(lung, "$ACADVER"), std::nullopt);
    EXPECT_EQ(dxf_io::antet("9\n$ACADVER\n  1\r\n AC1018 \r\n", "$ACADVER"), "AC1018");
    EXPECT_EQ(dxf_io::antet("9\n$ACADVER\n1", "$ACADVER"), std::nullopt);
}

TEST_F(Rapid, RezultatulNativDevineRezultatulCititorului) {
    Scrie s;
    s.n(int32_t{1}).n(uint32_t{3}).t("A").n(int32_t{1}).t("B").n(int32_t{256}).t("C").n(int32_t{-5});
    s.n(uint32_t{11});
    s.entitate("LINE", "A", {0, 0, 10, 0});
    s.entitate("CIRCLE", "A", {1, 2, 3});
    s.entitate("ARC", "A", {0, 0, 2, 45, 45});
    s.entitate("ARC", "A", {0, 0, 2, 350, 10});
    s.entitate("LWPOLYLINE", "B", {}, {{0, 0, 0.5}, {1, 0, 0}}, true);
    s.entitate("POLYLINE", "B", {1}, {{0, 0, 0}, {1, 0, 0}});
    s.entitate("SPLINE", "B", {}, {{0, 0, 0}, {1, 1, geometrie::BEZ}, {2, 0, 0}});
    s.entitate("SPLINE", "B", {}, {{0, 0, 0}});
    s.entitate("TEXT", "C", {1, 2, 3, 30, 1.5}, {}, false, "Ș");
    s.entitate("MTEXT", "C", {1, 2});
    s.entitate("INSERT", "C", {});
    nativ.rezultat = s.b;
    const auto r = dxf_io::_citeste_rapid_date(SIMPLU);
    ASSERT_TRUE(r);
    EXPECT_EQ(nativ.bez, geometrie::BEZ);
    EXPECT_EQ(nativ.text, QString::fromUtf8(SIMPLU));
    EXPECT_EQ(r->ins, 1);
    EXPECT_EQ(r->culori, (DictOrdonat<QString, QString>{{"A", "#ff0000"}, {"C", "#0000ff"}}));
    ASSERT_EQ(r->bucati.size(), 4u);
    EXPECT_EQ(r->bucati[0].vf, (geometrie::Varfuri{{0, 0, 0}, {10, 0, 0}}));
    EXPECT_NEAR(r->bucati[1].vf[0].b, std::tan(20 * std::numbers::pi / 180 / 4), 1e-12);
    EXPECT_EQ(r->bucati[2].vf, (geometrie::Varfuri{{0, 0, 0.5}, {1, 0, 0}}));
    EXPECT_TRUE(r->bucati[2].inchisa);
    EXPECT_EQ(r->bucati[3].vf.size(), 3u);
    EXPECT_FALSE(r->bucati[3].inchisa);
    ASSERT_EQ(r->forme.size(), 3);
    EXPECT_EQ(r->forme[0]->campuri.valoare("r"), "3");
    EXPECT_EQ(r->forme[1]->tip, model::CERC);
    EXPECT_EQ(r->forme[2]->text, "Ș");
    EXPECT_EQ(r->forme[2]->campuri.valoare("a"), "30");
    EXPECT_EQ(r->forme[2]->campuri.valoare("kx"), "150");
    EXPECT_EQ(r->sarite,
              (DictOrdonat<QString, int>{{"POLYLINE", 1}, {"MTEXT", 1}, {"INSERT", 1}}));
    // The pipeline takes the same result: one line of the native reader
    // instead of the file's own line.
    model::Document d(QList<model::Layer>{});
    const auto imp = dxf_io::citeste_date(SIMPLU, "a.dxf", d, "mm");
    EXPECT_EQ(imp.sarite.size(), 3);
    EXPECT_EQ(d.forma("L1")->campuri.valoare("x2"), "10");
}

TEST_F(Rapid, CandNuSePoateCiteBiblioteca) {
    // Declined, or a binary file (never handed over): our own reader.
    nativ.refuza = true;
    model::Document d(QList<model::Layer>{});
    dxf_io::citeste_date(SIMPLU, "a.dxf", d);
    EXPECT_EQ(nativ.apeluri, 1);
    EXPECT_EQ(d.forma("L1")->campuri.valoare("x2"), "3");
    const auto b = dxf_io::_citeste_rapid(date("binar.dxf"));
    EXPECT_FALSE(b);
    EXPECT_EQ(nativ.apeluri, 1);
    // A failure of the library, a result it cut short and a missing file are errors.
    nativ = Nativ{};
    nativ.esueaza = true;
    EXPECT_THROW(dxf_io::_citeste_rapid_date(SIMPLU), Eroare);
    nativ = Nativ{};
    nativ.rezultat = Scrie().n(int32_t{0}).n(uint32_t{0}).n(uint32_t{2}).entitate("LINE", "A", {1}).b;
    EXPECT_THROW(dxf_io::_citeste_rapid_date(SIMPLU), Eroare);
    EXPECT_THROW(dxf_io::_citeste_rapid(date("lipsa.dxf")), model::EroareFisier);
}
