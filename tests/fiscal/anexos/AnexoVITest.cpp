// Anexo VI over hand-made movements of the report fixture: every edition's
// rows on an empty year, the revenue and expense lines, the results above
// and below the line, the court-ordered debt payments, the 2018 edition's
// own sources, and the print read back from PDF.
#include "ApoioAnexosTeste.h"
#include "BancoTeste.h"
#include "core/Funcoes.h"
#include "fiscal/anexos/AnexoVI_Resultados.h"
#include "fiscal/anexos/TQr_Rel_ResulPrimario_AnexoVI.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "report/RowSource.h"

#include <QFile>

namespace tavrin::test {

namespace {

const QString kCpf = QStringLiteral("52998224725");

using Linha = LinhaGravada;

class AnexoVI : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        const char* linhas[] = {
            "insert into TBEMPRESA (CNPJ, UND_GESTORA) values ('11222333000181', '201001')",
            "update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, ANO_CRIACAO, "
            "RPPS) values ('222110000', 'DIVIDA', 'F', 'S', 'C', '2021', 'N') matching (CODIGO)",
            "update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, ANO_CRIACAO, "
            "RPPS) values ('343110000', 'JUROS PASSIVOS', 'F', 'S', 'D', '2021', 'N') matching (CODIGO)",
            "update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, ANO_CRIACAO, "
            "RPPS) values ('443110000', 'JUROS ATIVOS', 'F', 'S', 'C', '2021', 'N') matching (CODIGO)",
            "insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('2218012101', 'ALIENACAO', "
            "'S', '2021')",
            "insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('1728013101', 'LC 61', 'S', "
            "'2021')",
            "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
            "values ('05001', 'AUTARQUIA PREVIDENCIARIA', 5, 'S', '8', '501001', 'N')",
            "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
            "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA) values (60, "
            "'1111', 'CONTA PREVIDENCIA', 'S', 0, 'D', 'A', '1', 0, '2021-01-01', 'N', '012021', 0, '52998224725', "
            "0, 5)",
        };
        for (const char* l : linhas)
            banco().execute(QString::fromUtf8(l));
        cadastrarReceita(banco(), "2218012100", "2218012101");
        cadastrarReceita(banco(), "1728013100", "1728013101");
    }
    void SetUp() override
    {
        for (const char* t :
             {"TBLIQUIDACAO_RP", "TBCANCEL_RESTOS", "TBJUROS_DIVIDA", "TBESTORNOLIQ", "TBLIQUIDACAO", "TBREL_CONTABIL"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        banco().execute(QStringLiteral("delete from TBDIVIDACONSOLIDADA"));
        if (banco().value(QStringLiteral("select count(*) from TBINFOR_REORGF")).asInt() == 0)
            banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA) values ('2021')"));
        banco().execute(QStringLiteral(
            "update TBINFOR_REORGF set BM_INICIO = '052021', BM_FIM = '062021', AN_FIM = '062021', ORGAORPPS = "
            "'04001', VL_METAS = null, VL_METAS_RESUL_NOMINAL = null, VL_REALIZAVEL_ANO_1 = null, "
            "VL_DIVIDA_CONSOL_ANT = null, VL_DIVIDA_CONSOL_BIM = null"));
        ctx().CompetenciaAtual = QStringLiteral("062021");
        ctx().CpfOperador = kCpf;
        numero_ = 1;
    }
    static void parametro(const char* coluna, const QString& valor)
    {
        banco().execute(QStringLiteral("update TBINFOR_REORGF set %1 = :v").arg(QLatin1String(coluna)), {{"v", valor}});
    }
    static ContextoAnexo contexto() { return contextoAnexoAtual(banco()); }

    Caixa movimento(const char* valor, const char* mmaa)
    {
        Caixa c;
        c.codigo = numero_++;
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QString::fromLatin1(mmaa);
        return c;
    }
    void receita(const char* codigo, const char* valor, const char* mmaa, int tipo = 1, int tpl = 1)
    {
        caixa(caixaReceita(numero_++, codigo, valor, mmaa, tipo, tpl));
    }
    static void previsto(const char* codigo, const char* valor, int tipo = 1)
    {
        inserir(banco(), PrevisaoTeste{.codigo = QString::fromLatin1(codigo), .valor = r(valor), .tipo = tipo});
    }
    static void empenhar(int nemp, const char* valor, const char* mmaa, const char* ndesp, int divida = 0)
    {
        empenho(nemp, QString::fromLatin1(valor), QString::fromLatin1(mmaa), QString::fromLatin1(ndesp));
        if (divida)
            banco().execute(QStringLiteral("update TBEMPENHO set DIVIDACONSOLIDADA = :d where NEMP = :n"),
                            {{"d", divida}, {"n", nemp}});
    }
    void liquidar(int nemp, const char* valor, const char* mmaa)
    {
        inserir(banco(), LiquidacaoTeste{
                             .codigo = numero_++, .nemp = nemp, .valor = r(valor), .mmaa = QString::fromLatin1(mmaa)});
    }
    void pagar(int nemp, const char* valor, const char* mmaa, int tpl = 1)
    {
        Caixa c = movimento(valor, mmaa);
        c.rd = 2;
        c.dc = QStringLiteral("-");
        c.nemp = nemp;
        c.vlEmp = c.valor;
        c.tpLancamento = tpl;
        c.codReceita.clear();
        caixa(c);
    }
    static void restos(int nemp, const char* ano, const char* ndesp, const char* mmaa, const char* processado,
                       int divida = 0, const char* orgao = "02001")
    {
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, "
                "VALOR_RP_NP, OPERADOR, DIVIDACONSOLIDADA) values (:nemp, :ano, :orgao, '04', '122', '0002', '2001', "
                ":ndesp, '001', '00', '2020-05-10', '11222333000181', 'RESTOS', '2', 'N', '1', :mmaa, '2021-01-01', "
                ":p, 0, '52998224725', :divida)"),
            {{"nemp", nemp},
             {"ano", QString::fromLatin1(ano)},
             {"orgao", QString::fromLatin1(orgao)},
             {"ndesp", QString::fromLatin1(ndesp)},
             {"mmaa", QString::fromLatin1(mmaa)},
             {"p", r(processado)},
             {"divida", divida ? db::Value(divida) : db::Value()}});
    }
    // A payment of restos a pagar: gross amount and its processed and unprocessed parts.
    void pagarRestos(int nemp, const char* ano, const char* bruto, const char* rpp, const char* rpnp, const char* mmaa,
                     int tpl = 1)
    {
        const int codigo = numero_++;
        banco().execute(
            QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, DC, "
                           "HISTORICO, RETENCAO, TPPAGO, MMAA, DATACAD, OPERADOR, VL_EMP, NEMP_RP, ANO_RP, VL_PG_RPP, "
                           "VL_PG_RPNP, ID) values (:c, 20, 10, :tpl, '2021-03-10', :v, 2, 2, '-', 'RESTOS', 'N', "
                           "'001', :m, '2021-01-01', '52998224725', :v, :n, :a, :rpp, :rpnp, 0)"),
            {{"c", codigo},
             {"tpl", tpl},
             {"v", r(bruto)},
             {"m", QString::fromLatin1(mmaa)},
             {"n", nemp},
             {"a", QString::fromLatin1(ano)},
             {"rpp", r(rpp)},
             {"rpnp", r(rpnp)}});
    }
    void liquidarRestos(int nemp, const char* ano, const char* valor, const char* mmaa)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, "
                                       "OPERADOR, DATACAD) values (:c, :c, :n, :a, '2021-03-10', :v, :m, "
                                       "'52998224725', '2021-03-10')"),
                        {{"c", numero_++},
                         {"n", nemp},
                         {"a", QString::fromLatin1(ano)},
                         {"v", r(valor)},
                         {"m", QString::fromLatin1(mmaa)}});
    }
    static void divida(int id, int tipo, const char* ano, QDate data, const char* principal,
                       const char* cancelado = "0")
    {
        banco().execute(
            QStringLiteral("insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, "
                           "CONTABIL_PCASP, VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, "
                           "VALOR_CANCELADO, INDICE_ATUALIZACAO, FORNECEDOR, TIPO) values (:id, '201001', :id, :data, "
                           ":ano, 'TESTE', '222110000', :p, 0, 0, 0, :k, 0, '11222333000181', :tipo)"),
            {{"id", id},
             {"data", data},
             {"ano", QString::fromLatin1(ano)},
             {"p", r(principal)},
             {"k", r(cancelado)},
             {"tipo", tipo}});
    }
    void juros(int dividaId, const char* conta, const char* valor, const char* mmaa)
    {
        banco().execute(QStringLiteral("insert into TBJUROS_DIVIDA (ID, ID_DIVIDA, MMAA, VALOR, CONTABIL_PCASP, "
                                       "OPERADOR, DATACAD) values (:id, :d, :m, :v, :c, '52998224725', '2021-01-01')"),
                        {{"id", numero_++},
                         {"d", dividaId},
                         {"m", QString::fromLatin1(mmaa)},
                         {"v", r(valor)},
                         {"c", QString::fromLatin1(conta)}});
    }
    // An opening row into a bank account, TPLANCAMENTO holding the body's work group.
    void abertura(int conta, int grupo, const char* valor)
    {
        Caixa c = movimento(valor, "002021");
        c.rd = 0;
        c.oe = 0;
        c.codConta = conta;
        c.tpLancamento = grupo;
        c.codReceita.clear();
        caixa(c);
    }

    // The operator's rows of report 205 in SEQUENCIA order.
    static std::vector<Linha> linhas() { return linhasGravadas(banco(), 205, kCpf, QStringLiteral("SEQUENCIA")); }
    // The first row of the reference, as the statement finds it.
    static Linha linha(const std::vector<Linha>& ls, const char* ref)
    {
        return acharLinha(ls, QString::fromLatin1(ref));
    }
    static std::vector<Linha> gerar(EdicaoRREO e)
    {
        GerarAnexoVI(banco(), contexto(), e);
        return linhas();
    }

    int numero_ = 1;
};

