// Transfers and their reversal, manual accounting entries and the check
// list, on the 2021 fixture. Bank accounts 10 and 11 (PCASP 111111901) of
// work group 1; transfer accounts 60 (received, 451) and 61 (granted, 351);
// accounting accounts 101..108 whose PCASP group is their last digit.
#include "TextosTeste.h"
#include "BancoTeste.h"

#include "PdfTools.h"
#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"
#include "core/CamposGravacao.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "report/Render.h"
#include "shell/ConsultasSaldo.h"
#include "shell/TdmRelFinanceiro.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoContabil.h"
#include "treasury/RegrasTesouraria.h"
#include "treasury/TQrEmi_ConferenciaLancamentoCaixa.h"
#include "kit/CampoRecusado.h"
#include "treasury/Transferencia.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <thread>

namespace tavrin::test {

namespace {

class Transferencias : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        for (const char* pcasp : {"111111901", "451100000", "351100000", "111000000", "211000000", "311000000",
                                  "411000000", "511000000", "611000000", "711000000", "811000000"})
            banco().execute(QStringLiteral("insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                           "NATUREZA, ANO_CRIACAO, RPPS) values (:c, 'PCASP', '-', 'S', 'D', '2021', "
                                           "'N')"),
                            {{"c", QString::fromLatin1(pcasp)}});
        banco().execute(QStringLiteral("update TBPCONTAS set CA = '1', CONTA = '1' || CODIGO, CONTABIL_PCASP = "
                                       "'111111901' where CODIGO in (10, 11)"));
        const struct {
            int codigo;
            const char *pcasp, *tipo;
            int transferencia;
        } contas[] = {{60, "451100000", "5", 1},  {61, "351100000", "5", 1},  {101, "111000000", "3", 0},
                      {102, "211000000", "3", 0}, {103, "311000000", "3", 0}, {104, "411000000", "3", 0},
                      {105, "511000000", "3", 0}, {106, "611000000", "3", 0}, {107, "711000000", "3", 0},
                      {108, "811000000", "3", 0}, {109, "", "3", 0}};
        for (const auto& c : contas)
            banco().execute(
                QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, DESCRICAO, ACEITALAN, "
                               "EXTRAORC, NS, CA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, "
                               "OPERADOR, COD_EXERCANT, GRUPO_CONTA) values (:codigo, :codigo, :pcasp, :descricao, "
                               "'S', 0, 'D', '1', :tipo, :transf, '2021-01-01', 'N', '012021', 0, '1', 0, :grupo)"),
                {{"codigo", c.codigo},
                 {"pcasp", *c.pcasp ? db::Value(QString::fromLatin1(c.pcasp)) : db::Value()},
                 {"descricao", QStringLiteral("CONTA %1").arg(c.codigo)},
                 {"tipo", QString::fromLatin1(c.tipo)},
                 {"transf", c.transferencia},
                 // Transfer accounts belong to no work group.
                 {"grupo", c.transferencia ? db::Value() : db::Value(1)}});
        banco().execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, "
                                       "INCORPORADO) values ('12001', 'FUNDO MUNICIPAL DE SAUDE', 12, 'S', '6', "
                                       "'121001', 'N')"));
    }
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        banco().execute(QStringLiteral("delete from TBTPPAGO where PCONTAS in (10, 11, 60, 61, 101, 102, 103)"));
        // The banks hold fonte 001, the one the transfers pay with, as the chart registers it.
        for (const int conta : {10, 11})
            banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:c, '001', 'S')"),
                            {{"c", conta}});
        op_ = {QStringLiteral("012021"), QStringLiteral("1"), QStringLiteral("52998224725"), QStringLiteral("OPERADOR"),
               QDate(2021, 1, 20)};
    }
    static Transferencia transferencia(int tipo, int de, int para, const char* valor = "1000.00")
    {
        Transferencia t;
        t.tipo = tipo;
        t.codConta = de;
        t.chave = para;
        t.tpPago = QStringLiteral("001");
        t.detalheFt = QStringLiteral("0000");
        t.fornecedor = QStringLiteral("11222333000181");
        t.cheque = QStringLiteral("000123");
        t.historico = QStringLiteral("REPASSE AO FUNDO");
        t.dataMov = QDate(2021, 1, 15);
        t.valor = dinheiro(QString::fromLatin1(valor));
        return t;
    }
    static void saldoInicial(int conta, const char* valor)
    {
        Caixa c;
        c.codigo = 900;
        c.rd = c.oe = 0;
        c.codConta = conta;
        c.valor = QString::fromLatin1(valor);
        c.data = QDate(2021, 1, 1);
        caixa(c);
    }
    static int contar(const QString& sql) { return static_cast<int>(banco().value(sql).asInteger()); }
    static QString recusa(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const RecusaCaixa& e) {
            return e.texto();
        }
        return {};
    }
    OperadorCaixa op_;
};

