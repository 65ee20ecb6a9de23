// The General tab: its controls, and the definition's general keys shown in
// them and stored back from them.

#include "baza/numere.h"
#include "comenzi/caseta_numar.h"
#include "comenzi/dialoguri.h"
#include "fereastra_post/fereastra_post.h"
#include "fereastra_post/fereastra_post_intern.h"
#include "limbi/limbi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <limits>

namespace fereastra_post {

using comenzi::pazit;
using model::Json;
using namespace intern;

namespace {

// Key in the definition, then the code used when that key has no text. The row order is shared:
// _tab_general pairs row i with label i and appends the edit for it to coduri, and _in_campuri and
// _scrie index this table and coduri together. Reorder the labels along with the rows.
const char* const CODURI_IMPLICITE[][2] = {
    {"rapid", "G00"}, {"avans", "G01"}, {"arc_orar", "G02"}, {"arc_trig", "G03"}};

QSpinBox* intregi(int minim, int maxim) {
    auto* s = new comenzi::CasetaIntreg;
    s->setRange(minim, maxim);
    return s;
}

} // namespace

// No wrapping, so what looks like one line in the box is one line of the program. The box has no
// parent yet; the layout it is put in gives it one.
QPlainTextEdit* _zona(int inaltime) {
    auto* z = new QPlainTextEdit;
    z->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    z->setLineWrapMode(QPlainTextEdit::NoWrap);
    z->setMinimumHeight(inaltime);
    return z;
}

// Turns an edit box into the lines the definition stores. Blank lines are dropped, trailing spaces
// cut and leading ones kept: "G21  ", "", "  G90" gives "G21" and "  G90".
QStringList _text_linii(const QPlainTextEdit& zona) {
    QStringList r;
    for (const QString& l : zona.toPlainText().split(u'\n')) {
        if (l.trimmed().isEmpty()) continue;
        qsizetype n = l.size();
        // Trimmed by hand from the right only, because trimmed() would take the indentation as
        // well.
        while (n > 0 && l[n - 1].isSpace())
            --n;
        r << l.left(n);
    }
    return r;
}

// Builds the page but loads no definition values; _in_campuri does that later. The lists are
// filled and the ranges set before any signal is connected, so building the page is not taken for
// an edit. To be called once per dialog: a second call would append four more entries to coduri,
// beyond the four rows of CODURI_IMPLICITE.
QWidget* DialogPost::_tab_general() {
    auto* pagina = new QWidget;
    auto* fm = new QFormLayout(pagina);

    nume = new QLineEdit;
    descriere = new QLineEdit;
    extensie = new QComboBox;
    extensie->setEditable(true);
    extensie->addItems({QStringLiteral(".tap"), QStringLiteral(".nc"), QStringLiteral(".ngc"),
                        QStringLiteral(".gcode"), QStringLiteral(".cnc"), QStringLiteral(".txt")});
    capat = new QComboBox;
    // The label is for the eye; the item's data is what goes in the definition, and what
    // _in_campuri searches for when it selects an entry.
    for (const auto& [v, e] : CAPETE)
        capat->addItem(e, v);
    spatiu = new QCheckBox(limbi::tr("Space between words (G01 X10 Y20, not G01X10Y20)"));
    comentariu = new QComboBox;
    for (const auto& [v, e] : COMENTARII)
        comentariu->addItem(e.isEmpty() ? limbi::tr("Not written") : e, v);
    z_coord = intregi(0, 6);
    z_avans = intregi(0, 3);
    const QString etichete[] = {limbi::tr("rapid"), limbi::tr("feed"), limbi::tr("arc CW"),
                                limbi::tr("arc CCW")};
    auto* r_coduri = new QHBoxLayout;
    for (size_t i = 0; i < 4; ++i) {
        auto* c = new QLineEdit;
        c->setMaximumWidth(60);
        coduri.emplace_back(CODURI_IMPLICITE[i][0], c);
        r_coduri->addWidget(new QLabel(etichete[i]));
        r_coduri->addWidget(c);
    }
    r_coduri->addStretch(1);
    arce = new QCheckBox(limbi::tr("The controller understands arcs (G02 / G03)"));
    arce->setToolTip(
        limbi::tr("Off: arcs are written as short lines (at most {t} mm from the arc).",
                  {{"t", QString::fromStdString(numere::g(post::TOLERANTA_ARC))}}));
    pe_scula = new QCheckBox(limbi::tr("One file per tool (machine without a tool changer)"));

    numere = new QCheckBox(limbi::tr("Line numbers"));
    num_fmt = new QLineEdit;
    num_fmt->setMinimumWidth(70);
    num_fmt->setToolTip(limbi::tr("{n} is the number, e.g. N{n}."));
    num_start = intregi(0, 100000);
    num_pas = intregi(1, 1000);
    auto* r_num = new QHBoxLayout;
    r_num->addWidget(numere);
    r_num->addWidget(new QLabel(limbi::tr("format")));
    r_num->addWidget(num_fmt);
    r_num->addWidget(new QLabel(limbi::tr("start")));
    r_num->addWidget(num_start);
    r_num->addWidget(new QLabel(limbi::tr("step")));
    r_num->addWidget(num_pas);

    rot = new QCheckBox(limbi::tr("Rotary axis (4th axis, parallel to X)"));
    rot->setToolTip(
        limbi::tr("For jobs on a cylinder: Y of the drawing goes around the cylinder and is "
                  "written as this axis."));
    // These entries carry no data: the letter shown is itself the stored value, so it is not
    // translated. The two lists that follow have translated labels and store their data instead.
    rot_litera = new QComboBox;
    rot_litera->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    rot_unitate = new QComboBox;
    rot_unitate->addItem(limbi::tr("degrees"), QStringLiteral("grade"));
    rot_unitate->addItem(limbi::tr("mm around the surface"), QStringLiteral("mm"));
    rot_unitate->setToolTip(
        limbi::tr("How the controller counts the rotary axis: in degrees (most) or "
                  "in mm of surface (set up for one cylinder)."));
    rot_avans = new QComboBox;
    rot_avans->addItem(limbi::tr("feed adjusted to the angle"), QStringLiteral("compensat"));
    rot_avans->addItem(limbi::tr("inverse time (G93)"), QStringLiteral("invers"));
    rot_avans->setToolTip(
        limbi::tr("Feed adjusted: F is recalculated on every move so the surface speed stays the "
                  "tool's (works everywhere). Inverse time: G93, F = 1 / minutes (LinuxCNC, Mach, "
                  "grblHAL)."));
    auto* r_rot = new QHBoxLayout;
    r_rot->addWidget(rot);
    r_rot->addWidget(rot_litera);
    r_rot->addWidget(rot_unitate);
    r_rot->addWidget(rot_avans);
    r_rot->addStretch(1);

    antet = _zona(50);
    antet->setToolTip(
        limbi::tr("Lines at the very top of the file, before everything (without line numbers)."));
    scoate = new QLineEdit;
    scoate->setMaximumWidth(80);
    scoate->setToolTip(
        limbi::tr("When two blocks go in one file, this end code is taken out of the "
                  "first one, otherwise the machine would stop there."));

    fm->addRow(limbi::tr("Name"), nume);
    fm->addRow(limbi::tr("Description"), descriere);
    fm->addRow(limbi::tr("File extension"), extensie);
    fm->addRow(limbi::tr("Line end"), capat);
    fm->addRow(QString(), spatiu);
    fm->addRow(limbi::tr("Comments"), comentariu);
    fm->addRow(limbi::tr("Decimals (X Y Z)"), z_coord);
    fm->addRow(limbi::tr("Decimals (feed)"), z_avans);
    fm->addRow(limbi::tr("Motion codes"), r_coduri);
    fm->addRow(QString(), arce);
    fm->addRow(QString(), pe_scula);
    fm->addRow(QString(), r_num);
    fm->addRow(QString(), r_rot);
    fm->addRow(limbi::tr("File header"), antet);
    fm->addRow(limbi::tr("End code taken out between blocks"), scoate);

    // The field is captured by value because the slot runs long after this helper's parameter is
    // gone.
    const auto camp = [this](Camp c) { return pazit([this, c] { _schimbat_camp(c); }); };
    // textEdited comes only from the user's typing, not from setText. The signals used below for
    // lists, number boxes, check boxes and the header also come when _in_campuri sets a value; the
    // _incarc flag makes those calls return without storing.
    connect(nume, &QLineEdit::textEdited, this, camp(Camp::Nume));
    connect(descriere, &QLineEdit::textEdited, this, camp(Camp::Descriere));
    connect(scoate, &QLineEdit::textEdited, this, camp(Camp::Scoate));
    // The four edits report the same field, since _scrie stores the codes together as one object.
    // The rotary and the line number controls are grouped in the same way.
    for (const auto& [k, e] : coduri)
        connect(e, &QLineEdit::textEdited, this, camp(Camp::Coduri));
    connect(extensie, &QComboBox::currentTextChanged, this, camp(Camp::Extensie));
    connect(capat, &QComboBox::currentIndexChanged, this, camp(Camp::Capat));
    connect(comentariu, &QComboBox::currentIndexChanged, this, camp(Camp::Comentariu));
    connect(z_coord, &QSpinBox::valueChanged, this, camp(Camp::ZCoord));
    connect(z_avans, &QSpinBox::valueChanged, this, camp(Camp::ZAvans));
    connect(spatiu, &QCheckBox::toggled, this, camp(Camp::Spatiu));
    connect(arce, &QCheckBox::toggled, this, camp(Camp::Arce));
    connect(pe_scula, &QCheckBox::toggled, this, camp(Camp::PeScula));
    connect(rot, &QCheckBox::toggled, this, camp(Camp::Rotativ));
    for (QComboBox* c : {rot_litera, rot_unitate, rot_avans})
        connect(c, &QComboBox::currentIndexChanged, this, camp(Camp::Rotativ));
    connect(numere, &QCheckBox::toggled, this, camp(Camp::Numerotare));
    connect(num_fmt, &QLineEdit::textEdited, this, camp(Camp::Numerotare));
    for (QSpinBox* b : {num_start, num_pas})
        connect(b, &QSpinBox::valueChanged, this, camp(Camp::Numerotare));
    connect(antet, &QPlainTextEdit::textChanged, this, camp(Camp::Antet));
    return pagina;
}

// Brings the dependent controls in line with the three check boxes; it changes no value and stores
// nothing. z_schimbare is not made on this page, so it must exist before the first call.
void DialogPost::_activ_campuri() {
    const bool n = numere->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{num_fmt, num_start, num_pas})
        w->setEnabled(n);
    const bool r = rot->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{rot_litera, rot_unitate, rot_avans})
        w->setVisible(r);
    const bool ps = pe_scula->isChecked();
    z_schimbare->setEnabled(!ps);
    z_schimbare->setToolTip(
        ps ? limbi::tr(
                 "Not used: with one file per tool, every file starts with the start of program.")
           : QString());
}

