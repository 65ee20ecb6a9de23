/*
 * Writes drawings to JSON and reads them back, checking exact bytes, section order, refusals,
 * snapshots and the reuse of shapes. A drawing goes from Document through to_dict or to_dict_memo
 * to a DateDocument, then through scrie_json to text; scrie_fisier puts it on disk. The way back
 * is citeste_json plus Document::from_dict, or citeste_text and citeste_fisier, which also refuse
 * objects that are no drawing. Helpers build shapes, parse literals and compare two documents, and
 * desen_bogat supplies a drawing with many optional fields set. Tests share no state: each builds
 * its own documents and, where it needs files, its own temporary folder.
 */
#include "model/model.h"

#include "comun/limita_fisier.h"
#include "comun/temp.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace model;

namespace {
// The layer is fixed to CONTUR, the one a new Document already has, so shapes made here bring no
// extra layer into a test.
FormaPtr forma(const QString& nume, const QString& tip = "dreptunghi", Campuri c = {}) {
    return std::make_shared<Forma>(nume, tip, "CONTUR", std::move(c));
}
// Parses with the reader under test, so a break in citeste_json also shows up in tests that use
// this only for setup.
Json J(const char* text) {
    return citeste_json(QByteArray(text));
}
// Takes the in-memory path, citeste_json then from_dict, without the "is this a drawing" check of
// citeste_text. That is why "{}" gives a document here and an error there.
Document citeste(const char* text) {
    return Document::from_dict(J(text));
}
// Keeps the iteration order of the object, so comparing the result with a list pins the order of
// the sections as well as their presence.
QStringList chei(const Json& o) {
    QStringList r;
    for (auto it = o.begin(); it != o.end(); ++it)
        r << QString::fromStdString(it.key());
    return r;
}

// Compares the saved content member by member. What reading merely reports, such as redenumite and
// versiune_noua, is left out, so a test that cares about those must check them itself.
void asteapta_egale(const Document& a, const Document& b) {
    EXPECT_EQ(a.variabile, b.variabile);
    EXPECT_EQ(a.layere, b.layere);
    // Guards the indexing below. A failed ASSERT returns from this helper only, and the calling
    // test goes on.
    ASSERT_EQ(a.forme.size(), b.forme.size());
    // The cast to DateForma limits the comparison to that base part, so what Forma adds on top of
    // it does not count as a difference.
    for (qsizetype i = 0; i < a.forme.size(); ++i)
        EXPECT_TRUE(static_cast<const DateForma&>(*a.forme[i]) == *b.forme[i])
            << a.forme[i]->nume.toStdString();
    EXPECT_EQ(a.imagini, b.imagini);
    EXPECT_EQ(a.poze, b.poze);
    EXPECT_EQ(a.parametric, b.parametric);
    EXPECT_TRUE(egal(a.cam, b.cam));
    EXPECT_TRUE(egal(a.variante, b.variante));
}
} // namespace

TEST(Fisier, UnDocumentNouSeScrieExact) {
    Document d;
    EXPECT_EQ(scrie_json(d.to_dict()).toStdString(), R"({
 "format": "quilvane",
 "versiune": 1,
 "variabile": [],
 "layere": [
  {
   "nume": "CONTUR",
   "culoare": "#1f5fbf",
   "vizibil": true
  }
 ],
 "forme": [],
 "parametric": false
})");
    // The text above has 14 lines, hence 13 breaks, each written as the given line ending. There
    // is none after the closing brace, which the next check pins for text_fisier too.
    EXPECT_EQ(scrie_json(d.to_dict(), "\r\n").count("\r\n"), 13);
    EXPECT_FALSE(text_fisier(d).endsWith('\n'));
}

TEST(Fisier, FormaTextelorSiNumerelor) {
    Json j = Json::object();
    j["ă"] = "Șir «ß» 😀";
    j["esc"] = "\"\\\n\r\t\b\f\x01\x1f\x7f/";
    j["intreg"] = -20;
    // The largest unsigned 64-bit value: going through a signed integer or a double on the way
    // would change its digits.
    j["mare"] = uint64_t{18446744073709551615u};
    // The values sit on both sides of the switch to exponent form: 0.0001 and 1e15 are written out
    // in full, 1e-05 and 1e16 with an exponent of at least two digits. Whole reals keep ".0", so
    // 10.0 does not read back as an integer.
    Json nums =
        Json::array({0.5, 10.0, 1e-05, 1e15, 1e16, 2.5e16, 1e22, -0.0, 123456789.125, 0.0001});
    j["reale"] = nums;
    j["gol"] = Json::object();
    j["lista_goala"] = Json::array();
    j["nul"] = nullptr;
    // Broken UTF-8 gives one U+FFFD for each bad byte: one for ff, one for c3, whose follower "("
    // is kept, and three for the encoded surrogate ed a0 80, five in all.
    j["invalid"] = std::string("a\xff\xc3(b\xed\xa0\x80");
    EXPECT_EQ(scrie_json(j).toStdString(),
              "{\n"
              " \"ă\": \"Șir «ß» 😀\",\n"
              " \"esc\": \"\\\"\\\\\\n\\r\\t\\b\\f\\u0001\\u001f\x7f/\",\n"
              " \"intreg\": -20,\n"
              " \"mare\": 18446744073709551615,\n"
              " \"reale\": [\n  0.5,\n  10.0,\n  1e-05,\n  1000000000000000.0,\n  1e+16,\n"
              "  2.5e+16,\n  1e+22,\n  -0.0,\n  123456789.125,\n  0.0001\n ],\n"
              " \"gol\": {},\n"
              " \"lista_goala\": [],\n"
              " \"nul\": null,\n"
              " \"invalid\": \"a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"\n"
              "}");
    Json inapoi = citeste_json(scrie_json(j));
    // Number equality treats -0.0 and 0.0 as the same, so the sign of zero is pinned by the text
    // comparison above, not here.
    EXPECT_EQ(inapoi["reale"], nums);
    EXPECT_TRUE(inapoi["reale"][1].is_number_float());
    EXPECT_TRUE(inapoi["intreg"].is_number_integer());
    EXPECT_EQ(inapoi["esc"], j["esc"]);
    EXPECT_EQ(inapoi["ă"], j["ă"]);

    // Non-finite numbers come back.
    Json nf = Json::array({std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()});
    // Standard JSON has no such literals; writer and reader agree on these three spellings. The
    // case matters: "nan" is among the texts refused in the next test.
    EXPECT_EQ(scrie_json(nf).toStdString(), "[\n Infinity,\n -Infinity,\n NaN\n]");
    // NaN is unequal to itself, so the values read back are tested with isinf and isnan instead of
    // being compared with nf.
    Json nf2 = citeste_json(scrie_json(nf));
    EXPECT_TRUE(std::isinf(nf2[0].get<double>()) && nf2[0].get<double>() > 0);
    EXPECT_TRUE(std::isnan(nf2[2].get<double>()));
}

