// SIAI annex 14 of 2020: the value forms as a table of cases, and the two
// XML files written over the small generated year 2020 (its managing unit
// moved to the court's code C038), read back with Qt's XML reader and added
// up against the year's own tables.
#include "AnosGeradosTeste.h"
#include "LeituraXML.h"
#include "TempProgramFolder.h"

#include "core/ArquivoTexto.h"
#include "core/Currency.h"
#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"
#include "core/Contexto.h"
#include "exports/siai/Anexo14XML_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "office/DocumentoXML.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>

namespace tavrin::test {

namespace {

TEST(SiaiAnexo14XML, ValueFormsAsTheCourtReadsThem)
{
    struct Caso {
        QString obtido, esperado;
    };
    const Caso casos[] = {
        {chaveXmlSiai(1234), QStringLiteral("0001234")},
        {textoValorXML(Currency::fromCents(123450)), QStringLiteral("1234.50")},
        {textoValorXML(Currency::fromCents(-500)), QStringLiteral("-5.00")},
        {textoValorXML(Currency::fromCents(50)), QStringLiteral("0.50")},
        {dataXmlSiai(QDate(2020, 6, 1)), QStringLiteral("2020-06-01")},
        {dataXmlSiai(QDate()), QStringLiteral("1899-12-30")},
        {modalidadeLicitacaoXml2020(QStringLiteral("07")), QStringLiteral("36")},
        {modalidadeLicitacaoXml2020(QString()), QStringLiteral("42")},
        {modalidadeLicitacaoXml2020(QStringLiteral("10")), QStringLiteral("7")},
        {modalidadeLicitacaoXml2020(QStringLiteral("20")), QStringLiteral("42")},
        {*tipoEmpenhoXml2020(QStringLiteral("1")), QStringLiteral("1")},
        {*tipoEmpenhoXml2020(QStringLiteral("2")), QStringLiteral("3")},
        {*tipoEmpenhoXml2020(QStringLiteral("3")), QStringLiteral("2")},
        {documentoCredorXmlSiai(QStringLiteral("00052998224725"), QStringLiteral("1")), QStringLiteral("52998224725")},
        {documentoCredorXmlSiai(QStringLiteral("11222333000181"), QStringLiteral("2")),
         QStringLiteral("11222333000181")},
        {CompletarZeros(55, 3), QStringLiteral("055")},
        // Longer than nine (three) characters: the nine (three) before the last one.
        {numeroNotaFiscalXmlSiai(QStringLiteral("1234567890")), QStringLiteral("123456789")},
        {numeroNotaFiscalXmlSiai(QStringLiteral("00001234567890X")), QStringLiteral("234567890")},
        {numeroNotaFiscalXmlSiai(QStringLiteral("A23456789")), QStringLiteral("A23456789")},
        {numeroNotaFiscalXmlSiai(QStringLiteral("023456789")), QStringLiteral("23456789")},
        {numeroNotaFiscalXmlSiai(QStringLiteral("000012345")), QStringLiteral("12345")},
        {numeroNotaFiscalXmlSiai(QStringLiteral("NF-77")), QStringLiteral("NF-77")},
        {numeroNotaFiscalXmlSiai(QString()), QString()},
        {serieNotaFiscalXmlSiai(QStringLiteral("001")), QStringLiteral("1")},
        {serieNotaFiscalXmlSiai(QStringLiteral("A1")), QStringLiteral("A1")},
        {serieNotaFiscalXmlSiai(QStringLiteral("2020A")), QStringLiteral("020")},
        {serieNotaFiscalXmlSiai(QStringLiteral("1234")), QStringLiteral("123")},
        {serieNotaFiscalXmlSiai(QStringLiteral("AB1")), QStringLiteral("AB1")},
        {tipoInstrumentoProgramaXml(QStringLiteral("P")), QStringLiteral("1")},
        {tipoInstrumentoProgramaXml(QStringLiteral("A")), QStringLiteral("2")},
        {tipoInstrumentoProgramaXml(QStringLiteral("E")), QStringLiteral("3")},
        {tipoInstrumentoProgramaXml(QString()), QStringLiteral("2")},
        {QString::number(prazoMaximoLiquidacaoSiai(2020, QDate(2020, 6, 30))), QStringLiteral("184")},
        {QString::number(prazoMaximoLiquidacaoSiai(2020, QDate(2020, 12, 31))), QStringLiteral("1")},
        {QString::number(prazoMaximoLiquidacaoSiai(2020, QDate(2021, 1, 10))), QStringLiteral("10")},
        {*codigoJurisdicionadoSiai(QStringLiteral("P038")), QStringLiteral("372")},
        {*codigoJurisdicionadoSiai(QStringLiteral("C038")), QStringLiteral("55")},
        {*codigoJurisdicionadoSiai(QStringLiteral("F038")), QStringLiteral("712")},
        {*codigoJurisdicionadoSiai(QStringLiteral("A038")), QStringLiteral("1047")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, c.esperado);
    EXPECT_FALSE(tipoEmpenhoXml2020(QString()));
    EXPECT_FALSE(tipoEmpenhoXml2020(QStringLiteral("X")));
    EXPECT_FALSE(codigoJurisdicionadoSiai(QStringLiteral("c038")));
}

// The leaves of each item of a list: element name to text, groups flattened.
std::vector<std::map<QString, QString>> itens(const XMLLido& x, const QString& raiz, const QString& lista)
{
    std::vector<std::map<QString, QString>> r;
    const QString prefixo = raiz + u'/' + lista + u'/';
    for (const ElementoLido& e : x.elementos) {
        if (!e.caminho.startsWith(prefixo))
            continue;
        if (!e.caminho.mid(prefixo.size()).contains(u'/')) {
            r.emplace_back();
            continue;
        }
        if (e.folha)
            r.back()[e.nome] = e.texto;
    }
    return r;
}

Currency soma(const std::vector<std::map<QString, QString>>& lista, const QString& campo)
{
    Currency s;
    for (const auto& i : lista)
        s += Currency::fromScaled(QString(i.at(campo)).remove(u'.').toLongLong(), 2);
    return s;
}

const QString kOrgaos = QStringLiteral("(select CODIGO from TBORGAO where UND_GESTORA = 'C038')");
const QString kContas = QStringLiteral(
    "(select CODIGO from TBPCONTAS where GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = 'C038'))");

class SiaiAnexo14XMLAno : public ::testing::Test {
protected:
    void SetUp() override
    {
        gerador::ParametrosGeracao g = gerador::ParametrosGeracao::pequeno(1);
        g.ano = 2020;
        abrirAnoGerado(banco, pasta.path() + QStringLiteral("ano-anexo14.fdb"), g);
        // The court knows the managing unit by its code: every organ of the
        // generated year moves to C038, so the unit has a few hundred movements.
        banco.execute(QStringLiteral("insert into TBEMPRESA (CNPJ, UND_GESTORA, RAZSOC, CPF_GESTOR) select "
                                     "'11222333000181', 'C038', RAZSOC, CPF_GESTOR from TBEMPRESA where UND_GESTORA "
                                     "= '201001'"));
        banco.execute(QStringLiteral("update TBORGAO set UND_GESTORA = 'C038'"));
        p.unidade = p.unidadeGestora = QStringLiteral("C038");
        p.inicio = QDate(2020, 6, 1);
        p.fim = QDate(2020, 6, 30);
        p.competencia = QStringLiteral("062020");
        p.versaoSistema = QStringLiteral("1.0");
        p.hoje = QDate(2020, 6, 30);
    }

    ArquivosAnexo14XML gerar(const QString& subpasta)
    {
        saida = std::make_unique<PastaArquivosTeste>(QStringLiteral("siai"), subpasta);
        p.pasta = saida->path();
        return GerarSIAI_Anexo14_XML_2020(banco, p);
    }

    db::Value valor(const QString& sql) { return banco.value(sql); }

    TempProgramFolder pasta;
    db::Database banco;
    ParametrosAnexo14XML p;
    std::unique_ptr<PastaArquivosTeste> saida;
};

TEST_F(SiaiAnexo14XMLAno, JuneFilesHoldEveryMovementOfTheUnit)
{
    const ArquivosAnexo14XML a = gerar(QStringLiteral("anexo14-junho"));
    EXPECT_EQ(QFileInfo(a.anexo14).fileName(), QStringLiteral("55_062020_Anexo14.xml"));
    EXPECT_EQ(QFileInfo(a.complementares).fileName(), QStringLiteral("55_062020_Anexo14DadosComplementares.xml"));
    const XMLLido x = lerXML(a.anexo14);
    ASSERT_TRUE(x.erro.isEmpty()) << x.erro.toStdString();
    EXPECT_TRUE(x.bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Anexo14>\r\n"));
    EXPECT_TRUE(x.bytes.contains("\r\n  <ListaReforcoEmpenho>\r\n  </ListaReforcoEmpenho>\r\n"));
    EXPECT_EQ(x.bytes.count("\n"), x.bytes.count("\r\n"));
    EXPECT_EQ(x.texto(QStringLiteral("Anexo14/CodigoUnidadeJurisdicionada")), QStringLiteral("55"));
    EXPECT_EQ(x.texto(QStringLiteral("Anexo14/DataPeriodoInicial")), QStringLiteral("2020-06-01"));
    EXPECT_EQ(x.texto(QStringLiteral("Anexo14/DataPeriodoFinal")), QStringLiteral("2020-06-30"));
    EXPECT_EQ(
        x.filhos(QStringLiteral("Anexo14")),
        (QStringList{QStringLiteral("CodigoUnidadeJurisdicionada"), QStringLiteral("DataPeriodoInicial"),
                     QStringLiteral("DataPeriodoFinal"), QStringLiteral("SistemaGerador"),
                     QStringLiteral("ListaPessoa"), QStringLiteral("ListaEmpenho"),
                     QStringLiteral("ListaReforcoEmpenho"), QStringLiteral("ListaAnulacaoEmpenho"),
                     QStringLiteral("ListaLiquidacao"), QStringLiteral("ListaAnulacaoLiquidacao"),
                     QStringLiteral("ListaPagamento"), QStringLiteral("ListaAnulacaoPagamento"),
                     QStringLiteral("ListaRetencaoPagamento"), QStringLiteral("ListaAnulacaoRetencaoPagamento")}));

    const QString faixa = QStringLiteral(" between '2020-06-01' and '2020-06-30'");
    struct Lista {
        const char* lista;
        const char* campo;
        QString sql; // count and sum
    };
    const Lista listas[] = {
        {"ListaEmpenho", "ValorEmpenho",
         QStringLiteral("select count(*), sum(VALOR) from TBEMPENHO where DATA %1 and ORGAO in %2")
             .arg(faixa, kOrgaos)},
        {"ListaAnulacaoEmpenho", "ValorAnulacaoEmpenho",
         QStringLiteral("select count(*), sum(VALOR) from TBESTORNOEMP where DATA %1 and EMPENHO in (select NEMP "
                        "from TBEMPENHO where DATA <= '2020-06-30' and ORGAO in %2)")
             .arg(faixa, kOrgaos)},
        {"ListaLiquidacao", "ValorLiquidacao",
         QStringLiteral("select count(*), sum(VALOR) from TBLIQUIDACAO where DATA %1 and EMPENHO in (select NEMP "
                        "from TBEMPENHO where DATA <= '2020-06-30' and ORGAO in %2)")
             .arg(faixa, kOrgaos)},
        {"ListaAnulacaoLiquidacao", "ValorAnulacaoLiquidacao",
         QStringLiteral("select count(*), sum(VALOR) from TBESTORNOLIQ where DATA %1 and EMPENHO in (select NEMP "
                        "from TBEMPENHO where DATA <= '2020-06-30' and ORGAO in %2)")
             .arg(faixa, kOrgaos)},
        {"ListaPagamento", "ValorPagamento",
         QStringLiteral("select count(*), sum(VL_EMP) from TBCAIXA where DATAMOV %1 and RD = 2 and OE = 1 and "
                        "TPLANCAMENTO = 1 and CODCONTA in %2")
             .arg(faixa, kContas)},
        {"ListaAnulacaoPagamento", "ValorAnulacaoPagamento",
         QStringLiteral("select count(*), sum(VL_EMP) from TBCAIXA where DATAMOV %1 and RD = 2 and OE = 1 and "
                        "TPLANCAMENTO = 2 and CODCONTA in %2")
             .arg(faixa, kContas)},
        {"ListaRetencaoPagamento", "ValorRetencao",
         QStringLiteral("select count(*), sum(VALOR) from TBCAIXA where DATAMOV %1 and RD = 1 and TPLANCAMENTO = 1 "
                        "and RETENCAO = 'S' and NEMP is not null and CODCONTA in %2")
             .arg(faixa, kContas)},
    };
    for (const Lista& l : listas) {
        SCOPED_TRACE(l.lista);
        const auto lidos = itens(x, QStringLiteral("Anexo14"), QString::fromLatin1(l.lista));
        db::Query q(banco);
        q.setSql(l.sql);
        q.open();
        EXPECT_EQ(int(lidos.size()), q.field(0).asInt());
        EXPECT_EQ(soma(lidos, QString::fromLatin1(l.campo)), q.field(1).asCurrency());
    }
    EXPECT_GT(itens(x, QStringLiteral("Anexo14"), QStringLiteral("ListaEmpenho")).size(), 0u);
    EXPECT_GT(itens(x, QStringLiteral("Anexo14"), QStringLiteral("ListaPagamento")).size(), 0u);

    // Every creditor of the register once.
    QSet<QString> documentos;
    const auto pessoas = itens(x, QStringLiteral("Anexo14"), QStringLiteral("ListaPessoa"));
    for (const auto& i : pessoas)
        documentos.insert(i.at(QStringLiteral("TipoDocumentoPessoa")) + i.at(QStringLiteral("NumeroDocumentoPessoa")));
    EXPECT_EQ(int(pessoas.size()), valor(QStringLiteral("select count(*) from TBFORNEC")).asInt());
    EXPECT_EQ(documentos.size(), valor(QStringLiteral("select count(distinct CPFCNPJ) from TBFORNEC")).asInt());

    // The complementary file: the whole program register and the year's pairs;
    // every commitment's instrument is one of them.
    const XMLLido c = lerXML(a.complementares);
    ASSERT_TRUE(c.erro.isEmpty()) << c.erro.toStdString();
    EXPECT_EQ(c.texto(QStringLiteral("DadosComplementares/AnoReferencia")), QStringLiteral("2020"));
    const auto programas = itens(c, QStringLiteral("DadosComplementares"), QStringLiteral("ListaPrograma"));
    EXPECT_EQ(int(programas.size()), valor(QStringLiteral("select count(*) from TBPROGRAMA")).asInt());
    QSet<QString> instrumentos;
    for (const auto& i : itens(c, QStringLiteral("DadosComplementares"), QStringLiteral("ListaInstrumentoPrograma"))) {
        EXPECT_EQ(i.at(QStringLiteral("CodigoPrograma")).size(), 5);
        instrumentos.insert(i.at(QStringLiteral("CodigoInstrumentoPrograma")));
    }
    for (const auto& e : itens(x, QStringLiteral("Anexo14"), QStringLiteral("ListaEmpenho")))
        EXPECT_TRUE(instrumentos.contains(e.at(QStringLiteral("CodigoInstrumentoPrograma"))))
            << e.at(QStringLiteral("CodigoInstrumentoPrograma")).toStdString();
}

TEST_F(SiaiAnexo14XMLAno, AYearWithoutBudgetLinesListsNoInstrumentButEveryProgram)
{
    p.competencia = QStringLiteral("062019"); // the database holds no budget line of 2019
    const XMLLido c = lerXML(gerar(QStringLiteral("anexo14-sem-orcamento")).complementares);
    ASSERT_TRUE(c.erro.isEmpty()) << c.erro.toStdString();
    EXPECT_TRUE(c.bytes.contains("\r\n  <ListaInstrumentoPrograma>\r\n  </ListaInstrumentoPrograma>\r\n"));
    EXPECT_EQ(int(itens(c, QStringLiteral("DadosComplementares"), QStringLiteral("ListaPrograma")).size()),
              valor(QStringLiteral("select count(*) from TBPROGRAMA")).asInt());
}

TEST_F(SiaiAnexo14XMLAno, StoredValuesReadBackInTheCourtsForms)
{
    const QString junho = QStringLiteral("DATA between '2020-06-01' and '2020-06-30' and ORGAO in ") + kOrgaos;
    const std::int64_t e1 = valor(QStringLiteral("select min(NEMP) from TBEMPENHO where ") + junho).asInteger();
    const std::int64_t e2 =
        valor(QStringLiteral("select min(NEMP) from TBEMPENHO where NEMP > %1 and ").arg(e1) + junho).asInteger();
    ASSERT_GT(e2, 0);
    banco.execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                                 "select max(CODIGO) + 1, 'CREDOR DO TESTE', '1', '062020', '2020-06-01', "
                                 "'00052998224725', '52998224725' from TBFORNEC"));
    banco.execute(QStringLiteral("update or insert into TBPROGRAMA (CODIGO, TIPO, DESCR) values ('0010', 1, "
                                 "'PROGRAMA DO TESTE') matching (CODIGO)"));
    banco.execute(QStringLiteral("update TBEMPENHO set VALOR = 1234.50, TPLICI = '07', TPEMPENHO = '2', "
                                 "HISTORICO = 'A & B <C>', COMP_HISTORICO = 'ação', FORNECEDOR = '00052998224725', "
                                 "TPCREDOR = 1 where NEMP = :n"),
                  {{QStringLiteral("n"), e1}});
    banco.execute(QStringLiteral("update TBEMPENHO set VALOR = -5, TPLICI = null where NEMP = :n"),
                  {{QStringLiteral("n"), e2}});
    const std::int64_t l1 = valor(QStringLiteral("select min(CODIGO) from TBLIQUIDACAO where DATA between "
                                                 "'2020-06-01' and '2020-06-30' and ORGAO in ") +
                                  kOrgaos)
                                .asInteger();
    banco.execute(QStringLiteral("update TBLIQUIDACAO set TIPO_NF = 55, SERIENF = '001', NUMERONF = '1234567890' "
                                 "where CODIGO = :c"),
                  {{QStringLiteral("c"), l1}});
    const QString pagamentos = QStringLiteral("DATAMOV between '2020-06-01' and '2020-06-30' and RD = 2 and OE = 1 "
                                              "and TPLANCAMENTO = 1 and CODCONTA in ") +
                               kContas;
    const std::int64_t pag = valor(QStringLiteral("select min(ID) from TBCAIXA where ") + pagamentos).asInteger();
    banco.execute(QStringLiteral("update TBCAIXA set CHEQUE = case when ID = :i then '000123' end where ") + pagamentos,
                  {{QStringLiteral("i"), pag}});
    banco.execute(QStringLiteral("update TBPCONTAS set TIPO_RETENCAO = 1 where CODIGO in (select CHAVE from TBCAIXA "
                                 "where RETENCAO = 'S')"));
    const QString acao =
        valor(QStringLiteral("select ACAO from TBEMPENHO where NEMP = %1").arg(e1)).asString().trimmed();
    banco.execute(QStringLiteral("update TBACAO set TIPO = 'P' where CODIGO = :a"), {{QStringLiteral("a"), acao}});

    const ArquivosAnexo14XML a = gerar(QStringLiteral("anexo14-valores"));
    const XMLLido x = lerXML(a.anexo14);
    ASSERT_TRUE(x.erro.isEmpty()) << x.erro.toStdString();
    std::map<QString, std::map<QString, QString>> empenhos;
    for (const auto& e : itens(x, QStringLiteral("Anexo14"), QStringLiteral("ListaEmpenho")))
        empenhos[e.at(QStringLiteral("NumeroDocumentoEmpenho"))] = e;
    const auto& v1 = empenhos.at(chaveXmlSiai(e1));
    EXPECT_EQ(v1.at(QStringLiteral("NumeroProcessoDespesa")), chaveXmlSiai(e1));
    EXPECT_EQ(v1.at(QStringLiteral("ValorEmpenho")), QStringLiteral("1234.50"));
    EXPECT_EQ(v1.at(QStringLiteral("TipoProcedimentoLicitatorio")), QStringLiteral("36"));
    EXPECT_EQ(v1.at(QStringLiteral("TipoEmpenho")), QStringLiteral("3"));
    EXPECT_EQ(v1.at(QStringLiteral("Justificativa")), QStringLiteral("A & B <C> ação"));
    EXPECT_EQ(v1.at(QStringLiteral("NumeroDocumentoCredorEmpenho")), QStringLiteral("52998224725"));
    EXPECT_EQ(v1.at(QStringLiteral("CodigoInstrumentoPrograma")), QStringLiteral("0") + acao);
    EXPECT_EQ(v1.at(QStringLiteral("DesdobramentoDespesa")), QStringLiteral("00"));
    const auto& v2 = empenhos.at(chaveXmlSiai(e2));
    EXPECT_EQ(v2.at(QStringLiteral("ValorEmpenho")), QStringLiteral("-5.00"));
    EXPECT_EQ(v2.at(QStringLiteral("TipoProcedimentoLicitatorio")), QStringLiteral("42"));
    // ISO-8859-1 bytes on the disk, the escapes in the text.
    EXPECT_TRUE(x.bytes.contains("A &amp; B &lt;C&gt; a\xe7\xe3o"));

    bool notaVista = false;
    for (const auto& l : itens(x, QStringLiteral("Anexo14"), QStringLiteral("ListaLiquidacao")))
        if (l.at(QStringLiteral("NumeroDocumentoLiquidacao")) == chaveXmlSiai(l1)) {
            notaVista = true;
            EXPECT_EQ(l.at(QStringLiteral("TipoDocumentoFiscal")), QStringLiteral("055"));
            EXPECT_EQ(l.at(QStringLiteral("NumeroSerieDocumentoFiscal")), QStringLiteral("1"));
            EXPECT_EQ(l.at(QStringLiteral("NumeroDocumentoFiscal")), QStringLiteral("123456789"));
        }
    EXPECT_TRUE(notaVista);
    for (const auto& pg : itens(x, QStringLiteral("Anexo14"), QStringLiteral("ListaPagamento")))
        EXPECT_EQ(pg.at(QStringLiteral("TipoDocumentoPagamento")),
                  pg.at(QStringLiteral("NumeroDocumentoPagamento")) == chaveXmlSiai(pag) ? QStringLiteral("002")
                                                                                         : QStringLiteral("001"));
    const auto retencoes = itens(x, QStringLiteral("Anexo14"), QStringLiteral("ListaRetencaoPagamento"));
    ASSERT_FALSE(retencoes.empty());
    for (const auto& r : retencoes)
        EXPECT_EQ(r.at(QStringLiteral("CodigoRetencao")), QStringLiteral("001"));
    for (const auto& r : itens(x, QStringLiteral("Anexo14"), QStringLiteral("ListaAnulacaoRetencaoPagamento")))
        EXPECT_EQ(r.at(QStringLiteral("CodigoRetencao")), QStringLiteral("1"));

    const XMLLido c = lerXML(a.complementares);
    bool instrumentoVisto = false;
    for (const auto& i : itens(c, QStringLiteral("DadosComplementares"), QStringLiteral("ListaInstrumentoPrograma")))
        if (i.at(QStringLiteral("CodigoInstrumentoPrograma")) == QStringLiteral("0") + acao) {
            instrumentoVisto = true;
            EXPECT_EQ(i.at(QStringLiteral("TipoInstrumentoPrograma")), QStringLiteral("1"));
        }
    EXPECT_TRUE(instrumentoVisto);
    QStringList programas;
    for (const auto& i : itens(c, QStringLiteral("DadosComplementares"), QStringLiteral("ListaPrograma")))
        programas << i.at(QStringLiteral("CodigoPrograma"));
    EXPECT_TRUE(programas.contains(QStringLiteral("00010")));
}

TEST_F(SiaiAnexo14XMLAno, RestosAPagarOnlyWhenAskedAndBoundedOutsideDecember)
{
    const QString rpUnidade =
        QStringLiteral(
            "select count(*) from TBLIQUIDACAO_RP where EMPENHO || ANO in (select NEMP || ANO from TBRESTOSAPG where "
            "ORGAO in %1)")
            .arg(kOrgaos);
    const int todas = valor(rpUnidade).asInt();
    ASSERT_GT(todas, 0) << "the generated year has no RP liquidation";
    auto contar = [&](bool restos, const QString& competencia, QDate ini, QDate fim) {
        p.restos = restos;
        p.competencia = competencia;
        p.inicio = ini;
        p.fim = fim;
        const ArquivosAnexo14XML a = gerar(QStringLiteral("anexo14-rp-") + competencia);
        return int(itens(lerXML(a.anexo14), QStringLiteral("Anexo14"), QStringLiteral("ListaLiquidacao")).size());
    };
    const QDate mai1(2020, 5, 1), mai31(2020, 5, 31), dez1(2020, 12, 1), dez31(2020, 12, 31);
    const int correntesMaio = contar(false, QStringLiteral("052020"), mai1, mai31);
    EXPECT_EQ(contar(true, QStringLiteral("052020"), mai1, mai31) - correntesMaio,
              valor(rpUnidade + QStringLiteral(" and DATA between '2020-05-01' and '2020-05-31'")).asInt());
    const int correntesDezembro = contar(false, QStringLiteral("122020"), dez1, dez31);
    EXPECT_EQ(contar(true, QStringLiteral("122020"), dez1, dez31) - correntesDezembro, todas);
    // Another year's December is bounded like any month.
    const QDate dez1b(2021, 12, 1), dez31b(2021, 12, 31);
    const int correntesOutroDezembro = contar(false, QStringLiteral("122021"), dez1b, dez31b);
    EXPECT_EQ(contar(true, QStringLiteral("122021"), dez1b, dez31b) - correntesOutroDezembro,
              valor(rpUnidade + QStringLiteral(" and DATA between '2021-12-01' and '2021-12-31'")).asInt());
}

TEST_F(SiaiAnexo14XMLAno, RefusedRunsLeaveNoFileAndOlderFilesAsTheyWere)
{
    p.unidade = QStringLiteral("X999");
    try {
        gerar(QStringLiteral("anexo14-recusa"));
        ADD_FAILURE() << "a unit the court does not know was accepted";
    } catch (const FalhaArquivo& f) {
        EXPECT_TRUE(f.motivo().contains(QStringLiteral("X999")));
    }
    EXPECT_TRUE(QDir(saida->path()).entryList(QDir::Files).isEmpty());

    // A creditor whose document fails its check digits is named, and no file is written.
    p.unidade = QStringLiteral("C038");
    banco.execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                                 "select max(CODIGO) + 1, 'CREDOR INVALIDO', '2', '062020', '2020-06-01', "
                                 "'11222333000199', '52998224725' from TBFORNEC"));
    try {
        gerar(QStringLiteral("anexo14-credor"));
        ADD_FAILURE() << "an invalid creditor document was written";
    } catch (const FalhaArquivo& f) {
        EXPECT_TRUE(f.motivo().contains(QStringLiteral(" - CREDOR INVALIDO"))) << f.motivo().toStdString();
    }
    EXPECT_TRUE(QDir(saida->path()).entryList(QDir::Files).isEmpty());
    banco.execute(QStringLiteral("delete from TBFORNEC where NOME = 'CREDOR INVALIDO'"));

