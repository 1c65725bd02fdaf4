// The six annexes over the small generated year after the monthly update of
// December: their totals equal the sums of the stored columns and each
// statement closes on itself.
#include "GeradorAno.h"
#include "AnosGeradosTeste.h"
#include "PdfTools.h"
#include "TempProgramFolder.h"

#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "planning/EmissaoLOA.h"
#include "report/DbRowSources.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "statements/lei4320/BalancosLei4320.h"
#include "statements/lei4320/PassosLei4320.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

const QString kCpfOperador = QStringLiteral("52998224725");

class AnoGeradoLei4320 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-lei4320.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
        atualizacao::ParametrosAtualizacao p;
        p.competencia = QStringLiteral("122021");
        p.indiceEscopo = atualizacao::ComIncorporacoes;
        p.grupoTrabalho = 1;
        atualizacao::AtualizacaoMensal run(BancoAno(), p);
        const auto r = run.executar();
        ASSERT_TRUE(r.concluida) << r.mensagem.toStdString();
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().CpfOperador = kCpfOperador;
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    static db::Database& banco() { return BancoAno(); }
    static Currency soma(const QString& sql) { return banco().value(sql).asCurrency(); }
    // Sum of a value column over the operator's rows of the code that pass `filtro` (an SQL condition).
    static Currency somaLinhas(const QString& rel, const QString& coluna,
                               const QString& filtro = QStringLiteral("1 = 1"))
    {
        return banco()
            .value(QStringLiteral("select coalesce(sum(%1), 0) from TBREL01 where REL = :rel and OPERADOR = :op and %2")
                       .arg(coluna, filtro),
                   {{"rel", rel}, {"op", kCpfOperador}})
            .asCurrency();
    }
    static Currency valor(const QString& rel, const QString& chave, const QString& coluna)
    {
        return banco()
            .value(QStringLiteral("select %1 from TBREL01 where REL = :rel and OPERADOR = :op and REFERENCIA1 = :k")
                       .arg(coluna),
                   {{"rel", rel}, {"op", kCpfOperador}, {"k", chave}})
            .asCurrency();
    }
    // The print of the step over the operator's rows, as text.
    static QString impresso(int passo, const QString& rel)
    {
        for (const PassoLei4320& p : passosLei4320())
            if (p.numero == passo) {
                auto layout = p.layout();
                db::Query l(banco());
                l.setSql(
                    QStringLiteral("select * from TBREL01 where REL = :rel and OPERADOR = :op order by TIPO, SIT"));
                l.bind(QStringLiteral("rel"), rel);
                l.bind(QStringLiteral("op"), kCpfOperador);
                l.open();
                layout->setRows(report::copyRows(l));
                QTemporaryDir dir;
                const QString arquivo = dir.filePath(QStringLiteral("a.pdf"));
                gravarPDFLOA(*layout, arquivo);
                return pdfText(arquivo);
            }
        return {};
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};

std::unique_ptr<TempProgramFolder> AnoGeradoLei4320::pasta_;

const QString kCategorias = QStringLiteral("substring(REFERENCIA1 from 2 for 9) = '000000000'");

} // namespace

