// Sums, revenue helpers, balances and the dotation balance on a small year
// database.
#include "BancoTeste.h"

#include "db/DbError.h"
#include "planning/SaldoDotacao.h"
#include "execution/TdmGrupos.h"
#include "shell/ConsultasSaldo.h"
#include "shell/ConsultasValor.h"
#include "shell/TdmRelFinanceiro.h"
#include "treasury/TdmFinanceiroAux.h"

#include <algorithm>
#include <tuple>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class Consultas : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        rel = TdmRelFinanceiro::criar();
    }
    void TearDown() override { rel.reset(); }
    std::shared_ptr<TdmRelFinanceiro> rel;
};

Currency reais(const char* texto)
{
    return dinheiro(QString::fromLatin1(texto));
}

} // namespace

TEST_F(Consultas, SumOfNoRowsIsZeroAndATextWithoutSomaValorFails)
{
    EXPECT_EQ(ConsultarValor(QStringLiteral("select sum(valor) soma_valor from tbCaixa")), Currency());
    EXPECT_THROW(ConsultarValor(QStringLiteral("select sum(valor) total from tbCaixa")), db::DbError);
    EXPECT_THROW(ConsultarValor(QStringLiteral("select sum(valor) soma_valor from tbNaoExiste")), db::DbError);
    // The query object stays usable after a failure.
    EXPECT_EQ(ConsultarValor(QStringLiteral("select sum(valor) soma_valor from tbCaixa")), Currency());
    rel.reset();
    EXPECT_THROW(ConsultarValor(QStringLiteral("select sum(valor) soma_valor from tbCaixa")), db::DbError);
}

TEST_F(Consultas, TextWithAQuoteFindsTheRowWithoutSqlError)
{
    empenho(1000001, "250.00", "012021");
    EXPECT_EQ(ConsultarValor(QStringLiteral("select sum(e.valor) soma_valor from tbEmpenho e join tbFornec f "
                                            "on f.cpfcnpj = e.fornecedor where f.nome like :nome"),
                             {{"nome", QStringLiteral("O'BRIEN%")}}),
              reais("250.00"));
    EXPECT_NO_THROW(ConsultarReceitaExercicioAnterior(QStringLiteral("'0'') or 1=1 --'"),
                                                      QStringLiteral("11' or '1'='1"), QStringLiteral("O'Brien"), 2));
    EXPECT_EQ(ConsultarReceitaRealizada(QStringLiteral("'0'); drop table tbCaixa; --"), QStringLiteral("1'"), 0, 0, 1),
              Currency());
    EXPECT_EQ(
        banco().value(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'TBCAIXA'")).asInt(),
        1);
}

TEST_F(Consultas, RealisedRevenueNetOfDeductionsAndReversals)
{
    const struct {
        int tpl, tlr;
        const char* valor;
        const char* mmaa;
    } linhas[] = {
        {1, 1, "100.00", "012021"},  // revenue
        {1, 3, "20.00", "012021"},   // FUNDEB deduction
        {2, 1, "10.00", "012021"},   // reversed revenue
        {2, 3, "5.00", "012021"},    // reversed deduction
        {1, 1, "7.00", "002021"},    // opening month
        {1, 1, "1000.00", "022021"}, // next month
    };
    int codigo = 1;
    for (const auto& l : linhas) {
        Caixa c;
        c.codigo = codigo++;
        c.tpLancamento = l.tpl;
        c.tipoLanRec = l.tlr;
        c.valor = QString::fromLatin1(l.valor);
        c.mmaa = QString::fromLatin1(l.mmaa);
        caixa(c);
    }
    // Six characters of the STN code: 111801 of 1118011101.
    EXPECT_EQ(ConsultarReceitaRealizada({}, QStringLiteral("111801"), 1, 0, 2), reais("75.00"));
    EXPECT_EQ(ConsultarReceitaRealizada({}, QStringLiteral("111801"), 1, 0, 3), reais("15.00"));
    EXPECT_EQ(ConsultarReceitaRealizada({}, QStringLiteral("111801"), 1, 0, 1), reais("90.00"));
    // January's previous month is the opening month 00.
    EXPECT_EQ(ConsultarReceitaRealizada({}, QStringLiteral("111801"), 3, 0, 2), reais("82.00"));
    EXPECT_EQ(ConsultarReceitaRealizada({}, QStringLiteral("111801"), 9, 0, 2), reais("1082.00"));
    // Resource lists, quoted or not; another prefix; the work group's accounts.
    EXPECT_EQ(ConsultarReceitaRealizada(QStringLiteral("1, 2"), QStringLiteral("111801"), 1, 0, 2), reais("75.00"));
    EXPECT_EQ(ConsultarReceitaRealizada(QStringLiteral("'002'"), QStringLiteral("111801"), 1, 0, 2), Currency());
    EXPECT_EQ(ConsultarReceitaRealizada({}, QStringLiteral("1321"), 1, 0, 2), Currency());
    EXPECT_EQ(ConsultarReceitaRealizada({}, QStringLiteral("111801"), 1, 1, 2), reais("75.00"));
    EXPECT_EQ(ConsultarReceitaRealizada({}, QStringLiteral("111801"), 1, 4, 2), Currency());
}

TEST_F(Consultas, ForecastRevenueByKind)
{
    banco().execute(
        QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, UND_GESTORA, FONTE, "
                       "TIPO_LANC, VERSAO_REC) values ('1112500000', 500, 500, '2021', '201001', '001', 1, :v)"),
        {{"v", kVersaoReceitaPadrao}});
    banco().execute(
        QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, UND_GESTORA, FONTE, "
                       "TIPO_LANC, VERSAO_REC) values ('1112500000', 100, 100, '2021', '201001', '001', 3, :v)"),
        {{"v", kVersaoReceitaPadrao}});
    EXPECT_EQ(ConsultarPrevisaoReceita(QStringLiteral("1118"), 2), reais("400.00"));
    EXPECT_EQ(ConsultarPrevisaoReceitaFonte(QStringLiteral("1"), QStringLiteral("1118"), 3), reais("100.00"));
    EXPECT_EQ(ConsultarPrevisaoReceitaFonteUG({}, QStringLiteral("1118"), QStringLiteral("301001"), 1), Currency());
}

