#include "reports/execucao/ConsolidacoesSistn.h"

#include "db/Query.h"
#include "reports/execucao/LinhasEmMemoria.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace tavrin {

namespace {

using Sete = std::array<Currency, 7>;

// The appropriations, decrees and reallocations of the year by key (%1 the
// key columns); %2 the órgão scope and the field filter. Decrees other than
// annulment add, annulment decrees subtract; reallocations received add,
// given subtract.
const QString kSqlDotacao = QStringLiteral(R"(
select %1, sum(VL_LEIATUAL) VL from TBLOADESPESAS where ANOLOA = :ano %2 group by %1)");
const QString kSqlDecretosSistn = QStringLiteral(R"(
select %1, sum(case when TIPO = 'A' then -VALOR else VALOR end) VL
  from TBDECRETO where MMAA <= :competencia %2 group by %1)");
const QString kSqlRemanejamentos = QStringLiteral(R"(
select %1, sum(case TIPO when 'S' then VALOR when 'A' then -VALOR else 0 end) VL
  from TBREMANEJAMENTO where MMAA <= :competencia %2 group by %1)");

// The commitments up to the competência in the scope, with their
// annulments, liquidations net of reversals and payments net of reversals
// (each up to the competência), summed by the commitment's key (%1, on e).
// %2 the account scope of the payments, %3 the commitment conditions.
const QString kSqlEmpenhosSistn = QStringLiteral(R"(
select %1, sum(m.EMP) EMP, sum(m.ANU) ANU, sum(m.LIQ) LIQ, sum(m.PAG) PAG
  from (select NEMP, cast(VALOR as numeric(18, 2)) EMP, cast(0 as numeric(18, 2)) ANU,
               cast(0 as numeric(18, 2)) LIQ, cast(0 as numeric(18, 2)) PAG
          from TBEMPENHO where MMAA <= :competencia
        union all select EMPENHO, 0, VALOR, 0, 0 from TBESTORNOEMP where MMAA <= :competencia
        union all select EMPENHO, 0, 0, VALOR, 0 from TBLIQUIDACAO where MMAA <= :competencia
        union all select EMPENHO, 0, 0, -VALOR, 0 from TBESTORNOLIQ where MMAA <= :competencia
        union all select NEMP, 0, 0, 0, case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end
          from TBCAIXA
         where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and NEMP is not null
           and MMAA <= :competencia %2) m
  join TBEMPENHO e on e.NEMP = m.NEMP
 where e.MMAA <= :competencia %3
 group by %1)");

// The restos a pagar by key (%1, on rp): the inscription's amounts, the
// cancellations, liquidations and payments up to the competência, each
// joined to its inscription by number and year. A payment of restos a
// pagar is a cash row RD 2, OE 2 naming the inscription in NEMP_RP and
// ANO_RP; its reversal (TPLANCAMENTO 2) subtracts. %2 the account scope of
// the payments, %3 the órgão scope and the year of inscription.
const QString kSqlRestos = QStringLiteral(R"(
select %1, sum(m.EMP) EMP, sum(m.CANC_ANT) CANC_ANT, sum(m.PG_ANT) PG_ANT, sum(m.RP_P) RP_P,
       sum(m.RP_NP) RP_NP, sum(m.CANC_P) CANC_P, sum(m.CANC_NP) CANC_NP, sum(m.LIQ) LIQ,
       sum(m.PAGO_P) PAGO_P, sum(m.PAGO_NP) PAGO_NP
  from (select NEMP, ANO, cast(coalesce(VALOR_EMP, 0) as numeric(18, 2)) EMP,
               cast(coalesce(VALOR_CANC_ANT, 0) as numeric(18, 2)) CANC_ANT,
               cast(coalesce(VALOR_PG_ANT, 0) as numeric(18, 2)) PG_ANT,
               cast(coalesce(VALOR_RP_P, 0) as numeric(18, 2)) RP_P,
               cast(coalesce(VALOR_RP_NP, 0) as numeric(18, 2)) RP_NP,
               cast(0 as numeric(18, 2)) CANC_P, cast(0 as numeric(18, 2)) CANC_NP,
               cast(0 as numeric(18, 2)) LIQ, cast(0 as numeric(18, 2)) PAGO_P, cast(0 as numeric(18, 2)) PAGO_NP
          from TBRESTOSAPG
        union all select NEMP, ANO, 0, 0, 0, 0, 0, case when LIQUIDADO = 'S' then VALOR else 0 end,
               case when LIQUIDADO = 'N' then VALOR else 0 end, 0, 0, 0
          from TBCANCEL_RESTOS where MMAA <= :competencia
        union all select EMPENHO, ANO, 0, 0, 0, 0, 0, 0, 0, VALOR, 0, 0
          from TBLIQUIDACAO_RP where MMAA <= :competencia
        union all select NEMP_RP, ANO_RP, 0, 0, 0, 0, 0, 0, 0, 0,
               case when TPLANCAMENTO = 1 then coalesce(VL_PG_RPP, 0) else -coalesce(VL_PG_RPP, 0) end,
               case when TPLANCAMENTO = 1 then coalesce(VL_PG_RPNP, 0) else -coalesce(VL_PG_RPNP, 0) end
          from TBCAIXA
         where RD = 2 and OE = 2 and TPLANCAMENTO in (1, 2) and NEMP_RP is not null
           and MMAA <= :competencia %2) m
  join TBRESTOSAPG rp on rp.NEMP = m.NEMP and rp.ANO = m.ANO
 where 1 = 1 %3
 group by %1
 order by %1)");

const QStringList kColunasSistn{"TIPO",    "SIT",     "NDESP",   "FUNCAO",  "SUBFUNCAO", "ORGAO",   "DESC0",
                                "VALOR01", "VALOR02", "VALOR03", "VALOR04", "VALOR05",   "VALOR06", "VALOR07"};

QHash<QString, QString> descricoes(db::Database& banco, const QString& tabela)
{
    return descricoesPorCodigo(banco, QStringLiteral("select CODIGO, DESCR from %1").arg(tabela));
}

ConsultaRelatorio sqlEmpenhos(const SelecaoSistn& s, const QString& chave)
{
    db::Params p{{QStringLiteral("competencia"), s.competencia}};
    const QString conta =
        condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
    QString empenho = condicaoEscopo(s.escopo, s.grupoTrabalho,
                                     ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    empenho += condicaoCampo(s.campo, QStringLiteral("e"), p);
    if (s.meta) {
        empenho += QStringLiteral(" and e.TPMETA = :meta");
        p.push_back({QStringLiteral("meta"), QString::number(*s.meta)});
    }
    return {kSqlEmpenhosSistn.arg(chave, conta, empenho), p};
}

ConsultaRelatorio sqlRestos(const SelecaoSistn& s, const QString& chave, bool comAno)
{
    db::Params p{{QStringLiteral("competencia"), s.competencia}};
    const QString conta =
        condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
    QString cond = condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deOrgao(QStringLiteral("rp.ORGAO")), p);
    if (comAno && !s.anoRestos.isEmpty()) {
        cond += QStringLiteral(" and rp.ANO = :anoRestos");
        p.push_back({QStringLiteral("anoRestos"), s.anoRestos});
    }
    return {kSqlRestos.arg(chave, conta, cond), p};
}

// The seven budget figures of every appropriated key: V1 initial, V2
// authorised, V3 committed, V4 liquidated, V5 paid, V6 V3 − V4, V7 V4 − V5.
// `chave` the key columns of the source tables; `alias` with "e." for the commitments.
std::vector<std::pair<QString, Sete>> figurasOrcamento(db::Database& banco, const SelecaoSistn& s, const QString& chave,
                                                       const QString& chaveEmpenho)
{
    db::Params p{{QStringLiteral("competencia"), s.competencia}, {QStringLiteral("ano"), s.competencia.mid(2, 4)}};
    // The órgão scope restricts the appropriations, decrees and reallocations; the
    // field filter applies where the table has the field (the sub-element is a
    // commitment's only).
    QString orgao = condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deOrgao(QStringLiteral("ORGAO")), p);
    if (s.campo && s.campo->campo != QLatin1String("SUBELEMENTO"))
        orgao += condicaoCampo(s.campo, {}, p);
    const int n = int(chave.count(QLatin1Char(',')) + 1);
    const SomasPorChave dotacao = somasPorChave(banco, kSqlDotacao.arg(chave, orgao), p, n);
    const SomasPorChave decretos = somasPorChave(banco, kSqlDecretosSistn.arg(chave, orgao), p, n);
    const SomasPorChave remanejamentos = somasPorChave(banco, kSqlRemanejamentos.arg(chave, orgao), p, n);

