/*
 * Gathers a message from a form, posts it as JSON and, when that fails, offers the same text as a
 * prepared e-mail. `_trimite` checks the text, marks a sending as under way and passes the payload
 * of `_date` to `_Trimitere::porneste`. The reply arrives later through the event loop in
 * `_raspuns`, which reduces every outcome to one `gata` signal, and `_trimis` turns that into a
 * thank-you or the e-mail offer. `_in_curs` and `_eliberat` together decide when the dialog may be
 * deleted, so that a released dialog still lives to hear its answer.
 */
#include "ajutor/suport.h"

#include "ajutor/logo.h"
#include "baza/adrese.h"
#include "baza/obiecte.h"
#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "model/model.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace suport {

QString ADRESA = QString::fromUtf8(adrese::SUPORT);
QString EMAIL = QString::fromUtf8(adrese::EMAIL);

namespace {

const QString CHEIE_EMAIL = QStringLiteral("suport/email");

// QSettings cannot be copied. The returned object is built directly in the caller's variable,
// which works only while this stays a single return expression.
QSettings setari() {
    return QSettings(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

std::string utf8(const QString& s) {
    return s.toStdString();
}

// JSON text cannot hold raw bytes, hence base64, which makes the content about a third larger.
Json atasament(const char* nume, const QByteArray& date) {
    return Json{{"nume", nume}, {"date", date.toBase64().toStdString()}};
}

// The number the service gave, as the thanks box shows it.
QString text_nr(const Json& nr) {
    // Strings and numbers go through the model's own text form; an array or object falls through
    // to compact JSON, such as [1,2]. Null does not get here, since `_raspuns` treats it as a
    // missing number.
    if (nr.is_string() || nr.is_number()) return model::ca_text(nr);
    if (nr.is_boolean()) return nr.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    return QString::fromStdString(nr.dump());
}

// The service's and the user's texts are shown as they are, never as markup.
QMessageBox::StandardButton cutie(QWidget* parinte, QMessageBox::Icon icoana,
                                  const QString& titlu, const QString& text,
                                  QMessageBox::StandardButtons butoane) {
    // `exec` runs its own event loop, so other events are handled while the box is open and the
    // caller goes on only after it closes.
    QMessageBox m(icoana, titlu, text, butoane, parinte);
    m.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(m.exec());
}

} // namespace

QString _sistem() {
#ifdef _WIN32
    QString r = QStringLiteral("Windows ") + QSysInfo::productVersion() + QStringLiteral(" (") +
                QSysInfo::kernelVersion() + u')';
#else
    // The kernel type comes in lower case, so "linux" becomes "Linux". The empty check guards the
    // access to the first character.
    QString os = QSysInfo::kernelType();
    if (!os.isEmpty()) os[0] = os[0].toUpper();
    QString r = os + u' ' + QSysInfo::kernelVersion() + QStringLiteral(" (") +
                QSysInfo::prettyProductName() + u')';
#endif
    // The size is in device-independent pixels: a 3840 x 2160 screen scaled to 200% is reported as
    // 1920x1080. Without a screen this part is left out.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        r += QStringLiteral(", %1x%2").arg(s->size().width()).arg(s->size().height());
    return r + QStringLiteral(", ") + logo::NUME + u' ' + logo::VERSIUNE;
}

// A null pixmap cannot be encoded and gives an empty array.
QByteArray _png(const QPixmap& p) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    p.save(&buf, "PNG");
    buf.close();
    return b;
}

// Encoding keeps the user's text from breaking the link: "A & B" becomes "A%20%26%20B", so its
// ampersand cannot start a new field, and a line break becomes %0A. The slash is left as it is.
QByteArray _mailto(const QString& subiect, const QString& corp) {
    return QByteArrayLiteral("mailto:") + EMAIL.toUtf8() + QByteArrayLiteral("?subject=") +
           subiect.toUtf8().toPercentEncoding("/") + QByteArrayLiteral("&body=") +
           corp.toUtf8().toPercentEncoding("/");
}

// ---------------------------------------------------------------------------

_Trimitere::_Trimitere(QObject* parinte) : QObject(parinte), nam(new QNetworkAccessManager(this)) {}

_Trimitere::~_Trimitere() {
    // A reply still on its way is dropped: nothing answers for a sender that is gone.
    for (QNetworkReply* r : nam->findChildren<QNetworkReply*>()) {
        // Disconnect first: `abort` emits `finished` at once, which would otherwise run `_raspuns`
        // on an object being destroyed. The manager is still alive here, as children are deleted
        // later, in the QObject destructor.
        disconnect(r, nullptr, this, nullptr);
        r->abort();
    }
}

void _Trimitere::porneste(const Json& date) {
    QNetworkRequest cerere(QUrl(ADRESA + CALE));
    cerere.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Redirects are followed, except from https down to http.
    cerere.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        QNetworkRequest::NoLessSafeRedirectPolicy);
    // The limit counts time without bytes moving, not the whole sending, so a slow but steady
    // upload is not cut off. When it expires the reply is aborted, and `finished` still comes.
    cerere.setTransferTimeout(TIMEOUT_MS);
    QNetworkReply* r = nam->post(cerere, model::scrie_json_linie(date, true));
    // `finished` is emitted after errors too, which is why one connection is enough to answer each
    // call once.
    connect(r, &QNetworkReply::finished, this, [this, r] { _raspuns(r); });
}

