// The budget balance sheets (Anexo 12) of the pension fund and of the
// general balance: the revenue lines by category and origin from TBRECFOR,
// the expense lines from the appropriations of the year.
#include "core/Funcoes.h"
#include "statements/lei4320/BalancosLei4320.h"
#include "statements/lei4320/ContasBalanco.h"

#include <QHash>
#include <algorithm>
#include <span>

namespace tavrin {

using namespace lei4320;

namespace {

struct LinhaDespesa {
    const char* referencia2;
    const char* desc1;
};

// clang-format off
constexpr LinhaDespesa kDespesasRpps[] = {
    {"0000100000", "Créditos Orçamentários Suplementares"},
    {"3000100000", "  Despesas Correntes"},
    {"3100100000", "     Pessoal e Encargos Sociais"},
    {"3200100000", "     Juros e Encargos da Dívida"},
    {"3300100000", "     Outras Despesas Correntes"},
    {"4000100000", "  Despesas de Capital"},
    {"4400100000", "     Investimento"},
    {"4500100000", "     Inversões Financeiras"},
    {"4600100000", "     Amortização da Dívida"},
    {"0000200000", "Créditos Especiais"},
    {"3000200000", "  Despesas Correntes"},
    {"3100200000", "     Pessoal e Encargos Sociais"},
    {"3200200000", "     Juros e Encargos da Dívida"},
    {"3300200000", "     Outras Despesas Correntes"},
    {"4000200000", "  Despesas de Capital"},
    {"4400200000", "     Investimento"},
    {"4500200000", "     Inversões Financeiras"},
    {"4600200000", "     Amortização da Dívida"},
    {"0000300000", "Créditos Extraordinários"},
    {"3000300000", "  Despesas Correntes"},
    {"3100300000", "     Pessoal e Encargos Sociais"},
    {"3200300000", "     Juros e Encargos da Dívida"},
    {"3300300000", "     Outras Despesas Correntes"},
    {"4000300000", "  Despesas de Capital"},
    {"4400300000", "     Investimento"},
    {"4500300000", "     Inversões Financeiras"},
    {"4600300000", "     Amortização da Dívida"},
    {"4700000000", "Rerserva do RPPS"},
    {"4800000000", "Rerserva Administrativa"},
};

constexpr LinhaDespesa kDespesasGeral[] = {
    {"4055000000", "Créditos Orçamentários e Suplementáres"},
    {"4655000000", "Créditos Especiais"},
    {"4255000000", "Créditos Extraordinários"},
};

// The pension fund's financial-movement captions after the revenue lines
// (key 0000000000, no source), and its own caption of line 017.
constexpr const char* kMovimentacaoRpps[] = {"Movimentação Financeiras", "  Repasse Plano Financeiro",
                                             "  Repasse Plano Previdenciário", "  Outros Aportes ao RPPS"};
constexpr auto kContribuicoesRpps = "  Contribuições Previdenciarias ao RPPS";
// clang-format on

// The lines in SIT order: the revenue half from the shared lines (with
// `extras` caption-only lines after them), the expense half from
// `despesas`. A line is found again by "D" + its expense key; the revenue
// lines by their key in `porReceita`.
LinhasRel01 linhasFixas(std::span<const LinhaDespesa> despesas, std::span<const char* const> extras,
                        QHash<QString, int>& porReceita)
{
    LinhasRel01 linhas;
    const size_t n = std::max(despesas.size(), kReceitasBalanco.size() + extras.size());
    for (size_t i = 0; i < n; ++i) {
        const QString despesa = i < despesas.size() ? QString::fromLatin1(despesas[i].referencia2) : QString();
        LinhasRel01::Linha& l = linhas.inserir(despesa.isEmpty() ? QStringLiteral("L") + QString::number(i)
                                                                 : QStringLiteral("D") + despesa);
        l[QStringLiteral("TIPO")] = QStringLiteral("0001");
        l[QStringLiteral("SIT")] = CompletarZeros(std::int64_t(i + 1), 3);
        if (i < kReceitasBalanco.size()) {
            const QString receita = QString::fromLatin1(kReceitasBalanco[i].referencia1);
            l[QStringLiteral("REFERENCIA1")] = receita;
            descrever(l, "DESC0", QString::fromUtf8(kReceitasBalanco[i].desc0));
            porReceita.insert(receita, int(i));
        } else if (i < kReceitasBalanco.size() + extras.size()) {
            l[QStringLiteral("REFERENCIA1")] = QStringLiteral("0000000000");
            descrever(l, "DESC0", QString::fromUtf8(extras[i - kReceitasBalanco.size()]));
        }
        if (!despesa.isEmpty()) {
            l[QStringLiteral("REFERENCIA2")] = despesa;
            descrever(l, "DESC1", QString::fromUtf8(despesas[i].desc1));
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
    LinhasRel01 linhas = linhasFixas(kDespesasRpps, kMovimentacaoRpps, porReceita);
    descrever(linhas[16], "DESC0", QString::fromUtf8(kContribuicoesRpps));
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
    LinhasRel01 linhas = linhasFixas(kDespesasGeral, {}, porReceita);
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