    const ConsultaRelatorio ce = sqlEmpenhos(s, chaveEmpenho);
    const SomasPorChave empenhos = somasPorChave(banco, ce.sql, ce.params, n);

    QStringList chaves = dotacao.ordem;
    std::sort(chaves.begin(), chaves.end());
    std::vector<std::pair<QString, Sete>> r;
    for (const QString& k : chaves) {
        Sete v{};
        v[0] = dotacao.valor(k);
        v[1] = v[0] + decretos.valor(k) + remanejamentos.valor(k);
        const auto e = empenhos.valores.value(k, std::vector<Currency>(4));
        v[2] = e[0] - e[1];
        v[3] = e[2];
        v[4] = e[3];
        v[5] = v[2] - v[3];
        v[6] = v[3] - v[4];
        r.push_back({k, v});
    }
    return r;
}

// The seven restos-a-pagar figures of every inscription key: V1 inscribed
// balance, V2 cancelled, V3 V1 − V2, V4 liquidated, V5 paid, V6 and V7 the
// not-processed and processed balances.
std::vector<std::pair<QString, Sete>> figurasRestos(db::Database& banco, const SelecaoSistn& s, const QString& chave,
                                                    bool comAno)
{
    const int n = int(chave.count(QLatin1Char(',')) + 1);
    const ConsultaRelatorio c = sqlRestos(s, chave, comAno);
    const SomasPorChave g = somasPorChave(banco, c.sql, c.params, n);
    std::vector<std::pair<QString, Sete>> r;
    for (const QString& k : g.ordem) {
        const auto& m = g.valores[k];
        enum { EMP, CANC_ANT, PG_ANT, RP_P, RP_NP, CANC_P, CANC_NP, LIQ, PAGO_P, PAGO_NP };
        Sete v{};
        v[0] = m[EMP] - m[CANC_ANT] - m[PG_ANT];
        v[1] = m[CANC_P] + m[CANC_NP];
        v[2] = v[0] - v[1];
        v[3] = m[LIQ];
        v[4] = m[PAGO_P] + m[PAGO_NP];
        v[5] = (m[RP_NP] - m[CANC_NP]) - m[PAGO_NP];
        v[6] = (m[RP_P] - m[CANC_P]) - m[PAGO_P];
        r.push_back({k, v});
    }
    return r;
}

