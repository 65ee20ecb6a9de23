// The R2010 drawing in memory: header, tables, blocks, model space and the
// objects of a new drawing, each record with a handle of its own and its
// owner's, written out once as DXF text.

#include "baza/numere.h"
#include "limbi/limbi.h"
#include "schimb/dxf_io.h"

#include <QSaveFile>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dxf_io {

namespace {

// Unwritable numbers and failed saves both leave through here, so a caller of `salveaza` or of a
// drawing method catches one exception type for either.
[[noreturn]] void nu_se_scrie(const QString& motiv) {
    throw model::EroareFisier(limbi::tr("The file could not be written: {e}", {{"e", motiv}}));
}

// The largest magnitude written: beyond it a double has no digit after the point.
constexpr double MAX_NUMAR = 4503599627370496.0; // 2^52

// A number as DXF text into `b` (at least 400 bytes); its length.
size_t numar_in(double x, char* b) {
    // Refused first, because a NaN fails every comparison below and would otherwise be reported as
    // too large.
    if (!std::isfinite(x)) nu_se_scrie(limbi::tr("a value is not a finite number"));
    char* e;
    // The bound keeps x * 1e10 under 4e15, below 2^52, so the scaled value plus its rounding half
    // still fits a double and the integer conversion cannot overflow.
    if (std::fabs(x) < 400000.0) {
        // Drawing sizes: the ten decimals of a whole count of 1e-10, by hand.
        const double m = x * 1e10;
        // The cast drops the fraction, so adding a half with the number's own sign rounds to
        // nearest, halves away from zero. -1.5 gives k = -15000000000, then whole part 1 and
        // fraction 5000000000. A tiny value such as -1e-12 gives k = 0 and so gets no minus sign.
        const auto k = static_cast<int64_t>(m < 0 ? m - 0.5 : m + 0.5);
        const uint64_t u = static_cast<uint64_t>(k < 0 ? -k : k);
        char* p = b;
        if (k < 0) *p++ = '-';
        const auto r = std::to_chars(p, b + 400, u / 10000000000ULL);
        p = r.ptr;
        *p++ = '.';
        // Filled from the right over a fixed ten places, which keeps the zeros after the point:
        // for 0.05 the remainder is 500000000 and the text 0500000000.
        uint64_t f = u % 10000000000ULL;
        for (int i = 9; i >= 0; --i) {
            p[i] = static_cast<char>('0' + f % 10);
            f /= 10;
        }
        e = p + 10;
    } else {
        // Past the digits a double holds, a plain decimal only adds noise,
        // hundreds of figures of it, and CAM readers take no exponent.
        if (!(std::fabs(x) < MAX_NUMAR))
            nu_se_scrie(
                limbi::tr("a value is too large for a DXF file: {v}", {{"v", numere::reprQ(x)}}));
        e = std::to_chars(b, b + 400, x, std::chars_format::fixed, 10).ptr;
    }
    // Both branches have written a point, and it stops this loop before it can eat zeros of the
    // whole part. 12.5000000000 becomes 12.5, while 3.0000000000 shrinks to "3." and gets one zero
    // back below.
    while (e[-1] == '0')
        --e;
    if (e[-1] == '.') *e++ = '0';
    size_t n = static_cast<size_t>(e - b);
    if (n == 4 && std::memcmp(b, "-0.0", 4) == 0) {
        std::memcpy(b, "0.0", 3);
        n = 3;
    }
    return n;
}

// One record's groups, code and value per line.
class Grupuri {
public:
    // The value is copied as it stands. A line break inside it would end the value early and shift
    // every later code and value pair, so free text must pass through `_text_dxf_curat` or
    // `_nume_layer` first.
    void g(int cod, std::string_view v) {
        cod_(cod);
        o_.append(v.data(), static_cast<qsizetype>(v.size()));
        o_.append('\n');
    }
    void g(int cod, const QString& v) {
        const QByteArray u = v.toUtf8();
        g(cod, std::string_view(u.constData(), static_cast<size_t>(u.size())));
    }
    // A literal matches this overload without a user-defined conversion, so it goes straight to
    // the bytes and not through a QString.
    void g(int cod, const char* v) { g(cod, std::string_view(v)); }
    void n(int cod, double x) {
        char b[400];
        const size_t k = numar_in(x, b);
        g(cod, std::string_view(b, k));
    }
    void i(int cod, int64_t x) {
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, x);
        g(cod, std::string_view(b, static_cast<size_t>(r.ptr - b)));
    }
    // Handles are hexadecimal in DXF. `to_chars` gives lower-case digits, so they are raised
    // afterwards: 31 is written as 1F.
    void h(int cod, uint64_t x) {
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, x, 16);
        for (char* c = b; c < r.ptr; ++c)
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        g(cod, std::string_view(b, static_cast<size_t>(r.ptr - b)));
    }
    // DXF puts y at the x code plus 10 and z at plus 20, so code 11 produces groups 11, 21 and 31.
    // The drawing is flat, hence the constant z.
    void p(int cod, Punct2 q) {
        n(cod, q.x);
        n(cod + 10, q.y);
        g(cod + 20, "0.0");
    }
    QByteArray& date() { return o_; }
    const QByteArray& date() const { return o_; }

