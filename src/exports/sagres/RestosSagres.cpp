// The restos a pagar files: the liquidations, payments, retentions, their
// reversals and the cancellations of the commitments of earlier years, for the
// whole competência.
#include "exports/sagres/GeradorSagres.h"

#include "db/Query.h"

#include <QDate>
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2018.h"
#include "shell/SelecaoUnidade.h"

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
   and r.ORGAO in )") + orgaosDaUnidade() +
                                     QStringLiteral(R"(
 order by l.CODIGO, l.EMPENHO, l.ANO)");

// The annulments' columns under the names of the annulments' table.
const QString kSqlCancelamentoRestos = QStringLiteral(R"(
select x.NUMERO_EST CODIGO, x.NEMP EMPENHO, x.ORGAO, x.ANO, x.DATA, x.VALOR, x.HISTORICO MOTIVO, x.LIQUIDADO
  from TBCANCEL_RESTOS x
 where x.MMAA = :competencia %1
   and x.ORGAO in )") + orgaosDaUnidade() +
                                       QStringLiteral(R"(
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
   and r.ORGAO in )") + orgaosDaUnidade() +
                                     QStringLiteral(R"(
   and p.TIPOCONTA = '1' and p.CONTA is not null
   and p.GRUPO_CONTA in )") + gruposContaDaUnidade() +
                                     QStringLiteral(R"(
 order by c.NEMP_RP, c.ID)");

// Reversals are the same TBCAIXA rows as the payments (RD 2, OE 2), told apart by TPLANCAMENTO 2
// instead of 1. Unlike the payments' query, this one doesn't join TBPCONTAS, so the bank account
// plays no part in choosing the rows. The organ still comes from the inscription matched on
// commitment and year.
const QString kSqlEstornoPagamentoRestos = QStringLiteral(R"(
select c.ANO_RP EXERCICIO, c.ID, c.CODIGO, c.NEMP_RP NEMP, c.PARCELA, c.DATAMOV, c.VL_EMP, c.HISTORICO, r.ORGAO
  from TBCAIXA c
  join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
 where c.MMAA = :competencia %1
   and c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 2
   and r.ORGAO in )") + orgaosDaUnidade() + QStringLiteral(R"(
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
   and r.ORGAO in )") + orgaosDaUnidade() +
                                   QStringLiteral(R"(
   and p.RETENCAO <> '0'
 order by c.NEMP_RP, c.ANO_RP, c.PARCELA, c.ID)");

QString sqlRetencaoRestos(bool estorno)
{
    // The two-argument arg() replaces both markers in one pass, so %1 is put back as itself and %2
    // takes the condition. A single-argument arg() would fill the lowest marker first and put the
    // condition where %1 stands.
    return kSqlRetencaoRestos.arg(QStringLiteral("%1"),
                                  estorno ? QStringLiteral("c.TPLANCAMENTO = 2")
                                          : QStringLiteral("c.RETENCAO = 'S' and c.TPLANCAMENTO = 1"));
}

// The inscriptions of the competência of the unit's organs registered after
// the exercise's first day, every code's description joined here (a code
// without one gets blanks). The sub-element's description is that of the
// commitment's element.
const QString kSqlRestosInscritos = QStringLiteral(R"(
select r.NEMP, r.ANO, r.ORGAO, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, r.NDESP, r.SUBELEMENTO, r.DATA,
       r.FORNECEDOR, r.FONTE, r.HISTORICO, r.VALOR_RP_P, r.VALOR_RP_NP,
       (select first 1 x.DESCR from TBORGAO x where x.CODIGO = r.ORGAO) DESCR_ORGAO,
       (select first 1 x.DESCR from TBFUNCAO x where x.CODIGO = r.FUNCAO) DESCR_FUNCAO,
       (select first 1 x.DESCR from TBSUBFUNCAO x where x.CODIGO = r.SUBFUNCAO) DESCR_SUBFUNCAO,
       (select first 1 x.DESCR from TBPROGRAMA x where x.CODIGO = r.PROGRAMA) DESCR_PROGRAMA,
       (select first 1 x.DESCR from TBACAO x where x.CODIGO = r.ACAO) DESCR_ACAO,
       (select first 1 x.DESCR from TBNDESP x where x.CODIGO = r.NDESP) DESCR_NDESP,
       (select first 1 x.DESCRICAO from TBSUBELEMENTO x
         where x.COD_SUBELEMENTO = r.SUBELEMENTO and x.COD_ELEMENTO = substring(r.NDESP from 5 for 2))
           DESCR_SUBELEMENTO,
       (select first 1 x.NOME from TBFORNEC x where x.CPFCNPJ = r.FORNECEDOR) NOME_CREDOR,
       (select first 1 x.DESCR from TBFONTE x where x.CODIGO = r.FONTE) DESCR_FONTE
  from TBRESTOSAPG r
 where r.MMAA = :competencia and r.DATACAD > :inicio
   and r.ORGAO in )") + orgaosDaUnidade() +
                                    QStringLiteral(R"(
 order by r.NEMP, r.ANO)");

