// The machine programs written where the user chooses, and what was written
// reported.

#include "panou_cam/panou_cam.h"

#include "cam/post.h"
#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace panou_cam {

namespace {

// One "?" per code point outside ASCII, so a character beyond the basic
// plane is not written twice.
QByteArray ascii(const QString& text) {
    QByteArray r;
    r.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        r.append(c < 0x80 ? static_cast<char>(c) : '?');
    return r;
}

// Extensions machine controllers take for a program. A name typed with one
// of these keeps it; any other ending (part.txt) stays part of the base name.
const QStringList& EXTENSII_PROGRAM() {
    static const QStringList e = {
        QStringLiteral(".tap"),   QStringLiteral(".nc"),  QStringLiteral(".ngc"),
        QStringLiteral(".gcode"), QStringLiteral(".gc"),  QStringLiteral(".cnc"),
        QStringLiteral(".iso"),   QStringLiteral(".mpf"), QStringLiteral(".eia"),
        QStringLiteral(".anc"),   QStringLiteral(".ptp")};
    return e;
}

// The machine-program extension a file name ends in, with its dot, as typed.
QString extensia(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    for (const QString& e : EXTENSII_PROGRAM())
        if (nume.size() > e.size() && nume.endsWith(e, Qt::CaseInsensitive))
            return nume.right(e.size());
    return {};
}

} // namespace

void DocherCAM::_salveaza() {
    const QString titlu = limbi::tr("Save the program");
    const lucrare::Lucrare luc = _lucrare();
    const auto pp = luc.postprocesor();
    if (!pp) {
        comenzi::dialoguri().avertisment(this, titlu, limbi::tr("No postprocessor was found."));
        return;
    }
    lucrare::Lucrare::Fisiere f;
    try {
        f = luc.fisiere(*ed->doc, *ed->calc, &*pp);
    } catch (const operatii::EroareArgument& e) {
        comenzi::dialoguri().avertisment(this, titlu, e.mesaj());
        return;
    }

    const QString ext = pp->extensie;
    QString dosar = _setari()->value(QStringLiteral("cam/folder")).toString();
    if (dosar.isEmpty()) dosar = ed->cale ? QFileInfo(*ed->cale).absolutePath() : QDir::homePath();
    const QString nume =
        (ed->cale ? QFileInfo(*ed->cale).completeBaseName() : limbi::tr("program")) + ext;
    const QString ales = comenzi::dialoguri().salvare(
        this, titlu, QDir(dosar).filePath(nume),
        limbi::tr("CNC program (*{ext});;All files (*)", {{QStringLiteral("ext"), ext}}));
    if (ales.isEmpty()) return;
    QString baza = ales;
    // A name typed with a program extension of its own (program.nc for a .tap
    // post) keeps it; the post's extension goes onto any other name.
    QString ext_scrisa = ext;
    if (!ext.isEmpty() && baza.endsWith(ext, Qt::CaseInsensitive)) {
        baza.chop(ext.size());
    } else if (const QString e = extensia(ales); !e.isEmpty()) {
        baza.chop(e.size());
        ext_scrisa = e;
    }

    QStringList scrise;
    qsizetype linii = 0;
    for (const auto& [sufix, text] : f.fisiere) {
        const QString cale = baza + sufix + ext_scrisa;
        // No Text mode: the line ends go out as the program holds them.
        QSaveFile out(cale);
        const QByteArray date = ascii(text);
        if (!out.open(QIODevice::WriteOnly) || out.write(date) != date.size() || !out.commit()) {
            comenzi::dialoguri().avertisment(this, titlu,
                                             limbi::tr("The file could not be written: {e}",
                                                       {{QStringLiteral("e"), out.errorString()}}));
            return;
        }
        scrise << QFileInfo(cale).fileName();
        linii += text.count(QLatin1Char('\n'));
    }
    _setari()->setValue(QStringLiteral("cam/folder"), QFileInfo(baza).absolutePath());

    double timp = 0.0;
    QStringList de_verificat;
    for (const lucrare::Rezultat& r : f.rezultate) {
        timp += r.timp;
        de_verificat += r.avertismente;
    }
    const limbi::Valori v = {{QStringLiteral("f"), scrise.join(QStringLiteral(", "))},
                             {QStringLiteral("n"), QString::number(linii)},
                             {QStringLiteral("t"), lucrare::text_timp(timp)}};
    QString rap = linii == 1 ? limbi::tr("Saved: {f}\n1 line, estimated time {t}.", v)
                             : limbi::tr("Saved: {f}\n{n} lines, estimated time {t}.", v);
    if (luc.doua_fete()) {
        QString cum;
        for (const auto& [cheie, eticheta] : lucrare::alegeri_intoarcere())
            if (cheie == luc.material.intoarcere) cum = eticheta.toLower();
        rap += QLatin1Char('\n') +
               limbi::tr("Two sides: run the side 1 files, turn the sheet over {cum}, then run "
                         "side 2.",
                         {{QStringLiteral("cum"), cum}});
        if (luc.material.reper_gauri)
            rap += QLatin1Char(' ') +
                   limbi::tr("Before turning it over, put dowels in the alignment holes.");
    } else if (scrise.size() > 1) {
        rap += QLatin1Char('\n') +
               limbi::tr("This machine has no tool changer: one file per tool, run them in order.");
    }
    if (!de_verificat.isEmpty()) {
        rap += QStringLiteral("\n\n") + limbi::tr("Check:");
        for (const QString& a : de_verificat)
            rap += QStringLiteral("\n\u2022 ") + a;
    }
    comenzi::dialoguri().informatie(this, titlu, rap);
}

} // namespace panou_cam
