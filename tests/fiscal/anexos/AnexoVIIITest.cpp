// Anexo VIII (education, report 207) over hand-made movements of the
// report fixture: every edition's lines on an empty year, the FUNDEB
// totals and indicators, the limit lines, VL_FUNDEB and its transaction,
// the cash adjustments, the edition differences, and both prints read back;
// the 2021 edition's rows, revenue, indicators, surplus, limit, restos,
// total expense and cash flow.
#include "BancoTeste.h"
#include "PdfTools.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "fiscal/anexos/AnexoVIII_MDE.h"
#include "fiscal/anexos/TQr_Rel_BalOrc_MDE_AnexoVIII.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "report/DbRowSources.h"
#include "report/Render.h"
#include "report/RowSource.h"

#include <QFile>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// The operator of the report rows in these tests. SetUp puts it in ctx(), and linhas() uses it as
// its default filter.
const QString kCpf = QStringLiteral("52998224725");

// Amounts are written as text with a decimal point and parsed, so no expected value passes through
// floating point.
Currency r(const char* texto)
{
    return dinheiro(QString::fromLatin1(texto));
}

// The revenue codes of the fixture: code and STN code.
const char* const kCodigos[][2] = {
    {"E000000001", "1118011101"}, // IPTU
    {"E000000002", "1758011101"}, // FUNDEB transfers
    {"E000000003", "1718091101"}, // Complementação da União (2019 on)
    {"E000000004", "1758012101"}, // Complementação da União (2018)
    {"E000000005", "1718051101"}, // salário-educação
    {"1321001100", "1321001101"}, // investment yields
    {"E000000006", "1112011101"}, // ITR collected by the municipality
    {"E000000007", "1718015101"}, // Cota-parte ITR
    {"E000000008", "1118014101"}, // ITBI
    {"E000000009", "1118023101"}, // ISS
    {"E000000010", "1113031101"}, // IRRF
    {"E000000011", "1718012101"}, // FPM, alínea b
    {"E000000012", "1718013101"}, // FPM, alínea d
    {"E000000013", "1728011101"}, // ICMS
    {"E000000014", "1115011101"}, // IOF-ouro
    {"E000000015", "1718052101"}, // PDDE
    {"E000000016", "1718059101"}, // other FNDE transfers
    {"E000000017", "2418051101"}, // FNDE capital transfers
    {"E000000018", "2119011101"}, // credit operations
};
// These constants repeat the first column of kCodigos. A receipt or forecast carries this code,
// and the STN code is tied to it only by the TBRECEITA row that SetUpTestSuite inserts, so a new
// constant needs its pair in the table as well.
const char* const kIptu = "E000000001";
const char* const kFundeb = "E000000002";
const char* const kComplemento = "E000000003";
const char* const kComplemento2018 = "E000000004";
const char* const kRendimentos = "1321001100";
const char* const kItr = "E000000006";
const char* const kItbi = "E000000008";
const char* const kIss = "E000000009";
const char* const kIrrf = "E000000010";
const char* const kFpm = "E000000011";
const char* const kFpmD = "E000000012";
const char* const kIcms = "E000000013";
const char* const kIof = "E000000014";
const char* const kSalarioEducacao = "E000000005";
const char* const kPdde = "E000000015";
const char* const kOutrasFnde = "E000000016";
const char* const kFndeCapital = "E000000017";
const char* const kOperacaoCredito = "E000000018";

// Columns of TBINFOR_REORGF that SetUp sets to null before a test. A column typed through
// parametro() belongs in this list, otherwise its amount would stay in the row and change the sums
// of the tests that follow.
const char* const kParametros[] = {
    "VL_FUNDEB",
    "VL_RP_FUNDEB",
    "VL_RP_FUNDEB40",
    "VL_DESP_SUPERAVIT_FUNDEB",
    "VL_DESP_SUPERAVIT_FUNDEB40",
    "VL_REC_FUNDEB_NAO_UTILIZADO",
    "VL_DESP_CUSTEADA",
    "VL_DESP_CUST_SF_ANT",
    "VL_DESP_SUPERAVIT_IMPOSTOS",
    "VL_RP_EDUCACAO",
    "VL_CANCEL_RP_FUNDEB",
    "VL_CANCEL_RP_EDUCACAO",
    "VL_RP_EDUCACAO_BM",
    "VL_RP_FUNDEB_BM",
    "VL_SD_FIN_FUNDEB",
    "VL_SD_FIN_SAL_EDU",
    "VL_REC_RETENCAO_FIN_FUNDEB",
    "VL_REC_RETENCAO_FIN_SAL_EDUC",
    "VL_ARECUPERAR_FIN_FUNDEB",
    "VL_ARECUPERAR_FIN_SAL_EDUC",
    "VL_EXTRA_FIN_FUNDEB",
    "VL_EXTRA_FIN_SAL_EDUC",
    "VL_SUPER_FUNDEB_EXERC_ANT",
    "VL_SUPER_FUNDEB_OUTROS_EXERC",
    "VL_SUP_PERMIT_EA_FUNDEB",
    "VL_SUP_PERMIT_EA_COMPL",
    "VL_NAO_APLIC_EA_FUNDEB",
    "VL_NAO_APLIC_EA_COMPL",
    "VL_SUP_APLIC_ATE_QUAD_FUNDEB",
    "VL_SUP_APLIC_ATE_QUAD_COMP",
    "VL_SUP_AP_ATE_QD_LT_FUNDEB",
    "VL_SUP_AP_APOS_QD_FUNDEB",
    "VL_SUP_AP_APOS_QD_COMPL",
};

// Bank accounts of the FUNDEB (TPESPECIAL 1) and of the salário-educação (9).
constexpr int kContaFundeb = 60;
// Both numbers differ from 10, the default account of receber() and pagar(), so a movement reaches
// a special account only when a test names one.
constexpr int kContaSalarioEducacao = 61;

// A row of TBREL_CONTABIL as read back. The amounts stay optional because null and zero are
// different results here: VALOR08 to VALOR10 are null on rows that do not use them, and some tests
// check exactly that.
struct Linha {
    int seq = 0;
    QString sit, tipo, ref, desc;
    std::array<std::optional<Currency>, 10> v{};
    // i is the number in the column's name, from 1 to 10. A null reads as zero, so a check that
    // must tell the two apart needs nulo().
    Currency c(int i) const { return v[std::size_t(i - 1)].value_or(Currency()); }
    bool nulo(int i) const { return !v[std::size_t(i - 1)].has_value(); }
};