// Shows the working definition in the controls without changing it; date must hold a value. What
// is missing or of the wrong type appears as a default, so the controls may show more than the
// definition holds until the first edit. _incarc stays set while the controls are filled, and the
// sample program is made once, at the end.
void DialogPost::_in_campuri() {
    _incarc = true;
    // Makes the next edit store every general field, not just the edited one. A definition without
    // "extensie" shows ".tap"; when the user then edits the name, ".tap" is stored too, so the
    // definition matches the screen.
    _toate_scrise = false;
    const Json& d = *date;

    nume->setText(text(d, "nume"));
    QString desc;
    // A description is either one plain string or an object with a text for each language.
    if (const Json* v = membru(d, "descriere"); v && v->is_string()) {
        desc = QString::fromStdString(v->get<std::string>());
    } else if (v && v->is_object()) {
        // The first non-empty text wins: current language, then English, then Romanian. With only
        // an "en" text present, that one is shown whatever the current language.
        for (const QString& limba :
             {limbi::curenta(), QStringLiteral("en"), QStringLiteral("ro")}) {
            desc = text(*v, limba.toUtf8().constData());
            if (!desc.isEmpty()) break;
        }
    }
    descriere->setText(desc);
    // The list is editable, so an extension that is not among its entries is shown as it is.
    extensie->setCurrentText(text(d, "extensie", QStringLiteral(".tap")));
    alege_date(capat, text(d, "sfarsit_linie", QStringLiteral("\r\n")));
    // Any non-empty separator ticks the box; _scrie stores a single space for it.
    spatiu->setChecked(!text(d, "spatiu").isEmpty());

    const QString sablon = text(d, "comentariu");
    // A definition may bring a comment pattern the list does not offer. It is added with the
    // pattern as both label and data, so storing the field gives back the same pattern.
    int ic = comentariu->findData(sablon);
    if (ic < 0) {
        // Kept for the dialog's life, so other posts may pick it too.
        comentariu->addItem(sablon, sablon);
        ic = comentariu->count() - 1;
    }
    comentariu->setCurrentIndex(ic);

    // in_int first brings the number into int range, then the box limits it to its own: a stored 9
    // shows as 6, and 6 is what the next full store writes.
    z_coord->setValue(in_int(intreg(d, "zecimale_coord", 3)));
    z_avans->setValue(in_int(intreg(d, "zecimale_avans", 1)));
    // Null when the object is missing or empty; each code then shows its default. A single missing
    // code falls back in the same way, while one stored as an empty string shows blank.
    const Json* cod = obiect(d, "coduri");
    for (size_t i = 0; i < coduri.size(); ++i) {
        const char* k = CODURI_IMPLICITE[i][0];
        const QString impl = QString::fromLatin1(CODURI_IMPLICITE[i][1]);
        coduri[i].second->setText(cod ? text(*cod, k, impl) : impl);
    }
    arce->setChecked(flag(d, "arce", true));
    pe_scula->setChecked(flag(d, "fisier_pe_scula", false));

    const Json* r = obiect(d, "rotativ");
    // The box has no key of its own: a non-empty "rotativ" object means on, and an empty one reads
    // as off.
    rot->setChecked(r != nullptr);
    // Stands in for a missing object so that the reads below return their defaults. rv and nv may
    // refer to it, so it must live as long as they do.
    const Json gol = Json::object();
    const Json& rv = r ? *r : gol;
    const QString litera = text(rv, "litera", QStringLiteral("A"));
    // A letter the list does not offer leaves the choice as it was.
    if (const int i = rot_litera->findText(litera); i >= 0) rot_litera->setCurrentIndex(i);
    alege_date(rot_unitate, text(rv, "unitate", QStringLiteral("grade")));
    alege_date(rot_avans, text(rv, "avans", QStringLiteral("compensat")));

    const Json* nr = obiect(d, "numerotare");
    const Json& nv = nr ? *nr : gol;
    const QString fmt = text(nv, "format");
    // Numbering is on only when there is a format. When it is off, the field still shows N{n}, so
    // ticking the box starts from a usable pattern.
    numere->setChecked(!fmt.isEmpty());
    num_fmt->setText(fmt.isEmpty() ? QStringLiteral("N{n}") : fmt);
    num_start->setValue(in_int(intreg(nv, "start", 10)));
    num_pas->setValue(in_int(intreg(nv, "pas", 10)));

    QStringList antete;
    if (const Json* a = membru(d, "inceput"); a && a->is_array())
        for (const Json& l : *a)
            antete << (l.is_string() ? QString::fromStdString(l.get<std::string>())
                                     : model::ca_text(l));
    antet->setPlainText(antete.join(u'\n'));
    // M30 appears only when the key is missing or not a string. A stored empty string stays empty,
    // which is how a field the user cleared comes back.
    scoate->setText(text(d, "lipire_scoate", QStringLiteral("M30")));

    {
        // Clearing and refilling would report changes of the current block along the way. The
        // signals are held, and the first block is loaded once by the direct call that follows.
        const QSignalBlocker b(blocuri);
        blocuri->clear();
        if (const Json* bl = _posturi())
            for (const Json& x : *bl)
                blocuri->addItem(_titlu_bloc(x));
        blocuri->setCurrentIndex(blocuri->count() ? 0 : -1);
    }
    // Also called when there are no blocks and the list stands at -1, and still under _incarc, so
    // that filling the block's fields does not count as an edit.
    _bloc_in_campuri(0);
    // From here a change signal counts as an edit, so code that sets general controls from the
    // definition belongs above this line.
    _incarc = false;

    _activ_campuri();
    _stare();
    _reface_proba();
}

