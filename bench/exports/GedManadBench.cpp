// The GED set of December and the MANAD file of the year of the managing
// unit with the most movements, each beside every statement it sent, run
// again through the raw client.
#include "core/Competencia.h"
#include "exports/MedidasExportacao.h"
#include "exports/governo/GeradorGed.h"
#include "exports/governo/GeradorManad.h"

namespace tavrin::bench {

namespace {

const RegistroMedida kGedManad{
    "GED e MANAD", [](MedidaExportacao& m) {
        const QString ug = unidadeComMaisMovimentos(m.banco);
        OpcoesGed g;
        g.competencia = Competencia(12, 2021);
        g.undGestora = ug;
        g.pasta = m.pasta;
        QStringList arquivos;
        const RodadaMedida ged = medirRodada(m, [&] { arquivos = GeradorGed(m.banco).gerar(g); });
        m.linha(QStringLiteral("GED 12/2021"), ged.ms, ged.piso.ms,
                QStringLiteral("%1 arquivos, %2").arg(arquivos.size()).arg(ged.resumo()));

        OpcoesManad o;
        o.anoExercicio = QStringLiteral("2021");
        o.undGestora = ug;
        o.pasta = m.pasta;
        o.nome = QStringLiteral("RESPONSAVEL");
        o.cargo = QStringLiteral("CONTADOR");
        o.cpf = QStringLiteral("52998224725");
        o.telefone = QStringLiteral("8332221234");
        o.codigoSecretaria = QStringLiteral("01010");
        ResultadoManad r;
        const RodadaMedida manad = medirRodada(m, [&] { r = GeradorManad(m.banco).gerar(o); });
        m.linha(QStringLiteral("MANAD 2021"), manad.ms, manad.piso.ms,
                r.gerado() ? QStringLiteral("%1 linhas, %2").arg(r.contagem.total).arg(manad.resumo())
                           : r.mensagem().left(60));
    }};

} // namespace

} // namespace tavrin::bench
