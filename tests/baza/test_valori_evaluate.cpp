#include "baza/tipuri.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Perechi = std::vector<std::pair<QString, double>>;

Perechi perechi(const ValoriEvaluate& v) {
    Perechi r;
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        r.emplace_back(it.key(), it.value());
    return r;
}

// Built as a pass builds a shape's table: room first, its fields in order,
// then kept long (or not yet).
ValoriEvaluate construit(const Perechi& p, bool pastrat = true) {
    ValoriEvaluate v;
    v.reserve(static_cast<qsizetype>(p.size()));
    for (const auto& [k, x] : p)
        v.insert(k, x);
    if (pastrat) v.squeeze();
    return v;
}

// Every lookup finds what iteration shows, and nothing else.
void gaseste_ce_arata(const ValoriEvaluate& v, const std::string& caz) {
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        EXPECT_TRUE(v.contains(it.key())) << caz;
        EXPECT_EQ(v.value(it.key(), -1), it.value()) << caz;
        EXPECT_EQ(v.constFind(it.key()), it) << caz;
    }
    EXPECT_FALSE(v.contains("absent")) << caz;
    EXPECT_EQ(v.value("absent", -7), -7) << caz;
    EXPECT_EQ(v.find("absent"), v.cend()) << caz;
}

const Perechi MIC = {{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}};

// Sixteen more keys before the small ones: the key set keeps its index.
Perechi mare() {
    Perechi r;
    for (int i = 0; i < 16; ++i)
        r.emplace_back(QStringLiteral("k%1").arg(i), 100 + i);
    r.insert(r.end(), MIC.begin(), MIC.end());
    return r;
}

struct Caz {
    const char* nume;
    std::function<void(ValoriEvaluate&)> schimba;
    // What the edit leaves after the sixteen keys of the large table (the
    // whole table for the small one); null: the table is empty.
    std::optional<Perechi> dupa;
    bool alte_chei; // the edit changes the keys
};

const Caz CAZURI[] = {
    {"insert of a new key", [](ValoriEvaluate& v) { v.insert("z", 9); },
     Perechi{{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}, {"z", 9}}, true},
    {"[] of a new key", [](ValoriEvaluate& v) { EXPECT_EQ(v["z"], 0); },
     Perechi{{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}, {"z", 0}}, true},
    {"emplace of a new key", [](ValoriEvaluate& v) { v.emplace("z", 5); },
     Perechi{{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}, {"z", 5}}, true},
    {"insert of a table",
     [](ValoriEvaluate& v) {
         v.insert(ValoriEvaluate{{"z", 6}, {"x", 7}});
     },
     Perechi{{"x", 7}, {"y", 2}, {"w", 3}, {"h", 4}, {"z", 6}}, true},
    {"remove", [](ValoriEvaluate& v) { EXPECT_TRUE(v.remove("y")); },
     Perechi{{"x", 1}, {"w", 3}, {"h", 4}}, true},
    {"take", [](ValoriEvaluate& v) { EXPECT_EQ(v.take("x"), 1); },
     Perechi{{"y", 2}, {"w", 3}, {"h", 4}}, true},
    {"erase gives the next",
     [](ValoriEvaluate& v) {
         const auto it = v.erase(v.constFind("w"));
         ASSERT_NE(it, v.end());
         EXPECT_EQ(it.key(), "h");
         EXPECT_EQ(*it, 4);
     },
     Perechi{{"x", 1}, {"y", 2}, {"h", 4}}, true},
    {"erase of the last gives the end",
     [](ValoriEvaluate& v) {
         const auto it = v.erase(v.constFind("h"));
         EXPECT_EQ(it, v.end());
     },
     Perechi{{"x", 1}, {"y", 2}, {"w", 3}}, true},
    {"clear", [](ValoriEvaluate& v) { v.clear(); }, std::nullopt, true},
    {"insert of a key there", [](ValoriEvaluate& v) { v.insert("w", 30); },
     Perechi{{"x", 1}, {"y", 2}, {"w", 30}, {"h", 4}}, false},
    {"[] of a key there", [](ValoriEvaluate& v) { v["y"] += 5; },
     Perechi{{"x", 1}, {"y", 7}, {"w", 3}, {"h", 4}}, false},
    {"through find", [](ValoriEvaluate& v) { *v.find("h") = -4; },
     Perechi{{"x", 1}, {"y", 2}, {"w", 3}, {"h", -4}}, false},
    {"through iteration",
     [](ValoriEvaluate& v) {
         for (auto it = v.begin(); it != v.end(); ++it)
             if (it.key().size() == 1) it.value() *= 2;
     },
     Perechi{{"x", 2}, {"y", 4}, {"w", 6}, {"h", 8}}, false},
    {"remove of an absent key", [](ValoriEvaluate& v) { EXPECT_FALSE(v.remove("q")); },
     Perechi{{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}}, false},
    {"take of an absent key", [](ValoriEvaluate& v) { EXPECT_EQ(v.take("q"), 0); },
     Perechi{{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}}, false},
};