void somarSete(LinhasRel01::Linha& l, const Sete& v, int desde = 0)
{
    for (int k = desde; k < 7; ++k)
        LinhasRel01::somar(l, colunaValor(k), v[k]);
}

void zerarSete(LinhasRel01::Linha& l)
{
    for (int k = 0; k < 7; ++k)
        l[colunaValor(k)] = Currency();
}

// Every natureza's figures into each of its level keys.
LinhasRel01 porNivel(const std::vector<std::pair<QString, Sete>>& figuras, const QHash<QString, QString>& ndesp,
                     const QString& erro)
{
    LinhasRel01 linhas;
    for (const auto& [natureza, v] : figuras)
        for (const QString& k : chavesNatureza(natureza)) {
            bool nova = false;
            LinhasRel01::Linha& l = linhas.obter(k, &nova);
            if (nova) {
                l[QStringLiteral("SIT")] = QStringLiteral("001");
                l[QStringLiteral("TIPO")] = QStringLiteral("0001");
                l[QStringLiteral("NDESP")] = k;
                l[QStringLiteral("DESC0")] = ndesp.value(k, erro);
                zerarSete(l);
            }
            somarSete(l, v);
        }
    return linhas;
}

// The função row (F, "000") and the subfunção row (F, SF) of every key "F|SF|...".
LinhasRel01 porFuncao(const std::vector<std::pair<QString, Sete>>& figuras, db::Database& banco,
                      bool subfuncaoComDotacao)
{
    const auto funcoes = descricoes(banco, QStringLiteral("TBFUNCAO"));
    const auto subfuncoes = descricoes(banco, QStringLiteral("TBSUBFUNCAO"));
    LinhasRel01 linhas;
    for (const auto& [chave, v] : figuras) {
        const QStringList partes = chave.split(QLatin1Char('|'));
        const QString f = partes.value(0), sf = partes.value(1);
        bool nova = false;
        LinhasRel01::Linha& lf = linhas.obter(f + QStringLiteral("|000"), &nova);
        if (nova) {
            lf[QStringLiteral("SIT")] = QStringLiteral("001");
            lf[QStringLiteral("TIPO")] = QStringLiteral("0001");
            lf[QStringLiteral("FUNCAO")] = f;
            lf[QStringLiteral("SUBFUNCAO")] = QStringLiteral("000");
            lf[QStringLiteral("ORGAO")] = partes.value(2);
            lf[QStringLiteral("DESC0")] = funcoes.value(f, kErroCodigo);
            zerarSete(lf);
        }
        somarSete(lf, v);
        LinhasRel01::Linha& ls = linhas.obter(f + QLatin1Char('|') + sf, &nova);
        if (nova) {
            ls[QStringLiteral("SIT")] = QStringLiteral("001");
            ls[QStringLiteral("TIPO")] = QStringLiteral("0002");
            ls[QStringLiteral("FUNCAO")] = f;
            ls[QStringLiteral("SUBFUNCAO")] = sf;
            ls[QStringLiteral("ORGAO")] = partes.value(2);
            ls[QStringLiteral("DESC0")] =
                subfuncoes.contains(sf) ? QStringLiteral("   ") + subfuncoes.value(sf) : kErroCodigo;
            zerarSete(ls);
        }
        // Only the função row carries the appropriation of the budget report.
        somarSete(ls, v, subfuncaoComDotacao ? 0 : 2);
    }
    return linhas;
}

