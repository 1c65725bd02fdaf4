// Extra-budget receipts, expenses, their bulk reversal and the withheld
// amounts still to pay, on the 2021 fixture: bank accounts 10 and 11 of work
// group 1, 30 of group 3; extra-budget account 50 (a consignment, 2188...).
#include "ExtraTeste.h"

#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"
#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "shell/Acesso.h"
#include "shell/Senha.h"
#include "treasury/ExtraOrcamentaria.h"
#include "treasury/RegrasTesouraria.h"

#include <functional>
#include <thread>

namespace tavrin::test {

namespace {

// One extra-budget row of the tests.
struct Mov {
    // Rows are written by position, as in {1, 42, 1, 1, "1234.56"}, so the order of these fields
    // is part of how the tests read. CODIGO decides the next number a save gives; ID is what
    // ESTORNO_ID of a reversal points to.
    int codigo, id;
    // rd 1 is a receipt, stored with DC "+", and 2 an expense, stored with "-". tpl goes to
    // TPLANCAMENTO: 1 is an ordinary row, 2 a reversal.
    int rd = 1, tpl = 1;
    const char* valor = "100.00";
    // Zero stands for no commitment and is stored as null, not as 0; parcela and estornoId follow
    // the same rule.
    int nemp = 0, parcela = 0;
    QString fonte = QStringLiteral("001");
    // "S" marks an amount withheld by a payment itself; a receipt typed by the operator is stored
    // with "N".
    QString retencao = QStringLiteral("N");
    int conta = 10;
    // Month and year as MMAAAA. The month also dates the row, so "032021" puts the movement on 10
    // March 2021.
    QString mmaa = QStringLiteral("012021");
    int estornoId = 0;
};

// Rows that set the scene go in through mov(), straight by SQL and past the rules of the saves;
// what a test checks goes through the treasury functions with the operator op.
class Extra : public BancoExtraTeste {
protected:
    void SetUp() override
    {
        // An override replaces the base's SetUp, so it has to be called by hand.
        BancoAnoTeste::SetUp();
        // The active month is January 2021 and today is the 20th. Rows of "022021" or "032021"
        // therefore lie after the competência, and tests that alter or delete move away from this
        // day on purpose.
        op.competencia = QStringLiteral("012021");
        op.cpf = QStringLiteral("52998224725");
        op.nome = QStringLiteral("OPERADOR");
        op.hoje = QDate(2021, 1, 20);
        // The identifiers the tests give their rows stay below the generator's.
        banco().execute(QStringLiteral("alter sequence GEN_SEQ_CAIXA restart with 1000"));
        // The commitments that the rows name in NEMP: 5 for the receipt test, 7 to 13 for the
        // guides still to pay.
        for (int nemp : {5, 7, 8, 9, 10, 11, 12, 13})
            empenho(nemp, QStringLiteral("1000.00"), QStringLiteral("012021"));
    }
    // Without a transaction the row goes in on its own. With one it belongs to that transaction,
    // so another connection does not see it until the commit; the two-workstation tests depend on
    // this.
    static void mov(const Mov& m, db::Transaction* t = nullptr)
    {
        // Only the month of DATAMOV follows mmaa; the year is fixed at 2021, so an mmaa of another
        // year would disagree with its own date. DATACAD is fixed at 10 January. CHAVE is 50 in
        // each row, which keeps all of them on the same extra-budget account.
        banco().execute(
            QStringLiteral(
                "insert into TBCAIXA (CODIGO, ID, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, FORNECEDOR, "
                "RD, OE, DC, HISTORICO, RETENCAO, TPPAGO, NEMP, PARCELA, MMAA, DATACAD, ESTORNO_ID, OPERADOR) "
                "values (:codigo, :id, 50, :conta, :tpl, :data, :valor, :forn, :rd, 2, :dc, 'TESTE', :ret, :fonte, "
                ":nemp, :parcela, :mmaa, '2021-01-10', :est, '52998224725')"),
            {{"codigo", m.codigo},
             {"id", m.id},
             {"conta", m.conta},
             {"tpl", m.tpl},
             {"data", QDate(2021, m.mmaa.left(2).toInt(), 10)},
             {"valor", dinheiro(QString::fromLatin1(m.valor))},
             {"forn", kObrien},
             {"rd", m.rd},
             {"dc", m.rd == 1 ? QStringLiteral("+") : QStringLiteral("-")},
             {"ret", m.retencao},
             {"fonte", m.fonte},
             {"nemp", m.nemp ? db::Value(m.nemp) : db::Value()},
             {"parcela", m.parcela ? db::Value(m.parcela) : db::Value()},
             {"mmaa", m.mmaa},
             {"est", m.estornoId ? db::Value(m.estornoId) : db::Value()}},
            t);
    }
    // An expense complete enough to be saved, paid by debit "123" and dated on the operator's
    // today. Tests change one field at a time, so a refusal can be put down to that field.
    static EntradaDespesaExtra despesa(const char* valor)
    {
        EntradaDespesaExtra e;
        e.conta = 10;
        e.chave = 50;
        e.fonte = QStringLiteral("001");
        e.fornecedor = kObrien;
        e.anoRetencao = QStringLiteral("2021");
        e.competenciaRef = QStringLiteral("012021");
        e.docDebAut = QStringLiteral("123");
        e.historico = QStringLiteral("RECOLHIMENTO DO ISS");
        e.data = QDate(2021, 1, 20);
        e.valor = dinheiro(QString::fromLatin1(valor));
        return e;
    }
    OperadorExtra op;
};

// Commitment 5 has parcel 1 paid in January and parcel 2 in February. With January active, only
// parcel 1 can give rise to the receipt.
TEST_F(Extra, ReceiptFromACommitmentNeedsAParcelPaidUpToTheCompetencia)
{
    // The code is padded to six digits and the second number to five. The save below puts the
    // extra-budget account in second place: code 3 and account 50 give RE-000003.00050.
    EXPECT_EQ(docGuiaExtra(QStringLiteral("RE"), 123, 45), QStringLiteral("RE-000123.00045"));
    EXPECT_EQ(docGuiaExtra(QStringLiteral("DE"), 123, 45), QStringLiteral("DE-000123.00045"));
    EXPECT_EQ(perguntaReceitaDeEmpenho(2021),
              QStringLiteral("Esta receita extra foi originada de empenhos do exercício de 2021 ?"));
    // Account 50 is a consignment because the suite's setup gives it PCASP 218810101; bank account
    // 10 is the counter-example.
    EXPECT_TRUE(contaDeConsignacao(pcaspDaConta(banco(), 50)));
    EXPECT_FALSE(contaDeConsignacao(pcaspDaConta(banco(), 10)));

    Mov pagamentoFevereiro{1, 1};
    pagamentoFevereiro.rd = 2;
    pagamentoFevereiro.nemp = 5;
    pagamentoFevereiro.parcela = 2;
    pagamentoFevereiro.mmaa = QStringLiteral("022021");
    mov(pagamentoFevereiro);
    Mov pagamento{2, 2};
    pagamento.rd = 2;
    pagamento.nemp = 5;
    pagamento.parcela = 1;
    mov(pagamento);

    EntradaReceitaExtra e;
    e.conta = 10;
    e.chave = 50;
    e.fonte = QStringLiteral("001");
    e.data = QDate(2021, 1, 15);
    e.valor = dinheiro("11.00");
    e.fornecedor = kObrien;
    e.historico = QStringLiteral("ISS RETIDO NA FONTE");
    e.deEmpenho = true;
    const QString prefixo = QStringLiteral("Você optou pela opção de \"receita extra originada de empenho do exercício "
                                           "de 2021\".");
    struct Caso {
        int nemp, parcela;
        QString mensagem;
    };
    // The first case names no parcel at all. The second names one that exists and is paid, but
    // only in February, so it is refused for its month and not for being unknown.
    const Caso casos[] = {
        {0, 0, prefixo + " Porem não foi informado o Número do Empenho e/ou Parcela de um pagamento válido!"},
        {5, 2,
         prefixo + " Porem o Número do Empenho e da Parcela não foi localizado até esta competência.\r\r"
                   "Informe o número do Empenho e da Parcela que esteja Pago!"},
    };
    for (const Caso& c : casos) {
        ScriptedInteraction s;
        e.nemp = c.nemp;
        e.parcela = c.parcela;
        // Zero is the answer of a refused save. The rule's own message comes first and the general
        // required-field one after it.
        EXPECT_EQ(salvarReceitaExtra(banco(), e, op), 0);
        EXPECT_EQ(s.messages(), (QStringList{c.mensagem, kMsgCampoObrigatorio})) << c.nemp;
    }

    ScriptedInteraction s;
    s.yes();
    e.parcela = 1;
    const int codigo = salvarReceitaExtra(banco(), e, op);
    // The two payments hold codes 1 and 2, so the receipt gets 3; had a refused attempt been
    // stored, the code would be higher. A failure prints the messages shown, which tell why the
    // save stopped.
    ASSERT_EQ(codigo, 3) << s.messages().join(u'|').toStdString();
    db::Query q(banco());
    q.setSql(QStringLiteral("select DOC, NEMP, PARCELA, ANO_REF_EXTRA, RETENCAO, RD, OE, DC from TBCAIXA where "
                            "CODIGO = 3"));
    q.open();
    EXPECT_EQ(q.field("DOC").asString(), QStringLiteral("RE-000003.00050"));
    EXPECT_EQ(q.field("NEMP").asInteger(), 5);
    EXPECT_EQ(q.field("PARCELA").asInteger(), 1);
    EXPECT_EQ(q.field("ANO_REF_EXTRA").asString(), QStringLiteral("2021"));
    EXPECT_EQ(q.field("RETENCAO").asString(), QStringLiteral("N"));
    EXPECT_EQ(q.field("DC").asString(), QStringLiteral("+"));
}

// Of the six rows only 42, 43 and 44 may be listed: 45 was withheld by a payment, 46 is an expense
// and 47 is in a bank of group 3.
TEST_F(Extra, BulkReversalWritesWholeMovementsOnceAndTogether)
{
    mov({1, 42, 1, 1, "1234.56"});
    mov({2, 43, 1, 1, "10.00"});
    mov({3, 44, 1, 1, "0.44"});
    Mov retencao{4, 45};
    retencao.retencao = QStringLiteral("S");
    mov(retencao);
    mov({5, 46, 2}); // an expense: the other side
    Mov outroGrupo{6, 47};
    outroGrupo.conta = 30;
    mov(outroGrupo);

    // Both filters are text, as they would be typed, and an empty one does not filter. The ids
    // come back in the order of the list, which the comparisons below rely on.
    const auto listar = [&](const char* id, const char* extra) {
        QList<int> ids;
        for (const auto& m : movimentosParaEstorno(banco(), 1, QString::fromLatin1(id), QString::fromLatin1(extra),
                                                   QStringLiteral("012021"), 1))
            ids << m.id;
        return ids;
    };
    EXPECT_EQ(listar("42", ""), QList<int>{42});
    EXPECT_EQ(listar("", "50"), (QList<int>{42, 43, 44}));
    // At least one filter is required, and it must be a plain number: text that goes on after the
    // digits is refused instead of widening the list.
    EXPECT_THROW(listar("", ""), RecusaCaixa);
    EXPECT_THROW(listar("42 or 1=1", ""), RecusaCaixa);

    // The sum is taken from the printed lines and not from the records, so it proves that a line
    // can be read back, thousands point included: 1.234,56 + 10,00 + 0,44 = 1.245,00.
    Currency total;
    for (const auto& m : movimentosParaEstorno(banco(), 1, {}, QStringLiteral("50"), QStringLiteral("012021"), 1)) {
        const QString linha = linhaMovimentoExtra(m);
        EXPECT_EQ(idDaLinhaExtra(linha), m.id);
        total += valorDaLinhaExtra(linha);
    }
    EXPECT_EQ(total.format(), QStringLiteral("1.245,00"));
    // The line has fixed columns: the id padded to seven digits, the two accounts to five, then
    // the date and the amount. A change of layout has to be made together with idDaLinhaExtra and
    // valorDaLinhaExtra, which read it back.
    EXPECT_EQ(linhaMovimentoExtra({42, 1, 10, 50, QDate(2021, 1, 10), dinheiro("1234.56")}),
              QStringLiteral("0000042     00010      00050       10/01/2021        1.234,56"));

    // Caught by hand because the text of the refusal is checked too, not only its type.
    try {
        gravarEstornosExtra(banco(), 1, {42}, QDate(2021, 1, 20), QStringLiteral("ERRO"), op);
        ADD_FAILURE() << "four-character reason";
    } catch (const RecusaCaixa& r) {
        EXPECT_EQ(r.texto(), kMsgEstornoInvalido);
    }
    // The callback breaks the run when its count reaches 2, with two movements being reversed. The
    // exception reaches the caller, and the count of zero reversals below shows that the first one
    // did not stay behind.
    EXPECT_ANY_THROW(gravarEstornosExtra(banco(), 1, {42, 43}, QDate(2021, 1, 20), QStringLiteral("LANCADO EM DOBRO"),
                                         op, [](int i) {
                                             if (i == 2)
                                                 throw std::runtime_error("falha");
                                         }));
    EXPECT_EQ(contar(QStringLiteral("TPLANCAMENTO = 2")), 0);

    // Six rows exist, so the reversals take 7 and 8: the broken run above used up no code.
    // Movement 43 is left out on purpose, for the checks that follow.
    EXPECT_EQ(gravarEstornosExtra(banco(), 1, {42, 44}, QDate(2021, 1, 20), QStringLiteral("LANCADO EM DOBRO"), op),
              (std::vector<int>{7, 8}));
    db::Query q(banco());
    q.setSql(QStringLiteral("select TPLANCAMENTO, ESTORNO_ID, VALOR, MMAA, HISTORICO, CHAVE, CODCONTA from TBCAIXA "
                            "where CODIGO = 7"));
    q.open();
    EXPECT_EQ(q.field("TPLANCAMENTO").asInteger(), 2);
    // The link is to the ID of the reversed movement, 42, and not to its CODIGO, which is 1.
    EXPECT_EQ(q.field("ESTORNO_ID").asInteger(), 42);
    EXPECT_EQ(q.field("VALOR").asCurrency(), dinheiro("1234.56"));
    EXPECT_EQ(q.field("MMAA").asString(), QStringLiteral("012021"));
    EXPECT_EQ(q.field("HISTORICO").asString(), QStringLiteral("LANCADO EM DOBRO"));
    EXPECT_EQ(q.field("CODCONTA").asInteger(), 10);
    // A reversed movement leaves the list, whether it is looked up by id or by account.
    EXPECT_TRUE(listar("42", "").isEmpty());
    EXPECT_EQ(listar("", "50"), QList<int>{43});
    // Reversing it again (a stale list) is refused and writes nothing.
    EXPECT_THROW(gravarEstornosExtra(banco(), 1, {43, 42}, QDate(2021, 1, 20), QStringLiteral("DE NOVO"), op),
                 RecusaCaixa);
    // 43 came first and could still be reversed by itself, yet the refusal of 42 takes the whole
    // batch with it.
    EXPECT_EQ(contar(QStringLiteral("ESTORNO_ID = 43")), 0);
}

// The second station starts its reversal while the first holds the numbering lock with its own not
// yet committed. Once the lock is free, the second has to see the first's reversal and refuse.
TEST_F(Extra, TwoWorkstationsReversingOneMovementWriteOneReversal)
{
    mov({1, 42});
    // A connection of its own, as another workstation would have; sharing banco() would not set
    // two transactions against each other.
    db::Database segunda;
    segunda.connect(caminhoBanco());
    auto primeira = std::make_unique<db::Transaction>(banco());
    proximoCodigoCaixa(banco(), *primeira); // the first station holds the numbering lock
    // Written by the thread and read only after join(), so it needs no lock of its own.
    bool recusada = false;
    std::thread outra([&] {
        try {
            gravarEstornosExtra(segunda, 1, {42}, QDate(2021, 1, 20), QStringLiteral("ESTORNO NA ESTACAO 2"), op);
        } catch (const RecusaCaixa&) {
            recusada = true;
        }
    });
    // The first station goes on only once the other connection is seen to wait. Without this, the
    // thread might start after the commit and the two would never compete.
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaLinhaControle));
    // The first station's reversal, written inside its open transaction: type 2, pointing to ID
    // 42.
    Mov estorno{2, 2, 1, 2};
    estorno.estornoId = 42;
    mov(estorno, primeira.get());
    // The commit must come before join(): the other thread waits for the lock this transaction
    // holds, so joining first would leave both waiting.
    primeira->commit();
    outra.join();
    EXPECT_TRUE(recusada);
    EXPECT_EQ(contar(QStringLiteral("ESTORNO_ID = 42")), 1);
}

