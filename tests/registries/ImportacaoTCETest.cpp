// The imports from the audit court's procurement and works services, served
// by a local HTTP server from reply fixtures written to the services' layouts.
#include "BancoLicitacoes.h"
#include "ServidorHttpTeste.h"

#include "registries/CadastroObra.h"
#include "registries/ImportacaoLicitacoesTCE.h"

#include <QFile>
#include <algorithm>

using namespace tavrin;
using test::BancoLicitacoes;

namespace {

// Builds fixed-width reply lines, serves them from a local server and runs the procurement and
// works imports against a test database. The small builders make one line per record kind,
// resposta() arranges them in tagged sections and corpo() turns them into the bytes sent. The
// fixture points the program's settings at the server before each test, and the tests may rewrite
// those settings to provoke a failure. They then compare counts, messages and stored rows. Line
// positions matter: several expected messages quote the number of a line in the reply.
QString valor(const char* v)
{
    return QString::fromLatin1(v).rightJustified(16);
}

QString credor(const char* doc, const char* nome, const char* tipo)
{
    // The name is decoded from UTF-8 before padding, so "É" counts as one character and the field
    // keeps its 80 columns. The line has 6 + 14 + 80 + 1 = 101 characters.
    return QStringLiteral("000000") + doc + QString::fromUtf8(nome).leftJustified(80) + tipo;
}

QString licitacaoTCE(const char* numero, const char* tipo, const char* homologacao, const char* valorLicitado)
{
    // The widths are 6 unit, 9 number, 2 type, 8 date, 3 and 1 for the fixed codes, 16 value and
    // 255 description, 300 in all. The number is repeated in the description so that each record
    // has its own text.
    return QStringLiteral("201001") + numero + tipo + homologacao + "003" + "2" + valor(valorLicitado) +
           QStringLiteral("AQUISICAO DE MATERIAL %1").arg(numero).leftJustified(255);
}

QString contrato(const char* numero, const char* data, const char* validade, const char* doc, const char* lic,
                 const char* tipo, const char* v)
{
    // The line has 6 + 12 + 8 + 8 + 14 + 9 + 2 + 16 = 75 characters. The value comes last, from
    // column 60 on, which the shortened line in the broken-reply test relies on.
    return QStringLiteral("201001") + numero + data + validade + doc + lic + tipo + valor(v);
}

QString aditivo(const char* contrato, const char* numero, const char* v, const char* data)
{
    // The 208 blanks hold the place of columns the tests give no content; without them the value
    // and date would be read from the wrong positions.
    return QStringLiteral("201001") + contrato + numero + QString(208, QLatin1Char(' ')) + valor(v) + data;
}

// An 11-digit CPF filled with zeros to the 14 columns of the document field. The supplier is
// stored and looked up in this 14-digit form.
const char* kPessoaTCE = "00011144477735";
const char* kEmpresaTCE = "11222333000181"; // already registered

QStringList resposta(bool comAditivos = true)
{
    QStringList l{
        "<fornecedores>",
        credor(kPessoaTCE, "JOSÉ DA SILVA", "1"),
        credor(kEmpresaTCE, "O BRIEN", "2"),
        "</fornecedores>",
        "<licitacao>",
        licitacaoTCE("000012018", "01", "10102018", "1000.00"),
        licitacaoTCE("000022018", "10", "11102018", "500.00"),
        "</licitacao>",
        "<contratos>",
        // 11/2018: the participant takes the value, no contract
        contrato("000000000001", "15112018", "31122018", kPessoaTCE, "000012018", "01", "300.00"),
        // 12/2018: a contract, added to a participant created with 0
        contrato("000000000002", "10122018", "30062019", kEmpresaTCE, "000012018", "01", "400.00"),
        // above the procured value of 500.00: cut
        contrato("000000000003", "05012019", "31122019", kPessoaTCE, "000022018", "10", "800.00"),
        // a procurement the database does not have
        contrato("000000000004", "05012019", "31122019", kPessoaTCE, "000092018", "01", "10.00"),
        "</contratos>",
    };
    // Three cases: an amendment to an imported contract, one to contract 999 that does not exist,
    // and one whose date is not a date. When comAditivos is false the whole section is left out,
    // tags included.
    if (comAditivos)
        l << "<aditivos>" << aditivo("000000000002", "00000001", "50.00", "31122019")
          << aditivo("000000000999", "00000002", "60.00", "31122019")
          << aditivo("000000000003", "00000003", "70.00", "99999999") << "</aditivos>";
    return l;
}

QByteArray corpo(const QStringList& linhas)
{
    // Latin-1 keeps one byte per character, so the columns hold for accented names too; in UTF-8
    // "É" would take two bytes and shift the rest of its line. The last line also ends in CRLF.
    return (linhas.join("\r\n") + "\r\n").toLatin1();
}

// The reply is registered under this exact target. The month 012021 in it is the one importar()
// types.
const QString kAlvoLicitacoes =
    QStringLiteral("/tramita/exportar_licitacoes.jsp?codigo=201001&ci=012021&cf=012021&tipo=1");

class ImportacaoTCE : public BancoLicitacoes {
protected:
    void SetUp() override
    {
        BancoLicitacoes::SetUp();
        // The server is a member, so it already exists and has an address when SetUp writes the
        // settings.
        configurar(servidor_.endereco());
    }
    void configurar(const QString& host)
    {
        QFile f(ctx().caminhoPrograma("Config/tavrin.ini"));
        // Truncate drops the previous settings, so a second call within a test replaces the host
        // instead of adding to it. The tests that do this depend on the import reading the file on
        // each run.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[TCE]\nLicitacoes=" + host + "\nObras=" + host + "\n").toUtf8());
    }
    ResultadoImportacaoLicitacoes importar()
    {
        // Clearing first means that messages() afterwards holds what this run said and nothing
        // from an earlier one.
        ui_.clear();
        ui_.type("012021");
        return importarLicitacoesTCE(banco());
    }
    int linhas(const char* tabela)
    {
        // A table name cannot be a bound parameter, so it is put into the SQL text; callers pass
        // literals.
        return contar(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela)));
    }
    test::ServidorHttpTeste servidor_;
};