// Looks a code up by its numeric value, so "03" and "3" find the same entry. The scan is linear
// and stops at the first match, so a duplicated number in a table would hide the later text.
QString textoDaTabela(const std::vector<std::pair<int, QString>>& tabela, const QString& codigo)
{
    bool ok = false;
    const int n = codigo.toInt(&ok);
    // toInt() returns 0 for an empty or non-numeric code; leaving here keeps such a code from
    // being searched for as a real 0.
    if (!ok)
        return {};
    for (const auto& [c, texto] : tabela)
        if (c == n)
            return texto;
    // A number with no entry gives the same empty text as an unreadable code, so callers can't
    // tell the two cases apart and the description simply goes out empty.
    return {};
}

} // namespace

// The texts are kept here at full length; the cut to the field's width happens in
// textoModalidadeAplicacao, so a caller that reads this table directly must do its own cutting.
// The reference stays valid for the whole run because the table is a function static, built on the
// first call.
const std::vector<std::pair<int, QString>>& modalidadesAplicacao()
{
    static const std::vector<std::pair<int, QString>> t = {
        {20, QStringLiteral("Transferências à União")},
        {22, QStringLiteral("Execução Orçamentária Delegada à União")},
        {30, QStringLiteral("Transferências a Estados e ao Distrito Federal")},
        {31, QStringLiteral("Transferências a Estados e ao Distrito Federal - Fundo a Fundo")},
        {32, QStringLiteral("Execução Orçamentária Delegada a Estados e ao Distrito Federal")},
        {35, QStringLiteral("Transferências Fundo a Fundo aos Estados e ao Distrito Federal à conta de recursos de que "
                            "tratam os §§ 1º e 2º do art. 24 da Lei Complementar nº 141, de 2012")},
        {36, QStringLiteral("Transferências Fundo a Fundo aos Estados e ao Distrito Federal à conta de recursos de que "
                            "trata o art. 25 da Lei Complementar nº 141, de 2012")},
        {40, QStringLiteral("Transferências a Municípios")},
        {41, QStringLiteral("Transferências a Municípios - Fundo a Fundo")},
        {42, QStringLiteral("Execução Orçamentária Delegada a Municípios")},
        {45, QStringLiteral("Transferências Fundo a Fundo aos Municípios à conta de recursos de que tratam os §§ 1º e "
                            "2º do art. 24 da Lei Complementar nº 141, de 2012")},
        {46, QStringLiteral("Transferências Fundo a Fundo aos Municípios à conta de recursos de que trata o art.25 da "
                            "Lei Complementar nº 141, de 2012")},
        {50, QStringLiteral("Transferências a Instituições Privadas sem Fins Lucrativos")},
        {60, QStringLiteral("Transferências a Instituições Privadas com Fins Lucrativos")},
        {67, QStringLiteral("Execução de Contrato de Parceria Público-Privada – PPP")},
        {70, QStringLiteral("Transferências a Instituições Multigovernamentais")},
        {71, QStringLiteral("Transferências a Consórcios Públicos mediante contrato de rateio")},
        {72, QStringLiteral("Execução Orçamentária Delegada a Consórcios Públicos")},
        {73, QStringLiteral("Transferências a Consórcios Públicos mediante contrato de rateio à conta de recursos de "
                            "que tratam os §§ 1º e 2º do art. 24 da Lei Complementar nº 141, de 2012")},
        {74, QStringLiteral("Transferências a Consórcios Públicos mediante contrato de rateio à conta de recursos de "
                            "que trata o art. 25 da Lei Complementar nº 141, de 2012")},
        {75, QStringLiteral("Transferências a Instituições Multigovernamentais à conta de recursos de que tratam os §§ "
                            "1º e 2º do art. 24 da Lei Complementar nº 141, de 2012")},
        {76, QStringLiteral("Transferências a Instituições Multigovernamentais à conta de recursos de que trata o art. "
                            "25 da Lei Complementar nº 141, de 2012")},
        {80, QStringLiteral("Transferências ao Exterior")},
        {90, QStringLiteral("Aplicações Diretas")},
        {91, QStringLiteral("Aplicação Direta Decorrente de Operação entre Órgãos, Fundos e Entidades Integrantes dos "
                            "Orçamentos Fiscal e da Seguridade Social")},
        {92, QStringLiteral("Aplicação Direta de Recursos Recebidos de Outros Entes da Federação Decorrentes de "
                            "Delegação ou Descentralização")},
        {93, QStringLiteral("Aplicação Direta Decorrente de Operação de Órgãos, Fundos e Entidades Integrantes dos "
                            "Orçamentos Fiscal e da Seguridade Social com Consórcio Público do qual o Ente Participe")},
        {94, QStringLiteral("Aplicação Direta Decorrente de Operação de Órgãos, Fundos e Entidades Integrantes dos "
                            "Orçamentos Fiscal e da Seguridade Social com Consórcio Público do qual o Ente Não "
                            "Participe")},
        {95, QStringLiteral("Aplicação Direta à conta de recursos de que tratam os §§ 1º e 2º do art. 24 da Lei "
                            "Complementar nº 141, de 2012")},
        {96,
         QStringLiteral("Aplicação Direta à conta de recursos de que trata o art. 25 da Lei Complementar nº 141, de "
                        "2012")},
        {99, QStringLiteral("A definir")},
    };
    return t;
}

