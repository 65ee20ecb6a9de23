// The strings of a DXF file: code pages, UTF-8 from AC1021 on, the \U+ and
// \M+ escapes, and bad bytes.

#include "ajutor.h"

using namespace ajutor;

namespace {

// The text of a TEXT entity in a file of that version and code page.
QString text_din(const QByteArray& versiune, const QByteArray& pagina, const QByteArray& octeti,
                 QString* layer = nullptr) {
    // An empty version or page leaves its header variable out altogether, so "" tests a file that
    // does not declare it, not one that declares an empty value.
    QByteArray antet = "0\nSECTION\n2\nHEADER\n";
    if (!versiune.isEmpty()) antet += "9\n$ACADVER\n1\n" + versiune + "\n";
    if (!pagina.isEmpty()) antet += "9\n$DWGCODEPAGE\n3\n" + pagina + "\n";
    antet += "0\nENDSEC\n";
    // The same bytes are written as the layer (group 8) and as the text (group 1), so one parse
    // decodes both. They must hold no line feed, which would end the value early.
    const QByteArray b = antet + "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n" + octeti + "\n1\n" +
                         octeti + "\n0\nENDSEC\n0\nEOF\n";
    const auto r = dxf_io::_citeste_biblioteca_date(b, QStringLiteral("t.dxf"));
    // Anything but exactly one shape gives a marker that matches no expected text, and leaves the
    // caller's layer as it was.
    if (r.forme.size() != 1) return QStringLiteral("<no text>");
    if (layer) *layer = r.forme[0]->layer;
    return r.forme[0]->text;
}

} // namespace

TEST(Texte, PaginiDeCod) {
    struct Caz {
        const char* pagina;
        QByteArray octeti;
        QString text;
    };
    // Names match in either case, and several names may lead to one encoding: ANSI_936 and GB2312
    // both read D6 D0 as 中.
    const Caz cazuri[] = {
        {"ANSI_1251", "\xcf\xf0\xe8\xe2\xe5\xf2", QStringLiteral("Привет")},
        {"ansi_1250", "\xb9\xe6", QStringLiteral("ąć")},
        {"ANSI_1253", "\xe1\xe2", QStringLiteral("αβ")},
        {"ANSI_932", "\x93\xfa\x96\x7b", QStringLiteral("日本")},
        {"DOS932", "\x83\x41", QStringLiteral("ア")},
        {"ANSI_936", "\xd6\xd0\xce\xc4", QStringLiteral("中文")},
        {"GB2312", "\xd6\xd0", QStringLiteral("中")},
        {"ANSI_950", "\xa4\xa4\xa4\xe5", QStringLiteral("中文")},
        {"BIG5", "\xa4\xa4", QStringLiteral("中")},
        {"ANSI_949", "\xc7\xd1", QStringLiteral("한")},
        {"KSC5601", "\xb1\xdb", QStringLiteral("글")},
        {"JOHAB", "\xd0\x65\x88\x61", QStringLiteral("한가")},
        {"ANSI_1361", "\xd9\x31", QStringLiteral("\u3000")},
        {"DOS866", "\x8f\xe0", QStringLiteral("Пр")},
        {"DOS437", "\x82\x9b", QStringLiteral("é¢")},
        {"MACINTOSH", "\x8e", QStringLiteral("é")},
        {"ANSI_874", "\xa1", QStringLiteral("ก")},
        {"ANSI_1252", "\xe9\x80", QStringLiteral("é€")},
        // Unknown or missing: the Western code page.
        {"UTF-8", "\xe9", QStringLiteral("é")},
        {"", "\xe9", QStringLiteral("é")},
    };
    for (const Caz& c : cazuri) {
        QString layer;
        // AC1015 comes before AC1021, so the declared code page decides how the bytes are read.
        EXPECT_EQ(text_din("AC1015", c.pagina, c.octeti, &layer), c.text) << c.pagina;
        EXPECT_EQ(layer, c.text) << c.pagina;
    }
}

