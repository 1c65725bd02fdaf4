/*
 * Runs the MSC alignment statements over the journal, whole or up to a competência, and reports
 * progress. Both public validations only choose the range and pass it to validar.
 */
#include "accounting/msc/ValidacaoMSC.h"

#include "accounting/lancamentos/AlinhamentoMSC.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QStringList>

#include <optional>

namespace tavrin {

namespace {

int validar(db::Database& banco, int ano, const std::optional<Competencia>& ate, const ProgressoArquivo& progresso)
{
    // An empty condition means no limit; otherwise the text carries the :competencia placeholder
    // bound below.
    const QString alcance = ate ? QStringLiteral("MMAA <= :competencia") : QString();
    const QStringList comandos = sqlAlinhamentoMSC(alcance);
    int passo = 0, linhas = 0;
    const auto avancar = [&] {
        if (progresso)
            progresso(passo, int(comandos.size()));
    };
    // Reported before any work so the total is known: with two statements the calls are 0/2, 1/2
    // and 2/2.
    avancar();
    banco.atomically([&](db::Transaction& t) {
        for (const QString& sql : comandos) {
            db::Params p;
            // The year is bound just to the statements that name it.
            if (sql.contains(u":ano"))
                p.push_back({QStringLiteral("ano"), QString::number(ano)});
            if (ate)
                p.push_back({QStringLiteral("competencia"), ate->mmaaaa()});
            // Passing the transaction keeps the statements together.
            linhas += banco.execute(sql, p, &t);
            ++passo;
            avancar();
        }
    });
    // After a rebuild made elsewhere it rewrites every line the file reads:
    // their old versions are cleared here, not by the file's pass.
    if (linhas > 0)
        recolherVersoesAntigasDiario(banco);
    return linhas;
}

} // namespace

ResultadoGeracao gerarLancamentosValidadosMSC(db::Database& banco, const Competencia& competencia)
{
    return gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, competencia);
}

int validarInformacoesComplementaresMSC(db::Database& banco, int ano, const ProgressoArquivo& progresso)
{
    return validar(banco, ano, std::nullopt, progresso);
}

int validarInformacoesComplementaresMSC(db::Database& banco, const Competencia& competencia,
                                        const ProgressoArquivo& progresso)
{
    // Competência 052021 limits the run to lines up to May; 122021 passes nullopt and reaches the
    // whole journal.
    return validar(banco, competencia.ano(),
                   competencia.mes() == 12 ? std::nullopt : std::optional<Competencia>(competencia), progresso);
}

} // namespace tavrin
