#pragma once
// The year's MSC template (TBTEMPLATE_MSC, the year's latest version): per
// account, the complementary-information tags it carries, in the template's
// order, read up to the first empty IC. The shipped tables follow the federal layout
// (tags PO, FP, DC, FR, CO, NR, ND, FS, AI, at most six); a database whose
// template still lists CF or ES holds the older layout.
#include "accounting/lancamentos/AlinhamentoMSC.h"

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

// The system carries the MSC templates of 2018 to 2021 (sql/referencia); a
// later year (and one before them) loads the oldest, under its own year, and
// has none of its own: its accounts would be read against no layout at all.
inline const QString kMsgLeiauteMscAusente =
    QStringLiteral("O leiaute da MSC de %1 não está entre os modelos (templates) da MSC que o sistema traz, de 2018 a "
                   "2021: a MSC de %1 não é gerada.");
// A year whose template the system carries, asked of a database of another
// exercise, which holds only its own year's.
inline const QString kMsgLeiauteMscDeOutroExercicio =
    QStringLiteral("Este banco não tem o leiaute (templates) da MSC de %1: cada exercício traz só o do seu ano. Gere "
                   "a MSC de %1 no banco do exercício de %1.");
// Why the MSC of `ano` cannot be made (the year has no template of its
// own); empty when it can.
QString motivoSemLeiauteMSC(db::Database& banco, int ano);

} // namespace tavrin
