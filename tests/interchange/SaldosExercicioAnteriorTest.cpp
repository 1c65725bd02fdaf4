// The previous exercise's balances brought into a 2022 made by the opening
// of the next exercise from the generator's small 2021 with its journal:
// each account opens at its 2021 closing exactly, a second run gives the
// same rows, and a failure midway leaves the tables as they were.
#include "AnosExercicioAnteriorTeste.h"
#include "ScriptedInteraction.h"
#include "LinhasConsulta.h"
#include "TempProgramFolder.h"

#include "accounting/abertura/LancamentoAbertura.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "interchange/SaldosExercicioAnterior.h"
#include "treasury/Transferencia.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/TdmAnoAnterior.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace tavrin::test {

namespace {

constexpr int kConversorSaldos = 206;

class SaldosExercicioAnterior : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        abrirAnosExercicioAnterior(anterior_, atual_, pasta_->path() + QStringLiteral("Dados01/"));
        d_.competencia = QStringLiteral("012022");
        d_.anoExercicio = QStringLiteral("2022");
        d_.cpfOperador = QStringLiteral("12345678901");
        d_.nomeOperador = QStringLiteral("OPERADOR DE TESTE LONGO");
        d_.cnpjEntidade = QStringLiteral("12345678000199");
        d_.versaoFonte = QStringLiteral("2");
        d_.hoje = QDate(2022, 1, 10);
    }
    void TearDown() override
    {
        anterior_.disconnect();
        atual_.disconnect();
        pasta_.reset();
    }

    // Every previous-year account of a kind related to the same code.
    std::vector<ParContas> paresAutomaticos(TipoRelacionamento tipo) { return paresPropostos(anterior_, atual_, tipo); }

    // Opening balance (debits minus credits) of each account in 2022, per
    // work group when `porGrupo`.
    std::map<QString, Currency> aberturas2022(bool porGrupo)
    {
        const QString chave = porGrupo ? QStringLiteral("CONTA || '/' || TPLANCAMENTO") : QStringLiteral("CONTA");
        return valoresPorChave(
            atual_, QStringLiteral("select %1, sum(V) from (select CODCONTA CONTA, TPLANCAMENTO, VALOR V from TBCAIXA "
                                   "where RD = 0 and OE = 0 union all select CHAVE, TPLANCAMENTO, -VALOR from TBCAIXA "
                                   "where RD = 0 and OE = 0) where CONTA <> %2 group by 1")
                        .arg(chave)
                        .arg(kConversorSaldos));
    }

    QStringList dumpAberturas()
    {
        return linhasConsulta(atual_,
                              QStringLiteral("select CODIGO, CODCONTA, CHAVE, VALOR, TPLANCAMENTO, TPPAGO, DETALHE_FT, "
                                             "MMAA, DATAMOV, HISTORICO, DC, RETENCAO, FT_EXERCICIO, NOME_EMITENTE from "
                                             "TBCAIXA order by CODIGO")) +
               linhasConsulta(atual_, QStringLiteral("select * from TBMOVEXERCANT order by CODIGO")) +
               linhasConsulta(atual_,
                              QStringLiteral("select CODIGO, CODCONTA, DESCRICAO, TIPOCONTA, CONTABIL_PCASP from "
                                             "TBPCONTAS order by CODIGO")) +
               linhasConsulta(atual_, QStringLiteral("select * from TBTPPAGO order by PCONTAS, TPPAGO"));
    }

    std::unique_ptr<TempProgramFolder> pasta_;
    db::Database anterior_;
    db::Database atual_;
    DadosImportacao d_;
};

// 2021 closing of each bank account, from the rule: opening rows by side;
// transfers leave CODCONTA and enter CHAVE; a "+" row enters on an
// extra-budget receipt, a revenue receipt or a reversed deduction; any
// other row leaves on TPLANCAMENTO 1. Retentions and manual entries apart.
// Keyed by `%1`, over CONTA and FONTE (the rows' TPPAGO).
const char* const kFechamentoBancario2021 = R"(
select %1, sum(V) from (
  select c.CODCONTA CONTA, c.TPPAGO FONTE, c.VALOR V from TBCAIXA c where c.RD = 0 and c.OE = 0
  union all select c.CHAVE, c.TPPAGO, -c.VALOR from TBCAIXA c where c.RD = 0 and c.OE = 0 and c.CHAVE <> c.CODCONTA
  union all select c.CODCONTA, c.TPPAGO, -c.VALOR from TBCAIXA c where c.RD = 3 and c.RETENCAO = 'N'
  union all select c.CHAVE, c.TPPAGO, c.VALOR from TBCAIXA c
   where c.RD = 3 and c.RETENCAO = 'N' and c.CHAVE <> c.CODCONTA
  union all select x.CONTA, x.FONTE, case when x.ENTRA = 1 then x.VALOR else -x.VALOR end from (
      select c.CODCONTA CONTA, c.TPPAGO FONTE, c.VALOR,
             case when c.DC = '+' then
                    case when (c.OE = 2 and c.TPLANCAMENTO = 1)
                           or (c.OE = 1 and c.TPLANCAMENTO = 1 and coalesce(c.TIPO_LAN_REC, 0) = 1)
                           or (c.OE = 1 and c.TPLANCAMENTO = 2 and coalesce(c.TIPO_LAN_REC, 0) > 1) then 1 else 0 end
                  else case when c.TPLANCAMENTO = 1 then 0 else 1 end end ENTRA
        from TBCAIXA c where c.RD not in (0, 3, 4) and c.RETENCAO = 'N'
      union all
      select c.CHAVE, c.TPPAGO, c.VALOR,
             case when c.DC = '+' then
                    case when (c.OE = 2 and c.TPLANCAMENTO = 1)
                           or (c.OE = 1 and c.TPLANCAMENTO = 1 and coalesce(c.TIPO_LAN_REC, 0) = 1)
                           or (c.OE = 1 and c.TPLANCAMENTO = 2 and coalesce(c.TIPO_LAN_REC, 0) > 1) then 1 else 0 end
                  else case when c.TPLANCAMENTO = 1 then 0 else 1 end end
        from TBCAIXA c where c.RD not in (0, 3, 4) and c.RETENCAO = 'N' and c.CHAVE <> c.CODCONTA) x
) where CONTA in (select CODIGO from TBPCONTAS where ACEITALAN = 'S' and TIPOCONTA = '1')
group by 1)";

