// Workbooks: the first worksheet's stored values judged by openpyxl, cell
// texts, dates, and hostile workbooks that must end in a clear error.

#include "ajutor.h"
#include "comun/temp.h"
#include "variante/variante_intern.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cmath>
#include <zlib.h>

using namespace ajutor;
using variante::Tabel;

namespace {

using Parti = QList<std::pair<QString, QByteArray>>;

// Builds an archive in memory from named parts. Method 0 stores the bytes uncompressed, and a
// password encrypts each part. The checks are EXPECT because ASSERT cannot be used in a function
// that returns a value.
QByteArray zip(const Parti& parti, int metoda = Z_DEFLATED, const char* parola = nullptr) {
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    {
        QuaZip z(&b);
        // Otherwise closing the archive would also close the buffer under it.
        z.setAutoClose(false);
        EXPECT_TRUE(z.open(QuaZip::mdCreate));
        for (const auto& [nume, date] : parti) {
            QuaZipFile f(&z);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(nume), parola, 0, metoda));
            f.write(date);
            f.close();
        }
        // Closing writes the central directory, without which the bytes are not a readable
        // archive, so it must come before the buffer's data is taken.
        z.close();
    }
    return b.data();
}

// The package's entry point, from which the reader finds the workbook part.
const char* const RELS =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

// The text in pr lands before the sheets element, where workbook properties belong. The r prefix
// must be declared here because the sheet entries use r:id.
QByteArray carte_xml(const QByteArray& foi, const QByteArray& pr = {}) {
    return "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
           pr + "<sheets>" + foi + "</sheets></workbook>";
}

// Only the last segment of the relationship type is passed in. A target is either relative to the
// folder of the workbook part or absolute, with a leading slash.
QByteArray rel(const char* id, const char* tip, const QByteArray& tinta) {
    return QByteArray("<Relationship Id=\"") + id +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + tip +
           "\" Target=\"" + tinta + "\"/>";
}

// The rows go in as raw XML, so callers escape texts themselves and can also pass broken markup on
// purpose.
QByteArray foaie(const QByteArray& randuri) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           randuri + "</sheetData></worksheet>";
}

