// The sections of a DXF file: header values, the layer table, the block
// definitions and the entities, each entity parsed into the few values its
// conversion reads. Numbers are checked as they are read.

#include "limbi/limbi.h"
#include "model/oprire_citire.h"
#include "schimb/dxf_intern.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dxf_io::intern {

namespace {

struct Tip {
    std::string_view nume;
    Fel fel;
};
constexpr Tip TIPURI[] = {{"LINE", Fel::LINE},         {"CIRCLE", Fel::CIRCLE},
                          {"ARC", Fel::ARC},           {"LWPOLYLINE", Fel::LWPOLYLINE},
                          {"POLYLINE", Fel::POLYLINE}, {"ELLIPSE", Fel::ELLIPSE},
                          {"SPLINE", Fel::SPLINE},     {"TEXT", Fel::TEXT},
                          {"MTEXT", Fel::MTEXT},       {"INSERT", Fel::INSERT}};

std::string_view taie(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The scalar an entity keeps for group codes 38, 40 to 45, 50 and 51.
Nr nr_cod(int c) {
    switch (c) {
    case 38:
        return N38;
    case 50:
        return N50;
    case 51:
        return N51;
    default:
        return static_cast<Nr>(N40 + (c - 40));
    }
}

// The points a spline will be drawn with at most, from what it holds so
// far: a Bezier piece per span, a straight segment each at degree 1. Its
// control points, knots or weights, or its fit points, tell the spans.
int64_t puncte_spline(const Spline& s) {
    const int64_t p = std::clamp(s.grad, 1, 3);
    const auto peste = [](size_t n, int64_t k) {
        return std::max<int64_t>(0, static_cast<int64_t>(n) - k);
    };
    const int64_t bucati = std::max({peste(s.control.size(), p), peste(s.noduri.size(), 2 * p + 1),
                                     peste(s.ponderi.size(), p)});
    return 1 + std::max(bucati * (p == 1 ? 1 : geometrie::PUNCTE_BEZIER),
                        peste(s.potrivire.size(), 1) * geometrie::PUNCTE_BEZIER);
}

// An entity made empty again, keeping what it had allocated.
void goleste(Entitate& e) {
    e.fel = Fel::ALTUL;
    e.hartie = false;
    e.i70 = e.i71 = 0;
    e.are = 0;
    e.text.clear();
    e.p10 = e.p11 = V3{};
    e.extr = V3{0, 0, 1};
    e.dincolo = e.z_dincolo = false;
    e.vf.clear();
    e.spline.reset();
}

[[noreturn]] void fara_endsec(int64_t linie) {
    stricat(linie, limbi::tr("a section has no ENDSEC"));
}

// The reading state of one file.
class Parcurgere {
public:
    Parcurgere(std::string_view date, Context& ctx, DictOrdonat<QString, QString>& culori)
        : c_(date), ctx_(ctx), culori_(culori) {}

    Antet ruleaza(const std::function<void(const Entitate&)>& fiecare);

private:
    bool urmator(Grup& g) {
        if (!c_.urmator(g)) return false;
        ultima_ = g.linie;
        return true;
    }
    // The next group inside a section: the data may not end there.
    void cere(Grup& g) {
        if (!urmator(g)) fara_endsec(ultima_ + 2);
    }
    void sari_sectiunea();
    void antet();
    void tabele();
    void blocuri();
    void entitati_sectiune(const std::function<void(const Entitate&)>& fiecare);
    // The next group of the entity whose (0, TYPE) group was read; false,
    // the group put back, at the next code 0. An entity's groups are never
    // held together: a SPLINE may have millions.
    bool grup_entitate(Grup& g);
    void sari_entitatea();
    // An entity that holds `n` vertices, or points it will give, stays
    // within the read's vertex limit; past it the file is refused.
    void incape(int64_t n) const;
    // Reads the entity that `g0` starts (and its vertices or attributes).
    void entitate(const Grup& g0, Entitate& e);
    void umple(Entitate& e);
    // A header or table value above 1e12, or one that is no number, takes
    // its default and is counted: it costs no entity, and other readers take
    // the file whole.
    int64_t intreg_sau(const Grup& g, int64_t implicit);
    // $INSUNITS: one that is no number refuses the file, naming it, as a bad
    // group code does; read as no unit, every length would be off by the
    // unit's factor.
    int64_t unitate(const Grup& g);

    CititorGrupuri c_;
    Context& ctx_;
    DictOrdonat<QString, QString>& culori_;
    Decodor d_;
    Antet a_;
    int64_t ultima_ = 0;
    bool in_entitati_ = false; // an ENTITIES section has begun
    std::string mtext_;
};

int64_t Parcurgere::intreg_sau(const Grup& g, int64_t implicit) {
    uint8_t pierdut = 0;
    const int64_t v = intreg(g, pierdut);
    if (!pierdut) return v;
    if (ctx_.sarite)
        (*ctx_.sarite)[pierdut & NENUMAR ? limbi::tr("header and table values that are not numbers")
                                         : limbi::tr("header and table values above 1e12")] += 1;
    return implicit;
}

int64_t Parcurgere::unitate(const Grup& g) {
    uint8_t pierdut = 0;
    (void)intreg(g, pierdut);
    if (pierdut & NENUMAR) {
        const std::string_view t = taie(g.text);
        stricat(g.linie,
                limbi::tr("the drawing unit $INSUNITS is {value}, not a number",
                          {{"value",
                            QString::fromLatin1(t.data(), static_cast<qsizetype>(
                                                              std::min<size_t>(t.size(), 40)))}}));
    }
    return intreg_sau(g, 0);
}

void Parcurgere::sari_sectiunea() {
    Grup g;
    for (;;) {
        cere(g);
        if (e_zero(g, "ENDSEC")) return;
        if (e_zero(g, "SECTION") || e_zero(g, "EOF")) fara_endsec(g.linie);
    }
}

void Parcurgere::antet() {
    Grup g;
    QString variabila;
    for (;;) {
        cere(g);
        if (e_zero(g, "ENDSEC")) break;
        if (g.cod == 0) fara_endsec(g.linie);
        if (g.cod == 9) {
            variabila = QString::fromLatin1(taie(g.text).data(),
                                            static_cast<qsizetype>(taie(g.text).size()));
            continue;
        }
        if (variabila == u"$ACADVER" && g.cod == 1)
            a_.versiune =
                QString::fromLatin1(g.text.data(), static_cast<qsizetype>(g.text.size())).trimmed();
        else if (variabila == u"$DWGCODEPAGE" && g.cod == 3)
            a_.pagina =
                QString::fromLatin1(g.text.data(), static_cast<qsizetype>(g.text.size())).trimmed();
        else if (variabila == u"$INSUNITS" && g.cod == 70 && !taie(g.text).empty())
            a_.ins = unitate(g);
    }
    d_.seteaza(a_.versiune, a_.pagina);
}

void Parcurgere::tabele() {
    Grup g;
    bool layere = false;
    bool in_layer = false;
    QString nume;
    int64_t culoare = 0;
    bool are_culoare = false;
    auto incheie = [&] {
        if (in_layer && !nume.isNull() && are_culoare)
            if (auto c = _culoare(culoare)) culori_.seteaza(nume, *c);
        in_layer = false;
    };
    for (;;) {
        cere(g);
        if (g.cod == 0) {
            incheie();
            if (e_zero(g, "ENDSEC")) return;
            if (e_zero(g, "SECTION") || e_zero(g, "EOF")) fara_endsec(g.linie);
            if (e_zero(g, "TABLE")) {
                Grup n;
                cere(n);
                layere = n.cod == 2 && taie(n.text) == "LAYER";
                if (n.cod == 0) c_.inapoi(n);
            } else if (e_zero(g, "ENDTAB")) {
                layere = false;
            } else if (layere && e_zero(g, "LAYER")) {
                in_layer = true;
                nume = QString();
                are_culoare = false;
            }
            continue;
        }
        if (!in_layer) continue;
        if (g.cod == 2)
            nume = d_.nume(g.text);
        else if (g.cod == 62) {
            culoare = intreg_sau(g, 7);
            are_culoare = true;
        }
    }
}

void Parcurgere::blocuri() {
    Grup g;
    for (;;) {
        cere(g);
        if (e_zero(g, "ENDSEC")) return;
        if (e_zero(g, "SECTION") || e_zero(g, "EOF")) fara_endsec(g.linie);
        if (!e_zero(g, "BLOCK")) continue;
        QString nume;
        Bloc b;
        int64_t flag = 0;
        for (;;) {
            cere(g);
            if (g.cod == 0) break;
            if (g.cod == 2)
                nume = d_.text(g.text);
            else if (g.cod == 10)
                b.baza.x = numar(g, b.dincolo);
            else if (g.cod == 20)
                b.baza.y = numar(g, b.dincolo);
            else if (g.cod == 70)
                flag = intreg_sau(g, 0);
        }
        // Until ENDBLK: the block's entities.
        for (;;) {
            if (e_zero(g, "ENDBLK")) break;
            if (e_zero(g, "ENDSEC") || e_zero(g, "SECTION") || e_zero(g, "EOF"))
                stricat(g.linie, limbi::tr("a block has no ENDBLK"));
            Entitate e;
            entitate(g, e);
            model::pas_citire();
            ctx_.numara_stocata();
            // Attribute definitions are not part of what a reference shows.
            if (e.tip != u"ATTDEF") b.entitati.push_back(std::move(e));
            cere(g);
        }
        sari_entitatea();
        // External references bring nothing of this file.
        if (flag & (4 | 8)) b.entitati.clear();
        const QString cheie = cheie_bloc(nume);
        // The layouts other than the current one keep their entities here.
        if (ctx_.sarite && !b.entitati.empty() && cheie.startsWith(u"*PAPER_SPACE"))
            (*ctx_.sarite)[limbi::tr("paper-space entities")] +=
                static_cast<int>(b.entitati.size());
        if (in_entitati_) ctx_.tarziu = true;
        ctx_.adauga_bloc(cheie, std::move(b));
    }
}

void Parcurgere::entitati_sectiune(const std::function<void(const Entitate&)>& fiecare) {
    in_entitati_ = true;
    Grup g;
    Entitate e;
    for (;;) {
        cere(g);
        if (e_zero(g, "ENDSEC")) return;
        if (e_zero(g, "SECTION") || e_zero(g, "EOF")) fara_endsec(g.linie);
        if (g.cod != 0) continue;
        goleste(e);
        entitate(g, e);
        fiecare(e);
        model::pas_citire();
    }
}

bool Parcurgere::grup_entitate(Grup& g) {
    cere(g);
    if (g.cod != 0) return true;
    c_.inapoi(g);
    return false;
}

void Parcurgere::sari_entitatea() {
    Grup g;
    while (grup_entitate(g)) {
    }
}

void Parcurgere::incape(int64_t n) const {
    if (n > MAX_VARFURI - ctx_.varfuri) throw EroarePreaMare::varfuri(ctx_.nume);
}

void Parcurgere::entitate(const Grup& g0, Entitate& e) {
    const std::string_view tip = taie(g0.text);
    e.tip = d_.nume(tip);
    e.fel = Fel::ALTUL;
    for (const Tip& t : TIPURI)
        if (t.nume == tip) e.fel = t.fel;
    umple(e);
    Grup g;
    if (e.fel == Fel::POLYLINE) {
        // Its VERTEX entities up to SEQEND; frame points of a spline-fit
        // polyline are no part of its outline.
        for (;;) {
            if (!urmator(g)) fara_endsec(ultima_ + 2);
            if (e_zero(g, "VERTEX")) {
                Punct3 v;
                int64_t flag = 0;
                for (Grup x; grup_entitate(x);) {
                    if (x.cod == 10)
                        v.x = numar(x, e.dincolo);
                    else if (x.cod == 20)
                        v.y = numar(x, e.dincolo);
                    else if (x.cod == 42)
                        v.b = numar(x, e.dincolo);
                    else if (x.cod == 70)
                        flag = intreg(x, e.dincolo);
                }
                if (!(flag & 16)) {
                    incape(static_cast<int64_t>(e.vf.size()) + 1);
                    e.vf.push_back(v);
                }
                continue;
            }
            if (e_zero(g, "SEQEND"))
                sari_entitatea();
            else
                c_.inapoi(g);
            break;
        }
    } else if (e.fel == Fel::INSERT) {
        for (;;) {
            if (!urmator(g)) fara_endsec(ultima_ + 2);
            if (e_zero(g, "ATTRIB")) {
                sari_entitatea();
                continue;
            }
            if (e_zero(g, "SEQEND"))
                sari_entitatea();
            else
                c_.inapoi(g);
            break;
        }
    }
}

void Parcurgere::umple(Entitate& e) {
    auto nr = [&e](Nr i, const Grup& g) {
        e.n[i] = numar(g, i == N38 ? e.z_dincolo : e.dincolo);
        e.are |= static_cast<uint16_t>(1u << i);
    };
    auto punct = [&e](V3& p, const Grup& g) {
        if (g.cod < 20)
            p.x = numar(g, e.dincolo);
        else if (g.cod < 30)
            p.y = numar(g, e.dincolo);
        else
            p.z = numar(g, e.z_dincolo);
    };
    const Fel f = e.fel;
    mtext_.clear();
    std::string_view text1;
    bool are_text1 = false;
    Spline* s = nullptr;
    if (f == Fel::SPLINE) {
        e.spline = std::make_shared<Spline>();
        s = e.spline.get();
    }
    bool gata = false;
    for (Grup g; grup_entitate(g);) {
        const int c = g.cod;
        // Extended data follows, or an embedded object (the column block of a
        // recent MTEXT) that reuses the entity's own codes.
        if (c >= 1000 || c == 101) gata = true;
        if (gata) continue;
        if (c == 8) {
            e.layer = d_.nume(g.text);
            continue;
        }
        if (c == 67) {
            e.hartie = intreg(g, e.dincolo) == 1;
            continue;
        }
        if (f == Fel::ALTUL) continue;
        if (c == 210)
            e.extr.x = numar(g, e.dincolo);
        else if (c == 220)
            e.extr.y = numar(g, e.dincolo);
        else if (c == 230)
            e.extr.z = numar(g, e.dincolo);
        else if (f == Fel::LWPOLYLINE) {
            if (c == 10) {
                incape(static_cast<int64_t>(e.vf.size()) + 1);
                e.vf.push_back({numar(g, e.dincolo), 0.0, 0.0});
            } else if (c == 20 && !e.vf.empty())
                e.vf.back().y = numar(g, e.dincolo);
            else if (c == 42 && !e.vf.empty())
                e.vf.back().b = numar(g, e.dincolo);
            else if (c == 38)
                nr(N38, g);
            else if (c == 70)
                e.i70 = static_cast<int>(intreg(g, e.dincolo) & 0xffff);
        } else if (f == Fel::SPLINE) {
            if (c == 10)
                s->control.push_back({numar(g, e.dincolo), 0, 0});
            else if (c == 20 && !s->control.empty())
                s->control.back().y = numar(g, e.dincolo);
            else if (c == 30 && !s->control.empty())
                s->control.back().z = numar(g, e.z_dincolo);
            else if (c == 11)
                s->potrivire.push_back({numar(g, e.dincolo), 0, 0});
            else if (c == 21 && !s->potrivire.empty())
                s->potrivire.back().y = numar(g, e.dincolo);
            else if (c == 31 && !s->potrivire.empty())
                s->potrivire.back().z = numar(g, e.z_dincolo);
            else if (c == 12 || c == 22 || c == 32) {
                if (!s->tangenta_start) s->tangenta_start = V3{};
                (c == 12   ? s->tangenta_start->x
                 : c == 22 ? s->tangenta_start->y
                           : s->tangenta_start->z) = numar(g, e.z_dincolo);
            } else if (c == 13 || c == 23 || c == 33) {
                if (!s->tangenta_sfarsit) s->tangenta_sfarsit = V3{};
                (c == 13   ? s->tangenta_sfarsit->x
                 : c == 23 ? s->tangenta_sfarsit->y
                           : s->tangenta_sfarsit->z) = numar(g, e.z_dincolo);
            } else if (c == 40)
                s->noduri.push_back(numar(g, e.dincolo));
            else if (c == 41)
                s->ponderi.push_back(numar(g, e.dincolo));
            else if (c == 70)
                s->flag = static_cast<int>(intreg(g, e.dincolo) & 0xffff);
            else if (c == 71)
                s->grad = static_cast<int>(std::clamp<int64_t>(intreg(g, e.dincolo), -1, 1000));
            if (c == 10 || c == 11 || c == 40 || c == 41) incape(puncte_spline(*s));
        } else {
            switch (c) {
            case 10:
            case 20:
            case 30:
                punct(e.p10, g);
                break;
            case 11:
            case 21:
            case 31:
                punct(e.p11, g);
                e.are |= static_cast<uint16_t>(1u << NR);
                break;
            case 38:
            case 40:
            case 41:
            case 42:
            case 43:
            case 44:
            case 45:
            case 50:
            case 51:
                nr(nr_cod(c), g);
                break;
            case 70:
                e.i70 =
                    static_cast<int>(std::clamp<int64_t>(intreg(g, e.dincolo), -1000000, 1000000));
                e.are |= static_cast<uint16_t>(1u << (NR + 1));
                break;
            case 71:
                e.i71 =
                    static_cast<int>(std::clamp<int64_t>(intreg(g, e.dincolo), -1000000, 1000000));
                e.are |= static_cast<uint16_t>(1u << (NR + 2));
                break;
            case 1:
                text1 = g.text;
                are_text1 = true;
                break;
            case 2:
                if (f == Fel::INSERT) e.text = cheie_bloc(d_.text(g.text));
                break;
            case 3:
                if (f == Fel::MTEXT) mtext_.append(g.text);
                break;
            default:
                break;
            }
        }
    }
    if (e.layer.isEmpty()) e.layer = QStringLiteral("0");
    if (f == Fel::TEXT) {
        e.text = are_text1 ? d_.text(text1) : QString();
    } else if (f == Fel::MTEXT) {
        // The chunks of group 3 come first, then the last piece in group 1;
        // joined before decoding, as a character may straddle two chunks.
        mtext_.append(text1);
        e.text = mtext_simplu(d_.text(mtext_));
    }
}

Antet Parcurgere::ruleaza(const std::function<void(const Entitate&)>& fiecare) {
    Grup g;
    bool are = false;
    try {
        are = urmator(g);
    } catch (const model::EroareFisier&) {
        are = false;
    }
    if (!are || !e_zero(g, "SECTION"))
        throw model::EroareFisier(limbi::tr("{name} is not a DXF file.", {{"name", ctx_.nume}}));
    for (;;) {
        if (e_zero(g, "EOF")) break;
        if (!e_zero(g, "SECTION")) stricat(g.linie, limbi::tr("a section was expected"));
        Grup n;
        cere(n);
        const std::string_view nume = n.cod == 2 ? taie(n.text) : std::string_view();
        if (n.cod == 0) c_.inapoi(n);
        if (nume == "HEADER")
            antet();
        else if (nume == "TABLES")
            tabele();
        else if (nume == "BLOCKS")
            blocuri();
        else if (nume == "ENTITIES")
            entitati_sectiune(fiecare);
        else
            sari_sectiunea();
        if (!urmator(g)) break; // no EOF after the last section
    }
    return a_;
}

} // namespace

QString cheie_bloc(const QString& nume) {
    return nume.toUpper();
}

void Context::numara_entitate() {
    if (++entitati > MAX_ENTITATI) throw EroarePreaMare::entitati(nume, 0);
}

void Context::numara_stocata() {
    if (++stocate > MAX_ENTITATI) throw EroarePreaMare::entitati(nume, 0);
}

int64_t puncte_desenate(const Varfuri& vf) {
    int64_t ancore = 0, bucati = 0;
    bool control = false;
    for (const Punct3& p : vf) {
        const bool c = geometrie::e_control(p.b);
        ancore += !c;
        bucati += c && !control;
        control = c;
    }
    return ancore + bucati * (geometrie::PUNCTE_BEZIER - 1);
}

void Context::numara_varfuri(size_t n) {
    varfuri += static_cast<int64_t>(n);
    if (varfuri > MAX_VARFURI) throw EroarePreaMare::varfuri(nume);
}

Antet parcurge(std::string_view date, Context& ctx, DictOrdonat<QString, QString>& culori,
               const std::function<void(const Entitate&)>& fiecare,
               const std::function<void()>& reia) {
    const Antet a = Parcurgere(date, ctx, culori).ruleaza(fiecare);
    if (!(ctx.lipsa && ctx.tarziu)) return a;
    // Blocks after ENTITIES: the file once more, every block known from the
    // start. Only such files pay for the second reading.
    if (reia) reia();
    culori.clear();
    ctx.entitati = ctx.stocate = ctx.forme = ctx.varfuri = 0;
    ctx.lipsa = ctx.tarziu = false;
    return Parcurgere(date, ctx, culori).ruleaza(fiecare);
}

} // namespace dxf_io::intern
