// The expense element table: which pairs a liquidation of each kind of
// commitment adds after its control pairs.
#include "DiarioTeste.h"

#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/TabelaElementos.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace tavrin::test {

namespace {

struct Caso {
    const char* nome;
    const char* ndesp;
    const char* sub;
    const char* stn;
    int tpCredor;
    int ano;
    int divida; // 0: none
    bool comObraEBem;
    bool previdencia;
    // debit/credit of each pair, "A"/"E" reference, joined by spaces
    const char* pares;
};

QString descrever(const std::vector<ParElemento>& pares)
{
    QStringList r;
    for (const ParElemento& p : pares)
        r << p.debito + u'/' + p.credito + u'/' + (p.referenciaAno ? u'A' : u'E');
    return r.join(u' ');
}

// The accounts 2019 and earlier book under the chart of their own edition.
const char* const kContasAte2019[] = {"342319901", "342319902", "399910200", "355010000", "399919900"};

FontesLancamentos registros(bool previdencia, bool planoAte2019 = true)
{
    FontesLancamentos f;
    if (planoAte2019)
        for (const char* c : kContasAte2019)
            f.atributosContas.insert(QString::fromLatin1(c), QStringLiteral("P"));
    f.possuiUnidadePrevidenciaria = previdencia;
    f.obras.insert(QStringLiteral("00000007"), {QStringLiteral("123110501"), 0});
    f.bens.insert(3, {QStringLiteral("123110101"), 0});
    f.dividas.insert(5, {QStringLiteral("222110101"), 1});
    f.dividas.insert(8, {QStringLiteral("211110701"), 8});
    return f;
}

EmpenhoFonte empenho(const Caso& c, bool registrosAtados)
{
    EmpenhoFonte e;
    e.NEMP = 1;
    e.NDESP = QString::fromLatin1(c.ndesp);
    e.SUBELEMENTO = QString::fromLatin1(c.sub);
    e.SUBELEMENTO_STN = QString::fromLatin1(c.stn);
    e.TPCREDOR = c.tpCredor;
    if (c.divida)
        e.DIVIDACONSOLIDADA = c.divida;
    if (registrosAtados) {
        e.NUMEROOBRA = QStringLiteral("00000007");
        e.NUMEROBENS = 3;
    }
    return e;
}

} // namespace

