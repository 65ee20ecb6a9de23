// The machine-program writer: words with their modal memory, placeholders,
// line numbers and the linearisation of arcs for controllers without them.

#include "cam/post.h"
#include "cam/post_intern.h"

#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace post {

using limbi::tr;
using model::Json;
using namespace intern;

namespace {

// All program lines are kept as UTF-8 std::string; text() turns them back into a QString once, at
// the end.
std::string u8(const QString& s) {
    return s.toStdString();
}

// The search goes on after the inserted text, so a replacement that itself contains the marker is
// not expanded again and the loop ends. The marker must not be empty, because an empty one matches
// everywhere.
void inlocuieste(std::string& s, std::string_view ce, std::string_view cu) {
    for (size_t p = s.find(ce); p != std::string::npos; p = s.find(ce, p + cu.size()))
        s.replace(p, ce.size(), cu);
}

// Twenty characters hold the longest 64-bit integer with its sign, so the buffer of 24 cannot run
// out and the error code of to_chars needs no check.
void intreg(std::string& o, int64_t x) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    o.append(buf, static_cast<size_t>(r.ptr - buf));
}

[[noreturn]] void nu_e_numar() {
    throw operatii::EroareArgument(tr("A coordinate or feed of the program is not a number."));
}

// A speed in whole rpm, cut toward zero.
int64_t turatie_intreaga(double t) {
    // 17999.9 gives 17999 and -0.5 gives 0. The bounds stay a little inside the 64-bit range,
    // since casting a NaN or an out-of-range double to an integer is undefined.
    const double x = std::trunc(t);
    if (!std::isfinite(x) || x < -9.2e18 || x > 9.2e18) nu_e_numar();
    return static_cast<int64_t>(x);
}

// The default stands in only for an absent key. A value that is present but is no integer comes
// back empty and is reported when a number is first written with it, by coord or by the feed
// branch of _w.
std::optional<int64_t> zecimale(const Postprocesor& p, const char* cheie, int64_t implicit) {
    const Json* v = membru(*p.date, cheie);
    if (!v) return implicit;
    return model::ca_intreg(*v);
}

// Checked 64-bit steps of the line counter.
int64_t aduna(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw operatii::EroareArgument(tr("The line numbers grow beyond the largest number."));
    return r;
}

// A line of the definition's own that no controller reads whole.
[[noreturn]] void linie_lunga(const std::string& text, size_t lungime) {
    // The quoted text is shortened after decoding, so the cut cannot split a multi-byte UTF-8
    // sequence. The length reported is the caller's and includes the line number.
    QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (t.size() > 40) t = t.left(40) + QStringLiteral("...");
    throw operatii::EroareArgument(
        tr("The postprocessor writes a line of {n} characters, more than the {m} a controller "
           "reads: “{t}”. Shorten it in the postprocessor.",
           {{"n", static_cast<long long>(lungime)}, {"m", LUNGIME_LINIE - 1}, {"t", t}}));
}

} // namespace

std::vector<PunctArc> _puncte_arc(const PunctArc& start, double x, double y,
                                  std::optional<double> z, double i, double j, bool orar) {
    // A NaN would reach the cast that computes the number of chords, where the result is
    // undefined. A missing height counts as 0 for this test alone.
    for (double v : {start.x, start.y, x, y, i, j, start.z.value_or(0.0), z.value_or(0.0)})
        if (!std::isfinite(v)) nu_e_numar();
    constexpr double DOI_PI = 2.0 * std::numbers::pi;
    const double x0 = start.x, y0 = start.y;
    const double cx = x0 + i, cy = y0 + j;
    const double r = std::hypot(i, j);
    const double a0 = std::atan2(y0 - cy, x0 - cx);
    const double a1 = std::atan2(y - cy, x - cx);
    double sweep = a1 - a0;
    // The complementary turn in the asked direction; an end on the start is a full turn.
    if (orar)
        while (sweep >= -1e-9)
            sweep -= DOI_PI;
    else
        while (sweep <= 1e-9)
            sweep += DOI_PI;
    // A chord spanning the angle p leaves the circle by r(1 - cos(p/2)), and setting that equal to
    // the tolerance gives this step. A radius within the tolerance takes half turns instead, which
    // also avoids dividing by a zero radius.
    const double pas = r > TOLERANTA_ARC ? 2.0 * std::acos(std::max(-1.0, 1.0 - TOLERANTA_ARC / r))
                                         : std::numbers::pi;
    // The floor of 0.001 radians bounds the output: a full turn gives at most 6284 chords, however
    // large the radius. At least one chord is written.
    const int64_t n = std::max<int64_t>(
        1, static_cast<int64_t>(std::ceil(std::fabs(sweep) / std::max(pas, 0.001))));
    // With an unknown start height the whole arc runs at the end height. Without an end height the
    // points carry no Z, and avans then writes none.
    const std::optional<double> z0 = start.z ? start.z : z;
    std::vector<PunctArc> r_;
    r_.reserve(static_cast<size_t>(n));
    for (int64_t k = 1; k < n; ++k) {
        const double a = a0 + sweep * static_cast<double>(k) / static_cast<double>(n);
        std::optional<double> zk;
        if (z) zk = *z0 + (*z - *z0) * static_cast<double>(k) / static_cast<double>(n);
        r_.push_back({cx + r * std::cos(a), cy + r * std::sin(a), zk});
    }
    // The end is stored exactly as given rather than computed, so trigonometric rounding does not
    // shift the point from which the next move starts.
    r_.push_back({x, y, z});
    return r_;
}

