// The expense by função, subfunção and fonte over hand-made rows of the
// report fixture: the bimester columns, the restos a pagar of December, the
// order and numbering of the rows, and the print with its captions and
// shares read back from PDF, also through the emission's item.
#include "ApoioAnexosTeste.h"
#include "BancoTeste.h"
#include "PdfTools.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "fiscal/anexos/ValoresRREO.h"
#include "fiscal/emissao/DespesaFuncaoSubfuncaoFonte.h"
#include "fiscal/emissao/EmissaoReoRgf.h"
#include "fiscal/emissao/TQr_Rel_Funcao_Subfuncao_Fonte.h"
#include "report/DbRowSources.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

struct Classe {
    const char* funcao = "04";
    const char* subfuncao = "122";
    const char* fonte = "001";
    const char* ndesp = "3390300000";
};

class PorFonte : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        banco().execute(QStringLiteral("insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE')"));
        banco().execute(QStringLiteral("insert into TBFUNCAO (CODIGO, DESCR) values ('20', 'AGRICULTURA')"));
        banco().execute(QStringLiteral("insert into TBNDESP (CODIGO, DESCR) values ('3191130000', 'INTRA')"));
        banco().execute(
            QStringLiteral("update or insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'RECURSOS "
                           "ORDINARIOS', 'S', 9) matching (CODIGO, VERSAO)"));
    }
    void SetUp() override
    {
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBREL_CONTABIL", "TBINFOR_REORGF"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA, BM_INICIO, BM_FIM) values ('2021', "
                                       "'012021', '022021')"));
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().CompetenciaAtual = QStringLiteral("022021");
        ctx().VersaoFonte = QStringLiteral("9");
        sessaoRREO().zerar();
        numero_ = 1;
    }
    void dotar(const char* valor, Classe k = {})
    {
        inserir(banco(), DotacaoTeste{.controle = CompletarZeros(numero_++, 6),
                                      .valor = r(valor),
                                      .funcao = QString::fromLatin1(k.funcao),
                                      .subfuncao = QString::fromLatin1(k.subfuncao),
                                      .ndesp = QString::fromLatin1(k.ndesp),
                                      .fonte = QString::fromLatin1(k.fonte)});
    }
    static void empenhar(int nemp, const char* valor, const char* mmaa, Classe k = {})
    {
        inserir(banco(), EmpenhoTeste{.nemp = nemp,
                                      .valor = r(valor),
                                      .mmaa = QString::fromLatin1(mmaa),
                                      .funcao = QString::fromLatin1(k.funcao),
                                      .subfuncao = QString::fromLatin1(k.subfuncao),
                                      .ndesp = QString::fromLatin1(k.ndesp),
                                      .fonte = QString::fromLatin1(k.fonte)});
    }
    void liquidar(int nemp, const char* valor, const char* mmaa)
    {
        inserir(banco(), LiquidacaoTeste{
                             .codigo = numero_++, .nemp = nemp, .valor = r(valor), .mmaa = QString::fromLatin1(mmaa)});
    }
    static ContextoAnexo contexto() { return contextoAnexoAtual(banco()); }
    // FUNCAO/SUBFUNCAO/FONTE of each row, in order.
    static QStringList classes(const LinhasAnexo& l)
    {
        QStringList c;
        for (const LinhaAnexo& x : l.linhas())
            c << x.outras.at(QStringLiteral("FUNCAO")).asString() + u'/' +
                     x.outras.at(QStringLiteral("SUBFUNCAO")).asString() + u'/' +
                     x.outras.at(QStringLiteral("FONTE")).asString();
        return c;
    }
    static const LinhaAnexo& fonte(const LinhasAnexo& l, const QString& f, const QString& s, const QString& x)
    {
        for (const LinhaAnexo& k : l.linhas())
            if (k.outras.at(QStringLiteral("FUNCAO")).asString() == f &&
                k.outras.at(QStringLiteral("SUBFUNCAO")).asString() == s &&
                k.outras.at(QStringLiteral("FONTE")).asString() == x)
                return k;
        throw std::runtime_error("linha ausente");
    }
    int numero_ = 1;
};

