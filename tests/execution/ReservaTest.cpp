// Budget reservations and the reduced-code list, on the 2021 fixture: the
// unit 201001 owns órgão 02001; órgão 03001 belongs to another unit.
#include "MovimentosTeste.h"

#include "db/Query.h"
#include "execution/DotacoesUnidade.h"
#include "execution/ReservaOrcamentaria.h"
#include "planning/SaldoDotacao.h"
#include "execution/TQr_Rel_ReservaOrc.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "report/Render.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Fixture with five appropriations, of which only 1, 2 and 3 belong to both the órgão and the year
// under test. The tests work through CadastroReservaOrc and then check its dataset, the scripted
// messages and the balance in the database.
class Reservas : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        dotacaoComCodigo(1, QStringLiteral("02001"), QStringLiteral("2001"), "1000.00");
        // The only one under source 002, so a search by source or by full classification can
        // single it out.
        dotacaoComCodigo(2, QStringLiteral("02001"), QStringLiteral("1002"), "50.00", QStringLiteral("002"));
        dotacaoComCodigo(3, QStringLiteral("02001"), QStringLiteral("2002"), "70.00");
        // Appropriations 4 and 5 must not be found: 4 lies in the other unit's órgão, and 5 is in
        // órgão 02001 but belongs to 2020.
        dotacaoComCodigo(4, QStringLiteral("03001"), QStringLiteral("2001"), "90.00");
        dotacaoComCodigo(5, QStringLiteral("02001"), QStringLiteral("2101"), "10.00", QStringLiteral("001"),
                         QStringLiteral("2020"));
    }
    // The period 012021 limits the dates a reservation may take. The level defaults to 1, which
    // may save and delete; one test passes 3 to see both refused.
    static ContextoReserva contexto(int nivel = 1)
    {
        return {QStringLiteral("012021"), QStringLiteral("201001"), QStringLiteral("52998224725"), nivel};
    }
    // Writes straight into the dataset, so none of the sair... checks run unless the test calls
    // them. VALORLIBERADO is left alone, and the appropriation must be located separately. The
    // apostrophe in the process number has to survive the save and appear in the voucher.
    static void preencher(CadastroReservaOrc& c, const char* reserva, const QString& justificativa)
    {
        db::Dataset& ds = c.reservas();
        ds.setValue(QStringLiteral("VALORRESERVA"), dinheiro(QString::fromLatin1(reserva)));
        ds.setValue(QStringLiteral("PROCESSO"), QStringLiteral("PROC'12"));
        ds.setValue(QStringLiteral("DATA"), QDate(2021, 1, 10));
        ds.setValue(QStringLiteral("JUSTIFICATIVA"), justificativa);
    }
    // Reads by row index and keeps the list's order, so comparisons check the sorting as well as
    // the content.
    static QStringList sequencias(const db::Dataset& ds)
    {
        QStringList r;
        for (int i = 0; i < ds.recordCount(); ++i)
            r << ds.valueAt(i, ds.fieldIndex(QStringLiteral("SEQUENCIA"))).asString();
        return r;
    }
};

TEST_F(Reservas, PickListsTheUnitsAppropriationsOfTheYearFilteredAnywhere)
{
    auto dm = TdmCadastroPPA_LOA::criar();
    db::Dataset& lista = dm->cdsExibirLoaDespesas;
    listarDotacoes(lista, QStringLiteral("2021"), QStringLiteral("201001"));
    // The order follows the actions 1002, 2001 and 2002, not the codes.
    EXPECT_EQ(sequencias(lista), (QStringList{"2", "1", "3"}));
    // After listing, the current row is the first one, appropriation 2 with its 50,00.
    EXPECT_EQ(lista.value(QStringLiteral("valorFicha")).asCurrency(), dinheiro("50.00"));
    // "1" in the action matches 2001 and 1002, not 2002.
    listarDotacoes(lista, QStringLiteral("2021"), QStringLiteral("201001"), {.acao = QStringLiteral("1")});
    EXPECT_EQ(sequencias(lista), (QStringList{"2", "1"}));
    // The filters combine: "02" matches the órgão of all three rows, and "2" in the source leaves
    // only 002.
    listarDotacoes(lista, QStringLiteral("2021"), QStringLiteral("201001"),
                   {.orgao = QStringLiteral("02"), .fonte = QStringLiteral("2")});
    EXPECT_EQ(sequencias(lista), QStringList{"2"});
    EXPECT_EQ(respostaDotacao(lista), QStringLiteral("2"));
    // The quotes are taken as text to search for, so no row matches and there is no answer to
    // return.
    listarDotacoes(lista, QStringLiteral("2021"), QStringLiteral("201001"), {.orgao = QStringLiteral("' or ''='")});
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_TRUE(respostaDotacao(lista).isEmpty());
    lista.restoreDefaultCommandText();
}

