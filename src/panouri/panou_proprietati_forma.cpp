// The single-shape page: name, kind, length, layer, style, the text and
// dimension rows, the position and size fields, then the sections of the
// shape's make-up (rule, distances, generator or points, multiplication).

#include "calcul/calcul.h"
#include "editor/editor.h"
#include "geometrie/generatoare.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "panouri/panouri.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace panouri {

namespace {

// Goes by the presence of a corner field, not its value: a stored corner radius of 0 still counts
// as different corners.
bool colturi_diferite(const model::Forma& f) {
    for (const QString& r : model::RAZE_COLTURI())
        if (f.campuri.contine(r)) return true;
    return false;
}

// The generator's label, or none for a kind the table does not know.
std::optional<QString> eticheta_generator(const QString& gen) {
    // The table throws for a kind it lacks. Turned into an empty result here, it lets `_o_forma`
    // keep the plain type label and `_generator` leave its section out.
    try {
        return generatoare::eticheta(gen);
    } catch (const generatoare::EroareCheie&) {
        return std::nullopt;
    }
}

// An angle dimension (orient "u") names its points by their role, so "x1" reads "Apex X" there.
// Other fields, and those the small table lacks, take the model's label, or their own key when
// there is none.
QString eticheta_camp(const model::Forma& f, const QString& c) {
    if (f.tip == model::COTA && f.orient == u"u") {
        static const char* const unghi[][2] = {
            {"x1", "Apex X"},  {"y1", "Apex Y"},  {"x2", "Arm 1 X"},  {"y2", "Arm 1 Y"},
            {"x3", "Arm 2 X"}, {"y3", "Arm 2 Y"}, {"d", "Arc radius"}};
        for (const auto& [k, e] : unghi)
            if (c == QLatin1String(k)) return limbi::tr(e);
    }
    return model::ETICHETE_CAMPURI().valoare(c, c);
}

// The fields of "Position and size", in order, with the page's skips. An
// ellipse is drawn from its two radii alone: its "r" would change nothing.
QStringList campuri_pagina(const model::Forma& f) {
    // Rectangles show either one radius or one per corner, never both: when this is true the loop
    // drops "r" and the corner radii are added after the other fields.
    const bool diferite = f.tip == model::DREPTUNGHI && colturi_diferite(f);
    QStringList r;
    const model::TipForma* t = model::TIPURI().gaseste(f.tip);
    // A kind missing from the table has no field list, so the page shows no position fields for it
    // instead of failing.
    for (const QString& c : t ? t->campuri : QStringList()) {
        if (c == u"r" && diferite) continue;
        // The ellipse's radii take the place of "r" in the list, so they keep its position among
        // the other fields.
        if (c == u"r" && model::e_elipsa(f)) {
            r.append(model::RAZE_ELIPSA());
            continue;
        }
        // Only an angle has a third point to edit; the other dimensions measure between two.
        if ((c == u"x3" || c == u"y3") && f.tip == model::COTA && f.orient != u"u") continue;
        // A generated shape is built from its generator's own fields, which `_generator` shows in
        // a separate section.
        if ((c == u"w" || c == u"h") && f.gen) continue;
        r.append(c);
    }
    if (diferite)
        for (const QString& c : model::RAZE_COLTURI())
            r.append(c);
    if (f.tip == model::TEXT) r.append(QStringLiteral("kx"));
    return r;
}

// Kinds without a hint give an empty text, to which `_o_forma` may still add the line about gray
// fields.
QString tooltip_pozitie(const QString& tip) {
    if (tip == model::DREPTUNGHI)
        return limbi::tr("X, Y = bottom-left corner. Radius = rounded corners.");
    if (tip == model::POLILINIE)
        return limbi::tr("Width / height different from the points' = the shape stretches "
                         "(corners stay, the straight parts get longer).");
    if (tip == model::ARC)
        return limbi::tr("Angles in degrees, 0 = to the right, counter-clockwise.");
    if (tip == model::COTA)
        return limbi::tr(
            "The measured points (usually tied to shapes) and the distance of the dimension line.");
    return QString();
}

// The font box: typing looks for a font and changes nothing; Enter on a
// font's name or a choice from the list sets it, once; Esc, or leaving the
// box otherwise, shows the text's font again.
class CasetaFont : public QFontComboBox {
public:
    // `aplica` receives a family chosen from the list, `refuza` a typed name that the list does
    // not have. The box itself never touches the drawing.
    CasetaFont(const QString& font, std::function<void(const QString&)> aplica,
               std::function<void(const QString&)> refuza)
        : font_(font), aplica_(std::move(aplica)), refuza_(std::move(refuza)) {
        // A name typed that is no font is never added to the list.
        setInsertPolicy(QComboBox::NoInsert);
        setCurrentFont(QFont(font_));
        // `activated` comes only from a user's choice, unlike the index and font change signals,
        // so setting the font from code never sends a command.
        connect(this, &QComboBox::activated, this, [this](int i) { alege(itemText(i)); });
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // With the list closed, Esc drops the typed text and is accepted here, so that it does not
        // travel on to the parent widgets.
        if (e->key() == Qt::Key_Escape && !view()->isVisible()) {
            inapoi();
            e->accept();
            return;
        }
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Read before the base class handles the key, since that may replace the text in the box.
        const QString scris = currentText();
        QFontComboBox::keyPressEvent(e);
        // A name the list has was taken by `activated` already.
        if (enter && findText(scris, Qt::MatchFixedString) < 0) {
            // The old font is put back before the refusal is reported. The search above ignores
            // case, so "arial" counts as found when the list has "Arial".
            inapoi();
            refuza_(scris);
        }
    }
    void focusOutEvent(QFocusEvent* e) override {
        QFontComboBox::focusOutEvent(e);
        // Opening the list also takes the focus away, with the popup reason; putting the font back
        // then would wipe what was typed before the user could choose.
        if (e->reason() != Qt::PopupFocusReason && !view()->isVisible()) inapoi();
    }

private:
    // Choosing the font already in use sends nothing. `font_` changes before the callback, so a
    // focus loss while the command runs makes `inapoi` show the new family and not the previous
    // one.
    void alege(const QString& familie) {
        if (familie == font_) return;
        font_ = familie;
        aplica_(familie);
    }
    void inapoi() {
        // Putting the text back is not a choice, so listeners of the box hear nothing of it.
        const QSignalBlocker fara(this);
        setCurrentFont(QFont(font_));
        // The list's entry: a family the system lacks shows its stand-in.
        if (currentIndex() >= 0) setEditText(itemText(currentIndex()));
    }

