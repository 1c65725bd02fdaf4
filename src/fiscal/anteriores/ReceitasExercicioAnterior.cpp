/*
 * Builds the definition of the maintenance window for TBRECEITAEXERCANT and holds the rules that
 * tie the detail of a fonte to the exercise. The year handed in selects the item list and is
 * copied into the callbacks that need it, so a definition stays bound to one exercise.
 * recusaDetalheFonte decides on plain texts, and detalheAceito applies it to the window, showing
 * the message and moving the focus. For a save, valido tests the fields, confirmar the detail,
 * antesGravar fills in the version of the revenue code, and gravarJunto looks for a duplicate
 * within the transaction.
 */
#include "fiscal/anteriores/ReceitasExercicioAnterior.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "fiscal/TdmRREOeRGF.h"
#include "fiscal/anteriores/CamposRegistro.h"
#include "fiscal/anteriores/MensagensAnteriores.h"
#include "fiscal/parametros/EdicaoInfoReoRgf.h"
#include "registries/Registry.h"

namespace tavrin {

namespace {

// Must stay above the queries that append it, since constants of one source file are initialised
// in the order they are written. The leading space separates it from the text it follows.
const QString kOrdem = QStringLiteral(" order by RECEITA, MMAA, FONTE, UND_GESTORA");
const QString kSqlLista = QStringLiteral("select * from TBRECEITAEXERCANT") + kOrdem;
// The typed code is a bound pattern with its wildcards escaped.
const QString kSqlPorCodigo =
    QStringLiteral("select * from TBRECEITAEXERCANT where RECEITA like cast(:padrao as varchar(40)) escape '\\'") +
    kOrdem;
// The code is matched as a pattern but the month by equality, so this query needs both padrao and
// competencia bound.
const QString kSqlPorCodigoCompetencia =
    QStringLiteral("select * from TBRECEITAEXERCANT where RECEITA like cast(:padrao as varchar(40)) escape '\\' and "
                   "MMAA = :competencia") +
    kOrdem;
const QString kSqlPorCompetencia = QStringLiteral("select * from TBRECEITAEXERCANT where MMAA = :competencia") + kOrdem;

// The same revenue whatever its detail.
const QString kCondicaoMesmaReceita = QStringLiteral(
    "RECEITA = :codigo and MMAA = :mmaa and FONTE = :fonte and UND_GESTORA = :unidade and TIPO_LAN_REC = :tipo");
// Used twice with different thresholds: as sqlDuplicado for the registry's own test, and in
// gravarJunto, where the new row is part of the count. Its placeholders are filled from
// chaveReceita.
const QString kSqlDuplicado = QStringLiteral("select count(*) from TBRECEITAEXERCANT where ") + kCondicaoMesmaReceita;

const QString kSqlCodigoExiste = QStringLiteral("select count(*) from TBRECEITA where CODIGO = :codigo");
// The descending order makes the single row returned the highest version of the code.
const QString kSqlVersaoCodigo =
    QStringLiteral("select first 1 VERSAO from TBRECEITA where CODIGO = :codigo order by VERSAO desc");
const QString kSqlVersaoAtual =
    QStringLiteral("select count(*) from TBRECEITA where CODIGO = :codigo and VERSAO = :versao");

// There is no filter on the version, so codes that exist only in older versions can still be
// chosen; versaoDoCodigo settles later which version is stored.
const QString kSqlReceitas = QStringLiteral("select * from TBRECEITA order by CODIGO");

// The first four characters of an item are the value stored in DETALHE_FT, so a new item must
// begin with its four-digit code.
const QStringList kItensAte2019 = {
    QStringLiteral("0000 - Sem Detalhamento "),
    QStringLiteral("0131 - Recursos vinculados ao RPPS -  Poder Executivo Municipal "),
    QStringLiteral("0231 - Recursos vinculados ao RPPS -  Poder Legislativo Municipal "),
};
const QStringList kItensDesde2020 = {
    QStringLiteral("0000 - Sem Detalhamento"),
    QStringLiteral("1111 - Benefícios previdenciários - Poder Executivo - Plano Previdenciário"),
    QStringLiteral("1121 - Benefícios previdenciários - Poder Legislativo - Plano Previdenciário"),
    QStringLiteral("2100 - Recursos destinados ao enfrentamento da COVID-19 no bojo da ação 21C0"),
    QStringLiteral("2111 - Benefícios previdenciários - Poder Executivo - Plano Financeiro"),
    QStringLiteral("2121 - Benefícios previdenciários - Poder Legislativo - Plano Financeiro"),
    QStringLiteral("3110 - Transferências da União decorrentes de emedas parlamentares individuais"),
    QStringLiteral("3120 - Transferências da União decorrentes de emedas parlamentares de bancada"),
};
// The pension-plan details, which go only with the fontes 410 and 420.
const QStringList kDetalhesPrevidencia = {QStringLiteral("1111"), QStringLiteral("1121"), QStringLiteral("2111"),
                                          QStringLiteral("2121")};
// Must equal the code of the "Sem Detalhamento" item, otherwise a new row would hold a value the
// list does not offer.
const QString kSemDetalhamento = QStringLiteral("0000");

// Text order equals number order as long as the year has four digits: "2019" is still in, "2020"
// is out. An empty year sorts before both and so counts as the fixed list.
bool listaFixa(const QString& ano)
{
    return ano <= QStringLiteral("2019"); // compared as text, as the exercise always is
}

// The detail rules with their message; false when refused (focus back on the list).
bool detalheAceito(Registry& r, const QString& ano)
{
    const QString recusa =
        recusaDetalheFonte(ano, r.texto(QStringLiteral("FONTE")), r.texto(QStringLiteral("DETALHE_FT")));
    if (recusa.isEmpty())
        return true;
    // A choice not yet made is shown as a warning, a choice that breaks the rule as an error.
    if (recusa == kMsgInformeDetalheFonte)
        ui().warning(recusa, kCaptionSistema);
    else
        ui().error(recusa);
    // The boolean matters to confirmar, which passes it on as its answer; the handler for leaving
    // the field ignores it and relies on the message and this change of focus.
    r.focar(QStringLiteral("DETALHE_FT"));
    return false;
}

// The code has to remain the first entry, because the parametros callback removes the first entry
// by position. The type is bound as an integer, the rest as text.
db::Params chaveReceita(Registry& r)
{
    return {{QStringLiteral("codigo"), r.texto(QStringLiteral("RECEITA"))},
            {QStringLiteral("mmaa"), r.texto(QStringLiteral("MMAA"))},
            {QStringLiteral("fonte"), r.texto(QStringLiteral("FONTE"))},
            {QStringLiteral("unidade"), r.texto(QStringLiteral("UND_GESTORA"))},
            {QStringLiteral("tipo"), r.valor(QStringLiteral("TIPO_LAN_REC")).asInteger()}};
}

// The version of the chosen code: the one in force when the code has it,
// otherwise its latest.
int versaoDoCodigo(Registry& r)
{
    const QString codigo = r.texto(QStringLiteral("RECEITA"));
    const db::Params atual{{QStringLiteral("codigo"), codigo}, {QStringLiteral("versao"), ctx().VersaoReceita.toInt()}};
    // With version 4 in force, a code found in version 4 gets 4, while a code found only in
    // versions 1 and 3 falls through to the query below and gets 3. The code is known to exist by
    // then, as valido has looked it up.
    if (r.banco().value(kSqlVersaoAtual, atual).asInteger() > 0)
        return ctx().VersaoReceita.toInt();
    return int(r.banco().value(kSqlVersaoCodigo, {{QStringLiteral("codigo"), codigo}}).asInteger());
}

// Unlocks these inputs for a new row and locks them for an existing one. The detail is handled by
// the callers, because whether it is open depends on the exercise and not on the mode.
void chavesHabilitadas(Registry& r, bool sim)
{
    for (const char* nome : {"RECEITA", "FONTE", "MMAA", "TIPO_LAN_REC"})
        r.habilitar(QString::fromLatin1(nome), sim);
}

} // namespace

QStringList itensDetalheFonte(const QString& ano)
{
    return listaFixa(ano) ? kItensAte2019 : kItensDesde2020;
}

// Up to 2019 any detail passes, even an empty one, as the list is locked. For 2020, fonte 410 with
// 1111 is accepted, 410 with 0000 gets the "not permitted" text, and 100 with 1111 gets the "only
// for 410 and 420" text. The empty test comes first, or a missing choice would be reported as a
// wrong one.
QString recusaDetalheFonte(const QString& ano, const QString& fonte, const QString& detalhe)
{
    if (listaFixa(ano))
        return {};
    if (detalhe.isEmpty())
        return kMsgInformeDetalheFonte;
    const bool previdencia = fonte == u"410" || fonte == u"420";
    const bool detalhePrevidencia = kDetalhesPrevidencia.contains(detalhe);
    if (previdencia && !detalhePrevidencia)
        return kMsgDetalheNaoPermitido410e420;
    if (!previdencia && detalhePrevidencia)
        return kMsgDetalheApenas410e420;
    return {};
}

// The callbacks run long after this function has returned, which is why they capture the year by
// value.
RegistryDef registroReceitasExercicioAnterior(const QString& ano)
{
    RegistryDef d;
    d.classe = QStringLiteral("TFrmCadRecAnt");
    d.caption = kCaptionReceitasAnteriores;
    d.abaLista = QStringLiteral("Receitas");
    d.abaManutencao = kAbaManutencaoAnterior;
    d.notaObrigatoria = kNotaObrigatoriaAnterior;
    d.tabela = QStringLiteral("TBRECEITAEXERCANT");
    d.dataset = QStringLiteral("cdsTBReceitaExercAnt");
    d.modulo = [] { return std::shared_ptr<db::DataModule>(TdmRREOeRGF::criar()); };
    d.codigo = QStringLiteral("RECEITA");
    d.descricao = QStringLiteral("VALOR");
    d.larguraCodigo = 10;
    d.codigoDigitos = true;
    d.rotuloBuscaCodigo.clear();
    d.carimbos = false;
    d.cancelar = true;
    d.sqlLista = kSqlLista;
    d.sqlDuplicado = kSqlDuplicado;
    d.incluirRecarrega = false;
    d.alterarRecarrega = false;
    // Supplies the placeholders of kSqlDuplicado other than the code.
    d.parametros = [](Registry& r) {
        db::Params p = chaveReceita(r);
        p.erase(p.begin()); // the code goes as :codigo by the registry itself
        return p;
    };
    d.perguntaGravacao = kMsgConfirmaGravacaoReceitaAnt;
    d.perguntaExclusao = kMsgConfirmaDelecaoReceitaAnt;
    d.msgDuplicado = kMsgReceitaAntJaCadastrada;
    d.msgGravacaoRecusada = kMsgErroGravarDados;
    d.msgInvalido = kMsgInformacoesIncompletas;
    d.msgRecusa = kMsgRegistroReferenciado;
    d.aposRecusa = RegistryDef::AposRecusa::SoMensagem;

    d.buscas = {
        {QStringLiteral("edBuscaReceita"),
         QStringLiteral("Código da Receita:"),
         10,
         true,
         true,
         {},
         [](Registry& r, const QString& codigo) {
             // An empty code leaves the list as it stands, even when a month has been typed in the
             // other box.
             if (codigo.isEmpty())
                 return;
             // The month box narrows the search by code: "1112" with "052020" lists the codes
             // beginning with 1112 in May 2020, and with the box empty the same codes in every
             // month. The % goes only at the end, after the escaping, so this is a search by
             // prefix.
             const QString competencia = r.textoBusca(QStringLiteral("edBuscaCompetencia"));
             db::Params p{{QStringLiteral("padrao"), escaparLike(codigo) + u'%'}};
             if (competencia.isEmpty()) {
                 r.reabrir(kSqlPorCodigo, p);
             } else {
                 p.push_back({QStringLiteral("competencia"), competencia});
                 r.reabrir(kSqlPorCodigoCompetencia, p);
             }
         }},
        {QStringLiteral("edBuscaCompetencia"), QStringLiteral("Competência:"), 6, true, false, QStringLiteral("Ok"),
         [](Registry& r, const QString& competencia) {
             r.reabrir(kSqlPorCompetencia, {{QStringLiteral("competencia"), competencia}});
         }},
    };

    d.grade = {{"RECEITA", "Receita", {}},
               {"Descrição", "Descrição", {}},
               {"MMAA", "Competência", {}},
               {"VALOR", "Valor", "#,##0.00"},
               {"FONTE", "Fonte", {}},
               {"DETALHE_FT", "Detalhe", {}},
               {"UND_GESTORA", "Unid. Gestora", {}},
               {"TIPO_LAN_REC", "Tipo Lanç.", {}}};

    CampoRegistro tipo =
        campoAnterior(QStringLiteral("TIPO_LAN_REC"), QStringLiteral("Tipo de Lançamento da Receita"), Entrada::Radio);
    tipo.textos = {QStringLiteral("1 - Lançamento de Receita"), QStringLiteral("3 - Dedução da Receita do FUNDEB"),
                   QStringLiteral("4 - Dedução da Receita de Rend. de Investimentos"),
                   QStringLiteral("5 - Outras Deduções de Receita")};
    // Runs parallel to textos, entry by entry. The values skip 2, so the position of an option
    // cannot stand in for its value: the second option stores 3.
    tipo.valores = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    CampoRegistro detalhe =
        campoAnterior(QStringLiteral("DETALHE_FT"), QStringLiteral("Detalhe Fonte*"), Entrada::Lista);
    detalhe.textos = itensDetalheFonte(ano);
    // Derives the stored values from the shown texts, "2100 - Recursos..." giving "2100", which
    // keeps both lists the same length and in the same order.
    for (const QString& t : detalhe.textos)
        detalhe.valores << t.left(4);
    // RECEITA appears twice, as a box for typing and as a drop-down on the same column. The unit
    // comes from tbEmpresa, which has neither of the default columns in use here, so key and text
    // are named.
    d.campos = {campoAnterior(QStringLiteral("RECEITA"), QStringLiteral("Receita:*"), Entrada::Digitos, 10),
                listaAnterior(QStringLiteral("RECEITA"), QStringLiteral("Receita:*"), QStringLiteral("cdsTBReceita")),
                tipo,
                campoAnterior(QStringLiteral("MMAA"), QStringLiteral("MMAAAA:*"), Entrada::Digitos, 6),
                campoAnterior(QStringLiteral("VALOR"), QStringLiteral("Valor:*"), Entrada::Dinheiro),
                listaAnterior(QStringLiteral("FONTE"), QStringLiteral("Fonte:*"), QStringLiteral("cdsTBFonte")),
                detalhe,
                listaAnterior(QStringLiteral("UND_GESTORA"), QStringLiteral("Unid. Gestora:*"),
                              QStringLiteral("tbEmpresa"), QStringLiteral("UND_GESTORA"), QStringLiteral("RAZSOC"))};
    d.focoInclusao = QStringLiteral("RECEITA");
    d.focoAlteracao = QStringLiteral("VALOR");

    d.aoAbrir = [](Registry& r) {
        r.lista(QStringLiteral("cdsTBReceita")).reopen(kSqlReceitas);
        // The fonte list is limited to the version in force; stale parameters are cleared before
        // versao is set, so that the query runs with that one alone.
        db::Dataset& fontes = r.lista(QStringLiteral("cdsTBFonte"));
        fontes.close();
        fontes.clearParams();
        fontes.setParam(QStringLiteral("versao"), ctx().VersaoFonte.toInt());
        fontes.reopen(kSqlFontesAtivas);
        r.lista(QStringLiteral("tbEmpresa")).open();
    };
    d.aoFechar = [](Registry& r) {
        r.lista(QStringLiteral("cdsTBReceita")).close();
        // Takes back the parameter and the SQL that aoAbrir put into this dataset, so that its
        // next use starts from its default query.
        db::Dataset& fontes = r.lista(QStringLiteral("cdsTBFonte"));
        fontes.close();
        fontes.clearParams();
        fontes.restoreDefaultCommandText();
        r.lista(QStringLiteral("tbEmpresa")).close();
    };
    d.aoIncluir = [ano](Registry& r) {
        chavesHabilitadas(r, true);
        // A new row starts as type 1, the ordinary revenue entry, so the radio group has a choice
        // from the beginning.
        r.definir(QStringLiteral("TIPO_LAN_REC"), 1);
        // Up to 2019 the only item a new row can take is "Sem Detalhamento":
        // the column is part of the key and never null.
        if (listaFixa(ano))
            r.definir(QStringLiteral("DETALHE_FT"), kSemDetalhamento);
        // From 2020 the list opens without a preset item, and a save without a choice is stopped
        // by detalheAceito.
        r.habilitar(QStringLiteral("DETALHE_FT"), !listaFixa(ano));
    };
    // The detail stays open when editing a row from 2020 on, although the inputs above are locked;
    // confirmar therefore applies the detail rules to edits as well.
    d.aoAlterar = [ano](Registry& r) {
        chavesHabilitadas(r, false);
        r.habilitar(QStringLiteral("DETALHE_FT"), !listaFixa(ano));
    };
    d.aoSair[QStringLiteral("DETALHE_FT")] = [ano](Registry& r) { detalheAceito(r, ano); };
    d.aoSair[QStringLiteral("MMAA")] = [](Registry& r) {
        if (r.texto(QStringLiteral("MMAA")).size() < 6)
            ui().error(kMsgDigiteSeisDigitos);
    };
    // The && chain stops at the first failure, so an empty code does not cause a query. The code
    // must exist in TBRECEITA in some version, not necessarily the current one. The detail is left
    // to confirmar, which has specific messages for it.
    d.valido = [](Registry& r) {
        const QString codigo = r.texto(QStringLiteral("RECEITA"));
        return !codigo.isEmpty() &&
               r.banco().value(kSqlCodigoExiste, {{QStringLiteral("codigo"), codigo}}).asInteger() > 0 &&
               !r.valor(QStringLiteral("VALOR")).isNull() && r.texto(QStringLiteral("MMAA")).size() == 6 &&
               !r.texto(QStringLiteral("FONTE")).isEmpty() && !r.texto(QStringLiteral("UND_GESTORA")).isEmpty();
    };
    // The test on leaving the list is not enough, because the fonte can be changed afterwards:
    // 1111 accepted with 410 becomes wrong once the fonte is 100.
    d.confirmar = [ano](Registry& r) { return detalheAceito(r, ano); };
    // The version is worked out just before writing, so that it belongs to the code finally
    // chosen.
    d.antesGravar = [](Registry& r) { r.definir(QStringLiteral("VERSAO_REC"), versaoDoCodigo(r)); };
    // Behind the control row lock, a second workstation's row of the same
    // revenue (saved since the test before the save) shows here.
    d.gravarJunto = [](Registry& r, db::Transaction& t) {
        // An existing row has its code, fonte, month and type locked, so this test is made for new
        // rows only.
        if (r.modo() != Registry::Modo::Inclusao)
            return;
        // The lock must come before the count. In the other order, two transactions could both
        // count before either had committed, each see only its own row, and both go through.
        travarControle(r.banco(), t);
        // The row being saved is already in this transaction and is counted too: 1 is the normal
        // result, and 2 means another row has the same revenue. Passing &t makes the count run in
        // that transaction, and the exception makes the save fail.
        if (r.banco().value(kSqlDuplicado, chaveReceita(r), &t).asInteger() > 1)
            throw db::DbError(kMsgReceitaAntJaCadastrada);
    };
    return d;
}

} // namespace tavrin
