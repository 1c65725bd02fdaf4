/*
 * Builds the education annex from tables that describe each printed line and evaluates them
 * against the accounts of one competência. The 2019 table is the base: the 2018 and 2020 ones are
 * copies of it with their differences applied. MontagemMDE first reads grouped sums from the
 * database in one snapshot, then walks the lines from top to bottom. Each result is stored at
 * once, because totals, limits and percentages read lines above them, so the order of a table is
 * also its order of calculation. The last function saves the finished lines and, for some
 * editions, a recomputed VL_FUNDEB.
 */
#include "fiscal/anexos/AnexoVIII_MDE.h"

#include "db/Query.h"
#include "fiscal/anexos/DespesaRREO.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <tuple>

namespace tavrin {

namespace {

using O = OrigemMDE;
using K = CalculoMDE;

// ---- Building the tables --------------------------------------------------

QString u8(const char* s)
{
    // Captions carry accents and dashes and must be decoded as UTF-8; codes and line references
    // are plain ASCII, which is why the other helpers get by with fromLatin1.
    return QString::fromUtf8(s);
}

TermoMDE rec(const char* prefixo, int especie = 1)
{
    return {O::Receita, QString::fromLatin1(prefixo), especie, {}, 1};
}
// All prefixes share one especie. Prefixes that overlap would count the same row twice, since each
// term is summed by itself.
std::vector<TermoMDE> recs(std::initializer_list<const char*> prefixos, int especie = 1)
{
    std::vector<TermoMDE> v;
    for (const char* p : prefixos)
        v.push_back(rec(p, especie));
    return v;
}
// Matches on two conditions, the STN prefix and the fonte, which is FONTE in the forecast and
// TPPAGO in the cash rows. An empty list of fontes would match nothing here.
TermoMDE apl(const char* prefixo, QStringList fontes)
{
    return {O::Aplicacao, QString::fromLatin1(prefixo), 1, std::move(fontes), 1};
}
TermoMDE par(const char* coluna, int sinal = 1)
{
    return {O::Parametro, QString::fromLatin1(coluna), 1, {}, sinal};
}
// Refers to a line already calculated above. The column counts from 1, so cel("15", 5) reads
// VALOR05, the liquidated amount. In lines made by somaReceitas the column is ignored, hence the 0
// passed there.
TermoMDE cel(const char* ref, int coluna, int sinal = 1)
{
    return {O::Celula, QString::fromLatin1(ref), coluna, {}, sinal};
}
// The general form for the other origins. What texto and numero mean depends on the origem: a code
// prefix for Ingresso, OE for the payments, TPESPECIAL for Conciliacao.
TermoMDE termo(O origem, const char* texto = "", int numero = 1, int sinal = 1)
{
    return {origem, QString::fromLatin1(texto), numero, {}, sinal};
}

// Read while the tables are built. That happens on the first call of edicaoAnexoVIII, which
// therefore must not come from a static initialiser elsewhere that could run before these lists
// exist.
const QStringList kFundeb = listaCodigos({"112", "113", "114", "115"});
const QStringList kFnde = listaCodigos({"120", "122", "123", "124"});
const QStringList kConvenios = listaCodigos({"125"});

FiltroDespesaMDE filtro(QStringList subfuncoes, QStringList fontes = {}, bool exceto = false)
{
    FiltroDespesaMDE f;
    f.subfuncoes = std::move(subfuncoes);
    f.excetoSubfuncoes = exceto;
    f.fontes = std::move(fontes);
    return f;
}

// Appends lines to an edition in the order of the calls, which becomes both the printed order and
// the order of calculation. A line may therefore only refer to lines added before it.
class TabelaMDE {
public:
    explicit TabelaMDE(EdicaoAnexoVIII& e) : e_(e) {}

