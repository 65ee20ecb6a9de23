#pragma once

// Write to Us: a problem, an idea or a question sent to the maker's support
// service with the program version and, when asked, a picture of the window
// and the drawing; an e-mail written in advance when sending fails.

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;

namespace comenzi {
struct Dialoguri;
}
namespace editor {
class Editor;
}

namespace suport {

using Json = nlohmann::ordered_json;

// Message kinds: key and English label.
inline constexpr std::array<std::pair<const char*, const char*>, 3> TIPURI{{
    {"problema", "A problem"},
    {"idee", "An idea / a wish"},
    {"intrebare", "A question"},
}};
// The largest drawing attachment, in bytes of its JSON text.
inline constexpr qint64 DESEN_MAX = 4194304;
inline constexpr int TIMEOUT_MS = 40000;
// The service's base address (scheme and host, no slash at the end) and the
// maker's support address: build settings, which tests replace.
extern QString ADRESA;
extern QString EMAIL;
inline const QString CALE = QStringLiteral("/api/licenta/suport");

// The system line: the operating system, the screen, the program.
QString _sistem();
// A PNG file of the pixmap, encoded in memory.
QByteArray _png(const QPixmap& p);
// The mail link offered when sending fails.
QByteArray _mailto(const QString& subiect, const QString& corp);

// Sends one finished payload; the answer comes back once per `porneste` as
// `gata`: whether the service took the message, its number as text, and the
// reason of a refusal (empty when there is none). Replies still on their way
// when the sender goes are aborted and never answered.
class _Trimitere : public QObject {
    Q_OBJECT

public:
    explicit _Trimitere(QObject* parinte = nullptr);
    ~_Trimitere() override;
    void porneste(const Json& date);

    QNetworkAccessManager* nam;

Q_SIGNALS:
    void gata(bool primit, const QString& nr, const QString& motiv);

private:
    void _raspuns(QNetworkReply* r);
};

class DialogScrieNe : public QDialog {
    Q_OBJECT

public:
    // `dialoguri` opens the mail link; the process's hooks when none.
    DialogScrieNe(QWidget* fereastra, editor::Editor& editor,
                  comenzi::Dialoguri* dialoguri = nullptr);
    ~DialogScrieNe() override;

    QString _nume_desen() const;
    void _tip();
    Json _date() const;
    void _trimite();
    void _trimis(bool primit, const QString& nr, const QString& motiv);
    // The window is done with the dialog: it goes now, or once a sending
    // under way has answered.
    void elibereaza();
    bool trimite_acum() const { return _in_curs; }

    editor::Editor& ed;
    QPixmap poza;
    QComboBox* tip = nullptr;
    QPlainTextEdit* text = nullptr;
    QLineEdit* email = nullptr;
    QCheckBox* cu_poza = nullptr;
    QCheckBox* cu_desen = nullptr;
    QDialogButtonBox* butoane = nullptr;
    QPushButton* trimite = nullptr;
    _Trimitere* _t = nullptr;

private:
    comenzi::Dialoguri* dialoguri_;
    bool _in_curs = false;
    bool _eliberat = false;
};

} // namespace suport