Program::Program(Postprocesor p, Bloc b, int64_t scula, double turatie, double safe_z,
                 std::optional<Json> rotativ)
    : post(std::move(p)), bloc(std::move(b)) {
    // The result of the lookup is dropped: the call matters only for the error it may raise when
    // the tool is not in this block. schimba_scula does the same.
    if (!bloc.are(scula)) (void)post.bloc_pentru(scula);
    _scula = scula;
    _turatie = turatie_intreaga(turatie);
    _safe_z = safe_z;
    _dupa_rapid = true;
    const Json& d = *post.date;
    const Json* sp = membru(d, "spatiu");
    _sp = sp ? u8(text_setare(*sp, "spatiu")) : std::string();
    _cod_rapid = u8(post.cod("rapid", QStringLiteral("G00")));
    _cod_avans = u8(post.cod("avans", QStringLiteral("G01")));
    _cod_orar = u8(post.cod("arc_orar", QStringLiteral("G02")));
    _cod_trig = u8(post.cod("arc_trig", QStringLiteral("G03")));
    if (const Json* c = membru(d, "comentariu"); c && model::adevarat(*c))
        _comentariu = u8(text_setare(*c, "comentariu"));
    if (const Json* a = membru(d, "arce")) _arce = model::adevarat(*a);
    _z_coord = zecimale(post, "zecimale_coord", 3);
    _z_avans = zecimale(post, "zecimale_avans", 1);
    if (rotativ && model::adevarat(*rotativ)) {
        if (!rotativ->is_object()) setare_rea("rotativ");
        // The argument is moved into the member first and searched afterwards, so the pointers
        // found below refer to _rot and not to a moved-from value.
        _rot = std::move(rotativ);
        const Json* l = membru(*_rot, "litera");
        _litera_rot = l ? u8(text_setare(*l, "litera")) : std::string("A");
        const Json* a = membru(*_rot, "avans");
        _invers = a && a->is_string() && a->get_ref<const std::string&>() == "invers";
    }
    // These opening lines go in as they stand, without a line number and without expansion of the
    // bracketed fields. The lines of the block that follow get both.
    for (const QString& l : linii_setare(membru(d, "inceput"), "inceput"))
        _linii.push_back({false, u8(l), false, {}});
    // _expand reads the tool, speed, safe height and number of decimals, so these must be set
    // before this loop.
    for (const QString& l : bloc.inceput)
        _adauga(_expand(l));
    // G93 selects inverse-time feed. text() adds the matching G94 ahead of the closing lines, so
    // the mode does not outlast the program.
    if (_invers) _adauga("G93");
}

void Program::coord(std::string& o, double v) const {
    if (!_z_coord) setare_rea("zecimale_coord");
    fmt(o, v, *_z_coord);
}

// The pointer refers into _st and is valid only until a word is added or the memory is cleared.
std::string* Program::memorie(std::string_view litera) {
    for (auto& [l, v] : _st)
        if (l == litera) return &v;
    return nullptr;
}