// The chamber's twelfth is granted by the executive: the granted account
// (351, "Duodécimo da Câmara") is paid only out of an executive's bank
// (its PCASP group begins with 2); the chamber books what it receives.
TEST_F(Transferencias, DuodecimoSaiDoBancoDoExecutivo)
{
    banco().execute(QStringLiteral("update TBPCONTAS set GRUPOPCASP = '20100' where CODIGO = 10"));
    banco().execute(QStringLiteral("update TBPCONTAS set GRUPOPCASP = '10100' where CODIGO = 11"));
    const struct {
        int de, para;
        QString mensagem;
    } casos[] = {
        {10, 61, QString()},                        // the executive grants
        {11, 61, kMsgDuodecimoBancoCamara.arg(11)}, // the chamber's bank grants nothing
        {60, 11, QString()},                        // the chamber receives
    };
    for (const auto& c : casos)
        EXPECT_EQ(checarTransferencia(banco(), transferencia(1, c.de, c.para), 1, op_), c.mensagem)
            << c.de << ' ' << c.para;
    EXPECT_EQ(recusa([&] { gravarTransferencia(banco(), transferencia(1, 11, 61), op_, 1); }),
              kMsgDuodecimoBancoCamara.arg(11));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), 0);
    banco().execute(QStringLiteral("update TBPCONTAS set GRUPOPCASP = null where CODIGO in (10, 11)"));
}

TEST_F(Transferencias, AccountRulesOfEachKind)
{
    struct Caso {
        int tipo, de, para;
        QString mensagem;
    };
    const Caso casos[] = {
        {1, 10, 11, kMsgTransferenciaBancariaNestaOpcao},
        {1, 60, 61, kMsgTransferenciaSemContaBancaria},
        {2, 10, 10, kMsgTransferenciaMesmaConta.arg(10)}, // one account on both sides
        {2, 10, 61, kMsgCampoObrigatorio},                // a transfer account is no side of kind 2
        {1, 10, 60, kMsgCampoObrigatorio},                // 451 receives nothing
        {1, 10, 61, QString()},
        {1, 60, 10, QString()},
        {2, 10, 11, QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(checarTransferencia(banco(), transferencia(c.tipo, c.de, c.para), 1, op_), c.mensagem)
            << c.tipo << ' ' << c.de << ' ' << c.para;
    // A bank account of another work group: the refusal says so, on either
    // side and in either kind.
    banco().execute(QStringLiteral("update TBPCONTAS set GRUPO_CONTA = 12 where CODIGO = 11"));
    for (const Caso& c : {Caso{2, 10, 11, {}}, Caso{2, 11, 10, {}}, Caso{1, 11, 61, {}}, Caso{1, 60, 11, {}}})
        EXPECT_EQ(checarTransferencia(banco(), transferencia(c.tipo, c.de, c.para), 1, op_),
                  kMsgTransferenciaBancoOutroGrupo.arg(11).arg(1))
            << c.tipo << ' ' << c.de << ' ' << c.para;
    banco().execute(QStringLiteral("update TBPCONTAS set GRUPO_CONTA = 1 where CODIGO = 11"));
    Transferencia semDocumento = transferencia(2, 10, 11);
    semDocumento.cheque.clear();
    EXPECT_EQ(checarTransferencia(banco(), semDocumento, 1, op_), kMsgTransferenciaSemDocumento);
    semDocumento.docDebAut = QStringLiteral("DEB-1");
    EXPECT_EQ(checarTransferencia(banco(), semDocumento, 1, op_), QString());
    EXPECT_EQ(recusa([&] { gravarTransferencia(banco(), transferencia(1, 10, 11), op_, 1); }),
              kMsgTransferenciaBancariaNestaOpcao);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), 0);
}

