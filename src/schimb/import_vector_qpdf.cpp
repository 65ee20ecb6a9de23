// Built as C++17: see pdf_atasate.h.

#include "schimb/import_vector_qpdf.h"
#include "schimb/qpdf_comun.h"

#include <charconv>
#include <map>
#include <qpdf/Pl_QPDFTokenizer.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace import_vector::pdf {

namespace {

// Operations as the parser delivers them; an inline image is one with no operator.
class Colectie : public QPDFObjectHandle::ParserCallbacks {
public:
    explicit Colectie(Operatii& o) : o_(o) {}
    void handleObject(QPDFObjectHandle h) override {
        if (h.isOperator()) {
            o_.push_back({h.getOperatorValue(), std::move(curente_)});
            curente_.clear();
            return;
        }
        if (h.isInlineImage()) {
            o_.push_back({std::string(), {}});
            curente_.clear();
            return;
        }
        Operand x;
        if (h.isNumber()) {
            x.tip = Operand::NUMAR;
            x.numar = h.getNumericValue();
        } else if (h.isName()) {
            x.tip = Operand::NUME;
            x.nume = h.getName();
        } else if (h.isString())
            x.tip = Operand::TEXT;
        curente_.push_back(std::move(x));
    }
    void handleEOF() override {}

private:
    Operatii& o_;
    std::vector<Operand> curente_;
};

// qpdf refuses an integer beyond 64 bits, and the whole stream with it; a
// PDF reader takes it as the real of the same digits, which this makes it.
class IntregiMari : public QPDFObjectHandle::TokenFilter {
public:
    void handleToken(QPDFTokenizer::Token const& t) override {
        if (t.getType() == QPDFTokenizer::tt_integer && prea_mare(t.getValue())) {
            write(t.getValue());
            write(".0");
        } else
            writeToken(t);
    }

private:
    static bool prea_mare(const std::string& s) {
        const char* p = s.data();
        const char* sfarsit = p + s.size();
        if (p != sfarsit && *p == '+') ++p;
        long long v = 0;
        return std::from_chars(p, sfarsit, v).ec == std::errc::result_out_of_range;
    }
};

std::string cu_intregi_reali(const std::string& date) {
    std::string r;
    Pl_String sir("reali", nullptr, r);
    IntregiMari f;
    Pl_QPDFTokenizer t("intregi", &f, &sir);
    t.write(reinterpret_cast<const unsigned char*>(date.data()), date.size());
    t.finish();
    return r;
}

} // namespace

struct Fisier::Impl {
    QPDF q;
    std::vector<QPDFObjectHandle> pagini;
    std::vector<QPDFObjectHandle> resurse;
    std::map<int64_t, QPDFObjectHandle> forme;
    std::map<int64_t, std::optional<Operatii>> parsate;
    std::map<std::pair<int, std::string>, XObiect> xobiecte;

    int handle(QPDFObjectHandle h) {
        resurse.push_back(h);
        return static_cast<int>(resurse.size() - 1);
    }

    // Streams decoded a piece at a time into a capped buffer, then parsed;
    // any warning on the way makes the whole content unreadable.
    std::optional<Operatii> operatii(const std::vector<QPDFObjectHandle>& fluxuri) {
        const size_t avertismente = q.numWarnings();
        try {
            std::string date;
            qpdf_comun::Colector c(date, MAX_FLUX);
            for (QPDFObjectHandle s : fluxuri) {
                if (!s.isStream()) return std::nullopt;
                if (!s.pipeStreamData(&c, 0, qpdf_dl_generalized, true)) return std::nullopt;
                date += '\n';
            }
            if (q.numWarnings() != avertismente) return std::nullopt;
            std::optional<Operatii> o = parseaza(date, avertismente);
            // Only a stream that fails pays for the second tokenizing.
            if (!o) o = parseaza(cu_intregi_reali(date), avertismente);
            return o;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    std::optional<Operatii> parseaza(const std::string& date, size_t avertismente) {
        try {
            Operatii o;
            Colectie col(o);
            QPDFObjectHandle::parseContentStream(QPDFObjectHandle::newStream(&q, date), &col);
            if (q.numWarnings() != avertismente) return std::nullopt;
            return o;
        } catch (const std::exception&) {
            return std::nullopt;
        }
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

std::optional<Operatii> Fisier::continut_pagina() {
    try {
        QPDFObjectHandle c = p_->pagini.front().getKey("/Contents");
        std::vector<QPDFObjectHandle> fluxuri;
        if (c.isArray())
            for (int i = 0; i < c.getArrayNItems(); ++i)
                fluxuri.push_back(c.getArrayItem(i));
        else
            fluxuri.push_back(c);
        return p_->operatii(fluxuri);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

const std::optional<Operatii>& Fisier::continut_forma(int64_t id) {
    auto it = p_->parsate.find(id);
    if (it != p_->parsate.end()) return it->second;
    std::optional<Operatii> o = p_->operatii({p_->forme.at(id)});
    return p_->parsate.emplace(id, std::move(o)).first->second;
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
