// The memoised snapshot of a document: every edit of a shape shows in the
// next snapshot, and nothing else gets a new entry.

#include "model/model.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

using namespace model;

namespace {

Document desen() {
    Document d;
    d.variabile = {{"L", "120"}};
    d.asigura_layer("Piese");
    auto r = std::make_shared<Forma>("D1", "dreptunghi", "CONTUR",
                                     Campuri{{"w", "L"}, {"h", "40"}, {"r2", "3"}});
    r->cote.seteaza("st", {"T1", QString("dr"), QString("5")});
    r->fixe = {"y"};
    r->culoare = "";
    r->grosime = 0.35;
    r->imagine = "00112233aabbccdd";
    r->img_rot = 3;
    d.adauga(r);
    auto p = std::make_shared<Forma>("P1", "polilinie", "Piese");
    p->puncte = {{"0", "0", "0.5"}, {"10", "0", "0"}, {"10", "10", "0"}};
    p->inchisa = true;
    p->inele = {{{"1", "1", "0"}, {"2", "2", "0"}}};
    p->regula = Json{{"fel", "repeta"}, {"id", "R1"}, {"n", "3"}};
    d.adauga(p);
    auto t = std::make_shared<Forma>("T1", "text");
    t->text = "Piesa";
    t->font = "DejaVu Sans";
    d.adauga(t);
    auto k = std::make_shared<Forma>("K1", "cota");
    k->text = "2";
    d.adauga(k);
    auto x = std::make_shared<Forma>("X1", "dreptunghi");
    x->copie_de = "D1";
    d.adauga(x);
    return d;
}

QString nume(const Intrare& e) {
    return QString::fromStdString(e->json()["nume"].get<std::string>());
}

// What the shapes' own memoised writers give, shape by shape.
QList<Intrare> forma_cu_forma(Document& d) {
    QList<Intrare> l;
    for (const FormaPtr& f : d.forme)
        if (!f->copie_de || f->copie_de->isEmpty()) l.append(f->to_dict_memo());
    return l;
}

// The snapshot holds the shapes' own entries, reads as a fresh one and gives
// new entries to `schimbate` alone.
void verifica(Document& d, const DateDocument& inainte, const QSet<QString>& schimbate,
              const std::string& caz) {
    DateDocument s = d.to_dict_memo();
    EXPECT_EQ(s.forme, forma_cu_forma(d)) << caz;
    EXPECT_EQ(scrie_json(s), scrie_json(d.to_dict())) << caz;
    QSet<QString> noi;
    for (const Intrare& e : s.forme)
        if (!inainte.forme.contains(e)) noi.insert(nume(e));
    EXPECT_EQ(noi, schimbate) << caz;
    EXPECT_EQ(d.to_dict_memo().forme, s.forme) << caz;
}

Forma& f(Document& d, const char* n) {
    return *d.forma(QString::fromLatin1(n));
}

} // namespace