// A save started with a field still focused: each value the exits of the
// transfer and manual-entry fields refuse is refused by their saves, with the
// message, and nothing is written.
TEST_F(Transferencias, TheSavesCheckEveryFieldThemselves)
{
    const QString foraCompetencia =
        QStringLiteral("A data deve estar na competência ativa.\rCompetência Ativa: 012021");
    const QString soRpps =
        QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 410 e 420.");
    const struct {
        const char* caso;
        std::function<void(Transferencia&)> muda;
        QString mensagem;
    } transferencias[] = {
        {"value of three decimals", [](Transferencia& t) { t.valor = Currency::fromRaw(10000010); },
         kMsgValorCasasDecimais},
        {"date of the next year", [](Transferencia& t) { t.dataMov = QDate(2022, 1, 15); }, foraCompetencia},
        {"date after today", [](Transferencia& t) { t.dataMov = QDate(2021, 1, 21); },
         QStringLiteral("A data de lançamento 21/01/2021 não pode ser maior que a data atual 20/01/2021")},
        {"detail of the RPPS sources", [](Transferencia& t) { t.detalheFt = "1111"; }, soRpps},
        {"creditor not registered", [](Transferencia& t) { t.fornecedor = "99999999000191"; },
         msgContribuinteNaoCadastrado(QStringLiteral("99999999000191"))},
        {"no creditor", [](Transferencia& t) { t.fornecedor.clear(); }, kMsgCampoObrigatorio},
        // The column keeps 255 characters: one more is refused naming the field, never cut.
        {"history of 256 characters", [](Transferencia& t) { t.historico = QString(256, u'H'); },
         kMsgTextoAlemDoCampo.arg(256).arg(255) + QStringLiteral("\nCampo: Histórico")},
        {"no detail of the fonte", [](Transferencia& t) { t.detalheEscolhido = false; }, kMsgTransferenciaSemDetalhe},
        {"no detail and a short history",
         [](Transferencia& t) {
             t.detalheEscolhido = false;
             t.historico = QStringLiteral("CURTO");
         },
         kMsgCampoObrigatorio},
    };
    for (const auto& c : transferencias) {
        SCOPED_TRACE(c.caso);
        Transferencia t = transferencia(2, 10, 11);
        c.muda(t);
        EXPECT_EQ(recusa([&] { gravarTransferencia(banco(), t, op_, 1); }), c.mensagem);
    }
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), 0);

    LancamentoContabil base;
    base.codConta = 101;
    base.chave = 102;
    base.fornecedor = QStringLiteral("11222333000181");
    base.grupo = 4;
    base.dataMov = QDate(2021, 1, 31); // after the operator's day: a manual entry accepts it
    base.valor = dinheiro("10.00");
    base.historico = QStringLiteral("AJUSTE DE SALDO");
    const struct {
        const char* caso;
        std::function<void(LancamentoContabil&)> muda;
        QString mensagem;
    } lancamentos[] = {
        {"value of three decimals", [](LancamentoContabil& l) { l.valor = Currency::fromRaw(100001); },
         kMsgValorCasasDecimais},
        {"date of the next year", [](LancamentoContabil& l) { l.dataMov = QDate(2022, 1, 15); }, foraCompetencia},
        {"detail of the RPPS sources",
         [](LancamentoContabil& l) {
             l.tpPago = "001";
             l.detalheFt = "1111";
         },
         soRpps},
        {"creditor not registered", [](LancamentoContabil& l) { l.fornecedor = "99999999000191"; },
         kMsgCampoObrigatorio},
    };
    for (const auto& c : lancamentos) {
        SCOPED_TRACE(c.caso);
        LancamentoContabil l = base;
        c.muda(l);
        EXPECT_EQ(recusa([&] { gravarLancamentoContabil(banco(), l, op_, QStringLiteral("2")); }), c.mensagem);
    }
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), 0);

    // An entry of another month is altered in this one as long as its date stays.
    OperadorCaixa fevereiro = op_;
    fevereiro.competencia = QStringLiteral("022021");
    LancamentoContabil l = base;
    l.dataMov = QDate(2021, 2, 10);
    const int codigo = gravarLancamentoContabil(banco(), l, fevereiro, QStringLiteral("2"));
    l.historico = QStringLiteral("AJUSTE DE SALDO CORRIGIDO");
    EXPECT_EQ(gravarLancamentoContabil(banco(), l, op_, QStringLiteral("2"), codigo), codigo);
    l.dataMov = QDate(2021, 2, 11);
    EXPECT_EQ(recusa([&] { gravarLancamentoContabil(banco(), l, op_, QStringLiteral("2"), codigo); }), foraCompetencia);
    EXPECT_EQ(banco().value(QStringLiteral("select DATAMOV from TBCAIXA where CODIGO = :c"), {{"c", codigo}}).asDate(),
              QDate(2021, 2, 10));
}

