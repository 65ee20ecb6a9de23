// The corner-rule editor: the last rule used shared by every live editor
// and across runs, and the list of saved rules.

#include "andocari/andocari.h"

#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "potrivire/colturi.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

namespace andocari {

namespace {

const QString ULTIMA = QStringLiteral("colturi/ultima");
const QString REGULI = QStringLiteral("colturi/reguli");

using Regula = std::pair<QString, QString>;

// A JSON string is taken without its quotes, while dump gives a number's digits, so 5 becomes "5".
QString text_json(const Json& j) {
    return j.is_string() ? QString::fromStdString(j.get<std::string>())
                         : QString::fromStdString(j.dump());
}

// A stored pair of texts; anything else is not a rule.
std::optional<Regula> regula_din(const Json& j) {
    // The kind must be text, and the next line lets the radius be text or a number: ["rotunjire",
    // 5] is read as "rotunjire" and "5", while [5, "rotunjire"] is rejected.
    if (!j.is_array() || j.size() != 2 || !j[0].is_string()) return std::nullopt;
    if (!j[1].is_string() && !j[1].is_number()) return std::nullopt;
    return Regula{QString::fromStdString(j[0].get<std::string>()), text_json(j[1])};
}

// The default passed here is a null JSON, which is no pair, so a missing value and a malformed one
// both end in the same fallback rule.
Regula ultima() {
    return regula_din(_citeste(ULTIMA, Json())).value_or(Regula{QStringLiteral("rotunjire"),
                                                                QStringLiteral("5")});
}

// Reads the list afresh at each call, so the editors need no shared copy in memory. Entries that
// are not rules are left out, and the others keep their order.
std::vector<Regula> reguli_salvate() {
    std::vector<Regula> r;
    const Json j = _citeste(REGULI, Json::array());
    if (!j.is_array()) return r;
    for (const Json& e : j)
        if (auto p = regula_din(e)) r.push_back(*p);
    return r;
}

// Both parts are written as text, so a radius read as a number is stored as a string the next time
// the list is saved.
Json json_din(const Regula& r) {
    return Json::array({r.first.toStdString(), r.second.toStdString()});
}

void scrie_salvate(const std::vector<Regula>& l) {
    Json j = Json::array();
    for (const Regula& r : l)
        j.push_back(json_din(r));
    // The array is stored as one JSON text, replacing the former list whole; an empty list is
    // written as "[]".
    _setari()->setValue(REGULI, QString::fromStdString(j.dump()));
}

void umple_toate() {
    // Goes over a copy, so the loop does not depend on the shared vector staying unchanged during
    // the calls.
    const std::vector<RegulaColt*> toate = RegulaColt::_toate();
    for (RegulaColt* r : toate)
        r->_umple();
}

} // namespace

// The chamfer has a phrase of its own to translate, such as "Chamfer 3". The other kinds are a
// label followed by " R" and the radius, and a key without a label is shown as it is: "abc" with
// radius 2 gives "abc R2".
QString nume_regula(const QString& fel, const QString& raza) {
    if (fel == u"tesitura") return limbi::tr("Chamfer {raza}", {{"raza", raza}});
    const QString* e = colturi::ETICHETE().gaseste(fel);
    return (e ? *e : fel) + QStringLiteral(" R") + raza;
}

// Returned by reference so that the constructor and destructor can change the list itself. The
// pointers do not own the editors.
std::vector<RegulaColt*>& RegulaColt::_toate() {
    static std::vector<RegulaColt*> t;
    return t;
}

// The pairs are built at the first call and kept. The last one, with an empty key, is sharp; its
// label is empty here because the constructor puts in the translated text.
const std::vector<std::pair<QString, QString>>& RegulaColt::FELURI() {
    static const std::vector<std::pair<QString, QString>> t = {
        {QStringLiteral("rotunjire"), colturi::ETICHETE().valoare(QStringLiteral("rotunjire"))},
        {QStringLiteral("scobitura"), colturi::ETICHETE().valoare(QStringLiteral("scobitura"))},
        {QStringLiteral("tesitura"), colturi::ETICHETE().valoare(QStringLiteral("tesitura"))},
        {QString(), QString()},
    };
    return t;
}

RegulaColt::RegulaColt(bool compact, QWidget* parent)
    : QWidget(parent), salvate(new QComboBox), fel(new QComboBox), raza(new QLineEdit),
      _et_raza(new QLabel(limbi::tr("Radius"))) {
    QBoxLayout* sus = compact ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                              : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    sus->setContentsMargins(0, 0, 0, 0);
    sus->setSpacing(4);

    auto* r1 = new QHBoxLayout;
    r1->setSpacing(4);
    salvate->setToolTip(limbi::tr("Saved rules: pick one and apply it with a click. + saves the "
                                  "current rule, - removes it from the list."));
    r1->addWidget(salvate, 1);
    // fn is captured by value in the click handler, since this helper's parameters are gone by the
    // time the button is pressed.
    const auto buton = [this, r1](const char* icoana, const QString& sfat, void (RegulaColt::*fn)()) {
        auto* b = new QToolButton;
        b->setIcon(icoane::icoana(QString::fromLatin1(icoana)));
        b->setToolTip(sfat);
        connect(b, &QToolButton::clicked, this, [this, fn] { (this->*fn)(); });
        r1->addWidget(b);
    };
    buton("plus", limbi::tr("Saves the current rule in the list (it stays after you close the program)."),
          &RegulaColt::_salveaza);
    buton("sterge", limbi::tr("Removes the chosen rule from the list."), &RegulaColt::_sterge);

    auto* r2 = new QHBoxLayout;
    r2->setSpacing(4);
    // The key goes in as item data, which findData and currentData use, so the labels can be
    // translated freely.
    for (const auto& [cheie, eticheta] : FELURI())
        fel->addItem(cheie.isEmpty() ? limbi::tr("Sharp (removes the corner)") : eticheta, cheie);
    fel->setToolTip(limbi::tr("Fillet = arc tangent to the sides; scallop = arc towards the "
                              "inside, centered on the corner; chamfer = straight cut; sharp = "
                              "removes the corner set on points."));
    r2->addWidget(fel, 1);
    r2->addWidget(_et_raza);
    raza->setFixedWidth(60);
    raza->setToolTip(limbi::tr("Radius in mm, number or formula (e.g.: R, thick/2). For a "
                               "chamfer: how much is cut from each side. On polylines the "
                               "formula stays: change R and the corner is rebuilt."));
    r2->addWidget(raza);
    sus->addLayout(r1);
    sus->addLayout(r2);

    connect(salvate, &QComboBox::activated, this, &RegulaColt::_din_lista);
    const auto [k, r] = ultima();
    // _alege_fel does not block signals, so it has to run before currentIndexChanged is connected
    // below. Otherwise _schimbat would store the stored kind together with a radius field still
    // empty, read as "0".
    _alege_fel(k);
    raza->setText(r);
    _raza_vizibila();
    connect(fel, &QComboBox::currentIndexChanged, this, [this] { _schimbat(); });
    connect(raza, &QLineEdit::editingFinished, this, [this] { _schimbat(); });
    _umple();
    // Joins the shared list last, once its fields are filled and ready for calls from the other
    // editors.
    _toate().push_back(this);
}

// Takes this editor out of the shared list, so that tine_minte and umple_toate do not reach it
// after its end.
RegulaColt::~RegulaColt() {
    auto& t = _toate();
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
}

// An unknown key selects the first kind. A change of index sends currentIndexChanged, so callers
// running after the constructor hold a QSignalBlocker on fel.
void RegulaColt::_alege_fel(const QString& cheie) {
    const int i = fel->findData(cheie);
    fel->setCurrentIndex(i < 0 ? 0 : i);
}

std::pair<QString, QString> RegulaColt::regula() const {
    // Spaces around the radius are dropped before the rule is stored or compared, so " 5 " and "5"
    // are the same rule.
    const QString r = raza->text().trimmed();
    return {fel->currentData().toString(), r.isEmpty() ? QStringLiteral("0") : r};
}

// Stores the current rule and has the other editors load it. The write comes first because
// _incarca_ultima takes the rule from the settings and not from this object.
void RegulaColt::tine_minte() {
    _setari()->setValue(ULTIMA, QString::fromStdString(json_din(regula()).dump()));
    const std::vector<RegulaColt*> toate = _toate();
    for (RegulaColt* r : toate)
        if (r != this) r->_incarca_ultima();
}

void RegulaColt::_incarca_ultima() {
    const auto [k, r] = ultima();
    {
        // The block ends the blocker right after the kind is set, and meanwhile _schimbat cannot
        // run. Without it, loading would store the new kind with the old radius and call the other
        // editors again.
        const QSignalBlocker b(fel);
        _alege_fel(k);
    }
    raza->setText(r);
    _raza_vizibila();
    _umple();
}

void RegulaColt::_raza_vizibila() {
    // The empty key is the sharp kind, which takes no radius.
    const bool da = !fel->currentData().toString().isEmpty();
    raza->setVisible(da);
    _et_raza->setVisible(da);
}

// Runs after a change by the user or a pick from the list. _umple comes last so that the list
// marks the saved rule equal to the new one, or shows its heading when there is none.
void RegulaColt::_schimbat() {
    _raza_vizibila();
    tine_minte();
    _umple();
}

void RegulaColt::_umple() {
    const std::vector<Regula> l = reguli_salvate();
    // Clearing and refilling moves the current index, and the blocker keeps those moves from being
    // signalled.
    const QSignalBlocker b(salvate);
    salvate->clear();
    const Regula acum = regula();
    salvate->addItem(l.empty() ? limbi::tr("No saved rules (+ saves)") : limbi::tr("Saved rules..."));
    for (const Regula& r : l) {
        salvate->addItem(nume_regula(r.first, r.second), QStringList{r.first, r.second});
        // The entry just added is the last, at count() - 1. The comparison is on text, so a saved
        // "5" is not marked while the field holds "5.0".
        if (r == acum) salvate->setCurrentIndex(salvate->count() - 1);
    }
}

void RegulaColt::_din_lista(int i) {
    const QStringList r = salvate->itemData(i).toStringList();
    // The heading carries no data, so picking it gives an empty list and changes nothing.
    if (r.size() != 2) return;
    {
        // Blocked so that kind and radius are both in place before the single _schimbat call below
        // stores them.
        const QSignalBlocker b(fel);
        _alege_fel(r[0]);
    }
    raza->setText(r[1]);
    _schimbat();
}

void RegulaColt::_salveaza() {
    const Regula r = regula();
    // Sharp has an empty key and is not kept in the list of saved rules.
    if (r.first.isEmpty()) return;
    std::vector<Regula> l = reguli_salvate();
    // An equal rule is dropped before the push, so saving it again moves it to the end instead of
    // listing it twice.
    l.erase(std::remove(l.begin(), l.end(), r), l.end());
    l.push_back(r);
    scrie_salvate(l);
    umple_toate();
}

void RegulaColt::_sterge() {
    // What gets removed is the entry current in the list, which need not have been picked by hand:
    // _umple selects the one equal to the rule in the fields.
    const QStringList d = salvate->currentData().toStringList();
    if (d.size() != 2) return;
    std::vector<Regula> l = reguli_salvate();
    l.erase(std::remove(l.begin(), l.end(), Regula{d[0], d[1]}), l.end());
    scrie_salvate(l);
    // The lists are filled again from the settings, so the new list has to be written before this
    // call.
    umple_toate();
}

} // namespace andocari
