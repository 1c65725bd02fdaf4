// contas_anuais.xml on the 2021 fixture year with statement rows typed as
// the annual statements store them: the blocks of each exercise, the
// header, the bytes the court reads, the statement blocks without rows and
// with rows found by key, a failed block that leaves the earlier file, and
// the annual-balance window's button.
#include "BancoTeste.h"
#include "LeituraXML.h"
#include "ScriptedInteraction.h"

#include "core/Relogio.h"
#include "db/Query.h"
#include "exports/siai/xml/BlocosDividaRestos.h"
#include "exports/siai/xml/ContasAnuaisXML.h"
#include "statements/balanco/BalancoAnual.h"
#include "statements/balanco/forms/TFrmBalancoAnual.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QLocale>
#include <QPushButton>

#include <clocale>
#include <optional>

namespace tavrin::test {

namespace {

// The generator runs as kOperador while rel() stores statement rows under kOutroOperador, so a
// lookup that filtered rows by operator would find nothing and the amount checks would fail.
const QString kOperador = QStringLiteral("52998224725");
const QString kOutroOperador = QStringLiteral("11144477735");

// Filled by position in the tests: report, type, sequence, two keys, description, amounts. In the
// reports used here 1 feeds anexo12, 3 feeds anexo14, 4 feeds anexo15 and 5 feeds anexo18.
struct LinhaRel {
    int relatorio;
    const char* tipo;
    int sequencia;
    // An optional left as {} is bound as a null value. The balance sheet rows without a key pass
    // QString() instead, which is bound as a string value, so the two spellings take different
    // paths in rel().
    std::optional<QString> referencia1, referencia2;
    QString desc1;
    std::vector<const char*> valores; // VALOR01, VALOR02...; nullptr a null one
};

// Each test starts with no statement rows and no listing rows, so an amount other than 0.00 in the
// statement blocks has to come from rows the test inserts itself.
class ContasAnuaisXML : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        banco().execute(QStringLiteral("delete from TBREL_CONTABIL"));
        banco().execute(QStringLiteral("delete from TBREL01"));
        // The fixture's body has no manager's CPF; a test that types one
        // must not hand it to the next test of the same process.
        banco().execute(QStringLiteral("update TBEMPRESA set CPF_GESTOR = null"));
        ctx().CpfOperador = kOperador;
        // Month 12 followed by the year 2021. The button's hook takes its exercise from this
        // value, while direct calls to GerarXMLContasAnuais get the year through parametros(),
        // whose default is the same 2021.
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().VersaoSistema = QStringLiteral("3.1.0");
    }

    // A statement row as the annual statements store it, computed by another operator.
    static void rel(const LinhaRel& l)
    {
        // Both lists grow in the same loop, which keeps column and marker in step. A row with no
        // amounts leaves them empty and the insert is still valid.
        QString colunas, marcadores;
        db::Params p{{"relatorio", l.relatorio},
                     {"tipo", QString::fromLatin1(l.tipo)},
                     {"sequencia", l.sequencia},
                     {"r1", l.referencia1 ? db::Value(*l.referencia1) : db::Value()},
                     {"r2", l.referencia2 ? db::Value(*l.referencia2) : db::Value()},
                     {"desc1", l.desc1},
                     {"operador", kOutroOperador}};
        for (std::size_t i = 0; i < l.valores.size(); ++i) {
            // The column number is padded to two digits and the marker is not: i = 0 gives VALOR01
            // with :v1, and i = 9 would give VALOR10 with :v10.
            colunas += QStringLiteral(", VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            marcadores += QStringLiteral(", :v%1").arg(i + 1);
            // The parameter name has to match the marker built just above. A nullptr amount is
            // bound as an empty db::Value, so the column is named in the insert but left null,
            // which differs from storing 0.00.
            p.push_back({QStringLiteral("v%1").arg(i + 1),
                         l.valores[i] ? db::Value(dinheiro(QString::fromLatin1(l.valores[i]))) : db::Value()});
        }
        // The two-argument arg() fills %1 and %2 in one pass, so the first replacement is never
        // scanned again for the second marker. Only column and marker names go in this way; the
        // values themselves are bound through p.
        banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, TIPO, SEQUENCIA, REFERENCIA1, "
                                       "REFERENCIA2, DESC1, OPERADOR%1) values (:relatorio, :tipo, :sequencia, "
                                       ":r1, :r2, :desc1, :operador%2)")
                            .arg(colunas, marcadores),
                        p);
    }

    // Initialised by position, so the order has to follow the fields of ParametrosContasAnuais:
    // folder, year, units, operator, version and last the manager's CPF, which the first test
    // reads back from the header.
    static ParametrosContasAnuais parametros(const PastaArquivosTeste& pasta, int ano = 2021)
    {
        return {pasta.path(),
                ano,
                {QStringLiteral("201001")},
                kOperador,
                QStringLiteral("3.1.0"),
                QStringLiteral("12345678909")};
    }

    // The file written and read back, valid against the schema.
    static XMLLido gerarLido(const PastaArquivosTeste& pasta, int ano = 2021)
    {
        // These are EXPECT checks because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. After a failure the caller still gets whatever
        // was read, and its own checks may fail as well.
        const ResultadoContasAnuais r = GerarXMLContasAnuais(banco(), parametros(pasta, ano));
        EXPECT_TRUE(r.ok) << r.falhas.join(u'\n').toStdString();
        const QString arquivo = pasta.arquivo(kArquivoContasAnuais);
        XMLLido x = lerXML(arquivo);
        EXPECT_EQ(x.erro, QString());
        EXPECT_EQ(errosEsquema(arquivo), QString());
        return x;
    }
};

