#pragma once

// The editing pages of the panel bar (dockers) and the table from which the
// main window builds them, in bar order. Every page is a small form over the
// window's editor and canvas.

#include <QString>
#include <QWidget>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace editor {
class Editor;
}
namespace plansa {
class Plansa;
}

namespace andocari {

// The base of every editing page: the editor and canvas it works on and
// the layout into which the page stacks its controls from the top.
class _Docher : public QWidget {
    Q_OBJECT

public:
    _Docher(editor::Editor& ed, plansa::Plansa& plansa);

    // The closing stretch, which keeps the controls packed at the top.
    void _gata();

    editor::Editor* ed;
    plansa::Plansa* pl;
    QVBoxLayout* lay;

protected:
    // The grey line of a page whose work is not part of the program yet.
    void _nedisponibil(const QString& titlu);
};

class DocherTransformare : public _Docher {
    Q_OBJECT

public:
    DocherTransformare(editor::Editor& ed, plansa::Plansa& plansa);
};

class DocherAliniere : public _Docher {
    Q_OBJECT

public:
    DocherAliniere(editor::Editor& ed, plansa::Plansa& plansa);
};

class DocherRepetare : public _Docher {
    Q_OBJECT

public:
    DocherRepetare(editor::Editor& ed, plansa::Plansa& plansa);
};

class DocherShaping : public _Docher {
    Q_OBJECT

public:
    DocherShaping(editor::Editor& ed, plansa::Plansa& plansa);
};

class DocherColturi : public _Docher {
    Q_OBJECT

public:
    DocherColturi(editor::Editor& ed, plansa::Plansa& plansa);
};

class DocherPotrivire : public _Docher {
    Q_OBJECT

public:
    DocherPotrivire(editor::Editor& ed, plansa::Plansa& plansa);
    // The live preview switch; none until the page is built.
    QPushButton* previz = nullptr;
};

class DocherContur : public _Docher {
    Q_OBJECT

public:
    DocherContur(editor::Editor& ed, plansa::Plansa& plansa);
};

class DocherEnvelope : public _Docher {
    Q_OBJECT

public:
    DocherEnvelope(editor::Editor& ed, plansa::Plansa& plansa);
};

class DocherUnire : public _Docher {
    Q_OBJECT

public:
    DocherUnire(editor::Editor& ed, plansa::Plansa& plansa);
};

class DocherNesting : public _Docher {
    Q_OBJECT

public:
    DocherNesting(editor::Editor& ed, plansa::Plansa& plansa);
};

class DocherParametric : public _Docher {
    Q_OBJECT

public:
    DocherParametric(editor::Editor& ed, plansa::Plansa& plansa);
};

// One page of the table: key, translated title, icon name and how the page
// is made from the window's editor and canvas.
struct Docher {
    QString cheie;
    QString titlu;
    QString icon;
    QWidget* (*clasa)(editor::Editor&, plansa::Plansa&);
};

// The rows, in bar order; `nesting` only when the engine can be loaded,
// `ai` only when asked for.
std::vector<Docher> _fa_dochere(bool cu_nesting, bool cu_ai);
// The table of this run, built on first use: the engine and the
// environment variable QUILVANE_AI are consulted then, once.
const std::vector<Docher>& DOCHERE();

} // namespace andocari

class QComboBox;
class QLabel;
class QLineEdit;

namespace andocari {

// The corner-rule editor: a kind and a radius, the last rule used shared by
// every live editor and kept across runs, and a list of saved rules.
class RegulaColt : public QWidget {
    Q_OBJECT

public:
    explicit RegulaColt(bool compact = false, QWidget* parent = nullptr);
    ~RegulaColt() override;

    // (kind key, radius text trimmed; "0" when blank)
    std::pair<QString, QString> regula() const;
    // Stores the rule as the last one used; the other editors show it.
    void tine_minte();

    QComboBox* salvate;
    QComboBox* fel;
    QLineEdit* raza;
    QLabel* _et_raza;

    void _incarca_ultima();
    void _raza_vizibila();
    void _schimbat();
    void _umple();
    void _din_lista(int i);
    void _salveaza();
    void _sterge();
};

} // namespace andocari
