// A commitment's liability across the year's turn: liquidated in one year
// and carried into the next as restos a pagar, it is opened, liquidated,
// paid and cancelled on the one account its year's liquidation credited.
#include "OrcamentoRestosTeste.h"

#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/TabelaElementos.h"
#include "db/Script.h"
#include "shell/ScriptsReferencia.h"

#include <QRegularExpression>
#include <QSet>
#include <map>

namespace tavrin::test {

namespace {

class RestosDoisAnos : public OrcamentoRestos {
protected:
    static void pagamentoRestos(int codigo, int nemp, bool processado, const Currency& valor, const QDate& data,
                                bool estorno = false);
};

// A restos payment (tbCaixa RD 2, OE 2) from bank account 901, or its
// reversal: `processado` the processed part, otherwise the not processed one.
void RestosDoisAnos::pagamentoRestos(int codigo, int nemp, bool processado, const Currency& valor, const QDate& data,
                                     bool estorno)
{
    banco().execute(
        QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, "
                       "OE, HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, ID, NEMP_RP, ANO_RP, VL_PG_RPP, "
                       "VL_PG_RPNP) values (:c, 900, 901, :tipo, :data, :valor, 2, 2, 'PAGAMENTO', 'N', :mmaa, "
                       ":data, '52998224725', :c, :nemp, '2020', :rpp, :rpnp)"),
        {{"c", codigo},
         {"tipo", estorno ? 2 : 1},
         {"data", data},
         {"valor", valor},
         {"mmaa", data.toString(QStringLiteral("MMyyyy"))},
         {"nemp", nemp},
         {"rpp", processado ? valor : Currency()},
         {"rpnp", processado ? Currency() : valor}},
        lote_);
}

// The natures that book apart: each element by its category and group, in
// modalities 71 (consortia), 90 and 91 (direct and intra-budget) and one
// other, with the STN sub-elements that choose a personnel liability.
QStringList naturezasDistintas()
{
    QStringList r;
    QSet<QString> vistas;
    for (const QString& n : naturezasComElemento()) {
        const QString m = n.mid(2, 2), e = n.mid(4, 2);
        const QString chave = n.left(2) + (m == u"71" || m == u"90" || m == u"91" ? m : QStringLiteral("..")) + e +
                              (e == u"04" || e == u"11" ? n.right(2) : QString());
        if (!vistas.contains(chave)) {
            vistas.insert(chave);
            r << n;
        }
    }
    return r;
}

// The commitment number a restos line's history names.
int empenhoDaLinha(const LinhaDiario& l)
{
    static const QRegularExpression numero(QStringLiteral("(?:NE|EMP): (\\d+)"));
    return numero.match(l.HISTORICO).captured(1).toInt();
}

} // namespace

