// The kept copy of a shape's fields: whatever fields differ from a new
// record's, the copy reads as the record, buffer by buffer, and is told
// unchanged while the shape holds those buffers; a plain shape's copy holds
// only what it must.

#include "comun/varf_alocat.h"
#include "model/model.h"

#include <bit>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace model;

namespace {

// One field of a record made to differ from a new record's, a value at a
// time; the texts are made at run time, each a buffer of its own.
using Schimbare = std::function<void(DateForma&)>;
QString nou(const char* t) {
    return QString::fromLatin1(t);
}
const std::vector<std::pair<const char*, Schimbare>> CAMPURI = {
    {"puncte",
     [](DateForma& f) {
         f.puncte = {{nou("0"), nou("0"), nou("0")}, {nou("5"), nou("1"), nou("0")}};
     }},
    {"text", [](DateForma& f) { f.text = nou("Piesa"); }},
    {"fixe", [](DateForma& f) { f.fixe = {nou("x")}; }},
    {"umplere", [](DateForma& f) { f.umplere = nou("#ff0000"); }},
    {"culoare", [](DateForma& f) { f.culoare = QString(); }}, // set, to a null text
    {"inele",
     [](DateForma& f) {
         f.inele = {{{nou("1"), nou("1"), nou("0")}}};
     }},
    {"orient", [](DateForma& f) { f.orient = nou("v"); }},
    {"gen", [](DateForma& f) { f.gen = nou(""); }}, // set, to an empty text
    {"font", [](DateForma& f) { f.font = nou("DejaVu Sans"); }},
    {"regula",
     [](DateForma& f) {
         f.regula = Json{{"fel", "repeta"}, {"n", "3"}};
     }},
    {"copie_de", [](DateForma& f) { f.copie_de = nou("D9"); }},
    {"grup", [](DateForma& f) { f.grup = nou("G1"); }},
    {"imagine", [](DateForma& f) { f.imagine = nou("00aa"); }},
    {"cote",
     [](DateForma& f) {
         f.cote.seteaza(nou("st"), {nou("D2"), nou("dr"), nou("5")});
     }},
    {"inchisa", [](DateForma& f) { f.inchisa = true; }},
    {"grosime", [](DateForma& f) { f.grosime = 0.0; }}, // set, to zero
    {"opacitate", [](DateForma& f) { f.opacitate = 0.25; }},
    {"img_rot", [](DateForma& f) { f.img_rot = -7; }},
    {"img_ogl", [](DateForma& f) { f.img_ogl = true; }},
    // The same text as a new record's, in a buffer of its own.
    {"orient alike", [](DateForma& f) { f.orient = QString(nou("h")); }},
    // An empty list that holds room: not a new record's list.
    {"fixe room", [](DateForma& f) { f.fixe.reserve(4); }},
    {"puncte room", [](DateForma& f) { f.puncte.reserve(2); }},
    // An empty text that holds a buffer: equal to a new record's, not the same.
    {"font room", [](DateForma& f) { f.font.reserve(8); }},
};

uintptr_t id(const QString& s) {
    return reinterpret_cast<uintptr_t>(s.data_ptr().data());
}
template <class T> uintptr_t id(const QList<T>& l) {
    return reinterpret_cast<uintptr_t>(l.constData());
}

// Field by field: the same buffer where a field has one, else the same value.
void la_fel(const VedereForma& a, const VedereForma& b, const std::string& caz) {
    SCOPED_TRACE(caz);
    for (auto [x, y] : {std::pair{&a.nume, &b.nume},
                        {&a.tip, &b.tip},
                        {&a.layer, &b.layer},
                        {&a.text, &b.text},
                        {&a.orient, &b.orient},
                        {&a.font, &b.font}}) {
        EXPECT_EQ(id(*x), id(*y));
        EXPECT_EQ(x->size(), y->size());
    }
    for (auto [x, y] : {std::pair{&a.umplere, &b.umplere},
                        {&a.culoare, &b.culoare},
                        {&a.gen, &b.gen},
                        {&a.copie_de, &b.copie_de},
                        {&a.grup, &b.grup},
                        {&a.imagine, &b.imagine}}) {
        ASSERT_EQ(x->has_value(), y->has_value());
        if (*x) {
            EXPECT_EQ(id(**x), id(**y));
        }
    }
    EXPECT_EQ(id(a.puncte), id(b.puncte));
    EXPECT_EQ(a.puncte.size(), b.puncte.size());
    EXPECT_EQ(id(a.fixe), id(b.fixe));
    EXPECT_EQ(id(a.inele), id(b.inele));
    EXPECT_TRUE(a.campuri.aceleasi_chei(b.campuri));
    for (qsizetype i = 0; i < a.campuri.size(); ++i)
        EXPECT_EQ(id(a.campuri.valoare_la(i)), id(b.campuri.valoare_la(i)));
    EXPECT_TRUE(a.cote == b.cote);
    ASSERT_EQ(a.regula.has_value(), b.regula.has_value());
    if (a.regula) {
        EXPECT_EQ(*a.regula, *b.regula);
    }
    EXPECT_EQ(a.inchisa, b.inchisa);
    EXPECT_EQ(a.grosime, b.grosime);
    EXPECT_EQ(a.opacitate, b.opacitate);
    EXPECT_EQ(a.img_rot, b.img_rot);
    EXPECT_EQ(a.img_ogl, b.img_ogl);
}

} // namespace

