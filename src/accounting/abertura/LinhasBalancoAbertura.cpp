// Report 0 of the opening balance sheet: the printed rows, section by
// section, with the managing-unit, group and registered-account lines.
#include "accounting/abertura/CalculoBalancoAbertura.h"

#include "db/Query.h"
#include "shell/ListaCodigos.h"

namespace tavrin::abertura {

namespace {

// ---- report 0: the printed rows

// Indentation of a section row by the NIVEL of its report-199 row.
QString recuo(int nivel)
{
    // Levels 3, 4 and 9 step in by 4, 8 and 12 spaces; any other level, such as 2, prints flush
    // left.
    switch (nivel) {
    case 3:
        return QString(4, u' ');
    case 4:
        return QString(8, u' ');
    case 9:
        return QString(12, u' ');
    default:
        return {};
    }
}

// The description keeps its first character as stored, the rest in lower case.
QString descricaoSecao(const QString& d)
{
    // An empty description comes back empty, since left and mid accept positions past the end.
    return d.left(1) + d.mid(1).toLower();
}

// Unit lines sit one step deeper than level 9 (12 + 4), and the group and account lines one step
// deeper again.
const QString kUnidadeRecuo(16, u' ');
const QString kDetalheRecuo(20, u' ');
// kSqlResultado spells the same account out in its text, so the two have to change together.
const QString kContaResultado = QStringLiteral("237110100");

// Credits (DC = 2) come first here and debits second, the reverse of the other sum queries;
// resultadoUnidades unpacks them in that order. The %1 takes the unit placeholders.
const QString kSqlResultado = QStringLiteral(R"(
select sum(iif(DC = 2, VALOR, 0)), sum(iif(DC = 1, VALOR, 0)) from TBLANCONTABIL
 where CONTABIL = '237110100' and MMAA = :mes00 and UND_GESTORA in (%1))");
// Only groups used by TIPOCONTA '1' accounts of the unit's own account group are offered, each
// once and in code order.
const QString kSqlGruposUnidade = QStringLiteral(R"(
select CODIGO, DESCRICAO from TBGRUPOPCASP
 where CODIGO in (select distinct GRUPOPCASP from TBPCONTAS where TIPOCONTA = '1'
                     and GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :unidade))
 order by CODIGO)");
// Debits first, then credits, the order in which detalharGrupos unpacks them.
const QString kSqlSomaGrupoUnidade = QStringLiteral(R"(
select sum(iif(DC = 1, VALOR, 0)), sum(iif(DC = 2, VALOR, 0)) from TBLANCONTABIL
 where MMAA = :mes00 and substring(CONTABIL from 1 for 7) in ('1111102', '1111106')
   and PCONTAS in (select CODIGO from TBPCONTAS where GRUPOPCASP = :grupo and TIPOCONTA = '1')
   and UND_GESTORA = :unidade)");
// Accounts moved in any month up to the competência (MMAA compared as text
// inside one year's database).
const QString kSqlContasUnidade = QStringLiteral(R"(
select distinct PCONTAS_EXTRA from TBLANCONTABIL
 where CONTABIL = :conta and MMAA <= :competencia and UND_GESTORA = :unidade
   and PCONTAS_EXTRA in (select CODIGO from TBPCONTAS where CONTABIL_PCASP = :conta)
union
select distinct PCONTAS from TBLANCONTABIL
 where CONTABIL = :conta and MMAA <= :competencia and UND_GESTORA = :unidade
   and PCONTAS in (select CODIGO from TBPCONTAS where CONTABIL_PCASP = :conta)
order by 1)");
// No row comes back for a code missing from TBPCONTAS; detalharContas prints a substitute text
// then.
const QString kSqlContaCadastrada = QStringLiteral("select DESCRICAO from TBPCONTAS where CODIGO = :codigo");
// The "or" tests each entry once, so an entry naming the same account in PCONTAS_EXTRA and PCONTAS
// is not summed twice.
const QString kSqlSomaContaUnidade = QStringLiteral(R"(
select sum(iif(DC = 1, VALOR, 0)), sum(iif(DC = 2, VALOR, 0)) from TBLANCONTABIL
 where CONTABIL = :conta and MMAA = :mes00 and (PCONTAS_EXTRA = :codigo or PCONTAS = :codigo)
   and UND_GESTORA = :unidade)");

} // namespace

