// Tables read from delimited text and workbooks, and every variant laid out
// in one drawing. Bounds: citeste_tabel of 4x the cells within 4.5x the time;
// toate of 2,000 pieces within 8x the time of 500.

#include "model/model.h"
#include "variante/variante.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <benchmark/benchmark.h>

namespace {

// Ten fields a row, and the quoted "a;b" holds the separator, so the reader has to honour quotes
// to keep ten. Row 1000 has 3 in column L (1000 % 997).
QByteArray csv(int randuri) {
    QByteArray r;
    // At six-digit row numbers a row takes at most 55 bytes, so 60 a row also covers the header
    // and the text grows without reallocating.
    r.reserve(randuri * 60);
    r += "Nume;L;H;B;C;D;E;F;G;Note\n";
    for (int i = 0; i < randuri; ++i)
        r += "Piesa " + QByteArray::number(i) + ";" + QByteArray::number(i % 997) +
             ";800,5;\"a;b\";4;5;6;7;8;nota lunga aici\n";
    return r;
}

QByteArray xlsx(int randuri) {
    QByteArray foaie = "<worksheet><sheetData>";
    foaie.reserve(randuri * 160);
    for (int i = 0; i < randuri; ++i) {
        foaie += "<row>";
        // A cell of type s holds an index into the shared strings, not a number. The modulus keeps
        // it within the 50 entries written to siruri below.
        foaie += "<c t=\"s\"><v>" + QByteArray::number(i % 50) + "</v></c>";
        // Nine plain numbers complete the ten columns: row 3 holds 31 to 39 after its text.
        for (int c = 1; c < 10; ++c)
            foaie += "<c><v>" + QByteArray::number(i * 10 + c) + "</v></c>";
        foaie += "</row>";
    }
    foaie += "</sheetData></worksheet>";
    QByteArray siruri = "<sst>";
    for (int i = 0; i < 50; ++i)
        siruri += "<si><t>text " + QByteArray::number(i) + "</t></si>";
    siruri += "</sst>";
    // The parts form a chain: the root relationships lead to the workbook, whose rId1 must match
    // the sheet's r:id, and its targets s.xml and t.xml resolve relative to xl/.
    const QList<std::pair<QString, QByteArray>> parti = {
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"A\" r:id=\"rId1\" "
                            "xmlns:r=\"r\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"s.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"t.xml\"/></Relationships>"},
        {"xl/s.xml", foaie},
        {"xl/t.xml", siruri}};
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    QuaZip z(&b);
    // Closing the archive then leaves the buffer open.
    z.setAutoClose(false);
    z.open(QuaZip::mdCreate);
    for (const auto& [nume, date] : parti) {
        QuaZipFile f(&z);
        f.open(QIODevice::WriteOnly, QuaZipNewInfo(nume));
        f.write(date);
        // An archive takes one open entry at a time, so each is closed before the next begins.
        f.close();
    }
    // Closing writes the zip's central directory; the bytes are a complete archive only after
    // this.
    z.close();
    return b.data();
}

void BM_CitesteCsv(benchmark::State& st) {
    // Built before the loop, so only the reading is timed.
    const QByteArray b = csv(static_cast<int>(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(variante::citeste_tabel(b, ".csv"));
    // Items are cells, ten to a row without the header: 100,000 rows count as 1,000,000 per
    // iteration.
    st.SetItemsProcessed(st.iterations() * st.range(0) * 10);
}
BENCHMARK(BM_CitesteCsv)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_CitesteXlsx(benchmark::State& st) {
    const QByteArray b = xlsx(static_cast<int>(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(variante::citeste_tabel(b, ".xlsx"));
    st.SetItemsProcessed(st.iterations() * st.range(0) * 10);
}
BENCHMARK(BM_CitesteXlsx)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Ten shapes: a leaf, a handle locked to it, a text field, and seven panels.
std::shared_ptr<model::Document> usa() {
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"L", "600"}, {"H", "2000"}};
    auto drept = [&](const QString& n, const QString& x, const QString& y, const QString& w,
                     const QString& h) {
        auto f = std::make_shared<model::Forma>(n, model::DREPTUNGHI, QStringLiteral("CONTUR"),
                                                model::Campuri{{"x", x}, {"y", y}, {"w", w},
                                                               {"h", h}});
        // Handed back after adding so that the caller can go on to set locks on it, as D2 needs.
        d->adauga(f);
        return f;
    };
    drept("D1", "0", "0", "L", "H");
    auto m = drept("D2", "0", "1000", "30", "120");
    m->cote.seteaza("dr", model::CotaBlocata{"D1", QStringLiteral("dr"), QStringLiteral("40")});
    // Panels start every 250 and stand 200 high, the last from 1600 to 1800, under H. Their width
    // follows L: 400 at L = 500, leaving 50 on both sides.
    for (int i = 0; i < 7; ++i)
        drept(QStringLiteral("P%1").arg(i), "50", QString::number(100 + 250 * i), "L-100", "200");
    auto t = std::make_shared<model::Forma>("T1", model::TEXT, QStringLiteral("CONTUR"),
                                            model::Campuri{{"x", "60"}, {"y", "60"}, {"h", "30"}});
    // Name is not among the drawing's variables; the rows built in BM_Toate supply it.
    t->text = "{Name} {L}";
    d->adauga(t);
    d->parametric = true;
    return d;
}

void BM_Toate(benchmark::State& st) {
    const auto d = usa();
    const int64_t n = st.range(0);
    std::vector<variante::Rand> r;
    // Ten variants whatever the size, L running from 500 to 590: only the pieces of each grow,
    // from 50 to 200. The argument should stay a multiple of ten, or n / 10 drops the remainder
    // while the item count still includes it.
    for (int i = 0; i < 10; ++i) {
        variante::Rand x;
        x.nume = QStringLiteral("V%1").arg(i);
        x.buc = n / 10;
        x.val.seteaza("L", QString::number(500 + 10 * i));
        x.val.seteaza("Name", x.nume);
        r.push_back(x);
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(variante::toate(*d, r, std::pair{2800.0, 2070.0}));
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_Toate)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