// Stores every general field, which brings the defaults on screen into the definition. After it,
// _schimbat_camp can store one field at a time. It does nothing during a fill or with no
// definition open.
void DialogPost::_schimbat() {
    if (_incarc || !date) return;
    // The fields are stored by key, which needs an object; a definition of another kind is
    // replaced by an empty one.
    if (!date->is_object()) *date = Json::object();
    // Relies on the Camp values running from 0 without gaps, with Numar last. A new field goes
    // before Numar and needs its case in _scrie.
    for (int c = 0; c < static_cast<int>(Camp::Numar); ++c)
        _scrie(static_cast<Camp>(c), *date);
    _activ_campuri();
    _toate_scrise = true;
    _murdar();
}

// The slot behind the controls of this page. The first edit after a fill goes through _schimbat;
// later ones store only the field that changed, which keeps a keystroke cheap.
void DialogPost::_schimbat_camp(Camp c) {
    if (!_toate_scrise) {
        _schimbat();
        return;
    }
    // _schimbat makes the same check for itself, but this path does not go through it.
    if (_incarc || !date) return;
    _scrie(c, *date);
    // Only these three fields have other controls that depend on them.
    if (c == Camp::PeScula || c == Camp::Rotativ || c == Camp::Numerotare) _activ_campuri();
    _murdar();
}