// Expects the first digit of the expenditure nature. "3" gives "Despesas Correntes" and "4" gives
// "Despesas de Capital"; any other digit gives an empty text.
QString textoCategoriaEconomica(const QString& digito)
{
    static const std::vector<std::pair<int, QString>> t = {{3, QStringLiteral("Despesas Correntes")},
                                                           {4, QStringLiteral("Despesas de Capital")}};
    return textoDaTabela(t, digito);
}

// Expects the second digit of the expenditure nature, 1 to 6. The same digit means something else
// in the first position: "3" is "Outras Despesas Correntes" here but "Despesas Correntes" in
// textoCategoriaEconomica, so the two lookups can't be swapped.
QString textoGrupoNatureza(const QString& digito)
{
    static const std::vector<std::pair<int, QString>> t = {
        {1, QStringLiteral("Pessoal e Encargos Sociais")}, {2, QStringLiteral("Juros e Encargos da Dívida")},
        {3, QStringLiteral("Outras Despesas Correntes")},  {4, QStringLiteral("Investimentos")},
        {5, QStringLiteral("Inversões Financeiras")},      {6, QStringLiteral("Amortização da Dívida")}};
    return textoDaTabela(t, digito);
}

// Takes the two digits at positions 3 and 4 of the nature. left(100) counts characters, not bytes,
// so accented letters don't shorten the result; a text of 100 or fewer, or the empty text of an
// unknown code, passes unchanged.
QString textoModalidadeAplicacao(const QString& codigo)
{
    // The longer texts arrive cut at the field's width.
    return textoDaTabela(modalidadesAplicacao(), codigo).left(100);
}

// The false asks for the short sub-element: two characters taken after the first one, not the
// whole code.
ResultadoSagres GeradorSagres::RestosInscritos(const QString& local_sagres)
{
    return escreverRestosInscritos(local_sagres, layoutRestosInscritos2019(), false);
}

