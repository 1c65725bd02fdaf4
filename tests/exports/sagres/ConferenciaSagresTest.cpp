// The check totals on the small generated 2021 (unit 201001): the daily
// rows against the sums of each day, window and amount queried one by one,
// the monthly row stored once however often it runs, each operator's rows
// kept apart, and a failure that leaves the earlier rows.
#include "AnoGeradoSagres.h"

#include "db/Query.h"
#include "exports/sagres/ConferenciaSagres.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// The eight amounts with a window on the movement date (%1 the column).
const QString kFiltroUnidade = QStringLiteral("(select CODIGO from TBORGAO where UND_GESTORA = :ug)");
const QStringList kSomas = {
    QStringLiteral("select sum(VALOR) from TBEMPENHO where %1 and ORGAO in %2"),
    QStringLiteral("select sum(VALOR) from TBESTORNOEMP where %1 and ORGAO in %2"),
    QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where %1 and ORGAO in %2"),
    QStringLiteral("select sum(VALOR) from TBESTORNOLIQ where %1 and ORGAO in %2"),
    QStringLiteral("select sum(VL_EMP) from TBCAIXA where %1 and RD = 2 and OE = 1 and TPLANCAMENTO = 1 and NEMP in "
                   "(select NEMP from TBEMPENHO where ORGAO in %2) and CODCONTA in (select CODIGO from TBPCONTAS "
                   "where TIPOCONTA = '1' and CONTA is not null and GRUPO_CONTA in "
                   "(select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug))"),
    QStringLiteral("select sum(VL_EMP) from TBCAIXA where %1 and RD = 2 and OE = 1 and TPLANCAMENTO = 2 and NEMP in "
                   "(select NEMP from TBEMPENHO where ORGAO in %2)"),
    QStringLiteral("select sum(VALOR) from TBCAIXA where %1 and RETENCAO = 'S' and TPLANCAMENTO = 1 and NEMP in "
                   "(select NEMP from TBEMPENHO where ORGAO in %2) and CHAVE in "
                   "(select CODIGO from TBPCONTAS where RETENCAO <> '0')"),
    QStringLiteral("select sum(VALOR) from TBCAIXA where %1 and RD = 1 and TPLANCAMENTO = 2 and NEMP in "
                   "(select NEMP from TBEMPENHO where ORGAO in %2) and CHAVE in "
                   "(select CODIGO from TBPCONTAS where RETENCAO <> '0')"),
};

enum class Janela { NoDia, DoMes, AteODia };

Currency soma(db::Database& b, int i, Janela j, const QDate& dia)
{
    const QString coluna = i < 4 ? QStringLiteral("DATA") : QStringLiteral("DATAMOV");
    const QString janela = j == Janela::NoDia   ? coluna + QStringLiteral(" = :d")
                           : j == Janela::DoMes ? QStringLiteral("(%1 between :p and :d)").arg(coluna)
                                                : coluna + QStringLiteral(" <= :d");
    db::Params p{{"d", dia}, {"ug", kUnidadeSagres}};
    if (j == Janela::DoMes)
        p.emplace_back(QStringLiteral("p"), QDate(dia.year(), dia.month(), 1));
    return b.value(kSomas[i].arg(janela, kFiltroUnidade), p).asCurrency();
}

struct Linha {
    int sequencia;
    QString sit;
    std::array<Currency, 8> valor;
    std::array<db::Value, 6> total;
};

