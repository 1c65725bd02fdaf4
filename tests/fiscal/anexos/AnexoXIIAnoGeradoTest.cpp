// Anexo XII over the small generated year (12/2021, and a 2019 year for
// the earlier edition): the revenue base and the health expense against
// statements written out here, and the amount applied against its own
// lines.
#include "ConferenciaAno.h"
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "TempProgramFolder.h"
#include "core/Contexto.h"
#include "fiscal/anexos/AnexoXII_Saude.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Kind-1 receipts net of their reversals, up to the competência, of the
// codes of the LC 141 base (taxes and the constitutional transfers).
const QString kSqlBaseLC141 = QStringLiteral(R"(
select coalesce(sum(case when TPLANCAMENTO = 1 then VALOR else -VALOR end), 0)
  from TBCAIXA
 where RD = 1 and OE = 1 and TIPO_LAN_REC = 1 and TPLANCAMENTO in (1, 2) and MMAA <= :c
   and CODRECEITA in (select CODIGO from TBRECEITA where VERSAO = :v
                       and (CODIGOSTN starting with '1118011' or CODIGOSTN starting with '1118014'
                            or CODIGOSTN starting with '1118023' or CODIGOSTN starting with '1113'
                            or CODIGOSTN starting with '17180121' or CODIGOSTN starting with '17180151'
                            or CODIGOSTN starting with '17180611' or CODIGOSTN starting with '17280111'
                            or CODIGOSTN starting with '17280121' or CODIGOSTN starting with '17280131'
                            or CODIGOSTN starting with '172802')))");
// Função-10 commitments of fonte 211 (goal types above '1') net of their annulments.
const QString kSqlEmpenhadoASPS = QStringLiteral(R"(
select (select coalesce(sum(VALOR), 0) from TBEMPENHO
         where MMAA <= :c and FUNCAO = '10' and FONTE = '211' and TPMETA > '1')
     - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
         where a.MMAA <= :c and e.MMAA <= :c and e.FUNCAO = '10' and e.FONTE = '211' and e.TPMETA > '1')
  from RDB$DATABASE)");
// Função-10 commitments net of their annulments, of every resource; %1
// narrows the commitments (the goal type of the 2020 and 2021 editions).
const QString kSqlEmpenhadoSaude = QStringLiteral(R"(
select (select coalesce(sum(VALOR), 0) from TBEMPENHO where MMAA <= :c and FUNCAO = '10' %1)
     - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
         where a.MMAA <= :c and e.MMAA <= :c and e.FUNCAO = '10' %2)
  from RDB$DATABASE)");

class AnexoXIIAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-anexo-xii.fdb"), p);
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};
std::unique_ptr<TempProgramFolder> AnexoXIIAnoGerado::pasta_;

class AnexoXIIAnoGerado2019 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(13);
        p.ano = 2019;
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-anexo-xii-2019.fdb"), p);
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};
std::unique_ptr<TempProgramFolder> AnexoXIIAnoGerado2019::pasta_;

} // namespace

