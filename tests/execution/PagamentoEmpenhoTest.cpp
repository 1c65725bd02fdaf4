// Budget payments on the 2021 fixture: commitment 1000001 of 1.000,00,
// liquidated on 05/02/2021, paid from bank account 10, with the unit's
// withholding accounts 61 (INSS, budget revenue) and 62 (IRRF, extra-budget).
#include "MovimentosTeste.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "execution/PagamentoEmpenho.h"

#include "ScriptedInteraction.h"

#include <chrono>
#include <thread>

namespace tavrin::test {

namespace {

constexpr int kNemp = 1000001;
const QString kHistorico =
    QStringLiteral("VALOR DO PAGAMENTO DO EMPENHO 1000001, ORA LIQUIDADO, CONFORME NOTA FISCAL 12");

class Pagamentos : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        limpar();
        ExecucaoTeste::SetUp();
        banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO in (60, 61, 62)"));
        conta(60, "2", "S", QString(), QString(), "0");
        conta(61, "2", "N", QStringLiteral("1112500000"), QStringLiteral("1"), "1");
        conta(62, "5", "N", QString(), QStringLiteral("2"), "1");
        for (int c : {61, 62})
            banco().execute(QStringLiteral("insert into TBRETENCAO_UG (PCONTAS, UND_GESTORA) values (:c, '201001')"),
                            {{"c", c}});
        ctx().CompetenciaAtual = QStringLiteral("022021");
        ctx().BloquearSaldo = QStringLiteral("N");
        ctx().DataEnvioTCE.clear();
        ctx().DataSessao = QDate::currentDate().toString(u"dd/MM/yyyy");
        empenho(kNemp, "1000.00", "022021");
        liquidacao(1, "1000.00", QDate(2021, 2, 5));
    }

    // Liquidations hold their commitments: gone before the base empties them.
    void TearDown() override { limpar(); }
    static void limpar()
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBRETENCAO_UG"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }

    static void conta(int codigo, const char* tipo, const char* rp, const QString& nrec, const QString& sagres,
                      const char* retencao)
    {
        banco().execute(QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, "
                                       "CA, TIPOCONTA, TRANSFERENCIA, "
                                       "DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, "
                                       "RPEXERCICIO, NREC, SAGRESREC) "
                                       "values (:c, '2222', :d, 'S', 0, 'C', 'A', :t, 0, '2021-01-01', :r, '012021', "
                                       "0, '52998224725', 0, 1, :rp, "
                                       ":nrec, :sagres)"),
                        {{"c", codigo},
                         {"d", codigo == 61 ? QStringLiteral("INSS") : QStringLiteral("IRRF")},
                         {"t", QString::fromLatin1(tipo)},
                         {"r", QString::fromLatin1(retencao)},
                         {"rp", QString::fromLatin1(rp)},
                         {"nrec", nrec.isEmpty() ? db::Value() : db::Value(nrec)},
                         {"sagres", sagres.isEmpty() ? db::Value() : db::Value(sagres)}});
    }

    static void liquidacao(int codigo, const QString& valor, const QDate& data)
    {
        banco().execute(
            QStringLiteral(
                "insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, ORGAO, DATA, VALOR, MMAA, DATACAD, OPERADOR) "
                "values (:c, :n, :c, '2021', '02001', :d, :v, '022021', '2021-02-05', '52998224725')"),
            {{"c", codigo}, {"n", kNemp}, {"d", data}, {"v", dinheiro(valor)}});
    }

    static Pagamento pagamento(const QString& bruto, const QString& liquido, int parcela = 1)
    {
        Pagamento p;
        p.NEMP = kNemp;
        p.PARCELA = parcela;
        p.CODCONTA = 10;
        p.TPPAGO = QStringLiteral("001");
        p.FORNECEDOR = QStringLiteral("11222333000181");
        p.CHEQUE = QStringLiteral("000123");
        p.HISTORICO = kHistorico;
        p.DATAMOV = QDate(2021, 2, 10);
        p.VL_EMP = dinheiro(bruto);
        p.VALOR = dinheiro(liquido);
        return p;
    }

    static std::vector<LinhaRetencao> grade(const QString& inss, const QString& irrf)
    {
        auto linhas = linhasRetencao(banco(), QStringLiteral("201001"));
        linhas.at(0).valor = dinheiro(inss);
        linhas.at(1).valor = dinheiro(irrf);
        return linhas;
    }

    static int contar(const QString& where = QStringLiteral("1 = 1"))
    {
        return int(banco().value(QStringLiteral("select count(*) from TBCAIXA where ") + where).asInteger());
    }
};

