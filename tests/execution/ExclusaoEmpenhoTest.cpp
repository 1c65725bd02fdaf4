// The commitment list's own actions on the 2021 fixture: deleting a
// commitment (payroll ones with their dependents, all or nothing), the free
// numbers of the block, and multiple commitments with their liquidation,
// also while another workstation takes the balance.
#include "MovimentosTeste.h"

#include "db/Dataset.h"
#include "db/Query.h"
#include "execution/ConsultasEmpenho.h"
#include "execution/ExclusaoEmpenho.h"
#include "execution/MultiplosEmpenhos.h"

#include "ScriptedInteraction.h"

namespace tavrin::test {

namespace {

// Runs the commitment list's actions against the test database and compares the rows, messages and
// questions they leave. SetUp clears leftovers, fixes the working competência at 022021 with today
// as the session date, and fills c from that context, so a test may alter c for its own deletes.
// Tests insert rows through the static helpers, script the user's answers in a ScriptedInteraction
// before calling the action, then count with linhasDe or read the list back with doLote. Where a
// trigger makes the database refuse a statement, it is dropped again before the results are
// checked.
class ListaEmpenhos : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // Reversals carry the number of their liquidation, so they are emptied first; both tables
        // go before the base set-up because their rows also refer to commitments by number.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        // Leaves one creditor, so a test that needs more adds them with fornecedor and knows the
        // complete name order beforehand.
        banco().execute(QStringLiteral("delete from TBFORNEC where CPFCNPJ <> '11222333000181'"));
        ctx().CompetenciaAtual = QStringLiteral("022021");
        // The same-day rule compares a commitment's registration with this date: those made by
        // hoje carry current_date and pass, those made by empenho alone carry 01/01/2021 and are
        // refused.
        ctx().DataSessao = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        ctx().DataEnvioTCE.clear();
        ctx().TituloEstado = QStringLiteral("ESTADO DO RIO GRANDE DO NORTE");
        // Has to follow the assignments above, since it takes the context as it stands at this
        // moment.
        c = ContextoExclusaoEmpenho::atual();
    }

    // A commitment of the competência registered today (the fixture's
    // helper registers on 01/01/2021).
    static void hoje(int nemp, const char* ndesp = "3390300000", const char* subelemento = "00")
    {
        // The helper registers with a fixed date, so the update comes after it to set the two
        // columns the delete rules depend on here, the registration date and the subelement.
        empenho(nemp, "1000.00", "022021", QString::fromLatin1(ndesp));
        banco().execute(QStringLiteral("update TBEMPENHO set DATACAD = current_date, SUBELEMENTO = :s where NEMP = :n"),
                        {{"n", nemp}, {"s", QString::fromLatin1(subelemento)}});
    }
    // Gives the commitment a liquidation, a reversal of it, an annulment and a cash entry; with
    // the commitment itself that makes the 5 rows linhasDe counts. base numbers all four, so
    // callers pass a different one for each commitment.
    static void dependentes(int nemp, int base)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, "
                                       "MMAA, DATACAD, OPERADOR) values (:c, :e, 1, '2021', '2021-02-10', 500, "
                                       "'02001', '022021', current_date, '52998224725')"),
                        {{"c", base}, {"e", nemp}});
        // :c is bound once and used twice, as the reversal's own code and as the liquidation it
        // reverses, which was inserted just above with the same base.
        banco().execute(QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, "
                                       "VALOR, MMAA, MOTIVO, DATACAD, OPERADOR) values (:c, :e, '02001', :c, 1, "
                                       "'2021-02-11', 100, '022021', 'MOTIVO', current_date, '52998224725')"),
                        {{"c", base}, {"e", nemp}});
        anulacao(base, nemp, "50.00", "022021");
        Caixa cx;
        cx.codigo = base;
        cx.rd = 2;
        cx.nemp = nemp;
        cx.vlEmp = QStringLiteral("300.00");
        caixa(cx);
    }
    static int contar(const QString& sql) { return banco().value(sql).asInt(); }
    // The numbers the commitment list shows when filtered by a run's marker.
    static QList<int> doLote(int lote)
    {
        db::Dataset lista(QStringLiteral("lista"), &banco());
        abrirListaEmpenhos(lista, ContextoEmpenho::atual(), lote);
        QList<int> numeros;
        for (lista.first(); !lista.eof(); lista.next()) {
            // Checked row by row, so a commitment of another run is reported even where the list
            // of numbers happens to look right.
            EXPECT_EQ(lista.value(QStringLiteral("LOTE_MULTIPLO")).asInt(), lote);
            numeros << lista.value(QStringLiteral("NEMP")).asInt();
        }
        return numeros;
    }
    // Adds five counts in one query over RDB$DATABASE, Firebird's one-row system table. A
    // commitment with its dependentes gives 5, a bare one gives 1, and 0 means that nothing of it
    // remains.
    static int linhasDe(int nemp)
    {
        return banco()
            .value(QStringLiteral("select (select count(*) from TBCAIXA where NEMP = :n) + (select count(*) from "
                                  "TBLIQUIDACAO where EMPENHO = :n) + (select count(*) from TBESTORNOLIQ where "
                                  "EMPENHO = :n) + (select count(*) from TBESTORNOEMP where EMPENHO = :n) + (select "
                                  "count(*) from TBEMPENHO where NEMP = :n) from RDB$DATABASE"),
                   {{"n", nemp}})
            .asInt();
    }
    // Registers the creditor in 012021, before the working competência. Documents are stored with
    // 14 digits, so an 11-digit CPF is passed with three leading zeros: 00052998224725 for
    // 52998224725.
    static void fornecedor(int codigo, const char* nome, const char* cpf)
    {
        banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                                       "OPERADOR) values (:c, :n, '1', '012021', '2021-01-02', :d, '52998224725')"),
                        {{"c", codigo}, {"n", QString::fromLatin1(nome)}, {"d", QString::fromLatin1(cpf)}});
    }

    ContextoExclusaoEmpenho c;
};

