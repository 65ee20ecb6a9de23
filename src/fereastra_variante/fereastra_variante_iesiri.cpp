// The output group, the two outputs (one drawing with every variant, files
// for each variant) and the table import.

#include "comenzi/caseta_numar.h"
#include "comenzi/cursor.h"
#include "fereastra_variante/fereastra_variante.h"

#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "nesting/nesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fereastra_variante {

namespace {

using comenzi::CursorAsteptare;

// "Check:" and the first twelve problems, each behind a bullet.
QString de_verificat(const QStringList& probleme, bool cu_rest) {
    // An empty list gives an empty string, so callers can append the result without testing it.
    if (probleme.isEmpty()) return QString();
    QStringList l;
    for (const QString& p : probleme.mid(0, 12))
        l.append(QStringLiteral("• ") + p);
    QString r = QStringLiteral("\n\n") + limbi::tr("Check:") + u'\n' + l.join(u'\n');
    // With 15 problems, twelve are listed and the last line says that 3 more exist.
    if (cu_rest && probleme.size() > 12)
        r += u'\n' + limbi::tr("... and {n} more", {{"n", probleme.size() - 12}});
    return r;
}

QString acasa() {
    return QDir::homePath();
}

} // namespace

QDoubleSpinBox* DialogVariante::_mm(double valoare) {
    auto* s = new comenzi::CasetaNumar;
    // The range must be set before the value: a spin box starts with a maximum of 99.99 and would
    // cut 2800 down to it. A remembered size outside 10 to 20000 is brought to the nearer limit.
    s->setRange(10, 20000);
    s->setDecimals(0);
    s->setSuffix(QStringLiteral(" mm"));
    s->setValue(valoare);
    return s;
}

QGroupBox* DialogVariante::_grup_iesire() {
    auto* g = new QGroupBox(limbi::tr("Make"), this);
    auto* v = new QVBoxLayout(g);
    // The controls start from the remembered settings; _toate and _fisiere write them back when
    // they are run, not when a box is ticked.
    const auto s = _setari();

    auto* r1 = new QHBoxLayout;
    auto* toate_ = new QPushButton(icoane::icoana(QStringLiteral("tabel")),
                                   limbi::tr("Drawing with all variants..."), g);
    toate_->setToolTip(limbi::tr(
        "A new drawing with every variant, as many pieces as written, side by side: ready for "
        "nesting and for a single program (the CAM operations go onto all of them)."));
    toate_->setMinimumWidth(230);
    connect(toate_, &QPushButton::clicked, this, [this] { _toate(); });
    r1->addWidget(toate_);
    cu_placa = new QCheckBox(limbi::tr("with a sheet for nesting"), g);
    cu_placa->setChecked(s->value(QStringLiteral("variante/placa"), true).toBool());
    r1->addWidget(cu_placa);
    placa_l = _mm(s->value(QStringLiteral("variante/placa_l"), 2800.0).toDouble());
    placa_h = _mm(s->value(QStringLiteral("variante/placa_h"), 2070.0).toDouble());
    r1->addWidget(placa_l);
    r1->addWidget(new QLabel(QStringLiteral("×"), g));
    r1->addWidget(placa_h);
    connect(cu_placa, &QCheckBox::toggled, placa_l, &QWidget::setEnabled);
    connect(cu_placa, &QCheckBox::toggled, placa_h, &QWidget::setEnabled);
    // The toggled signal comes only when the state changes, so the starting state of the two size
    // fields is set by hand.
    placa_l->setEnabled(cu_placa->isChecked());
    placa_h->setEnabled(cu_placa->isChecked());
    // This has to follow the connections above: unticking a ticked box emits toggled, which
    // disables the size fields too.
    if (!nesting::exista()) {
        cu_placa->setChecked(false);
        cu_placa->setEnabled(false);
    }
    r1->addStretch(1);
    v->addLayout(r1);

    auto* r2 = new QHBoxLayout;
    auto* fisiere = new QPushButton(icoane::icoana(QStringLiteral("exporta")),
                                    limbi::tr("Files for each variant..."), g);
    fisiere->setToolTip(limbi::tr("One file of each kind ticked here for every variant, named "
                                  "after the Name column, in a folder you choose."));
    fisiere->setMinimumWidth(230);
    connect(fisiere, &QPushButton::clicked, this, [this] { _fisiere(); });
    r2->addWidget(fisiere);
    // The kinds are kept as one comma-separated text; with nothing stored yet, the CNC program and
    // PDF boxes start ticked.
    const QStringList bifate =
        s->value(QStringLiteral("variante/feluri"), QStringLiteral("tap,pdf"))
            .toString()
            .split(u',');
    const std::pair<QString, QString> texte[] = {
        {QStringLiteral("tap"), limbi::tr("CNC program")},
        {QStringLiteral("pdf"), QStringLiteral("PDF")},
        {QStringLiteral("dxf"), QStringLiteral("DXF")},
        {QStringLiteral("quilv"), limbi::tr("Quilvane drawing")}};
    for (const auto& [cheie, text] : texte) {
        auto* c = new QCheckBox(text, g);
        c->setChecked(bifate.contains(cheie));
        // The key, not the translated label, is what _fisiere stores in the settings and passes to
        // the export, so changing a key would lose remembered ticks.
        feluri.seteaza(cheie, c);
        r2->addWidget(c);
    }
    r2->addStretch(1);
    v->addLayout(r2);
    return g;
}

