#pragma once

// The program: its start-up, the crash log that records every error no
// handler caught, and the main window `Fereastra` around the editor and the
// canvas, with the one table of its commands.
//
// The window is one class spread over one source file per concern: the
// frame and its wiring (app_fereastra.cpp), the action registry
// (app_actiuni.cpp), the menus (app_meniuri.cpp), the standard and tools
// toolbars (app_bare.cpp), the docks and panel pages (app_panouri.cpp), the
// shortcuts (app_scurtaturi.cpp), the window services (app_servicii.cpp),
// the context property bar, palette and status readouts
// (bara_proprietati*.cpp), and the
// document commands: drawing files (fereastra_fisiere.cpp), clipboard and
// import (fereastra_clipboard.cpp), background images
// (fereastra_imagine.cpp) and the text commands (fereastra_texte.cpp).

#include "baza/dict.h"
#include "baza/tipuri.h"
#include "comenzi/dialoguri.h"
#include "start/recente.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QKeyEvent;
class QDialog;
class QDockWidget;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace actualizari {
class Verificare;
}
namespace bara_panouri {
class BaraPanouri;
}
namespace comenzi {
class CautareComenzi;
}
namespace ecran_start {
class EcranStart;
}
namespace editor {
class Editor;
}
namespace exemple {
class Gazda;
}
namespace ghid {
class Ghid;
}
namespace logo {
class Ecran;
}
namespace model {
class Document;
class Forma;
} // namespace model
namespace panouri {
class PanouProprietati;
}
namespace plansa {
class Plansa;
}
namespace scurtaturi {
class Scurtaturi;
}

namespace app {

// ---------------------------------------------------------------------------
// Tooltip text

// The rich tooltip of a command: the name in bold, its key in grey brackets
// when it has one, the description below. Nothing is escaped: a caller may
// put markup into the description.
QString _sfat(const QString& nume, const std::optional<QString>& tasta, const QString& text);

// ---------------------------------------------------------------------------
// Crash log

// The log file: "quilvane_erori.log" in "Halvorin/Quilvane" under
// LOCALAPPDATA, or under the home folder when that is unset or empty.
QString _cale_jurnal();
// The report of one error: the calls that led to it, outermost first, then
// a line with its kind and message; it ends with a line break.
QString _raport(const QString& tip, const QString& val, const QStringList& tb);
// The crash hook: appends the report to the log, echoes it to the standard
// error stream and, once the application object exists, shows its last
// 2000 characters in a box. Never throws, never ends the process.
void _erori(const QString& tip, const QString& val, const QStringList& tb) noexcept;
// Called inside a catch block: hands the error being handled to the hook,
// with the calls where it was raised when it is one of ours.
void _eroarea_curenta() noexcept;
// Runs `f`; an error it raises goes to the hook instead of further up. Every
// handler that Qt calls into is run through this: no error may unwind
// through Qt's frames.
void pazeste(const std::function<void()>& f) noexcept;

// The box of the hook (title, text); replaced by tests.
extern std::function<void(const QString&, const QString&)> cutie_eroare;

// ---------------------------------------------------------------------------
// Start-up

// Seconds of a monotonic clock; replaced by tests.
extern std::function<double()> ceas;
// Milliseconds the splash still has to stay so that it shows 2 s in all.
int _intarziere(double scurs);

// The application object: the last net under every event handler.
class Aplicatie : public QApplication {
public:
    Aplicatie(int& argc, char** argv);
    bool notify(QObject* obj, QEvent* ev) override;
};

class Fereastra;
struct CititPeFir;

// A drawing read and made ready on a worker for the window, which waits
// for it under the progress line or takes it in once it is there: the
// drawing named on the command line, read from the program's first moment
// while the window is built and the splash shows.
class CitirePornire {
public:
    CitirePornire(QString cale, const QString& unitati);
    // Asks the reading to stop and waits for it.
    ~CitirePornire();
    CitirePornire(const CitirePornire&) = delete;
    CitirePornire& operator=(const CitirePornire&) = delete;