// Every edition's rows on a year without data, against the rows typed from
// the statement's tables; the hand-over values through the annex table.
TEST_F(AnexoVI, RowsOfEveryEditionOnAnEmptyYear)
{
    QFile f(QStringLiteral(LINHAS_ANEXO_VI));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::map<int, std::vector<QStringList>> esperadas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!l.isEmpty() && !l.startsWith(u'#'))
            esperadas[l.section(u'\t', 0, 0).toInt()].push_back(l.split(u'\t').mid(1));
    ASSERT_EQ(esperadas.size(), 4u);
    sessaoRREO().valores().anexoVI.DataFinalPeriodo = QStringLiteral("01/01/2000");
    for (int ano : {2019, 2021, 2018, 2020}) {
        SCOPED_TRACE(ano);
        const EdicaoRREO e = *edicaoDaCompetencia(QStringLiteral("06%1").arg(ano));
        ASSERT_TRUE(construirAnexo(banco(), contexto(), kRelatorioAnexoVI, e));
        const std::vector<Linha> ls = linhas();
        const std::vector<QStringList>& esperado = esperadas[ano];
        ASSERT_EQ(ls.size(), esperado.size());
        for (std::size_t i = 0; i < ls.size(); ++i) {
            const QStringList& x = esperado[i];
            EXPECT_EQ(ls[i].seq, x[0].toInt());
            EXPECT_EQ(ls[i].tipo, x[1]) << i;
            EXPECT_EQ(ls[i].ref, x[2]) << i;
            EXPECT_EQ(ls[i].sit, x[3]) << i;
            EXPECT_EQ(ls[i].desc, x[4]) << i;
            for (int k = 1; k <= 7; ++k)
                EXPECT_EQ(ls[i].c(k), Currency()) << i << " " << k;
            // Revenue rows carry VALOR01 and VALOR07 only, the lines below the line VALOR04 and VALOR07.
            if (ls[i].tipo == u"01")
                EXPECT_TRUE(ls[i].nulo(2) && !ls[i].nulo(1) && !ls[i].nulo(7)) << i;
            if (ls[i].tipo == u"08" && ls[i].ref != u"XXXII")
                EXPECT_TRUE(ls[i].nulo(1) && !ls[i].nulo(4) && !ls[i].nulo(7)) << i;
        }
        // XXVII is written in every column; XXIV leaves VALOR01..06 empty.
        const Linha xxvii = linha(ls, "XXVII");
        for (int k = 1; k <= 7; ++k)
            EXPECT_FALSE(xxvii.nulo(k)) << k;
        EXPECT_TRUE(linha(ls, "XXIV").nulo(1));
        // Only the 2020 and 2021 editions set the period's end date.
        EXPECT_EQ(sessaoRREO().valores().anexoVI.DataFinalPeriodo,
                  ano >= 2020 ? QStringLiteral("30/06/2021") : QStringLiteral("01/01/2000"));
        sessaoRREO().valores().anexoVI.DataFinalPeriodo = QStringLiteral("01/01/2000");
    }
    EXPECT_NE(layoutAnexoRREO(QStringLiteral("TQr_Rel_ResulPrimario_AnexoVI")), nullptr);
}

