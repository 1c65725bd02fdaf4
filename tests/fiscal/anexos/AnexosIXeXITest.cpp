// RREO Anexos IX and XI over hand-made rows of the report fixture: the
// restos a pagar of the 2018 edition by period, the sign of the golden-rule
// result by edition, the groups of capital expense, revenue deductions and
// their reversals, the asset-sale lines and balances, and the prints read
// back from PDF.
#include "ApoioAnexosTeste.h"
#include "BancoTeste.h"
#include "core/Funcoes.h"
#include "fiscal/anexos/AnexoIX_OperacoesCredito.h"
#include "fiscal/anexos/AnexoXI_AlienacaoAtivos.h"
#include "fiscal/anexos/TQr_REO_AnexoIX_RecOPCredito_DespCapital.h"
#include "fiscal/anexos/TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos.h"
#include "fiscal/anexos/TabelaAnexos.h"

#include <QRegularExpression>

namespace tavrin::test {

namespace {

// The words of a PDF's text: cells of one line may come out joined by blanks.
QStringList palavras(const QString& texto)
{
    return texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

class AnexosIXeXI : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        for (const char* n : {"4490520000", "4590610000"})
            banco().execute(QStringLiteral("insert into TBNDESP (CODIGO, DESCR) values (:c, 'CAPITAL')"),
                            {{"c", QString::fromLatin1(n)}});
        // Credit operations, movables, real estate and investment income.
        for (const char* c : {"2110000000", "2210000000", "2220000000", "1321001100"})
            cadastrarReceita(banco(), c, "1118011101");
    }
    void SetUp() override
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBRECEITAEXERCANT", "TBDESPESAEXERCANT",
                              "TBNOTAS_EXPLIC", "TBINFOR_REORGF"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA) values ('2021')"));
        exercicio(QStringLiteral("2021"), QStringLiteral("12"));
        ctx().CpfOperador = QStringLiteral("52998224725");
        numero_ = 1;
    }
    // The exercise and the competência emitted for, whose month closes the
    // bimester and the window.
    static void exercicio(const QString& ano, const QString& mes)
    {
        ctx().AnoExercicio = ano;
        ctx().CompetenciaAtual = mes + ano;
    }
    static EntradaAnexosIXeXI entrada() { return entradaAnexosIXeXI(contextoAnexoAtual(banco()), ctx().AnoExercicio); }
    static ValoresAnexoIX anexoIX() { return calcularAnexoIX(banco(), edicaoAnexoIX(ctx().AnoExercicio), entrada()); }
    static ValoresAnexoXI anexoXI() { return calcularAnexoXI(banco(), entrada(), lerParametrosRREO(banco())); }
    static QString ano() { return ctx().AnoExercicio; }
    static QString mes(const char* m) { return QString::fromLatin1(m) + ano(); }

    static void previsto(const char* codigo, const char* valor, int tipo = 1, const char* fonte = "001")
    {
        inserir(banco(), PrevisaoTeste{.codigo = QString::fromLatin1(codigo),
                                       .valor = r(valor),
                                       .tipo = tipo,
                                       .ano = ano(),
                                       .fonte = QString::fromLatin1(fonte)});
    }
    void receita(const char* codigo, const char* valor, int tipo = 1, int tpl = 1, const char* fonte = "001")
    {
        Caixa c;
        c.codigo = numero_++;
        c.codReceita = QString::fromLatin1(codigo);
        c.valor = QString::fromLatin1(valor);
        c.mmaa = mes("03");
        c.tipoLanRec = tipo;
        c.tpLancamento = tpl;
        c.tpPago = QString::fromLatin1(fonte);
        caixa(c);
    }
    void dotar(const char* ndesp, const char* valor, const char* fonte = "001")
    {
        inserir(banco(), DotacaoTeste{.controle = CompletarZeros(numero_++, 6),
                                      .valor = r(valor),
                                      .ndesp = QString::fromLatin1(ndesp),
                                      .fonte = QString::fromLatin1(fonte),
                                      .ano = ano()});
    }
    static void empenhar(int nemp, const char* valor, const char* ndesp = "4490520000")
    {
        inserir(banco(), EmpenhoTeste{.nemp = nemp,
                                      .valor = r(valor),
                                      .mmaa = mes("03"),
                                      .ndesp = QString::fromLatin1(ndesp),
                                      .data = QDate(2021, 3, 10)});
    }
    void liquidar(int nemp, const char* valor)
    {
        inserir(
            banco(),
            LiquidacaoTeste{
                .codigo = numero_++, .nemp = nemp, .valor = r(valor), .mmaa = mes("04"), .data = QDate(2021, 3, 10)});
    }
    void pagar(int nemp, const char* valor)
    {
        Caixa c;
        c.codigo = numero_++;
        c.rd = 2;
        c.nemp = nemp;
        c.vlEmp = QString::fromLatin1(valor);
        c.valor = QString::fromLatin1(valor);
        c.mmaa = mes("05");
        caixa(c);
    }
    void remanejar(const char* tipo, const char* ndesp, const char* valor, const char* fonte)
    {
        banco().execute(
            QStringLiteral("insert into TBREMANEJAMENTO (CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                           "NDESP, FONTE, ANO, VALOR, DATA, MMAA, OPERADOR, DATACAD) values (:c, :t, '02001', '04', "
                           "'122', '0002', '2001', :n, :f, '2021', :v, '2021-03-10', :m, '52998224725', "
                           "'2021-03-10')"),
            {{"c", numero_++},
             {"t", QString::fromLatin1(tipo)},
             {"n", QString::fromLatin1(ndesp)},
             {"f", QString::fromLatin1(fonte)},
             {"v", r(valor)},
             {"m", mes("03")}});
    }
    int numero_ = 1;
};

