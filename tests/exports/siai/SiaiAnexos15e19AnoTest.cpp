// SIAI annexes 15 and 19 over the generated year 2020: the personnel line
// builder over hand-made movements of a unit of their own in each edition,
// line 2 against the journal read here from the court's selection, annex 19
// against the rows of report 802, the 2019 edition beside the 2020 one in one
// run, and December's total against the year's liquidations with a personnel
// commitment left unliquidated.
#include "AnosGeradosTeste.h"
#include "LeituraSiai.h"
#include "ScriptedInteraction.h"
#include "SiaiAnoGerado.h"
#include "TempProgramFolder.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "exports/siai/Anexos15e19Siai.h"
#include "exports/siai/ExecucaoSiai.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/emissao/DisponibilidadeCaixa.h"
#include "registries/Registry.h"
#include "registries/RegistrosPlano.h"
#include "shell/Bancos.h"

#include <QTemporaryDir>

namespace tavrin::test {

namespace {

db::Database& banco()
{
    return BancoAno();
}

// Movements of organ 09901 of the chamber C099 (no other organ is its).
void empenhar(int nemp, const char* ndesp, const char* fonte, const char* mmaa, const char* mmaaFolha = nullptr)
{
    banco().execute(
        QStringLiteral(
            "insert into TBEMPENHO (NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
            "TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, DATACAD, OPERADOR, "
            "MMAAFOLHA, ANOLOA) values (:n, '2020-05-01', '09901', '01', '031', '0001', '2001', :d, :f, '00', 1, 1, "
            "'1', "
            "'N', 1000, 0, 'N', 'N', :m, '2020-05-01', '52998224725', :folha, '2020')"),
        {{"n", nemp},
         {"d", QString::fromLatin1(ndesp)},
         {"f", QString::fromLatin1(fonte)},
         {"m", QString::fromLatin1(mmaa)},
         {"folha", mmaaFolha ? db::Value(QString::fromLatin1(mmaaFolha)) : db::Value()}});
}

void liquidar(int codigo, int nemp, const char* mmaa, std::int64_t centavos)
{
    banco().execute(
        QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, "
                       "DATACAD, OPERADOR) values (:c, :n, :c, '2020', '2020-06-01', :v, '09901', :m, "
                       "'2020-06-01', '52998224725')"),
        {{"c", codigo}, {"n", nemp}, {"v", Currency::fromCents(centavos)}, {"m", QString::fromLatin1(mmaa)}});
}

constexpr std::size_t mes(int m) // the window from 052020: May is 0
{
    return std::size_t(m >= 5 ? m - 5 : m + 7);
}

// The court's selection of line 2, as written in its table, over the
// months' liquidations less reversals and the registry, executive scope.
const QString kSqlLinha2 = QStringLiteral(R"(
select
 (select coalesce(sum(VALOR), 0) from %1 where MMAA = :mes and EMPENHO in (select NEMP from TBEMPENHO where %2
     and substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) <= :anomes))
 from RDB$DATABASE)");
const QString kFiltroLinha2 = QStringLiteral(
    "substring(ndesp from 2 for 1) = '1' and ( substring(ndesp from 5 for 2) in "
    "( '04' , '06' , '07' , '08' , '10' , '11' , '12' , '13' , '14' , '15' , '16', '17', '94', '96'  ) "
    " or (substring(ndesp from 5 for 2) = '91' and subelemento_STN in "
    "('00','01','02','08','11','14','17','20','25','26','27','51','52','53','54','97','99') )   or "
    "(substring(ndesp from 1 for 6) = '319092' and subelemento_STN in "
    "('00','04','05','07','11','12','13','16','17','91','94','96','98') )  or (substring(ndesp from 1 for 6) = "
    "'319192')  ) and ORGAO in (select CODIGO from TBORGAO where substring(UND_GESTORA from 1 for 1) not in "
    "('1', 'C'))");
const QString kFiltroRegistroLinha2 = QStringLiteral(
    "substring(ndesp from 2 for 1) = '1' and ( substring(ndesp from 5 for 2) in "
    "( '04' , '06' , '07' , '08' , '10' , '11' , '12' , '13' , '14' , '15' , '16', '17', '94', '96'  ) "
    " or (substring(ndesp from 5 for 2) in ('91','92') ) ) and ORGAO in (select CODIGO from TBORGAO where "
    "substring(UND_GESTORA from 1 for 1) not in ('1', 'C'))");

} // namespace