// Saves the table and returns all its rows, including those with no pieces, provided at least one
// row has some. An empty result means the user has already been told why, so callers just return.
std::optional<std::vector<variante::Rand>> DialogVariante::_de_facut(const QString& titlu) {
    _salveaza();
    std::vector<variante::Rand> r = randuri();
    for (const variante::Rand& x : r)
        if (x.buc > 0) return r;
    dlg().informatie(this, titlu, limbi::tr("Add at least one row with pieces."));
    return std::nullopt;
}

void DialogVariante::_toate() {
    const QString titlu = limbi::tr("Drawing with all variants");
    const auto rs = _de_facut(titlu);
    if (!rs) return;
    // Stays empty when the box is not ticked, and no sheet is then asked for.
    std::optional<std::pair<double, double>> placa;
    if (cu_placa->isChecked()) placa = std::pair{placa_l->value(), placa_h->value()};
    {
        // The choices are remembered before the drawing is built, so they are kept even if the
        // user cancels the file dialog later.
        const auto s = _setari();
        s->setValue(QStringLiteral("variante/placa"), cu_placa->isChecked());
        s->setValue(QStringLiteral("variante/placa_l"), placa_l->value());
        s->setValue(QStringLiteral("variante/placa_h"), placa_h->value());
    }
    variante::Toate t;
    {
        // The cursor object lives only in this block, so it is gone before a message box or the
        // file dialog opens.
        const CursorAsteptare c;
        t = variante::toate(*ed.doc, *rs, placa);
    }
    bool are_piese = false;
    // A shape counts as a piece unless it bears the sheet's name. A result holding nothing but the
    // sheet therefore counts as empty, and no file name is asked for.
    for (const model::FormaPtr& f : t.doc->forme)
        if (!t.placa || f->nume != *t.placa) are_piese = true;
    if (!are_piese) {
        QStringList l = {limbi::tr("No variant could be drawn.")};
        l += t.probleme.mid(0, 10);
        dlg().avertisment(this, titlu, l.join(u'\n'));
        return;
    }
    QString baza;
    // The proposal sits next to the current drawing. One that has no file yet uses the folder of
    // the last import, or the home folder, with "desen" as its base name.
    if (ed.cale) {
        baza = *ed.cale;
    } else {
        QString d = _setari()->value(QStringLiteral("variante/folder"), QString()).toString();
        if (d.isEmpty()) d = acasa();
        baza = QDir(d).filePath(QStringLiteral("desen"));
    }
    const QFileInfo b(baza);
    // Only the last suffix is dropped: door.v2.quilv leads to "door.v2 - variants.quilv", with the
    // middle word translated.
    const QString propus = b.dir().filePath(b.completeBaseName() + QStringLiteral(" - ") +
                                            limbi::tr("variants") + QStringLiteral(".quilv"));
    QString cale = dlg().salvare(this, titlu, propus, QStringLiteral("Quilvane (*.quilv)"));
    if (cale.isEmpty()) return;
    // The test ignores case, so a.QUILV stays as typed while a.dxf becomes a.dxf.quilv.
    if (!cale.toLower().endsWith(QLatin1String(".quilv"))) cale += QStringLiteral(".quilv");
    try {
        model::scrie_fisier(*t.doc, cale);
    } catch (const Eroare& e) {
        // After a failed write the dialog stays open with its rows, so the user can try another
        // place.
        dlg().avertisment(this, titlu,
                          limbi::tr("The file could not be written: {e}", {{"e", e.mesaj()}}));
        return;
    }
    const QString raport = limbi::tr("Saved: {f}", {{"f", QFileInfo(cale).fileName()}}) +
                           de_verificat(t.probleme, false) + QStringLiteral("\n\n") +
                           limbi::tr("Open it now?");
    // Answering No also keeps the dialog open; the file has already been written by then.
    if (dlg().intrebare(this, titlu, raport, QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::Yes) != QMessageBox::Yes)
        return;
    // Accepting goes through done, which saves the table into the current drawing before the host
    // is asked to open the new one.
    accept();
    app.deschide_variante(cale, t.placa);
}