    const QString cale;
    // The reading ended (read, stopped or failed) within `ms`; below 0 it
    // is waited for.
    bool gata(int ms = 0) const;
    // Its share done, 0 to 1, below 0 while none is known.
    double facut() const;
    void opreste();
    // What it read, once it ended; its error is raised here.
    std::shared_ptr<CititPeFir> rezultat();
    // Taken in or given up: a later open reads the file itself.
    bool folosita = false;

private:
    struct Stare {
        std::atomic<int> facut{-1};
        std::atomic<bool> oprit{false};
    };
    std::shared_ptr<Stare> stare_;
    std::future<std::shared_ptr<CititPeFir>> fir_;
};

// What the deferred show step keeps: the window, the splash and the
// command line.
struct Pornire {
    std::unique_ptr<Fereastra> fereastra;
    std::unique_ptr<logo::Ecran> ecran;
    QStringList argv;
    int intarziere = 0;
    bool aratat = false;
    // The drawing of the command line is in the editor already.
    bool citit = false;
    // Its reading, from the first moment.
    std::unique_ptr<CitirePornire> citire;
    QTimer* ceas_citire = nullptr;
    // What its thumbnail is painted from.
    recente::SursaPtr miniatura;

    ~Pornire();
    // The drawing read already, taken in while the window is hidden.
    void ia_citirea();
    // Shows the window maximised, closes the splash, then opens the drawing
    // named on the command line (or frames it, read already) or shows the
    // start screen.
    void arata();
};

// Steps from the start time on, with the application object existing:
// splash, window, update checker, the local model server, the timer of the
// show step.
std::unique_ptr<Pornire> porneste(const QStringList& argv);
// The whole start-up and the event loop; the exit code of the process.
// `argc` and `argv` outlive the application object made from them.
int main(int& argc, char** argv);

// ---------------------------------------------------------------------------
// The main window

// Commands whose work is not part of the program yet: each answers
// "{nume} is not available yet." in the status line and changes nothing.
// The work that brings a command removes its keys here.
inline const QStringList NEDISPONIBILE = {};

// The message of an error as the user reads it.
QString text_eroare(const std::exception& e);

// The window's dialogs and the program launcher; replaced by tests.
using Dialoguri = comenzi::Dialoguri;

// A typed field of the property bar. Esc puts back the text it had when it
// got the focus and commits nothing; Return and Enter commit, then hand the
// keyboard back to the canvas.
class _CampBara : public QLineEdit {
public:
    explicit _CampBara(plansa::Plansa* plansa, QWidget* parent = nullptr);

