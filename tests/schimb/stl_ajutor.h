#pragma once

// STL models made in the tests: binary files byte by byte, boxes as twelve
// triangles, and the outside judge (numpy-stl) that writes fixtures.

#include "schimb/import_stl.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QtEndian>
#include <array>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace stl_ajutor {

using import_stl::Triunghi;
using import_stl::Triunghiuri;
using import_stl::Varf;

// A binary STL of the triangles, as float32, under an 80-byte header that
// begins with `antet`.
inline QByteArray binar(const Triunghiuri& tri, const QByteArray& antet = "binary",
                        std::optional<uint32_t> numar = std::nullopt) {
    QByteArray b = antet.left(80);
    b.append(80 - b.size(), ' ');
    char n[4];
    qToLittleEndian<uint32_t>(numar.value_or(static_cast<uint32_t>(tri.size())), n);
    b.append(n, 4);
    for (const Triunghi& t : tri) {
        b.append(12, '\0'); // normal
        for (const Varf& v : t)
            for (double c : {v.x, v.y, v.z}) {
                char f[4];
                qToLittleEndian<float>(static_cast<float>(c), f);
                b.append(f, 4);
            }
        b.append(2, '\0'); // attribute
    }
    return b;
}

// The closed box [x0, x1] x [y0, y1] x [z0, z1].
inline Triunghiuri cutie(double x0, double y0, double z0, double x1, double y1, double z1) {
    const std::array<Varf, 8> c = {Varf{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                                   {x0, y0, z1},     {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const int fete[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                             {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    Triunghiuri r;
    for (const auto& f : fete)
        r.push_back({c[f[0]], c[f[1]], c[f[2]]});
    return r;
}

// What numpy-stl read back from one fixture it wrote.
struct Fixtura {
    QString fisier;
    size_t n = 0;
    std::array<double, 3> min{}, max{};
};

// The judge's fixtures written into `dosar`; fails the test when the judge
// cannot run.
inline std::vector<Fixtura> fixturi(const QString& dosar) {
    QProcess p;
    p.start(QStringLiteral(QUILVANE_PYTHON),
            {QStringLiteral(QUILVANE_DATE_SCHIMB "/../judecator_stl.py"), QStringLiteral("fixtures"),
             dosar});
    std::vector<Fixtura> r;
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        ADD_FAILURE() << "the STL judge failed: " << p.readAllStandardError().toStdString();
        return r;
    }
    for (const QByteArray& linie : p.readAllStandardOutput().split('\n')) {
        if (linie.trimmed().isEmpty()) continue;
        const auto j = nlohmann::json::parse(linie.toStdString());
        Fixtura f;
        f.fisier = QString::fromStdString(j["fisier"].get<std::string>());
        f.n = j["n"].get<size_t>();
        for (int a = 0; a < 3; ++a) {
            f.min[a] = j["min"][a].get<double>();
            f.max[a] = j["max"][a].get<double>();
        }
        r.push_back(f);
    }
    return r;
}

} // namespace stl_ajutor