TEST_F(Consultas, BankAccountBalanceCountsOpeningsOfTheDayButMovementsBeforeIt)
{
    Caixa abertura;
    abertura.codigo = 1;
    abertura.rd = 0;
    abertura.oe = 0;
    abertura.tpLancamento = 1;
    abertura.valor = "1000.00";
    abertura.data = QDate(2021, 1, 15);
    abertura.mmaa = "002021";
    caixa(abertura);
    Caixa receita; // on the day: not counted
    receita.codigo = 2;
    receita.data = QDate(2021, 1, 15);
    receita.valor = "300.00";
    caixa(receita);
    Caixa antes = receita; // the day before: counted
    antes.codigo = 3;
    antes.data = QDate(2021, 1, 14);
    antes.valor = "50.00";
    caixa(antes);

    EXPECT_EQ(CalcularSaldoContaBancaria(10, QStringLiteral("01/15/2021"), QStringLiteral("N")), reais("1050.00"));
    EXPECT_EQ(CalcularSaldoContaBancaria(10, QStringLiteral("01/15/2021"), QStringLiteral("s")), reais("1000.00"));
    EXPECT_EQ(CalcularSaldoContaBancaria(10, QStringLiteral("01/16/2021"), QStringLiteral("N")), reais("1350.00"));
    EXPECT_EQ(CalcularSaldoContaBancaria(10, QStringLiteral("01/14/2021"), QStringLiteral("N")), Currency());
    EXPECT_EQ(CalcularSaldoConta(10, QStringLiteral("01/16/2021"), QStringLiteral("N"), {}), reais("1350.00"));
}

