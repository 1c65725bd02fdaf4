// The expense by função, subfunção and fonte over the small generated year
// (06/2021 and 12/2021): the grouped read equals every row summed on its
// own, line III is lines I and II, and the fonte rows of a subfunção add up
// to it.
#include "ApoioAnexosTeste.h"
#include "GeradorAno.h"
#include "core/Contexto.h"
#include "fiscal/emissao/DespesaFuncaoSubfuncaoFonte.h"
#include "shell/Bancos.h"
#include "shell/TdmRelFinanceiro.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

class PorFonteAnoGerado : public AnoGeradoFiscal {};

QString chave(const LinhaAnexo& l)
{
    return l.tipo + u' ' + l.outras.at(QStringLiteral("FUNCAO")).asString() + u'/' +
           l.outras.at(QStringLiteral("SUBFUNCAO")).asString() + u'/' + l.outras.at(QStringLiteral("FONTE")).asString();
}

} // namespace

TEST_F(PorFonteAnoGerado, GroupedEqualsEveryRowSummedOnItsOwn)
{
    for (const QString& competencia : {QStringLiteral("062021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        const ContextoAnexo c = contexto(competencia);
        const ResultadoPorFonte agrupado = montarDespesaFuncaoSubfuncaoFonte(BancoAno(), c);
        const ResultadoPorFonte porLinha = montarDespesaFuncaoSubfuncaoFontePorLinha(BancoAno(), c);
        EXPECT_LE(agrupado.consultas, 4);
        // Each amount's statement is read once, not once per row.
        EXPECT_LT(porLinha.consultas, agrupado.linhas.tamanho());
        ASSERT_EQ(agrupado.linhas.tamanho(), porLinha.linhas.tamanho());
        ASSERT_GT(agrupado.linhas.tamanho(), 10);
        for (int i = 0; i < agrupado.linhas.tamanho(); ++i) {
            const LinhaAnexo& a = agrupado.linhas.linhas()[std::size_t(i)];
            const LinhaAnexo& b = porLinha.linhas.linhas()[std::size_t(i)];
            ASSERT_EQ(chave(a), chave(b));
            EXPECT_EQ(a.sit, b.sit);
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(a.v(k), b.v(k)) << chave(a).toStdString() << " VALOR0" << k + 1;
        }

        const LinhaAnexo& i = agrupado.linhas.achar(QStringLiteral("I"));
        const LinhaAnexo& ii = agrupado.linhas.achar(QStringLiteral("II"));
        const LinhaAnexo& iii = agrupado.linhas.achar(QStringLiteral("III"));
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(iii.v(k), i.v(k) + ii.v(k)) << k;
        EXPECT_FALSE(i.v(3).isZero());

        // The fonte rows under each subfunção row add up to it.
        const LinhaAnexo* subfuncao = nullptr;
        std::array<Currency, 8> soma{};
        auto conferir = [&] {
            if (!subfuncao)
                return;
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(soma[std::size_t(k)], subfuncao->v(k)) << chave(*subfuncao).toStdString() << " " << k;
        };
        int subfuncoes = 0;
        for (const LinhaAnexo& l : agrupado.linhas.linhas()) {
            const QString s = l.outras.at(QStringLiteral("SUBFUNCAO")).asString();
            const QString x = l.outras.at(QStringLiteral("FONTE")).asString();
            if (x == u"---" || x == u"XXX") {
                conferir();
                subfuncao = s != u"---" && s != u"XXX" ? &l : nullptr;
                subfuncoes += subfuncao ? 1 : 0;
                soma = {};
            } else {
                for (int k = 0; k < 8; ++k)
                    soma[std::size_t(k)] += l.v(k);
            }
        }
        conferir();
        EXPECT_GT(subfuncoes, 2);
    }
}

} // namespace tavrin::test