TEST(Fisier, CitireaJson) {
    // One input holds several tolerated oddities: a byte-order mark and a blank before the object,
    // a repeated key whose last value wins (3, not the list), and 1e999, which overflows to
    // infinity instead of failing.
    Json j = citeste_json(
        "\xEF\xBB\xBF {\"a\": [1, 2.0, \"\\u0103\\ud83d\\ude00\\ud800\"], \"a\": 3, \"b\": 1e999}");
    EXPECT_EQ(chei(j), (QStringList{"a", "b"}));
    EXPECT_EQ(j["a"], 3);
    EXPECT_TRUE(std::isinf(j["b"].get<double>()));
    EXPECT_EQ(citeste_json(R"(["\u0103\ud83d\ude00\ud800"])")[0], "ă😀\xEF\xBF\xBD");

    // Each text breaks one rule of the grammar, among them trailing commas, a leading zero, a
    // point with no digits after it, text after the value, a raw line break inside a string and a
    // byte that is not UTF-8.
    const char* rele[] = {"",         "{",   "{\"a\" 1}", "[1,]",      "{\"a\":1,}",
                          "01",       "1.",  "-",         "[1] x",     "\"a\nb\"",
                          "{'a': 1}", "tru", "\"\xff\"",  "[\"\\x\"]", "nan"};
    for (const char* r : rele)
        EXPECT_THROW(citeste_json(QByteArray(r)), EroareFisier) << r;
    // Unclosed brackets this deep must end in an ordinary exception; a reader that recursed once
    // per bracket without a limit could run out of stack first.
    EXPECT_THROW(citeste_json(QByteArray(100000, '[')), EroareFisier);
}

// Checks which sections to_dict writes and in what order, first with optional ones empty, then
// with them filled.
TEST(Fisier, SectiunileDocumentului) {
    Document d;
    d.layere[0].blocat = true;
    auto a = forma("A"), b = forma("B"), c = forma("C");
    a->imagine = "ff";
    b->imagine = "0a";
    c->imagine = "ff";
    // A shape with copie_de set is not written as an entry of its own: four shapes go in, three
    // come out. The picture it uses, "77", is still saved.
    auto copie = forma("B_1");
    copie->copie_de = "B";
    copie->imagine = "77";
    d.forme = Forme({a, b, c, copie});
    d.poze.seteaza("ff", "Zg==");
    d.poze.seteaza("nefolosita", "AA==");
    d.poze.seteaza("77", "Nw==");
    d.poze.seteaza("0a", "MA==");
    // An empty cam and a variante whose "randuri" is empty both count as nothing to save, so
    // neither key appears in the list below.
    d.cam = Json::object();
    d.variante = J(R"({"randuri": []})");
    DateDocument s = d.to_dict();
    EXPECT_EQ(chei(s.obiect), (QStringList{"format", "versiune", "variabile", "layere", "forme",
                                           "poze", "parametric"}));
    // The flag is written only when set: the text of a new document in the first test has no
    // "blocat" key.
    EXPECT_EQ(s.obiect["layere"][0]["blocat"], true);
    ASSERT_EQ(s.forme.size(), 3);
    QStringList poze;
    for (const auto& [k, v] : s.poze)
        poze << k;
    // Only pictures used by a shape are written, each once though A and C share "ff", and sorted
    // by key rather than in the order they were added (ff, nefolosita, 77, 0a).
    EXPECT_EQ(poze, (QStringList{"0a", "77", "ff"}));
    // Leaving out the unused picture affects the output only; the document keeps all four.
    EXPECT_EQ(d.poze.size(), 4);

    d.variante = J(R"({"randuri": [{"nume": "v1", "buc": 1, "val": {}}], "alt": 1})");
    d.cam = J(R"({"material": {"grosime": 18}, "operatii": []})");
    d.imagini.append(
        ImagineFundal{J(R"({"nume": "f.png", "date": null, "x": 0})"), QByteArray("QUJD")});
    s = d.to_dict();
    EXPECT_EQ(chei(s.obiect), (QStringList{"format", "versiune", "variabile", "layere", "forme",
                                           "imagini", "poze", "parametric", "cam", "variante"}));
    Json tot = s.ca_json();
    // The picture's text is kept beside its description, where "date" is null; ca_json puts it in
    // that place as it stands, without decoding it.
    EXPECT_EQ(tot["imagini"][0]["date"], "QUJD");
    EXPECT_EQ(tot["variante"]["alt"], 1);
    EXPECT_EQ(tot["poze"]["0a"], "MA==");
    // The big texts are shared, not copied.
    EXPECT_TRUE(s.imagini[0].date->isSharedWith(*d.imagini[0].date));
    EXPECT_TRUE(s.poze.gaseste("ff")->isSharedWith(*d.poze.gaseste("ff")));
}