private:
    // The code right-aligned in three places, as DXF writers lay it out.
    void cod_(int cod) {
        char b[8];
        int k = 0;
        char c[6];
        int n = 0;
        // Digits come out last first and are turned round below. The loop tests at its end so that
        // code 0 still yields one digit: 0 becomes two spaces and "0", 1040 stays "1040" without
        // padding. The code must not be negative and may have at most five digits.
        do {
            c[n++] = static_cast<char>('0' + cod % 10);
            cod /= 10;
        } while (cod > 0 && n < 5);
        for (int s = n; s < 3; ++s)
            b[k++] = ' ';
        while (n > 0)
            b[k++] = c[--n];
        b[k++] = '\n';
        o_.append(b, k);
    }
    QByteArray o_;
};

// A layer waiting for the LAYER table. The name is already cleaned and the colour clamped when
// stored; the line type stays as the caller gave it and is resolved on writing.
struct Layer {
    QString nume;
    int aci = 7;
    QString tip_linie;
    uint64_t h = 0;
};

// The anonymous block behind one dimension: handles for its block record, its BLOCK and its
// ENDBLK, plus its graphics already formatted. It is held back because the record goes in the
// tables and the rest in the blocks section, both ahead of the entities.
struct BlocCota {
    QString nume;
    uint64_t inregistrare = 0, inceput = 0, sfarsit = 0;
    Grupuri entitati;
};

} // namespace

// The drawing's whole state. Entities are turned into text as soon as they are added, while layers
// and dimension blocks stay as records, since the tables that list them need their final count.
// `text_fisier` joins the two.
struct DesenDxf::Date {
    // The next free handle. Counting starts at 1 because 0 is written where a record has no owner
    // or no layout. Handles are not reused, so the counter stays above every one given out.
    uint64_t urmator = 1;
    uint64_t nou() { return urmator++; }

    // Tables and their records.
    uint64_t t_vport, t_ltype, t_layer, t_style, t_view, t_ucs, t_appid, t_dimstyle, t_block;
    uint64_t vport, lt_byblock, lt_bylayer, lt_continuous, lt_center, style, appid, dimstyle;
    // Model-space entities name `br_model` as their owner. The `b_` and `e_` handles belong to the
    // BLOCK and ENDBLK of the same space.
    uint64_t br_model, br_hartie, b_model, e_model, b_hartie, e_hartie;
    uint64_t dict, d_group, d_plot, placeholder, d_layout, l_model, l_hartie;
    std::vector<Layer> layere;
    std::vector<BlocCota> cote;
    Grupuri msp;
    int64_t n_entitati = 0;
    double dimlfac = 1.0;

    // The fixed records get their handles before any entity exists, so they can be named as owners
    // long before they are written. Nine tables take 1 to 9, `br_model` gets 18 (written 12),
    // layer 0 gets 31 (1F), and the first added layer or entity starts at 32 (20).
    Date() {
        t_vport = nou();
        t_ltype = nou();
        t_layer = nou();
        t_style = nou();
        t_view = nou();
        t_ucs = nou();
        t_appid = nou();
        t_dimstyle = nou();
        t_block = nou();
        vport = nou();
        lt_byblock = nou();
        lt_bylayer = nou();
        lt_continuous = nou();
        lt_center = nou();
        style = nou();
        appid = nou();
        dimstyle = nou();
        br_model = nou();
        br_hartie = nou();
        b_model = nou();
        e_model = nou();
        b_hartie = nou();
        e_hartie = nou();
        dict = nou();
        d_group = nou();
        d_plot = nou();
        placeholder = nou();
        d_layout = nou();
        l_model = nou();
        l_hartie = nou();
        // Layer 0 must exist from the start: the header makes it current and the BLOCK and ENDBLK
        // records lie on it.
        layere.push_back({QStringLiteral("0"), 7, QStringLiteral("Continuous"), nou()});
    }

