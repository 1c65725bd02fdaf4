#include "accounting/layouts/anexos/TQrRel_AnexoI_II_SaldoContas.h"

namespace tavrin {

using namespace report;

TQrRel_AnexoI_II_SaldoContas::TQrRel_AnexoI_II_SaldoContas(TotaisAnexosBalancete& totais)
    : FramedReport(HeaderVariant::Subtitle), totais_(totais)
{
    documentName = QStringLiteral("TQrRel_AnexoI_II_SaldoContas");
    const Font fc = sans(7, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, Col::fim, 10);
    cabecalhoSaldo = &columnHeader.text(1, 0.5, Col::mes - 2, 4, QStringLiteral("Saldo de Contas"), fc)
                          .named(QStringLiteral("QRLabel1"));
    columnHeader.text(Col::codigo + 1, 5.5, 40, 4, QStringLiteral("Código"), fc);
    columnHeader.text(Col::descricao, 5.5, 80, 4, QStringLiteral("Descrição"), fc);
    columnHeader.text(Col::mes, 0.5, Col::fim - Col::mes, 4, QStringLiteral("Valor R$"), fc, Qt::AlignHCenter);
    columnHeader.text(Col::mes, 5.5, Col::ateMes - Col::mes, 4, QStringLiteral("no mês"), fc, Qt::AlignRight);
    columnHeader.text(Col::ateMes, 5.5, Col::fim - Col::ateMes, 4, QStringLiteral("até o mês"), fc, Qt::AlignRight);

    detail.name = QStringLiteral("QRBand1");
    detail.height = 4.2;
    const Font f = sans(7);
    detail.field(Col::codigo, 0.2, Col::pcasp - 1, 3.8, QStringLiteral("CODIGO"), {}, f);
    detail.field(Col::pcasp, 0.2, Col::grupo - Col::pcasp - 1, 3.8, QStringLiteral("CONTABIL_PCASP"), {}, f);
    detail.field(Col::grupo, 0.2, Col::descricao - Col::grupo - 1, 3.8, QStringLiteral("GRUPOPCASP"), {}, f);
    detail.field(Col::descricao, 0.2, Col::mes - Col::descricao - 1, 3.8, QStringLiteral("DESCRICAO"), {}, f);
    detail.expression(
        Col::mes, 0.2, Col::ateMes - Col::mes, 3.8,
        [this] {
            return row()
                .currency(QString::fromLatin1(saldoContasAtual_ ? "SALDO_ATUAL" : "SALDO_ANTERIOR"))
                .format(u"#,##0.00");
        },
        f, Qt::AlignRight);
    detail.expression(
        Col::ateMes, 0.2, Col::fim - Col::ateMes, 3.8,
        [this] {
            return row()
                .currency(QString::fromLatin1(saldoContasAtual_ ? "SALDO_ATUAL" : "SALDO_ABERTURA"))
                .format(u"#,##0.00");
        },
        f, Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        if (saldoContasAtual_) {
            totais_.SaldoContasMes += row().currency(QStringLiteral("SALDO_ATUAL"));
        } else {
            totais_.SaldoContasMes += row().currency(QStringLiteral("SALDO_ANTERIOR"));
            totais_.SaldoContasAteMes += row().currency(QStringLiteral("SALDO_ABERTURA"));
        }
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 11;
    const Font fb = sans(7, true);
    summary.line(0, 0.5, Col::fim, 0.5);
    summary.text(0, 1.5, Col::mes - 1, 4, QStringLiteral("Saldo Disponível  R$"), fb, Qt::AlignRight);
    summary.expression(
        Col::mes, 1.5, Col::ateMes - Col::mes, 4, [this] { return totais_.SaldoContasMes.format(u"#,##0.00"); }, fb,
        Qt::AlignRight);
    summary.expression(
        Col::ateMes, 1.5, Col::fim - Col::ateMes, 4,
        [this] { return (saldoContasAtual_ ? totais_.SaldoContasMes : totais_.SaldoContasAteMes).format(u"#,##0.00"); },
        fb, Qt::AlignRight);
    summary.text(0, 6, Col::mes - 1, 4, QStringLiteral("Total  R$"), fb, Qt::AlignRight);
    summary.expression(
        Col::mes, 6, Col::ateMes - Col::mes, 4, [this] { return totalMes().format(u"#,##0.00"); }, fb, Qt::AlignRight);
    summary.expression(
        Col::ateMes, 6, Col::fim - Col::ateMes, 4, [this] { return totalAteMes().format(u"#,##0.00"); }, fb,
        Qt::AlignRight);
    // The signatures print in a band of their own below the totals, left out
    // when the summary is cut short.
    assinaturas_ = &summary.child();
    assinaturas_->name = QStringLiteral("Assinaturas");
    frame.addSignatureBlock(*assinaturas_, 8);
    const double altura = assinaturas_->height;
    assinaturas_->beforePrint = [this, altura](Band& b) { b.height = resumoCompleto_ ? altura : 0; };
}

void TQrRel_AnexoI_II_SaldoContas::reportStart()
{
    totais_.SaldoContasMes = totais_.SaldoContasAteMes = {};
    cabecalhoSaldo->text = saldoContasAtual_ ? QStringLiteral("Saldo Atual") : QStringLiteral("Saldo Anterior");
}

Currency TQrRel_AnexoI_II_SaldoContas::totalMes() const
{
    const TotaisAnexosBalancete& t = totais_;
    if (saldoContasAtual_)
        return t.DespesaOrcamentariaMes + t.DespesaExtraMes + t.DespesaTransferenciaMes + t.SaldoContasMes;
    return t.ReceitaOrcamentariaMes + t.ReceitaExtraMes + t.ReceitaTransferenciaMes + t.SaldoContasMes;
}

Currency TQrRel_AnexoI_II_SaldoContas::totalAteMes() const
{
    const TotaisAnexosBalancete& t = totais_;
    if (saldoContasAtual_)
        return t.DespesaOrcamentariaAteMes + t.DespesaExtraAteMes + t.DespesaTransferenciaAteMes + t.SaldoContasMes;
    return t.ReceitaOrcamentariaAteMes + t.ReceitaExtraAteMes + t.ReceitaTransferenciaAteMes + t.SaldoContasAteMes;
}

} // namespace tavrin
