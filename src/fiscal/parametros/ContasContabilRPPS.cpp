/*
 * Builds the definition that a generic registry runs for the RPPS accounts: the table, queries,
 * grid and form fields are plain data, and the hooks are lambdas. Each hook reads or sets fields
 * through the Registry it is given: a default on a new record, the validity test, the columns
 * filled before a save and the reference check of a delete. Columns are named by strings here, so
 * renaming one means changing it in the queries, the grid, the fields and the hooks together.
 */
#include "fiscal/parametros/ContasContabilRPPS.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "execution/TdmFinanceiro.h"
#include "fiscal/parametros/MensagensParametros.h"
#include "registries/Registry.h"

namespace tavrin {

namespace {

// Accounts of the main chart pointing to the account: there is no foreign
// key, so the delete looks them up inside its own transaction.
const QString kSqlReferencias = QStringLiteral(R"(select count(*) from TBPCONTAS where CODCONTARPPS = :conta)");

// The stored value is the 1-based position of the text, not the number typed in its label: the
// third text stores "3". Inserting or reordering texts would change the meaning of rows already
// saved.
CampoRegistro radio(const QString& nome, const QString& rotulo, const QStringList& textos)
{
    CampoRegistro c = campoRegistro(nome, rotulo, Entrada::Radio);
    c.textos = textos;
    for (int i = 1; i <= textos.size(); ++i)
        c.valores << QString::number(i);
    return c;
}

} // namespace

RegistryDef registroContasContabilRPPS()
{
    RegistryDef d;
    d.classe = QStringLiteral("TFrmContasContabilRPPS");
    d.caption = QStringLiteral("Cadastro de Contas Contábil - RPPS");
    d.abaLista = QStringLiteral("Contas Contábil RPPS");
    d.tabela = QStringLiteral("TBCONTABILRPPS");
    d.dataset = QStringLiteral("cdsTBContabilRPPS");
    d.modulo = [] { return std::shared_ptr<db::DataModule>(TdmFinanceiro::criar()); };
    d.codigo = QStringLiteral("CODCONTA");
    d.descricao = QStringLiteral("DESCRICAO");
    d.larguraCodigo = 11;
    d.codigoDigitos = true;
    // Five single digits and three pairs make 11 digits, the same length as larguraCodigo, the
    // field width and the size that valido demands; change the four together.
    d.mascaraCodigo = QStringLiteral("9.9.9.9.9.99.99.99");
    d.semQuebra = true;
    d.sqlLista = QStringLiteral("select * from TBCONTABILRPPS order by CODCONTA");
    // The typed text is a bound prefix: a quote or a wildcard in it is just a character.
    d.sqlBusca = QStringLiteral("select * from TBCONTABILRPPS where DESCRICAO starting with :texto order by DESCRICAO");
    d.perguntaGravacao = kMsgConfirmaGravacaoContaRPPS;
    d.perguntaExclusao = kMsgConfirmaExclusaoContaRPPS;
    d.msgRecusa = kMsgContaRPPSReferenciada;
    d.captionRecusa = kCaptionSistema;
    d.grade = {{"CODCONTA", "Código Contábil", {}},
               {"DESCRICAO", "Descrição", {}},
               {"TIPOCONTA", "Tipo", {}},
               {"TSC", "Sistema", {}},
               {"ACEITALAN", "Aceita Lançamento", {}}};
    d.campos = {campoRegistro("CODCONTA", "Código", Entrada::Digitos, 11),
                campoRegistro("DESCRICAO", "Descrição", Entrada::Texto, 50),
                radio("TIPOCONTA", "Tipo da Conta Contábil",
                      {"1 - Conta Bancária", "2 - Conta de Receita", "3 - Conta de Despesa",
                       "4 - Conta Retificadora de Receita", "5 - Conta de Receita Extra-Orçamentária",
                       "6 - Conta de Despesa Extra-Orçamentária", "7 - Conta Interfencial"}),
                radio("TSC", "Tipo Sistema Contábil",
                      {"1- Orçamentário", "2 - Financeiro", "3 - Patrimonial", "4 - Compensação"}),
                campoRegistro("DESCFUNCAO", "Descrição da Função da Conta", Entrada::Memo, 255)};
    d.focoAlteracao = QStringLiteral("DESCRICAO");
    // "7" is the last TIPOCONTA option, preset so that a new record has a type; valido does not
    // test this field.
    d.aoIncluir = [](Registry& r) { r.definir(QStringLiteral("TIPOCONTA"), QStringLiteral("7")); };
    d.valido = [](Registry& r) {
        return r.texto(QStringLiteral("CODCONTA")).size() == 11 && r.texto(QStringLiteral("DESCRICAO")).size() > 2 &&
               r.texto(QStringLiteral("DESCFUNCAO")).size() > 5 && !r.texto(QStringLiteral("TSC")).isEmpty();
    };
    // ACEITALAN and NS are not on the form and are set again at each save, so an edit overwrites
    // what the row held. MMAA is set on inclusion only and keeps the period in which the account
    // was added.
    d.antesGravar = [](Registry& r) {
        r.definir(QStringLiteral("ACEITALAN"), QStringLiteral("N"));
        r.definir(QStringLiteral("NS"), QStringLiteral("2"));
        if (r.modo() == Registry::Modo::Inclusao)
            r.definir(QStringLiteral("MMAA"), ctx().CompetenciaAtual);
    };
    d.excluirJunto = [](Registry& r, db::Transaction& t) {
        const db::Params p{{"conta", r.texto(QStringLiteral("CODCONTA"))}};
        // The count runs on the delete's own transaction, and the throw is what stops the delete
        // when a reference exists.
        if (r.banco().value(kSqlReferencias, p, &t).asInteger() > 0)
            throw db::DbError(kMsgContaRPPSReferenciada);
    };
    return d;
}

} // namespace tavrin
