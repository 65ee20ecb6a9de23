#pragma once

// The command search: a popup over the main window that finds any command of
// its menu bar by a few letters of its name, menu path or status tip,
// whatever the accents and case, and runs it.

#include <QAction>
#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMainWindow;
class QMenuBar;

namespace comenzi {

inline constexpr int MAX_RECENTE = 8;
// Rows shown for one query at most.
inline constexpr int MAX_RANDURI = 60;
// Object name of a submenu that the search leaves out with all below it.
inline const QString FARA_CAUTARE = QStringLiteral("fara_cautare");

// One command of the menu bar and the menu titles that lead to it.
struct Comanda {
    QPointer<QAction> actiune;
    QString cale;
};

// The commands run from a popup, last run first; one list per process,
// never stored. A destroyed action drops out.
extern QList<QPointer<QAction>> _recente;

// The matching form of a text: no "&", no accents or other combining marks,
// lower case.
QString _simplu(const QString& t);

// Every command reachable from the menu bar, depth first in menu order, each
// once with the path of its first place.
std::vector<Comanda> actiuni_din(QMenuBar* meniu_bar);

class CautareComenzi : public QDialog {
    Q_OBJECT

public:
    explicit CautareComenzi(QMainWindow* fereastra);
    ~CautareComenzi() override;

    // Fresh commands, placed over the window, empty query, shown.
    void deschide();
    void filtreaza(const QString& text);
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void ruleaza(QListWidgetItem* it);

    QMainWindow* fereastra;
    QLineEdit* e = nullptr;
    QListWidget* l = nullptr;
    std::vector<Comanda> toate;
};

// The style sheet of the popup.
QString _stil();

// The key that runs `a`: its own, or that of the hidden action `tasta_in`
// names for it, which holds the key of an entry whose key may do something
// else (the Line tool's L aligns a multiple selection).
QKeySequence tasta_afisata(const QAction* a);
void tasta_in(QAction* a, QAction* tasta);

// A menu that shows such a key beside its entry, as it shows an entry's own.
class MeniuCuTaste : public QMenu {
public:
    using QMenu::QMenu;
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

// What a command or a page whose work is not part of the program yet
// answers: "{nume} is not available yet.", translated.
QString nedisponibil(const QString& nume);
// That answer as the grey text of a page that stands in for its panel.
QLabel* eticheta_nedisponibila(const QString& nume);
// Fills a modal window that stands in for one not built yet: that grey text
// and a Close button, which ends it rejected.
void dialog_nedisponibil(QDialog& d, const QString& nume);

} // namespace comenzi
