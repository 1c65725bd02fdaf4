// The legal indices on the 2021 fixture: the application statements built
// from work rows (a stub builder stands for the fiscal subsystem's), read
// back from the PDF, the message when there is no row, and the work rows
// gone afterwards.
#include "MovimentosTeste.h"

#include "execution/IndicesLegais.h"
#include "report/Render.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// One work row for the stub to insert. The texts pass through fromLatin1, so accented letters
// written here would come out wrong; valor takes a decimal point ("650.00"), as dinheiro() is
// given it.
struct Linha {
    const char* tipo;
    const char* sit;
    const char* referencia;
    const char* valor;
};

// Each test fills linhas, runs calcular with the boxes to tick and checks the texts it returns. No
// real fiscal calculation runs: the stub set in SetUp supplies the rows.
class Indices : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        // linhasTrabalho counts the whole table, so rows left by another test would spoil the zero
        // expected after a run.
        banco().execute(QStringLiteral("delete from TBREL01"));
        ctx().CompetenciaAtual = QStringLiteral("052021");
        // The generator table outlives the fixture and this lambda captures the fixture, which is
        // why TearDown must empty it. The rows carry the operator's CPF received in the call and a
        // REFERENCIA2 fixed at 05/2021, the month set just above.
        geradoresIndicesLegais().GerarAplicacaoRecursosEducacaoSaude = [this](db::Database& b, int tipo,
                                                                              const QString& cpf, const QString&) {
            tipos << tipo;
            // A type the test did not fill gets an empty vector from operator[], so nothing is
            // inserted; the test of the messages relies on this.
            for (const Linha& l : linhas[tipo])
                b.execute(QStringLiteral("insert into TBREL01 (REL, OPERADOR, TIPO, SIT, REFERENCIA1, "
                                         "REFERENCIA2, DESC0, VALOR01) values ('800', :cpf, :t, :s, :r, "
                                         "'05/2021', 'DESCRICAO', :v)"),
                          {{"cpf", cpf},
                           {"t", QString::fromLatin1(l.tipo)},
                           {"s", QString::fromLatin1(l.sit)},
                           {"r", QString::fromLatin1(l.referencia)},
                           {"v", dinheiro(QString::fromLatin1(l.valor))}});
        };
    }
    void TearDown() override { geradoresIndicesLegais() = {}; }

    // Runs the ticked boxes; answers the text of each statement's PDF.
    QStringList calcular(const QStringList& marcados)
    {
        QStringList textos;
        // The callback runs once per statement produced. The file is named by the count of texts
        // so far (0.pdf, then 1.pdf), so a second statement does not overwrite the first.
        CalcularIndicesLegais(banco(), marcados, ctx().CpfOperador, ctx().CompetenciaAtual, [&](report::Report& r) {
            const QString pdf = pasta.filePath(QString::number(textos.size()) + ".pdf");
            EXPECT_TRUE(report::writePdf(r.prepare(), pdf));
            // simplified() turns line breaks and runs of spaces into single spaces, so a label can
            // be sought as one phrase.
            textos << pdfText(pdf).simplified();
        });
        return textos;
    }
    static int linhasTrabalho()
    {
        return int(banco().value(QStringLiteral("select count(*) from TBREL01")).asInteger());
    }

    // Keyed by the type the generator is called with: 1 Magistério, 2 MDE, 3 SUS, 4 own resources.
    std::map<int, std::vector<Linha>> linhas;
    QList<int> tipos;
    QTemporaryDir pasta;
};

