// The receipt save as the form runs it: messages, questions, the split.
#include "TextosTeste.h"
#include "BancoTeste.h"

#include "core/CamposGravacao.h"
#include "core/Mensagens.h"
#include "treasury/ReceitaOrcamentaria.h"

#include <functional>

#include "ScriptedInteraction.h"

namespace tavrin::test {

namespace {

// Runs the whole receipt save without a window: ScriptedInteraction supplies the answers and
// records the messages and questions, and the tests compare those texts, the returned codes and
// the rows in TBCAIXA. entrada gives a valid receipt and operador the session it is saved under; a
// test spoils one or two fields and passes both to salvarReceitaOrcamentaria. An empty list of
// codes means that nothing was saved. Splitting happens only in tests that call fontes, since
// SetUp removes the stored percentages, and the answers must be queued before the save that asks
// for them.
class SalvarReceita : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        // Account 20 is IPTU's own revenue account.
        banco().execute(QStringLiteral("update TBPCONTAS set NREC = '1112500000' where CODIGO = 20"));
        banco().execute(QStringLiteral("delete from TBRECEITAFONTE"));
        banco().execute(QStringLiteral("delete from TBTPPAGO where PCONTAS = 10"));
        // Account 10 accepts 001 and 002 here, which leaves 003 as the fonte the refusal cases
        // use.
        for (const char* f : {"001", "002"})
            banco().execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (10, :f, 'S')"),
                            {{"f", QString::fromLatin1(f)}});
    }
    // Stores the percentages of fontes 001 and 002 for the revenue that entrada uses. Whether the
    // save offers a split depends on their sum, so the callers choose pairs that reach 100 or just
    // miss it.
    static void fontes(const char* p1, const char* p2)
    {
        banco().execute(QStringLiteral("insert into TBRECEITAFONTE (RECEITA, FONTE, PERCENTUAL, VERSAO_REC) values "
                                       "('1112500000', '001', :p, 1)"),
                        {{"p", dinheiro(QString::fromLatin1(p1))}});
        banco().execute(QStringLiteral("insert into TBRECEITAFONTE (RECEITA, FONTE, PERCENTUAL, VERSAO_REC) values "
                                       "('1112500000', '002', :p, 1)"),
                        {{"p", dinheiro(QString::fromLatin1(p2))}});
    }
    // Leaves detalheFt at its default, which the save accepts. The date lies within competência
    // 012021 and before the operator's current date, so neither date check objects until a test
    // moves it.
    static EntradaReceita entrada(const char* valor)
    {
        EntradaReceita e;
        e.conta = 10;
        e.chave = 20;
        e.codReceita = QStringLiteral("1112500000");
        e.fonte = QStringLiteral("001");
        e.data = QDate(2021, 1, 15);
        e.valor = dinheiro(QString::fromLatin1(valor));
        e.fornecedor = QStringLiteral("11222333000181");
        e.historico = QStringLiteral("Arrecadação de IPTU");
        return e;
    }
    // Supplies both limits for the date: the active competência, 012021, and 20/01/2021 as the
    // current date. Being fixed, they keep the results independent of the day the tests run.
    static OperadorCaixa operador()
    {
        return {QStringLiteral("012021"), QStringLiteral("1"), QStringLiteral("52998224725"),
                QStringLiteral("OPERADOR"), QDate(2021, 1, 20)};
    }
    static int linhas()
    {
        return static_cast<int>(banco().value(QStringLiteral("select count(*) from TBCAIXA")).asInteger());
    }
};

TEST_F(SalvarReceita, OwnChecksAreEachShownThenTheRequiredFieldsMessage)
{
    ScriptedInteraction s;
    EntradaReceita e = entrada("10.00");
    // One changed field sets off three messages: the code does not allow type 1, it has no account
    // of its own, and so it counts as a required field not filled in. The chave of 20 set by
    // entrada does not stand in for that account.
    e.codReceita = QStringLiteral("9100000000");
    EXPECT_TRUE(salvarReceitaOrcamentaria(banco(), e, operador()).empty());
    EXPECT_EQ(
        s.messages(),
        (QStringList{QStringLiteral("Para este código de receita, o Tipo de Lançamento da Receita não pode ser: 1 - "
                                    "Lançamento de Receita."),
                     kMsgReceitaSemConta, kMsgCampoObrigatorio + QStringLiteral("\nCampo: Cód. Receita")}));
    EXPECT_EQ(linhas(), 0);
}

