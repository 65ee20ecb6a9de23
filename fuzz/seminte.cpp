// Writes the seed inputs of the harnesses, each made by the program's own
// writer: drawings as they are saved, clipboard data as copying leaves it,
// formulas as users type them, the property runs' nesting jobs, DXF
// files as the DXF writer makes them, STL models and small pictures, and
// exported files that carry a drawing (seminte_export.cpp). Run once
// after a change of the file layout: fuzz_seminte <folder of fuzz/corpus>.

#include "cam/baza_vtdb.h"
#include "cam/lucrare.h"
#include "cam/import_post.h"
#include "cam/post.h"
#include "cam/profiluri.h"
#include "cam/scule.h"
#include "comun/ostil.h"
#include "model/model.h"
#include "nesting/forme_octeti.h"
#include "nesting_engine/lucrari_placi.h"
#include "nesting/probleme_drept.h"
#include "profil_scula/profil_scula.h"
#include "schimb/dxf_io.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

using namespace model;

// seminte_export.cpp
void seminte_desen_ascuns(const QString& dosar, const Document& desen, const Document& gol);
// seminte_valori.cpp
void seminte_export_desen(const QString& dosar, const Document& desen_obisnuit);
// Drawings whose values go beyond what the property bar takes.
void seminte_limite(const QString& dosar);
// seminte_trasee.cpp
void seminte_trasee(const QString& dosar);
// seminte_operatii.cpp
void seminte_operatii(const QString& dosar);

namespace {

// Opening for writing cuts an existing file to nothing, so a second run replaces a seed instead of
// adding to it. QFile makes no folders: the folder of cale has to exist by now, which is why main
// and several helpers call mkpath first. A failure is only printed; the run goes on to the next
// seed and main still returns 0.
void scrie(const QString& cale, const QByteArray& b) {
    QFile f(cale);
    // The count returned by write is compared with the size, so a short write is reported like a
    // file that would not open.
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(cale));
}

// Builds the small ordinary drawing that main saves, copies to the clipboard form, hides in
// exports and writes as DXF. H depends on L, so the rectangle is 100 by 50 once the variables are
// worked out, and both C1 and P1 take a position from D1 by name. Renaming D1 here means changing
// those expressions too.
Document mic() {
    Document d;
    d.variabile = {{"L", "100"}, {"H", "L/2"}};
    auto r = std::make_shared<Forma>("D1", "dreptunghi", "CONTUR",
                                     Campuri{{"x", "0"}, {"y", "0"}, {"w", "L"}, {"h", "H"}});
    auto c = std::make_shared<Forma>("C1", "cerc", "CONTUR",
                                     Campuri{{"cx", "D1.dr + 10"}, {"cy", "D1.my"}, {"r", "5"}});
    // C1 refers to D1 twice, in its field expressions and in this entry, so the saved form carries
    // a reference between shapes outside the fields as well.
    c->cote.seteaza("st", {"D1", QString("dr"), QString("5")});
    auto p = std::make_shared<Forma>("P1", "polilinie", "Piese", Campuri{{"x", "D1.st"}});
    // The points differ in length on purpose: four have three texts and the last has five, so a
    // reader meets both forms within one polyline.
    p->puncte = {{"0", "0", "0"},
                 {"20", "0", "0.4142"},
                 {"20", "10", "1000000"},
                 {"10", "15", "1000000"},
                 {"0", "10", "0", "2", "rotunjire"}};
    p->inchisa = true;
    d.forme.append(r);
    d.forme.append(c);
    d.forme.append(p);
    // The layer P1 sits on is asked for by name, since the shapes were appended straight to the
    // list. The same name stands in the layer set main passes to the DXF writer.
    d.asigura_layer("Piese");
    return d;
}

// Machine profiles as the store writes them and as an export carries them.
void profiluri_(const QDir& dir) {
    using profiluri::Profil;
    // Uses the same writer and the same line end as scris in the profile harness, so a seed starts
    // out in the byte form that harness compares.
    const auto scrie_profil = [&](const char* nume, const Json& d) {
        scrie(dir.filePath(QStringLiteral("profil/%1.qvprofil").arg(QString::fromLatin1(nume))),
              scrie_json(d, capat_linie()));
    };
    // The profile of a fresh start: built-in materials and built-in tools. A profile holds its
    // tools in dictionary form, hence in_dict for each one.
    Profil implicit;
    implicit.nume = QStringLiteral("My machine");
    implicit.materiale = scule::materiale_implicite();
    for (const scule::Scula& s : scule::implicite())
        implicit.scule.push_back(s.in_dict());
    scrie_profil("implicit", implicit.in_dict());

    // The opposite of the profile above, with a value in each place a reader may stumble: a name
    // outside ASCII, a table size, templates and a changed material. Its post is called Gen
    // because the profile harness keeps a post-processor of that name in its store.
    Profil cu_date;
    cu_date.nume = QStringLiteral("Mașină CNC");
    cu_date.post = QStringLiteral("Gen");
    cu_date.masa = {1220.0, 2440.0};
    cu_date.materiale = {QStringLiteral("MDF"), QStringLiteral("PAL")};
    // Takes a built-in tool by position, so the built-in list must keep at least four entries; the
    // index is not checked.
    scule::Scula v = scule::implicite()[3];
    // One number is given as text, one as a number, and there is a further key called extra, so
    // the tool's data has mixed types when it is read back.
    v.date = citeste_json(R"({"MDF": {"turatie": "16000", "f_taiere": 4500, "extra": 1}})");
    scule::Scula f;
    f.nume = QStringLiteral("Form");
    f.tip = QStringLiteral("forma");
    // Pairs of radius and height that keep the rules of a form profile: the first lies on the axis
    // and the radius never falls. Radius 3 appears at heights 0 and 2, which gives an upright step
    // between the flat tip and the slope up to radius 6.
    f.pune_profil({{0, 0}, {3, 0}, {3, 2}, {6, 8}});
    cu_date.scule = {v.in_dict(), f.in_dict()};
    cu_date.sabloane = citeste_json(R"({"Contur": {"adancime": 18.5, "treceri": [1, 2]}})");
    cu_date.material["grosime"] = 12.5;
    scrie_profil("date", cu_date.in_dict());

    // An exported profile is the stored one plus the whole definition of its post under
    // "postprocesor". This definition has the name of the one in the harness's store but other
    // contents, so importing it meets a name already taken.
    Json exportat = cu_date.in_dict();
    Json def = {{"format", "qvpost"}, {"nume", "Gen"}, {"spatiu", " "}};
    def["posturi"] = Json::array({{{"nume", "Generic"},
                                   {"scule", {1, 99}},
                                   {"inceput", {"G90", "[S] M03"}},
                                   {"sfarsit", {"M30"}}}});
    exportat["postprocesor"] = def;
    scrie_profil("export", exportat);
    // A copy in which only the carried definition gets another name. The harness's store has no
    // post called Nou, so the import takes the path of a new one.
    Json alt = exportat;
    alt["postprocesor"]["nume"] = "Nou";
    scrie_profil("export_nou", alt);
}