TEST(Fisier, CitireaDocumentului) {
    // Missing sections are filled in: the default layer is there even though the input names none.
    Document gol = citeste("{}");
    ASSERT_EQ(gol.layere.size(), 1);
    EXPECT_EQ(gol.layere[0].nume, "CONTUR");
    EXPECT_FALSE(gol.parametric);
    EXPECT_TRUE(gol.forme.isEmpty());

    // When "parametric" is absent it follows from the variables: one variable makes it true, none
    // makes it false. A value given in the data wins, as the next line shows.
    EXPECT_TRUE(citeste(R"({"variabile": [["a", 5]]})").parametric);
    EXPECT_FALSE(citeste(R"({"variabile": [["a", 5]], "parametric": false})").parametric);
    // Variables hold their value as text, so the number 5 becomes "5".
    EXPECT_EQ(citeste(R"({"variabile": [["a", 5]]})").variabile, (QList<Variabila>{{"a", "5"}}));

    // A shape on an undeclared layer gets that layer added after CONTUR, with a colour different
    // from the first one, so the shape is never left pointing at a missing layer.
    Document l2 = citeste(R"({"forme": [{"nume": "D1", "tip": "dreptunghi", "layer": "L2"}]})");
    ASSERT_EQ(l2.layere.size(), 2);
    EXPECT_EQ(l2.layere[0], (Layer{"CONTUR", "#1f5fbf"}));
    EXPECT_EQ(l2.layere[1], (Layer{"L2", "#c0392b"}));

    // from_dict ignores a foreign "format", a higher "versiune" and unknown keys. It also bends
    // loose types: 0 and 1 become false and true, an empty list for variante becomes an empty
    // object, and a layer with no colour gets the default one.
    Document alt =
        citeste(R"({"format": "altceva", "versiune": 9, "_sel": ["x"], "cam": {}, "variante": [],
        "layere": [{"nume": "A", "vizibil": 0, "blocat": 1}]})");
    EXPECT_EQ(alt.layere, (QList<Layer>{{"A", "#1f5fbf", false, true}}));
    EXPECT_EQ(alt.cam, Json::object());
    EXPECT_EQ(alt.variante, Json::object());

    // Here the data is well-formed JSON of the wrong shape: pairs with one or three members, a
    // layer or a shape with no name, an unknown kind of shape, text where a number belongs, and
    // sections of the wrong container type.
    const char* rele[] = {
        R"({"variabile": [["a"]]})",
        R"({"variabile": [["a", 1, 2]]})",
        R"({"layere": [{"culoare": "#000000"}]})",
        R"({"forme": [{"tip": "linie"}]})",
        R"({"forme": [{"nume": "a", "tip": "elipsa"}]})",
        R"({"forme": [{"nume": "a", "tip": "linie", "opacitate": "x"}]})",
        R"({"forme": {}})",
        R"({"forme": [5]})",
        R"({"poze": []})",
        R"([])",
    };
    for (const char* r : rele)
        EXPECT_THROW(citeste(r), Eroare) << r;
}

namespace {
// Sets many optional fields away from their defaults, so a field forgotten by the writer or the
// reader makes the round trip unequal. Later tests look up T1, C1, A1, L1 and K1 by name and count
// on forme[0] having w = "L"; keep those when changing it.
Document desen_bogat() {
    Document d;
    d.variabile = {{"L", "120"}, {"Înălțime", "L/2"}};
    // asigura_layer returns a reference to the layer inside the document, so the flag is set on
    // the stored layer. It has to exist before P1 is placed on it.
    d.asigura_layer("Găuri").blocat = true;
    auto r = std::make_shared<Forma>("Dreptunghi_ă", "dreptunghi", "CONTUR",
                                     Campuri{{"w", "L"}, {"h", "Înălțime"}, {"r2", "3"}});
    r->cote.seteaza("st", {"C1", QString("dr"), QString("5")});
    r->fixe = {"y"};
    r->umplere = "#ff0000";
    r->culoare = "";
    r->grosime = 0.35;
    r->opacitate = 0.5;
    r->grup = "G1";
    r->imagine = "00112233aabbccdd";
    r->img_rot = 3;
    r->img_ogl = true;
    d.adauga(r);
    auto p = std::make_shared<Forma>("P1", "polilinie", "Găuri", Campuri{}, QString("stea"));
    // Points are lists of texts of differing length, three members or six, so both the short and
    // the long form go through the round trip.
    p->puncte = {
        {"0", "0", "0.5"}, {"10", "0", "1000000"}, {"10", "10", "0", "2", "rotunjire", "neted"}};
    p->inchisa = true;
    p->inele = {{{"1", "1", "0"}, {"2", "2", "0"}}};
    p->regula = Json{{"fel", "repeta"}, {"id", "R1"}, {"n", "3"}, {"oglinda", false}};
    d.adauga(p);
    auto t = std::make_shared<Forma>("T1", "text", "CONTUR", Campuri{{"kx", "80"}});
    t->text = "Linia 1\nLinia \"2\"\t\\";
    t->font = "DejaVu Sans";
    d.adauga(t);
    auto k = std::make_shared<Forma>("K1", "cota");
    k->orient = "a";
    k->text = "2";
    d.adauga(k);
    d.adauga(std::make_shared<Forma>("C1", "cerc", "CONTUR", Campuri{{"rx", "4"}, {"ry", "2"}}));
    d.adauga(std::make_shared<Forma>("A1", "arc", "CONTUR", Campuri{{"a2", "90"}}));
    // Field values are texts, not numbers: "1e-7" must come back in this spelling, not as a
    // rewritten number.
    d.adauga(std::make_shared<Forma>("L1", "linie", "CONTUR", Campuri{{"x2", "1e-7"}}));
    // The key has to match r->imagine above. An unused picture is not written, and the comparison
    // of poze after reading would then fail.
    d.poze.seteaza("00112233aabbccdd", "iVBORw0KGgo=");
    d.imagini.append(ImagineFundal{J(R"({"nume": "plan.png", "date": null, "x": 1.5, "y": 0,
        "w": 100, "raport": 0.75, "opacitate": 0.5, "blocata": true, "vizibila": true})"),
                                   QByteArray("iVBORw0KGgo=")});
    d.parametric = true;
    d.cam = J(
        R"({"material": {"grosime": 18.0, "nume": "MDF"}, "operatii": [{"forme": ["P1"], "ordine_forme": []}]})");
    d.variante = J(R"({"randuri": [{"nume": "mic", "buc": 2, "val": {"L": "80"}}]})");
    return d;
}
} // namespace

