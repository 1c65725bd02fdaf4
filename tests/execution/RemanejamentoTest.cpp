// Reallocations of credit on the 2021 fixture: appropriation
// 02001.04.122.0002.2001.3390300000.001 with 1.000,00 of law value gives
// credit to others of the same action.
#include "MovimentosTeste.h"

#include "db/Database.h"
#include "execution/Remanejamento.h"
#include "execution/RegrasExecucao.h"
#include "kit/CampoRecusado.h"
#include "planning/SaldoDotacao.h"
#include "execution/TQr_Emi_Rel_Remanejamento.h"
#include "execution/TdmRemanejamento.h"
#include "report/Render.h"
#include "execution/TelaRemanejamento.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Checks that credit moved between appropriations is saved, refused, deleted, listed and printed
// consistently. A saved move writes two rows under one code in TBREMANEJAMENTO and adds its amount
// to VL_REMANCRED on the giving appropriation and to VL_REMANDEB on the receiving one, so the
// tests read both tables after a step. The fixture registers the natures of expense and two
// appropriations, and small helpers build the key, context and move that the functions under test
// receive. Confirmations are answered from a ScriptedInteraction, one queued yes for each save or
// deletion that reaches its question.
class Remanejamentos : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        // "update or insert" leaves one row for each code whether or not the base set-up, or an
        // earlier test, already registered it.
        for (const char* n : {"3390300100", "3390300200", "3390300900", "3390390000", "3390360000", "4490520000"})
            banco().execute(
                QStringLiteral(
                    "update or insert into TBNDESP (CODIGO, DESCR) values (:c, 'NATUREZA') matching (CODIGO)"),
                {{"c", QString::fromLatin1(n)}});
        // Sequence 1 is the giver with 1.000,00; sequence 2 is a receiver in the same element with
        // nothing of its own, so its balance can come from reallocations alone.
        ficha(1, "3390300000", "1000.00");
        ficha(2, "3390300100", "0");
    }
    // Inserts an appropriation that differs from the others in nature, source, value and sequence
    // alone. The law value is also written as the proposal.
    static void ficha(int seq, const char* ndesp, const char* leiAtual, const char* fonte = "001")
    {
        banco().execute(
            QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA, SEQUENCIA) values ('000001', '02001', "
                           "'04', '122', '0002', '2001', :ndesp, :fonte, :lei, :lei, 'O', 'F', '2021', :seq)"),
            {{"ndesp", QString::fromLatin1(ndesp)},
             {"lei", dinheiro(QString::fromLatin1(leiAtual))},
             {"seq", seq},
             {"fonte", QString::fromLatin1(fonte)}});
    }
    // Key with the classification that ficha writes, in the order organ, function, subfunction,
    // programme, action, nature and source. The two must agree, or a move would not find the rows
    // the fixture inserted.
    static ChaveDotacao chave(const char* ndesp, const char* fonte = "001")
    {
        return {QStringLiteral("02001"), QStringLiteral("04"),       QStringLiteral("122"),     QStringLiteral("0002"),
                QStringLiteral("2001"),  QString::fromLatin1(ndesp), QString::fromLatin1(fonte)};
    }
    // Context with a fixed "today" of 20 January 2021, so the rule on the day of deletion does not
    // depend on the clock. Source version 2 decides which TBFONTE rows count as active.
    static ContextoDecreto contexto()
    {
        ContextoDecreto c{QStringLiteral("012021"), QStringLiteral("201001"), QStringLiteral("52998224725"), 1};
        c.hoje = QDate(2021, 1, 20);
        c.versaoFonte = QStringLiteral("2");
        return c;
    }
    // A move out of appropriation 1, dated 18 January, two days before the context's today. Tests
    // that need another source or another element change the returned value before saving it.
    static Remanejamento mover(const char* valor, const char* destino = "3390300100")
    {
        return {chave("3390300000"), chave(destino), dinheiro(QString::fromLatin1(valor)), QDate(2021, 1, 18)};
    }
    // Reads one money column of an appropriation. The column name is joined into the text since it
    // cannot be a bound parameter, and coalesce makes a column never written read as zero.
    static Currency coluna(const char* col, const char* ndesp)
    {
        return banco()
            .value(QStringLiteral("select coalesce(%1, 0) from TBLOADESPESAS where NDESP = :n").arg(QLatin1String(col)),
                   {{"n", QString::fromLatin1(ndesp)}})
            .asCurrency();
    }
    static int linhas() { return banco().value(QStringLiteral("select count(*) from TBREMANEJAMENTO")).asInt(); }
    // The balance is asked for December 2021, later than the January moves.
    static Currency saldoDe(const char* ndesp)
    {
        return SaldoDotacao(banco(), "02001", "04", "122", "0002", "2001", QString::fromLatin1(ndesp), "001", "122021",
                            {});
    }
};

