#pragma once

// Large files as users bring them, made on the spot: a drawing of plain
// rectangles, one of filled circles, a DXF of lines over long-named layers,
// a PDF page and an SVG of many small painted paths.

#include "comun/ostil_vector.h"

#include <QByteArray>

namespace fisiere_mari {

// A drawing file of `n` plain rectangles (150,000 make about 13 MB).
inline QByteArray quilv(int n) {
    QByteArray b = R"({"format": "quilvane", "versiune": 1, "forme": [)";
    b.reserve(static_cast<qsizetype>(n) * 90);
    for (int i = 0; i < n; ++i) {
        if (i) b += ",\n";
        b += R"( {"nume": "R)" + QByteArray::number(i) +
             R"(", "tip": "dreptunghi", "campuri": {"x": ")" + QByteArray::number(i % 1000) +
             R"(", "y": ")" + QByteArray::number(i / 1000) + R"(", "w": "0.5", "h": "0.5"}})";
    }
    return b + "]}";
}

// A drawing file of `n` circles filled in two colours.
inline QByteArray cercuri(int n) {
    QByteArray b = R"({"format": "quilvane", "versiune": 1, "forme": [)";
    b.reserve(static_cast<qsizetype>(n) * 110);
    for (int i = 0; i < n; ++i) {
        if (i) b += ",\n";
        b += R"( {"nume": "C)" + QByteArray::number(i) +
             R"(", "tip": "cerc", "campuri": {"cx": ")" + QByteArray::number((i % 300) * 10) +
             R"(", "cy": ")" + QByteArray::number((i / 300) * 10) +
             R"(", "r": "4.5"}, "umplere": ")" + (i % 2 ? "#336699" : "#cc3300") + "\"}";
    }
    return b + "]}";
}

// `n` lines whose ends meet nowhere, over five layers with long names, one
// coloured red (150,000 make about 10 MB).
inline QByteArray dxf(int n) {
    QByteArray b = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nROSU\n62\n1\n"
                   "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    b.reserve(static_cast<qsizetype>(n) * 90);
    for (int i = 0; i < n; ++i) {
        const QByteArray x = QByteArray::number((i % 400) * 10);
        const QByteArray y = QByteArray::number((i / 400) * 10);
        const QByteArray layer =
            i % 5 == 4 ? "ROSU" : "UN_STRAT_CU_NUMELE_LUNG_L" + QByteArray::number(i % 5);
        b += "0\nLINE\n8\n" + layer + "\n10\n" + x + "\n20\n" + y + "\n11\n" + x + ".5\n21\n" + y +
             ".5\n";
    }
    return b + "0\nENDSEC\n0\nEOF\n";
}

// One page of `n` filled paths of a line and a curve each.
inline QByteArray pdf(int n) {
    QByteArray c;
    c.reserve(static_cast<qsizetype>(n) * 60);
    for (int i = 0; i < n; ++i) {
        const QByteArray x = QByteArray::number(i % 1000), y = QByteArray::number(i / 1000 % 1000);
        c += "0.2 0.4 0.6 rg " + x + " " + y + " m 0.8 0 l 0.8 0.6 0.1 0.6 0 0.3 c h f\n";
    }
    return ostil_vector::pagina(c, "<< >>", {}, "[0 0 1000 1000]");
}

// `n` styled paths of lines, a curve and an arc, each with an id and a
// class (147,471 make about 20.5 MB).
inline QByteArray svg(int n) {
    QByteArray b = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000mm\" height=\"1000mm\" "
                   "viewBox=\"0 0 1000 1000\"><style>.a{fill:#336699} .b{stroke:#000}</style>\n";
    b.reserve(static_cast<qsizetype>(n) * 150);
    for (int i = 0; i < n; ++i) {
        const QByteArray x = QByteArray::number(i % 1000), y = QByteArray::number(i / 1000 % 1000);
        b += "<path id=\"p" + QByteArray::number(i) +
             "\" class=\"a b\" style=\"stroke-width:0.5\" d=\"M" + x + " " + y +
             " l 0.8 0 c 0.1 0.2 0.1 0.4 0 0.6 l -0.8 0 a 0.3 0.3 0 0 1 0 -0.6 z\"/>\n";
    }
    return b + "</svg>\n";
}

// The large files the window benchmarks open and import, by name, maker
// and count.
struct Mare {
    const char* nume;
    QByteArray (*fa)(int);
    int n;
};
inline constexpr Mare MARI[] = {
    {"forme.quilv", quilv, 150'000}, {"linii.dxf", dxf, 150'000},        {"cai.pdf", pdf, 100'000},
    {"cai.svg", svg, 147'471},       {"cercuri.quilv", cercuri, 90'000},
};

} // namespace fisiere_mari
