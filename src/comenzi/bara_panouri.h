#pragma once

// The panel bar: one panel page at a time under a title line, beside a column
// of self-painted panel buttons. Which panels have a button is the user's
// choice, kept in the settings store; panels that later become defaults join
// that choice once.

#include "baza/dict.h"
#include "limbi/tema.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QSettings;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;

namespace bara_panouri {

// The panels in the bar by default, in bar order.
inline const QStringList IMPLICIT = {QStringLiteral("proprietati"), QStringLiteral("transformare"),
                                     QStringLiteral("aliniere"),    QStringLiteral("shaping"),
                                     QStringLiteral("nesting"),     QStringLiteral("parametric_d"),
                                     QStringLiteral("cam"),         QStringLiteral("ai")};
// The panels known before the settings kept a list of them.
inline const QStringList STIUTE_VECHI = IMPLICIT.mid(0, 6);
inline constexpr int LATIME_BUTON = 92;
inline constexpr int LUCIU_LA_MS = 12000;
// Border of every checked panel button; defined after tema's colours, so that
// it is made from them while the module loads.
inline const QColor ACCENT{tema::ACCENT};

inline const QString CHEIE_IN_BARA = QStringLiteral("panouri/in_bara");
inline const QString CHEIE_STIUTE = QStringLiteral("panouri/stiute");

// A fresh handle on the program's settings store at every call, so that a
// second bar (or a second run) sees what the first one wrote.
std::unique_ptr<QSettings> _setari();

// The text of a JSON array of texts, items separated by a comma and a blank.
QString _lista_json(const QStringList& chei);

class ButonPanou : public QAbstractButton {
    Q_OBJECT

public:
    // `metal` is empty for the plain look, else "aur" or "argint".
    ButonPanou(const QString& cheie, const QString& titlu, const QString& icon,
               const QString& metal = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Starts one shine when the button has a metal look, is visible and is
    // not shining already.
    void luceste();
    void _pune_luciu(double v);
    QFont _font_text() const;

    QString cheie;
    QString metal;
    bool _sub = false;
    double _luciu = -1.0;
    QVariantAnimation* _anim = nullptr;

protected:
    void enterEvent(QEnterEvent* ev) override;
    void leaveEvent(QEvent* ev) override;
    void paintEvent(QPaintEvent* ev) override;
};

class BaraPanouri : public QWidget {
    Q_OBJECT

public:
    explicit BaraPanouri(QWidget* parent = nullptr);

    // `titlu` is shown as given (already translated); `icon` names an icon of
    // the icon set; `metal` as for ButonPanou. Every panel before `gata`.
    void adauga(const QString& cheie, const QString& titlu, const QString& icon, QWidget* widget,
                const QString& metal = QString());
    // After the last `adauga`: restores the stored choice, shows its first
    // panel and stores the choice back.
    void gata();
    QStringList in_bara() const;
    void seteaza_in_bara(const QString& cheie, bool da);
    // Shows a panel, putting it into the bar first; an unknown key does nothing.
    void arata(const QString& cheie);
    std::optional<QString> curent() const { return _curent; }
    void _implicit();
    void _luceste();

    DictOrdonat<QString, QWidget*> pagini;
    DictOrdonat<QString, ButonPanou*> butoane;
    DictOrdonat<QString, QAction*> actiuni;
    QStringList _ordine;
    QLabel* titlu = nullptr;
    QStackedWidget* stiva = nullptr;
    QVBoxLayout* cv = nullptr;
    QToolButton* plus = nullptr;
    QMenu* meniu = nullptr;
    QTimer* _ceas = nullptr;
    std::optional<QString> _curent;

Q_SIGNALS:
    void schimbat(const QString& cheie);

private:
    void _scrie_in_bara();
};

} // namespace bara_panouri
