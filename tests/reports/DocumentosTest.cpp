// The printed documents on the 2021 fixture, written to PDF and read back:
// the commitment note, the treasury guides, the cheque statement and the
// cheques, and the choices of the print dialog's logic.
#include "DocumentosTeste.h"

#include "core/Funcoes.h"
#include "report/Render.h"
#include "reports/documentos/GuiaTesouraria.h"
#include "reports/documentos/ImpressaoDocumentos.h"
#include "reports/documentos/TQrEmi_Empenho.h"
#include "reports/documentos/TQr_Relatorio_Cheque.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

using D = DocumentoImpressao;

// Fixture for these tests. GoogleTest builds a new object for each test, so the rows a test adds
// through the base class helpers and the folder it prints to are set up by that test alone. The
// usual path is to insert rows, build a request, call pdf() and compare the text, page count or
// positions read back from the file.
class Documentos : public DocumentosTeste {
protected:
    // Writes the document of the request to the folder; the file's path, or
    // empty when the selection had no row.
    QString pdf(const PedidoDocumento& p, D d, bool comCanhoto = false)
    {
        // The same request can yield different documents: p picks the rows, d the layout, and
        // comCanhoto matters to the cheque tests, which get another file name with it.
        DocumentoPreparado doc = prepararDocumento(banco(), p, d, comCanhoto);
        // A null report stands for a selection without rows. The tests that expect nothing to be
        // produced rely on the empty path returned here.
        if (!doc.relatorio)
            return {};
        // The name comes from the prepared document, which lets tests check it through QFileInfo.
        // Two documents with one name share a path, so read the first before printing the second.
        const QString caminho = pasta.filePath(doc.nomePdf + QStringLiteral(".pdf"));
        // EXPECT and not ASSERT: an ASSERT leaves with a bare return, which a function returning
        // QString cannot have. After a failed write the path is still returned, and the checks on
        // the text then fail as well.
        EXPECT_TRUE(report::writePdf(doc.relatorio->prepare(), caminho));
        return caminho;
    }
    // Without a list of movements the request prints its own code: pedido(7, 41) carries {41}.
    // With a list the code is left as given, so pedido(4, 0, {31, 32}) keeps code 0 and prints 31
    // and 32.
    static PedidoDocumento pedido(int tipo, int codigo, QList<int> movimentos = {})
    {
        PedidoDocumento p;
        p.tipo = tipo;
        p.codigo = codigo;
        p.movimentos = movimentos.isEmpty() ? QList<int>{codigo} : movimentos;
        return p;
    }
    // Removed with its contents when the fixture is destroyed, so a path returned by pdf() is good
    // only within its test.
    QTemporaryDir pasta;
};

// The vectors are compared in order, because the first entry is the one the dialog selects.
// Reordering a list is therefore a change of behaviour, not of looks.
TEST_F(Documentos, EachKindOffersItsDocumentsTheFirstSelected)
{
    EXPECT_EQ(documentosDoTipo(4), (std::vector<D>{D::DespesaExtra, D::ExtratoCheque, D::Cheque}));
    EXPECT_EQ(documentosDoTipo(8), std::vector<D>{D::LancamentoContabil});
    EXPECT_EQ(documentosDoTipo(6).front(), D::DespesaOrcamentaria);
    // A kind without documents gives an empty list, so a caller has to check before taking
    // front().
    EXPECT_TRUE(documentosDoTipo(9).empty());
    EXPECT_EQ(legendaDocumento(D::DespesaExtra), QStringLiteral("Guia de Despesa Extraorçamentária"));
    // The trailing space belongs to the caption and is compared too.
    EXPECT_EQ(legendaDocumento(D::Empenho), QStringLiteral("Emissão de Empenho "));
    // One digit; an empty field is one copy, not a conversion error.
    EXPECT_EQ(copiasDigitadas(QString()), 1);
    EXPECT_EQ(copiasDigitadas(QStringLiteral("3")), 3);
    // A typed zero stays zero copies; it does not fall back to one as the empty field does.
    EXPECT_EQ(copiasDigitadas(QStringLiteral("0")), 0);
    // A treasury form's codes saved together, or its one code.
    EXPECT_EQ(pedidoDoCaixa({4, 13, QStringLiteral("12, 13")}).movimentos, (QList<int>{12, 13}));
    // The padded text "000012" must be read as the decimal number 12, both for the code and for
    // the single movement.
    const PedidoDocumento um = pedidoDoCaixa({7, 12, QStringLiteral("000012")});
    EXPECT_EQ(um.tipo, 7);
    EXPECT_EQ(um.codigo, 12);
    EXPECT_EQ(um.movimentos, QList<int>{12});
    // With no text of codes, the list is made from the numeric code in the second field.
    EXPECT_EQ(pedidoDoCaixa({7, 12, {}}).movimentos, QList<int>{12});
}

