// Liquidations on the 2021 fixture: the balance to liquidate, codes and
// parcels, the invoice rules by state, the payroll auto-liquidation, the
// delete checks, and two workstations saving at once.
#include "MovimentosTeste.h"

#include "core/CamposGravacao.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "execution/Liquidacao.h"
#include "execution/RegrasExecucao.h"
#include "kit/CampoRecusado.h"

#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"
#include "core/Mensagens.h"

#include <atomic>
#include <functional>
#include <thread>

namespace tavrin::test {

namespace {

// Each test gets emptied liquidation, reversal and payroll-group tables, a session fixed on
// competência 022021 in Pernambuco, and c, the context handed to the functions under test. The
// static helpers write parcels, reversals and annulments with plain inserts, so a test can build a
// state without going through the save it is about to check.
class Liquidacoes : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // Reversals name a parcel in LIQUIDACAO and parcels name a group in GRUPOFOLHA, so the
        // referring rows go first and the groups last.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBGRUPOFOLHA"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("022021");
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().DataSessao = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        ctx().TituloEstado = QStringLiteral("ESTADO DE PERNAMBUCO");
        // Taken once the session fields above are set. From here on c is a separate value: a test
        // that changes ctx() or c alone leaves the two disagreeing, which is why
        // InvoiceRulesByState sets the state in both.
        c = ContextoLiquidacao::atual();
    }

    // The result of lerEmpenho is dereferenced unchecked, so the commitment must already be
    // stored. The copy does not follow later changes to the row; a test that needs fresh data
    // calls this again.
    static Empenho emp(int nemp) { return *lerEmpenho(banco(), nemp); }

    // A parcel stored directly: codigo, commitment, parcel, value.
    static void parcela(int codigo, int nemp, int numero, const QString& valor, const QString& grupo = {},
                        const QDate& datacad = QDate::currentDate())
    {
        // An empty group is stored as null, not as an empty string. DATACAD is today unless given,
        // because the delete check compares it with the session date. MMAA is fixed at 022021, so
        // tests that need a parcel of another month update the row afterwards.
        banco().execute(
            QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, "
                           "DATACAD, OPERADOR, GRUPOFOLHA) values (:c, :e, :p, '2021', '2021-02-10', :v, "
                           "'02001', '022021', :dc, '52998224725', :g)"),
            {{"c", codigo},
             {"e", nemp},
             {"p", numero},
             {"v", dinheiro(valor)},
             {"dc", datacad},
             {"g", grupo.isEmpty() ? db::Value() : db::Value(grupo)}});
    }
    // liquidacao is the CODIGO of the reversed parcel and numero its PARCELA; the two differ as
    // soon as several commitments have parcels. The parcel's own row stays as it was, so the net
    // value comes from subtracting these rows.
    static void estorno(int codigo, int nemp, int numero, int liquidacao, const QString& valor)
    {
        banco().execute(
            QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, "
                           "MMAA, MOTIVO, DATACAD, OPERADOR) values (:c, :e, '02001', :l, :p, '2021-02-11', :v, "
                           "'022021', 'MOTIVO', current_date, '52998224725')"),
            {{"c", codigo}, {"e", nemp}, {"l", liquidacao}, {"p", numero}, {"v", dinheiro(valor)}});
    }
    // tpLancamento 1 is a payment and 2 the reversal of one, which lowers the paid total: 600 paid
    // and 200 reversed leave 400.
    static void pagamento(int codigo, int nemp, const QString& valor, int tpLancamento = 1)
    {
        Caixa cx;
        cx.codigo = codigo;
        cx.rd = 2;
        cx.tpLancamento = tpLancamento;
        cx.nemp = nemp;
        cx.vlEmp = valor;
        cx.valor = valor;
        caixa(cx);
    }
    // Runs inside the caller's transaction, so the annulment stays pending until that transaction
    // commits. CODIGO is fixed, so a second call in the same test would repeat it.
    static void anulacaoNa(db::Transaction& t, int nemp, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, "
                                       "LIQUIDADO, MMAA, DATACAD, OPERADOR) values (1000001, :e, '02001', '2021', "
                                       "'2021-02-20', :v, 'MOTIVO', 'N', '022021', current_date, '52998224725')"),
                        {{"e", nemp}, {"v", dinheiro(QString::fromLatin1(valor))}}, &t);
    }
    // Reads the first column of the first row only, so the statement has to give a single number,
    // such as a count.
    static int contar(const QString& sql)
    {
        db::Query q(banco());
        q.setSql(sql);
        q.open();
        return q.field(0).asInt();
    }

    ContextoLiquidacao c;
};

TEST_F(Liquidacoes, BalanceIsCommittedLessAnnulledLessNetLiquidatedAndCapsTheValue)
{
    empenho(1000001, "1000.00", "022021");
    anulacao(1, 1000001, "200.00", "022021");
    parcela(1, 1000001, 1, "500.00");
    estorno(1, 1000001, 1, 1, "100.00");
    // 1000 committed − 200 annulled − (500 liquidated − 100 reversed) = 400.
    EXPECT_EQ(SaldoALiquidar(banco(), 1000001), dinheiro("400.00"));
    Liquidacao l = novaLiquidacao(banco(), emp(1000001), c);
    EXPECT_EQ(l.VALOR, dinheiro("400.00"));
    // The reversal of parcel 1 does not free its number; the next one still follows the highest
    // stored.
    EXPECT_EQ(l.PARCELA, 2);

    ScriptedInteraction ui;
    l.VALOR = dinheiro("400.01");
    // Leaving the field with too high a value does two things: it returns false and it puts the
    // balance, 400,00, back in the field.
    EXPECT_FALSE(sairValorLiquidacao(l, SaldoALiquidar(banco(), 1000001)));
    EXPECT_EQ(l.VALOR, dinheiro("400.00"));
    EXPECT_EQ(ui.messages(), QStringList{"O valor da liquidação não pode ser superior a R$ 400,00"});

    // A value above the balance never reaches the database.
    l.VALOR = dinheiro("400.01");
    // Date and document type are filled in so that the value is the one thing left to refuse, and
    // the single message expected below can only come from the cap.
    l.DATA = QDate(2021, 2, 12);
    l.TIPO_NF = 1;
    ui.clear();
    EXPECT_FALSE(validarLiquidacao(banco(), l, emp(1000001), true, SaldoALiquidar(banco(), 1000001), c));
    EXPECT_EQ(ui.messages(), QStringList{"O valor da liquidação não pode ser superior a R$ 400,00"});
}

