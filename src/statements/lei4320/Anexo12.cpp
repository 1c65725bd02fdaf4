// The budget balance sheets (Anexo 12) of the pension fund and of the
// general balance: the revenue lines by category and origin from TBRECFOR,
// the expense lines from the appropriations of the year.
#include "core/Funcoes.h"
#include "statements/lei4320/BalancosLei4320.h"
#include "statements/lei4320/ContasBalanco.h"

#include <QHash>
#include <span>

namespace tavrin {

using namespace lei4320;

namespace {

struct LinhaAnexo12 {
    const char* referencia1; // revenue key; empty: no revenue half
    const char* desc0;
    const char* referencia2; // expense key; empty: no expense half
    const char* desc1;
};

// clang-format off
constexpr LinhaAnexo12 kLinhasRpps[] = {
    {"1000000000", "Receita Correntes", "0000100000", "Créditos Orçamentários Suplementares"},
    {"1100000000", "  Receita Tributária", "3000100000", "  Despesas Correntes"},
    {"1200000000", "  Receita de Contribuição", "3100100000", "     Pessoal e Encargos Sociais"},
    {"1300000000", "  Receita de Patrimonial", "3200100000", "     Juros e Encargos da Dívida"},
    {"1400000000", "  Receita de Agropecuária", "3300100000", "     Outras Despesas Correntes"},
    {"1500000000", "  Receita de Industrial", "4000100000", "  Despesas de Capital"},
    {"1600000000", "  Receita de Serviço", "4400100000", "     Investimento"},
    {"1700000000", "  Transferência Correntes", "4500100000", "     Inversões Financeiras"},
    {"1900000000", "  Outras Receitas Correntes", "4600100000", "     Amortização da Dívida"},
    {"2000000000", "Receita Capital", "0000200000", "Créditos Especiais"},
    {"2100000000", "  Operações de Crédito", "3000200000", "  Despesas Correntes"},
    {"2200000000", "  Alienação de Bens", "3100200000", "     Pessoal e Encargos Sociais"},
    {"2300000000", "  Amortização de Empréstimo", "3200200000", "     Juros e Encargos da Dívida"},
    {"2400000000", "  Transferências de Capital", "3300200000", "     Outras Despesas Correntes"},
    {"2500000000", "  Outras Receitas de Capital", "4000200000", "  Despesas de Capital"},
    {"7000000000", "Receita Intra-Orçamentária", "4400200000", "     Investimento"},
    {"7200000000", "  Contribuições Previdenciarias ao RPPS", "4500200000", "     Inversões Financeiras"},
    {"7900000000", "  Outras Receitas Correntes-Intra", "4600200000", "     Amortização da Dívida"},
    {"9000000000", "Receita de Deduções", "0000300000", "Créditos Extraordinários"},
    {"9100000000", "  Retenções da Dedução da Contribuição do FUMDEB", "3000300000", "  Despesas Correntes"},
    {"0000000000", "Movimentação Financeiras", "3100300000", "     Pessoal e Encargos Sociais"},
    {"0000000000", "  Repasse Plano Financeiro", "3200300000", "     Juros e Encargos da Dívida"},
    {"0000000000", "  Repasse Plano Previdenciário", "3300300000", "     Outras Despesas Correntes"},
    {"0000000000", "  Outros Aportes ao RPPS", "4000300000", "  Despesas de Capital"},
    {"", "", "4400300000", "     Investimento"},
    {"", "", "4500300000", "     Inversões Financeiras"},
    {"", "", "4600300000", "     Amortização da Dívida"},
    {"", "", "4700000000", "Rerserva do RPPS"},
    {"", "", "4800000000", "Rerserva Administrativa"},
};

constexpr LinhaAnexo12 kLinhasGeral[] = {
    {"1000000000", "Receita Correntes", "4055000000", "Créditos Orçamentários e Suplementáres"},
    {"1100000000", "  Receita Tributária", "4655000000", "Créditos Especiais"},
    {"1200000000", "  Receita de Contribuição", "4255000000", "Créditos Extraordinários"},
    {"1300000000", "  Receita de Patrimonial", "", ""},
    {"1400000000", "  Receita de Agropecuária", "", ""},
    {"1500000000", "  Receita de Industrial", "", ""},
    {"1600000000", "  Receita de Serviço", "", ""},
    {"1700000000", "  Transferência Correntes", "", ""},
    {"1900000000", "  Outras Receitas Correntes", "", ""},
    {"2000000000", "Receita Capital", "", ""},
    {"2100000000", "  Operações de Crédito", "", ""},
    {"2200000000", "  Alienação de Bens", "", ""},
    {"2300000000", "  Amortização de Empréstimo", "", ""},
    {"2400000000", "  Transferências de Capital", "", ""},
    {"2500000000", "  Outras Receitas de Capital", "", ""},
    {"7000000000", "Receita Intra-Orçamentária", "", ""},
    {"7200000000", "  Contribuições Previdenciarias", "", ""},
    {"7900000000", "  Outras Receitas Correntes-Intra", "", ""},
    {"9000000000", "Receita de Deduções", "", ""},
    {"9100000000", "  Retenções da Dedução da Contribuição do FUMDEB", "", ""},
};
// clang-format on

// The lines in SIT order, found again by "R" + revenue key and "D" +
// expense key. The caption-only revenue lines (key 0000000000) are found
// by no key: no revenue code fills them.
LinhasRel01 linhasFixas(std::span<const LinhaAnexo12> tabela, QHash<QString, int>& porReceita)
{
    LinhasRel01 linhas;
    for (size_t i = 0; i < tabela.size(); ++i) {
        const LinhaAnexo12& t = tabela[i];
        const QString receita = QString::fromLatin1(t.referencia1);
        const QString despesa = QString::fromLatin1(t.referencia2);
        LinhasRel01::Linha& l = linhas.inserir(despesa.isEmpty() ? QStringLiteral("L") + QString::number(i)
                                                                 : QStringLiteral("D") + despesa);
        l[QStringLiteral("TIPO")] = QStringLiteral("0001");
        l[QStringLiteral("SIT")] = CompletarZeros(std::int64_t(i + 1), 3);
        if (!receita.isEmpty()) {
            l[QStringLiteral("REFERENCIA1")] = receita;
            descrever(l, "DESC0", QString::fromUtf8(t.desc0));
            if (receita != QLatin1String("0000000000"))
                porReceita.insert(receita, int(i));
        }
        if (!despesa.isEmpty()) {
            l[QStringLiteral("REFERENCIA2")] = despesa;
            descrever(l, "DESC1", QString::fromUtf8(t.desc1));
        }
    }
    return linhas;
}

// Revenue: each category or origin code of TBRECFOR (eight zeros after its
// first two characters) sets forecast, collected and their difference on
// its line; codes without a line are skipped.
void preencherReceitas(db::Database& banco, LinhasRel01& linhas, const QHash<QString, int>& porReceita)
{
    for (const ReceitaBalanco& r : lerReceitas(banco)) {
        if (r.codigo.mid(2, 8) != QLatin1String("00000000"))
            continue;
        const int i = porReceita.value(r.codigo.left(2) + QStringLiteral("00000000"), -1);
        if (i < 0)
            continue;
        LinhasRel01::Linha& l = linhas[i];
        l[valor(1)] = r.valorLei;
        l[valor(2)] = r.valorAteMes;
        l[valor(3)] = r.valorAteMes - r.valorLei;
    }
}

void somarDespesa(LinhasRel01::Linha& l, Currency autorizado, Currency empenhado)
{
    LinhasRel01::somar(l, valor(4), autorizado);
    LinhasRel01::somar(l, valor(5), empenhado);
    LinhasRel01::somar(l, valor(6), empenhado - autorizado);
}

bool grupoDeCredito(const QString& g)
{
    static const QStringList grupos{QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33"),
                                    QStringLiteral("44"), QStringLiteral("45"), QStringLiteral("46")};
    return grupos.contains(g);
}

} // namespace

void GerarAnexo12_BalancoOrcamentarioRPPS(db::Database& banco, const QString& rel, const QString& ano,
                                          const QString& operador)
{
    QHash<QString, int> porReceita;
    LinhasRel01 linhas = linhasFixas(kLinhasRpps, porReceita);
    preencherReceitas(banco, linhas, porReceita);

    Currency reservaRpps, reservaAdministrativa;
    for (const DotacaoBalanco& d : lerDotacoes(banco, ano)) {
        const QString g = d.ndesp.left(2);
        if (g == QLatin1String("77"))
            reservaRpps += d.autorizadoLei();
        else if (g == QLatin1String("99"))
            reservaAdministrativa += d.autorizadoLei();
        if (!grupoDeCredito(g))
            continue;
        // The group, its category and the total of its kind of credit.
        const QString n = QString::number(d.credito());
        const Currency a = d.autorizado();
        const Currency c = d.empenhado();
        for (const QString& chave : {g + QStringLiteral("00") + n + QStringLiteral("00000"),
                                     g.left(1) + QStringLiteral("000") + n + QStringLiteral("00000"),
                                     QStringLiteral("0000") + n + QStringLiteral("00000")}) {
            const int i = linhas.achar(QStringLiteral("D") + chave);
            if (i >= 0)
                somarDespesa(linhas[i], a, c);
        }
    }
    linhas.obter(QStringLiteral("D4700000000"))[valor(4)] = reservaRpps;
    linhas.obter(QStringLiteral("D4800000000"))[valor(4)] = reservaAdministrativa;

    anularZeros(linhas);
    linhas.gravar(banco, rel, operador);
}

void GerarAnexo12_BalancoOrcamentario(db::Database& banco, const QString& rel, const QString& ano,
                                      const QString& operador)
{
    QHash<QString, int> porReceita;
    LinhasRel01 linhas = linhasFixas(kLinhasGeral, porReceita);
    preencherReceitas(banco, linhas, porReceita);

    // Authorised and committed by kind of credit. An appropriation with both
    // a special and an extraordinary credit counts once, as extraordinary,
    // as in the pension fund's statement, so that the expense side adds
    // every appropriation exactly once.
    Currency autorizado[4], empenhado[4];
    for (const DotacaoBalanco& d : lerDotacoes(banco, ano)) {
        const int n = d.credito();
        autorizado[n] += d.autorizado();
        empenhado[n] += d.empenhado();
    }
    const char* chaves[4] = {nullptr, "D4055000000", "D4655000000", "D4255000000"};
    for (int n = 1; n <= 3; ++n) {
        LinhasRel01::Linha& l = linhas.obter(QString::fromLatin1(chaves[n]));
        l[valor(4)] = autorizado[n];
        l[valor(5)] = empenhado[n];
        l[valor(6)] = empenhado[n] - autorizado[n];
    }

    anularZeros(linhas);
    linhas.gravar(banco, rel, operador);
}

} // namespace tavrin
