// Workbooks: the first worksheet's stored values, read through QuaZip and
// QXmlStreamReader. Every bound is checked as the bytes come in, because a
// hostile workbook may lie about its sizes.

#include "variante/variante.h"
#include "variante/variante_intern.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace variante {

namespace {

[[noreturn]] void stricat(const QString& parte) {
    throw EroareTabel(limbi::tr("The workbook part {p} is damaged or encrypted.", {{"p", parte}}));
}

// Relationship types are compared by their last word: the transitional and
// the strict namespaces differ before it.
bool de_tipul(const QString& tip, QLatin1String cuvant) {
    const qsizetype p = tip.lastIndexOf(u'/');
    return QStringView(tip).mid(p + 1).compare(cuvant, Qt::CaseInsensitive) == 0;
}

struct Legatura {
    QString tip;
    QString tinta; // a part name, from the package root
};

class Pachet {
public:
    explicit Pachet(QuaZip& zip) : zip_(zip) {}

    // The part's bytes, or nothing when the package has no such part.
    std::optional<QByteArray> parte(const QString& nume) {
        if (!zip_.setCurrentFile(nume, QuaZip::csInsensitive)) {
            if (zip_.getZipError() != UNZ_OK) stricat(nume);
            return std::nullopt;
        }
        QuaZipFileInfo64 info;
        if (!zip_.getCurrentFileInfo(&info) || info.isEncrypted()) stricat(nume);
        QuaZipFile f(&zip_);
        if (!f.open(QIODevice::ReadOnly)) stricat(nume);
        QByteArray r;
        char bucata[65536];
        for (;;) {
            const qint64 n = f.read(bucata, sizeof bucata);
            if (n < 0) {
                f.close();
                stricat(nume);
            }
            if (n == 0) break;
            if (r.size() + n > MAX_PARTE) {
                f.close();
                throw EroareTabel(limbi::tr(
                    "The workbook part {p} is larger than {n} MiB when unpacked.",
                    {{"p", nume}, {"n", static_cast<long long>(MAX_PARTE / (1024 * 1024))}}));
            }
            r.append(bucata, static_cast<qsizetype>(n));
        }
        f.close();
        if (f.getZipError() != UNZ_OK) stricat(nume);
        return r;
    }

private:
    QuaZip& zip_;
};

// A reader over a part that refuses DTDs (entity expansion) and turns every
// XML fault into the part's error.
class Xml {
public:
    Xml(const QByteArray& date, QString parte) : r_(date), parte_(std::move(parte)) {}

