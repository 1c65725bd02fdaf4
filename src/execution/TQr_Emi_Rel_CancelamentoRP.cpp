#include "execution/TQr_Emi_Rel_CancelamentoRP.h"

#include "db/Query.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlCancelamentos = QStringLiteral(R"(
select c.NUMERO_EST, c.NEMP, c.ANO, c.ORGAO, c.DATA, c.LIQUIDADO, c.VALOR, c.HISTORICO,
       (select first 1 o.DESCR from TBORGAO o where o.CODIGO = c.ORGAO) DESCR_ORGAO,
       f.NOME, f.CPFCNPJ
  from TBCANCEL_RESTOS c
  left join TBRESTOSAPG r on r.NEMP = c.NEMP and r.ANO = c.ANO
  left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR
 order by c.ANO, c.ORGAO, c.NEMP, c.NUMERO_EST)");

struct ColCancelamentoRP {
    static constexpr double numero = 0, empenho = 20, historico = 42, liquidado = 130, data = 146, valor = 165,
                            fimValor = 190;
};

} // namespace

std::shared_ptr<RowSource> consultaCancelamentosRP(db::Database& banco)
{
    auto q = std::make_unique<db::Query>(banco);
    q->setSql(kSqlCancelamentos);
    q->open();
    return std::make_shared<QueryRowSource>(std::move(q));
}

TQr_Emi_Rel_CancelamentoRP::TQr_Emi_Rel_CancelamentoRP(int exercicio) : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_CancelamentoRP");
    frame.dados.tituloRelatorio = QStringLiteral("CANCELAMENTO DE RESTOS A PAGAR");
    frame.dados.subtituloRelatorio = QStringLiteral("CANCELADOS NO EXERCÍCIO DE ") + QString::number(exercicio);
    montarCabecalhoColunas();
    montarGrupos();
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_Rel_CancelamentoRP::reportStart()
{
    somaOrgao_ = somaAno_ = somaGeral_ = Currency();
}

void TQr_Emi_Rel_CancelamentoRP::montarCabecalhoColunas()
{
    const Font f = sans(7, true);
    columnHeader.height = 9;
    columnHeader.text(ColCancelamentoRP::numero, 0.5, 20, 4, QStringLiteral("Número "), f);
    columnHeader.text(ColCancelamentoRP::numero, 4, 20, 4, QStringLiteral("da Anulação"), f);
    columnHeader.text(ColCancelamentoRP::empenho, 0.5, 22, 4, QStringLiteral("Número/Ano"), f);
    columnHeader.text(ColCancelamentoRP::empenho, 4, 22, 4, QStringLiteral("do Empenho"), f);
    columnHeader.text(ColCancelamentoRP::historico, 2, 80, 4, QStringLiteral("Histórico"), f);
    columnHeader.text(ColCancelamentoRP::liquidado, 2, 16, 4, QStringLiteral("Liquidado"), f);
    columnHeader.text(ColCancelamentoRP::data, 2, 18, 4, QStringLiteral("Data"), f);
    columnHeader.text(ColCancelamentoRP::valor, 2, ColCancelamentoRP::fimValor - ColCancelamentoRP::valor, 4,
                      QStringLiteral("Valor  - R$ "), f, Qt::AlignRight);
    columnHeader.line(0, 8.5, page.contentWidth(), 8.5);
}

