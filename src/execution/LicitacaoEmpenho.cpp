/*
 * Ties a commitment (Empenho) to its supplier's tenders: proposes its history text, checks its
 * tender number, unit and value against the contract, and checks its value against a public work's
 * budget. The sair functions react to a field being left; they may rewrite the tender fields of
 * the Empenho and answer with a status the screen must act on. contratoLicitacao gathers contract
 * value, validity and amount committed, and both value checks on tenders build on it. TPLICI "09"
 * stands for no tender throughout, and goes with an empty number and unit.
 */
#include "execution/LicitacaoEmpenho.h"

#include "core/Interaction.h"
#include "db/Query.h"
#include "registries/CadastroFornecedor.h"

namespace tavrin {

namespace {

// Both limits on NEMP are exclusive, so the caller widens its range by one at each end.
const QString kSqlUltimoDoFornecedor = QStringLiteral(R"(
select first 1 HISTORICO, COMP_HISTORICO from TBEMPENHO
 where FORNECEDOR = :fornecedor and MMAA <= :mmaa and NEMP > :base and NEMP < :teto order by NEMP desc)");
const QString kSqlRecibo = QStringLiteral(R"(select first 1 HISTORICO from TBRECIBO where CPFCNPJ = :fornecedor)");
const QString kSqlHistoricoPorNumero = QStringLiteral(R"(select HISTORICO from TBEMPENHO where NEMP = :nemp)");
const QString kSqlSemLicitacao =
    QStringLiteral(R"(select sum(VALOR) from TBEMPENHO where FORNECEDOR = :fornecedor and NUMEROLICI is null)");
const QString kSqlVencedor = QStringLiteral(R"(
select VALOR, VALOR_ANO_ANTERIOR, DATA, UND_GESTORA from TBLICIFORNEC
 where FORNECEDOR = :fornecedor and NUMERO = :numero and TIPOLICI = :tipo and UND_GESTORA = :unidade)");
// The order by DATA matters: contratoLicitacao takes the validity from the last row read.
const QString kSqlAditivos = QStringLiteral(R"(
select VALOR, DATA from TBADITIVOLICI
 where FORNECEDOR = :fornecedor and LICITACAO = :numero and TIPOLICI = :tipo and UND_GESTORA = :unidade order by DATA)");
const QString kSqlEmpenhadoLicitacao = QStringLiteral(R"(
select sum(VALOR) from TBEMPENHO
 where FORNECEDOR = :fornecedor and NUMEROLICI = :numero and TPLICI = :tipo and UND_GESTORA_LICI = :unidade)");
const QString kSqlAnuladoLicitacao = QStringLiteral(R"(
select sum(VALOR) from TBESTORNOEMP
 where MMAA <= :mmaa and EMPENHO in (select NEMP from TBEMPENHO where FORNECEDOR = :fornecedor and NUMEROLICI = :numero
                                      and TPLICI = :tipo and UND_GESTORA_LICI = :unidade))");

const QString kSqlHomologacao = QStringLiteral(R"(
select DTHOMOLOG from TBLICITACAO where NUMERO = :numero and TIPOLICI = :tipo and UND_GESTORA = :unidade)");
// Both columns are coalesced, so a NULL result means the work has no row at all, not that it has
// no budget.
const QString kSqlObraOrcada = QStringLiteral(R"(
select coalesce(VLORCADO, 0) - coalesce(VLEMPANT, 0) from TBOBRA where NUMERO = :obra)");
const QString kSqlEmpenhadoObra = QStringLiteral(R"(
select coalesce(sum(VALOR), 0) from TBEMPENHO where NUMEROOBRA = :obra)");
const QString kSqlAnuladoObra = QStringLiteral(R"(
select coalesce(sum(VALOR), 0) from TBESTORNOEMP where EMPENHO in (select NEMP from TBEMPENHO where NUMEROOBRA = :obra))");

// With :legislativa 1, units starting with 1 match and the second condition narrows them to the
// active unit; with 0, units with any other first character match. The test on the first character
// must agree with unidadeDaCamara.
const QString kSqlVencedoresDoFornecedor = QStringLiteral(R"(
select NUMERO, TIPOLICI, UND_GESTORA, DATA from TBLICIFORNEC
 where FORNECEDOR = :fornecedor and (iif(substring(UND_GESTORA from 1 for 1) = '1', 1, 0) = :legislativa)
   and (:legislativa = 0 or UND_GESTORA = :unidade)
 order by NUMERO, TIPOLICI)");
const QString kSqlUltimoAditivo = QStringLiteral(R"(
select first 1 DATA from TBADITIVOLICI
 where FORNECEDOR = :fornecedor and LICITACAO = :numero and TIPOLICI = :tipo and UND_GESTORA = :unidade
 order by DATA desc)");
// A tender with no homologation date fails the comparison with :fim and is left out.
const QString kSqlLicitacoesDoEmpenho = QStringLiteral(R"(
select l.NUMERO, l.UND_GESTORA, l.DESCRICAO from TBLICITACAO l
 where l.TIPOLICI = :tipo and l.UND_GESTORA = :unidade and l.DTHOMOLOG <= :fim
   and exists (select 1 from TBLICIFORNEC f where f.NUMERO = l.NUMERO and f.TIPOLICI = l.TIPOLICI
                and f.UND_GESTORA = l.UND_GESTORA and f.FORNECEDOR = :fornecedor)
 order by l.NUMERO)");

// Replaces each CR LF pair by one space; a lone CR or LF stays.
QString umaLinha(QString s)
{
    return s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

} // namespace

// Tries the supplier's newest commitment in the group's number range, then a receipt, then the
// standard text. Without permission the standard text is proposed straight away, with no query.
HistoricoProposto historicoProposto(db::Database& banco, const ContextoEmpenho& ctx, const QString& fornecedor)
{
    if (ctx.permissao > 0) {
        const FaixaEmpenho faixa = FaixaEmpenho::doGrupo(ctx.grupo);
        db::Query q(banco);
        q.setSql(kSqlUltimoDoFornecedor);
        // The range is turned into exclusive limits: for numbers 1000 to 1999, base is 999 and
        // teto is 2000.
        q.bind({{"fornecedor", fornecedor},
                {"mmaa", ctx.competencia},
                {"base", faixa.primeiro - 1},
                {"teto", faixa.ultimo + 1}});
        q.open();
        if (!q.isEmpty())
            return {umaLinha(q.field(QStringLiteral("HISTORICO")).asString()),
                    umaLinha(q.field(QStringLiteral("COMP_HISTORICO")).asString())};
        q.setSql(kSqlRecibo);
        q.bind(QStringLiteral("fornecedor"), fornecedor);
        q.open();
        if (!q.isEmpty())
            return {umaLinha(q.field(QStringLiteral("HISTORICO")).asString()), {}};
    }
    return {kHistoricoPadrao, {}};
}

void aplicarHistoricoProposto(Empenho& e, const HistoricoProposto& h, HistoricoProposto& anterior)
{
    // A text may be replaced when it is blank or still equals the last proposal; anything else was
    // typed by the operator and is kept.
    const auto livre = [](const QString& texto, const QString& proposto) {
        return texto.trimmed().isEmpty() || texto == proposto;
    };
    if (livre(e.HISTORICO, anterior.historico))
        e.HISTORICO = h.historico;
    if (livre(e.COMP_HISTORICO, anterior.complemento))
        e.COMP_HISTORICO = h.complemento;
    // Updated last, because both tests above need the previous proposal. The caller must keep
    // anterior between calls, or an untouched proposal would be mistaken for typed text.
    anterior = h;
}

bool copiarHistorico(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e)
{
    if (ctx.permissao <= 0)
        return false;
    const auto numero = ui().input(kCaptionCopiarHistorico, kPromptCopiarHistorico, QStringLiteral("000000"));
    if (!numero)
        return false;
    bool valido = false;
    const qint64 nemp = numero->trimmed().toLongLong(&valido);
    db::Query q(banco);
    q.setSql(kSqlHistoricoPorNumero);
    // Text that isn't a number searches for -1 and so ends in the same "not found" message as an
    // unknown number.
    q.bind(QStringLiteral("nemp"), valido ? nemp : qint64(-1));
    q.open();
    if (q.isEmpty()) {
        ui().showMessage(kMsgEmpenhoNaoLocalizado);
        return false;
    }
    // Just the main history is copied, with its line breaks, leaving COMP_HISTORICO as it was.
    e.HISTORICO = q.field(QStringLiteral("HISTORICO")).asString();
    return true;
}

Currency totalSemLicitacao(db::Database& banco, const QString& fornecedor)
{
    return banco.value(kSqlSemLicitacao, {{"fornecedor", fornecedor}}).asCurrency();
}

std::optional<ContratoLicitacaoEmpenho> contratoLicitacao(db::Database& banco, const ContextoEmpenho& ctx,
                                                          const Empenho& e)
{
    // The winner, amendment and commitment statements use these same four parameter names, so one
    // set serves them all.
    const db::Params chave{
        {"fornecedor", e.FORNECEDOR}, {"numero", e.NUMEROLICI}, {"tipo", e.TPLICI}, {"unidade", e.UND_GESTORA_LICI}};
    db::Query v(banco);
    v.setSql(kSqlVencedor);
    v.bind(chave);
    v.open();
    if (v.isEmpty())
        return std::nullopt;
    ContratoLicitacaoEmpenho c;
    // The share of earlier years doesn't count towards this contract value. A contract of 100000
    // with 30000 from earlier years gives 70000, and an amendment of 10000 raises it to 80000.
    c.valorContrato =
        v.field(QStringLiteral("VALOR")).asCurrency() - v.field(QStringLiteral("VALOR_ANO_ANTERIOR")).asCurrency();
    // Without a contract date there is no validity and no amendment counts.
    if (!v.field(QStringLiteral("DATA")).isNull()) {
        c.vigencia = v.field(QStringLiteral("DATA")).asDate();
        db::Query a(banco);
        a.setSql(kSqlAditivos);
        a.bind(chave);
        a.open();
        // Each amendment adds its value and moves the validity to its own date, so the newest date
        // remains at the end.
        for (; !a.eof(); a.next()) {
            c.valorContrato += a.field(QStringLiteral("VALOR")).asCurrency();
            c.vigencia = a.field(QStringLiteral("DATA")).asDate();
        }
    }
    // Annulments count up to the active month, so their statement needs one more parameter than
    // the others.
    db::Params comMes = chave;
    comMes.emplace_back(QStringLiteral("mmaa"), ctx.competencia);
    c.totalEmpenhado = banco.value(kSqlEmpenhadoLicitacao, chave).asCurrency() -
                       banco.value(kSqlAnuladoLicitacao, comMes).asCurrency();
    return c;
}

QString msgVigenciaContrato(const QString& numero, const QString& tipo)
{
    return kMsgVigenciaContrato + numero + QStringLiteral(" modalidade: ") + tipo + QStringLiteral(".");
}

QString mensagemExcessoContrato(const Empenho& e, const QString& nomeFornecedor, const ContratoLicitacaoEmpenho& c)
{
    return QStringLiteral("O somatório dos EMPENHOS da licitação: ") + e.NUMEROLICI + QStringLiteral(" modalidade: ") +
           e.TPLICI + QStringLiteral("\rpara o FORNECEDOR: ") + nomeFornecedor +
           QStringLiteral("\rexcedeu o valor do contrato/aditivo!\r\rValor deste Empenho: R$ ") + e.VALOR.format() +
           QStringLiteral("\rValor Empenhado: R$ ") + c.totalEmpenhado.format() +
           QStringLiteral("\rValor Contrato/Aditivo: R$ ") + c.valorContrato.format();
}

bool valorCabeNaLicitacao(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e)
{
    // Without a tender there is no contract to exceed.
    if (e.TPLICI == u"09" || e.NUMEROLICI.isEmpty())
        return true;
    const auto c = contratoLicitacao(banco, ctx, e);
    // A missing contract passes here, as sairNumeroLicitacao is what reports it. With a contract
    // of 80000 and 75000 committed, a VALOR of 5000 just fits, while 6000 is refused.
    if (!c || c->valorContrato >= e.VALOR + c->totalEmpenhado)
        return true;
    const QString nome = nomeDoFornecedor(banco, e.FORNECEDOR);
    ui().error(mensagemExcessoContrato(e, nome, *c));
    // Zeroing the value forces it to be entered again; the caller has to refresh its field after a
    // false answer.
    e.VALOR = Currency();
    return false;
}

SaidaNumeroLicitacao sairNumeroLicitacao(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e, Currency& saldo,
                                         const EstadoEmpenho* estado)
{
    // Reset first, so an early exit never leaves the balance of a previously typed tender.
    saldo = Currency();
    // A number that isn't exactly nine characters long is not looked up, and the tender fields
    // stay untouched.
    if (e.NUMEROLICI.size() != 9)
        return SaidaNumeroLicitacao::SemConferencia;
    if (e.UND_GESTORA_LICI.isEmpty())
        e.UND_GESTORA_LICI = ctx.unidade;
    // A rejected tender turns the commitment into one without tender, clearing number and unit
    // together with the modality so that the three stay consistent.
    auto semLicitacao = [&e](const QString& msg) {
        ui().error(msg);
        e.TPLICI = QStringLiteral("09");
        e.NUMEROLICI.clear();
        e.UND_GESTORA_LICI.clear();
        return SaidaNumeroLicitacao::SemLicitacao;
    };
    const auto c = contratoLicitacao(banco, ctx, e);
    if (!c)
        return semLicitacao(kMsgSemVencedor);
    const db::Value homologacao =
        banco.value(kSqlHomologacao, {{"numero", e.NUMEROLICI}, {"tipo", e.TPLICI}, {"unidade", e.UND_GESTORA_LICI}});
    // Homologation on the commitment's own day is accepted, and a missing date isn't held against
    // the tender.
    if (!homologacao.isNull() && homologacao.asDate() > e.DATA)
        return semLicitacao(kMsgAntesHomologacao);
    saldo = c->saldo();
    // Applies when an existing commitment is moved to another supplier: its value must fit the new
    // supplier's contract. A null estado skips the check.
    if (estado && !estado->inclusao && e.FORNECEDOR != estado->fornecedorOriginal &&
        c->valorContrato < e.VALOR + c->totalEmpenhado) {
        ui().error(mensagemExcessoContrato(e, nomeDoFornecedor(banco, e.FORNECEDOR), *c));
        ui().error(kMsgEncerraAlteracao);
        return SaidaNumeroLicitacao::Encerra;
    }
    if (c->vigencia.isValid() && e.DATA.isValid()) {
        // Past the validity the answer is Encerra and the tender fields stay as typed, unlike a
        // rejection through semLicitacao. Element 92 is exempt.
        if (e.DATA > c->vigencia && e.elemento() != u"92") {
            ui().error(kMsgVigenciaExcedida + e.NUMEROLICI + QStringLiteral(" modalidade: ") + e.TPLICI +
                       QStringLiteral("."));
            return SaidaNumeroLicitacao::Encerra;
        }
        const qint64 dias = std::abs(e.DATA.daysTo(c->vigencia));
        // The limit is inclusive: 10 March to 24 April is 45 days and shows the notice. It is a
        // notice alone, and the tender is still accepted.
        if (dias <= 45)
            ui().info(QStringLiteral("Falta(am) ") + QString::number(dias) +
                      QStringLiteral(" dia(as) para o prazo de vigência do Contrato/Aditivo desta licitaçõa vencer. "
                                     "Comunique ao setor responsável pelas licitações."));
    }
    if (e.UND_GESTORA_LICI != ctx.unidade)
        ui().warning(kMsgOutraUnidadeLicitacao);
    return SaidaNumeroLicitacao::Aceita;
}

QStringList licitacoesEmVigorDoFornecedor(db::Database& banco, const ContextoEmpenho& ctx, const QString& fornecedor)
{
    const QDate processamento = QDate::fromString(ctx.dataProcessamento.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // If the processing date can't be parsed, every contract counts as in force. Otherwise a
    // missing date fails, and a contract ending on the processing day still counts.
    const auto emVigor = [&processamento](const db::Value& data) {
        return !processamento.isValid() || (!data.isNull() && data.asDate() >= processamento);
    };
    const bool legislativa = unidadeDaCamara(ctx.unidade);
    db::Query q(banco);
    q.setSql(kSqlVencedoresDoFornecedor);
    q.bind({{"fornecedor", fornecedor}, {"legislativa", legislativa ? 1 : 0}, {"unidade", ctx.unidade}});
    q.open();
    QStringList linhas;
    for (; !q.eof(); q.next()) {
        const QString numero = q.field(QStringLiteral("NUMERO")).asString().trimmed();
        const QString tipo = q.field(QStringLiteral("TIPOLICI")).asString().trimmed();
        // A contract past its date may still run on its newest amendment.
        bool vale = emVigor(q.field(QStringLiteral("DATA")));
        if (!vale)
            vale = emVigor(banco.value(kSqlUltimoAditivo, {{"fornecedor", fornecedor},
                                                           {"numero", numero},
                                                           {"tipo", tipo},
                                                           {"unidade", q.field(QStringLiteral("UND_GESTORA"))}}));
        if (vale)
            linhas << QStringLiteral("Licitação: ") + numero + QStringLiteral(" Modalidade: ") + tipo;
    }
    return linhas;
}

bool avisarLicitacoesDoFornecedor(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e)
{
    const QStringList linhas = licitacoesEmVigorDoFornecedor(banco, ctx, e.FORNECEDOR);
    if (linhas.isEmpty())
        return false;
    ui().message(kCaptionSistema, kMsgHaLicitacoesFornecedor + linhas.join(QLatin1Char('\r')) + QLatin1Char('\r'),
                 MsgIcon::Question);
    // Clearing the modality makes the operator choose one again after seeing the list. The true
    // answer tells the caller that this happened.
    e.TPLICI.clear();
    return true;
}

void sairModalidadeLicitacao(const ContextoEmpenho& ctx, Empenho& e)
{
    // Keeps the fields consistent with the modality: "09" drops number and unit, while any other
    // modality gets the active unit unless one was already given.
    if (e.TPLICI == u"09") {
        e.NUMEROLICI.clear();
        e.UND_GESTORA_LICI.clear();
    } else if (e.UND_GESTORA_LICI.isEmpty()) {
        e.UND_GESTORA_LICI = ctx.unidade;
    }
}

bool unidadeDaCamara(const QString& unidade)
{
    // The SQL of kSqlVencedoresDoFornecedor repeats this rule, so a change here must be made there
    // too.
    return unidade.startsWith(QLatin1Char('1'));
}

std::vector<LicitacaoDoEmpenho> licitacoesDoEmpenho(db::Database& banco, const ContextoEmpenho& ctx, const Empenho& e)
{
    // The search goes up to the last day of the active month: for February 2024, 1 February plus a
    // month less a day is 29 February.
    const QDate inicio(ctx.ano().toInt(), ctx.competencia.left(2).toInt(), 1);
    db::Query q(banco);
    q.setSql(kSqlLicitacoesDoEmpenho);
    q.bind({{"tipo", e.TPLICI},
            {"unidade", e.UND_GESTORA_LICI},
            {"fim", inicio.addMonths(1).addDays(-1)},
            {"fornecedor", e.FORNECEDOR}});
    q.open();
    std::vector<LicitacaoDoEmpenho> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field(QStringLiteral("NUMERO")).asString().trimmed(),
                     q.field(QStringLiteral("UND_GESTORA")).asString().trimmed(),
                     q.field(QStringLiteral("DESCRICAO")).asString().trimmed()});
    return r;
}

SaidaUnidadeLicitacao sairUnidadeLicitacao(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e,
                                           std::vector<LicitacaoDoEmpenho>& lista)
{
    // Cleared before the checks, so a refusal can't leave tenders of another unit on offer.
    lista.clear();
    const bool daCamara = unidadeDaCamara(ctx.unidade);
    // A unit starting with 1 may use its own tenders alone; the others may use each other's but
    // none from a unit starting with 1. So 20 may use 30, while 10 may use neither 11 nor 20.
    if (daCamara != unidadeDaCamara(e.UND_GESTORA_LICI) || (daCamara && e.UND_GESTORA_LICI != ctx.unidade)) {
        ui().error(daCamara ? kMsgLicitacaoOutraUnidadeNaCamara : kMsgLicitacaoDaCamaraNaUnidade);
        // Falls back to the active unit but searches no tenders for it; the caller has to run the
        // check again for a list.
        e.UND_GESTORA_LICI = ctx.unidade;
        return SaidaUnidadeLicitacao::Recusada;
    }
    lista = licitacoesDoEmpenho(banco, ctx, e);
    if (!lista.empty())
        return SaidaUnidadeLicitacao::ComLicitacoes;
    // Leaves the same no-tender state that sairNumeroLicitacao sets for a rejected number.
    e.NUMEROLICI.clear();
    e.UND_GESTORA_LICI.clear();
    e.TPLICI = QStringLiteral("09");
    ui().error(kMsgSemLicitacaoParaFornecedor);
    return SaidaUnidadeLicitacao::SemLicitacao;
}

bool obraCabeNoOrcado(db::Database& banco, const Empenho& e)
{
    if (e.NUMEROOBRA.isEmpty())
        return true;
    const db::Params p{{"obra", e.NUMEROOBRA}};
    const db::Value orcado = banco.value(kSqlObraOrcada, p);
    // An unknown work sets no limit.
    if (orcado.isNull())
        return true;
    const Currency saldo = orcado.asCurrency();
    const Currency empenhado =
        banco.value(kSqlEmpenhadoObra, p).asCurrency() - banco.value(kSqlAnuladoObra, p).asCurrency();
    // With 500 budgeted and 100 committed earlier, 400 remain. If 350 was committed and 50
    // annulled, a VALOR of 100 still fits and 101 doesn't. On failure the value is left as typed,
    // unlike in valorCabeNaLicitacao.
    if (saldo >= e.VALOR + empenhado)
        return true;
    ui().warning(kMsgObraExcedeOrcado + saldo.format() + QStringLiteral("\rValor Empenhado R$ ") + empenhado.format());
    return false;
}

} // namespace tavrin