QString fechamentoBancario2021(const char* chave = "CONTA")
{
    return QString::fromLatin1(kFechamentoBancario2021).arg(QLatin1String(chave));
}

TEST_F(SaldosExercicioAnterior, BankAccountsOpenAtTheirPreviousClosingToTheCent)
{
    const auto pares = paresAutomaticos(TipoRelacionamento::Bancarias);
    ASSERT_GT(pares.size(), 1u);
    const auto fechamento = valoresPorChave(anterior_, fechamentoBancario2021());
    ASSERT_FALSE(fechamento.empty());
    ScriptedInteraction s;
    ASSERT_TRUE(importarSaldosBancarios(anterior_, atual_, pares, kConversorSaldos, d_));
    EXPECT_EQ(s.messages(),
              QStringList{QStringLiteral("Importação dos Saldos das Contas Bancárias Realizado com Sucesso.")});
    EXPECT_EQ(aberturas2022(false), fechamento);
    // The previous opening of each account in TIPO 1, and the FUNDEB parameter of 2021.
    EXPECT_EQ(atual_
                  .value(QStringLiteral("select sum(VALOR) from TBMOVEXERCANT where TIPO = 1 and MMAA = '002021' "
                                        "and REFERENCIA = 'SD INI E.A' and ANO = '2021'"))
                  .asCurrency(),
              anterior_
                  .value(QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 0 and OE = 0 and CODCONTA in "
                                        "(select CODIGO from TBPCONTAS where ACEITALAN = 'S' and TIPOCONTA = '1')"))
                  .asCurrency());
    EXPECT_EQ(anterior_.value(QStringLiteral("select VL_SD_FIN_FUNDEB from TBINFOR_REORGF")).asString(),
              anterior_
                  .value(QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 0 and OE = 0 and CODCONTA in "
                                        "(select CODIGO from TBPCONTAS where TPESPECIAL = 1 and TIPOCONTA = '1')"))
                  .asString());
    EXPECT_EQ(atual_
                  .value(QStringLiteral("select count(*) from TBCAIXA where RD = 0 and (MMAA <> '012022' or "
                                        "DATAMOV <> '2022-01-01' or HISTORICO <> 'Saldo de abertura de balanço "
                                        "2022' or TPPAGO is null or ID is null)"))
                  .asInt(),
              0);
    // The "Lançamentos de Abertura" list shows every row written, though the
    // entity's CNPJ they name is no registered creditor.
    ASSERT_EQ(atual_.value(QStringLiteral("select count(*) from TBFORNEC where CPFCNPJ = :c"), {{"c", d_.cnpjEntidade}})
                  .asInt(),
              0);
    const ConsultaCaixa lista = consultaLancamentosAbertura({});
    db::Query q(atual_);
    q.setSql(lista.sql);
    q.bind(lista.params);
    q.open();
    int listadas = 0;
    for (; !q.eof(); q.next())
        ++listadas;
    EXPECT_EQ(listadas, atual_.value(QStringLiteral("select count(*) from TBCAIXA where RD = 0")).asInt());
}

// In 2022 the bank balances open on the fontes the opening of the exercise
// converted (2021's "001 - Recursos Ordinários" became "500", "Recursos não
// Vinculados de Impostos"): the journal's availability controls book the
// não-vinculados of the 2022 table, as "001" and "090", under ordinary
// resources (721110000), every other fonte under bound ones (721120000).
TEST_F(SaldosExercicioAnterior, OrdinaryCashOpensUnderOrdinaryResourcesOnThe2022Fontes)
{
    ScriptedInteraction s;
    ASSERT_TRUE(importarSaldosBancarios(anterior_, atual_, paresAutomaticos(TipoRelacionamento::Bancarias),
                                        kConversorSaldos, d_));
    ASSERT_GT(atual_.value(QStringLiteral("select count(*) from TBCAIXA where RD = 0 and TPPAGO = '500'")).asInt(), 0);
    const ResultadoGeracao r = gerarLancamentosContabeis(atual_, ModoGeracao::AteCompetencia, Competencia(1, 2022));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    // Each opening row's bank side (debited adds, credited subtracts), by the control of its fonte.
    const auto esperado = valoresPorChave(
        atual_, QStringLiteral("select case when c.TPPAGO in ('001', '090', '500', '501', '502') then '721110000' "
                               "else '721120000' end, sum(case when d.CONTABIL_PCASP starting with '1111' then "
                               "c.VALOR else 0 end - case when k.CONTABIL_PCASP starting with '1111' then c.VALOR "
                               "else 0 end) from TBCAIXA c join TBPCONTAS d on d.CODIGO = c.CODCONTA join TBPCONTAS "
                               "k on k.CODIGO = c.CHAVE where c.RD = 0 and c.OE = 0 group by 1"));
    ASSERT_TRUE(esperado.count(QStringLiteral("721110000")));
    EXPECT_GT(esperado.at(QStringLiteral("721110000")), Currency());
    EXPECT_EQ(valoresPorChave(atual_, QStringLiteral("select CONTABIL, sum(case when DC = 1 then VALOR else -VALOR "
                                                     "end) from TBLANCONTABIL where HISTORICO = 'Abertura do "
                                                     "Exercício' and CONTABIL in ('721110000', '721120000') group by "
                                                     "1")),
              esperado);
}

