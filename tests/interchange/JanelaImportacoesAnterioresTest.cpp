// The imports from the previous exercise through their window in 2022 with
// the 2021 database beside it: the buttons offered, each import run by its
// button with its questions and messages, and the RP worksheet shown by the
// injected opener.
#include "AnoAnteriorImportacaoTeste.h"
#include "QuandoAbrir.h"
#include "ScriptedInteraction.h"

#include "interchange/RestosAPagarAnterior.h"
#include "interchange/forms/TFormStringGridRelacionamentoPContas.h"
#include "interchange/forms/TFrmOutrosExercicios.h"
#include "registries/CadastroDividaConsolidada.h"
#include "registries/Registry.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace tavrin::test {

namespace {

class JanelaImportacoesAnteriores : public AnosImportacaoAnterior {};

TEST_F(JanelaImportacoesAnteriores, EachButtonRunsItsImportWithItsQuestionsAndMessages)
{
    ctx().CompetenciaAtual = QStringLiteral("012022");
    QStringList abertos;
    TFrmOutrosExercicios::abridorPlanilha = [&abertos](const QString& f) { abertos << f; };
    ScriptedInteraction s;
    s.yes().yes().yes().yes().yes().yes();
    bool habilitados = false;
    {
        TFrmOutrosExercicios janela;
        QTimer::singleShot(100, &janela, [&] {
            janela.grab().save(QStringLiteral("/tmp/TFrmOutrosExercicios-anterior.png"));
            habilitados = janela.SpeedButton1->isEnabled();
            for (QPushButton* b : janela.botoesAnoAnterior)
                habilitados = habilitados && b->isEnabled();
            // "Restos a Pagar", "Receitas/Despesas", "Fornecedores", "Conciliação Bancária", the worksheet.
            for (QPushButton* b : {janela.botoesAnoAnterior[3], janela.botoesAnoAnterior[6],
                                   janela.botoesAnoAnterior[4], janela.botoesAnoAnterior[2], janela.SpeedButton1})
                b->click();
            janela.reject();
        });
        janela.exibir();
    }
    TFrmOutrosExercicios::abridorPlanilha = {};
    EXPECT_TRUE(habilitados);
    EXPECT_EQ(s.questions(),
              (QStringList{
                  QStringLiteral("Deseja iniciar a importação dos Restos a Pagar de anos anteriores à 2022?"),
                  QStringLiteral("Deseja excluir todos os pagamentos, cancelamentos e liquidações dos Restos a Pagar "
                                 "constantes no exercício de 2022?"),
                  QStringLiteral("Você optou por excluir todos os pagamentos, cancelamentos e liquidações dos Restos "
                                 "a Pagar constantes no exercício de 2022.\rEstá certo disto?"),
                  QStringLiteral("Deseja iniciar a importação das Receitas e Despesas do ano de 2021?\n\nEste "
                                 "processo levará alguns minutos..."),
                  QStringLiteral("Deseja iniciar a importação dos Fornecedores de 2021?"),
                  QStringLiteral("Deseja iniciar a importação das Conciliações Bancárias do ano de 2021?")}));
    // Each import's first question warns: the import replaces rows of this
    // year; so do both questions before the restos' movements are deleted.
    int avisos = 0;
    for (const Shown& q : s.shown())
        if (q.kind == Shown::Question && (q.text.startsWith(QStringLiteral("Deseja iniciar a importação")) ||
                                          q.text.contains(QStringLiteral("excluir todos os pagamentos")))) {
            ++avisos;
            EXPECT_EQ(q.icon, MsgIcon::Warning) << q.text.toStdString();
        }
    EXPECT_EQ(avisos, 6);
    // The chart of 2022 has no restos account of 2021 yet: the import names
    // the restos without one first.
    QStringList mensagens = s.messages();
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_TRUE(
        mensagens.takeFirst().startsWith(QStringLiteral("Os Restos a Pagar abaixo não têm conta no Plano de Contas")));
    EXPECT_EQ(mensagens,
              (QStringList{QStringLiteral("Importação dos Restos a Pagar Realizado. Por favor confira as informações e "
                                          "os valores importados antes de fazer os pagamentos!"),
                           QStringLiteral("Importação das Receitas/Despesas do Exercício Anterior realizada com "
                                          "sucesso!"),
                           QStringLiteral("Importação dos Fornecedores realizada com sucesso!"),
                           QStringLiteral("Importação dos Históricos de Fornecedores realizada com sucesso!"),
                           QStringLiteral("Importação das Conciliações Bancárias realizada com sucesso!"),
                           QStringLiteral("Confira as informações geradas na planilha.")}));
    EXPECT_GT(BancoAno().value(QStringLiteral("select count(*) from TBRESTOSAPG")).asInteger(), 0);
    EXPECT_GT(BancoAno().value(QStringLiteral("select count(*) from TBDESPESAEXERCANT")).asInteger(), 0);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(abertos.front().endsWith(QStringLiteral(".xlsx")));
    QFile::remove(abertos.front());
}

// A debt of 2021 whose identifier 2022 gives to a debt of another term
// (2022's copy of it given another term in the debt window): a commitment
// of 2021 left open that names it is refused, with both terms named and
// 2022 left as it was, never linked to 2022's debt of that number.
TEST_F(JanelaImportacoesAnteriores, ARestoOfADebtWhoseNumberTheYearGaveToAnotherTermIsRefusedNamingBoth)
{
    ctx().CompetenciaAtual = QStringLiteral("012022");
    // The term as a user reads it: its number and year, the year once when
    // the number already ends with it ("002/2018" of 2018).
    const QStringList divida =
        linhasConsulta(anterior_, QStringLiteral("select iif(trim(NUMERO) like '%/' || trim(ANO), trim(NUMERO), "
                                                 "trim(NUMERO) || '/' || trim(ANO)), trim(ANO), trim(ORIGEM) from "
                                                 "TBDIVIDACONSOLIDADA where ID_DIVIDA = 1"))
            .value(0)
            .split(u'|');
    ASSERT_EQ(divida.size(), 3);
    // Unpaid, never liquidated: a resto a pagar of 2021 that names debt 0001.
    copiarLinha(anterior_, QStringLiteral("TBEMPENHO"), QStringLiteral("NEMP = (select min(NEMP) from TBEMPENHO)"),
                {{QStringLiteral("NEMP"), 990201},
                 {QStringLiteral("VALOR"), Currency::fromCents(123456)},
                 {QStringLiteral("DIVIDACONSOLIDADA"), 1}});
    {
        Registry r(registroDividaConsolidada());
        r.abrir();
        ASSERT_TRUE(r.localizar(db::Value(1)));
        ASSERT_TRUE(r.alterar());
        r.definir("NUMERO", "002/2022");
        r.definir("ANO", "2022");
        ScriptedInteraction s;
        s.yes().yes(); // save; and another debt of its type
        ASSERT_TRUE(r.gravar()) << s.messages().join(" | ").toStdString();
    }
    const QStringList antes =
        linhasConsulta(BancoAno(), QStringLiteral("select * from TBDIVIDACONSOLIDADA order by 1"));

    ScriptedInteraction s;
    s.yes().yes().yes(); // start; in January, delete the year's restos movements: yes, and sure
    {
        TFrmOutrosExercicios janela;
        QTimer::singleShot(50, &janela, [&] {
            janela.botoesAnoAnterior[3]->click(); // "Restos a Pagar - 2021"
            janela.reject();
        });
        janela.exibir();
    }
    const QString recusa = s.messages().value(0);
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Erro na importação!\n"))) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("A Dívida Consolidada 0001 (termo ") + divida[0] +
                                QStringLiteral(" - ") + divida[2] + u')'))
        << recusa.toStdString();
    EXPECT_FALSE(recusa.contains(divida[1] + u'/' + divida[1])) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("990201/2021"))) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("o identificador 0001 já é, neste exercício, da dívida do termo "
                                               "002/2022:")))
        << recusa.toStdString();
    EXPECT_EQ(BancoAno().value(QStringLiteral("select count(*) from TBRESTOSAPG")).asInt(), 0);
    EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select * from TBDIVIDACONSOLIDADA order by 1")), antes);
}

