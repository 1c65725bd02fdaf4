// The PPA years with the base-year change and the LOA year with the transfer
// of the budget into the next exercise, on the fixture year (competência
// 01/2021), with failures injected by a trigger half-way through.
#include "PlanejamentoRelatoriosTeste.h"
#include "core/Currency.h"

#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "planning/BackupPlanejamento.h"
#include "planning/CompetenciaPPA.h"
#include "planning/TransferenciaLOA.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin::test {

namespace {

class CompetenciaPlanejamento : public PlanejamentoTeste {
protected:
    void SetUp() override
    {
        PlanejamentoTeste::SetUp();
        banco().execute(QStringLiteral("delete from DESPESA"));
        banco().execute(
            QStringLiteral("update TBNOTAS set ANO1PPA = '2022', ANO2PPA = '2023', ANO3PPA = '2024', ANO4PPA = '2025', "
                           "ANOLOA = '2021', PERIODOLOA = '1'"));
        backups_ = 0;
    }
    void TearDown() override
    {
        for (const char* t : {"T_FALHA_DESPESA", "T_FALHA_DOTACAO"})
            if (banco()
                    .value(QStringLiteral("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = :t"),
                           {{"t", QString::fromLatin1(t)}})
                    .asInt() > 0)
                banco().executeRaw(QStringLiteral("drop trigger %1").arg(QLatin1String(t)));
    }
    // A trigger that fails the statement on the rows the condition picks.
    static void falharEm(const char* nome, const char* tabela, const char* evento, const char* condicao)
    {
        if (banco()
                .value(QStringLiteral("select count(*) from RDB$EXCEPTIONS where RDB$EXCEPTION_NAME = 'EX_FALHA'"))
                .asInt() == 0)
            banco().executeRaw(QStringLiteral("create exception EX_FALHA 'falha injetada'"));
        banco().executeRaw(
            QStringLiteral("create trigger %1 for %2 before %3 as begin if (%4) then exception "
                           "EX_FALHA; end")
                .arg(QLatin1String(nome), QLatin1String(tabela), QLatin1String(evento), QLatin1String(condicao)));
    }
    std::function<bool()> backup()
    {
        return [this] {
            ++backups_;
            return true;
        };
    }
    static QStringList linhas(const QString& sql)
    {
        db::Query q(banco());
        q.setSql(sql);
        q.open();
        QStringList r;
        for (; !q.eof(); q.next()) {
            QStringList c;
            for (int i = 0; i < int(q.columns().size()); ++i)
                c << (q.field(i).type() == db::Value::Type::Money ? q.field(i).asCurrency().format()
                                                                  : q.field(i).asString().trimmed());
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    int backups_ = 0;
};

// ---------------------------------------------------------------- PPA years

class AnosPPATeste : public CompetenciaPlanejamento {
protected:
    void SetUp() override
    {
        CompetenciaPlanejamento::SetUp();
        banco().execute(QStringLiteral("insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, VL_ANO_01, VL_ANO_02, "
                                       "VL_ANO_03, VL_ANO_04, IND_ANO_01, IND_ANO_04) values ('1112500100', 1, 1, 10, "
                                       "20, 30, 40, 5, 6)"));
        banco().execute(QStringLiteral("insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                       "VL_ANO_01, VL_ANO_04, QT_ANO_01, QT_ANO_02, IND_ANO_02, DATALAN) values ('1', "
                                       "'02001', '04', '122', '0002', '2001', 100, 400, 7, 8, 3, '2021-01-01')"));
    }
    static QStringList plano()
    {
        return linhas(QStringLiteral("select LEIATUAL, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04, IND_ANO_01, "
                                     "IND_ANO_02, IND_ANO_03, IND_ANO_04 from RECEITA")) +
               linhas(QStringLiteral("select LEIATUAL, VL_ANO_01, VL_ANO_04, IND_ANO_02, QT_ANO_01, QT_ANO_02, "
                                     "QT_ANO_03, QT_ANO_04 from DESPESA"));
    }
    static const AnosPPA k2023;
};
const AnosPPA AnosPPATeste::k2023{"2023", "2024", "2025", "2026"};

TEST(AnosPPA, LeavingTheBaseYearFillsTheNextThree)
{
    EXPECT_EQ(anosSeguintesPPA({"2026", "", "", ""}), (AnosPPA{"2026", "2027", "2028", "2029"}));
    const AnosPPA texto{"20x6", "2023", "2024", "2025"};
    EXPECT_EQ(anosSeguintesPPA(texto), texto);
    for (const char* invalido : {"", "22", "20222", "abcd", "20 2"})
        EXPECT_FALSE(anoPPAValido(QString::fromLatin1(invalido))) << invalido;
    EXPECT_TRUE(anoPPAValido(QStringLiteral("2023")));
}

TEST_F(AnosPPATeste, ChangingTheBaseYearWarnsBacksUpAndRebasesThePlan)
{
    ScriptedInteraction s;
    s.yes();
    ASSERT_TRUE(gravarAnosPPA(banco(), k2023, QStringLiteral("2022"), backup()));
    EXPECT_EQ(s.messages(), (QStringList{kMsgAnoBasePPAAlterado, kMsgDadosAlterados}));
    EXPECT_EQ(s.questions(), QStringList{kMsgConfirmaGravacao});
    EXPECT_EQ(backups_, 1);
    EXPECT_EQ(lerAnosPPA(banco()), k2023);
    EXPECT_EQ(plano(), (QStringList{"40,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00",
                                    "400,00|0,00|0,00|0,00|1,00|1,00|1,00|1,00"}));
}

TEST_F(AnosPPATeste, TheSameBaseYearSavesOnlyTheYears)
{
    const QStringList antes = plano();
    ScriptedInteraction s;
    s.yes();
    ASSERT_TRUE(gravarAnosPPA(banco(), {"2022", "2023", "2024", "2030"}, QStringLiteral("2022"), backup()));
    EXPECT_EQ(s.messages(), QStringList{kMsgDadosAlterados});
    EXPECT_EQ(backups_, 0);
    EXPECT_EQ(lerAnosPPA(banco()).ano4, QStringLiteral("2030"));
    EXPECT_EQ(plano(), antes);
}

TEST_F(AnosPPATeste, RefusedOrFailedSavesLeaveYearsAndPlanAsTheyWere)
{
    const QStringList antes = plano();
    const AnosPPA anosAntes = lerAnosPPA(banco());
    {
        ScriptedInteraction s; // a base year that is not four digits is refused before any question
        EXPECT_FALSE(gravarAnosPPA(banco(), {"23", "24", "25", "26"}, QStringLiteral("2022"), backup()));
        EXPECT_EQ(s.messages(), QStringList{kMsgAnoPPAInvalido});
        EXPECT_TRUE(s.questions().isEmpty());
    }
    {
        ScriptedInteraction s;
        s.no();
        EXPECT_FALSE(gravarAnosPPA(banco(), k2023, QStringLiteral("2022"), backup()));
    }
    {
        ScriptedInteraction s;
        s.yes();
        EXPECT_FALSE(gravarAnosPPA(banco(), k2023, QStringLiteral("2022"), [] { return false; }));
    }
    EXPECT_EQ(backups_, 0);
    {
        // The expense fails after the revenue was re-based: nothing stays.
        falharEm("T_FALHA_DESPESA", "DESPESA", "update", "1 = 1");
        ScriptedInteraction s;
        s.yes();
        EXPECT_ANY_THROW(gravarAnosPPA(banco(), k2023, QStringLiteral("2022"), backup()));
    }
    EXPECT_EQ(plano(), antes);
    EXPECT_EQ(lerAnosPPA(banco()), anosAntes);
}

TEST_F(CompetenciaPlanejamento, TheBackupIsAnArchiveInTheUnitsBackupFolder)
{
    ctx().IdUnidadeTrabalho = QStringLiteral("07");
    ctx().PastaExercicio = QFileInfo(caminhoBanco()).absolutePath() + u'/';
    ScriptedInteraction s;
    const QDateTime momento(QDate(2021, 3, 4), QTime(5, 6, 7));
    ASSERT_TRUE(backupAntesPlanejamento(banco(), {}, momento));
    EXPECT_TRUE(QFileInfo::exists(ctx().PastaPrograma + QStringLiteral("Backup/VUSK07/") +
                                  arquivoBackupPlanejamento(QStringLiteral("07"), QStringLiteral("012021"), momento)));
    EXPECT_EQ(arquivoBackupPlanejamento(QStringLiteral("07"), QStringLiteral("012021"), momento),
              QStringLiteral("VUSK07-2021-PLANEJAMENTO_Gerado_no_Dia_04.03.2021_as_05.06.07-GeradoPeloSistema.zip"));
    EXPECT_TRUE(s.messages().isEmpty());
}

// ------------------------------------------------------------ LOA transfer

class TransferenciaLOATeste : public CompetenciaPlanejamento {
protected:
    static void dotacao2021(const char* fonte, const char* proposta, const char* acao = "2001",
                            const char* ndesp = "3390300000")
    {
        garantir("TBACAO", "CODIGO, TIPO, DESCR", QString::fromLatin1(acao), "'A', 'ACAO'");
        banco().execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                       "ACAO, NDESP, FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values ('12', "
                                       "'02001', '04', '122', '0002', :acao, :ndesp, :fonte, :prop, 999, 'O', 'F', "
                                       "'2021')"),
                        {{"acao", QString::fromLatin1(acao)},
                         {"ndesp", QString::fromLatin1(ndesp)},
                         {"fonte", QString::fromLatin1(fonte)},
                         {"prop", dinheiro(QString::fromLatin1(proposta))}});
    }
    static void receita2021(const char* fonte, const char* proposta, int versao = 3, const db::Value& tipo = 1)
    {
        banco().execute(QStringLiteral("update or insert into TBRECEITA (CODIGO, DESCR, VERSAO) values ('1112500100', "
                                       "'IPTU', :v) matching (CODIGO, VERSAO)"),
                        {{"v", versao}});
        banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, "
                                       "VERSAO_REC, VL_PROPOSTA) values ('1112500100', '2021', '201001', :fonte, "
                                       ":tipo, :versao, :prop)"),
                        {{"fonte", QString::fromLatin1(fonte)},
                         {"tipo", tipo},
                         {"versao", versao},
                         {"prop", dinheiro(QString::fromLatin1(proposta))}});
    }
    static void historico(const char* codigo)
    {
        banco().execute(QStringLiteral("insert into TBRECEITAANTLOA (TIPO, CODIGO, VL_ANO05, VL_ANO04, VL_ANO03, "
                                       "VL_ANO02, VL_ANO01, VL_LEI, VL_PROPOSTA) values ('01', :c, 5, 4, 3, 2, 1, "
                                       "10, 20)"),
                        {{"c", QString::fromLatin1(codigo)}});
    }
    static void decreto(const char* numero, const char* fonte, const char* tipo, int valor)
    {
        banco().execute(QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                       "ACAO, NDESP, FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, "
                                       "DATACAD, LEI, OPERADOR) values (:n, '2021', '2021-05-01', '02001', '04', "
                                       "'122', '0002', '2001', '3390300000', :f, :t, :v, 0, 0, 0, 0, '052021', "
                                       "'2021-05-01', '1', '1')"),
                        {{"n", QString::fromLatin1(numero)},
                         {"f", QString::fromLatin1(fonte)},
                         {"t", QString::fromLatin1(tipo)},
                         {"v", valor}});
    }
    static QStringList dotacoes2022()
    {
        return linhas(QStringLiteral("select ACAO, FONTE, VL_PROPOSTA, ESPECIALIDADE, VL_LEIATUAL, OPERADOR from "
                                     "TBLOADESPESAS where ANOLOA = '2022' order by ACAO, FONTE"));
    }
    static QStringList receitas2022()
    {
        return linhas(QStringLiteral("select FONTE, TIPO_LANC, VERSAO_REC, VL_PROPOSTA from TBLOARECEITA where "
                                     "ANOLOA = '2022' order by FONTE"));
    }
    static QStringList historicoAtual()
    {
        return linhas(QStringLiteral("select VL_ANO05, VL_ANO04, VL_ANO03, VL_ANO02, VL_ANO01, VL_LEI, VL_PROPOSTA "
                                     "from TBRECEITAANTLOA order by CODIGO"));
    }
    ResultadoTransferenciaLOA transferir(ScriptedInteraction& s, const OpcoesTransferenciaLOA& o,
                                         const QString& ano = QStringLiteral("2022"))
    {
        s.yes();
        return gravarCompetenciaLOA(banco(), ano, QStringLiteral("2"), o, QStringLiteral("012021"), kOperadorA,
                                    backup());
    }
};

