// The assistant's page: its layout, the provider, the model list and the key.

#include "ai/panou_ai.h"

#include "ai/ai_local.h"
#include "baza/numere.h"
#include "comenzi/dialoguri.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace panou_ai {

std::unique_ptr<QSettings> _setari() {
    return std::make_unique<QSettings>(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

QString DocherAI::_text_instalare(int64_t marime) {
    // Decimal gigabytes: 2,500,000,000 bytes are divided by 1e9 and reach `numere::fix` as 2.5.
    return limbi::tr("Install Quilvane AI ({gb} GB)",
                     {{QStringLiteral("gb"),
                       QString::fromStdString(numere::fix(static_cast<double>(marime) / 1e9, 1))}});
}

// Builds the widgets and restores the stored provider, but asks no server for models: that waits
// for `showEvent`, so a page that is never opened costs no request. `ed` and `pl` are plain
// pointers to the caller's objects, which must outlive the page.
DocherAI::DocherAI(editor::Editor& ed_, plansa::Plansa& plansa) : ed(&ed_), pl(&plansa) {
    _fir = new _Fir(this);
    // The worker emits on its own thread while it holds the lock of its `Canal`. Queueing runs the
    // handlers on this widget's thread, where touching widgets is allowed, and outside that lock.
    connect(_fir, &_Fir::gata, this, &DocherAI::_raspuns, Qt::QueuedConnection);
    connect(_fir, &_Fir::eroare, this, &DocherAI::_eroare, Qt::QueuedConnection);
    _reincercare = new QTimer(this);
    _reincercare->setSingleShot(true);
    // `_incercarea_urmatoare` is read when the timer fires, not here, so it has to be set before
    // the timer is started. Being single-shot, the timer gives one attempt per start.
    connect(_reincercare, &QTimer::timeout, this, [this] { _quilvane_ai(_incercarea_urmatoare); });

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);

    auto* r1 = new QHBoxLayout;
    furnizor = new QComboBox;
    // The visible text is the label, while the item data holds the table key. Settings and lookups
    // go by that key, so a label can change without losing what is stored.
    for (const auto& [k, f] : ai_furnizori::FURNIZORI())
        furnizor->addItem(f.eticheta, k);
    furnizor->setToolTip(limbi::tr(
        "Quilvane AI: our model, trained on Quilvane, runs on this computer, no internet. Local: "
        "LM Studio or Ollama with a model of your choice. API key: Claude or OpenAI, paid per use "
        "from your own account."));
    r1->addWidget(furnizor, 1);
    b_cheie = new QToolButton;
    b_cheie->setText(limbi::tr("API key..."));
    connect(b_cheie, &QToolButton::clicked, this, &DocherAI::_cere_cheia);
    r1->addWidget(b_cheie);
    lay->addLayout(r1);

    b_instaleaza = new QPushButton(_text_instalare(ai_local::MARIME()));
    b_instaleaza->setToolTip(limbi::tr("Downloads the model once from") + u' ' +
                             QUrl(ai_local::URL()).host() +
                             limbi::tr("; after that it works without internet and starts together "
                                       "with Quilvane."));
    connect(b_instaleaza, &QPushButton::clicked, this, &DocherAI::_instaleaza);
    lay->addWidget(b_instaleaza);
    // Null means that no download is recorded; `_incarca_modele` tests this pointer to keep the
    // install button visible while there is one.
    _descarca.reset();

    rand_model = new QHBoxLayout;
    model = new QComboBox;
    model->setToolTip(
        limbi::tr("The models the server offers (for LM Studio / Ollama: the downloaded ones)."));
    rand_model->addWidget(model, 1);
    b_modele = new QToolButton;
    b_modele->setIcon(icoane::icoana(QStringLiteral("rot")));
    b_modele->setToolTip(limbi::tr("Read the list of models again"));
    connect(b_modele, &QToolButton::clicked, this, &DocherAI::_incarca_modele);
    rand_model->addWidget(b_modele);
    lay->addLayout(rand_model);

    stare = new QLabel;
    stare->setWordWrap(true);
    stare->setStyleSheet(QStringLiteral("color:#666"));
    // Servers' texts reach the status line: their markup must not render.
    stare->setTextFormat(Qt::PlainText);
    // A long word of a server (a log line, an address) must not widen the panel.
    stare->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stare->setMinimumWidth(0);
    lay->addWidget(stare);

    istoric = new QTextBrowser;
    istoric->setOpenExternalLinks(true);
    lay->addWidget(istoric, 1);

    auto* r6 = new QHBoxLayout;
    b_pastreaza = new QPushButton(limbi::tr("Keep"));
    connect(b_pastreaza, &QPushButton::clicked, this, &DocherAI::_pastreaza);
    b_renunta = new QPushButton(limbi::tr("Discard"));
    connect(b_renunta, &QPushButton::clicked, this, &DocherAI::_renunta);
    r6->addWidget(b_pastreaza);
    r6->addWidget(b_renunta);
    lay->addLayout(r6);

    intrare = new _Intrare;
    intrare->setPlaceholderText(
        limbi::tr("What should I draw? E.g. a 600 x 400 door with 4 hinge holes of 35 mm, 22.5 mm "
                  "from the edge. Enter sends."));
    intrare->setFixedHeight(80);
    connect(intrare, &_Intrare::trimite, this, &DocherAI::_trimite);
    lay->addWidget(intrare);

    auto* r8 = new QHBoxLayout;
    b_nou = new QPushButton(limbi::tr("New conversation"));
    connect(b_nou, &QPushButton::clicked, this, &DocherAI::_conversatie_noua);
    b_trimite = new QPushButton(limbi::tr("Send"));
    connect(b_trimite, &QPushButton::clicked, this, &DocherAI::_trimite_sau_opreste);
    r8->addWidget(b_nou);
    r8->addWidget(b_trimite);
    lay->addLayout(r8);

    const QString k =
        _setari()->value(QStringLiteral("ai/furnizor"), QStringLiteral("quilvane")).toString();
    // `findData` gives -1 for a stored key that is no longer in the table; `max` turns it into 0,
    // the first provider.
    furnizor->setCurrentIndex(std::max(0, furnizor->findData(k)));
    // Only now: choosing the stored provider triggers nothing.
    connect(furnizor, &QComboBox::currentIndexChanged, this, [this] { _schimba_furnizor(); });
    // `activated` fires only on a choice by the user, so filling the list and restoring the stored
    // model in `_incarca_modele` does not run `_model_ales`.
    connect(model, &QComboBox::activated, this, [this] { _model_ales(); });

    _decizie(false);
    _modele_citite = false;
    _bun_venit();
}

void DocherAI::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first showing reads the models. The flag is set before the call, so another show
    // event arriving during the reading does not start a second one.
    if (_modele_citite) return;
    _modele_citite = true;
    _schimba_furnizor();
}