// Saves the rich drawing and reads it back by several paths, each of which must give an equal
// document.
TEST(Fisier, UnDesenSalvatSeCitesteLaFel) {
    Document d = desen_bogat();
    FolderTemporar tmp;
    QString cale = tmp.cale("desen.quilv");
    scrie_fisier(d, cale);
    Document inapoi = citeste_fisier(cale);
    asteapta_egale(d, inapoi);
    // Writing what was read must give the same bytes again, so opening and saving without an edit
    // leaves the content as it was.
    EXPECT_EQ(text_fisier(inapoi), text_fisier(d));

    // Opened without the Text flag, so line ends arrive as stored; the check on the beginning
    // therefore uses capat_linie() instead of a plain "\n".
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("\"nume\": \"Dreptunghi_ă\""));
    EXPECT_TRUE(text.startsWith(QByteArray("{") + capat_linie() + " \"format\""));
    EXPECT_FALSE(text.startsWith("\xEF\xBB\xBF"));

    // A byte-order mark written by another editor does not stop the reading.
    QByteArray cu_bom = "\xEF\xBB\xBF" + text;
    asteapta_egale(Document::from_dict(citeste_json(cu_bom)), d);

    // The JSON object goes through the generic path as well.
    asteapta_egale(Document::from_dict(d.to_dict().ca_json()), d);
}

TEST(Fisier, UnFisierStricatNuSeCiteste) {
    FolderTemporar tmp;
    QString cale = tmp.cale("rau.quilv");
    // Three stages can fail: JSON cut off midway, bytes that are not UTF-8, and valid JSON that is
    // not valid drawing data. All must reach the caller as EroareFisier with the path in the
    // message.
    for (QByteArray continut : {QByteArray("{\"forme\": [{\"nume\": 1"), QByteArray("\xff\xfe{}"),
                                QByteArray(R"({"variabile": [[1]]})")}) {
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(continut);
        // QFile buffers its writes; without closing first, citeste_fisier could see an empty or
        // partial file.
        f.close();
        try {
            citeste_fisier(cale);
            ADD_FAILURE() << continut.toStdString();
        } catch (const EroareFisier& e) {
            EXPECT_TRUE(e.mesaj().contains(cale));
        }
    }
    EXPECT_THROW(citeste_fisier(tmp.cale("lipsa.quilv")), EroareFisier);
    // The missing folders are not created; the save fails instead.
    EXPECT_THROW(scrie_fisier(Document(), tmp.cale("nu/exista/x.quilv")), EroareFisier);

    // A disk that fills up mid-way: the error is told and the old drawing stays whole.
    const QString vechi = tmp.cale("vechi.quilv");
    scrie_fisier(Document(), vechi);
    // scrie_fisier is expected to store exactly what text_fisier returns, so this stands for the
    // bytes on disk before the failed save.
    const QByteArray inainte = text_fisier(Document());
    Document mare;
    // The variable alone takes 4096 bytes, well over the 1024 allowed below, so the save has to
    // fail partway.
    mare.variabile = {{"nota", QString(4096, u'x')}};
    {
        // Kept in its own block so that the limit object is gone before the old file is opened and
        // compared.
        const LimitaFisier limita(1024);
        EXPECT_THROW(scrie_fisier(mare, vechi), EroareFisier);
    }
    QFile f(vechi);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), inainte);
}

