// The city hall's PPA and LOA copied into another unit's 2022: the LOA
// revenue of the open managing unit with law values 0,00, the expense of the
// órgãos known here as the source has it, no órgão created; the open unit
// itself refused before anything is deleted; a failure midway leaving the
// budget as it was.
#include "AnosExercicioAnteriorTeste.h"
#include "ScriptedInteraction.h"
#include "LinhasConsulta.h"
#include "TempProgramFolder.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "interchange/ImportacaoPpaLoa.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tavrin::test {

namespace {

// The %1 is a slot for one more condition, so the text must go through arg() even when there is
// none: an empty string gives the whole year's expense, "and ORGAO <> '09001'" leaves one órgão
// out. DATALAN is not among the columns, so it takes no part in the comparisons.
const QString kDespesaLoa = QStringLiteral(
    "select CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, "
    "ANOLOA, SEQUENCIA from TBLOADESPESAS where ANOLOA = '2022' %1 order by CONTROLE, ORGAO, NDESP, FONTE");

// Holds a source budget (origem_) and a target budget (atual_), both built anew for each test, and
// the parameters p_ of a run between them. The tests change the source or p_, run the import and
// compare the two databases through ordered queries.
class ImportacaoPpaLoa : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        // Unit 01 (open) and 02 (the city hall), both with a 2022 made from the generated year.
        db::Database anterior;
        // The same connection to the earlier year serves both units in turn, so it is closed
        // before it is opened on the second folder. The tests use only the 2022 databases.
        abrirAnosExercicioAnterior(anterior, origem_, pasta_->path() + QStringLiteral("VUSK02/"));
        anterior.disconnect();
        abrirAnosExercicioAnterior(anterior, atual_, pasta_->path() + QStringLiteral("VUSK01/"));
        anterior.disconnect();
        // The city hall's LOA of 2022, an órgão the chamber does not know, and
        // revenue of another managing unit.
        origem_.execute(QStringLiteral("update TBLOADESPESAS set ANOLOA = '2022', VL_LEIATUAL = VL_PROPOSTA + 1"));
        // 123.45 is not zero, so a law value of 0.00 found in the target can only come from the
        // import and not from a plain copy.
        origem_.execute(QStringLiteral("update TBLOARECEITA set ANOLOA = '2022', VL_LEIATUAL = 123.45"));
        origem_.execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA) "
                                       "values ('09001', 'SECRETARIA SO DA PREFEITURA', 9, 'N', '901001')"));
        // Clones an existing line under the órgão only the source has. It takes ANOLOA from that
        // line, so it has to come after the update that sets 2022; otherwise the line would fall
        // outside the year being compared.
        origem_.execute(QStringLiteral(
            "insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
            "VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA, DATALAN) select first 1 '999999', '09001', FUNCAO, SUBFUNCAO, "
            "PROGRAMA, ACAO, NDESP, FONTE, 10, 10, OV, FS, ANOLOA, DATALAN from TBLOADESPESAS"));
        // Runs after the update above, so this row keeps its 50. Its managing unit '999999' is not
        // the one in p_, so the row must not reach the target.
        origem_.execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, "
                                       "UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC) select first 1 CODIGO, 50, 50, "
                                       "'2022', '999999', FONTE, TIPO_LANC, VERSAO_REC from TBLOARECEITA"));
        // The unit is read from the generated data, leaving out the '999999' just inserted, so the
        // filter by managing unit has real rows to keep.
        ug_ = origem_
                  .value(QStringLiteral("select first 1 UND_GESTORA from TBLOARECEITA where UND_GESTORA <> "
                                        "'999999' order by UND_GESTORA"))
                  .asString();

        criarAcessoExercicios(pasta_->path(), QStringLiteral("VUSK"), {1, 2}, {1, 2});
        p_.contexto.anoExercicio = QStringLiteral("2022");
        p_.contexto.competencia = QStringLiteral("012022");
        p_.contexto.idUnidade = QStringLiteral("01");
        p_.contexto.unidadeGestora = ug_;
        p_.contexto.pastaPrograma = pasta_->path();
        p_.contexto.pastaExercicio = pasta_->path() + QStringLiteral("VUSK01/2022/");
        p_.idUnidadeAberta = 1;
        // Writes no file: it records the path asked for and reports success. The size of backups_
        // then tells whether a run got as far as the backup.
        p_.backup = [this](const QString& arquivo) {
            backups_ << arquivo;
            return ResultadoBackup::Realizado;
        };
    }
    // Every connection is closed before the folder holding the database files is removed, since an
    // open file may not be deletable. The access connection is not a member, so it has to be
    // closed here too.
    void TearDown() override
    {
        origem_.disconnect();
        atual_.disconnect();
        BancoAcesso().disconnect();
        pasta_.reset();
    }
    // Takes the item from the list built for the operator, so that its linha is the text the
    // messages quote. A unit that is not listed gives nullopt.
    std::optional<ItemUnidade> unidade(int id)
    {
        ModuloAcesso acesso(BancoAcesso());
        for (const ItemUnidade& u : unidadesPpaLoa(acesso, p_.contexto, kCpfOperadorExercicios))
            if (u.id == id)
                return u;
        return std::nullopt;
    }
    // A snapshot of the budget tables as text lines in a fixed order, so two calls can be compared
    // with ==. TBORGAO is included so that a created órgão would show up.
    QStringList orcamento(db::Database& b)
    {
        return linhasConsulta(b, QStringLiteral("select * from RECEITA order by 1, 2")) +
               linhasConsulta(b, QStringLiteral("select * from DESPESA order by CONTROLE, ORGAO")) +
               linhasConsulta(b, QStringLiteral("select * from TBLOARECEITA order by 1, 2, 3, 4, 5, 6, 7")) +
               linhasConsulta(b, kDespesaLoa.arg(QString())) +
               linhasConsulta(b, QStringLiteral("select * from TBRECEITA order by CODIGO, VERSAO")) +
               linhasConsulta(b, QStringLiteral("select * from TBORGAO order by CODIGO"));
    }

    std::unique_ptr<TempProgramFolder> pasta_;
    db::Database origem_;
    db::Database atual_;
    QString ug_;
    ParametrosPpaLoa p_;
    QStringList backups_;
};

