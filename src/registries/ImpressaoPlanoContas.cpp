/*
 * Builds the chart-of-accounts printouts by running a query, copying its result into a row source
 * in memory and handing that to a report layout. The PCASP and RPPS listings share one layout, so
 * their queries answer the same column names; the side-by-side listing and the bank-account
 * listing have layouts of their own. The bank-account rows are put together in code, because each
 * account is followed by a varying number of revenues and funding sources. Nothing is written to
 * the database, and the reports are returned without being shown.
 */
#include "registries/ImpressaoPlanoContas.h"

#include "core/Contexto.h"
#include "registries/VersoesExercicio.h"

#include "core/Interaction.h"
#include "db/Query.h"
#include "kit/Mascaras.h"
#include "registries/TQrRelPlanoDeContas.h"
#include "registries/TQrRelRelacionamento_STN_com_MPS.h"
#include "registries/TQr_Rel_Conta.h"

namespace tavrin {

namespace {

// The left join keeps a chart entry that has no account in TBPCONTAS: it gives one row whose
// account columns are null. An entry with three accounts gives three rows, kept together by the
// order. The aliases CODCONTA and DESCPCONTAS separate the two CODIGO and DESCRICAO columns.
const QString kSqlPlanoPCASP = QStringLiteral(R"(
select c.CODIGO CODCONTA, c.DESCRICAO, p.CODIGO, p.DESCRICAO DESCPCONTAS, p.TIPOCONTA, p.TPESPECIAL, p.TRANSFERENCIA
  from TBCONTABIL_PCASP c left join TBPCONTAS p on c.CODIGO = p.CONTABIL_PCASP
 order by c.CODIGO, p.CODIGO)");
// Must answer the same column names as the PCASP query, since both feed TQrRelPlanoDeContas.
const QString kSqlPlanoRPPS = QStringLiteral(R"(
select c.CODCONTA, c.DESCRICAO, p.CODIGO, p.DESCRICAO DESCPCONTAS, p.TIPOCONTA, p.TPESPECIAL, p.TRANSFERENCIA
  from TBCONTABILRPPS c left join TBPCONTAS p on c.CODCONTA = p.CODCONTARPPS
 order by c.CODCONTA, p.CODIGO)");
const QString kSqlRelacionamento = QStringLiteral(R"(select * from TBPCONTAS order by CONTABIL_PCASP, CODIGO)");
const QString kSqlContasBancarias = QStringLiteral(R"(
select CODIGO, DESCRICAO from TBPCONTAS where TIPOCONTA = '1' and ACEITALAN = 'S' order by CODIGO)");
// The description is a subselect limited to one row, so a revenue repeated in TBRECEITA does not
// repeat the link, and a revenue missing from the version still comes out, with a null
// description.
const QString kSqlReceitasConta = QStringLiteral(R"(
select rc.RECEITA, (select first 1 r.DESCR from TBRECEITA r where r.CODIGO = rc.RECEITA and r.VERSAO = :versao) DESCR
  from TBRECEITACONTA rc where rc.CONTA = :conta order by rc.RECEITA)");
const QString kSqlFontesContaImpressao = QStringLiteral(R"(
select t.TPPAGO, (select first 1 f.DESCR from TBFONTE f
                   where f.CODIGO = t.TPPAGO and f.ATIVA = 'S' and f.VERSAO = :versao and f.CODIGO <> '--') DESCR
  from TBTPPAGO t where t.PCONTAS = :conta order by t.TPPAGO)");

const QString kMascaraReceita = QStringLiteral("9.9.9.9.99.9.9.99");

// Column names are taken from the result itself, so an alias changed in the SQL changes the name
// under which the row source offers the value. The rows are copied, and the source no longer needs
// the query after the return.
std::shared_ptr<report::MemoryRowSource> linhas(db::Database& banco, const QString& sql)
{
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    QStringList colunas;
    for (const db::Column& c : q.columns())
        colunas << c.name;
    auto fonte = std::make_shared<report::MemoryRowSource>(colunas);
    for (const auto& r : q.rows())
        fonte->addRow(r);
    return fonte;
}

std::unique_ptr<report::Report> planoDeContas(const QString& titulo, const QString& subtitulo,
                                              std::shared_ptr<report::MemoryRowSource> rows)
{
    auto rel = std::make_unique<TQrRelPlanoDeContas>(titulo, subtitulo);
    rel->setRows(std::move(rows));
    return rel;
}

} // namespace

std::shared_ptr<report::MemoryRowSource> consultaPlanoPCASP(db::Database& banco)
{
    return linhas(banco, kSqlPlanoPCASP);
}
std::shared_ptr<report::MemoryRowSource> consultaPlanoRPPS(db::Database& banco)
{
    return linhas(banco, kSqlPlanoRPPS);
}
std::shared_ptr<report::MemoryRowSource> consultaRelacionamentoSTN_MPS(db::Database& banco)
{
    return linhas(banco, kSqlRelacionamento);
}

// Gives one row per printed text line, not per account: an account with two revenues and one
// source gives three rows that repeat CODIGO and DESCRICAO, revenues first. The two inner queries
// run once for each account.
std::shared_ptr<report::MemoryRowSource> consultaContasBancarias(db::Database& banco)
{
    auto fonte = std::make_shared<report::MemoryRowSource>(QStringList{"CODIGO", "DESCRICAO", "LINHA"});
    db::Query contas(banco);
    contas.setSql(kSqlContasBancarias);
    contas.open();
    for (; !contas.eof(); contas.next()) {
        const db::Value codigo = contas.field("CODIGO");
        const db::Value descricao = contas.field("DESCRICAO");
        QStringList texto;
        db::Query q(banco);
        q.setSql(kSqlReceitasConta);
        q.bind("versao", versaoReceitaDoExercicio()).bind("conta", codigo);
        q.open();
        for (; !q.eof(); q.next())
            texto << QStringLiteral("Receita: ") + aplicarMascara(kMascaraReceita, q.field(0).asString().trimmed()) +
                         QStringLiteral(" - ") + q.field(1).asString();
        // The same query object is reused, so the revenues must have been read to the end before
        // its SQL is replaced.
        q.setSql(kSqlFontesContaImpressao);
        q.bind("versao", versaoFonteDoExercicio()).bind("conta", codigo);
        q.open();
        for (; !q.eof(); q.next()) {
            // A fonte outside the active ones of the version prints its code alone.
            const QString descricao = q.field(1).asString().trimmed();
            texto << QStringLiteral("Fonte: ") + q.field(0).asString().trimmed() +
                         (descricao.isEmpty() ? QString() : QStringLiteral(" - ") + descricao);
        }
        // An account without revenues or sources gets one blank line; otherwise the loop below
        // would add no row and the account would vanish from the listing.
        if (texto.isEmpty())
            texto << QString();
        // Here descricao is the account's description again; the source's variable of the same
        // name ended with the loop above.
        for (const QString& t : texto)
            fonte->addRow({codigo, descricao, t});
    }
    return fonte;
}

std::unique_ptr<report::Report> imprimirPC_PCASP(db::Database& banco)
{
    return planoDeContas(QStringLiteral("PLANO DE CONTAS"), QStringLiteral("PADRÃO - PCASP"),
                         consultaPlanoPCASP(banco));
}

std::unique_ptr<report::Report> imprimirPC_RPPS(db::Database& banco)
{
    return planoDeContas(QStringLiteral("PLANO DE CONTAS RPPS"),
                         QStringLiteral("MINISTÉRIO DA PREVIDÊNCIA, PORTARIAS MPS N° 916/2003 e 095/2007"),
                         consultaPlanoRPPS(banco));
}

std::unique_ptr<report::Report> imprimirPC_Juncao(db::Database& banco)
{
    auto rel = std::make_unique<TQrRelRelacionamento_STN_com_MPS>();
    rel->setRows(consultaRelacionamentoSTN_MPS(banco));
    return rel;
}

std::unique_ptr<report::Report> escolherImpressaoPlanoContas(db::Database& banco)
{
    // The answer is compared as text after trimming, so " 2 " is accepted and "02" is not. Callers
    // have to test the pointer before using the report.
    const QString resposta = ui().inputBox(kCaptionEmissaoPlano, kPromptEmissaoPlano, QStringLiteral("1")).trimmed();
    if (resposta == QStringLiteral("1"))
        return imprimirPC_PCASP(banco);
    if (resposta == QStringLiteral("2"))
        return imprimirPC_RPPS(banco);
    if (resposta == QStringLiteral("3"))
        return imprimirPC_Juncao(banco);
    return nullptr;
}

std::unique_ptr<report::Report> imprimirContasBancarias(db::Database& banco)
{
    auto rel = std::make_unique<TQr_Rel_Conta>();
    rel->setRows(consultaContasBancarias(banco));
    return rel;
}

} // namespace tavrin
