/*
 * Builds a two-level expense listing whose captions and column names all come from a
 * RotulosDoisNiveisLOA, so a concrete report is just a constructor that fills one in. The base
 * constructor lays out the bands once and hangs callbacks on them, which read the rows during
 * printing. The group header clears the group's sum, each detail row adds its amount to both sums,
 * and the footer and the summary print them. reportStart clears both sums, so a second run does
 * not start from the first one's totals.
 */
#include "planning/relatorios/TQr_Rel_LOA_Orgao_e_Funcao.h"

namespace tavrin {

using namespace report;

namespace {

// The amount column runs from 150 to 190. Description widths are derived from valor, so moving it
// moves their right edge too.
struct ColOrgaoFuncao {
    static constexpr double valor = 150, largura = 40;
};

} // namespace

AnexoDoisNiveisLOA::AnexoDoisNiveisLOA(db::Database& banco, bool assinaturas, const RotulosDoisNiveisLOA& r)
    : AnexoOrcamentoLOA(banco, r.documento, assinaturas)
{
    const double w = page.contentWidth();
    const Font cab = sans(8, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, w, 10);
    columnHeader.text(1, 3, ColOrgaoFuncao::valor - 2, 4, r.cabecalho, cab);
    columnHeader.text(ColOrgaoFuncao::valor, 1, ColOrgaoFuncao::largura, 4, QStringLiteral("Despesa Empenhada"), cab,
                      Qt::AlignRight);
    columnHeader.text(ColOrgaoFuncao::valor, 5, ColOrgaoFuncao::largura, 4, QStringLiteral("Valor R$"), cab,
                      Qt::AlignRight);

    Group& grupo = addGroup(r.colunaGrupo);
    grupo.header.name = QStringLiteral("QRGroup1");
    grupo.header.height = 6;
    grupo.header.text(0, 1, 15, 4.5, r.grupo, cab);
    grupo.header.field(15, 1, 15, 4.5, r.colunaGrupo, {}, cab);
    grupo.header.field(32, 1, ColOrgaoFuncao::valor - 32, 4.5, r.descGrupo, {}, cab);
    // Clearing here relies on the heading printing once per group: printed again in mid-group, it
    // would drop the amounts already added.
    grupo.header.beforePrint = [this](Band&) { somaGrupo_ = {}; };
    grupo.footer.name = QStringLiteral("QRBand1");
    grupo.footer.height = 7;
    grupo.footer.line(ColOrgaoFuncao::valor, 0.5, w, 0.5);
    grupo.footer.text(0, 1.5, ColOrgaoFuncao::valor - 1, 4, r.totalGrupo, cab, Qt::AlignRight);
    grupo.footer.expression(
        ColOrgaoFuncao::valor, 1.5, ColOrgaoFuncao::largura, 4, [this] { return somaGrupo_.format(kMoedaTotalLOA); },
        cab, Qt::AlignRight);

    // Every row is one line, counted once: two rows of one code print as two lines.
    detail.name = QStringLiteral("QRGroup2");
    detail.height = 4.5;
    detail.text(6, 0.3, 15, 4, r.linha, sans(8));
    detail.field(21, 0.3, 10, 4, r.colunaLinha, {}, sans(8));
    detail.field(32, 0.3, ColOrgaoFuncao::valor - 33, 4, r.descLinha, {}, sans(8));
    detail.field(ColOrgaoFuncao::valor, 0.3, ColOrgaoFuncao::largura, 4, QStringLiteral("VALOR01"), kMoedaTotalLOA,
                 sans(8), Qt::AlignRight);
    // Rows of 100 and 50 in one group and 30 in the next give group totals of 150 and 30 and a
    // grand total of 180.
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR01"));
        somaGrupo_ += v;
        somaGeral_ += v;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(0, 1.5, ColOrgaoFuncao::valor - 1, 4, QStringLiteral("Total R$"), cab, Qt::AlignRight);
    summary.expression(
        ColOrgaoFuncao::valor, 1.5, ColOrgaoFuncao::largura, 4, [this] { return somaGeral_.format(kMoedaTotalLOA); },
        cab, Qt::AlignRight);
    assinaturasEm(summary, 10);
}

void AnexoDoisNiveisLOA::reportStart()
{
    somaGrupo_ = {};
    somaGeral_ = {};
}

// The labels are matched by position, so their order must follow the fields of
// RotulosDoisNiveisLOA; all of them are QString, and a swap would still compile.
TQr_Rel_LOA_Orgao_e_Funcao::TQr_Rel_LOA_Orgao_e_Funcao(db::Database& banco, bool assinaturas)
    : AnexoDoisNiveisLOA(banco, assinaturas,
                         {QStringLiteral("TQr_Rel_LOA_Orgao_e_Funcao"), QStringLiteral("Descrição do Orgão/Função"),
                          QStringLiteral("Órgão:"), QStringLiteral("ORGAO"), QStringLiteral("DESC0"),
                          QStringLiteral("Função:"), QStringLiteral("FUNCAO"), QStringLiteral("DESC1"),
                          QStringLiteral("Total do Órgão R$")})
{}

} // namespace tavrin