TEST(TabelaElementos, PairsByElementSubElementCreditorAndYear)
{
    const Caso casos[] = {
        {"11/096 STN 43", "3190110000", "096", "43", 2, 2021, 0, false, false, "311110101/211110102/E"},
        {"04 STN 14", "3190040000", "001", "14", 2, 2021, 0, false, false, "311210101/211110103/E"},
        {"01 com RPPS", "3190010000", "001", "", 1, 2021, 0, false, true, "321119900/211210100/E"},
        {"01 sem RPPS", "3190010000", "001", "", 1, 2021, 0, false, false, "322210000/211210100/E"},
        {"03 sem RPPS", "3190030000", "001", "", 1, 2021, 0, false, false, "322210000/211310100/E"},
        {"13 intra", "3191130000", "001", "", 2, 2021, 0, false, false, "312120100/211420100/E"},
        {"21 em 2019 PJ", "3390210000", "001", "", 2, 2019, 0, false, false, "342319902/213110199/A"},
        {"21 em 2019 PF", "3390210000", "001", "", 1, 2019, 0, false, false, "342319901/213110199/A"},
        {"21 em 2020", "3390210000", "001", "", 2, 2020, 0, false, false, "342319900/213110199/A"},
        // No rule books it: the VPD of its nature against the liability its payment settles.
        {"21 em 2021 sem dívida", "3390210000", "001", "", 2, 2021, 0, false, false, "399910000/213110199/A"},
        {"21 em 2021 sem dívida, grupo 2", "3290210000", "001", "", 2, 2021, 0, false, false, "341119900/213110199/A"},
        {"21 em 2021 com dívida", "3390210000", "001", "", 2, 2021, 5, false, false, "222110101/213110199/A"},
        {"27 em 2019", "3390270000", "001", "", 2, 2019, 0, false, false, "399910200/213110199/A"},
        // By the sub-element the year ships, to the chart's account of its name.
        {"30/016", "3390300000", "016", "", 2, 2021, 0, false, false, "331111600/115610100/E 115610100/213110199/A"},
        {"30/005", "3390300000", "005", "", 2, 2021, 0, false, false, "331119900/115610100/E 115610100/213110199/A"},
        {"06/002", "3390060000", "002", "", 1, 2021, 0, false, false, "323110100/211310100/A"},
        {"06/099", "3390060000", "099", "", 1, 2021, 0, false, false, "323910000/211310100/A"},
        {"30/099", "3390300000", "099", "", 2, 2021, 0, false, false, "331119900/115610100/E 115610100/213110199/A"},
        {"35 PF", "3390350000", "001", "", 1, 2021, 0, false, false, "332210100/213110199/A"},
        {"36/022", "3390360000", "022", "", 1, 2021, 0, false, false, "332219900/213110199/A 812310201/812310202/E"},
        {"36/030 com obra", "3390360000", "030", "", 1, 2021, 0, true, false,
         "123110501/213110199/A 812310201/812310202/E"},
        // 030 is a work only on element 36: on 39 it is a service like any other.
        {"39/030", "3390390000", "030", "", 2, 2021, 0, false, false, "332319900/213110199/A 812310201/812310202/E"},
        {"39/044 com obra", "3390390000", "044", "", 2, 2021, 0, true, false,
         "123110501/213110199/A 812310201/812310202/E"},
        {"39/052", "3390390000", "052", "", 2, 2021, 0, false, false, "332313100/213110199/A 812310201/812310202/E"},
        // The transfer to the consortium is the expense; the service's own pair would owe it twice.
        {"39/001 consórcio", "3371390000", "001", "", 2, 2021, 0, false, false,
         "812310201/812310202/E 122110107/213110199/A 355110000/122110107/E"},
        {"30/005 consórcio", "3371300000", "005", "", 2, 2021, 0, false, false,
         "122110107/213110199/A 355110000/122110107/E"},
        {"41 consórcio", "3371410000", "001", "", 2, 2021, 0, false, false,
         "122110107/213110199/A 355110000/122110107/E"},
        {"44/90", "4490440000", "001", "", 2, 2021, 0, false, false, "123119908/213110199/A"},
        // A work or an asset not registered: the works in progress or the assets to be classified.
        {"52 sem bem", "4490520000", "001", "", 2, 2021, 0, false, false,
         "812310401/812310402/E 123119908/213110199/A"},
        {"61 sem bem", "4590610000", "001", "", 2, 2021, 0, false, false, "123219905/213110199/A"},
        {"51 sem obra", "4490510000", "001", "", 2, 2021, 0, false, false, "123210601/213110199/A"},
        {"39/044 sem obra", "3390390000", "044", "", 2, 2021, 0, false, false,
         "123210601/213110199/A 812310201/812310202/E"},
        {"52 com bem", "4490520000", "001", "", 2, 2021, 0, true, false, "812310401/812310402/E 123110101/213110199/A"},
        {"70 em 2019", "3350700000", "001", "", 2, 2019, 0, false, false, "355010000/213110199/A"},
        {"75/90", "3390750000", "001", "", 2, 2021, 0, false, false, "399910000/213110199/A"},
        {"07 previdência complementar", "3190070000", "001", "", 2, 2021, 0, false, false, "312519900/213110199/A"},
        {"13 de modalidade 95", "3195130000", "001", "", 2, 2021, 0, false, false, "312230100/211430101/E"},
        {"65 capital de empresas", "4590650000", "001", "", 2, 2021, 0, false, false, "122110299/213110199/A"},
        {"75 amortização com dívida", "4690750000", "001", "", 2, 2021, 5, false, false, "222110101/213110199/A"},
        {"91 pessoal precatório", "3190910000", "001", "", 2, 2021, 8, false, false, "211110701/211110700/A"},
        {"91 custeio 2018 sem dívida", "3390910000", "001", "", 2, 2018, 0, false, false, "399919900/213110900/A"},
        {"91 custeio com dívida", "3390910000", "001", "", 2, 2021, 5, false, false, "222110101/213110900/A"},
        // Military pay: the fixed and the variable part; military daily allowances.
        {"12 militar fixo", "3190120000", "001", "", 2, 2021, 0, false, false, "311310199/213110199/A"},
        {"17 militar variável", "3190170000", "001", "", 2, 2021, 0, false, false, "311310299/213110199/A"},
        {"15 diárias militar", "3390150000", "001", "", 2, 2021, 0, false, false, "332110200/213110199/A"},
        {"91 pessoal sem dívida", "3190910000", "001", "", 2, 2021, 0, false, false, "311210300/211110600/A"},
    };
    for (const Caso& c : casos) {
        const FontesLancamentos f = registros(c.previdencia);
        const auto pares = paresDoElemento(empenho(c, c.comObraEBem), {c.ano, f});
        EXPECT_EQ(descrever(pares), QString::fromUtf8(c.pares)) << c.nome;
    }
}

