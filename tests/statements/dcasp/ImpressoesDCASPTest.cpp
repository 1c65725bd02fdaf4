// The six DCASP prints over stored statement rows, written as PDF and read
// back: the period label, the codes and indentation, the row styles on the
// prepared document, the previous-exercise columns zeroed, the fixed DMPL
// page, the opening balance sheet, and the annual balance window's road to
// a DCASP PDF.
#include "BancoTeste.h"
#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include "db/Query.h"
#include "planning/EmissaoLOA.h"
#include "report/DbRowSources.h"
#include "statements/balanco/BalancoAnual.h"
#include "statements/balanco/forms/TFrmBalancoAnual.h"
#include "statements/dcasp/layouts/RelatorioDCASP.h"
#include "statements/dcasp/layouts/TQr_Balanco_DemonstrativoVariacoesPatrimoniais.h"
#include "statements/dcasp/layouts/TQr_Balanco_Orcamentario.h"
#include "statements/dcasp/layouts/TQr_Balanco_Patrimonial.h"

#include <QCheckBox>
#include <algorithm>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

struct Linha {
    int relatorio;
    const char* tipo;
    const char* referencia1;
    const char* desc1;
    const char* v1 = nullptr;
    const char* v2 = nullptr;
    const char* desc2 = nullptr;
    const char* v3 = nullptr;
    const char* v4 = nullptr;
    const char* sit = nullptr;
    const char* referencia2 = nullptr;
};

const QString kFinanceiro = QStringLiteral("TQr_Balanco_Financeiro");

