// Canvas interaction: what the mouse, keyboard and drop handling build on.

#include "plansa/plansa.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace plansa {

namespace {

// The suffix of a file name as the drop lists compare it: from the last
// point on, none for a name that starts with its only point or ends in one.
QString sufix(const QString& nume) {
    const qsizetype i = nume.lastIndexOf(u'.');
    if (i <= 0 || i == nume.size() - 1) return {};
    return nume.mid(i).toLower();
}

} // namespace

// Least form until the mouse handling exists: only the ghosts follow the
// selection. The rest of the selection-dependent state (selected nodes, the
// envelope edit, rotation mode and centre, `_sel_mod`) joins it there.
void Plansa::_selectie_noua() {
    _scoate_fantome(QSet<QString>(ed->selectie.cbegin(), ed->selectie.cend()));
    update();
}

// Least forms until the mouse and key handling is built: only a running
// calibration takes the left presses, follows the mouse and ends on Escape.
void Plansa::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::LeftButton && _calibrare) {
        _click_calibrare(ev->position());
        return;
    }
    QWidget::mousePressEvent(ev);
}

void Plansa::mouseMoveEvent(QMouseEvent* ev) {
    _mouse_ecran = ev->position();
    if (_calibrare) {
        _curent = prinde(ev->position());
        update();
        return;
    }
    QWidget::mouseMoveEvent(ev);
}

void Plansa::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape && _calibrare) {
        _calibrare.reset();
        _curent.reset();
        setCursor(unealta == SELECTIE ? Qt::ArrowCursor : Qt::CrossCursor);
        update();
        return;
    }
    QWidget::keyPressEvent(ev);
}

std::optional<calcul::Cutie> Plansa::_cutie_selectie() {
    const int64_t numar = ed->calc->numar;
    if (_cutie_sel && _cutie_sel->numar == numar && _cutie_sel->selectie == ed->selectie)
        return _cutie_sel->cutie;
    std::optional<calcul::Cutie> r;
    const auto& cutii = ed->calc->cutii;
    for (const QString& n : ed->selectie) {
        const auto it = cutii.constFind(n);
        if (it == cutii.cend()) continue;
        if (!r) {
            r = *it;
            continue;
        }
        (*r)[0] = std::min((*r)[0], (*it)[0]);
        (*r)[1] = std::min((*r)[1], (*it)[1]);
        (*r)[2] = std::max((*r)[2], (*it)[2]);
        (*r)[3] = std::max((*r)[3], (*it)[3]);
    }
    _cutie_sel = CutieSelectie{numar, ed->selectie, r};
    return r;
}

// The handles come with the selection tool's gestures.
void Plansa::_manere(QPainter&) {}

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

} // namespace plansa
