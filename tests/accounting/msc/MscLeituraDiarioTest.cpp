// The MSC files' reading of the journal, on two generated years with their
// journals rebuilt: the rows the file is written from are the rows of the
// three grouped reads of the journal (the balance before the period, the
// period's movements by side, the balance at its end), typed here as the
// union they once were.
#include "TempProgramFolder.h"

#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/ValidacaoMSC.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>

namespace tavrin::test {

namespace {

// The three reads, each grouped over the journal on its own; %1 the lines
// before the period, %2 the period's, %3 every line up to its end.
const QString kTresLeituras = QStringLiteral(R"(
select CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO,
       1, 1, sum(VALOR * (case when DC = 1 then 1 else -1 end))
  from TBLANCONTABIL where %1 and MSC_PO in (%4)
 group by CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO
union all
select CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO,
       2, DC, sum(VALOR)
  from TBLANCONTABIL where %2 and MSC_PO in (%4)
 group by CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO, DC
union all
select CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO,
       3, 3, sum(VALOR * (case when DC = 1 then 1 else -1 end))
  from TBLANCONTABIL where %3 and MSC_PO in (%4)
 group by CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO)");

// A row as text: the twelve columns (a null marked apart from an empty
// text), the kind, the nature and the value in ten-thousandths.
QString textoLinha(const std::vector<db::Value>& r)
{
    QStringList partes;
    for (std::size_t c = 0; c < 12; ++c)
        partes << (r[c].isNull() ? QStringLiteral("<nulo>") : r[c].asString().trimmed());
    partes << QString::number(r[12].asInteger()) << QString::number(r[13].asInteger())
           << QString::number(r[14].asCurrency().raw());
    return partes.join(u'|');
}

QStringList ordenadas(const std::vector<std::vector<db::Value>>& linhas)
{
    QStringList t;
    for (const auto& r : linhas)
        t << textoLinha(r);
    std::sort(t.begin(), t.end());
    return t;
}

struct AnoMsc {
    std::uint64_t semente;
    bool receitasFiscais;
};

class MscLeituraDiario : public ::testing::TestWithParam<AnoMsc> {
protected:
    void SetUp() override
    {
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(GetParam().semente);
        p.receitasFiscais = GetParam().receitasFiscais;
        abrirAnoGerado(banco, pasta.path() + QStringLiteral("ano-msc.fdb"), p);
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        // Chamber, pension fund, the rest the city hall's: three powers.
        banco.execute(QStringLiteral("update TBEMPRESA set CODMUNICIPIO = '2507507', MSC_PO = case UND_GESTORA "
                                     "when '101001' then '20231' when '401001' then '10132' else '10131' end"));
        const ResultadoGeracao r = gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, Competencia(12, 2021));
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
        validarInformacoesComplementaresMSC(banco, 2021);
    }

    TempProgramFolder pasta;
    db::Database banco;
};

} // namespace

TEST_P(MscLeituraDiario, OnePassGivesTheRowsOfTheThreeGroupedReads)
{
    ASSERT_GT(banco.value(QStringLiteral("select count(*) from TBLANCONTABIL where TPMOVIMENTO = 3")).asInteger(), 0)
        << "the rebuilt journal has no closing entry";
    struct Caso {
        const char* nome;
        TipoMSC tipo;
        Competencia competencia;
        QStringList poderes;
        const char *antes, *periodo, *fim;
    };
    const QStringList todos = {QStringLiteral("10131"), QStringLiteral("10132"), QStringLiteral("20231")};
    const Caso casos[] = {
        {"December", TipoMSC::Mensal, Competencia(12, 2021), todos, "MMAA < '122021' and TPMOVIMENTO < 3",
         "MMAA = '122021' and TPMOVIMENTO < 3", "MMAA <= '122021' and TPMOVIMENTO < 3"},
        {"closing", TipoMSC::Encerramento, Competencia(12, 2021), todos, "TPMOVIMENTO < 3", "TPMOVIMENTO = 3",
         "TPMOVIMENTO <= 3"},
        // One power left out, and a month whose later lines the balances
        // must not take.
        {"June without the chamber", TipoMSC::Mensal, Competencia(6, 2021), todos.mid(0, 2),
         "MMAA < '062021' and TPMOVIMENTO < 3", "MMAA = '062021' and TPMOVIMENTO < 3",
         "MMAA <= '062021' and TPMOVIMENTO < 3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db::Query q(banco);
        q.setSql(kTresLeituras.arg(QLatin1String(c.antes), QLatin1String(c.periodo), QLatin1String(c.fim),
                                   u'\'' + c.poderes.join(QStringLiteral("', '")) + u'\''));
        q.open();
        const QStringList esperadas = ordenadas(q.rows());
        ASSERT_GT(esperadas.size(), 20);
        const QStringList lidas = ordenadas(lerLinhasMsc(banco, c.poderes, c.tipo, c.competencia));
        QStringList faltando, sobrando;
        std::set_difference(esperadas.begin(), esperadas.end(), lidas.begin(), lidas.end(),
                            std::back_inserter(faltando));
        std::set_difference(lidas.begin(), lidas.end(), esperadas.begin(), esperadas.end(),
                            std::back_inserter(sobrando));
        EXPECT_EQ(faltando.mid(0, 5), QStringList{}) << faltando.size() << " rows missing";
        EXPECT_EQ(sobrando.mid(0, 5), QStringList{}) << sobrando.size() << " rows too many";
    }
}

INSTANTIATE_TEST_SUITE_P(DoisAnos, MscLeituraDiario, ::testing::Values(AnoMsc{7, true}, AnoMsc{3, false}),
                         [](const auto& i) { return "semente" + std::to_string(i.param.semente); });

} // namespace tavrin::test
