// The pass's results read by position in its shape list: the same values and
// boxes as by name, for a first pass and for passes that carry results over.

#include "ajutor.h"

#include <gtest/gtest.h>

using namespace ajutor;
using calcul::Calcul;

namespace {

// Every position gives what the name gives.
void ca_dupa_nume(const Calcul& c, const model::Document& doc) {
    const Calcul::Pozitii* p = c.pozitii(doc.forme.lista());
    ASSERT_TRUE(p);
    ASSERT_EQ(p->forme.size(), static_cast<size_t>(doc.forme.size()));
    QHash<int, QString> nume_camp;
    for (auto it = p->campuri.cbegin(); it != p->campuri.cend(); ++it)
        nume_camp.insert(it.value(), it.key());
    for (qsizetype i = 0; i < doc.forme.size(); ++i) {
        const QString& n = doc.forme.at(i)->nume;
        const auto& e = p->forme[static_cast<size_t>(i)];
        EXPECT_EQ(p->nume.at(i), n);
        const calcul::ValoriPtr v = c.val.value(n);
        ASSERT_EQ(e.cu_val, v != nullptr) << n.toStdString();
        ValoriEvaluate citite;
        for (uint32_t k = e.inceput; k < e.sfarsit; ++k)
            citite.insert(nume_camp.value(p->valori[k].first), p->valori[k].second);
        EXPECT_EQ(citite, v ? *v : ValoriEvaluate()) << n.toStdString();
        ASSERT_EQ(e.cu_cutie, c.cutii.contains(n)) << n.toStdString();
        if (e.cu_cutie) {
            EXPECT_EQ(e.cutie, c.cutii.value(n)) << n.toStdString();
        }
    }
}

} // namespace

TEST(Pozitii, DupaPozitieCaDupaNume) {
    model::Document doc;
    variabila(doc, "a", "4");
    auto r = dreptunghi("R", "0", "0", "10", "10");
    adauga(doc, r);
    adauga(doc, dreptunghi("F", "0", "0", "a", "R.w"));
    adauga(doc, forma("C", "cerc", {{"cx", "5"}, {"cy", "5"}, {"r", "3"}}));
    adauga(doc, polilinie("P", {{"0", "0", "0"}, {"10", "0", "0"}, {"5", "8", "0"}}));
    // A formula that fails and a name that stands twice.
    adauga(doc, dreptunghi("E", "0", "0", "nimic", "1"));
    adauga(doc, dreptunghi("R", "50", "0", "1", "1"));
    Calcul a(doc);
    ca_dupa_nume(a, doc);
    // Built once: the same view again.
    EXPECT_EQ(a.pozitii(doc.forme.lista()), a.pozitii(doc.forme.lista()));

    // A changed field, then a move: results carried over and rewritten.
    r->campuri.seteaza("w", "30");
    Calcul b(doc, &a, QSet<QString>{"R"});
    ca_dupa_nume(b, doc);
    r->campuri.seteaza("x", "7");
    Calcul c(doc, &b, QSet<QString>{"R"});
    ca_dupa_nume(c, doc);

    // Another list, or the drawing's list changed since the pass: no view.
    QList<model::FormaPtr> alta = doc.forme.lista();
    alta.removeLast();
    EXPECT_FALSE(c.pozitii(alta));
    doc.forme.append(dreptunghi("N", "0", "0", "1", "1"));
    EXPECT_FALSE(c.pozitii(doc.forme.lista()));
    Calcul d(doc, &c);
    ca_dupa_nume(d, doc);
}
