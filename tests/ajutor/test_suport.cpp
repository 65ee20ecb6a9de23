// The support message: what the service answers and what the sender makes
// of it, the payload as Python's json reads it from the fake service, the
// drawing's size limit and the mail link as urllib reads it back.

#include "ajutor/logo.h"
#include "ajutor/suport.h"
#include "comenzi/ajutor.h"
#include "comun/asteapta.h"
#include "comun/server_http.h"
#include "editor/editor.h"
#include "model/model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// What the sender reported through its signal; n counts the reports, so a repeated one can be
// noticed.
struct Raspuns {
    bool primit = false;
    QString nr, motiv;
    int n = 0;
};

// Runs the Python judge either on a file holding a request body or, with "mailto" first, on a
// link. What it prints must be a JSON object; anything else becomes an empty object and fails the
// comparisons that follow.
QJsonObject judecator(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral(QUILVANE_PYTHON),
            QStringList{QStringLiteral(QUILVANE_TESTE_AJUTOR "/judecator_suport.py")} + argumente);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The smallest text shape the tests need: its position and height are given as strings, and the
// name is what later finds it in the document.
model::FormaPtr text(const QString& nume, const QString& t) {
    model::DateForma d;
    d.nume = nume;
    d.tip = model::TEXT;
    d.text = t;
    d.campuri.seteaza(QStringLiteral("x"), QStringLiteral("0"));
    d.campuri.seteaza(QStringLiteral("y"), QStringLiteral("0"));
    d.campuri.seteaza(QStringLiteral("h"), QStringLiteral("10"));
    return std::make_shared<model::Forma>(std::move(d));
}

class TestSuport : public ::testing::Test {
protected:
    SetariTemporare setari;
    fals::ServerHttp server;
    // The service address is a global. It is remembered at construction, before SetUp points it at
    // the fake server, and put back in TearDown.
    QString adresa_veche = suport::ADRESA;
    void SetUp() override { suport::ADRESA = server.adresa(); }
    void TearDown() override { suport::ADRESA = adresa_veche; }

    // Makes the asynchronous sending look like a plain call: it starts, waits for the signal and
    // returns what the signal carried.
    Raspuns trimite(const Json& date) {
        Raspuns r;
        suport::_Trimitere t;
        // The connection is made before the start, so even an immediate answer is caught. The
        // sender is declared after r and dies first, so the reference stays valid.
        QObject::connect(&t, &suport::_Trimitere::gata,
                         [&](bool primit, const QString& nr, const QString& motiv) {
                             r = {primit, nr, motiv, r.n + 1};
                         });
        t.porneste(date);
        // Inside a lambda, a return in the macro would leave only the wait; the count is checked
        // again below.
        [&] { ASTEAPTA(r.n == 1); }();
        // The short extra wait gives a wrong second signal time to arrive, which would raise the
        // count to 2.
        QTest::qWait(20);
        EXPECT_EQ(r.n, 1);
        return r;
    }
};

} // namespace

// A message counts as received only when a successful answer is an object with an nr that is not
// null; the number 17 is passed on as the text "17". For a refusal the reason is the service's own
// text, or the status code when that text is empty, is not text or is not there. A useless success
// answer or a broken connection gives an empty reason.
TEST_F(TestSuport, CeSpuneServiciulSiCeIntelegeTrimiterea) {
    const struct {
        const char* caz;
        fals::Raspuns raspuns;
        bool primit;
        QString nr, motiv;
    } cazuri[] = {
        {"number", fals::Raspuns::json({{"nr", 17}}), true, "17", ""},
        {"text number", fals::Raspuns::json({{"nr", "A-5"}, {"alt", 1}}), true, "A-5", ""},
        {"no nr", fals::Raspuns::json(Json::object()), false, "", ""},
        {"null nr", fals::Raspuns::json({{"nr", nullptr}}), false, "", ""},
        {"not an object", fals::Raspuns::json(Json::array({17})), false, "", ""},
        {"not json", fals::Raspuns::text(200, "OK", "thanks"), false, "", ""},
        {"refused", fals::Raspuns::json({{"motiv", "Too many messages today"}}, 429, "Slow"), false,
         "", "Too many messages today"},
        {"empty reason", fals::Raspuns::json({{"motiv", ""}}, 500, "Err"), false, "", "500"},
        {"reason not text", fals::Raspuns::json({{"motiv", 5}}, 400, "Bad"), false, "", "400"},
        {"error page", fals::Raspuns::text(503, "Unavailable", "<html>down</html>"), false, "",
         "503"},
        {"closed", fals::Raspuns::de_fel(fals::Raspuns::Fel::Inchide), false, "", ""},
    };
    for (const auto& c : cazuri) {
        // The handler refers to the current row and is replaced on each pass; trimite returns only
        // after waiting, so the row is still there when the request comes.
        server.trateaza([&](const fals::Cerere&) { return c.raspuns; });
        const Raspuns r = trimite({{"text", "x"}});
        EXPECT_EQ(r.primit, c.primit) << c.caz;
        EXPECT_EQ(r.nr, c.nr) << c.caz;
        EXPECT_EQ(r.motiv, c.motiv) << c.caz;
    }
    const auto cereri = server.cereri();
    ASSERT_FALSE(cereri.empty());
    EXPECT_EQ(cereri[0].metoda, "POST");
    // The path is added by the sender, since the configured address is only the server's.
    EXPECT_EQ(cereri[0].cale, "/api/licenta/suport");
    EXPECT_EQ(cereri[0].antet("Content-Type"), "application/json");
    // The body has a space after the colon, so the exact bytes matter here and not only the JSON
    // value.
    EXPECT_EQ(cereri[0].corp, R"({"text": "x"})");

    // Nobody listening.
    suport::ADRESA = QStringLiteral("http://127.0.0.1:%1").arg(fals::port_liber());
    // With no listener there is no status code to show, so the reason stays empty, as with a
    // closed connection.
    const Raspuns r = trimite({{"text", "x"}});
    EXPECT_FALSE(r.primit);
    EXPECT_EQ(r.motiv, "");
}

