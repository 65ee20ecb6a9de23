// Delimited text: decoding, sniffing, splitting, bounds, judged by python3's csv
// module and cp1250 codec; and a table matched to a drawing's columns.

#include "ajutor.h"
#include "comun/temp.h"
#include "variante/variante_intern.h"

#include <QDir>
#include <QFile>

using namespace ajutor;
using variante::Tabel;

namespace {

Tabel din_text(const QByteArray& b, const QString& ext = ".csv") {
    return variante::citeste_tabel(b, ext);
}

TEST(Decodare, Cp1250ComparatCuCodecul) {
    const auto asteptat = model::citeste_json(judecator({"cp1250"}));
    for (int b = 0; b < 256; ++b) {
        const auto r = variante::_cp1250(QByteArray(1, static_cast<char>(b)));
        if (asteptat[b].is_null()) {
            EXPECT_FALSE(r) << b;
        } else {
            ASSERT_TRUE(r) << b;
            EXPECT_EQ(r->at(0).unicode(), asteptat[b].get<int>()) << b;
        }
    }
}

TEST(Decodare, OrdineaCodificarilor) {
    EXPECT_EQ(variante::_decodeaza("\xEF\xBB\xBFNume"), "Nume");
    // Only one mark goes.
    EXPECT_EQ(variante::_decodeaza("\xEF\xBB\xBF\xEF\xBB\xBFx"), QString(QChar(0xFEFF)) + "x");
    EXPECT_EQ(variante::_decodeaza("\x9A"), QString(QChar(0x0161)));
    // Bytes code page 1250 leaves undefined: all of it as ISO 8859-1.
    for (const char b : {'\x81', '\x83', '\x88', '\x90', '\x98'})
        EXPECT_EQ(variante::_decodeaza(QByteArray("\x9A") + b),
                  QString(QChar(0x9A)) + QChar(static_cast<unsigned char>(b)));
    // Encoded surrogates and overlong forms are no UTF-8.
    EXPECT_EQ(variante::_decodeaza("\xED\xA0\x80"), QString::fromUtf16(u"\u00ED\u00A0\u20AC"));
    EXPECT_EQ(variante::_decodeaza("\xC0\xAF"), QString::fromUtf16(u"\u0154\u017B"));
    const Tabel t = din_text("\xEF\xBB\xBFNume;L\nA;1\n");
    EXPECT_EQ(t, (Tabel{{"Nume", "L"}, {"A", "1"}}));
}

TEST(Impartire, DelimitatorSiConventii) {
    struct Caz {
        QByteArray text;
        Tabel tabel;
    };
    const Caz cazuri[] = {
        {"Nume;L;H\nA;600;800\n", {{"Nume", "L", "H"}, {"A", "600", "800"}}},
        {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"a\tb\tc\n1\t2\t3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        // The sniffer cannot decide: counting picks the delimiter.
        {"a;b;c\nd,e\n", {{"a", "b", "c"}, {"d,e"}}},
        {"a;b\nc,d\n", {{"a;b"}, {"c", "d"}}},
        {"ab\ncd\n", {{"ab"}, {"cd"}}},
        // Blanks, empty records and records of delimiters only.
        {";;\n  \n\n;x;\n", {{"", "x", ""}}},
        {"\"x;y\nz\";2\n3;4", {{"x;y\nz", "2"}, {"3", "4"}}},
        {"\"a\"\"b\";c\n", {{"a\"b", "c"}}},
        // Text after a closing quote stays; a quote inside a field is a character.
        {"\"ab\"cd;e\nf;g\"h\n", {{"abcd", "e"}, {"f", "g\"h"}}},
        // A lone CR ends a record; CR LF too.
        {"a;b\rc;d\r\ne;f", {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
        // The end of the text ends an open quote.
        {"a;\"open\n", {{"a", "open"}}},
        {"  x  ;\u00A0y\u00A0\n", {{"x", "y"}}},
        {"", {}},
        {"\n\n  \n", {}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(din_text(c.text), c.tabel) << c.text.toStdString();
    // Any other extension is text too.
    EXPECT_EQ(din_text("a;b\n", ".dat"), (Tabel{{"a", "b"}}));
}

TEST(Impartire, Adulmecarea) {
    using variante::Dialect;
    EXPECT_EQ(variante::_adulmeca("a;b\nc;d\n"), (Dialect{u';', u'"', true, false}));
    EXPECT_EQ(variante::_adulmeca("a, b\nc, d\n"), (Dialect{u',', u'"', true, true}));
    EXPECT_EQ(variante::_adulmeca("'a;b';c\n'd';e\n"), (Dialect{u';', u'\'', true, false}));
    EXPECT_FALSE(variante::_adulmeca("a;b;c\nd;e\n"));
    EXPECT_FALSE(variante::_adulmeca("abc\n"));
    // A last line cut by the sample does not count.
    QString lung;
    while (lung.size() < 4096)
        lung += "aaa;bbb;ccc\n";
    lung = lung.left(4090) + "x;y;z;w;v;u;t;s\n";
    EXPECT_EQ(variante::_adulmeca(lung), (Dialect{u';', u'"', true, false}));
}

TEST(Impartire, JudecatorulCsv) {
    FolderTemporar tmp;
    judecator({"fixtures", tmp.dir.path()});
    const QStringList fisiere = QDir(tmp.dir.path()).entryList({"*.csv", "*.txt"}, QDir::Files);
    ASSERT_GE(fisiere.size(), 6);
    for (const QString& n : fisiere) {
        QFile f(tmp.cale(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = variante::_decodeaza(f.readAll());
        const variante::Dialect d = variante::_dialect(text);
        const auto python = din_json(judecator(
            {"csv", tmp.cale(n), QString(d.delimitator), QString(d.ghilimele),
             d.dublate ? "1" : "0", d.sari_spatii ? "1" : "0"}));
        EXPECT_EQ(variante::_imparte(text, d), python) << n.toStdString();
    }
    // The fixtures as read.
    EXPECT_EQ(variante::citeste_tabel(tmp.cale("drzwi_1250.csv")),
              (Tabel{{"Nazwa", "Długość", "Szerokość", "Ilość", "Uwagi"},
                     {"Drzwi", "600", "800", "2", "prawe; szyba"},
                     {"Szuflada", "400,5", "150", "4", ""}}));
    EXPECT_EQ(variante::citeste_tabel(tmp.cale("latin.csv")),
              (Tabel{{"Nume", QString("Pre") + QChar(0x81)}, {QString(QChar(0xE9)), "1"}}));
    EXPECT_EQ(variante::citeste_tabel(tmp.cale("bom.csv")),
              (Tabel{{"Nume", "L"}, {"A", "1"}, {"B, C", "2\"x\""}}));
}

TEST(Impartire, Limite) {
    QByteArray lung(static_cast<qsizetype>(variante::LUNGIME_CELULA), 'x');
    EXPECT_EQ(din_text("a;" + lung + "\n").at(0).at(1).size(), variante::LUNGIME_CELULA);
    try {
        (void)din_text("a;" + lung + "x\n");
        ADD_FAILURE() << "a cell past the limit was read";
    } catch (const variante::EroareTabel& e) {
        EXPECT_EQ(e.mesaj(), "A cell is longer than 131072 characters.");
    }
    // The limit counts code points.
    QByteArray emoji;
    for (qsizetype i = 0; i < variante::LUNGIME_CELULA; ++i)
        emoji += "\xF0\x9F\x98\x80";
    EXPECT_NO_THROW((void)din_text(emoji));
    EXPECT_THROW((void)din_text("\"" + lung + "x"), variante::EroareTabel);
}

TEST(Citire, FisiereCareNuPotFiCitite) {
    FolderTemporar tmp;
    EXPECT_THROW((void)variante::citeste_tabel(tmp.cale("lipsa.csv")), variante::EroareTabel);
    EXPECT_THROW((void)variante::citeste_tabel(tmp.dir.path()), variante::EroareTabel);
    // A file over the bound, without reading it whole.
    QFile f(tmp.cale("mare.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(variante::MAX_TEXT + 1));
    f.close();
    try {
        (void)variante::citeste_tabel(tmp.cale("mare.csv"));
        ADD_FAILURE();
    } catch (const variante::EroareTabel& e) {
        EXPECT_EQ(e.mesaj(), "The file is larger than 128 MiB.");
    }
}

TEST(Diacritice, FaraSemneNeSpatiale) {
    struct Caz {
        QString in, out;
    };
    const Caz cazuri[] = {
        {"Bucăți", "Bucati"}, {"Stück", "Stuck"},   {"Ilość", "Ilosc"}, {"Quantité", "Quantite"},
        {"łøßđ", "łøßđ"},     {"Długość", "Długosc"}, {"", ""},
        // A surrogate pair stays; a mark beyond the first plane goes.
        {QString::fromUtf16(u"a\U0001F600b"), QString::fromUtf16(u"a\U0001F600b")},
        {QString::fromUtf16(u"x\U0001D167y"), "xy"},
        {QString::fromUtf16(u"\uFB01"), QString::fromUtf16(u"\uFB01")},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(variante::_fara_diacritice(c.in), c.out) << c.in.toStdString();
}

TEST(DinTabel, AntetulPotrivitCuColoanele) {
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"L", "600"}, {"H", "2000"}};
    d->adauga(text("T1", "{Name} {Culoare_}"));
    EXPECT_EQ(variante::din_tabel(*d, {}), (std::pair<std::vector<variante::Rand>, QStringList>{}));
    const Tabel t = {{"Nume", " l ", "Bucăți", "Culoare", "", "H", "h", "Name"},
                     {"A", "700", "2,5", "rosu", "ignorat", "900", "", "Stânga", "dincolo"},
                     {"B", "", ""},
                     {"", "1", "x"}};
    const auto [r, necunoscute] = variante::din_tabel(*d, t);
    EXPECT_EQ(necunoscute, QStringList{"Culoare"});
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], rand("A", 2, {{"L", "700"}, {"H", "900"}, {"Name", "Stânga"}}));
    EXPECT_EQ(r[1], rand("B", 1));
    // A piece count that is no number is kept as written and counts none.
    variante::Rand x = rand("", 0, {{"L", "1"}});
    x.buc_scris = "x";
    EXPECT_EQ(r[2], x);
    // A header naming a column fills it even when it is also a header word.
    d->variabile.append(model::Variabila{"buc", "1"});
    const auto [r2, n2] = variante::din_tabel(*d, {{"buc", "nume", "Qty"}, {"3", "X", "4"}});
    EXPECT_TRUE(n2.isEmpty());
    EXPECT_EQ(r2.at(0), rand("X", 4, {{"buc", "3"}}));
    // Only a header: no rows, its unmatched texts.
    const auto [r3, n3] = variante::din_tabel(*d, {{"Prima", "L", "Prima"}});
    EXPECT_TRUE(r3.empty());
    EXPECT_EQ(n3, (QStringList{"Prima", "Prima"}));
}

} // namespace