TEST_F(Transferencias, ReversalSwapsTheAccountsOnceOnly)
{
    const int codigo = gravarTransferencia(banco(), transferencia(1, 10, 61), op_, 1);
    EXPECT_EQ(recusa([&] { estornarTransferencia(banco(), codigo, QStringLiteral("05/02/2021"), op_); }),
              kMsgDataEstornoInvalida);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), 1);

    // Two workstations reversing at once: one reversal.
    db::Database outra1, outra2;
    outra1.connect(caminhoBanco());
    outra2.connect(caminhoBanco());
    auto trava = std::make_unique<db::Transaction>(banco());
    proximoCodigoCaixa(banco(), *trava);
    QString r1 = QStringLiteral("-"), r2 = QStringLiteral("-");
    auto estornar = [&](db::Database& b, QString& r) {
        r = recusa([&] { estornarTransferencia(b, codigo, QStringLiteral("20/01/2021"), op_); });
    };
    std::thread a([&] { estornar(outra1, r1); });
    std::thread b([&] { estornar(outra2, r2); });
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaLinhaControle, 2));
    trava->commit();
    a.join();
    b.join();
    EXPECT_EQ(QStringList({r1, r2}).filter(kMsgTransferenciaJaEstornada).size(), 1)
        << r1.toStdString() << r2.toStdString();
    EXPECT_TRUE(r1.isEmpty() != r2.isEmpty());

    db::Query q(banco());
    q.setSql(QStringLiteral("select CODCONTA, CHAVE, VALOR, TPLANCAMENTO, HISTORICO, ESTORNO_ID, COMPLEMENTO, DATAMOV, "
                            "(select ID from TBCAIXA where CODIGO = :c) ORIGINAL from TBCAIXA where TPLANCAMENTO = 2"));
    q.bind(QStringLiteral("c"), codigo);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("CODCONTA")).asInt(), 61);
    EXPECT_EQ(q.field(QStringLiteral("CHAVE")).asInt(), 10);
    EXPECT_EQ(q.field(QStringLiteral("VALOR")).asCurrency(), dinheiro("1000.00"));
    EXPECT_EQ(q.field(QStringLiteral("HISTORICO")).asString(), QStringLiteral("ESTORNO TRANSF. - REPASSE AO FUNDO"));
    EXPECT_EQ(q.field(QStringLiteral("ESTORNO_ID")).asInteger(), q.field(QStringLiteral("ORIGINAL")).asInteger());
    EXPECT_TRUE(q.field(QStringLiteral("COMPLEMENTO")).asString().isEmpty());
    EXPECT_EQ(q.field(QStringLiteral("DATAMOV")).asDate(), QDate(2021, 1, 20));
    // Both fonte links exist, once each.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBTPPAGO where TPPAGO = '001' and PCONTAS in (10, 61)")), 2);

    const int estorno = static_cast<int>(
        banco().value(QStringLiteral("select CODIGO from TBCAIXA where TPLANCAMENTO = 2")).asInteger());
    EXPECT_EQ(recusa([&] { estornarTransferencia(banco(), estorno, QStringLiteral("20/01/2021"), op_); }),
              kMsgEstornarEstornoTransferencia);
    EXPECT_EQ(checarAlteracaoTransferencia(banco(), estorno), kMsgEstornoTransferenciaAlterar);
    EXPECT_EQ(checarAlteracaoTransferencia(banco(), codigo), QString());
    EXPECT_EQ(excluirTransferencia(banco(), codigo, QStringLiteral("20/01/2021")), kMsgTransferenciaEstornadaExcluir);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA")), 2);

    // A long history is cut to the column.
    Transferencia longa = transferencia(1, 60, 10);
    longa.historico = QString(255, u'H');
    const int outra = gravarTransferencia(banco(), longa, op_, 1);
    estornarTransferencia(banco(), outra, QStringLiteral("20/01/2021"), op_);
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select char_length(HISTORICO) from TBCAIXA where ESTORNO_ID = (select ID "
                                        "from TBCAIXA where CODIGO = :c)"),
                         {{"c", outra}})
                  .asInteger(),
              255);
}

