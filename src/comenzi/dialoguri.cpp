#include "comenzi/dialoguri.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QProcess>

namespace comenzi {

Dialoguri Dialoguri::implicite() {
    Dialoguri d;
    d.intrebare = [](QWidget* p, const QString& titlu, const QString& text,
                     QMessageBox::StandardButtons butoane, QMessageBox::StandardButton implicit) {
        return QMessageBox::question(p, titlu, text, butoane, implicit);
    };
    d.critic = [](QWidget* p, const QString& titlu, const QString& text) {
        QMessageBox::critical(p, titlu, text);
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
    d.avertisment = [](QWidget* p, const QString& titlu, const QString& text) {
        QMessageBox::warning(p, titlu, text);
    };
    d.informatie = [](QWidget* p, const QString& titlu, const QString& text) {
        QMessageBox::information(p, titlu, text);
    };
    d.alegere = [](QWidget* p, const QString& titlu, const QString& eticheta,
                   const QStringList& elemente, int curent) -> std::optional<QString> {
        bool ok = false;
        const QString r = QInputDialog::getItem(p, titlu, eticheta, elemente, curent, false, &ok);
        if (!ok) return std::nullopt;
        return r;
    };
    d.numar = [](QWidget* p, const QString& titlu, const QString& eticheta, double valoare,
                 double minim, double maxim, int zecimale) -> std::optional<double> {
        bool ok = false;
        const double r =
            QInputDialog::getDouble(p, titlu, eticheta, valoare, minim, maxim, zecimale, &ok);
        if (!ok) return std::nullopt;
        return r;
    };
    d.ruleaza = [](QDialog& dlg) { return dlg.exec(); };
    return d;
}

Dialoguri& dialoguri() {
    static Dialoguri d = Dialoguri::implicite();
    return d;
}

} // namespace comenzi
