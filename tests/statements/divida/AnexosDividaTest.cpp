// Anexos 17, XX and 16 on the 2021 fixture: their rows against SQL sums of
// the register and the account totals, their prints read back from real
// PDFs, and their steps of the annual run (units chosen or not).
#include "DividaTeste.h"
#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include "db/Query.h"
#include "planning/EmissaoLOA.h"
#include "report/DbRowSources.h"
#include "statements/balanco/BalancoAnual.h"
#include "statements/divida/AnexosDividaFlutuante.h"
#include "statements/divida/ConsultasDividaFundada.h"
#include "statements/divida/LayoutsDivida.h"
#include "statements/divida/TQr_Rel_Divida_Fundada_Interna.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

const QString kOutroCpf = QStringLiteral("11144477735");
const QStringList kUnidades{QStringLiteral("201001"), QStringLiteral("301001")};

struct Linha {
    QString tipo, sit, ref1, ref2, desc0, desc1;
    std::array<Currency, 6> v;
};

class AnexosDivida : public DividaTeste {
protected:
    std::vector<Linha> linhas(const QString& rel, const QString& operador = QStringLiteral("52998224725"))
    {
        std::vector<Linha> l;
        db::Query q(banco());
        q.setSql(QStringLiteral("select TIPO, SIT, REFERENCIA1, REFERENCIA2, DESC0, DESC1, VALOR01, VALOR02, VALOR03, "
                                "VALOR04, VALOR05, VALOR06 from TBREL01 where REL = :rel and OPERADOR = :op order by "
                                "SIT"));
        q.bind(QStringLiteral("rel"), rel).bind(QStringLiteral("op"), operador);
        q.open();
        for (; !q.eof(); q.next()) {
            Linha x{q.field(0).asString(),
                    q.field(1).asString(),
                    q.field(2).asString().trimmed(),
                    q.field(3).asString().trimmed(),
                    q.field(4).asString(),
                    q.field(5).asString(),
                    {}};
            for (int i = 0; i < 6; ++i)
                x.v[size_t(i)] = q.field(6 + i).asCurrency();
            l.push_back(x);
        }
        return l;
    }
    QString pdf(report::Report& r, const QString& nome)
    {
        const QString arquivo = QDir(dir_.path()).filePath(nome);
        gravarPDFLOA(r, arquivo);
        return pdfText(arquivo);
    }
    // The register of three units: 401001 is never chosen.
    void registroTresUnidades()
    {
        registro("201001", "9999", "N", "10.00", "0", "1.00", "0");
        registro("201001", "2021", "N", "0", "51.00");
        registro("201001", "2021", "S", "0", "20.00");
        registro("201001", "2020", "S", "100.00", "0", "30.00", "5.00");
        registro("301001", "2020", "S", "40.00", "0", "10.00");
        registro("201001", "2019", "N", "-8.00", "0", "2.00", "1.00");
        registro("401001", "2020", "S", "999.00");
        registro("401001", "2018", "S", "999.00");
    }
    static void registro(const char* ug, const char* ano, const char* p, const char* a, const char* i = "0",
                         const char* pg = "0", const char* c = "0")
    {
        DividaTeste::registro(QString::fromLatin1(ug), QString::fromLatin1(ano), QString::fromLatin1(p),
                              QString::fromLatin1(a), QString::fromLatin1(i), QString::fromLatin1(pg),
                              QString::fromLatin1(c));
    }
    static void conta(int codigo, const QString& pcasp, const QString& descricao, int grupo = 1)
    {
        banco().execute(
            QStringLiteral("update or insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, "
                           "CA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, "
                           "COD_EXERCANT, GRUPO_CONTA, CONTABIL_PCASP) values (:codigo, :codconta, :descricao, 'S', "
                           "1, 'D', 'A', '5', 0, '2021-01-01', 'N', '012021', 0, '52998224725', 0, :grupo, :pcasp) "
                           "matching (CODIGO)"),
            {{"codigo", codigo},
             {"codconta", QString::number(codigo)},
             {"descricao", descricao},
             {"grupo", grupo},
             {"pcasp", pcasp}});
    }
    static void movimento(int codigo, int rd, int oe, int tpl, int codConta, int chave, const char* valor)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = rd;
        c.oe = oe;
        c.tpLancamento = tpl;
        c.codConta = codConta;
        c.chave = chave;
        c.valor = QString::fromLatin1(valor);
        caixa(c);
    }
    // The first line of the PDF laid out as printed (pdftotext -layout) that contains `trecho`, trimmed.
    static QString linhaPdf(const QString& arquivo, const QString& trecho)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        p.waitForFinished();
        for (const QString& t : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (t.contains(trecho))
                return t.trimmed();
        return {};
    }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(AnexosDivida, Anexo17SumsTheRegisterOfTheChosenUnitsAndTheConsignacoesByAccount)
{
    registroTresUnidades();
    contaPCASP(QStringLiteral("218810101"), QStringLiteral("INSS RETIDO"), QStringLiteral("C"));
    contaPCASP(QStringLiteral("113510100"), QStringLiteral("DEPOSITOS"), QStringLiteral("D"));
    conta(50, QStringLiteral("218810101"), QStringLiteral("CONSIGNACAO INSS"));
    conta(51, QStringLiteral("113510100"), QStringLiteral("DEPOSITO JUDICIAL"));
    conta(52, QStringLiteral("218810101"), QStringLiteral("SEM MOVIMENTO"));
    // Account 50: opened with 500 for work group 1, 200 received less 30 reversed, 80 paid, 15 by a manual entry;
    // work group 3 (301001) holds nothing of it; a payment of restos a pagar is not the account's.
    movimento(1, 0, 0, 1, 10, 50, "500.00");
    movimento(2, 1, 2, 1, 10, 50, "200.00");
    movimento(3, 1, 2, 2, 10, 50, "30.00");
    movimento(4, 2, 2, 1, 10, 50, "80.00");
    movimento(5, 0, 4, 1, 50, 10, "15.00");
    movimento(6, 0, 0, 4, 10, 50, "999.00");
    movimento(7, 1, 2, 1, 10, 51, "700.00");
    banco().execute(QStringLiteral("insert into TBREL01 (REL, TIPO, SIT, OPERADOR) values ('419', '0001', '001', :op)"),
                    {{"op", kOutroCpf}});

    GerarAnexo17_DividaFlutuante(banco(), kRelAnexo17, kUnidades, QStringLiteral("122021"),
                                 QStringLiteral("52998224725"));
    const std::vector<Linha> l = linhas(kRelAnexo17);
    ASSERT_EQ(l.size(), 6u);
    QStringList chaves;
    for (const Linha& x : l)
        chaves << x.ref1;
    // 9999 first, then the current year, then older years down; account 51 (mapped to 11...) and 52 left out.
    EXPECT_EQ(chaves, (QStringList{"9999N", "2021S", "2021N", "2020S", "2019N", "50"}));
    EXPECT_EQ(l[0].desc0.toStdString(), "RESTOS A PAGAR ANTERIORES  - NÃO PROCESSADOS");
    EXPECT_EQ(l[1].desc0, "RESTOS A PAGAR DO EXERCÍCIO  2021 - PROCESSADOS");
    // 51 characters: the column keeps 50.
    EXPECT_EQ(l[2].desc0.toStdString(), "RESTOS A PAGAR DO EXERCÍCIO  2021 - NÃO PROCESSADO");
    EXPECT_EQ(l[3].desc0, "RESTOS A PAGAR  2020 - PROCESSADOS");
    EXPECT_EQ(l[0].sit, "001");
    EXPECT_EQ(l[5].sit, "006");
    EXPECT_EQ(l[0].desc1, "Restos a pagar");
    // 2020 processed: both chosen units in one row.
    EXPECT_EQ(l[3].v[0], dinheiro("140.00"));
    EXPECT_EQ(l[3].v[4], dinheiro("95.00"));
    const Linha& c = l[5];
    EXPECT_EQ(c.tipo, "0002");
    EXPECT_EQ(c.ref2, "218810101");
    EXPECT_EQ(c.desc0, "50 - CONSIGNACAO INSS");
    EXPECT_EQ(c.desc1, "INSS RETIDO");
    const std::array<Currency, 5> esperado{dinheiro("500.00"), dinheiro("170.00"), dinheiro("80.00"), dinheiro("15.00"),
                                           dinheiro("575.00")};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(c.v[i], esperado[i]) << i;

    // The restos totals equal the register's sums for the chosen units.
    const QString colunas[4] = {"VL_ABERTURA", "VL_INSCRICAO", "VL_PAGAMENTO", "VL_CANCELAMENTO"};
    for (int i = 0; i < 4; ++i) {
        Currency t;
        for (const Linha& x : l)
            if (x.tipo == "0001")
                t += x.v[size_t(i)];
        EXPECT_EQ(t, somar(QStringLiteral("select sum(%1) from TBDIVIDARP where UND_GESTORA in ('201001', '301001')")
                               .arg(colunas[i])))
            << colunas[i].toStdString();
    }
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBREL01 where REL = '419' and OPERADOR = :op"),
                     {{"op", kOutroCpf}}),
              1);

    // The print: groups, the dotted account, the section and grand totals.
    auto layout = layoutDividaFlutuante(
        report::queryRows(banco(),
                          QStringLiteral("select * from TBREL01 where REL = '419' and OPERADOR = :op order by TIPO, "
                                         "REFERENCIA2, SIT"),
                          {{"op", QStringLiteral("52998224725")}}));
    ASSERT_TRUE(layout);
    layout->frame.dados.tituloRelatorio = QStringLiteral("DEMONSTRATIVO DA DÍVIDA FLUTUANTE - ANEXO 17");
    const QString texto = pdf(*layout, QStringLiteral("anexo17.pdf"));
    for (const char* t :
         {"PRESTAÇÃO DE CONTAS ANUAL", "Despesas de Restos a Pagar", "Consignações", "2.1.8.8.1.01.01 INSS RETIDO",
          "Total das Despesas de Restos a Pagar", "Total das Consignações", "Total da Dívida Flutuante", "Incrição"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // Restos openings 10 + 140 − 8 = 142, plus the account's 500.
    EXPECT_TRUE(texto.contains(QStringLiteral("642,00"))) << texto.toStdString();
    // Heading "Despesas de Restos a Pagar" is there only as the total's caption.
    EXPECT_EQ(texto.count(QStringLiteral("Despesas de Restos a Pagar")), 1);
}

TEST_F(AnexosDivida, AnexoXXTakesEarlierYearsOfTheRegisterAndTheStoredAccountTotals)
{
    registroTresUnidades();
    registro("201001", "9999", "S", "100.00");
    contaPCASP(QStringLiteral("218810101"), QStringLiteral("INSS RETIDO"), QStringLiteral("C"));
    contaPCASP(QStringLiteral("113510100"), QStringLiteral("DEPOSITOS"), QStringLiteral("D"));
    conta(50, QStringLiteral("218810101"), QStringLiteral("CONSIGNACAO INSS"));
    conta(51, QStringLiteral("113510100"), QStringLiteral("DEPOSITO JUDICIAL"));
    conta(52, QStringLiteral("218810101"), QStringLiteral("SEM VALORES"));
    conta(53, QStringLiteral("218810101"), QStringLiteral("SALDO CREDOR"));
    // 50 (nature C) and 51 (nature D) both with e = 0; 53 opened on the credit side only.
    banco().execute(QStringLiteral("update TBPCONTAS set VANOD = 10, VANOC = 10 where CODIGO in (50, 51)"));
    banco().execute(QStringLiteral("update TBPCONTAS set VALORANTD = 5, DEBITO = 1, VCANCELAMENTODEB = 1, "
                                   "VALORANTC = 4, CREDITO = 2, VCANCELAMENTOCRED = 1 where CODIGO = 50"));
    banco().execute(QStringLiteral("update TBPCONTAS set VANOC = 33 where CODIGO = 53"));

    GerarAnexoXX_RecursosNaoConsignados(banco(), kRelAnexoXX, kUnidades, QStringLiteral("122021"),
                                        QStringLiteral("52998224725"));
    const std::vector<Linha> l = linhas(kRelAnexoXX);
    QStringList chaves;
    for (const Linha& x : l)
        chaves << x.ref1;
    // The current year's rows are not read; 52 has no amount.
    EXPECT_EQ(chaves, (QStringList{"9999S", "9999N", "2020S", "2019N", "51", "50", "53"}));
    EXPECT_EQ(l[0].desc0, "RESTOS A PAGAR ANTERIORES");
    EXPECT_EQ(l[1].desc0, "RESTOS A PAGAR ANTERIORES");
    EXPECT_EQ(l[2].desc0, "RESTOS A PAGAR  2020 - PROCESSADOS");
    EXPECT_EQ(l[3].desc0.toStdString(), "RESTOS A PAGAR  2019 - NÃO PROCESSADOS");
    // A negative opening under a1, a positive one under a2.
    EXPECT_EQ(l[3].v[0], dinheiro("-8.00"));
    EXPECT_EQ(l[3].v[1], Currency());
    EXPECT_EQ(l[2].v[1], dinheiro("140.00"));
    EXPECT_EQ(l[2].v[2], dinheiro("40.00"));
    EXPECT_EQ(l[3].v[4], dinheiro("1.00"));
    EXPECT_EQ(l[5].ref2, "218810101");
    EXPECT_EQ(l[5].v[2], dinheiro("7.00"));
    EXPECT_EQ(l[5].v[3], dinheiro("7.00"));

    // The five totals against the register and the account totals.
    Currency a1, a2, b, c, d;
    for (const Linha& x : l) {
        a1 += x.v[0];
        a2 += x.v[1];
        b += x.v[2];
        c += x.v[3];
        d += x.v[4];
    }
    const QString ug = QStringLiteral("UND_GESTORA in ('201001', '301001') and ANO <> '2021'");
    EXPECT_EQ(a1, somar("select sum(VL_ABERTURA) from TBDIVIDARP where VL_ABERTURA < 0 and " + ug) +
                      somar("select sum(VANOD) from TBPCONTAS where EXTRAORC = 1"));
    EXPECT_EQ(a2, somar("select sum(VL_ABERTURA) from TBDIVIDARP where VL_ABERTURA >= 0 and " + ug) +
                      somar("select sum(VANOC) from TBPCONTAS where EXTRAORC = 1"));
    EXPECT_EQ(b, somar("select sum(VL_PAGAMENTO) from TBDIVIDARP where " + ug) +
                     somar("select sum(coalesce(VALORANTD, 0) + coalesce(DEBITO, 0) + coalesce(VCANCELAMENTODEB, 0)) "
                           "from TBPCONTAS where EXTRAORC = 1"));
    EXPECT_EQ(c, somar("select sum(coalesce(VALORANTC, 0) + coalesce(CREDITO, 0) + coalesce(VCANCELAMENTOCRED, 0)) "
                       "from TBPCONTAS where EXTRAORC = 1"));
    EXPECT_EQ(d, somar("select sum(VL_CANCELAMENTO) from TBDIVIDARP where " + ug));

    // The print: each line's side after its balance.
    auto layout = layoutRecursosNaoConsignados(
        banco(), report::queryRows(banco(),
                                   QStringLiteral("select * from TBREL01 where REL = '489' and OPERADOR = "
                                                  ":op order by TIPO, SIT"),
                                   {{"op", QStringLiteral("52998224725")}}));
    ASSERT_TRUE(layout);
    const QString arquivo = QDir(dir_.path()).filePath(QStringLiteral("anexoxx.pdf"));
    gravarPDFLOA(*layout, arquivo);
    const auto linha = [&](const QString& s) { return linhaPdf(arquivo, s); };
    // Nature D with e = 0: "D"; nature C with e = 0: "C"; a restos row in credit: "C"; a row without account
    // shows "......".
    EXPECT_TRUE(linha("DEPOSITO JUDICIAL").endsWith(QStringLiteral(" D"))) << linha("DEPOSITO JUDICIAL").toStdString();
    EXPECT_TRUE(linha("CONSIGNACAO INSS").endsWith(QStringLiteral(" C"))) << linha("CONSIGNACAO INSS").toStdString();
    EXPECT_TRUE(linha("CONSIGNACAO INSS").startsWith(QStringLiteral("2.1.8.8.1.01.01")));
    EXPECT_TRUE(linha("9999S").startsWith(QStringLiteral("......")));
    EXPECT_TRUE(linha("9999S").contains(QRegularExpression(QStringLiteral("100,00\\s+C$"))))
        << linha("9999S").toStdString();
    const QString total = linha("Total - R$");
    EXPECT_TRUE(total.contains(a2.format(u"#,##0.00"))) << total.toStdString();
    EXPECT_FALSE(linha(QStringLiteral("e = (a1+b) - (a2+c)")).isEmpty());
}

TEST_F(AnexosDivida, Anexo16InternaTakesEachContractsPrincipalInterestAndSettlements)
{
    contaPCASP(QStringLiteral("222110100"), QStringLiteral("PARCELAMENTOS"), QStringLiteral("C"));
    contaPCASP(QStringLiteral("311110100"), QStringLiteral("JUROS"), QStringLiteral("D"));
    contaPCASP(QStringLiteral("411110100"), QStringLiteral("DESCONTOS"), QStringLiteral("C"));
    contaPCASP(QStringLiteral("511110100"), QStringLiteral("OUTRA"), QStringLiteral("D"));
    const auto divida = [](int id, const char* ano, const char* principal, const char* cancelado, int tipo) {
        banco().execute(
            QStringLiteral("insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, "
                           "CONTABIL_PCASP, VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, "
                           "VALOR_CANCELADO, INDICE_ATUALIZACAO, FORNECEDOR, TIPO) values (:id, '201001', :numero, "
                           "'2021-02-01', :ano, 'PARCELAMENTO', '222110100', :p, 0, 0, 0, :c, 0, '11222333000181', "
                           ":tipo)"),
            {{"id", id},
             {"numero", QStringLiteral("T%1").arg(id)},
             {"ano", QString::fromLatin1(ano)},
             {"p", dinheiro(QString::fromLatin1(principal))},
             {"c", dinheiro(QString::fromLatin1(cancelado))},
             {"tipo", tipo}});
    };
    divida(1, "2019", "1000.00", "50.00", 1);
    divida(2, "2021", "500.00", "0", 9);
    divida(3, "2022", "300.00", "20.00", 12);
    const auto juros = [](int id, int divida, const char* conta, const char* valor, const char* mmaa) {
        banco().execute(QStringLiteral("insert into TBJUROS_DIVIDA (ID, ID_DIVIDA, MMAA, VALOR, CONTABIL_PCASP, "
                                       "OPERADOR, DATACAD) values (:id, :d, :mmaa, :v, :c, '52998224725', "
                                       "'2021-02-01')"),
                        {{"id", id},
                         {"d", divida},
                         {"mmaa", QString::fromLatin1(mmaa)},
                         {"v", dinheiro(QString::fromLatin1(valor))},
                         {"c", QString::fromLatin1(conta)}});
    };
    juros(1, 2, "311110100", "40.00", "032021");
    juros(2, 2, "411110100", "15.00", "042021");
    juros(3, 2, "511110100", "99.00", "042021");
    juros(4, 2, "311110100", "1000.00", "072021"); // after the competência
    // Contract 1: liquidated 200, 30 reversed, 70 of its restos a pagar liquidated; July is after the competência.
    empenho(10, QStringLiteral("400.00"), QStringLiteral("032021"));
    banco().execute(QStringLiteral("update TBEMPENHO set DIVIDACONSOLIDADA = 1 where NEMP = 10"));
    liquidacao(1, 10, QStringLiteral("200.00"), QStringLiteral("032021"));
    banco().execute(QStringLiteral("update TBLIQUIDACAO set PARCELA = CODIGO"));
    estornoLiquidacao(1, 10, QStringLiteral("30.00"), QStringLiteral("042021"));
    liquidacao(2, 10, QStringLiteral("90.00"), QStringLiteral("072021"));
    banco().execute(QStringLiteral("update TBLIQUIDACAO set PARCELA = CODIGO"));
    restos(5, QStringLiteral("2020"), QStringLiteral("02001"), QStringLiteral("70.00"), QStringLiteral("0"), 1);
    banco().execute(QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, "
                                   "OPERADOR, DATACAD) values (1, 1, 5, '2020', '2021-05-01', 70, '052021', "
                                   "'52998224725', '2021-05-01')"));

    const QString competencia = QStringLiteral("062021");
    auto rows = consultaDividaFundadaInterna(banco(), {QStringLiteral("201001")}, competencia);
    ASSERT_EQ(rows->rowCount(), 3);
    const auto col = [&](int r, int c) { return report::Row(rows.get(), r).currency(QStringLiteral("COL%1").arg(c)); };
    EXPECT_EQ(col(0, 1), dinheiro("1000.00"));
    EXPECT_EQ(col(0, 2), Currency());
    EXPECT_EQ(col(0, 3), dinheiro("240.00"));
    EXPECT_EQ(col(0, 5), dinheiro("710.00"));
    EXPECT_EQ(col(1, 1), Currency());
    EXPECT_EQ(col(1, 2), dinheiro("525.00"));
    EXPECT_EQ(col(2, 1), Currency());
    EXPECT_EQ(col(2, 2), Currency());
    EXPECT_EQ(col(2, 5), dinheiro("-20.00"));
    EXPECT_EQ(TQr_Rel_Divida_Fundada_Interna::tipoDivida(12), QString());

    // Prepared once for the page count, then printed: the totals do not double.
    auto layout = layoutDividaFundadaInterna(banco(), {QStringLiteral("201001")}, competencia);
    ASSERT_TRUE(layout);
    layout->prepare();
    const QString texto = pdf(*layout, QStringLiteral("interna.pdf"));
    for (const char* t :
         {"Dívida junto ao INSS", "Outras Dívidas", "Dívida/Juros", "-20,00", "222110100 - PARCELAMENTO", "T1)"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    const QString total = linhaPdf(QDir(dir_.path()).filePath(QStringLiteral("interna.pdf")), QStringLiteral("Toral"));
    for (const char* t : {"1.000,00", "525,00", "240,00", "70,00", "1.215,00"})
        EXPECT_TRUE(total.contains(QString::fromLatin1(t))) << total.toStdString();
    EXPECT_FALSE(total.contains(QStringLiteral("2.000,00")));
}

TEST_F(AnexosDivida, Anexo16ExternaListsEveryGroup22AccountWithColumnFourZero)
{
    contaPCASP(QStringLiteral("221110100"), QStringLiteral("EMPRESTIMOS"), QStringLiteral("C"));
    contaPCASP(QStringLiteral("222110100"), QStringLiteral("PARCELAMENTOS"), QStringLiteral("C"));
    conta(60, QStringLiteral("221110100"), QStringLiteral("EMPRESTIMO EXTERNO"));
    conta(61, QStringLiteral("222110100"), QStringLiteral("SEM MOVIMENTO"));
    banco().execute(QStringLiteral("update TBPCONTAS set VANOC = 1000, VANOD = 100, VALORANTC = 50, CREDITO = 5, "
                                   "VALORANTD = 20, DEBITO = 2, VCANCELAMENTODEB = 77 where CODIGO = 60"));
    auto rows = consultaDividaFundadaExterna(banco());
    ASSERT_EQ(rows->rowCount(), 2);
    const report::Row r(rows.get(), 0);
    EXPECT_EQ(r.currency("COL1"), dinheiro("900.00"));
    EXPECT_EQ(r.currency("COL2"), dinheiro("55.00"));
    EXPECT_EQ(r.currency("COL3"), dinheiro("22.00"));
    EXPECT_EQ(r.currency("COL4"), Currency());
    EXPECT_EQ(r.currency("COL5"), dinheiro("933.00"));
    auto layout = layoutDividaFundadaExterna(banco());
    ASSERT_TRUE(layout);
    const QString texto = pdf(*layout, QStringLiteral("externa.pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("60-60 : EMPRESTIMO EXTERNO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("61-61 : SEM MOVIMENTO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Soma")));
    EXPECT_GE(texto.count(QStringLiteral("0,00")), 4);
}

TEST_F(AnexosDivida, TheRunShowsTheRegisterAsksTheUnitsAndPrintsTheDebtSteps)
{
    ScriptedInteraction ui;
    registroTresUnidades();
    contaPCASP(QStringLiteral("222110100"), QStringLiteral("PARCELAMENTOS"), QStringLiteral("C"));
    conta(61, QStringLiteral("222110100"), QStringLiteral("PARCELAMENTO"));
    PedidoBalancoAnual pedido = pedidoBalancoAnual({QStringLiteral("CheckBox15"), QStringLiteral("CheckBox16"),
                                                    QStringLiteral("CheckBox17"), QStringLiteral("CheckBox20")},
                                                   ctx());
    pedido.pasta = dir_.path();
    int registros = 0;
    std::optional<QString> resposta = QStringLiteral(" '201001' , '301001' ");
    PassosBalancoAnual passos;
    passos.registroDividaRP = [&] { ++registros; };
    passos.escolherUnidades = [&] { return resposta; };
    QStringList textos;
    const auto saida = [&](report::Report& r, const QString& arquivo) {
        gravarPDFLOA(r, arquivo);
        textos << pdfText(arquivo);
    };
    const QStringList arquivos = emitirBalancoAnual(banco(), pedido, saida, passos);
    EXPECT_EQ(registros, 1);
    ASSERT_EQ(arquivos.size(), 4);
    // Anexo 16 interna has no contract: its no-movement page.
    EXPECT_TRUE(arquivos[0].endsWith(QStringLiteral("_122021.pdf")));
    EXPECT_TRUE(textos[1].contains(QStringLiteral("61-61 : PARCELAMENTO")));
    EXPECT_TRUE(textos[2].contains(QStringLiteral("EXERCÍCIO: 2021 - Unidade Gestora(201001, 301001)")));
    EXPECT_TRUE(textos[2].contains(QStringLiteral("Total da Dívida Flutuante")));
    EXPECT_TRUE(textos[3].contains(QStringLiteral("2020 - PROCESSADOS")));
    EXPECT_TRUE(textos[3].contains(QStringLiteral("EXERCICIO: 2021 (UG 201001, 301001)")));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBREL01 where REL in ('419', '489')")), 0);

    // Without a choice: Anexo 17 shows the register and prints nothing, Anexo XX is left out.
    resposta.reset();
    pedido.marcados = {QStringLiteral("CheckBox17"), QStringLiteral("CheckBox20")};
    textos.clear();
    EXPECT_TRUE(emitirBalancoAnual(banco(), pedido, saida, passos).isEmpty());
    EXPECT_EQ(registros, 2);
    EXPECT_TRUE(pedido.marcados.isEmpty());
}

TEST_F(AnexosDivida, TheOneArgumentBuildersReadTheSession)
{
    registroTresUnidades();
    ctx().CodigosSelecionados = QStringLiteral(" '301001' ");
    GerarAnexo17_DividaFlutuante(kRelAnexo17);
    GerarAnexoXX_RecursosNaoConsignados(kRelAnexoXX);
    const std::vector<Linha> l17 = linhas(kRelAnexo17), lxx = linhas(kRelAnexoXX);
    ASSERT_EQ(l17.size(), 1u);
    EXPECT_EQ(l17[0].v[0], dinheiro("40.00"));
    ASSERT_EQ(lxx.size(), 1u);
    EXPECT_EQ(lxx[0].ref1, "2020S");
    ctx().CodigosSelecionados.clear();
}

} // namespace tavrin::test
