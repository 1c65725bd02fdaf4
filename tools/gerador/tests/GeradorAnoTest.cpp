#include "GeradorAnoTeste.h"

#include "CadastrosAno.h"
#include "ConferenciaAno.h"
#include "GeradorAno.h"
#include "ModeloAno.h"
#include "Sorteio.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Competencia.h"
#include "core/Contexto.h"
#include "core/CpfCnpj.h"
#include "db/Query.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "shell/Bancos.h"
#include "treasury/LancamentoCaixa.h"

#include "ScriptedInteraction.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>

namespace tavrin::gerador {
namespace {

TEST_F(GeradorAnoTest, MesmaSementeMesmoBanco)
{
    const std::vector<TotalTabela> primeiro = totaisPorTabela(BancoAno());
    gerar(QStringLiteral("ano7b.fdb"), 7);
    EXPECT_EQ(totaisPorTabela(BancoAno()), primeiro);
    gerar(QStringLiteral("ano8.fdb"), 8);
    EXPECT_NE(totaisPorTabela(BancoAno()), primeiro);
    abrirSemente7(QStringLiteral("ano7c.fdb")); // the others expect seed 7
}

TEST_F(GeradorAnoTest, AnoPequenoConfereETemTodoTipoDeMovimento)
{
    const ResultadoConferencia c = conferirAno(BancoAno(), 2021);
    EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
    EXPECT_GT(c.empenhos, 20);
    EXPECT_GT(c.dotacoes, 20);

    const std::int64_t movimentos = contar(QStringLiteral(
        "select (select count(*) from TBEMPENHO) + (select count(*) from TBLIQUIDACAO) + (select count(*) from "
        "TBESTORNOEMP)"
        " + (select count(*) from TBESTORNOLIQ) + (select count(*) from TBCAIXA) + (select count(*) from TBDECRETO)"
        " + (select count(*) from TBREMANEJAMENTO) + (select count(*) from TBLIQUIDACAO_RP)"
        " + (select count(*) from TBCANCEL_RESTOS) from RDB$DATABASE"));
    // A few hundred: the requested 400 plus what the year always writes (the
    // opening balances, each month's shares as two rows, granted and
    // received, and the staff of health, the SUS, education and the FUNDEB
    // paid month by month with their withholdings, out of their monthly
    // receipts).
    EXPECT_GT(movimentos, 250);
    EXPECT_LT(movimentos, 1400);

    const struct {
        const char* oQue;
        const char* sql;
    } tipos[] = {
        {"anulação de empenho", "select count(*) from TBESTORNOEMP"},
        {"estorno de liquidação", "select count(*) from TBESTORNOLIQ"},
        {"decreto com anulação", "select count(*) from TBDECRETO where TIPO = 'A'"},
        {"remanejamento", "select count(*) from TBREMANEJAMENTO"},
        {"liquidação de restos", "select count(*) from TBLIQUIDACAO_RP"},
        {"cancelamento de restos", "select count(*) from TBCANCEL_RESTOS"},
        {"saldo inicial", "select count(*) from TBCAIXA where RD = 0"},
        {"receita", "select count(*) from TBCAIXA where RD = 1 and OE = 1 and RETENCAO = 'N'"},
        {"estorno de receita", "select count(*) from TBCAIXA where RD = 1 and OE = 1 and TPLANCAMENTO = 2"},
        {"retenção orçamentária", "select count(*) from TBCAIXA where RD = 1 and OE = 1 and RETENCAO = 'S'"},
        {"retenção extra", "select count(*) from TBCAIXA where RD = 1 and OE = 2 and RETENCAO = 'S'"},
        {"depósito", "select count(*) from TBCAIXA where RD = 1 and OE = 2 and RETENCAO = 'N'"},
        {"pagamento", "select count(*) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1"},
        {"estorno de pagamento",
         "select count(*) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 2 and ESTORNO_ID is not null"},
        {"recolhimento", "select count(*) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is null"},
        {"pagamento de restos", "select count(*) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is not null"},
        {"transferência", "select count(*) from TBCAIXA where RD = 3"},
    };
    for (const auto& t : tipos)
        EXPECT_GT(contar(QString::fromUtf8(t.sql)), 0) << t.oQue;

    conferirArquivosExternos(2021, Currency::fromCents(643357));

    // Every reversal names a payment of the same commitment.
    EXPECT_EQ(contar(QStringLiteral(
                  "select count(*) from TBCAIXA e where e.ESTORNO_ID is not null and not exists "
                  "(select 1 from TBCAIXA p where p.ID = e.ESTORNO_ID and p.NEMP = e.NEMP and p.TPLANCAMENTO = 1)")),
              0);
    // Valid documents: CNPJs of 14 digits, CPFs stored as "000" + 11 digits.
    db::Query q(BancoAno());
    q.setSql(QStringLiteral("select CPFCNPJ, TIPOCREDOR from TBFORNEC"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString doc = q.field(0).asString();
        if (q.field(1).asString() == u"1")
            EXPECT_TRUE(doc.startsWith(u"000") && ValidarCPF(doc.mid(3))) << doc.toStdString();
        else
            EXPECT_TRUE(ValidarCNPJ(doc)) << doc.toStdString();
    }
}

// A year of the first edition the program runs: the same records, the
// ceiling of its own year.
TEST_F(GeradorAnoTest, Ano2018ConfereComOQueOsArquivosLeem)
{
    gerar(QStringLiteral("ano7-2018.fdb"), 7, 2018);
    const ResultadoConferencia c = conferirAno(BancoAno(), 2018);
    EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
    conferirArquivosExternos(2018, Currency::fromCents(564580));
    abrirSemente7(QStringLiteral("ano7d.fdb")); // the others expect seed 7 of 2021
}

// The editions between: each year passes the check and holds a restos
// payment with withholdings and a reversed liquidation of a debt
// commitment, which the opening, the diary and the court's files read.
// Before 2021 the suppliers' processed restos open on an opening row of the
// restos account; from 2021 the journal opens them from the register, and no
// such row is written.
TEST_F(GeradorAnoTest, Anos2019E2020ConferemComRestosRetidosEDividaEstornada)
{
    const QString aberturasRestos = QStringLiteral(
        "select count(*) from TBCAIXA where RD = 0 and OE = 0 and (CHAVE in (select CODIGO from TBPCONTAS where "
        "EXTRAORC in (4, 5)) or CODCONTA in (select CODIGO from TBPCONTAS where EXTRAORC in (4, 5)))");
    for (const int ano : {2019, 2020}) {
        SCOPED_TRACE(ano);
        gerar(QStringLiteral("ano7-%1.fdb").arg(ano), 7, ano);
        const ResultadoConferencia c = conferirAno(BancoAno(), ano);
        EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO = 1 "
                                        "and NEMP_RP is not null and VL_EMP > VALOR")),
                  0);
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO "
                                        "where e.DIVIDACONSOLIDADA is not null")),
                  0);
        EXPECT_GT(contar(aberturasRestos), 0);
    }
    abrirSemente7(QStringLiteral("ano7f.fdb")); // the others expect seed 7 of 2021
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBRESTOSAPG where VALOR_RP_P > 0")), 0);
    EXPECT_EQ(contar(aberturasRestos), 0);
}

