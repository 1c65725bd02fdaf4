#include "report/PageFrame.h"
#include "report/Render.h"
#include "report/Report.h"

#include "core/Contexto.h"

#include "PdfTools.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ContextoRelatorio.h"
#include <map>

using namespace tavrin;
using namespace tavrin::report;

namespace {

// 200 expense rows over organ / unit / element.
std::shared_ptr<MemoryRowSource> despesas()
{
    auto rows = std::make_shared<MemoryRowSource>(QStringList{"ORGAO", "UNIDADE", "ELEMENTO", "HISTORICO", "VALOR"});
    for (int i = 0; i < 200; ++i) {
        const int orgao = 1 + i / 80, unidade = 1 + (i / 20) % 4, elemento = 30 + (i / 5) % 4 * 3;
        rows->addRow({QStringLiteral("%1").arg(orgao, 2, 10, QChar('0')),
                      QStringLiteral("%1").arg(unidade, 3, 10, QChar('0')), QString::number(elemento),
                      QStringLiteral("Empenho %1").arg(i + 1), Currency::fromCents(100000 + 37 * i)});
    }
    return rows;
}

// Three nested groups, each footer with its subtotal; the element header
// is hidden with height 0 (its handler still counts).
class RelDespesas : public FramedReport {
public:
    RelDespesas() : FramedReport(HeaderVariant::Competencia)
    {
        frame.dados.tituloRelatorio = "Despesas por Órgão, Unidade e Elemento";
        frame.pagina->text = "Página: %1/%2";
        columnHeader.height = 6;
        columnHeader.text(0, 1, 120, 4, "Histórico", sans(8, true));
        columnHeader.text(150, 1, 40, 4, "Valor", sans(8, true), Qt::AlignRight);
        const char* colunas[] = {"ORGAO", "UNIDADE", "ELEMENTO"};
        for (int n = 0; n < 3; ++n) {
            Group& g = addGroup(colunas[n]);
            g.header.height = n == 2 ? 0 : 6;
            g.header.text(0, 1, 120, 4, QStringLiteral("Nível %1").arg(n + 1)).named(QStringLiteral("cab%1").arg(n));
            g.header.beforePrint = [this, n](Band&) {
                if (n == 2)
                    ++cabecalhosOcultos;
            };
            g.footer.height = 6;
            Element* total = &g.footer.text(150, 1, 40, 4, {}, sans(8, true), Qt::AlignRight)
                                  .named(QStringLiteral("total%1").arg(n));
            g.footer.beforePrint = [this, n, total](Band&) { total->text = soma[n].format(); };
            g.footer.afterPrint = [this, n](Band&) { soma[n] = {}; };
        }
        detail.height = 4.5;
        detail.field(0, 0, 120, 4, "HISTORICO").named("hist");
        detail.field(150, 0, 40, 4, "VALOR", "#,##0.00", {}, Qt::AlignRight);
        detail.beforePrint = [this](Band&) {
            for (Currency& s : soma)
                s += row().currency("VALOR");
            geral += row().currency("VALOR");
        };
        summary.height = 8;
        Element* tg = &summary.text(150, 2, 40, 4, {}, sans(9, true), Qt::AlignRight).named("geral");
        summary.beforePrint = [this, tg](Band&) { tg->text = geral.format(); };
    }
    Currency soma[3], geral;
    int cabecalhosOcultos = 0;

protected:
    void reportStart() override
    {
        for (Currency& s : soma)
            s = {};
        geral = {};
        cabecalhosOcultos = 0;
    }
};

std::vector<QString> textosNomeados(const Document& d, const QString& nome)
{
    std::vector<QString> out;
    for (const auto& p : d.pages)
        for (const auto& op : p.ops)
            if (op.name == nome)
                out.push_back(op.text);
    return out;
}

class Aceitacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        contextoDeRelatorio();
        ctx().TituloEstado = "ESTADO DA PARAÍBA"; // accented text through the PDF
    }
};

} // namespace