// A save started with a field still focused: each value its field would
// refuse is refused by the save's rules, with the message, and nothing is stored.
TEST_F(Liquidacoes, TheSaveChecksEveryFieldItself)
{
    empenho(1000001, "1000.00", "022021");
    const Empenho e = emp(1000001);
    // Each case spoils one field of an otherwise acceptable liquidation. Raw currency units are
    // ten-thousandths: raw 10 is 0,001 and raw 1000010 is 100,001, both one decimal more than the
    // fields take.
    const struct {
        const char* caso;
        std::function<void(Liquidacao&)> muda;
        QStringList mensagens;
    } casos[] = {
        {"value of three decimals", [](Liquidacao& l) { l.VALOR = Currency::fromRaw(10); }, {kMsgValorCasasDecimais}},
        {"invoice value of three decimals",
         [](Liquidacao& l) { l.VALOR_NF = Currency::fromRaw(1000010); },
         {kMsgValorCasasDecimais}},
        {"date of the next year",
         [](Liquidacao& l) { l.DATA = QDate(2022, 2, 12); },
         {msgDataCompetenciaAtiva(QStringLiteral("022021"))}},
        {"date before the commitment",
         [&e](Liquidacao& l) { l.DATA = e.DATA.addDays(-1); },
         {kMsgLiquidacaoAntesEmpenho}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A new proposal for every case, so that what one case spoils does not carry over to the
        // next. The commitment's own day is the earliest date accepted, which makes it a valid
        // starting point.
        Liquidacao l = novaLiquidacao(banco(), e, c);
        l.DATA = e.DATA;
        l.TIPO_NF = 1;
        caso.muda(l);
        ScriptedInteraction ui;
        EXPECT_FALSE(validarLiquidacao(banco(), l, e, true, SaldoALiquidar(banco(), 1000001), c));
        EXPECT_EQ(ui.messages(), caso.mensagens);
        EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBLIQUIDACAO")).asInt(), 0);
    }
}

// The rows the month's import refuses by the liquidation's save rules,
// typed in the window: the same messages, the value's naming its field. A
// stored parcel altered keeps to its commitment's organ.
TEST_F(Liquidacoes, TheSaveRulesGiveTheImportsMessages)
{
    empenho(1000001, "1000.00", "022021"); // dated 10/02/2021, of organ 02001
    const Empenho e = emp(1000001);
    // inclusao tells a new parcel from an altered one and is passed straight to the check. The
    // organ case is the one run as an alteration. The last case changes nothing and shows that the
    // starting values are accepted, so the refusals above it come from the changed field.
    const struct {
        const char* caso;
        bool inclusao;
        std::function<void(Liquidacao&)> muda;
        QStringList mensagens; // empty: accepted
    } casos[] = {
        {"of -5,00",
         true,
         [](Liquidacao& l) { l.VALOR = dinheiro("-5.00"); },
         {msgCampoRecusado(regras::kRotuloValorLiquidacao)}},
        {"of an NF-e key of 10 digits",
         true,
         [](Liquidacao& l) { l.CHAVE_NFE = QStringLiteral("1234567890"); },
         {kMsgChave44}},
        {"of an NF-e key of 44 characters not all digits",
         true,
         [](Liquidacao& l) { l.CHAVE_NFE = QString(43, u'1') + u'X'; },
         {kMsgChave44}},
        {"of another organ than its commitment's, altered",
         false,
         [](Liquidacao& l) { l.ORGAO = QStringLiteral("03001"); },
         {regras::msgOrgaoDoEmpenho(QStringLiteral("03001"), QStringLiteral("1000001"), QStringLiteral("02001"))}},
        {"of a commitment that is no payroll, naming a payroll group its unit lacks",
         true,
         [](Liquidacao& l) { l.GRUPOFOLHA = QStringLiteral("999"); },
         {msgCampoRecusado(kRotuloGrupoFolha, kMsgInformeGrupoFolha)}},
        {"dated on its commitment's day", true, [](Liquidacao&) {}, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Liquidacao l = novaLiquidacao(banco(), e, c);
        l.DATA = e.DATA;
        l.TIPO_NF = 1;
        // Well under the 1000,00 balance, so the cap stays silent. The change is applied after
        // these values, since the first case has to overwrite this one with -5,00.
        l.VALOR = dinheiro("10.00");
        caso.muda(l);
        ScriptedInteraction ui;
        // The return value and the messages must agree: accepted exactly when no message is
        // expected.
        EXPECT_EQ(validarLiquidacao(banco(), l, e, caso.inclusao, SaldoALiquidar(banco(), 1000001), c),
                  caso.mensagens.isEmpty());
        EXPECT_EQ(ui.messages(), caso.mensagens);
    }
}

TEST_F(Liquidacoes, FullyAnnulledProposesZeroAndIsRefused)
{
    empenho(1000001, "100.00", "022021");
    anulacao(1, 1000001, "100.00", "022021");
    Liquidacao l = novaLiquidacao(banco(), emp(1000001), c);
    // 100 − 100 leaves nothing to liquidate, and the proposal is zero, not the commitment's value.
    EXPECT_EQ(l.VALOR, Currency());
    l.DATA = QDate(2021, 2, 12);
    l.TIPO_NF = 1;
    ScriptedInteraction ui;
    // With value and balance both zero the cap is not exceeded; what refuses the save is the rule
    // that a value must be given, hence the message naming the field and not the one about the
    // maximum.
    EXPECT_FALSE(validarLiquidacao(banco(), l, emp(1000001), true, Currency(), c));
    EXPECT_EQ(ui.messages(), QStringList{"Informações Inválidas para Gravação!\nCampo: Valor Liquidado"});
}

// Codes run over the whole table while parcels run within one commitment, so the two counters are
// checked on two commitments.
TEST_F(Liquidacoes, CodeIsHighestPlusOneAndParcelFollowsTheHighest)
{
    empenho(1000001, "1000.00", "022021");
    empenho(1000002, "1000.00", "022021");
    EXPECT_EQ(proximoCodigoLiquidacao(banco()), 1);
    EXPECT_EQ(proximaParcela(banco(), 1000001), 1);
    parcela(7, 1000001, 1, "10.00");
    parcela(8, 1000001, 2, "10.00");
    parcela(9, 1000001, 5, "10.00");
    // Parcels 1, 2 and 5 are stored: the next is 6, and the gap at 3 and 4 is not filled.
    EXPECT_EQ(proximaParcela(banco(), 1000001), 6);
    // Only the first parcel's number may be typed by the user; from the second on it is the
    // proposed one.
    EXPECT_TRUE(parcelaEditavel(1));
    EXPECT_FALSE(parcelaEditavel(2));

    ScriptedInteraction ui;
    Liquidacao l = novaLiquidacao(banco(), emp(1000002), c);
    l.DATA = QDate(2021, 2, 12);
    l.VALOR = dinheiro("10.00");
    ASSERT_TRUE(gravarLiquidacao(banco(), l, emp(1000002), true, c));
    // The save writes the new code back into l. Codes 7 to 9 belong to the other commitment, yet
    // this one gets 10.
    EXPECT_EQ(l.CODIGO, 10);

    Liquidacao repetida = novaLiquidacao(banco(), emp(1000001), c);
    // Parcel 5 of this commitment is already stored, so the insertion is refused even though the
    // value fits the balance.
    repetida.PARCELA = 5;
    repetida.DATA = QDate(2021, 2, 12);
    repetida.VALOR = dinheiro("1.00");
    EXPECT_FALSE(gravarLiquidacao(banco(), repetida, emp(1000001), true, c));
    EXPECT_EQ(ui.messages(), QStringList{kMsgParcelaExistenteInclusao});
    // Three parcels stored directly plus the one saved above; the refused one added nothing.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 4);
}

// The two saves are for different commitments, so neither waits on the other's commitment row and
// neither parcel number nor balance can clash. What is put to the test is the code, which both
// take from the same table.
TEST_F(Liquidacoes, TwoWorkstationsGetTwoCodes)
{
    empenho(1000001, "1000.00", "022021");
    empenho(1000002, "1000.00", "022021");
    // A second connection to the same database file stands for the other workstation; each thread
    // saves through its own.
    db::Database outro;
    outro.connect(caminhoBanco());
    ScriptedInteraction ui;
    // Both commitments are read before the thread starts, so that the thread has no need of the
    // main connection.
    const auto e1 = emp(1000001), e2 = emp(1000002);
    Liquidacao a = novaLiquidacao(banco(), e1, c), b = novaLiquidacao(banco(), e2, c);
    a.DATA = b.DATA = QDate(2021, 2, 12);
    bool okA = false, okB = false;
    // b and okB belong to this thread until the join; the main thread reads them only afterwards.
    std::thread t([&] { okB = gravarLiquidacao(outro, b, e2, true, c); });
    okA = gravarLiquidacao(banco(), a, e1, true, c);
    t.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
    // Either save may come first, so the test asks only that the codes differ, not which one each
    // received.
    EXPECT_NE(a.CODIGO, b.CODIGO);
    EXPECT_EQ(contar(QStringLiteral("select count(distinct CODIGO) from TBLIQUIDACAO")), 2);
}

TEST_F(Liquidacoes, AnotherWorkstationsAnnulmentMeanwhileCapsTheValueAtTheSave)
{
    empenho(1000001, "1000.00", "022021");
    db::Database segunda;
    segunda.connect(caminhoBanco());
    const auto e = emp(1000001);
    Liquidacao l = novaLiquidacao(banco(), e, c); // 1.000,00 proposed
    l.DATA = QDate(2021, 2, 12);
    // The other workstation holds the commitment and has annulled 600 of it, not yet committed.
    auto outra = std::make_unique<db::Transaction>(banco());
    // The row lock lasts until outra ends. The save has to take the same lock before it reads the
    // balance, which is what makes it wait here.
    banco().value(QStringLiteral("select NEMP from TBEMPENHO where NEMP = 1000001 with lock"), {}, outra.get());
    anulacaoNa(*outra, 1000001, "600.00");
    // -1 means the save has not returned yet, 0 refused and 1 stored. It is atomic because the
    // main thread reads it while the other is still running; mensagens is not, and is read only
    // after the join.
    std::atomic<int> gravou{-1};
    QStringList mensagens;
    std::thread estacao([&] {
        // Created inside the thread and gone when it ends, so its messages are copied out before
        // then.
        ScriptedInteraction ui;
        gravou = gravarLiquidacao(segunda, l, e, true, c) ? 1 : 0;
        mensagens = ui.messages();
    });
    // Waiting on the commitment the other one holds.
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaEmpenho));
    // The save is seen waiting and has given no answer: it did not go ahead with the 1000,00
    // balance it was proposed.
    EXPECT_EQ(gravou.load(), -1);
    // The commit releases the row and makes the annulment visible. The save then finds 1000 − 600
    // = 400 and refuses the 1000,00.
    outra->commit();
    estacao.join();
    EXPECT_EQ(gravou.load(), 0);
    EXPECT_EQ(mensagens, QStringList{"O valor da liquidação não pode ser superior a R$ 400,00"});
    // The refusal also lowers the value to the new balance, as leaving the field does, so the user
    // can save again at once.
    EXPECT_EQ(l.VALOR, dinheiro("400.00"));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 0);
}

