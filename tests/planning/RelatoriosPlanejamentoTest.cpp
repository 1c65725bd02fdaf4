// The planning layouts laid out on the fixture year and read back from PDF.
#include "PlanejamentoRelatoriosTeste.h"

#include "core/Contexto.h"
#include "planning/RelatoriosPlanejamento.h"
#include "planning/relatorios/TQrRel_DotacoesSuplementadasExercicioCorrente.h"
#include "planning/relatorios/TQr_Rel_LOA_Evolucao.h"
#include "planning/relatorios/TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII.h"
#include "planning/relatorios/TQr_Rel_Receita_AnexoI.h"
#include "planning/relatorios/TQr_Rel_Resumo_Geral_da_Receita_AnexoII.h"
#include "report/Render.h"

#include "PdfTools.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// pdftotext joins letter-spaced captions and collapses runs of blanks: compare without blanks.
bool contemRelatorio(const QString& texto, const char* esperado)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    return QString(texto).remove(brancos).contains(QString::fromUtf8(esperado).remove(brancos));
}

class RelatoriosPlanejamento : public PlanejamentoTeste {
protected:
    void SetUp() override
    {
        PlanejamentoTeste::SetUp();
        ctx().AnoPPA1 = QStringLiteral("2022");
        ctx().AnoPPA2 = QStringLiteral("2023");
        ctx().AnoPPA3 = QStringLiteral("2024");
        ctx().AnoPPA4 = QStringLiteral("2025");
        ctx().NomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    }
    static void receitaPPA(const char* codigo, int tipo, const char* a1, const char* a2, const char* a3, const char* a4)
    {
        banco().execute(
            QStringLiteral("insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, VL_ANO_01, VL_ANO_02, VL_ANO_03, "
                           "VL_ANO_04) values (:c, :t, 1, :a1, :a2, :a3, :a4)"),
            {{"c", QString::fromLatin1(codigo)},
             {"t", tipo},
             {"a1", dinheiro(QString::fromLatin1(a1))},
             {"a2", dinheiro(QString::fromLatin1(a2))},
             {"a3", dinheiro(QString::fromLatin1(a3))},
             {"a4", dinheiro(QString::fromLatin1(a4))}});
    }
    // The report as a PDF, read back as text.
    QString comoTexto(report::Report& r, int* paginas = nullptr)
    {
        const QString pdf = dir_.filePath(r.documentName + QStringLiteral(".pdf"));
        EXPECT_TRUE(report::writePdf(r.prepare(), pdf));
        if (paginas)
            *paginas = pdfPages(pdf);
        // With TAVRIN_CAPTURA set to a folder, the PDFs are kept there for a person to look at.
        if (const QString pasta = qEnvironmentVariable("TAVRIN_CAPTURA"); !pasta.isEmpty())
            QFile::copy(pdf, pasta + QLatin1Char('/') + r.documentName + QStringLiteral(".pdf"));
        return pdfText(pdf);
    }
    QTemporaryDir dir_;
};

TEST_F(RelatoriosPlanejamento, PPARevenueRollsUpEveryLevelOnce)
{
    receitaPPA("1112500000", 1, "100.00", "110.00", "120.00", "130.00");
    receitaPPA("1112500000", 3, "10.00", "11.00", "12.00", "13.00");
    receitaPPA("1321000000", 1, "5.00", "5.00", "5.00", "5.00");
    banco().execute(QStringLiteral(
        "insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, VL_ANO_01) values ('9999000000', 1, 1, 1)"));
    const auto linhas = PrepararRelatorioPPA(banco(), QStringLiteral("1"));
    QStringList codigos;
    for (int i = 0; i < linhas->rowCount(); ++i)
        codigos << report::Row(linhas.get(), i)[QStringLiteral("CODIGO")].asString();
    EXPECT_EQ(codigos, (QStringList{"1000000000", "1100000000", "1110000000", "1112000000", "1112500000", "1300000000",
                                    "1320000000", "1321000000"})); // 9999000000 is not a code of version 1
    const report::Row categoria(linhas.get(), 0);
    EXPECT_EQ(categoria.currency(QStringLiteral("VALORANO1PPA")), dinheiro("105.00"));
    EXPECT_EQ(categoria.currency(QStringLiteral("VALORANO4PPA_RED")), dinheiro("-13.00"));
}

