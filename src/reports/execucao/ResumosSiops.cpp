/*
 * Builds the rows of two budget execution summaries, one by órgão and natureza, the other also by
 * função, subfunção and fonte. montar sums the credits by key, makes natureza rows from the
 * appropriations, adds each commitment to its natureza row and to a row for its service type, then
 * fills in descriptions and sorts. The appropriations must come first, because a commitment looks
 * for the natureza row they made. All amounts gather in one LinhasRel01, whose text keys tie the
 * steps together.
 */
#include "reports/execucao/ResumosSiops.h"

#include "db/Query.h"
#include "reports/execucao/LinhasEmMemoria.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace tavrin {

namespace {

// The appropriations of the year in key order: a key's first programa and ação are those kept.
const QString kSqlDotacoes = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_LEIATUAL
  from TBLOADESPESAS where ANOLOA = :ano %1
 order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");
// Decrees other than annulment add, annulment decrees subtract;
// reallocations received add, given subtract. %1 the key, %2 the órgão.
const QString kSqlCreditos = QStringLiteral(R"(
select %1, sum(V) from (
  select %1, case when TIPO = 'A' then -VALOR else VALOR end V from TBDECRETO where MMAA <= :competencia %2
  union all
  select %1, case TIPO when 'S' then VALOR when 'A' then -VALOR else 0 end from TBREMANEJAMENTO
   where MMAA <= :competencia %2) x group by %1)");

// Each commitment up to the competência in the scope, with its annulments
// and liquidations net of reversals up to the competência, and its budget
// payments (a payment adds, any other kind of row subtracts) up to the
// competência and in its month. %1 the account scope, %2 the commitment
// scope and the órgão.
const QString kSqlEmpenhosSiops = QStringLiteral(R"(
select e.NEMP, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, e.TPSERVICO,
       extract(month from e.DATA) MES, e.VALOR, m.ANU, m.LIQ, m.PAG, m.PAG_MES
  from (select NEMP, sum(ANU) ANU, sum(LIQ) LIQ, sum(PAG) PAG, sum(PAG_MES) PAG_MES
          from (select NEMP, cast(0 as numeric(18, 2)) ANU, cast(0 as numeric(18, 2)) LIQ,
                       cast(0 as numeric(18, 2)) PAG, cast(0 as numeric(18, 2)) PAG_MES
                  from TBEMPENHO where MMAA <= :competencia
                union all select EMPENHO, VALOR, 0, 0, 0 from TBESTORNOEMP where MMAA <= :competencia
                union all select EMPENHO, 0, VALOR, 0, 0 from TBLIQUIDACAO where MMAA <= :competencia
                union all select EMPENHO, 0, -VALOR, 0, 0 from TBESTORNOLIQ where MMAA <= :competencia
                union all select NEMP, 0, 0, case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end,
                       case when substring(MMAA from 1 for 2) = :mes
                            then case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end else 0 end
                  from TBCAIXA
                 where MMAA <= :competencia and RD = 2 and OE = 1 and NEMP is not null %1)
         group by NEMP) m
  join TBEMPENHO e on e.NEMP = m.NEMP
 where e.MMAA <= :competencia %2)");

// VALOR01 is the appropriation with its credits, VALOR02 the net commitment and VALOR03 the part
// committed in the month. VALOR04 is the liquidation and VALOR05 the liquidation of the month's
// commitments, VALOR06 the payments and VALOR07 those of the month. montar writes its cells under
// these names, so a renamed column must change in both places.
const QStringList kColunasSiops{"SIT",     "TIPO",     "ORGAO",       "FUNCAO",  "SUBFUNCAO", "PROGRAMA",
                                "ACAO",    "NDESP",    "FONTE",       "VALOR01", "VALOR02",   "VALOR03",
                                "VALOR04", "VALOR05",  "VALOR06",     "VALOR07", "D_ORGAO",   "D_NDESP",
                                "D_TIPO",  "D_FUNCAO", "D_SUBFUNCAO", "D_FONTE"};

// Adds the condition and its value together or neither, so the text never names a parameter that
// has no value. The value is pushed once even where the text is inserted twice, as in
// kSqlCreditos.
QString orgaoCondicao(const SelecaoResumoSiops& s, db::Params& p)
{
    if (!s.orgao)
        return {};
    p.push_back({QStringLiteral("orgao"), *s.orgao});
    return QStringLiteral(" and ORGAO = :orgao");
}

// The key of a row: órgão and natureza, with função, subfunção and fonte when `fina`.
struct Chaves {
    bool fina;
    QStringList colunas() const
    {
        // This order makes both the key text and the select list of kSqlCreditos, so credits,
        // appropriations and commitments arrive at the same key.
        return fina ? QStringList{"ORGAO", "FUNCAO", "SUBFUNCAO", "NDESP", "FONTE"} : QStringList{"ORGAO", "NDESP"};
    }
};

// What one commitment adds to its rows.
struct Execucao {
    std::array<Currency, 6> v{}; // VALOR02 to VALOR07
};

// With `fina` false the key is órgão and natureza, and a commitment without appropriation makes
// its own natureza row; with `fina` true the key is longer and such a commitment goes only to its
// service-type row.
std::shared_ptr<report::MemoryRowSource> montar(db::Database& banco, const SelecaoResumoSiops& s, bool fina)
{
    const Chaves chaves{fina};
    const QStringList cols = chaves.colunas();
    // The competência is MMAAAA, so "032024" gives 3, to compare with the month number taken from
    // a commitment's date.
    const int mesCompetencia = s.competencia.left(2).toInt();
    // Joins the trimmed key columns with a bar, as in "02001|3190"; without the trim, padding in
    // one table would keep equal codes from meeting.
    auto chaveDe = [&cols](const db::Query& q) {
        QStringList partes;
        for (const QString& c : cols)
            partes << q.field(c).asString().trimmed();
        return partes.join(QLatin1Char('|'));
    };
    LinhasRel01 linhas;
    // Finds or makes the row whose key is SIT, the columns of the summary and TIPO, as in
    // "000|02001|3190|0000". Codes and zeros are written only when the row is new, so a later call
    // cannot wipe sums already gathered.
    auto novaLinha = [&](const db::Query& q, const QString& chave, const QString& sit, const QString& tipo,
                         bool* nova) -> LinhasRel01::Linha& {
        LinhasRel01::Linha& l = linhas.obter(sit + QLatin1Char('|') + chave + QLatin1Char('|') + tipo, nova);
        if (*nova) {
            l[QStringLiteral("SIT")] = sit;
            l[QStringLiteral("TIPO")] = tipo;
            // PROGRAMA and ACAO are not in the key, so the first record to make the row decides
            // them. The shorter summary fills only ORGAO and NDESP.
            for (const char* c : {"ORGAO", "NDESP", "FUNCAO", "SUBFUNCAO", "FONTE", "PROGRAMA", "ACAO"})
                if (fina || QLatin1String(c) == QLatin1String("ORGAO") || QLatin1String(c) == QLatin1String("NDESP"))
                    l[QString::fromLatin1(c)] = q.field(QString::fromLatin1(c)).asString().trimmed();
            // Zeroes VALOR02 to VALOR07. VALOR01 is left alone, because only the appropriations
            // give it a value.
            for (int k = 1; k < 7; ++k)
                l[colunaValor(k)] = Currency();
        }
        return l;
    };

    // The appropriations: a natureza row per key with its authorised appropriation.
    {
        // One list serves both queries: the appropriations use :ano, "2024" from "032024", and the
        // credits use :competencia.
        db::Params p{{QStringLiteral("ano"), s.competencia.mid(2, 4)}, {QStringLiteral("competencia"), s.competencia}};
        const QString orgao = orgaoCondicao(s, p);
        const QString lista = cols.join(QStringLiteral(", "));
        QHash<QString, Currency> creditos;
        {
            db::Query q(banco);
            q.setSql(kSqlCreditos.arg(lista, orgao));
            q.bind(p);
            q.open();
            // The sum comes right after the key columns, so its index is their count: 2 in the
            // shorter summary, 5 in the longer.
            for (; !q.eof(); q.next())
                creditos.insert(chaveDe(q), q.field(int(cols.size())).asCurrency());
        }
        db::Query q(banco);
        q.setSql(kSqlDotacoes.arg(orgao));
        q.bind(p);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString chave = chaveDe(q);
            bool nova = false;
            LinhasRel01::Linha& l = novaLinha(q, chave, QStringLiteral("000"), QStringLiteral("0000"), &nova);
            // The credits are already summed for the whole key while several appropriations may
            // share it, so they enter once, when the row is made. Credits of 500 with
            // appropriations of 1000 and 200 give 500, 1500 and then 1700. A key without credits
            // starts from zero.
            if (nova)
                l[colunaValor(0)] = creditos.value(chave);
            LinhasRel01::somar(l, colunaValor(0), q.field(QStringLiteral("VL_LEIATUAL")).asCurrency());
        }
    }