TEST_F(Consultas, BankTotalsIgnoreTransfersBetweenBanksAndMonthZeroIsTheOpening)
{
    Caixa abertura;
    abertura.codigo = 1;
    abertura.rd = 0;
    abertura.oe = 0;
    abertura.valor = "1000.00";
    abertura.mmaa = "002021";
    caixa(abertura);
    Caixa receita;
    receita.codigo = 2;
    receita.valor = "200.00";
    caixa(receita);
    const Currency antes = CalcularSaldoBancos(QStringLiteral("012021"), 0, {});
    EXPECT_EQ(antes, reais("1200.00"));

    Caixa transf;
    transf.codigo = 3;
    transf.rd = 3;
    transf.oe = 3;
    transf.codConta = 10;
    transf.chave = 11;
    transf.valor = "150.00";
    caixa(transf);
    EXPECT_EQ(CalcularSaldoBancos(QStringLiteral("012021"), 0, {}), antes);
    EXPECT_EQ(CalcularSaldoBancos(QStringLiteral("002021"), 0, {}), reais("1000.00"));
    // Into a bank of another work group: the group's total goes down.
    transf.codigo = 4;
    transf.chave = 30;
    caixa(transf);
    EXPECT_EQ(CalcularSaldoBancos(QStringLiteral("012021"), 1, {}), reais("1050.00"));
    EXPECT_EQ(CalcularSaldoBancos(QStringLiteral("012021"), 3, QStringLiteral("'301001'")), reais("150.00"));
}

TEST_F(Consultas, CommitmentsPayableOfTheWorkGroupBlock)
{
    empenho(1000001, "100.00", "012021");
    empenho(3000001, "300.00", "012021");
    empenho(3000002, "50.00", "022021");
    anulacao(1, 3000001, "30.00", "012021");
    Caixa pg;
    pg.rd = 2;
    pg.oe = 1;
    pg.nemp = 3000001;
    pg.vlEmp = "70.00";
    pg.valor = "70.00";
    pg.codConta = 30;
    caixa(pg);

    ctx().GrupoTrabalho = 3;
    EXPECT_EQ(CalcularEmpenhosAPagar(QStringLiteral("012021"), 1), reais("200.00"));
    EXPECT_EQ(CalcularEmpenhosAPagar(QStringLiteral("012021"), 0), reais("300.00"));
    EXPECT_EQ(CalcularEmpenhosAPagar(QStringLiteral("022021"), 1), reais("250.00"));
}

TEST_F(Consultas, ExtraBudgetAndProcessedRestosPayable)
{
    Caixa rec;
    rec.codigo = 1;
    rec.oe = 2;
    rec.chave = 50;
    rec.valor = "100.00";
    caixa(rec);
    Caixa desp = rec;
    desp.codigo = 2;
    desp.rd = 2;
    desp.valor = "40.00";
    caixa(desp);
    EXPECT_EQ(CalcularSaldoExtraOrcamentario(QStringLiteral("012021"), 0), reais("60.00"));
    EXPECT_EQ(CalcularSaldoExtraOrcamentario(QStringLiteral("012021"), 2), reais("60.00"));
    EXPECT_EQ(CalcularRestosPagarProcessadosAPagar(QStringLiteral("012021"), 0), Currency());
}

TEST_F(Consultas, DatabaseErrorsAreReportedNotTurnedIntoZero)
{
    rel.reset();
    db::Database fechado;
    auto semConexao = db::sharedModule<TdmRelFinanceiro>(fechado);
    EXPECT_THROW(CalcularSaldoContaBancaria(10, QStringLiteral("01/15/2021"), QStringLiteral("N")), db::DbError);
    EXPECT_THROW(CalcularSaldoBancos(QStringLiteral("012021"), 0, {}), db::DbError);
    semConexao.reset();
    rel = TdmRelFinanceiro::criar();
    EXPECT_THROW(CalcularSaldoContaBancaria(10, QStringLiteral("15/01/2021"), QStringLiteral("N")), db::DbError);
}

