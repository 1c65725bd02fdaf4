// Anexo XII (health, ASPS) over hand-made rows of the report fixture: the
// lines of an empty year against the statement's table, the revenue base,
// the own-resource expense filter, the minimum and its hand-over values,
// the restos a pagar by exercise, and both prints read back from PDF.
#include "BancoTeste.h"
#include "PdfTools.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "fiscal/anexos/AnexoXII_Saude.h"
#include "fiscal/anexos/TQr_Rel_Indices.h"
#include "fiscal/anexos/TQr_Rel_Saude_AnexoXII.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "report/DbRowSources.h"
#include "report/Render.h"

#include <QFile>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

const QString kCpf = QStringLiteral("52998224725");

Currency r(const char* texto)
{
    return dinheiro(QString::fromLatin1(texto));
}

struct Classe {
    const char* funcao = "10";
    const char* subfuncao = "301";
    const char* ndesp = "3390300000";
    const char* fonte = "211";
};

struct Linha {
    int seq = 0;
    QString sit, tipo, ref, desc;
    std::array<std::optional<Currency>, 10> v{};
    Currency c(int i) const { return v[std::size_t(i - 1)].value_or(Currency()); }
};

class AnexoXII : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        for (const char* f : {"10", "12"})
            banco().execute(QStringLiteral("update or insert into TBFUNCAO (CODIGO, DESCR) values (:c, 'F') "
                                           "matching (CODIGO)"),
                            {{"c", QString::fromLatin1(f)}});
        for (const char* s : {"301", "302", "122"})
            banco().execute(QStringLiteral("update or insert into TBSUBFUNCAO (CODIGO, DESCR) values (:c, 'S') "
                                           "matching (CODIGO)"),
                            {{"c", QString::fromLatin1(s)}});
    }
    void SetUp() override
    {
        for (const char* t :
             {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBREL_CONTABIL", "TBEXECUCAO_RP_ASPS", "TBCANCEL_RESTOS", "TBCAIXA"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        if (banco().value(QStringLiteral("select count(*) from TBINFOR_REORGF")).asInt() == 0)
            banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA) values ('2021')"));
        banco().execute(QStringLiteral(
            "update TBINFOR_REORGF set PERCENTUAL_SAUDE_LEI_ORG = 15, VL_RPNP_SEM_DISP = null, VL_DESP_CUST_PM = null, "
            "VL_DESP_CUST_DCVRPC = null, VL_RP_CANC_EAACL = null, VL_SALDO_RP_CANC_EXERC_ANT = null, "
            "VL_SALDO_RP_CANC_DEMAIS_EXERC = null, VL_DESP_CUST_RP_CANC_EXERC = null, "
            "VL_DESP_CUST_RP_CANC_EXERC_ANT = null, VL_DESP_CUST_RP_CANC_EXERC_OUT = null"));
        periodo(QStringLiteral("062021"));
        ctx().CpfOperador = kCpf;
        numero_ = 1;
    }
    static void periodo(const QString& competencia)
    {
        ctx().CompetenciaAtual = competencia;
        banco().execute(QStringLiteral("update TBINFOR_REORGF set BM_FIM = :f"), {{"f", competencia}});
    }
    static void parametro(const char* coluna, const char* valor)
    {
        banco().execute(QStringLiteral("update TBINFOR_REORGF set %1 = :v").arg(QLatin1String(coluna)),
                        {{"v", r(valor)}});
    }
    static ResultadoAnexoXII gerar(EdicaoRREO e = EdicaoRREO::E2021)
    {
        return GerarAnexoXII(banco(), contextoAnexoAtual(banco()), e);
    }

    // A revenue code of the chart whose STN code is the same ten digits.
    static void codigo(const char* stn)
    {
        const QString c = QString::fromLatin1(stn);
        banco().execute(QStringLiteral("update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                                       "values (:c, 'R', 'S', '2021') matching (CODIGO)"),
                        {{"c", c}});
        banco().execute(QStringLiteral("update or insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values "
                                       "(:c, 'R', :c, :v) matching (CODIGO, VERSAO)"),
                        {{"c", c}, {"v", kVersaoReceitaPadrao}});
    }
    // The exercise of the competência.
    static QString ano() { return ctx().CompetenciaAtual.mid(2, 4); }
    static void previsto(const char* stn, const char* valor, const char* fonte = "001")
    {
        codigo(stn);
        banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, "
                                       "UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC) values (:c, :v, :v, :a, "
                                       "'201001', :f, 1, :versao)"),
                        {{"c", QString::fromLatin1(stn)},
                         {"v", r(valor)},
                         {"a", ano()},
                         {"f", QString::fromLatin1(fonte)},
                         {"versao", kVersaoReceitaPadrao}});
    }
    void receita(const char* stn, const char* valor, const char* mmaa = "032021", int tpl = 1,
                 const char* tppago = "001")
    {
        codigo(stn);
        Caixa c;
        c.codigo = numero_++;
        c.codReceita = QString::fromLatin1(stn);
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QString::fromLatin1(mmaa);
        c.tpLancamento = tpl;
        c.tpPago = QString::fromLatin1(tppago);
        caixa(c);
    }
    void dotar(const char* valor, Classe k = {})
    {
        banco().execute(
            QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values (:controle, '02001', :funcao, "
                           ":subfuncao, '0002', '2001', :ndesp, :fonte, :lei, :lei, 'N', 'F', :ano)"),
            {{"controle", CompletarZeros(numero_++, 6)},
             {"funcao", QString::fromLatin1(k.funcao)},
             {"subfuncao", QString::fromLatin1(k.subfuncao)},
             {"ndesp", QString::fromLatin1(k.ndesp)},
             {"fonte", QString::fromLatin1(k.fonte)},
             {"lei", r(valor)},
             {"ano", ano()}});
    }
    static void empenhar(int nemp, const char* valor, Classe k = {}, const char* tpmeta = "2",
                         const char* mmaa = "032021")
    {
        banco().execute(
            QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                "FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, "
                "DATACAD, ANOLOA, OPERADOR) values (:nemp, '2021-03-10', '11222333000181', '02001', :funcao, "
                ":subfuncao, '0002', '2001', :ndesp, :fonte, '00', 2, 1, '1', :meta, :valor, 0, 'N', 'N', :mmaa, "
                "'2021-01-01', '2021', '52998224725')"),
            {{"nemp", nemp},
             {"funcao", QString::fromLatin1(k.funcao)},
             {"subfuncao", QString::fromLatin1(k.subfuncao)},
             {"ndesp", QString::fromLatin1(k.ndesp)},
             {"fonte", QString::fromLatin1(k.fonte)},
             {"meta", QString::fromLatin1(tpmeta)},
             {"valor", r(valor)},
             {"mmaa", QString::fromLatin1(mmaa)}});
    }
    void liquidar(int nemp, const char* valor, const char* mmaa = "032021")
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, ANO, DATA, VALOR, ORGAO, MMAA, "
                                       "DATACAD, OPERADOR, PARCELA) values (:c, :e, '2021', '2021-03-10', :v, "
                                       "'02001', :m, '2021-03-10', '52998224725', :c)"),
                        {{"c", numero_++}, {"e", nemp}, {"v", r(valor)}, {"m", QString::fromLatin1(mmaa)}});
    }
    void pagar(int nemp, const char* valor, const char* mmaa = "032021")
    {
        Caixa c;
        c.codigo = numero_++;
        c.rd = 2;
        c.nemp = nemp;
        c.vlEmp = QString::fromLatin1(valor);
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QString::fromLatin1(mmaa);
        caixa(c);
    }
    // A resto a pagar of an earlier exercise (processed part p, unprocessed np).
    static void resto(int nemp, const char* ano, const char* ndesp, const char* fonte, const char* np,
                      const char* p = "0.00", const char* funcao = "10")
    {
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, "
                "VALOR_RP_NP, OPERADOR) values (:n, :a, '02001', :f, '301', '0002', '2001', :d, :fonte, '00', "
                "'2019-01-02', '11222333000181', 'RESTO', '2', '2', '1', '012019', '2019-01-02', :p, :np, "
                "'52998224725')"),
            {{"n", nemp},
             {"a", QString::fromLatin1(ano)},
             {"f", QString::fromLatin1(funcao)},
             {"d", QString::fromLatin1(ndesp)},
             {"fonte", QString::fromLatin1(fonte)},
             {"p", r(p)},
             {"np", r(np)}});
    }
    void cancelarResto(int nemp, const char* ano, const char* liquidado, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                                       "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) values (:c, :n, :a, '02001', "
                                       "'2019-03-01', :l, :v, 'CANCELAMENTO', '032019', '2019-03-01', "
                                       "'52998224725')"),
                        {{"c", numero_++},
                         {"n", nemp},
                         {"a", QString::fromLatin1(ano)},
                         {"l", QString::fromLatin1(liquidado)},
                         {"v", r(valor)}});
    }
    void pagarResto(int nemp, const char* ano, const char* valor, int tpl = 1)
    {
        Caixa c;
        c.codigo = numero_++;
        c.rd = 2;
        c.oe = 2;
        c.tpLancamento = tpl;
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QStringLiteral("042019");
        caixa(c);
        banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = :n, ANO_RP = :a, VL_PG_RPNP = :v where "
                                       "CODIGO = :c"),
                        {{"n", nemp}, {"a", QString::fromLatin1(ano)}, {"v", r(valor)}, {"c", c.codigo}});
    }
    static void exercicioRP(const char* exercicio, std::array<const char*, 7> v)
    {
        banco().execute(
            QStringLiteral("insert into TBEXECUCAO_RP_ASPS (EXERCICIO, VL_MIN_APLIC, VL_APLIC, VL_RP_INSCRITO, "
                           "VL_RP_INSC_SEM_DISP, VL_RP_PAGO, VL_RP_A_PAGAR, VL_RP_CANC) values (:e, :m, :n, :p, :q, "
                           ":s, :t, :u)"),
            {{"e", QString::fromLatin1(exercicio)},
             {"m", r(v[0])},
             {"n", r(v[1])},
             {"p", r(v[2])},
             {"q", r(v[3])},
             {"s", r(v[4])},
             {"t", r(v[5])},
             {"u", r(v[6])}});
    }

    static std::vector<Linha> linhas(const QString& cpf = kCpf)
    {
        db::Query q(banco());
        q.setSql(
            QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 208 and OPERADOR = :o order by SEQUENCIA"));
        q.bind(QStringLiteral("o"), cpf);
        q.open();
        std::vector<Linha> ls;
        for (; !q.eof(); q.next()) {
            Linha l;
            l.seq = q.field(QStringLiteral("SEQUENCIA")).asInt();
            l.sit = q.field(QStringLiteral("SIT")).asString().trimmed();
            l.tipo = q.field(QStringLiteral("TIPO")).asString().trimmed();
            l.ref = q.field(QStringLiteral("REFERENCIA1")).asString().trimmed();
            l.desc = q.field(QStringLiteral("DESC1")).asString();
            for (int k = 0; k < 10; ++k) {
                const db::Value v = q.field(QStringLiteral("VALOR%1").arg(k + 1, 2, 10, QLatin1Char('0')));
                if (!v.isNull())
                    l.v[std::size_t(k)] = v.asCurrency();
            }
            ls.push_back(l);
        }
        return ls;
    }
    static const Linha& achar(const std::vector<Linha>& ls, const QString& ref)
    {
        for (const Linha& l : ls)
            if (l.ref == ref)
                return l;
        static Linha vazia;
        ADD_FAILURE() << "sem a linha " << ref.toStdString();
        return vazia;
    }
    // The row right after the line (its current-expense part).
    static const Linha& depois(const std::vector<Linha>& ls, const QString& ref)
    {
        for (std::size_t i = 0; i + 1 < ls.size(); ++i)
            if (ls[i].ref == ref)
                return ls[i + 1];
        static Linha vazia;
        ADD_FAILURE() << "sem a linha " << ref.toStdString();
        return vazia;
    }
    static QString imprimir(report::Report& rel)
    {
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("anexo.pdf"));
        EXPECT_TRUE(report::writePdf(rel.prepare(), pdf));
        return pdfText(pdf);
    }
    int numero_ = 1;
};

} // namespace

