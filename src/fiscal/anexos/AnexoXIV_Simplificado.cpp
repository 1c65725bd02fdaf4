/*
 * Builds the summary annex from a table of lines per edition, amounts summed here from the year
 * database and figures other annexes left in the RREO session. The 2021 table is the root and each
 * earlier one is made by editing the next later one; amounts find their rows by line key, not by
 * row number. GerarAnexoXIV first reruns the producer annexes whose session values belong to
 * another period, blanks the groups that are still out of date, then has montarAnexoXIV compute
 * the rows and writes them. montarAnexoXIV does no period check, so a direct caller must pass
 * values of the same period.
 */
#include "fiscal/anexos/AnexoXIV_Simplificado.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "fiscal/anexos/DespesaRREO.h"
#include "fiscal/anexos/TabelaAnexos.h"

#include <algorithm>
#include <tuple>

namespace tavrin {

namespace {

// All three values are strings passed by position, so a swapped key and group would still compile.
LinhaEdicaoAnexoXIV linhaAnexoXIV(const char* ref, const char* tipo, const char* desc)
{
    return {QString::fromLatin1(ref), QString::fromLatin1(tipo), QString::fromUtf8(desc)};
}

// Root of the four tables: a line changed here reaches 2020, 2019 and 2018 too unless one of them
// overrides it. Keys must stay unique, because both the derivation below and the filling of
// amounts look a line up by key.
EdicaoAnexoXIV montarAnexoXIV2021()
{
    EdicaoAnexoXIV e;
    e.edicao = EdicaoRREO::E2021;
    e.linhas = {
        linhaAnexoXIV("01.00", "0001", "RECEITAS"),
        linhaAnexoXIV("01.01", "0001", "  Previsão Inicial"),
        linhaAnexoXIV("01.02", "0001", "  Previsão Atualizada"),
        linhaAnexoXIV("01.03", "0001", "  Receitas Realizadas"),
        linhaAnexoXIV("01.04", "0001", "  Déficit Orçamentário"),
        linhaAnexoXIV("01.05", "0001", "  Saldo de Exercícios Anteriores(Utilizado para Créditos Adicionais)"),
        linhaAnexoXIV("02.00", "0001", "DESPESAS"),
        linhaAnexoXIV("02.01", "0001", "   Dotação Inicial"),
        linhaAnexoXIV("02.02", "0001", "   Créditos Adicionais"),
        linhaAnexoXIV("02.03", "0001", "   Dotação Atualizada"),
        linhaAnexoXIV("02.04", "0001", "   Despesas Empenhadas"),
        linhaAnexoXIV("02.05", "0001", "   Despesas Líquidadas"),
        linhaAnexoXIV("02.06", "0001", "   Despesas Pagas"),
        linhaAnexoXIV("02.07", "0001", "   Superávit Orçamentário"),
        linhaAnexoXIV("03.00", "0002", "Despesas Empenhadas"),
        linhaAnexoXIV("04.00", "0002", "Despesas Líquidadas"),
        linhaAnexoXIV("05.01", "0003", "Receita Corrente Líquida"),
        linhaAnexoXIV("05.02", "0003", "RCL Ajustada para Cálculo dos Limites de Endividamento"),
        linhaAnexoXIV("05.03", "0003", "RCL Ajustada para Cálculo dos Limites da Despesa com Pessoal"),
        linhaAnexoXIV("06.00", "0004", "Regime Próprio de Previdência dos Servidores - PLANO PREVIDENCIÁRIO"),
        linhaAnexoXIV("06.01", "0004", "   Receitas Previdenciárias Realizadas"),
        linhaAnexoXIV("06.02", "0004", "   Despesas Previdenciárias Empenhadas"),
        linhaAnexoXIV("06.03", "0004", "   Despesas Previdenciárias Liquidadas"),
        linhaAnexoXIV("06.04", "0004", "   Resultado Previdenciário"),
        linhaAnexoXIV("07.00", "0004", "Regime Próprio de Previdência dos Servidores - PLANO FINANCEIRO"),
        linhaAnexoXIV("07.01", "0004", "   Receitas Previdenciárias Realizadas"),
        linhaAnexoXIV("07.02", "0004", "   Despesas Previdenciárias Empenhadas"),
        linhaAnexoXIV("07.03", "0004", "   Despesas Previdenciárias Liquidadas"),
        linhaAnexoXIV("07.04", "0004", "   Resultado Previdenciário"),
        linhaAnexoXIV("08.00", "0005", "Resultado Primário"),
        linhaAnexoXIV("09.00", "0005", "Resultado Nominal"),
        linhaAnexoXIV("10.00", "0006", "RESTOS A PAGAR PROCESSADOS"),
        linhaAnexoXIV("10.01", "0006", "   Poder Executivo"),
        linhaAnexoXIV("10.02", "0006", "   Poder Legislativo"),
        linhaAnexoXIV("10.03", "0006", "   Poder Judiciário"),
        linhaAnexoXIV("10.04", "0006", "   Ministério Público"),
        linhaAnexoXIV("11.00", "0006", "RESTOS A PAGAR NÃO-PROCESSADOS"),
        linhaAnexoXIV("11.01", "0006", "   Poder Executivo"),
        linhaAnexoXIV("11.02", "0006", "   Poder Legislativo"),
        linhaAnexoXIV("11.03", "0006", "   Poder Judiciário"),
        linhaAnexoXIV("11.04", "0006", "   Ministério Público"),
        linhaAnexoXIV("11.05", "0006", "TOTAL"),
        linhaAnexoXIV("12.00", "0007",
                      "Mínimo Anual de <18% / 25%> das Receitas de Impostos na Manutenção e Desenvolvimento do Ensino"),
        linhaAnexoXIV("13.00", "0007",
                      "Mínimo Anual de 70% do FUNDEB na Remuneração dos Profissionais da Educação Básica"),
        linhaAnexoXIV("14.00", "0007",
                      "Percentual de 50% da Complementação da União ao FUNDEB (VAAT) na Educação Infantil"),
        linhaAnexoXIV("15.00", "0007",
                      "Mínimo de 15% da Complementação da União ao FUNDEB (VAAT) em Despesas de Capital"),
        linhaAnexoXIV("16.00", "0008", "Receitas de Operações de Crédito"),
        linhaAnexoXIV("17.00", "0008", "Despesa de Capital Líquida"),
        linhaAnexoXIV("18.00", "0009", "Plano Previdenciário"),
        linhaAnexoXIV("18.01", "0009", "   Receitas Previdenciárias"),
        linhaAnexoXIV("18.02", "0009", "   Despesas Previdenciárias"),
        linhaAnexoXIV("18.03", "0009", "   Resultado Previdenciário"),
        linhaAnexoXIV("19.00", "0009", "Plano Financeiro"),
        linhaAnexoXIV("19.01", "0009", "   Receitas Previdenciárias"),
        linhaAnexoXIV("19.02", "0009", "   Despesas Previdenciárias"),
        linhaAnexoXIV("19.03", "0009", "   Resultado Previdenciário"),
        linhaAnexoXIV("20.00", "0010", "Receita de Capital Resultante da Alienação de Ativos"),
        linhaAnexoXIV("21.00", "0010", "Aplicação de Recursos da Alienação de Ativos"),
        linhaAnexoXIV("23.00", "0011",
                      "Despesas com Ações e Serviços Públicos de Saúde executadas com recursos de impostos"),
        linhaAnexoXIV("24.00", "0012", "Total das Despesas /RCL (%)"),
    };
    return e;
}

// The throw makes a mistyped key in a derived table show when the tables are first built. The
// reference points into the vector, so finish with it before lines are removed.
LinhaEdicaoAnexoXIV& porChave(EdicaoAnexoXIV& e, const char* ref)
{
    for (LinhaEdicaoAnexoXIV& l : e.linhas)
        if (l.referencia1 == QLatin1String(ref))
            return l;
    throw std::logic_error(std::string("linha ausente do anexo XIV: ") + ref);
}

// The key must be in the table, since erase needs an existing element. In a chain of editions it
// has to be the key the line has at that step, after earlier renames.
void remover(EdicaoAnexoXIV& e, const char* ref)
{
    e.linhas.erase(std::find_if(e.linhas.begin(), e.linhas.end(),
                                [&](const LinhaEdicaoAnexoXIV& l) { return l.referencia1 == QLatin1String(ref); }));
}

EdicaoAnexoXIV montarAnexoXIV2020()
{
    EdicaoAnexoXIV e = montarAnexoXIV2021();
    e.edicao = EdicaoRREO::E2020;
    e.educacao2021 = false;
    porChave(e, "12.00").desc1 = QStringLiteral("Mínimo Anual de <18% / 25%> das Receitas de Impostos na MDE");
    porChave(e, "13.00").desc1 =
        QStringLiteral("Mínimo Anual de 60% do FUNDEB na Remuneração do Magistério com Ensino Fundamental e Médio");
    porChave(e, "14.00").desc1 = QStringLiteral(
        "Mínimo Anual de 60% do FUNDEB na Renumeração do Magistério com Educação Infantil e Ensino Fundamental");
    porChave(e, "15.00").desc1 = QStringLiteral("Complementação da UNIÃO ao FUNDEB");
    return e;
}

EdicaoAnexoXIV montarAnexoXIV2019()
{
    EdicaoAnexoXIV e = montarAnexoXIV2020();
    e.edicao = EdicaoRREO::E2019;
    // The flag and the table have to agree: with it off, montarAnexoXIV writes the single key
    // 05.00 and does not touch 05.01 to 05.03, which this edition lacks.
    e.rclAjustada = false;
    e.primarioPrimeiro = false;
    e.resultadoPrevidenciarioEmpenhadoEmDezembro = false;
    // The line is renamed before the two removals, while the reference is certainly valid.
    LinhaEdicaoAnexoXIV& rcl = porChave(e, "05.01");
    rcl.referencia1 = QStringLiteral("05.00");
    remover(e, "05.02");
    remover(e, "05.03");
    // Only the texts change places; the keys stay in order. primarioPrimeiro, cleared above, makes
    // montarAnexoXIV send the nominal result to 08.00 and the primary one to 09.00.
    porChave(e, "08.00").desc1 = QStringLiteral("Resultado Nominal");
    porChave(e, "09.00").desc1 = QStringLiteral("Resultado Primário");
    return e;
}

EdicaoAnexoXIV montarAnexoXIV2018()
{
    EdicaoAnexoXIV e = montarAnexoXIV2019();
    e.edicao = EdicaoRREO::E2018;
    // With this flag off, montarAnexoXIV writes the liquidated expense at .02 and the result at
    // .03, which is the numbering made below.
    e.previdenciaEmpenhada = false;
    // Removing the committed lines first frees 06.02 and 07.02. Each later line then moves down
    // into the key just freed, 06.03 to 06.02 and then 06.04 to 06.03, so no key is held by two
    // lines at any step.
    remover(e, "06.02");
    remover(e, "07.02");
    porChave(e, "06.03").referencia1 = QStringLiteral("06.02");
    porChave(e, "06.04").referencia1 = QStringLiteral("06.03");
    porChave(e, "07.03").referencia1 = QStringLiteral("07.02");
    porChave(e, "07.04").referencia1 = QStringLiteral("07.03");
    porChave(e, "07.01").desc1 = QStringLiteral("  Receitas Previdenciárias Realizadas");
    return e;
}

// Revenue entries net of their reversals, less the deductions net of theirs.
const QString kReceitaLiquida = QStringLiteral(
    "sum(case when TIPO_LAN_REC = 1 and TPLANCAMENTO = 1 then VALOR when TIPO_LAN_REC = 1 and TPLANCAMENTO = 2 "
    "then -VALOR when TIPO_LAN_REC > 1 and TPLANCAMENTO = 1 then -VALOR when TIPO_LAN_REC > 1 and TPLANCAMENTO = "
    "2 then VALOR else 0 end)");
// Forecast lines less the deduction lines.
const QString kPrevisaoLiquida =
    QStringLiteral("sum(case when TIPO_LANC = 1 then VL_LEIATUAL when TIPO_LANC > 1 then -VL_LEIATUAL else 0 end)");
// Turns a national code prefix into the codes of one version of the chart. A statement that embeds
// it must bind both :versao and :prefixo.
const QString kCodigosNacionais =
    QStringLiteral("(select CODIGO from TBRECEITA where VERSAO = :versao and CODIGOSTN starting with :prefixo)");

// The amounts the summary sums itself.
struct Somas {
    Currency previsao, realizada, saldoAnterior;
    SomasDespesa despesa;
    // Forecast and receipts of the national prefixes 21 (credit operations) and 22 (disposal of
    // assets), stored through pointers by the loop in somar.
    Currency previstaOperacoes, realizadaOperacoes, previstaAlienacao, realizadaAlienacao;
    Currency dotacaoCapital, empenhadaCapital;
};

// Runs its statements in one read-only snapshot, so the amounts agree with each other even if
// someone posts entries meanwhile, and counts them for the result.
class Leitura {
public:
    explicit Leitura(db::Database& banco) : banco_(banco), t_(banco, db::TransactionOptions::readOnlySnapshot()) {}