// What is left of a guide is its receipts less its reversals and expenses. Commitment 7 keeps
// 100,00 - 60,00 = 40,00 and 10 keeps 15,50; 8 and 9 come to zero and drop out; 11, 12 and 13 fail
// on fonte, month and group.
TEST_F(Extra, PickerOffersWhatIsLeftToPayAndCountsTheTicks)
{
    mov({1, 1, 1, 1, "100.00", 7, 1, QStringLiteral("001"), QStringLiteral("S")}); // withheld by a payment
    mov({2, 2, 2, 1, "60.00", 7, 1});                                              // 60,00 paid over
    mov({3, 3, 1, 1, "30.00", 8, 1});
    mov({4, 4, 2, 1, "30.00", 8, 1}); // fully paid over
    mov({5, 5, 1, 1, "20.00", 9, 1});
    // Type 2 alone takes the amount off; this row carries no ESTORNO_ID.
    mov({6, 6, 1, 2, "20.00", 9, 1}); // its withholding reversed
    mov({7, 7, 1, 1, "15.50", 10, 1});
    mov({8, 8, 1, 1, "25.00", 11, 1, QStringLiteral("002")}); // another fonte
    Mov marco{9, 9, 1, 1, "99.00", 12, 1};
    marco.mmaa = QStringLiteral("032021"); // after the competência
    mov(marco);
    Mov outroGrupo{10, 10, 1, 1, "98.00", 13, 1};
    outroGrupo.conta = 30;
    mov(outroGrupo);

    const auto guias = guiasRetencao(banco(), 50, QStringLiteral("001"), QStringLiteral("012021"), 1);
    QStringList vistas;
    for (const auto& g : guias)
        vistas << QStringLiteral("%1 %2").arg(g.nemp).arg(g.valor().format());
    EXPECT_EQ(vistas, (QStringList{"7 40,00", "10 15,50"}));
    // An empty fonte matches nothing unless the last argument opens the list to the other fontes.
    // Then commitment 11, of fonte 002, joins 7 and 10, while the limits of month and group still
    // hold.
    EXPECT_EQ(guiasRetencao(banco(), 50, {}, QStringLiteral("012021"), 1).size(), 0u);
    EXPECT_EQ(guiasRetencao(banco(), 50, {}, QStringLiteral("012021"), 1, true).size(), 3u);

    // Ticks go by position in the list: 0 is the 40,00 and 1 the 15,50. Ticking the same position
    // again takes it out, so the total goes from 55,50 back to 40,00.
    SelecaoRetencoes s(guias);
    s.alternar(0);
    s.alternar(1);
    EXPECT_EQ(s.total().format(), QStringLiteral("55,50"));
    EXPECT_EQ(s.quantidade(), 2);
    s.alternar(1);
    EXPECT_EQ(s.total().format(), QStringLiteral("40,00"));
    EXPECT_EQ(s.quantidade(), 1);

    ScriptedInteraction si;
    // 120,00 is above the 40,00 ticked, so it is cut to 40,00 with a message. 30,00 is below and
    // passes unchanged and in silence, which is why only one message is expected.
    EXPECT_EQ(limitarValorGuia(dinheiro("120.00"), s), dinheiro("40.00"));
    EXPECT_EQ(limitarValorGuia(dinheiro("30.00"), s), dinheiro("30.00"));
    EXPECT_EQ(si.messages(), QStringList{kMsgValorMaiorQueRetido});
}

