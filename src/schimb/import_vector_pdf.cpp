// The first page of a PDF file as a small graphics machine: state stack,
// matrix, colours and their spaces, width, fill opacity, clipping paths that
// gradients fill, paths and forms. Operations run as the parser delivers
// them, so the limits meet what is really drawn. An operator reads its own
// operands, the last before it; an operation that lost any (one too many,
// one missing or unreadable, a flaw the parser went past) is counted, and a
// flawed one loses only itself.

#include "calcul/calcul.h"
#include "limbi/limbi.h"
#include "model/oprire_citire.h"
#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_decupaj.h"
#include "schimb/import_vector_qpdf.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <span>
#include <string_view>

namespace import_vector {

namespace {

constexpr double PT = 25.4 / 72;
constexpr int ADANCIME_FORME = 20;

// An operator of up to three characters as one number: the table is then a
// row of integer compares, and a fan-out of forms runs millions of operators.
constexpr uint32_t K(std::string_view s) {
    uint32_t k = 0;
    for (char c : s)
        k = k << 8 | static_cast<unsigned char>(c);
    return s.size() <= 3 ? k : 0xffffffffu;
}

// `c` laid on white at opacity `a`, as a viewer composes it.
QString pe_alb(const QString& c, double a) {
    if (!(a < 1) || c.size() != 7) return c;
    a = std::max(a, 0.0);
    bool ok = false;
    const uint v = QStringView(c).mid(1).toUInt(&ok, 16);
    if (!ok) return c;
    auto canal = [&](int d) {
        const double x = static_cast<double>(v >> d & 0xff);
        return static_cast<int>(std::nearbyint(255 - a * (255 - x)));
    };
    return QString::asprintf("#%02x%02x%02x", canal(16), canal(8), canal(0));
}

// A colour that a limit of the import left grey.
QString peste_limite() {
    return limbi::tr("colours past the import's limits (painted grey)");
}

// A colour of inks whose tint transform could not be read or gave none.
QString fara_nuanta() {
    return limbi::tr("colours whose tint transform cannot be read (painted grey)");
}

class EroareOperand : public model::EroareFisier {
public:
    using model::EroareFisier::EroareFisier;
};

// Operations of all forms kept for replay, operands included, at once.
constexpr int64_t MAX_RETINUTE = 4000000;

// How many operands an operator the reader acts on takes: the last that
// many before it, as readers of PDF take them. VARIABIL: a colour of a set
// space, which takes as many as the space has components; NEFOLOSIT: an
// operator the reader ignores. A switch: millions of operators run.
constexpr int VARIABIL = -1, NEFOLOSIT = -2;
constexpr int ia(uint32_t k) {
    switch (k) {
    case K("q"):
    case K("Q"):
    case K("h"):
    case K("S"):
    case K("s"):
    case K("f"):
    case K("F"):
    case K("f*"):
    case K("B"):
    case K("B*"):
    case K("b"):
    case K("b*"):
    case K("n"):
    case K("W"):
    case K("W*"):
    case K("BT"):
    case K("EI"):
        return 0;
    case K("w"):
    case K("gs"):
    case K("Do"):
    case K("cs"):
    case K("CS"):
    case K("sh"):
    case K("g"):
    case K("G"):
        return 1;
    case K("m"):
    case K("l"):
        return 2;
    case K("rg"):
    case K("RG"):
        return 3;
    case K("k"):
    case K("K"):
    case K("y"):
    case K("v"):
    case K("re"):
        return 4;
    case K("c"):
    case K("cm"):
        return 6;
    case K("sc"):
    case K("scn"):
    case K("SC"):
    case K("SCN"):
        return VARIABIL;
    default:
        return NEFOLOSIT;
    }
}

// What an operation gives its operator, and whether it lost anything on the
// way: operands past those it takes, or a flaw the parser met in it.
struct Luate {
    std::span<const pdf::Operand> v;
    bool pierdut;
};
Luate luate(uint32_t k, std::span<const pdf::Operand> v, bool defect) {
    const int n = ia(k);
    if (n < 0 || v.size() <= static_cast<size_t>(n)) return {v, defect};
    return {v.last(static_cast<size_t>(n)), true};
}

// A flaw that no operation holds, replayed as an operation no row matches.
constexpr uint32_t K_DEFECT = 0xfffffffeu;

// A form's operations as the reader replays them: only those it acts on,
// with the operands it reads, names kept once.
struct Inregistrare {
    struct Op {
        uint32_t k;
        uint32_t inceput; // of its operands
        uint8_t n;
        bool pierdute;
    };
    struct Operand {
        pdf::Operand::Tip tip;
        uint32_t nume;
        double numar;
    };
    std::vector<Op> ops;
    std::vector<Operand> operanzi;
    std::vector<std::string> nume;
    std::map<std::string, uint32_t, std::less<>> dupa_nume;
    int64_t total = 0;   // every operation, ignored ones too
    size_t cel_mult = 0; // operands of one operation
    int64_t cost = 0;    // against MAX_RETINUTE