    // The next start or end element; false at the end of the document.
    bool urmator() {
        while (!r_.atEnd()) {
            const auto t = r_.readNext();
            if (t == QXmlStreamReader::DTD)
                throw EroareTabel(limbi::tr(
                    "The workbook part {p} holds a DTD, which workbooks never use.",
                    {{"p", parte_}}));
            if (t == QXmlStreamReader::StartElement || t == QXmlStreamReader::EndElement)
                return true;
        }
        verifica();
        return false;
    }
    bool start() const { return r_.isStartElement(); }
    bool sfarsit() const { return r_.isEndElement(); }
    bool este(QLatin1String nume) const { return r_.name() == nume; }
    QString atribut(QLatin1String nume) const { return atribut_v(nume).toString(); }
    // A view that lives until the next token.
    QStringView atribut_v(QLatin1String nume) const {
        for (const QXmlStreamAttribute& a : r_.attributes())
            if (a.name() == nume) return a.value();
        return {};
    }
    bool are_atribut(QLatin1String nume) const {
        for (const QXmlStreamAttribute& a : r_.attributes())
            if (a.name() == nume) return true;
        return false;
    }
    // The text of the current element, its children's texts included.
    QString text() {
        QString t = r_.readElementText(QXmlStreamReader::IncludeChildElements);
        verifica();
        return t;
    }
    void sari() {
        r_.skipCurrentElement();
        verifica();
    }
    // The texts of a string item: its own <t> and those of its runs, without
    // the phonetic runs. The reader stands on the item's start.
    QString text_sir() {
        QString t;
        int adancime = 1;
        while (adancime > 0 && urmator()) {
            if (sfarsit()) {
                --adancime;
                continue;
            }
            if (este(QLatin1String("rPh"))) {
                sari();
            } else if (este(QLatin1String("t"))) {
                t += text();
            } else {
                ++adancime;
            }
        }
        return t;
    }
    const QString& parte() const { return parte_; }

private:
    void verifica() {
        if (r_.hasError())
            throw EroareTabel(limbi::tr("The workbook part {p} is not valid XML: {e}",
                                        {{"p", parte_}, {"e", r_.errorString()}}));
    }
    QXmlStreamReader r_;
    QString parte_;
};

// A target relative to `baza` (a folder ending in "/", or empty for the
// root); a leading "/" makes it absolute. "." and ".." are resolved.
QString rezolva(const QString& baza, const QString& tinta) {
    const QString cale = tinta.startsWith(u'/') ? tinta.mid(1) : baza + tinta;
    QStringList r;
    for (const QString& p : cale.split(u'/')) {
        if (p.isEmpty() || p == QLatin1String(".")) continue;
        if (p == QLatin1String("..")) {
            if (!r.isEmpty()) r.removeLast();
            continue;
        }
        r.append(p);
    }
    return r.join(u'/');
}

QString dosar(const QString& parte) {
    const qsizetype p = parte.lastIndexOf(u'/');
    return p < 0 ? QString() : parte.left(p + 1);
}

QString rels_pentru(const QString& parte) {
    const qsizetype p = parte.lastIndexOf(u'/');
    return parte.left(p + 1) + QStringLiteral("_rels/") + parte.mid(p + 1) +
           QStringLiteral(".rels");
}

QHash<QString, Legatura> legaturi(Pachet& pachet, const QString& sursa) {
    QHash<QString, Legatura> r;
    const QString nume = sursa.isEmpty() ? QStringLiteral("_rels/.rels") : rels_pentru(sursa);
    const auto date = pachet.parte(nume);
    if (!date) return r;
    const QString baza = dosar(sursa);
    Xml x(*date, nume);
    while (x.urmator()) {
        if (!x.start() || !x.este(QLatin1String("Relationship"))) continue;
        if (x.atribut(QLatin1String("TargetMode")).compare(QLatin1String("External"),
                                                           Qt::CaseInsensitive) == 0)
            continue;
        r.insert(x.atribut(QLatin1String("Id")),
                 Legatura{x.atribut(QLatin1String("Type")),
                          rezolva(baza, x.atribut(QLatin1String("Target")))});
    }
    return r;
}

std::optional<Legatura> prima(const QHash<QString, Legatura>& l, QLatin1String tip) {
    std::optional<Legatura> r;
    // Hash order is no order: the smallest id wins among several.
    QString id;
    for (auto it = l.cbegin(); it != l.cend(); ++it)
        if (de_tipul(it->tip, tip) && (!r || it.key() < id)) {
            r = *it;
            id = it.key();
        }
    return r;
}

std::vector<QString> siruri(Pachet& pachet, const QString& parte) {
    std::vector<QString> r;
    const auto date = pachet.parte(parte);
    if (!date) return r;
    Xml x(*date, parte);
    while (x.urmator())
        if (x.start() && x.este(QLatin1String("si"))) r.push_back(_fara_escape(x.text_sir()));
    return r;
}

// Per cell style: whether its number format shows dates.
std::vector<bool> stiluri_data(Pachet& pachet, const QString& parte) {
    std::vector<bool> r;
    const auto date = pachet.parte(parte);
    if (!date) return r;
    QHash<int, QString> coduri;
    std::vector<int> formate;
    Xml x(*date, parte);
    bool in_xf = false;
    while (x.urmator()) {
        if (x.este(QLatin1String("cellXfs"))) {
            in_xf = x.start();
            continue;
        }
        if (!x.start()) continue;
        if (x.este(QLatin1String("numFmt"))) {
            coduri.insert(x.atribut(QLatin1String("numFmtId")).toInt(),
                          x.atribut(QLatin1String("formatCode")));
        } else if (in_xf && x.este(QLatin1String("xf"))) {
            formate.push_back(x.atribut(QLatin1String("numFmtId")).toInt());
            x.sari();
        }
    }
    r.reserve(formate.size());
    for (const int id : formate) {
        if (auto c = coduri.constFind(id); c != coduri.cend())
            r.push_back(_format_data(*c));
        else
            r.push_back((id >= 14 && id <= 22) || id == 45 || id == 47);
    }
    return r;
}

// "B12" -> (column 1, row 12), 0-based column; nothing when it is no reference.
std::optional<std::pair<int, int>> referinta(QStringView r) {
    qsizetype i = 0;
    if (i < r.size() && r[i] == u'$') ++i;
    int64_t col = 0;
    const qsizetype l0 = i;
    while (i < r.size() && r[i].isLetter() && r[i].unicode() < 128) {
        col = col * 26 + (r[i].toUpper().unicode() - u'A' + 1);
        if (col > MAX_COLOANA) col = MAX_COLOANA + 1;
        ++i;
    }
    if (i == l0) return std::nullopt;
    if (i < r.size() && r[i] == u'$') ++i;
    const qsizetype c0 = i;
    int64_t rand = 0;
    while (i < r.size() && r[i].isDigit() && r[i].unicode() < 128) {
        rand = std::min<int64_t>(rand * 10 + (r[i].unicode() - u'0'), int64_t(MAX_RAND) + 1);
        ++i;
    }
    if (i == c0 || i != r.size() || rand == 0) return std::nullopt;
    return std::pair{static_cast<int>(col - 1), static_cast<int>(rand)};
}

[[noreturn]] void dincolo() {
    throw EroareTabel(limbi::tr("The worksheet has a cell beyond XFD1048576."));
}

// [+-]?digits with the sign and leading zeros dropped; nothing for other texts.
std::optional<QString> cifre(QStringView t) {
    qsizetype i = 0;
    const bool minus = !t.isEmpty() && t[0] == u'-';
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) ++i;
    if (i == t.size()) return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9') return std::nullopt;
    while (i + 1 < t.size() && t[i] == u'0')
        ++i;
    const QStringView c = t.mid(i);
    if (minus && c != u"0") return QStringLiteral("-") + c.toString();
    return c.toString();
}