// The balance of a date counts a transfer from the day after it on: one
// saved on the first day of a month and one on its last day, against the
// account's rows summed here.
TEST_F(Transferencias, TheBalanceOfADateCountsTheTransfersOfTheDaysBeforeIt)
{
    saldoInicial(10, "1000.00");
    OperadorCaixa marco = op_;
    marco.competencia = QStringLiteral("032021");
    marco.hoje = QDate(2021, 3, 31);
    for (const auto& [dia, valor] : {std::pair{QDate(2021, 3, 1), "100.00"}, std::pair{QDate(2021, 3, 31), "40.00"}}) {
        Transferencia t = transferencia(2, 10, 11, valor);
        t.dataMov = dia;
        gravarTransferencia(banco(), t, marco, 1);
    }
    ASSERT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 3")), 2);
    const auto modulo = TdmRelFinanceiro::criar();
    // The opening whatever its day; a transfer into the account adds, out of it subtracts.
    const auto somaSql = [](int conta, QDate dia) {
        return banco()
            .value(QStringLiteral("select coalesce(sum(case when RD = 0 and CODCONTA = :c then VALOR when RD = 0 "
                                  "then -VALOR when CHAVE = :c then VALOR else -VALOR end), 0) from TBCAIXA where "
                                  "(CODCONTA = :c or CHAVE = :c) and (RD = 0 or (RD = 3 and DATAMOV < :d))"),
                   {{"c", conta}, {"d", dia}})
            .asCurrency();
    };
    const struct {
        QDate dia;
        const char *conta10, *conta11;
    } casos[] = {
        {QDate(2021, 3, 1), "1000.00", "0.00"},
        {QDate(2021, 3, 2), "900.00", "100.00"},
        {QDate(2021, 3, 31), "900.00", "100.00"},
        {QDate(2021, 4, 1), "860.00", "140.00"},
    };
    for (const auto& c : casos) {
        const QString data = c.dia.toString(QStringLiteral("MM/dd/yyyy"));
        SCOPED_TRACE(data.toStdString());
        for (const auto& [conta, esperado] : {std::pair{10, c.conta10}, std::pair{11, c.conta11}}) {
            const Currency soma = somaSql(conta, c.dia);
            EXPECT_EQ(soma, dinheiro(esperado)) << conta;
            EXPECT_EQ(CalcularSaldoContaBancaria(conta, data, QStringLiteral("N")), soma) << conta;
            EXPECT_EQ(CalcularSaldoConta(conta, data, QStringLiteral("N"), {}), soma) << conta;
        }
    }
}

