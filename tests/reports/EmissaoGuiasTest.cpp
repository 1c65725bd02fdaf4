// The batch reprint of the guides tab on the 2021 fixture: the questions of
// its rows, the selections with their bound filters and scope, the PDF
// names, and the interval dialog of the commitment notes.
#include "DocumentosTeste.h"

#include "db/Query.h"
#include "report/PageFrame.h"
#include "report/Render.h"
#include "reports/documentos/EmissaoGuias.h"
#include "reports/documentos/ImpressaoDocumentos.h"
#include "reports/forms/TFrmIntervaloEmpenho.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Each test stores movements, prepares one row of the tab with prepararEmissaoGuias(), writes the
// result through escrever() and checks the PDF by name, page count and text.
class EmissaoGuias : public DocumentosTeste {
protected:
    static void SetUpTestSuite()
    {
        // A static method hides the base version instead of overriding it, and GoogleTest calls
        // only this one, so the base setup must be called by hand.
        DocumentosTeste::SetUpTestSuite();
        // Account 21001 is the one the extra-budget test filters by; its description is expected
        // on the page as "21001 - ISS RETIDO".
        banco().execute(QStringLiteral(
            "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
            "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA) values (21001, "
            "'2188', 'ISS RETIDO', 'S', 1, 'C', 'A', '5', 0, '2021-01-01', 'N', '012021', 0, '52998224725', 0, 1)"));
    }
    // The PDF of a prepared row, or empty when it produced nothing.
    QString escrever(const EmissaoPreparada& e)
    {
        if (!e.relatorio)
            return {};
        // The month in the name is that of the working context, not of the filter: a June
        // selection still ends in _012021. A filtered account is appended, as in _012021_21001.
        const QString caminho = report::pdfFileName(pasta.path(), e.titulo, ctx().CompetenciaAtual, e.conta);
        // EXPECT rather than ASSERT, because the fatal form cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(report::writePdf(e.relatorio->prepare(), caminho));
        return caminho;
    }
    // The values are given by position, so reordering the fields of FiltroEmissaoGuias changes
    // what they fill. Both dates belong to the period.
    FiltroEmissaoGuias janeiro() const { return {QDate(2021, 1, 1), QDate(2021, 1, 31), {}, {}, {}, {}}; }
    // The directory is deleted together with the fixture object, so no path is valid after its
    // test ends.
    QTemporaryDir pasta;
};

TEST_F(EmissaoGuias, RetentionAnswerInCapitalsSelectsThoseRows)
{
    ScriptedInteraction ui;
    // "x" is refused and the question is put again, hence two prompts; the small "s" comes back as
    // "S".
    ui.type(QStringLiteral("x")).type(QStringLiteral("s"));
    const QString resposta = perguntarRetencaoGuias(1);
    EXPECT_EQ(resposta, QStringLiteral("S"));
    EXPECT_EQ(ui.shown().front().caption, QStringLiteral("Guias de retenção?"));
    EXPECT_EQ(ui.prompts().size(), 2);
    mov({.codigo = 1, .retencao = QStringLiteral("S")});
    mov({.codigo = 2, .retencao = QStringLiteral("N")});
    // Of the three movements only code 1 passes: code 2 fails on the retention mark and code 3 on
    // the date, one day after the period ends. That leaves a single page.
    mov({.codigo = 3, .data = QDate(2021, 2, 1), .retencao = QStringLiteral("S")});
    const QString pdf = escrever(prepararEmissaoGuias(banco(), 1, janeiro(), {resposta, {}}));
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("/Emissão de Guias de Receitas Orçamentária - por Período_012021.pdf")))
        << pdf.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(textoPdf(pdf).contains(QStringLiteral("Cont. Financeiro: 000001"))) << textoPdf(pdf).toStdString();

    // Row 02: the source asked until three characters, and the revenue code.
    ui.clear();
    // The two prompts counted below are the typed answers, "1" being too short and "100" accepted;
    // the yes is not among them.
    ui.yes().type(QStringLiteral("1")).type(QStringLiteral("100"));
    EXPECT_EQ(perguntarFonteGuias(), QStringLiteral("100"));
    EXPECT_EQ(ui.prompts().size(), 2);
    FiltroEmissaoGuias f = janeiro();
    f.codReceita = QStringLiteral("1112500000");
    // The code is the one mov() writes by default, so between this check and the next only the
    // source differs: 100 finds nothing, 001 finds the January row.
    EXPECT_FALSE(prepararEmissaoGuias(banco(), 2, f, {QStringLiteral("S"), QStringLiteral("100")}).relatorio);
    EXPECT_TRUE(prepararEmissaoGuias(banco(), 2, f, {QStringLiteral("S"), QStringLiteral("001")}).relatorio);
    // The source is left empty from here on, so it does not narrow the selection; nothing is found
    // because no movement carries this revenue code.
    f.codReceita = QStringLiteral("1321000000");
    EXPECT_FALSE(prepararEmissaoGuias(banco(), 2, f, {QStringLiteral("S"), {}}).relatorio);

    // Filter 01 names the bank account whose revenue of the code row 02 prints.
    mov({.codigo = 4, .conta = 11, .retencao = QStringLiteral("S")});
    // The previous check left another code in f, so it is set back before the account is tested.
    // Code 1 is on the default account 10 and only code 4 is on 11.
    f.codReceita = QStringLiteral("1112500000");
    f.contaReduzida = QStringLiteral("11");
    const QString daConta = textoPdf(escrever(prepararEmissaoGuias(banco(), 2, f, {QStringLiteral("S"), {}})));
    EXPECT_TRUE(daConta.contains(QStringLiteral("Cont. Financeiro: 000004"))) << daConta.toStdString();
    EXPECT_FALSE(daConta.contains(QStringLiteral("Cont. Financeiro: 000001")));
    f.contaReduzida = QStringLiteral("30");
    EXPECT_FALSE(prepararEmissaoGuias(banco(), 2, f, {QStringLiteral("S"), {}}).relatorio);
}

