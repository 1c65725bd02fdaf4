/*
 * Turns a report request into rows held in memory, by completing fixed SQL texts and running them
 * through linhasDaConsulta. The consolidated annexes read rows already stored in TBREL01 for the
 * operator, while the QDD and the macro-objectives read TBLOADESPESAS directly under the request's
 * scope. Scope text and scope parameter are produced separately, so a query must take both from
 * the same escopo.
 */
#include "planning/ConsultasEmissaoLOA.h"

#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"
#include "planning/RelatoriosPlanejamento.h"

namespace tavrin {

namespace {

// %1: description subqueries, %2: the report's order (a fixed list).
const QString kSqlRel01 = QStringLiteral(R"(
select l.*%1
  from TBREL01 l
 where l.REL = :rel and l.OPERADOR = :operador
 order by %2)");

// Subqueries with "first 1" instead of joins: a code registered twice cannot duplicate a report
// row, and an unregistered one gives null instead of losing the row.
const QString kDescrOrgao = QStringLiteral(", (select first 1 DESCR from TBORGAO where CODIGO = l.ORGAO) as DESCR");
const QString kDescrFuncao = QStringLiteral(", (select first 1 DESCR from TBFUNCAO where CODIGO = l.FUNCAO) as DESCR");
const QString kDescrSubfuncao =
    QStringLiteral(", (select first 1 DESCR from TBSUBFUNCAO where CODIGO = l.SUBFUNCAO) as DESCR");
const QString kDescrPrograma =
    QStringLiteral(", (select first 1 DESCR from TBPROGRAMA where CODIGO = l.PROGRAMA) as DESCR");
const QString kDescrAcao = QStringLiteral(", (select first 1 DESCR from TBACAO where CODIGO = l.ACAO) as DESCR");
const QString kDescrNatureza = QStringLiteral(", (select first 1 DESCR from TBNDESP where CODIGO = l.NDESP) as DESCR");
const QString kDescrFuncaoEsfera = QStringLiteral(R"(,
       (select first 1 DESCR from TBFUNCAO where CODIGO = l.FUNCAO) as DESCR_FUNCAO,
       (select first 1 DESCR from TBSUBFUNCAO where CODIGO = l.SUBFUNCAO) as DESCR_SUBFUNCAO,
       (select first 1 DESCR from TBPROGRAMA where CODIGO = l.PROGRAMA) as DESCR_PROGRAMA)");
const QString kDescrReceitaDespesa = QStringLiteral(R"(,
       (select first 1 DESCR from TBRECEITA where CODIGO = l.REFERENCIA1 and VERSAO = :versao_receita) as DESCR_RECEITA,
       (select first 1 DESCR from TBFUNCAO where CODIGO = l.FUNCAO) as DESCR_FUNCAO)");

// The left join keeps appropriations whose body is not registered. DESCR_MODALIDADE looks up the
// first four digits padded with six zeros, so NDESP 3390300000 finds the description of
// 3390000000.
const QString kSqlQDD = QStringLiteral(R"(
select d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE, d.SEQUENCIA, d.CONTROLE, d.VL_PROPOSTA,
       o.DESCR as DESCR_ORGAO, o.PODER,
       (select first 1 a.DESCR from TBACAO a where a.CODIGO = d.ACAO) as DESCR_ACAO,
       (select first 1 n.DESCR from TBNDESP n where n.CODIGO = d.NDESP) as DESCR_NDESP,
       (select first 1 n.DESCR from TBNDESP n where n.CODIGO = substring(d.NDESP from 1 for 4) || '000000')
           as DESCR_MODALIDADE
  from TBLOADESPESAS d
  left join TBORGAO o on o.CODIGO = d.ORGAO
 where d.ANOLOA = :ano %1
 order by d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE)");

// Joining on MACROOBJETIVO leaves out programmes without a macro-objective, and a macro-objective
// none of whose programmes is in the year's budget does not appear.
const QString kSqlMacroObjetivo = QStringLiteral(R"(
select m.CODIGO, m.DESCRICAO, p.CODIGO as CODIGO_1, p.DESCR,
       (select sum(VL_PROPOSTA) from TBLOADESPESAS where PROGRAMA = p.CODIGO and ANOLOA = :ano) as VL_PROGRAMA
  from TBMACROOBJETIVO m, TBPROGRAMA p
 where m.CODIGO = p.MACROOBJETIVO
   and p.CODIGO in (select PROGRAMA from TBLOADESPESAS where ANOLOA = :ano %1)
 order by m.CODIGO, p.CODIGO)");

db::Params comEscopo(db::Params p, const EscopoLOA& escopo)
{
    // Only a scope limited to one unit binds ug_escopo; the consolidated one has no unit to bind.
    if (!escopo.ehConsolidado())
        p.emplace_back(QStringLiteral("ug_escopo"), escopo.unidade());
    return p;
}

} // namespace

std::shared_ptr<report::MemoryRowSource> consultaRel01EmissaoLOA(db::Database& banco, const RelatorioLOA& r,
                                                                 const PedidoEmissaoLOA& pedido)
{
    const QString rel = QString::fromLatin1(r.rel);
    db::Params p{{QStringLiteral("rel"), rel}, {QStringLiteral("operador"), pedido.operador}};
    QString descricoes;
    // A report number without a branch here leaves descricoes empty and gets just the TBREL01
    // columns.
    if (rel == QLatin1String("111"))
        descricoes = kDescrOrgao;
    else if (rel == QLatin1String("112"))
        descricoes = kDescrFuncao;
    else if (rel == QLatin1String("113"))
        descricoes = kDescrSubfuncao;
    else if (rel == QLatin1String("114"))
        descricoes = kDescrPrograma;
    else if (rel == QLatin1String("115"))
        descricoes = kDescrAcao;
    else if (rel == QLatin1String("116"))
        descricoes = kDescrNatureza;
    else if (rel == QLatin1String("109"))
        descricoes = kDescrFuncaoEsfera;
    else if (rel == QLatin1String("118")) {
        descricoes = kDescrReceitaDespesa;
        // This is the only description list that names :versao_receita, so the parameter is added
        // in this branch alone.
        p.emplace_back(QStringLiteral("versao_receita"), pedido.versaoReceita);
    }
    // The order goes in as text because a column list cannot be a bound parameter. Passing both
    // texts to one arg call replaces them in a single pass, so nothing inside the first is taken
    // for a placeholder.
    return linhasDaConsulta(banco, kSqlRel01.arg(descricoes, QString::fromLatin1(r.ordem)), p);
}

std::shared_ptr<report::MemoryRowSource> consultaQDDLOA(db::Database& banco, const PedidoEmissaoLOA& pedido)
{
    auto linhas = linhasDaConsulta(banco, kSqlQDD.arg(pedido.escopo.filtroDespesa()),
                                   comEscopo({{QStringLiteral("ano"), pedido.anoLOA}}, pedido.escopo));
    if (!pedido.despesaAteModalidade)
        return linhas;

    // One line per action and modality with the sum of its appropriations.
    auto modalidades = std::make_shared<report::MemoryRowSource>(linhas->columns());
    const auto col = [&](const char* c) { return linhas->columnIndex(QString::fromLatin1(c)); };
    const int nd = col("NDESP"), vl = col("VL_PROPOSTA"), seq = col("SEQUENCIA"), fo = col("FONTE"),
              dn = col("DESCR_NDESP"), dm = col("DESCR_MODALIDADE");
    const int chave[] = {col("ORGAO"), col("FUNCAO"), col("SUBFUNCAO"), col("PROGRAMA"), col("ACAO")};
    const auto chaveDe = [&](int i) {
        // The key is the modality followed by the five classification codes, for example
        // "3390|02|10|301|0001|2001". The source is not part of it, so appropriations differing
        // only in FONTE fall together.
        QString k = linhas->value(i, nd).asString().left(4);
        for (int c : chave)
            k += u'|' + linhas->value(i, c).asString();
        return k;
    };
    // i stands on the first row of a group and j runs on to the first row with another key. Equal
    // keys must be adjacent for this, which the query's order gives: the five codes come first and
    // NDESP follows, so one modality's natures lie together.
    for (int i = 0; i < linhas->rowCount();) {
        const QString k = chaveDe(i);
        Currency soma;
        int j = i;
        for (; j < linhas->rowCount() && chaveDe(j) == k; ++j)
            soma += linhas->value(j, vl).asCurrency();
        std::vector<db::Value> linha;
        // The first row of the group supplies the columns not replaced below, CONTROLE among them.
        for (int c = 0; c < int(linhas->columns().size()); ++c)
            linha.push_back(linhas->value(i, c));
        linha[size_t(nd)] = linhas->value(i, nd).asString().left(4) + QStringLiteral("000000");
        linha[size_t(vl)] = soma;
        // The group may span several sequences and sources, so neither column could hold one true
        // value.
        linha[size_t(seq)] = db::Value();
        linha[size_t(fo)] = db::Value();
        // The description has to follow the shortened code, or the line would show the modality's
        // code beside the name of its first nature.
        linha[size_t(dn)] = linhas->value(i, dm);
        modalidades->addRow(std::move(linha));
        i = j;
    }
    return modalidades;
}

std::shared_ptr<report::MemoryRowSource> consultaMacroObjetivoLOA(db::Database& banco, const PedidoEmissaoLOA& pedido)
{
    return linhasDaConsulta(banco, kSqlMacroObjetivo.arg(pedido.escopo.filtroDespesa()),
                            comEscopo({{QStringLiteral("ano"), pedido.anoLOA}}, pedido.escopo));
}

} // namespace tavrin
