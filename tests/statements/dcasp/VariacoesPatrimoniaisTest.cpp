// The Demonstração das Variações Patrimoniais from hand-written rows of the
// consolidated trial balances 899 and 799: one row per account with the
// previous value beside it, the previous-only accounts in their place, the
// class totals from the class accounts and the result.
#include "DemonstracoesTeste.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "db/Query.h"
#include "execution/TravaPlanoContas.h"

namespace tavrin::test {

namespace {

struct LinhaDVP {
    QString tipo, referencia1, referencia2, sit, desc1, desc2;
    std::optional<Currency> v1, v2;
};

class VariacoesPatrimoniais : public DemonstracoesTeste {
protected:
    static void balancete(int relatorio, const char* conta, const char* natureza, const char* descricao,
                          const char* saldo, bool folha = true)
    {
        static int sequencia = 0;
        const QString codigo = QString::fromLatin1(conta);
        banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, REFERENCIA1, "
                                       "REFERENCIA2, DESC1, SIT, NIVEL, VALOR06, OPERADOR) values (:r, :s, '01', "
                                       ":conta, :natureza, :descricao, :sit, :nivel, :saldo, '52998224725')"),
                        {{"r", relatorio},
                         {"s", ++sequencia},
                         {"conta", codigo},
                         {"natureza", QString::fromLatin1(natureza)},
                         {"descricao", QString::fromUtf8(descricao)},
                         {"sit", folha ? db::Value(kSitContaEscrituracao) : db::Value()},
                         {"nivel", folha ? kNivelContaEscrituracao : tamanhoPrefixoConta(codigo)},
                         {"saldo", dinheiro(saldo)}});
    }
    static std::vector<LinhaDVP> gerarDVP()
    {
        EXPECT_EQ(gerar().falhas, QString());
        db::Query q(banco());
        q.setSql(QStringLiteral("select TIPO, REFERENCIA1, REFERENCIA2, SIT, DESC1, DESC2, VALOR01, VALOR02 from "
                                "TBREL_CONTABIL where RELATORIO = 4 order by TIPO, REFERENCIA2, SEQUENCIA"));
        q.open();
        std::vector<LinhaDVP> r;
        for (const auto& l : q.rows()) {
            LinhaDVP d{l[0].asString(),
                       l[1].asString(),
                       l[2].asString(),
                       l[3].asString(),
                       l[4].asString(),
                       l[5].asString(),
                       {},
                       {}};
            if (!l[6].isNull())
                d.v1 = l[6].asCurrency();
            if (!l[7].isNull())
                d.v2 = l[7].asCurrency();
            r.push_back(d);
        }
        return r;
    }
    static const LinhaDVP& dvp(const std::vector<LinhaDVP>& ls, const char* chave)
    {
        for (const LinhaDVP& l : ls)
            if (l.referencia1 == QLatin1String(chave))
                return l;
        static const LinhaDVP vazia;
        ADD_FAILURE() << "linha ausente: " << chave;
        return vazia;
    }
};

} // namespace

TEST_F(VariacoesPatrimoniais, AccountsOfBothYearsTotalsFromTheClassAccountsAndTheResult)
{
    balancete(899, "400000000", "C", "VARIAÇÃO PATRIMONIAL AUMENTATIVA", "1500", false);
    balancete(899, "411000000", "C", "IMPOSTOS", "1500", false);
    balancete(899, "411100000", "C", "IPTU", "1200");
    balancete(899, "411200000", "C", "ISS", "300");
    balancete(899, "300000000", "D", "VARIAÇÃO PATRIMONIAL DIMINUTIVA", "2000", false);
    balancete(899, "311100000", "D", "PESSOAL", "2000");
    balancete(799, "400000000", "C", "VARIAÇÃO PATRIMONIAL AUMENTATIVA", "1300", false);
    balancete(799, "411100000", "C", "IPTU", "1000");
    balancete(799, "411150000", "C", "TAXAS", "300");
    balancete(799, "300000000", "D", "VARIAÇÃO PATRIMONIAL DIMINUTIVA", "700", false);
    const auto ls = gerarDVP();

    const LinhaDVP& iptu = dvp(ls, "411100000");
    EXPECT_EQ(iptu.tipo, QStringLiteral("01"));
    EXPECT_EQ(iptu.referencia2, QStringLiteral("411100000"));
    EXPECT_EQ(iptu.v1, dinheiro("1200"));
    EXPECT_EQ(iptu.v2, dinheiro("1000"));
    EXPECT_EQ(iptu.sit, QStringLiteral("00000"));
    EXPECT_EQ(iptu.desc2, QStringLiteral("C"));
    // Present in 799 only: 0,00 and its previous value, printed in account order.
    const LinhaDVP& taxas = dvp(ls, "411150000");
    EXPECT_EQ(taxas.v1, Currency());
    EXPECT_EQ(taxas.v2, dinheiro("300"));
    QStringList ordem;
    for (const LinhaDVP& l : ls)
        ordem << l.referencia1;
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("400000000"), QStringLiteral("411000000"), QStringLiteral("411100000"),
                                  QStringLiteral("411150000"), QStringLiteral("411200000"), QStringLiteral("TVPA"),
                                  QStringLiteral("300000000"), QStringLiteral("311100000"), QStringLiteral("TVPD"),
                                  QString(), QStringLiteral("RES_PATRIM")}));
    // The totals are the class accounts, not the sum of every level.
    EXPECT_EQ(dvp(ls, "TVPA").v1, dinheiro("1500"));
    EXPECT_EQ(dvp(ls, "TVPA").v2, dinheiro("1300"));
    EXPECT_EQ(dvp(ls, "TVPA").desc1, QStringLiteral("Total das Variações Patrimoniais Aumentativas (I)"));
    EXPECT_EQ(dvp(ls, "TVPD").v1, dinheiro("2000"));
    EXPECT_EQ(dvp(ls, "TVPD").v2, dinheiro("700"));
    const LinhaDVP& resultado = dvp(ls, "RES_PATRIM");
    EXPECT_EQ(resultado.v1, dinheiro("-500"));
    EXPECT_EQ(resultado.v2, dinheiro("600"));
    EXPECT_EQ(resultado.desc1, QStringLiteral("RESULTADO PATRIMONIAL DO PERÍODO (III) = (I - II)"));
    const LinhaDVP& branco = ls[9];
    EXPECT_EQ(branco.referencia2, QStringLiteral("999999991"));
    EXPECT_TRUE(branco.desc1.isEmpty());
    EXPECT_FALSE(branco.v1);
    EXPECT_FALSE(branco.v2);
}

TEST_F(VariacoesPatrimoniais, WithoutCurrentAumentativasTheTotalComesFromThePreviousClassAccount)
{
    balancete(799, "400000000", "C", "VARIAÇÃO PATRIMONIAL AUMENTATIVA", "800", false);
    balancete(799, "411100000", "C", "IPTU", "800");
    balancete(899, "300000000", "D", "VARIAÇÃO PATRIMONIAL DIMINUTIVA", "100", false);
    const auto ls = gerarDVP();
    EXPECT_EQ(dvp(ls, "TVPA").v1, Currency());
    EXPECT_EQ(dvp(ls, "TVPA").v2, dinheiro("800"));
    EXPECT_EQ(dvp(ls, "411100000").v1, Currency());
    EXPECT_EQ(dvp(ls, "RES_PATRIM").v1, dinheiro("-100"));
    EXPECT_EQ(dvp(ls, "RES_PATRIM").v2, dinheiro("800"));
}

} // namespace tavrin::test