TEST_F(EmissaoGuias, ExtraBudgetRowsByTheAccountOfFilterOne)
{
    ScriptedInteraction ui;
    ui.type(QStringLiteral("n"));
    const QString resposta = perguntarRetencaoGuias(3);
    // The comparison is exact: this caption has a capital R, while row 01 asks with a small one.
    EXPECT_EQ(ui.shown().front().caption, QStringLiteral("Guias de Retenção?"));
    // In row 03 the account filter is matched against CHAVE, not against the bank account as in
    // row 02. Both movements are on bank account 10, and only the key 21001 tells them apart.
    mov({.codigo = 1, .oe = 2, .chave = 21001, .valor = QStringLiteral("11.00")});
    mov({.codigo = 2, .oe = 2, .chave = 50, .valor = QStringLiteral("22.00")});
    FiltroEmissaoGuias f = janeiro();
    f.contaReduzida = QStringLiteral("21001");
    const QString pdf = escrever(prepararEmissaoGuias(banco(), 3, f, {resposta, {}}));
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("_012021_21001.pdf"))) << pdf.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(textoPdf(pdf).contains(QStringLiteral("21001 - ISS RETIDO"))) << textoPdf(pdf).toStdString();
    // A typed account that is not a number selects nothing.
    f.contaReduzida = QStringLiteral("21O01");
    // The middle character is the letter O, not a zero.
    EXPECT_FALSE(prepararEmissaoGuias(banco(), 3, f, {resposta, {}}).relatorio);
}