TEST_F(RelatoriosPlanejamento, PPAAnnexIWithoutRevenuePrintsTheEmptyReportPage)
{
    const auto vazio = relatorioAnexoIPPA(banco(), QStringLiteral("1"));
    EXPECT_NE(dynamic_cast<report::TQr_Emi_SemMovimentacao*>(vazio.get()), nullptr);
    receitaPPA("1112500000", 1, "1.00", "1.00", "1.00", "1.00");
    EXPECT_NE(dynamic_cast<TQr_Rel_Receita_AnexoI*>(relatorioAnexoIPPA(banco(), QStringLiteral("1")).get()), nullptr);
}

TEST_F(RelatoriosPlanejamento, PPAAnnexIPrintsHeadingsLevelsAndTotals)
{
    receitaPPA("1112500000", 1, "1000.00", "1100.00", "1200.00", "1300.00");
    receitaPPA("1112500000", 3, "100.00", "100.00", "100.00", "100.00");
    TQr_Rel_Receita_AnexoI anexo;
    anexo.setRows(PrepararRelatorioPPA(banco(), QStringLiteral("1")));
    int paginas = 0;
    const QString t = comoTexto(anexo, &paginas);
    EXPECT_EQ(paginas, 1);
    for (const char* esperado :
         {"Anexo I - Demostrativo da Receita PPA - Periodo: 2022 a 2025", "Sistema de Planejamento do Plano Plurianual",
          "Página : 1/1", "Receitas Correntes", "1.1.1.2.50.0.0.00", "IPTU", "Código não cadastrado no Sistema",
          "Sub Total", "Dedução", "Total Bruto da Receita R$", "Total Líquido da Receita R$", "1.000,00", "-100,00",
          "900,00", "4.200,00"})
        EXPECT_TRUE(contemRelatorio(t, esperado)) << esperado << "\n" << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("4.200,00")), 8); // five level rows, subtotal, gross and net
}

TEST_F(RelatoriosPlanejamento, RevenueCodeLevelsOfAnexoII)
{
    const struct {
        const char* codigo;
        const char* impresso;
        int par;
        bool negrito;
    } casos[] = {
        {"1000000000", "1", 2, true},
        {"1100000000", "1.1", 1, true},
        {"1110000000", "1.1.1", 0, true},
        {"1112500100", "1.1.1.2.50.0.1.00", 0, false},
        {"1112000000", "1.1.1.2.00.0.0.00", 0, false},
    };
    for (const auto& c : casos) {
        const NivelReceita n = nivelReceitaAnexoII(QString::fromLatin1(c.codigo));
        EXPECT_EQ(n.codigo, QString::fromLatin1(c.impresso)) << c.codigo;
        EXPECT_EQ(n.par, c.par) << c.codigo;
        EXPECT_EQ(n.negrito, c.negrito) << c.codigo;
    }
}

TEST_F(RelatoriosPlanejamento, NatureLevelsOfAnexoII)
{
    const struct {
        const char* ndesp;
        const char* impresso;
        int recuo, coluna;
        bool negrito;
    } casos[] = {
        {"3000000000", "3", 0, 2, true},
        {"3300000000", "3.3", 3, 1, true},
        {"3390000000", "3.3.90", 6, 0, true},
        {"3390300000", "3.3.90.30", 9, 0, false},
        {"3390300100", "3.3.90.30.01", 12, 0, false},
        {"3390300101", "3.3.90.30.01.01", 15, 0, false},
    };
    for (const auto& c : casos) {
        const NivelDespesa n = nivelDespesaAnexoII(QString::fromLatin1(c.ndesp));
        EXPECT_EQ(n.codigo, QString::fromLatin1(c.impresso)) << c.ndesp;
        EXPECT_EQ(n.recuo, c.recuo) << c.ndesp;
        EXPECT_EQ(n.coluna, c.coluna) << c.ndesp;
        EXPECT_EQ(n.negrito, c.negrito) << c.ndesp;
    }
}