TEST_F(Extra, OtherFontesNeedALevelOneOrTwoOperatorsPassword)
{
    TempProgramFolder pasta;
    db::Database acesso;
    ModuloAcesso::criarBanco(acesso, pasta.path() + QStringLiteral("DBACESSO.FDB"));
    // SENHA stays empty and only the hash is stored, so a password can be accepted only through
    // SENHA_HASH.
    const auto operador = [&](const char* usuario, int nivel, const char* cpf, const char* senha) {
        acesso.execute(QStringLiteral("insert into OPERACAO (USUARIO, ACESSO, CPF, NOME, PERMISSAO, SENHA, SENHA_HASH) "
                                      "values (:u, :n, :cpf, 'OPERADOR', 1, '', :hash)"),
                       {{"u", QString::fromLatin1(usuario)},
                        {"n", nivel},
                        {"cpf", QString::fromLatin1(cpf)},
                        {"hash", GerarHashSenha(QString::fromLatin1(senha))}});
    };
    operador("ANAS", 1, "52998224725", "s3nha");
    operador("BETO", 2, "11144477735", "b3to");
    operador("JOAO", 3, "39053344705", "j0ao");
    struct Caso {
        const char* usuario;
        const char* senha;
        bool autoriza;
    };
    // The user name is accepted in either case. JOAO has the right password but level 3, so the
    // level alone refuses him; a name holding a quote is compared as plain text and finds nobody.
    for (const Caso& c : {Caso{"ANAS", "s3nha", true}, Caso{"anas", "s3nha", true}, Caso{"BETO", "b3to", true},
                          Caso{"ANAS", "errada", false}, Caso{"JOAO", "j0ao", false}, Caso{"", "", false},
                          Caso{"ANAS' or '1'='1", "x", false}})
        EXPECT_EQ(autorizaDemaisFontes(acesso, QString::fromLatin1(c.usuario), QString::fromLatin1(c.senha)),
                  c.autoriza)
            << c.usuario << ' ' << c.senha;
    acesso.disconnect();
}