void _Trimitere::_raspuns(QNetworkReply* r) {
    // Deletion is postponed because this runs inside the reply's own signal and the reply is still
    // read below.
    r->deleteLater();
    const QVariant stare = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray corp = r->readAll();
    // With exceptions turned off, a body that is not JSON gives a discarded value. It is not an
    // object, so the checks below handle it without a special case.
    const Json j = Json::parse(corp.constData(), corp.constData() + corp.size(), nullptr, false);
    // No HTTP status means that no response came, for example with no network or an unknown host.
    // The empty reason makes the dialog suggest a connection problem.
    if (!stare.isValid()) {
        Q_EMIT gata(false, {}, {});
        return;
    }
    const int cod = stare.toInt();
    if (cod >= 200 && cod <= 299) {
        // A success status alone is not enough; the body must also carry a non-null "nr". A 200
        // answer with an HTML page, as a hotel's login portal may give, therefore counts as not
        // sent.
        const auto nr = j.is_object() ? j.find("nr") : j.end();
        if (j.is_object() && nr != j.end() && !nr->is_null())
            Q_EMIT gata(true, text_nr(*nr), {});
        else
            Q_EMIT gata(false, {}, {});
        return;
    }
    // The status code is the fallback reason. A 503 with an empty body gives "503", while a body
    // with a non-empty string in "motiv" gives that string instead.
    QString motiv = QString::number(cod);
    if (j.is_object()) {
        const auto m = j.find("motiv");
        if (m != j.end() && m->is_string() && !m->get<std::string>().empty())
            motiv = QString::fromStdString(m->get<std::string>());
    }
    Q_EMIT gata(false, {}, motiv);
}

// ---------------------------------------------------------------------------

DialogScrieNe::~DialogScrieNe() {
    obiecte::desprinde_copiii(this);
}

