/*
 * Turns journal entries into trial balance rows in TBREL_CONTABIL, in two stages. The first sums
 * the journal per account and managing unit and stores the raw debits and credits; the second
 * reads that stored report for the chosen units, works out signed balances, adds the synthetic
 * accounts and writes the consolidated report. The second stage therefore depends on the first
 * having run for the same year. Both stages collect their rows in memory and hand them to
 * gravarRelatorio, which replaces the whole report in one transaction. The SQL fragments and row
 * helpers in the balancete namespace fix the column order that the calculations index by position.
 */
#include "accounting/balancete/BalanceteContabil.h"

#include "accounting/balancete/LinhasBalancete.h"
#include "db/Query.h"
#include "shell/TdmAnoAnterior.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace tavrin {

using balancete::LinhaBalancete;

namespace {

// One row per account and managing unit, in that order.
const QString kSqlSaldosDiario = QStringLiteral(R"(
select l.CONTABIL, l.UND_GESTORA, %1
  from TBLANCONTABIL l
 where l.MMAA <= :fim and %2
 group by l.CONTABIL, l.UND_GESTORA
 order by l.CONTABIL, l.UND_GESTORA)");

const QString kSqlPlano = QStringLiteral(R"(select CODIGO, NATUREZA, DESCRICAO from TBCONTABIL_PCASP)");
const QString kSqlSinteticas = QStringLiteral(
    R"(select CODIGO, NATUREZA, DESCRICAO from TBCONTABIL_PCASP where ESCRITURACAO = 'N' order by CODIGO)");

// The journal balances of the units chosen, one row per account.
const QString kSqlAgrupado = QStringLiteral(R"(
select TIPO, REFERENCIA1, REFERENCIA2, DESC1, sum(VALOR01) S1, sum(VALOR02) S2, sum(VALOR03) S3, sum(VALOR04) S4,
       sum(VALOR05) S5, sum(VALOR06) S6
  from TBREL_CONTABIL
 where RELATORIO = :fonte and UND_GESTORA in (:unidades)
 group by TIPO, REFERENCIA1, REFERENCIA2, DESC1
 order by REFERENCIA1)");

// Filters by report number alone, so a rebuild replaces the rows of every operator and unit. That
// is why two rebuilds of the same report must not overlap.
const QString kSqlApagar = QStringLiteral(R"(delete from TBREL_CONTABIL where RELATORIO = :relatorio)");
const QString kSqlInserir = QStringLiteral(R"(
insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, SIT, REFERENCIA1, REFERENCIA2, DESC1, OPERADOR, UND_GESTORA,
                            NIVEL, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06)
values (:relatorio, :sequencia, :tipo, :sit, :referencia1, :referencia2, :desc1, :operador, :und_gestora, :nivel,
        :v1, :v2, :v3, :v4, :v5, :v6))");

// Contra-accounts: an account matches an entry it equals or begins with.
// The accumulated results (237) and the equity valuation adjustments (2341,
// 2342) are none: of either balance, they print their balance signed as the
// net equity's (credit positive, debit negative), so that class 2 sums to
// class 1.
const char* const kContasRedutoras[] = {
    // class 1
    "1129", "1139", "1149", "1159", "1169", "1211199", "1211299", "1211399", "1211499", "1211599", "1212199", "1213199",
    "1214199", "1128", "1228", "1229", "1237", "1238", "1239", "1248", "1249", "1259",
    // class 2
    "212110102", "212120102", "212130102", "212140102", "212150102", "2128", "2129", "2184197", "2184198", "222110102",
    "222120102", "222130102", "222140102", "222150102", "2228", "2229", "227210102", "227210103", "227210104",
    "227210105", "227210107", "227210199", "227210202", "227210203", "227210204", "227210206", "227210299", "227210302",
    "227210303", "227210304", "227210305", "227210307", "227210399", "227210402", "227210403", "227210404", "227210406",
    "227210499", "227210598", "2292", "2391", "2272105", "2392",
    // class 4
    "4112197", "4113197", "4121197", "4122197", "4131197", "4132197", "4133197", "4134197", "4211197", "4211297",
    "4211397", "4211497", "4211597", "4319", "4329", "4339", "4424197", "4622197", "4911199",
    // class 5
    "52112", "5212103", "5212104", "5212199", "52129", "522110209", "5221309", "522190109", "522190209", "5221904",
    "5221999", "5229103",
    // class 6
    "6211", "6213", "6218", "622210909", "622220909", "6228",
    // class 8
    "8211101", "8212202"};

