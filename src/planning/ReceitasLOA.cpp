/*
 * Reads the plan's year and period, then saves, spreads, raises and deletes the revenue forecasts
 * of TBLOARECEITA. A row is known by code, fonte, unit, year and kind, and chaveReceita supplies
 * that key to the statements that look up or change a single row. Saving validates and asks first,
 * then writes; an insert may be split over the fontes of TBRECEITAFONTE. A nonzero VL_LEIATUAL
 * freezes a row against alteration and deletion. Work that touches several rows runs in one
 * transaction, and the lookups inside it receive that transaction too.
 */
#include "planning/ReceitasLOA.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "planning/ProjecaoPPA.h"
#include "planning/ReceitasPPA.h"
#include "core/Mensagens.h"

#include <QDate>

namespace tavrin {

namespace {

const QString kSqlPlano = QStringLiteral("select ANOLOA, PERIODOLOA from TBNOTAS");
// %1 takes a column name from colunaAnoPPA, which cannot be a bound parameter. With several
// versions of a code, the highest VERSAO_REC supplies the value.
const QString kSqlValorPPA = QStringLiteral(
    "select first 1 %1 from RECEITA where CODIGO = :codigo and TIPO_LANC = :tipo order by VERSAO_REC desc");

// The lists of the maintenance tab: a code or fonte they do not offer
// leaves its lookup empty, and the save is refused.
const QString kSqlCodigoListado = QStringLiteral(R"(
select count(*) from TBRECEITA
 where CODIGO = :codigo and VERSAO = :versao and ACEITA = 'S' and substring(CODIGO from 8 for 1) <> '0')");
const QString kSqlCodigosReceita = QStringLiteral(R"(
select CODIGO, DESCR from TBRECEITA where VERSAO = :versao and ACEITA = 'S' %1 order by CODIGO)");
// Same test on the eighth character as in kSqlCodigoListado; the two must change together, or the
// list would offer codes that the save refuses.
const QString kSoCodigosAnaliticos = QStringLiteral("and substring(CODIGO from 8 for 1) <> '0'");
const QString kSqlFonteListada =
    QStringLiteral("select count(*) from TBFONTE where CODIGO = :fonte and VERSAO = :versao and ATIVA in ('S', 'T')");
const QString kSqlUnidadeListada = QStringLiteral("select count(*) from TBEMPRESA where UND_GESTORA = :unidade");

const QString kSqlDivisoes = QStringLiteral("select FONTE, PERCENTUAL, VERSAO_REC from TBRECEITAFONTE where RECEITA = "
                                            ":codigo and VERSAO_REC = :versao order by FONTE");
// The five parameter names must match those of chaveReceita, which is bound wherever this
// condition is appended.
const QString kCondChave = QStringLiteral(
    " where CODIGO = :codigo and FONTE = :fonte and UND_GESTORA = :unidade and ANOLOA = :anoloa and TIPO_LANC = :tipo");
const QString kSqlPrevisaoExiste = QStringLiteral("select count(*) from TBLOARECEITA") + kCondChave;
const QString kSqlLeiAtual = QStringLiteral("select VL_LEIATUAL from TBLOARECEITA") + kCondChave;
const QString kSqlInserePrevisao = QStringLiteral(R"(
insert into TBLOARECEITA (CODIGO, FONTE, UND_GESTORA, ANOLOA, TIPO_LANC, VERSAO_REC, VL_PROPOSTA, VL_LEIATUAL,
                          DATACAD, OPERADOR)
values (:codigo, :fonte, :unidade, :anoloa, :tipo, :versao, :valor, 0, :hoje, :operador))");
// The parameters prefixed with "o" find the row by its old key while the others write the new one.
// ANOLOA is not among the columns set, so a forecast stays in its year, and VL_LEIATUAL is left as
// it was.
const QString kSqlAlteraPrevisao = QStringLiteral(R"(
update TBLOARECEITA set CODIGO = :codigo, FONTE = :fonte, UND_GESTORA = :unidade, TIPO_LANC = :tipo,
       VERSAO_REC = :versao, VL_PROPOSTA = :valor, DATACAD = :hoje, OPERADOR = :operador
 where CODIGO = :ocodigo and FONTE = :ofonte and UND_GESTORA = :ounidade and ANOLOA = :anoloa and TIPO_LANC = :otipo)");
// FONTE is left out on purpose of the key: the rows of all fontes of this code, unit and kind go
// together.
const QString kSqlApagaDaUnidade = QStringLiteral("delete from TBLOARECEITA where CODIGO = :codigo and ANOLOA = "
                                                  ":anoloa and UND_GESTORA = :unidade and TIPO_LANC = :tipo");
const QString kSqlTotalDaUnidade = QStringLiteral(R"(
select sum(VL_PROPOSTA) from TBLOARECEITA
 where CODIGO = :codigo and ANOLOA = :anoloa and UND_GESTORA = :unidade and TIPO_LANC = :tipo)");
const QString kSqlExcluiPrevisao = QStringLiteral("delete from TBLOARECEITA") + kCondChave;
// The year is read from MMAA as the four characters after the first two.
const QString kSqlRecebimentos = QStringLiteral(R"(
select count(*) from TBCAIXA
 where RD = 1 and OE = 1 and substring(MMAA from 3 for 4) = :ano and CODRECEITA = :codigo)");
const QString kSqlApagaContas =
    QStringLiteral("delete from TBRECEITACONTA where RECEITA = :codigo and UND_GESTORA = :unidade");
// `exists` instead of a join yields each forecast once, however many TBRECEITA rows match; a
// repeated row would be updated more than once.
const QString kSqlPrevisoesAumento = QStringLiteral(R"(
select l.CODIGO, l.FONTE, l.UND_GESTORA, l.TIPO_LANC, l.VL_PROPOSTA from TBLOARECEITA l
 where l.ANOLOA = :anoloa and exists (select 1 from TBRECEITA t where t.CODIGO = l.CODIGO and t.VERSAO = :versao))");
const QString kSqlAumenta = QStringLiteral("update TBLOARECEITA set VL_PROPOSTA = :valor") + kCondChave;
const QString kSqlSemFonte =
    QStringLiteral("select count(*) from TBLOARECEITA where FONTE = '--' and ANOLOA = :anoloa");

// Holds the key only, never the value, so two results can also be compared to tell whether an
// alteration moves the row to another key.
db::Params chaveReceita(const PrevisaoLOA& p, const QString& anoLoa)
{
    return {
        {"codigo", p.codigo}, {"fonte", p.fonte}, {"unidade", p.undGestora}, {"anoloa", anoLoa}, {"tipo", p.tipoLanc}};
}

struct Divisao {
    QString fonte;
    Currency percentual;
    int versaoRec = 0;
};

// The order by FONTE matters: distribuirPorFontes gives the rounding remainder to the last entry,
// so the order decides which fonte receives it.
std::vector<Divisao> divisoes(db::Database& banco, const QString& codigo, const QString& versaoReceita)
{
    db::Query q(banco);
    q.setSql(kSqlDivisoes);
    q.bind(QStringLiteral("codigo"), codigo).bind(QStringLiteral("versao"), versaoReceita.toInt());
    q.open();
    std::vector<Divisao> r;
    for (; !q.eof(); q.next())
        r.push_back({q.field(0).asString().trimmed(), q.field(1).asCurrency(), q.field(2).asInt()});
    return r;
}

// The years before 2022 keep the split of a revenue over its fontes.
bool usaDivisoes(const QString& anoLoa)
{
    // The years are compared as text, which orders them correctly only while they have four
    // digits.
    return anoLoa <= QStringLiteral("2021");
}

} // namespace

PlanoLOA lerPlanoLOA(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(kSqlPlano);
    q.open();
    // Without a TBNOTAS row the plan comes back with its default values.
    if (q.eof())
        return {};
    bool numero = false;
    // A PERIODOLOA that is not a number becomes 0, which is outside the 1 to 4 that
    // valorReceitaPPA accepts.
    const int periodo = q.field(1).asString().trimmed().toInt(&numero);
    return {q.field(0).asString().trimmed(), numero ? periodo : 0};
}

// The error is shown here, so a caller that gets nullopt only has to stop.
std::optional<int> exigirPeriodoLOA(const PlanoLOA& plano)
{
    if (plano.periodoValido())
        return plano.periodo;
    ui().error(kMsgPeriodoLOAInvalido);
    return std::nullopt;
}

// Both versions are saved before the year is tested, so the destructor has something to restore
// even when nothing is switched. The object must live as long as the code that relies on the
// switched versions.
VersoesPlanejamento::VersoesPlanejamento(const QString& ano, bool receita, bool fonte)
    : receita_(ctx().VersaoReceita), fonte_(ctx().VersaoFonte)
{
    if (ano.trimmed() != QStringLiteral("2022"))
        return;
    if (receita)
        ctx().VersaoReceita = QStringLiteral("3");
    if (fonte)
        ctx().VersaoFonte = QStringLiteral("3");
}

// Restores both versions whether or not they were switched; a change made to them elsewhere during
// the object's life is undone as well.
VersoesPlanejamento::~VersoesPlanejamento()
{
    ctx().VersaoReceita = receita_;
    ctx().VersaoFonte = fonte_;
}

// Period 3 gives VL_ANO_03. The range is not checked here; valorReceitaPPA does it before the name
// goes into its SQL.
QString colunaAnoPPA(int periodo)
{
    return QStringLiteral("VL_ANO_0%1").arg(periodo);
}

void abrirCodigosReceita(db::Dataset& lista, const QString& versaoReceita, bool loa)
{
    // Closing and clearing first lets the same dataset be reused with another version or filter,
    // without parameters of the earlier command.
    lista.close();
    lista.clearParams();
    lista.setCommandText(kSqlCodigosReceita.arg(loa ? kSoCodigosAnaliticos : QString()));
    lista.setParam(QStringLiteral("versao"), versaoReceita.toInt());
    lista.open();
}

Currency valorReceitaPPA(db::Database& banco, const QString& codigo, int tipoLanc, int periodo)
{
    // Also keeps a column that does not exist out of the SQL; such a period simply yields zero.
    if (periodo < 1 || periodo > 4)
        return {};
    return banco.value(kSqlValorPPA.arg(colunaAnoPPA(periodo)), {{"codigo", codigo}, {"tipo", tipoLanc}}).asCurrency();
}

// Each share but the last is rounded to cents and the last takes what is left, so the shares
// always add up to the total. 10.00 over three fontes of 33.33 gives 3.33, 3.33 and 3.34. No
// percentages give no shares.
std::vector<Currency> distribuirPorFontes(Currency total, const std::vector<Currency>& percentuais)
{
    std::vector<Currency> partes;
    Currency soma;
    for (std::size_t i = 0; i < percentuais.size(); ++i) {
        if (i + 1 == percentuais.size()) {
            // Its own percentage is not used: 100.00 over 50 and 30 gives 50.00 and 50.00.
            partes.push_back(total - soma);
        } else {
            const Currency parte = total.percent(percentuais[i]).rounded(2, Rounding::HalfAwayFromZero);
            partes.push_back(parte);
            soma += parte;
        }
    }
    return partes;
}

// Checks run before the confirmation, and nothing is written until the operator agrees. An
// alteration updates exactly one row and returns early; the other modes insert one row or one per
// fonte. True means the save went through, even if some fontes were refused along the way.
bool gravarPrevisaoLOA(db::Database& banco, const PlanoLOA& plano, const PrevisaoLOA& p, ModoPrevisao modo,
                       const ContextoLOA& c, const std::optional<PrevisaoLOA>& original)
{
    const int tipos[] = {kLancReceita, kDeducaoFundeb, kDeducaoRendimentos, kOutrasDeducoes};
    // The last condition makes `original` mandatory for an alteration, which is what allows it to
    // be dereferenced further down.
    const bool valido =
        existeRegistro(banco, kSqlCodigoListado, {{"codigo", p.codigo}, {"versao", c.versaoReceita.toInt()}}) &&
        std::find(std::begin(tipos), std::end(tipos), p.tipoLanc) != std::end(tipos) &&
        existeRegistro(banco, kSqlUnidadeListada, {{"unidade", p.undGestora}}) &&
        existeRegistro(banco, kSqlFonteListada, {{"fonte", p.fonte}, {"versao", c.versaoFonte.toInt()}}) &&
        (modo != ModoPrevisao::Alteracao || original);
    if (!valido) {
        ui().warning(kMsgInformacoesInvalidas);
        return false;
    }
    // Codes beginning with 9 are accepted only with one of the three deduction kinds.
    if (p.codigo.startsWith(QLatin1Char('9')) && p.tipoLanc == kLancReceita) {
        ui().error(kMsgTipoLancInvalido);
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;

    const QDate hoje = QDate::currentDate();
    // The version is a separate argument because split rows store the VERSAO_REC of their own
    // split, while the others store the version in use.
    auto linha = [&](const PrevisaoLOA& x, int versao) {
        db::Params r = chaveReceita(x, plano.anoLoa);
        r.push_back({QStringLiteral("versao"), versao});
        r.push_back({QStringLiteral("valor"), x.vlProposta});
        r.push_back({QStringLiteral("hoje"), hoje});
        r.push_back({QStringLiteral("operador"), c.cpfOperador});
        return r;
    };

    if (modo == ModoPrevisao::Alteracao) {
        // Tested on the original key, the one the stored row still has; the new key may not exist
        // yet.
        if (previsaoCongelada(banco, plano, *original))
            return false; // the law fixed it
        // With an unchanged key the existence test would find the very row being altered and
        // refuse every such save.
        const bool outraChave = chaveReceita(p, plano.anoLoa) != chaveReceita(*original, plano.anoLoa);
        if (outraChave && existeRegistro(banco, kSqlPrevisaoExiste, chaveReceita(p, plano.anoLoa))) {
            ui().error(kMsgAlteracaoReceitaLOA);
            return false;
        }
        db::Params r = linha(p, c.versaoReceita.toInt());
        r.push_back({QStringLiteral("ocodigo"), original->codigo});
        r.push_back({QStringLiteral("ofonte"), original->fonte});
        r.push_back({QStringLiteral("ounidade"), original->undGestora});
        r.push_back({QStringLiteral("otipo"), original->tipoLanc});
        banco.execute(kSqlAlteraPrevisao, r);
        return true;
    }

    // Redistributing replaces every fonte of the unit's code and kind; the
    // old rows and the new shares go in one transaction, so a failure keeps
    // the forecast as it was.
    const bool apagarAntes = modo == ModoPrevisao::Redistribuicao && usaDivisoes(plano.anoLoa);
    // From 2022 on the splits stay empty, so the forecast goes in as a single row without any
    // question.
    const auto splits = usaDivisoes(plano.anoLoa) ? divisoes(banco, p.codigo, c.versaoReceita) : std::vector<Divisao>{};
    // When the old rows are about to be deleted, finding them is expected and must not refuse the
    // save. A redistribution for 2022 or later deletes nothing, so it is checked like an
    // insertion.
    if (!apagarAntes && existeRegistro(banco, kSqlPrevisaoExiste, chaveReceita(p, plano.anoLoa))) {
        ui().error(kMsgReceitaJaPrevista);
        return false;
    }
    // A zero forecast skips the question only when the LOA year is the current fiscal year; in
    // other years it is still asked.
    const bool semPergunta = splits.empty() || (p.vlProposta == Currency() && plano.anoLoa == c.anoExercicio);
    // Answering no does not cancel the save: the whole value then goes to the fonte chosen in `p`.
    const bool distribuir = !semPergunta && ui().question(kCaptionSistema, kMsgPerguntaDistribuicao);

    // Refusals are collected and shown after the transaction, so no dialog waits on the operator
    // while it is open.
    QStringList recusadas;
    banco.atomically([&](db::Transaction& t) {
        if (apagarAntes)
            banco.execute(
                kSqlApagaDaUnidade,
                {{"codigo", p.codigo}, {"anoloa", plano.anoLoa}, {"unidade", p.undGestora}, {"tipo", p.tipoLanc}}, &t);
        if (!distribuir) {
            banco.execute(kSqlInserePrevisao, linha(p, c.versaoReceita.toInt()), &t);
            return;
        }
        std::vector<Currency> pct;
        for (const auto& d : splits)
            pct.push_back(d.percentual);
        const auto partes = distribuirPorFontes(p.vlProposta, pct);
        for (std::size_t i = 0; i < splits.size(); ++i) {
            // Code, unit and kind are kept; only the fonte and its share differ from row to row.
            PrevisaoLOA parte = p;
            parte.fonte = splits[i].fonte;
            parte.vlProposta = partes[i];
            // The lookup needs `t` to see the deletion made above in the same transaction. A fonte
            // already forecast is skipped and the remaining ones still go in.
            if (existeRegistro(banco, kSqlPrevisaoExiste, chaveReceita(parte, plano.anoLoa), &t)) {
                recusadas << QStringLiteral("Receita já prevista na fonte: ") + parte.fonte +
                                 QStringLiteral(", para a Unidade Gestora: ") + p.undGestora + QStringLiteral(".");
                continue;
            }
            banco.execute(kSqlInserePrevisao, linha(parte, splits[i].versaoRec), &t);
        }
    });
    for (const QString& m : recusadas)
        ui().error(m);
    return true;
}

// Sums all fontes of the code, unit and kind, the same rows that a redistribution deletes. A
// missing split is reported to the operator; a budget year that is not after the fiscal year
// returns nullopt without a message.
std::optional<Currency> totalParaRedistribuir(db::Database& banco, const PlanoLOA& plano, const PrevisaoLOA& atual,
                                              const ContextoLOA& c)
{
    if (divisoes(banco, atual.codigo, c.versaoReceita).empty()) {
        ui().warning(kMsgSemFonteRedistribuir);
        return std::nullopt;
    }
    // Only a budget still being prepared is spread again.
    if (!(plano.anoLoa > c.anoExercicio))
        return std::nullopt;
    return banco
        .value(kSqlTotalDaUnidade, {{"codigo", atual.codigo},
                                    {"anoloa", plano.anoLoa},
                                    {"unidade", atual.undGestora},
                                    {"tipo", atual.tipoLanc}})
        .asCurrency();
}

bool previsaoCongelada(db::Database& banco, const PlanoLOA& plano, const PrevisaoLOA& p)
{
    return banco.value(kSqlLeiAtual, chaveReceita(p, plano.anoLoa)).asCurrency() != Currency();
}

// The state of the row is read inside the transaction that deletes it, after the operator has
// confirmed. False covers a refusal by the operator, a missing row and a frozen one.
bool excluirPrevisaoLOA(db::Database& banco, const PlanoLOA& plano, const PrevisaoLOA& p, const ContextoLOA& c)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaDelecaoPlan))
        return false;
    bool excluida = false;
    banco.atomically([&](db::Transaction& t) {
        // A null can mean no row or an empty VL_LEIATUAL; the count in the next test tells them
        // apart, so a row with no law value can still be deleted.
        const db::Value lei = banco.value(kSqlLeiAtual, chaveReceita(p, plano.anoLoa), &t);
        if (lei.isNull() && !existeRegistro(banco, kSqlPrevisaoExiste, chaveReceita(p, plano.anoLoa), &t))
            return;
        if (lei.asCurrency() != Currency())
            return;
        // The accounts tied to the revenue go only in the current fiscal year and only if it has
        // no receipts. Receipts are counted by code alone, so those of another unit also keep the
        // accounts.
        if (plano.anoLoa == c.anoExercicio &&
            !existeRegistro(banco, kSqlRecebimentos, {{"ano", c.anoExercicio}, {"codigo", p.codigo}}, &t))
            banco.execute(kSqlApagaContas, {{"codigo", p.codigo}, {"unidade", p.undGestora}}, &t);
        excluida = banco.execute(kSqlExcluiPrevisao, chaveReceita(p, plano.anoLoa), &t) > 0;
    });
    return excluida;
}