// Capital commitments 1.000,00, liquidated 800,00, paid 700,00 and a
// dotation of 5.000,00: restos a pagar only when the period ends in December
// and payments and liquidations stay below the commitments.
TEST_F(AnexosIXeXI, The2018RestosAPagarDependOnTheLastBimester)
{
    const struct {
        const char* mes;
        const char* liquidado;
        const char* pago;
        const char* restos;
    } casos[] = {
        {"12", "800.00", "700.00", "200.00"},
        {"10", "800.00", "700.00", "0.00"},
        {"12", "1000.00", "700.00", "0.00"},
        {"12", "800.00", "1000.00", "0.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mes) + " " + c.liquidado + " " + c.pago);
        SetUp();
        // The last bimester is the one of the competência emitted for.
        exercicio(QStringLiteral("2018"), QString::fromLatin1(c.mes));
        dotar("4490520000", "5000.00");
        empenhar(1, "1000.00");
        liquidar(1, c.liquidado);
        pagar(1, c.pago);
        const ValoresAnexoIX v = anexoIX();
        EXPECT_EQ(v.capital().empenhado, r("1000.00"));
        EXPECT_EQ(v.capital().liquidado, r(c.liquidado));
        EXPECT_EQ(v.capital().pago, r(c.pago));
        EXPECT_EQ(v.capital().restos, r(c.restos));
        if (QLatin1String(c.restos) == QLatin1String("200.00")) {
            TQr_REO_AnexoIX_RecOPCredito_DespCapital rel(banco(), edicaoAnexoIX(QStringLiteral("2018")), v);
            const QString texto = textoImpresso(rel);
            EXPECT_EQ(palavras(texto).count(QStringLiteral("200,00")), 2) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("DESPESAS DE CAPITAL LÍQUIDA (II)")));
        }
    }
}

