/*
 * Feeds odd, damaged and hostile drawings to the readers and checks that they end in a usable
 * Document or in one of the model's own errors. Texts go first through a comparison of the direct
 * reader with the tree reader, then through saving, reopening and editing; JSON values built in
 * memory enter at Document::from_dict and are saved and reopened. The helpers record a problem
 * with the case's label and do not stop the loop that called them, so one run shows all the
 * failing cases it meets. The tests share only these helpers and the drawing in ostil::DESEN; each
 * makes its own documents and generators.
 */
#include "comun/ostil.h"
#include "comun/temp.h"
#include "model/model.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace model;

namespace {

// The direct reader gives what the tree reader gives: the same drawing, or
// the same message.
void cititorii_la_fel(QByteArrayView text, const std::string& caz) {
    // Turns an outcome into a pair that can be compared: the saved bytes with no message when
    // reading works, no bytes with the message when it is refused. The reader comes in as a
    // callable so that its exceptions are caught here, for both readers alike.
    auto citeste = [&](auto&& f) -> std::pair<QByteArray, QString> {
        try {
            Document d = f();
            return {text_fisier(d), QString()};
        } catch (const Eroare& e) {
            return {QByteArray(), e.mesaj()};
        } catch (const std::exception& e) {
            // Records the failure without leaving the function, so the empty pair below is still
            // returned and the other reader still runs.
            ADD_FAILURE() << caz << ": " << typeid(e).name() << " " << e.what();
        }
        return {};
    };
    auto direct = citeste([&] { return citeste_text(text); });
    auto arbore =
        citeste([&] { return Document::from_dict(DateDocument::din_fisier(citeste_json(text))); });
    // The documents are compared by what they save, so a difference that reaches the file shows
    // here. The messages are compared as well: when both refuse a text, they must refuse it with
    // the same words.
    EXPECT_EQ(direct.first, arbore.first) << caz;
    EXPECT_EQ(direct.second, arbore.second) << caz;
}

// Reads as the open command does; what is read must save and read back the
// same. Only an Eroare may leave the reader. True when the read succeeded.
bool citeste_si_salveaza(QByteArrayView text, const std::string& caz) {
    // Runs before the text is known to be readable, so refused texts have their two messages
    // compared too.
    cititorii_la_fel(text, caz);
    try {
        Document d = Document::from_dict(DateDocument::din_fisier(citeste_json(text)));
        QByteArray scris = text_fisier(d);
        // Written from the fields, the file is the layout of the shapes' entries.
        EXPECT_EQ(scris, scrie_json(d.to_dict(), capat_linie())) << caz;
        // The text just written comes back through din_json, where the first reading used
        // din_fisier. Saving must be stable after one round: whatever the first reading tidied up,
        // the second save has to give the same bytes as the first.
        Document inapoi = Document::from_dict(DateDocument::din_json(citeste_json(scris)));
        EXPECT_EQ(text_fisier(inapoi), scris) << caz;
        // The everyday operations on what was read: copy, rename, delete, snapshot.
        Document c = d.copie();
        // Checked before the edits below, while the copy should still hold exactly what was read.
        EXPECT_EQ(text_fisier(c), scris) << caz;
        // The names are fixed while the drawing is whatever was read, so some may not be there: a
        // text such as {} has no D1 to rename and no C1 to delete. The calls have to cope with
        // that, and with the empty new name given to lat.
        c.folosesc(QStringLiteral("D1"));
        c.redenumeste(QStringLiteral("D1"), QStringLiteral("Z9"));
        c.redenumeste(QStringLiteral("lat"), QString());
        c.sterge({QStringLiteral("C1"), QStringLiteral("P1")});
        c.nume_nou(QStringLiteral("D"));
        // Rebuilds the edited copy from its remembered entries together with its present shapes,
        // as an undo step does. An entry still holding a value from before the renames or the
        // delete would make the two saved texts differ.
        Document reluat = Document::from_dict(c.to_dict_memo(), c.forme.lista());
        EXPECT_EQ(text_fisier(reluat), text_fisier(c)) << caz;
        return true;
    } catch (const Eroare&) {
        return false;
    } catch (const std::exception& e) {
        ADD_FAILURE() << caz << ": " << typeid(e).name() << " " << e.what();
    }
    return false;
}

// The counterpart for a value that was never text: it skips the parser and the direct reader, so
// values of the wrong type reach from_dict just as they were put in. Returns false when the value
// is refused with an Eroare.
bool citeste_valoarea(const Json& j, const std::string& caz) {
    try {
        Document d = Document::from_dict(j);
        QByteArray scris = text_fisier(d);
        EXPECT_EQ(scris, scrie_json(d.to_dict(), capat_linie())) << caz;
        Document inapoi = Document::from_dict(citeste_json(scris));
        EXPECT_EQ(text_fisier(inapoi), scris) << caz;
        return true;
    } catch (const Eroare&) {
        return false;
    } catch (const std::exception& e) {
        ADD_FAILURE() << caz << ": " << typeid(e).name() << " " << e.what();
    }
    return false;
}

} // namespace

