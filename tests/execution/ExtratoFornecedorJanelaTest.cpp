// The supplier statement window, offscreen, on the 2021 fixture: creditor
// '11222333000181' with commitment 1, its liquidation, a payment and a
// withheld tax; creditor 'MARIA DA SILVA' (a CPF) without movements.
#include "MovimentosTeste.h"

#include "execution/forms/TFrmConsultarExtratoFinancFornecedor.h"
#include "report/Report.h"

#include "ScriptedInteraction.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace tavrin::test {

namespace {

// Drives the supplier statement window through its widgets and checks what a user would read in
// it. SetUp writes one creditor with a commitment, a liquidation, a payment and a withheld tax,
// and a second creditor without movements. The tests build the window without showing it, find its
// controls by object name, pick a creditor with selecionar and read titles and cells from the
// table models. For the printed report, the window's emitir callback is replaced so that the
// prepared pages can be searched as text.
class ExtratoJanela : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        // Reversals go first because they carry the number of their liquidation.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        ExecucaoTeste::SetUp();
        // Updates creditor 2 if an earlier test left it and inserts it otherwise, so the set-up
        // can be repeated.
        banco().execute(
            QStringLiteral("update or insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                           "OPERADOR) values (2, 'MARIA DA SILVA', '1', '012021', '2021-01-02', "
                           "'00052998224725', '52998224725') matching (CODIGO)"));
        empenho(1, QStringLiteral("1000.00"), QStringLiteral("022021"));
        banco().execute(QStringLiteral(
            "insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, DATACAD, "
            "OPERADOR) values (1, 1, 1, '2021', '2021-03-01', 600, '02001', '032021', '2021-03-01', '1')"));
        Caixa pagamento;
        pagamento.codigo = 7;
        pagamento.rd = 2;
        pagamento.valor = QStringLiteral("450.00");
        // Gross value of the payment: 450.00 paid out plus the 50.00 withheld below.
        pagamento.vlEmp = QStringLiteral("500.00");
        pagamento.nemp = 1;
        caixa(pagamento);
        // The copy keeps control number 7, the commitment and the gross value; rd, the amount and
        // the withholding mark are what send it to the list of withheld taxes instead of the
        // payments.
        Caixa retido = pagamento;
        retido.rd = 1;
        retido.valor = QStringLiteral("50.00");
        retido.retencao = QStringLiteral("S");
        caixa(retido);
        // Has no condition because the two entries above are meant to belong to the same creditor,
        // whose movements the window looks up.
        banco().execute(QStringLiteral("update TBCAIXA set FORNECEDOR = '11222333000181'"));
    }
    // A missing grid is reported by name but still returned as null, so the tests assert on the
    // pointer before they read its model.
    static QTableView* grade(QWidget& w, const char* nome)
    {
        auto* g = w.findChild<QTableView*>(QString::fromLatin1(nome));
        EXPECT_TRUE(g) << nome;
        return g;
    }
    static QStringList titulos(QTableView* g)
    {
        QStringList r;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            r << g->model()->headerData(c, Qt::Horizontal).toString();
        return r;
    }
    // Reads the display role, so amounts and dates come back formatted as on screen.
    static QString celula(QTableView* g, int linha, int coluna)
    {
        return g->model()->index(linha, coluna).data().toString();
    }
    // "Por Nome: " and "Selecionar o &Fornecedor".
    static void selecionar(QWidget& w, const QString& nome)
    {
        // Cleared first because the same window is searched twice in a row. The name is typed key
        // by key, so the field's edit handlers run as they would for a user; the start of the name
        // is enough.
        auto* e = w.findChild<QLineEdit*>(QStringLiteral("EditNome"));
        e->clear();
        QTest::keyClicks(e, nome);
        w.findChild<QPushButton*>(QStringLiteral("btnSelecionar"))->click();
    }
};

