/*
 * Turns one or more text post-processor files into a single JSON definition. citeste sorts a
 * file's lines into settings, variables, blocks and comments without judging them; converteste
 * reads the whole list first, rejects a file with neither header nor rapid-move lines, and then
 * builds the definition. Number formats, motion codes, line ending and numbering come from the
 * first file, while header, tool-change and footer lines pass through _linii file by file into one
 * "posturi" entry with its own tool range. Both functions append to one message list, whose
 * repeats are dropped at the end. A post::Postprocesor is constructed from the result before it is
 * returned, so an exception from there reaches the caller instead.
 */
#include "cam/import_post.h"

#include "baza/numere.h"
#include "baza/texte.h"
#include "cam/post.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace import_post {

using limbi::tr;
using model::Json;

namespace {

// With this option \w, \d and \s follow Unicode properties instead of ASCII, so names with
// accented letters match, and digits of other scripts match too and are then read by cifre.
constexpr auto UNICODE = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto FARA_CAZ =
    QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

std::string u8(const QString& s) {
    return s.toStdString();
}

// White space as the dynamic language's str.strip() sees it.
bool spatiu(char16_t c) {
    // U+FEFF is not in this set, so a byte-order mark kept by the decoder also survives curata.
    return (c >= 0x09 && c <= 0x0d) || (c >= 0x1c && c <= 0x20) || c == 0x85 || c == 0xa0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 ||
           c == 0x202f || c == 0x205f || c == 0x3000;
}

// Text made only of white space comes back empty, because the first loop then runs up to b;
// citeste relies on this to skip blank lines.
QString curata(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && spatiu(s[a].unicode()))
        ++a;
    while (b > a && spatiu(s[b - 1].unicode()))
        --b;
    return s.mid(a, b - a);
}