TEST(Robustete, DesenulDePornireSeCitesteIntreg) {
    Document d = Document::from_dict(citeste_json(ostil::DESEN));
    // The counts guard the tests that start from this drawing. If reading dropped shapes or
    // pictures, the changed versions would exercise less and could still pass.
    EXPECT_EQ(d.forme.size(), 13);
    EXPECT_EQ(d.poze.size(), 1);
    EXPECT_EQ(d.imagini.size(), 1);
    EXPECT_TRUE(citeste_si_salveaza(ostil::DESEN, "desen"));
}

TEST(Robustete, OctetiSchimbatiLaIntamplare) {
    // The base is the drawing as saved by the program, not the literal itself, so the changes fall
    // on the layout that real files have.
    const QByteArray baza = text_fisier(Document::from_dict(citeste_json(ostil::DESEN)));
    // A fixed seed gives the same sequence on each run. The generator carries on from one change
    // to the next, so repeating a given mutation means running the ones before it as well.
    std::mt19937 rng(20261221);
    int citite = 0;
    for (int i = 0; i < 4000; ++i) {
        // Each change starts again from the untouched base, so damage does not pile up over the
        // 4000 rounds.
        QByteArray t = ostil::muta_octeti(baza, rng);
        if (citeste_si_salveaza(t, "mutatia " + std::to_string(i))) ++citite;
    }
    // Many changes land inside texts and numbers and leave a readable file.
    EXPECT_GT(citite, 100);
}

TEST(Robustete, FiecareValoareInlocuitaCuOValoareOstila) {
    const Json baza = citeste_json(ostil::DESEN);
    ostil::Cale cai;
    // Fills cai with the paths found in the drawing, starting from the root pointer.
    ostil::cai(baza, Json::json_pointer(), cai);
    const std::vector<Json> ostile = ostil::valori_ostile();
    // Every path with every other value, alternating, keeps the test short.
    for (size_t c = 0; c < cai.size(); ++c)
        for (size_t v = c % 2; v < ostile.size(); v += 2) {
            // Path 0 takes values 0, 2, 4 and so on, path 1 takes 1, 3, 5, so two neighbouring
            // paths together meet the whole list of values.
            const auto& cale = cai[c];
            // A fresh copy for each pair, so exactly one value is hostile at a time and the label
            // names it fully.
            Json j = baza;
            j[cale] = ostile[v];
            citeste_valoarea(j, cale.to_string() + " <- " + std::to_string(v));
        }
}

