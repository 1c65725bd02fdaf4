// Anexos VII and XIV over the small generated year (06/2021 and 12/2021):
// the restos by power against sums written out here, the editions against
// each other, and the summary against the annexes it summarises, every
// producer run in one session as the emission runs them.
#include "ApoioAnexosTeste.h"
#include "ConferenciaAno.h"
#include "GeradorAno.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoI_BalancoOrcamentario.h"
#include "fiscal/anexos/AnexoVII_RestosPagar.h"
#include "fiscal/anexos/AnexoXIV_Simplificado.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "shell/Bancos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Restos of one power and modality (conditions of the test's own table),
// by the exercise they were inscribed in.
QString sqlInscritos(const char* poder, const char* modalidade)
{
    return QStringLiteral(R"(
select coalesce(sum(r.VALOR_RP_P), 0), coalesce(sum(r.VALOR_RP_NP), 0)
  from TBRESTOSAPG r join TBORGAO o on o.CODIGO = r.ORGAO
 where r.ANO = :ano and o.PODER %1 and (r.VALOR_RP_P > 0 or r.VALOR_RP_NP > 0) %2)")
        .arg(QLatin1String(poder), QLatin1String(modalidade));
}

// Revenue of the national codes beginning with the prefix up to the month.
const QString kSqlReceitaNacional = QStringLiteral(R"(
select coalesce(sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1)
                         then VALOR else -VALOR end), 0)
  from TBCAIXA
 where RD = 1 and OE = 1 and MMAA <= :fim
   and CODRECEITA in (select CODIGO from TBRECEITA where VERSAO = :v and CODIGOSTN starting with :p))");

class AnexosVIIeXIVAnoGerado : public AnoGeradoFiscal {
protected:
    // The exercise 2021; the bimester and the twelve months both end at the competência.
    static ContextoAnexo contexto(const QString& competencia)
    {
        ctx().AnoExercicio = QStringLiteral("2021");
        return AnoGeradoFiscal::contexto(competencia, true);
    }
};

} // namespace

