// The fiscal-report parameters over the small generated year: the periods
// and the FUNDEB cash a new exercise starts with, and the import of the
// health restos-a-pagar execution against sums written here, with restos of
// 2019 and 2017 added to the year's own.
#include "GeradorAno.h"
#include "AnosGeradosTeste.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "fiscal/parametros/ExecucaoRPSaude.h"
#include "fiscal/parametros/ViradaExercicioReoRgf.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

class ParametrosAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-parametros.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
        // The generated chart marks no FUNDEB account: the bank accounts of its resources are marked here.
        BancoAno().execute(QStringLiteral("update TBPCONTAS set TPESPECIAL = 1 where TIPOCONTA = '1' and CODIGO in "
                                          "(select PCONTAS from TBTPPAGO where TPPAGO in ('112', '113', '114', '115', "
                                          "'118', '119'))"));
        restos();
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    static db::Database& banco() { return BancoAno(); }

    // Health restos of 2019 (two of resource 211, one of another resource)
    // and of 2017, with payments, reversals and cancellations of the year.
    static void restos()
    {
        struct Resto {
            int nemp;
            const char *ano, *fonte;
            int emp, empAnt, pgAnt, pgAntEx, liqAnt, liqAntEx, cancAnt, cancAntEx;
        };
        const Resto rs[] = {
            {9000001, "2019", "211", 1000, 800, 300, 100, 600, 500, 50, 20},
            {9000002, "2019", "211", 500, 500, 100, 50, 200, 200, 0, 0},
            {9000003, "2019", "150", 700, 700, 0, 0, 0, 0, 0, 0},
            {9000004, "2017", "211", 900, 900, 200, 100, 300, 300, 30, 10},
        };
        for (const Resto& r : rs)
            banco().execute(
                QStringLiteral(
                    "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                    "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, "
                    "VALOR_EMP_EXERC_ANT, VALOR_PG_ANT, VALOR_PG_EXERC_ANT, VALOR_LIQ_ANT, VALOR_LIQ_EXERC_ANT, "
                    "VALOR_CANC_ANT, VALOR_CANC_EXERC_ANT, OPERADOR) "
                    "select first 1 :nemp, :ano, ORGAO, '10', '301', PROGRAMA, ACAO, NDESP, :fonte, '001', "
                    "'2020-12-31', FORNECEDOR, 'SAUDE', '2', '0', '1', '122020', '2020-12-31', :emp, :empant, "
                    ":pgant, :pgantex, :liqant, :liqantex, :cancant, :cancantex, '52998224725' from TBRESTOSAPG"),
                {{"nemp", r.nemp},
                 {"ano", QString::fromLatin1(r.ano)},
                 {"fonte", QString::fromLatin1(r.fonte)},
                 {"emp", r.emp},
                 {"empant", r.empAnt},
                 {"pgant", r.pgAnt},
                 {"pgantex", r.pgAntEx},
                 {"liqant", r.liqAnt},
                 {"liqantex", r.liqAntEx},
                 {"cancant", r.cancAnt},
                 {"cancantex", r.cancAntEx}});
        // Payments (1) and reversals (2) of the year, in both payment columns.
        const std::tuple<int, const char*, int, int, int> pagamentos[] = {
            {9000001, "2019", 1, 120, 0}, {9000001, "2019", 2, 20, 0}, {9000002, "2019", 1, 40, 0},
            {9000003, "2019", 1, 70, 0},  {9000004, "2017", 1, 0, 90}, {9000004, "2017", 2, 0, 15},
        };
        for (const auto& [nemp, ano, tpl, vlEmp, vlRpnp] : pagamentos)
            banco().execute(
                QStringLiteral(
                    "insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, HISTORICO, "
                    "RETENCAO, MMAA, DATACAD, OPERADOR, NEMP_RP, ANO_RP, VL_EMP, VL_PG_RPNP, TPPAGO) "
                    "select max(CODIGO) + 1, min(CODCONTA), min(CODCONTA), :tpl, '2021-03-10', :valor, 2, 2, 'RP', "
                    "'N', '032021', '2021-03-10', '52998224725', :nemp, :ano, :vlemp, :vlrpnp, '211' from TBCAIXA"),
                {{"tpl", tpl},
                 {"valor", vlEmp + vlRpnp},
                 {"nemp", nemp},
                 {"ano", QString::fromLatin1(ano)},
                 {"vlemp", vlEmp},
                 {"vlrpnp", vlRpnp}});
        const std::tuple<int, int, const char*, const char*, int> cancelamentos[] = {
            {9000001, 9000001, "2019", "S", 25},
            {9000002, 9000002, "2019", "N", 5},
            {9000003, 9000004, "2017", "N", 12},
            {9000004, 9000004, "2017", "S", 8}};
        for (const auto& [numero, nemp, ano, liquidado, valor] : cancelamentos)
            banco().execute(
                QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                               "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) select :numero, NEMP, ANO, "
                               "ORGAO, '2021-04-10', :liq, :valor, 'CANC', '042021', '2021-04-10', "
                               "'52998224725' from TBRESTOSAPG where NEMP = :nemp and ANO = :ano"),
                {{"numero", numero},
                 {"nemp", nemp},
                 {"ano", QString::fromLatin1(ano)},
                 {"liq", QString::fromLatin1(liquidado)},
                 {"valor", valor}});
    }

    static Currency soma(const QString& sql) { return banco().value(sql).asCurrency(); }
    static Currency coluna(const char* exercicio, const char* c)
    {
        return banco()
            .value(QStringLiteral("select %1 from TBEXECUCAO_RP_ASPS where EXERCICIO = :e").arg(QLatin1String(c)),
                   {{"e", QString::fromLatin1(exercicio)}})
            .asCurrency();
    }
    static QStringList tabela()
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select EXERCICIO, VL_MIN_APLIC, VL_APLIC, VL_RP_INSCRITO, VL_RP_INSC_SEM_DISP, "
                                "VL_RP_PAGO, VL_RP_A_PAGAR, VL_RP_CANC from TBEXECUCAO_RP_ASPS order by EXERCICIO"));
        q.open();
        QStringList r;
        for (; !q.eof(); q.next()) {
            QStringList l;
            for (int i = 0; i < 8; ++i)
                l << q.field(i).asString();
            r << l.join(u';');
        }
        return r;
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
};