// The expense code decides: with 11 in 3190110000 the commitment counts as payroll and its 5 rows
// drop to 0. Elements 13, 30 and 08 with subelement 099 do not, so their 5 rows stay and the user
// is told about the references.
TEST_F(ListaEmpenhos, APayrollCommitmentGoesWithItsDependentsOthersNeedNoReferences)
{
    hoje(1000001, "3190110000");
    dependentes(1000001, 1);
    hoje(1000002, "3190130000"); // element 13 is no payroll element here
    dependentes(1000002, 2);
    hoje(1000003, "3390300000");
    dependentes(1000003, 3);
    hoje(1000004, "3390080000", "099"); // 08 with 099: no payroll
    dependentes(1000004, 4);
    const struct {
        int nemp;
        bool excluido;
    } casos[] = {{1000001, true}, {1000002, false}, {1000003, false}, {1000004, false}};
    for (const auto& caso : casos) {
        // A new script per case, so messages() holds what this one delete reported.
        ScriptedInteraction ui;
        ui.yes();
        // Taken before the call, so that a refusal which had already removed some dependents would
        // show as a lower count.
        const int antes = linhasDe(caso.nemp);
        EXPECT_EQ(excluirEmpenho(banco(), caso.nemp, c), caso.excluido) << caso.nemp;
        EXPECT_EQ(linhasDe(caso.nemp), caso.excluido ? 0 : antes) << caso.nemp;
        EXPECT_EQ(ui.messages(), caso.excluido ? QStringList() : QStringList{kMsgEmpenhoComReferencia});
    }
}

