// The previous exercise's imports and the city hall's PPA/LOA reached
// through the other-exercises window on a 2022 opened from the generated
// 2021: the relation grid's automatic matches, its refusal of unknown codes,
// its cancel, and the bank balances written after "Continuar"; mode 1 only
// in 2022 with the operator's units listed.
#include "AnosExercicioAnteriorTeste.h"
#include "LinhasConsulta.h"
#include "QuandoAbrir.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "interchange/forms/TFormStringGridRelacionamentoPContas.h"
#include "interchange/forms/TFrmOutrosExercicios.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

namespace {

// The open year is 2022, while 2021 stays reachable through anterior_, so a test can compare what
// the window offers with what 2021 holds. SetUp leaves the window in mode 2, where the
// previous-exercise buttons are enabled; the last test changes it to 1.
class JanelaSaldosAnteriores : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        abrirAnosExercicioAnterior(anterior_, BancoAno(), pasta_->path() + QStringLiteral("Dados01/"));
        ContextoTrabalho& c = ctx();
        c.AnoExercicio = QStringLiteral("2022");
        c.CompetenciaAtual = QStringLiteral("012022");
        c.PastaExercicio = pasta_->path() + QStringLiteral("Dados01/2022/");
        c.IdUnidadeTrabalho = QStringLiteral("01");
        c.CpfOperador = QStringLiteral("12345678901");
        c.VersaoFonte = QStringLiteral("2");
        c.ServidorBanco.clear();
        c.ModoOperacao = 2;
    }
    void TearDown() override
    {
        // The connections are closed before the folder that holds the files goes. BancoAcesso() is
        // included although SetUp does not open it, for the test that creates access data itself.
        anterior_.disconnect();
        BancoAno().disconnect();
        BancoAcesso().disconnect();
        pasta_.reset();
    }
    // Shows the window; `acao` runs once it has appeared, then it closes.
    static void comJanela(const std::function<void(TFrmOutrosExercicios&)>& acao)
    {
        TFrmOutrosExercicios janela;
        // The action runs from a timer inside the window's event loop, because exibir() does not
        // return until the window closes. The reject() after it ends a window the action left
        // open. What the action stored through references can be read once comJanela returns.
        QTimer::singleShot(50, &janela, [&] {
            acao(janela);
            janela.reject();
        });
        janela.exibir();
    }
    // `passo` runs on the relation form as soon as it is shown.
    static void naRelacao(const std::function<void(TFormStringGridRelacionamentoPContas&)>& passo)
    {
        // Has to be called before the click that opens the form, since that click does not return
        // while the form is up. passo is captured by value because the argument may be a temporary
        // that is gone when the form appears.
        quandoAbrir(QStringLiteral("FormStringGridRelacionamentoPContas"),
                    [passo](QWidget* w) { passo(*qobject_cast<TFormStringGridRelacionamentoPContas*>(w)); });
    }
    // The tests take the TBCAIXA rows with RD 0 for opening balances: 0 means that nothing was
    // imported, a positive count that something was.
    int aberturas() { return BancoAno().value(QStringLiteral("select count(*) from TBCAIXA where RD = 0")).asInt(); }

    std::unique_ptr<TempProgramFolder> pasta_;
    db::Database anterior_;
};

