/*
 * Computes the health-spending annex of the RREO for the editions 2018 to 2021 and can store it
 * under the operator's CPF. Tables describe each edition as an ordered list of sections, holding
 * either data-driven lines or a block with a method of its own. MontagemAnexoXII first loads
 * revenue, appropriations, commitments and restos a pagar into memory inside one snapshot, then
 * writes the sections in order. Later rows read earlier ones back by line code, already rounded to
 * the cent, so the order of sections and of rows is part of the calculation. Two column layouts
 * exist, one for 2018 and 2019 and another for 2020 and 2021, chosen by colunasAnteriores.
 */
#include "fiscal/anexos/AnexoXII_Saude.h"

#include "fiscal/anexos/DespesaRREO.h"
#include "fiscal/anexos/ExecucaoEmpenhos.h"
#include "db/Query.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace tavrin {

// Turns the compact table notation into terms. "1118011" becomes a prefix accepted from any
// resource; "214:1321011" becomes the prefix 1321011 restricted to resource 214. The resource is
// written first in the text but comes second in the term, hence the swapped indexes. Exactly one
// colon marks the restricted form.
std::vector<TermoReceitaXII> termosReceitaXII(std::initializer_list<const char*> textos)
{
    std::vector<TermoReceitaXII> ts;
    for (const char* t : textos) {
        const QStringList partes = QString::fromLatin1(t).split(u':');
        if (partes.size() == 2)
            ts.push_back({partes[1], {partes[0]}});
        else
            ts.push_back({partes[0], {}});
    }
    return ts;
}

