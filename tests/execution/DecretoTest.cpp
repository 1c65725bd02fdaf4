// Decrees of additional credit, their ceilings, the reserved numbers and the
// prints, on the 2021 fixture: unit 201001 owns órgão 02001. The budget law
// "00012021" is 10.000.000,00 with 25 % that may be supplemented by
// annulment.
#include "MovimentosTeste.h"

#include "core/CamposGravacao.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/Decreto.h"
#include "execution/RegrasExecucao.h"
#include "kit/CampoRecusado.h"
#include "execution/ReservaDecreto.h"
#include "planning/SaldoDotacao.h"
#include "execution/TQrEmi_Decreto.h"
#include "execution/TelaDecreto.h"
#include "execution/TdmFinanceiro.h"
#include "report/Render.h"

#include "PdfTools.h"
#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace tavrin::test {

namespace {

// SetUp() stores this law as type 0 and linha() cites it, so each line that a test does not change
// counts against its ceiling: 25 % of 10.000.000,00, which is 2.500.000,00.
const QString kLei = QStringLiteral("00012021");

// The helpers come in two kinds. lei(), ficha() and salva() write rows straight into the tables
// and skip the rules of a save; linha() and contexto() only build the arguments handed to the
// functions under test. A row put in by salva() leaves the appropriation's totals alone, so a test
// that later alters or deletes that line sets VL_SUP or VL_ANU itself.
class Decretos : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the statements below change rows in the database it
        // prepares.
        ExecucaoTeste::SetUp();
        // The expense natures may already be there from the base fixture, so "update or insert ...
        // matching" is used: a plain insert would fail on a code that is present.
        for (const char* n :
             {"3390300100", "3390300200", "3390300900", "3390390000", "3390360000", "4490520000", "3190110001"})
            banco().execute(
                QStringLiteral(
                    "update or insert into TBNDESP (CODIGO, DESCR) values (:c, 'NATUREZA') matching (CODIGO)"),
                {{"c", QString::fromLatin1(n)}});
        // Emptied before the fixture's own rows go in. A law left over with type 0 would make a
        // second budget law, which leiOrcamentaria() refuses, and a leftover reservation could
        // block a number that a test uses.
        for (const char* t : {"TBLEIS", "TBINFOR_REORGF", "TBRESERVARDECRETO", "TBEMPRESA"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        lei(kLei, 0, "10000000.00", "25");
        // The year's financial surplus of 5.000,00 is the ceiling for credits covered by VALOR_SF.
        // It is separate from the law's 2.500.000,00, which limits credits covered by annulment.
        banco().execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA, VL_SUPERAVITI) values ('2021', :v)"),
                        {{"v", dinheiro("5000.00")}});
        // The appropriation most tests work on: reduced code 1 and a law value of 1.000,00, which
        // is its whole free balance until a test adds movements.
        ficha(1, "3390300100", "1000.00");
    }

    static void lei(const QString& numero, int tipo, const char* valor, const char* percentual)
    {
        // The dates and the description are the same for each law; only number, type, value and
        // percentage vary. Type 0 marks the budget law, so a test that wants just one must pass
        // another type here.
        banco().execute(
            QStringLiteral("insert into TBLEIS (NUMERO, DATA, TIPO, DESCRICAO, DATACAD, VALOR, PERCENTUAL, "
                           "OPERADOR) values (:n, '2020-12-20', :t, 'LOA 2021', '2020-12-20', :v, :p, 'X')"),
            {{"n", numero},
             {"t", tipo},
             {"v", dinheiro(QString::fromLatin1(valor))},
             {"p", dinheiro(QString::fromLatin1(percentual))}});
    }
    // An appropriation of action 2001, fonte 001, with its law value.
    static void ficha(int seq, const char* ndesp, const char* leiAtual)
    {
        // The proposal and the current law value both take leiAtual. Apart from nature and
        // sequence the key is fixed, so a second appropriation needs another ndesp: coluna() finds
        // its row by NDESP alone.
        banco().execute(
            QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA, SEQUENCIA) values ('000001', '02001', "
                           "'04', '122', '0002', '2001', :ndesp, '001', :lei, :lei, 'O', 'F', '2021', :seq)"),
            {{"ndesp", QString::fromLatin1(ndesp)}, {"lei", dinheiro(QString::fromLatin1(leiAtual))}, {"seq", seq}});
    }
    static ContextoDecreto contexto()
    {
        // Competência 01/2021, unit 201001 and the operator whose number the saves store in
        // OPERADOR. The date of sending to the court stays unset, and the tests that need it fill
        // it in.
        ContextoDecreto c{QStringLiteral("012021"), QStringLiteral("201001"), QStringLiteral("52998224725"), 1};
        // Today is pinned so that the date rules do not follow the machine's clock. The lines of
        // linha() are dated 15/01/2021, inside the competência and not after this day.
        c.hoje = QDate(2021, 1, 20);
        return c;
    }
    // Builds a line that is valid as it stands, so that a test can spoil one field and know which
    // rule answers. Nothing is written to the database.
    static LinhaDecreto linha(const char* numero, char tipo, const char* valor, const char* ndesp = "3390300100")
    {
        // The fields are filled by position: number, year, date, then the budget key from órgão to
        // fonte. Most are strings, so a change in the order of LinhaDecreto's members could still
        // compile and put values in the wrong columns.
        LinhaDecreto l{QString::fromLatin1(numero), QStringLiteral("2021"), QDate(2021, 1, 15),
                       QStringLiteral("02001"),     QStringLiteral("04"),   QStringLiteral("122"),
                       QStringLiteral("0002"),      QStringLiteral("2001"), QString::fromLatin1(ndesp),
                       QStringLiteral("001")};
        l.TIPO = QLatin1Char(tipo);
        l.VALOR = dinheiro(QString::fromLatin1(valor));
        // The whole value is covered by annulment, except for 'X', which starts with no cover. A
        // test that changes VALOR of another type has to change VALOR_AD with it, or the save
        // refuses the line because its origins do not add up.
        if (tipo != 'X')
            l.VALOR_AD = l.VALOR;
        l.LEI = kLei;
        return l;
    }
    // A saved line written directly (what other saves left).
    static void salva(const LinhaDecreto& l)
    {
        // Not everything comes from the line: VALOR_EA and VALOR_OC are written as 0, MMAA as
        // '012021' and the budget key, apart from the nature, as fixed text. A line dated in
        // another month therefore still needs its MMAA updated. Equal keys are not merged either,
        // as they are by a real save.
        banco().execute(
            QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                           "NDESP, FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, "
                           "OPERADOR) values (:n, '2021', :d, '02001', '04', '122', '0002', '2001', :nd, '001', "
                           ":t, :v, :sf, 0, :ad, 0, '012021', :d, :lei, '52998224725')"),
            {{"n", l.NUMERO},
             {"d", l.DATA},
             {"nd", l.NDESP},
             {"t", QString(l.TIPO)},
             {"v", l.VALOR},
             {"sf", l.VALOR_SF},
             {"ad", l.VALOR_AD},
             {"lei", l.LEI}});
    }
    static Currency coluna(const char* col, const char* ndesp = "3390300100")
    {
        // A column name cannot be a bound parameter, so it is put into the text, and callers pass
        // literals; the nature is bound as usual.
        return banco()
            .value(QStringLiteral("select %1 from TBLOADESPESAS where NDESP = :n").arg(QLatin1String(col)),
                   {{"n", QString::fromLatin1(ndesp)}})
            .asCurrency();
    }
    static int linhasDecreto() { return banco().value(QStringLiteral("select count(*) from TBDECRETO")).asInt(); }
    static Currency saldoFicha(const char* ndesp = "3390300100")
    {
        // Asked for competência 12/2021, the end of the year, and not for the 01/2021 of
        // contexto().
        return SaldoDotacao(banco(), "02001", "04", "122", "0002", "2001", QString::fromLatin1(ndesp), "001", "122021",
                            {});
    }
};