// An empty year: every line, numbered and captioned as the statement's
// table, all ten amounts 0,00; a second run replaces the rows, and another
// operator's rows stay.
TEST_F(AnexoXII, LinesOfAnEmptyYear)
{
    banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, OPERADOR, TIPO, SEQUENCIA, DESC1) values "
                                   "(208, '11111111111', '0001', 1, 'OUTRO')"));
    gerar();
    gerar();
    const std::vector<Linha> ls = linhas();
    QFile f(QStringLiteral(LINHAS_ANEXO_XII));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    std::size_t i = 0;
    for (const QString& texto : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (texto.isEmpty() || texto.startsWith(u'#'))
            continue;
        const QStringList c = texto.split(u'\t');
        ASSERT_LT(i, ls.size());
        const Linha& l = ls[i++];
        EXPECT_EQ(l.seq, int(i));
        EXPECT_EQ(l.sit, c[0]);
        EXPECT_EQ(l.tipo, c[1]) << c[0].toStdString();
        EXPECT_EQ(l.ref, c[2]) << c[0].toStdString();
        EXPECT_EQ(l.desc, c[3]) << c[0].toStdString();
        for (int k = 1; k <= 10; ++k) {
            ASSERT_TRUE(l.v[std::size_t(k - 1)].has_value()) << c[0].toStdString() << " VALOR" << k;
            EXPECT_TRUE(l.c(k).isZero()) << c[0].toStdString() << " VALOR" << k;
        }
    }
    EXPECT_EQ(i, std::size_t(108));
    EXPECT_EQ(ls.size(), std::size_t(108));
    EXPECT_EQ(linhas(QStringLiteral("11111111111")).size(), std::size_t(1));

    // The 2020 edition: the same lines, the years of its own exercise.
    periodo(QStringLiteral("062020"));
    gerar(EdicaoRREO::E2020);
    const std::vector<Linha> l20 = linhas();
    ASSERT_EQ(l20.size(), std::size_t(108));
    EXPECT_EQ(achar(l20, QStringLiteral("2020")).sit, QStringLiteral("54"));
    EXPECT_EQ(achar(l20, QStringLiteral("RP-4")).desc, QStringLiteral("Empenhos de 2016"));
    EXPECT_EQ(achar(l20, QStringLiteral("XXV")).desc,
              QStringLiteral("Restos a pagar cancelados ou prescritos em 2019 a serem compensados (XXV)"));

    for (const EdicaoRREO e : {EdicaoRREO::E2018, EdicaoRREO::E2019, EdicaoRREO::E2020, EdicaoRREO::E2021})
        EXPECT_NE(construtorAnexoRREO(kRelatorioAnexoXII, e), nullptr);
}