    void adauga(const pdf::Operatie& o) {
        ++total;
        const uint32_t k = K(o.op);
        const Luate l = luate(k, o.operanzi, o.pierdute > 0 || o.defect);
        const bool folosit = ia(k) != NEFOLOSIT;
        if (!folosit && !l.pierdut) return;
        Op r{k, static_cast<uint32_t>(operanzi.size()), 0, l.pierdut};
        if (folosit)
            for (const pdf::Operand& x : l.v) {
                Operand y{x.tip, 0, x.numar};
                if (x.tip == pdf::Operand::NUME) {
                    auto it = dupa_nume.find(x.nume);
                    if (it == dupa_nume.end()) {
                        it = dupa_nume.emplace(x.nume, static_cast<uint32_t>(nume.size())).first;
                        nume.push_back(x.nume);
                        cost += 1 + static_cast<int64_t>(x.nume.size() / 16);
                    }
                    y.nume = it->second;
                }
                operanzi.push_back(y);
                ++r.n;
            }
        ops.push_back(r);
        cost += 1 + r.n;
        cel_mult = std::max<size_t>(cel_mult, r.n);
    }
    void defect() {
        ++total;
        ops.push_back({K_DEFECT, 0, 0, true});
        ++cost;
    }
};

std::string text_op(uint32_t k) {
    std::string s;
    for (int d = 16; d >= 0; d -= 8)
        if (const char c = static_cast<char>(k >> d & 0xff)) s += c;
    return s;
}

struct Stare {
    Matrice ctm;
    QString umplere = QStringLiteral("#000000");
    QString contur = QStringLiteral("#000000");
    double w = 1.0;
    double ca = 1.0;
    // What the transparency groups the run is drawn in leave of what it
    // paints: each group is laid on the page at the opacity it was drawn with.
    double ca_grup = 1.0;
    bool model = false;        // the fill is a pattern or a shading, no colour
    bool model_contur = false; // the stroke likewise
    // Colour spaces set by cs and CS; none: colours go by their count.
    std::shared_ptr<const pdf::Spatiu> spatiu_u, spatiu_c;
    std::shared_ptr<const Decupaj> decupaj;
};

class Masina {
public:
    Masina(pdf::Fisier& f, Buget& b, const Matrice& m0) : f_(f), buget_(b), m0_(m0) {}
    CitireForme r;

    void sari(const QString& ce, int n = 1) {
        ++efecte_;
        r.sarite.seteaza(ce, r.sarite.valoare(ce, 0) + n);
    }

    // One run of a content stream: the page's (no form) or a form's. What
    // cannot be decoded counts as a flaw of the run.
    // A form's run inherits the clip it is drawn in, which a gradient in it
    // fills, and the opacity of the groups around it.
    void ruleaza(std::optional<pdf::IdObiect> forma, int resurse, const Matrice& ctm, int adancime,
                 std::shared_ptr<const Decupaj> decupaj = nullptr, double ca_grup = 1.0) {
        Rulare ru(*this, resurse, ctm, adancime, std::move(decupaj), ca_grup);
        size_t tinuti = 0;
        if (!forma)
            tinuti = f_.parcurge_pagina(ru);
        else {
            // A form is parsed once and replayed from what the reader kept:
            // forms may be run millions of times, each of millions of bytes.
            auto it = inregistrate_.find(*forma);
            if (it != inregistrate_.end()) {
                reda(ru, it->second);
                return;
            }
            Inregistrare inreg;
            ru.inreg = nepastrate_.count(*forma) ? nullptr : &inreg;
            tinuti = f_.parcurge_forma(*forma, ru);
            if (ru.inreg && retinute_ + inreg.cost <= MAX_RETINUTE) {
                retinute_ += inreg.cost;
                inregistrate_.emplace(*forma, std::move(inreg));
            } else
                nepastrate_.insert(*forma);
        }
        buget_.masura.operanzi = std::max(buget_.masura.operanzi, static_cast<int64_t>(tinuti));
        if (static_cast<int64_t>(f_.octeti_cititi()) > MAX_OCTETI) buget_.prea_multi_octeti();
    }

private:
    struct Pictura {
        std::optional<Cale> cale;
        // A gradient's fill of its clip, in place of `cale`.
        std::shared_ptr<const Decupaj> decupaj;
        QString umplere, contur;
        double grosime = 0, ca = 1;
        bool umple = false, traseaza = false, model = false, model_contur = false;
    };

    class Rulare : public pdf::Ascultator {
    public:
        Rulare(Masina& m, int resurse, const Matrice& ctm, int adancime,
               std::shared_ptr<const Decupaj> decupaj, double ca_grup)
            : m_(m), resurse_(resurse), adancime_(adancime) {
            st.ctm = ctm;
            st.decupaj = std::move(decupaj);
            st.ca_grup = ca_grup;
        }
        ~Rulare() override { elibereaza(); }
        void operatie(const pdf::Operatie& o) override {
            if (inreg) {
                inreg->adauga(o);
                if (m_.retinute_ + inreg->cost > MAX_RETINUTE) inreg = nullptr;
            }
            m_.executa(*this, K(o.op), o.operanzi, o.pierdute > 0 || o.defect);
        }
        void defect() override {
            if (inreg) inreg->defect();
            m_.sari(limbi::tr("parts that cannot be read"));
        }
        // What a part left open is parsed again with the next: checked at
        // every part, so that many parts cannot parse it over and over.
        void octeti(uint64_t cititi) override {
            if (cititi > static_cast<uint64_t>(MAX_OCTETI)) m_.buget_.prea_multi_octeti();
        }
        // The states and the path of a run end with it.
        void elibereaza() {
            m_.stari_ -= static_cast<int64_t>(stiva.size());
            stiva.clear();
            st.decupaj.reset();
            m_.arunca(cale);
            decupeaza = false;
        }