TEST_F(Liquidacoes, AReversalSavedMeanwhileStopsTheDeleteThatWouldUncoverPayments)
{
    empenho(1000001, "1000.00", "022021");
    parcela(1, 1000001, 1, "500.00");
    parcela(2, 1000001, 2, "300.00");
    // Paid against the commitment and not against a parcel: what has to cover it is the net sum of
    // all the parcels.
    pagamento(1, 1000001, "400.00");
    // Alone, parcel 2 may go (800 − 300 = 500 still cover 400); the other
    // workstation reverses 200 of parcel 1 under the commitment's lock.
    auto outra = estornoPendenteNaOutraEstacao(200);
    db::Database segunda;
    segunda.connect(caminhoBanco());
    std::atomic<int> excluiu{-1};
    QStringList mensagens;
    std::thread estacao([&] {
        ScriptedInteraction ui;
        // Answers the delete's confirmation, so a refusal can only come from the check on
        // payments.
        ui.yes();
        excluiu = excluirLiquidacao(segunda, 2, c) ? 1 : 0;
        mensagens = ui.messages();
    });
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaEmpenho));
    EXPECT_EQ(excluiu.load(), -1);
    // Once the reversal is visible, the net sum is 500 − 200 + 300 = 600. Without parcel 2 it
    // would be 300, less than the 400 paid, so the delete is refused.
    outra->commit();
    estacao.join();
    EXPECT_EQ(excluiu.load(), 0);
    EXPECT_EQ(mensagens, QStringList{kMsgParcelaComPagamento});
    // Both rows are still there: the delete was refused, and the reversal adds a row of its own
    // without removing parcel 1.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 2);
}