// Every subset of the fields changed at once (the tail's places depend on
// which of them are there): the copy reads as the shape, the record it gives
// back writes the same entry, and the shape keeps handing out that copy
// until one field changes.
TEST(CopiaFormei, OriceCampuriDiferaCopiaCitesteCaForma) {
    const size_t n = CAMPURI.size();
    ASSERT_LT(n, 24u);
    // Every subset of the first fields, then every pair and one of all.
    std::vector<uint32_t> seturi;
    for (uint32_t m = 0; m < (1u << 10); ++m)
        seturi.push_back(m);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i; j < n; ++j)
            seturi.push_back(1u << i | 1u << j);
    seturi.push_back((1u << n) - 1);
    for (const uint32_t m : seturi) {
        DateForma d;
        d.nume = nou("P1");
        d.tip = nou("polilinie");
        std::string caz;
        for (size_t i = 0; i < n; ++i)
            if (m & (1u << i)) {
                CAMPURI[i].second(d);
                caz += std::string(CAMPURI[i].first) + " ";
            }
        Forma f(d);
        const auto s = f.instantaneu();
        la_fel(VedereForma(*s), VedereForma(f), caz);
        EXPECT_TRUE(*s == f) << caz;
        const DateForma inapoi = s->date();
        la_fel(VedereForma(inapoi), VedereForma(f), caz);
        EXPECT_EQ(Forma(inapoi).to_dict(), f.to_dict()) << caz;
        EXPECT_EQ(f.instantaneu(), s) << caz;
        EXPECT_EQ(Forma(f).instantaneu(), s) << caz;
        // One more field changed, in place: another copy, equal to the shape.
        f.nume.append(u'x');
        const auto s2 = f.instantaneu();
        EXPECT_NE(s2, s) << caz;
        EXPECT_TRUE(*s2 == f) << caz;
        EXPECT_FALSE(*s == *s2) << caz;
        EXPECT_EQ(VedereForma(*s).nume, d.nume) << caz; // an old copy never changes
    }
}

// A copy outlives its shape and whatever held the buffers with it.
TEST(CopiaFormei, CopiaTineBufferele) {
    std::shared_ptr<const InstantaneuForma> s;
    {
        DateForma d;
        d.nume = nou("T1");
        d.tip = nou("text");
        d.text = nou("Piesa");
        d.font = nou("DejaVu Sans");
        d.umplere = nou("#00ff00");
        d.cote.seteaza(nou("jos"), {nou("D1"), std::nullopt, nou("2")});
        s = Forma(std::move(d)).instantaneu();
    }
    const VedereForma v(*s);
    EXPECT_EQ(v.text, "Piesa");
    EXPECT_EQ(v.font, "DejaVu Sans");
    EXPECT_EQ(*v.umplere, "#00ff00");
    ASSERT_EQ(v.cote.size(), 1);
    EXPECT_EQ(v.cote.gaseste("jos")->ref, "D1");
    EXPECT_EQ(v.orient, "h");
    EXPECT_EQ(v.layer, "CONTUR");
}

