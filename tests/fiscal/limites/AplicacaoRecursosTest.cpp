// The education and health application rows on the 2021 fixture: receipts
// summed by code and month with their reversals and deductions, the group
// codes of the expense by kind, subfunção and fonte, commitments less
// their annulments (kind 4), liquidations less the reversals of their own
// month (kinds 1 to 3), the competência's limit, and the rows replaced on
// every call in one transaction.
#include "LimitesTeste.h"

#include "db/Query.h"

#include "execution/IndicesLegais.h"
#include "fiscal/limites/AplicacaoRecursos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

class AplicacaoRecursos : public LimitesTeste {
protected:
    // The operator's rows as "TIPO SIT REFERENCIA1 VALOR01 DESC0".
    static QStringList linhas(const QString& cpf = kCpfLimites)
    {
        QStringList v;
        db::Query q(banco());
        q.setSql(QStringLiteral("select TIPO, SIT, REFERENCIA1, VALOR01, DESC0, REFERENCIA2 from TBREL01 where REL = "
                                "'800' and OPERADOR = :cpf order by TIPO, SIT, REFERENCIA1"));
        q.bind("cpf", cpf);
        q.open();
        for (; !q.eof(); q.next())
            v << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.field("TIPO").asString().trimmed(), q.field("SIT").asString().trimmed(),
                          q.field("REFERENCIA1").asString().trimmed(), q.field("VALOR01").asCurrency().format(),
                          q.field("DESC0").asString())
                     .trimmed();
        return v;
    }
    static void gerar(int tipo)
    {
        GerarAplicacaoRecursosEducacaoSaude(banco(), tipo, kCpfLimites, ctx().CompetenciaAtual, QStringLiteral("1"));
    }
    static Caixa receita(int codigo, const QString& codReceita, const QString& valor, const QString& mmaa,
                         int tpLancamento = 1, int tipoLanRec = 1)
    {
        Caixa c;
        c.codigo = codigo;
        c.chave = codigo;
        c.codReceita = codReceita;
        c.valor = valor;
        c.mmaa = mmaa;
        c.data = QDate(2021, mmaa.left(2).toInt(), 5);
        c.tpLancamento = tpLancamento;
        c.tipoLanRec = tipoLanRec;
        return c;
    }
};

TEST_F(AplicacaoRecursos, ReceitasSomadasPorCodigoEMesComEstornosEDeducoes)
{
    // Two IPTU receipts of March and the reversal of one; a deduction of a
    // "9" code; the financial yield; an April receipt outside 03/2021.
    caixa(receita(1, QStringLiteral("1112500000"), QStringLiteral("100.00"), QStringLiteral("032021")));
    caixa(receita(2, QStringLiteral("1112500000"), QStringLiteral("50.00"), QStringLiteral("032021")));
    caixa(receita(3, QStringLiteral("1112500000"), QStringLiteral("30.00"), QStringLiteral("032021"), 2, 1));
    caixa(receita(4, QStringLiteral("9112500000"), QStringLiteral("20.00"), QStringLiteral("032021"), 1, 2));
    caixa(receita(5, QStringLiteral("1325010200"), QStringLiteral("7.50"), QStringLiteral("022021")));
    caixa(receita(6, QStringLiteral("1112500000"), QStringLiteral("999.00"), QStringLiteral("042021")));
    // A code of no kind-2 test.
    caixa(receita(7, QStringLiteral("1321000000"), QStringLiteral("5.00"), QStringLiteral("032021")));
    ctx().CompetenciaAtual = QStringLiteral("032021");
    gerar(2);
    // A code missing from the revenue table prints no description.
    EXPECT_EQ(linhas(), (QStringList{"1200 003 1112500000 120,00 IPTU", "1201 003 9112500000 -20,00",
                                     "1202 002 1325010200 7,50"}));
    ctx().CompetenciaAtual = QStringLiteral("042021");
    gerar(2);
    EXPECT_TRUE(linhas().contains(QStringLiteral("1200 004 1112500000 999,00 IPTU")));
}