    // Case is ignored, and an unknown name falls back to the continuous line, so a layer cannot
    // refer to a line type that the LTYPE table lacks.
    uint64_t tip_linie(const QString& nume) const {
        if (nume.compare(u"ByBlock", Qt::CaseInsensitive) == 0) return lt_byblock;
        if (nume.compare(u"ByLayer", Qt::CaseInsensitive) == 0) return lt_bylayer;
        if (nume.compare(u"CENTER", Qt::CaseInsensitive) == 0) return lt_center;
        return lt_continuous;
    }

    // The groups every entity opens with.
    void entitate(Grupuri& o, const char* tip, uint64_t proprietar, const Atribute& a) {
        o.g(0, tip);
        o.h(5, nou());
        o.h(330, proprietar);
        o.g(100, "AcDbEntity");
        // The same cleaning as in `adauga_layer`, so that an entity on "a/b" and the layer added
        // as "a/b" both end up as "a_b" and still match.
        o.g(8, _nume_layer(a.layer));
        // Line weight and true colour are written only when set; without these groups the entity
        // takes them from its layer.
        if (a.grosime) o.i(370, *a.grosime);
        if (a.culoare) o.i(420, *a.culoare);
    }
    // Has to come before an entity's own groups, since it writes the type line that starts the
    // record. Only entities added here are counted; the graphics inside a dimension block call
    // `entitate` directly and stay out of the total.
    void in_msp(const char* tip, const Atribute& a) {
        entitate(msp, tip, br_model, a);
        ++n_entitati;
    }
};

// ---- texts and numbers ----

QString _text_dxf_curat(const QString& s) {
    // Replaces one character by one space, so the length is kept: a text of two lines becomes one
    // line with a space at the break.
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return r;
}

// Different names can meet after cleaning, as "a/b" and "a:b" both give "a_b". An empty name
// becomes "_", and cleaning a cleaned name changes nothing.
QString _nume_layer(const QString& s) {
    QString r = _text_dxf_curat(s);
    for (QChar& c : r)
        if (QStringView(u"<>/\\\":;?*|=,").contains(c)) c = u'_';
    return r.isEmpty() ? QStringLiteral("_") : r;
}

std::string _numar(double x) {
    char b[400];
    return std::string(b, numar_in(x, b));
}

// ---- the drawing ----

DesenDxf::DesenDxf() : d_(std::make_unique<Date>()) {}
DesenDxf::~DesenDxf() = default;

