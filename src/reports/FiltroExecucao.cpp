/*
 * Turns the launcher's typed filters into SQL fragments and the values bound to them. Each
 * condition builder returns text beginning with " and ", or an empty string when it has nothing to
 * restrict, so the caller appends it to a query that already has a where clause. The matching
 * values go into the caller's params in the same call, so text and params must be used together.
 * Parameter names are fixed, so calling the same builder twice for one query would add the same
 * names again.
 */
#include "reports/FiltroExecucao.h"

#include "shell/ListaCodigos.h"

namespace tavrin {

namespace {

// Column names cannot be bound as parameters, so condicaoCampo puts a field name into the SQL only
// if it appears here, in this exact case.
const QStringList kColunasCampo{"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE", "SUBELEMENTO"};

} // namespace

QString FiltroExecucao::dataInicialPeriodo() const
{
    return inicio.toString(QStringLiteral("dd/MM/yyyy"));
}

QString FiltroExecucao::dataFinalPeriodo() const
{
    return fim.toString(QStringLiteral("dd/MM/yyyy"));
}

QString FiltroExecucao::linhaPeriodo(const QString& ligacao) const
{
    return QStringLiteral("PERÍODO: ") + dataInicialPeriodo() + ligacao + dataFinalPeriodo();
}

// Fills both columns because the scopes differ: the work group scope tests the number, the UG
// scope the órgão.
ColunasEscopo ColunasEscopo::deEmpenho(const QString& numero, const QString& orgao)
{
    ColunasEscopo c;
    c.numeroEmpenho = numero;
    c.orgao = orgao;
    return c;
}

ColunasEscopo ColunasEscopo::deOrgao(const QString& orgao)
{
    ColunasEscopo c;
    c.orgao = orgao;
    return c;
}

ColunasEscopo ColunasEscopo::deConta(const QString& conta, const QString& contaFiltro, const QString& chave)
{
    ColunasEscopo c;
    c.conta = conta;
    c.contaFiltro = contaFiltro;
    c.chaveFiltro = chave;
    return c;
}

// Group 3 gives 3000000 here and 4000000 from fimBlocoGrupo; strict comparisons then admit 3000001
// to 3999999.
std::int64_t inicioBlocoGrupo(int grupo)
{
    return std::int64_t(grupo) * 1000000;
}

std::int64_t fimBlocoGrupo(int grupo)
{
    return std::int64_t(grupo + 1) * 1000000;
}

// Uses a single column per scope, the first one filled in: number, órgão, then account for a work
// group; órgão, then account for UG. With none filled in, the scope adds no restriction.
QString condicaoEscopo(EscopoImpressao escopo, int grupoTrabalho, const ColunasEscopo& c, db::Params& params)
{
    QString sql;
    switch (escopo) {
    case EscopoImpressao::Incorporacoes:
        break;
    case EscopoImpressao::GrupoTrabalho:
        if (!c.numeroEmpenho.isEmpty()) {
            sql += QStringLiteral(" and %1 > :escopoInicio and %1 < :escopoFim").arg(c.numeroEmpenho);
            params.push_back({QStringLiteral("escopoInicio"), inicioBlocoGrupo(grupoTrabalho)});
            params.push_back({QStringLiteral("escopoFim"), fimBlocoGrupo(grupoTrabalho)});
        } else if (!c.orgao.isEmpty()) {
            sql +=
                QStringLiteral(" and %1 in (select codigo from tborgao where grupo_cont = :escopoGrupo)").arg(c.orgao);
            params.push_back({QStringLiteral("escopoGrupo"), grupoTrabalho});
        } else if (!c.conta.isEmpty()) {
            sql += QStringLiteral(" and %1 in (select codigo from tbPContas where grupo_conta = :escopoGrupo)")
                       .arg(c.conta);
            params.push_back({QStringLiteral("escopoGrupo"), grupoTrabalho});
        }
        break;
    case EscopoImpressao::UG:
        if (!c.orgao.isEmpty())
            sql += QStringLiteral(" and %1 not in (select codigo from tborgao where incorporado = 'S')").arg(c.orgao);
        else if (!c.conta.isEmpty())
            sql += QStringLiteral(" and %1 in (select codigo from tbPContas where grupo_conta not in "
                                  "(select grupo_cont from tborgao where incorporado = 'S'))")
                       .arg(c.conta);
        break;
    }
    return sql;
}

QString condicaoEscopo(const FiltroExecucao& f, const ColunasEscopo& c, db::Params& params)
{
    QString sql = condicaoEscopo(f.escopo, f.grupoTrabalho, c, params);
    // Filter 01 is independent of the scope, so it applies even where the scope adds nothing.
    if (!c.contaFiltro.isEmpty() && !f.conta.trimmed().isEmpty()) {
        // A code with anything but digits matches no account.
        bool numero = false;
        const int conta = f.conta.trimmed().toInt(&numero);
        // "0123" binds 123, while "12a" or a number too large for int binds -1.
        params.push_back({QStringLiteral("escopoConta"), numero ? conta : -1});
        if (c.chaveFiltro.isEmpty())
            sql += QStringLiteral(" and %1 = :escopoConta").arg(c.contaFiltro);
        else
            sql += QStringLiteral(" and (%1 = :escopoConta or %2 = :escopoConta)").arg(c.contaFiltro, c.chaveFiltro);
    }
    return sql;
}

QString condicaoCampo(const std::optional<FiltroExtrato>& filtro, const QString& alias, db::Params& params)
{
    if (!filtro || !kColunasCampo.contains(filtro->campo) || filtro->codigo.isEmpty())
        return {};
    const QString coluna = alias.isEmpty() ? filtro->campo : alias + QLatin1Char('.') + filtro->campo;
    if (filtro->campo == QLatin1String("NDESP")) {
        // NDESP is matched by prefix: code "3390" binds "3390%", which also finds the longer codes
        // under it.
        params.push_back({QStringLiteral("campoCodigo"), filtro->codigo + QLatin1Char('%')});
        return QStringLiteral(" and %1 like %2").arg(coluna, TextoLivre(QStringLiteral("campoCodigo")));
    }
    params.push_back({QStringLiteral("campoCodigo"), filtro->codigo});
    return QStringLiteral(" and %1 = %2").arg(coluna, TextoLivre(QStringLiteral("campoCodigo")));
}

// Adds both conditions even when the fields are blank, so a caller that treats these filters as
// optional must test them first. The number is trimmed, the modality bound as it stands.
QString condicaoLicitacao(const FiltroExecucao& f, const QString& alias, db::Params& params)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    params.push_back({QStringLiteral("numeroLicitacao"), f.numeroLicitacao.trimmed()});
    params.push_back({QStringLiteral("modalidadeLicitacao"), f.modalidadeLicitacao});
    return QStringLiteral(" and %1numerolici = %2 and %1tplici = %3")
        .arg(a, TextoLivre(QStringLiteral("numeroLicitacao")), TextoLivre(QStringLiteral("modalidadeLicitacao")));
}

bool anoFiltroValido(const QString& ano)
{
    // Only the length is tested, not whether the characters are digits.
    return ano.isEmpty() || ano.size() == 4;
}

} // namespace tavrin