QString DocherAI::_k() const {
    return furnizor->currentData().toString();
}

QString DocherAI::_cheie() const {
    // Each provider has its own entry, the key of the table appended to `ai/cheie_`. `_cere_cheia`
    // stores the text as `ascunde` returns it, so it has to be read back through `arata`.
    return ai_furnizori::arata(
        _setari()->value(QStringLiteral("ai/cheie_") + _k(), QString()).toString());
}

// Runs on the first showing as well as on a choice by the user, so the button visibility set here
// holds from the start. The first run also writes the default provider to the settings if none was
// stored.
void DocherAI::_schimba_furnizor() {
    const QString k = _k();
    _setari()->setValue(QStringLiteral("ai/furnizor"), k);
    // The result of `gaseste` is dereferenced unchecked: `k` comes from a combo box filled from
    // this same table, so it must be found. An item added to the box from elsewhere would break
    // this.
    const ai_furnizori::Furnizor& f = *ai_furnizori::FURNIZORI().gaseste(k);
    b_cheie->setVisible(f.cheie);
    model->setVisible(k != u"quilvane");
    b_modele->setVisible(k != u"quilvane");
    // A conversation is built with one provider's address, key and model, so it cannot carry over
    // to another provider. The next request builds a new one.
    conv.reset();
    _incarca_modele();
}