TEST_F(AnoGeradoLei4320, TheBudgetBalanceSheetsEqualTheStoredRevenueAndExpenseSums)
{
    GerarAnexo12_BalancoOrcamentarioRPPS(banco(), QStringLiteral("417"), QStringLiteral("2021"), kCpfOperador);
    const QString categorias =
        QStringLiteral(" from TBRECFOR where CODIGO in ('1000000000', '2000000000', '7000000000', '9000000000')");
    const Currency r1 = soma(QStringLiteral("select coalesce(sum(VALORLEI), 0)") + categorias);
    const Currency r2 = soma(QStringLiteral("select coalesce(sum(VALORATMES), 0)") + categorias);
    EXPECT_FALSE(r2.isZero());
    EXPECT_EQ(somaLinhas(QStringLiteral("417"), QStringLiteral("VALOR01"), kCategorias), r1);
    EXPECT_EQ(somaLinhas(QStringLiteral("417"), QStringLiteral("VALOR02"), kCategorias), r2);

    const QString creditos = QStringLiteral("(substring(REFERENCIA2 from 1 for 4) = '0000' or substring(REFERENCIA2 "
                                            "from 1 for 2) in ('47', '48'))");
    const QString grupos = QStringLiteral(" from TBLOADESPESAS where ANOLOA = '2021' and substring(NDESP from 1 for 2) "
                                          "in ('31', '32', '33', '44', '45', '46')");
    const Currency d2 = soma(QStringLiteral("select coalesce(sum(VL_VEMES + VL_VEATMES), 0)") + grupos);
    EXPECT_FALSE(d2.isZero());
    EXPECT_EQ(somaLinhas(QStringLiteral("417"), QStringLiteral("VALOR05"), creditos), d2);
    const QString ajustes = QStringLiteral(" + coalesce(VL_SUP, 0) + coalesce(VL_REMANDEB, 0) - "
                                           "coalesce(VL_REMANCRED, 0) - coalesce(VL_ANU, 0)");
    const Currency d1 =
        soma(QStringLiteral("select coalesce(sum(case when coalesce(VL_EXT, 0) <> 0 then VL_EXT when coalesce(VL_ESP, "
                            "0) <> 0 then VL_ESP else coalesce(VL_LEIATUAL, 0) end") +
             ajustes + QStringLiteral("), 0)") + grupos) +
        soma(
            QStringLiteral("select coalesce(sum(coalesce(VL_LEIATUAL, 0)") + ajustes +
            QStringLiteral("), 0) from TBLOADESPESAS where ANOLOA = '2021' and substring(NDESP from 1 for 2) in ('77', "
                           "'99')"));
    EXPECT_EQ(somaLinhas(QStringLiteral("417"), QStringLiteral("VALOR04"), creditos), d1);
    // Both "Total " lines carry the larger side in Previsão and in Execução.
    QString t = impresso(26, QStringLiteral("417"));
    EXPECT_GE(t.count(std::max(r1, d1).format(u"#,##0.00")), 2) << t.toStdString();
    EXPECT_GE(t.count(std::max(r2, d2).format(u"#,##0.00")), 2) << t.toStdString();

    GerarAnexo12_BalancoOrcamentario(banco(), QStringLiteral("416"), QStringLiteral("2021"), kCpfOperador);
    const Currency empenhado =
        soma(QStringLiteral("select coalesce(sum(VL_VEMES + VL_VEATMES), 0) from TBLOADESPESAS where ANOLOA = '2021'"));
    EXPECT_EQ(somaLinhas(QStringLiteral("416"), QStringLiteral("VALOR05")), empenhado);
    EXPECT_EQ(somaLinhas(QStringLiteral("416"), QStringLiteral("VALOR02"), kCategorias), r2);
    t = impresso(11, QStringLiteral("416"));
    EXPECT_GE(t.count(std::max(r2, empenhado).format(u"#,##0.00")), 2) << t.toStdString();
}

