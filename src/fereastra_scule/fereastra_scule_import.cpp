// The import of another CAM program's tool database into the library window.

#include "cam/import_scule.h"
#include "comenzi/dialoguri.h"
#include "fereastra_scule/fereastra_scule.h"
#include "limbi/limbi.h"

#include "baza/obiecte.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace fereastra_scule {

using model::Json;

DialogPotrivire::~DialogPotrivire() {
    obiecte::desprinde_copiii(this);
}

// The dialog collects choices in combo, one box for each name in straine and in the same order;
// the library is untouched until _importa reads them back through potrivire.
DialogPotrivire::DialogPotrivire(QWidget* parinte, const QStringList& straine,
                                 const QStringList& ale_mele)
    : QDialog(parinte) {
    setWindowTitle(limbi::tr("Import tool library"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(
        limbi::tr("The library has speeds and feeds for these materials. Where do they go?")));
    auto* f = new QFormLayout;
    for (const QString& n : straine) {
        auto* c = new QComboBox;
        // The first entry carries the foreign name itself as its data, so an untouched box maps
        // "Pine" to "Pine" and _importa then adds it as a new material.
        c->addItem(limbi::tr("New material: {n}", {{QStringLiteral("n"), n}}), n);
        for (const QString& m : ale_mele)
            c->addItem(m, m);
        f->addRow(n, c);
        combo.emplace_back(n, c);
    }
    v->addLayout(f);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(bb);
}

std::vector<std::pair<QString, QString>> DialogPotrivire::potrivire() const {
    std::vector<std::pair<QString, QString>> r;
    for (const auto& [n, c] : combo)
        r.emplace_back(n, c->currentData().toString());
    return r;
}

void DialogScule::_importa() {
    const QString titlu = limbi::tr("Import tool library");
    const QString cale = comenzi::dialoguri().deschidere(
        this, titlu, QString(), limbi::tr("Tool library") + QStringLiteral(" (*.vtdb)"));
    if (cale.isEmpty()) return;
    import_scule::Rezultat rez;
    try {
        // Reading comes before any member changes, so a library that raises EroareBiblioteca
        // leaves the window as it was.
        rez = import_scule::citeste(cale);
    } catch (const import_scule::EroareBiblioteca& e) {
        comenzi::dialoguri().avertisment(this, titlu, e.mesaj());
        return;
    }
    // The comparison is case-sensitive: "mdf" in the file counts as foreign when the window has
    // "MDF", and the user is asked where it goes.
    QStringList straine;
    for (const QString& m : rez.materiale)
        if (!materiale.contains(m)) straine << m;
    std::vector<std::pair<QString, QString>> harta;
    if (!straine.isEmpty()) {
        DialogPotrivire d(this, straine, materiale);
        if (comenzi::dialoguri().ruleaza(d) != QDialog::Accepted) return;
        harta = d.potrivire();
    }
    // Names the dialog did not ask about are not in harta and keep their own name.
    const auto tinta = [&](const QString& m) {
        for (const auto& [k, v] : harta)
            if (k == m) return v;
        return m;
    };
    std::vector<SculaPtr> noi;
    for (scule::Scula& s : rez.scule) {
        // The values are keyed again into a new object. Two names sent to the same material end
        // under one key, where the one visited later replaces the earlier.
        Json date = Json::object();
        for (const auto& [k, v] : s.date.items())
            date[tinta(QString::fromStdString(k)).toStdString()] = v;
        s.date = std::move(date);
        noi.push_back(std::make_shared<scule::Scula>(std::move(s)));
    }
    // A foreign name sent to a material already listed adds nothing here; one kept as new is
    // appended.
    for (const auto& [k, v] : harta)
        if (!materiale.contains(v)) materiale << v;
    import_scule::Adaugare a = import_scule::adauga(scule, noi);
    scule = std::move(a.lista);
    murdar = true;
    _umple_materiale();
    SculaPtr prima;
    // The first imported tool is selected only if that very object is in the merged list, since
    // the search compares pointers; otherwise _umple gets a null tool.
    if (!noi.empty() && std::find(scule.begin(), scule.end(), noi.front()) != scule.end())
        prima = noi.front();
    _umple(prima);

    QString text = a.n == 1 ? limbi::tr("1 tool added.")
                            : limbi::tr("{n} tools added.", {{QStringLiteral("n"), a.n}});
    const QStringList mesaje = rez.mesaje + a.mesaje;
    if (!mesaje.isEmpty()) {
        QStringList linii;
        // At most 20 messages are listed: 23 of them give 20 lines and "... and 3 more."
        for (qsizetype i = 0; i < std::min<qsizetype>(20, mesaje.size()); ++i)
            linii << QStringLiteral("• ") + mesaje[i];
        text += QStringLiteral("\n\n") + linii.join(u'\n');
        if (mesaje.size() > 20)
            text +=
                u'\n' + limbi::tr("... and {n} more.", {{QStringLiteral("n"), mesaje.size() - 20}});
    }
    comenzi::dialoguri().informatie(this, titlu, text);
}

} // namespace fereastra_scule
