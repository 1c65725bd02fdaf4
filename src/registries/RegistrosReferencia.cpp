#include "registries/RegistrosReferencia.h"

#include "core/Contexto.h"
#include "core/Mensagens.h"
#include "db/DbError.h"
#include "registries/Registry.h"
#include "registries/RegistrosOrcamento.h"
#include "registries/RegistrosPlano.h"

namespace tavrin {

namespace {

const QString kSqlGrupoEmUso = QStringLiteral(R"(select count(*) from TBPCONTAS where GRUPOPCASP = :codigo)");
const QString kSqlTipoEmUso = QStringLiteral(R"(
select (select count(*) from TBLIQUIDACAO where TIPO_NF = :codigo)
     + (select count(*) from TBLIQUIDACAO_RP where TIPO_NF = :codigo) from RDB$DATABASE)");

// A row the database would keep (no key points at these lists) is refused
// as a referenced one: the delete stops inside its transaction.
void recusarEmUso(Registry& r, db::Transaction& t, const QString& sql, const db::Value& codigo, const QString& msg)
{
    if (r.banco().value(sql, {{QStringLiteral("codigo"), codigo}}, &t).asInteger() > 0)
        throw db::DbError(msg);
}

} // namespace

RegistryDef registroGrupoPcasp()
{
    RegistryDef d = registroBase(QStringLiteral("TFrmCadGrupoPCASP"), QStringLiteral("Cadastro de Grupo PCASP"),
                                 QStringLiteral("Grupo PCASP"), QStringLiteral("TBGRUPOPCASP"),
                                 QStringLiteral("cdsTBGrupoPCASP"), 5, kMsgGrupoPcaspEmUso);
    d.descricao = QStringLiteral("DESCRICAO");
    d.codigoDigitos = true;
    d.carimbos = false;
    d.sqlBusca = QStringLiteral("select * from TBGRUPOPCASP where DESCRICAO starting with :texto order by DESCRICAO");
    d.grade = {{"CODIGO", "Código", {}}, {"DESCRICAO", "Descrição", {}}};
    d.campos = {campoRegistro("CODIGO", "Código*", Entrada::Digitos, 5),
                campoRegistro("DESCRICAO", "Descrição*", Entrada::Maiuscula, 50)};
    d.valido = [](Registry& r) { return r.texto("CODIGO").size() == 5 && !r.texto("DESCRICAO").isEmpty(); };
    d.excluirJunto = [](Registry& r, db::Transaction& t) {
        recusarEmUso(r, t, kSqlGrupoEmUso, r.texto(QStringLiteral("CODIGO")), kMsgGrupoPcaspEmUso);
    };
    d.aposRecusa = RegistryDef::AposRecusa::SoMensagem;
    return d;
}

RegistryDef registroTipoNotaFiscal()
{
    RegistryDef d =
        registroInteiro(QStringLiteral("TFrmCadTipoNF"), QStringLiteral("Cadastro de Tipo de Documento Fiscal"),
                        QStringLiteral("Tipo de Documento Fiscal"), QStringLiteral("TBTIPO_NF"),
                        QStringLiteral("cdsTBTipoNF"), QStringLiteral("00"), kMsgTipoNotaFiscalEmUso);
    d.carimbos = false;
    d.sqlLista = QStringLiteral("select * from TBTIPO_NF where UF = :uf order by CODIGO");
    d.sqlBusca =
        QStringLiteral("select * from TBTIPO_NF where UF = :uf and DESCRICAO starting with :texto order by DESCRICAO");
    d.sqlDuplicado = QStringLiteral("select count(*) from TBTIPO_NF where CODIGO = :codigo and UF = :uf");
    d.parametros = [](Registry&) { return db::Params{{QStringLiteral("uf"), ufTiposNotaFiscal(ctx().TituloEstado)}}; };
    d.grade = {{"CODIGO", "Tipo", QStringLiteral("00")}, {"DESCRICAO", "Descrição", {}}};
    d.campos = {campoRegistro("CODIGO", "Tipo*", Entrada::Digitos, 3),
                campoRegistro("DESCRICAO", "Descrição*", Entrada::Maiuscula, 100)};
    d.aoIncluir = [](Registry& r) { r.definir(QStringLiteral("UF"), ufTiposNotaFiscal(ctx().TituloEstado)); };
    d.excluirJunto = [](Registry& r, db::Transaction& t) {
        recusarEmUso(r, t, kSqlTipoEmUso, r.valor(QStringLiteral("CODIGO")), kMsgTipoNotaFiscalEmUso);
    };
    d.aposRecusa = RegistryDef::AposRecusa::SoMensagem;
    return d;
}

} // namespace tavrin
