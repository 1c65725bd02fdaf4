// The SISTN consolidations of the launcher on the small 2021 fixture: the
// rows built in memory, the forms' totals, and the branches' questions, with
// the prints read back from PDF files in a temporary folder.
#include "BancoTeste.h"

#include "reports/LancadorRelatorios.h"
#include "reports/execucao/ConsolidacoesSistn.h"
#include "reports/execucao/RelatoriosConsolidacao.h"
#include "reports/execucao/RelatoriosExecucao.h"
#include "reports/execucao/ReceitaDespesaFonte.h"
#include "reports/execucao/ResumosSiops.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoOrgaoFonteNDesp.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoSIOPE.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoSIOPS.h"
#include "reports/execucao/TQrEmi_GrupoFolhaEmpenho.h"
#include "reports/execucao/TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN.h"
#include "reports/execucao/TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// One source row's printed figures, by key (NDESP, or FUNCAO + SUBFUNCAO).
struct Figuras {
    QString desc;
    std::array<Currency, 7> v{};
};

QMap<QString, Figuras> porChave(const report::MemoryRowSource& r)
{
    QMap<QString, Figuras> m;
    for (int i = 0; i < r.rowCount(); ++i) {
        const report::Row l(&r, i);
        const QString chave = l.text(QStringLiteral("NDESP")).isEmpty()
                                  ? l.text(QStringLiteral("FUNCAO")) + l.text(QStringLiteral("SUBFUNCAO"))
                                  : l.text(QStringLiteral("NDESP"));
        Figuras f{l.text(QStringLiteral("DESC0")), {}};
        for (int k = 0; k < 7; ++k)
            f.v[size_t(k)] = l.currency(QStringLiteral("VALOR%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        m.insert(chave, f);
    }
    return m;
}

class RelatoriosConsolidacao : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        for (const char* l : {"insert into TBNDESP (CODIGO, DESCR) values ('3000000000', 'DESPESAS CORRENTES')",
                              "insert into TBNDESP (CODIGO, DESCR) values ('3300000000', 'OUTRAS DESPESAS CORRENTES')",
                              "insert into TBNDESP (CODIGO, DESCR) values ('3390000000', 'APLICACOES DIRETAS')",
                              "insert into TBNDESP (CODIGO, DESCR) values ('3390300100', 'GENEROS ALIMENTICIOS')",
                              "insert into TBNDESP (CODIGO, DESCR) values ('3391300000', 'MATERIAL INTRA')",
                              "insert into TBSUBFUNCAO (CODIGO, DESCR) values ('123', 'ADMINISTRACAO FINANCEIRA')",
                              "insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) values "
                              "(1, 'SERVICOS DE TERCEIROS', '2021-01-01', '1')",
                              "insert into TBTPSERVICODESP (CODIGO, DESCRICAO, DATACAD, OPERADOR) values "
                              "(2, 'MATERIAL', '2021-01-01', '1')",
                              "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'RECURSOS "
                              "ORDINARIOS', 'S', 2)",
                              "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('002', 'SAUDE', 'S', 2)",
                              "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('003', 'INATIVA', 'N', 2)",
                              "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('004', 'ANTIGA', 'S', 1)",
                              "insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values ('01', "
                              "'EFETIVOS', '201001', '012021')",
                              "insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values ('01', "
                              "'EFETIVOS DA CAMARA', '301001', '012021')",
                              "insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values ('02', "
                              "'COMISSIONADOS', '301001', '012021')"})
            banco().execute(QString::fromLatin1(l));
    }

    void SetUp() override
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBCANCEL_RESTOS", "TBLIQUIDACAO_RP"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        registrarRelatoriosExecucao();
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().GruposTrabalhoOperador.clear();
        ctx().VersaoFonte = QStringLiteral("2");
        pasta = std::make_unique<QTemporaryDir>();
    }

    static FiltroExecucao filtro(EscopoImpressao escopo = EscopoImpressao::Incorporacoes, int grupo = 1)
    {
        FiltroExecucao f;
        f.inicio = QDate(2021, 12, 1);
        f.fim = QDate(2021, 12, 31);
        f.competencia = Competencia(12, 2021);
        f.escopo = escopo;
        f.grupoTrabalho = grupo;
        return f;
    }
    static SelecaoSistn selecao(EscopoImpressao escopo = EscopoImpressao::Incorporacoes, int grupo = 1)
    {
        return {QStringLiteral("122021"), escopo, grupo, std::nullopt, std::nullopt, {}};
    }

    // The text of the one PDF the run wrote (empty when it wrote none).
    QString texto(const QString& botao, const FiltroExecucao& f, DialogosRelatorio dialogos = {})
    {
        SaidaRelatorio saida(Destino::Pdf, pasta->path(), f.competencia.mmaaaa());
        ExecucaoRelatorio x{banco(), f, saida, std::move(dialogos)};
        LancadorRelatorios().executar(botao, x);
        return saida.arquivos().size() == 1 ? pdfTextoPlano(pdfText(saida.arquivos()[0])) : QString();
    }

    struct Chave {
        QString orgao = QStringLiteral("02001"), funcao = QStringLiteral("04"), subfuncao = QStringLiteral("122"),
                ndesp = QStringLiteral("3390300000");
    };
    static void dotacao(const Chave& k, const QString& lei)
    {
        banco().execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                       "ACAO, NDESP, FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values "
                                       "('000001', :o, :f, :sf, '0002', '2001', :n, '001', :lei, :lei, 'N', 'F', "
                                       "'2021')"),
                        {{"o", k.orgao}, {"f", k.funcao}, {"sf", k.subfuncao}, {"n", k.ndesp}, {"lei", dinheiro(lei)}});
    }
    static void decreto(const QString& numero, const Chave& k, const QString& tipo, const QString& valor,
                        const QString& mmaa = QStringLiteral("032021"))
    {
        banco().execute(
            QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                           "NDESP, FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, "
                           "OPERADOR) values (:num, '2021', '2021-03-10', :o, :f, :sf, '0002', '2001', :n, '001', "
                           ":tipo, :v, 0, 0, 0, 0, :mmaa, '2021-03-10', '1', '1')"),
            {{"num", numero},
             {"o", k.orgao},
             {"f", k.funcao},
             {"sf", k.subfuncao},
             {"n", k.ndesp},
             {"tipo", tipo},
             {"v", dinheiro(valor)},
             {"mmaa", mmaa}});
    }
    static void remanejamento(int codigo, const Chave& k, const QString& tipo, const QString& valor)
    {
        banco().execute(
            QStringLiteral("insert into TBREMANEJAMENTO (CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                           "NDESP, FONTE, ANO, VALOR, DATA, MMAA, OPERADOR, DATACAD) values (:c, :tipo, :o, :f, :sf, "
                           "'0002', '2001', :n, '001', '2021', :v, '2021-04-10', '042021', '1', '2021-04-10')"),
            {{"c", codigo},
             {"tipo", tipo},
             {"o", k.orgao},
             {"f", k.funcao},
             {"sf", k.subfuncao},
             {"n", k.ndesp},
             {"v", dinheiro(valor)}});
    }
    static void empenhoEm(int nemp, const Chave& k, const QString& valor, const QString& mmaa,
                          const QString& meta = QStringLiteral("1"))
    {
        empenho(nemp, valor, mmaa, k.ndesp);
        banco().execute(
            QStringLiteral(
                "update TBEMPENHO set ORGAO = :o, FUNCAO = :f, SUBFUNCAO = :sf, TPMETA = :m where NEMP = :e"),
            {{"o", k.orgao}, {"f", k.funcao}, {"sf", k.subfuncao}, {"m", meta}, {"e", nemp}});
    }
    static void liquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa, bool estorno = false)
    {
        const db::Params p{{"c", codigo},
                           {"nemp", nemp},
                           {"data", QDate(2021, mmaa.left(2).toInt(), 12)},
                           {"valor", dinheiro(valor)},
                           {"mmaa", mmaa}};
        if (estorno)
            banco().execute(QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, "
                                           "DATA, VALOR, MMAA, MOTIVO, DATACAD, OPERADOR) values (:c, :nemp, "
                                           "'02001', 1, 1, :data, :valor, :mmaa, 'X', :data, '1')"),
                            p);
        else
            banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, "
                                           "ORGAO, MMAA, DATACAD, OPERADOR) values (:c, :nemp, :c, '2021', :data, "
                                           ":valor, '02001', :mmaa, :data, '1')"),
                            p);
    }
    // A payment (tpl 1) or its reversal (tpl 2) of a commitment from a bank account.
    static void pagamento(int codigo, int nemp, const QString& valor, int tpl, int conta = 10,
                          const QString& mmaa = QStringLiteral("052021"))
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 1;
        c.dc = QStringLiteral("-");
        c.tpLancamento = tpl;
        c.valor = c.vlEmp = valor;
        c.nemp = nemp;
        c.codConta = conta;
        c.mmaa = mmaa;
        c.data = QDate(2021, mmaa.left(2).toInt(), 20);
        caixa(c);
    }
    static void tipoServico(int nemp, int tipo)
    {
        banco().execute(QStringLiteral("update TBEMPENHO set TPSERVICO = :t where NEMP = :e"),
                        {{"t", tipo}, {"e", nemp}});
    }
    // An inscription of restos a pagar: processed `p`, not processed `np`.
    static void restos(int nemp, const QString& ano, const QString& ndesp, const QString& p, const QString& np,
                       const QString& orgao = QStringLiteral("02001"), const QString& subfuncao = QStringLiteral("122"))
    {
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, "
                "VALOR_CANC_ANT, VALOR_PG_ANT, VALOR_LIQ_ANT, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values (:nemp, :ano, "
                ":o, '04', :sf, '0002', '2001', :n, '001', '00', '2020-12-01', '11222333000181', 'RP', '2', '1', "
                "'1', '122020', '2021-01-01', :emp, 0, 0, :p, :p, :np, '1')"),
            {{"nemp", nemp},
             {"ano", ano},
             {"o", orgao},
             {"sf", subfuncao},
             {"n", ndesp},
             {"emp", dinheiro(p) + dinheiro(np)},
             {"p", dinheiro(p)},
             {"np", dinheiro(np)}});
    }
    // A payment of restos a pagar, not processed part `np`.
    static void pagamentoRestos(int codigo, int nemp, const QString& ano, const QString& np, int conta = 10)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 2;
        c.dc = QStringLiteral("-");
        c.valor = c.vlEmp = np;
        c.codConta = conta;
        c.mmaa = QStringLiteral("062021");
        c.data = QDate(2021, 6, 10);
        caixa(c);
        banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = :n, ANO_RP = :a, VL_PG_RPNP = :v, VL_PG_RPP = 0 "
                                       "where CODIGO = :c"),
                        {{"n", nemp}, {"a", ano}, {"v", dinheiro(np)}, {"c", codigo}});
    }

    std::unique_ptr<QTemporaryDir> pasta;
};