    // The year's last commitment has a type that is not a number: the fault
    // comes after every other commitment was read.
    p.unidade = QStringLiteral("C038");
    p.inicio = QDate(2020, 1, 1);
    p.fim = QDate(2020, 12, 31);
    p.competencia = QStringLiteral("122020");
    const db::Value nemp = valor(QStringLiteral("select max(NEMP) from TBEMPENHO where ORGAO in ") + kOrgaos);
    ASSERT_FALSE(nemp.isNull());
    banco.execute(QStringLiteral("update TBEMPENHO set TPEMPENHO = 'X' where NEMP = :n"),
                  {{QStringLiteral("n"), nemp}});
    saida = std::make_unique<PastaArquivosTeste>(QStringLiteral("siai"), QStringLiteral("anexo14-falha"));
    p.pasta = saida->path();
    const ArquivosAnexo14XML a = arquivosAnexo14XML(p);
    for (const QString& f : {a.anexo14, a.complementares}) {
        QFile antigo(f);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("anterior");
    }
    try {
        GerarSIAI_Anexo14_XML_2020(banco, p);
        ADD_FAILURE() << "a commitment type that is not a number was written";
    } catch (const FalhaArquivo& f) {
        EXPECT_TRUE(f.motivo().contains(nemp.asString())) << f.motivo().toStdString();
    }
    EXPECT_EQ(QDir(saida->path()).entryList(QDir::Files).size(), 2);
    for (const QString& f : {a.anexo14, a.complementares}) {
        QFile antigo(f);
        ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
        EXPECT_EQ(antigo.readAll(), QByteArray("anterior"));
    }
}