namespace {

using FXII = FormulaXII;
using Valores = std::array<Currency, 10>; // VALOR01..VALOR10

// ---------------------------------------------------------------- the tables

std::vector<TermoReceitaXII> termos(std::initializer_list<const char*> textos)
{
    return termosReceitaXII(textos);
}

// Takes separate term lists for forecast and receipts because some lines find the same revenue
// under different codes in the two: line XXVIII forecasts under 1321011 but collects under
// 13210011. Lines whose codes agree use the overload with a single list.
LinhaEdicaoXII receitaSaude(const char* ref, const char* desc, std::vector<TermoReceitaXII> previsao,
                            std::vector<TermoReceitaXII> realizada)
{
    LinhaEdicaoXII l;
    l.referencia1 = QString::fromUtf8(ref);
    l.desc1 = QString::fromUtf8(desc);
    l.formula = FXII::Receita;
    l.previsao = std::move(previsao);
    l.realizada = std::move(realizada);
    return l;
}

// Forecast and receipts of the same prefixes.
LinhaEdicaoXII receitaSaude(const char* ref, const char* desc, std::initializer_list<const char*> prefixos)
{
    return receitaSaude(ref, desc, termos(prefixos), termos(prefixos));
}

// The parcelas are line codes, resolved when the row is written and not here. Each row named must
// therefore already have been written by then, in the same section or an earlier one.
LinhaEdicaoXII soma(FXII formula, const char* ref, const char* desc, QStringList parcelas)
{
    LinhaEdicaoXII l;
    l.referencia1 = QString::fromUtf8(ref);
    l.desc1 = QString::fromUtf8(desc);
    l.formula = formula;
    l.parcelas = std::move(parcelas);
    return l;
}

// Describes an expense line as a filter over the loaded classes. An empty subfuncao selects the
// subfunções outside 301 to 306, and an empty categoria accepts current and capital expense
// together.
LinhaEdicaoXII despesaSaude(RecursoXII recurso, const QString& ref, const QString& desc, const QString& subfuncao,
                            const QString& categoria)
{
    LinhaEdicaoXII l;
    l.referencia1 = ref;
    l.desc1 = desc;
    l.formula = FXII::Despesa;
    l.recurso = recurso;
    l.subfuncao = subfuncao;
    l.categoria = categoria;
    return l;
}

SecaoEdicaoXII receitasBase()
{
    SecaoEdicaoXII s{QStringLiteral("0001"), BlocoXII::Linhas, {}};
    s.linhas = {
        receitaSaude("I", "RECEITAS DE IMPOSTOS (I)", {"1118011", "1118014", "1118023", "1113"}),
        receitaSaude("", "  Receita Resultante do Imp. sobre a Prop. Predial e Territorial Urbana - IPTU", {"1118011"}),
        receitaSaude("", "     IPTU", {"11180111"}),
        receitaSaude("", "     Multas, Juros de Mora, Dívida Ativa e Outros Encargos do IPTU",
                     {"11180112", "11180113", "11180114"}),
        receitaSaude("", "  Receita Resultante do Imposto sobre Transmissão Inter Vivos – ITBI", {"1118014"}),
        receitaSaude("", "     ITBI", {"11180141"}),
        receitaSaude("", "     Multas, Juros de Mora, Dívida Ativa e Outros Encargos do ITBI",
                     {"11180142", "11180143", "11180144"}),
        receitaSaude("", "  Receita Resultante do Imposto sobre Serviços de Qualquer Natureza – ISS", {"1118023"}),
        receitaSaude("", "     ISS", {"11180231"}),
        receitaSaude("", "     Multas, Juros de Mora, Dívida Ativa e Outros Encargos do ISS",
                     {"11180232", "11180233", "11180234"}),
        receitaSaude(
            "", "  Receita Resultante do Imposto sobre a Renda e Proventos de Qualquer Natureza Retido na Fonte – IRRF",
            {"11130111", "11130211", "11130311", "11130321", "11130331", "11130341"}),
        receitaSaude("II", "RECEITAS DE TRANSFERÊNCIAS CONSTITUCIONAIS E LEGAIS (II)",
                     {"17180121", "17180151", "17180611", "17280111", "17280121", "17280131", "172802"}),
        receitaSaude("", "  Cota-Parte FPM", {"17180121"}),
        receitaSaude("", "  Cota-Parte ITR", {"17180151"}),
        receitaSaude("", "  Cota-Parte IPVA", {"17280121"}),
        receitaSaude("", "  Cota-Parte ICMS", {"17280111"}),
        receitaSaude("", "  Cota-Parte IPI-Exportação", {"17280131"}),
        receitaSaude("", "  Compensações Financeiras Provenientes de Impostos e Transf. Constitucionais",
                     {"17180611", "172802"}),
        receitaSaude("", "      Desoneração ICMS (LC 87/96)", {"17180611"}),
        receitaSaude("", "      Outras", {"172802"}),
        soma(FXII::SomaReceita, "III",
             "TOTAL DAS RECEITAS PARA APURAÇÃO DA APLIC. AÇÕES SERV. PUBL. SAÚDE (III) = I + II", {"I", "II"}),
    };
    return s;
}

// The seven subfunção lines of an expense group, each followed by its
// current and capital parts, and the total.
SecaoEdicaoXII despesaPorSubfuncao(const char* tipo, RecursoXII recurso, const QStringList& romanos,
                                   const QString& total, const QString& legendaTotal)
{
    // nomes, subfuncoes and the romanos argument run in parallel: position i gives the legend, the
    // code and the line key of the same group. romanos must hold at least seven entries, and a
    // change of order has to be made in all three.
    static const char* const nomes[] = {"ATENÇÃO BÁSICA",
                                        "ASSISTÊNCIA HOSPITALAR E AMBULATORIAL",
                                        "SUPORTE PROFILÁTICO E TERAPÊUTICO",
                                        "VIGILÂNCIA SANITÁRIA",
                                        "VIGILÂNCIA EPIDEMIOLÓGICA",
                                        "ALIMENTAÇÃO E NUTRIÇÃO",
                                        "OUTRAS SUBFUNÇÕES"};
    // The empty last code is the "other subfunções" line, which noFiltro reads as any subfunção
    // not listed in kSubfuncoesProprias.
    static const char* const subfuncoes[] = {"301", "302", "303", "304", "305", "306", ""};
    SecaoEdicaoXII s{QString::fromLatin1(tipo), BlocoXII::Linhas, {}};
    for (int i = 0; i < 7; ++i) {
        const QString sub = QString::fromLatin1(subfuncoes[i]);
        s.linhas.push_back(
            despesaSaude(recurso, romanos[i],
                         QString::fromUtf8(nomes[i]) + QStringLiteral(" (") + romanos[i] + QLatin1Char(')'), sub, {}));
        // These two parts carry no reference because nothing looks them up. They reuse the
        // subfunção filter and narrow it by the first digit of the nature, 3 for current and 4 for
        // capital.
        s.linhas.push_back(despesaSaude(recurso, {}, QStringLiteral("   Despesas Corrente"), sub, QStringLiteral("3")));
        s.linhas.push_back(
            despesaSaude(recurso, {}, QStringLiteral("   Despesas de Capital"), sub, QStringLiteral("4")));
    }
    // The total adds the seven lines with a numeral and leaves their current and capital parts
    // out, which would double the amount. Its key and legend are set afterwards because soma takes
    // plain C strings while these arrive as QString.
    LinhaEdicaoXII l = soma(FXII::SomaDespesa, "", "", romanos);
    l.referencia1 = total;
    l.desc1 = legendaTotal;
    s.linhas.push_back(l);
    return s;
}

// The row order matters beyond printing: receitasAdicionais2020 replaces the terms of rows 0, 1
// and 5 by position. Inserting or moving a row here shifts what that function changes.
SecaoEdicaoXII receitasAdicionais2021()
{
    SecaoEdicaoXII s{QStringLiteral("0007"), BlocoXII::Linhas, {}};
    s.linhas = {
        receitaSaude("XXVIII", "RECEITAS DE TRANSFERÊNCIAS PARA A SAÚDE (XXVIII)",
                     termos({"214:1321011", "215:1321011", "171803", "171804", "172803", "173801", "241804"}),
                     termos({"214:13210011", "215:13210011", "171803", "171804", "172803", "173801", "241804"})),
        receitaSaude("", "  Provenientes da União",
                     termos({"214:1321011", "215:1321011", "171803", "171804", "241804"}),
                     termos({"214:13210011", "215:13210011", "171803", "171804", "241804"})),
        receitaSaude("", "  Provenientes dos Estados", {"172803"}),
        receitaSaude("", "  Provenientes de Outros Municípios", {"173801"}),
        receitaSaude("XXIX", "RECEITA DE OPERAÇÕES DE CRÉDITO INTERNAS E EXTERNAS VINCULADAS A SAÚDE (XXIX)",
                     {"21180121", "21280121"}),
        receitaSaude(
            "XXX", "OUTRAS RECEITAS (XXX)",
            termos({"214:17180811", "1630011", "215:17180811", "24181011", "24281011", "24381011", "214:19", "215:19"}),
            termos(
                {"1630011", "214:17181011", "215:17181011", "24181011", "24281011", "24381011", "214:19", "215:19"})),
        soma(FXII::SomaReceita, "XXXI",
             "TOTAL DE RECEITAS ADICIONAIS PARA FINANCIAMENTO DA SAÚDE (XXXI) = (XXVIII + XXIX + XXX)",
             {"XXVIII", "XXIX", "XXX"}),
    };
    return s;
}

// The 2020 edition takes other codes in lines XXVIII and XXX and in the
// Union's line.
SecaoEdicaoXII receitasAdicionais2020()
{
    // Starts from the 2021 section so that legends, keys and the total XXXI stay shared. Only the
    // term lists are replaced: index 0 is XXVIII, 1 the Union's line and 5 is XXX.
    SecaoEdicaoXII s = receitasAdicionais2021();
    s.linhas[0].previsao = termos({"171803", "171804", "172803", "173801", "1630011", "241804"});
    s.linhas[0].realizada = termos({"214:13210011", "215:13210011", "171803", "171804", "214:17180811", "215:17180811",
                                    "172803", "173801", "1630011", "241804"});
    s.linhas[1].previsao = termos({"171803", "171804", "241804"});
    s.linhas[1].realizada = termos({"171803", "171804", "214:17180811", "215:17180811", "241804"});
    s.linhas[5].previsao = termos({"1630011", "17181011", "17281011", "17381011", "24181011", "24281011", "24381011"});
    s.linhas[5].realizada = termos({"214:13210011", "215:13210011", "1630011", "17181011", "17281011", "17381011",
                                    "24181011", "24281011", "24381011"});
    return s;
}

// Looks up rows of sections 0002 and 0008, so it has to come after both. XLVII adds the two totals
// XI and XXXIX instead of XL to XLVI; since each of those totals is itself the sum of its seven
// lines, the result is the same.
SecaoEdicaoXII despesasTotais()
{
    SecaoEdicaoXII s{QStringLiteral("0009"), BlocoXII::Linhas, {}};
    s.linhas = {
        soma(FXII::SomaDespesa, "XL", "ATENÇÃO BÁSICA (XL) = (IV + XXXII)", {"IV", "XXXII"}),
        soma(FXII::SomaDespesa, "XLI", "ASSISTÊNCIA HOSPITALAR E AMBULATORIAL (XLI) = (V + XXXIII)", {"V", "XXXIII"}),
        soma(FXII::SomaDespesa, "XLII", "SUPORTE PROFILÁTICO E TERAPÊUTICO (XLII) = (VI + XXXIV)", {"VI", "XXXIV"}),
        soma(FXII::SomaDespesa, "XLIII", "VIGILÂNCIA SANITÁRIA (XLIII) = (VII + XXXV)", {"VII", "XXXV"}),
        soma(FXII::SomaDespesa, "XLIV", "VIGILÂNCIA EPIDEMIOLÓGICA (XLIV) = (VIII + XXXVI)", {"VIII", "XXXVI"}),
        soma(FXII::SomaDespesa, "XLV", "ALIMENTAÇÃO E NUTRIÇÃO (XLV) = (IX + XXXVII)", {"IX", "XXXVII"}),
        soma(FXII::SomaDespesa, "XLVI", "OUTRAS SUBFUNÇÕES (XLVI) = (X + XXXVIII)", {"X", "XXXVIII"}),
        soma(FXII::SomaDespesa, "XLVII", "TOTAL DAS DESPESAS COM SAÚDE (XLVII) = (XI + XXXIX)", {"XI", "XXXIX"}),
        soma(FXII::Zero, "",
             "(-) Despesas executadas com recursos provenientes das transferências de recursos de outros entes³", {}),
        soma(FXII::SomaDespesa, "XLVIII", "TOTAL DAS DESPESAS EXECUTADAS COM RECURSOS PRÓPRIOS (XLVIII)", {"XLVII"}),
    };
    return s;
}

// Builds the 2020 or 2021 edition; the two differ solely in section 0007.
EdicaoAnexoXII montar(EdicaoRREO e)
{
    // The numerals are at once the keys of the subfunção lines, part of their legends and the
    // parcelas of the section's total, so a change here reaches all three. The legends of the
    // totals spell them out again and must be kept in step.
    const QStringList proprios{QStringLiteral("IV"),  QStringLiteral("V"),    QStringLiteral("VI"),
                               QStringLiteral("VII"), QStringLiteral("VIII"), QStringLiteral("IX"),
                               QStringLiteral("X")};
    const QStringList naoComputados{QStringLiteral("XXXII"),  QStringLiteral("XXXIII"), QStringLiteral("XXXIV"),
                                    QStringLiteral("XXXV"),   QStringLiteral("XXXVI"),  QStringLiteral("XXXVII"),
                                    QStringLiteral("XXXVIII")};
    EdicaoAnexoXII ed;
    ed.edicao = e;
    // The order of the sections is the order of calculation. The minimum (0003) needs III and XI,
    // the limit (0004) needs XIX, the restos (0005) need XI, XIII, XVI and the minimum, the
    // compensation (0006) needs XXIII, and the totals (0009) need 0002 and 0008. Moving a section
    // ahead of one it reads leaves its lookups without their rows.
    ed.secoes = {
        receitasBase(),
        despesaPorSubfuncao("0002", RecursoXII::Proprios, proprios, QStringLiteral("XI"),
                            QStringLiteral("TOTAL (XI) = (IV + V + VI + VII + VIII + IX + X)")),
        {QStringLiteral("0003"), BlocoXII::Apuracao, {}},
        {QStringLiteral("0004"), BlocoXII::LimiteNaoCumprido, {}},
        {QStringLiteral("0005"), BlocoXII::RestosPagar, {}},
        {QStringLiteral("0006"), BlocoXII::Compensacao, {}},
        e == EdicaoRREO::E2020 ? receitasAdicionais2020() : receitasAdicionais2021(),
        despesaPorSubfuncao("0008", RecursoXII::NaoComputados, naoComputados, QStringLiteral("XXXIX"),
                            QStringLiteral("TOTAL DAS DESPESAS NÃO COMPUTADAS NO CÁLCULO DO MÍNIMO (XXXIX) = (XXXII + "
                                           "XXXIII + XXXIV + XXXV + XXXVI + XXXVII + XXXVIII)")),
        despesasTotais(),
    };
    return ed;
}

// ------------------------------------------------------------- the year's data

const QString kSqlCodigosReceitaAnexoXII =
    QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = :versao");
// Grouped by code and resource, the two things a revenue term can test. The code is the one of the
// year's own chart and is translated to STN codes later, in somaTermos.
const QString kSqlPrevisaoAnexoXII = QStringLiteral(R"(
select CODIGO, FONTE, sum(VL_LEIATUAL)
  from TBLOARECEITA
 where ANOLOA = :ano and TIPO_LANC = 1
 group by CODIGO, FONTE)");
// Revenue entries (kind 1) net of their reversals, up to the competência.
const QString kSqlArrecadacaoAnexoXII = QStringLiteral(R"(
select CODRECEITA, TPPAGO, TPLANCAMENTO, sum(VALOR)
  from TBCAIXA
 where RD = 1 and OE = 1 and TIPO_LAN_REC = 1 and TPLANCAMENTO in (1, 2) and MMAA <= :competencia
 group by CODRECEITA, TPPAGO, TPLANCAMENTO)");

// The nature is cut to six characters here and in the queries for alterations and commitments, so
// that the same expense falls in the same class in all three. A nature prefix longer than six
// characters in a line's filter would match nothing.
const QString kSqlDotacoesAnexoXII = QStringLiteral(R"(
select FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 6), FONTE, sum(VL_LEIATUAL)
  from TBLOADESPESAS
 where ANOLOA = :ano
 group by FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 6), FONTE)");