TEST_F(Consultas, DotationBalance)
{
    dotacao("1000.00");
    auto saldo = [](const QString& competencia, const QString& data = {}) {
        return SaldoDotacao(QStringLiteral("02001"), QStringLiteral("04"), QStringLiteral("122"),
                            QStringLiteral("0002"), QStringLiteral("2001"), QStringLiteral("3390300000"),
                            QStringLiteral("001"), competencia, data);
    };
    EXPECT_EQ(saldo(QStringLiteral("122021")), reais("1000.00"));

    // A commitment of May counts from May on; its annulment of June from June on.
    empenho(1000001, "300.00", "052021");
    anulacao(1, 1000001, "100.00", "062021");
    EXPECT_EQ(saldo(QStringLiteral("042021")), reais("1000.00"));
    EXPECT_EQ(saldo(QStringLiteral("052021")), reais("700.00"));
    EXPECT_EQ(saldo(QStringLiteral("122021")), reais("800.00"));

    // Decrees after the date: an annulment still lowers, a supplement does not raise.
    const char* decreto =
        "insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
        "TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) values "
        "(:numero, '2021', '2021-03-20', '02001', '04', '122', '0002', '2001', '3390300000', '001', :tipo, "
        ":valor, 0, 0, 0, 0, '032021', '2021-03-20', '1', '52998224725')";
    banco().execute(QString::fromLatin1(decreto),
                    {{"numero", QStringLiteral("1")}, {"tipo", QStringLiteral("S")}, {"valor", reais("500.00")}});
    banco().execute(QString::fromLatin1(decreto),
                    {{"numero", QStringLiteral("2")}, {"tipo", QStringLiteral("A")}, {"valor", reais("50.00")}});
    EXPECT_EQ(saldo(QStringLiteral("122021"), QStringLiteral("15/03/2021")), reais("750.00"));
    EXPECT_EQ(saldo(QStringLiteral("122021"), QStringLiteral("20/03/2021")), reais("1250.00"));

    // An open reservation lowers it, whatever its year; a released one does not.
    const char* reserva =
        "insert into TBRESERVAORC (CODIGO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANO, "
        "VALORRESERVA, VALORLIBERADO, DATA, OPERADOR, JUSTIFICATIVA) values (:codigo, '02001', '04', '122', "
        "'0002', '2001', '3390300000', '001', '2021', :reserva, :liberado, '2021-02-01', '52998224725', 'X')";
    banco().execute(QString::fromLatin1(reserva),
                    {{"codigo", 1}, {"reserva", reais("200.00")}, {"liberado", reais("200.00")}});
    banco().execute(QString::fromLatin1(reserva),
                    {{"codigo", 2}, {"reserva", reais("80.00")}, {"liberado", reais("30.00")}});
    EXPECT_EQ(saldo(QStringLiteral("122021")), reais("1200.00"));

    auto grupos = db::currentModule<TdmGrupos>();
    auto aux = db::currentModule<TdmFinanceiroAux>();
    EXPECT_TRUE(!grupos || !grupos->cdsGroupSaldoDotacao.active());
    EXPECT_TRUE(!aux || !aux->cdsTBReservaOrcAux.active());
    // An appropriation that does not exist: minus its reservations (none).
    EXPECT_EQ(SaldoDotacao(QStringLiteral("09999"), QStringLiteral("04"), QStringLiteral("122"), QStringLiteral("0002"),
                           QStringLiteral("2001"), QStringLiteral("3390300000"), QStringLiteral("001"),
                           QStringLiteral("122021"), {}),
              Currency());
}