        Masina& m_;
        int resurse_;
        int adancime_;
        Stare st;
        std::vector<Stare> stiva;
        std::optional<Cale> cale;
        bool decupeaza = false; // W or W* before the path's end
        bool nenul = false;     // the last of them was W
        Inregistrare* inreg = nullptr;
    };

    void reda(Rulare& ru, const Inregistrare& inreg) {
        operatii_ += inreg.total - static_cast<int64_t>(inreg.ops.size());
        if (operatii_ > MAX_OPERATII) buget_.prea_multe_operatii();
        std::vector<pdf::Operand> v(inreg.cel_mult);
        for (const Inregistrare::Op& x : inreg.ops) {
            for (uint8_t i = 0; i < x.n; ++i) {
                const Inregistrare::Operand& y = inreg.operanzi[x.inceput + i];
                pdf::Operand& z = v[i];
                z.tip = y.tip;
                z.numar = y.numar;
                if (y.tip == pdf::Operand::NUME)
                    z.nume = inreg.nume[y.nume];
                else
                    z.nume.clear();
            }
            executa(ru, x.k, std::span<const pdf::Operand>(v.data(), x.n), x.pierdute);
        }
        ru.elibereaza();
    }

    void arunca(std::optional<Cale>& c) {
        if (c) buget_.elibereaza(c->numarate());
        c.reset();
    }

    // One operation, on the operands its operator takes. One that lost
    // anything (operands past those, one missing or unreadable, a flaw the
    // parser met in it) is counted once; a flaw in what it reads loses it.
    void executa(Rulare& ru, uint32_t k, std::span<const pdf::Operand> v, bool defect) {
        if (++operatii_ > MAX_OPERATII) buget_.prea_multe_operatii();
        model::pas_citire();
        Luate l = luate(k, v, defect);
        try {
            executa_(ru, k, l.v, l.pierdut);
        } catch (const EroareOperand&) {
            l.pierdut = true;
        }
        if (l.pierdut) sari(limbi::tr("parts that cannot be read"));
    }