TEST_F(Decretos, BalanceRuleByModeAndType)
{
    const Currency b = dinheiro("100.00"), v = dinheiro("100.00"), p = dinheiro("40.00"), um = dinheiro("0.01");
    // saldo is the free balance, valor the new value and anterior the stored one. Including an 'A'
    // needs saldo >= valor. Altering it gives the old value back first: 60,00 + 40,00 covers
    // 100,00, while 59,99 + 40,00 does not. Altering a credit only needs the balance for the
    // reduction: from 140,00 to 40,00 takes 100,00, so 99,99 is refused. Deleting a credit takes
    // its whole value, and deleting an 'A' is accepted even at -100,00.
    const struct {
        ModoDecreto modo;
        char tipo;
        Currency saldo, valor, anterior;
        bool passa;
    } casos[] = {
        {ModoDecreto::Incluir, 'A', b, v, {}, true},          {ModoDecreto::Incluir, 'A', b - um, v, {}, false},
        {ModoDecreto::Incluir, 'S', {}, v, {}, true},         {ModoDecreto::Incluir, 'X', -b, v, {}, true},
        {ModoDecreto::Alterar, 'A', v - p - um, v, p, false}, {ModoDecreto::Alterar, 'A', v - p, v, p, true},
        {ModoDecreto::Alterar, 'S', b, p, b, true},           {ModoDecreto::Alterar, 'E', b - um, p, b + p, false},
        {ModoDecreto::Excluir, 'S', b, v, {}, true},          {ModoDecreto::Excluir, 'S', b - um, v, {}, false},
        {ModoDecreto::Excluir, 'A', -b, v, {}, true},         {ModoDecreto::Excluir, 'X', b - um, v, {}, false},
    };
    for (const auto& c : casos) {
        // Mode and type are packed into one number. The letters' codes stay under 100 ('X' is 88),
        // so they never run into the mode; two cases with the same mode and type do share a trace.
        SCOPED_TRACE(int(c.modo) * 100 + c.tipo);
        EXPECT_EQ(regraSaldo(c.modo, QLatin1Char(c.tipo), c.saldo, c.valor, c.anterior), c.passa);
    }
}

TEST_F(Decretos, DeletingASupplementationNeedsTheBalanceAnAnnulmentNever)
{
    // Law value 0, credited 100,00 by decree: the free balance is exactly 100,00.
    banco().execute(QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = 0, VL_SUP = 100"));
    // salva() writes the line alone; the matching VL_SUP of 100 was set by the update above. Both
    // are needed, because the deletion removes the line and also takes its value out of VL_SUP.
    LinhaDecreto s = linha("0001", 'S', "100.00");
    salva(s);
    // A reservation of 0,01 with nothing released brings the free balance down to 99,99, one cent
    // less than the credit that the deletion would take away.
    banco().execute(
        QStringLiteral("insert into TBRESERVAORC (CODIGO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                       "ANO, VALORRESERVA, VALORLIBERADO, PROCESSO, DATA, OPERADOR, JUSTIFICATIVA) values (1, "
                       "'02001', '04', '122', '0002', '2001', '3390300100', '001', '2021', 0.01, 0, '1/2021', "
                       "'2021-01-10', '52998224725', 'COMPRA')"));
    {
        ScriptedInteraction ui;
        EXPECT_FALSE(excluirLinhaDecreto(banco(), contexto(), s)); // balance 99,99
        EXPECT_EQ(ui.messages(), QStringList{kMsgSaldoInsuficienteDecreto});
    }
    // Without the reservation the balance is 100,00 again, just enough: the limit itself is
    // accepted.
    banco().execute(QStringLiteral("delete from TBRESERVAORC"));
    ScriptedInteraction ui;
    ui.yes();
    EXPECT_TRUE(excluirLinhaDecreto(banco(), contexto(), s)); // balance 100,00
    EXPECT_EQ(linhasDecreto(), 0);
    EXPECT_EQ(coluna("VL_SUP"), Currency());

    // An annulment line goes whatever the balance.
    LinhaDecreto a = linha("0002", 'A', "5000.00");
    salva(a);
    // The annulment leaves this appropriation at -5.000,00, since its law value and its credits
    // are both 0. Deleting the line raises the balance, so there is nothing to test it against,
    // and VL_ANU goes back from 5.000,00 to 0,00.
    banco().execute(QStringLiteral("update TBLOADESPESAS set VL_ANU = 5000"));
    ui.yes();
    EXPECT_TRUE(excluirLinhaDecreto(banco(), contexto(), a));
    EXPECT_EQ(coluna("VL_ANU"), Currency());
}

// An annulment line takes its appropriation's whole free balance and not a
// cent more; altered, its stored value is given back first. The refusal is
// the table's rule, which the generator's check reads as well.
TEST_F(Decretos, AnAnnulmentLineTakesNoMoreThanItsAppropriationsBalance)
{
    // The appropriation of the fixture: its law value of 1.000,00 is all its
    // free balance (nothing committed, reserved, credited or annulled).
    ASSERT_EQ(banco().value(QStringLiteral("select count(*) from TBEMPENHO where NDESP = '3390300100'")).asInt(), 0);
    ASSERT_EQ(banco().value(QStringLiteral("select count(*) from TBRESERVAORC")).asInt(), 0);
    ASSERT_EQ(linhasDecreto(), 0);
    // The decree's supplementation, on another element, that its annulment
    // lines cover.
    ficha(2, "3390390000", "0.00");
    {
        ScriptedInteraction ui;
        ui.yes().yes();
        // The credit goes to 339039 because a decree may not credit and annul the same action,
        // first six digits of the nature and fonte. On 339030 the annulments below would be
        // refused for that conflict and would never reach the balance rule.
        LinhaDecreto s = linha("0001", 'S', "1000.00", "3390390000");
        ASSERT_TRUE(gravarLinhaDecreto(banco(), contexto(), s, ModoDecreto::Incluir))
            << ui.messages().join('|').toStdString();
    }
    // The refused value has to come first: once 1.000,00 is stored the balance is zero, and
    // 1.000,01 would no longer test the limit by one cent. The count goes from 1, the
    // supplementation, to 2.
    const struct {
        const char* valor;
        bool grava;
    } novas[] = {{"1000.01", false}, {"1000.00", true}};
    for (const auto& c : novas) {
        SCOPED_TRACE(c.valor);
        ScriptedInteraction ui;
        ui.yes().yes();
        LinhaDecreto l = linha("0001", 'A', c.valor);
        EXPECT_EQ(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir), c.grava)
            << ui.messages().join('|').toStdString();
        EXPECT_EQ(ui.messages().contains(kMsgSaldoInsuficienteDecreto), !c.grava);
        EXPECT_EQ(linhasDecreto(), c.grava ? 2 : 1);
    }
    EXPECT_EQ(coluna("VL_ANU"), dinheiro("1000.00"));

    // The line of 1.000,00 altered: the appropriation holds nothing more, but
    // its own 1.000,00 comes back before the new value is taken.
    const LinhaDecreto anterior = linha("0001", 'A', "1000.00");
    // After the first annulment the free balance is 0,00, so the room for each new value is 0,00 +
    // 1.000,00. That refuses 1.000,01, accepts the unchanged 1.000,00 and accepts the reduction to
    // 400,00.
    const struct {
        const char* valor;
        bool grava;
    } alteradas[] = {{"1000.01", false}, {"1000.00", true}, {"400.00", true}};
    for (const auto& c : alteradas) {
        SCOPED_TRACE(c.valor);
        ScriptedInteraction ui;
        ui.yes().yes();
        LinhaDecreto l = linha("0001", 'A', c.valor);
        // Read again in each round, because the round before may have changed the line. Here
        // anterior only supplies the key; the value to give back comes from the stored row.
        const auto gravada = lerLinhaDecreto(banco(), "0001", "2021", anterior);
        ASSERT_TRUE(gravada);
        EXPECT_EQ(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Alterar, gravada), c.grava)
            << ui.messages().join('|').toStdString();
        EXPECT_EQ(ui.messages().contains(kMsgSaldoInsuficienteDecreto), !c.grava);
    }
    // 1.000,00 was taken out and 400,00 put in. A save that only added the new value would leave
    // 1.400,00 here.
    EXPECT_EQ(coluna("VL_ANU"), dinheiro("400.00"));
}

