// Result tables shared between passes: each copy reads its own entries while
// later copies change theirs, across folds of the changes into a new base.

#include "calcul/tabel.h"

#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

using calcul::Tabel;

namespace {

using Model = std::map<QString, int>;

// Every live entry exactly once, through iteration and through lookups.
void ca_modelul(const Tabel<int>& t, const Model& m) {
    ASSERT_EQ(t.size(), static_cast<qsizetype>(m.size()));
    EXPECT_EQ(t.isEmpty(), m.empty());
    Model vazut;
    for (auto it = t.cbegin(); it != t.cend(); ++it) {
        EXPECT_TRUE(vazut.emplace(it.key(), *it).second) << it.key().toStdString();
        EXPECT_EQ(it.value(), *it);
    }
    EXPECT_EQ(vazut, m);
    for (const auto& [k, v] : m) {
        ASSERT_TRUE(t.contains(k)) << k.toStdString();
        EXPECT_EQ(t.value(k), v);
        const auto it = t.constFind(k);
        ASSERT_NE(it, t.cend());
        EXPECT_EQ(it.key(), k);
        EXPECT_EQ(*it, v);
    }
    EXPECT_EQ(QSet<QString>(t.keyBegin(), t.keyEnd()).size(), t.size());
}

QString cheie(int i) {
    return QStringLiteral("F%1").arg(i);
}

} // namespace

TEST(Tabel, CopiaVecheIsiPastreazaValorile) {
    Tabel<int> a;
    for (int i = 0; i < 1000; ++i)
        a.insert(cheie(i), i);
    Tabel<int> b = a;
    b.insert(cheie(1), -1); // overwrite
    b.remove(cheie(2));     // remove
    b.remove(cheie(3));     // remove, then put back
    b.insert(cheie(3), 33);
    b.insert(QStringLiteral("nou"), 7);
    *b.find(cheie(4)) = 44; // written through the entry
    b[cheie(5)] += 50;
    EXPECT_EQ(b.find(QStringLiteral("lipsa")), b.end());
    EXPECT_EQ(b.find(cheie(2)), b.end());
    EXPECT_FALSE(b.remove(cheie(2)));

    EXPECT_TRUE(a._aceeasi_baza(b)); // only the changes are b's own
    EXPECT_LE(b._schimbari(), 6);
    Model ma, mb;
    for (int i = 0; i < 1000; ++i)
        ma[cheie(i)] = i;
    mb = ma;
    mb[cheie(1)] = -1;
    mb.erase(cheie(2));
    mb[cheie(3)] = 33;
    mb[QStringLiteral("nou")] = 7;
    mb[cheie(4)] = 44;
    mb[cheie(5)] = 55;
    ca_modelul(a, ma);
    ca_modelul(b, mb);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(Tabel<int>(b) == b);
}

// A chain of passes, each a copy of the last with random changes, against a
// plain map per pass; enough changes to fold several times on the way. The
// pass's list gives the places the entries of its names are held by: none,
// one list for the whole chain, or a list that changes as shapes come, go
// and repeat a name (the last place of a name counts), with names of the
// table that have no place beside them.
TEST(Tabel, LantDeCopiiCaHartiSimple) {
    const auto lista = [](std::mt19937& rng) {
        QStringList l;
        for (int i = 0; i < 500; ++i)
            if (rng() % 5 != 0) l.append(cheie(i));
        for (int i = 0; i < 20; ++i)
            l.insert(static_cast<qsizetype>(rng() % static_cast<unsigned>(l.size())),
                     cheie(static_cast<int>(rng() % 500)));
        return calcul::locuri_din(l);
    };
    enum Locuri { FARA, ACELEASI, SCHIMBATE };
    for (const Locuri fel : {FARA, ACELEASI, SCHIMBATE}) {
        SCOPED_TRACE(static_cast<int>(fel));
        std::mt19937 rng(11);
        calcul::LocuriPtr L;
        if (fel != FARA) L = lista(rng);
        std::vector<Tabel<int>> pasi(1);
        std::vector<Model> modele(1);
        bool pliat = false, pe_locuri = false, mutat = false;
        for (int p = 0; p < 60; ++p) {
            Tabel<int> t = pasi.back();
            Model m = modele.back();
            if (fel == SCHIMBATE && p % 7 == 6) L = lista(rng);
            t.locuri(L);
            const int schimbari = p == 0 ? 400 : static_cast<int>(rng() % 40);
            for (int s = 0; s < schimbari; ++s) {
                const QString k = cheie(static_cast<int>(rng() % 600));
                const int v = static_cast<int>(rng() % 1000);
                switch (rng() % 4) {
                case 0:
                    t.insert(k, v);
                    m[k] = v;
                    break;
                case 1:
                    EXPECT_EQ(t.remove(k), m.erase(k) == 1);
                    break;
                case 2:
                    if (auto it = t.find(k); it != t.end()) {
                        EXPECT_EQ(it.key(), k);
                        *it = v;
                        m[k] = v;
                    } else {
                        EXPECT_EQ(m.count(k), 0u);
                    }
                    break;
                default:
                    t[k] = v;
                    m[k] = v;
                    break;
                }
            }
            const bool nou = p > 0 && !t._aceeasi_baza(pasi.back());
            pliat = pliat || nou;
            pe_locuri = pe_locuri || t._pe_locuri();
            // Built anew, a table holds its values by the places in use.
            if (nou && t._pe_locuri()) {
                EXPECT_TRUE(t._pe_locurile(L)) << p;
            }
            mutat = mutat || (nou && t._pe_locurile(L) && pasi.back()._pe_locuri() &&
                              !pasi.back()._pe_locurile(L));
            pasi.push_back(std::move(t));
            modele.push_back(std::move(m));
        }
        EXPECT_TRUE(pliat);
        EXPECT_EQ(pe_locuri, fel != FARA);
        EXPECT_EQ(mutat, fel == SCHIMBATE);
        for (size_t i = 0; i < pasi.size(); ++i) {
            SCOPED_TRACE(i);
            ca_modelul(pasi[i], modele[i]);
        }
        // A table that alone holds its entries moves out each live value once.
        Tabel<int> sola;
        sola.locuri(L);
        Model ms;
        for (int i = 0; i < 600; ++i) {
            const QString k = cheie(static_cast<int>(rng() % 600));
            if (rng() % 4 == 0) {
                sola.remove(k);
                ms.erase(k);
            } else {
                sola.insert(k, i);
                ms[k] = i;
            }
        }
        ca_modelul(sola, ms);
        std::vector<int> valori;
        sola._scoate_valori(valori);
        std::multiset<int> a(valori.begin(), valori.end()), b;
        for (const auto& [k, v] : ms)
            b.insert(v);
        EXPECT_EQ(a, b);
    }
}

