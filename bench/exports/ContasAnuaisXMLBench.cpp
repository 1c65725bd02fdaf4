// contas_anuais.xml on the measured year, its DCASP statements computed
// first (the journal, the trial balances and the five statements, not
// timed): each block that carries a statement's rows, and the whole file,
// beside every statement it sent, run again through the raw client.
#include "AnoMedido.h"
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "execution/TravaPlanoContas.h"
#include "exports/siai/xml/ContasAnuaisXML.h"
#include "statements/dcasp/DemonstracoesDCASP.h"

#include <stdexcept>

namespace tavrin::bench {

namespace {

const Competencia kDezembroXML(12, 2021);
const QString kOperadorXML = QStringLiteral("00000000000");

void calcularDemonstracoes(db::Database& banco)
{
    const ResultadoGeracao g = gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, kDezembroXML);
    if (g.falhou)
        throw std::runtime_error(g.texto.toStdString());
    const UnidadesDiario unidades = unidadesDoDiario(banco);
    GerarBalanceteContabilExercicio(banco, kDezembroXML, kOperadorXML);
    GerarBalanceteContabilConsolidado(banco, kRelatorioBalancete, kDezembroXML, unidades.codigos, kOperadorXML);
    TravaPlanoContas trava(banco);
    if (!trava.obtida())
        throw std::runtime_error("trava do plano de contas ocupada");
    const ResultadoDemonstracoes d =
        GerarDemonstracoesDCASP(banco, trava, {kDezembroXML, unidades.lista, kOperadorXML, nullptr, {}});
    if (!d.falhas.isEmpty())
        throw std::runtime_error(d.falhas.toStdString());
}

// The blocks that carry a statement's rows (the balance sheet, the budget
// and financial balances, the cash flows).
bool lePeloDemonstrativo(const char* elemento)
{
    const std::string e(elemento);
    return e == "anexo12" || e == "anexo14" || e == "anexo15" || e == "anexo18";
}

const RegistroMedida kContasAnuais{"SIAI contas_anuais.xml", [](MedidaExportacao& m) {
                                       calcularDemonstracoes(m.banco);
                                       const ParametrosContasAnuais p{
                                           m.pasta, 2021, {}, kOperadorXML, QStringLiteral("bench"), QString()};
                                       ContextoContasAnuais c{m.banco, p};
                                       for (const BlocoContasAnuais& b : blocosContasAnuais()) {
                                           if (!b.escrever || !lePeloDemonstrativo(b.elemento))
                                               continue;
                                           const RodadaMedida r = medirRodada(m, [&] {
                                               pugi::xml_document doc;
                                               b.escrever(c, doc.append_child(b.elemento));
                                           });
                                           m.linha(QString::fromLatin1(b.elemento), r.ms, r.piso.ms, r.resumo());
                                       }
                                       // The whole file beside every statement it sent, run again through the raw client.
                                       const RodadaMedida r = medirRodada(m, [&] {
                                           const ResultadoContasAnuais x = GerarXMLContasAnuais(m.banco, p);
                                           if (!x.ok)
                                               throw std::runtime_error(x.falhas.join(u'\n').toStdString());
                                       });
                                       m.linha(QStringLiteral("contas_anuais.xml"), r.ms, r.piso.ms, r.resumo());
                                   }};

} // namespace

} // namespace tavrin::bench
