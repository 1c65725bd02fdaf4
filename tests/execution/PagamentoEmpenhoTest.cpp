// Budget payments on the 2021 fixture: commitment 1000001 of 1.000,00,
// liquidated on 05/02/2021, paid from bank account 10, with the unit's
// withholding accounts 61 (INSS, budget revenue) and 62 (IRRF, extra-budget).
#include "MovimentosTeste.h"

#include "core/CamposGravacao.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "execution/PagamentoEmpenho.h"
#include "reports/documentos/GuiaTesouraria.h"
#include "report/Render.h"
#include "shell/OfertaCodigos.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"

#include "EsperaOutraConexao.h"
#include "PdfTools.h"
#include "ResumoTabelasTeste.h"
#include "ScriptedInteraction.h"

#include <QTemporaryDir>

#include <atomic>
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
        fonteDoBanco("001");
    }

    // Bank account 10 holds `fonte` among its "Fontes Ultilizadas", the row
    // the chart window writes for it: what the payment's "FT Recurso" offers.
    static void fonteDoBanco(const char* fonte)
    {
        banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, :f, 'S')"),
                        {{"f", QString::fromLatin1(fonte)}});
    }

    // Liquidations hold their commitments: gone before the base empties them.
    void TearDown() override { limpar(); }
    static void limpar()
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBRETENCAO_UG", "TBTPPAGO", "TBRECEITACONTA"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }

    static void conta(int codigo, const char* tipo, const char* rp, const QString& nrec, const QString& sagres,
                      const char* retencao)
    {
        banco().execute(QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, "
                                       "CA, TIPOCONTA, TRANSFERENCIA, "
                                       "DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, "
                                       "RPEXERCICIO, NREC, SAGRESREC) "
                                       "values (:c, '2222', :d, 'S', :extra, 'C', 'A', :t, 0, '2021-01-01', :r, "
                                       "'012021', "
                                       "0, '52998224725', 0, 1, :rp, "
                                       ":nrec, :sagres)"),
                        {{"c", codigo},
                         {"d", codigo == 61 ? QStringLiteral("INSS") : QStringLiteral("IRRF")},
                         {"t", QString::fromLatin1(tipo)},
                         // A type-5 account is extra-budget, as the chart window keeps it.
                         {"extra", qstrcmp(tipo, "5") == 0 ? 1 : 0},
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

    // A payment line of 100,00 of parcel `parcela` written on another
    // workstation, inside its transaction `t`.
    static void gravarNaOutraEstacao(db::Database& outra, db::Transaction& t, int tpLancamento, int parcela)
    {
        const LinhaCaixa linha{{"ID", outra.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t)},
                               {"CODCONTA", 10},
                               {"CHAVE", 60},
                               {"RD", 2},
                               {"OE", 1},
                               {"TPLANCAMENTO", tpLancamento},
                               {"DC", QStringLiteral("-")},
                               {"NEMP", kNemp},
                               {"PARCELA", parcela},
                               {"VL_EMP", dinheiro("100.00")},
                               {"VALOR", dinheiro("100.00")},
                               {"DATAMOV", QDate(2021, 2, 10)},
                               {"MMAA", QStringLiteral("022021")},
                               {"RETENCAO", QStringLiteral("N")},
                               {"HISTORICO", kHistorico},
                               {"TPPAGO", QStringLiteral("001")},
                               {"DETALHE_FT", QStringLiteral("0000")},
                               {"FT_EXERCICIO", 1},
                               {"FORNECEDOR", QStringLiteral("11222333000181")},
                               {"CHEQUE", QStringLiteral("000123")},
                               {"DATACAD", QDate(2021, 2, 10)},
                               {"OPERADOR", QStringLiteral("52998224725")}};
        gravarLinhasCaixa(outra, t, {linha});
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
    EXPECT_EQ(ui.messages(), QStringList{kMsgSomaRetencoesInvalida +
                                         QStringLiteral("\nFaltam 10,00 a distribuir entre as retenções.")});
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
    EXPECT_EQ(ui.messages(), QStringList{kMsgSomaRetencoesInvalida +
                                         QStringLiteral("\nFaltam 150,00 a distribuir entre as retenções.")});
    // A negative line that would make the total close is no withholding.
    EXPECT_FALSE(fecharRetencoes(dinheiro("1000.00"), dinheiro("850.00"), grade("200.00", "-50.00")));
    const auto ok = fecharRetencoes(dinheiro("1000.00"), dinheiro("850.00"), grade("100.00", "50.00"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->size(), 2u);
}

// A net below the gross with no withholding account linked to the managing
// unit: the grid is never opened (it would have no line to fill), the
// message names where to link the accounts and nothing is written.
TEST_F(Pagamentos, SemContaDeRetencaoVinculadaVoltaAoPagamentoSemGravar)
{
    banco().execute(QStringLiteral("delete from TBRETENCAO_UG"));
    ScriptedInteraction ui;
    GravacaoPagamento g(banco());
    auto p = pagamento("1000.00", "850.00");
    bool gradeAberta = false;
    EXPECT_FALSE(g.gravar(p, [&gradeAberta](const std::vector<LinhaRetencao>&) {
        gradeAberta = true;
        return std::optional<std::vector<LinhaRetencao>>();
    }));
    EXPECT_FALSE(gradeAberta);
    EXPECT_EQ(ui.messages(), QStringList{kMsgSemContasRetencao.arg(QStringLiteral("201001"))});
    EXPECT_TRUE(kMsgSemContasRetencao.contains(QStringLiteral("\"Relac. Retenção UG\"")));
    EXPECT_EQ(contar(), 0);
}

// The refusal names what is left to spread over the lines, a cent under,
// at and over the 150,00 between gross 1.000,00 and net 850,00.
TEST_F(Pagamentos, RecusaDaGradeDizQuantoFaltaOuSobra)
{
    const struct {
        const char *linha1, *linha2, *recusa;
    } casos[] = {
        {"100.00", "49.99", "Soma dos valores inválido.\nFaltam 0,01 a distribuir entre as retenções."},
        {"100.00", "50.00", ""},
        {"100.00", "50.01", "Soma dos valores inválido.\nAs retenções passam 0,01 do valor a distribuir."},
        {"0.00", "0.00", "Soma dos valores inválido.\nFaltam 150,00 a distribuir entre as retenções."},
        {"1000.00", "0.00", "Soma dos valores inválido.\nAs retenções passam 850,00 do valor a distribuir."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(recusaRetencoes(dinheiro("1000.00"), dinheiro("850.00"), grade(c.linha1, c.linha2)),
                  QString::fromUtf8(c.recusa))
            << c.linha1 << " + " << c.linha2;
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
    // The date as the operator reads it, day first.
    EXPECT_TRUE(ui.messages().join(u'|').contains(u"até a data 10/02/2021 é menor"))
        << ui.messages().join(u'|').toStdString();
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

// A save started with a field still focused: each value its field would
// refuse is refused by the save, with the field's message, and nothing is stored.
TEST_F(Pagamentos, AGravacaoConfereCadaCampoElaMesma)
{
    const struct {
        const char* caso;
        std::function<void(Pagamento&)> muda;
        QString mensagem;
    } casos[] = {
        {"bruto de três casas", [](Pagamento& p) { p.VL_EMP = p.VALOR = Currency::fromRaw(1000050); },
         kMsgValorCasasDecimais},
        {"base do INSS de três casas", [](Pagamento& p) { p.VIBINSS = Currency::fromRaw(5); }, kMsgValorCasasDecimais},
        {"data do ano seguinte", [](Pagamento& p) { p.DATAMOV = QDate(2022, 2, 10); },
         checarDataCompetencia(QDate(2022, 2, 10), QStringLiteral("022021"))},
        {"data antes da liquidação", [](Pagamento& p) { p.DATAMOV = QDate(2021, 2, 4); },
         QStringLiteral("A data deve ser maior ou igual que a data da Liquidação.\rData da Liquidação: 05/02/2021")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ScriptedInteraction ui;
        ui.yes();
        auto p = pagamento("100.00", "100.00");
        c.muda(p);
        EXPECT_FALSE(GravacaoPagamento(banco()).gravar(p));
        EXPECT_TRUE(ui.messages().contains(c.mensagem)) << ui.messages().join(u'|').toStdString();
        EXPECT_EQ(ui.messages().last(), kMsgCamposObrigatorios);
        EXPECT_EQ(contar(), 0);
    }
}

// The rules of a cash row, as the window's save reads them: the account a
// payment leaves is a bank account of the session's work group, and its
// history has 50 characters at least. Nothing is stored for a refused row.
TEST_F(Pagamentos, ContaBancariaDoGrupoEHistoricoDeCinquentaCaracteres)
{
    const QString cinquenta = QStringLiteral("PAGAMENTO DO EMPENHO 1000001 CONFORME NOTA FISCAL.");
    ASSERT_EQ(cinquenta.size(), 50);
    const struct {
        const char* caso;
        std::function<void(Pagamento&)> muda;
        QStringList mensagens; // empty: stored
    } casos[] = {
        {"conta de receita", [](Pagamento& p) { p.CODCONTA = 20; }, {kMsgContaNaoBancaria.arg(20)}},
        {"conta extraorçamentária", [](Pagamento& p) { p.CODCONTA = 50; }, {kMsgContaNaoBancaria.arg(50)}},
        {"banco de outro grupo", [](Pagamento& p) { p.CODCONTA = 30; }, {kMsgBancoOutroGrupo.arg(30).arg(1)}},
        {"histórico de 5",
         [](Pagamento& p) { p.HISTORICO = QStringLiteral("PAGTO"); },
         {kMsgHistoricoPagamentoCurto, kMsgCamposObrigatorios}},
        {"histórico de 49",
         [&](Pagamento& p) { p.HISTORICO = cinquenta.left(49); },
         {kMsgHistoricoPagamentoCurto, kMsgCamposObrigatorios}},
        {"histórico de 50", [&](Pagamento& p) { p.HISTORICO = cinquenta; }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        ScriptedInteraction ui;
        ui.yes();
        auto p = pagamento("100.00", "100.00");
        c.muda(p);
        const auto codigo = GravacaoPagamento(banco()).gravar(p);
        EXPECT_EQ(codigo.has_value(), c.mensagens.isEmpty());
        EXPECT_EQ(ui.messages(), c.mensagens);
        EXPECT_EQ(contar(), c.mensagens.isEmpty() ? 1 : 0);
    }
}

// "FT Recurso" takes only a fonte the paying bank holds now (an active link
// of its "Fontes Ultilizadas"): one held inactive, or one the year lacks, is
// refused naming the field, every table as it was; the fonte the bank holds
// is stored.
TEST_F(Pagamentos, FtRecursoSoDasFontesQueOBancoTem)
{
    banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '002', 'N')"));
    const struct {
        const char* fonte;
        bool existe; // in the year's fontes
    } recusadas[] = {{"002", true}, {"999", false}};
    for (const auto& c : recusadas) {
        SCOPED_TRACE(c.fonte);
        const auto antes = resumoTabelasBanco(banco());
        ScriptedInteraction ui;
        ui.yes();
        auto p = pagamento("100.00", "100.00");
        p.TPPAGO = QString::fromLatin1(c.fonte);
        EXPECT_FALSE(GravacaoPagamento(banco()).gravar(p));
        EXPECT_EQ(ui.messages(), QStringList{msgCodigoForaDaOferta(QStringLiteral("FT Recurso"), p.TPPAGO,
                                                                   ofertaFontesDaConta(), c.existe)});
        EXPECT_TRUE(resumoTabelasBanco(banco()) == antes);
    }
    ScriptedInteraction ui;
    ui.yes();
    auto p = pagamento("100.00", "100.00");
    const auto codigo = GravacaoPagamento(banco()).gravar(p);
    ASSERT_TRUE(codigo) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("CODIGO = %1 and RD = 2 and TPPAGO = '001'").arg(*codigo)), 1);
}

// A road with no session (the month's import) reads the same rules of a
// cash row: the work group of a payment is its commitment's (organ 02001,
// group 1); each broken rule names its column and value.
TEST_F(Pagamentos, RegrasDaLinhaDeCaixaSemGrupoDeSessao)
{
    const db::Params valida{{"RD", 2},
                            {"OE", 1},
                            {"CODCONTA", 10},
                            {"CHAVE", 60},
                            {"TPLANCAMENTO", 1},
                            {"RETENCAO", QStringLiteral("N")},
                            {"NEMP", kNemp},
                            {"MMAA", QStringLiteral("022021")},
                            {"DATANF", QDate(2021, 2, 28)},
                            {"HISTORICO", kHistorico},
                            {"PARCELA", 1},
                            {"VL_EMP", dinheiro("100.00")},
                            {"VALOR", dinheiro("100.00")},
                            {"TPPAGO", QStringLiteral("001")},
                            {"DETALHE_FT", QStringLiteral("0000")},
                            {"FT_EXERCICIO", 1},
                            {"FORNECEDOR", QStringLiteral("11222333000181")},
                            {"CHEQUE", QStringLiteral("000123")}};
    const struct {
        const char* coluna;
        db::Value valor;
        const char* regra; // "": passes
        QString mensagem;
    } casos[] = {
        {"CODCONTA", 10, "", {}},
        {"CODCONTA", 20, "caixa.conta-bancaria", kMsgContaNaoBancaria.arg(20)},
        {"CODCONTA", 30, "caixa.banco-do-grupo", kMsgBancoOutroGrupo.arg(30).arg(1)},
        {"TPLANCAMENTO", 2, "", {}},
        {"TPLANCAMENTO", 9, "caixa.tipo-lancamento", kMsgTipoLancamentoCaixa.arg(9)},
        {"RETENCAO", QStringLiteral("X"), "caixa.retencao", kMsgRetencaoCaixa.arg(QStringLiteral("X"))},
        {"DATANF", QDate(2021, 3, 1), "caixa.nota-na-competencia", kMsgNotaAposCompetencia},
        {"DATANF", QDate(2000, 1, 1), "", {}},
        {"DATANF", QDate(1999, 12, 31), "caixa.ano-da-nota", kMsgAnoNotaInvalido},
        {"HISTORICO", QStringLiteral("PAGTO"), "caixa.historico-do-pagamento", kMsgHistoricoPagamentoCurto},
    };
    for (const auto& c : casos) {
        db::Params linha = valida;
        for (auto& [nome, v] : linha)
            if (nome == QLatin1String(c.coluna))
                v = c.valor;
        SCOPED_TRACE(std::string(c.coluna) + " " + c.valor.asString().toStdString());
        const auto falha = regras::conferirLinhaCaixa(banco(), nullptr, linha, 0);
        if (!*c.regra) {
            EXPECT_FALSE(falha) << falha->regra.toStdString();
            continue;
        }
        ASSERT_TRUE(falha);
        EXPECT_EQ(falha->regra, QString::fromLatin1(c.regra));
        EXPECT_EQ(falha->coluna, QString::fromLatin1(c.coluna));
        EXPECT_EQ(falha->mensagem, c.mensagem);
    }
}

// A required field left empty is named at once, alone: no rule that reads
// it (the liquidations up to a blank date) speaks first, nothing is stored.
TEST_F(Pagamentos, UmCampoObrigatorioVazioENomeadoSozinho)
{
    const struct {
        const char* campo;
        std::function<void(Pagamento&)> esvazia;
    } casos[] = {
        {"Número", [](Pagamento& p) { p.NEMP = 0; }},
        {"Parcela", [](Pagamento& p) { p.PARCELA = 0; }},
        {"Conta", [](Pagamento& p) { p.CODCONTA = 0; }},
        {"FT Recurso", [](Pagamento& p) { p.TPPAGO.clear(); }},
        {"Valor Bruto R$", [](Pagamento& p) { p.VL_EMP = Currency(); }},
        {"Data", [](Pagamento& p) { p.DATAMOV = {}; }},
        {"Cheque ou Deb. Automatico", [](Pagamento& p) { p.CHEQUE.clear(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        ScriptedInteraction ui;
        ui.yes();
        auto p = pagamento("100.00", "100.00");
        c.esvazia(p);
        EXPECT_FALSE(GravacaoPagamento(banco()).gravar(p));
        EXPECT_EQ(ui.messages(), QStringList{msgCampoVazioPagamento(QString::fromUtf8(c.campo))});
        EXPECT_EQ(contar(), 0);
    }
}

TEST_F(Pagamentos, SaldoBancarioBloqueadoOuAvisado)
{
    Caixa receita; // 300,00 into bank 10
    receita.valor = QStringLiteral("300.00");
    caixa(receita);
    ScriptedInteraction ui;
    GravacaoPagamento g(banco());
    EXPECT_TRUE(g.conferirSaldoBanco(10, dinheiro("850.00")));
    EXPECT_EQ(ui.messages(), QStringList{kMsgSaldoNegativo + QStringLiteral("-550,00)")});
    ui.clear();
    bloquearSaldo(true);
    EXPECT_FALSE(g.conferirSaldoBanco(10, dinheiro("850.00")));
    EXPECT_FALSE(g.conferirSaldoBanco(10, dinheiro("300.01")));
    EXPECT_EQ(ui.messages(), QStringList(2, kMsgSaldoBloqueado + QStringLiteral("300,00)")));
    ui.clear();
    EXPECT_TRUE(g.conferirSaldoBanco(10, dinheiro("300.00")));
    EXPECT_TRUE(ui.messages().isEmpty());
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

TEST_F(Pagamentos, PagamentoEReceitaGravadosJuntosEmDuasEstacoesTemCodigosDiferentes)
{
    ScriptedInteraction ui;
    ui.yes();
    auto primeiro = pagamento("100.00", "100.00");
    ASSERT_TRUE(GravacaoPagamento(banco()).gravar(primeiro));

    // The other workstation is in the middle of a revenue receipt: it has
    // taken the next code through the cash numbering and holds it until it
    // commits. Its bank account holds its fonte (the fixture's), account 20
    // collects IPTU.
    banco().execute(QStringLiteral("update TBPCONTAS set NREC = '1112500000' where CODIGO = 20"));
    db::Database outra;
    outra.connect(caminhoBanco());
    db::Transaction t(outra);
    const LinhaCaixa receita{{"ID", outra.nextValue(QStringLiteral("GEN_SEQ_CAIXA"), &t)},
                             {"CODCONTA", 10},
                             {"CHAVE", 20},
                             {"RD", 1},
                             {"OE", 1},
                             {"TPLANCAMENTO", 1},
                             {"DC", QStringLiteral("+")},
                             {"CODRECEITA", QStringLiteral("1112500000")},
                             {"VALOR", dinheiro("50.00")},
                             {"DATAMOV", QDate(2021, 2, 10)},
                             {"MMAA", QStringLiteral("022021")},
                             {"RETENCAO", QStringLiteral("N")},
                             {"HISTORICO", QStringLiteral("RECEITA DA OUTRA ESTACAO")},
                             {"TPPAGO", QStringLiteral("001")},
                             {"DETALHE_FT", QStringLiteral("0000")},
                             {"FT_EXERCICIO", 1},
                             {"TIPO_LAN_REC", 1},
                             {"FORNECEDOR", QStringLiteral("11222333000181")},
                             {"DATACAD", QDate(2021, 2, 10)},
                             {"OPERADOR", QStringLiteral("52998224725")}};
    const int codigoOutra = gravarLinhasCaixa(outra, t, {receita}).at(0);

    std::optional<int> nosso;
    GravacaoPagamento g(banco());
    ui.yes();
    std::thread estacao([&] {
        auto p = pagamento("200.00", "200.00", 2);
        nosso = g.gravar(p);
    });
    EXPECT_TRUE(esperarOutraConexao(outra, kTravaLinhaControle));
    t.commit();
    estacao.join();
    ASSERT_TRUE(nosso);
    EXPECT_EQ(*nosso, codigoOutra + 1);
    EXPECT_EQ(contar(QStringLiteral("CODIGO = %1").arg(codigoOutra)), 1);
}

// The other workstation writes the same instalment (a payment, or a
// reversal of the paid one) and holds the cash lock while ours saves a
// payment, a reversal or deletes the payment: the checks made before the
// lock passed, the ones under it refuse.
TEST_F(Pagamentos, ParcelaGravadaNaOutraEstacaoDuranteAGravacaoEhRecusada)
{
    const struct {
        const char* caso;
        int tpLancamento; // of the other workstation's row
        QString mensagem;
        int linhasDaParcela;
    } casos[] = {{"pagamento", 1, kMsgParcelaJaCadastrada, 1},
                 {"estorno", 2, QStringLiteral("Esta parcela já foi estornada."), 2},
                 {"exclusao", 2, kMsgExcluirComEstorno, 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        ScriptedInteraction ui;
        GravacaoPagamento g(banco());
        int idPagamento = 0;
        if (c.tpLancamento == 2) {
            ui.yes();
            auto p = pagamento("100.00", "100.00");
            ASSERT_TRUE(g.gravar(p));
            idPagamento = int(banco().value(QStringLiteral("select ID from TBCAIXA where RD = 2")).asInteger());
        }
        db::Database outra;
        outra.connect(caminhoBanco());
        db::Transaction t(outra);
        gravarNaOutraEstacao(outra, t, c.tpLancamento, 1);

        ui.clear();
        ui.yes();
        std::optional<int> nosso;
        std::thread estacao([&] {
            if (c.tpLancamento == 1) {
                auto p = pagamento("100.00", "100.00");
                nosso = g.gravar(p);
            } else if (c.mensagem == kMsgExcluirComEstorno) {
                if (g.excluir(idPagamento))
                    nosso = idPagamento;
            } else {
                nosso = g.estornar(kNemp, 1, QDate(2021, 2, 10),
                                   QStringLiteral("ESTORNOR DO PAGAMENTO DO EMPENHO 1000001, PELO MOTIVO DE  "
                                                  "PAGAMENTO EM DUPLICIDADE"));
            }
        });
        EXPECT_TRUE(esperarOutraConexao(outra, kTravaLinhaControle));
        t.commit();
        estacao.join();
        EXPECT_FALSE(nosso);
        EXPECT_EQ(ui.messages().last(), c.mensagem);
        EXPECT_EQ(contar(QStringLiteral("NEMP = %1 and PARCELA = 1").arg(kNemp)), c.linhasDaParcela);
    }
}

// A liquidation reversal saved on another workstation while a payment is
// being written takes the commitment's lock: the payment waits for it and
// is then refused, since the liquidation no longer covers it.
TEST_F(Pagamentos, EstornoDaLiquidacaoNaOutraEstacaoRecusaOPagamento)
{
    db::Database outra;
    outra.connect(caminhoBanco());
    auto t = std::make_unique<db::Transaction>(outra);
    outra.value(QStringLiteral("select NEMP from TBEMPENHO where NEMP = :n with lock"), {{"n", kNemp}}, t.get());
    outra.execute(QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, "
                                 "MMAA, MOTIVO, DATACAD, OPERADOR) values (1, :n, '02001', 1, 1, '2021-02-06', 950, "
                                 "'022021', 'MOTIVO', current_date, '52998224725')"),
                  {{"n", kNemp}}, t.get());
    ScriptedInteraction ui;
    ui.yes();
    GravacaoPagamento g(banco());
    std::atomic<int> gravou{-1};
    std::thread estacao([&] {
        auto p = pagamento("100.00", "100.00");
        gravou = g.gravar(p) ? 1 : 0;
    });
    // Waiting on the commitment the other one holds.
    EXPECT_TRUE(esperarOutraConexao(outra, kTravaEmpenho));
    EXPECT_EQ(gravou.load(), -1);
    t->commit();
    estacao.join();
    EXPECT_EQ(gravou.load(), 0);
    EXPECT_EQ(contar(), 0);
}

// With the balance blocked, a payment that fitted the account when its net
// was typed is refused at the save when the other workstation's payment
// from the same account, committed while ours waited, took the balance.
TEST_F(Pagamentos, SaldoBloqueadoValeEntreEstacoes)
{
    Caixa receita;
    receita.valor = QStringLiteral("150.00");
    caixa(receita);
    bloquearSaldo(true);
    db::Database outra;
    outra.connect(caminhoBanco());
    db::Transaction t(outra);
    gravarNaOutraEstacao(outra, t, 1, 2);

    ScriptedInteraction ui;
    ui.yes();
    GravacaoPagamento g(banco());
    std::optional<int> nosso;
    std::thread estacao([&] {
        auto p = pagamento("100.00", "100.00");
        nosso = g.gravar(p);
    });
    EXPECT_TRUE(esperarOutraConexao(outra, kTravaLinhaControle));
    t.commit();
    estacao.join();
    EXPECT_FALSE(nosso);
    EXPECT_EQ(ui.messages().last(), kMsgSaldoBloqueado + QStringLiteral("50,00)"));
    EXPECT_EQ(contar(QStringLiteral("RD = 2")), 1);

    // Not blocked: the same payment goes through (the warning was the field's).
    bloquearSaldo(false);
    ui.clear();
    ui.yes();
    auto p = pagamento("100.00", "100.00");
    EXPECT_TRUE(g.gravar(p));
}

TEST_F(Pagamentos, RetencaoOrcamentariaLigaFonteEReceitaNaConta)
{
    // Revenue code of the withholding, the payment's resource: the resource
    // of the withholding row and the link the bank account gets.
    const struct {
        const char* receita;
        const char* fontePagamento;
        const char* fonteRetencao;
        const char* ativa; // of the link the save adds to account 10; "" none added
    } casos[] = {
        {"1112500000", "100", "001", "N"},
        {"1240000000", "100", "620", "S"},
        {"1112500000", "111", "111", ""},
        {"1321000000", "100", "100", ""},
        // Contributions of 12 other than 124 (the servants' RPPS
        // contribution) keep the payment's resource: only the lighting
        // contribution goes to 620.
        {"1218011101", "100", "100", ""},
        {"1215011100", "001", "001", ""},
        {"1240011100", "001", "620", "S"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.receita + std::string(" ") + c.fontePagamento);
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        banco().execute(QStringLiteral("delete from TBTPPAGO"));
        banco().execute(QStringLiteral("delete from TBRECEITACONTA"));
        fonteDoBanco(c.fontePagamento);
        banco().execute(QStringLiteral("update TBPCONTAS set NREC = :r where CODIGO = 61"),
                        {{"r", QString::fromLatin1(c.receita)}});
        ScriptedInteraction ui;
        ui.yes();
        auto p = pagamento("1000.00", "850.00");
        p.TPPAGO = QString::fromLatin1(c.fontePagamento);
        const auto codigo = GravacaoPagamento(banco()).gravar(p, grade("110.00", "40.00"));
        ASSERT_TRUE(codigo);
        EXPECT_EQ(
            banco()
                .value(QStringLiteral("select TPPAGO from TBCAIXA where CODIGO = :c and CHAVE = 61"), {{"c", *codigo}})
                .asString(),
            QString::fromLatin1(c.fonteRetencao));
        // The extra-budget withholding keeps the payment's resource.
        EXPECT_EQ(
            banco()
                .value(QStringLiteral("select TPPAGO from TBCAIXA where CODIGO = :c and CHAVE = 62"), {{"c", *codigo}})
                .asString(),
            QString::fromLatin1(c.fontePagamento));
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select list(ATIVA) from TBTPPAGO where PCONTAS = 10 and TPPAGO <> :f"),
                             {{"f", QString::fromLatin1(c.fontePagamento)}})
                      .asString(),
                  QString::fromLatin1(c.ativa));
        EXPECT_EQ(banco()
                      .value(QStringLiteral("select count(*) from TBRECEITACONTA where CONTA = 10 and RECEITA = :r "
                                            "and ANO = '2021' and UND_GESTORA = '201001'"),
                             {{"r", QString::fromLatin1(c.receita)}})
                      .asInteger(),
                  1);
    }
}

TEST_F(Pagamentos, AlteracaoMudaSoOsTextosEAsRetencoesAcompanham)
{
    ScriptedInteraction ui;
    GravacaoPagamento g(banco());
    ui.yes();
    auto p = pagamento("1000.00", "850.00");
    const auto codigo = g.gravar(p, grade("110.00", "40.00"));
    ASSERT_TRUE(codigo);
    auto id = [&](int rd) {
        return int(banco()
                       .value(QStringLiteral("select first 1 ID from TBCAIXA where CODIGO = :c and RD = :rd"),
                              {{"c", *codigo}, {"rd", rd}})
                       .asInteger());
    };

    ui.clear();
    EXPECT_FALSE(g.abrirAlteracao(id(1)));
    EXPECT_EQ(ui.messages(), QStringList{kMsgEdicaoRetencao});

    ui.clear();
    auto a = g.abrirAlteracao(id(2));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->VL_EMP, dinheiro("1000.00"));
    a->CHEQUE = QStringLiteral("000999");
    a->ORIGINALRETIFIC = 2;
    a->HISTORICO = kHistorico + QStringLiteral(" CORRIGIDO");
    // Account, date and amounts are not the alteration's to change.
    a->CODCONTA = 11;
    a->DATAMOV = QDate(2021, 2, 12);
    a->VL_EMP = dinheiro("1.00");
    ui.yes();
    ASSERT_TRUE(g.alterar(*a));
    EXPECT_EQ(contar(QStringLiteral("CODIGO = %1 and RD = 2 and CHEQUE = '000999' and CODCONTA = 10 and VL_EMP = 1000 "
                                    "and DATAMOV = '2021-02-10' and HISTORICO like '%CORRIGIDO'")
                         .arg(*codigo)),
              1);
    EXPECT_EQ(contar(QStringLiteral("CODIGO = %1 and RD = 1 and ORIGINALRETIFIC = 2 and CODCONTA = 10").arg(*codigo)),
              2);

    // Dated on or before the date sent to the audit court: frozen.
    ctx().DataEnvioTCE = QStringLiteral("28/02/2021");
    ui.clear();
    EXPECT_FALSE(g.abrirAlteracao(id(2)));
    EXPECT_EQ(ui.messages(), QStringList{kMsgAlteracaoTce});
}

TEST_F(Pagamentos, NotaFiscalDaLiquidacaoEscolhidaEExigida)
{
    ScriptedInteraction ui;
    GravacaoPagamento g(banco());
    banco().execute(QStringLiteral("update TBLIQUIDACAO set VALOR = 500, NUMERONF = 'NF10', SERIENF = 'A', "
                                   "DATANF = '2021-02-01'"));
    liquidacao(2, "500.00", QDate(2021, 2, 6));
    banco().execute(QStringLiteral(
        "update TBLIQUIDACAO set NUMERONF = 'NF20', SERIENF = 'B', DATANF = '2021-02-03' where CODIGO = 2"));
    // Two invoices: the user picks the second.
    ui.choose(1).yes();
    auto p = pagamento("300.00", "300.00");
    const auto codigo = g.gravar(p);
    ASSERT_TRUE(codigo);
    EXPECT_EQ(contar(QStringLiteral("CODIGO = %1 and NUMERONF = 'NF20' and SERIENF = 'B' and DATANF = '2021-02-03'")
                         .arg(*codigo)),
              1);

    // A material expense that calls for an invoice, none in the liquidations.
    banco().execute(QStringLiteral("update TBLIQUIDACAO set NUMERONF = null, SERIENF = null, DATANF = null"));
    banco().execute(QStringLiteral("update TBEMPENHO set SUBELEMENTO = '001' where NEMP = :n"), {{"n", kNemp}});
    ui.clear();
    auto sem = pagamento("100.00", "100.00", 2);
    EXPECT_FALSE(g.gravar(sem));
    EXPECT_TRUE(ui.messages().contains(kMsgNotaPagamentoObrigatoria));
    EXPECT_EQ(contar(), 1);
}

// The invoice the payment takes from its liquidation is dated in the
// competência or before it, and not before 2000; otherwise the save names it
// and writes nothing.
TEST_F(Pagamentos, DataDaNotaFiscalDaLiquidacao)
{
    const struct {
        const char* data;
        const char* mensagem; // "" none
    } casos[] = {
        {"2021-02-01", ""},
        {"2021-01-31", ""},
        {"2000-01-01", ""},
        {"2021-03-01", "A Data da Nota Fiscal está maior que a competência ativa"},
        {"2022-01-15", "A Data da Nota Fiscal está maior que a competência ativa"},
        {"1999-12-31", "Ano da data da nota fiscal está inválido."},
    };
    int parcela = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data);
        const int antes = contar();
        banco().execute(
            QStringLiteral("update TBLIQUIDACAO set VALOR = 500, NUMERONF = 'NF10', SERIENF = 'A', DATANF = :d"),
            {{"d", QString::fromLatin1(c.data)}});
        ScriptedInteraction ui;
        ui.yes();
        auto p = pagamento("100.00", "100.00", parcela + 1);
        const auto codigo = GravacaoPagamento(banco()).gravar(p);
        if (codigo)
            ++parcela;
        if (*c.mensagem) {
            EXPECT_FALSE(codigo);
            EXPECT_TRUE(ui.messages().contains(QString::fromUtf8(c.mensagem)))
                << ui.messages().join(u'|').toStdString();
            EXPECT_EQ(contar(), antes);
        } else {
            ASSERT_TRUE(codigo) << ui.messages().join(u'|').toStdString();
            EXPECT_EQ(
                contar(QStringLiteral("CODIGO = %1 and DATANF = '%2'").arg(*codigo).arg(QString::fromLatin1(c.data))),
                1);
        }
    }
}

TEST_F(Pagamentos, DataDoPagamento)
{
    const struct {
        const char* data;
        const char* envioTce;
        const char* processamento;
        bool aceita;
        const char* mensagem; // the start of the one message shown; "" none
    } casos[] = {
        {"10/02/2021", "", "", true, ""},
        {"10/03/2021", "", "", false, "A data deve estar na competência ativa.\rCompetência Ativa: 022021"},
        {"03/02/2021", "", "", false,
         "A data deve ser maior ou igual que a data da Liquidação.\rData da Liquidação: "
         "05/02/2021"},
        {"10/02/2021", "10/02/2021", "", false, "Não é possível fazer despesas nesta data"},
        {"10/02/2021", "", "11/02/2021", false, "A data da despesa 10/02/2021 é inferior a data de processamento"},
        {"20/02/2021", "", "", false, "A data de lançamento 20/02/2021 não pode ser maior que a data atual 15/02/2021"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data);
        ctx().DataEnvioTCE = QString::fromLatin1(c.envioTce);
        ctx().DataProcessamento = QString::fromLatin1(c.processamento);
        ScriptedInteraction ui;
        EXPECT_EQ(GravacaoPagamento(banco()).conferirData(
                      kNemp, QDate::fromString(QString::fromLatin1(c.data), u"dd/MM/yyyy"), QDate(2021, 2, 15)),
                  c.aceita);
        if (*c.mensagem) {
            ASSERT_EQ(ui.messages().size(), 1) << ui.messages().join(u'|').toStdString();
            EXPECT_TRUE(ui.messages()[0].startsWith(QString::fromUtf8(c.mensagem))) << ui.messages()[0].toStdString();
        } else {
            EXPECT_TRUE(ui.messages().isEmpty());
        }
    }
    ctx().DataProcessamento.clear();
}

TEST_F(Pagamentos, SituacaoPedeLiquidacaoEBaseSefip)
{
    GravacaoPagamento g(banco());
    auto s = g.situacao(kNemp);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->liquidado, dinheiro("1000.00"));
    EXPECT_FALSE(s->precisaLiquidar());
    EXPECT_FALSE(s->temBaseSefip());
    // Nothing liquidated: the form asks for the liquidation first.
    empenho(kNemp + 1, "300.00", "022021", QStringLiteral("3390360000"));
    s = g.situacao(kNemp + 1);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->precisaLiquidar());
    EXPECT_TRUE(s->temBaseSefip());
    EXPECT_EQ(s->ultimaParcela, 0);
}

TEST_F(Pagamentos, FontesOferecidasPelaConta)
{
    banco().execute(QStringLiteral("delete from TBTPPAGO"));
    banco().execute(QStringLiteral("delete from TBFONTE where CODIGO in ('901', '902')"));
    for (const char* f : {"901", "902"})
        banco().execute(QStringLiteral("insert into TBFONTE (CODIGO, DESCR, VERSAO) values (:c, 'FONTE', '1')"),
                        {{"c", QString::fromLatin1(f)}});
    banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '901', 'S')"));
    banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, '902', 'N')"));
    ctx().VersaoFonte = QStringLiteral("1");
    const QString estadoAntes = ctx().TituloEstado;
    const struct {
        const char* estado;
        const char* fonteEmpenho;
        bool alteracao;
        QStringList fontes;
    } casos[] = {
        {"ESTADO DO RIO GRANDE DO NORTE", "902", false, {QStringLiteral("901")}},
        {"ESTADO DA PARAÍBA", "901", false, {QStringLiteral("901")}},
        {"ESTADO DA PARAÍBA", "902", false, {}},
        {"ESTADO DA PARAÍBA", "902", true, {QStringLiteral("902")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.estado) + " " + c.fonteEmpenho);
        ctx().TituloEstado = QString::fromUtf8(c.estado);
        EXPECT_EQ(fontesDaConta(banco(), 10, QString::fromLatin1(c.fonteEmpenho), c.alteracao), c.fontes);
    }
    ctx().TituloEstado = estadoAntes;
    banco().execute(QStringLiteral("delete from TBTPPAGO"));
    banco().execute(QStringLiteral("delete from TBFONTE where CODIGO in ('901', '902')"));
}