// Fixture for hand-made years. A test inserts movements with the helpers, runs an edition through
// gerar(), reads the rows back with linhas() and picks one by its reference with linha(). The
// revenue codes and special accounts are inserted once for the suite, while movements, typed
// parameters and the period are reset before each test.
class AnexoVIII : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        banco().execute(QStringLiteral("insert into TBFUNCAO (CODIGO, DESCR) values ('12', 'EDUCACAO')"));
        for (const char* s : {"361", "362", "363", "364", "365", "366", "367"})
            banco().execute(QStringLiteral("insert into TBSUBFUNCAO (CODIGO, DESCR) values (:c, 'ENSINO')"),
                            {{"c", QString::fromLatin1(s)}});
        for (const auto& c : kCodigos) {
            // One parameter list serves both inserts. The STN code goes into TBRECEITA_STNTCE
            // first and is then named by the TBRECEITA row, under the revenue version the fixture
            // uses.
            const db::Params p{
                {"c", QString::fromLatin1(c[0])}, {"s", QString::fromLatin1(c[1])}, {"v", kVersaoReceitaPadrao}};
            // The report fixture may already carry the STN code.
            banco().execute(QStringLiteral("update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, "
                                           "ANO) values (:s, 'RECEITA', 'S', '2021') matching (CODIGO)"),
                            p);
            banco().execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values (:c, "
                                           "'RECEITA', :s, :v)"),
                            p);
        }
        // The two accounts differ in number and TPESPECIAL alone. That mark is what sets the
        // FUNDEB's cash apart from the salário-educação's in the reconciliation lines.
        for (const auto& [conta, especial] : {std::pair{kContaFundeb, 1}, std::pair{kContaSalarioEducacao, 9}})
            banco().execute(
                QStringLiteral(
                    "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                    "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA) values "
                    "(:c, '1111', 'CONTA', 'S', 0, 'D', 'A', '1', 0, '2021-01-01', 'N', '012021', :e, '52998224725', "
                    "0, 1)"),
                {{"c", conta}, {"e", especial}});
    }
    void SetUp() override
    {
        // Rows left here by an earlier test would enter the next one's sums. The reversals of
        // liquidations are deleted before the liquidations, and these tables before the base class
        // does its own setup.
        for (const char* t :
             {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBREL_CONTABIL", "TBCONCILIACAO", "TBLIQUIDACAO_RP", "TBCANCEL_RESTOS"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        // The parameters are written by updates without a where clause, which change nothing and
        // report no error on an empty table. One row therefore has to exist before the first of
        // them runs.
        if (banco().value(QStringLiteral("select count(*) from TBINFOR_REORGF")).asInt() == 0)
            banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA) values ('2021')"));
        // The columns go back to null and not to zero, so the tests also cover parameters nobody
        // has typed, which the builder has to count as zero.
        QStringList nulos;
        for (const char* p : kParametros)
            nulos << QStringLiteral("%1 = null").arg(QLatin1String(p));
        banco().execute(QStringLiteral("update TBINFOR_REORGF set ANO_ATUA = '2021', ANO_ANTERIOR = '2020', ") +
                        nulos.join(QStringLiteral(", ")));
        // June 2021 is the starting period: not a year end, so the rules for December stay off
        // until a test calls periodo() with "122021".
        periodo(QStringLiteral("062021"));
        ctx().CpfOperador = kCpf;
        // One counter numbers cash rows, liquidations, appropriations, reconciliation items and
        // cancellations alike. The numbers have gaps within a table but do not repeat within a
        // test. Commitments are outside it: their number is chosen by the test.
        numero_ = 1;
    }
    // The competência is kept in the context and in BM_FIM, and both are moved together so that
    // they cannot name different months. Movements already inserted stay, which lets a test run
    // the same data in June and at year end.
    static void periodo(const QString& competencia)
    {
        ctx().CompetenciaAtual = competencia;
        banco().execute(QStringLiteral("update TBINFOR_REORGF set BM_FIM = :f"), {{"f", competencia}});
    }
    // The column name is spliced into the statement because an identifier cannot be a bound
    // parameter; the amount is bound. Columns come from the list in kParametros.
    static void parametro(const char* coluna, const char* valor)
    {
        banco().execute(QStringLiteral("update TBINFOR_REORGF set %1 = :v").arg(QLatin1String(coluna)),
                        {{"v", r(valor)}});
    }
    // Reads the column from the database and not from the returned values, which shows whether a
    // run wrote VL_FUNDEB back or left it alone.
    static Currency vlFundeb()
    {
        return banco().value(QStringLiteral("select VL_FUNDEB from TBINFOR_REORGF")).asCurrency();
    }

    void receber(const char* codigo, const char* valor, const char* mmaa = "062021", int tipo = 1, int tpl = 1,
                 const char* fonte = "001", int conta = 10)
    {
        Caixa c;
        c.codigo = numero_++;
        c.codReceita = QString::fromLatin1(codigo);
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QString::fromLatin1(mmaa);
        c.tipoLanRec = tipo;
        c.tpLancamento = tpl;
        c.tpPago = QString::fromLatin1(fonte);
        c.codConta = conta;
        caixa(c);
    }
    // Inserts a forecast, with the same amount as proposed and as current law, so a test cannot
    // tell which of the two a line reads. The last argument exists to place a forecast in another
    // managing unit, which some lines add and others leave out.
    static void prever(const char* codigo, const char* valor, int tipo = 1, const char* fonte = "001",
                       const char* ug = "201001")
    {
        banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, "
                                       "UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC) values (:c, :v, :v, '2021', "
                                       ":ug, :f, :t, :versao)"),
                        {{"versao", kVersaoReceitaPadrao},
                         {"c", QString::fromLatin1(codigo)},
                         {"v", r(valor)},
                         {"t", tipo},
                         {"f", QString::fromLatin1(fonte)},
                         {"ug", QString::fromLatin1(ug)}});
    }
    // Inserts an appropriation of education, with the same amount as proposed and as current law.
    // Function, nature and agency are fixed, so a test steers it by subfunção and fonte alone.
    void dotar(const char* subfuncao, const char* fonte, const char* valor)
    {
        banco().execute(
            QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values (:controle, '02001', '12', "
                           ":subfuncao, '0002', '2001', '3390300000', :fonte, :lei, :lei, 'N', 'F', '2021')"),
            {{"controle", CompletarZeros(numero_++, 6)},
             {"subfuncao", QString::fromLatin1(subfuncao)},
             {"fonte", QString::fromLatin1(fonte)},
             {"lei", r(valor)}});
    }
    // Inserts a commitment of education under the number the test gives, which liquidar() and
    // pagar() then refer to. The defaults are goal type "2" and a nature of modality 90; the
    // modality is the third and fourth digit of ndesp, so "3171110000" has modality 71.
    static void empenhar(int nemp, const char* subfuncao, const char* fonte, const char* valor, const char* meta = "2",
                         const char* mmaa = "062021", const char* ndesp = "3390300000")
    {
        banco().execute(
            QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                "FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, "
                "DATACAD, ANOLOA, OPERADOR) values (:nemp, '2021-01-10', '11222333000181', '02001', '12', "
                ":subfuncao, '0002', '2001', :ndesp, :fonte, '00', 2, 1, '1', :meta, :valor, 0, 'N', 'N', "
                ":mmaa, '2021-01-01', '2021', '52998224725')"),
            {{"nemp", nemp},
             {"ndesp", QString::fromLatin1(ndesp)},
             {"subfuncao", QString::fromLatin1(subfuncao)},
             {"fonte", QString::fromLatin1(fonte)},
             {"meta", QString::fromLatin1(meta)},
             {"valor", r(valor)},
             {"mmaa", QString::fromLatin1(mmaa)}});
    }
    // The same number fills CODIGO and PARCELA, so one commitment can be liquidated several times
    // without two equal instalments. Nothing compares the amount with the commitment's.
    void liquidar(int nemp, const char* valor, const char* mmaa = "062021")
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, ANO, DATA, VALOR, ORGAO, MMAA, "
                                       "DATACAD, OPERADOR, PARCELA) values (:c, :e, '2021', '2021-01-10', :v, "
                                       "'02001', :m, '2021-01-10', '52998224725', :c)"),
                        {{"c", numero_++}, {"e", nemp}, {"v", r(valor)}, {"m", QString::fromLatin1(mmaa)}});
    }
    // Inserts the cash row of a payment (RD 2). The row has a fonte of its own, not taken from the
    // commitment, so the caller must repeat the one passed to empenhar() if the payment is to fall
    // in the same line.
    void pagar(int nemp, const char* valor, const char* fonte, int conta = 10, const char* mmaa = "062021")
    {
        Caixa c;
        c.codigo = numero_++;
        c.rd = 2;
        c.nemp = nemp;
        c.vlEmp = QString::fromLatin1(valor);
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QString::fromLatin1(mmaa);
        c.tpPago = QString::fromLatin1(fonte);
        c.codConta = conta;
        caixa(c);
    }
    // Items of tipo 1, 4 and 5 raise the reconciled balance and the other types lower it; the
    // amount itself is given as positive. The date is fixed at 30 June while mmaa varies, so an
    // item of "052021" that stays out shows that the month column decides and not the date.
    void conciliar(int conta, const char* tipo, const char* valor, const char* mmaa = "062021")
    {
        banco().execute(QStringLiteral("insert into TBCONCILIACAO (CODIGO, PCONTAS, TIPO, DESCRICAO, DTCONCILIACAO, "
                                       "VALOR, MMAA, DATACAD, OPERADOR) values (:c, :p, :t, 'ITEM', '2021-06-30', "
                                       ":v, :m, '2021-06-30', '52998224725')"),
                        {{"c", numero_++},
                         {"p", conta},
                         {"t", QString::fromLatin1(tipo)},
                         {"v", r(valor)},
                         {"m", QString::fromLatin1(mmaa)}});
    }

    // A resto a pagar of education inscribed in 2020: its processed and
    // not processed balances.
    static void inscreverResto(int nemp, const char* fonte, const char* p, const char* np,
                               const char* ndesp = "3390300000")
    {
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, "
                "VALOR_RP_NP, OPERADOR) values (:n, '2020', '02001', '12', '361', '0002', '2001', :d, :f, '00', "
                "'2020-05-10', '11222333000181', 'RESTOS', '2', '2', '1', '052020', '2021-01-01', :p, :np, "
                "'52998224725')"),
            {{"n", nemp},
             {"d", QString::fromLatin1(ndesp)},
             {"f", QString::fromLatin1(fonte)},
             {"p", r(p)},
             {"np", r(np)}});
    }
    // Dated April 2021, which lies within the fixture's period, so the liquidation counts in a run
    // of June.
    void liquidarResto(int nemp, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, "
                                       "OPERADOR, DATACAD) values (:c, :c, :n, '2020', '2021-04-01', :v, '042021', "
                                       "'52998224725', '2021-04-01')"),
                        {{"c", numero_++}, {"n", nemp}, {"v", r(valor)}});
    }
    // May is the default month and falls within the period; passing "082021" makes a cancellation
    // that a run of June must leave out.
    void cancelarResto(int nemp, const char* valor, const char* mmaa = "052021")
    {
        banco().execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                                       "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) values (:c, :n, '2020', '02001', "
                                       "'2021-05-01', 'N', :v, 'CANCELAMENTO', :m, '2021-05-01', '52998224725')"),
                        {{"c", numero_++}, {"n", nemp}, {"v", r(valor)}, {"m", QString::fromLatin1(mmaa)}});
    }
    // A payment (or with tpl 2 its reversal) of a resto, in its fonte.
    void pagarResto(int nemp, const char* valor, const char* fonte, int tpl = 1)
    {
        // RD 2 with OE 2 marks a payment outside the year's budget. The row is inserted first and
        // then tied to its resto by number and year, found again through c.codigo.
        Caixa c;
        c.codigo = numero_++;
        c.rd = 2;
        c.oe = 2;
        c.tpLancamento = tpl;
        c.vlEmp = QString::fromLatin1(valor);
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QStringLiteral("052021");
        c.tpPago = QString::fromLatin1(fonte);
        caixa(c);
        banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = :n, ANO_RP = '2020' where CODIGO = :c"),
                        {{"n", nemp}, {"c", c.codigo}});
    }

    // Runs the edition's builder as the emission does.
    static ValoresAnexoVIII gerar(EdicaoRREO e)
    {
        // The builder is looked up by report and edition in the table of annexes and not called
        // directly, so these tests also cover the entry that leads to it.
        const auto* construtor = construtorAnexoRREO(kRelatorioAnexoVIII, e);
        EXPECT_NE(construtor, nullptr);
        (*construtor)(banco(), contextoAnexoAtual(banco()), e);
        // The values are returned as a copy, so a test can keep those of one run while it starts
        // another.
        return sessaoRREO().valores().anexoVIII;
    }
    // The operator's rows of report 207 in SEQUENCIA order.
    static std::vector<Linha> linhas(const QString& cpf = kCpf)
    {
        // Reads the table afresh on each call, so a vector taken before a run still shows the rows
        // as they were then. Passing another CPF reads the rows of that operator.
        db::Query q(banco());
        q.setSql(QStringLiteral("select SEQUENCIA, SIT, TIPO, REFERENCIA1, DESC1, VALOR01, VALOR02, VALOR03, VALOR04, "
                                "VALOR05, VALOR06, VALOR07, VALOR08, VALOR09, VALOR10 from TBREL_CONTABIL where "
                                "RELATORIO = 207 and OPERADOR = :o order by SEQUENCIA"));
        q.bind(QStringLiteral("o"), cpf);
        q.open();
        std::vector<Linha> v;
        for (; !q.eof(); q.next()) {
            Linha l;
            l.seq = q.field(0).asInt();
            l.sit = q.field(1).asString();
            l.tipo = q.field(2).asString().trimmed();
            l.ref = q.field(3).asString().trimmed();
            l.desc = q.field(4).asString();
            // VALOR01 is field 5 of the query and goes to element 0. A null column leaves its
            // element empty, which is what nulo() reports later.
            for (int k = 0; k < 10; ++k)
                if (!q.field(5 + k).isNull())
                    l.v[std::size_t(k)] = q.field(5 + k).asCurrency();
            v.push_back(l);
        }
        return v;
    }
    static const Linha& linha(const std::vector<Linha>& ls, const char* ref)
    {
        for (const Linha& l : ls)
            if (l.ref == QLatin1String(ref))
                return l;
        // A missing line fails the test but does not stop it. The caller then gets an empty row,
        // static so that the reference outlives the call, and its amounts read as zero.
        static Linha vazia;
        ADD_FAILURE() << "sem a linha " << ref;
        return vazia;
    }
    int numero_ = 1;
};