QStringList blocos(const XMLLido& x)
{
    // Skips the six header fields codigoOrgao, cpfGestor, tipoRemessa, ano, dataCriacao and
    // sistemaGerador. A header field added or removed means changing this 6, or the block lists
    // compared below shift by one.
    return x.filhos(QStringLiteral("remessa")).mid(6);
}

} // namespace

// The whole list of block names is compared, so a block that is missing, extra or out of order
// fails. With 20 blocks before and 5 after the part that varies, 2018 expects 28 blocks and 2019
// to 2021 expect 26.
TEST_F(ContasAnuaisXML, EachExerciseHasItsBlocksAndTheHeaderTheCourtReads)
{
    const QStringList anexos{
        QStringLiteral("anexo01"),  QStringLiteral("anexo02"),  QStringLiteral("anexo06"),  QStringLiteral("anexo07"),
        QStringLiteral("anexo08"),  QStringLiteral("anexo09"),  QStringLiteral("anexo10"),  QStringLiteral("anexo11"),
        QStringLiteral("anexo12"),  QStringLiteral("anexo13"),  QStringLiteral("anexo14"),  QStringLiteral("anexo15"),
        QStringLiteral("anexo16"),  QStringLiteral("anexo17"),  QStringLiteral("anexo18"),  QStringLiteral("anexo19"),
        QStringLiteral("quadro01"), QStringLiteral("quadro02"), QStringLiteral("quadro03"), QStringLiteral("quadro04")};
    const QStringList finais{QStringLiteral("quadro08"), QStringLiteral("quadro09"), QStringLiteral("quadro10"),
                             QStringLiteral("quadro11"), QStringLiteral("quadro12")};
    struct Caso {
        int ano;
        // The blocks that come between quadro04 and quadro08, the only part of the list that
        // depends on the year: quadro06 and quadro07 are expected in 2018 alone.
        QStringList depoisDoAnexo;
    };
    for (const Caso& c :
         {Caso{2018, {QStringLiteral("quadro05"), QStringLiteral("quadro06"), QStringLiteral("quadro07")}},
          Caso{2019, {QStringLiteral("quadro05")}}, Caso{2020, {QStringLiteral("quadro05")}},
          Caso{2021, {QStringLiteral("quadro05")}}}) {
        SCOPED_TRACE(c.ano);
        // One folder name per year, so a year whose generation failed cannot pass by reading the
        // file of the year before.
        PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("ano%1").arg(c.ano));
        const XMLLido x = gerarLido(pasta, c.ano);
        EXPECT_EQ(blocos(x), anexos + c.depoisDoAnexo + finais);
        EXPECT_EQ(x.texto(QStringLiteral("remessa/codigoOrgao")), QStringLiteral("372"));
        EXPECT_EQ(x.texto(QStringLiteral("remessa/cpfGestor")), QStringLiteral("12345678909"));
        EXPECT_EQ(x.texto(QStringLiteral("remessa/tipoRemessa")), QStringLiteral("7"));
        EXPECT_EQ(x.texto(QStringLiteral("remessa/ano")), QString::number(c.ano));
        // This test leaves relogioHoje alone, so the date expected is the machine's own, in
        // year-month-day form.
        EXPECT_EQ(x.texto(QStringLiteral("remessa/dataCriacao")),
                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(x.texto(QStringLiteral("remessa/sistemaGerador")),
                  QStringLiteral("KVEL - Sistema de Contabilidade Publica (V3.1.0)"));
        EXPECT_EQ(x.texto(QStringLiteral("remessa/quadro08/quadroJustificativa08")),
                  QStringLiteral("O município não possui RPPS, e/ou informações para o preenchimento deste quadro."));
        EXPECT_EQ(
            x.texto(QStringLiteral("remessa/quadro11/quadroDados11/notasExplicativasQ11/notaExplicativaQ11/nota")),
            QStringLiteral("nota1"));
    }
}