Celula numar(const QString& v, bool data, bool din_1904) {
    const QString t = v.trimmed();
    const bool real = t.contains(u'.') || t.contains(u'e') || t.contains(u'E');
    double x = 0;
    if (!real) {
        auto c = cifre(t);
        if (!c) return t;
        if (!data) return Intreg{*c};
        x = t.toDouble();
    } else {
        const std::string s = t.toStdString();
        const char* p = s.c_str();
        if (*p == '+') ++p;
        auto [fin, ec] = std::from_chars(p, s.c_str() + s.size(), x);
        if (ec == std::errc::result_out_of_range)
            x = s.find_first_of("eE") != std::string::npos &&
                        s[s.find_first_of("eE") + 1] != '-'
                    ? (s[0] == '-' ? -HUGE_VAL : HUGE_VAL)
                    : 0.0;
        else if (ec != std::errc() || fin != s.c_str() + s.size())
            return t;
    }
    if (data)
        if (auto d = _din_serial(x, din_1904)) return *d;
    return x;
}

// A "d" cell: an ISO 8601 date, time, or both.
Celula iso(const QString& v) {
    static const QRegularExpression r(QStringLiteral(
        "\\A(?:(\\d{4})-(\\d{2})-(\\d{2}))?T?(?:(\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?"
        "(?:Z|[+-]\\d{2}:?\\d{2})?\\z"));
    const QString t = v.trimmed();
    const auto m = r.match(t);
    if (!m.hasMatch() || t.isEmpty()) return t;
    DataOra d;
    const bool are_data = m.capturedLength(1) > 0;
    const bool are_ora = m.capturedLength(4) > 0;
    if (!are_data && !are_ora) return t;
    if (are_data) {
        d.an = m.captured(1).toInt();
        d.luna = m.captured(2).toInt();
        d.zi = m.captured(3).toInt();
        if (d.an < 1 || d.luna < 1 || d.luna > 12 || d.zi < 1 || d.zi > 31) return t;
    }
    if (are_ora) {
        d.ora = m.captured(4).toInt();
        d.minut = m.captured(5).toInt();
        d.secunda = m.captured(6).toInt();
        if (d.ora > 23 || d.minut > 59 || d.secunda > 59) return t;
    }
    d.doar_ora = !are_data;
    d.doar_data = are_data && !are_ora;
    return d;
}

struct Foaie {
    const std::vector<QString>& siruri;
    const std::vector<bool>& date;
    bool din_1904 = false;
};