    void executa_(Rulare& ru, uint32_t k, std::span<const pdf::Operand> v, bool& pierdut) {
        Stare& st = ru.st;
        std::vector<Stare>& stiva = ru.stiva;
        std::optional<Cale>& cale = ru.cale;
        const int resurse = ru.resurse_;
        const int adancime = ru.adancime_;
        auto nr = [&](size_t i) {
            if (i >= v.size() || v[i].tip != pdf::Operand::NUMAR)
                throw EroareOperand(limbi::tr("the operator {op} lacks a number",
                                              {{"op", QString::fromLatin1(text_op(k))}}));
            return v[i].numar;
        };
        // A resource's name; an operand of another kind names nothing.
        const std::string* nume =
            !v.empty() && v[0].tip == pdf::Operand::NUME ? &v[0].nume : nullptr;
        // The colour of the operator's own model: grey, RGB or CMYK by the
        // numbers it takes.
        auto componente = [&] {
            std::vector<double> c;
            for (size_t i = 0; i < static_cast<size_t>(ia(k)); ++i)
                c.push_back(nr(i));
            return *_culoare_pdf(c);
        };
        auto incepe = [&] {
            if (!cale) {
                cale.emplace(compune(m0_, st.ctm), &buget_);
                cale->tolereaza_nefinit = true;
            }
        };
        if (k == K("q")) {
            if (++stari_ > MAX_STARI) buget_.prea_multe_stari();
            stiva.push_back(st);
        } else if (k == K("Q")) {
            if (!stiva.empty()) {
                st = std::move(stiva.back());
                stiva.pop_back();
                --stari_;
            }
        } else if (k == K("w")) {
            // A width that no typed size may have goes alone, counted.
            if (const double w = nr(0); calcul::in_limita(w))
                st.w = w;
            else
                pierdut = true;
        } else if (k == K("gs")) {
            if (nume) {
                const pdf::Fisier::StareGrafica g = f_.stare_grafica(resurse, *nume);
                if (g.ca) st.ca = *g.ca;
                if (g.masca) sari(limbi::tr("soft masks (drawn unmasked)"));
            }
        } else if (k == K("cm")) {
            st.ctm = compune(st.ctm, {nr(0), nr(1), nr(2), nr(3), nr(4), nr(5)});
        } else if (k == K("cs") || k == K("CS")) {
            if (nume) (k == K("cs") ? st.spatiu_u : st.spatiu_c) = spatiu(resurse, *nume);
        } else if (k == K("rg") || k == K("g") || k == K("k")) {
            // rg is RGB, k CMYK and g grey, whatever the count of its operands.
            const QString c = componente();
            st.spatiu_u.reset();
            st.umplere = c;
            st.model = false;
        } else if (k == K("RG") || k == K("G") || k == K("K")) {
            const QString c = componente();
            st.spatiu_c.reset();
            st.contur = c;
            st.model_contur = false;
        } else if (k == K("sc") || k == K("scn")) {
            if (k == K("scn") && nume_in(v))
                st.model = true;
            else if (const auto c =
                         culoare(prin_spatiu(v, st.spatiu_u.get(), pierdut), st.spatiu_u.get())) {
                st.umplere = *c;
                st.model = false;
            }
        } else if (k == K("SC") || k == K("SCN")) {
            if (k == K("SCN") && nume_in(v))
                st.model_contur = true;
            else if (const auto c =
                         culoare(prin_spatiu(v, st.spatiu_c.get(), pierdut), st.spatiu_c.get())) {
                st.contur = *c;
                st.model_contur = false;
            }
        } else if (k == K("m")) {
            const double x = nr(0), y = nr(1);
            incepe();
            // A move right after a move leaves nothing of the first, so a
            // run of moves holds one point, not one each.
            if (!cale->subcai.empty() && !cale->subcai.back().inchis &&
                cale->subcai.back().pts.size() == 1) {
                Punct2 p = cale->_p(x, y);
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                    cale->_nefinit = true;
                    p = {0.0, 0.0};
                }
                cale->subcai.back().pts.front() = {p.x, p.y, 0.0};
                cale->_start = Punct2{x, y};
            } else
                cale->muta(x, y);
            cale->_ultim = {x, y};
        } else if (k == K("l")) {
            if (cale) {
                const double x = nr(0), y = nr(1);
                cale->linie(x, y);
                cale->_ultim = {x, y};
            }
        } else if (k == K("c")) {
            if (cale) {
                cale->bezier(nr(0), nr(1), nr(2), nr(3), nr(4), nr(5));
                cale->_ultim = {nr(4), nr(5)};
            }
        } else if (k == K("v")) {
            if (cale) {
                cale->bezier(cale->_ultim.x, cale->_ultim.y, nr(0), nr(1), nr(2), nr(3));
                cale->_ultim = {nr(2), nr(3)};
            }
        } else if (k == K("y")) {
            if (cale) {
                cale->bezier(nr(0), nr(1), nr(2), nr(3), nr(2), nr(3));
                cale->_ultim = {nr(2), nr(3)};
            }
        } else if (k == K("h")) {
            if (cale) cale->inchide();
        } else if (k == K("re")) {
            const double x = nr(0), y = nr(1), w = nr(2), h = nr(3);
            incepe();
            cale->muta(x, y);
            cale->linie(x + w, y);
            cale->linie(x + w, y + h);
            cale->linie(x, y + h);
            cale->inchide();
            cale->_ultim = {x, y};
        } else if (k == K("W") || k == K("W*")) {
            ru.decupeaza = true;
            ru.nenul = k == K("W");
        } else if (k == K("S") || k == K("s") || k == K("f") || k == K("F") || k == K("f*") ||
                   k == K("B") || k == K("B*") || k == K("b") || k == K("b*") || k == K("n")) {
            // A clipping path is what a gradient after it fills, inside the
            // clip it is set in.
            if (ru.decupeaza && cale) decupeaza(st, cale, k == K("n"), ru.nenul);
            ru.decupeaza = false;
            if (cale && k != K("n")) picteaza(*cale, k, st);
            arunca(cale);
        } else if (k == K("sh")) {
            if (nume) umbreste(resurse, *nume, st);
        } else if (k == K("BT"))
            sari(limbi::tr("texts"));
        else if (k == K("EI"))
            sari(limbi::tr("images"));
        else if (k == K("Do") && nume)
            invoca(*nume, resurse, st, adancime);
    }

    // A clip set in the clip `st` holds. A form drawn again, here or
    // elsewhere, sets the same clips in the same one: the regions made the
    // first time are taken again, and the page is charged for them once.
    // With `muta` the path goes to the clip and is gone, else it is painted too.
    void decupeaza(Stare& st, std::optional<Cale>& drum, bool muta, bool nenul) {
        int64_t lucru = 0;
        if (muta) {
            st.decupaj = decupaje_.decupeaza(std::move(st.decupaj), std::move(*drum), nenul, lucru);
            drum.reset();
        } else {
            buget_.varfuri(drum->numarate());
            st.decupaj = decupaje_.decupeaza(std::move(st.decupaj), *drum, nenul, lucru);
        }
    }

    // The operands a colour of a set space reads: as many as it has
    // components, or none, as viewers take them. Without a space the count
    // decides.
    static std::span<const pdf::Operand> prin_spatiu(std::span<const pdf::Operand> v,
                                                     const pdf::Spatiu* s, bool& pierdut) {
        if (!s || s->tip == pdf::Spatiu::MODEL || s->tip == pdf::Spatiu::PESTE) return v;
        const size_t n = s->tip == pdf::Spatiu::INDEXAT ? 1 : static_cast<size_t>(s->intrari);
        if (v.size() == n) return v;
        pierdut = true;
        return v.first(0);
    }