// A cash row enters or leaves a bank account of the session's work group
// (bank accounts 10 and 11 of group 1): a revenue or extra-budget account,
// or another group's bank, is refused naming it, and nothing is stored.
TEST_F(Extra, ReceiptsAndExpensesUseABankOfTheWorkGroup)
{
    mov({1, 1, 1, 1, "5000.00"}); // money in the bank
    // An empty message marks the account that must be accepted. 20 and 50 are not banks at all,
    // while 30 is one but belongs to group 3, so the two refusals differ in their words.
    const struct {
        int conta;
        QString mensagem;
    } casos[] = {
        {20, kMsgContaNaoBancaria.arg(20)},
        {50, kMsgContaNaoBancaria.arg(50)},
        {30, kMsgBancoOutroGrupo.arg(30).arg(1)},
        {11, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conta);
        // The condition holds for each row, so this counts the whole table and would show a row
        // stored under any account.
        const qint64 antes = contar(QStringLiteral("1 = 1"));
        EntradaReceitaExtra r;
        r.conta = c.conta;
        r.chave = 50;
        r.fonte = QStringLiteral("001");
        r.fornecedor = kObrien;
        r.historico = QStringLiteral("DEPOSITO EM CAUCAO");
        r.data = QDate(2021, 1, 20);
        r.valor = dinheiro("10.00");
        ScriptedInteraction si;
        si.yes();
        EXPECT_EQ(salvarReceitaExtra(banco(), r, op) > 0, c.mensagem.isEmpty());
        EntradaDespesaExtra d = despesa("10.00");
        d.conta = c.conta;
        si.yes();
        // An expense answers with the list of codes it wrote, and an empty list means it was
        // refused.
        EXPECT_EQ(salvarDespesaExtra(banco(), d, {}, op).empty(), !c.mensagem.isEmpty());
        // The receipt, a revenue form, follows its rule's message with the
        // required-fields one; the expense shows the rule's alone.
        EXPECT_EQ(si.messages(),
                  (c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem, kMsgCampoObrigatorio, c.mensagem}));
        // An accepted account gains two rows, the receipt and the expense.
        EXPECT_EQ(contar(QStringLiteral("1 = 1")), antes + (c.mensagem.isEmpty() ? 2 : 0));
    }
}