void TQr_Emi_Rel_CancelamentoRP::montarGrupos()
{
    const double w = page.contentWidth();
    Group& ano = addGroup(QStringLiteral("ANO"));
    ano.header.height = 6;
    ano.header.text(0, 1, 10, 4, QStringLiteral("Ano:"), sans(8, true));
    ano.header.field(11, 1, 20, 4, QStringLiteral("ANO"), {}, sans(8, true));
    ano.footer.height = 6;
    ano.footer.text(ColCancelamentoRP::liquidado - 30, 1, 50, 4, QStringLiteral("Total do Ano - R$"), sans(8, true));
    totalAno =
        &ano.footer.text(ColCancelamentoRP::valor - 10, 1, ColCancelamentoRP::fimValor - ColCancelamentoRP::valor + 10,
                         4, {}, sans(8, true), Qt::AlignRight);
    ano.footer.beforePrint = [this](Band&) { totalAno->text = somaAno_.format(); };
    ano.footer.afterPrint = [this](Band&) { somaAno_ = Currency(); };

    Group& orgao =
        addGroup([](const Row& r) { return r.text(QStringLiteral("ANO")) + r.text(QStringLiteral("ORGAO")); });
    orgao.header.height = 6;
    orgao.header.text(4, 1, 14, 4, QStringLiteral("Órgão:"), sans(8, true));
    orgao.header.expression(
        19, 1, w - 19, 4,
        [this] {
            return row().text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR_ORGAO")).trimmed();
        },
        sans(8, true));
    orgao.footer.height = 6;
    orgao.footer.text(ColCancelamentoRP::liquidado - 30, 1, 50, 4, QStringLiteral("Total do Órgão - R$"),
                      sans(8, true));
    totalOrgao = &orgao.footer.text(ColCancelamentoRP::valor - 10, 1,
                                    ColCancelamentoRP::fimValor - ColCancelamentoRP::valor + 10, 4, {}, sans(8, true),
                                    Qt::AlignRight);
    orgao.footer.beforePrint = [this](Band&) { totalOrgao->text = somaOrgao_.format(); };
    orgao.footer.afterPrint = [this](Band&) { somaOrgao_ = Currency(); };
}

void TQr_Emi_Rel_CancelamentoRP::montarDetalhe()
{
    const Font f = sans(7);
    detail.height = 10;
    detail.text(ColCancelamentoRP::numero, 0, 20, 4, QStringLiteral("Fornecedor:"), sans(7, true));
    detail.expression(
        ColCancelamentoRP::empenho, 0, 150, 4,
        [this] {
            return row().text(QStringLiteral("CPFCNPJ")).trimmed() + QStringLiteral("  ") +
                   row().text(QStringLiteral("NOME")).trimmed();
        },
        f);
    detail.field(ColCancelamentoRP::numero, 5, 18, 4, QStringLiteral("NUMERO_EST"), QStringLiteral("000000"), f);
    detail.expression(
        ColCancelamentoRP::empenho, 5, 22, 4,
        [this] {
            return QStringLiteral("%1/%2")
                .arg(row().integer(QStringLiteral("NEMP")), 7, 10, QLatin1Char('0'))
                .arg(row().text(QStringLiteral("ANO")));
        },
        f);
    detail
        .field(ColCancelamentoRP::historico, 5, ColCancelamentoRP::liquidado - ColCancelamentoRP::historico - 2, 4,
               QStringLiteral("HISTORICO"), {}, f)
        .wrapped();
    detail.field(ColCancelamentoRP::liquidado, 5, 14, 4, QStringLiteral("LIQUIDADO"), {}, f);
    detail.field(ColCancelamentoRP::data, 5, 18, 4, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), f);
    detail.field(ColCancelamentoRP::valor, 5, ColCancelamentoRP::fimValor - ColCancelamentoRP::valor, 4,
                 QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), f, Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR"));
        somaOrgao_ += v;
        somaAno_ += v;
        somaGeral_ += v;
    };
}

void TQr_Emi_Rel_CancelamentoRP::montarResumo()
{
    summary.height = 8;
    summary.text(ColCancelamentoRP::liquidado - 30, 1, 50, 4, QStringLiteral("Total Geral R$"), sans(8, true));
    totalGeral =
        &summary.text(ColCancelamentoRP::valor - 10, 1, ColCancelamentoRP::fimValor - ColCancelamentoRP::valor + 10, 4,
                      {}, sans(8, true), Qt::AlignRight);
    summary.beforePrint = [this](Band&) { totalGeral->text = somaGeral_.format(); };
    frame.addSignatureBlock(summary, 14);
}

} // namespace tavrin