Currency r$(const char* t)
{
    return dinheiro(QString::fromLatin1(t));
}

} // namespace

TEST(ConsolidacoesSistn, LevelKeysAndIndents)
{
    // A modalidade-90 code with a desdobramento: five keys, each once.
    EXPECT_EQ(chavesNatureza(QStringLiteral("3390300100")),
              (QStringList{"3390300100", "3390300000", "3390000000", "3300000000", "3000000000"}));
    // Modalidade 91 adds to its own row and to the modalidade-90 row.
    EXPECT_EQ(chavesNatureza(QStringLiteral("3391300000")),
              (QStringList{"3391300000", "3391000000", "3390000000", "3300000000", "3000000000"}));
    EXPECT_EQ(chavesNatureza(QStringLiteral("3000000000")), QStringList{"3000000000"});
    const std::pair<const char*, int> recuos[] = {{"3000000000", 0},  {"3300000000", 2}, {"3390000000", 5},
                                                  {"3391000000", 7},  {"3390300000", 9}, {"3390300100", 11},
                                                  {"4490520100", 11}, {"4400000000", 2}};
    for (const auto& [codigo, recuo] : recuos)
        EXPECT_EQ(recuoNatureza(QString::fromLatin1(codigo)), recuo) << codigo;
    EXPECT_TRUE(ehCategoria(QStringLiteral("3000000000")));
    EXPECT_FALSE(ehCategoria(QStringLiteral("3300000000")));
    EXPECT_EQ(sufixoMetaSistn(4), QStringLiteral(" (Meta: 4 - Obras)"));
    EXPECT_EQ(sufixoMetaSistn(0), QStringLiteral(" (Meta: 0 - Despesas Covid (PFEC-Art. 5º, I))"));
}

