#include "statements/dcasp/AtualizacaoMCASP.h"

#include "accounting/balancete/AtualizacaoBalancete.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "shell/ListaCodigos.h"

#include <exception>

namespace tavrin {

namespace {

struct Desmarcar {
    const std::function<void()>& desmarcar;
    ~Desmarcar()
    {
        if (desmarcar)
            desmarcar();
    }
};

// Journal lines of the units up to the end of the period (month 00, the opening, included).
const QString kSqlLinhasDiario =
    QStringLiteral("select count(*) from TBLANCONTABIL where MMAA <= :fim and UND_GESTORA in (%1)");

bool temLancamentos(db::Database& banco, const QString& fim, const QStringList& unidades)
{
    db::Params params{{"fim", fim}};
    const QString marcadores = MarcadoresDaLista(QStringLiteral("ug"), unidades, params);
    return banco.value(kSqlLinhasDiario.arg(marcadores), params).asInteger() > 0;
}

// Statements summed over a journal without a line of the units would print
// every line at zero as if the units owned nothing: none is written, the
// stored ones go (their prints say there is no movement) and the update says
// why.
QString semLancamentos(db::Database& banco, db::Database* anterior, const Competencia& competencia,
                       const ResultadoAtualizacaoBalancete& r)
{
    const QStringList& unidades = r.unidades;
    if (temLancamentos(banco, competencia.mmaaaa(), unidades))
        return {};
    if (anterior && temLancamentos(*anterior, QStringLiteral("12%1").arg(competencia.ano() - 1), unidades))
        return {};
    banco.atomically([&](db::Transaction& t) {
        for (const DemonstracaoDCASP& d : demonstracoesDCASP())
            banco.execute(QStringLiteral("delete from TBREL_CONTABIL where RELATORIO = :relatorio"),
                          {{"relatorio", d.relatorio}}, &t);
    });
    // Advice to answer S only to whom did not: after a rebuild it would change nothing.
    const QString& texto = !r.lancamentosGerados ? kMsgDemonstracoesSemLancamentos
                           : r.geracaoFalhou     ? kMsgDemonstracoesGeracaoFalhou
                                                 : kMsgDemonstracoesSemLancamentosGerados;
    return texto.arg(RotuloUnidades(unidades), competencia.mmBarraAaaa()) + QLatin1Char('\r');
}

} // namespace

SituacaoAtualizacaoMCASP AtualizarInformacoesMCASP(db::Database& banco, const Competencia& competencia,
                                                   const QString& operador, const PassosAtualizacaoMCASP& passos)
{
    const Desmarcar desmarcar{passos.desmarcar};
    PassosAtualizacaoBalancete p;
    p.espera = passos.espera;
    p.escolherUnidades = passos.escolherUnidades;
    p.mensagemOcupado = kMsgSemPermissaoRelatorios;
    p.unidadesAntes = true;
    p.reunirFalhas = true;
    p.exercicioAnterior = true;
    p.sobTrava = [&](const TravaPlanoContas& trava, db::Database* anterior, const ResultadoAtualizacaoBalancete& r) {
        if (const QString vazio = semLancamentos(banco, anterior, competencia, r); !vazio.isEmpty())
            return vazio;
        ParametrosDemonstracoes d{competencia, r.codigosSelecionados, operador, anterior, passos.gancho};
        return GerarDemonstracoesDCASP(banco, trava, d).falhas;
    };
    ResultadoAtualizacaoBalancete r;
    try {
        r = AtualizarBalanceteContabil(banco, competencia, operador, p);
    } catch (const std::exception& e) {
        // The lock and the wait form are already given back; the statements
        // keep the rows of the last complete update.
        ui().error(QString::fromUtf8(e.what()));
        return SituacaoAtualizacaoMCASP::Falhou;
    }
    switch (r.situacao) {
    case SituacaoAtualizacaoBalancete::Ocupado:
        return SituacaoAtualizacaoMCASP::Ocupado;
    case SituacaoAtualizacaoBalancete::Cancelado:
        return SituacaoAtualizacaoMCASP::Cancelado;
    case SituacaoAtualizacaoBalancete::Recusado: // not asked for: the statements say the refusal themselves
        return SituacaoAtualizacaoMCASP::Falhou;
    case SituacaoAtualizacaoBalancete::Atualizado:
        break;
    }
    if (!r.falhas.isEmpty())
        ui().message(kCaptionSistema, r.falhas, MsgIcon::Warning);
    ui().message(kCaptionSistema, kMsgAtualizacaoConcluida, MsgIcon::Question);
    return SituacaoAtualizacaoMCASP::Atualizado;
}

} // namespace tavrin
