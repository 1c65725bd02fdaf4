#include "accounting/layouts/anexos/ContasAnexoCaixa.h"

namespace tavrin {

using namespace report;

namespace {

struct Textos {
    const char* titulo;
    const char* resumo;
    const char* nome;
};

Textos textos(MembroContasAnexo m)
{
    switch (m) {
    case MembroContasAnexo::RE:
        return {"Receita Extra Orçamentária", "Total da Receita Extra Orçamentária R$", "TQrRel_AnexoI_RE"};
    case MembroContasAnexo::DE:
        return {"Despesa Extra Orçamentária", "Total da Despesa Extra Orçamentária R$", "TQrRel_AnexoII_DE"};
    case MembroContasAnexo::RT:
        return {"Receita de Transferência", "Total da Receita de Transferência R$", "TQrRel_AnexoI_RT"};
    case MembroContasAnexo::DT:
        break;
    }
    return {"Despesa de Transferência", "Total da Despesa de Transferência R$", "TQrRel_AnexoII_DT"};
}

bool comEstorno(MembroContasAnexo m)
{
    return m == MembroContasAnexo::RT || m == MembroContasAnexo::DT;
}

constexpr double kLinha = 4.2;

} // namespace

ContasAnexoCaixa::ContasAnexoCaixa(MembroContasAnexo membro, TotaisAnexosBalancete& totais)
    : FramedReport(HeaderVariant::Subtitle), membro_(membro), totais_(totais)
{
    const Textos t = textos(membro);
    documentName = QString::fromLatin1(t.nome);
    const Font fc = sans(7, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, Col::fim, 10);
    columnHeader.text(1, 0.5, Col::mes - 2, 4, QString::fromUtf8(t.titulo), fc);
    columnHeader.text(Col::codigo + 1, 5.5, 40, 4, QStringLiteral("Código"), fc);
    columnHeader.text(Col::descricao, 5.5, 80, 4, QStringLiteral("Descrição"), fc);
    columnHeader.text(Col::mes, 0.5, Col::fim - Col::mes, 4, QStringLiteral("Valor R$"), fc, Qt::AlignHCenter);
    columnHeader.text(Col::mes, 5.5, Col::ateMes - Col::mes, 4, QStringLiteral("no mês"), fc, Qt::AlignRight);
    columnHeader.text(Col::ateMes, 5.5, Col::fim - Col::ateMes, 4, QStringLiteral("até o mês"), fc, Qt::AlignRight);

    const bool estorno = comEstorno(membro);
    const Font f = sans(7);
    // One line per account (the second, of the reversals, for RT and DT).
    const auto linha = [this, &f](double y, bool deEstorno) {
        const size_t antes = detail.elements().size();
        detail.field(Col::codigo, y, Col::pcasp - 1, 3.8, QStringLiteral("CODIGO"), {}, f);
        detail.field(Col::pcasp, y, Col::grupo - Col::pcasp - 1, 3.8, QStringLiteral("CONTABIL_PCASP"), {}, f);
        detail.field(Col::grupo, y, Col::descricao - Col::grupo - 1, 3.8, QStringLiteral("GRUPOPCASP"), {}, f);
        detail.expression(
            Col::descricao, y, Col::mes - Col::descricao - 1, 3.8,
            [this, deEstorno] {
                const QString d = row()[QStringLiteral("DESCRICAO")].asString().trimmed();
                return deEstorno ? QStringLiteral("ESTORNO - ") + d : d;
            },
            f);
        const bool liquido = !comEstorno(membro_);
        detail.expression(
            Col::mes, y, Col::ateMes - Col::mes, 3.8,
            [this, deEstorno, liquido] {
                const Currency m = row().currency(QStringLiteral("VL_MES")),
                               e = row().currency(QStringLiteral("VL_ESTORNO_MES"));
                return (deEstorno ? -e : liquido ? m - e : m).format(u"#,##0.00");
            },
            f, Qt::AlignRight);
        detail.expression(
            Col::ateMes, y, Col::fim - Col::ateMes, 3.8,
            [this, deEstorno, liquido] {
                const Currency m = row().currency(QStringLiteral("VL_ATEMES")),
                               e = row().currency(QStringLiteral("VL_ESTORNO_ATEMES"));
                return (deEstorno ? -e : liquido ? m - e : m).format(u"#,##0.00");
            },
            f, Qt::AlignRight);
        if (deEstorno)
            for (size_t i = antes; i < detail.elements().size(); ++i)
                estorno_.push_back(&detail.elements()[i]);
    };
    detail.name = QStringLiteral("QRBand1");
    linha(0.2, false);
    if (estorno)
        linha(kLinha + 0.2, true);
    detail.beforePrint = [this, estorno](Band& b) {
        if (row()[QStringLiteral("CODIGO")].isNull())
            linhas_ = false;
        if (!linhas_) {
            b.height = 0;
            return;
        }
        // The reversal line shows when any reversal reached the month, even
        // one of an earlier month only.
        const bool mostrar = estorno && row().currency(QStringLiteral("VL_ESTORNO_ATEMES")) > Currency();
        b.height = mostrar ? 2 * kLinha : kLinha;
        for (Element* e : estorno_)
            e->visible = mostrar;
        totalMes() += row().currency(QStringLiteral("VL_MES")) - row().currency(QStringLiteral("VL_ESTORNO_MES"));
        totalAteMes() +=
            row().currency(QStringLiteral("VL_ATEMES")) - row().currency(QStringLiteral("VL_ESTORNO_ATEMES"));
    };

    summary.name = QStringLiteral("SummaryBand1");
    const Font fb = sans(7, true);
    summary.line(0, 0.5, Col::fim, 0.5);
    summary.text(0, 1.5, Col::mes - 1, 4, QString::fromUtf8(t.resumo), fb, Qt::AlignRight);
    summary.expression(
        Col::mes, 1.5, Col::ateMes - Col::mes, 4, [this] { return totalMes().format(u"#,##0.00"); }, fb,
        Qt::AlignRight);
    summary.expression(
        Col::ateMes, 1.5, Col::fim - Col::ateMes, 4, [this] { return totalAteMes().format(u"#,##0.00"); }, fb,
        Qt::AlignRight);
    summary.beforePrint = [this](Band& b) { b.height = linhas_ ? 6 : 0; };
}

void ContasAnexoCaixa::reportStart()
{
    totalMes() = {};
    totalAteMes() = {};
    linhas_ = true;
}

Currency& ContasAnexoCaixa::totalMes()
{
    switch (membro_) {
    case MembroContasAnexo::RE:
        return totais_.ReceitaExtraMes;
    case MembroContasAnexo::DE:
        return totais_.DespesaExtraMes;
    case MembroContasAnexo::RT:
        return totais_.ReceitaTransferenciaMes;
    case MembroContasAnexo::DT:
        break;
    }
    return totais_.DespesaTransferenciaMes;
}

Currency& ContasAnexoCaixa::totalAteMes()
{
    switch (membro_) {
    case MembroContasAnexo::RE:
        return totais_.ReceitaExtraAteMes;
    case MembroContasAnexo::DE:
        return totais_.DespesaExtraAteMes;
    case MembroContasAnexo::RT:
        return totais_.ReceitaTransferenciaAteMes;
    case MembroContasAnexo::DT:
        break;
    }
    return totais_.DespesaTransferenciaAteMes;
}

} // namespace tavrin