TEST_F(Remanejamentos, MovesCreditInOneNumberAndBothColumns)
{
    ScriptedInteraction ui;
    ui.yes();
    const auto codigo = gravarRemanejamento(banco(), contexto(), mover("400.00"));
    ASSERT_EQ(codigo, std::optional<int>(1)) << ui.messages().join('|').toStdString();
    // Ordering by type and joining gives "AS" when code 1 has exactly one row of each type; a
    // missing or repeated row would change the text.
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select list(TIPO, '') from (select TIPO from TBREMANEJAMENTO where CODIGO = 1 "
                                        "order by TIPO)"))
                  .asString(),
              QStringLiteral("AS"));
    // The column names read against intuition: the appropriation that gives the credit is marked
    // in VL_REMANCRED and the one that receives it in VL_REMANDEB.
    EXPECT_EQ(coluna("VL_REMANCRED", "3390300000"), dinheiro("400.00"));
    EXPECT_EQ(coluna("VL_REMANDEB", "3390300100"), dinheiro("400.00"));
    // 1.000,00 - 400,00 = 600,00 on the giver and 0 + 400,00 on the receiver: the total credit is
    // unchanged.
    EXPECT_EQ(saldoDe("3390300000"), dinheiro("600.00"));
    EXPECT_EQ(saldoDe("3390300100"), dinheiro("400.00"));
    EXPECT_EQ(banco().value(QStringLiteral("select OPERADOR from TBREMANEJAMENTO where TIPO = 'A'")).asString(),
              QStringLiteral("52998224725"));

    ui.yes();
    EXPECT_EQ(gravarRemanejamento(banco(), contexto(), mover("100.00")), std::optional<int>(2));

    // Deleting puts both columns back; only on the day it was registered.
    ui.yes();
    // The context's today is 20 January, so the 21st is refused and the 20th accepted below. The
    // refusal must leave the rows in place for that second attempt.
    EXPECT_FALSE(excluirRemanejamento(banco(), contexto(), 1, QDate(2021, 1, 21)));
    EXPECT_TRUE(ui.messages().last().startsWith(QStringLiteral("Esse registro não pode ser excluído.")));
    ui.yes();
    EXPECT_TRUE(excluirRemanejamento(banco(), contexto(), 1, QDate(2021, 1, 20)));
    // 400,00 and 100,00 had been added; removing the first move leaves 100,00 in both columns. The
    // two rows left are those of code 2.
    EXPECT_EQ(coluna("VL_REMANCRED", "3390300000"), dinheiro("100.00"));
    EXPECT_EQ(coluna("VL_REMANDEB", "3390300100"), dinheiro("100.00"));
    EXPECT_EQ(linhas(), 2);
}

TEST_F(Remanejamentos, MoreThanTheBalanceWritesNothing)
{
    ScriptedInteraction ui;
    // One cent above the 1.000,00 available. No answer is queued because the refusal must come
    // before the confirmation, first with its reason and then with the general message.
    EXPECT_FALSE(gravarRemanejamento(banco(), contexto(), mover("1000.01")));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgValorInsuficienteRemanejamento, kMsgTodosCampos}));
    EXPECT_EQ(linhas(), 0);
    // The same amount reaching the transaction directly (the balance spent meanwhile).
    EXPECT_EQ(std::get<QString>(escreverRemanejamento(banco(), contexto(), mover("1000.01"))),
              kMsgValorInsuficienteRemanejamento);
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(coluna("VL_REMANDEB", "3390300100"), Currency());
}

// A value the month's import refuses, typed in the window: the same
// message, naming the field; a cent is stored.
TEST_F(Remanejamentos, AValueOfZeroIsRefusedNamingItsField)
{
    ScriptedInteraction ui;
    EXPECT_FALSE(gravarRemanejamento(banco(), contexto(), mover("0.00")));
    // A single message here, with the field's label built into it, unlike the insufficient
    // balance, which shows its reason and the general message separately.
    EXPECT_EQ(ui.messages(), QStringList{msgCampoRecusado(regras::kRotuloValorRemanejamento, kMsgTodosCampos)});
    EXPECT_EQ(linhas(), 0);
    // The yes is queued only now: the zero was refused before any question, and 0,01 is the first
    // amount that reaches one.
    ui.yes();
    EXPECT_EQ(gravarRemanejamento(banco(), contexto(), mover("0.01")), std::optional<int>(1));
}

