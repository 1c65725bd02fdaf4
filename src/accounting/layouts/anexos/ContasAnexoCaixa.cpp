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

} // namespace

ContasAnexoCaixa::ContasAnexoCaixa(MembroContasAnexo membro, TotaisAnexosBalancete& totais)
    : FramedReport(HeaderVariant::Subtitle), membro_(membro), totais_(totais)
{
    using Col = ColunasAnexo;
    const Textos t = textos(membro);
    documentName = QString::fromLatin1(t.nome);
    Col::cabecalho(columnHeader, QString::fromUtf8(t.titulo));

    const bool estorno = comEstorno(membro);
    const Font f = sans(7);
    // One line per account (the second, of the reversals, for RT and DT).
    const auto linha = [this, &f](double y, bool deEstorno) {
        const size_t antes = detail.elements().size();
        Col::conta(detail, y);
        detail.expression(
            Col::descricao, y, Col::mes - Col::descricao - 1, 3.8,
            [this, deEstorno] {
                const QString d = row()[QStringLiteral("DESCRICAO")].asString().trimmed();
                return deEstorno ? QStringLiteral("ESTORNO - ") + d : d;
            },
            f);
        // RE and DE net of the reversals; RT and DT the entries, the reversals on their own line.
        const bool liquido = !comEstorno(membro_);
        const auto valor = [this, deEstorno, liquido](const char* entradas, const char* estornos) {
            const Currency m = row().currency(QString::fromLatin1(entradas)),
                           e = row().currency(QString::fromLatin1(estornos));
            return deEstorno ? -e : liquido ? m - e : m;
        };
        Col::valores(
            detail, y, [valor] { return valor("VL_MES", "VL_ESTORNO_MES"); },
            [valor] { return valor("VL_ATEMES", "VL_ESTORNO_ATEMES"); }, false);
        if (deEstorno)
            for (size_t i = antes; i < detail.elements().size(); ++i)
                estorno_.push_back(&detail.elements()[i]);
    };
    detail.name = QStringLiteral("QRBand1");
    linha(0.2, false);
    if (estorno)
        linha(Col::alturaLinha + 0.2, true);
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
        b.height = mostrar ? 2 * Col::alturaLinha : Col::alturaLinha;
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
    Col::valores(
        summary, 1.5, [this] { return totalMes(); }, [this] { return totalAteMes(); }, true);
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