TEST_F(ImportacaoPpaLoa, CopiesTheCityHallBudgetForTheUnitsKnownHere)
{
    // A revenue code under another version is a row of its own.
    origem_.execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, VERSAO) select first 1 CODIGO, 'OUTRA "
                                   "VERSAO', VERSAO_REC + 7 from TBLOARECEITA"));
    ScriptedInteraction s;
    s.yes();
    const auto item = unidade(2);
    // The item is dereferenced further down for the expected message, so a missing unit must stop
    // the test here.
    ASSERT_TRUE(item);
    ModuloAcesso acesso(BancoAcesso());
    // Each gauge's last position and maximum.
    std::map<int, std::pair<int, int>> gauges;
    // Each call overwrites the entry of its gauge, so only the last report remains.
    p_.progresso = [&gauges](int gauge, int feitas, int total) { gauges[gauge] = {feitas, total}; };
    const ResultadoPpaLoa r = importarPpaLoaComMensagens(atual_, acesso, item, p_);
    ASSERT_TRUE(r.importado) << s.messages().join(u'\n').toStdString();
    // The revenue gauge ends on the unit's LOA revenue lines; the expense
    // gauge goes through the PPA expense and then the LOA expense, every
    // source row counted, copied or not.
    const int receitasLoa =
        origem_
            .value(QStringLiteral("select count(*) from TBLOARECEITA where ANOLOA = '2022' and UND_GESTORA = :u"),
                   {{"u", ug_}})
            .asInt();
    // RDB$DATABASE is Firebird's one-row system table, used here to add two counts in one query.
    // The line of órgão 09001 is counted although it is not copied.
    const int despesas =
        origem_
            .value(QStringLiteral("select (select count(*) from DESPESA) + (select count(*) from TBLOADESPESAS where "
                                  "ANOLOA = '2022') from RDB$DATABASE"))
            .asInt();
    // The source holds what both gauges count: the unit's LOA revenue, the
    // PPA expense and LOA expense lines of the unit's organs.
    ASSERT_GT(receitasLoa, 0);
    ASSERT_GT(origem_.value(QStringLiteral("select count(*) from DESPESA")).asInt(), 0);
    // Without rows here the comparisons below could hold between two empty results.
    ASSERT_GT(origem_
                  .value(QStringLiteral("select count(*) from TBLOADESPESAS where ANOLOA = '2022' and ORGAO in "
                                        "(select CODIGO from TBORGAO where UND_GESTORA = :u)"),
                         {{"u", ug_}})
                  .asInt(),
              0);
    // Position and maximum must both equal the count: with 8 lines the last report has to be 8 of
    // 8.
    EXPECT_EQ(gauges[1], std::make_pair(receitasLoa, receitasLoa));
    EXPECT_EQ(gauges[2], std::make_pair(despesas, despesas));
    EXPECT_EQ(s.messages(),
              (QStringList{QStringLiteral("Esta opção atualizará o PPA e a LOA do ano de 2022."),
                           QStringLiteral("Certifique-se que esta entidade pentence a ") + item->linha + u'.',
                           QStringLiteral("PPA e LOA importador com Sucesso!")}));
    ASSERT_EQ(backups_.size(), 1);
    // Only the start of the name is checked, as what follows the prefix depends on the day of the
    // run.
    EXPECT_TRUE(backups_[0].contains(QStringLiteral("VUSK01-2022-IMPORT_ORC_Gerado_no_Dia_")))
        << backups_[0].toStdString();

    const QString conhecidos = QStringLiteral("and ORGAO <> '09001'");
    EXPECT_EQ(linhasConsulta(atual_, kDespesaLoa.arg(QString())), linhasConsulta(origem_, kDespesaLoa.arg(conhecidos)));
    EXPECT_GT(linhasConsulta(atual_, kDespesaLoa.arg(QString())).size(), 1);
    EXPECT_EQ(atual_.value(QStringLiteral("select count(*) from TBORGAO where CODIGO = '09001'")).asInt(), 0);
    // The source query puts the constant 0.00 where the target query reads VL_LEIATUAL, and keeps
    // only the rows of ug_. The remaining columns must match as they are.
    EXPECT_EQ(linhasConsulta(atual_, QStringLiteral("select CODIGO, FONTE, VL_PROPOSTA, VL_LEIATUAL, UND_GESTORA from "
                                                    "TBLOARECEITA where ANOLOA = '2022' order by 1, 2, 3")),
              linhasConsulta(origem_, QStringLiteral("select CODIGO, FONTE, VL_PROPOSTA, 0.00, UND_GESTORA from "
                                                     "TBLOARECEITA where ANOLOA = '2022' and UND_GESTORA = '%1' order "
                                                     "by 1, 2, 3")
                                          .arg(ug_)));
    EXPECT_EQ(linhasConsulta(atual_, QStringLiteral("select * from RECEITA order by 1, 2")),
              linhasConsulta(origem_, QStringLiteral("select * from RECEITA order by 1, 2")));
    // The inserted row shares its CODIGO with another and differs in VERSAO, so matching by code
    // alone would have skipped it.
    EXPECT_EQ(atual_.value(QStringLiteral("select count(*) from TBRECEITA where DESCR = 'OUTRA VERSAO'")).asInt(), 1);
}

