#include "shell/EscopoImpressao.h"

namespace tavrin {

namespace {

// Several conditions of one query may share a value: bind it once. (Not
// named bind: std::bind, found through the std::vector argument, would
// take the call.)
void vincular(db::Params& params, const QString& nome, const db::Value& valor)
{
    for (const auto& p : params)
        if (p.first == nome)
            return;
    params.push_back({nome, valor});
}

const QString kIncorporados = QStringLiteral("(select grupo_cont from tborgao where incorporado = 'S')");

} // namespace

QString EscopoPacote::empenhoGrupo(const QString& nemp, db::Params& params) const
{
    vincular(params, QStringLiteral("escopoInicio"), std::int64_t(grupoTrabalho) * 1000000);
    vincular(params, QStringLiteral("escopoFim"), std::int64_t(grupoTrabalho + 1) * 1000000);
    return QStringLiteral(" and %1 > :escopoInicio and %1 < :escopoFim").arg(nemp);
}

QString EscopoPacote::contas(const QString& coluna, db::Params& params) const
{
    switch (escopo) {
    case EscopoImpressao::Incorporacoes:
        return {};
    case EscopoImpressao::GrupoTrabalho:
        vincular(params, QStringLiteral("escopoGrupo"), grupoTrabalho);
        return QStringLiteral(" and %1 in (select codigo from tbPContas where grupo_conta = :escopoGrupo)").arg(coluna);
    case EscopoImpressao::UG:
        return QStringLiteral(" and %1 in (select codigo from tbPContas where grupo_conta not in %2)")
            .arg(coluna, kIncorporados);
    }
    return {};
}

QString EscopoPacote::grupo(const QString& coluna, db::Params& params) const
{
    switch (escopo) {
    case EscopoImpressao::Incorporacoes:
        return {};
    case EscopoImpressao::GrupoTrabalho:
        vincular(params, QStringLiteral("escopoGrupo"), grupoTrabalho);
        return QStringLiteral(" and %1 = :escopoGrupo").arg(coluna);
    case EscopoImpressao::UG:
        return QStringLiteral(" and %1 not in %2").arg(coluna, kIncorporados);
    }
    return {};
}

QString EscopoPacote::empenho(const QString& nemp, const QString& orgao, db::Params& params) const
{
    switch (escopo) {
    case EscopoImpressao::Incorporacoes:
        return {};
    case EscopoImpressao::GrupoTrabalho:
        return empenhoGrupo(nemp, params);
    case EscopoImpressao::UG:
        return QStringLiteral(" and %1 not in (select codigo from tborgao where incorporado = 'S')").arg(orgao);
    }
    return {};
}

QString EscopoPacote::unidadeGestoraCond(const QString& coluna, db::Params& params) const
{
    switch (escopo) {
    case EscopoImpressao::Incorporacoes:
        return {};
    case EscopoImpressao::GrupoTrabalho:
        vincular(params, QStringLiteral("escopoUG"), unidadeGestora);
        return QStringLiteral(" and %1 = :escopoUG").arg(coluna);
    case EscopoImpressao::UG:
        return QStringLiteral(" and %1 not in (select und_gestora from tborgao where incorporado = 'S')").arg(coluna);
    }
    return {};
}

EscopoPacote escopoUltimaAtualizacao(int ultimaAtualizacao, int grupoTrabalho, const QString& unidadeGestora)
{
    EscopoPacote e;
    e.escopo = ultimaAtualizacao == 99   ? EscopoImpressao::Incorporacoes
               : ultimaAtualizacao == 98 ? EscopoImpressao::UG
                                         : EscopoImpressao::GrupoTrabalho;
    e.grupoTrabalho = grupoTrabalho;
    e.unidadeGestora = unidadeGestora;
    return e;
}

} // namespace tavrin