TEST_F(Consultas, AccountBalancesBankAndExtraViews)
{
    Caixa abertura;
    abertura.codigo = 1;
    abertura.rd = 0;
    abertura.oe = 0;
    abertura.codConta = 10;
    abertura.chave = 50;
    abertura.valor = "500.00";
    abertura.data = QDate(2021, 3, 1);
    abertura.tpLancamento = 1;
    caixa(abertura);
    // A transfer from the account to itself counts once, as outgoing.
    Caixa propria;
    propria.codigo = 2;
    propria.rd = 3;
    propria.oe = 3;
    propria.codConta = 10;
    propria.chave = 10;
    propria.valor = "20.00";
    caixa(propria);
    // An extra-budget receipt into bank 10 for account 50.
    Caixa extra;
    extra.codigo = 3;
    extra.oe = 2;
    extra.codConta = 10;
    extra.chave = 50;
    extra.valor = "70.00";
    caixa(extra);

    // Opening rows count whatever their date.
    EXPECT_EQ(CalcularSaldoConta(10, QStringLiteral("02/01/2021"), QStringLiteral("N"), {}), reais("550.00"));
    EXPECT_EQ(CalcularSaldoConta(50, QStringLiteral("02/01/2021"), QStringLiteral("S"), {}), reais("-570.00"));
    EXPECT_EQ(CalcularSaldoConta(50, QStringLiteral("02/01/2021"), QStringLiteral("s"), QStringLiteral("S")),
              reais("-570.00"));

    // By resource both sides of a transfer count: to itself it nets to zero.
    EXPECT_EQ(
        CalcularSaldoContaPorFonte(10, QStringLiteral("02/01/2021"), QStringLiteral("N"), QStringLiteral("1"), {}),
        reais("570.00"));
    EXPECT_EQ(
        CalcularSaldoContaPorFonte(10, QStringLiteral("02/01/2021"), QStringLiteral("N"), QStringLiteral("2"), {}),
        Currency());
    EXPECT_EQ(CalcularSaldoContaPorFonte(0, QStringLiteral("02/01/2021"), QStringLiteral("N"), QStringLiteral("'001'"),
                                         QStringLiteral("'201001'")),
              reais("570.00"));
    EXPECT_EQ(
        CalcularSaldoExtraPorFonte(50, QStringLiteral("02/01/2021"), QStringLiteral("1"), QStringLiteral("'201001'")),
        reais("-570.00"));

    // Scope 1 restricts the sums to the group's accounts; the opening covers every extra-budget account.
    ctx().GrupoTrabalho = 3;
    EXPECT_EQ(CalcularSaldoExtraOrcamentario(QStringLiteral("012021"), 1), reais("500.00"));
    EXPECT_EQ(CalcularSaldoExtraOrcamentario(QStringLiteral("012021"), 0), reais("570.00"));
}