TEST_F(AnexoVI, RevenueLinesByPrefixAndTheirRemainders)
{
    receita("1321000000", "300.00", "032021");    // 13 and II, not 13X
    receita("1112500000", "1000.00", "042021");   // 11 and IPTU, none in the remainder 11X
    receita("1112500000", "100.00", "052021", 5); // a deduction
    receita("1112500000", "999.00", "072021");    // after the competência
    receita("1728013100", "80.00", "052021");     // LC 61/1989 from 2019, the remainder 17X in 2018
    receita("2218012100", "50.00", "022021");     // IX
    previsto("1112500000", "5000.00");
    previsto("1112500000", "500.00", 3);
    previsto("1321000000", "400.00");

    for (EdicaoRREO e : {EdicaoRREO::E2021, EdicaoRREO::E2018}) {
        const std::vector<Linha> ls = gerar(e);
        const bool e2018 = e == EdicaoRREO::E2018;
        SCOPED_TRACE(e2018);
        EXPECT_EQ(linha(ls, "I").c(7), r("1280.00"));
        EXPECT_EQ(linha(ls, "I").c(1), r("4900.00"));
        EXPECT_EQ(linha(ls, "11").c(7), r("900.00"));
        EXPECT_EQ(linha(ls, "1118011").c(7), r("900.00"));
        EXPECT_EQ(linha(ls, "1118011").c(1), r("4500.00"));
        EXPECT_EQ(linha(ls, "11X").c(7), Currency());
        EXPECT_EQ(linha(ls, "11X").c(1), Currency());
        EXPECT_EQ(linha(ls, "13").c(7), r("300.00"));
        EXPECT_EQ(linha(ls, "II").c(7), r("300.00"));
        EXPECT_EQ(linha(ls, "II").c(1), r("400.00"));
        EXPECT_EQ(linha(ls, "13X").c(7), Currency());
        EXPECT_EQ(linha(ls, e2018 ? "LC61" : "17280131").c(7), e2018 ? Currency() : r("80.00"));
        EXPECT_EQ(linha(ls, "17X").c(7), e2018 ? r("80.00") : Currency());
        EXPECT_EQ(linha(ls, "IV").c(7), r("980.00")); // I - II - III
        // 2018 reads the alienation lines on their three-digit prefixes: 221 is VIII.
        EXPECT_EQ(linha(ls, e2018 ? "VIII" : "IX").c(7), r("50.00"));
        EXPECT_EQ(linha(ls, "2X").c(7), Currency());
        EXPECT_EQ(linha(ls, "XI").c(7), r("0.00")); // V - ... - IX - X
        EXPECT_EQ(linha(ls, "XII").c(7), r("980.00"));
        EXPECT_EQ(linha(ls, "XII").c(1), r("4500.00"));
    }
}