    // The commitments: each adds to its natureza row and its service-type row.
    const ConsultaRelatorio c = sqlConsultaResumoSiops(s);
    db::Query q(banco);
    q.setSql(c.sql);
    q.bind(c.params);
    q.open();
    for (; !q.eof(); q.next()) {
        // Net of annulments up to the competência: 1000 committed and 300 annulled count as 700.
        const Currency empenhado =
            q.field(QStringLiteral("VALOR")).asCurrency() - q.field(QStringLiteral("ANU")).asCurrency();
        // A commitment annulled in full is in no row.
        if (empenhado == Currency())
            continue;
        const bool doMes = q.field(QStringLiteral("MES")).asInteger() == mesCompetencia;
        const Currency liquidado = q.field(QStringLiteral("LIQ")).asCurrency();
        // The month columns follow two rules: VALOR03 and VALOR05 go by the month of the
        // commitment, VALOR07 by the month of the payment. At competência March, a February
        // commitment liquidated and paid in March adds nothing to VALOR03 or VALOR05 but does add
        // to VALOR07.
        const std::array<Currency, 6> v{empenhado,
                                        doMes ? empenhado : Currency(),
                                        liquidado,
                                        doMes ? liquidado : Currency(),
                                        q.field(QStringLiteral("PAG")).asCurrency(),
                                        q.field(QStringLiteral("PAG_MES")).asCurrency()};
        const QString chave = chaveDe(q);
        // Shifted by one, since v[0] belongs in VALOR02 and VALOR01 takes nothing from
        // commitments.
        auto somar = [&v](LinhasRel01::Linha& l) {
            for (int k = 0; k < 6; ++k)
                LinhasRel01::somar(l, colunaValor(k + 1), v[size_t(k)]);
        };
        // Must be spelled exactly as novaLinha builds its key, or the appropriation's row would
        // not be found.
        const QString chaveNatureza = QStringLiteral("000|") + chave + QStringLiteral("|0000");
        if (linhas.achar(chaveNatureza) >= 0) {
            somar(linhas[linhas.achar(chaveNatureza)]);
        } else if (!fina) {
            // Without an appropriation the commitment makes its natureza row: no appropriation, empty TIPO.
            bool nova = false;
            somar(novaLinha(q, chave, QStringLiteral("000"), QStringLiteral("0000"), &nova));
            // Only the cell is blanked; the row's key keeps "0000", so the next commitment with
            // the same codes finds this row instead of making another.
            linhas[linhas.achar(chaveNatureza)][QStringLiteral("TIPO")] = QString();
        }
        bool nova = false;
        // Made in both summaries, whether or not there is an appropriation; the commitments of one
        // key and service type gather in one row.
        somar(novaLinha(q, chave, QStringLiteral("001"), q.field(QStringLiteral("TPSERVICO")).asString().trimmed(),
                        &nova));
    }

