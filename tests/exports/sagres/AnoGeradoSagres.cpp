#include "AnoGeradoSagres.h"

#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "exports/sagres/BalanceteSagres.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace tavrin::test {

// Generated once per build of the test program, under a lock the program's
// other processes wait on (ctest runs several at once), and copied.
void abrirCopiaAnoGeradoSagres(db::Database& banco, const QString& caminho, int ano)
{
    gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(1);
    p.ano = ano;
    abrirAnoGerado(banco, caminho, p);
}

db::Database& anoGeradoSagres(int ano)
{
    static std::map<int, std::pair<std::unique_ptr<QTemporaryDir>, std::unique_ptr<db::Database>>> anos;
    auto& [pasta, banco] = anos[ano];
    if (!banco) {
        pasta = std::make_unique<QTemporaryDir>();
        banco = std::make_unique<db::Database>();
        abrirCopiaAnoGeradoSagres(*banco, pasta->filePath(QStringLiteral("ano%1.fdb").arg(ano)), ano);
    }
    return *banco;
}

QByteArray lerBytes(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

::testing::AssertionResult sucessoSagres(const QString& mensagem, const QStringList& pastas)
{
    QStringList linhas = mensagem.split(u'\r');
    if (linhas.takeFirst() != kMsgArquivosGerados)
        return ::testing::AssertionFailure() << "not a success: " << mensagem.toStdString();
    QStringList vazios;
    for (const QString& pasta : pastas)
        for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files))
            if (f.size() == 0)
                vazios << f.fileName();
    const QString prefixo = kMsgArquivosVaziosSagres.arg(QString());
    QStringList ditos;
    if (!linhas.isEmpty() && linhas.front().startsWith(prefixo))
        ditos = linhas.takeFirst().mid(prefixo.size()).split(QStringLiteral(", "));
    vazios.sort();
    ditos.sort();
    // The files a done operation did not write must be nowhere.
    const QString prefixoAusentes = kMsgArquivosNaoEscritosSagres.arg(QString());
    if (!linhas.isEmpty() && linhas.front().startsWith(prefixoAusentes))
        for (const QString& nome : linhas.takeFirst().mid(prefixoAusentes.size()).split(QStringLiteral(", ")))
            for (const QString& pasta : pastas)
                if (QFileInfo::exists(pasta + u'/' + nome))
                    return ::testing::AssertionFailure() << nome.toStdString() << " said not written, but is there";
    if (ditos != vazios || !linhas.isEmpty())
        return ::testing::AssertionFailure()
               << "empty files " << vazios.join(u' ').toStdString() << "; message " << mensagem.toStdString();
    return ::testing::AssertionSuccess();
}

void gerarPelaJanela(QWidget& janela, const QString& local, const QStringList& caixas)
{
    janela.show();
    auto* pasta = janela.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    ASSERT_NE(pasta, nullptr);
    ASSERT_TRUE(pasta->isEnabled() && !pasta->isReadOnly());
    EXPECT_NE(pasta->text(), QStringLiteral("C:/"));
    pasta->selectAll();
    QTest::keyClicks(pasta, local);
    for (const QString& caixa : caixas)
        janela.findChild<QCheckBox*>(caixa)->setChecked(true);
    janela.findChild<QPushButton*>(QStringLiteral("SpeedButton5"))->click();
}

} // namespace tavrin::test
