#pragma once

// The Variants from a Table dialog: one variant of the open drawing per row
// of its table, each change stored in the drawing as one undo step, every
// row checked and the current one previewed, rows imported from a table
// file, and the two outputs: one drawing with every variant, or files for
// each variant.

#include "baza/dict.h"
#include "comenzi/celule.h"
#include "comenzi/dialoguri.h"
#include "model/model.h"
#include "schimb/export_vector.h"
#include "variante/variante.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QTableWidget;
class QTimer;
class QVBoxLayout;

namespace editor {
class Editor;
}

namespace fereastra_variante {

inline const QString VERDE = QStringLiteral("#2e7d32");
inline const QString ROSU = QStringLiteral("#c0392b");
inline const QString GRI = QStringLiteral("#8a8a8a");
inline constexpr int COL_NUME = 0;
inline constexpr int COL_BUC = 1;
inline constexpr QSize PREVIZ{300, 220};

// The program's common settings store; a new object on every call.
std::unique_ptr<QSettings> _setari();

// What the dialog needs of the window that opens it, so that its library
// does not depend on the window's.
class Gazda {
public:
    virtual ~Gazda() = default;
    virtual editor::Editor& ed() = 0;
    virtual comenzi::Dialoguri& dialoguri() = 0;
    // The window's title refreshed (the drawing is now modified).
    virtual void titlu() = 0;
    // Opens the drawing with all variants, its pieces and sheet selected.
    virtual void deschide_variante(const QString& cale, const std::optional<QString>& placa) = 0;
};

// Paints the drawing's own value of a column in grey italics inside an empty cell.
class _Implicit : public comenzi::DelegatCelule {
public:
    _Implicit(QHash<int, QString> implicite, QAbstractItemView* parinte, Aplica aplica = {});
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;

    QHash<int, QString> implicite;
};

// One row evaluated: its errors, its size, and its variant's editor.
struct Evaluare {
    QStringList erori;
    std::optional<std::pair<double, double>> marime;
    std::shared_ptr<editor::Editor> ed;
    // The painter layers of the preview, built the first time it is shown.
    mutable std::shared_ptr<const export_vector::Straturi> straturi;
};

class DialogVariante : public QDialog {
public:
    DialogVariante(Gazda& app, QWidget* parinte = nullptr);
    ~DialogVariante() override;

    Gazda& app;
    editor::Editor& ed;
    QStringList cols;
    QHash<QString, Evaluare> _cache;
    QTableWidget* tabel = nullptr;
    QLabel* rezumat = nullptr;
    QLabel* previz = nullptr;
    QLabel* detalii = nullptr;
    QTimer* _timer = nullptr;
    QCheckBox* cu_placa = nullptr;
    QDoubleSpinBox* placa_l = nullptr;
    QDoubleSpinBox* placa_h = nullptr;
    DictOrdonat<QString, QCheckBox*> feluri;

    // The empty-state page, when the drawing has nothing to vary.
    void _gol(QVBoxLayout* v);

    // ---- rows ----
    // `unde` < 0 appends. `legatura`: the stored row it stands for, or -1.
    void _rand_nou(const variante::Rand& r, int unde = -1, int legatura = -1);
    void _umple(const std::vector<variante::Rand>& randuri);
    variante::Rand _rand(int i) const;
    std::vector<variante::Rand> randuri() const;
    void _schimbat();
    void _salveaza();
    QList<int> _alese() const;
    void _adauga();
    void _duplica();
    void _sterge();

    // ---- outputs ----
    QGroupBox* _grup_iesire();
    static QDoubleSpinBox* _mm(double valoare);
    std::optional<std::vector<variante::Rand>> _de_facut(const QString& titlu);
    void _toate();
    void _fisiere();

    void _importa();

    // ---- check and preview ----
    const Evaluare& _calcul(const variante::Rand& r);
    void _verifica();
    void _arata();
    // The variant's drawing on white, as the drawing export paints it.
    static QImage _poza(const editor::Editor& ev);
    // The variant's painter layers; none when the export refuses the drawing.
    static export_vector::Straturi _straturi(const editor::Editor& ev);
    // The layers upright and centred on a white PREVIZ picture, 14 pixels
    // clear on every side, every outline at least 1.2 pixels wide.
    static QImage _pictura(const export_vector::Straturi& straturi);

    void done(int r) override;

private:
    comenzi::Dialoguri& dlg();
};

// A width or height as the check and the preview show it: one decimal,
// ties to even, six significant digits.
QString _mm_text(double x);

} // namespace fereastra_variante
