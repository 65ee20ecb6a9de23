// The property bar of a selection (position, size, a line's length and
// angle, a typed rotation, the commands on the selection) and of nothing
// selected (the model's L and H), with their typed edits.

#include "app/app.h"
#include "app/bara_proprietati_intern.h"

#include "baza/numere.h"
#include "calcul/calcul.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <numbers>

namespace app {

namespace {

// Builds the property bar for a selection or for the bare model, and turns what is typed there
// into edits of the drawing. Each field is stored in _campuri_bp under a key, by which
// _dupa_schimbare() later finds it and writes the current value. A commit takes the opposite path:
// the text becomes a number, the number is checked, and the editor moves, scales, turns or
// rewrites the shapes. Refusals go through refuza_in_bara(), mostly followed by a refresh, so that
// the field shows the drawing's value again. This setting holds the state of the proportions
// button between runs.
const QString BARA_PROPORTIONAL = QStringLiteral("bara/proportional");

QStringList nume_de(const QList<model::FormaPtr>& sel) {
    QStringList r;
    r.reserve(sel.size());
    for (const model::FormaPtr& f : sel)
        r.append(f->nume);
    return r;
}

// A missing field counts as 0 and so as a plain number; false means the field holds something that
// must not be overwritten as if it were one, such as a formula.
bool numar_simplu(const model::Forma& f, const QString& camp) {
    return formule::numar_simplu(f.campuri.valoare(camp, QStringLiteral("0"))).has_value();
}

// Scaling keeps a text's letter width to two decimals, which misses a typed
// width by some thousandths of a millimetre: the letter width gets as many
// digits as the width needs to come out as typed.
void latime_text(editor::Editor& ed, model::Forma& f, double tinta) {
    const std::optional<double> kx =
        formule::numar_simplu(f.campuri.valoare(QStringLiteral("kx"), QStringLiteral("100")));
    const auto it = ed.calc->cutii.constFind(f.nume);
    // A letter width given by a formula, or not above zero, is left alone, as is a text without a
    // calculated box.
    if (!kx || *kx <= 0 || it == ed.calc->cutii.cend()) return;
    const double w = (*it)[2] - (*it)[0];
    // Widths that print alike count as equal, so a text already right keeps its short kx.
    if (!(w > 0) || formule::fmt(w) == formule::fmt(tinta)) return;
    // The box width is taken as proportional to kx: at kx 100 and width 50, a target of 60 gives
    // 120.
    const double exact = *kx * tinta / w;
    QString text;
    // The shortest text that lands within 4e-5 mm wins. With kx 100, width 300 and target 100, six
    // digits give 33.3333 and 99.9999 mm, which is too far off; seven give 33.33333 and 99.99999
    // mm, which is taken. If none fits, the 17-digit text stays.
    for (int cifre = 6; cifre <= 17; ++cifre) {
        text = QString::fromStdString(numere::g(exact, cifre));
        const std::optional<double> k = formule::numar_simplu(text);
        if (k && std::abs(w * *k / *kx - tinta) < 4e-5) break;
    }
    f.campuri.seteaza(QStringLiteral("kx"), text);
    // The box must be current again before text_la_mijloc() measures it.
    ed.recalculeaza(QSet<QString>{f.nume});
}

// A stretched text grows from the edge of its box that faces the centre,
// the left one when the centre is its middle; the bar scales about the
// middle, so the text is put back there.
void text_la_mijloc(editor::Editor& ed, model::Forma& f, double cx, double cy) {
    const auto it = ed.calc->cutii.constFind(f.nume);
    const calcul::ValoriPtr v = ed.calc->val.value(f.nume);
    if (it == ed.calc->cutii.cend() || !v) return;
    const double dx = cx - ((*it)[0] + (*it)[2]) / 2;
    const double dy = cy - ((*it)[1] + (*it)[3]) / 2;
    // Written as a negated comparison, so that a NaN shift also ends here and is not stored.
    if (!(std::abs(dx) > 1e-9 || std::abs(dy) > 1e-9)) return;
    // The shift is added to the calculated position, not to the field's text. A box from 10 to 30
    // has its middle at 20, so a wanted centre of 25 adds 5 to x.
    f.campuri.seteaza(QStringLiteral("x"), formule::fmt(v->value(QStringLiteral("x")) + dx));
    f.campuri.seteaza(QStringLiteral("y"), formule::fmt(v->value(QStringLiteral("y")) + dy));
    ed.recalculeaza(QSet<QString>{f.nume});
}

} // namespace

// Needs a selection that is not empty, as the last branch reads its first shape; _reface_bara()
// sends an empty one to _bara_model().
void Fereastra::_bara_selectie(const QList<model::FormaPtr>& sel) {
    const QString indiciu =
        u'\n' +
        limbi::tr("Type a number or a formula (102.5+20, L/2) and press Enter. +20 / -20 / *2 / /2 "
                  "= relative to the current value. Negative value: =-10. Typed as a continuation "
                  "of the value in the field (-5853-20) = the whole value.");
    // A single line gets length and angle in place of width and height; lines selected with other
    // shapes are sized by their common box.
    const bool linie = sel.size() == 1 && sel.first()->tip == model::LINIE;
    const auto cutie = [this](const QString& c) {
        // The key is captured by value, since the handler runs long after this method has
        // returned.
        return [this, c](const QString& t) { _seteaza_cutie(c, t); };
    };
    const auto camp = [&](const QString& cheie, const QString& eticheta, const QString& sfat,
                          std::function<void(const QString&)> apasa,
                          const std::optional<QString>& icoana_, const QString& nume,
                          const std::function<void(QWidget*)>& pune) {
        // The key must match the one _dupa_schimbare() looks up, or the field would stay empty.
        _campuri_bp.seteaza(
            cheie, _camp(eticheta, sfat + indiciu, 95, std::move(apasa), icoana_, nume, pune));
    };

    auto col = _coloana();
    camp(QStringLiteral("X"), QStringLiteral("X"), limbi::tr("Left edge of the selected shapes."),
         cutie(QStringLiteral("X")), std::nullopt, QStringLiteral("X"), col);
    camp(QStringLiteral("Y"), QStringLiteral("Y"), limbi::tr("Bottom edge of the selected shapes."),
         cutie(QStringLiteral("Y")), std::nullopt, QStringLiteral("Y"), col);
    if (!linie) {
        col = _coloana();
        camp(QStringLiteral("W"), QStringLiteral("W"),
             limbi::tr("Width of the selected shapes: only the width changes (texts and holes keep "
                       "their size and stay in place in the part). With the chain on, the height "
                       "too."),
             cutie(QStringLiteral("W")), QStringLiteral("latime"), limbi::tr("Width"), col);
        camp(QStringLiteral("H"), QStringLiteral("H"),
             limbi::tr("Height of the selected shapes: only the height changes (texts and holes "
                       "keep their size and stay in place in the part). With the chain on, the "
                       "width too."),
             cutie(QStringLiteral("H")), QStringLiteral("inaltime"), limbi::tr("Height"), col);
        bp->addWidget(_buton_proportional());
    } else {
        col = _coloana();
        camp(
            QStringLiteral("lungime"), limbi::tr("Length"),
            limbi::tr("Length of the line: it grows from its start point (X1, Y1), the angle "
                      "stays."),
            [this](const QString& t) { _seteaza_linie(QStringLiteral("lungime"), t); },
            std::nullopt, limbi::tr("Length"), col);
        const QString unghi = limbi::tr("Angle") + QStringLiteral(" °");
        // Stored as unghi_linie because the key unghi belongs to the rotation field below; the
        // handler's own argument is still unghi.
        camp(
            QStringLiteral("unghi_linie"), unghi,
            limbi::tr("Angle of the line, in degrees (0 = to the right, plus = counterclockwise), "
                      "about its start point (X1, Y1)."),
            [this](const QString& t) { _seteaza_linie(QStringLiteral("unghi"), t); }, std::nullopt,
            unghi, col);
    }
    // This field shows no value of the drawing: _dupa_schimbare() never fills it for a selection,
    // and _roteste_scris() empties it after a commit. It goes without the formula hint, as it
    // takes plain numbers only.
    _campuri_bp.seteaza(
        QStringLiteral("unghi"),
        _camp(limbi::tr("Rotate"),
              limbi::tr("Type the angle (degrees, plus = counterclockwise) and press Enter: the "
                        "selected shapes rotate about their middle. With the mouse: one more click "
                        "on the selected shape, then the arrows in the corners."),
              50, [this](const QString& t) { _roteste_scris(t); }));
    bp->addWidget(new QLabel(QStringLiteral("°")));

    // An empty key stands for a separator, and a key that is not in the registry is passed over.
    const auto actiuni = [this](std::initializer_list<const char*> chei) {
        for (const char* k : chei) {
            if (!*k)
                bp->addSeparator();
            else if (QAction* act = a.valoare(QString::fromLatin1(k)))
                bp->addAction(act);
        }
    };
    actiuni({"", "ogl_h", "ogl_v", "rot", "", "ord_fata", "ord_inainte", "ord_inapoi", "ord_spate",
             "", "curbe", "lacat", "lacat_deschis"});
    // These commands need at least two shapes, except margine, which _dupa_schimbare() enables
    // from one shape up.
    if (sel.size() >= 2)
        actiuni({"", "weld", "trim", "intersect", "simplify", "fata", "spate", "margine", "",
                 "combina", "pe_cale", "", "al_st", "al_cx", "al_dr", "al_sus", "al_cy", "al_jos"});
    else if (sel.first()->tip == model::POLILINIE && !sel.first()->inele.isEmpty())
        actiuni({"separa"});
}

bool Fereastra::_proportional() {
    return setari.value(BARA_PROPORTIONAL, false).toBool();
}

QToolButton* Fereastra::_buton_proportional() {
    auto* b = new QToolButton;
    b->setCheckable(true);
    b->setAutoRaise(true);
    // Without focus of its own, the button leaves the keys with the field being typed in, so a
    // click on it does not commit that field.
    b->setFocusPolicy(Qt::NoFocus);
    const auto arata = [this, b](bool da) {
        b->setIcon(icoane::icoana(da ? QStringLiteral("proportional")
                                     : QStringLiteral("proportional_nu")));
        b->setToolTip(_sfat(limbi::tr("Keep proportions"), std::nullopt,
                            da ? limbi::tr("On: changing W or H scales the whole selection, "
                                           "keeping its proportions.")
                               : limbi::tr("Off: W changes only the width, H only the height.")));
    };
    // Set before the signal is connected, so restoring the state does not write the setting back;
    // the icon and tooltip are therefore set by a direct call.
    b->setChecked(_proportional());
    arata(b->isChecked());
    connect(b, &QToolButton::toggled, this, [this, arata](bool da) {
        pazeste([&] {
            setari.setValue(BARA_PROPORTIONAL, da);
            arata(da);
        });
    });
    return b;
}

// True means the edit was refused and already reported, so the caller has only to return. It must
// run before any change, as it undoes nothing.
bool Fereastra::_refuza_peste_limita(const QList<model::FormaPtr>& sel) {
    QStringList peste;
    for (const model::FormaPtr& f : sel)
        if (ed->calc->peste_limita.contains(f->nume)) peste.append(f->nume);
    if (peste.isEmpty()) return false;
    refuza_in_bara(*ed,
                   limbi::tr("Not changed: values beyond {limita} mm in {lista} (see Properties).",
                             {{QStringLiteral("lista"), peste.join(QStringLiteral(", "))},
                              {QStringLiteral("limita"), formule::fmt(editor::LIMITA_MM)}}));
    _dupa_schimbare();
    return true;
}

// Applies a typed X, Y, W or H to the box of the whole selection. X and Y move it, while W and H
// resize it, through the shape's own fields for a single rectangle or polyline and by scaling
// otherwise.
void Fereastra::_seteaza_cutie(const QString& c, const QString& text) {
    const QString t = text.trimmed();
    const QList<model::FormaPtr> sel = ed->forme_selectate();
    // Empty text skips this check: it asks for no change, and only gets the fields refreshed
    // below.
    if (!t.isEmpty() && _refuza_peste_limita(sel)) return;
    const std::optional<calcul::Cutie> cut =
        sel.isEmpty() ? std::nullopt : plansa::cutie_apucabila(*ed->calc, nume_de(sel));
    if (t.isEmpty() || !cut) {
        _dupa_schimbare();
        return;
    }
    const auto [st, jos, dr, sus] = *cut;
    const double cx = (st + dr) / 2, cy = (jos + sus) / 2;
    // Relative input starts from this value: with a box from 10 to 60, +20 typed in W is read as
    // (50)+20 and gives 70.
    const double acum = c == u"X" ? st : c == u"Y" ? jos : c == u"W" ? dr - st : sus - jos;
    // No value means that the refusal was already told and the fields refreshed there.
    const std::optional<double> v = _valoare_scrisa(c, t, acum);
    if (!v) return;

    // A box that would reach beyond the drawing's limit puts all back.
    const auto aplica = [&] {
        if (c == u"X" || c == u"Y") {
            // X and Y name the left and bottom edges, so the shift is measured from them: a left
            // edge at 10 and a typed 25 move everything by 15.
            const double dx = c == u"X" ? *v - st : 0.0;
            const double dy = c == u"Y" ? *v - jos : 0.0;
            if (std::abs(dx) > 1e-9 || std::abs(dy) > 1e-9)
                ed->muta_cu(dx, dy);
            else
                _dupa_schimbare();
            return;
        }
        // The second test also guards the division below: a box with no extent in this direction
        // has no factor that could bring it to the typed size.
        if (*v <= 0 || acum <= 1e-9) {
            refuza_in_bara(*ed, limbi::tr("{c}: the size must be greater than 0.",
                                          {{QStringLiteral("c"), c}}));
            _dupa_schimbare();
            return;
        }
        const double k = *v / acum;
        bool prop = _proportional();
        const model::FormaPtr& f = sel.first();
        // A shape with a non-empty gen goes through the scaling further down instead.
        if (sel.size() == 1 && (f->tip == model::DREPTUNGHI || f->tip == model::POLILINIE) &&
            f->gen.value_or(QString()).isEmpty()) {
            // Through the shape's own fields, so that formulas and locks are kept
            // or named.
            const double w = (prop || c == u"W") ? (dr - st) * k : dr - st;
            // With a box of 50 x 20 and 70 typed in W, k is 1.4: the chain gives 70 x 28, without
            // it the result is 70 x 20.
            const double h = (prop || c == u"H") ? (sus - jos) * k : sus - jos;
            // A plain x lets the box grow about its middle; an x given by a formula holds the left
            // edge. For a box from 10 to 60 widened to 70, the first case asks for 0 to 70 and the
            // second for 10 to 80.
            const double x0 = numar_simplu(*f, QStringLiteral("x")) ? cx - w / 2 : st;
            const double y0 = numar_simplu(*f, QStringLiteral("y")) ? cy - h / 2 : jos;
            // Taken before the resize, since memoreaza() is handed the state to go back to.
            editor::Stare stare = ed->stare();
            const QStringList blocate =
                ed->redimensioneaza(f->nume, ed->original_redim(f->nume), {x0, y0, x0 + w, y0 + h});
            // One undo step in every case, also when every value was refused.
            ed->memoreaza(std::move(stare));
            if (!blocate.isEmpty())
                Q_EMIT ed->mesaj(
                    limbi::tr("Not changed (formulas / locked distances): {lista}",
                              {{QStringLiteral("lista"), blocate.join(QStringLiteral(", "))}}));
            return;
        }
        // A selection of nothing but circles and arcs scales both ways even with the chain off, so
        // that they stay round.
        prop = prop || std::all_of(sel.cbegin(), sel.cend(), [](const model::FormaPtr& x) {
                   return x->tip == model::CERC || x->tip == model::ARC;
               });
        const double sx = (c == u"W" || prop) ? k : 1.0;
        const double sy = (c == u"H" || prop) ? k : 1.0;
        // Held until the lambda ends, so it spans the scaling and both text corrections after it.
        auto pas = ed->un_pas();
        ed->scaleaza(sx, sy, Punct2{cx, cy});
        if (sel.size() == 1 && f->tip == model::TEXT)
            if (model::Forma* txt = ed->doc->forma(f->nume)) {
                // The width is corrected first, because it changes the box that text_la_mijloc()
                // then centres. A typed H brings no target width, so it skips this.
                if (c == u"W") latime_text(*ed, *txt, *v);
                text_la_mijloc(*ed, *txt, cx, cy);
            }
    };
    // The lambda returns no error of its own, as aplica() reports its refusals itself; what comes
    // back in e is the limit's message.
    if (const auto e = ed->_in_limita(QString(), [&] {
            aplica();
            return std::optional<QString>();
        })) {
        refuza_in_bara(*ed, c + QStringLiteral(": ") + *e);
        _dupa_schimbare();
    }
}

// Gives x1, y1, length and angle in that order; _dupa_schimbare() reads the last two by index, so
// the order must stay.
std::array<double, 4> Fereastra::_linie(const model::Forma& f) {
    const calcul::Calcul& calc = *ed->calc;
    const double x1 = calc.valoare(f.nume, QStringLiteral("x1"));
    const double y1 = calc.valoare(f.nume, QStringLiteral("y1"));
    const double x2 = calc.valoare(f.nume, QStringLiteral("x2"));
    const double y2 = calc.valoare(f.nume, QStringLiteral("y2"));
    double unghi = std::fmod(std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi, 360.0);
    // atan2 gives angles from -180 to 180 degrees, while the field shows them from 0 up to 360: a
    // line pointing straight down comes out as -90 and is shown as 270.
    if (unghi < 0) unghi += 360.0;
    return {x1, y1, std::hypot(x2 - x1, y2 - y1), unghi};
}

// Rewrites the end point of a single line from its start, length and angle. The typed value
// replaces one of the last two and the other keeps its calculated value.
void Fereastra::_seteaza_linie(const QString& ce, const QString& text) {
    const QString t = text.trimmed();
    const QList<model::FormaPtr> sel = ed->forme_selectate();
    // The selection is read afresh at the commit; if it is no longer one line, the typed value is
    // dropped and the fields are refreshed.
    if (t.isEmpty() || sel.size() != 1 || sel.first()->tip != model::LINIE) {
        _dupa_schimbare();
        return;
    }
    if (_refuza_peste_limita(sel)) return;
    const model::FormaPtr f = sel.first();
    auto [x1, y1, lung, unghi] = _linie(*f);
    const bool e_lungime = ce == u"lungime";
    const QString eticheta = e_lungime ? limbi::tr("Length") : limbi::tr("Angle");
    const std::optional<double> v = _valoare_scrisa(eticheta, t, e_lungime ? lung : unghi);
    if (!v) return;
    if (e_lungime) {
        // A length of zero would leave the line without a direction, and a negative one would turn
        // it round. The angle needs no such test: -90 is taken and later shown as 270.
        if (*v <= 0) {
            refuza_in_bara(*ed, limbi::tr("{c}: the size must be greater than 0.",
                                          {{QStringLiteral("c"), eticheta}}));
            _dupa_schimbare();
            return;
        }
        lung = *v;
    } else {
        unghi = *v;
    }
    // Both coordinates are checked whichever field was typed in, because both are overwritten
    // below. One formula among them refuses the whole edit and is named in the message, as the
    // shape's name, a dot and x2 or y2.
    QStringList formule_capat;
    for (const QString& k : {QStringLiteral("x2"), QStringLiteral("y2")})
        if (!numar_simplu(*f, k)) formule_capat << f->nume + u'.' + k;
    if (!formule_capat.isEmpty()) {
        refuza_in_bara(
            *ed, limbi::tr("Not changed (formulas / locked distances): {lista}",
                           {{QStringLiteral("lista"), formule_capat.join(QStringLiteral(", "))}}));
        _dupa_schimbare();
        return;
    }
    const double rad = unghi * std::numbers::pi / 180.0;
    editor::Stare stare = ed->stare();
    // Rounding to six decimals removes the traces of the trigonometry: from (10, 0) with length 50
    // and angle 90, the cosine is not exactly 0, yet x2 is written as 10 and y2 as 50.
    f->campuri.seteaza(QStringLiteral("x2"),
                       formule::fmt(numere::rotunjeste(x1 + lung * std::cos(rad), 6)));
    f->campuri.seteaza(QStringLiteral("y2"),
                       formule::fmt(numere::rotunjeste(y1 + lung * std::sin(rad), 6)));
    ed->recalculeaza(QSet<QString>{f->nume});
    ed->memoreaza(std::move(stare));
}

void Fereastra::_roteste_scris(const QString& text) {
    // The text is not evaluated as a formula; a comma is read as the decimal point, so 12,5 turns
    // by 12.5 degrees.
    const std::optional<double> v = formule::numar_simplu(QString(text).replace(u',', u'.'));
    // Only a plain, finite, non-zero number turns the selection.
    if (v && *v != 0 && std::isfinite(*v) && !_refuza_peste_limita(ed->forme_selectate()))
        ed->roteste(*v);
    // Looked up only now, since a commit may rebuild the bar and replace the field. It is emptied
    // whether or not the selection turned, ready for the next angle.
    if (_CampBara* camp = _campuri_bp.valoare(QStringLiteral("unghi"))) camp->clear();
}

void Fereastra::_bara_model() {
    bool are = false;
    for (const model::Variabila& v : ed->doc->variabile)
        are = are || v.nume == u"L" || v.nume == u"H";
    // With neither variable there is nothing to edit, so a label takes the place of the fields and
    // its tooltip tells how they appear.
    if (!are) {
        auto* et = new QLabel(limbi::tr("  Nothing selected  "));
        et->setStyleSheet(QStringLiteral("color:#777"));
        et->setToolTip(
            _sfat(limbi::tr("Model size"), std::nullopt,
                  limbi::tr("When the drawing has the variables L and H (it adds them by "
                            "itself on import), you change them here.")));
        bp->addWidget(et);
        return;
    }
    const std::pair<QString, QString> campuri[] = {
        {QStringLiteral("L"), limbi::tr("Model width: everything locked inside it adapts.")},
        {QStringLiteral("H"), limbi::tr("Model height: everything locked inside it adapts.")}};
    for (const auto& [n, sfat] : campuri) {
        qsizetype i = -1;
        for (qsizetype j = 0; j < ed->doc->variabile.size() && i < 0; ++j)
            if (ed->doc->variabile[j].nume == n) i = j;
        // A drawing with only one of the two variables gets only that field.
        if (i < 0) continue;
        // The variable's name is also the field's key, by which _dupa_schimbare() finds the
        // formula to show. The handler keeps its own copy of the name, as the table above ends
        // with this method.
        _campuri_bp.seteaza(
            n, _camp(n, sfat, 80, [this, i, n = n](const QString& t) { _seteaza_var(i, n, t); }));
    }
    bp->addWidget(new QLabel(limbi::tr(" mm ")));
}

// The index is only a first guess and the name decides.
void Fereastra::_seteaza_var(qsizetype i, const QString& n, const QString& t) {
    // The list may have changed since the bar was built: the variable is
    // found by its name, and a vanished one is left alone.
    const QList<model::Variabila>& vars = ed->doc->variabile;
    // If L stood at index 1 and the variable before it was removed, the name at 1 no longer
    // matches and the search finds L at 0.
    if (i < 0 || i >= vars.size() || vars[i].nume != n) {
        i = -1;
        for (qsizetype j = 0; j < vars.size() && i < 0; ++j)
            if (vars[j].nume == n) i = j;
    }
    if (i < 0) {
        _dupa_schimbare();
        return;
    }
    // Told by the field, as the other fields of the bar tell it: a box
    // would take the click that left the field.
    if (const std::optional<QString> err = ed->seteaza_variabila(i, n, t)) {
        // _dupa_schimbare() passes over a focused field when nothing is selected, so the stored
        // formula is put back directly here.
        refuza_in_bara(*ed, n + QStringLiteral(": ") + *err);
        // The field keeps the keys: it shows the stored formula now.
        if (_CampBara* camp = _campuri_bp.valoare(n)) camp->setText(vars[i].formula);
    }
    // The field still has the focus here; it shows the stored formula once
    // the commit has handed the keyboard back.
    QTimer::singleShot(0, this, [this] { pazeste([this] { _dupa_schimbare(); }); });
}

} // namespace app