TEST_F(AnexoVI, ExpenseLinesAndTheRestosColumns)
{
    dotacao(QStringLiteral("1000.00"));
    empenhar(1, "500.00", "032021", "3390300000"); // 33 inside the modality list: 33D
    liquidar(1, "300.00", "032021");
    pagar(1, "200.00", "042021");
    pagar(1, "50.00", "052021", 2);                // a reversal
    empenhar(2, "120.00", "042021", "4590660000"); // XVII
    empenhar(3, "70.00", "042021", "4490520000");  // 44
    empenhar(4, "40.00", "082021", "3190110000");  // after the competência
    // One restos payment feeds the processed and the unprocessed columns.
    restos(500, "2020", "3390300000", "002021", "60.00");
    pagarRestos(500, "2020", "100.00", "60.00", "40.00", "032021");
    liquidarRestos(500, "2020", "25.00", "032021");
    // A restos row registered after the competência.
    restos(501, "2020", "4490520000", "082021", "0.00");
    pagarRestos(501, "2020", "10.00", "0.00", "10.00", "042021");
    liquidarRestos(501, "2020", "5.00", "042021");

    const std::vector<Linha> ls = gerar(EdicaoRREO::E2021);
    const Linha xiii = linha(ls, "XIII");
    EXPECT_EQ(xiii.c(1), r("1000.00"));
    EXPECT_EQ(xiii.c(2), r("500.00"));
    EXPECT_EQ(xiii.c(3), r("300.00"));
    EXPECT_EQ(xiii.c(4), r("150.00"));
    EXPECT_EQ(xiii.c(5), r("60.00"));
    EXPECT_EQ(xiii.c(6), r("25.00"));
    EXPECT_EQ(xiii.c(7), r("40.00"));
    EXPECT_EQ(linha(ls, "33D").c(2), r("500.00"));
    EXPECT_EQ(linha(ls, "33T").c(2), Currency());
    EXPECT_EQ(linha(ls, "31").c(2), Currency());
    EXPECT_EQ(linha(ls, "XVII").c(2), r("120.00"));
    EXPECT_EQ(linha(ls, "45X").c(2), Currency());
    EXPECT_EQ(linha(ls, "XXI").c(2), r("70.00")); // XVI less XVII
    // The late restos row counts in 2021, except in the liquidations of XVI.
    EXPECT_EQ(linha(ls, "XVI").c(7), r("10.00"));
    EXPECT_EQ(linha(ls, "XVI").c(6), Currency());
    EXPECT_EQ(linha(ls, "44").c(6), r("5.00"));
    EXPECT_EQ(linha(ls, "44").c(7), r("10.00"));
    const Linha xv = linha(ls, "XV"), xxi = linha(ls, "XXI"), xxii = linha(ls, "XXII"), xxiii = linha(ls, "XXIII");
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(xxiii.c(k), xv.c(k) + xxi.c(k) + xxii.c(k)) << k;
    // XXIV: XII realised less XXIII paid, restos paid included.
    EXPECT_EQ(linha(ls, "XXIV").c(7), -(xxiii.c(4) + xxiii.c(5) + xxiii.c(7)));

    // 2019 counts the late restos row nowhere.
    const std::vector<Linha> l19 = gerar(EdicaoRREO::E2019);
    EXPECT_EQ(linha(l19, "XVI").c(7), Currency());
    EXPECT_EQ(linha(l19, "44").c(6), Currency());
    EXPECT_EQ(linha(l19, "44").c(7), Currency());
    EXPECT_EQ(linha(l19, "XIII").c(7), r("40.00"));
}