// A bank account of two fontes opens 2022 with both, each on its 2022 fonte:
// in December 2021 an amount of FUNDEB (fonte 112) moves from the FUNDEB bank
// account to the ordinary one (fonte 001) of its work group, as the transfer
// window saves it. Every bank account opens at its 2021 closing by fonte,
// the fontes converted as the opening of 2022 converts the accounts' ones
// (001 → 500, 112 → 540, ...), and the account lists the fonte it opens
// with.
TEST_F(SaldosExercicioAnterior, ABankOfTwoFontesOpensWithBothOnThe2022Fontes)
{
    // The 2022 fonte of each 2021 fonte the generated year uses.
    const std::map<QString, QString> fontes2022 = {
        {QStringLiteral("001"), QStringLiteral("500")}, {QStringLiteral("111"), QStringLiteral("500")},
        {QStringLiteral("211"), QStringLiteral("500")}, {QStringLiteral("213"), QStringLiteral("621")},
        {QStringLiteral("112"), QStringLiteral("540")}, {QStringLiteral("113"), QStringLiteral("540")},
        {QStringLiteral("115"), QStringLiteral("541")}, {QStringLiteral("190"), QStringLiteral("599")},
        {QStringLiteral("214"), QStringLiteral("600")}, {QStringLiteral("410"), QStringLiteral("800")}};

    // The FUNDEB bank account holding the most at the end of 2021, and the
    // ordinary one of its work group.
    const auto porFonte = valoresPorChave(anterior_, fechamentoBancario2021("CONTA || '/' || trim(FONTE)"));
    int fundeb = 0;
    Currency saldoFundeb;
    for (const auto& [chave, saldo] : porFonte)
        if (chave.endsWith(QStringLiteral("/112")) && saldo > saldoFundeb) {
            fundeb = chave.section(u'/', 0, 0).toInt();
            saldoFundeb = saldo;
        }
    const Currency valor = Currency::fromCents(1000000);
    ASSERT_GE(saldoFundeb, valor) << "the generated 2021 holds too little FUNDEB";
    const int grupo =
        anterior_.value(QStringLiteral("select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"), {{"c", fundeb}}).asInt();
    const int ordinaria =
        anterior_
            .value(QStringLiteral("select min(p.CODIGO) from TBPCONTAS p where p.TIPOCONTA = '1' and p.GRUPO_CONTA = "
                                  ":g and p.CONTA is not null and exists (select 1 from TBTPPAGO f where f.PCONTAS = "
                                  "p.CODIGO and f.TPPAGO = '001') and not exists (select 1 from TBTPPAGO f where "
                                  "f.PCONTAS = p.CODIGO and f.TPPAGO = '112')"),
                   {{"g", grupo}})
            .asInt();
    ASSERT_GT(ordinaria, 0);
    {
        Transferencia t;
        t.tipo = 2;
        t.codConta = fundeb;
        t.chave = ordinaria;
        t.tpPago = QStringLiteral("112");
        t.detalheFt = QStringLiteral("0000");
        t.fornecedor = anterior_.value(QStringLiteral("select min(CPFCNPJ) from TBFORNEC")).asString().trimmed();
        t.docDebAut = QStringLiteral("123");
        t.historico = QStringLiteral("TRANSFERENCIA DE RECURSOS DO FUNDEB PARA A CONTA MOVIMENTO");
        t.dataMov = QDate(2021, 12, 20);
        t.valor = valor;
        const OperadorCaixa op{QStringLiteral("122021"), QStringLiteral("2"), QStringLiteral("12345678909"),
                               QStringLiteral("OPERADOR"), QDate(2021, 12, 20)};
        // The transfer window saves in a session of its banks' group.
        ctx().GrupoTrabalho = grupo;
        ScriptedInteraction s;
        s.yes();
        try {
            gravarTransferencia(anterior_, t, op, grupo);
        } catch (const std::exception& e) {
            FAIL() << e.what() << " " << s.messages().join(u'\n').toStdString();
        }
    }

    std::map<QString, Currency> esperado;
    for (const auto& [chave, saldo] :
         valoresPorChave(anterior_, fechamentoBancario2021("CONTA || '/' || trim(FONTE)"))) {
        const QString fonte = chave.section(u'/', 1);
        ASSERT_TRUE(fontes2022.count(fonte)) << chave.toStdString();
        esperado[chave.section(u'/', 0, 0) + u'/' + fontes2022.at(fonte)] += saldo;
    }
    std::erase_if(esperado, [](const auto& e) { return e.second.isZero(); });
    const QString conta = QString::number(ordinaria);
    ASSERT_TRUE(esperado.count(conta + QStringLiteral("/500")));
    ASSERT_GE(esperado[conta + QStringLiteral("/540")], valor);

    // The opening is run from a session of another work group: each bank
    // opens by its own.
    ctx().GrupoTrabalho =
        anterior_.value(QStringLiteral("select max(GRUPO_CONT) from TBORGAO where GRUPO_CONT <> :g"), {{"g", grupo}})
            .asInt();
    ScriptedInteraction s;
    ASSERT_TRUE(importarSaldosBancarios(anterior_, atual_, paresAutomaticos(TipoRelacionamento::Bancarias),
                                        kConversorSaldos, d_))
        << s.messages().join(u'\n').toStdString();
    EXPECT_EQ(textoValores(valoresPorChave(
                  atual_, QStringLiteral("select CONTA || '/' || trim(TPPAGO), sum(V) from (select CODCONTA CONTA, "
                                         "TPPAGO, VALOR V from TBCAIXA where RD = 0 and OE = 0 union all select "
                                         "CHAVE, TPPAGO, -VALOR from TBCAIXA where RD = 0 and OE = 0) where CONTA <> "
                                         "%1 group by 1")
                              .arg(kConversorSaldos))),
              textoValores(esperado));
    EXPECT_EQ(linhasConsulta(atual_, QStringLiteral("select TPPAGO, ATIVA from TBTPPAGO where PCONTAS = %1 order by "
                                                    "TPPAGO")
                                         .arg(ordinaria)),
              (QStringList{QStringLiteral("500|S"), QStringLiteral("540|S")}));
}