// Expected for contract 000000000003, which asks for 800.00 of a procurement worth 500.00. The two
// spaces before the number are part of the compared text.
const QString kMsgCorte =
    QStringLiteral("A soma dos valores contratados da licitação  000022018, modalidade: 10 supera o valor licitado!");

} // namespace

TEST_F(ImportacaoTCE, ProcurementImportCountsWhatIsNewAndASecondRunNothing)
{
    servidor_.responder(kAlvoLicitacoes, corpo(resposta()));
    const auto r = importar();
    ASSERT_TRUE(r.concluida);
    // One supplier, as the company was already registered; two procurements; contracts 2 and 3, as
    // the first only yields a participant and the fourth has no procurement; two amendments, as
    // the one to contract 999 is dropped.
    EXPECT_EQ((std::vector<int>{r.credores, r.licitacoes, r.contratos, r.aditivos}), (std::vector<int>{1, 2, 2, 2}));
    const QStringList m = ui_.messages();
    // The three messages are the cut, the contract without a procurement and the total. The
    // dropped amendment therefore gives no message.
    ASSERT_EQ(m.size(), 3) << m.join("\n").toStdString();
    EXPECT_EQ(m[0], kMsgCorte);
    EXPECT_TRUE(m[1].startsWith("Erro ao importar o Contrato da Licitação 000092018, modalidade: 01 (linha 13)"))
        << m[1].toStdString();
    EXPECT_EQ(m[2], "Foram importadas 2 Licitações, para competência selecionada.");
    EXPECT_EQ(servidor_.pedidos().back(), kAlvoLicitacoes.toUtf8());

    EXPECT_EQ(banco().value("select NOME from TBFORNEC where CPFCNPJ = :d", {{"d", kPessoaTCE}}).asString(),
              "JOSÉ DA SILVA");
    EXPECT_EQ(banco().value("select CODIGO from TBFORNEC where CPFCNPJ = :d", {{"d", kPessoaTCE}}).asInt(), 3);
    auto participante = [&](const char* doc, const char* lic) {
        return banco()
            .value("select VALOR from TBLICIFORNEC where FORNECEDOR = :d and NUMERO = :n", {{"d", doc}, {"n", lic}})
            .asCurrency();
    };
    EXPECT_EQ(participante(kPessoaTCE, "000012018"), test::dinheiro("300.00"));
    // The participant starts at 0 and the contract adds its 400.00.
    EXPECT_EQ(participante(kEmpresaTCE, "000012018"), test::dinheiro("400.00"));
    // The cut reaches both records: the participant and contract 000000000003 each hold 500.00,
    // not 800.00.
    EXPECT_EQ(participante(kPessoaTCE, "000022018"), test::dinheiro("500.00"));
    EXPECT_EQ(contar("select count(*) from TBCONTRATO where NUMERO = '000000000001'"), 0);
    EXPECT_EQ(banco().value("select VALOR from TBCONTRATO where NUMERO = '000000000003'").asCurrency(),
              test::dinheiro("500.00"));
    // The line carries 99999999 as its date, so the import puts 31 December 2021 in its place
    // instead of refusing the amendment.
    EXPECT_EQ(banco().value("select DATA from TBADITIVOLICI where NUMERO = '00000003'").asDate(), QDate(2021, 12, 31));
    // The amendment line names only the contract; the supplier is the one of contract
    // 000000000002.
    EXPECT_EQ(banco().value("select FORNECEDOR from TBADITIVOLICI where NUMERO = '00000001'").asString(), kEmpresaTCE);
    // The saved copy of the reply must be gone once the import has finished.
    EXPECT_FALSE(QFile::exists(arquivoLicitacoesTCE("201001")));

    // The same reply again must find everything present. The participant values matter most:
    // adding the contracts twice would give 600.00 and 800.00 instead of 300.00 and 400.00.
    const auto segunda = importar();
    ASSERT_TRUE(segunda.concluida);
    EXPECT_EQ((std::vector<int>{segunda.credores, segunda.licitacoes, segunda.contratos, segunda.aditivos}),
              (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(ui_.messages().last(), "Foram importadas 0 Licitações, para competência selecionada.");
    EXPECT_EQ(participante(kPessoaTCE, "000012018"), test::dinheiro("300.00"));
    EXPECT_EQ(participante(kEmpresaTCE, "000012018"), test::dinheiro("400.00"));
}

TEST_F(ImportacaoTCE, ReplyWithoutAmendmentsSkipsThem)
{
    // The section is absent, not empty, and the run must still count as finished with both
    // contracts imported.
    servidor_.responder(kAlvoLicitacoes, corpo(resposta(false)));
    const auto r = importar();
    ASSERT_TRUE(r.concluida);
    EXPECT_EQ(r.contratos, 2);
    EXPECT_EQ(linhas("TBADITIVOLICI"), 0);
}

TEST_F(ImportacaoTCE, BrokenReplyOrServerImportsNothingAndSaysSo)
{
    QStringList cortada = resposta();
    cortada = cortada.mid(0, 12); // stops inside "<contratos>"
    QStringList curta = resposta();
    curta[10] = curta[10].left(60); // a contract line without its value
    const struct {
        const char* caso;
        QByteArray corpo;
        const char* inicio;
    } casos[] = {
        {"cortada", corpo(cortada),
         "Falha na importação dos dados: resposta do TCE da Unidade Gestora 201001, linha 12: "
         "resposta interrompida: a seção <contratos> aberta na linha 9"},
        {"curta", corpo(curta),
         "Falha na importação dos dados: resposta do TCE da Unidade Gestora 201001, linha 11: "
         "linha de contratos com 60 caracteres"},
    };
    for (const auto& c : casos) {
        servidor_.responder(kAlvoLicitacoes, c.corpo);
        const auto r = importar();
        EXPECT_FALSE(r.concluida) << c.caso;
        ASSERT_EQ(ui_.messages().size(), 1) << c.caso;
        EXPECT_TRUE(ui_.messages().front().startsWith(QString::fromUtf8(c.inicio)))
            << ui_.messages().front().toStdString();
        // The two rows are the suppliers registered beforehand. The cut reply has valid suppliers
        // and procurements ahead of the fault, so a total above 2 would mean part of it was kept.
        EXPECT_EQ(linhas("TBLICITACAO") + linhas("TBLICIFORNEC") + linhas("TBFORNEC"), 2) << c.caso;
    }

    // A loopback port where no server is expected to listen, so the connection fails without
    // leaving the machine.
    configurar("http://127.0.0.1:1");
    const auto r = importar();
    EXPECT_FALSE(r.concluida);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgFalhaComunicacaoTCE});
    EXPECT_EQ(linhas("TBLICITACAO"), 0);

    configurar("");
    ui_.clear();
    // Called directly and not through importar(), so no month is typed: the run must end on the
    // configuration message alone.
    EXPECT_FALSE(importarLicitacoesTCE(banco()).concluida);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgServicoTCENaoConfigurado});
}