// Machine programs: the dialect as other controllers write it, the cases of
// the reader and the timeline, and hostile texts.
void programe_(const QDir& dir) {
    // The last piece of "comentarii" begins a new literal because a hex escape swallows each hex
    // digit after it: \xa0 followed directly by 7 would be read as \xa07. In "numere", 1 with 120
    // zeros still fits a double, 400 nines exceed its largest value of about 1.8e308, the Y with
    // 400 zeros after the point is too small to be told from zero, and 99999999999 does not fit a
    // 32-bit integer.
    const std::pair<const char*, QByteArray> programe[] = {
        {"linuxcnc", "%\n(Pocket and ramp)\nG21 G90 G17\nT1 M6\nS18000 M3\nG0 Z5\nG0 X10 Y10\n"
                     "G1 Z-1 F300\nG1X30Y10F800\ng1 x30 y30\nG2 X10 Y30 I-10 J0\n"
                     "G3 X10 Y10 I0 J-10 ; back down\nG1 X20 Y20 Z-2 (ramp)\nN100 G0 Z5\n"
                     "T2 M6\nM3 S12000\nG0 X-5.5 Y.5\nG1 Z-.75 F250.\nG02 X-5.5 Y.5 I2.25 J0\n"
                     "G03 X-1 Y5 I4.5 J0\nG0 Z5\nM5\nM30\n%\n"},
        {"grbl", "G21G90\r\nM3 S12000\r\nG0Z3.000\r\nG0X0.000Y0.000\r\nG1Z-0.500F150\r\n"
                 "G1X25.000Y0.000F600\r\nG2X25.000Y0.000I5.000J0.000\r\n"
                 "G3X35.000Y10.000I10.000J0.000\r\nG1 X45 Y20\r\nX50\r\nG0Z3.000\r\nM5\r\nM2\r\n"},
        {"dialect_strain", "G20 G91\nG0 X1 Z5\nG0 X1\nG2 X10 Y0 R5\nG81 X5 Y5 Z-3 R1\nG28\n"
                           "G53 G0 Z0\nG 53 X9\nT3 M6 M3\nM6 T4\nM33\nM300\nX+5 Y-.5 Z5.\n"},
        {"probleme", "M30\nG2 X10 Z-1 I3\nM3 F1\nG1 Z-1\nG0 X20\nM5\nG1 Z-2\nF0\nG1 Z-3\n"
                     "G2 X10 Y0 I5.03 J0\nM30\nG0 Z20\n"},
        {"comentarii", "G1 X5 (ROUGH 6MM) F1\nG1 X6 ; finish\nG1 X7 () F2\n(a;b)G1X8\n"
                       "G1 X9 (open ; rest\n(one) G1 (two)X10 ( three )\n(unclosed G1 X11\n"
                       "X1(comment)2\n(\xc3\xa9tape) G1 X\xd9\xa3 Y\xc2\xa0"
                       "7 F1\n"},
        {"arce", "M3 F600\nG0 X10 Y0 Z1\nG1 Z-1\nG2 X0 Y10 I-10 J0\nG3 X-10 Y0 I0 J-10\n"
                 "G2 X-10 Y0 I10 J0 Z-3\nG2 X-10 Y0 I0.0000000001 J0\nG3 X1 Y1 I1000000 J0\n"},
        {"numere", "G1 X1 F1 M3\nX1" + QByteArray(120, '0') + " Y2\nY" + QByteArray(400, '9') +
                       " X3\nG99999999999 X4\nT99999999999 M6 X5\nY-0." + QByteArray(400, '0') +
                       "1\nF0.0000000000000000000000000000000000000001 X600 Z-2\nF-50 X0\n"},
        {"paranteze", QByteArray(3000, '(') + "G1 X5 Z-1 F100\n" + QByteArray(2000, ';') + "\n"},
    };
    // The texts go out byte for byte, as scrie does not open in text mode. The \r\n of "grbl" and
    // the lone \n of the others therefore stay as written on any platform.
    for (const auto& [nume, text] : programe)
        scrie(dir.filePath(QStringLiteral("program/%1.ngc").arg(QString::fromLatin1(nume))), text);
    // The sample programs of the built-in posts and of their simulation variants.
    const QDir kit(
        QDir(QStringLiteral(QUILVANE_SURSA_SEMINTE)).filePath(QStringLiteral("resurse/post")));
    // The source folder is fixed at build time, so the tree has to be where it was then. A missing
    // folder gives an empty list and no message. Sorting by name keeps the order of work the same
    // between runs.
    for (const QString& n : kit.entryList({QStringLiteral("*.qvpost")}, QDir::Files, QDir::Name)) {
        const post::Postprocesor p = post::_citeste(kit.filePath(n));
        const QString tulpina = QFileInfo(n).completeBaseName();
        // Each post gives two sets of programs, from its own definition and from the one
        // pentru_simulare returns.
        for (const auto& [fel, q] :
             {std::pair{"post", p}, std::pair{"sim", post::pentru_simulare(p)}}) {
            // The count starts again for each set. Names cannot clash, since they also hold the
            // set and the stem: a post x.qvpost gives post_x_1, post_x_2 and then sim_x_1.
            int k = 0;
            for (const auto& [fisier, text] : post::program_proba(q))
                scrie(dir.filePath(QStringLiteral("program/%1_%2_%3.ngc")
                                       .arg(QString::fromLatin1(fel), tulpina)
                                       .arg(++k)),
                      text.toUtf8());
        }
    }
}

