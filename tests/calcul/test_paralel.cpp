// A large pass computes its plain shapes ahead on several threads: every
// table, error text and list must be what the pass on one thread gives.

#include "ajutor.h"
#include "calcul/calcul_paralel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <thread>

using namespace ajutor;
using calcul::Calcul;

namespace {

bool acelasi_numar(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

bool la_fel_val(const ValoriEvaluate& a, const ValoriEvaluate& b) {
    if (a.size() != b.size()) return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        auto jt = b.constFind(it.key());
        if (jt == b.cend() || !acelasi_numar(*it, *jt)) return false;
    }
    return true;
}

bool la_fel_varfuri(const calcul::Varfuri& a, const calcul::Varfuri& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Punct3)) == 0);
}

bool la_fel_inele(const calcul::Inele& a, const calcul::Inele& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!la_fel_varfuri(a[i], b[i])) return false;
    return true;
}

bool la_fel_cutie(const calcul::Cutie& a, const calcul::Cutie& b) {
    for (size_t i = 0; i < 4; ++i)
        if (!acelasi_numar(a[i], b[i])) return false;
    return true;
}

// Same names, and each pair of entries equal by `egal`.
template <class T, class F>
void tabel_la_fel(const char* nume, const calcul::Tabel<T>& a, const calcul::Tabel<T>& b, F egal) {
    SCOPED_TRACE(nume);
    ASSERT_EQ(a.size(), b.size());
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        auto jt = b.constFind(it.key());
        ASSERT_NE(jt, b.cend()) << it.key().toStdString();
        EXPECT_TRUE(egal(*it, *jt)) << it.key().toStdString();
    }
}

template <class T, class F> auto prin(F egal) {
    return [egal](const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
        return bool(a) == bool(b) && (!a || egal(*a, *b));
    };
}

void identice(const Calcul& x, const Calcul& y) {
    const auto egal = [](const auto& a, const auto& b) { return a == b; };
    tabel_la_fel("val", x.val, y.val, prin<ValoriEvaluate>(la_fel_val));
    tabel_la_fel("puncte", x.puncte, y.puncte, prin<calcul::Varfuri>(la_fel_varfuri));
    tabel_la_fel("noduri", x.noduri, y.noduri, prin<calcul::Varfuri>(la_fel_varfuri));
    tabel_la_fel("colturi", x.colturi, y.colturi, prin<calcul::Colturi>(egal));
    tabel_la_fel("inele", x.inele, y.inele, prin<calcul::Inele>(la_fel_inele));
    tabel_la_fel("cutii", x.cutii, y.cutii, la_fel_cutie);
    tabel_la_fel("note", x.note, y.note, egal);
    tabel_la_fel("erori", x.erori, y.erori, egal);
    tabel_la_fel("texte", x.texte, y.texte, egal);
    tabel_la_fel("var", x.var, y.var, acelasi_numar);
    tabel_la_fel("var_erori", x.var_erori, y.var_erori, egal);
    EXPECT_EQ(x.refacute, y.refacute);
    EXPECT_EQ(x.refolosite(), y.refolosite());
    ASSERT_EQ(x._stampile.size(), y._stampile.size());
    auto jt = y._stampile.begin();
    for (auto it = x._stampile.begin(); it != x._stampile.end(); ++it, ++jt) {
        EXPECT_EQ(it->first, jt->first);
        EXPECT_TRUE(*it->second == *jt->second) << it->first.toStdString();
    }
}

// Restores the threshold however the test ends.
struct Prag {
    qsizetype vechi = calcul::prag_paralel();
    explicit Prag(qsizetype p) { calcul::seteaza_prag_paralel(p); }
    ~Prag() { calcul::seteaza_prag_paralel(vechi); }
};

std::unique_ptr<Calcul> pe_un_fir(const model::Document& doc, const Calcul* anterior = nullptr) {
    Prag p(0);
    return std::make_unique<Calcul>(doc, anterior);
}

