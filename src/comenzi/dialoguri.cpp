/*
 * Gives each dialog hook its real Qt implementation and holds the one set of hooks the process
 * shares. Callers reach a hook through `dialoguri()`, so replacing a member there changes what
 * later calls do. The hooks turn Qt's ways of reporting a cancel into an empty result, no value or
 * -1. `pazeste` ties the error path together: it catches what a handler throws and calls the
 * `eroare` hook while that exception is still current.
 */
#include "comenzi/dialoguri.h"

#include "comenzi/caseta_numar.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <cstdio>
#include <exception>

namespace comenzi {

// Every member gets a target here, because calling an empty std::function throws
// std::bad_function_call. The lambdas capture nothing, so a copy of the struct depends on no other
// object.
Dialoguri Dialoguri::implicite() {
    Dialoguri d;
    d.intrebare = [](QWidget* p, const QString& titlu, const QString& mesaj,
                     QMessageBox::StandardButtons lista, QMessageBox::StandardButton implicit) {
        return QMessageBox::question(p, titlu, mesaj, lista, implicit);
    };
    d.critic = [](QWidget* p, const QString& titlu, const QString& mesaj) {
        QMessageBox::critical(p, titlu, mesaj);
    };
    d.salvare = [](QWidget* p, const QString& titlu, const QString& start, const QString& filtru) {
        return QFileDialog::getSaveFileName(p, titlu, start, filtru);
    };
    d.lanseaza = [](const QString& program, const QStringList& argumente) {
        return QProcess::startDetached(program, argumente);
    };
    d.deschidere = [](QWidget* p, const QString& titlu, const QString& start,
                      const QString& filtru) {
        return QFileDialog::getOpenFileName(p, titlu, start, filtru);
    };
    d.avertisment = [](QWidget* p, const QString& titlu, const QString& mesaj) {
        QMessageBox::warning(p, titlu, mesaj);
    };
    d.informatie = [](QWidget* p, const QString& titlu, const QString& mesaj) {
        QMessageBox::information(p, titlu, mesaj);
    };
    d.alegere = [](QWidget* p, const QString& titlu, const QString& eticheta,
                   const QStringList& elemente, int curent) -> std::optional<QString> {
        bool ok = false;
        const QString r = QInputDialog::getItem(p, titlu, eticheta, elemente, curent, false, &ok);
        // Only `ok` tells a cancel from a choice, as the returned string alone is not proof that
        // the user accepted.
        if (!ok) return std::nullopt;
        return r;
    };
    // Qt's own number dialog cuts what is typed ("1e9" becomes 19).
    d.numar = cere_numar;
    d.text = [](QWidget* p, const QString& titlu, const QString& eticheta,
                const QString& valoare) -> std::optional<QString> {
        bool ok = false;
        const QString r =
            QInputDialog::getText(p, titlu, eticheta, QLineEdit::Normal, valoare, &ok);
        // An empty text accepted with OK comes back as an empty string, not as nullopt.
        if (!ok) return std::nullopt;
        return r;
    };
    d.ruleaza = [](QDialog& dlg) { return dlg.exec(); };
    d.butoane = [](QWidget* p, const QString& titlu, const QString& mesaj,
                   const QStringList& lista, int implicit) {
        const auto m = cutie_butoane(p, titlu, mesaj, lista, implicit);
        m->exec();
        const QAbstractButton* b = m->clickedButton();
        const int i = b ? b->property("indice").toInt() : -1;
        // With three buttons, 0 and 1 are returned as they are, while 2, the cancelling one,
        // becomes -1. A single button gives -1 too, since 0 < 0 is false.
        return i >= 0 && i < lista.size() - 1 ? i : -1;
    };
    d.salvare_filtru = [](QWidget* p, const QString& titlu, const QString& start,
                          const QString& filtre, const QString& filtru) {
        // Goes in as the preselected filter and is overwritten with the one the user leaves
        // selected.
        QString ales = filtru;
        const QString cale = QFileDialog::getSaveFileName(p, titlu, start, filtre, &ales);
        return std::pair{cale, ales};
    };
    d.dosar = [](QWidget* p, const QString& titlu, const QString& start) {
        return QFileDialog::getExistingDirectory(p, titlu, start);
    };
    d.deschide_url = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    d.meniu = [](QMenu& m, const QPoint& unde) { return m.exec(unde); };
    d.deschidere_multe = [](QWidget* p, const QString& titlu, const QString& start,
                            const QString& filtru) {
        return QFileDialog::getOpenFileNames(p, titlu, start, filtru);
    };
    d.eroare = [] {
        try {
            // Rethrows the exception being handled to learn its type; with none active, this would
            // end the program through std::terminate.
            throw;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "unknown error\n");
        }
    };
    return d;
}

std::unique_ptr<QMessageBox> cutie_butoane(QWidget* parinte, const QString& titlu,
                                           const QString& text, const QStringList& butoane,
                                           int implicit) {
    auto m = std::make_unique<QMessageBox>(QMessageBox::Question, titlu, text,
                                           QMessageBox::NoButton, parinte);
    for (qsizetype i = 0; i < butoane.size(); ++i) {
        QPushButton* b = m->addButton(butoane[i], i + 1 < butoane.size() ? QMessageBox::AcceptRole
                                                                         : QMessageBox::RejectRole);
        // The box may lay its buttons out by role in the platform's order, so each carries its
        // list index for the `butoane` hook to read back.
        b->setProperty("indice", static_cast<int>(i));
        if (i == implicit) m->setDefaultButton(b);
    }
    return m;
}

Dialoguri& dialoguri() {
    static Dialoguri d = Dialoguri::implicite();
    return d;
}

// Being noexcept, it must let nothing out: the inner try also swallows an error thrown by the hook
// itself.
void pazeste(const std::function<void()>& f) noexcept {
    try {
        f();
    } catch (...) {
        try {
            if (const auto& e = dialoguri().eroare) e();
        } catch (...) {
        }
    }
}

} // namespace comenzi