// Post-processor definitions: the built-in ones as the library writes them,
// and a few that take other paths through the writer.
void posturi_(const QDir& dir) {
    // Starts from the source tree rather than the corpus: the built-in definitions are read from
    // there and only the results land under dir.
    const QDir sursa(QStringLiteral(QUILVANE_SURSA_SEMINTE));
    const QDir kit(sursa.filePath(QStringLiteral("resurse/post")));
    for (const QString& n : kit.entryList({QStringLiteral("*.qvpost")}, QDir::Files, QDir::Name)) {
        QFile f(kit.filePath(n));
        // A definition that cannot be opened is left out without a word, unlike a failed write.
        if (!f.open(QIODevice::ReadOnly)) continue;
        // Parsing and writing again puts the definition in the writer's own layout, so the seed
        // does not depend on how the source file was indented.
        scrie(dir.filePath(QStringLiteral("post/") + n), scrie_json(citeste_json(f.readAll()), capat_linie()));
    }
    // These are raw literals: a backslash stays as it is, so the "\n" in the third reaches the
    // JSON parser as an escape and becomes a line break there. A text added here must not contain
    // a closing bracket followed by a quote, which would end the literal.
    const char* alte[] = {
        R"({"format": "qvpost", "nume": "Mic", "posturi": [{"nume": "Generic", "sfarsit": ["M30"]}]})",
        R"({"format": "qvpost", "nume": "Blocuri", "fisier_pe_scula": true,
            "numerotare": {"format": "N{n:04}", "start": 5, "pas": 5, "numara_nenumerotate": false},
            "coduri": {"rapid": "G0", "avans": "G1"}, "zecimale_coord": 2, "zecimale_avans": 0,
            "posturi": [{"scule": [1, 1], "inceput": ["T[T] M6", "[S] M3"], "sfarsit": ["M30"]},
                        {"scule": [2, 10], "x_home": 10.5, "schimbare": ["T[T] M6"],
                         "sfarsit": ["G00 [XH] [YH] [ZH]", "M30"]}]})",
        R"({"format": "qvpost", "nume": "Rotativ", "rotativ": {"litera": "B", "avans": "invers"},
            "arce": false, "sfarsit_linie": "\n", "comentariu": "; {text}", "inceput": ["%"],
            "posturi": [{"nume": "A", "scule": [1, 99], "inceput": ["G00 [SAFEZ]"]}]})",
    };
    // Names follow the position in the list, from alt1. Putting a text in the middle renames those
    // after it, and shortening the list leaves the old last file in the corpus, since nothing here
    // deletes it.
    int i = 0;
    for (const char* d : alte)
        scrie(dir.filePath(QStringLiteral("post/alt%1.qvpost").arg(++i)),
              scrie_json(citeste_json(QByteArray(d)), capat_linie()));
}

// The post editor's seeds: l's .pp fixtures converted, alone and as one
// machine, and definitions whose values have the wrong types.
void editor_post_(const QDir& dir) {
    const QDir pp(QDir(QStringLiteral(QUILVANE_SURSA_SEMINTE)).filePath(QStringLiteral("tests/cam/pp")));
    // Each inner list becomes one definition. The loop below makes lists of a single file; the
    // group after it has two, so the conversion also has to merge.
    std::vector<QStringList> grupe;
    for (const QString& n : pp.entryList({QStringLiteral("*.pp")}, QDir::Files, QDir::Name))
        grupe.push_back({pp.filePath(n)});
    // These two are named outright and must stay among the fixtures. They match *.pp as well, so
    // each is also converted alone.
    grupe.push_back({pp.filePath(QStringLiteral("Router_spindle.pp")),
                     pp.filePath(QStringLiteral("Router_drill.pp"))});
    // The merged pair comes last and takes the highest number: with five fixtures, the single
    // files are pp1 to pp5 and the pair is pp6.
    int i = 0;
    for (const QStringList& g : grupe)
        scrie(dir.filePath(QStringLiteral("post_editor/pp%1.qvpost").arg(++i)),
              scrie_json(import_post::converteste(g).first, capat_linie()));
    // The types are wrong but the JSON is well formed, and has to be, because the texts are parsed
    // and written again below. Among the cases are a count given as text, an object where a list
    // belongs, a number in place of a block and a tool range of one number.
    const char* ostile[] = {
        R"({"format": "qvpost", "nume": "T", "zecimale_coord": "4", "coduri": [1],
            "descriere": 7, "numerotare": "N{n}", "rotativ": "A", "posturi": [{"scule": [5]}]})",
        R"({"format": "qvpost", "nume": "U", "posturi": {"a": 1}, "inceput": "G90"})",
        R"({"format": "qvpost", "posturi": [3, {"scule": ["a", null], "inceput": "x"}]})",
    };
    // Counting can start again because the prefix changes from pp to ostil.
    i = 0;
    for (const char* d : ostile)
        scrie(dir.filePath(QStringLiteral("post_editor/ostil%1.qvpost").arg(++i)),
              scrie_json(citeste_json(QByteArray(d)), capat_linie()));
}

// Another package's post files, small ones that take the reader's and the
// conversion's paths; the test fixtures of tests/cam/pp are replayed beside them.
void pp_(const QDir& dir) {
    // Each row is a file name and its text. The text is turned into bytes as a C string, so it
    // would stop at a zero byte; a seed that needs one has to be given with its length.
    const char* fisiere[][2] = {
        {"numerotat.pp", "+ Router T1-T10\nPOST_NAME = \"Router (mm)\"\nLINE_ENDING = \"[13][10]\"\n"
                         "VAR LINE_NUMBER = [N|A|N|1.0]\nVAR X_POSITION = [X|C| X|1.3]\n"
                         "begin HEADER\n\"%\"\n\"[N] G21\"\n\"[N] ( [TOOLNAME] )\"\n"
                         "begin RAPID_MOVE\n\"[N] G00 [X] [Y] [Z]\"\nbegin CW_ARC_MOVE\n\"[N] G02 [X] [Y] [I] [J]\"\n"
                         "begin FOOTER\n\"[N] M30\"\n"},
        {"simplu.pp", "POST_NAME = Mill\nUNITS = inch\nvar TOOL_NUMBER = [TOOL|A|T|1.0]\n"
                      "begin HEADER\n\"T[TOOL] M6\"\n\"G00 [X]\"\nbegin RAPID_MOVE\n\"G0[X][Y][Z]\"\n"
                      "begin NEW_SEGMENT\n\"M0\"\nfunction f()\n  x = 5\nend\n"},
    };
    for (const auto& [nume, text] : fisiere)
        scrie(dir.filePath(QStringLiteral("import_post/") + QString::fromLatin1(nume)), QByteArray(text));
}

