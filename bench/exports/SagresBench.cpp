// The SAGRES capture of the executive's managing unit: December with every
// box ticked, and one week of the daily capture, each beside the bare
// reading of the same rows (the commitment, annulment, liquidation and
// treasury selects; the daily capture also reads the check totals' grouped
// sums of every date up to its end, read raw with the same values), with
// the peak memory of the run.
#include "ClienteCru.h"
#include "Medicao.h"
#include "exports/MedidasExportacao.h"
#include "exports/sagres/BalanceteSagres.h"
#include "exports/sagres/ConferenciaSagres.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace tavrin::bench {

namespace {

const QString kUnidade = QStringLiteral("201001");

// The rows the movement files read: the unit's commitments, annulments,
// liquidations and their reversals, and the competência's treasury rows.
std::vector<std::string> selectsDoPeriodo(const QString& competencia, const QDate& inicio, const QDate& fim)
{
    const QString dia = inicio.isValid() ? QStringLiteral(" and %2 between '%1' and '%3'") : QString();
    std::vector<std::string> s;
    for (const auto& [tabela, colunaDia, ordem] :
         {std::tuple{"TBEMPENHO", "e.DATA", "e.NEMP"}, std::tuple{"TBESTORNOEMP", "e.DATA", "e.CODIGO"},
          std::tuple{"TBLIQUIDACAO", "e.DATA", "e.CODIGO"}, std::tuple{"TBESTORNOLIQ", "e.DATA", "e.CODIGO"}}) {
        QString sql = QStringLiteral("select e.* from %1 e where e.MMAA = '%2' and e.ORGAO in (select CODIGO from "
                                     "TBORGAO where UND_GESTORA = '%3')")
                          .arg(QString::fromLatin1(tabela), competencia, kUnidade);
        if (!dia.isEmpty())
            sql += dia.arg(inicio.toString(u"yyyy-MM-dd"), QString::fromLatin1(colunaDia), fim.toString(u"yyyy-MM-dd"));
        s.push_back((sql + QStringLiteral(" order by ") + QString::fromLatin1(ordem)).toStdString());
    }
    QString caixa = QStringLiteral("select e.* from TBCAIXA e where e.MMAA = '%1'").arg(competencia);
    if (!dia.isEmpty())
        caixa += dia.arg(inicio.toString(u"yyyy-MM-dd"), QStringLiteral("e.DATAMOV"), fim.toString(u"yyyy-MM-dd"));
    s.push_back((caixa + QStringLiteral(" order by e.NEMP, e.ID")).toStdString());
    return s;
}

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
    QElapsedTimer t;
    t.start();
    const ResultadoBalancete r = gerarBalanceteSagres(m.banco, *gerador, p, {});
    const double trabalho = ms(t);
    const long pico = std::max(antes, picoKiB());
    const std::int64_t linhas = linhasEscritas(r.arquivos);
    double chao = 0;
    if (p.diario) {
        std::vector<SelectCru> leituras;
        for (const std::string& sql : selectsDoPeriodo(p.competencia, p.inicio, p.fim))
            leituras.push_back({sql, {}});
        for (const auto& [sql, valores] : leiturasConferenciaSagres({p.unidadeGestora, p.operador, p.inicio, p.fim}))
            leituras.push_back(selectCru(sql, valores));
        chao = pisoCru(m.caminhoBanco, leituras).ms;
    } else {
        chao = piso(m.caminhoBanco, selectsDoPeriodo(p.competencia, {}, {}));
    }
    m.linha(nome, trabalho, chao,
            QStringLiteral("%1 arquivos, %2 linhas, %3 linhas/s, pico %5 MiB%4")
                .arg(r.arquivos.size())
                .arg(linhas)
                .arg(trabalho > 0 ? double(linhas) * 1000 / trabalho : 0, 0, 'f', 0)
                .arg(r.ok() ? QString() : QStringLiteral(", falhas: ") + r.falhas.join(u"; "))
                .arg(double(pico) / 1024, 0, 'f', 0));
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