// One row of the invoice table. No messages means that the save is accepted. fornecedor comes last
// and has a default, the CNPJ inside the test's NF-e key, so only the cases about another creditor
// have to name one.
struct CasoNota {
    const char* estado;
    const char* ndesp;
    const char* subelemento;
    int tipo;
    const char* numero;
    QStringList mensagens;
    const char* fornecedor = "11111111000191"; // the commitment's creditor
};

TEST_F(Liquidacoes, InvoiceRulesByState)
{
    const QString pb = kEstadoParaiba, rn = kEstadoRioGrandeDoNorte;
    // An NF-e key as issued: state, year and month, the issuer's CNPJ
    // (characters 7-20), model, series, number, form, code and check digit.
    const QString chave = QStringLiteral("25") + QStringLiteral("2102") + QStringLiteral("11111111000191") +
                          QStringLiteral("55") + QStringLiteral("001") + QStringLiteral("000000123") +
                          QStringLiteral("1") + QStringLiteral("12345678") + QStringLiteral("9");
    // The CNPJ is read by position, so a part of the wrong length would shift it: 2 + 4 characters
    // come before it, which puts its 14 at 7 to 20.
    ASSERT_EQ(chave.size(), 44);
    const std::vector<CasoNota> casos{
        // Element 52 with type 04 in Paraíba.
        {"PB", "4490520000", "070", 4, "123", {kMsgElementos30e52}},
        // Sub-element 098 with type 01 in Paraíba.
        {"PB",
         "3390300000",
         "098",
         1,
         "123",
         {"Para o subelemento 098 é necessário que o Tipo de Documento Fiscal seja 03, 06, 07 ou 08."}},
        {"PB", "3390300000", "098", 3, "123", {}},
        // Type 38 with a number in Rio Grande do Norte; elsewhere no rule.
        {"RN", "3390390000", "001", 38, "123", {kMsgInformeTipoNota}},
        {"PE", "3390390000", "001", 38, "123", {}},
        {"PE", "3390390000", "001", 0, "123", {kMsgInformeTipoDocumento}},
        // An NF-e (type 02) in Paraíba issued by the creditor's CNPJ root
        // (key characters 7-14), by another company's, and elsewhere.
        {"PB", "3390390000", "001", 2, "123", {}},
        // Another branch of the creditor (same root, other order and digits).
        {"PB", "3390390000", "001", 2, "123", {}, "11111111000272"},
        // A creditor sharing the first six digits of the issuer's root only.
        {"PB",
         "3390390000",
         "001",
         2,
         "123",
         {"C.N.P.J. do credor da NF (11.111.111/0001-91) está divergente do C.N.P.J. do credor do empenho "
          "(11.111.199/0001-50)!"},
         "11111199000150"},
        {"PB",
         "3390390000",
         "001",
         2,
         "123",
         {"C.N.P.J. do credor da NF (11.111.111/0001-91) está divergente do C.N.P.J. do credor do empenho "
          "(99.888.777/0001-00)!"},
         "99888777000100"},
        {"PE", "3390390000", "001", 2, "123", {}, "99888777000100"},
        // Only an NF-e's key names its issuer.
        {"PB", "3390300000", "098", 3, "123", {}, "99888777000100"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 %3 %4").arg(caso.estado, caso.ndesp, caso.subelemento).arg(caso.tipo).toStdString());
        // Built in memory and never stored: for these rules the check works on the commitment it
        // is given, and the balance is passed in as a figure.
        Empenho e;
        e.NEMP = 1000001;
        e.ORGAO = QStringLiteral("02001");
        e.NDESP = QString::fromLatin1(caso.ndesp);
        e.SUBELEMENTO = QString::fromLatin1(caso.subelemento);
        e.TPMETA = QStringLiteral("1");
        e.FORNECEDOR = QString::fromLatin1(caso.fornecedor);
        ContextoLiquidacao cc = c;
        // Any state other than PB and RN falls back to the fixture's Pernambuco, which has neither
        // state's special rules.
        cc.tituloEstado = caso.estado == QLatin1String("PB")   ? pb
                          : caso.estado == QLatin1String("RN") ? rn
                                                               : c.tituloEstado;
        Liquidacao l;
        l.PARCELA = 1;
        l.DATA = QDate(2021, 2, 12);
        l.VALOR = dinheiro("10.00");
        l.TIPO_NF = caso.tipo;
        l.NUMERONF = QString::fromLatin1(caso.numero);
        l.SERIENF = QStringLiteral("A");
        l.DATANF = QDate(2021, 2, 10);
        l.VALOR_NF = dinheiro("10.00");
        l.CHAVE_NFE = chave;
        ScriptedInteraction ui;
        // The save holds a row to the session's state's rules, as the import does.
        const QString estado = ctx().TituloEstado;
        // Part of the rules read the state from the session and part from the context given, so
        // both must name the same one. The session's is put back right after the check, because
        // the last check of this test uses c again, with Pernambuco.
        ctx().TituloEstado = cc.tituloEstado;
        EXPECT_EQ(validarLiquidacao(banco(), l, e, true, dinheiro("10.00"), cc), caso.mensagens.isEmpty());
        ctx().TituloEstado = estado;
        EXPECT_EQ(ui.messages(), caso.mensagens);
        // Leaving the key: the same refusal, and the key emptied.
        ScriptedInteraction saida;
        EXPECT_EQ(sairChaveNFe(l, e, cc), l.CHAVE_NFE == chave);
        // Only a type 02 refused over its issuer loses the key. Creditor 11111199000150 shares
        // 111111 with the key's root 11111111 but differs in the last two digits, so in Paraíba
        // the key is emptied. For type 38 refused in Rio Grande do Norte it stays, since the fault
        // is not in the key.
        EXPECT_EQ(l.CHAVE_NFE.isEmpty(), caso.tipo == 2 && !caso.mensagens.isEmpty());
    }

    // The invoice pairs of ExigeNotaFiscal need number, series, date and value.
    Empenho e;
    e.NEMP = 1000001;
    e.ORGAO = QStringLiteral("02001");
    e.NDESP = QStringLiteral("3390300000");
    e.SUBELEMENTO = QStringLiteral("001");
    e.TPMETA = QStringLiteral("1");
    Liquidacao l;
    l.PARCELA = 1;
    l.DATA = QDate(2021, 2, 12);
    l.VALOR = dinheiro("10.00");
    l.TIPO_NF = 1;
    l.NUMERONF = QStringLiteral("12");
    ScriptedInteraction ui;
    // Type 01 with a number but no series, date or invoice value: a partly filled invoice counts
    // as a missing one.
    EXPECT_FALSE(validarLiquidacao(banco(), l, e, true, dinheiro("10.00"), c));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgNotaObrigatoria}));
}