// STL models: binary as the format lays it out (with lying counts, values that
// are not numbers, the sizes around the 84-byte minimum) and ASCII text.
void stl_(const QDir& dir) {
    // This folder is not in main's list, so it is made here before the first write.
    dir.mkpath(QStringLiteral("stl"));
    // Builds a binary STL: 80 bytes of header, a 4-byte count, then 50 bytes for each triangle.
    // The count n is separate from the number of triangles so that it can lie. The two triangles
    // of doua give 84 + 100 = 184 bytes; a count of 7 promises 84 + 350 = 434.
    const auto binar = [](const std::vector<std::array<float, 9>>& tri, uint32_t n,
                          const char* antet) {
        QByteArray b(antet);
        // The reader finds the count at byte 80, so the header is padded to exactly that. antet
        // may be no longer than 80 characters.
        b.append(80 - b.size(), ' ');
        // One buffer serves the count and the coordinates, as both take four bytes. It is appended
        // with its length because zero bytes are ordinary here.
        char c[4];
        qToLittleEndian<uint32_t>(n, c);
        b.append(c, 4);
        for (const auto& t : tri) {
            // The normal is left at zero: three floats of four bytes each.
            b.append(12, '\0');
            for (float v : t) {
                qToLittleEndian<float>(v, c);
                b.append(c, 4);
            }
            // The two attribute bytes bring a triangle to 12 + 36 + 2 = 50 bytes. Without them
            // each later triangle would be read from the wrong place.
            b.append(2, '\0');
        }
        return b;
    };
    // The two triangles share the edge from (0, 0, 0) to (10, 10, 5) and together cover a 10 by 10
    // square, with heights from 0 to 5.
    const std::vector<std::array<float, 9>> doua = {{0, 0, 0, 10, 0, 0, 10, 10, 5},
                                                    {0, 0, 0, 10, 10, 5, 0, 10, 2}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // "solid part" puts the opening word of an ASCII file into a binary header, so that word alone
    // cannot decide the kind. The count 0xFFFFFFFF times 50 is about 215 billion bytes, far past
    // 32 bits. 83 bytes is one short of header and count, 85 is one over. In "ascii_plat.stl" x is
    // 0 at each vertex, so the model has no width.
    const std::pair<const char*, QByteArray> fisiere[] = {
        {"binar.stl", binar(doua, 2, "binary")},
        {"solid_binar.stl", binar(doua, 2, "solid part")},
        {"numar_mincinos.stl", binar(doua, 7, "binary")},
        {"numar_urias.stl", binar(doua, 0xFFFFFFFFu, "binary")},
        {"nan.stl", binar({{0, 0, 0, 1, nan, 0, 0, 1, 0}}, 1, "binary")},
        {"zero_triunghiuri.stl", binar({}, 0, "binary")},
        {"83_octeti.stl", QByteArray(83, 'x')},
        {"85_octeti.stl", binar({}, 0, "binary") + 'x'},
        {"ascii.stl", "solid s\nfacet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 10 0 1.5\n"
                      "  vertex .5 1E+01 +2\n endloop\nendfacet\nendsolid s\n"},
        {"ascii_1e999.stl", "vertex 0 0 0\nvertex 1e999 0 0\nvertex 0 1 0\n"},
        {"ascii_rau.stl", "vertex 0 0 0\nvertex 1.2.3 0 0\nvertex 0 1 0\n"},
        {"ascii_plat.stl", "vertex 0 0 0\nvertex 0 5 0\nvertex 0 5 5\n"},
    };
    for (const auto& [nume, b] : fisiere)
        scrie(dir.filePath(QStringLiteral("stl/") + QString::fromLatin1(nume)), b);
}

// Pictures to trace: the first byte is the number of colours.
void imagini_(const QDir& dir) {
    dir.mkpath(QStringLiteral("imagine"));
    // Encodes into memory so that the leading byte can be put in front. If Qt has no writer for
    // the format, this prints a message and the seed may end up as little more than its first
    // byte.
    const auto codeaza = [](const QImage& img, const char* format) {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        if (!img.save(&buf, format)) std::fprintf(stderr, "cannot write %s\n", format);
        return b;
    };
    QImage logo(60, 40, QImage::Format_ARGB32);
    // A new QImage holds whatever was in its memory, so it is cleared before the shapes are
    // painted.
    logo.fill(Qt::transparent);
    {
        // The painter lives in a block of its own: it has to be finished with the picture before
        // codeaza reads it.
        QPainter p(&logo);
        // The default pen would draw a black outline round both shapes and so add a colour to the
        // two chosen here.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(5, 5, 25, 25);
        p.setBrush(QColor(20, 40, 160));
        p.drawRect(35, 10, 20, 25);
    }
    // The smallest GIF: one transparent pixel.
    const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01"
                       "\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    // Encoded once and used three times: with 3 colours, with 16, and cut to half its length.
    const QByteArray png = codeaza(logo, "PNG");
    // The GIF bytes are passed with their length, since they contain zeros; sizeof minus 1 leaves
    // out the zero that ends the literal.
    const std::pair<const char*, QByteArray> fisiere[] = {
        {"logo.png", '\x03' + png},
        {"logo_16.png", '\x10' + png},
        {"logo.webp", '\x02' + codeaza(logo, "WEBP")},
        {"pixel.gif", '\x02' + QByteArray(gif, sizeof gif - 1)},
        {"taiat.png", '\x02' + png.left(png.size() / 2)},
        {"nu_e_imagine.png", QByteArray("\x02not a picture")},
    };
    for (const auto& [nume, b] : fisiere)
        scrie(dir.filePath(QStringLiteral("imagine/") + QString::fromLatin1(nume)), b);
}

// Height-map pictures of a relief: the first byte picks the smoothing and
// the inversion, the rest is a picture file.
void reliefuri_(const QDir& dir) {
    dir.mkpath(QStringLiteral("relief"));
    // Like the encoder for pictures to trace, but always PNG, a format that keeps the 16-bit greys
    // and the alpha channel without loss.
    const auto codeaza = [](const QImage& img) {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        if (!img.save(&buf, "PNG")) std::fprintf(stderr, "cannot write PNG\n");
        return b;
    };
    QImage g8(9, 7, QImage::Format_Grayscale8);
    QImage g16(5, 4, QImage::Format_Grayscale16);
    QImage alfa(6, 6, QImage::Format_ARGB32);
    // The loops run over the largest picture, 9 by 7, and the two conditions keep the smaller ones
    // within bounds. Each pixel of the three pictures is set, which matters because none of them
    // was cleared first.
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 9; ++i) {
            // Steps of 28 end at 8 × 28 = 224, within a byte.
            g8.setPixel(i, j, qRgb(i * 28, i * 28, i * 28));
            // Steps of 16000 end at 4 × 16000 = 64000, below the 16-bit limit of 65535.
            if (i < 5 && j < 4) g16.setPixelColor(i, j, QColor::fromRgba64(QRgba64::fromRgba64(i * 16000, i * 16000, i * 16000, 65535)));
            // Alpha grows with the column, from 0 at the left to 250 at the right, so one picture
            // holds clear, partly clear and nearly solid pixels.
            if (i < 6 && j < 6) alfa.setPixel(i, j, qRgba(j * 40, 200, i * 40, i * 50));
        }
    // Converted only after the loops, so the palette picture carries the finished ramp.
    QImage indexata = g8.convertToFormat(QImage::Format_Indexed8);
    QImage unu(1, 1, QImage::Format_Grayscale8);
    unu.fill(255);
    // The relief harness takes the first byte modulo 8 as one setting and its bit 8 as the other.
    // 0x0a is 10, so it gives 2 with the bit set; 0x0f gives 7 with the bit set; 0x00, 0x03 and
    // 0x05 leave the bit clear.
    const std::pair<const char*, QByteArray> fisiere[] = {
        {"gri8.png", '\x00' + codeaza(g8)},
        {"gri16.png", '\x03' + codeaza(g16)},
        {"indexata.png", '\x0a' + codeaza(indexata)},
        {"alfa.png", '\x05' + codeaza(alfa)},
        {"pixel.png", '\x0f' + codeaza(unu)},
    };
    for (const auto& [nume, b] : fisiere)
        scrie(dir.filePath(QStringLiteral("relief/") + QString::fromLatin1(nume)), b);
}

