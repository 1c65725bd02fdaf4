#include "shell/RelacionamentosPCASP.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"

namespace tavrin {

namespace {

const QString kSqlReceitaSemSTN = QStringLiteral(R"(
    select first 1 1 from TBRECEITA
    where CODIGOSTN is null
      and CODIGO in (select CODIGO from TBLOARECEITA where ANOLOA = :ano)
      and VERSAO = :versao)");
const QString kSqlCodigosSemSTN = QStringLiteral(R"(
    select CODIGO, DESCR from TBRECEITA
    where CODIGOSTN is null
      and CODIGO in (select CODIGO from TBLOARECEITA where ANOLOA = :ano)
      and VERSAO = :versao
    order by CODIGO)");
const QString kSqlContasSemPCASP = QStringLiteral(R"(select first 1 1 from TBPCONTAS where CONTABIL_PCASP is null)");
const QString kSqlObrasSemPCASP = QStringLiteral(R"(select first 1 1 from TBOBRA where CONTABIL_PCASP is null)");
const QString kSqlBensSemPCASP = QStringLiteral(R"(select first 1 1 from TBBENS where CONTABIL_PCASP is null)");

} // namespace

QString linhaReceitaSemSTN(const QString& codigo, const QString& descricao, const QString& versaoReceita)
{
    return QStringLiteral("   ") + codigo + QStringLiteral(" - ") + descricao +
           QStringLiteral(": informe o seu \"Código STN/TCE\" em Tabelas, \"Receita Orçamentária\" (versão ") +
           versaoReceita + QStringLiteral(");");
}

QString VerificarRelacionamentosPCASP(db::Database& banco, int ano, const QString& versaoReceita)
{
    struct Verificacao {
        const QString& sql;
        db::Params params;
        const QString& linha;
    };
    const Verificacao verificacoes[] = {
        {kSqlReceitaSemSTN, {{"ano", QString::number(ano)}, {"versao", versaoReceita.toInt()}}, kMsgReceitaSemSTN},
        {kSqlContasSemPCASP, {}, kMsgContasSemPCASP},
        {kSqlObrasSemPCASP, {}, kMsgObrasSemPCASP},
        {kSqlBensSemPCASP, {}, kMsgBensSemPCASP},
    };
    QString texto;
    for (const Verificacao& v : verificacoes) {
        if (banco.value(v.sql, v.params).isNull())
            continue;
        texto += v.linha + u'\r';
        if (&v.linha == &kMsgReceitaSemSTN) {
            db::Query q(banco);
            q.setSql(kSqlCodigosSemSTN);
            q.bind(v.params);
            q.open();
            for (; !q.eof(); q.next())
                texto += linhaReceitaSemSTN(q.field(0).asString().trimmed(), q.field(1).asString().trimmed(),
                                            versaoReceita) +
                         u'\r';
        }
    }
    if (!texto.isEmpty())
        texto += kMsgFacaRelacionamentos;
    return texto;
}

QString VerificarRelacionamentosPCASP(db::Database& banco)
{
    const ContextoTrabalho& c = ctx();
    // The year is characters 3-6 of the MMAAAA competência.
    return VerificarRelacionamentosPCASP(banco, c.CompetenciaAtual.mid(2, 4).toInt(), c.VersaoReceita);
}

} // namespace tavrin
