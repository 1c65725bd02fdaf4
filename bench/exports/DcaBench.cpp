// The SICONFI DCA workbook on the measured year (run with --ano 2020, or
// 2018, 2019): the journal written first when the year has none, then each
// sheet's writer, and the whole run (open, sheets, recalculation, save),
// each beside every statement it sent, run again through the raw client.
#include "PlanilhaDCATeste.h"
#include "exports/MedidasExportacao.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Competencia.h"
#include "exports/siconfi/MapasDCA.h"
#include "exports/siconfi/PreenchimentoDCA.h"
#include "office/PlanilhaEditavel.h"

#include <QElapsedTimer>
#include <stdexcept>

namespace tavrin::bench {

namespace {

void medirDCA(MedidaExportacao& m)
{
    const int ano = m.banco.value(QStringLiteral("select AA from TBNOTAS")).asInt();
    const AnoDCA* tabelas = anoDCA(ano);
    if (!tabelas) {
        escrever(QStringLiteral("DCA: o ano %1 não tem planilha (use --ano 2020).\n").arg(ano));
        return;
    }
    const QString competencia = QStringLiteral("12%1").arg(ano);
    if (m.banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger() == 0) {
        QElapsedTimer r;
        r.start();
        const ResultadoGeracao diario =
            gerarLancamentosContabeis(m.banco, ModoGeracao::AteCompetencia, Competencia(12, ano));
        if (diario.falhou)
            throw std::runtime_error(diario.texto.toStdString());
        escrever(QStringLiteral("Diário: %1 linhas em %2 s\n")
                     .arg(m.banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger())
                     .arg(ms(r) / 1000, 0, 'f', 1));
    }
    const QString caminho = m.pasta + QStringLiteral("/dca.xlsx");
    if (!test::escreverPlanilhaDCA(caminho, *tabelas))
        throw std::runtime_error("planilha DCA de teste não escrita");

    {
        office::PlanilhaEditavel planilha = office::PlanilhaEditavel::abrir(caminho);
        QStringList avisos;
        db::Transaction t(m.banco, db::TransactionOptions::readOnlySnapshot());
        ContextoDCA c{m.banco, t, competencia, *tabelas, planilha, avisos};
        for (const EscritorDCA& e : escritoresDCA()) {
            bool ok = false;
            const RodadaMedida r = medirRodada(m, [&] { ok = e.preencher(c); });
            m.linha(QStringLiteral("DCA %1").arg(e.folha), r.ms, r.piso.ms, ok ? r.resumo() : QStringLiteral("falhou"));
        }
        t.commit();
    }
    ResultadoDCA resultado;
    const RodadaMedida r = medirRodada(m, [&] { resultado = PreencherPlanilhaDCA(m.banco, competencia, caminho); });
    m.linha(QStringLiteral("DCA planilha inteira"), r.ms, r.piso.ms,
            QStringLiteral("%1 avisos, %2").arg(resultado.erros.size()).arg(r.resumo()));
}

const RegistroMedida registroDCA{"SICONFI DCA", medirDCA};

} // namespace

} // namespace tavrin::bench