// CAM jobs as the job writes them, over the shapes of the harness's drawing
// (D1, C1, L1, A1): every kind, both sides, a cylinder, the manual order,
// and the values the job must bound.
void lucrari_(const QDir& dir) {
    using lucrare::Lucrare;
    using lucrare::Operatie;
    // Makes an operation with just its kind, shapes and depth; the callers below change the other
    // fields through the shared pointer before the job is written.
    auto op = [](const char* tip, QStringList forme, double adancime) {
        auto o = std::make_shared<Operatie>();
        o->tip = QString::fromLatin1(tip);
        o->forme = std::move(forme);
        o->adancime = adancime;
        return o;
    };
    const auto scrie_lucrare = [&](const char* nume, const Lucrare& l) {
        scrie(dir.filePath(QStringLiteral("lucrare/%1.json").arg(QString::fromLatin1(nume))),
              scrie_json(l.in_dict()));
    };
    scrie_lucrare("gol", Lucrare());

    auto contur = op("profil", {"D1", "C1"}, 19);
    contur->ordine = QStringLiteral("manual");
    // The reverse of the order in which the operation lists its shapes, so the manual order
    // differs from the plain one.
    contur->ordine_forme = {QStringLiteral("C1"), QStringLiteral("D1")};
    auto gauri = op("gaurire", {"C1"}, 8);
    gauri->ciocanire = 3;
    // The job keeps the tool in dictionary form, not a link to the list. The position needs at
    // least seven built-in tools.
    gauri->scula = scule::implicite()[6].in_dict();
    auto buzunar = op("buzunar", {"D1"}, 4);
    buzunar->mod = QStringLiteral("zigzag");
    buzunar->unghi = 30;
    buzunar->fata = 2;
    auto linie = op("profil", {"L1", "A1"}, 2);
    linie->parte = QStringLiteral("pe_linie");
    // The operation linie goes into this job and into the rotary one below, so a change to it
    // after this point could concern both.
    Lucrare doua(std::nullopt, {contur, gauri, buzunar, linie});
    doua.material.intoarcere = QStringLiteral("sus_jos");
    doua.material.dx2 = 1.5;
    doua.material.origine = QStringLiteral("centru");
    doua.material.z0 = QStringLiteral("masina");
    doua.material.martir = 3;
    scrie_lucrare("doua_fete", doua);

    // This operation lists no shapes and gives a layer instead, the other way to say what is to be
    // cut.
    auto strat = op("buzunar", {}, 3);
    strat->layer = QStringLiteral("CONTUR");
    strat->dogbone = true;
    Lucrare rot(std::nullopt, {linie, strat, op("gravura_v", {"D1"}, 3), op("relief", {"D1"}, 5)});
    rot.material.rotativ = true;
    rot.material.z0 = QStringLiteral("axa");
    rot.material.diametru = 30;
    scrie_lucrare("rotativ", rot);

    // 1e9 and 1e300 are finite, so JSON can hold them as numbers, which it cannot do for an
    // infinity. Squaring 1e300 already overflows a double. The last operation names a shape and a
    // layer that the harness's drawing is not said to have.
    auto adanc = op("profil", {"D1"}, 1e9);
    auto rampa = op("buzunar", {"D1"}, 6);
    rampa->rampa = 1e300;
    auto lipsa = op("profil", {"Nimic"}, 5);
    lipsa->layer = QStringLiteral("Sters");
    scrie_lucrare("margini", Lucrare(std::nullopt, {adanc, rampa, lipsa}));
}

} // namespace

