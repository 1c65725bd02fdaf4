#include "report/PageFrame.h"

#include "core/Contexto.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ContextoRelatorio.h"

using namespace tavrin;
using namespace tavrin::report;

namespace {

const DrawOp* porNome(const Document& d, const QString& name)
{
    for (const auto& p : d.pages)
        for (const auto& op : p.ops)
            if (op.name == name)
                return &op;
    return nullptr;
}

class PageFrameTest : public ::testing::Test {
protected:
    void SetUp() override { contextoDeRelatorio(); }
    const QDateTime agora{QDate(2021, 5, 31), QTime(14, 5, 9)};
};

TEST_F(PageFrameTest, NoMovementPage)
{
    struct Caso {
        QString subtitulo;
        QString esperado;
    };
    for (const Caso& c : {Caso{"", ""}, Caso{"Favorecido: FULANO - CPF/CNPJ: 123.456.789-09",
                                             "Favorecido: FULANO - CPF/CNPJ: 123.456.789-09"}}) {
        TQr_Emi_SemMovimentacao page("Relação de Receitas 01/05/2021 à 31/05/2021", c.subtitulo);
        const Document doc = page.prepare();
        ASSERT_EQ(doc.pages.size(), 1u);
        const Page& p = doc.pages[0];
        EXPECT_EQ(porNome(doc, "QRLabel2")->text, c.esperado);
        EXPECT_EQ(porNome(doc, "QRLabel1")->text, "SEM MOVIMENTAÇÃO!");
        EXPECT_EQ(porNome(doc, "titulo")->text, "Relação de Receitas 01/05/2021 à 31/05/2021");
        EXPECT_EQ(porNome(doc, "Comp")->text, "COMPETÊNCIA: 05/2021");
        EXPECT_EQ(porNome(doc, "QRLabel8")->text, "ESTADO DA PARAIBA");
        EXPECT_EQ(porNome(doc, "Prefeitura")->text, "PREFEITURA MUNICIPAL DE TESTE");
        EXPECT_EQ(porNome(doc, "QRSysData2")->text, "Página: 1");
        EXPECT_EQ(porNome(doc, "LbRodaPe")->text, "Rodapé da entidade");
        // signature block after the big text
        EXPECT_EQ(porNome(doc, "lbGestor")->text, "JOSÉ GESTOR");
        EXPECT_EQ(porNome(doc, "lbContador")->text, "MARIA CONTADORA");
        EXPECT_EQ(porNome(doc, "lbCRC")->text, "CRC: PB-001234/O");
        EXPECT_EQ(p.texts().count(QString(35, '_')), 2);
        EXPECT_TRUE(p.texts().contains("GESTOR"));
        EXPECT_TRUE(p.texts().contains("CONTADOR"));
        EXPECT_GT(porNome(doc, "lbGestor")->rect.top(), porNome(doc, "QRLabel1")->rect.top());
        // the subtitle sits above the big text
        EXPECT_LT(porNome(doc, "QRLabel2")->rect.top(), porNome(doc, "QRLabel1")->rect.top());
    }
}

TEST_F(PageFrameTest, AccountNoMovementPage)
{
    ctx().CrcContador.clear();
    TQr_Emi_ContaBancariaSemMovimentacao page("Razão Mensal", "00012", "BANCO DO BRASIL", "1234-5",
                                              Currency::fromRaw(12345000));
    const Document doc = page.prepare();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(porNome(doc, "tipoRel")->text, "Código: 00012 - Desc.: BANCO DO BRASIL C/C: 1234-5");
    EXPECT_EQ(porNome(doc, "Comp")->text, "Saldo da Conta R$: 1.234,50");
    EXPECT_EQ(porNome(doc, "QRLabel1")->text, "SEM MOVIMENTAÇÃO NO PERÍODO!");
    EXPECT_EQ(porNome(doc, "lbCRC")->text, "CRC: ");
    EXPECT_LT(porNome(doc, "QRLabel1")->rect.top(), porNome(doc, "lbGestor")->rect.top());
}

TEST_F(PageFrameTest, FooterVariants)
{
    EXPECT_EQ(rodapeNota("Nota", false, agora), "Nota");
    EXPECT_EQ(rodapeNota("Nota", true, agora), "Nota Data de emissão: 31/05/2021 e hora de emissão: 14:05");
    EXPECT_EQ(rodapeFiscal("7.02.043", agora),
              "Sistema: TAVRIN(v7.02.043), Unidade Responsável: Secretaria de Finanças, "
              "Data de emissão: 31/05/2021 e hora de emissão: 14:05");

    // through a report: every page footer, the context read at layout time
    for (bool fiscal : {false, true}) {
        FramedReport rel(HeaderVariant::TitleOnly, PageSetup::a4Portrait(),
                         fiscal ? FooterVariant::Fiscal : FooterVariant::Nota);
        rel.frame.relogio = [this] { return agora; };
        ctx().ImprimirDataHora = true;
        ctx().VersaoSistema = "7.02.043";
        const Document doc = rel.prepare();
        // The fiscal statements print their system line in a closing block of their own.
        EXPECT_EQ(porNome(doc, "LbRodaPe")->text, rodapeNota("Rodapé da entidade", true, agora));
        EXPECT_FALSE(porNome(doc, "Comp"));
        EXPECT_FALSE(porNome(doc, "tipoRel"));
    }
}

TEST_F(PageFrameTest, HeaderVariantsAndPictures)
{
    QTemporaryDir dir;
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString logo = dir.filePath("prefeitura1.bmp");
    ASSERT_TRUE(img.save(logo, "BMP"));
    ctx().ArquivoLogo = logo;
    ctx().ArquivoAssinaturaGestor = dir.filePath("naoexiste.bmp");

    FramedReport doc(HeaderVariant::Document);
    doc.summary.height = 1;
    doc.frame.addSignatureBlock(doc.summary, 1);
    Document d = doc.prepare();
    EXPECT_TRUE(porNome(d, "QRImage1"));  // the logo is drawn
    EXPECT_FALSE(porNome(d, "QRImage2")); // a missing signature leaves its place blank
    EXPECT_FALSE(porNome(d, "titulo"));
    EXPECT_FALSE(porNome(d, "QRSysData2"));
    EXPECT_EQ(porNome(d, "Prefeitura")->text, "PREFEITURA MUNICIPAL DE TESTE");

    FramedReport fonte(HeaderVariant::Fonte, PageSetup::a4Landscape());
    fonte.frame.dados.tituloRelatorio = "Receitas e Despesas por Fonte";
    fonte.frame.dados.subtituloRelatorio = "Maio/2021";
    d = fonte.prepare();
    EXPECT_EQ(porNome(d, "QRLabel3")->text, "Receitas e Despesas por Fonte");
    EXPECT_EQ(porNome(d, "Qrl_titulo")->text, "Maio/2021");
    // page number at the right edge of a landscape page
    EXPECT_NEAR(porNome(d, "QRSysData2")->rect.right(), 297 - 10, 1e-9);
}

} // namespace
