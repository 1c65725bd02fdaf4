// The function/subfunction/programme statement: its builder counts each
// commitment once, and its layout prints the rows by kind.
#include "LayoutsExecucaoTeste.h"
#include "accounting/layouts/execucao/FuncaoSubfuncaoPrograma.h"
#include "accounting/layouts/execucao/TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma.h"
#include "db/Query.h"

namespace tavrin::test {

namespace {

class FuncaoSubfuncaoPrograma : public LayoutsExecucaoTeste {
protected:
    // 1000001 project 1001 on 04.122.0002 (1.000, 100 annulled, paid 300 and
    // 200 in two rows of March); 1000002 activity 2001 on 04.123.0003 (500,
    // bound resources, social security); 1000003 programme 0000 with the
    // activity (40); 1000004 action 4001 of type "X" (70).
    void SetUp() override
    {
        LayoutsExecucaoTeste::SetUp();
        acao(QStringLiteral("1001"), QStringLiteral("P"));
        acao(QStringLiteral("4001"), QStringLiteral("X"));
        Chave projeto;
        projeto.acao = QStringLiteral("1001");
        dotacaoEm(projeto, QStringLiteral("5000.00"));
        empenhoEm(1000001, projeto, QStringLiteral("1000.00"), QStringLiteral("032021"));
        anulacao(1, 1000001, QStringLiteral("100.00"), QStringLiteral("032021"));
        pagamento(1, 1000001, QStringLiteral("300.00"), 1, QStringLiteral("032021"), 15);
        pagamento(2, 1000001, QStringLiteral("200.00"), 1, QStringLiteral("032021"), 20);
        Chave atividade;
        atividade.subfuncao = QStringLiteral("123");
        atividade.programa = QStringLiteral("0003");
        dotacaoEm(atividade, QStringLiteral("5000.00"), 2, QStringLiteral("V"), QStringLiteral("S"));
        empenhoEm(1000002, atividade, QStringLiteral("500.00"), QStringLiteral("032021"));
        Chave especial;
        especial.programa = QStringLiteral("0000");
        dotacaoEm(especial, QStringLiteral("5000.00"), 3);
        empenhoEm(1000003, especial, QStringLiteral("40.00"), QStringLiteral("032021"));
        Chave outra;
        outra.funcao = QStringLiteral("10");
        outra.acao = QStringLiteral("4001");
        dotacaoEm(outra, QStringLiteral("5000.00"), 4);
        empenhoEm(1000004, outra, QStringLiteral("70.00"), QStringLiteral("032021"));
    }

