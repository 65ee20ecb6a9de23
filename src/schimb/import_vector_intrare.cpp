// The one entry of the vector import: the reader by suffix, then naming and
// adding. Nothing touches the document before the whole file was read.

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "schimb/import_vector.h"

#include <QFileInfo>

namespace import_vector {

namespace {

// Python's rule: from the last dot, unless the name starts or ends there.
QString sufix(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    const qsizetype k = nume.lastIndexOf(u'.');
    if (k <= 0 || k == nume.size() - 1) return {};
    return nume.mid(k).toLower();
}

} // namespace

QStringList _adauga(model::Document& doc, const QList<model::FormaPtr>& forme) {
    QStringList noi;
    model::MultimeNume folosite = doc.nume_folosite();
    for (const model::FormaPtr& f : forme) {
        f->nume = model::Document::nume_nou(model::TIPURI().gaseste(f->tip)->litera, folosite);
        folosite.insert(f->nume);
        doc.asigura_layer(f->layer);
        doc.forme.append(f);
        noi.append(f->nume);
    }
    return noi;
}

Rezultat citeste(const QString& cale, model::Document& doc) {
    const QString s = sufix(cale);
    const geometrie::FaraMemo fara_memo;
    CitireForme r;
    if (s == u".svg")
        r = _citeste_svg(cale);
    else if (s == u".pdf")
        r = _citeste_pdf(cale);
    else if (s == u".eps")
        throw model::EroareFisier(limbi::tr("EPS files made by other programs cannot be read. "
                                            "Save it as PDF or SVG from the program that "
                                            "created it."));
    else
        throw model::EroareFisier(limbi::tr("unknown format: {ext}", {{"ext", s}}));
    Rezultat rez{&doc, _adauga(doc, r.forme), std::move(r.sarite)};
    if (doc.layere.isEmpty()) doc.asigura_layer(QStringLiteral("CONTUR"));
    return rez;
}

void instaleaza() {
    editor::Editor::cititori().vector = [](const QString& cale, model::Document& doc) {
        Rezultat r = citeste(cale, doc);
        return editor::Editor::RezultatImport{std::move(r.noi), std::move(r.sarite)};
    };
}

} // namespace import_vector