TEST_F(Decretos, AnnulmentCeilingOfTheBudgetLaw)
{
    // With 2.400.000,00 already used on another nature, 100.000,00 is left under the ceiling. The
    // next line asks for one cent more and brings the total to 2.500.000,01.
    LinhaDecreto antes = linha("0001", 'S', "2400000.00", "3390300000");
    salva(antes);
    ScriptedInteraction ui;
    LinhaDecreto l = linha("0002", 'S', "100000.01");
    EXPECT_FALSE(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front(), msgLimiteAnulacao(dinheiro("2500000.00"), dinheiro("2500000.01")));
    // The check above compares the message with the function that builds it, so it would follow a
    // change in the wording. These literals pin the text and the number format.
    EXPECT_TRUE(ui.messages().front().contains(
        QStringLiteral("O Percentual para suplementação (por Anulação de Dotação) foi excedido.")));
    EXPECT_TRUE(ui.messages().front().contains(QStringLiteral("Limite Autorizado R$ 2.500.000,00")));
    EXPECT_TRUE(ui.messages().front().contains(QStringLiteral("Total Suplementado* R$ 2.500.000,01")));
    EXPECT_EQ(linhasDecreto(), 1);

    ui.clear();
    ui.yes();
    // Reaching 2.500.000,00 exactly is allowed; only a total above it is refused.
    l = linha("0002", 'S', "100000.00");
    EXPECT_TRUE(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir))
        << ui.messages().join('|').toStdString();
    // Only this save's value appears: the 2.400.000,00 was written by salva(), on another nature,
    // and never passed through an appropriation.
    EXPECT_EQ(coluna("VL_SUP"), dinheiro("100000.00"));
    const auto gravada = lerLinhaDecreto(banco(), "0002", "2021", l);
    ASSERT_TRUE(gravada);
    EXPECT_EQ(banco().value(QStringLiteral("select OPERADOR from TBDECRETO where NUMERO = '0002'")).asString(),
              QStringLiteral("52998224725"));
}

TEST_F(Decretos, AlteringCountsOnlyTheDifferenceAgainstTheCeiling)
{
    // The two stored lines total 2.490.000,00. Going from 50.000,00 to 60.000,00 adds 10.000,00
    // and lands exactly on the ceiling; counting the new value whole would give 2.550.000,00 and a
    // refusal.
    salva(linha("0001", 'S', "2440000.00", "3390300000"));
    LinhaDecreto anterior = linha("0002", 'S', "50000.00");
    salva(anterior);
    // Brings the appropriation into line with the stored credit, so that the alteration can take
    // out 50.000,00 and put in 60.000,00.
    banco().execute(QStringLiteral("update TBLOADESPESAS set VL_SUP = 50000 where NDESP = '3390300100'"));
    LinhaDecreto nova = anterior;
    nova.VALOR = nova.VALOR_AD = dinheiro("60000.00");
    ScriptedInteraction ui;
    ui.yes();
    EXPECT_TRUE(gravarLinhaDecreto(banco(), contexto(), nova, ModoDecreto::Alterar, anterior))
        << ui.messages().join('|').toStdString();
    EXPECT_EQ(coluna("VL_SUP"), dinheiro("60000.00"));
    EXPECT_EQ(totaisLei(banco(), kLei).valorAD, dinheiro("2500000.00"));
}