// Prepares the report once, and uses that same document for the PDF and for the caller's drawing
// checks. The PDF lies in a folder that vanishes on return, so its pages are counted and its text
// extracted before that.
QString imprimir(report::Report& rel, report::Document* doc = nullptr, int* paginas = nullptr)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("anexo.pdf"));
    const report::Document d = rel.prepare();
    EXPECT_TRUE(report::writePdf(d, pdf));
    if (doc)
        *doc = d;
    if (paginas)
        *paginas = pdfPages(pdf);
    return pdfText(pdf);
}

// The drawn texts equal to `texto`, on every page.
std::vector<report::DrawOp> desenhos(const report::Document& d, const QString& texto)
{
    // Compares the whole trimmed text, so "25,00" is not found inside "125,00". Every occurrence
    // is returned, which lets a test check that something was drawn once and no more.
    std::vector<report::DrawOp> v;
    for (const report::Page& p : d.pages)
        for (const report::DrawOp& op : p.ops)
            if (op.kind == report::DrawOp::Kind::Text && op.text.trimmed() == texto)
                v.push_back(op);
    return v;
}
int paginaDe(const report::Document& d, const QString& parte)
{
    // Gives the index, from 0, of the first page that contains the text, or -1 when none does, so
    // a test can compare page positions directly.
    for (std::size_t i = 0; i < d.pages.size(); ++i)
        if (d.pages[i].findText(parte))
            return int(i);
    return -1;
}

} // namespace

// Every edition's rows on a year without movements, against the lines
// typed from the statement's tables: every amount 0 but line 19.3, and
// VALOR09 and VALOR10 only on the rows of the committed and paid pairs.
TEST_F(AnexoVIII, LinesOfEveryEditionOnAnEmptyYear)
{
    QFile f(QStringLiteral(LINHAS_ANEXO_VIII));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The lines of the file are tab-separated, with the year first. The year becomes the key and
    // is cut off, which leaves SEQUENCIA, SIT, TIPO, REFERENCIA1 and DESC1 at positions 0 to 4.
    // Empty lines and those beginning with # are skipped.
    std::map<int, std::vector<QStringList>> esperadas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!l.isEmpty() && !l.startsWith(u'#'))
            esperadas[l.section(u'\t', 0, 0).toInt()].push_back(l.split(u'\t').mid(1));
    ASSERT_EQ(esperadas.size(), 3u);
    for (const auto& [ano, esperado] : esperadas) {
        SCOPED_TRACE(ano);
        // Typed again for each edition, so that every run has a 55.00 to replace. Without
        // liquidations of the FUNDEB complement the column must come back as zero.
        parametro("VL_FUNDEB", "55.00");
        // The edition is derived from a June competência of its year, as in "062018", while the
        // period of the movements stays at June 2021. With an empty year this does not matter to
        // the amounts.
        const ValoresAnexoVIII v = gerar(*edicaoDaCompetencia(QStringLiteral("06%1").arg(ano)));
        const std::vector<Linha> ls = linhas();
        ASSERT_EQ(ls.size(), esperado.size());
        EXPECT_EQ(ls.size(), ano == 2018 ? 118u : 117u);
        for (std::size_t i = 0; i < ls.size(); ++i) {
            const Linha& l = ls[i];
            EXPECT_EQ(QString::number(l.seq), esperado[i][0]);
            EXPECT_EQ(l.sit, esperado[i][1]) << l.ref.toStdString();
            EXPECT_EQ(l.tipo, esperado[i][2]);
            EXPECT_EQ(l.ref, esperado[i][3]);
            EXPECT_EQ(l.desc, esperado[i][4]);
            for (int k = 1; k <= 7; ++k)
                EXPECT_EQ(l.c(k), l.ref == u"19.3" && k == 7 ? r("100.00") : Currency()) << l.ref.toStdString();
            EXPECT_TRUE(l.nulo(8));
            // Null is tested here and not the amount, as c() would read an unused VALOR09 as zero
            // and hide the difference.
            const bool par = QStringList{"22", "23", "28", "37", "38"}.contains(l.ref);
            EXPECT_EQ(l.nulo(9), !par) << l.ref.toStdString();
            EXPECT_EQ(l.nulo(10), !par) << l.ref.toStdString();
        }
        EXPECT_EQ(vlFundeb(), Currency());
        EXPECT_EQ(v.TotalMDELimiteAnexoVIII, Currency());
        EXPECT_EQ(v.PercentualFUNDEB60AnexoVIII, Currency());
    }
}

// Line 15 adds lines 13 and 14 and takes its percentages from the sums;
// the restos a pagar não processados only in December, and only while
// payments and liquidations stay below the commitments.
TEST_F(AnexoVIII, FundebExpenseTotalsAndTheLastBimester)
{
    dotar("365", "112", "200.00");
    empenhar(1, "365", "112", "100.00");
    dotar("367", "113", "50.00");
    empenhar(2, "367", "113", "50.00");
    empenhar(3, "362", "112", "70.00"); // ensino médio: no FUNDEB line
    gerar(EdicaoRREO::E2019);
    std::vector<Linha> ls = linhas();
    const Linha& l15 = linha(ls, "15");
    EXPECT_EQ(l15.c(2), r("250.00"));
    EXPECT_EQ(l15.c(3), r("150.00"));
    EXPECT_EQ(l15.c(4), r("60.00"));
    EXPECT_EQ(linha(ls, "13.1").c(3), r("100.00"));
    EXPECT_EQ(linha(ls, "14.2").c(3), r("50.00"));
    EXPECT_EQ(linha(ls, "13.2").c(3), Currency());

    struct Caso {
        const char* competencia;
        const char* liquidado;
        const char* pago;
        const char* restos;
    };
    // The restos are the committed less the liquidated amount: 100 - 60 = 40 in the first case,
    // not the 60 still unpaid. The second case has the same liquidation but a full payment, which
    // brings them to zero.
    const Caso casos[] = {
        {"122021", "60.00", "40.00", "40.00"},
        {"122021", "60.00", "100.00", "0.00"}, // fully paid
        {"122021", "100.00", "40.00", "0.00"}, // fully liquidated
        {"102021", "60.00", "40.00", "0.00"},  // not the last bimester
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.competencia + std::string(" ") + c.pago);
        // Payments and liquidations are removed between cases while the commitments stay. The new
        // ones are dated October, so they fall within both periods tried, and the last case
        // differs from the first by the period alone.
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        banco().execute(QStringLiteral("delete from TBLIQUIDACAO"));
        periodo(QString::fromLatin1(c.competencia));
        liquidar(1, c.liquidado, "102021");
        pagar(1, c.pago, "112", 10, "102021");
        gerar(EdicaoRREO::E2019);
        ls = linhas();
        EXPECT_EQ(linha(ls, "13").c(7), r(c.restos));
        // Line 14, committed and never liquidated, inscribes it all in December.
        EXPECT_EQ(linha(ls, "14").c(7), c.competencia[0] == '1' && c.competencia[1] == '2' ? r("50.00") : Currency());
        EXPECT_EQ(linha(ls, "15").c(7), linha(ls, "13").c(7) + linha(ls, "14").c(7));
    }
}

// The FUNDEB indicators over the liquidated expense and the FUNDEB received.
TEST_F(AnexoVIII, FundebIndicators)
{
    empenhar(1, "365", "112", "625.00");
    liquidar(1, "625.00");
    empenhar(2, "361", "113", "350.00");
    liquidar(2, "350.00");
    ValoresAnexoVIII v = gerar(EdicaoRREO::E2019);
    std::vector<Linha> ls = linhas();
    EXPECT_EQ(linha(ls, "19.1").c(7), Currency());
    EXPECT_EQ(linha(ls, "19.2").c(7), Currency());
    EXPECT_EQ(linha(ls, "19.3").c(7), r("100.00"));
    EXPECT_EQ(v.ValorFUNDEB60AnexoVIII, r("625.00"));

    receber(kFundeb, "1000.00");
    parametro("VL_RP_FUNDEB", "5.00");
    v = gerar(EdicaoRREO::E2019);
    ls = linhas();
    // Liquidated 625 + 350 = 975, less the typed 5, gives 970. The 5 is taken from the teachers'
    // part: (625 - 5) / 1000 = 62 %, while the other part stays at 350 / 1000 = 35 %, and 100 - 62
    // - 35 leaves 3.
    EXPECT_EQ(linha(ls, "19").c(7), r("970.00"));
    EXPECT_EQ(linha(ls, "19.1").c(7), r("62.00"));
    EXPECT_EQ(linha(ls, "19.2").c(7), r("35.00"));
    EXPECT_EQ(linha(ls, "19.3").c(7), r("3.00"));
    EXPECT_EQ(v.PercentualFUNDEB60AnexoVIII, r("62.00"));
    // With the deduction at zero the share is 625 / 1000 = 62.5 %, which shows that the percentage
    // keeps its decimals, and the remainder follows with 2.5.
    parametro("VL_RP_FUNDEB", "0.00");
    gerar(EdicaoRREO::E2019);
    ls = linhas();
    EXPECT_EQ(linha(ls, "19.1").c(7), r("62.50"));
    EXPECT_EQ(linha(ls, "19.3").c(7), r("2.50"));
}