// Every kind, plain and driven: formulas over variables and other shapes,
// locked distances forwards and backwards, failures, cycles, corners,
// generated outlines and a repeated name.
void desen_mare(model::Document& doc, int n, unsigned seed) {
    std::mt19937 rng(seed);
    auto intre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto nr = [&] { return QString::number(intre(-500, 500) / 4.0); };
    auto nume = [](int i) { return QStringLiteral("S%1").arg(i); };
    variabila(doc, "a", "10");
    variabila(doc, "b", "a * 3 - S7.lat");
    variabila(doc, "rau", "nimic + 1");
    for (int i = 0; i < n; ++i) {
        model::FormaPtr f;
        switch (intre(0, 9)) {
        case 0:
            f = dreptunghi(nume(i), nr(), nr(), QString::number(intre(1, 40)), "5");
            break;
        case 1:
            f = forma(nume(i), "cerc", {{"cx", nr()}, {"cy", nr()}, {"r", "3"}, {"nx", "2"}});
            break;
        case 2:
            f = forma(nume(i), "arc", {{"cx", nr()}, {"cy", nr()}, {"r", "7"}, {"a2", nr()}});
            break;
        case 3:
            f = polilinie(nume(i),
                          {{"0", "0", "0", "2", "rotunjire"},
                           {nr(), "0", "0.3"},
                           {"12", nr(), "0", "1", "tesitura"},
                           {"0", "9", "0"}},
                          {{"x", nr()}, {"y", nr()}});
            f->inele.append({{"2", "2", "0"}, {"4", "2", "0"}, {"3", "4", "0"}});
            break;
        case 4: {
            model::DateForma d;
            d.nume = nume(i);
            d.tip = QStringLiteral("polilinie");
            d.gen = QString::fromLatin1(i % 2 ? "stea" : "poligon");
            d.campuri = campuri({{"x", nr()}, {"y", nr()}});
            f = std::make_shared<model::Forma>(d);
            break;
        }
        case 5:
            f = forma(nume(i), "cota", {{"x1", nr()}, {"x2", nr()}, {"y2", nr()}, {"d", "4"}});
            break;
        case 6:
            f = forma(nume(i), "text", {{"x", nr()}, {"y", nr()}, {"h", "5"}});
            f->text = QStringLiteral("piesa %1").arg(i);
            break;
        case 7: // driven by formulas
            f = dreptunghi(nume(i), QStringLiteral("a + %1").arg(i), "b",
                           i > 3 ? QStringLiteral("%1.lat + 1").arg(nume(i - 3)) : "2", "4");
            if (i % 3 == 0) f->campuri.seteaza("py", "nimic");
            if (i % 5 == 0) f->campuri.seteaza("h", QStringLiteral("%1.x").arg(nume(i + 2)));
            break;
        case 8: // locked to a neighbour before or after, or to a shape that is gone
            f = dreptunghi(nume(i), "0", "0", "6", "3");
            blocheaza(*f, "st", i % 4 == 0 ? QStringLiteral("Lipsa") : nume(i + intre(-5, 5)), "dr",
                      "2");
            if (i % 2) blocheaza(*f, "sus", nume(i - 1), "jos", "1");
            break;
        default: // plain and failing texts
            f = forma(nume(i), "linie",
                      {{"x1", nr()}, {"y1", i % 2 ? "1/0" : nr()}, {"x2", "(("}, {"y2", nr()}});
            break;
        }
        adauga(doc, f);
    }
    // A cycle of formulas, a cycle of locks and a repeated name.
    auto x = dreptunghi("CicluA", "CicluB.x + 1", "0", "1", "1");
    auto y = dreptunghi("CicluB", "CicluA.x - 1", "0", "1", "1");
    auto p = dreptunghi("BlocP", "0", "0", "1", "1");
    auto q = dreptunghi("BlocQ", "0", "0", "1", "1");
    blocheaza(*p, "st", "BlocQ", "dr", "1");
    blocheaza(*q, "st", "BlocP", "dr", "1");
    for (const auto& f : {x, y, p, q})
        adauga(doc, f);
    adauga(doc, dreptunghi("Dublu", "1", "2", "3", "4"));
    adauga(doc, dreptunghi("Dublu", "5", "6", "7", "8"));
}

} // namespace