bool Program::_w(std::string& linie, std::string_view litera, std::optional<double> val, bool avans,
                 bool mereu) {
    if (!val) return false;
    std::string t;
    // Inverse-time values have a fixed four decimals, whatever the definition sets for ordinary
    // feeds.
    if (avans && _invers) {
        fmt(t, *val, 4);
    } else if (avans) {
        if (!_z_avans) setare_rea("zecimale_avans");
        fmt(t, *val, *_z_avans);
    } else {
        coord(t, *val);
    }
    std::string* m = memorie(litera);
    // The formatted texts are compared, not the numbers: at three decimals, 10.0001 followed by
    // 10.0002 is the same word and is left out. With mereu the word is written regardless, and the
    // memory is still updated.
    if (!mereu && m && *m == t) return false;
    linie += _sp;
    linie += litera;
    linie += t;
    if (m)
        *m = std::move(t);
    else
        _st.emplace_back(std::string(litera), std::move(t));
    return true;
}

// [T] becomes the bare tool number, while the other fields bring their letter along: with tool 7
// and 12000 rpm, "T[T] M6 [S]" becomes "T7 M6 S12000".
std::string Program::_expand(const QString& l) const {
    std::string s = u8(l);
    if (s.find('[') == std::string::npos) return s;
    std::string v;
    intreg(v, _scula);
    inlocuieste(s, "[T]", v);
    const auto cu_coord = [&](std::string_view ce, const char* litera, double x) {
        // The coordinate is formatted only if its field occurs, so an unusable decimals setting
        // does not fail a line that has no coordinate.
        if (s.find(ce) == std::string::npos) return;
        std::string w = litera;
        coord(w, x);
        inlocuieste(s, ce, w);
    };
    cu_coord("[ZH]", "Z", bloc.z_home);
    cu_coord("[XH]", "X", bloc.x_home);
    cu_coord("[YH]", "Y", bloc.y_home);
    cu_coord("[SAFEZ]", "Z", _safe_z);
    std::string viteza(1, 'S');
    intreg(viteza, _turatie);
    inlocuieste(s, "[S]", viteza);
    return s;
}

void Program::_adauga(std::string linie) {
    _linii.push_back({true, std::move(linie), false, {}});
}

void Program::_muta(std::optional<double> x, std::optional<double> y, std::optional<double> z) {
    if (x) _poz[0] = *x;
    if (y) _poz[1] = *y;
    if (z) _poz[2] = *z;
}

bool Program::_a(std::string& linie, std::optional<double> a) {
    if (!_rot) return false;
    return _w(linie, _litera_rot, a);
}

void Program::rapid(std::optional<double> x, std::optional<double> y, std::optional<double> z,
                    std::optional<double> a) {
    // The position is followed even when no line comes out, and with its unrounded values, because
    // arc takes the start of its chords from it.
    _muta(x, y, z);
    std::string l = _cod_rapid;
    bool scris = _w(l, "X", x);
    // _w stands on the left of || so that it runs for each axis. The other way round, a written X
    // would short-circuit the call and lose Y.
    scris = _w(l, "Y", y) || scris;
    scris = _w(l, "Z", z) || scris;
    scris = _a(l, a) || scris;
    // A rapid that changes no word leaves no trace in the program, so the controller is still in
    // its previous mode and _dupa_rapid must not change.
    if (!scris) return;
    _adauga(std::move(l));
    _dupa_rapid = true;
}

void Program::avans(std::optional<double> x, std::optional<double> y, std::optional<double> z,
                    std::optional<double> f, std::optional<double> a) {
    _muta(x, y, z);
    std::string l = _cod_avans;
    bool scris = _w(l, "X", x);
    scris = _w(l, "Y", y) || scris;
    scris = _w(l, "Z", z) || scris;
    scris = _a(l, a) || scris;
    if (!scris) return; // a change of the feed alone writes no line
    // F is repeated after a rapid even if its value is unchanged, and on each line in inverse
    // time, where the value belongs to that one move. Returning above before this point keeps a
    // pending F for the next line that moves.
    _w(l, "F", f, true, _dupa_rapid || _invers);
    _adauga(std::move(l));
    _dupa_rapid = false;
}