// Brackets nested past what any drawing holds are said to be that, not a
// fault of the text: as the whole drawing, inside its shapes, or as a value
// of a shape read on its own; just under the limit they read.
TEST(Fisier, NestingTooDeepIsSaidForWhatItIs) {
    // Opening and closing brackets balance, so the depth is the only thing wrong with the text.
    const auto adanc = [](int n) { return QByteArray(n, '[') + QByteArray(n, ']'); };
    const QByteArray cazuri[] = {
        adanc(100000),
        R"({"format": "quilvane", "versiune": 1, "forme": )" + adanc(100000) + "}",
        R"({"format": "quilvane", "forme": [{"nume": "D1", "tip": "dreptunghi", "x": )" +
            adanc(600) + "}]}",
        R"({"format": "quilvane", "variabile": [], "cam": {"a": )" + adanc(5000) + "}}",
    };
    for (const QByteArray& t : cazuri) {
        SCOPED_TRACE(t.left(60).toStdString());
        // Pass 0 reads the text as a drawing, pass 1 as plain JSON; both must report the depth in
        // the same words. The byte offset that ends the message is left unchecked.
        for (int cale = 0; cale < 2; ++cale)
            try {
                if (cale == 0)
                    citeste_text(t);
                else
                    citeste_json(t);
                ADD_FAILURE() << "read";
            } catch (const EroareFisier& e) {
                EXPECT_TRUE(e.mesaj().startsWith("The file is nested too deep: more than 512 "
                                                 "levels of brackets, at byte "))
                    << e.mesaj().toStdString();
            }
    }
    EXPECT_NO_THROW(citeste_json(adanc(510)));
    // The two enclosing objects count as levels too: 500 brackets plus 2 give 502, under the 512
    // allowed.
    EXPECT_NO_THROW(citeste_text(R"({"format": "quilvane", "cam": {"a": )" + adanc(500) + "}}"));
}

// Any JSON object reads as a drawing, so a file of another kind opened as
// one would be an empty drawing that the next save writes over. An object
// with a drawing's sections reads whatever its "format" and "versiune".
TEST(Fisier, AnObjectWithoutADrawingsSectionsIsNoDrawing) {
    FolderTemporar tmp;
    const QString cale = tmp.cale("x.quilv");
    // Rewrites the same file on each call, Truncate dropping the earlier content. The check is an
    // EXPECT because ASSERT needs a function returning void, and this one returns a Document.
    const auto citeste_ca_fisier = [&](const QByteArray& text) {
        QFile f(cale);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        return citeste_fisier(cale);
    };
    const QByteArray mare = "{\"nume\": \"" + QByteArray(100000, 'x') + "\"}";
    // Neither "versiune" alone nor a foreign "format" makes a drawing, and key names are
    // case-sensitive: "Forme" does not count as "forme". The large object shows that size makes no
    // difference.
    for (const QByteArray& t :
         {QByteArray(R"({"hello": "world"})"), QByteArray("{}"), QByteArray("\xEF\xBB\xBF{}"), mare,
          QByteArray(R"({"format": "qvpost", "versiune": 1, "nume": "ISO"})"),
          QByteArray(R"({"versiune": 999})"),
          QByteArray(R"({"format": "altceva", "Forme": []})")}) {
        try {
            citeste_text(t);
            ADD_FAILURE() << t.left(60).toStdString();
        } catch (const EroareFisier& e) {
            EXPECT_TRUE(e.mesaj().startsWith("The file is not a drawing: "))
                << e.mesaj().toStdString();
        }
        EXPECT_THROW(citeste_ca_fisier(t), EroareFisier) << t.left(60).toStdString();
    }
    // One sign is enough: the format "quilvane" or a single known section, even when its value is
    // null, false or empty.
    for (const char* t : {R"({"format": "quilvane"})", R"({"forme": []})", R"({"forme": null})",
                          R"({"parametric": false})", R"({"cam": {}})", R"({"poze": {}})",
                          R"({"format": "altceva", "versiune": 9, "variabile": [["a", "1"]]})"})
        EXPECT_NO_THROW(citeste_ca_fisier(t)) << t;
    // The data of a drawing held in memory is no file: {} stays a new drawing.
    EXPECT_EQ(Document::from_dict(J("{}")).layere.size(), 1);

    // Pairs the version as written in the file with the text expected in versiune_noua. Whole
    // numbers up to 1, also as 1.0 or "1", and null report nothing. A newer version given as a
    // string is reported without its quotes: "3" gives 3.
    const struct {
        const char* versiune;
        const char* noua;
    } versiuni[] = {
        {"1", ""},
        {"1.0", ""},
        {"0", ""},
        {"-3", ""},
        {"\"1\"", ""},
        {"null", ""},
        {"999", "999"},
        {"\"3\"", "3"},
        // No whole number is no version of ours: newer, as far as this one knows.
        {"2.5", "2.5"},
        {"0.5", "0.5"},
        {"\"x\"", "x"},
        {"\"2.0-beta\"", "2.0-beta"},
        // Quoted as the file writes them, not as the value reads (1e+20, inf).
        {"1e400", "1e400"},
        {"-1E+400", "-1E+400"},
        {"99999999999999999999", "99999999999999999999"},
        {"2.50", "2.50"},
        {"\"\"", "\"\""},
        {"[1]", "[1]"},
        {"{}", "{}"},
    };
    for (const auto& v : versiuni) {
        const QByteArray t =
            QByteArray(R"({"format": "quilvane", "versiune": )") + v.versiune + R"(, "forme": []})";
        EXPECT_EQ(citeste_text(t).versiune_noua, v.noua) << v.versiune;
        // A repeated key sends the file through the tree reader: the same words.
        const QByteArray repetat = t.chopped(1) + R"(, "parametric": false, "parametric": false})";
        EXPECT_EQ(citeste_text(repetat).versiune_noua, v.noua) << v.versiune;
        // Data held in memory has no text of its own to quote.
        EXPECT_EQ(Document::from_dict(citeste_json(t)).versiune_noua.isEmpty(),
                  QString::fromUtf8(v.noua).isEmpty())
            << v.versiune;
    }
    EXPECT_EQ(citeste_text(text_fisier(Document())).versiune_noua, "");
}