    // "FUNCAO|SUBFUNCAO|PROGRAMA" -> SIT, VALOR01, VALOR02, VALOR03 of the operator's rows.
    static QMap<QString, QStringList> linhasRel(const QString& rel, const QString& operador = kCpf)
    {
        QMap<QString, QStringList> m;
        db::Query q(banco());
        q.setSql(QStringLiteral("select FUNCAO, SUBFUNCAO, PROGRAMA, SIT, VALOR01, VALOR02, VALOR03 from TBREL01 "
                                "where REL = :rel and OPERADOR = :op"));
        q.bind(QStringLiteral("rel"), rel).bind(QStringLiteral("op"), operador);
        q.open();
        for (; !q.eof(); q.next())
            m.insert(QStringList{q.field(0).asString().trimmed(), q.field(1).asString().trimmed(),
                                 q.field(2).asString().trimmed()}
                         .join(u'|'),
                     {q.field(3).asString(), q.field(4).asCurrency().format(), q.field(5).asCurrency().format(),
                      q.field(6).asCurrency().format()});
        return m;
    }
};

} // namespace

// The statement's own grouped query repeats a commitment once per payment
// row: the two March payments of 1000001 would count its 900 twice.
TEST_F(FuncaoSubfuncaoPrograma, EachCommitmentCountsOnceHoweverManyPaymentRowsItHas)
{
    db::Query parte(banco());
    parte.setSql(QStringLiteral(
        "SELECT e.nemp, (e.valor) vl_emp, (a.valor) vl_est, sum(c.vl_emp) vl_pago from tbEmpenho e left join tbcaixa "
        "c on e.nemp=c.nemp and c.rd=2 and c.oe=1 left join tbestornoemp a on e.nemp=a.empenho join tbloadespesas d "
        "on (e.orgao=d.orgao) and (e.funcao=d.funcao) and (e.subfuncao=d.subfuncao) and (e.programa=d.programa) and "
        "(e.acao=d.acao) and (e.ndesp=d.ndesp) and (e.fonte=d.fonte) and (e.anoloa=d.anoloa) where "
        "(extract(MONTH from e.data) <= 3) and e.nemp = 1000001 group by e.nemp, e.valor, a.valor, c.tplancamento, "
        "c.datamov, c.tppago"));
    parte.open();
    EXPECT_EQ(parte.rows().size(), 2u); // 900 + 900 where 900 was committed

    GerarFuncaoSubfuncaoPrograma(banco(), 1, QStringLiteral("132"), 1, QStringLiteral("032021"), kCpf);
    auto m = linhasRel(QStringLiteral("132"));
    EXPECT_EQ(m.value(QStringLiteral("04|122|0002")), (QStringList{"003", "900,00", "0,00", "0,00"}));
    EXPECT_EQ(m.value(QStringLiteral("04|123|0003")), (QStringList{"003", "0,00", "500,00", "0,00"}));
    EXPECT_EQ(m.value(QStringLiteral("04|122|0000")), (QStringList{"003", "0,00", "0,00", "40,00"}));
    EXPECT_EQ(m.value(QStringLiteral("04|122|6666")), (QStringList{"002", "900,00", "0,00", "40,00"}));
    // The function's one "001" row is the sum of its programmes.
    EXPECT_EQ(m.value(QStringLiteral("04|666|6666")), (QStringList{"001", "900,00", "500,00", "40,00"}));
    // Another action type creates the rows and adds nothing.
    EXPECT_EQ(m.value(QStringLiteral("10|666|6666")), (QStringList{"001", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(m.size(), 9);

    // Paid: the two payments of the month once each.
    GerarFuncaoSubfuncaoPrograma(banco(), 4, QStringLiteral("132"), 2, QStringLiteral("032021"), kCpf);
    EXPECT_EQ(linhasRel(QStringLiteral("132")).value(QStringLiteral("04|122|0002")),
              (QStringList{"003", "500,00", "0,00", "0,00"}));
}

TEST_F(FuncaoSubfuncaoPrograma, ResourceAndBudgetClassesAndAReplacingRerun)
{
    banco().execute(QStringLiteral("insert into TBREL01 (REL, SIT, FUNCAO, SUBFUNCAO, PROGRAMA, VALOR01, OPERADOR) "
                                   "values ('133', '001', '99', '666', '6666', 5, '11111111111')"));
    banco().execute(QStringLiteral("insert into TBREL01 (REL, SIT, FUNCAO, SUBFUNCAO, PROGRAMA, VALOR01, OPERADOR) "
                                   "values ('133', '001', '98', '666', '6666', 5, :op)"),
                    {{"op", kCpf}});
    for (int vez = 0; vez < 2; ++vez)
        GerarFuncaoSubfuncaoPrograma(banco(), 1, QStringLiteral("133"), 1, QStringLiteral("032021"), kCpf);
    const auto m = linhasRel(QStringLiteral("133"));
    EXPECT_EQ(m.value(QStringLiteral("04|666|6666")), (QStringList{"001", "900,00", "500,00", "40,00"}));
    EXPECT_FALSE(m.contains(QStringLiteral("98|666|6666")));
    EXPECT_EQ(linhasRel(QStringLiteral("133"), QStringLiteral("11111111111")).size(), 1);

    GerarFuncaoSubfuncaoPrograma(banco(), 1, QStringLiteral("134"), 1, QStringLiteral("032021"), kCpf);
    EXPECT_EQ(linhasRel(QStringLiteral("134")).value(QStringLiteral("04|123|0003")),
              (QStringList{"003", "0,00", "500,00", "0,00"}));
}

TEST_F(FuncaoSubfuncaoPrograma, TheLayoutNamesItsColumnsByCodeAndTotalsTheFunctionRows)
{
    banco().execute(
        QStringLiteral("update or insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE') matching (CODIGO)"));
    const struct {
        const char* rel;
        const char* primeira;
        const char* segunda;
    } casos[] = {{"132", "Projeto", "Atividade"}, {"133", "Ordinário", "Vinculado"}, {"134", "Fiscal", "Seguridade"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rel);
        GerarFuncaoSubfuncaoPrograma(banco(), 1, QLatin1String(c.rel), 1, QStringLiteral("032021"), kCpf);
        TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma rel;
        rel.setRows(consultaFuncaoSubfuncaoPrograma(banco(), QLatin1String(c.rel), kCpf));
        const QString t = linhas(rel);
        EXPECT_TRUE(t.contains(QStringLiteral("V A L O R E S|") + QString::fromUtf8(c.primeira) + u'|' +
                               QString::fromUtf8(c.segunda) + QStringLiteral("|Especial|Total|")))
            << t.toStdString();
    }
    // A negative prints its sign, a zero leaves its cell empty; the
    // subfunction and programme rows add nothing to the total; a code
    // missing from its registry prints an empty description.
    banco().execute(QStringLiteral("update TBREL01 set VALOR01 = -25, VALOR02 = 0, VALOR03 = 0 where REL = '134' and "
                                   "FUNCAO = '10' and SUBFUNCAO = '666'"));
    banco().execute(QStringLiteral("insert into TBREL01 (REL, SIT, FUNCAO, SUBFUNCAO, PROGRAMA, VALOR02, OPERADOR) "
                                   "values ('134', '003', '04', '123', '0999', 7, :op)"),
                    {{"op", kCpf}});
    TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma rel;
    rel.setRows(consultaFuncaoSubfuncaoPrograma(banco(), QStringLiteral("134"), kCpf));
    const QString t = linhas(rel);
    EXPECT_TRUE(t.contains(QStringLiteral("|04|ADMINISTRACAO|900,00|500,00|40,00|1.440,00|"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("|04.122| ADMINISTRACAO GERAL|900,00||40,00||")));
    EXPECT_TRUE(t.contains(QStringLiteral("|04.122.0002|   GESTAO|900,00||||")));
    EXPECT_TRUE(t.contains(QStringLiteral("|10|SAUDE|-25,00|||-25,00|")));
    EXPECT_TRUE(t.contains(QStringLiteral("|04.123| ADMINISTRACAO FINANCEIRA||500,00|||")));
    EXPECT_TRUE(t.contains(QStringLiteral("|04.123.0999|||7,00|||")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total  R$|875,00|500,00|40,00|1.415,00|")));
    EXPECT_EQ(rel.total()[3], dinheiro(QStringLiteral("1415.00")));
    const QString texto = pdf(rel, QStringLiteral("funcao"));
    EXPECT_TRUE(texto.contains(QStringLiteral("COMPETÊNCIA: 03/2021")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Seguridade")));
}

} // namespace tavrin::test

namespace tavrin::test {

// The special charges (function 28) have subfunctions 841 to 847 and a
// programme may be numbered above 6666: each heading still comes before
// what it heads, the function first, its subfunctions by descending code,
// each followed by its programmes by descending code.
TEST_F(FuncaoSubfuncaoPrograma, EveryHeadingPrintsAboveWhatItHeadsWhateverTheCodes)
{
    const struct {
        int nemp;
        const char* subfuncao;
        const char* programa;
        const char* valor;
    } empenhos[] = {
        {1000005, "846", "7001", "80.00"}, {1000006, "843", "0002", "20.00"}, {1000007, "846", "0005", "5.00"}};
    for (const char* sql :
         {"update or insert into TBFUNCAO (CODIGO, DESCR) values ('28', 'ENCARGOS ESPECIAIS') matching (CODIGO)",
          "update or insert into TBSUBFUNCAO (CODIGO, DESCR) values ('846', 'OUTROS ENCARGOS') matching (CODIGO)",
          "update or insert into TBSUBFUNCAO (CODIGO, DESCR) values ('843', 'DIVIDA INTERNA') matching (CODIGO)",
          "update or insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('7001', 'ENCARGOS', 1) matching (CODIGO)",
          "update or insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0005', 'PASEP', 1) matching (CODIGO)"})
        banco().execute(QString::fromLatin1(sql));
    for (const auto& e : empenhos) {
        Chave k;
        k.funcao = QStringLiteral("28");
        k.subfuncao = QLatin1String(e.subfuncao);
        k.programa = QLatin1String(e.programa);
        dotacaoEm(k, QStringLiteral("1000.00"), e.nemp - 1000000);
        empenhoEm(e.nemp, k, QLatin1String(e.valor), QStringLiteral("032021"));
    }
    GerarFuncaoSubfuncaoPrograma(banco(), 1, QStringLiteral("132"), 1, QStringLiteral("032021"), kCpf);
    TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma rel;
    rel.setRows(consultaFuncaoSubfuncaoPrograma(banco(), QStringLiteral("132"), kCpf));
    const QString t = linhas(rel);
    const QStringList ordem = {"|04|", "|04.123|", "|04.123.0003|", "|04.122|",      "|04.122.0002|", "|04.122.0000|",
                               "|28|", "|28.846|", "|28.846.7001|", "|28.846.0005|", "|28.843|",      "|28.843.0002|"};
    qsizetype anterior = -1;
    for (const QString& codigo : ordem) {
        const qsizetype i = t.indexOf(codigo);
        EXPECT_GT(i, anterior) << codigo.toStdString() << " in " << t.toStdString();
        anterior = i;
    }
    // The function's total is its three programmes' (80 + 20 + 5, all activities).
    EXPECT_TRUE(t.contains(QStringLiteral("|28|ENCARGOS ESPECIAIS||105,00||105,00|"))) << t.toStdString();
}

} // namespace tavrin::test
