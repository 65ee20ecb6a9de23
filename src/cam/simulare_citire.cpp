// The machine-program reader: each line's words as a controller reads them
// (simulare_cuvinte.cpp), then what they do. A line the checks call serious
// runs nothing, as a controller refuses it; what a machine runs but does
// badly (a rapid through the material, a cut with the spindle stopped, an
// early program end) is run and said.

#include "cam/post.h"
#include "cam/simulare.h"
#include "cam/simulare_intern.h"
#include "limbi/limbi.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace simulare {

using intern::bit;
using intern::FelG;
using limbi::tr;

namespace {

constexpr double SUB_SUS = 1e-6; // below z_sus by more than this is in the material
// How far an arc's end may miss its circle: LinuxCNC's interpreter refuses
// a miss of more than both 0.02·√2 mm and 0.1 % of the end's radius.
constexpr double TOL_ARC = 0.028284271247461905;
constexpr double TOL_ARC_REL = 0.001;
constexpr double Z_PORNIRE = 20.0; // the first move starts at least this above z_sus
constexpr int MAX_SCULA = 99999999;

// The letters of the unreadable-number message, in its order.
constexpr const char* ORDINE_LITERE = "FXYZIJRSTGMPABCDEHKLQUVW";
constexpr uint32_t AXE = bit('X') | bit('Y') | bit('Z') | bit('A') | bit('B') | bit('C') |
                         bit('U') | bit('V') | bit('W');

QString litere(uint32_t masca) {
    QStringList r;
    for (const char* l = ORDINE_LITERE; *l != '\0'; ++l)
        if (masca & bit(*l)) r << QString(QLatin1Char(*l));
    return r.join(QStringLiteral(", "));
}

// G38.2 for 382.
QString nume_g(int zeci) {
    QString s = u'G' + QString::number(zeci / 10);
    if (zeci % 10 != 0) s += u'.' + QString::number(zeci % 10);
    return s;
}

// What the simulation does not read of a code, said on its line.
QString nu_citit(FelG f, int zeci) {
    const limbi::Valori g{{"g", nume_g(zeci)}};
    switch (f) {
    case FelG::incremental:
        return tr("G91 (incremental distances) is not read by the simulation: this line is not "
                  "simulated, and the moves after it are drawn as if every coordinate were "
                  "absolute.");
    case FelG::inch:
        return tr("G20 (inches) is not read by the simulation: this line is not simulated, and "
                  "the moves after it are drawn as if every number were in millimetres.");
    case FelG::plan:
        return tr("{g} (an arc plane other than XY) is not read by the simulation: this line is "
                  "not simulated, and the arcs after it are drawn in the XY plane.",
                  g);
    case FelG::miscare:
        return tr("{g} (a canned cycle or a motion the simulation does not draw) is not read by "
                  "the simulation: this line is not simulated, nor the moves in its mode after it.",
                  g);
    case FelG::pozitie:
        return tr("{g} (a move through a stored or machine position) is not read by the "
                  "simulation: this line is not simulated, and the moves after it start where it "
                  "began.",
                  g);
    case FelG::decalaj:
        return tr("{g} (a coordinate offset) is not read by the simulation: this line is not "
                  "simulated, and the moves after it are drawn without the offset.",
                  g);
    case FelG::centre:
        return tr("G90.1 (absolute arc centres) is not read by the simulation: this line is not "
                  "simulated, and the arcs after it take I and J from their start.");
    case FelG::compensare:
        return tr("{g} (cutter radius compensation) is not read by the simulation: this line is "
                  "not simulated, and the moves after it are drawn along the programmed path.",
                  g);
    case FelG::pe_rotatie:
        return tr("G95 (feed per revolution) is not read by the simulation: this line is not "
                  "simulated, and the feeds after it are taken as mm/min.");
    case FelG::diametru:
        return tr("G7 (lathe diameter mode) is not read by the simulation: this line is not "
                  "simulated, and X after it is drawn as a radius.");
    case FelG::necunoscut:
    case FelG::citit:
    case FelG::neutru:
        break;
    }
    return {};
}

// The bytes of a line in UTF-8, counted only as far as the limit needs.
qsizetype octeti(QStringView l) {
    if (l.size() * 3 <= post::LUNGIME_LINIE) return l.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < l.size(); ++i) {
        const char16_t u = l[i].unicode();
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isHighSurrogate(u) ? 4 : 3;
        if (QChar::isHighSurrogate(u)) ++i;
    }
    return n;
}