TEST(Instantaneu, FiecareEditareSeVedeInUrmatorul) {
    struct Caz {
        const char* nume;
        std::function<void(Document&)> editeaza;
        QSet<QString> schimbate;
    };
    const std::vector<Caz> cazuri = {
        {"nothing", [](Document&) {}, {}},
        {"field value", [](Document& d) { f(d, "D1").campuri.seteaza("w", "7"); }, {"D1"}},
        {"field set to an equal text",
         [](Document& d) { f(d, "D1").campuri.seteaza("w", QString("L").append("")); },
         {}},
        {"field removed, another added",
         [](Document& d) {
             f(d, "D1").campuri.sterge("r2");
             f(d, "D1").campuri.seteaza("r4", "3");
         },
         {"D1"}},
        {"field added", [](Document& d) { f(d, "K1").campuri.seteaza("zz", "1"); }, {"K1"}},
        {"two shapes, the later one grown",
         [](Document& d) {
             f(d, "P1").puncte[0][0] = "1";
             f(d, "K1").cote.seteaza("jos", {"D1", std::nullopt, std::nullopt});
         },
         {"P1", "K1"}},
        {"point", [](Document& d) { f(d, "P1").puncte[1][0] = "11"; }, {"P1"}},
        {"point added",
         [](Document& d) {
             f(d, "P1").puncte.append({"5", "5", "0"});
         },
         {"P1"}},
        {"ring point", [](Document& d) { f(d, "P1").inele[0][0][1] = "3"; }, {"P1"}},
        {"open", [](Document& d) { f(d, "P1").inchisa = false; }, {"P1"}},
        {"rule", [](Document& d) { (*f(d, "P1").regula)["n"] = "4"; }, {"P1"}},
        {"rule added",
         [](Document& d) {
             f(d, "D1").regula = Json{{"fel", "oglinda"}};
         },
         {"D1"}},
        {"renamed in place", [](Document& d) { f(d, "K1").nume = "K2"; }, {"K2"}},
        {"renamed across the drawing",
         [](Document& d) { d.redenumeste("T1", "T7"); },
         {"T7", "D1"}},
        {"layer", [](Document& d) { f(d, "T1").layer = "Piese"; }, {"T1"}},
        {"text", [](Document& d) { f(d, "T1").text += "!"; }, {"T1"}},
        {"font", [](Document& d) { f(d, "T1").font.clear(); }, {"T1"}},
        {"orientation", [](Document& d) { f(d, "K1").orient = "v"; }, {"K1"}},
        {"locked distance", [](Document& d) { f(d, "D1").cote.gaseste("st")->d = "6"; }, {"D1"}},
        {"locked edge dropped",
         [](Document& d) { f(d, "D1").cote.gaseste("st")->muchie.reset(); },
         {"D1"}},
        {"locked edge changed",
         [](Document& d) { f(d, "D1").cote.gaseste("st")->muchie = "sus"; },
         {"D1"}},
        {"fixed", [](Document& d) { f(d, "D1").fixe.append("x"); }, {"D1"}},
        {"fill", [](Document& d) { f(d, "D1").umplere = "#00ff00"; }, {"D1"}},
        {"colour unset", [](Document& d) { f(d, "D1").culoare.reset(); }, {"D1"}},
        {"thickness", [](Document& d) { f(d, "D1").grosime = 0.5; }, {"D1"}},
        {"opacity", [](Document& d) { f(d, "D1").opacitate = 0.25; }, {"D1"}},
        {"group", [](Document& d) { f(d, "D1").grup = "G1"; }, {"D1"}},
        {"picture turned", [](Document& d) { f(d, "D1").img_rot = 1; }, {"D1"}},
        {"picture mirrored", [](Document& d) { f(d, "D1").img_ogl = true; }, {"D1"}},
        {"became a copy", [](Document& d) { f(d, "T1").copie_de = "D1"; }, {}},
        {"no longer a copy", [](Document& d) { f(d, "X1").copie_de.reset(); }, {"X1"}},
        {"reordered",
         [](Document& d) { std::swap(d.forme.modifica()[0], d.forme.modifica()[2]); },
         {}},
        {"removed", [](Document& d) { d.sterge({"K1"}); }, {}},
        {"pasted in front",
         [](Document& d) { d.forme.insert(0, std::make_shared<Forma>("C9", "cerc")); },
         {"C9"}},
        {"another shape's data",
         [](Document& d) { static_cast<DateForma&>(f(d, "T1")) = f(d, "K1"); },
         {"K1"}},
        {"memo replaced by an equal entry",
         [](Document& d) {
             f(d, "T1")._intrare_salvata = model::intrare_din(f(d, "T1").to_dict());
         },
         {"T1"}},
        {"rebuilt from its entry",
         [](Document& d) {
             qsizetype i = d.forme.indexOf(d.forma_ptr("T1"));
             d.forme.replace(i, Forma::from_dict(f(d, "T1").to_dict()));
         },
         {"T1"}},
    };
    for (const Caz& c : cazuri) {
        Document d = desen();
        DateDocument s0 = d.to_dict_memo();
        ASSERT_TRUE(d.to_dict_memo().forme.isSharedWith(s0.forme)) << c.nume;
        c.editeaza(d);
        verifica(d, s0, c.schimbate, c.nume);
    }
}

