// The Anexo I and II pages on the hand-made year: the revenue headings and
// amounts, the account family, the budget expense and the bank balances.
#include "AnexosTeste.h"

#include "accounting/layouts/anexos/ContasAnexoCaixa.h"
#include "accounting/layouts/anexos/EmissaoAnexos.h"
#include "accounting/layouts/anexos/TQrRel_AnexoII_DO.h"
#include "accounting/layouts/anexos/TQrRel_AnexoI_II_SaldoContas.h"
#include "accounting/layouts/anexos/TQrRel_AnexoI_RO.h"
#include "core/Relogio.h"
#include "db/DbError.h"
#include "registries/PlanoContas.h"
#include "shell/Sessao.h"
#include "shell/TdmRelFinanceiro.h"

#include <QRegularExpression>

#include "ScriptedInteraction.h"

namespace tavrin::test {

namespace {

const Competencia kMaio{5, 2021};

class Anexos : public AnexosTeste {
protected:
    report::Document anexoRO(const Competencia& c = kMaio)
    {
        TQrRel_AnexoI_RO ro(totais);
        ro.setDados(consultaAnexoI_RO(banco(), c, todos(), QStringLiteral("1")));
        return ro.prepare();
    }
    TotaisAnexosBalancete totais;
};

// The codes printed, in order, with whether each is a heading (bold).
QStringList codigosImpressos(const report::Document& d)
{
    static const QRegularExpression mascara(QStringLiteral("^\\d\\.\\d\\.\\d\\.\\d\\.\\d\\d\\.\\d\\.\\d\\.\\d\\d$"));
    QStringList r;
    for (const report::Page& p : d.pages)
        for (const report::DrawOp& op : p.ops)
            if (op.kind == report::DrawOp::Kind::Text && mascara.match(op.text).hasMatch())
                r << (op.font.bold ? QStringLiteral("N ") : QStringLiteral("D ")) + op.text;
    return r;
}

} // namespace

TEST_F(Anexos, RevenueHeadingsFollowTheLevelRules)
{
    const struct {
        const char* codigo;
        QStringList impressos;
    } casos[] = {
        {"1112500100",
         {"N 1.0.0.0.00.0.0.00", "N 1.1.0.0.00.0.0.00", "N 1.1.1.0.00.0.0.00", "N 1.1.1.2.00.0.0.00",
          "N 1.1.1.2.50.0.0.00", "D 1.1.1.2.50.0.1.00"}},
        {"1100000000", {"N 1.0.0.0.00.0.0.00", "N 1.1.0.0.00.0.0.00", "D 1.1.0.0.00.0.0.00"}},
        {"1720000000", {"N 1.0.0.0.00.0.0.00", "N 1.7.0.0.00.0.0.00", "N 1.7.2.0.00.0.0.00", "D 1.7.2.0.00.0.0.00"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        Caixa c;
        c.codReceita = QString::fromLatin1(caso.codigo);
        c.mmaa = QStringLiteral("052021");
        lancar(c);
        const report::Document d = anexoRO();
        EXPECT_EQ(codigosImpressos(d), caso.impressos);
        // The level codes are not in the revenue table; the detail code neither, and prints no text.
        EXPECT_TRUE(textos(d).contains(kDescReceitaNaoCadastrada));
    }
    // A level code that is registered shows its description: 1112500000 is IPTU.
    banco().execute(QStringLiteral("delete from TBCAIXA"));
    Caixa c;
    c.codReceita = QStringLiteral("1112500100");
    c.mmaa = QStringLiteral("052021");
    lancar(c);
    EXPECT_EQ(linha(anexoRO(), QStringLiteral("1.1.1.2.50.0.0.00")).value(0), QStringLiteral("IPTU"));
}

TEST_F(Anexos, RevenueAmountsDeductionsAndReversals)
{
    int n = 0;
    const auto rec = [&](const char* mmaa, int tpl, int tlr, const char* valor) {
        Caixa c;
        c.codigo = ++n;
        c.mmaa = QString::fromLatin1(mmaa);
        c.tpLancamento = tpl;
        c.tipoLanRec = tlr;
        c.valor = QString::fromLatin1(valor);
        c.codReceita = QStringLiteral("1112500100");
        lancar(c);
    };
    rec("052021", 1, 1, "100.00");
    rec("052021", 1, 3, "20.00");  // deduction
    rec("052021", 2, 1, "10.00");  // reversal: lowers the revenue column
    rec("042021", 1, 1, "50.00");  // earlier month: up to the month only
    rec("062021", 1, 1, "999.00"); // after the competência: nowhere
    const report::Document d = anexoRO();
    EXPECT_EQ(linha(d, QStringLiteral("Total Bruto da Receita Orçamentária R$")),
              (QStringList{"90,00", "-20,00", "140,00", "-20,00"}));
    EXPECT_EQ(linha(d, QStringLiteral("Total Liquido da Receita Orçamentária R$")), (QStringList{"70,00", "120,00"}));
    EXPECT_EQ(totais.ReceitaOrcamentariaMes, dinheiro("70.00"));
    EXPECT_EQ(totais.ReceitaOrcamentariaAteMes, dinheiro("120.00"));
    // The headings carry the same figures as the detail under them.
    EXPECT_EQ(linha(d, QStringLiteral("1.0.0.0.00.0.0.00")).mid(1),
              (QStringList{"90,00", "-20,00", "140,00", "-20,00"}));
}

TEST_F(Anexos, TransferReversalOnlyInAnEarlierMonthPrintsItsOwnLine)
{
    Caixa entrada; // received into bank 11 from the transfer account 60
    entrada.codigo = 1;
    entrada.rd = entrada.oe = 3;
    entrada.codConta = 60;
    entrada.chave = 11;
    entrada.valor = QStringLiteral("300.00");
    entrada.mmaa = QStringLiteral("052021");
    lancar(entrada);
    Caixa estorno = entrada; // its reversal, in April
    estorno.codigo = 2;
    estorno.tpLancamento = 2;
    estorno.codConta = 11;
    estorno.chave = 60;
    estorno.valor = QStringLiteral("40.00");
    estorno.mmaa = QStringLiteral("042021");
    lancar(estorno);

    for (MembroContasAnexo m : {MembroContasAnexo::RT, MembroContasAnexo::DT}) {
        ContasAnexoCaixa rt(m, totais);
        rt.setDados(consultaContasAnexo(banco(), m, kMaio, todos()));
        const report::Document d = rt.prepare();
        if (m == MembroContasAnexo::RT) {
            EXPECT_EQ(linha(d, QStringLiteral("CONTA 60")), (QStringList{"300,00", "300,00"}));
            EXPECT_EQ(linha(d, QStringLiteral("ESTORNO - CONTA 60")), (QStringList{"0,00", "-40,00"}));
            EXPECT_EQ(linha(d, QStringLiteral("Total da Receita de Transferência R$")),
                      (QStringList{"300,00", "260,00"}));
            EXPECT_EQ(totais.ReceitaTransferenciaAteMes, dinheiro("260.00"));
        } else {
            // Released: the bank 11 gives to 60 on an entry; here only its reversal lists it.
            EXPECT_FALSE(textos(d).contains(QStringLiteral("CONTA 60")));
        }
    }
}

TEST_F(Anexos, ExtraExpenseOfRestosAccountsSumsTheGrossAmount)
{
    int n = 0;
    const auto pagar = [&](int chave, const char* valor, const char* vlEmp) {
        Caixa c;
        c.codigo = ++n;
        c.rd = 2;
        c.oe = 2;
        c.chave = chave;
        c.codConta = 11;
        c.valor = QString::fromLatin1(valor);
        c.vlEmp = QString::fromLatin1(vlEmp);
        c.mmaa = QStringLiteral("052021");
        lancar(c);
    };
    pagar(61, "90.00", "100.00"); // restos a pagar: gross VL_EMP
    pagar(50, "30.00", "35.00");  // extra-budget: VALOR
    ContasAnexoCaixa de(MembroContasAnexo::DE, totais);
    de.setDados(consultaContasAnexo(banco(), MembroContasAnexo::DE, kMaio, todos()));
    const report::Document d = de.prepare();
    EXPECT_EQ(linha(d, QStringLiteral("CONTA 61")), (QStringList{"100,00", "100,00"}));
    EXPECT_EQ(linha(d, QStringLiteral("CONTA")), (QStringList{"30,00", "30,00"}));
    EXPECT_EQ(totais.DespesaExtraMes, dinheiro("130.00"));
}

TEST_F(Anexos, BudgetExpenseListsCommitmentsWithoutPayments)
{
    empenho(2000001, "500.00", "032021");
    empenho(2000002, "80.00", "052021", QStringLiteral("3190110000"));
    Caixa pg;
    pg.rd = 2;
    pg.oe = 1;
    pg.nemp = 2000001;
    pg.valor = QStringLiteral("180.00");
    pg.vlEmp = QStringLiteral("200.00");
    pg.mmaa = QStringLiteral("042021");
    lancar(pg);
    TQrRel_AnexoII_DO dor(totais);
    dor.setDados(consultaAnexoII_DO(banco(), kMaio, todos()));
    const report::Document d = dor.prepare();
    EXPECT_EQ(linha(d, QStringLiteral("MATERIAL DE CONSUMO")), (QStringList{"0,00", "200,00"}));
    EXPECT_EQ(linha(d, QStringLiteral("VENCIMENTOS")), (QStringList{"0,00", "0,00"}));
    EXPECT_EQ(linha(d, QStringLiteral("Total do Órgão R$")), (QStringList{"0,00", "200,00"}));
    EXPECT_EQ(totais.DespesaOrcamentariaAteMes, dinheiro("200.00"));
}

TEST_F(Anexos, BankBalancesByVariant)
{
    auto modulo = TdmRelFinanceiro::criar();
    Caixa abertura;
    abertura.codigo = 1;
    abertura.rd = abertura.oe = 0;
    abertura.codConta = 11;
    abertura.chave = 20;
    abertura.valor = QStringLiteral("1000.00");
    abertura.mmaa = QStringLiteral("002021");
    lancar(abertura);
    const struct {
        const char* mmaa;
        const char* valor;
    } receitas[] = {{"022021", "100.00"}, {"032021", "30.00"}, {"122021", "7.00"}};
    int n = 1;
    for (const auto& r : receitas) {
        Caixa c;
        c.codigo = ++n;
        c.codConta = 11;
        c.mmaa = QString::fromLatin1(r.mmaa);
        c.valor = QString::fromLatin1(r.valor);
        lancar(c);
    }
    // Registered in June: absent from March's list.
    banco().execute(QStringLiteral("update TBPCONTAS set MMAA = '062021' where CODIGO = 30"));
    banco().execute(QStringLiteral("update TBPCONTAS set CA = '1' where CODIGO = 30"));

    TQrRel_AnexoI_II_SaldoContas saldos(totais);
    saldos.setDados(consultaSaldoContasAnexo(banco(), Competencia(3, 2021), todos()));
    saldos.setPassagem(false, true);
    report::Document d = saldos.prepare();
    EXPECT_TRUE(textos(d).contains(QStringLiteral("Saldo Anterior")));
    // Before 03/01/2021; the opening balance up to the month.
    EXPECT_EQ(linha(d, QStringLiteral("CONTA")).mid(0, 2), (QStringList{"0,00", "0,00"})); // the cash account 10
    EXPECT_EQ(totais.SaldoContasMes, dinheiro("1100.00"));
    EXPECT_EQ(totais.SaldoContasAteMes, dinheiro("1000.00"));
    EXPECT_FALSE(textos(d).contains(QStringLiteral("30")));

    // December, current variant: every December movement, dated 01/01/2022.
    saldos.setDados(consultaSaldoContasAnexo(banco(), Competencia(12, 2021), todos()));
    saldos.setPassagem(true, true);
    d = saldos.prepare();
    EXPECT_TRUE(textos(d).contains(QStringLiteral("Saldo Atual")));
    EXPECT_EQ(totais.SaldoContasMes, dinheiro("1137.00"));
    EXPECT_EQ(dataSeguinteCompetencia(Competencia(12, 2021)), QStringLiteral("01/01/2022"));
    EXPECT_TRUE(textos(d).contains(QStringLiteral("30")));
}

// A 2021 year keyed on a machine dated 2026: the session's date is March
// 2026, the working competência March 2021. The bank account the user
// registers then is registered in the exercise, and March's bank block lists
// it with the balance its receipt left.
TEST_F(Anexos, ABankAccountKeyedAfterTheYearEndedIsInItsBankBlock)
{
    relogioHoje() = [] { return QDate(2026, 3, 10); };
    struct Relogio {
        ~Relogio() { relogioHoje() = nullptr; }
    } relogio;
    banco().execute(QStringLiteral("update TBNOTAS set MM = '03', AA = '2021', DATACAD = '2021-03-01'"));
    ASSERT_TRUE(CarimbarDataDoDia(banco(), hoje()));
    LerControleAno(banco());
    LerControleInicio(banco());
    ASSERT_EQ(ctx().DataSessao, QStringLiteral("10/03/2026"));
    ASSERT_EQ(ctx().CompetenciaAtual, QStringLiteral("032021"));

    banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                   "NATUREZA, ANO_CRIACAO, RPPS) values ('111111900', 'BANCOS CONTA MOVIMENTO', 'X', "
                                   "'S', 'D', '2021', 'N') matching (CODIGO)"));
    ScriptedInteraction s;
    s.yes();
    GravacaoConta g{ModoConta::Inclusao, novaConta(banco()), {"001"}, std::nullopt};
    g.conta.DESCRICAO = QStringLiteral("BANCO DO BRASIL - FPM");
    g.conta.CONTABIL_PCASP = QStringLiteral("111111900");
    g.conta.GRUPOPCASP = QStringLiteral("10100");
    g.conta.BANCO = QStringLiteral("001");
    g.conta.AGENCIA = QStringLiteral("001230");
    g.conta.CONTA = QStringLiteral("000000098765");
    g.conta.GRUPO_CONTA = 1;
    ASSERT_TRUE(gravarConta(banco(), g)) << s.messages().join("|").toStdString();
    const int conta = g.conta.CODIGO;
    EXPECT_EQ(banco().value(QStringLiteral("select MMAA from TBPCONTAS where CODIGO = :c"), {{"c", conta}}).asString(),
              QStringLiteral("032021"));

    Caixa receita;
    receita.codConta = conta;
    receita.mmaa = QStringLiteral("032021");
    receita.valor = QStringLiteral("21800.00");
    lancar(receita);

    auto modulo = TdmRelFinanceiro::criar();
    TQrRel_AnexoI_II_SaldoContas saldos(totais);
    saldos.setDados(consultaSaldoContasAnexo(banco(), Competencia(3, 2021), todos()));
    saldos.setPassagem(true, true);
    const report::Document d = saldos.prepare();
    EXPECT_TRUE(textos(d).contains(QString::number(conta)));
    EXPECT_EQ(totais.SaldoContasMes, dinheiro("21800.00"));
}

TEST_F(Anexos, AFailingBalanceQueryStopsThePrint)
{
    db::Database fechado;
    auto semConexao = db::sharedModule<TdmRelFinanceiro>(fechado);
    EXPECT_THROW(consultaSaldoContasAnexo(banco(), kMaio, todos()), db::DbError);
    PedidoAnexo p{kMaio, todos(), QStringLiteral("ANEXO I"), {}, QStringLiteral("1")};
    bool saiu = false;
    EXPECT_THROW(emitirAnexos(banco(), ComposicaoAnexos::AnexoI, p,
                              [&](const report::Preparer&, const QString&) { saiu = true; }),
                 db::DbError);
    EXPECT_FALSE(saiu);
}

} // namespace tavrin::test