// The answerer that also notes where the window's gauge stood when each
// message was shown.
class RespostasComProgresso : public ScriptedInteraction {
public:
    QProgressBar* gauge = nullptr;
    std::vector<int> progressoNasMensagens;
    void message(const QString& caption, const QString& text, MsgIcon icon) override
    {
        progressoNasMensagens.push_back(gauge ? gauge->value() : -1);
        ScriptedInteraction::message(caption, text, icon);
    }
};

// Each import of the window meeting a failure a real year can give it: the
// previous year's database last written by an earlier build (a column a
// later version added is not there yet), a resto this year paid beyond
// what the previous year leaves, a converter outside the net equity. The
// window says each in the program's words and what to do, never the
// engine's, and its gauge is at 0 whenever a message is shown and at the
// end.
TEST_F(JanelaImportacoesAnteriores, EachFailureIsSaidInTheProgramsWordsWithTheGaugeAtZero)
{
    const QString antiga = QStringLiteral(": ele foi gravado por uma versão anterior do programa. Entre uma vez no "
                                          "exercício desse banco com esta versão (a entrada o atualiza) e repita a "
                                          "operação.");
    // A column of 2021 renamed away and back: the database as an earlier build left it.
    const auto semColuna = [this](const char* tabela, const char* coluna) {
        return std::pair<std::function<void()>, std::function<void()>>{
            [this, tabela, coluna] {
                anterior_.executeRaw(QStringLiteral("alter table %1 alter column %2 to %2_ANTIGA")
                                         .arg(QLatin1String(tabela), QLatin1String(coluna)));
            },
            [this, tabela, coluna] {
                anterior_.executeRaw(QStringLiteral("alter table %1 alter column %2_ANTIGA to %2")
                                         .arg(QLatin1String(tabela), QLatin1String(coluna)));
            }};
    };
    // A resto of 2022's register paid in 2022 one real more than 2021 leaves open.
    QString pagoAlem;
    const auto pagarAlem = [this, &pagoAlem] {
        importarRestosAPagar(BancoAno(), anterior_, parametros(), false);
        const QStringList r = linhasConsulta(BancoAno(), QStringLiteral("select first 1 NEMP, ANO, VALOR_RP_P + "
                                                                        "VALOR_RP_NP + 1 from TBRESTOSAPG order by "
                                                                        "ANO, NEMP"))
                                  .value(0)
                                  .split(u'|');
        ASSERT_EQ(r.size(), 3);
        pagoAlem = QStringLiteral("O Resto a Pagar ") + r[0] + u'/' + r[1] + QStringLiteral(" tem R$ ");
        BancoAno().execute(QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, "
                                          "RD, OE, HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, NEMP_RP, ANO_RP, "
                                          "VL_EMP) select 999001, min(CODIGO), min(CODIGO), 1, DATE '2022-03-10', "
                                          ":v, 2, 2, 'pagamento', 'N', '032022', DATE '2022-03-10', '12345678909', "
                                          ":n, :a, :v from TBPCONTAS"),
                           {{"v", r[2]}, {"n", r[0].toInt()}, {"a", r[1]}});
    };
    const auto semPagamento = [] { BancoAno().execute(QStringLiteral("delete from TBCAIXA where CODIGO = 999001")); };
    const auto [semLiquidado, comLiquidado] = semColuna("TBCANCEL_RESTOS", "LIQUIDADO");
    const auto [semHistorico, comHistorico] = semColuna("TBEMPENHO", "HISTORICO");
    const auto [semMesConciliacao, comMesConciliacao] = semColuna("TBCONCILIACAO", "MMAA");
    const auto [semMesAnulacao, comMesAnulacao] = semColuna("TBESTORNOEMP", "MMAA");
    const auto [semUnidade, comUnidade] = semColuna("TBLANCONTABIL", "UND_GESTORA");
    struct Caso {
        const char* nome;
        int botao; // of the eight previous-year buttons
        std::function<void()> preparar, desfazer;
        std::function<void(ScriptedInteraction&)> responder;
        std::function<QString()> falha; // the start of the failure's message
    };
    const auto sim = [](int n) {
        return [n](ScriptedInteraction& s) {
            for (int i = 0; i < n; ++i)
                s.yes();
        };
    };
    const Caso casos[] = {
        {"restos, 2021 of an earlier build", 3, semLiquidado, comLiquidado, sim(1),
         [&] { return QStringLiteral("Erro na importação!\nO banco de dados não tem a coluna LIQUIDADO") + antiga; }},
        {"restos, a resto paid beyond 2021's balance", 3, pagarAlem, semPagamento, sim(1),
         [&] { return QStringLiteral("Erro na importação!\n") + pagoAlem; }},
        {"creditors' receipt texts, 2021 of an earlier build", 4, semHistorico, comHistorico, sim(1),
         [&] {
             return QStringLiteral("Erro na importação dos Históricos de Fornecedores de 2021!\nO banco de dados não "
                                   "tem a coluna HISTORICO") +
                    antiga;
         }},
        {"reconciliation, 2021 of an earlier build", 2, semMesConciliacao, comMesConciliacao, sim(1),
         [&] {
             return QStringLiteral("Erro na importação das Conciliações Bancárias da competência 12/2021!\nO banco "
                                   "de dados não tem a coluna MMAA") +
                    antiga;
         }},
        {"revenue and expense, 2021 of an earlier build", 6, semMesAnulacao, comMesAnulacao, sim(1),
         [&] {
             return QStringLiteral("Erro na importação das Receitas/Despesas do Exercício de 2021!\nO banco de dados "
                                   "não tem a coluna MMAA") +
                    antiga;
         }},
        {"non-current balances, 2021 of an earlier build", 7, semUnidade, comUnidade,
         [](ScriptedInteraction& s) { s.yes().yes().cancel(); },
         [&] {
             return QStringLiteral("Erro na importação dos saldos de abertura do Ativo não circulante do exercício "
                                   "de 2021!\rO banco de dados não tem a coluna UND_GESTORA") +
                    antiga;
         }},
        {"bank balances, a converter outside the net equity", 1, [] {}, [] {},
         [](ScriptedInteraction& s) { s.type(QStringLiteral("0100")); }, [] { return QStringLiteral("A conta 100"); }},
    };
    // What only the engine says.
    const QStringList motor = {
        QStringLiteral("constraint"),  QStringLiteral("violation"),   QStringLiteral("FOREIGN KEY"),
        QStringLiteral("UNIQUE"),      QStringLiteral("Problematic"), QStringLiteral("SQL error"),
        QStringLiteral("Dynamic SQL"), QStringLiteral("unknown"),     QStringLiteral("deadlock"),
        QStringLiteral("conflict"),    QStringLiteral("Statement"),   QStringLiteral("At line")};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        if (HasFatalFailure())
            return;
        RespostasComProgresso s;
        c.responder(s);
        int gaugeAoFim = -1;
        {
            TFrmOutrosExercicios janela;
            QTimer::singleShot(50, &janela, [&] {
                s.gauge = janela.findChild<QProgressBar*>(QStringLiteral("Gauge3"));
                if (c.botao == 1)
                    quandoAbrir(QStringLiteral("FormStringGridRelacionamentoPContas"), [](QWidget* w) {
                        qobject_cast<TFormStringGridRelacionamentoPContas*>(w)->SpeedButton1->click();
                    });
                janela.botoesAnoAnterior[c.botao]->click();
                gaugeAoFim = s.gauge ? s.gauge->value() : -1;
                s.gauge = nullptr;
                janela.reject();
            });
            janela.exibir();
        }
        c.desfazer();
        const QString falha = c.falha();
        const QStringList mensagens = s.messages();
        EXPECT_TRUE(
            std::any_of(mensagens.begin(), mensagens.end(), [&](const QString& m) { return m.startsWith(falha); }))
            << falha.toStdString() << "\n--\n"
            << mensagens.join(u'\n').toStdString();
        for (const QString& m : mensagens)
            for (const QString& t : motor)
                EXPECT_FALSE(m.contains(t, Qt::CaseInsensitive)) << m.toStdString();
        for (const int v : s.progressoNasMensagens)
            EXPECT_EQ(v, 0) << mensagens.join(u'\n').toStdString();
        EXPECT_EQ(gaugeAoFim, 0);
    }
}

} // namespace

} // namespace tavrin::test