// The request names just the annulment, 3. The commitment's number, value and creditor on the note
// have to be reached from that row.
TEST_F(Documentos, AnnulmentNoteOfTheCodeAsked)
{
    empenho(1000001, QStringLiteral("500.00"), QStringLiteral("012021"));
    anulacao(3, 1000001, QStringLiteral("120.00"), QStringLiteral("062021"));
    PedidoDocumento p;
    p.tipo = 2;
    p.anulacao = 3;
    const QString nota = pdf(p, D::AnulacaoEmpenho);
    // The file is named after the annulled commitment, 1000001, although the request never
    // mentions it.
    ASSERT_EQ(QFileInfo(nota).fileName(), QStringLiteral("Estorno_Empenho_1000001.pdf"));
    const QString texto = textoPdf(nota);
    // This note prints the creditor's number as bare digits, 11222333000181, where the commitment
    // note punctuates it. The annulment's own number is padded to six digits.
    for (const char* s : {"ANULAÇÃO DE EMPENHO", "Número da Anulação: 000003", "Valor Anulado R$: 120,00",
                          "Número do Empenho Anulado: 1000001", "500,00", "11222333000181", "Motivo da Anulação",
                          "Autorização de Anulação"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    // No annulment 4 was inserted, so the same request now finds no row and yields no file.
    p.anulacao = 4;
    EXPECT_TRUE(pdf(p, D::AnulacaoEmpenho).isEmpty());
}

TEST_F(Documentos, ChequeTypeAskedAgainUntilOneOrTwoAndCancelKeepsWithoutStub)
{
    // Answers are queued in the order the prompts will take them: 3 is refused, then 2 is accepted
    // and means a cheque with its stub.
    ScriptedInteraction ui;
    ui.type(QStringLiteral("3")).type(QStringLiteral("2"));
    EXPECT_TRUE(perguntarChequeComCanhoto());
    // Two entries of the same prompt show that the 3 was asked again and not taken as an answer.
    EXPECT_EQ(ui.prompts(), (QStringList{kPromptTipoCheque, kPromptTipoCheque}));
    ui.clear();
    ui.cancel();
    EXPECT_FALSE(perguntarChequeComCanhoto());
}

TEST_F(Documentos, ChequeWordsFillTwoLinesWithHashes)
{
    // The first line takes up to 90 characters after its opening parenthesis, and the rest goes to
    // the second. With 100 letters, 90 stay and 10 move down, followed by 72 hashes. The second
    // line's length is not constant: 77 characters before the closing parenthesis when nothing
    // spills over, 82 with 10 letters, 90 with 90.
    const struct {
        int tamanho;
        QString linha1, linha2;
    } casos[] = {
        {60, QStringLiteral("(") + QString(60, u'a') + QString(30, u'#'), QString(77, u'#') + QStringLiteral(")")},
        {90, QStringLiteral("(") + QString(90, u'a'), QString(77, u'#') + QStringLiteral(")")},
        {100, QStringLiteral("(") + QString(90, u'a'), QString(10, u'a') + QString(72, u'#') + QStringLiteral(")")},
        {180, QStringLiteral("(") + QString(90, u'a'), QString(90, u'a') + QStringLiteral(")")},
    };
    for (const auto& c : casos) {
        // The input is one unbroken run of letters, so the split is tested by count and says
        // nothing about breaks between words.
        const auto [l1, l2] = linhasExtensoCheque(QString(c.tamanho, u'a'));
        EXPECT_EQ(l1, c.linha1) << c.tamanho;
        EXPECT_EQ(l2, c.linha2) << c.tamanho;
    }
}

// Left, right, top of a word in mm, from pdftotext -bbox (first match).
struct Caixa {
    // The -1 defaults mean the word was not found. Every expected position below is above 70 mm,
    // so a missing word fails its check instead of passing by chance.
    double esquerda = -1, direita = -1, topo = -1;
};
// Returns the box of the first whole word equal to palavra, in the order pdftotext lists the
// words. Heights are measured down from the top of the page.
Caixa caixaDaPalavra(const QString& path, const QString& palavra)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // If the tool cannot be started, the output is empty, nothing matches and the caller gets the
    // -1 box.
    p.waitForFinished(30000);
    // The word must fill the whole element between > and <, so "5" does not match inside
    // "05/03/2021". The raw string needs its own delimiter, re, because the pattern itself
    // contains a parenthesis followed by a quote. The word is escaped so that its punctuation is
    // taken literally.
    const QRegularExpression re(QStringLiteral(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)"[^>]*>%1<)re")
                                    .arg(QRegularExpression::escape(palavra)));
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!m.hasMatch())
        return {};
    // PDF coordinates are in points, 72 to the inch, so one point is about 0.353 mm.
    const double mm = 25.4 / 72;
    // The captures follow the attributes, xMin, yMin, xMax, while the struct wants left, right,
    // top; hence the order 1, 3, 2.
    return {m.captured(1).toDouble() * mm, m.captured(3).toDouble() * mm, m.captured(2).toDouble() * mm};
}

