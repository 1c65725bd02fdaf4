#include "execution/TQr_Emi_Rel_ExtraDespesaFornecedor.h"

namespace tavrin {

using namespace report;

namespace {

struct Col {
    static constexpr double empenho = 0, orgao = 18, natureza = 32, acao = 56, fonte = 68, data = 80, empenhado = 100,
                            liquidado = 145, pago = 190, aPagar = 235, fim = 277;
};

} // namespace

TQr_Emi_Rel_ExtraDespesaFornecedor::TQr_Emi_Rel_ExtraDespesaFornecedor(const QDate& inicio, const QDate& fim,
                                                                       const QString& favorecido, bool comHistorico)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_Rel_ExtraDespesaFornecedor");
    frame.dados.tituloRelatorio = QStringLiteral("Extrato das Despesas Empenhadas");
    frame.dados.subtituloRelatorio =
        QStringLiteral("Período: ") + dataCurta(inicio) + QStringLiteral(" até ") + dataCurta(fim);
    const Font cab = sans(7, true);
    const Font f = sans(7);
    const double w = Col::fim;
    columnHeader.height = 12;
    columnHeader.text(0, 0.5, w, 4, favorecido, sans(8, true));
    const struct {
        double x, l;
        const char* rotulo;
        bool direita;
    } colunas[] = {
        {Col::empenho, 16, "Empenho", false},
        {Col::orgao, 14, "Órgão", false},
        {Col::natureza, 24, "Nat. Despesa", false},
        {Col::acao, 12, "Ação", false},
        {Col::fonte, 12, "Fonte", false},
        {Col::data, 20, "Data", false},
        {Col::empenhado, Col::liquidado - Col::empenhado - 2, "Valor Empenhado R$", true},
        {Col::liquidado, Col::pago - Col::liquidado - 2, "Valor Liquidado R$", true},
        {Col::pago, Col::aPagar - Col::pago - 2, "Valor Pago R$", true},
        {Col::aPagar, Col::fim - Col::aPagar, "Valor A Pagar R$", true},
    };
    for (const auto& c : colunas)
        columnHeader.text(c.x, 6, c.l, 4, QString::fromUtf8(c.rotulo), cab,
                          c.direita ? int(Qt::AlignRight) : int(Qt::AlignLeft));
    columnHeader.line(0, 11, w, 11);

    auto valor = [&](Band& b, double x, double l, std::function<QString()> fn) {
        return &b.expression(x, 0, l, 4, std::move(fn), f, Qt::AlignRight);
    };
    detail.height = comHistorico ? 10 : 5;
    detail.field(Col::empenho, 0, 16, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    detail.field(Col::orgao, 0, 14, 4, QStringLiteral("ORGAO"), {}, f);
    detail.field(Col::natureza, 0, 24, 4, QStringLiteral("NDESP"), {}, f);
    detail.field(Col::acao, 0, 12, 4, QStringLiteral("ACAO"), {}, f);
    detail.field(Col::fonte, 0, 12, 4, QStringLiteral("FONTE"), {}, f);
    detail.field(Col::data, 0, 20, 4, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), f);
    valor(detail, Col::empenhado, Col::liquidado - Col::empenhado - 2,
          [this] { return row().currency(QStringLiteral("VALOR")).format(); });
    valor(detail, Col::liquidado, Col::pago - Col::liquidado - 2,
          [this] { return row().currency(QStringLiteral("VL_LIQUIDADO")).format(); });
    valor(detail, Col::pago, Col::aPagar - Col::pago - 2,
          [this] { return row().currency(QStringLiteral("VL_PAGO")).format(); });
    valor(detail, Col::aPagar, Col::fim - Col::aPagar, [this] {
        return (row().currency(QStringLiteral("VALOR")) - row().currency(QStringLiteral("VL_ESTORNO")) -
                row().currency(QStringLiteral("VL_PAGO")))
            .format();
    });
    if (comHistorico)
        detail
            .expression(
                Col::empenho, 5, w, 4,
                [this] {
                    return QStringLiteral("Histórico:") + row().text(QStringLiteral("HISTORICO")).trimmed() +
                           QStringLiteral(" ") + row().text(QStringLiteral("COMP_HISTORICO")).trimmed();
                },
                f)
            .wrapped();
    detail.beforePrint = [this](Band&) {
        empenhado_ += row().currency(QStringLiteral("VALOR")) - row().currency(QStringLiteral("VL_ESTORNO"));
        liquidado_ += row().currency(QStringLiteral("VL_LIQUIDADO"));
        pago_ += row().currency(QStringLiteral("VL_PAGO"));
    };

    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(Col::data, 1.5, 20, 4, QStringLiteral("Total R$"), cab);
    auto total = [&](double x, double l) { return &summary.text(x, 1.5, l, 4, {}, cab, Qt::AlignRight); };
    totalEmpenhado = total(Col::empenhado, Col::liquidado - Col::empenhado - 2);
    totalLiquidado = total(Col::liquidado, Col::pago - Col::liquidado - 2);
    totalPago = total(Col::pago, Col::aPagar - Col::pago - 2);
    totalAPagar = total(Col::aPagar, Col::fim - Col::aPagar);
    summary.beforePrint = [this](Band&) {
        totalEmpenhado->text = empenhado_.format();
        totalLiquidado->text = liquidado_.format();
        totalPago->text = pago_.format();
        totalAPagar->text = (empenhado_ - pago_).format();
    };
}

void TQr_Emi_Rel_ExtraDespesaFornecedor::reportStart()
{
    empenhado_ = liquidado_ = pago_ = Currency();
}

} // namespace tavrin