// A forecast of 500,00 and a dotation of 800,00: the 2018 edition prints
// revenue minus expense, the later one expense minus revenue.
TEST_F(AnexosIXeXI, TheGoldenRuleResultChangesSignWithTheEdition)
{
    for (const char* a : {"2018", "2021"}) {
        SCOPED_TRACE(a);
        SetUp();
        exercicio(QString::fromLatin1(a), QStringLiteral("12"));
        previsto("2110000000", "500.00");
        dotar("4490520000", "800.00");
        const EdicaoAnexoIX& e = edicaoAnexoIX(ano());
        const ValoresAnexoIX v = anexoIX();
        const bool de2018 = ano() == u"2018";
        EXPECT_EQ(e.classe, de2018 ? QStringLiteral("TQr_REO_AnexoIX_RecOPCredito_DespCapital")
                                   : QStringLiteral("TQr_REO_AnexoIX_RecOPCredito_DespCapital_9ED"));
        EXPECT_EQ(v.resultadoPrevisto(e), de2018 ? r("-300.00") : r("300.00"));
        TQr_REO_AnexoIX_RecOPCredito_DespCapital rel(banco(), e, v);
        const QString texto = textoImpresso(rel);
        EXPECT_TRUE(texto.contains(de2018 ? QStringLiteral("(a - d)") : QStringLiteral("(d - a)")));
        EXPECT_TRUE(palavras(texto).contains(de2018 ? QStringLiteral("-300,00") : QStringLiteral("300,00")))
            << texto.toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("Investimentos")), !de2018);
        EXPECT_EQ(texto.contains(QStringLiteral("LIQUIDADAS")), de2018);
    }
}

TEST_F(AnexosIXeXI, CapitalGroupsAndRevenueDeductions)
{
    empenhar(1, "100.00", "4490520000");
    empenhar(2, "40.00", "4590610000");
    empenhar(3, "7.00", "3390300000");
    const ValoresAnexoIX v = anexoIX();
    EXPECT_EQ(v.grupos.at(QStringLiteral("4")).empenhado, r("140.00"));
    EXPECT_EQ(v.grupos.at(QStringLiteral("44")).empenhado, r("100.00"));
    EXPECT_EQ(v.grupos.at(QStringLiteral("45")).empenhado, r("40.00"));
    EXPECT_EQ(v.grupos.at(QStringLiteral("46")).empenhado, Currency());

    // A receipt, a deduction (lowers b) and the deduction's reversal (raises it).
    receita("2110000000", "1000.00");
    EXPECT_EQ(anexoIX().realizada, r("1000.00"));
    receita("2110000000", "100.00", 3, 1);
    EXPECT_EQ(anexoIX().realizada, r("900.00"));
    receita("2110000000", "100.00", 3, 2);
    EXPECT_EQ(anexoIX().realizada, r("1000.00"));
    receita("2110000000", "50.00", 1, 2);
    receita("1112500000", "999.00");
    EXPECT_EQ(anexoIX().realizada, r("950.00"));
}

TEST_F(AnexosIXeXI, AFoundNoteFollowsF5OnItsOwnLine)
{
    banco().execute(QStringLiteral("insert into TBNOTAS_EXPLIC (TIPO, REFERENCIA, NOTA, UND_GESTORA, AAAAMM) "
                                   "values ('RREO', 'AIX', 'NOTA DO MES', '201001', '202112')"));
    const EdicaoAnexoIX& e = edicaoAnexoIX(ano());
    TQr_REO_AnexoIX_RecOPCredito_DespCapital rel(banco(), e, calcularAnexoIX(banco(), e, entrada()));
    const QString texto = textoImpresso(rel);
    const QStringList linhas = texto.split(u'\n');
    const auto f5 = std::find_if(linhas.begin(), linhas.end(), [](const QString& l) { return l.contains(kNotaF5); });
    const auto nota = std::find(linhas.begin(), linhas.end(), QStringLiteral("NOTA DO MES"));
    ASSERT_NE(f5, linhas.end()) << texto.toStdString();
    ASSERT_NE(nota, linhas.end()) << texto.toStdString();
    EXPECT_LT(f5, nota);
}

