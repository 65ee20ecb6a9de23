// Point items of every sort of text keep their very texts through the file,
// the undo history and the point edits: numbers held as numbers included.

#include "ajutor.h"

#include <QStringList>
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