// The sheet's rows, each up to its last cell that is not empty.
Tabel randuri_foaie(const QByteArray& date, const QString& parte, const Foaie& f) {
    Tabel r;
    Xml x(date, parte);
    qint64 celule = 0;
    int rand = 0;
    int ultima = -1; // the column of the row's last cell
    std::vector<std::pair<int, QString>> rar;

    auto inchide_randul = [&] {
        ultima = -1;
        if (rar.empty()) return;
        if (!std::is_sorted(rar.begin(), rar.end(),
                            [](const auto& a, const auto& b) { return a.first < b.first; }))
            std::stable_sort(rar.begin(), rar.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        const int lat = rar.back().first + 1;
        celule += lat;
        if (celule > MAX_CELULE)
            throw EroareTabel(limbi::tr("The worksheet has more than {n} cells.",
                                        {{"n", static_cast<long long>(MAX_CELULE)}}));
        QStringList l;
        l.resize(lat);
        // A later cell in the same place wins.
        for (auto& [c, t] : rar)
            l[c] = std::move(t);
        rar.clear();
        r.append(std::move(l));
    };

    while (x.urmator()) {
        if (!x.start()) {
            if (x.este(QLatin1String("row"))) inchide_randul();
            if (x.este(QLatin1String("sheetData"))) break;
            continue;
        }
        if (x.este(QLatin1String("row"))) {
            inchide_randul();
            const QString rr = x.atribut(QLatin1String("r"));
            if (!rr.isEmpty()) {
                bool ok = false;
                const qlonglong n = rr.trimmed().toLongLong(&ok);
                if (!ok || n < 1)
                    throw EroareTabel(limbi::tr("The worksheet has a bad cell reference: {r}.",
                                                {{"r", rr}}));
                if (n > MAX_RAND) dincolo();
                rand = static_cast<int>(n);
            } else {
                ++rand;
                if (rand > MAX_RAND) dincolo();
            }
            continue;
        }
        if (!x.este(QLatin1String("c"))) continue;

        int col = ultima + 1;
        if (x.are_atribut(QLatin1String("r"))) {
            const QStringView ref = x.atribut_v(QLatin1String("r"));
            const auto p = referinta(ref);
            if (!p)
                throw EroareTabel(limbi::tr("The worksheet has a bad cell reference: {r}.",
                                            {{"r", ref.toString()}}));
            if (p->first >= MAX_COLOANA || p->second > MAX_RAND) dincolo();
            col = p->first;
        } else if (col >= MAX_COLOANA) {
            dincolo();
        }
        const QString tip = x.atribut(QLatin1String("t"));
        const int stil = x.atribut_v(QLatin1String("s")).toInt();
        QString v;
        bool are_v = false;
        QString inline_;
        bool are_inline = false;
        while (x.urmator() && !(x.sfarsit() && x.este(QLatin1String("c")))) {
            if (!x.start()) continue;
            if (x.este(QLatin1String("v"))) {
                v = x.text();
                are_v = true;
            } else if (x.este(QLatin1String("is"))) {
                inline_ = x.text_sir();
                are_inline = true;
            } else {
                x.sari();
            }
        }
        Celula valoare;
        if (tip == QLatin1String("inlineStr")) {
            if (are_inline) valoare = _fara_escape(inline_);
        } else if (are_v && !v.isEmpty()) {
            if (tip == QLatin1String("s")) {
                bool ok = false;
                const qlonglong i = v.trimmed().toLongLong(&ok);
                if (!ok || i < 0 || static_cast<size_t>(i) >= f.siruri.size())
                    throw EroareTabel(
                        limbi::tr("The workbook refers to a shared text that does not exist."));
                valoare = f.siruri[static_cast<size_t>(i)];
            } else if (tip == QLatin1String("str") || tip == QLatin1String("e")) {
                valoare = _fara_escape(v);
            } else if (tip == QLatin1String("b")) {
                bool ok = false;
                const qlonglong b = v.trimmed().toLongLong(&ok);
                if (ok)
                    valoare = b != 0;
                else
                    valoare = v;
            } else if (tip == QLatin1String("d")) {
                valoare = iso(v);
            } else {
                const bool e_data =
                    stil >= 0 && static_cast<size_t>(stil) < f.date.size() && f.date[stil];
                valoare = numar(v, e_data, f.din_1904);
            }
        }
        // An empty cell too moves the place of the next cell without a reference,
        // and wins over an earlier cell in its place.
        ultima = col;
        rar.emplace_back(col, _celula(valoare));
    }
    inchide_randul();
    // Trailing empty cells are not kept.
    Tabel curat;
    for (QStringList& l : r) {
        qsizetype n = l.size();
        while (n > 0 && l[n - 1].isEmpty())
            --n;
        if (n == 0) continue;
        l.resize(n);
        curat.append(std::move(l));
    }
    return curat;
}

// Days from 0001-01-01 (day 1) of a civil date.
int64_t zile_din_civil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468; // days since 1970-01-01
}

void civil_din_zile(int64_t z, int& an, int& luna, int& zi) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    zi = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    luna = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    an = static_cast<int>(y + (luna <= 2));
}

} // namespace

QString _fara_escape(const QString& t) {
    if (!t.contains(QLatin1String("_x"))) return t;
    static const QRegularExpression r(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype dupa = 0;
    auto it = r.globalMatch(t);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(t).mid(dupa, m.capturedStart() - dupa);
        out += QChar(static_cast<char16_t>(m.captured(1).toUInt(nullptr, 16)));
        dupa = m.capturedEnd();
    }
    out += QStringView(t).mid(dupa);
    return out;
}