TEST_F(SiaiAnoGerado, ThePersonnelLinesOfAUnitFollowTheCourtsSelection)
{
    banco().execute(QStringLiteral("update or insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, "
                                   "UND_GESTORA, INCORPORADO) values ('09901', 'CAMARA TESTE', 1, 'N', '1', 'C099', "
                                   "'N') matching (CODIGO)"));
    empenhar(99000001, "3190110000", "001", "052020");
    liquidar(99000001, 99000001, "052020", 100000);
    liquidar(99000002, 99000001, "062020", 20000);
    // Reversed in its own month: June adds nothing.
    banco().execute(
        QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, "
                       "MMAA, MOTIVO, DATACAD, OPERADOR) values (99000001, 99000001, '09901', 99000002, "
                       "99000002, '2020-06-02', 200, '062020', 'TESTE', '2020-06-02', '52998224725')"));
    empenhar(99000002, "3190010000", "410", "052020");
    liquidar(99000003, 99000002, "072020", 10000);
    empenhar(99000003, "3190010000", "001", "052020");
    liquidar(99000004, 99000003, "072020", 5000);
    // Court decisions: payrolls of April 2020 and December 2019 are before
    // the window (year first); June 2020's is not.
    empenhar(99000004, "3190910000", "001", "052020", "042020");
    liquidar(99000005, 99000004, "082020", 3000);
    empenhar(99000005, "3190910000", "001", "052020", "122019");
    liquidar(99000006, 99000005, "082020", 4000);
    empenhar(99000006, "3190910000", "001", "052020", "062020");
    liquidar(99000007, 99000006, "082020", 90000);
    // The registry's part of line 13 has no payroll bound.
    banco().execute(QStringLiteral("insert into TBDESPESAEXERCANT (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                                   "FONTE, MMAA, VALOR, VALOR_LIQ) values ('09901', '01', '031', '0001', '2001', "
                                   "'3190910000', '001', '092020', 7, 7)"));

    const auto meses = mesesJanelaRCL(QStringLiteral("052020"));
    const LinhasPessoalSiai l =
        montarLinhasPessoalSiai(banco(), {QStringLiteral("C099"), QStringLiteral("052020")}, meses);
    const auto em = [&](int linha, int m) { return l.linhas.at(linha)[mes(m)].cents(); };
    EXPECT_EQ(em(2, 5), 100000);
    EXPECT_EQ(em(2, 6), 0);
    EXPECT_EQ(em(6, 7), 15000);
    EXPECT_EQ(em(7, 7), 15000);
    EXPECT_EQ(em(15, 7), 10000); // fontes 410 and 420 only
    EXPECT_EQ(em(13, 8), 7000);
    EXPECT_EQ(em(13, 9), 700);
    EXPECT_EQ(em(2, 9), 700); // line 2's registry part takes elements 91 and 92
    EXPECT_EQ(l.linhas.at(2)[12].cents(), 100700);
    for (const auto& [codigo, v] : l.linhas) {
        EXPECT_TRUE(v[13].isZero()) << codigo;
        Currency soma;
        for (std::size_t k = 0; k < 12; ++k)
            soma += v[k];
        EXPECT_EQ(v[12], soma) << codigo;
    }
    for (std::size_t k = 0; k < 14; ++k) {
        EXPECT_EQ(l.linhas.at(1)[k], l.linhas.at(2)[k] + l.linhas.at(6)[k] + l.linhas.at(10)[k]) << k;
        EXPECT_EQ(l.linhas.at(11)[k],
                  l.linhas.at(12)[k] + l.linhas.at(13)[k] + l.linhas.at(14)[k] + l.linhas.at(15)[k]);
        EXPECT_EQ(l.linhas.at(17)[k], l.linhas.at(1)[k] - l.linhas.at(11)[k]) << k;
    }
    EXPECT_EQ(l.despesaTotal, l.linhas.at(17)[12]);
    // One line alone is the same line.
    EXPECT_EQ(GerarSIAI_Anexo15_LinhaPessoal(banco(), {QStringLiteral("C099"), QStringLiteral("052020")}, 13, meses),
              l.linhas.at(13));

    // Each edition: 2019 selects as 2020; 2018 has no extra conditions, so
    // every court decision counts in line 13 and line 2's registry part
    // takes its own elements only.
    const struct {
        int ano;
        std::int64_t linha13Agosto, linha2Setembro;
    } edicoes[] = {{2018, 97000, 0}, {2019, 7000, 700}, {2020, 7000, 700}};
    for (const auto& c : edicoes) {
        const LinhasPessoalSiai le = montarLinhasPessoalSiai(
            banco(), {QStringLiteral("C099"), QStringLiteral("052020")}, meses, edicaoAnexo15Siai(c.ano));
        EXPECT_EQ(le.linhas.at(13)[mes(8)].cents(), c.linha13Agosto) << c.ano;
        EXPECT_EQ(le.linhas.at(2)[mes(9)].cents(), c.linha2Setembro) << c.ano;
        EXPECT_EQ(le.linhas.at(15)[mes(7)].cents(), 10000) << c.ano;
    }

    // A window from July of last year reads those months from the registry.
    banco().execute(QStringLiteral("insert into TBDESPESAEXERCANT (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                                   "FONTE, MMAA, VALOR, VALOR_LIQ) values ('09901', '01', '031', '0001', '2001', "
                                   "'3190110000', '001', '082019', 12.34, 12.34)"));
    for (int ano : {2018, 2019, 2020}) {
        const auto julho = montarLinhasPessoalSiai(banco(), {QStringLiteral("C099"), QStringLiteral("072019")},
                                                   mesesJanelaRCL(QStringLiteral("072019")), edicaoAnexo15Siai(ano));
        EXPECT_EQ(julho.linhas.at(2)[1].cents(), 1234) << ano;
        EXPECT_EQ(julho.linhas.at(2)[10].cents(), 100000) << ano; // May 2020
    }

    // A quote in the unit code is a value like any other.
    const LinhasPessoalSiai aspas =
        montarLinhasPessoalSiai(banco(), {QStringLiteral("C0'9"), QStringLiteral("052020")}, meses);
    EXPECT_TRUE(aspas.linhas.at(1)[12].isZero());

    banco().execute(QStringLiteral("delete from TBESTORNOLIQ where CODIGO = 99000001"));
    banco().execute(QStringLiteral("delete from TBLIQUIDACAO where CODIGO >= 99000001"));
    banco().execute(QStringLiteral("delete from TBEMPENHO where NEMP >= 99000001"));
    banco().execute(QStringLiteral("delete from TBDESPESAEXERCANT where ORGAO = '09901'"));
}

