// The statements' totals on a year whose journal holds postings made on
// synthetic accounts (the class accounts 100000000, 300000000 and
// 400000000, and 111000000): through the real trial balances, the DVP and
// Balanço Patrimonial totals are the class rows, never the posting row that
// shares the class account's code, and the Balanço Financeiro and the cash
// flows, which sum the journal by prefix, count such a posting once. The
// expected amounts are the journal's own sums, worked out by hand.
#include "DemonstracoesTeste.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "core/Contexto.h"

namespace tavrin::test {

namespace {

const QString kEncerramento = QStringLiteral("Encerramento do Exercício");

LinhaJournal lanc(const char* conta, int dc, const char* valor, const char* mmaa = "032021")
{
    LinhaJournal l;
    l.conta = QString::fromLatin1(conta);
    l.dc = dc;
    l.valor = dinheiro(valor);
    l.mmaa = QString::fromLatin1(mmaa);
    return l;
}

LinhaJournal encerramento(const char* conta, int dc, const char* valor)
{
    LinhaJournal l = lanc(conta, dc, valor, "122021");
    l.tpmovimento = 3;
    l.historico = kEncerramento;
    return l;
}

class TotaisClasse : public DemonstracoesTeste {};

} // namespace

TEST_F(TotaisClasse, TotaisLeemAsLinhasDeClasseDoBalancete)
{
    // 2021: cash 1.000,00 at the opening; revenue and expense; one posting
    // on each of the class accounts 300000000, 400000000 and 100000000 and
    // one on the synthetic cash account 111000000; the closing of classes 3
    // and 4 into the result (left out of the trial balance).
    LinhaJournal abertura = lanc("111110100", 1, "1000", "002021"), pl = lanc("237110100", 2, "1000", "002021");
    abertura.tpmovimento = pl.tpmovimento = 1;
    lancarVarios({abertura,
                  pl,
                  lanc("411210100", 2, "5000"),
                  lanc("111110100", 1, "5000"),
                  lanc("311110101", 1, "2000"),
                  lanc("111110100", 2, "2000"),
                  lanc("300000000", 1, "150"),
                  lanc("111110100", 2, "150"),
                  lanc("400000000", 2, "300"),
                  lanc("111110100", 1, "300"),
                  lanc("100000000", 1, "70"),
                  lanc("111110100", 2, "70"),
                  lanc("111000000", 1, "40"),
                  lanc("411210100", 2, "40"),
                  encerramento("311110101", 2, "2000"),
                  encerramento("300000000", 2, "150"),
                  encerramento("237110100", 1, "2150"),
                  encerramento("411210100", 1, "5040"),
                  encerramento("400000000", 1, "300"),
                  encerramento("237110100", 2, "5340")});
    // 2020: an expense and a posting on 300000000 of the previous year.
    lancarVarios({lanc("311110101", 1, "500", "032020"), lanc("111110100", 2, "500", "032020"),
                  lanc("300000000", 1, "60", "032020"), lanc("111110100", 2, "60", "032020")},
                 &banco2020());

    const Competencia dezembro(12, 2021);
    const QStringList unidades = {QStringLiteral("201001"), QStringLiteral("201002")};
    GerarBalanceteContabilExercicio(banco(), dezembro, ctx().CpfOperador);
    GerarBalanceteContabilExercicioAnterior(banco(), &banco2020(), dezembro, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, dezembro, unidades, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalanceteAnterior, dezembro, unidades, ctx().CpfOperador);
    ASSERT_EQ(gerar(dezembro).falhas, QString());

    // Cash: 1.000,00 + 5.000,00 - 2.000,00 - 150,00 + 300,00 - 70,00 + 40,00.
    // Assets: the cash and the 70,00 on 100000000. Liabilities and equity:
    // the opening equity and the result of the closing, 5.340,00 - 2.150,00.
    const struct {
        int relatorio;
        const char* chave;
        int coluna; // 0 VALOR01 ...
        const char* esperado;
    } casos[] = {
        {kRelatorioVariacoesPatrimoniais, "TVPA", 0, "5340"},
        {kRelatorioVariacoesPatrimoniais, "TVPA", 1, "0"},
        {kRelatorioVariacoesPatrimoniais, "TVPD", 0, "2150"},
        {kRelatorioVariacoesPatrimoniais, "TVPD", 1, "560"},
        {kRelatorioVariacoesPatrimoniais, "RES_PATRIM", 0, "3190"},
        {kRelatorioVariacoesPatrimoniais, "RES_PATRIM", 1, "-560"},
        {kRelatorioBalancoPatrimonial, "TOTAL_ATC", 0, "4120"},
        {kRelatorioBalancoPatrimonial, "TOTAL_AT", 0, "4190"},
        {kRelatorioBalancoPatrimonial, "TOTAL_AT", 1, "1000"},
        {kRelatorioBalancoPatrimonial, "TOTAL_PA", 0, "4190"},
        {kRelatorioBalancoPatrimonial, "TOTAL_PA", 1, "1000"},
        {kRelatorioBalancoFinanceiro, "SALDO A-S", 0, "1000"},
        {kRelatorioBalancoFinanceiro, "SALDO A-S", 2, "4120"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.chave) + " VALOR0" + std::to_string(c.coluna + 1));
        const LinhaLida& l = linha(linhas(c.relatorio), QString::fromLatin1(c.chave));
        EXPECT_EQ(l.v[c.coluna], dinheiro(c.esperado));
    }

    // The cash flows' opening and closing cash (two rows of one key).
    std::vector<std::optional<Currency>> caixa;
    for (const LinhaLida& l : linhas(kRelatorioFluxosCaixa))
        if (l.referencia1 == u"CECI")
            caixa.push_back(l.v[0]);
    EXPECT_EQ(caixa, (std::vector<std::optional<Currency>>{dinheiro("1000"), dinheiro("4120")}));

    // The DVP lists the class row and the posting on the class account,
    // the class first, each with its own previous-year value.
    std::vector<std::array<std::optional<Currency>, 2>> vpd;
    for (const LinhaLida& l : linhas(kRelatorioVariacoesPatrimoniais))
        if (l.referencia1 == u"300000000")
            vpd.push_back({l.v[0], l.v[1]});
    EXPECT_EQ(vpd, (std::vector<std::array<std::optional<Currency>, 2>>{{dinheiro("2150"), dinheiro("560")},
                                                                        {dinheiro("150"), dinheiro("60")}}));
}

} // namespace tavrin::test