TEST_F(RelatoriosPlanejamento, RevenueAnexoIIPrintsMasksAndSumsOnlyCategories)
{
    for (const auto& [codigo, fonte, receita, deducao] : {std::tuple{"1000000000", "---", "500.00", "-50.00"},
                                                          {"1100000000", "---", "500.00", "-50.00"},
                                                          {"1112500100", "001", "500.00", "-50.00"}})
        banco().execute(
            QStringLiteral(
                "insert into TBRECFOR (CODIGO, FONTE, VALORANO1PPA, VALORANO1PPA_RED) values (:c, :f, :r, :d)"),
            {{"c", QString::fromLatin1(codigo)},
             {"f", QString::fromLatin1(fonte)},
             {"r", dinheiro(QString::fromLatin1(receita))},
             {"d", dinheiro(QString::fromLatin1(deducao))}});
    TQr_Rel_Resumo_Geral_da_Receita_AnexoII anexo;
    anexo.setRows(consultaResumoReceitaAnexoII(banco(), QStringLiteral("1")));
    const QString t = comoTexto(anexo);
    for (const char* esperado :
         {"Sistema de Planejamento da Lei Orçamentária Anual - LOA", "Receitas Correntes", "1.1.1.2.50.0.1.00",
          "Sem Descrição de Tabelas", "Categoria Econômica", "Espécie e Detalhe",
          "Total da Categoria Econômica (receitas - deduções)", "Total da Lei Orçamentária", "Página : 1/1"})
        EXPECT_TRUE(contemRelatorio(t, esperado)) << esperado << "\n" << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("450,00")), 2); // category total and law total, not three times the rows
}

TEST_F(RelatoriosPlanejamento, ExpenseAnexoIIOfThreePagesNumbersThemOfThree)
{
    // One category row and enough element rows to fill three pages.
    banco().execute(
        QStringLiteral(
            "insert into TBREL01 (REL, SIT, NDESP, VALOR01, OPERADOR) values ('107', '000', '3000000000', 1000, :op)"),
        {{"op", kOperadorA}});
    for (int i = 1; i <= 140; ++i)
        banco().execute(
            QStringLiteral("insert into TBREL01 (REL, SIT, NDESP, VALOR01, OPERADOR) values ('107', :sit, :n, 1, :op)"),
            {{"sit", QString::number(i).rightJustified(3, QLatin1Char('0'))},
             {"n", QStringLiteral("33903%1").arg(i, 3, 10, QLatin1Char('0')) + QStringLiteral("00")},
             {"op", kOperadorA}});
    TQr_Rel_LOA_Resumo_Geral_da_Despesa_AnexoII anexo;
    anexo.setRows(consultaResumoDespesaAnexoII(banco(), QStringLiteral("107"), kOperadorA));
    int paginas = 0;
    const QString t = comoTexto(anexo, &paginas);
    ASSERT_EQ(paginas, 3);
    for (const char* esperado : {"Página : 1/3", "Página : 2/3", "Página : 3/3", "Despesas Correntes", " Categ.  Econ.",
                                 "Total Geral  R$", "Sem Descrição em Tabelas"})
        EXPECT_TRUE(contemRelatorio(t, esperado)) << esperado;
    EXPECT_EQ(t.count(QStringLiteral("1.000,00")), 3); // the row, the category total and the grand total
}

