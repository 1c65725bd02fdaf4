#include "statements/orcamento/TQr_Rel_LOA_Funcao_e_Fonte.h"

namespace tavrin {

using namespace report;

namespace {

struct Col {
    static constexpr double valor = 150, largura = 40;
};

} // namespace

TQr_Rel_LOA_Funcao_e_Fonte::TQr_Rel_LOA_Funcao_e_Fonte(db::Database& banco, bool assinaturas)
    : AnexoOrcamentoLOA(banco, QStringLiteral("TQr_Rel_LOA_Funcao_e_Fonte"), assinaturas)
{
    const double w = page.contentWidth();
    const Font cab = sans(8, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, w, 10);
    columnHeader.text(1, 3, Col::valor - 2, 4, QStringLiteral("Descrição do Função/Fonte"), cab);
    columnHeader.text(Col::valor, 1, Col::largura, 4, QStringLiteral("Despesa Empenhada"), cab, Qt::AlignRight);
    columnHeader.text(Col::valor, 5, Col::largura, 4, QStringLiteral("Valor R$"), cab, Qt::AlignRight);

    Group& funcao = addGroup(QStringLiteral("FUNCAO"));
    funcao.header.name = QStringLiteral("QRGroup1");
    funcao.header.height = 6;
    funcao.header.text(0, 1, 15, 4.5, QStringLiteral("Função:"), cab);
    funcao.header.field(15, 1, 10, 4.5, QStringLiteral("FUNCAO"), {}, cab);
    funcao.header.field(26, 1, Col::valor - 26, 4.5, QStringLiteral("DESC0"), {}, cab);
    funcao.header.beforePrint = [this](Band&) { somaFuncao_ = {}; };
    funcao.footer.name = QStringLiteral("QRBand1");
    funcao.footer.height = 7;
    funcao.footer.line(Col::valor, 0.5, w, 0.5);
    funcao.footer.text(0, 1.5, Col::valor - 1, 4, QStringLiteral("Total da Função R$"), cab, Qt::AlignRight);
    funcao.footer.expression(
        Col::valor, 1.5, Col::largura, 4, [this] { return somaFuncao_.format(kMoedaTotalLOA); }, cab, Qt::AlignRight);

    // Each (função, fonte) row is one source line, counted once.
    detail.name = QStringLiteral("QRGroup2");
    detail.height = 4.5;
    detail.text(6, 0.3, 12, 4, QStringLiteral("Fonte:"), sans(8));
    detail.field(18, 0.3, 10, 4, QStringLiteral("FONTE"), {}, sans(8));
    detail.field(29, 0.3, Col::valor - 30, 4, QStringLiteral("DESC1"), {}, sans(8));
    detail.field(Col::valor, 0.3, Col::largura, 4, QStringLiteral("VALOR01"), kMoedaTotalLOA, sans(8), Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR01"));
        somaFuncao_ += v;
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

void TQr_Rel_LOA_Funcao_e_Fonte::reportStart()
{
    somaFuncao_ = {};
    somaGeral_ = {};
}

} // namespace tavrin
