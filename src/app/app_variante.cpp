// The Variants from a Table command, and the opening of the drawing it
// writes with its pieces selected for nesting.

#include "app/app.h"

#include "editor/editor.h"
#include "fereastra_variante/fereastra_variante.h"

namespace app {

namespace {

// The window as the variants dialog sees it.
class Gazda : public fereastra_variante::Gazda {
public:
    explicit Gazda(Fereastra& f) : f_(f) {}
    editor::Editor& ed() override { return *f_.ed; }
    comenzi::Dialoguri& dialoguri() override { return f_.dialoguri; }
    void titlu() override { f_._titlu(); }
    void deschide_variante(const QString& cale, const std::optional<QString>& placa) override {
        f_.deschide_variante(cale, placa);
    }

private:
    Fereastra& f_;
};

} // namespace

void Fereastra::variante() {
    Gazda g(*this);
    fereastra_variante::DialogVariante d(g, this);
    dialoguri.ruleaza(d);
}

void Fereastra::deschide_variante(const QString& cale, const std::optional<QString>& placa) {
    if (!_poate_pierde()) return;
    deschide(cale);
    if (!ed->cale || *ed->cale != cale) return;
    if (!placa || placa->isEmpty() || !ed->doc->forma(*placa)) return;
    QStringList piese;
    for (const model::FormaPtr& f : ed->doc->forme)
        if (f->nume != *placa && !(f->copie_de && !f->copie_de->isEmpty())) piese.append(f->nume);
    piese.append(*placa);
    ed->selecteaza(piese);
    if (a.contine(QStringLiteral("nesting"))) _docher(QStringLiteral("nesting"));
}

} // namespace app
