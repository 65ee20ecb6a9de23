#pragma once

// The real window with the assistant's page, the loopback fake standing in
// for every provider and for the download site, and the fake server program.

#include "ai/ai_local.h"
#include "ai/panou_ai.h"
#include "app/ajutor.h"
#include "comenzi/bara_panouri.h"
#include "comun/server_http.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <deque>
#include <memory>
#include <mutex>

namespace ajutor_panou {

fals::ServerHttp& server();
// The tail of the model file that the fake site serves: the file is zeros
// up to MARIME - tail size, then these bytes.
const QByteArray& coada_model();
inline QString adresa_fals(const char* furnizor) {
    return server().adresa(QStringLiteral("/%1/v1").arg(QLatin1String(furnizor)));
}

// The chat replies of a test, in turn; `mereu` answers once they run out.
struct Discutie {
    std::mutex m;
    std::deque<fals::Raspuns> rand;
    std::function<fals::Raspuns()> mereu;
    QList<fals::Cerere> cereri;
    QStringList modele = {"qwen-b", "qwen-a"};
    // The chat requests seen so far.
    QList<fals::Cerere> vazute() {
        std::lock_guard lock(m);
        return cereri;
    }
};

// An OpenAI-style reply with tool calls (name, arguments as JSON text).
fals::Raspuns apeluri(const std::vector<std::pair<const char*, const char*>>& a,
                      const char* text = nullptr);
fals::Raspuns text(const char* t);

class TestPanou : public ajutor::TestFereastra {
protected:
    std::unique_ptr<ajutor::Variabila> llama;
    std::unique_ptr<ajutor::Variabila> inreg;
    std::shared_ptr<Discutie> chat = std::make_shared<Discutie>();

    void SetUp() override;
    void TearDown() override;

    // The window, its assistant page not yet shown (the test may tune it).
    panou_ai::DocherAI& fereastra();
    panou_ai::DocherAI& ai() {
        return *static_cast<panou_ai::DocherAI*>(f->panouri->pagini.valoare(QStringLiteral("ai")));
    }
    // Opens the page as a user does: through the bar's "+" menu when it has
    // no button, then its button.
    void deschide();
    // Clicks the menu entry of a panel in the bar's "+" menu.
    void clic_meniu(const QString& cheie);
    void clic(QAbstractButton* b);
    // Chooses the provider as a user does, with the keyboard on the box.
    void alege(const QString& cheie);
    // Types into the request box and presses Enter.
    void scrie(const QString& text);
    // Key presses that type `text` into `w`, letters beyond Latin-1 included.
    static void tasteaza(QWidget* w, const QString& text);
    QString transcript() { return ai().istoric->toPlainText(); }
    QString stare_ai() { return ai().stare->text(); }
    void captura_pagina(const QString& nume);
};

} // namespace ajutor_panou