TEST_F(AnexosIXeXI, AssetSaleLinesNetTheirDeductionsAsTheTotalDoes)
{
    previsto("2210000000", "1000.00", 1, "930");
    previsto("2210000000", "100.00", 2, "930");
    previsto("2220000000", "300.00", 1, "930");
    previsto("1321001100", "20.00", 1, "930");
    previsto("2210000000", "5000.00", 1, "001"); // another fonte
    const ValoresAnexoXI v = anexoXI();
    EXPECT_EQ(v.receitas[0].previsao, r("900.00"));
    EXPECT_EQ(v.receitas[1].previsao, r("300.00"));
    EXPECT_EQ(v.receitas[3].previsao, r("20.00"));
    EXPECT_EQ(v.total.previsao, r("1220.00"));

    // A reallocation of group 45 counts with the fonte 930 only.
    remanejar("S", "4590610000", "100.00", "001");
    EXPECT_EQ(anexoXI().aplicacoes.at(QStringLiteral("45")).dotacao, Currency());
    EXPECT_EQ(anexoXI().aplicacoes.at(QStringLiteral("4")).dotacao, Currency());
    remanejar("S", "4590610000", "30.00", "930");
    remanejar("A", "4490520000", "10.00", "930");
    const ValoresAnexoXI d = anexoXI();
    EXPECT_EQ(d.aplicacoes.at(QStringLiteral("45")).dotacao, r("30.00"));
    EXPECT_EQ(d.aplicacoes.at(QStringLiteral("44")).dotacao, r("-10.00"));
    EXPECT_EQ(d.aplicacoes.at(QStringLiteral("4")).dotacao, r("20.00"));
}

TEST_F(AnexosIXeXI, TheBalanceToApplyFromBothYears)
{
    banco().execute(
        QStringLiteral(
            "insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, VERSAO_REC, "
            "TIPO_LAN_REC, DETALHE_FT) values ('2210000000', 100, '052020', '201001', '930', :v, 1, '0000')"),
        {{"v", kVersaoReceitaPadrao}});
    banco().execute(QStringLiteral("insert into TBDESPESAEXERCANT (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                                   "FONTE, MMAA, VALOR) values ('02001', '04', '122', '0002', '2001', '4490520000', "
                                   "'930', '052020', 150)"));
    EXPECT_EQ(anexoXI().saldoAnterior, Currency());

    banco().execute(QStringLiteral("delete from TBDESPESAEXERCANT"));
    receita("2210000000", "1000.00", 1, 1, "930");
    receita("2210000000", "400.00", 1, 1, "001"); // another fonte
    banco().execute(QStringLiteral("update TBINFOR_REORGF set VL_DESP_ALIEN_PAG_INVEST = 300, "
                                   "VL_DESP_ALIEN_PGRP_INVEST = 200, VL_DESP_ALIENACAO_INVEST = 450"));
    const ValoresAnexoXI v = anexoXI();
    EXPECT_EQ(v.total.realizada, r("1000.00"));
    EXPECT_EQ(v.saldoAnterior, r("100.00"));
    EXPECT_EQ(v.saldoAtual, r("500.00"));
    EXPECT_EQ(v.aplicacoes.at(QStringLiteral("4")).empenhado, r("450.00"));

    exercicio(QStringLiteral("2020"), QStringLiteral("12"));
    TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos rel(banco(), ano(), v);
    const QString texto = textoImpresso(rel);
    const QStringList p = palavras(texto);
    EXPECT_TRUE(p.contains(QStringLiteral("500,00"))) << texto.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("600,00")));
    EXPECT_TRUE(p.contains(QStringLiteral("2019")));
    EXPECT_TRUE(p.contains(QStringLiteral("2020")));
    EXPECT_FALSE(p.contains(QStringLiteral("2021")));
    EXPECT_TRUE(texto.contains(QStringLiteral("(j) = (Ib -(IIf + IIg))")));
    EXPECT_TRUE(texto.contains(QStringLiteral("SALDO ATUAL")));
}

// The emission reaches both layouts by their class names.
TEST_F(AnexosIXeXI, TheLayoutTableListsBothAnnexes)
{
    for (const char* classe :
         {"TQr_REO_AnexoIX_RecOPCredito_DespCapital", "TQr_REO_AnexoIX_RecOPCredito_DespCapital_9ED",
          "TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos"}) {
        const FabricaLayoutRREO* f = layoutAnexoRREO(QString::fromLatin1(classe));
        ASSERT_NE(f, nullptr) << classe;
        const ContextoAnexo c = contextoAnexoAtual(banco());
        auto layout = (*f)(DadosLayoutRREO{banco(), c, EdicaoRREO::E2021, nullptr});
        EXPECT_EQ(layout->documentName, QString::fromLatin1(classe));
    }
}

} // namespace

} // namespace tavrin::test