TEST_F(ExtratoJanela, TheFourListsCarryTheirTitlesAndFitThem)
{
    const QStringList caixa = {"Controle", "Conta Banco", "Contra Part.", "Fonte",      "Valor  -  R$",
                               "R/D",      "O/E/T/C",     "Retenção",     "Nº Empenho", "Valor Empenho R$",
                               "Parcela",  "Receita"};
    const QStringList liquidacoes = {
        "Nº Empenho", "Ano",       "Parcela",  "Data Liq.",   "Valor Liquidado R$", "Valor Estorno Liquidação R$",
        "Data NF",    "Número NF", "Série NF", "Cód. Agrup.", "Competência"};
    const QStringList empenhos = {"Número",   "Data", "Valor do Empenho R$", "Valor do Estornado R$",
                                  "Órgão",    "Ação", "Natureza da Despesa", "Fonte",
                                  "Histórico"};
    const QStringList empenhosRP = {
        "Ano",  "Número RP",           "Data RP", "Valor do RP R$", "Valor Cancelamento RP R$", "Órgão",
        "Ação", "Natureza da Despesa", "Fonte",   "Histórico"};
    // Both modes have the same four grids. Carried-over commitments change the titles of the
    // commitments grid, which gains the year, while the other three keep theirs.
    const struct {
        bool restos;
        const char* grade;
        QStringList titulos;
    } casos[] = {
        {false, "DBGridEmpenhos", empenhos},  {false, "DBGridLiquidacoes", liquidacoes},
        {false, "DBGridRetencoes", caixa},    {false, "DBGridPagamentos", caixa},
        {true, "DBGridEmpenhos", empenhosRP}, {true, "DBGridLiquidacoes", liquidacoes},
        {true, "DBGridRetencoes", caixa},     {true, "DBGridPagamentos", caixa},
    };
    ScriptedInteraction ui;
    // The mode is fixed in the constructor, so each one needs a window of its own.
    for (bool restos : {false, true}) {
        TFrmConsultarExtratoFinancFornecedor janela(restos);
        // First a creditor without movements: the lists of the next one still
        // show their amounts and dates formatted.
        selecionar(janela, QStringLiteral("MARIA"));
        selecionar(janela, QStringLiteral("O'BRIEN"));
        for (const auto& caso : casos) {
            if (caso.restos != restos)
                continue;
            SCOPED_TRACE(std::string(caso.grade) + (restos ? " restos" : ""));
            QTableView* g = grade(janela, caso.grade);
            ASSERT_TRUE(g);
            EXPECT_EQ(titulos(g), caso.titulos);
            const QFontMetrics fm(g->horizontalHeader()->font());
            // The header's own font is measured, so a column narrower than its title, which would
            // show it cut off, fails here.
            for (int c = 0; c < caso.titulos.size(); ++c)
                EXPECT_GE(g->columnWidth(c), fm.horizontalAdvance(caso.titulos[c])) << caso.titulos[c].toStdString();
        }
        // The fixture has movements of the current year's commitment and no carried-over ones, so
        // rows are checked in this mode alone.
        if (!restos) {
            QTableView* liq = grade(janela, "DBGridLiquidacoes");
            ASSERT_EQ(liq->model()->rowCount(), 1);
            EXPECT_EQ(celula(liq, 0, 3), QStringLiteral("01/03/2021"));
            EXPECT_EQ(celula(liq, 0, 4), QStringLiteral("600,00"));
            QTableView* pagos = grade(janela, "DBGridPagamentos");
            // Two cash entries exist for the commitment, but the withheld one belongs to the other
            // grid, leaving one payment.
            ASSERT_EQ(pagos->model()->rowCount(), 1);
            EXPECT_EQ(celula(pagos, 0, 0), QStringLiteral("7"));
            EXPECT_EQ(celula(pagos, 0, 4), QStringLiteral("450,00"));
            EXPECT_EQ(celula(pagos, 0, 9), QStringLiteral("500,00"));
            EXPECT_EQ(grade(janela, "DBGridRetencoes")->model()->rowCount(), 1);
        }
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
}

TEST_F(ExtratoJanela, WithheldTaxesPrintTheCreditorWithItsTotal)
{
    ScriptedInteraction ui;
    TFrmConsultarExtratoFinancFornecedor janela(false);
    QStringList textos;
    int paginas = 0;
    // Stands in for the window's output: it prepares the report and collects its non-empty texts.
    // It writes to local variables by reference and has to run during the click below, before the
    // checks read them.
    janela.emitir = [&](report::Report& r) {
        const report::Document doc = r.prepare();
        paginas = int(doc.pages.size());
        for (const auto& p : doc.pages)
            for (const auto& op : p.ops)
                if (!op.text.isEmpty())
                    textos << op.text;
    };
    selecionar(janela, QStringLiteral("O'BRIEN"));
    janela.findChild<QPushButton*>(QStringLiteral("btnImpostos"))->click();
    EXPECT_EQ(paginas, 1);
    // The list is searched for whole entries, so each expected text must have been placed on the
    // page as one piece. The total is the 50,00 withheld, without the 450,00 paid.
    for (const char* esperado : {"IMPOSTOS RECOLHIDOS", "O'BRIEN COMERCIO LTDA - CPF/CNPJ: 11222333000181",
                                 "Total Recolhido", "50,00", "Sec. de Finanças"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado << "\n" << textos.join('|').toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("Total Retido")));
}

// No creditor is selected here: the list is filled as soon as the window exists. The individual's
// stored 00052998224725 loses its three leading zeros and gets the CPF mask, while the company's
// 14 digits get the CNPJ mask. Rows are looked up by content, so their order does not matter.
TEST_F(ExtratoJanela, CreditorsShownWithTheirDocumentMasked)
{
    TFrmConsultarExtratoFinancFornecedor janela(false);
    QTableView* g = grade(janela, "DBGridFornecedores");
    ASSERT_TRUE(g);
    EXPECT_EQ(titulos(g), (QStringList{"Nome", "C.P.F / C.N.P.J"}));
    QStringList documentos;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        documentos << celula(g, r, 0) + QStringLiteral(" ") + celula(g, r, 1);
    EXPECT_TRUE(documentos.contains(QStringLiteral("MARIA DA SILVA 529.982.247-25")))
        << documentos.join('|').toStdString();
    EXPECT_TRUE(documentos.contains(QStringLiteral("O'BRIEN COMERCIO LTDA 11.222.333/0001-81")))
        << documentos.join('|').toStdString();
}

} // namespace

} // namespace tavrin::test