TEST(TrecereParalela, MareCaPeUnFir) {
    model::Document doc;
    desen_mare(doc, 1500, 3);
    ASSERT_GE(doc.forme.size(), calcul::prag_paralel());
    auto unul = pe_un_fir(doc);
    EXPECT_FALSE(unul->erori.isEmpty());
    EXPECT_TRUE(unul->erori.value("CicluA").contains(CICLU));
    EXPECT_FALSE(unul->var_erori.isEmpty());
    Calcul multe(doc);
    identice(multe, *unul);
    // A pass after edits, with the previous one and without the editor's list.
    const auto& lista = doc.forme.lista();
    for (int i = 0; i < lista.size(); i += 11)
        if (auto* t = lista.at(i)->campuri.gaseste("x")) *t = QStringLiteral("%1 + 1").arg(*t);
    for (int i = 5; i < lista.size(); i += 13)
        lista.at(i)->campuri.seteaza("w", "17");
    doc.variabile[0].formula = "12";
    identice(Calcul(doc, &multe), *pe_un_fir(doc, unul.get()));
}

// A pass from nothing, computed ahead or on one thread, rewrites every shape
// in the list's order, a name given twice twice, and stamps exactly the
// shapes that have one.
TEST(TrecereParalela, DinNimicRefaceToateInOrdine) {
    model::Document doc;
    desen_mare(doc, 400, 5);
    QStringList nume;
    QStringList cu_stampila;
    for (const auto& f : doc.forme.lista()) {
        nume.append(f->nume);
        if (calcul::_stampila(*f, nullptr)) cu_stampila.append(f->nume);
    }
    ASSERT_GT(nume.size(), QSet<QString>(nume.begin(), nume.end()).size());
    for (const qsizetype prag : {qsizetype{0}, qsizetype{1}}) {
        SCOPED_TRACE(prag);
        Prag p(prag);
        Calcul c(doc);
        EXPECT_EQ(c.refacute, nume);
        QStringList stampate;
        for (const auto& [n, s] : c._stampile)
            stampate.append(n);
        QStringList asteptate = cu_stampila;
        asteptate.removeDuplicates();
        EXPECT_EQ(stampate, asteptate);
        // Told nothing changed, the next pass rewrites only shapes without a stamp.
        Calcul urm(doc, &c, QSet<QString>{});
        for (const QString& n : urm.refacute)
            EXPECT_FALSE(c._stampile.gaseste(n) && *c._stampile.gaseste(n)) << n.toStdString();
    }
}

// Results are made a slice at a time ahead of the pass: drawings whose slices
// end on every kind of shape, from nothing and after edits that leave only
// scattered shapes to compute, give what one thread gives.
TEST(TrecereParalela, FeliiDeRezultateCaPeUnFir) {
    for (const qsizetype n : {calcul::FELIE_REZULTATE + 3, 2 * calcul::FELIE_REZULTATE + 7}) {
        SCOPED_TRACE(n);
        model::Document doc;
        desen_mare(doc, static_cast<int>(n), static_cast<unsigned>(n));
        auto unul = pe_un_fir(doc);
        Calcul multe(doc);
        identice(multe, *unul);
        const auto& lista = doc.forme.lista();
        for (qsizetype i = 2; i < lista.size(); i += 97)
            if (auto* t = lista.at(i)->campuri.gaseste("y")) *t = QStringLiteral("%1 - 2").arg(*t);
        for (qsizetype i = calcul::FELIE_REZULTATE - 5; i < lista.size(); i += 1009)
            lista.at(i)->campuri.seteaza("r", "9");
        identice(Calcul(doc, &multe), *pe_un_fir(doc, unul.get()));
    }
}

TEST(TrecereParalela, PragulSiDesenelePotrivite) {
    // Small drawings, every one computed ahead, against the same on one thread.
    Prag p(1);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        model::Document doc;
        desen_mare(doc, static_cast<int>(seed % 7) * 5, seed);
        identice(Calcul(doc), *pe_un_fir(doc));
    }
}

