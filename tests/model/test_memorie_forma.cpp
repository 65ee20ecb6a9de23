// A shape's own memory: the texts it shares with every other shape, its
// optional texts and its remembered state, seen from what callers read:
// the same texts through every door, an absent field kept apart from an
// empty one, undo giving back what was there.

#include "model/model.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace model;

namespace {

// Values that are texts to keep as typed, whatever number they read as.
const QStringList VALORI = {"0",
                            "-0",
                            "0.0",
                            "00",
                            "1.50",
                            "1e3",
                            "1E3",
                            "100",
                            "1",
                            " 1",
                            "1 ",
                            "h",
                            "CONTUR",
                            "",
                            "0x10",
                            "nan",
                            "L*2+h/3",
                            "12345678901234567890123456789",
                            "0.1000000000000000055511"};

Document cu_valori() {
    Document d;
    for (qsizetype i = 0; i < VALORI.size(); ++i) {
        auto f = std::make_shared<Forma>(QStringLiteral("R%1").arg(i), "dreptunghi");
        f->campuri.seteaza("w", VALORI[i]);
        f->campuri.seteaza("px", VALORI[i]);
        d.adauga(f);
    }
    return d;
}

// Every door a shape is made through from its entry.
const std::vector<std::pair<const char*, std::function<Document(const Document&)>>> USI = {
    {"file", [](const Document& d) { return citeste_text(text_fisier(d)); }},
    {"tree", [](const Document& d) { return Document::from_dict(d.to_dict().ca_json()); }},
    {"entries", [](const Document& d) { return Document::from_dict(d.to_dict()); }},
};

// Each name and kind the shapes read is one text buffer for all of them.
class UnBuffer {
public:
    void vezi(const Forma& f) {
        tine(f.tip);
        for (const auto& [k, v] : f.campuri)
            tine(k);
    }
    bool bun() const { return bun_; }

private:
    void tine(const QString& t) {
        auto it = vazut_.constFind(t);
        if (it == vazut_.cend())
            vazut_.insert(t, t.constData());
        else if (*it != t.constData())
            bun_ = false;
    }
    QHash<QString, const QChar*> vazut_;
    bool bun_ = true;
};

} // namespace

// Field texts come back exactly as written through every door, and the
// field names a shape reads are the table's own texts, held once for the
// shapes of one kind.
TEST(MemorieForma, CampurileRevinLaFelPeOriceUsa) {
    const Document d = cu_valori();
    for (const auto& [usa, citeste] : USI) {
        const Document r = citeste(d);
        ASSERT_EQ(r.forme.size(), d.forme.size()) << usa;
        UnBuffer un;
        for (qsizetype i = 0; i < r.forme.size(); ++i) {
            const Forma& f = *r.forme[i];
            EXPECT_TRUE(f == *d.forme[i]) << usa << " " << VALORI[i].toStdString();
            EXPECT_EQ(f.campuri.valoare("w"), VALORI[i]) << usa;
            EXPECT_EQ(f.campuri.valoare("px"), VALORI[i]) << usa;
            // One kind, the same fields: their names are held once.
            EXPECT_TRUE(f.campuri.aceleasi_chei(r.forme[0]->campuri)) << usa;
            un.vezi(f);
        }
        EXPECT_TRUE(un.bun()) << usa;
        EXPECT_EQ(text_fisier(r), text_fisier(d)) << usa;
    }
}

// Each optional text absent, empty, null or set goes through save, open and
// undo as it was, and equality tells them apart.
TEST(MemorieForma, UnTextAbsentRamaneAltulDecatUnulGol) {
    using Camp = TextOptional DateForma::*;
    struct Camp_ {
        const char* nume;
        Camp camp;
        QString valoare; // a value the field may hold
    };
    const std::vector<Camp_> campuri_opt = {{"umplere", &DateForma::umplere, "#336699"},
                                            {"culoare", &DateForma::culoare, "#336699"},
                                            {"gen", &DateForma::gen, "poligon"},
                                            {"copie_de", &DateForma::copie_de, "D1"},
                                            {"grup", &DateForma::grup, "G1"},
                                            {"imagine", &DateForma::imagine, "00ff"}};
    for (const auto& [nume, camp, valoare] : campuri_opt)
        for (const TextOptional& s :
             std::vector<TextOptional>{std::nullopt, QString(), QLatin1String(""), valoare}) {
            const std::string caz = std::string(nume) + " " +
                                    (!s            ? "absent"
                                     : s->isNull() ? "null"
                                                   : s->toStdString());
            Document d;
            auto f = std::make_shared<Forma>("F", "dreptunghi");
            (*f).*camp = s;
            d.adauga(f);
            // What the file keeps of it: culoare is written whenever set,
            // the others only when not empty.
            const bool scris = s && (camp == &DateForma::culoare || !s->isEmpty());
            for (const auto& [usa, citeste] : USI) {
                const Document r = citeste(d);
                // A copy is made again by its rule, never written.
                const bool copie = camp == &DateForma::copie_de && s && !s->isEmpty();
                ASSERT_EQ(r.forme.size(), copie ? 0 : 1) << caz << " " << usa;
                if (copie) continue;
                const TextOptional& v = (*r.forme[0]).*camp;
                EXPECT_EQ(v.has_value(), scris) << caz << " " << usa;
                if (scris) {
                    EXPECT_EQ(*v, *s) << caz << " " << usa;
                }
            }
            Forma g = *f;
            EXPECT_TRUE(g == *f) << caz;
            for (const TextOptional& alta :
                 std::vector<TextOptional>{std::nullopt, QString(), QLatin1String(""), valoare})
                if (alta.has_value() != s.has_value() || (alta && *alta != *s)) {
                    g.*camp = alta;
                    EXPECT_FALSE(g == *f) << caz;
                }
        }
}

