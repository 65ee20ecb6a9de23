#pragma once

// Copy rules: live copies of source shapes, rebuilt from their rules at
// every recalculation and never saved. Until the rule kinds are built, the
// regeneration only clears the copies, so a drawing never keeps stale ones.

#include "baza/dict.h"
#include "model/model.h"

#include <QList>
#include <QString>

namespace reguli {

// Some shape carries a copy rule or is a copy made by one.
bool are_reguli(const model::Document& doc);

// The shapes, in document order, whose rule has the same "id" as the rule of
// `f`; `f` alone when it has no rule.
QList<model::FormaPtr> grup(const model::Document& doc, const model::FormaPtr& f);

// Removes every rule copy and rebuilds the copies of every rule from its
// sources into a new shape list. Returns shape name -> error text of the
// rules that failed.
DictOrdonat<QString, QString> regenereaza(model::Document& doc);

} // namespace reguli