// Writes one record per inscription. The layout and the form of the sub-element come from the
// caller, so variants of the file can share the query and the splitting of the nature code. A new
// layout that needs another value needs its key filled in the loop below.
ResultadoSagres GeradorSagres::escreverRestosInscritos(const QString& local_sagres, const RecordLayout& layout,
                                                       bool subelementoInteiro)
{
    // The lambda captures the parameters by reference, so it may only run while this call is still
    // active.
    return executar([&] {
        // Read once ahead of the loop, since the unit's name is the same on each record.
        const db::Value razao =
            c_.banco->value(QStringLiteral("select first 1 RAZSOC from TBEMPRESA where UND_GESTORA = :unidade"),
                            {{"unidade", c_.unidadeGestora}});
        db::Query q(*c_.banco);
        q.setSql(kSqlRestosInscritos);
        q.bind(QStringLiteral("competencia"), c_.competencia);
        // The query text written above shows :competencia and :inicio but no :unidade, so look at
        // what orgaosDaUnidade() adds to it before changing this bind.
        q.bind(QStringLiteral("unidade"), c_.unidadeGestora);
        // For the year 2021 this is 1 January 2021, and the query's strict > leaves out an
        // inscription whose DATACAD equals it. A year that isn't numeric would become 0, for which
        // QDate has no valid date.
        q.bind(QStringLiteral("inicio"), QDate(c_.ano().toInt(), 1, 1));
        q.open();
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        // One map serves all the records: the unit's two values are set once and stay. Each other
        // key must be assigned again on every row, without conditions, or a record would carry the
        // value of the row before it.
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora},
                      {QStringLiteral("RAZSOC"), valorColuna(razao)}};
        for (; !q.eof(); q.next()) {
            // These columns go into the map under their own names. NDESP, SUBELEMENTO, the date
            // and the amounts are left out because they are split, shortened, typed or added up
            // below.
            for (const char* coluna :
                 {"NEMP", "ANO", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "FORNECEDOR", "FONTE", "HISTORICO",
                  "DESCR_ORGAO", "DESCR_FUNCAO", "DESCR_SUBFUNCAO", "DESCR_PROGRAMA", "DESCR_ACAO", "DESCR_NDESP",
                  "DESCR_SUBELEMENTO", "NOME_CREDOR", "DESCR_FONTE"})
                v[QString::fromLatin1(coluna)] = valorColuna(q.field(QString::fromLatin1(coluna)));
            // The nature is split by position. "319011" gives category "3", group "1", modality
            // "90" and element "11", with "319011" itself as NATUREZA. A code that is too short
            // gives empty parts, and from them empty descriptions, with no error.
            const QString ndesp = q.field(QStringLiteral("NDESP")).asString();
            v[QStringLiteral("NATUREZA")] = ndesp.left(6);
            v[QStringLiteral("CATEGORIA")] = ndesp.mid(0, 1);
            v[QStringLiteral("DESCR_CATEGORIA")] = textoCategoriaEconomica(ndesp.mid(0, 1));
            v[QStringLiteral("GRUPO")] = ndesp.mid(1, 1);
            v[QStringLiteral("DESCR_GRUPO")] = textoGrupoNatureza(ndesp.mid(1, 1));
            v[QStringLiteral("MODALIDADE")] = ndesp.mid(2, 2);
            v[QStringLiteral("DESCR_MODALIDADE")] = textoModalidadeAplicacao(ndesp.mid(2, 2));
            // These are the same two characters the query takes with substring(r.NDESP from 5 for
            // 2): SQL counts from 1 and mid() from 0. Keep both in step, or the sub-element's
            // description will belong to another element.
            v[QStringLiteral("ELEMENTO")] = ndesp.mid(4, 2);
            const QString subelemento = q.field(QStringLiteral("SUBELEMENTO")).asString();
            // The short form drops the first character and keeps the next two, so "001" becomes
            // "01"; the whole form leaves "001" as it is.
            v[QStringLiteral("SUBELEMENTO")] = subelementoInteiro ? subelemento : subelemento.mid(1, 2);
            v[QStringLiteral("DATA")] = q.field(QStringLiteral("DATA")).asDate();
            const Currency p = q.field(QStringLiteral("VALOR_RP_P")).asCurrency();
            const Currency np = q.field(QStringLiteral("VALOR_RP_NP")).asCurrency();
            v[QStringLiteral("VALOR_RP_P")] = p;
            v[QStringLiteral("VALOR_RP_NP")] = np;
            // The total is not a column of the query: it is added up here from the two parts, so
            // 100.00 and 50.00 give 150.00.
            v[QStringLiteral("VALOR_RP")] = p + np;
            arquivo.escrever(layout, v);
        }
        // Reached after the last record, and also when the query returned no rows, in which case
        // the file is concluded with no inscription in it.
        arquivo.concluir();
    });
}