// Lines 36 and 37 on committed, liquidated and paid, less line 35 in every
// edition, over the realised tax revenue of line 3; rows 22, 23 and 28
// carry committed and paid.
TEST_F(AnexoVIII, ExpenseForTheLimitAndItsPercentage)
{
    // The three stages differ on purpose: 1000 committed, 800 liquidated, 700 paid. After the 100
    // of the typed deduction they become 900, 700 and 600, so a column that took the wrong stage
    // would show another amount.
    empenhar(1, "365", "111", "600.00");
    liquidar(1, "500.00");
    pagar(1, "450.00", "111");
    empenhar(2, "361", "111", "400.00");
    liquidar(2, "300.00");
    pagar(2, "250.00", "111");
    parametro("VL_DESP_CUST_SF_ANT", "100.00");
    receber(kIptu, "2800.00");
    for (const EdicaoRREO e : {EdicaoRREO::E2019, EdicaoRREO::E2020, EdicaoRREO::E2018}) {
        SCOPED_TRACE(anoDaEdicao(e));
        const bool e2018 = e == EdicaoRREO::E2018;
        const ValoresAnexoVIII v = gerar(e);
        const std::vector<Linha> ls = linhas();
        EXPECT_EQ(linha(ls, "3").c(6), r("2800.00"));
        EXPECT_EQ(linha(ls, e2018 ? "36" : "35").c(7), r("100.00"));
        const Linha& limite = linha(ls, e2018 ? "37" : "36");
        EXPECT_EQ(limite.c(7), r("700.00"));
        // 2018's line 37 is written with the pair moved to VALOR09 and VALOR10.
        EXPECT_EQ(e2018 ? limite.c(9) : limite.c(1), r("900.00"));
        EXPECT_EQ(e2018 ? limite.c(10) : limite.c(2), r("600.00"));
        const Linha& pct = linha(ls, e2018 ? "38" : "37");
        EXPECT_EQ(pct.c(7), r("25.00"));
        // The committed stage gives 900 / 2800 = 32.14 % and the paid one 600 / 2800 = 21.43 %.
        // Both stand in VALOR09 and VALOR10, and the first two columns of this row stay at zero.
        EXPECT_EQ(pct.c(9), r("32.14"));
        EXPECT_EQ(pct.c(10), r("21.43"));
        EXPECT_EQ(pct.c(1), Currency());
        EXPECT_EQ(pct.c(2), Currency());
        EXPECT_EQ(v.TotalMDELimiteAnexoVIII, r("700.00"));
        EXPECT_EQ(v.PercentualMDEAnexoVIII, r("25.00"));
        EXPECT_EQ(linha(ls, "22").c(9), r("600.00"));
        EXPECT_EQ(linha(ls, "22").c(10), r("450.00"));
        EXPECT_EQ(linha(ls, "23").c(9), r("400.00"));
        EXPECT_EQ(linha(ls, "23").c(10), r("250.00"));
        EXPECT_EQ(linha(ls, "28").c(9), r("1000.00"));
        EXPECT_EQ(linha(ls, "28").c(10), r("700.00"));
        EXPECT_EQ(linha(ls, "28").c(5), r("800.00"));
        EXPECT_EQ(linha(ls, "22.2").c(3), linha(ls, "22").c(3));
    }
    // A third decimal place kept in the computation: 900 / 2800 = 32.142857.
    const ContextoAnexo c = contextoAnexoAtual(banco());
    // Reads the lines as built, before they go through the table, so the two decimal places come
    // from the computation and not from the column. The index counts from 0 here: v(8) is VALOR09.
    EXPECT_EQ(montarAnexoVIII(banco(), c, edicaoAnexoVIII(EdicaoRREO::E2019)).linhas.achar("37").v(8), r("32.14"));

    banco().execute(QStringLiteral("delete from TBCAIXA where RD = 1"));
    const ValoresAnexoVIII v = gerar(EdicaoRREO::E2019);
    const Linha& pct = linha(linhas(), "37");
    EXPECT_EQ(pct.c(7), Currency());
    EXPECT_EQ(pct.c(9), Currency());
    EXPECT_EQ(pct.c(10), Currency());
    EXPECT_EQ(v.PercentualMDEAnexoVIII, Currency());
}

// VL_FUNDEB becomes the liquidated expense of fontes 114 and 115, the same
// on a second run; a run that fails leaves the typed amount and the rows.
TEST_F(AnexoVIII, VlFundebIsReplacedInTheReportsTransaction)
{
    // Liquidated are 200 of fonte 114 and 50 of 115, so the column must become 250. The
    // commitments add up to 350, which tells the two stages apart, and the typed 999 tells
    // replacing from adding.
    empenhar(1, "361", "114", "300.00");
    liquidar(1, "200.00");
    empenhar(2, "122", "115", "50.00"); // any subfunção of the education
    liquidar(2, "50.00");
    parametro("VL_FUNDEB", "999.00");
    ValoresAnexoVIII v = gerar(EdicaoRREO::E2019);
    EXPECT_EQ(vlFundeb(), r("250.00"));
    EXPECT_EQ(v.ValorComplementacaoUniaoFUNDEB, r("250.00"));
    EXPECT_EQ(linha(linhas(), "30").c(7), r("250.00"));
    EXPECT_EQ(linha(linhas(), "35").c(7), r("250.00"));
    // A second run starts from the 250 it wrote itself. The amount must stay, since it is computed
    // from the movements and not added to what the column holds.
    gerar(EdicaoRREO::E2019);
    EXPECT_EQ(vlFundeb(), r("250.00"));

    // A failure while the rows after line 29 are written.
    parametro("VL_FUNDEB", "999.00");
    // Another 100 is liquidated, so a run that went through would write 350. Neither the 999 typed
    // before it nor the 250 of the earlier rows could then be mistaken for its result.
    liquidar(1, "100.00");
    banco().execute(QStringLiteral("create exception E_ANEXO_VIII 'falha simulada'"));
    banco().execute(QStringLiteral(
        "create trigger TG_FALHA_ANEXO_VIII for TBREL_CONTABIL before insert as begin if (new.RELATORIO = 207 and "
        "new.REFERENCIA1 = '30') then exception E_ANEXO_VIII; end"));
    EXPECT_THROW(gerar(EdicaoRREO::E2019), db::DbError);
    // The trigger uses the exception, so it has to be dropped first. Both go before the checks, so
    // that the later tests can insert into TBREL_CONTABIL again.
    banco().execute(QStringLiteral("drop trigger TG_FALHA_ANEXO_VIII"));
    banco().execute(QStringLiteral("drop exception E_ANEXO_VIII"));
    EXPECT_EQ(vlFundeb(), r("999.00"));
    const std::vector<Linha> ls = linhas();
    EXPECT_EQ(ls.size(), 117u);
    EXPECT_EQ(linha(ls, "30").c(7), r("250.00"));
}

// The cash lines: the reconciliation items of the month on the special
// accounts, the adjustments and the reconciled balance, in 2019 and 2018.
TEST_F(AnexoVIII, CashAdjustmentsAndReconciliation)
{
    receber(kFundeb, "500.00");
    parametro("VL_SD_FIN_FUNDEB", "20.00");
    parametro("VL_REC_RETENCAO_FIN_FUNDEB", "10.00");
    parametro("VL_ARECUPERAR_FIN_FUNDEB", "3.00");
    parametro("VL_EXTRA_FIN_FUNDEB", "2.00");
    parametro("VL_REC_RETENCAO_FIN_SAL_EDUC", "5.00");
    parametro("VL_ARECUPERAR_FIN_SAL_EDUC", "1.00");
    parametro("VL_EXTRA_FIN_SAL_EDUC", "1.00");
    conciliar(kContaFundeb, "2", "40.00");             // lowers
    conciliar(kContaFundeb, "4", "15.00");             // raises
    conciliar(kContaFundeb, "4", "1000.00", "052021"); // another month
    conciliar(10, "4", "1000.00");                     // not a special account
    conciliar(kContaSalarioEducacao, "1", "7.00");
    gerar(EdicaoRREO::E2019);
    std::vector<Linha> ls = linhas();
    EXPECT_EQ(linha(ls, "49").c(4), r("520.00"));
    EXPECT_EQ(linha(ls, "50.4").c(4), r("-25.00"));
    EXPECT_EQ(linha(ls, "50.4").c(7), r("7.00"));
    EXPECT_EQ(linha(ls, "50").c(4), r("-16.00"));
    EXPECT_EQ(linha(ls, "50").c(7), r("12.00"));
    for (int k : {4, 7}) {
        const Linha& l50 = linha(ls, "50");
        EXPECT_EQ(l50.c(k),
                  linha(ls, "50.1").c(k) - linha(ls, "50.2").c(k) + linha(ls, "50.3").c(k) + linha(ls, "50.4").c(k));
        EXPECT_EQ(linha(ls, "51").c(k), linha(ls, "49").c(k) + l50.c(k));
    }
    // Running again must give the same 520 - 16 = 504; a builder that started from its own earlier
    // rows would move the balance with every print.
    gerar(EdicaoRREO::E2019);
    EXPECT_EQ(linha(linhas(), "51").c(4), r("504.00"));

    gerar(EdicaoRREO::E2018);
    ls = linhas();
    EXPECT_EQ(linha(ls, "51.2").c(4), r("-25.00"));
    // In 2018 the adjustments are the retention and the reconciliation, 10 - 25 = -15. The 3 to
    // recover and the 2 of extra-budget entries do not enter, unlike in 2019.
    EXPECT_EQ(linha(ls, "51").c(4), r("-15.00"));
    EXPECT_EQ(linha(ls, "51").c(7), r("12.00"));
    for (int k : {4, 7})
        EXPECT_EQ(linha(ls, "52").c(k), linha(ls, "50").c(k) + linha(ls, "51").c(k));
}

