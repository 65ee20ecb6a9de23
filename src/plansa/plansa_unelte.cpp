// Drawing tools: choosing the current tool and the dimension mode.

#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QGuiApplication>

namespace plansa {

using namespace intern;

Qt::KeyboardModifiers _taste_tinute() {
    return QGuiApplication::keyboardModifiers();
}

bool _din_centru() {
    return _taste_tinute() & Qt::ShiftModifier;
}

void Plansa::seteaza_unealta(const QString& u) {
    // Leaving the polyline, or clicking its own tool again, keeps what was clicked.
    _termina_poli(false);
    if (u != NODURI) _scoate_fantome();
    unealta = u;
    _curent.reset();
    _cota_puncte.clear();
    _de_sters.reset();
    setCursor(u == SELECTIE || u == NODURI ? Qt::ArrowCursor : Qt::CrossCursor);
    Q_EMIT unealta_schimbata(u);
    Q_EMIT ed->mesaj(AJUTOR_UNELTE().valoare(u));
    update();
}

QString Plansa::_mod_cota() const {
    if (unealta == UNGHI) return QStringLiteral("u");
    // The angle belongs to its own tool; a stored "u" leaves the choice to the pointer.
    return cota_mod == u"u" ? QStringLiteral("auto") : cota_mod;
}

void Plansa::seteaza_cota_mod(const QString& mod) {
    cota_mod = mod;
    _cota_puncte.clear();
    _curent.reset();
    update();
}

} // namespace plansa
