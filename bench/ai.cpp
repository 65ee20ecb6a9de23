// The assistant's engine: reading a large drawing for the model, and the
// digest of a downloaded model file against libcrypto on the same bytes in
// memory.

#include "ai/ai_local.h"
#include "ai/ai_unelte.h"
#include "editor/editor.h"
#include "transformari/transformari.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <openssl/evp.h>

namespace {

// `n` shapes, 5 % of them copies made by one copy rule.
std::unique_ptr<editor::Editor> editor_cu(int n) {
    auto ed = std::make_unique<editor::Editor>();
    // With n = 10000 this gives 500 copies beside 9500 drawn shapes, so the drawing still ends at
    // n. Below 20 the division yields 0 copies.
    const int copii = n / 20;
    for (int i = 0; i < n - copii; ++i) {
        model::Campuri c;
        // A grid of 200 shapes to a row, 50 apart: i = 401 lands at x = 50, y = 100.
        c.seteaza(QStringLiteral("x"), QString::number(i % 200 * 50));
        c.seteaza(QStringLiteral("y"), QString::number(i / 200 * 50));
        c.seteaza(QStringLiteral("w"), QStringLiteral("40"));
        // The height is left as a formula, "20 + 0" to "20 + 6", so the drawing holds expressions
        // and not just plain numbers.
        c.seteaza(QStringLiteral("h"), QStringLiteral("20 + %1").arg(i % 7));
        // Appended directly: the names are known to be free.
        ed->doc->forme.append(std::make_shared<model::Forma>(
            QStringLiteral("D%1").arg(i + 1), model::DREPTUNGHI, QStringLiteral("CONTUR"), c));
    }
    // D1 is looked up by name, so the shapes must be in the list first; n of 1 or more always
    // leaves a D1.
    ed->_pune_regula({ed->doc->forma_ptr(QStringLiteral("D1"))}, transformari::translatie(0, -30),
                     copii);
    ed->recalculeaza();
    return ed;
}

void BM_CitesteDesenul(benchmark::State& st) {
    const auto ed = editor_cu(static_cast<int>(st.range(0)));
    // Refers to the editor, so `ed` has to be declared first and outlive it.
    ai_unelte::Unelte u(*ed);
    for (auto _ : st)
        benchmark::DoNotOptimize(u._read_drawing());
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_CitesteDesenul)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

constexpr qsizetype MARIME_SUMA = qsizetype(256) << 20;

QByteArray octeti() {
    QByteArray b(MARIME_SUMA, Qt::Uninitialized);
    // The first term alone repeats every 256 bytes; the second adds 1 every 4096, so byte 0 is 0
    // and byte 4096 is 1.
    for (qsizetype i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>(i * 131 + (i >> 12));
    return b;
}

void BM_SumaFisierului(benchmark::State& st) {
    QTemporaryDir d;
    const QString cale = d.filePath("model.part");
    {
        // The inner block closes the file, which flushes it, before the first digest reads it by
        // path.
        QFile f(cale);
        f.open(QIODevice::WriteOnly);
        f.write(octeti());
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(ai_local::_sha256_fisier(cale));
    st.SetBytesProcessed(st.iterations() * MARIME_SUMA);
}
BENCHMARK(BM_SumaFisierului)->Unit(benchmark::kMillisecond);

void BM_SumaInMemorie(benchmark::State& st) {
    const QByteArray b = octeti();
    unsigned char md[EVP_MAX_MD_SIZE];
    // Receives the digest's length, 32 for SHA-256; the buffer has room for the longest digest
    // libcrypto makes.
    unsigned int n = 0;
    for (auto _ : st) {
        EVP_Digest(b.constData(), static_cast<size_t>(b.size()), md, &n, EVP_sha256(), nullptr);
        benchmark::DoNotOptimize(md);
    }
    st.SetBytesProcessed(st.iterations() * MARIME_SUMA);
}
BENCHMARK(BM_SumaInMemorie)->Unit(benchmark::kMillisecond);

} // namespace