// Needs no database, since the decision rests on the commitment's expense code and sub-element
// alone. The element is the fifth and sixth digits of the code: 3190110000 is element 11 and takes
// a group, 3190130000 is element 13 and does not. Element 08 depends on the sub-element: 001 takes
// a group, 099 does not.
TEST(LiquidacaoGrupoFolha, PayrollElementsTakeAGroupInsteadOfAnInvoice)
{
    const struct {
        const char* ndesp;
        const char* sub;
        bool grupo;
    } casos[] = {
        {"3190110000", "001", true},  {"3390080000", "001", true},  {"3390080000", "099", false},
        {"3190130000", "001", false}, {"3390300000", "001", false},
    };
    for (const auto& c : casos) {
        Empenho e;
        e.NDESP = QString::fromLatin1(c.ndesp);
        e.SUBELEMENTO = QString::fromLatin1(c.sub);
        EXPECT_EQ(liquidacaoComGrupoFolha(e), c.grupo) << c.ndesp << " " << c.sub;
    }
}

// Saving a payroll commitment liquidates it in full in one parcel. The chooser is passed in as a
// function, which lets the test see which groups are offered and whether it is called at all.
TEST_F(Liquidacoes, PayrollCommitmentIsLiquidatedAtOnce)
{
    banco().execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values "
                                   "('G1', 'FOLHA', '201001', '022021')"));
    banco().execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values "
                                   "('G2', 'FOLHA 2', '201001', '022021')"));
    empenho(1000001, "800.00", "022021", QStringLiteral("3190110000"));
    empenho(1000002, "300.00", "022021", QStringLiteral("3190130000"));
    banco().execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values "
                                   "('G3', 'FOLHA 3', '201001', '012021')"));
    // G2 is used in the competência by a parcel of the unit's organ, G3 in
    // January: a new payroll commitment is offered neither.
    empenho(1000003, "50.00", "022021");
    parcela(1, 1000003, 1, "50.00", QStringLiteral("G2"));
    empenho(1000004, "40.00", "012021");
    parcela(2, 1000004, 1, "40.00", QStringLiteral("G3"));
    // The helper stores every parcel in 022021, so the month is moved afterwards to make G3 a
    // group used in January.
    banco().execute(QStringLiteral("update TBLIQUIDACAO set MMAA = '012021' where CODIGO = 2"));
    QStringList oferecidos;
    int chamadas = 0;
    // Stands for the dialog: counts the calls, keeps the list offered and picks its first code. On
    // an empty list value(0) gives an empty string, which means that no group was chosen.
    auto escolher = [&](const QStringList& codigos, const QString&) {
        ++chamadas;
        oferecidos = codigos;
        return codigos.value(0);
    };
    ScriptedInteraction ui;
    ASSERT_TRUE(LiquidarEmpenhoFolha(banco(), emp(1000001), escolher, c));
    EXPECT_EQ(oferecidos, QStringList{"G1"});
    db::Query q(banco());
    q.setSql(QStringLiteral("select * from TBLIQUIDACAO where EMPENHO = 1000001"));
    q.open();
    // An assertion that ends the test, because the fields read next need a row.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("PARCELA")).asInt(), 1);
    EXPECT_EQ(q.field(QStringLiteral("VALOR")).asCurrency(), dinheiro("800.00"));
    EXPECT_EQ(q.field(QStringLiteral("GRUPOFOLHA")).asString().trimmed(), QStringLiteral("G1"));
    // A payroll parcel carries no fiscal document, so outside Rio Grande do Norte the type stays
    // 0.
    EXPECT_EQ(q.field(QStringLiteral("TIPO_NF")).asInt(), 0);

    // Element 13: no dialog, no group; Rio Grande do Norte stamps type 38.
    ContextoLiquidacao rn = c;
    rn.tituloEstado = kEstadoRioGrandeDoNorte;
    ASSERT_TRUE(LiquidarEmpenhoFolha(banco(), emp(1000002), escolher, rn));
    // Still the one call of the first commitment: element 13 is liquidated without asking for a
    // group.
    EXPECT_EQ(chamadas, 1);
    q.setSql(QStringLiteral("select * from TBLIQUIDACAO where EMPENHO = 1000002"));
    q.open();
    EXPECT_TRUE(q.field(QStringLiteral("GRUPOFOLHA")).isNull());
    EXPECT_EQ(q.field(QStringLiteral("TIPO_NF")).asInt(), 38);

    // Altering keeps its own group offered (and those the competência does
    // not use), and its code and value.
    ASSERT_TRUE(LiquidarEmpenhoFolha(banco(), emp(1000001), escolher, c));
    // G1 comes back because it is this parcel's own, and G3 because on an alteration its use in
    // January no longer counts. G2 stays out, being used by another parcel in 022021.
    EXPECT_EQ(oferecidos, (QStringList{"G1", "G3"}));
    // The second call altered the existing parcel; it did not add another for the same commitment.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO where EMPENHO = 1000001")), 1);
    EXPECT_TRUE(ui.messages().isEmpty());
}

