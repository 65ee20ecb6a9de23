// The pass's results read by position in its shape list: the same values and
// boxes as by name, for a first pass and for passes that carry results over.

#include "ajutor.h"

#include <gtest/gtest.h>

using namespace ajutor;
using calcul::Calcul;

namespace {

// Every position gives what the name gives, and what the shape holds.
void ca_dupa_nume(const Calcul& c, const model::Document& doc) {
    const Calcul::Pozitii* p = c.pozitii(doc.forme);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->nume.size(), doc.forme.size());
    QSet<QString> campuri{QStringLiteral("nimeni")};
    for (const auto& f : doc.forme)
        if (const calcul::ValoriPtr v = c.val.value(f->nume))
            for (auto it = v->cbegin(); it != v->cend(); ++it)
                campuri.insert(it.key());
    for (qsizetype i = 0; i < doc.forme.size(); ++i) {
        const model::Forma& f = *doc.forme.at(i);
        const auto k = static_cast<size_t>(i);
        const std::string n = f.nume.toStdString();
        EXPECT_EQ(p->nume.at(i), f.nume);
        EXPECT_EQ(p->copie[k], f.copie_de.has_value()) << n;
        EXPECT_EQ(p->tip[k], p->numar_tip(f.tip)) << n;
        EXPECT_EQ(p->layer[k], p->numar_layer(f.layer)) << n;
        const calcul::ValoriPtr v = c.val.value(f.nume);
        ASSERT_EQ(p->cu_val[k] != 0, v != nullptr) << n;
        for (const QString& camp : campuri) {
            const std::vector<double>* col = p->coloana(camp);
            const bool are = v && v->contains(camp);
            const bool gasit = col && !Calcul::Pozitii::lipsa((*col)[k]);
            ASSERT_EQ(gasit, are) << n << " " << camp.toStdString();
            if (are) {
                EXPECT_EQ((*col)[k], v->value(camp)) << n << " " << camp.toStdString();
            }
            const Calcul::Pozitii::Texte* t = p->texte_mici(camp);
            const QString text =
                f.campuri.contine(camp) ? f.campuri.valoare(camp).toLower() : QString();
            EXPECT_EQ(t ? t->texte.at(t->numar[k]) : QString(), text)
                << n << " " << camp.toStdString();
            if (t) {
                EXPECT_EQ(QSet<QString>(t->texte.cbegin(), t->texte.cend()).size(),
                          t->texte.size());
            }
        }
        ASSERT_EQ(p->cu_cutie[k] != 0, c.cutii.contains(f.nume)) << n;
        if (p->cu_cutie[k]) {
            EXPECT_EQ(p->cutii[k], c.cutii.value(f.nume)) << n;
        }
    }
    EXPECT_FALSE(p->coloana(QStringLiteral("nimeni")));
    EXPECT_FALSE(p->texte_mici(QStringLiteral("nimeni")));
    EXPECT_EQ(p->numar_tip(QStringLiteral("nimeni")), -1);
    EXPECT_EQ(p->numar_layer(QStringLiteral("nimeni")), -1);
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
    // Another layer, and a shape made by a copy rule.
    auto g = dreptunghi("G", "0", "0", "2", "3");
    g->layer = QStringLiteral("ALT");
    g->copie_de = QStringLiteral("R");
    adauga(doc, g);
    Calcul a(doc);
    ca_dupa_nume(a, doc);
    // Built once: the same view again.
    EXPECT_EQ(a.pozitii(doc.forme), a.pozitii(doc.forme));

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
    EXPECT_FALSE(c.pozitii(model::Forme(alta)));
    doc.forme.append(dreptunghi("N", "0", "0", "1", "1"));
    EXPECT_FALSE(c.pozitii(doc.forme));
    Calcul d(doc, &c);
    ca_dupa_nume(d, doc);
    // A rename in place that the list was told of.
    doc.forme.at(0)->nume = QStringLiteral("R0");
    doc.forme._schimbat();
    EXPECT_FALSE(d.pozitii(doc.forme));
}
