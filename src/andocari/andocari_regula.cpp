// The corner-rule editor shared by the corner pages and the node bar.

#include "andocari/andocari.h"

#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "potrivire/colturi.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace andocari {

namespace {

using Json = nlohmann::ordered_json;

// Holds one [kind, radius] pair, while REGULI below holds an array of such pairs. Both are stored
// as JSON text.
const QString ULTIMA = QStringLiteral("colturi/ultima");
const QString REGULI = QStringLiteral("colturi/reguli");

// The living editors: the constructor adds itself and the destructor removes itself. The static
// inside the function is created on first use, so it exists before the first editor registers.
QSet<RegulaColt*>& toate() {
    static QSet<RegulaColt*> r;
    return r;
}

// The stored JSON under the key, or `implicit` for anything unreadable.
Json citeste(const QString& cheie, const Json& implicit) {
    // The names are given explicitly, here and in scrie, and must stay the same in both, or what
    // is written would not be found again.
    const QSettings s(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
    const QVariant v = s.value(cheie, QString());
    // A value of another type is not converted to text but treated as unreadable.
    if (v.typeId() != QMetaType::QString) return implicit;
    const QString t = v.toString();
    if (t.isEmpty()) return implicit;
    // With exceptions switched off, broken text gives a discarded value instead of throwing, and
    // the next line turns it into the default.
    const Json j = Json::parse(t.toStdString(), nullptr, false);
    if (j.is_discarded() || j.is_null()) return implicit;
    return j;
}

void scrie(const QString& cheie, const Json& j) {
    QSettings s(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
    s.setValue(cheie, QString::fromStdString(j.dump()));
}

// Numbers become their JSON text, so a stored 5 gives "5" and 2.5 gives "2.5". Other types give an
// empty text.
QString text(const Json& j) {
    if (j.is_string()) return QString::fromStdString(j.get<std::string>());
    if (j.is_number()) return QString::fromStdString(j.dump());
    return {};
}

// (kind, radius) of a stored pair; none for anything else.
std::optional<std::pair<QString, QString>> pereche(const Json& j) {
    if (!j.is_array() || j.size() != 2) return std::nullopt;
    return std::pair{text(j[0]), text(j[1])};
}

Json ca_json(const std::pair<QString, QString>& p) {
    return Json::array({p.first.toStdString(), p.second.toStdString()});
}

// There are two fallbacks: citeste supplies the default when nothing readable is stored, and
// value_or supplies it when the JSON is readable but is not a pair.
std::pair<QString, QString> ultima() {
    const Json j = citeste(ULTIMA, Json::array({"rotunjire", "5"}));
    return pereche(j).value_or(std::pair{QStringLiteral("rotunjire"), QStringLiteral("5")});
}

// Entries that are not pairs are skipped one by one, so a bad one does not cost the rest of the
// list. The stored order is kept.
QList<std::pair<QString, QString>> reguli() {
    QList<std::pair<QString, QString>> r;
    const Json j = citeste(REGULI, Json::array());
    if (j.is_array())
        for (const Json& x : j)
            if (const auto p = pereche(x)) r.append(*p);
    return r;
}

// Replaces the whole stored list, so callers read it with reguli(), change the copy and pass it
// back.
void scrie_reguli(const QList<std::pair<QString, QString>>& l) {
    Json j = Json::array();
    for (const auto& p : l)
        j.push_back(ca_json(p));
    scrie(REGULI, j);
}

QString nume_regula(const QString& fel, const QString& raza) {
    if (fel == colturi::TESITURA)
        return limbi::tr("Chamfer {raza}", {{QStringLiteral("raza"), raza}});
    return colturi::ETICHETE().valoare(fel, fel) + QStringLiteral(" R") + raza;
}

// findData gives -1 for an unknown key, which max turns into 0, the first kind. The blocker keeps
// currentIndexChanged from reaching _schimbat, so setting the kind from code does not store a rule
// half changed, with the new kind and the old radius.
void alege_fel(QComboBox* fel, const QString& cheie) {
    const QSignalBlocker b(fel);
    fel->setCurrentIndex(std::max(fel->findData(cheie), 0));
}

} // namespace

// Lays the saved list and the rule fields side by side when compact, otherwise one above the
// other, then loads the last rule and joins the set of living editors.
RegulaColt::RegulaColt(bool compact, QWidget* parent) : QWidget(parent) {
    QBoxLayout* sus = compact ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                              : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    sus->setContentsMargins(0, 0, 0, 0);
    sus->setSpacing(4);
    auto* r1 = new QHBoxLayout;
    r1->setSpacing(4);
    salvate = new QComboBox;
    salvate->setToolTip(limbi::tr("Saved rules: pick one and apply it with a click. + saves the "
                                  "current rule, - removes it from the list."));
    auto* plus = new QToolButton;
    plus->setIcon(icoane::icoana(QStringLiteral("plus")));
    plus->setToolTip(limbi::tr("Saves the current rule in the list (it stays after you close the "
                               "program)."));
    auto* minus = new QToolButton;
    minus->setIcon(icoane::icoana(QStringLiteral("sterge")));
    minus->setToolTip(limbi::tr("Removes the chosen rule from the list."));
    // Until the icon set draws them the buttons say what they do.
    if (plus->icon().isNull()) plus->setText(QStringLiteral("+"));
    if (minus->icon().isNull()) minus->setText(QStringLiteral("-"));
    r1->addWidget(salvate, 1);
    r1->addWidget(plus);
    r1->addWidget(minus);
    auto* r2 = new QHBoxLayout;
    r2->setSpacing(4);
    fel = new QComboBox;
    for (const QString& k : {colturi::ROTUNJIRE, colturi::SCOBITURA, colturi::TESITURA})
        fel->addItem(colturi::ETICHETE().valoare(k, k), k);
    // The sharp kind has an empty key. _raza_vizibila and _salveaza rely on that to recognise it.
    fel->addItem(limbi::tr("Sharp (removes the corner)"), QString());
    fel->setToolTip(limbi::tr("Fillet = arc tangent to the sides; scallop = arc towards the "
                              "inside, centered on the corner; chamfer = straight cut; sharp = "
                              "removes the corner set on points."));
    _et_raza = new QLabel(limbi::tr("Radius"));
    raza = new QLineEdit;
    raza->setFixedWidth(60);
    raza->setToolTip(limbi::tr("Radius in mm, number or formula (e.g.: R, thick/2). For a "
                               "chamfer: how much is cut from each side. On polylines the formula "
                               "stays: change R and the corner is rebuilt."));
    r2->addWidget(fel, 1);
    r2->addWidget(_et_raza);
    r2->addWidget(raza);
    sus->addLayout(r1);
    sus->addLayout(r2);

    // activated fires when the user picks an entry, even the one already current, and not when
    // _umple changes the index from code.
    connect(salvate, &QComboBox::activated, this, [this](int i) { _din_lista(i); });
    connect(plus, &QToolButton::clicked, this, [this] { _salveaza(); });
    connect(minus, &QToolButton::clicked, this, [this] { _sterge(); });
    const auto [k, r] = ultima();
    alege_fel(fel, k);
    raza->setText(r);
    _raza_vizibila();
    connect(fel, &QComboBox::currentIndexChanged, this, [this] { _schimbat(); });
    // editingFinished comes on Enter or when the field loses focus, so a half-typed formula is not
    // stored at each key. setText does not send it.
    connect(raza, &QLineEdit::editingFinished, this, [this] { _schimbat(); });
    _umple();
    toate().insert(this);
}

// Without this, the loops over toate() would call into an editor that no longer exists.
RegulaColt::~RegulaColt() {
    toate().remove(this);
}

// An empty or blank radius is given as "0", so the second text is not empty. For sharp the kind is
// empty.
std::pair<QString, QString> RegulaColt::regula() const {
    const QString r = raza->text().trimmed();
    return {fel->currentData().toString(), r.isEmpty() ? QStringLiteral("0") : r};
}

// The rule must be written before the loop, since the other editors read it back from the
// settings. This editor is left out because it already shows it.
void RegulaColt::tine_minte() {
    scrie(ULTIMA, ca_json(regula()));
    for (RegulaColt* alt : QSet<RegulaColt*>(toate()))
        if (alt != this) alt->_incarca_ultima();
}

// Does not call _schimbat, so an editor that is being brought up to date does not store and notify
// in turn.
void RegulaColt::_incarca_ultima() {
    const auto [k, r] = ultima();
    alege_fel(fel, k);
    raza->setText(r);
    _raza_vizibila();
    _umple();
}

// Sharp has no radius, so label and field are hidden; the text stays in the field and is back when
// another kind is chosen.
void RegulaColt::_raza_vizibila() {
    const bool da = !fel->currentData().toString().isEmpty();
    raza->setVisible(da);
    _et_raza->setVisible(da);
}

void RegulaColt::_schimbat() {
    _raza_vizibila();
    tine_minte();
    // tine_minte refreshes the other editors but not this one, so its own list is filled here to
    // mark the matching entry.
    _umple();
}

void RegulaColt::_umple() {
    const QList<std::pair<QString, QString>> l = reguli();
    const QSignalBlocker b(salvate);
    salvate->clear();
    const auto acum = regula();
    // The first entry is a heading without data; _din_lista and _sterge recognise it by that.
    salvate->addItem(l.isEmpty() ? limbi::tr("No saved rules (+ saves)")
                                 : limbi::tr("Saved rules..."));
    for (const auto& p : l) {
        salvate->addItem(nume_regula(p.first, p.second), QStringList{p.first, p.second});
        // Selects the saved rule equal to the current one. With "rotunjire", "5" saved and shown,
        // its entry is selected; after the radius becomes 6 the heading is current instead.
        if (p == acum) salvate->setCurrentIndex(salvate->count() - 1);
    }
}

void RegulaColt::_din_lista(int i) {
    // The pair is copied out first, because _schimbat ends by clearing and refilling this list.
    const QStringList p = salvate->itemData(i).toStringList();
    if (p.size() != 2) return;
    alege_fel(fel, p[0]);
    raza->setText(p[1]);
    _schimbat();
}

void RegulaColt::_salveaza() {
    const auto p = regula();
    if (p.first.isEmpty()) return;
    QList<std::pair<QString, QString>> l = reguli();
    // Removing before appending leaves no duplicates and moves a rule saved again to the end: A, B
    // becomes B, A after saving A. Rules are compared as text, so "5" and "5.0" are two rules.
    l.removeAll(p);
    l.append(p);
    scrie_reguli(l);
    // Goes over this editor too, so its own list also shows the new entry.
    for (RegulaColt* r : QSet<RegulaColt*>(toate()))
        r->_umple();
}

void RegulaColt::_sterge() {
    const QStringList d = salvate->currentData().toStringList();
    // With the heading current there is no pair, so nothing is removed.
    if (d.size() != 2) return;
    QList<std::pair<QString, QString>> l = reguli();
    // Only the saved list changes; the fields and the remembered last rule stay as they are.
    l.removeAll(std::pair{d[0], d[1]});
    scrie_reguli(l);
    for (RegulaColt* r : QSet<RegulaColt*>(toate()))
        r->_umple();
}

} // namespace andocari