TEST_F(Indices, MagisterioShareOfTheRevenue)
{
    // Row 1100 is the revenue: 60% of 1000.00 is 600,00 and the remainder 400,00. Rows 2118 and
    // 2119 give 650 / 1000 = 65,00% and 100 / 1000 = 10,00%.
    linhas[1] = {{"1100", "105", "1721010000", "1000.00"},
                 {"2118", "105", "1000001", "650.00"},
                 {"2119", "105", "1000002", "100.00"}};
    ScriptedInteraction ui;
    const QStringList t = calcular({kIndiceMagisterio});
    ASSERT_EQ(t.size(), 1);
    for (const char* esperado :
         {"APLICAÇÃO DE RECURSOS NA EDUCAÇÃO - MAGISTÉRIO", "Competência: ATÉ: 05/2021", "Competência: 05/2021",
          "Cód. Receita /", "Valor p/ aplicação no FUNDEB (MAGISTÉRIO 60%) - R$", "600,00", "400,00",
          "Total da Despesa com FUNDEB MAGISTÉRIO - R$", "% da Despesa aplicada no FUNDEB - MAGISTÉRIO 65,00",
          "( Magistério(65,00%) / Outras Despesas(10,00%) )", "GESTOR", "CONTADOR"})
        EXPECT_TRUE(t[0].contains(QString::fromUtf8(esperado))) << esperado << "\n" << t[0].toStdString();
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(linhasTrabalho(), 0);
}

TEST_F(Indices, HealthSummaries)
{
    linhas[3] = {{"1300", "105", "1718000000", "0.00"}, {"2314", "105", "1000001", "10.00"}};
    linhas[4] = {{"1400", "105", "1112500000", "1000.00"}, {"2400", "105", "1000003", "120.00"}};
    ScriptedInteraction ui;
    // Ticked in the reverse of the order expected back: the SUS statement still comes first, as
    // t[0].
    const QStringList t = calcular({kIndiceRecursosProprios, kIndiceSus});
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(tipos, (QList<int>{3, 4})); // the tab's order, each from its own rows
    // Zero revenue: the share is 0,00.
    EXPECT_TRUE(t[0].contains("% Aplicado na SAÚDE (SUS) ( ( II/I ) * 100 )")) << t[0].toStdString();
    EXPECT_TRUE(t[0].contains("0,00"));
    // 1.000,00 is the revenue of type 4; finding it here would mean that the rows of one statement
    // had leaked into the other.
    EXPECT_FALSE(t[0].contains("1.000,00"));
    // Own resources: 15% of 1.000,00 less 120,00.
    EXPECT_TRUE(t[1].contains("Saldo à aplicar na SAÚDE - RECURSOS PRÓPRIOS - R$ ( I-II)")) << t[1].toStdString();
    EXPECT_TRUE(t[1].contains("30,00"));
    EXPECT_TRUE(t[1].contains("12,00")); // the share applied
    EXPECT_EQ(linhasTrabalho(), 0);
}

TEST_F(Indices, NoRowsGiveTheMessageAndNoStatement)
{
    ScriptedInteraction ui;
    // Both boxes are handled in one run: the first one's lack of rows does not stop the second
    // from giving its own message.
    EXPECT_TRUE(calcular({kIndiceMagisterio, kIndiceMde}).isEmpty());
    EXPECT_EQ(ui.messages(), (QStringList{"Não há Receita/Depesa com EDUCAÇÃO - MAGISTÉRIO.",
                                          "Não há Receita/Depesa com EDUCAÇÃO - MDE."}));
    EXPECT_EQ(ui.shown().front().icon, MsgIcon::Question);
}

TEST_F(Indices, MdeLimitFromTheFundebParts)
{
    linhas[2] = {{"1200", "105", "1112500000", "1000.00"}, {"1201", "105", "1721010000", "200.00"},
                 {"1202", "105", "1321000000", "10.00"},   {"1203", "105", "1724000000", "300.00"},
                 {"1204", "105", "1724010000", "0.00"},    {"6101", "105", "1000001", "400.00"}};
    ScriptedInteraction ui;
    const QStringList t = calcular({kIndiceMde});
    ASSERT_EQ(t.size(), 1);
    // Limit = 400 - 0 - (300 - 200) - 10 = 290; 290 / I (1.000,00) = 29,00%.
    for (const char* esperado : {"Total das Receitas Recebidas do FUNDEB (IV) - R$",
                                 "Resultado Líquido das Transferências do FUNDEB (V = IV - II) R$",
                                 "Total da Despesa Liquidada Sub-Funnção: 361 Fonte: 01 - R$", "290,00", "29,00",
                                 "(Total das Despesas MDE - R$ 400,00)"})
        EXPECT_TRUE(t[0].contains(QString::fromUtf8(esperado))) << esperado << "\n" << t[0].toStdString();
}

} // namespace

} // namespace tavrin::test