TEST_F(Transferencias, BlockedBalanceRefusesOverdrawingAlsoFromTwoStations)
{
    ScriptedInteraction ui;
    bloquearSaldo(true);
    // Already negative: leaving "Conta Despesa* " cancels the transfer; a 451 side is never checked.
    EXPECT_TRUE(conferirSaldoDebito(banco(), 10, Currency(), 2021)); // zero against zero
    EXPECT_EQ(ui.messages().size(), 0);
    saldoInicial(10, "-5.00");
    EXPECT_FALSE(conferirSaldoDebito(banco(), 10, Currency(), 2021));
    EXPECT_TRUE(recusa([&] {
                    gravarTransferencia(banco(), transferencia(1, 10, 61, "1.00"), op_, 1);
                }).startsWith(kMsgSaldoBloqueado));
    EXPECT_GT(gravarTransferencia(banco(), transferencia(1, 60, 10, "1.00"), op_, 1), 0);
    banco().execute(QStringLiteral("delete from TBCAIXA"));

    saldoInicial(10, "1000.00");
    db::Database segunda;
    segunda.connect(caminhoBanco());
    auto primeira = std::make_unique<db::Transaction>(banco());
    proximoCodigoCaixa(banco(), *primeira);
    Transferencia t = transferencia(2, 10, 11, "600.00");
    gravarLinhasCaixa(banco(), *primeira,
                      {{{"RD", 3},
                        {"OE", 3},
                        {"CODCONTA", 10},
                        {"CHAVE", 11},
                        {"VALOR", dinheiro("600.00")},
                        {"DATAMOV", t.dataMov},
                        {"TPLANCAMENTO", 1},
                        {"RETENCAO", QStringLiteral("N")},
                        {"DC", QStringLiteral("-")},
                        {"HISTORICO", t.historico},
                        {"FORNECEDOR", t.fornecedor},
                        {"CHEQUE", t.cheque},
                        {"TPPAGO", t.tpPago},
                        {"DETALHE_FT", t.detalheFt},
                        {"FT_EXERCICIO", 1},
                        {"MMAA", QStringLiteral("012021")},
                        {"DATACAD", op_.hoje},
                        {"OPERADOR", op_.cpf}}});
    QString daSegunda = QStringLiteral("-");
    std::thread outra([&] { daSegunda = recusa([&] { gravarTransferencia(segunda, t, op_, 1); }); });
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaLinhaControle));
    primeira->commit();
    outra.join();
    EXPECT_TRUE(daSegunda.startsWith(kMsgSaldoBloqueado)) << daSegunda.toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 3")), 1);

    // A reversal whose paying side is the bank account is checked too.
    banco().execute(QStringLiteral("delete from TBCAIXA"));
    const int recebida = gravarTransferencia(banco(), transferencia(1, 60, 10, "100.00"), op_, 1);
    gravarTransferencia(banco(), transferencia(1, 10, 61, "100.00"), op_, 1);
    EXPECT_TRUE(recusa([&] {
                    estornarTransferencia(banco(), recebida, QStringLiteral("20/01/2021"), op_);
                }).startsWith(kMsgSaldoBloqueado));
}

TEST_F(Transferencias, ListFiltersAreBoundValues)
{
    gravarTransferencia(banco(), transferencia(1, 10, 61), op_, 1);
    gravarTransferencia(banco(), transferencia(2, 10, 11), op_, 1);
    auto linhas = [](const FiltroTransferencias& f) {
        const ConsultaCaixa c = consultaTransferencias(f);
        db::Query q(banco());
        q.setSql(c.sql);
        q.bind(c.params);
        q.open();
        return q.recordCount();
    };
    FiltroTransferencias f{1, QStringLiteral("012021"), 1};
    EXPECT_EQ(linhas(f), 1);
    f.tipo = 2;
    EXPECT_EQ(linhas(f), 1);
    f.nome = QStringLiteral("O'BRIEN");
    EXPECT_EQ(linhas(f), 1);
    f.nome = QStringLiteral("%");
    EXPECT_EQ(linhas(f), 0);
    f.nome.clear();
    f.contaDespesa = QStringLiteral("12a");
    EXPECT_THROW(consultaTransferencias(f), RecusaCaixa);
    f.contaDespesa = QStringLiteral("11");
    EXPECT_EQ(linhas(f), 0);

    // "Ordenar por...", as the window spells its orders: the later, smaller
    // transfer from 11 to 10 comes first by value and by receiving account.
    f.contaDespesa.clear();
    const int menor = gravarTransferencia(banco(), transferencia(2, 11, 10, "500.00"), op_, 1);
    for (const char* ordem : {" order by c.valor", " order by c.VALOR", " order by c.chave, c.datamov"}) {
        f.ordem = QString::fromLatin1(ordem);
        const ConsultaCaixa c = consultaTransferencias(f);
        db::Query q(banco());
        q.setSql(c.sql);
        q.bind(c.params);
        q.open();
        EXPECT_EQ(q.field(QStringLiteral("CODIGO")).asInt(), menor) << ordem;
    }

    // The creditor's CNPJ or CPF, from its first digits; a CPF is stored behind "000".
    struct Documento {
        const char *cpf, *cnpj;
        int linhas;
    };
    for (const Documento& d : {Documento{"", "11222333", 2}, Documento{"", "%", 0}, Documento{"112", "", 0}}) {
        FiltroTransferencias g{2, QStringLiteral("012021"), 1};
        g.cpf = QString::fromLatin1(d.cpf);
        g.cnpj = QString::fromLatin1(d.cnpj);
        EXPECT_EQ(linhas(g), d.linhas) << d.cpf << d.cnpj;
    }
}