// The rows in the order of their keys, as the forms read them.
std::shared_ptr<report::MemoryRowSource> emOrdem(LinhasRel01& linhas)
{
    return linhasOrdenadas(linhas, kColunasSistn, [](LinhasRel01::Linha& l) {
        return l[QStringLiteral("NDESP")].asString() + QLatin1Char('|') + l[QStringLiteral("FUNCAO")].asString() +
               QLatin1Char('|') + l[QStringLiteral("SUBFUNCAO")].asString();
    });
}

} // namespace

QStringList chavesNatureza(const QString& ndesp)
{
    const QString c = ndesp.trimmed().leftJustified(10, QLatin1Char('0'), true);
    QStringList chaves{c};
    for (const int zeros : {2, 4, 6, 7, 8, 9}) {
        const QString k = c.left(10 - zeros) + QString(zeros, QLatin1Char('0'));
        if (k != chaves.last())
            chaves << k;
    }
    return chaves;
}

int recuoNatureza(const QString& ndesp)
{
    const QString n = ndesp.leftJustified(10, QLatin1Char(' '));
    auto zeros = [&n](int de, int ate) {
        return n.mid(de - 1, ate - de + 1) == QString(ate - de + 1, QLatin1Char('0'));
    };
    int recuo = 0;
    if (zeros(3, 10) && n[1] != QLatin1Char('0'))
        recuo = 2;
    if (zeros(4, 10) && n[2] != QLatin1Char('0'))
        recuo = 5;
    if (zeros(5, 6) && n[3] != QLatin1Char('0'))
        recuo = 7;
    if (zeros(7, 8) && !zeros(5, 6))
        recuo = 9;
    if (!zeros(7, 8))
        recuo = 11;
    return recuo;
}

bool ehCategoria(const QString& ndesp)
{
    return ndesp.mid(1, 9) == QStringLiteral("000000000");
}

ConsultaRelatorio sqlConsultaSistnCategoria(const SelecaoSistn& s)
{
    return sqlEmpenhos(s, QStringLiteral("e.NDESP"));
}

ConsultaRelatorio sqlConsultaSistnRestos(const SelecaoSistn& s)
{
    return sqlRestos(s, QStringLiteral("rp.NDESP"), true);
}

std::shared_ptr<report::MemoryRowSource> consultaSistnCategoria(db::Database& banco, const SelecaoSistn& s)
{
    const auto figuras = figurasOrcamento(banco, s, QStringLiteral("NDESP"), QStringLiteral("e.NDESP"));
    LinhasRel01 linhas = porNivel(figuras, descricoes(banco, QStringLiteral("TBNDESP")), kErroCodigoCategoria);
    return emOrdem(linhas);
}

std::shared_ptr<report::MemoryRowSource> consultaSistnFuncao(db::Database& banco, const SelecaoSistn& s)
{
    const auto figuras =
        figurasOrcamento(banco, s, QStringLiteral("FUNCAO, SUBFUNCAO"), QStringLiteral("e.FUNCAO, e.SUBFUNCAO"));
    LinhasRel01 linhas = porFuncao(figuras, banco, false);
    return emOrdem(linhas);
}

std::shared_ptr<report::MemoryRowSource> consultaSistnRestosCategoria(db::Database& banco, const SelecaoSistn& s)
{
    const auto figuras = figurasRestos(banco, s, QStringLiteral("rp.NDESP"), true);
    LinhasRel01 linhas = porNivel(figuras, descricoes(banco, QStringLiteral("TBNDESP")), kErroCodigo);
    return emOrdem(linhas);
}

std::shared_ptr<report::MemoryRowSource> consultaSistnRestosFuncao(db::Database& banco, const SelecaoSistn& s)
{
    // Ordered by função, subfunção and órgão: a row takes the órgão of the first inscription met.
    const auto figuras = figurasRestos(banco, s, QStringLiteral("rp.FUNCAO, rp.SUBFUNCAO, rp.ORGAO"), false);
    LinhasRel01 linhas = porFuncao(figuras, banco, true);
    return emOrdem(linhas);
}

} // namespace tavrin