TEST(FontesLOA, RecodingTableOf2022AndSpecialities)
{
    struct Caso {
        const char* antiga;
        const char* nova;
        int especialidade;
    };
    for (const Caso& c : {Caso{"001", "500", 0}, Caso{"111", "500", 1}, Caso{"112", "540", 3}, Caso{"113", "540", 0},
                          Caso{"211", "500", 2}, Caso{"250", "500", 2}, Caso{"992", "707", 0}, Caso{"100", "", 0},
                          Caso{"xyz", "", 0}}) {
        EXPECT_EQ(fonteRecodificada2022(QString::fromLatin1(c.antiga)).value_or(QString()), QString::fromLatin1(c.nova))
            << c.antiga;
        EXPECT_EQ(especialidadeFonte2022(QString::fromLatin1(c.antiga)), c.especialidade) << c.antiga;
    }
}

TEST_F(TransferenciaLOATeste, Into2022SourcesAreRecodedSummedAndTheRestListed)
{
    dotacao2021("112", "100.00");
    dotacao2021("113", "50.00");
    dotacao2021("100", "70.00", "2002"); // no 2022 source
    // The first row copied has speciality 0: the one summed into it gives its own.
    dotacao2021("001", "10.00", "2003");
    dotacao2021("111", "20.00", "2003");
    receita2021("001", "300.00");
    receita2021("111", "20.00");
    receita2021("002", "40.00", 1); // another revenue version
    receita2021("100", "5.00");     // no 2022 source
    historico("1000000000");
    banco().execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                   "NDESP, FONTE, VL_PROPOSTA, ANOLOA, OV, FS) values ('1', '02001', '04', '122', "
                                   "'0002', '2001', '3190110000', '500', 1, '2022', 'O', 'F')"));

    ScriptedInteraction s;
    const auto r = transferir(s, {.importar = true});
    ASSERT_TRUE(r.transferido);
    EXPECT_EQ(backups_, 1);
    EXPECT_EQ(dotacoes2022(), (QStringList{"2001|540|150,00|3||" + kOperadorA, "2003|500|30,00|1||" + kOperadorA}));
    EXPECT_EQ(receitas2022(), QStringList{"500|1|3|320,00"});
    EXPECT_EQ(r.naoTransferidos,
              (QStringList{"Dotação 02001.04.122.0002.2002 3390300000 fonte 100: fonte sem correspondente em 2022",
                           "Receita 1112500100 UG 201001 fonte 002: versão de receita 1",
                           "Receita 1112500100 UG 201001 fonte 100: fonte sem correspondente em 2022"}));
    ASSERT_EQ(s.messages().size(), 3);
    EXPECT_EQ(s.messages()[0], kMsgCompetenciaLOAAlterada);
    EXPECT_EQ(s.messages()[1], kMsgTransferenciaConcluida);
    EXPECT_TRUE(s.messages()[2].startsWith(kMsgNaoTransferidos));
    EXPECT_EQ(historicoAtual(), QStringList{"5,00|3,00|2,00|1,00|10,00|20,00|0,00"});
    EXPECT_EQ(linhas(QStringLiteral("select ANOLOA, PERIODOLOA from TBNOTAS")), QStringList{"2022|2"});
}