// The message goes through the dialog, the sender and the fake server, and Python then reads the
// bytes that arrived.
TEST_F(TestSuport, MesajulAsaCumIlCitestePython) {
    QTemporaryDir dir;
    editor::Editor ed;
    // The text mixes a Romanian letter, a Chinese character and one beyond the 16-bit range, which
    // needs a surrogate pair in JSON escapes.
    ed.adauga_forma(text("T1", QStringLiteral("Ușă 門 \U0001D538")));
    // Saving gives the drawing the file name that the dialog's check box shows.
    ed.salveaza(dir.filePath("usa.quilv"));
    QWidget fereastra;
    fereastra.resize(300, 200);
    suport::DialogScrieNe d(&fereastra, ed);
    EXPECT_EQ(d.cu_desen->text(), "Attach the drawing (usa.quilv)");
    // The drawing can be attached but is off until the user ticks it, while the picture of the
    // window is on from the start.
    EXPECT_TRUE(d.cu_desen->isEnabled());
    EXPECT_FALSE(d.cu_desen->isChecked());
    EXPECT_TRUE(d.cu_poza->isChecked());
    d.cu_desen->setChecked(true);
    // The second kind of message has its own hint text and is sent as "idee".
    d.tip->setCurrentIndex(1);
    EXPECT_EQ(d.text->placeholderText(), "What would you like the program to do? For what kind of work?");
    // The spaces and the line break around the text, like those around the e-mail address, must be
    // gone from the message sent.
    d.text->setPlainText(QStringLiteral("  Mesaj: ușă \U0001D538\n "));
    d.email->setText(QStringLiteral(" ana@exemplu.ro "));

    QByteArray corp;
    server.trateaza([&](const fals::Cerere& c) {
        corp = c.corp;
        return fals::Raspuns::json({{"nr", 1}});
    });
    EXPECT_TRUE(trimite(d._date()).primit);
    EXPECT_TRUE(corp.contains(R"(\u0219)"));
    // U+1D538 is beyond 16 bits, so it is escaped as two halves: 0x1D538 - 0x10000 = 0xD538 splits
    // into d835 and dd38.
    EXPECT_TRUE(corp.contains(R"(\ud835\udd38)"));
    QFile f(dir.filePath("corp.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(corp);
    f.close();

    const QJsonObject j = judecator({f.fileName()});
    EXPECT_TRUE(j["ascii"].toBool());
    // The members are compared as a list, so their order in the body counts as well as their
    // names.
    EXPECT_EQ(j["membri"].toArray(),
              QJsonArray({"aplicatie", "versiune", "tip", "text", "email", "sistem", "fisiere"}));
    EXPECT_EQ(j["aplicatie"].toString(), "Quilvane");
    EXPECT_EQ(j["versiune"].toString(), "1.66.1");
    EXPECT_EQ(j["tip"].toString(), "idee");
    EXPECT_EQ(j["text"].toString(), QStringLiteral("Mesaj: ușă \U0001D538"));
    EXPECT_EQ(j["email"].toString(), "ana@exemplu.ro");
    EXPECT_TRUE(j["sistem"].toString().endsWith(", Quilvane 1.66.1"));
    EXPECT_EQ(j["chei_fisiere"].toArray(), QJsonArray({QJsonArray({"nume", "date"}),
                                                       QJsonArray({"nume", "date"})}));
    // The window's picture comes first and the drawing second. The drawing travels under a fixed
    // name, not the usa.quilv shown in the dialog.
    const QJsonArray fis = j["fisiere"].toArray();
    ASSERT_EQ(fis.size(), 2);
    EXPECT_EQ(fis[0]["nume"].toString(), "fereastra.png");
    EXPECT_TRUE(fis[0]["png"].toBool());
    EXPECT_EQ(fis[1]["nume"].toString(), "desen.quilv");
    // The drawing keeps its characters as they are, in UTF-8.
    EXPECT_TRUE(fis[1]["utf8_brut"].toBool());
    const QJsonObject desen = fis[1]["desen"].toObject();
    EXPECT_EQ(desen["format"].toString(), "quilvane");
    EXPECT_EQ(desen["forme"].toArray()[0].toObject()["text"].toString(),
              QStringLiteral("Ușă 門 \U0001D538"));

    // Both boxes unticked: no attachments.
    d.cu_poza->setChecked(false);
    d.cu_desen->setChecked(false);
    // The member stays in the message as an empty list; it is not left out.
    EXPECT_EQ(d._date()["fisiere"], Json::array());
}

// The limit applies to the drawing as written in one line of JSON, measured in bytes.
TEST_F(TestSuport, DesenulPanaLa4MiBInclusiv) {
    editor::Editor ed;
    {
        suport::DialogScrieNe gol(nullptr, ed);
        // An empty drawing cannot be attached, so the box is disabled and not merely unticked.
        EXPECT_FALSE(gol.cu_desen->isEnabled());
        EXPECT_FALSE(gol.cu_desen->isChecked());
        EXPECT_EQ(gol.cu_desen->text(), "Attach the drawing (unsaved)");
        gol.cu_poza->setChecked(false);
        EXPECT_EQ(gol._date()["fisiere"], Json::array());
    }
    ed.adauga_forma(text("T1", "x"));
    // The text holds a single x, so this is the size of everything around it. Each further x adds
    // exactly one byte, because it needs no escape.
    const qsizetype baza = model::scrie_json_linie(ed.doc->to_dict().ca_json(), false).size() - 1;
    const auto cu_marimea = [&](qsizetype n) {
        // With n - baza letters the written drawing is exactly n bytes long, which the check
        // inside the lambda confirms.
        ed.doc->forma("T1")->text = QString(n - baza, u'x');
        suport::DialogScrieNe d(nullptr, ed);
        d.cu_poza->setChecked(false);
        d.cu_desen->setChecked(true);
        EXPECT_EQ(model::scrie_json_linie(ed.doc->to_dict().ca_json(), false).size(), n);
        return d._date()["fisiere"].size();
    };
    EXPECT_EQ(cu_marimea(suport::DESEN_MAX), 1u);
    // One byte too many and the drawing is left out, although its box is ticked; the message data
    // is still built.
    EXPECT_EQ(cu_marimea(suport::DESEN_MAX + 1), 0u);
}

TEST(Suport, LegaturaDeEmailCititaDeUrllib) {
    const QString subiect = QStringLiteral("Quilvane 1.66.1 - A problem");
    // The text holds the characters that could break a link: a percent sign, line breaks, a
    // question mark and an ampersand, which unescaped would cut the body short.
    const QString corp = QStringLiteral("Ușa nu se închide / 100%\n\n--\nLinux 6 (x), 1x1, Q & A?");
    const QByteArray link = suport::_mailto(subiect, corp);
    EXPECT_TRUE(link.startsWith("mailto:" + suport::EMAIL.toUtf8() + "?subject=Quilvane%201.66.1%20-%20A%20problem&body="));
    EXPECT_TRUE(link.contains("%C8%98") || link.contains("U%C8%99"));
    // Spaces become %20 and not a plus sign, line breaks become %0A, and the slash stays as it is.
    EXPECT_TRUE(link.contains("%20/%20100%25%0A%0A--%0A"));
    const QJsonObject j = judecator({"mailto", QString::fromLatin1(link)});
    EXPECT_EQ(j["adresa"].toString(), "mailto:" + suport::EMAIL);
    EXPECT_EQ(j["subiect"].toString(), subiect);
    // Python must get back exactly the original text, so nothing is lost or escaped twice.
    EXPECT_EQ(j["corp"].toString(), corp);
    EXPECT_TRUE(suport::_sistem().endsWith(", Quilvane 1.66.1"));
}
