// The pension fund's patrimonial balance sheet (Anexo 14) and statement of
// patrimonial variations (Anexo 15): fixed lines keyed "1.00.00.00" ...,
// filled from the stored account, revenue and appropriation totals and
// summed line into line.
#include "core/Funcoes.h"
#include "statements/lei4320/BalancosLei4320.h"
#include "statements/lei4320/ContasBalanco.h"

#include <initializer_list>
#include <span>

namespace tavrin {

using namespace lei4320;

namespace {

struct LinhaChave {
    const char* referencia1;
    const char* desc0;
    const char* desc1;
};

// clang-format off
constexpr LinhaChave kLinhasAnexo14[] = {
    {"1.00.00.00", "FINANCEIRO", "FINANCEIRO"},
    {"1.01.00.00", " Disponível", " Depósito"},
    {"1.01.01.00", "   Caixa", "   Consignações"},
    {"1.01.02.00", "   Bancos Conta Movimento", "   Recursos da União"},
    {"1.01.03.00", "   Aplicações do RPPS", "   Depósitos de Diversas Origens"},
    {"1.02.00.00", " Créditos em Circulação", " Obrigações em Circulação"},
    {"1.02.01.00", "   Créditos a Receber", "   Obrigações a Pagar"},
    {"1.02.02.00", "   Valores em Trânsito Realizáveis", "   Credores - Entidades e Agentes"},
    {"1.02.03.00", "-", "   Valores em Trânsito Exigíveis"},
    {"1.03.00.00", "PERMANENTE (NÃO FINANCEIRO)", "PERMANENTE (NÃO FINANCEIRO)"},
    {"1.03.01.00", " Créditos em Circulação", " Obrigações em Circulação"},
    {"1.03.02.00", "   Bens e Valores em Circulação", " Depósitos Exigíveis a Longo Prazo"},
    {"1.03.03.00", "   Estoques", "   Recursos Vinculados"},
    {"1.03.04.00", "   Valores Pendentes a Curto Prazo", " Obrigações Exigíveis a Longo Prazo"},
    {"1.03.05.00", " Investimentos dos RPPS", "   Obrigações Legais e Tributárias"},
    {"1.03.06.00", "    Empréstimos e Financiamentos", "   Obrigações a Pagar"},
    {"1.04.00.00", " Dívida Ativa", "   Provisões Matemáticas Previdenciárias"},
    {"1.04.01.00", "    Créditos Inscritos em Dívida Ativa", "-"},
    {"1.05.00.00", " Realizáveis a Longo Prazo", "-"},
    {"1.05.01.00", "    Depósitos Realizáveis a Longo Prazo", "-"},
    {"1.05.02.00", "    Créditos Realizáveis a Longo Prazo", "-"},
    {"1.05.03.00", "    Investimentos com Recursos Vinculados", "-"},
    {"1.06.00.00", " Permanente", "-"},
    {"1.06.01.00", "   Imobilizado", "-"},
    {"1.07.00.00", "ATIVO REAL", "PASSIVO REAL"},
    {"1.07.01.00", "-", "Patrimônio Líquido"},
    {"1.07.02.00", "-", "   Déficit ou Superávit Acumulado"},
    {"1.07.03.00", "-", "   Reserva Técnica"},
    {"1.08.00.00", "COMPENSADO", "COMPENSADO"},
    {"1.08.01.00", "Execução Orçamentária da Receita", "Previsão Orçamentária da Receita"},
    {"1.08.02.00", "Fixação Orçamentária da Despesa", "Execução Orçamentária da Despesa"},
    {"1.08.03.00", "Execução da Programação Financeira", "Execução da Programação Financeira"},
    {"1.08.04.00", "Despesas de Dívidas dos Estados e Municípios", "Despesas de Dívidas dos Estados e Municípios"},
    {"1.08.05.00", "Execução de Restos a Pagar", "Execução de Restos a Pagar"},
    {"1.08.06.00", "Compesações Ativas Diversas", "Compesações Ativas Diversas"},
    {"1.09.00.00", "Total", "Total"},
};

// The position in the table gives the printed order and the key gives the address used by the
// sums. A line can be added or moved here without touching the sums, but a renamed key must also
// be changed wherever the builder uses it.
constexpr LinhaChave kLinhasAnexo15[] = {
    {"1.00.00.00", "O R C A M E N T Á R I A", "O R C A M E N T Á R I A"},
    {"1.01.00.00", "RECEITAS", "DESPESAS"},
    {"1.01.01.00", "  Receitas Correntes", "  Despesas Correntes"},
    {"1.01.02.00", "  Receitas de Capital", "  Despesas de Capital"},
    {"1.01.03.00", "  Operações Intra-Orçamentárias", "  Operações Intra-Orçamentárias"},
    {"1.01.04.00", "INTERFERENCIAS ATIVAS", "MUTAÇÕES PASSIVAS"},
    {"1.01.05.00", "  Transf. Financeiras Recebidas", "  Desincorporação de Ativas"},
    {"1.01.06.00", "MUTAÇÕES ATIVAS", "  Incorporação de Passivos"},
    {"1.01.07.00", "  Incorporação de Ativos", "  _"},
    {"1.01.08.00", "  Desincorporação de Passivos", "  _"},
    {"2.00.00.00", "R E S U L T A D O   E X T R A - O R Ç A M E N T Á R I O S",
                   "R E S U L T A D O   E X T R A - O R Ç A M E N T Á R I O S"},
    {"2.01.00.00", "INTERFERENCIAS ATIVAS", "INTERFERENCIAS PASSIVAS"},
    {"2.01.01.00", "  Transf. Financeiras Recebidas", "  Transf. Financeiras Concedidas"},
    {"2.01.02.00", "  Movimento De Fundos A Débito", "  Movimento De Fundos A Crédito"},
    {"2.02.00.00", "ACRÉSCIMOS PATRIMONIAIS", "DESCRÉSCIMOS PATRIMONIAIS"},
    {"2.02.01.00", "  Incorporação de Ativos", "  Desincorporação de Ativos"},
    {"2.02.02.00", "  Ajustes de Bens, Valores e Créditos", "  Ajustes de Bens, Valores e Créditos"},
    {"2.02.03.00", "  Desincorporação de Passivos", "  Incorporação de Passivos"},
    {"2.02.04.00", "  Ajustes de Exercícios Anteriores", "  -"},
    {"2.03.00.00", "SOMA", "SOMA"},
    {"2.04.00.00", "DÉFICIT PATRIMONIAL", "SUPERÁVIT PATRIMONIAL"},
    {"2.05.00.00", "TOTAL", "TOTAL"},
};
// clang-format on

// The lines, found again by their key; no REFERENCIA2.
LinhasRel01 linhasFixas(std::span<const LinhaChave> tabela)
{
    // SIT numbers the lines from 1 in table order, so that a select ordered by TIPO and SIT gives
    // the sheet back as laid out here. The keys are plain ASCII, while the captions carry accents
    // and are therefore decoded as UTF-8.
    LinhasRel01 linhas;
    for (size_t i = 0; i < tabela.size(); ++i) {
        const QString chave = QString::fromLatin1(tabela[i].referencia1);
        LinhasRel01::Linha& l = linhas.inserir(chave);
        l[QStringLiteral("TIPO")] = QStringLiteral("0001");
        l[QStringLiteral("SIT")] = CompletarZeros(std::int64_t(i + 1), 3);
        l[QStringLiteral("REFERENCIA1")] = chave;
        descrever(l, "DESC0", QString::fromUtf8(tabela[i].desc0));
        descrever(l, "DESC1", QString::fromUtf8(tabela[i].desc1));
    }
    return linhas;
}

// The amount of column k of the line (an empty amount counts as zero).
Currency quantia(LinhasRel01& linhas, const char* chave, int k)
{
    // A key that is not among the lines also counts as zero, so a total simply goes without it.
    const int i = linhas.achar(QString::fromLatin1(chave));
    return i < 0 ? Currency() : linhas[i][valor(k)].asCurrency();
}

// Adds to what the column already holds, so several accounts can feed one line. An unknown key
// changes nothing.
void somar(LinhasRel01& linhas, const char* chave, int k, Currency v)
{
    const int i = linhas.achar(QString::fromLatin1(chave));
    if (i >= 0)
        LinhasRel01::somar(linhas[i], valor(k), v);
}

// Replaces what the column holds, unlike somar. An unknown key changes nothing.
void definir(LinhasRel01& linhas, const char* chave, int k, Currency v)
{
    const int i = linhas.achar(QString::fromLatin1(chave));
    if (i >= 0)
        linhas[i][valor(k)] = v;
}

// Column k of `alvo` := the sum of the children's column k, as they stand.
void totalizar(LinhasRel01& linhas, const char* alvo, std::initializer_list<const char*> filhas, int k)
{
    // The total replaces the target's amount, so the children must be final first, and a line fed
    // directly from accounts must not be a target in that column. With children of 100 and 50, a
    // target that held 30 ends at 150, not 180.
    Currency t;
    for (const char* f : filhas)
        t += quantia(linhas, f, k);
    definir(linhas, alvo, k, t);
}

// Asset lines of the RPPS balance sheet by the whole TBCONTABIL code; the
// list of 1.02.01.00 also holds the pattern 1122nn00000 (any two digits).
const char* linhaAtivoRpps(const ContaBalanco& c)
{
    // Codes are compared whole, so 11112010000 finds its line while another account that merely
    // starts with 1111201 does not. No code fits two of the tests, so their order does not matter.
    // A null result means that the account has no line on the asset side.
    const QString& k = c.codconta;
    const auto igual = [&k](std::initializer_list<const char*> codigos) {
        for (const char* codigo : codigos)
            if (k == QLatin1String(codigo))
                return true;
        return false;
    };
    if (igual({"11110000000"}))
        return "1.01.00.00";
    if (igual({"11112010000"}))
        return "1.01.01.00";
    if (igual({"11112020000"}))
        return "1.01.02.00";
    // The length is tested first, which keeps at(4) and at(5) within the text. For example,
    // 11225100000 matches, while 11225110000 does not, because its last five characters are 10000.
    const bool padrao1122 = k.size() == 11 && k.startsWith(QLatin1String("1122")) && k.at(4).isDigit() &&
                            k.at(5).isDigit() && k.mid(6) == QLatin1String("00000");
    if (igual({"11360000000", "11990000000", "13380000000"}) || padrao1122)
        return "1.02.01.00";
    if (igual({"73110000000"}))
        return "1.08.06.00";
    if (igual({"12310000000", "12330000000", "12390000000", "12410000000", "12420000000", "12430000000", "12490000000",
               "12140000000"}))
        return "1.06.01.00";
    return nullptr;
}

// Liability lines by the tbPContas account: when several prefixes match,
// the last test decides (the RPPS code "2225" over the account's own).
const char* linhaPassivoRpps(const ContaBalanco& c)
{
    const char* linha = nullptr;
    if (c.comeca("2158"))
        linha = "1.01.01.00";
    if (c.comeca("5321"))
        linha = "1.02.01.00";
    if (c.comeca("8321"))
        linha = "1.08.06.00";
    if (c.codcontarpps.startsWith(QLatin1String("2225")))
        linha = "1.04.00.00";
    return linha;
}

// All columns are selected because lerContas finds them by name and tolerates those a table lacks.
constexpr auto kSqlTodoContabil = "select * from TBCONTABIL order by CODCONTA";
constexpr auto kSqlTodoPContas = "select * from TBPCONTAS order by CODCONTA";

} // namespace

// Fills the assets in column 1 from TBCONTABIL, then the liabilities in column 2 from tbPContas,
// and totals each column from the innermost lines outwards. Only when both real totals stand can
// the net worth be taken as their difference and the sheet be closed.
void GerarAnexo14_BalancoPatrimonialRPPS(db::Database& banco, const QString& rel, const QString& operador)
{
    LinhasRel01 linhas = linhasFixas(kLinhasAnexo14);

    // Assets: the absolute balance, whichever its side.
    for (const ContaBalanco& c : lerContas(banco, QString::fromLatin1(kSqlTodoContabil))) {
        const char* linha = linhaAtivoRpps(c);
        // The sign is dropped account by account, before adding. Two accounts of one line with
        // balances of 100 in debit and 30 in credit therefore give 130, not 70.
        const Currency v = c.saldo().abs();
        if (linha && !v.isZero())
            somar(linhas, linha, 1, v);
    }
    totalizar(linhas, "1.02.00.00", {"1.02.01.00", "1.02.02.00"}, 1);
    totalizar(linhas, "1.03.01.00", {"1.03.02.00", "1.03.03.00", "1.03.04.00"}, 1);
    totalizar(linhas, "1.03.05.00", {"1.03.06.00"}, 1);
    totalizar(linhas, "1.04.00.00", {"1.04.01.00"}, 1);
    totalizar(linhas, "1.05.00.00", {"1.05.01.00", "1.05.02.00", "1.05.03.00"}, 1);
    totalizar(linhas, "1.06.00.00", {"1.06.01.00"}, 1);
    totalizar(linhas, "1.00.00.00", {"1.01.00.00", "1.02.00.00"}, 1);
    totalizar(linhas, "1.03.00.00", {"1.03.01.00", "1.03.05.00", "1.04.00.00", "1.05.00.00", "1.06.00.00"}, 1);

    // Liabilities: credit minus debit, sign kept.
    for (const ContaBalanco& c : lerContas(banco, QString::fromLatin1(kSqlTodoPContas))) {
        const char* linha = linhaPassivoRpps(c);
        // An account with 80 in credit and 30 in debit adds 50; one whose debits are greater
        // reduces its line.
        const Currency v = c.creditos() - c.debitos();
        if (linha && !v.isZero())
            somar(linhas, linha, 2, v);
    }
    totalizar(linhas, "1.01.00.00", {"1.01.01.00", "1.01.02.00", "1.01.03.00"}, 2);
    totalizar(linhas, "1.02.00.00", {"1.02.01.00", "1.02.02.00", "1.02.03.00"}, 2);
    totalizar(linhas, "1.03.02.00", {"1.03.03.00"}, 2);
    totalizar(linhas, "1.03.04.00", {"1.03.05.00", "1.03.06.00", "1.04.00.00"}, 2);
    totalizar(linhas, "1.00.00.00", {"1.01.00.00", "1.02.00.00"}, 2);
    totalizar(linhas, "1.03.00.00", {"1.03.01.00", "1.03.02.00", "1.03.04.00"}, 2);

    for (int k : {1, 2})
        totalizar(linhas, "1.07.00.00", {"1.00.00.00", "1.03.00.00"}, k);
    // The result closes the real liabilities on the real assets.
    const Currency r = quantia(linhas, "1.07.00.00", 1) - quantia(linhas, "1.07.00.00", 2);
    // The result goes both to the net worth line and to its detail, with its sign. With assets of
    // 500 and liabilities of 620 it is -120.
    definir(linhas, "1.07.01.00", 2, r);
    definir(linhas, "1.07.02.00", 2, r);
    // The caption follows the sign: -120 is captioned as a deficit. At zero the neutral caption of
    // the table stays, and the amount is later blanked.
    if (!r.isZero())
        linhas.obter(QStringLiteral("1.07.02.00"))[QStringLiteral("DESC1")] =
            r.isNegative() ? kDescDeficitApurado : kDescSuperavitApurado;
    definir(linhas, "1.09.00.00", 1, quantia(linhas, "1.07.00.00", 1));
    definir(linhas, "1.09.00.00", 2, quantia(linhas, "1.07.00.00", 2) + quantia(linhas, "1.07.01.00", 2));

    // Blanking comes after the last sum and before the write, so that the stored rows already hold
    // the nulls.
    anularZeros(linhas);
    linhas.gravar(banco, rel, operador);
}

void GerarAnexo15_VariacoesPatrimoniaisRPPS(db::Database& banco, const QString& rel, const QString& ano,
                                            const QString& operador)
{
    LinhasRel01 linhas = linhasFixas(kLinhasAnexo15);

    // Revenue collected; several rows of one code all add.
    for (const ReceitaBalanco& r : lerReceitas(banco)) {
        if (r.codigo == QLatin1String("1000000000"))
            somar(linhas, "1.01.01.00", 1, r.valorAteMes);
        else if (r.codigo == QLatin1String("2000000000"))
            somar(linhas, "1.01.02.00", 1, r.valorAteMes);
        else if (r.codigo == QLatin1String("7000000000"))
            somar(linhas, "1.01.05.00", 1, r.valorAteMes);
    }
    totalizar(linhas, "1.01.00.00", {"1.01.01.00", "1.01.02.00"}, 1);
    totalizar(linhas, "1.01.04.00", {"1.01.05.00"}, 1);

    // Expense committed, by economic category.
    for (const DotacaoBalanco& d : lerDotacoes(banco, ano)) {
        const Currency v = d.empenhado();
        if (v.isZero())
            continue;
        // The first character of NDESP is the economic category; codes starting with anything but
        // 3 or 4 add to no line.
        if (d.ndesp.startsWith(QLatin1Char('3')))
            somar(linhas, "1.01.01.00", 2, v);
        else if (d.ndesp.startsWith(QLatin1Char('4')))
            somar(linhas, "1.01.02.00", 2, v);
    }
    totalizar(linhas, "1.01.00.00", {"1.01.01.00", "1.01.02.00"}, 2);

    // The year's movement of the accounts (debit minus credit, the opening
    // left out): incorporations of assets by the account's code, of
    // liabilities by its RPPS code.
    for (const ContaBalanco& c : lerContas(banco, QString::fromLatin1(kSqlTodoPContas))) {
        const Currency v = c.movimentoAno();
        if (v.isZero())
            continue;
        for (const char* p : {"1231", "1233", "1239", "1241", "1242", "1243", "1249", "1214"})
            if (c.comeca(p)) {
                // The movement keeps its sign, so an account with 40 in debit and 100 in credit
                // over the year lowers the line by 60.
                somar(linhas, "2.02.01.00", 1, v);
                // Leaves only the loop over the prefixes. The RPPS test below still runs, so one
                // account can add to both columns.
                break;
            }
        if (c.codcontarpps.startsWith(QLatin1String("5233107")))
            somar(linhas, "2.02.03.00", 2, v);
    }
    for (int k : {1, 2}) {
        totalizar(linhas, "2.02.00.00", {"2.02.01.00", "2.02.02.00", "2.02.03.00", "2.02.04.00"}, k);
        totalizar(linhas, "2.03.00.00", {"1.01.00.00", "1.01.04.00", "1.01.06.00", "2.01.00.00", "2.02.00.00"}, k);
    }

    // The deficit completes the increasing side, the surplus the decreasing one.
    const Currency a = quantia(linhas, "2.03.00.00", 1);
    const Currency b = quantia(linhas, "2.03.00.00", 2);
    Currency deficit, superavit;
    if (a > b) {
        superavit = a - b;
        definir(linhas, "2.04.00.00", 1, Currency());
        definir(linhas, "2.04.00.00", 2, superavit);
    } else if (b > a) {
        deficit = b - a;
        definir(linhas, "2.04.00.00", 1, deficit);
        definir(linhas, "2.04.00.00", 2, Currency());
    }
    definir(linhas, "2.05.00.00", 1, a + deficit);
    definir(linhas, "2.05.00.00", 2, b + superavit);

    anularZeros(linhas);
    linhas.gravar(banco, rel, operador);
}

} // namespace tavrin