TEST_F(RelatoriosPlanejamento, EvolutionPrintsCategoriesAtTheMarginAndSumsEveryRow)
{
    ctx().AnoLOA = QStringLiteral("2022");
    for (const auto& [codigo, descr] : {std::pair{"1000000000", "RECEITAS CORRENTES"},
                                        {"1100000000", "IMPOSTOS"},
                                        {"2000000000", "RECEITAS DE CAPITAL"}})
        banco().execute(QStringLiteral("insert into TBRECEITAANTLOA (TIPO, CODIGO, DESCR, VL_ANO03, VL_PROPOSTA) "
                                       "values ('01', :c, :d, 10, 100)"),
                        {{"c", QString::fromLatin1(codigo)}, {"d", QString::fromLatin1(descr)}});
    TQr_Rel_LOA_Evolucao_receita evolucao;
    evolucao.setRows(consultaHistoricoLOA(banco(), QStringLiteral("01")));
    const QString t = comoTexto(evolucao);
    for (const char* esperado :
         {"Receita Orçamentária", "E V O L U Ç Ã O", "E S T I M A T I V A", "2018", "2021", "2022",
          "10-RECEITAS CORRENTES", "11-IMPOSTOS", "20-RECEITAS DE CAPITAL", "Total  R$", "300,00", "30,00"})
        EXPECT_TRUE(contemRelatorio(t, esperado)) << esperado << "\n" << t.toStdString();
}

TEST_F(RelatoriosPlanejamento, SupplementedAppropriationsWithTheirPercentage)
{
    dotacao({.ano = QStringLiteral("2021"), .lei = "1000.00"});
    dotacao({.ndesp = QStringLiteral("3190110000"), .ano = QStringLiteral("2022")}); // no law value in 2021
    auto decreto = [](const char* numero, const QString& ndesp, const char* tipo, const char* valor) {
        banco().execute(QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                       "ACAO, NDESP, FONTE, TIPO, VALOR, "
                                       "VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) values "
                                       "(:n, '2021', '2021-03-01', '02001', "
                                       "'04', '122', '0002', '2001', :ndesp, '001', :tipo, :valor, 0, 0, 0, 0, "
                                       "'032021', '2021-03-01', '1', :op)"),
                        {{"n", QString::fromLatin1(numero)},
                         {"ndesp", ndesp},
                         {"tipo", QString::fromLatin1(tipo)},
                         {"valor", dinheiro(QString::fromLatin1(valor))},
                         {"op", kOperadorA}});
    };
    decreto("1", QStringLiteral("3390300000"), "S", "300.00");
    decreto("2", QStringLiteral("3390300000"), "A", "100.00");
    decreto("3", QStringLiteral("3190110000"), "S", "50.00");
    TQrRel_DotacoesSuplementadasExercicioCorrente r;
    r.exercicio = QStringLiteral("2021");
    r.setRows(consultaDotacoesSuplementadas(banco(), QStringLiteral("2021")));
    const QString t = comoTexto(r);
    for (const char* esperado :
         {"Relação das dotações suplementadas no exercício corrente", "Exercício: 2021", "Dotação Inicial",
          "Dotação Atualizada", "% Suplementado", "02001.04.122.0002.2001.3390300000.001", "1.000,00", "1.200,00",
          "20,00", "02001.04.122.0002.2001.3190110000.001", "50,00"})
        EXPECT_TRUE(contemRelatorio(t, esperado)) << esperado << "\n" << t.toStdString();
    const auto linhas = consultaDotacoesSuplementadas(banco(), QStringLiteral("2021"));
    ASSERT_EQ(linhas->rowCount(), 2);
    const report::Row semLei(linhas.get(), 0);
    EXPECT_EQ(semLei.currency(QStringLiteral("DOTACAO_INICIAL")), Currency());
    EXPECT_EQ(semLei.currency(QStringLiteral("PERCENTUAL")), Currency());
}

} // namespace

} // namespace tavrin::test
