// The assistant's page: the worker, the request box and the rounds of one
// request.

#include "ai/panou_ai.h"

#include "ai/ai_local.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolButton>
#include <boost/core/demangle.hpp>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <typeinfo>

namespace panou_ai {

// ---------------------------------------------------------------------------
// The worker

// What a worker thread reports to: cleared when its `_Fir` goes, under the
// lock the worker holds while it emits.
struct _Fir::Canal {
    // Guards `fir` and also the emission itself. The worker owns a share of the `Canal`, so both
    // the lock and the pointer stay valid after the `_Fir` is destroyed.
    std::mutex m;
    _Fir* fir = nullptr;
};

_Fir::_Fir(QObject* parent) : QObject(parent), canal_(std::make_shared<Canal>()) {
    canal_->fir = this;
}

// Waits for a worker that is emitting at this moment, then clears the pointer. It never waits for
// the job itself, because `porneste` runs the function without the lock.
_Fir::~_Fir() {
    std::lock_guard lock(canal_->m);
    canal_->fir = nullptr;
}

namespace {

// Drops the bracketed tag that nlohmann::json puts before its messages:
// `[json.exception.parse_error.101] parse error` becomes `parse error`. Text without a leading
// `[`, or without `] ` after it, comes back unchanged.
QString fara_eticheta(QString m) {
    if (m.startsWith(u'[')) {
        const qsizetype i = m.indexOf(QStringLiteral("] "));
        if (i >= 0) m = m.mid(i + 2);
    }
    return m;
}

} // namespace

// Rethrows the exception to learn its type, so `e` must not be null. The order of the handlers
// matters: `parse_error` is a `json::exception`, and both, like `system_error`, are
// `std::exception`, so a general handler placed earlier would hide the specific ones. Filesystem
// errors end up under `OSError`, being `system_error` too.
QString _fel_si_mesaj(std::exception_ptr e) {
    try {
        std::rethrow_exception(std::move(e));
    } catch (const ai_local::EroareRetea& x) {
        return QStringLiteral("NetworkError: ") + x.mesaj();
    } catch (const ai_local::EroareDescarcare& x) {
        return QStringLiteral("DownloadError: ") + x.mesaj();
    } catch (const ai_furnizori::RaspunsNeasteptat& x) {
        return QStringLiteral("UnexpectedReply: ") + x.mesaj();
    } catch (const Eroare& x) {
        return QStringLiteral("Error: ") + x.mesaj();
    } catch (const nlohmann::json::parse_error& x) {
        return QStringLiteral("JSONDecodeError: ") + fara_eticheta(QString::fromUtf8(x.what()));
    } catch (const nlohmann::json::exception& x) {
        return QStringLiteral("JSONError: ") + fara_eticheta(QString::fromUtf8(x.what()));
    } catch (const std::system_error& x) {
        return QStringLiteral("OSError: ") + QString::fromUtf8(x.what());
    } catch (const std::exception& x) {
        QString fel = QString::fromStdString(boost::core::demangle(typeid(x).name()));
        // Keeps what follows the last `::`: for `std::bad_alloc` the index is 3, plus 2 gives 5,
        // hence `bad_alloc`. Without `::` the index is -1 plus 0, and `mid` from -1 returns the
        // whole name.
        fel = fel.mid(fel.lastIndexOf(QStringLiteral("::")) +
                      (fel.contains(QStringLiteral("::")) ? 2 : 0));
        return fel + QStringLiteral(": ") + QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void _Fir::porneste(std::function<QVariant()> fn, int nr) {
    // Captures the `Canal` and not `this`, since the `_Fir` may be gone before the function ends.
    ai_local::fir_nou([c = canal_, fn = std::move(fn), nr] {
        QVariant rez;
        QString eroare;
        bool bun = false;
        try {
            rez = fn();
            bun = true;
        } catch (const ai_furnizori::EroareAI& e) {
            eroare = e.mesaj();
        } catch (...) {
            // Everything else thrown becomes text here, so no exception from `fn` leaves the
            // thread's function.
            eroare = _fel_si_mesaj(std::current_exception());
        }
        // Taken only after `fn` has returned and held through the emission, so the `_Fir` cannot
        // be destroyed between the null check and the signal.
        std::lock_guard lock(c->m);
        if (!c->fir) return;
        if (bun)
            Q_EMIT c->fir->gata(rez, nr);
        else
            Q_EMIT c->fir->eroare(eroare, nr);
    });
}

// ---------------------------------------------------------------------------
// The request box and the transcript

void _Intrare::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & Qt::ShiftModifier)) {
        // Connected to `_trimite`, not to the button's `_trimite_sau_opreste`: Enter during a
        // request does nothing, it does not stop it.
        Q_EMIT trimite();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

QString _esc(const QString& text) {
    // `toHtmlEscaped` leaves the apostrophe alone. It is replaced afterwards, so that the `&` of
    // its own reference is not escaped again: `it's <b>` becomes `it&#x27;s &lt;b&gt;`.
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#x27;"));
}

namespace {

QString cu_randuri(const QString& text) {
    // Escaping comes first, otherwise the inserted `<br>` would itself show as text.
    return _esc(text).replace(u'\n', QStringLiteral("<br>"));
}

} // namespace

// Takes HTML as it is: text from the user, a model or a server must go through `_esc` or
// `cu_randuri` before it gets here.
void DocherAI::_scrie(const QString& html_text) {
    istoric->append(html_text);
    istoric->verticalScrollBar()->setValue(istoric->verticalScrollBar()->maximum());
}

void DocherAI::_bun_venit() {
    istoric->clear();
    _scrie(QStringLiteral("<span style='color:#666'>") +
           _esc(limbi::tr("Tell me what to draw or what to change in the drawing. Selected shapes: "
                          "I can see them, so you can say \"make this one 20 mm wider\".")) +
           QStringLiteral("</span>"));
}

void DocherAI::_conversatie_noua() {
    if (_lucreaza()) return;
    _pastreaza();
    conv.reset();
    _bun_venit();
}

bool DocherAI::_lucreaza() const {
    // The button's label is the state itself: `_trimite` sets it to Stop before the first round.
    // Whoever changes that label also changes whether the page counts as working.
    return b_trimite->text() == limbi::tr("Stop");
}

void DocherAI::_trimite_sau_opreste() {
    if (!_lucreaza()) {
        _trimite();
        return;
    }
    // The round in flight goes on to its end; its answer no longer matches.
    ++_nr;
    _scrie(QStringLiteral("<i style='color:#666'>") + _esc(limbi::tr("Stopped.")) +
           QStringLiteral("</i>"));
    // The worker may still be using this conversation, so it is abandoned and not reused. The
    // worker's own shared pointer keeps it alive until the round ends.
    conv.reset();
    _termina();
}

void DocherAI::_trimite() {
    const QString text = intrare->toPlainText().trimmed();
    if (text.isEmpty() || _lucreaza()) return;
    // An empty list gets one more reading before the request is refused, so a server started in
    // the meantime is found without pressing the refresh button.
    if (model->currentText().isEmpty()) {
        _incarca_modele();
        // The box keeps the text; the transcript says why and what to do,
        // where the user looks after pressing Enter.
        if (model->currentText().isEmpty()) {
            _scrie(QStringLiteral("<p style='color:#a00'>") + _esc(limbi::tr("Not sent")) +
                   QStringLiteral(": ") + _esc(_de_ce.isEmpty() ? stare->text() : _de_ce) +
                   QStringLiteral("</p>"));
            return;
        }
    }
    // Runs the Keep button's handler before `_inainte` is overwritten below with the starting
    // state of this request.
    _pastreaza();
    // An existing conversation is continued, so the model still has the earlier requests. The page
    // drops it on a change of provider, key or model, on Stop, on an error and on New
    // conversation.
    if (!conv) {
        const QString k = _k();
        conv = std::make_shared<ai_furnizori::Conversatie>(
            k, ai_furnizori::FURNIZORI().gaseste(k)->adresa, _cheie(), model->currentText());
    }
    intrare->clear();
    _scrie(QStringLiteral("<p style='margin-top:8px'><b>") + _esc(limbi::tr("You")) +
           QStringLiteral(":</b> ") + cu_randuri(text) + QStringLiteral("</p>"));
    conv->utilizator(text);
    _inainte = ed->stare();
    unelte = std::make_unique<ai_unelte::Unelte>(*ed);
    _pasi = 0;
    b_trimite->setText(limbi::tr("Stop"));
    _blocheaza(true);
    stare->setText(limbi::tr("Thinking..."));
    _pas();
}

void DocherAI::_pas() {
    // `_nr` grows with every round and is not reset per request, unlike `_pasi`, so a late answer
    // cannot match a newer round. If round 7 is stopped, `_nr` becomes 8 and the answer tagged 7
    // is ignored.
    ++_nr;
    ++_pasi;
    _fir->porneste(
        [c = conv] {
            auto [text, apeluri] = c->pas();
            return QVariant::fromValue(RezultatPas{text, std::move(apeluri)});
        },
        _nr);
}

void DocherAI::_raspuns(const QVariant& rez, int nr) {
    if (nr != _nr) return;
    // The drawing is held by long work (a trace): the tools act once it is done.
    if (ed->retinut()) {
        // Comes back with the same number, so the check above runs again and drops the answer if
        // the user pressed Stop while it waited. The `QPointer` covers a page destroyed in the
        // meantime.
        ed->cand_liber([p = QPointer<DocherAI>(this), rez, nr] {
            if (p) p->_raspuns(rez, nr);
        });
        return;
    }
    const RezultatPas r = rez.value<RezultatPas>();
    if (const QString t = r.text.trimmed(); !t.isEmpty())
        _scrie(QStringLiteral("<p><b>AI:</b> ") + cu_randuri(t) + QStringLiteral("</p>"));
    // A reply without tool calls is the model's last word, so the request ends here.
    if (r.apeluri.empty() || !conv) {
        _termina();
        return;
    }
    std::vector<std::pair<QString, QString>> rezultate;
    for (const ai_furnizori::Apel& a : r.apeluri) {
        QString rezultat;
        // Arguments that carry `_eroare` do not reach the tool; that text becomes the call's
        // result, and the model can read it in the next round.
        if (a.argumente.is_object() && a.argumente.contains("_eroare"))
            rezultat = model::ca_text(a.argumente["_eroare"]);
        else
            rezultat = unelte->ruleaza(a.nume, a.argumente);
        rezultate.emplace_back(a.id, rezultat);
        _scrie(QStringLiteral("<span style='color:#888'>&nbsp;&nbsp;• ") +
               _esc(_rezumat(a.nume, a.argumente, rezultat)) + QStringLiteral("</span>"));
    }
    // Each call has its result under its own id, failed ones included, and all are handed over
    // before the next round is asked for.
    conv->rezultate(rezultate);
    // `_pasi` was raised when the round began, so with a limit of 30 the tools of round 30 still
    // run and round 31 is not asked.
    if (_pasi >= MAX_PASI) {
        _scrie(QStringLiteral("<i style='color:#a00'>") +
               _esc(limbi::tr("Stopped after {n} rounds.",
                              {{QStringLiteral("n"), QString::number(MAX_PASI)}})) +
               QStringLiteral("</i>"));
        _termina();
        return;
    }
    stare->setText(
        limbi::tr("Working... (round {n})", {{QStringLiteral("n"), QString::number(_pasi)}}));
    _pas();
}

void DocherAI::_eroare(const QString& text, int nr) {
    if (nr != _nr) return;
    _scrie(QStringLiteral("<p style='color:#a00'>") + _esc(limbi::tr("Error")) +
           QStringLiteral(": ") + _esc(text) + QStringLiteral("</p>"));
    // The next request builds a new conversation, so nothing of the interrupted exchange carries
    // over.
    conv.reset();
    _termina();
}

void DocherAI::_blocheaza(bool da) {
    // These controls lead to dropping the conversation or refilling the model list, which must not
    // happen during a round. The send button stays enabled because it is now Stop, and the request
    // box stays open for typing.
    for (QWidget* w : std::initializer_list<QWidget*>{furnizor, model, b_modele, b_cheie, b_nou})
        w->setEnabled(!da);
}

} // namespace panou_ai