// Lone surrogates and a stray byte have no valid UTF-8 form. The save must replace them rather
// than fail, and the result must be readable again.
TEST(Fisier, TexteInvalideNuOpresSalvarea) {
    Document d;
    auto f = forma(QStringLiteral("A") + QChar(0xD800));
    f->text = QString(QChar(0xDC00));
    d.forme.append(f);
    d.cam = Json{{"nota", std::string("\xc3")}};
    QByteArray text = text_fisier(d);
    Document inapoi = Document::from_dict(citeste_json(text));
    // The lone surrogate is replaced by one character, so the name keeps its length of two.
    ASSERT_EQ(inapoi.forme[0]->nume.size(), 2);
    EXPECT_EQ(inapoi.forme[0]->nume[0], u'A');
    EXPECT_EQ(inapoi.cam["nota"], "\xEF\xBF\xBD");
}

// Follows the entry each shape remembers in _intrare_salvata: an unchanged shape hands out the
// same entry again, and from_dict uses that to take over live shapes instead of building new ones.
TEST(Fisier, InstantaneeleRefolosescFormeleNeschimbate) {
    Document d = desen_bogat();
    DateDocument s = d.to_dict_memo();
    DateDocument s2 = d.to_dict_memo();
    // The plain writer hands out the snapshot's entries too.
    const DateDocument simplu = d.to_dict();
    for (qsizetype i = 0; i < s.forme.size(); ++i) {
        EXPECT_EQ(s.forme[i], s2.forme[i]);
        EXPECT_EQ(simplu.forme[i], s.forme[i]);
    }
    // Given the previous list with nothing changed since, to_dict_memo returns that very list, so
    // a repeated snapshot costs no new storage.
    EXPECT_TRUE(d.to_dict_memo(s.forme).forme.isSharedWith(s.forme));

    FormaPtr neschimbata = d.forma_ptr("T1");
    FormaPtr schimbata = d.forma_ptr("C1");
    FormaPtr redenumita = d.forma_ptr("A1");
    // These pointers also keep the old shapes alive. L1 is deleted below, and without this one a
    // rebuilt shape could land at the same address and spoil the comparison by pointer.
    FormaPtr stearsa = d.forma_ptr("L1");
    schimbata->campuri["r"] = "9";
    redenumita->nume = "A2";
    d.sterge({"L1"});
    d.adauga(forma("Noua"));
    d.to_dict_memo(); // the editor's snapshot before a restore

    QList<FormaPtr> curente(d.forme.begin(), d.forme.end());
    // The last argument promises that the remembered entries match the shapes, which is why the
    // snapshot just above comes first. Without it, C1 would still carry its entry from s and could
    // pass for unchanged.
    Document r = Document::from_dict(s, curente, true);
    ASSERT_EQ(r.forme.size(), s.forme.size());
    // Only T1, untouched since the snapshot, is the same object. C1 was edited, A1 renamed and L1
    // removed, so all three are built anew from s, and "Noua", which s does not hold, is absent.
    EXPECT_EQ(r.forma_ptr("T1"), neschimbata);
    EXPECT_NE(r.forma_ptr("C1"), schimbata);
    EXPECT_EQ(r.forma("C1")->campuri.valoare("r"), "0");
    EXPECT_NE(r.forma_ptr("A1"), nullptr);
    EXPECT_EQ(r.forma_ptr("A2"), nullptr);
    EXPECT_NE(r.forma_ptr("L1"), stearsa);
    EXPECT_EQ(r.forma("Noua"), nullptr);
    // Taken over or rebuilt, each shape ends up carrying the snapshot's own entry, so the next
    // snapshot can hand it out again.
    for (qsizetype i = 0; i < r.forme.size(); ++i)
        EXPECT_EQ(r.forme[i]->_intrare_salvata, s.forme[i]);
    asteapta_egale(r, Document::from_dict(s));

    // Without the promise, a shape changed after its memo was written is rebuilt.
    FormaPtr t = r.forma_ptr("T1");
    DateDocument s3 = r.to_dict_memo();
    // T1 changes after s3 remembered it, so its entry is now stale. With false below, that has to
    // be noticed and the old text restored, while K1 is still taken over.
    t->text = "altul";
    QList<FormaPtr> toate(r.forme.begin(), r.forme.end());
    Document r2 = Document::from_dict(s3, toate, false);
    EXPECT_NE(r2.forma_ptr("T1"), t);
    EXPECT_EQ(r2.forma("T1")->text, "Linia 1\nLinia \"2\"\t\\");
    EXPECT_EQ(r2.forma_ptr("K1"), r.forma_ptr("K1"));
}

// A copy must be independent at each level: shapes, remembered entries, layers and nested JSON.
TEST(Fisier, CopiaNuImparteNimic) {
    Document d = desen_bogat();
    d.to_dict_memo();
    Document c = d.copie();
    asteapta_egale(c, d);
    for (qsizetype i = 0; i < d.forme.size(); ++i) {
        EXPECT_NE(c.forme[i], d.forme[i]);
        // Stops the test before the lines below follow an empty pointer.
        ASSERT_TRUE(c.forme[i]->_intrare_salvata);
        EXPECT_NE(c.forme[i]->_intrare_salvata, d.forme[i]->_intrare_salvata);
        EXPECT_EQ(c.forme[i]->_intrare_salvata->json(), d.forme[i]->_intrare_salvata->json());
        // The copied entry is already valid for the copied shape: asking for it writes nothing
        // new.
        EXPECT_EQ(c.forme[i]->to_dict_memo(), c.forme[i]->_intrare_salvata);
    }
    c.forme[0]->campuri["w"] = "1";
    c.cam["material"]["grosime"] = 3;
    c.layere[0].culoare = "#000000";
    EXPECT_EQ(d.forme[0]->campuri.valoare("w"), "L");
    EXPECT_EQ(d.cam["material"]["grosime"], 18.0);
    EXPECT_EQ(d.layere[0].culoare, "#1f5fbf");
    // Restoring into the original does not take the copy's shapes.
    QList<FormaPtr> din_copie(c.forme.begin(), c.forme.end());
    // Shapes are matched by the identity of their entry, not by name or content. Most shapes in
    // the copy equal the originals, yet none may be taken, or the two documents would share a
    // shape.
    Document r = Document::from_dict(d.to_dict_memo(), din_copie, true);
    for (const FormaPtr& f : r.forme)
        EXPECT_FALSE(din_copie.contains(f));
}