DialogScrieNe::DialogScrieNe(QWidget* fereastra, editor::Editor& editor,
                             comenzi::Dialoguri* dialoguri)
    : QDialog(fereastra), ed(editor), dialoguri_(dialoguri ? dialoguri : &comenzi::dialoguri()) {
    // Before the dialog shows, so that it is not in the picture.
    if (fereastra) poza = fereastra->grab();
    setWindowTitle(limbi::tr("Write to Us"));
    setWindowIcon(icoane::icoana(QStringLiteral("plic")));
    resize(560, 520);

    auto* v = new QVBoxLayout(this);
    auto* intro = new QLabel(limbi::tr(
        "Found something that doesn't work, or want a function? Write to us here: the message "
        "reaches us directly, together with the program version."));
    intro->setWordWrap(true);
    v->addWidget(intro);

    auto* form = new QFormLayout;
    // The item data holds the untranslated key, so the payload and `_tip` do not depend on the
    // language of the label.
    tip = new QComboBox;
    for (const auto& [cheie, eticheta] : TIPURI)
        tip->addItem(limbi::tr(eticheta), QString::fromLatin1(cheie));
    form->addRow(limbi::tr("About"), tip);
    text = new QPlainTextEdit;
    form->addRow(limbi::tr("Message"), text);
    email = new QLineEdit(setari().value(CHEIE_EMAIL, QString()).toString());
    email->setPlaceholderText(limbi::tr("optional: so we can answer you"));
    form->addRow(limbi::tr("Your email"), email);
    v->addLayout(form);

    cu_poza = new QCheckBox(limbi::tr("Attach a picture of the window"));
    cu_poza->setChecked(true);
    cu_poza->setToolTip(
        limbi::tr("What the program shows now (without this window). It helps us see the problem."));
    v->addWidget(cu_poza);
    cu_desen = new QCheckBox(
        limbi::tr("Attach the drawing ({name})", {{QStringLiteral("name"), _nume_desen()}}));
    cu_desen->setChecked(false);
    cu_desen->setToolTip(
        limbi::tr("Only if the problem happens with this drawing. It stays with us, for the fix only."));
    // Decided once, when the dialog is built. An empty drawing leaves the box unticked and out of
    // reach, so `_date` needs to look only at the tick.
    cu_desen->setEnabled(!ed.doc->forme.isEmpty());
    v->addWidget(cu_desen);
    auto* trimise = new QLabel(limbi::tr("Sent along: {app} {v} and the Windows version. Nothing else.",
                                         {{QStringLiteral("app"), logo::NUME},
                                          {QStringLiteral("v"), logo::VERSIUNE}}));
    trimise->setStyleSheet(QStringLiteral("color:#777"));
    v->addWidget(trimise);

    butoane = new QDialogButtonBox(QDialogButtonBox::Cancel);
    // The accept role only emits `accepted`, which is wired to `_trimite` and not to `accept`, so
    // the dialog stays open until the answer comes.
    trimite = butoane->addButton(limbi::tr("Send"), QDialogButtonBox::AcceptRole);
    trimite->setIcon(icoane::icoana(QStringLiteral("plic")));
    trimite->setDefault(true);
    v->addWidget(butoane);

    connect(tip, &QComboBox::currentIndexChanged, this, [this] { _tip(); });
    connect(butoane, &QDialogButtonBox::accepted, this, [this] { _trimite(); });
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first item was selected before the signal was connected, so the first hint has to be set
    // by hand.
    _tip();
    _t = new _Trimitere(this);
    connect(_t, &_Trimitere::gata, this, &DialogScrieNe::_trimis);
}

QString DialogScrieNe::_nume_desen() const {
    if (!ed.cale) return limbi::tr("unsaved");
    return QFileInfo(*ed.cale).fileName();
}

// Changes only the hint shown in an empty field; text already typed stays when the kind changes.
void DialogScrieNe::_tip() {
    const QString k = tip->currentData().toString();
    if (k == u"problema")
        text->setPlaceholderText(
            limbi::tr("What did you do, what happened, and what did you expect to happen?"));
    else if (k == u"idee")
        text->setPlaceholderText(
            limbi::tr("What would you like the program to do? For what kind of work?"));
    else
        text->setPlaceholderText(limbi::tr("Your question."));
}