// The order of the calls is the order of the printed rows. Each total line has to follow the
// sections that feed it: totalAtivo_ is complete after 11 and 12, totalPassivo_ only after 21, 22
// and the net equity.
void Calculo::relatorio0()
{
    secao(QStringLiteral("11"), QStringLiteral("01"), QStringLiteral("TOTAL_ATC"),
          QStringLiteral("Total do Ativo Circulante"), true);
    secao(QStringLiteral("12"), QStringLiteral("01"), QStringLiteral("TOTAL_ATNC"),
          QStringLiteral("Total do Ativo Não Circulante"), true);
    total(QStringLiteral("01"), QStringLiteral("TOTAL_AT"), QStringLiteral("TOTAL DO ATIVO"), totalAtivo_);
    secao(QStringLiteral("21"), QStringLiteral("02"), QStringLiteral("TOTAL_PAC"),
          QStringLiteral("Total do Passivo Circulante"), false);
    secao(QStringLiteral("22"), QStringLiteral("02"), QStringLiteral("TOTAL_PANC"),
          QStringLiteral("Total do Passivo Não Circulante"), false);
    patrimonioLiquido();
    total(QStringLiteral("02"), QStringLiteral("TOTAL_PA"), QStringLiteral("TOTAL DO PASSIVO E DO PATRIMÔNIO LÍQUIDO"),
          totalPassivo_);
}

// Every row of report 0 passes through here and takes the next sequence number, so rows print in
// call order. A null valor02 leaves both amount columns null, while any real amount, zero
// included, puts a zero in valor01.
void Calculo::escrever0(const QString& tipo, const db::Value& referencia1, const db::Value& desc1,
                        const db::Value& valor02)
{
    Linha l;
    l.relatorio = kRelatorioBalancoAbertura;
    l.sequencia = ++sequencia0_;
    l.tipo = tipo;
    l.referencia1 = referencia1;
    l.referencia3 = referencia3_;
    l.desc1 = desc1;
    // The "Exercício Atual" column is empty on the opening sheet.
    l.valor01 = valor02.isNull() ? db::Value() : db::Value(Currency());
    l.valor02 = valor02;
    inserir(l);
}

// The marker, such as TOTAL_AT, goes into referencia1, the column where account rows carry their
// code prefix.
void Calculo::total(const QString& tipo, const QString& marcador, const QString& texto, Currency valor)
{
    escrever0(tipo, marcador, texto, valor);
}

// The null amount is what keeps both value columns blank; a zero would be stored as an amount.
void Calculo::branco(const QString& tipo)
{
    escrever0(tipo, {}, {}, {});
}

// Prints the rows whose account starts with prefixo, then the section total and a blank row, and
// adds the total to the asset or liability side chosen by ativo.
void Calculo::secao(const QString& prefixo, const QString& tipo, const QString& marcador, const QString& texto,
                    bool ativo)
{
    passo(prefixo);
    totalSecao_ = Currency();
    for (const Saldo199& a : auxiliar_) {
        // Only level 9 rows are dropped at zero; the levels above them print even without a
        // balance.
        if (!a.conta.startsWith(prefixo) || (a.nivel == 9 && a.valor == Currency()))
            continue;
        linhaSecao(a, tipo, a.valor);
        // Only the row standing for the whole section feeds the total. With prefix 11, a level 2
        // row 110000000 is cut to "11" and counts, while a level 3 row 111000000 is cut to "111"
        // and does not, so no balance is added twice.
        if (a.conta.left(a.nivel) == prefixo)
            totalSecao_ += a.valor;
    }
    total(tipo, marcador, texto, totalSecao_);
    branco(tipo);
    (ativo ? totalAtivo_ : totalPassivo_) += totalSecao_;
}

// The printed code is cut to the row's level: 111000000 at level 3 prints as 111.
void Calculo::linhaSecao(const Saldo199& a, const QString& tipo, Currency valor)
{
    escrever0(tipo, a.conta.left(a.nivel), recuo(a.nivel) + descricaoSecao(a.descricao), valor);
    // Unit lines hang only below level 9 rows, so they follow the account they break down.
    if (a.nivel == 9)
        detalharUnidades(a.conta);
}