// A plain shape's record leaves out what a new record's buffers and a
// pooled key set tell: edits that move a shape between those forms, one
// after another on one drawing, each show in the next snapshot, and an edit
// that changes nothing written gives no new entry.
TEST(Instantaneu, OFormaCareTreceDeLaOAsezareLaAltaSeVede) {
    Document doc = desen();
    doc.adauga(std::make_shared<Forma>("R1", "dreptunghi", "CONTUR", Campuri{{"w", "5"}}));
    auto r2 = std::make_shared<Forma>("R2", "dreptunghi");
    r2->umplere = "#ff0000";
    doc.adauga(r2);
    ASSERT_NE(f(doc, "R1").campuri.chei_comune(), nullptr);
    struct Pas {
        const char* nume;
        std::function<void(Document&)> editeaza;
        QSet<QString> schimbate;
    };
    const std::vector<Pas> pasi = {
        {"fill set", [](Document& d) { f(d, "R1").umplere = "#00ff00"; }, {"R1"}},
        {"fill unset", [](Document& d) { f(d, "R1").umplere.reset(); }, {"R1"}},
        {"the other's fill unset", [](Document& d) { f(d, "R2").umplere.reset(); }, {"R2"}},
        {"an equal text in a buffer of its own",
         [](Document& d) { f(d, "R1").font = QString("x").left(0); },
         {}},
        {"and back", [](Document& d) { f(d, "R1").font = QString(); }, {}},
        {"value", [](Document& d) { f(d, "R1").campuri.seteaza("w", "6"); }, {"R1"}},
        {"field added: keys of its own",
         [](Document& d) { f(d, "R1").campuri.seteaza("zz", "1"); },
         {"R1"}},
        {"value with keys of its own",
         [](Document& d) { f(d, "R1").campuri.seteaza("zz", "2"); },
         {"R1"}},
        {"field removed, another added, keys of its own",
         [](Document& d) {
             f(d, "R1").campuri.sterge("zz");
             f(d, "R1").campuri.seteaza("zy", "2");
         },
         {"R1"}},
        {"keys pooled again", [](Document& d) { f(d, "R1").campuri.strange(); }, {}},
        {"another pooled set of as many keys",
         [](Document& d) {
             // The same value buffers: only a key tells them apart.
             Campuri c = f(d, "R1").campuri;
             const QString v = *c.gaseste("zy");
             c.sterge("zy");
             c.seteaza("zx", v);
             c.strange();
             ASSERT_NE(c.chei_comune(), nullptr);
             f(d, "R1").campuri = c;
         },
         {"R1"}},
        {"group", [](Document& d) { f(d, "R2").grup = "G"; }, {"R2"}},
        {"group unset", [](Document& d) { f(d, "R2").grup.reset(); }, {"R2"}},
        // Not written for a rectangle: the entry stays.
        {"text", [](Document& d) { f(d, "R2").text = "a"; }, {}},
        {"text back to none", [](Document& d) { f(d, "R2").text = QString(); }, {}},
        {"nothing", [](Document&) {}, {}},
    };
    DateDocument inainte = doc.to_dict_memo();
    for (const Pas& p : pasi) {
        p.editeaza(doc);
        verifica(doc, inainte, p.schimbate, p.nume);
        inainte = doc.to_dict_memo();
    }
}