TEST_F(SiaiAnoGerado, TheAnnexesOfTheYearMatchTheJournalAndReport802)
{
    QTemporaryDir dir;
    ExecucaoSiai e(banco(), ctx());
    e.valores().pasta = dir.path();
    e.valores().codigoUnidade = QStringLiteral("P038");
    QSet<QString> marcadas{QStringLiteral("CheckBox15"), QStringLiteral("CheckBox19")};
    const ResultadoGeracaoSiai r = e.gerar(marcadas);
    ASSERT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
    ASSERT_EQ(r.arquivos.size(), 2);
    const QString periodo = e.valores().periodo();

    // Annex 15: line 2 month by month against the court's selection.
    const QString a15 = dir.filePath(QStringLiteral("A15_%1.TXT").arg(periodo));
    lerArquivoTabelado(a15, {{"0A15_", 219, 0}, {"1 ", 219, 12}, {"2 ", 219, 12}, {"9", 219, 0}});
    const QStringList l15 = linhasArquivo(a15);
    ASSERT_EQ(l15.size(), 27);
    ASSERT_EQ(l15[1].left(4), QStringLiteral("1 2 "));
    const auto meses =
        mesesJanelaRCL(lerParametrosRREO(banco(), ctx().CompetenciaAtual).texto(QStringLiteral("AN_INICIO")));
    Currency total;
    for (std::size_t k = 0; k < 12; ++k) {
        const db::Params p{{QStringLiteral("mes"), meses[k]},
                           {QStringLiteral("anomes"), meses[k].mid(2, 4) + meses[k].left(2)}};
        const Currency esperado =
            banco().value(kSqlLinha2.arg(QStringLiteral("TBLIQUIDACAO"), kFiltroLinha2), p).asCurrency() -
            banco().value(kSqlLinha2.arg(QStringLiteral("TBESTORNOLIQ"), kFiltroLinha2), p).asCurrency() +
            banco()
                .value(
                    QStringLiteral("select coalesce(sum(VALOR_LIQ), 0) from TBDESPESAEXERCANT where MMAA = :mes and %1")
                        .arg(kFiltroRegistroLinha2),
                    {{QStringLiteral("mes"), meses[k]}})
                .asCurrency();
        EXPECT_EQ(valorNaLinha(l15[1], 12 + int(k) * 14), esperado) << meses[k].toStdString();
        total += esperado;
    }
    EXPECT_FALSE(total.isZero());
    EXPECT_EQ(valorNaLinha(l15[1], 180), total);

    // Annex 19 (executive unit): each detail is its 802 row, column by column.
    const QString a19 = dir.filePath(QStringLiteral("A19_%1.TXT").arg(periodo));
    lerArquivoTabelado(a19, {{"0A19_", 160, 0}, {"1 ", 404, 12}, {"9", 391, 0}});
    const QStringList l19 = linhasArquivo(a19);
    db::Query q(banco());
    q.setSql(QStringLiteral("select SIT, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, VALOR07, VALOR08, "
                            "VALOR09, VALOR10 from TBREL_CONTABIL where RELATORIO = 802 and OPERADOR = :o "
                            "order by SEQUENCIA"));
    q.bind(QStringLiteral("o"), ctx().CpfOperador);
    q.open();
    int i = 1;
    bool algum = false;
    for (; !q.eof(); q.next(), ++i) {
        ASSERT_LT(i, l19.size());
        EXPECT_EQ(l19[i].mid(2, 2), q.field(0).asString());
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(valorNaLinha(l19[i], 12 + k * 14), q.field(1 + k).asCurrency()) << i << " " << k;
            algum = algum || !q.field(1 + k).asCurrency().isZero();
        }
    }
    EXPECT_TRUE(algum);
    EXPECT_EQ(l19.size(), i + 4); // the three totals and the trailer

    // The 2019 edition, then the 2020 one: the same file as 2020 alone (but the header's time).
    const QString a2019 = dir.filePath(QStringLiteral("A15_2019.TXT")),
                  a2020 = dir.filePath(QStringLiteral("A15_2020.TXT"));
    GerarSIAI_Anexo15_DespesaPessoal_2019(banco(), e.valores(), a2019);
    GerarSIAI_Anexo15_DespesaPessoal_2020(banco(), e.valores(), a2020);
    const QStringList l2019 = linhasArquivo(a2019), l2020 = linhasArquivo(a2020);
    ASSERT_EQ(l2019.size(), 19);
    EXPECT_EQ(l2019.mid(1, 17), l15.mid(1, 17));
    EXPECT_EQ(l2020, l15);
}