// Names that have no place in the list given (another list's names, or a
// list of none) stay in the hash: it is looked through for places a few
// times as it grows, not at every insertion.
TEST(Tabel, NumeFaraLocRamanInHash) {
    QStringList alte_nume;
    for (int i = 0; i < 100; ++i)
        alte_nume.append(QStringLiteral("A%1").arg(i));
    for (const calcul::LocuriPtr& L : {calcul::locuri_din({}), calcul::locuri_din(alte_nume)}) {
        Tabel<int> t;
        t.locuri(L);
        Model m;
        for (int i = 0; i < 20000; ++i) {
            t.insert(cheie(i), i);
            m[cheie(i)] = i;
        }
        for (int i = 0; i < 10; ++i) {
            t.insert(alte_nume.value(i, cheie(i)), -i);
            m[alte_nume.value(i, cheie(i))] = -i;
        }
        EXPECT_FALSE(t._pe_locuri());
        EXPECT_LE(t._incercari_locuri(), 12);
        ca_modelul(t, m);
    }
}

// The ordered table against the plain ordered one: same entries in the same
// order in every copy, removals and re-insertions included.
TEST(TabelOrdonat, LantDeCopiiInOrdineaDictionarului) {
    using Dict = DictOrdonat<QString, int>;
    std::mt19937 rng(5);
    std::vector<calcul::TabelOrdonat<int>> pasi(1);
    std::vector<Dict> modele(1);
    for (int p = 0; p < 60; ++p) {
        calcul::TabelOrdonat<int> t = pasi.back();
        Dict m = modele.back();
        const int schimbari = p == 0 ? 300 : static_cast<int>(rng() % 30);
        for (int s = 0; s < schimbari; ++s) {
            const QString k = cheie(static_cast<int>(rng() % 400));
            const int v = static_cast<int>(rng() % 1000);
            if (rng() % 3 == 0) {
                EXPECT_EQ(t.sterge(k), m.sterge(k));
            } else {
                t.seteaza(k, v);
                m.seteaza(k, v);
            }
        }
        pasi.push_back(std::move(t));
        modele.push_back(std::move(m));
    }
    for (size_t i = 0; i < pasi.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& t = pasi[i];
        const Dict& m = modele[i];
        ASSERT_EQ(t.size(), m.size());
        EXPECT_EQ(t.empty(), m.empty());
        std::vector<std::pair<QString, int>> a(t.begin(), t.end());
        std::vector<std::pair<QString, int>> b(m.begin(), m.end());
        EXPECT_EQ(a, b);
        for (int k = 0; k < 400; ++k) {
            const int* x = t.gaseste(cheie(k));
            const int* y = m.gaseste(cheie(k));
            ASSERT_EQ(x == nullptr, y == nullptr);
            if (x) {
                EXPECT_EQ(*x, *y);
            }
        }
    }
}