// Lines I to III: each from its own prefixes; III adds I and II and takes
// its percentage anew.
TEST_F(AnexoXII, RevenueBase)
{
    previsto("1118011101", "1000.00");
    receita("1118011101", "600.00");
    receita("1118011101", "100.00", "032021", 2); // a reversal
    receita("1118011101", "50.00", "072021");     // after the period
    // Withheld income tax outside the six detail codes: only line I.
    previsto("1113059901", "400.00");
    receita("1113059901", "300.00");
    previsto("1718012101", "2000.00");
    receita("1718012101", "2500.00");
    gerar();
    const std::vector<Linha> ls = linhas();
    const Linha& i = achar(ls, QStringLiteral("I"));
    EXPECT_EQ(i.c(3), r("1400.00"));
    EXPECT_EQ(i.c(5), r("1400.00"));
    EXPECT_EQ(i.c(8), r("800.00"));
    EXPECT_EQ(i.c(10), r("57.14"));
    EXPECT_EQ(depois(ls, QStringLiteral("I")).c(8), r("500.00")); // IPTU
    for (std::size_t k = 1; k <= 10; ++k)
        EXPECT_TRUE(ls[k].c(8) != r("300.00") && ls[k].c(8) != r("800.00")) << k;
    const Linha& ii = achar(ls, QStringLiteral("II"));
    EXPECT_EQ(ii.c(8), r("2500.00"));
    EXPECT_EQ(ii.c(10), r("125.00"));
    const Linha& iii = achar(ls, QStringLiteral("III"));
    EXPECT_EQ(iii.c(3), r("3400.00"));
    EXPECT_EQ(iii.c(5), r("3400.00"));
    EXPECT_EQ(iii.c(8), r("3300.00"));
    EXPECT_EQ(iii.c(10), r("97.06"));
}

// Own resources: função 10, fonte 211, goal types above '1'.
TEST_F(AnexoXII, OwnResourceExpenseBySubfuncao)
{
    dotar("1000.00");
    empenhar(1, "100.00");                                    // 301, current
    empenhar(2, "70.00", {}, "1");                            // Covid goal: nowhere
    empenhar(3, "40.00", {"10", "122", "4490520000", "211"}); // other subfunção, capital
    empenhar(4, "25.00", {"10", "301", "3390300000", "214"}); // other resource: not counted here
    empenhar(5, "10.00", {"12", "302", "3390300000", "211"}); // other função from 211: not counted here
    anulacao(1, 1, "30.00", "082021");                        // after the period
    anulacao(2, 1, "5.00", "052021");
    liquidar(2, "70.00");
    gerar();
    const std::vector<Linha> ls = linhas();
    const Linha& iv = achar(ls, QStringLiteral("IV"));
    EXPECT_EQ(iv.c(2), r("1000.00"));
    EXPECT_EQ(iv.c(3), r("1000.00"));
    EXPECT_EQ(iv.c(4), r("95.00"));
    EXPECT_EQ(iv.c(5), r("9.50"));
    EXPECT_EQ(iv.c(6), r("0.00")); // the Covid commitment's liquidation is left out
    EXPECT_EQ(depois(ls, QStringLiteral("IV")).c(4), r("95.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("X")).c(4), r("40.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XI")).c(4), r("135.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XII")).c(6), r("135.00"));
    // Not counted in the minimum, and both in the totals.
    EXPECT_EQ(achar(ls, QStringLiteral("XXXII")).c(4), r("25.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XXXIII")).c(4), r("10.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XXXIX")).c(4), r("35.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XL")).c(4), r("120.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XLVII")).c(4), r("170.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XLVIII")).c(4), r("170.00"));
}

// Restos a pagar não processados (g): committed less liquidated in the
// last bimester only, and none when everything was paid.
TEST_F(AnexoXII, UnprocessedRestosOnlyInDecember)
{
    struct Caso {
        const char* competencia;
        const char* pago;
        const char* esperado;
    };
    for (const Caso& c :
         {Caso{"122021", "50.00", "40.00"}, Caso{"122021", "100.00", "0.00"}, Caso{"102021", "50.00", "0.00"}}) {
        SetUp();
        periodo(QString::fromLatin1(c.competencia));
        empenhar(1, "100.00");
        liquidar(1, "60.00");
        pagar(1, c.pago);
        gerar();
        const std::vector<Linha> ls = linhas();
        EXPECT_EQ(achar(ls, QStringLiteral("IV")).c(10), r(c.esperado)) << c.competencia << " " << c.pago;
        EXPECT_EQ(achar(ls, QStringLiteral("XI")).c(10), r(c.esperado));
    }
}

// The minimum: 15 % of III or the organic law's percentage when higher;
// XIX and XX take the committed shortfall only; hand-over values.
TEST_F(AnexoXII, MinimumAndHandOver)
{
    previsto("1718012101", "1000.00");
    receita("1718012101", "1000.00");
    empenhar(1, "200.00");
    liquidar(1, "100.00");
    pagar(1, "80.00");
    parametro("VL_RPNP_SEM_DISP", "20.00");
    parametro("VL_DESP_CUST_PM", "5.00");
    parametro("VL_DESP_CUST_DCVRPC", "5.00");

    struct Caso {
        const char* lei;
        const char* xviii; // committed
        const char* xix;
    };
    // XVI: committed 170,00, liquidated 90,00, paid 70,00.
    for (const Caso& c : {Caso{"15.00", "20.00", "0.00"}, Caso{"15.01", "19.90", "0.00"},
                          Caso{"18.00", "-10.00", "-10.00"}, Caso{"0.00", "20.00", "0.00"}}) {
        parametro("PERCENTUAL_SAUDE_LEI_ORG", c.lei);
        const ResultadoAnexoXII res = gerar();
        const std::vector<Linha> ls = linhas();
        const Linha& xvi = achar(ls, QStringLiteral("XVI"));
        EXPECT_EQ(xvi.c(6), r("170.00"));
        EXPECT_EQ(xvi.c(8), r("90.00"));
        EXPECT_EQ(xvi.c(10), r("70.00"));
        EXPECT_EQ(achar(ls, QStringLiteral("XVII-A")).c(10), r("150.00"));
        EXPECT_EQ(achar(ls, QStringLiteral("XVIII")).c(6), r(c.xviii)) << c.lei;
        EXPECT_EQ(achar(ls, QStringLiteral("XIX")).c(6), r(c.xix)) << c.lei;
        EXPECT_EQ(achar(ls, QStringLiteral("2021")).c(10), r(c.xix));
        EXPECT_EQ(achar(ls, QStringLiteral("XX")).c(10), r(c.xix));
        // Liquidated 90,00 is below every minimum, yet XIX follows the committed column.
        EXPECT_TRUE(achar(ls, QStringLiteral("XVIII")).c(8).isNegative());
        // June: the liquidated column.
        EXPECT_EQ(res.valores.TotalASPSAnexoXII, r("90.00"));
        EXPECT_EQ(res.valores.PercentualASPSAnexoXII, r("9.00"));
    }
    EXPECT_EQ(achar(linhas(), QStringLiteral("XVII-B")).desc,
              QStringLiteral("Despesa Mínima a ser Aplicada em ASPS (XVII) = (III) x 0,00% (Lei Orgânica Municipal)"));
    parametro("PERCENTUAL_SAUDE_LEI_ORG", "18.00");
    periodo(QStringLiteral("122021"));
    const ResultadoAnexoXII dez = gerar();
    const std::vector<Linha> ls = linhas();
    EXPECT_EQ(achar(ls, QStringLiteral("XVII-B")).desc,
              QStringLiteral("Despesa Mínima a ser Aplicada em ASPS (XVII) = (III) x 18,00% (Lei Orgânica Municipal)"));
    EXPECT_EQ(achar(ls, QStringLiteral("XVII-B")).c(10), r("180.00"));
    EXPECT_EQ(dez.valores.TotalASPSAnexoXII, r("170.00"));
    EXPECT_EQ(dez.valores.PercentualASPSAnexoXII, r("17.00"));
    const Linha& pct = achar(ls, QStringLiteral("PERCENT"));
    EXPECT_EQ(pct.c(6), r("17.00"));
    EXPECT_EQ(pct.c(8), r("9.00"));
    EXPECT_EQ(pct.c(10), r("7.00"));
    // XIII lowers the committed column only.
    EXPECT_EQ(achar(ls, QStringLiteral("XIII")).c(8), r("0.00"));

    // Without realised revenue the percentage is 0,00.
    banco().execute(QStringLiteral("delete from TBCAIXA where RD = 1"));
    gerar();
    const Linha& zero = achar(linhas(), QStringLiteral("PERCENT"));
    EXPECT_TRUE(zero.c(6).isZero() && zero.c(8).isZero() && zero.c(10).isZero());
}