// Credits minus debits: credits of 500 against debits of 700 give -200, a deficit.
Currency Calculo::resultadoUnidades(const QStringList& unidades)
{
    db::Params params{{"mes00", mes00_}};
    const QString marcadores = MarcadoresDaLista(QStringLiteral("r"), unidades, params);
    const auto [creditos, debitos] = somas(kSqlResultado.arg(marcadores), params);
    return creditos - debitos;
}

// Net equity: every row prints its report-199 balance, the results of 237
// signed (a surplus positive, a deficit negative) like the rest of the
// section, so its total is what the assets leave over the liabilities. A
// result level missing from report 199 is inserted before the first account
// that sorts after it, with the sum of the accounts under it.
void Calculo::patrimonioLiquido()
{
    passo(QStringLiteral("23"));
    totalSecao_ = Currency();
    // These are pointers into auxiliar_, which must not be changed while the loop below runs.
    std::vector<const Saldo199*> linhas;
    for (const Saldo199& a : auxiliar_)
        if (a.conta.startsWith(u"23"))
            linhas.push_back(&a);
    // With no row under 23 all four levels are written here, and the loop below has nothing to do.
    // Level 2 then supplies the section total inside nivelResultado.
    if (linhas.empty()) {
        for (int nivel : {2, 3, 4, 9})
            nivelResultado(nivel);
    }
    // These tell whether 237, 2371 and the result account have been met or already inserted. The
    // test relies on the rows coming in account order.
    bool f3 = false, f4 = false, f9 = false;
    for (const Saldo199* a : linhas) {
        const QString& c = a->conta;
        // The flags take in the current row before the tests, so a level that is present is never
        // inserted as well.
        f3 = f3 || c.startsWith(u"237");
        f4 = f4 || c.startsWith(u"2371");
        f9 = f9 || c == kContaResultado;
        // If 238000000 arrives and no 237 row came before it, levels 3, 4 and 9 are all written
        // ahead of it.
        if (!f3 && c.left(3) > u"237") {
            for (int nivel : {3, 4, 9})
                nivelResultado(nivel);
            f3 = f4 = f9 = true;
        }
        // Here 237 exists but 2371 does not: 237200000 is cut to "2372", which sorts after "2371",
        // so levels 4 and 9 go in first.
        if (f3 && !f4 && c.left(4) > u"2371") {
            for (int nivel : {4, 9})
                nivelResultado(nivel);
            f4 = f9 = true;
        }
        // Only the result account is missing: 237120300 sorts after 237110100 and brings in level
        // 9 alone.
        if (f3 && f4 && !f9 && c > kContaResultado) {
            nivelResultado(9);
            f9 = true;
        }
        // The result account prints even at zero, unlike the other level 9 rows.
        if (a->nivel == 9 && a->valor == Currency() && c != kContaResultado)
            continue;
        linhaSecao(*a, QStringLiteral("02"), a->valor);
        // Only the level 2 row counts towards the total; inserted result levels are details of it.
        if (c.left(a->nivel) == u"23")
            totalSecao_ += a->valor;
    }
    total(QStringLiteral("02"), QStringLiteral("TOTAL_PAPL"), QStringLiteral("Total do Patrimônio Líquido"),
          totalSecao_);
    branco(QStringLiteral("02"));
    // This has to happen before relatorio0 prints TOTAL_PA.
    totalPassivo_ += totalSecao_;
}

// Adds level 9 rows only, because upper levels already contain them. For prefix 2371, accounts
// 237110100 with 50 and 237120300 with 30 give 80.
Currency Calculo::somaAnaliticas(const QString& prefixo) const
{
    Currency soma;
    for (const Saldo199& a : auxiliar_)
        if (a.nivel == 9 && a.conta.startsWith(prefixo))
            soma += a.valor;
    return soma;
}