// The dependents and the commitment go in one unit: when the trigger rejects the last step, the
// rows already removed come back and the count is 5 again. The user sees the reference message,
// not the database's own text.
TEST_F(ListaEmpenhos, AFailingCommitmentDeleteLeavesItsDependents)
{
    hoje(1000001, "3190110000");
    dependentes(1000001, 1);
    // The database refuses the commitment's own delete after the dependents went.
    banco().executeRaw(QStringLiteral("create exception E_TESTE_EXCLUSAO 'recusado'"));
    banco().executeRaw(QStringLiteral("create trigger T_TESTE_EXCLUSAO for TBEMPENHO before delete as begin "
                                      "exception E_TESTE_EXCLUSAO; end"));
    ScriptedInteraction ui;
    ui.yes();
    const bool excluido = excluirEmpenho(banco(), 1000001, c);
    // Dropped before the checks, so a failed expectation cannot leave them behind to block deletes
    // in later tests. The trigger goes first because it depends on the exception.
    banco().executeRaw(QStringLiteral("drop trigger T_TESTE_EXCLUSAO"));
    banco().executeRaw(QStringLiteral("drop exception E_TESTE_EXCLUSAO"));
    EXPECT_FALSE(excluido);
    EXPECT_EQ(linhasDe(1000001), 5);
    EXPECT_EQ(ui.messages(), QStringList{kMsgEmpenhoComReferencia});
}

// A sending date equal to the commitment's own date already refuses 1000001, although it was
// registered today. With that date cleared, 1000002 fails the same-day rule. Neither call reaches
// the confirmation, so no answer is scripted until the third.
TEST_F(ListaEmpenhos, DeleteRefusalsComeBeforeTheQuestion)
{
    hoje(1000001);
    empenho(1000002, "10.00", "022021"); // registered on 01/01/2021
    ScriptedInteraction ui;
    c.dataEnvioTCE = QStringLiteral("10/02/2021"); // the commitment is dated 10/02/2021
    EXPECT_FALSE(excluirEmpenho(banco(), 1000001, c));
    c.dataEnvioTCE.clear();
    EXPECT_FALSE(excluirEmpenho(banco(), 1000002, c));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgEmpenhoEnviadoTCE, msgExclusaoSoNoDia(c.dataSessao)}));
    EXPECT_TRUE(ui.questions().isEmpty());
    ui.clear();
    // Now both rules are met and the question appears; answering no has to leave the two
    // commitments in place.
    ui.no();
    EXPECT_FALSE(excluirEmpenho(banco(), 1000001, c));
    EXPECT_EQ(ui.questions(), QStringList{kMsgConfirmaDelecaoEmpenho});
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO")), 2);
}

// In block 1, numbers 1000001, 1000002 and 1000005 leave 1000003 and 1000004 free, and both take
// the date of 1000005, the next one in use.
TEST_F(ListaEmpenhos, FreeNumbersCarryTheDateOfTheNextCommitment)
{
    for (int n : {1000001, 1000002, 1000005})
        empenho(n, "10.00", "022021");
    banco().execute(QStringLiteral("update TBEMPENHO set DATA = '2021-02-18' where NEMP = 1000005"));
    // Were this one counted, 1000006 to 1000008 would be listed as free too.
    empenho(1000009, "10.00", "032021"); // another competência
    empenho(2000001, "10.00", "022021"); // another block
    EXPECT_EQ(numeracaoEmBranco(banco(), 1, QStringLiteral("022021")),
              (QStringList{QStringLiteral("Empenho: 1000003    Data: 18/02/2021"),
                           QStringLiteral("Empenho: 1000004    Data: 18/02/2021")}));
    // Block 2 holds just its first number, 2000001, so there is no gap to report.
    EXPECT_TRUE(numeracaoEmBranco(banco(), 2, QStringLiteral("022021")).isEmpty());
}

// Text that is no number and zero are both turned down and asked again, hence three prompts for
// one accepted number.
TEST_F(ListaEmpenhos, ANumberForAReprintIsAskedUntilItIsAWholeNumber)
{
    ScriptedInteraction ui;
    ui.type(QStringLiteral("abc")).type(QStringLiteral("0")).type(QStringLiteral("1000007"));
    EXPECT_EQ(pedirNumeroEmpenho(), 1000007);
    EXPECT_EQ(ui.prompts().size(), 3);
}