    Currency valor(const QString& sql, const db::Params& p)
    {
        ++consultas;
        return banco_.value(sql, p, &t_).asCurrency();
    }
    // To be called after the last valor, as the reads run inside this transaction.
    void fim() { t_.commit(); }
    int consultas = 0;

private:
    db::Database& banco_;
    db::Transaction t_;
};

// Collects the amounts that come from no other annex. Adds the statements it runs to `consultas`
// and does not reset it.
Somas somar(db::Database& banco, const ContextoAnexo& c, int& consultas)
{
    Somas s;
    // The exercise of the capital accounts is the working year's; the
    // budget balance takes the competência's.
    const QString exercicio = ctx().AnoExercicio.isEmpty() ? c.ano : ctx().AnoExercicio;
    // Three closing periods are in use: the competência for the total revenue and the transfers
    // between appropriations, BM_FIM for VALOR_SF, and AN_FIM for the capital receipts, the
    // decrees on nature 4 and the capital commitments.
    const QString bm = c.parametros.texto(QStringLiteral("BM_FIM"));
    const QString an = c.parametros.texto(QStringLiteral("AN_FIM"));
    {
        Leitura l(banco);
        // Deduction lines lower the forecast: 1,000 of type 1 and 150 of type 2 give 850.
        s.previsao = l.valor(QStringLiteral("select %1 from TBLOARECEITA where ANOLOA = :ano").arg(kPrevisaoLiquida),
                             {{"ano", c.ano}});
        // For example, a receipt of 100 with a reversal of 10, and a deduction of 20 with a
        // reversal of 5, give 100 - 10 - 20 + 5 = 75. The period text begins with the month, so
        // the comparison orders periods within a single year.
        s.realizada = l.valor(
            QStringLiteral("select %1 from TBCAIXA where RD = 1 and OE = 1 and MMAA <= :comp").arg(kReceitaLiquida),
            {{"comp", c.competencia}});
        s.saldoAnterior =
            l.valor(QStringLiteral("select sum(VALOR_SF) from TBDECRETO where MMAA <= :bm"), {{"bm", bm}});
        // The same two statements run once per prefix; the pointers say which pair of fields each
        // pass fills.
        for (const auto& [prefixo, previsto, realizado] :
             {std::tuple{QStringLiteral("21"), &s.previstaOperacoes, &s.realizadaOperacoes},
              std::tuple{QStringLiteral("22"), &s.previstaAlienacao, &s.realizadaAlienacao}}) {
            *previsto = l.valor(QStringLiteral("select %1 from TBLOARECEITA where ANOLOA = :ano and CODIGO in %2")
                                    .arg(kPrevisaoLiquida, kCodigosNacionais),
                                {{"ano", exercicio}, {"versao", c.versaoReceita}, {"prefixo", prefixo}});
            *realizado = l.valor(QStringLiteral("select %1 from TBCAIXA where RD = 1 and OE = 1 and MMAA <= :an and "
                                                "CODRECEITA in %2")
                                     .arg(kReceitaLiquida, kCodigosNacionais),
                                 {{"an", an}, {"versao", c.versaoReceita}, {"prefixo", prefixo}});
        }
        // Updated capital appropriation, from the budget law, the decrees and the transfers. In
        // the decrees type 'A' subtracts and any other type adds; in the transfers only 'S' adds
        // and 'A' subtracts. A law amount of 500, decrees of 80 and 30 of type 'A', and a transfer
        // of 20 of type 'S' give 500 + 50 + 20 = 570.
        s.dotacaoCapital =
            l.valor(QStringLiteral("select sum(case when TIPO = 'A' then -VALOR else VALOR end) from TBDECRETO where "
                                   "NDESP starting with '4' and MMAA <= :an"),
                    {{"an", an}}) +
            l.valor(QStringLiteral(
                        "select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = :ano and NDESP starting with '4'"),
                    {{"ano", exercicio}}) +
            l.valor(QStringLiteral("select sum(case when TIPO = 'S' then VALOR when TIPO = 'A' then -VALOR else 0 end) "
                                   "from TBREMANEJAMENTO where NDESP starting with '4' and MMAA <= :comp"),
                    {{"comp", c.competencia}});
        // A cancellation is tied to its nature through the commitment it refers to. The inner
        // select repeats the filter of the first sum, so a cancellation is deducted only when its
        // commitment was counted.
        s.empenhadaCapital =
            l.valor(QStringLiteral("select sum(VALOR) from TBEMPENHO where MMAA <= :an and NDESP starting with '4'"),
                    {{"an", an}}) -
            l.valor(QStringLiteral("select sum(x.VALOR) from TBESTORNOEMP x where x.MMAA <= :an and x.EMPENHO in "
                                   "(select NEMP from TBEMPENHO where MMAA <= :an and NDESP starting with '4')"),
                    {{"an", an}});
        // The snapshot is closed before DespesaRREO starts its own reading, which does not share
        // this transaction.
        l.fim();
        consultas += l.consultas;
    }
    const DespesaRREO d = DespesaRREO::ler(banco, c);
    consultas += d.consultas();
    // The filter accepts every class, which gives the whole expense of the period.
    s.despesa = d.somar([](const ClasseDespesa&) { return true; });
    return s;
}

// VALOR04 of the result lines: result over target in percent, from the
// two-place amounts the row keeps; 0 on a zero target.
Currency percentualMeta(Currency resultado, Currency meta)
{
    // The target is rounded before the zero test, so 0.004 counts as 0 and gives 0 instead of a
    // huge percentage. A result of 50.00 on a target of 200.00 gives 25.
    const Currency m = meta.rounded(2);
    return m.isZero() ? Currency() : resultado.rounded(2).percentOf(m);
}

} // namespace

// Each table is built on the first call and then shared, so the returned reference stays valid
// until the program ends. If building one throws, that table stays unbuilt and the next call tries
// again.
const EdicaoAnexoXIV& edicaoAnexoXIV(EdicaoRREO e)
{
    static const EdicaoAnexoXIV e2018 = montarAnexoXIV2018();
    static const EdicaoAnexoXIV e2019 = montarAnexoXIV2019();
    static const EdicaoAnexoXIV e2020 = montarAnexoXIV2020();
    static const EdicaoAnexoXIV e2021 = montarAnexoXIV2021();
    return porEdicao(e, e2018, e2019, e2020, e2021);
}

// The annexes whose session values the summary reads, in the order in which they are rerun. A code
// added here also needs its own blanking test in GerarAnexoXIV, or values of another period would
// pass through.
const std::vector<int>& produtoresAnexoXIV()
{
    static const std::vector<int> codigos{kRelatorioAnexoIII, kRelatorioAnexoIV,   kRelatorioAnexoVI,
                                          kRelatorioAnexoVII, kRelatorioAnexoVIII, kRelatorioAnexoXII};
    return codigos;
}

// Computes the rows without writing them. `v` is taken as it comes, so its groups must already
// belong to the period of `c`, or be blank.
ResultadoAnexoXIV montarAnexoXIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO edicao, const ValoresRREO& v)
{
    const EdicaoAnexoXIV& e = edicaoAnexoXIV(edicao);
    ResultadoAnexoXIV r;
    LinhasAnexo& ls = r.linhas;
    int seq = 0;
    // All rows are laid down before any amount, because the code below finds them by key. The
    // sequence starts at 1 and follows the table.
    for (const LinhaEdicaoAnexoXIV& d : e.linhas)
        ls.adicionar(++seq, d.tipo, d.referencia1, d.desc1);
    // Columns are counted from 1 as in the annex, so column 4 is stored at index 3. The key must
    // exist in the current edition, which is why some calls below depend on the edition's flags.
    auto col = [&](const char* ref, int coluna, Currency valor) {
        ls.achar(QString::fromLatin1(ref)).valor[std::size_t(coluna - 1)] = valor;
    };

    const Somas s = somar(banco, c, r.consultas);
    const Currency creditos = s.despesa.creditos - s.despesa.reducoes;
    const Currency empenhada = s.despesa.empenhado - s.despesa.anulado;
    const Currency liquidada = s.despesa.liquidado - s.despesa.estornado;
    col("01.01", 4, s.previsao);
    col("01.02", 4, s.previsao);
    col("01.03", 4, s.realizada);
    col("01.05", 4, s.saldoAnterior);
    col("02.01", 4, s.despesa.dotacaoInicial);
    col("02.02", 4, creditos);
    col("02.03", 4, s.despesa.dotacaoInicial + creditos);
    col("02.04", 4, empenhada);
    col("02.05", 4, liquidada);
    col("02.06", 4, s.despesa.pago - s.despesa.pagoEstornado);
    // The last bimester compares the revenue with the committed expense,
    // the others with the liquidated one.
    const Currency despesa = ultimoBimestre(c) ? empenhada : liquidada;
    // At most one of the two result lines is written, and the other gets its 0 from the closing
    // loop. Revenue of 1,000 against expense of 1,200 puts 200 in 01.04 and 0 in 02.07; equal
    // amounts leave both at 0.
    if (despesa > s.realizada)
        col("01.04", 4, despesa - s.realizada);
    if (s.realizada > despesa)
        col("02.07", 4, s.realizada - despesa);
    col("03.00", 4, empenhada);
    col("04.00", 4, liquidada);

    const ValoresAnexoIII& iii = v.anexoIII;
    // The keys differ by edition: 05.01 to 05.03 exist only where the adjusted figures are shown,
    // 05.00 only where they are not.
    if (e.rclAjustada) {
        col("05.01", 4, iii.ReceitaCorrenteLiquida);
        col("05.02", 4, iii.RCLAjustadaEndividamento);
        col("05.03", 4, iii.RCLAjustadaPessoal);
    } else {
        col("05.00", 4, iii.ReceitaCorrenteLiquida);
    }

    const ValoresAnexoIV& iv = v.anexoIV;
    // The competência begins with the month, so "12" is December. The edition's flag must be on as
    // well; the 2019 and 2018 tables turn it off and use the liquidated expense all year.
    const bool dezembro = e.resultadoPrevidenciarioEmpenhadoEmDezembro && c.competencia.left(2) == u"12";
    // Puts the two pension plans in one shape so that a single loop fills groups 06 and 07.
    struct Plano {
        const char* grupo;
        Currency receita, empenhada, liquidada;
    };
    const Plano planos[] = {
        {"06", iv.ReceitasPrevidenciariasPlanoPrevidenciario, iv.DespesasEmpenhadasPlanoPrevidenciario,
         iv.DespesasLiquidadasPlanoPrevidenciario},
        {"07", iv.ReceitasPrevidenciariasPlanoFinanceiro, iv.DespesasEmpenhadasPlanoFinanceiro,
         iv.DespesasLiquidadasPlanoFinanceiro},
    };
    for (const Plano& p : planos) {
        // Group "06" and n = 3 make "06.03". The zero is part of the pattern, so n must have one
        // digit.
        auto chave = [&](int n) { return QStringLiteral("%1.0%2").arg(QLatin1String(p.grupo)).arg(n); };
        auto por = [&](int n, Currency x) { ls.achar(chave(n)).valor[3] = x; };
        por(1, p.receita);
        if (e.previdenciaEmpenhada) {
            por(2, p.empenhada);
            por(3, p.liquidada);
            // With receipts of 900, commitments of 1,000 and liquidations of 800, the result is
            // -100 in a December that uses commitments and 100 in the other cases.
            por(4, p.receita - (dezembro ? p.empenhada : p.liquidada));
        } else {
            // Without the committed line the remaining two move up by one key, as in the 2018
            // table.
            por(2, p.liquidada);
            por(3, p.receita - p.liquidada);
        }
    }

    // The two results trade keys between editions, matching the texts in the tables, while the
    // target and amount of each stay together in the loop below.
    const char* primario = e.primarioPrimeiro ? "08.00" : "09.00";
    const char* nominal = e.primarioPrimeiro ? "09.00" : "08.00";
    for (const auto& [ref, meta, resultado] :
         {std::tuple{primario, c.parametros.valor(QStringLiteral("VL_METAS")), v.anexoVI.ResultadoPrimarioAnexoVI},
          std::tuple{nominal, c.parametros.valor(QStringLiteral("VL_METAS_RESUL_NOMINAL")),
                     v.anexoVI.ResultadoNominalAnexoVI}}) {
        // Target, result and percentage go to columns 2, 3 and 4; the target comes from the
        // parameters and the result from Anexo VI.
        col(ref, 2, meta);
        col(ref, 3, resultado);
        col(ref, 4, percentualMeta(resultado, meta));
    }

    // Restos a pagar: registered, cancelled, paid, outstanding.
    const RestosPagarPoder& ex = v.anexoVII.Executivo;
    const RestosPagarPoder& lg = v.anexoVII.Legislativo;
    // The order of the four amounts is the order of the columns. The loop below pairs index 0 with
    // column 1 and so on, so both lambdas must keep it.
    auto processados = [](const RestosPagarPoder& p) {
        return std::array<Currency, 4>{p.ProcessadosInscritos, p.ProcessadosCancelados, p.ProcessadosPagos,
                                       p.ProcessadosSaldo};
    };
    auto naoProcessados = [](const RestosPagarPoder& p) {
        return std::array<Currency, 4>{p.NaoProcessadosInscritos, p.NaoProcessadosCancelados, p.NaoProcessadosPagos,
                                       p.NaoProcessadosSaldo};
    };
    const auto pe = processados(ex), pl = processados(lg), ne = naoProcessados(ex), nl = naoProcessados(lg);
    // Totals are formed here from the two branches of government and not read back from the rows.
    // With 100 and 20 processed and 30 and 5 unprocessed, 10.00 shows 120, 11.00 shows 35 and
    // 11.05 shows 155.
    for (int k = 0; k < 4; ++k) {
        const std::size_t i = std::size_t(k);
        col("10.01", k + 1, pe[i]);
        col("10.02", k + 1, pl[i]);
        col("10.00", k + 1, pe[i] + pl[i]);
        col("11.01", k + 1, ne[i]);
        col("11.02", k + 1, nl[i]);
        col("11.00", k + 1, ne[i] + nl[i]);
        col("11.05", k + 1, pe[i] + pl[i] + ne[i] + nl[i]);
    }

    const ValoresAnexoVIII& viii = v.anexoVIII;
    col("12.00", 2, viii.TotalMDELimiteAnexoVIII);
    col("12.00", 4, viii.PercentualMDEAnexoVIII);
    if (e.educacao2021) {
        const auto& x = viii.ValorMDEAnexoVIII_2021;
        col("13.00", 2, x[0]);
        col("13.00", 4, x[1]);
        col("14.00", 2, x[2]);
        col("14.00", 4, x[3]);
        col("15.00", 2, x[4]);
        col("15.00", 4, x[5]);
    } else {
        col("14.00", 2, viii.ValorFUNDEB60AnexoVIII);
        col("14.00", 4, viii.PercentualFUNDEB60AnexoVIII);
        col("15.00", 2, viii.ValorComplementacaoUniaoFUNDEB);
        // A year without a base for the complement shows 0 and skips the division. An amount of 30
        // on a base of 120 gives 25.
        col("15.00", 4,
            viii.BaseComplementacaoUniaoFUNDEB.isZero()
                ? Currency()
                : viii.ValorComplementacaoUniaoFUNDEB.percentOf(viii.BaseComplementacaoUniaoFUNDEB));
    }

    col("16.00", 3, s.realizadaOperacoes);
    // Balance still to be received. It is not cut at 0: a forecast of 500 with receipts of 620
    // shows -120.
    col("16.00", 4, s.previstaOperacoes - s.realizadaOperacoes);
    col("17.00", 3, s.empenhadaCapital);
    // Uses the appropriation and the net commitments of nature 4 from somar, so it is the capital
    // appropriation not yet committed.
    col("17.00", 4, s.dotacaoCapital - s.empenhadaCapital);
    col("20.00", 3, s.realizadaAlienacao);
    col("20.00", 4, s.previstaAlienacao - s.realizadaAlienacao);
    // The use of the disposal money is read from three parameters, for investments, financial
    // investments and debt amortisation, and not from the commitments.
    const Currency alienacao = c.parametros.valor(QStringLiteral("VL_DESP_ALIENACAO_INVEST")) +
                               c.parametros.valor(QStringLiteral("VL_DESP_ALIENACAO_INV_FINAN")) +
                               c.parametros.valor(QStringLiteral("VL_DESP_ALIENACAO_AMORT_DIV"));
    col("21.00", 3, alienacao);
    col("21.00", 4, s.dotacaoCapital - alienacao);
    col("23.00", 2, v.anexoXII.TotalASPSAnexoXII);
    col("23.00", 4, v.anexoXII.PercentualASPSAnexoXII);

    // Every one of the four columns not written is 0; the others stay empty.
    for (LinhaAnexo& l : ls.linhas())
        for (std::size_t k = 0; k < 4; ++k)
            if (!l.valor[k])
                l.valor[k] = Currency();
    return r;
}