TEST_F(EmissaoGuias, BudgetExpensesOfTheMonthAddUpToTheirPayments)
{
    for (int n : {1000001, 1000002})
        empenho(n, QStringLiteral("5000.00"), QStringLiteral("012021"));
    // Three payments fall in January, one of them on its last day, and the fourth is on 1
    // February, just outside. Expected are three pages and 1200.50 + 300.25 + 999.99 = 2500.74.
    const struct {
        int codigo, nemp, parcela;
        const char* bruto;
        int dia, mes;
    } pagamentos[] = {{1, 1000001, 1, "1200.50", 5, 1},
                      {2, 1000001, 2, "300.25", 12, 1},
                      {3, 1000002, 1, "999.99", 31, 1},
                      {4, 1000002, 2, "50.00", 1, 2}};
    // vlEmp repeats the amount because the SQL total below sums VL_EMP, which mov() stores as null
    // when the text is empty.
    for (const auto& p : pagamentos)
        mov({.codigo = p.codigo,
             .rd = 2,
             .oe = 1,
             .chave = 20,
             .valor = QString::fromLatin1(p.bruto),
             .vlEmp = QString::fromLatin1(p.bruto),
             .data = QDate(2021, p.mes, p.dia),
             .nemp = p.nemp,
             .parcela = p.parcela});
    const QString pdf = escrever(prepararEmissaoGuias(banco(), 4, janeiro()));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(pdfPages(pdf), 3);
    Currency total;
    // The pattern relies on the single spaces left by textoPdf() and captures amounts in printed
    // form, such as 1.200,50.
    const auto achados = QRegularExpression(QStringLiteral(R"(Valor Bruto: ([\d.]+,\d\d))")).globalMatch(textoPdf(pdf));
    // The thousands point must go before the comma becomes a point: 1.200,50 turns into 1200,50
    // and then 1200.50, the form dinheiro() is given elsewhere.
    for (auto it = achados; it.hasNext();)
        total += dinheiro(it.next().captured(1).remove(u'.').replace(u',', u'.'));
    const Currency sql = banco()
                             .value(QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and "
                                                   "DATAMOV between '2021-01-01' and '2021-01-31'"))
                             .asCurrency();
    // The pages are compared with the database and then with a fixed amount, so a wrong date
    // condition shared by report and query would still show.
    EXPECT_EQ(total, sql);
    EXPECT_EQ(total, dinheiro(QStringLiteral("2500.74")));
    // A month without movements produces nothing.
    FiltroEmissaoGuias marco = janeiro();
    marco.inicio = QDate(2021, 3, 1);
    marco.fim = QDate(2021, 3, 31);
    // Stops at 7 because rows 09 and 10 do produce a page for an empty period.
    for (int linha = 1; linha <= 7; ++linha)
        EXPECT_FALSE(prepararEmissaoGuias(banco(), linha, marco, {QStringLiteral("N"), {}}).relatorio) << linha;
}