// Of the 300 available, the saved commitment takes 100 and the other workstation 50. The second
// creditor's 100 still fits and leaves 50, so the third is refused.
TEST_F(ListaEmpenhos, MultipleCommitmentsStopWhenAnotherWorkstationTookTheBalance)
{
    dotacao("300.00");
    fornecedor(2, "ANA", "00052998224725");
    fornecedor(3, "BRUNO", "00011144477735");
    fornecedor(4, "CARLA DE FORA", "00039053344705");
    banco().execute(QStringLiteral("update TBFORNEC set MMAA = '032021' where CODIGO = 4"));
    const QStringList credores =
        fornecedoresMultiplos(banco(),
                              {QStringLiteral("00011144477735"), QStringLiteral("00052998224725"),
                               QStringLiteral("00039053344705"), QStringLiteral("11222333000181")},
                              QStringLiteral("022021"));
    // By name; a creditor registered after the competência is left out.
    ASSERT_EQ(credores, (QStringList{QStringLiteral("00052998224725"), QStringLiteral("00011144477735"),
                                     QStringLiteral("11222333000181")}));

    // The form saved the first for ANA; then another workstation committed 50.
    empenho(1000001, "100.00", "022021");
    // A second connection, so the run meets number 1000002 and the reduced balance as another
    // session's work.
    db::Database outra;
    outra.connect(caminhoBanco());
    outra.execute(QStringLiteral("insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                 "ACAO, NDESP, FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, "
                                 "VL_SDFICHA, OBRA, BENS, MMAA, DATACAD, ANOLOA, OPERADOR) values (1000002, "
                                 "'2021-02-10', '11222333000181', '02001', '04', '122', '0002', '2001', '3390300000', "
                                 "'001', '00', 2, 1, '1', '7', 50, 0, 'N', 'N', '022021', '2021-02-10', '2021', "
                                 "'52998224725')"));
    const Empenho salvo = *lerEmpenho(banco(), 1000001);
    ScriptedInteraction ui;
    ui.yes();
    const QList<int> gerados = GravarMultiplosEmpenhos(banco(), salvo, credores, ContextoEmpenho::atual());
    // The result is parallel to credores: the commitment saved beforehand, then the copy for BRUNO
    // under the next free number, then 0 for the creditor left without one.
    EXPECT_EQ(gerados, (QList<int>{1000001, 1000003, 0}));
    EXPECT_TRUE(ui.messages().contains(msgApenasCadastrados(2, 3)));
    EXPECT_TRUE(msgApenasCadastrados(2, 3).startsWith(QStringLiteral("Apenas 2 de 3 foram cadastrados. ")));
    EXPECT_EQ(ui.questions(), QStringList{kMsgEmpenhosLiquidados});
    const auto copia = lerEmpenho(banco(), 1000003);
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->FORNECEDOR, u"00011144477735");
    EXPECT_EQ(copia->VALOR, dinheiro("100.00"));
    EXPECT_EQ(copia->HISTORICO, salvo.HISTORICO);
    // The run stopped half-way is found again by its marker, without the
    // other workstation's commitment numbered in between.
    EXPECT_EQ(copia->LOTE_MULTIPLO, 1000001);
    EXPECT_EQ(doLote(1000001), (QList<int>{1000001, 1000003}));
    // Yes to the question: one liquidation per created commitment, parcel 1, full value.
    db::Query q(banco());
    q.setSql(QStringLiteral("select EMPENHO, PARCELA, VALOR, TIPO_NF from TBLIQUIDACAO order by EMPENHO"));
    q.open();
    QStringList liquidacoes;
    for (q.first(); !q.eof(); q.next())
        liquidacoes << QStringLiteral("%1/%2/%3/%4")
                           .arg(q.field(0).asInt())
                           .arg(q.field(1).asInt())
                           .arg(q.field(2).asCurrency().format())
                           .arg(q.field(3).asInt());
    EXPECT_EQ(liquidacoes, (QStringList{QStringLiteral("1000001/1/100,00/38"), QStringLiteral("1000003/1/100,00/38")}));
}