// Settings hold JSON text as the dynamic language's default writer lays it out.
TEST(Fisier, JsonPeOLinieCaScriitorulImplicit) {
    Json j = Json::object();
    j["ă"] = "Șir «ß» 😀";
    j["n"] = Json::array({1, 2.0, 1e-05, Json::object(), Json::array()});
    j["o"] = Json::object({{"a", nullptr}, {"b", true}});
    j["esc"] = "\"\\\n\x01";
    // By default all non-ASCII characters are escaped in lowercase hex, the emoji as a surrogate
    // pair. Passing false keeps them as they are; control characters are escaped either way.
    EXPECT_EQ(
        scrie_json_linie(j).toStdString(),
        R"({"\u0103": "\u0218ir \u00ab\u00df\u00bb \ud83d\ude00", "n": [1, 2.0, 1e-05, {}, []], )"
        R"("o": {"a": null, "b": true}, "esc": "\"\\\n\u0001"})");
    EXPECT_EQ(scrie_json_linie(j, false).toStdString(),
              R"({"ă": "Șir «ß» 😀", "n": [1, 2.0, 1e-05, {}, []], )"
              R"("o": {"a": null, "b": true}, "esc": "\"\\\n\u0001"})");
    EXPECT_EQ(citeste_json(scrie_json_linie(j)), j);
}

// The packed form of a drawing: the file writer's numbers and texts with no
// blank outside texts, and the same members as the drawing file.
TEST(Fisier, JsonCompact) {
    Json j = Json::object();
    // The comma and the colon are each followed by a blank inside this text, to show that packing
    // removes blanks between tokens only.
    j["ă"] = "Șir, «ß»: 😀";
    j["n"] = Json::array({1, 2.0, 1e-05, Json::object(), Json::array()});
    j["o"] = Json::object({{"a", nullptr}, {"b", true}});
    j["esc"] = "\"\\\n\x01";
    EXPECT_EQ(scrie_json(j, COMPACT).toStdString(),
              R"({"ă":"Șir, «ß»: 😀","n":[1,2.0,1e-05,{},[]],"o":{"a":null,"b":true},)"
              R"("esc":"\"\\\n\u0001"})");

    Document d;
    d.variabile = {{"L", "100"}};
    auto f = std::make_shared<Forma>("D1", "dreptunghi", "CONTUR",
                                     Campuri{{"x", "0"}, {"y", "0"}, {"w", "L"}, {"h", "5"}});
    f->cote.seteaza("st", {"D1", QString("dr"), QString("5")});
    d.forme.append(f);
    const DateDocument date = d.to_dict();
    const QByteArray c = scrie_json(date, COMPACT);
    EXPECT_FALSE(c.contains('\n'));
    // This holds because no text in this drawing contains a colon followed by a blank; keep it so
    // when adding to the shape above.
    EXPECT_FALSE(c.contains(": "));
    EXPECT_TRUE(egal(citeste_json(c), citeste_json(scrie_json(date))));
    EXPECT_TRUE(egal(citeste_json(c), date.ca_json()));
}

// A file written by hand or by another program may hold one name twice: the
// later shape takes a free name, so that selecting it or naming it in a
// formula can no longer reach both; what named the name keeps meaning the first.
TEST(Fisier, ALaterShapeOfANameAlreadyReadTakesAFreeName) {
    const auto text = [](int umplutura) {
        QByteArray t = R"({"format": "quilvane", "versiune": 1, "forme": [
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"w": "100"}},
 {"nume": "D2", "tip": "dreptunghi", "campuri": {"w": "D1.w / 2"}},
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"w": "40"}},
 {"nume": "C1", "tip": "cerc", "campuri": {"r": "5"}},
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"w": "D1.w + 1"}},
 {"nume": "C1", "tip": "cerc", "campuri": {"r": "7"}})";
        // Enough shapes after them for the reader that shares the work among threads.
        for (int i = 0; i < umplutura; ++i)
            t += ",\n {\"nume\": \"P" + QByteArray::number(i) + "\", \"tip\": \"dreptunghi\"}";
        return t + "]}";
    };
    for (const int umplutura : {0, 5000}) {
        const QByteArray t = text(umplutura);
        for (const Document& d : {citeste_text(t), Document::from_dict(citeste_json(t))}) {
            ASSERT_EQ(d.forme.size(), 6 + umplutura);
            QStringList nume;
            for (qsizetype i = 0; i < 6; ++i)
                nume << d.forme[i]->nume;
            // The third shape cannot become D2, which is taken, so it gets D3; the fifth gets D4
            // and the second C1 becomes C2. The first holder of a name keeps it.
            EXPECT_EQ(nume, QStringList({"D1", "D2", "D3", "C1", "D4", "C2"}));
            EXPECT_EQ(d.redenumite, (QList<std::pair<QString, QString>>{
                                        {"D1", "D3"}, {"D1", "D4"}, {"C1", "C2"}}));
            // Formulas are read as written: D1 is the first shape of that name.
            EXPECT_EQ(d.forme[1]->campuri.valoare("w"), "D1.w / 2");
            EXPECT_EQ(d.forme[4]->campuri.valoare("w"), "D1.w + 1");
            EXPECT_EQ(d.forma("D1")->campuri.valoare("w"), "100");
            EXPECT_EQ(d.forma("D3")->campuri.valoare("w"), "40");
        }
    }
    // A file with unique names is told nothing.
    EXPECT_TRUE(
        citeste_text(R"({"forme": [{"nume": "D1", "tip": "dreptunghi"}]})").redenumite.isEmpty());
}