// The copy of a plain rectangle, and of an outline with its colours, holds
// far less than a whole record would: that copy is kept for every shape.
TEST(CopiaFormei, CopiaUneiFormeSimpleEMica) {
    if (!varf_alocat::masurabil) GTEST_SKIP() << "the allocator reports nothing here";
    struct Caz {
        const char* nume;
        std::function<void(DateForma&)> f;
        size_t cel_mult; // bytes a copy, with its share of the pointer's block
    };
    const std::vector<Caz> cazuri = {
        {"rectangle", [](DateForma&) {}, 192},
        {"outline",
         [](DateForma& d) {
             d.tip = QStringLiteral("polilinie");
             d.puncte = {{nou("0"), nou("0"), nou("0")}};
             d.inchisa = true;
             d.umplere = nou("#ff0000");
             d.culoare = nou("#000000");
         },
         304},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        constexpr int N = 20000;
        std::vector<FormaPtr> forme;
        forme.reserve(N);
        for (int i = 0; i < N; ++i) {
            DateForma d;
            d.nume = QStringLiteral("D%1").arg(i);
            d.tip = QStringLiteral("dreptunghi");
            c.f(d);
            forme.push_back(std::make_shared<Forma>(std::move(d)));
        }
        std::vector<std::shared_ptr<const InstantaneuForma>> copii;
        copii.reserve(N);
        const size_t inainte = varf_alocat::in_uz();
        for (const FormaPtr& f : forme)
            copii.push_back(f->instantaneu());
        const size_t dupa = varf_alocat::in_uz();
        EXPECT_LE((dupa - inainte) / N, c.cel_mult);
        // A whole record is more than either.
        EXPECT_GT(sizeof(DateForma), c.cel_mult);
    }
}

// A fill, an outline and a group set on many shapes, each read as a text of
// its own (a file) or given as one text (a colour set on the selection), are
// held once: such shapes take no more room than shapes without them.
TEST(CampuriOptionale, CuloriRepetateNuCerLocInPlus) {
    if (!varf_alocat::masurabil) GTEST_SKIP() << "the allocator reports nothing here";
    constexpr int N = 20000;
    const auto masoara = [](const std::function<FormaPtr(int)>& fa) {
        std::vector<FormaPtr> forme;
        forme.reserve(N);
        const size_t inainte = varf_alocat::in_uz();
        for (int i = 0; i < N; ++i)
            forme.push_back(fa(i));
        const size_t dupa = varf_alocat::in_uz();
        return std::pair{(dupa - inainte) / N, forme};
    };
    const auto simpla = [](int i) {
        return Forma::from_dict(
            Json{{"nume", QStringLiteral("D%1").arg(i).toStdString()}, {"tip", "dreptunghi"}});
    };
    const auto [fara, f0] = masoara(simpla);
    const auto [citite, f1] = masoara([](int i) {
        return Forma::from_dict(Json{{"nume", QStringLiteral("D%1").arg(i).toStdString()},
                                     {"tip", "dreptunghi"},
                                     {"umplere", i % 2 ? "#ff0000" : "#00ff00"},
                                     {"culoare", "#000000"},
                                     {"grup", "G1"}});
    });
    const QString rosu = nou("#ff0000");
    const QString grup = nou("G2");
    const auto [date, f2] = masoara([&](int i) {
        FormaPtr f = simpla(i);
        f->umplere = rosu;
        f->culoare = std::optional<QString>(nou("#000000"));
        f->grup = grup;
        return f;
    });
    EXPECT_LE(citite, fara + 8);
    EXPECT_LE(date, fara + 8);
    EXPECT_EQ(*f1[1]->umplere, "#ff0000");
    EXPECT_EQ(*f1[2]->umplere, "#00ff00");
    EXPECT_EQ(*f1[2]->grup, "G1");
    EXPECT_EQ(*f2[5]->culoare, "#000000");
    EXPECT_FALSE(f0[5]->culoare.has_value());
}