    // Descriptions, and the order: by key, the natureza row first, then the service types.
    const auto orgaos = descricoesPorCodigo(banco, QStringLiteral("select CODIGO, DESCR from TBORGAO"));
    const auto naturezas = descricoesPorCodigo(banco, QStringLiteral("select CODIGO, DESCR from TBNDESP"));
    const auto tipos = descricoesPorCodigo(banco, QStringLiteral("select CODIGO, DESCRICAO from TBTPSERVICODESP"));
    const auto funcoes = descricoesPorCodigo(banco, QStringLiteral("select CODIGO, DESCR from TBFUNCAO"));
    const auto subfuncoes = descricoesPorCodigo(banco, QStringLiteral("select CODIGO, DESCR from TBSUBFUNCAO"));
    // Only active fontes of the chosen version are read, so a row with any other fonte keeps its
    // code and gets an empty description.
    const auto fontes = descricoesPorCodigo(
        banco, QStringLiteral("select CODIGO, DESCR from TBFONTE where ATIVA = 'S' and VERSAO = :v"),
        {{QStringLiteral("v"), s.versaoFonte.toInt()}});
    // Differs from the key's own order: here FONTE comes before NDESP, so the longer summary keeps
    // the naturezas of one fonte together.
    const QStringList ordemChave =
        fina ? QStringList{"ORGAO", "FUNCAO", "SUBFUNCAO", "FONTE", "NDESP"} : QStringList{"ORGAO", "NDESP"};
    for (int i = 0; i < linhas.tamanho(); ++i) {
        LinhasRel01::Linha& l = linhas[i];
        l[QStringLiteral("D_ORGAO")] = orgaos.value(l[QStringLiteral("ORGAO")].asString());
        l[QStringLiteral("D_NDESP")] = naturezas.value(l[QStringLiteral("NDESP")].asString());
        l[QStringLiteral("D_TIPO")] = tipos.value(l[QStringLiteral("TIPO")].asString());
        l[QStringLiteral("D_FUNCAO")] = funcoes.value(l[QStringLiteral("FUNCAO")].asString());
        l[QStringLiteral("D_SUBFUNCAO")] = subfuncoes.value(l[QStringLiteral("SUBFUNCAO")].asString());
        l[QStringLiteral("D_FONTE")] = fontes.value(l[QStringLiteral("FONTE")].asString());
    }
    return linhasOrdenadas(linhas, kColunasSiops, [&ordemChave](LinhasRel01::Linha& l) {
        QStringList partes;
        for (const QString& col : ordemChave)
            partes << l[col].asString();
        // The natureza row heads its natureza whatever its type, then the service types.
        const bool natureza = l[QStringLiteral("SIT")].asString() == QLatin1String("000");
        // The leading digit settles the order before the type is compared: "02001|3190|0" sorts
        // ahead of "02001|3190|10003". SIT decides and not TIPO, because a natureza row may hold
        // "0000" or an empty type.
        partes << (natureza ? QStringLiteral("0") : QStringLiteral("1") + l[QStringLiteral("TIPO")].asString());
        return partes.join(QLatin1Char('|'));
    });
}

} // namespace