TEST_F(Pagamentos, RetencoesGravamOMovimentoInteiroComUmCodigo)
{
    ScriptedInteraction ui;
    GravacaoPagamento g(banco());
    const auto linhas = linhasRetencao(banco(), QStringLiteral("201001"));
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].tipo, QStringLiteral("R.O.-1112500000"));
    EXPECT_EQ(linhas[1].tipo, QStringLiteral("R.E.-2"));

    auto p = pagamento("1000.00", "850.00");
    // 100 + 40 does not close 1.000 - 850: nothing written.
    EXPECT_FALSE(g.gravar(p, grade("100.00", "40.00")));
    EXPECT_TRUE(ui.messages().contains(kMsgSomaRetencoesInvalida));
    EXPECT_EQ(contar(), 0);

    ui.clear();
    ui.yes();
    const auto codigo = g.gravar(p, grade("110.00", "40.00"));
    ASSERT_TRUE(codigo);
    db::Query q(banco());
    q.setSql(QStringLiteral(
        "select CODIGO, RD, OE, VALOR, VL_EMP, RETENCAO, CODRECEITA, CHAVE, DOC from TBCAIXA order by RD desc, OE"));
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    const auto& r = q.rows();
    for (const auto& l : r) {
        EXPECT_EQ(l[0].asInteger(), *codigo);
        EXPECT_EQ(l[4].asCurrency(), dinheiro("1000.00"));
    }
    EXPECT_EQ(r[0][1].asInteger(), 2);
    EXPECT_EQ(r[0][3].asCurrency(), dinheiro("850.00"));
    EXPECT_EQ(r[0][7].asInteger(), 60); // the payable-commitments account
    EXPECT_EQ(r[1][2].asInteger(), 1);
    EXPECT_EQ(r[1][3].asCurrency(), dinheiro("110.00"));
    EXPECT_EQ(r[1][5].asString(), QStringLiteral("S"));
    EXPECT_EQ(r[1][6].asString(), QStringLiteral("1112500000"));
    EXPECT_EQ(r[1][8].asString(), QStringLiteral("RO-%1.00061").arg(*codigo, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(r[2][2].asInteger(), 2);
    EXPECT_TRUE(r[2][6].isNull());
    EXPECT_EQ(r[2][3].asCurrency(), dinheiro("40.00"));
}

TEST_F(Pagamentos, ValorNumaLinhaSemContaNaoFechaAGrade)
{
    ScriptedInteraction ui;
    // A unit without withholding accounts shows one empty line.
    std::vector<LinhaRetencao> vazia{{QString(), QString(), QString(), dinheiro("150.00")}};
    EXPECT_FALSE(fecharRetencoes(dinheiro("1000.00"), dinheiro("850.00"), vazia));
    EXPECT_EQ(ui.messages(), QStringList{kMsgSomaRetencoesInvalida});
    const auto ok = fecharRetencoes(dinheiro("1000.00"), dinheiro("850.00"), grade("100.00", "50.00"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->size(), 2u);
}

TEST_F(Pagamentos, SaldoAPagarLiquidacaoEParcela)
{
    ScriptedInteraction ui;
    GravacaoPagamento g(banco());
    EXPECT_EQ(g.limitarBruto(kNemp, dinheiro("1200.00")), dinheiro("1000.00"));
    EXPECT_TRUE(ui.messages().contains(kMsgParcelaMaiorSaldoCampo));

    ui.clear();
    auto acima = pagamento("1200.00", "1200.00");
    EXPECT_FALSE(g.gravar(acima));
    EXPECT_TRUE(ui.messages().contains(kMsgParcelaMaiorSaldo));

    // Liquidated on 05/02 only for 600: a payment of 700 on 10/02 is not covered.
    banco().execute(QStringLiteral("update TBLIQUIDACAO set VALOR = 600"));
    liquidacao(2, "400.00", QDate(2021, 2, 20));
    ui.clear();
    auto cedo = pagamento("700.00", "700.00");
    EXPECT_FALSE(g.gravar(cedo));
    EXPECT_TRUE(ui.messages().contains(msgLiquidadoMenorAteData(QDate(2021, 2, 10))));
    EXPECT_EQ(contar(), 0);

    ui.clear();
    ui.yes();
    auto primeira = pagamento("500.00", "500.00");
    ASSERT_TRUE(g.gravar(primeira));
    ui.clear();
    ui.yes();
    auto repetida = pagamento("100.00", "100.00");
    EXPECT_FALSE(g.gravar(repetida));
    EXPECT_TRUE(ui.messages().contains(kMsgParcelaJaCadastrada));
    EXPECT_EQ(contar(), 1);
}

TEST_F(Pagamentos, SaldoBancarioBloqueadoOuAvisado)
{
    ScriptedInteraction ui;
    GravacaoPagamento g(banco());
    EXPECT_TRUE(g.conferirSaldoBanco(dinheiro("300.00"), dinheiro("850.00")));
    EXPECT_EQ(ui.messages(), QStringList{kMsgSaldoBancoNegativo + QStringLiteral("-550,00)")});
    ui.clear();
    ctx().BloquearSaldo = QStringLiteral("S");
    EXPECT_FALSE(g.conferirSaldoBanco(dinheiro("300.00"), dinheiro("850.00")));
    EXPECT_EQ(ui.messages(), QStringList{kMsgSaldoBancoBloqueado + QStringLiteral("300,00)")});
    EXPECT_TRUE(g.conferirSaldoBanco(dinheiro("900.00"), dinheiro("850.00")));
}

TEST_F(Pagamentos, FalhaNumaRetencaoNaoDeixaLinhaDoMovimento)
{
    ScriptedInteraction ui;
    banco().executeRaw(
        QStringLiteral("alter table TBCAIXA add constraint CHK_TESTE_RETENCAO check (RD <> 1 or VALOR < 100)"));
    GravacaoPagamento g(banco());
    auto p = pagamento("1000.00", "850.00");
    ui.yes();
    EXPECT_FALSE(g.gravar(p, grade("110.00", "40.00")));
    banco().executeRaw(QStringLiteral("alter table TBCAIXA drop constraint CHK_TESTE_RETENCAO"));
    EXPECT_TRUE(ui.messages().contains(kMsgErroGravacaoPagamento));
    EXPECT_EQ(contar(), 0);
}

TEST_F(Pagamentos, EstornoLevaAsRetencoesEExclusaoRespeitaOEstorno)
{
    ScriptedInteraction ui;
    GravacaoPagamento g(banco());
    auto p = pagamento("1000.00", "850.00");
    ui.yes();
    const auto pago = g.gravar(p, grade("110.00", "40.00"));
    ASSERT_TRUE(pago);
    ui.clear();
    ui.yes();
    const QString historico =
        QStringLiteral("ESTORNOR DO PAGAMENTO DO EMPENHO 1000001, PELO MOTIVO DE  PAGAMENTO EM DUPLICIDADE");
    const auto estorno = g.estornar(kNemp, 1, QDate(2021, 2, 8), historico);
    ASSERT_TRUE(estorno);
    EXPECT_NE(*estorno, *pago);
    EXPECT_TRUE(ui.messages().contains(kMsgRetencoesEstornadas));
    // Dated before the payment: moved to its date.
    EXPECT_EQ(contar(QStringLiteral("CODIGO = %1 and DATAMOV = '2021-02-10'").arg(*estorno)), 3);
    EXPECT_EQ(contar(QStringLiteral("CODIGO = %1 and RD = 2 and TPLANCAMENTO = 2 and VALOR = 1000 and VL_EMP = 1000 "
                                    "and ESTORNO_ID = (select ID from TBCAIXA where CODIGO = %2 and RD = 2)")
                         .arg(*estorno)
                         .arg(*pago)),
              1);
    EXPECT_EQ(contar(QStringLiteral("CODIGO = %1 and RD = 1 and TPLANCAMENTO = 2 and RETENCAO = 'N' and ESTORNO_ID in "
                                    "(select ID from TBCAIXA where CODIGO = %2 and RD = 1)")
                         .arg(*estorno)
                         .arg(*pago)),
              2);

    const int idPagamento =
        int(banco()
                .value(QStringLiteral("select ID from TBCAIXA where CODIGO = :c and RD = 2"), {{"c", *pago}})
                .asInteger());
    const int idRetencao =
        int(banco()
                .value(QStringLiteral("select first 1 ID from TBCAIXA where CODIGO = :c and RD = 1"), {{"c", *estorno}})
                .asInteger());
    ui.clear();
    ui.yes();
    EXPECT_FALSE(g.excluir(idPagamento));
    EXPECT_TRUE(ui.messages().contains(kMsgExcluirComEstorno));

    // A withholding row of the reversal stands for its whole movement.
    ui.clear();
    ui.yes();
    EXPECT_TRUE(g.excluir(idRetencao, false));
    EXPECT_EQ(contar(QStringLiteral("CODIGO = %1").arg(*estorno)), 0);
    ui.clear();
    ui.yes();
    EXPECT_TRUE(g.excluir(idPagamento));
    EXPECT_EQ(contar(), 0);
}

TEST_F(Pagamentos, DuasEstacoesGravandoJuntasFicamComCodigosDiferentes)
{
    ScriptedInteraction ui;
    empenho(kNemp + 1, "500.00", "022021");
    banco().execute(
        QStringLiteral(
            "insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, ORGAO, DATA, VALOR, MMAA, DATACAD, OPERADOR) "
            "values (9, :n, 1, '2021', '02001', '2021-02-05', 500, '022021', '2021-02-05', '52998224725')"),
        {{"n", kNemp + 1}});
    ui.yes();
    auto primeiro = pagamento("100.00", "100.00");
    ASSERT_TRUE(GravacaoPagamento(banco()).gravar(primeiro));

    // The other workstation is in the middle of its save: it has taken the
    // next code and holds the highest row until it commits.
    db::Database outra;
    outra.connect(caminhoBanco());
    db::Transaction t(outra);
    outra.value(QStringLiteral("select first 1 CODIGO from TBCAIXA order by CODIGO desc with lock"), {}, &t);
    const int codigoOutra = int(outra.value(QStringLiteral("select max(CODIGO) from TBCAIXA"), {}, &t).asInteger()) + 1;
    outra.execute(
        QStringLiteral(
            "insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, RD, OE, TPLANCAMENTO, DC, NEMP, PARCELA, "
            "VL_EMP, VALOR, DATAMOV, MMAA, RETENCAO, HISTORICO, DATACAD, OPERADOR) values (gen_id(GEN_SEQ_CAIXA, 1), "
            ":c, 60, 10, "
            "2, 1, 1, '-', :n, 1, 50, 50, '2021-02-10', '022021', 'N', 'OUTRA', '2021-02-10', '52998224725')"),
        {{"c", codigoOutra}, {"n", kNemp + 1}}, &t);

    std::optional<int> nosso;
    GravacaoPagamento g(banco());
    ui.yes();
    std::thread estacao([&] {
        auto p = pagamento("200.00", "200.00", 2);
        nosso = g.gravar(p);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.commit();
    estacao.join();
    ASSERT_TRUE(nosso);
    EXPECT_NE(*nosso, codigoOutra);
    EXPECT_EQ(*nosso, codigoOutra + 1);
}

} // namespace

} // namespace tavrin::test