// The restos a pagar of ASPS by exercise of the commitment, and the
// cancelled ones that affected the limit.
TEST_F(AnexoXII, RestosPagarByExercise)
{
    periodo(QStringLiteral("122021"));
    // Committed 1.000,00, paid 800,00; III 4.666,67 gives a minimum of 700,00.
    previsto("1718012101", "4666.67");
    receita("1718012101", "4666.67");
    empenhar(1, "1000.00");
    liquidar(1, "1000.00");
    pagar(1, "800.00");
    parametro("VL_RPNP_SEM_DISP", "50.00");
    parametro("VL_DESP_CUST_PM", "50.00");
    parametro("VL_DESP_CUST_DCVRPC", "0.00");
    // (v): 2020 -100,00; 2019 50,00; 2018 -30,00; 2017 and 2016 collected.
    exercicioRP("2020", {"500.00", "450.00", "80.00", "0.00", "0.00", "0.00", "100.00"});
    exercicioRP("2019", {"300.00", "350.00", "90.00", "0.00", "90.00", "0.00", "0.00"});
    exercicioRP("2018", {"200.00", "220.00", "10.00", "0.00", "0.00", "0.00", "50.00"});
    exercicioRP("2017", {"100.00", "150.00", "10.00", "0.00", "0.00", "0.00", "0.00"});
    exercicioRP("2016", {"100.00", "40.00", "10.00", "0.00", "0.00", "0.00", "0.00"});
    exercicioRP("2022", {"1.00", "1.00", "1.00", "1.00", "1.00", "1.00", "1.00"}); // after the year
    parametro("VL_RP_CANC_EAACL", "100.00");
    parametro("VL_DESP_CUST_RP_CANC_EXERC", "10.00");
    parametro("VL_SALDO_RP_CANC_EXERC_ANT", "40.00");
    parametro("VL_DESP_CUST_RP_CANC_EXERC_ANT", "15.00");
    gerar();
    const std::vector<Linha> ls = linhas();
    const Linha& atual = achar(ls, QStringLiteral("RP-E"));
    const char* esperado[] = {"700.00", "900.00", "200.00", "200.00", "50.00",
                              "0.00",   "0.00",   "200.00", "0.00",   "250.00"};
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(atual.c(k), r(esperado[k - 1])) << "VALOR" << k;
    EXPECT_EQ(achar(ls, QStringLiteral("RP-1")).c(3), r("0.00")); // applied below the minimum
    EXPECT_EQ(achar(ls, QStringLiteral("RP-1")).c(10), r("-100.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("RP-2")).c(10), r("50.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("RP-3")).c(10), r("-30.00"));
    // 2017 and 2016 as one: (m) 200,00, (n) 190,00, so (o) 0,00 on the sums.
    const Linha& antigos = achar(ls, QStringLiteral("RP-4"));
    EXPECT_EQ(antigos.c(1), r("200.00"));
    EXPECT_EQ(antigos.c(2), r("190.00"));
    EXPECT_EQ(antigos.c(3), r("0.00"));
    EXPECT_EQ(antigos.c(6), r("20.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XXI")).c(10), r("130.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XXII")).c(10), r("100.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XXIII")).c(10), r("30.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XXIV")).c(5), r("30.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XXIV")).c(10), r("20.00"));
    const Linha& xxvii = achar(ls, QStringLiteral("XXVII"));
    EXPECT_EQ(xxvii.c(5), r("70.00"));
    EXPECT_EQ(xxvii.c(6), r("25.00"));
    EXPECT_EQ(xxvii.c(8), r("25.00"));
    EXPECT_EQ(xxvii.c(10), r("45.00"));

    // Another bimester: the exercise's own row is empty, the others stay;
    // without negative differences XXI is 0,00.
    periodo(QStringLiteral("102021"));
    banco().execute(QStringLiteral("update TBEXECUCAO_RP_ASPS set VL_RP_CANC = 0"));
    gerar();
    const std::vector<Linha> out = linhas();
    for (int k = 1; k <= 10; ++k)
        EXPECT_TRUE(achar(out, QStringLiteral("RP-E")).c(k).isZero());
    EXPECT_EQ(achar(out, QStringLiteral("RP-2")).c(1), r("300.00"));
    EXPECT_TRUE(achar(out, QStringLiteral("XXI")).c(10).isZero());
}