TEST_F(Transferencias, ManualEntryGroupRules)
{
    struct Caso {
        int debito, credito;
        QStringList mensagens;
    };
    const std::vector<Caso> casos{
        {101, 102, {}},
        {103, 104, {}},
        {105, 106, {}},
        {106, 108, {}},
        {105, 107, {kMsgGruposPcasp5e6, kMsgGruposPcasp7e8}},
        {102, 108, {kMsgGruposPcasp1a4}},
        {101, 101, {kMsgMesmaContaDebitoCredito}},
        {109, 101, {kMsgErroValidacaoPcasp}},
        {10, 101, {kMsgCampoObrigatorio}}, // a bank account is no side of a manual entry
    };
    for (const Caso& c : casos) {
        LancamentoContabil l;
        l.codConta = c.debito;
        l.chave = c.credito;
        l.fornecedor = QStringLiteral("11222333000181");
        l.grupo = 4;
        l.dataMov = QDate(2021, 1, 31);
        l.valor = dinheiro("10.00");
        l.historico = QStringLiteral("Lançamentos Contábeis do Exercício de 2021");
        EXPECT_EQ(checarLancamentoContabil(banco(), l, op_.competencia), c.mensagens) << c.debito << '/' << c.credito;
        const QString r = recusa([&] { gravarLancamentoContabil(banco(), l, op_, QStringLiteral("1")); });
        EXPECT_EQ(r, c.mensagens.join(u'\n'));
    }
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 4")), 4);
}

