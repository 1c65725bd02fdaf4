/*
 * Builds the rows of the Balanço Orçamentário in four groups, tagged 01 to 04: revenue, expense,
 * and the two kinds of restos a pagar. One grouped read of the journal is held in a SomasDiario,
 * and the journal-based rows take their columns from it by account and filter, with no further
 * query per row. The rows gather in a Quadros, whose running column totals are shared by the
 * groups, so each block resets them, inserts the rows that feed them and then inserts its total
 * row. The balancing step runs after both revenue and expense, because it compares their totals
 * and rewrites rows already inserted.
 */
#include "statements/dcasp/BalancoOrcamentario.h"

#include "db/Database.h"
#include "execution/Decreto.h"
#include "statements/dcasp/SomasDiario.h"

#include <algorithm>
#include <stdexcept>

namespace tavrin {

using namespace dcasp;

namespace {

// The journal lines the statement reads, grouped by what its lines filter
// on: the classification's first six characters (category, origin and the
// restos a pagar's fifth and sixth), the nature's first six, the credit
// operation natures (any other MSC_NR reads as null) and the function and
// subfunction of the reserves (natures beginning with 99 only).
const QString kSqlDiario = QStringLiteral(R"(
select CONTABIL, DC, substring(REFERENCIA from 1 for 6), substring(MSC_ND from 1 for 6),
       case when MSC_NR in ('21110020', '81110020', '21180160', '81180160', '21210020', '81210020', '21280160',
                            '81280160') then MSC_NR end,
       case when substring(MSC_ND from 1 for 2) = '99' then MSC_FS end,
       sum(VALOR)
  from TBLANCONTABIL
 where MMAA <= :fim and UND_GESTORA in (:unidades)
   and (CONTABIL in ('521110000', '621200000', '522130100', '522120202', '522120302', '522120203', '522120303',
                     '522110100', '522120100', '522120201', '522120301', '522190400', '622130100', '622130200',
                     '622130300', '622130400', '622130500', '622130600', '622130700', '531100000', '531200000',
                     '631300000', '631400000', '631990000', '532100000', '532200000', '632200000', '632990000')
        or CONTABIL starting with '52112' or CONTABIL starting with '6213')
 group by CONTABIL, DC, substring(REFERENCIA from 1 for 6), substring(MSC_ND from 1 for 6),
       case when MSC_NR in ('21110020', '81110020', '21180160', '81180160', '21210020', '81210020', '21280160',
                            '81280160') then MSC_NR end,
       case when substring(MSC_ND from 1 for 2) = '99' then MSC_FS end)");

using Valores = std::array<std::optional<Currency>, 6>;

// The lines of the statement with the running column totals of its
// subtotal lines (slot k for VALOR0k; an empty column adds nothing).
class Quadros {
public:
    explicit Quadros(const SomasDiario& s) : s(s) {}

    // Held by reference, so the sums must outlive this object.
    const SomasDiario& s;
    std::vector<LinhaDemonstracao> linhas;

