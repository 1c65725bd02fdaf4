/*
 * Builds the rows of a financial balance for the current and the previous year from the accounting
 * journal. One query per year condenses the journal into GrupoBF records, and the amounts are then
 * worked out from those groups, picked by small predicates on account, side, movement and period.
 * Construtor runs the sections in a fixed order: the budget section resets the totals and works
 * out the estimate that the extra-budget section adds, and the closing row prints the totals
 * gathered on the way. Without a previous-year database its groups stay empty and its amounts come
 * out as zero.
 */
#include "statements/dcasp/BalancoFinanceiro.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace tavrin {

namespace {

using Valores = std::array<std::optional<Currency>, 6>;

// One group of the year's journal lines: account, side, kind, movement,
// period and what the rows filter on. The bank account, the extra-budget
// account and the year of the restos a pagar are kept only on the
// accounts whose rows read them.
struct GrupoBF {
    QString conta;
    // 1 is the debit side and 2 the credit side, so 3 - dc gives the opposite one.
    int dc = 0;
    int tipo = 0;
    int tpMovimento = 0;
    int periodo = 0;               // 0 the opening month, 1 a month of the year, 2 before the opening
    // Null is kept apart from a blank source: the source filters reject a group without one, which
    // is how it reaches Vinculada by negation.
    std::optional<QString> fonte;  // substring(MSC_FR from 2 for 3)
    // The bank account decides when it is found, and the extra account is looked at only when it
    // is not. The comparisons are strict, so a group of exactly 20000 sets neither flag.
    bool legislativo = false;      // the line's bank or extra account is of the legislature
    bool executivo = false;        // ... of the executive
    QString pcontas, pcontasExtra; // empty when null or not read
    QString anoRP;                 // first four characters of REFERENCIA
    // Lets contasTransferencias find the first journal line of a bank account without going back
    // to the journal.
    std::optional<qint64> numero;  // the lowest NUMERO, on the transfer accounts
    Currency valor;
};

// These lists are pasted into the SQL as %1 and %2. The same prefixes are written again in the
// predicates below, so a prefix added there but not here finds no groups to sum.
constexpr auto kContasTransferencias = "('3511', '3512', '3571', '4511', '4512', '4571')";
constexpr auto kContasExtra = "('1132', '1138', '1212', '2188')";

// The whole year up to :fim in groups, in one pass over the journal: every
// list the statement prints comes from these groups too. The legislature /
// executive flags (the line's bank or extra account of group below or above
// 20000) are set only on the cash accounts (111...), the only ones whose
// rows split by power. A line between two bank accounts (a transfer from
// one bank to another) is its own account's, PCONTAS: counted for both
// powers it would vanish from each, and a bank-to-bank transfer between
// them would leave each power's cash off its banks by the amount moved.
// The transfer accounts keep their lowest NUMERO (the bank account's first
// line). The rows are those of the managing units
// (DA_UNIDADE 1), and the restos a pagar paid of every unit (the years of
// the restos listed are those of every unit).
const QString kSqlGrupos = QStringLiteral(R"(
select CONTABIL, DC, TIPO, TPMOVIMENTO, PERIODO, FONTE, LEGISLATIVO, EXECUTIVO, PCONTAS, PCONTAS_EXTRA, ANO_RP,
       DA_UNIDADE, sum(VALOR), min(NUMERO)
  from (select l.CONTABIL, l.DC, l.TIPO, l.TPMOVIMENTO,
               case when l.MMAA = :abertura then 0 when l.MMAA > :abertura then 1 else 2 end PERIODO,
               substring(l.MSC_FR from 2 for 3) FONTE,
               case when substring(l.CONTABIL from 1 for 3) = '111'
                     and (b.GRUPOPCASP < '20000' or b.CODIGO is null and x.GRUPOPCASP < '20000') then 1 else 0
                     end LEGISLATIVO,
               case when substring(l.CONTABIL from 1 for 3) = '111'
                     and (b.GRUPOPCASP > '20000' or b.CODIGO is null and x.GRUPOPCASP > '20000') then 1 else 0
                     end EXECUTIVO,
               case when substring(l.CONTABIL from 1 for 4) in %1 then l.PCONTAS end PCONTAS,
               case when substring(l.CONTABIL from 1 for 4) in %2 then l.PCONTAS_EXTRA end PCONTAS_EXTRA,
               case when substring(l.CONTABIL from 1 for 4) in ('6314', '6322') then substring(l.REFERENCIA from 1 for 4)
                    end ANO_RP,
               case when l.UND_GESTORA in (:unidades) then 1 else 0 end DA_UNIDADE,
               case when substring(l.CONTABIL from 1 for 4) in %1 then l.NUMERO end NUMERO,
               l.VALOR
          from TBLANCONTABIL l
          left join TBPCONTAS b on b.CODIGO = l.PCONTAS and b.TIPOCONTA = '1'
          left join TBPCONTAS x on x.CODIGO = l.PCONTAS_EXTRA and x.TIPOCONTA = '1'
         where l.MMAA <= :fim
           and (l.UND_GESTORA in (:unidades) or substring(l.CONTABIL from 1 for 4) in ('6314', '6322'))
           and (substring(l.CONTABIL from 1 for 3) = '111' or l.CONTABIL = '621200000'
                or substring(l.CONTABIL from 1 for 4) in ('6213', '5317', '5327', '6314', '6322', '1135')
                or substring(l.CONTABIL from 1 for 4) in %1 or substring(l.CONTABIL from 1 for 4) in %2
                or substring(l.CONTABIL from 1 for 5) = '62213' or substring(l.CONTABIL from 1 for 7) = '1212106'))
 group by CONTABIL, DC, TIPO, TPMOVIMENTO, PERIODO, FONTE, LEGISLATIVO, EXECUTIVO, PCONTAS, PCONTAS_EXTRA, ANO_RP,
       DA_UNIDADE)")
                               .arg(QLatin1String(kContasTransferencias), QLatin1String(kContasExtra));

// These three texts are captions, not exceptions: a row whose account is not found in the chart is
// still written, with one of them in place of the name.
const QString kErroContaPCASP = QStringLiteral("Erro no parametro de localização da Conta no PCASP");
const QString kErroContaPlano = QStringLiteral("Erro na localização da Conta no Plano de Contas");
const QString kErroCodigoAnterior = QStringLiteral("Código do exercício anterior não relacionado no Plano de Contas");

// Trims the right side only, so that padded codes compare equal to plain ones while leading blanks
// stay significant.
QString semBrancosFinais(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// Null and all-blank values both end up empty, so callers need just an isEmpty() test.
QString texto(const db::Value& v)
{
    return v.isNull() ? QString() : semBrancosFinais(v.asString());
}

// One year of the statement: its bounds, its journal groups.
struct AnoBalanco {
    // With a null database lerGrupos returns early, and the sums over the empty vectors give zero.
    db::Database* banco = nullptr; // null: the year is not there
    QString fim;                   // MMAAAA of the last month read
    QString abertura;              // "00" + the year
    std::vector<GrupoBF> grupos;   // of the managing units
    // Read by anosRestos alone, to list years; somar does not touch it, so these groups bring no
    // amounts into the statement.
    std::vector<GrupoBF> outras;   // the restos a pagar paid of the other units
};

// Binds :fim, :abertura and (when asked) :unidades.
void bindComuns(db::Query& q, const AnoBalanco& a, const QStringList& unidades, bool comAbertura,
                bool comUnidades = true)
{
    q.bind(QStringLiteral("fim"), a.fim);
    if (comAbertura)
        q.bind(QStringLiteral("abertura"), a.abertura);
    // The previous year is filtered by the same unit codes as the current one, since both readings
    // receive the same list.
    if (comUnidades) {
        std::vector<db::Value> codigos;
        for (const QString& u : unidades)
            codigos.emplace_back(u);
        q.bindList(QStringLiteral("unidades"), std::move(codigos));
    }
}

// Fills one year's groups with a single query. The fields are taken by position, so the order here
// must follow the select list: a column inserted in the SQL shifts the indexes after it.
void lerGrupos(AnoBalanco& a, ContextoDemonstracao& c)
{
    if (!a.banco)
        return;
    db::Query q(*a.banco);
    q.setSql(kSqlGrupos);
    bindComuns(q, a, c.unidades, true);
    q.open();
    ++c.consultas;
    for (const auto& r : q.rows()) {
        GrupoBF g;
        g.conta = texto(r[0]);
        g.dc = r[1].asInt();
        g.tipo = r[2].asInt();
        g.tpMovimento = r[3].asInt();
        g.periodo = r[4].asInt();
        // A null source must stay unset; turning it into an empty text would lose the difference
        // the optional keeps.
        if (!r[5].isNull())
            g.fonte = r[5].asString();
        g.legislativo = r[6].asInt() == 1;
        g.executivo = r[7].asInt() == 1;
        g.pcontas = texto(r[8]);
        g.pcontasExtra = texto(r[9]);
        g.anoRP = texto(r[10]);
        g.valor = r[12].asCurrency();
        if (!r[13].isNull())
            g.numero = r[13].asInteger();
        (r[11].asInt() == 1 ? a.grupos : a.outras).push_back(std::move(g));
    }
}

using Condicao = std::function<bool(const GrupoBF&)>;

// Adds the stored values without giving them a sign. Callers obtain a balance by subtracting two
// calls that differ in the side they accept, and a year without groups gives zero.
Currency somar(const AnoBalanco& a, const Condicao& f)
{
    Currency total;
    for (const GrupoBF& g : a.grupos)
        if (f(g))
            total += g.valor;
    return total;
}

// True when the first n characters of the account equal one of the codes, so n must be the length
// of the codes passed: with n = 4, "6213" matches 621310000, while a five-digit code would match
// no account.
bool inicio(const GrupoBF& g, int n, std::initializer_list<const char*> codigos)
{
    const QStringView p = QStringView(g.conta).left(n);
    for (const char* c : codigos)
        if (p == QLatin1String(c))
            return true;
    return false;
}

// The account conditions of the fixed rows.
bool receita(const GrupoBF& g)
{
    return g.conta == QLatin1String("621200000");
}
// Deductions grow on the debit side, the reverse of the revenue they reduce; receitaLiquida
// subtracts accordingly.
bool deducao(const GrupoBF& g)
{
    return inicio(g, 4, {"6213"});
}
// The prefix takes in 622130400, the account orcamentario reads separately as paid, so committed
// includes paid.
bool empenho(const GrupoBF& g)
{
    return inicio(g, 5, {"62213"});
}
// The 4512202 accounts are cut out of the 4512 prefix. contasTransferencias repeats the exclusion,
// which keeps them out of the detail rows too.
bool transferenciaRecebida(const GrupoBF& g)
{
    return inicio(g, 4, {"4511", "4512", "4571"}) && !inicio(g, 7, {"4512202"});
}
bool transferenciaConcedida(const GrupoBF& g)
{
    return inicio(g, 4, {"3511", "3512", "3571"}) && !inicio(g, 7, {"3512202"});
}
bool extraGrupo(const GrupoBF& g)
{
    return inicio(g, 4, {"1132", "1138", "1212", "2188"});
}
// Drops 113829900 when the line names no extra account, but keeps it when one is named.
// contasExtraDoAno reaches the same result by requiring a named account.
bool extra(const GrupoBF& g)
{
    return extraGrupo(g) && !(g.conta == QLatin1String("113829900") && g.pcontasExtra.isEmpty());
}
bool caixa(const GrupoBF& g)
{
    return g.conta == QLatin1String("111110100") || g.conta == QLatin1String("111210100");
}
bool caixaEquivalentes(const GrupoBF& g)
{
    return inicio(g, 3, {"111"});
}
// Defined as the rest of 111 after caixa, so that Caixa and Banco add up to Caixa e Equivalentes
// for whichever accounts the journal brings.
bool banco(const GrupoBF& g)
{
    return caixaEquivalentes(g) && !caixa(g);
}
bool depositosVinculados(const GrupoBF& g)
{
    return inicio(g, 4, {"1135"}) || inicio(g, 7, {"1212106"});
}
// The two parts share no account prefix, so no group is counted twice and their rows add up to the
// balance row.
bool disponivel(const GrupoBF& g)
{
    return caixaEquivalentes(g) || depositosVinculados(g);
}
// Leaves out the opening month as well as anything before it.
bool doAno(const GrupoBF& g)
{
    return g.periodo == 1;
}
bool abertura(const GrupoBF& g)
{
    return g.periodo == 0;
}

// The resource filters of the budget rows, on substring(MSC_FR from 2 for 3).
// A line without a source is "Vinculada", so that Ordinária and Vinculada
// add up to the row above them.
using FiltroFonte = std::function<bool(const GrupoBF&)>;
// The codes are copied into the lambda because the filter outlives the call. A group without a
// source fails the test, and trailing blanks in the source are ignored.
FiltroFonte fonteEm(std::initializer_list<const char*> codigos)
{
    QStringList l;
    for (const char* c : codigos)
        l << QString::fromLatin1(c);
    return [l](const GrupoBF& g) { return g.fonte && l.contains(semBrancosFinais(*g.fonte)); };
}
// Looks at the first character alone: "1" accepts 101 and 190 alike.
FiltroFonte primeiroDigito(std::initializer_list<const char*> digitos)
{
    QStringList l;
    for (const char* c : digitos)
        l << QString::fromLatin1(c);
    return [l](const GrupoBF& g) { return g.fonte && l.contains(g.fonte->left(1)); };
}

// The chart of the current exercise: accounts by code and by previous code.
struct Conta {
    // codigoAnterior is the account's code in the previous exercise. It links the two years, since
    // the journal of the previous year names accounts by their old codes.
    QString codigo, codigoAnterior, legenda;
};
struct Plano {
    QHash<QString, Conta> porCodigo;
    QHash<QString, Conta> porCodigoAnterior; // the first account (lowest code) of each previous code
};

// Reads the chart from the current database only; the accounts of the previous year are reached
// through their previous code.
Plano lerPlano(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select CODIGO, COD_EXERCANT, DESCRICAO from TBPCONTAS order by CODIGO"));
    q.open();
    Plano p;
    for (const auto& r : q.rows()) {
        Conta c{texto(r[0]), texto(r[1]), legendaContaBalancoFinanceiro(r[2].asString())};
        p.porCodigo.insert(c.codigo, c);
        // Keeping the first account seen gives the lowest code only because the query orders by
        // CODIGO.
        if (!c.codigoAnterior.isEmpty() && !p.porCodigoAnterior.contains(c.codigoAnterior))
            p.porCodigoAnterior.insert(c.codigoAnterior, c);
    }
    return p;
}

// The years of the restos a pagar of account `conta` (6314 or 6322) paid in
// the year, of every managing unit, in order.
QStringList anosRestos(const AnoBalanco& a, const QString& conta)
{
    // The set sorts the years and removes repeats. Because outras is scanned too, a year paid only
    // by other units is listed as well, and its row then shows zero for the chosen ones.
    std::set<QString> anos;
    for (const auto* grupos : {&a.grupos, &a.outras})
        for (const GrupoBF& g : *grupos)
            if (QStringView(g.conta).left(4) == conta && g.periodo == 1 && !g.anoRP.isEmpty())
                anos.insert(g.anoRP);
    return {anos.begin(), anos.end()};
}

// The extra-budget accounts moved in the year, in order. The receivable a
// transfer from the other transfers received debits and credits at once
// (113829900, naming no account of the chart) is no extra-budget movement.
QStringList contasExtraDoAno(const AnoBalanco& a)
{
    // Going through int sorts by number, 9 before 10, and writes the codes back as plain digits.
    // They are compared as text later on, so codes are expected without leading zeros.
    std::set<int> contas;
    for (const GrupoBF& g : a.grupos)
        if (extraGrupo(g) && !g.pcontasExtra.isEmpty() && g.periodo == 1 && g.tpMovimento < 3)
            contas.insert(g.pcontasExtra.toInt());
    QStringList r;
    for (int c : contas)
        r << QString::number(c);
    return r;
}

// Holds the state the sections share while the rows are appended in print order. It serves a
// single run, because construir moves the rows out, and it refers to the caller's context, which
// must outlive it.
class Construtor {
public:
    explicit Construtor(ContextoDemonstracao& c) : c_(c)
    {
        // The current year stops at the competência, while the previous one is read through
        // December. For March 2021 the previous bounds are "122020" and "002020".
        const int ano = c.competencia.ano();
        atual_ = {&c.banco, c.competencia.mmaaaa(), QStringLiteral("00%1").arg(ano), {}};
        anterior_ = {c.anterior, QStringLiteral("12%1").arg(ano - 1), QStringLiteral("00%1").arg(ano - 1), {}};
    }

    std::vector<LinhaDemonstracao> construir()
    {
        // Both years and the chart must be loaded before the first section, since the formulas
        // read nothing but these members.
        lerGrupos(atual_, c_);
        lerGrupos(anterior_, c_);
        c_.etapa(QStringLiteral("Diario"));
        plano_ = lerPlano(c_.banco);
        orcamentario();
        c_.etapa(QStringLiteral("Orcamentario"));
        transferencias();
        c_.etapa(QStringLiteral("Transferencias"));
        extraorcamentario();
        c_.etapa(QStringLiteral("Extraorcamentario"));
        saldos();
        c_.etapa(QStringLiteral("Saldos"));
        // Comes last because totais_ is complete only after saldos has fed it. Four rows feed it:
        // RDO, RDT, RD EXTRA and SALDO A-S.
        linha("TOTAL", "TOTAL (V) = (I+II+III+IV)", "TOTAL (X) = (VI+VII+VIII+IX)", 0,
              {totais_[0], totais_[1], totais_[2], totais_[3]});
        return std::move(linhas_);
    }

private:
    // A row of both years: the same formula on each year's groups.
    using Formula = std::function<Currency(const AnoBalanco&)>;

    // Writes one row; when alimenta is set, its first four values also go into the totals, an
    // unset value counting as zero. Breakdown rows leave it off, otherwise their amounts would be
    // counted again on top of the row they detail.
    void linha(const char* chave, const QString& esquerda, const QString& direita, int brancos, const Valores& v,
               bool alimenta = false, const QString& referencia2 = {})
    {
        LinhaDemonstracao l;
        l.tipo = QStringLiteral("01");
        l.referencia1 = QString::fromLatin1(chave);
        l.desc1 = QString(brancos, QLatin1Char(' ')) + esquerda;
        l.desc2 = QString(brancos, QLatin1Char(' ')) + direita;
        l.valores = v;
        // referencia2 is left untouched when there is no key to store.
        if (!referencia2.isEmpty())
            l.referencia2 = referencia2;
        linhas_.push_back(std::move(l));
        if (alimenta)
            for (int k = 0; k < 4; ++k)
                totais_[k] += v[k].value_or(Currency());
    }
    // Takes literals, which are UTF-8 because of the accents, and hands them to the overload
    // above.
    void linha(const char* chave, const char* esquerda, const char* direita, int brancos, const Valores& v,
               bool alimenta = false)
    {
        linha(chave, QString::fromUtf8(esquerda), QString::fromUtf8(direita), brancos, v, alimenta);
    }
    // Fixes the column order used throughout: left current, left previous, right current, right
    // previous. The last two of the six values stay unset.
    Valores dosDois(const Formula& esquerda, const Formula& direita) const
    {
        return {esquerda(atual_), esquerda(anterior_), direita(atual_), direita(anterior_)};
    }

    void orcamentario()
    {
        // The reset sits in this section, so it has to run before the others that add to the
        // totals.
        totais_ = {};
        // Revenue is credits less debits, deductions are debits less credits, and the result is
        // their difference. With 1000 credited, 100 debited back, 200 deducted and 50 of that
        // returned, it is 900 - 150 = 750.
        auto receitaLiquida = [](const FiltroFonte& f) {
            return [f](const AnoBalanco& a) {
                const Currency rec = somar(a, [&](const GrupoBF& g) { return receita(g) && f(g) && g.dc == 2; }) -
                                     somar(a, [&](const GrupoBF& g) { return receita(g) && f(g) && g.dc != 2; });
                const Currency ded = somar(a, [&](const GrupoBF& g) { return deducao(g) && f(g) && g.dc == 1; }) -
                                     somar(a, [&](const GrupoBF& g) { return deducao(g) && f(g) && g.dc != 1; });
                return rec - ded;
            };
        };
        // The inner lambda copies the filter because the formula is called after this one has
        // returned.
        auto empenhado = [](const FiltroFonte& f) {
            return [f](const AnoBalanco& a) {
                return somar(a, [&](const GrupoBF& g) { return empenho(g) && f(g) && g.dc == 2; }) -
                       somar(a, [&](const GrupoBF& g) { return empenho(g) && f(g) && g.dc != 2; });
            };
        };
        const FiltroFonte todas = [](const GrupoBF&) { return true; };
        const Valores rdo = dosDois(receitaLiquida(todas), empenhado(todas));
        linha("RDO", "RECEITA ORÇAMENTÁRIA (I)", "DESPESA ORÇAMENTÁRIA (VI)", 0, rdo, true);
        // The balance of the paid account, current year only, as the estimate concerns no other
        // year.
        const Currency pago =
            somar(atual_, [](const GrupoBF& g) { return g.conta == QLatin1String("622130400") && g.dc == 2; }) -
            somar(atual_, [](const GrupoBF& g) { return g.conta == QLatin1String("622130400") && g.dc != 2; });
        // rdo[2] is the committed amount of the current year, set by dosDois. With 800 committed
        // and 600 paid in March, 200 is kept for extraorcamentario.
        inscricaoEstimada_ = InscricaoRPEstimada(c_.competencia, *rdo[2], pago);

        const FiltroFonte ordinaria = fonteEm({"001", "090"});
        // Written as the negation of ordinaria so that a group falls in exactly one of the two,
        // whatever its source.
        const FiltroFonte vinculada = [ordinaria](const GrupoBF& g) { return !ordinaria(g); };
        struct Quebra {
            const char* chave;
            const char* legenda;
            int brancos;
            FiltroFonte f;
        };
        // The six deeper rows need not add up to Vinculada: a group without a source, or with
        // source 440, is counted there but matches none of them.
        const Quebra quebras[] = {
            {"RDO-ORD", "Ordinária", 4, ordinaria},
            {"RDO-VIN", "Vinculada", 4, vinculada},
            {"RDO-VIN_1", "Recursos Vinculados à Educação", 8, primeiroDigito({"1"})},
            {"RDO-VIN_2", "Recursos Vinculados à Saúde", 8, primeiroDigito({"2"})},
            {"RDO-VIN_3", "Recursos Vinculados à Previdência Social - RPPS", 8, fonteEm({"410", "420", "430"})},
            {"RDO-VIN_4", "Recursos Vinculados à Previdência Social - RGPS", 8, fonteEm({"450"})},
            {"RDO-VIN_5", "Recursos Vinculados à Assistência Social", 8, primeiroDigito({"3"})},
            {"RDO-VIN_6", "Outras Destinações de Recursos", 8, primeiroDigito({"5", "6", "7", "8", "9"})},
        };
        for (const Quebra& q : quebras)
            linha(q.chave, q.legenda, q.legenda, q.brancos, dosDois(receitaLiquida(q.f), empenhado(q.f)));
    }

    void transferencias()
    {
        // positivo names the side that increases the balance: credit for transfers received, debit
        // for those granted. Only movement 2 counts here and in the detail rows.
        auto saldo = [](const Condicao& conta, int positivo) {
            return [conta, positivo](const AnoBalanco& a) {
                return somar(a, [&](const GrupoBF& g) { return conta(g) && g.tpMovimento == 2 && g.dc == positivo; }) -
                       somar(a,
                             [&](const GrupoBF& g) { return conta(g) && g.tpMovimento == 2 && g.dc == 3 - positivo; });
            };
        };
        linha("RDT", "TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS (II)", "TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS (VII)", 0,
              dosDois(saldo(transferenciaRecebida, 2), saldo(transferenciaConcedida, 1)), true);

        // One row per bank account, on the side of its first journal line.
        auto valor = [](const AnoBalanco& a, const QString& conta, const QString& pcontas, bool recebida) {
            // The account must match in full, so a bank account's row shows just what was posted
            // to the account of its first line, not to its other transfer accounts.
            const int positivo = recebida ? 2 : 1;
            auto da = [&](int dc) {
                return somar(a, [&](const GrupoBF& g) {
                    return g.conta == conta && g.dc == dc && g.tpMovimento == 2 && g.pcontas == pcontas;
                });
            };
            return da(positivo) - da(3 - positivo);
        };
        // Two prefixes are enough, because contasTransferencias returns accounts of the 35 and 45
        // families only; whatever is not received was granted.
        auto recebida = [](const QString& conta) {
            return conta.startsWith(QLatin1String("451")) || conta.startsWith(QLatin1String("457"));
        };
        // Collects the previous-year codes already printed, so that the second loop adds only bank
        // accounts that moved in the previous year alone.
        QSet<QString> chaves;
        for (const auto& [pcontas, conta] : contasTransferencias(atual_)) {
            const auto i = plano_.porCodigo.constFind(pcontas);
            // A bank account missing from the chart still gets its row, with the error caption,
            // and "0" then serves as its code in both years.
            const bool achada = i != plano_.porCodigo.cend();
            const QString codigo = achada ? i->codigo : QStringLiteral("0");
            const QString anterior = achada ? i->codigoAnterior : QStringLiteral("0");
            const QString legenda = achada ? i->legenda : kErroContaPCASP;
            const bool r = recebida(conta);
            Valores v;
            // Only the two columns of the row's side are set; the other side stays unset, not
            // zero.
            v[r ? 0 : 2] = valor(atual_, conta, codigo, r);
            // The previous amount is looked up under the old code but on the same journal account.
            // If bank account 50 was 40 last year, this sums last year's lines of 40.
            v[r ? 1 : 3] = valor(anterior_, conta, anterior, r);
            linhaDetalhe("RDT-DETAL", legenda, r, v, anterior);
            chaves.insert(anterior);
        }
        for (const auto& [pcontas, conta] : contasTransferencias(anterior_)) {
            if (chaves.contains(pcontas))
                continue;
            chaves.insert(pcontas);
            const auto i = plano_.porCodigoAnterior.constFind(pcontas);
            const QString legenda = i != plano_.porCodigoAnterior.cend() ? i->legenda : kErroContaPlano;
            const bool r = recebida(conta);
            Valores v;
            // An explicit zero shows that the account had nothing this year, unlike the unset
            // values across the row.
            v[r ? 0 : 2] = Currency();
            v[r ? 1 : 3] = valor(anterior_, conta, pcontas, r);
            linhaDetalhe("RDT-DETAL", legenda, r, v, pcontas);
        }
    }

    // A bank-account row: the caption on its side, a dash on the other.
    void linhaDetalhe(const char* chave, const QString& legenda, bool esquerda, const Valores& v,
                      const QString& referencia2)
    {
        // The indent is put in here and linha gets no blanks, so that the dash and the caption
        // line up on both sides.
        const QString quatro(4, QLatin1Char(' '));
        const QString traco = quatro + QLatin1Char('-');
        linha(chave, esquerda ? quatro + legenda : traco, esquerda ? traco : quatro + legenda, 0, v, false,
              referencia2);
    }

    // The bank accounts of the transfers, each with the account of its
    // first journal line (the lowest NUMERO; the lowest account among lines
    // sharing it), in order of the bank account.
    static std::vector<std::pair<QString, QString>> contasTransferencias(const AnoBalanco& a)
    {
        // Keyed by number, which gives the numeric order of the rows.
        std::map<int, std::pair<qint64, QString>> primeiras;
        for (const GrupoBF& g : a.grupos) {
            if (g.pcontas.isEmpty() || !g.numero || !inicio(g, 4, {"3511", "3512", "3571", "4511", "4512", "4571"}) ||
                inicio(g, 7, {"3512202", "4512202"}))
                continue;
            // The first group seen is stored, and a later one replaces it only if it comes earlier
            // in the journal.
            const auto [it, nova] = primeiras.try_emplace(g.pcontas.toInt(), *g.numero, g.conta);
            // The query has no order by, so the tie on NUMERO is settled by the lower account to
            // make the side of the row independent of reading order: of (7, 4511...) and (7,
            // 3511...), the second wins.
            if (!nova &&
                (*g.numero < it->second.first || (*g.numero == it->second.first && g.conta < it->second.second)))
                it->second = {*g.numero, g.conta};
        }
        std::vector<std::pair<QString, QString>> r;
        for (const auto& [pcontas, primeira] : primeiras)
            r.emplace_back(QString::number(pcontas), primeira.second);
        return r;
    }

    void extraorcamentario()
    {
        // December gets no estimate; in the other months it is added to the current year alone.
        const bool estimar = c_.competencia.mes() != 12;
        auto s = [](const AnoBalanco& a, const Condicao& f) { return somar(a, f); };
        // Receipts are type 1 credits less type 2 debits on the extra-budget accounts, plus the
        // inscriptions in 5317 and 5327, which enter without a test of side.
        const Formula recebimentos = [s](const AnoBalanco& a) {
            return s(a,
                     [](const GrupoBF& g) {
                         return extra(g) && g.dc == 2 && g.tipo == 1 && doAno(g) && g.tpMovimento < 3;
                     }) +
                   s(a,
                     [](const GrupoBF& g) {
                         return inicio(g, 4, {"5317", "5327"});
                     }) -
                   s(a, [](const GrupoBF& g) {
                       return extra(g) && g.dc == 1 && g.tipo == 2 && doAno(g) && g.tpMovimento < 3;
                   });
        };
        // The mirror of the receipts: type 1 debits less type 2 credits, plus the restos a pagar
        // paid, which are credits less debits.
        const Formula pagamentos = [s](const AnoBalanco& a) {
            return s(a,
                     [](const GrupoBF& g) {
                         return inicio(g, 4, {"6314", "6322"}) && g.dc == 2;
                     }) -
                   s(a,
                     [](const GrupoBF& g) {
                         return inicio(g, 4, {"6314", "6322"}) && g.dc == 1;
                     }) +
                   s(a,
                     [](const GrupoBF& g) {
                         return extra(g) && g.dc == 1 && g.tipo == 1 && doAno(g) && g.tpMovimento < 3;
                     }) -
                   s(a, [](const GrupoBF& g) {
                       return extra(g) && g.dc == 2 && g.tipo == 2 && doAno(g) && g.tpMovimento < 3;
                   });
        };
        Valores v = dosDois(recebimentos, pagamentos);
        // The value is present because dosDois sets the first four. The same estimate goes into
        // the RDE RPNP row below, so the heading and its detail grow by the same amount.
        if (estimar)
            *v[0] += inscricaoEstimada_;
        linha("RD EXTRA", "RECEBIMENTOS EXTRAORÇAMENTÁRIOS (III)", "PAGAMENTOS EXTRAORÇAMENTÁRIOS (VIII)", 0, v, true);

        restosAPagar("RDE RPNP", "RDE-RPNP-D", "5317", "6314", "Inscrição de Empenhos em R.P. Não Processados",
                     "Pagamentos de Restos a Pagar Não Processados", "R.P. Não Processados ",
                     estimar ? inscricaoEstimada_ : Currency());
        // No estimate here, since the whole of it is placed under the row above.
        restosAPagar("RDE RPP", "RDE-RPP-D", "5327", "6322", "Inscrição de Empenhos em R.P. Processados",
                     "Pagamentos de Restos a Pagar Processados", "R.P. Processados ", Currency());
        contasExtra();
    }

    // The row of one kind of restos a pagar and its rows per year of inscription.
    void restosAPagar(const char* chave, const char* chaveAno, const char* inscricao, const char* pagamento,
                      const char* esquerda, const char* direita, const char* legendaAno, Currency estimativa)
    {
        const QString insc = QString::fromLatin1(inscricao);
        const QString pag = QString::fromLatin1(pagamento);
        // A null year means no filter on the year, which gives the row's total; a given year
        // restricts the sum to its own lines.
        auto pagos = [pag](const QString& ano) {
            return [pag, ano](const AnoBalanco& a) {
                auto lado = [&](int dc) {
                    return somar(a, [&](const GrupoBF& g) {
                        return g.conta.startsWith(pag) && g.dc == dc && doAno(g) && (ano.isNull() || g.anoRP == ano);
                    });
                };
                return lado(2) - lado(1);
            };
        };
        // Inscriptions are summed whatever their side, within the months of the year.
        const Formula inscritos = [insc](const AnoBalanco& a) {
            return somar(a, [&](const GrupoBF& g) { return g.conta.startsWith(insc) && doAno(g); });
        };
        Valores v = dosDois(inscritos, pagos(QString()));
        *v[0] += estimativa;
        linha(chave, esquerda, direita, 4, v);

        const QString oito(8, QLatin1Char(' '));
        QSet<QString> anos;
        // Inscriptions are not split by year, so the left side prints a dash and has no values.
        // The year is also stored as referencia2.
        auto linhaAno = [&](const QString& ano, const Valores& valores) {
            linha(chaveAno, oito + QLatin1Char('-'), oito + QString::fromUtf8(legendaAno) + ano, 0, valores, false,
                  ano);
            anos.insert(ano);
        };
        for (const QString& ano : anosRestos(atual_, pag))
            if (!ano.isEmpty())
                linhaAno(ano, {std::nullopt, std::nullopt, pagos(ano)(atual_), pagos(ano)(anterior_)});
        // Years paid only in the previous exercise come after those of the current one, with zero
        // in the current column.
        for (const QString& ano : anosRestos(anterior_, pag))
            if (!ano.isEmpty() && !anos.contains(ano))
                linhaAno(ano, {std::nullopt, std::nullopt, Currency(), pagos(ano)(anterior_)});
    }

    // One row per extra-budget account, both sides.
    void contasExtra()
    {
        // dcPositivo picks the side of the statement: 2 for receipts, 1 for payments. With type 1
        // credits of 500 and type 2 debits of 80, the receipts are 420.
        auto lado = [](const AnoBalanco& a, const QString& pcontasExtra, int dcPositivo) {
            auto soma = [&](int dc, int tipo) {
                return somar(a, [&](const GrupoBF& g) {
                    return extraGrupo(g) && g.dc == dc && g.tipo == tipo && g.pcontasExtra == pcontasExtra &&
                           doAno(g) && g.tpMovimento < 3;
                });
            };
            return soma(dcPositivo, 1) - soma(3 - dcPositivo, 2);
        };
        const QString quatro(4, QLatin1Char(' '));
        QSet<QString> chaves;
        // Rows are keyed by the account's current code, so the second loop can tell which accounts
        // are already printed.
        auto inserir = [&](const QString& legenda, const Valores& v, const QString& chave) {
            linha("RDE-DETAL", quatro + legenda, quatro + legenda, 0, v, false, chave);
            chaves.insert(chave);
        };
        for (const QString& codigo : contasExtraDoAno(atual_)) {
            if (codigo.isEmpty())
                continue;
            const auto i = plano_.porCodigo.constFind(codigo);
            const bool achada = i != plano_.porCodigo.cend();
            const QString anterior = achada ? i->codigoAnterior : QStringLiteral("0");
            inserir(achada ? i->legenda : kErroContaPCASP,
                    {lado(atual_, codigo, 2), lado(anterior_, anterior, 2), lado(atual_, codigo, 1),
                     lado(anterior_, anterior, 1)},
                    codigo);
        }
        // Adds accounts that moved only in the previous year. The old code is turned into the
        // current one before the check, because chaves holds current codes.
        for (const QString& codigoAnterior : contasExtraDoAno(anterior_)) {
            if (codigoAnterior.isEmpty())
                continue;
            const auto i = plano_.porCodigoAnterior.constFind(codigoAnterior);
            const bool achada = i != plano_.porCodigoAnterior.cend();
            const QString chave = achada ? i->codigo : QStringLiteral("0");
            if (chaves.contains(chave))
                continue;
            inserir(achada ? i->legenda : kErroCodigoAnterior,
                    {Currency(), lado(anterior_, codigoAnterior, 2), Currency(), lado(anterior_, codigoAnterior, 1)},
                    chave);
        }
    }

    void saldos()
    {
        // Debit balances: at the opening (left) and at the end of the competência (right).
        auto saldo = [](const Condicao& f) {
            // Takes the opening month alone, so entries of the year do not alter the opening
            // balance.
            const Formula inicial = [f](const AnoBalanco& a) {
                return somar(a, [&](const GrupoBF& g) { return f(g) && abertura(g) && g.dc == 1; }) -
                       somar(a, [&](const GrupoBF& g) { return f(g) && abertura(g) && g.dc != 1; });
            };
            // Has no period test, so the opening is part of it. An opening debit of 1000 followed
            // by debits of 500 and credits of 300 gives 1000 at the left and 1200 at the right.
            const Formula encerramento = [f](const AnoBalanco& a) {
                return somar(a, [&](const GrupoBF& g) { return f(g) && g.dc == 1; }) -
                       somar(a, [&](const GrupoBF& g) { return f(g) && g.dc != 1; });
            };
            return std::pair{inicial, encerramento};
        };
        auto inserir = [&](const char* chave, const char* esquerda, const char* direita, int brancos, const Condicao& f,
                           bool alimenta = false) {
            const auto [inicial, encerramento] = saldo(f);
            linha(chave, esquerda, direita, brancos, dosDois(inicial, encerramento), alimenta);
        };
        // These wrap a condition with the power flag. The query sets the flags on 111 accounts
        // only, so they are of no use with depositosVinculados.
        auto leg = [](const Condicao& f) { return [f](const GrupoBF& g) { return f(g) && g.legislativo; }; };
        auto exe = [](const Condicao& f) { return [f](const GrupoBF& g) { return f(g) && g.executivo; }; };
        // The one balance row that feeds the totals; those after it split the same amount.
        inserir("SALDO A-S", "Saldo do Exercício Anterior (IV)", "Saldo para o Exercício Seginte (IX)", 0, disponivel,
                true);
        inserir("SALDO CEC", "Caixa e Equivalentes de Caixa", "Caixa e Equivalentes de Caixa", 4, caixaEquivalentes);
        inserir("SD LEGISLA", "Legislativo", "Legislativo", 8, leg(caixaEquivalentes));
        inserir("SD CAIXA L", "Caixa", "Caixa", 12, leg(caixa));
        inserir("SD BANCO L", "Banco", "Banco", 12, leg(banco));
        inserir("SD EXCUTIV", "Executivo", "Executivo", 8, exe(caixaEquivalentes));
        inserir("SD CAIXA E", "Caixa", "Caixa", 12, exe(caixa));
        inserir("SD BANCO E", "Banco", "Banco", 12, exe(banco));
        inserir("SALDO DRVV", "Depósito Restituíveis e Valores Vinculados",
                "Depósito Restituíveis e Valores Vinculados", 4, depositosVinculados);
    }

    ContextoDemonstracao& c_;
    AnoBalanco atual_, anterior_;
    Plano plano_;
    std::vector<LinhaDemonstracao> linhas_;
    // Same order as the first four values of a row: left current, left previous, right current,
    // right previous.
    std::array<Currency, 4> totais_{};
    // Written by orcamentario and read by extraorcamentario; it stays at zero if that order is
    // broken.
    Currency inscricaoEstimada_;
};

} // namespace

// Before December, what is committed and not yet paid stands for the restos a pagar still to be
// inscribed: 800 - 600 gives 200. In December the result is zero, whatever the amounts.
Currency InscricaoRPEstimada(const Competencia& competencia, Currency empenhado, Currency pago)
{
    return competencia.mes() == 12 ? Currency() : empenhado - pago;
}

// Captions under five characters are returned unchanged, so a short acronym such as "ISS" keeps
// its capitals. Longer ones keep the first character and lower the rest: "CAIXA GERAL" becomes
// "Caixa geral".
QString legendaContaBalancoFinanceiro(const QString& descricao)
{
    if (descricao.size() < 5)
        return descricao;
    // The locale is named so that the result does not vary with the machine's settings, and static
    // so that it is built once.
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return descricao.left(1) + brasil.toLower(descricao.mid(1));
}

// A fresh Construtor for each call gives it empty rows and totals.
std::vector<LinhaDemonstracao> GerarBalancoFinanceiroDCASP(ContextoDemonstracao& c)
{
    return Construtor(c).construir();
}

} // namespace tavrin