bool _format_data(const QString& cod) {
    const QString f = cod.section(u';', 0, 0);
    static const QRegularExpression scurs(QStringLiteral("\\[(?:hh?|mm?|ss?)\\]"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (scurs.match(f).hasMatch()) return false;
    static const QRegularExpression citat(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]"));
    QString s = f;
    s.remove(citat);
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        switch (s[i].toLower().unicode()) {
        case u'd':
        case u'm':
        case u'y':
        case u'h':
        case u's':
            return true;
        default:
            break;
        }
    }
    return false;
}

std::optional<DataOra> _din_serial(double x, bool din_1904) {
    if (!std::isfinite(x) || std::fabs(x) > 4.0e6) return std::nullopt;
    double zi = std::floor(x);
    const double fractie = x - zi;
    const auto ms = static_cast<int64_t>(numere::rotunjeste_par(fractie * 86400.0 * 1000.0));
    constexpr int64_t MS_ZI = 86400000;
    DataOra d;
    if (x >= 0 && x < 1 && ms < MS_ZI) {
        d.doar_ora = true;
        d.ora = static_cast<int>(ms / 3600000);
        d.minut = static_cast<int>(ms / 60000 % 60);
        d.secunda = static_cast<int>(ms / 1000 % 60);
        return d;
    }
    if (!din_1904 && x > 0 && x < 60) zi += 1;
    const int64_t epoca = din_1904 ? zile_din_civil(1904, 1, 1) : zile_din_civil(1899, 12, 30);
    const int64_t total = (epoca + static_cast<int64_t>(zi)) * MS_ZI + ms;
    const int64_t zile = total >= 0 ? total / MS_ZI : -((-total + MS_ZI - 1) / MS_ZI);
    const int64_t rest = total - zile * MS_ZI;
    civil_din_zile(zile, d.an, d.luna, d.zi);
    if (d.an < 1 || d.an > 9999) return std::nullopt;
    d.ora = static_cast<int>(rest / 3600000);
    d.minut = static_cast<int>(rest / 60000 % 60);
    d.secunda = static_cast<int>(rest / 1000 % 60);
    return d;
}

Tabel _citeste_xlsx(QIODevice& dispozitiv, const QString& nume) {
    QuaZip zip(&dispozitiv);
    zip.setAutoClose(false);
    if (!zip.open(QuaZip::mdUnzip))
        throw EroareTabel(limbi::tr("{f} is not an XLSX workbook.", {{"f", nume}}));
    // Closed on every path, an error included.
    struct Inchide {
        QuaZip& z;
        ~Inchide() { z.close(); }
    } inchide{zip};

    Pachet pachet(zip);
    const auto radacina = prima(legaturi(pachet, QString()), QLatin1String("officeDocument"));
    if (!radacina)
        throw EroareTabel(limbi::tr("{f} is not an XLSX workbook.", {{"f", nume}}));
    const QString carte = radacina->tinta;
    const auto date_carte = pachet.parte(carte);
    if (!date_carte)
        throw EroareTabel(limbi::tr("The workbook part {p} is missing.", {{"p", carte}}));
    const auto leg = legaturi(pachet, carte);

    bool din_1904 = false;
    std::optional<QString> foaie;
    {
        Xml x(*date_carte, carte);
        while (x.urmator()) {
            if (!x.start()) continue;
            if (x.este(QLatin1String("workbookPr"))) {
                const QString v = x.atribut(QLatin1String("date1904")).trimmed();
                din_1904 = v == QLatin1String("1") ||
                           v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (x.este(QLatin1String("sheet")) && !foaie) {
                auto l = leg.constFind(x.atribut(QLatin1String("id")));
                if (l != leg.cend() && de_tipul(l->tip, QLatin1String("worksheet")))
                    foaie = l->tinta;
            }
        }
    }
    if (!foaie) throw EroareTabel(limbi::tr("The workbook has no worksheet."));

    std::vector<QString> s;
    if (auto l = prima(leg, QLatin1String("sharedStrings"))) s = siruri(pachet, l->tinta);
    std::vector<bool> d;
    if (auto l = prima(leg, QLatin1String("styles"))) d = stiluri_data(pachet, l->tinta);
    const auto date_foaie = pachet.parte(*foaie);
    if (!date_foaie)
        throw EroareTabel(limbi::tr("The workbook part {p} is missing.", {{"p", *foaie}}));
    return randuri_foaie(*date_foaie, *foaie, Foaie{s, d, din_1904});
}

} // namespace variante