// Decrees ('S', 'E', 'X' open credits, 'A' annuls) and reallocations ('S'
// and 'A') up to the competência.
const QString kSqlAlteracoesAnexoXII = QStringLiteral(R"(
select 1, TIPO, FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 6), FONTE, sum(VALOR)
  from TBDECRETO
 where MMAA <= :competencia
 group by TIPO, FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 6), FONTE
union all
select 2, TIPO, FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 6), FONTE, sum(VALOR)
  from TBREMANEJAMENTO
 where MMAA <= :competencia
 group by TIPO, FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 6), FONTE)");
// The commitments up to the competência, marked when their goal type is
// above '1': the 2020 and 2021 editions leave goal types '0' and '1' (the
// Covid expense) out, with their movements; the earlier ones count them.
const QString kSqlEmpenhosAnexoXII = QStringLiteral(R"(
select NEMP, FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 6), FONTE, VALOR,
       case when TPMETA > '1' then 1 else 0 end
  from TBEMPENHO
 where MMAA <= :competencia)");

// ler() fills ExercicioRP by position, so the columns must stay in the order of its fields:
// exercise, m, n, p, q, s, t, u. There is no filter by year; restosPagar picks the exercises it
// shows and gathers the older ones.
const QString kSqlExecucaoRP = QStringLiteral(R"(
select EXERCICIO, VL_MIN_APLIC, VL_APLIC, VL_RP_INSCRITO, VL_RP_INSC_SEM_DISP, VL_RP_PAGO, VL_RP_A_PAGAR, VL_RP_CANC
  from TBEXECUCAO_RP_ASPS
 order by EXERCICIO desc)");

// The restos a pagar não processados of ASPS (função 10, fonte 211, not
// retired staff) of every earlier exercise: inscribed up to the
// competência, cancelled unliquidated, and paid less reversals. A
// cancellation or payment is matched to its own resto by number and year.
const QString kSqlRestosASPS = QStringLiteral(R"(
select 1, ANO, sum(VALOR_RP_NP)
  from TBRESTOSAPG
 where VALOR_RP_NP > 0 and FUNCAO = '10' and FONTE = '211'
   and substring(NDESP from 1 for 6) not in ('319001', '319003') and MMAA <= :competencia
 group by ANO
union all
select 2, c.ANO, sum(c.VALOR)
  from TBCANCEL_RESTOS c
 where c.LIQUIDADO = 'N' and c.MMAA <= :competencia
   and exists (select 1 from TBRESTOSAPG r
                where r.NEMP = c.NEMP and r.ANO = c.ANO and r.VALOR_RP_NP > 0 and r.FUNCAO = '10'
                  and r.FONTE = '211' and substring(r.NDESP from 1 for 6) not in ('319001', '319003'))
 group by c.ANO
union all
select 2 + k.TPLANCAMENTO, k.ANO_RP, sum(k.VL_PG_RPNP)
  from TBCAIXA k
 where k.RD = 2 and k.OE = 2 and k.TPLANCAMENTO in (1, 2) and k.MMAA <= :competencia
   and exists (select 1 from TBRESTOSAPG r
                where r.NEMP = k.NEMP_RP and r.ANO = k.ANO_RP and r.VALOR_RP_NP > 0 and r.FUNCAO = '10'
                  and r.FONTE = '211' and substring(r.NDESP from 1 for 6) not in ('319001', '319003'))
 group by k.TPLANCAMENTO, k.ANO_RP)");

// The first six characters of the nature; commitments of goal type '0' or
// '1' apart (metaBaixa).
struct ClasseSaude {
    // The key under which expense is accumulated. A class is matched against the filters of many
    // lines, so it keeps the raw codes and not the line they end up in.
    QString funcao, subfuncao, natureza, fonte;
    // Set from commitments alone. Appropriations and credits leave it false, so leaving out the
    // low goal types removes their commitments and movements but not the appropriation.
    bool metaBaixa = false;
    QString categoria() const { return natureza.left(1); }
    bool operator<(const ClasseSaude& o) const
    {
        // Compares every field, since std::map treats two keys as equal when neither is less than
        // the other. A field added to the class but not here would merge amounts that differ in it
        // alone.
        return std::tie(funcao, subfuncao, natureza, fonte, metaBaixa) <
               std::tie(o.funcao, o.subfuncao, o.natureza, o.fonte, o.metaBaixa);
    }
};

// A revenue amount by code and resource (the resource's text code).
struct MovimentoReceita {
    // The code in the year's chart, not the STN code; stn_ gives the translation.
    QString codigo;
    // FONTE of the budget for the forecast and TPPAGO of the cash entry for the receipts. The
    // resource in a revenue term is compared with both.
    QString fonte;
    Currency valor;
};

// The restos a pagar of ASPS of one exercise of inscription.
struct RestosASPS {
    // pagos is net of reversals, so inscritos - cancelados - pagos is the balance still open.
    Currency inscritos, cancelados, pagos;
};

// One exercise of TBEXECUCAO_RP_ASPS: (m) minimum, (n) applied, (p)
// inscribed, (q) inscribed without cash, (s) paid, (t) to pay, (u) cancelled.
struct ExercicioRP {
    // Kept as text: restosPagar compares it with the year written out, which orders correctly
    // because the exercises have four digits.
    QString exercicio;
    Currency m, n, p, q, s, t, u;
};

// The subfunções that have a line of their own. It must agree with the codes listed in
// despesaPorSubfuncao and subfuncoes, or an amount would appear both in its own line and in
// "other", or in neither.
const QStringList kSubfuncoesProprias{QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("303"),
                                      QStringLiteral("304"), QStringLiteral("305"), QStringLiteral("306")};

// Splits expense by função 10 and resource 211. Both together are own resources; exactly one of
// them is not computed, such as função 10 with 214 or função 12 with 211; neither belongs to no
// line. Saude looks at the função alone, so it includes the low goal types that the other two
// leave out.
bool doRecurso(RecursoXII r, const ClasseSaude& k)
{
    const bool saude = k.funcao == u"10";
    const bool proprio = k.fonte == u"211";
    switch (r) {
    case RecursoXII::Proprios:
        return saude && proprio && !k.metaBaixa;
    case RecursoXII::NaoComputados:
        return ((saude && !proprio) || (!saude && proprio)) && !k.metaBaixa;
    case RecursoXII::Saude:
        return saude;
    }
    return false;
}

// Answers false for an empty list. noFiltro relies on this for the excluded natures, and has to
// test for emptiness itself where an empty list means no restriction.
bool comecaComNatureza(const QString& natureza, const QStringList& prefixos)
{
    return std::any_of(prefixos.cbegin(), prefixos.cend(), [&](const QString& p) { return natureza.startsWith(p); });
}

// Decides whether a class counts in a line; all the conditions must hold, and an empty one
// restricts nothing except for the subfunção. One class may satisfy several lines, which is how a
// group and its current part both receive the same amount.
bool noFiltro(const LinhaEdicaoXII& l, const ClasseSaude& k)
{
    if (!doRecurso(l.recurso, k))
        return false;
    // With an empty subfuncao, subfunção 122 passes and 301 does not; with "301" it is the
    // reverse. todasSubfuncoes skips the test altogether, since the empty code is already taken by
    // "other".
    if (!l.todasSubfuncoes &&
        (l.subfuncao.isEmpty() ? kSubfuncoesProprias.contains(k.subfuncao) : k.subfuncao != l.subfuncao))
        return false;
    if (!l.categoria.isEmpty() && k.categoria() != l.categoria)
        return false;
    // The empty list has to be let through explicitly, because comecaComNatureza would reject
    // every class.
    if (!l.naturezas.isEmpty() && !comecaComNatureza(k.natureza, l.naturezas))
        return false;
    if (comecaComNatureza(k.natureza, l.naturezasFora))
        return false;
    return l.fontes.isEmpty() || l.fontes.contains(k.fonte);
}

Currency maiorQueZero(Currency v)
{
    return v.isNegative() ? Currency() : v;
}

Currency percentualSaude(Currency parte, Currency todo)
{
    return *percentualAnexo(parte, todo);
}

// ------------------------------------------------------------ the builder run

class MontagemAnexoXII {
public:
    // Keeps references to the database, the context and the edition, so all three must outlive the
    // object. The year is converted once; QString::toInt gives 0 for text that is not a number.
    MontagemAnexoXII(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoXII& e)
        : banco_(banco), c_(c), e_(e), ano_(c.ano.toInt())
    {}