TEST_F(Reservas, LookupByReducedCode)
{
    ScriptedInteraction ui;
    CadastroReservaOrc c(contexto());
    c.consultar(ConsultaReserva::Todos);
    // The lookup fills in the record being edited, so an insertion is opened first.
    c.incluir();
    // Four ways to miss, all with the same message: another unit's appropriation, another year's,
    // a text that is not a number, and a code that does not exist.
    for (const QString& codigo :
         {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("1 or 1=1"), QStringLiteral("99")}) {
        SCOPED_TRACE(codigo.toStdString());
        ui.clear();
        EXPECT_FALSE(c.localizarPorCodigo(codigo));
        EXPECT_EQ(ui.messages(), QStringList{kMsgDotacaoOutraUnidade});
        EXPECT_EQ(c.textoSaldo(), QStringLiteral("Saldo disponível R$ 0,00"));
        // A failed lookup leaves the record and the labels without an appropriation.
        EXPECT_TRUE(c.reservas().value(QStringLiteral("ORGAO")).isNull());
        EXPECT_EQ(c.textoOrgao(), QStringLiteral("Órgão:"));
    }
    ui.clear();
    // The balance is worked out at the lookup, so this row counts although it was added after the
    // insertion began: 1.000,00 less 100,00 reserved plus 40,00 released gives 940,00.
    reserva(9, "100.00", "40.00");
    ASSERT_TRUE(c.localizarPorCodigo(QStringLiteral("1")));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(c.textoSaldo(), QStringLiteral("Saldo disponível R$ 940,00"));
    EXPECT_EQ(c.textoOrgao(), QStringLiteral("Órgão: SECRETARIA DE ADMINISTRACAO"));
    EXPECT_EQ(c.textoDotacao(), QStringLiteral("Dotação: 02001.04.122.0002"));
    EXPECT_EQ(c.reservas().value(QStringLiteral("ACAO")).asString(), QStringLiteral("2001"));
    EXPECT_EQ(c.reservas().value(QStringLiteral("ANO")).asString(), QStringLiteral("2021"));
    // A second lookup in the same insertion replaces the appropriation found by the first.
    ASSERT_TRUE(
        c.localizarPorClassificacao(QStringLiteral("1002"), QStringLiteral("3390300000"), QStringLiteral("002")));
    EXPECT_EQ(c.dotacao()->sequencia, 2);
    c.cancelar();
}

TEST_F(Reservas, FieldChecksAdjustTheAmounts)
{
    ScriptedInteraction ui;
    CadastroReservaOrc c(contexto());
    c.incluir();
    ASSERT_TRUE(c.localizarPorCodigo(QStringLiteral("1")));
    db::Dataset& ds = c.reservas();
    // 200,00 above the balance: the check cuts the amount to 1.000,00 and warns, rather than
    // leaving the field as typed.
    ds.setValue(QStringLiteral("VALORRESERVA"), dinheiro("1200.00"));
    c.sairValorReserva();
    EXPECT_EQ(ds.value(QStringLiteral("VALORRESERVA")).asCurrency(), dinheiro("1000.00"));
    // One centavo above the reserved amount is enough for the released one to be cut back to it.
    ds.setValue(QStringLiteral("VALORLIBERADO"), dinheiro("1000.01"));
    c.sairValorLiberado();
    EXPECT_EQ(ds.value(QStringLiteral("VALORLIBERADO")).asCurrency(), dinheiro("1000.00"));
    // The date has not been filled in yet, which gives a different message from a date outside the
    // period.
    EXPECT_FALSE(c.sairData());
    ds.setValue(QStringLiteral("DATA"), QDate(2021, 2, 1));
    EXPECT_FALSE(c.sairData());
    // The last day of the period is still accepted.
    ds.setValue(QStringLiteral("DATA"), QDate(2021, 1, 31));
    EXPECT_TRUE(c.sairData());
    // The messages were never cleared, so this list also fixes their order and shows that the
    // accepted date added none.
    EXPECT_EQ(ui.messages(), (QStringList{kMsgSaldoInsuficienteReserva, kMsgLiberadoAcimaReserva,
                                          kMsgDataReservaInvalida, kMsgDataForaCompetencia}));
    EXPECT_EQ(
        ui.shown().at(0).text,
        QStringLiteral("Saldo insuficiente para reservar esse valor!\rO Sistema fará o ajuste do valor reservado."));
    c.cancelar();
}