// Three guides paid at once become three expense rows, each with its own code and amount, and
// either all of them are stored or none is.
TEST_F(Extra, MultiGuideExpenseLandsWholeWithConsecutiveCodes)
{
    mov({1, 1, 1, 1, "100.00", 7, 1, QStringLiteral("001"), QStringLiteral("S")});
    mov({2, 2, 1, 1, "50.00", 8, 1, QStringLiteral("001"), QStringLiteral("S")});
    mov({3, 3, 1, 1, "25.00", 9, 2});
    mov({4, 4, 1, 1, "5000.00"}); // money in the bank
    SelecaoRetencoes s(guiasRetencao(banco(), 50, QStringLiteral("001"), QStringLiteral("012021"), 1));
    for (int i = 0; i < 3; ++i)
        s.alternar(i);
    // The expense is saved for this same amount, 100,00 + 50,00 + 25,00, so the test stops here if
    // the guides are not what it expects.
    ASSERT_EQ(s.total(), dinheiro("175.00"));

    {
        ScriptedInteraction si;
        si.yes();
        // Unlike the bulk reversal, this save keeps the failure to itself: it shows kMsgErroGravar
        // and answers with an empty list. The failure comes at the third guide, yet no expense may
        // remain.
        EXPECT_TRUE(salvarDespesaExtra(banco(), despesa("175.00"), s.marcadas(), op, [](int i) {
                        if (i == 3)
                            throw std::runtime_error("falha");
                    }).empty());
        EXPECT_EQ(si.messages(), QStringList{kMsgErroGravar});
        EXPECT_EQ(contar(QStringLiteral("RD = 2")), 0);
    }
    ScriptedInteraction si;
    si.yes();
    // Four rows came before, so the codes run from 5 to 7 without a gap: the failed attempt spent
    // none.
    EXPECT_EQ(salvarDespesaExtra(banco(), despesa("175.00"), s.marcadas(), op), (std::vector<int>{5, 6, 7}));
    db::Query q(banco());
    q.setSql(QStringLiteral("select CODIGO, NEMP, PARCELA, VALOR, HISTORICO, DOC, DC, VL_EMP from TBCAIXA where RD = 2 "
                            "order by CODIGO"));
    q.open();
    QStringList linhas;
    // The row's history is the typed one with the commitment added, padded to seven digits, and
    // DOC is built from the row's own code.
    for (; !q.eof(); q.next())
        linhas << QStringLiteral("%1 %2/%3 %4 %5 %6 %7")
                      .arg(q.field("CODIGO").asString(), q.field("NEMP").asString(), q.field("PARCELA").asString(),
                           q.field("VALOR").asCurrency().format(), q.field("HISTORICO").asString(),
                           q.field("DOC").asString(), q.field("DC").asString());
    EXPECT_EQ(linhas, (QStringList{
                          "5 7/1 100,00 RECOLHIMENTO DO ISS (EMPENHO: 0000007) DE-000005.00050 -",
                          "6 8/1 50,00 RECOLHIMENTO DO ISS (EMPENHO: 0000008) DE-000006.00050 -",
                          "7 9/2 25,00 RECOLHIMENTO DO ISS (EMPENHO: 0000009) DE-000007.00050 -",
                      }));
    // Each guide was paid in full, so nothing is left to offer.
    EXPECT_TRUE(guiasRetencao(banco(), 50, QStringLiteral("001"), QStringLiteral("012021"), 1).empty());
}