    // Meant for one call per object: the loaded data and the rows accumulate in members, and the
    // result is moved out at the end.
    ResultadoAnexoXII executar()
    {
        // Everything is read before the first row is written; from here on the sections work from
        // memory and from the rows already written.
        ler();
        for (const SecaoEdicaoXII& s : e_.secoes) {
            // Taken before the section writes anything, so it is the zero-based index of its first
            // row and the origin of the "#n" references.
            inicioSecao_ = r_.linhas.tamanho();
            switch (s.bloco) {
            case BlocoXII::Linhas:
                // The edition, not the section, decides the column layout. The same line
                // description gives different VALOR columns in linha and in linhaAnterior.
                for (const LinhaEdicaoXII& l : s.linhas)
                    if (e_.colunasAnteriores)
                        linhaAnterior(s.tipo, l);
                    else
                        linha(s.tipo, l);
                break;
            case BlocoXII::Apuracao:
                apuracao(s.tipo);
                break;
            case BlocoXII::LimiteNaoCumprido:
                limiteNaoCumprido(s.tipo);
                break;
            case BlocoXII::RestosPagar:
                restosPagar(s.tipo);
                break;
            case BlocoXII::Compensacao:
                compensacao(s.tipo);
                break;
            case BlocoXII::PercentualAplicado:
                percentualAplicado(s.tipo);
                break;
            case BlocoXII::DiferencaMinimo:
                diferencaMinimo(s.tipo);
                break;
            case BlocoXII::ControleRestos:
                controleRestos(s.tipo);
                break;
            case BlocoXII::RestosCancelados:
                restosCancelados(s.tipo);
                break;
            case BlocoXII::LimiteAnterior:
                limiteAnterior(s.tipo);
                break;
            case BlocoXII::Subfuncoes:
                subfuncoes(s.tipo);
                break;
            }
        }
        r_.consultas = consultas_;
        return std::move(r_);
    }

private:
    // ---- rows

    // Every amount as the database keeps it, to the cent: later lines read
    // what is stored. Answers the amounts stored (a copy: the rows move as
    // they grow).
    // The earlier editions set VALOR01 to VALOR07 always, VALOR10 only when
    // it is not 0, and never VALOR08 and VALOR09.
    Valores escrever(const QString& tipo, const QString& ref, const QString& desc, const Valores& v,
                     const QString& sit = {})
    {
        // Rows are numbered from 1 across the whole annex, and sit takes that number when the
        // caller gives none. Adding a row therefore renumbers those after it.
        const int seq = r_.linhas.tamanho() + 1;
        LinhaAnexo& l = r_.linhas.adicionar(seq, tipo, ref, desc);
        l.sit = sit.isEmpty() ? QString::number(seq) : sit;
        Valores gravados{};
        for (std::size_t k = 0; k < v.size(); ++k) {
            // Rounding happens before the value is kept or returned, so a total is the sum of the
            // amounts shown. Two parts of 0.005 computed apart would otherwise add up differently
            // from the printed cents.
            gravados[k] = v[k].rounded(2);
            const bool vazio = e_.colunasAnteriores && (k == 7 || k == 8 || (k == 9 && gravados[k].isZero()));
            if (!vazio)
                l.valor[k] = gravados[k];
        }
        return gravados;
    }
    const LinhaAnexo& achar(const QString& ref) const { return r_.linhas.achar(ref); }
    // A line code, or "#n": the n-th line of the section being written.
    const LinhaAnexo& parcela(const QString& p) const
    {
        // With 24 rows written before the section, "#3" is index 24 + 3 - 1 = 26, the section's
        // third row. This lets rows without a line code be used as parcelas; the row must already
        // have been written.
        if (p.startsWith(u'#'))
            return r_.linhas.linhas().at(std::size_t(inicioSecao_ + p.mid(1).toInt() - 1));
        return achar(p);
    }
    // Reads an amount the user enters in the report's parameters, as opposed to one calculated
    // from the year's entries.
    Currency param(const char* coluna) const { return c_.parametros.valor(QString::fromLatin1(coluna)); }

    // Writes a line in the 2020 and 2021 layout, where index k of v is VALOR(k+1). Revenue puts
    // the forecast in VALOR03 and VALOR05, the receipts in VALOR08 and their percentage in
    // VALOR10. Expense uses VALOR02 initial, VALOR03 updated, VALOR04 committed, VALOR06
    // liquidated, VALOR08 paid and VALOR10 restos não processados, with percentages in 05, 07 and
    // 09.
    void linha(const QString& tipo, const LinhaEdicaoXII& d)
    {
        Valores v{};
        switch (d.formula) {
        case FXII::Receita: {
            const Currency previsto = somaTermos(previsto_, d.previsao);
            const Currency realizado = somaTermos(realizado_, d.realizada);
            v[2] = previsto;
            v[4] = previsto;
            v[7] = realizado;
            v[9] = percentualSaude(realizado, previsto);
            break;
        }
        case FXII::SomaReceita:
            for (const QString& p : d.parcelas)
                for (const int k : {2, 4, 7})
                    v[std::size_t(k)] += achar(p).v(k);
            // The percentage is worked out again from the summed amounts and not added. Receipts
            // of 50 on 100 and of 30 on 200 give 80 on 300, or 26.67 %, not 50 + 15.
            v[9] = percentualSaude(v[7], v[4]);
            break;
        case FXII::Despesa: {
            // The indexes of ColunasDespesa are not those of the row: 0 initial, 1 updated, 3
            // committed, 5 liquidated, 6 paid and 7 restos não processados.
            const ColunasDespesa col = colunas(d);
            v[1] = col[0];
            v[2] = col[1];
            v[3] = col[3];
            v[5] = col[5];
            v[7] = col[6];
            v[9] = col[7];
            percentuaisDespesa(v);
            break;
        }
        // Adds the amounts only; indexes 4, 6 and 8 are percentages and are recomputed from the
        // totals.
        case FXII::SomaDespesa:
            for (const QString& p : d.parcelas)
                for (const int k : {1, 2, 3, 5, 7, 9})
                    v[std::size_t(k)] += achar(p).v(k);
            percentuaisDespesa(v);
            break;
        // A difference line has no calculation in this layout and would be written with zeros,
        // like a Zero line.
        case FXII::Diferenca: // the earlier editions' only
        case FXII::Zero:
            break;
        }
        escrever(tipo, d.referencia1, d.desc1, v);
    }

    // Committed, liquidated and paid are each measured against the updated appropriation in
    // VALOR03, so it must be filled before the call.
    static void percentuaisDespesa(Valores& v)
    {
        v[4] = percentualSaude(v[3], v[2]);
        v[6] = percentualSaude(v[5], v[2]);
        v[8] = percentualSaude(v[7], v[2]);
    }

    // (d), (e), (f) of the minimum's lines: VALOR06, VALOR08, VALOR10.
    static Valores colunasApuracao(Currency d, Currency e, Currency f)
    {
        // The remaining columns stay at 0. The same three indexes, 5, 7 and 9, are what apuracao
        // reads back from the arrays that escrever returns.
        Valores v{};
        v[5] = d;
        v[7] = e;
        v[9] = f;
        return v;
    }

    // The organic law's percentage rules only when it is above 15.
    bool minimoDaLei() const { return param("PERCENTUAL_SAUDE_LEI_ORG") > Currency::fromUnits(15); }

