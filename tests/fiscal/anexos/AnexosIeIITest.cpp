// Anexos I and II over hand-made movements of the report fixture: the
// revenue and expense lines, the balance step between reports 200 and 201,
// the function table, every edition's lines on an empty year, and the
// prints read back from PDF.
#include "ApoioAnexosTeste.h"
#include "BancoTeste.h"
#include "core/Funcoes.h"
#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/AnexoI_BalancoOrcamentario.h"
#include "fiscal/anexos/TQr_Rel_BalOrc_AnexoI.h"
#include "fiscal/anexos/TQr_Rel_Funcao_Subfuncao_Anexo2.h"
#include "fiscal/anexos/TabelaAnexos.h"

#include <QFile>

namespace tavrin::test {

namespace {

const QString kCpf = QStringLiteral("52998224725");

// Nature, função, subfunção and órgão of an appropriation or commitment.
struct Classe {
    const char* ndesp = "3390300000";
    const char* funcao = "04";
    const char* subfuncao = "122";
    const char* orgao = "02001";
};

using Linha = LinhaGravada;

class AnexosIeII : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        const char* linhas[] = {
            "insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE')",
            "insert into TBFUNCAO (CODIGO, DESCR) values ('20', 'AGRICULTURA')",
            "insert into TBNDESP (CODIGO, DESCR) values ('3191130000', 'OBRIGACOES PATRONAIS - INTRA')",
            "insert into TBNDESP (CODIGO, DESCR) values ('3391300000', 'MATERIAL DE CONSUMO - INTRA')",
            "insert into TBNDESP (CODIGO, DESCR) values ('9999999999', 'RESERVA')",
            "insert into TBSUBFUNCAO (CODIGO, DESCR) values ('301', 'ATENCAO BASICA')",
            "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
            "values ('04002', 'FUNDO PREVIDENCIARIO', 4, 'S', '3', '401001', 'S')",
            "insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('7218011101', 'INTRA', 'S', "
            "'2021')",
            "insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('2422011101', 'CONVENIOS', "
            "'S', '2021')",
        };
        for (const char* l : linhas)
            banco().execute(QString::fromUtf8(l));
        cadastrarReceita(banco(), "7218011100", "7218011101");
        cadastrarReceita(banco(), "2422011100", "2422011101");
    }
    void SetUp() override
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBREL_CONTABIL"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        banco().execute(QStringLiteral("delete from TBRECEITA_STNTCE where char_length(CODIGO) = 8"));
        banco().execute(QStringLiteral("delete from TBNDESP where substring(CODIGO from 3 for 8) = '00000000'"));
        if (banco().value(QStringLiteral("select count(*) from TBINFOR_REORGF")).asInt() == 0)
            banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA) values ('2021')"));
        periodo(QStringLiteral("062021"));
        banco().execute(QStringLiteral("update TBINFOR_REORGF set ORGAORPPS = '04001'"));
        ctx().CpfOperador = kCpf;
        numero_ = 1;
    }
    // The competência and the end of the reported bimester.
    static void periodo(const QString& competencia)
    {
        ctx().CompetenciaAtual = competencia;
        banco().execute(QStringLiteral("update TBINFOR_REORGF set BM_FIM = :f"), {{"f", competencia}});
    }
    static ContextoAnexo contexto() { return contextoAnexoAtual(banco()); }

    // The first three levels of the national list the statements show.
    static void codigosNacionais()
    {
        const char* codigos[][2] = {{"10000000", "Receitas Correntes"},
                                    {"11000000", "Impostos, Taxas"},
                                    {"11100000", "Impostos"},
                                    {"12000000", "Contribuições"},
                                    {"13000000", "Receita Patrimonial"},
                                    {"13200000", "Valores Mobiliários"},
                                    {"20000000", "Receitas de Capital"},
                                    {"24000000", "Transferências de Capital"},
                                    {"29200000", "Fora da lista"},
                                    {"72000000", "Intra-orçamentária"}};
        for (const auto& c : codigos)
            banco().execute(
                QStringLiteral("insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values (:c, :d, "
                               "'N', '2021')"),
                {{"c", QString::fromLatin1(c[0])}, {"d", QString::fromUtf8(c[1])}});
    }
    void receita(const char* codigo, const char* valor, const char* mmaa, int tipo = 1, int tpl = 1)
    {
        caixa(caixaReceita(numero_++, codigo, valor, mmaa, tipo, tpl));
    }
    static void previsto(const char* codigo, const char* valor, int tipo = 1)
    {
        inserir(banco(), PrevisaoTeste{.codigo = QString::fromLatin1(codigo), .valor = r(valor), .tipo = tipo});
    }
    void dotar(const char* valor, Classe k = {})
    {
        inserir(banco(), DotacaoTeste{.controle = CompletarZeros(numero_++, 6),
                                      .valor = r(valor),
                                      .orgao = QString::fromLatin1(k.orgao),
                                      .funcao = QString::fromLatin1(k.funcao),
                                      .subfuncao = QString::fromLatin1(k.subfuncao),
                                      .ndesp = QString::fromLatin1(k.ndesp)});
    }
    static void empenhar(int nemp, const char* valor, const char* mmaa, Classe k = {})
    {
        inserir(banco(), EmpenhoTeste{.nemp = nemp,
                                      .valor = r(valor),
                                      .mmaa = QString::fromLatin1(mmaa),
                                      .orgao = QString::fromLatin1(k.orgao),
                                      .funcao = QString::fromLatin1(k.funcao),
                                      .subfuncao = QString::fromLatin1(k.subfuncao),
                                      .ndesp = QString::fromLatin1(k.ndesp)});
    }
    void liquidar(int nemp, const char* valor, const char* mmaa)
    {
        inserir(banco(), LiquidacaoTeste{
                             .codigo = numero_++, .nemp = nemp, .valor = r(valor), .mmaa = QString::fromLatin1(mmaa)});
    }
    void pagar(int nemp, const char* valor, const char* mmaa, int tpl = 1)
    {
        Caixa c;
        c.codigo = numero_++;
        c.rd = 2;
        c.nemp = nemp;
        c.vlEmp = QString::fromLatin1(valor);
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QString::fromLatin1(mmaa);
        c.tpLancamento = tpl;
        caixa(c);
    }
    void decretar(const char* tipo, const char* valor, const char* sf, const char* mmaa)
    {
        banco().execute(
            QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) "
                           "values (:n, '2021', '2021-01-10', '02001', '04', '122', '0002', '2001', '3390300000', "
                           "'001', :t, :v, :sf, 0, 0, 0, :m, '2021-01-10', '1', '52998224725')"),
            {{"n", CompletarZeros(numero_++, 4)},
             {"t", QString::fromLatin1(tipo)},
             {"v", r(valor)},
             {"sf", r(sf)},
             {"m", QString::fromLatin1(mmaa)}});
    }
    static void naturezas(std::initializer_list<std::pair<const char*, const char*>> ns)
    {
        for (const auto& [c, d] : ns)
            banco().execute(QStringLiteral("insert into TBNDESP (CODIGO, DESCR) values (:c, :d)"),
                            {{"c", QString::fromLatin1(c)}, {"d", QString::fromUtf8(d)}});
    }
    // The operator's rows of the report in SIT order.
    static std::vector<Linha> linhas(int relatorio, const QString& cpf = kCpf)
    {
        return linhasGravadas(banco(), relatorio, cpf, QStringLiteral("SIT"));
    }
    static const Linha& achar(const std::vector<Linha>& ls, const QString& ref) { return acharLinha(ls, ref); }
    static const Linha& classe(const std::vector<Linha>& ls, const QString& funcao, const QString& subfuncao)
    {
        for (const Linha& l : ls)
            if (l.funcao == funcao && l.subfuncao == subfuncao && l.ref.isEmpty())
                return l;
        static Linha vazia;
        ADD_FAILURE() << "sem a linha " << funcao.toStdString() << "/" << subfuncao.toStdString();
        return vazia;
    }
    static void balanco(EdicaoRREO e = EdicaoRREO::E2021)
    {
        GerarAnexoIReceita(banco(), contexto(), e);
        GerarAnexoIDespesa(banco(), contexto(), e);
    }
    int numero_ = 1;
};

} // namespace