TEST_F(Extra, OneGuideMayBePaidInPartButNeverTwice)
{
    mov({1, 1, 1, 1, "100.00", 7, 1, QStringLiteral("001"), QStringLiteral("S")});
    mov({2, 2, 1, 1, "40.00", 8, 1, QStringLiteral("001"), QStringLiteral("S")});
    mov({3, 3, 1, 1, "5000.00"});
    auto guias = guiasRetencao(banco(), 50, QStringLiteral("001"), QStringLiteral("012021"), 1);
    ASSERT_EQ(guias.size(), 2u);
    {
        ScriptedInteraction si;
        si.yes();
        EXPECT_EQ(salvarDespesaExtra(banco(), despesa("60.00"), {guias[0]}, op), std::vector<int>{4});
        EXPECT_EQ(aRecolherGuia(banco(), 50, 7, 1), dinheiro("40.00"));
        si.yes();
        // guias was read before the first payment and still shows 100,00 for this guide. The save
        // goes by what the database has left, 40,00, and so refuses 60,00.
        EXPECT_TRUE(salvarDespesaExtra(banco(), despesa("60.00"), {guias[0]}, op).empty());
        EXPECT_EQ(si.messages().value(0), kMsgValorAlemDoRetido.arg(QStringLiteral("0000007"), QStringLiteral("1"),
                                                                    QStringLiteral("60,00"), QStringLiteral("40,00")) +
                                              QStringLiteral(" Nenhum lançamento foi gravado."));
    }

    // Two workstations paying the 40,00 guide in full: one is refused.
    db::Database segunda;
    segunda.connect(caminhoBanco());
    auto primeira = std::make_unique<db::Transaction>(banco());
    proximoCodigoCaixa(banco(), *primeira);
    // Starts with a value no save returns, so an empty list after join() proves that the save ran
    // and was refused, not that it never ran.
    std::vector<int> daSegunda{-1};
    ScriptedInteraction si;
    si.yes();
    std::thread outra([&] { daSegunda = salvarDespesaExtra(segunda, despesa("40.00"), {guias[1]}, op); });
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaLinhaControle));
    // The first station pays the whole 40,00 while the second waits, leaving nothing for it once
    // this is committed.
    mov({5, 5, 2, 1, "40.00", 8, 1}, primeira.get());
    primeira->commit();
    outra.join();
    EXPECT_TRUE(daSegunda.empty());
    EXPECT_EQ(contar(QStringLiteral("RD = 2 and NEMP = 8")), 1);
}