    // Starts from XI, deducts XIII to XV and compares the rest with the minimum. With XI at 1,000
    // committed, 900 liquidated and 800 paid, and deductions of 50, 20 and 10, XVI is 920, 870 and
    // 770, because the 50 touches the committed column alone. If III is 5,000, the 15 % minimum is
    // 750 and XVIII is 170, 120 and 20.
    void apuracao(const QString& tipo)
    {
        const LinhaAnexo& xi = achar(QStringLiteral("XI"));
        Currency d = xi.v(3), e = xi.v(5), f = xi.v(7);
        escrever(tipo, QStringLiteral("XII"), QStringLiteral("Total das Despesas com ASPS (XII) = (XI)"),
                 colunasApuracao(d, e, f));
        // Subtracts the amounts as stored, not as entered, so that XVI equals XII less the three
        // rows to the cent. It updates d, e and f in place; XII has to be written before the first
        // deduction and XVI after the last.
        const auto deduzir = [&](const Valores& l) {
            d -= l[5];
            e -= l[7];
            f -= l[9];
        };
        // These restos were committed but not liquidated, so the liquidated and paid columns do
        // not contain them and nothing is taken from those.
        deduzir(escrever(tipo, QStringLiteral("XIII"),
                         QStringLiteral("(-) Restos a Pagar Não Processados Inscritos Indevidamente no Exercício sem "
                                        "Disponibilidade Financeira (XIII)"),
                         colunasApuracao(param("VL_RPNP_SEM_DISP"), {}, {})));
        // One figure serves the three columns: this expense is taken as committed, liquidated and
        // paid in full. The same goes for XV.
        const Currency pm = param("VL_DESP_CUST_PM");
        deduzir(escrever(tipo, QStringLiteral("XIV"),
                         QStringLiteral("(-) Despesas Custeadas com Recursos Vinculados à Parcela do Percentual Mínimo "
                                        "que não foi Aplicada em ASPS em Exercícios Anteriores (XIV)"),
                         colunasApuracao(pm, pm, pm)));
        const Currency rp = param("VL_DESP_CUST_DCVRPC");
        deduzir(escrever(tipo, QStringLiteral("XV"),
                         QStringLiteral("(-) Despesas Custeadas com Disponibilidade de Caixa Vinculada aos Restos a "
                                        "Pagar Cancelados (XV)"),
                         colunasApuracao(rp, rp, rp)));
        const Valores xvi = escrever(tipo, QStringLiteral("XVI"),
                                     QStringLiteral("(=) VALOR APLICADO EM ASPS (XVI) = (XII - XIII - XIV - XV)"),
                                     colunasApuracao(d, e, f));

        // The base is the revenue received, VALOR08 of line III, not the forecast.
        const Currency base = achar(QStringLiteral("III")).v(7);
        escrever(tipo, QStringLiteral("XVII-A"),
                 QStringLiteral("Despesa Mínima a ser Aplicada em ASPS (XVII) = (III) x 15% (LC 141/2012)"),
                 colunasApuracao({}, {}, base.percent(Currency::fromUnits(15))));
        // Both minimum rows are written whichever applies; minimoAplicavel chooses between them
        // afterwards. The law's percentage also goes into the legend.
        const Currency lei = param("PERCENTUAL_SAUDE_LEI_ORG");
        escrever(tipo, QStringLiteral("XVII-B"),
                 QStringLiteral("Despesa Mínima a ser Aplicada em ASPS (XVII) = (III) x %1% (Lei Orgânica Municipal)")
                     .arg(lei.format(u"#,##0.00")),
                 colunasApuracao({}, {}, base.percent(lei)));

        // Has to follow the writing of XVII-A and XVII-B, since it reads the minimum from those
        // rows.
        const Currency minimo = minimoAplicavel();
        const Valores xviii = escrever(
            tipo, QStringLiteral("XVIII"),
            QStringLiteral("Diferença entre o Valor Aplicado e a Despesa Mínima a ser Aplicada (XVIII) = (XVI (d ou e) "
                           "- XVII)¹"),
            colunasApuracao(xvi[5] - minimo, xvi[7] - minimo, xvi[9] - minimo));
        // Only the committed column decides whether the limit was met.
        const Currency naoCumprido = xviii[5].isNegative() ? xviii[5] : Currency();
        // The shortfall keeps its negative sign. With a minimum of 750 and 720 committed, XVIII
        // and XIX both show -30; with 750 or more committed, XIX is 0.
        escrever(tipo, QStringLiteral("XIX"),
                 QStringLiteral("Limite não Cumprido (XIX) = (XVIII) (Quando valor for inferior a zero)"),
                 colunasApuracao(naoCumprido, {}, {}));
        const Valores pct =
            escrever(tipo, QStringLiteral("PERCENT"),
                     QStringLiteral("PERCENTUAL DA RECEITA DE IMPOSTOS E TRANSFERÊNCIAS CONSTITUCIONAIS E LEGAIS "
                                    "APLICADO EM ASPS (XVI / III)*100 (mínimo de 15% conforme LC n° 141/2012 ou % da "
                                    "Lei Orgânica Municipal)"),
                     colunasApuracao(percentualSaude(xvi[5], base), percentualSaude(xvi[7], base),
                                     percentualSaude(xvi[9], base)));

        // December hands over the committed column, every other month the liquidated one.
        const int coluna = c_.competencia.left(2) == u"12" ? 5 : 7;
        // Indexes 5 and 7 are the committed and liquidated columns. The amount and the percentage
        // are taken from the same column so that the two values handed over agree.
        r_.valores.TotalASPSAnexoXII = xvi[std::size_t(coluna)];
        r_.valores.PercentualASPSAnexoXII = pct[std::size_t(coluna)];
    }

    // XVII-B when the organic law asks more than 15 %, XVII-A otherwise.
    Currency minimoAplicavel() const
    {
        // The comparison is strict, so a law set at exactly 15 uses XVII-A, where the amount is
        // the same. A lower percentage, or 0 when none is entered, also falls back to 15 %: the
        // organic law can raise the minimum but not reduce it.
        return achar(minimoDaLei() ? QStringLiteral("XVII-B") : QStringLiteral("XVII-A")).v(9);
    }

    // Carries the committed figure of XIX, sign included, into VALOR10 of the year's row and of
    // XX. It must run after apuracao, which writes XIX.
    void limiteNaoCumprido(const QString& tipo)
    {
        Valores v{};
        v[9] = achar(QStringLiteral("XIX")).v(5);
        const QString ano = QString::number(ano_);
        escrever(tipo, ano, QStringLiteral("Diferença de limite não cumprido em %1 (saldo final = XIXd)").arg(ano), v);
        escrever(tipo, {},
                 QStringLiteral("Diferença de limite não cumprido em %1 (saldo inicial igual ao saldo final do "
                                "demonstrativo do exercício anterior))")
                     .arg(ano_ - 1),
                 {});
        escrever(tipo, {},
                 QStringLiteral("Diferença de limite não cumprido em em Exercícios Anteriores (saldo inicial igual ao "
                                "saldo final do demonstrativo do exercício anterior)"),
                 {});
        escrever(tipo, QStringLiteral("XX"),
                 QStringLiteral("TOTAL DA DIFERENÇA DE LIMITE NÃO CUMPRIDO EM EXERCÍCIOS ANTERIORES (XX)"), v);
    }

    // (m) to (v) from the sums of an exercise (or of several: the rules of
    // (o) and (r) then apply to the sums).
    static Valores colunasRP(const ExercicioRP& x)
    {
        // For m = 100, n = 130, p = 50, q = 5 and u = 40, the excess applied (o) is 30, (r) is 50
        // - (30 + 5) = 15 and (v) is 30 + 5 - 40 = -5. The excess and (r) stop at 0, while (v) may
        // go negative: that means more was cancelled than the excess could absorb, and restosPagar
        // collects it for XXI.
        Valores v{};
        v[0] = x.m;
        v[1] = x.n;
        v[2] = maiorQueZero(x.n - x.m);
        v[3] = x.p;
        v[4] = x.q;
        v[5] = maiorQueZero(x.p - (v[2] + x.q));
        v[6] = x.s;
        v[7] = x.t;
        v[8] = x.u;
        v[9] = v[2] + x.q - x.u;
        return v;
    }

    // Writes one row per exercise, then XXI to XXIII. It reads XI, XIII, XVI and the minimum rows,
    // and leaves XXIII for compensacao.
    void restosPagar(const QString& tipo)
    {
        Currency negativos;
        const auto rp = [&](const QString& ref, int ano, const ExercicioRP& x) {
            // Uses the rounded (v) of the stored row, so XXI matches the sum of the negative
            // amounts shown. Positive balances are ignored and do not offset another exercise's
            // shortfall.
            const Valores v = escrever(tipo, ref, QStringLiteral("Empenhos de %1").arg(ano), colunasRP(x));
            if (v[9].isNegative())
                negativos += v[9];
        };
        // The exercise's own row is known only when the year closes.
        ExercicioRP atual;
        // Outside the last bimester the row is still written, with zeros, which keeps the
        // positions and numbers of the rows the same all year.
        if (ultimoBimestre(c_)) {
            const LinhaAnexo& xi = achar(QStringLiteral("XI"));
            atual.m = minimoAplicavel();
            atual.n = achar(QStringLiteral("XVI")).v(5);
            // The amount inscribed is what was committed and not paid, so it includes liquidated
            // expense still to be paid. Nothing has been paid or cancelled against it yet, which
            // is why (t) takes the same amount and (s) and (u) stay 0.
            atual.p = xi.v(3) - xi.v(7);
            atual.q = achar(QStringLiteral("XIII")).v(5);
            atual.t = atual.p;
        }
        rp(QStringLiteral("RP-E"), ano_, atual);
        // An exercise missing from the table gives a row of zeros. Should one appear more than
        // once, the last one read is kept, not the sum.
        for (int i = 1; i <= 3; ++i) {
            ExercicioRP x;
            const QString exercicio = QString::number(ano_ - i);
            for (const ExercicioRP& r : execucaoRP_)
                if (r.exercicio == exercicio)
                    x = r;
            rp(QStringLiteral("RP-%1").arg(i), ano_ - i, x);
        }
        // The fifth row gathers the fourth exercise back and every older one.
        ExercicioRP antigos;
        const QString limite = QString::number(ano_ - 4);
        for (const ExercicioRP& r : execucaoRP_) {
            // Compares as text, valid for four-digit years. For 2021 the limit is 2017: the
            // exercises 2018 to 2020 have had their own rows and are skipped, while 2017 and
            // earlier are added.
            if (QString::compare(r.exercicio, limite) > 0)
                continue;
            antigos.m += r.m;
            antigos.n += r.n;
            antigos.p += r.p;
            antigos.q += r.q;
            antigos.s += r.s;
            antigos.t += r.t;
            antigos.u += r.u;
        }
        rp(QStringLiteral("RP-4"), ano_ - 4, antigos);

        Valores xxi{};
        // The collected amounts are negative; the subtraction from zero shows them as a positive
        // total. Shortfalls of -5 and -10 give 15.
        xxi[9] = Currency() - negativos;
        escrever(tipo, QStringLiteral("XXI"),
                 QStringLiteral("TOTAL DOS RESTOS A PAGAR CANCELADOS OU PRESCRITOS ATÉ O FINAL DO EXERCÍCIO ATUAL QUE "
                                "AFETARAM O CUMPRIMENTO DO LIMITE (XXI)"),
                 xxi);
        Valores xxii{};
        xxii[9] = param("VL_RP_CANC_EAACL");
        escrever(
            tipo, QStringLiteral("XXII"),
            QStringLiteral("TOTAL DOS RESTOS A PAGAR CANCELADOS OU PRESCRITOS ATÉ O FINAL DO EXERCÍCIO ANTERIOR QUE "
                           "AFETARAM O CUMPRIMENTO DO LIMITE (XXII)"),
            xxii);
        Valores xxiii{};
        // Reads both rows back as stored. The difference is not limited at 0, so it turns negative
        // when the amount entered for XXII is above XXI.
        xxiii[9] = achar(QStringLiteral("XXI")).v(9) - achar(QStringLiteral("XXII")).v(9);
        escrever(tipo, QStringLiteral("XXIII"),
                 QStringLiteral("TOTAL DOS RESTOS A PAGAR CANCELADOS OU PRESCRITOS NO EXERCÍCIO ATUAL QUE AFETARAM O "
                                "CUMPRIMENTO DO LIMITE (XXIII) = (XXI - XXII)"),
                 xxiii);
    }

