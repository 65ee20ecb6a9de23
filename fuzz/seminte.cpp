// Writes the seed inputs of the harnesses, each made by the program's own
// writer: drawings as they are saved, clipboard data as copying leaves it,
// formulas as users type them, the property runs' nesting jobs, DXF files as
// the DXF writer makes them, and exported files that carry a drawing. Run once
// after a change of the file layout: fuzz_seminte <folder of fuzz/corpus>.

#include "cam/lucrare.h"
#include "cam/profiluri.h"
#include "cam/scule.h"
#include "comun/ostil.h"
#include "model/model.h"
#include "nesting/forme_octeti.h"
#include "nesting/probleme_drept.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"
#include "schimb/pdf_atasate.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace model;

namespace {

void scrie(const QString& cale, const QByteArray& b) {
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(cale));
}

Document mic() {
    Document d;
    d.variabile = {{"L", "100"}, {"H", "L/2"}};
    auto r = std::make_shared<Forma>("D1", "dreptunghi", "CONTUR",
                                     Campuri{{"x", "0"}, {"y", "0"}, {"w", "L"}, {"h", "H"}});
    auto c = std::make_shared<Forma>("C1", "cerc", "CONTUR",
                                     Campuri{{"cx", "D1.dr + 10"}, {"cy", "D1.my"}, {"r", "5"}});
    c->cote.seteaza("st", {"D1", QString("dr"), QString("5")});
    auto p = std::make_shared<Forma>("P1", "polilinie", "Piese", Campuri{{"x", "D1.st"}});
    p->puncte = {{"0", "0", "0"},
                 {"20", "0", "0.4142"},
                 {"20", "10", "1000000"},
                 {"10", "15", "1000000"},
                 {"0", "10", "0", "2", "rotunjire"}};
    p->inchisa = true;
    d.forme.append(r);
    d.forme.append(c);
    d.forme.append(p);
    d.asigura_layer("Piese");
    return d;
}

// The painter layers of a drawing as the export writes them: a filled
// outline with an arc, a stroked curve and a text.
export_vector::Straturi straturi() {
    export_vector::Strat a;
    export_vector::_adauga_varfuri(a.cale, {{0, 0, 0}, {40, 0, 0.4142}, {40, 20, 0}, {0, 20, 0}},
                                   true);
    a.umplere = "#1f5fbf";
    a.opacitate = 0.5;
    a.contur = "#000000";
    export_vector::Strat b;
    b.cale.moveTo(0, 30);
    b.cale.cubicTo(10, 50, 30, 10, 40, 30);
    b.contur = "#80c0392b";
    b.grosime = 0.5;
    export_vector::Strat t;
    t.cale = export_vector::_cale_text("Q1", "", 5, 5, 8, 15);
    t.umplere = "#000000";
    return {a, b, t};
}

// The seed of the drawing reader: its suffix byte, then the file.
void scrie_purtator(const QString& cale, char sufix, const QString& fisier) {
    QFile f(fisier);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fisier));
        return;
    }
    scrie(cale, QByteArray(1, sufix) + f.readAll());
}

// A PDF made by qpdf alone that carries a drawing as an attachment.
void pdf_qpdf(const QString& cale, const QByteArray& json) {
    const std::string pdf =
        pdf_atasate::gol_cu_atasat("desen.quilv", "desen.quilv", json.toStdString());
    scrie(cale, QByteArray(pdf.data(), static_cast<qsizetype>(pdf.size())));
}

// Machine profiles as the store writes them and as an export carries them.
void profiluri_(const QDir& dir) {
    using profiluri::Profil;
    const auto scrie_profil = [&](const char* nume, const Json& d) {
        scrie(dir.filePath(QStringLiteral("profil/%1.qvprofil").arg(QString::fromLatin1(nume))),
              scrie_json(d, capat_linie()));
    };
    Profil implicit;
    implicit.nume = QStringLiteral("My machine");
    implicit.materiale = scule::materiale_implicite();
    for (const scule::Scula& s : scule::implicite())
        implicit.scule.push_back(s.in_dict());
    scrie_profil("implicit", implicit.in_dict());

    Profil cu_date;
    cu_date.nume = QStringLiteral("Mașină CNC");
    cu_date.post = QStringLiteral("Gen");
    cu_date.masa = {1220.0, 2440.0};
    cu_date.materiale = {QStringLiteral("MDF"), QStringLiteral("PAL")};
    scule::Scula v = scule::implicite()[3];
    v.date = citeste_json(R"({"MDF": {"turatie": "16000", "f_taiere": 4500, "extra": 1}})");
    scule::Scula f;
    f.nume = QStringLiteral("Form");
    f.tip = QStringLiteral("forma");
    f.pune_profil({{0, 0}, {3, 0}, {3, 2}, {6, 8}});
    cu_date.scule = {v.in_dict(), f.in_dict()};
    cu_date.sabloane = citeste_json(R"({"Contur": {"adancime": 18.5, "treceri": [1, 2]}})");
    cu_date.material["grosime"] = 12.5;
    scrie_profil("date", cu_date.in_dict());

    Json exportat = cu_date.in_dict();
    Json def = {{"format", "qvpost"}, {"nume", "Gen"}, {"spatiu", " "}};
    def["posturi"] = Json::array({{{"nume", "Generic"},
                                   {"scule", {1, 99}},
                                   {"inceput", {"G90", "[S] M03"}},
                                   {"sfarsit", {"M30"}}}});
    exportat["postprocesor"] = def;
    scrie_profil("export", exportat);
    Json alt = exportat;
    alt["postprocesor"]["nume"] = "Nou";
    scrie_profil("export_nou", alt);
}