// Undo rebuilds a new document that reuses the shapes: its snapshots give
// the restored entries back and still see the next edit.
TEST(Instantaneu, DupaRestaurare) {
    Document d = desen();
    DateDocument s0 = d.to_dict_memo();
    f(d, "D1").campuri.seteaza("h", "41");
    f(d, "T1").nume = "T2";
    DateDocument s1 = d.to_dict_memo();

    QList<FormaPtr> curente(d.forme.begin(), d.forme.end());
    Document r = Document::from_dict(s0, curente, true);
    verifica(r, s0, {}, "undo");
    f(r, "P1").puncte[0][2] = "0";
    verifica(r, s0, {"P1"}, "edit after undo");

    Document r2 = Document::from_dict(s1, QList<FormaPtr>(r.forme.begin(), r.forme.end()), true);
    verifica(r2, s1, {}, "redo");
}

// Undo finds the shapes to keep by their entry, whatever the order of the
// shapes it is offered: the first shape holding an entry is taken, once.
TEST(Instantaneu, RestaurareaIaFiecareFormaOData) {
    Document d = desen();
    const DateDocument s = d.to_dict_memo();
    // The shapes with an entry; the copy X1 has none.
    QList<FormaPtr> l = d.forme.lista();
    const FormaPtr copie = l.takeLast();
    const qsizetype n = l.size();
    ASSERT_EQ(n, s.forme.size());
    // A twin holds the very entry of the first shape.
    const FormaPtr geaman = std::make_shared<Forma>(*l[0]);
    auto fara = std::make_shared<Forma>("X9", "cerc");
    QList<FormaPtr> invers(l.rbegin(), l.rend());
    struct Caz {
        const char* nume;
        QList<FormaPtr> oferite;
        QList<Intrare> intrari;
        // Per entry, the shape kept; null where it is built anew.
        QList<FormaPtr> asteptate;
    };
    QList<Intrare> dublu = s.forme;
    dublu.append(s.forme[0]);
    QList<FormaPtr> cu_geaman_dupa = l, cu_geaman_inainte = l, cu_goale = l;
    cu_geaman_dupa.insert(1, geaman);
    cu_geaman_inainte.prepend(geaman);
    cu_goale.prepend(fara);
    cu_goale.prepend(copie);
    cu_goale.prepend(nullptr);
    QList<FormaPtr> cu_dublu = l;
    cu_dublu.append(nullptr);
    QList<FormaPtr> primul_geaman = l;
    primul_geaman[0] = geaman;
    const std::vector<Caz> cazuri = {
        {"in order", l, s.forme, l},
        {"reversed", invers, s.forme, l},
        {"a twin after", cu_geaman_dupa, s.forme, l},
        {"a twin before", cu_geaman_inainte, s.forme, primul_geaman},
        {"null and no entry", cu_goale, s.forme, l},
        {"an entry twice", l, dublu, cu_dublu},
        {"none offered", {}, s.forme, QList<FormaPtr>(n)},
    };
    for (const Caz& c : cazuri) {
        DateDocument pas = s;
        pas.forme = c.intrari;
        const Document r = Document::from_dict(pas, c.oferite, true);
        ASSERT_EQ(r.forme.size(), c.asteptate.size()) << c.nume;
        for (qsizetype i = 0; i < r.forme.size(); ++i) {
            if (c.asteptate[i])
                EXPECT_EQ(r.forme[i], c.asteptate[i]) << c.nume << " " << i;
            else
                EXPECT_TRUE(std::find(l.begin(), l.end(), r.forme[i]) == l.end() &&
                            r.forme[i] != geaman)
                    << c.nume << " " << i;
            EXPECT_EQ(r.forme[i]->_intrare_salvata, c.intrari[i]) << c.nume << " " << i;
        }
    }
    // Without the promise, a shape changed since its entry is built anew.
    f(d, "T1").text = "alt";
    const Document r = Document::from_dict(s, invers, false);
    for (qsizetype i = 0; i < n; ++i)
        EXPECT_EQ(r.forme[i] == l[i], l[i]->nume != "T1") << i;
    EXPECT_EQ(r.forma("T1")->text, "Piesa");
}