    plansa::Plansa* _plansa;
    QString _la_intrare;

protected:
    void focusInEvent(QFocusEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void focusOutEvent(QFocusEvent* ev) override;
};

// A text that starts with a sign is one whole formula rather than an edit
// of the shown value `acum`: it continues that value, or it adds terms at
// its outer level.
bool _e_formula_intreaga(const QString& t, double acum);

// What a PDF, SVG, EPS or PNG export is written with. `foaie` empty: one page
// at the drawing's size; `scara`: "incape", "umple" or a factor as text.
struct OptiuniExport {
    QString ext;
    std::optional<QSet<QString>> doar;
    int dpi = 300;
    bool transparent = true;
    QString foaie;
    QString scara = QStringLiteral("incape");
    QString orientare = QStringLiteral("auto");
};

class Fereastra;

// Undo and Redo pressed faster than the window takes a step (a key held
// down): the presses that have input waiting behind them wait too, in runs
// of one direction, each run taken as one rebuild once the input is read;
// any other input takes the waiting runs first, so that it meets the
// drawing it was aimed at.
class CoadaPasi : public QObject {
public:
    explicit CoadaPasi(Fereastra& f);
    ~CoadaPasi() override;
    // The keys of the two commands come here.
    void pandeste(QAction* inapoi, QAction* inainte);
    // Undo (`inapoi`) or Redo clicked or called: after the waiting runs.
    void cere(bool inapoi);
    // The waiting runs, taken now.
    void ia();
    bool asteapta() const { return !runde_.empty(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // A key of Undo or Redo.
    void _tasta(bool inapoi);
    bool _e_pas(const QKeyEvent& e) const;
    Fereastra& f_;
    QPointer<QAction> inapoi_, inainte_;
    std::vector<std::pair<bool, int>> runde_;
    QTimer ceas_;
    bool filtru_ = false;
};

// The host the guided examples use.
std::unique_ptr<exemple::Gazda> _gazda_ghid(Fereastra& f);

class Fereastra : public QMainWindow {
    Q_OBJECT

public:
    // Tool key -> the alignment that its key performs in the Select tool on
    // two or more shapes, instead of choosing the tool.
    static inline const DictOrdonat<QString, QString> ALINIERE_PE_UNEALTA = {
        {QStringLiteral("linie"), QStringLiteral("st")},
        {QStringLiteral("contur"), QStringLiteral("cx")}};

    // Builds the whole window, hidden.
    Fereastra();
    ~Fereastra() override;

    QSettings setari;
    std::unique_ptr<editor::Editor> ed;
    plansa::Plansa* plansa = nullptr;
    bool _clip_extern = false;
    DictOrdonat<QString, QAction*> a;
    QMenu* meniu_recente = nullptr;
    QMenu* meniu_vedere = nullptr;
    QMenu* meniu_unelte = nullptr;
    DictOrdonat<QString, QAction*> _prinderi;
    QToolBar* bp = nullptr;
    DictOrdonat<QString, _CampBara*> _campuri_bp;
    // Parent of what one build of the property bar makes besides widgets.
    QObject* _bara_gen = nullptr;
    DictOrdonat<QString, QAction*> _unelte;
    DictOrdonat<QString, QAction*> _taste_unelte;
    panouri::PanouProprietati* proprietati = nullptr;
    DictOrdonat<QString, QDockWidget*> docuri;
    bara_panouri::BaraPanouri* panouri = nullptr;
    std::unique_ptr<scurtaturi::Scurtaturi> scurtaturi;
    QLabel* coord = nullptr;
    QLabel* culori = nullptr;
    QLabel* n_ales = nullptr;
    // The node bar's kind actions under "nod/<kind>" and "seg/<kind>".
    DictOrdonat<QString, QAction*> _act_nod;
    comenzi::CautareComenzi* _cautare = nullptr;
    ecran_start::EcranStart* start = nullptr;
    ghid::Ghid* ghid = nullptr;
    actualizari::Verificare* _actualizari = nullptr;
    std::unique_ptr<logo::Ecran> _ecran;
    // The grid toggle and the parametric toggle of the standard toolbar.
    QAction* _grila = nullptr;
    Dialoguri dialoguri;

    // Undo and Redo as the keys ask them (fereastra_pasi.cpp).
    std::unique_ptr<CoadaPasi> _pasi;

    // ---- action registry (app_actiuni.cpp) ----
    QAction* _a(const QString& icon, const QString& nume, const QString& text,
                std::function<void()> functie, const std::optional<QString>& tasta = std::nullopt,
                bool pe_plansa = false);
    void _actiuni();
    // The handler of a command: `functie`, or the not-available answer with
    // the command's name while `cheie` is listed in NEDISPONIBILE.
    std::function<void()> _comanda(const QString& cheie, std::function<void()> functie,
                                   std::function<QString()> nume);
    // "{nume} is not available yet." in the status line.
    void _nedisponibil(const QString& nume);

    // ---- menus (app_meniuri.cpp) ----
    void _meniuri();
    void _meniu_unitati(QMenu* m);
    void _meniu_curbe(QMenu* m);
    void _seteaza_unitati(const QString& cod);
    void _seteaza_curbe(const QString& mod, double tol);

    // ---- toolbars (app_bare.cpp) ----
    void _bara_standard();
    void _bara_unelte();
    void _tasta_unealta(const QString& cod);

    // ---- shortcuts (app_scurtaturi.cpp) ----
    void _scurtaturi();
    void arata_scurtaturile();

    // ---- docks and panel pages (app_panouri.cpp) ----
    void _panouri();
    void _simulare();
    void _docher(const QString& cheie);

    // ---- window services (app_servicii.cpp) ----
    void _indicii(bool da);
    void arata_start();
    void porneste_exemplu(const QString& id_);
    void cauta_comanda();
    void schimba_limba(const QString& cod);
    void despre();
    // The window as the guided examples see it.
    std::unique_ptr<exemple::Gazda> _gazda;

    // ---- property bar (bara_proprietati*.cpp) ----
    void _bara_proprietati();
    void _reface_bara();
    // A labelled field appended to the bar, or handed to `pune`.
    _CampBara* _camp(const QString& eticheta, const QString& sfat, int latime = 70,
                     std::function<void(const QString&)> apasa = {},
                     const std::optional<QString>& icoana_ = std::nullopt,
                     const std::optional<QString>& nume = std::nullopt,
                     std::function<void(QWidget*)> pune = {});
    // A column on the bar; the callback stacks widgets in it.
    std::function<void(QWidget*)> _coloana();
    // The number a typed text means against the shown value; none after the
    // refusal was named in the status line.
    std::optional<double> _valoare_scrisa(const QString& c, const QString& t, double acum);
    void _dupa_schimbare();
    void _bara_selectie(const QList<std::shared_ptr<model::Forma>>& sel);
    bool _proportional();
    QToolButton* _buton_proportional();
    void _seteaza_cutie(const QString& c, const QString& text);
    // Says which selected shapes lie beyond the size limit, when some do.
    bool _refuza_peste_limita(const QList<std::shared_ptr<model::Forma>>& sel);
    // Start point, length and angle (0 to under 360) of a line.
    std::array<double, 4> _linie(const model::Forma& f);
    void _seteaza_linie(const QString& ce, const QString& text);
    void _roteste_scris(const QString& text);
    void _bara_model();
    void _seteaza_var(qsizetype i, const QString& n, const QString& t);
    void _bara_cota();
    void _bara_forma();
    void _bara_contur();
    void _bara_noduri(const std::shared_ptr<model::Forma>& f);
    void _stari_noduri();
    void _alege_tot();
    void _bara_paleta();
    void _arata_culori(const QList<std::shared_ptr<model::Forma>>& sel);
    void _numara_alese();

    // ---- drawing files (fereastra_fisiere.cpp) ----
    void _titlu();
    // Names the reading had to change, told once the drawing shows.
    void _spune_redenumite(const QString& fisier);
    // A file of a newer version than this program writes, told the same way.
    void _spune_versiune(const QString& fisier);
    // The PDF, SVG or EPS file the drawing without a path was opened from.
    std::optional<QString> _deschis_din;
    // Files opened here that a newer version wrote (path to their version):
    // writing over one drops what this version did not read, so it is asked.
    QHash<QString, QString> _fisiere_noi;
    // The folder the file dialogs open in, and remembering it.
    QString _dir();
    void _tine_dir(const QString& cale);
    // True when the drawing may be left, after asking to save changes.
    bool _poate_pierde();
    void nou();
    // Without a path it asks first, then for a file; with one it opens it,
    // waiting for `citire` (the reading of that file under way) when given.
    // True when the drawing came in.
    bool deschide(const std::optional<QString>& cale = std::nullopt,
                  CitirePornire* citire = nullptr);
    // The drawing `citire` read, taken in while the window is hidden and
    // painted there, without a word: false when it was not read (`deschide`
    // then says why).
    bool _ia_la_pornire(CitirePornire& citire, recente::SursaPtr& miniatura);
    // A file the open reads on a worker, under the progress line: a drawing
    // file below 1 MB reads, and its pass is made, faster than a line would
    // show; a PDF, SVG or EPS may hold any number of paths in a few bytes.
    static bool _pe_fir_la_deschidere(const QString& cale);
    // The unit choice for DXF files the settings keep.
    static QString _unitati_salvate(const QSettings& s);
    // Lays the hidden window out at the size it shows maximised and paints
    // the canvas once there, so that its first paint on screen has the
    // picture ready.
    void _picteaza_ascuns();
    // What follows a drawing's coming into the editor: the folder, the
    // title, the framing and the recent drawings, whose thumbnail is painted
    // from `miniatura` when given (the drawing as it came in).
    void _dupa_deschidere(const QString& cale, recente::SursaPtr miniatura = {});
    void _umple_recente();
    void _deschide_recent(const QString& cale);
    // True only when the drawing was written.
    bool salveaza();
    bool salveaza_ca();
    QString _baza_export();

    // ---- export (fereastra_export.cpp) ----
    // To one file whose type the save window settles; only `doar` when given.
    void exporta(const std::optional<QSet<QString>>& doar = std::nullopt);
    void exporta_alese();
    void exporta_vector();
    void exporta_pe_layere();
    // The selection as a set; none when nothing is selected.
    std::optional<QSet<QString>> _alese_export();
    QString _scara_salvata();
    OptiuniExport _optiuni_salvate(const QString& ext, const std::optional<QSet<QString>>& doar);
    // Yes to exporting although formulas failed.
    bool _accepta_erori();
    // The options dialog; none when cancelled. OK saves the choices.
    std::optional<OptiuniExport> _optiuni_vector(const std::optional<QString>& ext,
                                                 const std::optional<QSet<QString>>& doar);
    void _scrie_vector(const QString& cale, const OptiuniExport& opt);
    void _scrie_dxf(const QString& cale, const std::optional<QSet<QString>>& doar);
    // `scrie` on a worker under the export's progress line: the status text
    // it gave, empty (and said so) when it was stopped; its error passes.
    QString _pe_fir_export(const QString& cale,
                           const std::function<QString(const std::function<bool(double)>&)>& scrie);
    // "Could not write {cale}:\n{e}" in a warning box.
    void _nu_scrie(const QString& cale, const std::exception& e);

    // ---- clipboard and import (fereastra_clipboard.cpp) ----
    void copiaza();
    void lipeste();
    void importa();
    // The drawing point under the middle of the canvas.
    Punct2 _centru_ecran();
    void importa_stl(const QString& cale);

    // ---- background images (fereastra_imagine.cpp) ----
    void pune_imagine();
    // A picture about to be placed (chosen here or dropped on the canvas),
    // when it is large, is read on a worker under the progress line, so that
    // placing it and its first paint find it decoded; false when the user
    // gave it up. A failure is left to the placing, which tells it.
    bool _citeste_poza_inainte(const QString& cale);
    // The index of the picture to work on, none when there is none or the
    // user cancelled.
    std::optional<qsizetype> _alege_imagine(const QString& titlu);
    void setari_imagine();
    QLabel* _eticheta_info(const QString& text);
    // Background > Vectorize Image...: the picture traced into shapes, one undo step.
    void vectorizeaza();

    // ---- part list import (fereastra_lista_piese.cpp) ----
    void lista_piese();

    // ---- help, messages to the maker, updates (app_ajutor.cpp) ----
    // The help dialog, modal; its logo and About button open About.
    void ajutor();
    // Write to Us: the dialog outlives its closing while a message is on its way.
    void scrie_ne();
    void _verifica_actualizari();

    // ---- variants from a table (app_variante.cpp) ----
    void variante();
    // Opens the drawing with all variants and selects its pieces with the
    // sheet last, for nesting.
    void deschide_variante(const QString& cale, const std::optional<QString>& placa);

    // ---- text commands (fereastra_texte.cpp) ----
    void mareste_texte();
    void intoarce_texte();

    // The formula errors of the last pass as the status line told them:
    // each new one is said once; a drawing just installed has all of its
    // errors told together.
    QHash<QString, QString> _erori_spuse;
    int64_t _document_spus = -1;
    void _spune_erori();

    // ---- keyboard focus (fereastra_focalizare.cpp) ----
    // The widget of this window that last took the focus.
    QPointer<QWidget> _focus_ultim;
    void _pazeste_focusul();
    // Enter or Esc in a field of the window's panels and bars: once the field
    // has done with the key, the keys go back to the canvas.
    void _tasta_de_iesire(QWidget* camp, bool esc);
    // Esc in a menu of the menu bar: the bar lets the keys go once the menu
    // is closed.
    void _meniu_inchis(QMenu* meniu);
    // A tool key that no widget of the window used on its way up from the
    // focused one, which takes no typed text: the canvas's tool takes it, as
    // from the canvas. `w` is the widget the key is delivered to now.
    bool _tasta_spre_plansa(QWidget* w, const QKeyEvent& e);
    // The widget a key was first delivered to, and that key.
    QPointer<QWidget> _tasta_la;
    const QEvent* _tasta_ev = nullptr;
    // While a menu or popup is open its keys are its own: a shortcut of the
    // window behind it (a tool's letter, Delete) asked of it is taken as its.
    bool _tasta_la_meniu(QObject* obj, QEvent* ev);
    // Delete on a shape chosen in the lists of the window (Objects, Layers,
    // the CAM page's operations) deletes it, as on the canvas.
    void _sterge_din_liste();
    // The widget that last took the focus with its move done, to tell a
    // field the user is moving into from one that had the keys before. Only
    // compared, never followed: the focus also moves while widgets are taken
    // down, when no guarded pointer may be made to them.
    const QWidget* _focus_stabil = nullptr;
    // The key of the property bar's field the keys are moving into while the
    // bar is built again, empty when none; its counterpart in the new bar
    // takes them.
    QString _camp_bara_in_mutare() const;
    void _da_focus_in_bara(const QString& cheie);
    // A dialog or window of ours just closed: when it left no window active,
    // this one takes the keys again.
    void _dupa_fereastra_inchisa(QWidget* fereastra);
    void _reia_tastele();
    // Since one of our dialogs or windows last closed.
    QElapsedTimer _fereastra_inchisa;

    // A close of the window while long work runs under the progress line
    // (comenzi::pe_fir): whether it may go once the work has stopped, asked
    // as a close asks; the close that follows then asks nothing more.
    Q_INVOKABLE bool _inchide_in_lucru();
    bool _inchidere_aprobata = false;

protected:
    void closeEvent(QCloseEvent* ev) override;
    // Focus that Qt hands on by itself, because the focused widget went away
    // or the window came back without one, goes to the canvas: a field takes
    // the keys only when the user clicks or tabs into it.
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void _conexiuni();
    // Writes the drawing; a failure is shown under `titlu` and loses nothing.
    // Over a newer version's file it asks first, offering Save As.
    bool _scrie(const QString& cale, const QString& titlu);
    // The opened drawing's thumbnail, painted once the canvas has shown it,
    // from `copie` when given.
    void _miniatura_dupa_pictare(const QString& cale, recente::SursaPtr copie = {});
    // Where thumbnails are painted, off the window's thread, one at a time;
    // a window taken down waits for the one under way.
    std::unique_ptr<QThreadPool> _fir_miniaturi;
};

} // namespace app
