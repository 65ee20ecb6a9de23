// The tool-change blocks tab: one block of "posturi" shown at a time, each
// edit written into its record at once.

#include "comenzi/caseta_numar.h"
#include "comenzi/dialoguri.h"
#include "fereastra_post/fereastra_post.h"
#include "fereastra_post/fereastra_post_intern.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace fereastra_post {

using comenzi::pazit;
using model::Json;
using namespace intern;

namespace {

// A missing key or a value that is no list gives no lines; an entry that is not a string is shown
// as its text.
QStringList linii(const Json& bloc, const char* cheie) {
    QStringList r;
    if (const Json* v = membru(bloc, cheie); v && v->is_array())
        for (const Json& l : *v)
            r << (l.is_string() ? QString::fromStdString(l.get<std::string>()) : model::ca_text(l));
    return r;
}

// Goes through _text_linii, so blank lines are not stored: "G0", "", "M5" in the area becomes two
// entries.
Json json_linii(const QPlainTextEdit& z) {
    Json r = Json::array();
    for (const QString& l : _text_linii(z))
        r.push_back(u8(l));
    return r;
}

} // namespace

QWidget* DialogPost::_tab_blocuri() {
    auto* pagina = new QWidget;
    auto* lay = new QVBoxLayout(pagina);
    auto* expl = new QLabel(limbi::tr(
        "A block is how the machine changes and starts a tool. Most machines have one; a "
        "machine with a drilling unit can have a second one, for its tool numbers. Words: [T] "
        "tool number · [S] spindle speed (S..) · [SAFEZ] safe height (Z..) · [XH] [YH] [ZH] "
        "home position."));
    expl->setWordWrap(true);
    expl->setStyleSheet(QStringLiteral("color:") + GRI);
    lay->addWidget(expl);

    auto* rand = new QHBoxLayout;
    blocuri = new QComboBox;
    b_bloc_nou = new QPushButton(icoane::icoana(QStringLiteral("plus")), limbi::tr("Add block"));
    b_bloc_sterge =
        new QPushButton(icoane::icoana(QStringLiteral("sterge")), limbi::tr("Delete block"));
    rand->addWidget(blocuri, 1);
    rand->addWidget(b_bloc_nou);
    rand->addWidget(b_bloc_sterge);
    lay->addLayout(rand);

    auto* fm = new QFormLayout;
    b_nume = new QLineEdit;
    fm->addRow(limbi::tr("Name"), b_nume);
    t_min = new comenzi::CasetaIntreg;
    t_max = new comenzi::CasetaIntreg;
    auto* r_t = new QHBoxLayout;
    for (QSpinBox* s : {t_min, t_max}) {
        // A stored tool number outside 1 to 999 is shown clamped, and the next edit of any field
        // in the block stores the clamped value.
        s->setRange(1, 999);
        s->setPrefix(QStringLiteral("T"));
    }
    r_t->addWidget(t_min);
    r_t->addWidget(new QLabel(QStringLiteral("–")));
    r_t->addWidget(t_max);
    r_t->addStretch(1);
    fm->addRow(limbi::tr("Tools"), r_t);
    auto* r_h = new QHBoxLayout;
    const char* const axe[] = {"X", "Y", "Z"};
    for (size_t i = 0; i < 3; ++i) {
        home[i] = new comenzi::CasetaNumar;
        home[i]->setRange(-100000, 100000);
        // Home values are rounded to three decimals when shown, so 12.34567 becomes 12.346 and is
        // stored that way at the next edit.
        home[i]->setDecimals(3);
        r_h->addWidget(new QLabel(QString::fromLatin1(axe[i])));
        r_h->addWidget(home[i]);
    }
    r_h->addStretch(1);
    fm->addRow(limbi::tr("Home ([XH] [YH] [ZH])"), r_h);
    z_inceput = _zona();
    z_schimbare = _zona(90);
    z_sfarsit = _zona(70);
    fm->addRow(limbi::tr("Start of program"), z_inceput);
    fm->addRow(limbi::tr("Tool change"), z_schimbare);
    fm->addRow(limbi::tr("End of program"), z_sfarsit);
    lay->addLayout(fm, 1);

    // Also fires when code changes the index; _bloc_nou and _bloc_sterge rely on this to load the
    // fields of the block that becomes current.
    connect(blocuri, &QComboBox::currentIndexChanged, this,
            [this](int k) { comenzi::pazeste([&] { _bloc_ales(k); }); });
    connect(b_bloc_nou, &QPushButton::clicked, this, pazit([this] { _bloc_nou(); }));
    connect(b_bloc_sterge, &QPushButton::clicked, this, pazit([this] { _bloc_sterge(); }));
    // One handler serves every field, since it rewrites the whole block. textEdited reports only
    // typing, but valueChanged and textChanged also fire when code fills the fields, which is why
    // _incarc exists.
    const auto s = pazit([this] { _schimbat_bloc(); });
    connect(b_nume, &QLineEdit::textEdited, this, s);
    for (QSpinBox* b : {t_min, t_max})
        connect(b, &QSpinBox::valueChanged, this, s);
    for (QDoubleSpinBox* b : home)
        connect(b, &QDoubleSpinBox::valueChanged, this, s);
    for (QPlainTextEdit* z : {z_inceput, z_schimbare, z_sfarsit})
        connect(z, &QPlainTextEdit::textChanged, this, s);
    return pagina;
}