TEST_F(AplicacaoRecursos, GrupoDaDespesaPorTipoSubfuncaoEFonte)
{
    struct Caso {
        int tipo;
        const char* funcao;
        const char* subfuncao;
        const char* fonte;
        const char* grupo; // empty: not selected
    } casos[] = {
        {2, "12", "365", "113", "6519"}, {2, "12", "365", "115", "6500"}, {2, "04", "361", "112", "6118"},
        {2, "12", "361", "01", "6101"},  {2, "12", "122", "113", ""},     {1, "12", "361", "18", "2118"},
        {1, "12", "366", "114", "2119"}, {1, "12", "367", "115", "2100"}, {1, "04", "361", "112", ""},
        {3, "10", "301", "214", ""},     {3, "10", "301", "211", "2314"}, {3, "10", "302", "001", "2301"},
        {3, "12", "301", "211", ""},
    };
    int nemp = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.tipo).arg(c.funcao, c.subfuncao, c.fonte).toStdString());
        banco().execute(QStringLiteral("delete from TBLIQUIDACAO"));
        banco().execute(QStringLiteral("delete from TBEMPENHO"));
        Empenho e{nemp};
        e.funcao = QString::fromLatin1(c.funcao);
        e.subfuncao = QString::fromLatin1(c.subfuncao);
        e.fonte = QString::fromLatin1(c.fonte);
        empenhar(e);
        liquidar(1, nemp, QStringLiteral("250.00"), QStringLiteral("032021"));
        gerar(c.tipo);
        const QString esperado = QString::fromLatin1(c.grupo);
        const QString ref = QString::number(nemp).rightJustified(7, u'0');
        EXPECT_EQ(linhas(), esperado.isEmpty() ? QStringList{}
                                               : QStringList{esperado + QStringLiteral(" 003 ") + ref +
                                                             QStringLiteral(" 250,00 O'BRIEN COMERCIO LTDA")});
        ++nemp;
    }
}

TEST_F(AplicacaoRecursos, EmpenhosDaSaudeMenosAnulacoes)
{
    // Kind 4: fonte 211, categories 3 and 4 without 319001/319003.
    Empenho e{1};
    e.funcao = QStringLiteral("10");
    e.subfuncao = QStringLiteral("301");
    e.fonte = QStringLiteral("211");
    empenhar(e);
    anulacao(1, 1, QStringLiteral("200.00"), QStringLiteral("042021"));
    Empenho pessoal = e;
    pessoal.nemp = 2;
    pessoal.ndesp = QStringLiteral("3190010000");
    empenhar(pessoal);
    Empenho outraFonte = e;
    outraFonte.nemp = 3;
    outraFonte.fonte = QStringLiteral("001");
    empenhar(outraFonte);
    gerar(4);
    EXPECT_EQ(linhas(), QStringList{"2414 003 0000001 800,00 O'BRIEN COMERCIO LTDA"});
    // In March the April annulment is not yet there.
    ctx().CompetenciaAtual = QStringLiteral("032021");
    gerar(4);
    EXPECT_EQ(linhas(), QStringList{"2414 003 0000001 1.000,00 O'BRIEN COMERCIO LTDA"});
}