TEST(Robustete, TexteleFisieruluiNeobisnuite) {
    const QByteArray desen(ostil::DESEN);
    // Covers an empty text, a byte order mark alone, nesting far deeper than a drawing needs, keys
    // given twice, numbers past the range of a double, a lone surrogate, bytes that are not UTF-8
    // (C3 must be followed by a continuation byte, and 28 is none), wrong types in known places,
    // and content after the end of the drawing.
    std::vector<QByteArray> cazuri = {
        QByteArray(),
        QByteArray("\xEF\xBB\xBF"),
        QByteArray(600, '[') + QByteArray(600, ']'),
        QByteArray(600, '{'),
        QByteArray("{\"forme\": [") + QByteArray(20000, '[') + "]}",
        QByteArray("{\"forme\": 1e99999, \"versiune\": -1e99999}"),
        QByteArray("{\"forme\": [], \"forme\": {}, \"layere\": 5, \"layere\": []}"),
        QByteArray("{\"poze\": {\"a\": 1, \"a\": [\"x\"]}}"),
        QByteArray("{\"variabile\": [[\"a\", \"b\", \"c\"]]}"),
        QByteArray("{\"variabile\": [[NaN, Infinity]], \"layere\": [{\"nume\": -Infinity}]}"),
        QByteArray("{\"forme\": [{\"nume\": \"\\ud800\", \"tip\": \"cerc\"}]}"),
        QByteArray("{\"forme\": [{\"nume\": \"A\", \"tip\": \"text\", \"text\": \"\xc3\x28\"}]}"),
        QByteArray("{\"forme\": [{\"nume\": \"A\", \"tip\": \"cota\", \"orient\": \"\\u0000\"}]}"),
        QByteArray("{\"imagini\": [null, 1, \"x\", {\"date\": 5}]}"),
        QByteArray("{\"cam\": {\"operatii\": [{\"forme\": 7}, {\"forme\": [null, 1, {}]}]}}"),
        QByteArray("{\"cam\": {\"operatii\": 3}, \"variante\": []}"),
        desen + desen,
        desen.left(desen.size() / 2),
        desen + QByteArray(1, '\0'),
        QByteArray("{\"a\": 123456789012345678901234567890123456789012345678901234567890}"),
        QByteArray("{\"a\": -0.0000000000000000000000000000000000000000000000000000001e-400}"),
    };
    // The result is not looked at: a case may be read or refused, as long as both readers agree
    // and what was read survives saving.
    for (size_t i = 0; i < cazuri.size(); ++i)
        citeste_si_salveaza(cazuri[i], "caz " + std::to_string(i));
}

// The places where the direct reader hands a shape or the whole file to the
// tree reader; each must read as the tree reader reads it.
TEST(Robustete, CititorulDirectCaArborele) {
    // The argument is pasted between the list's brackets as it stands, so it can hold several
    // entries or break the list itself: a body ending in a comma gives [{...},].
    auto desen = [](const char* forme) {
        return QByteArray("{\"format\": \"quilvane\", \"forme\": [") + forme + "]}";
    };
    const std::vector<QByteArray> cazuri = {
        desen(R"({"nume": "A", "tip": "cerc", "nume": "B"})"),
        desen(R"({"nume": "A", "tip": "cerc", "campuri": {"r": "1", "cx": "2", "r": "3"}})"),
        desen(R"({"nume": "A", "tip": "cerc", "campuri": {"r": 5, "cx": 2.50, "cy": true}})"),
        desen(R"({"nume": "A", "tip": "cerc", "layer": null, "culoare": null, "text": 7})"),
        desen(R"({"nume": "A", "tip": "polilinie", "puncte": [[0, "1", 2.5], []], "inchisa": 1})"),
        desen(R"({"nume": "A", "tip": "polilinie", "puncte": [], "inele": [], "fixe": []})"),
        desen(
            R"({"nume": "A", "tip": "polilinie", "inele": [[["0", "0"]], []], "fixe": ["x", 1]})"),
        desen(R"({"nume": "A", "tip": "cerc", "cote": {"st": {"ref": "B", "d": null}}})"),
        desen(R"({"nume": "A", "tip": "cerc", "cote": {"st": {"ref": "B", "x": 1, "ref": "C"}}})"),
        desen(R"({"nume": "A", "tip": "cerc", "cote": {"st": {"ref": "B"}, "st": {"d": "4"}}})"),
        desen(R"({"nume": "A", "tip": "cerc", "cote": {"st": 3}})"),
        desen(R"({"nume": "A\u0041\n\ud83d\ude00", "tip": "text", "text": "\"x\"\\"})"),
        desen(R"({"nume": "A", "tip": "necunoscut"})"),
        desen(R"({"nume": "A", "tip": "cerc", "gen": "nimic"})"),
        desen(R"({"nume": "A"})"),
        desen(R"({})"),
        desen(R"({"nume": "A", "tip": "cerc"}, 5)"),
        desen(R"({"nume": "A", "tip": "cerc"},)"),
        desen(R"({"nume": "A", "tip": "cerc", "regula": {"fel": "repeta"}, "copie_de": "X"})"),
        desen(R"({"nume": "A", "tip": "cerc", "grosime": "0.5", "opacitate": 0, "img_rot": -3})"),
        desen(R"({"nume": "A", "tip": "cerc", "alta": [1, {"b": [null]}], "imagine": "k"})"),
        desen(R"({"nume": "A", "tip": "cerc"}, {"nume": "A", "tip": "cerc", "layer": "Nou"})"),
        QByteArray(R"({"forme": [{"nume": "A", "tip": "cerc"}], "forme": []})"),
        QByteArray(R"({"forme": null, "layere": [{"nume": "L"}]})"),
        QByteArray(R"({"forme": {}})"),
        QByteArray(
            R"({"forme": [{"nume": "A", "tip": "cerc", "layer": "X"}], "parametric": null})"),
        QByteArray(R"({"forme": [{"nume": "A", "tip": "cerc"}]} x)"),
        QByteArray(
            R"({"variabile": [["a", "1"]], "forme": [{"nume": "A", "tip": "cerc"}], "layere": 5})"),
        QByteArray(R"({})"),
        QByteArray(R"([])"),
    };
    for (size_t i = 0; i < cazuri.size(); ++i)
        citeste_si_salveaza(cazuri[i], "caz " + std::to_string(i));
}

