// Anexo IV over hand-made movements of the report fixture: the rows of
// each edition on an empty year, the revenue totals and the expense
// columns, the results, the administration and treasury blocks, the bank
// balances, the 2018 previous-year codes, an unset pension-fund órgão, and
// the two prints read back from PDF.
#include "ApoioAnexosTeste.h"
#include "BancoTeste.h"
#include "core/Funcoes.h"
#include "fiscal/anexos/AnexoIV_RPPS.h"
#include "fiscal/anexos/TQr_Rel_AnexoIV_Prev.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "fiscal/parametros/NotasExplicativas.h"
#include "report/DbRowSources.h"

#include <QFile>
#include <QSet>

namespace tavrin::test {

namespace {

// The rows the print test inserts by hand carry this number as a literal in their SQL and are read
// back with kCpf, so the two have to change together.
const QString kCpf = QStringLiteral("52998224725");
// A second operator, needed to show that generating or clearing one operator's rows leaves
// another's in place.
const QString kOutroCpf = QStringLiteral("11144477735");

using Linha = LinhaGravada;

// A commitment's classification.
struct Classe {
    // Tests fill this struct by position, so the order of the fields matters: {"3190010000",
    // "420"} sets the nature and the fonte and keeps órgão 04001 and função 09, while a third
    // value replaces the órgão.
    const char* ndesp = "3190010000";
    const char* fonte = "410";
    // The same órgão that SetUp stores in ORGAORPPS, so a commitment made with the defaults
    // belongs to the pension fund.
    const char* orgao = "04001";
    const char* funcao = "09";
};

// Fixture with one helper per kind of movement. A test sets the period, posts movements, calls
// gerar and reads the stored rows back by sequence number, so what it checks is what reached
// TBREL_CONTABIL. The registers are inserted once for the suite; movements and settings are put
// back before each test.
class AnexoIV : public BancoAnoTeste {
protected:
    // This static function hides the base one, and googletest calls just the one it finds on the
    // fixture, so the base setup has to be called explicitly before the inserts.
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        // Órgão 04002 shares managing unit 401001 with the fund but is not the ORGAORPPS itself;
        // the reserve and treasury tests rely on that difference. The parentheses join two
        // adjacent literals into a single statement.
        const char* linhas[] = {
            ("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
             "values ('04002', 'FUNDO PREVIDENCIARIO', 4, 'S', '3', '401001', 'S')"),
            "insert into TBFUNCAO (CODIGO, DESCR) values ('09', 'PREVIDENCIA SOCIAL')",
            "insert into TBNDESP (CODIGO, DESCR) values ('3190010000', 'APOSENTADORIAS')",
            "insert into TBNDESP (CODIGO, DESCR) values ('3190030000', 'PENSOES')",
            "insert into TBNDESP (CODIGO, DESCR) values ('4490520000', 'EQUIPAMENTOS')",
            "insert into TBNDESP (CODIGO, DESCR) values ('9999999999', 'RESERVA')",
        };
        for (const char* l : linhas)
            banco().execute(QString::fromUtf8(l));
        // Each pair holds the revenue code the tests post with and the code registered for it in
        // TBRECEITA_STNTCE for 2021. A test that needs a further revenue code has to have it
        // registered too.
        const char* codigos[][2] = {{"1218011100", "1218011101"},
                                    {"1990011100", "1990011101"},
                                    {"1990031100", "1990031101"},
                                    {"2300000000", "2300000001"}};
        for (const auto& c : codigos) {
            banco().execute(QStringLiteral("insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                                           "values (:c, 'RPPS', 'S', '2021')"),
                            {{"c", QString::fromLatin1(c[1])}});
            cadastrarReceita(banco(), c[0], c[1]);
        }
        // The fund's bank accounts: 41 a current account, 42 an investment.
        for (const auto& [codigo, tipoCC] : {std::pair{41, 1}, std::pair{42, 5}})
            banco().execute(
                QStringLiteral(
                    "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                    "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, "
                    "TIPO_CC) values (:codigo, '1111', 'CONTA RPPS', 'S', 0, 'D', 'A', '1', 0, '2021-01-01', 'N', "
                    "'012021', 0, '52998224725', 0, 4, :tipo)"),
                {{"codigo", codigo}, {"tipo", tipoCC}});
    }
    // Besides running before each test, this is called by hand inside loops that need a fresh
    // start for each case. It sets the period back to 12/2021, so such a loop must choose its own
    // period after the call.
    void SetUp() override
    {
        // Liquidations, previous-year movements, stored notes and report rows would otherwise pass
        // from one test, or one loop case, to the next and change its totals.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBREL_CONTABIL", "TBRECEITAEXERCANT",
                              "TBDESPESAEXERCANT", "TBNOTAS_EXPLIC"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        // The update below changes existing rows and inserts none, so on an empty table ORGAORPPS
        // would stay unset and the annex would not be built.
        if (banco().value(QStringLiteral("select count(*) from TBINFOR_REORGF")).asInt() == 0)
            banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA) values ('2021')"));
        // Written each time because one test sets it to null.
        banco().execute(QStringLiteral("update TBINFOR_REORGF set ORGAORPPS = '04001'"));
        // December is the default because the restos a pagar are filled in the last bimester
        // alone; tests about other months override it.
        periodo(QStringLiteral("122021"));
        ctx().CpfOperador = kCpf;
        // construirAnexo leaves its summary values in this session object, which outlives the
        // test, so old amounts are cleared here.
        sessaoRREO().zerar();
    }
    // The bimester and the other periods follow the competência emitted for.
    static void periodo(const QString& competencia) { ctx().CompetenciaAtual = competencia; }
    // Built anew on each call, so a change of competência, operator or ORGAORPPS takes effect from
    // the next gerar on.
    static ContextoAnexo contexto() { return contextoAnexoAtual(banco()); }