// Cash accounts detailed by bank account, and the block of the RPPS
// single-account prefix, written once after its last posting account.
const QString kContaCaixa = QStringLiteral("111110100");
const QString kContaUnica = QStringLiteral("111110200");
const QString kPrefixoContaUnicaRpps = QStringLiteral("1111106");
const QString kContaDemaisFornecedores = QStringLiteral("213110199");

// These must include every length tamanhoPrefixoConta can return; a length missing here would
// leave its synthetic accounts without a sum, and they would drop out of the report.
constexpr int kTamanhosPrefixo[] = {1, 2, 3, 4, 5, 7, 9};

struct ContaPlano {
    QString natureza, descricao;
};

// Codes are trimmed so that the trimmed journal codes find them, and the nature because it is
// later compared with exactly "D". If a code occurs twice, the later row replaces the earlier one.
QHash<QString, ContaPlano> lerPlano(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(kSqlPlano);
    q.open();
    QHash<QString, ContaPlano> plano;
    for (const auto& r : q.rows())
        plano.insert(r[0].asString().trimmed(), {r[1].asString().trimmed(), r[2].asString()});
    return plano;
}

// The rows of 898 or 798 from the journal of `diario`, chart from `banco`.
std::vector<LinhaBalancete> saldosDiario(db::Database& diario, db::Database& banco, const QString& fim)
{
    // The chart comes from banco even when the journal is the previous year's, so old balances
    // carry the current year's natures and descriptions.
    const QHash<QString, ContaPlano> plano = lerPlano(banco);
    db::Query q(diario);
    q.setSql(balancete::sqlSaldosDiario());
    q.bind(QStringLiteral("fim"), fim);
    q.open();
    std::vector<LinhaBalancete> linhas;
    linhas.reserve(q.rows().size());
    for (const auto& r : q.rows()) {
        LinhaBalancete l;
        l.referencia1 = r[0].asString().trimmed();
        l.undGestora = r[1].asString();
        l.tipo = l.referencia1.left(1);
        l.sit = kSitContaEscrituracao;
        // An account missing from the chart keeps an empty nature and description.
        const ContaPlano c = plano.value(l.referencia1);
        l.referencia2 = c.natureza;
        l.desc1 = c.descricao;
        l.valores = balancete::lerSomas(r, 2);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::vector<db::Value> valoresLista(const QStringList& lista)
{
    std::vector<db::Value> v;
    v.reserve(lista.size());
    for (const QString& s : lista)
        v.emplace_back(s);
    return v;
}

// Tests all six columns, not just the closing balance: an account that opened at 0 and had 100 of
// debits and 100 of credits closes at 0 but is not zeroed, and still prints.
bool zerada(const ValoresBalancete& v)
{
    for (const Currency& c : v)
        if (c != Currency())
            return false;
    return true;
}

void somar(ValoresBalancete& total, const ValoresBalancete& parcela)
{
    for (std::size_t i = 0; i < total.size(); ++i)
        total[i] += parcela[i];
}

} // namespace

// Entries may overlap, as "2272105" covers every longer code that begins with it; only whether one
// matches counts, so their order has no effect.
bool contaRedutora(const QString& conta)
{
    for (const char* e : kContasRedutoras)
        if (conta.startsWith(QLatin1String(e)))
            return true;
    return false;
}

// Finds how many leading characters of a nine-digit code are significant, by trying the shortest
// length whose remaining positions are all zero. "111110000" gives 5 and "111110100" gives 7.
// Positions beyond the end of a short code count as zeros, so "11" gives 2.
int tamanhoPrefixoConta(const QString& codigo)
{
    auto zeros = [&codigo](int de) { // characters de..9 (1-based) all "0"
        for (int i = de - 1; i < 9; ++i)
            if (i < codigo.size() && codigo[i] != QLatin1Char('0'))
                return false;
        return true;
    };
    for (int n : {1, 2, 3, 4, 5})
        if (zeros(n + 1))
            return n;
    // Positions 6 and 7 form one level, as do 8 and 9, so 6 and 8 are never returned.
    return zeros(8) ? 7 : 9;
}

// Takes the six sums in the order of somasDiario and returns opening balance, month debits, month
// credits, year debits, year credits and current balance. With nature "D", an opening debit of 100
// and credit of 30 give 70, and year movements of 50 and 20 bring it to 100. Any other nature, an
// empty one included, counts as credit and gives -70 and -100 for the same sums.
ValoresBalancete valoresBalancete(const ValoresBalancete& s, const QString& natureza)
{
    const bool devedora = natureza == QLatin1String("D");
    const Currency inicial = devedora ? s[0] - s[1] : s[1] - s[0];
    // Starts from the year's movement, not the month's: s[2] and s[3] are already contained in
    // s[4] and s[5], and adding them would count the month twice.
    const Currency atual = devedora ? inicial + s[4] - s[5] : inicial + s[5] - s[4];
    return {inicial, s[2], s[3], s[4], s[5], atual};
}

void GerarBalanceteContabilExercicio(db::Database& banco, const Competencia& competencia, const QString& operador)
{
    // The rows are read before gravarRelatorio starts, so a failed read leaves the stored report
    // untouched.
    balancete::gravarRelatorio(banco, kRelatorioSaldosDiario, operador,
                               saldosDiario(banco, banco, competencia.mmaaaa()));
}

// Goes up to December of the year before, whatever the working month: any month of 2024 reads the
// journal to December 2023. A null or closed connection still reaches gravarRelatorio, with no
// rows, so figures from an earlier run are cleared.
void GerarBalanceteContabilExercicioAnterior(db::Database& banco, db::Database* anterior,
                                             const Competencia& competencia, const QString& operador)
{
    std::vector<LinhaBalancete> linhas;
    if (anterior && anterior->connected())
        linhas = saldosDiario(*anterior, banco, Competencia(12, competencia.ano() - 1).mmaaaa());
    balancete::gravarRelatorio(banco, kRelatorioSaldosDiarioAnterior, operador, linhas);
}

// Opens the year database itself and keeps it only for this call. Unlike balancetesAnteriores, it
// lets exceptions through to the caller.
void GerarBalanceteContabilExercicioAnterior(db::Database& banco, const Competencia& competencia,
                                             const QString& operador)
{
    TdmAnoAnterior anoAnterior;
    const bool conectado = anoAnterior.conectar(banco.connection(), competencia.ano());
    GerarBalanceteContabilExercicioAnterior(banco, conectado ? &anoAnterior.MDatabaseAnoAnterior : nullptr, competencia,
                                            operador);
}

void GerarBalanceteContabilConsolidado(db::Database& banco, int relatorio, const Competencia& competencia,
                                       const QStringList& unidades, const QString& operador)
{
    // The source is found by subtracting 1 from the number, so any other value would read an
    // unrelated report and replace the rows of the one named.
    if (relatorio != kRelatorioBalancete && relatorio != kRelatorioBalanceteAnterior)
        throw std::invalid_argument("balancete consolidado: relatório " + std::to_string(relatorio));
    const bool comDetalhe = relatorio == kRelatorioBalancete;
    db::Query q(banco);
    q.setSql(kSqlAgrupado);
    // 899 reads the rows of 898, and 799 those of 798.
    q.bind(QStringLiteral("fonte"), relatorio - 1);
    q.bindList(QStringLiteral("unidades"), valoresLista(unidades));
    q.open();

    std::vector<LinhaBalancete> linhas;
    // Sums of the posting rows by every prefix a synthetic account can take:
    // the detail rows never count here, so nothing is summed twice.
    std::map<QString, ValoresBalancete> porPrefixo;
    auto anexar = [&linhas](std::vector<LinhaBalancete>&& detalhe) {
        for (auto& d : detalhe)
            linhas.push_back(std::move(d));
    };
    QString naturezaRpps; // nature of the last posting account under the RPPS prefix met
    const auto& lidas = q.rows();
    for (std::size_t i = 0; i < lidas.size(); ++i) {
        const auto& r = lidas[i];
        LinhaBalancete l;
        l.tipo = r[0].asString();
        l.sit = kSitContaEscrituracao;
        l.referencia1 = r[1].asString().trimmed();
        l.referencia2 = r[2].asString().trimmed();
        l.desc1 = r[3].asString();
        l.nivel = kNivelContaEscrituracao;
        // The sums start at column 4, after TIPO, REFERENCIA1, REFERENCIA2 and DESC1.
        l.valores = valoresBalancete(balancete::lerSomas(r, 4), l.referencia2);
        // The sign is turned before the prefix sums, so the synthetic totals subtract
        // contra-accounts: 100 beside a contra-account of 30 adds up to 70. All six columns turn,
        // the movements included.
        if (contaRedutora(l.referencia1))
            for (Currency& v : l.valores)
                v = -v;
        // "111110100" is added under 1, 11, 111, 1111, 11111, 1111101 and its full code. Lengths
        // beyond the code are skipped, because left(n) would return the whole code again and add
        // it twice under the same key.
        for (int n : kTamanhosPrefixo)
            if (n <= l.referencia1.size())
                somar(porPrefixo[l.referencia1.left(n)], l.valores);
        // Copied rather than moved, since the detail steps below still read l.
        linhas.push_back(l);
        if (!comDetalhe)
            continue;
        const QString& conta = l.referencia1;
        if (conta == kContaCaixa || conta == kContaUnica)
            anexar(balancete::detalheBancos(banco, conta, l.referencia2, competencia, unidades));
        if (conta.startsWith(kPrefixoContaUnicaRpps)) {
            naturezaRpps = l.referencia2;
            // The query orders by account, so accounts with this prefix are adjacent and a look at
            // the next row tells whether this is the last one. Losing that order would write the
            // block more than once.
            const bool ultima = i + 1 == lidas.size() || !lidas[i + 1][1].asString().startsWith(kPrefixoContaUnicaRpps);
            if (ultima)
                anexar(balancete::detalheBancos(banco, kPrefixoContaUnicaRpps, naturezaRpps, competencia, unidades));
        }
        if (conta == kContaDemaisFornecedores)
            anexar(balancete::detalheExtra(banco, conta, l.referencia2, l.desc1, competencia, unidades));
    }

    db::Query sinteticas(banco);
    sinteticas.setSql(kSqlSinteticas);
    sinteticas.open();
    for (const auto& r : sinteticas.rows()) {
        LinhaBalancete l;
        l.referencia1 = r[0].asString().trimmed();
        const int n = tamanhoPrefixoConta(l.referencia1);
        // Looks up the sum by significant digits: "111110000" has 5, so it takes the total under
        // "11111". A synthetic account with no posting rows below it finds nothing and is left
        // out.
        const auto soma = porPrefixo.find(l.referencia1.left(n));
        if (soma == porPrefixo.end() || zerada(soma->second))
            continue;
        l.tipo = l.referencia1.left(1);
        l.referencia2 = r[1].asString().trimmed();
        l.desc1 = r[2].asString();
        // The level of a synthetic row is its prefix length, while posting rows carry
        // kNivelContaEscrituracao.
        l.nivel = n;
        l.valores = soma->second;
        linhas.push_back(std::move(l));
    }
    // Numbered in print order: by code, each detail block right after the
    // row it details (the order in which they were added).
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaBalancete& a, const LinhaBalancete& b) { return a.referencia1 < b.referencia1; });
    balancete::gravarRelatorio(banco, relatorio, operador, linhas);
}