// What sets the editions apart: the goal type of the commitments (2020),
// the federal complement's code, the ITR and the investment yields (2018).
TEST_F(AnexoVIII, EditionDifferences)
{
    // The two commitments differ by their goal type: 2019 adds them to 100, while 2020 leaves the
    // first out and shows 20.
    empenhar(1, "361", "111", "80.00", "1"); // a COVID goal
    empenhar(2, "361", "111", "20.00", "2");
    receber(kComplemento, "300.00");
    receber(kComplemento2018, "40.00");
    receber(kRendimentos, "9.00", "062021", 1, 1, "120"); // FNDE yields
    receber(kRendimentos, "4.00", "062021", 1, 1, "125"); // convênio yields
    receber(kRendimentos, "6.00", "062021", 1, 1, "001", kContaSalarioEducacao);
    receber(kRendimentos, "2.00", "082021", 1, 1, "001", kContaSalarioEducacao); // after the competência
    receber(kRendimentos, "1.00", "062021", 3, 1, "001", kContaSalarioEducacao); // a deduction
    // The ITR gets a forecast, a receipt and a deduction, as the 2018 edition draws three
    // different results from them: the revenue, the FUNDEB share of the forecast and the recorded
    // share.
    prever(kItr, "1000.00");
    receber(kItr, "700.00");
    receber(kItr, "150.00", "062021", 3);

    ValoresAnexoVIII v = gerar(EdicaoRREO::E2019);
    std::vector<Linha> ls = linhas();
    EXPECT_EQ(linha(ls, "23").c(3), r("100.00"));
    // Each edition reads its own code of the federal complement. The amounts 300 and 40 are both
    // in the database for all runs, so a line that added the two codes would show 340.
    EXPECT_EQ(linha(ls, "11.2").c(6), r("300.00"));
    EXPECT_EQ(v.BaseComplementacaoUniaoFUNDEB, r("300.00"));
    EXPECT_EQ(linha(ls, "5.6").c(6), r("9.00"));
    EXPECT_EQ(linha(ls, "6.2").c(6), r("4.00"));
    EXPECT_EQ(linha(ls, "48").c(7), r("6.00")); // the deduction is no reversal of the revenue
    EXPECT_EQ(linha(ls, "1").c(6), Currency());

    gerar(EdicaoRREO::E2020);
    ls = linhas();
    EXPECT_EQ(linha(ls, "23").c(3), r("20.00"));
    EXPECT_EQ(linha(ls, "28").c(3), r("20.00"));
    // The 2020 edition takes the deduction off the yields, 6 - 1 = 5, where 2019 shows 6. The
    // receipt of August is outside the period in both.
    EXPECT_EQ(linha(ls, "48").c(7), r("5.00"));

    v = gerar(EdicaoRREO::E2018);
    ls = linhas();
    EXPECT_EQ(linha(ls, "11.2").c(6), r("40.00"));
    EXPECT_EQ(linha(ls, "47").c(4), r("40.00"));
    EXPECT_EQ(v.BaseComplementacaoUniaoFUNDEB, r("40.00"));
    for (const char* ref : {"5.6", "6.2"})
        EXPECT_EQ(linha(ls, ref).c(6), Currency()) << ref;
    EXPECT_EQ(linha(ls, "49").c(7), r("8.00"));
    EXPECT_EQ(linha(ls, "1").c(6), r("700.00"));
    EXPECT_EQ(linha(ls, "1.5").c(6), r("700.00"));
    EXPECT_EQ(linha(ls, "1.5.1").c(6), r("700.00"));
    // The FUNDEB share of the ITR: a fifth of its forecast, and its
    // deductions for the FUNDEB as recorded.
    for (const char* ref : {"10", "10.5"}) {
        EXPECT_EQ(linha(ls, ref).c(2), r("200.00")) << ref;
        EXPECT_EQ(linha(ls, ref).c(6), r("150.00")) << ref;
    }
    EXPECT_EQ(linha(ls, "12").c(6), r("-150.00"));
}

// The first print: the groups' captions and columns, the new page of
// group "0010", the year of the cancelled restos a pagar, line 37.
TEST_F(AnexoVIII, FirstPrintFromTheRows)
{
    // The amounts are chosen for a recognisable percentage: 500 liquidated over 2000 of tax
    // revenue is the 25,00 looked for in the print.
    empenhar(1, "365", "111", "600.00");
    liquidar(1, "500.00");
    receber(kIptu, "2000.00");
    gerar(EdicaoRREO::E2019);
    // The second argument is the year that the print puts after "CANCELADO EM"; it is passed in
    // and not derived from the rows or the competência.
    TQr_Rel_BalOrc_MDE_AnexoVIII rel(banco(), QStringLiteral("2020"));
    rel.setRows(report::queryRows(banco(),
                                  QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 207 and OPERADOR = "
                                                 ":o order by SEQUENCIA, TIPO"),
                                  {{"o", kCpf}}));
    report::Document doc;
    int paginas = 0;
    const QString texto = imprimir(rel, &doc, &paginas);
    EXPECT_TRUE(texto.contains(QStringLiteral(
        "37 - PERCENTUAL DE APLICAÇÃO EM MDE SOBRE A RECEITA LÍQUIDA DE IMPOSTOS ((36)/(3)x100)% - LIMITE "
        "CONSTITUCIONAL 25%")));
    EXPECT_FALSE(desenhos(doc, QStringLiteral("25,00")).empty());
    EXPECT_TRUE(texto.contains(QStringLiteral("CANCELADO EM 2020")));
    EXPECT_TRUE(texto.contains(kTituloAnexoVIII));
    EXPECT_TRUE(texto.contains(QStringLiteral("RREO - ANEXO VIII (LDB, art. 72)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1 Limites mínimos anuais a serem cumpridos")));
    const int pagina10 = paginaDe(doc, QStringLiteral("OUTRAS DESPESAS CUSTEADAS COM RECEITAS ADICIONAIS"));
    ASSERT_GE(pagina10, 1);
    EXPECT_EQ(paginaDe(doc, QStringLiteral("37 - PERCENTUAL")), pagina10 - 1);
    EXPECT_EQ(paginas, int(doc.pages.size()));
}

// Fixture rows: a "0005" row prints its caption and VALOR07 alone, a revenue
// row VALOR02, 04, 06 and 07; an unknown group keeps the header before it.
TEST_F(AnexoVIII, FirstPrintColumnsByGroup)
{
    // The print is fed from memory, without the builder, so a group code the builder would not
    // write can be tried as well.
    auto linhas = std::make_shared<report::MemoryRowSource>(QStringList{"SEQUENCIA", "TIPO", "REFERENCIA1", "DESC1",
                                                                        "VALOR01", "VALOR02", "VALOR03", "VALOR04",
                                                                        "VALOR05", "VALOR06", "VALOR07"});
    // The amount names its own place: base in the units and the column in the cents. Base 11 and
    // column 2 give 11,02, so a drawn text tells which row and which column it came from.
    auto linha = [&](int seq, const char* tipo, const char* ref, const char* desc, int base) {
        std::vector<db::Value> v{seq, QString::fromLatin1(tipo), QString::fromLatin1(ref), QString::fromUtf8(desc)};
        for (int k = 1; k <= 7; ++k)
            v.emplace_back(Currency::fromCents(base * 100 + k));
        linhas->addRow(v);
    };
    linha(1, "0001", "1", "1 - RECEITAS DE IMPOSTOS", 11);
    linha(2, "0005", "16", "16 - RESTOS A PAGAR INSCRITOS", 16);
    linha(3, "0099", "99", "99 - GRUPO DESCONHECIDO", 99);
    TQr_Rel_BalOrc_MDE_AnexoVIII rel(banco(), QStringLiteral("2021"));
    rel.setRows(linhas);
    report::Document doc;
    const QString texto = imprimir(rel, &doc);

    EXPECT_TRUE(texto.contains(QStringLiteral("16 - RESTOS A PAGAR INSCRITOS")));
    // Each column is checked whether it is due or not. The revenue row must draw four texts and
    // the other two just the one ending in 07; a count of 1 also rules out an amount drawn twice.
    for (int k = 1; k <= 7; ++k) {
        const bool receita = k == 2 || k == 4 || k == 6 || k == 7;
        EXPECT_EQ(desenhos(doc, QStringLiteral("11,0%1").arg(k)).size(), receita ? 1u : 0u) << k;
        EXPECT_EQ(desenhos(doc, QStringLiteral("16,0%1").arg(k)).size(), k == 7 ? 1u : 0u) << k;
        EXPECT_EQ(desenhos(doc, QStringLiteral("99,0%1").arg(k)).size(), k == 7 ? 1u : 0u) << k;
    }
    EXPECT_TRUE(texto.contains(QStringLiteral("DEDUÇÕES PARA FINS DE LIMITE DO FUNDEB")));
    EXPECT_EQ(desenhos(doc, QStringLiteral("V A L O R")).size(), 2u);
}

// The 2021 print from fixture rows: the bold lines by number and the
// columns of groups "0003", "0009" and "0010".
TEST_F(AnexoVIII, SecondPrintBoldLinesAndColumns)
{
    // This source stops at VALOR06, because the 2021 print reads no seventh column for the groups
    // tried here.
    auto linhas = std::make_shared<report::MemoryRowSource>(QStringList{
        "SEQUENCIA", "TIPO", "REFERENCIA1", "DESC1", "VALOR01", "VALOR02", "VALOR03", "VALOR04", "VALOR05", "VALOR06"});
    auto linha = [&](int seq, const char* tipo, const char* ref, const char* desc, int base) {
        std::vector<db::Value> v{seq, QString::fromLatin1(tipo), QString::fromLatin1(ref), QString::fromUtf8(desc)};
        for (int k = 1; k <= 6; ++k)
            v.emplace_back(Currency::fromCents(base * 100 + k));
        linhas->addRow(v);
    };
    linha(1, "0003", "8", "8 - RECURSOS NÃO UTILIZADOS", 8);
    linha(2, "0009", "26", "26 - TOTAL DAS DESPESAS", 26);
    linha(3, "0010", "27", "27 - TOTAL DAS DESPESAS COM MDE", 27);
    linha(4, "0010", "32", "32 - TOTAL DAS DESPESAS PARA FINS DE LIMITE (27 – (28 + 29 + 30 + 31))", 32);
    TQr_Rel_BalOrc_MDE_AnexoVIII_11ED rel(banco());
    rel.setRows(linhas);
    report::Document doc;
    const QString texto = imprimir(rel, &doc);
    // The text must be drawn exactly once, so that the font examined is surely that of the
    // intended line. When it is missing, the check fails and the answer is false, without reading
    // an empty list.
    auto negrito = [&](const QString& t) {
        const std::vector<report::DrawOp> ops = desenhos(doc, t);
        EXPECT_EQ(ops.size(), 1u) << t.toStdString();
        return !ops.empty() && ops.front().font.bold;
    };
    auto impresso = [&](const QString& t) { return !desenhos(doc, t).empty(); };
    for (int k = 1; k <= 6; ++k) {
        // One group per check: "0003" and "0010" draw VALOR06 alone, and "0009" draws all six
        // columns but the fifth.
        EXPECT_EQ(impresso(QStringLiteral("8,0%1").arg(k)), k == 6) << k;
        EXPECT_EQ(impresso(QStringLiteral("26,0%1").arg(k)), k != 5) << k;
        EXPECT_EQ(impresso(QStringLiteral("32,0%1").arg(k)), k == 6) << k;
    }
    EXPECT_TRUE(negrito(QStringLiteral("32 - TOTAL DAS DESPESAS PARA FINS DE LIMITE (27 – (28 + 29 + 30 + 31))")));
    EXPECT_TRUE(negrito(QStringLiteral("32,06")));
    EXPECT_FALSE(negrito(QStringLiteral("27 - TOTAL DAS DESPESAS COM MDE")));
    EXPECT_FALSE(negrito(QStringLiteral("27,06")));
    EXPECT_TRUE(negrito(QStringLiteral("26 - TOTAL DAS DESPESAS")));
    for (int k : {1, 2, 3, 4, 6})
        EXPECT_TRUE(negrito(QStringLiteral("26,0%1").arg(k))) << k;
    EXPECT_FALSE(negrito(QStringLiteral("8,06")));
    EXPECT_TRUE(texto.contains(QStringLiteral("RECURSOS RECEBIDOS EM EXERCÍCIOS ANTERIORES E NÃO UTILIZADOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1 SE RESULTADO LÍQUIDO DA TRANSFERÊNCIA")));
}