TEST_F(Pagamentos, EmpenhoDeOutroGrupoNaoEhEncontrado)
{
    ScriptedInteraction ui;
    empenho(3000001, "500.00", "022021");
    empenho(kNemp + 1, "500.00", "032021");
    GravacaoPagamento g(banco());
    EXPECT_FALSE(g.situacao(3000001));
    EXPECT_FALSE(g.situacao(kNemp + 1));
    ASSERT_TRUE(g.situacao(kNemp));
    EXPECT_EQ(g.situacao(kNemp)->saldoAPagar(), dinheiro("1000.00"));
}

TEST_F(Pagamentos, ConferenciaDasRetencoesApontaPagamentoIncompleto)
{
    ScriptedInteraction ui;
    // A payment of 1.000,00 that left the bank with 850,00 and no withholding row.
    banco().execute(QStringLiteral(
        "insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, RD, OE, TPLANCAMENTO, DC, NEMP, PARCELA, VL_EMP, VALOR, "
        "DATAMOV, MMAA, RETENCAO, HISTORICO, DATACAD, OPERADOR) values (gen_id(GEN_SEQ_CAIXA, 1), 77, 60, 10, 2, 1, 1, "
        "'-', 1000001, 1, 1000, 850, '2021-02-09', '022021', 'N', 'X', '2021-02-09', '52998224725')"));
    const QStringList linhas = conferirRetencoesGravadas(banco());
    EXPECT_EQ(linhas, QStringList{QStringLiteral("Controle de Pgto: 000077  Empenho: 1000001  Data Pgto: 09/02/2021")});
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].startsWith(
        QStringLiteral("O Sistema localizou inconsitência na retenção do pagamento do seguinte empenho: \r")));

    // A complete movement is not listed.
    banco().execute(QStringLiteral("delete from TBCAIXA"));
    ui.clear();
    ui.yes();
    auto p = pagamento("1000.00", "850.00");
    ASSERT_TRUE(GravacaoPagamento(banco()).gravar(p, grade("110.00", "40.00")));
    EXPECT_TRUE(conferirRetencoesGravadas(banco()).isEmpty());
}

