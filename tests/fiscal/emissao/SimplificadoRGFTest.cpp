// The simplified RGF read back from its PDF: the personnel limits, the
// restos a pagar line by month, the cash caption by year and side; and the
// emission window printing the statements its totals come from first.
#include "DisponibilidadeCaixaTeste.h"

#include "fiscal/emissao/TQr_Rel_DemonstratrivoSimplificadoRGF.h"
#include "fiscal/emissao/forms/TFrmRelatoriosReoRgf.h"
#include "report/Render.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

namespace tavrin::test {

namespace {

class SimplificadoRGF : public DisponibilidadeCaixaTeste {
protected:
    void SetUp() override
    {
        DisponibilidadeCaixaTeste::SetUp();
        banco().execute(QStringLiteral("update TBINFOR_REORGF set LIMITE_PESSOAL_MAX = 54"));
        auto& rcl = sessaoRREO().valores().anexoIII;
        rcl.ReceitaCorrenteLiquida = dinheiro(QStringLiteral("1200000.00"));
        rcl.RCLAjustadaEndividamento = dinheiro(QStringLiteral("1100000.00"));
        rcl.RCLAjustadaPessoal = dinheiro(QStringLiteral("1000000.00"));
        valoresRGF().DespesaTotalPessoalRGF = dinheiro(QStringLiteral("450000.00"));
        valoresRGF().DisponibilidadeCaixaRGF = dinheiro(QStringLiteral("7654.32"));
        valoresRGF().RestosPagarNaoProcessadosRGF = dinheiro(QStringLiteral("1234.56"));
    }
    template <class L>
    QString imprimir(const char* nome)
    {
        L rel(banco());
        const QString pdf = arquivo(QString::fromLatin1(nome));
        EXPECT_TRUE(report::writePdf(rel.prepare(), pdf));
        return texto(pdf);
    }
};

} // namespace

TEST_F(SimplificadoRGF, TheLimitsTheRestosLineAndTheCashCaptionFollowTheYearMonthAndSide)
{
    QString t = imprimir<TQr_Rel_DemonstratrivoSimplificadoRGF>("simplificado.pdf");
    for (const char* v : {"1.200.000,00", "1.100.000,00", "1.000.000,00", "450.000,00", "45,00", "540.000,00",
                          "513.000,00", "486.000,00", "54,00", "51,30", "48,60", "1.234,56", "7.654,32",
                          "LÍQUIDA (APÓS A INSCRIÇÃO", "NADA A RESGISTRAR", "DÍVIDA CONSOLIDADA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(v))) << v;
    EXPECT_EQ(t.count(QStringLiteral("NADA A RESGISTRAR")), 3);
    EXPECT_FALSE(t.contains(QStringLiteral("NADA A REGISTRAR")));

    // Before December: nothing registered, no cash.
    ctx().CompetenciaAtual = QStringLiteral("082021");
    t = imprimir<TQr_Rel_DemonstratrivoSimplificadoRGF>("simplificado-08.pdf");
    EXPECT_TRUE(t.contains(QStringLiteral("NADA A REGISTRAR")));
    EXPECT_FALSE(t.contains(QStringLiteral("1.234,56")));
    EXPECT_FALSE(t.contains(QStringLiteral("7.654,32")));

    // 2018: the cash before the year's restos a pagar.
    ctx().CompetenciaAtual = QStringLiteral("122018");
    t = imprimir<TQr_Rel_DemonstratrivoSimplificadoRGF>("simplificado-2018.pdf");
    EXPECT_TRUE(t.contains(QStringLiteral("LÍQUIDA (ANTES DA INSCRIÇÃO")));
    EXPECT_TRUE(t.contains(QStringLiteral("7.654,32")));

    // Legislative: one RCL line with the adjusted RCL, no debt sections, always "after".
    ctx().CompetenciaAtual = QStringLiteral("122018");
    t = imprimir<TQr_Rel_DemonstratrivoSimplificadoRGF_Legislativo>("simplificado-leg.pdf");
    EXPECT_TRUE(t.contains(QStringLiteral("LÍQUIDA (APÓS A INSCRIÇÃO")));
    EXPECT_FALSE(t.contains(QStringLiteral("1.200.000,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("DÍVIDA CONSOLIDADA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Receita Corrente Líquida 1.000.000,00")));
}

TEST_F(SimplificadoRGF, ARunFromTheWindowPrintsTheMissingStatementsFirstAndOnlyOnce)
{
    ScriptedInteraction ui;
    valoresRGF() = {};
    tabelas_.passos = &passosEmissaoReoRgf();
    tabelasEmissaoReoRgf() = tabelas_;
    // A personnel expense of the year and cash, so both totals come out above zero.
    empenhoDe(30, QStringLiteral("03001"), QStringLiteral("001"), QStringLiteral("5000.00"),
              QStringLiteral("3190110000"));
    liquidacao(30, 30, QStringLiteral("03001"), QStringLiteral("5000.00"));
    receitaEm(201, 30, QStringLiteral("090"), QStringLiteral("500.00"), QDate(2021, 12, 31));
    const auto existe = [this](const char* nome) {
        return QFileInfo::exists(arquivo(QString::fromUtf8(nome) + QStringLiteral("_122021.pdf")));
    };
    {
        TFrmRelatoriosReoRgf janela;
        janela.show();
        janela.caixa(QStringLiteral("CheckBox17"))->setChecked(true);
        ui.no(); // no trajectory
        janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        EXPECT_EQ(ui.messages(), QStringList{kMsgVisualizarAntesSimplificado});
        EXPECT_TRUE(existe("DEMONSTRATIVO DA DESPESA COM PESSOAL"));
        EXPECT_TRUE(existe("DEMONSTRATIVO DOS RESTOS A PAGAR"));
        EXPECT_TRUE(existe("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO DE GESTÃO FISCAL"));
        EXPECT_FALSE(existe("DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA E DOS RESTOS A PAGAR"));
    }
    for (const QString& f : QDir(dir_.path()).entryList({QStringLiteral("*.pdf")}))
        QFile::remove(arquivo(f));

    // Anexos I and V ticked with it: they print first, and the simplified statement once.
    ui.clear();
    TFrmRelatoriosReoRgf janela;
    janela.show();
    for (const char* c : {"CheckBox11", "CheckBox15", "CheckBox17"})
        janela.caixa(QString::fromLatin1(c))->setChecked(true);
    ui.no();
    janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_FALSE(valoresRGF().DespesaTotalPessoalRGF.isZero());
    EXPECT_FALSE(valoresRGF().DisponibilidadeCaixaRGF.isZero());
    EXPECT_TRUE(existe("DEMONSTRATIVO DA DESPESA COM PESSOAL"));
    EXPECT_TRUE(existe("DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA E DOS RESTOS A PAGAR"));
    EXPECT_TRUE(existe("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO DE GESTÃO FISCAL"));
    EXPECT_FALSE(existe("DEMONSTRATIVO DOS RESTOS A PAGAR"));
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("*.pdf")}).size(), 3);
}

} // namespace tavrin::test