TEST(TabelaElementos, RegisterAccountsCarryThePermanentAttributeAndTheDebtIndicator)
{
    const FontesLancamentos f = registros(false);
    const Caso divida{"", "3190910000", "001", "", 2, 2021, 8, false, false, ""};
    const auto sentenca = paresDoElemento(empenho(divida, false), {2021, f});
    ASSERT_EQ(sentenca.size(), 1u);
    EXPECT_EQ(sentenca[0].fpDebito, u"2");
    EXPECT_EQ(sentenca[0].dcDebito, u"0");
    EXPECT_EQ(sentenca[0].fpCredito, u"1");
    EXPECT_EQ(sentenca[0].dcCredito, u"1");

    const Caso consumo{"", "3390300000", "005", "", 2, 2021, 0, false, false, ""};
    const auto estoque = paresDoElemento(empenho(consumo, false), {2021, f});
    ASSERT_EQ(estoque.size(), 2u);
    EXPECT_EQ(estoque[0].fpCredito, u"2");
    EXPECT_EQ(estoque[1].fpDebito, u"2");

    const Caso contrato{"", "3390390000", "001", "", 2, 2021, 0, false, false, ""};
    const auto controle = paresDoElemento(empenho(contrato, false), {2021, f});
    EXPECT_EQ(controle.back().fpDebito, u"");
    EXPECT_EQ(controle.back().fpCredito, u"");
}

TEST(TabelaElementos, ASubElementThatIsNoNumberAPayrollElement35OrAnAmortisationWithoutItsDebtStopsTheLiquidation)
{
    const FontesLancamentos f = registros(false);
    const Caso casos[] = {
        {"30/0A1", "3390300000", "0A1", "", 2, 2021, 0, false, false, ""},
        {"36/X", "3390360000", "X", "", 1, 2021, 0, false, false, ""},
        {"35 folha", "3390350000", "001", "", 3, 2021, 0, false, false, ""},
        // An amortisation of a debt not registered: no account for what it settles.
        {"71 sem dívida", "4690710000", "001", "", 2, 2021, 0, false, false, ""},
        {"75 sem dívida", "4690750000", "001", "", 2, 2021, 0, false, false, ""},
    };
    for (const Caso& c : casos)
        EXPECT_THROW(paresDoElemento(empenho(c, false), {c.ano, f}), FalhaLancamento) << c.nome;
}

// A year up to 2019 whose chart is of a later edition (the one shipped for
// every year) books the current accounts: the older ones are not in it.
TEST(TabelaElementos, AnOlderYearOnALaterChartBooksTheCurrentAccounts)
{
    const Caso casos[] = {
        {"21 em 2019 PJ", "3390210000", "001", "", 2, 2019, 0, false, false, "342319900/213110199/A"},
        {"21 em 2019 PF", "3390210000", "001", "", 1, 2019, 0, false, false, "342319900/213110199/A"},
        {"27 em 2019", "3390270000", "001", "", 2, 2019, 0, false, false, "399910000/213110199/A"},
        {"70 em 2019", "3350700000", "001", "", 2, 2019, 0, false, false, "355110000/213110199/A"},
        {"91 custeio 2018 sem dívida", "3390910000", "001", "", 2, 2018, 0, false, false, "399910000/213110900/A"},
    };
    const FontesLancamentos f = registros(false, false);
    for (const Caso& c : casos)
        EXPECT_EQ(descrever(paresDoElemento(empenho(c, c.comObraEBem), {c.ano, f})), QString::fromUtf8(c.pares))
            << c.nome;
}