// Fiscal years whose deductions are reversed at the end of a month, and
// small towns whose SUS money the amendments and whose education taxes a
// December top-up outweighed: each reversal stays in its row's month and
// below it, and the year passes the check (the SUS paid at least half of
// what it received, the education taxes' cash above their obligations).
TEST_F(GeradorAnoTest, AnosFiscaisComEstornosNoFimDoMesConferem)
{
    // Each deduction reversal beside the row it reverses (named by its code
    // in COMPLEMENTO): how many, and how many past its month or above it.
    const QString estornos = QStringLiteral(
        "select count(*), count(o.CODIGO), coalesce(sum(iif(e.VALOR > o.VALOR or e.MMAA <> o.MMAA or extract(year "
        "from e.DATAMOV) <> extract(year from o.DATAMOV), 1, 0)), 0) from TBCAIXA e left join TBCAIXA o on o.CODIGO "
        "= cast(substring(e.COMPLEMENTO from 1 for 5) as integer) and o.TPLANCAMENTO = 1 and o.CODRECEITA = "
        "e.CODRECEITA where e.RD = 1 and e.OE = 1 and e.TPLANCAMENTO = 2 and e.TIPO_LAN_REC > 1");
    const struct {
        std::uint64_t semente;
        int ano;
    } anos[] = {{557, 2019}, {13, 2018}};
    for (const auto& a : anos) {
        SCOPED_TRACE(a.semente);
        gerar(QStringLiteral("ano%1-%2-fiscal.fdb").arg(a.semente).arg(a.ano), a.semente, a.ano, true);
        db::Query q(BancoAno());
        q.setSql(estornos);
        q.open();
        EXPECT_GT(q.field(0).asInteger(), 0);
        EXPECT_EQ(q.field(1).asInteger(), q.field(0).asInteger());
        EXPECT_EQ(q.field(2).asInteger(), 0);
        q.close();
        const ResultadoConferencia c = conferirAno(BancoAno(), a.ano);
        EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
    }
    abrirSemente7(QStringLiteral("ano7i.fdb")); // the others expect seed 7 of 2021
}