TEST_F(Decretos, TwoWorkstationsCannotPassTheCeilingTogether)
{
    salva(linha("0001", 'S', "2400000.00", "3390300000"));
    // A connection of its own to the same database stands for the second workstation: the two
    // saves then run in separate transactions and can block each other.
    db::Database outra;
    outra.connect(caminhoBanco());
    // dentro is shared while both threads run, so it has to be atomic. esperou records whether the
    // second save really had to wait.
    std::atomic<bool> dentro{false}, esperou{false};
    // escreverLinhaDecreto() returns the text of the refusal, or nothing when the line was
    // written, so EXPECT_FALSE on the result means success.
    std::optional<QString> recusaA, recusaB;
    std::thread a([&] {
        recusaA = escreverLinhaDecreto(banco(), contexto(), linha("0010", 'S', "60000.00"), ModoDecreto::Incluir, {},
                                       {}, [&](db::Transaction&) {
                                           // Holds the law while the other workstation tries.
                                           dentro = true;
                                           // The first transaction stays open until this returns,
                                           // with the other save stuck on its update of TBLEIS.
                                           // The result is checked after the join: if the two
                                           // saves had merely run one after the other, the test
                                           // would prove nothing about the lock.
                                           esperou = esperarOutraConexao(banco(), QStringLiteral("update TBLEIS"));
                                       });
    });
    // The second save starts only once the first is inside its transaction. Otherwise it could
    // take the law first and the refusal would fall on the wrong side.
    while (!dentro)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Each save alone would fit: 2.400.000,00 + 60.000,00. This one goes on only after the first
    // has committed, so it counts that value as well, reaches 2.520.000,00 and is refused.
    recusaB = escreverLinhaDecreto(outra, contexto(), linha("0011", 'S', "60000.00"), ModoDecreto::Incluir);
    // recusaA and esperou are written by the thread, so they are read only after the join.
    a.join();
    EXPECT_TRUE(esperou);
    EXPECT_FALSE(recusaA);
    ASSERT_TRUE(recusaB);
    EXPECT_TRUE(recusaB->contains(QStringLiteral("Total Suplementado* R$ 2.520.000,00")));
    EXPECT_EQ(totaisLei(banco(), kLei).valorAD, dinheiro("2460000.00"));
    EXPECT_EQ(coluna("VL_SUP"), dinheiro("60000.00"));
}

TEST_F(Decretos, SurplusCeiling)
{
    ScriptedInteraction ui;
    LinhaDecreto l = linha("0001", 'S', "5000.01");
    // The cover moves from annulment to surplus and still equals the value. The origins add up and
    // the law's ceiling is not touched, which leaves the surplus of 5.000,00 as the only limit
    // passed, by one cent.
    l.VALOR_AD = Currency();
    l.VALOR_SF = l.VALOR;
    EXPECT_FALSE(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir));
    EXPECT_EQ(ui.messages(), QStringList{msgLimiteSuperavit(dinheiro("5000.00"), dinheiro("5000.01"))});
}

TEST_F(Decretos, CoverConflictMergeAndRefusals)
{
    // The annulments below get an appropriation of their own with 1.000,00 free, so they are not
    // refused for lack of one or for lack of balance.
    ficha(2, "3390300200", "1000.00");
    ScriptedInteraction ui;
    // Sources that do not add up.
    LinhaDecreto l = linha("0001", 'S', "1000.00");
    l.VALOR_AD = dinheiro("999.99");
    EXPECT_FALSE(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir));
    EXPECT_EQ(ui.messages(), QStringList{kMsgOrigemIncorreta});

    // Equal nine keys merge into one line.
    ui.clear();
    ui.yes().yes();
    l = linha("0001", 'S', "100.00");
    EXPECT_TRUE(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir));
    // Same decree and same key as the line just saved: the second save adds to it, 100,00 + 50,00,
    // both in the line and in VL_SUP, and no second line appears.
    l = linha("0001", 'S', "50.00");
    EXPECT_TRUE(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir));
    EXPECT_EQ(linhasDecreto(), 1);
    EXPECT_EQ(lerLinhaDecreto(banco(), "0001", "2021", l)->VALOR, dinheiro("150.00"));
    EXPECT_EQ(coluna("VL_SUP"), dinheiro("150.00"));

    // 339030 credited and annulled in one decree.
    ui.clear();
    ui.yes();
    // Another nature from the credited 3390300100, but the first six digits, 339030, are the same,
    // as are the action and the fonte. That is enough for the conflict.
    l = linha("0001", 'A', "10.00", "3390300200");
    EXPECT_FALSE(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().front().startsWith(
        QStringLiteral("Decreto já cadastrado para a AÇÃO, NAT.DESPESA e FONTE informada.")));
    EXPECT_EQ(coluna("VL_ANU", "3390300200"), Currency());

    // An annulment needs a decree with a saved line.
    ui.clear();
    // Decree 0009 has no line at all, so there is no credit for this annulment to cover.
    l = linha("0009", 'A', "10.00", "3390300200");
    EXPECT_FALSE(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir));
    EXPECT_TRUE(ui.messages().contains(kMsgSuplementacaoNaoEncontrada));
    EXPECT_EQ(ui.messages().last(), kMsgTodosCampos);
}

// A save started with a field still focused: each value its field would
// refuse is refused by the save, with the message, and no line is written.
TEST_F(Decretos, TheSaveChecksEveryFieldItself)
{
    const QString foraCompetencia = kMsgDataForaCompetenciaDecreto + QStringLiteral("\rCompetência: 01/2021");
    // Each case spoils one field of a line that would otherwise be stored, so the messages come
    // from that field's rule. The lists are compared whole: the order of the messages counts and
    // an extra one fails the case.
    const struct {
        const char* caso;
        std::function<void(LinhaDecreto&)> muda;
        QStringList mensagens;
    } casos[] = {
        {"number longer than its mask",
         [](LinhaDecreto& l) { l.NUMERO = "00012"; },
         {kMsgNumeroDecretoLongo.arg(QStringLiteral("00012"))}},
        {"number with a letter",
         [](LinhaDecreto& l) { l.NUMERO = "00A1"; },
         {msgCampoRecusado(regras::kRotuloNumeroDecreto, kMsgTodosCampos)}},
        {"number of one digit",
         [](LinhaDecreto& l) { l.NUMERO = "1"; },
         {msgCampoRecusado(regras::kRotuloNumeroDecreto, kMsgTodosCampos)}},
        {"number of zeros", [](LinhaDecreto& l) { l.NUMERO = "0000"; }, {kMsgNumeroDecretoZero}},
        {"value of three decimals",
         [](LinhaDecreto& l) { l.VALOR = l.VALOR_AD = Currency::fromRaw(1000050); },
         {kMsgValorCasasDecimais, kMsgTodosCampos}},
        {"source of three decimals",
         [](LinhaDecreto& l) {
             // Raw amounts count ten-thousandths: 99,9995 + 0,0005 is exactly the 100,00 of the
             // value. The cover adds up, so only the rule on decimal places can refuse the line.
             l.VALOR_AD = Currency::fromRaw(999995);
             l.VALOR_OC = Currency::fromRaw(5);
         },
         {kMsgValorCasasDecimais, kMsgTodosCampos}},
        {"date of the next year",
         [](LinhaDecreto& l) { l.DATA = QDate(2022, 1, 15); },
         {foraCompetencia, kMsgTodosCampos}},
        {"date after today",
         [](LinhaDecreto& l) { l.DATA = QDate(2021, 1, 21); },
         {QStringLiteral("A data do Decreto 21/01/2021 não pode ser maior que a data atual 20/01/2021"),
          kMsgTodosCampos}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ScriptedInteraction ui;
        // A yes is queued so that a value that got past the checks would be confirmed and stored,
        // and the count of lines below would show it.
        ui.yes();
        LinhaDecreto l = linha("0001", 'S', "100.00");
        c.muda(l);
        EXPECT_FALSE(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir));
        EXPECT_EQ(ui.messages(), c.mensagens);
        EXPECT_EQ(linhasDecreto(), 0);
        EXPECT_EQ(coluna("VL_SUP"), Currency());
    }
}