// Every edition's rows on a year without codes, registry lines or
// appropriations, against the lines typed from the statements' tables.
TEST_F(AnexosIeII, LinesOfEveryEditionOnAnEmptyYear)
{
    QFile f(QStringLiteral(LINHAS_ANEXOS_I_II));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::map<std::pair<int, int>, std::vector<QStringList>> esperadas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!l.isEmpty() && !l.startsWith(u'#'))
            esperadas[{l.section(u'\t', 0, 0).toInt(), l.section(u'\t', 1, 1).toInt()}].push_back(
                l.split(u'\t').mid(2));
    for (const auto& [chave, esperado] : esperadas) {
        const auto [ano, relatorio] = chave;
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(ano).arg(relatorio).toStdString());
        const EdicaoRREO e = *edicaoDaCompetencia(QStringLiteral("06%1").arg(ano));
        ASSERT_TRUE(construirAnexo(banco(), contexto(), relatorio, e));
        const std::vector<Linha> ls = linhas(relatorio);
        ASSERT_EQ(ls.size(), esperado.size());
        for (std::size_t i = 0; i < ls.size(); ++i) {
            EXPECT_EQ(ls[i].sit, esperado[i][0]);
            EXPECT_EQ(ls[i].tipo, esperado[i][1]);
            EXPECT_EQ(ls[i].ref, esperado[i][2]);
            EXPECT_EQ(ls[i].desc, esperado[i][3]);
            for (int k = 1; k <= 8; ++k)
                EXPECT_EQ(ls[i].c(k), Currency()) << i << " " << k;
        }
    }
    EXPECT_NE(layoutAnexoRREO(QStringLiteral("TQr_Rel_BalOrc_Receita_AnexoI")), nullptr);
    EXPECT_NE(layoutAnexoRREO(QStringLiteral("TQr_Rel_BalOrc_Despesa_AnexoI")), nullptr);
    EXPECT_NE(layoutAnexoRREO(QStringLiteral("TQr_Rel_Funcao_Subfuncao_Anexo2")), nullptr);
}

