/*
 * Loads the rows behind the annex into memory in one call of ler, then answers each line's sums by
 * scanning them, without going back to the database. ler applies the revenue signs while reading,
 * so the sum methods only filter and add. Revenue codes reach a prefix through stn_, and expense
 * classes reach a managing unit through unidadeDoOrgao_; both lookups happen when a line is
 * summed. The current year's expense and the previous year's sit in separate maps, and despesa
 * merges them into one result.
 */
#include "fiscal/anexos/MovimentosRPPS.h"

#include "fiscal/anexos/ExecucaoEmpenhos.h"

#include "db/Query.h"
#include "shell/ConsultasSaldo.h"

#include <QDate>
#include <algorithm>
#include <unordered_map>

namespace tavrin {

namespace {

// ler reads the columns of these statements by position, so a change to a select list must be
// matched by its field indexes there.
const QString kSqlOrgaos = QStringLiteral("select CODIGO, UND_GESTORA, GRUPO_CONT from TBORGAO");
// A code may come back in several rows of one version, one for each STN code.
const QString kSqlCodigos = QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = :versao");
const QString kSqlPrevisao = QStringLiteral(R"(
select CODIGO, FONTE, UND_GESTORA, TIPO_LANC, sum(VL_LEIATUAL)
  from TBLOARECEITA
 where ANOLOA = :ano
 group by CODIGO, FONTE, UND_GESTORA, TIPO_LANC)");
// Budget receipts up to the competência with the work group of their account.
const QString kSqlRealizada = QStringLiteral(R"(
select x.CODRECEITA, x.TPPAGO, c.GRUPO_CONTA, x.TPLANCAMENTO, x.TIPO_LAN_REC, sum(x.VALOR)
  from TBCAIXA x
  left join TBPCONTAS c on c.CODIGO = x.CODCONTA
 where x.RD = 1 and x.OE = 1 and x.MMAA <= :competencia
 group by x.CODRECEITA, x.TPPAGO, c.GRUPO_CONTA, x.TPLANCAMENTO, x.TIPO_LAN_REC)");
// The previous year's months up to the competência's month, year and month
// compared apart (a text MMAAAA of another year may compare below).
const QString kSqlReceitaAnterior = QStringLiteral(R"(
select RECEITA, FONTE, UND_GESTORA, TIPO_LAN_REC, sum(VALOR)
  from TBRECEITAEXERCANT
 where substring(MMAA from 3 for 4) = :ano and substring(MMAA from 1 for 2) <= :mes
 group by RECEITA, FONTE, UND_GESTORA, TIPO_LAN_REC)");

const QString kSqlDotacoesRPPS = QStringLiteral(R"(
select ORGAO, FUNCAO, FONTE, NDESP, sum(VL_LEIATUAL)
  from TBLOADESPESAS
 where ANOLOA = :ano
 group by ORGAO, FUNCAO, FONTE, NDESP)");
// Every decree kind but 'A' opens a credit; of the reallocations only 'S'.
const QString kSqlAlteracoesRPPS = QStringLiteral(R"(
select 1, TIPO, ORGAO, FUNCAO, FONTE, NDESP, sum(VALOR)
  from TBDECRETO
 where MMAA <= :competencia
 group by TIPO, ORGAO, FUNCAO, FONTE, NDESP
union all
select 2, TIPO, ORGAO, FUNCAO, FONTE, NDESP, sum(VALOR)
  from TBREMANEJAMENTO
 where MMAA <= :competencia
 group by TIPO, ORGAO, FUNCAO, FONTE, NDESP)");
// Left ungrouped because the movements are matched to single commitments afterwards. VALOR is
// column 5, the index ler hands to somarEmpenhos.
const QString kSqlEmpenhosRPPS = QStringLiteral(R"(
select NEMP, ORGAO, FUNCAO, FONTE, NDESP, VALOR
  from TBEMPENHO
 where MMAA <= :competencia)");
// Limited to one órgão, which is therefore not selected; ler puts it back into the class key.
const QString kSqlDespesaAnterior = QStringLiteral(R"(
select FUNCAO, FONTE, NDESP, sum(VALOR), sum(VALOR_LIQ)
  from TBDESPESAEXERCANT
 where ORGAO = :orgao and substring(MMAA from 3 for 4) = :ano and substring(MMAA from 1 for 2) <= :mes
 group by FUNCAO, FONTE, NDESP)");
// Has no month condition: the amount is the whole year's, unlike the expense above.
const QString kSqlRestosAnterior = QStringLiteral(R"(
select FUNCAO, FONTE, NDESP, sum(VALOR_RP_NP)
  from TBRESTOSAPG
 where ANO = :ano and ORGAO = :orgao
 group by FUNCAO, FONTE, NDESP)");
// An órgão whose GRUPO_CONT is null selects no account, since a null matches nothing in the
// subquery.
const QString kSqlContas = QStringLiteral(R"(
select CODIGO, TIPO_CC
  from TBPCONTAS
 where TIPOCONTA = '1' and GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where CODIGO = :orgao)
 order by CODIGO)");

// Trims, so that padded values from different tables still compare equal as keys.
QString texto(const db::Query& q, int i)
{
    return q.field(i).asString().trimmed();
}

// +1 for a revenue entry or a reversed deduction, -1 for a deduction or a
// reversed entry, 0 for anything else.
int sinalReceita(int tpLancamento, const db::Value& tipo)
{
    // An entry without a kind has no sign, and the callers drop rows of sign 0.
    if (tipo.isNull())
        return 0;
    const bool receita = tipo.asInt() == 1;
    const bool deducao = tipo.asInt() > 1;
    // Kind 3, a deduction, gives -1 with tpLancamento 1 and +1 with tpLancamento 2; kind 0 gives 0
    // with either.
    if (tpLancamento == 1)
        return receita ? 1 : deducao ? -1 : 0;
    if (tpLancamento == 2)
        return receita ? -1 : deducao ? 1 : 0;
    return 0;
}

// Goes by the kind alone, as these rows have no reversal column: 1 gives +1, 2 gives -1, 0 gives
// 0.
int sinalPrevisao(const db::Value& tipo)
{
    return tipo.asInt() == 1 ? 1 : tipo.asInt() > 1 ? -1 : 0;
}

} // namespace