TEST_F(ImportacaoPpaLoa, RefusalsAndAFailureMidwayLeaveTheBudgetAsItWas)
{
    // Taken once for all the cases, which run one after another on the same database: whatever one
    // of them left behind would fail the later ones as well.
    const QStringList antes = orcamento(atual_);
    struct Caso {
        const char* nome;
        int unidade;
        int falhaNaRotina;
        QString ultimaMensagem;
        int backups;
    };
    // Unit 0 stands for no choice and falhaNaRotina 0 for no simulated failure. The two refusals
    // expect no backup; the three failures expect one, because the backup comes before the
    // routines.
    const Caso casos[] = {
        {"a propria unidade", 1, 0,
         QStringLiteral("A unidade escolhida é a própria unidade aberta. Selecione a unidade de onde o PPA e a LOA "
                        "serão importados."),
         0},
        {"nenhuma escolhida", 0, 0, QStringLiteral("Selecione uma unidade de trabalho!"), 0},
        {"falha nas tabelas internas", 2, 2, QStringLiteral("Erro na Atualização das Tabelas Internas!"), 1},
        {"falha no PPA", 2, 3, QStringLiteral("Erro na importação do PPA!"), 1},
        {"falha na LOA", 2, 4, QStringLiteral("Erro na importação da LOA!"), 1},
    };
    for (const Caso& c : casos) {
        // The list outlives each round; without this the second failure case would count 2 backups
        // instead of 1.
        backups_.clear();
        // Throws once the routine with the case's number has reported, so the import has to undo
        // work already begun. It is set again in each round because it refers to that round's
        // case.
        p_.aposRotina = [&](int rotina) {
            if (rotina == c.falhaNaRotina)
                throw db::DbError(QStringLiteral("falha simulada"));
        };
        ScriptedInteraction s;
        s.yes();
        ModuloAcesso acesso(BancoAcesso());
        // Were unit 1 not in the list, unidade(1) would give nullopt and the first case would end
        // with the message of the second.
        const ResultadoPpaLoa r =
            importarPpaLoaComMensagens(atual_, acesso, c.unidade ? unidade(c.unidade) : std::nullopt, p_);
        EXPECT_FALSE(r.importado) << c.nome;
        // value() gives an empty string when there are no messages, so the case fails in the
        // comparison instead of reading outside the list.
        EXPECT_EQ(s.messages().value(s.messages().size() - 1), c.ultimaMensagem) << c.nome;
        EXPECT_EQ(backups_.size(), c.backups) << c.nome;
        EXPECT_EQ(orcamento(atual_), antes) << c.nome;
    }
}

} // namespace

} // namespace tavrin::test
