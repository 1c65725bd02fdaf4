#include "planning/relatorios/TQr_Rel_LOA_Consolidado_Fonte.h"

namespace tavrin {

using namespace report;

namespace {

struct Col {
    static constexpr double codigo = 0, descricao = 16, valores = 106, largura = 21;
};

} // namespace

TQr_Rel_LOA_Consolidado_Fonte::TQr_Rel_LOA_Consolidado_Fonte(db::Database& banco, const QString& versaoFonte)
    : AnexoOrcamentoLOA(banco, QStringLiteral("TQr_Rel_LOA_Consolidado_Fonte"), false), versaoFonte_(versaoFonte)
{
    const double w = page.contentWidth();
    const Font cab = sans(7, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, w, 10);
    columnHeader.text(Col::codigo + 1, 5, Col::descricao - 2, 4, QStringLiteral("Código"), cab);
    columnHeader.text(Col::descricao, 5, Col::valores - Col::descricao, 4, QStringLiteral("Descrição"), cab);
    columnHeader.text(Col::valores, 0.5, 4 * Col::largura, 4, QStringLiteral("V A L O R  R$"), cab, Qt::AlignHCenter);
    const char* const colunas[] = {"Projeto", "Atividade", "Especial", "Total"};
    for (int i = 0; i < 4; ++i)
        columnHeader.text(Col::valores + i * Col::largura, 5, Col::largura, 4, QString::fromLatin1(colunas[i]), cab,
                          Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    detail.field(Col::codigo, 0.3, Col::descricao - 1, 4, QStringLiteral("FONTE"), {}, sans(7));
    detail.expression(
        Col::descricao, 0.3, Col::valores - Col::descricao - 1, 4,
        [this] { return fontes_.value(row().text(QStringLiteral("FONTE")).trimmed()); }, sans(7));
    std::array<Element*, 4> valores{};
    for (size_t i = 0; i < 4; ++i)
        valores[i] =
            &detail.text(Col::valores + double(i) * Col::largura, 0.3, Col::largura, 4, {}, sans(7), Qt::AlignRight);
    detail.beforePrint = [this, valores](Band&) {
        Currency soma;
        for (size_t i = 0; i < 3; ++i) {
            const Currency v = row().currency(QStringLiteral("VALOR0%1").arg(i + 1));
            valores[i]->text = v.format(kMoedaAnexoLOA);
            total_[i] += v;
            soma += v;
        }
        valores[3]->text = soma.format(kMoedaAnexoLOA);
        total_[3] += soma;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(0, 0.5, w, 0.5);
    summary.text(Col::descricao, 1.5, Col::valores - Col::descricao - 1, 4, QStringLiteral("Total R$"), cab,
                 Qt::AlignRight);
    for (int i = 0; i < 4; ++i)
        summary.expression(
            Col::valores + i * Col::largura, 1.5, Col::largura, 4,
            [this, i] { return total_[size_t(i)].format(kMoedaAnexoLOA); }, cab, Qt::AlignRight);
}

void TQr_Rel_LOA_Consolidado_Fonte::reportStart()
{
    total_ = {};
    fontes_ = descricoesFonteLOA(banco_, versaoFonte_);
}

} // namespace tavrin