TEST_F(AnexosVIIeXIVAnoGerado, RestosByPowerAndEditions)
{
    const gerador::ResultadoConferencia conferencia = gerador::conferirAno(BancoAno(), 2021);
    EXPECT_TRUE(conferencia.ok()) << conferencia.falhas.join(u'\n').toStdString();
    // A processed balance of an earlier exercise left negative (paid above
    // what was liquidated, as an older system's import may bring it), beside
    // the executive's restos of 2019: the 2021 edition sums it, the others
    // leave it out. No generated year inscribes one, so it is written here
    // and taken away after.
    const int restoNegativo = 2999999;
    ASSERT_EQ(BancoAno().execute(QStringLiteral(R"(
insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, DATA,
                         FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, VALOR_LIQ_ANT,
                         VALOR_PG_ANT, VALOR_RP_P, VALOR_RP_NP, OPERADOR, DETALHE_FT, INSC_SEM_DISPONIB)
select first 1 :nemp, r.ANO, r.ORGAO, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, r.NDESP, r.FONTE, r.SUBELEMENTO, r.DATA,
       r.FORNECEDOR, r.HISTORICO, r.TPCRED, r.TPMETA, r.TPEMPENHO, r.MMAA, r.DATACAD, -150, -150, 0, -150, 0, r.OPERADOR,
       r.DETALHE_FT, r.INSC_SEM_DISPONIB
  from TBRESTOSAPG r join TBORGAO o on o.CODIGO = r.ORGAO
 where r.ANO = '2019' and o.PODER <> '1' and substring(r.NDESP from 3 for 2) <> '91'
 order by r.NEMP)"),
                                 {{"nemp", restoNegativo}}),
              1);
    struct Retirar {
        int nemp;
        ~Retirar()
        {
            BancoAno().execute(QStringLiteral("delete from TBRESTOSAPG where NEMP = :nemp"), {{"nemp", nemp}});
        }
    } retirar{restoNegativo};
    for (const QString& competencia : {QStringLiteral("062021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        const ContextoAnexo c = contexto(competencia);
        const ResultadoAnexoVII r = montarAnexoVII(BancoAno(), c, EdicaoRREO::E2021);
        // Inscribed amounts by power against the registry.
        struct Bloco {
            const char *linha, *poder, *modalidade;
        };
        for (const Bloco& b :
             {Bloco{"01.02", "= '1'", ""}, Bloco{"01.01", "<> '1'", "and substring(r.NDESP from 3 for 2) <> '91'"},
              Bloco{"01.06", "<> '1'", "and substring(r.NDESP from 3 for 2) = '91'"}}) {
            const LinhaAnexo& l = r.linhas.achar(QString::fromLatin1(b.linha));
            db::Query q(BancoAno());
            q.setSql(sqlInscritos(b.poder, b.modalidade));
            q.bind(QStringLiteral("ano"), QStringLiteral("2019"));
            q.open();
            EXPECT_EQ(l.v(5), q.field(1).asCurrency()) << b.linha; // f
            q.bind(QStringLiteral("ano"), QStringLiteral("2020"));
            q.open();
            EXPECT_EQ(l.v(1), q.field(0).asCurrency()) << b.linha; // b
            EXPECT_EQ(l.v(6), q.field(1).asCurrency()) << b.linha; // g
        }
        // The chamber's intra-budget resto is in 01.02, never in line II.
        EXPECT_FALSE(r.linhas.achar(QStringLiteral("01.02")).v(0).isZero());
        const LinhaAnexo& iii = r.linhas.achar(QStringLiteral("01.07"));
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(iii.v(k),
                      r.linhas.achar(QStringLiteral("01.00")).v(k) + r.linhas.achar(QStringLiteral("01.06")).v(k))
                << k;
        EXPECT_FALSE(iii.v(3).isZero());
        EXPECT_FALSE(iii.v(2).isZero());

        // 2018, 2019 and 2020 select alike; 2021 sums the negative processed row.
        const ResultadoAnexoVII r18 = montarAnexoVII(BancoAno(), c, EdicaoRREO::E2018);
        for (EdicaoRREO e : {EdicaoRREO::E2019, EdicaoRREO::E2020}) {
            const ResultadoAnexoVII x = montarAnexoVII(BancoAno(), c, e);
            for (int n = 0; n < 8; ++n)
                EXPECT_EQ(x.linhas.linhas()[std::size_t(n)].valor, r18.linhas.linhas()[std::size_t(n)].valor) << n;
        }
        EXPECT_EQ(r18.linhas.achar(QStringLiteral("01.01")).v(0) - r.linhas.achar(QStringLiteral("01.01")).v(0),
                  Currency::fromCents(15000));
    }
}

TEST_F(AnexosVIIeXIVAnoGerado, SummaryEqualsTheAnnexesItSummarises)
{
    for (const QString& competencia : {QStringLiteral("062021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        const ContextoAnexo c = contexto(competencia);
        const EdicaoRREO e = EdicaoRREO::E2021;
        sessaoRREO().zerar();
        // The emission's order; the builders not written yet are skipped.
        for (int codigo : {kRelatorioAnexoIII, kRelatorioAnexoVI, kRelatorioAnexoIV, kRelatorioAnexoVII,
                           kRelatorioAnexoVIII, kRelatorioAnexoXII})
            if (const auto* gerar = construtorAnexoRREO(codigo, e))
                (*gerar)(BancoAno(), c, e);
        const ResultadoAnexoXIV x = GerarAnexoXIV(BancoAno(), c, e);
        EXPECT_TRUE(x.recalculados.empty());

        const LinhasAnexo receita = GerarAnexoIReceita(BancoAno(), c, e).linhas;
        const ResultadoAnexoIDespesa despesa = GerarAnexoIDespesa(BancoAno(), c, e);
        const LinhaAnexo& xii = despesa.linhas.achar(QStringLiteral("XII"));
        EXPECT_EQ(x.linhas.achar(QStringLiteral("02.04")).v(3), xii.v(3));
        EXPECT_EQ(x.linhas.achar(QStringLiteral("02.05")).v(3), xii.v(5));
        EXPECT_EQ(x.linhas.achar(QStringLiteral("02.06")).v(3), xii.v(6));
        EXPECT_EQ(x.linhas.achar(QStringLiteral("01.03")).v(3), receita.achar(QStringLiteral("V")).v(4));

        const ResultadoAnexoIII rcl = montarAnexoIII(BancoAno(), c, e, c.parametros.texto(QStringLiteral("AN_INICIO")));
        EXPECT_EQ(x.linhas.achar(QStringLiteral("05.01")).v(3), rcl.linhas.achar(QStringLiteral("III")).t(0));
        EXPECT_FALSE(x.linhas.achar(QStringLiteral("05.01")).v(3).isZero());

        const LinhasAnexo vii = montarAnexoVII(BancoAno(), c, e).linhas;
        const LinhaAnexo& t = vii.achar(QStringLiteral("01.07"));
        const LinhaAnexo& p = x.linhas.achar(QStringLiteral("10.00"));
        EXPECT_EQ(p.v(0), t.v(0) + t.v(1));
        EXPECT_EQ(p.v(1), t.v(2));
        EXPECT_EQ(p.v(2), t.v(3));
        EXPECT_EQ(p.v(3), t.v(4));
        EXPECT_EQ(x.linhas.achar(QStringLiteral("11.05")).v(3), t.v(11));

        if (construtorAnexoRREO(kRelatorioAnexoVI, e))
            EXPECT_EQ(x.linhas.achar(QStringLiteral("08.00")).v(2),
                      sessaoRREO().valores().anexoVI.ResultadoPrimarioAnexoVI.rounded(2));
        if (construtorAnexoRREO(kRelatorioAnexoXII, e))
            EXPECT_EQ(x.linhas.achar(QStringLiteral("23.00")).v(1), sessaoRREO().valores().anexoXII.TotalASPSAnexoXII);

        // Credit operations by the national code, to the cent.
        const Currency operacoes =
            BancoAno()
                .value(kSqlReceitaNacional,
                       {{"fim", competencia}, {"v", gerador::kVersaoReceitaFiscal}, {"p", QStringLiteral("21")}})
                .asCurrency();
        EXPECT_EQ(x.linhas.achar(QStringLiteral("16.00")).v(2), operacoes);
        EXPECT_FALSE(operacoes.isZero());
        EXPECT_FALSE(x.linhas.achar(QStringLiteral("20.00")).v(2).isZero());
    }
}

} // namespace tavrin::test
