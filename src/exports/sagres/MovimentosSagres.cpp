// The movement files of the commitments' execution: liquidations, payments,
// retentions and their reversals, of the unit's commitments, for the
// competência or one day of it.
#include "exports/sagres/GeradorSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "shell/SelecaoUnidade.h"

namespace tavrin {

namespace {

// The text still holds %1 and :competencia. Liquidacao hands it to abrirMovimentos with the day
// and the alias "l", so the alias used here and the one passed there have to agree.
// orgaosDaUnidade() is joined in once, when this constant is initialised; a different result later
// would not reach the query.
const QString kSqlLiquidacao = QStringLiteral(R"(
select l.CODIGO, l.EMPENHO, l.ANO, l.ORGAO, l.DATA, l.VALOR, l.TIPO_NF, l.CHAVE_NFE, l.NUMERONF, l.SERIENF,
       l.DATANF, l.VALOR_NF, l.GRUPOFOLHA
  from TBLIQUIDACAO l
 where l.MMAA = :competencia %1
   and l.ORGAO in )") + orgaosDaUnidade() +
                               QStringLiteral(R"(
 order by l.CODIGO)");

// No year is selected here: EstornoLiquidacao fills EXERCICIO itself from c_.ano(). The table's
// alias is "x", the one that method passes on.
const QString kSqlEstornoLiquidacao = QStringLiteral(R"(
select x.CODIGO, x.EMPENHO, x.LIQUIDACAO, x.ORGAO, x.DATA, x.VALOR, x.MOTIVO
  from TBESTORNOLIQ x
 where x.MMAA = :competencia %1
   and x.ORGAO in )") + orgaosDaUnidade() +
                                      QStringLiteral(R"(
 order by x.CODIGO)");

// Payments of the unit's commitments from a bank account (kind "1", with
// its number) of the unit's work groups; the creditor's bank account for a
// payment by automatic debit.
const QString kSqlPagamentos = QStringLiteral(R"(
select substring(c.MMAA from 3 for 4) EXERCICIO, c.ID, c.NEMP, c.PARCELA, c.DATAMOV, c.VL_EMP, c.CHEQUE,
       c.DOC_DEBAUT, c.FT_EXERCICIO, c.TPPAGO, e.ORGAO,
       p.CONTA, p.AGENCIA, p.BANCO, p.TIPO_CC,
       f.BANCO BANCO_CREDOR, f.AGENCIA AGENCIA_CREDOR, f.CONTA CONTA_CREDOR
  from TBCAIXA c
  join TBEMPENHO e on e.NEMP = c.NEMP
  join TBPCONTAS p on p.CODIGO = c.CODCONTA
  left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
 where c.MMAA = :competencia %1
   and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1
   and e.ORGAO in )") + orgaosDaUnidade() +
                               QStringLiteral(R"(
   and p.TIPOCONTA = '1' and p.CONTA is not null
   and p.GRUPO_CONTA in )") + gruposContaDaUnidade() +
                               QStringLiteral(R"(
 order by c.NEMP, c.ID)");

// The same filter as the payments except TPLANCAMENTO, 2 here and 1 there. TBPCONTAS is not
// joined, so a reversal is taken whatever account it is booked on. EXERCICIO is the last four
// characters of MMAA: "062020" gives "2020".
const QString kSqlEstornoPagamento = QStringLiteral(R"(
select substring(c.MMAA from 3 for 4) EXERCICIO, c.ID, c.CODIGO, c.NEMP, c.PARCELA, c.DATAMOV, c.VL_EMP,
       c.HISTORICO, e.ORGAO
  from TBCAIXA c
  join TBEMPENHO e on e.NEMP = c.NEMP
 where c.MMAA = :competencia %1
   and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 2
   and e.ORGAO in )") + orgaosDaUnidade() +
                                     QStringLiteral(R"(
 order by c.NEMP, c.ID)");

// Retention rows (and reversals of revenue rows) of the unit's commitments
// booked on a retention account, the rows of one payment together.
const QString kSqlRetencao = QStringLiteral(R"(
select substring(c.MMAA from 3 for 4) EXERCICIO, c.NEMP, c.PARCELA, c.CODIGO, c.VALOR, c.COMPLEMENTO, e.ORGAO,
       p.RETENCAO TIPO
  from TBCAIXA c
  join TBEMPENHO e on e.NEMP = c.NEMP
  join TBPCONTAS p on p.CODIGO = c.CHAVE
 where c.MMAA = :competencia %1
   and c.RETENCAO = 'S' and c.TPLANCAMENTO = 1
   and e.ORGAO in )") + orgaosDaUnidade() +
                             QStringLiteral(R"(
   and p.RETENCAO <> '0'
 order by c.NEMP, c.PARCELA, c.ID)");

// Differs from kSqlRetencao in taking the rows with RD = 1 and TPLANCAMENTO = 2, without asking
// for c.RETENCAO. The order by commitment and instalment must stay, because percorrerRetencoes
// only sees a payment's rows as one group when they are adjacent. HISTORICO and DATAMOV are not
// selected, so that function leaves them out of the lines.
const QString kSqlEstornoRetencao = QStringLiteral(R"(
select substring(c.MMAA from 3 for 4) EXERCICIO, c.NEMP, c.PARCELA, c.CODIGO, c.VALOR, c.COMPLEMENTO, e.ORGAO,
       p.RETENCAO TIPO
  from TBCAIXA c
  join TBEMPENHO e on e.NEMP = c.NEMP
  join TBPCONTAS p on p.CODIGO = c.CHAVE
 where c.MMAA = :competencia %1
   and c.RD = 1 and c.TPLANCAMENTO = 2
   and e.ORGAO in )") + orgaosDaUnidade() +
                                    QStringLiteral(R"(
   and p.RETENCAO <> '0'
 order by c.NEMP, c.PARCELA, c.ID)");

// The liquidations of the competência that name a payroll group.
const QString kSqlLiquidacaoFolha = QStringLiteral(R"(
select l.ORGAO, l.EMPENHO, l.CODIGO, l.GRUPOFOLHA
  from TBLIQUIDACAO l
 where l.MMAA = :competencia and l.GRUPOFOLHA is not null %1
   and l.ORGAO in )") + orgaosDaUnidade() +
                                    QStringLiteral(R"(
 order by l.CODIGO)");

// "Outras Consignações": summed per payment into one line.
const QString kRetencaoConsignacoes = QStringLiteral("5");

// The payroll group: zeros on the left for the unit's own payroll, blanks
// after it for a third party's; blanks when the liquidation has none.
QString grupoFolha(const QString& grupo, bool folhaTerceiros)
{
    // Without this return, a liquidation with no group would get ten zeros in the unit's own
    // payroll instead of blanks.
    if (grupo.isEmpty())
        return {};
    // For the unit's own payroll "123" becomes "0000000123". For a third party it stays "123", and
    // the text field of the layout adds the blanks on the right. rightJustified does not shorten a
    // group that is already longer than 10.
    return folhaTerceiros ? grupo : grupo.rightJustified(10, u'0');
}

// Walks the retention rows payment by payment (commitment, its year and
// instalment): a line per retention but those of "Outras Consignações",
// summed into one line after the payment's others, with the last row's
// other values. The sum starts again at zero for every payment, whatever it
// reached; a sum of zero or less writes no line. A reversal's date and
// history go along when the selection has them.
void percorrerRetencoes(db::Query& q, MapaValores& v, const std::function<void(const MapaValores&)>& linha)
{
    // Reads the row the query stands on, so it may be called only while the query is not at its
    // end. All three values count: the same commitment and instalment in another year is another
    // payment.
    const auto chave = [&q] {
        return QStringList{q.field(QStringLiteral("NEMP")).asString(), q.field(QStringLiteral("EXERCICIO")).asString(),
                           q.field(QStringLiteral("PARCELA")).asString()};
    };
    // Asked once before the loop, as the columns are the same for every row; the two extra columns
    // are read only when this is true.
    const bool comHistorico = q.hasField(QStringLiteral("HISTORICO"));
    Currency soma;
    // A copy apart from v, so that putting the sum and its type into the last line does not alter
    // the caller's map. It also carries what the caller set beforehand, such as UND_GESTORA.
    MapaValores ultima;
    // Each turn handles one row, then looks at the next to see whether the payment ends. A payment
    // with 30,00 of type "5", 100,00 of type "1" and 20,00 of type "5" writes the line of 100,00
    // first, then one line of 50,00 with type "5" and the remaining values of the third row.
    while (!q.eof()) {
        // Taken before q.next(), since afterwards the fields belong to the following row.
        const QStringList pagamento = chave();
        copiarColunas(v, q, {"EXERCICIO", "NEMP", "PARCELA", "CODIGO", "COMPLEMENTO", "ORGAO", "TIPO"});
        // Must be stored as a Currency: escreverRetencoes reads the entry back with
        // std::get<Currency>, which throws if it holds another type.
        v[QStringLiteral("VALOR")] = q.field(QStringLiteral("VALOR")).asCurrency();
        if (comHistorico) {
            v[QStringLiteral("DATAMOV")] = q.field(QStringLiteral("DATAMOV")).asDate();
            // The first 120 characters, then each line break one blank.
            v[QStringLiteral("HISTORICO")] = q.field(QStringLiteral("HISTORICO")).asString().left(120);
        }
        if (q.field(QStringLiteral("TIPO")).asString().trimmed() == kRetencaoConsignacoes)
            soma += q.field(QStringLiteral("VALOR")).asCurrency();
        else
            linha(v);
        ultima = v;
        q.next();
        // The end is tested first because chave() needs a current row. The last payment of the
        // selection is closed by this same test, so no extra step is needed after the loop.
        if (!q.eof() && chave() == pagamento)
            continue;
        if (soma > Currency()) {
            ultima[QStringLiteral("VALOR")] = soma;
            ultima[QStringLiteral("TIPO")] = kRetencaoConsignacoes;
            linha(ultima);
        }
        // Also done when no line was written; otherwise a remainder of -10,00 would lower the next
        // payment's sum.
        soma = Currency();
    }
}

} // namespace

ResultadoSagres GeradorSagres::Liquidacao(const QString& local_sagres, const Dia& sqlCondicaoData, bool folhaTerceiros)
{
    ContadorSagres& contador = contadoresSagres().Liquidacao;
    // The counter is shared through contadoresSagres(), so it is cleared before the work starts; a
    // second run does not add to the first.
    contador = {};
    return executar([&] {
        db::Query q(*c_.banco);
        abrirMovimentos(q, kSqlLiquidacao, c_, sqlCondicaoData, u"l");
        ArquivoRegistros arquivo(local_sagres, codificacaoMovimento(sqlCondicaoData));
        // One map serves all rows: UND_GESTORA is set once, and every other entry is overwritten
        // on each turn. A column added to the loop must be set for every row, or it would keep the
        // value of the row before.
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            const Currency valor = q.field(QStringLiteral("VALOR")).asCurrency();
            copiarColunas(v, q, {"CODIGO", "EMPENHO", "ANO", "ORGAO", "TIPO_NF", "CHAVE_NFE", "NUMERONF", "SERIENF"});
            v[QStringLiteral("DATA")] = q.field(QStringLiteral("DATA")).asDate();
            v[QStringLiteral("DATANF")] = q.field(QStringLiteral("DATANF")).asDate();
            v[QStringLiteral("VALOR_NF")] = q.field(QStringLiteral("VALOR_NF")).asCurrency();
            v[QStringLiteral("VALOR")] = valor;
            // Trimmed first, so a group made only of blanks counts as none.
            v[QStringLiteral("GRUPOFOLHA")] =
                grupoFolha(q.field(QStringLiteral("GRUPOFOLHA")).asString().trimmed(), folhaTerceiros);
            arquivo.escrever(layoutLiquidacao(), v);
            // Added after the write, with the same value that went into the line; a row whose
            // write throws is not counted.
            contador.somar(valor);
        }
        // Reached only after the last row; an exception in the loop skips it.
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::EstornoLiquidacao(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    // Unlike the liquidations, these reversals keep no counter.
    return executar([&] {
        db::Query q(*c_.banco);
        abrirMovimentos(q, kSqlEstornoLiquidacao, c_, sqlCondicaoData, u"x");
        ArquivoRegistros arquivo(local_sagres, codificacaoMovimento(sqlCondicaoData));
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}, {QStringLiteral("EXERCICIO"), c_.ano()}};
        for (; !q.eof(); q.next()) {
            // A line break of the reason becomes one blank (the table's text
            // rule): the record stays on one line.
            copiarColunas(v, q, {"CODIGO", "EMPENHO", "LIQUIDACAO", "ORGAO", "MOTIVO"});
            v[QStringLiteral("DATA")] = q.field(QStringLiteral("DATA")).asDate();
            v[QStringLiteral("VALOR")] = q.field(QStringLiteral("VALOR")).asCurrency();
            arquivo.escrever(layoutEstornoLiquidacao(), v);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::Pagamentos(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverPagamentos(local_sagres, kSqlPagamentos, sqlCondicaoData, contadoresSagres().Pagamentos);
}

// Works for any selection that names the cash table "c" and returns the columns copied below; the
// caller chooses the counter, which is cleared here.
ResultadoSagres GeradorSagres::escreverPagamentos(const QString& local_sagres, const QString& sql, const Dia& dia,
                                                  ContadorSagres& contador)
{
    contador = {};
    return executar([&] {
        db::Query q(*c_.banco);
        abrirMovimentos(q, sql, c_, dia, u"c");
        ArquivoRegistros arquivo(local_sagres, codificacaoMovimento(dia));
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            const Currency valor = q.field(QStringLiteral("VL_EMP")).asCurrency();
            // The creditor's account is copied for every row and then replaced by an empty value
            // when DOC_DEBAUT is blank. The order matters: copying afterwards would bring the
            // account back.
            copiarColunas(v, q,
                          {"EXERCICIO", "NEMP", "PARCELA", "CHEQUE", "DOC_DEBAUT", "FT_EXERCICIO", "TPPAGO", "ORGAO",
                           "CONTA", "AGENCIA", "BANCO", "TIPO_CC", "BANCO_CREDOR", "AGENCIA_CREDOR", "CONTA_CREDOR"});
            // The creditor's bank account goes only with an automatic debit.
            if (q.field(QStringLiteral("DOC_DEBAUT")).asString().trimmed().isEmpty())
                for (const char* c : {"BANCO_CREDOR", "AGENCIA_CREDOR", "CONTA_CREDOR"})
                    v[QString::fromLatin1(c)] = ValorFixo{};
            v[QStringLiteral("DATAMOV")] = q.field(QStringLiteral("DATAMOV")).asDate();
            v[QStringLiteral("VL_EMP")] = valor;
            arquivo.escrever(layoutPagamentos(), v);
            contador.somar(valor);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::EstornoPagamento(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverEstornoPagamento(local_sagres, sqlCondicaoData, layoutEstornoPagamento2019());
}

ResultadoSagres GeradorSagres::escreverEstornoPagamento(const QString& local_sagres, const Dia& dia,
                                                        const RecordLayout& layout)
{
    return escreverEstornosPagamento(local_sagres, kSqlEstornoPagamento, dia, layout, contadoresSagres().EstPag);
}

// The selection, layout and counter come from the caller. ID and CODIGO are both put into the map
// whichever layout is used, so one loop serves the line of 180 characters and the one of 181 that
// closes with the ID.
ResultadoSagres GeradorSagres::escreverEstornosPagamento(const QString& local_sagres, const QString& sql,
                                                         const Dia& dia, const RecordLayout& layout,
                                                         ContadorSagres& contador)
{
    contador = {};
    return executar([&] {
        db::Query q(*c_.banco);
        abrirMovimentos(q, sql, c_, dia, u"c");
        ArquivoRegistros arquivo(local_sagres, codificacaoMovimento(dia));
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            const Currency valor = q.field(QStringLiteral("VL_EMP")).asCurrency();
            copiarColunas(v, q, {"EXERCICIO", "ID", "CODIGO", "NEMP", "PARCELA", "ORGAO"});
            // The first 120 characters, then each line break one blank.
            v[QStringLiteral("HISTORICO")] = q.field(QStringLiteral("HISTORICO")).asString().left(120);
            v[QStringLiteral("DATAMOV")] = q.field(QStringLiteral("DATAMOV")).asDate();
            v[QStringLiteral("VL_EMP")] = valor;
            arquivo.escrever(layout, v);
            contador.somar(valor);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::Retencao(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverRetencoes(local_sagres, kSqlRetencao, sqlCondicaoData, layoutRetencao(),
                             &contadoresSagres().Retencao);
}

ResultadoSagres GeradorSagres::EstornoRetencao(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverEstornoRetencao(local_sagres, sqlCondicaoData, layoutEstornoRetencao2019());
}

ResultadoSagres GeradorSagres::escreverEstornoRetencao(const QString& local_sagres, const Dia& dia,
                                                       const RecordLayout& layout)
{
    // A null counter means that no totals are kept for these reversals.
    return escreverRetencoes(local_sagres, kSqlEstornoRetencao, dia, layout, nullptr);
}

ResultadoSagres GeradorSagres::escreverRetencoes(const QString& local_sagres, const QString& sql, const Dia& dia,
                                                 const RecordLayout& layout, ContadorSagres* contador)
{
    if (contador)
        *contador = {};
    return executar([&] {
        db::Query q(*c_.banco);
        abrirMovimentos(q, sql, c_, dia, u"c");
        ArquivoRegistros arquivo(local_sagres, codificacaoMovimento(dia));
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        // Called once per line to be written, not once per row: the consignações of a payment
        // arrive here already summed.
        percorrerRetencoes(q, v, [&](const MapaValores& linha) {
            arquivo.escrever(layout, linha);
            // The total is taken from the line itself, so it agrees with the file: a sum of zero
            // or less is neither written nor counted.
            if (contador)
                contador->somar(std::get<Currency>(linha.at(QStringLiteral("VALOR"))));
        });
        arquivo.concluir();
    });
}

// The payroll group as the liquidation file writes it; none in 2018.
ResultadoSagres GeradorSagres::RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento(const QString& local_sagres,
                                                                                       bool folhaTerceiros)
{
    // Returns before anything is opened, so for 2018 this method creates no file and gives a
    // default result.
    if (cadastrosDe2018())
        return {};
    return executar([&] {
        db::Query q(*c_.banco);
        // No day is passed: this relation covers the whole competência.
        abrirMovimentos(q, kSqlLiquidacaoFolha, c_, std::nullopt, u"l");
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            copiarColunas(v, q, {"ORGAO", "EMPENHO", "CODIGO"});
            // The same function as in Liquidacao, so both files carry the same group text as long
            // as both calls get the same folhaTerceiros.
            v[QStringLiteral("GRUPOFOLHA")] =
                grupoFolha(q.field(QStringLiteral("GRUPOFOLHA")).asString().trimmed(), folhaTerceiros);
            arquivo.escrever(layoutRelacionamentoLiquidacaoFolha(), v);
        }
        arquivo.concluir();
    });
}

} // namespace tavrin
