// SIAI annex 14 of 2019 and its people file for a bimester of the measured
// year: the generator whole beside every statement it sent, run again
// through the raw client, with its reading and its writing apart.
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/Anexo14EmpenhosPagamentos.h"
#include "exports/siai/MolduraSiai.h"

#include <QElapsedTimer>

namespace tavrin::bench {

namespace {

// A middle bimester of the year, scoped to the managing unit.
ValoresSiai valoresAnexo14(const MedidaExportacao& m)
{
    ValoresSiai v = valoresBenchSiai(m);
    v.bimestre = 3;
    v.competencia = QStringLiteral("062021");
    v.unidadeGestora = QStringLiteral("201001");
    v.escopo.unidade = v.codigoUnidade;
    return v;
}

const RegistroMedida anexo14{"SIAI A14_ 2019", [](MedidaExportacao& m) {
                                 const ValoresSiai v = valoresAnexo14(m);
                                 const QString arquivo = arquivoAnexoSiai(m.pasta, QStringLiteral("A14_"), v.periodo());
                                 const RodadaMedida r = medirRodada(
                                     m, [&] { GerarSIAI_Anexo14_EmpenhosPagamentos_2019(m.banco, v, arquivo); });
                                 QElapsedTimer t;
                                 t.start();
                                 const MovimentoAnexo14 mov = lerMovimentoAnexo14(m.banco, v);
                                 const double msLeitura = ms(t);
                                 t.restart();
                                 escreverAnexo14(arquivo, v, 2019, mov, {});
                                 const double msEscrita = ms(t);
                                 m.linha(QStringLiteral("A14_ e PES_ (bimestre 03)"), r.ms, r.piso.ms,
                                         QStringLiteral("%1; leitura %2 ms, escrita A14_ %3 ms (%4 empenhos, %5 "
                                                        "liquidações, %6 pagamentos)")
                                             .arg(r.resumo())
                                             .arg(msLeitura, 0, 'f', 0)
                                             .arg(msEscrita, 0, 'f', 0)
                                             .arg(mov.empenhos.size())
                                             .arg(mov.liquidacoes.size())
                                             .arg(mov.pagamentos.size()));
                             }};

} // namespace

} // namespace tavrin::bench
