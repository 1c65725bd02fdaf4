#include "planning/relatorios/TQr_Rel_LOA_Orgao_e_Funcao.h"

namespace tavrin {

using namespace report;

namespace {

struct Col {
    static constexpr double valor = 150, largura = 40;
};

} // namespace

TQr_Rel_LOA_Orgao_e_Funcao::TQr_Rel_LOA_Orgao_e_Funcao(db::Database& banco, bool assinaturas)
    : AnexoOrcamentoLOA(banco, QStringLiteral("TQr_Rel_LOA_Orgao_e_Funcao"), assinaturas)
{
    const double w = page.contentWidth();
    const Font cab = sans(8, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, w, 10);
    columnHeader.text(1, 3, Col::valor - 2, 4, QStringLiteral("Descrição do Orgão/Função"), cab);
    columnHeader.text(Col::valor, 1, Col::largura, 4, QStringLiteral("Despesa Empenhada"), cab, Qt::AlignRight);
    columnHeader.text(Col::valor, 5, Col::largura, 4, QStringLiteral("Valor R$"), cab, Qt::AlignRight);

    Group& orgao = addGroup(QStringLiteral("ORGAO"));
    orgao.header.name = QStringLiteral("QRGroup1");
    orgao.header.height = 6;
    orgao.header.text(0, 1, 15, 4.5, QStringLiteral("Órgão:"), cab);
    orgao.header.field(15, 1, 15, 4.5, QStringLiteral("ORGAO"), {}, cab);
    orgao.header.field(32, 1, Col::valor - 32, 4.5, QStringLiteral("DESC0"), {}, cab);
    orgao.header.beforePrint = [this](Band&) { somaOrgao_ = {}; };
    orgao.footer.name = QStringLiteral("QRBand1");
    orgao.footer.height = 7;
    orgao.footer.line(Col::valor, 0.5, w, 0.5);
    orgao.footer.text(0, 1.5, Col::valor - 1, 4, QStringLiteral("Total do Órgão R$"), cab, Qt::AlignRight);
    orgao.footer.expression(
        Col::valor, 1.5, Col::largura, 4, [this] { return somaOrgao_.format(kMoedaTotalLOA); }, cab, Qt::AlignRight);

    // Every row is a function line: two rows of one function print as two lines.
    detail.name = QStringLiteral("QRGroup2");
    detail.height = 4.5;
    detail.text(6, 0.3, 15, 4, QStringLiteral("Função:"), sans(8));
    detail.field(21, 0.3, 10, 4, QStringLiteral("FUNCAO"), {}, sans(8));
    detail.field(32, 0.3, Col::valor - 33, 4, QStringLiteral("DESC1"), {}, sans(8));
    detail.field(Col::valor, 0.3, Col::largura, 4, QStringLiteral("VALOR01"), kMoedaTotalLOA, sans(8), Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR01"));
        somaOrgao_ += v;
        somaGeral_ += v;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(0, 1.5, Col::valor - 1, 4, QStringLiteral("Total R$"), cab, Qt::AlignRight);
    summary.expression(
        Col::valor, 1.5, Col::largura, 4, [this] { return somaGeral_.format(kMoedaTotalLOA); }, cab, Qt::AlignRight);
    assinaturasEm(summary, 10);
}

void TQr_Rel_LOA_Orgao_e_Funcao::reportStart()
{
    somaOrgao_ = {};
    somaGeral_ = {};
}

} // namespace tavrin
