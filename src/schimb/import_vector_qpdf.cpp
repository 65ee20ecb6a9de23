// Built as C++17: see pdf_atasate.h.

#include "schimb/import_vector_qpdf.h"
#include "schimb/qpdf_comun.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <set>

namespace import_vector::pdf {

struct Fisier::Impl {
    QPDF q;
    std::vector<QPDFObjectHandle> pagini;
    std::vector<QPDFObjectHandle> resurse;
    std::map<int64_t, QPDFObjectHandle> forme;
    std::map<std::pair<int, std::string>, XObiect> xobiecte;
    std::map<std::pair<int, std::string>, std::optional<Spatiu>> spatii;
    size_t vii = 0;      // bytes of the streams decoded and still held
    uint64_t citite = 0; // bytes decoded and parsed so far

    int handle(QPDFObjectHandle h) {
        resurse.push_back(h);
        return static_cast<int>(resurse.size() - 1);
    }

    // A part decoded a piece at a time into a capped buffer, after `rest`
    // (what the part before left open) and a white byte. What qpdf
    // recovers (a wrong /Length, a damaged checksum) is read as it gives
    // it, as other readers draw it; a filter it cannot apply leaves bytes
    // that are no content. The part is measured by a first decoding: a
    // buffer that grows by doubling would hold up to three times a long
    // part at once.
    std::optional<std::string> decodeaza(QPDFObjectHandle s, const std::string& rest) {
        const size_t max = std::min(MAX_FLUX, MAX_VII > vii ? MAX_VII - vii : 0);
        if (!s.isStream() || rest.size() + 1 > max) return std::nullopt;
        try {
            auto treci = [&](Pipeline& p) {
                bool filtrat = false;
                s.pipeStreamData(&p, &filtrat, 0, qpdf_dl_generalized, true);
                return filtrat;
            };
            qpdf_comun::Numarator n(max - rest.size() - 1);
            if (!treci(n)) return std::nullopt;
            std::string date;
            date.reserve(rest.size() + 1 + n.n);
            if (!rest.empty()) date.append(rest).push_back('\n');
            qpdf_comun::Colector c(date, max);
            if (!treci(c)) return std::nullopt;
            return date;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Each part decoded within the limits on its own and cut into
    // operations as they run, the parser going on from one part to the next.
    // What a part leaves open is parsed again with the next: past MAX_FLUX
    // bytes so carried in all, it is lost where it stands, so that parts
    // cannot parse one open array over and over.
    size_t parcurge(const std::vector<QPDFObjectHandle>& parti, Ascultator& a) {
        Parcurgere p(a);
        std::string rest;
        size_t purtate = 0;
        for (const QPDFObjectHandle& s : parti) {
            std::optional<std::string> date = decodeaza(s, rest);
            if (!date && !rest.empty()) {
                // Too large with what it would close: that stays open.
                p.sfarsit(rest);
                rest.clear();
                date = decodeaza(s, rest);
            }
            if (!date) {
                a.defect();
                continue;
            }
            citite += date->size();
            a.octeti(citite);
            vii += date->size();
            struct Elibereaza {
                size_t& vii;
                size_t n;
                ~Elibereaza() { vii -= n; }
            } e{vii, date->size()};
            const size_t deschis = p.parte(*date);
            const std::string_view ramas = std::string_view(*date).substr(deschis);
            if (purtate + ramas.size() > MAX_FLUX) {
                p.sfarsit(ramas);
                rest.clear();
            } else {
                purtate += ramas.size();
                rest.assign(ramas);
            }
        }
        p.sfarsit(rest);
        return p.tinuti();
    }

    std::optional<Functie> functie(QPDFObjectHandle f, int adancime = 0);
    std::optional<Spatiu> spatiu(QPDFObjectHandle cs, int adancime = 0);
};

namespace {

std::vector<double> numere(QPDFObjectHandle a) {
    std::vector<double> r;
    if (!a.isArray()) return r;
    for (int i = 0; i < a.getArrayNItems() && i < 64; ++i) {
        QPDFObjectHandle x = a.getArrayItem(i);
        if (!x.isNumber()) return {};
        r.push_back(x.getNumericValue());
    }
    return r;
}

double numar(QPDFObjectHandle d, const char* cheie, double implicit) {
    QPDFObjectHandle x = d.getKey(cheie);
    return x.isNumber() ? x.getNumericValue() : implicit;
}

// Components of a device space by its name; 0 for none.
int componente(const std::string& n) {
    if (n == "/DeviceGray" || n == "/G" || n == "/CalGray") return 1;
    if (n == "/DeviceRGB" || n == "/RGB" || n == "/CalRGB") return 3;
    if (n == "/DeviceCMYK" || n == "/CMYK") return 4;
    return 0;
}

double limitat(double x) {
    return x > 0 ? (x < 1 ? x : 1) : 0; // NaN too goes to 0
}

} // namespace

std::vector<double> Functie::operator()(double t) const {
    t = std::max(d0, std::min(d1, t));
    if (tip == 3) {
        size_t k = 0;
        while (k < limite.size() && t >= limite[k])
            ++k;
        const double a = k == 0 ? d0 : limite[k - 1], b = k < limite.size() ? limite[k] : d1;
        const double e0 = codare[2 * k], e1 = codare[2 * k + 1];
        return parti[k](b > a ? e0 + (t - a) * (e1 - e0) / (b - a) : e0);
    }
    const double p = n == 1 ? t : std::pow(t, n);
    std::vector<double> r(c0.size());
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = c0[i] + p * (c1[i] - c0[i]);
    return r;
}

void Functie::opriri(std::vector<std::vector<double>>& r) const {
    if (tip == 3) {
        for (const Functie& f : parti)
            f.opriri(r);
        return;
    }
    if (r.empty() || r.back() != c0) r.push_back(c0);
    r.push_back(c1);
}

std::optional<std::vector<double>> Spatiu::dispozitiv(const std::vector<double>& v) const {
    if (tip == DISPOZITIV) return v; // the count decides the model
    if (tip == MODEL) return std::nullopt;
    if (tip == INDEXAT) {
        if (v.size() != 1 || !(v[0] == v[0])) return std::nullopt;
        const double i = std::max(0.0, std::min(static_cast<double>(maxim), std::nearbyint(v[0])));
        const size_t k = static_cast<size_t>(i) * static_cast<size_t>(iesiri);
        if (k + static_cast<size_t>(iesiri) > tabel.size()) return std::nullopt;
        std::vector<double> r;
        for (int j = 0; j < iesiri; ++j)
            r.push_back(tabel[k + static_cast<size_t>(j)] / 255.0);
        return r;
    }
    if (static_cast<int>(v.size()) != intrari) return std::nullopt;
    if (nuanta && intrari == 1) {
        std::vector<double> r = (*nuanta)(limitat(v[0]));
        if (static_cast<int>(r.size()) == iesiri) return r;
    }
    // A transform the reader does not evaluate: the ink as a shade of grey,
    // so that full ink is black, never the white of its number.
    double t = 0;
    for (double x : v)
        t = std::max(t, limitat(x));
    return std::vector<double>{1 - t};
}

std::optional<Functie> Fisier::Impl::functie(QPDFObjectHandle f, int adancime) {
    if (adancime > 8) return std::nullopt;
    QPDFObjectHandle d = f.isStream() ? f.getDict() : f;
    if (!d.isDictionary()) return std::nullopt;
    Functie r;
    const double tip = numar(d, "/FunctionType", -1);
    const std::vector<double> dom = numere(d.getKey("/Domain"));
    if (dom.size() >= 2) {
        r.d0 = dom[0];
        r.d1 = dom[1];
    }
    if (tip == 2) {
        r.c0 = d.hasKey("/C0") ? numere(d.getKey("/C0")) : std::vector<double>{0};
        r.c1 = d.hasKey("/C1") ? numere(d.getKey("/C1")) : std::vector<double>{1};
        r.n = numar(d, "/N", 1);
        if (r.c0.empty() || r.c0.size() != r.c1.size() || !std::isfinite(r.n)) return std::nullopt;
        return r;
    }
    if (tip != 3) return std::nullopt;
    r.tip = 3;
    QPDFObjectHandle fs = d.getKey("/Functions");
    if (!fs.isArray() || fs.getArrayNItems() < 1 || fs.getArrayNItems() > 256) return std::nullopt;
    for (int i = 0; i < fs.getArrayNItems(); ++i) {
        std::optional<Functie> p = functie(fs.getArrayItem(i), adancime + 1);
        if (!p) return std::nullopt;
        r.parti.push_back(std::move(*p));
    }
    r.limite = numere(d.getKey("/Bounds"));
    r.codare = numere(d.getKey("/Encode"));
    if (r.limite.size() + 1 != r.parti.size() || r.codare.size() != 2 * r.parti.size())
        return std::nullopt;
    return r;
}

std::optional<Spatiu> Fisier::Impl::spatiu(QPDFObjectHandle cs, int adancime) {
    Spatiu r;
    if (cs.isName()) {
        if (cs.getName() == "/Pattern") {
            r.tip = Spatiu::MODEL;
            return r;
        }
        r.intrari = componente(cs.getName());
        if (r.intrari == 0) return std::nullopt;
        return r;
    }
    if (!cs.isArray() || cs.getArrayNItems() < 1 || !cs.getArrayItem(0).isName() || adancime > 2)
        return std::nullopt;
    const std::string fel = cs.getArrayItem(0).getName();
    auto baza = [&](QPDFObjectHandle b) -> int {
        const std::optional<Spatiu> s = spatiu(b, adancime + 1);
        return s && s->tip == Spatiu::DISPOZITIV ? s->intrari : 0;
    };
    if (fel == "/ICCBased" && cs.getArrayNItems() >= 2 && cs.getArrayItem(1).isStream()) {
        const double n = numar(cs.getArrayItem(1).getDict(), "/N", 0);
        if (n != 1 && n != 3 && n != 4) return std::nullopt;
        r.intrari = static_cast<int>(n);
        return r;
    }
    if (fel == "/Pattern") {
        r.tip = Spatiu::MODEL;
        return r;
    }
    if (fel == "/CalRGB" || fel == "/CalGray") {
        r.intrari = fel == "/CalRGB" ? 3 : 1;
        return r;
    }
    if ((fel == "/Indexed" || fel == "/I") && cs.getArrayNItems() >= 4) {
        r.tip = Spatiu::INDEXAT;
        r.iesiri = baza(cs.getArrayItem(1));
        QPDFObjectHandle hi = cs.getArrayItem(2), t = cs.getArrayItem(3);
        if (r.iesiri == 0 || !hi.isNumber()) return std::nullopt;
        r.maxim = static_cast<int>(std::max(0.0, std::min(255.0, hi.getNumericValue())));
        std::string b;
        if (t.isString())
            b = t.getStringValue();
        else if (t.isStream()) {
            qpdf_comun::Colector c(b, 4 * 256);
            try {
                t.pipeStreamData(&c, 0, qpdf_dl_generalized, true);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
        r.tabel.assign(b.begin(), b.end());
        return r;
    }
    if ((fel == "/Separation" || fel == "/DeviceN") && cs.getArrayNItems() >= 4) {
        r.tip = Spatiu::SEPARARE;
        QPDFObjectHandle inks = cs.getArrayItem(1);
        r.intrari = fel == "/Separation" ? 1 : (inks.isArray() ? inks.getArrayNItems() : 0);
        if (r.intrari < 1 || r.intrari > 32) return std::nullopt;
        r.iesiri = baza(cs.getArrayItem(2));
        if (r.iesiri) r.nuanta = functie(cs.getArrayItem(3));
        return r;
    }
    return std::nullopt;
}

template <typename F> auto ca_eroare(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const QPDFExc& e) {
        throw EroarePdf(e.getMessageDetail(), e.getErrorCode() == qpdf_e_password);
    } catch (const EroarePdf&) {
        throw;
    } catch (const std::exception& e) {
        throw EroarePdf(e.what(), false);
    }
}

Fisier::Fisier(const std::string& cale) : p_(std::make_unique<Impl>()) {
    ca_eroare([&] {
        qpdf_comun::tacut(p_->q);
        p_->q.processFile(cale.c_str());
        p_->pagini = p_->q.getAllPages();
        return 0;
    });
}

Fisier::~Fisier() = default;

size_t Fisier::pagini() const {
    return p_->pagini.size();
}

std::optional<std::array<double, 4>> Fisier::cutie_media() {
    return ca_eroare([&]() -> std::optional<std::array<double, 4>> {
        QPDFObjectHandle b = QPDFPageObjectHelper(p_->pagini.front()).getMediaBox();
        if (!b.isArray() || b.getArrayNItems() < 4) return std::nullopt;
        std::array<double, 4> r{};
        for (int i = 0; i < 4; ++i) {
            QPDFObjectHandle x = b.getArrayItem(i);
            if (!x.isNumber()) return std::nullopt;
            r[static_cast<size_t>(i)] = x.getNumericValue();
        }
        return r;
    });
}

int Fisier::resurse_pagina() {
    return ca_eroare([&] {
        QPDFObjectHandle r =
            QPDFPageObjectHelper(p_->pagini.front()).getAttribute("/Resources", false);
        return p_->handle(r.isDictionary() ? r : QPDFObjectHandle::newDictionary());
    });
}

bool Fisier::are_continut() {
    return ca_eroare([&] { return p_->pagini.front().hasKey("/Contents"); });
}

size_t Fisier::parcurge_pagina(Ascultator& a) {
    std::vector<QPDFObjectHandle> parti;
    try {
        QPDFObjectHandle c = p_->pagini.front().getKey("/Contents");
        if (c.isArray())
            for (int i = 0; i < c.getArrayNItems(); ++i)
                parti.push_back(c.getArrayItem(i));
        else
            parti.push_back(c);
    } catch (const std::exception&) {
        a.defect();
        return 0;
    }
    return p_->parcurge(parti, a);
}

size_t Fisier::parcurge_forma(int64_t id, Ascultator& a) {
    return p_->parcurge({p_->forme.at(id)}, a);
}

uint64_t Fisier::octeti_cititi() const {
    return p_->citite;
}

const XObiect& Fisier::xobiect(int resurse, const std::string& nume) {
    auto it = p_->xobiecte.find({resurse, nume});
    if (it == p_->xobiecte.end())
        it =
            p_->xobiecte.emplace(std::make_pair(resurse, nume), cauta_xobiect(resurse, nume)).first;
    return it->second;
}

XObiect Fisier::cauta_xobiect(int resurse, const std::string& nume) {
    XObiect r;
    try {
        QPDFObjectHandle d = p_->resurse.at(static_cast<size_t>(resurse));
        if (!d.isDictionary()) return r;
        QPDFObjectHandle xo = d.getKey("/XObject");
        if (!xo.isDictionary() || !xo.hasKey(nume)) return r;
        QPDFObjectHandle x = xo.getKey(nume);
        if (!x.isStream()) return r;
        QPDFObjectHandle dict = x.getDict();
        QPDFObjectHandle sub = dict.getKey("/Subtype");
        const std::string s = sub.isName() ? sub.getName() : std::string();
        if (s == "/Image") {
            r.tip = XObiect::IMAGINE;
            return r;
        }
        if (s != "/Form") {
            r.tip = XObiect::ALTUL;
            return r;
        }
        r.tip = XObiect::FORMA;
        const QPDFObjGen og = x.getObjGen();
        r.id = (int64_t(og.getObj()) << 16) ^ og.getGen();
        p_->forme.emplace(r.id, x);
        QPDFObjectHandle m = dict.getKey("/Matrix");
        if (m.isNull())
            r.matrice = std::vector<double>{1, 0, 0, 1, 0, 0};
        else if (m.isArray() && m.getArrayNItems() == 6) {
            std::vector<double> v;
            for (int i = 0; i < 6; ++i) {
                QPDFObjectHandle e = m.getArrayItem(i);
                if (!e.isNumber()) break;
                v.push_back(e.getNumericValue());
            }
            if (v.size() == 6) r.matrice = v;
        }
        QPDFObjectHandle res = dict.getKey("/Resources");
        r.resurse = res.isDictionary() ? p_->handle(res) : -1;
        return r;
    } catch (const std::exception&) {
        return XObiect{};
    }
}

std::optional<double> Fisier::opacitate(int resurse, const std::string& nume) {
    try {
        QPDFObjectHandle d = p_->resurse.at(static_cast<size_t>(resurse));
        QPDFObjectHandle g = d.getKey("/ExtGState");
        if (!g.isDictionary()) return std::nullopt;
        QPDFObjectHandle s = g.getKey(nume);
        if (!s.isDictionary()) return std::nullopt;
        QPDFObjectHandle ca = s.getKey("/ca");
        if (!ca.isNumber()) return std::nullopt;
        return ca.getNumericValue();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Spatiu> Fisier::spatiu(int resurse, const std::string& nume) {
    auto it = p_->spatii.find({resurse, nume});
    if (it == p_->spatii.end())
        it = p_->spatii.emplace(std::make_pair(resurse, nume), cauta_spatiu(resurse, nume)).first;
    return it->second;
}

std::optional<Spatiu> Fisier::cauta_spatiu(int resurse, const std::string& nume) {
    try {
        if (nume == "/Pattern" || componente(nume))
            return p_->spatiu(QPDFObjectHandle::newName(nume));
        QPDFObjectHandle d = p_->resurse.at(static_cast<size_t>(resurse));
        QPDFObjectHandle cs = d.getKey("/ColorSpace");
        if (!cs.isDictionary()) return std::nullopt;
        return p_->spatiu(cs.getKey(nume));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Umbrire Fisier::umbrire(int resurse, const std::string& nume) {
    Umbrire r;
    try {
        QPDFObjectHandle d = p_->resurse.at(static_cast<size_t>(resurse));
        QPDFObjectHandle sh = d.getKey("/Shading");
        if (!sh.isDictionary()) return r;
        QPDFObjectHandle s = sh.getKey(nume);
        QPDFObjectHandle sd = s.isStream() ? s.getDict() : s;
        if (!sd.isDictionary()) return r;
        const double tip = numar(sd, "/ShadingType", 0);
        if (tip != 2 && tip != 3) return r;
        const std::optional<Spatiu> cs = p_->spatiu(sd.getKey("/ColorSpace"));
        QPDFObjectHandle fn = sd.getKey("/Function");
        if (!cs || fn.isArray()) return r;
        const std::optional<Functie> f = p_->functie(fn);
        if (!f) return r;
        // Each colour the gradient passes through weighs alike, as the
        // stops of an SVG gradient do.
        std::vector<std::vector<double>> opriri;
        f->opriri(opriri);
        std::vector<double> suma;
        int n = 0;
        for (const std::vector<double>& o : opriri) {
            const std::optional<std::vector<double>> c = cs->dispozitiv(o);
            if (!c || (!suma.empty() && c->size() != suma.size())) return r;
            if (suma.empty()) suma.assign(c->size(), 0.0);
            for (size_t i = 0; i < c->size(); ++i)
                suma[i] += (*c)[i];
            ++n;
        }
        if (n == 0) return r;
        for (double& x : suma)
            x /= n;
        r.culoare = suma;
    } catch (const std::exception&) {
    }
    return r;
}

} // namespace import_vector::pdf