TEST_F(Remanejamentos, AFailureAfterTheSupplementedLineLeavesNothing)
{
    // The callback runs inside the transaction and throws halfway through the write. The target
    // 3390300900 is not among the fixture's appropriations, so the rollback must undo the
    // appropriation created for it as well as the reallocation row and the giver's column.
    EXPECT_THROW(escreverRemanejamento(banco(), contexto(), mover("400.00", "3390300900"),
                                       [](db::Transaction&) { throw db::DbError(QStringLiteral("falha simulada")); }),
                 db::DbError);
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLOADESPESAS where NDESP = '3390300900'")).asInt(),
              0);
    EXPECT_EQ(coluna("VL_REMANCRED", "3390300000"), Currency());
}

TEST_F(Remanejamentos, SameAppropriationAndSourceAreRefused)
{
    ScriptedInteraction ui;
    // The target equals the origin in every part of the key. The move is the same in both
    // attempts; outraFonte only changes which reason is given, the repeated appropriation or the
    // repeated source.
    EXPECT_FALSE(gravarRemanejamento(banco(), contexto(), mover("10.00", "3390300000")));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgDotacaoIgualAnulacao, kMsgTodosCampos}));
    ui.clear();
    Remanejamento r = mover("10.00", "3390300000");
    r.outraFonte = true;
    EXPECT_FALSE(gravarRemanejamento(banco(), contexto(), r));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgFonteIgualAnulacao, kMsgTodosCampos}));
}

// A source typed for a new target ("Conforme ..." within one element,
// "Adicionar" between elements) must be an active source of the version.
TEST_F(Remanejamentos, AnotherFonteMustBeAnActiveFonteOfTheVersion)
{
    // 998 is registered but inactive; 997 is active in another version only; 999 does not exist.
    banco().execute(QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('998', 'INATIVA', "
                                   "'N', 2)"));
    banco().execute(QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('997', 'OUTRA "
                                   "VERSAO', 'S', 1)"));
    const struct {
        const char* fonte;
        bool entreElementos;
        bool grava;
    } casos[] = {{"999", false, false}, {"998", false, false}, {"997", false, false}, {"002", false, true},
                 {"999", true, false},  {"998", true, false},  {"997", true, false},  {"002", true, true}};
    // Counts the accepted moves. The cases share one database, so the totals expected after each
    // case grow only when it was accepted.
    std::int64_t gravados = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.fonte) + (k.entreElementos ? " entre elementos" : " no elemento"));
        ScriptedInteraction ui;
        ui.yes();
        // Between elements the target is another nature; within the element it is the giver's own
        // nature, which becomes a different appropriation through the source set on the next line.
        Remanejamento r = mover("10.00", k.entreElementos ? "3390360000" : "3390300000");
        r.destino.fonte = QString::fromLatin1(k.fonte);
        if (k.entreElementos) {
            r.entreElementos = true;
            r.oficio = QStringLiteral("0007");
            r.adicionar = true;
        } else {
            r.outraFonte = true;
        }
        EXPECT_EQ(gravarRemanejamento(banco(), contexto(), r).has_value(), k.grava)
            << ui.messages().join('|').toStdString();
        // Looks for the target appropriation itself: an accepted source creates it, and a refused
        // one must not leave it behind.
        const int fichas =
            banco()
                .value(QStringLiteral("select count(*) from TBLOADESPESAS where FONTE = :f and NDESP = :n"),
                       {{"f", QString::fromLatin1(k.fonte)}, {"n", r.destino.ndesp}})
                .asInt();
        if (k.grava) {
            ++gravados;
            EXPECT_EQ(fichas, 1);
        } else {
            EXPECT_EQ(ui.messages(), QStringList{kMsgTodosCampos});
            EXPECT_EQ(fichas, 0);
        }
        // Each accepted move takes 10,00 and writes two rows, so the run ends with 20,00 and four
        // rows. After a refusal the figures must equal those of the previous case.
        EXPECT_EQ(coluna("VL_REMANCRED", "3390300000"), dinheiro("10.00") * gravados);
        EXPECT_EQ(linhas(), 2 * gravados);
    }
}