// An undo step rebuilds every changed shape as it was and takes an
// unchanged one as it is; the state a shape remembers stays bound to its
// own entry, so an entry it was handed later is read, not trusted.
TEST(MemorieForma, AnulareaDaInapoiCeEra) {
    Document d;
    for (int i = 0; i < 4; ++i) {
        auto f = std::make_shared<Forma>(QStringLiteral("F%1").arg(i), "dreptunghi");
        f->campuri.seteaza("w", QString::number(10 + i));
        if (i % 2) f->culoare = QLatin1String("");
        if (i == 2) f->umplere = QStringLiteral("#cc3300");
        d.adauga(f);
    }
    const DateDocument pas = d.to_dict_memo();
    std::vector<Forma> inainte;
    for (const FormaPtr& f : d.forme)
        inainte.push_back(*f);
    const QList<FormaPtr> vechi = d.forme.lista();
    d.forme[1]->culoare.reset();
    d.forme[2]->umplere = QLatin1String("");
    d.forme[3]->campuri.seteaza("w", "L");
    const Document r = Document::from_dict(pas, vechi);
    for (qsizetype i = 0; i < r.forme.size(); ++i) {
        EXPECT_TRUE(*r.forme[i] == inainte[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(r.forme[i] == vechi[i], i == 0) << i;
    }
    EXPECT_EQ(text_fisier(r), scrie_json(pas, capat_linie()));

    // A shape handed another shape's entry as its own is read against it.
    Forma& a = *d.forme[0];
    (void)a.to_dict_memo();
    a._intrare_salvata = pas.forme[1];
    EXPECT_FALSE(a._la_fel(*pas.forme[1]));
    const Document s = Document::from_dict(DateDocument{pas.obiect, {pas.forme[1]}, {}, {}},
                                           QList<FormaPtr>{d.forme[0]});
    EXPECT_NE(s.forme[0], d.forme[0]);
    EXPECT_TRUE(*s.forme[0] == inainte[1]);
}

// Shapes made on several threads at once, as the reader makes them, share
// the same table texts and read the same; their shared copies too.
TEST(MemorieForma, FormeFacuteDePeOptFireDeodata) {
    const Json intrare = Json::parse(R"({"nume": "F", "tip": "dreptunghi", "layer": "CONTUR",
        "campuri": {"x": "0", "w": "1.50", "nx": "1"}, "culoare": ""})");
    std::vector<std::vector<FormaPtr>> facute(8);
    std::vector<std::thread> fire;
    for (auto& l : facute)
        fire.emplace_back([&intrare, &l] {
            for (int i = 0; i < 200; ++i) {
                l.push_back(Forma::from_dict(intrare));
                (void)l.back()->instantaneu();
            }
        });
    for (auto& t : fire)
        t.join();
    const FormaPtr prima = facute[0][0];
    UnBuffer un;
    for (const auto& l : facute)
        for (const FormaPtr& f : l) {
            EXPECT_TRUE(*f == *prima);
            EXPECT_TRUE(*f->instantaneu() == *prima);
            EXPECT_TRUE(f->campuri.aceleasi_chei(prima->campuri));
            EXPECT_TRUE(f->culoare && f->culoare->isEmpty());
            un.vezi(*f);
        }
    EXPECT_TRUE(un.bun());
}

// A remembered entry names its shape as the entry reads: with the shape's
// own text where the two agree, with the text read back where the name is
// no valid UTF-16 and is written otherwise.
TEST(MemorieForma, IntrareaNumesteFormaCaIntrareaInsasi) {
    for (const QString& n : {QString("F1"), QString::fromUtf8("Dreptunghi_ă"),
                             QString("A") + QChar(0xD800) + QString("B")}) {
        Forma f(n, "dreptunghi");
        const Intrare e = f.to_dict_memo();
        const QString citit = QString::fromStdString(e->json()["nume"].get<std::string>());
        EXPECT_EQ(e->nume(), citit) << citit.toStdString();
        EXPECT_EQ(e->nume().constData() == f.nume.constData(), citit == n) << citit.toStdString();
    }
}