TEST_F(Documentos, ChequeFieldsAtTheirMillimetresAndTheStubOnlyInItsLayout)
{
    // Set before printing, since the place on the cheque comes from the context. Its last word is
    // measured below.
    ctx().NomeMunicipio = QStringLiteral("JOAO PESSOA");
    mov({.codigo = 7,
         .rd = 2,
         .oe = 2,
         .chave = 50,
         .valor = QStringLiteral("1234.56"),
         .data = QDate(2021, 3, 5),
         .cheque = QStringLiteral("000123"),
         .doc = QStringLiteral("DOC77"),
         .fornecedor = QStringLiteral("00012345678909")});
    // SC in the file name marks the cheque without a stub and CC the one with it, so the two files
    // of this test do not overwrite each other.
    const QString sem = pdf(pedido(4, 7), D::Cheque);
    ASSERT_EQ(QFileInfo(sem).fileName(), QStringLiteral("Emissão_Cheque_SC_Controle_7.pdf"));
    const QString texto = textoPdf(sem);
    EXPECT_TRUE(texto.contains(QStringLiteral("# 1.234,56 #"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("JOAO DA SILVA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Março"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Documento:")));
    // Half a millimetre either way: an expected 234.7 accepts 234.2 to 235.2.
    const auto perto = [](double a, double b) { return std::abs(a - b) <= 0.5; };
    // The day prints without a leading zero, so the word to find is "5". Day, year and place are
    // checked at their right edge, month and payee at their left.
    const Caixa dia = caixaDaPalavra(sem, QStringLiteral("5"));
    EXPECT_TRUE(perto(dia.direita, 234.7)) << dia.direita;
    EXPECT_TRUE(perto(dia.topo, 100.8)) << dia.topo;
    const Caixa mes = caixaDaPalavra(sem, QStringLiteral("Março"));
    EXPECT_TRUE(perto(mes.esquerda, 249.5)) << mes.esquerda;
    const Caixa ano = caixaDaPalavra(sem, QStringLiteral("2021"));
    EXPECT_TRUE(perto(ano.direita, 286.6)) << ano.direita;
    // Each word has its own box, so the last word of the place gives the right edge of the whole
    // field.
    const Caixa lugar = caixaDaPalavra(sem, QStringLiteral("PESSOA"));
    EXPECT_TRUE(perto(lugar.direita, 228.1)) << lugar.direita;
    // The space after the opening hash makes it a word of its own. The runs of hashes filling the
    // written-out amount are longer words and do not match.
    const Caixa valor = caixaDaPalavra(sem, QStringLiteral("#"));
    EXPECT_TRUE(perto(valor.topo, 73.0)) << valor.topo;
    const Caixa favorecido = caixaDaPalavra(sem, QStringLiteral("JOAO"));
    EXPECT_TRUE(perto(favorecido.esquerda, 132.3)) << favorecido.esquerda;
    EXPECT_TRUE(perto(favorecido.topo, 93.1)) << favorecido.topo;

    const QString com = pdf(pedido(4, 7), D::Cheque, true);
    ASSERT_EQ(QFileInfo(com).fileName(), QStringLiteral("Emissão_Cheque_CC_Controle_7.pdf"));
    const QString textoCom = textoPdf(com);
    for (const char* s : {"Valor:", "Data:", "Documento:", "DOC77", "05/03/2021", "# 1.234,56#"})
        EXPECT_TRUE(textoCom.contains(QString::fromUtf8(s))) << s << "\n" << textoCom.toStdString();
    const Caixa documento = caixaDaPalavra(com, QStringLiteral("Documento:"));
    EXPECT_TRUE(perto(documento.esquerda, 93.9)) << documento.esquerda;
    EXPECT_TRUE(perto(documento.topo, 96.3)) << documento.topo;
    // Stub and cheque share one sheet; the stub must not push the cheque to a second page.
    EXPECT_EQ(pdfPages(com), 1);
}

TEST_F(Documentos, CommitmentNoteNamesCreditorModalityAndReceipt)
{
    // Three commitments for three cases: the first is tied to a procurement, the second gets a
    // person and unusable procurement data, the third stays as inserted.
    empenho(1000001, QStringLiteral("1500.00"), QStringLiteral("012021"));
    empenho(1000002, QStringLiteral("200.00"), QStringLiteral("012021"));
    empenho(1000003, QStringLiteral("300.00"), QStringLiteral("012021"));
    banco().execute(QStringLiteral("insert into TBLICITACAO (NUMERO, TIPOLICI, UND_GESTORA, DESCRICAO, DTHOMOLOG, "
                                   "QTPROPOSTAS, OBJETOLICI, VALOR, RECIBO_TCE, MMAA, DATACAD, OPERADOR) values "
                                   "('000012021', '12', '201001', 'ATA', '2021-01-02', 1, 2, 10, 'REC0099', '012021', "
                                   "'2021-01-02', '52998224725')"));
    // Number, type and unit repeat the values of the procurement inserted above. They tie
    // commitment 1000001 to it and bring its receipt, REC0099, onto the note.
    banco().execute(QStringLiteral("update TBEMPENHO set NUMEROLICI = '000012021', TPLICI = '12', UND_GESTORA_LICI = "
                                   "'201001' where NEMP = 1000001"));
    // A person; a modality that is not a number; a procurement key holding a quote.
    banco().execute(QStringLiteral("update TBEMPENHO set FORNECEDOR = '00012345678909', TPLICI = 'X', NUMEROLICI = "
                                   "'1'' or ''1', UND_GESTORA_LICI = '201001' where NEMP = 1000002"));

    PedidoDocumento p;
    p.empenhos = {1000001};
    const QString um = pdf(p, D::Empenho);
    ASSERT_EQ(QFileInfo(um).fileName(), QStringLiteral("Empenho_1000001.pdf"));
    const QString texto = textoPdf(um);
    for (const char* s :
         {"NOTA DE EMPENHO", "Número: 1000001", "Valor R$: 1.500,00", "C.N.P.J", "11.222.333/0001-81",
          "12 - Adesão a Registro de Preço", "REC0099", "O'BRIEN COMERCIO LTDA", "02001 - SECRETARIA DE ADMINISTRACAO",
          "02001 04 122 0002", "Natureza da Despesa 3390300000 - MATERIAL DE CONSUMO", "1 - Ordinário",
          "Ordenador da Despesa"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();

    p.empenhos = {1000002};
    const QString dois = pdf(p, D::Empenho);
    const QString texto2 = textoPdf(dois);
    // The stored 00012345678909 prints as a C.P.F. without its three leading zeros, and the
    // modality X falls back to "09 - Sem Licitação".
    for (const char* s : {"C.P.F", "123.456.789-09", "JOAO DA SILVA", "09 - Sem Licitação"})
        EXPECT_TRUE(texto2.contains(QString::fromUtf8(s))) << s << "\n" << texto2.toStdString();
    // The stored number is 1' or '1. It has to be compared as a plain value that matches no
    // procurement; were it read as part of the condition, the other commitment's receipt could
    // appear here.
    EXPECT_FALSE(texto2.contains(QStringLiteral("REC0099")));

    // A run of three: three pages, each headed by its own commitment.
    p.empenhos = {1000001, 1000002, 1000003};
    const QString tres = pdf(p, D::Empenho);
    EXPECT_EQ(pdfPages(tres), 3);
    // Page 3 must carry the third commitment's number, date and value together, which shows that
    // the heading is filled again for each page.
    EXPECT_TRUE(
        textoPdf(tres, 3).contains(QStringLiteral("Número: 1000003 Data do Empenho: 10/01/2021 Valor R$: 300,00")))
        << textoPdf(tres, 3).toStdString();
    // A number that is not there produces nothing.
    p.empenhos = {1999999};
    EXPECT_TRUE(pdf(p, D::Empenho).isEmpty());
    // A numeric code without a description gives empty text, unlike the X above, whose note
    // printed the 09 entry.
    EXPECT_EQ(modalidadeNotaEmpenho(QStringLiteral("28")), QString());
}

TEST_F(Documentos, BudgetExpenseGuideCountsPaymentsUpToItsInstalmentAndOneReceipt)
{
    // The commitment of 1.000,00 receives payments of 400, 300 and 100. The guide of instalment 2
    // counts 400 + 300 = 700 paid and leaves 300; counting the third as well would give 800 and
    // 200.
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("012021"));
    mov({.codigo = 1,
         .rd = 2,
         .oe = 1,
         .chave = 20,
         .valor = QStringLiteral("400.00"),
         .vlEmp = QStringLiteral("400.00"),
         .data = QDate(2021, 1, 10),
         .nemp = 1000001,
         .parcela = 1});
    mov({.codigo = 2,
         .rd = 2,
         .oe = 1,
         .chave = 20,
         .valor = QStringLiteral("300.00"),
         .vlEmp = QStringLiteral("300.00"),
         .data = QDate(2021, 1, 20),
         .nemp = 1000001,
         .parcela = 2});
    // A later instalment does not change the guide of the second.
    mov({.codigo = 3,
         .rd = 2,
         .oe = 1,
         .chave = 20,
         .valor = QStringLiteral("100.00"),
         .vlEmp = QStringLiteral("100.00"),
         .data = QDate(2021, 1, 25),
         .nemp = 1000001,
         .parcela = 3});
    const QString guia = pdf(pedido(6, 2), D::DespesaOrcamentaria);
    ASSERT_EQ(QFileInfo(guia).fileName(), QStringLiteral("DO_Controle_2.pdf"));
    const QString texto = textoPdf(guia);
    for (const char* s : {"Valor Pago: 700,00", "Saldo a Pagar: 300,00", "Valor do Empenho: 1.000,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("ESTORNO")));

    // The month's three guides, as the batch prints them: one receipt after the last.
    FiltroGuias f{QDate(2021, 1, 1), QDate(2021, 1, 31), {}, {}, {}, {}, {}};
    // Built directly from the rows of the period query, without prepararDocumento, so that several
    // payments run through one report.
    GuiaTesouraria tres(Guia::DespesaOrcamentaria);
    tres.setRows(consultaCaixaPeriodo(banco(), SelecaoCaixa::DespesaOrcamentaria, f));
    const QString run = pasta.filePath(QStringLiteral("run.pdf"));
    ASSERT_TRUE(report::writePdf(tres.prepare(), run));
    // One receipt in the whole run, and none on page 1, so the receipt is not repeated with each
    // guide.
    EXPECT_EQ(textoPdf(run).count(QStringLiteral("RECIBO")), 1);
    EXPECT_FALSE(textoPdf(run, 1).contains(QStringLiteral("RECIBO")));

    // A reversal's title says so.
    mov({.codigo = 4,
         .rd = 2,
         .oe = 1,
         .tpl = 2,
         .chave = 20,
         .valor = QStringLiteral("100.00"),
         .vlEmp = QStringLiteral("100.00"),
         .data = QDate(2021, 1, 26),
         .nemp = 1000001,
         .parcela = 3});
    // Movement 4 is a reversal through tpl = 2. It is inserted after the run above because its
    // date, 26 January, falls within that run's period and would add a fourth guide.
    const QString estorno = textoPdf(pdf(pedido(6, 4), D::DespesaOrcamentaria));
    EXPECT_TRUE(estorno.contains(QStringLiteral("GUIA DE DESPESA ORÇAMENTÁRIA - ESTORNO"))) << estorno.toStdString();
    EXPECT_TRUE(estorno.contains(QStringLiteral("2 - ESTORNO DE DESPESA")));
}

TEST_F(Documentos, RevenueReversalTitledOnItsOwnPageOnce)
{
    // The two movements differ in tpl: the second, with 2, is the reversal. Printing them in one
    // run tests that the title follows the row.
    mov({.codigo = 11, .valor = QStringLiteral("50.00")});
    mov({.codigo = 12, .tpl = 2, .valor = QStringLiteral("50.00"), .data = QDate(2021, 1, 16)});
    const QString guia = pdf(pedido(1, 11, {11, 12}), D::ReceitaOrcamentaria);
    ASSERT_EQ(QFileInfo(guia).fileName(), QStringLiteral("RO_Controle_11.pdf"));
    ASSERT_EQ(pdfPages(guia), 2);
    // The reversal on page 2 must not change the title of the page before it.
    EXPECT_FALSE(textoPdf(guia, 1).contains(QStringLiteral("ESTORNO")));
    const QString pagina2 = textoPdf(guia, 2);
    // The leading dash limits the count to the title, since the type line writes the word in
    // parentheses. One match means the suffix was added a single time.
    EXPECT_EQ(pagina2.count(QStringLiteral(" - ESTORNO")), 1) << pagina2.toStdString();
    EXPECT_TRUE(pagina2.contains(QStringLiteral("GUIA DE RECEITA ORÇAMENTÁRIA - ESTORNO")));
    EXPECT_TRUE(pagina2.contains(QStringLiteral("1 - Lançamento de Receita (ESTORNO)"))) << pagina2.toStdString();
    EXPECT_TRUE(pagina2.contains(QStringLiteral("1112500000 - IPTU")));
    EXPECT_FALSE(textoPdf(guia).contains(QStringLiteral("RECIBO")));
}

TEST_F(Documentos, RetentionsOfAPaymentPrintOnItsRevenueGuides)
{
    // A carried-over commitment's retention names the restos a pagar; one
    // not retained says so.
    report::MemoryRowSource r(
        {QStringLiteral("RETENCAO"), QStringLiteral("NEMP_RP"), QStringLiteral("ANO_RP"), QStringLiteral("NEMP")});
    // Both rows fill NEMP_RP and NEMP. The carried-over number must win, giving 15/2020 and not
    // 1000001.
    r.addRow({QStringLiteral("S"), 15, QStringLiteral("2020"), 1000001});
    r.addRow({QStringLiteral("N"), 15, QStringLiteral("2020"), 1000001});
    EXPECT_EQ(linhaRetencao(report::Row(&r, 0), QStringLiteral("012021")),
              QStringLiteral("Retido sobre o EMPENHO 15/2020"));
    // The flag decides before the numbers do: with N the line says NÃO even though a commitment is
    // present.
    EXPECT_EQ(linhaRetencao(report::Row(&r, 1), QStringLiteral("012021")), QStringLiteral("NÃO"));

    // A budget payment and the retention it withheld share one code: the
    // payment's dialog (kind 6) prints that retention on the revenue guide.
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("012021"));
    // The payment is 1.000,00 gross and 850,00 net; the movement inserted next, under the same
    // code 22, is the 150,00 withheld.
    mov({.codigo = 22,
         .rd = 2,
         .oe = 1,
         .chave = 20,
         .valor = QStringLiteral("850.00"),
         .vlEmp = QStringLiteral("1000.00"),
         .nemp = 1000001,
         .parcela = 1});
    mov({.codigo = 22, .valor = QStringLiteral("150.00"), .retencao = QStringLiteral("S"), .nemp = 1000001});
    // Two movements answer to code 22, so the document asked for has to pick the revenue one. The
    // year 2021 after the number is that of the commitment, which is not a carried-over one.
    const QString receita = textoPdf(pdf(pedido(6, 22), D::ReceitaOrcamentaria));
    EXPECT_TRUE(receita.contains(QStringLiteral("Retido sobre o EMPENHO 1000001/2021"))) << receita.toStdString();
    EXPECT_TRUE(receita.contains(QStringLiteral("150,00")));
    // No extra-budget retention: nothing is produced.
    EXPECT_TRUE(pdf(pedido(6, 22), D::ReceitaExtra).isEmpty());
    // Nor a restos a pagar guide of a code that is not such a payment.
    EXPECT_TRUE(pdf(pedido(5, 22), D::DespesaRestos).isEmpty());
}

TEST_F(Documentos, TwoExtraBudgetExpensesMakeOneFileNamedAfterTheFirst)
{
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("012021"));
    // This movement names a commitment and the next does not, which decides whether the additional
    // information line is printed.
    mov({.codigo = 31, .rd = 2, .oe = 2, .chave = 50, .valor = QStringLiteral("80.00"), .nemp = 1000001});
    mov({.codigo = 32,
         .rd = 2,
         .oe = 2,
         .chave = 50,
         .valor = QStringLiteral("90.00"),
         .docDebAut = QStringLiteral("DEB555")});
    const QString guia = pdf(pedido(4, 0, {31, 32}), D::DespesaExtra);
    // The request's code is 0, so the 31 in the name can come only from the list of movements.
    ASSERT_EQ(QFileInfo(guia).fileName(), QStringLiteral("DE_Controle_31.pdf"));
    EXPECT_EQ(pdfPages(guia), 2);
    const QString um = textoPdf(guia, 1);
    for (const char* s :
         {"GUIA DE DESPESA EXTRAORÇAMENTÁRIA", "Inform. Adicional", "Pagamento da Retenção do EMPENHO 1000001/2021",
          "00050 - CONSIGNACOES", "00010 - 12345-6 - BANCO DO BRASIL", "1 - DESPESA EXTRA"})
        EXPECT_TRUE(um.contains(QString::fromUtf8(s))) << s << "\n" << um.toStdString();
    // The second expense has no commitment, so the line printed for the first must not carry over
    // to its page.
    EXPECT_FALSE(textoPdf(guia, 2).contains(QStringLiteral("Inform. Adicional")));
    EXPECT_EQ(textoPdf(guia).count(QStringLiteral("RECIBO")), 1);

    // The cheque statement of a payment by automatic debit.
    PedidoDocumento debito = pedido(4, 0, {32});
    // Asks for movement 32 alone. Its automatic debit number takes the place of a cheque number,
    // and the date is the helper's default, as the movement gave none.
    const QString extrato = textoPdf(pdf(debito, D::ExtratoCheque));
    for (const char* s : {"EXTRATO DE CHEQUE", "Nº do Débito: DEB555", "(NOVENTA REAIS ).", "15 de Janeiro de 2021"})
        EXPECT_TRUE(extrato.contains(QString::fromUtf8(s))) << s << "\n" << extrato.toStdString();
}

TEST_F(Documentos, TransferAndAccountingEntryGuidesNameBothAccounts)
{
    // In both movements conta is 10 and chave is 11. For the transfer, conta is the account the
    // money leaves and chave the one it enters; for the accounting entry, chave is debited and
    // conta credited.
    mov({.codigo = 41, .rd = 3, .oe = 3, .conta = 10, .chave = 11, .valor = QStringLiteral("250.00")});
    mov({.codigo = 42, .rd = 4, .oe = 4, .conta = 10, .chave = 11, .valor = QStringLiteral("10.00")});
    const QString t = pdf(pedido(7, 41), D::Transferencia);
    ASSERT_EQ(QFileInfo(t).fileName(), QStringLiteral("Transferencia_Controle_41.pdf"));
    const QString texto = textoPdf(t);
    for (const char* s :
         {"GUIA DE TRANSFERÊNCIA FINANCEIRA", "C/C de Saída (Despesa) 00010 - 12345-6 - BANCO DO BRASIL",
          "C/C de Entrada (Receita) 00011 - 65432-1 - CAIXA ECONOMICA", "250,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("RECIBO")));
    const QString lc = pdf(pedido(8, 42), D::LancamentoContabil);
    ASSERT_EQ(QFileInfo(lc).fileName(), QStringLiteral("LC_42.pdf"));
    const QString textoLc = textoPdf(lc);
    for (const char* s :
         {"GUIA DE REGISTRO DE LANÇAMENTO CONTÁBIL", "Registro da:", "Conta Debitada 00011", "Conta Creditada 00010"})
        EXPECT_TRUE(textoLc.contains(QString::fromUtf8(s))) << s << "\n" << textoLc.toStdString();
    // An accounting entry involves no cheque, so its guide must leave out that label altogether.
    EXPECT_FALSE(textoLc.contains(QStringLiteral("Cheque:")));
}

} // namespace

} // namespace tavrin::test
