// Anexos IX and XI over the small generated year: the dotation and the
// commitments of the capital groups against statements written out here,
// and the asset-sale revenue against its lines.
#include "ApoioAnexosTeste.h"
#include "GeradorAno.h"
#include "core/Contexto.h"
#include "fiscal/anexos/AnexoIX_OperacoesCredito.h"
#include "fiscal/anexos/AnexoXI_AlienacaoAtivos.h"
#include "shell/Bancos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// The nature of expense begins with the group.
QString prefixo(const QString& grupo)
{
    return QStringLiteral("substring(ndesp from 1 for %1) = :g").arg(grupo.size());
}

// Law, decrees and reallocations of the group up to the month, written out
// one table at a time.
Currency dotacaoPorExtenso(const QString& grupo, const QString& fim)
{
    const db::Params p{{"g", grupo}, {"f", fim}};
    const auto v = [&](const char* sql, const db::Params& params) {
        return BancoAno().value(QString::fromLatin1(sql).arg(prefixo(grupo)), params).asCurrency();
    };
    return v("select coalesce(sum(vl_leiAtual), 0) from tbLOADespesas where anoLOA = '2021' "
             "and %1",
             {{"g", grupo}}) +
           v("select coalesce(sum(valor), 0) from tbDecreto where tipo <> 'A' and mmaa <= :f "
             "and %1",
             p) -
           v("select coalesce(sum(valor), 0) from tbDecreto where tipo = 'A' and mmaa <= :f "
             "and %1",
             p) +
           v("select coalesce(sum(valor), 0) from tbRemanejamento where tipo = 'S' and mmaa <= :f "
             "and %1",
             p) -
           v("select coalesce(sum(valor), 0) from tbRemanejamento where tipo = 'A' and mmaa <= :f "
             "and %1",
             p);
}

Currency empenhadoPorExtenso(const QString& grupo, const QString& fim)
{
    const db::Params p{{"g", grupo}, {"f", fim}};
    return BancoAno()
               .value(QStringLiteral("select coalesce(sum(valor), 0) from tbEmpenho where mmaa <= :f "
                                     "and %1")
                          .arg(prefixo(grupo)),
                      p)
               .asCurrency() -
           BancoAno()
               .value(QStringLiteral("select coalesce(sum(a.valor), 0) from tbEstornoEmp a where a.mmaa <= :f and "
                                     "a.empenho in (select nemp from tbEmpenho where mmaa <= :f "
                                     "and %1)")
                          .arg(prefixo(grupo)),
                      p)
               .asCurrency();
}

class AnexosIXeXIAnoGerado : public AnoGeradoFiscal {
protected:
    // The exercise 2021; the bimester and the twelve months both end at fim.
    static EntradaAnexosIXeXI entrada(const QString& fim)
    {
        ctx().AnoExercicio = QStringLiteral("2021");
        return entradaAnexosIXeXI(contexto(fim, true), ctx().AnoExercicio);
    }
};

} // namespace

TEST_F(AnexosIXeXIAnoGerado, CapitalGroupsEqualTheirStatements)
{
    for (const QString& fim : {QStringLiteral("062021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(fim.toStdString());
        const EdicaoAnexoIX& e = edicaoAnexoIX(QStringLiteral("2021"));
        const ValoresAnexoIX v = calcularAnexoIX(BancoAno(), e, entrada(fim));
        for (const char* g : {"4", "44", "45", "46"}) {
            const QString grupo = QString::fromLatin1(g);
            EXPECT_EQ(v.grupos.at(grupo).dotacao, dotacaoPorExtenso(grupo, fim)) << g;
            EXPECT_EQ(v.grupos.at(grupo).empenhado, empenhadoPorExtenso(grupo, fim)) << g;
        }
        EXPECT_FALSE(v.capital().dotacao.isZero());
        EXPECT_GE(v.capital().empenhado, v.grupos.at(QStringLiteral("44")).empenhado +
                                             v.grupos.at(QStringLiteral("45")).empenhado +
                                             v.grupos.at(QStringLiteral("46")).empenhado);

        const ValoresAnexoXI xi = calcularAnexoXI(BancoAno(), entrada(fim), lerParametrosRREO(BancoAno()));
        Currency previsto, realizado;
        for (const ReceitaAlienacao& l : xi.receitas) {
            previsto += l.previsao;
            realizado += l.realizada;
        }
        EXPECT_EQ(xi.total.previsao, previsto);
        EXPECT_EQ(xi.total.realizada, realizado);
        EXPECT_EQ(xi.saldoAtual, xi.total.realizada - (xi.aplicacoes.at(QStringLiteral("4")).pago +
                                                       xi.aplicacoes.at(QStringLiteral("4")).pagoRestos));
    }
}

} // namespace tavrin::test
