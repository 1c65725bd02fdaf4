/*
 * Lists bank accounts with their balances and closes with a total that adds the other pages'
 * package totals to the balance sum. One instance serves two passes: saldoContasAtual_, set
 * through setPassagem before layout, picks the balance fields, the heading and the side of the
 * totals. The revenue or expense pages must be laid out first, because totalMes and totalAteMes
 * read what those left in totais_.
 */
#include "accounting/layouts/anexos/TQrRel_AnexoI_II_SaldoContas.h"

namespace tavrin {

using namespace report;

TQrRel_AnexoI_II_SaldoContas::TQrRel_AnexoI_II_SaldoContas(TotaisAnexosBalancete& totais)
    : FramedReport(HeaderVariant::Subtitle), totais_(totais)
{
    documentName = QStringLiteral("TQrRel_AnexoI_II_SaldoContas");
    using Col = ColunasAnexo;
    cabecalhoSaldo = &Col::cabecalho(columnHeader, QStringLiteral("Saldo de Contas"));
    detail.name = QStringLiteral("QRBand1");
    detail.height = Col::alturaLinha;
    Col::conta(detail, 0.2);
    detail.field(Col::descricao, 0.2, Col::mes - Col::descricao - 1, 3.8, QStringLiteral("DESCRICAO"), {}, sans(7));
    Col::valores(
        detail, 0.2,
        [this] { return row().currency(QString::fromLatin1(saldoContasAtual_ ? "SALDO_ATUAL" : "SALDO_ANTERIOR")); },
        [this] { return row().currency(QString::fromLatin1(saldoContasAtual_ ? "SALDO_ATUAL" : "SALDO_ABERTURA")); },
        false);
    detail.beforePrint = [this](Band&) {
        if (saldoContasAtual_) {
            // In this pass one sum serves both columns; SaldoContasAteMes stays at zero, so the
            // summary and totalAteMes read SaldoContasMes instead.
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
    Col::valores(
        summary, 1.5, [this] { return totais_.SaldoContasMes; },
        [this] { return saldoContasAtual_ ? totais_.SaldoContasMes : totais_.SaldoContasAteMes; }, true);
    summary.text(0, 6, Col::mes - 1, 4, QStringLiteral("Total  R$"), fb, Qt::AlignRight);
    Col::valores(
        summary, 6, [this] { return totalMes(); }, [this] { return totalAteMes(); }, true);
    // The signatures print in a band of their own below the totals, left out
    // when the summary is cut short.
    assinaturas_ = &summary.child();
    assinaturas_->name = QStringLiteral("Assinaturas");
    frame.addSignatureBlock(*assinaturas_, 8);
    // The full height is kept aside because beforePrint overwrites it: a pass without signatures
    // sets 0, and the next one needs the original value back.
    const double altura = assinaturas_->height;
    assinaturas_->beforePrint = [this, altura](Band& b) { b.height = resumoCompleto_ ? altura : 0; };
}

void TQrRel_AnexoI_II_SaldoContas::reportStart()
{
    totais_.SaldoContasMes = totais_.SaldoContasAteMes = {};
    // The heading element is created once, so its text is rewritten here for the pass about to
    // print.
    cabecalhoSaldo->text = saldoContasAtual_ ? QStringLiteral("Saldo Atual") : QStringLiteral("Saldo Anterior");
}

// Gives one side of the month's identity. Revenue of 100, extra 20 and transfers 0 plus a previous
// balance of 50 make 170; expense of 90, extra 10 and transfers 0 plus a current balance of 70
// make the same 170 in the other pass.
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
