// Point items of every sort of text keep their very texts through the file,
// the undo history and the point edits: numbers held as numbers included.

#include "ajutor.h"

#include "baza/numere.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace ajutor;

namespace {

// The core's number layouts, numbers written otherwise, and texts.
const QStringList TEXTE = {"0",
                           "2",
                           "-0",
                           "0.0",
                           "-0.0",
                           "2.0",
                           "1.50",
                           "1e3",
                           "1E3",
                           "+1",
                           " 1",
                           "0x10",
                           "inf",
                           "nan",
                           "0.1",
                           "1e-05",
                           "5e-324",
                           "0.30000000000000004",
                           "0.10000000000000001",
                           "12.3456",
                           "",
                           "w/2",
                           "-1.5",
                           "-42",
                           "-7.0",
                           "123456789012345",
                           "123456789012345.0",
                           "-999999999999999.0",
                           "1000000000000000",
                           "1000000000000000.0",
                           "1e+16"};

// Points with every text at every item, the rest plain numbers.
QList<QStringList> liste() {
    QList<QStringList> r;
    for (qsizetype i = 0; i < TEXTE.size(); ++i) {
        const QString& t = TEXTE[i];
        r.append({t, QString::number(i), "0"});
        r.append({QString::number(i), t, "0.5"});
        r.append({"1", "2", t, t, "r"});
    }
    return r;
}

PuncteText puncte(const QList<QStringList>& l) {
    PuncteText r;
    for (const QStringList& p : l)
        r.append(PunctText(p));
    return r;
}

void aceleasi(const PuncteText& p, const QList<QStringList>& l, const char* unde) {
    ASSERT_EQ(p.size(), l.size()) << unde;
    for (qsizetype i = 0; i < l.size(); ++i)
        EXPECT_EQ(p[i].lista(), l[i]) << unde << " point " << i;
}

class PuncteTexte : public EditorTest {
protected:
    void SetUp() override {
        auto p = polilinie("P", puncte(liste()), true);
        p->inele.append(puncte(liste()));
        pune({p});
    }
};

} // namespace

// The file holds each item's text as it was given; read back, the same.
TEST_F(PuncteTexte, TheFileHoldsTheTextsGiven) {
    const QByteArray octeti = model::text_fisier(*ed.doc);
    const model::Json j =
        model::Json::parse(octeti.constData(), octeti.constData() + octeti.size());
    const model::Json* forma = nullptr;
    for (const auto& x : j.at("forme"))
        if (x.value("nume", std::string()) == "P") forma = &x;
    ASSERT_NE(forma, nullptr);
    model::Json asteptat = model::Json::array();
    for (const QStringList& p : liste()) {
        model::Json q = model::Json::array();
        for (const QString& s : p)
            q.push_back(s.toStdString());
        asteptat.push_back(q);
    }
    EXPECT_EQ(forma->at("puncte").dump(), asteptat.dump());
    EXPECT_EQ(forma->at("inele").at(0).dump(), asteptat.dump());

    const model::Document citit = model::citeste_text(octeti);
    const model::Forma* p = citit.forma("P");
    ASSERT_NE(p, nullptr);
    aceleasi(p->puncte, liste(), "read back");
    aceleasi(p->inele.at(0), liste(), "hole read back");
    EXPECT_EQ(model::text_fisier(citit), octeti);
}

// Edits of items, undone and redone, give back the texts of each state.
TEST_F(PuncteTexte, UndoGivesBackEveryText) {
    QList<QStringList> dupa = liste();
    // Plain numbers in the core's layouts and outside them, and a formula.
    const QStringList noi = {"7", "7.0", "-0", "1.50", "1e-05", "0.1", "2*3"};
    for (qsizetype n = 0; n < noi.size(); ++n) {
        // The x of a point whose x is the number n.
        const qsizetype i = 3 * n + 1;
        EXPECT_EQ(ed.seteaza_punct("P", i, 0, noi[n]), std::nullopt) << qPrintable(noi[n]);
        dupa[i][0] = f("P").puncte[i][0];
        EXPECT_NE(dupa[i], liste()[i]) << qPrintable(noi[n]);
    }
    const PuncteText editate = f("P").puncte;
    ed.anuleaza(static_cast<int>(noi.size()));
    aceleasi(f("P").puncte, liste(), "undone");
    aceleasi(f("P").inele.at(0), liste(), "hole undone");
    ed.reface(static_cast<int>(noi.size()));
    aceleasi(f("P").puncte, dupa, "redone");
    EXPECT_EQ(f("P").puncte, editate);
}

// The file's digits of held numbers, over numbers of every size and number
// of decimals in both layouts, are the texts given: the writer puts most
// of them down without making their text, and must agree with it.
TEST(PuncteTexteScrise, EveryHeldNumberIsWrittenAsItsText) {
    std::mt19937_64 g(144);
    std::uniform_int_distribution<int> zecimale(0, 7), exp(-9, 18), semn(0, 1);
    std::uniform_real_distribution<double> u(1, 10);
    QStringList texte;
    const auto adauga = [&](double v) {
        char b[400];
        const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed);
        texte.append(QString::fromLatin1(b, r.ptr - b));
        texte.append(numere::reprQ(v));
    };
    for (int i = 0; i < 20000; ++i) {
        const double s = semn(g) ? -1.0 : 1.0;
        // A few decimals of a number of any size; any double; at the bounds.
        const double z = std::pow(10.0, zecimale(g));
        adauga(s * std::nearbyint(u(g) * std::pow(10.0, exp(g) % 13) * z) / z);
        adauga(s * u(g) * std::pow(10.0, exp(g)));
        for (const double m : {1e-4, 1e9, 1e15, 1e16})
            adauga(s * std::nextafter(m, (i % 3) * m) * (i % 2 ? 1 : 1 + 1e-12));
    }
    PuncteText p;
    qsizetype tinute = 0;
    for (qsizetype i = 0; i + 2 < texte.size(); i += 3) {
        p.append(PunctText({texte[i], texte[i + 1], texte[i + 2]}));
        for (int k = 0; k < 3; ++k)
            tinute += p.back().fel_numar(k) != 0;
    }
    EXPECT_GT(tinute, texte.size() * 9 / 10);
    model::Document d;
    d.forme.append(polilinie("P", p));
    const QByteArray octeti = model::text_fisier(d);
    const model::Json j =
        model::Json::parse(octeti.constData(), octeti.constData() + octeti.size());
    const model::Json& scrise = j.at("forme").at(0).at("puncte");
    ASSERT_EQ(scrise.size(), static_cast<size_t>(p.size()));
    for (qsizetype i = 0; i < p.size(); ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(scrise[static_cast<size_t>(i)][static_cast<size_t>(k)].get<std::string>(),
                      texte[3 * i + k].toStdString())
                << "point " << i << " item " << k;
    EXPECT_EQ(model::citeste_text(octeti).forma("P")->puncte, p);
}