// Tool databases of another CAM program, as the reader's tests build them,
// and the outline blobs of their form tools (first byte: the unit factor).
void baze_scule_(const QDir& dir) {
    dir.mkpath(QStringLiteral("vtdb"));
    dir.mkpath(QStringLiteral("profil_blob"));
    using baza_vtdb::Baza;
    // In these rows each piece begins where the one before ended: (0, 0), (3, 0), (3, 5), (6, 12).
    // Rows that begin with 2 carry one number more than those that begin with 1.
    const QByteArray linii = baza_vtdb::blob({{1, 0, 0, 3, 0}, {1, 3, 0, 3, 5}, {1, 3, 5, 6, 12}});
    const QByteArray arce = baza_vtdb::blob({{1, 0, 0, 2, 0}, {2, 2, 0, 6, 4, -0.4142},
                                             {2, 6, 4, 6, 10, 1.0}, {1, 6, 10, 6, 14}});
    const QByteArray fara_zero = baza_vtdb::blob({{1, 0, 0, 4, 1}, {2, 4, 1, 5, 9, 0.1}}, false);
    // Each blob is written twice, behind a 0 and behind a 1. The harness looks at the lowest bit
    // of that byte, so the pair runs the same outline at factor 1 and at 25.4.
    for (const auto& [nume, b] : {std::pair{"linii", linii}, std::pair{"arce", arce},
                                  std::pair{"fara_zero", fara_zero}})
        for (char k : {'\0', '\1'})
            scrie(dir.filePath(QStringLiteral("profil_blob/%1_%2").arg(QString::fromLatin1(nume)).arg(int(k))),
                  QByteArray(1, k) + b);
    const QString cale = dir.filePath(QStringLiteral("vtdb/plin.vtdb"));
    // The database is not written through scrie, which would replace the file, so one left by an
    // earlier run is deleted first.
    QFile::remove(cale);
    {
        Baza b(cale);
        b.rand("material", {{"id", int64_t(1)}, {"name", std::string("MDF")}});
        b.rand("material", {{"id", int64_t(2)}, {"name", std::string("Oak")}});
        b.rand("tool_tree_entry", {{"id", int64_t(1)}, {"name", std::string("Library")}});
        b.rand("tool_tree_entry", {{"id", int64_t(2)}, {"parent_group_id", int64_t(1)},
                                   {"name", std::string("Router")}});
        // The returned id ties the other rows to this tool: the second set of rates and the tree
        // entry below both use t1.
        const int64_t t1 =
            b.scula({{"tool_type", int64_t(1)}, {"units", int64_t(1)}, {"diameter", 0.25},
                     {"num_flutes", int64_t(2)}, {"notes", std::string("note")}},
                    {{"rate_units", int64_t(4)}, {"length_units", int64_t(1)},
                     {"spindle_speed", 18000.0}, {"feed_rate", 50.0}, {"plunge_rate", 10.0},
                     {"stepdown", 0.1}, {"stepover", 0.1}, {"tool_number", int64_t(3)}});
        b.date(t1, {{"rate_units", int64_t(0)}, {"feed_rate", 100.0}}, 1);
        // Parent 2 is the Router group, whose own parent is group 1, so this tool is found two
        // levels down, under Library and then Router.
        b.rand("tool_tree_entry", {{"parent_group_id", int64_t(2)}, {"tool_geometry_id", t1},
                                   {"sibling_order", int64_t(1)}});
        b.scula({{"tool_type", int64_t(3)}, {"diameter", 12.7}, {"included_angle", 60.0}},
                {{"feed_rate", 2.0}, {"rate_units", int64_t(5)}}, 2);
        b.scula({{"tool_type", int64_t(4)}, {"diameter", 3.175}, {"included_angle", 30.0},
                 {"flat_diameter", 0.5}});
        // Carries the arce outline inside a database, so the same blob is read here as a column
        // and in profil_blob on its own.
        b.scula({{"tool_type", int64_t(8)}, {"outline", arce}, {"name_format", std::string("Cove")}},
                {{"stepover", 2.0}});
        // Tool types not used by the tools above, each with a diameter and no cutting data.
        for (int64_t k : {0, 6, 9, 14})
            b.scula({{"tool_type", k}, {"diameter", 5.0}});
    }
    // The refusals' fixtures: text where a number goes, an infinite feed, a
    // loop of unnamed groups, and a file in WAL mode.
    const QString ostil = dir.filePath(QStringLiteral("vtdb/ostil.vtdb"));
    QFile::remove(ostil);
    {
        Baza b(ostil);
        // Groups 4 and 5 are each other's parent. The tool added below hangs under 4, so climbing
        // from it goes 4, 5, 4 and so on without reaching a root.
        b.rand("tool_tree_entry", {{"id", int64_t(4)}, {"parent_group_id", int64_t(5)}});
        b.rand("tool_tree_entry", {{"id", int64_t(5)}, {"parent_group_id", int64_t(4)}});
        const int64_t t = b.scula({{"tool_type", int64_t(1)}, {"diameter", 6.0}},
                                  {{"feed_rate", std::numeric_limits<double>::infinity()}});
        b.rand("tool_tree_entry", {{"parent_group_id", int64_t(4)}, {"tool_geometry_id", t}});
        // SQLite keeps this as text even in a numeric column, because "6mm" does not convert to a
        // number; a plain "6" could be turned into one.
        b.scula({{"tool_type", int64_t(1)}, {"diameter", std::string("6mm")}});
    }
    const QString wal = dir.filePath(QStringLiteral("vtdb/wal.vtdb"));
    QFile::remove(wal);
    {
        Baza b(wal);
        // SQLite records this mode in the database file itself, so it is still in force when the
        // file is opened later.
        b.sql("pragma journal_mode=wal;");
        b.scula({{"tool_type", int64_t(6)}, {"diameter", 5.0}});
    }
    const QString mic = dir.filePath(QStringLiteral("vtdb/gol.vtdb"));
    QFile::remove(mic);
    // Opened and closed at once with no rows added here, for a database without tools.
    Baza(mic).inchide();
}

