#pragma once

// Strip-packing instances in the ESICUP layout: `name`, `strip_height` and
// `items`, each with `id`, `demand`, `allowed_orientations` and `shape`
// (`simple_polygon`: a list of [x, y]; `polygon`: `outer` and `inner`
// rings). Our synthetic sheets add `strip_length` and `spacing`.

#include "geometrie/geos.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace esicup {

struct Articol {
    int id = 0;
    int cerere = 1;
    std::vector<double> orientari;
    std::vector<Punct2> exterior;
    std::vector<std::vector<Punct2>> gauri;
};

struct Instanta {
    QString nume;
    double inaltime = 0;
    std::optional<double> lungime; // a sheet rather than a strip
    double distanta = 0;
    std::vector<Articol> articole;

    int piese() const {
        int n = 0;
        for (const Articol& a : articole)
            n += a.cerere;
        return n;
    }
};

inline std::vector<Punct2> inel(const nlohmann::json& j) {
    std::vector<Punct2> r;
    for (const auto& p : j)
        r.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
    // Rings are stored closed; GEOS's polygons close themselves.
    if (r.size() > 1 && r.front() == r.back()) r.pop_back();
    return r;
}

inline Instanta citeste(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + cale.toStdString());
    const nlohmann::json j = nlohmann::json::parse(f.readAll().toStdString());
    Instanta r;
    r.nume = QString::fromStdString(j.at("name").get<std::string>());
    r.inaltime = j.at("strip_height").get<double>();
    if (j.contains("strip_length")) r.lungime = j.at("strip_length").get<double>();
    r.distanta = j.value("spacing", 0.0);
    for (const auto& it : j.at("items")) {
        Articol a;
        a.id = it.at("id").get<int>();
        a.cerere = it.value("demand", 1);
        a.orientari = it.at("allowed_orientations").get<std::vector<double>>();
        const auto& s = it.at("shape");
        if (s.at("type") == "simple_polygon") {
            a.exterior = inel(s.at("data"));
        } else {
            a.exterior = inel(s.at("data").at("outer"));
            for (const auto& g : s.at("data").value("inner", nlohmann::json::array()))
                a.gauri.push_back(inel(g));
        }
        r.articole.push_back(std::move(a));
    }
    return r;
}

// Every piece, `demand` copies of each item, scaled by `scara`.
inline std::vector<geos::Geometrie> contururi(const Instanta& in, double scara = 1.0) {
    std::vector<geos::Geometrie> r;
    const auto scalat = [scara](const std::vector<Punct2>& v) {
        QList<Punct2> q;
        for (const Punct2& p : v)
            q.append({p.x * scara, p.y * scara});
        return q;
    };
    for (const Articol& a : in.articole) {
        QList<QList<Punct2>> gauri;
        for (const auto& g : a.gauri)
            gauri.append(scalat(g));
        for (int k = 0; k < a.cerere; ++k)
            r.push_back(geos::poligon(scalat(a.exterior), gauri));
    }
    return r;
}

} // namespace esicup