TEST_F(Extra, BlockedBankBalanceHoldsAcrossWorkstations)
{
    mov({1, 1, 1, 1, "1000.00"}); // the bank balance of account 10
    bloquearSaldo(true);
    {
        ScriptedInteraction si;
        si.yes();
        // One cent more than the balance of 1.000,00 is enough to be refused.
        EXPECT_TRUE(salvarDespesaExtra(banco(), despesa("1000.01"), {}, op).empty());
        EXPECT_EQ(si.messages(), QStringList{QStringLiteral("O Saldo da Conta Bancária não pode ficar negativo. Por "
                                                            "favor registre as RECEITAS do período.\r(Saldo R$ "
                                                            "1.000,00)")});
    }
    // Either 600,00 fits in the balance alone, but both together would leave it at -200,00. The
    // second to be written must see the first.
    db::Database segunda;
    segunda.connect(caminhoBanco());
    std::vector<int> r1, r2;
    {
        ScriptedInteraction si;
        si.yes().yes();
        std::thread a([&] { r1 = salvarDespesaExtra(banco(), despesa("600.00"), {}, op); });
        std::thread b([&] { r2 = salvarDespesaExtra(segunda, despesa("600.00"), {}, op); });
        a.join();
        b.join();
    }
    // Which thread wins is not fixed, so only the sum of the two results is checked.
    EXPECT_EQ(r1.size() + r2.size(), 1u);
    EXPECT_EQ(contar(QStringLiteral("RD = 2")), 1);

    // With 400,00 left, another 600,00 goes through only because the block is off.
    bloquearSaldo(false);
    ScriptedInteraction si;
    si.yes();
    EXPECT_EQ(salvarDespesaExtra(banco(), despesa("600.00"), {}, op).size(), 1u);
}