// Three times 100 uses the 300 exactly, so a commitment that brings the balance to zero is still
// accepted. The answer no leaves them without liquidations.
TEST_F(ListaEmpenhos, MultipleCommitmentsWithEnoughBalanceTakeConsecutiveNumbers)
{
    dotacao("300.00");
    fornecedor(2, "ANA", "00052998224725");
    fornecedor(3, "BRUNO", "00011144477735");
    empenho(1000001, "100.00", "022021");
    ScriptedInteraction ui;
    ui.no();
    const QList<int> gerados = GravarMultiplosEmpenhos(
        banco(), *lerEmpenho(banco(), 1000001),
        {QStringLiteral("00052998224725"), QStringLiteral("00011144477735"), QStringLiteral("11222333000181")},
        ContextoEmpenho::atual());
    EXPECT_EQ(gerados, (QList<int>{1000001, 1000002, 1000003}));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 0);
}

// The marker is the number of the run's first commitment. Two runs, of 3 and 2 commitments of 100,
// use up the 500.
TEST_F(ListaEmpenhos, EachMultipleCommitmentRunCarriesItsOwnMarker)
{
    dotacao("500.00");
    fornecedor(2, "ANA", "00052998224725");
    fornecedor(3, "BRUNO", "00011144477735");
    const QStringList credores{QStringLiteral("00052998224725"), QStringLiteral("00011144477735"),
                               QStringLiteral("11222333000181")};
    empenho(1000001, "100.00", "022021");
    ScriptedInteraction ui;
    // One answer for the liquidation question of each run.
    ui.no().no();
    ASSERT_EQ(GravarMultiplosEmpenhos(banco(), *lerEmpenho(banco(), 1000001), credores, ContextoEmpenho::atual()),
              (QList<int>{1000001, 1000002, 1000003}));
    // Inserted by the helper like the first one, without a marker; the run has to stamp this saved
    // commitment along with its copies.
    empenho(1000004, "100.00", "022021");
    ASSERT_EQ(
        GravarMultiplosEmpenhos(banco(), *lerEmpenho(banco(), 1000004), credores.mid(0, 2), ContextoEmpenho::atual()),
        (QList<int>{1000004, 1000005}));
    empenho(1000006, "50.00", "022021"); // an ordinary commitment
    EXPECT_EQ(doLote(1000001), (QList<int>{1000001, 1000002, 1000003}));
    EXPECT_EQ(doLote(1000004), (QList<int>{1000004, 1000005}));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBEMPENHO where LOTE_MULTIPLO is null")), 1);
    // Without a marker the list is the competência's, every commitment.
    db::Dataset lista(QStringLiteral("lista"), &banco());
    abrirListaEmpenhos(lista, ContextoEmpenho::atual());
    EXPECT_EQ(lista.recordCount(), 6);
}

// Each commitment is liquidated on its own, so the refusal for 1000002 undoes neither 1000001
// before it nor 1000003 after it.
TEST_F(ListaEmpenhos, ALiquidationRefusedForOneCommitmentLeavesTheOthersLiquidated)
{
    for (int n : {1000001, 1000002, 1000003})
        empenho(n, "100.00", "022021");
    banco().executeRaw(QStringLiteral("create exception E_TESTE_LIQUIDACAO 'recusada'"));
    banco().executeRaw(QStringLiteral("create trigger T_TESTE_LIQUIDACAO for TBLIQUIDACAO before insert as begin "
                                      "if (new.EMPENHO = 1000002) then exception E_TESTE_LIQUIDACAO; end"));
    ScriptedInteraction ui;
    // The trailing 0 is what GravarMultiplosEmpenhos returns for a creditor without a commitment;
    // it adds nothing to the number of liquidations made.
    const int feitas = LiquidarMultiplosEmpenhos(banco(), {1000001, 1000002, 1000003, 0}, ContextoLiquidacao::atual());
    banco().executeRaw(QStringLiteral("drop trigger T_TESTE_LIQUIDACAO"));
    banco().executeRaw(QStringLiteral("drop exception E_TESTE_LIQUIDACAO"));
    EXPECT_EQ(feitas, 2);
    EXPECT_TRUE(ui.messages().contains(QStringLiteral("Erro na Liquidação do Empenho: 1000002.")));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO where EMPENHO in (1000001, 1000003) and "
                                    "PARCELA = 1 and VALOR = 100")),
              2);
}

} // namespace

} // namespace tavrin::test