    static bool nume_in(std::span<const pdf::Operand> v) {
        return std::any_of(v.begin(), v.end(),
                           [](const pdf::Operand& o) { return o.tip == pdf::Operand::NUME; });
    }

    // Shared by the object the name resolves to: a million names of one
    // space hold it once, and a name the resources lack holds nothing.
    std::shared_ptr<const pdf::Spatiu> spatiu(int resurse, const std::string& nume) {
        return f_.spatiu(resurse, nume);
    }

    std::optional<QString> culoare(std::span<const pdf::Operand> v, const pdf::Spatiu* s) {
        std::vector<double> n;
        for (const pdf::Operand& o : v) {
            if (o.tip == pdf::Operand::NUME || o.tip == pdf::Operand::TEXT) continue;
            if (o.tip != pdf::Operand::NUMAR) return std::nullopt;
            n.push_back(o.numar);
        }
        if (!s) return _culoare_pdf(n);
        bool peste = false, gri = false;
        const std::optional<std::vector<double>> d = s->dispozitiv(n, &peste, &gri);
        if (peste) sari(peste_limite());
        if (gri) sari(fara_nuanta());
        return d ? _culoare_pdf(*d) : std::nullopt;
    }

    // A gradient fills the clipping path it is drawn in (the way cairo
    // writes a gradient-filled shape) in the mean of its colours. The clip
    // is grouped into shapes once, whatever fills it.
    void umbreste(int resurse, const std::string& nume, const Stare& st) {
        if (!st.decupaj) {
            sari(limbi::tr("pattern and shading fills (outline only)"));
            return;
        }
        const Decupaj::Grupare& g = st.decupaj->grupare();
        if (g.prea_incrucisat || g.prea_scump) {
            sari(g.prea_scump ? Decupaj::text_prea_scump() : Decupaj::text_prea_incrucisat());
            return;
        }
        sari(limbi::tr("shading fills (as one flat colour)"));
        if (g.dincolo) sari(dxf_io::_dincolo(), g.dincolo);
        if (g.forme == 0) return;
        const pdf::Umbrire& u = f_.umbrire(resurse, nume);
        if (u.peste) sari(peste_limite());
        if (u.fara_nuanta) sari(fara_nuanta());
        buget_.varfuri(st.decupaj->puncte());
        buget_.forme(g.forme);
        Pictura p;
        p.decupaj = st.decupaj;
        p.umplere = (u.culoare ? _culoare_pdf(*u.culoare) : std::nullopt)
                        .value_or(QStringLiteral("#808080"));
        p.ca = st.ca * st.ca_grup;
        p.umple = true;
        picturi_.push_back(std::move(p));
    }

    // A painted path is kept as it is and counted: the shapes are made once
    // the page is read whole, so a page past the limit never makes them.
    // What is never painted gives its points back.
    void picteaza(Cale& cale, uint32_t k, const Stare& st) {
        if (cale._nefinit) {
            // Beyond any limit: counted as one path beyond it.
            sari(dxf_io::_dincolo());
            return;
        }
        if (k == K("s") || k == K("b") || k == K("b*")) cale.inchide();
        const bool umple = k != K("S") && k != K("s");
        const bool traseaza = k == K("S") || k == K("s") || k == K("B") || k == K("B*") ||
                              k == K("b") || k == K("b*");
        if (umple)
            for (Subcale& s : cale.subcai)
                if (!s.inchis && s.pts.size() > 2) s.inchis = true;
        // A fill covers what its rule covers: where the path's own shapes
        // would not (a nonzero fill that covers more than the even-odd one,
        // parts across each other, parts of no inside), the fill is the
        // region's edges, and the outline, drawn over it, the path as it runs.
        if (umple && !st.model) {
            const bool nenul = k == K("f") || k == K("F") || k == K("B") || k == K("b");
            bool nefacuta = false;
            std::optional<Cale> u = Decupaj::umplere(cale, nenul, buget_, &pret_, nefacuta);
            if (nefacuta && nenul) sari(Decupaj::text_nenula_nefacuta());
            if (u) {
                int64_t n = 0;
                for (const Subcale& x : u->subcai)
                    n += static_cast<int64_t>(x.pts.size());
                buget_.varfuri(n);
                adauga(*u, true, false, st);
                if (traseaza) adauga(cale, false, true, st);
                return;
            }
        }
        adauga(cale, umple, traseaza, st);
    }