// Writes a result level that has no report-199 row. Its texts carry their own indentation, equal
// to what recuo gives for the same levels, because linhaSecao is bypassed.
void Calculo::nivelResultado(int nivel)
{
    static const QMap<int, std::pair<QString, QString>> niveis{
        {2, {QStringLiteral("23"), QStringLiteral("Patrimônio líquido")}},
        {3, {QStringLiteral("237"), QStringLiteral("    Resultados acumulados")}},
        {4, {QStringLiteral("2371"), QStringLiteral("        Superávits ou déficits acumulados")}},
        {9, {kContaResultado, QStringLiteral("            Superávits ou déficits do exercício")}}};
    const Currency valor = somaAnaliticas(niveis[nivel].first);
    escrever0(QStringLiteral("02"), niveis[nivel].first, niveis[nivel].second, valor);
    // Level 2 is requested only when section 23 is empty; adding levels 3, 4 or 9 as well would
    // count the same amounts again.
    if (nivel == 2)
        totalSecao_ += valor;
    if (nivel != 9)
        return;
    // One line per chosen unit, written even when zero.
    for (const auto& [unidade, razao] : empresas_)
        if (unidades_.contains(unidade))
            escrever0(QStringLiteral("02"), {}, kUnidadeRecuo + razao, resultadoUnidades({unidade}));
}

// Breaks one level 9 account down by unit, in the order of escolhidos_, with group or
// registered-account lines below some accounts.
void Calculo::detalharUnidades(const QString& conta)
{
    for (const Saldo198& s : escolhidos_) {
        if (s.conta != conta)
            continue;
        const Currency saldo = saldoPorNatureza(s.debitos, s.creditos, s.natureza);
        const QString tipo = s.conta.startsWith(u"1") ? QStringLiteral("01") : QStringLiteral("02");
        if (saldo != Currency()) {
            // An account for which contaRedutoraAbertura holds prints with its sign turned: a
            // balance of 40 shows as -40.
            escrever0(tipo, {}, kUnidadeRecuo + razoes_.value(s.unidade),
                      contaRedutoraAbertura(conta) ? -saldo : saldo);
            if (conta == u"111110200" || conta.startsWith(u"1111106"))
                detalharGrupos(s.unidade, s.natureza);
        }
        // This stands outside the zero test on purpose of the data: accounts of 50 and -50 cancel
        // out in the unit's balance, yet each still gets its line.
        if (conta == u"213110199" || conta == u"213210199" || conta == u"223110199" || conta == u"237120300")
            detalharContas(conta, s.natureza, s.unidade);
    }
}

// The row type is fixed to 01 because detalharUnidades calls this only for accounts beginning with
// 1111.
void Calculo::detalharGrupos(const QString& unidade, const QString& natureza)
{
    db::Query q(banco_, &t_);
    q.setSql(kSqlGruposUnidade);
    q.bind(QStringLiteral("unidade"), unidade);
    q.open();
    for (; !q.eof(); q.next()) {
        const auto [d, c] =
            somas(kSqlSomaGrupoUnidade, {{"mes00", mes00_}, {"grupo", q.field(0).asString()}, {"unidade", unidade}});
        // Groups without an opening balance are read but not printed.
        const Currency saldo = saldoPorNatureza(d, c, natureza);
        if (saldo != Currency())
            escrever0(QStringLiteral("01"), {}, kDetalheRecuo + q.field(1).asString(), saldo);
    }
}

// The accounts come from movements up to the competência, but the amount is summed for mes00_
// alone. An account moved only later in the year therefore ends at zero and gets no line.
void Calculo::detalharContas(const QString& conta, const QString& natureza, const QString& unidade)
{
    const QString tipo = conta.startsWith(u"1") ? QStringLiteral("01") : QStringLiteral("02");
    for (const int codigo : contasCadastradas(
             kSqlContasUnidade, {{"conta", conta}, {"competencia", p_.competencia}, {"unidade", unidade}})) {
        db::Query cadastro(banco_, &t_);
        cadastro.setSql(kSqlContaCadastrada);
        cadastro.bind(QStringLiteral("codigo"), codigo);
        cadastro.open();
        // An unregistered code still prints, for instance as "Conta não localizado 123", so its
        // amount is not lost from the breakdown.
        const QString descricao = cadastro.isEmpty() ? QStringLiteral("Conta não localizado ") + QString::number(codigo)
                                                     : cadastro.field(0).asString().trimmed();
        const auto [d, c] = somas(kSqlSomaContaUnidade,
                                  {{"conta", conta}, {"mes00", mes00_}, {"codigo", codigo}, {"unidade", unidade}});
        const Currency saldo = saldoPorNatureza(d, c, natureza);
        if (saldo != Currency())
            escrever0(tipo, {}, kDetalheRecuo + descricao, saldo);
    }
}

} // namespace tavrin::abertura