    // The forecast's year is cut from the current competência, "122021" giving "2021", so periodo
    // has to be called before this. The default unit is the fund's own; the treasury test passes
    // 201001 instead.
    static void previsto(const char* codigo, const char* valor, const char* fonte = "410",
                         const char* unidade = "401001")
    {
        inserir(banco(), PrevisaoTeste{.codigo = QString::fromLatin1(codigo),
                                       .valor = r(valor),
                                       .ano = ctx().CompetenciaAtual.mid(2, 4),
                                       .unidade = QString::fromLatin1(unidade),
                                       .fonte = QString::fromLatin1(fonte)});
    }
    // Posts a receipt in a bank account. The account matters as much as the fonte: the annex takes
    // receipts by the account's work group, and the balance lines sort them by the account's type.
    void receita(const char* codigo, const char* valor, const char* fonte = "410", int conta = 40,
                 QDate data = {2021, 6, 10}, int tipo = 1)
    {
        Caixa c;
        c.codigo = numero_++;
        c.codReceita = QString::fromLatin1(codigo);
        c.valor = QString::fromLatin1(valor);
        // The posting month follows the date, so the two cannot disagree: 10 June 2021 gives
        // "062021" and 1 January 2022 gives "012022".
        c.mmaa = QStringLiteral("%1%2").arg(data.month(), 2, 10, QLatin1Char('0')).arg(data.year());
        c.data = data;
        c.tpPago = QString::fromLatin1(fonte);
        c.codConta = conta;
        c.tipoLanRec = tipo;
        caixa(c);
    }
    // As in previsto, the year comes from the current competência, so the period must be set
    // first.
    void dotar(const char* valor, Classe k = {})
    {
        inserir(banco(), DotacaoTeste{.controle = CompletarZeros(numero_++, 6),
                                      .valor = r(valor),
                                      .orgao = QString::fromLatin1(k.orgao),
                                      .funcao = QString::fromLatin1(k.funcao),
                                      .ndesp = QString::fromLatin1(k.ndesp),
                                      .fonte = QString::fromLatin1(k.fonte),
                                      .ov = QStringLiteral("V"),
                                      .fs = QStringLiteral("S"),
                                      .ano = ctx().CompetenciaAtual.mid(2, 4)});
    }
    // Tipo "S" raises the appropriation and "A" lowers it: 300,00 with an S of 50,00 and an A of
    // 20,00 becomes 330,00. The date and the year are fixed at March 2021, so the helper suits
    // tests over 2021 from that month on.
    void decretar(const char* tipo, const char* valor, Classe k = {})
    {
        banco().execute(
            QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) "
                           "values (:n, '2021', '2021-03-10', :orgao, :funcao, '122', '0002', '2001', :ndesp, :fonte, "
                           ":t, :v, 0, 0, 0, 0, '032021', '2021-03-10', '1', '52998224725')"),
            {{"n", CompletarZeros(numero_++, 4)},
             {"orgao", QString::fromLatin1(k.orgao)},
             {"funcao", QString::fromLatin1(k.funcao)},
             {"ndesp", QString::fromLatin1(k.ndesp)},
             {"fonte", QString::fromLatin1(k.fonte)},
             {"t", QString::fromLatin1(tipo)},
             {"v", r(valor)}});
    }
    // Returns the commitment's number, which liquidar and pagar need to reach it. The month is
    // fixed at June 2021 whatever the current period, so a test can report on June or December
    // with the same movements.
    int empenhar(const char* valor, Classe k = {})
    {
        const int nemp = numero_++;
        inserir(banco(), EmpenhoTeste{.nemp = nemp,
                                      .valor = r(valor),
                                      .mmaa = QStringLiteral("062021"),
                                      .orgao = QString::fromLatin1(k.orgao),
                                      .funcao = QString::fromLatin1(k.funcao),
                                      .ndesp = QString::fromLatin1(k.ndesp),
                                      .fonte = QString::fromLatin1(k.fonte),
                                      .data = QDate(2021, 6, 10),
                                      .cadastro = QDate(2021, 6, 10)});
        return nemp;
    }
    // The órgão is always 04001 and is not taken from the commitment, so this fits commitments
    // made with the default órgão. An amount below the commitment's leaves the rest unliquidated.
    void liquidar(int nemp, const char* valor)
    {
        inserir(banco(), LiquidacaoTeste{.codigo = numero_++,
                                         .nemp = nemp,
                                         .valor = r(valor),
                                         .mmaa = QStringLiteral("062021"),
                                         .orgao = QStringLiteral("04001"),
                                         .data = QDate(2021, 6, 10)});
    }
    // A payment is a cash movement with rd 2 tied to a commitment. It leaves the fund's current
    // account 41, so a test that checks bank balances has to count it.
    void pagar(int nemp, const char* valor)
    {
        Caixa c;
        c.codigo = numero_++;
        c.rd = 2;
        c.nemp = nemp;
        // The commitment amount and the cash amount are set together, so the payment carries no
        // discount between the two.
        c.vlEmp = c.valor = QString::fromLatin1(valor);
        c.mmaa = QStringLiteral("062021");
        c.data = QDate(2021, 6, 10);
        c.codConta = 41;
        c.dc = QStringLiteral("-");
        caixa(c);
    }
    // Puts a receipt of an earlier year straight into TBRECEITAEXERCANT, for the fund's unit and
    // fonte 410. The month is passed whole, as in "052017", because the annex compares it with the
    // same stretch of the previous year.
    static void receitaAnterior(const char* codigo, const char* valor, const char* mmaa)
    {
        banco().execute(QStringLiteral("insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, "
                                       "VERSAO_REC, TIPO_LAN_REC, DETALHE_FT) values (:c, :v, :m, '401001', '410', "
                                       ":versao, 1, '0000')"),
                        {{"c", QString::fromLatin1(codigo)},
                         {"v", r(valor)},
                         {"m", QString::fromLatin1(mmaa)},
                         {"versao", kVersaoReceitaPadrao}});
    }

    // The edition chooses the set of rows and columns, while the year and month come from the
    // context, so the same 2021 movements can be laid out as 2018 or 2020. Each call replaces the
    // operator's earlier rows.
    static ResultadoAnexoIV gerar(EdicaoRREO e) { return GerarAnexoIV(banco(), contexto(), e); }

    // The operator's rows of report 204 in SEQUENCIA order.
    static std::vector<Linha> linhas(const QString& cpf = kCpf)
    {
        return linhasGravadas(banco(), 204, cpf, QStringLiteral("SEQUENCIA"));
    }
    // Reads the rows again from the database on each call, so a Linha kept from before a second
    // gerar still shows the earlier edition's amounts.
    static Linha linha(int seq)
    {
        for (const Linha& l : linhas())
            if (l.seq == seq)
                return l;
        // A fatal ASSERT cannot be used in a function that returns a value. The failure is
        // recorded and the test goes on with an empty row, so further mismatches after this
        // message may be mere consequences.
        ADD_FAILURE() << "sem a linha " << seq;
        return {};
    }
    // One counter serves all the movement helpers, so their keys do not collide: a commitment, its
    // liquidation and its payment made in a row take 1, 2 and 3. It goes on counting when a loop
    // calls SetUp by hand.
    int numero_ = 1;
};

} // namespace