// Goes through the hook rather than the direct call, so unit list, year and manager's CPF are
// worked out from the session and the database instead of being handed over in parametros().
TEST_F(ContasAnuaisXML, TheButtonsHookWritesTheLastUnitsManagerAndTheBytesAreIso88591WithCrLf)
{
    // Leaves just the two units inserted below. 201002 comes last both in the list passed to the
    // hook and in insertion order, and its CPF is the one expected, although the session's current
    // unit is 201001.
    banco().execute(QStringLiteral("delete from TBEMPRESA"));
    banco().execute(QStringLiteral("insert into TBEMPRESA (CNPJ, UND_GESTORA, CPF_GESTOR) values "
                                   "('08241754000145', '201001', '11144477735')"));
    banco().execute(QStringLiteral("insert into TBEMPRESA (CNPJ, UND_GESTORA, CPF_GESTOR) values "
                                   "('08241754000226', '201002', '52998224725')"));
    // The account goes in the second key, REFERENCIA2, which is where the rows of report 4 carry
    // it. The amounts have cents and one is negative, so a decimal comma or a lost sign would show
    // in the text.
    rel({4, "01", 1, {}, QStringLiteral("411000000"), QStringLiteral("Impostos"), {"1200.50", "-1200.50"}});
    // Replaces the year set in SetUp, so the 2019 expected in the header can only come from the
    // session's period.
    ctx().CompetenciaAtual = QStringLiteral("122019");
    ctx().UnidadeGestora = QStringLiteral("201001");

    // A workstation in Portuguese: "," is its decimal separator.
    const std::string localeAntes = std::setlocale(LC_ALL, nullptr);
    // The old name was copied to a string first, because a later setlocale call may overwrite the
    // buffer it returned. If this locale is not installed the call returns null and leaves the C
    // locale as it was.
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    // Qt's default locale is separate from the C one, so both are switched to cover number
    // formatting done through either library.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("gancho"));
    // The name GerarXMLContasAnuais is overloaded: with a database and parameters it writes the
    // file, without arguments it gives the slot that holds the hook. The slot has to be filled
    // here before it is called on the next line.
    instalarGeradorXMLContasAnuais();
    const ResultadoXMLContasAnuais r = GerarXMLContasAnuais()(pasta.path(), QStringLiteral(" '201001' , '201002' "));
    // The hook and both locales are process-wide, so they are put back before the ASSERT below,
    // which would leave the test at once on failure and carry them into the tests that follow.
    GerarXMLContasAnuais() = nullptr;
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, localeAntes.c_str());
    ASSERT_TRUE(r.ok) << r.falhas.toStdString();

    const QString arquivo = pasta.arquivo(kArquivoContasAnuais);
    const XMLLido x = lerXML(arquivo);
    ASSERT_EQ(x.erro, QString());
    EXPECT_EQ(errosEsquema(arquivo), QString());
    EXPECT_EQ(x.texto(QStringLiteral("remessa/ano")), QStringLiteral("2019"));
    EXPECT_EQ(x.texto(QStringLiteral("remessa/codigoOrgao")), QStringLiteral("372"));
    EXPECT_EQ(x.texto(QStringLiteral("remessa/cpfGestor")), QStringLiteral("52998224725"));
    const QString a15 = QStringLiteral("remessa/anexo15/anexoDados15/blocoAA15/");
    EXPECT_EQ(x.texto(a15 + QStringLiteral("valorVPAImpostosAtual")), QStringLiteral("1200.50"));
    EXPECT_EQ(x.texto(a15 + QStringLiteral("valorVPAImpostosAnterior")), QStringLiteral("-1200.50"));
    // No row was stored for this line, and a missing row is written as 0.00 rather than left out
    // or empty.
    EXPECT_EQ(x.texto(a15 + QStringLiteral("valorVPATaxasAtual")), QStringLiteral("0.00"));

    const QByteArray& b = x.bytes;
    // Fixes the declaration, the CRLF line ends, the two-space indent and codigoOrgao as the first
    // field, none of which a parsed comparison would notice.
    EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<remessa>\r\n  <codigoOrgao>"));
    EXPECT_TRUE(b.endsWith("</remessa>\r\n"));
    // Each CRLF holds one line feed, so equal counts mean that no line feed stands without its
    // carriage return.
    EXPECT_EQ(b.count('\n'), b.count("\r\n"));
    EXPECT_FALSE(b.startsWith("\xEF\xBB\xBF"));
    // In ISO-8859-1 the accented letters take one byte each, ED and E3, where UTF-8 would take
    // two. A hex escape runs on for as long as hex digits follow; here the letters after them, p
    // and o, end it.
    EXPECT_TRUE(b.contains("O munic\xEDpio n\xE3o possui RPPS"));
    // Every byte is ISO-8859-1 text: none of the Windows-only 0x80-0x9F.
    EXPECT_TRUE(std::none_of(b.begin(), b.end(), [](char c) { return uchar(c) >= 0x80 && uchar(c) <= 0x9F; }));
}

TEST_F(ContasAnuaisXML, AnInstallationNamesItsOwnBodyCodeInItsSettings)
{
    const QString ini = QDir(ctx().PastaPrograma).filePath(QStringLiteral("Config/tavrin.ini"));
    QDir().mkpath(QFileInfo(ini).path());
    {
        // The inner scope matters: QSettings writes its pending changes when it is destroyed, so
        // the code is on disk before the generator looks for it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(kChaveCodigoOrgao, QStringLiteral("401"));
    }
    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("codigo-orgao"));
    const XMLLido x = gerarLido(pasta);
    // Removed before the check so that later tests get the default code again, the 372 they
    // expect. Nothing between writing and removing the file uses ASSERT in this test, so a failed
    // expectation does not skip this line.
    QFile::remove(ini);
    EXPECT_EQ(x.texto(QStringLiteral("remessa/codigoOrgao")), QStringLiteral("401"));
}