std::unique_ptr<TempProgramFolder> ParametrosAnoGerado::pasta_;

TEST_F(ParametrosAnoGerado, ANewExerciseStartsWithItsJanuaryPeriodsAndTheOpeningFundebCash)
{
    banco().atomically([](db::Transaction& t) {
        gravarPeriodosNovoExercicio(banco(), 2022, t);
        atualizarSaldoFinanceiroFundeb(banco(), t);
    });
    db::Query q(banco());
    q.setSql(QStringLiteral("select ANO_ATUA, ANO_ANTERIOR, MES_INICIO, BM_INICIO, BM_FIM, SM_INICIO, SM_FIM, "
                            "AN_INICIO, AN_FIM, VL_SD_FIN_FUNDEB from TBINFOR_REORGF"));
    q.open();
    ASSERT_FALSE(q.eof());
    QStringList periodos;
    for (int i = 0; i < 9; ++i)
        periodos << q.field(i).asString();
    EXPECT_EQ(periodos,
              QStringList({"2022", "2021", "012022", "002022", "012022", "012021", "062021", "022021", "012022"}));
    const Currency esperado =
        soma(QStringLiteral("select sum(c.VALOR) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA "
                            "where c.RD = 0 and c.OE = 0 and p.TPESPECIAL = 1 and p.TIPOCONTA = '1'"));
    EXPECT_NE(esperado, Currency());
    EXPECT_EQ(q.field(9).asCurrency(), esperado);
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_F(ParametrosAnoGerado, TheImportComputesEveryExerciseAndAFailureWritesNothing)
{
    banco().execute(QStringLiteral("delete from TBEXECUCAO_RP_ASPS"));
    banco().execute(QStringLiteral("insert into TBEXECUCAO_RP_ASPS values ('2019', 11, 22, 33, 44, 0, 0, 0)"));
    const int anos = int(banco().value(QStringLiteral("select count(distinct ANO) from TBRESTOSAPG")).asInteger());
    EXPECT_EQ(importarExecucaoRP(banco()), anos);

    // 2019, from the restos of health of resource 211 and their movements of the year.
    const QString r =
        QStringLiteral(" from TBRESTOSAPG r where r.ANO = '2019' and r.FUNCAO = '10' and r.FONTE = '211'");
    const Currency pagosAno = soma(QStringLiteral(
        "select sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end) from TBCAIXA c join TBRESTOSAPG r "
        "on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP where r.ANO = '2019' and r.FUNCAO = '10' and r.FONTE = '211' "
        "and c.TPLANCAMENTO in (1, 2)"));
    const Currency cancelados = soma(QStringLiteral(
        "select sum(x.VALOR) from TBCANCEL_RESTOS x join TBRESTOSAPG r on r.NEMP = x.NEMP and r.ANO = x.ANO "
        "where r.ANO = '2019' and r.FUNCAO = '10' and r.FONTE = '211'"));
    EXPECT_EQ(pagosAno, Currency::fromCents(14000));
    EXPECT_EQ(coluna("2019", "VL_RP_INSCRITO"),
              soma(QStringLiteral("select sum(VALOR_EMP_EXERC_ANT - VALOR_CANC_EXERC_ANT - VALOR_PG_EXERC_ANT)") + r));
    EXPECT_EQ(coluna("2019", "VL_RP_PAGO"), pagosAno + soma(QStringLiteral("select sum(VALOR_PG_ANT)") + r));
    EXPECT_EQ(coluna("2019", "VL_RP_A_PAGAR"),
              soma(QStringLiteral("select sum(VALOR_EMP - VALOR_CANC_ANT - VALOR_PG_ANT)") + r) - cancelados -
                  pagosAno);
    EXPECT_EQ(coluna("2019", "VL_RP_CANC"),
              soma(QStringLiteral("select sum(VALOR_CANC_ANT - VALOR_CANC_EXERC_ANT)") + r) + cancelados);
    // The user's columns of an existing row stay.
    EXPECT_EQ(coluna("2019", "VL_APLIC"), Currency::fromCents(2200));
    // 2017 is new: its user columns, the inscribed amount among them, start at 0,00.
    for (const char* c : {"VL_MIN_APLIC", "VL_APLIC", "VL_RP_INSCRITO", "VL_RP_INSC_SEM_DISP"})
        EXPECT_EQ(coluna("2017", c), Currency()) << c;
    // 2017 pays from the non-processed column and counts the non-liquidated cancellations.
    EXPECT_EQ(coluna("2017", "VL_RP_PAGO"), Currency::fromCents((90 - 15 + 200) * 100));
    EXPECT_EQ(coluna("2017", "VL_RP_CANC"), Currency::fromCents((30 - 10 + 12) * 100));

    // A failure at the second exercise written leaves the table as it was.
    db::Query q(banco());
    q.setSql(QStringLiteral("select distinct ANO from TBRESTOSAPG order by ANO desc"));
    q.open();
    q.next();
    const QString segundo = q.field(0).asString();
    q.close();
    const QStringList antes = tabela();
    banco().execute(QStringLiteral("update TBRESTOSAPG set VALOR_PG_ANT = VALOR_PG_ANT + 1"));
    banco().executeRaw(QStringLiteral("create exception E_TESTE_RP 'falha injetada'"));
    banco().executeRaw(QStringLiteral("create trigger T_TESTE_RP for TBEXECUCAO_RP_ASPS before insert or update as "
                                      "begin if (new.EXERCICIO = '%1') then exception E_TESTE_RP; end")
                           .arg(segundo));
    EXPECT_THROW(importarExecucaoRP(banco()), db::DbError);
    EXPECT_EQ(tabela(), antes);
    banco().executeRaw(QStringLiteral("drop trigger T_TESTE_RP"));
    banco().executeRaw(QStringLiteral("drop exception E_TESTE_RP"));
    EXPECT_EQ(atualizarPagosCanceladosRP(banco()), antes.size());
    EXPECT_NE(tabela(), antes);
}

} // namespace

} // namespace tavrin::test
