// The first page of a PDF file as a small graphics machine: state stack,
// matrix, colours, width, fill opacity, paths and forms. Operations run as
// the parser delivers them, so the limits meet what is really drawn; a
// stream that proves unreadable takes back what it drew, counts and draws
// nothing.

#include "calcul/calcul.h"
#include "limbi/limbi.h"
#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_qpdf.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>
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

class EroareOperand : public model::EroareFisier {
public:
    using model::EroareFisier::EroareFisier;
};

struct Stare {
    Matrice ctm;
    QString umplere = QStringLiteral("#000000");
    QString contur = QStringLiteral("#000000");
    double w = 1.0;
    double ca = 1.0;
    bool model = false; // the fill is a pattern or a shading, no colour
};

class Masina {
public:
    Masina(pdf::Fisier& f, Buget& b, const Matrice& m0) : f_(f), buget_(b), m0_(m0) {}
    CitireForme r;

    void sari(const QString& ce, int n = 1) { r.sarite.seteaza(ce, r.sarite.valoare(ce, 0) + n); }

    // One run of a content stream: the page's (forma < 0) or a form's.
    // False when the stream cannot be decoded or parsed.
    bool ruleaza(int64_t forma, int resurse, const Matrice& ctm, int adancime) {
        Rulare ru(*this, resurse, ctm, adancime);
        return forma < 0 ? f_.parcurge_pagina(ru) : f_.parcurge_forma(forma, ru);
    }

private:
    struct Pictura {
        std::optional<Cale> cale;
        QString umplere, contur;
        double grosime = 0, ca = 1;
        bool umple = false, traseaza = false, model = false;
    };

    struct Semn {
        size_t picturi;
        DictOrdonat<QString, int> sarite;
        Buget buget;
    };

    class Rulare : public pdf::Ascultator {
    public:
        Rulare(Masina& m, int resurse, const Matrice& ctm, int adancime)
            : m_(m), resurse_(resurse), ctm_(ctm), adancime_(adancime) {
            st.ctm = ctm;
        }
        void operatie(const pdf::Operatie& o) override { m_.executa(*this, o); }
        void inceput() override {
            m_.semne_.push_back({m_.picturi_.size(), m_.r.sarite, m_.buget_});
            st = Stare{};
            st.ctm = ctm_;
            stiva.clear();
            cale.reset();
        }
        void sfarsit(bool citit) override {
            if (!citit) {
                Semn& s = m_.semne_.back();
                m_.picturi_.resize(s.picturi);
                m_.r.sarite = std::move(s.sarite);
                m_.buget_ = std::move(s.buget);
            }
            m_.semne_.pop_back();
        }

        Masina& m_;
        int resurse_;
        Matrice ctm_;
        int adancime_;
        Stare st;
        std::vector<Stare> stiva;
        std::optional<Cale> cale;
    };