TEST_F(ImportacaoTCE, FirstCompetenciaMayNotPassTheActiveOne)
{
    ctx().CompetenciaAtual = QStringLiteral("052021");
    // Three answers are refused in turn: four digits only, a month after the active 052021, and
    // month 13. The fourth is accepted, which makes the four prompts counted below.
    ui_.type("0620").type("062021").type("132020").type("032021");
    EXPECT_EQ(perguntarCompetenciaInicial(kPromptCompetenciaLicitacoes), "032021");
    EXPECT_EQ(ui_.prompts().size(), 4);
    ui_.cancel();
    // Cancelling does not abort: the active month is returned as the answer.
    EXPECT_EQ(perguntarCompetenciaInicial(kPromptCompetenciaLicitacoes), "052021");
}

namespace {

QString obraTCE(const char* numero, const char* categoria, const char* inicio = "00000000",
                const char* data = "05012021")
{
    // The widths add up to 478: 6 unit, 8 number, 8 blanks, 8 date, 143 place, 255 description, 2
    // and 1 for type and category, 6 month, three dates of 8, 1 digit and 16 value. The same 478
    // is asserted for the layout at the end of the tests.
    return QStringLiteral("201001") + numero + QString(8, QLatin1Char(' ')) + data +
           QStringLiteral("RUA DAS FLORES").leftJustified(143) +
           QStringLiteral("CALCAMENTO %1").arg(numero).leftJustified(255) + "15" + categoria + "122021" + inicio +
           "00000000" + "00000000" + "3" + valor("150000.00");
}

const QString kAlvoObras = QStringLiteral("/obras/export/201001?tipo=1");

} // namespace