// The scopes of the month-end totals: 1 the accounts of the work group, 2
// those not of an incorporated body. Group 1 holds banks 10 and 11, group 3
// bank 30, group 4 (the incorporated pension fund) bank 40; 50 is the
// extra-budget account. Expected values summed by hand from the rows below.
TEST_F(Consultas, MonthEndTotalsKeepToTheirScope)
{
    banco().execute(QStringLiteral("delete from TBCANCEL_RESTOS"));
    int codigo = 0;
    const auto linha = [&](int rd, int oe, int tpl, int conta, const char* valor, const char* mmaa = "012021") {
        Caixa c;
        c.codigo = ++codigo;
        c.rd = rd;
        c.oe = oe;
        c.tpLancamento = tpl;
        c.codConta = conta;
        c.chave = 50;
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QString::fromLatin1(mmaa);
        c.data = QDate(2021, std::max(1, c.mmaa.left(2).toInt()), 10);
        caixa(c);
        return c.codigo;
    };

    // Extra-budget account: the openings of every group (500 through a bank of
    // group 1, 70 through group 3), receipts, their reversals, expenses and
    // their reversals through each group's bank; a restos payment and a later
    // month's receipt never count.
    linha(0, 0, 1, 10, "500.00", "002021");
    linha(0, 0, 3, 30, "70.00", "002021");
    linha(1, 2, 1, 10, "100.00");
    linha(1, 2, 1, 30, "1000.00");
    linha(1, 2, 1, 40, "2000.00");
    linha(1, 2, 2, 10, "10.00");
    linha(2, 2, 1, 10, "40.00");
    linha(2, 2, 1, 30, "300.00");
    linha(2, 2, 2, 10, "5.00");
    linha(1, 2, 1, 10, "9.00", "022021");

    // Processed restos a pagar: 7/2020 with 300.00 processed, 8/2020 with
    // none (its cancellation does not count); payments of the processed part
    // through each group's bank, one reversed.
    for (const auto& [nemp, p, np] : {std::tuple{7, "300.00", "50.00"}, std::tuple{8, "0.00", "200.00"}})
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, "
                "VALOR_RP_P, VALOR_RP_NP, OPERADOR) values (:nemp, '2020', '02001', '04', '122', '0002', "
                "'2001', '3390300000', '001', '00', '2020-05-05', '11222333000181', 'RP', '2', 'N', '1', "
                "'052020', '2020-05-05', :p, :np, '52998224725')"),
            {{"nemp", nemp}, {"p", reais(p)}, {"np", reais(np)}});
    int cancelamento = 0;
    for (const auto& [nemp, valor, mmaa] :
         {std::tuple{7, "20.00", "012021"}, std::tuple{8, "30.00", "012021"}, std::tuple{7, "15.00", "022021"}})
        banco().execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                                       "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) values (:n, :nemp, '2020', "
                                       "'02001', '2021-01-20', 'S', :valor, 'CANC', :mmaa, '2021-01-20', "
                                       "'52998224725')"),
                        {{"n", ++cancelamento}, {"nemp", nemp}, {"valor", reais(valor)}, {"mmaa", mmaa}});
    for (const auto& [tpl, conta, valor] : {std::tuple{1, 10, "100.00"}, std::tuple{2, 10, "40.00"},
                                            std::tuple{1, 30, "60.00"}, std::tuple{1, 40, "10.00"}}) {
        const int c = linha(2, 2, tpl, conta, "999.00");
        banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = 7, ANO_RP = '2020', VL_PG_RPP = :v where "
                                       "CODIGO = :c"),
                        {{"v", reais(valor)}, {"c", c}});
    }

    // Commitments: one of the incorporated body (órgão 04001) with its
    // annulment and its payment through the body's bank.
    empenho(1000001, "100.00", "012021");
    empenho(1000002, "400.00", "012021");
    banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = '04001' where NEMP = 1000002"));
    anulacao(1, 1000002, "50.00", "012021");
    anulacao(2, 1000001, "10.00", "012021");
    banco().execute(QStringLiteral("update TBESTORNOEMP set ORGAO = '04001' where CODIGO = 1"));
    for (const auto& [nemp, conta, valor] : {std::tuple{1000001, 10, "30.00"}, std::tuple{1000002, 40, "100.00"}}) {
        Caixa pg;
        pg.codigo = ++codigo;
        pg.rd = 2;
        pg.nemp = nemp;
        pg.codConta = conta;
        pg.vlEmp = QString::fromLatin1(valor);
        pg.valor = QString::fromLatin1(valor);
        caixa(pg);
    }

    const struct {
        int escopo;
        const char* extra;    // opening 570 + R1 - R2 - P1 + P2
        const char* restos;   // 300 - 20 - payments
        const char* empenhos; // commitments - annulments - payments
    } casos[] = {
        {0, "3325.00", "150.00", "310.00"},
        {1, "625.00", "220.00", "410.00"}, // both commitments in group 1's block
        {2, "1325.00", "160.00", "60.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escopo);
        EXPECT_EQ(CalcularSaldoExtraOrcamentario(QStringLiteral("012021"), c.escopo), reais(c.extra));
        EXPECT_EQ(CalcularRestosPagarProcessadosAPagar(QStringLiteral("012021"), c.escopo), reais(c.restos));
        EXPECT_EQ(CalcularEmpenhosAPagar(QStringLiteral("012021"), c.escopo), reais(c.empenhos));
    }
    // The next month adds its receipt and its cancellation.
    EXPECT_EQ(CalcularSaldoExtraOrcamentario(QStringLiteral("022021"), 0), reais("3334.00"));
    EXPECT_EQ(CalcularRestosPagarProcessadosAPagar(QStringLiteral("022021"), 0), reais("135.00"));

    banco().execute(QStringLiteral("delete from TBCAIXA"));
    banco().execute(QStringLiteral("delete from TBCANCEL_RESTOS"));
}