// The rows the month's import refuses by the decree's save rules, typed in
// the window: the same messages, and no line written. The value is its
// cover, the sum of the four origins (surplus, excess of collection,
// annulment, credit operation): a value wholly of any of them, or of all
// four, is stored; a cover a cent short or over is refused.
TEST_F(Decretos, TheSaveRulesGiveTheImportsMessages)
{
    // This seven-digit law is registered on purpose, so its refusal comes from the length of the
    // number and not from a missing row. 99999999 is the reverse: eight digits, but not
    // registered.
    lei(QStringLiteral("9999999"), 3, "100.00", "0");
    // The line's cover (all annulment as it starts) replaced by the four origins given.
    const auto cobertura = [](const char* sf, const char* ea, const char* ad, const char* oc) {
        // The lambda runs later, in the loop, and keeps copies of the pointers, not of the text.
        // The arguments must therefore outlive this call, as string literals do.
        return [=](LinhaDecreto& l) {
            l.VALOR_SF = dinheiro(QString::fromLatin1(sf));
            l.VALOR_EA = dinheiro(QString::fromLatin1(ea));
            l.VALOR_AD = dinheiro(QString::fromLatin1(ad));
            l.VALOR_OC = dinheiro(QString::fromLatin1(oc));
        };
    };
    const struct {
        const char* caso;
        std::function<void(LinhaDecreto&)> muda;
        QStringList mensagens; // empty: stored
    } casos[] = {
        {"value of 0,00",
         [](LinhaDecreto& l) { l.VALOR = l.VALOR_AD = Currency(); },
         {msgCampoRecusado(regras::kRotuloValorDecreto, kMsgTodosCampos)}},
        {"value not its cover", [](LinhaDecreto& l) { l.VALOR_AD = dinheiro("99.99"); }, {kMsgOrigemIncorreta}},
        {"wholly by surplus", cobertura("100.00", "0", "0", "0"), {}},
        {"wholly by excess of collection", cobertura("0", "100.00", "0", "0"), {}},
        {"wholly by credit operation", cobertura("0", "0", "0", "100.00"), {}},
        {"by the four origins", cobertura("10.00", "20.00", "30.00", "40.00"), {}},
        {"credit operation a cent short", cobertura("0", "0", "0", "99.99"), {kMsgOrigemIncorreta}},
        {"credit operation a cent over", cobertura("0", "0", "0", "100.01"), {kMsgOrigemIncorreta}},
        {"four origins a cent short", cobertura("10.00", "20.00", "30.00", "39.99"), {kMsgOrigemIncorreta}},
        {"no law", [](LinhaDecreto& l) { l.LEI.clear(); }, {kMsgLeiNaoInformada, kMsgTodosCampos}},
        {"a law of seven digits",
         [](LinhaDecreto& l) { l.LEI = QStringLiteral("9999999"); },
         {msgCampoRecusado(regras::kRotuloLeiDecreto, kMsgTodosCampos)}},
        {"a law not registered",
         [](LinhaDecreto& l) { l.LEI = QStringLiteral("99999999"); },
         {regras::kMsgLeiDecretoNaoCadastrada, kMsgTodosCampos}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ScriptedInteraction ui;
        ui.yes();
        LinhaDecreto l = linha("0001", 'S', "100.00");
        c.muda(l);
        // One list drives both outcomes: no expected message means that the line must be stored
        // and credited, any message means that neither happened.
        const bool gravada = c.mensagens.isEmpty();
        EXPECT_EQ(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir), gravada);
        EXPECT_EQ(ui.messages(), c.mensagens);
        EXPECT_EQ(linhasDecreto(), gravada ? 1 : 0);
        EXPECT_EQ(coluna("VL_SUP"), gravada ? dinheiro("100.00") : Currency());
        if (gravada) {
            // The cover as typed: each origin stored as the line gave it.
            const std::pair<const char*, Currency> origens[] = {
                {"VALOR_SF", l.VALOR_SF}, {"VALOR_EA", l.VALOR_EA}, {"VALOR_AD", l.VALOR_AD}, {"VALOR_OC", l.VALOR_OC}};
            // The query has no where clause because the table holds just this case's line. Reading
            // the four columns one by one catches an origin stored under another's column, which
            // the total alone would hide.
            for (const auto& [col, valor] : origens)
                EXPECT_EQ(
                    banco().value(QStringLiteral("select %1 from TBDECRETO").arg(QLatin1String(col))).asCurrency(),
                    valor)
                    << col;
            // The next case uses the same decree and key. If this line stayed, the next would
            // merge into it, and if VL_SUP stayed, it would reach 200,00 instead of 100,00.
            banco().execute(QStringLiteral("delete from TBDECRETO"));
            banco().execute(QStringLiteral("update TBLOADESPESAS set VL_SUP = 0"));
        }
    }
}