TEST_F(EmissaoGuias, CommitmentIntervalComparedAsNumbersInsideTheScope)
{
    // Four numbers lie in the range of group 1, above 1000000 and below 2000000; 2000001 lies
    // outside it.
    for (int n : {1000001, 1000005, 1000010, 1000011, 2000001})
        empenho(n, QStringLiteral("10.00"), QStringLiteral("012021"));
    FiltroEmissaoGuias f = janeiro();
    f.escopo = EscopoImpressao::GrupoTrabalho;
    f.grupoTrabalho = 1;
    IntervaloEmpenho i;
    // Both ends belong to the interval: 1000001 and 1000010 are returned, 1000011 is not.
    i.inicial = 1000001;
    i.final_ = 1000010;
    EXPECT_EQ(empenhosDaEmissao(banco(), i, f), (QList<int>{1000001, 1000005, 1000010}));
    // The interval now covers all five numbers, so 2000001 is missing because of the scope alone.
    i.inicial = 1;
    i.final_ = 9000000;
    EXPECT_EQ(empenhosDaEmissao(banco(), i, f), (QList<int>{1000001, 1000005, 1000010, 1000011}));
    // grupoTrabalho is still 1 but has no effect under this scope, so all five come back.
    f.escopo = EscopoImpressao::Incorporacoes;
    EXPECT_EQ(empenhosDaEmissao(banco(), i, f).size(), 5);
    // One number alone is not an interval: the launcher's period.
    i.final_ = 0;
    // With the final number at 0 the filter dates decide; the commitments were created for 012021,
    // so 1 February finds none.
    f.inicio = f.fim = QDate(2021, 2, 1);
    EXPECT_TRUE(empenhosDaEmissao(banco(), i, f).isEmpty());

    // The dialog answers the month it shows, or the numbers typed.
    TFrmIntervaloEmpenho dialogo(QStringLiteral("022021"));
    // The number option is preselected, so the typed values count without choosing it first.
    EXPECT_TRUE(dialogo.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->isChecked());
    dialogo.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"))->setText(QStringLiteral("1000001"));
    dialogo.findChild<QLineEdit*>(QStringLiteral("MaskEdit2"))->setText(QStringLiteral("1000010"));
    EXPECT_EQ(dialogo.resultado().final_, 1000010);
    // Switching to the month also clears the typed numbers, as checked below. The month comes from
    // the constructor: 022021 runs from 1 to 28 February.
    dialogo.findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->setChecked(true);
    const IntervaloEmpenho mes = dialogo.resultado();
    EXPECT_TRUE(mes.porMes);
    EXPECT_EQ(mes.inicio, QDate(2021, 2, 1));
    EXPECT_EQ(mes.fim, QDate(2021, 2, 28));
    EXPECT_TRUE(dialogo.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"))->text().trimmed().isEmpty());
    // The month of the dialog wins over the filter: although janeiro() is passed, the January
    // commitments are not returned.
    EXPECT_EQ(empenhosDaEmissao(banco(), mes, janeiro()).size(), 0);
}

TEST_F(EmissaoGuias, NotesOfAnIntervalOrAMonthPrintTheNumbersOfTheirOwnCondition)
{
    empenho(1000001, QStringLiteral("10.00"), QStringLiteral("012021"));
    // The remainder gives small amounts: 1000009 becomes 9.00 and 1000012 becomes 12.00.
    for (int n : {1000003, 1000009, 1000012, 2000003})
        empenho(n, QStringLiteral("%1.00").arg(n % 100), QStringLiteral("022021"));
    // Two creditors, a company and a person.
    banco().execute(QStringLiteral("update TBEMPENHO set FORNECEDOR = '00012345678909' where NEMP = 1000009"));
    // Reads the expected numbers with plain SQL, so they do not depend on the selection functions
    // under test.
    const auto numeros = [this](const QString& sql) {
        QList<int> n;
        db::Query q(banco());
        q.setSql(sql);
        q.forEachRow([&n](std::vector<db::Value>& l) { n << l[0].asInt(); });
        return n;
    };
    // Returns the path of the written PDF, not its text, and an empty string when no report was
    // prepared. The caller picks the file name, so two results can exist side by side.
    const auto texto = [this](const PedidoDocumento& p, const QString& nome) {
        DocumentoPreparado doc = prepararDocumento(banco(), p, DocumentoImpressao::Empenho);
        if (!doc.relatorio)
            return QString();
        const QString caminho = pasta.filePath(nome);
        EXPECT_TRUE(report::writePdf(doc.relatorio->prepare(), caminho));
        return caminho;
    };
    FiltroEmissaoGuias grupo = janeiro();
    grupo.escopo = EscopoImpressao::GrupoTrabalho;
    grupo.grupoTrabalho = 1;
    IntervaloEmpenho faixa;
    faixa.inicial = 1000001;
    // The interval reaches past 2000003 on purpose: the group scope must drop it and keep 1000001,
    // 1000003, 1000009 and 1000012.
    faixa.final_ = 2000010;
    IntervaloEmpenho fevereiro;
    fevereiro.porMes = true;
    fevereiro.inicio = QDate(2021, 2, 1);
    fevereiro.fim = QDate(2021, 2, 28);
    const struct {
        IntervaloEmpenho intervalo;
        FiltroEmissaoGuias filtro;
        QString sql;
    } casos[] = {
        {faixa, grupo,
         QStringLiteral("select NEMP from TBEMPENHO where NEMP between 1000001 and 2000010 and NEMP > 1000000 and "
                        "NEMP < 2000000 order by NEMP")},
        {fevereiro, janeiro(),
         QStringLiteral("select NEMP from TBEMPENHO where DATA between '2021-02-01' and '2021-02-28' order by NEMP")},
    };
    for (const auto& c : casos) {
        const QList<int> esperados = numeros(c.sql);
        // Without this, an empty expected list could match an empty result and the case would
        // prove nothing.
        ASSERT_GE(esperados.size(), 3) << c.sql.toStdString();
        PedidoDocumento pedido;
        // The condition and the number list must be built from the same interval and filter, since
        // the pages are checked against one list of numbers.
        pedido.selecaoEmpenhos = selecaoNotasDaEmissao(c.intervalo, c.filtro);
        pedido.empenhos = empenhosDaEmissao(banco(), c.intervalo, c.filtro);
        EXPECT_EQ(pedido.empenhos, esperados);
        const QString pdf = texto(pedido, QStringLiteral("selecao.pdf"));
        // One note per page; the check is fatal because the loop below reads a page for each
        // expected number.
        ASSERT_EQ(pdfPages(pdf), esperados.size()) << c.sql.toStdString();
        // Pages count from 1, and page 0 would read the whole document, hence i + 1. The space
        // after the number keeps it from matching the start of a longer one.
        for (int i = 0; i < esperados.size(); ++i)
            EXPECT_TRUE(textoPdf(pdf, i + 1).contains(QStringLiteral("Número: %1 ").arg(esperados[i]))) << esperados[i];
        // The same notes as the numbers picked one by one, word for word.
        PedidoDocumento umAUm;
        // Only the list is set here, with no selection condition. The second file name leaves
        // selecao.pdf in place while both texts are compared.
        umAUm.empenhos = esperados;
        EXPECT_EQ(textoPdf(pdf), textoPdf(texto(umAUm, QStringLiteral("numeros.pdf"))));
    }
}

TEST_F(EmissaoGuias, LiquidationsWithTheStateInvoiceTypesOrTheNoMovementPage)
{
    empenho(1000001, QStringLiteral("500.00"), QStringLiteral("012021"));
    // Both invoice types have CODIGO 1 and are told apart by UF, so the liquidation's TIPO_NF of 1
    // is not enough to find its description.
    banco().execute(QStringLiteral("insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (1, 'NOTA FISCAL DA PARAIBA', "
                                   "'PB')"));
    banco().execute(QStringLiteral("insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (1, 'NOTA FISCAL POTIGUAR', "
                                   "'RN')"));
    banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, "
                                   "DATACAD, OPERADOR, TIPO_NF, NUMERONF) values (1, 1000001, 1, '2021', '2021-01-20', "
                                   "500, '02001', '012021', '2021-01-20', '52998224725', 1, '123')"));
    FiltroEmissaoGuias f = janeiro();
    f.tituloEstado = QStringLiteral("ESTADO DA PARAÍBA");
    const EmissaoPreparada e = prepararEmissaoGuias(banco(), 9, f);
    const QString pdf = escrever(e);
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("/Liquidações_Empenhos_012021.pdf"))) << pdf.toStdString();
    const QString texto = textoPdf(pdf);
    // The accented literals are UTF-8 and have to be decoded as such; the name with an apostrophe
    // must reach the page unchanged.
    for (const char* s : {"LIQUIDAÇÃO DE EMPENHO", "NOTA FISCAL DA PARAIBA", "O'BRIEN COMERCIO LTDA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    // Only the state title changes; the same liquidation must now show the RN description.
    f.tituloEstado = QStringLiteral("ESTADO DO RIO GRANDE DO NORTE");
    EXPECT_TRUE(
        textoPdf(escrever(prepararEmissaoGuias(banco(), 9, f))).contains(QStringLiteral("NOTA FISCAL POTIGUAR")));

    // Rows 09 and 10 without a row print the no-movement page.
    anulacao(1, 1000001, QStringLiteral("50.00"), QStringLiteral("062021"));
    for (int linha : {9, 10}) {
        FiltroEmissaoGuias vazio = janeiro();
        vazio.inicio = vazio.fim = QDate(2021, 3, 3);
        // Unlike rows 01 to 07, a report must exist here: with a null one escrever() would return
        // no path and the text would not be found.
        const QString semMovimento = textoPdf(escrever(prepararEmissaoGuias(banco(), linha, vazio)));
        EXPECT_TRUE(semMovimento.contains(QStringLiteral("SEM MOVIMENTAÇÃO!"))) << linha;
    }
    FiltroEmissaoGuias junho = janeiro();
    junho.inicio = QDate(2021, 6, 1);
    junho.fim = QDate(2021, 6, 30);
    const QString anulacoes = escrever(prepararEmissaoGuias(banco(), 10, junho));
    EXPECT_TRUE(anulacoes.endsWith(QStringLiteral("/Anulação_Empenhos_012021.pdf")));
    // The 50.00 stored above is expected with a decimal comma.
    for (const char* s : {"ANULAÇÃO DE EMPENHO", "Valor Anulado R$:", "50,00", "TESTE"})
        EXPECT_TRUE(textoPdf(anulacoes).contains(QString::fromUtf8(s))) << s << "\n"
                                                                        << textoPdf(anulacoes).toStdString();
}

} // namespace

} // namespace tavrin::test
