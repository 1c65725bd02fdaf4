/*
 * Sets up the datasets and queries of the plan and the annual budget: the SQL texts come first,
 * and the constructor ties each to a named dataset or query of the module. One list,
 * cdsExibirLoaDespesas, also gets declared fields and a balance computed row by row through
 * SaldoDotacao. The export summaries take their year from TBNOTAS, while that balance takes it
 * from the current competência.
 */
#include "planning/TdmCadastroPPA_LOA.h"

#include "core/Contexto.h"
#include "planning/SaldoDotacao.h"
#include "planning/ExecucaoDotacao.h"
#include "shell/TDM.h"

namespace tavrin {

namespace {

// Shared by three datasets, so a change of columns or order here reaches all of them.
const QString kSqlLOADespesas =
    QStringLiteral("select * from TBLOADESPESAS ORDER BY ORGAO,FUNCAO,SUBFUNCAO,PROGRAMA,ACAO,NDESP,FONTE");
// Sorted by code alone: lines of one code with different sources come in no fixed order among
// themselves.
const QString kSqlLOAReceita = QStringLiteral("select *  from TBLOARECEITA ORDER BY CODIGO");

// Revenue descriptions come from the latest edition of each code.
const QString kSqlConsultaReceita = QStringLiteral(R"(
select r.CODIGO, r.TIPO_LANC, r.VL_ANO_01, r.VL_ANO_02, r.VL_ANO_03, r.VL_ANO_04,
       (select first 1 t.DESCR from TBRECEITA t where t.CODIGO = r.CODIGO order by t.VERSAO desc) DESCR
  from RECEITA r order by r.CODIGO)");

// The description is a sub-select and not a join, so a code registered in several editions does
// not repeat its budget line, and an unregistered one keeps its line with a null DESCR. The line's
// own VERSAO_REC plays no part here.
const QString kSqlConsultaLOAReceita = QStringLiteral(R"(
select l.CODIGO, l.VL_PROPOSTA, l.ANOLOA, l.FONTE, l.UND_GESTORA, l.TIPO_LANC,
       (select first 1 t.DESCR from TBRECEITA t where t.CODIGO = l.CODIGO order by t.VERSAO desc) DESCR
  from TBLOARECEITA l order by l.CODIGO)");

// Sums the current law value by the first six digits of the nature, leaving out rows at zero or
// below. Natures 3390300000 with 100 and 3390309900 with 50 under the same action give one row
// 339030 with 150; with the source asked for, they stay together only if it is the same. The 7 in
// the grouping is the position of NATDESP, so a column added before it would shift the grouping.
QString dotacaoSagres(bool comFonte)
{
    const QString fonte = comFonte ? QStringLiteral(", FONTE") : QString();
    return QStringLiteral(R"(
select ANOLOA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, substring(NDESP from 1 for 6) NATDESP%1, sum(VL_LEIATUAL) VALOR
  from TBLOADESPESAS
 where VL_LEIATUAL > 0 and ANOLOA = (select AA from TBNOTAS)
 group by ANOLOA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, 7%1
 order by ANOLOA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, 7%1)")
        .arg(fonte);
}

// Each line first looks up its CODIGOSTN in the edition named by its own VERSAO_REC, and the outer
// query then sums by it, so several revenue codes can fall into one row. Lines whose code is not
// found in that edition gather under a null CODIGOSTN instead of dropping out of the total.
QString receitaPrevistaSagres(bool comFonte)
{
    // One text feeds the select, group by and order by lists, which must agree for the grouping to
    // be valid.
    const QString extra = comFonte ? QStringLiteral(", FONTE, UND_GESTORA, TIPO_LANC") : QString();
    return QStringLiteral(R"(
select CODIGOSTN%1, sum(VL_LEIATUAL) VL_LEI
  from (select (select first 1 t.CODIGOSTN from TBRECEITA t where t.CODIGO = l.CODIGO and t.VERSAO = l.VERSAO_REC) CODIGOSTN,
               l.FONTE, l.UND_GESTORA, l.TIPO_LANC, l.VL_LEIATUAL
          from TBLOARECEITA l where l.ANOLOA = (select AA from TBNOTAS))
 group by CODIGOSTN%1 order by CODIGOSTN%1)")
        .arg(extra);
}

// Adds up the sources of a code but keeps each TIPO_LANC in its own row, with the amounts as
// stored and no sign applied.
const QString kSqlGrupoLOA = QStringLiteral("select codigo, tipo_lanc, sum(vl_proposta) valor from TBloaReceita group "
                                            "by codigo, tipo_lanc order by codigo, tipo_lanc");

} // namespace

// The members are references, so each is bound in this list; a new dataset needs both its
// declaration and its line here.
TdmCadastroPPA_LOA::TdmCadastroPPA_LOA(db::Database& banco)
    : DataModule(QStringLiteral("dmCadastroPPA_LOA"), banco),
      cdsDESPESA(dataset(QStringLiteral("cdsDESPESA"),
                         QStringLiteral("select * from DESPESA order by orgao,funcao,subfuncao,programa,acao"))),
      cdsRECEITA(dataset(QStringLiteral("cdsRECEITA"), QStringLiteral("select * from RECEITA ORDER BY CODIGO"))),
      cdsTBLOADESPESAS(dataset(QStringLiteral("cdsTBLOADESPESAS"), kSqlLOADespesas)),
      cdsTBLOARECEITA(dataset(QStringLiteral("cdsTBLOARECEITA"), kSqlLOAReceita)),
      cdsTBNotas(dataset(QStringLiteral("cdsTBNotas"), QStringLiteral("select * from TBNOTAS"))),
      cdsExibirLoaDespesas(dataset(QStringLiteral("cdsExibirLoaDespesas"), kSqlLOADespesas)),
      cdstbReceitaDespesaAnt(dataset(QStringLiteral("cdstbReceitaDespesaAnt"),
                                     QStringLiteral("select * from TBRECEITAANTLOA order by codigo"))),
      cdsTBLOADespesasAux(dataset(QStringLiteral("cdsTBLOADespesasAux"), kSqlLOADespesas)),
      cdsConsultaReceita(dataset(QStringLiteral("cdsConsultaReceita"), kSqlConsultaReceita)),
      cdsConsultaLOAReceita(dataset(QStringLiteral("cdsConsultaLOAReceita"), kSqlConsultaLOAReceita)),
      cdsDotacaoSagres(dataset(QStringLiteral("cdsDotacaoSagres"), dotacaoSagres(true))),
      cdsDotacaoSagresSF(dataset(QStringLiteral("cdsDotacaoSagresSF"), dotacaoSagres(false))),
      cdsDotacaoSIAI(dataset(QStringLiteral("cdsDotacaoSIAI"), SqlExecucaoDotacao(true))),
      cdsTBPercentuais(dataset(QStringLiteral("cdsTBPercentuais"), QStringLiteral("select * from TBPercentuais"))),
      cdsReceitaPrevistaSagres(dataset(QStringLiteral("cdsReceitaPrevistaSagres"), receitaPrevistaSagres(true))),
      cdsReceitaPrevistaSagresSF(dataset(QStringLiteral("cdsReceitaPrevistaSagresSF"), receitaPrevistaSagres(false))),
      cdsTBLOARECEITA_Aux(dataset(QStringLiteral("cdsTBLOARECEITA_Aux"), kSqlLOAReceita)),
      sConsulta(query(QStringLiteral("sConsulta"), QStringLiteral("select * from TBORGAO"))),
      sConsulta_DespesaLoa(
          query(QStringLiteral("sConsulta_DespesaLoa"), QStringLiteral("select * from TBLOADESPESAS"))),
      sqlGrupoLOA(query(QStringLiteral("sqlGrupoLOA"), kSqlGrupoLOA))
{

    // The appropriation's own columns, then its balance for the whole year.
    auto& ex = cdsExibirLoaDespesas;
    using T = db::FieldType;
    // The widths of the seven key columns (5, 2, 3, 4, 4, 10, 3) are those of the codes
    // SaldoDotacao expects.
    for (const db::FieldSpec& f : std::vector<db::FieldSpec>{{"CONTROLE", T::String, 6},
                                                             {"ORGAO", T::FixedChar, 5},
                                                             {"FUNCAO", T::FixedChar, 2},
                                                             {"SUBFUNCAO", T::FixedChar, 3},
                                                             {"PROGRAMA", T::FixedChar, 4},
                                                             {"ACAO", T::FixedChar, 4},
                                                             {"NDESP", T::FixedChar, 10},
                                                             {"FONTE", T::FixedChar, 3},
                                                             {"VL_PROPOSTA", T::Currency},
                                                             {"VL_LEIATUAL", T::Currency},
                                                             {"ANOLOA", T::FixedChar, 4},
                                                             {"SEQUENCIA", T::Integer},
                                                             {"OV", T::FixedChar, 1},
                                                             {"FS", T::FixedChar, 1}})
        ex.addField(QString::fromLatin1(f.name), f.type, f.size);
    ex.addCalculatedField(QStringLiteral("valorFicha"), T::Currency)
        .setLabel(QStringLiteral("Valor Saldo da Ficha"))
        .setFormat(QStringLiteral("#,##0.00"));
    // Each calculation runs the whole balance query for its row, so the cost grows with the length
    // of the list. The key comes from the row but the year does not: a current competência of
    // "032021" gives "122021", which takes in every month, and the empty date sets no further
    // limit on the credits.
    ex.onCalcFields = [this](db::Dataset& d) {
        auto v = [&d](const char* c) { return d.value(QString::fromLatin1(c)).asString(); };
        d.setValue(QStringLiteral("valorFicha"),
                   SaldoDotacao(v("ORGAO"), v("FUNCAO"), v("SUBFUNCAO"), v("PROGRAMA"), v("ACAO"), v("NDESP"),
                                v("FONTE"), QStringLiteral("12") + ctx().CompetenciaAtual.mid(2, 4), QString()));
    };
}

// Obtains the module through sharedModule on the main connection, the same one the balance
// calculation reads.
std::shared_ptr<TdmCadastroPPA_LOA> TdmCadastroPPA_LOA::criar()
{
    return db::sharedModule<TdmCadastroPPA_LOA>(DM().MDatabasePrincipal);
}

} // namespace tavrin