// The characters of `ce` removed from both ends.
QString fara_capete(const QString& s, const QString& ce) {
    qsizetype a = 0, b = s.size();
    while (a < b && ce.contains(s[a]))
        ++a;
    while (b > a && ce.contains(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

// The lines at every break the dynamic language's splitlines knows.
QStringList linii_text(const QString& t) {
    QStringList r;
    qsizetype start = 0;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i].unicode();
        const bool rupere = c == u'\n' || c == u'\r' || c == 0x0b || c == 0x0c || c == 0x1c ||
                            c == 0x1d || c == 0x1e || c == 0x85 || c == 0x2028 || c == 0x2029;
        if (!rupere) continue;
        r << t.mid(start, i - start);
        // CR LF is one break: the LF is skipped here, otherwise it would add an empty line after
        // the CR.
        if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Text that ends with a break adds no empty last line, and empty text gives no lines at all.
    if (start < n) r << t.mid(start);
    return r;
}

// Decimal digits of any script, saturated at the largest whole number.
int64_t cifre(QStringView d) {
    int64_t v = 0;
    for (const QChar c : d) {
        const int k = c.digitValue();
        // The test comes before the multiplication because signed overflow is undefined. With v =
        // 922337203685477580 a next digit 7 still fits and gives exactly the maximum, while 8
        // saturates.
        if (v > (std::numeric_limits<int64_t>::max() - k) / 10)
            return std::numeric_limits<int64_t>::max();
        v = v * 10 + k;
    }
    return v;
}

const QStringList* bloc(const Citire& pp, const char* nume) {
    return pp.blocuri.gaseste(QString::fromLatin1(nume));
}

// A block that was begun but got no quoted lines counts the same as a block that is absent.
bool fara_linii(const Citire& pp, const char* nume) {
    const QStringList* b = bloc(pp, nume);
    return !b || b->isEmpty();
}

const Variabila* variabila(const Citire& pp, const char* nume) {
    return pp.var.gaseste(QString::fromLatin1(nume));
}

// Keeps a setting that is absent (no value) apart from one that is present but empty; callers that
// treat both alike test for the empty string themselves.
std::optional<QString> setare(const Citire& pp, const char* nume) {
    if (const QString* s = pp.setari.gaseste(QString::fromLatin1(nume))) return *s;
    return std::nullopt;
}

} // namespace

// Tests each trimmed line against the forms in a fixed order, and the first that fits takes it:
// comment, script keyword, block start, quoted block line, variable, setting. A line that fits
// none is dropped silently, which is why arbitrary content still yields a record.
Citire citeste(const QString& cale) {
    // The lookahead demands a whole word, so "end" matches but "endpoint" does not.
    static const QRegularExpression lua(QStringLiteral(R"(^(?:function|local|end)(?!\w))"),
                                        UNICODE);
    static const QRegularExpression inceput(QStringLiteral(R"(^begin\s+(\w+))"), FARA_CAZ);
    static const QRegularExpression var(QStringLiteral(R"(^VAR\s+(\w+)\s*=\s*\[([^\]]*)\])"),
                                        FARA_CAZ);
    // The value group also takes spaces before the end of the line, hence the trimming when it is
    // stored. A value with a quote in its middle does not match, so that line is ignored.
    static const QRegularExpression setare_(QStringLiteral(R"re(^(\w+)\s*=\s*"?([^"]*)"?\s*$)re"),
                                            UNICODE);

    const QByteArray octeti = model::citeste_octeti(cale);
    Citire r;
    r.fisier = QFileInfo(cale).fileName();
    // Name of the block that quoted lines go to. Nothing closes a block: it stays open until the
    // next "begin", and quoted lines before the first one are dropped.
    std::optional<QString> deschis;
    // A byte-order mark stays a character of the first line, as the format's reader keeps it.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = dec.decode(octeti);
    for (const QString& bruta : linii_text(text)) {
        const QString l = curata(bruta);
        if (l.isEmpty()) continue;
        if (l.startsWith(u'+')) {
            r.comentarii << curata(l.mid(1));
            continue;
        }
        if (lua.match(l).hasMatch()) {
            r.lua = true;
            continue;
        }
        if (const auto m = inceput.match(l); m.hasMatch()) {
            deschis = m.captured(1).toUpper();
            r.blocuri.seteaza(*deschis, {}); // a second begin discards what was read for it
            continue;
        }
        // The length test keeps a lone quote, which both starts and ends with the same character,
        // from being taken as a quoted line.
        if (l.size() >= 2 && l.startsWith(u'"') && l.endsWith(u'"')) {
            // Only the two outer quotes go; spaces just inside them are part of the output line
            // and are kept.
            if (deschis) (*r.blocuri.gaseste(*deschis)) << l.mid(1, l.size() - 2);
            continue;
        }
        if (const auto m = var.match(l); m.hasMatch()) {
            // "VAR X_POSITION = [X|C| X|1.3]" gives the placeholder "[X]", mode "C", prefix " X"
            // and format "1.3". Fields left out keep the defaults of Variabila, so a missing mode
            // means "A". split returns at least one part, so parti[0] exists even for empty
            // brackets.
            const QStringList parti = m.captured(2).split(u'|');
            Variabila v;
            v.cuvant = u'[' + curata(parti[0]) + u']';
            if (parti.size() > 1) v.mod = curata(parti[1]);
            // The prefix is stored untrimmed because converteste looks for a leading space in it
            // to decide whether words are separated.
            if (parti.size() > 2) v.prefix = parti[2];
            if (parti.size() > 3) v.format = curata(parti[3]);
            r.var.seteaza(m.captured(1).toUpper(), v);
            continue;
        }
        if (const auto m = setare_.match(l); m.hasMatch())
            r.setari.seteaza(m.captured(1).toUpper(), curata(m.captured(2)));
    }
    return r;
}

// Only bracketed numbers are read and other text between them is ignored, so a setting without
// such a number gives the same CR LF as a missing one.
QString _sfarsit_linie(const std::optional<QString>& text) {
    static const QRegularExpression cod(QStringLiteral(R"(\[(\d+)\])"), UNICODE);
    QString r;
    if (text)
        for (auto it = cod.globalMatch(*text); it.hasNext();) {
            const int64_t c = cifre(it.next().capturedView(1));
            // Surrogates and values above U+10FFFF are not characters. A number too long for 64
            // bits also ends here, since cifre saturates it instead of wrapping round into the
            // valid range.
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                throw operatii::EroareArgument(
                    tr("The line ending {t} names a character code that does not exist.",
                       {{"t", *text}}));
            const char32_t ch = static_cast<char32_t>(c);
            r += QString::fromUcs4(&ch, 1);
        }
    return r.isEmpty() ? QStringLiteral("\r\n") : r;
}

// The digits after the point are read as a number, not counted: "1.3" gives 3, "1.10" gives 10,
// and "5", having no point, gives the default 3.
int64_t _zecimale(const std::optional<QString>& text) {
    static const QRegularExpression punct(QStringLiteral(R"(\.(\d+))"), UNICODE);
    if (!text) return 3;
    const auto m = punct.match(*text);
    return m.hasMatch() ? cifre(m.capturedView(1)) : 3;
}

// Unit marks and file filters are cut before white space is collapsed, since their removal leaves
// double spaces: "Router ATC (mm) (*.tap)" becomes "Router ATC". If nothing remains, the file's
// stem is returned as it is.
QString _nume_post(const Citire& pp) {
    static const QRegularExpression unitati(QStringLiteral(R"(\((?:mm|inch|inches)\))"), FARA_CAZ);
    static const QRegularExpression filtru(QStringLiteral(R"(\(\*\.[^)]*\))"), UNICODE);
    static const QRegularExpression alb(QStringLiteral(R"(\s+)"), UNICODE);
    const QString tulpina = texte::tulpina(pp.fisier);
    QString n = setare(pp, "POST_NAME").value_or(QString());
    if (n.isEmpty()) n = tulpina;
    n.remove(unitati);
    n.remove(filtru);
    n.replace(alb, QStringLiteral(" "));
    n = fara_capete(n, QStringLiteral(" _-"));
    return n.isEmpty() ? tulpina : n;
}

// Comments are searched in file order and the post-processor name last. The first text holding a
// range decides: if its numbers are too large the result is none, and later texts are not tried.
std::optional<std::pair<int64_t, int64_t>> _interval(const Citire& pp) {
    // Accepts "T1-T20" as well as "T1-20". The lookarounds reject a T inside a word and a number
    // that runs on into letters, so "T1-20mm" is no range.
    static const QRegularExpression interval(QStringLiteral(R"((?<!\w)T(\d+)\s*-\s*T?(\d+)(?!\w))"),
                                             UNICODE);
    static const QRegularExpression deschis(QStringLiteral(R"((?<!\w)T(\d+)\s*\+)"), UNICODE);
    QStringList texte_ = pp.comentarii;
    texte_ << setare(pp, "POST_NAME").value_or(QString());
    // A number beyond 32 bits counts as no range stated.
    const auto rezultat = [](int64_t a, int64_t b) -> std::optional<std::pair<int64_t, int64_t>> {
        constexpr int64_t MAX = std::numeric_limits<int32_t>::max();
        if (a > MAX || b > MAX) return std::nullopt;
        return std::pair{a, b};
    };
    for (const QString& t : texte_) {
        if (const auto m = interval.match(t); m.hasMatch())
            return rezultat(cifre(m.capturedView(1)), cifre(m.capturedView(2)));
        // An open range such as "T20+" has no stated end and is closed at 999, giving 20 to 999.
        if (const auto m = deschis.match(t); m.hasMatch())
            return rezultat(cifre(m.capturedView(1)), 999);
    }
    return std::nullopt;
}

// Looks only at the first line of the block, past an optional [N]: "[N]G00 [X]" gives "G00". A
// line that begins with another placeholder, and a null or empty block, give `implicit`.
QString _cod(const QStringList* sablon, const QString& implicit) {
    static const QRegularExpression cod(QStringLiteral(R"(^(?:\[N\])?\s*([A-Z]\d+(?:\.\d+)?))"),
                                        UNICODE);
    if (!sablon || sablon->isEmpty()) return implicit;
    const auto m = cod.match(sablon->first());
    return m.hasMatch() ? m.captured(1) : implicit;
}

// Takes the line-number placeholder out of each line, renames the file's own placeholders to ours,
// and then sorts the line: left out, put before the program, or kept. A block the file does not
// have gives an empty result without a message.
Linii _linii(const Citire& pp, const QString& nume_bloc, bool numerotat, QStringList& mesaje,
             const QString& eticheta) {
    static const QRegularExpression cuvant(QStringLiteral(R"(\[[A-Z0-9_]+\])"));
    static const std::pair<const char*, const char*> PERECHI[] = {
        {"TOOL_NUMBER", "[T]"},      {"SPINDLE_SPEED", "[S]"},    {"SAFE_Z_HEIGHT", "[SAFEZ]"},
        {"X_HOME_POSITION", "[XH]"}, {"Y_HOME_POSITION", "[YH]"}, {"Z_HOME_POSITION", "[ZH]"},
    };
    // Only placeholders spelled differently from ours need replacing. If a file's VAR for
    // TOOL_NUMBER declares [TN], [TN] becomes [T]; one that already uses [T] adds no pair.
    std::vector<std::pair<QString, QString>> traduceri;
    for (const auto& [v, al_nostru] : PERECHI)
        if (const Variabila* x = variabila(pp, v); x && x->cuvant != QLatin1String(al_nostru))
            traduceri.emplace_back(x->cuvant, QString::fromLatin1(al_nostru));

    Linii r;
    const QStringList* linii = pp.blocuri.gaseste(nume_bloc);
    if (!linii) return r;
    for (QString l : *linii) {
        // Noted before [N] is removed, because the numbering decisions below depend on it. [N] has
        // to go before the check for unknown words, since CUVINTE does not contain it and the line
        // would be left out.
        const bool cu_n = l.contains(QStringLiteral("[N]"));
        l.remove(QStringLiteral("[N]"));
        for (const auto& [strain, al_nostru] : traduceri)
            l.replace(strain, al_nostru);
        QStringList necunoscute;
        for (auto it = cuvant.globalMatch(l); it.hasNext();) {
            const QString c = it.next().captured(0);
            // This runs after the renaming, so a placeholder counts as unknown only if it still is
            // not one of ours.
            if (!CUVINTE.contains(c)) necunoscute << c;
        }
        if (!necunoscute.isEmpty()) {
            const bool de_comentariu =
                std::any_of(necunoscute.begin(), necunoscute.end(),
                            [](const QString& c) { return COMENTARII.contains(c); });
            // A bracketed comment line with a known comment placeholder is dropped without a
            // message; the flag makes converteste set a comment format for the definition instead.
            if (de_comentariu && l.contains(u'(')) {
                r.comentariu = true;
            } else {
                mesaje << tr("{b}: the line “{l}” was left out ({c} is not known here).",
                             {{"b", eticheta},
                              {"l", curata(l)},
                              {"c", necunoscute.join(QStringLiteral(", "))}});
            }
            continue;
        }
        // Header lines without [N] stand before the program only until the first kept line. For
        // "%", "[N]G90", "G17" in a numbered file, "%" goes to `inainte`, "G90" is kept, and "G17"
        // is kept with the message that it gains a number.
        if (numerotat && !cu_n && r.pastrate.isEmpty() && nume_bloc == QLatin1String("HEADER")) {
            r.inainte << l;
            continue;
        }
        if (numerotat && !cu_n)
            mesaje << tr("{b}: the line “{l}” will get a line number too.",
                         {{"b", eticheta}, {"l", curata(l)}});
        r.pastrate << l;
    }
    return r;
}

std::pair<Json, QStringList> converteste(const QStringList& cai) {
    if (cai.isEmpty()) throw operatii::EroareArgument(tr("No postprocessor file was given."));
    std::vector<Citire> pp;
    for (const QString& c : cai)
        pp.push_back(citeste(c));
    // A file passes if it has lines in either block; the check covers the whole list before any
    // conversion starts.
    for (const Citire& p : pp)
        if (fara_linii(p, "HEADER") && fara_linii(p, "RAPID_MOVE"))
            throw operatii::EroareArgument(
                tr("{f} is not a postprocessor (.pp).", {{"f", p.fisier}}));

    QStringList mesaje;
    // From here on references and pointers into `pp` are held, so the vector must not grow any
    // more: a reallocation would leave them dangling.
    const Citire& p0 = pp.front();
    // One [N] in any block of any file turns numbering on for the whole definition, even if that
    // block is not otherwise converted.
    bool numerotat = false;
    for (const Citire& p : pp)
        for (const auto& [nume, linii] : p.blocuri)
            for (const QString& l : linii)
                numerotat = numerotat || l.contains(QStringLiteral("[N]"));

    // A closing bracket or digit, then white space, then an opening bracket: "G0 [X]" and "[X]
    // [Y]" both show that words are separated, "G0[X][Y]" does not.
    static const QRegularExpression intre(QStringLiteral(R"((?:\]|\d)\s+\[)"), UNICODE);
    bool cu_spatiu = false;
    if (const Variabila* x = variabila(p0, "X_POSITION")) cu_spatiu = x->prefix.startsWith(u' ');
    if (const QStringList* r = bloc(p0, "RAPID_MOVE"))
        for (const QString& l : *r)
            cu_spatiu = cu_spatiu || intre.match(l).hasMatch();

    QStringList fisiere;
    for (const Citire& p : pp)
        fisiere << p.fisier;
    const QString lista = fisiere.join(QStringLiteral(", "));
    // `lipsa` applies only when the variable is not defined. A defined variable with an empty
    // format passes the empty text on, and _zecimale then gives 3; an undefined FEED_RATE gives 1
    // through "1.1".
    const auto format_var = [&](const char* v,
                                std::optional<QString> lipsa) -> std::optional<QString> {
        if (const Variabila* x = variabila(p0, v)) return x->format;
        return lipsa;
    };
    const QStringList* avans = bloc(p0, "FEED_MOVE");
    // Some files describe feed moves only by their first move, so the code is then taken from that
    // block.
    if (!avans || avans->isEmpty()) avans = bloc(p0, "FIRST_FEED_MOVE");

    Json d = Json::object();
    d["format"] = "qvpost";
    d["versiune"] = 1;
    d["nume"] = u8(_nume_post(p0));
    d["descriere"] = {{"ro", u8(tr("Imported from {f}.", {{"f", lista}}))},
                      {"en", u8(QStringLiteral("Imported from ") + lista + u'.')}};
    QString ext = setare(p0, "FILE_EXTENSION").value_or(QStringLiteral("tap"));
    // The leading dots go first so that exactly one is put back: "nc" and ".nc" both give ".nc".
    while (ext.startsWith(u'.'))
        ext.remove(0, 1);
    d["extensie"] = u8(u'.' + ext);
    d["sfarsit_linie"] = u8(_sfarsit_linie(setare(p0, "LINE_ENDING")));
    d["spatiu"] = cu_spatiu ? " " : "";
    d["comentariu"] = "";
    d["zecimale_coord"] = _zecimale(format_var("X_POSITION", std::nullopt));
    d["zecimale_avans"] = _zecimale(format_var("FEED_RATE", QStringLiteral("1.1")));
    d["coduri"] = {{"rapid", u8(_cod(bloc(p0, "RAPID_MOVE"), QStringLiteral("G00")))},
                   {"avans", u8(_cod(avans, QStringLiteral("G01")))},
                   {"arc_orar", u8(_cod(bloc(p0, "CW_ARC_MOVE"), QStringLiteral("G02")))},
                   {"arc_trig", u8(_cod(bloc(p0, "CCW_ARC_MOVE"), QStringLiteral("G03")))}};
    d["lipire_scoate"] = "M30";
    d["posturi"] = Json::array();

    if (pp.size() > 1) {
        // The longest run all names begin with, by code points.
        QStringList nume;
        for (const Citire& p : pp)
            nume << _nume_post(p);
        QString comun = nume.front();
        for (const QString& n : nume) {
            // The comparison goes by UTF-16 units and shortens `comun` name after name: "Mill_A"
            // and "Mill_B" leave "Mill_", which trimming turns into "Mill".
            qsizetype k = 0;
            while (k < comun.size() && k < n.size() && comun[k] == n[k])
                ++k;
            // Two different characters outside the BMP can share their high surrogate; stepping
            // back one unit avoids leaving half a character at the end.
            if (k > 0 && comun[k - 1].isHighSurrogate()) --k;
            comun.truncate(k);
        }
        comun = fara_capete(comun, QStringLiteral(" _-"));
        // A common part under three characters is too short to name the set, so the first file's
        // name set above stays.
        if (texte::lungime(comun) >= 3) d["nume"] = u8(comun);
    }

    if (numerotat) {
        // An absent or empty setting gives `implicit` and a fraction is cut towards zero ("10.5"
        // gives 10). Text that is not a number, or a value outside 32 bits, stops the conversion
        // with an error; the range is tested before the cast because converting a double that does
        // not fit is undefined.
        const auto numar = [&](const char* s, int64_t implicit) -> int64_t {
            const auto v = setare(p0, s);
            if (!v || v->isEmpty()) return implicit;
            const auto x = numere::real_din_text(*v);
            const double t = x ? std::trunc(*x) : 0.0;
            if (!x || t < std::numeric_limits<int32_t>::min() ||
                t > std::numeric_limits<int32_t>::max())
                throw operatii::EroareArgument(
                    tr("{f}: the setting {s} is not a number that can be used ({v}).",
                       {{"f", p0.fisier}, {"s", QString::fromLatin1(s)}, {"v", *v}}));
            return static_cast<int64_t>(t);
        };
        const Variabila* ln = variabila(p0, "LINE_NUMBER");
        Json n = Json::object();
        // The file's number prefix is trimmed and "{n}" appended, so a prefix "N", or no
        // LINE_NUMBER variable at all, gives "N{n}".
        n["format"] = u8(curata(ln ? ln->prefix : QStringLiteral("N")) + QStringLiteral("{n}"));
        n["start"] = numar("LINE_NUMBER_START", 0);
        n["pas"] = numar("LINE_NUMBER_INCREMENT", 10);
        n["numara_nenumerotate"] = true;
        d["numerotare"] = std::move(n);
    }

    if (fara_linii(p0, "CW_ARC_MOVE") && fara_linii(p0, "FIRST_CW_ARC_MOVE")) {
        d["arce"] = false;
        mesaje << tr("The postprocessor has no arcs: arcs are written as short lines.");
    } else if ((variabila(p0, "ARC_CENTRE_I_ABS_POSITION") ||
                variabila(p0, "ARC_CENTRE_J_ABS_POSITION")) &&
               !variabila(p0, "ARC_CENTRE_I_INC_POSITION")) {
        mesaje << tr(
            "The arcs use absolute centres (I, J); Quilvane writes them relative to the start "
            "point. Check the controller setting (e.g. G91.1) before cutting.");
    }
    QString unitati = setare(p0, "UNITS").value_or(QString());
    if (unitati.isEmpty()) unitati = QStringLiteral("MM");
    // Nothing is scaled here; the kept lines are taken over as they stand, so the user is only
    // told to look at the unit codes in them.
    if (unitati.toUpper().startsWith(QStringLiteral("INCH")))
        mesaje << tr(
            "The postprocessor is in inches; Quilvane writes millimetres. Check G20/G21 in the "
            "start block.");
    bool toate_axele = false;
    for (const char* v : {"X_POSITION", "Y_POSITION", "Z_POSITION"}) {
        const Variabila* x = variabila(p0, v);
        // Mode "A" on a single axis is enough. An axis without a variable counts as "C", whereas a
        // variable that states no mode counts as "A" through the default in Variabila.
        toate_axele =
            toate_axele || (x ? x->mod : QStringLiteral("C")).toUpper() == QLatin1String("A");
    }
    if (toate_axele)
        mesaje << tr(
            "The postprocessor writes X Y Z on every line; Quilvane writes only what changes (the "
            "machine moves the same).");

    // Tool ranges given out so far, against which later files are tested for overlap.
    std::vector<std::pair<int64_t, int64_t>> luate;
    // The first file's lines before the program. It stays empty if that file has none, so a later
    // file that does have some is still reported.
    QStringList inceput;
    for (size_t k = 0; k < pp.size(); ++k) {
        const Citire& p = pp[k];
        const QString& f = p.fisier;
        if (p.lua)
            mesaje << tr("{f}: it has script functions (Lua); they cannot be converted.",
                         {{"f", f}});
        const Linii h = _linii(p, QStringLiteral("HEADER"), numerotat, mesaje, f);
        const Linii t = _linii(p, QStringLiteral("TOOLCHANGE"), numerotat, mesaje, f);
        const Linii s = _linii(p, QStringLiteral("FOOTER"), numerotat, mesaje, f);
        // A comment line in any one file turns comments on for the whole definition, since the
        // format is a single entry shared by all of them.
        if (h.comentariu || t.comentariu || s.comentariu) d["comentariu"] = "({text})";
        if (k == 0) {
            if (!h.inainte.isEmpty()) {
                inceput = h.inainte;
                d["inceput"] = Json::array();
                for (const QString& l : inceput)
                    d["inceput"].push_back(u8(l));
            }
        } else if (h.inainte != inceput) {
            mesaje << tr("{f}: the lines before the program are taken from the first file.",
                         {{"f", f}});
        }

        auto interval = _interval(p);
        // Both ends belong to a range, so 1-20 and 20-40 overlap: 20 <= 20 and 1 <= 40.
        const bool suprapus =
            interval && std::any_of(luate.begin(), luate.end(), [&](const auto& x) {
                return interval->first <= x.second && x.first <= interval->second;
            });
        if (!interval || suprapus) {
            if (pp.size() == 1) {
                // With a single file there is nothing to tell apart, so it gets the default range
                // without a message.
                interval = std::pair<int64_t, int64_t>{1, 99};
            } else {
                // Each file has its own block of a hundred by position: the second one (k = 1)
                // gets 101 to 199.
                const int64_t a = 100 * static_cast<int64_t>(k) + 1;
                interval = std::pair{a, a + 98};
                mesaje << tr("{f}: tools T{a}-T{b}; set the real range in the editor.",
                             {{"f", f},
                              {"a", static_cast<long long>(a)},
                              {"b", static_cast<long long>(a + 98)}});
            }
        }
        luate.push_back(*interval);

        const auto lista_json = [](const QStringList& l) {
            Json a = Json::array();
            for (const QString& x : l)
                a.push_back(u8(x));
            return a;
        };
        Json b = Json::object();
        b["nume"] = u8(_nume_post(p));
        b["scule"] = {interval->first, interval->second};
        // The home-position message further down quotes these three values, so the two must change
        // together.
        b["z_home"] = 40.0;
        b["x_home"] = 0.0;
        b["y_home"] = 0.0;
        b["inceput"] = lista_json(h.pastrate);
        b["schimbare"] = lista_json(t.pastrate);
        b["sfarsit"] = lista_json(s.pastrate);
        d["posturi"].push_back(std::move(b));

        // Only kept lines count here; without one of the three home placeholders in them the
        // default position has no use worth reporting.
        bool acasa = false;
        for (const QStringList* l : {&h.pastrate, &t.pastrate, &s.pastrate})
            for (const QString& x : *l)
                acasa = acasa || x.contains(QStringLiteral("[XH]")) ||
                        x.contains(QStringLiteral("[YH]")) || x.contains(QStringLiteral("[ZH]"));
        if (acasa)
            mesaje << tr(
                "{f}: the home position (XH YH ZH) is X0 Y0 Z40; change it in the editor if the "
                "machine needs another one.",
                {{"f", f}});
        // Blocks in BLOCURI are used and those in FARA_EFECT are dropped on purpose; only names
        // outside both sets are reported.
        for (const auto& [nume, linii] : p.blocuri)
            if (!BLOCURI.contains(nume) && !FARA_EFECT.contains(nume))
                mesaje << tr("{f}: the block {b} is not used.", {{"f", f}, {"b", nume}});
    }
    const QString nl = QString::fromStdString(d["sfarsit_linie"].get<std::string>());
    // Compares the resolved characters, not the setting's text, so a file without the setting
    // agrees with one that says "[13][10]". An invalid code in a later file raises its error here.
    for (size_t k = 1; k < pp.size(); ++k)
        if (_sfarsit_linie(setare(pp[k], "LINE_ENDING")) != nl)
            mesaje << tr("The files have different line endings; the first one is used.");

    (void)post::Postprocesor(d);
    // Drops repeats but keeps the order of first appearance. Repeats do occur: the line-ending
    // message, for instance, names no file and is added once for every file that differs.
    QStringList unice;
    for (const QString& m : mesaje)
        if (!unice.contains(m)) unice << m;
    return {std::move(d), unice};
}

} // namespace import_post
