/*
 * Adds to a generated year a set of health receipts, commitments and restos a pagar with their
 * cancellations, each drawn at random from one seed. Receipts come first and depend only on the
 * year having an FPM revenue account; the commitments and restos follow and depend on it having a
 * health appropriation. New rows are mostly copies: the SQL takes an existing appropriation or
 * commitment of the same órgão as model and replaces the key, values and dates, so the year's
 * ordinary expenditure must already be in the database. Everything goes through the caller's
 * transaction, and the row counts are gathered in the ResumoGeracao passed along.
 */
#include "SaudeAdicionalAno.h"

#include "CadastrosAno.h"
#include "DocumentosCaixaAno.h"
#include "DocumentosDespesaAno.h"
#include "CodigosReceitaAno.h"
#include "GeradorAno.h"
#include "Insercao.h"
#include "Sorteio.h"

#include "core/Competencia.h"
#include "core/Funcoes.h"
#include "db/Query.h"

#include <stdexcept>

namespace tavrin::gerador {

namespace {

// The year's first health appropriation: órgão, program and action of the
// new commitments and restos.
const QString kSqlModeloSaudeOutros = QStringLiteral(R"(
select first 1 ORGAO, PROGRAMA, ACAO
  from TBLOADESPESAS
 where ANOLOA = :ano and FUNCAO = '10'
 order by ORGAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");
// An appropriation like the first health one, of the função, subfunção,
// nature and fonte given, unless the year has it.
const QString kSqlDotacaoSaudeOutros = QStringLiteral(R"(
insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA,
                           VL_LEIATUAL, DATALAN, DATACAD, OV, FS, ANOLOA, SEQUENCIA, OPERADOR, ESPECIALIDADE)
select first 1 CONTROLE, ORGAO, cast(:funcao as char(2)), cast(:subfuncao as char(3)), PROGRAMA, ACAO,
       cast(:ndesp as char(10)), cast(:fonte as char(3)), cast(:valor as numeric(15,2)),
       cast(:valor as numeric(15,2)), DATALAN, DATACAD, OV, FS, ANOLOA, (select max(SEQUENCIA) + 1 from TBLOADESPESAS),
       OPERADOR, cast(:especialidade as integer)
  from TBLOADESPESAS
 where ANOLOA = :ano and ORGAO = :orgao and FUNCAO = '10' and PROGRAMA = :programa and ACAO = :acao
   and not exists (select 1 from TBLOADESPESAS d where d.ANOLOA = :ano and d.ORGAO = :orgao and d.FUNCAO = :funcao
                   and d.SUBFUNCAO = :subfuncao and d.PROGRAMA = :programa and d.ACAO = :acao
                   and d.NDESP = :ndesp and d.FONTE = :fonte))");
// A commitment like the órgão's first purchase or service of a firm (its
// creditor, and of the same element its sub-elements), of the função and
// fonte given.
const QString kSqlEmpenhoSaudeOutros = QStringLiteral(R"(
insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO,
                       TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, NUMEROOBRA, NUMEROBENS, HISTORICO, MMAA,
                       DATACAD, ANOLOA, OPERADOR, DETALHE_FT, SUBELEMENTO_STN)
select cast(:nemp as integer), cast(:data as date), FORNECEDOR, ORGAO, cast(:funcao as char(2)),
       cast(:subfuncao as char(3)), cast(:programa as char(4)), cast(:acao as char(4)), cast(:ndesp as char(10)),
       cast(:fonte as char(3)), %2,
       (select first 1 iif(f.TIPOCREDOR = '1', 1, 2) from TBFORNEC f where f.CPFCNPJ = TBEMPENHO.FORNECEDOR),
       TPSERVICO, TPEMPENHO, '2', cast(:valor as numeric(15,2)),
       cast(:saldo as numeric(15,2)), %1, cast(:historico as varchar(255)), cast(:mmaa as varchar(6)),
       cast(:data as date), ANOLOA, OPERADOR, cast(:detalhe as varchar(4)),
       iif(substring(NDESP from 5 for 2) = substring(cast(:ndesp as char(10)) from 5 for 2), SUBELEMENTO_STN,
           cast(:stn as varchar(2)))
  from TBEMPENHO
 where NEMP = (select min(NEMP) from TBEMPENHO where ORGAO = :orgao and TPCREDOR <> 3
                 and substring(NDESP from 5 for 2) in ('30', '36', '39', '52')))")
                                           .arg(kSqlObraEBemDoElemento, kSqlSubelementoDoElemento);
// The accounts of a revenue code, and the forecast control account of the
// current revenue that those of another category copy.
const QString kSqlContasDoNrec = QStringLiteral("select count(*) from TBPCONTAS where NREC = :nrec");
// Taking the lowest CODIGO makes the choice of model account repeatable when several accounts
// carry the code.
const QString kSqlControlePrevisao = QStringLiteral("select min(CODIGO) from TBPCONTAS where NREC = '1777000000'");
// A resto a pagar of an earlier exercise, of the creditor of the órgão's first
// purchase or service (a firm, never the unit's own payroll), with the history
// its commitment's window asked for.
const QString kSqlResto = QStringLiteral(R"(
insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, DATA,
                         FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, VALOR_LIQ_ANT,
                         VALOR_PG_ANT, VALOR_RP_P, VALOR_RP_NP, OPERADOR, DETALHE_FT, INSC_SEM_DISPONIB,
                         SUBELEMENTO_STN)
select cast(:nemp as integer), cast(:anors as varchar(4)), ORGAO, '10', '301', cast(:programa as char(4)),
       cast(:acao as char(4)), cast(:ndesp as char(10)), '211', %1, cast(:dataempenho as date), FORNECEDOR,
       cast(:historico as varchar(255)),
       (select first 1 iif(f.TIPOCREDOR = '1', 1, 2) from TBFORNEC f where f.CPFCNPJ = TBEMPENHO.FORNECEDOR),
       '2', TPEMPENHO, cast(:mmaa as varchar(6)), cast(:data as date),
       cast(:p as numeric(15,2)) + cast(:np as numeric(15,2)), cast(:p as numeric(15,2)), 0,
       cast(:p as numeric(15,2)), cast(:np as numeric(15,2)), OPERADOR, DETALHE_FT, 'N',
       iif(substring(NDESP from 5 for 2) = substring(cast(:ndesp as char(10)) from 5 for 2), SUBELEMENTO_STN,
           cast(:stn as varchar(2)))
  from TBEMPENHO
 where NEMP = (select min(NEMP) from TBEMPENHO where ORGAO = :orgao and TPCREDOR <> 3
                 and substring(NDESP from 5 for 2) in ('30', '36', '39')))")
                              .arg(kSqlSubelementoDoElemento);