// The fonte a previous year's balance opens under: 2022 is the first
// exercise of the new table and converts the old codes (an old 540 is 705);
// a later exercise inherits the new codes, some of them old codes of another
// meaning (540 is FUNDEB from 2022 on), and converts nothing; an earlier one
// keeps its own.
TEST(FonteDoExercicio, OnlyTheOpeningOf2022ConvertsTheFontes)
{
    const struct {
        const char* fonte;
        int exercicio;
        const char* esperada;
    } casos[] = {
        {"001", 2022, "500"}, {"112", 2022, "540"}, {"540", 2022, "705"}, {"410", 2022, "800"}, {"540", 2023, "540"},
        {"500", 2023, "500"}, {"705", 2023, "705"}, {"001", 2021, "001"}, {"112", 2021, "112"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fonteDoExercicio(QString::fromLatin1(c.fonte), c.exercicio).toStdString(), c.esperada)
            << c.fonte << " em " << c.exercicio;
}

// A fonte whose 2021 movements on an account net to zero opens nothing there:
// FUNDEB (112) moved to the ordinary account of its work group on 20
// December and the transfer reversed on the 21st, as the transfer window
// saves and reverses them. No opening row of 0,00 is written, the ordinary
// account opens on its own fontes only and lists no fonte it does not hold.
TEST_F(SaldosExercicioAnterior, AFonteAtZeroOpensNothingOnItsAccount)
{
    const auto porFonte = valoresPorChave(anterior_, fechamentoBancario2021("CONTA || '/' || trim(FONTE)"));
    int fundeb = 0;
    Currency saldoFundeb;
    for (const auto& [chave, saldo] : porFonte)
        if (chave.endsWith(QStringLiteral("/112")) && saldo > saldoFundeb) {
            fundeb = chave.section(u'/', 0, 0).toInt();
            saldoFundeb = saldo;
        }
    const Currency valor = Currency::fromCents(1000000);
    ASSERT_GE(saldoFundeb, valor) << "the generated 2021 holds too little FUNDEB";
    const int grupo =
        anterior_.value(QStringLiteral("select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"), {{"c", fundeb}}).asInt();
    const int ordinaria =
        anterior_
            .value(QStringLiteral("select min(p.CODIGO) from TBPCONTAS p where p.TIPOCONTA = '1' and p.GRUPO_CONTA = "
                                  ":g and p.CONTA is not null and exists (select 1 from TBTPPAGO f where f.PCONTAS = "
                                  "p.CODIGO and f.TPPAGO = '001') and not exists (select 1 from TBTPPAGO f where "
                                  "f.PCONTAS = p.CODIGO and f.TPPAGO in ('112', '113', '151'))"),
                   {{"g", grupo}})
            .asInt();
    ASSERT_GT(ordinaria, 0);
    ctx().GrupoTrabalho = grupo;
    {
        Transferencia t;
        t.tipo = 2;
        t.codConta = fundeb;
        t.chave = ordinaria;
        t.tpPago = QStringLiteral("112");
        t.detalheFt = QStringLiteral("0000");
        t.fornecedor = anterior_.value(QStringLiteral("select min(CPFCNPJ) from TBFORNEC")).asString().trimmed();
        t.docDebAut = QStringLiteral("124");
        t.historico = QStringLiteral("TRANSFERENCIA DE RECURSOS DO FUNDEB PARA A CONTA MOVIMENTO");
        t.dataMov = QDate(2021, 12, 20);
        t.valor = valor;
        const OperadorCaixa op{QStringLiteral("122021"), QStringLiteral("2"), QStringLiteral("12345678909"),
                               QStringLiteral("OPERADOR"), QDate(2021, 12, 21)};
        ScriptedInteraction s;
        s.yes().yes();
        try {
            const int codigo = gravarTransferencia(anterior_, t, op, grupo);
            estornarTransferencia(anterior_, codigo, QStringLiteral("21/12/2021"), op);
        } catch (const std::exception& e) {
            FAIL() << e.what() << " " << s.messages().join(u'\n').toStdString();
        }
    }
    // The ordinary account closes 2021 with nothing of FUNDEB.
    const auto fechamento = valoresPorChave(anterior_, fechamentoBancario2021("CONTA || '/' || trim(FONTE)"));
    const auto fundebNaOrdinaria = fechamento.find(QString::number(ordinaria) + QStringLiteral("/112"));
    ASSERT_TRUE(fundebNaOrdinaria == fechamento.end() || fundebNaOrdinaria->second.isZero());
    ASSERT_EQ(anterior_
                  .value(QStringLiteral("select count(*) from TBCAIXA where RD = 3 and TPPAGO = '112' and "
                                        "(CODCONTA = :c or CHAVE = :c)"),
                         {{"c", ordinaria}})
                  .asInt(),
              2);
    const QString fontesOrdinaria =
        QStringLiteral("select TPPAGO, ATIVA from TBTPPAGO where PCONTAS = %1 order by TPPAGO").arg(ordinaria);
    const QStringList antes = linhasConsulta(atual_, fontesOrdinaria);
    ASSERT_FALSE(antes.contains(QStringLiteral("540|S")));

    ScriptedInteraction s;
    ASSERT_TRUE(importarSaldosBancarios(anterior_, atual_, paresAutomaticos(TipoRelacionamento::Bancarias),
                                        kConversorSaldos, d_))
        << s.messages().join(u'\n').toStdString();
    EXPECT_EQ(
        atual_.value(QStringLiteral("select count(*) from TBCAIXA where RD = 0 and OE = 0 and VALOR = 0")).asInt(), 0);
    EXPECT_EQ(atual_
                  .value(QStringLiteral("select count(*) from TBCAIXA where RD = 0 and OE = 0 and TPPAGO = '540' and "
                                        "(CODCONTA = :c or CHAVE = :c)"),
                         {{"c", ordinaria}})
                  .asInt(),
              0);
    EXPECT_EQ(linhasConsulta(atual_, fontesOrdinaria), antes);
}

// 2021 balance of each extra-budget account per work group (the restos a
// pagar accounts are none to carry): its opening rows in the group, payments
// (restos a pagar apart) less their reversals and receipts less theirs,
// through the group's bank accounts.
const char* const kSaldoExtra2021 = R"(
select CONTA || '/' || GRUPO, sum(V) from (
  select c.CODCONTA CONTA, c.TPLANCAMENTO GRUPO, c.VALOR V from TBCAIXA c where c.RD = 0 and c.OE = 0
  union all select c.CHAVE, c.TPLANCAMENTO, -c.VALOR from TBCAIXA c where c.RD = 0 and c.OE = 0
  union all select c.CHAVE, b.GRUPO_CONTA, case when c.TPLANCAMENTO = 1 then c.VALOR else -c.VALOR end
    from TBCAIXA c join TBPCONTAS b on b.CODIGO = c.CODCONTA and b.TIPOCONTA = '1'
   where c.RD = 2 and c.OE = 2 and c.NEMP_RP is null
  union all select c.CHAVE, b.GRUPO_CONTA, case when c.TPLANCAMENTO = 1 then -c.VALOR else c.VALOR end
    from TBCAIXA c join TBPCONTAS b on b.CODIGO = c.CODCONTA and b.TIPOCONTA = '1'
   where c.RD = 1 and c.OE = 2
) where CONTA in (select CODIGO from TBPCONTAS where EXTRAORC <> 0 and EXTRAORC not in (4, 5))
    and GRUPO in (select GRUPO_CONT from TBORGAO)
group by 1)";

