// The imports from the previous exercise through their window in 2022 with
// the 2021 database beside it: the buttons offered, each import run by its
// button with its questions and messages, and the RP worksheet shown by the
// injected opener.
#include "AnoAnteriorImportacaoTeste.h"
#include "ScriptedInteraction.h"

#include "interchange/forms/TFrmOutrosExercicios.h"

#include <QPushButton>
#include <QTimer>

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
    // Each import's first question warns: the import replaces rows of this year.
    int primeiras = 0;
    for (const Shown& q : s.shown())
        if (q.kind == Shown::Question && q.text.startsWith(QStringLiteral("Deseja iniciar a importação"))) {
            ++primeiras;
            EXPECT_EQ(q.icon, MsgIcon::Warning) << q.text.toStdString();
        }
    EXPECT_EQ(primeiras, 4);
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

} // namespace

} // namespace tavrin::test
