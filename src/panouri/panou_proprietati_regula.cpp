// The copy-rule section: the rule's parameters, path and flag, and the
// buttons that detach or remove its copies.

#include "editor/editor.h"
#include "editor/reguli.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "panouri/panouri.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>

namespace panouri {

// The shape must have a rule, as it is dereferenced without a test. The parameter fields are made
// empty and get their texts from reimprospateaza, while the path and the check box are set here.
QGroupBox* PanouProprietati::_regula(const model::FormaPtr& f) {
    const QString nume = f->nume;
    const model::Json& r = *f->regula;
    // A rule without a kind is treated as "repeta"; a kind without a known title gets the general
    // one.
    QString fel = QStringLiteral("repeta");
    if (r.is_object() && r.contains("fel")) fel = model::ca_text(r["fel"]);
    auto* g = new QGroupBox(reguli::FELURI().valoare(fel, limbi::tr("Rule")));
    g->setToolTip(limbi::tr("The copies are made automatically from the rule and stay linked to "
                            "it: change a field (number or formula) and the whole series is "
                            "rebuilt. Click a copy = select the original."));
    auto* form = new QFormLayout(g);

    const QList<model::FormaPtr> grup = reguli::grup(*ed->doc, f);
    if (grup.size() > 1) {
        QStringList nume_grup;
        // At most eight names are listed: a group of ten shows eight and then dots.
        for (qsizetype i = 0; i < grup.size() && i < 8; ++i)
            nume_grup.append(grup[i]->nume);
        QString text = limbi::tr("Group: {nume}", {{"nume", nume_grup.join(QStringLiteral(", "))}});
        if (grup.size() > 8) text += QStringLiteral(" ...");
        form->addRow(_info(text));
    }

    // Keeps a missing key apart from a stored value, which the check boxes below need for their
    // different defaults.
    const auto valoare = [&](const char* k) -> std::optional<model::Json> {
        if (!r.is_object() || !r.contains(k)) return std::nullopt;
        return r[k];
    };

    if (fel == u"cale") {
        // Copies and members of the rule's own group are left out of the path list, so the series
        // cannot be told to follow itself.
        QSet<QString> din_grup;
        for (const model::FormaPtr& m : grup)
            din_grup.insert(m->nume);
        auto* cale = new QComboBox;
        for (const model::FormaPtr& s : ed->doc->forme)
            if (!(s->copie_de && !s->copie_de->isEmpty()) && !din_grup.contains(s->nume))
                cale->addItem(s->nume);
        const std::optional<model::Json> ref = valoare("ref");
        const int i = cale->findText(ref ? model::ca_text(*ref) : QString());
        if (i >= 0) cale->setCurrentIndex(i);
        cale->setToolTip(limbi::tr("The shape whose outline the copies follow."));
        // Connected after the stored path is selected, so that filling the list does not change
        // the rule.
        connect(cale, &QComboBox::currentTextChanged, this, [this, nume](const QString& t) {
            ed->seteaza_regula(nume, QStringLiteral("ref"), t);
        });
        form->addRow(limbi::tr("Path"), cale);
    }

    // A kind the rule module does not know has no parameter rows.
    if (const QList<reguli::Parametru>* campuri = reguli::CAMPURI().gaseste(fel))
        for (const reguli::Parametru& p : *campuri) {
            const QString k = p.cheie;
            // The field is registered under "r" and its key, the pair reimprospateaza looks for
            // when it writes the value, with "0" for a key the rule lacks. The callback reports no
            // error because _regula_scrisa shows its own message.
            CampFormula* cf = _camp_nou(QStringLiteral("r"), k, [this, nume, k](const QString& t) {
                _regula_scrisa(nume, k, t);
                return std::optional<QString>();
            });
            form->addRow(p.eticheta, cf);
        }

    QCheckBox* bifa;
    QString cheie;
    // There are only two branches: every kind other than "repeta", unknown ones included, gets the
    // check box for turning along the path.
    if (fel == u"repeta") {
        bifa = new QCheckBox(limbi::tr("Mirrored (each copy)"));
        bifa->setToolTip(limbi::tr("Each copy mirrors the previous one."));
        const std::optional<model::Json> v = valoare("oglinda");
        bifa->setChecked(v && model::adevarat(*v));
        cheie = QStringLiteral("oglinda");
    } else {
        bifa = new QCheckBox(limbi::tr("Rotate along path"));
        bifa->setToolTip(limbi::tr("Checked: the pieces turn along the direction of the path. "
                                   "Unchecked: they stay upright."));
        const std::optional<model::Json> v = valoare("tangent");
        // A missing "tangent" means checked, whereas a missing "oglinda" above means unchecked.
        bifa->setChecked(v ? model::adevarat(*v) : true);
        cheie = QStringLiteral("tangent");
    }
    // The key is copied into the handler, so one connection serves both kinds; it comes after
    // setChecked, so the initial state is not sent.
    connect(bifa, &QCheckBox::toggled, this,
            [this, nume, cheie](bool da) { ed->seteaza_regula(nume, cheie, da); });
    form->addRow(bifa);

    auto* butoane = new QHBoxLayout;
    auto* separa =
        new QPushButton(icoane::icoana(QStringLiteral("separa")), limbi::tr("Detach copies"));
    separa->setToolTip(limbi::tr("Copies become ordinary shapes (they no longer follow the rule)."));
    // Both buttons pass the name of the shape the section was built for, whichever member of the
    // group that is.
    connect(separa, &QPushButton::clicked, this, [this, nume] { ed->separa_copii(nume); });
    auto* scoate = new QPushButton(icoane::icoana(QStringLiteral("sterge")), limbi::tr("Remove rule"));
    scoate->setToolTip(limbi::tr("Copies disappear, only the original remains."));
    connect(scoate, &QPushButton::clicked, this, [this, nume] { ed->scoate_regula(nume); });
    butoane->addWidget(separa);
    butoane->addWidget(scoate);
    form->addRow(butoane);
    return g;
}

// A refused value is first explained in a message; the refresh then puts the rule's stored text
// back into the field. An empty error text counts as success.
void PanouProprietati::_regula_scrisa(const QString& nume, const QString& cheie,
                                      const QString& text) {
    const std::optional<QString> err = ed->seteaza_regula(nume, cheie, text);
    if (err && !err->isEmpty()) {
        arata_mesaj(this, FelMesaj::Avertisment, limbi::tr("Rule"), *err);
        reimprospateaza();
    }
}

} // namespace panouri
