/*
 * Turns a budget appropriation, picked by code or by classification, into the filled fields of a
 * commitment, and later tests the typed value against the limits found by that pick.
 * localizarDotacao refuses the row or copies its classification into the commitment, and returns a
 * DotacaoEscolhida with the free balance and the month's schedule limit. sairValorEmpenho and
 * cabeNoCronograma read that same structure, so the pick comes first and its result must be kept
 * until the value is left. The goal (TPMETA) follows the sub-element through
 * escolherSubelementoEmpenho, which the pick itself also calls. Refusals are shown through ui()
 * and reach the caller in the returned value.
 */
#include "execution/DotacaoEmpenho.h"

#include "core/CamposGravacao.h"
#include "core/FontesOrdinarias.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "execution/LicitacaoEmpenho.h"
#include "planning/SaldoDotacao.h"

namespace tavrin {

namespace {

const QString kSqlPorCodigo =
    QStringLiteral(R"(select * from TBLOADESPESAS where ANOLOA = :ano and SEQUENCIA = :codigo)");
// By action, nature and source only: of several rows the first is taken.
const QString kSqlPorClassificacao = QStringLiteral(
    R"(select * from TBLOADESPESAS where ANOLOA = :ano and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte)");
const QString kSqlControleEmpenho =
    QStringLiteral(R"(select CONTROLE_EMPENHO from TBEMPRESA where UND_GESTORA = :unidade)");
// NDESP is compared here with the two-digit group ("33"), not with a full nature.
const QString kSqlAutorEmpenho = QStringLiteral(
    R"(select * from TBAUTOR_EMPENHO where UND_GESTORA = :unidade and ORGAO = :orgao and NDESP = :grupo)");
const QString kSqlOrgaoDotacao =
    QStringLiteral(R"(select DESCR, GRUPO_CONT, PODER from TBORGAO where CODIGO = :orgao)");
// A work group's name: the organ that forms it ('S' in AUTARQUIA), else its first organ.
const QString kSqlNomeGrupo =
    QStringLiteral(R"(select first 1 DESCR from TBORGAO where GRUPO_CONT = :grupo order by AUTARQUIA desc, CODIGO)");
const QString kSqlSubelementos = QStringLiteral(
    R"(select COD_SUBELEMENTO, DESCRICAO from TBSUBELEMENTO where COD_ELEMENTO = :elemento order by DESCRICAO)");
const QString kSqlStnNatureza = QStringLiteral(
    R"(select SUBELEMENTO, DESCRICAO from TBSUBELEMENTO_STN where NDESP = :ndesp and ATIVA = 'S' order by DESCRICAO)");
const QString kSqlStnPrefixo = QStringLiteral(R"(
select SUBELEMENTO, DESCRICAO from TBSUBELEMENTO_STN where NDESP starting with :prefixo and ATIVA = 'S'
 order by DESCRICAO)");
const QString kSqlEntidade =
    QStringLiteral(R"(select NOME, CPFCNPJ from TBFORNEC where CPFCNPJ = :cnpj order by NOME)");

// %1 receives the list of ordinary sources as SQL text, because one bound parameter cannot stand
// for a whole IN list.
const QString kSqlEmpenhadoMes = QStringLiteral(R"(
select sum(VALOR) from TBEMPENHO
 where MMAA = :mmaa and ORGAO = :orgao and substring(NDESP from 1 for 2) = :grupo and FONTE in (%1))");
// Both MMAA tests use the same month: a cancellation counts only when the subquery finds its
// commitment in that month too, which keeps it comparable with the sum it is subtracted from.
const QString kSqlAnuladoMes = QStringLiteral(R"(
select sum(VALOR) from TBESTORNOEMP
 where MMAA = :mmaa and EMPENHO in (select NEMP from TBEMPENHO where MMAA = :mmaa and ORGAO = :orgao
                                     and substring(NDESP from 1 for 2) = :grupo and FONTE in (%1)))");

// Matched whole against the first six digits of NDESP, so a new entry needs exactly six digits.
const QStringList kNaturezasPessoal{"319001", "319003", "319004", "319009", "319011", "319016", "319034", "339004"};
// Two-digit elements; for one outside this list the pick resets DIVIDACONSOLIDADA.
const QStringList kElementosDivida{"21", "22", "71", "72", "73", "74", "76", "77", "91"};

// Empties the classification after a refused pick, so no part of the rejected row stays in the
// commitment. Value, creditor and goal are kept. The list holds addresses, so the fields
// themselves are cleared and not copies.
void limpar(Empenho& e)
{
    for (QString* c : {&e.ORGAO, &e.FUNCAO, &e.SUBFUNCAO, &e.PROGRAMA, &e.ACAO, &e.NDESP, &e.FONTE, &e.SUBELEMENTO})
        c->clear();
}

// The codes read through here are compared exactly and cut by position, so padding blanks must go
// first.
QString trim(const db::Query& q, const char* c)
{
    return q.field(QString::fromLatin1(c)).asString().trimmed();
}

// A goal of "9" already in the commitment wins over the one the expense suggests: with meta "6",
// "9" stays "9" and "5" becomes "6".
QString metaSalvoCovid(const Empenho& e, const char* meta)
{
    return e.TPMETA == u"9" ? e.TPMETA : QString::fromLatin1(meta);
}

// "G - name" of a work group.
QString descricaoGrupo(db::Database& banco, int grupo)
{
    // Without a name the bare number is shown.
    const QString nome = banco.value(kSqlNomeGrupo, {{"grupo", grupo}}).asString().trimmed();
    return nome.isEmpty() ? QString::number(grupo) : QString::number(grupo) + QStringLiteral(" - ") + nome;
}

} // namespace

// Empty when no description is found for the organ.
QString textoOrgaoEmpenho(db::Database& banco, const QString& orgao)
{
    const db::Value descricao =
        banco.value(QStringLiteral("select DESCR from TBORGAO where CODIGO = :orgao"), {{"orgao", orgao}});
    return descricao.isNull() ? QString() : orgao + QStringLiteral(" - ") + descricao.asString().trimmed();
}

QStringList subelementosStn(db::Database& banco, const QString& natureza)
{
    QStringList lista;
    for (const auto& [codigo, descricao] : subelementosStnDescritos(banco, natureza))
        lista << codigo;
    return lista;
}

// Tries the exact nature first, then ever shorter prefixes until some rows appear: 339030 is
// followed by 3390, 33 and 3. The list is empty only if the last prefix finds nothing either.
QList<QPair<QString, QString>> subelementosStnDescritos(db::Database& banco, const QString& natureza)
{
    db::Query q(banco);
    q.setSql(kSqlStnNatureza);
    q.bind(QStringLiteral("ndesp"), natureza);
    q.open();
    for (int n : {4, 2, 1}) {
        if (!q.isEmpty())
            break;
        q.setSql(kSqlStnPrefixo);
        q.bind(QStringLiteral("prefixo"), natureza.left(n));
        q.open();
    }
    QList<QPair<QString, QString>> lista;
    QStringList vistos; // a prefix reaches the same code under several natures
    for (; !q.eof(); q.next()) {
        const QString codigo = trim(q, "SUBELEMENTO");
        // Rows come ordered by description, so a repeated code keeps the first description in that
        // order.
        if (vistos.contains(codigo))
            continue;
        vistos << codigo;
        lista.append({codigo, trim(q, "DESCRICAO")});
    }
    return lista;
}

// The order by description matters beyond display: localizarDotacao proposes the first entry as
// the commitment's sub-element.
QList<QPair<QString, QString>> subelementosDoElemento(db::Database& banco, const QString& elemento)
{
    QList<QPair<QString, QString>> lista;
    if (elemento.isEmpty())
        return lista; // no nature yet
    db::Query q(banco);
    q.setSql(kSqlSubelementos);
    q.bind(QStringLiteral("elemento"), elemento);
    q.open();
    for (; !q.eof(); q.next())
        lista.append({trim(q, "COD_SUBELEMENTO"), trim(q, "DESCRICAO")});
    return lista;
}

bool subelementoDoElemento(db::Database& banco, const QString& elemento, const QString& subelemento)
{
    if (!codigoCompleto(elemento, 2) || !codigoCompleto(subelemento, 3))
        return false;
    const auto lista = subelementosDoElemento(banco, elemento);
    // An element with no registered sub-elements gives nothing to check against, so a code that
    // passed the completeness test is accepted.
    if (lista.isEmpty())
        return true;
    for (const auto& [codigo, descricao] : lista)
        if (codigo == subelemento)
            return true;
    return false;
}

bool subelementoCombustivel(const QString& elemento, const QString& subelemento)
{
    return elemento == u"30" && subelemento == u"001";
}

// Moves the goal only where fuel is concerned: element 30 with 001 gives "5", and changing that to
// another sub-element turns "5" into "7". Any other goal stays, and "9" is never touched.
void escolherSubelementoEmpenho(Empenho& e, const QString& subelemento)
{
    e.SUBELEMENTO = subelemento;
    if (e.TPMETA == u"9")
        return;
    if (subelementoCombustivel(e.elemento(), subelemento))
        e.TPMETA = QStringLiteral("5");
    else if (e.elemento() == u"30" && e.TPMETA == u"5")
        e.TPMETA = QStringLiteral("7"); // the fuel goal leaves with the fuel sub-element
}

QString msgFichaEmpenhoNaoLocalizada(const QString& acao, const QString& ndesp, const QString& fonte)
{
    return kMsgFichaEmpenhoNaoLocalizada + u'\r' + QStringLiteral("Ação: ") + acao + QStringLiteral("; Nat. Desp.: ") +
           ndesp + QStringLiteral("; Fonte: ") + fonte;
}

QString msgGrupoOrgaoDiferente(const QString& grupoOrgao, const QString& grupoSessao)
{
    return kMsgGrupoOrgaoDiferente + u'\r' + QStringLiteral("Órgão: ") + grupoOrgao + QStringLiteral("; sessão: ") +
           grupoSessao + u'\r' +
           QStringLiteral("Para trabalhar com o grupo do órgão, use Arquivo → \"Mudar Grupo de Trabalho\".");
}

// On refusal the result has localizada false and the classification in `e` is emptied; the caller
// must test localizada before using the rest. All refusals come before the balance and the other
// derived fields are worked out.
DotacaoEscolhida localizarDotacao(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e, EstadoEmpenho& estado,
                                  BuscaDotacao busca, const QString& codigo, bool multiplos)
{
    DotacaoEscolhida d;
    db::Query q(banco);
    if (busca == BuscaDotacao::PorCodigo) {
        bool numero = false;
        // Text that is not a number is searched as -1, so it normally ends in the same "not found"
        // warning as an unknown code.
        const int seq = codigo.trimmed().toInt(&numero);
        q.setSql(kSqlPorCodigo);
        q.bind({{"ano", ctx.ano()}, {"codigo", numero ? seq : -1}});
    } else {
        q.setSql(kSqlPorClassificacao);
        q.bind({{"ano", ctx.ano()}, {"acao", e.ACAO}, {"ndesp", e.NDESP}, {"fonte", e.FONTE}});
    }
    q.open();
    if (q.isEmpty()) {
        ui().warning(busca == BuscaDotacao::PorClassificacao ? msgFichaEmpenhoNaoLocalizada(e.ACAO, e.NDESP, e.FONTE)
                                                             : kMsgFichaEmpenhoNaoLocalizada);
        limpar(e);
        return d;
    }
    const QString orgao = trim(q, "ORGAO"), ndesp = trim(q, "NDESP"), fonte = trim(q, "FONTE");
    e.ACAO = trim(q, "ACAO");
    e.NDESP = ndesp;
    e.FONTE = fonte;
    // NDESP is read by position: 33903000 gives group 33, nature 339030 and element 30.
    const QString elemento = ndesp.mid(4, 2), natureza = ndesp.left(6);
    if (elemento == u"36" && estado.tipoCredorFornecedor != 1) {
        ui().error(kMsgElemento36);
        limpar(e);
        return d;
    }
    if (multiplos && natureza != u"339048") {
        ui().error(kMsgMultiplosSo339048);
        limpar(e);
        return d;
    }
    // The schedule control covers only the ordinary resources' sources.
    if (banco.value(kSqlControleEmpenho, {{"unidade", ctx.unidade}}).asString() == u"S" &&
        fonteOrdinaria(fonte, ctx.ano().toInt())) {
        d.controleCronograma = true;
        db::Query a(banco);
        a.setSql(kSqlAutorEmpenho);
        a.bind({{"unidade", ctx.unidade}, {"orgao", orgao}, {"grupo", ndesp.left(2)}});
        a.open();
        // The limit has one column per month: competence 032024 reads VALOR03.
        const QString coluna = QStringLiteral("VALOR") + ctx.competencia.left(2);
        // No row means a limit of zero, not the absence of a limit.
        d.limiteCronograma = a.isEmpty() ? Currency() : a.field(coluna).asCurrency();
    }
    db::Query o(banco);
    o.setSql(kSqlOrgaoDotacao);
    o.bind(QStringLiteral("orgao"), orgao);
    o.open();
    // The organ must belong to the session's work group; an organ that is not registered is
    // refused as well.
    if (o.isEmpty() || o.field(QStringLiteral("GRUPO_CONT")).asInt() != ctx.grupo) {
        ui().error(o.isEmpty()
                       ? kMsgGrupoOrgaoDiferente
                       : msgGrupoOrgaoDiferente(descricaoGrupo(banco, o.field(QStringLiteral("GRUPO_CONT")).asInt()),
                                                ctx.descricaoGrupo.isEmpty() ? descricaoGrupo(banco, ctx.grupo)
                                                                             : ctx.descricaoGrupo));
        limpar(e);
        // The flag may have been raised above; lowering it keeps cabeNoCronograma from applying a
        // limit to a refused pick.
        d.controleCronograma = false;
        return d;
    }
    d.localizada = true;
    e.ORGAO = orgao;
    e.FUNCAO = trim(q, "FUNCAO");
    e.SUBFUNCAO = trim(q, "SUBFUNCAO");
    e.PROGRAMA = trim(q, "PROGRAMA");
    e.ANOLOA = trim(q, "ANOLOA");

    const auto subelementos = subelementosDoElemento(banco, elemento);
    e.SUBELEMENTO = subelementos.isEmpty() ? QString() : subelementos.constFirst().first;
    const QStringList stn = subelementosStn(banco, natureza);
    estado.listaSubelementoStnVazia = stn.isEmpty();
    // A single option is taken at once; with none or several the field is left as it was.
    if (stn.size() == 1)
        e.SUBELEMENTO_STN = stn.first();

    d.textoOrgao = orgao + QStringLiteral(" - ") + o.field(QStringLiteral("DESCR")).asString().trimmed();
    d.textoDotacao =
        QStringList{e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE}.join(QLatin1Char('-'));

    // Personnel expenses force creditor type 3, with a warning if it was another, and propose the
    // entity itself as creditor. If the entity is not registered as a supplier, the creditor
    // already in `e` stays.
    if (kNaturezasPessoal.contains(natureza)) {
        if (e.TPCREDOR != 3)
            ui().warning(kMsgDespesaPessoal);
        e.TPCREDOR = 3;
        e.TPMETA = metaSalvoCovid(e, "6");
        d.competenciaReferencia = true;
        db::Query f(banco);
        f.setSql(kSqlEntidade);
        f.bind(QStringLiteral("cnpj"), ctx.cnpjEntidade);
        f.open();
        if (!f.isEmpty()) {
            e.FORNECEDOR = trim(f, "CPFCNPJ");
            d.nomeFornecedor = trim(f, "NOME");
        }
    } else if (elemento == u"13") {
        e.TPMETA = metaSalvoCovid(e, "6");
        d.competenciaReferencia = true;
    } else {
        // Only personnel natures and element 13 carry a reference month, so one left from an
        // earlier pick is dropped.
        e.MMAAFOLHA.clear();
    }
    estado.competenciaReferenciaHabilitada = d.competenciaReferencia;
    // Depends on the sub-element proposed above, so it must come after that assignment.
    const bool obra = elemento == u"51" || (elemento == u"39" && e.SUBELEMENTO == u"044") ||
                      (elemento == u"36" && e.SUBELEMENTO == u"030");
    if (obra) {
        e.TPMETA = metaSalvoCovid(e, "4");
        e.OBRA = QStringLiteral("S");
    } else if (elemento == u"52" || elemento == u"61") {
        e.TPMETA = metaSalvoCovid(e, "7");
        e.BENS = QStringLiteral("S");
    } else if (elemento == u"30") {
        // Provisional: the call below changes it to "5" when the proposed sub-element is fuel.
        e.TPMETA = metaSalvoCovid(e, "7");
    }
    // The proposed sub-element sets the goal as one the operator picks does.
    escolherSubelementoEmpenho(e, e.SUBELEMENTO);
    // When including, the balance is computed up to December ("122024" for 2024) and the
    // commitment's date, or an empty date if none is valid yet; otherwise the balance kept in the
    // commitment is used.
    d.saldoFicha = estado.inclusao
                       ? SaldoDotacao(banco, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE,
                                      QStringLiteral("12") + ctx.ano(),
                                      e.DATA.isValid() ? e.DATA.toString(QStringLiteral("dd/MM/yyyy")) : QString())
                       : e.VL_SDFICHA;
    d.dividaConsolidada = kElementosDivida.contains(elemento);
    if (!d.dividaConsolidada)
        e.DIVIDACONSOLIDADA.reset();

    // The detail starts at "0000" and only sources 410 and 420 refine it by the organ's PODER.
    // With PODER 3, 2024 gives "1111" and 2019 gives "0131"; from 8 on the field is cleared and
    // given the focus for the operator to fill in.
    if (!e.FONTE.isEmpty()) {
        e.DETALHE_FT = QStringLiteral("0000");
        if (e.FONTE == u"410" || e.FONTE == u"420") {
            // PODER is one character compared as text.
            const QString poder = o.field(QStringLiteral("PODER")).asString().trimmed();
            // Four-digit years sort the same as text and as numbers; 2019 itself still takes the
            // older codes.
            const bool depois2019 = ctx.ano() > u"2019";
            if (poder == u"1")
                e.DETALHE_FT = depois2019 ? QStringLiteral("1121") : QStringLiteral("0231");
            else if (poder >= u"2" && poder <= u"7")
                e.DETALHE_FT = depois2019 ? QStringLiteral("1111") : QStringLiteral("0131");
            else if (poder >= u"8") {
                e.DETALHE_FT.clear();
                d.focoDetalheFonte = true;
            }
        }
    }
    return d;
}

// Tests the month's net commitments plus the new ones against the schedule limit; equality passes.
// With a limit of 10000, 7000 committed and 500 cancelled, three commitments of 1000 reach 9500
// and fit, while four reach 10500 and are refused.
bool cabeNoCronograma(db::Database& banco, const ContextoEmpenho& ctx, const Empenho& e, const DotacaoEscolhida& d,
                      int quantidade)
{
    if (!d.controleCronograma)
        return true;
    const db::Params p{{"mmaa", ctx.competencia}, {"orgao", e.ORGAO}, {"grupo", e.NDESP.left(2)}};
    const QString fontes = listaSqlFontesOrdinarias(ctx.ano().toInt());
    const Currency empenhado = banco.value(kSqlEmpenhadoMes.arg(fontes), p).asCurrency() -
                               banco.value(kSqlAnuladoMes.arg(fontes), p).asCurrency();
    if (d.limiteCronograma >= empenhado + e.VALOR * std::int64_t(quantidade))
        return true;
    ui().error(kMsgCronogramaExcedido);
    return false;
}

namespace {

// Limits of the creditor's commitments without procurement: warned when
// close, an error when passed; neither changes the value.
void limitesSemLicitacao(const ContextoEmpenho& ctx, const Empenho& e, const EstadoEmpenho& estado)
{
    // The value being typed is added to the total the caller accumulated: 48500 plus 800 makes
    // 49300 and warns, plus 2000 makes 50500 and shows the error. Nature 449051 has the higher
    // limit, whoever the creditor is; the lower one skips commitments to the entity itself.
    const Currency soma = e.VALOR + estado.totalSemLicitacao;
    if (e.natureza() == u"449051") {
        if (soma > Currency::fromUnits(99000) && soma < Currency::fromUnits(100000))
            ui().warning(kMsgPrestesExceder100);
        else if (soma > Currency::fromUnits(100000))
            ui().error(kMsgExcedeu100);
    } else if (e.FORNECEDOR != ctx.cnpjEntidade) {
        if (soma > Currency::fromUnits(49000) && soma < Currency::fromUnits(50000))
            ui().warning(kMsgPrestesExceder50);
        else if (soma > Currency::fromUnits(50000))
            ui().error(kMsgExcedeu50);
    }
}

} // namespace

// Checks run from the value itself outwards: whole cents, balance, procurement, schedule. Only the
// cents test returns at once; the others settle the answer in `saida`.
SaidaValor sairValorEmpenho(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e, const EstadoEmpenho& estado,
                            DotacaoEscolhida& d, const std::function<void()>& suplementar, int quantidade)
{
    if (!valorEmCentavos(e.VALOR)) {
        ui().error(kMsgValorCasasDecimais);
        return SaidaValor::VoltaAoValor;
    }
    SaidaValor saida = SaidaValor::Segue;
    // The balance must cover all the commitments to be made: 1000 covers one of 300, but not four
    // (1200).
    if (e.VALOR <= d.saldoFicha && d.saldoFicha >= e.VALOR * std::int64_t(quantidade)) {
        // Without procurement ("09" or empty) the limits only show messages and the value goes on;
        // with one, a value that does not fit sends the operator back.
        if (e.TPLICI == u"09" || e.TPLICI.isEmpty())
            limitesSemLicitacao(ctx, e, estado);
        else if (!valorCabeNaLicitacao(banco, ctx, e))
            saida = SaidaValor::VoltaAoValor;
    } else {
        ui().error(kMsgSaldoDotacaoInsuficiente);
        if (ui().question(kCaptionSistema, kMsgDesejaSuplementar)) {
            if (suplementar)
                suplementar();
            // The supplement may have changed the balance, so it is read again into `d`. The
            // answer is still to return to the value, which is tested against the new balance on
            // the next exit.
            d.saldoFicha =
                SaldoDotacao(banco, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE,
                             QStringLiteral("12") + ctx.ano(), e.DATA.toString(QStringLiteral("dd/MM/yyyy")));
        }
        saida = SaidaValor::VoltaAoValor;
    }
    // Runs even after a balance or procurement refusal, and its Abandona replaces the answer given
    // by them.
    if (!cabeNoCronograma(banco, ctx, e, d, quantidade))
        saida = SaidaValor::Abandona;
    return saida;
}

} // namespace tavrin