TEST_F(Pagamentos, ListaMostraOsMovimentosDoModoComBuscaEOrdem)
{
    ScriptedInteraction ui;
    GravacaoPagamento g(banco());
    ui.yes();
    auto p = pagamento("1000.00", "850.00");
    const auto codigo = g.gravar(p, grade("110.00", "40.00"));
    ASSERT_TRUE(codigo);
    auto abrir = [](const FiltroPagamentos& f) {
        const auto c = consultaListaPagamentos(f);
        db::Query q(banco());
        q.setSql(c.sql);
        q.bind(c.params);
        q.open();
        std::vector<std::pair<int, int>> linhas; // CODIGO, RD
        for (q.first(); !q.eof(); q.next())
            linhas.emplace_back(int(q.field(QStringLiteral("CODIGO")).asInteger()),
                                int(q.field(QStringLiteral("RD")).asInteger()));
        return linhas;
    };
    FiltroPagamentos f;
    f.competencia = QStringLiteral("022021");
    f.grupoTrabalho = 1;
    // The payment first, then the revenue rows of its movement.
    const auto todas = abrir(f);
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_EQ(todas[0], std::pair(*codigo, 2));
    EXPECT_EQ(todas[1].second, 1);

    const struct {
        BuscaPagamentos busca;
        QString texto;
        std::size_t linhas;
    } buscas[] = {
        {BuscaPagamentos::Controle, QString::number(*codigo), 3},
        {BuscaPagamentos::Controle, QString::number(*codigo + 1), 0},
        {BuscaPagamentos::Cheque, QStringLiteral("000123"), 1},
        {BuscaPagamentos::Empenho, QString::number(kNemp), 3},
        {BuscaPagamentos::Conta, QStringLiteral("11"), 0},
    };
    for (const auto& b : buscas) {
        SCOPED_TRACE(b.texto.toStdString());
        FiltroPagamentos fb = f;
        fb.busca = b.busca;
        fb.textoBusca = b.texto;
        EXPECT_EQ(abrir(fb).size(), b.linhas);
    }
    FiltroPagamentos invalida = f;
    invalida.busca = BuscaPagamentos::Conta;
    invalida.textoBusca = QStringLiteral("10 or 1=1");
    EXPECT_THROW(consultaListaPagamentos(invalida), RecusaCaixa);

    FiltroPagamentos nome = f;
    nome.nome = QStringLiteral("O'BRIEN");
    EXPECT_EQ(abrir(nome).size(), 3u);
    nome.nome = QStringLiteral("%");
    EXPECT_TRUE(abrir(nome).empty());
    FiltroPagamentos cnpj = f;
    cnpj.documento = QStringLiteral("11.222.333");
    EXPECT_EQ(abrir(cnpj).size(), 3u);
    cnpj.cpf = true;
    EXPECT_TRUE(abrir(cnpj).empty());

    // The reversal mode and another work group list nothing of it.
    FiltroPagamentos estornos = f;
    estornos.tpLancamento = 2;
    EXPECT_TRUE(abrir(estornos).empty());
    FiltroPagamentos outroGrupo = f;
    outroGrupo.grupoTrabalho = 3;
    EXPECT_TRUE(abrir(outroGrupo).empty());
}