// What the expense window asks, refused by its save in the words the month's
// import gives the same row: the creditor, the year and competência of
// retention, a cheque or a debit.
TEST_F(Extra, AnExpenseLackingWhatItsWindowAsksIsRefusedInTheImportsWords)
{
    mov({1, 1, 1, 1, "1000.00"}); // the bank balance of account 10
    const struct {
        const char* nome;
        // Spoils one field of an expense that is otherwise complete. The bank holds 1.000,00 and
        // the expense is for 10,00, so the balance cannot be what refuses it.
        std::function<void(EntradaDespesaExtra&)> muda;
        QString mensagem;
    } casos[] = {
        {"no creditor", [](EntradaDespesaExtra& e) { e.fornecedor.clear(); },
         msgCampoRecusado(QStringLiteral("Contribuinte"), kMsgCampoObrigatorio)},
        {"no year of retention", [](EntradaDespesaExtra& e) { e.anoRetencao.clear(); },
         QStringLiteral("Informe o ANO em que foi RETIDA essa consignação.\rEx.: \rSe foi no exercício atual: "
                        "2021\rSe foi em outros exercícios: 2020, 2019...")},
        {"no competência of reference", [](EntradaDespesaExtra& e) { e.competenciaRef.clear(); },
         kMsgInformeCompetenciaRef},
        {"a competência of reference of 2020, withheld in 2021",
         [](EntradaDespesaExtra& e) { e.competenciaRef = QStringLiteral("122020"); }, kMsgCompetenciaRefAnoRetencao},
        {"neither cheque nor debit", [](EntradaDespesaExtra& e) { e.docDebAut.clear(); },
         msgCampoRecusado(QStringLiteral("Deb.Auto."), kMsgCampoObrigatorio)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EntradaDespesaExtra e = despesa("10.00");
        c.muda(e);
        ScriptedInteraction si;
        EXPECT_TRUE(salvarDespesaExtra(banco(), e, {}, op).empty());
        EXPECT_EQ(si.messages(), QStringList{c.mensagem});
        EXPECT_EQ(contar(QStringLiteral("RD = 2")), 0);
    }
}

TEST_F(Extra, RetentionReferencesAndAlterationKeepTheirRules)
{
    struct Caso {
        const char *ref, *ano, *competencia;
        QString esperado;
    };
    // Each refused case breaks one rule. "012022" agrees with its year 2022 and fails only for
    // being after "122021"; as plain text it would sort before it, so year and month have to be
    // compared as such. An empty text means accepted.
    const Caso casos[] = {
        {"122021", "2020", "122021",
         "O ano da competência de referência não pode ser diferente do Ano de retenção da RE."},
        {"012022", "2022", "122021", "A competência de referência não pode ser maior que a competência ativa."},
        {"1221", "2021", "122021", "Informe a competência em que foi retido essa consignação."},
        {"112021", "2021", "122021", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(checarCompetenciaRef(QString::fromLatin1(c.ref), QString::fromLatin1(c.ano),
                                       QString::fromLatin1(c.competencia)),
                  c.esperado)
            << c.ref;
    EXPECT_EQ(checarAnoRetencao(QStringLiteral("2022"), QStringLiteral("012021")),
              QStringLiteral("O ano informado não pode ser maior que o ano da competência ativa."));
    // A year of two digits gets the same words as a missing one.
    EXPECT_EQ(checarAnoRetencao(QStringLiteral("21"), QStringLiteral("012021")),
              QStringLiteral("Informe o ANO em que foi RETIDA essa consignação.\rEx.: \rSe foi no exercício atual: "
                             "2021\rSe foi em outros exercícios: 2020, 2019..."));

    mov({1, 1, 1, 1, "1000.00"});
    ScriptedInteraction si;
    si.yes();
    const auto codigos = salvarDespesaExtra(banco(), despesa("10.00"), {}, op);
    ASSERT_EQ(codigos.size(), 1u);
    // Altered the next day: DATACAD stays, so it still cannot be deleted then.
    OperadorExtra amanha = op;
    // The alteration is made on the 21st while the row was registered on the 20th, so a save that
    // renewed DATACAD would show up below.
    amanha.hoje = op.hoje.addDays(1);
    EntradaDespesaExtra e = despesa("10.00");
    e.historico = QStringLiteral("RECOLHIMENTO DO ISS DE JANEIRO");
    si.yes();
    EXPECT_TRUE(alterarDespesaExtra(banco(), codigos[0], e, amanha));
    EXPECT_EQ(banco().value(QStringLiteral("select DATACAD from TBCAIXA where CODIGO = 2")).asDate(), op.hoje);
    // The refusal comes first because the deletion that succeeds removes the row. An empty text
    // means it was deleted, here with the date on which the row was registered.
    EXPECT_EQ(excluirLancamentoCaixa(banco(), codigos[0], 50, QStringLiteral("21/01/2021")),
              checarExclusaoData(op.hoje, QStringLiteral("21/01/2021")));
    EXPECT_EQ(excluirLancamentoCaixa(banco(), codigos[0], 50, QStringLiteral("20/01/2021")), QString());
}

} // namespace

} // namespace tavrin::test
