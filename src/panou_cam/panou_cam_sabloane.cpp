// Operation templates: a job's material and operations kept under a name in
// the active machine, read afresh for every command.

#include "panou_cam/panou_cam.h"

#include "cam/profiluri.h"
#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QFileInfo>
#include <QMenu>
#include <algorithm>

namespace panou_cam {

using lucrare::Lucrare;

// Anything other than an object counts as no templates, so callers can search and iterate without
// checking the type first.
model::Json sabloane() {
    const model::Json s = profiluri::activ().sabloane;
    return s.is_object() ? s : model::Json::object();
}

// Replaces the whole set, not one entry: callers read sabloane(), change that copy and pass all of
// it back. The rest of the active profile is saved along unchanged.
void _scrie_sabloane(const model::Json& d) {
    profiluri::Profil p = profiluri::activ();
    p.sabloane = d;
    profiluri::salveaza(p);
}

QStringList nume_sabloane(const model::Json& d) {
    QStringList r;
    for (const auto& [k, v] : d.items())
        r << QString::fromStdString(k);
    // Upper and lower case sort together; names that differ only in case keep the order the
    // dictionary gave them.
    std::stable_sort(r.begin(), r.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return r;
}

// Builds the menu anew from the stored templates, so clear() must come first or the entries would
// pile up.
void DocherCAM::_meniu_sabloane() {
    m_sabloane->clear();
    QAction* a = m_sabloane->addAction(limbi::tr("Save as template..."));
    a->setEnabled(!_lucrare().operatii.empty());
    connect(a, &QAction::triggered, this, [this] { comenzi::pazeste([this] { _salveaza_sablon(); }); });
    m_sabloane->addSeparator();
    const QStringList nume = nume_sabloane(sabloane());
    if (nume.isEmpty()) {
        m_sabloane->addAction(limbi::tr("No templates yet"))->setEnabled(false);
        return;
    }
    // The name is captured by value, because the list is gone by the time an entry is clicked.
    for (const QString& n : nume)
        connect(m_sabloane->addAction(limbi::tr("Apply: {n}", {{QStringLiteral("n"), n}})),
                &QAction::triggered, this,
                [this, n] { comenzi::pazeste([this, n] { _aplica_sablon(n); }); });
    QMenu* sub = m_sabloane->addMenu(limbi::tr("Delete a template"));
    for (const QString& n : nume)
        connect(sub->addAction(n), &QAction::triggered, this,
                [this, n] { comenzi::pazeste([this, n] { _sterge_sablon(n); }); });
}

void DocherCAM::_salveaza_sablon() {
    const Lucrare luc = _lucrare();
    const QString titlu = limbi::tr("Save as template");
    // Operations without a layer depend on shapes chosen in this drawing, and those are not saved;
    // the user is warned by title before going on.
    QStringList pe_forme;
    for (const auto& op : luc.operatii)
        if (op->layer.isEmpty()) pe_forme << QStringLiteral("• ") + op->titlu();
    if (!pe_forme.isEmpty()) {
        const QString text =
            limbi::tr("These operations work on chosen shapes, not on a layer; in another drawing "
                      "they will have no shapes:") +
            QLatin1Char('\n') + pe_forme.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
            limbi::tr("Save anyway?");
        if (comenzi::dialoguri().intrebare(this, titlu, text, QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // A drawing stored as door.v2.dxf proposes door.v2, since only the last extension is dropped.
    const QString propus = ed->cale ? QFileInfo(*ed->cale).completeBaseName() : QString();
    const auto raspuns =
        comenzi::dialoguri().text(this, titlu, limbi::tr("Template name:"), propus);
    // No answer means the dialog was cancelled; a name of blanks only is treated the same way
    // below.
    if (!raspuns) return;
    const QString nume = raspuns->trimmed();
    if (nume.isEmpty()) return;

    model::Json d = sabloane();
    const std::string cheie = nume.toStdString();
    // The key is compared exactly, so Door and door are two templates and neither asks to replace
    // the other.
    if (d.contains(cheie) &&
        comenzi::dialoguri().intrebare(
            this, titlu,
            limbi::tr("A template named {n} already exists. Replace it?",
                      {{QStringLiteral("n"), nume}}),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    model::Json s = luc.in_dict();
    // Shape references mean something only in the drawing they came from, so each operation is
    // stored with an empty list. Its layer stays, and that is how it finds shapes in another
    // drawing.
    for (auto& op : s["operatii"])
        op["forme"] = model::Json::array();
    d[cheie] = std::move(s);
    _scrie_sabloane(d);
    Q_EMIT ed->mesaj(limbi::tr("Template saved: {n}", {{QStringLiteral("n"), nume}}));
}

void DocherCAM::_aplica_sablon(const QString& nume) {
    const model::Json d = sabloane();
    const auto it = d.find(nume.toStdString());
    // A template that is missing or empty ends the command without a message.
    if (it == d.end() || it->is_null() || it->empty()) return;
    const QString titlu = limbi::tr("Apply: {n}", {{QStringLiteral("n"), nume}});
    Lucrare sablon;
    try {
        // Read before any question is asked or the document is touched, so a template that cannot
        // be read leaves the drawing as it was.
        sablon = Lucrare::din_dict(*it);
    } catch (const operatii::EroareArgument& e) {
        comenzi::dialoguri().avertisment(this, titlu, e.mesaj());
        return;
    }

    // Work goes on in a copy; the document changes only at in_document(), so leaving at the
    // question costs nothing.
    Lucrare rez = _lucrare();
    if (!rez.operatii.empty()) {
        const int ales = comenzi::dialoguri().butoane(
            this, titlu,
            rez.operatii.size() == 1
                ? limbi::tr("The drawing already has 1 operation.")
                : limbi::tr("The drawing already has {k} operations.",
                            {{QStringLiteral("k"), QString::number(rez.operatii.size())}}),
            {limbi::tr("Replace them"), limbi::tr("Add after them"), limbi::tr("Cancel")}, 0);
        if (ales < 0) return;
        // Adding extends only the operation list, so the drawing keeps its own material. Replacing
        // takes the template's material as well.
        if (ales == 1)
            rez.operatii.insert(rez.operatii.end(), sablon.operatii.begin(),
                                sablon.operatii.end());
        else
            rez = sablon;
    } else {
        rez = sablon;
    }

    QStringList noi;
    {
        // pas lives to the closing brace, so the new layers and the written job both fall within
        // it, while the recalculation comes after it.
        const auto pas = ed->un_pas();
        // A layer named by two operations is reported once: by the second pass it already exists.
        // Operations without a layer have nothing to create.
        for (const auto& op : sablon.operatii)
            if (!op->layer.isEmpty() && !ed->doc->layer(op->layer)) {
                ed->doc->asigura_layer(op->layer);
                noi << op->layer;
            }
        rez.in_document(*ed->doc);
    }
    // Set before the recalculation, once the job is in the document.
    ed->modificat = true;
    ed->recalculeaza();
    QString text = limbi::tr("Template applied: {n}", {{QStringLiteral("n"), nume}});
    // The new layers hold no shapes yet, so their operations have nothing to work on until the
    // user fills them; hence the names in the message.
    if (!noi.isEmpty())
        text += QStringLiteral("  ·  ") +
                limbi::tr("New empty layers: {l} (put the shapes on them)",
                          {{QStringLiteral("l"), noi.join(QStringLiteral(", "))}});
    Q_EMIT ed->mesaj(text);
}

void DocherCAM::_sterge_sablon(const QString& nume) {
    if (comenzi::dialoguri().intrebare(
            this, limbi::tr("Delete a template"),
            limbi::tr("Delete the template {n}?", {{QStringLiteral("n"), nume}}),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Read again after the confirmation, so the set written back is the current one less this
    // name.
    model::Json d = sabloane();
    d.erase(nume.toStdString());
    _scrie_sabloane(d);
}

} // namespace panou_cam