TEST_F(ImportacaoTCE, WorksImportSkipsExistingNumbersAndSetsIncorporation)
{
    DadosObra existente;
    // A work saved through the normal path under number 00012020, which the first line of the
    // reply repeats with another place, description and value.
    existente.NUMERO = "00012020";
    existente.DTCADASTRO = {2021, 1, 4};
    existente.DESCRICAO = existente.LOCALIZACAO = "PRACA CENTRAL";
    existente.TIPO = "20";
    existente.PRAZOCONC = "122021";
    existente.VLORCADO = test::dinheiro("5000.00");
    existente.CONTABIL_PCASP = kContaObrasImportadas;
    existente.UND_GESTORA = "201001";
    ui_.yes();
    ASSERT_TRUE(gravarObra(banco(), existente, ModoCadastro::Incluir));

    // Four lines, one of them existing, give 3 imported works. The categories 2, 3 and 4 are all
    // present because INCORPORA depends on them: 2 gives "S", 3 and 4 give "N".
    servidor_.responder(kAlvoObras, corpo({obraTCE("00012020", "2"), obraTCE("00022020", "4", "10012021"),
                                           obraTCE("00032020", "2"), obraTCE("00042020", "3")}));
    ui_.clear();
    ui_.type("012021");
    const auto r = importarObrasTCE(banco());
    ASSERT_TRUE(r.concluida);
    EXPECT_EQ(r.obras, 3);
    EXPECT_EQ(ui_.messages(), QStringList{"Foram importadas 3 obras, para competência selecionada."});
    auto coluna = [&](const char* c, const char* numero) {
        return banco().value(QStringLiteral("select %1 from TBOBRA where NUMERO = :n").arg(QLatin1String(c)),
                             {{"n", numero}});
    };
    EXPECT_EQ(coluna("INCORPORA", "00022020").asString(), "N");
    EXPECT_EQ(coluna("INCORPORA", "00042020").asString(), "N");
    EXPECT_EQ(coluna("INCORPORA", "00032020").asString(), "S");
    // The existing work is skipped, not updated: it keeps its own text instead of "CALCAMENTO
    // 00012020".
    EXPECT_EQ(coluna("DESCRICAO", "00012020").asString(), "PRACA CENTRAL");
    EXPECT_EQ(coluna("LOCALIZACAO", "00032020").asString(), "RUA DAS FLORES");
    EXPECT_EQ(coluna("DTINICIO", "00022020").asDate(), QDate(2021, 1, 10));
    // This line keeps the default 00000000 as its start date, which is stored as null and not as
    // an error.
    EXPECT_TRUE(coluna("DTINICIO", "00032020").isNull());
    EXPECT_EQ(coluna("VLORCADO", "00032020").asCurrency(), test::dinheiro("150000.00"));
    EXPECT_EQ(coluna("CONTABIL_PCASP", "00032020").asString(), kContaObrasImportadas);
    EXPECT_EQ(coluna("SITUACAO", "00032020").asString(), "1");
    EXPECT_FALSE(QFile::exists(arquivoObrasTCE("201001")));
}