std::vector<Linha> linhas(db::Database& b, int relatorio, const QString& operador)
{
    db::Query q(b);
    q.setSql(QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :r and OPERADOR = :o and "
                            "UND_GESTORA = :ug order by SEQUENCIA"));
    q.bind(QStringLiteral("r"), relatorio);
    q.bind(QStringLiteral("o"), operador);
    q.bind(QStringLiteral("ug"), kUnidadeSagres);
    q.open();
    std::vector<Linha> r;
    for (; !q.eof(); q.next()) {
        Linha l{q.field(QStringLiteral("SEQUENCIA")).asInt(), q.field(QStringLiteral("SIT")).asString(), {}, {}};
        for (int i = 0; i < 8; ++i)
            l.valor[std::size_t(i)] = q.field(QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QChar(u'0'))).asCurrency();
        for (int i = 0; i < 6; ++i)
            l.total[std::size_t(i)] = q.field(QStringLiteral("TOTAL%1").arg(i + 1, 2, 10, QChar(u'0')));
        r.push_back(l);
    }
    return r;
}

} // namespace

// The daily rows of the interval against the sums queried one by one;
// answers whether a day had no movement and whether one had.
std::pair<bool, bool> conferirDias(db::Database& b, const QString& operador, const QDate& inicio, const QDate& fim)
{
    EXPECT_TRUE(conferenciaDiariaSagres(b, {kUnidadeSagres, operador, inicio, fim}));
    const std::vector<Linha> r = linhas(b, 599, operador);
    EXPECT_EQ(int(r.size()), fim.day() - inicio.day() + 1);
    bool semMovimento = false, comMovimento = false;
    for (std::size_t n = 0; n < r.size(); ++n) {
        const Linha& l = r[n];
        const QDate dia = inicio.addDays(qint64(n));
        SCOPED_TRACE(dia.toString().toStdString());
        EXPECT_EQ(l.sequencia, int(n));
        EXPECT_EQ(l.sit, dia.toString(QStringLiteral("ddMMyyyy")));
        bool zero = true;
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(l.valor[std::size_t(i)], soma(b, i, Janela::NoDia, dia)) << "VALOR" << i + 1;
            zero = zero && l.valor[std::size_t(i)] == Currency();
        }
        (zero ? semMovimento : comMovimento) = true;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(l.total[std::size_t(k)].asCurrency(),
                      soma(b, 2 * k, Janela::DoMes, dia) - soma(b, 2 * k + 1, Janela::DoMes, dia));
            EXPECT_EQ(l.total[std::size_t(k + 3)].asCurrency(),
                      soma(b, 2 * k, Janela::AteODia, dia) - soma(b, 2 * k + 1, Janela::AteODia, dia));
        }
    }
    return {semMovimento, comMovimento};
}

TEST(ConferenciaSagres, DiariaUmaLinhaPorDiaComAsSomasDeCadaJanela)
{
    db::Database& b = anoGeradoSagres(2021);
    const QString operador = QStringLiteral("11111111111");
    // The day before, the day and the day after the year's first day with a
    // payment reversed and retentions reversed, within its month.
    QDate estorno;
    for (QDate d(2021, 1, 2); d < QDate(2021, 12, 31) && !estorno.isValid(); d = d.addDays(1))
        if (d.day() > 1 && d.addDays(1).month() == d.month() && soma(b, 5, Janela::NoDia, d) != Currency() &&
            soma(b, 7, Janela::NoDia, d) != Currency())
            estorno = d;
    ASSERT_TRUE(estorno.isValid()) << "nenhum dia com pagamento e retenções estornados";
    conferirDias(b, operador, estorno.addDays(-1), estorno.addDays(1));
    // Five days of one month whose second has no movement and whose first
    // has, with a running total of the last pair already under way: the
    // year's first such.
    const auto semMovimentoNoDia = [&b](const QDate& d) {
        for (int i = 0; i < 8; ++i)
            if (soma(b, i, Janela::NoDia, d) != Currency())
                return false;
        return true;
    };
    QDate vazio;
    for (QDate d(2021, 1, 2); d < QDate(2021, 12, 28) && !vazio.isValid(); d = d.addDays(1))
        if (d.addDays(3).month() == d.month() && d.addDays(-1).month() == d.month() && semMovimentoNoDia(d) &&
            !semMovimentoNoDia(d.addDays(-1)) &&
            soma(b, 4, Janela::AteODia, d) - soma(b, 5, Janela::AteODia, d) != Currency())
            vazio = d;
    ASSERT_TRUE(vazio.isValid()) << "nenhum dia sem movimento depois de um com movimento";
    const auto [semMovimento, comMovimento] = conferirDias(b, operador, vazio.addDays(-1), vazio.addDays(3));
    EXPECT_TRUE(semMovimento);
    EXPECT_TRUE(comMovimento);
    const std::vector<Linha> r = linhas(b, 599, operador);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_NE(r[1].total[5].asCurrency(), Currency()); // the running totals go on through the empty day
    EXPECT_EQ(r[1].total[5].asCurrency(), r[0].total[5].asCurrency());

    // An end day before the start day: no row, the earlier ones replaced.
    ASSERT_TRUE(conferenciaDiariaSagres(b, {kUnidadeSagres, operador, QDate(2021, 3, 5), QDate(2021, 3, 4)}));
    EXPECT_TRUE(linhas(b, 599, operador).empty());
}