    // (w) the balance to compensate; (x), (y), (z) the year's expense that
    // compensates it; (aa) = (w) - (x).
    static Valores colunasCompensacao(Currency w, Currency x)
    {
        // With 100 to compensate and 30 spent, VALOR05 holds 100, VALOR06 to VALOR08 hold 30 each
        // and VALOR10 holds 70. The balance goes negative if more is spent than was owed.
        Valores v{};
        v[4] = w;
        v[5] = x;
        v[6] = x;
        v[7] = x;
        v[9] = w - x;
        return v;
    }

    // The current year's balance comes from XXIII and so depends on restosPagar having run; the
    // balances of earlier years and the three amounts spent come from the parameters.
    void compensacao(const QString& tipo)
    {
        escrever(tipo, QStringLiteral("XXIV"),
                 QStringLiteral("Restos a pagar cancelados ou prescritos em %1 a serem compensados (XXIV)").arg(ano_),
                 colunasCompensacao(achar(QStringLiteral("XXIII")).v(9), param("VL_DESP_CUST_RP_CANC_EXERC")));
        escrever(
            tipo, QStringLiteral("XXV"),
            QStringLiteral("Restos a pagar cancelados ou prescritos em %1 a serem compensados (XXV)").arg(ano_ - 1),
            colunasCompensacao(param("VL_SALDO_RP_CANC_EXERC_ANT"), param("VL_DESP_CUST_RP_CANC_EXERC_ANT")));
        escrever(tipo, QStringLiteral("XXVI"),
                 QStringLiteral("Restos a pagar cancelados ou prescritos em exercícios anteriores a serem compensados "
                                "(XXVI)"),
                 colunasCompensacao(param("VL_SALDO_RP_CANC_DEMAIS_EXERC"), param("VL_DESP_CUST_RP_CANC_EXERC_OUT")));
        // Each column is added from the stored rows, the remaining balance included; index 8 is
        // left out because these rows do not use it.
        Valores total{};
        for (const char* ref : {"XXIV", "XXV", "XXVI"})
            for (const int k : {4, 5, 6, 7, 9})
                total[std::size_t(k)] += achar(QString::fromLatin1(ref)).v(k);
        escrever(tipo, QStringLiteral("XXVII"),
                 QStringLiteral("TOTAL DE RESTOS A PAGAR CANCELADOS OU PRESCRITOS A COMPENSAR (XXVII)"), total);
    }

    // ---- the 2018 and 2019 editions

    ColunasDespesa colunas(const LinhaEdicaoXII& d) const
    {
        // Goes through every class for each line, adding whole sets of sums, and lets
        // colunasDespesa derive the columns once at the end. Deriving them per class and adding
        // the results could differ where a column depends on a comparison of totals.
        SomasDespesa s;
        for (const auto& [k, somas] : despesa_)
            if (noFiltro(d, k))
                s.somar(somas);
        return colunasDespesa(s, ultimoBimestre(c_));
    }

    // Restos a pagar não processados of a line's own amounts: only in the
    // last bimester, when neither payments nor liquidations reach the
    // commitments.
    Currency restosNaoProcessados(Currency empenhado, Currency liquidado, Currency pago) const
    {
        // For 100 committed, 80 liquidated and 70 paid the result is 20. If either the payments or
        // the liquidations reach 100, or the bimester is not the last, it is 0.
        if (!ultimoBimestre(c_) || !(pago < empenhado) || !(liquidado < empenhado))
            return {};
        return empenhado - liquidado;
    }

    // Revenue: 0 and 1 forecast, 2 realised, 3 %, 4 and 5 copies of 2 and 3.
    // Expense: 0 initial, 1 updated, 2 committed, 3 %, 4 liquidated, 5 %, 6
    // restos não processados, 9 paid.
    void linhaAnterior(const QString& tipo, const LinhaEdicaoXII& d)
    {
        // Unlike linha, this takes its parcelas through parcela, so a line may refer to "#n" rows
        // of its own section as well as to line codes.
        Valores v{};
        const bool receita = d.formula == FXII::Receita || d.formula == FXII::SomaReceita;
        switch (d.formula) {
        case FXII::Receita:
            v[0] = somaTermos(previsto_, d.previsao);
            v[1] = v[0];
            v[2] = somaTermos(realizado_, d.realizada);
            break;
        case FXII::SomaReceita:
            for (const QString& p : d.parcelas)
                for (const int k : {0, 1, 2})
                    v[std::size_t(k)] += parcela(p).v(k);
            break;
        case FXII::Despesa: {
            const ColunasDespesa col = colunas(d);
            v[0] = col[0];
            v[1] = col[1];
            v[2] = col[3];
            v[4] = col[5];
            v[6] = col[7];
            // Without this flag VALOR10 stays at 0 and escrever leaves the cell unset.
            if (d.pagoEmValor10)
                v[9] = col[6];
            break;
        }
        case FXII::SomaDespesa:
            // Adds the restos in index 6 as they stand in the parcelas, and leaves the percentages
            // 3 and 5 to be recomputed below.
            for (const QString& p : d.parcelas)
                for (const int k : {0, 1, 2, 4, 6, 9})
                    v[std::size_t(k)] += parcela(p).v(k);
            break;
        // Needs two parcelas: the first less the second, so their order matters.
        case FXII::Diferenca: {
            const LinhaAnexo& a = parcela(d.parcelas.at(0));
            const LinhaAnexo& b = parcela(d.parcelas.at(1));
            for (const int k : {0, 1, 2, 4, 9})
                v[std::size_t(k)] = a.v(k) - b.v(k);
            // The restos are derived again from the subtracted amounts, not taken as the
            // difference of the two rows' restos, because the rule compares committed, liquidated
            // and paid amounts of the line itself.
            v[6] = restosNaoProcessados(v[2], v[4], v[9]);
            break;
        }
        case FXII::Zero:
            break;
        }
        if (receita) {
            v[3] = percentualSaude(v[2], v[1]);
            v[4] = v[2];
            v[5] = v[3];
        } else if (d.base.isEmpty()) {
            // Without a base row, committed and liquidated are measured against the line's own
            // updated appropriation.
            v[3] = percentualSaude(v[2], v[1]);
            v[5] = percentualSaude(v[4], v[1]);
        } else {
            // With a base row, the percentages are shares of that row: committed over its
            // committed, liquidated over its liquidated. A line with 200 committed against a base
            // of 800 shows 25. The base must have been written before.
            const LinhaAnexo& b = achar(d.base);
            v[3] = percentualSaude(v[2], b.v(2));
            v[5] = percentualSaude(v[4], b.v(4));
        }
        escrever(tipo, d.referencia1, d.desc1, v, d.sit);
    }