// ---- The 2021 edition ------------------------------------------------------

// The rows of 2021 on a year without movements, against the lines typed
// from the statement's tables: 108 rows in sixteen groups, every amount 0.
// A second run gives the same rows; another operator's rows stay.
TEST_F(AnexoVIII, Edition2021LinesOnAnEmptyYear)
{
    QFile f(QStringLiteral(LINHAS_ANEXO_VIII_2021));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // This file has no year column, since it holds one edition: the fields start at SEQUENCIA, and
    // the 108 lines are compared by position with the rows read back.
    std::vector<QStringList> esperado;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!l.isEmpty() && !l.startsWith(u'#'))
            esperado.push_back(l.split(u'\t'));
    ASSERT_EQ(esperado.size(), 108u);

    // The other operator's rows are written first, so they are in the table while the two runs of
    // kCpf delete and write theirs. Counting them at the end shows whether a run clears more than
    // its own rows.
    const QString outro = QStringLiteral("11144477735");
    ctx().CpfOperador = outro;
    gerar(EdicaoRREO::E2021);
    ctx().CpfOperador = kCpf;
    parametro("VL_FUNDEB", "55.00");
    gerar(EdicaoRREO::E2021);
    // Keeps the rows of the first run, whose descriptions are compared with the second's. The
    // second run must also replace them, or the size check would find 216.
    const std::vector<Linha> primeira = linhas();
    const ValoresAnexoVIII v = gerar(EdicaoRREO::E2021);
    const std::vector<Linha> ls = linhas();
    ASSERT_EQ(ls.size(), esperado.size());
    std::map<QString, int> porGrupo;
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const Linha& l = ls[i];
        SCOPED_TRACE(l.ref.toStdString());
        EXPECT_EQ(QString::number(l.seq), esperado[i][0]);
        EXPECT_EQ(l.sit, esperado[i][1]);
        EXPECT_EQ(l.tipo, esperado[i][2]);
        EXPECT_EQ(l.ref, esperado[i][3]);
        EXPECT_EQ(l.desc, esperado[i][4]);
        // The seven amounts must be written as zeros and not as nulls, while VALOR08 to VALOR10
        // stay null on every row: this edition has no pairs of committed and paid in extra
        // columns.
        for (int k = 1; k <= 7; ++k) {
            EXPECT_FALSE(l.nulo(k)) << k;
            EXPECT_EQ(l.c(k), Currency()) << k;
        }
        for (int k = 8; k <= 10; ++k)
            EXPECT_TRUE(l.nulo(k)) << k;
        EXPECT_EQ(l.desc, primeira[i].desc);
        ++porGrupo[l.tipo];
    }
    // Rows per group, from "0001" to "0016"; they add up to the 108. Adding a line to the
    // statement means changing its group's number here and the file of typed lines.
    const std::vector<int> tamanhos{18, 11, 4, 11, 6, 3, 1, 3, 5, 6, 1, 4, 11, 8, 9, 7};
    for (std::size_t g = 0; g < tamanhos.size(); ++g)
        EXPECT_EQ(porGrupo[CompletarZeros(int(g) + 1, 4)], tamanhos[g]) << g + 1;
    EXPECT_EQ(linhas(outro).size(), 108u);
    // No VL_FUNDEB of its own in 2021.
    EXPECT_EQ(vlFundeb(), r("55.00"));
    EXPECT_EQ(v.TotalMDELimiteAnexoVIII, Currency());
    for (const Currency& x : v.ValorMDEAnexoVIII_2021)
        EXPECT_EQ(x, Currency());
}

// The revenue lines: line 5 rounded once over both sums, line 3 the sum of
// 1 and 2, line 4 the deduction as recorded, line 6 with the entity's
// forecast and the yields of 151 and 152 only, line 9 of 6 and 8.
TEST_F(AnexoVIII, Edition2021RevenueLines)
{
    receber(kFpm, "400.00");
    receber(kIcms, "600.00");
    for (const char* c : {kIptu, kItbi, kIss})
        receber(c, "100.00");
    receber(kIrrf, "50.00");
    receber(kIof, "50.00");
    receber(kIss, "30.00", "062021", 1, 2); // a reversal up to the period
    receber(kIss, "30.00", "072021", 1, 2); // and one after it
    receber(kIss, "30.00");
    receber(kFpmD, "0.03");
    receber(kFpm, "80.00", "062021", 3); // the FUNDEB deduction, as recorded
    prever(kFpm, "1000.00");
    prever(kFundeb, "300.00", 1, "112");
    prever(kFundeb, "200.00", 1, "112", "999999"); // another managing unit
    receber(kFundeb, "500.00", "062021", 1, 1, "112");
    receber(kRendimentos, "7.00", "062021", 1, 1, "118"); // VAAT yields: 6.3, not 6
    receber(kRendimentos, "3.00", "062021", 1, 1, "151");
    parametro("VL_SUPER_FUNDEB_EXERC_ANT", "100.00");
    parametro("VL_SUPER_FUNDEB_OUTROS_EXERC", "20.00");
    gerar(EdicaoRREO::E2021);
    const std::vector<Linha> ls = linhas();
    auto v = [&](const char* ref, int k) { return linha(ls, ref).c(k); };
    EXPECT_EQ(v("1.3", 6), r("100.00"));
    EXPECT_EQ(v("1", 6), r("350.00"));
    EXPECT_EQ(v("2", 6), r("1050.03"));
    EXPECT_EQ(v("3", 6), v("1", 6) + v("2", 6));
    EXPECT_EQ(v("3", 3), v("1", 3) + v("2", 3));
    // (1000,00 × 5 % + 400,03 × 25 %) once: 150,0075 to two places.
    EXPECT_EQ(v("5", 6), r("150.01"));
    // The forecast side has only the 1000 of the FPM, so its minimum is 5 % of that, 50.
    EXPECT_EQ(v("5", 3), r("50.00"));
    // A fifth of the 1000 received would be 200. The line shows the 80 recorded as a deduction, so
    // it is not computed from the transfers.
    EXPECT_EQ(v("4", 6), r("80.00"));
    for (int k : {3, 6})
        EXPECT_EQ(v("2.7", k), Currency()) << k;
    EXPECT_EQ(v("6", 3), r("500.00"));
    EXPECT_EQ(v("6.1.1", 3), r("300.00"));
    EXPECT_EQ(v("6", 6), r("503.00"));
    EXPECT_EQ(v("6.1", 6), r("503.00"));
    EXPECT_EQ(v("6.3", 6), r("7.00"));
    EXPECT_EQ(v("6.3.2", 6), r("7.00"));
    EXPECT_EQ(v("7", 6), r("420.00"));
    EXPECT_EQ(v("7", 3), r("300.00"));
    EXPECT_EQ(v("8", 6), r("120.00"));
    EXPECT_EQ(v("9", 6), r("623.00"));
}

// Line 5 as the statement states it: 1.000,00 and 400,00 give 150,00.
TEST_F(AnexoVIII, Edition2021MinimumBeyondFundeb)
{
    receber(kFpm, "1000.00");
    receber(kIptu, "400.00");
    receber(kFundeb, "500.00", "062021", 1, 1, "112");
    parametro("VL_SUPER_FUNDEB_EXERC_ANT", "120.00");
    gerar(EdicaoRREO::E2021);
    const std::vector<Linha> ls = linhas();
    EXPECT_EQ(linha(ls, "5").c(6), r("150.00"));
    EXPECT_EQ(linha(ls, "9").c(6), r("620.00"));
}