TEST_F(Aceitacao, ThreeLevelGroupedReportOver200Rows)
{
    auto rows = despesas();
    // Expected subtotals per key, in order of appearance.
    std::vector<QString> esperado[3];
    {
        std::vector<std::pair<QString, Currency>> porNivel[3];
        for (int i = 0; i < rows->rowCount(); ++i) {
            QString chave;
            for (int n = 0; n < 3; ++n) {
                chave += rows->value(i, n).asString() + u'|';
                if (porNivel[n].empty() || porNivel[n].back().first != chave)
                    porNivel[n].push_back({chave, {}});
                porNivel[n].back().second += rows->value(i, 4).asCurrency();
            }
        }
        for (int n = 0; n < 3; ++n)
            for (const auto& [k, v] : porNivel[n])
                esperado[n].push_back(v.format());
    }
    RelDespesas rel;
    rel.setRows(rows);
    const Document doc = rel.prepare();
    const int paginas = int(doc.pages.size());
    ASSERT_GE(paginas, 4);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(textosNomeados(doc, QStringLiteral("total%1").arg(n)), esperado[n]) << "level " << n + 1;
    Currency geral;
    for (int i = 0; i < rows->rowCount(); ++i)
        geral += rows->value(i, 4).asCurrency();
    EXPECT_EQ(textosNomeados(doc, "geral"), std::vector<QString>{geral.format()});
    EXPECT_EQ(textosNomeados(doc, "hist").size(), 200u);
    // The hidden header printed nothing but its handler ran once per element group.
    EXPECT_TRUE(textosNomeados(doc, "cab2").empty());
    EXPECT_EQ(rel.cabecalhosOcultos, int(esperado[2].size()));
    EXPECT_FALSE(textosNomeados(doc, "cab1").empty());
    for (int p = 0; p < paginas; ++p) {
        const Page& pg = doc.pages[size_t(p)];
        EXPECT_TRUE(pg.findText("Histórico")) << p + 1;
        ASSERT_TRUE(pg.findText("Página: "));
        EXPECT_EQ(pg.findText("Página: ")->text, QStringLiteral("Página: %1/%2").arg(p + 1).arg(paginas));
    }
    // A second layout (a print from the preview) gives the same pages.
    EXPECT_EQ(rel.prepare().dump(), doc.dump());
}

TEST_F(Aceitacao, NoMovementPagesInPdf)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("sem.pdf"), b = dir.filePath("conta.pdf");
    ASSERT_TRUE(writePdf(TQr_Emi_SemMovimentacao("Relação de Empenhos").prepare(), a));
    ASSERT_TRUE(writePdf(TQr_Emi_ContaBancariaSemMovimentacao("Razão Mensal", "00012", "BANCO DO BRASIL", "1234-5",
                                                              *Currency::parse(u"1.234,56"))
                             .prepare(),
                         b));
    const QString ta = pdfText(a), tb = pdfText(b);
    for (const char* s : {"Relação de Empenhos", "SEM MOVIMENTAÇÃO!", "COMPETÊNCIA: 05/2021", "JOSÉ GESTOR",
                          "MARIA CONTADORA", "CRC: PB-001234/O", "ESTADO DA PARAÍBA", "PREFEITURA MUNICIPAL DE TESTE"})
        EXPECT_TRUE(ta.contains(QString::fromUtf8(s))) << s;
    for (const char* s : {"Razão Mensal", "SEM MOVIMENTAÇÃO NO PERÍODO!", "Saldo da Conta R$: 1.234,56",
                          "Código: 00012 - Desc.: BANCO DO BRASIL C/C: 1234-5", "JOSÉ GESTOR", "CRC: PB-001234/O"})
        EXPECT_TRUE(tb.contains(QString::fromUtf8(s))) << s;
    // Kept for a look at the printed page when asked.
    if (const QByteArray keep = qgetenv("TAVRIN_KEEP_PDF"); !keep.isEmpty()) {
        RelDespesas rel;
        rel.setRows(despesas());
        writePdf(rel.prepare(), QString::fromLocal8Bit(keep));
    }
}