// The over-wide check refused these: a move between two appropriations that
// exist already saves whatever the state of their source now (here 001,
// inactive in the version in use, then active in another version only).
TEST_F(Remanejamentos, BetweenExistingAppropriationsTheirSourceIsNotCheckedAgain)
{
    // Gives the move between elements a target that already exists, so that neither of the two
    // moves below creates an appropriation.
    ficha(3, "3390390000", "0");
    const char* estados[] = {"insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'LIVRES', 'N', 2)",
                             "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'LIVRES', 'S', 1)"};
    std::int64_t vez = 0;
    for (const char* estado : estados) {
        SCOPED_TRACE(estado);
        ++vez;
        // Source 001 is registered afresh in each pass, so the state under test is the one just
        // inserted.
        banco().execute(QStringLiteral("delete from TBFONTE where CODIGO = '001'"));
        banco().execute(QString::fromLatin1(estado));
        ScriptedInteraction ui;
        // Two answers, one for the move within the element and one for the move between elements.
        ui.yes().yes();
        EXPECT_TRUE(gravarRemanejamento(banco(), contexto(), mover("50.00")).has_value())
            << ui.messages().join('|').toStdString();
        Remanejamento r = mover("50.00", "3390390000");
        r.entreElementos = true;
        r.oficio = QStringLiteral("0007");
        EXPECT_TRUE(gravarRemanejamento(banco(), contexto(), r).has_value()) << ui.messages().join('|').toStdString();
        // The amounts add up over the passes: 50,00 on each receiver and 100,00 on the giver after
        // the first, then 100,00 and 200,00 after the second. Letter 0007 is accepted again in the
        // second pass because it belongs to the same month.
        EXPECT_EQ(coluna("VL_REMANDEB", "3390300100"), dinheiro("50.00") * vez);
        EXPECT_EQ(coluna("VL_REMANDEB", "3390390000"), dinheiro("50.00") * vez);
        EXPECT_EQ(coluna("VL_REMANCRED", "3390300000"), dinheiro("100.00") * vez);
    }
}

TEST_F(Remanejamentos, DeletingMoreThanTheSupplementedBalanceIsRefused)
{
    ScriptedInteraction ui;
    ui.yes();
    ASSERT_TRUE(gravarRemanejamento(banco(), contexto(), mover("400.00")));
    // 350,00 of what was received is committed meanwhile.
    empenho(1, "350.00", "012021", QStringLiteral("3390300100"));
    ui.yes();
    EXPECT_FALSE(excluirRemanejamento(banco(), contexto(), 1, QDate(2021, 1, 20)));
    EXPECT_EQ(ui.messages().last(), kMsgExclusaoSaldoInsuficiente);
    // Both rows must still be there: the refused deletion removes neither side of the move.
    EXPECT_EQ(linhas(), 2);
}