    void executa(Rulare& ru, const pdf::Operatie& o) {
        Stare& st = ru.st;
        std::vector<Stare>& stiva = ru.stiva;
        std::optional<Cale>& cale = ru.cale;
        const int resurse = ru.resurse_;
        const int adancime = ru.adancime_;
        if (++operatii_ > MAX_OPERATII) buget_.prea_multe_operatii();
        const std::string& op = o.op;
        const uint32_t k = K(op);
        const auto& v = o.operanzi;
        auto nr = [&](size_t i) {
            if (i >= v.size() || v[i].tip != pdf::Operand::NUMAR)
                throw EroareOperand(limbi::tr("the operator {op} lacks a number",
                                              {{"op", QString::fromLatin1(op.c_str())}}));
            return v[i].numar;
        };
        auto incepe = [&] {
            if (!cale) cale.emplace(compune(m0_, st.ctm), &buget_);
        };
        if (k == K("q"))
            stiva.push_back(st);
        else if (k == K("Q")) {
            if (!stiva.empty()) {
                st = std::move(stiva.back());
                stiva.pop_back();
            }
        } else if (k == K("w")) {
            // A width that no typed size may have goes alone, counted.
            if (!v.empty()) {
                if (const double w = nr(0); calcul::in_limita(w))
                    st.w = w;
                else
                    sari(limbi::tr("parts that cannot be read"));
            }
        } else if (k == K("gs")) {
            if (!v.empty() && v[0].tip == pdf::Operand::NUME)
                if (const auto ca = f_.opacitate(resurse, v[0].nume)) st.ca = *ca;
        } else if (k == K("cm")) {
            if (v.size() == 6) st.ctm = compune(st.ctm, {nr(0), nr(1), nr(2), nr(3), nr(4), nr(5)});
        } else if (k == K("rg") || k == K("g") || k == K("k") || k == K("sc") || k == K("scn")) {
            if (k == K("scn") && nume_in(v))
                st.model = true;
            else if (const auto c = culoare(v)) {
                st.umplere = *c;
                st.model = false;
            }
        } else if (k == K("RG") || k == K("G") || k == K("K") || k == K("SC") || k == K("SCN")) {
            if (const auto c = culoare(v)) st.contur = *c;
        } else if (k == K("m")) {
            const double x = nr(0), y = nr(1);
            incepe();
            // A move right after a move leaves nothing of the first, so a
            // run of moves holds one point, not one each.
            if (!cale->subcai.empty() && !cale->subcai.back().inchis &&
                cale->subcai.back().pts.size() == 1) {
                const Punct2 p = cale->_p(x, y);
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) buget_.nefinit();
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
                if (v.size() != 6) nr(6);
                cale->bezier(nr(0), nr(1), nr(2), nr(3), nr(4), nr(5));
                cale->_ultim = {nr(4), nr(5)};
            }
        } else if (k == K("v")) {
            if (cale) {
                if (v.size() != 4) nr(4);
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
            incepe();
            if (v.size() != 4) nr(4);
            const double x = nr(0), y = nr(1), w = nr(2), h = nr(3);
            cale->muta(x, y);
            cale->linie(x + w, y);
            cale->linie(x + w, y + h);
            cale->linie(x, y + h);
            cale->inchide();
            cale->_ultim = {x, y};
        } else if (k == K("S") || k == K("s") || k == K("f") || k == K("F") || k == K("f*") ||
                   k == K("B") || k == K("B*") || k == K("b") || k == K("b*") || k == K("n")) {
            if (cale && k != K("n")) picteaza(*cale, k, st);
            cale.reset();
        } else if (k == K("BT"))
            sari(limbi::tr("texts"));
        else if (k == K("Do") && !v.empty() && v[0].tip == pdf::Operand::NUME)
            invoca(v[0].nume, resurse, st.ctm, adancime);
    }

    static bool nume_in(const std::vector<pdf::Operand>& v) {
        return std::any_of(v.begin(), v.end(),
                           [](const pdf::Operand& o) { return o.tip == pdf::Operand::NUME; });
    }

    std::optional<QString> culoare(const std::vector<pdf::Operand>& v) {
        std::vector<double> n;
        for (const pdf::Operand& o : v) {
            if (o.tip == pdf::Operand::NUME || o.tip == pdf::Operand::TEXT) continue;
            if (o.tip != pdf::Operand::NUMAR) return std::nullopt;
            n.push_back(o.numar);
        }
        return _culoare_pdf(n);
    }

