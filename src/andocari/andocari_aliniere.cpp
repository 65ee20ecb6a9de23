// The align and distribute page: one click, one editor call.

#include "andocari/andocari.h"

#include "editor/editor.h"
#include "limbi/limbi.h"

#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace andocari {

// Lays out two grids of icon buttons and turns a click into one editor call that carries the
// button's short code. The align reference is kept as a position: the list box is filled from this
// table in order, and _aliniaza uses the chosen position to fetch the key again, so the order of
// both must stay the same. The labels are translated when the table is built, at first use, and
// keep that language afterwards. The gap field counts for the two spacing buttons alone.
const std::vector<std::pair<QString, QString>>& DocherAliniere::FATA() {
    static const std::vector<std::pair<QString, QString>> t = {
        {QStringLiteral("ultima"), limbi::tr("Last selected shape")},
        {QStringLiteral("prima"), limbi::tr("First selected shape")},
        {QStringLiteral("selectie"), limbi::tr("Selection edges")},
        {QStringLiteral("origine"), limbi::tr("Origin (0, 0)")},
    };
    return t;
}

DocherAliniere::DocherAliniere(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa) {
    struct Buton {
        const char* cod;
        QString sfat;
    };
    // Builds one button per entry, at the row and column the entry has in the table. The icon name
    // is the prefix plus the code, so "al_" and "st" give al_st, and a click passes "st" on. The
    // click handler copies fn and cod, because fn refers to a temporary that is gone once the grid
    // is built.
    const auto grila = [](QGridLayout* g, const std::vector<std::vector<Buton>>& randuri,
                          const char* prefix, const std::function<void(const QString&)>& fn) {
        for (size_t r = 0; r < randuri.size(); ++r)
            for (size_t c = 0; c < randuri[r].size(); ++c) {
                const QString cod = QString::fromLatin1(randuri[r][c].cod);
                g->addWidget(_buton_icoana(QString::fromLatin1(prefix) + cod, randuri[r][c].sfat,
                                           [fn, cod] { fn(cod); }),
                             static_cast<int>(r), static_cast<int>(c));
            }
    };

    auto* al = new QGroupBox(limbi::tr("Align"));
    auto* ga = new QGridLayout(al);
    grila(ga,
          {{{"st", limbi::tr("Align left")},
            {"cx", limbi::tr("Center horizontally")},
            {"dr", limbi::tr("Align right")}},
           {{"sus", limbi::tr("Align top")},
            {"cy", limbi::tr("Center vertically")},
            {"jos", limbi::tr("Align bottom")}}},
          "al_", [this](const QString& m) { _aliniaza(m); });
    auto* fa = new QFormLayout;
    fata = new QComboBox;
    for (const auto& [cheie, eticheta] : FATA())
        fata->addItem(eticheta);
    fa->addRow(limbi::tr("Relative to"), fata);
    // The buttons take rows 0 and 1, so the form goes on row 2 across the three columns.
    ga->addLayout(fa, 2, 0, 1, 3);
    lay->addWidget(al);

    auto* di = new QGroupBox(limbi::tr("Distribute"));
    auto* gd = new QGridLayout(di);
    grila(gd,
          {{{"st", limbi::tr("Left edges at equal distances")},
            {"cx", limbi::tr("Centers at equal distances (on X)")},
            {"dr", limbi::tr("Right edges at equal distances")},
            {"sh", limbi::tr("Equal spacing between shapes (on X)")}},
           {{"sus", limbi::tr("Top edges at equal distances")},
            {"cy", limbi::tr("Centers at equal distances (on Y)")},
            {"jos", limbi::tr("Bottom edges at equal distances")},
            {"sv", limbi::tr("Equal spacing between shapes (on Y)")}}},
          "di_", [this](const QString& m) { _distribuie(m); });
    auto* fd = new QFormLayout;
    cu_spatiu = new QCheckBox(limbi::tr("Specified gap between shapes"));
    spatiu = _numar(-100000, 100000, 10);
    // The tick box starts clear and toggled reports changes only, so the starting state is set by
    // hand.
    spatiu->setEnabled(false);
    connect(cu_spatiu, &QCheckBox::toggled, spatiu, &QWidget::setEnabled);
    fd->addRow(cu_spatiu);
    fd->addRow(limbi::tr("Gap"), spatiu);
    gd->addLayout(fd, 2, 0, 1, 4);
    lay->addWidget(di);

    lay->addWidget(_info(limbi::tr(
        "Without a given gap: the shapes spread between the two at the ends. With a given gap "
        "(the spacing buttons): they are laid out one after another, from the first.")));
    _gata();
}

void DocherAliniere::_aliniaza(const QString& mod) {
    // An empty choice has index -1, which cast to size_t would read far outside the table; it
    // counts as 0, the last selected shape.
    const int i = std::max(fata->currentIndex(), 0);
    ed->aliniaza(mod, FATA()[static_cast<size_t>(i)].first);
}

void DocherAliniere::_distribuie(const QString& mod) {
    std::optional<double> gol;
    // For the other codes the gap stays empty even with the box ticked: "cx" with 10 mm shown
    // passes no gap, "sh" passes 10.
    if (cu_spatiu->isChecked() && (mod == u"sh" || mod == u"sv")) gol = spatiu->value();
    ed->distribuie(mod, gol);
}

} // namespace andocari
