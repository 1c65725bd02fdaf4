// The layouts of the FUNDEB, health and education statements printed to
// PDF from rows written here, read back as text: captions, totals and the
// columns each kind of row fills.
#include "FundebTeste.h"

#include "PdfTools.h"
#include "accounting/layouts/fundeb/DespesaEducacaoSaude.h"
#include "accounting/layouts/fundeb/ReceitasDespesasFUNDEB.h"
#include "accounting/layouts/fundeb/TQr_Emi_ConfereAnexoIeAnexo2.h"
#include "accounting/layouts/fundeb/TQr_Emi_DemonstrativoDaSAUDEAnexoXI.h"
#include "accounting/layouts/fundeb/TQr_Receitas_Despesas_FUNDEB.h"
#include "core/Contexto.h"
#include "report/Render.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// One report row written as plain text. A null desc1, v1 or v2 is stored as SQL NULL, which
// differs from an empty text or a zero; fonte and subfuncao come last with defaults so that short
// rows can leave them out.
struct Rel01 {
    const char *tipo, *sit, *ref, *desc0, *desc1;
    const char *v1, *v2;
    const char* fonte = "215";
    const char* subfuncao = "301";
};

class LayoutsFundeb : public FundebTeste {
protected:
    // The month and operator are set after the base set-up. The operator is the one inserir writes
    // on its rows and the queries ask for, and the month is what the prints show as 03/2021.
    void SetUp() override
    {
        FundebTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("032021");
        ctx().CpfOperador = kOperador;
    }

    // Writes straight to TBREL01, so a test controls the rows a layout receives without running
    // the routine that would calculate them. ACAO, NDESP and the operator are the same on every
    // row.
    static void inserir(const QString& rel, const std::vector<Rel01>& linhas)
    {
        for (const Rel01& l : linhas)
            banco().execute(
                QStringLiteral("insert into TBREL01 (REL, TIPO, SIT, REFERENCIA2, DESC0, DESC1, VALOR01, VALOR02, "
                               "FONTE, SUBFUNCAO, ACAO, NDESP, OPERADOR) values (:rel, :tipo, :sit, :ref, :d0, :d1, "
                               ":v1, :v2, :fonte, :sub, '2001', '3390300000', :op)"),
                {{"rel", rel},
                 {"tipo", QString::fromLatin1(l.tipo)},
                 {"sit", QString::fromLatin1(l.sit)},
                 {"ref", QString::fromLatin1(l.ref)},
                 {"d0", QString::fromLatin1(l.desc0)},
                 {"d1", l.desc1 ? db::Value(QString::fromLatin1(l.desc1)) : db::Value()},
                 {"v1", l.v1 ? db::Value(dinheiro(QString::fromLatin1(l.v1))) : db::Value()},
                 {"v2", l.v2 ? db::Value(dinheiro(QString::fromLatin1(l.v2))) : db::Value()},
                 {"fonte", QString::fromLatin1(l.fonte)},
                 {"sub", QString::fromLatin1(l.subfuncao)},
                 {"op", kOperador}});
    }

    // The PDF's lines as pdftotext -layout reads them, blanks collapsed.
    QStringList imprimir(report::FramedReport& rel, const QString& titulo)
    {
        rel.frame.dados.tituloRelatorio = titulo;
        // The file is named after the first twelve characters of the title, inside the test's own
        // folder, so a second print with the same title start in one test would replace the first.
        const QString pdf = pasta_.filePath(titulo.left(12) + QStringLiteral(".pdf"));
        EXPECT_TRUE(report::writePdf(rel.prepare(), pdf));
        QProcess p;
        // The final dash makes pdftotext write to standard output, which is read below once the
        // process has ended or thirty seconds have passed.
        p.start(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf, "-"});
        p.waitForFinished(30000);
        QStringList linhas;
        for (QString l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
            // Runs of blanks become one, so the expected lines don't depend on column positions. A
            // column left empty disappears altogether: a footer with only its first amount reads
            // "Soma R$ 12,00".
            l = l.simplified();
            if (!l.isEmpty())
                linhas << l;
        }
        EXPECT_EQ(pdfText(pdf).isEmpty(), false);
        return linhas;
    }
    // Position of the first line that begins with the text, or -1 when there is none. The tests
    // compare two positions to check the order of printed blocks.
    static int indice(const QStringList& linhas, const QString& inicio)
    {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].startsWith(inicio))
                return i;
        return -1;
    }

    // Each test has its own fixture object, so each gets a fresh folder, which is removed with its
    // files when the object is destroyed.
    QTemporaryDir pasta_;
};

} // namespace

