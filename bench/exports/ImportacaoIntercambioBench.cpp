// The interchange import of December: the deletion of the competência and
// the twelve readers over the files of a plain export of that month, in one
// transaction rolled back at the end (the measured year stays as it was),
// beside every statement it sent (the deletes, reads and inserts), run again
// through the raw client in one transaction rolled back.
#include "db/Database.h"
#include "exports/MedidasExportacao.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"

#include <QDir>
#include <QFile>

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
            if (nome == intercambio::nomeArquivoIntercambio(ug, intercambio::kArquivoConferencia, comp))
                continue; // the record of the export, not read as rows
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
        const RodadaMedida r = medirRodada(m, [&] {
            db::Transaction tr(m.banco);
            intercambio::travarNumeracaoCaixaImportacao(m.banco, tr);
            intercambio::excluirDadosCompetencia(m.banco, tr, comp);
            concluida = true;
            for (const auto& leitor : leitores)
                concluida = concluida && leitor(tr);
            tr.rollback();
        });
        m.linha(QStringLiteral("Importação 12/2021"), r.ms, r.piso.ms,
                QStringLiteral("%1 linhas nos arquivos, %2 linhas/s, %3, %4 linhas no registro%5")
                    .arg(linhas)
                    .arg(r.ms > 0 ? double(linhas) * 1000 / r.ms : 0, 0, 'f', 0)
                    .arg(r.resumo())
                    .arg(refusadas / 2)
                    .arg(concluida ? QString() : QStringLiteral(", NÃO CONCLUÍDA")));
    }};

} // namespace

} // namespace tavrin::bench