// Copies one field from its controls into d, which must be an object. Other keys of d are left
// alone, so what this page does not show survives an edit.
void DialogPost::_scrie(Camp c, Json& d) {
    switch (c) {
    case Camp::Nume:
        d["nume"] = u8(nume->text().trimmed());
        break;
    case Camp::Descriere: {
        Json desc = Json::object();
        // Starts from the stored texts so that other languages are kept: with "en" and "ro"
        // present, an edit made in Romanian changes only "ro". A plain string becomes an object
        // with the text on screen under the current language.
        if (const Json* v = membru(d, "descriere"); v && v->is_object()) desc = *v;
        desc[limbi::curenta().toStdString()] = u8(descriere->text().trimmed());
        d["descriere"] = std::move(desc);
        break;
    }
    case Camp::Extensie: {
        QString ext = extensie->currentText().trimmed();
        // The dot is optional when typing: "nc" is stored as ".nc".
        if (!ext.startsWith(u'.')) ext.prepend(u'.');
        d["extensie"] = u8(ext);
        break;
    }
    case Camp::Capat:
        d["sfarsit_linie"] = u8(capat->currentData().toString());
        break;
    case Camp::Spatiu:
        d["spatiu"] = spatiu->isChecked() ? " " : "";
        break;
    case Camp::Comentariu:
        d["comentariu"] = u8(comentariu->currentData().toString());
        break;
    case Camp::ZCoord:
        d["zecimale_coord"] = z_coord->value();
        break;
    case Camp::ZAvans:
        d["zecimale_avans"] = z_avans->value();
        break;
    case Camp::Coduri: {
        Json cod = Json::object();
        for (size_t i = 0; i < coduri.size(); ++i) {
            const QString t = coduri[i].second->text().trimmed();
            // A blank edit stores the default, so clearing the clockwise arc code stores G02. The
            // edit itself stays blank until the next fill.
            cod[CODURI_IMPLICITE[i][0]] = t.isEmpty() ? Json(CODURI_IMPLICITE[i][1]) : u8(t);
        }
        d["coduri"] = std::move(cod);
        break;
    }
    case Camp::Arce:
        d["arce"] = arce->isChecked();
        break;
    case Camp::PeScula:
        d["fisier_pe_scula"] = pe_scula->isChecked();
        break;
    // Off removes the key instead of storing a flag, because _in_campuri takes the object's
    // presence as on.
    case Camp::Rotativ:
        if (rot->isChecked())
            d["rotativ"] = Json{{"litera", u8(rot_litera->currentText())},
                                {"unitate", u8(rot_unitate->currentData().toString())},
                                {"avans", u8(rot_avans->currentData().toString())}};
        else
            d.erase("rotativ");
        break;
    case Camp::Numerotare:
        if (numere->isChecked()) {
            // Works on a copy of the stored object, so keys in it that have no control here are
            // kept.
            const Json* vechi = obiect(d, "numerotare");
            Json n = vechi ? *vechi : Json::object();
            const QString f = num_fmt->text().trimmed();
            n["format"] = f.isEmpty() ? Json("N{n}") : u8(f);
            n["start"] = num_start->value();
            n["pas"] = num_pas->value();
            d["numerotare"] = std::move(n);
        } else {
            // The format, start and step stay in their disabled controls, so ticking the box again
            // before another fill stores the same values.
            d.erase("numerotare");
        }
        break;
    case Camp::Antet: {
        Json linii = Json::array();
        for (const QString& l : _text_linii(*antet))
            linii.push_back(u8(l));
        d["inceput"] = std::move(linii);
        break;
    }
    case Camp::Scoate:
        // Stored even when blank: without the key, the next fill would show M30 again.
        d["lipire_scoate"] = u8(scoate->text().trimmed());
        break;
    // The count of fields, not a field, so there is nothing to store.
    case Camp::Numar:
        break;
    }
}

} // namespace fereastra_post