    // One picture of the path, filled or stroked or both.
    void adauga(Cale& cale, bool umple, bool traseaza, const Stare& st) {
        Pictura p;
        p.umple = umple;
        p.traseaza = traseaza;
        int dincolo = 0;
        const int n = _numar_forme(cale, p.umple, p.traseaza, &dincolo, buget_.forme_ramase());
        if (dincolo) sari(dxf_io::_dincolo(), dincolo);
        if (n == 0) return;
        p.model = p.umple && st.model;
        // A pattern's colour is not the current one: the outline stays,
        // without fill, in its stroke or else the layer's colour.
        if (p.model) sari(limbi::tr("pattern and shading fills (outline only)"));
        // Nor is a pattern's stroke: the outline comes in the layer's colour.
        p.model_contur = p.traseaza && st.model_contur;
        if (p.model_contur) sari(limbi::tr("pattern and shading strokes (in the layer's colour)"));
        buget_.forme(n);
        p.umplere = st.umplere;
        // An outline has no opacity of its own: the groups it is drawn in
        // lay it on the white page as they lay everything else.
        p.contur = pe_alb(st.contur, st.ca_grup);
        p.grosime = st.w * std::sqrt(std::fabs(_det(cale.m)));
        if (!calcul::in_limita(p.grosime)) p.grosime = 0; // no typed width may be so
        p.ca = st.ca * st.ca_grup;
        p.cale = std::move(cale);
        // What is moved out is kept, and counted as kept.
        cale = Cale(cale.m);
        picturi_.push_back(std::move(p));
    }

public:
    void fa_forme() {
        for (Pictura& p : picturi_) {
            QList<model::FormaPtr> f =
                p.decupaj
                    ? p.decupaj->forme(p.umplere, p.ca)
                    : _forme_din_cale(*p.cale,
                                      p.umple ? std::optional<QString>(p.umplere) : std::nullopt,
                                      p.traseaza ? std::optional<QString>(p.contur) : std::nullopt,
                                      LAYER, p.grosime, p.ca);
            if (p.model)
                for (const model::FormaPtr& x : f) {
                    x->umplere.reset();
                    x->opacitate = 1.0;
                    if (!p.traseaza) x->culoare.reset();
                }
            if (p.model_contur)
                for (const model::FormaPtr& x : f)
                    x->culoare.reset();
            r.forme.append(std::move(f));
            p.cale.reset();
            p.decupaj.reset();
        }
        picturi_.clear();
    }

private:
    // A form's run that counted nothing and never painted, with the
    // resources it ran with: run again it would do nothing again, so it is
    // counted, not run (forms that draw each other a million times over).
    struct Goala {
        int64_t operatii;                 // of the whole run, the forms inside included
        int inaltime;                     // levels of forms below it
        std::vector<pdf::IdObiect> forme; // every form it ran, itself too
    };
    // Forms a run that is kept as one may have run, and runs kept: beyond
    // them forms are run again, as they were drawn before.
    static constexpr size_t MAX_FORME_GOALE = 32;
    static constexpr size_t MAX_GOALE = 65536;

    // Whether what the form does, whatever state it is drawn in, cannot
    // paint: no painting operator, no shading, no text.
    bool inerta(pdf::IdObiect id) {
        auto it = inerte_.find(id);
        if (it != inerte_.end()) return it->second;
        const auto inreg = inregistrate_.find(id);
        bool goala = inreg != inregistrate_.end();
        if (goala)
            for (const Inregistrare::Op& o : inreg->second.ops)
                if (o.k == K("S") || o.k == K("s") || o.k == K("f") || o.k == K("F") ||
                    o.k == K("f*") || o.k == K("B") || o.k == K("B*") || o.k == K("b") ||
                    o.k == K("b*") || o.k == K("sh") || o.k == K("BT")) {
                    goala = false;
                    break;
                }
        return inerte_.emplace(id, goala).first->second;
    }

    // A kept run holds again unless it would now go past the depth limit or
    // meet a form that is drawing it.
    bool refolosibila(const Goala& g, int adancime) const {
        if (adancime + 1 + g.inaltime > ADANCIME_FORME) return false;
        return std::none_of(g.forme.begin(), g.forme.end(), [&](pdf::IdObiect id) {
            return std::find(active_.begin(), active_.end(), id) != active_.end();
        });
    }

    void colecteaza(const std::vector<pdf::IdObiect>& forme) {
        if (colectate_.empty()) return;
        std::vector<pdf::IdObiect>& c = colectate_.back();
        for (const pdf::IdObiect id : forme)
            if (c.size() <= MAX_FORME_GOALE && std::find(c.begin(), c.end(), id) == c.end())
                c.push_back(id);
    }

    void invoca(const std::string& nume, int resurse, const Stare& st, int adancime) {
        const pdf::XObiect& x = f_.xobiect(resurse, nume);
        if (x.tip == pdf::XObiect::IMAGINE) {
            sari(limbi::tr("images"));
            return;
        }
        if (x.tip == pdf::XObiect::FORMA) deseneaza(x, resurse, st, adancime);
    }

