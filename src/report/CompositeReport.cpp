/*
 * Lays out the parts in order, shifts their section numbers, joins their pages into one document
 * and fills the page-number texts once more for the whole.
 */
#include "report/CompositeReport.h"

namespace tavrin::report {

Document CompositeReport::prepare() const
{
    Document doc;
    int sections = 0;
    for (const Preparer& part : parts_) {
        Document d = part();
        // The sections of each part stay apart from those of the others.
        int last = 0;
        for (Page& p : d.pages) {
            last = std::max(last, p.section);
            p.section += sections;
        }
        sections += last;
        doc.pages.insert(doc.pages.end(), std::make_move_iterator(d.pages.begin()),
                         std::make_move_iterator(d.pages.end()));
    }
    // A single section makes %2 count the whole document: parts of 3 and 2 pages number 1 to 5.
    if (continuousNumbering) {
        for (size_t i = 0; i < doc.pages.size(); ++i) {
            doc.pages[i].number = int(i) + 1;
            doc.pages[i].section = 1;
        }
    }
    doc.numberPages();
    return doc;
}

} // namespace tavrin::report