class ImpressoesDCASP : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().NotaRodape = QStringLiteral("Nota do sistema.");
        ctx().ImprimirDataHora = true;
        ctx().UltimaAtualizacao = 99;
        banco().execute(QStringLiteral("delete from TBREL_CONTABIL"));
        banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
        gravarLinhas({
            {1, "01", "1000000000", "Receitas Correntes (I)", "10", "10"},
            {1, "04", "RPP", "RP Processados", "5", "6"},
            {2, "01", "RDO", "RECEITA ORÇAMENTÁRIA (I)", "450", "400", "DESPESA ORÇAMENTÁRIA (VI)", "1000", "900"},
            {2, "01", "RDT", "TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS (II)", "100", "50",
             "TRANSFERÊNCIAS FINANCEIRAS CONCEDIDAS (VII)", "30", "20"},
            {2, "01", "RDT-DETAL", "    Banco recebedor", "100", "50", "    -", nullptr, nullptr, nullptr, "88001"},
            {2, "01", "TOTAL", "TOTAL (V) = (I+II+III+IV)", "550", "450", "TOTAL (X) = (VI+VII+VIII+IX)", "1030",
             "920"},
            {3, "01", "11", "ATIVO CIRCULANTE", "700", "600"},
            {3, "01", "TOTAL_AT", "TOTAL DO ATIVO", "700", "600"},
            {3, "03", "1", "ATIVO FINANCEIRO", "80", "70"},
            {4, "01", "400000000", "VARIAÇÕES PATRIMONIAIS AUMENTATIVAS", "1500", "1300", "C"},
            {4, "01", "411000000", "IMPOSTOS", "1500", "1300", "C"},
            {4, "01", "411110101", "IPTU RESIDENCIAL", "1200", "1000", "C", nullptr, nullptr, "00000"},
            {4, "01", "TVPA", "Total das Variações Patrimoniais Aumentativas (I)", "1500", "1300"},
            {5, "01", "FCAO", "FLUXOS DE CAIXA DAS ATIVIDADES OPERACIONAIS", "11", "10"},
            {5, "01", "GLCEC", "GERAÇÃO LÍQUIDA DE CAIXA E EQUIVALENTE DE CAIXA", "21", "20"},
            {0, "01", "11", "ATIVO CIRCULANTE DE ABERTURA", "333", "222"},
        });
    }
    void TearDown() override
    {
        ctx().ImprimirDataHora = false;
        ctx().CaminhoGeracao.clear();
    }

    static void gravarLinhas(const std::vector<Linha>& ls)
    {
        int sequencia = 0;
        auto texto = [](const char* t) { return t ? db::Value(QString::fromUtf8(t)) : db::Value(); };
        auto valor = [](const char* t) { return t ? db::Value(dinheiro(QString::fromLatin1(t))) : db::Value(); };
        for (const Linha& l : ls)
            banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, SEQUENCIA, TIPO, REFERENCIA1, "
                                           "REFERENCIA2, REFERENCIA3, DESC1, DESC2, SIT, VALOR01, VALOR02, VALOR03, "
                                           "VALOR04, OPERADOR) values (:r, :s, :tipo, :ref1, :ref2, '(UG 201001)', "
                                           ":desc1, :desc2, :sit, :v1, :v2, :v3, :v4, '52998224725')"),
                            {{"r", l.relatorio},
                             {"s", ++sequencia},
                             {"tipo", texto(l.tipo)},
                             {"ref1", texto(l.referencia1)},
                             {"ref2", texto(l.referencia2 ? l.referencia2 : l.referencia1)},
                             {"desc1", texto(l.desc1)},
                             {"desc2", texto(l.desc2)},
                             {"sit", texto(l.sit)},
                             {"v1", valor(l.v1)},
                             {"v2", valor(l.v2)},
                             {"v3", valor(l.v3)},
                             {"v4", valor(l.v4)}});
    }
    static std::shared_ptr<report::MemoryRowSource> linhas(int relatorio, const char* ordem = "TIPO, SEQUENCIA")
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :r order by ") + QLatin1String(ordem));
        q.bind(QStringLiteral("r"), relatorio);
        q.open();
        return report::copyRows(q);
    }
    static std::unique_ptr<report::FramedReport> layout(const QString& nome, int relatorio,
                                                        const char* ordem = "TIPO, SEQUENCIA")
    {
        return layoutsDCASP().value(nome)(banco(), linhas(relatorio, ordem));
    }
    QString pdf(report::Report& r)
    {
        const QString arquivo = QDir(dir_.path()).filePath(QStringLiteral("dcasp.pdf"));
        gravarPDFLOA(r, arquivo);
        return pdfText(arquivo);
    }
    // The draw ops of a row: those on the line of the text `legenda`.
    static std::vector<const report::DrawOp*> linhaDoDocumento(const report::Document& d, const QString& legenda)
    {
        std::vector<const report::DrawOp*> r;
        for (const report::Page& p : d.pages) {
            const report::DrawOp* t = p.findText(legenda);
            if (!t)
                continue;
            for (const report::DrawOp& op : p.ops)
                if (op.rect.center().y() > t->rect.top() && op.rect.center().y() < t->rect.bottom())
                    r.push_back(&op);
            if (!r.empty())
                break;
        }
        return r;
    }
    // The non-empty texts of a row, left to right as laid out.
    static QStringList textosDaLinha(const report::Document& d, const QString& legenda)
    {
        QStringList r;
        for (const report::DrawOp* op : linhaDoDocumento(d, legenda))
            if (op->kind == report::DrawOp::Kind::Text && !op->text.trimmed().isEmpty())
                r << op->text;
        return r;
    }
    static bool destacada(const std::vector<const report::DrawOp*>& ops, const QString& legenda)
    {
        bool negrito = false, fundo = false;
        for (const report::DrawOp* op : ops) {
            if (op->kind == report::DrawOp::Kind::Text && op->text.trimmed() == legenda.trimmed())
                negrito = op->font.bold;
            if (op->kind == report::DrawOp::Kind::Fill && op->fill == kCorDestaqueDCASP)
                fundo = true;
        }
        EXPECT_EQ(negrito, fundo) << legenda.toStdString();
        return negrito && fundo;
    }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ImpressoesDCASP, AllSixPrintReadBackWithThePeriodAndTheNoteAlone)
{
    struct Caso {
        QString nome;
        int relatorio;
        const char* ordem;
        QString esperado;
    };
    const std::vector<Caso> casos{
        {QStringLiteral("TQr_Balanco_Orcamentario"), 1, "TIPO, SEQUENCIA", QStringLiteral("RECEITA ORÇAMENTÁRIA")},
        {kFinanceiro, 2, "TIPO, SEQUENCIA", QStringLiteral("DISPÊNDIOS")},
        {QStringLiteral("TQr_Balanco_Patrimonial"), 3, "TIPO, SEQUENCIA",
         QStringLiteral("QUADRO DOS ATIVOS E PASSIVOS FINANCEIROS E PERMANENTES")},
        {QStringLiteral("TQr_Balanco_DemonstrativoVariacoesPatrimoniais"), 4, "TIPO, REFERENCIA2, SEQUENCIA",
         QStringLiteral("INGRESSOS")},
        {QStringLiteral("TQr_Balanco_DemonstracaoFluxoCaixa"), 5, "TIPO, SEQUENCIA",
         QStringLiteral("DEMONSTRAÇÃO DOS FLUXOS DE CAIXA")},
        {QStringLiteral("TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido"), 99, "TIPO, SEQUENCIA",
         QStringLiteral("Nada a Registrar")},
    };
    for (const char* competencia : {"062021", "122021"}) {
        ctx().CompetenciaAtual = QString::fromLatin1(competencia);
        for (const Caso& k : casos) {
            SCOPED_TRACE(k.nome.toStdString() + " " + competencia);
            auto r = layout(k.nome, k.relatorio, k.ordem);
            ASSERT_TRUE(r);
            r->frame.dados.tituloRelatorio = QStringLiteral("TITULO DA DEMONSTRACAO");
            const QString t = pdf(*r);
            EXPECT_TRUE(t.contains(k.esperado)) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("TITULO DA DEMONSTRACAO")));
            EXPECT_TRUE(t.contains(competencia == QLatin1String("062021") ? QStringLiteral("Ref.: 01/2021 à 06/2021")
                                                                          : QStringLiteral("Exercício: 2021")));
            EXPECT_TRUE(t.contains(QStringLiteral("Nota do sistema.")));
            EXPECT_FALSE(t.contains(QStringLiteral(" Data de emissão: ")));
        }
    }
    // A statement without rows prints the no-movement page instead.
    EXPECT_FALSE(layout(kFinanceiro, 7));
}