    void deseneaza(const pdf::XObiect& x, int resurse, const Stare& st, int adancime) {
        // Nested deeper than the reader follows: what it draws is lost, counted.
        if (adancime >= ADANCIME_FORME) {
            sari(limbi::tr("parts that cannot be read"));
            return;
        }
        if (!x.matrice) throw EroareOperand(limbi::tr("a form's matrix is not six numbers"));
        // A form inside itself would draw again at every level: invalid, counted once.
        if (std::find(active_.begin(), active_.end(), x.id) != active_.end()) {
            sari(limbi::tr("parts that cannot be read"));
            return;
        }
        const int res = x.resurse >= 0 ? x.resurse : resurse;
        const auto cheie = std::make_pair(x.id, res);
        if (const auto it = goale_.find(cheie);
            it != goale_.end() && refolosibila(it->second, adancime)) {
            const Goala& g = it->second;
            operatii_ += g.operatii;
            nerulate_ += g.operatii;
            if (operatii_ > MAX_OPERATII) buget_.prea_multe_operatii();
            inaltime_ = std::max(inaltime_, adancime + 1 + g.inaltime);
            colecteaza(g.forme);
            return;
        }
        const int64_t operatii = operatii_, efecte = efecte_;
        const size_t picturi = picturi_.size();
        const int inaltime = inaltime_;
        inaltime_ = adancime + 1;
        colectate_.push_back({x.id});
        active_.push_back(x.id);
        const auto& m = *x.matrice;
        // A group is painted whole, then laid down at the current opacity;
        // inside it opacity starts again.
        ruleaza(x.id, res, compune(st.ctm, {m[0], m[1], m[2], m[3], m[4], m[5]}), adancime + 1,
                st.decupaj, x.grup ? st.ca_grup * st.ca : st.ca_grup);
        active_.pop_back();
        const std::vector<pdf::IdObiect> forme = std::move(colectate_.back());
        colectate_.pop_back();
        const int sub = inaltime_ - (adancime + 1);
        inaltime_ = std::max(inaltime, inaltime_);
        // A part that could not be read was counted, so such a run is never
        // kept as one that did nothing.
        if (efecte_ == efecte && picturi_.size() == picturi && forme.size() <= MAX_FORME_GOALE &&
            inerta(x.id)) {
            if (goale_.size() < MAX_GOALE)
                goale_.emplace(cheie, Goala{operatii_ - operatii, sub, forme});
        } else
            ++efecte_; // so that no form drawing this one counts as empty
        colecteaza(forme);
    }

public:
    // An annotation's appearance, drawn over the page as viewers draw it:
    // its box, as the form's matrix puts it, fitted to the annotation's
    // rectangle.
    void adnoteaza(const pdf::Adnotare& a, int resurse) {
        if (++operatii_ > MAX_OPERATII) buget_.prea_multe_operatii();
        if (a.fara_aspect) {
            sari(limbi::tr("annotations without an appearance"));
            return;
        }
        const pdf::XObiect& x = a.aspect;
        if (!x.matrice) {
            sari(limbi::tr("parts that cannot be read"));
            return;
        }
        const auto& m = *x.matrice;
        const Matrice f{m[0], m[1], m[2], m[3], m[4], m[5]};
        double bx0 = INFINITY, by0 = INFINITY, bx1 = -INFINITY, by1 = -INFINITY;
        for (const auto& [x0, y0] : {std::pair{a.cutie[0], a.cutie[1]},
                                     {a.cutie[2], a.cutie[1]},
                                     {a.cutie[0], a.cutie[3]},
                                     {a.cutie[2], a.cutie[3]}}) {
            const Punct2 p = aplica(f, x0, y0);
            bx0 = std::min(bx0, p.x);
            by0 = std::min(by0, p.y);
            bx1 = std::max(bx1, p.x);
            by1 = std::max(by1, p.y);
        }
        const double rx0 = std::min(a.dreptunghi[0], a.dreptunghi[2]),
                     rx1 = std::max(a.dreptunghi[0], a.dreptunghi[2]),
                     ry0 = std::min(a.dreptunghi[1], a.dreptunghi[3]),
                     ry1 = std::max(a.dreptunghi[1], a.dreptunghi[3]);
        // A box of no size fits no rectangle: nothing is drawn of it.
        if (!(bx1 > bx0) || !(by1 > by0) || !std::isfinite(bx1 - bx0) || !std::isfinite(by1 - by0))
            return;
        const double sx = (rx1 - rx0) / (bx1 - bx0), sy = (ry1 - ry0) / (by1 - by0);
        Stare st;
        st.ctm = {sx, 0, 0, sy, rx0 - bx0 * sx, ry0 - by0 * sy};
        deseneaza(x, resurse, st, 0);
    }

    // Operations the page ran, and those counted for kept runs of forms instead.
    int64_t rulate() const { return operatii_ - nerulate_; }

private:
    pdf::Fisier& f_;
    Buget& buget_;
    Matrice m0_;
    std::vector<pdf::IdObiect> active_; // the forms being drawn, outermost first
    // A deque: growing never holds the old and the new copy of 200000 paths.
    std::deque<Pictura> picturi_;
    int64_t operatii_ = 0;
    int64_t stari_ = 0; // graphics states saved, in every run at once
    std::map<pdf::IdObiect, Inregistrare> inregistrate_;
    std::set<pdf::IdObiect> nepastrate_; // forms beyond what may be kept, parsed at every run
    int64_t retinute_ = 0;
    int64_t efecte_ = 0;   // counts made and forms that may have painted
    int64_t nerulate_ = 0; // operations of kept runs, counted but not run
    int inaltime_ = 0;     // the deepest form of the runs under way
    std::map<std::pair<pdf::IdObiect, int>, Goala> goale_;
    std::map<pdf::IdObiect, bool> inerte_;
    // What the page's clips may cost together: as much as its operations.
    BugetDecupaje pret_{MAX_OPERATII};
    DecupajeFacute decupaje_{buget_, &pret_};
    std::vector<std::vector<pdf::IdObiect>> colectate_; // forms run, one list per run under way
};

} // namespace