void Program::arc(double x, double y, std::optional<double> z, double i, double j, bool orar,
                  std::optional<double> f) {
    // Chords need a known start. Until both X and Y have been set, the arc goes out as an arc
    // whatever _arce says.
    if (!_arce && _poz[0] && _poz[1]) {
        // The points are computed once, before the first avans changes _poz, so all of them refer
        // to the true start of the arc.
        for (const PunctArc& p : _puncte_arc({*_poz[0], *_poz[1], _poz[2]}, x, y, z, i, j, orar))
            avans(p.x, p.y, p.z, f);
        return;
    }
    _muta(x, y, z);
    std::string l = orar ? _cod_orar : _cod_trig;
    _w(l, "X", x);
    _w(l, "Y", y);
    _w(l, "Z", z);
    // I and J are always written and never remembered: a full circle has a line too.
    l += _sp;
    l += 'I';
    coord(l, i);
    l += _sp;
    l += 'J';
    coord(l, j);
    _w(l, "F", f, true, _dupa_rapid);
    _adauga(std::move(l));
    _dupa_rapid = false;
}

void Program::schimba_scula(int64_t scula, double turatie) {
    if (!bloc.are(scula)) (void)post.bloc_pentru(scula);
    const int64_t t = turatie_intreaga(turatie);
    const int64_t vechi_s = _scula, vechi_t = _turatie;
    _scula = scula;
    _turatie = t;
    // All lines are expanded before the first is added. If one fails, the old tool and speed
    // return and the program holds no half-written tool change.
    std::vector<std::string> noi;
    try {
        for (const QString& l : bloc.schimbare)
            noi.push_back(_expand(l));
    } catch (...) {
        _scula = vechi_s;
        _turatie = vechi_t;
        throw;
    }
    for (std::string& l : noi)
        _adauga(std::move(l));
    // The change lines may move axes or reset modes without the memory noticing. Forgetting it
    // makes the next move write its axis words in full, even for unchanged values.
    _st.clear();
    _dupa_rapid = true;
}

QString _text_comentariu(const QString& text) {
    // Parentheses delimit comments in G-code, so one inside the text would close the comment early
    // or open another.
    QString t = _ascii(text);
    t.remove(u'(');
    t.remove(u')');
    // A line end inside would end the comment early and leave the rest to be
    // read as words; the other control characters go with it.
    for (QChar& ch : t)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) ch = u' ';
    return t;
}

void Program::comentariu(const QString& text) {
    if (_comentariu.empty()) return;
    std::string corp = u8(_text_comentariu(text));
    // Plain replacement, not a format call: the template's other braces stay.
    std::string l = _comentariu;
    inlocuieste(l, "{text}", corp);
    // The cleaned text is kept beside the finished line so that text() can cut it again once the
    // length of the line number is known.
    _linii.push_back({true, std::move(l), true, std::move(corp)});
}

std::string Program::comentariu_taiat(const std::string& corp, size_t loc) const {
    // The template's own bytes, then as much of the comment as each of its
    // "{text}" places leaves room for.
    size_t locuri = 0;
    for (size_t p = _comentariu.find("{text}"); p != std::string::npos;
         p = _comentariu.find("{text}", p + 6))
        ++locuri;
    // For the template "({text})" the fixed part is 2 bytes. With 20 bytes available, 18 remain
    // for the text: 15 of its own and the three dots.
    const size_t fix = _comentariu.size() - 6 * locuri;
    constexpr std::string_view PUNCTE = "...";
    // Each place needs at least one character before the dots. Below that the result is empty, and
    // the caller then refuses the line as too long.
    if (locuri == 0 || loc < fix + locuri * (PUNCTE.size() + 1)) return {};
    std::string t = corp.substr(0, (loc - fix) / locuri - PUNCTE.size());
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    t += PUNCTE;
    std::string l = _comentariu;
    inlocuieste(l, "{text}", t);
    return l;
}