TEST_F(PorFonte, TheBimesterIsTheCompetenciaAndTheMonthBefore)
{
    dotar("1000.00");
    empenhar(1, "100.00", "012021");
    empenhar(2, "50.00", "022021");
    const struct {
        const char* competencia;
        const char* bimestre;
        const char* ate;
    } casos[] = {{"022021", "150.00", "150.00"}, {"012021", "100.00", "100.00"}, {"032021", "50.00", "150.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.competencia);
        ctx().CompetenciaAtual = QString::fromLatin1(c.competencia);
        const ResultadoPorFonte p = montarDespesaFuncaoSubfuncaoFonte(banco(), contexto());
        for (const LinhaAnexo* l : {&p.linhas.achar(QStringLiteral("I")), &fonte(p.linhas, "04", "122", "001")}) {
            EXPECT_EQ(l->v(2), r(c.bimestre));
            EXPECT_EQ(l->v(3), r(c.ate));
        }
    }
}

TEST_F(PorFonte, DecemberCarriesCommittedLessLiquidated)
{
    dotar("1000.00");
    empenhar(1, "100.00", "012021");
    liquidar(1, "30.00", "022021");
    // The bimester ends at the competência emitted for.
    for (const char* competencia : {"122021", "102021"}) {
        SCOPED_TRACE(competencia);
        ctx().CompetenciaAtual = QString::fromLatin1(competencia);
        const ResultadoPorFonte p = montarDespesaFuncaoSubfuncaoFonte(banco(), contexto());
        const Currency esperado = competencia[0] == '1' && competencia[1] == '2' ? r("70.00") : Currency();
        EXPECT_EQ(p.linhas.achar(QStringLiteral("I")).v(7), esperado);
        EXPECT_EQ(fonte(p.linhas, "04", "122", "001").v(7), esperado);
        EXPECT_EQ(p.linhas.achar(QStringLiteral("III")).v(7), esperado);
    }
}

// Two funções sharing a subfunção code, two fontes under one subfunção, an
// intra-budget appropriation: every row in order, numbered with five digits.
TEST_F(PorFonte, RowsInOrderWithTheirOwnSubfuncaoRows)
{
    dotar("10.00", {"04", "122", "001"});
    dotar("20.00", {"04", "122", "150"});
    dotar("30.00", {"10", "122", "001"});
    dotar("40.00", {"10", "122", "001", "3191130000"});
    empenhar(1, "5.00", "022021", {"20", "122", "001"}); // no appropriation: lines only
    const ResultadoPorFonte p = montarDespesaFuncaoSubfuncaoFonte(banco(), contexto());
    EXPECT_EQ(classes(p.linhas), (QStringList{"--/---/---", "04/---/---", "04/122/---", "04/122/001", "04/122/150",
                                              "10/---/---", "10/122/---", "10/122/001", "XX/XXX/XXX", "10/---/---",
                                              "10/122/---", "10/122/001", "--/---/---"}));
    QStringList sits, tipos;
    for (const LinhaAnexo& l : p.linhas.linhas()) {
        sits << l.sit;
        tipos << l.tipo;
    }
    EXPECT_EQ(sits.first(), QStringLiteral("00000"));
    EXPECT_EQ(sits.last(), QStringLiteral("00012"));
    EXPECT_EQ(tipos.count(QStringLiteral("0001")), 8);
    EXPECT_EQ(tipos.count(QStringLiteral("0002")), 4);
    EXPECT_EQ(tipos.last(), QStringLiteral("0003"));
    const LinhaAnexo& i = p.linhas.achar(QStringLiteral("I"));
    EXPECT_EQ(i.v(0), r("60.00"));
    EXPECT_EQ(i.v(3), r("5.00"));
    EXPECT_EQ(fonte(p.linhas, "04", "122", "---").v(0), r("30.00"));
    EXPECT_EQ(p.linhas.achar(QStringLiteral("III")).v(0), r("100.00"));
    EXPECT_EQ(p.linhas.achar(QStringLiteral("III")).desc1, QStringLiteral("TOTAL (III) = (I+II)"));
}

TEST_F(PorFonte, ThePrintCaptionsEachRowAndSharesTheAnexoIITotals)
{
    dotar("200.00", {"04", "122", "001"});
    dotar("100.00", {"04", "122", "777"}); // a fonte not in the registry
    empenhar(1, "50.00", "022021", {"04", "122", "001"});
    GerarDespesaFuncaoSubfuncaoFonte(banco(), contexto());
    const auto linhas = report::queryRows(
        banco(), QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 202 and OPERADOR = :o order by SIT"),
        {{"o", ctx().CpfOperador}});
    ASSERT_EQ(linhas->rowCount(), 7);

    // Right after the program starts no Anexo II has been built: "0,00" shares.
    TQr_Rel_Funcao_Subfuncao_Fonte semTotais(banco(), sessaoRREO().valores().anexoII);
    semTotais.setRows(linhas);
    const QString t0 = textoImpresso(semTotais).simplified();
    EXPECT_TRUE(t0.contains(QStringLiteral("001 RECURSOS ORDINARIOS"))) << t0.toStdString();
    EXPECT_TRUE(t0.contains(QStringLiteral("04 ADMINISTRACAO")));
    EXPECT_TRUE(t0.contains(QStringLiteral("122 ADMINISTRACAO GERAL")));
    EXPECT_FALSE(t0.contains(QStringLiteral("777")));
    EXPECT_TRUE(t0.contains(QStringLiteral("Despesas por Função/Subfunção/Fonte")));
    EXPECT_FALSE(t0.contains(QStringLiteral("FONTE:")));
    EXPECT_TRUE(t0.contains(QRegularExpression(QStringLiteral("Bimestre : \\d\\d/\\d{4} - \\d\\d/\\d{4}"))));
    EXPECT_FALSE(t0.contains(QStringLiteral("25,00")));

    ValoresAnexoII totais;
    totais.TotalAnexoII_ColunaB = r("200.00");
    TQr_Rel_Funcao_Subfuncao_Fonte comTotais(banco(), totais);
    comTotais.setRows(linhas);
    const QStringList palavras =
        textoImpresso(comTotais).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_TRUE(palavras.contains(QStringLiteral("25,00")));
}

TEST_F(PorFonte, TheEmissionItemBuildsAndPrintsItsRows)
{
    dotar("200.00");
    empenhar(1, "50.00", "022021");
    QTemporaryDir pasta;
    EmissaoReoRgf e(banco());
    e.destino = QStringLiteral("2");
    e.pasta = pasta.path();
    e.emitir({QStringLiteral("CheckBox16")});
    ASSERT_EQ(e.saidas().size(), 1u);
    EXPECT_EQ(e.saidas()[0].classe, QStringLiteral("TQr_Rel_Funcao_Subfuncao_Fonte"));
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 202 and SIT = '00005'"))
                  .asInteger(),
              1);
    EXPECT_TRUE(pdfText(e.saidas()[0].arquivo).contains(QStringLiteral("50,00")));
}

} // namespace

} // namespace tavrin::test
