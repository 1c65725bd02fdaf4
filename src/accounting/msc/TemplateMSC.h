#pragma once
// The year's MSC template (TBTEMPLATE_MSC, version 1): per account, the
// complementary-information tags it carries, in the template's order, read
// up to the first empty IC. The shipped tables follow the federal layout
// (tags PO, FP, DC, FR, CO, NR, ND, FS, AI, at most six); a database whose
// template still lists CF or ES holds the older layout.
#include <QString>
#include <QStringList>
#include <map>

namespace tavrin {

namespace db {
class Database;
}

struct TemplateMSC {
    std::map<QString, QStringList> tagsPorConta;
    // Some account lists CF or ES: the older layout.
    bool leiauteAntigo = false;
};

TemplateMSC lerTemplateMSC(db::Database& banco, int ano);

} // namespace tavrin