// The work group of the health fund, which spends the SUS money on the
// banks of its fontes.
constexpr int kGrupoSaude = 3;

// A receipt code of the annex's additional revenue (or, up to 2019, of its tax base).
struct CodigoAdicional {
    // The two codes go together to cadastrarCodigoReceita, and in the table below they differ only
    // in the last digit, 0 in codigo and 1 in stn. The description serves three places: the code's
    // registration, the name of its revenue account and the history of each receipt.
    const char *codigo, *stn, *descr;
    std::vector<const char*> recursos; // TPPAGO of the receipts, in turn
    const char* fonteLoa;              // nullptr: no forecast
};

} // namespace

// Call it after the year's appropriations, commitments and bank openings are written, since it
// copies the first two and raises the third. It neither commits nor rolls back. A year without the
// FPM account loses only the receipts, and one without a health appropriation loses only the
// commitments and restos. When the bank of fonte 211 has no opening to raise, it throws
// std::logic_error instead of leaving restos without the cash behind them, and the caller must
// then deal with the rows already written in the transaction.
void gravarSaudeAdicional(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                          ResumoGeracao& r)
{
    // Mixing the seed with a constant gives this step a sequence of its own, repeatable for the
    // same seed. The values depend on the order of the draws, so a draw added or moved changes the
    // amounts and days that come after it.
    Sorteio s(semente ^ 0x5AD1C10A92ULL);
    const QString ano = QString::number(m.ano);
    // Adds a row count to the table's figure and to the grand total together, so the two stay in
    // step. Inserts that may write nothing can be passed as they are, because a count of zero
    // changes neither sum.
    auto conta = [&](const QString& tabela, std::int64_t n) {
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };

    // The resources of the receipts and the fonte of the forecast are independent: the yields on
    // deposits are collected under 214, 215 and 213 but forecast under 001.
    std::vector<CodigoAdicional> codigos = {
        {"1718101100", "1718101101", "TRANSFERENCIAS DE CONVENIOS DO SUS", {"214", "215"}, "214"},
        {"1321001100", "1321001101", "REMUNERACAO DE DEPOSITOS DO SUS", {"214", "215", "213"}, "001"},
        {"1630011100", "1630011101", "SERVICOS DE SAUDE", {"001"}, "001"},
    };
    // Added at the end so that the three codes before it keep the same draws for a given seed. The
    // draws of the commitments and restos further down do shift when this fourth code is present.
    if (m.ano <= 2019)
        codigos.push_back({"1112011100", "1112011101", "IMPOSTO TERRITORIAL RURAL", {"001"}, "001"});

    const QString fpm = QStringLiteral("1718012100");
    // The FPM account is the model for each new revenue account, and the at() below would throw
    // without it, so the whole block of receipts is skipped when the year lacks it.
    if (m.contaReceita.count(fpm)) {
        // CODIGO and ID are separate counters, each read once and then counted up in memory. On an
        // empty table both start from 0 and the first row gets 1. Another insert into TBCAIXA
        // numbered from the maximum while the loop runs would collide with them.
        std::int64_t codigo =
            banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger();
        std::int64_t id = banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA"), {}, &t).asInteger();
        // The values given to gravar below carry no names and match this list by position, 22
        // columns to 22 values. A column added or moved here needs the same change there.
        Insercao caixa(banco, t, QStringLiteral("TBCAIXA"),
                       {"CODIGO",     "CHAVE",  "CODCONTA",     "TPLANCAMENTO", "CODRECEITA", "DATAMOV",
                        "VALOR",      "RD",     "OE",           "DC",           "DOC",        "HISTORICO",
                        "RETENCAO",   "TPPAGO", "MMAA",         "DATACAD",      "OPERADOR",   "TIPO_LAN_REC",
                        "DETALHE_FT", "ID",     "FT_EXERCICIO", "FORNECEDOR"});
        for (const CodigoAdicional& c : codigos) {
            const QString receita = QString::fromLatin1(c.codigo);
            cadastrarCodigoReceita(banco, t, m.ano, receita, QString::fromLatin1(c.stn), QString::fromLatin1(c.descr),
                                   r);
            // The key returned here goes into CHAVE of each receipt and reversal of the code,
            // which ties them to the new account.
            const std::int64_t chave =
                contaReceitaComo(banco, t, m.contaReceita.at(fpm), receita, QString::fromLatin1(c.descr), r);
            // Whole thousands, from 20,000.00 to 80,000.00. The same value is written as the
            // proposal and as the current law.
            const Currency previsto = Currency::fromUnits(s.inteiro(20, 80) * 1000);
            // The monthly update looks for the forecast control account of
            // each category forecast (the services' 16 is new to the year).
            const QString nrec = receita.left(2) + QStringLiteral("77000000");
            // The control account is the first two digits followed by 77000000: receipt code
            // 1630011100 looks for 1677000000, and 1321001100 for 1377000000. It is created only
            // when no account has that code, so a category already controlled does not get a
            // second one.
            if (c.fonteLoa && banco.value(kSqlContasDoNrec, {{"nrec", nrec}}, &t).asInteger() == 0)
                contaReceitaComo(banco, t, int(banco.value(kSqlControlePrevisao, {}, &t).asInteger()), nrec,
                                 QStringLiteral("PREVISAO DA RECEITA - CATEGORIA %1").arg(receita.left(2)), r);
            // A code the year already forecasts keeps its forecast.
            if (c.fonteLoa)
                conta(
                    QStringLiteral("TBLOARECEITA"),
                    banco.execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, DATACAD, VL_PROPOSTA, VL_LEIATUAL, "
                                                 "ANOLOA, UND_GESTORA, FONTE, OPERADOR, TIPO_LANC, VERSAO_REC) select "
                                                 "cast(:codigo as char(10)), cast(:data as date), cast(:valor as "
                                                 "numeric(15,2)), cast(:valor as numeric(15,2)), cast(:ano as "
                                                 "varchar(4)), '201001', cast(:fonte as char(3)), cast(:operador as "
                                                 "varchar(11)), 1, cast(:versao as integer) from RDB$DATABASE where "
                                                 "not exists (select 1 from TBLOARECEITA where ANOLOA = :ano and "
                                                 "CODIGO = :codigo and TIPO_LANC = 1)"),
                                  {{"codigo", receita},
                                   {"data", QDate(m.ano, 1, 2)},
                                   {"valor", previsto},
                                   {"ano", ano},
                                   {"fonte", QString::fromLatin1(c.fonteLoa)},
                                   {"operador", m.operador},
                                   {"versao", kVersaoReceitaFiscal}},
                                  &t));
            // One receipt every other month, each resource in turn; the
            // second one reversed in part.
            int n = 0;
            // Six receipts a code, in February, April and so on to December, with n running from 0
            // to 5 beside the month.
            for (int mes = 2; mes <= 12; mes += 2, ++n) {
                // The remainder makes the list repeat. With resources 214, 215 and 213, February
                // takes 214, April 215, June 213 and August 214 again; a list of one gives the
                // same resource each time.
                const QString recurso = QString::fromLatin1(c.recursos[std::size_t(n) % c.recursos.size()]);
                const QDate dia = proximoDiaUtil(QDate(m.ano, mes, int(s.inteiro(5, 25))), true);
                // The SUS agreements and yields a few hundred reais: the SUS
                // money is spent by the year's plans for it, sized on its law.
                const Currency valor = recurso == u"001" ? s.centavos(100000, 900000) : s.centavos(10000, 90000);
                // Taken before the inner loop raises codigo, so a receipt and its reversal share
                // it. If codigo stands at 500, the receipt becomes 501 and the reversal 502, and
                // both ask for the taxpayer of 501. Moving this line inside the loop would give
                // the reversal a taxpayer of its own.
                const std::int64_t guia = codigo + 1; // the receipt a reversal names its taxpayer by
                for (const int tpl : {1, 2}) {
                    // Type 2 is the reversal, written only when n is 1, which is the April receipt
                    // of each code.
                    if (tpl == 2 && n != 1)
                        continue;
                    ++codigo;
                    // The reversal falls two days after the receipt, moved to a working day. MMAA
                    // is later derived from this same date, so the period agrees with the movement
                    // even if the move reaches another month.
                    const QDate d = tpl == 1 ? dia : proximoDiaUtil(dia.addDays(2), true);
                    // Resource 001 enters a bank of group 2, while the others enter the health
                    // fund's bank for their fonte. A reversal is a quarter of its receipt, so
                    // 400.00 is followed by 100.00. Its value stays positive and RD, OE and DC are
                    // the same as in the receipt, so TPLANCAMENTO is what tells a reader of the
                    // table to subtract it.
                    caixa.gravar(
                        {codigo,
                         chave,
                         recurso == u"001" ? m.banco(2, recurso) : bancoDaFonte(m, banco, t, kGrupoSaude, recurso, r),
                         tpl,
                         receita,
                         d,
                         tpl == 1 ? valor : Currency::fromCents(valor.cents() / 4),
                         1,
                         1,
                         "+",
                         QStringLiteral("GUIA %1").arg(CompletarZeros(codigo, 6)),
                         QStringLiteral("%1 %2").arg(tpl == 1 ? QStringLiteral("ARRECADACAO DE")
                                                              : QStringLiteral("ESTORNO DE"),
                                                     QLatin1String(c.descr)),
                         "N",
                         recurso,
                         Competencia(d.month(), d.year()).mmaaaa(),
                         d,
                         m.operador,
                         1,
                         "0000",
                         ++id,
                         1,
                         contribuinteDaReceita(m, receita, guia)});
                }
            }
        }
        // Counted once the loop is over. Each code gives six receipts and one reversal, which
        // makes 21 rows with three codes and 28 with four.
        conta(caixa.tabela(), caixa.linhas());
    }

    db::Query q(banco, &t);
    q.setSql(kSqlModeloSaudeOutros);
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    // Nothing below can be modelled without a health appropriation, so the work ends here, with
    // the receipts above kept.
    if (q.eof())
        return;
    // The columns are fixed-width CHAR and can come padded with blanks; untrimmed, the órgão would
    // not match the codes in m.orgaos below.
    const QString orgao = q.field(0).asString().trimmed();
    const QString programa = q.field(1).asString().trimmed();
    const QString acao = q.field(2).asString().trimmed();
    q.close();
    // Stays 0 when the órgão is not among those of the model, and the numbering base is then 0
    // too.
    int grupo = 0;
    for (const Orgao& o : m.orgaos)
        if (o.codigo == orgao)
            grupo = o.grupo;
    // Each work group numbers its commitments within its own million. For group 3 the base is
    // 3000000: commitments run up to 3989999, and the restos written below start at 3995001, out
    // of their way.
    const std::int64_t base = std::int64_t(grupo) * 1000000;

    // Commitments outside the minimum, in December (the numbers grow with
    // the months): SUS money in função 10, own money in função 12.
    struct Empenho {
        const char *funcao, *subfuncao, *ndesp, *fonte;
        bool liquidado;
    };
    // The third entry still uses the program and action of the health appropriation, because only
    // função, subfunção, nature and fonte are replaced in the copy. Leaving the second one without
    // liquidation gives the year commitments in both states.
    const Empenho empenhos[] = {
        {"10", "303", "3390300000", "214", true},
        {"10", "305", "4490520000", "214", false},
        {"12", "361", "3390300000", "211", true},
    };
    for (const Empenho& e : empenhos) {
        // The appropriation gives what the commitment takes: the fonte
        // collects no more than it spends.
        const Currency valor = e.fonte == QLatin1String("211") ? s.centavos(100000, 800000) : s.centavos(30000, 300000);
        // Comes before the commitment so that the balance saldoDaFicha looks up under the same key
        // has an appropriation behind it. When the year already has that key nothing is inserted,
        // and the commitment draws on the existing row.
        conta(QStringLiteral("TBLOADESPESAS"),
              banco.execute(kSqlDotacaoSaudeOutros,
                            {{"funcao", QString::fromLatin1(e.funcao)},
                             {"subfuncao", QString::fromLatin1(e.subfuncao)},
                             {"ndesp", QString::fromLatin1(e.ndesp)},
                             {"fonte", QString::fromLatin1(e.fonte)},
                             {"valor", valor},
                             {"especialidade", especialidadeDaFonte(QString::fromLatin1(e.fonte))},
                             {"ano", ano},
                             {"orgao", orgao},
                             {"programa", programa},
                             {"acao", acao}},
                            &t));
        // The maximum is read again in each round, inside the same transaction, so it sees the
        // commitment just inserted and the next one follows it. The upper limit keeps the restos'
        // high numbers out of the search. With no commitment in the range, max gives null and not
        // zero, and the number becomes base + 1.
        const db::Value maior =
            banco.value(QStringLiteral("select max(NEMP) from TBEMPENHO where NEMP > :base and NEMP <= :fim"),
                        {{"base", base}, {"fim", base + 989999}}, &t);
        const std::int64_t nemp = (maior.isNull() ? base : maior.asInteger()) + 1;
        // Ending the draw at day 20 leaves room for the move to a working day and for the
        // liquidation three days later to stay in December, which the MMAA of both rows takes as
        // fixed.
        const QDate dia = proximoDiaUtil(QDate(m.ano, 12, int(s.inteiro(3, 20))), true);
        // Writes one row, or none when the órgão has no commitment to a creditor type other than 3
        // in elements 30, 36, 39 or 52. The element is digits 5 and 6 of the nature, 52 in
        // 4490520000. If the model has the same element its SUBELEMENTO_STN is kept, otherwise the
        // one passed as stn is used.
        const std::int64_t n = banco.execute(
            kSqlEmpenhoSaudeOutros,
            {{"nemp", nemp},
             {"data", dia},
             {"funcao", QString::fromLatin1(e.funcao)},
             {"subfuncao", QString::fromLatin1(e.subfuncao)},
             {"programa", programa},
             {"acao", acao},
             {"ndesp", QString::fromLatin1(e.ndesp)},
             {"fonte", QString::fromLatin1(e.fonte)},
             {"valor", valor},
             {"stn", subelementoStnDoEmpenho(banco, QString::fromLatin1(e.ndesp))},
             {"saldo", saldoDaFicha(banco, t, orgao, QString::fromLatin1(e.funcao), QString::fromLatin1(e.subfuncao),
                                    programa, acao, QString::fromLatin1(e.ndesp), QString::fromLatin1(e.fonte), dia)},
             {"mmaa", Competencia(12, m.ano).mmaaaa()},
             {"historico", historicoDoEmpenho(QStringLiteral("SAUDE COM OUTROS RECURSOS"), m.ano)},
             {"detalhe", detalheDaFonte(QString::fromLatin1(e.fonte), m.ano)},
             {"orgao", orgao}},
            &t);
        conta(QStringLiteral("TBEMPENHO"), n);
        // A liquidation needs its commitment, so it is written only if the insert above produced
        // the row. It covers half the value and leaves the other half still to be liquidated.
        if (n == 1 && e.liquidado)
            conta(QStringLiteral("TBLIQUIDACAO"),
                  gravarLiquidacaoNova(banco, t,
                                       {{"nemp", nemp},
                                        {"ano", ano},
                                        {"data", proximoDiaUtil(dia.addDays(3), true)},
                                        {"valor", Currency::fromCents(valor.cents() / 2)},
                                        {"orgao", orgao},
                                        {"mmaa", Competencia(12, m.ano).mmaaaa()},
                                        {"operador", m.operador}},
                                       r));
    }

    // Health restos of the two exercises before the year, each cancelled in
    // part, liquidated and not.
    Insercao cancelamentos(banco, t, QStringLiteral("TBCANCEL_RESTOS"),
                           {"NUMERO_EST", "NEMP", "ANO", "ORGAO", "DATA", "LIQUIDADO", "VALOR", "HISTORICO", "MMAA",
                            "DATACAD", "OPERADOR"});
    std::int64_t numero =
        banco.value(QStringLiteral("select coalesce(max(NUMERO_EST), 0) from TBCANCEL_RESTOS"), {}, &t).asInteger();
    const QDate inscricao(m.ano, 1, 3);
    int i = 0;
    for (const int anosAntes : {1, 2}) {
        // The offset of 995000 lies above the commitments' limit of 989999, so a resto never
        // shares a number with a commitment written above. In group 3 the resto of the previous
        // year is 3995001 and that of two years back 3995002.
        const std::int64_t nemp = base + 995000 + ++i;
        const QString anoResto = QString::number(m.ano - anosAntes);
        // This is the part not liquidated, and the liquidated part is a quarter of it. With
        // 8,000.00 here, p is 2,000.00 and the resto is recorded as a commitment of 10,000.00, of
        // which 2,000.00 was liquidated and nothing paid.
        const Currency np = s.centavos(200000, 2000000);
        const Currency p = Currency::fromCents(np.cents() / 4);
        // The model must be of element 30, 36 or 39; unlike the commitments above, equipment under
        // 52 does not serve.
        const std::int64_t n =
            banco.execute(kSqlResto,
                          {{"nemp", nemp},
                           {"anors", anoResto},
                           {"programa", programa},
                           {"acao", acao},
                           {"ndesp", QStringLiteral("3390390000")},
                           {"stn", subelementoStnDoEmpenho(banco, QStringLiteral("3390390000"))},
                           {"dataempenho", QDate(m.ano - anosAntes, 10, 15)},
                           {"mmaa", Competencia(1, m.ano).mmaaaa()},
                           {"data", inscricao},
                           {"p", p},
                           {"np", np},
                           {"orgao", orgao},
                           {"historico", historicoDoEmpenho(QStringLiteral("RESTO A PAGAR DE SERVICOS DE SAUDE "
                                                                           "DO FUNDO MUNICIPAL DE SAUDE"),
                                                            anoResto.toInt())}},
                          &t);
        conta(QStringLiteral("TBRESTOSAPG"), n);
        // Without the resto there is nothing to cancel, and raising the bank's opening would leave
        // cash that answers to no debt.
        if (n != 1)
            continue;
        // The previous exercise left the cash of what it inscribed, on the
        // fonte's bank, which opens with the health taxes' carried cash.
        if (acrescerAberturaDoBanco(m, banco, t, m.banco(grupo, QStringLiteral("211")), QStringLiteral("211"),
                                    p + np) == 0)
            throw std::logic_error("restos da saúde sem abertura do banco da fonte 211");
        // The part not liquidated loses a fifth in March and the liquidated part loses half in
        // June. For 8,000.00 and 2,000.00 that cancels 1,600.00 and 1,000.00, leaving 6,400.00 and
        // 1,000.00. Each cancellation stays below the part it reduces, so neither balance turns
        // negative. Going through false first makes the numbers of one resto follow its dates.
        for (const bool liquidado : {false, true}) {
            const QDate d = proximoDiaUtil(QDate(m.ano, liquidado ? 6 : 3, int(s.inteiro(1, 28))), true);
            cancelamentos.gravar({++numero, nemp, anoResto, orgao, d, liquidado ? "S" : "N",
                                  Currency::fromCents(liquidado ? p.cents() / 2 : np.cents() / 5),
                                  QStringLiteral("CANCELAMENTO DE RESTOS A PAGAR DA SAUDE POR PRESCRICAO DO CREDOR"),
                                  Competencia(d.month(), d.year()).mmaaaa(), d, m.operador});
        }
    }
    // Four rows when both restos were written, two for each, and none when no model commitment was
    // found.
    conta(cancelamentos.tabela(), cancelamentos.linhas());
}

} // namespace tavrin::gerador