TEST_F(ContasAnuaisXML, StatementsNeverComputedGiveEveryAmountZero)
{
    // Work rows of the listings: the operator's own go, another operator's stay.
    for (const auto& [rel, operador] :
         {std::pair{"402", kOperador}, std::pair{"402", kOutroOperador}, std::pair{"403", kOperador}})
        banco().execute(QStringLiteral("insert into TBREL01 (REL, SIT, OPERADOR) values (:rel, '001', :operador)"),
                        {{"rel", QString::fromLatin1(rel)}, {"operador", operador}});

    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("sem-demonstracoes"));
    const XMLLido x = gerarLido(pasta);
    struct Caso {
        const char* bloco;
        // How many leaves of the block must read exactly 0.00. The exact count catches both an
        // amount that was left out and one written with another value or format.
        std::size_t valores;
    };
    for (const Caso& c : {Caso{"anexo12", 171}, Caso{"anexo14", 212}, Caso{"anexo15", 162}, Caso{"anexo18", 127},
                          Caso{"anexo19", 136}}) {
        SCOPED_TRACE(c.bloco);
        std::size_t zeros = 0;
        // The comparison adds 1 for each matching leaf, so notes and other texts in the block do
        // not count.
        for (const ElementoLido& e : x.folhas(QStringLiteral("remessa/") + QLatin1String(c.bloco)))
            zeros += e.texto == u"0.00";
        EXPECT_EQ(zeros, c.valores);
    }
    EXPECT_TRUE(x.existe(QStringLiteral("remessa/anexo12/anexoDados12/blocoAReceitasA12/"
                                        "notaOperacoesCreditoExternasContratual")));
    // Amount lines are written even without rows, but the list of fontes has no fixed lines: with
    // no rows it exists in no form that has children.
    EXPECT_TRUE(x.filhos(QStringLiteral("remessa/anexo14/anexoDados14/fontesRecursosA14")).isEmpty());
    const QString e18 = QStringLiteral("remessa/anexo18/anexoDados18/blocoEA18/");
    EXPECT_TRUE(x.existe(e18 + QStringLiteral("valorCaixaEquivalentesCaixaInicialAnterior")));
    // The opening cash balance appears for the previous exercise only in this block, so the Atual
    // element must be absent, not zero.
    EXPECT_FALSE(x.existe(e18 + QStringLiteral("valorCaixaEquivalentesCaixaInicialAtual")));
    EXPECT_TRUE(x.bytes.contains("<notaOperacoesCreditoExternasContratual numeroNota=\"1\">"));

    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBREL01 where REL = '402' and OPERADOR = :o"),
                         {{"o", kOperador}})
                  .asInt(),
              0);
    // Three rows went in. With the operator's own 402 already shown to be gone, a total of 1 means
    // that one of the remaining two went as well.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBREL01")).asInt(), 1);
}