// The primary and nominal results and the lines below the line, with
// XXXII 1.000,00, XXXIII 100,00, revenue IX 50,00, XXXVI 30,00, XXV 40,00
// and XXVI 15,00.
TEST_F(AnexoVI, ResultsBelowTheLineAndTheAdjustments)
{
    parametro("VL_METAS", QStringLiteral("123.45"));
    parametro("VL_METAS_RESUL_NOMINAL", QStringLiteral("-67.89"));
    parametro("VL_REALIZAVEL_ANO_1", QStringLiteral("74.00"));
    // XXVIII (A) 1.200,00 of a debt of 2020; (B) nothing left once liquidated.
    divida(1, 9, "2020", QDate(2020, 5, 1), "1200.00");
    empenhar(10, "1200.00", "022021", "4690710000", 1);
    liquidar(10, "1200.00", "032021");
    divida(2, 7, "2021", QDate(2021, 1, 5), "0.00"); // court-ordered
    empenhar(11, "30.00", "022021", "3390300000", 2);
    pagar(11, "30.00", "042021");
    // Interest: 15,00 on each side, so XXVIII (B) keeps none of it.
    juros(1, "343110000", "15.00", "042021");
    juros(1, "443110000", "15.00", "042021");
    receita("1321000000", "25.00", "032021"); // XXV = 25 + 15
    receita("2218012100", "50.00", "032021"); // IX
    // Processed restos of 100,00 paid: XXX (A) 100,00, (B) 0.
    restos(500, "2020", "3390300000", "002021", "100.00");
    pagarRestos(500, "2020", "100.00", "100.00", "0.00", "032021");
    // Cash 300,00 at the opening, below zero at the bimester's end.
    abertura(10, 1, "300.00");
    Caixa saida = movimento("600.00", "052021");
    saida.rd = 2;
    saida.oe = 2;
    saida.dc = QStringLiteral("-");
    saida.codReceita.clear();
    caixa(saida);

    for (EdicaoRREO e : {EdicaoRREO::E2021, EdicaoRREO::E2019}) {
        const bool e2021 = e == EdicaoRREO::E2021;
        SCOPED_TRACE(e2021);
        const ResultadoAnexoVI res = GerarAnexoVI(banco(), contexto(), e);
        const std::vector<Linha> ls = linhas();
        EXPECT_EQ(linha(ls, "64").c(7), r("123.45"));
        EXPECT_EQ(linha(ls, "68").c(7), r("-67.89"));
        EXPECT_EQ(linha(ls, "XXV").c(7), r("40.00"));
        EXPECT_EQ(linha(ls, "XXVI").c(7), r("15.00"));
        const Currency xxiv = linha(ls, "XXIV").c(7);
        EXPECT_EQ(linha(ls, "XXVII").c(7), xxiv + r("25.00"));
        EXPECT_EQ(res.valores.ResultadoPrimarioAnexoVI, xxiv);
        EXPECT_EQ(res.valores.ResultadoNominalAnexoVI, xxiv + r("25.00"));
        EXPECT_EQ(linha(ls, "XXVIII").c(4), r("1200.00"));
        EXPECT_EQ(linha(ls, "XXVIII").c(7), Currency());
        EXPECT_EQ(linha(ls, "72").c(4), r("300.00"));
        EXPECT_LT(linha(ls, "72").c(7), Currency());
        EXPECT_EQ(linha(ls, "XXX").c(4), r("100.00"));
        EXPECT_EQ(linha(ls, "XXX").c(7), Currency());
        // The cash floor works column by column.
        EXPECT_EQ(linha(ls, "71").c(4), r("200.00"));
        EXPECT_EQ(linha(ls, "71").c(7), Currency());
        EXPECT_EQ(linha(ls, "XXIX").c(4), r("274.00"));
        EXPECT_EQ(linha(ls, "XXIX").c(7), r("74.00"));
        EXPECT_EQ(linha(ls, "XXXI").c(4), r("926.00"));
        EXPECT_EQ(linha(ls, "XXXI").c(7), r("-74.00"));
        EXPECT_EQ(linha(ls, "XXXII").c(7), r("1000.00"));
        EXPECT_EQ(linha(ls, "XXXIII").c(7), r("100.00"));
        EXPECT_EQ(linha(ls, "XXXVI").c(7), r("30.00"));
        // The adjustment row IX shows what the adjusted result subtracts.
        EXPECT_EQ(ls[72].ref, QStringLiteral("IX"));
        EXPECT_EQ(ls[72].c(7), r("50.00"));
        EXPECT_EQ(linha(ls, e2021 ? "XXXIX" : "XXXVIII").c(7), r("820.00"));
        EXPECT_EQ(linha(ls, e2021 ? "XL" : "XXXIX").c(7), r("795.00"));
    }
}

