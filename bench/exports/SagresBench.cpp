// The SAGRES capture of the executive's managing unit: December with every
// box ticked, and one week of the daily capture, each beside every
// statement it sent (the daily capture's check totals included), run again
// through the raw client, with the peak memory of the runs.
#include "exports/MedidasExportacao.h"
#include "exports/sagres/BalanceteSagres.h"

#include <QFile>

namespace tavrin::bench {

namespace {

const QString kUnidade = QStringLiteral("201001");

std::int64_t linhasEscritas(const QStringList& arquivos)
{
    std::int64_t n = 0;
    for (const QString& a : arquivos) {
        QFile f(a);
        if (f.open(QIODevice::ReadOnly))
            n += f.readAll().count('\n');
    }
    return n;
}

void medir(MedidaExportacao& m, const QString& nome, PedidoBalancete p)
{
    const auto gerador = criarGeradorSagres({&m.banco, p.competencia, p.unidadeGestora});
    zerarPico();
    const long antes = picoKiB();
    ResultadoBalancete r;
    const RodadaMedida rodada = medirRodada(m, [&] { r = gerarBalanceteSagres(m.banco, *gerador, p, {}); });
    const double trabalho = rodada.ms;
    const long pico = std::max(antes, picoKiB());
    const std::int64_t linhas = linhasEscritas(r.arquivos);
    m.linha(nome, trabalho, rodada.piso.ms,
            QStringLiteral("%1 arquivos, %2 linhas, %3 linhas/s, pico %5 MiB, %6%4")
                .arg(r.arquivos.size())
                .arg(linhas)
                .arg(trabalho > 0 ? double(linhas) * 1000 / trabalho : 0, 0, 'f', 0)
                .arg(r.ok() ? QString() : QStringLiteral(", falhas: ") + r.falhas.join(u"; "))
                .arg(double(pico) / 1024, 0, 'f', 0)
                .arg(rodada.resumo()));
}

const RegistroMedida registro{"SAGRES balancete", [](MedidaExportacao& m) {
                                  PedidoBalancete p;
                                  p.pasta = m.pasta;
                                  p.unidadeGestora = kUnidade;
                                  p.competencia = QStringLiteral("122021");
                                  p.inicio = QDate(2021, 12, 1);
                                  p.fim = QDate(2021, 12, 31);
                                  for (int l = 0; l < int(caixasBalancete().size()); ++l)
                                      p.marcadas.push_back(l);
                                  medir(m, QStringLiteral("SAGRES dezembro, todas as caixas"), p);

                                  // A week of the daily capture: the boxes its preset ticks.
                                  EstadoCaixas e = estadoInicialCaixas(p.competencia);
                                  aplicarDiario(e, true, p.competencia);
                                  p.marcadas.clear();
                                  for (int l = 0; l < int(e.size()); ++l)
                                      if (e[std::size_t(l)].marcada)
                                          p.marcadas.push_back(l);
                                  p.diario = true;
                                  p.inicio = QDate(2021, 12, 6);
                                  p.fim = QDate(2021, 12, 12);
                                  medir(m, QStringLiteral("SAGRES diário, uma semana"), p);
                              }};

} // namespace

} // namespace tavrin::bench