// The second edition's print of a built year, and both editions' column
// rules from rows written by hand (each VALOR a different figure).
TEST_F(AnexoXII, PrintsReadBack)
{
    previsto("1718012101", "1000.00");
    receita("1718012101", "1000.00");
    empenhar(1, "200.00");
    liquidar(1, "123.46");
    gerar();
    const QString sql = QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 208 and OPERADOR = :o "
                                       "order by TIPO, SEQUENCIA");
    TQr_Rel_Saude_AnexoXII_10Edicao rel(banco(), ctx().CompetenciaAtual);
    rel.setRows(report::queryRows(banco(), sql, {{"o", kCpf}}));
    const QString t = imprimir(rel);
    EXPECT_TRUE(t.contains(QStringLiteral("APURAÇÃO DO CUMPRIMENTO DO LIMITE MÍNIMO PARA APLICAÇÃO EM ASPS")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("12,35"))); // PERCENT, liquidated
    EXPECT_TRUE(t.contains(QStringLiteral("RREO - ANEXO XII (LC 141/2012, art. 35)")));
    EXPECT_TRUE(t.contains(QStringLiteral("cinco primeiros bimestres")));

    // Rows of hand: VALORnn = nn,nn (+ 100 × the row).
    const auto fixar = [](const QString& tipo, const QString& ref, int n) {
        db::Params p{{"t", tipo}, {"r", ref}, {"n", n}};
        QString colunas, valores;
        for (int k = 1; k <= 10; ++k) {
            colunas += QStringLiteral(", VALOR%1").arg(k, 2, 10, QLatin1Char('0'));
            valores += QStringLiteral(", %1").arg(n * 100 + k) + QStringLiteral(".%1").arg(k, 2, 10, QLatin1Char('0'));
        }
        banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, OPERADOR, TIPO, SEQUENCIA, "
                                       "REFERENCIA1, DESC1%1) values (208, '99999999999', :t, :n, :r, :r%2)")
                            .arg(colunas, valores),
                        p);
    };
    const auto texto = [&](report::Report& rel) {
        rel.setRows(report::queryRows(banco(), sql, {{"o", QStringLiteral("99999999999")}}));
        return imprimir(rel);
    };
    fixar(QStringLiteral("0003"), QStringLiteral("XIX"), 1);
    fixar(QStringLiteral("0003"), QStringLiteral("PERCENT"), 2);
    fixar(QStringLiteral("0004"), QStringLiteral("2021"), 3);
    fixar(QStringLiteral("0004"), QStringLiteral("2019"), 4);
    TQr_Rel_Saude_AnexoXII_10Edicao segunda(banco(), QStringLiteral("062021"));
    const QString s = texto(segunda);
    const auto mostra = [&](const QString& txt, int n, int k) {
        return txt.contains(QStringLiteral("%1,%2").arg(n * 100 + k).arg(k, 2, 10, QLatin1Char('0')));
    };
    struct Caso {
        int n;
        std::vector<int> visiveis;
    };
    for (const Caso& c : {Caso{1, {6}}, Caso{2, {6, 8}}, Caso{3, {10}}, Caso{4, {5, 6, 7, 8, 10}}})
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(mostra(s, c.n, k), std::find(c.visiveis.begin(), c.visiveis.end(), k) != c.visiveis.end())
                << "linha " << c.n << " VALOR" << k << "\n"
                << s.toStdString();

    // First edition: line VII prints VALOR01 in December and VALOR05 before.
    banco().execute(QStringLiteral("delete from TBREL_CONTABIL where OPERADOR = '99999999999'"));
    fixar(QStringLiteral("0005"), QStringLiteral("VII"), 5);
    fixar(QStringLiteral("0003"), QStringLiteral("IV"), 6);
    TQr_Rel_Saude_AnexoXII_5Edicao dezembro(banco(), QStringLiteral("122019"));
    const QString d = texto(dezembro);
    EXPECT_TRUE(mostra(d, 5, 1)) << d.toStdString();
    EXPECT_FALSE(mostra(d, 5, 5));
    EXPECT_TRUE(mostra(d, 6, 7)); // the expense group's seven columns
    EXPECT_FALSE(mostra(d, 6, 8));
    EXPECT_TRUE(d.contains(QStringLiteral("DESPESAS COM SAÚDE")));
    TQr_Rel_Saude_AnexoXII_5Edicao outubro(banco(), QStringLiteral("102019"));
    const QString o = texto(outubro);
    EXPECT_FALSE(mostra(o, 5, 1));
    EXPECT_TRUE(mostra(o, 5, 5));
    EXPECT_TRUE(o.contains(QStringLiteral("Essa linha apresentará valor")));
}

// Lines XXVIII to XXXI: the 2021 terms against the 2020 ones, each side
// (forecast, realised) with its own codes and resources.
TEST_F(AnexoXII, AdditionalRevenueByEdition)
{
    previsto("1718031101", "100.00"); // the Union
    receita("1718031101", "80.00");
    receita("1718031101", "10.00", "052021", 2); // a reversal within the period
    receita("1718031101", "500.00", "072021");   // after the period
    previsto("1728031101", "200.00");            // the State
    receita("1728031101", "150.00");
    previsto("1738011101", "50.00"); // other municipalities
    receita("1738011101", "50.00");
    previsto("1630011101", "40.00");
    receita("1630011101", "30.00");
    receita("1321001101", "20.00", "032021", 1, "214"); // yields of SUS money
    receita("1321001101", "7.00", "032021", 1, "213");  // another resource: nowhere
    receita("1718101101", "12.00", "032021", 1, "214");
    previsto("1718081101", "60.00", "214");

    struct Caso {
        EdicaoRREO edicao;
        const char* competencia;
        // forecast and realised of XXVIII, the three details, XXIX, XXX, XXXI
        std::array<const char*, 14> v;
        const char* pctXXXI;
    };
    for (const Caso& c : {
             Caso{EdicaoRREO::E2021,
                  "062021",
                  {"350.00", "290.00", "100.00", "90.00", "200.00", "150.00", "50.00", "50.00", "0.00", "0.00",
                   "100.00", "42.00", "450.00", "332.00"},
                  "73.78"},
             // 2020: 1630011 and the 214 yields in XXVIII beyond its details;
             // the 214 forecast of 17180811 nowhere.
             Caso{EdicaoRREO::E2020,
                  "062020",
                  {"390.00", "320.00", "100.00", "70.00", "200.00", "150.00", "50.00", "50.00", "0.00", "0.00", "40.00",
                   "62.00", "430.00", "382.00"},
                  "88.84"},
         }) {
        periodo(QString::fromLatin1(c.competencia));
        banco().execute(QStringLiteral("update TBLOARECEITA set ANOLOA = :a"), {{"a", ano()}});
        gerar(c.edicao);
        const std::vector<Linha> ls = linhas();
        std::size_t i = 0;
        while (i < ls.size() && ls[i].ref != u"XXVIII")
            ++i;
        ASSERT_LT(i + 6, ls.size());
        for (std::size_t n = 0; n < 7; ++n) {
            const Linha& l = ls[i + n];
            EXPECT_EQ(l.c(3), r(c.v[2 * n])) << c.competencia << " " << l.desc.toStdString();
            EXPECT_EQ(l.c(5), r(c.v[2 * n])) << c.competencia << " " << l.desc.toStdString();
            EXPECT_EQ(l.c(8), r(c.v[2 * n + 1])) << c.competencia << " " << l.desc.toStdString();
            for (const int k : {1, 2, 4, 6, 7, 9})
                EXPECT_TRUE(l.c(k).isZero()) << l.desc.toStdString() << " VALOR" << k;
        }
        EXPECT_EQ(ls[i + 6].c(10), r(c.pctXXXI)) << c.competencia;
    }
}