TEST_F(AplicacaoRecursos, EstornoDeLiquidacaoBaixaOMesDoProprioEstorno)
{
    Empenho e{7};
    e.fonte = QStringLiteral("18");
    empenhar(e);
    liquidar(1, 7, QStringLiteral("300.00"), QStringLiteral("032021"));
    liquidar(2, 7, QStringLiteral("200.00"), QStringLiteral("042021"));
    estornarLiquidacao(2, 7, QStringLiteral("100.00"), QStringLiteral("042021"));
    liquidar(3, 7, QStringLiteral("50.00"), QStringLiteral("052021"));
    estornarLiquidacao(3, 7, QStringLiteral("50.00"), QStringLiteral("052021"));
    gerar(1);
    EXPECT_EQ(linhas(), (QStringList{"2118 003 0000007 300,00 O'BRIEN COMERCIO LTDA",
                                     "2118 004 0000007 100,00 O'BRIEN COMERCIO LTDA"}));
    // A month whose reversal is all there is gets a negative row; 03/2021
    // leaves April out.
    banco().execute(QStringLiteral("delete from TBESTORNOLIQ where CODIGO = 3"));
    banco().execute(QStringLiteral("update TBLIQUIDACAO set MMAA = '042021' where CODIGO = 3"));
    estornarLiquidacao(3, 7, QStringLiteral("40.00"), QStringLiteral("052021"));
    ctx().CompetenciaAtual = QStringLiteral("052021");
    gerar(1);
    EXPECT_EQ(linhas(), (QStringList{"2118 003 0000007 300,00 O'BRIEN COMERCIO LTDA",
                                     "2118 004 0000007 150,00 O'BRIEN COMERCIO LTDA",
                                     "2118 005 0000007 -40,00 O'BRIEN COMERCIO LTDA"}));
    ctx().CompetenciaAtual = QStringLiteral("032021");
    gerar(1);
    EXPECT_EQ(linhas(), QStringList{"2118 003 0000007 300,00 O'BRIEN COMERCIO LTDA"});
}

TEST_F(AplicacaoRecursos, CadaChamadaSubstituiAsLinhasDoOperador)
{
    Empenho e{1};
    e.funcao = QStringLiteral("10");
    e.subfuncao = QStringLiteral("301");
    e.fonte = QStringLiteral("211");
    empenhar(e);
    liquidar(1, 1, QStringLiteral("10.00"), QStringLiteral("032021"));
    caixa(receita(1, QStringLiteral("1112500000"), QStringLiteral("100.00"), QStringLiteral("032021")));
    banco().execute(QStringLiteral("insert into TBREL01 (REL, OPERADOR, TIPO, SIT, VALOR01) values ('800', "
                                   "'11111111111', '9999', '001', 1)"));
    gerar(2);
    EXPECT_EQ(linhas().size(), 1);
    gerar(3);
    EXPECT_EQ(linhas(), QStringList{"2314 003 0000001 10,00 O'BRIEN COMERCIO LTDA"});
    gerar(3);
    EXPECT_EQ(linhas().size(), 1);
    // Another operator's statement stays.
    EXPECT_EQ(linhas(QStringLiteral("11111111111")).size(), 1);
}

TEST_F(AplicacaoRecursos, GrupoDeFonte)
{
    const std::pair<const char*, const char*> casos[] = {
        {"001", "01"}, {"1", "01"},   {"111", "01"}, {"14", "14"},  {"18", "18"},
        {"112", "18"}, {"19", "19"},  {"113", "19"}, {"114", "19"}, {"211", "14"},
        {"219", "14"}, {"115", "00"}, {"220", "00"}, {"210", "00"}, {"", "00"},
    };
    for (const auto& [fonte, grupo] : casos)
        EXPECT_EQ(grupoFonteAplicacao(QString::fromLatin1(fonte)), QString::fromLatin1(grupo)) << fonte;
}

TEST_F(AplicacaoRecursos, GanchoDaTelaDeExecucao)
{
    ligarAplicacaoRecursosEducacaoSaude();
    ASSERT_TRUE(geradoresIndicesLegais().GerarAplicacaoRecursosEducacaoSaude);
    caixa(receita(1, QStringLiteral("1112500000"), QStringLiteral("100.00"), QStringLiteral("032021")));
    geradoresIndicesLegais().GerarAplicacaoRecursosEducacaoSaude(banco(), 4, kCpfLimites, QStringLiteral("042021"));
    EXPECT_EQ(linhas(), QStringList{"1400 003 1112500000 100,00 IPTU"});
    geradoresIndicesLegais() = {};
}

} // namespace

} // namespace tavrin::test