// On a year without movements every edition writes all its rows, numbered
// without a gap, every column of its map set to 0.
TEST_F(AnexoIV, CadaEdicaoEscreveTodasAsLinhasNumAnoVazio)
{
    // The 2018 edition has two rows more than 2019, codes 20 and 120, which sit20 tracks. The
    // column count is the number of VALOR fields the edition fills.
    const struct {
        EdicaoRREO e;
        int linhas, colunas;
        bool sit20;
    } casos[] = {{EdicaoRREO::E2018, 112, 8, true},
                 {EdicaoRREO::E2019, 110, 8, false},
                 {EdicaoRREO::E2020, 108, 8, false},
                 {EdicaoRREO::E2021, 88, 5, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(anoDaEdicao(c.e));
        const ResultadoAnexoIV res = gerar(c.e);
        EXPECT_TRUE(res.construido);
        const std::vector<Linha> ls = linhas();
        // Fatal because the loop below indexes the vector up to the expected count.
        ASSERT_EQ(int(ls.size()), c.linhas);
        QSet<QString> sits, numerais;
        for (int i = 0; i < c.linhas; ++i) {
            const Linha& l = ls[std::size_t(i)];
            EXPECT_EQ(l.seq, i + 1);
            // Tells null from zero: a column the edition uses must be stored as 0 and one it does
            // not use must stay null. In 2021 that means values in VALOR01 to VALOR05 and nulls in
            // VALOR06 to VALOR08.
            for (int k = 1; k <= 8; ++k)
                EXPECT_EQ(l.v[std::size_t(k - 1)].has_value(), k <= c.colunas) << l.seq << " VALOR" << k;
            for (int k = 1; k <= c.colunas; ++k)
                EXPECT_TRUE(l.c(k).isZero()) << l.seq;
            sits.insert(l.sit);
            // Rows without a numeral are skipped, since many share the empty one; a numeral that
            // is present may appear once in the edition.
            if (!l.ref.isEmpty()) {
                EXPECT_FALSE(numerais.contains(l.ref)) << l.ref.toStdString();
                numerais.insert(l.ref);
            }
        }
        if (c.e != EdicaoRREO::E2021) {
            EXPECT_EQ(sits.contains(QStringLiteral("20")), c.sit20);
            EXPECT_EQ(sits.contains(QStringLiteral("120")), c.sit20);
        }
        const ValoresAnexoIV& v = res.valores;
        for (Currency x : {v.ReceitasPrevidenciariasPlanoPrevidenciario, v.DespesasEmpenhadasPlanoPrevidenciario,
                           v.DespesasLiquidadasPlanoPrevidenciario, v.ReceitasPrevidenciariasPlanoFinanceiro,
                           v.DespesasEmpenhadasPlanoFinanceiro, v.DespesasLiquidadasPlanoFinanceiro})
            EXPECT_TRUE(x.isZero());
    }
}

// Every edition's rows on an empty year against the lines typed from the
// statement's tables: place, group, code, numeral and caption.
TEST_F(AnexoIV, LinhasConferemComAsTabelasDasEdicoes)
{
    // The path comes in as a macro defined by the build and must expand to a string literal for
    // QStringLiteral to accept it.
    QFile arquivo(QStringLiteral(LINHAS_ANEXO_IV));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<int, std::vector<QStringList>> esperadas;
    for (const QString& l : QString::fromUtf8(arquivo.readAll()).split(u'\n')) {
        // Blank lines and lines starting with # are not data, which also covers the empty piece
        // after the final line break.
        if (l.isEmpty() || l.startsWith(u'#'))
            continue;
        const QStringList c = l.split(u'\t');
        // The fields are edition year, sequence, group, code, numeral and caption. Splitting keeps
        // empty pieces, so a row without code or numeral still needs its tabs to reach six.
        ASSERT_EQ(c.size(), 6) << l.toStdString();
        esperadas[c[0].toInt()].push_back(c);
    }
    for (EdicaoRREO e : {EdicaoRREO::E2018, EdicaoRREO::E2019, EdicaoRREO::E2020, EdicaoRREO::E2021}) {
        SCOPED_TRACE(anoDaEdicao(e));
        gerar(e);
        const std::vector<Linha> ls = linhas();
        // An edition absent from the file yields an empty vector here, and the size check that
        // follows then fails instead of passing over it.
        const std::vector<QStringList>& es = esperadas[anoDaEdicao(e)];
        ASSERT_EQ(ls.size(), es.size());
        for (std::size_t i = 0; i < ls.size(); ++i) {
            const QStringList& x = es[i];
            EXPECT_EQ(ls[i].seq, x[1].toInt());
            EXPECT_EQ(ls[i].tipo, x[2]) << ls[i].seq;
            EXPECT_EQ(ls[i].sit, x[3]) << ls[i].seq;
            EXPECT_EQ(ls[i].ref, x[4]) << ls[i].seq;
            EXPECT_EQ(ls[i].desc, x[5]) << ls[i].seq;
        }
    }
}

// Lines whose place, group, code, numeral and caption the readers rely on.
TEST_F(AnexoIV, LinhasNosLugaresDaEdicao)
{
    // These cases look at the edition's definition in memory, without generating rows, so a
    // failure here points at the table itself and not at the building or storing.
    const struct {
        EdicaoRREO e;
        int seq;
        const char *tipo, *sit, *ref, *desc;
    } casos[] = {
        {EdicaoRREO::E2020, 27, "0001", "28", "II",
         "      Aportes Periódicos para Amortização de Déficit Atuarial do RPPS (II)¹"},
        {EdicaoRREO::E2020, 82, "0008", "128", "", "      Demais Receitas Correntes"},
        {EdicaoRREO::E2020, 87, "0008", "133", "IX", "TOTAL DAS RECEITAS PREVIDENCIÁRIAS RPPS (IX)= (VII + VIII)"},
        {EdicaoRREO::E2020, 100, "0010", "150", "XI", "RESULTADO PREVIDENCIÁRIO (XI) = (IX - X)²"},
        {EdicaoRREO::E2020, 108, "0010", "150", "XVI", "RESULTADO DA ADMINISTRAÇÃO RPPS (XVI) = (XII – XV)"},
        {EdicaoRREO::E2019, 20, "0001", "21", "", "   Receita Patrimonial"},
        {EdicaoRREO::E2019, 49, "0002", "50", "VII", "TOTAL DAS DESPESAS PREVIDENCIÁRIAS RPPS (VII) = (V + VI)"},
        {EdicaoRREO::E2019, 60, "0008", "101", "IX", "RECEITAS CORRENTES (IX)"},
        {EdicaoRREO::E2019, 110, "0011", "152", "", "Recursos para Formação de Reserva"},
        {EdicaoRREO::E2018, 20, "0001", "20", "", "      Em Regime de Parcelamento de Débitos"},
        {EdicaoRREO::E2018, 80, "0008", "120", "", "      Em Regime de Parcelamento de Débitos"},
        {EdicaoRREO::E2018, 112, "0011", "152", "", "Recursos para Formação de Reserva"},
        {EdicaoRREO::E2021, 27, "0002", "28", "", "Outras Despesas Previdenciárias"},
        {EdicaoRREO::E2021, 62, "0008", "133", "IX", "TOTAL DAS RECEITAS DO FUNDO EM REPARTIÇÃO (IX) = (VII + VIII)"},
        {EdicaoRREO::E2021, 79, "0013", "", "XV", "TOTAL DAS DESPESAS DA ADMINISTRAÇÃO RPPS (XV) = (XIII + XIV)"},
        {EdicaoRREO::E2021, 88, "0017", "", "XIX",
         "RESULTADO DOS BENEFÍCIOS MANTIDOS PELO TESOURO (XIX) = (XVII - XVIII)²"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(anoDaEdicao(c.e)).arg(c.seq).toStdString());
        const LinhaEdicaoIV& l = edicaoAnexoIV(c.e).linhas.at(std::size_t(c.seq - 1));
        EXPECT_EQ(l.sequencia, c.seq);
        EXPECT_EQ(l.tipo, QString::fromLatin1(c.tipo));
        EXPECT_EQ(l.sit, QString::fromLatin1(c.sit));
        EXPECT_EQ(l.referencia1, QString::fromLatin1(c.ref));
        EXPECT_EQ(l.desc1, QString::fromUtf8(c.desc));
    }
}

// Without a pension-fund órgão the operator's rows go, the values are 0
// and the caller learns nothing was built; another operator keeps his rows.
TEST_F(AnexoIV, SemOrgaoRPPSNaoFicamLinhasAntigas)
{
    receita("1218011100", "500.00");
    // The other operator's rows are written first, so that both the normal build and the later
    // clearing for kCpf have something they must leave alone.
    ctx().CpfOperador = kOutroCpf;
    gerar(EdicaoRREO::E2021);
    ctx().CpfOperador = kCpf;
    // Run with the fund configured so the session holds 500,00; without that amount the zero
    // expected at the end would prove nothing.
    ASSERT_TRUE(construirAnexo(banco(), contexto(), kRelatorioAnexoIV, EdicaoRREO::E2021));
    EXPECT_EQ(sessaoRREO().valores().anexoIV.ReceitasPrevidenciariasPlanoPrevidenciario, r("500.00"));

    banco().execute(QStringLiteral("update TBINFOR_REORGF set ORGAORPPS = null"));
    const ResultadoAnexoIV res = gerar(EdicaoRREO::E2021);
    EXPECT_FALSE(res.construido);
    EXPECT_TRUE(linhas().empty());
    EXPECT_EQ(linhas(kOutroCpf).size(), 88u);
    // construirAnexo returns true here as well, even though the annex reports construido false.
    // What counts is that it overwrites the 500,00 in the session with zero.
    ASSERT_TRUE(construirAnexo(banco(), contexto(), kRelatorioAnexoIV, EdicaoRREO::E2021));
    EXPECT_TRUE(sessaoRREO().valores().anexoIV.ReceitasPrevidenciariasPlanoPrevidenciario.isZero());
}

// Line IV is I + III - II in every edition; line II prints no updated
// forecast in 2018-2020 while "Demais Receitas Correntes" still subtracts
// its whole forecast.
TEST_F(AnexoIV, TotalDasReceitasSubtraiOsAportes)
{
    receita("1218011100", "850.00");
    receita("1990011100", "150.00");
    receita("2300000000", "200.00");
    // Another plan's resource: 2018 and 2019 take every resource of the fund's accounts.
    receita("1218011100", "999.00", "420");
    previsto("1990011100", "150.00");
    // Sequence numbers of the same three lines in each edition; the extra row of 2018 moves them
    // one place down from 2019.
    const struct {
        EdicaoRREO e;
        int iv, ii, demais;
    } casos[] = {{EdicaoRREO::E2018, 34, 28, 29},
                 {EdicaoRREO::E2019, 33, 27, 28},
                 {EdicaoRREO::E2020, 33, 27, 28},
                 {EdicaoRREO::E2021, 23, 17, 18}};
    for (const auto& c : casos) {
        SCOPED_TRACE(anoDaEdicao(c.e));
        const ResultadoAnexoIV res = gerar(c.e);
        const bool oito = c.e != EdicaoRREO::E2021;
        // The two older editions also count the 999,00 of fonte 420, and 1050,00 + 999,00 =
        // 2049,00.
        const Currency esperado = c.e == EdicaoRREO::E2018 || c.e == EdicaoRREO::E2019 ? r("2049.00") : r("1050.00");
        const Linha iv = linha(c.iv), ii = linha(c.ii), demais = linha(c.demais);
        EXPECT_EQ(iv.c(5), esperado);
        EXPECT_EQ(res.valores.ReceitasPrevidenciariasPlanoPrevidenciario, esperado);
        EXPECT_EQ(ii.c(5), r("150.00"));
        EXPECT_EQ(ii.c(1), r("150.00"));
        // In the eight-column editions line II leaves this column at 0, while 2021 shows the
        // 150,00 forecast in it.
        EXPECT_EQ(ii.c(3), oito ? Currency() : r("150.00"));
        EXPECT_EQ(demais.c(1), Currency());
        // Still 0 in every edition: the 150,00 is subtracted from "Demais Receitas Correntes" even
        // where line II itself does not print it. If the subtraction followed the printed value,
        // 150,00 would be left here.
        EXPECT_EQ(demais.c(3), Currency());
        EXPECT_EQ(iv.c(1), Currency());
        if (oito) {
            EXPECT_EQ(iv.c(6), esperado);
            EXPECT_EQ(ii.c(4), Currency());
        }
    }
}

// Restos a pagar não processados of the year: committed less liquidated,
// only in the last bimester and while payments and liquidations stay below
// the commitments.
TEST_F(AnexoIV, RestosNaoProcessadosSoNoUltimoBimestre)
{
    // Against 100,00 committed, the first case leaves 100,00 - 60,00 = 40,00. The second and third
    // reach the commitment exactly, by payment and by liquidation, and so fall to 0. The last
    // repeats the first case's amounts in June, outside the last bimester.
    const struct {
        const char *competencia, *liquidado, *pago, *esperado;
    } casos[] = {{"122021", "60.00", "50.00", "40.00"},
                 {"122021", "60.00", "100.00", "0.00"},
                 {"122021", "100.00", "50.00", "0.00"},
                 {"062021", "60.00", "50.00", "0.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.competencia + std::string(" ") + c.liquidado + " " + c.pago);
        // Clears the previous case's commitment, which would otherwise add to the totals. The
        // period has to be set after it, because SetUp goes back to December.
        SetUp();
        periodo(QString::fromLatin1(c.competencia));
        const int nemp = empenhar("100.00");
        liquidar(nemp, c.liquidado);
        pagar(nemp, c.pago);
        gerar(EdicaoRREO::E2021);
        const Linha v = linha(30);
        EXPECT_EQ(v.c(2), r("100.00"));
        EXPECT_EQ(v.c(3), r(c.liquidado));
        EXPECT_EQ(v.c(4), r(c.pago));
        EXPECT_EQ(v.c(5), r(c.esperado));
        gerar(EdicaoRREO::E2020);
        EXPECT_EQ(linha(45).c(7), r(c.esperado));
        EXPECT_EQ(linha(45).c(3), r("100.00"));
    }
}

// The budget reserve of 2020 repeats its updated appropriation in the last column.
TEST_F(AnexoIV, ReservaDe2020RepeteADotacaoAtualizada)
{
    periodo(QStringLiteral("062021"));
    // Neither fonte 410, função 09 nor the ORGAORPPS itself is used here, so the row must be found
    // by its reserve nature within the fund's managing unit.
    const Classe reserva{"9999999999", "999", "04002", "04"};
    dotar("300.00", reserva);
    decretar("S", "50.00", reserva);
    decretar("A", "20.00", reserva);
    gerar(EdicaoRREO::E2020);
    const Linha l = linha(48);
    EXPECT_EQ(l.tipo, QStringLiteral("0005"));
    EXPECT_EQ(l.c(1), r("300.00"));
    // The updated appropriation is 300,00 + 50,00 - 20,00 = 330,00.
    EXPECT_EQ(l.c(2), r("330.00"));
    EXPECT_EQ(l.c(8), r("330.00"));
}

// Result VI of 2021 and the reserve line that takes its positive forecast balance.
TEST_F(AnexoIV, ResultadoEReservaDe2021)
{
    // With 450,00 appropriated, the forecasts give 500 - 450 = 50, 440 - 450 = -10 and 460 - 450 =
    // 10. A negative balance stays negative in line VI but becomes 0 in the reserve line.
    const struct {
        const char *previsao, *vi, *reserva;
    } casos[] = {{"500.00", "50.00", "50.00"}, {"440.00", "-10.00", "0.00"}, {"460.00", "10.00", "10.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.previsao);
        SetUp();
        previsto("1218011100", c.previsao);
        receita("1218011100", "400.00");
        dotar("450.00");
        const int nemp = empenhar("300.00");
        liquidar(nemp, "280.00");
        pagar(nemp, "250.00");
        const ResultadoAnexoIV res = gerar(EdicaoRREO::E2021);
        const Linha vi = linha(31);
        EXPECT_EQ(vi.ref, QStringLiteral("VI"));
        EXPECT_EQ(vi.c(1), r(c.vi));
        // The 400,00 received less, in turn, the 300,00 committed, the 280,00 liquidated and the
        // 250,00 paid.
        EXPECT_EQ(vi.c(2), r("100.00"));
        EXPECT_EQ(vi.c(3), r("120.00"));
        EXPECT_EQ(vi.c(4), r("150.00"));
        // The restos column does not enter the result: the total above it has 300,00 - 280,00 =
        // 20,00 of restos in December, yet the result shows 0.
        EXPECT_EQ(vi.c(5), Currency());
        EXPECT_EQ(linha(33).c(5), r(c.reserva));
        EXPECT_EQ(res.valores.DespesasEmpenhadasPlanoPrevidenciario, r("300.00"));
        EXPECT_EQ(res.valores.DespesasLiquidadasPlanoPrevidenciario, r("280.00"));
        EXPECT_EQ(res.valores.ReceitasPrevidenciariasPlanoPrevidenciario, r("400.00"));
    }
}

// The repartition fund of 2021 (fonte 420): its revenue of prefix 19 in
// lines VII, 55, 57 and IX, the compensation apart in line 56; its
// "Benefícios" the whole personnel group 31 while lines 64 and 65 take their
// two elements; line 68 repeats line 66; result XI against the forecast and
// the realised revenue of IX. A fonte 410 commitment and one of another
// managing unit's órgão stay out of the block, the latter counted by the
// treasury's line 84.
TEST_F(AnexoIV, FundoEmReparticaoDe2021)
{
    previsto("1990011100", "90.00", "420");
    receita("1990011100", "60.00", "420");
    receita("1990031100", "15.00", "420");
    dotar("200.00", {"3190010000", "420"});
    // The one commitment whose number is kept, because it alone is liquidated and paid; the others
    // show up in the committed column only.
    const int aposentadoria = empenhar("100.00", {"3190010000", "420"});
    empenhar("40.00", {"3190030000", "420"});
    empenhar("25.00", {"3190110000", "420"});
    empenhar("10.00", {"3390300000", "420"});
    empenhar("7.00", {"3390300000", "410"});
    empenhar("9.00", {"3190010000", "420", "02001"});
    liquidar(aposentadoria, "80.00");
    pagar(aposentadoria, "70.00");
    const ResultadoAnexoIV res = gerar(EdicaoRREO::E2021);

    // Revenue: line, forecast (VALOR01 to VALOR04) and realised (VALOR05).
    const struct {
        int linha;
        const char *previsao, *realizada;
    } receitas[] = {{41, "90.00", "75.00"}, {42, "0.00", "0.00"},   {50, "0.00", "0.00"}, {55, "90.00", "75.00"},
                    {56, "0.00", "15.00"},  {57, "90.00", "60.00"}, {58, "0.00", "0.00"}, {62, "90.00", "75.00"}};
    for (const auto& c : receitas) {
        SCOPED_TRACE(c.linha);
        const Linha l = linha(c.linha);
        // With no change to the forecast, its four columns must agree in December.
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(l.c(k), r(c.previsao)) << "VALOR0" << k;
        EXPECT_EQ(l.c(5), r(c.realizada));
    }
    // Expense: line, appropriation, committed, liquidated, paid.
    const struct {
        int linha;
        const char *dotacao, *empenhado, *liquidado, *pago;
    } despesas[] = {
        {63, "200.00", "165.00", "80.00", "70.00"}, {64, "200.00", "100.00", "80.00", "70.00"},
        {65, "0.00", "40.00", "0.00", "0.00"},      {66, "0.00", "10.00", "0.00", "0.00"},
        {67, "0.00", "0.00", "0.00", "0.00"},       {68, "0.00", "10.00", "0.00", "0.00"},
        {69, "200.00", "175.00", "80.00", "70.00"}, {84, "0.00", "9.00", "0.00", "0.00"},
    };
    for (const auto& c : despesas) {
        SCOPED_TRACE(c.linha);
        const Linha l = linha(c.linha);
        EXPECT_EQ(l.c(1), r(c.dotacao));
        EXPECT_EQ(l.c(2), r(c.empenhado));
        EXPECT_EQ(l.c(3), r(c.liquidado));
        EXPECT_EQ(l.c(4), r(c.pago));
    }
    // XI = IX - X: the forecast less the appropriation, then the realised
    // revenue less the committed, liquidated and paid amounts.
    const Linha xi = linha(70);
    EXPECT_EQ(xi.ref, QStringLiteral("XI"));
    // Forecast 90,00 - 200,00 = -110,00; then the realised 75,00 less 175,00, 80,00 and 70,00
    // gives -100,00, -5,00 and 5,00.
    EXPECT_EQ(xi.c(1), r("-110.00"));
    EXPECT_EQ(xi.c(2), r("-100.00"));
    EXPECT_EQ(xi.c(3), r("-5.00"));
    EXPECT_EQ(xi.c(4), r("5.00"));
    EXPECT_EQ(xi.c(5), Currency());
    for (int zero : {71, 72})
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(linha(zero).c(k), Currency()) << zero << " VALOR0" << k;
    // The 7,00 of fonte 410 turns up in the capitalised fund's other expenses, which shows it was
    // routed by fonte and not lost.
    EXPECT_EQ(linha(27).c(2), r("7.00"));
    EXPECT_EQ(res.valores.ReceitasPrevidenciariasPlanoFinanceiro, r("75.00"));
    EXPECT_EQ(res.valores.DespesasEmpenhadasPlanoFinanceiro, r("175.00"));
    EXPECT_EQ(res.valores.DespesasLiquidadasPlanoFinanceiro, r("80.00"));
}

// The administration's expense: a capital nature is line XIV's only, so the
// personnel, other current and capital lines add up to line XV.
TEST_F(AnexoIV, AdministracaoSeparaCorrenteDeCapital)
{
    // Fonte 430 places these in the administration block; the 7,00 of fonte 410 at the end must
    // not enter any of its lines.
    empenhar("30.00", {"3190110000", "430"});
    empenhar("20.00", {"3390300000", "430"});
    empenhar("100.00", {"4490520000", "430"});
    empenhar("7.00", {"3390300000", "410"});
    gerar(EdicaoRREO::E2021);
    EXPECT_EQ(linha(75).c(2), r("50.00"));
    EXPECT_EQ(linha(76).c(2), r("30.00"));
    EXPECT_EQ(linha(77).c(2), r("20.00"));
    EXPECT_EQ(linha(78).c(2), r("100.00"));
    EXPECT_EQ(linha(79).c(2), r("150.00"));
    // With no administration revenue the result is 0 - 150,00.
    EXPECT_EQ(linha(80).c(2), r("-150.00"));
}

// The benefits the treasury keeps: the órgãos of the other managing units
// only, pensions in lines 85 and 87 and never in 86.
TEST_F(AnexoIV, BeneficiosMantidosPeloTesouro)
{
    // Órgão 02001 lies outside the fund's managing unit, which is what makes these benefits the
    // treasury's; the fonte alone does not decide it.
    empenhar("70.00", {"3190010000", "001", "02001"});
    empenhar("30.00", {"3190030000", "001", "02001"});
    empenhar("500.00", {"3190030000", "001", "04002"}); // the fund's own managing unit
    // The forecast is recognised by its unit, 201001, while the receipts below are recognised by
    // the account they entered.
    previsto("1218011100", "80.00", "001", "201001");
    receita("1218011100", "60.00", "001", 10);
    receita("1218011100", "5.00", "001", 30); // another work group's account
    gerar(EdicaoRREO::E2021);
    EXPECT_EQ(linha(81).c(1), r("80.00"));
    EXPECT_EQ(linha(81).c(5), r("60.00"));
    EXPECT_EQ(linha(83).c(5), r("60.00"));
    EXPECT_EQ(linha(84).c(2), r("70.00"));
    EXPECT_EQ(linha(85).c(2), r("30.00"));
    EXPECT_EQ(linha(86).c(2), Currency());
    EXPECT_EQ(linha(87).c(2), r("100.00"));
    // Realised revenue 60,00 less the committed 70,00 + 30,00 gives -40,00.
    EXPECT_EQ(linha(88).c(2), r("-40.00"));
    EXPECT_EQ(linha(24).c(2), Currency()); // fonte 001 is no fund's resource
}

// Bank balances at the end of the competência's month: current accounts
// (TIPO_CC 1 or 2) are cash, the others investments.
TEST_F(AnexoIV, SaldosDasContasDoFundo)
{
    // The dates sit on both sides of a month or year end. September stops at the 30th and gives
    // 100,00; December adds the receipt of 1 October and gives 150,00; the 25,00 of January 2022
    // enters neither.
    receita("1321000000", "100.00", "410", 41, {2021, 9, 30});
    receita("1321000000", "50.00", "410", 41, {2021, 10, 1});
    receita("1321000000", "25.00", "410", 41, {2022, 1, 1});
    receita("1321000000", "70.00", "410", 42, {2021, 9, 15});
    const struct {
        const char *competencia, *caixa;
    } casos[] = {{"092021", "100.00"}, {"122021", "150.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.competencia);
        periodo(QString::fromLatin1(c.competencia));
        gerar(EdicaoRREO::E2021);
        EXPECT_EQ(linha(38).c(5), r(c.caixa));
        EXPECT_EQ(linha(39).c(5), r("70.00"));
        EXPECT_EQ(linha(40).c(5), Currency());
        gerar(EdicaoRREO::E2020);
        EXPECT_EQ(linha(53).c(4), r(c.caixa));
        EXPECT_EQ(linha(53).c(8), Currency());
        EXPECT_EQ(linha(54).c(1), r("70.00"));
    }
}

// In the 2018 exercise the previous year's column reads the 2017 codes:
// lines 14, 15, 18, 19 and 20 carry only them, and lines 27 and 28 share
// one code that line 29 subtracts once. In another year those lines are 0.
TEST_F(AnexoIV, CodigosDe2017NoExercicio2018)
{
    const std::pair<const char*, const char*> anteriores[] = {{"12102903", "11.00"}, {"12102905", "12.00"},
                                                              {"12102904", "13.00"}, {"12102906", "14.00"},
                                                              {"12102915", "15.00"}, {"192210", "20.00"}};
    // May 2017 lies within the stretch of the previous year that a June 2018 statement covers.
    for (const auto& [codigo, valor] : anteriores)
        receitaAnterior(codigo, valor, "052017");
    receitaAnterior("12102903", "1000.00", "072017"); // after the competência's month
    periodo(QStringLiteral("062018"));
    gerar(EdicaoRREO::E2018);
    // The first number is passed to linha, which looks a row up by SEQUENCIA.
    const std::pair<int, const char*> soAnterior[] = {
        {14, "11.00"}, {15, "12.00"}, {18, "13.00"}, {19, "14.00"}, {20, "15.00"}};
    for (const auto& [sit, valor] : soAnterior) {
        const Linha l = linha(sit);
        // The first six columns belong to the current exercise, whose codes do not feed these
        // lines; the previous year's amount goes to VALOR07 and VALOR08.
        for (int k = 1; k <= 6; ++k)
            EXPECT_TRUE(l.c(k).isZero()) << sit;
        EXPECT_EQ(l.c(7), r(valor)) << sit;
        EXPECT_EQ(l.c(8), r(valor)) << sit;
    }
    // The sum of the five lines below it: 11,00 + 12,00 + 13,00 + 14,00 + 15,00.
    EXPECT_EQ(linha(11).c(7), r("65.00"));
    EXPECT_EQ(linha(26).c(7), r("20.00"));
    EXPECT_EQ(linha(27).c(7), r("20.00"));
    EXPECT_EQ(linha(28).c(7), r("20.00"));
    EXPECT_EQ(linha(29).c(7), Currency());

    periodo(QStringLiteral("062021"));
    // The row after the cut-off goes first, because the update below would otherwise move its
    // 1000,00 to a month that counts.
    banco().execute(QStringLiteral("delete from TBRECEITAEXERCANT where MMAA = '072017'"));
    // Moves the old codes into the year before 2021, so there is data the lines could pick up. The
    // zeros then show that the codes are read for exercise 2018 alone.
    banco().execute(QStringLiteral("update TBRECEITAEXERCANT set MMAA = '052020'"));
    gerar(EdicaoRREO::E2018);
    for (const auto& [sit, valor] : soAnterior)
        EXPECT_TRUE(linha(sit).c(7).isZero()) << sit;
}

// The first edition's header and columns by group, its note from F2 after
// 2019 replaced by a stored note; the second edition's result group.
TEST_F(AnexoIV, ImpressoesMostramAsColunasDoGrupo)
{
    // VALORk of a row is (base + k) reais and k cents: 71,01 ... 78,08 for base 70.
    auto inserir = [](const char* tipo, int seq, const char* desc, int base, int colunas) {
        // Within this test the lambda hides the free function of the same name that the fixture's
        // helpers call.
        db::Params p{{"t", QString::fromLatin1(tipo)}, {"s", seq}, {"d", QString::fromLatin1(desc)}};
        QStringList nomes, marcas;
        for (int k = 1; k <= colunas; ++k) {
            const QString c = QStringLiteral("VALOR%1").arg(k, 2, 10, QLatin1Char('0'));
            nomes << c;
            marcas << QLatin1Char(':') + c;
            // Reais and cents both depend on the column, so an amount found in the text identifies
            // its group and column: base 70 and k 1 give 7101 cents, printed 71,01.
            p.emplace_back(c, Currency::fromCents(std::int64_t(base + k) * 100 + k));
        }
        // Names and placeholders are built in the same order, so each VALOR column meets its own
        // parameter; columns past the requested count stay null.
        banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, OPERADOR, TIPO, SEQUENCIA, DESC1, %1) "
                                       "values (204, '52998224725', :t, :s, :d, %2)")
                            .arg(nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                        p);
    };
    auto imprimirAno = [&](const char* classe, const QString& competencia, EdicaoRREO e) {
        // The period has to change before the context is built, since the header years and the
        // stored note are taken from it.
        periodo(competencia);
        const ContextoAnexo c = contexto();
        auto rows = report::queryRows(banco(),
                                      QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 204 and OPERADOR "
                                                     "= :o order by TIPO, SEQUENCIA"),
                                      {{"o", kCpf}});
        auto rel = layoutAnexo(banco(), c, e, QString::fromLatin1(classe), rows);
        EXPECT_NE(rel, nullptr);
        // The check above does not stop the test, so a missing layout must not be dereferenced.
        // The empty text then makes the expectations of visible amounts fail as well.
        return rel ? textoImpresso(*rel) : QString();
    };
    // Bases ten apart keep the three groups' amounts distinct, so the printed text shows which
    // group each one came from.
    inserir("0001", 1, "RECEITA UM", 70, 8);
    inserir("0002", 2, "DESPESA DOIS", 80, 8);
    inserir("0004", 3, "VALOR", 90, 8);

    const QString t2020 = imprimirAno("TQr_Rel_AnexoIV_Prev", QStringLiteral("122020"), EdicaoRREO::E2020);
    EXPECT_TRUE(t2020.contains(QStringLiteral("PLANO PREVIDENCIÁRIO")));
    EXPECT_TRUE(t2020.contains(QStringLiteral("2020")));
    EXPECT_TRUE(t2020.contains(QStringLiteral("2019")));
    // Group 0001 prints the even columns, 0002 columns 1, 4 and 8 among others, and 0004 its
    // column 8; the next list holds columns of the same groups that must not be printed.
    for (const char* visto : {"72,02", "74,04", "76,06", "78,08", "81,01", "84,04", "88,08", "98,08"})
        EXPECT_TRUE(t2020.contains(QString::fromLatin1(visto))) << visto;
    for (const char* oculto : {"71,01", "73,03", "75,05", "77,07", "91,01", "97,07"})
        EXPECT_FALSE(t2020.contains(QString::fromLatin1(oculto))) << oculto;
    EXPECT_TRUE(t2020.contains(QStringLiteral("Como a Portaria")));

    // The same stored rows printed for 2019, so the missing note depends on the year and not on
    // the data.
    const QString t2019 = imprimirAno("TQr_Rel_AnexoIV_Prev", QStringLiteral("122019"), EdicaoRREO::E2019);
    EXPECT_FALSE(t2019.contains(QStringLiteral("Como a Portaria")));

    // The note is saved under statement, annex, managing unit and competência. The unit set here
    // and the 12/2020 printed below must match that key for the note to be found.
    ctx().UnidadeGestora = QStringLiteral("201001");
    gravarNotaExplicativa(banco(),
                          chaveNotaExplicativa(QStringLiteral("RREO"), QStringLiteral("AIV"), QStringLiteral("201001"),
                                               *Competencia::deMMAAAA("122020")),
                          QStringLiteral("NOTA GUARDADA DO MES"));
    const QString guardada = imprimirAno("TQr_Rel_AnexoIV_Prev", QStringLiteral("122020"), EdicaoRREO::E2020);
    EXPECT_TRUE(guardada.contains(QStringLiteral("NOTA GUARDADA DO MES")));
    EXPECT_FALSE(guardada.contains(QStringLiteral("Como a Portaria")));

    // The 2021 layout gives the groups other columns, so the rows of the earlier layout are
    // removed before its own is tried.
    banco().execute(QStringLiteral("delete from TBREL_CONTABIL"));
    inserir("0003", 1, "RESULTADO", 60, 5);
    const QString t2021 = imprimirAno("TQr_Rel_AnexoIV_Prev_11ED", QStringLiteral("122021"), EdicaoRREO::E2021);
    for (const char* visto : {"61,01", "62,02", "63,03", "64,04"})
        EXPECT_TRUE(t2021.contains(QString::fromLatin1(visto))) << visto;
    // The result group has four printed columns, so a stored fifth value must stay off the page.
    EXPECT_FALSE(t2021.contains(QStringLiteral("65,05")));
    EXPECT_TRUE(t2021.contains(QStringLiteral("Como a Portaria")));
}

// The 2021 print of built rows: line XV's caption with its amounts.
TEST_F(AnexoIV, ImpressaoDe2021DasLinhasConstruidas)
{
    // A single commitment with an uncommon amount, so that finding 123,45 in the text can only
    // come from it or from a total that contains it.
    empenhar("123.45", {"3390300000", "430"});
    gerar(EdicaoRREO::E2021);
    auto rows = report::queryRows(banco(),
                                  QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 204 and OPERADOR = "
                                                 ":o order by TIPO, SEQUENCIA"),
                                  {{"o", kCpf}});
    // The layout is created directly here, without going through layoutAnexo, so this test covers
    // the drawing of built rows and not the choice of layout.
    TQr_Rel_AnexoIV_Prev_11ED rel(banco(), QStringLiteral("2021"));
    rel.setRows(rows);
    const QString texto = textoImpresso(rel);
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL DAS DESPESAS DA ADMINISTRAÇÃO RPPS (XV) = (XIII + XIV)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("123,45")));
    // The treasury block has no movements in this test, yet its heading must still be printed.
    EXPECT_TRUE(texto.contains(QStringLiteral("BENEFÍCIOS PREVIDENCIÁRIOS MANTIDOS PELO TESOURO")));
}

} // namespace tavrin::test