QString Program::text() const {
    const Json& d = *post.date;
    const Json* nl_ = membru(d, "sfarsit_linie");
    const std::string nl = nl_ ? u8(text_setare(*nl_, "sfarsit_linie")) : std::string("\r\n");

    // The closing lines go into a local list rather than into _linii, so calling text() does not
    // alter the program and can be repeated.
    std::vector<Linie> coada;
    if (_invers) coada.push_back({true, "G94", false, {}});
    for (const QString& l : bloc.sfarsit)
        coada.push_back({true, _expand(l), false, {}});

    // Numbering: the field n alone, through the template facility of the
    // texts; a plain "{n}" is cut into its two sides once.
    Json num = Json::object();
    if (const Json* n = membru(d, "numerotare"); n && model::adevarat(*n)) {
        if (!n->is_object()) setare_rea("numerotare");
        num = *n;
    }
    QString sablon;
    if (const Json* f = membru(num, "format")) sablon = text_setare(*f, "numerotare");
    const auto intreg_din = [&](const char* cheie, int64_t implicit) {
        const Json* v = membru(num, cheie);
        if (!v) return implicit;
        const auto x = model::ca_intreg(*v);
        if (!x) setare_rea("numerotare");
        return *x;
    };
    int64_t n = intreg_din("start", 0);
    const int64_t pas = intreg_din("pas", 10);
    const Json* nn = membru(num, "numara_nenumerotate");
    // By default unnumbered lines use up numbers too: with start 0, step 10 and two such lines at
    // the top, the first numbered line gets 20. When this is switched off it gets 0.
    const bool numara = !nn || model::adevarat(*nn);
    std::optional<std::pair<std::string, std::string>> simplu;
    if (!sablon.isEmpty()) {
        // "N{n}" splits into "N" and an empty right side. A format with any other brace fails the
        // test and goes through limbi::umple for each line.
        const qsizetype k = sablon.indexOf(QStringLiteral("{n}"));
        const QString st = sablon.left(k), dr = sablon.mid(k + 3);
        const auto fara_acolade = [](const QString& t) {
            return !t.contains(u'{') && !t.contains(u'}');
        };
        if (k >= 0 && fara_acolade(st) && fara_acolade(dr)) simplu.emplace(u8(st), u8(dr));
    }

    std::string o;
    size_t marime = 0;
    for (const Linie& l : _linii)
        marime += l.text.size() + nl.size() + 8;
    o.reserve(marime + 256);
    const auto scrie = [&](const Linie& l) {
        const size_t inceput = o.size();
        if (l.numerotata && !sablon.isEmpty()) {
            if (simplu) {
                o += simplu->first;
                intreg(o, n);
                o += simplu->second;
            } else {
                const auto t =
                    limbi::umple(sablon, {{QStringLiteral("n"), static_cast<long long>(n)}});
                if (!t)
                    throw operatii::EroareArgument(
                        tr("The line-number format {f} holds a field other than the line number.",
                           {{"f", sablon}}));
                o += u8(*t);
            }
            // The separator between words also stands after the line number:
            // "N10 G90" when words are spaced, "N10G90" when they are not. A
            // number format or a line that brings its own blank keeps just that one.
            if (!l.text.empty() && !o.ends_with(_sp) && !l.text.starts_with(_sp)) o += _sp;
        }
        const size_t prefix = o.size() - inceput;
        o += l.text;
        // Every line fits a controller's: a comment is cut to fit, a line of
        // the definition's own is refused rather than written for nothing.
        if (o.size() - inceput + nl.size() > static_cast<size_t>(LUNGIME_LINIE)) {
            // The line's text is taken back, but the number and separator already written stay,
            // and the shortened comment is appended after them.
            o.resize(inceput + prefix);
            // The subtraction is unsigned. Without the min, a prefix longer than the limit would
            // wrap to a huge length; with it the room is 0 and the line is refused.
            const size_t loc = static_cast<size_t>(LUNGIME_LINIE) -
                               std::min(static_cast<size_t>(LUNGIME_LINIE), prefix + nl.size());
            const std::string t = l.comentariu ? comentariu_taiat(l.corp, loc) : std::string();
            if (t.empty()) linie_lunga(l.text, prefix + l.text.size());
            o += t;
        }
        o += nl;
        // The counter moves only after the line is written, so the first number used is the start
        // value itself.
        if ((l.numerotata || numara) && !sablon.isEmpty()) n = aduna(n, pas);
    };
    for (const Linie& l : _linii)
        scrie(l);
    for (const Linie& l : coada)
        scrie(l);
    // A program without any line still yields one line end.
    if (_linii.empty() && coada.empty()) o += nl;
    return QString::fromUtf8(o.data(), static_cast<qsizetype>(o.size()));
}

} // namespace post