// A year with the fiscal additions, whose cash rows are numbered after the
// main run's, passes the check; the cash row the treasury saves next takes
// the ID after them, and saves.
TEST_F(GeradorAnoTest, AnoFiscalConfereEOCaixaSeguinteSalva)
{
    gerar(QStringLiteral("ano7-fiscal.fdb"), 7, 2021, true);
    const ResultadoConferencia c = conferirAno(BancoAno(), 2021);
    EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
    // The FUNDEB bases the Anexo VIII reads the deductions of, each deducted:
    // the three the year collects, and all six in the previous exercise.
    const QString deduzidas =
        QStringLiteral("select list(distinct trim(x.CODIGO), ' ') from (%1) x "
                       "join TBRECEITA r on r.CODIGO = x.CODIGO and r.VERSAO = 2 "
                       "where substring(r.CODIGOSTN from 1 for 8) in ('17180121', '17280111', '17180611', '17280131', "
                       "'17180151', '17280121')");
    const auto basesDeduzidas = [&](const char* deducoes) {
        QStringList l = BancoAno().value(deduzidas.arg(QLatin1String(deducoes))).asString().split(u' ');
        l.sort();
        return l.join(u' ');
    };
    EXPECT_EQ(basesDeduzidas("select CODRECEITA CODIGO from TBCAIXA where RD = 1 and OE = 1 and TIPO_LAN_REC = 3"),
              QStringLiteral("1718012100 1718061100 1728011100"));
    EXPECT_EQ(basesDeduzidas("select RECEITA CODIGO from TBRECEITAEXERCANT where TIPO_LAN_REC = 3"),
              QStringLiteral("1718012100 1718015100 1718061100 1728011100 1728012100 1728013100"));
    const std::int64_t maior = contar(QStringLiteral("select max(ID) from TBCAIXA"));
    db::Query deposito(BancoAno());
    deposito.setSql(QStringLiteral("select first 1 CHAVE, CODCONTA, TPPAGO, DETALHE_FT, FORNECEDOR from TBCAIXA where "
                                   "RD = 1 and OE = 2 and RETENCAO = 'N' and TPLANCAMENTO = 1 order by ID"));
    deposito.open();
    ASSERT_FALSE(deposito.eof());
    // A guarantee deposit as the extra-budget receipt form writes it.
    const QDate dia(2021, 12, 20);
    const LinhaCaixa linha{{"CHAVE", deposito.field(0)},
                           {"CODCONTA", deposito.field(1)},
                           {"TPPAGO", deposito.field(2)},
                           {"DETALHE_FT", deposito.field(3)},
                           {"FORNECEDOR", deposito.field(4)},
                           {"TPLANCAMENTO", 1},
                           {"DATAMOV", dia},
                           {"VALOR", Currency::fromUnits(250)},
                           {"RD", 1},
                           {"OE", 2},
                           {"DC", QStringLiteral("+")},
                           {"HISTORICO", QStringLiteral("CAUCAO DE GARANTIA CONTRATUAL")},
                           {"RETENCAO", QStringLiteral("N")},
                           {"MMAA", QStringLiteral("122021")},
                           {"COMPETENCIA_REF", QStringLiteral("122021")},
                           {"ANO_REF_EXTRA", QStringLiteral("2021")},
                           {"DATACAD", dia},
                           {"OPERADOR", QStringLiteral("52998224725")},
                           {"FT_EXERCICIO", 1}};
    std::vector<int> codigos;
    executarSerializadoCaixa(BancoAno(), [&](db::Transaction& t) {
        gravarCaixaSomandoAoFim(BancoAno(), t, [&] { codigos = gravarLinhasCaixa(BancoAno(), t, {linha}); });
    });
    ASSERT_EQ(codigos.size(), 1u);
    EXPECT_EQ(contar(QStringLiteral("select ID from TBCAIXA where CODIGO = %1").arg(codigos.front())), maior + 1);
    abrirSemente7(QStringLiteral("ano7e.fdb")); // the others expect seed 7 of 2021
}

// A receipt's reversal moved into the next exercise: the check names its
// bank with the balance the treasury reads and the one the journal the
// program writes holds, which the journal then shows.
TEST_F(GeradorAnoTest, BancoQueAConferenciaAcusaDifereDoDiarioQueOProgramaEscreve)
{
    db::Database& b = BancoAno();
    const int estorno =
        int(contar(QStringLiteral("select min(ID) from TBCAIXA where RD = 1 and OE = 1 and TPLANCAMENTO = 2 and "
                                  "TIPO_LAN_REC = 1 and DC = '+'")));
    const int conta =
        int(b.value(QStringLiteral("select CODCONTA from TBCAIXA where ID = :n"), {{"n", estorno}}).asInteger());
    const Currency valor =
        b.value(QStringLiteral("select VALOR from TBCAIXA where ID = :n"), {{"n", estorno}}).asCurrency();
    ASSERT_GT(valor, Currency());
    ASSERT_EQ(b.execute(QStringLiteral("update TBCAIXA set DATAMOV = '2022-01-03', MMAA = '012022' where ID = :n"),
                        {{"n", estorno}}),
              1);
    const QString falhas = conferirAno(b, 2021).falhas.join(u'\n');

    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    const ResultadoGeracao diario = gerarLancamentosContabeis(b, ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(diario.falhou) << diario.texto.toStdString();
    const Currency noDiario =
        b.value(QStringLiteral("select coalesce(sum(iif(l.DC = 1, l.VALOR, -l.VALOR)), 0) from TBLANCONTABIL l join "
                               "TBPCONTAS p on p.CODIGO = l.PCONTAS and p.CONTABIL_PCASP = l.CONTABIL where p.CODIGO = "
                               ":c"),
                {{"c", conta}})
            .asCurrency();
    // The reversal took the money out of the bank, in the treasury only.
    const Currency caixa = noDiario - valor;
    EXPECT_TRUE(falhas.contains(QStringLiteral("Conta bancária %1: saldo de caixa %2, no diário do exercício %3 "
                                               "(diferença %4)")
                                    .arg(conta)
                                    .arg(caixa.format(), noDiario.format(), (Currency() - valor).format())))
        << falhas.toStdString();
    abrirSemente7(QStringLiteral("ano7j.fdb")); // the others expect seed 7 of 2021 without a journal
}

// A year of the fontes of 2022 (500 to 899) is not one the generator
// writes: it refuses it, naming the years it writes, before writing a row.
TEST_F(GeradorAnoTest, ExercicioForaDosAnosGeradosRecusadoSemGravar)
{
    const std::vector<TotalTabela> antes = totaisPorTabela(BancoAno());
    for (const int ano : {2017, 2022}) {
        ParametrosGeracao p = ParametrosGeracao::pequeno(7);
        p.ano = ano;
        try {
            gerarAno(BancoAno(), p);
            ADD_FAILURE() << ano << " gerado";
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("de 2018 a 2021"))) << e.what();
        }
    }
    EXPECT_EQ(totaisPorTabela(BancoAno()), antes);
}