TEST_F(Decretos, SpecialCreditAndItsAppropriation)
{
    ScriptedInteraction ui;
    // On an appropriation the budget law funds: refused.
    EXPECT_EQ(escreverLinhaDecreto(banco(), contexto(), linha("0001", 'E', "100.00"), ModoDecreto::Incluir),
              std::optional<QString>(kMsgDotacaoJaExistente));
    // A new one is created with the next reduced code.
    EXPECT_FALSE(
        escreverLinhaDecreto(banco(), contexto(), linha("0001", 'E', "300.00", "4490520000"), ModoDecreto::Incluir));
    // The fixture's appropriation holds reduced code 1, so the new one gets 2. The operator of the
    // save is stored on it too.
    EXPECT_EQ(banco().value(QStringLiteral("select SEQUENCIA from TBLOADESPESAS where NDESP = '4490520000'")).asInt(),
              2);
    EXPECT_EQ(banco().value(QStringLiteral("select OPERADOR from TBLOADESPESAS where NDESP = '4490520000'")).asString(),
              QStringLiteral("52998224725"));
    EXPECT_EQ(coluna("VL_ESP", "4490520000"), dinheiro("300.00"));
    // Its law value is 0,00, so the free balance is the special credit alone.
    EXPECT_EQ(saldoFicha("4490520000"), dinheiro("300.00"));
    // Its other amounts start at 0,00 as the law's rows do: none is NULL.
    for (const char* c : {"VL_PROPOSTA", "VL_LEIATUAL", "VL_SUP", "VL_ANU", "VL_EXT", "VL_REMANCRED", "VL_REMANDEB",
                          "VL_VEMES", "VL_VEATMES", "VL_VEBIM", "VL_VPEMES", "VL_VPEATMES", "VL_VPEBIM", "VL_LIQEMPMES",
                          "VL_LIQEMPATEMES", "VL_LIQEMPBIM"})
        EXPECT_EQ(
            banco()
                .value(QStringLiteral("select %1 from TBLOADESPESAS where NDESP = '4490520000'").arg(QLatin1String(c)))
                .asString(),
            QStringLiteral("0.00"))
            << c;

    // One that would create its appropriation and then fails the conflict test leaves none.
    salva(linha("0002", 'S', "10.00"));
    // Decree 0002 already has an 'S' line on 3390300100, and the 'X' line shares its 339030,
    // action and fonte. The refusal must also undo the appropriation 3390300900, hence the count
    // of 0 below.
    EXPECT_EQ(
        escreverLinhaDecreto(banco(), contexto(), linha("0002", 'X', "20.00", "3390300900"), ModoDecreto::Incluir),
        std::optional<QString>(kMsgConflitoDecreto));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLOADESPESAS where NDESP = '3390300900'")).asInt(),
              0);
}

TEST_F(Decretos, AFailureWhileWritingLeavesNothing)
{
    // The hook throws from inside the save's transaction. A database failure has to reach the
    // caller as an exception, unlike a broken rule, which comes back as text, and the rollback
    // must leave neither the line nor its credit.
    EXPECT_THROW(escreverLinhaDecreto(banco(), contexto(), linha("0001", 'S', "100.00"), ModoDecreto::Incluir, {}, {},
                                      [](db::Transaction&) { throw db::DbError(QStringLiteral("falha simulada")); }),
                 db::DbError);
    EXPECT_EQ(linhasDecreto(), 0);
    EXPECT_EQ(coluna("VL_SUP"), Currency());
}

TEST_F(Decretos, LinesSentToTheCourtCannotBeAlteredOrDeleted)
{
    LinhaDecreto l = linha("0001", 'S', "100.00");
    salva(l);
    ContextoDecreto c = contexto();
    // The date sent equals the line's own date, the edge of the rule: a line of that very day
    // already counts as sent.
    c.dataEnvioTCE = l.DATA;
    ScriptedInteraction ui;
    EXPECT_FALSE(podeAlterarLinhaDecreto(banco(), c, l));
    LinhaDecreto nova = l;
    nova.VALOR = nova.VALOR_AD = dinheiro("120.00");
    EXPECT_FALSE(gravarLinhaDecreto(banco(), c, nova, ModoDecreto::Alterar, l));
    EXPECT_FALSE(excluirLinhaDecreto(banco(), c, l));
    // One message for each of the three calls. The save repeats the test that the screen makes
    // before altering, so skipping podeAlterarLinhaDecreto() does not open the line.
    EXPECT_EQ(ui.messages(), (QStringList{kMsgEnviadoTCEAlterar, kMsgEnviadoTCEAlterar, kMsgEnviadoTCEExcluir}));
    EXPECT_EQ(lerLinhaDecreto(banco(), "0001", "2021", l)->VALOR, dinheiro("100.00"));
}

TEST_F(Decretos, ReservedNumbers)
{
    salva(linha("0001", 'S', "10.00"));
    ScriptedInteraction ui;
    // In turn: a number of three digits, one that a saved decree already uses, a free one, and the
    // same one asked for by another entity. Only the third is reserved, and it shows no message.
    EXPECT_FALSE(reservarNumeroDecreto(banco(), "123", "CAMARA"));
    EXPECT_FALSE(reservarNumeroDecreto(banco(), "0001", "CAMARA"));
    EXPECT_TRUE(reservarNumeroDecreto(banco(), "0123", "camara"));
    EXPECT_FALSE(reservarNumeroDecreto(banco(), "0123", "OUTRA"));
    EXPECT_EQ(ui.messages(),
              (QStringList{kMsgNumeroQuatroDigitos, QStringLiteral("Já existe decreto com o número 0001 !"),
                           QStringLiteral("O número do decreto 0123 já está cadastrado na tabela de reserva!")}));
    ui.clear();
    EXPECT_FALSE(numeroDecretoLivre(banco(), "0123"));
    LinhaDecreto l = linha("0123", 'S', "10.00");
    // The save looks up the reservation again for itself, which is why the same message appears
    // twice: once from numeroDecretoLivre() and once from here.
    EXPECT_FALSE(gravarLinhaDecreto(banco(), contexto(), l, ModoDecreto::Incluir));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgNumeroReservado, kMsgNumeroReservado}));
    // The name was given as "camara" and is stored in capitals; the refused attempt by "OUTRA" did
    // not replace it.
    EXPECT_EQ(banco().value(QStringLiteral("select ENTIDADE from TBRESERVARDECRETO")).asString(),
              QStringLiteral("CAMARA"));
}

TEST_F(Decretos, TwoBudgetLawsGiveAClearMessage)
{
    // A second law of type 0 beside the fixture's. With two there is no telling which ceiling
    // applies, so none is returned.
    lei(QStringLiteral("00022021"), 0, "1.00", "1");
    ScriptedInteraction ui;
    EXPECT_FALSE(leiOrcamentaria(banco()));
    EXPECT_EQ(ui.messages(), QStringList{kMsgDuasLeisOrcamentarias});
}

TEST_F(Decretos, LawPickOffersOnlyTheLawsADecreeMayCiteByNumber)
{
    // Inserted out of numeric order, so the sorted result cannot come from the order of insertion.
    // Types 0, 3 and 6 are offered; types 1 and 2 are left out.
    lei(QStringLiteral("00052021"), 3, "1.00", "1");
    lei(QStringLiteral("00022021"), 1, "1.00", "1");
    lei(QStringLiteral("00042021"), 6, "1.00", "1");
    lei(QStringLiteral("00032021"), 2, "1.00", "1");
    QStringList numeros;
    for (const LeiAutorizativa& l : leisParaDecreto(banco())) {
        numeros << l.numero;
        EXPECT_EQ(l.descricao, QStringLiteral("LOA 2021"));
    }
    EXPECT_EQ(numeros, (QStringList{kLei, QStringLiteral("00042021"), QStringLiteral("00052021")}));
}

