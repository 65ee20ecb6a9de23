// The provider table, the request routine and model lists.

#include "ai/ai_furnizori.h"

#include "ai/ai_local.h"
#include "baza/texte.h"
#include "model/model.h"

#include <QUrl>
#include <algorithm>
#include <exception>
#include <thread>

namespace ai_furnizori {

// Gets from a provider key to a sorted list of model ids. The table is built once, on first use,
// and read afterwards. modele takes the headers from _antet and sends a GET through _cere on a
// worker thread, then din_lista checks, filters and sorts the reply on the calling thread. _cere
// also sends JSON bodies; it refuses error statuses and overly nested replies before it parses
// anything. Failures cross from the worker as a stored exception, which modele rethrows and
// converts to EroareAI.
const DictOrdonat<QString, Furnizor>& FURNIZORI() {
    static const DictOrdonat<QString, Furnizor> t = [] {
        const ai_local::Legaturi& l = ai_local::_legaturi();
        DictOrdonat<QString, Furnizor> r;
        r.seteaza(QStringLiteral("quilvane"),
                  {QStringLiteral("Quilvane AI (local)"), QStringLiteral("openai"),
                   ai_local::ADRESA(), false});
        r.seteaza(QStringLiteral("lmstudio"), {QStringLiteral("LM Studio (local)"),
                                               QStringLiteral("openai"), l.lmstudio, false});
        r.seteaza(QStringLiteral("ollama"),
                  {QStringLiteral("Ollama (local)"), QStringLiteral("openai"), l.ollama, false});
        r.seteaza(QStringLiteral("claude"), {QStringLiteral("Claude (API key)"),
                                             QStringLiteral("anthropic"), l.claude, true});
        r.seteaza(QStringLiteral("openai"),
                  {QStringLiteral("OpenAI (API key)"), QStringLiteral("openai"), l.openai, true});
        return r;
    }();
    return t;
}

double TIMP_CERERE() {
    return ai_local::_legaturi().timp_cerere;
}

// Counts open brackets in one pass without recursion, skipping those inside strings. With max 1,
// `[[` reaches 2 and returns true, while `["[["]` stays at 1. It does not validate: malformed text
// is left to the parser.
bool _prea_adanc(const QByteArray& text, int max) {
    int adancime = 0;
    bool in_sir = false;
    bool escape = false;
    for (const char c : text) {
        if (in_sir) {
            // A backslash shields exactly one following byte, so `\"` keeps the string open while
            // `\\"` closes it.
            if (escape)
                escape = false;
            else if (c == '\\')
                escape = true;
            else if (c == '"')
                in_sir = false;
        } else if (c == '"') {
            in_sir = true;
        } else if (c == '[' || c == '{') {
            if (++adancime > max) return true;
        } else if (c == ']' || c == '}') {
            --adancime;
        }
    }
    return false;
}

Json _cere(const QString& url, const std::optional<Json>& corp, const Antet& antet,
           std::optional<double> timp) {
    ai_local::Http::Antete antete{{"Content-Type", "application/json"}};
    for (const auto& [k, v] : antet) {
        const QByteArray n = k.toUtf8();
        // Header names match regardless of case, so a caller's "content-type" replaces the default
        // value instead of being sent as a second header.
        auto it = std::find_if(antete.begin(), antete.end(), [&n](const auto& p) {
            return p.first.compare(n, Qt::CaseInsensitive) == 0;
        });
        if (it != antete.end())
            it->second = v.toUtf8();
        else
            antete.append({n, v.toUtf8()});
    }
    std::optional<QByteArray> b;
    // The test is on the optional, not the JSON: a present null value is still sent as a body.
    if (corp) b = model::scrie_json_linie(*corp, true);

    QByteArray raspuns;
    int stare = 0;
    QByteArray motiv;
    try {
        ai_local::Http h(QUrl(url), antete, b, timp.value_or(TIMP_CERERE()));
        h.asteapta_antet();
        raspuns = h.tot(MAX_CORP);
        stare = h.stare();
        motiv = h.motiv();
    } catch (const ai_local::EroareRetea& e) {
        // A broken connection keeps its own type, so a caller can tell it from the failures turned
        // into EroareAI below.
        if (e.fel == ai_local::EroareRetea::Fel::Rupt) throw;
        throw EroareAI(e.mesaj());
    }
    // The body has already been read in full, because the error text is built from it as well as
    // from the status. Anything outside 200 to 299 fails here, a 304 included.
    if (stare < 200 || stare > 299) throw EroareAI(ai_local::_text_stare(stare, motiv, raspuns));
    if (_prea_adanc(raspuns)) throw EroareAI(QStringLiteral("the reply is nested too deeply"));
    // The depth check comes first so that an overly deep tree is never built. An empty or
    // malformed body throws the JSON library's own exception here.
    return Json::parse(raspuns.constData(), raspuns.constData() + raspuns.size());
}

Antet _antet(const QString& furnizor, const QString& cheie) {
    const Furnizor* f = FURNIZORI().gaseste(furnizor);
    if (!f) throw std::out_of_range("unknown provider: " + furnizor.toStdString());
    if (f->format == u"anthropic")
        return {{QStringLiteral("x-api-key"), cheie},
                {QStringLiteral("anthropic-version"), QStringLiteral("2023-06-01")}};
    // An empty key sends no Authorization header at all, whereas the anthropic format above sends
    // its key header even when empty.
    if (!cheie.isEmpty())
        return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + cheie}};
    return {};
}

