#include "exports/siai/ValoresSiai.h"

namespace tavrin {

CondicaoSql EscopoSiai::empenhos(const QString& colunaNemp, const QString& colunaOrgao) const
{
    switch (tipo) {
    case TipoGeracaoSiai::ComIncorporacoes:
        break;
    case TipoGeracaoSiai::GrupoTrabalho:
        // Commitment numbers carry the group in their millions.
        return {QStringLiteral(" and %1 > :siaiNempDe and %1 < :siaiNempAte").arg(colunaNemp),
                {{QStringLiteral("siaiNempDe"), std::int64_t(grupo) * 1000000},
                 {QStringLiteral("siaiNempAte"), std::int64_t(grupo + 1) * 1000000}}};
    case TipoGeracaoSiai::UnidadeGestora:
        return {QStringLiteral(" and %1 not in (select codigo from tborgao where incorporado = 'S')").arg(colunaOrgao),
                {}};
    }
    return {};
}

CondicaoSql EscopoSiai::contas(const QString& colunaConta) const
{
    switch (tipo) {
    case TipoGeracaoSiai::ComIncorporacoes:
        break;
    case TipoGeracaoSiai::GrupoTrabalho:
        return {
            QStringLiteral(" and %1 in (select codigo from tbPContas where grupo_conta = :siaiGrupo)").arg(colunaConta),
            {{QStringLiteral("siaiGrupo"), grupo}}};
    case TipoGeracaoSiai::UnidadeGestora:
        return {QStringLiteral(" and %1 in (select codigo from tbPContas where grupo_conta not in "
                               "(select grupo_cont from tborgao where incorporado = 'S'))")
                    .arg(colunaConta),
                {}};
    }
    return {};
}

CondicaoSql EscopoSiai::orgaosDaUnidade(const QString& colunaOrgao) const
{
    if (tipo == TipoGeracaoSiai::ComIncorporacoes)
        return {};
    return {QStringLiteral(" and %1 in (select codigo from tbOrgao where und_gestora = :siaiUnidade)").arg(colunaOrgao),
            {{QStringLiteral("siaiUnidade"), unidade}}};
}

QString ValoresSiai::periodo() const
{
    return QStringLiteral("%1%2").arg(ano, 4, 10, QLatin1Char('0')).arg(bimestre, 2, 10, QLatin1Char('0'));
}

CabecalhoSiai ValoresSiai::cabecalho() const
{
    return {periodo(), tipoArquivo, momento, codigoUnidade, nomeEntidade};
}

ContextoAnexo ValoresSiai::contextoAnexo(db::Database& banco) const
{
    ContextoAnexo c;
    c.cpf = cpfOperador;
    c.competencia = competencia;
    c.ano = competencia.mid(2, 4);
    c.versaoReceita = versaoReceita;
    c.grupoTrabalho = escopo.grupo;
    c.unidadeGestora = unidadeGestora;
    c.parametros = lerParametrosRREO(banco, competencia);
    return c;
}

} // namespace tavrin