// The check of the FUNDEB deductions against a fifth of each base's receipts,
// typed here to the cent (half up), on FPM months of an exercise no
// generated year holds (so no generated row joins their sums): what it
// accepts and what it names.
TEST_F(GeradorAnoTest, ConferenciaDoFundebPedeVintePorCentoDaBase)
{
    const struct {
        const char* mmaa;
        const char* arrecadado;
        const char* deduzido; // nullptr: no deduction row
        bool aceita;
    } casos[] = {
        {"012017", "1000.00", "200.00", true},  {"022017", "10.07", "2.01", true},
        {"032017", "10.08", "2.02", true},      {"042017", "0.03", "0.01", true},
        {"052017", "1000.00", "250.00", false}, {"062017", "1000.00", "199.99", false},
        {"072017", "1000.00", nullptr, false},
    };
    db::Database& b = BancoAno();
    const QString inserir =
        QStringLiteral("insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, VERSAO_REC, "
                       "TIPO_LAN_REC, DETALHE_FT) values ('1718012100', :valor, :mmaa, '201001', '001', 2, :tipo, "
                       "'0000')");
    for (const auto& c : casos) {
        b.execute(inserir, {{"valor", *Currency::parse(QString::fromLatin1(c.arrecadado))},
                            {"mmaa", QString::fromLatin1(c.mmaa)},
                            {"tipo", 1}});
        if (c.deduzido)
            b.execute(inserir, {{"valor", *Currency::parse(QString::fromLatin1(c.deduzido))},
                                {"mmaa", QString::fromLatin1(c.mmaa)},
                                {"tipo", 3}});
    }
    const QString falhas = conferirAno(b, 2021).falhas.join(u'\n');
    b.execute(QStringLiteral("delete from TBRECEITAEXERCANT where MMAA like '0_2017'"));
    for (const auto& c : casos)
        EXPECT_EQ(falhas.contains(QStringLiteral("1718012100 em %1 no exercício anterior").arg(QLatin1String(c.mmaa))),
                  !c.aceita)
            << c.mmaa << ": " << falhas.toStdString();
    EXPECT_TRUE(conferirAno(b, 2021).ok());
}

// A small chamber planned with a payroll heavier than 70 % of its twelfths
// (seed 3: its plans stay under the twentieth of the ordinary budget, so the
// cut of the chamber's share never reaches them) pays its staff within 70 %
// of what it receives, summed here from the year's rows.
TEST_F(GeradorAnoTest, CamaraPequenaDeFolhaPesadaPagaAteSetentaPorCentoDosDuodecimos)
{
    gerar(QStringLiteral("ano3.fdb"), 3);
    const Currency duodecimos =
        BancoAno()
            .value(QStringLiteral("select sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)) from TBCAIXA c join "
                                  "TBPCONTAS g on g.CODIGO = c.CODCONTA where c.RD = 3 and c.OE = 3 and "
                                  "g.CONTABIL_PCASP starting with '45' and c.CHAVE in (select CODIGO from "
                                  "TBPCONTAS where TIPOCONTA = '1' and GRUPO_CONTA = 1)"))
            .asCurrency();
    // Group 31 of the chamber's organs, liquidated less reversed, but the
    // employer's contributions, sentences, earlier exercises and indemnities.
    const Currency folha =
        BancoAno()
            .value(QStringLiteral(
                "select (select coalesce(sum(l.VALOR), 0) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO "
                "where e.ORGAO = '01001' and e.NDESP starting with '31' and substring(e.NDESP from 5 for 2) not in "
                "('13', '91', '92', '94')) - (select coalesce(sum(x.VALOR), 0) from TBESTORNOLIQ x join TBEMPENHO e "
                "on e.NEMP = x.EMPENHO where e.ORGAO = '01001' and e.NDESP starting with '31' and "
                "substring(e.NDESP from 5 for 2) not in ('13', '91', '92', '94')) from RDB$DATABASE"))
            .asCurrency();
    EXPECT_GT(duodecimos, Currency());
    EXPECT_GT(folha, Currency());
    EXPECT_LE(folha.cents() * 100, duodecimos.cents() * 70)
        << folha.format().toStdString() << " de " << duodecimos.format().toStdString();
    EXPECT_FALSE(conferirAno(BancoAno(), 2021).falhas.join(u'\n').contains(QStringLiteral("Folha da câmara")));
    abrirSemente7(QStringLiteral("ano7g.fdb")); // the others expect seed 7 of 2021
}