TEST(Texte, Utf8DinR2007SiOctetiRai) {
    // From AC1021 on the code page is not consulted.
    EXPECT_EQ(text_din("AC1021", "ANSI_1251", "\xc8\x98urub"), QStringLiteral("Șurub"));
    EXPECT_EQ(text_din("AC1032", "", "\xe2\x82\xac"), QStringLiteral("€"));
    // Bytes that the encoding does not define become U+FFFD, never an error.
    EXPECT_EQ(text_din("AC1024", "", "a\xff" "b"), QStringLiteral("a\ufffdb"));
    // 0x81 opens a two-byte character in code page 932, but the value ends there. The lone lead
    // byte becomes one U+FFFD and does not take in the line end that follows it in the file.
    EXPECT_EQ(text_din("AC1015", "ANSI_932", "a\x81"), QStringLiteral("a\ufffd"));
    // The pair D8 31 is no Johab character. Only the lead byte is replaced; 0x31 is read again by
    // itself and gives the "1".
    EXPECT_EQ(text_din("AC1015", "JOHAB", "\xd8\x31"), QStringLiteral("\ufffd1"));
}

TEST(Texte, EscapeUnicode) {
    struct Caz {
        QByteArray octeti;
        QString text;
    };
    // \U+ takes exactly four hex digits, so the 6 after 00D8 is plain text. The digit after \M+
    // picks the double-byte encoding whatever the file's page: 4 with D065 gives the same 한 as the
    // bytes D0 65 under JOHAB. A bad digit, an unknown encoding number or a cut-off escape stays
    // in the text as written.
    const Caz cazuri[] = {
        {"\\U+00D86 mm", QStringLiteral("Ø6 mm")},
        {"\\u+0416\\U+0436", QStringLiteral("Жж")},
        {"\\M+1815B", QStringLiteral("ー")},
        {"\\M+5D6D0", QStringLiteral("中")},
        {"\\M+4D065", QStringLiteral("한")},
        {"\\U+12G4 \\M+9ABCD \\U+", QStringLiteral("\\U+12G4 \\M+9ABCD \\U+")},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(text_din("AC1015", "ANSI_1252", c.octeti), c.text) << c.octeti.toStdString();
    // The fixture written by ezdxf in the Cyrillic code page.
    const auto r = dxf_io::_citeste_biblioteca(date("cirilic.dxf"));
    ASSERT_EQ(r.forme.size(), 2);
    EXPECT_EQ(r.forme[0]->text, QStringLiteral("Привет, мир"));
    EXPECT_EQ(r.forme[0]->layer, QStringLiteral("Контур"));
    // The Cyrillic code page has neither Ø nor ー, so both can only come from escapes.
    EXPECT_EQ(r.forme[1]->text, QStringLiteral("Размер Ø6 ー"));
    // The colour is found under the decoded name, so the layer table and the entities must decode
    // names alike.
    EXPECT_EQ(r.culori.valoare(QStringLiteral("Контур")), "#ff0000");
}

TEST(Texte, MtextSimplu) {
    struct Caz {
        QString cod, text;
    };
    // Codes with an argument run to their semicolon, and one that is never closed, as in "cut
    // \H3", swallows the rest. All three stacking signs (^, / and #) come out as a slash. Bare
    // braces only group and vanish, while escaped ones are text.
    const Caz cazuri[] = {
        {"a\\Pb\\Nc", "a\nb\nc"},
        {"\\S1^2; \\S3/4; \\S5#6;", "1/2 3/4 5/6"},
        {"{\\C1;red} {\\H2.5x;\\fArial|b1;big}", "red big"},
        {"\\Lunder\\l \\Oover\\o \\Kstrike\\k", "under over strike"},
        {"\\\\ \\{ \\} \\~", QStringLiteral("\\ { } \u00a0")},
        {"\\A1;\\pxqc;\\Q15;\\T2;\\W0.8;x", "x"},
        {"cut \\H3", "cut "},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(dxf_io::intern::mtext_simplu(c.cod), c.text) << c.cod.toStdString();
}
