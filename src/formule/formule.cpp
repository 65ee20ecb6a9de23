#include "formule/formule.h"

#include "limbi/limbi.h"

namespace formule {

const QStringList FUNCTII = {"min", "max", "abs", "round", "sqrt",
                             "sin", "cos", "tan", "atan",  "atan2"};
const std::vector<Constanta> CONSTANTE = {{QStringLiteral("pi"), 3.141592653589793}};

Valoare Valoare::mare(std::shared_ptr<const IntregMare>) {
    return {};
}
double Valoare::ca_double() const {
    return e_real() ? d_ : static_cast<double>(i_);
}
QString Valoare::text() const {
    return {};
}
QString text_operator(Nod::Op) {
    return {};
}
QString curata(const QString& text) {
    return text.trimmed();
}
std::optional<double> numar_simplu(const QString&) {
    return std::nullopt;
}
bool e_formula(const QString& text) {
    return !numar_simplu(text);
}
std::shared_ptr<const Nod> _parseaza(const QString&) {
    throw EroareFormula(limbi::tr("empty field"));
}
Valoare _eval(const Nod&, FunctieNume, FunctieAtribut) {
    throw EroareFormula(limbi::tr("expression not allowed"));
}
double evalueaza(const QString& text, FunctieNume nume, FunctieAtribut atribut) {
    return _eval(*_parseaza(curata(text)), nume, atribut).ca_double();
}
bool nume_valid(const QString&) {
    return false;
}
QString redenumeste(const QString& text, const QString&, const QString&) {
    return text;
}
QString redenumeste_mult(const QString& text, const QHash<QString, QString>&) {
    return text;
}
QString fmt(double) {
    return QStringLiteral("0");
}
QString fmt(int64_t v) {
    return fmt(static_cast<double>(v));
}
std::optional<QString> adauga(const QString&, double) {
    return std::nullopt;
}
QString neaga(const QString& text) {
    return text;
}

} // namespace formule