namespace {

QString fara_bare(QString a) {
    while (a.endsWith(u'/'))
        a.chop(1);
    return a;
}

// Needs a listed prefix and no excluded word, both case-sensitive: "gpt-4o" passes,
// "gpt-4o-audio-preview" and "text-embedding-3-small" do not.
bool model_openai(const QString& id) {
    static const QStringList inceputuri = {QStringLiteral("gpt-"), QStringLiteral("o1"),
                                           QStringLiteral("o3"), QStringLiteral("o4"),
                                           QStringLiteral("o5")};
    static const QStringList excluse = {QStringLiteral("audio"),      QStringLiteral("realtime"),
                                        QStringLiteral("transcribe"), QStringLiteral("tts"),
                                        QStringLiteral("image"),      QStringLiteral("search")};
    const bool inceput = std::any_of(inceputuri.begin(), inceputuri.end(), [&id](const QString& p) {
        return id.startsWith(p, Qt::CaseSensitive);
    });
    const bool exclus = std::any_of(excluse.begin(), excluse.end(), [&id](const QString& p) {
        return id.contains(p, Qt::CaseSensitive);
    });
    return inceput && !exclus;
}

QStringList din_lista(const QString& furnizor, const Json& r) {
    if (!r.is_object()) throw RaspunsNeasteptat(QStringLiteral("the model list is not an object"));
    QStringList ids;
    const auto date = r.find("data");
    // A missing "data" gives an empty list, while one of the wrong type is an error.
    if (date == r.end()) return ids;
    if (!date->is_array()) throw RaspunsNeasteptat(QStringLiteral("\"data\" is not a list"));
    for (const Json& m : *date) {
        if (!m.is_object())
            throw RaspunsNeasteptat(QStringLiteral("an element of \"data\" is not an object"));
        const auto id = m.find("id");
        if (id == m.end() || !model::adevarat(*id)) continue;
        ids << model::ca_text(*id);
    }
    if (furnizor == u"openai") {
        QStringList f;
        for (const QString& id : ids)
            if (model_openai(id)) f << id;
        ids = f;
    }
    const bool descrescator = furnizor == u"claude" || furnizor == u"openai";
    // Both directions use a strict comparison, as the sort requires; ids that compare equal keep
    // the server's order.
    std::stable_sort(ids.begin(), ids.end(), [descrescator](const QString& a, const QString& b) {
        const int c = texte::compara(a, b);
        return descrescator ? c > 0 : c < 0;
    });
    return ids;
}

} // namespace

QStringList modele(const QString& furnizor, const QString& adresa, const QString& cheie) {
    const Antet antet = _antet(furnizor, cheie);
    const QString url = fara_bare(adresa) + QStringLiteral("/models");
    Json r;
    std::exception_ptr eroare;
    // The network waits on a thread of its own: this one, often the user
    // interface's, handles no event in the meantime.
    std::thread t([&] {
        try {
            r = _cere(url, std::nullopt, antet, 10.0);
        } catch (...) {
            eroare = std::current_exception();
        }
    });
    // The worker writes r and eroare by reference; they may be read only after this join.
    t.join();
    try {
        if (eroare) std::rethrow_exception(eroare);
        return din_lista(furnizor, r);
    } catch (const EroareAI&) {
        // This handler must precede the one for Eroare, its base class. The last handler takes the
        // parser's exceptions.
        throw;
    } catch (const Eroare& e) {
        throw EroareAI(e.mesaj());
    } catch (const std::exception& e) {
        throw EroareAI(QString::fromUtf8(e.what()));
    }
}

} // namespace ai_furnizori
