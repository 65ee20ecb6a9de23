#pragma once

// The shortcut registry and the Keyboard Shortcuts dialog. A shortcut lives on
// its QAction alone; the registry knows each command's name and the key it
// came with, and keeps the user's keys in the settings store as the
// differences from those.

#include "baza/dict.h"

#include <QAction>
#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialogButtonBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QSettings;
class QTableWidget;

namespace scurtaturi {

// Settings key of the saved keys: a JSON object from code to key text.
inline const QString CHEIE = QStringLiteral("scurtaturi");

// Code (or any name) -> key text in the portable form ("" for none).
using Taste = DictOrdonat<QString, QString>;
// Key text -> the codes that use it, in walking order.
using Conflicte = DictOrdonat<QString, QStringList>;
// The window's tooltip builder: name, key text (none for no key), description.
using Sfat = std::function<QString(const QString& nume, const std::optional<QString>& tasta,
                                   const QString& descriere)>;

// The key text of a sequence, as stored and compared.
inline QString text_tasta(const QKeySequence& k) {
    return k.toString(QKeySequence::PortableText);
}

struct Inregistrare {
    QString nume;
    QPointer<QAction> actiune;
    QString tasta; // the key it came with
};

// The keys given to two or more codes, in the order of their first use;
// empty key texts are never in conflict.
Conflicte conflicte(const Taste& taste);

// JSON object text of the map, members in its order: ", " and ": " as
// separators, non-ASCII characters as \u escapes.
QString _obiect_json(const Taste& taste);

class Scurtaturi {
public:
    explicit Scurtaturi(QSettings& setari, Sfat sfat = {});

    // The name loses its "&" marks; the action's shortcut now is its built-in key.
    void adauga(const QString& cod, const QString& nume, QAction* actiune);
    QString curenta(const QString& cod) const;
    void pune(const QString& cod, const QString& tasta);
    // The stored changes; anything unreadable counts as none.
    Taste salvate() const;
    void aplica_salvate();
    // Stores the differences from the built-in keys and applies the changed keys.
    void salveaza(const Taste& noi);

    QSettings* setari;
    Sfat sfat;
    DictOrdonat<QString, Inregistrare> lista;
};

class DialogScurtaturi : public QDialog {
    Q_OBJECT

public:
    explicit DialogScurtaturi(Scurtaturi& registru, QWidget* parent = nullptr);
    ~DialogScurtaturi() override;

    // The key of every row, in row order.
    Taste taste() const;
    void _verifica();
    void _filtreaza(const QString& text);
    void _sterge_aleasa();
    void _implicite();
    void _ok();

    Scurtaturi& s;
    QLineEdit* cauta = nullptr;
    QTableWidget* tab = nullptr;
    QStringList coduri;
    DictOrdonat<QString, QKeySequenceEdit*> campuri;
    QLabel* eroare = nullptr;
    QDialogButtonBox* butoane = nullptr;
};

} // namespace scurtaturi