TEST_F(ImpressoesDCASP, CodesIndentationAndRowStyles)
{
    // Balanço Financeiro: the headline rows bold on grey, the bank account regular.
    auto bf = layout(kFinanceiro, 2);
    const report::Document d = bf->prepare();
    EXPECT_TRUE(destacada(linhaDoDocumento(d, QStringLiteral("TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS (II)")),
                          QStringLiteral("TRANSFERÊNCIAS FINANCEIRAS RECEBIDAS (II)")));
    EXPECT_FALSE(destacada(linhaDoDocumento(d, QStringLiteral("Banco recebedor")), QStringLiteral("Banco recebedor")));
    EXPECT_TRUE(
        destacada(linhaDoDocumento(d, QStringLiteral("TOTAL (V)")), QStringLiteral("TOTAL (V) = (I+II+III+IV)")));

    // DVP: codes by level with their indentation, the class account and totals unindented, highlighted, no code.
    EXPECT_EQ(codigoVariacoesPatrimoniais(QStringLiteral("411000000"), {}).codigo, QStringLiteral("4.1.1"));
    EXPECT_EQ(codigoVariacoesPatrimoniais(QStringLiteral("411000000"), {}).recuo, 4);
    EXPECT_EQ(codigoVariacoesPatrimoniais(QStringLiteral("411110101"), QStringLiteral("00000")).codigo,
              QStringLiteral("4.1.1.1.1.01.01"));
    EXPECT_EQ(codigoVariacoesPatrimoniais(QStringLiteral("411110101"), QStringLiteral("00000")).recuo, 12);
    EXPECT_EQ(codigoVariacoesPatrimoniais(QStringLiteral("411110101"), QStringLiteral("12345")).recuo, 14);
    EXPECT_EQ(codigoVariacoesPatrimoniais(QStringLiteral("411110100"), {}).codigo, QStringLiteral("4.1.1.1.1.01"));
    auto dvp =
        layout(QStringLiteral("TQr_Balanco_DemonstrativoVariacoesPatrimoniais"), 4, "TIPO, REFERENCIA2, SEQUENCIA");
    const report::Document dv = dvp->prepare();
    EXPECT_EQ(textosDaLinha(dv, QStringLiteral("IMPOSTOS")).mid(0, 2),
              (QStringList{QStringLiteral("4.1.1"), QStringLiteral("    IMPOSTOS")}));
    EXPECT_EQ(textosDaLinha(dv, QStringLiteral("IPTU RESIDENCIAL")).mid(0, 2),
              (QStringList{QStringLiteral("4.1.1.1.1.01.01"), QStringLiteral("            IPTU RESIDENCIAL")}));
    EXPECT_EQ(textosDaLinha(dv, QStringLiteral("VARIAÇÕES PATRIMONIAIS AUMENTATIVAS")).value(0),
              QStringLiteral("VARIAÇÕES PATRIMONIAIS AUMENTATIVAS"));
    EXPECT_TRUE(destacada(linhaDoDocumento(dv, QStringLiteral("VARIAÇÕES PATRIMONIAIS AUMENTATIVAS")),
                          QStringLiteral("VARIAÇÕES PATRIMONIAIS AUMENTATIVAS")));
    EXPECT_FALSE(destacada(linhaDoDocumento(dv, QStringLiteral("IMPOSTOS")), QStringLiteral("    IMPOSTOS")));

    // BP: two digits print d.d, a row of quadro 03 no code, a total none and highlighted.
    EXPECT_EQ(codigoBalancoPatrimonial(QStringLiteral("11")), QStringLiteral("1.1"));
    EXPECT_EQ(codigoBalancoPatrimonial(QStringLiteral("1234")), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(codigoBalancoPatrimonial(QStringLiteral("111110100")), QStringLiteral("1.1.1.1.1.01.00"));
    EXPECT_EQ(codigoBalancoPatrimonial(QStringLiteral("11111")), QStringLiteral("1.1.1.1.1"));
    auto bp = layout(QStringLiteral("TQr_Balanco_Patrimonial"), 3);
    const report::Document dp = bp->prepare();
    EXPECT_EQ(textosDaLinha(dp, QStringLiteral("ATIVO CIRCULANTE")).value(0), QStringLiteral("1.1"));
    EXPECT_EQ(textosDaLinha(dp, QStringLiteral("ATIVO FINANCEIRO")).value(0), QStringLiteral("ATIVO FINANCEIRO"));
    EXPECT_TRUE(destacada(linhaDoDocumento(dp, QStringLiteral("TOTAL DO ATIVO")), QStringLiteral("TOTAL DO ATIVO")));
    // Every quadro starts a page of its own.
    EXPECT_EQ(dp.pages.size(), 2u);

    // BO quadro 4: "Pagos" across columns 3 and 4 with the rule between them hidden.
    auto bo = layout(QStringLiteral("TQr_Balanco_Orcamentario"), 1);
    const report::Document dbo = bo->prepare();
    auto* o = static_cast<TQr_Balanco_Orcamentario*>(bo.get());
    EXPECT_EQ(o->cabecalhos[2][1]->text + o->cabecalhos[3][1]->text, QStringLiteral("Pagos"));
    EXPECT_EQ(o->cabecalhos[2][1]->align, int(Qt::AlignRight));
    EXPECT_EQ(o->cabecalhos[3][1]->align, int(Qt::AlignLeft));
    EXPECT_FALSE(o->divisorias[2]->visible);
    EXPECT_TRUE(o->lbInscritos->visible);
    EXPECT_EQ(dbo.pages.size(), 1u);
}

// However many bank accounts the Balanço Financeiro lists, its signatures
// share a page with its rows: never a last page of the column header and
// the signatures alone.
TEST_F(ImpressoesDCASP, TheFinancialBalanceNeverPrintsItsSignaturesOnAPageOfTheirOwn)
{
    std::size_t maisPaginas = 0;
    for (int contas = 15; contas <= 45; ++contas) {
        SCOPED_TRACE(contas);
        banco().execute(QStringLiteral("delete from TBREL_CONTABIL where RELATORIO = 2"));
        std::vector<Linha> ls{
            {2, "01", "RDO", "RECEITA ORÇAMENTÁRIA (I)", "450", "400", "DESPESA ORÇAMENTÁRIA (VI)", "1000", "900"}};
        for (int i = 0; i < contas; ++i)
            ls.push_back({2, "01", "RDT-DETAL", "    Banco", "1", "1", "    -"});
        ls.push_back({2, "01", "TOTAL", "TOTAL (V) = (I+II+III+IV)", "550", "450", "TOTAL (X) = (VI+VII+VIII+IX)",
                      "1030", "920"});
        gravarLinhas(ls);
        const report::Document d = layout(kFinanceiro, 2)->prepare();
        maisPaginas = std::max(maisPaginas, d.pages.size());
        for (const report::Page& p : d.pages)
            if (p.findText(QStringLiteral("GESTOR")))
                EXPECT_TRUE(std::any_of(p.ops.begin(), p.ops.end(),
                                        [](const report::DrawOp& op) { return op.name == u"QRDBText1"; }))
                    << "página " << p.number << " de " << d.pages.size();
        EXPECT_TRUE(d.pages.back().findText(QStringLiteral("TOTAL (V)")));
        EXPECT_TRUE(d.pages.back().findText(QStringLiteral("GESTOR")));
    }
    EXPECT_GT(maisPaginas, 1u);
}

TEST_F(ImpressoesDCASP, ZeroedPreviousColumnsPrintZeroAndNullCellsStayBlank)
{
    ASSERT_TRUE(zerarExercicioAnterior(banco(), 2));
    auto bf = layout(kFinanceiro, 2);
    const report::Document d = bf->prepare();
    EXPECT_EQ(textosDaLinha(d, QStringLiteral("Banco recebedor")),
              (QStringList{QStringLiteral("    Banco recebedor"), QStringLiteral("100,00"), QStringLiteral("0,00"),
                           QStringLiteral("    -")}));
}

TEST_F(ImpressoesDCASP, TheOpeningBalanceSheetPrintsRelatorioZero)
{
    auto r = balancoPatrimonialAbertura(banco(), linhas(0));
    ASSERT_TRUE(r);
    const QString t = pdf(*r);
    EXPECT_TRUE(t.contains(kTituloBalancoPatrimonialAbertura)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("(UG 201001)")));
    EXPECT_TRUE(t.contains(QStringLiteral("ATIVO CIRCULANTE DE ABERTURA")));
    EXPECT_TRUE(t.contains(QStringLiteral("333,00")));
    EXPECT_FALSE(balancoPatrimonialAbertura(banco(), std::make_shared<report::MemoryRowSource>()));
}

TEST_F(ImpressoesDCASP, TheAnnualBalanceWindowWritesTheFinancialBalancePdf)
{
    ScriptedInteraction ui;
    ctx().CaminhoGeracao = dir_.path();
    TFrmBalancoAnual janela;
    janela.show();
    for (const QString& c : {QStringLiteral("CheckBox30"), QStringLiteral("CheckBox35"), kCaixaDataHora})
        janela.findChild<QCheckBox*>(c)->setChecked(true);
    janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    const QString arquivo =
        QDir(dir_.path()).filePath(QStringLiteral("BALANÇO FINANCEIRO - Anexo 13 Lei 4.320 de 1964_PCA.pdf"));
    const QString t = pdfText(arquivo);
    EXPECT_TRUE(t.contains(QStringLiteral("BALANÇO FINANCEIRO - Anexo 13 Lei 4.320 de 1964"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("(UG 201001)")));
    EXPECT_TRUE(t.contains(QStringLiteral("Exercício: 2021")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.030,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("Data de emissão")));
    // "ZERAR" cleared the previous exercise of the stored rows.
    EXPECT_FALSE(t.contains(QStringLiteral("920,00")));
}

} // namespace tavrin::test