// The check measures the limits of every year as the program's statements
// print them (the education annex's minimum, the FUNDEB's professionals'
// share and what it leaves unapplied, the health minimum, each power's
// personnel) and prints a line for each, naming the statement's line.
TEST_F(GeradorAnoTest, ConferenciaImprimeCadaLimiteDoAno)
{
    const ResultadoConferencia c = conferirAno(BancoAno(), 2021);
    QStringList nomes;
    const QString relatorio = relatorioConferencia({}, c);
    for (const LimiteAno& l : c.limites) {
        nomes << l.nome;
        EXPECT_FALSE(l.base.isZero()) << l.nome.toStdString();
        EXPECT_TRUE(relatorio.contains(QStringLiteral("Limite ") + l.linha())) << relatorio.toStdString();
        EXPECT_TRUE(l.linha().startsWith(l.nome + QStringLiteral(" (Anexo ")) ||
                    l.linha().startsWith(l.nome + QStringLiteral(" (RGF Anexo I, ")))
            << l.linha().toStdString();
    }
    EXPECT_EQ(nomes.join(u','), QStringLiteral("educacao,fundeb,fundeb nao aplicado,saude,pessoal executivo,pessoal "
                                               "legislativo"));
}

// Years planned with payrolls many times the rest of their spending (seeds
// 301 and 3) keep every limit too, the FUNDEB's professionals and the VAAT's
// shares of 2021 included.
TEST_F(GeradorAnoTest, AnosDeFolhaPesadaCumpremCadaLimite)
{
    const struct {
        std::uint64_t semente;
        int ano;
        bool fiscal;
        std::size_t limites; // the VAAT's two shares where the year received it (2021, fiscal)
    } casos[] = {{301, 2021, true, 8}, {301, 2018, false, 6}, {3, 2021, false, 6}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2%3").arg(c.semente).arg(c.ano).arg(c.fiscal ? " fiscal" : "").toStdString());
        gerar(QStringLiteral("ano%1-%2-%3.fdb").arg(c.semente).arg(c.ano).arg(int(c.fiscal)), c.semente, c.ano,
              c.fiscal);
        const ResultadoConferencia r = conferirAno(BancoAno(), c.ano);
        ASSERT_EQ(r.limites.size(), c.limites);
        for (const LimiteAno& l : r.limites)
            EXPECT_TRUE(l.cumprido()) << l.linha().toStdString();
    }
    abrirSemente7(QStringLiteral("ano7h.fdb")); // the others expect seed 7 of 2021
}

// The December debt commitment takes the balance its appropriation has on its
// own day: an annulment of the same appropriation dated later does not free
// room for it (these seeds had one commitment past the day's balance).
TEST_F(GeradorAnoTest, DividaDeDezembroCabeNoSaldoDoSeuDia)
{
    const struct {
        std::uint64_t semente;
        int ano;
    } casos[] = {{15, 2021}, {44, 2019}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.semente).arg(c.ano).toStdString());
        gerar(QStringLiteral("divida%1-%2.fdb").arg(c.semente).arg(c.ano), c.semente, c.ano);
        const ResultadoConferencia r = conferirAno(BancoAno(), c.ano);
        EXPECT_TRUE(r.ok()) << r.falhas.join(u'\n').toStdString();
    }
    abrirSemente7(QStringLiteral("ano7-divida.fdb")); // the others expect seed 7 of 2021
}

// Every limit's figure: its percentage to the hundredth (truncated), the side
// it is kept on, and the line the check prints.
TEST(LimiteAno, PercentualLadoELinha)
{
    const struct {
        const char *valor, *base;
        int percentual;
        bool minimo;
        std::int64_t centesimos;
        bool cumprido;
        const char* linha;
    } casos[] = {
        {"150.00", "1000.00", 15, true, 1500, true, "x: 15,00 % (mínimo 15 %) ok"},
        {"149.99", "1000.00", 15, true, 1499, false, "x: 14,99 % (mínimo 15 %) fora"},
        {"540.00", "1000.00", 54, false, 5400, true, "x: 54,00 % (máximo 54 %) ok"},
        {"540.01", "1000.00", 54, false, 5400, true, "x: 54,00 % (máximo 54 %) ok"},
        {"540.10", "1000.00", 54, false, 5401, false, "x: 54,01 % (máximo 54 %) fora"},
        {"1.00", "3.00", 25, true, 3333, true, "x: 33,33 % (mínimo 25 %) ok"},
        {"5.00", "0.00", 6, false, 0, true, "x: 0,00 % (máximo 6 %) ok"},
        {"5.00", "0.00", 60, true, 0, false, "x: 0,00 % (mínimo 60 %) fora"},
    };
    for (const auto& c : casos) {
        const LimiteAno l{QStringLiteral("x"), *Currency::parse(QString::fromLatin1(c.valor)),
                          *Currency::parse(QString::fromLatin1(c.base)), c.percentual, c.minimo};
        EXPECT_EQ(l.centesimos(), c.centesimos) << c.valor << " " << c.base;
        EXPECT_EQ(l.cumprido(), c.cumprido) << c.valor << " " << c.base;
        EXPECT_EQ(l.linha(), QString::fromUtf8(c.linha));
    }
}