TEST_F(ContasAnuaisXML, StatementRowsAreFoundByKeyWhoeverComputedThem)
{
    // An accent, an ampersand and angle brackets in one description: it must come back unchanged
    // after being escaped in the file and encoded in ISO-8859-1.
    const QString saude = QStringLiteral("Saúde & Obras <A>");
    // For report 1 the second, fourth and fifth amounts become PI, PA and RR, so the 1 and 2 in
    // the first and third columns of the tax row must not appear. The 111 row gives 50.00, neither
    // the 99.00 of its duplicate nor their sum of 149.00. The summary rows have no key and can
    // only be told apart by their description.
    for (const LinhaRel& l : std::vector<LinhaRel>{
             // Balanço Orçamentário: a revenue group, a credit operation by SEQUENCIA.
             {1, "01", 2, QStringLiteral("1100000000"), {}, {}, {"1", "100.00", "2", "200.00", "300.00"}},
             {1, "01", 19, QStringLiteral("O.C."), {}, {}, {nullptr, "19.00", nullptr, "19.40", "19.50"}},
             // Balanço Patrimonial: a key twice (the first row counts), three summary rows, fontes.
             {3, "01", 1, QStringLiteral("111"), {}, {}, {"50.00", "40.00"}},
             {3, "01", 2, QStringLiteral("111"), {}, {}, {"99.00", "99.00"}},
             {3, "03", 3, QString(), {}, QStringLiteral("    Ativo Financeiro"), {"1.00", "2.00"}},
             {3, "03", 4, QString(), {}, QStringLiteral("    Ativo Permanente"), {"3.00", "4.00"}},
             {3, "03", 5, QString(), {}, QStringLiteral("    Passivo Financeiro"), {"5.00", "6.00"}},
             {3,
              "05",
              6,
              QStringLiteral("FT-990"),
              QStringLiteral("990"),
              QStringLiteral("    990 - Outros"),
              {"10.00", "1.00"}},
             {3,
              "05",
              7,
              QStringLiteral("FT-991"),
              QStringLiteral("991"),
              QStringLiteral("    991 - Mais"),
              {"5.00", "2.00"}},
             {3, "05", 8, QStringLiteral("FT-100"), QStringLiteral("100"), saude, {"7.00", "-3.00"}},
             {3, "05", 9, QStringLiteral("TOTAL_SDF"), {}, QStringLiteral("Total"), {"22.00", "0.00"}},
             // DVP: an account of the previous exercise only.
             {4, "02", 1, {}, QStringLiteral("311000000"), {}, {nullptr, "80.00"}},
             // DFC: one function, and a TIPO 01 row without its neighbours.
             {5, "04", 50, QStringLiteral("FUNCAO04"), {}, QStringLiteral("Administração"), {"44.00", "33.00"}},
             {5, "01", 10, QStringLiteral("TR"), {}, {}, {"10.00", "9.00"}},
             // The operating payments' heading carries their total; the other payments are row 16.
             {5, "01", 12, QStringLiteral("DESEMB_AO"), {}, QStringLiteral("Desembolsos"), {"100.00", "40.00"}},
             {5, "01", 16, QStringLiteral("ODO"), {}, {}, {"10.00", "4.00"}},
         })
        rel(l);

    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("com-demonstracoes"));
    const XMLLido x = gerarLido(pasta);
    struct Caso {
        const char* caminho;
        const char* texto;
    };
    // Besides the amounts found, several lines here must stay 0.00 although a neighbouring row
    // exists: contractual credit beside the 19.00 of the bonds, the permanent liability beside the
    // financial one, and the legislative function beside administration. The other operating
    // payments take 10.00 and 4.00 from row 16, not the heading's 100.00 and 40.00.
    for (const Caso& c : std::vector<Caso>{
             {"anexo12/anexoDados12/blocoAReceitasA12/valorReceitaTributariaPI", "100.00"},
             {"anexo12/anexoDados12/blocoAReceitasA12/valorReceitaTributariaPA", "200.00"},
             {"anexo12/anexoDados12/blocoAReceitasA12/valorReceitaTributariaRR", "300.00"},
             {"anexo12/anexoDados12/blocoAReceitasA12/valorOperacoesCreditoInternasMobiliariaPI", "19.00"},
             {"anexo12/anexoDados12/blocoAReceitasA12/valorOperacoesCreditoInternasMobiliariaRR", "19.50"},
             {"anexo12/anexoDados12/blocoAReceitasA12/valorOperacoesCreditoInternasContratualPI", "0.00"},
             {"anexo14/anexoDados14/blocoAA14/valorACCaixaEquivalentesCaixaAtual", "50.00"},
             {"anexo14/anexoDados14/blocoAA14/valorACCaixaEquivalentesCaixaAnterior", "40.00"},
             {"anexo14/anexoDados14/blocoBA14/valorAtivoPermanenteAnterior", "4.00"},
             {"anexo14/anexoDados14/blocoBA14/valorPassivoFinanceiroAtual", "5.00"},
             {"anexo14/anexoDados14/blocoBA14/valorPassivoPermanenteAtual", "0.00"},
             {"anexo15/anexoDados15/blocoAA15/valorVPDRemumeracaoPessoalAtual", "0.00"},
             {"anexo15/anexoDados15/blocoAA15/valorVPDRemumeracaoPessoalAnterior", "80.00"},
             {"anexo18/anexoDados18/blocoCA18/valorDesembolsosPessoalDemaisAdministracaoAtual", "44.00"},
             {"anexo18/anexoDados18/blocoCA18/valorDesembolsosPessoalDemaisLegislativaAtual", "0.00"},
             // Only one TIPO 01 row: the tenth place and SEQUENCIA 11 are missing, not the row before.
             {"anexo18/anexoDados18/blocoAA18/valorOutrasReceitasDerivadasOriginariasAtual", "0.00"},
             {"anexo18/anexoDados18/blocoEA18/valorOutrosIngressosOperacionaisAtual", "0.00"},
             {"anexo18/anexoDados18/blocoEA18/valorOutrosDesembolsosOperacionaisAtual", "10.00"},
             {"anexo18/anexoDados18/blocoEA18/valorOutrosDesembolsosOperacionaisAnterior", "4.00"},
         }) {
        SCOPED_TRACE(c.caminho);
        EXPECT_EQ(x.texto(QStringLiteral("remessa/") + QLatin1String(c.caminho)), QLatin1String(c.texto));
    }

    // "990" takes in the fonte after it; the group of the other fonte keeps its text as stored.
    const QString lista = QStringLiteral("remessa/anexo14/anexoDados14/fontesRecursosA14");
    // Each fonte is written as four leaves: code, name, current and previous amount. The flat list
    // is cut into groups of four so that the order of the fontes is compared too.
    std::vector<QStringList> fontes;
    QStringList atual;
    for (const ElementoLido& e : x.folhas(lista)) {
        atual << e.texto;
        if (atual.size() == 4) {
            fontes.push_back(atual);
            atual.clear();
        }
    }
    // The code is 1, then the three digits of the fonte, then 0000, so 100 gives 11000000. Row 991
    // is added to 990: 10.00 + 5.00 = 15.00 and 1.00 + 2.00 = 3.00. The TOTAL_SDF row is not
    // listed as a fonte, and its 22.00 equals 7.00 + 15.00.
    EXPECT_EQ(fontes, (std::vector<QStringList>{
                          {QStringLiteral("11000000"), saude, QStringLiteral("7.00"), QStringLiteral("-3.00")},
                          {QStringLiteral("19900000"), QStringLiteral("    990 - Outros"), QStringLiteral("15.00"),
                           QStringLiteral("3.00")}}));
}