TEST_F(SaldosExercicioAnterior, ExtraBudgetAccountsOpenPerWorkGroupAtTheirPreviousBalance)
{
    const auto pares = paresAutomaticos(TipoRelacionamento::Extraorcamentarias);
    ASSERT_FALSE(pares.empty());
    const auto saldos = valoresPorChave(anterior_, QString::fromLatin1(kSaldoExtra2021));
    ASSERT_FALSE(saldos.empty());
    ScriptedInteraction s;
    // The gauge goes over the pairs twice (opening rows, then the monthly
    // movement) and back to 0 at the end.
    std::vector<std::pair<int, int>> gauge;
    d_.progresso = [&gauge](int feitas, int total) { gauge.emplace_back(feitas, total); };
    ASSERT_TRUE(importarSaldosExtraorcamentarios(anterior_, atual_, pares, kConversorSaldos, d_));
    const int n = static_cast<int>(pares.size());
    std::vector<std::pair<int, int>> esperado;
    for (int i = 0; i <= 2 * n; ++i)
        esperado.emplace_back(i, 2 * n);
    esperado.emplace_back(0, 0);
    EXPECT_EQ(gauge, esperado);
    EXPECT_EQ(s.messages(), QStringList{QStringLiteral("Importação dos Saldos das Contas Extraorçamentárias "
                                                       "Concluida. Confira as informações.")});
    EXPECT_EQ(aberturas2022(true), saldos);
    // The monthly movement: receipts and payments net of reversals per month,
    // the restos a pagar accounts' (their payments) not carried.
    EXPECT_EQ(atual_
                  .value(QStringLiteral("select sum(VL_DEBITO) - sum(VL_CREDITO) from TBMOVEXERCANT where TIPO = 2 "
                                        "and MMAA <> '002021'"))
                  .asCurrency(),
              anterior_
                  .value(QStringLiteral(
                      "select sum(case when c.RD = 2 then 1 else -1 end * case when c.TPLANCAMENTO = 1 then 1 else "
                      "-1 end * c.VALOR) from TBCAIXA c join TBPCONTAS b on b.CODIGO = c.CODCONTA join (select "
                      "distinct GRUPO_CONT, UND_GESTORA from TBORGAO) o on o.GRUPO_CONT = b.GRUPO_CONTA where c.OE = 2 "
                      "and c.RD in (1, 2) and c.TPLANCAMENTO in (1, 2) "
                      "and c.CHAVE in (select CODIGO from TBPCONTAS where EXTRAORC <> 0 and EXTRAORC not in (4, "
                      "5))"))
                  .asCurrency());
    // The transfer accounts: one step a pair, of the pairs and three more,
    // then back to 0.
    const auto transferencias = paresAutomaticos(TipoRelacionamento::Transferencias);
    ASSERT_FALSE(transferencias.empty());
    gauge.clear();
    ASSERT_TRUE(importarContasTransferencia(anterior_, atual_, transferencias, d_));
    esperado.clear();
    for (int i = 0; i <= static_cast<int>(transferencias.size()); ++i)
        esperado.emplace_back(i, static_cast<int>(transferencias.size()) + 3);
    esperado.emplace_back(0, 0);
    EXPECT_EQ(gauge, esperado);
    d_.progresso = {};
}