    // VII: line VI over the revenue base III, per column; 0 without a base.
    // Hands over the liquidated column, the committed one in December.
    void percentualAplicado(const QString& tipo)
    {
        // Uses VALOR03, VALOR05 and VALOR10 of line VI, its committed, liquidated and paid
        // amounts, over the receipts in VALOR03 of line III. Both lines must precede this section.
        const LinhaAnexo& vi = achar(QStringLiteral("VI"));
        const Currency base = achar(QStringLiteral("III")).v(2);
        const Currency empenhado = percentualSaude(vi.v(2), base);
        Valores v{};
        // The committed percentage fills the columns that have no stage of their own; the next two
        // statements set the liquidated and paid ones. Index 0 is the copy that diferencaMinimo
        // and the December value read.
        v[0] = v[1] = v[2] = v[3] = v[5] = empenhado;
        v[4] = percentualSaude(vi.v(4), base);
        v[9] = percentualSaude(vi.v(9), base);
        const Valores vii = escrever(
            tipo, QStringLiteral("VII"),
            QStringLiteral("PERCENTUAL DE APLICAÇÃO EM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE SOBRE A RECEITA DE IMPOSTOS "
                           "LÍQUIDA E TRANSFERÊNCIAS CONSTITUCIONAIS E LEGAIS (VII%) = (VI(h ou i) / IIIb x 100) (6) - "
                           "LIMITE CONSTITUCIONAL"),
            v, QStringLiteral("50"));
        const bool dezembro = c_.competencia.left(2) == u"12";
        // The amount is that of line VI and the percentage that of the stored row VII, so the
        // value handed over is the rounded one shown.
        r_.valores.TotalASPSAnexoXII = dezembro ? vi.v(2) : vi.v(4);
        r_.valores.PercentualASPSAnexoXII = dezembro ? vii[0] : vii[4];
    }

    // VIII: line VI less 15 % of III per column; 2018 takes III times the
    // committed percentage less 15, that factor kept to four places.
    void diferencaMinimo(const QString& tipo)
    {
        const Currency base = achar(QStringLiteral("III")).v(2);
        Valores v{};
        if (e_.diferencaPorPercentual) {
            // With VII at 18.37 the factor is 3.37 / 100 = 0.0337, and on a base of 1,000,000.00
            // the difference is 33,700.00. As VII has already been rounded to two places, this may
            // differ from VI less 15 % of III.
            const Currency fator = (achar(QStringLiteral("VII")).v(0) - Currency::fromUnits(15)) / 100;
            const Currency diferenca = base * fator;
            // The six columns, the liquidated one included, get the same difference, based on the
            // committed percentage. VALOR10 is left out.
            for (const int k : {0, 1, 2, 3, 4, 5})
                v[std::size_t(k)] = diferenca;
            escrever(tipo, QStringLiteral("VIII"),
                     QStringLiteral("VALOR DIFERENÇA ENTRE O VALOR EXECUTADO E O LIMITE MÍNIMO CONSTITUCIONAL [(VII - "
                                    "15)/100 X IIIb]"),
                     v, QStringLiteral("51"));
            return;
        }
        const LinhaAnexo& vi = achar(QStringLiteral("VI"));
        // Here each stage is compared with the minimum directly, so the liquidated and paid
        // columns have differences of their own. A negative amount means the minimum was not
        // reached.
        const Currency minimo = base.percent(Currency::fromUnits(15));
        v[0] = v[1] = v[2] = v[3] = v[5] = vi.v(2) - minimo;
        v[4] = vi.v(4) - minimo;
        v[9] = vi.v(9) - minimo;
        escrever(tipo, QStringLiteral("VIII"),
                 QStringLiteral("VALOR REFERENTE À DIFERENÇA ENTRE O VALOR EXECUTADO E O LIMITE MÍNIMO CONSTITUCIONAL "
                                "[(VI(h ou i) - (15 x IIIb)/100]"),
                 v, QStringLiteral("51"));
    }

    // The restos a pagar of ASPS of the five exercises before this one, one
    // row each, every older one together, and the total.
    void controleRestos(const QString& tipo)
    {
        // Accumulated by linhaRestos as a side effect of writing each row, so the total row has to
        // come after the sixth.
        RestosASPS total;
        const auto linhaRestos = [&](const QString& desc, const RestosASPS& r, int sit) {
            Valores v{};
            v[0] = r.inscritos;
            v[1] = r.cancelados;
            v[2] = r.pagos;
            // The balance still to be paid: 100 inscribed, 10 cancelled and 60 paid leave 30.
            v[3] = r.inscritos - r.cancelados - r.pagos;
            escrever(tipo, {}, desc, v, QString::number(sit));
            total.inscritos += r.inscritos;
            total.cancelados += r.cancelados;
            total.pagos += r.pagos;
        };
        for (int i = 1; i <= 5; ++i) {
            // Looks up without inserting; an exercise with no restos still gets its row, with
            // zeros, so that sit keeps its fixed numbers 1 to 7.
            const auto it = restosASPS_.find(ano_ - i);
            linhaRestos(QStringLiteral("Inscritos em %1").arg(ano_ - i),
                        it == restosASPS_.end() ? RestosASPS{} : it->second, i);
        }
        RestosASPS antigos;
        // For 2019 the single rows cover 2018 back to 2014, and this gathers what is older than
        // 2014. Restos keyed to the report's own year or later fall in neither group and stay out
        // of the total.
        for (const auto& [ano, r] : restosASPS_)
            if (ano < ano_ - 5) {
                antigos.inscritos += r.inscritos;
                antigos.cancelados += r.cancelados;
                antigos.pagos += r.pagos;
            }
        linhaRestos(QStringLiteral("Inscritos em Exercícios Anteriores a %1").arg(ano_ - 5), antigos, 6);
        Valores v{};
        v[0] = total.inscritos;
        v[1] = total.cancelados;
        v[2] = total.pagos;
        v[3] = total.inscritos - total.cancelados - total.pagos;
        escrever(tipo, QStringLiteral("IX"), QStringLiteral("Total"), v, QStringLiteral("7"));
    }

    // Seven rows of 0: five years from `primeiro` back, the older ones
    // before the last of them, and the total.
    void anosZerados(const QString& tipo, const QString& legenda, const QString& anteriores, int primeiro,
                     const QString& total, const QString& ref)
    {
        // With primeiro = 2018 the rows read 2018 down to 2014, followed by the exercises before
        // 2014 and the total.
        for (int i = 0; i < 5; ++i)
            escrever(tipo, {}, legenda + QString::number(primeiro - i), {}, QString::number(i + 1));
        escrever(tipo, {}, anteriores + QString::number(primeiro - 4), {}, QStringLiteral("6"));
        escrever(tipo, ref, total, {}, QStringLiteral("7"));
    }

    void restosCancelados(const QString& tipo)
    {
        // Starts at the report's own year, whereas limiteAnterior starts one year earlier.
        anosZerados(tipo, QStringLiteral("Restos a Pagar Cancelados ou Prescritos em "),
                    QStringLiteral("Restos a Pagar Cancelados ou Prescritos em Exercícios anteriores a "), ano_,
                    QStringLiteral("Total (VIII)"), QStringLiteral("IX"));
    }

    void limiteAnterior(const QString& tipo)
    {
        anosZerados(tipo, QStringLiteral("Diferença de limite não cumprido em "),
                    QStringLiteral("Diferença de limite não cumprido em Exercícios anteriores a "), ano_ - 1,
                    QStringLiteral("Total (IX)"), QStringLiteral("X"));
    }

    // Função 10 by subfunção, each line's percentages over the função's
    // totals; the TOTAL is the função's own, not the sum of the lines.
    void subfuncoes(const QString& tipo)
    {
        static const char* const nomes[] = {"Atenção Básica",
                                            "Assistência Hospitalar e Ambulatorial",
                                            "Suporte Profilático e Terapêutico",
                                            "Vigilância Sanitária",
                                            "Vigilância Epidemiológica",
                                            "Alimentação e Nutrição",
                                            "Outras Subfuções"};
        // Runs in parallel with nomes, and the empty last code again stands for the subfunções
        // without a line of their own.
        static const char* const codigos[] = {"301", "302", "303", "304", "305", "306", ""};
        LinhaEdicaoXII filtro;
        filtro.recurso = RecursoXII::Saude;
        filtro.todasSubfuncoes = true;
        // Calculated before the lines because escreverColunas divides by it. The filter accepts
        // any subfunção at this point, which makes this the função's full amount.
        const ColunasDespesa total = colunas(filtro);
        const auto escreverColunas = [&](const QString& ref, const QString& desc, const ColunasDespesa& col, int sit) {
            Valores v{};
            v[0] = col[0];
            v[1] = col[1];
            v[2] = col[3];
            // A share of the função, not of the appropriation: 400 committed in a subfunção when
            // the função has 1,000 gives 40. For the TOTAL row the same formula divides the total
            // by itself.
            v[3] = percentualSaude(col[3], total[3]);
            v[4] = col[5];
            v[5] = percentualSaude(col[5], total[5]);
            v[6] = col[7];
            escrever(tipo, ref, desc, v, QString::number(sit));
        };
        // Must be switched off before the loop; otherwise the subfunção would be ignored and each
        // line would show the whole função.
        filtro.todasSubfuncoes = false;
        for (int i = 0; i < 7; ++i) {
            filtro.subfuncao = QString::fromLatin1(codigos[i]);
            escreverColunas({}, QString::fromUtf8(nomes[i]), colunas(filtro), 52 + i);
        }
        escreverColunas(QStringLiteral("X"), QStringLiteral("TOTAL"), total, 59);
    }

    // ---- reading

