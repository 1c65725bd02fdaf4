// The restos a pagar files: the liquidations, payments, retentions, their
// reversals and the cancellations of the commitments of earlier years, for the
// whole competência.
#include "exports/sagres/GeradorSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2018.h"

namespace tavrin {

namespace {

// A liquidation goes only with its restos a pagar inscribed for one of the
// unit's organs (the same commitment and year), whose organ it carries.
const QString kSqlLiquidacaoRestos = QStringLiteral(R"(
select l.CODIGO, l.EMPENHO, l.ANO, r.ORGAO, l.DATA, l.VALOR, l.TIPO_NF, l.CHAVE_NFE, l.NUMERONF, l.SERIENF,
       l.DATANF, l.VALOR_NF
  from TBLIQUIDACAO_RP l
  join TBRESTOSAPG r on r.NEMP = l.EMPENHO and r.ANO = l.ANO
 where l.MMAA = :competencia %1
   and r.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :unidade)
 order by l.CODIGO, l.EMPENHO, l.ANO)");

// The annulments' columns under the names of the annulments' table.
const QString kSqlCancelamentoRestos = QStringLiteral(R"(
select x.NUMERO_EST CODIGO, x.NEMP EMPENHO, x.ORGAO, x.ANO, x.DATA, x.VALOR, x.HISTORICO MOTIVO, x.LIQUIDADO
  from TBCANCEL_RESTOS x
 where x.MMAA = :competencia %1
   and x.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :unidade)
 order by x.NUMERO_EST)");

// Payments of the unit's restos a pagar (the commitment and year of an
// inscription of one of its organs, whose organ they carry) from a bank
// account of the unit's work groups; the creditor's bank account for a
// payment by automatic debit.
const QString kSqlPagamentosRestos = QStringLiteral(R"(
select c.ANO_RP EXERCICIO, c.NEMP_RP NEMP, c.PARCELA, c.DATAMOV, c.VL_EMP, c.CHEQUE, c.DOC_DEBAUT, c.FT_EXERCICIO,
       c.TPPAGO, r.ORGAO, p.CONTA, p.AGENCIA, p.BANCO, p.TIPO_CC,
       f.BANCO BANCO_CREDOR, f.AGENCIA AGENCIA_CREDOR, f.CONTA CONTA_CREDOR
  from TBCAIXA c
  join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
  join TBPCONTAS p on p.CODIGO = c.CODCONTA
  left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
 where c.MMAA = :competencia %1
   and c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1
   and r.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :unidade)
   and p.TIPOCONTA = '1' and p.CONTA is not null
   and p.GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :unidade)
 order by c.NEMP_RP, c.ID)");

const QString kSqlEstornoPagamentoRestos = QStringLiteral(R"(
select c.ANO_RP EXERCICIO, c.ID, c.CODIGO, c.NEMP_RP NEMP, c.PARCELA, c.DATAMOV, c.VL_EMP, c.HISTORICO, r.ORGAO
  from TBCAIXA c
  join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
 where c.MMAA = :competencia %1
   and c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 2
   and r.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :unidade)
 order by c.NEMP_RP, c.ID)");

// Retention rows (RD 1) of payments of the unit's restos a pagar booked on
// a retention account; their reversals the same rows of TPLANCAMENTO 2,
// whatever their retention flag.
const QString kSqlRetencaoRestos = QStringLiteral(R"(
select c.ANO_RP EXERCICIO, c.NEMP_RP NEMP, c.PARCELA, c.CODIGO, c.VALOR, c.COMPLEMENTO, c.DATAMOV, c.HISTORICO,
       r.ORGAO, p.RETENCAO TIPO
  from TBCAIXA c
  join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
  join TBPCONTAS p on p.CODIGO = c.CHAVE
 where c.MMAA = :competencia %1
   and c.RD = 1 and %2
   and r.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :unidade)
   and p.RETENCAO <> '0'
 order by c.NEMP_RP, c.ANO_RP, c.PARCELA, c.ID)");

QString sqlRetencaoRestos(bool estorno)
{
    return kSqlRetencaoRestos.arg(QStringLiteral("%1"),
                                  estorno ? QStringLiteral("c.TPLANCAMENTO = 2")
                                          : QStringLiteral("c.RETENCAO = 'S' and c.TPLANCAMENTO = 1"));
}

} // namespace

ResultadoSagres GeradorSagres::RetencaoRestos(const QString& local_sagres)
{
    return escreverRetencoes(local_sagres, sqlRetencaoRestos(false), std::nullopt, layoutRetencao(),
                             &contadoresSagres().RetRestos);
}

ResultadoSagres GeradorSagres::EstornoRetencaoRestos(const QString& local_sagres)
{
    return escreverRetencoes(local_sagres, sqlRetencaoRestos(true), std::nullopt, layoutEstornoRetencaoRestos(),
                             nullptr);
}

ResultadoSagres TSagres2018::EstornoRetencaoRestos(const QString& local_sagres)
{
    return escreverRetencoes(local_sagres, sqlRetencaoRestos(true), std::nullopt, layoutEstornoRetencao2018(), nullptr);
}

ResultadoSagres GeradorSagres::PagamentosRestos(const QString& local_sagres)
{
    return escreverPagamentos(local_sagres, kSqlPagamentosRestos, std::nullopt, contadoresSagres().PagRestos);
}

ResultadoSagres GeradorSagres::EstornoPagamentoRestos(const QString& local_sagres)
{
    return escreverEstornosPagamento(local_sagres, kSqlEstornoPagamentoRestos, std::nullopt,
                                     layoutEstornoPagamentoRestos(), contadoresSagres().EstPagRestos);
}

ResultadoSagres TSagres2018::EstornoPagamentoRestos(const QString& local_sagres)
{
    return escreverEstornosPagamento(local_sagres, kSqlEstornoPagamentoRestos, std::nullopt,
                                     layoutEstornoPagamento2019(), contadoresSagres().EstPagRestos);
}

ResultadoSagres GeradorSagres::LiquidacaoRestos(const QString& local_sagres)
{
    return executar([&] {
        db::Query q(*c_.banco);
        abrirMovimentos(q, kSqlLiquidacaoRestos, c_, std::nullopt, u"l");
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            for (const char* coluna :
                 {"CODIGO", "EMPENHO", "ANO", "ORGAO", "TIPO_NF", "CHAVE_NFE", "NUMERONF", "SERIENF"})
                v[QString::fromLatin1(coluna)] = valorColuna(q.field(QString::fromLatin1(coluna)));
            v[QStringLiteral("DATA")] = q.field(QStringLiteral("DATA")).asDate();
            v[QStringLiteral("DATANF")] = q.field(QStringLiteral("DATANF")).asDate();
            v[QStringLiteral("VALOR_NF")] = q.field(QStringLiteral("VALOR_NF")).asCurrency();
            v[QStringLiteral("VALOR")] = q.field(QStringLiteral("VALOR")).asCurrency();
            arquivo.escrever(layoutLiquidacaoRestos(), v);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::CancelamentoRestos(const QString& local_sagres)
{
    return escreverAnulacoes(local_sagres, kSqlCancelamentoRestos, std::nullopt, contadoresSagres().CanRestos);
}

} // namespace tavrin
