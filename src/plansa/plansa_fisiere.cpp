// Files dropped on the canvas: which dragged data is accepted, and the
// import of drawings and pictures where they fall.

#include "baza/eroare.h"
#include "limbi/limbi.h"
#include "model/poze.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <exception>

namespace plansa {

namespace {

// The suffix of a file name as the drop lists compare it: from the last
// point on, none for a name that starts with its only point or ends in one.
QString sufix(const QString& nume) {
    const qsizetype i = nume.lastIndexOf(u'.');
    if (i <= 0 || i == nume.size() - 1) return {};
    return nume.mid(i).toLower();
}

QByteArray citeste(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) throw Eroare(f.errorString());
    poze::refuza_dupa_antet(f);
    return f.readAll();
}

} // namespace

QStringList Plansa::_fisiere(const QMimeData* mime) {
    QStringList r;
    if (!mime || !mime->hasUrls()) return r;
    for (const QUrl& u : mime->urls()) {
        if (!u.isLocalFile()) continue;
        const QString cale = u.toLocalFile();
        const QString s = sufix(u.fileName());
        if (!s.isEmpty() && (FISIERE_IMPORT().contains(s) || IMAGINI().contains(s))) r.append(cale);
    }
    return r;
}

void Plansa::dragEnterEvent(QDragEnterEvent* ev) {
    if (!_fisiere(ev->mimeData()).isEmpty()) ev->acceptProposedAction();
}

void Plansa::dragMoveEvent(QDragMoveEvent* ev) {
    if (!_fisiere(ev->mimeData()).isEmpty()) ev->acceptProposedAction();
}

void Plansa::dropEvent(QDropEvent* ev) {
    const QStringList fisiere = _fisiere(ev->mimeData());
    if (fisiere.isEmpty()) return;
    ev->acceptProposedAction();
    const Punct2 p = la_lume(ev->position());
    importa_la(fisiere, p.x, p.y);
    // A drag from another program leaves that program in front.
    window()->activateWindow();
    setFocus();
}

void Plansa::importa_la(const QStringList& fisiere, double x, double y) {
    QStringList toate;
    for (const QString& cale : fisiere) {
        // Outside input: whatever one file does, the others still come in.
        const QString nume = QFileInfo(cale).fileName();
        const auto refuz = [&](const QString& err) {
            Q_EMIT ed->mesaj(
                limbi::tr("Cannot read {name}: {err}", {{"name", nume}, {"err", err}}));
        };
        QStringList noi;
        try {
            if (IMAGINI().contains(sufix(nume))) {
                if (citeste_poza && !citeste_poza(cale)) continue;
                ed->adauga_poza(citeste(cale), nume, Punct2{x, y});
                continue;
            }
            noi = ed->importa(cale);
        } catch (const Eroare& e) {
            refuz(e.mesaj());
            continue;
        } catch (const std::exception& e) {
            refuz(QString::fromUtf8(e.what()));
            continue;
        }
        QStringList pastrate;
        const std::optional<calcul::Cutie> c =
            intern::cutie_comuna(ed->calc->cutii, noi, &pastrate);
        if (!c) continue;
        const double mx = ((*c)[0] + (*c)[2]) / 2, my = ((*c)[1] + (*c)[3]) / 2;
        // Part of the import's own undo step.
        (void)ed->muta(ed->originale(pastrate), x - mx, y - my);
        toate += pastrate;
    }
    if (toate.isEmpty()) return;
    ed->selecteaza(toate);
    _asigura_vizibil(toate);
}

void Plansa::_asigura_vizibil(const QStringList& nume) {
    const std::optional<calcul::Cutie> c = intern::cutie_comuna(ed->calc->cutii, nume);
    if (!c) return;
    const QPointF a = la_ecran((*c)[0], (*c)[3]);
    const QPointF b = la_ecran((*c)[2], (*c)[1]);
    if (a.x() < 0 || a.y() < 0 || b.x() > width() || b.y() > height()) tot();
}

} // namespace plansa