// One Query serves all the statements, so each result must be read to its end before abrir
// replaces it. The same transaction is passed on to the balance calls.
MovimentosRPPS MovimentosRPPS::ler(db::Database& banco, const ContextoAnexo& c, const QString& orgaoRpps)
{
    MovimentosRPPS m;
    const int ano = c.ano.toInt();
    const int mes = c.competencia.left(2).toInt();
    const QString anterior = QString::number(ano - 1);
    // Keeps the leading zero, since the SQL compares it with two characters of MMAA: 042021 gives
    // "04" here and 4 in mes.
    const QString mesTexto = c.competencia.left(2);

    db::Transaction t(banco, db::TransactionOptions::readOnlySnapshot());
    db::Query q(banco, &t);
    auto abrir = [&](const QString& sql, const db::Params& p) {
        q.setSql(sql);
        q.bind(p);
        q.open();
        ++m.consultas;
    };

    abrir(kSqlOrgaos, {});
    for (; !q.eof(); q.next()) {
        const QString codigo = texto(q, 0);
        // A null unit stays apart from an empty text: manter matches an órgão without a unit to
        // neither side, while an empty text would count as another unit.
        const std::optional<QString> unidade = q.field(1).isNull() ? std::nullopt : std::optional<QString>(texto(q, 1));
        m.unidadeDoOrgao_.insert(codigo, unidade);
        // orgaoRpps is compared as given with a trimmed code, so it must come without padding.
        // When no row matches, grupoRpps stays unset and manter rejects every class of the current
        // year.
        if (codigo == orgaoRpps) {
            m.unidadeOrgao_ = unidade;
            m.unidadeRpps = unidade.value_or(QString());
            if (!q.field(2).isNull())
                m.grupoRpps = q.field(2).asInt();
        }
    }

    abrir(kSqlCodigos, {{"versao", c.versaoReceita}});
    for (; !q.eof(); q.next())
        m.stn_[texto(q, 0)].append(texto(q, 1));

    abrir(kSqlPrevisao, {{"ano", c.ano}});
    for (; !q.eof(); q.next())
        if (const int s = sinalPrevisao(q.field(3)))
            m.previstas_.push_back({texto(q, 0), texto(q, 1), texto(q, 2), q.field(4).asCurrency() * s});

    abrir(kSqlRealizada, {{"competencia", c.competencia}});
    // An entry whose account is not found, or has no work group, is dropped. The group is stored
    // as number text because realizada builds its key the same way.
    for (; !q.eof(); q.next())
        if (const int s = sinalReceita(q.field(3).asInt(), q.field(4)); s && !q.field(2).isNull())
            m.realizadas_.push_back(
                {texto(q, 0), texto(q, 1), QString::number(q.field(2).asInt()), q.field(5).asCurrency() * s});

    abrir(kSqlReceitaAnterior, {{"ano", anterior}, {"mes", mesTexto}});
    for (; !q.eof(); q.next())
        if (const int s = sinalPrevisao(q.field(3)))
            m.anteriores_.push_back({texto(q, 0), texto(q, 1), texto(q, 2), q.field(4).asCurrency() * s});

    // The year's expense by class; the execution counted under the
    // classification of its commitment.
    abrir(kSqlDotacoesRPPS, {{"ano", c.ano}});
    // The key follows the field order of Classe. A class seen for the first time starts from zero
    // sums, so the statements may bring classes in any order.
    for (; !q.eof(); q.next())
        m.despesas_[{texto(q, 0), texto(q, 1), texto(q, 2), texto(q, 3)}].dotacaoInicial += q.field(4).asCurrency();
    abrir(kSqlAlteracoesRPPS, {{"competencia", c.competencia}});
    for (; !q.eof(); q.next()) {
        const bool decreto = q.field(0).asInt() == 1;
        const QString tipo = texto(q, 1);
        DespesaLinhaRPPS& s = m.despesas_[{texto(q, 2), texto(q, 3), texto(q, 4), texto(q, 5)}];
        // 'A' reduces in both tables. A reallocation of a kind other than 'A' and 'S' adds
        // nothing, though its class now exists with zeros.
        if (tipo == u"A")
            s.reducoes += q.field(6).asCurrency();
        else if (decreto || tipo == u"S")
            s.creditos += q.field(6).asCurrency();
    }
    abrir(kSqlEmpenhosRPPS, {{"competencia", c.competencia}});
    // The callback picks the class of the commitment row being read. It returns a reference into
    // despesas_, which std::map keeps valid while later rows insert more classes.
    const auto porEmpenho = somarEmpenhos<DespesaLinhaRPPS>(q, 5, [&]() -> DespesaLinhaRPPS& {
        return m.despesas_[{texto(q, 1), texto(q, 2), texto(q, 3), texto(q, 4)}];
    });
    // Has to follow the commitments, since porEmpenho is what ties a movement to its class.
    abrir(kSqlMovimentosEmpenhos, {{"competencia", c.competencia}});
    somarMovimentosEmpenhos(q, porEmpenho);

    abrir(kSqlDespesaAnterior, {{"orgao", orgaoRpps}, {"ano", anterior}, {"mes", mesTexto}});
    for (; !q.eof(); q.next()) {
        DespesaLinhaRPPS& s = m.despesasAnteriores_[{orgaoRpps, texto(q, 0), texto(q, 1), texto(q, 2)}];
        s.empenhadoAnterior += q.field(3).asCurrency();
        s.liquidadoAnterior += q.field(4).asCurrency();
    }
    // Uses the same key as the expense above, so both amounts meet in one entry; a class with
    // restos alone gets its own.
    abrir(kSqlRestosAnterior, {{"ano", anterior}, {"orgao", orgaoRpps}});
    for (; !q.eof(); q.next())
        m.despesasAnteriores_[{orgaoRpps, texto(q, 0), texto(q, 1), texto(q, 2)}].naoProcessadosAnterior +=
            q.field(3).asCurrency();

    // Balances at the end of the competência's month and at the opening.
    const QDate fim = mes >= 12 ? QDate(ano + 1, 1, 1) : QDate(ano, mes + 1, 1);
    // For 042021 fim is 1 May 2021, and for 122021 it is 1 January 2022, because month 13 would
    // make an invalid date.
    const QDate inicio(ano, 1, 1);
    std::vector<std::pair<int, bool>> contas; // code, current account
    abrir(kSqlContas, {{"orgao", orgaoRpps}});
    for (; !q.eof(); q.next()) {
        // Only types 1 and 2 count as cash; any other, or a null, goes to the investments.
        const int tipo = q.field(1).isNull() ? 0 : q.field(1).asInt();
        contas.emplace_back(q.field(0).asInt(), tipo == 1 || tipo == 2);
    }
    // The accounts are collected first, so that this result is closed before the balance calls
    // start.
    q.close();
    for (const auto& [conta, corrente] : contas) {
        const Currency saldoFim = SaldoConta(banco, conta, fim, false, false, &t);
        const Currency saldoInicio = SaldoConta(banco, conta, inicio, false, false, &t);
        (corrente ? m.caixaFim : m.investimentosFim) += saldoFim;
        (corrente ? m.caixaInicio : m.investimentosInicio) += saldoInicio;
        m.consultas += 2;
    }
    t.commit();
    return m;
}