TEST_F(SiaiAnoGerado, The2018CashAnnexIsTheSameAfterThePersonnelOneAndTheOperatorsRowsOnly)
{
    QTemporaryDir dir;
    ExecucaoSiai e(banco(), ctx());
    e.valores().codigoUnidade = QStringLiteral("P038");
    ValoresSiai v = e.valores();
    v.momento = QDateTime(QDate(2020, 7, 3), QTime(14, 5, 9));
    // Another operator's rows of report 802 stay out of the file.
    banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, OPERADOR, SEQUENCIA, TIPO, SIT, VALOR01) "
                                   "values (802, '11144477735', 1, '0001', '99', 123)"));
    const QString sozinho = dir.filePath(QStringLiteral("sozinho.TXT")),
                  depois = dir.filePath(QStringLiteral("depois.TXT"));
    GerarSIAI_Anexo19_DisponibilidadeCaixa_2018(banco(), v, sozinho);
    GerarSIAI_Anexo15_DespesaPessoal_2018(banco(), v, dir.filePath(QStringLiteral("A15.TXT")));
    GerarSIAI_Anexo19_DisponibilidadeCaixa_2018(banco(), v, depois);
    banco().execute(QStringLiteral("delete from TBREL_CONTABIL where OPERADOR = '11144477735'"));
    const QStringList a = linhasArquivo(sozinho);
    EXPECT_EQ(a, linhasArquivo(depois));
    lerArquivoTabelado(sozinho, {{"0A19_", 160, 0}, {"1 ", 390, 12}, {"9", 391, 0}});
    ASSERT_EQ(a.size(), 19);
    for (const QString& r : a)
        EXPECT_NE(r.mid(2, 2), QStringLiteral("99"));
    // "1 17" is "1 01" + "1 14", column by column, and the builder's rows.
    Currency soma;
    for (int k = 0; k < 9; ++k) {
        const int inicio = 12 + k * 14;
        EXPECT_EQ(valorNaLinha(a[17], inicio), valorNaLinha(a[15], inicio) + valorNaLinha(a[16], inicio)) << k;
        soma += valorNaLinha(a[17], inicio).abs();
    }
    EXPECT_FALSE(soma.isZero());
    EXPECT_EQ(valorNaLinha(a[17], 12),
              banco()
                  .value(QStringLiteral("select sum(VALOR06) from TBREL_CONTABIL where RELATORIO = 802 and OPERADOR = "
                                        ":o and TIPO in ('0001', '0002')"),
                         {{QStringLiteral("o"), ctx().CpfOperador}})
                  .asCurrency());
}