// The first two codes of one modal group on a line, in their order.
template <class G>
std::optional<std::pair<int, int>> dublura(const std::vector<int>& coduri, G&& grup_al) {
    for (size_t i = 1; i < coduri.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (const int g = grup_al(coduri[i]); g != 0 && g == grup_al(coduri[j]))
                return std::pair{coduri[j], coduri[i]};
    return std::nullopt;
}

QString grup(const QString& a, const QString& b) {
    return tr("{a} and {b} on this line are of one modal group: the controller refuses the line.",
              {{"a", a}, {"b", b}});
}

// ---- the reader ----

struct Cititor {
    explicit Cititor(double z_sus_) : z_sus(z_sus_) {}

    double z_sus;
    Citire r;

    double x = 0.0, y = 0.0;
    std::optional<double> z;
    int scula = 0;
    int pregatita = 0; // the tool a T word has named, changed to by M6
    std::optional<double> avans;
    // 0 to 3: G0 to G3; -1: none (at the start, after G80); -2: a motion
    // the simulation does not draw, whose lines run nothing.
    int mod = -1;
    bool invers = false; // G93: an F is the reciprocal of the move's minutes
    bool ax = false;
    int m30 = 0;
    int64_t bucati = 0;
    bool oprit = false;

    intern::Cuvinte c;
    bool refuzat = false; // a serious check on the line: nothing of it runs

    void problema(Problema::Gravitate g, int linie, QString mesaj) {
        r.probleme.push_back({g, linie, std::move(mesaj)});
    }
    void refuza(int nr, QString mesaj) {
        problema(Problema::Gravitate::grav, nr, std::move(mesaj));
        refuzat = true;
    }
    bool are_g(int zeci) const { return std::find(c.g.begin(), c.g.end(), zeci) != c.g.end(); }
    bool are_m(int m) const { return std::find(c.m.begin(), c.m.end(), m) != c.m.end(); }

    // One line, its carriage returns gone; `lungime` its bytes with them.
    void linie(QStringView l, int nr, qsizetype lungime) {
        l = l.trimmed();
        if (l.isEmpty() || l.front() == u'%') return;
        refuzat = false;
        intern::cuvinte(l, c);
        for (QStringView t : c.comentarii)
            r.comentarii.emplace_back(nr, t.toString());
        cuvinte(nr, lungime);
    }

    // The checks of what the line says, before anything of it runs.
    void forma(int nr, qsizetype lungime) {
        // The line end is a byte of the controller's line too.
        if (lungime + 1 > post::LUNGIME_LINIE)
            refuza(nr,
                   tr("This line is {n} characters long, more than the {m} a controller reads: "
                      "the controller refuses it.",
                      {{"n", static_cast<long long>(lungime)}, {"m", post::LUNGIME_LINIE - 1}}));
        if (!c.caracter.isEmpty())
            refuza(nr, tr("The character “{c}” on this line is no part of a program: the "
                          "controller refuses the line.",
                          {{"c", c.caracter}}));
        if (c.deschis) refuza(nr, tr("A comment on this line is not closed: is a “)” missing?"));
        if (c.in_comentariu)
            refuza(nr, tr("A comment on this line holds a “(”: comments do not nest, and the "
                          "controller refuses the line."));
        if (c.inchidere)
            refuza(nr,
                   tr("A “)” on this line closes no comment: the controller refuses the line."));
        if (c.n_rau)
            refuza(nr, tr("The line number (N) on this line is not first or not a whole number: "
                          "the controller refuses the line."));
        const bool pauza = are_g(40);
        // A feed with no number at all, and a dwell's time, have words of their own.
        if (c.f_fara_numar)
            refuza(nr, tr("The feed on this line cannot be read: a feed is a positive number of "
                          "mm/min."));
        if (const uint32_t rele =
                c.ilizibile & ~(c.f_fara_numar ? bit('F') : 0u) & ~(pauza ? bit('P') : 0u))
            refuza(nr, tr("{l} on this line cannot be read: is its number mistyped?",
                          {{"l", litere(rele)}}));
        if (c.de_doua_ori)
            refuza(nr, tr("{l} is written twice on this line: the controller refuses the line.",
                          {{"l", litere(c.de_doua_ori)}}));
        if (c.parametru)
            refuza(nr, tr("Parameters (#) are not read by the simulation: this line is not "
                          "simulated."));
        if (c.expresie)
            refuza(nr, tr("Expressions in brackets ([ ]) are not read by the simulation: this line "
                          "is not simulated."));
        if (c.o_cuvant)
            refuza(nr, tr("Subroutines and loops (O words) are not read by the simulation: this "
                          "line is not simulated."));
        if (const auto f = c.val('F'); f && *f < 0.0)
            refuza(nr, tr("F{f:g} is a negative feed: a feed is a positive number of mm/min.",
                          {{"f", *f}}));
        if (const auto s = c.val('S'); s && *s < 0.0)
            refuza(nr,
                   tr("S{s:g} is a negative spindle speed: a speed is a positive number of rpm.",
                      {{"s", *s}}));
        if (!c.t_rau.isEmpty())
            refuza(nr, tr("T{t} is not a tool number: a tool is numbered by a whole number from 0 "
                          "to {m}.",
                          {{"t", c.t_rau}, {"m", MAX_SCULA}}));
        if (pauza) {
            const auto p = c.val('P');
            if (!p || !(*p >= 0.0 && *p <= TIMP_CITIT))
                refuza(nr, tr("The dwell (G4) on this line is beyond reading: is its P "
                              "mistyped?"));
        }
        // Two codes of one modal group: the controller cannot take both.
        if (const auto d = dublura(c.g, [](int g) { return intern::cod_g(g).grup; }))
            refuza(nr, grup(nume_g(d->first), nume_g(d->second)));
        if (const auto d = dublura(c.m, intern::grup_m))
            refuza(nr, grup(u'M' + QString::number(d->first), u'M' + QString::number(d->second)));
        for (int g : c.g)
            if (const FelG f = intern::cod_g(g).fel; f != FelG::citit && f != FelG::neutru)
                refuza(nr, nu_citit(f, g));
    }

    // The letters that no code of the line, nor the motion in force, uses:
    // as the interpreter's words for each say.
    uint32_t nefolosite(int mod_nou) const {
        constexpr uint32_t ALTELE = bit('I') | bit('J') | bit('K') | bit('R') | bit('P') |
                                    bit('Q') | bit('L') | bit('H') | bit('D') | bit('E');
        if ((c.scrise & ALTELE) == 0) return 0;
        const bool arc = mod_nou == 2 || mod_nou == 3, ciclu = mod_nou == -2, g10 = are_g(100);
        const bool m_utilizator =
            std::any_of(c.m.begin(), c.m.end(), [](int m) { return m >= 100; });
        const auto oricare_m = [&](std::initializer_list<int> l) {
            return std::any_of(l.begin(), l.end(), [&](int m) { return are_m(m); });
        };
        const bool compensare = are_g(410) || are_g(411) || are_g(420) || are_g(421);
        const bool folosite[][2] = {
            {c.are('I'), arc || ciclu || g10 || are_g(50) || are_g(51)},
            {c.are('J'), arc || ciclu || g10 || are_g(50) || are_g(51)},
            {c.are('K'), ciclu || g10},
            {c.are('R'), arc || ciclu || g10},
            {c.are('P'), arc || ciclu || g10 || are_g(40) || are_g(640) || m_utilizator ||
                             oricare_m({50, 51, 52, 53, 62, 63, 64, 65, 66, 98})},
            {c.are('Q'), ciclu || g10 || are_g(640) || m_utilizator || oricare_m({19, 66, 67, 68})},
            {c.are('L'), ciclu || g10 || compensare || oricare_m({66, 98})},
            {c.are('H'), ciclu || are_g(430) || are_g(432)},
            {c.are('D'), ciclu || compensare || are_g(960)},
            {c.are('E'), ciclu || oricare_m({66, 67, 68})},
        };
        uint32_t masca = 0;
        const char* litera = "IJKRPQLHDE";
        for (size_t k = 0; k < std::size(folosite); ++k)
            if (folosite[k][0] && !folosite[k][1]) masca |= bit(litera[k]);
        return masca;
    }

    // The motion code of the line: 0 to 3, -2 for one not drawn, -1 for
    // G80 alone, and none when the line has no motion code.
    std::optional<int> cod_miscare() const {
        std::optional<int> g80;
        for (int g : c.g) {
            const intern::CodG k = intern::cod_g(g);
            if (g == 800) g80 = -1;
            if (k.grup != 0 && k.fel == FelG::citit && g <= 30) return g / 10;
            if (k.fel == FelG::miscare) return -2;
        }
        return g80;
    }

    void cuvinte(int nr, qsizetype lungime) {
        // Program end: an error once a later line moves.
        if (m30 != 0 && (are_g(0) || are_g(10) || are_g(20) || are_g(30))) {
            problema(Problema::Gravitate::grav, m30,
                     tr("M30 before the end of the program: the machine stops here and the rest "
                        "(from line {n}) is not run.",
                        {{"n", nr}}));
            m30 = 0;
        }
        forma(nr, lungime);
        const std::optional<int> cod = cod_miscare();
        // A cycle's lines after it are the cycle's, whatever else is refused.
        if (refuzat && cod == -2) mod = -2;
        if (refuzat) return;

        // What the line would make of the state, checked before any of it runs.
        const bool mod_invers = are_g(930) ? true : are_g(940) ? false : invers;
        // A feed mode written anew leaves no feed but the line's own.
        const bool mod_avans = are_g(930) || are_g(940) || are_g(950);
        const std::optional<double> avans_nou = c.are('F')  ? c.val('F')
                                                : mod_avans ? std::optional(0.0)
                                                            : avans;
        const int mod_nou = cod.value_or(mod);
        const bool axe = (c.scrise & AXE) != 0;
        if (axe && mod_nou == -1)
            refuza(nr, tr("Coordinates on this line with no motion (G0 to G3) in effect: the "
                          "controller refuses the line."));
        if (const uint32_t n = nefolosite(mod_nou))
            refuza(nr, tr("{l} on this line is used by no code on it: the controller refuses the "
                          "line.",
                          {{"l", litere(n)}}));
        // An arc may give only its centre: a whole circle that ends where it
        // starts, as the posts write it and as a machine runs it.
        const bool arc = mod_nou == 2 || mod_nou == 3;
        const bool misca = mod_nou >= 0 && ((c.scrise & (bit('X') | bit('Y') | bit('Z'))) != 0 ||
                                            (arc && (c.are('I') || c.are('J'))));
        const bool taiere = mod_nou >= 1 && (misca || (cod && *cod >= 1));
        if (taiere && mod_invers && misca) {
            if (!c.are('F'))
                refuza(nr, tr("A cut in inverse-time feed (G93) needs an F on its own line: the "
                              "controller refuses it."));
            else if (*c.val('F') == 0.0)
                refuza(nr, tr("A cut in inverse-time feed (G93) with F0 never ends: is the F "
                              "mistyped?"));
        } else if (taiere && !mod_invers && (!avans_nou || *avans_nou == 0.0)) {
            refuza(nr, fara_avans());
        }
        const Poz a{x, y, z.value_or(z_sus + Z_PORNIRE)};
        const Poz b{c.val('X').value_or(x), c.val('Y').value_or(y), c.val('Z').value_or(a.z)};
        std::optional<_Arc> element_arc;
        if (misca && arc) {
            const double i = c.val('I').value_or(0.0), j = c.val('J').value_or(0.0);
            element_arc.emplace(Punct2{a.x, a.y}, Punct2{b.x, b.y}, Punct2{a.x + i, a.y + j},
                                mod_nou == 2);
            const double dx = b.x - element_arc->c.x, dy = b.y - element_arc->c.y;
            // What is wrong with the arc, in the words that say it.
            if (c.are('R'))
                refuza(nr, tr("The arc is given by its radius (R), which the simulation does not "
                              "read: it is not simulated. Write it with I and J."));
            else if (!c.are('I') && !c.are('J'))
                refuza(nr, arc_deschis());
            else if (!(element_arc->raza <= RAZA_CITITA))
                refuza(nr, tr("The arc's radius ({r:g} mm) is beyond any machine: is I or J "
                              "mistyped?",
                              {{"r", element_arc->raza}}));
            else if (const double r2 = std::sqrt(dx * dx + dy * dy),
                     d = std::fabs(r2 - element_arc->raza);
                     d > TOL_ARC && d > TOL_ARC_REL * r2)
                refuza(nr, arc_deschis());
            // The turns of an arc (P) are not drawn: one turn would be.
            if (c.are('P'))
                refuza(nr, tr("P on an arc (its number of turns) is not read by the simulation: "
                              "this line is not simulated."));
        }
        if (refuzat) return;

        // The line runs: tool, spindle, program end, modes and feed.
        if (c.are('T')) pregatita = static_cast<int>(*c.val('T'));
        if (are_m(6)) {
            scula = pregatita;
            if (std::find(r.scule.begin(), r.scule.end(), scula) == r.scule.end())
                r.scule.push_back(scula);
            ax = false;
        }
        if (are_m(3) || are_m(4) || are_m(33)) ax = true;
        if (are_m(5)) ax = false;
        if (are_m(30)) m30 = nr;
        invers = mod_invers;
        avans = avans_nou;
        mod = mod_nou;
        if (!misca) return;

        if (!z) z = c.are('Z') ? std::max(b.z, z_sus + Z_PORNIRE) : a.z;
        // The move is made in its place in the list, and taken back when the
        // budget of pieces is spent.
        Miscare& m = r.miscari.emplace_back();
        m.de_la = {a.x, a.y, *z};
        m.la = {b.x, b.y, c.val('Z').value_or(*z)};
        m.scula = scula;
        m.linie = nr;
        if (element_arc) {
            m.element = *element_arc;
        } else {
            m.element.emplace<_Linie>(Punct2{a.x, a.y}, Punct2{b.x, b.y});
        }
        bucati += intern::bucati(m.element);
        if (bucati > MAX_BUCATI) {
            r.miscari.pop_back();
            problema(Problema::Gravitate::grav, nr,
                     tr("The program is too long to simulate: it stops at line {n}.", {{"n", nr}}));
            oprit = true;
            return;
        }
        x = m.la.x;
        y = m.la.y;
        z = m.la.z;

        if (mod == 0) {
            m.tip = Miscare::Tip::rapid;
            if ((c.are('X') || c.are('Y')) && m.de_la.z < z_sus - SUB_SUS)
                problema(Problema::Gravitate::grav, nr,
                         tr("Rapid move through the material (at Z{z:.1f}): the tool can break.",
                            {{"z", m.de_la.z}}));
            return;
        }
        m.tip = Miscare::Tip::taiere;
        m.in_material = std::min(m.de_la.z, m.la.z) < z_sus - SUB_SUS;
        if (m.in_material && !ax) {
            problema(Problema::Gravitate::grav, nr,
                     tr("Cutting with tool T{t} not started (no M03).", {{"t", scula}}));
            ax = true;
        }
        m.avans = avans;
    }

    // The messages without values, looked up once per program.
    QString mesaj_arc, mesaj_avans;
    const QString& arc_deschis() {
        if (mesaj_arc.isEmpty())
            mesaj_arc = tr("The arc does not close: the end point is not on the circle (I/J "
                           "wrong).");
        return mesaj_arc;
    }
    const QString& fara_avans() {
        if (mesaj_avans.isEmpty()) mesaj_avans = tr("Cutting without a feed rate (F).");
        return mesaj_avans;
    }

    Citire citeste(const QString& text, const std::function<bool(double)>& progres = {}) {
        const QChar* d = text.constData();
        const qsizetype n = text.size();
        // Room for a move a line: untouched room costs no memory, and what
        // is left over goes at the end.
        const char16_t* t16 = reinterpret_cast<const char16_t*>(text.utf16());
        const int64_t linii = std::count(t16, t16 + n, u'\n') + 1;
        r.miscari.reserve(static_cast<size_t>(std::min(linii, MAX_BUCATI)));
        QString fara_cr;
        int64_t nr = 0;
        for (qsizetype start = 0; start <= n && !oprit;) {
            qsizetype sfarsit = text.indexOf(u'\n', start);
            if (sfarsit < 0) sfarsit = n;
            if (++nr > INT_MAX) break;
            QStringView l(d + start, sfarsit - start);
            const qsizetype lungime = octeti(l);
            if (l.contains(u'\r')) {
                fara_cr = l.toString();
                fara_cr.remove(u'\r');
                l = fara_cr;
            }
            linie(l, static_cast<int>(nr), lungime);
            start = sfarsit + 1;
            if (progres && nr % 8192 == 0 && !progres(static_cast<double>(start) / (n + 1))) break;
        }
        if (r.miscari.capacity() > r.miscari.size() + r.miscari.size() / 8 + 16)
            r.miscari.shrink_to_fit();
        return std::move(r);
    }
};

} // namespace