// An equal text in another buffer keeps the entry; the remembered state is
// then taken anew, and an edit of that very field is still seen.
TEST(Instantaneu, TextEgalApoiSchimbat) {
    Document d = desen();
    DateDocument s0 = d.to_dict_memo();
    f(d, "T1").text = QString("Pie").append("sa");
    verifica(d, s0, {}, "equal text");
    verifica(d, s0, {}, "again");
    f(d, "T1").text[0] = u'X';
    verifica(d, s0, {"T1"}, "edited in place");
}

// The tree read back is the tree given: every member in its order, every
// number of its own kind and value (an integral real stays real, -0 keeps
// its sign, the non-finite ones stay), texts beyond ASCII, nested rules.
namespace {
bool acelasi_arbore(const Json& a, const Json& b) {
    if (a.type() != b.type() && !(a.is_number_integer() && b.is_number_integer())) return false;
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !acelasi_arbore(*i, *j)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!acelasi_arbore(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}
} // namespace

TEST(Instantaneu, IntrareaCompactaDaInapoiArboreleDat) {
    const double inf = std::numeric_limits<double>::infinity();
    const Json regula = Json::parse(R"({"fel": "grila", "nx": 3, "p": [1.5, -2, 0.1], "z": {}})");
    Json cu_tot = Json::object();
    cu_tot["tip"] = "polilinie";
    cu_tot["nume"] = "P\u00e91";
    cu_tot["campuri"] = Json::object({{"y", "2"}, {"x", "1"}});
    cu_tot["puncte"] = Json::array({Json::array({"0", "0", "0.5"}), Json::array({"1e3", "x+1"})});
    cu_tot["regula"] = regula;
    const std::vector<Json> cazuri = {
        cu_tot,
        Json::object({{"nume", "R1"}, {"tip", "dreptunghi"}, {"campuri", Json::object()}}),
        Json::object({{"nume", 5}, {"tip", "cerc"}}), // a name that is no text
        Json::object({{"a", 1.0}, {"b", -0.0}, {"c", inf}, {"d", -inf}, {"e", std::nan("")}}),
        Json::object({{"a", 1e300},
                      {"b", 0.1},
                      {"c", -7},
                      {"d", 18446744073709551615ull},
                      {"e", std::numeric_limits<int64_t>::min()},
                      {"f", 1.5f}}),
        Json::object({{"g", true}, {"h", nullptr}, {"i", ""}, {"j", Json::array()}}),
        Json::array({1, "doi"}),
        Json("text"),
    };
    for (const Json& j : cazuri) {
        const Intrare e = intrare_din(j);
        EXPECT_TRUE(acelasi_arbore(e->json(), j)) << j.dump();
        EXPECT_EQ(e->json().dump(), j.dump());
        const Json* n = j.is_object() && j.contains("nume") ? &j["nume"] : nullptr;
        EXPECT_EQ(e->nume(),
                  n && n->is_string() ? QString::fromStdString(n->get<std::string>()) : QString());
        EXPECT_EQ(e->nume().isNull(), !(n && n->is_string()));
        EXPECT_TRUE(egal(*e, *intrare_din(j)));
    }
    // Equal as plain data though written apart: members in another order,
    // a number as an integer and as a real.
    const Intrare a = intrare_din(Json::parse(R"({"x": 1, "y": "a"})"));
    const Intrare b = intrare_din(Json::parse(R"({"y": "a", "x": 1.0})"));
    EXPECT_FALSE(a->acelasi_text(*b));
    EXPECT_TRUE(egal(*a, *b));
    EXPECT_FALSE(egal(*a, *intrare_din(Json::parse(R"({"x": 2, "y": "a"})"))));
}

// An edit taken back by handing the shape its old buffers again: the state
// remembered for the edited entry must not be the copy of before, or the
// shape put back would read as unchanged and keep the edited entry.
TEST(Instantaneu, EditareaLuataInapoiSeVede) {
    struct Caz {
        const char* nume;
        std::function<void(Forma&)> editeaza;
    };
    const std::vector<Caz> cazuri = {
        {"field value", [](Forma& x) { x.campuri.seteaza("w", "7"); }},
        {"point",
         [](Forma& x) {
             if (x.puncte.size() > 1)
                 x.puncte[1][0] = "11";
             else
                 x.puncte.append({"1", "2", "0"});
         }},
        {"rule",
         [](Forma& x) {
             if (x.regula)
                 (*x.regula)["n"] = "4";
             else
                 x.regula = Json{{"fel", "oglinda"}};
         }},
        {"opacity", [](Forma& x) { x.opacitate = 0.25; }},
        {"name", [](Forma& x) { x.nume = "Z9"; }},
    };
    for (const Caz& c : cazuri) {
        Document d = desen();
        for (const char* n : {"D1", "P1"}) {
            Forma& x = f(d, n);
            const DateForma inainte = x;
            const Intrare e0 = x.to_dict_memo();
            c.editeaza(x);
            const Intrare e1 = x.to_dict_memo();
            const bool schimbata = x.to_dict() != e0->json();
            EXPECT_EQ(e1 != e0, schimbata) << c.nume << " " << n;
            static_cast<DateForma&>(x) = inainte;
            const Intrare e2 = x.to_dict_memo();
            EXPECT_TRUE(e2->acelasi_text(*e0)) << c.nume << " " << n;
            EXPECT_TRUE(x._la_fel(e0->json())) << c.nume << " " << n;
            if (schimbata) {
                EXPECT_FALSE(x._la_fel(*e1)) << c.nume << " " << n;
            }
        }
    }
}

// The shared copy of a shape's fields: the same object while the shape
// holds its buffers, a new one equal to the fields once any field changes,
// also asked from several threads at once; a copy of the shape shares it.
TEST(Instantaneu, CopiaComunaAFormei) {
    Document d = desen();
    Forma& p = f(d, "P1");
    const Json j0 = p.to_dict();
    const auto s0 = p.instantaneu();
    EXPECT_TRUE(*s0 == p);
    EXPECT_EQ(p.instantaneu(), s0);
    EXPECT_EQ(Forma(p).instantaneu(), s0);
    const std::vector<std::function<void(Forma&)>> editari = {
        [](Forma& x) { x.puncte[0][1] = "2"; },
        [](Forma& x) { x.campuri.seteaza("x", "1"); },
        [](Forma& x) { (*x.regula)["n"] = "5"; },
        [](Forma& x) { x.grosime = 0.1; },
        [](Forma& x) { x.layer = QString("Pie").append("se"); }, // equal text, other buffer
        [](Forma& x) { x.culoare = QString(); },                 // absent to a null text: set
        [](Forma& x) { x.culoare.reset(); },
        [](Forma& x) { x.grup = QLatin1String(""); },
    };
    auto anterior = s0;
    for (size_t i = 0; i < editari.size(); ++i) {
        editari[i](p);
        const auto s = p.instantaneu();
        EXPECT_NE(s, anterior) << i;
        EXPECT_TRUE(*s == p) << i;
        EXPECT_EQ(Forma(s0->date()).to_dict(), j0) << i; // an old copy never changes
        anterior = s;
    }
    std::vector<std::shared_ptr<const InstantaneuForma>> vazute(8);
    p.text = "nou";
    {
        std::vector<std::thread> fire;
        for (auto& v : vazute)
            fire.emplace_back([&p, &v] { v = p.instantaneu(); });
        for (auto& t : fire)
            t.join();
    }
    for (const auto& v : vazute)
        EXPECT_TRUE(*v == p);
    EXPECT_EQ(p.instantaneu(), p.instantaneu());
}