// A commitment of every element and modality of the federal table, liquidated
// and then paid in full: its liability ends where it started, and the amount
// rests on one account, the VPD of class 3, the asset of class 1 a capital or
// stock element buys, the register's own account (a work, an asset, a debt
// it amortises) or the prior-years adjustment of element 92. An amortisation
// whose debt is not registered stops the liquidation, naming the commitment;
// a work or an asset not registered is booked to the accounts to be
// classified and named.
TEST(TabelaElementos, EveryNatureOfTheFederalTableSettlesTheLiabilityItsLiquidationCredits)
{
    const QStringList naturezas = naturezasComElemento();
    if (naturezas.isEmpty())
        GTEST_SKIP() << "the federal expense-nature tables (reference/despesa) are not beside the checkout";
    ASSERT_GT(naturezas.size(), 600);
    const FontesLancamentos f = registros(false, false);
    const QString banco = QStringLiteral("111111900");
    const QString contaDivida = QStringLiteral("222110101");
    int precisamRegistro = 0;
    for (const QString& codigo : naturezas) {
        const QString ndesp = codigo.left(6) + QStringLiteral("0000");
        const QString el = codigo.mid(4, 2);
        for (const bool comRegistros : {true, false}) {
            EmpenhoFonte e;
            e.NEMP = 12;
            e.NDESP = ndesp;
            e.SUBELEMENTO = QStringLiteral("001");
            e.SUBELEMENTO_STN = codigo.right(2);
            e.TPCREDOR = 2;
            if (comRegistros) {
                e.NUMEROOBRA = QStringLiteral("00000007");
                e.NUMEROBENS = 3;
                e.DIVIDACONSOLIDADA = 5;
            }
            const std::string nome =
                (codigo + QString::fromUtf16(comRegistros ? u" com registros" : u" sem registros")).toStdString();
            // An amortisation stops without its debt, and nothing else stops; a work or an
            // asset not registered goes to the accounts to be classified, and is named.
            const bool consorcio = codigo.mid(2, 2) == u"71";
            const bool amortizacao = codigo.at(1) == u'6' && el != u"91" && el != u"92" && el != u"93" && !consorcio;
            const bool deveParar = !comRegistros && amortizacao;
            const bool deRegistro = (el == u"51" || el == u"52" || el == u"61") && !consorcio;
            EXPECT_EQ(registroNaoCadastrado(e, f).isEmpty(), comRegistros || !deRegistro) << nome;
            std::vector<ParElemento> pares;
            try {
                pares = paresDoElemento(e, {2021, f});
            } catch (const FalhaLancamento& falha) {
                EXPECT_TRUE(deveParar) << nome << ": " << falha.motivo().toStdString();
                EXPECT_TRUE(falha.motivo().contains(QStringLiteral("0000012"))) << nome;
                ++precisamRegistro;
                continue;
            }
            EXPECT_FALSE(deveParar) << nome << " was booked without its register";
            const Currency valor = Currency::fromUnits(100);
            std::map<QString, Currency> saldo;
            for (const ParElemento& p : pares) {
                saldo[p.debito] += valor;
                saldo[p.credito] -= valor;
            }
            const RegistroPatrimonial* divida = comRegistros ? f.divida(5) : nullptr;
            saldo[contaPassivoPorElemento(ndesp, e.SUBELEMENTO_STN, divida)] += valor;
            saldo[banco] -= valor;

            QStringList destinos;
            for (const auto& [conta, s] : saldo) {
                if (conta == banco || conta.startsWith(u'8') || s == Currency())
                    continue;
                const bool registro = conta == contaDivida || conta == u"237210300";
                if (conta.startsWith(u'2') && !registro) {
                    ADD_FAILURE() << nome << ": " << conta.toStdString() << " ends at " << s.format().toStdString();
                    continue;
                }
                EXPECT_EQ(s, valor) << nome << ": " << conta.toStdString();
                destinos << conta;
            }
            ASSERT_EQ(destinos.size(), 1) << nome << ": " << destinos.join(u' ').toStdString();
            // Works in progress; movable and immovable assets to be classified.
            if (!comRegistros && deRegistro)
                EXPECT_EQ(destinos.front(), QString::fromLatin1(el == u"51"   ? "123210601"
                                                                : el == u"52" ? "123119908"
                                                                              : "123219905"))
                    << nome;
            const QChar classe = destinos.front().at(0);
            EXPECT_TRUE(classe == u'3' || classe == u'1' || classe == u'2') << nome;
            // Current expenses other than stock and inversions are booked to a VPD.
            if (codigo.at(0) == u'3' && classe == u'1')
                EXPECT_TRUE(el == u"62" || el == u"66" || el == u"67")
                    << nome << ": " << destinos.front().toStdString();
        }
    }
    EXPECT_GT(precisamRegistro, 0);
}

} // namespace tavrin::test