TEST_F(TransferenciaLOATeste, OptionsZeroOrUpdateTheProposals)
{
    dotacao2021("001", "500.00");
    receita2021("001", "300.00");
    decreto("1", "001", "S", 1000);
    decreto("2", "001", "A", 200);
    banco().execute(QStringLiteral("insert into TBREMANEJAMENTO (CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                   "ACAO, NDESP, FONTE, VALOR, ANO, DATA, MMAA, DATACAD, OPERADOR) values (1, 'S', "
                                   "'02001', '04', '122', '0002', '2001', '3390300000', '001', 50, '2021', "
                                   "'2021-05-01', '052021', '2021-05-01', '1')"));
    // A decree of another classification does not count.
    decreto("3", "002", "S", 7000);
    struct Caso {
        OpcoesTransferenciaLOA opcoes;
        const char* proposta;
    };
    for (const Caso& c :
         {Caso{{.importar = true, .semValores = true}, "0,00"},
          Caso{{.importar = true, .dotacaoAtualizada = true}, "1.350,00"}, Caso{{.importar = true}, "500,00"}}) {
        ScriptedInteraction s;
        ASSERT_TRUE(transferir(s, c.opcoes).transferido);
        EXPECT_EQ(linhas(QStringLiteral("select VL_PROPOSTA from TBLOADESPESAS where ANOLOA = '2022'")),
                  QStringList{QString::fromLatin1(c.proposta)});
        EXPECT_EQ(receitas2022(), QStringList{"500|1|3|300,00"}); // the revenue keeps its proposal
    }
}