    // The sum of the terms, each over the codes its prefix covers.
    Currency somaTermos(const std::vector<MovimentoReceita>& movimentos, const std::vector<TermoReceitaXII>& ts) const
    {
        // Adds a movement once for each term it satisfies, so terms within one list must not
        // overlap. "214:19" and "215:19" can stand together because the resource separates them,
        // whereas "19" beside "214:19" would count resource 214 twice.
        Currency soma;
        for (const TermoReceitaXII& t : ts) {
            for (const MovimentoReceita& m : movimentos) {
                // A term without resources accepts any of them.
                if (!t.fontes.isEmpty() && !t.fontes.contains(m.fonte))
                    continue;
                const auto it = stn_.constFind(m.codigo);
                // A code that is not in the chart of the context's revenue version has no STN code
                // and adds nothing to any line.
                if (it == stn_.cend())
                    continue;
                // A code may have several STN codes; testing with any_of adds the amount once even
                // if more than one of them begins with the prefix.
                if (std::any_of(it->cbegin(), it->cend(), [&](const QString& s) { return s.startsWith(t.prefixo); }))
                    soma += m.valor;
            }
        }
        return soma;
    }

    // Fills the members that the section methods read. The commitments must be read before their
    // movements, which are credited through the map that reading the commitments builds.
    void ler()
    {
        // The snapshot makes all the statements see the same state of the database, so an entry
        // posted between two of them cannot reach, say, the payments without its commitment.
        db::Transaction t(banco_, db::TransactionOptions::readOnlySnapshot());
        db::Query q(banco_, &t);
        // Reuses the one query object, so each result must be read to the end before the next
        // statement is opened. It also keeps the count of statements returned to the caller.
        const auto abrir = [&](const QString& sql, std::initializer_list<std::pair<const char*, QString>> ps) {
            q.setSql(sql);
            for (const auto& [nome, valor] : ps)
                q.bind(QString::fromLatin1(nome), valor);
            q.open();
            ++consultas_;
        };
        // Trimmed so that padding blanks do not spoil the exact comparisons and prefix tests made
        // on these codes.
        const auto texto = [&](int i) { return q.field(i).asString().trimmed(); };

        abrir(kSqlCodigosReceitaAnexoXII, {{"versao", c_.versaoReceita}});
        for (; !q.eof(); q.next())
            stn_[texto(0)].push_back(texto(1));
        abrir(kSqlPrevisaoAnexoXII, {{"ano", c_.ano}});
        for (; !q.eof(); q.next())
            previsto_.push_back({texto(0), texto(1), q.field(2).asCurrency()});
        abrir(kSqlArrecadacaoAnexoXII, {{"competencia", c_.competencia}});
        for (; !q.eof(); q.next()) {
            const Currency valor = q.field(3).asCurrency();
            // The query returns kinds 1 and 2 as separate sums; kind 2 is the reversal and goes in
            // negative. Entries of 500 and reversals of 20 become two movements that add up to
            // 480.
            realizado_.push_back({texto(0), texto(1), q.field(2).asInt() == 1 ? valor : Currency() - valor});
        }

        // Reads função, subfunção, nature and resource from four consecutive columns starting at
        // i, and creates the class on first use. The offset follows each select list: 0 for the
        // appropriations, 1 for the commitments, 2 for the alterations.
        const auto classe = [&](int i, bool metaBaixa = false) -> SomasDespesa& {
            return despesa_[{texto(i), texto(i + 1), texto(i + 2), texto(i + 3), metaBaixa}];
        };
        abrir(kSqlDotacoesAnexoXII, {{"ano", c_.ano}});
        for (; !q.eof(); q.next())
            classe(0).dotacaoInicial += q.field(4).asCurrency();
        abrir(kSqlAlteracoesAnexoXII, {{"competencia", c_.competencia}});
        for (; !q.eof(); q.next()) {
            const bool decreto = q.field(0).asInt() == 1;
            const QString tipo = texto(1);
            const Currency valor = q.field(6).asCurrency();
            // Types 'E' and 'X' open credits in decrees only; the same letter in a reallocation is
            // ignored, as is any other type. Reductions are accumulated as positive amounts in
            // their own sum.
            if (tipo == u"S" || (decreto && (tipo == u"E" || tipo == u"X")))
                classe(2).creditos += valor;
            else if (tipo == u"A")
                classe(2).reducoes += valor;
        }
        // Column 5 is the commitment's amount and column 6 the goal-type mark. A null TPMETA makes
        // the SQL comparison unknown and yields 0, so such a commitment is classed with the low
        // goal types.
        abrir(kSqlEmpenhosAnexoXII, {{"competencia", c_.competencia}});
        const auto porEmpenho =
            somarEmpenhos<SomasDespesa>(q, 5, [&]() -> SomasDespesa& { return classe(1, q.field(6).asInt() == 0); });
        abrir(kSqlMovimentosEmpenhos, {{"competencia", c_.competencia}});
        // Liquidations, payments and the like carry a commitment and not a class; porEmpenho leads
        // them to the sums of the class where the commitment was placed, goal-type mark included.
        somarMovimentosEmpenhos(q, porEmpenho);

        // The two layouts take the restos from different sources: 2018 and 2019 from the entries
        // themselves, 2020 and 2021 from the table kept by exercise. Only the one the edition uses
        // is read.
        if (e_.colunasAnteriores) {
            abrir(kSqlRestosASPS, {{"competencia", c_.competencia}});
            for (; !q.eof(); q.next()) {
                RestosASPS& r = restosASPS_[texto(1).toInt()];
                const Currency valor = q.field(2).asCurrency();
                // The first column tells the origin of the sum: 1 inscribed, 2 cancelled, and 2
                // plus TPLANCAMENTO for cash, that is 3 for payments and 4 for reversals. The
                // default branch is therefore the reversal.
                switch (q.field(0).asInt()) {
                case 1:
                    r.inscritos += valor;
                    break;
                case 2:
                    r.cancelados += valor;
                    break;
                case 3:
                    r.pagos += valor;
                    break;
                default:
                    r.pagos -= valor;
                    break;
                }
            }
        } else {
            abrir(kSqlExecucaoRP, {});
            for (; !q.eof(); q.next())
                execucaoRP_.push_back({texto(0), q.field(1).asCurrency(), q.field(2).asCurrency(),
                                       q.field(3).asCurrency(), q.field(4).asCurrency(), q.field(5).asCurrency(),
                                       q.field(6).asCurrency(), q.field(7).asCurrency()});
        }
        // Nothing was changed; this ends the snapshot once all the data is in memory.
        t.commit();
    }

    db::Database& banco_;
    const ContextoAnexo& c_;
    const EdicaoAnexoXII& e_;
    // The exercise as a number, for the arithmetic on years in legends and lookups; the queries
    // use the text in the context.
    const int ano_;
    int inicioSecao_ = 0; // index of the section's first row
    ResultadoAnexoXII r_;
    int consultas_ = 0;

    QHash<QString, QStringList> stn_; // code of the year's chart -> its STN codes
    std::vector<MovimentoReceita> previsto_, realizado_;
    // classe() hands out references to the values held here, and a std::map keeps them valid while
    // further classes are inserted. A container that moves its elements would break that.
    std::map<ClasseSaude, SomasDespesa> despesa_;
    std::vector<ExercicioRP> execucaoRP_;
    std::map<int, RestosASPS> restosASPS_; // by exercise of inscription
};

} // namespace

// Answers nullptr for an edition that has no Anexo XII here. The four tables are built on the
// first call, whichever edition is asked for, and last until the program ends, so the pointer can
// be kept and must not be deleted.
const EdicaoAnexoXII* edicaoAnexoXII(EdicaoRREO e)
{
    static const EdicaoAnexoXII e2018 = edicaoAnteriorAnexoXII(EdicaoRREO::E2018);
    static const EdicaoAnexoXII e2019 = edicaoAnteriorAnexoXII(EdicaoRREO::E2019);
    static const EdicaoAnexoXII e2020 = montar(EdicaoRREO::E2020);
    static const EdicaoAnexoXII e2021 = montar(EdicaoRREO::E2021);
    switch (e) {
    case EdicaoRREO::E2018:
        return &e2018;
    case EdicaoRREO::E2019:
        return &e2019;
    case EdicaoRREO::E2020:
        return &e2020;
    case EdicaoRREO::E2021:
        return &e2021;
    default:
        return nullptr;
    }
}

// Computes without writing to the database. An edition without tables raises ErroAnexo before any
// statement is run.
ResultadoAnexoXII montarAnexoXII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    const EdicaoAnexoXII* edicao = edicaoAnexoXII(e);
    if (!edicao)
        throw ErroAnexo(kMsgSemEdicaoAnexoXII);
    return MontagemAnexoXII(banco, c, *edicao).executar();
}

// The whole annex is computed before gravarAnexo is called, so an error while reading or
// calculating leaves the stored rows as they were. The result is returned as well, for the values
// that other parts of the report use.
ResultadoAnexoXII GerarAnexoXII(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    ResultadoAnexoXII r = montarAnexoXII(banco, c, e);
    gravarAnexo(banco, kRelatorioAnexoXII, c.cpf, r.linhas);
    return r;
}

} // namespace tavrin
