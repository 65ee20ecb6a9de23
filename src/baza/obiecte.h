#pragma once

class QObject;

namespace obiecte {

// Cuts every connection from the object's descendants to the object itself.
// Called first in a widget's destructor: while Qt tears the base class down it
// hides the widget, a focused field loses focus and emits editingFinished, and
// a slot of the half-destroyed object would run.
void desprinde_copiii(QObject* tinta);

} // namespace obiecte