TEST_F(AnexoXIIAnoGerado, BaseAndExpenseEqualIndependentSums)
{
    const gerador::ResultadoConferencia conferencia = gerador::conferirAno(BancoAno(), 2021);
    EXPECT_TRUE(conferencia.ok()) << conferencia.falhas.join(u'\n').toStdString();
    const QString c = QStringLiteral("122021");
    ctx().CpfOperador = QStringLiteral("52998224725");
    ctx().CompetenciaAtual = c;
    ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set BM_FIM = :f"), {{"f", c}});
    const ResultadoAnexoXII r = GerarAnexoXII(BancoAno(), contextoAnexoAtual(BancoAno()), EdicaoRREO::E2021);
    ASSERT_EQ(r.linhas.tamanho(), 108);
    const LinhasAnexo& ls = r.linhas;

    const Currency base =
        BancoAno().value(kSqlBaseLC141, {{"c", c}, {"v", gerador::kVersaoReceitaFiscal}}).asCurrency();
    EXPECT_FALSE(base.isZero());
    EXPECT_EQ(ls.achar(QStringLiteral("III")).v(7), base);
    EXPECT_EQ(ls.achar(QStringLiteral("III")).v(7),
              ls.achar(QStringLiteral("I")).v(7) + ls.achar(QStringLiteral("II")).v(7));

    const Currency empenhado = BancoAno().value(kSqlEmpenhadoASPS, {{"c", c}}).asCurrency();
    EXPECT_FALSE(empenhado.isZero());
    EXPECT_EQ(ls.achar(QStringLiteral("XI")).v(3), empenhado);
    // The generated Covid commitment (goal type '1') stays out.
    const Currency comCovid = BancoAno()
                                  .value(QStringLiteral("select sum(VALOR) from TBEMPENHO where MMAA <= :c and "
                                                        "FUNCAO = '10' and FONTE = '211'"),
                                         {{"c", c}})
                                  .asCurrency();
    EXPECT_GT(comCovid, empenhado);
    EXPECT_FALSE(ls.achar(QStringLiteral("X")).v(3).isZero()); // subfunção 122

    for (const int k : {5, 7, 9})
        EXPECT_EQ(ls.achar(QStringLiteral("XVI")).v(k),
                  ls.achar(QStringLiteral("XII")).v(k) - ls.achar(QStringLiteral("XIII")).v(k) -
                      ls.achar(QStringLiteral("XIV")).v(k) - ls.achar(QStringLiteral("XV")).v(k))
            << k;
    // December hands over the committed column.
    EXPECT_EQ(r.valores.TotalASPSAnexoXII, ls.achar(QStringLiteral("XVI")).v(5));
    EXPECT_EQ(r.valores.PercentualASPSAnexoXII, ls.achar(QStringLiteral("PERCENT")).v(5));
    EXPECT_GE(r.valores.PercentualASPSAnexoXII, Currency::fromUnits(15)); // the generated year meets the minimum
    // The three earlier exercises of the restos a pagar.
    for (const char* ref : {"RP-1", "RP-2", "RP-3"})
        EXPECT_FALSE(ls.achar(QString::fromLatin1(ref)).v(0).isZero()) << ref;

    // XLVII: função 10 of every resource and função 211 outside it, goal
    // types above '1'.
    const Currency total =
        BancoAno()
            .value(kSqlEmpenhadoSaude.arg(QStringLiteral("and TPMETA > '1'"), QStringLiteral("and e.TPMETA > '1'")),
                   {{"c", c}})
            .asCurrency();
    const Currency outras =
        BancoAno()
            .value(QStringLiteral("select (select coalesce(sum(VALOR), 0) from TBEMPENHO where MMAA <= :c and FUNCAO "
                                  "<> '10' and FONTE = '211' and TPMETA > '1') - (select coalesce(sum(a.VALOR), 0) "
                                  "from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO where a.MMAA <= :c and "
                                  "e.MMAA <= :c and e.FUNCAO <> '10' and e.FONTE = '211' and e.TPMETA > '1') from "
                                  "RDB$DATABASE"),
                   {{"c", c}})
            .asCurrency();
    EXPECT_EQ(ls.achar(QStringLiteral("XLVII")).v(3), total + outras);
    EXPECT_EQ(ls.achar(QStringLiteral("XLVII")).v(3),
              ls.achar(QStringLiteral("XI")).v(3) + ls.achar(QStringLiteral("XXXIX")).v(3));
    EXPECT_FALSE(ls.achar(QStringLiteral("XXXIX")).v(3).isZero());
    // The SUS receipts of resources 214 and 215, less their reversals.
    const Currency sus = BancoAno()
                             .value(QStringLiteral("select coalesce(sum(case when TPLANCAMENTO = 1 then VALOR else "
                                                   "-VALOR end), 0) from TBCAIXA where RD = 1 and OE = 1 and "
                                                   "TIPO_LAN_REC = 1 and MMAA <= :c and TPPAGO in ('214', '215') and "
                                                   "CODRECEITA in (select CODIGO from TBRECEITA where VERSAO = :v and "
                                                   "CODIGOSTN starting with '17181011')"),
                                    {{"c", c}, {"v", gerador::kVersaoReceitaFiscal}})
                             .asCurrency();
    EXPECT_FALSE(sus.isZero());
    EXPECT_GE(ls.achar(QStringLiteral("XXX")).v(7), sus);
}