    // The reference returned points into the vector of lines, so it is valid only until the next
    // line is appended. Callers set entrega, linhas or gravaVlFundeb right away for that reason.
    LinhaEdicaoAnexoVIII& linha(const char* tipo, const char* ref, const char* desc, K calculo)
    {
        LinhaEdicaoAnexoVIII& l = e_.linhas.emplace_back();
        l.tipo = QString::fromLatin1(tipo);
        l.referencia1 = QString::fromLatin1(ref);
        l.desc1 = u8(desc);
        l.calculo = calculo;
        return l;
    }
    // A line that is printed with all amounts at zero. It still takes its place in the numbering,
    // and totals may refer to it.
    void zeros(const char* tipo, const char* ref, const char* desc) { linha(tipo, ref, desc, K::Zeros); }
    LinhaEdicaoAnexoVIII& receita(const char* tipo, const char* ref, const char* desc, std::vector<TermoMDE> termos)
    {
        LinhaEdicaoAnexoVIII& l = linha(tipo, ref, desc, K::Receita);
        l.termos = std::move(termos);
        return l;
    }
    // Each parcela is a cel() whose sign matters and whose column does not: the forecast and the
    // realised amount of the referred line are both carried into the sum.
    void somaReceitas(const char* tipo, const char* ref, const char* desc, std::vector<TermoMDE> parcelas)
    {
        linha(tipo, ref, desc, K::SomaReceitas).termos = std::move(parcelas);
    }
    LinhaEdicaoAnexoVIII& despesa(const char* tipo, const char* ref, const char* desc, FiltroDespesaMDE f)
    {
        LinhaEdicaoAnexoVIII& l = linha(tipo, ref, desc, K::Despesa);
        l.filtro = std::move(f);
        return l;
    }
    // With restosPeloPago the seventh amount is worked out from the totals of the line instead of
    // being added up. It needs the paid amount of each referred line, which is kept only for lines
    // made by despesa(), so such a total should not refer to other totals.
    void somaDespesas(const char* tipo, const char* ref, const char* desc, QStringList linhas, bool restosPeloPago)
    {
        LinhaEdicaoAnexoVIII& l = linha(tipo, ref, desc, K::SomaDespesas);
        l.linhas = std::move(linhas);
        l.restosPeloPago = restosPeloPago;
    }
    // The sum goes to VALOR07. When a divisor is given, VALOR07 holds the percentage of the first
    // sum over the second instead.
    LinhaEdicaoAnexoVIII& valor(const char* tipo, const char* ref, const char* desc, std::vector<TermoMDE> termos,
                                std::vector<TermoMDE> divisor = {})
    {
        LinhaEdicaoAnexoVIII& l = linha(tipo, ref, desc, K::Valor);
        l.termos = std::move(termos);
        l.divisor = std::move(divisor);
        return l;
    }
    // The first list fills VALOR04 and the second VALOR07, which in group 0012 are the FUNDEB and
    // the salário-educação accounts. Later lines must use columns 4 and 7 to read them back.
    void dois(const char* tipo, const char* ref, const char* desc, std::vector<TermoMDE> v04, std::vector<TermoMDE> v07)
    {
        LinhaEdicaoAnexoVIII& l = linha(tipo, ref, desc, K::DoisValores);
        l.termos = std::move(v04);
        l.termos07 = std::move(v07);
    }

private:
    EdicaoAnexoVIII& e_;
};

// Joins term lists in order. The left operand is taken by value, so the lists kept for other lines
// are not altered; a braced list cannot be an operand, hence the explicit std::vector at the
// calls.
std::vector<TermoMDE> operator+(std::vector<TermoMDE> a, const std::vector<TermoMDE>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The terms of the cash lines 45 to 49 of one column: FUNDEB or salário-educação.
std::vector<TermoMDE> ingressos(bool fundeb, const char* complemento)
{
    // The complement's code differs between editions and is used for the FUNDEB only; the
    // salário-educação column ignores the argument.
    if (fundeb)
        return {termo(O::Ingresso, complemento), termo(O::Ingresso, "17580111")};
    return {termo(O::Ingresso, "17180511")};
}
// qual is the OE of the payments: 1 for the budget of the year, 2 for restos a pagar, 0 for both
// as two terms. A sinal of -1 lets the same terms be subtracted in the available balance.
std::vector<TermoMDE> pagos(bool fundeb, int qual, int sinal = 1)
{
    const O o = fundeb ? O::PagoFundeb : O::PagoSalarioEducacao;
    if (qual)
        return {termo(o, "", qual, sinal)};
    return {termo(o, "", 1, sinal), termo(o, "", 2, sinal)};
}
std::vector<TermoMDE> aplicacaoCaixa(bool fundeb)
{
    if (fundeb)
        return {cel("11.3", 6)};
    return {termo(O::AplicacaoSalarioEducacao)};
}
// Opening balance plus receipts plus yields less payments, built from the same terms as the four
// lines above it instead of reading those lines. With 100, 50, 5 and 120 it gives 35. A change to
// one of those lines must be made through the shared helpers to keep the total equal to its parts.
std::vector<TermoMDE> disponivel(bool fundeb, const char* complemento)
{
    return std::vector<TermoMDE>{par(fundeb ? "VL_SD_FIN_FUNDEB" : "VL_SD_FIN_SAL_EDU")} +
           ingressos(fundeb, complemento) + aplicacaoCaixa(fundeb) + pagos(fundeb, 0, -1);
}
// With quatro the adjustments are retentions, less amounts to recover, plus extra-budgetary
// values, plus the reconciliation: 10 - 4 + 3 + 1 = 10. Without it only the first and the last
// remain, as the 2018 edition needs.
std::vector<TermoMDE> ajustes(bool fundeb, bool quatro)
{
    std::vector<TermoMDE> v{par(fundeb ? "VL_REC_RETENCAO_FIN_FUNDEB" : "VL_REC_RETENCAO_FIN_SAL_EDUC")};
    if (quatro) {
        v.push_back(par(fundeb ? "VL_ARECUPERAR_FIN_FUNDEB" : "VL_ARECUPERAR_FIN_SAL_EDUC", -1));
        v.push_back(par(fundeb ? "VL_EXTRA_FIN_FUNDEB" : "VL_EXTRA_FIN_SAL_EDUC"));
    }
    // 1 and 9 are the TPESPECIAL values of the FUNDEB and the salário-educação bank accounts, the
    // keys under which the reconciliation sums are stored.
    v.push_back(termo(O::Conciliacao, "", fundeb ? 1 : 9));
    return v;
}

// The education annex of 2019: 117 rows in twelve groups.
EdicaoAnexoVIII montarMDE2019()
{
    EdicaoAnexoVIII e;
    e.edicao = EdicaoRREO::E2019;
    TabelaMDE t(e);
    const QStringList todos = listaCodigos({"111", "112", "113", "114", "115"});
    // The same list as basica without 365. Together with the lines for 365 alone this splits 13
    // into 13.1 and 13.2, and 14 into 14.1 and 14.2, with nothing counted twice.
    const QStringList fundamental = listaCodigos({"361", "366", "367"});
    const QStringList basica = listaCodigos({"365", "361", "366", "367"});

    // Tax revenue and constitutional transfers.
    t.receita("0001", "1", "1 - RECEITAS DE IMPOSTOS", recs({"1118011", "1118014", "1118023", "1113"}));
    t.receita("0001", "1.1", "   1.1 - Receita Resultante do Imp. sobre a Prop. Predial e Territorial Urbana - IPTU",
              recs({"1118011"}));
    t.receita("0001", "1.1.1", "      1.1.1 - IPTU", recs({"11180111"}));
    t.receita("0001", "1.1.2", "      1.1.2 - Multas, Juros de Mora, Dívida Ativa e Outros Encargos do IPTU",
              recs({"11180112", "11180113", "11180114"}));
    t.receita("0001", "1.2", "   1.2 - Receita Resultante do Imposto sobre Transmissão Inter Vivos – ITBI",
              recs({"1118014"}));
    t.receita("0001", "1.2.1", "      1.2.1 - ITBI", recs({"11180141"}));
    t.receita("0001", "1.2.2", "      1.2.2 - Multas, Juros de Mora, Dívida Ativa e Outros Encargos do ITBI",
              recs({"11180142", "11180143", "11180144"}));
    t.receita("0001", "1.3", "   1.3 - Receita Resultante do Imposto sobre Serviços de Qualquer Natureza – ISS",
              recs({"1118023"}));
    t.receita("0001", "1.3.1", "      1.3.1 - ISS", recs({"11180231"}));
    t.receita("0001", "1.3.2", "      1.3.2 - Multas, Juros de Mora, Dívida Ativa e Outros Encargos do ISS",
              recs({"11180232", "11180233", "11180234"}));
    t.receita("0001", "1.4", "   1.4 - Receita Resultante do Imposto de Renda Retido na Fonte – IRRF", recs({"1113"}));
    t.receita("0001", "2", "2 - RECEITA DE TRANSFERÊNCIAS CONSTITUCIONAIS E LEGAIS",
              recs({"17180121", "17180131", "17180141", "17280111", "17180611", "17280131", "17180151", "17280121",
                    "1115011"}));
    t.receita("0001", "2.1", "   2.1 - Cota-Parte FPM", recs({"17180121", "17180131", "17180141"}));
    t.receita("0001", "2.1.1", "      2.1.1 - Parcela referente à CF, art. 159, I, alínea b", recs({"17180121"}));
    t.receita("0001", "2.1.2", "      2.1.2 - Parcela referente à CF, art. 159, I, alínea d", recs({"17180131"}));
    t.receita("0001", "2.1.3", "      2.1.3 - Parcela referente à CF, art. 159, I, alínea e", recs({"17180141"}));
    t.receita("0001", "2.2", "   2.2 - Cota-Parte ICMS", recs({"17280111"}));
    t.receita("0001", "2.3", "   2.3 - ICMS-Desoneração – L.C. nº87/1996", recs({"17180611"}));
    t.receita("0001", "2.4", "   2.4 - Cota-Parte IPI-Exportação", recs({"17280131"}));
    t.receita("0001", "2.5", "   2.5 - Cota-Parte ITR", recs({"17180151"}));
    t.receita("0001", "2.6", "   2.6 - Cota-Parte IPVA", recs({"17280121"}));
    t.receita("0001", "2.7", "   2.7 - Cota-Parte IOF-Ouro", recs({"1115011"}));
    t.somaReceitas("0001", "3", "3 - TOTAL DA RECEITA DE IMPOSTOS (1+2)", {cel("1", 0), cel("2", 0)});

    // Additional revenue for education.
    const std::vector<TermoMDE> convenios = recs({"17181021", "17281021", "24181021", "24281021"});
    t.zeros("0002", "4", "4 - RECEITA DA APLICAÇÃO FINANC. DE OUTROS RECURSOS DE IMPOSTOS");
    t.receita("0002", "5", "5 - RECEITA DE TRANSFERÊNCIAS DO FNDE", {rec("171805"), apl("1321001", kFnde)});
    t.receita("0002", "5.1", "   5.1 - Transferências do Salário-Educação", recs({"17180511"}));
    t.receita("0002", "5.2", "   5.2 - Transferências Diretas - PDDE", recs({"17180521"}));
    t.receita("0002", "5.3", "   5.3 - Transferências Diretas - PNAE", recs({"17180531"}));
    t.receita("0002", "5.4", "   5.4 - Transferências Diretas - PNATE", recs({"17180541"}));
    t.receita("0002", "5.5", "   5.5 - Outras Transferências do FNDE", recs({"17180591"}));
    t.receita("0002", "5.6", "   5.6 - Aplicação Financeira dos Recursos do FNDE", {apl("1321001", kFnde)});
    t.receita("0002", "6", "6 - RECEITA DE TRANSFERÊNCIAS DE CONVÊNIOS",
              convenios + std::vector<TermoMDE>{apl("1321001", kConvenios)});
    t.receita("0002", "6.1", "   6.1 - Transferências de Convênios", convenios);
    t.receita("0002", "6.2", "   6.2 - Aplicação Financeira dos Recursos de Convênios", {apl("1321001", kConvenios)});
    t.zeros("0002", "7", "7 - RECEITA DE OPERAÇÕES DE CRÉDITO");
    t.zeros("0002", "8", "8 - OUTRAS RECEITAS PARA FINANCIAMENTO DO ENSINO");
    t.somaReceitas("0002", "9", "9 - TOTAL DAS RECEITAS ADICIONAIS P/FINANCIAMENTO DO ENSINO (4+5+6+7+8)",
                   {cel("4", 0), cel("5", 0), cel("6", 0)});

    // FUNDEB revenue.
    t.receita("0003", "10", "10 - RECEITAS DESTINADAS AO FUNDEB",
              recs({"17180121", "17280111", "17180611", "17280131", "17180151", "17280121"}, 3));
    // The 20% of the captions is not calculated here. Kind 3 picks the deductions recorded against
    // the same revenue codes, both forecast and realised, and they come out as positive amounts.
    t.receita("0003", "10.1", "   10.1 - Cota-Parte FPM Destinada ao FUNDEB – (20% de 2.1.1)", recs({"17180121"}, 3));
    t.receita("0003", "10.2", "   10.2 - Cota-Parte ICMS Destinada ao FUNDEB – (20% de 2.2)", recs({"17280111"}, 3));
    t.receita("0003", "10.3", "   10.3 - ICMS-Desoneração Destinada ao FUNDEB – (20% de 2.3)", recs({"17180611"}, 3));
    t.receita("0003", "10.4", "   10.4 - Cota-Parte IPI-Exportação Destinada ao FUNDEB – (20% de 2.4)",
              recs({"17280131"}, 3));
    t.receita("0003", "10.5",
              "   10.5 - Cota-Parte ITR ou ITR Arrecadado Destinados ao FUNDEB – (20% de ((1.5–1.5.5)+2.5))",
              recs({"17180151"}, 3));
    t.receita("0003", "10.6", "   10.6 - Cota-Parte IPVA Destinada ao FUNDEB – (20% de 2.6)", recs({"17280121"}, 3));
    t.receita("0003", "11", "11 - RECEITAS RECEBIDAS DO FUNDEB",
              {rec("17580111"), rec("17180911"), apl("13210011", kFundeb)});
    // entrega is set on the returned reference before another line is added; it hands the realised
    // amount of this line to the caller under a name of its own.
    t.receita("0003", "11.1", "   11.1 - Transferências de Recursos do FUNDEB", recs({"17580111"}));
    t.receita("0003", "11.2", "   11.2 - Complementação da União ao FUNDEB", recs({"17180911"})).entrega =
        EntregaMDE::BaseComplementacao;
    t.receita("0003", "11.3", "   11.3 - Receita de Aplicação Financeira dos Recursos do FUNDEB",
              {apl("13210011", kFundeb)});
    t.somaReceitas("0003", "12", "12 - RESULTADO LÍQUIDO DAS TRANSFERÊNCIAS DO FUNDEB (11.1 – 10)",
                   {cel("11.1", 0), cel("10", 0, -1)});
    t.zeros("0003", "12.1", "[SE RES. LIQUIDO DA TRANSF.(12)>0]=ACRESCIMO RES. DAS TRANSF.DO FUNDEB");
    t.zeros("0003", "12.2", "[SE RES. LIQ. DAS TRANSF.(12)<0]=DECRESCIMO RES. DAS TRANSF.DO FUNDEB");

    // FUNDEB expense.
    const QStringList fundeb60 = listaCodigos({"112", "114"}), fundeb40 = listaCodigos({"113", "115"});
    t.despesa("0004", "13", "13 - PAGAMENTO DOS PROFISSIONAIS DO MAGISTÉRIO", filtro(basica, fundeb60)).entrega =
        EntregaMDE::FUNDEB60;
    t.despesa("0004", "13.1", "   13.1 - Com Educação Infantil", filtro(listaCodigos({"365"}), fundeb60));
    t.despesa("0004", "13.2", "   13.2 - Com Ensino Fundamental", filtro(fundamental, fundeb60));
    t.despesa("0004", "14", "14 - OUTRAS DESPESAS", filtro(basica, fundeb40));
    t.despesa("0004", "14.1", "   14.1 - Com Educação Infantil", filtro(listaCodigos({"365"}), fundeb40));
    t.despesa("0004", "14.2", "   14.2 - Com Ensino Fundamental", filtro(fundamental, fundeb40));
    // Adds the seventh amounts of 13 and 14 as they are, since restosPeloPago is false.
    t.somaDespesas("0004", "15", "15 - TOTAL DAS DESPESAS DO FUNDEB (13+14)", listaCodigos({"13", "14"}), false);

    // Deductions for the FUNDEB limit.
    const std::vector<TermoMDE> deducoesFundeb{par("VL_RP_FUNDEB"), par("VL_RP_FUNDEB40"),
                                               par("VL_DESP_SUPERAVIT_FUNDEB"), par("VL_DESP_SUPERAVIT_FUNDEB40")};
    t.valor("0005", "16",
            "16 - RESTOS A PAGAR INSCRITOS NO EXERCÍCIO SEM DISPONIBILIDADE FINANCEIRA DE RECURSOS DO FUNDEB",
            {par("VL_RP_FUNDEB"), par("VL_RP_FUNDEB40")});
    t.valor("0005", "16.1", "   16.1 - FUNDEB 60%", {par("VL_RP_FUNDEB")});
    t.valor("0005", "16.2", "   16.2 - FUNDEB 40%", {par("VL_RP_FUNDEB40")});
    t.valor("0005", "17", "17 - DESPESAS CUSTEADAS COM O SUPERÁVIT FINANCEIRO, DO EXERCÍCIO ANTERIOR, DO FUNDEB",
            {par("VL_DESP_SUPERAVIT_FUNDEB"), par("VL_DESP_SUPERAVIT_FUNDEB40")});
    t.valor("0005", "17.1", "   17.1 - FUNDEB 60%", {par("VL_DESP_SUPERAVIT_FUNDEB")});
    t.valor("0005", "17.2", "   17.2 - FUNDEB 40%", {par("VL_DESP_SUPERAVIT_FUNDEB40")});
    t.valor("0005", "18", "18 - TOTAL DAS DEDUÇÕES CONSIDERADAS PARA FINS DE LIMITE DO FUNDEB (16+17)", deducoesFundeb);

    // FUNDEB indicators, on the liquidated expense and the FUNDEB received.
    std::vector<TermoMDE> limiteFundeb{cel("15", 5)};
    for (TermoMDE d : deducoesFundeb) {
        d.sinal = -1;
        limiteFundeb.push_back(d);
    }
    t.valor("0006", "19", "19 - TOTAL DAS DESPESAS DO FUNDEB PARA FINS DE LIMITE (15-18)", limiteFundeb);
    t.valor("0006", "19.1",
            "   19.1 - Mínimo de 60% do FUNDEB na Remuneração do Magistério (13-(16.1 + 17.1))/(11)x100) %",
            {cel("13", 5), cel("16.1", 7, -1), cel("17.1", 7, -1)}, {cel("11", 6)})
        .entrega = EntregaMDE::PercentualFUNDEB60;
    t.valor("0006", "19.2",
            "   19.2 - Máximo de 40% em Despesa com MDE, que não Remuneração do Magistério (14-(16.2+17.2))/(11)x100)%",
            {cel("14", 5), cel("16.2", 7, -1), cel("17.2", 7, -1)}, {cel("11", 6)});
    // What the two percentages above leave of 100: 65 and 30 give 5. It reads their table rows, so
    // it works with values already rounded to two places and must come after both.
    t.valor("0006", "19.3", "   19.3 - Máximo de 5% não Aplicado no Exercício (100-(19.1+19.2))%",
            {termo(O::Cem), cel("19.1", 7, -1), cel("19.2", 7, -1)});

    // Control of the FUNDEB resources used in the following exercise.
    t.valor("0007", "20", "20 – RECURSOS RECEBIDOS DO FUNDEB EM {ANO_ANTERIOR} QUE NÃO FORAM UTILIZADOS",
            {par("VL_REC_FUNDEB_NAO_UTILIZADO")});
    // The year in braces is filled in when a line is calculated, because one table serves all
    // years of its edition.
    t.valor("0007", "21", "21 – DESPESAS CUSTEADAS COM O SALDO DO ITEM 20 ATÉ O 1º TRIMESTRE {ANO_ATUA}",
            {par("VL_DESP_CUSTEADA")});

    // MDE expense by stage of education.
    t.despesa("0008", "22", "22 - EDUCAÇÃO INFANTIL", filtro(listaCodigos({"365"}), todos));
    t.zeros("0008", "22.1", "   22.1 - Creche");
    t.zeros("0008", "22.1.1", "      22.1.1 - Despesas Custeadas com Recursos do FUNDEB");
    t.zeros("0008", "22.1.2", "      22.1.2- Despesas Custeadas com Outros Recursos de Impostos");
    t.despesa("0008", "22.2", "   22.2 - Pré-escola", filtro(listaCodigos({"365"}), todos));
    t.despesa("0008", "22.2.1", "      22.2.1 - Despesas Custeadas com Recursos do FUNDEB",
              filtro(listaCodigos({"365"}), kFundeb));
    t.despesa("0008", "22.2.2", "      22.2.2 - Despesas Custeadas com Outros Recursos de Impostos",
              filtro(listaCodigos({"365"}), listaCodigos({"111"})));
    t.despesa("0008", "23", "23 - ENSINO FUNDAMENTAL", filtro(fundamental, todos));
    t.despesa("0008", "23.1", "   23.1 - Despesas Custeadas com Recursos do FUNDEB", filtro(fundamental, kFundeb));
    t.despesa("0008", "23.2", "   23.2 - Despesas Custeadas com Outros Recursos de Impostos",
              filtro(fundamental, listaCodigos({"111"})));
    t.despesa("0008", "24", "24 - ENSINO MÉDIO", filtro(listaCodigos({"362"}), listaCodigos({"111"})));
    // Superior and professional education count in every fonte.
    t.despesa("0008", "25", "25 - ENSINO SUPERIOR", filtro(listaCodigos({"364"})));
    t.despesa("0008", "26", "26 - ENSINO PROFISSIONAL NÃO INTEGRADO AO ENSINO REGULAR", filtro(listaCodigos({"363"})));
    t.despesa("0008", "27", "27 - OUTRAS",
              filtro(listaCodigos({"361", "362", "363", "364", "365", "366", "367"}), listaCodigos({"111"}), true));
    // Every line referred to is made by despesa(), which the rule for restosPeloPago depends on
    // for the paid amounts.
    t.somaDespesas("0008", "28", "28 - TOTAL DAS DESPESAS COM AÇÕES TÍPICAS DE MDE (22+23+24+25+26+27)",
                   listaCodigos({"22", "23", "24", "25", "26", "27"}), true);

    // Deductions for the constitutional limit, the total and the percentage.
    const std::vector<TermoMDE> deducoes{cel("12", 6),
                                         par("VL_FUNDEB"),
                                         par("VL_DESP_CUST_SF_ANT"),
                                         par("VL_DESP_SUPERAVIT_IMPOSTOS"),
                                         par("VL_RP_EDUCACAO"),
                                         par("VL_CANCEL_RP_FUNDEB"),
                                         par("VL_CANCEL_RP_EDUCACAO")};
    t.valor("0009", "29", "29 - RESULTADO LÍQUIDO DAS TRANSFERÊNCIAS DO FUNDEB = (12)", {cel("12", 6)}).gravaVlFundeb =
        true;
    t.valor("0009", "30", "30 - DESPESAS CUSTEADAS COM COMPLEMENTAÇÃO DO FUNDEB NO EXERCÍCIO", {par("VL_FUNDEB")})
        .entrega = EntregaMDE::ComplementacaoUniao;
    t.valor("0009", "31", "31 - DESPESAS CUSTEADAS COM O SUPERÁVIT FINANCEIRO, DO EXERCÍCIO ANTERIOR, DO FUNDEB",
            {par("VL_DESP_CUST_SF_ANT")});
    t.valor("0009", "32",
            "32 - DESPESAS CUSTEADAS COM O SUPERÁVIT FINANCEIRO, DO EXERCÍCIO ANTERIOR, DE OUTROS RECURSOS DE "
            "IMPOSTOS",
            {par("VL_DESP_SUPERAVIT_IMPOSTOS")});
    t.valor("0009", "33",
            "33 - RESTOS A PAGAR INSCRITOS NO EXERCÍCIO SEM DISPONIBILIDADE FINANCEIRA DE RECURSOS DE IMPOSTOS "
            "VINCULADOS AO ENSINO",
            {par("VL_RP_EDUCACAO")});
    t.valor("0009", "34",
            "34 - CANCELAMENTO, NO EXERCÍCIO, DE RESTOS A PAGAR INSCRITOS COM DISPONIBILIDADE FINANCEIRA DE RECURSOS "
            "DE IMPOSTOS VINCULADOS AO ENSINO = (44 j)",
            {par("VL_CANCEL_RP_FUNDEB"), par("VL_CANCEL_RP_EDUCACAO")});
    t.valor("0009", "35", "35 - TOTAL DAS DEDUÇÕES CONSIDERADAS PARA FINS DE LIMITE CONSTITUCIONAL (29+30+31+32+33+34)",
            deducoes);
    LinhaEdicaoAnexoVIII& limite =
        t.linha("0009", "36", "36 - TOTAL DAS DESPESAS PARA FINS DE LIMITE ((22+23)–(35))", K::LimiteMDE);
    // The positions count: the first two are expense lines whose committed, liquidated and paid
    // amounts are added, the third is the line whose VALOR07 is deducted.
    limite.linhas = listaCodigos({"22", "23", "35"});
    limite.entrega = EntregaMDE::TotalLimite;
    LinhaEdicaoAnexoVIII& percentual = t.linha("0009", "37",
                                               "37 - PERCENTUAL DE APLICAÇÃO EM MDE SOBRE A RECEITA LÍQUIDA DE "
                                               "IMPOSTOS ((36)/(3)x100)% - LIMITE CONSTITUCIONAL 25%",
                                               K::PercentualMDE);
    // First the line with the amounts applied, then the line whose realised revenue is the base.
    // Swapping them would turn the percentage upside down.
    percentual.linhas = listaCodigos({"36", "3"});
    percentual.entrega = EntregaMDE::PercentualMDE;

    // Other expense financed by additional revenue, and the grand total.
    t.zeros("0010", "38", "38 - DESP CUSTEADA COM APLIC FIN E OUTROS RECUR IMP VINCULADO");
    // No subfunção is excluded, so the fonte alone decides: all education expense paid from fonte
    // 120 lands here.
    t.despesa("0010", "39", "39 - DESPESAS CUSTEADAS COM CONTRIB SALÁRIO-EDUCAÇÃO",
              filtro({}, listaCodigos({"120"}), true));
    t.despesa("0010", "40", "40 - DESPESAS CUSTEADAS COM OPERAÇÕES DE CRÉDITO",
              filtro({}, listaCodigos({"130"}), true));
    t.despesa("0010", "41", "41 - DESP. CUST. COM OUTRAS REC. PARA FINANCIAMENTO DO ENSINO",
              filtro({}, listaCodigos({"190"}), true));
    t.somaDespesas("0010", "42", "42 - TOTAL DESP. CUST. C/ RECCEITAS ADI. P/ FINANC. DO ENSINO(38+39+40+41)",
                   listaCodigos({"38", "39", "40", "41"}), true);
    // The lines referred to are totals themselves, for which no paid amount is kept, so the
    // seventh column must be a plain sum.
    t.somaDespesas("0010", "43", "43 - TOTAL GERAL DAS DESPESAS COM EDUCAÇÃO (28+42)", listaCodigos({"28", "42"}),
                   false);

    // Restos a pagar of MDE expense: balance and cancelled.
    t.dois("0011", "44", "44 - RESTOS A PAGAR DE DESPESAS COM MDE", {par("VL_RP_FUNDEB_BM"), par("VL_RP_EDUCACAO_BM")},
           {par("VL_CANCEL_RP_FUNDEB"), par("VL_CANCEL_RP_EDUCACAO")});
    t.dois("0011", "44.1", "   44.1 - Executadas com Recursos de Impostos Vinculados ao Ensino",
           {par("VL_RP_EDUCACAO_BM")}, {par("VL_CANCEL_RP_EDUCACAO")});
    t.dois("0011", "44.2", "   44.2 - Executadas com Recursos do FUNDEB", {par("VL_RP_FUNDEB_BM")},
           {par("VL_CANCEL_RP_FUNDEB")});

    // Cash of the FUNDEB (VALOR04) and salário-educação (VALOR07) accounts.
    const char* complemento = "17180911";
    t.dois("0012", "45", "45 - DISPONIBILIDADE FINANCEIRA EM 31 DE DEZEMBRO DE {ANO_ANTERIOR}",
           {par("VL_SD_FIN_FUNDEB")}, {par("VL_SD_FIN_SAL_EDU")});
    t.dois("0012", "46", "46 - (+) INGRESSO DE RECURSOS ATÉ O BIMESTRE", ingressos(true, complemento),
           ingressos(false, complemento));
    t.dois("0012", "47", "47 - (-) PAGAMENTOS EFETUADOS ATÉ O BIMESTRE", pagos(true, 0), pagos(false, 0));
    t.dois("0012", "47.1", "   47.1 Orçamento do Exercício", pagos(true, 1), pagos(false, 1));
    t.dois("0012", "47.2", "   47.2 Restos a Pagar", pagos(true, 2), pagos(false, 2));
    t.dois("0012", "48", "48 - (+) RECEITA DE APLICAÇÃO FINANCEIRA DOS RECURSOS ATÉ O BIMESTRE", aplicacaoCaixa(true),
           aplicacaoCaixa(false));
    t.dois("0012", "49", "49 - (=) DISPONIBILIDADE FINANCEIRA ATÉ O BIMESTRE", disponivel(true, complemento),
           disponivel(false, complemento));
    t.dois("0012", "50", "50 - (+) Ajustes", ajustes(true, true), ajustes(false, true));
    t.dois("0012", "50.1", "   50.1 (+) Retenções", {par("VL_REC_RETENCAO_FIN_FUNDEB")},
           {par("VL_REC_RETENCAO_FIN_SAL_EDUC")});
    t.dois("0012", "50.2", "   50.2 (-) Valores a recuperar", {par("VL_ARECUPERAR_FIN_FUNDEB")},
           {par("VL_ARECUPERAR_FIN_SAL_EDUC")});
    t.dois("0012", "50.3", "   50.3 (+) outros valores extraorçamentários", {par("VL_EXTRA_FIN_FUNDEB")},
           {par("VL_EXTRA_FIN_SAL_EDUC")});
    t.dois("0012", "50.4", "   50.4 (+) Conciliação Bancária", {termo(O::Conciliacao, "", 1)},
           {termo(O::Conciliacao, "", 9)});
    t.dois("0012", "51", "51 - (=) SALDO FINANCEIRO CONCILIADO",
           std::vector<TermoMDE>{cel("49", 4)} + ajustes(true, true),
           std::vector<TermoMDE>{cel("49", 7)} + ajustes(false, true));

    // SIT counts the printed lines; the two notes of line 12 have none.
    int sit = 0;
    for (LinhaEdicaoAnexoVIII& l : e.linhas)
        if (l.referencia1 != u"12.1" && l.referencia1 != u"12.2")
            l.sit = QString::number(++sit);
    return e;
}

// Finds the first line with the reference and throws if there is none, so a mistyped reference
// stops the building of the table instead of being passed over. The reference returned is lost as
// soon as lines are inserted or removed.
LinhaEdicaoAnexoVIII& porReferencia(EdicaoAnexoVIII& e, const char* ref)
{
    for (LinhaEdicaoAnexoVIII& l : e.linhas)
        if (l.referencia1 == QLatin1String(ref))
            return l;
    throw std::logic_error(std::string("linha ausente da tabela: ") + ref);
}

// 2018 numbers the lines from the 2019 line 31 on one higher, drops the
// 2019 lines 50.2 and 50.3 and calls 50.4 "51.2".
QString numero2018(const QString& ref)
{
    // Has to come before the general rule, which would turn "50.4" into "51.4" and leave a gap
    // after the two dropped lines.
    if (ref == u"50.4")
        return QStringLiteral("51.2");
    // Only the part before the dot is raised and the rest is put back: "44.1" becomes "45.1", "36"
    // becomes "37", while "30" and "22.1.1" stay as they are. No line ends up as "31" in 2018.
    const int ponto = ref.indexOf(u'.');
    const int n = (ponto < 0 ? ref : ref.left(ponto)).toInt();
    if (n < 31)
        return ref;
    return QString::number(n + 1) + (ponto < 0 ? QString() : ref.mid(ponto));
}

// Only Celula terms hold line references. The texts of the other terms are revenue codes or
// parameter names, which must not pass through the numbering.
void renumerar(std::vector<TermoMDE>& termos)
{
    for (TermoMDE& t : termos)
        if (t.origem == O::Celula)
            t.texto = numero2018(t.texto);
}

// The education annex of 2018: the 2019 lines with its differences.
EdicaoAnexoVIII montarMDE2018()
{
    // Until the renumbering loop below, all lines are addressed by their 2019 numbers.
    EdicaoAnexoVIII e = montarMDE2019();
    e.edicao = EdicaoRREO::E2018;
    // Lets the yields of the salário-educação accounts count in months after the competência as
    // well.
    e.aplicacaoAteCompetencia = false;
    // The old SIT values by position. No line is added or removed before the loop that uses them,
    // so the index still fits there.
    const std::vector<QString> sit2019 = [&] {
        std::vector<QString> v;
        for (const LinhaEdicaoAnexoVIII& l : e.linhas)
            v.push_back(l.sit);
        return v;
    }();

    // The ITR collected by the municipality.
    porReferencia(e, "1").termos.push_back(rec("1112011"));
    for (const char* ref : {"10", "10.5"}) {
        std::vector<TermoMDE>& termos = porReferencia(e, ref).termos;
        for (std::size_t i = 0; i < termos.size(); ++i)
            if (termos[i].texto == u"17180151") {
                // Inserting may move the elements of the vector, so the loop is left at once; each
                // of the two lines has the code only once.
                termos.insert(termos.begin() + std::ptrdiff_t(i) + 1, termo(O::CotaITR));
                break;
            }
    }
    // No investment yields of the FNDE and convênio resources.
    porReferencia(e, "5").termos = recs({"171805"});
    porReferencia(e, "6").termos = recs({"17181021", "17281021", "24181021", "24281021"});
    // The two lines stay in the table as zero lines, which keeps the numbering and the row
    // positions used below intact.
    for (const char* ref : {"5.6", "6.2"}) {
        LinhaEdicaoAnexoVIII& l = porReferencia(e, ref);
        l.calculo = K::Zeros;
        l.termos.clear();
    }
    // The federal complement under "17580121".
    for (LinhaEdicaoAnexoVIII& l : e.linhas)
        for (auto* termos : {&l.termos, &l.termos07})
            for (TermoMDE& t : *termos)
                if ((t.origem == O::Receita || t.origem == O::Ingresso) && t.texto == u"17180911")
                    t.texto = QStringLiteral("17580121");

    // Two cash adjustments: retentions and the bank reconciliation.
    porReferencia(e, "50").termos = ajustes(true, false);
    porReferencia(e, "50").termos07 = ajustes(false, false);
    porReferencia(e, "51").termos = std::vector<TermoMDE>{cel("49", 4)} + ajustes(true, false);
    porReferencia(e, "51").termos07 = std::vector<TermoMDE>{cel("49", 7)} + ajustes(false, false);

    // Renumbering from line 31 on, the captions of the new numbers.
    std::vector<LinhaEdicaoAnexoVIII> linhas;
    std::vector<QString> sits;
    // Copies the lines into a new vector, leaving out the two dropped adjustments, and moves the
    // numbers and every reference to them together. Renumbering a line without its references
    // would make totals read the wrong row.
    for (std::size_t i = 0; i < e.linhas.size(); ++i) {
        LinhaEdicaoAnexoVIII l = e.linhas[i];
        if (l.referencia1 == u"50.2" || l.referencia1 == u"50.3")
            continue;
        const int seq = int(i) + 1;
        // SIT: 3 above 2019 up to line 30, 4 above it from there to 50.1, 2 above it after.
        const int s = sit2019[i].toInt();
        l.sit = sit2019[i].isEmpty() ? QString()
                : seq <= 11          ? sit2019[i]
                : seq <= 88          ? QString::number(s + 3)
                : seq <= 113         ? QString::number(s + 4)
                                     : QString::number(s + 2);
        l.referencia1 = numero2018(l.referencia1);
        renumerar(l.termos);
        renumerar(l.termos07);
        renumerar(l.divisor);
        // Totals, limit and percentage name their lines here and not in terms, so these references
        // need the new numbers as well.
        for (QString& r : l.linhas)
            r = numero2018(r);
        linhas.push_back(std::move(l));
    }
    e.linhas = std::move(linhas);
    // Keyed by the new 2018 numbers, so the captions can only be replaced after the renumbering.
    // Lines below 31 keep the caption of 2019.
    const std::pair<const char*, const char*> legendas[] = {
        {"32", "32 - DESPESAS CUSTEADAS COM O SUPERÁVIT FINANCEIRO, DO EXERCÍCIO ANTERIOR, DO FUNDEB"},
        {"33", "33 - DESPESAS CUSTEADAS COM O SUPERÁVIT FINANCEIRO, DO EXERCÍCIO ANTERIOR, DE OUTROS RECURSOS DE "
               "IMPOSTOS"},
        {"34", "34 - RESTOS A PAGAR INSCRITOS NO EXERCÍCIO SEM DISPONIBILIDADE FINANCEIRA DE RECURSOS DE IMPOSTOS "
               "VINCULADOS AO ENSINO"},
        {"35", "35 - CANCELAMENTO, NO EXERCÍCIO, DE RESTOS A PAGAR INSCRITOS COM DISPONIBILIDADE FINANCEIRA DE "
               "RECURSOS DE IMPOSTOS VINCULADOS AO ENSINO = (45 j)"},
        {"36", "36 - TOTAL DAS DEDUÇÕES CONSIDERADAS PARA FINS DE LIMITE CONSTITUCIONAL (29+30+32+33+34+35)"},
        {"37", "37 - TOTAL DAS DESPESAS PARA FINS DE LIMITE ((22+23)–(36))"},
        {"38", "38 - PERCENTUAL DE APLICAÇÃO EM MDE SOBRE A RECEITA LÍQUIDA DE IMPOSTOS ((37)/(3)x100)% - LIMITE "
               "CONSTITUCIONAL 25%"},
        {"39", "39 - DESP CUSTEADA COM APLIC FIN E OUTROS RECUR IMP VINCULADO"},
        {"40", "40 - DESPESAS CUSTEADAS COM CONTRIB SALÁRIO-EDUCAÇÃO"},
        {"41", "41 - DESPESAS CUSTEADAS COM OPERAÇÕES DE CRÉDITO"},
        {"42", "42 - DESP. CUST. COM OUTRAS REC. PARA FINANCIAMENTO DO ENSINO"},
        {"43", "43 - TOTAL DAS OUT. DESP. CUST. C/ REC. AD. P/ FINANC. DO ENS.(39+40+41+42)"},
        {"44", "44 - TOTAL GERAL DAS DESPESAS COM EDUCAÇÃO (28+43)"},
        {"45", "45 - RESTOS A PAGAR DE DESPESAS COM MDE"},
        {"45.1", "   45.1 - Executadas com Recursos de Impostos Vinculados ao Ensino"},
        {"45.2", "   45.2 - Executadas com Recursos do FUNDEB"},
        {"46", "46 - DISPONIBILIDADE FINANCEIRA EM 31 DE DEZEMBRO DE {ANO_ANTERIOR}"},
        {"47", "47 - (+) INGRESSO DE RECURSOS ATÉ O BIMESTRE"},
        {"48", "48 - (-) PAGAMENTOS EFETUADOS ATÉ O BIMESTRE"},
        {"48.1", "   48.1 Orçamento do Exercício"},
        {"48.2", "   48.2 Restos a Pagar"},
        {"49", "49 - (+) RECEITA DE APLICAÇÃO FINANCEIRA DOS RECURSOS ATÉ O BIMESTRE"},
        {"50", "50 - (=) DISPONIBILIDADE FINANCEIRA ATÉ O BIMESTRE"},
        {"51", "51 - (+) Ajustes"},
        {"51.1", "   51.1 Retenções"},
        {"51.2", "   51.2 Conciliação Bancária"},
        {"52", "52 - (=) SALDO FINANCEIRO CONCILIADO"},
    };
    // A key without a line throws, which ties this list to the result of the renumbering.
    for (const auto& [ref, desc] : legendas)
        porReferencia(e, ref).desc1 = u8(desc);

    // The three lines of the municipality's ITR, after line 1.4.
    std::vector<LinhaEdicaoAnexoVIII> itr;
    {
        // A throwaway edition, used so that the three lines can be made with the same table helper
        // and then moved out.
        EdicaoAnexoVIII x;
        TabelaMDE t(x);
        t.receita("0001", "1.5",
                  "   1.5 - Receita Resultante do Imposto Territorial Rural – ITR(CF, art 153, §4º, "
                  "inciso III)",
                  recs({"1112011"}));
        t.receita("0001", "1.5.1", "      1.5.1 - ITR", recs({"11120111"}));
        t.receita("0001", "1.5.2", "      1.5.2 - Multas, Juros de Mora, Dívida Ativa e Outros Encargos do ITR",
                  recs({"11120112", "11120113", "11120114"}));
        itr = std::move(x.linhas);
    }
    for (int i = 0; i < 3; ++i)
        itr[std::size_t(i)].sit = QString::number(12 + i);
    // Index 11 is the place after the eleven rows from 1 to 1.4. This has to happen after the
    // renumbering, whose bounds count positions without these lines.
    e.linhas.insert(e.linhas.begin() + 11, itr.begin(), itr.end());
    return e;
}

// The education annex of 2020: the 2019 lines, with commitments of TPMETA
// above '1' only, the subfunção 122 in ensino fundamental and fonte 121 in
// the FNDE's investment yields of line 5.6.
EdicaoAnexoVIII montarMDE2020()
{
    EdicaoAnexoVIII e = montarMDE2019();
    e.edicao = EdicaoRREO::E2020;
    // From here on an expense line leaves out commitments whose TPMETA is '1' or empty, along with
    // their liquidations and payments. Appropriations and credits are not affected.
    e.soMetaAcimaDe1 = true;
    // Deductions now reduce the salário-educação yields too, and not only reversals of the revenue
    // itself.
    e.aplicacaoSoEstornos = false;
    porReferencia(e, "5.6").termos = {apl("1321001", listaCodigos({"120", "121", "122", "123", "124"}))};
    for (const char* ref : {"23", "23.1", "23.2", "27"})
        porReferencia(e, ref).filtro.subfuncoes.prepend(QStringLiteral("122"));
    porReferencia(e, "42").desc1 = u8("42 - TOTAL DESP. CUST. C/ RECEITAS ADI. P/ FINANC. DO ENSINO(38+39+40+41)");
    return e;
}

// ---- Reading what the lines sum -------------------------------------------

const QString kSqlCodigosMDE = QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = :versao");
// The managing unit is kept in the grouping because ReceitaFonte terms filter by it. The other
// revenue terms add all units together.
const QString kSqlPrevisto = QStringLiteral(R"(
select CODIGO, TIPO_LANC, FONTE, sum(VL_LEIATUAL), UND_GESTORA
  from TBLOARECEITA
 where ANOLOA = :ano
 group by CODIGO, TIPO_LANC, FONTE, UND_GESTORA)");
// Every month: the 2018 edition counts the yields of the salário-educação
// accounts after the competência too.
const QString kSqlArrecadado = QStringLiteral(R"(
select CODRECEITA, TPLANCAMENTO, TIPO_LAN_REC, TPPAGO, CODCONTA, MMAA, sum(VALOR)
  from TBCAIXA
 where RD = 1 and OE = 1
 group by CODRECEITA, TPLANCAMENTO, TIPO_LAN_REC, TPPAGO, CODCONTA, MMAA)");
// The accounts are needed to recognise salário-educação movements, which are selected by bank
// account and not by fonte.
const QString kSqlContasEspeciais =
    QStringLiteral("select CODIGO, TPESPECIAL from TBPCONTAS where TIPOCONTA = '1' and TPESPECIAL in (1, 9)");
// Gross payments of the budget (OE 1) and of restos a pagar (OE 2, with the carried-over commitment).
const QString kSqlPagamentosMDE = QStringLiteral(R"(
select OE, TPLANCAMENTO, TPPAGO, CODCONTA, sum(VL_EMP)
  from TBCAIXA
 where RD = 2 and MMAA <= :competencia and TPLANCAMENTO in (1, 2) and (OE = 1 or (OE = 2 and NEMP_RP is not null))
 group by OE, TPLANCAMENTO, TPPAGO, CODCONTA)");
// The reconciliation items of the month on the FUNDEB and salário-educação
// bank accounts: balances per statement and items the accounts or the bank
// lack on the entry side add, the others subtract.
const QString kSqlConciliacao = QStringLiteral(R"(
select p.TPESPECIAL, sum(case when c.TIPO in ('1', '4', '5') then c.VALOR else -c.VALOR end)
  from TBCONCILIACAO c
  join TBPCONTAS p on p.CODIGO = c.PCONTAS
 where c.MMAA = :competencia and p.TIPOCONTA = '1' and p.TPESPECIAL in (1, 9)
 group by p.TPESPECIAL)");
// The education budget (função 12): 0 appropriations, 1 decrees, 2
// reallocations by kind; the commitments up to the competência (3) and
// their annulments (4), liquidations (5), reversals (6), gross payments (7)
// and reversed payments (8), by the commitment's subfunção, fonte, goal and
// nature.
const QString kSqlDespesa = QStringLiteral(R"(
select 0, cast('L' as varchar(1)), SUBFUNCAO, FONTE, cast('' as varchar(1)), sum(VL_LEIATUAL), NDESP
  from TBLOADESPESAS where ANOLOA = :ano and FUNCAO = '12' group by SUBFUNCAO, FONTE, NDESP
union all
select 1, TIPO, SUBFUNCAO, FONTE, '', sum(VALOR), NDESP
  from TBDECRETO where MMAA <= :competencia and FUNCAO = '12' group by TIPO, SUBFUNCAO, FONTE, NDESP
union all
select 2, TIPO, SUBFUNCAO, FONTE, '', sum(VALOR), NDESP
  from TBREMANEJAMENTO where MMAA <= :competencia and FUNCAO = '12' group by TIPO, SUBFUNCAO, FONTE, NDESP
union all
select 3, '', SUBFUNCAO, FONTE, TPMETA, sum(VALOR), NDESP
  from TBEMPENHO where MMAA <= :competencia and FUNCAO = '12' group by SUBFUNCAO, FONTE, TPMETA, NDESP
union all
select 4, '', e.SUBFUNCAO, e.FONTE, e.TPMETA, sum(x.VALOR), e.NDESP
  from TBESTORNOEMP x join TBEMPENHO e on e.NEMP = x.EMPENHO
 where x.MMAA <= :competencia and e.MMAA <= :competencia and e.FUNCAO = '12'
 group by e.SUBFUNCAO, e.FONTE, e.TPMETA, e.NDESP
union all
select 5, '', e.SUBFUNCAO, e.FONTE, e.TPMETA, sum(x.VALOR), e.NDESP
  from TBLIQUIDACAO x join TBEMPENHO e on e.NEMP = x.EMPENHO
 where x.MMAA <= :competencia and e.MMAA <= :competencia and e.FUNCAO = '12'
 group by e.SUBFUNCAO, e.FONTE, e.TPMETA, e.NDESP
union all
select 6, '', e.SUBFUNCAO, e.FONTE, e.TPMETA, sum(x.VALOR), e.NDESP
  from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO
 where x.MMAA <= :competencia and e.MMAA <= :competencia and e.FUNCAO = '12'
 group by e.SUBFUNCAO, e.FONTE, e.TPMETA, e.NDESP
union all
select 6 + x.TPLANCAMENTO, '', e.SUBFUNCAO, e.FONTE, e.TPMETA, sum(x.VL_EMP), e.NDESP
  from TBCAIXA x join TBEMPENHO e on e.NEMP = x.NEMP
 where x.RD = 2 and x.OE = 1 and x.TPLANCAMENTO in (1, 2) and x.MMAA <= :competencia and e.MMAA <= :competencia
   and e.FUNCAO = '12'
 group by x.TPLANCAMENTO, e.SUBFUNCAO, e.FONTE, e.TPMETA, e.NDESP)");
// The restos a pagar of education (função 12, modality other than 71) by
// fonte: the opening balance (1), liquidations (2), payments (3) and their
// reversals (4) and cancellations (5) up to the competência. A balance
// column left empty counts as 0.
const QString kSqlRestosMDE = QStringLiteral(R"(
select 1, r.FONTE, sum(coalesce(r.VALOR_RP_P, 0) + coalesce(r.VALOR_RP_NP, 0))
  from TBRESTOSAPG r where r.FUNCAO = '12' and substring(r.NDESP from 3 for 2) <> '71' group by r.FONTE
union all
select 2, r.FONTE, sum(l.VALOR)
  from TBLIQUIDACAO_RP l join TBRESTOSAPG r on r.NEMP = l.EMPENHO and r.ANO = l.ANO
 where l.MMAA <= :competencia and r.FUNCAO = '12' and substring(r.NDESP from 3 for 2) <> '71' group by r.FONTE
union all
select 2 + x.TPLANCAMENTO, r.FONTE, sum(x.VL_EMP)
  from TBCAIXA x join TBRESTOSAPG r on r.NEMP = x.NEMP_RP and r.ANO = x.ANO_RP
 where x.RD = 2 and x.OE = 2 and x.TPLANCAMENTO in (1, 2) and x.MMAA <= :competencia and r.FUNCAO = '12'
   and substring(r.NDESP from 3 for 2) <> '71'
 group by x.TPLANCAMENTO, r.FONTE
union all
select 5, r.FONTE, sum(c.VALOR)
  from TBCANCEL_RESTOS c join TBRESTOSAPG r on r.NEMP = c.NEMP and r.ANO = c.ANO
 where c.MMAA <= :competencia and r.FUNCAO = '12' and substring(r.NDESP from 3 for 2) <> '71' group by r.FONTE)");

const QString kSqlGravarVlFundeb = QStringLiteral("update TBINFOR_REORGF set VL_FUNDEB = :valor");

// Holds the STN code into which the forecast's own code was translated, since the tables name
// revenue by STN prefixes. tipo is the entry kind, where 1 is revenue and higher values are
// deductions.
struct Previsto {
    QString stn, fonte, ug;
    int tipo = 0;
    Currency valor;
};
// Keeps both codes: most terms match stn, but the yields of the salário-educação accounts match
// the own codigo. stn is empty when the code is absent from the revenue version, and such a row
// then matches no STN prefix. mmaa is compared as text with the competência, so its form must sort
// in time order.
struct Arrecadado {
    QString codigo, stn, tppago, mmaa;
    int tpLancamento = 0, tipo = 0, conta = 0;
    Currency valor;
};
// Carries fonte and account side by side, because FUNDEB payments are picked by the one and
// salário-educação payments by the other.
struct PagamentoMDE {
    int oe = 0, tpLancamento = 0, conta = 0;
    QString tppago;
    Currency valor;
};
// Subfunção, fonte, for the execution the commitment's goal type, and nature.
using ChaveDespesa = std::tuple<QString, QString, QString, QString>;

// The restos a pagar of a fonte: opening balance, liquidated, paid, cancelled.
using SomasRestos = std::array<Currency, 4>;

// What an expense line keeps for the lines after it.
struct Execucao {
    // Unrounded amounts, so the limit and its percentage are not built on sums of rounded figures.
    Currency empenhado, liquidado, pago;
};

// The handling of a zero total belongs to percentualAnexo, which has to return a value for these
// arguments since the result is dereferenced directly.
Currency percentual(Currency parte, Currency todo)
{
    return *percentualAnexo(parte, todo);
}

// One calculation of one edition. It keeps references to the database, the context and the
// edition, which must outlive it, and is meant for a single executar(): a second one would append
// all rows read to the first ones and double the sums.
class MontagemMDE {
public:
    MontagemMDE(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoVIII& e) : banco_(banco), c_(c), e_(e) {}

    // Runs the reading first and then every line in table order. For each line the amounts are
    // calculated, written to the result, remembered unrounded and handed over under a name if the
    // line asks for it.
    ResultadoAnexoVIII executar()
    {
        ler();
        ResultadoAnexoVIII r;
        LinhasAnexo& ls = r.linhas;
        int sequencia = 0;
        for (const LinhaEdicaoAnexoVIII& d : e_.linhas) {
            // ls holds only the lines done so far, which is why a line cannot refer to one below
            // it.
            const std::array<Currency, 7> v = calcular(d, ls);
            LinhaAnexo& l = ls.adicionar(++sequencia, d.tipo, d.referencia1, legenda(d.desc1));
            l.sit = d.sit;
            // The 2021 layout keeps the seven amounts where they are. Earlier editions go through
            // gravarLinha, whose extra amounts need the execution stored by calcular, so the call
            // has to follow it.
            if (e_.colunas2021)
                for (std::size_t k = 0; k < 7; ++k)
                    l.valor[k] = v[k].rounded(2);
            else
                gravarLinha(l, v, empenhadoPago(d.referencia1));
            // Kept after the row is written but with the original positions: the moves made in
            // rows 37 and 38 do not show up here, and the limit and percentage lines rely on that.
            calculado_[d.referencia1] = v;
            entregar(d.entrega, v, r.valores);
            if (d.gravaVlFundeb) {
                // The expense paid with the Complementação da União: what the
                // lines below read as VL_FUNDEB.
                FiltroDespesaMDE f;
                // Together with the empty list of subfunções this accepts every subfunção; the two
                // fontes alone select the expense.
                f.excetoSubfuncoes = true;
                f.fontes = {QStringLiteral("114"), QStringLiteral("115")};
                const SomasDespesa s = somarDespesa(f);
                // Liquidated less reversed. From now on parametro() answers VL_FUNDEB with this
                // amount, while the lines already done have used the one from the context.
                vlFundeb_ = s.liquidado - s.estornado;
            }
        }
        const bool gravaVlFundeb =
            std::any_of(e_.linhas.begin(), e_.linhas.end(), [](const auto& l) { return l.gravaVlFundeb; });
        // Without a flagged line r.vlFundeb stays empty, which tells the caller that there is
        // nothing to store.
        if (gravaVlFundeb)
            r.vlFundeb = vlFundeb_.value_or(parametro(QStringLiteral("VL_FUNDEB")));
        r.consultas = consultas_;
        return r;
    }

private:
    // The row writer: the seven amounts as the table keeps them; rows "22",
    // "23" and "28" take the committed and paid amounts they are given into
    // VALOR09 and VALOR10, rows "37" and "38" move their VALOR01 and VALOR02
    // there (up to 2020; the 2021 rows keep the seven amounts alone).
    static void gravarLinha(LinhaAnexo& l, const std::array<Currency, 7>& v,
                            const std::optional<std::pair<Currency, Currency>>& empenhadoPago)
    {
        // Rounding happens only here, at the table's edge; v itself is left exact.
        for (std::size_t k = 0; k < 7; ++k)
            l.valor[k] = v[k].rounded(2);
        const QString& ref = l.referencia1;
        // VALOR09 and VALOR10 are the indexes 8 and 9, beyond the seven amounts that the loop
        // above fills.
        if (empenhadoPago && (ref == u"22" || ref == u"23" || ref == u"28")) {
            l.valor[8] = empenhadoPago->first.rounded(2);
            l.valor[9] = empenhadoPago->second.rounded(2);
        } else if (ref == u"37" || ref == u"38") {
            // Copies first and clears afterwards. A 2018 row 37 with 900 committed and 850 paid
            // ends up with these in VALOR09 and VALOR10, zeros in VALOR01 and VALOR02, and its
            // VALOR07 untouched.
            l.valor[8] = l.valor[0];
            l.valor[9] = l.valor[1];
            l.valor[0] = Currency();
            l.valor[1] = Currency();
        }
    }

    // Committed and paid of line 22, of line 23, or of both for line 28.
    std::optional<std::pair<Currency, Currency>> empenhadoPago(const QString& ref) const
    {
        if (ref != u"22" && ref != u"23" && ref != u"28")
            return std::nullopt;
        const Execucao a = execucao(ref == u"23" ? ref : QStringLiteral("22"));
        const Execucao b = ref == u"28" ? execucao(QStringLiteral("23")) : Execucao{};
        return std::pair{a.empenhado + b.empenhado, a.pago + b.pago};
    }

    // Gives zeros for a reference that is not an expense line or has not been calculated yet, so a
    // wrong order shows up as a missing amount and not as an error.
    Execucao execucao(const QString& ref) const
    {
        const auto it = execucao_.find(ref);
        return it == execucao_.end() ? Execucao{} : it->second;
    }

    // Picks the one column that each named result stands for. The amounts come straight from the
    // calculation and are not rounded to the two places of the table.
    static void entregar(EntregaMDE entrega, const std::array<Currency, 7>& v, ValoresAnexoVIII& x)
    {
        switch (entrega) {
        case EntregaMDE::Nenhuma:
            break;
        case EntregaMDE::BaseComplementacao:
            x.BaseComplementacaoUniaoFUNDEB = v[5];
            break;
        case EntregaMDE::FUNDEB60:
            x.ValorFUNDEB60AnexoVIII = v[4];
            break;
        case EntregaMDE::PercentualFUNDEB60:
            x.PercentualFUNDEB60AnexoVIII = v[6];
            break;
        case EntregaMDE::ComplementacaoUniao:
            x.ValorComplementacaoUniaoFUNDEB = v[6];
            break;
        case EntregaMDE::TotalLimite:
            x.TotalMDELimiteAnexoVIII = v[6];
            break;
        case EntregaMDE::PercentualMDE:
            x.PercentualMDEAnexoVIII = v[6];
            break;
        case EntregaMDE::Indicador2021_1:
        case EntregaMDE::Indicador2021_2:
        case EntregaMDE::Indicador2021_3: {
            // Maps the three indicators to the pairs 0 and 1, 2 and 3, 4 and 5. This depends on
            // their enumerators having consecutive values.
            const auto i = std::size_t(2 * (int(entrega) - int(EntregaMDE::Indicador2021_1)));
            x.ValorMDEAnexoVIII_2021[i] = v[3];
            x.ValorMDEAnexoVIII_2021[i + 1] = v[5];
            break;
        }
        // In the 2021 layout the applied amount is the fourth column and the percentage the sixth,
        // where earlier editions have both in the seventh of two separate lines.
        case EntregaMDE::AplicacaoMDE2021:
            x.TotalMDELimiteAnexoVIII = v[3];
            x.PercentualMDEAnexoVIII = v[5];
            break;
        }
    }

    // Works on its own copy of the caption, so the placeholders in the shared table stay in place
    // for the next run.
    QString legenda(QString desc) const
    {
        desc.replace(QStringLiteral("{ANO_ANTERIOR}"), c_.parametros.texto(QStringLiteral("ANO_ANTERIOR")));
        desc.replace(QStringLiteral("{ANO_ATUA}"), c_.parametros.texto(QStringLiteral("ANO_ATUA")));
        return desc;
    }

    // The computed VL_FUNDEB takes precedence as soon as it exists. All other columns, and
    // VL_FUNDEB before that point, come from the context.
    Currency parametro(const QString& coluna) const
    {
        if (coluna == u"VL_FUNDEB" && vlFundeb_)
            return *vlFundeb_;
        return c_.parametros.valor(coluna);
    }

    // Works out the seven amounts of one line; what a case does not set stays zero. Besides
    // returning them, an expense line of the layouts up to 2020 also stores its execution for the
    // totals, limits and extra columns that follow.
    std::array<Currency, 7> calcular(const LinhaEdicaoAnexoVIII& d, const LinhasAnexo& ls)
    {
        std::array<Currency, 7> v{};
        switch (d.calculo) {
        case K::Zeros:
            break;
        case K::Receita:
        case K::SomaReceitas: {
            Currency previsto, realizado;
            for (const TermoMDE& t : d.termos) {
                // A referred line gives two columns at once, forecast and realised, and the column
                // named in the term is not used. These are table values, so totals add rounded
                // amounts and agree with the printed rows.
                if (t.origem == O::Celula) {
                    const LinhaAnexo& l = ls.achar(t.texto);
                    previsto += l.v(colunaPrevisto()) * t.sinal;
                    realizado += l.v(5) * t.sinal;
                } else {
                    const auto [p, r] = receita(t);
                    previsto += p * t.sinal;
                    realizado += r * t.sinal;
                }
            }
            if (e_.colunas2021) {
                v[2] = previsto;
                v[5] = realizado;
                break;
            }
            // The forecast fills both VALOR02 and VALOR04, and the percentage compares the
            // realised amount with it: 250 of 1000 is 25%.
            v[1] = previsto;
            v[3] = previsto;
            v[5] = realizado;
            v[6] = percentual(realizado, previsto);
            break;
        }
        case K::Despesa: {
            // Sums the budget and execution groups that the filter accepts, then lets
            // colunasDespesa derive the columns, which also depend on whether this is the last
            // bimestre.
            const SomasDespesa s = somarDespesa(d.filtro);
            const ColunasDespesa c = colunasDespesa(s, ultimoBimestre(c_));
            if (e_.colunas2021) {
                v = {c[1], c[3], c[5], c[6], Currency(), c[7], Currency()};
                break;
            }
            v[0] = c[0];
            v[1] = c[1];
            v[2] = c[3];
            v[3] = percentual(c[3], c[1]);
            v[4] = c[5];
            v[5] = percentual(c[5], c[1]);
            v[6] = c[7];
            // Committed, liquidated and paid before rounding. The paid amount has no place in the
            // seven columns, so later lines can get it only from here.
            execucao_[d.referencia1] = {c[3], c[5], c[6]};
            break;
        }
        case K::SomaDespesas: {
            if (e_.colunas2021) {
                for (const QString& ref : d.linhas)
                    for (std::size_t k = 0; k < 6; ++k)
                        v[k] += ls.achar(ref).v(int(k));
                break;
            }
            Currency pago;
            for (const QString& ref : d.linhas) {
                const LinhaAnexo& l = ls.achar(ref);
                // The columns 3 and 5 are percentages and cannot be added. They are worked out
                // again from the totals: 50 of 100 and 30 of 300 give 80 of 400, or 20%, and not
                // 60%.
                for (int k : {0, 1, 2, 4})
                    v[std::size_t(k)] += l.v(k);
                if (!d.restosPeloPago)
                    v[6] += l.v(6);
                pago += execucao(ref).pago;
            }
            v[3] = percentual(v[2], v[1]);
            v[5] = percentual(v[4], v[1]);
            // Only in the last bimestre, and only if both the paid and the liquidated totals are
            // below the committed one, does the line show committed less liquidated: 100
            // committed, 80 liquidated and 70 paid give 20. If all 100 were paid the result is
            // zero.
            if (d.restosPeloPago)
                v[6] = ultimoBimestre(c_) && pago < v[2] && v[4] < v[2] ? v[2] - v[4] : Currency();
            break;
        }
        case K::Valor: {
            const Currency soma = somar(d.termos, ls);
            v[6] = d.divisor.empty() ? soma : percentual(soma, somar(d.divisor, ls));
            break;
        }
        case K::DoisValores:
            v[3] = somar(d.termos, ls);
            v[6] = somar(d.termos07, ls);
            break;
        case K::LimiteMDE: {
            // The references are read by position. Lines that are not plain expense lines would
            // count as zero here.
            const Execucao a = execucao(d.linhas.value(0)), b = execucao(d.linhas.value(1));
            // at() throws if the deduction line has not been calculated before, so it has to stand
            // above the limit in the table.
            const Currency deducoes = calculado_.at(d.linhas.value(2))[6];
            // The same deductions are taken from all three stages. With 300 and 900 liquidated and
            // 200 deducted the limit amount is 1000; the committed and paid versions go to the
            // first two columns.
            v[6] = a.liquidado + b.liquidado - deducoes;
            v[0] = a.empenhado + b.empenhado - deducoes;
            v[1] = a.pago + b.pago - deducoes;
            break;
        }
        case K::PercentualMDE: {
            const std::array<Currency, 7>& limite = calculado_.at(d.linhas.value(0));
            // The base is the realised revenue, index 5, and not the forecast. An amount of 1000
            // over a base of 4000 gives 25%, and the committed and paid versions use the same
            // base.
            const Currency base = calculado_.at(d.linhas.value(1))[5];
            v[6] = percentual(limite[6], base);
            v[0] = percentual(limite[0], base);
            v[1] = percentual(limite[1], base);
            break;
        }
        case K::Colunas:
            // Every column has its own list of terms; a column with an empty list comes out as
            // zero.
            for (std::size_t k = 0; k < 7; ++k)
                v[k] = somar(d.colunas[k], ls);
            break;
        case K::DespesaExecutada: {
            // Puts committed, liquidated and paid in the first three columns. Other lines that
            // switch between column 1 and 2 by bimestre rely on this order when they refer to such
            // a line.
            const ColunasDespesa c = colunasDespesa(somarDespesa(d.filtro), ultimoBimestre(c_));
            v = {c[3], c[5], c[6], c[7], Currency(), Currency(), Currency()};
            break;
        }
        case K::MinimoAlemFundeb:
            // 5 % and 25 % of exact sums, added and rounded once.
            for (const int k : {colunaPrevisto(), 5}) {
                Currency cinco, vinteECinco;
                for (const QString& ref : d.linhas)
                    cinco += ls.achar(ref).v(k);
                for (const QString& ref : d.linhas2)
                    vinteECinco += ls.achar(ref).v(k);
                v[std::size_t(k)] = (cinco * 5 + vinteECinco * 25) / 100;
            }
            break;
        case K::Indicador: {
            // Minimum, applied, applied less the sixth column, and its percentage of the base.
            // With a taxa of 70, a base of 1000, 760 applied and 20 in the sixth column this gives
            // 700, 760, 740 and 74%.
            const Currency base = ls.achar(d.linhas.value(0)).v(5);
            const LinhaAnexo& despesa = ls.achar(d.linhas.value(1));
            v[1] = base.percent(Currency::fromUnits(d.taxa));
            // The first column is read in the last bimestre and the second one before it; in a
            // line of executed expense these are the committed and the liquidated amounts.
            v[2] = despesa.v(ultimoBimestre(c_) ? 0 : 1);
            v[3] = v[2] - despesa.v(5);
            v[5] = percentual(v[3], base);
            break;
        }
        case K::NaoAplicado: {
            // The first reference is the revenue received, all further ones are expense lines.
            // With 1000 received, 950 applied and 10 in their sixth columns, the amounts not
            // applied are 50 and, with the 10 added back, 60, which is 6%.
            const Currency recebido = ls.achar(d.linhas.value(0)).v(5);
            Currency aplicado, semCaixa;
            for (int i = 1; i < d.linhas.size(); ++i) {
                const LinhaAnexo& l = ls.achar(d.linhas[i]);
                aplicado += l.v(ultimoBimestre(c_) ? 0 : 1);
                semCaixa += l.v(5);
            }
            v[1] = recebido.percent(Currency::fromUnits(d.taxa));
            v[2] = recebido - aplicado;
            v[3] = v[2] + semCaixa;
            v[5] = percentual(v[3], recebido);
            break;
        }
        case K::Superavit:
            // Only five columns come from terms. With 100, 80, 30, 120 and 10, limitaT cuts the
            // fourth down to the first, 100, and the sixth becomes 80 - 30 - 10 = 40, or zero if
            // the difference were negative.
            for (std::size_t k = 0; k < 5; ++k)
                v[k] = somar(d.colunas[k], ls);
            if (d.limitaT && v[3] > v[0])
                v[3] = v[0];
            v[5] = std::max(Currency(), v[1] - v[2] - v[4]);
            break;
        case K::AplicacaoMinima: {
            // The required amount is taxa percent of the realised base, the applied one is the sum
            // of the terms, and the last figure is the applied share of the base.
            const Currency base = ls.achar(d.linhas.value(0)).v(5);
            v[2] = base.percent(Currency::fromUnits(d.taxa));
            v[3] = somar(d.termos, ls);
            v[5] = percentual(v[3], base);
            break;
        }
        case K::RestosPagar: {
            const SomasRestos s = somarRestos(d.filtro.fontes);
            // The closing balance is the opening one less payments and cancellations: 100 - 60 - 5
            // = 35. Liquidations are shown but not deducted, as they do not settle anything by
            // themselves.
            v = {s[0], s[1], s[2], s[3], Currency(), s[0] - s[2] - s[3], Currency()};
            break;
        }
        }
        return v;
    }

    // The forecast's column: VALOR02 up to 2020, VALOR03 from 2021.
    int colunaPrevisto() const { return e_.colunas2021 ? 2 : 1; }

    // Here an empty list of fontes sums nothing, unlike in the expense filters, where it means
    // every fonte.
    SomasRestos somarRestos(const QStringList& fontes) const
    {
        SomasRestos soma{};
        for (const auto& [fonte, s] : restos_)
            if (fontes.contains(fonte))
                for (std::size_t k = 0; k < 4; ++k)
                    soma[k] += s[k];
        return soma;
    }

    // The one place where sinal is applied to these terms; valor() returns the plain amount, so a
    // term must not be negated in both.
    Currency somar(const std::vector<TermoMDE>& termos, const LinhasAnexo& ls) const
    {
        Currency soma;
        for (const TermoMDE& t : termos)
            soma += valor(t, ls) * t.sinal;
        return soma;
    }

    Currency valor(const TermoMDE& t, const LinhasAnexo& ls) const
    {
        switch (t.origem) {
        case O::Parametro:
            return parametro(t.texto);
        case O::Celula:
            // Term columns count from 1 and the row's amounts from 0, hence the -1. A colunaFimAno
            // other than 0 replaces the column in the last bimestre.
            return ls.achar(t.texto).v((t.colunaFimAno && ultimoBimestre(c_) ? t.colunaFimAno : t.numero) - 1);
        case O::Cem:
            return Currency::fromUnits(100);
        case O::Ingresso:
            return realizado(t.texto, 1);
        case O::PagoFundeb:
        case O::PagoSalarioEducacao: {
            Currency soma;
            // numero selects budget or restos a pagar by OE. FUNDEB payments are then recognised
            // by fonte and salário-educação payments by bank account; reversals, TPLANCAMENTO 2,
            // are subtracted.
            for (const PagamentoMDE& p : pagamentos_) {
                if (p.oe != t.numero)
                    continue;
                if (t.origem == O::PagoFundeb ? !kFundeb.contains(p.tppago) : !contasSalarioEducacao_.contains(p.conta))
                    continue;
                soma += p.tpLancamento == 1 ? p.valor : -p.valor;
            }
            return soma;
        }
        case O::AplicacaoSalarioEducacao: {
            Currency soma;
            for (const Arrecadado& a : arrecadado_) {
                // Compares the own revenue code and not the STN one, so a row counts here even if
                // its code has no STN translation.
                if (!a.codigo.startsWith(u"13210011") || !contasSalarioEducacao_.contains(a.conta))
                    continue;
                // The 2018 edition turns this limit off and counts all months that were read.
                if (e_.aplicacaoAteCompetencia && a.mmaa > c_.competencia)
                    continue;
                if (entrada(a))
                    soma += a.valor;
                else if (saida(a) && (!e_.aplicacaoSoEstornos || a.tipo == 1))
                    soma -= a.valor;
            }
            return soma;
        }
        case O::Conciliacao:
            // An account kind without reconciliation items in the month yields a default Currency.
            return conciliacao_.value(t.numero);
        case O::PagoFontes: {
            Currency soma;
            for (const PagamentoMDE& p : pagamentos_)
                if (p.oe == t.numero && t.lista.contains(p.tppago))
                    soma += p.tpLancamento == 1 ? p.valor : -p.valor;
            return soma;
        }
        case O::Restos:
            // Converts the numbers 1 to 4 into the indexes of opening balance, liquidated, paid
            // and cancelled. A number outside that range is pulled to the nearest end instead of
            // reading beyond the array.
            return somarRestos(t.lista)[std::size_t(std::clamp(t.numero, 1, 4) - 1)];
        // The revenue origins leave the switch and give only their realised half, because a single
        // amount is wanted here.
        case O::ReceitaFonte:
        case O::Receita:
        case O::Aplicacao:
        case O::CotaITR:
            break;
        }
        return receita(t).second;
    }

    // Revenue entries and reversals of deductions add; deductions and
    // reversals of the revenue subtract.
    static bool entrada(const Arrecadado& a)
    {
        return (a.tpLancamento == 1 && a.tipo == 1) || (a.tpLancamento == 2 && a.tipo > 1);
    }
    static bool saida(const Arrecadado& a)
    {
        // Rows that are neither an entrada nor a saida, such as those of another TPLANCAMENTO,
        // count on neither side; callers therefore test both and do not take one as the opposite
        // of the other.
        return (a.tpLancamento == 2 && a.tipo == 1) || (a.tpLancamento == 1 && a.tipo > 1);
    }

    // Forecast and revenue up to the competência; a term of one part leaves
    // the other 0.
    std::pair<Currency, Currency> receita(const TermoMDE& t) const
    {
        auto [p, r] = receitaInteira(t);
        if (t.parte == 2)
            p = Currency();
        else if (t.parte == 1)
            r = Currency();
        return {p, r};
    }

    std::pair<Currency, Currency> receitaInteira(const TermoMDE& t) const
    {
        switch (t.origem) {
        case O::ReceitaFonte: {
            // For this origin an empty list means every fonte, whereas an Aplicacao term with an
            // empty list finds nothing.
            const auto naFonte = [&](const QString& fonte) { return t.lista.isEmpty() || t.lista.contains(fonte); };
            Currency p, r;
            // Skips the forecast when only the realised part is wanted. The forecast is also
            // limited to the context's managing unit, a condition that the cash rows do not have.
            if (t.parte != 2)
                for (const Previsto& x : previsto_)
                    if (x.tipo == 1 && x.ug == c_.unidadeGestora.trimmed() && naFonte(x.fonte) &&
                        x.stn.startsWith(t.texto))
                        p += x.valor;
            for (const Arrecadado& a : arrecadado_)
                if (a.tipo == 1 && a.mmaa <= c_.competencia && naFonte(a.tppago) && a.stn.startsWith(t.texto))
                    r += a.tpLancamento == 1 ? a.valor : a.tpLancamento == 2 ? -a.valor : Currency();
            return {p, r};
        }
        case O::Receita:
            // Forecast and cash are read with the same kind, so a term of kind 3 compares forecast
            // deductions with recorded ones.
            return {previsto(t.texto, t.numero), realizado(t.texto, t.numero)};
        case O::Aplicacao: {
            Currency p, r;
            for (const Previsto& x : previsto_)
                if (x.stn.startsWith(t.texto) && t.lista.contains(x.fonte))
                    p += x.tipo == 1 ? x.valor : x.tipo > 1 ? -x.valor : Currency();
            for (const Arrecadado& a : arrecadado_)
                if (a.mmaa <= c_.competencia && a.stn.startsWith(t.texto) && t.lista.contains(a.tppago))
                    r += entrada(a) ? a.valor : saida(a) ? -a.valor : Currency();
            return {p, r};
        }
        case O::CotaITR: {
            // The share of the FUNDEB in the ITR: a fifth of its forecast,
            // and its deductions for the FUNDEB as they were recorded.
            const QString itr = QStringLiteral("1112011");
            return {previsto(itr, 1).percent(Currency::fromUnits(20)), realizado(itr, 3)};
        }
        // Origins that are not revenue have no forecast or realised pair and give two zeros.
        default:
            return {};
        }
    }

    // Takes exactly one kind and adds it as stored, so deductions come out positive and the line
    // decides on the sign.
    Currency previsto(const QString& prefixo, int tipo) const
    {
        Currency soma;
        for (const Previsto& x : previsto_)
            if (x.tipo == tipo && x.stn.startsWith(prefixo))
                soma += x.valor;
        return soma;
    }

    // Entries of the kind less their reversals, up to the competência.
    Currency realizado(const QString& prefixo, int tipo) const
    {
        Currency soma;
        for (const Arrecadado& a : arrecadado_) {
            if (a.tipo != tipo || a.mmaa > c_.competencia || !a.stn.startsWith(prefixo))
                continue;
            if (a.tpLancamento == 1)
                soma += a.valor;
            else if (a.tpLancamento == 2)
                soma -= a.valor;
        }
        return soma;
    }

    // Decides whether one group of the budget or the execution belongs to a line; all conditions
    // must hold.
    static bool aceita(const FiltroDespesaMDE& f, const ChaveDespesa& k)
    {
        const auto& [subfuncao, fonte, meta, ndesp] = k;
        // An empty list lets every fonte pass. Otherwise the group is refused when being in the
        // list equals excetoFontes: with {112, 114} and no exception, fonte 113 gives false ==
        // false and is refused.
        if (!f.fontes.isEmpty() && f.fontes.contains(fonte) == f.excetoFontes)
            return false;
        // The third and fourth digits of the nature are the modality.
        if (f.semModalidade71 && ndesp.mid(2, 2) == u"71")
            return false;
        if (f.natureza && !f.natureza(ndesp))
            return false;
        // Membership must differ from the exception flag. An empty list therefore refuses
        // everything without the flag and accepts everything with it.
        return f.subfuncoes.contains(subfuncao) != f.excetoSubfuncoes;
    }

    SomasDespesa somarDespesa(const FiltroDespesaMDE& f) const
    {
        // The goal condition may come from the edition or from the line. It is applied to the
        // execution only: budget groups have an empty goal and would all drop out. The comparison
        // is textual, so '' and '1' fail and '2' passes.
        const bool soMeta = e_.soMetaAcimaDe1 || f.soMetaAcimaDe1;
        SomasDespesa s;
        for (const auto& [k, v] : orcamento_)
            if (aceita(f, k))
                s.somar(v);
        for (const auto& [k, v] : execucaoDespesa_)
            if (aceita(f, k) && (!soMeta || std::get<2>(k) > u"1"))
                s.somar(v);
        return s;
    }

    // Loads every sum the lines may need before any of them is calculated. After it the
    // calculation works in memory only, so the number of queries does not grow with the number of
    // lines.
    void ler()
    {
        // One read-only snapshot for all queries, so that revenue, payments and commitments show
        // the same state even if someone posts entries meanwhile.
        db::Transaction t(banco_, db::TransactionOptions::readOnlySnapshot());
        db::Query q(banco_, &t);
        auto abrir = [&](const QString& sql, const db::Params& p) {
            q.setSql(sql);
            q.bind(p);
            q.open();
            ++consultas_;
        };
        // Codes are compared exactly and by prefix later on, so padding of the columns has to go
        // here.
        auto texto = [&q](int i) { return q.field(i).asString().trimmed(); };

        // Must be filled first, because the forecast and cash rows below are translated through
        // it.
        QHash<QString, QString> stn;
        abrir(kSqlCodigosMDE, {{QStringLiteral("versao"), c_.versaoReceita.trimmed().toInt()}});
        for (; !q.eof(); q.next())
            stn.insert(texto(0), texto(1));

        abrir(kSqlPrevisto, {{QStringLiteral("ano"), c_.ano}});
        for (; !q.eof(); q.next()) {
            // A forecast row whose code is unknown in this revenue version is dropped, since
            // forecasts are only ever matched by STN code. Cash rows are kept in that case,
            // because one origin matches their own code.
            const auto it = stn.constFind(texto(0));
            if (it != stn.constEnd())
                previsto_.push_back({*it, texto(2), texto(4), int(q.field(1).asInteger()), q.field(3).asCurrency()});
        }

        abrir(kSqlArrecadado, {});
        for (; !q.eof(); q.next()) {
            const QString codigo = texto(0);
            arrecadado_.push_back({codigo, stn.value(codigo), texto(3), texto(5), int(q.field(1).asInteger()),
                                   int(q.field(2).asInteger()), int(q.field(4).asInteger()), q.field(6).asCurrency()});
        }

        abrir(kSqlContasEspeciais, {});
        // Only the kind 9 accounts are kept; FUNDEB movements are recognised by fonte and need no
        // list of accounts.
        for (; !q.eof(); q.next())
            if (q.field(1).asInteger() == 9)
                contasSalarioEducacao_.insert(int(q.field(0).asInteger()));

        abrir(kSqlPagamentosMDE, {{QStringLiteral("competencia"), c_.competencia}});
        for (; !q.eof(); q.next())
            pagamentos_.push_back({int(q.field(0).asInteger()), int(q.field(1).asInteger()),
                                   int(q.field(3).asInteger()), texto(2), q.field(4).asCurrency()});

        abrir(kSqlConciliacao, {{QStringLiteral("competencia"), c_.competencia}});
        for (; !q.eof(); q.next())
            conciliacao_.insert(int(q.field(0).asInteger()), q.field(1).asCurrency());

        abrir(kSqlDespesa, {{QStringLiteral("ano"), c_.ano}, {QStringLiteral("competencia"), c_.competencia}});
        for (; !q.eof(); q.next()) {
            const int qual = int(q.field(0).asInteger());
            const QString tipo = texto(1);
            const Currency valor = q.field(5).asCurrency();
            // The first three parts of the query are the budget and go into groups without a goal;
            // the rest is the execution, grouped by goal as well.
            if (qual <= 2) {
                SomasDespesa& s = orcamento_[{texto(2), texto(3), QString(), texto(6)}];
                if (qual == 0)
                    s.dotacaoInicial += valor;
                else if (tipo == u"S" || (qual == 1 && (tipo == u"E" || tipo == u"X")))
                    s.creditos += valor;
                else if (tipo == u"A")
                    s.reducoes += valor;
                continue;
            }
            SomasDespesa& s = execucaoDespesa_[{texto(2), texto(3), texto(4), texto(6)}];
            // 3 to 6 are commitments, annulments, liquidations and reversals. 7 and 8 come from 6
            // + TPLANCAMENTO, so the default case takes the reversed payments.
            switch (qual) {
            case 3:
                s.empenhado += valor;
                break;
            case 4:
                s.anulado += valor;
                break;
            case 5:
                s.liquidado += valor;
                break;
            case 6:
                s.estornado += valor;
                break;
            case 7:
                s.pago += valor;
                break;
            default:
                s.pagoEstornado += valor;
                break;
            }
        }

        // Editions without such lines are spared this query, and it does not enter the count of
        // queries either.
        if (usaRestos()) {
            abrir(kSqlRestosMDE, {{QStringLiteral("competencia"), c_.competencia}});
            for (; !q.eof(); q.next()) {
                // The query numbers five movements and the array has four places: 1, 2 and 3 go to
                // the indexes 0 to 2, 4 is taken off the paid amount, and 5 goes to index 3.
                SomasRestos& r = restos_[texto(1)];
                const int qual = int(q.field(0).asInteger());
                const Currency valor = q.field(2).asCurrency();
                // Payments (3) less their reversals (4) make the paid column.
                if (qual == 4)
                    r[2] -= valor;
                else
                    r[std::size_t(qual == 5 ? 3 : qual - 1)] += valor;
            }
        }
        t.commit();
    }

    // Whether a line reads the restos a pagar of earlier years.
    bool usaRestos() const
    {
        // Looks at the calculation, both term lists and the columns of each line. A Restos term
        // placed in another list, such as a divisor, would not cause the reading and would come
        // out as zero.
        for (const LinhaEdicaoAnexoVIII& l : e_.linhas) {
            if (l.calculo == K::RestosPagar)
                return true;
            for (const auto* termos : {&l.termos, &l.termos07})
                for (const TermoMDE& t : *termos)
                    if (t.origem == O::Restos)
                        return true;
            for (const auto& termos : l.colunas)
                for (const TermoMDE& t : termos)
                    if (t.origem == O::Restos)
                        return true;
        }
        return false;
    }

    db::Database& banco_;
    const ContextoAnexo& c_;
    const EdicaoAnexoVIII& e_;
    std::vector<Previsto> previsto_;
    std::vector<Arrecadado> arrecadado_;
    // Codes of the bank accounts with TPESPECIAL 9.
    QSet<int> contasSalarioEducacao_;
    std::vector<PagamentoMDE> pagamentos_;
    // Balance of the reconciliation items by TPESPECIAL, 1 for the FUNDEB and 9 for the
    // salário-educação.
    QHash<int, Currency> conciliacao_;
    // Kept apart because only the execution has a goal type and can be filtered by it;
    // somarDespesa merges both into one set of sums.
    std::map<ChaveDespesa, SomasDespesa> orcamento_, execucaoDespesa_;
    std::map<QString, SomasRestos> restos_; // by fonte
    // By line reference, filled by the expense lines of the layouts up to 2020 and read by totals
    // and limits below them.
    std::map<QString, Execucao> execucao_;
    std::map<QString, std::array<Currency, 7>> calculado_; // as computed, before the two places of the table
    // Empty until the line with gravaVlFundeb has been done; having a value is what switches
    // parametro() over.
    std::optional<Currency> vlFundeb_;
    int consultas_ = 0;
};

} // namespace

// Returns a table that lives as long as the program, so callers may keep the reference.
const EdicaoAnexoVIII& edicaoAnexoVIII(EdicaoRREO e)
{
    // All four tables are built on the first call, whichever edition is asked for, and then shared
    // unchanged. An exception while building one leaves it to be tried again on the next call.
    static const EdicaoAnexoVIII e2018 = montarMDE2018();
    static const EdicaoAnexoVIII e2019 = montarMDE2019();
    static const EdicaoAnexoVIII e2020 = montarMDE2020();
    static const EdicaoAnexoVIII e2021 = montarEdicaoAnexoVIII2021();
    switch (e) {
    case EdicaoRREO::E2018:
        return e2018;
    case EdicaoRREO::E2020:
        return e2020;
    case EdicaoRREO::E2021:
        return e2021;
    // 2019 shares the final return, which also answers any value without a case of its own.
    case EdicaoRREO::E2019:
        break;
    }
    return e2019;
}

// Calculates only and stores nothing, which suits callers that just want the amounts or bring
// their own edition.
ResultadoAnexoVIII montarAnexoVIII(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoVIII& e)
{
    return MontagemMDE(banco, c, e).executar();
}

// Calculates the annex, stores its lines for the context's cpf and returns the result. The
// snapshot used for reading is already closed when the writing starts.
ResultadoAnexoVIII GerarRREO_AnexoVIII_MDE(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    ResultadoAnexoVIII r = montarAnexoVIII(banco, c, edicaoAnexoVIII(e));
    const std::optional<Currency> vlFundeb = r.vlFundeb;
    // The update of VL_FUNDEB runs through the callback on the transaction that gravarAnexo passes
    // in, so it belongs to the same unit of work as that transaction's other changes.
    gravarAnexo(banco, kRelatorioAnexoVIII, c.cpf, r.linhas, [&](db::Transaction& t) {
        if (vlFundeb)
            banco.execute(kSqlGravarVlFundeb, {{QStringLiteral("valor"), *vlFundeb}}, &t);
    });
    return r;
}

} // namespace tavrin