    // The family last applied, or the one the page was built with: what `inapoi` returns to.
    QString font_;
    std::function<void(const QString&)> aplica_, refuza_;
};

} // namespace

// Creates the widgets of the page and connects them; `construieste` calls `reimprospateaza` once
// the page is in place. The callbacks keep the name instead of the shape. That name holds for the
// page's life, because it is part of the structural key and a rename therefore leads to a new
// page.
void PanouProprietati::_o_forma(QVBoxLayout* lay, const model::FormaPtr& f) {
    const QString nume = f->nume;
    auto* form = new QFormLayout;

    auto* camp_nume = new QLineEdit(nume);
    camp_nume->setToolTip(limbi::tr("The name is used in formulas: {nume}.w, {nume}.dr ...\n"
                                    "Renaming also updates the formulas that use it.",
                                    {{"nume", nume}}));
    // Committed on Enter or when the focus leaves, not at each key, so a half-typed name does not
    // reach the formulas that use it.
    connect(camp_nume, &QLineEdit::editingFinished, this,
            [this, camp_nume, nume] { redenumeste(camp_nume, nume); });
    form->addRow(limbi::tr("Name"), camp_nume);

    const model::TipForma* tip = model::TIPURI().gaseste(f->tip);
    // The most specific label wins: the kind's, then "Ellipse", then the generator's. An unknown
    // kind shows its raw identifier.
    QString eticheta_tip = tip ? tip->eticheta : f->tip;
    if (f->tip == model::CERC && model::e_elipsa(*f)) eticheta_tip = limbi::tr("Ellipse");
    if (f->gen)
        if (const auto g = eticheta_generator(*f->gen)) eticheta_tip = *g;
    form->addRow(limbi::tr("Type"), new QLabel(eticheta_tip));

    // Texts and dimensions get no length row, and `_lungime` stays null for them as `construieste`
    // left it.
    if (f->tip != model::TEXT && f->tip != model::COTA) {
        auto* l = new QLabel;
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setToolTip(
            limbi::tr("The length of the outline (with holes and copies), and of each arc."));
        _lungime = l;
        form->addRow(limbi::tr("Length"), l);
    }

    form->addRow(limbi::tr("Layer"), _combo_layer({nume}, f->layer));
    _randuri_stil(form, {f});

    if (f->tip == model::TEXT) {
        auto* text = new QLineEdit(f->text);
        connect(text, &QLineEdit::editingFinished, this,
                [this, text, nume] { ed->seteaza_text(nume, text->text()); });
        form->addRow(limbi::tr("Text"), text);
        // A text with no font stored is shown as Arial; this fills the box only and writes nothing
        // to the shape.
        auto* font = new CasetaFont(
            f->font.isEmpty() ? QStringLiteral("Arial") : f->font,
            [this, nume](const QString& familie) { ed->seteaza_font(nume, familie); },
            [this](const QString& scris) {
                Q_EMIT ed->mesaj(limbi::tr("No font is named \"{nume}\": the text keeps its font.",
                                           {{"nume", scris}}));
            });
        font->setToolTip(limbi::tr("The text font. Ctrl+Q (Convert to curves) = letters become "
                                   "outlines, ready to cut or to combine with other shapes."));
        form->addRow(limbi::tr("Font"), font);
    }

    if (f->tip == model::COTA) {
        // The angle is shown as a fixed text, and the list below skips "u": a dimension cannot be
        // switched to or from an angle on this page.
        if (f->orient == u"u") {
            form->addRow(limbi::tr("Measures"),
                         _info(limbi::tr("The angle between the two arms (apex = X1, Y1). A "
                                         "negative line distance = the angle on the other side.")));
        } else {
            auto* mod = new QComboBox;
            int curent = -1;
            for (const auto& [k, e] : model::ORIENTARI_COTA()) {
                if (k == u"u") continue;
                // The position is counted in the box, not in the table, because the skipped "u"
                // would shift the entries after it.
                if (k == f->orient) curent = mod->count();
                mod->addItem(e, k);
            }
            // An orientation the table lacks shows no entry until one is chosen.
            mod->setCurrentIndex(curent);
            mod->setToolTip(limbi::tr(
                "What the dimension measures: along X, along Y, or the distance between points."));
            // Connected after the current entry is set, so building the page sends no command. The
            // index is -1 when no entry is chosen, and that is ignored.
            connect(mod, &QComboBox::currentIndexChanged, this, [this, mod, nume](int i) {
                if (i >= 0) ed->seteaza_orient(nume, mod->itemData(i).toString());
            });
            form->addRow(limbi::tr("Measures"), mod);
        }
        auto* zec = new QComboBox;
        zec->addItems({QStringLiteral("auto"), QStringLiteral("0"), QStringLiteral("1"),
                       QStringLiteral("2"), QStringLiteral("3")});
        // A dimension keeps its number of decimals in `text`. "2" is found at index 3, after
        // "auto", "0" and "1"; an empty text or one the list lacks, such as "7", falls back to
        // "auto" at index 0.
        const int i = zec->findText(f->text);
        zec->setCurrentIndex(f->text.isEmpty() || i < 0 ? 0 : i);
        zec->setToolTip(
            limbi::tr("How many decimals the dimension shows (auto = as needed, max 2)."));
        connect(zec, &QComboBox::currentTextChanged, this, [this, nume](const QString& t) {
            // "auto" is stored as an empty text, the same form that is read back above.
            ed->seteaza_text(nume, t == u"auto" ? QString() : t);
        });
        form->addRow(limbi::tr("Decimals"), zec);
    }
    lay->addLayout(form);

    if (f->regula) lay->addWidget(_regula(f));
    if (f->tip != model::COTA) lay->addWidget(_cote(f));

    auto* poz = new QGroupBox(limbi::tr("Position and size"));
    // Maps each field that the locked distances determine to the reason shown in its tooltip.
    const DictOrdonat<QString, QString> conduse = calcul::campuri_din_cote(*f);
    QString tooltip = tooltip_pozitie(f->tip);
    if (!conduse.empty()) tooltip += limbi::tr("\nGray fields come from the locked distances.");
    poz->setToolTip(tooltip);
    auto* fp = new QFormLayout(poz);
    for (const QString& c : campuri_pagina(*f)) {
        // Registered under ("c", field), where `camp()` can find it. The lambda returns the
        // editor's refusal, if any, for the field to handle.
        CampFormula* cf = _camp_nou(QStringLiteral("c"), c, [this, nume, c](const QString& t) {
            return ed->seteaza_camp(nume, c, t);
        });
        // A value that follows from a lock cannot be typed as well, so the field is disabled and
        // its tooltip names the distance to unlock.
        if (const QString* motiv = conduse.gaseste(c)) {
            cf->setEnabled(false);
            cf->setToolTip(
                limbi::tr("Gray: {cota} (above, under Distances). Unlock a distance to type here.",
                          {{"cota", *motiv}}));
        }
        fp->addRow(eticheta_camp(*f, c), cf);
    }
    if (f->tip == model::DREPTUNGHI) {
        auto* dif = new QCheckBox(limbi::tr("Different corners"));
        dif->setToolTip(limbi::tr("Checked: each corner has its own radius (0 = square corner)."));
        // Ticked before the connection is made, so that showing the present state does not run the
        // editor command.
        dif->setChecked(colturi_diferite(*f));
        connect(dif, &QCheckBox::toggled, this,
                [this, nume](bool da) { ed->colturi_diferite(nume, da); });
        fp->addRow(QString(), dif);
    }
    lay->addWidget(poz);

    // A polyline made by a generator shows the generator's fields instead of the points table.
    // `gen` is part of the structural key, so when the shape loses it the page is rebuilt with the
    // table.
    if (f->gen) {
        if (QGroupBox* g = _generator(f)) lay->addWidget(g);
    } else if (f->tip == model::POLILINIE) {
        lay->addWidget(_puncte(f));
    }
    lay->addWidget(_multiplicare(f));

    // At the top of the page, where it is seen without scrolling.
    QLabel* err = _info(QString());
    err->setStyleSheet(QStringLiteral("color: #d0021b;"));
    _eroare = err;
    lay->insertWidget(0, err);
}