// Works in a fixed order: refresh the producers, blank what is still out of date, compute, write.
// The rows are written last, so an exception while computing leaves the stored rows of this report
// as they were.
ResultadoAnexoXIV GerarAnexoXIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, int relatorio)
{
    SessaoEmissaoRREO& sessao = sessaoRREO();
    std::vector<int> recalculados;
    for (int codigo : produtoresAnexoXIV()) {
        // Values already of this period are reused, so their annex is not computed again.
        if (sessao.doPeriodo(codigo, c))
            continue;
        // An edition may have no builder for a producer. That code is then left out of
        // `recalculados`, and its group is blanked below.
        if (const ConstrutorAnexoRREO* gerar = construtorAnexoRREO(codigo, e)) {
            (*gerar)(banco, c, e);
            recalculados.push_back(codigo);
        }
    }
    // A group still of another period (its builder is missing) reads as zero.
    ValoresRREO v = sessao.valores();
    // The period is asked again because the loop may just have refreshed the group. `v` is a local
    // copy, so blanking a group here leaves the session's own values alone.
    if (!sessao.doPeriodo(kRelatorioAnexoIII, c))
        v.anexoIII = {};
    if (!sessao.doPeriodo(kRelatorioAnexoIV, c))
        v.anexoIV = {};
    if (!sessao.doPeriodo(kRelatorioAnexoVI, c))
        v.anexoVI = {};
    if (!sessao.doPeriodo(kRelatorioAnexoVII, c))
        v.anexoVII = {};
    if (!sessao.doPeriodo(kRelatorioAnexoVIII, c))
        v.anexoVIII = {};
    if (!sessao.doPeriodo(kRelatorioAnexoXII, c))
        v.anexoXII = {};
    // The producers must have run by now, since their figures reach the summary only through `v`.
    ResultadoAnexoXIV r = montarAnexoXIV(banco, c, e, v);
    r.recalculados = std::move(recalculados);
    gravarAnexo(banco, relatorio, c.cpf, r.linhas);
    return r;
}

} // namespace tavrin
