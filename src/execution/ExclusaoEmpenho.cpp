#include "execution/ExclusaoEmpenho.h"
#include "execution/Gravacao.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "execution/Empenho.h"
#include "execution/Liquidacao.h"

namespace tavrin {

namespace {

const QString kSqlLerExclusao = QStringLiteral(R"(
select NDESP, SUBELEMENTO, DATA, DATACAD from TBEMPENHO where NEMP = :nemp and MMAA = :mmaa)");
// Dependents first: payments, liquidation reversals, liquidations, annulments.
const QString kSqlExcluirCaixa = QStringLiteral(R"(delete from TBCAIXA where NEMP = :nemp)");
const QString kSqlExcluirEstornoLiq = QStringLiteral(R"(delete from TBESTORNOLIQ where EMPENHO = :nemp)");
const QString kSqlExcluirLiquidacao = QStringLiteral(R"(delete from TBLIQUIDACAO where EMPENHO = :nemp)");
const QString kSqlExcluirAnulacoesDoEmpenho = QStringLiteral(R"(delete from TBESTORNOEMP where EMPENHO = :nemp)");
const QString kSqlExcluirEmpenho = QStringLiteral(R"(delete from TBEMPENHO where NEMP = :nemp)");

const QString kSqlNumerosDoBloco = QStringLiteral(R"(
select NEMP, DATA from TBEMPENHO where MMAA = :mmaa and NEMP > :base and NEMP < :teto order by NEMP)");

} // namespace

ContextoExclusaoEmpenho ContextoExclusaoEmpenho::atual()
{
    const auto& x = ctx();
    return {x.CompetenciaAtual, x.DataSessao, x.DataEnvioTCE};
}

bool exclusaoLevaDependentes(const QString& ndesp, const QString& subelemento)
{
    static const QStringList folha{"01", "03", "04", "05", "11", "16", "34"};
    const QString elemento = ndesp.mid(4, 2);
    return folha.contains(elemento) || (elemento == u"08" && subelemento != u"099");
}

bool excluirEmpenho(db::Database& banco, int nemp, const ContextoExclusaoEmpenho& c)
{
    db::Query q(banco);
    q.setSql(kSqlLerExclusao);
    q.bind({{"nemp", nemp}, {"mmaa", c.competencia}});
    q.open();
    const QDate envio = QDate::fromString(c.dataEnvioTCE.trimmed(), kFormatoData);
    if (q.isEmpty() || (envio.isValid() && q.field(QStringLiteral("DATA")).asDate() <= envio)) {
        ui().error(kMsgEmpenhoEnviadoTCE);
        return false;
    }
    if (q.field(QStringLiteral("DATACAD")).asDate().toString(kFormatoData) != c.dataSessao) {
        ui().error(msgExclusaoSoNoDia(c.dataSessao));
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmaDelecaoEmpenho))
        return false;
    const bool dependentes = exclusaoLevaDependentes(q.field(QStringLiteral("NDESP")).asString(),
                                                     q.field(QStringLiteral("SUBELEMENTO")).asString().trimmed());
    try {
        banco.atomically([&](db::Transaction& t) {
            const db::Params p{{"nemp", nemp}};
            if (dependentes)
                for (const QString* sql : {&kSqlExcluirCaixa, &kSqlExcluirEstornoLiq, &kSqlExcluirLiquidacao,
                                           &kSqlExcluirAnulacoesDoEmpenho})
                    banco.execute(*sql, p, &t);
            banco.execute(kSqlExcluirEmpenho, p, &t);
        });
    } catch (const db::DbError&) {
        ui().warning(kMsgEmpenhoComReferencia, kCaptionSistema);
        return false;
    }
    return true;
}

QStringList numeracaoEmBranco(db::Database& banco, int grupo, const QString& competencia)
{
    db::Query q(banco);
    q.setSql(kSqlNumerosDoBloco);
    q.bind({{"mmaa", competencia}, {"base", qint64(grupo) * 1000000}, {"teto", qint64(grupo + 1) * 1000000}});
    q.open();
    QStringList linhas;
    qint64 esperado = -1;
    for (q.first(); !q.eof(); q.next()) {
        const qint64 n = q.field(QStringLiteral("NEMP")).asInteger();
        if (esperado < 0)
            esperado = n;
        const QString data = q.field(QStringLiteral("DATA")).asDate().toString(kFormatoData);
        for (; esperado < n; ++esperado)
            linhas << QStringLiteral("Empenho: ") + CompletarZeros(esperado, 7) + QStringLiteral("    Data: ") + data;
        esperado = n + 1;
    }
    return linhas;
}

std::optional<int> pedirNumeroEmpenho()
{
    for (;;) {
        const auto r = ui().input(kCaptionSistema, kPromptNumeroEmpenho, QStringLiteral("0"));
        if (!r)
            return std::nullopt;
        bool ok = false;
        const int n = r->trimmed().toInt(&ok);
        if (ok && n > 0)
            return n;
    }
}

} // namespace tavrin