// One STN code under one prefix is enough; a code the version does not list belongs to no prefix.
bool MovimentosRPPS::pertence(const QString& codigo, const QStringList& prefixos) const
{
    const auto it = stn_.constFind(codigo);
    if (it == stn_.constEnd())
        return false;
    for (const QString& stn : *it)
        for (const QString& p : prefixos)
            if (stn.startsWith(p))
                return true;
    return false;
}

// Each prefix is summed on its own, so listed prefixes should not overlap: with "11" and "111", an
// amount of 100 under STN code 1112 adds 200. Several STN codes under the same prefix still count
// the amount once.
Currency MovimentosRPPS::previsao(const QString& fonte, const QStringList& prefixos, const QString& unidade) const
{
    Currency total;
    for (const QString& p : prefixos)
        for (const Receita& r : previstas_)
            if (r.chave == unidade && (fonte.isEmpty() || r.fonte == fonte) && pertence(r.codigo, {p}))
                total += r.valor;
    return total;
}

Currency MovimentosRPPS::realizada(const QString& fonte, const QStringList& prefixos, std::optional<int> grupo) const
{
    Currency total;
    if (!grupo)
        return total;
    const QString chave = QString::number(*grupo);
    for (const QString& p : prefixos)
        for (const Receita& r : realizadas_)
            if (r.chave == chave && (fonte.isEmpty() || r.fonte == fonte) && pertence(r.codigo, {p}))
                total += r.valor;
    return total;
}