TEST(Robustete, FisiereCareNuSuntDesene) {
    FolderTemporar tmp;
    std::mt19937 rng(7);
    for (int i = 0; i < 50; ++i) {
        QByteArray b;
        // The length, 0 to 2999 bytes, is drawn once before the loop; the same generator then
        // supplies the bytes. A length of 0 gives an empty file.
        for (int k = 0, n = static_cast<int>(rng() % 3000); k < n; ++k)
            b.append(static_cast<char>(rng() % 256));
        QString cale = tmp.cale(QStringLiteral("r%1.quilv").arg(i));
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        // Closing flushes the bytes, so the reader opens the complete file.
        f.close();
        // Reading is allowed to succeed. Another exception type is not caught here and fails the
        // test.
        try {
            citeste_fisier(cale);
        } catch (const EroareFisier&) {
        }
    }
    // A folder named like a drawing: the path exists, yet it cannot be read as a file.
    ASSERT_TRUE(QDir(tmp.dir.path()).mkdir("dosar.quilv"));
    EXPECT_THROW(citeste_fisier(tmp.cale("dosar.quilv")), EroareFisier);
    EXPECT_THROW(citeste_fisier(tmp.cale("lipsa.quilv")), EroareFisier);
    EXPECT_THROW(citeste_fisier(QString()), EroareFisier);
    // Writing into a missing folder fails with the file error.
    Document d;
    EXPECT_THROW(scrie_fisier(d, tmp.cale("nu/exista/x.quilv")), EroareFisier);
}

TEST(Robustete, FormeConstruiteCuDateRele) {
    // Kinds and generators that do not exist are key errors, never crashes.
    const char* intrari[] = {
        R"({"nume": "a", "tip": "spirala"})",
        R"({"nume": "a", "tip": ""})",
        R"({"nume": "a", "tip": null})",
        R"({"nume": "a", "tip": "polilinie", "gen": "inexistent"})",
        R"({"nume": "a", "tip": "polilinie", "gen": ""})",
        R"({"nume": [], "tip": "cerc", "campuri": {"r": []}})",
        R"({"nume": "a", "tip": "polilinie", "puncte": [[], [[]], [{}]]})",
        R"({"nume": "a", "tip": "polilinie", "puncte": [1]})",
        R"({"nume": "a", "tip": "polilinie", "inele": [[1]]})",
        R"({"nume": "a", "tip": "polilinie", "cote": {"st": 1}})",
        R"({"nume": "a", "tip": "polilinie", "img_rot": NaN})",
        R"({"nume": "a", "tip": "polilinie", "img_rot": 1e300})",
        R"({"nume": "a", "tip": "polilinie", "img_rot": -9223372036854775808})",
        R"({"nume": "a", "tip": "polilinie", "opacitate": "x"})",
        R"({"nume": "a", "tip": "polilinie", "grosime": {}})",
        R"({"nume": "a", "tip": "polilinie", "regula": [1]})",
    };
    // An entry must either build a shape whose own entry can be written again, or be refused with
    // an Eroare. The img_rot cases are numbers that do not fit an int: NaN, 1e300 and the lowest
    // signed 64-bit value, which has no positive counterpart.
    for (const char* t : intrari) {
        try {
            FormaPtr f = Forma::from_dict(citeste_json(QByteArray(t)));
            Json inapoi = f->to_dict();
            EXPECT_NO_THROW(scrie_json(inapoi)) << t;
        } catch (const Eroare&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << t << ": " << e.what();
        }
    }
}