std::optional<double> _val(QChar litera, QStringView text) {
    static const QString cifre = QStringLiteral("\\s*([-+]?\\d*\\.?\\d+)");
    const QRegularExpression re(QRegularExpression::escape(QString(litera)) + cifre,
                                QRegularExpression::UseUnicodePropertiesOption);
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    std::string a;
    for (char32_t u : m.capturedView(1).toUcs4()) {
        const int d = QChar::digitValue(u);
        a.push_back(d >= 0 ? static_cast<char>('0' + d) : static_cast<char>(u));
    }
    const size_t p = a.front() == '+' ? 1 : 0;
    double v = 0.0;
    const auto [e, ec] =
        std::from_chars(a.data() + p, a.data() + a.size(), v, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        if (std::any_of(a.begin(), std::find(a.begin(), a.end(), '.'),
                        [](char d) { return d >= '1' && d <= '9'; }))
            return std::nullopt;
        v = a.front() == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc() || e != a.data() + a.size()) {
        return std::nullopt;
    }
    if (!(std::fabs(v) < MAX_NUMAR)) return std::nullopt;
    return v;
}

Citire citeste(const QString& text, double z_sus) {
    return Cititor(z_sus).citeste(text);
}

Citire citeste(const QString& text, double z_sus, const std::function<bool(double)>& progres) {
    return Cititor(z_sus).citeste(text, progres);
}

QString text_tip(Miscare::Tip t) {
    return t == Miscare::Tip::rapid ? QStringLiteral("rapid") : QStringLiteral("taiere");
}

std::optional<Miscare::Tip> tip_din_text(QStringView t) {
    if (t == u"rapid") return Miscare::Tip::rapid;
    if (t == u"taiere") return Miscare::Tip::taiere;
    return std::nullopt;
}

QString text_gravitate(Problema::Gravitate g) {
    return g == Problema::Gravitate::grav ? QStringLiteral("grav") : QStringLiteral("atentie");
}

std::optional<Problema::Gravitate> gravitate_din_text(QStringView t) {
    if (t == u"grav") return Problema::Gravitate::grav;
    if (t == u"atentie") return Problema::Gravitate::atentie;
    return std::nullopt;
}

} // namespace simulare