// Lines 13 to 18: committed, liquidated, paid and restos a pagar; the
// restos only at year end and below the commitments; modality 71 nowhere;
// the goal type only in lines 10 to 12.
TEST_F(AnexoVIII, Edition2021FundebTotalsAndYearEnd)
{
    empenhar(1, "361", "112", "100.00", "2", "062021", "3190110000");
    liquidar(1, "80.00");
    empenhar(2, "361", "112", "40.00", "2", "062021", "3171110000"); // modality 71
    liquidar(2, "40.00");
    empenhar(3, "361", "119", "25.00", "1"); // goal type 1: VAAT, not in line 11
    liquidar(3, "25.00");
    struct Caso {
        const char* competencia;
        const char* pago;
        const char* restos;
    };
    // The restos are 100 - 80 = 20, taken from the liquidation and not from the payment of 70.
    // They fall to zero once everything is paid, and are not shown in October.
    const Caso casos[] = {{"122021", "70.00", "20.00"}, {"122021", "100.00", "0.00"}, {"102021", "70.00", "0.00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.competencia) + " " + c.pago);
        // Only the payment changes from case to case, so only the cash rows are deleted. The
        // liquidations of June stay and lie within both periods.
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        periodo(QString::fromLatin1(c.competencia));
        pagar(1, c.pago, "112");
        gerar(EdicaoRREO::E2021);
        const std::vector<Linha> ls = linhas();
        const Linha& l13 = linha(ls, "13");
        EXPECT_EQ(l13.c(1), r("100.00"));
        EXPECT_EQ(l13.c(2), r("80.00"));
        EXPECT_EQ(l13.c(3), r(c.pago));
        EXPECT_EQ(l13.c(4), r(c.restos));
        EXPECT_EQ(l13.c(6), Currency());
        EXPECT_EQ(linha(ls, "14").c(1), r("100.00"));
        EXPECT_EQ(linha(ls, "16").c(2), r("25.00"));
        EXPECT_EQ(linha(ls, "10").c(2), r("100.00"));
        EXPECT_EQ(linha(ls, "10.2").c(3), r("80.00"));
        EXPECT_EQ(linha(ls, "10").c(6), r(c.restos));
        EXPECT_EQ(linha(ls, "47").c(2), r("125.00"));
        for (const char* ref : {"15", "17", "18", "10.1", "11"})
            EXPECT_EQ(linha(ls, ref).c(1) + linha(ls, ref).c(2), Currency()) << ref;
    }
}

// Lines 19 to 21: the required share of the receipts, the liquidated (or,
// at year end, committed) expense, its share, and the values handed over.
TEST_F(AnexoVIII, Edition2021Indicators)
{
    // The required share is 70 % of 1000, hence 700, and the 750 liquidated make 75 %. In June the
    // 800 committed must not appear; it is the figure the year end will take.
    receber(kFundeb, "1000.00", "062021", 1, 1, "112");
    empenhar(1, "361", "114", "800.00", "2", "062021", "3190110000");
    liquidar(1, "750.00");
    const ContextoAnexo c = contextoAnexoAtual(banco());
    const ResultadoAnexoVIII m = montarAnexoVIII(banco(), c, edicaoAnexoVIII(EdicaoRREO::E2021));
    // The raw value has four decimal places, so 750000 stands for 75.0000. The percentage is
    // checked on the built result, before the rows are written.
    EXPECT_EQ(m.valores.ValorMDEAnexoVIII_2021[1], Currency::fromRaw(750000)); // 75,0000
    ValoresAnexoVIII v = gerar(EdicaoRREO::E2021);
    std::vector<Linha> ls = linhas();
    const Linha& l19 = linha(ls, "19");
    EXPECT_EQ(l19.c(1), Currency());
    EXPECT_EQ(l19.c(2), r("700.00"));
    EXPECT_EQ(l19.c(3), r("750.00"));
    EXPECT_EQ(l19.c(4), r("750.00"));
    EXPECT_EQ(l19.c(6), r("75.00"));
    EXPECT_EQ(v.ValorMDEAnexoVIII_2021[0], r("750.00"));
    EXPECT_EQ(v.ValorMDEAnexoVIII_2021[1], r("75.00"));
    for (const char* ref : {"20", "21"})
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(linha(ls, ref).c(k), Currency()) << ref << k;

    // At year end the committed expense; VAAT receipts make the base of 20 and 21.
    periodo(QStringLiteral("122021"));
    receber(kComplemento, "200.00", "062021", 1, 1, "118");
    empenhar(2, "365", "118", "60.00");
    empenhar(3, "361", "119", "30.00", "2", "062021", "4490520000");
    v = gerar(EdicaoRREO::E2021);
    ls = linhas();
    EXPECT_EQ(linha(ls, "19").c(2), r("840.00")); // the VAAT receipts count in line 6
    EXPECT_EQ(linha(ls, "19").c(3), r("800.00"));
    EXPECT_EQ(linha(ls, "19").c(6), r("66.67"));
    EXPECT_EQ(linha(ls, "20").c(2), r("100.00"));
    EXPECT_EQ(linha(ls, "20").c(3), r("60.00"));
    EXPECT_EQ(linha(ls, "20").c(6), r("30.00"));
    EXPECT_EQ(linha(ls, "21").c(2), r("30.00"));
    EXPECT_EQ(linha(ls, "21").c(4), r("30.00"));
    EXPECT_EQ(linha(ls, "21").c(6), r("15.00"));
    EXPECT_EQ(v.ValorMDEAnexoVIII_2021[2], r("60.00"));
    EXPECT_EQ(v.ValorMDEAnexoVIII_2021[5], r("15.00"));
}

// Line 22, the receipts not applied; lines 23 to 23.2 from the typed
// surplus, (t) at most (q) and (v) never below 0.
TEST_F(AnexoVIII, Edition2021UnappliedAndSurplus)
{
    receber(kFundeb, "1000.00", "062021", 1, 1, "112");
    for (const auto& [nemp, fonte, valor] :
         {std::tuple{1, "112", "600.00"}, std::tuple{2, "114", "300.00"}, std::tuple{3, "118", "150.00"}}) {
        empenhar(nemp, "361", fonte, valor);
        liquidar(nemp, valor);
    }
    gerar(EdicaoRREO::E2021);
    // Copied and not held by reference, because the vector returned by linhas() is gone at the end
    // of this statement.
    const Linha l22 = linha(linhas(), "22");
    // Up to 10 % of the receipts, 100, may stay unapplied. The amount not applied is 1000 - 1050 =
    // -50 and keeps its sign, as does its share of -5 %; it is not cut off at zero.
    EXPECT_EQ(l22.c(2), r("100.00"));
    EXPECT_EQ(l22.c(3), r("-50.00"));
    EXPECT_EQ(l22.c(4), r("-50.00"));
    EXPECT_EQ(l22.c(6), r("-5.00"));

    // The first five members are typed into the parameters below, and the last two are what
    // VALOR04 and VALOR06 must show.
    struct Caso {
        const char *q, *r, *s, *t, *u, *v04, *v06;
    };
    // VALOR04 is the smaller of t and q: 150 is cut to 100, while 60 stays. VALOR06 is r - s - u:
    // 100 - 30 - 20 = 50 in the first and third case, and 100 - 90 - 30 = -20, shown as 0, in the
    // second.
    const Caso casos[] = {
        {"100.00", "100.00", "30.00", "150.00", "20.00", "100.00", "50.00"},
        {"100.00", "100.00", "90.00", "150.00", "30.00", "100.00", "0.00"},
        {"100.00", "100.00", "30.00", "60.00", "20.00", "60.00", "50.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.s) + " " + c.t);
        parametro("VL_SUP_PERMIT_EA_FUNDEB", c.q);
        parametro("VL_NAO_APLIC_EA_FUNDEB", c.r);
        parametro("VL_SUP_APLIC_ATE_QUAD_FUNDEB", c.s);
        parametro("VL_SUP_AP_ATE_QD_LT_FUNDEB", c.t);
        parametro("VL_SUP_AP_APOS_QD_FUNDEB", c.u);
        gerar(EdicaoRREO::E2021);
        const std::vector<Linha> ls = linhas();
        for (const char* ref : {"23", "23.1"}) {
            EXPECT_EQ(linha(ls, ref).c(4), r(c.v04)) << ref;
            EXPECT_EQ(linha(ls, ref).c(6), r(c.v06)) << ref;
            EXPECT_EQ(linha(ls, ref).c(5), r(c.u)) << ref;
        }
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(linha(ls, "23.2").c(k), Currency()) << k;
    }
}

// Lines 27 to 33: "d ou e", line 28 with its sign, the typed restos of
// line 30, the percentage over line 3 and the two values handed over; the
// 2021 print shows line 33.
TEST_F(AnexoVIII, Edition2021LimitAndPrint)
{
    empenhar(1, "361", "111", "1200.00");
    liquidar(1, "1000.00");
    receber(kIptu, "3800.00");
    receber(kFpm, "200.00");
    receber(kFpm, "200.00", "062021", 3);
    parametro("VL_RP_EDUCACAO", "50.00");
    const ValoresAnexoVIII v = gerar(EdicaoRREO::E2021);
    const std::vector<Linha> ls = linhas();
    auto v6 = [&](const char* ref) { return linha(ls, ref).c(6); };
    EXPECT_EQ(v6("27"), r("1000.00"));
    EXPECT_EQ(v6("28"), r("-200.00"));
    EXPECT_EQ(v6("30"), r("50.00"));
    EXPECT_EQ(v6("32"), r("1150.00"));
    const Linha& l33 = linha(ls, "33");
    EXPECT_EQ(l33.c(3), r("1000.00"));
    EXPECT_EQ(l33.c(4), r("1150.00"));
    EXPECT_EQ(l33.c(6), r("28.75"));
    EXPECT_EQ(v.TotalMDELimiteAnexoVIII, r("1150.00"));
    EXPECT_EQ(v.PercentualMDEAnexoVIII, r("28.75"));

    TQr_Rel_BalOrc_MDE_AnexoVIII_11ED rel(banco());
    rel.setRows(report::queryRows(banco(),
                                  QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 207 and OPERADOR = "
                                                 ":o order by SEQUENCIA, TIPO"),
                                  {{"o", kCpf}}));
    report::Document doc;
    const QString texto = imprimir(rel, &doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("33 - APLICAÇÃO EM MDE SOBRE A RECEITA RESULTANTE DE IMPOSTOS")));
    EXPECT_FALSE(desenhos(doc, QStringLiteral("28,75")).empty());
    EXPECT_TRUE(texto.contains(
        QStringLiteral("19 - Mínimo de 70% do FUNDEB na Remuneração dos Profissionais da Educação Básica")));
    EXPECT_TRUE(texto.contains(QStringLiteral("48 - DISPONIBILIDADE FINANCEIRA EM 31 DE DEZEMBRO DE 2020")));
    EXPECT_FALSE(desenhos(doc, QStringLiteral("1.150,00")).empty());

    // At year end, line 27 takes the committed amount.
    periodo(QStringLiteral("122021"));
    // The earlier rows are replaced by this run, so the print checks have to come before it.
    gerar(EdicaoRREO::E2021);
    EXPECT_EQ(linha(linhas(), "27").c(6), r("1200.00"));
}