TEST_F(Pagamentos, GuiaDeDespesaEmPdf)
{
    ScriptedInteraction ui;
    GravacaoPagamento g(banco());
    ui.yes();
    auto p = pagamento("1000.00", "850.00");
    const auto codigo = g.gravar(p, grade("110.00", "40.00"));
    ASSERT_TRUE(codigo);

    QTemporaryDir pasta;
    auto linhas = consultaCaixa(banco(), SelecaoCaixa::DespesaOrcamentaria, {*codigo});
    ASSERT_EQ(linhas->rowCount(), 1);
    const QString pdf = pasta.filePath(nomePdfGuia(SelecaoCaixa::DespesaOrcamentaria, report::Row(linhas.get(), 0)) +
                                       QStringLiteral(".pdf"));
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("/DO_Controle_%1.pdf").arg(*codigo)));
    GuiaTesouraria guia(Guia::DespesaOrcamentaria);
    guia.setRows(linhas);
    ASSERT_TRUE(report::writePdf(guia.prepare(), pdf));
    const QString texto = pdfText(pdf).simplified();
    for (const QString& esperado :
         {QStringLiteral("GUIA DE DESPESA ORÇAMENTÁRIA"),
          QStringLiteral("Controle Financeiro: %1").arg(*codigo, 6, 10, QLatin1Char('0')),
          QStringLiteral("Nº Empenho: 1000001"), QStringLiteral("Ano: 2021"), QStringLiteral("Parcela: 01"),
          QStringLiteral("11222333000181 - O'BRIEN COMERCIO LTDA"),
          QStringLiteral("a pagar ao credor acima citado, a importância de R$ 1.000,00 (um mil reais"),
          QStringLiteral("Cheque: 000123"), QStringLiteral("Fonte: 001"), QStringLiteral("00060 - "),
          QStringLiteral("1 - DESPESA"), QStringLiteral("02001 - 2001 - 3390300000"),
          QStringLiteral("Valor Retido: 150,00"), QStringLiteral("Valor Líquido: 850,00"),
          QStringLiteral("Valor Pago: 1.000,00"), QStringLiteral("Saldo a Pagar: 0,00"), QStringLiteral("RECIBO"),
          QStringLiteral("Tesouraria ou Ordenador Despesa")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);

    // The reversal's guide says so in its title and declaration.
    ui.clear();
    ui.yes();
    const auto estorno = g.estornar(kNemp, 1, QDate(2021, 2, 11),
                                    QStringLiteral("ESTORNOR DO PAGAMENTO DO EMPENHO 1000001, PELO MOTIVO DE  ERRO "
                                                   "DE DIGITACAO"));
    ASSERT_TRUE(estorno);
    const QString pdfEstorno = pasta.filePath(QStringLiteral("estorno.pdf"));
    GuiaTesouraria guiaEstorno(Guia::DespesaOrcamentaria);
    guiaEstorno.setRows(consultaCaixa(banco(), SelecaoCaixa::DespesaOrcamentaria, {*estorno}));
    ASSERT_TRUE(report::writePdf(guiaEstorno.prepare(), pdfEstorno));
    const QString textoEstorno = pdfText(pdfEstorno).simplified();
    for (const char* esperado : {"GUIA DE DESPESA ORÇAMENTÁRIA - ESTORNO", "estornar o pagamento do credor",
                                 "2 - ESTORNO DE DESPESA", "Valor Estornado: 1.000,00"})
        EXPECT_TRUE(textoEstorno.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                        << textoEstorno.toStdString();
}

} // namespace

} // namespace tavrin::test