// A text past the limit is refused by every way a file is read: in order,
// on threads (a shape list past a megabyte), and by the tree reader; the
// count is in characters, so a text of pairs at the limit opens.
TEST(Fisier, UnTextPesteLimitaEsteRefuzatDeOriceCititor) {
    // One emoji is one character but two QString units and four UTF-8 bytes. At the limit of
    // 100,000 characters that makes 200,000 units and 400,000 bytes, so a check on either of those
    // would refuse a text that must open.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each entry ends with a comma, so the list stays valid when T1 follows it, and T1 is the last
    // shape whatever comes before.
    const QByteArray umplutura = [] {
        QByteArray b;
        for (int i = 0; i < 20000; ++i)
            b += R"( {"nume": "R)" + QByteArray::number(i) + R"(", "tip": "dreptunghi"},)";
        return b;
    }();
    const struct {
        const char* caz;
        QString text;
        bool refuzat;
    } texte[] = {
        {"at the limit", QString(MAX_CARACTERE_TEXT, u'a'), false},
        {"one past", QString(MAX_CARACTERE_TEXT + 1, u'a'), true},
        {"pairs at the limit", emoji.repeated(MAX_CARACTERE_TEXT), false},
        {"pairs one past", emoji.repeated(MAX_CARACTERE_TEXT + 1), true},
    };
    const struct {
        const char* cale;
        QByteArray antet, inainte;
    } cai[] = {
        {"in order", "", ""},
        {"on threads", "", umplutura},
        // A repeated key before the shapes sends the file to the tree reader.
        {"tree", R"("parametric": false, "parametric": false, )", ""},
    };
    for (const auto& c : cai)
        for (const auto& t : texte) {
            SCOPED_TRACE(std::string(c.cale) + ", " + t.caz);
            const QByteArray fisier =
                "{" + c.antet + R"("format": "quilvane", "versiune": 1, "forme": [)" + c.inainte +
                R"( {"nume": "T1", "tip": "text", "text": ")" + t.text.toUtf8() + R"("}]})";
            if (!t.refuzat) {
                const Document d = citeste_text(fisier);
                EXPECT_EQ(d.forme.last()->text, t.text);
                continue;
            }
            // Only EroareTextLung is caught; another kind of error would escape and fail the test.
            // The expected count is 100,001 for emoji as well, not the 200,002 units they take up.
            try {
                citeste_text(fisier);
                ADD_FAILURE() << "read";
            } catch (const EroareTextLung& e) {
                EXPECT_EQ(e.mesaj(), QStringLiteral("The text of the shape \"T1\" holds 100,001 "
                                                    "characters; a text holds at most 100,000."));
            }
        }
}

// Asked between shapes, a reading told to stop gives nothing, in order and
// on threads; one never told to stop reads as without the question.
TEST(Fisier, CitireaOpritaNuDaNimic) {
    for (const int n : {300, 40000}) {
        SCOPED_TRACE(n);
        QByteArray b = R"({"format": "quilvane", "forme": [)";
        for (int i = 0; i < n; ++i)
            b += (i ? "," : "") + QByteArray(R"( {"nume": "R)") + QByteArray::number(i) +
                 R"(", "tip": "dreptunghi"})";
        b += "]}";
        // A plain vector filled without a lock: the reader has to ask its question from one thread
        // at a time, even when it reads on several.
        std::vector<double> parti;
        EXPECT_FALSE(citeste_text(b, [&](double f) {
                         parti.push_back(f);
                         return false;
                     }).has_value());
        // After the first "no" the question is not asked again.
        EXPECT_EQ(parti.size(), 1u);
        parti.clear();
        const std::optional<Document> d = citeste_text(b, [&](double f) {
            parti.push_back(f);
            return true;
        });
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->forme.size(), n);
        EXPECT_FALSE(parti.empty());
        // The value passed is the share already read, from 0 to 1. It may repeat but must not go
        // back, so it can drive a progress display.
        EXPECT_TRUE(std::is_sorted(parti.begin(), parti.end()));
        EXPECT_TRUE(std::all_of(parti.begin(), parti.end(),
                                [](double f) { return f >= 0 && f <= 1; }));
    }
}

// The limit is the file's: a snapshot of a long text the editor made (an
// import, say) reads back, as undo rebuilds it.
TEST(Fisier, UnTextLungDinEditorSeRefaceDinInstantaneu) {
    Document d;
    auto t = std::make_shared<Forma>("T1", TEXT, "CONTUR", Campuri{});
    // One character more than citeste_text accepts, which shows that the snapshot path applies no
    // such limit.
    t->text = QString(MAX_CARACTERE_TEXT + 1, u'a');
    d.forme.append(t);
    const DateDocument s = d.to_dict_memo();
    Document inapoi = Document::from_dict(s);
    ASSERT_EQ(inapoi.forme.size(), 1);
    EXPECT_EQ(inapoi.forme[0]->text.size(), MAX_CARACTERE_TEXT + 1);
}
