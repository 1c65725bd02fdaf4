// The update tab of the execution screen driven offscreen: the scope item
// and the "Atualizar" button reach the run through its registration.
#include "AtualizacaoTeste.h"

#include "ScriptedInteraction.h"
#include "db/FalhaBanco.h"
#include "accounting/atualizacao/forms/RegistroAtualizacao.h"
#include "execution/forms/TTelaExecucao.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace tavrin::test {

TEST_F(AtualizacaoTeste, UpdateTabRunsTheScopeChosenAndShowsTheLog)
{
    registrarAtualizacaoMensal();
    ScriptedInteraction ui;
    ctx().ModoTelaExecucao = 3;
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().GrupoTrabalho = 1;
    TTelaExecucao tela;
    auto* botao = tela.findChild<QPushButton*>(QStringLiteral("SpeedButton3"));
    auto* memo = tela.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    auto* escopo = tela.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    ASSERT_TRUE(botao && memo && escopo && tela.findChild<QProgressBar*>(QStringLiteral("Gauge1")));
    EXPECT_EQ(botao->text(), QStringLiteral("Atualizar"));
    ASSERT_TRUE(botao->isEnabled());
    memo->setPlainText(QStringLiteral("linha de outra atualização"));
    escopo->setCurrentIndex(2);
    botao->click();
    EXPECT_EQ(marcadorGravado(), 98);
    EXPECT_EQ(ctx().UltimaAtualizacao, 98);
    const QStringList texto = memo->toPlainText().split(u'\n');
    EXPECT_EQ(texto.value(0), QStringLiteral("Abertura das Contas Patrimoniais - OK"));
    EXPECT_EQ(texto.constLast(), QStringLiteral("Demonstrativo Financeiro - OK"));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Atualização Concluida.")});
    // Under the question icon, with OK alone to answer.
    EXPECT_EQ(ui.shown().back().icon, MsgIcon::Question);
    EXPECT_TRUE(ui.questions().isEmpty());
    // The gauge reads 100% once the update is done.
    auto* gauge = tela.findChild<QProgressBar*>(QStringLiteral("Gauge1"));
    EXPECT_EQ(gauge->value(), gauge->maximum());
    EXPECT_EQ(gauge->text(), QStringLiteral("100%"));
    EXPECT_TRUE(botao->isEnabled());
    EXPECT_TRUE(escopo->isEnabled());
}

// A year file damaged while closed (no in-use mark, so it opened without a
// check): every data page of the commitments, which the run reads and the
// screen does not, marked encrypted, as a disk that fails may leave them. "Atualizar" then says in the program's
// words that the file is damaged and how to restore it, never the engine's
// text, in its message and in its log.
TEST_F(AtualizacaoTeste, ADamagedYearsUpdateShowsNoEngineText)
{
    registrarAtualizacaoMensal();
    empenhoEm(990001, QStringLiteral("100.00"), QDate(2021, 3, 10));
    QStringList relacoes;
    for (const char* tabela : {"TBEMPENHO"})
        relacoes << banco()
                        .value(QStringLiteral("select RDB$RELATION_ID from RDB$RELATIONS where RDB$RELATION_NAME = :t"),
                               {{"t", QString::fromLatin1(tabela)}})
                        .asString();
    const QString original = caminhoBanco();
    const QString danificado = original + QStringLiteral(".danificado");
    banco().disconnect();
    QFile::remove(danificado);
    ASSERT_TRUE(QFile::copy(original, danificado));
    {
        // Pages of the on-disk format: the page size at byte 16 of the header
        // page; a data page has type 5 in its first byte, its flags in the
        // second (0x80: encrypted) and its table at byte 20.
        QFile f(danificado);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const auto palavra = [&](qsizetype i) {
            return int(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
        };
        const int pagina = palavra(16);
        ASSERT_GE(pagina, 4096);
        int marcadas = 0;
        for (qsizetype inicio = 0; inicio + pagina <= bytes.size(); inicio += pagina)
            if (bytes[inicio] == 5 && relacoes.contains(QString::number(palavra(inicio + 20)))) {
                bytes[inicio + 1] = char(0x80);
                ++marcadas;
            }
        ASSERT_GE(marcadas, 1);
        f.seek(0);
        f.write(bytes);
    }
    banco().connect(danificado);

    ScriptedInteraction ui;
    ctx().ModoTelaExecucao = 3;
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().GrupoTrabalho = 1;
    QString log;
    {
        TTelaExecucao tela;
        auto* botao = tela.findChild<QPushButton*>(QStringLiteral("SpeedButton3"));
        ASSERT_TRUE(botao);
        botao->click();
        log = tela.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    }
    banco().disconnect();
    banco().connect(original);
    QFile::remove(danificado);

    // Said where the run reports (its message, or its log's ERRO line), and
    // never as a plain success.
    const QString inicio = db::kMsgBancoDanificado.section(u'(', 0, 0);
    QStringList textos = ui.messages();
    textos << log;
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [&](const QString& m) { return m.contains(inicio); }))
        << textos.join(u'\n').toStdString();
    EXPECT_FALSE(ui.messages().contains(QStringLiteral("Atualização Concluida.")));
    for (const QString& texto : textos)
        for (const char* motor : {"Missing", "crypt", "page", "consistency", "Firebird", "internal", "Statement"})
            EXPECT_FALSE(texto.contains(QLatin1StringView(motor), Qt::CaseInsensitive)) << texto.toStdString();
}

} // namespace tavrin::test