TEST_F(JanelaSaldosAnteriores, BankBalancesAfterTheAutomaticRelation)
{
    // The expected number of grid rows is taken from the 2021 data itself, so a generator that
    // makes more or fewer bank accounts does not break the test.
    const int contas2021 = anterior_
                               .value(QStringLiteral("select count(*) from TBPCONTAS where ACEITALAN = 'S' and "
                                                     "TIPOCONTA = '1'"))
                               .asInt();
    ScriptedInteraction s;
    s.type(QStringLiteral("0206"));
    int linhas = -1;
    QStringList preenchidos;
    comJanela([&](TFrmOutrosExercicios& j) {
        for (QPushButton* b : j.botoesAnoAnterior)
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        EXPECT_FALSE(j.BitBtn3->isEnabled());
        naRelacao([&](TFormStringGridRelacionamentoPContas& f) {
            f.grab().save(QStringLiteral("/tmp/TFormStringGridRelacionamentoPContas.png"));
            linhas = f.StringGrid->rowCount();
            for (int i = 0; i < linhas; ++i)
                preenchidos << f.StringGrid->item(i, 2)->text();
            f.SpeedButton1->click();
        });
        j.botoesAnoAnterior[1]->click(); // "Saldo das Contas Bancárias - 2021"
    });
    EXPECT_EQ(linhas, contas2021);
    // The pattern is anchored at both ends, so only a cell of exactly five digits counts: 00100
    // does, an empty cell or 100 does not. Equal counts mean that each account was matched without
    // the operator typing a code.
    EXPECT_EQ(preenchidos.filter(QRegularExpression(QStringLiteral("^\\d{5}$"))).size(), contas2021)
        << preenchidos.join(u' ').toStdString();
    EXPECT_EQ(s.prompts(), QStringList{QStringLiteral("Confirme o Conversor da Conta do Patrimônio Líquido: ")});
    EXPECT_EQ(s.messages(),
              QStringList{QStringLiteral("Importação dos Saldos das Contas Bancárias Realizado com Sucesso.")});
    EXPECT_GT(aberturas(), 0);
}

// "Ativo/Passivo não circulante": the notice that the opening rows go and
// the question after it, both under the warning icon, then the converter and
// the balances opened, told by the closing message.
TEST_F(JanelaSaldosAnteriores, NonCurrentBalancesAskUnderTheWarningIconThenOpen)
{
    ScriptedInteraction s;
    s.yes().yes().type(QStringLiteral("0206"));
    comJanela([](TFrmOutrosExercicios& j) { j.botoesAnoAnterior[7]->click(); });
    QStringList perguntas;
    // Joining the icon's number to the text lets one comparison check icon, wording and order
    // together; plain messages are left out by their kind.
    for (const Shown& q : s.shown())
        if (q.kind == Shown::Question)
            perguntas << QString::number(int(q.icon)) + u' ' + q.text;
    const QString aviso = QString::number(int(MsgIcon::Warning)) + u' ';
    EXPECT_EQ(perguntas, (QStringList{aviso + QStringLiteral("Ao executar esta opção, os lançamentos de abertura do "
                                                             "Ativo e Passivo não circulante serão excluido!"),
                                      aviso + QStringLiteral("Deseja iniciar a importação doss saldos das contas do "
                                                             "Ativo e Passivo não circulante do ano de 2021?")}));
    ASSERT_EQ(s.messages().size(), 1) << s.messages().join(u'|').toStdString();
    EXPECT_TRUE(s.messages()[0].startsWith(
        QStringLiteral("Importação dos saldos de abertura do Ativo não circulante realizada. Por favor confira os "
                       "dados!")))
        << s.messages()[0].toStdString();
    EXPECT_GT(aberturas(), 0);
}

