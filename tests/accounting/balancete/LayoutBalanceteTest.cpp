// The financial-patrimonial layouts laid out and written to PDF: the PCASP
// trial balance with its codes and indents, and the RPPS statement with its
// balances by sign and its totals of linked accounts.
#include "BalanceteTeste.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"
#include "accounting/balancete/TQr_Emi_Exe_Financeiro_Patrimonial_stn.h"
#include "accounting/balancete/TQr_Emi_Financeiro_Patrimonial_PCASP.h"
#include "report/Render.h"

#include <QTemporaryDir>

namespace tavrin::test {

namespace {

QStringList textos(const report::Document& d)
{
    QStringList t;
    for (const auto& p : d.pages)
        t << p.texts();
    return t;
}

} // namespace

TEST(CodigoBalancete, CodesAndIndentsByLevel)
{
    const struct {
        const char *sit, *referencia, *codigo;
        int recuo;
    } casos[] = {
        {"", "100000000", "1", 0},
        {"", "110000000", "1.1", 2},
        {"", "111000000", "1.1.1", 4},
        {"", "111100000", "1.1.1.1", 6},
        {"", "111110000", "1.1.1.1.1", 8},
        {"00000", "111110600", "1.1.1.1.1.06", 10},
        {"00000", "111110602", "1.1.1.1.1.06.02", 12},
        {"", "111110200", "1.1.1.1.1.02", 10}, // a bank group row
        {"00007", "111110200", "1.1.1.1.1.02.00", 14},
        {"00009", "1111106", "1.1.1.1.1.06.", 14},
        {"", "1111106", "1.1.1.1.1.06.", 12},
    };
    for (const auto& c : casos) {
        const auto r = codigoDescricaoBalancete(QString::fromLatin1(c.sit), QString::fromLatin1(c.referencia),
                                                QStringLiteral("CONTA"));
        EXPECT_EQ(r.codigo, QString::fromLatin1(c.codigo)) << c.referencia;
        EXPECT_EQ(r.descricao, QString(c.recuo, u' ') + QStringLiteral("CONTA")) << c.referencia;
    }
    const struct {
        const char *conta, *codigo;
        int recuo;
    } rpps[] = {{"10000000000", "1", 0},
                {"11000000000", "1.1", 2},
                {"11110000000", "1.1.1.1", 6},
                {"11111000000", "1.1.1.1.1", 8},
                {"11111010000", "1.1.1.1.1.01", 10},
                {"11110010100", "1.1.1.1.0.01.01", 12},
                {"11110010101", "1.1.1.1.0.01.01.01", 14}};
    for (const auto& c : rpps) {
        const auto r = codigoContaRpps(QString::fromLatin1(c.conta), QStringLiteral("CONTA"));
        EXPECT_EQ(r.codigo, QString::fromLatin1(c.codigo)) << c.conta;
        EXPECT_EQ(r.descricao, QString(c.recuo, u' ') + QStringLiteral("CONTA")) << c.conta;
    }
    EXPECT_EQ(codigoCompletoRpps(QStringLiteral("11110010100")), QStringLiteral("1.1.1.1.0.01.01.00"));
}

using LayoutBalancete = BalanceteTeste;

TEST_F(LayoutBalancete, PcaspStatementPrintsTheReferencePeriodCodesAndIndents)
{
    grupoPcasp(QStringLiteral("00001"), QStringLiteral("BANCO DO BRASIL"));
    contaBancaria(2, QStringLiteral("00001"), QStringLiteral("BB MOVIMENTO"));
    Lancamento l{QStringLiteral("111110200"), 1, "1234.56", QStringLiteral("002021")};
    l.pcontas = 2;
    lancar(l);
    lancar({QStringLiteral("237110100"), 2, "1234.56", QStringLiteral("002021")});
    GerarBalanceteContabilExercicio(banco(), kMarco, ctx().CpfOperador);
    GerarBalanceteContabilConsolidado(banco(), kRelatorioBalancete, kMarco, {QStringLiteral("201001")},
                                      ctx().CpfOperador);
    const QString titulo = tituloFinanceiroPatrimonial(QStringLiteral(" '201001' "));
    EXPECT_EQ(titulo, QStringLiteral("DEMONSTRATIVO FINANCEIRO PATRIMONIAL (UG 201001)"));
    auto rel = relatorioFinanceiroPatrimonial(banco(), titulo, kMarco);
    ASSERT_TRUE(dynamic_cast<TQr_Emi_Financeiro_Patrimonial_PCASP*>(rel.get()));
    report::Document doc = rel->prepare();
    doc.numberPages();
    const QStringList t = textos(doc);
    EXPECT_TRUE(t.contains(QStringLiteral("REFERÊNCIA: 01/2021 à 03/2021")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página: 1/1"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1.1.1.1.1.02.00")));
    EXPECT_TRUE(t.contains(QStringLiteral("00002")));
    EXPECT_TRUE(t.contains(QString(14, u' ') + QStringLiteral("BB MOVIMENTO")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.1")));
    EXPECT_TRUE(t.contains(QStringLiteral("  ATIVO CIRCULANTE")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.234,56")));
    EXPECT_EQ(doc.pages.front().orientation, QPageLayout::Landscape);

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("balancete.pdf"));
    ASSERT_TRUE(report::writePdf(doc, pdf));
    const QString texto = pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("REFERÊNCIA: 01/2021 à 03/2021"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(titulo.simplified().left(40)));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.1.1.1.1.02.00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CONTADOR")));
    if (qEnvironmentVariableIsSet("TAVRIN_GUARDAR_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("TAVRIN_GUARDAR_PDF") + QStringLiteral("/balancete.pdf"));

    // No rows: the no-movement page under the same title.
    banco().execute(QStringLiteral("delete from TBREL_CONTABIL"));
    auto vazio = relatorioFinanceiroPatrimonial(banco(), titulo, kMarco);
    const QStringList tv = textos(vazio->prepare());
    EXPECT_TRUE(tv.contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
    EXPECT_TRUE(tv.contains(titulo));
}

TEST_F(LayoutBalancete, RppsStatementTotalsOnlyTheLinkedAccounts)
{
    auto rpps = [](const char* conta, const char* descricao, const char* vanod, const char* vanoc, const char* debito,
                   const char* credito) {
        banco().execute(QStringLiteral("insert into TBCONTABILRPPS (CODCONTA, DESCRICAO, TIPOCONTA, TSC, DATACAD, NS, "
                                       "MMAA, ACEITALAN, DESCFUNCAO, OPERADOR, VANOD, VANOC, VALORANTD, VALORANTC, "
                                       "DEBITO, CREDITO) values (:c, :d, 'S', 'S', '2021-01-01', 'D', '012021', 'N', "
                                       "'', '52998224725', :vd, :vc, 0, 0, :db, :cr)"),
                        {{"c", conta},
                         {"d", descricao},
                         {"vd", moeda(vanod)},
                         {"vc", moeda(vanoc)},
                         {"db", moeda(debito)},
                         {"cr", moeda(credito)}});
    };
    auto entidade = [](int codigo, const char* rppsConta, const char* descricao, const char* vanod, const char* debito,
                       const char* credito) {
        banco().execute(
            QStringLiteral(
                "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, CODCONTARPPS, "
                "VANOD, VANOC, VALORANTD, VALORANTC, DEBITO, CREDITO) values (:codigo, '11110010101', :d, "
                "'S', 0, 'D', 'A', '1', 0, '2021-01-01', 'N', '012021', 0, '52998224725', 0, :rpps, :vd, 0, "
                "0, 0, :db, :cr)"),
            {{"codigo", codigo},
             {"d", descricao},
             {"rpps", rppsConta},
             {"vd", moeda(vanod)},
             {"db", moeda(debito)},
             {"cr", moeda(credito)}});
    };
    rpps("10000000000", "ATIVO", "100.00", "0", "0", "0");
    rpps("11110010100", "BANCOS DO RPPS", "100.00", "0", "20.00", "50.00");
    rpps("21000000000", "PASSIVO", "0", "30.00", "0", "0");
    rpps("22000000000", "SEM VALOR", "0", "0", "0", "0");
    entidade(60, "11110010100", "BANCO DO RPPS 60", "80.00", "20.00", "150.00");
    entidade(61, "11110010100", "BANCO PARADO", "0", "0", "0");

    ScriptedInteraction ui;
    ctx().TipoContasRelatorio = QStringLiteral("Contabil");
    auto rel = prepararFinanceiroPatrimonialRpps(banco());
    ASSERT_TRUE(rel);
    EXPECT_EQ(ui.messages(), QStringList{kMsgNecessarioAtualizacao});
    EXPECT_EQ(ctx().TipoContasRelatorio, QStringLiteral("contRPPS"));
    report::Document doc = rel->prepare();
    const QStringList t = textos(doc);
    EXPECT_TRUE(t.contains(QStringLiteral("1")));
    EXPECT_TRUE(t.contains(QStringLiteral("ATIVO")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.1.1.1.0.01.01")));
    EXPECT_TRUE(t.contains(QString(12, u' ') + QStringLiteral("BANCOS DO RPPS")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.1.1.1.0.01.01.00")));
    EXPECT_TRUE(t.contains(QStringLiteral("00060")));
    EXPECT_TRUE(t.contains(QString(15, u' ') + QStringLiteral("BANCO DO RPPS 60")));
    EXPECT_FALSE(t.contains(QStringLiteral("SEM VALOR")));
    EXPECT_FALSE(t.contains(QString(15, u' ') + QStringLiteral("BANCO PARADO")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total da Geral  -  R$")));
    // Previous balance 80 debit; month 20 / 150; current balance -50 printed as 50,00 credit.
    const TQr_Emi_Exe_Financeiro_Patrimonial_stn::Seis esperado{moeda("80"),  {}, moeda("20"),
                                                                moeda("150"), {}, moeda("50")};
    EXPECT_EQ(rel->totalGeral(), esperado);
    // The RPPS account line: 100 debit before, 20 / 50 in the month, 70 debit now.
    EXPECT_TRUE(t.contains(QStringLiteral("70,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("50,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("-50,00")));
    // The liability class has values but no linked account: its subtotals are zero.
    EXPECT_GE(t.count(QStringLiteral("Total  -  R$")), 2);

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("rpps.pdf"));
    ASSERT_TRUE(report::writePdf(doc, pdf));
    const QString texto = pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("DEMONSTRATIVO FINANCEIRO PATRIMONIAL DO RPPS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("COMPETÊNCIA: 03/2021")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.1.1.1.0.01.01")));
    if (qEnvironmentVariableIsSet("TAVRIN_GUARDAR_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("TAVRIN_GUARDAR_PDF") + QStringLiteral("/rpps.pdf"));

    // No account with a value: nothing to print.
    banco().execute(QStringLiteral("delete from TBCONTABILRPPS"));
    EXPECT_FALSE(prepararFinanceiroPatrimonialRpps(banco()));
}

} // namespace tavrin::test