// Hands the address of its own counter to the shared retention writer, where the reversals below
// hand over nullptr.
ResultadoSagres GeradorSagres::RetencaoRestos(const QString& local_sagres)
{
    return escreverRetencoes(local_sagres, sqlRetencaoRestos(false), std::nullopt, layoutRetencao(),
                             &contadoresSagres().RetRestos);
}

// Uses the same query builder as RetencaoRestos with the other condition, so a change to the
// columns of kSqlRetencaoRestos reaches both files.
ResultadoSagres GeradorSagres::EstornoRetencaoRestos(const QString& local_sagres)
{
    return escreverRetencoes(local_sagres, sqlRetencaoRestos(true), std::nullopt, layoutEstornoRetencaoRestos(),
                             nullptr);
}

// Differs from the GeradorSagres version only in the layout; the rows chosen are the same.
ResultadoSagres TSagres2018::EstornoRetencaoRestos(const QString& local_sagres)
{
    return escreverRetencoes(local_sagres, sqlRetencaoRestos(true), std::nullopt, layoutEstornoRetencao2018(), nullptr);
}

// The query renames ANO_RP to EXERCICIO and NEMP_RP to NEMP, so what reaches the payments writer
// is the year and number of the old commitment, not those of the cash row's own exercise, which
// travels as FT_EXERCICIO.
ResultadoSagres GeradorSagres::PagamentosRestos(const QString& local_sagres)
{
    return escreverPagamentos(local_sagres, kSqlPagamentosRestos, std::nullopt, contadoresSagres().PagRestos);
}

// Gives its own layout and counter to the shared writer of payment reversals. The query carries ID
// and CODIGO of the cash row as well, which the payments' query doesn't select.
ResultadoSagres GeradorSagres::EstornoPagamentoRestos(const QString& local_sagres)
{
    return escreverEstornosPagamento(local_sagres, kSqlEstornoPagamentoRestos, std::nullopt,
                                     layoutEstornoPagamentoRestos(), contadoresSagres().EstPagRestos);
}

// Keeps the query and the counter of the GeradorSagres version and changes only the layout, so a
// correction to the rows chosen belongs in the SQL they share.
ResultadoSagres TSagres2018::EstornoPagamentoRestos(const QString& local_sagres)
{
    return escreverEstornosPagamento(local_sagres, kSqlEstornoPagamentoRestos, std::nullopt,
                                     layoutEstornoPagamento2019(), contadoresSagres().EstPagRestos);
}

// Has its own loop instead of a shared writer, and touches no counter. A liquidation whose
// commitment and year have no inscription in one of the unit's organs is dropped by the inner
// join, without any message.
ResultadoSagres GeradorSagres::LiquidacaoRestos(const QString& local_sagres)
{
    return executar([&] {
        db::Query q(*c_.banco);
        // The "l" is the alias of TBLIQUIDACAO_RP in kSqlLiquidacaoRestos; renaming it in the SQL
        // means renaming it here too. The text is passed with its %1 still open.
        abrirMovimentos(q, kSqlLiquidacaoRestos, c_, std::nullopt, u"l");
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        // As in escreverRestosInscritos, the map lives across rows, so the loop has to set each
        // key except UND_GESTORA every time.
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

// Goes through the writer of annulments, which is why the query renames its columns. The organ is
// the cancellation's own ORGAO, not one found through TBRESTOSAPG as for the liquidations and
// payments, so a cancellation needs no matching inscription to appear.
ResultadoSagres GeradorSagres::CancelamentoRestos(const QString& local_sagres)
{
    return escreverAnulacoes(local_sagres, kSqlCancelamentoRestos, std::nullopt, contadoresSagres().CanRestos);
}

} // namespace tavrin