// Shapes of one kind hold the keys of their evaluated fields once, whether
// the pass computed them ahead on several threads or on one, and a later
// pass takes the same keys again.
TEST(TrecereParalela, FormeDeUnFelTinCheileOData) {
    model::Document doc;
    for (int i = 0; i < 300; ++i) {
        adauga(doc, dreptunghi(QStringLiteral("D%1").arg(i), QString::number(i), "0", "5", "2"));
        adauga(doc, forma(QStringLiteral("C%1").arg(i), "cerc",
                          {{"cx", QString::number(i)}, {"cy", "4"}, {"r", "1"}}));
    }
    const auto unul = pe_un_fir(doc);
    const ValoriEvaluate& d0 = *unul->val.value("D0");
    const ValoriEvaluate& c0 = *unul->val.value("C0");
    EXPECT_FALSE(d0.aceleasi_chei(c0));
    for (const qsizetype prag : {qsizetype{0}, qsizetype{1}}) {
        SCOPED_TRACE(prag);
        Prag p(prag);
        const Calcul c(doc);
        for (int i = 0; i < 300; ++i) {
            const auto d = c.val.value(QStringLiteral("D%1").arg(i));
            const auto e = c.val.value(QStringLiteral("C%1").arg(i));
            ASSERT_TRUE(d && e) << i;
            EXPECT_TRUE(d->aceleasi_chei(d0)) << i;
            EXPECT_TRUE(e->aceleasi_chei(c0)) << i;
            EXPECT_EQ(d->value("x"), i);
            EXPECT_EQ(e->value("rx"), 1);
        }
    }
}

TEST(TrecereParalela, PeAlteFireDeodata) {
    model::Document doc;
    desen_mare(doc, 1200, 9);
    auto unul = pe_un_fir(doc);
    // Two passes started together: the one that finds the threads busy runs alone.
    std::unique_ptr<Calcul> a, b;
    std::thread fa([&] { a = std::make_unique<Calcul>(doc); });
    std::thread fb([&] { b = std::make_unique<Calcul>(doc); });
    fa.join();
    fb.join();
    identice(*a, *unul);
    identice(*b, *unul);
}

TEST(TrecereParalelaDeathTest, IesireaCuOTrecereMareInCursDeEliberare) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The freeing thread started before the pool: at exit the pool stops
    // first, and the passes still being freed must not wait on it.
    EXPECT_EXIT(
        {
            model::Document mic;
            adauga(mic, dreptunghi("R", "0", "0", "1", "1"));
            calcul::elibereaza(std::make_unique<Calcul>(mic));
            auto doc = std::make_shared<model::Document>();
            desen_mare(*doc, 1200, 5);
            std::vector<std::unique_ptr<Calcul>> pasi;
            for (int i = 0; i < 4; ++i)
                pasi.push_back(std::make_unique<Calcul>(*doc));
            // Queued together: the last ones are freed while the program exits.
            for (auto& p : pasi)
                calcul::elibereaza(std::move(p), doc);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Work gets no more threads than it asks for, and work that holds its
// threads for seconds has a pool of its own: a pass started meanwhile on
// another thread does not wait for it.
TEST(BazinFire, CateFireSiLucrulLung) {
    const unsigned n = calcul::numar_fire();
    EXPECT_EQ(n, std::max(1u, std::thread::hardware_concurrency()));
    for (unsigned cate : {1u, 2u, n}) {
        std::mutex m;
        std::set<std::thread::id> fire;
        calcul::pe_toate_firele(
            [&] {
                {
                    std::lock_guard g(m);
                    fire.insert(std::this_thread::get_id());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            },
            cate);
        EXPECT_LE(fire.size(), cate);
        EXPECT_GE(fire.size(), 1u);
    }
    std::atomic<bool> inceput{false}, trecut{false}, la_semn{false};
    std::thread lung([&] {
        calcul::pe_fire_lungi(
            [&] {
                inceput = true;
                const auto t0 = std::chrono::steady_clock::now();
                while (!trecut && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(30))
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (trecut) la_semn = true;
            },
            n);
    });
    while (!inceput)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    model::Document doc;
    desen_mare(doc, 1200, 4);
    identice(Calcul(doc), *pe_un_fir(doc));
    trecut = true;
    lung.join();
    EXPECT_TRUE(la_semn);
}