void DialogVariante::_fisiere() {
    const QString titlu = limbi::tr("Files for each variant");
    QStringList alese;
    for (const auto& [cheie, c] : feluri)
        if (c->isChecked()) alese.append(cheie);
    // The kinds are tested before _de_facut, so with nothing ticked the method ends without saving
    // or reading the rows.
    if (alese.isEmpty()) {
        dlg().informatie(this, titlu, limbi::tr("Tick at least one kind of file."));
        return;
    }
    const auto rs = _de_facut(titlu);
    if (!rs) return;
    // Stored before the folder is chosen, so the ticks are remembered even when that choice is
    // cancelled.
    _setari()->setValue(QStringLiteral("variante/feluri"), alese.join(u','));
    QString start = _setari()->value(QStringLiteral("variante/iesire"), QString()).toString();
    // The last output folder comes first, then the folder of the drawing, and the home folder when
    // the drawing has no file.
    if (start.isEmpty()) start = ed.cale ? QFileInfo(*ed.cale).absolutePath() : acasa();
    const QString dosar = dlg().dosar(this, titlu, start);
    if (dosar.isEmpty()) return;
    _setari()->setValue(QStringLiteral("variante/iesire"), dosar);
    variante::Fisiere r;
    {
        const CursorAsteptare c;
        // The last argument is the drawing's base name, left empty for a drawing that has no file.
        r = variante::exporta(*ed.doc, *rs, dosar, alese,
                              ed.cale ? QFileInfo(*ed.cale).completeBaseName() : QString());
    }
    const QString raport =
        (r.scrise.size() == 1
             ? limbi::tr("1 file written in {d}.", {{"d", dosar}})
             : limbi::tr("{n} files written in {d}.", {{"n", r.scrise.size()}, {"d", dosar}})) +
        de_verificat(r.probleme, true);
    // A run that wrote nothing ends in a warning. If at least one file was written, the message is
    // plain information, with the problems still listed under it.
    if (r.scrise.isEmpty())
        dlg().avertisment(this, titlu, raport);
    else
        dlg().informatie(this, titlu, raport);
}

void DialogVariante::_importa() {
    const QString titlu = limbi::tr("Import table");
    QString start = _setari()->value(QStringLiteral("variante/folder"), QString()).toString();
    if (start.isEmpty()) start = acasa();
    const QString cale = dlg().deschidere(
        this, titlu, start, limbi::tr("Tables (*.xlsx *.xlsm *.csv *.txt);;All files (*)"));
    if (cale.isEmpty()) return;
    // Remembered as soon as a file is picked, even if reading it fails; _toate uses the same
    // setting to propose a place for an unsaved drawing.
    _setari()->setValue(QStringLiteral("variante/folder"), QFileInfo(cale).absolutePath());
    std::pair<std::vector<variante::Rand>, QStringList> m;
    try {
        // Reading and matching are finished before the table is touched, so an error leaves the
        // existing rows as they were.
        m = variante::din_tabel(*ed.doc, variante::citeste_tabel(cale));
    } catch (const Eroare& e) {
        dlg().avertisment(this, titlu,
                          limbi::tr("The table could not be read: {e}", {{"e", e.mesaj()}}));
        return;
    } catch (const std::exception& e) {
        dlg().avertisment(
            this, titlu,
            limbi::tr("The table could not be read: {e}", {{"e", QString::fromUtf8(e.what())}}));
        return;
    }
    if (m.first.empty()) {
        dlg().avertisment(this, titlu, limbi::tr("The table has no rows under the header."));
        return;
    }
    // An empty table needs no question; this value then has no effect beyond clearing nothing.
    bool inlocuieste = true;
    if (tabel->rowCount() > 0) {
        const int r = dlg().butoane(
            this, titlu,
            tabel->rowCount() == 1
                ? limbi::tr("The table already has 1 row.")
                : limbi::tr("The table already has {n} rows.", {{"n", tabel->rowCount()}}),
            {limbi::tr("Replace them"), limbi::tr("Add after them"), limbi::tr("Cancel")}, 0);
        // The answer is the button's position: 0 replaces, 1 adds, and anything else leaves the
        // table alone.
        if (r != 0 && r != 1) return;
        inlocuieste = r == 0;
    }
    {
        // With signals blocked, filling the cells triggers no saves; the one _schimbat below
        // stores the whole import as a single undo step.
        const QSignalBlocker b(tabel);
        if (inlocuieste) tabel->setRowCount(0);
        // The rows go in without links, so even when they replace old ones they take over nothing
        // from stored variants.
        for (const variante::Rand& x : m.first)
            _rand_nou(x);
    }
    _schimbat();
    QString raport =
        m.first.size() == 1
            ? limbi::tr("1 row imported.")
            : limbi::tr("{n} rows imported.", {{"n", static_cast<long long>(m.first.size())}});
    // The import succeeds without these columns; naming them lets the user notice a header that
    // doesn't match the drawing.
    if (!m.second.isEmpty())
        raport += QStringLiteral("\n\n") +
                  limbi::tr("Columns that are not in the drawing (left out): {c}",
                            {{"c", m.second.join(QStringLiteral(", "))}});
    dlg().informatie(this, titlu, raport);
}

} // namespace fereastra_variante