// Post-processor definitions: the built-in ones as the library writes them,
// and a few that take other paths through the writer.
void posturi_(const QDir& dir) {
    const QDir sursa(QStringLiteral(QUILVANE_SURSA_SEMINTE));
    const QDir kit(sursa.filePath(QStringLiteral("resurse/post")));
    for (const QString& n : kit.entryList({QStringLiteral("*.qvpost")}, QDir::Files, QDir::Name)) {
        QFile f(kit.filePath(n));
        if (!f.open(QIODevice::ReadOnly)) continue;
        scrie(dir.filePath(QStringLiteral("post/") + n), scrie_json(citeste_json(f.readAll()), capat_linie()));
    }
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
    int i = 0;
    for (const char* d : alte)
        scrie(dir.filePath(QStringLiteral("post/alt%1.qvpost").arg(++i)),
              scrie_json(citeste_json(QByteArray(d)), capat_linie()));
}

// Another package's post files, small ones that take the reader's and the
// conversion's paths; the test fixtures of tests/cam/pp are replayed beside them.
void pp_(const QDir& dir) {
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

// CAM jobs as the job writes them, over the shapes of the harness's drawing
// (D1, C1, L1, A1): every kind, both sides, a cylinder, the manual order,
// and the values the job must bound.
void lucrari_(const QDir& dir) {
    using lucrare::Lucrare;
    using lucrare::Operatie;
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
    contur->ordine_forme = {QStringLiteral("C1"), QStringLiteral("D1")};
    auto gauri = op("gaurire", {"C1"}, 8);
    gauri->ciocanire = 3;
    gauri->scula = scule::implicite()[6].in_dict();
    auto buzunar = op("buzunar", {"D1"}, 4);
    buzunar->mod = QStringLiteral("zigzag");
    buzunar->unghi = 30;
    buzunar->fata = 2;
    auto linie = op("profil", {"L1", "A1"}, 2);
    linie->parte = QStringLiteral("pe_linie");
    Lucrare doua(std::nullopt, {contur, gauri, buzunar, linie});
    doua.material.intoarcere = QStringLiteral("sus_jos");
    doua.material.dx2 = 1.5;
    doua.material.origine = QStringLiteral("centru");
    doua.material.z0 = QStringLiteral("masina");
    doua.material.martir = 3;
    scrie_lucrare("doua_fete", doua);

    auto strat = op("buzunar", {}, 3);
    strat->layer = QStringLiteral("CONTUR");
    strat->dogbone = true;
    Lucrare rot(std::nullopt, {linie, strat, op("gravura_v", {"D1"}, 3), op("relief", {"D1"}, 5)});
    rot.material.rotativ = true;
    rot.material.z0 = QStringLiteral("axa");
    rot.material.diametru = 30;
    scrie_lucrare("rotativ", rot);

    auto adanc = op("profil", {"D1"}, 1e9);
    auto rampa = op("buzunar", {"D1"}, 6);
    rampa->rampa = 1e300;
    auto lipsa = op("profil", {"Nimic"}, 5);
    lipsa->layer = QStringLiteral("Sters");
    scrie_lucrare("margini", Lucrare(std::nullopt, {adanc, rampa, lipsa}));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seminte <corpus folder>\n");
        return 2;
    }
    // The export writers lay out text and paint PDF pages.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicatie(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    for (const char* h : {"fisier", "calcul", "lipire", "formule", "nest_drept", "profil", "post",
                          "import_post", "nfp", "nesting", "lucrare"})
        dir.mkpath(QString::fromLatin1(h));
    dir.mkpath(QStringLiteral("desen_ascuns"));

    const Document mare = Document::from_dict(citeste_json(ostil::DESEN));
    const Document m = mic();
    const Document gol;
    for (const char* h : {"fisier", "calcul"}) {
        const QString d = dir.filePath(QString::fromLatin1(h));
        scrie(d + "/desen.quilv", text_fisier(mare));
        scrie(d + "/mic.quilv", text_fisier(m));
        scrie(d + "/gol.quilv", text_fisier(gol));
    }
    // The clipboard holds the copied shapes' entries and their pictures.
    for (const auto& [nume, doc] : {std::pair{"desen", &mare}, std::pair{"mic", &m}}) {
        Json o = Json::object();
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
    int i = 0;
    for (const char* f : formule)
        scrie(dir.filePath(QStringLiteral("formule/%1.txt").arg(++i, 2, 10, QChar(u'0'))), f);

    // Exported files that carry a drawing, and one PDF attached by qpdf alone.
    QTemporaryDir tmp;
    const export_vector::Straturi s = straturi();
    const QString d = dir.filePath(QStringLiteral("desen_ascuns"));
    export_vector::scrie_svg(tmp.filePath("m.svg"), s, &m);
    export_vector::scrie_eps(tmp.filePath("m.eps"), s, &m);
    export_vector::scrie_pdf(tmp.filePath("m.pdf"), s, &m);
    export_vector::scrie_pdf_foi(tmp.filePath("f.pdf"), s,
                                 export_vector::aseaza(export_vector::cutie(s), "A4", 5.0), &gol);
    export_vector::scrie_svg(tmp.filePath("fara.svg"), s);
    pdf_qpdf(tmp.filePath("q.pdf"), scrie_json(m.to_dict()));
    scrie_purtator(d + "/mic.svg", 0, tmp.filePath("m.svg"));
    scrie_purtator(d + "/mic.eps", 1, tmp.filePath("m.eps"));
    scrie_purtator(d + "/mic.pdf", 2, tmp.filePath("m.pdf"));
    scrie_purtator(d + "/foi.pdf", 2, tmp.filePath("f.pdf"));
    scrie_purtator(d + "/fara.svg", 0, tmp.filePath("fara.svg"));
    scrie_purtator(d + "/qpdf.pdf", 2, tmp.filePath("q.pdf"));

    // The rectangle jobs of the property run, in the harness's byte form.
    for (uint64_t s = 0; s < 200; ++s)
        scrie(dir.filePath(QStringLiteral("nest_drept/%1.bin").arg(s, 3, 10, QChar(u'0'))),
              probleme_drept::codeaza(probleme_drept::aleatoare(s)));
    // The free-form jobs of the property run.
    for (uint64_t s = 0; s < 24; ++s)
        scrie(dir.filePath(QStringLiteral("nesting/%1.bin").arg(s, 2, 10, QChar(u'0'))),
              forme_octeti::codeaza(lucrari_forme::aleator(s)));
    // Rings for the primitives: the test's outlines and the hostile ones.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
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
    for (const auto& g : {forme_test::forma_l(0, 0, 300, 200, 60),
                          forme_test::stea(0, 0, 7, 100, 30), forme_test::roata(0, 0, 10, 6, 15)})
        inele.push_back(geos::puncte(geos::exterior(g.get())));
    std::vector<Punct2> cerc;
    for (int k = 0; k < 6000; ++k)
        cerc.push_back({100 * std::cos(k * 2 * M_PI / 6000), 100 * std::sin(k * 2 * M_PI / 6000)});
    inele.push_back(cerc);
    int k = 0;
    for (const auto& r : inele)
        scrie(dir.filePath(QStringLiteral("nfp/%1.bin").arg(++k, 2, 10, QChar(u'0'))),
              forme_octeti::inel_octeti(r));
    profiluri_(dir);
    posturi_(dir);
    pp_(dir);
    lucrari_(dir);
    // DXF files as the writer makes them, in both curve modes, beside the
    // ones ezdxf wrote.
    dir.mkpath(QStringLiteral("dxf"));
    for (const QString& mod : {dxf_io::ARCE, dxf_io::SPLINE}) {
        dxf_io::CURBE.mod = mod;
        for (const auto& [nume, doc] : {std::pair{"desen", &mare}, std::pair{"mic", &m}}) {
            const QString cale =
                dir.filePath(QStringLiteral("dxf/scris_%1_%2.dxf").arg(QString::fromLatin1(nume), mod));
            try {
                dxf_io::scrie(*doc, cale, QSet<QString>{QStringLiteral("CONTUR"),
                                                        QStringLiteral("GAURI"), QStringLiteral("Piese")});
            } catch (const Eroare& e) {
                std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(cale), e.what());
            }
        }
    }
    dxf_io::CURBE = dxf_io::Curbe{};
    return 0;
}