TEST_F(LayoutsFundeb, BalanceStatementWithRevenueAndExpenseOnly)
{
    // TIPO 0001 holds the revenue side and 0002 the expense side. Revenue adds up to 100 + 50 =
    // 150 in the month and 10 + 150 = 160 up to it; expense to 40 + 110 = 150 and 60 + 100 = 160.
    // The two sides balance only because the opening and closing bank balances are counted in.
    inserir(QStringLiteral("130"), {{"0001", "004", "60-11111000600", "BANCO FUNDEB 70", nullptr, "100.00", "10.00"},
                                    {"0001", "001", "1112.50.00.00", "IPTU", "IMPOSTO", "50.00", "150.00"},
                                    {"0002", "006", "60-112", "RECURSO 112", nullptr, "40.00", "60.00"},
                                    {"0002", "009", "60-11111000600", "BANCO FUNDEB 70", nullptr, "110.00", "100.00"}});
    TQr_Emi_ConfereAnexoIeAnexo2 rel;
    rel.setRows(consultaConfereAnexoIeAnexo2(banco(), QStringLiteral("130"), kOperador));
    const QStringList l = imprimir(rel, kTituloAnexoIVA);
    const QString texto = l.join(u'\n');
    EXPECT_TRUE(l.contains(QStringLiteral("COMPETÊNCIA: 03/2021"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("1112.50.00.00 IPTU (IMPOSTO) 50,00 150,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("60-112 RECURSO 112 40,00 60,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total das Receitas V = I + II + III + IV 150,00 160,00")))
        << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total das Despesas X = VI + VII + VIII + IX 150,00 160,00")))
        << texto.toStdString();
    // One grand-totals block, after the expense group.
    EXPECT_EQ(l.filter(QStringLiteral("Total das Receitas (V)")), QStringList{"Total das Receitas (V) 150,00 160,00"});
    // The filter returns every line holding the caption, so comparing with a one-element list
    // checks both the amounts and that the block is printed once.
    EXPECT_EQ(l.filter(QStringLiteral("Total das Despesa (X)")), QStringList{"Total das Despesa (X) 150,00 160,00"});
    EXPECT_GT(indice(l, QStringLiteral("Total das Receitas (V)")), indice(l, QStringLiteral("Total das Despesas X")));
    // No row has TIPO 0003 or 0004, so the part for the other accounts must not appear.
    EXPECT_EQ(l.filter(QStringLiteral("Demais contas")), QStringList());
    // These two captions have no rows under them in this test and are still printed.
    EXPECT_TRUE(l.contains(QStringLiteral("Saldo Anterior IV")));
    EXPECT_TRUE(l.contains(QStringLiteral("Saldo Seguinte IX")));
    // The layout exposes the revenue total of the second column after printing: 10 + 150.
    EXPECT_EQ(rel.receitaAteMes(), dinheiro("160.00"));
}

TEST_F(LayoutsFundeb, BalanceStatementOfTheOtherAccounts)
{
    // The amounts are powers of two, so a wrong total tells which row was dropped or counted
    // twice. Revenue is 1 + 2 + 4 = 7 and the single expense row is 8.
    inserir(QStringLiteral("130"), {{"0003", "101", "1", "A", nullptr, "1.00", "1.00"},
                                    {"0003", "102", "2", "B", nullptr, "2.00", "2.00"},
                                    {"0003", "105", "3", "C", nullptr, "4.00", "4.00"},
                                    {"0004", "106", "4", "D", nullptr, "8.00", "8.00"}});
    TQr_Emi_ConfereAnexoIeAnexo2 rel;
    rel.setRows(consultaConfereAnexoIeAnexo2(banco(), QStringLiteral("130"), kOperador));
    const QStringList l = imprimir(rel, kTituloAnexoIVA);
    const QString texto = l.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Fontes: 112, 113, 114 e 1159 - Exceto"))) << texto.toStdString();
    // SIT 105 is not among the captions: the one before stays (printed twice).
    EXPECT_EQ(texto.count(QStringLiteral("Transferências Financeiras Recebidas (Demais contas")), 2);
    // The total of 7 includes the 4,00 of SIT 105: a row without a caption of its own still
    // counts.
    EXPECT_TRUE(l.contains(QStringLiteral("Total das Receitas (Demais contas) XIV = XI + XII 7,00 7,00")))
        << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total das Despesas (Demais contas) XVIII = XV 8,00 8,00")))
        << texto.toStdString();
    // The grand totals V and X belong to the first two types, which have no rows here.
    EXPECT_EQ(l.filter(QStringLiteral("Total das Receitas (V)")), QStringList());
}

TEST_F(LayoutsFundeb, HealthListCountsADocumentOnceAndKeepsTheClassTotalRunning)
{
    // The report rows carry only a document number; the history text expected further down is the
    // one empenhoFonte gives the commitment, so the documents must exist before the query runs.
    empenhoFonte(1000001, "900.00", dia(2), QStringLiteral("215"));
    empenhoFonte(1000002, "900.00", dia(3), QStringLiteral("216"));
    // The resto is referred to as year and number, 2019-123, in the report row. Its printed date,
    // 02/05/2019, is the fixed one the helper stores, not the payment date passed here.
    restoPago(123, QStringLiteral("2019"), QStringLiteral("215"), QStringLiteral("80.00"), dia(3));
    // The payments, SIT 002, change resource from 215 to 216 to 217, and document 1000001 comes
    // back under 217 after 1000002. That return is what shows when a repeated "Até o Mês" is
    // skipped and when it is added again.
    inserir(QStringLiteral("137"), {{"0000", "001", "1000002", "", nullptr, "12.00", nullptr, "216"},
                                    {"0000", "002", "1000001", "", nullptr, "10.00", "100.00", "215"},
                                    {"0000", "002", "1000001", "", nullptr, "20.00", "100.00", "215"},
                                    {"0000", "002", "1000002", "", nullptr, "30.00", "7.00", "216"},
                                    {"0000", "002", "1000001", "", nullptr, "40.00", "100.00", "217"},
                                    {"0000", "003", "2019-123", "", nullptr, "5.00", "3.00", "215"}});
    TQr_Emi_DemonstrativoDaSAUDEAnexoXI rel;
    rel.setRows(consultaAnexoDespesaEducacaoSaude(banco(), kRelDespesaSaude, kOperador, QStringLiteral("1")));
    const QStringList l = imprimir(rel, kTituloAnexoXI);
    // The commitment row has NULL in VALOR02, so its footer shows the month's 12,00 alone.
    const QString texto = l.join(u'\n');
    // The commitment class: "Até o Mês" all zero, its labels empty.
    EXPECT_TRUE(l.contains(QStringLiteral("Soma R$ 12,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Despesa Empenhada - Ano Atual")));
    // The first document's two rows count 100 once; it counts again after another document.
    EXPECT_TRUE(l.contains(QStringLiteral("Soma R$ 30,00 100,00"))) << texto.toStdString();
    // Resource 215 adds both payments of the month, 10 + 20, but the repeated 100,00 only once.
    // Under 217 the same document stands after another one, so its 100,00 enters again beside
    // 40,00.
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 30,00 100,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 40,00 100,00"))) << texto.toStdString();
    // Class footers: 207 for the payments of the year, then 210 with the restos.
    EXPECT_TRUE(l.contains(QStringLiteral("207,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("210,00"))) << texto.toStdString();
    EXPECT_LT(indice(l, QStringLiteral("207,00")), indice(l, QStringLiteral("Despesa Paga de Anos Anteriores")));
    // A payment of the year is dated by the competência, a commitment and a restos row by their own date.
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^1000001 O'BRIEN COMERCIO LTDA 03/2021 "))).size(), 3)
        << texto.toStdString();
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^1000002 O'BRIEN COMERCIO LTDA 10/03/2021 12,00"))).size(), 1)
        << texto.toStdString();
    EXPECT_EQ(
        l.filter(QRegularExpression(QStringLiteral("^2019-123 O'BRIEN COMERCIO LTDA 02/05/2019 5,00 3,00"))).size(), 1)
        << texto.toStdString();
    // The descriptions come from the TBFONTE and TBSUBFUNCAO rows written in the suite set-up, not
    // from the report row, which has only the codes.
    EXPECT_TRUE(l.contains(QStringLiteral("215-RECURSO 215")));
    EXPECT_TRUE(l.contains(QStringLiteral("301-ATENCAO BASICA")));
    // The ten-digit NDESP 3390300000 is printed with its first eight digits. The joined text is
    // searched because the expected part needn't be a whole line.
    EXPECT_TRUE(texto.contains(QStringLiteral("2001-33903000 HISTORICO DO EMPENHO 1000001"))) << texto.toStdString();
}

// A commitment of the month that is also paid in it may close the
// commitments and open the payments with the same number: the payment's
// "Até o Mês" still counts in every footer of its class.
TEST_F(LayoutsFundeb, HealthListCountsThePaymentOfACommitmentThatClosesThePreviousClass)
{
    empenhoFonte(1000003, "900.00", dia(3), QStringLiteral("215"));
    // The two rows share a number and a resource and differ in SIT alone, so only the change of
    // class separates them.
    inserir(QStringLiteral("137"), {{"0000", "001", "1000003", "", nullptr, "900.00", nullptr, "215"},
                                    {"0000", "002", "1000003", "", nullptr, "40.00", "50.00", "215"}});
    TQr_Emi_DemonstrativoDaSAUDEAnexoXI rel;
    rel.setRows(consultaAnexoDespesaEducacaoSaude(banco(), kRelDespesaSaude, kOperador, QStringLiteral("1")));
    const QStringList l = imprimir(rel, kTituloAnexoXI);
    const QString texto = l.join(u'\n');
    EXPECT_TRUE(l.contains(QStringLiteral("Soma R$ 900,00"))) << texto.toStdString();
    // If the last document were remembered across the change of class, the payment would look like
    // a repeat and its 50,00 would be missing here.
    EXPECT_TRUE(l.contains(QStringLiteral("Soma R$ 40,00 50,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 40,00 50,00"))) << texto.toStdString();
}

TEST_F(LayoutsFundeb, EducationListSumsBothColumnsAndTreatsAnUnknownSitAsACommitment)
{
    empenhoFonte(1000001, "900.00", dia(3), QStringLiteral("112"));
    // The first two rows have the shape used in the health test, one document paid twice with
    // 100,00 repeated. This list adds every row, so the total is 200,00 where the health list
    // gives 100,00.
    inserir(QStringLiteral("136"), {{"0000", "002", "1000001", "", nullptr, "10.00", "100.00", "112"},
                                    {"0000", "002", "1000001", "", nullptr, "20.00", "100.00", "112"},
                                    {"0000", "009", "1000001", "", nullptr, "1.00", "2.00", "112"}});
    TQr_Emi_DemonstrativoDoFUNDEBAnexoIV rel;
    rel.setRows(consultaAnexoDespesaEducacaoSaude(banco(), kRelDespesaEducacao, kOperador, QStringLiteral("1")));
    const QStringList l = imprimir(rel, kTituloAnexoIV);
    const QString texto = l.join(u'\n');
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 30,00 200,00"))) << texto.toStdString();
    // SIT 009 has no class of its own and falls under the commitments. It also takes their date
    // rule, so the line below shows 10/03/2021 instead of the month 03/2021.
    EXPECT_TRUE(l.contains(QStringLiteral("Despesa Empenhada no Ano Atual"))) << texto.toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("1000001 O'BRIEN COMERCIO LTDA 10/03/2021 1,00 2,00")).size(), 1)
        << texto.toStdString();
}

// The health list over two classes and three fontes: the commitment that
// closes the commitments' class opens the payments' one, paid in two rows
// repeating its "Até o Mês"; each fonte and the class count each document's
// "Até o Mês" once.
TEST_F(LayoutsFundeb, HealthListCountsEachDocumentOnceInEachClassAndFonte)
{
    empenhoFonte(1000004, "300.00", dia(2), QStringLiteral("215"));
    empenhoFonte(1000005, "900.00", dia(3), QStringLiteral("216"));
    empenhoFonte(1000007, "500.00", dia(4), QStringLiteral("217"));
    // Resource 216 ends the first class and begins the second with the same document, so neither
    // the number nor the resource changes at that point. The class change alone must restart the
    // counting.
    inserir(QStringLiteral("137"), {{"0000", "001", "1000004", "", nullptr, "300.00", nullptr, "215"},
                                    {"0000", "001", "1000005", "", nullptr, "900.00", nullptr, "216"},
                                    {"0000", "002", "1000005", "", nullptr, "40.00", "50.00", "216"},
                                    {"0000", "002", "1000005", "", nullptr, "20.00", "50.00", "216"},
                                    {"0000", "002", "1000007", "", nullptr, "10.00", "30.00", "217"}});
    TQr_Emi_DemonstrativoDaSAUDEAnexoXI rel;
    rel.setRows(consultaAnexoDespesaEducacaoSaude(banco(), kRelDespesaSaude, kOperador, QStringLiteral("1")));
    const QStringList l = imprimir(rel, kTituloAnexoXI);
    const QString texto = l.join(u'\n');
    // The commitments: nothing up to the month, so no total of it.
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 300,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 900,00"))) << texto.toStdString();
    // The payments: 1000005's 50,00 once in its fonte, 1000007's 30,00 in its own.
    EXPECT_TRUE(l.contains(QStringLiteral("Soma R$ 60,00 50,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 60,00 50,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 10,00 30,00"))) << texto.toStdString();
    // The payments' class footer: 50,00 + 30,00, the commitments' class adding nothing.
    EXPECT_TRUE(l.contains(QStringLiteral("80,00"))) << texto.toStdString();
    // The class footer comes after the footer of the last resource, so 80,00 must stand below the
    // 217 total.
    EXPECT_LT(indice(l, QStringLiteral("Total R$ 10,00 30,00")), indice(l, QStringLiteral("80,00")));
}

TEST_F(LayoutsFundeb, FundebStatementSectionsStartTheirTotalsFromZero)
{
    // Writes one TBREL_CONTABIL row, using the same value for TIPO and SIT. The first two amounts
    // may be null and become SQL NULL; the third is converted without a null check and must be
    // given.
    const auto linha = [](int seq, const char* tipo, const char* ref, const char* desc, const char* v1, const char* v2,
                          const char* v3) {
        banco().execute(
            QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, SIT, REFERENCIA1, REFERENCIA2, "
                           "DESC1, DESC2, NDESP, FONTE, VALOR01, VALOR02, VALOR03, OPERADOR) values (130, :s, :t, :t, "
                           "'10/03/2021', :r, :d, 'COMPRA DE MERENDA', '3390300000', '112', :v1, :v2, :v3, :op)"),
            {{"s", seq},
             {"t", QString::fromLatin1(tipo)},
             {"r", QString::fromLatin1(ref)},
             {"d", QString::fromLatin1(desc)},
             {"v1", v1 ? db::Value(dinheiro(QString::fromLatin1(v1))) : db::Value()},
             {"v2", v2 ? db::Value(dinheiro(QString::fromLatin1(v2))) : db::Value()},
             {"v3", dinheiro(QString::fromLatin1(v3))},
             {"op", kOperador}});
    };
    // The opening balance has sequence 5 and the revenue 1, yet the balance is expected first: the
    // sections follow TIPO 0, 1, 3, 5 and not the sequence. The closing 920 agrees with 1000 + 20
    // - 100.
    linha(5, "0", "60", "BANCO FUNDEB 70", nullptr, nullptr, "1000.00");
    linha(1, "1", "1112.50.00.00", "IPTU", nullptr, "10.00", "20.00");
    linha(2, "3", "1000001", "FORNECEDOR", "300.00", "200.00", "100.00");
    linha(6, "5", "60", "BANCO FUNDEB 70", nullptr, nullptr, "920.00");
    TQr_Receitas_Despesas_FUNDEB rel;
    rel.frame.dados.subtituloRelatorio = subtituloReceitasDespesasFUNDEB(Competencia(3, 2021));
    rel.setRows(consultaReceitasDespesasFUNDEB(banco(), kOperador));
    const QStringList l = imprimir(rel, kTituloReceitasDespesasFundeb);
    const QString texto = l.join(u'\n');
    EXPECT_TRUE(l.contains(QStringLiteral("ATÉ O MÊS: 032021"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Saldo Inicial Valor R$"))) << texto.toStdString();
    // Each section totals only its own rows. If the third column ran on, revenue would show
    // 1.020,00, expense 1.120,00 and the closing balance 2.040,00.
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 1.000,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 10,00 20,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 300,00 200,00 100,00"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total R$ 920,00"))) << texto.toStdString();
    // Only a commitment has the lines of its nature, resource, date and history.
    EXPECT_EQ(l.filter(QStringLiteral("N.Desp.:")).size(), 1) << texto.toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("Histórico: COMPRA DE MERENDA")).size(), 1) << texto.toStdString();
    // Compares the order of the section captions, the opening balance ahead of revenue and expense
    // ahead of the closing balance.
    EXPECT_LT(indice(l, QStringLiteral("Saldo Inicial")), indice(l, QStringLiteral("Receita Orçamentária")));
    EXPECT_LT(indice(l, QStringLiteral("Despesa Orçamentária")), indice(l, QStringLiteral("Saldo Atual")));
}

} // namespace tavrin::test