namespace balancete {

// Month '00' holds the opening entries. With :fim at "032024", an entry of "002024" goes to S1 or
// S2, one of "012024" to S5 or S6 only, and one of "032024" to both the month pair and the year
// pair. DC 1 is debit and 2 credit. The upper limit is not here: the query around it must restrict
// MMAA to :fim, or S5 and S6 would take in later months.
QString somasDiario()
{
    return QStringLiteral(
        "sum(case when l.DC = 1 and substring(l.MMAA from 1 for 2) = '00' then l.VALOR else 0 end) S1, "
        "sum(case when l.DC = 2 and substring(l.MMAA from 1 for 2) = '00' then l.VALOR else 0 end) S2, "
        "sum(case when l.DC = 1 and l.MMAA = :fim then l.VALOR else 0 end) S3, "
        "sum(case when l.DC = 2 and l.MMAA = :fim then l.VALOR else 0 end) S4, "
        "sum(case when l.DC = 1 and substring(l.MMAA from 1 for 2) > '00' then l.VALOR else 0 end) S5, "
        "sum(case when l.DC = 2 and substring(l.MMAA from 1 for 2) > '00' then l.VALOR else 0 end) S6");
}

QString sqlSaldosDiario()
{
    return kSqlSaldosDiario.arg(somasDiario(), semEncerramento());
}

// Like somasDiario, it names the journal by the alias l, so a query that embeds either must use
// that alias.
QString semEncerramento()
{
    return QStringLiteral("not (l.HISTORICO starting with 'Encer')");
}

// Reads six consecutive columns from the zero-based index primeira. The row must have at least
// primeira + 6 values, as nothing checks the bounds.
ValoresBalancete lerSomas(const std::vector<db::Value>& linha, int primeira)
{
    ValoresBalancete v{};
    for (int i = 0; i < 6; ++i)
        v[i] = linha[primeira + i].asCurrency();
    return v;
}

// Deletes and inserts in one transaction, so a failed insert does not leave the report half
// written. An empty list simply empties the report. Rows are numbered from 1 in the order given,
// so callers must sort them first.
void gravarRelatorio(db::Database& banco, int relatorio, const QString& operador,
                     const std::vector<LinhaBalancete>& linhas)
{
    // Turns empty text into an empty db::Value; referencia2 and desc1 bypass it and are stored as
    // they are, even when empty.
    auto texto = [](const QString& s) { return s.isEmpty() ? db::Value() : db::Value(s); };
    banco.atomically([&](db::Transaction& t) {
        banco.execute(kSqlApagar, {{QStringLiteral("relatorio"), relatorio}}, &t);
        int sequencia = 0;
        for (const LinhaBalancete& l : linhas) {
            db::Params p{{QStringLiteral("relatorio"), relatorio},
                         {QStringLiteral("sequencia"), ++sequencia},
                         {QStringLiteral("tipo"), texto(l.tipo)},
                         {QStringLiteral("sit"), texto(l.sit)},
                         {QStringLiteral("referencia1"), texto(l.referencia1)},
                         {QStringLiteral("referencia2"), l.referencia2},
                         {QStringLiteral("desc1"), l.desc1},
                         {QStringLiteral("operador"), operador},
                         {QStringLiteral("und_gestora"), texto(l.undGestora)},
                         {QStringLiteral("nivel"), l.nivel ? db::Value(*l.nivel) : db::Value()}};
            // Builds the names v1 to v6 to match the placeholders of kSqlInserir.
            for (int i = 0; i < 6; ++i)
                p.emplace_back(QStringLiteral("v%1").arg(i + 1), l.valores[i]);
            banco.execute(kSqlInserir, p, &t);
        }
    });
}

} // namespace balancete

} // namespace tavrin
