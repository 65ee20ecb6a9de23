// Tables from files, and a table's header matched to a drawing's columns.

#include "variante/variante.h"
#include "variante/variante_intern.h"

#include "formule/formule.h"
#include "limbi/limbi.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace variante {

namespace {

// The extension as a path's last suffix: none for a name that only starts
// with a point or ends in one.
QString extensie(const QString& nume_fisier) {
    const qsizetype i = nume_fisier.lastIndexOf(u'.');
    // Also covers -1, when there is no point at all. "a.tar.XLSX" gives ".xlsx", while ".xlsx" and
    // "a." give nothing.
    if (i <= 0 || i == nume_fisier.size() - 1) return QString();
    return nume_fisier.mid(i).toLower();
}

bool e_carte(const QString& ext) {
    return ext == QLatin1String(".xlsx") || ext == QLatin1String(".xlsm");
}

QString doua(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// The extension alone picks the reader: a workbook is read through the open device, anything else
// is taken as delimited text.
Tabel citeste_tabel(const QString& cale) {
    const QFileInfo info(cale);
    const QString ext = extensie(info.fileName());
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) throw EroareTabel(f.errorString());
    if (e_carte(ext)) return _citeste_xlsx(f, info.fileName());
    // Tested before readAll, so an oversized file is never loaded. A file of exactly MAX_TEXT
    // bytes still passes.
    if (f.size() > MAX_TEXT)
        throw EroareTabel(limbi::tr("The file is larger than {n} MiB.",
                                    {{"n", static_cast<long long>(MAX_TEXT / (1024 * 1024))}}));
    const QByteArray date = f.readAll();
    // readAll returns whatever it got when a read fails, so without this test a cut-off table
    // would look complete.
    if (f.error() != QFileDevice::NoError) throw EroareTabel(f.errorString());
    return _citeste_text(date);
}

Tabel citeste_tabel(const QByteArray& date, const QString& ext, const QString& nume) {
    // `ext` needs its leading point: "xlsx" without it would be read as text.
    if (e_carte(ext.toLower())) {
        QBuffer b;
        b.setData(date);
        b.open(QIODevice::ReadOnly);
        return _citeste_xlsx(b, nume.isEmpty() ? QStringLiteral("table") + ext : nume);
    }
    return _citeste_text(date);
}

QString _celula(const Celula& v) {
    struct Text {
        QString operator()(std::monostate) const { return QString(); }
        QString operator()(double x) const { return formule::fmt(x); }
        // The digits are copied as they are, without the detour through double that could round a
        // long number.
        QString operator()(const Intreg& i) const { return i.cifre; }
        QString operator()(const QString& t) const { return t.trimmed(); }
        QString operator()(bool b) const {
            return b ? QStringLiteral("True") : QStringLiteral("False");
        }
        QString operator()(const DataOra& d) const {
            const QString ora = doua(d.ora) + u':' + doua(d.minut) + u':' + doua(d.secunda);
            // Tested before `doar_data`, so the time wins if both flags are set. With neither set
            // the result looks like "2024-03-05 07:08:09".
            if (d.doar_ora) return ora;
            const QString data = QStringLiteral("%1-%2-%3")
                                     .arg(d.an, 4, 10, QLatin1Char('0'))
                                     .arg(doua(d.luna), doua(d.zi));
            return d.doar_data ? data : data + u' ' + ora;
        }
    };
    return std::visit(Text{}, v);
}

QString _fara_diacritice(const QString& t) {
    // Form D splits a letter from its accent, so the loop can drop the mark and keep the base:
    // "Bucăți" gives "Bucati". Letters without a decomposition, such as "ø", stay.
    const QString d = t.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    // By code point: a surrogate half is no mark, a mark beyond the first plane is one.
    for (qsizetype i = 0; i < d.size(); ++i) {
        char32_t c = d[i].unicode();
        qsizetype n = 1;
        if (d[i].isHighSurrogate() && i + 1 < d.size() && d[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(d[i], d[i + 1]);
            n = 2;
        }
        if (QChar::category(c) != QChar::Mark_NonSpacing) r.append(QStringView(d).mid(i, n));
        // Together with the loop's own step this passes both halves of a pair.
        i += n - 1;
    }
    return r;
}

std::pair<std::vector<Rand>, QStringList> din_tabel(const model::Document& doc,
                                                    const Tabel& tabel) {
    std::pair<std::vector<Rand>, QStringList> r;
    if (tabel.isEmpty()) return r;
    QStringList nume_col;
    QHash<QString, QString> mici;
    for (const QString& c : coloane(doc)) {
        nume_col.append(c);
        // Names that differ only in case share one key and the last one stays, which is why the
        // exact match is tried first below.
        mici.insert(c.toLower(), c);
    }
    const QSet<QString> exacte(nume_col.begin(), nume_col.end());
    static const QString NUME = QStringLiteral("@nume");
    static const QString BUC = QStringLiteral("@buc");

    // Pairs of a table column's index and its target: a drawing column, or one of the two markers
    // above.
    std::vector<std::pair<qsizetype, QString>> harta;
    const QStringList& antet = tabel.first();
    for (qsizetype i = 0; i < antet.size(); ++i) {
        const QString text = antet[i].trimmed();
        const QString cheie = _fara_diacritice(antet[i]).trimmed().toLower();
        // The drawing's own columns come first, so a column that happens to be called like a name
        // or piece heading still receives its values. Unmatched headings go back to the caller,
        // blank ones are dropped.
        if (exacte.contains(text))
            harta.emplace_back(i, text);
        else if (auto it = mici.constFind(cheie); it != mici.cend())
            harta.emplace_back(i, *it);
        else if (ANTET_NUME().contains(cheie))
            harta.emplace_back(i, NUME);
        else if (ANTET_BUC().contains(cheie))
            harta.emplace_back(i, BUC);
        else if (!text.isEmpty())
            r.second.append(text);
    }
    // Row 0 is the header. Every later row gives one Rand, even a blank one, so positions stay in
    // step with the table.
    for (qsizetype k = 1; k < tabel.size(); ++k) {
        const QStringList& rand = tabel[k];
        Rand x;
        for (const auto& [i, tinta] : harta) {
            // Rows may be shorter than the header; the absent cells count as empty. An empty cell
            // sets no value in `val`, but it is still handed on as name or piece count.
            const QString celula = i < rand.size() ? rand[i] : QString();
            if (tinta == NUME)
                x.nume = celula;
            else if (tinta == BUC)
                seteaza_buc(x, celula);
            else if (!celula.isEmpty())
                x.val.seteaza(tinta, celula);
        }
        r.first.push_back(std::move(x));
    }
    return r;
}

} // namespace variante