// The legislative's personnel floor, on the figure the statement prints (or
// valor over base without it): under 0,25 % is refused, at it and above not;
// another limit's figure, however low, is not the legislative's.
TEST(LimiteAno, PisoDoPessoalLegislativo)
{
    const struct {
        const char* nome;
        const char *valor, *base, *impresso;
        const char* motivo; // empty: not under the floor
    } casos[] = {
        {"pessoal legislativo", "24.00", "10000.00", nullptr,
         "Pessoal do legislativo de 24,00 sobre a receita corrente líquida de 10.000,00 (RGF Anexo I, linha VIII): "
         "0,24 %, abaixo de 0,25 %"},
        {"pessoal legislativo", "25.00", "10000.00", nullptr, ""},
        {"pessoal legislativo", "24.99", "10000.00", nullptr,
         "Pessoal do legislativo de 24,99 sobre a receita corrente líquida de 10.000,00 (RGF Anexo I, linha VIII): "
         "0,24 %, abaixo de 0,25 %"},
        {"pessoal legislativo", "30.00", "10000.00", "0.24",
         "Pessoal do legislativo de 30,00 sobre a receita corrente líquida de 10.000,00 (RGF Anexo I, linha VIII): "
         "0,24 %, abaixo de 0,25 %"},
        {"pessoal legislativo", "20.00", "10000.00", "0.25", ""},
        {"pessoal legislativo", "-5.00", "10000.00", "-0.05",
         "Pessoal do legislativo de -5,00 sobre a receita corrente líquida de 10.000,00 (RGF Anexo I, linha VIII): "
         "-0,05 %, abaixo de 0,25 %"},
        {"pessoal legislativo", "180.00", "10000.00", "1.80", ""},
        {"pessoal executivo", "1.00", "10000.00", "0.01", ""},
    };
    for (const auto& c : casos) {
        LimiteAno l{QString::fromLatin1(c.nome), *Currency::parse(QString::fromLatin1(c.valor)),
                    *Currency::parse(QString::fromLatin1(c.base)), 6, false};
        l.origem = QStringLiteral("RGF Anexo I, linha VIII");
        if (c.impresso)
            l.impresso = *Currency::parse(QString::fromLatin1(c.impresso));
        EXPECT_EQ(pessoalLegislativoAbaixoDoPiso({l}).toStdString(), c.motivo)
            << c.nome << " " << c.valor << " " << (c.impresso ? c.impresso : "");
    }
}

// A commitment the generator wrote, saved again as a new one through the
// commitment's own save (as an operator copies a commitment into a new one
// of the same month): its kind of service, its STN sub-element, its history
// of 100 characters and every registry it names are the year's, so the save
// accepts it as it stands.
TEST_F(GeradorAnoTest, EmpenhoGeradoCopiadoGravaPelaGravacaoDoEmpenho)
{
    db::Database& b = BancoAno();
    db::Query q(b);
    q.setSql(QStringLiteral("select first 1 e.NEMP, o.GRUPO_CONT, o.UND_GESTORA, e.MMAA from TBEMPENHO e "
                            "join TBORGAO o on o.CODIGO = e.ORGAO where e.VALOR > 0 order by e.VALOR, e.NEMP"));
    q.open();
    ASSERT_FALSE(q.eof()) << "the generated year has no commitment";
    const int nemp = q.field(0).asInt();
    std::optional<Empenho> e = lerEmpenho(b, nemp);
    ASSERT_TRUE(e.has_value());
    ContextoEmpenho c;
    c.competencia = q.field(3).asString();
    c.grupo = q.field(1).asInt();
    c.unidade = q.field(2).asString().trimmed();
    c.cpfOperador = QStringLiteral("52998224725");
    c.nomeOperador = QStringLiteral("OPERADOR TESTE");
    q.close();
    EstadoEmpenho estado;
    estado.tipoCredorFornecedor = e->TPCREDOR;
    estado.fornecedorOriginal = e->FORNECEDOR;
    estado.listaSubelementoStnVazia = subelementosStn(b, e->natureza()).isEmpty();
    test::ScriptedInteraction ui;
    ui.yes();
    const std::optional<int> nova = GravacaoEmpenho(b, c).gravar(*e, estado);
    ASSERT_TRUE(nova.has_value()) << nemp << ": " << ui.messages().join(u'|').toStdString();
    EXPECT_NE(*nova, nemp);
    EXPECT_EQ(b.value(QStringLiteral("select TPSERVICO from TBEMPENHO where NEMP = :n"), {{"n", *nova}}).asInteger(),
              b.value(QStringLiteral("select TPSERVICO from TBEMPENHO where NEMP = :n"), {{"n", nemp}}).asInteger());
    // The year stays as generated for the tests that follow in this process.
    b.execute(QStringLiteral("delete from TBEMPENHO where NEMP = :n"), {{"n", *nova}});
}

// The incorporated foundation lives on the executive's twelfths of its
// ordinary resources: what the decrees add to its ordinary credit (the
// March decree supplements one of its appropriations every year) comes with
// the twelfths after them, so the year passes it its law and its
// supplements.
TEST_F(GeradorAnoTest, FundacaoRecebeComOsDuodecimosOCreditoDosDecretos)
{
    const Currency credito = BancoAno()
                                 .value(QStringLiteral("select sum(d.VL_LEIATUAL + coalesce(d.VL_SUP, 0)) from "
                                                       "TBLOADESPESAS d join TBORGAO o on o.CODIGO = d.ORGAO where "
                                                       "o.UND_GESTORA = '501001' and d.FONTE = '001'"))
                                 .asCurrency();
    const Currency suplementado = BancoAno()
                                      .value(QStringLiteral("select sum(x.VALOR) from TBDECRETO x join TBORGAO o on "
                                                            "o.CODIGO = x.ORGAO where o.UND_GESTORA = '501001' and "
                                                            "x.FONTE = '001' and x.TIPO = 'S'"))
                                      .asCurrency();
    ASSERT_GT(suplementado, Currency());
    // Received on its side of the transfer: a 4.5 account giving to its bank.
    const Currency recebido =
        BancoAno()
            .value(QStringLiteral("select sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)) from TBCAIXA c join "
                                  "TBPCONTAS g on g.CODIGO = c.CODCONTA join TBPCONTAS b on b.CODIGO = c.CHAVE where "
                                  "c.RD = 3 and c.OE = 3 and g.CONTABIL_PCASP starting with '45' and b.TIPOCONTA = '1' "
                                  "and c.TPPAGO = '001' and b.GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where "
                                  "UND_GESTORA = '501001')"))
            .asCurrency();
    EXPECT_EQ(recebido, credito) << "suplementado " << suplementado.format().toStdString();
}