// The balance sheet keys its lines by two, three, four or nine digits: the
// court's seven-digit lines (long-term credits, participations, depreciation)
// sum the posting accounts under them, the cost-method participations those
// of 1.2.2.1.1.02, never a current receivable of 1.1.2.1.1.02.
TEST_F(ContasAnuaisXML, SevenDigitBalanceSheetLinesSumTheAccountsUnderThem)
{
    // Items in a braced list are evaluated from left to right, so ++seq numbers the rows 1 to 13
    // in the order written.
    int seq = 0;
    for (const LinhaRel& l : std::vector<LinhaRel>{
             {3, "01", ++seq, QStringLiteral("12"), {}, QStringLiteral("Ativo Não Circulante"), {"180.00", "60.00"}},
             {3,
              "01",
              ++seq,
              QStringLiteral("1211"),
              {},
              QStringLiteral("Créditos a Longo Prazo"),
              {"320.00", "180.00"}},
             {3, "01", ++seq, QStringLiteral("121110101"), {}, QStringLiteral("IPTU"), {"300.00", "200.00"}},
             {3, "01", ++seq, QString(), {}, QStringLiteral("                UNIDADE"), {"300.00", "200.00"}},
             {3, "01", ++seq, QStringLiteral("121110102"), {}, QStringLiteral("ISS"), {"50.00", "0.00"}},
             {3, "01", ++seq, QStringLiteral("121119901"), {}, QStringLiteral("Ajuste"), {"-30.00", "-20.00"}},
             {3, "01", ++seq, QStringLiteral("1221"), {}, QStringLiteral("Participações"), {"150.00", "80.00"}},
             {3, "01", ++seq, QStringLiteral("122110107"), {}, QStringLiteral("Consórcio"), {"100.00", "80.00"}},
             {3, "01", ++seq, QStringLiteral("122110299"), {}, QStringLiteral("Ações"), {"50.00", "0.00"}},
             {3, "01", ++seq, QStringLiteral("112110201"), {}, QStringLiteral("Circulante"), {"999.00", "999.00"}},
             {3, "01", ++seq, QStringLiteral("123810101"), {}, QStringLiteral("Depreciação"), {"-400.00", "-300.00"}},
             {3, "01", ++seq, QStringLiteral("123810199"), {}, QStringLiteral("Depreciação"), {"-5.00", "0.00"}},
             {3, "01", ++seq, QStringLiteral("123810201"), {}, QStringLiteral("Depreciação"), {"-70.00", "-60.00"}},
         })
        rel(l);

    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("balanco-sete-digitos"));
    const XMLLido x = gerarLido(pasta);
    struct Caso {
        const char* stem;
        const char* atual;
        const char* anterior;
    };
    // Tax credits are the accounts under 1211101: 300.00 + 50.00 = 350.00. The unit line without a
    // key would raise that to 650.00 if it were added, and the 1211 heading holds 320.00 because
    // it includes the -30.00 adjustment. Depreciation of movables is -400.00 - 5.00 = -405.00,
    // while the -70.00 under 1238102 belongs to immovables.
    for (const Caso& c : std::vector<Caso>{
             {"valorANCRLPCreditosTributariosReceber", "350.00", "200.00"},
             {"valorANCRLPClientes", "0.00", "0.00"},
             {"valorANCRLPAjustePerdasCreditosLongoPrazo", "-30.00", "-20.00"},
             {"valorANCInvParticipacoesPermanentes", "150.00", "80.00"},
             {"valorANCInvParticipacoesAvaliadasMetodoEquivalenciaPatrimonial", "100.00", "80.00"},
             {"valorANCInvParticipacoesAvaliadasMetodoCusto", "50.00", "0.00"},
             {"valorANCImoDepreciacaoExaustaoAmortizacaoBensMoveis", "-405.00", "-300.00"},
             {"valorANCImoDepreciacaoExaustaoAmortizacaoBensImoveis", "-70.00", "-60.00"},
             {"valorANCImoReducaoValorRecuperavelBensMoveis", "0.00", "0.00"},
         }) {
        SCOPED_TRACE(c.stem);
        // Each stem names a pair of elements that differ only in the ending, Atual or Anterior.
        const QString b = QStringLiteral("remessa/anexo14/anexoDados14/blocoAA14/") + QLatin1String(c.stem);
        EXPECT_EQ(x.texto(b + QStringLiteral("Atual")), QLatin1String(c.atual));
        EXPECT_EQ(x.texto(b + QStringLiteral("Anterior")), QLatin1String(c.anterior));
    }
}

