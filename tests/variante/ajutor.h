#pragma once

// Drawings for the variant tests, and the outside judges run through python3.

#include "editor/editor.h"
#include "editor/reguli.h"
#include "model/model.h"
#include "variante/variante.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ajutor {

using model::Json;

inline model::FormaPtr forma(const QString& nume, const QString& tip,
                             std::initializer_list<std::pair<QString, QString>> p = {},
                             const QString& layer = QStringLiteral("CONTUR")) {
    model::DateForma d;
    d.nume = nume;
    d.tip = tip;
    d.layer = layer;
    for (const auto& [k, v] : p)
        d.campuri.seteaza(k, v);
    return std::make_shared<model::Forma>(std::move(d));
}

inline model::FormaPtr dreptunghi(const QString& nume, const QString& x, const QString& y,
                                  const QString& w, const QString& h) {
    return forma(nume, model::DREPTUNGHI, {{"x", x}, {"y", y}, {"w", w}, {"h", h}});
}

inline model::FormaPtr text(const QString& nume, const QString& t, const QString& x = "10",
                            const QString& y = "10") {
    auto f = forma(nume, model::TEXT, {{"x", x}, {"y", y}, {"h", "20"}, {"a", "0"}});
    f->text = t;
    return f;
}

// A door: variables L and H, a leaf L x H, a handle locked by its right
// side to the leaf, and a text "{Name}".
inline std::shared_ptr<model::Document> usa() {
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"L", "600"}, {"H", "2000"}};
    d->adauga(dreptunghi("D1", "0", "0", "L", "H"));
    auto m = dreptunghi("M1", "0", "1000", "30", "120");
    m->cote.seteaza("dr", model::CotaBlocata{"D1", QStringLiteral("dr"), QStringLiteral("40")});
    d->adauga(m);
    d->adauga(text("T1", "{Name}", "50", "50"));
    d->parametric = true;
    return d;
}

inline variante::Rand rand(const QString& nume, int64_t buc,
                           std::initializer_list<std::pair<QString, QString>> val = {}) {
    variante::Rand r;
    r.nume = nume;
    r.buc = buc;
    for (const auto& [k, v] : val)
        r.val.seteaza(k, v);
    return r;
}

// The drawing's file text: two drawings are equal when these are.
inline QByteArray text_desen(const model::Document& d) {
    return model::scrie_json(d.to_dict());
}

// The judge's output for its arguments; fails the test when it fails.
inline QByteArray judecator(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral(QUILVANE_PYTHON),
            QStringList{QStringLiteral(QUILVANE_JUDECATOR)} + argumente);
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

inline QList<QStringList> din_json(const QByteArray& b) {
    QList<QStringList> r;
    for (const Json& rand : model::citeste_json(b)) {
        QStringList l;
        for (const Json& c : rand)
            l.append(c.is_null() ? QString() : QString::fromStdString(c.get<std::string>()));
        r.append(l);
    }
    return r;
}

} // namespace ajutor
