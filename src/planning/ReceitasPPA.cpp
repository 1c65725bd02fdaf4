#include "planning/ReceitasPPA.h"

#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "core/Mensagens.h"

#include <QDate>

namespace tavrin {

namespace {

const QString kSqlReceitaAceita = QStringLiteral(R"(
select count(*) from TBRECEITA where CODIGO = :codigo and VERSAO = :versao and ACEITA = 'S')");
const QString kSqlReceitaExiste = QStringLiteral(R"(
select count(*) from RECEITA where CODIGO = :codigo and TIPO_LANC = :tipo)");
const QString kSqlInsereReceita = QStringLiteral(R"(
insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, LEIATUAL, IND_ANO_01, IND_ANO_02, IND_ANO_03, IND_ANO_04,
                     VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04, DATACAD, OPERADOR)
values (:codigo, :tipo, :versao, :lei, :i1, :i2, :i3, :i4, :v1, :v2, :v3, :v4, :hoje, :operador))");
const QString kSqlAlteraReceita = QStringLiteral(R"(
update RECEITA set VERSAO_REC = :versao, LEIATUAL = :lei, IND_ANO_01 = :i1, IND_ANO_02 = :i2, IND_ANO_03 = :i3,
       IND_ANO_04 = :i4, VL_ANO_01 = :v1, VL_ANO_02 = :v2, VL_ANO_03 = :v3, VL_ANO_04 = :v4, DATACAD = :hoje,
       OPERADOR = :operador
 where CODIGO = :codigo and TIPO_LANC = :tipo)");
const QString kSqlExcluiReceita = QStringLiteral("delete from RECEITA where CODIGO = :codigo and TIPO_LANC = :tipo");

const QString kSqlDespesaDuplicada = QStringLiteral(R"(
select count(*) from DESPESA
 where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao)");
const QString kSqlControleExiste = QStringLiteral("select count(*) from DESPESA where CONTROLE = :controle");
const QString kSqlMaiorControle = QStringLiteral("select first 1 CONTROLE from DESPESA order by CONTROLE desc");
const QString kSqlInsereDespesa = QStringLiteral(R"(
insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, LEIATUAL, IND_ANO_01, IND_ANO_02,
                     IND_ANO_03, IND_ANO_04, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04, QT_ANO_01, QT_ANO_02,
                     QT_ANO_03, QT_ANO_04, DATALAN, DATACAD, OPERADOR)
values (:controle, :orgao, :funcao, :subfuncao, :programa, :acao, :lei, :i1, :i2, :i3, :i4, :v1, :v2, :v3, :v4,
        :q1, :q2, :q3, :q4, :hoje, :hoje, :operador))");
const QString kSqlAlteraDespesa = QStringLiteral(R"(
update DESPESA set CONTROLE = :controle, ORGAO = :orgao, FUNCAO = :funcao, SUBFUNCAO = :subfuncao,
       PROGRAMA = :programa, ACAO = :acao, LEIATUAL = :lei, IND_ANO_01 = :i1, IND_ANO_02 = :i2, IND_ANO_03 = :i3,
       IND_ANO_04 = :i4, VL_ANO_01 = :v1, VL_ANO_02 = :v2, VL_ANO_03 = :v3, VL_ANO_04 = :v4, QT_ANO_01 = :q1,
       QT_ANO_02 = :q2, QT_ANO_03 = :q3, QT_ANO_04 = :q4, DATALAN = :hoje, DATACAD = :hoje, OPERADOR = :operador
 where CONTROLE = :original)");
const QString kSqlExcluiDespesa = QStringLiteral("delete from DESPESA where CONTROLE = :controle");

// The classification lists the expense form offers; a code absent from its
// list leaves the lookup empty.
const QString kSqlOrgao = QStringLiteral("select count(*) from TBORGAO where CODIGO = :codigo");
const QString kSqlFuncao = QStringLiteral("select count(*) from TBFUNCAO where CODIGO = :codigo");
const QString kSqlSubFuncao = QStringLiteral("select count(*) from TBSUBFUNCAO where CODIGO = :codigo");
const QString kSqlPrograma = QStringLiteral("select count(*) from TBPROGRAMA where CODIGO = :codigo");
const QString kSqlAcao = QStringLiteral("select count(*) from TBACAO where CODIGO = :codigo");

const QString kSqlLinhasReceita = QStringLiteral("select CODIGO, TIPO_LANC, VERSAO_REC, LEIATUAL, IND_ANO_01, "
                                                 "IND_ANO_02, IND_ANO_03, IND_ANO_04 from RECEITA order by CODIGO");