// What the journal, the monthly update and the reports read of a year: the
// kinds of action and the speciality of each appropriation, accounts on
// PCASP accounts that take entries, and the registries commitments name.
TEST_F(GeradorAnoTest, CadastrosQueOsLancamentosLeem)
{
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBACAO where CODIGO starting with '0' and TIPO <> 'E'")), 0);
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBACAO where CODIGO starting with '0'")), 0);
    EXPECT_EQ(
        contar(QStringLiteral("select count(*) from TBPCONTAS p where not exists (select 1 from TBCONTABIL_PCASP c "
                              "where c.CODIGO = p.CONTABIL_PCASP and c.ESCRITURACAO = 'S')")),
        0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBPCONTAS where RPEXERCICIO = 'S'")), 1);

    const struct {
        const char* oQue;
        const char* sql;
        int minimo;
    } cadastros[] = {
        {"licitação com dois participantes",
         "select count(*) from TBLICITACAO l where (select count(*) from TBLICIFORNEC f where f.NUMERO = l.NUMERO "
         "and f.TIPOLICI = l.TIPOLICI and f.UND_GESTORA = l.UND_GESTORA) >= 2",
         1},
        {"contrato com aditivo",
         "select count(*) from TBCONTRATO c where exists (select 1 from TBADITIVOLICI a where a.CONTRATO = c.NUMERO "
         "and a.LICITACAO = c.LICITACAO and a.FORNECEDOR = c.FORNECEDOR)",
         1},
        {"empenho de licitação", "select count(*) from TBEMPENHO where NUMEROLICI is not null", 1},
        {"obra com empenhos",
         "select count(*) from TBOBRA o where exists (select 1 from TBEMPENHO e where e.NUMEROOBRA = o.NUMERO)", 1},
        {"bem com empenho",
         "select count(*) from TBBENS b where exists (select 1 from TBEMPENHO e where e.NUMEROBENS = b.CODIGO)", 1},
        {"convênio com empenho",
         "select count(*) from TBCONVENIO v where exists (select 1 from TBEMPENHO e where e.CONVENIO = v.NUMERO)", 1},
        {"dívida com juros e empenho",
         "select count(*) from TBDIVIDACONSOLIDADA d where exists (select 1 from TBJUROS_DIVIDA j where j.ID_DIVIDA = "
         "d.ID_DIVIDA) and exists (select 1 from TBEMPENHO e where e.DIVIDACONSOLIDADA = d.ID_DIVIDA)",
         1},
        {"ação do PPA", "select count(*) from DESPESA", 1},
        {"receita do PPA", "select count(*) from RECEITA", 1},
        {"conta contábil", "select count(*) from TBCONTABIL", 1},
    };
    for (const auto& c : cadastros)
        EXPECT_GE(contar(QString::fromUtf8(c.sql)), c.minimo) << c.oQue;
    // Each appropriation's speciality follows its fonte (111 the taxes of
    // education, 211 those of health, 112 is FUNDEB 70 %).
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLOADESPESAS where ESPECIALIDADE <> iif(FONTE = '111', 1, "
                                    "iif(FONTE = '211', 2, iif(FONTE = '112', 3, 0)))")),
              0);
    EXPECT_EQ(contar(QStringLiteral("select count(distinct FONTE) from TBLOADESPESAS where FONTE in ('111', '211', "
                                    "'112')")),
              3);
}

// A whole city's budget: every órgão, many functions and every fonte, with
// enough appropriations for the budget reports to be measured on.
TEST(OrcamentoDaCidade, TemMilEQuinhentasDotacoesEmTodoOrgaoEFonte)
{
    ModeloAno m;
    Sorteio s(1);
    montarCadastros(m, s, ParametrosGeracao::grande(1), 3000);
    EXPECT_GE(m.dotacoes.size(), 1500u);
    std::set<int> orgaos;
    std::set<QString> funcoes, fontes, controles;
    for (const Dotacao& d : m.dotacoes) {
        orgaos.insert(d.orgao);
        funcoes.insert(d.funcao);
        fontes.insert(d.fonte);
        controles.insert(d.controle);
    }
    EXPECT_EQ(orgaos.size(), m.orgaos.size());
    EXPECT_GE(funcoes.size(), 15u);
    // From 2021 the Union's VAAF complement on its own fonte (115), the FUNDEB's 113 before.
    EXPECT_EQ(fontes, (std::set<QString>{"001", "111", "112", "115", "190", "211", "214", "410"}));
    EXPECT_EQ(controles.size(), m.acoes.size()); // one PPA action per control number
}