// Fills the corpus folder given as the one argument. A wrong argument count returns 2 before
// anything is written. The folders come first, then the drawings that several seeds share, then
// the seeds of each harness; failed writes show on stderr and not in the result.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seminte <corpus folder>\n");
        return 2;
    }
    // The export writers lay out text and paint PDF pages.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform has to be set before this line, since Qt picks its platform plugin in the
    // constructor. The object must stay alive for the rest of main.
    QGuiApplication aplicatie(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Folders for the seeds written through scrie in main and in helpers that do not make their
    // own. mkpath is content with a folder that is already there, so a rerun is fine.
    for (const char* h : {"fisier", "calcul", "lipire", "formule", "nest_drept", "profil", "post",
                          "import_post", "nfp", "nesting", "lucrare", "program", "motor", "post_editor"})
        dir.mkpath(QString::fromLatin1(h));

    // Kept for the whole of main: the loops for the clipboard and for DXF hold pointers to this
    // document and to m.
    const Document mare = Document::from_dict(citeste_json(ostil::DESEN));
    const Document m = mic();
    const Document gol;
    // Both harnesses read drawing files, so they get the same seeds.
    for (const char* h : {"fisier", "calcul"}) {
        const QString d = dir.filePath(QString::fromLatin1(h));
        scrie(d + "/desen.quilv", text_fisier(mare));
        scrie(d + "/mic.quilv", text_fisier(m));
        scrie(d + "/gol.quilv", text_fisier(gol));
        seminte_limite(d);
    }
    // The clipboard holds the copied shapes' entries and their pictures.
    for (const auto& [nume, doc] : {std::pair{"desen", &mare}, std::pair{"mic", &m}}) {
        Json o = Json::object();
        // Set to an array up front, so a drawing without shapes would give an empty list rather
        // than null; p is made an object for the same reason.
        o["forme"] = Json::array();
        for (const FormaPtr& f : doc->forme)
            o["forme"].push_back(f->to_dict());
        Json p = Json::object();
        for (const auto& [k, v] : doc->poze)
            p[k.toStdString()] = v.toStdString();
        o["poze"] = std::move(p);
        scrie(dir.filePath(QStringLiteral("lipire/%1.json").arg(QString::fromLatin1(nume))),
              scrie_json(o));
    }
    // Good and bad input side by side: a decimal comma after an equals sign, a power of 2 to the
    // 128 that no 64-bit integer holds, a division by zero, an unfinished sum and ten nested
    // brackets.
    const char* formule[] = {"2*L + A.lat/3 - max(B.sus, 5)",
                             "=12,5",
                             "-(n ** 2) // 4 % 3",
                             "sin(30) + cos(pi) * sqrt(abs(-16))",
                             "round(2.5) + floor(-1.5) + ceil(0.1) + min(1, 2, 3)",
                             "2 ** 64 * 2 ** 64 - 1",
                             "1 / 0",
                             "L +",
                             "mare * 10",
                             "((((((((((1))))))))))"};
    // Numbers are padded to two digits, so the tenth formula sorts after the ninth when the files
    // are replayed in name order.
    int i = 0;
    for (const char* f : formule)
        scrie(dir.filePath(QStringLiteral("formule/%1.txt").arg(++i, 2, 10, QChar(u'0'))), f);

    // The strategies' cases are raw bytes for the region generator.
    seminte_trasee(dir.filePath(QStringLiteral("trasee")));
    // The shaping cases are raw bytes too.
    seminte_operatii(dir.filePath(QStringLiteral("operatii")));

    // Exported files that carry a drawing.
    seminte_desen_ascuns(dir.filePath(QStringLiteral("desen_ascuns")), m, gol);
    // Drawings of extreme values for everything that paints or writes one.
    seminte_export_desen(dir.filePath(QStringLiteral("export_desen")), mare);
    seminte_limite(dir.filePath(QStringLiteral("export_desen")));

    // The rectangle jobs of the property run, in the harness's byte form.
    for (uint64_t s = 0; s < 200; ++s)
        scrie(dir.filePath(QStringLiteral("nest_drept/%1.bin").arg(s, 3, 10, QChar(u'0'))),
              probleme_drept::codeaza(probleme_drept::aleatoare(s)));
    // The free-form jobs of the property run.
    for (uint64_t s = 0; s < 24; ++s)
        scrie(dir.filePath(QStringLiteral("nesting/%1.bin").arg(s, 2, 10, QChar(u'0'))),
              forme_octeti::codeaza(lucrari_forme::aleator(s)));
    // The sheet-nesting jobs of the validity run, then hostile ones: a NaN,
    // an infinity, doubled and closed rings, two points, 5,000 vertices,
    // every grain text and poisoned settings.
    for (unsigned s = 0; s < 20; ++s)
        scrie(dir.filePath(QStringLiteral("motor/%1.bin").arg(s, 2, 10, QChar(u'0'))),
              lucrari_placi::codeaza(lucrari_placi::aleatoare(s, s % 2 ? 0.0 : 4.0)));
    // Eight jobs, each with its own mix of faults. Their random seeds are 40 to 47, apart from the
    // 0 to 19 used above, so the pieces are not those of the valid jobs.
    for (unsigned s = 0; s < 8; ++s) {
        lucrari_placi::Lucrare l = lucrari_placi::aleatoare(40 + s, 3.0);
        // Job 6 is held at 0, where 6 % 5 would give 1; the others run through 0 to 4 and round
        // again.
        l.otrava_setari = static_cast<uint8_t>(s == 6 ? 0 : s % 5);
        // Adds one value for each piece the job has now. The pieces appended below come later and
        // get none; moving this loop after them would change that.
        for (size_t j = 0; j < l.piese.size(); ++j)
            l.otrava.push_back(static_cast<uint8_t>((j + s) % 5));
        // The piece is borrowed from a fresh job only to have a complete one to change; its
        // outline is replaced on the next line by two points, which enclose nothing.
        if (s == 5) l.piese.push_back(lucrari_placi::aleatoare(0, 0).piese[0]);
        if (s == 5) *l.piese.back()->outline = {{0, 0}, {10, 0}};
        if (s == 6) {
            // A circle of radius 150 about (200, 200), so it spans 50 to 350 both ways. The first
            // point is not repeated at the end.
            std::vector<Punct2> cerc;
            for (int k = 0; k < 5000; ++k)
                cerc.push_back({200 + 150 * std::cos(k * 2 * M_PI / 5000),
                                200 + 150 * std::sin(k * 2 * M_PI / 5000)});
            l.piese.push_back(lucrari_placi::aleatoare(0, 0).piese[0]);
            *l.piese.back()->outline = cerc;
        }
        // Pieces with an odd index get a grain, the appended ones included. For s = 0, pieces 1,
        // 3, 5, 7 and 9 would take texts 1, 3, 0, 2 and 4, so five such pieces see the whole
        // table.
        for (size_t j = 0; j < l.piese.size(); ++j)
            if (j % 2) {
                l.piese[j]->has_grain = true;
                l.piese[j]->grain = lucrari_placi::FIBRE[(j + s) % 5];
            }
        scrie(dir.filePath(QStringLiteral("motor/ostil%1.bin").arg(s)), lucrari_placi::codeaza(l));
    }
    // Rings for the primitives: the test's outlines and the hostile ones.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // In order: a plain square, the same square clockwise and closed, a ring with an inward
    // corner, four points on one line, doubled points, a NaN, infinities, and a ring that crosses
    // its own path and whose closing edge runs back along the first.
    std::vector<std::vector<Punct2>> inele = {
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
        {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}},
        {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}},
        {{0, 0}, {nan, 0}, {1, 1}, {0, 1}},
        {{0, 0}, {inf, 0}, {1, -inf}, {0, 1}},
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {4, 0}},
    };
    // Only the outer ring of each shape is taken, so a hole would not reach the seed.
    for (const auto& g : {forme_test::forma_l(0, 0, 300, 200, 60),
                          forme_test::stea(0, 0, 7, 100, 30), forme_test::roata(0, 0, 10, 6, 15)})
        inele.push_back(geos::puncte(geos::exterior(g.get())));
    // 6000 points on a radius of 100 give edges of about 0.1, a long ring of very short steps.
    std::vector<Punct2> cerc;
    for (int k = 0; k < 6000; ++k)
        cerc.push_back({100 * std::cos(k * 2 * M_PI / 6000), 100 * std::sin(k * 2 * M_PI / 6000)});
    inele.push_back(cerc);
    int k = 0;
    for (const auto& r : inele)
        scrie(dir.filePath(QStringLiteral("nfp/%1.bin").arg(++k, 2, 10, QChar(u'0'))),
              forme_octeti::inel_octeti(r));
    // Footprints: a spike from the first vertex, two squares joined there
    // and back, a bow tie, a star, a ring gone round twice; near and far,
    // from several vertices.
    dir.mkpath(QStringLiteral("amprenta"));
    // In the second ring the line between (40, 20) and (100, 20) is walked both ways, so the
    // squares join without adding area. The last goes twice round an 80 by 80 square, so a signed
    // area sum gives 12800 instead of 6400.
    std::vector<std::vector<Punct2>> amprente = {
        {{-100, -100}, {0, 0}, {100, 0}, {0, 100}, {0, 0}},
        {{0, 0}, {40, 0}, {40, 20}, {100, 20}, {100, 0}, {140, 0}, {140, 40}, {100, 40},
         {100, 20}, {40, 20}, {40, 40}, {0, 40}},
        {{0, 0}, {50, 50}, {100, 0}, {130, -30}, {100, 0}, {100, 100}, {50, 50}, {0, 100}},
        {{0, 0}, {80, 0}, {80, 80}, {0, 80}, {0, 0}, {80, 0}, {80, 80}, {0, 80}},
    };
    std::vector<Punct2> stea;
    // Stepping 50 places on 101 points turns about 178 degrees each time. 50 and 101 share no
    // factor, so each point is visited once before the ring closes, with edges crossing near the
    // centre.
    for (int j = 0; j < 101; ++j)
        stea.push_back({90 * std::cos(j * 50 * 2 * M_PI / 101), 90 * std::sin(j * 50 * 2 * M_PI / 101)});
    amprente.push_back(stea);
    // k numbers the files and also picks the second byte. With three values of loc for each ring,
    // k % 3 stays in step with them: 0 goes with 0, 6 with 1 and 0x35 with 2. Five rings give
    // files 01 to 15.
    k = 0;
    for (const auto& r : amprente)
        for (const uint8_t loc : {uint8_t{0}, uint8_t{6}, uint8_t{0x35}}) {
            // Two leading bytes, then the ring in the same byte form as the nfp seeds.
            QByteArray b;
            b.append(static_cast<char>(loc));
            b.append(static_cast<char>(k % 3));
            b.append(forme_octeti::inel_octeti(r));
            scrie(dir.filePath(QStringLiteral("amprenta/%1.bin").arg(++k, 2, 10, QChar(u'0'))), b);
        }
    // This helper and the five after it rely on folders made at the start of main; those called at
    // the end make their own.
    profiluri_(dir);
    programe_(dir);
    posturi_(dir);
    pp_(dir);
    editor_post_(dir);
    lucrari_(dir);
    // DXF files as the writer makes them, in both curve modes, beside the
    // ones ezdxf wrote.
    dir.mkpath(QStringLiteral("dxf"));
    for (const QString& mod : {dxf_io::ARCE, dxf_io::SPLINE}) {
        // The curve mode is a setting shared by the whole program, not an argument of the writer,
        // so it has to be set before each round of writing.
        dxf_io::CURBE.mod = mod;
        for (const auto& [nume, doc] : {std::pair{"desen", &mare}, std::pair{"mic", &m}}) {
            const QString cale =
                dir.filePath(QStringLiteral("dxf/scris_%1_%2.dxf").arg(QString::fromLatin1(nume), mod));
            // The first drawing comes from the hostile set, so the writer may refuse it. The
            // refusal is printed and the other drawings are still written.
            try {
                dxf_io::scrie(*doc, cale, QSet<QString>{QStringLiteral("CONTUR"),
                                                        QStringLiteral("GAURI"), QStringLiteral("Piese")});
            } catch (const Eroare& e) {
                std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(cale), e.what());
            }
        }
    }
    // Puts the default mode back, so that the last mode of the loop does not carry over to the DXF
    // files written next.
    dxf_io::CURBE = dxf_io::Curbe{};
    // Form-tool drawings as their writer makes them: the default profile and
    // a pointed one.
    dir.mkpath(QStringLiteral("profil_dxf"));
    // The pointed profile starts at radius 0, widens to 4 at height 6 and rises straight to 15,
    // with no flat at the tip.
    for (const auto& [nume, profil] :
         {std::pair{"implicit", scule::profil_implicit()},
          std::pair{"varf", std::vector<scule::PunctProfil>{{0, 0}, {4, 6}, {4, 15}}}}) {
        scule::Scula s;
        s.nume = QString::fromLatin1(nume);
        s.tip = QStringLiteral("forma");
        s.pune_profil(profil);
        // The tool's name doubles as the file name, so it must stay plain enough for a path.
        profil_scula::scrie_dxf(s, dir.filePath(QStringLiteral("profil_dxf/%1.dxf").arg(s.nume)));
    }
    stl_(dir);
    imagini_(dir);
    reliefuri_(dir);
    baze_scule_(dir);
    return 0;
}
