#pragma once

// A cutting list read from a table becomes named rectangles beside the
// drawing, with their names and notes fitted inside on a text layer: the
// column roles, the part records, placing, naming, texts, and the dialog
// that maps the table's columns.

#include "baza/dict.h"
#include "variante/variante.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QTableWidget;

namespace editor {
class Editor;
}
namespace model {
class MultimeNume;
}

namespace lista_piese {

inline const QStringList ROLURI = {QStringLiteral("nume"), QStringLiteral("lungime"),
                                   QStringLiteral("latime"), QStringLiteral("buc"),
                                   QStringLiteral("text")};
const QSet<QString>& ANTET_LUNGIME();
const QSet<QString>& ANTET_LATIME();
const QSet<QString>& ANTET_TEXT();

inline constexpr double H_TEXT = 20.0;
inline constexpr double REL_TEXT = 0.7;
inline constexpr double MARGINE_TEXT = 0.85;
inline constexpr double H_MAX_TEXT = 80.0;
inline constexpr double DISTANTA_TEXT = 2.0;
inline constexpr int64_t MAX_PIESE = 5000;
inline const QStringList ASEZARI = {QStringLiteral("randuri"), QStringLiteral("coloane"),
                                    QStringLiteral("marime")};

// One part: name, size along X, size along Y, quantity (at least 1), notes.
struct Piesa {
    QString nume;
    double L = 0;
    double l = 0;
    int64_t buc = 1;
    QString text;
    bool operator==(const Piesa&) const = default;
};

// Role -> 0-based column.
using Harta = DictOrdonat<QString, int>;

// Diacritics removed, trimmed, lower case, only a-z and 0-9 kept.
QString _cheie(const QString& a);
// The column of each role: remembered header texts, remembered columns,
// then the header words; the first column that names a role wins.
Harta ghiceste(const QStringList& antet, const DictOrdonat<QString, QString>& tinut = {},
               const DictOrdonat<QString, int>& coloane = {}, std::optional<int> n_col = {});
// A cell as a number: blanks inside dropped, one lone comma a decimal
// point. Nothing for anything else ("inf", "nan", hex, separators).
std::optional<double> _numar(const QString& v);
bool are_antet(const variante::Tabel& tabel, const Harta& harta);
// The parts and one error line per bad row.
std::pair<std::vector<Piesa>, QStringList> piese(const variante::Tabel& tabel, const Harta& harta,
                                                 bool antet = true);

// One piece placed: its name, lower-left corner, sizes, label and notes.
struct Asezata {
    QString nume;
    double x = 0, y = 0;
    double L = 0, l = 0;
    QString eticheta;
    QString text;
    bool operator==(const Asezata&) const = default;
};

std::vector<Asezata> aseaza(const std::vector<Piesa>& lista, double distanta = variante::DISTANTA,
                            double latime_rand = variante::LATIME_RAND, double x0 = 0.0,
                            double y0 = 0.0, const QString& asezare = QStringLiteral("marime"));
// A valid formula name made of the text and not in `folosite`, added to it.
QString nume_forma(const QString& text, model::MultimeNume& folosite);

// The default font's measures at the design size.
struct Metrica {
    std::shared_ptr<QFontMetricsF> fm;
    double cap = 0;
    double jos = 0;
};
Metrica _metrica();

// One text line placed in a part: offsets from its lower-left corner,
// height, angle (0 or 90), text.
struct TextPiesa {
    double x = 0, y = 0, h = 0;
    int a = 0;
    QString text;
    bool operator==(const TextPiesa&) const = default;
};

std::vector<TextPiesa> text_in_piesa(const QStringList& linii, double L, double l,
                                     double h_max = H_TEXT,
                                     const std::optional<Metrica>& metrica = std::nullopt,
                                     bool lipit = false);
std::vector<TextPiesa> _text_lipit(const QStringList& linii, double L, double l, double h_max,
                                   const Metrica& metrica);

// The parts added to the drawing in one undo step; the names of the new rectangles.
QStringList adauga(editor::Editor& ed, const std::vector<Piesa>& lista, const QString& layer,
                   double distanta = variante::DISTANTA, const QString& layer_text = QString(),
                   bool scrie_nume = true, double h_text = H_TEXT, bool lipit = false,
                   const QString& asezare = QStringLiteral("marime"));

// Notes split like the dynamic language's splitlines.
QStringList _linii(const QString& text);

// ---------------------------------------------------------------------------
// The dialog

std::unique_ptr<QSettings> _setari();
// 0 -> "A", 25 -> "Z", 26 -> "AA".
QString _litera(int i);

class DialogListaPiese : public QDialog {
public:
    DialogListaPiese(variante::Tabel tabel, const QString& nume_fisier, QWidget* parinte,
                     const QString& layer_text);
    ~DialogListaPiese() override;

    variante::Tabel tabel;
    DictOrdonat<QString, QComboBox*> c;
    QLineEdit* prefix = nullptr;
    QCheckBox* antet = nullptr;
    QDoubleSpinBox* distanta = nullptr;
    QComboBox* asezare = nullptr;
    QCheckBox* scrie_nume = nullptr;
    QComboBox* marime = nullptr;
    QDoubleSpinBox* h_text = nullptr;
    QLabel* _eticheta_h = nullptr;
    QHash<int, double> _h;
    std::optional<int> _mod_h;
    QString layer_text;
    QLabel* info_text = nullptr;
    QTableWidget* prev = nullptr;
    QLabel* rezumat = nullptr;
    QPushButton* b_ok = nullptr;
    std::vector<Piesa> lista;

    Harta harta() const;
    QString fel_asezare() const;
    bool lipit() const;
    bool are_text() const;
    void _mod_marime(int i);
    void _actualizeaza();
    void _ok();
};

} // namespace lista_piese
