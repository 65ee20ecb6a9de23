/*
 * Holds what the panels share: the formula help, the replaceable dialog hooks and the guard that
 * keeps a table from measuring its columns while it is filled. The wrappers fetch the hooks at
 * every call, so a replaced one takes effect at once.
 */
#include "panouri/panouri.h"

#include "limbi/limbi.h"
#include "model/model.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>

namespace panouri {

QString _ajutor_formule() {
    QStringList chei;
    // The edge names are read from the model's table, so the help follows that table without a
    // second list here.
    for (const auto& [k, eticheta] : model::COTE_CONTUR())
        chei.append(k);
    return limbi::tr("Type a number or a formula, e.g.:\n"
                     "  L - 2*gr        (variables from the left)\n"
                     "  D1.w / 2        (dimension of another shape: D1.x, D1.w, D1.r ...)\n"
                     "  D1.dr + 10      (edges of any shape: {margini})\n"
                     "  max(L, 300)     (min max abs round sqrt sin cos tan, pi)\n"
                     "Enter = apply. Blue field = formula.",
                     {{"margini", chei.join(QStringLiteral(", "))}});
}

const QString& AJUTOR_FORMULE() {
    static const QString text = _ajutor_formule();
    return text;
}

Dialoguri dialoguri_implicite() {
    Dialoguri d;
    d.mesaj = [](QWidget* parinte, FelMesaj fel, const QString& titlu, const QString& text) {
        if (fel == FelMesaj::Avertisment)
            QMessageBox::warning(parinte, titlu, text);
        else
            QMessageBox::information(parinte, titlu, text);
    };
    d.culoare = [](const QColor& initiala, QWidget* parinte, const QString& titlu) {
        return QColorDialog::getColor(initiala, parinte, titlu);
    };
    d.meniu = [](QMenu& meniu, const QPoint& unde) { return meniu.exec(unde); };
    return d;
}

// One object for the whole process, handed out by reference: assigning to it changes the hooks for
// every panel. Each hook must hold a callable, since calling an empty std::function throws.
Dialoguri& dialoguri() {
    static Dialoguri d = dialoguri_implicite();
    return d;
}

void arata_mesaj(QWidget* parinte, FelMesaj fel, const QString& titlu, const QString& text) {
    dialoguri().mesaj(parinte, fel, titlu, text);
}

QColor alege_culoare(const QColor& initiala, QWidget* parinte, const QString& titlu) {
    return dialoguri().culoare(initiala, parinte, titlu);
}

QAction* arata_meniu(QMenu& meniu, const QPoint& unde) {
    return dialoguri().meniu(meniu, unde);
}

void MarimiAmanate::opreste() {
    if (oprit_) return;
    oprit_ = true;
    for (int i = 0; i < h_->count(); ++i)
        if (h_->sectionResizeMode(i) == QHeaderView::ResizeToContents) {
            // Only content-sized columns are noted: for the variables table that is 0 and 2, while
            // column 1 keeps stretching.
            sectiuni_.append(i);
            h_->setSectionResizeMode(i, QHeaderView::Fixed);
        }
}

// Without a call to opreste the list is empty and the header is left alone. The header must
// outlive this object.
MarimiAmanate::~MarimiAmanate() {
    for (int i : std::as_const(sectiuni_))
        h_->setSectionResizeMode(i, QHeaderView::ResizeToContents);
}

} // namespace panouri
