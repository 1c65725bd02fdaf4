// The pension fund's four annexes through the annual balance window,
// offscreen: ticked on the "Balanço RPPS" tab, written as PDF files by
// title and read back, their work rows gone afterwards.
#include "Lei4320Teste.h"
#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include "statements/balanco/forms/TFrmBalancoAnual.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

namespace tavrin::test {

TEST_F(Lei4320Teste, ThePensionFundAnnexesArePrintedFromTheAnnualBalanceWindow)
{
    QTemporaryDir dir;
    ctx().CaminhoGeracao = dir.path();
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().UltimaAtualizacao = 99;
    ctx().NotaRodape = QStringLiteral("Nota do sistema.");
    ctx().NomeGestor = QStringLiteral("GESTOR TESTE");
    recfor(QStringLiteral("1000000000"), QStringLiteral("1000.00"), QStringLiteral("800.00"));
    dotacaoCompleta(
        {QStringLiteral("3190110000"), QStringLiteral("300.00"), {}, {}, {}, {}, {}, {}, {}, QStringLiteral("100.00")});
    contabil(QStringLiteral("11110000000"), QStringLiteral("DISPONIVEL"), {QStringLiteral("1234.00")});

    ScriptedInteraction ui;
    TFrmBalancoAnual janela;
    janela.show();
    for (const char* c : {"CheckBox24", "CheckBox26", "CheckBox27", "CheckBox25"}) {
        auto* caixa = janela.findChild<QCheckBox*>(QString::fromLatin1(c));
        ASSERT_TRUE(caixa && caixa->isEnabled()) << c;
        caixa->setChecked(true);
    }
    janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    ctx().CaminhoGeracao.clear();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();

    const struct {
        const char* titulo;
        const char* conteudo;
    } arquivos[] = {
        {"BALANÇO FINANCEIRO DO RPPS - ANEXO 13 - ART. 103 da Lei 4320 de 1964", "RECEITAS ORÇAMENTÁRIAS"},
        {"BALANÇO ORÇAMENTÁRIO DO RPPS - ANEXO 12 - ART. 102 da Lei 4320 de 1964", "800,00"},
        {"DEMONSTRAÇÃO DAS VARIAÇÕES PATRIMONIAIS DO RPPS - ANEXO 15 - ART. 104 da Lei 4320 de 1964", "700,00"},
        {"BALANÇO PATRIMONIAL DO RPPS - ANEXO 14 - ART. 105 da Lei 4320 de 1964", "1.234,00"},
    };
    for (const auto& a : arquivos) {
        const QString pdf = QDir(dir.path()).filePath(QString::fromUtf8(a.titulo) + QStringLiteral("_PCA.pdf"));
        ASSERT_TRUE(QFileInfo::exists(pdf)) << a.titulo;
        const QString t = pdfText(pdf);
        for (const QString& s :
             {QString::fromUtf8(a.titulo), QString::fromUtf8(a.conteudo), QStringLiteral("PRESTAÇÃO DE CONTAS ANUAL"),
              QStringLiteral("PERÍODO: 01/2021 à 03/2021"), QStringLiteral("Página : 1/1"),
              QStringLiteral("GESTOR TESTE")})
            EXPECT_TRUE(t.contains(s)) << a.titulo << ": " << s.toStdString() << "\n" << t.toStdString();
    }
    for (const char* rel : {"414", "417", "421", "422"})
        EXPECT_EQ(linhas(QString::fromLatin1(rel)), 0) << rel;
    EXPECT_TRUE(janela.marcados().isEmpty());
}

} // namespace tavrin::test