// A workbook of one sheet with the given rows, shared texts and cell formats.
QByteArray carte(const QByteArray& randuri, const QByteArray& siruri = {},
                 const QByteArray& stiluri = {}, const QByteArray& pr = {}) {
    QByteArray rels = "<Relationships>" + rel("rId1", "worksheet", "worksheets/sheet1.xml");
    Parti p = {{"_rels/.rels", RELS},
               {"xl/workbook.xml", carte_xml("<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>", pr)},
               {"xl/worksheets/sheet1.xml", foaie(randuri)}};
    if (!siruri.isEmpty()) {
        // An absolute target, unlike the two relative ones, so workbooks with shared texts
        // exercise both forms.
        rels += rel("rId2", "sharedStrings", "/xl/sharedStrings.xml");
        p.append({"xl/sharedStrings.xml", "<sst>" + siruri + "</sst>"});
    }
    if (!stiluri.isEmpty()) {
        rels += rel("rId3", "styles", "styles.xml");
        p.append({"xl/styles.xml", "<styleSheet>" + stiluri + "</styleSheet>"});
    }
    // Added last because the list of relationships grows with each optional part.
    p.append({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
    return zip(p);
}

// The parts of a workbook of one sheet with the sheet's own XML.
Parti parti_foaie(const QByteArray& xml) {
    // Returned unpacked so that a test can choose the compression or a password when it zips them.
    return {{"_rels/.rels", RELS},
            {"xl/workbook.xml", carte_xml(R"(<sheet name="A" r:id="rId1"/>)")},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships>" + rel("rId1", "worksheet", "worksheets/sheet1.xml") +
                 "</Relationships>"},
            {"xl/worksheets/sheet1.xml", xml}};
}

// The name is passed along because it appears in the messages about files that are no workbook.
Tabel citeste(const QByteArray& b) {
    return variante::citeste_tabel(b, ".xlsx", "carte.xlsx");
}

// Returns the message, or a fixed text when the workbook was read, so an unexpected success fails
// as a plain comparison. Exceptions of other types are not caught and fail the test.
QString eroare(const QByteArray& b) {
    try {
        (void)citeste(b);
    } catch (const variante::EroareTabel& e) {
        return e.mesaj();
    }
    return "(no error)";
}

TEST(Xlsx, JudecatorulOpenpyxl) {
    FolderTemporar tmp;
    judecator({"fixtures", tmp.dir.path()});
    const QStringList fisiere =
        QDir(tmp.dir.path()).entryList({"*.xlsx", "*.xlsm"}, QDir::Files);
    // Keeps the loop below from passing on an empty folder.
    ASSERT_EQ(fisiere.size(), 4);
    for (const QString& n : fisiere)
        EXPECT_EQ(variante::citeste_tabel(tmp.cale(n)), din_json(judecator({"xlsx", tmp.cale(n)})))
            << n.toStdString();
    // The first worksheet, though the second was active; texts trimmed.
    const Tabel t = variante::citeste_tabel(tmp.cale("foi.xlsx"));
    ASSERT_GE(t.size(), 2);
    EXPECT_EQ(t[0][0], "Nume");
    EXPECT_EQ(t[1], (QStringList{"Ușă mare", "600", "800.5", "2", "alb"}));
    // The extension decides, in any case.
    ASSERT_TRUE(QFile::copy(tmp.cale("lista.xlsm"), tmp.cale("REPORT.XLSM")));
    EXPECT_EQ(variante::citeste_tabel(tmp.cale("REPORT.XLSM")).size(), 40);
    ASSERT_TRUE(QFile::copy(tmp.cale("lista.xlsm"), tmp.cale("lista.txt")));
    // The same bytes under a text extension are read as delimited text, so the header is not
    // found. The value calls tolerate an empty table.
    EXPECT_NE(variante::citeste_tabel(tmp.cale("lista.txt")).value(0).value(0), "Name");
}

TEST(Xlsx, DateComparateCuOpenpyxl) {
    // The serials sit around the edges: 59 to 61 straddle 29 February 1900, a day that
    // spreadsheets count but the calendar lacks, 2958465 is the last day of the year 9999, and the
    // fractions just under 1 test rounding towards midnight.
    const QStringList seriale = {"0",        "0.5",       "1",          "59",   "60",
                                 "61",       "-1",        "0.99999999", "0.999999999",
                                 "2958465.9", "2958466",  "45000.25",   "1e20", "-700000",
                                 "1000.5",   "0.0000001", "-0.25"};
    // Workbooks count days from 1900 or from 1904, so the same serial names different days.
    for (const bool din_1904 : {false, true}) {
        const Json asteptat = model::citeste_json(
            judecator(QStringList{"serial", din_1904 ? "1" : "0"} + seriale));
        for (qsizetype i = 0; i < seriale.size(); ++i) {
            const auto d = variante::_din_serial(seriale[i].toDouble(), din_1904);
            // A null from the judge means that the serial has no date, and the reader must then
            // return none as well.
            if (asteptat[i].is_null())
                EXPECT_FALSE(d) << seriale[i].toStdString();
            else
                EXPECT_EQ(d ? variante::_celula(*d) : "(none)",
                          QString::fromStdString(asteptat[i].get<std::string>()))
                    << seriale[i].toStdString() << " 1904=" << din_1904;
        }
    }
}

TEST(Xlsx, TextulCelulelor) {
    using variante::_celula;
    using variante::DataOra;
    // Whole numbers are held as digits in a string, so their length is not limited by a number
    // type. Other numbers keep at most four decimals without trailing zeros, and values that are
    // not finite become 0.
    EXPECT_EQ(_celula(std::monostate{}), "");
    EXPECT_EQ(_celula(variante::Intreg{"3"}), "3");
    EXPECT_EQ(_celula(2.5), "2.5");
    EXPECT_EQ(_celula(3.0), "3");
    EXPECT_EQ(_celula(2.50000001), "2.5");
    EXPECT_EQ(_celula(0.00004), "0");
    EXPECT_EQ(_celula(std::nan("")), "0");
    EXPECT_EQ(_celula(-HUGE_VAL), "0");
    EXPECT_EQ(_celula(QString(" text \t")), "text");
    EXPECT_EQ(_celula(true), "True");
    EXPECT_EQ(_celula(false), "False");
    // The two flags at the end select the time alone or the date alone. With both false, date and
    // time are written together, and the year is padded to four digits.
    EXPECT_EQ(_celula(DataOra{2024, 3, 5, 14, 3, 9, false, false}), "2024-03-05 14:03:09");
    EXPECT_EQ(_celula(DataOra{987, 1, 2, 0, 0, 0, false, true}), "0987-01-02");
    EXPECT_EQ(_celula(DataOra{1900, 1, 1, 7, 8, 9, true, false}), "07:08:09");
}

TEST(Xlsx, FormateDeData) {
    struct Caz {
        QString cod;
        bool data;
    };
    // Date letters count only outside quotes, brackets and backslash escapes, so the d in "days"
    // and in [Red] is ignored. Elapsed time such as [h]:mm:ss stays a number although it has
    // minutes and seconds. Only the first section, before the semicolon, decides.
    const Caz cazuri[] = {
        {"yyyy-mm-dd", true},  {"d/m/yy h:mm", true},   {"General", false},
        {"0.00", false},       {"\"days\" 0", false},   {"[Red]0.0", false},
        {"[h]:mm:ss", false},  {"[mm]:ss", false},      {"[$-409]mmm d", true},
        {"\\d0", false},       {"0;[Red]yyyy", false},  {"hh:mm AM/PM", true},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(variante::_format_data(c.cod), c.data) << c.cod.toStdString();
}

TEST(Xlsx, CeluleSiLocuri) {
    // The cells come out of order, repeat C1, use lower case and dollar references, or have none.
    // The xf under cellStyleXfs must not be counted: it would shift the indexes, and style 1 would
    // then point to format 0 instead of 15.
    const Tabel t = citeste(carte(
        R"(<row r="1"><c r="C1" t="s"><v>0</v></c><c t="s"><v>1</v></c><c r="A1"><v>+007</v></c>)"
        R"(<c r="C1" t="str"><v>later</v></c></row>)"
        R"(<row r="3"><c r="B3" t="inlineStr"><is><t>a_x005F_x0041__x000A_b</t></is></c>)"
        R"(<c r="c3"><v>-0</v></c><c r="D3"><v>1E3</v></c><c r="E3"><v>12abc</v></c>)"
        R"(<c r="F3" t="b"><v>1</v></c><c r="G3" t="e"><v>#N/A</v></c><c r="H3"><v></v></c></row>)"
        R"(<row><c><v>00012345678901234567890123</v></c><c r="$B$4" s="1"><v>44927</v></c>)"
        R"(<c s="2"><v>44927.5</v></c><c t="d"><v>2020-01-05T10:00:00Z</v></c>)"
        R"(<c t="d"><v>2020-01-05</v></c><c t="d"><v>nu e data</v></c></row>)",
        R"(<si><t>first</t></si><si><t>_x00e9_t&amp;</t></si>)",
        R"(<numFmts><numFmt numFmtId="14" formatCode="0.00"/></numFmts>)"
        R"(<cellStyleXfs><xf numFmtId="22"/></cellStyleXfs>)"
        R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="15"/><xf numFmtId="14"/></cellXfs>)"));
    // Row 2 is absent from the file and leaves no empty row in the table.
    ASSERT_EQ(t.size(), 3);
    // A later cell in the same place wins; a cell without a reference follows the previous one.
    EXPECT_EQ(t[0], (QStringList{"7", "", "later", "ét&"}));
    // Escapes are decoded once: _x005F_ gives an underscore, the x0041_ after it stays as text,
    // and _x000A_ gives a line break. The empty H3 is dropped from the end of the row, and 12abc,
    // being no number, is kept as written.
    EXPECT_EQ(t[1], (QStringList{"", "a_x0041_\nb", "0", "1000", "12abc", "True", "#N/A"}));
    // The long integer loses its leading zeros but no digit. Style 1 makes 44927 a date, while
    // style 2 uses format 14, which this workbook redefines as 0.00, so 44927.5 stays a number.
    EXPECT_EQ(t[2], (QStringList{"12345678901234567890123", "2023-01-01 00:00:00", "44927.5",
                                 "2020-01-05 10:00:00", "2020-01-05", "nu e data"}));
}

TEST(Xlsx, GasireaFoii) {
    // The workbook is reached through the package's relationships; names
    // compare in any case; chartsheets are skipped; absolute targets.
    const QByteArray rels =
        QByteArray("<Relationships>") + rel("rId7", "chartsheet", "charts/c1.xml") +
        rel("rId8", "worksheet", "/XL/Foi/Prima.XML") + rel("rId9", "worksheet", "foi/a2.xml") +
        "</Relationships>";
    // The workbook's own sheet order decides: G is a chart, so P is the first worksheet. Its
    // target /XL/Foi/Prima.XML must find the part stored as xl/foi/prima.xml.
    const Parti p = {
        {"_rels/.rels", QByteArray(RELS).replace("xl/workbook.xml", "xl/carte.xml")},
        {"xl/carte.xml", carte_xml(R"(<sheet name="G" r:id="rId7"/><sheet name="P" r:id="rId8"/>)"
                                   R"(<sheet name="D" r:id="rId9"/>)")},
        {"xl/_rels/carte.xml.rels", rels},
        {"xl/charts/c1.xml", "<chartsheet/>"},
        {"xl/foi/prima.xml", foaie(R"(<row><c t="inlineStr"><is><t>prima</t></is></c></row>)")},
        {"xl/foi/a2.xml", foaie(R"(<row><c t="inlineStr"><is><t>a doua</t></is></c></row>)")}};
    EXPECT_EQ(citeste(zip(p)), Tabel{{"prima"}});

    Parti fara = p;
    fara[1].second = carte_xml(R"(<sheet name="G" r:id="rId7"/>)");
    EXPECT_EQ(eroare(zip(fara)), "The workbook has no worksheet.");
    Parti lipsa = p;
    // Index 4 is the part of the first worksheet. The reader reports it by the name in the
    // relationship and does not fall back to the second worksheet.
    lipsa.removeAt(4);
    EXPECT_EQ(eroare(zip(lipsa)), "The workbook part XL/Foi/Prima.XML is missing.");
}

TEST(Xlsx, CartiOstile) {
    EXPECT_EQ(eroare("PK\x03\x04 not really"), "carte.xlsx is not an XLSX workbook.");
    EXPECT_EQ(eroare(""), "carte.xlsx is not an XLSX workbook.");
    EXPECT_EQ(eroare(zip({{"a.txt", "x"}})), "carte.xlsx is not an XLSX workbook.");
    // XFE is one column past the last one, XFD. The next two cases go one row too far, first in
    // the cell's reference and then only in the row's number.
    EXPECT_EQ(eroare(carte(R"(<row><c r="XFE1"><v>1</v></c></row>)")),
              "The worksheet has a cell beyond XFD1048576.");
    EXPECT_EQ(eroare(carte(R"(<row><c r="A1048577"><v>1</v></c></row>)")),
              "The worksheet has a cell beyond XFD1048576.");
    EXPECT_EQ(eroare(carte(R"(<row r="1048577"><c><v>1</v></c></row>)")),
              "The worksheet has a cell beyond XFD1048576.");
    EXPECT_EQ(eroare(carte(R"(<row><c r="1A"><v>1</v></c></row>)")),
              "The worksheet has a bad cell reference: 1A.");
    // Index 5 is asked of a list holding a single text.
    EXPECT_EQ(eroare(carte(R"(<row><c t="s"><v>5</v></c></row>)", "<si><t>a</t></si>")),
              "The workbook refers to a shared text that does not exist.");
    // The row is never closed. Only the start of the message is compared, as the rest describes
    // the XML error itself.
    EXPECT_TRUE(eroare(carte(R"(<row><c><v>1</v></c>)"))
                    .startsWith("The workbook part xl/worksheets/sheet1.xml is not valid XML: "));
    // Entities nested like this can expand without bound. The refusal comes at the first part
    // read, so the archive needs no workbook.
    const QByteArray dtd = zip(
        {{"_rels/.rels", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" +
                             QByteArray(RELS)}});
    EXPECT_EQ(eroare(dtd), "The workbook part _rels/.rels holds a DTD, which workbooks never use.");

    // Gaps count: 123 rows reaching column XFD are more than 2,000,000 cells.
    auto lat = [](int n) {
        QByteArray r;
        for (int i = 1; i <= n; ++i)
            r += "<row><c r=\"XFD" + QByteArray::number(i) + "\"><v>1</v></c></row>";
        return r;
    };
    EXPECT_EQ(eroare(carte(lat(123))), "The worksheet has more than 2000000 cells.");
    EXPECT_EQ(citeste(carte(lat(122))).size(), 122);
}

TEST(Xlsx, ArhiveStricateSauCriptate) {
    const QByteArray foaie_xml = foaie(R"(<row><c t="inlineStr"><is><t>SEMN</t></is></c></row>)");
    const Parti p = parti_foaie(foaie_xml);
    // Stored uncompressed so that the cell's text can be found and changed in the archive's own
    // bytes. The replacement has the same length, which keeps sizes and offsets valid and leaves
    // only the checksum wrong.
    QByteArray stocat = zip(p, 0);
    EXPECT_EQ(citeste(stocat), Tabel{{"SEMN"}});
    stocat.replace("SEMN", "SEMM");
    EXPECT_EQ(eroare(stocat), "The workbook part xl/worksheets/sheet1.xml is damaged or encrypted.");
    // Every part is encrypted here, so the first one read is the one named.
    EXPECT_EQ(eroare(zip(p, Z_DEFLATED, "parola")),
              "The workbook part _rels/.rels is damaged or encrypted.");
}

TEST(Xlsx, BombaZip) {
    QByteArray mult(static_cast<qsizetype>(variante::MAX_PARTE) + 4096, ' ');
    // The tag is exactly 12 characters, so the size stays the same, and blanks after the root
    // element are valid XML. The size is then the only reason to refuse the part.
    mult.replace(0, 12, "<worksheet/>");
    const Parti p = parti_foaie(mult);
    const QByteArray z = zip(p);
    // Shows that the archive itself is small, so the limit has to be applied to the unpacked
    // bytes.
    EXPECT_LT(z.size(), 1024 * 1024);
    EXPECT_EQ(eroare(z),
              "The workbook part xl/worksheets/sheet1.xml is larger than 64 MiB when unpacked.");
}

} // namespace