TEST_F(TransferenciaLOATeste, EachTransferShiftsTheHistoryOnceAndAFailureLeavesEverythingAsBefore)
{
    historico("1000000000");
    dotacao2021("001", "500.00");
    dotacao2021("001", "80.00", "9999");
    {
        ScriptedInteraction s;
        ASSERT_TRUE(transferir(s, {.importar = true}).transferido);
    }
    {
        ScriptedInteraction s;
        ASSERT_TRUE(transferir(s, {.importar = true}).transferido);
    }
    const QStringList historicoAntes = historicoAtual();
    EXPECT_EQ(historicoAntes, QStringList{"5,00|2,00|1,00|10,00|20,00|0,00|0,00"});
    const QStringList dotacoesAntes = dotacoes2022();
    EXPECT_EQ(dotacoesAntes.size(), 2);

    // The second appropriation fails after the history shift, the delete and the first copy.
    falharEm("T_FALHA_DOTACAO", "TBLOADESPESAS", "insert", "new.ACAO = '9999'");
    ScriptedInteraction s;
    EXPECT_ANY_THROW(transferir(s, {.importar = true}));
    EXPECT_EQ(historicoAtual(), historicoAntes);
    EXPECT_EQ(dotacoes2022(), dotacoesAntes);
}

TEST_F(TransferenciaLOATeste, TheCompetenciasYearOrNoImportOnlySavesTheYear)
{
    dotacao2021("001", "500.00");
    historico("1000000000");
    const QStringList historicoAntes = historicoAtual();
    struct Caso {
        const char* ano;
        bool importar;
    };
    for (const Caso& c : {Caso{"2021", true}, Caso{"2022", false}}) {
        ScriptedInteraction s;
        EXPECT_FALSE(transferir(s, {.importar = c.importar}, QString::fromLatin1(c.ano)).transferido);
        EXPECT_EQ(s.messages(), QStringList{kMsgCompetenciaLOAAlterada});
        EXPECT_EQ(linhas(QStringLiteral("select ANOLOA from TBNOTAS")), QStringList{QString::fromLatin1(c.ano)});
    }
    {
        // A backup that fails and is not accepted stops the transfer before anything moves.
        ScriptedInteraction s;
        s.yes();
        EXPECT_FALSE(gravarCompetenciaLOA(banco(), QStringLiteral("2022"), QStringLiteral("1"), {.importar = true},
                                          QStringLiteral("012021"), kOperadorA, [] { return false; })
                         .transferido);
        EXPECT_EQ(s.messages(), QStringList{kMsgCompetenciaLOAAlterada});
    }
    EXPECT_EQ(backups_, 0);
    EXPECT_TRUE(dotacoes2022().isEmpty());
    EXPECT_EQ(historicoAtual(), historicoAntes);

    ScriptedInteraction s;
    s.no();
    EXPECT_FALSE(gravarCompetenciaLOA(banco(), QStringLiteral("2023"), QStringLiteral("1"), {.importar = true},
                                      QStringLiteral("012021"), kOperadorA, backup())
                     .transferido);
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_EQ(linhas(QStringLiteral("select ANOLOA from TBNOTAS")), QStringList{"2022"});
}

} // namespace

} // namespace tavrin::test
