#pragma once

// The drawing assistant's page of the panel bar: provider, model and API
// key; the built-in model's install and start; request rounds with the
// network on a worker thread; and the end of a request as one undo step
// that the user keeps or discards.

#include "ai/ai_furnizori.h"
#include "ai/ai_unelte.h"
#include "editor/editor.h"

#include <QMetaType>
#include <QObject>
#include <QPlainTextEdit>
#include <QVariant>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSettings;
class QTextBrowser;
class QTimer;
class QToolButton;

namespace plansa {
class Plansa;
}

namespace panou_ai {

// The most model rounds of one request.
inline constexpr int MAX_PASI = 30;

// A fresh handle on the program's settings store at every call.
std::unique_ptr<QSettings> _setari();

// What one round's worker hands back: the reply text and the tool calls.
struct RezultatPas {
    QString text;
    std::vector<ai_furnizori::Apel> apeluri;
};

// Runs one function on a background thread and reports its outcome through
// `gata` (the result) or `eroare` (the provider's text, or the failure's
// kind and message), tagged with the number it was given. It lives on the
// user-interface thread; the signals arrive there queued. A worker that
// finishes after its `_Fir` is gone reports nothing.
class _Fir : public QObject {
    Q_OBJECT

public:
    explicit _Fir(QObject* parent = nullptr);
    ~_Fir() override;

    void porneste(std::function<QVariant()> fn, int nr);

    struct Canal;

Q_SIGNALS:
    void gata(const QVariant& rez, int nr);
    void eroare(const QString& text, int nr);

private:
    std::shared_ptr<Canal> canal_;
};

// "Kind: message" of a failure other than the provider's.
QString _fel_si_mesaj(std::exception_ptr e);

// The request box: Enter (without Shift) sends, Shift+Enter breaks the line.
class _Intrare : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

Q_SIGNALS:
    void trimite();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Plain text for the transcript: &, <, >, " and ' as character references.
QString _esc(const QString& text);

// The shared record of one model download.
struct Descarcare {
    std::atomic<bool> oprit{false};
    std::atomic<int64_t> are{0};
};

class DocherAI : public QWidget {
    Q_OBJECT

public:
    DocherAI(editor::Editor& ed, plansa::Plansa& plansa);

    editor::Editor* ed;
    plansa::Plansa* pl;
    std::shared_ptr<ai_furnizori::Conversatie> conv;
    std::unique_ptr<ai_unelte::Unelte> unelte;
    int _nr = 0;
    int _pasi = 0;
    std::optional<editor::Stare> _inainte;
    _Fir* _fir = nullptr;
    QComboBox* furnizor = nullptr;
    QToolButton* b_cheie = nullptr;
    QPushButton* b_instaleaza = nullptr;
    std::shared_ptr<Descarcare> _descarca;
    QHBoxLayout* rand_model = nullptr;
    QComboBox* model = nullptr;
    QToolButton* b_modele = nullptr;
    QLabel* stare = nullptr;
    QTextBrowser* istoric = nullptr;
    QPushButton* b_pastreaza = nullptr;
    QPushButton* b_renunta = nullptr;
    _Intrare* intrare = nullptr;
    QPushButton* b_nou = nullptr;
    QPushButton* b_trimite = nullptr;
    bool _modele_citite = false;
    // Why a request cannot be sent now and what to do, for the transcript:
    // set wherever the model list is left empty.
    QString _de_ce;
    _Fir* _fir_desc = nullptr;
    QTimer* _ceas = nullptr;

    // The built-in model's wait: the pause between attempts and the last
    // attempt number (tests shorten them).
    int _interval_ms = 1000;
    int _limita = 180;

    // -- provider, model and key --
    QString _k() const;
    QString _cheie() const;
    void _schimba_furnizor();
    void _incarca_modele();
    void _model_ales();
    void _cere_cheia();
    // "Install Quilvane AI ({gb} GB)" for a model of `marime` bytes.
    static QString _text_instalare(int64_t marime);
    // The status line of a provider whose model list stays empty, and the
    // reason a request then gives (the status text when `de_ce` is empty).
    void _fara_model(const QString& text, const QString& de_ce = {});

    // -- the built-in model --
    // Install can do something: the server program is here, the model file
    // is not, and the build names the digest a download is checked against.
    static bool _instalabil();
    void _quilvane_ai(int incercari = 0);
    void _instaleaza();

    // -- request rounds --
    void _scrie(const QString& html_text);
    void _bun_venit();
    void _conversatie_noua();
    bool _lucreaza() const;
    void _trimite_sau_opreste();
    void _trimite();
    void _pas();
    void _raspuns(const QVariant& rez, int nr);
    void _eroare(const QString& text, int nr);
    void _blocheaza(bool da);

    // -- the end of a request --
    QString _rezumat(const QString& nume, const ai_unelte::Json& arg, const QString& r) const;
    void _termina();
    void _decizie(bool da);
    void _pastreaza();
    void _renunta();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The one pending retry of the built-in model's wait.
    QTimer* _reincercare = nullptr;
    int _incercarea_urmatoare = 0;
    void _nu_a_pornit(const QString& e);
    void _arata_descarcarea();
    void _descarcare_gata(bool instalat);
    void _descarcare_esuata(const QString& text);
};

} // namespace panou_ai

Q_DECLARE_METATYPE(panou_ai::RezultatPas)