// A payroll liquidation without its grouping code is refused naming the
// field that takes it, in the liquidation form and when a payroll
// commitment's save finds no code to choose; nothing is written, and with
// the code the parcel is written.
TEST_F(Liquidacoes, AMissingPayrollGroupIsRefusedNamingItsField)
{
    empenho(1000001, "800.00", "022021", QStringLiteral("3190110000"));
    const Empenho e = emp(1000001);
    ScriptedInteraction ui;
    Liquidacao l = novaLiquidacao(banco(), e, c);
    l.DATA = e.DATA;
    // A valid document type, so that the missing group is the only thing left to refuse.
    l.TIPO_NF = 1;
    EXPECT_FALSE(validarLiquidacao(banco(), l, e, true, SaldoALiquidar(banco(), 1000001), c));
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("Informe o Código de Agrupamento da Folha de Pagamento.\nCampo: Agrupamento "
                                         "da Folha")});
    ui.clear();
    // Takes the first code offered. With no group registered that is an empty string; once G1
    // exists the same function picks it, so the two calls below differ only in the table's
    // contents.
    auto nenhum = [](const QStringList& codigos, const QString&) { return codigos.value(0); };
    EXPECT_FALSE(LiquidarEmpenhoFolha(banco(), e, nenhum, c));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Erro na Liquidação do Empenho: Informe o Código de "
                                                        "Agrupamento da Folha. Caso contrário, trará erros na Geração "
                                                        "do Sagres.\nCampo: Agrupamento da Folha")});
    // Checked after both refusals: neither the form's check nor the commitment's save left a
    // parcel behind.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 0);
    banco().execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values "
                                   "('G1', 'FOLHA', '201001', '022021')"));
    ui.clear();
    EXPECT_TRUE(LiquidarEmpenhoFolha(banco(), e, nenhum, c)) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO where EMPENHO = 1000001 and GRUPOFOLHA = 'G1'")),
              1);
}