void DocherAI::_incarca_modele() {
    const QString k = _k();
    const ai_furnizori::Furnizor& f = *ai_furnizori::FURNIZORI().gaseste(k);
    // Offered only where it can succeed, so it never sits above a text
    // that says to reinstall or that nothing can be downloaded.
    b_instaleaza->setVisible(k == u"quilvane" && (_descarca || _instalabil()));
    if (k == u"quilvane") {
        _quilvane_ai();
        return;
    }
    // Cleared before the checks below, so each early return leaves the list empty. `_trimite`
    // takes an empty current model as the sign that nothing can be sent.
    model->clear();
    const QString cheie = _cheie();
    if (f.cheie && cheie.isEmpty()) {
        _fara_model(limbi::tr(
            "Enter your API key with the API key... button (it stays only on this computer)."));
        return;
    }
    QStringList lista;
    try {
        lista = ai_furnizori::modele(k, f.adresa, cheie);
    } catch (const ai_furnizori::EroareAI& e) {
        // A provider without a key is reported as a server that is not running, with the address
        // to look at. With a key, the status line gets the short error and the transcript, through
        // `_de_ce`, the longer text with advice.
        if (!f.cheie)
            _fara_model(limbi::tr(
                "{nume} does not answer at {adresa}. Start it, load / download "
                "a model and press the arrow next to the model list.",
                {{QStringLiteral("nume"), f.eticheta}, {QStringLiteral("adresa"), f.adresa}}));
        else
            _fara_model(
                limbi::tr("Could not read the models: {e}", {{QStringLiteral("e"), e.mesaj()}}),
                limbi::tr(
                    "{nume} did not give its list of models ({e}). Check the API key and "
                    "the internet, then press the arrow next to the model list.",
                    {{QStringLiteral("nume"), f.eticheta}, {QStringLiteral("e"), e.mesaj()}}));
        return;
    }
    if (lista.isEmpty()) {
        _fara_model(
            limbi::tr("{nume} has no model. Download one and press the arrow next to the list.",
                      {{QStringLiteral("nume"), f.eticheta}}));
        return;
    }
    model->addItems(lista);
    const QString ales = _setari()->value(QStringLiteral("ai/model_") + k, QString()).toString();
    // `addItems` on an empty box selects the first entry, so a remembered model that the server no
    // longer offers falls back to that one. The match is exact and case-sensitive because the
    // names are identifiers: a stored `abc` must not select `abc:latest`.
    if (const int i = model->findText(ales, Qt::MatchExactly | Qt::MatchCaseSensitive); i >= 0)
        model->setCurrentIndex(i);
    stare->setText(limbi::tr(
        "Ready. The drawing changes only after your request; Keep / Discard at the end."));
}

void DocherAI::_fara_model(const QString& text, const QString& de_ce) {
    // `_de_ce` is not cleared when a later reading succeeds. That does no harm, as `_trimite`
    // looks at it only after finding the model list empty.
    stare->setText(text);
    _de_ce = de_ce.isEmpty() ? text : de_ce;
}

void DocherAI::_model_ales() {
    const QString t = model->currentText();
    _setari()->setValue(QStringLiteral("ai/model_") + _k(), t);
    // `activated` also comes when the current entry is picked again; the comparison keeps the
    // conversation in that case and drops it only for a different model.
    if (conv && conv->model != t) conv.reset();
}

void DocherAI::_cere_cheia() {
    const QString nume = furnizor->currentText();
    QInputDialog d(this);
    d.setWindowTitle(limbi::tr("API key"));
    d.setLabelText(limbi::tr("API key for {nume}:", {{QStringLiteral("nume"), nume}}));
    d.setTextEchoMode(QLineEdit::Password);
    d.setTextValue(_cheie());
    // Cancelling leaves the stored key, the conversation and the model list as they were.
    if (comenzi::dialoguri().ruleaza(d) != QDialog::Accepted) return;
    const QString text = d.textValue().trimmed();
    // The clear text goes nowhere but into the protection.
    _setari()->setValue(QStringLiteral("ai/cheie_") + _k(), ai_furnizori::ascunde(text));
    d.setTextValue(QString());
    // The conversation was given the old key when it was built, so it is dropped before the models
    // are read with the new one.
    conv.reset();
    _incarca_modele();
}

} // namespace panou_ai