    // A painted path is kept as it is and counted: the shapes are made once
    // the page is read whole, so a page past the limit never makes them.
    void picteaza(Cale& cale, uint32_t k, const Stare& st) {
        if (k == K("s") || k == K("b") || k == K("b*")) cale.inchide();
        Pictura p;
        p.umple = k != K("S") && k != K("s");
        p.traseaza = k == K("S") || k == K("s") || k == K("B") || k == K("B*") || k == K("b") ||
                     k == K("b*");
        if (p.umple)
            for (Subcale& s : cale.subcai)
                if (!s.inchis && s.pts.size() > 2) s.inchis = true;
        int dincolo = 0;
        const int n = _numar_forme(cale, p.umple, p.traseaza, &dincolo);
        if (dincolo) sari(dxf_io::_dincolo(), dincolo);
        if (n == 0) return;
        p.model = p.umple && st.model;
        // A pattern's colour is not the current one: the outline stays,
        // without fill, in its stroke or else the layer's colour.
        if (p.model) sari(limbi::tr("pattern and shading fills (outline only)"));
        buget_.forme(n);
        p.umplere = st.umplere;
        p.contur = st.contur;
        p.grosime = st.w * std::sqrt(std::fabs(_det(cale.m)));
        p.ca = st.ca;
        p.cale = std::move(cale);
        picturi_.push_back(std::move(p));
    }

public:
    void fa_forme() {
        for (Pictura& p : picturi_) {
            QList<model::FormaPtr> f =
                _forme_din_cale(*p.cale, p.umple ? std::optional<QString>(p.umplere) : std::nullopt,
                                p.traseaza ? std::optional<QString>(p.contur) : std::nullopt, LAYER,
                                p.grosime, p.ca);
            if (p.model)
                for (const model::FormaPtr& x : f) {
                    x->umplere.reset();
                    x->opacitate = 1.0;
                    if (!p.traseaza) x->culoare.reset();
                }
            r.forme.append(std::move(f));
            p.cale.reset();
        }
        picturi_.clear();
    }

private:
    void invoca(const std::string& nume, int resurse, const Matrice& ctm, int adancime) {
        const pdf::XObiect x = f_.xobiect(resurse, nume);
        if (x.tip == pdf::XObiect::IMAGINE) {
            sari(limbi::tr("images"));
            return;
        }
        if (x.tip != pdf::XObiect::FORMA || adancime >= ADANCIME_FORME) return;
        if (!x.matrice) throw EroareOperand(limbi::tr("a form's matrix is not six numbers"));
        // A form inside itself would draw again at every level: invalid, counted once.
        if (active_.contains(x.id)) {
            sari(limbi::tr("parts that cannot be read"));
            return;
        }
        const auto& m = *x.matrice;
        active_.insert(x.id);
        const bool citit =
            ruleaza(x.id, x.resurse >= 0 ? x.resurse : resurse,
                    compune(ctm, {m[0], m[1], m[2], m[3], m[4], m[5]}), adancime + 1);
        active_.erase(x.id);
        if (!citit) sari(limbi::tr("parts that cannot be read"));
    }

    pdf::Fisier& f_;
    Buget& buget_;
    Matrice m0_;
    std::set<int64_t> active_;
    // A deque: growing never holds the old and the new copy of 200000 paths.
    std::deque<Pictura> picturi_;
    std::vector<Semn> semne_; // one per parse that may still fail
    int64_t operatii_ = 0;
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
    auto canal = [](double x) {
        const double y = std::nearbyint(x * 255);
        if (!std::isfinite(y))
            throw EroareOperand(limbi::tr("a colour component is not a finite number"));
        return static_cast<int>(std::clamp(y, 0.0, 255.0));
    };
    return QString::asprintf("#%02x%02x%02x", canal(r), canal(g), canal(b));
}

CitireForme _citeste_pdf(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    if (!QFileInfo(cale).isFile())
        throw model::EroareFisier(limbi::tr(
            "Cannot open {cale}: {motiv}", {{"cale", cale}, {"motiv", QFile(cale).errorString()}}));
    try {
        pdf::Fisier f(QFile::encodeName(cale).toStdString());
        if (f.pagini() == 0) throw model::EroareFisier(limbi::tr("The PDF has no pages"));
        const auto mb = f.cutie_media();
        if (!mb) throw EroareOperand(limbi::tr("the page has no media box"));
        const Matrice m0{PT, 0, 0, PT, -(*mb)[0] * PT, -(*mb)[1] * PT};
        Buget buget(nume);
        Masina m(f, buget, m0);
        if (f.pagini() > 1)
            m.r.sarite.seteaza(limbi::tr("pages (only the first was read)"),
                               static_cast<int>(f.pagini() - 1));
        const int resurse = f.resurse_pagina();
        if (f.are_continut() && !m.ruleaza(-1, resurse, ID, 0))
            m.sari(limbi::tr("parts that cannot be read"));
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
    }
}

} // namespace import_vector
