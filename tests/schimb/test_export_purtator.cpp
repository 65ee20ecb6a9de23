// The drawing carried in exported files: packed and unpacked, written by
// every vector writer and read back equal, and none from anything else.

#include "fixtura.h"

#include "comun/temp.h"
#include "comun/varf_alocat.h"
#include "schimb/pdf_atasate.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>
#include <zlib.h>

namespace ev = export_vector;

namespace {

void scrie(const QString& cale, const QByteArray& b) {
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// zlib's deflate with another wrapper: -15 raw, 31 gzip, 15 zlib.
QByteArray deflate(const QByteArray& date, int ferestre) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, ferestre, 8, Z_DEFAULT_STRATEGY);
    QByteArray o(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(date.size()))) + 64,
                 Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(date.constData()));
    z.avail_in = static_cast<uInt>(date.size());
    z.next_out = reinterpret_cast<Bytef*>(o.data());
    z.avail_out = static_cast<uInt>(o.size());
    deflate(&z, Z_FINISH);
    o.truncate(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return o;
}

QString b64(const QByteArray& b) {
    return QString::fromLatin1(b.toBase64());
}

// A zlib stream of `n` zero bytes, made piece by piece.
QByteArray zerouri(size_t n) {
    z_stream z{};
    deflateInit(&z, 1);
    const QByteArray bucata(1 << 20, '\0');
    QByteArray o;
    std::vector<char> buf(1 << 16);
    for (size_t facut = 0; facut < n;) {
        const size_t acum = std::min<size_t>(n - facut, static_cast<size_t>(bucata.size()));
        facut += acum;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bucata.constData()));
        z.avail_in = static_cast<uInt>(acum);
        const int fel = facut == n ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf.data());
            z.avail_out = static_cast<uInt>(buf.size());
            deflate(&z, fel);
            o.append(buf.data(), static_cast<qsizetype>(buf.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return o;
}

// A PDF made by qpdf alone, with the given attachments (name-tree key, file
// name, content) added one by one.
void pdf_cu_atasate(const QString& cale,
                    const std::vector<std::tuple<std::string, std::string, std::string>>& atasate) {
    std::string pdf = pdf_atasate::gol_cu_atasat("gol", "gol", "");
    for (const auto& [cheie, nume, continut] : atasate) {
        // Attached under its key, then the file name changed to the one asked for.
        pdf = pdf_atasate::ataseaza(pdf.data(), pdf.size(), cheie, continut, "");
        if (nume != cheie) {
            const std::string vechi = "/F (" + cheie + ")", nou = "/F (" + nume + ")";
            const std::string vechi_u = "/UF (" + cheie + ")", nou_u = "/UF (" + nume + ")";
            for (const auto& [a, b] : {std::pair{vechi, nou}, std::pair{vechi_u, nou_u}})
                for (size_t i = pdf.find(a); i != std::string::npos; i = pdf.find(a, i + b.size()))
                    pdf.replace(i, a.size(), b);
        }
    }
    scrie(cale, QByteArray(pdf.data(), static_cast<qsizetype>(pdf.size())));
}

class Purtator : public ::testing::Test {
protected:
    FolderTemporar d;
    ev::Straturi s = fixtura::straturi();
    std::unique_ptr<model::Document> doc = fixtura::document();
    model::Json asteptat = doc->to_dict().ca_json();

    bool poarta(const QString& cale) {
        const std::optional<model::Json> j = ev::desen_ascuns(cale);
        return j && model::egal(*j, asteptat);
    }
};

} // namespace