TEST_F(SiaiAnexo14XMLAno, BoxFourteenOf2020WritesThePairThroughTheFormsRun)
{
    ContextoTrabalho c;
    c.AnoExercicio = QStringLiteral("2020");
    c.CompetenciaAtual = QStringLiteral("062020");
    c.UnidadeGestora = QStringLiteral("C038");
    c.VersaoSistema = QStringLiteral("1.0");
    ExecucaoSiai e(banco, c);
    saida = std::make_unique<PastaArquivosTeste>(QStringLiteral("siai"), QStringLiteral("anexo14-gerar"));
    e.valores().pasta = saida->path();
    e.valores().dataInicial = QDate(2020, 6, 1);
    e.valores().dataFinal = QDate(2020, 6, 30);
    QSet<QString> marcadas{QStringLiteral("CheckBox14")};
    const ResultadoGeracaoSiai r = e.gerar(marcadas);
    ASSERT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
    EXPECT_TRUE(marcadas.isEmpty());
    EXPECT_EQ(QDir(saida->path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("55_062020_Anexo14.xml"),
                           QStringLiteral("55_062020_Anexo14DadosComplementares.xml")}));

    // A unit code the court has no jurisdictional code for stops the run, named.
    e.valores().codigoUnidade = QStringLiteral("X999");
    QDir(saida->path()).removeRecursively();
    QDir().mkpath(saida->path());
    marcadas = {QStringLiteral("CheckBox14")};
    const ResultadoGeracaoSiai recusa = e.gerar(marcadas);
    EXPECT_TRUE(recusa.falha.contains(QStringLiteral("\"X999\""))) << recusa.falha.toStdString();
    EXPECT_TRUE(QDir(saida->path()).entryList(QDir::Files).isEmpty());
}