// A table and its copy share their key set, kept long or still being built;
// an edit of either leaves the other's keys, values and order, and copies
// the keys only when it changes them. A table built afresh still takes the
// key set the other kept.
TEST(ValoriEvaluate, CopiesDivergeUnderEachEdit) {
    for (const auto& [mare_, pastrat] : {std::pair{false, true}, std::pair{true, true},
                                         std::pair{false, false}, std::pair{true, false}}) {
        const Perechi baza = mare_ ? mare() : MIC;
        for (const Caz& c : CAZURI) {
            for (const bool copia : {false, true}) {
                const std::string caz = std::string(c.nume) + (mare_ ? ", large" : ", small") +
                                        (pastrat ? ", kept" : ", being built") +
                                        (copia ? ", the copy edited" : ", the original edited");
                ValoriEvaluate a = construit(baza, pastrat);
                ValoriEvaluate b = a;
                ASSERT_TRUE(a.aceleasi_chei(b)) << caz;
                ValoriEvaluate& schimbat = copia ? b : a;
                const ValoriEvaluate& neschimbat = copia ? a : b;
                c.schimba(schimbat);

                EXPECT_EQ(perechi(neschimbat), baza) << caz;
                Perechi asteptat;
                if (c.dupa) {
                    if (mare_) asteptat.assign(baza.begin(), baza.begin() + 16);
                    asteptat.insert(asteptat.end(), c.dupa->begin(), c.dupa->end());
                }
                EXPECT_EQ(perechi(schimbat), asteptat) << caz;
                EXPECT_EQ(schimbat.size(), static_cast<qsizetype>(asteptat.size())) << caz;
                EXPECT_EQ(!schimbat.aceleasi_chei(neschimbat), c.alte_chei) << caz;
                gaseste_ce_arata(schimbat, caz);
                gaseste_ce_arata(neschimbat, caz);
                if (pastrat) {
                    EXPECT_TRUE(construit(baza).aceleasi_chei(neschimbat)) << caz;
                }
            }
        }
    }
}

// Tables built apart with the same keys in the same order hold them once, on
// whichever thread each was built; another order, or other keys, is another
// key set.
TEST(ValoriEvaluate, TablesOfTheSameKeysShareThem) {
    const ValoriEvaluate a = construit(MIC);
    const ValoriEvaluate b = construit({{"x", 5}, {"y", 6}, {"w", 7}, {"h", 8}});
    EXPECT_TRUE(a.aceleasi_chei(b));
    EXPECT_EQ(b.value("w"), 7);
    const ValoriEvaluate ordine = construit({{"y", 2}, {"x", 1}, {"w", 3}, {"h", 4}});
    EXPECT_FALSE(a.aceleasi_chei(ordine));
    EXPECT_EQ(a, ordine); // equality still ignores order
    EXPECT_EQ(ordine.keys(), (QList<QString>{"y", "x", "w", "h"}));
    EXPECT_FALSE(a.aceleasi_chei(construit({{"x", 1}, {"y", 2}, {"w", 3}})));
    EXPECT_FALSE(ValoriEvaluate().aceleasi_chei(ValoriEvaluate()));

    // Grown one key at a time from a copy, as a pass adds the array fields
    // to a shape's geometry.
    ValoriEvaluate c = a;
    for (const char* k : {"nx", "ny"})
        c[QString::fromLatin1(k)] = 1;
    c.squeeze();
    ValoriEvaluate d = b;
    d.insert("nx", 2);
    d.insert("ny", 3);
    d.squeeze();
    EXPECT_TRUE(c.aceleasi_chei(d));
    EXPECT_FALSE(c.aceleasi_chei(a));
    EXPECT_EQ(perechi(d), (Perechi{{"x", 5}, {"y", 6}, {"w", 7}, {"h", 8}, {"nx", 2}, {"ny", 3}}));

    const Perechi lung = mare();
    std::vector<ValoriEvaluate> facute(8 * 200);
    std::vector<std::thread> fire;
    for (size_t f = 0; f < 8; ++f)
        fire.emplace_back([&, f] {
            for (size_t i = f * 200; i < (f + 1) * 200; ++i)
                facute[i] = construit(i % 2 ? lung : MIC);
        });
    for (auto& f : fire)
        f.join();
    const ValoriEvaluate l = construit(lung);
    for (size_t i = 0; i < facute.size(); ++i) {
        EXPECT_TRUE(facute[i].aceleasi_chei(i % 2 ? l : a)) << i;
        EXPECT_EQ(perechi(facute[i]), i % 2 ? lung : MIC) << i;
    }
}

// Key sets no table holds any more leave the pool: a session that meets
// many kinds of field lists keeps no entry per list it has ever seen.
TEST(ValoriEvaluate, KeySetsNoTableHoldsLeaveThePool) {
    for (int i = 0; i < 5000; ++i) {
        ValoriEvaluate v = construit({{"x", 1}, {QStringLiteral("k%1").arg(i), 2}});
        v.squeeze();
    }
    EXPECT_LT(ValoriEvaluate::intrari_in_bazin(), 500);
}

// The order of insertion, however the keys sort, through every door that
// walks the table.
TEST(ValoriEvaluate, WalksInInsertionOrder) {
    ValoriEvaluate v{{"w", 1}, {"a", 2}};
    v["m"] = 3;
    v.insert("b", 4);
    v.insert("w", 5);
    const Perechi asteptat = {{"w", 5}, {"a", 2}, {"m", 3}, {"b", 4}};
    EXPECT_EQ(perechi(v), asteptat);
    EXPECT_EQ(v.keys(), (QList<QString>{"w", "a", "m", "b"}));
    EXPECT_EQ(v.values(), (QList<double>{5, 2, 3, 4}));
    Perechi prin_perechi;
    for (const auto& [k, x] : v.asKeyValueRange())
        prin_perechi.emplace_back(k, x);
    EXPECT_EQ(prin_perechi, asteptat);
    v.squeeze();
    EXPECT_EQ(perechi(v), asteptat);
    v.remove("a");
    v.insert("a", 6);
    EXPECT_EQ(v.keys(), (QList<QString>{"w", "m", "b", "a"}));
}

} // namespace