TEST_F(Liquidacoes, DeleteOnlyOnTheRegistrationDayAndWithoutUncoveredPayments)
{
    empenho(1000001, "1000.00", "022021");
    // Registered yesterday, while the session date is today: the day rule alone is enough to keep
    // it.
    parcela(1, 1000001, 1, "500.00", {}, QDate::currentDate().addDays(-1));
    parcela(2, 1000001, 2, "300.00");
    pagamento(1, 1000001, "600.00");
    ScriptedInteraction ui;
    // No answer is scripted for this call, as the day rule refuses the delete before any
    // confirmation is needed.
    EXPECT_FALSE(excluirLiquidacao(banco(), 1, c));
    EXPECT_EQ(ui.messages(),
              QStringList{"Esse registro não pode ser excluído. \nSó é permitido a exclusão dos registros feitos em " +
                          c.dataSessao + "."});
    ui.clear();
    ui.yes();
    // Parcel 2 is from today, so the day rule lets it through, but 800 − 300 = 500 would no longer
    // cover the 600 paid.
    EXPECT_FALSE(excluirLiquidacao(banco(), 2, c));
    EXPECT_EQ(ui.messages(), QStringList{kMsgParcelaComPagamento});
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 2);

    // A payment reversal frees the parcel.
    pagamento(2, 1000001, "200.00", 2);
    ui.clear();
    ui.yes();
    // The reversal brings the paid total down to 600 − 200 = 400, which the remaining 500 covers.
    EXPECT_TRUE(excluirLiquidacao(banco(), 2, c));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLIQUIDACAO")), 1);
}

TEST_F(Liquidacoes, DateFieldRules)
{
    c.dataProcessamento = QStringLiteral("05/02/2021");
    c.dataEnvioTCE = QStringLiteral("08/02/2021");
    const QDate empenhado(2021, 2, 15);
    // One date can gather several messages, in this order. The sending date itself is refused
    // (08/02), while the commitment's own day is accepted (15/02). 04/02 is before the sending
    // date too, but the processing date's message takes the place of that one.
    const struct {
        QDate data;
        QStringList mensagens;
    } casos[] = {
        {QDate(2021, 3, 20), {msgDataCompetenciaAtiva(QStringLiteral("022021"))}},
        {QDate(2021, 2, 4),
         {QStringLiteral("A data da liquidação 04/02/2021 é inferior a data de processamento, 05/02/2021"),
          kMsgLiquidacaoAntesEmpenho}},
        {QDate(2021, 2, 8), {kMsgLiquidacaoEnviadaTCE, kMsgLiquidacaoAntesEmpenho}},
        {QDate(2021, 2, 14), {kMsgLiquidacaoAntesEmpenho}},
        {QDate(2021, 2, 15), {}},
    };
    for (const auto& caso : casos) {
        ScriptedInteraction ui;
        EXPECT_EQ(sairDataLiquidacao(caso.data, empenhado, c), caso.mensagens.isEmpty());
        EXPECT_EQ(ui.messages(), caso.mensagens) << caso.data.toString().toStdString();
    }
    EXPECT_EQ(msgDataCompetenciaAtiva(QStringLiteral("022021")),
              u"A data deve estar na competência ativa.\nCompetência Ativa: 022021");
}

TEST_F(Liquidacoes, InvoiceDateRules)
{
    // fica tells whether the date stays in the field and volta what the function returns. The two
    // are separate: a date before the competência is kept with just a warning, a date after the
    // liquidation is emptied and refused, and an empty date is accepted without a message. The
    // liquidation's own day, 20/02, is still allowed.
    const struct {
        QDate nota;
        bool fica;
        bool volta;
        QStringList mensagens;
    } casos[] = {
        {QDate(2021, 2, 21), false, false, {kMsgNotaDepoisLiquidacao}},
        {QDate(2021, 1, 30), true, true, {kMsgNotaAntesCompetencia}},
        {QDate(2015, 1, 31),
         false,
         false,
         {kMsgNotaAntesCompetencia, QStringLiteral("O ano da data da Nota Fiscal não pode ser menor que 2016")}},
        {QDate(2021, 2, 20), true, true, {}},
        {QDate(), false, true, {}},
    };
    for (const auto& caso : casos) {
        ScriptedInteraction ui;
        Liquidacao l;
        l.DATA = QDate(2021, 2, 20);
        l.DATANF = caso.nota;
        EXPECT_EQ(sairDataNotaFiscal(l, c), caso.volta);
        EXPECT_EQ(l.DATANF.isValid(), caso.fica);
        EXPECT_EQ(ui.messages(), caso.mensagens) << caso.nota.toString().toStdString();
    }
}