namespace {

// The lines of the net expense (17 = 2 + 6 + 10 - 12 - 13 - 14 - 15) as the
// court's table selects them for 2020, each over the commitment (`e.`) and
// over the earlier-year registry (`r.`): the element list, what widens or
// narrows it and the fontes 410 and 420 only.
struct LinhaLiquidaPessoal {
    int sinal;
    const char* elementos;
    const char* empenho;
    const char* registro;
    bool vinculadas;
};
const LinhaLiquidaPessoal kLinhasLiquidaPessoal[] = {
    {1, "'04','06','07','08','10','11','12','13','14','15','16','17','94','96'",
     " or (substring(X.NDESP from 5 for 2) = '91' and X.SUBELEMENTO_STN in ('00','01','02','08','11','14','17','20',"
     "'25','26','27','51','52','53','54','97','99')) or (substring(X.NDESP from 1 for 6) = '319092' and "
     "X.SUBELEMENTO_STN in ('00','04','05','07','11','12','13','16','17','91','94','96','98')) or "
     "substring(X.NDESP from 1 for 6) = '319192'",
     " or substring(X.NDESP from 5 for 2) in ('91','92')", false},
    {1, "'01','03','05'",
     " or (substring(X.NDESP from 5 for 2) = '91' and X.SUBELEMENTO_STN in ('09','10','12','13','15','16','18','19',"
     "'23','24','28','29','30','31','36','37')) or (substring(X.NDESP from 1 for 6) = '319092' and "
     "X.SUBELEMENTO_STN in ('01','03','59'))",
     "", false},
    {1, "'34'", "", "", false},
    {-1, "'94'", "", "", false},
    // Court decisions and earlier exercises of payrolls before January 2020.
    {-1, "'91'", " and substring(X.MMAAFOLHA from 3 for 4) || substring(X.MMAAFOLHA from 1 for 2) < '202001'", "",
     false},
    {-1, "'92'", " and substring(X.MMAAFOLHA from 3 for 4) || substring(X.MMAAFOLHA from 1 for 2) < '202001'", "",
     false},
    {-1, "'01','03','05'", "", "", true},
};

QString filtroLinhaPessoal(const char* alias, const char* elementos, const char* condicao, bool vinculadas)
{
    QString f = QStringLiteral("substring(X.NDESP from 2 for 1) = '1' and (substring(X.NDESP from 5 for 2) in (%1)%2) "
                               "and X.ORGAO in (select CODIGO from TBORGAO where substring(UND_GESTORA from 1 for 1) "
                               "not in ('1', 'C'))")
                    .arg(QString::fromLatin1(elementos), QString::fromLatin1(condicao));
    if (vinculadas)
        f += QStringLiteral(" and X.FONTE in ('410', '420')");
    return f.replace(QStringLiteral("X."), QString::fromLatin1(alias) + u'.');
}

// The executive's net personnel expense of 2020: liquidations less
// reversals of each line's commitments, from the commitment's month on,
// plus the registry's amounts of the year.
Currency despesaLiquidaPessoal2020(db::Database& banco)
{
    const QString movimento = QStringLiteral(
        "select coalesce(sum(l.VALOR), 0) from %1 l join TBEMPENHO e on e.NEMP = l.EMPENHO where "
        "substring(l.MMAA from 3 for 4) = '2020' and substring(e.MMAA from 3 for 4) || substring(e.MMAA from 1 for 2) "
        "<= substring(l.MMAA from 3 for 4) || substring(l.MMAA from 1 for 2) and %2");
    Currency total;
    for (const LinhaLiquidaPessoal& linha : kLinhasLiquidaPessoal) {
        const QString empenho = filtroLinhaPessoal("e", linha.elementos, linha.empenho, linha.vinculadas);
        const Currency valor =
            banco.value(movimento.arg(QStringLiteral("TBLIQUIDACAO"), empenho)).asCurrency() -
            banco.value(movimento.arg(QStringLiteral("TBESTORNOLIQ"), empenho)).asCurrency() +
            banco
                .value(QStringLiteral("select coalesce(sum(r.VALOR_LIQ), 0) from TBDESPESAEXERCANT r where "
                                      "substring(r.MMAA from 3 for 4) = '2020' and %1")
                           .arg(filtroLinhaPessoal("r", linha.elementos, linha.registro, linha.vinculadas)))
                .asCurrency();
        total += linha.sinal * valor;
    }
    return total;
}

} // namespace

