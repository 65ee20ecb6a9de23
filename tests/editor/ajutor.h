#pragma once

// A headless editor with small drawing builders and a signal log.

#include "editor/editor.h"
#include "model/model.h"

#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace ajutor {

using Perechi = std::initializer_list<std::pair<QString, QString>>;

inline model::FormaPtr forma(const QString& nume, const QString& tip, Perechi p = {}) {
    model::DateForma d;
    d.nume = nume;
    d.tip = tip;
    for (const auto& [k, v] : p)
        d.campuri.seteaza(k, v);
    return std::make_shared<model::Forma>(std::move(d));
}

inline model::FormaPtr dreptunghi(const QString& nume, const QString& x = "0",
                                  const QString& y = "0", const QString& w = "10",
                                  const QString& h = "10") {
    return forma(nume, "dreptunghi", {{"x", x}, {"y", y}, {"w", w}, {"h", h}});
}

inline model::FormaPtr polilinie(const QString& nume, PuncteText puncte, bool inchisa = false,
                                 Perechi p = {}) {
    auto f = forma(nume, "polilinie", p);
    f->puncte = std::move(puncte);
    f->inchisa = inchisa;
    return f;
}

// An editor holding a drawing, with every signal written to one log.
class EditorTest : public ::testing::Test {
public:
    editor::Editor ed;
    QStringList jurnal;
    QStringList mesaje;

    EditorTest() {
        QObject::connect(&ed, &editor::Editor::schimbat, [this] { jurnal << "schimbat"; });
        QObject::connect(&ed, &editor::Editor::selectie_schimbata,
                         [this] { jurnal << "selectie"; });
        QObject::connect(&ed, &editor::Editor::mesaj, [this](const QString& m) {
            jurnal << "mesaj";
            mesaje << m;
        });
    }

    // Adds the shapes and recalculates once, then forgets the log.
    void pune(std::initializer_list<model::FormaPtr> forme) {
        for (const auto& f : forme)
            ed.doc->adauga(f);
        ed.recalculeaza();
        uita();
    }
    void uita() {
        jurnal.clear();
        mesaje.clear();
    }
    model::Forma& f(const QString& nume) {
        model::Forma* p = ed.doc->forma(nume);
        EXPECT_NE(p, nullptr) << nume.toStdString();
        return *p;
    }
    QString camp(const QString& nume, const QString& c) { return f(nume).campuri.valoare(c); }
    qsizetype pasi() const { return ed._undo.size(); }

    // Runs a command and checks its steps and its one `schimbat`.
    template <class F> void pas(F&& comanda, qsizetype n) {
        uita();
        const qsizetype inainte = pasi();
        comanda();
        verifica_pasi(inainte, n);
    }

    // The command recorded exactly `n` undo steps and, when it recorded one,
    // ended with exactly one `schimbat`.
    void verifica_pasi(qsizetype inainte, qsizetype n) {
        EXPECT_EQ(pasi() - inainte, n);
        EXPECT_EQ(jurnal.count("schimbat"), n ? 1 : 0) << jurnal.join(",").toStdString();
    }
};

} // namespace ajutor