// A restos a pagar account is no extra-budget balance to carry: the new
// year's journal opens the restos from their register. The relation lists
// none of either year, and the import writes no opening or movement of one
// even when a pair names it, while the openings of restos accounts the year
// already held go with the other extra-budget ones.
TEST_F(SaldosExercicioAnterior, RestosAccountsCarryNoExtraBudgetBalance)
{
    const QString sqlRestos = QStringLiteral("select CODIGO from TBPCONTAS where EXTRAORC in (4, 5)");
    QList<int> restos2021;
    for (const QString& c : linhasConsulta(anterior_, sqlRestos))
        restos2021 << c.toInt();
    ASSERT_EQ(restos2021, (QList<int>{610, 611}));
    for (db::Database* banco : {&anterior_, &atual_})
        for (const ContaRelacionavel& c : contasRelacionaveis(*banco, TipoRelacionamento::Extraorcamentarias))
            EXPECT_FALSE(restos2021.contains(c.codigo)) << c.codigo;

    // A balance on each restos account in 2021, typed in the opening window
    // (as a year kept before the rule holds it), and one opening of the
    // restos account in 2022 left by an earlier run.
    OperadorCaixa op;
    op.competencia = QStringLiteral("012021");
    op.cpf = d_.cpfOperador;
    op.nome = d_.nomeOperador;
    op.hoje = QDate(2021, 1, 4);
    for (db::Database* banco : {&anterior_, &atual_}) {
        for (const int conta : restos2021) {
            LancamentoAbertura l;
            l.codConta = kConversorSaldos;
            l.chave = conta;
            l.fornecedor = banco->value(QStringLiteral("select min(CPFCNPJ) from TBFORNEC")).asString();
            l.grupo = banco
                          ->value(QStringLiteral("select first 1 GRUPO_CONT from TBORGAO where AUTARQUIA = 'S' order "
                                                 "by CODIGO"))
                          .asInt();
            l.valor = Currency::fromCents(123456);
            l.historico = historicoAbertura(2021);
            gravarLancamentoAbertura(*banco, l, op, banco == &anterior_ ? 2021 : 2022, d_.versaoFonte);
            if (banco == &atual_)
                break;
        }
    }
    for (const int conta : restos2021)
        ASSERT_EQ(
            anterior_
                .value(QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 0 and CHAVE = :c"), {{"c", conta}})
                .asCurrency(),
            Currency::fromCents(123456));
    const std::vector<ParContas> propostos = paresAutomaticos(TipoRelacionamento::Extraorcamentarias);
    ASSERT_FALSE(propostos.empty());
    // A restos account on either side of a pair, or on both, besides the
    // plain pairs proposed (the plain one of a mixed pair has a balance to
    // carry): each run carries the plain balances alone.
    const auto esperadas = valoresPorChave(anterior_, QString::fromLatin1(kSaldoExtra2021));
    const auto comSaldo = std::find_if(propostos.begin(), propostos.end(), [&](const ParContas& p) {
        return std::any_of(esperadas.begin(), esperadas.end(), [&](const auto& e) {
            return e.first.section(u'/', 0, 0).toInt() == p.codigoAnterior.toInt() && e.second != Currency();
        });
    });
    ASSERT_NE(comSaldo, propostos.end());
    const ParContas simples = *comSaldo;
    const auto anterior = [](int conta) { return QString::number(conta).rightJustified(5, u'0'); };
    const struct {
        const char* nome;
        std::vector<ParContas> pares;
    } casos[] = {
        {"restos com restos", {{anterior(610), QStringLiteral("610")}, {anterior(611), QStringLiteral("611")}}},
        {"restos com simples", {{anterior(610), simples.codigoAtual}}},
        {"simples com restos", {{simples.codigoAnterior, QStringLiteral("611")}}},
        {"simples com simples", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<ParContas> pares = propostos;
        pares.insert(pares.end(), c.pares.begin(), c.pares.end());
        ScriptedInteraction s;
        ASSERT_TRUE(importarSaldosExtraorcamentarios(anterior_, atual_, pares, kConversorSaldos, d_));
        EXPECT_EQ(aberturas2022(true), esperadas);
        EXPECT_EQ(atual_
                      .value(QStringLiteral("select count(*) from TBMOVEXERCANT where PCONTAS in (select CODIGO from "
                                            "TBPCONTAS where EXTRAORC in (4, 5))"))
                      .asInt(),
                  0);
    }
}

// Each managing unit's non-current balances open in the work group of its
// órgão with a group of its own ("Grupo Distinto" = "Sim"), else of its
// first órgão: the chamber, whose one órgão has none, and the city hall,
// whose education secretariat has a group of its own after a first órgão
// of the common group. A unit with no órgão in the new year opens nothing
// and the last message names it.
TEST_F(SaldosExercicioAnterior, NonCurrentBalancesOpenFromThePreviousJournal)
{
    atual_.execute(QStringLiteral("update TBORGAO set AUTARQUIA = iif(CODIGO = '02002', 'S', 'N'), GRUPO_CONT = "
                                  "iif(CODIGO = '02002', 6, GRUPO_CONT) where UND_GESTORA in ('101001', '201001')"));
    ASSERT_EQ(linhasConsulta(atual_, QStringLiteral("select CODIGO, GRUPO_CONT, AUTARQUIA from TBORGAO where "
                                                    "UND_GESTORA in ('101001', '201001') order by CODIGO")),
              (QStringList{QStringLiteral("01001|1|N"), QStringLiteral("02001|2|N"), QStringLiteral("02002|6|S")}));
    const QString semOrgao = QStringLiteral("601001");
    ASSERT_EQ(
        atual_.value(QStringLiteral("select count(*) from TBORGAO where UND_GESTORA = :u"), {{"u", semOrgao}}).asInt(),
        0);
    // One account of the chart and one PCASP account the chart lacks, with
    // 1.500,00 debited in the journal of each unit.
    // The generated chart has no non-current account: one is registered.
    const QString naPlano = QStringLiteral("123110101");
    atual_.execute(QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, TPESPECIAL, "
                                  "EXTRAORC, TRANSFERENCIA, RPEXERCICIO, NS, CA, TIPOCONTA, OPERADOR, DATACAD, MMAA, "
                                  "RETENCAO, CONTABIL_PCASP, GRUPOPCASP, COD_EXERCANT) values (8888, '10000000000', "
                                  "'IMOVEIS', 'S', 0, 0, 0, 'N', '2', '1', '7', '1', '2022-01-01', '012022', '0', "
                                  ":c, '00000', 8888)"),
                   {{"c", naPlano}});
    const QString foraPlano = atual_
                                  .value(QStringLiteral("select first 1 c.CODIGO from TBCONTABIL_PCASP c where "
                                                        "c.CODIGO starting with '12' and c.ESCRITURACAO = 'S' and not "
                                                        "exists (select 1 from TBPCONTAS p where p.CONTABIL_PCASP = "
                                                        "c.CODIGO) order by c.CODIGO"))
                                  .asString();
    ASSERT_FALSE(foraPlano.isEmpty());
    for (const QString& contabil : {naPlano, foraPlano}) {
        anterior_.execute(QStringLiteral("delete from TBLANCONTABIL where CONTABIL = :c"), {{"c", contabil}});
        for (const QString& und : {QStringLiteral("101001"), QStringLiteral("201001"), semOrgao})
            anterior_.execute(QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, "
                                             "HISTORICO, DC, VALOR, EXTRA, UND_GESTORA, MMAA) values ((select "
                                             "coalesce(max(NUMERO), 0) + 1 from TBLANCONTABIL), :c, '2021-06-30', 1, "
                                             "2, 'TESTE', 1, 1500.00, '0', :u, '062021')"),
                              {{"c", contabil}, {"u", und}});
    }
    const int maiorAbaixo10000 =
        atual_.value(QStringLiteral("select max(CODIGO) from TBPCONTAS where CODIGO < 10000")).asInt();
    ScriptedInteraction s;
    TdmAnoAnterior dm;
    ASSERT_TRUE(importarSaldosNaoCirculante(anterior_, dm.cdsGrupoLCAtivoNaoCirculante.commandText(), atual_,
                                            kConversorSaldos, d_));
    EXPECT_EQ(s.messages().join(u'|').toStdString(),
              "Importação dos saldos de abertura do Ativo não circulante realizada. Por favor confira os dados!\nAs "
              "unidades gestoras abaixo não têm órgão cadastrado neste exercício e seus saldos não foram "
              "importados:\n601001");
    const QString criada = QString::number(maiorAbaixo10000 + 1);
    EXPECT_EQ(linhasConsulta(atual_, QStringLiteral("select CODIGO, CODCONTA, TIPOCONTA, ACEITALAN, COD_EXERCANT from "
                                                    "TBPCONTAS where CONTABIL_PCASP = :c")
                                         .replace(QStringLiteral(":c"), QLatin1Char('\'') + foraPlano + u'\'')),
              QStringList{criada + QStringLiteral("|10000000000|7|S|") + criada});
    for (const QString& contabil : {naPlano, foraPlano})
        EXPECT_EQ(linhasConsulta(atual_, QStringLiteral("select c.VALOR, c.CHAVE, c.TPLANCAMENTO, c.TPPAGO, "
                                                        "c.NOME_EMITENTE from TBCAIXA c join TBPCONTAS p on p.CODIGO = "
                                                        "c.CODCONTA where c.RD = 0 and p.CONTABIL_PCASP = '%1' order "
                                                        "by c.TPLANCAMENTO")
                                             .arg(contabil))
                      .join(u'\n')
                      .toStdString(),
                  QStringLiteral("1500.00|%1|1|001|OPERADOR DE TES\n1500.00|%1|6|001|OPERADOR DE TES")
                      .arg(kConversorSaldos)
                      .toStdString())
            << contabil.toStdString();
}