// December 2020 on a copy of the small generated year: the window is the
// whole year.
class Anexo15Dezembro : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(11);
        p.ano = 2020;
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-siai-dezembro.fdb"), p);
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    void SetUp() override
    {
        ContextoTrabalho& c = ctx();
        c.CpfOperador = QStringLiteral("52998224725");
        c.AnoExercicio = QStringLiteral("2020");
        c.CompetenciaAtual = QStringLiteral("122020");
        c.VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
        c.UnidadeGestora = QStringLiteral("201001");
        c.GrupoTrabalho = 0;
        c.CaminhoGeracao.clear();
        c.NivelAcesso = 1;
    }

    // "Gerar" with box 15 ticked into `pasta`; the file's lines.
    static QStringList anexo15(const QString& pasta)
    {
        ExecucaoSiai e(BancoAno(), ctx());
        e.valores().pasta = pasta;
        e.valores().codigoUnidade = QStringLiteral("P038");
        QSet<QString> marcadas{QStringLiteral("CheckBox15")};
        const ResultadoGeracaoSiai r = e.gerar(marcadas);
        EXPECT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("A15_%1.TXT").arg(e.valores().periodo()));
        lerArquivoTabelado(arquivo, {{"0A15_", 219, 0}, {"1 ", 219, 12}, {"2 ", 219, 12}, {"9", 219, 0}});
        return linhasArquivo(arquivo);
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
};
std::unique_ptr<TempProgramFolder> Anexo15Dezembro::pasta_;

