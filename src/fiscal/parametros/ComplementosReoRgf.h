#pragma once
// The complementary education, health and pension amounts of the fiscal
// reports: what each form shows (captions, some built from the years of the
// row, and the columns they edit), the check of the budget unit and the
// saves.
#include <QString>
#include <QStringList>
#include <vector>

namespace tavrin {

class EdicaoInfoReoRgf;
namespace db {
class Database;
class Dataset;
} // namespace db

// One line of a form: its caption and the amount columns it edits (two for
// the FUNDEB / salário-educação pairs, four for the actuarial years). A line
// with `titulos` and no columns heads the boxes of the lines below it, one
// title over each box, so an amount goes into the box of its year or fund.
// Lines of one `grupo` (inside one `area`, when given) stand in a box of
// that title, in the order they come.
struct LinhaComplemento {
    QString rotulo;
    QStringList campos;
    QStringList titulos = {};
    QString area = {}, grupo = {};
};

// Education up to 2020, from 2021, health and pension; years as the row
// (ANO_ATUA, ANO_ANTERIOR) or the competência (health) give them.
std::vector<LinhaComplemento> linhasEducacao(const QString& anoAtual, const QString& anoAnterior);
std::vector<LinhaComplemento> linhasEducacaoED11(const QString& anoAnterior);
std::vector<LinhaComplemento> linhasSaude(int exercicio);
// The pension form's groups, in the order of the form: RGPS and RPPS
// revenue/expense, then the actuarial projections (four years each, under
// their headings).
std::vector<LinhaComplemento> linhasPrevidencia();

// The education column shown but computed by the RREO Anexo VIII builders (item 30 up to 2020).
inline const QString kCampoFundebCalculado = QStringLiteral("VL_FUNDEB");

// A budget unit (tborgao.CODIGO) that exists.
bool unidadeCadastrada(db::Database& banco, const QString& codigo);

// "&Alterar" of the education and pension forms: asks, refuses a unit that
// does not exist ("Informações Incorretas!"), writes, tells. True when written.
bool gravarComplemento(EdicaoInfoReoRgf& edicao, const QString& campoUnidade);
// "&Gravar" of the health form: the unit first, then the question; the
// parameter row and the restos-a-pagar rows in one transaction.
bool gravarComplementoSaude(EdicaoInfoReoRgf& edicao, db::Dataset& execucaoRP);

} // namespace tavrin