TEST_F(SalvarReceita, DatesAreRefusedAtSave)
{
    ScriptedInteraction s;
    // One answer for each of the two saves below.
    s.yes().yes();
    EntradaReceita e = entrada("10.00");
    // 01/02/2021 is both outside the competência and after the current date, yet only the first
    // fault is reported. 21/01/2021 lies inside the competência, so the later check gets its turn.
    e.data = QDate(2021, 2, 1);
    EXPECT_TRUE(salvarReceitaOrcamentaria(banco(), e, operador()).empty());
    e.data = QDate(2021, 1, 21);
    EXPECT_TRUE(salvarReceitaOrcamentaria(banco(), e, operador()).empty());
    EXPECT_EQ(s.messages(),
              (QStringList{
                  QStringLiteral("A data deve estar na competência ativa.\rCompetência Ativa: 012021"),
                  QStringLiteral("A data de lançamento 21/01/2021 não pode ser maior que a data atual 20/01/2021")}));
    EXPECT_EQ(linhas(), 0);
}

// A save started with a field still focused: each value its exit (or its
// lookup) would refuse is refused by the save, with the message naming the
// field, and no row is written.
TEST_F(SalvarReceita, TheSaveChecksEveryFieldItself)
{
    // Builds the required-fields message with the field's label. Some cases expect
    // kMsgCampoObrigatorio without a label, so the two forms are not interchangeable.
    const auto campo = [](const char* legenda) {
        return kMsgCampoObrigatorio + QStringLiteral("\nCampo: ") + QString::fromUtf8(legenda);
    };
    const QString soRpps =
        QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 410 e 420.");
    // Each case holds a change to a valid receipt and the complete list of messages in the order
    // shown, so an extra or a misplaced message fails it too. The value of three decimals is
    // written raw because Currency keeps four decimals: 100010 stands for 10,0010.
    const struct {
        const char* caso;
        std::function<void(EntradaReceita&)> muda;
        QStringList mensagens;
    } casos[] = {
        {"value of three decimals",
         [](EntradaReceita& e) { e.valor = Currency::fromRaw(100010); },
         {kMsgValorCasasDecimais, kMsgCampoObrigatorio}},
        {"detail of the RPPS sources", [](EntradaReceita& e) { e.detalheFt = "1111"; }, {soRpps, kMsgCampoObrigatorio}},
        {"revenue without its own account",
         [](EntradaReceita& e) { e.codReceita = "1321000000"; },
         {kMsgReceitaSemConta, campo("Cód. Receita")}},
        {"fonte the account does not accept", [](EntradaReceita& e) { e.fonte = "003"; }, {campo("Fonte Recurso")}},
        // An unregistered contributor is named instead of an "empty field";
        // with another fault the required-fields message still follows.
        {"creditor not registered",
         [](EntradaReceita& e) { e.fornecedor = "99999999000191"; },
         {msgContribuinteNaoCadastrado(QStringLiteral("99999999000191"))}},
        {"creditor not registered and a bad fonte",
         [](EntradaReceita& e) {
             // With two faults both messages are expected, the contributor's first. The case
             // above, with the contributor alone at fault, gets no required-fields message.
             e.fornecedor = "99999999000191";
             e.fonte = "003";
         },
         {msgContribuinteNaoCadastrado(QStringLiteral("99999999000191")), campo("Fonte Recurso")}},
        // The bank account's rule says what the account is.
        {"account not a bank account",
         [](EntradaReceita& e) { e.conta = 50; },
         {kMsgContaNaoBancaria.arg(50), kMsgCampoObrigatorio}},
        // Each required field left empty is named, in the window's order.
        {"no revenue code", [](EntradaReceita& e) { e.codReceita.clear(); }, {campo("Cód. Receita")}},
        {"no detail", [](EntradaReceita& e) { e.detalheFt.clear(); }, {campo("Detalhe Fonte")}},
        // What leaving the value says, then the required fields.
        {"value zero",
         [](EntradaReceita& e) { e.valor = Currency(); },
         {kMsgValorDeveSerPositivo, kMsgCampoObrigatorio}},
        {"no contributor", [](EntradaReceita& e) { e.fornecedor.clear(); }, {campo("Contrib./Org. Rec.")}},
        {"history of 5", [](EntradaReceita& e) { e.historico = "IPTU."; }, {campo("Histórico")}},
        {"date of the next year",
         [](EntradaReceita& e) { e.data = QDate(2022, 1, 15); },
         {QStringLiteral("A data deve estar na competência ativa.\rCompetência Ativa: 012021")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new interaction per case starts with no messages, so nothing carries over from the
        // case before.
        ScriptedInteraction s;
        s.yes();
        EntradaReceita e = entrada("10.00");
        // Zero means that no account was chosen. It is set before the case's change is applied, so
        // a case could still override it.
        e.chave = 0; // the save finds the revenue's own account itself
        c.muda(e);
        EXPECT_TRUE(salvarReceitaOrcamentaria(banco(), e, operador()).empty());
        EXPECT_EQ(s.messages(), c.mensagens) << s.messages().join(u'|').toStdString();
        EXPECT_EQ(linhas(), 0);
    }
    // The control for the table above: the same receipt, unspoiled, is saved. It gets code 1, so
    // the refusals used up no number, and the CHAVE of 20 was looked up from the revenue code.
    ScriptedInteraction s;
    s.yes();
    EntradaReceita e = entrada("10.00");
    e.chave = 0;
    EXPECT_EQ(salvarReceitaOrcamentaria(banco(), e, operador()), std::vector<int>{1});
    EXPECT_EQ(banco().value(QStringLiteral("select CHAVE from TBCAIXA")).asInt(), 20);
}

TEST_F(SalvarReceita, SplitAsksThenWritesEveryRowOrNoneWithTheMessage)
{
    fontes("60", "40");
    ScriptedInteraction s;
    // Two answers are needed, one for the save and one for the split.
    s.yes().yes();
    // Unlike gravarReceita, this function does not let the exception out: the failure at the
    // second row becomes one message and an empty list, and the first row is gone too.
    EXPECT_TRUE(salvarReceitaOrcamentaria(banco(), entrada("100.01"), operador(), nullptr, [](int i) {
                    if (i == 2)
                        throw std::runtime_error("falha");
                }).empty());
    EXPECT_EQ(s.messages(), QStringList{kMsgErroDistribuicao});
    EXPECT_EQ(linhas(), 0);

    // Drops what the failed save recorded, so the questions compared below belong to the second
    // save alone.
    s.clear();
    s.yes().yes();
    QString lista;
    EXPECT_EQ(salvarReceitaOrcamentaria(banco(), entrada("100.01"), operador(), &lista), (std::vector<int>{1, 2}));
    // The optional text receives the same codes joined by a comma and a space, ready to be shown.
    EXPECT_EQ(lista, QStringLiteral("1, 2"));
    EXPECT_EQ(s.questions(), (QStringList{QStringLiteral("Confirmar a Gravação?"), kPerguntaDistribuir}));
    // Fonte 001 takes 60% of 100,01, which is 60,006 rounded to 60,01, and row 2 holds the
    // remaining 40,00.
    EXPECT_EQ(banco().value(QStringLiteral("select VALOR from TBCAIXA where CODIGO = 2")).asCurrency(),
              dinheiro("40.00"));
}

TEST_F(SalvarReceita, PercentagesNotAddingUpTo100AskNothingAndSaveOneRow)
{
    // 60 + 39,99 is 99,99, one hundredth short, so the receipt is saved whole under its own fonte.
    fontes("60", "39.99");
    ScriptedInteraction s;
    s.yes();
    EXPECT_EQ(salvarReceitaOrcamentaria(banco(), entrada("100.00"), operador()), std::vector<int>{1});
    EXPECT_EQ(s.questions(), QStringList{QStringLiteral("Confirmar a Gravação?")});
    // The single answer was used by the confirmation. Together with the list of questions, this
    // shows that the split was never offered.
    EXPECT_EQ(s.pending(), 0u);
}

} // namespace

} // namespace tavrin::test