TEST_F(JanelaSaldosAnteriores, RelationGridRefusesUnknownCodesAndCancelWritesNothing)
{
    // One letter of difference: not pre-filled.
    BancoAno().execute(QStringLiteral("update TBPCONTAS set DESCRICAO = DESCRICAO || ' ' where CODIGO = 100"));
    ScriptedInteraction s;
    s.no();
    QStringList passos;
    comJanela([&](TFrmOutrosExercicios& j) {
        naRelacao([&](TFormStringGridRelacionamentoPContas& f) {
            QTableWidget* g = f.StringGrid;
            passos << g->item(0, 0)->text() + u'=' + g->item(0, 2)->text();
            // Left empty: the question, answered No, keeps the form.
            f.SpeedButton1->click();
            passos << QString::number(f.isVisible());
            // 99999 is a code that the 2022 chart lacks. With the cell filled, no account is left
            // without a relation, so this second press asks no question and goes on to look the
            // code up.
            g->item(0, 2)->setText(QStringLiteral("99999"));
            f.SpeedButton1->click();
            passos << QString::number(f.isVisible());
            f.SpeedButton2->click();
            passos << QString::number(f.isVisible());
        });
        j.botoesAnoAnterior[1]->click();
    });
    // Account 100 shows as 00100 with nothing beside it. The form is still visible (1) after the
    // question is answered No and after 99999 is refused, and hidden (0) once SpeedButton2
    // cancels.
    EXPECT_EQ(passos,
              (QStringList{QStringLiteral("00100="), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(s.questions(), QStringList{QStringLiteral("Existe 1 Contas sem relacionamento, as quais suas "
                                                        "movimentações não seram importadas.\r\rDeseja continuar?")});
    // The first message is the refusal of 99999. The second comes after the cancel, which the
    // import treats as having no related account at all.
    EXPECT_EQ(s.messages(),
              (QStringList{QStringLiteral("As seguinte contas relacionadas não foram encontradas no Plano de Contas "
                                          "de 2022:\r99999\rPor favor cadastre as Contas ou refaça o "
                                          "relacionamento."),
                           QStringLiteral("Não foram encontradas Contas Bancárias com relacionamento.")}));
    EXPECT_EQ(aberturas(), 0);
}

// "Saldo Extraorçamentário": the restos a pagar accounts of either year are
// not among the accounts to relate (the new year's journal opens the restos
// from their register), the withholding accounts are, pre-filled.
TEST_F(JanelaSaldosAnteriores, TheExtraBudgetRelationLeavesTheRestosAccountsOut)
{
    QStringList restos;
    // Both years are asked because the grid shows accounts of both. The codes are padded to five
    // digits to match its text.
    for (db::Database* banco : {&anterior_, &BancoAno()})
        restos << linhasConsulta(*banco, QStringLiteral("select lpad(CODIGO, 5, '0') from TBPCONTAS where EXTRAORC "
                                                        "in (4, 5)"));
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(restos.isEmpty());
    const QStringList retencoes =
        linhasConsulta(anterior_, QStringLiteral("select lpad(CODIGO, 5, '0') from TBPCONTAS where RETENCAO <> '0' "
                                                 "and EXTRAORC <> 0"));
    ASSERT_FALSE(retencoes.isEmpty());
    ScriptedInteraction s;
    QStringList anteriores, preenchidos, atuais;
    comJanela([&](TFrmOutrosExercicios& j) {
        naRelacao([&](TFormStringGridRelacionamentoPContas& f) {
            f.grab().save(QStringLiteral("/tmp/TFormStringGridRelacionamentoPContas-extra.png"));
            for (int i = 0; i < f.StringGrid->rowCount(); ++i) {
                anteriores << f.StringGrid->item(i, 0)->text();
                preenchidos << f.StringGrid->item(i, 2)->text();
            }
            // The codes are padded here to five digits (100 becomes 00100) so that they compare
            // with the ones from the queries.
            for (int i = 0; i < f.DBGrid1->rowCount(); ++i)
                atuais << f.DBGrid1->item(i, 0)->text().rightJustified(5, u'0');
            f.SpeedButton2->click();
        });
        j.botoesAnoAnterior[5]->click(); // "Saldo Extraorçamentário - 2021"
    });
    for (const QString& c : restos) {
        EXPECT_FALSE(anteriores.contains(c)) << c.toStdString();
        EXPECT_FALSE(atuais.contains(c)) << c.toStdString();
    }
    for (const QString& c : retencoes) {
        // The two lists were filled in the same loop, so a code's position in one is that of its
        // related code in the other. ASSERT_GE stops the test before at() is called with -1.
        const qsizetype i = anteriores.indexOf(c);
        ASSERT_GE(i, 0) << c.toStdString();
        EXPECT_EQ(preenchidos.at(i), c);
    }
    EXPECT_EQ(s.messages(),
              QStringList{QStringLiteral("Não foram encontradas Contas Extraorçamentárias com relacionamento.")});
}

// The other previous-exercise buttons reach their imports: each one's last
// message is its own.
TEST_F(JanelaSaldosAnteriores, EachPreviousExerciseButtonRunsItsImport)
{
    BancoAno().execute(QStringLiteral("update TBORGAO set AUTARQUIA = 'S'"));
    struct Caso {
        int botao; // in botoesAnoAnterior
        bool continuar;
        QString ultima;
    };
    // The cases share one 2022: the first goes on with the relation, the second cancels it, and
    // the third opens no relation grid, so continuar has no effect there.
    const Caso casos[] = {
        {5, true,
         QStringLiteral("Importação dos Saldos das Contas Extraorçamentárias Concluida. Confira as informações.")},
        {0, false, QStringLiteral("Não foram encontradas Contas de Transferência com relacionamento.")},
        {7, false,
         QStringLiteral("Importação dos saldos de abertura do Ativo não circulante realizada. Por favor confira os "
                        "dados!")},
    };
    for (const Caso& c : casos) {
        // A new script for each case, so that answers one case did not use are not left for the
        // next.
        ScriptedInteraction s;
        if (c.botao == 7)
            s.yes().yes();
        s.type(QStringLiteral("0206"));
        comJanela([&](TFrmOutrosExercicios& j) {
            if (c.botao != 7)
                naRelacao([&](TFormStringGridRelacionamentoPContas& f) {
                    (c.continuar ? f.SpeedButton1 : f.SpeedButton2)->click();
                });
            j.botoesAnoAnterior[std::size_t(c.botao)]->click();
        });
        // With no messages the index is -1 and value() gives an empty string, so the check fails
        // and prints the button's number instead of reading outside the list.
        EXPECT_EQ(s.messages().value(s.messages().size() - 1), c.ultima) << c.botao;
    }
    // Counted once after the loop: it shows that opening rows exist in the end, not which button
    // wrote them.
    EXPECT_GT(aberturas(), 0);
}

TEST_F(JanelaSaldosAnteriores, ModeOneListsTheOperatorsUnitsOnlyIn2022)
{
    // Of units 1, 2 and 3, only 1 and 3 may appear in the window's list. The operator in ctx() is
    // replaced below to go with this access data.
    criarAcessoExercicios(pasta_->path(), QStringLiteral("Dados"), {1, 2, 3}, {1, 3});
    ctx().CpfOperador = kCpfOperadorExercicios;
    ctx().ModoOperacao = 1;
    struct Caso {
        const char* ano;
        QStringList mensagens;
        QStringList unidades;
        bool importar;
    };
    // In 2021 a single message comes, the list stays empty and the button disabled. In 2022 four
    // messages come in order, the third naming the unit chosen and the last saying that its
    // database was not found.
    const Caso casos[] = {
        {"2021", {QStringLiteral("Esta opção só está disponível para o exercício de 2022")}, {}, false},
        {"2022",
         {QStringLiteral("Só utileze esta opção se você desejar importa o PPA e a LOA da PREFEITURA para a CÂMARA, "
                         "FUNDAÇÃO ou INSTITUTO."),
          QStringLiteral("Esta opção atualizará o PPA e a LOA do ano de 2022."),
          QStringLiteral("Certifique-se que esta entidade pentence a 03-UNIDADE 3."),
          QStringLiteral("Banco de dados não localizado no ano de 2022!")},
         {QStringLiteral("01-UNIDADE 1"), QStringLiteral("03-UNIDADE 3")},
         true},
    };
    for (const Caso& c : casos) {
        ctx().AnoExercicio = QString::fromLatin1(c.ano);
        ScriptedInteraction s;
        QStringList unidades;
        bool importar = false;
        bool fechou = false;
        s.yes();
        comJanela([&](TFrmOutrosExercicios& j) {
            for (int i = 0; i < j.cbAlias->count(); ++i)
                unidades << j.cbAlias->itemText(i);
            importar = j.BitBtn1->isEnabled();
            if (c.importar) {
                j.grab().save(QStringLiteral("/tmp/TFrmOutrosExercicios-modo1.png"));
                // Unit 3 has no 2022 database: the window closes after saying so.
                j.cbAlias->setCurrentIndex(1);
                // Index 1 is 03-UNIDADE 3, since the list skips unit 2.
                j.BitBtn1->click();
                // Read inside the action, before comJanela calls reject() itself, so true can only
                // mean that the window closed on its own.
                fechou = !j.isVisible();
            }
        });
        EXPECT_EQ(s.messages(), c.mensagens) << c.ano;
        EXPECT_EQ(unidades, c.unidades) << c.ano;
        EXPECT_EQ(importar, c.importar) << c.ano;
        EXPECT_EQ(fechou, c.importar) << c.ano;
        // The source database that does not open is an error box captioned "Aviso".
        if (c.importar) {
            // The assertion guards back(), which is undefined on an empty container.
            ASSERT_FALSE(s.shown().empty());
            EXPECT_EQ(s.shown().back().icon, MsgIcon::Error);
            EXPECT_EQ(s.shown().back().caption, QStringLiteral("Aviso"));
        }
    }
}

} // namespace

} // namespace tavrin::test
