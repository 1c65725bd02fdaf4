// The payments' lists: the window's query by competência, search and order,
// the bank accounts it offers and the check of payments whose withholdings
// fall short of the gross amount.
#include "execution/PagamentoEmpenho.h"

#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "shell/OfertaCodigos.h"
#include "core/Mensagens.h"
#include "db/Query.h"
#include "treasury/LancamentoCaixa.h"

#include <map>

namespace tavrin {

// Compares net plus withheld against gross for each payment in the table, with no limit by date or
// work group. With a gross of 1000.00, a net of 900.00 and 80.00 withheld, 980.00 falls short and
// the payment is listed; at exactly 1000.00 it is not. Withholdings above the gross are not
// reported here. The answer is empty, and no message is shown, when no payment falls short.
QStringList conferirRetencoesGravadas(db::Database& banco)
{
    db::Query q(banco);
    // The withheld sum is a subquery rather than a join, since several withholding rows would
    // multiply the payment's own sums. The coalesce gives 0 for a payment that has none.
    q.setSql(QStringLiteral(R"(
select c.CODIGO, c.NEMP, c.DATAMOV, sum(c.VALOR), sum(c.VL_EMP),
       (select coalesce(sum(r.VALOR), 0) from TBCAIXA r
         where r.CODIGO = c.CODIGO and r.NEMP = c.NEMP and r.RD = 1 and r.TPLANCAMENTO = 1 and r.RETENCAO = 'S')
  from TBCAIXA c
 where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1
 group by c.CODIGO, c.NEMP, c.DATAMOV
 order by c.CODIGO)"));
    q.open();
    QStringList linhas;
    for (const auto& r : q.rows())
        if (r[3].asCurrency() + r[5].asCurrency() < r[4].asCurrency())
            linhas << QStringLiteral("Controle de Pgto: ") + CompletarZeros(r[0].asInteger(), 6) +
                          QStringLiteral("  Empenho: ") + CompletarZeros(r[1].asInteger(), 7) +
                          QStringLiteral("  Data Pgto: ") + r[2].asDate().toString(u"dd/MM/yyyy");
    if (!linhas.isEmpty())
        ui().error(
            QStringLiteral("O Sistema localizou inconsitência na retenção do pagamento do seguinte empenho: \r") +
            linhas.join(QStringLiteral("\r")) + QStringLiteral("\r") +
            QStringLiteral("É necessário excluir este pagamento e refaze-ló, afim de que seja corrigida a "
                           "inconsistência."));
    return linhas;
}

// Only builds the text and its parameters; the caller runs them. Conditions are appended first and
// the order last, so a new condition has to go in before the branches that add an "order by".
ConsultaPagamentos consultaListaPagamentos(const FiltroPagamentos& f)
{
    ConsultaPagamentos c;
    // The join drops rows whose FORNECEDOR is not in TBFORNEC. Rows with RD = 2 enter only with OE
    // = 1, while those with RD = 1 enter whatever their OE.
    c.sql = QStringLiteral(R"(
select c.*, f.NOME from TBCAIXA c, TBFORNEC f
 where c.FORNECEDOR = f.CPFCNPJ
   and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo)
   and ((c.RD = 2 and c.OE = 1) or (c.RD = 1)) and c.MMAA = :mmaa and c.TPLANCAMENTO = :tipo)");
    c.params = {{"grupo", f.grupoTrabalho}, {"mmaa", f.competencia}, {"tipo", f.tpLancamento}};
    const bool porCredor = !f.nome.trimmed().isEmpty() || !f.documento.trimmed().isEmpty();
    const QString texto = f.textoBusca.trimmed();
    const bool busca = f.busca != BuscaPagamentos::Nenhuma && !texto.isEmpty();
    // The commitment search and the creditor filters also list rows without one.
    if (!porCredor && !(busca && f.busca == BuscaPagamentos::Empenho))
        c.sql += QStringLiteral(" and c.NEMP is not null");
    if (busca) {
        static const std::map<BuscaPagamentos, const char*> colunas{
            {BuscaPagamentos::Empenho, "c.NEMP"},        {BuscaPagamentos::Conta, "c.CODCONTA"},
            {BuscaPagamentos::Cheque, "c.CHEQUE"},       {BuscaPagamentos::DebitoAutomatico, "c.DOC_DEBAUT"},
            {BuscaPagamentos::NotaFiscal, "c.NUMERONF"}, {BuscaPagamentos::Controle, "c.CODIGO"},
        };
        // These columns are compared as numbers, so other text is refused before toLongLong could
        // turn it into 0.
        const bool numerica = f.busca == BuscaPagamentos::Empenho || f.busca == BuscaPagamentos::Conta ||
                              f.busca == BuscaPagamentos::Controle;
        if (numerica && !somenteDigitos(texto))
            throw RecusaCaixa(kMsgCodigoNumerico);
        // The column name comes from the fixed map above and can go into the text; what the user
        // typed travels only as a parameter.
        c.sql += QStringLiteral(" and %1 = :busca").arg(QLatin1String(colunas.at(f.busca)));
        c.params.emplace_back(QStringLiteral("busca"), numerica ? db::Value(texto.toLongLong()) : db::Value(texto));
    }
    // A name wins over the document and over f.ordem, because this branch returns. "SILVA"
    // searches for names that begin with it, as "SILVA%".
    if (!f.nome.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" and f.NOME like :nome escape '\\' order by f.NOME");
        c.params.emplace_back(QStringLiteral("nome"), escaparLike(f.nome.trimmed()) + QLatin1Char('%'));
        return c;
    }
    // Only the digits are compared, from the start of the column. With f.cpf set the pattern
    // begins with three zeros: 123 searches "000123%". The cast gives the parameter its own length
    // instead of one taken from the column.
    if (!f.documento.trimmed().isEmpty()) {
        c.sql +=
            QStringLiteral(" and c.FORNECEDOR like cast(:documento as varchar(40)) escape '\\' order by c.FORNECEDOR");
        c.params.emplace_back(QStringLiteral("documento"), (f.cpf ? QStringLiteral("000") : QString()) +
                                                               escaparLike(SomenteDigitos(f.documento)) +
                                                               QLatin1Char('%'));
        return c;
    }
    // Within equal keys, "RD desc" puts rows with RD = 2 before those with RD = 1, so in code
    // order a payment stands above its withholdings.
    switch (f.ordem) {
    case OrdemPagamentos::Data:
        c.sql += QStringLiteral(" order by c.DATAMOV, c.CODIGO, c.RD desc");
        break;
    case OrdemPagamentos::Codigo:
        c.sql += QStringLiteral(" order by c.CODIGO, c.RD desc");
        break;
    case OrdemPagamentos::Fornecedor:
        c.sql += QStringLiteral(" order by f.NOME, c.RD desc");
        break;
    case OrdemPagamentos::Valor:
        c.sql += QStringLiteral(" order by c.VALOR, c.RD desc");
        break;
    }
    return c;
}

std::vector<ContaBancaria> contasBancariasPagamento(db::Database& banco, int grupoTrabalho)
{
    db::Query q(banco);
    // The list the payment's save rules hold its "Conta" to.
    q.setSql(QStringLiteral("select CODIGO, CONTABIL_PCASP, DESCRICAO from TBPCONTAS where ") +
             ofertaContasBancarias().condicaoSql() + QStringLiteral(" order by DESCRICAO"));
    // The parameter belongs to the condition text that ofertaContasBancarias() supplies, so the
    // two names must stay equal.
    q.bind(QStringLiteral("vinculo"), grupoTrabalho);
    q.open();
    std::vector<ContaBancaria> contas;
    for (const auto& r : q.rows())
        contas.push_back({int(r[0].asInteger()), r[1].asString().trimmed(), r[2].asString().trimmed()});
    return contas;
}

} // namespace tavrin