// Lines XXXII to XXXIX take what 211 leaves out of função 10 and 211 paid
// outside it; XL to XLVIII add both per column.
TEST_F(AnexoXII, NotCountedExpenseAndTotals)
{
    dotar("1000.00");
    dotar("500.00", {"10", "302", "3390300000", "214"});
    empenhar(1, "100.00");                                         // own: IV
    empenhar(2, "60.00", {"10", "302", "4490520000", "214"});      // XXXIII, capital
    empenhar(3, "30.00", {"12", "122", "3390300000", "211"});      // XXXVIII
    empenhar(4, "45.00", {"10", "301", "3390300000", "214"}, "1"); // Covid goal: nowhere
    empenhar(5, "25.00", {"12", "301", "3390300000", "001"});      // neither
    liquidar(2, "40.00");
    pagar(2, "10.00");
    liquidar(1, "50.00");
    periodo(QStringLiteral("122021"));
    gerar();
    std::vector<Linha> ls = linhas();
    EXPECT_EQ(achar(ls, QStringLiteral("IV")).c(4), r("100.00"));
    EXPECT_TRUE(achar(ls, QStringLiteral("XXXII")).c(4).isZero());
    const Linha& xxxiii = achar(ls, QStringLiteral("XXXIII"));
    EXPECT_EQ(xxxiii.c(3), r("500.00"));
    EXPECT_EQ(xxxiii.c(4), r("60.00"));
    EXPECT_EQ(xxxiii.c(5), r("12.00"));
    EXPECT_EQ(xxxiii.c(10), r("20.00"));                             // committed less liquidated in December
    EXPECT_TRUE(depois(ls, QStringLiteral("XXXIII")).c(4).isZero()); // its current part
    EXPECT_EQ(achar(ls, QStringLiteral("XXXVIII")).c(4), r("30.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XXXIX")).c(4), r("90.00"));
    EXPECT_EQ(achar(ls, QStringLiteral("XXXIX")).c(8), r("10.00"));

    const QStringList totais{QStringLiteral("XL"),    QStringLiteral("XLI"),  QStringLiteral("XLII"),
                             QStringLiteral("XLIII"), QStringLiteral("XLIV"), QStringLiteral("XLV"),
                             QStringLiteral("XLVI"),  QStringLiteral("XLVII")};
    const QStringList proprias{QStringLiteral("IV"),  QStringLiteral("V"),    QStringLiteral("VI"),
                               QStringLiteral("VII"), QStringLiteral("VIII"), QStringLiteral("IX"),
                               QStringLiteral("X"),   QStringLiteral("XI")};
    const QStringList outras{QStringLiteral("XXXII"),   QStringLiteral("XXXIII"), QStringLiteral("XXXIV"),
                             QStringLiteral("XXXV"),    QStringLiteral("XXXVI"),  QStringLiteral("XXXVII"),
                             QStringLiteral("XXXVIII"), QStringLiteral("XXXIX")};
    const auto pct = [](Currency a, Currency b) { return b.isZero() ? Currency() : a.percentOf(b).rounded(2); };
    for (int i = 0; i < totais.size(); ++i) {
        const Linha& t = achar(ls, totais[i]);
        for (const int k : {2, 3, 4, 6, 8, 10})
            EXPECT_EQ(t.c(k), achar(ls, proprias[i]).c(k) + achar(ls, outras[i]).c(k))
                << totais[i].toStdString() << " VALOR" << k;
        EXPECT_EQ(t.c(5), pct(t.c(4), t.c(3))) << totais[i].toStdString();
        EXPECT_EQ(t.c(7), pct(t.c(6), t.c(3))) << totais[i].toStdString();
    }
    const Linha& xlvii = achar(ls, QStringLiteral("XLVII"));
    EXPECT_EQ(xlvii.c(4), r("190.00"));
    for (const int k : {2, 3, 4, 6, 8, 10}) {
        Currency soma;
        for (int i = 0; i < 7; ++i)
            soma += achar(ls, totais[i]).c(k);
        EXPECT_EQ(xlvii.c(k), soma) << k;
    }
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(achar(ls, QStringLiteral("XLVIII")).c(k), xlvii.c(k)) << k;
        EXPECT_TRUE(depois(ls, QStringLiteral("XLVII")).c(k).isZero()) << k; // the deduction
    }

    // Nothing outside the minimum: XL to XLVII repeat IV to XI.
    for (const char* t : {"TBLIQUIDACAO", "TBCAIXA"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    banco().execute(QStringLiteral("delete from TBEMPENHO where NEMP in (2, 3)"));
    banco().execute(QStringLiteral("delete from TBLOADESPESAS where FONTE = '214'"));
    liquidar(1, "50.00");
    gerar();
    ls = linhas();
    for (int i = 0; i < totais.size(); ++i)
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(achar(ls, totais[i]).c(k), achar(ls, proprias[i]).c(k))
                << totais[i].toStdString() << " VALOR" << k;
}

// The 2019 and 2018 editions on an empty year: every row as the manual's
// earlier table, VALOR01 to VALOR07 0,00, VALOR08 to VALOR10 empty; a
// rerun replaces the rows.
TEST_F(AnexoXII, EarlierEditionsLines)
{
    periodo(QStringLiteral("062019"));
    gerar(EdicaoRREO::E2019);
    gerar(EdicaoRREO::E2019);
    const std::vector<Linha> ls = linhas();
    QFile f(QStringLiteral(LINHAS_ANEXO_XII_2019));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<QStringList> esperadas;
    for (const QString& texto : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!texto.isEmpty() && !texto.startsWith(u'#'))
            esperadas.push_back(texto.split(u'\t'));
    ASSERT_EQ(esperadas.size(), std::size_t(79));
    ASSERT_EQ(ls.size(), std::size_t(79));
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const QStringList& c = esperadas[i];
        const Linha& l = ls[i];
        EXPECT_EQ(l.seq, int(i + 1));
        EXPECT_EQ(l.sit, c[0]) << i + 1;
        EXPECT_EQ(l.tipo, c[1]) << i + 1;
        EXPECT_EQ(l.ref, c[2]) << i + 1;
        EXPECT_EQ(l.desc, c[3]) << i + 1;
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(l.v[std::size_t(k - 1)].has_value(), k <= 7) << i + 1 << " VALOR" << k;
        EXPECT_TRUE(l.c(1).isZero() && l.c(4).isZero() && l.c(7).isZero()) << i + 1;
    }

    // 2018: the ITR after the IRRF, every later row one further on with its
    // SIT; its receipts count in line I and III of 2018 only.
    periodo(QStringLiteral("062018"));
    receita("1112011101", "50.00", "032018");
    gerar(EdicaoRREO::E2018);
    const std::vector<Linha> l18 = linhas();
    ASSERT_EQ(l18.size(), std::size_t(80));
    EXPECT_EQ(l18[5].sit, QStringLiteral("6"));
    EXPECT_EQ(l18[5].desc, QStringLiteral("  Imposto Territorial Rural-ITR"));
    EXPECT_EQ(l18[5].c(3), r("50.00"));
    EXPECT_EQ(achar(l18, QStringLiteral("III")).c(3), r("50.00"));
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const Linha& l = l18[i < 5 ? i : i + 1];
        EXPECT_EQ(l.seq, int(i < 5 ? i + 1 : i + 2));
        EXPECT_EQ(l.sit, ls[i].sit) << i;
        EXPECT_EQ(l.tipo, ls[i].tipo) << i;
        EXPECT_EQ(l.ref, ls[i].ref) << i;
        if (l.tipo < QStringLiteral("0006") || l.tipo == u"0010")
            EXPECT_EQ(l.desc, ls[i].desc) << i;
    }
    EXPECT_EQ(achar(l18, QStringLiteral("VIII")).desc,
              QStringLiteral("VALOR DIFERENÇA ENTRE O VALOR EXECUTADO E O LIMITE MÍNIMO CONSTITUCIONAL [(VII - 15)/100 "
                             "X IIIb]"));
    EXPECT_EQ(l18[51].desc, QStringLiteral("Inscritos em 2017"));
    EXPECT_EQ(l18[58].desc, QStringLiteral("Restos a Pagar Cancelados ou Prescritos em 2018"));
    EXPECT_EQ(l18[65].desc, QStringLiteral("Diferença de limite não cumprido em 2017"));
    periodo(QStringLiteral("062019"));
    gerar(EdicaoRREO::E2019);
    EXPECT_TRUE(achar(linhas(), QStringLiteral("III")).c(3).isZero());
}

