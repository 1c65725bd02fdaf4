// contas_anuais.xml on a generated 2021 year, 2020 beside it (small preset, the program's
// revenue edition) whose journal is written and whose DCASP statements are
// computed as the annual balance computes them: the statement blocks carry
// the stored rows, read back against SQL sums.
#include "DemonstracoesTeste.h"
#include "LeituraXML.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "exports/siai/xml/BlocosDCASP.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

Currency valorXML(const QString& texto)
{
    return *Currency::parse(texto);
}

std::vector<std::vector<db::Value>> linhas(db::Database& banco, const QString& sql, const db::Params& p = {})
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    return q.rows();
}

class ContasAnuaisAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().CpfOperador = QStringLiteral("52998224725");
        // 2020 beside 2021, so the statements carry the previous exercise too.
        const QStringList unidades = gerarAnosComDiario(*pasta_, 23, banco_, anterior_);
        atualizarDemonstracoesDezembro(*banco_, unidades);

        arquivos_ = std::make_unique<PastaArquivosTeste>(QStringLiteral("ano-gerado"));
        const ParametrosContasAnuais p{arquivos_->path(),     2021,     {}, QStringLiteral("52998224725"),
                                       QStringLiteral("1.0"), QString()};
        const ResultadoContasAnuais r = GerarXMLContasAnuais(*banco_, p);
        ASSERT_TRUE(r.ok) << r.falhas.join(u'\n').toStdString();
        xml_ = std::make_unique<XMLLido>(lerXML(arquivos_->arquivo(kArquivoContasAnuais)));
    }
    static void TearDownTestSuite()
    {
        xml_.reset();
        arquivos_.reset();
        banco_.reset();
        anterior_.reset();
        pasta_.reset();
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_, anterior_;
    static std::unique_ptr<PastaArquivosTeste> arquivos_;
    static std::unique_ptr<XMLLido> xml_;
};

std::unique_ptr<TempProgramFolder> ContasAnuaisAnoGerado::pasta_;
std::unique_ptr<db::Database> ContasAnuaisAnoGerado::banco_;
std::unique_ptr<db::Database> ContasAnuaisAnoGerado::anterior_;
std::unique_ptr<PastaArquivosTeste> ContasAnuaisAnoGerado::arquivos_;
std::unique_ptr<XMLLido> ContasAnuaisAnoGerado::xml_;

} // namespace

TEST_F(ContasAnuaisAnoGerado, TheFileIsValidAndEachVariationPairIsItsStatementRow)
{
    ASSERT_EQ(xml_->erro, QString());
    EXPECT_EQ(errosEsquema(arquivos_->arquivo(kArquivoContasAnuais)), QString());

    const QString bloco = QStringLiteral("remessa/anexo15/anexoDados15/blocoAA15/");
    int comValor = 0;
    for (const ParXML& p : paresVariacoesPatrimoniais()) {
        SCOPED_TRACE(p.stem);
        const auto rows = linhas(*banco_,
                                 QStringLiteral("select VALOR01, VALOR02 from TBREL_CONTABIL where "
                                                "RELATORIO = 4 and REFERENCIA2 = :chave order by TIPO, "
                                                "SEQUENCIA"),
                                 {{"chave", p.chave.texto}});
        const Currency atual = rows.empty() ? Currency() : rows[0][0].asCurrency();
        const Currency anterior = rows.empty() ? Currency() : rows[0][1].asCurrency();
        EXPECT_EQ(valorXML(xml_->texto(bloco + QLatin1String(p.stem) + QStringLiteral("Atual"))), atual);
        EXPECT_EQ(valorXML(xml_->texto(bloco + QLatin1String(p.stem) + QStringLiteral("Anterior"))), anterior);
        comValor += !atual.isZero();
    }
    // The year has patrimonial variations to carry.
    EXPECT_GT(comValor, 5);
}

TEST_F(ContasAnuaisAnoGerado, TheBalanceSheetSummaryAndFontesAreTheStoredRows)
{
    const auto resumo =
        linhas(*banco_, QStringLiteral("select VALOR01, VALOR02 from TBREL_CONTABIL where RELATORIO = 3 "
                                       "and TIPO = '03' and REFERENCIA1 = '' order by SEQUENCIA"));
    ASSERT_EQ(resumo.size(), 4u);
    const QString b = QStringLiteral("remessa/anexo14/anexoDados14/blocoBA14/");
    const char* stems[] = {"valorAtivoFinanceiro", "valorAtivoPermanente", "valorPassivoFinanceiro",
                           "valorPassivoPermanente"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(stems[i]);
        EXPECT_EQ(valorXML(xml_->texto(b + QLatin1String(stems[i]) + QStringLiteral("Atual"))),
                  resumo[i][0].asCurrency());
        EXPECT_EQ(valorXML(xml_->texto(b + QLatin1String(stems[i]) + QStringLiteral("Anterior"))),
                  resumo[i][1].asCurrency());
    }

    Currency atual;
    int fontes = 0;
    for (const ElementoLido& e : xml_->folhas(QStringLiteral("remessa/anexo14/anexoDados14/fontesRecursosA14")))
        if (e.nome == u"valorexercicioatual") {
            atual += valorXML(e.texto);
            ++fontes;
        }
    EXPECT_GT(fontes, 0);
    EXPECT_EQ(atual, banco_
                         ->value(QStringLiteral("select coalesce(sum(VALOR01), 0) from TBREL_CONTABIL where "
                                                "RELATORIO = 3 and REFERENCIA1 starting with 'FT-'"))
                         .asCurrency());
}

} // namespace tavrin::test
