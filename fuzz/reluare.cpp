// Runs a harness over saved inputs instead of libFuzzer: every file of the
// folders (or the files) named on the command line, in name order. A broken
// property aborts with the input's name printed first.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n);

namespace {

int ruleaza(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(cale));
        return 1;
    }
    const QByteArray b = f.readAll();
    std::fprintf(stderr, "%s\n", qPrintable(cale));
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.constData()),
                           static_cast<size_t>(b.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int erori = 0, rulate = 0;
    for (int i = 1; i < argc; ++i) {
        const QString cale = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(cale).isDir()) {
            const QDir d(cale);
            for (const QString& nume : d.entryList(QDir::Files, QDir::Name)) {
                if (nume.startsWith(u'.') || nume == QLatin1String("README.md")) continue;
                erori += ruleaza(d.filePath(nume));
                ++rulate;
            }
        } else if (QFileInfo::exists(cale)) {
            erori += ruleaza(cale);
            ++rulate;
        }
    }
    std::fprintf(stderr, "%d inputs replayed\n", rulate);
    return erori;
}