Json DialogScrieNe::_date() const {
    Json fisiere = Json::array();
    if (cu_poza->isChecked()) fisiere.push_back(atasament("fereastra.png", _png(poza)));
    if (cu_desen->isChecked()) {
        // The drawing is taken as it is at sending time, while the picture dates from the opening
        // of the dialog.
        const QByteArray desen = model::scrie_json_linie(ed.doc->to_dict().ca_json(), false);
        // The limit applies before base64: exactly 4194304 bytes still go and become 5592408
        // characters. A larger drawing is left out and the message goes without it.
        if (desen.size() <= DESEN_MAX) fisiere.push_back(atasament("desen.quilv", desen));
    }
    return Json{{"aplicatie", utf8(logo::NUME)},
                {"versiune", utf8(logo::VERSIUNE)},
                {"tip", utf8(tip->currentData().toString())},
                {"text", utf8(text->toPlainText().trimmed())},
                {"email", utf8(email->text().trimmed())},
                {"sistem", utf8(_sistem())},
                {"fisiere", fisiere}};
}

void DialogScrieNe::_trimite() {
    // Spaces and line breaks alone count as no message.
    if (text->toPlainText().trimmed().isEmpty()) {
        text->setFocus();
        cutie(this, QMessageBox::Information, windowTitle(), limbi::tr("Write the message first."),
              QMessageBox::Ok);
        return;
    }
    auto s = setari();
    // Stored before the sending, so the address is remembered even if it fails.
    s.setValue(CHEIE_EMAIL, email->text().trimmed());
    // The disabled button prevents a second sending while one is under way; `_trimis` enables it
    // again.
    trimite->setEnabled(false);
    trimite->setText(limbi::tr("Sending..."));
    setCursor(Qt::BusyCursor);
    // Set before the request starts, so that `elibereaza` waits for the answer instead of deleting
    // the dialog.
    _in_curs = true;
    _t->porneste(_date());
}

void DialogScrieNe::_trimis(bool primit, const QString& nr, const QString& motiv) {
    // The form is made usable again before any box opens, so after a failure the user can simply
    // press Send once more.
    _in_curs = false;
    unsetCursor();
    trimite->setEnabled(true);
    trimite->setText(limbi::tr("Send"));
    const QString adresa = email->text().trimmed();
    if (primit) {
        QString t = limbi::tr("Thank you! We received your message (no. {nr}).",
                              {{QStringLiteral("nr"), nr}}) +
                    u' ';
        if (!adresa.isEmpty())
            t += limbi::tr("We will answer at {email}.", {{QStringLiteral("email"), adresa}});
        cutie(this, QMessageBox::Information, windowTitle(), t, QMessageBox::Ok);
        accept();
    } else {
        const QString motivul =
            motiv.isEmpty()
                ? limbi::tr("The message could not be sent (no internet connection?).")
                : limbi::tr("The message could not be sent ({reason}).",
                            {{QStringLiteral("reason"), motiv}});
        const QString t =
            motivul + QStringLiteral("\n\n") +
            limbi::tr("Send it by email to {email} instead? The email opens already written; "
                      "attach the picture or the drawing yourself if needed.",
                      {{QStringLiteral("email"), EMAIL}});
        // Closing the box with Escape counts as No. The dialog then stays open with its text,
        // ready for another try.
        if (cutie(this, QMessageBox::Question, windowTitle(), t,
                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            const QString subiect = logo::NUME + u' ' + logo::VERSIUNE + QStringLiteral(" - ") +
                                    tip->currentText();
            const QString corp =
                text->toPlainText().trimmed() + QStringLiteral("\n\n--\n") + _sistem();
            // `_mailto` has already encoded the text, so the link is parsed as encoded and not
            // escaped a second time.
            if (dialoguri_->deschide_url) dialoguri_->deschide_url(QUrl::fromEncoded(_mailto(subiect, corp)));
            accept();
        }
    }
    // Completes a release asked for during the sending. A dialog still visible after a refusal is
    // kept, because the user may be trying again.
    if (_eliberat && !isVisible()) deleteLater();
}

// During a sending only the flag is set and `_trimis` does the deleting. `deleteLater` lets this
// be called from one of the dialog's own signals, and a repeated call does no harm.
void DialogScrieNe::elibereaza() {
    _eliberat = true;
    if (!_in_curs) deleteLater();
}

} // namespace suport
