// One chat with one provider and model, in its wire format.

#include "ai/ai_furnizori.h"

#include "ai/ai_unelte.h"
#include "baza/texte.h"
#include "model/model.h"

#include <stdexcept>

namespace ai_furnizori {

namespace {

// Keeps the running message list of one chat and turns it into requests in one of two wire
// formats, chosen once by the constructor from the provider table. A caller adds a question with
// utilizator and calls pas, which sends the whole list, appends the model's reply to it and hands
// back the reply's text and tool calls. It then runs those calls and passes their outputs to
// rezultate under the same ids before the next pas. The state lives in mesaje, so the order of
// these calls is the order the model reads.
std::string u8(const QString& s) {
    return s.toStdString();
}

QString fara_bare(QString a) {
    while (a.endsWith(u'/'))
        a.chop(1);
    return a;
}

// A member that must be there; its absence is named.
const Json& membru(const Json& o, const char* k, const char* unde) {
    // The result is a reference into `o`, so `o` must outlive it. `unde` only words the error, as
    // in: a tool call without "id".
    const auto it = o.find(k);
    if (it == o.end())
        throw RaspunsNeasteptat(
            QStringLiteral("%1 without \"%2\"").arg(QLatin1String(unde), QLatin1String(k)));
    return *it;
}

// An id or name that is not a string is turned into text instead of being refused.
QString text_id(const Json& v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : model::ca_text(v);
}

// The library's message without its "[json.exception.…] " tag.
QString fara_eticheta(const char* what) {
    QString m = QString::fromUtf8(what);
    if (m.startsWith(u'[')) {
        // The tag ends at the first "] ", two characters that are skipped with it: "[x] bad" gives
        // "bad". A message without that ending comes back whole.
        const qsizetype i = m.indexOf(QStringLiteral("] "));
        if (i >= 0) m = m.mid(i + 2);
    }
    return m;
}

} // namespace

Conversatie::Conversatie(QString furnizor_, QString adresa_, QString cheie_, QString model_)
    : furnizor(std::move(furnizor_)), adresa(fara_bare(std::move(adresa_))),
      cheie(std::move(cheie_)), model(std::move(model_)) {
    // The lookup doubles as the check of the provider's name; pas_openai relies on it and
    // dereferences the same lookup without testing it.
    const Furnizor* f = FURNIZORI().gaseste(furnizor);
    if (!f) throw std::out_of_range("unknown provider: " + furnizor.toStdString());
    format = f->format;
    // In the anthropic format the instructions are no message: pas_anthropic sends them as a
    // separate "system" member with each request. In the other format they must be the first entry
    // of the list.
    if (format != u"anthropic") {
        Json m = Json::object();
        m["role"] = "system";
        m["content"] = u8(ai_unelte::INSTRUCTIUNI());
        mesaje.push_back(std::move(m));
    }
}

// Only queues the text; nothing is sent until pas.
void Conversatie::utilizator(const QString& text) {
    Json m = Json::object();
    m["role"] = "user";
    m["content"] = u8(text);
    mesaje.push_back(std::move(m));
}

std::pair<QString, std::vector<Apel>> Conversatie::pas() {
    return format == u"anthropic" ? pas_anthropic() : pas_openai();
}

// The list grows only after _cere has returned an object, so a failed exchange leaves the history
// as it was.
std::pair<QString, std::vector<Apel>> Conversatie::pas_anthropic() {
    Json unelte = Json::array();
    for (const ai_unelte::Unealta& u : ai_unelte::UNELTE()) {
        Json t = Json::object();
        t["name"] = u8(u.nume);
        t["description"] = u8(u.descriere);
        t["input_schema"] = u.parametri;
        unelte.push_back(std::move(t));
    }
    Json corp = Json::object();
    corp["model"] = u8(model);
    corp["max_tokens"] = MAX_TOKENI;
    corp["system"] = u8(ai_unelte::INSTRUCTIUNI());
    corp["messages"] = mesaje;
    corp["tools"] = std::move(unelte);
    const Json r = _cere(adresa + QStringLiteral("/messages"), corp, _antet(furnizor, cheie));
    if (!r.is_object()) throw RaspunsNeasteptat(QStringLiteral("the reply is not an object"));

    const auto c = r.find("content");
    // A reply without "content" counts as an empty list: no text and no calls.
    Json continut = c == r.end() ? Json::array() : *c;
    Json m = Json::object();
    m["role"] = "assistant";
    // The blocks are kept exactly as received, even those skipped below, because a later
    // tool_result refers to the id of a tool_use block in this message.
    m["content"] = continut;
    mesaje.push_back(std::move(m));

    if (!continut.is_array())
        throw RaspunsNeasteptat(QStringLiteral("the reply's \"content\" is not a list"));
    QString text;
    std::vector<Apel> apeluri;
    for (const Json& b : continut) {
        if (!b.is_object())
            throw RaspunsNeasteptat(QStringLiteral("a content block is not an object"));
        const auto tip = b.find("type");
        // Blocks without a readable type, and types other than the two handled here, are passed
        // over without an error.
        if (tip == b.end() || !tip->is_string()) continue;
        if (*tip == "text") {
            const auto t = b.find("text");
            // Text blocks are joined with nothing between them: "Hel" and "lo" give "Hello".
            if (t != b.end() && t->is_string())
                text += QString::fromStdString(t->get<std::string>());
        } else if (*tip == "tool_use") {
            Apel a;
            a.id = text_id(membru(b, "id", "a tool_use block"));
            a.nume = text_id(membru(b, "name", "a tool_use block"));
            // A call without usable input still gets an object, so a tool that takes no parameters
            // needs no special case.
            const auto in = b.find("input");
            a.argumente = (in == b.end() || !model::adevarat(*in)) ? Json::object() : *in;
            apeluri.push_back(std::move(a));
        }
    }
    return {text, apeluri};
}

std::pair<QString, std::vector<Apel>> Conversatie::pas_openai() {
    // Cannot be null while `furnizor` keeps the value the constructor checked.
    const Furnizor& f = *FURNIZORI().gaseste(furnizor);
    Json unelte = Json::array();
    for (const ai_unelte::Unealta& u : ai_unelte::UNELTE()) {
        // This format wraps each tool in a "function" member and calls the schema "parameters",
        // where the other one is flat and says "input_schema".
        Json fn = Json::object();
        fn["name"] = u8(u.nume);
        fn["description"] = u8(u.descriere);
        fn["parameters"] = u.parametri;
        Json t = Json::object();
        t["type"] = "function";
        t["function"] = std::move(fn);
        unelte.push_back(std::move(t));
    }
    Json corp = Json::object();
    corp["model"] = u8(model);
    corp["messages"] = mesaje;
    if (furnizor == u"quilvane")
        corp["temperature"] = 0;
    else
        corp["temperature"] = 0.3;
    if (!f.cheie) corp["reasoning_effort"] = u8(EFORT_LOCAL);
    corp["tools"] = std::move(unelte);
    const Json r =
        _cere(adresa + QStringLiteral("/chat/completions"), corp, _antet(furnizor, cheie));
    if (!r.is_object()) throw RaspunsNeasteptat(QStringLiteral("the reply is not an object"));

    // Points into `r`, which lives to the end of the method. It stays null if any step on the way
    // to the first choice's message has the wrong shape, and then the start of the reply itself
    // becomes the error text.
    const Json* mesaj = nullptr;
    if (const auto ch = r.find("choices"); ch != r.end() && ch->is_array() && !ch->empty()) {
        const Json& prima = ch->front();
        if (prima.is_object())
            if (const auto m = prima.find("message"); m != prima.end() && m->is_object())
                mesaj = &*m;
    }
    if (!mesaj)
        throw EroareAI(texte::primele(QString::fromUtf8(model::scrie_json_linie(r, false)), 300));

    // Only these three members go back to the provider with the next request; anything else the
    // reply's message carries is dropped from the history.
    Json pastrat = Json::object();
    for (const auto& [k, v] : mesaj->items())
        if (k == "role" || k == "content" || k == "tool_calls") pastrat[k] = v;
    mesaje.push_back(std::move(pastrat));

    std::vector<Apel> apeluri;
    if (const auto tc = mesaj->find("tool_calls"); tc != mesaj->end() && model::adevarat(*tc)) {
        if (!tc->is_array())
            throw RaspunsNeasteptat(QStringLiteral("\"tool_calls\" is not a list"));
        for (const Json& el : *tc) {
            if (!el.is_object())
                throw RaspunsNeasteptat(QStringLiteral("a tool call is not an object"));
            const Json& fn = membru(el, "function", "a tool call");
            if (!fn.is_object())
                throw RaspunsNeasteptat(
                    QStringLiteral("a tool call's \"function\" is not an object"));
            const auto ar = fn.find("arguments");
            // Absent or empty arguments are parsed as "{}" and so give an empty object.
            std::string text = "{}";
            if (ar != fn.end() && model::adevarat(*ar)) {
                if (!ar->is_string())
                    throw RaspunsNeasteptat(
                        QStringLiteral("a tool call's \"arguments\" is not a text"));
                text = ar->get<std::string>();
            }
            Apel a;
            a.id = text_id(membru(el, "id", "a tool call"));
            a.nume = text_id(membru(fn, "name", "a tool call's function"));
            const QByteArray b = QByteArray::fromStdString(text);
            std::optional<std::string> gresit;
            // The depth is judged on the raw bytes, so a text nested too deeply never reaches the
            // parser.
            if (_prea_adanc(b)) {
                gresit = "nested too deeply";
            } else {
                try {
                    a.argumente = Json::parse(text);
                } catch (const nlohmann::json::parse_error& e) {
                    gresit = u8(fara_eticheta(e.what()));
                }
            }
            // Malformed arguments do not end the step, unlike a wrongly shaped call. The call is
            // still returned, its arguments holding only "_eroare": for the text {"x": that member
            // reads "invalid JSON arguments: " and the parser's words. The other calls of the
            // reply are kept too.
            if (gresit) {
                a.argumente = Json::object();
                a.argumente["_eroare"] = "invalid JSON arguments: " + *gresit;
            }
            apeluri.push_back(std::move(a));
        }
    }
    QString text;
    // A reply that only calls tools may have null content, which leaves the text empty. Content
    // that is neither empty nor a string is shown as one line of JSON.
    if (const auto c = mesaj->find("content"); c != mesaj->end() && model::adevarat(*c))
        text = c->is_string() ? QString::fromStdString(c->get<std::string>())
                              : QString::fromUtf8(model::scrie_json_linie(*c, false));
    return {text, apeluri};
}

// Two results become one user message with two blocks in the anthropic format, but two separate
// "tool" messages in the other. The ids must be those pas returned, since they tie each result to
// its call.
void Conversatie::rezultate(const std::vector<std::pair<QString, QString>>& rez) {
    if (format == u"anthropic") {
        Json blocuri = Json::array();
        for (const auto& [id, text] : rez) {
            Json b = Json::object();
            b["type"] = "tool_result";
            b["tool_use_id"] = u8(id);
            b["content"] = u8(text);
            blocuri.push_back(std::move(b));
        }
        Json m = Json::object();
        m["role"] = "user";
        m["content"] = std::move(blocuri);
        mesaje.push_back(std::move(m));
        return;
    }
    for (const auto& [id, text] : rez) {
        Json m = Json::object();
        m["role"] = "tool";
        m["tool_call_id"] = u8(id);
        m["content"] = u8(text);
        mesaje.push_back(std::move(m));
    }
}

} // namespace ai_furnizori
