#pragma once

// The layers panel over a drawing of given layers and shapes.

#include "ajutor.h"
#include "icoane/icoane.h"

#include <QPushButton>
#include <QTableWidget>

namespace ajutor {

inline const char* const CULORI_LAYERE[] = {"#1f5fbf", "#d0021b", "#2e9e44", "#f39200", "#7d2181"};

class Layere : public PanouTest {
public:
    panouri::PanouLayere* p = nullptr;

    QTableWidget& tab() { return *p->tab; }

    // The panel over a drawing of these layers (the first is the drawing
    // layer) and shapes, filled by one recalculation.
    void deschide(const QStringList& layere, std::initializer_list<model::FormaPtr> forme = {}) {
        ed.doc->layere.clear();
        for (int i = 0; i < layere.size(); ++i)
            ed.doc->layere.append({layere[i], QString::fromLatin1(CULORI_LAYERE[i % 5])});
        ed.layer_curent = layere.first();
        ed.doc->forme.clear();
        ed.selectie.clear();
        for (const auto& f : forme)
            ed.doc->adauga(f);
        p = &arata(std::make_unique<panouri::PanouLayere>(ed));
        ed.recalculeaza();
        uita();
    }
    static model::FormaPtr pe(const QString& layer, const QString& nume) {
        auto f = dreptunghi(nume);
        f->layer = layer;
        return f;
    }
    model::Layer& layer(const QString& n) {
        model::Layer* l = ed.doc->layer(n);
        EXPECT_NE(l, nullptr) << n.toStdString();
        return *l;
    }
    QStringList nume_randuri() {
        QStringList r;
        for (int i = 0; i < tab().rowCount(); ++i)
            r.append(tab().item(i, panouri::PanouLayere::C_NUME)->text());
        return r;
    }
    // The chosen names, and the drawing layer's row as the current one.
    void verifica_alese(const QStringList& alese, const QString& curent) {
        EXPECT_EQ(p->alese(), alese);
        EXPECT_EQ(ed.layer_curent, curent);
        EXPECT_EQ(tab().currentRow(), nume_randuri().indexOf(curent));
        EXPECT_EQ(p->_alese_nume, QSet<QString>(alese.begin(), alese.end()));
    }
    // A visibility or lock command: no undo step, one `schimbat`.
    template <class F> void fara_pas(F&& comanda) {
        uita();
        const qsizetype inainte = pasi();
        comanda();
        EXPECT_EQ(pasi(), inainte);
        EXPECT_EQ(jurnal.count("schimbat"), 1) << jurnal.join(",").toStdString();
    }
    QPushButton* buton(const QString& text) { return ajutor::buton(*p, text); }
};

inline qint64 icoana(const char* nume) {
    return icoane::icoana(QString::fromLatin1(nume)).cacheKey();
}

} // namespace ajutor