ConsultaRelatorio sqlConsultaResumoSiops(const SelecaoResumoSiops& s)
{
    // "032024" gives :mes "03", compared with the first two characters of a payment's MMAA.
    db::Params p{{QStringLiteral("competencia"), s.competencia}, {QStringLiteral("mes"), s.competencia.left(2)}};
    // This condition goes inside the payments' own select, where CODCONTA needs no alias. Both
    // scope calls add their values to the same p, so it must be returned with the finished text.
    const QString conta =
        condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
    QString empenho = condicaoEscopo(s.escopo, s.grupoTrabalho,
                                     ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    if (s.orgao) {
        // Written with the alias e, as the commitment scope is, so orgaoCondicao with its bare
        // column name is not used here.
        empenho += QStringLiteral(" and e.ORGAO = :orgao");
        p.push_back({QStringLiteral("orgao"), *s.orgao});
    }
    // Both texts are filled in by one call, so a percent sign inside the first cannot be taken for
    // the second placeholder.
    return {kSqlEmpenhosSiops.arg(conta, empenho), p};
}

// Each commitment not annulled in full counts in a natureza row here, with or without an
// appropriation.
std::shared_ptr<report::MemoryRowSource> consultaResumoNaturezaServico(db::Database& banco, const SelecaoResumoSiops& s)
{
    return montar(banco, s, false);
}

// A commitment whose key has no appropriation shows only under its service type, so the natureza
// rows may add up to less than the service-type rows.
std::shared_ptr<report::MemoryRowSource> consultaResumoFuncaoFonte(db::Database& banco, const SelecaoResumoSiops& s)
{
    return montar(banco, s, true);
}

} // namespace tavrin