TEST_F(Anexo15Dezembro, TheTotalIsTheYearsLiquidatedExpenseWithAPersonnelCommitmentLeftUnliquidated)
{
    QTemporaryDir dir;
    const QString antes = dir.filePath(QStringLiteral("antes")), depois = dir.filePath(QStringLiteral("depois"));
    ASSERT_TRUE(QDir().mkpath(antes) && QDir().mkpath(depois));
    const QStringList a = anexo15(antes);

    // A commitment of the executive's payroll in December, typed in the
    // commitment window (by the reduced code of an appropriation whose
    // balance the lookup shows large enough, the fields it leaves to the
    // operator, "Gravar") and never liquidated.
    ScriptedInteraction ui;
    const Currency valor = Currency::fromCents(123456);
    db::Query dotacoes(BancoAno());
    dotacoes.setSql(QStringLiteral(
        "select d.SEQUENCIA, o.GRUPO_CONT from TBLOADESPESAS d join TBORGAO o on o.CODIGO = d.ORGAO where d.ANOLOA = "
        "'2020' and d.NDESP starting with '3190' and substring(o.UND_GESTORA from 1 for 1) not in ('1', 'C') "
        "order by d.SEQUENCIA"));
    dotacoes.open();
    Empenho e;
    EstadoEmpenho estado;
    for (; !dotacoes.eof(); dotacoes.next()) {
        ctx().GrupoTrabalho = dotacoes.field(1).asInt();
        e = Empenho{};
        e.DATA = QDate(2020, 12, 28);
        estado = EstadoEmpenho{};
        if (localizarDotacao(BancoAno(), ContextoEmpenho::atual(), e, estado, BuscaDotacao::PorCodigo,
                             dotacoes.field(0).asString())
                .saldoFicha >= valor)
            break;
    }
    ASSERT_FALSE(dotacoes.eof()) << "the generated year has no executive appropriation of 3190 with a balance";
    // Nothing of the year sent to the court yet, whatever a window opened before set.
    ctx().DataEnvioTCE.clear();
    ctx().DataProcessamento.clear();
    const ContextoEmpenho c = ContextoEmpenho::atual();
    estado.tipoCredorFornecedor = e.TPCREDOR;
    if (e.FORNECEDOR.isEmpty()) // the entity is no creditor of the year: its organ's unit's, as its payroll's
        e.FORNECEDOR = BancoAno()
                           .value(QStringLiteral("select u.CNPJ from TBORGAO o join TBEMPRESA u on u.UND_GESTORA = "
                                                 "o.UND_GESTORA where o.CODIGO = :o"),
                                  {{"o", e.ORGAO}})
                           .asString();
    e.MMAAFOLHA = QStringLiteral("122020");
    e.TPSERVICO = 1;
    e.VALOR = valor;
    e.HISTORICO = QStringLiteral("FOLHA DE PAGAMENTO COMPLEMENTAR DE DEZEMBRO ").leftJustified(120, u'X');
    if (e.SUBELEMENTO_STN.isEmpty() && !estado.listaSubelementoStnVazia)
        e.SUBELEMENTO_STN = subelementosStn(BancoAno(), e.natureza()).front();
    if (BancoAno()
            .value(QStringLiteral("select count(*) from TBTPSERVICODESP where CODIGO = :c"), {{"c", e.TPSERVICO}})
            .asInteger() == 0) {
        // Registered through the "..." beside the service type.
        Registry servicos(registroServicoDesp());
        servicos.abrir();
        ASSERT_TRUE(servicos.incluir());
        servicos.definir(QStringLiteral("CODIGO"), e.TPSERVICO);
        servicos.definir(QStringLiteral("DESCRICAO"), QStringLiteral("FOLHA DE PAGAMENTO"));
        ui.yes();
        ASSERT_TRUE(servicos.gravar()) << ui.messages().join(u'|').toStdString();
    }
    ui.yes();
    ASSERT_TRUE(GravacaoEmpenho(BancoAno(), c).gravar(e, estado)) << ui.messages().join(u'|').toStdString();

    const QStringList d = anexo15(depois);
    ASSERT_EQ(d.size(), 27);
    // Line 17 is record 17; line 22, the total personnel expense, record 22.
    ASSERT_EQ(d[17].left(4), QStringLiteral("1 17"));
    ASSERT_EQ(d[22].left(4), QStringLiteral("2 22"));
    // (a): the net expense liquidated in the twelve months; (b): the restos a
    // pagar não processados, a column the court's file carries as zero.
    const Currency liquidada = despesaLiquidaPessoal2020(BancoAno());
    const Currency naoProcessados{};
    EXPECT_FALSE(liquidada.isZero());
    EXPECT_EQ(valorNaLinha(d[17], 12 + 12 * 14), liquidada);
    EXPECT_EQ(valorNaLinha(d[17], 12 + 13 * 14), naoProcessados);
    EXPECT_EQ(valorNaLinha(d[22], 12), liquidada + naoProcessados);
    // The commitment left unliquidated changes no line.
    ASSERT_EQ(a.size(), d.size());
    EXPECT_EQ(a.mid(1), d.mid(1));
}

} // namespace tavrin::test