TEST_F(AnoGeradoLei4320, ThePatrimonialStatementsCloseOnThemselves)
{
    GerarAnexo15_VariacoesPatrimoniaisRPPS(banco(), QStringLiteral("421"), QStringLiteral("2021"), kCpfOperador);
    // The current revenue collected in the year: receipts and reversed
    // deductions add, deductions and reversed receipts subtract.
    const Currency receitaCorrente = soma(QStringLiteral(
        "select coalesce(sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and "
        "TIPO_LAN_REC > 1) then VALOR else -VALOR end), 0) from TBCAIXA where RD = 1 and OE = 1 and CODRECEITA "
        "starting with '1' and MMAA <= '122021'"));
    EXPECT_FALSE(receitaCorrente.isZero());
    EXPECT_EQ(valor(QStringLiteral("421"), QStringLiteral("1.01.01.00"), QStringLiteral("VALOR01")), receitaCorrente);
    EXPECT_EQ(valor(QStringLiteral("421"), QStringLiteral("1.01.01.00"), QStringLiteral("VALOR02")),
              soma(QStringLiteral("select coalesce(sum(VL_VEMES + VL_VEATMES), 0) from TBLOADESPESAS where ANOLOA = "
                                  "'2021' and NDESP starting with '3'")));
    EXPECT_EQ(valor(QStringLiteral("421"), QStringLiteral("2.05.00.00"), QStringLiteral("VALOR01")),
              valor(QStringLiteral("421"), QStringLiteral("2.05.00.00"), QStringLiteral("VALOR02")));

    GerarAnexo14_BalancoPatrimonialRPPS(banco(), QStringLiteral("422"), kCpfOperador);
    const Currency ativoReal = valor(QStringLiteral("422"), QStringLiteral("1.07.00.00"), QStringLiteral("VALOR01"));
    EXPECT_FALSE(ativoReal.isZero());
    EXPECT_EQ(valor(QStringLiteral("422"), QStringLiteral("1.09.00.00"), QStringLiteral("VALOR01")), ativoReal);
    EXPECT_EQ(valor(QStringLiteral("422"), QStringLiteral("1.09.00.00"), QStringLiteral("VALOR02")), ativoReal);
    EXPECT_EQ(valor(QStringLiteral("422"), QStringLiteral("1.01.00.00"), QStringLiteral("VALOR01")),
              soma(QStringLiteral("select abs(VANOD + VALORANTD + DEBITO - VANOC - VALORANTC - CREDITO) from "
                                  "TBCONTABIL where CODCONTA = '11110000000'")));

    // The general Anexo 14: both "Total Geral" amounts equal the larger sum.
    GerarAnexo14_BalancoPatrimonial(banco(), QStringLiteral("415"), kCpfOperador);
    const Currency a = somaLinhas(QStringLiteral("415"), QStringLiteral("VALOR02"));
    const Currency l = somaLinhas(QStringLiteral("415"), QStringLiteral("VALOR05"));
    const QString t = impresso(13, QStringLiteral("415"));
    EXPECT_GE(t.count(std::max(a, l).format(u"#,##0.00")), 3) << t.toStdString();

    GerarAnexo13_BalancoFinanceiroRPPS(banco(), QStringLiteral("414"), kCpfOperador);
    EXPECT_GE(banco()
                  .value(QStringLiteral("select count(*) from TBREL01 where REL = '414' and OPERADOR = :op"),
                         {{"op", kCpfOperador}})
                  .asInt(),
              20);
    // The category rows hold the year's credits of the revenue accounts, the row 001 the net debits of the expense ones.
    EXPECT_EQ(somaLinhas(QStringLiteral("414"), QStringLiteral("VALOR02"), QStringLiteral("TIPO = '0001'")),
              soma(QStringLiteral("select coalesce(sum(coalesce(VALORANTC, 0) + coalesce(CREDITO, 0)), 0) from "
                                  "TBPCONTAS where CODCONTA starting with '1122' and substring(NREC from 1 for 1) in "
                                  "('1', '2', '7', '9')")));
    EXPECT_EQ(somaLinhas(QStringLiteral("414"), QStringLiteral("VALOR05"), QStringLiteral("TIPO = '0001'")),
              soma(QStringLiteral("select coalesce(sum(coalesce(VALORANTD, 0) + coalesce(DEBITO, 0) - "
                                  "coalesce(VALORANTC, 0) - coalesce(CREDITO, 0)), 0) from TBPCONTAS where CODCONTA "
                                  "starting with '6122' and substring(NREC from 3 for 2) = '22'")));
    EXPECT_TRUE(impresso(25, QStringLiteral("414")).contains(QStringLiteral("RECEITAS ORÇAMENTÁRIAS")));
}

} // namespace tavrin::test