TEST_F(RelatoriosConsolidacao, CategoryRollsEachNaturezaUpItsLevelsOnce)
{
    const Chave a{QStringLiteral("02001"), QStringLiteral("04"), QStringLiteral("122"), QStringLiteral("3390300100")};
    const Chave b{QStringLiteral("02001"), QStringLiteral("04"), QStringLiteral("122"), QStringLiteral("3391300000")};
    dotacao(a, QStringLiteral("1000.00"));
    dotacao(b, QStringLiteral("400.00"));
    decreto(QStringLiteral("1"), a, QStringLiteral("S"), QStringLiteral("200.00"));
    decreto(QStringLiteral("2"), a, QStringLiteral("A"), QStringLiteral("50.00"));
    remanejamento(1, a, QStringLiteral("S"), QStringLiteral("30.00"));
    remanejamento(2, a, QStringLiteral("A"), QStringLiteral("10.00"));
    empenhoEm(1000001, a, QStringLiteral("100.00"), QStringLiteral("032021"));
    empenhoEm(1000002, b, QStringLiteral("50.00"), QStringLiteral("042021"));
    anulacao(1, 1000002, QStringLiteral("5.00"), QStringLiteral("052021"));
    liquidacao(1, 1000001, QStringLiteral("80.00"), QStringLiteral("042021"));
    liquidacao(2, 1000001, QStringLiteral("10.00"), QStringLiteral("052021"), true);
    pagamento(1, 1000001, QStringLiteral("60.00"), 1);
    pagamento(2, 1000001, QStringLiteral("20.00"), 2);
    // A commitment after the competência counts nowhere.
    ctx().CompetenciaAtual = QStringLiteral("122021");
    SelecaoSistn s = selecao();
    s.competencia = QStringLiteral("112021");
    empenhoEm(1000003, a, QStringLiteral("999.00"), QStringLiteral("122021"));

    const auto linhas = consultaSistnCategoria(banco(), s);
    const auto m = porChave(*linhas);
    ASSERT_EQ(m.keys(), (QStringList{"3000000000", "3300000000", "3390000000", "3390300000", "3390300100", "3391000000",
                                     "3391300000"}));
    // V1 initial, V2 authorised (+200 −50 +30 −10), V3 committed, V4 liquidated, V5 paid, V6, V7.
    const std::array<Currency, 7> folha{r$("1000.00"), r$("1170.00"), r$("100.00"), r$("70.00"),
                                        r$("40.00"),   r$("30.00"),   r$("30.00")};
    EXPECT_EQ(m["3390300100"].v, folha);
    EXPECT_EQ(m["3390300000"].v, folha);
    const std::array<Currency, 7> m91{r$("400.00"), r$("400.00"), r$("45.00"), {}, {}, r$("45.00"), {}};
    EXPECT_EQ(m["3391300000"].v, m91);
    EXPECT_EQ(m["3391000000"].v, m91);
    for (const char* k : {"3390000000", "3300000000", "3000000000"}) {
        EXPECT_EQ(m[QString::fromLatin1(k)].v[0], r$("1400.00")) << k;
        EXPECT_EQ(m[QString::fromLatin1(k)].v[2], r$("145.00")) << k;
    }
    EXPECT_EQ(m["3391000000"].desc, kErroCodigoCategoria);
    EXPECT_EQ(m["3390300100"].desc, QStringLiteral("GENEROS ALIMENTICIOS"));

    // The form totals the category rows only.
    TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN rel(false);
    rel.setRows(linhas);
    rel.prepare();
    EXPECT_EQ(rel.totalGeral()[0], r$("1400.00"));
    EXPECT_EQ(rel.totalGeral()[2], r$("145.00"));

    // The branch prints the rows with the error text and the indented descriptions.
    const QString t = texto(QStringLiteral("RadioButton47"), filtro());
    EXPECT_TRUE(t.contains(kTituloSistnCategoria)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("PERÍODO: 122021")));
    EXPECT_TRUE(t.contains(QStringLiteral("3391000000 ERRO: - CÓDIGO NÃO LOCALIZADO")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.400,00 1.570,00 1.144,00 70,00 40,00 1.074,00 30,00 Total - R$")));
}

TEST_F(RelatoriosConsolidacao, FunctionRowCarriesTheAppropriationAndTheGoalRestrictsCommitmentsOnly)
{
    const Chave a;
    Chave b;
    b.subfuncao = QStringLiteral("123");
    dotacao(a, QStringLiteral("1000.00"));
    dotacao(b, QStringLiteral("500.00"));
    decreto(QStringLiteral("1"), a, QStringLiteral("S"), QStringLiteral("200.00"));
    empenhoEm(1000001, a, QStringLiteral("300.00"), QStringLiteral("032021"), QStringLiteral("4"));
    empenhoEm(1000002, b, QStringLiteral("100.00"), QStringLiteral("032021"), QStringLiteral("1"));

    SelecaoSistn s = selecao();
    auto m = porChave(*consultaSistnFuncao(banco(), s));
    ASSERT_EQ(m.keys(), (QStringList{"04000", "04122", "04123"}));
    EXPECT_EQ(m["04000"].v[0], r$("1500.00"));
    EXPECT_EQ(m["04000"].v[1], r$("1700.00"));
    EXPECT_EQ(m["04000"].v[2], r$("400.00"));
    EXPECT_EQ(m["04122"].v[0], Currency());
    EXPECT_EQ(m["04122"].v[1], Currency());
    EXPECT_EQ(m["04122"].v[2], r$("300.00"));
    EXPECT_EQ(m["04123"].desc, QStringLiteral("   ADMINISTRACAO FINANCEIRA"));
    s.meta = 4;
    m = porChave(*consultaSistnFuncao(banco(), s));
    EXPECT_EQ(m["04000"].v[0], r$("1500.00"));
    EXPECT_EQ(m["04000"].v[1], r$("1700.00"));
    EXPECT_EQ(m["04000"].v[2], r$("300.00"));
    EXPECT_EQ(m["04123"].v[2], Currency());

    // The branch: a wrong type and a wrong goal are asked again; the goal's tail in the subtitle.
    ScriptedInteraction ui;
    ui.type(QStringLiteral("3")).type(QStringLiteral("1")).yes();
    ui.type(QStringLiteral("x")).type(QStringLiteral("12")).type(QStringLiteral("4")).no();
    QString t = texto(QStringLiteral("RadioButton48"), filtro());
    EXPECT_EQ(ui.prompts(), (QStringList{kPromptTipoRelatorioSistn, kPromptTipoRelatorioSistn, kPromptMetaCovid,
                                         kPromptMetaCovid, kPromptMetaCovid}));
    EXPECT_EQ(ui.questions(), (QStringList{kMsgEspecificarMeta, kMsgEspecificarFiltro}));
    EXPECT_TRUE(t.contains(QStringLiteral("COMPETÊNCIA: 12/2021 (Meta: 4 - Obras)"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1.500,00 1.700,00 300,00 0,00 0,00 300,00 0,00 Total - R$")));

    // A field filter on another função leaves no row; No right after it filters nothing.
    DialogosRelatorio d;
    d.escolherCampo = [] { return FiltroExtrato{QStringLiteral("FUNCAO"), QStringLiteral("10")}; };
    ui.clear();
    ui.type(QStringLiteral("1")).no().yes();
    t = texto(QStringLiteral("RadioButton48"), filtro(), d);
    EXPECT_TRUE(t.contains(QStringLiteral("SEM MOVIMENTAÇÃO"))) << t.toStdString();
    ui.type(QStringLiteral("1")).no().no();
    t = texto(QStringLiteral("RadioButton48"), filtro(), d);
    EXPECT_TRUE(t.contains(QStringLiteral("1.500,00 1.700,00 400,00 0,00 0,00 400,00 0,00 Total - R$")))
        << t.toStdString();

    // Cancel at the type, or at the goal, ends the run without output.
    ui.cancel();
    EXPECT_TRUE(texto(QStringLiteral("RadioButton48"), filtro()).isEmpty());
    ui.type(QStringLiteral("1")).yes().cancel();
    EXPECT_TRUE(texto(QStringLiteral("RadioButton48"), filtro()).isEmpty());
    EXPECT_EQ(ui.pending(), 0u);
}

TEST_F(RelatoriosConsolidacao, RestosByYearOfInscriptionWithThePaymentsOfTheYear)
{
    restos(10, QStringLiteral("2019"), QStringLiteral("3390300000"), QStringLiteral("0"), QStringLiteral("1000.00"));
    restos(11, QStringLiteral("2020"), QStringLiteral("3390300000"), QStringLiteral("500.00"), QStringLiteral("0"),
           QStringLiteral("02001"), QStringLiteral("123"));
    restos(12, QStringLiteral("2020"), QStringLiteral("3390399900"), QStringLiteral("0"), QStringLiteral("70.00"));
    pagamentoRestos(1, 10, QStringLiteral("2019"), QStringLiteral("300.00"));
    banco().execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                                   "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) values (1, 11, '2020', '02001', "
                                   "'2021-07-01', 'S', 100, 'X', '072021', '2021-07-01', '1')"));
    banco().execute(QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, "
                                   "OPERADOR, DATACAD) values (1, 1, 10, '2019', '2021-05-01', 400, '052021', '1', "
                                   "'2021-05-01')"));

    SelecaoSistn s = selecao();
    auto m = porChave(*consultaSistnRestosCategoria(banco(), s));
    // V1 inscribed, V2 cancelled, V3, V4 liquidated, V5 paid, V6 not processed, V7 processed.
    const std::array<Currency, 7> todos{r$("1570.00"), r$("100.00"), r$("1470.00"), r$("400.00"),
                                        r$("300.00"),  r$("770.00"), r$("400.00")};
    EXPECT_EQ(m["3390300000"].v[0], r$("1500.00"));
    EXPECT_EQ(m["3390000000"].v, todos);
    EXPECT_EQ(m["3390399900"].desc, kErroCodigo);
    s.anoRestos = QStringLiteral("2019");
    m = porChave(*consultaSistnRestosCategoria(banco(), s));
    EXPECT_EQ(m["3000000000"].v[0], r$("1000.00"));
    EXPECT_EQ(m["3000000000"].v[4], r$("300.00"));
    EXPECT_EQ(m["3000000000"].v[5], r$("700.00"));
    EXPECT_FALSE(m.contains(QStringLiteral("3390399900")));

    // 422: the função and the subfunção rows carry all seven figures.
    m = porChave(*consultaSistnRestosFuncao(banco(), selecao()));
    EXPECT_EQ(m["04000"].v, todos);
    EXPECT_EQ(m["04122"].v[0], r$("1070.00"));
    EXPECT_EQ(m["04123"].v[0], r$("500.00"));
    EXPECT_EQ(m["04123"].v[1], r$("100.00"));

    FiltroExecucao f = filtro();
    f.ano = QStringLiteral("2019");
    const QString t = texto(QStringLiteral("RadioButton51"), f);
    EXPECT_TRUE(t.contains(QStringLiteral("COMPETÊNCIA: 12/2021 RP EXERCÍCIO: 2019"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("INSCRITOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("SALDO EMP. RP")));
}

TEST_F(RelatoriosConsolidacao, WorkGroupScopeRestrictsEachSourceIncorporationsNone)
{
    Chave g3;
    g3.orgao = QStringLiteral("03001");
    dotacao(Chave{}, QStringLiteral("1000.00"));
    dotacao(g3, QStringLiteral("300.00"));
    decreto(QStringLiteral("1"), g3, QStringLiteral("S"), QStringLiteral("20.00"));
    decreto(QStringLiteral("2"), Chave{}, QStringLiteral("S"), QStringLiteral("70.00"));
    empenhoEm(1000001, Chave{}, QStringLiteral("100.00"), QStringLiteral("032021"));
    empenhoEm(3000001, g3, QStringLiteral("30.00"), QStringLiteral("032021"));
    pagamento(1, 3000001, QStringLiteral("10.00"), 1, 30);
    pagamento(2, 3000001, QStringLiteral("5.00"), 1, 10);
    restos(10, QStringLiteral("2020"), QStringLiteral("3390300000"), QStringLiteral("0"), QStringLiteral("80.00"),
           QStringLiteral("03001"));
    restos(11, QStringLiteral("2020"), QStringLiteral("3390300000"), QStringLiteral("0"), QStringLiteral("90.00"));

    auto m = porChave(*consultaSistnCategoria(banco(), selecao(EscopoImpressao::GrupoTrabalho, 3)));
    EXPECT_EQ(m["3390300000"].v[0], r$("300.00"));
    EXPECT_EQ(m["3390300000"].v[1], r$("320.00"));
    EXPECT_EQ(m["3390300000"].v[2], r$("30.00"));
    EXPECT_EQ(m["3390300000"].v[4], r$("10.00"));
    m = porChave(*consultaSistnRestosCategoria(banco(), selecao(EscopoImpressao::GrupoTrabalho, 3)));
    EXPECT_EQ(m["3390300000"].v[0], r$("80.00"));

    m = porChave(*consultaSistnCategoria(banco(), selecao(EscopoImpressao::Incorporacoes, 3)));
    EXPECT_EQ(m["3390300000"].v[0], r$("1300.00"));
    EXPECT_EQ(m["3390300000"].v[1], r$("1390.00"));
    EXPECT_EQ(m["3390300000"].v[2], r$("130.00"));
    EXPECT_EQ(m["3390300000"].v[4], r$("15.00"));
    m = porChave(*consultaSistnRestosCategoria(banco(), selecao(EscopoImpressao::Incorporacoes, 3)));
    EXPECT_EQ(m["3390300000"].v[0], r$("170.00"));
}

// The rows of a summary: SIT, TIPO and NDESP (with FUNCAO and SUBFUNCAO
// when `fina`), then VALOR01 to VALOR07 ("-" for an empty VALOR01).
QStringList linhasResumo(const report::MemoryRowSource& r, bool fina = false)
{
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i) {
        const report::Row x(&r, i);
        QStringList c{x.text(QStringLiteral("SIT")), x.text(QStringLiteral("TIPO")), x.text(QStringLiteral("NDESP"))};
        if (fina)
            c << x.text(QStringLiteral("FUNCAO")) + x.text(QStringLiteral("SUBFUNCAO"));
        c << (x.isNull(QStringLiteral("VALOR01")) ? QStringLiteral("-") : x.text(QStringLiteral("VALOR01")));
        for (int k = 2; k <= 7; ++k)
            c << x.text(QStringLiteral("VALOR0%1").arg(k));
        l << c.join(QLatin1Char(' '));
    }
    return l;
}

TEST_F(RelatoriosConsolidacao, SummaryByNaturezaAndServiceTypeMonthAndYearFigures)
{
    Chave folha;
    folha.ndesp = QStringLiteral("3190110000");
    dotacao(Chave{}, QStringLiteral("1000.00"));
    dotacao(folha, QStringLiteral("500.00"));
    decreto(QStringLiteral("1"), Chave{}, QStringLiteral("S"), QStringLiteral("100.00"));
    // In the month: committed, liquidated, paid and partly reversed.
    empenhoEm(1000001, Chave{}, QStringLiteral("200.00"), QStringLiteral("122021"));
    liquidacao(1, 1000001, QStringLiteral("150.00"), QStringLiteral("122021"));
    pagamento(1, 1000001, QStringLiteral("100.00"), 1, 10, QStringLiteral("122021"));
    pagamento(2, 1000001, QStringLiteral("30.00"), 2, 10, QStringLiteral("122021"));
    // Of March, liquidated in the month: neither month column.
    empenhoEm(1000002, Chave{}, QStringLiteral("300.00"), QStringLiteral("032021"));
    tipoServico(1000002, 2);
    liquidacao(2, 1000002, QStringLiteral("300.00"), QStringLiteral("122021"));
    pagamento(3, 1000002, QStringLiteral("50.00"), 1);
    // Annulled in full: in no row, whatever it had.
    empenhoEm(1000003, Chave{}, QStringLiteral("80.00"), QStringLiteral("032021"));
    liquidacao(3, 1000003, QStringLiteral("10.00"), QStringLiteral("042021"));
    anulacao(1, 1000003, QStringLiteral("80.00"), QStringLiteral("052021"));
    // Without an appropriation: it makes its natureza row.
    Chave semDotacao;
    semDotacao.ndesp = QStringLiteral("3390390000");
    empenhoEm(1000004, semDotacao, QStringLiteral("40.00"), QStringLiteral("122021"));

    const SelecaoResumoSiops s{QStringLiteral("122021"), EscopoImpressao::Incorporacoes, 1, std::nullopt,
                               QStringLiteral("2")};
    const auto linhas = consultaResumoNaturezaServico(banco(), s);
    EXPECT_EQ(linhasResumo(*linhas),
              (QStringList{"000 0000 3190110000 500,00 0,00 0,00 0,00 0,00 0,00 0,00",
                           "000 0000 3390300000 1.100,00 500,00 200,00 450,00 150,00 120,00 70,00",
                           "001 1 3390300000 - 200,00 200,00 150,00 150,00 70,00 70,00",
                           "001 2 3390300000 - 300,00 0,00 300,00 0,00 50,00 0,00",
                           "000  3390390000 - 40,00 40,00 0,00 0,00 0,00 0,00",
                           "001 1 3390390000 - 40,00 40,00 0,00 0,00 0,00 0,00"}));

    TQr_Emi_Rel_ConsolidadoSIOPS rel;
    rel.setRows(linhas);
    rel.prepare();
    const BaseResumoSiops::Oito geral{r$("1600.00"), r$("540.00"), r$("240.00"), r$("450.00"),
                                      r$("150.00"),  r$("120.00"), r$("70.00"),  r$("420.00")};
    EXPECT_EQ(rel.totalGeral(), geral);

    // One órgão, asked until five characters.
    ScriptedInteraction ui;
    ui.yes().type(QStringLiteral("0200")).type(QStringLiteral("02001"));
    const QString t = texto(QStringLiteral("RadioButton24"), filtro());
    EXPECT_EQ(ui.prompts(), (QStringList{kPromptOrgao, kPromptOrgao}));
    EXPECT_TRUE(t.contains(kTituloResumoNaturezaServico.trimmed())) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("COMPETÊNCIA: 12/2021")));
    EXPECT_TRUE(t.contains(QStringLiteral("3190110000 - VENCIMENTOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("2 - MATERIAL")));
    EXPECT_TRUE(t.contains(QStringLiteral("500,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00")));
    // Another órgão has nothing; Cancel at the órgão prints nothing.
    ui.yes().type(QStringLiteral("03001"));
    EXPECT_TRUE(texto(QStringLiteral("RadioButton24"), filtro()).contains(QStringLiteral("SEM MOVIMENTAÇÃO")));
    ui.yes().cancel();
    EXPECT_TRUE(texto(QStringLiteral("RadioButton24"), filtro()).isEmpty());
    EXPECT_EQ(ui.pending(), 0u);
}

TEST_F(RelatoriosConsolidacao, SummaryByFunctionAndFonteLeavesCommitmentsWithoutAppropriationOutOfItsSubtotals)
{
    Chave outra;
    outra.subfuncao = QStringLiteral("123");
    dotacao(Chave{}, QStringLiteral("1000.00"));
    dotacao(outra, QStringLiteral("500.00"));
    empenhoEm(1000001, Chave{}, QStringLiteral("200.00"), QStringLiteral("032021"));
    Chave semDotacao;
    semDotacao.ndesp = QStringLiteral("3390390000");
    empenhoEm(1000002, semDotacao, QStringLiteral("70.00"), QStringLiteral("032021"));

    const SelecaoResumoSiops s{QStringLiteral("122021"), EscopoImpressao::Incorporacoes, 1, std::nullopt,
                               QStringLiteral("2")};
    const auto linhas = consultaResumoFuncaoFonte(banco(), s);
    EXPECT_EQ(linhasResumo(*linhas, true),
              (QStringList{"000 0000 3390300000 04122 1.000,00 200,00 0,00 0,00 0,00 0,00 0,00",
                           "001 1 3390300000 04122 - 200,00 0,00 0,00 0,00 0,00 0,00",
                           "001 1 3390390000 04122 - 70,00 0,00 0,00 0,00 0,00 0,00",
                           "000 0000 3390300000 04123 500,00 0,00 0,00 0,00 0,00 0,00 0,00"}));
    TQr_Emi_Rel_ConsolidadoSIOPE rel;
    rel.setRows(linhas);
    rel.prepare();
    EXPECT_EQ(rel.totalGeral()[0], r$("1500.00"));
    EXPECT_EQ(rel.totalGeral()[1], r$("270.00"));

    ScriptedInteraction ui;
    ui.no();
    const QString t = texto(QStringLiteral("RadioButton49"), filtro());
    EXPECT_TRUE(t.contains(kTituloResumoFuncaoFonte)) << t.toStdString();
    // The fonte under two subfunções: two fonte totals; the first leaves the 70,00 out.
    EXPECT_EQ(t.count(QStringLiteral("Total da Fonte:")), 2);
    EXPECT_EQ(t.count(QStringLiteral("Total da Subfunção:")), 2);
    EXPECT_EQ(t.count(QStringLiteral("Total da Função:")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Total da Fonte: 001 1.000,00 200,00 0,00 0,00 0,00 0,00 0,00 200,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total da Função: 04 1.500,00 200,00 0,00 0,00 0,00 0,00 0,00 200,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Geral R$ 1.500,00 270,00 0,00 0,00 0,00 0,00 0,00 270,00")));
}

TEST_F(RelatoriosConsolidacao, PayrollGroupNetsReversalsOfTheMonthAndOfEarlierLiquidations)
{
    empenhoEm(1000001, Chave{}, QStringLiteral("6000.00"), QStringLiteral("022021"));
    empenhoEm(1000002, Chave{}, QStringLiteral("1000.00"), QStringLiteral("022021"));
    empenhoEm(1000003, Chave{}, QStringLiteral("700.00"), QStringLiteral("032021"));
    liquidacao(1, 1000001, QStringLiteral("5000.00"), QStringLiteral("032021"));
    liquidacao(2, 1000002, QStringLiteral("1000.00"), QStringLiteral("022021"));
    liquidacao(3, 1000003, QStringLiteral("700.00"), QStringLiteral("032021"));
    banco().execute(QStringLiteral("update TBLIQUIDACAO set GRUPOFOLHA = '01' where CODIGO in (1, 2)"));
    banco().execute(QStringLiteral("update TBLIQUIDACAO set GRUPOFOLHA = '02' where CODIGO = 3"));
    // 500,00 of the same installment in March, 300,00 in March of February's
    // liquidation, 50,00 in April of March's: the last one is not March's.
    const struct {
        int codigo, nemp, liquidacao;
        const char *valor, *mmaa;
    } estornos[] = {
        {1, 1000001, 1, "500.00", "032021"}, {2, 1000002, 2, "300.00", "032021"}, {3, 1000001, 1, "50.00", "042021"}};
    for (const auto& e : estornos)
        banco().execute(QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, "
                                       "VALOR, MMAA, MOTIVO, DATACAD, OPERADOR) values (:c, :e, '02001', :l, :l, "
                                       "'2021-03-20', :v, :m, 'X', '2021-03-20', '1')"),
                        {{"c", e.codigo},
                         {"e", e.nemp},
                         {"l", e.liquidacao},
                         {"v", dinheiro(QString::fromLatin1(e.valor))},
                         {"m", QString::fromLatin1(e.mmaa)}});

    FiltroExecucao f = filtro(EscopoImpressao::GrupoTrabalho, 1);
    f.competencia = Competencia(3, 2021);
    ctx().CompetenciaAtual = QStringLiteral("032021");
    // The group scope: the groups of the managing unit 201001, each liquidation once.
    const auto linhas = consultaGrupoFolha(banco(), {QStringLiteral("032021"), f.escopo, 1, QStringLiteral("201001")});
    ASSERT_EQ(linhas->rowCount(), 1);
    const report::Row l(linhas.get(), 0);
    EXPECT_EQ(l.text(QStringLiteral("DESCRICAO")), QStringLiteral("EFETIVOS"));
    EXPECT_EQ(l.currency(QStringLiteral("VALOR")), r$("4500.00"));
    QString t = texto(QStringLiteral("RadioButton43"), f);
    EXPECT_TRUE(t.contains(kTituloGrupoFolha)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("COMPETÊNCIA: 03/2021")));
    EXPECT_TRUE(t.contains(QStringLiteral("Grupo: 01 - EFETIVOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("1000001-1")));
    for (const char* linha : {"Valor Liquidado no Grupo R$ 4.500,00", "Valor do Estorno de Líquidação R$ 300,00",
                              "Total do Grupo para Conferência R$ 4.200,00", "Valor Liquidado R$ 4.500,00",
                              "Total para Conferência da Folha R$ 4.200,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(linha))) << linha;

    // Every managing unit's groups, the consolidated form: footers only.
    f.escopo = EscopoImpressao::Incorporacoes;
    TQrEmi_GrupoFolhaEmpenho rel(false);
    rel.setRows(consultaGrupoFolha(banco(), {QStringLiteral("032021"), f.escopo, 1, QStringLiteral("201001")}));
    rel.prepare();
    EXPECT_EQ(rel.totalLiquidado(), r$("5200.00"));
    EXPECT_EQ(rel.totalEstorno(), r$("300.00"));
    t = texto(QStringLiteral("RadioButton44"), f);
    EXPECT_EQ(t.count(QStringLiteral("Grupo: ")), 2) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Grupo: 02 - COMISSIONADOS")));
    EXPECT_FALSE(t.contains(QStringLiteral("1000001-1")));
    EXPECT_FALSE(t.contains(QStringLiteral("Número do Empenho")) && t.contains(QStringLiteral("1000003-3")));
}

TEST_F(RelatoriosConsolidacao, RevenueExpenseAndAvailabilityByFonteForTheUnitsPicked)
{
    // Revenue on account 10 (work group 1, managing unit 201001): an entry, a
    // deduction, the reversal of a deduction and of an entry.
    const struct {
        int codigo, tpl, tipo;
        const char* valor;
    } receitas[] = {{1, 1, 1, "1000.00"}, {2, 1, 3, "100.00"}, {3, 2, 3, "40.00"}, {4, 2, 1, "10.00"}};
    for (const auto& r : receitas) {
        Caixa c;
        c.codigo = r.codigo;
        c.tpLancamento = r.tpl;
        c.tipoLanRec = r.tipo;
        c.valor = QString::fromLatin1(r.valor);
        caixa(c);
    }
    // Forecasts: a revenue row and a deduction row.
    for (const auto& [tipo, valor] : {std::pair{1, "2000.00"}, std::pair{3, "300.00"}})
        banco().execute(
            QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_LEIATUAL, ANOLOA, UND_GESTORA, FONTE, "
                           "TIPO_LANC, VERSAO_REC) values ('1112500000', :v, '2021', '201001', '001', :t, 1)"),
            {{"v", dinheiro(QString::fromLatin1(valor))}, {"t", tipo}});
    dotacao(Chave{}, QStringLiteral("1500.00"));
    empenhoEm(1000001, Chave{}, QStringLiteral("500.00"), QStringLiteral("032021"));
    pagamento(11, 1000001, QStringLiteral("200.00"), 1);
    // Paid from another fonte: not this fonte's payment.
    pagamento(12, 1000001, QStringLiteral("50.00"), 1);
    banco().execute(QStringLiteral("update TBCAIXA set TPPAGO = '002' where CODIGO = 12"));

    const SelecaoReceitaDespesaFonte s{QStringLiteral("122021"), {QStringLiteral("201001")}, QStringLiteral("2")};
    const auto linhas = consultaReceitaDespesaFonte(banco(), s);
    // Every active fonte of version 2, zeros included.
    ASSERT_EQ(
        linhas->rowCount(),
        banco().value(QStringLiteral("select count(*) from TBFONTE where ATIVA = 'S' and VERSAO = 2")).asInteger());
    auto linhaDa = [](const report::MemoryRowSource& r, const QString& fonte) {
        for (int i = 0; i < r.rowCount(); ++i)
            if (report::Row(&r, i).text(QStringLiteral("CODIGO")) == fonte)
                return report::Row(&r, i);
        return report::Row();
    };
    const report::Row f1 = linhaDa(*linhas, QStringLiteral("001")), f2 = linhaDa(*linhas, QStringLiteral("002"));
    EXPECT_FALSE(linhaDa(*linhas, QStringLiteral("003")).valid());
    EXPECT_EQ(f1.text(QStringLiteral("CODIGO")), QStringLiteral("001"));
    EXPECT_EQ(f1.currency(QStringLiteral("VL_REC_PREV")), r$("1700.00"));
    EXPECT_EQ(f1.currency(QStringLiteral("VL_REC_ARREC")), r$("930.00"));
    EXPECT_EQ(f1.currency(QStringLiteral("VL_DESP_PREV")), r$("1500.00"));
    EXPECT_EQ(f1.currency(QStringLiteral("VL_EMP")), r$("500.00"));
    EXPECT_EQ(f1.currency(QStringLiteral("VL_PAGO")), r$("200.00"));
    EXPECT_EQ(f1.currency(QStringLiteral("VL_SALDO")), r$("730.00"));
    EXPECT_EQ(f2.text(QStringLiteral("CODIGO")), QStringLiteral("002"));
    EXPECT_EQ(f2.currency(QStringLiteral("VL_PAGO")), Currency());
    // Another managing unit has none of it.
    const auto outra =
        consultaDDR(banco(), {QStringLiteral("122021"), {QStringLiteral("301001")}, QStringLiteral("2")});
    EXPECT_EQ(linhaDa(*outra, QStringLiteral("001")).currency(QStringLiteral("VL_REC_ARREC")), Currency());
    const auto ddr = consultaDDR(banco(), s);
    EXPECT_EQ(linhaDa(*ddr, QStringLiteral("001")).currency(QStringLiteral("VL_SALDO")), r$("430.00"));

    // The two reports write two files; giving up the pick prints nothing.
    SaidaRelatorio saida(Destino::Pdf, pasta->path(), QStringLiteral("122021"));
    DialogosRelatorio d;
    d.escolherUnidadesGestoras = [] { return std::optional<QStringList>(QStringList{QStringLiteral("201001")}); };
    for (const char* botao : {"RadioButton58", "RadioButton65"}) {
        ExecucaoRelatorio x{banco(), filtro(), saida, d};
        LancadorRelatorios().executar(QString::fromLatin1(botao), x);
    }
    ASSERT_EQ(saida.arquivos().size(), 2);
    EXPECT_NE(saida.arquivos()[0], saida.arquivos()[1]);
    const QString t = pdfTextoPlano(pdfText(saida.arquivos()[0]));
    EXPECT_TRUE(t.contains(kTituloReceitaDespesaFonte)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("COMPETÊNCIA: 12/2021 - UG 201001")));
    EXPECT_TRUE(t.contains(QStringLiteral("002 SAUDE")));
    EXPECT_FALSE(t.contains(QStringLiteral("INATIVA")));
    EXPECT_TRUE(pdfTextoPlano(pdfText(saida.arquivos()[1])).contains(kTituloDDR));
    d.escolherUnidadesGestoras = [] { return std::optional<QStringList>(); };
    ExecucaoRelatorio x{banco(), filtro(), saida, d};
    LancadorRelatorios().executar(QStringLiteral("RadioButton58"), x);
    EXPECT_EQ(saida.arquivos().size(), 2);
}

} // namespace tavrin::test
