#pragma once

// The one-page help: an HTML document in Romanian and one in English, the
// assistant's paragraph last, and the dialog that shows it.

#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace ajutor {

// Built once, on first use: the edges' keys in the "Formulas:" section are
// those of the shape attribute table at that moment.
const QString& AJUTOR_RO();
const QString& AJUTOR_EN();
const QString& AI_RO();
const QString& AI_EN();

// The help of the current language: Romanian for "ro", English for every
// other; the assistant's paragraph always last.
QString text_ajutor();

// A new help dialog of the window: the logo, which calls `despre` when
// clicked, the name, subtitle and version, the help, and the About and
// Close buttons.
std::unique_ptr<QDialog> dialog(QWidget* fereastra, std::function<void()> despre);

} // namespace ajutor