TEST_F(Decretos, DecreePrintArticlesInOrder)
{
    banco().execute(QStringLiteral("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA, CIDADE, PREFEITO) values "
                                   "('1', 'PREFEITURA DE SOUSA', '201001', 'SOUSA', 'FULANO DE TAL')"));
    // The credit of 300,00 is covered by 100,00 of annulment and 200,00 of surplus, so that the
    // print has to bring both cover articles, the fourth and the fifth.
    LinhaDecreto s = linha("0001", 'S', "300.00", "3390300000");
    s.VALOR_AD = dinheiro("100.00");
    s.VALOR_SF = dinheiro("200.00");
    salva(s);
    salva(linha("0001", 'A', "100.00", "3190110000"));
    salva(linha("0001", 'E', "50.00", "4490520000"));
    // The lines are saved as S, A, E, X but expected in print as X, S, E and then A, so the order
    // of the articles cannot come from the order of the rows.
    salva(linha("0001", 'X', "25.00", "3390390000"));
    TQrEmi_Decreto rel(1);
    rel.setRows(consultaDecretoImpressao(banco(), "0001", "2021", "201001"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("decreto.pdf");
    ASSERT_TRUE(report::writePdf(rel.prepararComTotal(), pdf));
    // Compared without blanks: the reader joins spaced letters ("D E C R E T A").
    const QString texto = pdfText(pdf).remove(QRegularExpression(QStringLiteral("\\s")));
    const QStringList ordem = {
        QStringLiteral("D E C R E T A"),
        QStringLiteral("Art. 1º - Fica aberto crédito adicional EXTRAORDINÁRIO JUSTIFICADO"),
        QStringLiteral("Art. 2º - Fica aberto crédito adicional suplementar no valor de R$ 300,00"),
        QStringLiteral("Art. 3º - Fica aberto crédito adicional ESPECIAL JUSTIFICADO"),
        QStringLiteral("Art. 4º - Para cobertura do crédito supracitado fica anulado"),
        QStringLiteral("Art. 5º - A cobertura do crédito supracitado dar-se-á por Superáviti Financeiro"),
        QStringLiteral(
            "Art. 6º - Este Decreto entra em vigor na data de sua publicação, revogadas as disposições contrárias."),
        QStringLiteral("PREFEITO(A) CONSTITUCIONAL"),
    };
    // Each text is searched for from where the last one was found, which checks the order as well
    // as the presence. A missing text gives -1 and fails, and pos stays put, so the texts after it
    // are still checked.
    qsizetype pos = 0;
    for (QString t : ordem) {
        t.remove(QLatin1Char(' '));
        const qsizetype achou = texto.indexOf(t, pos);
        EXPECT_GE(achou, pos) << t.toStdString() << "\n" << texto.toStdString();
        if (achou >= 0)
            pos = achou;
    }
    EXPECT_TRUE(texto.contains(QStringLiteral("Página:1/2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página:2/2")));

    // All decrees of the year (the balancete's mode 2): no page number; a consortium's own preamble.
    banco().execute(QStringLiteral("update TBEMPRESA set RAZSOC = 'CONSÓRCIO INTERMUNICIPAL'"));
    TQrEmi_Decreto todos(2);
    // An empty number asks for all decrees of the year.
    todos.setRows(consultaDecretoImpressao(banco(), {}, "2021", "201001"));
    ASSERT_TRUE(report::writePdf(todos.prepararComTotal(), pdf));
    const QString texto2 = pdfText(pdf);
    EXPECT_FALSE(texto2.contains(QStringLiteral("Página")));
    // simplified() turns line breaks into single blanks, because the preamble may wrap in the PDF.
    // This text keeps its blanks, unlike the one compared above.
    EXPECT_TRUE(texto2.simplified().contains(QStringLiteral("O(a) Diretor(a) Presidente do Consórcio Público")));
    EXPECT_TRUE(texto2.contains(QStringLiteral("DIRETOR(A) PRESIDENTE(A) DO CONSÓRCIO PÚBLICO")));
}

TEST_F(Decretos, LimitsReportLeavesTheSurplusPercentagesEmptyWithoutSurplus)
{
    banco().execute(QStringLiteral("update TBINFOR_REORGF set VL_SUPERAVITI = 0"));
    // 250.000,00 of the 2.500.000,00 authorised gives 10,00 % used and 90,00 % left.
    salva(linha("0001", 'S', "250000.00"));
    const InformacoesSuplementacao i = lerInformacoesSuplementacao(banco());
    EXPECT_EQ(i.pctAD, QStringLiteral("10,00% do valor autorizado"));
    EXPECT_EQ(i.restanteAD, QStringLiteral("90,00% restantes"));
    // With a surplus of 0,00 there is nothing to divide by, so both texts stay empty instead of
    // showing a percentage.
    EXPECT_TRUE(i.pctSF.isEmpty());
    EXPECT_TRUE(i.restanteSF.isEmpty());
    TQrRelInformacoesPercentuaisSuplementacao rel(i, QStringLiteral("2021"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("limites.pdf");
    ASSERT_TRUE(report::writePdf(rel.prepare(), pdf));
    const QString texto = pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Autorizado p/ Suplementação (por anulação)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("2.500.000,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("10,00% do valor autorizado")));
    EXPECT_FALSE(texto.contains(QStringLiteral("% restante\n")));
    // The annulment's percentage is the only one printed; a second match would be the surplus line
    // showing its label without a figure.
    EXPECT_EQ(texto.count(QStringLiteral("% do valor autorizado")), 1);
}

TEST_F(Decretos, ScreenListsLabelsPanelsAndTheDecreeBalance)
{
    LinhaDecreto s = linha("0003", 'S', "1000.00");
    s.VALOR_AD = dinheiro("600.00");
    s.VALOR_SF = dinheiro("400.00");
    salva(s);
    salva(linha("0003", 'A', "600.00", "3190110000"));
    LinhaDecreto fev = linha("0007", 'S', "10.00", "3390300000");
    fev.DATA = QDate(2021, 2, 3);
    salva(fev);
    // salva() writes '012021' whatever the date, so the competência of the February line is set
    // here to match its date.
    banco().execute(QStringLiteral("update TBDECRETO set MMAA = '022021' where NUMERO = '0007'"));

    // January has no earlier month in the year, so the label is empty. February shows the last
    // decree of January, and March the last one of February.
    EXPECT_TRUE(rotuloUltimoDecreto(banco(), "012021").isEmpty());
    EXPECT_EQ(rotuloUltimoDecreto(banco(), "022021"), QStringLiteral("Último Decreto do mês Anterior: 0003/2021"));
    EXPECT_EQ(rotuloUltimoDecreto(banco(), "032021"), QStringLiteral("Último Decreto do mês Anterior: 0007/2021"));

    auto dm = TdmFinanceiro::criar();
    listarDecretos(dm->cdsExibirDecreto, "012021");
    ASSERT_EQ(dm->cdsExibirDecreto.recordCount(), 1);
    EXPECT_EQ(dm->cdsExibirDecreto.value(QStringLiteral("VALOR")).asCurrency(), dinheiro("1000.00")); // without the 'A'
    listarLinhasDecreto(dm->cdsTBDecretoAux, "0003", 4);
    EXPECT_EQ(dm->cdsTBDecretoAux.recordCount(), 2);
    // The annulment comes first in the list although it was saved after the credit.
    EXPECT_EQ(dm->cdsTBDecretoAux.value(QStringLiteral("TIPO")).asString(), QStringLiteral("A"));

    const PaineisDecretos p = totaisDecretos(banco(), "022021");
    EXPECT_EQ(p.ateCompetencia.suplementacao, dinheiro("1010.00"));
    EXPECT_EQ(p.naCompetencia.suplementacao, dinheiro("10.00"));
    // The annulled total comes from the 'A' lines, not from the VALOR_AD of the credits: decree
    // 0007 has 10,00 there and no 'A' line, and the total stays at 600,00 instead of 610,00. The
    // surplus is read from VALOR_SF of the credits.
    EXPECT_EQ(p.ateCompetencia.anulacao, dinheiro("600.00"));
    EXPECT_EQ(p.ateCompetencia.superavit, dinheiro("400.00"));
    // The competência's credits and its origin of resources under their own captions.
    EXPECT_EQ(textoPaineisDecretos(p, "022021"),
              QStringLiteral("Créditos Adicionais até a competência : 02/2021\n"
                             "Suplementação: 1.010,00   Especial: 0,00   Extraordinário: 0,00\n"
                             "Anulação Dotação: 600,00   Superáviti Financ.: 400,00   Excesso Arrecad.: 0,00   "
                             "Op. de Crédito: 0,00\n"
                             "Créditos Adicionais na competência : 02/2021\n"
                             "Suplementação: 10,00   Especial: 0,00   Extraordinário: 0,00\n"
                             "Origem de Recurso na competência : 02/2021\n"
                             "Anulação Dotação: 0,00   Superáviti Financ.: 0,00   Excesso Arrecad.: 0,00   "
                             "Op. de Crédito: 0,00"));

    // 1.000,00 credited, 600,00 annulled: not balanced until 400,00 more are annulled.
    EXPECT_FALSE(saldoDecreto(banco(), "0003").equilibrado);
    EXPECT_EQ(textoSaldoDecreto(saldoDecreto(banco(), "0003"), "0003", "2021"),
              QStringLiteral("Creditos Adicionais - Decretos Nº: 0003/2021\r"
                             "Suplementação: 1.000,00   Especial: 0,00   Extraordinário: 0,00\r"
                             "Origem de Recursos - Decretos Nº: 0003/2021\r"
                             "Anulação Dotação: 600,00   Superáviti Financ.: 400,00   Excesso Arrecad.: 0,00   "
                             "Op. de Crédito: 0,00\r") +
                  kMsgDecretoDesequilibrado);
    // A different nature, so this is a separate line, and the annulments now reach 600,00 +
    // 400,00, equal to the 1.000,00 credited.
    salva(linha("0003", 'A', "400.00", "3190110001"));
    EXPECT_TRUE(saldoDecreto(banco(), "0003").equilibrado);
    EXPECT_EQ(saldoDecreto(banco(), "0003").mensagem(), kMsgDecretoEquilibrado);
}

TEST_F(Decretos, DateRulesOfTheDecree)
{
    ContextoDecreto c = contexto();
    // Processing on 05/01 and sending on 10/01 leave room for a date before both, one on the
    // sending day and one after it.
    c.dataProcessamento = QDate(2021, 1, 5);
    c.dataEnvioTCE = QDate(2021, 1, 10);
    // diario switches on the tests against processing and sending: 04/01 passes without it and
    // gets both messages with it, so the first of these refusals does not stop the second. The
    // sending day is refused and the day after accepted. The tests before them do stop: 01/02 is
    // also later than today, yet only the competência message appears.
    const struct {
        QDate data;
        bool diario;
        bool ok;
        QStringList msgs;
    } casos[] = {
        {QDate(), false, false, {kMsgDataDecretoInvalida}},
        {QDate(2021, 2, 1), false, false, {kMsgDataDecretoCompetencia}},
        {QDate(2021, 1, 21),
         false,
         false,
         {QStringLiteral("A data do Decreto 21/01/2021 não pode ser maior que a data atual 20/01/2021")}},
        {QDate(2021, 1, 4), false, true, {}},
        {QDate(2021, 1, 4),
         true,
         false,
         {QStringLiteral("A data do Decreto 04/01/2021 é inferior a data de processamento. 05/01/2021"),
          kMsgDataDecretoTCE}},
        {QDate(2021, 1, 10), true, false, {kMsgDataDecretoTCE}},
        {QDate(2021, 1, 11), true, true, {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.data.toString().toStdString());
        ScriptedInteraction ui;
        EXPECT_EQ(verificarDataDecreto(c, k.data, k.diario), k.ok);
        EXPECT_EQ(ui.messages(), k.msgs);
    }
}

TEST_F(Decretos, ReducedCodeLeavesElementNineOut)
{
    banco().execute(QStringLiteral(
        "update or insert into TBNDESP (CODIGO, DESCR) values ('3190090000', 'SALARIO FAMILIA') matching (CODIGO)"));
    // The appropriation with reduced code 5 does exist, so its refusal below comes from its
    // nature, element 09, and not from a missing row. The message is the one for an unknown code.
    ficha(5, "3190090000", "10.00");
    ScriptedInteraction ui;
    EXPECT_TRUE(dotacaoDoDecreto(banco(), contexto(), "1"));
    EXPECT_FALSE(dotacaoDoDecreto(banco(), contexto(), "5"));
    // Text that is not a plain number is answered like a code that is not registered, even though
    // it begins with the valid code 1.
    EXPECT_FALSE(dotacaoDoDecreto(banco(), contexto(), "1 or 1=1"));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgSequenciaNaoCadastrada, kMsgSequenciaNaoCadastrada}));
}

} // namespace

} // namespace tavrin::test
