// The interchange import of December: the deletion of the competência and
// the twelve readers over the files of a plain export of that month, in one
// transaction rolled back at the end (the measured year stays as it was),
// beside the generator's floor of raw inserts measured in the same run.
#include "GeradorAno.h"
#include "Insercao.h"
#include "db/Database.h"
#include "exports/MedidasExportacao.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace tavrin::bench {

namespace {

const RegistroMedida kImportacaoIntercambio{
    "Importação intercâmbio", [](MedidaExportacao& m) {
        const QString comp = QStringLiteral("122021");
        const QString ug = QStringLiteral("201001");
        const QString pasta = QDir(m.pasta).filePath(QStringLiteral("importacao-intercambio"));
        QDir().mkpath(pasta);
        intercambio::SaidaExportacao saida;
        saida.linha = [](const QString&) {};
        intercambio::exportarCompetencia(m.banco, {pasta, comp, ug, false}, saida);
        qint64 linhas = 0;
        for (const QString& nome :
             QDir(pasta).entryList({ug + QStringLiteral("*") + comp + QStringLiteral(".txt")}, QDir::Files)) {
            QFile f(QDir(pasta).filePath(nome));
            f.open(QIODevice::ReadOnly);
            linhas += f.readAll().count('\n');
        }
        const intercambio::OpcoesImportacao opcoes{pasta, comp, ug};
        qint64 refusadas = 0;
        const auto leitores = intercambio::leitoresArquivosImportacao(
            m.banco, {opcoes, intercambio::ModoImportacao::Competencia, QStringLiteral("00000000000")},
            [&refusadas](const QString&) { ++refusadas; });
        bool concluida = true;
        QElapsedTimer t;
        t.start();
        {
            db::Transaction tr(m.banco);
            intercambio::travarNumeracaoCaixaImportacao(m.banco, tr);
            intercambio::excluirDadosCompetencia(m.banco, tr, comp);
            for (const auto& leitor : leitores)
                concluida = concluida && leitor(tr);
            tr.rollback();
        }
        const double msTrabalho = ms(t);
        const double porSegundoPiso = gerador::pisoInsercao(m.banco, int(std::clamp<qint64>(linhas, 5000, 100000)));
        const double msPiso = porSegundoPiso > 0 ? double(linhas) * 1000 / porSegundoPiso : 0;
        m.linha(QStringLiteral("Importação 12/2021"), msTrabalho, msPiso,
                QStringLiteral("%1 linhas, %2 linhas/s, piso de inserção %3 linhas/s, %4 linhas no registro%5")
                    .arg(linhas)
                    .arg(msTrabalho > 0 ? double(linhas) * 1000 / msTrabalho : 0, 0, 'f', 0)
                    .arg(porSegundoPiso, 0, 'f', 0)
                    .arg(refusadas)
                    .arg(concluida ? QString() : QStringLiteral(", NÃO CONCLUÍDA")));
    }};

} // namespace

} // namespace tavrin::bench
