#pragma once

// Small DXF files that expand without end through their block references,
// for the reader's tests and benchmarks: refused before anything is built.

#include <QByteArray>

namespace ostil_dxf {

// HEADER, BLOCKS of `blocuri` and ENTITIES of `entitati` (texts of groups).
inline QByteArray cu_blocuri(const QByteArray& blocuri, const QByteArray& entitati) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
           blocuri + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entitati + "0\nENDSEC\n0\nEOF\n";
}

inline QByteArray bloc(const QByteArray& nume, const QByteArray& entitati) {
    return "0\nBLOCK\n2\n" + nume + "\n10\n0\n20\n0\n" + entitati + "0\nENDBLK\n";
}

inline QByteArray insert(const QByteArray& nume, double x = 0, int coloane = 0, int randuri = 0) {
    QByteArray r = "0\nINSERT\n2\n" + nume + "\n10\n" + QByteArray::number(x) + "\n20\n0\n";
    if (coloane) r += "70\n" + QByteArray::number(coloane) + "\n44\n1\n";
    if (randuri) r += "71\n" + QByteArray::number(randuri) + "\n45\n1\n";
    return r;
}

// Blocks N0 to N`nivele`, each of `k` references to the one below, the
// lowest of `k` circles.
inline QByteArray blocuri_cuib(int nivele = 7, int k = 10) {
    QByteArray cercuri;
    for (int i = 0; i < k; ++i)
        cercuri += "0\nCIRCLE\n10\n" + QByteArray::number(i * 3) + "\n20\n0\n40\n1\n";
    QByteArray b = bloc("N0", cercuri);
    for (int n = 1; n <= nivele; ++n) {
        QByteArray refs;
        for (int i = 0; i < k; ++i)
            refs += insert("N" + QByteArray::number(n - 1), i * 40.0 * n);
        b += bloc("N" + QByteArray::number(n), refs);
    }
    return b;
}

// Those blocks and one reference to the top one: k^(nivele + 1) circles,
// 10^8 from 2.5 KB.
inline QByteArray cuib(int nivele = 7, int k = 10) {
    return cu_blocuri(blocuri_cuib(nivele, k), insert("N" + QByteArray::number(nivele)));
}

// One reference to a block of one circle over a grid of `coloane` by `randuri` copies.
inline QByteArray grila(int coloane = 100000, int randuri = 100000) {
    return cu_blocuri(bloc("C", "0\nCIRCLE\n10\n0\n20\n0\n40\n0.25\n"),
                      insert("C", 0, coloane, randuri));
}

} // namespace ostil_dxf