// Lines 34 to 34.3 and 31: the restos of earlier years by their fonte.
TEST_F(AnexoVIII, Edition2021RestosOfEarlierYears)
{
    // For the first resto the payments net to 270 - 20 = 250, and the cancellation of August is
    // left out. Its balance is 500 - 250 - 100 = 150.
    inscreverResto(1, "112", "200.00", "300.00");
    liquidarResto(1, "300.00");
    pagarResto(1, "270.00", "112");
    pagarResto(1, "20.00", "112", 2); // a reversed payment
    cancelarResto(1, "100.00");
    cancelarResto(1, "5.00", "082021"); // after the period
    inscreverResto(2, "114", "40.00", "0.00");
    cancelarResto(2, "10.00");
    inscreverResto(3, "111", "30.00", "0.00", "3371300000"); // modality 71
    cancelarResto(3, "30.00");
    gerar(EdicaoRREO::E2021);
    const std::vector<Linha> ls = linhas();
    struct Caso {
        const char *ref, *z, *aa, *ab, *ac, *ad;
    };
    const Caso casos[] = {
        {"34", "540.00", "300.00", "250.00", "110.00", "180.00"},
        {"34.1", "0.00", "0.00", "0.00", "0.00", "0.00"},
        {"34.2", "500.00", "300.00", "250.00", "100.00", "150.00"},
        {"34.3", "40.00", "0.00", "0.00", "10.00", "30.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ref);
        const Linha& l = linha(ls, c.ref);
        EXPECT_EQ(l.c(1), r(c.z));
        EXPECT_EQ(l.c(2), r(c.aa));
        EXPECT_EQ(l.c(3), r(c.ab));
        EXPECT_EQ(l.c(4), r(c.ac));
        EXPECT_EQ(l.c(6), r(c.ad));
    }
    EXPECT_EQ(linha(ls, "31").c(6), linha(ls, "34.1").c(4) + linha(ls, "34.2").c(4));
    EXPECT_EQ(linha(ls, "32").c(6), r("-100.00"));
}

// Lines 47 to 47.2.2: each by its own natures, overlapping by design.
TEST_F(AnexoVIII, Edition2021TotalEducationExpenseByNature)
{
    struct Caso {
        const char* ndesp;
        std::vector<const char*> linhas;
    };
    // Pairs a nature with the lines that must show it. The sub-lines do not add up to their
    // parent: 3350410000 stands in both 47.1.3 and 47.1.4, 3190080000 in no sub-line of 47.1, and
    // modality 71 in no line at all.
    const Caso casos[] = {
        {"3190110000", {"47", "47.1", "47.1.1"}}, {"3191130000", {"47", "47.1", "47.1.1"}},
        {"3191920000", {"47", "47.1", "47.1.2"}}, {"3190080000", {"47", "47.1"}},
        {"3350430000", {"47", "47.1", "47.1.3"}}, {"3350410000", {"47", "47.1", "47.1.3", "47.1.4"}},
        {"4450420000", {"47", "47.2", "47.2.1"}}, {"4550410000", {"47", "47.2", "47.2.1", "47.2.2"}},
        {"4490520000", {"47", "47.2", "47.2.2"}}, {"3371300000", {}},
    };
    const char* const todas[] = {"47", "47.1", "47.1.1", "47.1.2", "47.1.3", "47.1.4", "47.2", "47.2.1", "47.2.2"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ndesp);
        // The commitment of the case before must go, or its 10.00 would remain in the lines it
        // fed. It also frees number 1 for the next one.
        banco().execute(QStringLiteral("delete from TBEMPENHO"));
        empenhar(1, "364", "190", "10.00", "2", "062021", c.ndesp);
        gerar(EdicaoRREO::E2021);
        const std::vector<Linha> ls = linhas();
        for (const char* ref : todas) {
            // The references are compared by content, as two equal literals need not share an
            // address.
            const bool conta = std::find_if(c.linhas.begin(), c.linhas.end(), [&](const char* x) {
                                   return QLatin1String(x) == QLatin1String(ref);
                               }) != c.linhas.end();
            EXPECT_EQ(linha(ls, ref).c(2), conta ? r("10.00") : Currency()) << ref;
        }
        EXPECT_EQ(linha(ls, "44").c(2), c.linhas.empty() ? Currency() : r("10.00"));
    }
}

// Lines 35 to 46: the additional revenue by resource and code, line 35 on
// its own broad codes (a 1718059 of resource 120 in it and in no sub-line),
// the forecast of the managing unit but the yields' of any, yields net of
// their deductions and the transfers not; line 40 of 35 to 39 only. The
// expense of the other resources by stage: taxes, FUNDEB and modality 71
// left out, as is a commitment registered after the period with its
// liquidation; 41.1 zero, 41.2 repeating 41, and the restos at year end.
TEST_F(AnexoVIII, Edition2021AdditionalRevenueAndItsExpense)
{
    prever(kSalarioEducacao, "100.00", 1, "120");
    prever(kSalarioEducacao, "70.00", 1, "120", "999999"); // another managing unit
    prever(kOutrasFnde, "50.00", 1, "124");
    prever(kRendimentos, "6.00", 1, "120", "999999"); // yields: any managing unit
    receber(kSalarioEducacao, "80.00", "062021", 1, 1, "120");
    receber(kSalarioEducacao, "9.00", "062021", 3, 1, "120"); // a deduction does not lower it
    receber(kPdde, "30.00", "062021", 1, 1, "121");
    receber(kOutrasFnde, "5.00", "062021", 1, 1, "120");
    receber(kOutrasFnde, "12.00", "062021", 1, 1, "124");
    receber(kFndeCapital, "20.00", "062021", 1, 1, "124");
    receber(kRendimentos, "4.00", "062021", 1, 1, "120");
    receber(kRendimentos, "1.00", "062021", 3, 1, "120"); // the yields are net of it
    receber(kOperacaoCredito, "40.00", "062021", 1, 1, "130");
    receber(kIptu, "8.00", "062021", 1, 1, "190");
    receber(kRendimentos, "2.00", "062021", 1, 1, "190");

    dotar("365", "120", "200.00");
    empenhar(1, "365", "120", "100.00");
    liquidar(1, "60.00");
    pagar(1, "50.00", "120");
    empenhar(2, "365", "111", "30.00");
    empenhar(3, "365", "112", "20.00");
    empenhar(4, "361", "120", "15.00", "2", "062021", "3371300000");
    empenhar(5, "361", "190", "25.00");
    empenhar(6, "362", "130", "7.00");
    empenhar(7, "364", "120", "3.00");
    empenhar(8, "366", "120", "2.00");
    // Registered in July together with its liquidation: absent from the run of June, present in
    // that of December.
    empenhar(9, "365", "120", "11.00", "2", "072021");
    liquidar(9, "11.00");

    gerar(EdicaoRREO::E2021);
    std::vector<Linha> ls = linhas();
    // Line, forecast (VALOR03), realised (VALOR06).
    const struct {
        const char *ref, *previsto, *realizado;
    } receitas[] = {{"35", "156.00", "150.00"}, {"35.1", "106.00", "83.00"}, {"35.2", "0.00", "30.00"},
                    {"35.3", "0.00", "0.00"},   {"35.4", "0.00", "0.00"},    {"35.5", "0.00", "32.00"},
                    {"36", "0.00", "0.00"},     {"37", "0.00", "0.00"},      {"38", "0.00", "40.00"},
                    {"39", "0.00", "10.00"},    {"40", "156.00", "200.00"}};
    for (const auto& c : receitas) {
        SCOPED_TRACE(c.ref);
        const Linha& l = linha(ls, c.ref);
        EXPECT_EQ(l.tipo, QStringLiteral("0013"));
        EXPECT_EQ(l.c(3), r(c.previsto));
        EXPECT_EQ(l.c(6), r(c.realizado));
        // The columns without a meaning in this group are checked as well, so an amount written
        // beside its place would be seen.
        for (int k : {1, 2, 4, 5, 7})
            EXPECT_EQ(l.c(k), Currency()) << "VALOR0" << k;
    }
    // Line, appropriation, committed, liquidated, paid, restos (outside the
    // year end, then at it).
    struct Despesa {
        const char *ref, *dotacao, *empenhado, *liquidado, *pago, *restos;
    };
    // The lambda refers to ls itself, so after the second run has been read into ls the same
    // checks apply to the rows of December.
    const auto conferir = [&](std::initializer_list<Despesa> despesas) {
        for (const Despesa& c : despesas) {
            SCOPED_TRACE(c.ref);
            const Linha& l = linha(ls, c.ref);
            EXPECT_EQ(l.tipo, QStringLiteral("0014"));
            EXPECT_EQ(l.c(1), r(c.dotacao));
            EXPECT_EQ(l.c(2), r(c.empenhado));
            EXPECT_EQ(l.c(3), r(c.liquidado));
            EXPECT_EQ(l.c(4), r(c.pago));
            EXPECT_EQ(l.c(5), Currency());
            EXPECT_EQ(l.c(6), r(c.restos));
            EXPECT_EQ(l.c(7), Currency());
        }
    };
    conferir({{"41", "200.00", "100.00", "60.00", "50.00", "0.00"},
              {"41.1", "0.00", "0.00", "0.00", "0.00", "0.00"},
              {"41.2", "200.00", "100.00", "60.00", "50.00", "0.00"},
              {"42", "0.00", "25.00", "0.00", "0.00", "0.00"},
              {"43", "0.00", "7.00", "0.00", "0.00", "0.00"},
              {"44", "0.00", "3.00", "0.00", "0.00", "0.00"},
              {"45", "0.00", "2.00", "0.00", "0.00", "0.00"},
              {"46", "200.00", "137.00", "60.00", "50.00", "0.00"}});
    periodo(QStringLiteral("122021"));
    gerar(EdicaoRREO::E2021);
    ls = linhas();
    conferir({{"41", "200.00", "111.00", "71.00", "50.00", "40.00"},
              {"41.2", "200.00", "111.00", "71.00", "50.00", "40.00"},
              {"42", "0.00", "25.00", "0.00", "0.00", "25.00"},
              {"46", "200.00", "148.00", "71.00", "50.00", "77.00"}});
}

// Lines 48 to 54: the typed balances, receipts, payments and the month's
// reconciliation of the FUNDEB accounts; the same line 52 on a second run.
TEST_F(AnexoVIII, Edition2021CashFlow)
{
    parametro("VL_SD_FIN_FUNDEB", "500.00");
    parametro("VL_REC_RETENCAO_FIN_FUNDEB", "10.00");
    parametro("VL_ARECUPERAR_FIN_FUNDEB", "60.00");
    receber(kFundeb, "300.00", "062021", 1, 1, "001");
    receber(kFundeb, "9.00", "062021", 3, 1, "001"); // a deduction does not lower line 49
    empenhar(1, "361", "112", "200.00");
    pagar(1, "200.00", "112");
    conciliar(kContaFundeb, "1", "1000.00");
    conciliar(kContaFundeb, "2", "100.00");
    conciliar(kContaFundeb, "5", "50.00");
    conciliar(kContaFundeb, "1", "1000.00", "052021"); // another month
    conciliar(kContaSalarioEducacao, "1", "7.00");
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        gerar(EdicaoRREO::E2021);
        const std::vector<Linha> ls = linhas();
        auto v = [&](const char* ref, int k) { return linha(ls, ref).c(k); };
        EXPECT_EQ(v("48", 3), r("500.00"));
        EXPECT_EQ(v("49", 3), r("300.00"));
        EXPECT_EQ(v("50", 3), r("200.00"));
        // 500 + 300 - 200 = 600, the balance before the adjustments. The deduction of 9 does not
        // lower the receipts.
        EXPECT_EQ(v("51", 3), r("600.00"));
        EXPECT_EQ(v("52", 3), r("960.00"));
        EXPECT_EQ(v("53", 3), r("60.00"));
        EXPECT_EQ(v("54", 3), r("1500.00"));
        EXPECT_EQ(v("52", 6), r("7.00"));
        EXPECT_EQ(v("54", 6), r("7.00"));
    }
}

} // namespace tavrin::test