// Raises every forecast of the year whose code exists in the given revenue version, all or none.
// Each run starts from the stored values, so increases compound: 1000.00 raised by 5 twice becomes
// 1102.50.
bool concederAumento(db::Database& banco, const PlanoLOA& plano, const QString& textoPercentual,
                     const QString& versaoReceita)
{
    const auto pct = Currency::parse(textoPercentual.trimmed());
    if (!pct) {
        ui().error(kMsgErroAumento);
        return false;
    }
    // Zero or a negative percentage ends without a message, unlike text that is not a number.
    if (*pct <= Currency())
        return false;
    try {
        banco.atomically([&](db::Transaction& t) {
            db::Query q(banco, &t);
            q.setSql(kSqlPrevisoesAumento);
            q.bind(QStringLiteral("anoloa"), plano.anoLoa).bind(QStringLiteral("versao"), versaoReceita.toInt());
            q.open();
            // The rows are taken from the query before the first update, so the loop does not read
            // from a table it is changing.
            for (const auto& l : q.takeRows()) {
                // The value is left empty because only the key is needed; the new value is bound
                // separately from l[4].
                const PrevisaoLOA p{l[0].asString(), l[1].asString(), l[2].asString(), l[3].asInt(), {}};
                db::Params r = chaveReceita(p, plano.anoLoa);
                r.push_back({QStringLiteral("valor"), crescerPPA(l[4].asCurrency(), *pct)});
                banco.execute(kSqlAumenta, r, &t);
            }
        });
    } catch (const std::exception&) {
        ui().error(kMsgErroAumento);
        return false;
    }
    ui().message(kCaptionSistema,
                 QStringLiteral("Valores da receita atualizado com o índice de ") + textoPercentual +
                     QStringLiteral("%"),
                 MsgIcon::Question);
    return true;
}

// True means the warning was shown: at least one forecast of the year still has '--' as its fonte.
bool avisarReceitaSemFonte(db::Database& banco, const QString& anoLoa)
{
    if (!existeRegistro(banco, kSqlSemFonte, {{"anoloa", anoLoa}}))
        return false;
    ui().error(kMsgReceitaLOASemFonte);
    return true;
}

} // namespace tavrin