// December's restos a pagar liquidations are those of the unit's organs
// only, matched on the commitment and its year: an organ moved to another
// unit takes its liquidations out of the list.
TEST_F(SiaiAnexo14XMLAno, DecemberRestosAPagarLiquidationsAreThoseOfTheUnitsOrgans)
{
    banco.execute(QStringLiteral("update TBORGAO set UND_GESTORA = '201001' where CODIGO = (select min(r.ORGAO) "
                                 "from TBRESTOSAPG r join TBLIQUIDACAO_RP l on l.EMPENHO = r.NEMP and l.ANO = r.ANO)"));
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO from TBLIQUIDACAO_RP where EMPENHO || ANO in (select NEMP || ANO from "
                            "TBRESTOSAPG where ORGAO in %1)")
                 .arg(kOrgaos));
    q.open();
    QStringList esperadas;
    for (; !q.eof(); q.next())
        esperadas << chaveXmlSiai(q.field(0).asInteger());
    ASSERT_FALSE(esperadas.isEmpty()) << "the unit kept no restos a pagar liquidation";
    ASSERT_LT(esperadas.size(), valor(QStringLiteral("select count(*) from TBLIQUIDACAO_RP")).asInt());
    esperadas.sort();

    p.competencia = QStringLiteral("122020");
    p.inicio = QDate(2020, 12, 1);
    p.fim = QDate(2020, 12, 31);
    const auto liquidacoes = [&](bool restos) {
        p.restos = restos;
        QStringList codigos;
        const ArquivosAnexo14XML a = gerar(QStringLiteral("anexo14-rp-orgaos-%1").arg(int(restos)));
        for (const auto& i : itens(lerXML(a.anexo14), QStringLiteral("Anexo14"), QStringLiteral("ListaLiquidacao")))
            codigos << i.at(QStringLiteral("NumeroDocumentoLiquidacao"));
        codigos.sort();
        return codigos;
    };
    // The current year's liquidations are in both lists; a code they share
    // with a restos a pagar one stays once for each.
    const QStringList todas = liquidacoes(true), correntes = liquidacoes(false);
    QStringList restos;
    std::set_difference(todas.begin(), todas.end(), correntes.begin(), correntes.end(), std::back_inserter(restos));
    EXPECT_EQ(restos, esperadas);
}

} // namespace

} // namespace tavrin::test
