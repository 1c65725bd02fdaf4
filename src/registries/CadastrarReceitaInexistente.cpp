#include "registries/CadastrarReceitaInexistente.h"

#include "core/Contexto.h"
#include "db/Database.h"

#include <QDate>

namespace tavrin {

namespace {

const QString kSqlExisteReceita = QStringLiteral(R"(
select count(*) from TBRECEITA where CODIGO = :codigo and VERSAO = :versao)");
const QString kSqlInserirReceita = QStringLiteral(R"(
insert into TBRECEITA (CODIGO, DESCR, CODIGOTCE, ACEITA, DATACAD, OPERADOR, VERSAO, COVID19)
values (:codigo, :descr, :codigo, 'S', :data, :operador, :versao, '0'))");
// Any fonte and any year counts: one forecast line is enough to classify.
const QString kSqlExistePrevisao = QStringLiteral(R"(
select count(*) from TBLOARECEITA where CODIGO = :codigo and UND_GESTORA = :ug)");
const QString kSqlInserirPrevisao = QStringLiteral(R"(
insert into TBLOARECEITA (CODIGO, DATACAD, OPERADOR, VL_PROPOSTA, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC)
values (:codigo, :data, :operador, 0, :ano, :ug, :fonte, :tipo, :versao))");

} // namespace

int tipoLancamentoReceita(const QString& codigo)
{
    return codigo.startsWith(QLatin1Char('9')) ? 5 : 1;
}

void CadastrarReceitaInexistente(db::Database& banco, const QString& codigo, const QString& descricao,
                                 const QString& fonte, db::Transaction* t)
{
    const ContextoTrabalho& x = ctx();
    const int versao = x.VersaoReceita.toInt();
    const QDate hoje = QDate::currentDate();
    if (banco.value(kSqlExisteReceita, {{"codigo", codigo}, {"versao", versao}}, t).asInteger() == 0)
        banco.execute(
            kSqlInserirReceita,
            {{"codigo", codigo}, {"descr", descricao}, {"data", hoje}, {"operador", x.CpfOperador}, {"versao", versao}},
            t);
    if (banco.value(kSqlExistePrevisao, {{"codigo", codigo}, {"ug", x.UnidadeGestora}}, t).asInteger() == 0)
        banco.execute(kSqlInserirPrevisao,
                      {{"codigo", codigo},
                       {"data", hoje},
                       {"operador", x.CpfOperador},
                       {"ano", x.CompetenciaAtual.mid(2, 4)},
                       {"ug", x.UnidadeGestora},
                       {"fonte", fonte},
                       {"tipo", tipoLancamentoReceita(codigo)},
                       {"versao", versao}},
                      t);
}

} // namespace tavrin