// A refused name is replaced by the old one after the message. `setText` does not raise
// `editingFinished`, so this starts no second rename. `vechi` belongs to the field's connection
// and stays valid if the page is rebuilt meanwhile, since the old page is deleted later.
void PanouProprietati::redenumeste(QLineEdit* camp_nume, const QString& vechi) {
    const std::optional<QString> err = ed->redenumeste(vechi, camp_nume->text());
    if (err && !err->isEmpty()) {
        arata_mesaj(this, FelMesaj::Avertisment, limbi::tr("Name"), *err);
        camp_nume->setText(vechi);
    }
}

// Returns null for a generator the table does not know, and the caller must check for that before
// adding the section.
QGroupBox* PanouProprietati::_generator(const model::FormaPtr& f) {
    const QString gen = f->gen.value_or(QString());
    const std::optional<QString> titlu = eticheta_generator(gen);
    // A kind the table lacks has no parameters to show.
    if (!titlu) return nullptr;
    auto* g = new QGroupBox(*titlu);
    g->setToolTip(
        limbi::tr("The shape is built from these fields (numbers or formulas).\n"
                  "Ctrl+Q (Convert to curves) = ordinary polyline, with points you can move."));
    auto* form = new QFormLayout(g);
    const QString nume = f->nume;
    for (const auto& [k, eticheta] : generatoare::etichete(gen)) {
        // The parameters share the "c" group and `seteaza_camp` with the position fields, so a key
        // must be unique across both for `camp()` to find the right one. `k = k` gives the lambda
        // its own copy of the loop's binding.
        CampFormula* cf = _camp_nou(QStringLiteral("c"), k, [this, nume, k = k](const QString& t) {
            return ed->seteaza_camp(nume, k, t);
        });
        form->addRow(eticheta, cf);
    }
    return g;
}

// Added for each kind of shape, generated ones and dimensions included. Its values are ordinary
// fields of the shape, registered and edited like the position ones.
QGroupBox* PanouProprietati::_multiplicare(const model::FormaPtr& f) {
    auto* g = new QGroupBox(limbi::tr("Multiply (array / grid)"));
    g->setToolTip(limbi::tr(
        "E.g. 5 pieces along X at step 32 = an array of shapes. In DXF every piece is exported."));
    auto* form = new QFormLayout(g);
    const QString nume = f->nume;
    for (const QString& k : model::MULTIPLICARE()) {
        CampFormula* cf = _camp_nou(QStringLiteral("c"), k, [this, nume, k](const QString& t) {
            return ed->seteaza_camp(nume, k, t);
        });
        form->addRow(model::ETICHETE_CAMPURI().valoare(k, k), cf);
    }
    return g;
}

} // namespace panouri