TEST_F(AnexoVI, BoundsOfTheBimesterAndTheCompetencia)
{
    // The bimester ends with the competência emitted for: the register up to
    // its last day, the interest up to its month.
    ctx().CompetenciaAtual = QStringLiteral("042021");
    divida(1, 9, "2021", QDate(2021, 5, 15), "500.00"); // after the bimester's last day
    juros(1, "343110000", "7.00", "042021");
    juros(1, "343110000", "9.00", "052021"); // after the competência
    const std::vector<Linha> l21 = gerar(EdicaoRREO::E2021);
    EXPECT_EQ(linha(l21, "XXVI").c(7), r("7.00"));
    EXPECT_EQ(linha(l21, "XXVIII").c(7), r("7.00"));
    EXPECT_EQ(linha(l21, "XXVIII").c(4), Currency()); // registered in the exercise
    const std::vector<Linha> l19 = gerar(EdicaoRREO::E2019);
    EXPECT_EQ(linha(l19, "XXVIII").c(7), r("507.00"));

    // The bimester's last day, leap years included; a malformed end stops
    // the run and leaves the rows of the last one.
    const struct {
        const char* bm;
        const char* data;
    } casos[] = {
        {"022020", "29/02/2020"}, {"022021", "28/02/2021"}, {"062021", "30/06/2021"}, {"122021", "31/12/2021"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bm);
        ctx().CompetenciaAtual = QString::fromLatin1(c.bm);
        EXPECT_EQ(montarAnexoVI(banco(), contexto(), EdicaoRREO::E2020).dataFinalPeriodo, QString::fromLatin1(c.data));
    }
    ctx().CompetenciaAtual = QStringLiteral("062021");
    ContextoAnexo malformado = contexto();
    malformado.parametros.definir(QStringLiteral("BM_FIM"), QStringLiteral("132021"));
    try {
        GerarAnexoVI(banco(), malformado, EdicaoRREO::E2021);
        ADD_FAILURE() << "no refusal";
    } catch (const ErroAnexo& e) {
        EXPECT_EQ(e.mensagem(), kMsgFimBimestreInvalido);
    }
    EXPECT_EQ(linhas().size(), 83u);
    EXPECT_FALSE(montarAnexoVI(banco(), contexto(), EdicaoRREO::E2019).dataFinalPeriodo);
}