TEST_F(Purtator, ImpachetatSiDespachetat) {
    const QString p = ev::_impacheteaza(*doc);
    static const QRegularExpression alfabet(QStringLiteral("\\A[A-Za-z0-9+/]*={0,2}\\z"));
    EXPECT_TRUE(alfabet.match(p).hasMatch());
    EXPECT_TRUE(model::egal(ev::_despacheteaza(p), asteptat));
    // The compact JSON in a zlib stream at level 9.
    const QByteArray z = QByteArray::fromBase64(p.toLatin1());
    const QByteArray compact = model::scrie_json(doc->to_dict(), model::COMPACT);
    EXPECT_EQ(z, deflate(compact, 15));
    // Written shape by shape, the drawing's text is its tree's, on one line
    // or in lines as a PDF carries it.
    EXPECT_EQ(model::text_fisier(*doc, model::COMPACT), compact);
    EXPECT_EQ(model::text_fisier(*doc, "\n"), model::scrie_json(doc->to_dict(), "\n"));
    QByteArray inapoi(compact.size(), Qt::Uninitialized);
    uLongf n = static_cast<uLongf>(inapoi.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inapoi.data()), &n,
                         reinterpret_cast<const Bytef*>(z.constData()),
                         static_cast<uLong>(z.size())),
              Z_OK);
    EXPECT_EQ(inapoi, compact);
    // Characters outside the alphabet are skipped, whatever their place.
    QString rupt;
    for (qsizetype i = 0; i < p.size(); i += 7)
        rupt += p.mid(i, 7) + (i % 2 ? "\r\n  " : " \t");
    EXPECT_TRUE(model::egal(ev::_despacheteaza(rupt), asteptat));

    // Whatever is malformed raises.
    const QByteArray json = "{\"a\": 1}";
    const struct {
        const char* caz;
        QString text;
    } rele[] = {
        {"padding missing", b64(deflate(json, 15)).chopped(1)},
        {"one character too many", b64(deflate(json, 15)).replace("=", "") + "A"},
        {"not ASCII", b64(deflate(json, 15)) + QChar(0x00e9)},
        {"raw deflate", b64(deflate(json, -15))},
        {"gzip", b64(deflate(json, 31))},
        {"cut short", b64(deflate(json, 15).chopped(3))},
        {"not UTF-8", b64(deflate("\"\xff\"", 15))},
        {"surrogate in UTF-8", b64(deflate("\"\xed\xa0\x80\"", 15))},
        {"not JSON", b64(deflate("{a", 15))},
        {"empty", QString()},
    };
    for (const auto& r : rele)
        EXPECT_THROW(ev::_despacheteaza(r.text), model::EroareFisier) << r.caz;
    EXPECT_NO_THROW(ev::_despacheteaza(b64(deflate(json, 15))));
}

// A small payload that would expand into more than 256 MiB is refused.
TEST_F(Purtator, BombaRefuzata) {
    EXPECT_THROW(ev::_despacheteaza(b64(zerouri((size_t{256} << 20) + 1))), model::EroareFisier);
}

TEST_F(Purtator, FiecareScriitorPoartaDesenul) {
    const QString pdf = d.cale("plan.pdf"), foi = d.cale("foi.pdf"), svg = d.cale("plan.svg"),
                  eps = d.cale("plan.eps");
    ev::scrie_pdf(pdf, s, doc.get());
    ev::scrie_pdf_foi(foi, s, ev::aseaza(ev::cutie(s), "A4", 1.0, "peisaj"), doc.get());
    ev::scrie_svg(svg, s, doc.get());
    ev::scrie_eps(eps, s, doc.get());
    for (const QString& c : {pdf, foi, svg, eps}) {
        EXPECT_TRUE(poarta(c)) << c.toStdString();
        // The suffix in capitals counts like the lower-case one.
        const QString mare = d.cale("MARE." + QFileInfo(c).suffix().toUpper());
        QFile::remove(mare);
        QFile::copy(c, mare);
        EXPECT_TRUE(poarta(mare)) << mare.toStdString();
    }
    // The reader goes by the suffix alone.
    QFile::copy(svg, d.cale("plan.xml"));
    EXPECT_FALSE(ev::desen_ascuns(d.cale("plan.xml")));
    // Without a document the files carry nothing.
    ev::scrie_pdf(pdf, s);
    ev::scrie_svg(svg, s);
    ev::scrie_eps(eps, s);
    for (const QString& c : {pdf, svg, eps})
        EXPECT_FALSE(ev::desen_ascuns(c)) << c.toStdString();
}

