// Built as C++17: see pdf_atasate.h.

#include "schimb/import_vector_qpdf.h"
#include "schimb/qpdf_comun.h"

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
    std::map<int64_t, std::optional<Operatii>> parsate;
    std::set<int64_t> mari; // forms of more than MAX_RETINUTE operations
    std::map<std::pair<int, std::string>, XObiect> xobiecte;

    int handle(QPDFObjectHandle h) {
        resurse.push_back(h);
        return static_cast<int>(resurse.size() - 1);
    }

    // Streams decoded a piece at a time into a capped buffer; any warning on
    // the way makes the whole content unreadable. The content is measured by
    // a first decoding: a buffer that grows by doubling would hold up to
    // three times a long content at once.
    std::optional<std::string> decodeaza(const std::vector<QPDFObjectHandle>& fluxuri) {
        const size_t avertismente = q.numWarnings();
        try {
            auto treci = [&](Pipeline& p, std::string* date) {
                for (QPDFObjectHandle s : fluxuri) {
                    if (!s.isStream() || !s.pipeStreamData(&p, 0, qpdf_dl_generalized, true))
                        return false;
                    if (date) *date += '\n';
                }
                return q.numWarnings() == avertismente;
            };
            qpdf_comun::Numarator n(MAX_FLUX);
            if (!treci(n, nullptr)) return std::nullopt;
            std::string date;
            date.reserve(n.n + fluxuri.size());
            qpdf_comun::Colector c(date, MAX_FLUX + fluxuri.size());
            if (!treci(c, &date)) return std::nullopt;
            return date;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Decoded whole within the cap, then cut into operations as they run.
    bool parcurge(const std::vector<QPDFObjectHandle>& fluxuri, Ascultator& a,
                  Operatii* retine = nullptr, bool* prea_multe = nullptr) {
        const std::optional<std::string> date = decodeaza(fluxuri);
        if (!date) return false;
        a.inceput();
        const bool citit = parcurge_operatii(*date, a, retine, prea_multe);
        a.sfarsit(citit);
        return citit;
    }
};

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

bool Fisier::parcurge_pagina(Ascultator& a) {
    std::vector<QPDFObjectHandle> fluxuri;
    try {
        QPDFObjectHandle c = p_->pagini.front().getKey("/Contents");
        if (c.isArray())
            for (int i = 0; i < c.getArrayNItems(); ++i)
                fluxuri.push_back(c.getArrayItem(i));
        else
            fluxuri.push_back(c);
    } catch (const std::exception&) {
        return false;
    }
    return p_->parcurge(fluxuri, a);
}

bool Fisier::parcurge_forma(int64_t id, Ascultator& a) {
    if (p_->mari.count(id)) return p_->parcurge({p_->forme.at(id)}, a);
    auto it = p_->parsate.find(id);
    if (it == p_->parsate.end()) {
        Operatii o;
        bool prea_multe = false;
        const bool citit = p_->parcurge({p_->forme.at(id)}, a, &o, &prea_multe);
        if (prea_multe)
            p_->mari.insert(id);
        else
            p_->parsate.emplace(id, citit ? std::optional<Operatii>(std::move(o)) : std::nullopt);
        return citit;
    }
    if (!it->second) return false;
    for (const Operatie& o : *it->second)
        a.operatie(o);
    return true;
}

XObiect Fisier::xobiect(int resurse, const std::string& nume) {
    auto it = p_->xobiecte.find({resurse, nume});
    if (it == p_->xobiecte.end())
        it = p_->xobiecte.emplace(std::make_pair(resurse, nume), cauta_xobiect(resurse, nume)).first;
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

} // namespace import_vector::pdf