TEST_F(AnexoVI, PaymentsOfCourtOrderedDebts)
{
    divida(1, 7, "2020", QDate(2020, 1, 1), "0.00");
    divida(2, 8, "2020", QDate(2020, 1, 1), "0.00");
    divida(3, 9, "2020", QDate(2020, 1, 1), "0.00");
    empenhar(1, "1000.00", "012021", "3390920000", 1);
    empenhar(2, "1000.00", "012021", "3390920000", 3);
    restos(500, "2020", "3390920000", "002021", "0.00", 2);
    restos(500, "2019", "3390920000", "002021", "0.00"); // the same number, another year
    pagar(1, "100.00", "012021");
    pagar(1, "40.00", "062021", 2); // a reversal in the competência
    pagar(1, "9.00", "072021");     // after the competência
    pagar(2, "500.00", "022021");   // kind 9: not court-ordered
    pagarRestos(500, "2020", "70.00", "70.00", "0.00", "032021");
    pagarRestos(500, "2019", "33.00", "33.00", "0.00", "032021");
    EXPECT_EQ(PagamentosDividaConsolidada(banco(), QStringLiteral("062021")), r("130.00"));
    EXPECT_EQ(PagamentosDividaConsolidada(banco(), QStringLiteral("022021")), r("100.00"));
    // Reversals alone: the result goes below zero.
    banco().execute(QStringLiteral("delete from TBCAIXA where TPLANCAMENTO = 1"));
    EXPECT_EQ(PagamentosDividaConsolidada(banco(), QStringLiteral("062021")), r("-40.00"));
}

TEST_F(AnexoVI, The2018EditionTakesItsOwnSources)
{
    parametro("VL_DIVIDA_CONSOL_ANT", QStringLiteral("900.00"));
    parametro("VL_DIVIDA_CONSOL_BIM", QStringLiteral("850.00"));
    divida(1, 9, "2020", QDate(2020, 5, 1), "1200.00");
    juros(1, "343110000", "15.00", "042021");
    receita("1321000000", "25.00", "032021");
    abertura(30, 3, "200.00");                                         // a body of PODER '2'
    abertura(60, 5, "700.00");                                         // the pension body of PODER '8'
    restos(500, "2020", "3390300000", "002021", "100.00", 0, "03001"); // PODER '2'
    restos(501, "2020", "3390300000", "002021", "40.00", 0, "05001");  // PODER '8'

    const std::vector<Linha> l18 = gerar(EdicaoRREO::E2018);
    EXPECT_EQ(linha(l18, "XXV").c(7), Currency());
    EXPECT_EQ(linha(l18, "XXVI").c(7), Currency());
    EXPECT_EQ(linha(l18, "XXVII").c(7), linha(l18, "XXIV").c(7));
    EXPECT_EQ(linha(l18, "XXVIII").c(4), r("900.00"));
    EXPECT_EQ(linha(l18, "XXVIII").c(7), r("850.00"));
    EXPECT_EQ(linha(l18, "72").c(4), r("200.00"));
    EXPECT_EQ(linha(l18, "72").c(7), r("200.00"));
    EXPECT_EQ(linha(l18, "XXX").c(4), r("100.00"));
    EXPECT_EQ(linha(l18, "XXXVII").c(7), linha(l18, "XXXVI").c(7));

    const std::vector<Linha> l21 = gerar(EdicaoRREO::E2021);
    EXPECT_EQ(linha(l21, "XXV").c(7), r("25.00"));
    EXPECT_EQ(linha(l21, "72").c(4), r("900.00"));
    EXPECT_EQ(linha(l21, "XXX").c(4), r("140.00"));
    EXPECT_EQ(linha(l21, "XXVIII").c(4), r("1200.00"));
}