// Every element of the federal table (and each once more under modality 71)
// as a commitment of 2020 liquidated in its year and left unpaid, with a part
// not liquidated: in 2021 one row has its processed part paid and its other
// part liquidated and paid (a payment reversed and made again), another has
// both parts cancelled. The account the
// inscription opens is the one the year's liquidation left the amount on, and
// in 2021 every short-term liability the row moves is that account and ends
// where it started, with the rules and the chart a new year ships.
TEST_F(RestosDoisAnos, EveryElementIsOpenedSettledPaidAndCancelledOnTheLiabilityItsYearsLiquidationCredited)
{
    const QStringList naturezas = naturezasDistintas();
    if (naturezas.isEmpty())
        GTEST_SKIP() << "the federal expense-nature tables (reference/despesa) are not beside the checkout";
    db::runScriptFile(banco(), PastaScriptsReferencia() + QStringLiteral("TBEVENTO_CONTABIL_PADRAO.sql"));
    contaRestos(900, QStringLiteral("2020"), QStringLiteral("213110199"));
    banco().execute(QStringLiteral(
        "insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
        "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, CONTA) values (901, "
        "'901', '111111900', 'BANCO', 'S', 1, 'C', 'A', '1', 0, '2021-01-01', 'N', '012021', 0, '52998224725', 0, 1, "
        "'000000123456')"));
    // Thousands of rows: inserted in one transaction.
    db::Transaction lote(banco());
    lote_ = &lote;
    // A court order of personnel's kind and an instalment term, each on a long-term debt account.
    constexpr int kOrdem = 40, kTermo = 41;
    divida(kOrdem, QStringLiteral("TRT-40"), QStringLiteral("221410100"), 8);
    divida(kTermo, QStringLiteral("PARC-41"), QStringLiteral("221410100"), 3);
    FontesLancamentos registros2020;
    registros2020.dividas.insert(kOrdem, {QStringLiteral("221410100"), 8});
    registros2020.dividas.insert(kTermo, {QStringLiteral("221410100"), 3});

    const QString processadoTexto = QStringLiteral("100.00"), naoProcessadoTexto = QStringLiteral("40.00");
    const Currency processado = reais("100.00"), naoProcessado = reais("40.00");
    std::map<int, QString> passivo2020; // by commitment: what 2020's liquidation left owed
    std::map<int, QString> nomes;
    int nemp = 0, codigo = 0;
    for (const QString& natureza : naturezas) {
        const QString ndesp = natureza.left(6) + QStringLiteral("0000");
        const QString el = natureza.mid(4, 2);
        const bool amortizacao = natureza.at(1) == u'6';
        for (const bool pago : {true, false}) {
            ++nemp;
            // An amortisation names its debt; a court judgment one order, the other none.
            std::optional<int> id;
            if (amortizacao)
                id = kTermo;
            else if (el == u"91" && pago)
                id = kOrdem;
            nomes[nemp] = (natureza + (id ? QStringLiteral(" com dívida") : QString()) +
                           (pago ? QStringLiteral(" paga") : QStringLiteral(" cancelada")));

            // 2020: the liquidation of the processed part, as the year books it.
            EmpenhoFonte e;
            e.NEMP = nemp;
            e.NDESP = ndesp;
            e.SUBELEMENTO = QStringLiteral("001");
            e.SUBELEMENTO_STN = natureza.right(2);
            e.TPCREDOR = 2;
            e.DIVIDACONSOLIDADA = id;
            std::map<QString, Currency> saldo;
            for (const ParElemento& p : paresDoElemento(e, {2020, registros2020})) {
                saldo[p.debito] += processado;
                saldo[p.credito] -= processado;
            }
            for (const auto& [conta, s] : saldo)
                if (conta.startsWith(QStringLiteral("21")) && s != Currency()) {
                    EXPECT_EQ(s, -processado) << nomes[nemp].toStdString() << ": " << conta.toStdString();
                    EXPECT_TRUE(passivo2020[nemp].isEmpty()) << nomes[nemp].toStdString() << " owes on two accounts";
                    passivo2020[nemp] = conta;
                }

            // 2021: inscribed in January, then paid or cancelled.
            resto({nemp, QStringLiteral("2020"), ndesp, QStringLiteral("001"), natureza.right(2), QStringLiteral("2"),
                   QStringLiteral("012021"), pago ? processadoTexto : QStringLiteral("70.00"),
                   pago ? naoProcessadoTexto : QStringLiteral("30.00"), id});
            if (pago) {
                liquidacaoRP(nemp, nemp, QStringLiteral("2020"), QStringLiteral("022021"), naoProcessadoTexto);
                // The processed payment reversed once and made again.
                pagamentoRestos(++codigo, nemp, true, processado, QDate(2021, 3, 8));
                pagamentoRestos(++codigo, nemp, true, processado, QDate(2021, 3, 9), true);
                pagamentoRestos(++codigo, nemp, true, processado, QDate(2021, 3, 10));
                pagamentoRestos(++codigo, nemp, false, naoProcessado, QDate(2021, 3, 11));
            } else {
                cancelamento(++codigo, nemp, QStringLiteral("2020"), QStringLiteral("022021"), QStringLiteral("70.00"),
                             QStringLiteral("S"));
                cancelamento(++codigo, nemp, QStringLiteral("2020"), QStringLiteral("022021"), QStringLiteral("30.00"),
                             QStringLiteral("N"));
            }
        }
    }
    lote.commit();
    lote_ = nullptr;
    const ResultadoGeracao r = gerar(3);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();

    std::map<int, std::map<QString, Currency>> saldos2021;
    std::map<int, QString> abertura;
    for (const LinhaDiario& l : linhasDiario(banco())) {
        const int n = empenhoDaLinha(l);
        if (l.MMAA == u"002021" && l.DC == 2)
            abertura[n] = l.CONTABIL;
        if (l.CONTABIL.startsWith(QStringLiteral("21")))
            saldos2021[n][l.CONTABIL] += l.DC == 1 ? l.VALOR : -l.VALOR;
    }
    for (int n = 1; n <= nemp; ++n) {
        const std::string nome = nomes[n].toStdString();
        ASSERT_FALSE(passivo2020[n].isEmpty()) << nome << " left nothing owed in 2020";
        EXPECT_EQ(abertura[n], passivo2020[n]) << nome << ": opened on another liability";
        EXPECT_FALSE(saldos2021[n].empty()) << nome << " moved no liability in 2021";
        for (const auto& [conta, s] : saldos2021[n]) {
            EXPECT_EQ(conta, passivo2020[n]) << nome;
            EXPECT_EQ(s, Currency()) << nome << ": " << conta.toStdString() << " ends at " << s.format().toStdString();
        }
    }
    conferir();
}

} // namespace tavrin::test