TEST_F(Remanejamentos, ElementReallocationCreatesItsTargetAndRemovesItOnlyWhenUnused)
{
    ScriptedInteraction ui;
    // A move between elements goes with an official letter, and its number has four digits. The
    // same letter serves several moves here.
    auto entreElementos = [](const char* destino) {
        Remanejamento r = mover("100.00", destino);
        r.entreElementos = true;
        r.oficio = QStringLiteral("0007");
        return r;
    };
    ui.yes().yes();
    ASSERT_EQ(gravarRemanejamento(banco(), contexto(), entreElementos("3390390000")), std::optional<int>(1))
        << ui.messages().join('|').toStdString();
    ASSERT_EQ(gravarRemanejamento(banco(), contexto(), entreElementos("3390360000")), std::optional<int>(2));
    // The created appropriation takes the next sequence after the fixture's 1 and 2, and carries
    // the CONTROLE 000001 of the others.
    EXPECT_EQ(banco().value(QStringLiteral("select SEQUENCIA from TBLOADESPESAS where NDESP = '3390390000'")).asInt(),
              3);
    EXPECT_EQ(banco().value(QStringLiteral("select CONTROLE from TBLOADESPESAS where NDESP = '3390390000'")).asString(),
              QStringLiteral("000001"));
    EXPECT_EQ(
        banco().value(QStringLiteral("select OFICIO from TBREMANEJAMENTO where CODIGO = 1 and TIPO = 'A'")).asString(),
        QStringLiteral("0007"));
    // A decree line names the first target: it stays when its reallocation goes.
    banco().execute(
        QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                       "FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) "
                       "values ('0001', '2021', '2021-01-18', '02001', '04', '122', '0002', '2001', '3390390000', "
                       "'001', 'S', 10, 0, 0, 10, 0, '012021', '2021-01-18', '00012021', '52998224725')"));
    ui.yes().yes();
    // Both targets were created by their moves and have no value of their own; the decree line is
    // the difference between them, so 3390390000 stays and 3390360000 is removed.
    EXPECT_TRUE(excluirRemanejamento(banco(), contexto(), 1, QDate(2021, 1, 20)));
    EXPECT_TRUE(excluirRemanejamento(banco(), contexto(), 2, QDate(2021, 1, 20)));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLOADESPESAS where NDESP = '3390390000'")).asInt(),
              1);
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLOADESPESAS where NDESP = '3390360000'")).asInt(),
              0);
    // The annulled appropriation has a law value: it always stays.
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLOADESPESAS where NDESP = '3390300000'")).asInt(),
              1);

    // A letter of another competência cannot be used again.
    ui.yes();
    ASSERT_TRUE(gravarRemanejamento(banco(), contexto(), entreElementos("3390390000")));
    // Shifts the stored move to December 2020, so that letter 0007 now belongs to a month other
    // than the context's 012021.
    banco().execute(QStringLiteral("update TBREMANEJAMENTO set MMAA = '122020'"));
    ui.clear();
    EXPECT_FALSE(gravarRemanejamento(banco(), contexto(), entreElementos("3390390000")));
    // The message names the month found in the stored row, and its line break is a carriage
    // return, which the comparison has to match.
    EXPECT_EQ(ui.messages(), (QStringList{QStringLiteral("o Número do Ofício informado já foi utilizado na competência "
                                                         "122020\rPor favor informe outro número."),
                                          kMsgTodosCampos}));
}

TEST_F(Remanejamentos, ListsOfferedTargetsAndTheLetterRule)
{
    // Four appropriations cover the cases to separate: the giver, another nature of its element,
    // another element, and the giver's own nature under source 002.
    ficha(3, "3390390000", "0");
    ficha(4, "3390300000", "0", "002");
    auto dm = TdmRemanejamento::criar();
    listarFichasAnulacao(dm->cdsTBLOADespesas, "2021", "2001");
    EXPECT_EQ(dm->cdsTBLOADespesas.recordCount(), 4);
    // Reads the key from the record the dataset stands on after loading, which here is the first
    // one, sequence 1.
    const auto origem = chaveAtual(dm->cdsTBLOADespesas);
    ASSERT_TRUE(origem);
    EXPECT_EQ(origem->ndesp, QStringLiteral("3390300000"));
    EXPECT_EQ(origem->fonte, QStringLiteral("001"));
    // Reads the rows by index, so collecting the sequences does not move the dataset's current
    // record, which chaveAtual uses right after.
    auto sequencias = [](const db::Dataset& ds) {
        QStringList r;
        for (int i = 0; i < ds.recordCount(); ++i)
            r << ds.valueAt(i, ds.fieldIndex(QStringLiteral("SEQUENCIA"))).asString();
        return r;
    };
    // Within the element: 3390300100 and the same nature in another source.
    listarFichasSuplementacao(dm->cdsTBLOADespesasAux, "2021", *origem, false);
    // Sequence 4 comes before 2 because the list follows the nature, 3390300000 before 3390300100,
    // and not the order of registration. The giver itself is left out.
    EXPECT_EQ(sequencias(dm->cdsTBLOADespesasAux), (QStringList{"4", "2"}));
    EXPECT_EQ(textoDestino(chaveAtual(dm->cdsTBLOADespesasAux)),
              QStringLiteral("02001-04-122-0002-2001-3390300000-002"));
    // Between elements: only 3390390000.
    listarFichasSuplementacao(dm->cdsTBLOADespesasAux, "2021", *origem, true);
    EXPECT_EQ(sequencias(dm->cdsTBLOADespesasAux), QStringList{"3"});
    // With no current target, the text falls back to the constant for an empty one.
    EXPECT_EQ(textoDestino(std::nullopt), kDestinoVazio);

    ScriptedInteraction ui;
    ui.yes().yes();
    ASSERT_TRUE(gravarRemanejamento(banco(), contexto(), mover("100.00")));
    Remanejamento r = mover("50.00", "3390390000");
    r.entreElementos = true;
    r.oficio = QStringLiteral("0007");
    ASSERT_TRUE(gravarRemanejamento(banco(), contexto(), r));
    // The flag chooses the kind of move: false lists those within an element. The list has two
    // rows for the one move, yet the total counts its 100,00 once.
    listarRemanejamentos(dm->cdsTBRemAux, "012021", false);
    EXPECT_EQ(dm->cdsTBRemAux.recordCount(), 2);
    EXPECT_EQ(totalRemanejado(dm->cdsTBRemAux), dinheiro("100.00"));
    // With true the list holds the moves between elements, here narrowed to action 2001, and the
    // total is the 50,00 of letter 0007.
    listarRemanejamentos(dm->cdsTBRemAux, "012021", true, "2001");
    EXPECT_EQ(totalRemanejado(dm->cdsTBRemAux), dinheiro("50.00"));

    std::optional<QDate> data;
    // Leaving the letter field accepts a number already used in the same month and returns the
    // date of its move, 18 January, through the last argument.
    EXPECT_TRUE(sairOficio(banco(), contexto(), "0007", data));
    EXPECT_EQ(data, std::optional<QDate>(QDate(2021, 1, 18)));
    // An unused number is accepted too, but the date left by the previous call must be emptied.
    EXPECT_TRUE(sairOficio(banco(), contexto(), "0008", data));
    EXPECT_FALSE(data);
    EXPECT_FALSE(sairOficio(banco(), contexto(), "007", data));
    ContextoDecreto abril = contexto();
    // Seen from April, letter 0007 belongs to January and is refused; in the context of January it
    // was accepted above.
    abril.competencia = QStringLiteral("042021");
    EXPECT_FALSE(sairOficio(banco(), abril, "0007", data));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgOficioQuatroDigitos,
                                          QStringLiteral("o Número do Ofício informado já foi utilizado na competência "
                                                         "012021\rPor favor informe outro número.")}));
}