TEST(AnexoVILayout, HeadersAndShadingByExerciseYear)
{
    const auto receitas = *cabecalhoAnexoVI(1);
    EXPECT_EQ(receitas.descricao, QStringLiteral("RECEITAS PRIMÁRIAS"));
    EXPECT_EQ(legendaAnexoVI(receitas.topo, QStringLiteral("2021"), {}), QStringLiteral("Até o Bimestre/ 2021"));
    const auto abaixo = *cabecalhoAnexoVI(8);
    EXPECT_EQ(legendaAnexoVI(abaixo.colunas[2][0], QStringLiteral("2021"), {}), QStringLiteral("Em 31/Dez/2020"));
    EXPECT_EQ(legendaAnexoVI(abaixo.colunas67[0], QStringLiteral("2021"), {}), QStringLiteral("Até o 2021"));
    EXPECT_EQ(legendaAnexoVI(cabecalhoAnexoVI(9)->topo, QStringLiteral("2021"), QStringLiteral("062021")),
              QStringLiteral("Até o Bimestre 06/2021"));
    EXPECT_FALSE(cabecalhoAnexoVI(12));
    EXPECT_FALSE(cabecalhoAnexoVI(3)->sombreado);

    const struct {
        const char* ano;
        const char* ref;
        bool sombreada;
    } casos[] = {{"2020", "XL", true},    {"2021", "XL", true},     {"2019", "XL", false},    {"2018", "XL", false},
                 {"2018", "XXXVI", true}, {"2019", "XXXVI", false}, {"2021", "XXXVI", false}, {"2019", "XXXIX", true},
                 {"2018", "XII", true},   {"2017", "XII", false},   {"2022", "XXXIX", true}};
    for (const auto& c : casos)
        EXPECT_EQ(linhasSombreadasAnexoVI(QString::fromLatin1(c.ano)).contains(QString::fromLatin1(c.ref)), c.sombreada)
            << c.ano << " " << c.ref;
}

TEST_F(AnexoVI, PrintsTheGroupsAndTheResults)
{
    receita("1112500000", "1234.56", "032021");
    const ContextoAnexo c = contexto();
    GerarAnexoVI(banco(), c, EdicaoRREO::E2021);
    auto rel = layoutAnexo(banco(), c, EdicaoRREO::E2021, QStringLiteral("TQr_Rel_ResulPrimario_AnexoVI"),
                           consultaAnexoVI(banco(), kCpf));
    ASSERT_NE(rel, nullptr);
    const QString texto = textoImpresso(*rel);
    ASSERT_FALSE(texto.isEmpty());
    for (const char* t :
         {"DEMONSTRATIVO DOS RESULTADOS PRIMÁRIO E NOMINAL", "RECEITAS PRIMÁRIAS", "Até o Bimestre/ 2021",
          "META FISCAL PARA O RESULTADO PRIMÁRIO", "CÁLCULO DO RESULTADO NOMINAL", "ABAIXO DA LINHA", "Em 31/Dez/2020",
          "Até o 2021", "Até o Bimestre 06/2021", "RESULTADO PRIMÁRIO - Acima da Linha (XXIV)", "1.234,56",
          "RREO – ANEXO VI"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

} // namespace

} // namespace tavrin::test
