// contas_anuais.xml on the measured year, its DCASP statements computed
// first (the journal, the trial balances and the five statements, not
// timed): each block beside the raw read of the statement rows it carries,
// and the whole file beside every statement it sent, run again through the
// raw client.
#include "AnoMedido.h"
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/TravaPlanoContas.h"
#include "exports/siai/xml/ContasAnuaisXML.h"
#include "statements/dcasp/DemonstracoesDCASP.h"

#include <QElapsedTimer>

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

// The statement each block reads (0: none).
int relatorioDoBloco(const char* elemento)
{
    const std::string e(elemento);
    return e == "anexo12" ? 1 : e == "anexo14" ? 3 : e == "anexo15" ? 4 : e == "anexo18" ? 5 : 0;
}

const RegistroMedida kContasAnuais{
    "SIAI contas_anuais.xml", [](MedidaExportacao& m) {
        calcularDemonstracoes(m.banco);
        const ParametrosContasAnuais p{m.pasta, 2021, {}, kOperadorXML, QStringLiteral("bench"), QString()};
        ContextoContasAnuais c{m.banco, p};
        double pisoTotal = 0;
        for (const BlocoContasAnuais& b : blocosContasAnuais()) {
            const int relatorio = relatorioDoBloco(b.elemento);
            if (!b.escrever || !relatorio)
                continue;
            pugi::xml_document doc;
            QElapsedTimer t;
            t.start();
            b.escrever(c, doc.append_child(b.elemento));
            const double trabalho = ms(t);
            const double chao =
                piso(m.caminhoBanco, {"select TIPO, SEQUENCIA, REFERENCIA1, REFERENCIA2, DESC1, VALOR01, "
                                      "VALOR02, VALOR03, VALOR04, VALOR05 from TBREL_CONTABIL where "
                                      "RELATORIO = " +
                                      std::to_string(relatorio)});
            pisoTotal += chao;
            m.linha(QString::fromLatin1(b.elemento), trabalho, chao);
        }
        // The whole file beside every statement it sent, run again through the raw client.
        const RodadaMedida r = medirRodada(m, [&] {
            const ResultadoContasAnuais x = GerarXMLContasAnuais(m.banco, p);
            if (!x.ok)
                throw std::runtime_error(x.falhas.join(u'\n').toStdString());
        });
        m.linha(QStringLiteral("contas_anuais.xml"), r.ms, r.piso.ms,
                QStringLiteral("%1; linhas dos blocos lidas cruas: %2 ms").arg(r.resumo()).arg(pisoTotal, 0, 'f', 0));
    }};

} // namespace

} // namespace tavrin::bench