// The other seven-digit lines the same way, each beside accounts that share
// the start of its digits but lie under another line (a current receivable of
// the same kind, the neighbouring long-term line, the four-digit group): the
// debts owed, loans, customers, both participation methods and the
// depreciation and impairment of movables and immovables.
TEST_F(ContasAnuaisXML, EverySevenDigitBalanceSheetLineTakesOnlyItsOwnAccounts)
{
    // Amounts are chosen so that a leak can be recognised: 9000.00 for the four-digit group,
    // 999.00 and 888.00 for the current receivables. None of these may turn up in the long-term
    // lines checked below.
    const struct {
        const char* conta;
        const char *atual, *anterior;
    } contas[] = {
        {"1211", "9000.00", "9000.00"},    {"121110201", "60.00", "0.00"},   {"121110301", "25.00", "25.00"},
        {"121110401", "700.00", "500.00"}, {"121110402", "100.00", "0.00"},  {"112110401", "999.00", "999.00"},
        {"121110501", "40.00", "10.00"},   {"122110101", "33.00", "0.00"},   {"122110201", "15.00", "5.00"},
        {"112110201", "888.00", "888.00"}, {"123810101", "-8.00", "-3.00"},  {"123810201", "-70.00", "-60.00"},
        {"123910101", "-11.00", "-1.00"},  {"123910201", "-22.00", "-2.00"}, {"121119901", "-4.00", "-4.00"},
    };
    int seq = 0;
    for (const auto& c : contas) {
        // Every nine-digit account is followed by a unit line with the same amounts but no key, so
        // a sum that took in lines without a key would come out too large.
        rel({3, "01", ++seq, QString::fromLatin1(c.conta), {}, QStringLiteral("CONTA"), {c.atual, c.anterior}});
        // The unit line under each account carries no key.
        if (QString::fromLatin1(c.conta).size() == 9)
            rel({3, "01", ++seq, QString(), {}, QStringLiteral("    UNIDADE"), {c.atual, c.anterior}});
    }
    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("balanco-sete-digitos-demais"));
    const XMLLido x = gerarLido(pasta);
    // Tax credits stay 0.00 because no account starts with 1211101, even though the 1211 group and
    // its other accounts exist. The tax debt line adds 121110401 and 121110402, 700.00 + 100.00 =
    // 800.00, and leaves out the 999.00 of 112110401. Customers take the 60.00 of 121110201 alone,
    // not the 888.00 of 112110201.
    const struct {
        const char *stem, *atual, *anterior;
    } casos[] = {
        {"valorANCRLPCreditosTributariosReceber", "0.00", "0.00"},
        {"valorANCRLPClientes", "60.00", "0.00"},
        {"valorANCRLPEmprestimosFinanciamentosConcedidos", "25.00", "25.00"},
        {"valorANCRLPDividaAtivaTributaria", "800.00", "500.00"},
        {"valorANCRLPDividaAtivaNaoTributaria", "40.00", "10.00"},
        {"valorANCRLPAjustePerdasCreditosLongoPrazo", "-4.00", "-4.00"},
        {"valorANCInvParticipacoesAvaliadasMetodoEquivalenciaPatrimonial", "33.00", "0.00"},
        {"valorANCInvParticipacoesAvaliadasMetodoCusto", "15.00", "5.00"},
        {"valorANCImoDepreciacaoExaustaoAmortizacaoBensMoveis", "-8.00", "-3.00"},
        {"valorANCImoDepreciacaoExaustaoAmortizacaoBensImoveis", "-70.00", "-60.00"},
        {"valorANCImoReducaoValorRecuperavelBensMoveis", "-11.00", "-1.00"},
        {"valorANCImoReducaoValorRecuperavelBensImoveis", "-22.00", "-2.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.stem);
        const QString b = QStringLiteral("remessa/anexo14/anexoDados14/blocoAA14/") + QLatin1String(c.stem);
        EXPECT_EQ(x.texto(b + QStringLiteral("Atual")), QLatin1String(c.atual));
        EXPECT_EQ(x.texto(b + QStringLiteral("Anterior")), QLatin1String(c.anterior));
    }
}

