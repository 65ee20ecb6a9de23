// The assistant's page: the summary of a tool call, the end of a request as
// one undo step, and Keep or Discard.

#include "ai/panou_ai.h"

#include "baza/numere.h"
#include "baza/texte.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QLabel>
#include <QPushButton>

namespace panou_ai {

namespace {

using Json = ai_unelte::Json;

// A name not in this table comes back unchanged, so a tool without an entry here still shows under
// its raw name.
QString eticheta(const QString& unealta) {
    if (unealta == u"read_drawing") return limbi::tr("reads the drawing");
    if (unealta == u"set_variables") return limbi::tr("variables");
    if (unealta == u"add_shapes") return limbi::tr("adds");
    if (unealta == u"change_shape") return limbi::tr("changes");
    if (unealta == u"delete_shapes") return limbi::tr("deletes");
    if (unealta == u"add_layer") return limbi::tr("layer");
    return unealta;
}

// A JSON string is taken by its content, so names show without the quotes; other kinds of value go
// through model::ca_text.
QString text(const Json& v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : model::ca_text(v);
}

} // namespace

// Builds the line the page shows for one tool call from its name, its arguments `arg` and its
// reply `r`. The branches for the known replies come in turn, and a call that fits none of them,
// such as read_drawing, gives the bare label without a colon.
QString DocherAI::_rezumat(const QString& nume, const Json& arg, const QString& r) const {
    const QString e = eticheta(nume);
    const QString cap = e + QStringLiteral(": ");
    Json d;
    try {
        d = Json::parse(r.toStdString());
    } catch (const nlohmann::json::exception&) {
        // A reply that is not JSON is shown as it came, cut to 200 characters together with its
        // label.
        return texte::primele(cap + r, 200);
    }
    // A reply that is JSON but no map is read as a text too.
    if (!d.is_object()) return texte::primele(cap + r, 200);

    if (nume == u"set_variables") {
        QStringList p;
        const auto v = d.find("variables");
        // A missing or wrongly typed "variables" leaves the list empty, and the line ends after
        // the colon.
        if (v != d.end() && v->is_object())
            for (const auto& [k, x] : v->items())
                p << QString::fromStdString(k) + QStringLiteral(" = ") +
                         (x.is_number() ? QString::fromStdString(numere::g(x.get<double>(), 6))
                                        : text(x));
        return cap + p.join(QStringLiteral(", "));
    }
    // read_drawing is kept out, so that a reply of it with "shapes" does not list the drawing here
    // but falls through to the plain label.
    if (const auto s = d.find("shapes"); s != d.end() && nume != u"read_drawing") {
        QStringList p;
        if (s->is_array())
            for (const Json& x : *s) {
                if (!x.is_object()) continue;
                // A shape without a name gives an empty text, so with an error its entry is just "
                // (!)".
                QString n = x.contains("nume") ? text(x["nume"]) : QString();
                if (x.contains("error")) n += QStringLiteral(" (!)");
                p << n;
            }
        return cap + p.join(QStringLiteral(", "));
    }
    if (nume == u"delete_shapes") {
        QStringList p;
        if (const auto s = d.find("deleted"); s != d.end() && s->is_array())
            for (const Json& x : *s)
                p << text(x);
        return cap + p.join(QStringLiteral(", "));
    }
    if (nume == u"add_layer") {
        // The layer's name is taken from the arguments of the call, not from the reply, which only
        // had to be a JSON object to get here.
        const auto n = arg.is_object() ? arg.find("nume") : arg.end();
        return cap + (arg.is_object() && n != arg.end() ? text(*n) : QString());
    }
    return e;
}

// Closes a request: frees the page, then compares the drawing with the snapshot `_inainte` to
// choose between asking for a decision and plain readiness. While a decision is open the snapshot
// stays set, since _pastreaza and _renunta both depend on it.
void DocherAI::_termina() {
    b_trimite->setText(limbi::tr("Send"));
    _blocheaza(false);
    const bool schimbat = _inainte && ed->alt_desen(*_inainte);
    if (schimbat) {
        // However many rounds and tools: one undo entry, the drawing at send time.
        ed->memoreaza(*_inainte);
        if (unelte && !unelte->atinse.isEmpty()) {
            QStringList alese;
            // Names touched earlier in the request may belong to shapes deleted since, so only
            // those the document still finds are selected and shown.
            for (const QString& n : unelte->atinse)
                if (ed->doc->forma(n)) alese << n;
            ed->selecteaza(alese);
            pl->arata_forme(alese);
        }
        stare->setText(limbi::tr("Look at the drawing: Keep or Discard?"));
    } else {
        // Nothing changed, so there is nothing to decide: without the snapshot both _pastreaza and
        // _renunta return at once.
        _inainte.reset();
        stare->setText(limbi::tr("Ready."));
    }
    _decizie(schimbat);
}

void DocherAI::_decizie(bool da) {
    b_pastreaza->setEnabled(da);
    b_renunta->setEnabled(da);
}

// Keeping needs no work on the drawing, which already holds the changes. Only the snapshot goes;
// the undo entry made in _termina stays, so the request can still be undone.
void DocherAI::_pastreaza() {
    if (!_inainte || _lucreaza()) return;
    _inainte.reset();
    _decizie(false);
    stare->setText(limbi::tr("Ready."));
}

void DocherAI::_renunta() {
    if (!_inainte || _lucreaza()) return;
    // The last undo entry is dropped only while it still equals the snapshot. Otherwise an undo
    // after discarding would be a step that changes nothing; an entry of later work differs and
    // stays.
    if (!ed->_undo.isEmpty() && model::egal(ed->_undo.last().ca_json(), _inainte->ca_json()))
        ed->_undo.removeLast();
    // The restore reads the snapshot, so it has to come before the reset.
    ed->_restaureaza(*_inainte);
    _inainte.reset();
    _decizie(false);
    _scrie(QStringLiteral("<i style='color:#666'>") +
           _esc(limbi::tr("Discarded; the drawing is as before.")) + QStringLiteral("</i>"));
    stare->setText(limbi::tr("Ready."));
    if (conv) {
        // The conversation still holds the discarded tool calls, so the model is told that their
        // effect is gone; else it would build its next answer on shapes that no longer exist.
        conv->utilizator(QStringLiteral(
            "(The user discarded your last changes; the drawing is back as it was before them.)"));
        // A short reply in the assistant's name closes that note, so that the next request does
        // not follow one user message with another.
        Json m = Json::object();
        m["role"] = "assistant";
        m["content"] = "OK.";
        conv->mesaje.push_back(std::move(m));
    }
}

} // namespace panou_ai