// A block without a name for tools 1 to 20 reads "?  (T1–T20)".
QString DialogPost::_titlu_bloc(const Json& bloc) {
    QString n = text(bloc, "nume");
    if (n.isEmpty()) n = QStringLiteral("?");
    const auto [a, b] = interval(bloc);
    return n + QStringLiteral("  (T") + QString::number(a) + QStringLiteral("–T") +
           QString::number(b) + u')';
}

void DialogPost::_bloc_in_campuri(int k) {
    const Json* bl = _posturi();
    if (!bl || k < 0 || k >= static_cast<int>(bl->size())) return;
    const Json& b = (*bl)[static_cast<size_t>(k)];
    const bool era = _incarc;
    // Without the flag, the first setValue would run _schimbat_bloc and write the half-filled
    // form, still holding the previous block's values, over this block. The old flag value is put
    // back at the end so that an outer load stays guarded.
    _incarc = true;
    b_nume->setText(text(b, "nume"));
    const auto [a, z] = interval(b);
    t_min->setValue(in_int(a));
    t_max->setValue(in_int(z));
    home[0]->setValue(real(b, "x_home", 0));
    home[1]->setValue(real(b, "y_home", 0));
    // A block without this key shows 40, while X and Y fall back to 0.
    home[2]->setValue(real(b, "z_home", 40));
    z_inceput->setPlainText(linii(b, "inceput").join(u'\n'));
    z_schimbare->setPlainText(linii(b, "schimbare").join(u'\n'));
    z_sfarsit->setPlainText(linii(b, "sfarsit").join(u'\n'));
    _incarc = era;
}

void DialogPost::_bloc_ales(int k) {
    _bloc_in_campuri(k);
}

// Writes all the block's fields from the controls whichever one changed; keys without a control
// here are kept.
void DialogPost::_schimbat_bloc() {
    if (_incarc || !date) return;
    Json* bl = _posturi();
    const int k = blocuri->currentIndex();
    if (!bl || k < 0 || k >= static_cast<int>(bl->size())) return;
    Json& b = (*bl)[static_cast<size_t>(k)];
    if (!b.is_object()) b = Json::object();
    b["nume"] = u8(b_nume->text().trimmed());
    // The stored interval never runs backwards: with T5 and T3 in the boxes it becomes [5, 5].
    b["scule"] = Json::array({t_min->value(), std::max(t_min->value(), t_max->value())});
    b["x_home"] = home[0]->value();
    b["y_home"] = home[1]->value();
    b["z_home"] = home[2]->value();
    b["inceput"] = json_linii(*z_inceput);
    b["schimbare"] = json_linii(*z_schimbare);
    b["sfarsit"] = json_linii(*z_sfarsit);
    // Changing the text leaves the index alone, so the fields are not reloaded while the user is
    // typing in them.
    blocuri->setItemText(k, _titlu_bloc(b));
    _murdar();
}

void DialogPost::_bloc_nou() {
    if (!date) return;
    if (!date->is_object()) *date = Json::object();
    Json* bl = _posturi();
    if (!bl) {
        // A "posturi" that is no list holds no block anyway.
        (*date)["posturi"] = Json::array();
        bl = _posturi();
    }
    // The new block starts after the highest tool number in use: blocks ending at 20 and 40 give
    // 41 to 999. If one already ends at 999, the new interval is just [999, 999].
    int64_t sus = 0;
    for (const Json& b : *bl)
        sus = std::max(sus, interval(b).second);
    // Copying the last block carries over its home position and program lines, leaving only the
    // name and tools to replace. With no usable last block, a bare one ending in M30 is used.
    Json nou = !bl->empty() && bl->back().is_object() ? bl->back()
                                                      : Json{{"inceput", Json::array()},
                                                             {"schimbare", Json::array()},
                                                             {"sfarsit", Json::array({"M30"})}};
    // Numbered by the count before the push, so a third block is called "Block 3".
    nou["nume"] = u8(limbi::tr("Block {n}", {{"n", static_cast<qsizetype>(bl->size()) + 1}}));
    nou["scule"] = Json::array({std::min<int64_t>(999, sus + 1), 999});
    // The record must be in the list before the combo box gets its entry, because the index change
    // reads the block at that position.
    bl->push_back(nou);
    blocuri->addItem(_titlu_bloc(nou));
    blocuri->setCurrentIndex(blocuri->count() - 1);
    _murdar();
    // The count has changed, so the Delete block button has to be worked out again.
    _stare();
}

void DialogPost::_bloc_sterge() {
    Json* bl = _posturi();
    const int k = blocuri->currentIndex();
    // At least one block stays, so two can become one but the last is refused.
    if (!bl || bl->size() < 2 || k < 0 || k >= static_cast<int>(bl->size())) return;
    // Erase the record before the combo entry: removing the entry loads the block at the new
    // index. With blocks A, B, C and B removed, index 1 must already hold C, or the fields would
    // show B again.
    bl->erase(bl->begin() + k);
    // Removing the current entry makes the one that took its place current.
    blocuri->removeItem(k);
    _murdar();
    _stare();
}

} // namespace fereastra_post