const QString kSqlLinhasDespesa = QStringLiteral(
    "select CONTROLE, LEIATUAL, IND_ANO_01, IND_ANO_02, IND_ANO_03, IND_ANO_04 from DESPESA order by CONTROLE");
const QString kSqlReajustaReceita = QStringLiteral(R"(
update RECEITA set IND_ANO_01 = :i1, IND_ANO_02 = :i2, IND_ANO_03 = :i3, IND_ANO_04 = :i4,
       VL_ANO_01 = :v1, VL_ANO_02 = :v2, VL_ANO_03 = :v3, VL_ANO_04 = :v4
 where CODIGO = :codigo and TIPO_LANC = :tipo and VERSAO_REC = :versao)");
const QString kSqlReajustaDespesa = QStringLiteral(R"(
update DESPESA set IND_ANO_01 = :i1, IND_ANO_02 = :i2, IND_ANO_03 = :i3, IND_ANO_04 = :i4,
       VL_ANO_01 = :v1, VL_ANO_02 = :v2, VL_ANO_03 = :v3, VL_ANO_04 = :v4
 where CONTROLE = :controle)");

void valoresComoParametros(const ValoresPPA& v, db::Params& p)
{
    p.push_back({QStringLiteral("lei"), v.leiAtual});
    for (int i = 0; i < 4; ++i) {
        p.push_back({QStringLiteral("i%1").arg(i + 1), v.indice[i]});
        p.push_back({QStringLiteral("v%1").arg(i + 1), v.valor[i]});
    }
}

} // namespace

bool existeRegistro(db::Database& banco, const QString& sql, const db::Params& p, db::Transaction* t)
{
    return banco.value(sql, p, t).asInteger() > 0;
}

int tipoLancPadrao(const QString& codigo)
{
    return codigo.startsWith(QLatin1Char('9')) ? kDeducaoFundeb : kLancReceita;
}

int conferirTipoLanc(const QString& codigo, int tipo)
{
    if (codigo.startsWith(QLatin1Char('9')) && tipo == kLancReceita) {
        ui().error(kMsgTipoLancInvalido);
        return kDeducaoFundeb;
    }
    return tipo;
}

bool conferirValorInicial(Currency leiAtual)
{
    if (leiAtual > Currency())
        return true;
    ui().error(kMsgValorMaiorQueZero);
    return false;
}

bool gravarReceitaPPA(db::Database& banco, const ReceitaPPA& r, bool inclusao, const QString& versaoReceita,
                      const QString& cpfOperador)
{
    const bool listado =
        existeRegistro(banco, kSqlReceitaAceita, {{"codigo", r.codigo}, {"versao", versaoReceita.toInt()}});
    if (!listado || r.valores.leiAtual <= Currency()) {
        ui().warning(kMsgInformacoesInvalidasReceita);
        return false;
    }
    // A deduction code saved as revenue would count twice in the net figures.
    if (r.codigo.startsWith(QLatin1Char('9')) && r.tipoLanc == kLancReceita) {
        ui().error(kMsgTipoLancInvalido);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    db::Params p{{"codigo", r.codigo},
                 {"tipo", r.tipoLanc},
                 {"versao", versaoReceita.toInt()},
                 {"hoje", QDate::currentDate()},
                 {"operador", cpfOperador}};
    valoresComoParametros(r.valores, p);
    bool gravado = false;
    banco.atomically([&](db::Transaction& t) {
        if (inclusao) {
            if (existeRegistro(banco, kSqlReceitaExiste, {{"codigo", r.codigo}, {"tipo", r.tipoLanc}}, &t))
                return;
            banco.execute(kSqlInsereReceita, p, &t);
        } else {
            banco.execute(kSqlAlteraReceita, p, &t);
        }
        gravado = true;
    });
    if (!gravado)
        ui().error(kMsgReceitaPPAJaCadastrada);
    return gravado;
}

bool excluirReceitaPPA(db::Database& banco, const QString& codigo, int tipoLanc)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaExclusaoPlan))
        return false;
    return banco.execute(kSqlExcluiReceita, {{"codigo", codigo}, {"tipo", tipoLanc}}) > 0;
}

QString completarControle(const QString& texto)
{
    // A number of more than six digits is answered as typed, for the save to
    // refuse: padding keeps only the last six.
    bool numero = false;
    const qlonglong n = texto.trimmed().toLongLong(&numero);
    return numero && n >= 0 && n < 1000000 ? CompletarZeros(n, 6) : texto;
}

QString proximoControleDespesa(db::Database& banco)
{
    return CompletarZeros(banco.value(kSqlMaiorControle).asString().trimmed().toLongLong() + 1, 6);
}