TEST_F(Reservas, SaveChecksThenLowersTheBalanceAndPrints)
{
    ScriptedInteraction ui;
    CadastroReservaOrc c(contexto());
    c.incluir();
    ASSERT_TRUE(c.localizarPorCodigo(QStringLiteral("1")));
    // Three characters are too few for the justification; the four in "abcd" below are accepted.
    preencher(c, "300.00", QStringLiteral("abc"));
    EXPECT_FALSE(c.gravar());
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesInvalidas});
    // A refused check keeps the insertion open, so the same record can be corrected and saved
    // again without another lookup.
    EXPECT_EQ(c.modo(), CadastroReservaOrc::Modo::Inclusao);
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBRESERVAORC")).asInteger(), 0);

    c.reservas().setValue(QStringLiteral("JUSTIFICATIVA"), QStringLiteral("abcd"));
    c.reservas().setValue(QStringLiteral("VALORLIBERADO"), dinheiro("120.00"));
    ui.yes();
    const auto codigo = c.gravar();
    ASSERT_TRUE(codigo);
    EXPECT_EQ(*codigo, 1); // the first of an empty table
    // One question for two calls to gravar: the refused one stopped before asking for
    // confirmation.
    EXPECT_EQ(ui.questions(), QStringList{kMsgConfirmarGravacao});
    EXPECT_EQ(c.reservas().value(QStringLiteral("CODIGO")).asInt(), 1);
    EXPECT_EQ(c.reservas().value(QStringLiteral("OPERADOR")).asString(), QStringLiteral("52998224725"));
    // 1.000,00 less 300,00 reserved plus 120,00 released.
    EXPECT_EQ(saldo(QStringLiteral("122021")), dinheiro("820.00"));
    // The list shows the reservation under the table's titles; the operator stays out.
    QStringList titulos;
    for (int i = 0; i < c.reservas().fieldCount(); ++i)
        if (c.reservas().fieldAt(i).visible)
            titulos << c.reservas().fieldAt(i).displayLabel;
    for (const char* t : {"R$ Valor Reserva", "R$ Valor Liberado", "Data Reserva", "Nat. Despesa", "Subfunção"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t << " " << titulos.join(u'|').toStdString();
    EXPECT_EQ(titulos.size(), c.reservas().fieldCount() - 1);

    // The voucher of the new reservation, as a PDF read back.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("reserva.pdf"));
    TQr_Rel_ReservaOrc comprovante;
    // A fixed clock keeps the printed result from depending on the day the test runs.
    comprovante.frame.relogio = [] { return QDateTime(QDate(2021, 1, 10), QTime(9, 30)); };
    comprovante.setRows(consultaReservaOrc(banco(), 1, QStringLiteral("2021"), QStringLiteral("201001")));
    ASSERT_TRUE(report::writePdf(comprovante.prepare(), pdf));
    // Runs of spaces and line breaks become single spaces, so a phrase wrapped in the PDF still
    // matches.
    const QString texto = pdfText(pdf).simplified();
    for (const char* esperado :
         {"Reserva Orçamentária", "Planejamento Orçamentário", "SECRETARIA DE PLANEJAMENTO",
          "Fica reservado o valor orçamentário de 300,00 (trezentos reais).",
          "Na seguinte dotação orçamentária:", "02001 SECRETARIA DE ADMINISTRACAO", "3390300000 MATERIAL DE CONSUMO",
          "Código Reduzido: 1", "PROCESSO Nº PROC'12", "Justificativa: abcd",
          "Reserva Orçamentária Identificador 00001", "Sousa, 10 de janeiro de 2021"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);

    // A second one takes the next code; a "No" saves nothing.
    c.incluir();
    ASSERT_TRUE(c.localizarPorCodigo(QStringLiteral("1")));
    EXPECT_EQ(c.saldo(), dinheiro("820.00"));
    preencher(c, "20.00", QStringLiteral("outra compra"));
    ui.no();
    EXPECT_FALSE(c.gravar());
    // Unlike a failed check, a "No" ends the insertion and returns to the list, so the lookup and
    // the typing have to be repeated below.
    EXPECT_EQ(c.modo(), CadastroReservaOrc::Modo::Lista);
    c.incluir();
    ASSERT_TRUE(c.localizarPorCodigo(QStringLiteral("1")));
    preencher(c, "20.00", QStringLiteral("outra compra"));
    ui.yes();
    // The declined save used up no code. The balance goes from 820,00 to 800,00 because nothing is
    // released this time.
    EXPECT_EQ(c.gravar(), 2);
    EXPECT_EQ(saldo(QStringLiteral("122021")), dinheiro("800.00"));
}

// A reserved amount lowered after the released one was typed: the save
// holds the released amount to it, so the reservation never raises the
// balance (law 1.000,00 less 100,00 reserved and 100,00 released).
TEST_F(Reservas, ReleasedAmountIsHeldToALoweredReservationAtSave)
{
    ScriptedInteraction ui;
    CadastroReservaOrc c(contexto());
    c.incluir();
    ASSERT_TRUE(c.localizarPorCodigo(QStringLiteral("1")));
    db::Dataset& ds = c.reservas();
    preencher(c, "300.00", QStringLiteral("compra de papel"));
    c.sairValorReserva();
    ds.setValue(QStringLiteral("VALORLIBERADO"), dinheiro("300.00"));
    c.sairValorLiberado();
    // 100,00 is within the balance, so leaving this field gives no message, and the released
    // amount stays at 300,00 until the save.
    ds.setValue(QStringLiteral("VALORRESERVA"), dinheiro("100.00"));
    c.sairValorReserva();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    ui.yes();
    ASSERT_EQ(c.gravar(), 1);
    EXPECT_EQ(ui.messages(), QStringList{kMsgLiberadoAcimaReserva});
    EXPECT_EQ(banco().value(QStringLiteral("select VALORLIBERADO from TBRESERVAORC where CODIGO = 1")).asCurrency(),
              dinheiro("100.00"));
    // 1.000,00 less 100,00 plus 100,00. With 300,00 still released it would have come to 1.200,00,
    // above the amount of the law.
    EXPECT_EQ(saldo(QStringLiteral("122021")), dinheiro("1000.00"));
}

TEST_F(Reservas, AlterReleasesAndDeleteAsks)
{
    ScriptedInteraction ui;
    reserva(1, "300.00", "0.00");
    reserva(2, "10.00", "0.00", QStringLiteral("02001"), QDate(2021, 1, 5));
    CadastroReservaOrc c(contexto());
    c.consultar(ConsultaReserva::Codigo, QStringLiteral("1"));
    ASSERT_EQ(c.reservas().recordCount(), 1);
    ASSERT_TRUE(c.alterar());
    // The row being altered still counts against the balance: 1.000,00 less its own 300,00 and the
    // other row's 10,00.
    EXPECT_EQ(c.textoSaldo(), QStringLiteral("Saldo disponível R$ 690,00"));
    c.reservas().setValue(QStringLiteral("VALORLIBERADO"), dinheiro("300.00"));
    ui.yes();
    EXPECT_EQ(c.gravar(), 1);
    // The full release cancels out the first reservation, so only the 10,00 of the second is still
    // held.
    EXPECT_EQ(saldo(QStringLiteral("122021")), dinheiro("990.00"));

    // Searches: an action of 3 characters leaves the list; texts are bound.
    EXPECT_FALSE(c.consultar(ConsultaReserva::Acao, QStringLiteral("200")));
    EXPECT_TRUE(c.consultar(ConsultaReserva::Acao, QStringLiteral("2001")));
    // Both reservations are on action 2001.
    EXPECT_EQ(c.reservas().recordCount(), 2);
    c.consultar(ConsultaReserva::Processo, QStringLiteral("' or ''='"));
    EXPECT_TRUE(c.reservas().isEmpty());
    // A code that is not a number gives an empty list.
    c.consultar(ConsultaReserva::Codigo, QStringLiteral("x"));
    EXPECT_TRUE(c.reservas().isEmpty());

    c.consultar(ConsultaReserva::Codigo, QStringLiteral("2"));
    ui.no();
    EXPECT_FALSE(c.excluir());
    ui.yes();
    EXPECT_TRUE(c.excluir());
    // The declined deletion asked its question too, hence two of them after the save's.
    EXPECT_EQ(ui.questions(), (QStringList{kMsgConfirmarGravacao, kMsgConfirmaDelecao, kMsgConfirmaDelecao}));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBRESERVAORC")).asInteger(), 1);

    // Levels other than 1 and 2 change nothing.
    CadastroReservaOrc nivel3(contexto(3));
    // This level can still list and open an insertion; the refusal comes from excluir and gravar,
    // which return false.
    nivel3.consultar(ConsultaReserva::Todos);
    EXPECT_FALSE(nivel3.excluir());
    nivel3.incluir();
    EXPECT_FALSE(nivel3.gravar());
    nivel3.cancelar();
}

} // namespace

} // namespace tavrin::test
