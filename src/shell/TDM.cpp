/*
 * Builds the two long-lived data modules, one on the year database and one on the access database,
 * each on the first call of its accessor. Their members are references to queries and datasets
 * obtained from the DataModule base, so callers of one accessor share the same objects, including
 * whatever SQL was last set on them.
 */
#include "shell/TDM.h"

#include "shell/Bancos.h"

namespace tavrin {

namespace {
const QString kSqlAcesso = QStringLiteral(R"(select * from ACESSO order by ID, CODIGO)");
const QString kSqlOperacao = QStringLiteral(R"(select * from OPERACAO order by nome)");
const QString kSqlAcessoAno = QStringLiteral(R"(select * from ACESSOANO order by ANO, ID_ENTIDADE)");
const QString kSqlAcessoOperador = QStringLiteral(R"(select * from ACESSO_OPERADOR order by cpf_operador, entidade)");
} // namespace

TDM::TDM(db::Database& banco)
    : DataModule(QStringLiteral("DM"), banco),
      MDatabasePrincipal(banco),
      SQLConsulta(query(QStringLiteral("SQLConsulta"))),
      sqlConsultaAux(query(QStringLiteral("sqlConsultaAux"))),
      sqlConsultaGeral(query(QStringLiteral("sqlConsultaGeral")))
{}

// The four lists start with fixed, ordered selects and qrLocaliza with a plain one; the last two
// queries get no SQL here, so their user sets it before opening.
Tdm2::Tdm2(db::Database& banco)
    : DataModule(QStringLiteral("dm2"), banco),
      MDatabaseSenha(banco),
      tbAcesso(dataset(QStringLiteral("tbAcesso"), kSqlAcesso)),
      tbOperacao(dataset(QStringLiteral("tbOperacao"), kSqlOperacao)),
      tbAcessoAno(dataset(QStringLiteral("tbAcessoAno"), kSqlAcessoAno)),
      cdsAcesso_Operador(dataset(QStringLiteral("cdsAcesso_Operador"), kSqlAcessoOperador)),
      qrLocaliza(query(QStringLiteral("qrLocaliza"), QStringLiteral("select * from operacao"))),
      SQLConsulta(query(QStringLiteral("SQLConsulta"))),
      sqlConsultaAux(query(QStringLiteral("sqlConsultaAux")))
{}

TDM& DM()
{
    static TDM instancia(BancoAno());
    return instancia;
}

Tdm2& dm2()
{
    static Tdm2 instancia(BancoAcesso());
    return instancia;
}

} // namespace tavrin
