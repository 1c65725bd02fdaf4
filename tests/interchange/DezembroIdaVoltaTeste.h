#pragma once
// December of the generated 2021 sent out and brought back over the same
// year, as the interchange window does it: the export into a folder, then
// the import of a folder, answering its first question yes.
#include "ScriptedInteraction.h"
#include "db/Database.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <utility>

namespace tavrin::test {

inline const QString kDezembroIdaVolta = QStringLiteral("122021");

// December exported into `pasta`.
inline void exportarDezembroTeste(db::Database& b, const QString& pasta)
{
    QDir().mkpath(pasta);
    ScriptedInteraction ui;
    intercambio::SaidaExportacao saida;
    saida.linha = [](const QString&) {};
    intercambio::exportarCompetencia(b, {pasta, kDezembroIdaVolta, QStringLiteral("201001"), false}, saida);
}

// December imported from `pasta` over the year (`programa`: the program
// folder); the run's result and its log.
inline std::pair<intercambio::ResultadoImportacao, QStringList>
importarDezembroTeste(db::Database& b, const QString& pasta, const QString& programa)
{
    using namespace intercambio;
    ContextoRotinas contexto;
    contexto.competencia = kDezembroIdaVolta;
    contexto.idUnidade = QStringLiteral("01");
    contexto.pastaPrograma = programa + QLatin1Char('/');
    const OpcoesImportacao opcoes{pasta, kDezembroIdaVolta, QStringLiteral("201001")};
    ScriptedInteraction ui;
    ui.yes();
    QStringList log;
    const auto linha = [&log](const QString& l) { log << l; };
    auto leitores =
        leitoresArquivosImportacao(b, {opcoes, ModoImportacao::Competencia, QStringLiteral("00000000191")}, linha);
    const ResultadoImportacao r = importarCompetencia(b, contexto, opcoes, {[&log] { log.clear(); }, linha}, leitores,
                                                      [](const QString&) { return ResultadoBackup::Realizado; });
    return {r, log};
}

} // namespace tavrin::test