// A large drawing is read on several threads once its entries are found:
// texts whose quotes, backslashes and brackets fall anywhere in the input
// must not move an entry's end, and any entry the fast reader hands over
// must still give what the tree reader gives, or its message.
TEST(Robustete, CititorulPeFireCaArborele) {
    QByteArray multe;
    // Whole entries are added until the list holds at least 1,052,672 bytes, so its exact size
    // depends on the last entry.
    for (int i = 0; multe.size() < (1 << 20) + 4096; ++i) {
        // The run of letters shifts where the difficult characters fall. For i = 5 the text is
        // five letters, two escaped backslashes, then an escaped quote with ]}, so five
        // backslashes stand before that quote and only counting them tells that it does not end
        // the text. As 5 divides by 5, text that looks like further entries follows, ending in an
        // escaped quote right before the real one.
        const QByteArray coada = QByteArray(i % 37, 'a') + QByteArray("\\\\").repeated(i % 3) +
                                 (i % 2 ? "\\\"]}" : "{[") +
                                 // an entry's look inside a text
                                 (i % 5 ? "" : R"(\"}, {\"nume\": \"Y\", \"tip\": \"cerc\"}, {\")");
        // Each entry ends in a comma, a newline and a space, three characters that chopped(3)
        // removes below to close the list properly.
        multe += "{\"nume\": \"T" + QByteArray::number(i) + "\", \"tip\": \"text\", \"text\": \"" +
                 coada + "\", \"campuri\": {\"x\": \"" + QByteArray::number(i * 7) +
                 "\", \"h\": \"L/2\"}, \"puncte\": [[\"1\", \"2\"], [\"3.5\", \"-4\", \"0\"]]},\n ";
    }
    // Some cases upset more than themselves: the text ending in an escaped quote stays open and
    // runs into what follows, and the last case lacks the comma between its entries. T3 repeats a
    // name already in the long list.
    const std::vector<QByteArray> cazuri = {
        R"({"nume": "A", "tip": "cerc"})",
        R"({"nume": "A", "tip": "cerc", "alta": [1, {"b": [null]}]})",
        R"({"nume": "A\u0041\n\ud83d\ude00", "tip": "text", "text": "\"x\"\\"})",
        R"({"nume": "A", "tip": "cerc", "campuri": {"r": 5}})",
        R"({"nume": "A", "tip": "necunoscut"})",
        R"({"nume": "T3", "tip": "cerc"})",
        R"({})",
        R"({"nume": "A", "tip": "cerc"}, 5)",
        R"({"nume": "A", "tip": "cerc"},)",
        R"({"nume": "A", "tip": "cerc", "text": "}"})",
        R"({"nume": "A", "tip": "cerc", "text": "\"})",
        R"({"nume": "A", "tip": "cerc"} {"nume": "B", "tip": "cerc"})",
    };
    for (size_t i = 0; i < cazuri.size(); ++i) {
        // In the middle and at the end of the list: a failing entry is not
        // always the last one read.
        cititorii_la_fel("{\"forme\": [" + multe + cazuri[i] + "], \"format\": \"quilvane\"}",
                         "la capat " + std::to_string(i));
        // The long list stands on both sides of the case, so the names in its second half repeat
        // those in the first, in addition to what the case itself brings.
        cititorii_la_fel("{\"forme\": [" + multe + cazuri[i] + ", " + multe.chopped(3) + "]}",
                         "la mijloc " + std::to_string(i));
    }
    // A text cut short inside the list, and a list that never closes.
    cititorii_la_fel("{\"forme\": [" + multe.chopped(40), "taiat");
    // Here the last entry is whole and only the closing brackets are missing, while the cut of 40
    // characters above falls inside the last entry, within its key puncte.
    cititorii_la_fel("{\"forme\": [" + multe.chopped(3), "neinchis");
}