TEST_F(Remanejamentos, ConferenceListAndOfficialLetter)
{
    ScriptedInteraction ui;
    ui.yes().yes();
    // Two moves with different amounts, 400,00 within the element and 150,00 between elements, so
    // a figure found in a printed text tells which move it came from.
    ASSERT_TRUE(gravarRemanejamento(banco(), contexto(), mover("400.00")));
    Remanejamento r = mover("150.00", "3390390000");
    r.entreElementos = true;
    r.oficio = QStringLiteral("0007");
    ASSERT_TRUE(gravarRemanejamento(banco(), contexto(), r));
    QTemporaryDir dir;
    TQr_Emi_Rel_Remanejamento rel(kTituloRelRemanejamento, QStringLiteral("COMPETÊNCIA: 012021"));
    // false selects the moves within an element, which is why 150,00 must not appear in this
    // report.
    rel.setRows(consultaRelRemanejamento(banco(), "012021", false));
    ASSERT_TRUE(report::writePdf(rel.prepare(), dir.filePath("rel.pdf")));
    const QString texto = pdfText(dir.filePath("rel.pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Suplementação")));
    // The two lines, then both columns of the action, órgão and grand totals.
    EXPECT_EQ(texto.count(QStringLiteral("400,00")), 8);
    EXPECT_FALSE(texto.contains(QStringLiteral("150,00")));

    TQrEmi_Oficio oficio(QStringLiteral("PREFEITURA"), QStringLiteral("FULANO"));
    oficio.setRows(consultaOficio(banco(), "0007"));
    ASSERT_TRUE(report::writePdf(oficio.prepare(), dir.filePath("oficio.pdf")));
    const QString carta = pdfText(dir.filePath("oficio.pdf"));
    EXPECT_TRUE(carta.contains(QStringLiteral("Ofício Nº: 0007/2021")));
    // Each line, its organ's totals and the letter's: annulled and supplemented alike.
    EXPECT_TRUE(carta.contains(QStringLiteral("Total Remanejado neste Ofício - R$")));
    // 2 lines + 2 columns x 2 totals = 6 appearances. Annulled and supplemented must agree, since
    // the move takes from one appropriation exactly what it gives to the other.
    EXPECT_EQ(carta.count(QStringLiteral("150,00")), 6);
    EXPECT_EQ(oficio.totalAnulado(), oficio.totalSuplementado());
    EXPECT_EQ(oficio.totalAnulado().format(), QStringLiteral("150,00"));
}

} // namespace

} // namespace tavrin::test