// The 2019 edition over a generated 2019 year in December: line IV against
// the função-10 commitments of every resource and goal type, III against
// the base, and VI = IV - V.
TEST_F(AnexoXIIAnoGerado2019, EarlierEditionEqualsIndependentSums)
{
    const QString c = QStringLiteral("122019");
    ctx().CpfOperador = QStringLiteral("52998224725");
    ctx().CompetenciaAtual = c;
    ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set BM_FIM = :f"), {{"f", c}});
    const ResultadoAnexoXII r = GerarAnexoXII(BancoAno(), contextoAnexoAtual(BancoAno()), EdicaoRREO::E2019);
    ASSERT_EQ(r.linhas.tamanho(), 79);
    const LinhasAnexo& ls = r.linhas;

    const Currency empenhado = BancoAno().value(kSqlEmpenhadoSaude.arg(QString(), QString()), {{"c", c}}).asCurrency();
    EXPECT_FALSE(empenhado.isZero());
    EXPECT_EQ(ls.achar(QStringLiteral("IV")).v(2), empenhado);
    const Currency base =
        BancoAno().value(kSqlBaseLC141, {{"c", c}, {"v", gerador::kVersaoReceitaFiscal}}).asCurrency();
    EXPECT_FALSE(base.isZero());
    EXPECT_EQ(ls.achar(QStringLiteral("III")).v(2), base);
    for (const int k : {0, 1, 2, 4, 9})
        EXPECT_EQ(ls.achar(QStringLiteral("VI")).v(k),
                  ls.achar(QStringLiteral("IV")).v(k) - ls.achar(QStringLiteral("V")).v(k))
            << k;
    // December hands over the committed column.
    EXPECT_EQ(r.valores.TotalASPSAnexoXII, ls.achar(QStringLiteral("VI")).v(2));
    EXPECT_EQ(r.valores.PercentualASPSAnexoXII, ls.achar(QStringLiteral("VII")).v(0));
    EXPECT_GE(r.valores.PercentualASPSAnexoXII, Currency::fromUnits(15)); // the generated year meets the minimum
    // The função-10 TOTAL by subfunção is line IV's committed amount.
    EXPECT_EQ(ls.linhas().back().v(2), empenhado);

    // The restos of ASPS inscribed in 2018, less their unliquidated cancellations.
    const QString restos = QStringLiteral("(select NEMP from TBRESTOSAPG where ANO = '2018' and FUNCAO = '10' and "
                                          "FONTE = '211' and VALOR_RP_NP > 0 and substring(NDESP from 1 for 6) not in "
                                          "('319001', '319003'))");
    const Currency inscritos =
        BancoAno()
            .value(QStringLiteral("select coalesce(sum(VALOR_RP_NP), 0) from TBRESTOSAPG where NEMP in %1 and ANO = "
                                  "'2018'")
                       .arg(restos))
            .asCurrency();
    const Currency cancelados =
        BancoAno()
            .value(QStringLiteral("select coalesce(sum(VALOR), 0) from TBCANCEL_RESTOS where LIQUIDADO = 'N' and ANO "
                                  "= '2018' and NEMP in %1")
                       .arg(restos))
            .asCurrency();
    const LinhaAnexo& de2018 = ls.linhas().at(50);
    EXPECT_EQ(de2018.desc1, QStringLiteral("Inscritos em 2018"));
    EXPECT_FALSE(inscritos.isZero());
    EXPECT_EQ(de2018.v(0), inscritos);
    EXPECT_EQ(de2018.v(1), cancelados);
}

} // namespace tavrin::test