TEST_F(Purtator, SvgCitit) {
    const QString p = ev::_impacheteaza(*doc);
    const QString el = "<metadata><quilvane:desen "
                       "xmlns:quilvane=\"urn:quilvane:desen\">%1</quilvane:desen></metadata>";
    QString rupt;
    for (qsizetype i = 0; i < p.size(); i += 60)
        rupt += "\n   " + p.mid(i, 60);
    const QString stricat = QString(p).replace(p.size() / 2, 1, p[p.size() / 2] == 'A' ? "B" : "A");
    const struct {
        const char* caz;
        QString text;
        bool citit;
    } cazuri[] = {
        {"broken over lines by another program", "<svg>" + el.arg(rupt + "\n") + "</svg>", true},
        {"first of two",
         "<svg>" + el.arg(p) + el.arg(ev::_impacheteaza(model::Document())) + "</svg>", true},
        {"cut by empty comments",
         "<svg>" + el.arg(p.left(40) + "<!---->" + p.mid(40, 9) + "<!---->" + p.mid(49)) + "</svg>",
         true},
        {"after a false start", "<svg><quilvane:desen/> <quilvane:desen>x</svg>" + el.arg(p), true},
        {"another prefix",
         "<svg><metadata><q:desen xmlns:q=\"urn:quilvane:desen\">" + p +
             "</q:desen></metadata></svg>",
         false},
        {"corrupted payload", "<svg>" + el.arg(stricat) + "</svg>", false},
        {"empty element", "<svg>" + el.arg("") + "</svg>", false},
        {"no element", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", false},
    };
    for (const auto& c : cazuri) {
        scrie(d.cale("x.svg"), c.text.toUtf8());
        EXPECT_EQ(poarta(d.cale("x.svg")), c.citit) << c.caz;
    }
    // Bytes that are not UTF-8 around the payload do not stop it.
    scrie(d.cale("x.svg"), "\xff\xfe<svg>" + el.arg(p).toUtf8() + "\x80</svg>");
    EXPECT_TRUE(poarta(d.cale("x.svg")));
}

TEST_F(Purtator, EpsCitit) {
    const QString p = ev::_impacheteaza(*doc);
    const QString a = p.left(100), b = p.mid(100);
    const struct {
        const char* caz;
        QString text;
        bool citit;
    } cazuri[] = {
        {"lines apart, CR LF and CR",
         "%!PS\r\n%Quilvane-Desen: " + a + "  \r\n%%EndComments\r%Quilvane-Desen: " + b +
             "\rshowpage\n",
         true},
        {"an empty prefix line adds nothing", "%Quilvane-Desen: \n%Quilvane-Desen: " + p + "\n",
         true},
        {"every prefix line empty", "%!PS\n%Quilvane-Desen: \n%Quilvane-Desen:\t\n", false},
        {"no prefix line", "%!PS\n%%EOF\n", false},
        {"prefix without its blank", "%Quilvane-Desen:" + p + "\n", false},
        {"prefix in other letters", "%quilvane-desen: " + p + "\n", false},
        {"lines in the wrong order", "%Quilvane-Desen: " + b + "\n%Quilvane-Desen: " + a + "\n",
         false},
    };
    for (const auto& c : cazuri) {
        scrie(d.cale("x.eps"), c.text.toLatin1());
        EXPECT_EQ(poarta(d.cale("x.eps")), c.citit) << c.caz;
    }
}

TEST_F(Purtator, PdfCitit) {
    const std::string json = model::scrie_json(doc->to_dict(), "\n").toStdString();
    const std::string alt = model::scrie_json(model::Document().to_dict(), "\n").toStdString();
    const struct {
        const char* caz;
        std::vector<std::tuple<std::string, std::string, std::string>> atasate;
        bool citit;
    } cazuri[] = {
        {"by its file name under another key", {{"x", "desen.quilv", json}}, true},
        {"by its key under another file name", {{"desen.quilv", "y.json", json}}, true},
        {"the first of two", {{"a", "desen.quilv", json}, {"b", "desen.quilv", alt}}, true},
        {"another attachment only", {{"note.txt", "note.txt", json}}, false},
        {"not UTF-8", {{"desen.quilv", "desen.quilv", "{\"a\": \"\xff\"}"}}, false},
        {"not JSON", {{"desen.quilv", "desen.quilv", "{"}}, false},
        {"none", {}, false},
    };
    for (const auto& c : cazuri) {
        pdf_cu_atasate(d.cale("x.pdf"), c.atasate);
        EXPECT_EQ(poarta(d.cale("x.pdf")), c.citit) << c.caz;
    }
    // The reader returns what it found without judging it.
    pdf_cu_atasate(d.cale("x.pdf"), {{"desen.quilv", "desen.quilv", "[1, 2]"}});
    EXPECT_EQ(ev::desen_ascuns(d.cale("x.pdf")), model::Json::array({1, 2}));
}

// Files that are no such export, or no file at all: none, never an error.
TEST_F(Purtator, StrainSauLipsa) {
    scrie(d.cale("a.pdf"), "%PDF-1.4\nnot really\n");
    scrie(d.cale("b.pdf"), QByteArray(5000, '\x01'));
    scrie(d.cale("c.svg"), QByteArray("\x00\x01\x02", 3));
    scrie(d.cale("d.eps"), "%!PS-Adobe-3.0\nshowpage\n");
    for (const char* n :
         {"a.pdf", "b.pdf", "c.svg", "d.eps", "lipsa.pdf", "lipsa.svg", "lipsa.eps"})
        EXPECT_FALSE(ev::desen_ascuns(d.cale(n))) << n;
    EXPECT_FALSE(ev::desen_ascuns(d.dir.path()));
    EXPECT_FALSE(ev::desen_ascuns(QString()));

    // A damaged attachment list: none, and not a word on the error stream.
    scrie(d.cale("e.pdf"), "\n1 0 obj<</Names<</EmbeddedFiles 2 0 R>>>>\n"
                           "2 0 obj<</Names[s)]>>\ntrailer<</Root 1 0 R>>");
    QTemporaryFile err;
    ASSERT_TRUE(err.open());
    std::fflush(stderr);
    const int vechi = dup(2);
    dup2(err.handle(), 2);
    const std::optional<model::Json> j = ev::desen_ascuns(d.cale("e.pdf"));
    std::fflush(stderr);
    dup2(vechi, 2);
    close(vechi);
    EXPECT_FALSE(j);
    QFile scris(err.fileName());
    ASSERT_TRUE(scris.open(QIODevice::ReadOnly));
    EXPECT_EQ(scris.readAll(), "");
}

// A PDF carries a big drawing's text read where it lies: the attaching holds
// no copy of it beside the caller's (a 24 MB text costs the compressed
// stream and qpdf's own pieces, not another 24 MB), and the text reads back
// whole, at every size.
TEST(PurtatorMare, TextulAtasatNuSeCopiaza) {
    const std::string gol = pdf_atasate::gol_cu_atasat("gol", "gol", "");
    for (const size_t n : {size_t{0}, size_t{1}, size_t{70'000}, size_t{24} << 20}) {
        std::string text(n, ' ');
        for (size_t i = 0; i < n; ++i)
            text[i] = "{\"x\": 0.125, \"y\": -3}\n"[i % 23] + static_cast<char>(i % 7 == 0);
        std::string pdf;
        const size_t varf = varf_alocat::peste([&] {
            pdf = pdf_atasate::ataseaza(gol.data(), gol.size(), "desen.json", text.data(), n,
                                        "application/json");
        });
        if (varf_alocat::masurabil) {
            EXPECT_LT(varf, n / 4 + (size_t{4} << 20)) << n;
        }
        EXPECT_EQ(pdf_atasate::citeste(pdf.data(), pdf.size(), "desen.json", n + 1), text) << n;
    }
}