// A good file is written first, then the same generation is run twice with a broken block, once
// directly and once the way the window does it. The earlier file has to survive both.
TEST_F(ContasAnuaisXML, AFailedBlockWritesNothingAndNamesItself)
{
    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("falha"));
    ASSERT_TRUE(GerarXMLContasAnuais(banco(), parametros(pasta)).ok);
    const QString arquivo = pasta.arquivo(kArquivoContasAnuais);
    const QByteArray antes = lerXML(arquivo).bytes;

    // This is a reference to the shared block entry, so a writer replaced here is used by each
    // later generation in the process until the saved one is put back.
    BlocoContasAnuais& anexo15 = blocoContasAnuais("anexo15");
    const EscritorBlocoXML escritor = anexo15.escrever;
    int depois = 0;
    // The exception's text reappears after the block's name in the failure list, as "anexo15:
    // tabela ausente".
    anexo15.escrever = [](ContextoContasAnuais&, pugi::xml_node) { throw std::runtime_error("tabela ausente"); };
    // The blocks after the failed one still run.
    BlocoContasAnuais& anexo19 = blocoContasAnuais("anexo19");
    const EscritorBlocoXML escritor19 = anexo19.escrever;
    // Counts the call and then passes it on to the real writer, so the block's content does not
    // change. The lambda captures local variables by reference and must be taken out of the shared
    // entry before the test returns.
    anexo19.escrever = [&](ContextoContasAnuais& c, pugi::xml_node n) {
        ++depois;
        escritor19(c, n);
    };
    // Moves today to another day, so a file rewritten with a creation date from this clock could
    // not match the bytes kept in antes.
    relogioHoje() = [] { return QDate(2030, 1, 2); };
    const ResultadoContasAnuais r = GerarXMLContasAnuais(banco(), parametros(pasta));

    ScriptedInteraction ui;
    instalarGeradorXMLContasAnuais();
    ctx().CaminhoGeracao = pasta.path();
    gerarArquivoContasAnuais(QStringLiteral(" '201001' "), [&] { return pasta.path(); });
    // Hook, clock and both writers are restored before the checks, and no ASSERT stands between
    // replacing and restoring them that could skip this.
    GerarXMLContasAnuais() = nullptr;
    relogioHoje() = nullptr;
    anexo15.escrever = escritor;
    anexo19.escrever = escritor19;

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.falhas, QStringList{QStringLiteral("anexo15: tabela ausente")});
    // One call for each of the two runs, which shows that the failure in anexo15 does not stop the
    // loop in either of them.
    EXPECT_EQ(depois, 2);
    EXPECT_EQ(ui.messages(), QStringList{kMsgXMLErro + QStringLiteral("\n\nanexo15: tabela ausente")});
    EXPECT_EQ(lerXML(arquivo).bytes, antes);
    // Hidden files are listed too, so a temporary file left in the folder by a failed run would
    // also be noticed.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kArquivoContasAnuais});
}

TEST_F(ContasAnuaisXML, TheEndMessageNamesAnEmptyManagersCpf)
{
    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("sem-cpf-gestor"));
    ParametrosContasAnuais p = parametros(pasta);
    const ResultadoContasAnuais com = GerarXMLContasAnuais(banco(), p);
    // Only the CPF changes between the two runs, so the warning can have no other cause. The
    // second run writes over the first file, which is why the header read at the end is empty.
    p.cpfGestor.clear();
    const ResultadoContasAnuais sem = GerarXMLContasAnuais(banco(), p);
    EXPECT_TRUE(com.ok && sem.ok);
    // The lists are searched instead of compared whole because other warnings, about data the
    // fixture lacks, can be in them as well.
    EXPECT_FALSE(com.avisos.contains(kAvisoSemCpfGestor));
    EXPECT_TRUE(sem.avisos.contains(kAvisoSemCpfGestor));
    EXPECT_EQ(lerXML(pasta.arquivo(kArquivoContasAnuais)).texto(QStringLiteral("remessa/cpfGestor")), QString());
}

TEST_F(ContasAnuaisXML, TheAnnualBalanceWindowsXmlButtonWritesTheFile)
{
    ScriptedInteraction ui;
    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("janela"));
    ctx().CaminhoGeracao = pasta.path();
    instalarGeradorXMLContasAnuais();
    {
        // The window lives in its own scope, so it is destroyed before the hook it uses is
        // cleared.
        TFrmBalancoAnual janela;
        // Supplies the list of units in the quoted form the hook receives, so the click needs no
        // choice from a user.
        janela.escolherUnidades = [] { return std::optional<QString>(QStringLiteral(" '201001' ")); };
        janela.show();
        janela.grab().save(QDir::temp().filePath(QStringLiteral("contas_anuais_janela.png")));
        QPushButton* botao = janela.findChild<QPushButton*>(QStringLiteral("BitBtn2"));
        // findChild gives null when no button has this name; the ASSERT ends the test there
        // instead of calling through a null pointer.
        ASSERT_TRUE(botao);
        EXPECT_EQ(botao->text(), QStringLiteral("&XML (TCE-RN)"));
        botao->click();
    }
    GerarXMLContasAnuais() = nullptr;
    ctx().CaminhoGeracao.clear();
    // The fixture ran neither the monthly update nor the journal nor the
    // statements, has no manager's CPF and no 2020 database beside it: the
    // message names each, as the amounts they feed are 0.00.
    const QStringList avisos{kAvisoSemAtualizacaoMensal, kAvisoSemDiario, kAvisoSemDemonstracoes, kAvisoSemCpfGestor,
                             avisoSemAnoAnterior(2020)};
    // All messages are joined before comparing, so a second message would fail the test as well as
    // a wrong text. The order of the warnings is fixed too, and the year in the last one is the
    // exercise minus one, 2021 - 1 = 2020.
    EXPECT_EQ(ui.messages().join(u'|').toStdString(),
              (kMsgXMLConcluido + QStringLiteral("\n\n") + avisos.join(u'\n')).toStdString());
    const QString arquivo = pasta.arquivo(kArquivoContasAnuais);
    // Warnings do not prevent the file: it must still be readable and valid against the schema.
    EXPECT_EQ(lerXML(arquivo).erro, QString());
    EXPECT_EQ(errosEsquema(arquivo), QString());
}

} // namespace tavrin::test