// VII and VIII over III(b) 1.000,00 and VI committed 180,00, liquidated
// 120,00, paid 100,00; the hand-over follows the liquidated column, the
// committed one in December.
TEST_F(AnexoXII, EarlierEditionsPercentageAndDifference)
{
    periodo(QStringLiteral("062019"));
    previsto("1718012101", "1000.00");
    receita("1718012101", "1000.00", "032019");
    dotar("2000.00");
    empenhar(1, "180.00", {}, "2", "032019");
    liquidar(1, "120.00", "032019");
    pagar(1, "100.00", "032019");

    struct Caso {
        EdicaoRREO edicao;
        const char* competencia;
        std::array<const char*, 7> viii; // VALOR01 to VALOR06, VALOR10 (nullptr: empty)
        const char* total;
        const char* percentual;
    };
    for (const Caso& c : {
             Caso{EdicaoRREO::E2019,
                  "062019",
                  {"30.00", "30.00", "30.00", "30.00", "-30.00", "30.00", "-50.00"},
                  "120.00",
                  "12.00"},
             Caso{EdicaoRREO::E2019,
                  "122019",
                  {"30.00", "30.00", "30.00", "30.00", "-30.00", "30.00", "-50.00"},
                  "180.00",
                  "18.00"},
             Caso{EdicaoRREO::E2018,
                  "062018",
                  {"30.00", "30.00", "30.00", "30.00", "30.00", "30.00", nullptr},
                  "120.00",
                  "12.00"},
         }) {
        periodo(QString::fromLatin1(c.competencia));
        banco().execute(QStringLiteral("update TBLOARECEITA set ANOLOA = :a"), {{"a", ano()}});
        banco().execute(QStringLiteral("update TBLOADESPESAS set ANOLOA = :a"), {{"a", ano()}});
        const ResultadoAnexoXII res = gerar(c.edicao);
        const std::vector<Linha> ls = linhas();
        const Linha& vi = achar(ls, QStringLiteral("VI"));
        EXPECT_EQ(vi.c(3), r("180.00"));
        EXPECT_EQ(vi.c(5), r("120.00"));
        EXPECT_EQ(vi.c(10), r("100.00"));
        const Linha& vii = achar(ls, QStringLiteral("VII"));
        const char* esperadoVII[] = {"18.00", "18.00", "18.00", "18.00", "12.00", "18.00", "0.00"};
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(vii.c(k), r(esperadoVII[k - 1])) << c.competencia << " VALOR" << k;
        EXPECT_EQ(vii.c(10), r("10.00"));
        const Linha& viii = achar(ls, QStringLiteral("VIII"));
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(viii.c(k), r(c.viii[std::size_t(k - 1)])) << c.competencia << " VALOR" << k;
        EXPECT_TRUE(viii.c(7).isZero());
        if (c.viii[6])
            EXPECT_EQ(viii.c(10), r(c.viii[6])) << c.competencia;
        else
            EXPECT_FALSE(viii.v[9].has_value()) << c.competencia;
        EXPECT_EQ(res.valores.TotalASPSAnexoXII, r(c.total)) << c.competencia;
        EXPECT_EQ(res.valores.PercentualASPSAnexoXII, r(c.percentual)) << c.competencia;
    }

    // 15,33 % committed: 2018 keeps the factor to four places (3,30), 2019
    // subtracts the minimum (3,33).
    banco().execute(QStringLiteral("update TBEMPENHO set VALOR = 153.33"));
    gerar(EdicaoRREO::E2018);
    EXPECT_EQ(achar(linhas(), QStringLiteral("VII")).c(1), r("15.33"));
    EXPECT_EQ(achar(linhas(), QStringLiteral("VIII")).c(1), r("3.30"));
    periodo(QStringLiteral("062019"));
    banco().execute(QStringLiteral("update TBLOARECEITA set ANOLOA = '2019'"));
    gerar(EdicaoRREO::E2019);
    EXPECT_EQ(achar(linhas(), QStringLiteral("VIII")).c(1), r("3.33"));

    // No revenue base: VII is 0,00 in every column.
    banco().execute(QStringLiteral("delete from TBCAIXA where RD = 1"));
    banco().execute(QStringLiteral("delete from TBLOARECEITA"));
    const ResultadoAnexoXII semBase = gerar(EdicaoRREO::E2019);
    const Linha& zero = achar(linhas(), QStringLiteral("VII"));
    for (int k = 1; k <= 7; ++k)
        EXPECT_TRUE(zero.c(k).isZero()) << k;
    EXPECT_FALSE(zero.v[9].has_value());
    EXPECT_TRUE(semBase.valores.PercentualASPSAnexoXII.isZero());
}

// The expense by nature and the expense not counted in the earlier
// editions: função 10 of every resource and goal type, VALOR10 on the
// marked lines only, the percentages of V over IV.
TEST_F(AnexoXII, EarlierEditionsExpenseColumns)
{
    periodo(QStringLiteral("122019"));
    dotar("1000.00");
    empenhar(1, "100.00", {}, "1", "032019");                                // goal type '1' counts here
    empenhar(2, "40.00", {"10", "301", "3190011100", "211"}, "2", "032019"); // retired staff
    empenhar(3, "60.00", {"10", "302", "4490520000", "214"}, "2", "032019"); // SUS resource, capital
    empenhar(4, "30.00", {"12", "122", "3390300000", "211"}, "2", "032019"); // another função: nowhere
    liquidar(1, "100.00", "032019");
    pagar(1, "70.00", "032019");
    liquidar(2, "40.00", "032019");
    pagar(2, "40.00", "032019");
    liquidar(3, "20.00", "032019");
    gerar(EdicaoRREO::E2019);
    const std::vector<Linha> ls = linhas();
    const Linha& correntes = ls[27];
    EXPECT_EQ(correntes.desc, QStringLiteral("DESPESAS CORRENTES"));
    EXPECT_EQ(correntes.c(3), r("140.00"));
    EXPECT_EQ(correntes.c(10), r("110.00"));
    EXPECT_EQ(correntes.c(4), r("14.00")); // over its own updated appropriation
    const Linha& outras = ls[30];
    EXPECT_EQ(outras.desc, QStringLiteral("  Outras Despesas Correntes"));
    EXPECT_EQ(outras.c(3), r("100.00"));
    EXPECT_FALSE(outras.v[9].has_value()); // paid, yet a detail line shows no VALOR10
    EXPECT_EQ(ls[28].c(3), r("40.00"));    // staff
    const Linha& iv = achar(ls, QStringLiteral("IV"));
    EXPECT_EQ(iv.c(3), r("200.00"));
    EXPECT_EQ(iv.c(5), r("160.00"));
    EXPECT_EQ(iv.c(10), r("110.00"));
    EXPECT_EQ(iv.c(7), r("40.00")); // December: 60 - 20 of the capital line
    const Linha& inativos = ls[36];
    EXPECT_EQ(inativos.c(3), r("40.00"));
    EXPECT_EQ(inativos.c(4), r("20.00")); // over IV committed
    EXPECT_EQ(inativos.c(6), r("25.00")); // over IV liquidated
    EXPECT_EQ(inativos.c(10), r("40.00"));
    EXPECT_EQ(ls[38].c(3), r("60.00")); // other resources
    EXPECT_EQ(ls[39].c(3), r("60.00")); //   SUS
    EXPECT_FALSE(ls[39].v[9].has_value());
    const Linha& v = achar(ls, QStringLiteral("V"));
    EXPECT_EQ(v.c(3), r("100.00"));
    EXPECT_EQ(v.c(5), r("60.00"));
    EXPECT_EQ(v.c(7), r("40.00"));
    const Linha& vi = achar(ls, QStringLiteral("VI"));
    EXPECT_EQ(vi.c(3), r("100.00"));
    EXPECT_EQ(vi.c(5), r("100.00"));
    EXPECT_EQ(vi.c(10), r("70.00"));
    EXPECT_TRUE(vi.c(7).isZero()); // its own amounts: all liquidated, not IV - V
    EXPECT_EQ(vi.c(4), r("50.00"));
}