bool gravarDespesaPPA(db::Database& banco, const DespesaPPA& d, bool inclusao, const QString& controleOriginal,
                      const QString& cpfOperador)
{
    const std::pair<const QString&, const QString&> listas[] = {{kSqlOrgao, d.orgao},
                                                                {kSqlFuncao, d.funcao},
                                                                {kSqlSubFuncao, d.subfuncao},
                                                                {kSqlPrograma, d.programa},
                                                                {kSqlAcao, d.acao}};
    bool valido = d.controle.size() == 6;
    for (const auto& [sql, codigo] : listas)
        valido = valido && !codigo.trimmed().isEmpty() && existeRegistro(banco, sql, {{"codigo", codigo}});
    if (!valido) {
        ui().warning(kMsgInformacoesInvalidas);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    db::Params p{{"controle", d.controle},       {"orgao", d.orgao},        {"funcao", d.funcao},
                 {"subfuncao", d.subfuncao},     {"programa", d.programa},  {"acao", d.acao},
                 {"hoje", QDate::currentDate()}, {"operador", cpfOperador}, {"original", controleOriginal}};
    valoresComoParametros(d.valores, p);
    for (int i = 0; i < 4; ++i)
        p.push_back({QStringLiteral("q%1").arg(i + 1), d.metas[i]});
    QString recusa;
    banco.atomically([&](db::Transaction& t) {
        if (inclusao) {
            const db::Params classe{{"orgao", d.orgao},
                                    {"funcao", d.funcao},
                                    {"subfuncao", d.subfuncao},
                                    {"programa", d.programa},
                                    {"acao", d.acao}};
            if (existeRegistro(banco, kSqlDespesaDuplicada, classe, &t)) {
                recusa = kMsgFuncionalJaCadastrada;
                return;
            }
            if (existeRegistro(banco, kSqlControleExiste, {{"controle", d.controle}}, &t)) {
                recusa = kMsgControleJaCadastrado;
                return;
            }
            banco.execute(kSqlInsereDespesa, p, &t);
        } else {
            if (d.controle != controleOriginal &&
                existeRegistro(banco, kSqlControleExiste, {{"controle", d.controle}}, &t)) {
                recusa = kMsgControleJaCadastrado;
                return;
            }
            banco.execute(kSqlAlteraDespesa, p, &t);
        }
    });
    if (!recusa.isEmpty())
        ui().error(recusa);
    return recusa.isEmpty();
}

bool excluirDespesaPPA(db::Database& banco, const QString& controle)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaDelecaoPlan))
        return false;
    return banco.execute(kSqlExcluiDespesa, {{"controle", controle}}) > 0;
}

std::optional<Currency> lerIndice(const QString& texto)
{
    return Currency::parse(texto.trimmed());
}

bool aplicarReajustePPA(db::Database& banco, TabelaPPA tabela, const std::array<QString, 4>& textosIndices)
{
    const bool receita = tabela == TabelaPPA::Receita;
    if (!ui().question(kCaptionSistema, receita ? kMsgConfirmaReajuste : kMsgConfirmaInicioProcedimento))
        return false;
    std::array<std::optional<Currency>, 4> novos;
    for (int i = 0; i < 4; ++i) {
        const auto v = lerIndice(textosIndices[i]);
        if (v && *v != Currency())
            novos[i] = v;
    }
    banco.atomically([&](db::Transaction& t) {
        db::Query q(banco, &t);
        q.setSql(receita ? kSqlLinhasReceita : kSqlLinhasDespesa);
        q.open();
        const auto linhas = q.takeRows();
        const int base = receita ? 3 : 1; // column of LEIATUAL
        for (const auto& l : linhas) {
            ValoresPPA v;
            v.leiAtual = l[base].asCurrency();
            for (int i = 0; i < 4; ++i)
                v.indice[i] = novos[i] ? *novos[i] : l[base + 1 + i].asCurrency();
            v.recalcularDesde(1);
            db::Params p;
            for (int i = 0; i < 4; ++i) {
                p.push_back({QStringLiteral("i%1").arg(i + 1), v.indice[i]});
                p.push_back({QStringLiteral("v%1").arg(i + 1), v.valor[i]});
            }
            if (receita) {
                p.push_back({QStringLiteral("codigo"), l[0]});
                p.push_back({QStringLiteral("tipo"), l[1]});
                p.push_back({QStringLiteral("versao"), l[2]});
                banco.execute(kSqlReajustaReceita, p, &t);
            } else {
                p.push_back({QStringLiteral("controle"), l[0]});
                banco.execute(kSqlReajustaDespesa, p, &t);
            }
        }
    });
    ui().info(kMsgReajustesAplicados);
    return true;
}

} // namespace tavrin