// Compares the cleaned name without regard to case, as layer names in DXF are case-insensitive.
bool DesenDxf::are_layer(const QString& nume) const {
    const QString n = _nume_layer(nume);
    for (const Layer& l : d_->layere)
        if (l.nume.compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Does not look for an existing layer of that name, so ask `are_layer` first; "0" is already
// there. A colour outside 1 to 255 is moved to the nearer end: 0 becomes 1 and 300 becomes 255.
void DesenDxf::adauga_layer(const QString& nume, int aci, const QString& tip_linie) {
    d_->layere.push_back({_nume_layer(nume), std::clamp(aci, 1, 255), tip_linie, d_->nou()});
}

// The number is formatted only for its checks, so a factor that cannot be written is refused here
// and the old one kept. The factor is read when the text is built, so it also holds for dimensions
// added earlier.
void DesenDxf::seteaza_dimlfac(double k) {
    (void)_numar(k);
    d_->dimlfac = k;
}

void DesenDxf::linie(Punct2 a, Punct2 b, const Atribute& at) {
    Grupuri& o = d_->msp;
    d_->in_msp("LINE", at);
    o.g(100, "AcDbLine");
    o.p(10, a);
    o.p(11, b);
}

void DesenDxf::cerc(Punct2 c, double r, const Atribute& a) {
    Grupuri& o = d_->msp;
    d_->in_msp("CIRCLE", a);
    o.g(100, "AcDbCircle");
    o.p(10, c);
    o.n(40, r);
}

// An ARC is a circle with a second section: centre and radius belong under the circle's marker,
// the angles, in degrees, under the arc's.
void DesenDxf::arc(Punct2 c, double r, double a1, double a2, const Atribute& a) {
    Grupuri& o = d_->msp;
    d_->in_msp("ARC", a);
    o.g(100, "AcDbCircle");
    o.p(10, c);
    o.n(40, r);
    o.g(100, "AcDbArc");
    o.n(50, a1);
    o.n(51, a2);
}

// `axa` is the major axis as a vector from the centre, not a point of the drawing. `t1` and `t2`
// are ellipse parameters in radians, unlike the degrees of `arc`.
void DesenDxf::elipsa(Punct2 c, Punct2 axa, double raport, double t1, double t2,
                      const Atribute& a) {
    Grupuri& o = d_->msp;
    d_->in_msp("ELLIPSE", a);
    o.g(100, "AcDbEllipse");
    o.p(10, c);
    o.p(11, axa);
    o.g(210, "0.0");
    o.g(220, "0.0");
    o.g(230, "1.0");
    o.n(40, raport);
    o.n(41, t1);
    o.n(42, t2);
}

void DesenDxf::polilinie(const geometrie::Varfuri& vf, bool inchisa, const Atribute& a) {
    Grupuri& o = d_->msp;
    d_->in_msp("LWPOLYLINE", a);
    o.g(100, "AcDbPolyline");
    o.i(90, static_cast<int64_t>(vf.size()));
    o.i(70, inchisa ? 1 : 0);
    o.g(43, "0.0");
    for (const Punct3& p : vf) {
        o.n(10, p.x);
        o.n(20, p.y);
        // A bulge belongs to the vertex written just before it, so it must follow that vertex's
        // coordinates. A missing one reads as 0, a straight segment.
        if (p.b != 0) o.n(42, p.b);
    }
}

void DesenDxf::spline(const BSpline& s, const Atribute& a) {
    Grupuri& o = d_->msp;
    d_->in_msp("SPLINE", a);
    o.g(100, "AcDbSpline");
    o.g(210, "0.0");
    o.g(220, "0.0");
    o.g(230, "1.0");
    // Flag 8 marks a planar curve, neither periodic nor rational, and no weights are written. The
    // counts that follow should satisfy knots = control points + degree + 1, for example 8 knots
    // for 4 points at degree 3; this is not checked here.
    o.i(70, 8);
    o.i(71, s.grad);
    o.i(72, static_cast<int64_t>(s.noduri.size()));
    o.i(73, static_cast<int64_t>(s.control.size()));
    o.i(74, 0);
    o.g(42, "0.0000000001");
    o.g(43, "0.0000000001");
    for (const double k : s.noduri)
        o.n(40, k);
    for (const Punct2& p : s.control)
        o.p(10, p);
}

void DesenDxf::text(const QString& s, Punct2 p, double h, double unghi, double lat,
                    const Atribute& a) {
    Grupuri& o = d_->msp;
    d_->in_msp("TEXT", a);
    o.g(100, "AcDbText");
    o.p(10, p);
    o.n(40, h);
    o.g(1, _text_dxf_curat(s));
    // A turn is a turn: the exact remainder, however large the angle.
    o.n(50, std::fmod(unghi, 360.0));
    o.n(41, lat);
    o.g(7, "Standard");
    // TEXT carries its marker twice in DXF; the second opens the vertical alignment part, left at
    // its default here.
    o.g(100, "AcDbText");
}

// A dimension is written twice over: as plain graphics in a block of its own, which viewers
// display, and as a DIMENSION entity that names this block and holds the measured points and style
// values.
void DesenDxf::cota(const Cota& c, const Stil& s, const Atribute& a) {
    Date& d = *d_;
    BlocCota b;
    // Numbered from the blocks stored so far, giving *D1, *D2 and so on. This stays unique because
    // the list only grows, and only at the end of this method.
    b.nume = QStringLiteral("*D%1").arg(d.cote.size() + 1);
    // Taken before the graphics, which need the record's handle as their owner.
    b.inregistrare = d.nou();
    b.inceput = d.nou();
    b.sfarsit = d.nou();
    // The graphics, owned by the block's record.
    Grupuri& g = b.entitati;
    for (const auto& [x, y] : c.linii) {
        d.entitate(g, "LINE", b.inregistrare, a);
        g.g(100, "AcDbLine");
        g.p(10, x);
        g.p(11, y);
    }
    if (c.arc) {
        const auto& [cx, cy, r, a1, a2] = *c.arc;
        d.entitate(g, "ARC", b.inregistrare, a);
        g.g(100, "AcDbCircle");
        g.p(10, {cx, cy});
        g.n(40, r);
        g.g(100, "AcDbArc");
        g.n(50, a1);
        g.n(51, a2);
    }
    for (const auto& t : c.sageti) {
        d.entitate(g, "SOLID", b.inregistrare, a);
        g.g(100, "AcDbTrace");
        g.p(10, t[0]);
        g.p(11, t[1]);
        g.p(12, t[2]);
        // SOLID wants four corners; repeating the third makes the filled triangle of an arrowhead.
        g.p(13, t[2]);
    }
    d.entitate(g, "MTEXT", b.inregistrare, a);
    g.g(100, "AcDbMText");
    g.p(10, c.loc_text);
    g.n(40, s.dimtxt);
    g.g(41, "0.0");
    g.i(71, 5);
    g.i(72, 5);
    g.g(1, _text_dxf_curat(c.text));
    g.g(7, "Standard");
    // MTEXT receives its rotation as a direction vector in group 11: 0 degrees gives (1, 0) and 90
    // degrees gives (0, 1).
    const double u = c.unghi_text * 3.14159265358979323846 / 180;
    g.p(11, {std::cos(u), std::sin(u)});

    // The dimension itself, in model space.
    Grupuri& o = d.msp;
    d.in_msp("DIMENSION", a);
    o.g(100, "AcDbDimension");
    o.g(2, b.nume);
    o.p(10, c.baza);
    o.p(11, c.loc_text);
    // Bit 32 says that the block belongs to this dimension alone. The low bits keep the kind: 0 is
    // written as 32, 1 as 33 and 5 as 37.
    o.i(70, c.fel | 32);
    o.i(71, 5);
    o.n(42, c.valoare);
    o.g(3, "Standard");
    if (c.fel == 5) {
        o.g(100, "AcDb3PointAngularDimension");
        o.p(13, c.p1);
        o.p(14, c.p2);
        o.p(15, c.c);
    } else {
        o.g(100, "AcDbAlignedDimension");
        o.p(13, c.p1);
        o.p(14, c.p2);
        // A rotated dimension is an aligned one with an angle and a further marker, so kind 0
        // passes through the aligned groups first.
        if (c.fel == 0) {
            o.n(50, c.unghi);
            o.g(100, "AcDbRotatedDimension");
        }
    }
    // Style values that override "Standard" for this one dimension, as extended data. The
    // application name must be registered, which the APPID table does for ACAD.
    o.g(1001, "ACAD");
    o.g(1000, "DSTYLE");
    o.g(1002, "{");
    // Each override is a pair: the style variable's group code, then its value. For whole numbers
    // both halves use code 1070, so only their order tells them apart.
    auto real = [&](int var, double x) {
        o.i(1070, var);
        o.n(1040, x);
    };
    auto intreg = [&](int var, int x) {
        o.i(1070, var);
        o.i(1070, x);
    };
    real(140, s.dimtxt);
    real(41, s.dimasz);
    real(44, s.dimexe);
    real(42, s.dimexo);
    real(147, s.dimgap);
    intreg(271, s.dimdec);
    if (s.dimzin) intreg(78, *s.dimzin);
    intreg(179, s.dimadec);
    o.g(1002, "}");
    d.cote.push_back(std::move(b));
}

int64_t DesenDxf::entitati() const {
    return d_->n_entitati;
}

// Builds the text anew from the stored state and changes nothing, so it may be called repeatedly
// and more may be drawn in between.
QByteArray DesenDxf::text_fisier() const {
    const Date& d = *d_;
    Grupuri o;
    auto tabel = [&](const char* nume, uint64_t h, int n) {
        o.g(0, "TABLE");
        o.g(2, nume);
        o.h(5, h);
        o.h(330, 0);
        o.g(100, "AcDbSymbolTable");
        o.i(70, n);
    };
    auto inregistrare = [&](const char* tip, uint64_t h, uint64_t tabel_h, const char* clasa) {
        o.g(0, tip);
        o.h(5, h);
        o.h(330, tabel_h);
        o.g(100, "AcDbSymbolTableRecord");
        o.g(100, clasa);
    };

    o.g(0, "SECTION");
    o.g(2, "HEADER");
    o.g(9, "$ACADVER");
    o.g(1, "AC1024");
    o.g(9, "$DWGCODEPAGE");
    o.g(3, "ANSI_1252");
    o.g(9, "$INSUNITS");
    o.i(70, 4);
    o.g(9, "$MEASUREMENT");
    o.i(70, 1);
    o.g(9, "$CLAYER");
    o.g(8, "0");
    o.g(9, "$TEXTSTYLE");
    o.g(7, "Standard");
    o.g(9, "$DIMSTYLE");
    o.g(2, "Standard");
    o.g(9, "$DIMLFAC");
    o.n(40, d.dimlfac);
    o.g(9, "$HANDSEED");
    // The seed must exceed every handle in the file. No handle is drawn while writing, so the
    // counter is already final here.
    o.h(5, d.urmator);
    o.g(0, "ENDSEC");

    o.g(0, "SECTION");
    o.g(2, "CLASSES");
    o.g(0, "ENDSEC");

    o.g(0, "SECTION");
    o.g(2, "TABLES");

    tabel("VPORT", d.t_vport, 1);
    inregistrare("VPORT", d.vport, d.t_vport, "AcDbViewportTableRecord");
    o.g(2, "*Active");
    o.i(70, 0);
    o.p(10, {0, 0});
    o.p(11, {1, 1});
    o.p(12, {0, 0});
    o.p(13, {0, 0});
    o.p(14, {10, 10});
    o.p(15, {10, 10});
    o.g(16, "0.0");
    o.g(26, "0.0");
    o.g(36, "1.0");
    o.p(17, {0, 0});
    o.g(40, "1000.0");
    o.g(41, "1.5");
    o.g(42, "50.0");
    o.g(43, "0.0");
    o.g(44, "0.0");
    o.g(50, "0.0");
    o.g(51, "0.0");
    o.i(71, 0);
    o.i(72, 100);
    o.i(73, 1);
    o.i(74, 3);
    o.i(75, 0);
    o.i(76, 0);
    o.i(77, 0);
    o.i(78, 0);
    o.i(281, 0);
    o.i(65, 1);
    o.g(0, "ENDTAB");

    tabel("LTYPE", d.t_ltype, 4);
    for (const auto& [nume, h] : {std::pair{"ByBlock", d.lt_byblock}, std::pair{"ByLayer", d.lt_bylayer},
                                  std::pair{"Continuous", d.lt_continuous}}) {
        inregistrare("LTYPE", h, d.t_ltype, "AcDbLinetypeTableRecord");
        o.g(2, nume);
        o.i(70, 0);
        o.g(3, std::string_view(nume) == "Continuous" ? "Solid line" : "");
        o.i(72, 65);
        o.i(73, 0);
        o.g(40, "0.0");
    }
    inregistrare("LTYPE", d.lt_center, d.t_ltype, "AcDbLinetypeTableRecord");
    o.g(2, "CENTER");
    o.i(70, 0);
    o.g(3, "Center ____ _ ____ _ ____ _ ____ _ ____ _ ____");
    o.i(72, 65);
    o.i(73, 4);
    o.g(40, "50.8");
    // Positive lengths are dashes and negative ones gaps. Their sizes add up to the pattern length
    // above, 31.75 + 6.35 + 6.35 + 6.35 = 50.8, and their number to the count in group 73.
    for (const char* e : {"31.75", "-6.35", "6.35", "-6.35"}) {
        o.g(49, e);
        o.i(74, 0);
    }
    o.g(0, "ENDTAB");

    tabel("LAYER", d.t_layer, static_cast<int>(d.layere.size()));
    for (const Layer& l : d.layere) {
        inregistrare("LAYER", l.h, d.t_layer, "AcDbLayerTableRecord");
        o.g(2, l.nume);
        o.i(70, 0);
        o.i(62, l.aci);
        // The name is resolved to a handle and back, so the layer carries the table's own
        // spelling: "center" becomes "CENTER" and an unknown name "Continuous".
        const uint64_t lt = d.tip_linie(l.tip_linie);
        o.g(6, lt == d.lt_center      ? "CENTER"
               : lt == d.lt_byblock  ? "ByBlock"
               : lt == d.lt_bylayer  ? "ByLayer"
                                     : "Continuous");
        o.i(370, -3);
        o.h(390, d.placeholder);
    }
    o.g(0, "ENDTAB");

    tabel("STYLE", d.t_style, 1);
    inregistrare("STYLE", d.style, d.t_style, "AcDbTextStyleTableRecord");
    o.g(2, "Standard");
    o.i(70, 0);
    o.g(40, "0.0");
    o.g(41, "1.0");
    o.g(50, "0.0");
    o.i(71, 0);
    o.g(42, "2.5");
    o.g(3, "txt");
    o.g(4, "");
    o.g(0, "ENDTAB");

    tabel("VIEW", d.t_view, 0);
    o.g(0, "ENDTAB");
    tabel("UCS", d.t_ucs, 0);
    o.g(0, "ENDTAB");

    tabel("APPID", d.t_appid, 1);
    inregistrare("APPID", d.appid, d.t_appid, "AcDbRegAppTableRecord");
    o.g(2, "ACAD");
    o.i(70, 0);
    o.g(0, "ENDTAB");

    tabel("DIMSTYLE", d.t_dimstyle, 1);
    o.g(100, "AcDbDimStyleTable");
    o.i(71, 0);
    // Written by hand instead of through `inregistrare`, because a DIMSTYLE record keeps its
    // handle in group 105, not 5.
    o.g(0, "DIMSTYLE");
    o.h(105, d.dimstyle);
    o.h(330, d.t_dimstyle);
    o.g(100, "AcDbSymbolTableRecord");
    o.g(100, "AcDbDimStyleTableRecord");
    o.g(2, "Standard");
    o.i(70, 0);
    o.g(40, "1.0");
    o.g(41, "2.5");
    o.g(42, "0.625");
    o.g(44, "1.25");
    o.g(140, "2.5");
    o.n(144, d.dimlfac);
    o.g(147, "0.625");
    o.i(271, 2);
    o.h(340, d.style);
    o.g(0, "ENDTAB");

    // Model space and paper space, plus one record for each dimension block. Those blocks have no
    // layout and pass 0.
    tabel("BLOCK_RECORD", d.t_block, static_cast<int>(2 + d.cote.size()));
    auto inregistrare_bloc = [&](uint64_t h, const QString& nume, uint64_t layout) {
        inregistrare("BLOCK_RECORD", h, d.t_block, "AcDbBlockTableRecord");
        o.g(2, nume);
        o.h(340, layout);
        o.i(70, 0);
        o.i(280, 1);
        o.i(281, 0);
    };
    inregistrare_bloc(d.br_model, QStringLiteral("*Model_Space"), d.l_model);
    inregistrare_bloc(d.br_hartie, QStringLiteral("*Paper_Space"), d.l_hartie);
    for (const BlocCota& b : d.cote)
        inregistrare_bloc(b.inregistrare, b.nume, 0);
    o.g(0, "ENDTAB");
    o.g(0, "ENDSEC");

    o.g(0, "SECTION");
    o.g(2, "BLOCKS");
    auto bloc = [&](uint64_t inceput, uint64_t sfarsit, uint64_t br, const QString& nume, int flag,
                    bool hartie, const QByteArray* entitati) {
        o.g(0, "BLOCK");
        o.h(5, inceput);
        o.h(330, br);
        o.g(100, "AcDbEntity");
        if (hartie) o.i(67, 1);
        o.g(8, "0");
        o.g(100, "AcDbBlockBegin");
        o.g(2, nume);
        o.i(70, flag);
        o.p(10, {0, 0});
        o.g(3, nume);
        o.g(1, "");
        // The graphics were formatted in `cota` with this block's record as owner, so they are
        // spliced in unchanged between BLOCK and ENDBLK.
        if (entitati) o.date() += *entitati;
        o.g(0, "ENDBLK");
        o.h(5, sfarsit);
        o.h(330, br);
        o.g(100, "AcDbEntity");
        if (hartie) o.i(67, 1);
        o.g(8, "0");
        o.g(100, "AcDbBlockEnd");
    };
    // Model space is written empty here; its entities follow in the ENTITIES section.
    bloc(d.b_model, d.e_model, d.br_model, QStringLiteral("*Model_Space"), 0, false, nullptr);
    bloc(d.b_hartie, d.e_hartie, d.br_hartie, QStringLiteral("*Paper_Space"), 0, true, nullptr);
    for (const BlocCota& b : d.cote)
        bloc(b.inceput, b.sfarsit, b.inregistrare, b.nume, 1, false, &b.entitati.date());
    o.g(0, "ENDSEC");

    o.g(0, "SECTION");
    o.g(2, "ENTITIES");
    o.date() += d.msp.date();
    o.g(0, "ENDSEC");

    o.g(0, "SECTION");
    o.g(2, "OBJECTS");
    auto dictionar = [&](const char* tip, uint64_t h, uint64_t proprietar,
                         std::initializer_list<std::pair<const char*, uint64_t>> intrari) {
        o.g(0, tip);
        o.h(5, h);
        o.h(330, proprietar);
        o.g(100, "AcDbDictionary");
        o.i(281, 1);
        for (const auto& [cheie, valoare] : intrari) {
            o.g(3, cheie);
            o.h(350, valoare);
        }
    };
    // The root dictionary has no owner and must be the first object of the section; readers reach
    // the layouts and plot styles through it.
    dictionar("DICTIONARY", d.dict, 0,
              {{"ACAD_GROUP", d.d_group}, {"ACAD_LAYOUT", d.d_layout}, {"ACAD_PLOTSTYLENAME", d.d_plot}});
    dictionar("DICTIONARY", d.d_group, d.dict, {});
    dictionar("ACDBDICTIONARYWDFLT", d.d_plot, d.dict, {{"Normal", d.placeholder}});
    // Continues the dictionary record just written, so nothing may come between: these two groups
    // add its default entry.
    o.g(100, "AcDbDictionaryWithDefault");
    o.h(340, d.placeholder);
    o.g(0, "ACDBPLACEHOLDER");
    o.h(5, d.placeholder);
    o.h(330, d.d_plot);
    dictionar("DICTIONARY", d.d_layout, d.dict, {{"Layout1", d.l_hartie}, {"Model", d.l_model}});
    auto layout = [&](uint64_t h, const char* nume, int ordine, uint64_t br) {
        o.g(0, "LAYOUT");
        o.h(5, h);
        o.h(330, d.d_layout);
        o.g(100, "AcDbPlotSettings");
        o.g(1, "");
        o.g(2, "none_device");
        o.g(4, "");
        o.g(6, "");
        for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49})
            o.g(c, "0.0");
        o.g(140, "0.0");
        o.g(141, "0.0");
        o.g(142, "1.0");
        o.g(143, "1.0");
        o.i(70, 688);
        o.i(72, 1);
        o.i(73, 0);
        o.i(74, 5);
        o.g(7, "");
        o.i(75, 16);
        o.i(76, 0);
        o.i(77, 2);
        o.i(78, 300);
        o.g(147, "1.0");
        o.g(148, "0.0");
        o.g(149, "0.0");
        o.g(100, "AcDbLayout");
        o.g(1, nume);
        o.i(70, 1);
        o.i(71, ordine);
        o.p(10, {0, 0});
        o.p(11, {420, 297});
        o.p(12, {0, 0});
        o.p(14, {0, 0});
        o.p(15, {420, 297});
        o.g(146, "0.0");
        o.p(13, {0, 0});
        o.p(16, {1, 0});
        o.p(17, {0, 1});
        o.i(76, 0);
        // Points the layout back at its block record, which names this layout in its own group
        // 340; the two references must agree.
        o.h(330, br);
    };
    layout(d.l_hartie, "Layout1", 1, d.br_hartie);
    layout(d.l_model, "Model", 0, d.br_model);
    o.g(0, "ENDSEC");
    o.g(0, "EOF");
    return o.date();
}

void DesenDxf::salveaza(const QString& cale) const {
    // The text is built before the file is opened, so a failure while building it does not touch
    // the disk.
    const QByteArray date = text_fisier();
    // QSaveFile writes to a temporary file and puts it in place of the target only on `commit`, so
    // a failed save leaves an existing drawing as it was.
    QSaveFile f(cale);
    if (!f.open(QIODevice::WriteOnly)) nu_se_scrie(f.errorString());
    if (f.write(date) != date.size()) {
        // The reason is copied before cancelling, so that the message still describes the failed
        // write.
        const QString motiv = f.errorString();
        f.cancelWriting();
        nu_se_scrie(motiv);
    }
    if (!f.commit()) nu_se_scrie(f.errorString());
}

} // namespace dxf_io