TEST(ConferenciaSagres, MensalUmaLinhaPorOperadorEUnidade)
{
    db::Database& b = anoGeradoSagres(2021);
    db::Database outra;
    outra.connect(b.connection());
    const QString ana = QStringLiteral("22222222222"), beto = QStringLiteral("33333333333");
    const PedidoConferencia pedido{kUnidadeSagres, ana, QDate(2021, 3, 10), QDate(2021, 3, 20)};
    ASSERT_TRUE(conferenciaMensalSagres(b, pedido));
    ASSERT_TRUE(conferenciaMensalSagres(b, pedido));
    ASSERT_TRUE(conferenciaMensalSagres(outra, {kUnidadeSagres, beto, QDate(2021, 4, 1), QDate(2021, 4, 30)}));
    const std::vector<Linha> r = linhas(b, 598, ana);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].sequencia, 0);
    EXPECT_EQ(r[0].sit, QStringLiteral("20032021"));
    // The month from its first day to the end date; no running totals.
    for (int i = 0; i < 8; ++i) {
        const Currency esperado = soma(b, i, Janela::DoMes, QDate(2021, 3, 20));
        EXPECT_EQ(r[0].valor[std::size_t(i)], esperado) << "VALOR" << i + 1;
    }
    EXPECT_TRUE(r[0].total[0].isNull());
    const std::vector<Linha> deBeto = linhas(outra, 598, beto);
    ASSERT_EQ(deBeto.size(), 1u);
    EXPECT_EQ(deBeto[0].sit, QStringLiteral("30042021"));
    outra.disconnect();
}

TEST(ConferenciaSagres, FalhaNaSegundaLinhaDeixaAsAnteriores)
{
    db::Database& b = anoGeradoSagres(2021);
    const QString operador = QStringLiteral("99999999999");
    ASSERT_TRUE(conferenciaDiariaSagres(b, {kUnidadeSagres, operador, QDate(2021, 3, 1), QDate(2021, 3, 1)}));
    // The table refuses this operator's second row.
    b.executeRaw(QStringLiteral("alter table TBREL_CONTABIL add constraint CK_TESTE_FALHA "
                                "check (OPERADOR <> '99999999999' or SEQUENCIA <> 1)"));
    const ResultadoSagres r =
        conferenciaDiariaSagres(b, {kUnidadeSagres, operador, QDate(2021, 3, 2), QDate(2021, 3, 4)});
    b.executeRaw(QStringLiteral("alter table TBREL_CONTABIL drop constraint CK_TESTE_FALHA"));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.motivo.isEmpty());
    const std::vector<Linha> ficou = linhas(b, 599, operador);
    ASSERT_EQ(ficou.size(), 1u);
    EXPECT_EQ(ficou[0].sit, QStringLiteral("01032021"));
}

} // namespace tavrin::test