TEST_F(Liquidacoes, PayrollGroupsOfferedLeaveOutTheUsedOnes)
{
    for (const char* g : {"G1", "G2", "G3"})
        banco().execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values (:g, "
                                       "'FOLHA', '201001', '022021')"),
                        {{"g", QString::fromLatin1(g)}});
    empenho(1000001, "100.00", "022021", QStringLiteral("3190110000"));
    empenho(1000002, "100.00", "012021", QStringLiteral("3190110000"));
    parcela(1, 1000001, 1, "10.00", QStringLiteral("G1"));
    parcela(2, 1000002, 1, "10.00", QStringLiteral("G2"));
    // Leaves three situations to tell apart: G1 used in the current competência, G2 used in
    // January only, G3 not used.
    banco().execute(QStringLiteral("update TBLIQUIDACAO set MMAA = '012021' where CODIGO = 2"));
    Empenho e = emp(1000001);
    // G1 is used in the competência (02), G2 in January.
    using P = PedidoGruposFolha;
    // Before and after the registry the two requests swap rules: a liquidation first leaves out
    // the competência's groups (G1) and then those of any month (G1 and G2), a payroll commitment
    // the other way round. An alteration offers all three here, and so does source 112, which is
    // not held to the rule.
    const struct {
        P pedido;
        bool alteracao, aposRegistro;
        const char* fonte;
        QStringList oferecidos;
    } casos[] = {
        {P::Liquidacao, false, false, "001", {"G2", "G3"}},
        {P::Liquidacao, false, true, "001", {"G3"}}, // after the registry: used in any competência
        {P::Liquidacao, true, false, "001", {"G1", "G2", "G3"}},
        {P::Liquidacao, false, false, "112", {"G1", "G2", "G3"}},
        // A new payroll commitment takes a group nobody uses yet; after the
        // registry only the competência's groups are left out.
        {P::EmpenhoFolha, false, false, "001", {"G3"}},
        {P::EmpenhoFolha, false, true, "001", {"G2", "G3"}},
        {P::EmpenhoFolha, true, false, "001", {"G1", "G2", "G3"}},
        {P::EmpenhoFolha, false, false, "112", {"G1", "G2", "G3"}},
    };
    for (const auto& caso : casos) {
        e.FONTE = QString::fromLatin1(caso.fonte);
        // G1 is passed as the parcel's own group in every case, but it counts only on an
        // alteration: the first case is an insertion and leaves G1 out all the same.
        EXPECT_EQ(
            gruposFolhaDisponiveis(banco(), e, caso.alteracao, QStringLiteral("G1"), c, caso.aposRegistro, caso.pedido),
            caso.oferecidos)
            << int(caso.pedido) << caso.alteracao << caso.aposRegistro << caso.fonte;
    }
}

TEST_F(Liquidacoes, ThePickListsReversedGroupsAndSearchesByCodeOrDescription)
{
    for (const char* g : {"G1", "G2", "G3", "G12"})
        banco().execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values (:g, "
                                       ":d, '201001', '022021')"),
                        {{"g", QString::fromLatin1(g)}, {"d", QStringLiteral("FOLHA ") + QString::fromLatin1(g)}});
    empenho(1000001, "100.00", "022021", QStringLiteral("3190110000"));
    parcela(1, 1000001, 1, "10.00", QStringLiteral("G1"));
    parcela(2, 1000001, 2, "10.00", QStringLiteral("G2"));
    parcela(3, 1000001, 3, "10.00", QStringLiteral("G3"));
    // Parcels 1 and 3 are reversed and parcel 2 is not, so G2 must not show up as a reversed
    // group.
    estorno(1, 1000001, 1, 1, "10.00");
    estorno(2, 1000001, 3, 3, "10.00");
    banco().execute(
        QStringLiteral("update TBESTORNOLIQ set MMAA = '032021' where CODIGO = 2")); // after the competência
    // G3's reversal now lies in March, after 022021, and is left out; only the reversal of G1
    // counts.
    EXPECT_EQ(gruposFolhaEstornados(banco(), c), QStringList{"G1"});

    const auto descricoes = descricoesGruposFolha(banco(), c.unidadeGestora);
    // The results are expected in this order: the filter drops entries and does not sort.
    const QStringList todos{"G1", "G2", "G3", "G12"};
    // The text may stand anywhere in the code or description: "1" finds G1 and G12 though both
    // begin with G. Only the chosen column is searched, so a description typed in a search by code
    // finds nothing.
    const struct {
        const char* texto;
        bool porDescricao;
        QStringList achados;
    } casos[] = {
        {"", false, todos},      {"1", false, {"G1", "G12"}}, {"FOLHA G2", true, {"G2"}},
        {"FOLHA G2", false, {}}, {"folha", true, {}}, // as typed, upper and lower case apart
    };
    for (const auto& caso : casos)
        EXPECT_EQ(filtrarGruposFolha(todos, descricoes, QString::fromLatin1(caso.texto), caso.porDescricao),
                  caso.achados)
            << caso.texto;
}

TEST_F(Liquidacoes, ListKeepsToTheWorkGroupAndFiltersByCreditor)
{
    empenho(1000001, "100.00", "022021");
    empenho(2000001, "100.00", "022021");
    parcela(1, 1000001, 1, "10.00");
    parcela(2, 2000001, 1, "10.00");
    // Work group 1 sees commitment 1000001 and not 2000001, so of the two parcels stored one can
    // be listed.
    c.grupo = 1;
    db::Dataset lista("cdsExibirLiquidacao", &banco());
    // The text goes into the search literally: an apostrophe does not end it, and "%" is looked
    // for as a character, so it finds nothing instead of everything. The same digits are found as
    // a CNPJ but not as a CPF, since each filter looks at its own kind of creditor.
    const struct {
        FiltroCredor filtro;
        const char* texto;
        int linhas;
    } casos[] = {{FiltroCredor::Nenhum, "", 1},
                 {FiltroCredor::Nome, "O'BRIEN", 1},
                 {FiltroCredor::Nome, "%", 0},
                 {FiltroCredor::Cnpj, "11222", 1},
                 {FiltroCredor::Cpf, "11222", 0}};
    for (const auto& caso : casos) {
        // The same dataset is opened again for each case, so every call has to replace the filter
        // of the one before.
        abrirListaLiquidacoes(lista, c, caso.filtro, QString::fromLatin1(caso.texto));
        EXPECT_EQ(lista.recordCount(), caso.linhas) << caso.texto;
    }
    // Without a filter the list still keeps to the work group.
    abrirListaLiquidacoes(lista, c);
    EXPECT_EQ(lista.value(QStringLiteral("EMPENHO")).asInt(), 1000001);
    // The commitment's value of 100,00, joined to the row, not the parcel's 10,00.
    EXPECT_EQ(lista.value(QStringLiteral("VLEMP")).asCurrency(), dinheiro("100.00"));
}

} // namespace

} // namespace tavrin::test