Currency MovimentosRPPS::anterior(const QString& fonte, const QStringList& prefixos, bool codigoProprio) const
{
    Currency total;
    for (const QString& p : prefixos)
        for (const ReceitaAnterior& r : anteriores_) {
            if (r.unidade != unidadeRpps || (!fonte.isEmpty() && r.fonte != fonte))
                continue;
            // With codigoProprio the map stn_ is bypassed, so a code missing from the version can
            // still count.
            if (codigoProprio ? r.codigo.startsWith(p) : pertence(r.codigo, {p}))
                total += r.valor;
        }
    return total;
}

// An empty field or list in the filter sets no limit. The exclusions win over the inclusions: with
// "33" in comecam and "3390" in naoComecam, 339030 is left out and 3350 stays.
bool MovimentosRPPS::manter(const Classe& k, const FiltroDespesaIV& f, bool doAnoAnterior) const
{
    if (!f.fonte.isEmpty() && k.fonte != f.fonte)
        return false;
    if (!f.funcao.isEmpty() && k.funcao != f.funcao)
        return false;
    if (!f.comecam.isEmpty() &&
        !std::any_of(f.comecam.begin(), f.comecam.end(), [&](const QString& p) { return k.ndesp.startsWith(p); }))
        return false;
    if (std::any_of(f.naoComecam.begin(), f.naoComecam.end(), [&](const QString& p) { return k.ndesp.startsWith(p); }))
        return false;
    // These classes were read for the fund's own órgão alone, so the unit test below does not
    // apply to them.
    if (doAnoAnterior)
        return true;
    // The órgãos of the fund's managing unit, or those of every other unit;
    // an órgão or a unit that is not there matches neither.
    if (!unidadeOrgao_)
        return false;
    const auto it = unidadeDoOrgao_.constFind(k.orgao);
    if (it == unidadeDoOrgao_.constEnd() || !it->has_value())
        return false;
    return f.tesouro ? **it != *unidadeOrgao_ : **it == *unidadeOrgao_;
}

DespesaLinhaRPPS MovimentosRPPS::despesa(const FiltroDespesaIV& f) const
{
    DespesaLinhaRPPS s;
    for (const auto& [k, v] : despesas_)
        if (manter(k, f, false)) {
            // A field added to DespesaLinhaRPPS must also be added in one of these two loops, or
            // it stays zero in the result.
            s.dotacaoInicial += v.dotacaoInicial;
            s.creditos += v.creditos;
            s.reducoes += v.reducoes;
            s.empenhado += v.empenhado;
            s.anulado += v.anulado;
            s.liquidado += v.liquidado;
            s.estornado += v.estornado;
            s.pago += v.pago;
            s.pagoEstornado += v.pagoEstornado;
        }
    // A tesouro line concerns the other units, so its previous-year fields stay zero.
    if (!f.tesouro)
        for (const auto& [k, v] : despesasAnteriores_)
            if (manter(k, f, true)) {
                s.empenhadoAnterior += v.empenhadoAnterior;
                s.liquidadoAnterior += v.liquidadoAnterior;
                s.naoProcessadosAnterior += v.naoProcessadosAnterior;
            }
    return s;
}

} // namespace tavrin