TEST_F(ImportacaoTCE, WorksConversionErrorIsReportedAsSuchAndImportsNothing)
{
    servidor_.responder(kAlvoObras,
                        corpo({obraTCE("00022020", "2"), obraTCE("00032020", "2", "00000000", "31022021")}));
    ui_.type("012021");
    const auto r = importarObrasTCE(banco());
    EXPECT_FALSE(r.concluida);
    ASSERT_EQ(ui_.messages().size(), 1);
    EXPECT_TRUE(
        ui_.messages().front().startsWith("Erro na conversão dos dados das obras da Unidade Gestora 201001, linha 2: "
                                          "campo DTCADASTRO"))
        << ui_.messages().front().toStdString();
    EXPECT_EQ(linhas("TBOBRA"), 0);

    configurar("http://127.0.0.1:1");
    ui_.clear();
    ui_.type("012021");
    EXPECT_FALSE(importarObrasTCE(banco()).concluida);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgFalhaComunicacaoTCE});
}

TEST(LayoutsTCE, FieldsDoNotOverlapAndFitTheLine)
{
    for (const LayoutLinha* l :
         {&layoutCredorTCE(), &layoutLicitacaoTCE(), &layoutContratoTCE(), &layoutAditivoTCE(), &layoutObraTCE()}) {
        // Sorts a copy, as the layout is const, so that each field need only be compared with the
        // one before it.
        std::vector<CampoLayout> campos = l->campos;
        std::sort(campos.begin(), campos.end(),
                  [](const CampoLayout& a, const CampoLayout& b) { return a.inicio < b.inicio; });
        for (std::size_t i = 1; i < campos.size(); ++i)
            EXPECT_GE(campos[i].inicio, campos[i - 1].inicio + campos[i - 1].largura)
                << l->nome.toStdString() << " " << campos[i].nome.toStdString();
        // Columns count from 1, so a field at 7 with width 8 ends at 7 + 8 - 1 = 14 and the next
        // may start at 15. A line may be required to reach at most the end of the last field.
        EXPECT_LE(l->larguraExigida(), campos.back().inicio + campos.back().largura - 1) << l->nome.toStdString();
    }
    EXPECT_EQ(layoutObraTCE().larguraExigida(), 478);
    EXPECT_EQ(valorPonto(" 1234.5 "), test::dinheiro("1234.50"));
    // A comma decimal with a point for thousands gives no value at all, instead of a misread
    // number.
    EXPECT_FALSE(valorPonto("1.234,56"));
    EXPECT_FALSE(dataDDMMAAAA("31022021").isValid());
}