// Every import: a second run gives the same rows, and a failure after its
// first written row leaves the open year's tables as they were.
TEST_F(SaldosExercicioAnterior, RerunGivesTheSameRowsAndAFailureMidwayChangesNothing)
{
    TdmAnoAnterior dm;
    const QString linhasNaoCirculante = dm.cdsGrupoLCAtivoNaoCirculante.commandText();
    atual_.execute(QStringLiteral("update TBORGAO set AUTARQUIA = 'S'"));
    struct Caso {
        const char* nome;
        std::function<bool(int conversor)> importar;
        bool comConversor = true;
    };
    const Caso casos[] = {
        {"bancos",
         [&](int conversor) {
             return importarSaldosBancarios(anterior_, atual_, paresAutomaticos(TipoRelacionamento::Bancarias),
                                            conversor, d_);
         }},
        {"extraorcamentarias",
         [&](int conversor) {
             return importarSaldosExtraorcamentarios(
                 anterior_, atual_, paresAutomaticos(TipoRelacionamento::Extraorcamentarias), conversor, d_);
         }},
        {"transferencias",
         [&](int) {
             return importarContasTransferencia(anterior_, atual_, paresAutomaticos(TipoRelacionamento::Transferencias),
                                                d_);
         },
         false},
        {"nao circulante",
         [&](int conversor) {
             return importarSaldosNaoCirculante(anterior_, linhasNaoCirculante, atual_, conversor, d_);
         }},
    };
    // A converter outside the net equity (a bank account, a liability of
    // class 2 outside group 23) or outside the chart is refused, named,
    // before anything is deleted.
    const int banco = atual_
                          .value(QStringLiteral("select min(CODIGO) from TBPCONTAS where ACEITALAN = 'S' and "
                                                "TIPOCONTA = '1'"))
                          .asInt();
    const int passivo = atual_
                            .value(QStringLiteral("select min(CODIGO) from TBPCONTAS where CONTABIL_PCASP starting "
                                                  "with '2' and CONTABIL_PCASP not starting with '23'"))
                            .asInt();
    ASSERT_GT(passivo, 0) << "o plano não tem conta da classe 2 fora do grupo 23";
    for (const Caso& c : casos) {
        ScriptedInteraction s;
        d_.aposLinha = {};
        ASSERT_TRUE(c.importar(kConversorSaldos)) << c.nome << s.messages().join(u'\n').toStdString();
        const QStringList primeira = dumpAberturas();
        ASSERT_TRUE(c.importar(kConversorSaldos)) << c.nome;
        EXPECT_EQ(dumpAberturas(), primeira) << c.nome;
        for (const int recusado : {banco, passivo, 99999}) {
            if (!c.comConversor)
                break;
            ScriptedInteraction r;
            EXPECT_FALSE(c.importar(recusado)) << c.nome << recusado;
            EXPECT_EQ(dumpAberturas(), primeira) << c.nome << recusado;
            ASSERT_EQ(r.messages().size(), 1) << c.nome;
            EXPECT_TRUE(r.messages().front().startsWith(QStringLiteral("A conta %1").arg(recusado)))
                << r.messages().front().toStdString();
            // The chart's own converter is named as the one to use.
            EXPECT_TRUE(r.messages().front().contains(QStringLiteral("conta 206 (PCASP 237110200)")))
                << r.messages().front().toStdString();
        }
        int linhas = 0;
        d_.aposLinha = [&](int) {
            if (++linhas == 2)
                throw db::DbError(QStringLiteral("falha simulada"));
        };
        EXPECT_FALSE(c.importar(kConversorSaldos)) << c.nome;
        EXPECT_EQ(linhas, 2) << c.nome;
        EXPECT_EQ(dumpAberturas(), primeira) << c.nome;
    }
    // The generator's monthly shares move transfer accounts (3.5 granted,
    // 4.5 received) of the year before: sent is a credit, received a debit.
    const QString somaTransferencias = QStringLiteral(
        "select sum(c.VALOR) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.%1 where c.RD = 3 and c.OE = 3 and "
        "substring(p.CONTABIL_PCASP from 1 for 3) in ('351', '451', '357', '457') and c.CODCONTA <> c.CHAVE");
    const Currency enviado = anterior_.value(somaTransferencias.arg(QStringLiteral("CODCONTA"))).asCurrency();
    EXPECT_GT(enviado, Currency());
    EXPECT_EQ(atual_.value(QStringLiteral("select sum(VL_CREDITO) from TBMOVEXERCANT where TIPO = 3")).asCurrency(),
              enviado);
    EXPECT_EQ(atual_.value(QStringLiteral("select sum(VL_DEBITO) from TBMOVEXERCANT where TIPO = 3")).asCurrency(),
              anterior_.value(somaTransferencias.arg(QStringLiteral("CHAVE"))).asCurrency());
}