    // Rows appear in the order of these calls. Only a row passed with alimenta adds to the totals:
    // headings feed and their breakdown rows do not, otherwise 3100000000 would count again what
    // 3000000000 already holds.
    void inserir(const char* tipo, const char* chave, const char* descricao, const Valores& v = {},
                 bool alimenta = false)
    {
        linhas.push_back({QString::fromUtf8(tipo), QString::fromUtf8(chave), QString::fromUtf8(descricao), v});
        if (alimenta)
            for (int k = 0; k < 6; ++k)
                totais_[k] += v[k].value_or(Currency());
    }
    // The totals in the columns given (1-based), the others left empty.
    Valores totais(std::initializer_list<int> colunas) const
    {
        // A column asked for is always filled, with zero if nothing fed it; a column not asked for
        // stays null. Total rows therefore name just the columns their group uses. The numbers
        // must lie in 1 to 6, as the index is not checked.
        Valores v;
        for (int k : colunas)
            v[k - 1] = totais_[k - 1];
        return v;
    }
    void zerarTotais() { totais_ = {}; }
    // Returns a reference into the vector, which a later inserir may invalidate, so take it once
    // the group's rows are in. With a repeated key the first row wins: "O.C." is shared by six
    // rows and cannot be used to reach a particular one.
    LinhaDemonstracao& linha(const QString& chave)
    {
        auto i = std::find_if(linhas.begin(), linhas.end(),
                              [&chave](const LinhaDemonstracao& l) { return l.referencia1 == chave; });
        // A missing key means the row was renamed or its group has not run yet; throwing stops the
        // statement from coming out unbalanced.
        if (i == linhas.end())
            throw std::runtime_error("Linha " + chave.toStdString() + " ausente do Balanço Orçamentário");
        return *i;
    }

private:
    std::array<Currency, 6> totais_{};
};

// The revenue natures of refinancing credit operations, internal and
// external, in securities and by contract.
const QStringList kOcInternaMobiliaria{QStringLiteral("21110020"), QStringLiteral("81110020")};
const QStringList kOcInternaContratual{QStringLiteral("21180160"), QStringLiteral("81180160")};
const QStringList kOcExternaMobiliaria{QStringLiteral("21210020"), QStringLiteral("81210020")};
const QStringList kOcExternaContratual{QStringLiteral("21280160"), QStringLiteral("81280160")};
// These joined lists rely on the ones above being initialised first, which their order in the file
// guarantees. The eight natures must also match the list in the query: one left out there arrives
// as null, so nrEm would miss it and nrFora would let it through as ordinary capital revenue.
const QStringList kOcInterna = kOcInternaMobiliaria + kOcInternaContratual;
const QStringList kOcExterna = kOcExternaMobiliaria + kOcExternaContratual;
const QStringList kOcTodas = kOcInterna + kOcExterna;

// A forecast deduction: credits on its accounts with its filter.
struct Deducao {
    Contas contas;
    // Applied in place of the row's own filter, so a deduction may cover a different set of
    // classifications than the forecast it reduces.
    Filtro filtro;
};

void receitas(Quadros& q, Currency superavit)
{
    const SomasDiario& s = q.s;
    // Forecast debits of 1000 with deductions of 200 and a realised 850 give 800 in VALOR02 and
    // VALOR04, 850 in VALOR05 and 50 in VALOR06. VALOR01 and VALOR03 stay empty, which is why the
    // revenue totals ask for columns 2, 4, 5 and 6.
    auto padrao = [&](const char* chave, const char* descricao, const Filtro& f,
                      const std::optional<Deducao>& prevista = {}, const std::optional<Filtro>& realizada = {},
                      bool alimenta = false) {
        Valores v;
        Currency inicial = s.debitos(conta("521110000"), f);
        if (prevista)
            inicial -= s.creditos(prevista->contas, prevista->filtro);
        Currency realizado = s.credoras(conta("621200000"), f);
        // The 6213 accounts are added with whatever sign credoras gives them, unlike the forecast
        // deduction, which is subtracted.
        if (realizada)
            realizado += s.credoras(prefixo("6213"), *realizada);
        v[1] = inicial;
        v[3] = inicial;
        v[4] = realizado;
        // Positive when more was collected than forecast. The expense rows subtract the other way
        // round, so there a positive value is what remains to be committed.
        v[5] = realizado - inicial;
        q.inserir("01", chave, descricao, v, alimenta);
    };
    const Filtro correntes = ref(1, 1, {"1", "7"});
    q.zerarTotais();
    // The heading is computed from its own filter and not from the rows under it, so adding or
    // removing a breakdown row leaves the totals unchanged.
    padrao("1000000000", "Receitas Correntes (I)", correntes, Deducao{prefixo("52112"), correntes}, correntes, true);
    padrao("1100000000", "   Impostos, Taxas e Contribuições de Melhoria", ref(1, 2, {"11", "71"}),
           Deducao{prefixo("52112"), ref(1, 2, {"11"})}, ref(1, 2, {"11"}));
    padrao("1200000000", "   Receita de Contribuição", ref(1, 2, {"12", "72"}));
    padrao("1300000000", "   Receita Patrimonial", ref(1, 2, {"13", "73"}),
           Deducao{prefixo("52112"), ref(1, 2, {"13"})}, ref(1, 2, {"13", "73"}));
    padrao("1400000000", "   Receita Agropecuária", ref(1, 2, {"14", "74"}));
    padrao("1500000000", "   Receita Industrial", ref(1, 2, {"15", "75"}));
    padrao("1600000000", "   Receita de Serviços", ref(1, 2, {"16", "76"}));
    padrao("1700000000", "   Transferências Correntes", ref(1, 2, {"17", "77"}),
           Deducao{conta("521120101"), ref(1, 2, {"17", "77"})}, ref(1, 2, {"17", "77"}));
    padrao("1900000000", "   Outras Receitas Correntes", ref(1, 2, {"19", "79"}));
    // Capital revenue without a credit-operation nature (none at all
    // included) is capital revenue.
    const Filtro semOC = nrFora(kOcTodas);
    // The credit operation natures are left out here because row IV feeds them on its own; without
    // the exclusion they would enter TOTAL V twice.
    padrao("2000000000", "Receitas de Capital (II)", e(ref(1, 1, {"2", "8"}), semOC), {}, {}, true);
    padrao("2100000000", "   Operações de Créditos", e(ref(1, 2, {"21", "81"}), semOC));
    padrao("2200000000", "   Alienação de Bens", ref(1, 2, {"22", "82"}));
    padrao("2300000000", "   Amortização de Empréstimos", ref(1, 2, {"23", "83"}));
    padrao("2400000000", "   Transferências de Capital", ref(1, 2, {"24", "84"}));
    padrao("2900000000", "   Outras Receitas de Capital", ref(1, 2, {"29", "89"}));
    q.inserir("01", "TOTAL III", "SUBTOTAL DAS RECEITAS (III) = (I+II)", q.totais({2, 4, 5, 6}));
    // The totals are not reset after III, so V comes out as III plus this row.
    padrao("O.C. IV", "Operações de Crédito/Refinanciamento (IV)", nrEm(kOcTodas), {}, {}, true);
    padrao("O.C.", "   Operações de Crédito Interna", nrEm(kOcInterna));
    padrao("O.C.", "      Mobiliária", nrEm(kOcInternaMobiliaria));
    padrao("O.C.", "      Contratual", nrEm(kOcInternaContratual));
    padrao("O.C.", "   Operações de Crédito Externa", nrEm(kOcExterna));
    padrao("O.C.", "      Mobiliária", nrEm(kOcExternaMobiliaria));
    padrao("O.C.", "      Contratual", nrEm(kOcExternaContratual));
    q.inserir("01", "TOTAL V", "SUBTOTAL COM REFINANCIAMENTO (V) = (III+IV)", q.totais({2, 4, 5, 6}));
    q.inserir("01", "DEF VI", "Déficit (VI)");
    // The déficit row above is empty and feeds nothing, so VII starts out equal to V; equilibrar
    // later raises it if there is a déficit.
    q.inserir("01", "TOTAL VII", "TOTAL (VII) = (V + VI)", q.totais({2, 4, 5, 6}));
    // Keeps the revenue out of the sum of the previous years' balances, which reuses the same
    // totals.
    q.zerarTotais();

    // The previous years' balances used for additional credits: the heading
    // sums the three lines under it.
    q.inserir("01", "SD ANT C.A", "Saldo de Exercícios Anteriores(Utilizados p/Créditos Adicionais)");
    // One array serves the three rows below, so each column must be set again before every
    // insertion or it repeats the preceding row's value.
    Valores v;
    v[3] = Currency();
    v[4] = s.credoras(conta("621200000"), ref(1, 4, {"9999"}));
    q.inserir("01", "9999000000", "   Recursos Arrecadados em Exercícios Anteriores (III)", v, true);
    v[3] = superavit;
    v[4] = s.devedoras(conta("522130100"), todas());
    q.inserir("01", "SP FIN", "   Superávit Financeiro", v, true);
    // Emptied explicitly, since the superávit is still in the array; left there, it would be
    // printed on this row and added to the heading a second time.
    v[3] = std::nullopt;
    v[4] = s.devedoras(contas({"522120202", "522120302", "522120203", "522120303"}), todas());
    q.inserir("01", "R.C.A.", "   Reabertura de Crédito Adicionais", v, true);
    // The heading was inserted empty, ahead of its rows, to keep the printing order, and is filled
    // now that they have fed the totals. No row is inserted while this reference is in use.
    LinhaDemonstracao& saldo = q.linha(QStringLiteral("SD ANT C.A"));
    const Valores t = q.totais({4, 5});
    saldo.valores[3] = t[3];
    saldo.valores[4] = t[4];
}

void despesas(Quadros& q)
{
    const SomasDiario& s = q.s;
    // The three account sets are nested: 622130400 alone is the paid column, it is also among the
    // settled accounts, and those are all among the committed ones. An amount that moves on to
    // payment thus still counts as settled and committed.
    const Contas empenhadas =
        contas({"622130100", "622130200", "622130300", "622130400", "622130500", "622130600", "622130700"});
    const Contas liquidadas = contas({"622130300", "622130400", "622130700"});
    // f selects the budgeted amounts and x the executed ones, since most rows find the former by
    // classification and the latter by expense nature. An initial 1000 with additions of 200 and
    // 50 and credits of 100 on 522190400 gives 1150; with 700 committed, VALOR06 is 450.
    auto padrao = [&](const char* chave, const char* descricao, const Filtro& f, const Filtro& x,
                      bool alimenta = false) {
        Valores v;
        const Currency inicial = s.debitos(conta("522110100"), f);
        const Currency atualizada = inicial + s.debitos(conta("522120100"), f) + s.debitos(conta("522120201"), f) +
                                    s.debitos(conta("522120301"), f) - s.creditos(conta("522190400"), f);
        const Currency empenhado = s.credoras(empenhadas, x);
        v[0] = inicial;
        v[1] = atualizada;
        v[2] = empenhado;
        v[3] = s.credoras(liquidadas, x);
        v[4] = s.credoras(conta("622130400"), x);
        v[5] = atualizada - empenhado;
        q.inserir("02", chave, descricao, v, alimenta);
    };
    q.zerarTotais();
    padrao("3000000000", "Despesas Correntes (VIII)", ref(1, 1, {"3"}), nd(1, 1, {"3"}), true);
    padrao("3100000000", "   Pessoal e Encargos Sociais", ref(1, 2, {"31"}), nd(1, 2, {"31"}));
    padrao("3200000000", "   Juros e Encargos da Dívida", ref(1, 2, {"32"}), nd(1, 2, {"32"}));
    padrao("3300000000", "   Outras Despesas Correntes", ref(1, 2, {"33"}), nd(1, 2, {"33"}));
    padrao("4000000000", "Despesas de Capital (IX)", ref(1, 1, {"4"}), nd(1, 1, {"4"}), true);
    padrao("4400000000", "   Investimentos", ref(1, 2, {"44"}), nd(1, 2, {"44"}));
    padrao("4500000000", "   Inversões Financeiras", ref(1, 2, {"45"}), nd(1, 2, {"45"}));
    padrao("4600000000", "   Amortização da Dívida", ref(1, 2, {"46"}), nd(1, 2, {"46"}));
    // The function and subfunction code separates the two reserves: in 99999 the three characters
    // from the third on are 999, in 99997 they are 997. The query returns that code just for
    // natures beginning with 99, so an fs filter cannot work on other rows.
    padrao("9990000000", "Reserva de Contigência (X)", e(fs(3, 3, {"999"}), nd(1, 6, {"999999"})),
           e(nd(1, 2, {"99"}), fs(1, 10, {"99999"})), true);
    q.inserir("02", "TOTAL XI", "SUBTOTAL DAS DESPESAS (XI) = (VIII + IX + X)", q.totais({1, 2, 3, 4, 5, 6}));
    const Valores zeros{Currency(), Currency(), Currency(), Currency(), Currency(), Currency()};
    // Zeros instead of empty columns, so these rows print figures; XIII ends up equal to XI.
    q.inserir("02", "A.D.R. XII", "Amortização da Dívida/Refinanciamento (XII)", zeros, true);
    q.inserir("02", "A.D.I.", "   Amortização da Dívida Interna", zeros);
    q.inserir("02", "D.M.I.", "      Dívida Mobiliária", zeros);
    q.inserir("02", "O.D.I.", "      Outras Dívidas", zeros);
    q.inserir("02", "A.D.E.", "   Amortização da Dívida Externa", zeros);
    q.inserir("02", "D.M.E", "      Dívida Mobiliária", zeros);
    q.inserir("02", "O.D.E.", "      Outras Dívidas", zeros);
    q.inserir("02", "TOTAL XIII", "SUBTOTAL COM REFINANCIAMENTO (XIII) = (XI + XII)", q.totais({1, 2, 3, 4, 5, 6}));
    // Left empty for equilibrar, which fills it only when revenue exceeds commitments.
    q.inserir("02", "SUP XIV", "Superávit (XIV)");
    q.inserir("02", "TOTAL XV", "TOTAL (XV) = (XIII + XIV)", q.totais({1, 2, 3, 4, 5, 6}));
    // The RPPS reserve: appropriations of nature 999999 in subfunction 997,
    // which leaves the contingency reserve's (subfunction 999) out.
    padrao("9970000000", "Reserva do RPPS", e(nd(1, 6, {"999999"}), fs(3, 3, {"997"})),
           e(nd(1, 2, {"99"}), fs(1, 10, {"99997"})));
}

// The superávit or the déficit that makes TOTAL VII equal TOTAL XV in the
// realised revenue and committed expense columns.
void equilibrar(Quadros& q)
{
    // Works from V and XIII, the subtotals before déficit and superávit. With 900 realised and
    // 1000 committed, r is -100: DEF VI shows 100 and TOTAL VII rises to 1000. With the figures
    // swapped, SUP XIV shows 100 and TOTAL XV rises to 1000. When they are equal both rows stay
    // empty.
    const Currency r = q.linha(QStringLiteral("TOTAL V")).valores[4].value_or(Currency()) -
                       q.linha(QStringLiteral("TOTAL XIII")).valores[2].value_or(Currency());
    if (r > Currency()) {
        q.linha(QStringLiteral("SUP XIV")).valores[2] = r;
        auto& total = q.linha(QStringLiteral("TOTAL XV")).valores[2];
        total = total.value_or(Currency()) + r;
    } else if (r < Currency()) {
        q.linha(QStringLiteral("DEF VI")).valores[4] = -r;
        auto& total = q.linha(QStringLiteral("TOTAL VII")).valores[4];
        // r is negative here, so subtracting it adds the déficit.
        total = total.value_or(Currency()) - r;
    }
}

void restosAPagar(Quadros& q)
{
    const SomasDiario& s = q.s;
    // f looks at the fifth and sixth characters of the classification, where restos a pagar carry
    // the expense category, and x at the nature, used for settlement and payment. Inscriptions of
    // 100 and 400, less 150 paid and 50 cancelled, leave 300. The settled column includes what was
    // paid and is not part of that balance.
    auto naoProcessados = [&](const char* chave, const char* descricao, const Filtro& f, const Filtro& x,
                              bool alimenta = false) {
        Valores v;
        v[0] = s.debitos(conta("531200000"), f);
        v[1] = s.debitos(conta("531100000"), f);
        v[2] = s.credoras(contas({"631300000", "631400000"}), x);
        v[3] = s.credoras(conta("631400000"), x);
        v[4] = s.creditos(conta("631990000"), f);
        v[5] = *v[0] + *v[1] - *v[3] - *v[4];
        q.inserir("03", chave, descricao, v, alimenta);
    };
    // There is no settled column in this group, so VALOR03 stays null and the total row below
    // skips column 3; asking for it would print a zero.
    auto processados = [&](const char* chave, const char* descricao, const Filtro& f, bool alimenta = false) {
        Valores v;
        v[0] = s.debitos(conta("532200000"), f);
        v[1] = s.debitos(conta("532100000"), f);
        v[3] = s.credoras(conta("632200000"), f);
        v[4] = s.creditos(conta("632990000"), f);
        v[5] = *v[0] + *v[1] - *v[3] - *v[4];
        q.inserir("04", chave, descricao, v, alimenta);
    };
    q.zerarTotais();
    naoProcessados("RPNP300000", "Despesas Correntes", ref(5, 1, {"3"}), nd(1, 1, {"3"}), true);
    naoProcessados("RPNP310000", "   Pessoal e encargos Sociais", ref(5, 2, {"31"}), nd(1, 2, {"31"}));
    naoProcessados("RPNP320000", "   Juros e encargos da Dívida", ref(5, 2, {"32"}), nd(1, 2, {"32"}));
    naoProcessados("RPNP330000", "   Outras Despesas Correntes", ref(5, 2, {"33"}), nd(1, 2, {"33"}));
    naoProcessados("RPNP400000", "Despesas de Capital", ref(5, 1, {"4"}), nd(1, 1, {"4"}), true);
    naoProcessados("RPNP440000", "   Investimentos", ref(5, 2, {"44"}), nd(1, 2, {"44"}));
    naoProcessados("RPNP450000", "   Inversões Financeiras", ref(5, 2, {"45"}), nd(1, 2, {"45"}));
    naoProcessados("RPNP460000", "   Amortização da Dívida", ref(5, 2, {"46"}), nd(1, 2, {"46"}));
    q.inserir("03", "TOTALRPNP", "TOTAL", q.totais({1, 2, 3, 4, 5, 6}));
    // The two groups have separate totals; without this reset TOTALRPP would include the rows of
    // group 03.
    q.zerarTotais();
    processados("RPP3000000", "Despesas Correntes", ref(5, 1, {"3"}), true);
    processados("RPP3100000", "   Pessoal e encargos Sociais", ref(5, 2, {"31"}));
    processados("RPP3200000", "   Juros e encargos da Dívida", ref(5, 2, {"32"}));
    processados("RPP3300000", "   Outras Despesas Correntes", ref(5, 2, {"33"}));
    processados("RPP4000000", "Despesas de Capital", ref(5, 1, {"4"}), true);
    processados("RPP4400000", "   Investimentos", ref(5, 2, {"44"}));
    processados("RPP4500000", "   Inversões Financeiras", ref(5, 2, {"45"}));
    processados("RPP4600000", "   Amortização da Dívida", ref(5, 2, {"46"}));
    q.inserir("04", "TOTALRPP", "TOTAL", q.totais({1, 2, 4, 5, 6}));
}

} // namespace

std::vector<LinhaDemonstracao> GerarBalancoOrcamentarioDCASP(ContextoDemonstracao& c)
{
    const Currency superavit = superavitDisponivel(c.banco);
    // The sums hold just the accounts named in the query, so a row that needs a new account also
    // needs it added there. Declared before q, which keeps a reference to it.
    const SomasDiario s = lerSomasDiario(&c.banco, kSqlDiario, c.competencia.mmaaaa(), c.unidades, c.consultas);
    Quadros q(s);
    receitas(q, superavit);
    c.etapa(QStringLiteral("receitas"));
    despesas(q);
    c.etapa(QStringLiteral("despesas"));
    // Needs the total rows of receitas and despesas; run earlier, it would throw on a missing row.
    equilibrar(q);
    restosAPagar(q);
    c.etapa(QStringLiteral("restos"));
    // A member of a local object is not moved implicitly on return, so the move is spelled out to
    // avoid copying the rows.
    return std::move(q.linhas);
}

} // namespace tavrin
