#pragma once
// Several reports sent out as one document: each part is laid out in turn
// and its pages follow the pages of the part before, every sheet with its
// own size and orientation (a landscape part stays landscape).
//
//   CompositeReport todos;
//   todos.add(anexoI); todos.add(anexoII);        // "Página: %1 de %2" counts every page
//   emitir(todos.preparer(), destino, pdf);
#include "report/Report.h"

#include <vector>

namespace tavrin::report {

class CompositeReport {
public:
    // The report must outlive the composite.
    void add(Report& part) { parts_.push_back(preparerOf(part)); }
    void add(Preparer part) { parts_.push_back(std::move(part)); }

    // true: pages numbered 1..N across the parts, N counting every page;
    // false: each part keeps its own numbering and counts.
    bool continuousNumbering = true;

    Document prepare() const;
    Preparer preparer() const
    {
        return [this] { return prepare(); };
    }

private:
    std::vector<Preparer> parts_;
};

} // namespace tavrin::report