// The restos a pagar of ASPS by year of inscription, the rows of 0 and the
// expense by subfunção over the função-10 totals.
TEST_F(AnexoXII, EarlierEditionsRestosAndSubfuncoes)
{
    periodo(QStringLiteral("122019"));
    resto(1, "2018", "3390300000", "211", "100.00");
    resto(2, "2018", "3190011100", "211", "50.00");               // retired staff: nowhere
    resto(3, "2017", "3390300000", "214", "70.00");               // another resource: nowhere
    resto(4, "2012", "3390300000", "211", "40.00");               // before 2014
    resto(5, "2018", "3390300000", "211", "0.00", "30.00");       // processed: nowhere
    resto(6, "2016", "3390300000", "211", "25.00", "0.00", "12"); // another função: nowhere
    cancelarResto(1, "2018", "N", "10.00");
    cancelarResto(1, "2018", "S", "5.00"); // liquidated: not subtracted
    cancelarResto(2, "2018", "N", "9.00");
    pagarResto(1, "2018", "30.00");
    pagarResto(1, "2018", "5.00", 2);
    pagarResto(2, "2018", "11.00");

    empenhar(1, "100.00", {}, "2", "032019");
    empenhar(2, "300.00", {"10", "302", "4490520000", "214"}, "2", "032019");
    empenhar(3, "50.00", {"12", "301", "3390300000", "211"}, "2", "032019");
    liquidar(1, "50.00", "032019");
    liquidar(2, "150.00", "032019");
    gerar(EdicaoRREO::E2019);
    const std::vector<Linha> ls = linhas();

    struct Caso {
        std::size_t linha;
        const char* desc;
        std::array<const char*, 4> v;
    };
    for (const Caso& c : {Caso{50, "Inscritos em 2018", {"100.00", "10.00", "25.00", "65.00"}},
                          Caso{51, "Inscritos em 2017", {"0.00", "0.00", "0.00", "0.00"}},
                          Caso{55, "Inscritos em Exercícios Anteriores a 2014", {"40.00", "0.00", "0.00", "40.00"}},
                          Caso{56, "Total", {"140.00", "10.00", "25.00", "105.00"}}}) {
        const Linha& l = ls[c.linha];
        EXPECT_EQ(l.desc, QString::fromUtf8(c.desc));
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(l.c(k), r(c.v[std::size_t(k - 1)])) << c.desc << " VALOR" << k;
        EXPECT_FALSE(l.v[9].has_value());
    }
    for (std::size_t i = 57; i < 71; ++i) {
        for (int k = 1; k <= 7; ++k)
            EXPECT_TRUE(ls[i].c(k).isZero()) << i << " VALOR" << k;
        EXPECT_TRUE(ls[i].tipo == u"0008" || ls[i].tipo == u"0009") << i;
    }

    const Linha& basica = ls[71];
    EXPECT_EQ(basica.desc, QStringLiteral("Atenção Básica"));
    EXPECT_EQ(basica.c(3), r("100.00"));
    EXPECT_EQ(basica.c(4), r("25.00"));
    EXPECT_EQ(basica.c(5), r("50.00"));
    EXPECT_EQ(basica.c(6), r("25.00"));
    EXPECT_EQ(basica.c(7), r("50.00")); // December
    EXPECT_EQ(ls[72].c(4), r("75.00"));
    const Linha& total = ls[78];
    EXPECT_EQ(total.ref, QStringLiteral("X"));
    EXPECT_EQ(total.c(3), r("400.00"));
    EXPECT_EQ(total.c(4), r("100.00"));
    EXPECT_EQ(total.c(5), r("200.00"));
    EXPECT_EQ(total.c(6), r("100.00"));
    EXPECT_EQ(total.c(7), r("200.00"));

    // Without função-10 expense the TOTAL's percentages are 0,00.
    banco().execute(QStringLiteral("delete from TBLIQUIDACAO"));
    banco().execute(QStringLiteral("delete from TBEMPENHO where FUNCAO = '10'"));
    gerar(EdicaoRREO::E2019);
    const std::vector<Linha> vazio = linhas();
    EXPECT_TRUE(vazio[78].c(4).isZero() && vazio[78].c(6).isZero());
}

// The earlier layout and the health index over a 2019 run: line VII as the
// liquidated percentage before December; the second edition's totals.
TEST_F(AnexoXII, EarlierEditionPrints)
{
    periodo(QStringLiteral("062019"));
    previsto("1718012101", "1000.00");
    receita("1718012101", "1000.00", "032019");
    empenhar(1, "180.00", {}, "2", "032019");
    liquidar(1, "120.00", "032019");
    pagar(1, "100.00", "032019");
    gerar(EdicaoRREO::E2019);
    const QString sql = QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 208 and OPERADOR = :o "
                                       "order by TIPO, SEQUENCIA");
    TQr_Rel_Saude_AnexoXII_5Edicao primeira(banco(), ctx().CompetenciaAtual);
    primeira.setRows(report::queryRows(banco(), sql, {{"o", kCpf}}));
    const QString t = imprimir(primeira);
    EXPECT_TRUE(t.contains(QStringLiteral("(VII%) = (VI(h ou i) / IIIb x 100)"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("12,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("-30,00"))); // VIII, liquidated

    const QString indices = QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 208 and OPERADOR = :o and "
                                           "TIPO in ('0001', '0003', '0004', '0005') order by TIPO, SEQUENCIA");
    TQr_Rel_Indices_Saude saude(banco(), report::queryRows(banco(), indices, {{"o", kCpf}}));
    const QString s = imprimir(saude);
    for (const char* sim : {"PERCENTUAL DE APLICAÇÃO NA SAÚDE (VI / IIIb * 100)", "12,00%", "18,00%", "10,00%",
                            "DESPESA LIQUIDADA R$ 120,00"})
        EXPECT_TRUE(s.contains(QString::fromUtf8(sim))) << sim << "\n" << s.toStdString();

    periodo(QStringLiteral("062021"));
    banco().execute(QStringLiteral("update TBLOARECEITA set ANOLOA = '2021'"));
    gerar(EdicaoRREO::E2021);
    TQr_Rel_Saude_AnexoXII_10Edicao segunda(banco(), ctx().CompetenciaAtual);
    segunda.setRows(report::queryRows(banco(), sql, {{"o", kCpf}}));
    const QString d = imprimir(segunda);
    EXPECT_TRUE(d.contains(QStringLiteral("TOTAL DAS DESPESAS COM SAÚDE (XLVII) = (XI + XXXIX)"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("ALIMENTAÇÃO E NUTRIÇÃO (XLV) = (IX + XXXVII)")));
}

} // namespace tavrin::test