// The days a city's treasury works: the fixed national holidays and Good
// Friday (Easter's own date moves it) are not, Carnival is.
TEST(DiaUtil, FeriadosNacionaisEFinsDeSemana)
{
    const struct {
        QDate dia;
        bool util;
        QDate proximo, proximoNoMes;
    } casos[] = {
        {QDate(2021, 4, 2), false, QDate(2021, 4, 5), QDate(2021, 4, 5)},       // Good Friday, Easter on 4/4
        {QDate(2019, 4, 19), false, QDate(2019, 4, 22), QDate(2019, 4, 22)},    // Easter on 21/4
        {QDate(2018, 3, 30), false, QDate(2018, 4, 2), QDate(2018, 3, 29)},     // Easter on 1/4: month ends
        {QDate(2020, 4, 10), false, QDate(2020, 4, 13), QDate(2020, 4, 13)},    // Easter on 12/4
        {QDate(2021, 2, 16), true, QDate(2021, 2, 16), QDate(2021, 2, 16)},     // Carnival
        {QDate(2021, 4, 21), false, QDate(2021, 4, 22), QDate(2021, 4, 22)},    // Tiradentes
        {QDate(2020, 9, 7), false, QDate(2020, 9, 8), QDate(2020, 9, 8)},       // Independence, a Monday
        {QDate(2019, 11, 15), false, QDate(2019, 11, 18), QDate(2019, 11, 18)}, // a Friday
        {QDate(2021, 12, 24), true, QDate(2021, 12, 24), QDate(2021, 12, 24)},
        {QDate(2021, 12, 25), false, QDate(2021, 12, 27), QDate(2021, 12, 27)},
        {QDate(2021, 2, 27), false, QDate(2021, 3, 1), QDate(2021, 2, 26)}, // Saturday, month's end
        {QDate(2020, 12, 31), true, QDate(2020, 12, 31), QDate(2020, 12, 31)},
        {QDate(2022, 1, 1), false, QDate(2022, 1, 3), QDate(2022, 1, 3)},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(diaUtil(c.dia), c.util) << c.dia.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(proximoDiaUtil(c.dia), c.proximo) << c.dia.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(proximoDiaUtil(c.dia, true), c.proximoNoMes) << c.dia.toString(Qt::ISODate).toStdString();
    }
}

TEST(EspecialidadeDaFonte, SegueAFonte)
{
    const struct {
        const char* fonte;
        int especialidade;
    } casos[] = {{"111", 1}, {"150", 1}, {"211", 2}, {"250", 2}, {"112", 3}, {"114", 3},
                 {"118", 3}, {"151", 3}, {"113", 0}, {"190", 0}, {"214", 0}, {"001", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(especialidadeDaFonte(QString::fromLatin1(c.fonte)), c.especialidade) << c.fonte;
    EXPECT_EQ(tipoAcao(QStringLiteral("0001")), u"E");
    EXPECT_EQ(tipoAcao(QStringLiteral("1001")), u"P");
    EXPECT_EQ(tipoAcao(QStringLiteral("2001")), u"A");
}

// A commitment takes its nature's ordinary STN sub-element, 01 wherever the
// nature has it active: a month's payroll is booked as pay, not as a 13th
// salary or holidays. Element 91 takes one of its codes of no debt instead,
// and the elements 13, 30, 36 and 39 the one of their own sub-element.
TEST_F(GeradorAnoTest, EmpenhoLevaOSubelementoStnOrdinarioDaNatureza)
{
    const QString com01 =
        QStringLiteral("exists (select 1 from TBSUBELEMENTO_STN s where s.NDESP = substring(e.NDESP from 1 for 6) and "
                       "s.SUBELEMENTO = '01' and s.ATIVA = 'S')");
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBEMPENHO e where substring(e.NDESP from 5 for 2) in "
                                    "('01', '03', '04', '05', '11', '16', '34') and e.SUBELEMENTO_STN = '01' and ") +
                     com01),
              0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO e where substring(e.NDESP from 5 for 2) not in "
                                    "('91', '13', '30', '36', '39') and coalesce(e.SUBELEMENTO_STN, '') <> '01' and ") +
                     com01),
              0);
    // The employer's contributions, consumables and services take the
    // national sub-element of their own sub-element's two digits where the
    // nature lists it: fuel 01, vehicle upkeep 39, the INSS 02.
    const QString doSubelemento =
        QStringLiteral("exists (select 1 from TBSUBELEMENTO_STN s where s.NDESP = substring(e.NDESP from 1 for 6) and "
                       "s.SUBELEMENTO = substring(e.SUBELEMENTO from 2 for 2) and s.ATIVA = 'S')");
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBEMPENHO e where substring(e.NDESP from 5 for 2) in ('13', "
                                    "'30') and e.SUBELEMENTO <> '001' and e.SUBELEMENTO_STN = substring(e.SUBELEMENTO "
                                    "from 2 for 2) and ") +
                     doSubelemento),
              0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO e where substring(e.NDESP from 5 for 2) in ('13', "
                                    "'30', '36', '39') and e.SUBELEMENTO_STN <> substring(e.SUBELEMENTO from 2 for 2) "
                                    "and ") +
                     doSubelemento),
              0);
}

} // namespace
} // namespace tavrin::gerador