// The box proposes the chart's account of the accumulated results of
// previous exercises; a fresh chart has none, so the proposal is refused and
// the message says which account to register and where.
TEST_F(SaldosExercicioAnterior, TheConverterProposedIsTheChartsNetEquityAccountAndAFreshChartIsToldWhatToRegister)
{
    ScriptedInteraction s;
    s.cancel();
    EXPECT_EQ(perguntarConversor(atual_), std::optional<int>(kConversorSaldos));
    EXPECT_TRUE(recusaConversor(atual_, kConversorSaldos).isEmpty());

    db::Database novo;
    QDir().mkpath(pasta_->path() + QStringLiteral("Novo/2022"));
    CriarBancoAno(novo, pasta_->path() + QStringLiteral("Novo/2022/DBKVEL.FDB"), 2022);
    ASSERT_EQ(novo.value(QStringLiteral("select count(*) from TBPCONTAS where CONTABIL_PCASP = '237110200'")).asInt(),
              0);
    EXPECT_EQ(conversorProposto(novo), QStringLiteral("0206"));
    const QString recusa = recusaConversor(novo, kConversorSaldos);
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("A conta 206, conversor da conta do Patrimônio Líquido, não existe")))
        << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("Cadastre em Tabelas → \"Plano de Contas\" uma conta do PCASP "
                                               "237110200")))
        << recusa.toStdString();
    novo.disconnect();
}

} // namespace

} // namespace tavrin::test
