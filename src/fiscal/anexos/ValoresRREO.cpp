/*
 * Keeps one program-wide set of hand-over figures, tied to the open year database, work unit and
 * exercise year. Reads and records pass through valores(), which empties the set when that key
 * changes; the periods live in the same set, so figures and their records vanish together.
 */
#include "fiscal/anexos/ValoresRREO.h"

#include "core/Contexto.h"
#include "fiscal/anexos/MolduraAnexo.h"

namespace tavrin {

namespace {

QString entidadeAberta()
{
    // The separator keeps neighbouring parts from running together: 1 and 23 would otherwise equal
    // 12 and 3.
    return ctx().CaminhoBancoExercicio + u'|' + QString::number(ctx().IdUnidade) + u'|' + ctx().AnoExercicio;
}

} // namespace

ValoresRREO& SessaoEmissaoRREO::valores()
{
    const QString entidade = entidadeAberta();
    if (entidade != entidade_) {
        valores_ = {};
        entidade_ = entidade;
    }
    return valores_;
}

void SessaoEmissaoRREO::aoAbrirEmissao()
{
    ValoresRREO& v = valores();
    const auto indicadores2021 = v.anexoVIII.ValorMDEAnexoVIII_2021;
    v.anexoVIII = {};
    v.anexoVIII.ValorMDEAnexoVIII_2021 = indicadores2021;
    v.anexoXII = {};
    // The records go with the figures; otherwise doPeriodo would report the zeros as computed.
    v.periodos.erase(kRelatorioAnexoVIII);
    v.periodos.erase(kRelatorioAnexoXII);
}

void SessaoEmissaoRREO::antesDoAnexoII()
{
    valores().anexoII = {};
    valores().periodos.erase(kRelatorioAnexoII);
}

void SessaoEmissaoRREO::zerar()
{
    valores_ = {};
    entidade_ = entidadeAberta();
}

void SessaoEmissaoRREO::registrar(int relatorio, const ContextoAnexo& c)
{
    valores().periodos[relatorio] = periodoDosValores(c);
}

bool SessaoEmissaoRREO::doPeriodo(int relatorio, const ContextoAnexo& c)
{
    const auto& periodos = valores().periodos;
    const auto it = periodos.find(relatorio);
    // A code with no record gives false.
    return it != periodos.end() && it->second == periodoDosValores(c);
}

QString periodoDosValores(const ContextoAnexo& c)
{
    return c.competencia + u'|' + c.parametros.texto(QStringLiteral("BM_FIM")) + u'|' +
           c.parametros.texto(QStringLiteral("AN_FIM"));
}

SessaoEmissaoRREO& sessaoRREO()
{
    static SessaoEmissaoRREO sessao;
    return sessao;
}

} // namespace tavrin