std::optional<QString> _culoare_pdf(const std::vector<double>& v) {
    double r, g, b;
    if (v.size() == 1)
        r = g = b = v[0];
    else if (v.size() == 3) {
        r = v[0];
        g = v[1];
        b = v[2];
    } else if (v.size() == 4) {
        r = (1 - v[0]) * (1 - v[3]);
        g = (1 - v[1]) * (1 - v[3]);
        b = (1 - v[2]) * (1 - v[3]);
    } else
        return std::nullopt;
    // Clamped before scaling: a component of 1.7e308 is full, not infinite.
    auto canal = [](double x) {
        return static_cast<int>(std::nearbyint((x > 0 ? std::min(x, 1.0) : 0.0) * 255));
    };
    return QString::asprintf("#%02x%02x%02x", canal(r), canal(g), canal(b));
}

namespace {

// Memory that runs out inside qpdf may come back as any of its errors, or as
// a page it recovered without what it lost: the read is refused whatever
// follows.
class PazaMemorie {
public:
    PazaMemorie() : vechi_(std::set_new_handler(lipsa)) { lipsit_ = false; }
    ~PazaMemorie() { std::set_new_handler(vechi_); }
    PazaMemorie(const PazaMemorie&) = delete;
    PazaMemorie& operator=(const PazaMemorie&) = delete;
    static bool lipsit() { return lipsit_; }

private:
    static void lipsa() {
        lipsit_ = true;
        throw std::bad_alloc();
    }
    static inline std::atomic<bool> lipsit_{false};
    std::new_handler vechi_;
};

CitireForme citeste_pdf(const QString& cale, const QString& nume, Buget& buget, CostPdf* cost) {
    try {
        pdf::Fisier f(QFile::encodeName(cale).toStdString());
        if (f.pagini() == 0) throw model::EroareFisier(limbi::tr("The PDF has no pages"));
        const auto mb = f.cutie_media();
        if (!mb) throw EroareOperand(limbi::tr("the page has no media box"));
        // A page measured in larger units is that much larger on paper.
        const double k = PT * f.unitate_pagina();
        const Matrice m0{k, 0, 0, k, -(*mb)[0] * k, -(*mb)[1] * k};
        Masina m(f, buget, m0);
        // What the read cost, refused or not.
        struct Cost {
            CostPdf* c;
            const pdf::Fisier& f;
            const Masina& m;
            ~Cost() {
                if (!c) return;
                const pdf::Retinute r = f.retinute();
                *c = {m.rulate(), r.obiecte, r.octeti, r.parti, r.pasi};
            }
        } scrie{cost, f, m};
        if (f.pagini() > 1)
            m.r.sarite.seteaza(limbi::tr("pages (only the first was read)"),
                               static_cast<int>(f.pagini() - 1));
        const int resurse = f.resurse_pagina();
        if (f.are_continut()) m.ruleaza(std::nullopt, resurse, ID, 0);
        f.adnotari([&](const pdf::Adnotare& a) { m.adnoteaza(a, resurse); });
        m.fa_forme();
        return std::move(m.r);
    } catch (const pdf::EroarePdf& e) {
        if (e.parola)
            throw model::EroareFisier(
                limbi::tr("{name} is protected by a password.", {{"name", nume}}));
        throw model::EroareFisier(
            limbi::tr("{name} is not a readable PDF file: {detail}",
                      {{"name", nume}, {"detail", QString::fromStdString(e.what())}}));
    } catch (const EroareOperand& e) {
        throw model::EroareFisier(limbi::tr("{name} is not a readable PDF file: {detail}",
                                            {{"name", nume}, {"detail", e.mesaj()}}));
    } catch (const pdf::Depasire&) {
        // Colours past their limits are grey: only forms and resources get here.
        buget.prea_multi_octeti_obiecte();
    }
}

} // namespace

CitireForme _citeste_pdf(const QString& cale, CostPdf* cost, Buget::Masura* masura) {
    const QString nume = QFileInfo(cale).fileName();
    if (!QFileInfo(cale).isFile())
        throw model::EroareFisier(limbi::tr(
            "Cannot open {cale}: {motiv}", {{"cale", cale}, {"motiv", QFile(cale).errorString()}}));
    Buget buget(nume);
    // What the read held, refused or not.
    struct Masoara {
        Buget::Masura* m;
        const Buget& b;
        ~Masoara() {
            if (m) *m = b.masura;
        }
    } masoara{masura, buget};
    try {
        const PazaMemorie paza;
        CitireForme r = citeste_pdf(cale, nume, buget, cost);
        if (PazaMemorie::lipsit()) buget.fara_memorie();
        return r;
    } catch (const std::bad_alloc&) {
        buget.fara_memorie();
    } catch (const model::EroareFisier&) {
        if (PazaMemorie::lipsit()) buget.fara_memorie();
        throw;
    }
}

} // namespace import_vector