TEST_F(Transferencias, ManualEntryDefaultFonteLinkInTheSameTransaction)
{
    LancamentoContabil l;
    l.codConta = 101;
    l.chave = 102;
    l.fornecedor = QStringLiteral("11222333000181");
    l.grupo = 12;
    l.dataMov = QDate(2021, 1, 31);
    l.valor = dinheiro("1234.56");
    l.historico = QStringLiteral("AJUSTE DE SALDO");
    struct Caso {
        QString versao, fonte;
    };
    for (const Caso& c :
         {Caso{QStringLiteral("1"), QStringLiteral("00")}, Caso{QStringLiteral("2"), QStringLiteral("001")}}) {
        banco().execute(QStringLiteral("delete from TBTPPAGO where PCONTAS = 101"));
        const int codigo = gravarLancamentoContabil(banco(), l, op_, c.versao);
        db::Query q(banco());
        q.setSql(QStringLiteral("select TPPAGO, DETALHE_FT, TPLANCAMENTO, RD, OE from TBCAIXA where CODIGO = :c"));
        q.bind(QStringLiteral("c"), codigo);
        q.open();
        EXPECT_EQ(q.field(QStringLiteral("TPPAGO")).asString().trimmed(), c.fonte);
        EXPECT_EQ(q.field(QStringLiteral("DETALHE_FT")).asString(), QStringLiteral("0000"));
        EXPECT_EQ(q.field(QStringLiteral("TPLANCAMENTO")).asInt(), 12);
        EXPECT_EQ(
            contar(QStringLiteral("select count(*) from TBTPPAGO where PCONTAS = 101 and TPPAGO = '%1'").arg(c.fonte)),
            1);
    }
    // A failure at the entry leaves no link.
    banco().execute(QStringLiteral("delete from TBTPPAGO where PCONTAS = 101"));
    EXPECT_THROW(
        gravarLancamentoContabil(banco(), l, op_, QStringLiteral("2"), 0, [] { throw std::runtime_error("falha"); }),
        std::runtime_error);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBTPPAGO where PCONTAS = 101")), 0);
    gravarLancamentoContabil(banco(), l, op_, QStringLiteral("2"));
    // An existing link stays single.
    gravarLancamentoContabil(banco(), l, op_, QStringLiteral("2"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBTPPAGO where PCONTAS = 101 and TPPAGO = '001'")), 1);

    // The group filter and the creditor name are bound; a typed account must be digits.
    l.grupo = 4;
    gravarLancamentoContabil(banco(), l, op_, QStringLiteral("2"));
    auto linhas = [](const FiltroLancamentoContabil& f) {
        const ConsultaLancamentoContabil c = consultaLancamentosContabeis(f);
        db::Query q(banco());
        q.setSql(c.sql);
        q.bind(c.params);
        q.open();
        return q.recordCount();
    };
    FiltroLancamentoContabil f;
    EXPECT_EQ(linhas(f), 5);
    f.grupo = 12;
    EXPECT_EQ(linhas(f), 4);
    f.nome = QStringLiteral("O'BRIEN");
    EXPECT_EQ(linhas(f), 4);
    f.nome.clear();
    f.cnpj = QStringLiteral("11222333");
    EXPECT_EQ(linhas(f), 4);
    f.cnpj.clear();
    f.cpf = QStringLiteral("11222333");
    EXPECT_EQ(linhas(f), 0);
    for (const char* typed : {"12a", "1234567890123"}) { // not a number, or too long for one
        f.contaDebito = QString::fromLatin1(typed);
        EXPECT_THROW(consultaLancamentosContabeis(f), RecusaCaixa) << typed;
    }
    EXPECT_TRUE(excluirLancamentoContabil(banco(), 1));
    EXPECT_FALSE(nivelPodeLancar(3));
}

TEST_F(Transferencias, CheckListPrintsBothSidesByWorkGroup)
{
    LancamentoContabil l;
    l.codConta = 101;
    l.chave = 102;
    l.tpPago = QStringLiteral("001");
    l.fornecedor = QStringLiteral("11222333000181");
    l.dataMov = QDate(2021, 1, 31);
    l.historico = QStringLiteral("AJUSTE DE SALDO");
    const struct {
        int grupo;
        const char* valor;
    } entradas[] = {{4, "1234.56"}, {12, "100.00"}, {12, "65.44"}};
    for (const auto& e : entradas) {
        l.grupo = e.grupo;
        l.valor = dinheiro(QString::fromLatin1(e.valor));
        gravarLancamentoContabil(banco(), l, op_, QStringLiteral("2"));
    }
    auto linhas = consultaConferenciaLancamentos(banco());
    ASSERT_EQ(linhas->rowCount(), 3);
    TQrEmi_ConferenciaLancamentoCaixa rel(QStringLiteral("Lançamentos Contábeis"));
    rel.setRows(linhas);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("conferencia.pdf"));
    ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    for (const char* esperado :
         {"Conferência dos Lançamentos do Caixa", "Lançamentos Contábeis",
          "Grupo do Lançamento:INSTITUTO DE PREVIDENCIA", "Grupo do Lançamento:FUNDO MUNICIPAL DE SAUDE",
          "00101 111000000 CONTA 101 4 1.234,56", "00102 211000000 CONTA 102 4 1.234,56",
          "Total do Grupo R$ 1.234,56 1.234,56", "Total do Grupo R$ 165,44 165,44", "Total R$ 1.400,00 1.400,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("Grupo do Lançamento:")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("Total do Grupo R$")), 2);

    // The amount stands under "Débito   R$" on the debit line and under
    // "Crédito   R$" on the credit line: right edges of the words, in points.
    struct Palavra {
        QString texto;
        double x1, y;
    };
    QList<Palavra> palavras;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression re(QStringLiteral(R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="([\d.]+)")re"
                                                      R"re( yMax="[\d.]+">([^<]*)</word>)re"));
    for (auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        palavras.push_back({m.captured(3), m.captured(2).toDouble(), m.captured(1).toDouble()});
    }
    const auto achar = [&](const QString& t, int n) {
        for (const Palavra& w : palavras)
            if (w.texto == t && n-- == 0)
                return w;
        return Palavra{};
    };
    const Palavra debito = achar(QStringLiteral("Débito"), 0);
    QList<Palavra> cabecalho; // the two "R$" of the column header
    for (const Palavra& w : palavras)
        if (w.texto == u"R$" && std::abs(w.y - debito.y) < 1)
            cabecalho.push_back(w);
    ASSERT_EQ(cabecalho.size(), 2);
    const Palavra linha1 = achar(QStringLiteral("1.234,56"), 0), linha2 = achar(QStringLiteral("1.234,56"), 1);
    ASSERT_LT(linha1.y, linha2.y);
    EXPECT_NEAR(linha1.x1, cabecalho[0].x1, 2.0);
    EXPECT_NEAR(linha2.x1, cabecalho[1].x1, 2.0);
}

} // namespace

} // namespace tavrin::test
