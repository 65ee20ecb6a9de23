#pragma once

// A reading asked to stop: the readers of other programs' files (DXF, PDF,
// SVG) ask at their coarse steps, an entity, an element, an operation,
// whether whoever waits for them still does, and end there when not.

#include <cstdint>
#include <functional>

namespace model {

// Raised by a reader's step once its reading was asked to stop. No error:
// it carries nothing to tell, and whoever asked takes it.
struct CitireOprita {};

// While it lives, the readings on this thread ask `continua` now and then,
// and stop when it says no. Scopes nest; the innermost asks.
class PazaCitire {
public:
    explicit PazaCitire(std::function<bool()> continua);
    ~PazaCitire();
    PazaCitire(const PazaCitire&) = delete;
    PazaCitire& operator=(const PazaCitire&) = delete;

private:
    std::function<bool()> continua_;
    PazaCitire* inainte_;
    friend void pas_citire();
};

// A coarse step of a reader: raises CitireOprita once asked to stop. Cheap:
// only every few hundred steps is `continua` asked.
void pas_citire();

} // namespace model