TEST_F(AnexosIeII, RevenueLinesByCodePrefix)
{
    codigosNacionais();
    receita("1112500000", "1000.00", "042021"); // IPTU: 1, 11, 111
    receita("1112500000", "200.00", "062021");
    receita("1112500000", "50.00", "062021", 5);    // a deduction
    receita("1112500000", "30.00", "062021", 5, 2); // its reversal
    receita("1112500000", "999.00", "072021");      // after the competência
    previsto("1112500000", "10000.00");
    previsto("1112500000", "1000.00", 3);
    receita("1321000000", "300.00", "032021"); // 13, 132: revenue without a forecast
    receita("2422011100", "100.00", "062021"); // capital: deductions above receipts
    receita("2422011100", "150.00", "062021", 5);
    receita("7218011100", "80.00", "062021"); // intra-budget
    decretar("S", "900.00", "500.00", "052021");
    decretar("S", "100.00", "70.00", "072021"); // after the bimester

    const ResultadoAnexoIReceita res = GerarAnexoIReceita(banco(), contexto(), EdicaoRREO::E2021);
    EXPECT_EQ(res.consultas, 5);
    const auto ls = linhas(200);
    ASSERT_EQ(ls.size(), 8u + 16u);
    EXPECT_EQ(ls[1].ref, u"1000000000");
    EXPECT_EQ(ls[1].desc, u"   Receitas Correntes");
    EXPECT_EQ(ls[2].desc, u"      Impostos, Taxas");
    EXPECT_EQ(ls[3].desc, u"         Impostos");
    EXPECT_EQ(achar(ls, QStringLiteral("8888888888")).sit, u"009");

    const Linha& impostos = achar(ls, QStringLiteral("1110000000"));
    EXPECT_EQ(impostos.c(1), r("9000.00"));
    EXPECT_EQ(impostos.c(2), r("9000.00"));
    EXPECT_EQ(impostos.c(3), r("180.00"));
    EXPECT_EQ(impostos.c(4), r("2.00"));
    EXPECT_EQ(impostos.c(5), r("1180.00"));
    EXPECT_EQ(impostos.c(6), r("13.11"));
    EXPECT_EQ(impostos.c(7), r("7820.00"));
    const Linha& semNada = achar(ls, QStringLiteral("1200000000"));
    for (int k : {1, 2, 3, 5, 7})
        EXPECT_EQ(semNada.c(k), Currency());
    EXPECT_TRUE(semNada.nulo(4) && semNada.nulo(6));
    const Linha& semPrevisao = achar(ls, QStringLiteral("1320000000"));
    EXPECT_EQ(semPrevisao.c(5), r("300.00"));
    EXPECT_EQ(semPrevisao.c(3), Currency());
    EXPECT_TRUE(semPrevisao.nulo(4) && semPrevisao.nulo(6));
    EXPECT_EQ(semPrevisao.c(7), r("-300.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("2000000000")).c(5), r("-50.00"));

    const Linha& i = achar(ls, QStringLiteral("0000000000"));
    for (int k = 1; k <= 7; ++k)
        if (k != 4 && k != 6)
            EXPECT_EQ(i.c(k),
                      achar(ls, QStringLiteral("1000000000")).c(k) + achar(ls, QStringLiteral("2000000000")).c(k));
    EXPECT_EQ(i.c(5), r("1430.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("8888888888")).c(5), r("80.00"));
    for (const char* ref : {"III", "V", "VII"}) {
        const Linha& l = achar(ls, QString::fromLatin1(ref));
        EXPECT_EQ(l.c(1), r("9000.00")) << ref;
        EXPECT_EQ(l.c(5), r("1510.00")) << ref;
        EXPECT_EQ(l.c(7), r("7490.00")) << ref;
    }
    EXPECT_TRUE(achar(ls, QStringLiteral("VI")).nulo(1));
    EXPECT_EQ(achar(ls, QStringLiteral("TOTALEXANT")).c(5), r("500.00"));
    EXPECT_TRUE(achar(ls, QStringLiteral("TOTALEXANT")).nulo(1));
    EXPECT_EQ(ls.back().c(5), r("500.00"));

    // January: the bimester is the opening month 00 and month 01.
    receita("1112500000", "11.00", "002021");
    receita("1112500000", "22.00", "012021");
    periodo(QStringLiteral("012021"));
    GerarAnexoIReceita(banco(), contexto(), EdicaoRREO::E2021);
    EXPECT_EQ(achar(linhas(200), QStringLiteral("1110000000")).c(3), r("33.00"));

    // Without a forecast line VII's shares read 0, not empty.
    banco().execute(QStringLiteral("delete from TBLOARECEITA"));
    GerarAnexoIReceita(banco(), contexto(), EdicaoRREO::E2021);
    const auto sem = linhas(200);
    EXPECT_EQ(achar(sem, QStringLiteral("VII")).v[3], Currency());
    EXPECT_EQ(achar(sem, QStringLiteral("VII")).v[5], Currency());
    EXPECT_TRUE(achar(sem, QStringLiteral("V")).nulo(4));
}

TEST_F(AnexosIeII, ExpenseLinesFromTheRegistryAndTheirScopes)
{
    naturezas({{"3000000000", "DESPESAS CORRENTES"},
               {"3100000000", "PESSOAL E ENCARGOS SOCIAIS"},
               {"3200000000", "JUROS E ENCARGOS DA DÍVIDA"},
               {"3300000000", "OUTRAS DESPESAS CORRENTES"},
               {"4000000000", "DESPESAS DE CAPITAL"},
               {"4400000000", "INVESTIMENTOS"},
               {"4500000000", "INVERSÕES FINANCEIRAS"},
               {"4600000000", "AMORTIZAÇÃO DA DÍVIDA"},
               {"9000000000", "RESERVA DE CONTINGÊNCIA"},
               {"9900000000", "RESERVA DO RPPS"}});
    dotar("1000.00");
    dotar("400.00", {"3191130000"});
    decretar("S", "300.00", "0.00", "042021");
    decretar("A", "50.00", "0.00", "042021");
    empenhar(1, "100.00", "062021");                                      // 33
    empenhar(2, "40.00", "052021", {"3191130000"});                       // intra-budget
    empenhar(3, "70.00", "032021", {"9999999999", "04", "122", "04001"}); // the pension fund's reserve
    empenhar(4, "30.00", "032021", {"9999999999", "04", "122", "04002"}); // its managing unit's other órgão
    empenhar(5, "20.00", "032021", {"9999999999"});                       // a reserve of another unit
    liquidar(1, "60.00", "062021");
    pagar(1, "60.00", "062021");
    anulacao(1, 2, "10.00", "062021");

    const ResultadoAnexoIDespesa res = montarAnexoIDespesa(banco(), contexto(), EdicaoRREO::E2021);
    const auto& ls = res.linhas.linhas();
    const QStringList refs{"VIII",  "3",     "31",    "32",  "33",    "4",     "44",    "45",
                           "46",    "9",     "IX",    "X",   "00031", "00032", "00033", "00034",
                           "00035", "00036", "00037", "XII", "XIII",  "XIV",   "RPPS"};
    ASSERT_EQ(ls.size(), std::size_t(refs.size()));
    for (int i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(ls[std::size_t(i)].referencia1, refs[i]);
        EXPECT_EQ(ls[std::size_t(i)].sit, CompletarZeros(i, 3));
    }
    EXPECT_EQ(ls[1].desc1, u"   DESPESAS CORRENTES");
    EXPECT_EQ(ls[2].desc1, u"      PESSOAL E ENCARGOS SOCIAIS");
    const LinhaAnexo& viii = res.linhas.achar(QStringLiteral("VIII"));
    EXPECT_EQ(viii.v(0), r("1000.00"));
    EXPECT_EQ(viii.v(1), r("1250.00"));
    EXPECT_EQ(viii.v(2), r("100.00"));
    EXPECT_EQ(viii.v(3), r("220.00"));
    EXPECT_EQ(viii.v(5), r("60.00"));
    EXPECT_EQ(viii.v(6), r("60.00"));
    EXPECT_EQ(viii.v(7), Currency());
    EXPECT_EQ(res.linhas.achar(QStringLiteral("33")).v(3), r("100.00"));
    EXPECT_EQ(res.linhas.achar(QStringLiteral("31")).v(3), Currency());
    EXPECT_EQ(res.linhas.achar(QStringLiteral("9")).v(3), r("120.00"));
    const LinhaAnexo& ix = res.linhas.achar(QStringLiteral("IX"));
    EXPECT_EQ(ix.v(0), r("400.00"));
    EXPECT_EQ(ix.v(3), r("30.00"));
    EXPECT_EQ(ix.v(2), r("30.00")); // the annulment of May's commitment falls in the bimester
    EXPECT_EQ(res.linhas.achar(QStringLiteral("RPPS")).v(3), r("100.00"));
    for (const char* ref : {"X", "XII", "XIV"})
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(res.linhas.achar(QString::fromLatin1(ref)).v(k), viii.v(k) + ix.v(k)) << ref << k;
    const LinhaAnexo& xiii = res.linhas.achar(QStringLiteral("XIII"));
    EXPECT_FALSE(xiii.valor[0].has_value());
    EXPECT_TRUE(xiii.valor[3].has_value());

    // Last bimester: committed 100, liquidated and paid 60 leave 40 not processed.
    periodo(QStringLiteral("122021"));
    EXPECT_EQ(montarAnexoIDespesa(banco(), contexto(), EdicaoRREO::E2021).linhas.achar(QStringLiteral("33")).v(7),
              r("40.00"));
    pagar(1, "40.00", "122021");
    EXPECT_EQ(montarAnexoIDespesa(banco(), contexto(), EdicaoRREO::E2021).linhas.achar(QStringLiteral("33")).v(7),
              Currency());
}

// The balance between revenue and expense, case by case: R revenue
// realised, E, L, G expense committed, liquidated and paid.
TEST_F(AnexosIeII, BalanceStepWritesTheDeficitOrTheSurplus)
{
    previsto("1112500000", "2000.00");
    receita("1112500000", "1000.00", "052021");
    empenhar(1, "900.00", "052021");
    liquidar(1, "800.00", "052021");
    pagar(1, "700.00", "052021");
    balanco();
    auto despesa = linhas(201);
    const Linha& xiii = achar(despesa, QStringLiteral("XIII"));
    EXPECT_EQ(xiii.c(4), r("100.00"));
    EXPECT_EQ(xiii.c(6), r("200.00"));
    EXPECT_EQ(xiii.c(7), r("300.00"));
    EXPECT_TRUE(xiii.nulo(1));
    const Linha& xiv = achar(despesa, QStringLiteral("XIV"));
    EXPECT_EQ(xiv.c(4), r("1000.00"));
    EXPECT_EQ(xiv.c(6), r("1000.00"));
    EXPECT_EQ(xiv.c(7), r("1000.00"));
    EXPECT_EQ(achar(linhas(200), QStringLiteral("VI")).c(5), Currency());

    // Liquidated above the revenue: a déficit of 200 in lines VI and VII.
    empenhar(2, "600.00", "062021");
    liquidar(2, "400.00", "062021");
    for (EdicaoRREO e : {EdicaoRREO::E2021, EdicaoRREO::E2018}) {
        balanco(e);
        const auto receita = linhas(200);
        EXPECT_EQ(achar(receita, QStringLiteral("VI")).c(5), r("200.00"));
        const Linha& vii = achar(receita, QStringLiteral("VII"));
        EXPECT_EQ(vii.c(5), r("1200.00"));
        EXPECT_EQ(vii.c(6), r("60.00"));
        EXPECT_EQ(vii.c(7), r("800.00"));
        const Linha& x13 = achar(linhas(201), QStringLiteral("XIII"));
        EXPECT_EQ(x13.c(4), Currency());
        EXPECT_EQ(x13.c(6), Currency());
        // 2018 writes the superávit of the paid column even after a déficit.
        EXPECT_EQ(x13.c(7), e == EdicaoRREO::E2018 ? r("300.00") : Currency());
    }

    // The expense again without the revenue: still one déficit.
    const ResultadoAnexoIDespesa denovo = GerarAnexoIDespesa(banco(), contexto(), EdicaoRREO::E2021);
    EXPECT_EQ(denovo.balanco.deficit, r("200.00"));
    EXPECT_TRUE(denovo.balanco.deficitGravado);
    EXPECT_EQ(achar(linhas(200), QStringLiteral("VII")).c(5), r("1200.00"));

    // Last bimester: the déficit is measured against the committed expense.
    periodo(QStringLiteral("122021"));
    banco().execute(QStringLiteral("delete from TBESTORNOLIQ"));
    banco().execute(QStringLiteral("update TBLIQUIDACAO set VALOR = 100 where EMPENHO = 2"));
    banco().execute(QStringLiteral("update TBEMPENHO set VALOR = 200 where NEMP = 2"));
    balanco();
    EXPECT_EQ(achar(linhas(200), QStringLiteral("VI")).c(5), r("100.00"));

    // Without revenue rows nothing is written on either side.
    banco().execute(QStringLiteral("delete from TBREL_CONTABIL where RELATORIO = 200"));
    const ResultadoAnexoIDespesa sem = GerarAnexoIDespesa(banco(), contexto(), EdicaoRREO::E2021);
    EXPECT_EQ(sem.balanco.receita, Currency());
    EXPECT_FALSE(sem.balanco.deficitGravado);
    EXPECT_TRUE(linhas(200).empty());
    EXPECT_EQ(achar(linhas(201), QStringLiteral("XIII")).c(7), Currency());
}

TEST_F(AnexosIeII, FunctionTableLinesAndTotals)
{
    dotar("1000.00");
    dotar("2000.00", {"3390300000", "10", "301"});
    dotar("500.00", {"3391300000", "10", "301"});
    empenhar(1, "300.00", "062021");
    empenhar(2, "500.00", "042021", {"3390300000", "10", "301"});
    anulacao(1, 2, "100.00", "062021"); // an earlier commitment annulled in the bimester
    empenhar(3, "200.00", "062021", {"3391300000", "10", "301"});
    empenhar(4, "50.00", "062021", {"3390300000", "20", "122"}); // a function without appropriation
    empenhar(5, "80.00", "072021");                              // after the competência
    pagar(5, "80.00", "062021");
    liquidar(3, "150.00", "062021");
    pagar(3, "150.00", "062021");

    const ResultadoAnexoII res = GerarAnexoII(banco(), contexto(), EdicaoRREO::E2021);
    EXPECT_EQ(res.consultas, 4);
    const auto ls = linhas(202);
    const QStringList esperado{"0001|I|--|---",  "0001||04|---",    "0001||04|122",  "0001||10|---", "0001||10|301",
                               "0001|II|XX|XXX", "0002|III|--|---", "0003|I|--|---", "0003||10|---", "0003||10|301"};
    ASSERT_EQ(ls.size(), std::size_t(esperado.size()));
    for (std::size_t i = 0; i < ls.size(); ++i) {
        EXPECT_EQ(QStringList({ls[i].tipo, ls[i].ref, ls[i].funcao, ls[i].subfuncao}).join(u'|'), esperado[int(i)]);
        EXPECT_EQ(ls[i].sit, CompletarZeros(std::int64_t(i), 3));
    }
    EXPECT_TRUE(ls[1].desc.isEmpty());
    const Linha& i = achar(ls, QStringLiteral("I"));
    EXPECT_EQ(i.c(4), r("750.00"));
    EXPECT_EQ(classe(ls, QStringLiteral("10"), QStringLiteral("301")).c(3), r("-100.00"));
    EXPECT_EQ(classe(ls, QStringLiteral("10"), QStringLiteral("301")).c(4), r("400.00"));
    EXPECT_EQ(i.c(7), Currency()); // the payment of a later commitment
    const Linha& ii = achar(ls, QStringLiteral("II"));
    EXPECT_EQ(ii.c(1), r("500.00"));
    EXPECT_EQ(ii.c(6), r("150.00"));
    const Linha& iii = achar(ls, QStringLiteral("III"));
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(iii.c(k), i.c(k) + ii.c(k)) << k;
    EXPECT_EQ(res.valores.TotalAnexoII_ColunaB, iii.c(4));
    EXPECT_EQ(res.valores.TotalAnexoII_ColunaD, iii.c(6));
    EXPECT_EQ(ls[7].c(4), ii.c(4));

    // Through the annex table the totals reach the session.
    sessaoRREO().antesDoAnexoII();
    ASSERT_TRUE(construirAnexo(banco(), contexto(), kRelatorioAnexoII, EdicaoRREO::E2019));
    EXPECT_EQ(sessaoRREO().valores().anexoII.TotalAnexoII_ColunaB, r("950.00"));

    // Without an intra-budget appropriation its section is the header alone.
    banco().execute(QStringLiteral("delete from TBLOADESPESAS where NDESP = '3391300000'"));
    GerarAnexoII(banco(), contexto(), EdicaoRREO::E2021);
    int intra = 0;
    for (const Linha& l : linhas(202))
        if (l.tipo == u"0003") {
            ++intra;
            EXPECT_EQ(l.ref, u"I");
        }
    EXPECT_EQ(intra, 1);
}

TEST_F(AnexosIeII, PrintsReadBack)
{
    previsto("1112500000", "2000.00");
    receita("1112500000", "1000.00", "052021");
    empenhar(1, "1500.00", "052021");
    liquidar(1, "1200.00", "052021");
    balanco();
    TQr_Rel_BalOrc_Receita_AnexoI receita(banco());
    receita.setRows(consultaAnexoIReceita(banco(), kCpf));
    const QString t21 = textoImpresso(receita);
    EXPECT_TRUE(t21.contains(QStringLiteral("TOTAL DAS RECEITAS (V)=(III+IV)"))) << t21.toStdString();
    EXPECT_TRUE(t21.contains(QStringLiteral("DÉFICIT (VI)")));
    EXPECT_TRUE(t21.contains(QStringLiteral("200,00")));
    EXPECT_TRUE(t21.contains(QStringLiteral("RECEITAS RAELIZADAS")));

    balanco(EdicaoRREO::E2019);
    receita.setRows(consultaAnexoIReceita(banco(), kCpf));
    EXPECT_TRUE(textoImpresso(receita).contains(QStringLiteral("SUBTOTAL COM REFINANCIAMENTO (V)=(III+IV)")));

    // Expense balances: dotação 2.000,00 less 1.500,00 committed and 1.200,00 liquidated.
    dotar("2000.00");
    GerarAnexoIDespesa(banco(), contexto(), EdicaoRREO::E2021);
    TQr_Rel_BalOrc_Despesa_AnexoI despesa(banco());
    despesa.setRows(consultaAnexoIDespesa(banco(), kCpf));
    const QString td = textoImpresso(despesa);
    EXPECT_TRUE(td.contains(QStringLiteral("TOTAL COM SUPERÁVIT (XIV)=(XII+XIII)"))) << td.toStdString();
    EXPECT_TRUE(td.contains(QStringLiteral("500,00")));
    EXPECT_TRUE(td.contains(QStringLiteral("800,00")));

    // Anexo II: a line with 500,00 of 2.000,00 committed is 25,00 %.
    empenhar(2, "500.00", "062021", {"3390300000", "10", "301"});
    dotar("10.00", {"3390300000", "10", "301"});
    const ResultadoAnexoII a2 = GerarAnexoII(banco(), contexto(), EdicaoRREO::E2021);
    ASSERT_EQ(a2.valores.TotalAnexoII_ColunaB, r("2000.00"));
    TQr_Rel_Funcao_Subfuncao_Anexo2 anexo2(banco(), a2.valores);
    anexo2.setRows(consultaAnexoII(banco(), kCpf));
    const QString t2 = textoImpresso(anexo2);
    EXPECT_TRUE(t2.contains(QStringLiteral("25,00"))) << t2.toStdString();
    EXPECT_TRUE(t2.contains(QStringLiteral("SAUDE")));
    EXPECT_TRUE(t2.contains(QStringLiteral("ATENCAO BASICA")));
    EXPECT_TRUE(t2.contains(QStringLiteral("TOTAL (III) = (I+II)")));
    // Zero totals print their shares as 0,00.
    TQr_Rel_Funcao_Subfuncao_Anexo2 semTotal(banco(), ValoresAnexoII{});
    semTotal.setRows(consultaAnexoII(banco(), kCpf));
    EXPECT_TRUE(textoImpresso(semTotal).contains(QStringLiteral("0,00")));
}

} // namespace tavrin::test

namespace tavrin::test {

// The print's own balances: dotação less committed and less liquidated,
// left out on the superávit line.
TEST_F(AnexosIeII, ExpenseBalancesAreLeftOutOnTheSurplusLine)
{
    auto linhas = std::make_shared<report::MemoryRowSource>(
        QStringList{"TIPO", "REFERENCIA1", "DESC1", "VALOR01", "VALOR02", "VALOR03", "VALOR04", "VALOR05", "VALOR06"});
    for (const char* ref : {"VIII", "XIII"})
        linhas->addRow({QStringLiteral("0001"), QString::fromLatin1(ref), QStringLiteral("LINHA %1").arg(ref),
                        db::Value(), r("1000.00"), db::Value(), r("400.00"), db::Value(), r("250.00")});
    TQr_Rel_BalOrc_Despesa_AnexoI despesa(banco());
    despesa.setRows(linhas);
    const QString texto = textoImpresso(despesa);
    EXPECT_EQ(texto.count(QStringLiteral("600,00")), 1) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("750,00")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("1.000,00")), 2);
}

} // namespace tavrin::test
