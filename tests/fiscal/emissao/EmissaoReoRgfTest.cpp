// The emission run without its window: the layout of each item by year,
// the builders it runs, the emptiness rules, and the statements of this
// folder read back from their PDFs with the fiscal frame.
#include "EmissaoTeste.h"

#include "fiscal/emissao/LayoutsFiscais.h"
#include "fiscal/anexos/MolduraFiscal.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <tuple>

namespace tavrin::test {

namespace {

// Searches page by page and returns the first operation with that name, or null when none has it.
// The pointer leads into the document, so it is good only while that document lives and is not
// changed.
const report::DrawOp* porNome(const report::Document& d, const QString& nome)
{
    for (const auto& p : d.pages)
        for (const auto& op : p.ops)
            if (op.name == nome)
                return &op;
    return nullptr;
}

// Asks which layout class an item prints for a year. The last argument picks one of the item's
// emissions, counted from 0; the box must be a known one, because the item found is dereferenced
// at once.
QString layout(const char* caixa, const char* ano, int emissao = 0)
{
    return layoutDoAno(itemReoRgf(QString::fromLatin1(caixa))->emissoes[std::size_t(emissao)],
                       QString::fromLatin1(ano));
}

} // namespace

// Needs no fixture or database: it reads the static tables of items and notes.
TEST(ItensReoRgf, TheLayoutOfEveryItemFollowsTheExerciseYear)
{
    ASSERT_EQ(itensReoRgf().size(), 22u);
    // Most boxes appear with the years on either side of a change, so a shifted boundary fails:
    // CheckBox4 changes between 2019 and 2020, CheckBox5 between 2020 and 2021. The 2022 row of
    // CheckBox23 shows that its latest layout carries on into later years.
    const struct {
        const char *caixa, *ano, *classe;
    } casos[] = {
        {"CheckBox4", "2019", "TQr_Rel_Rec_Corrente_Liquida_AnexoIII"},
        {"CheckBox4", "2020", "TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed"},
        {"CheckBox5", "2020", "TQr_Rel_AnexoIV_Prev"},
        {"CheckBox5", "2021", "TQr_Rel_AnexoIV_Prev_11ED"},
        {"CheckBox8", "2020", "TQr_Rel_BalOrc_MDE_AnexoVIII"},
        {"CheckBox8", "2021", "TQr_Rel_BalOrc_MDE_AnexoVIII_11ED"},
        {"CheckBox9", "2019", "TQr_Rel_Saude_AnexoXII_5Edicao"},
        {"CheckBox9", "2020", "TQr_Rel_Saude_AnexoXII_10Edicao"},
        {"CheckBox10", "2019", "TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO"},
        {"CheckBox10", "2020", "TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO_10Ed"},
        {"CheckBox11", "2020", "TQr_Rel_DespesaComPessoal"},
        {"CheckBox11", "2021", "TQr_Rel_DespesaComPessoal_11ED"},
        {"CheckBox15", "2018", "TQr_Rel_DemonstratrivoRestosApagar"},
        {"CheckBox15", "2020", "TQr_Rel_DemonstratrivoRestosApagar_9ED"},
        {"CheckBox23", "2018", "TQr_REO_AnexoIX_RecOPCredito_DespCapital"},
        {"CheckBox23", "2020", "TQr_REO_AnexoIX_RecOPCredito_DespCapital_9ED"},
        {"CheckBox23", "2022", "TQr_REO_AnexoIX_RecOPCredito_DespCapital_9ED"},
        {"CheckBox22", "2017", "TQr_REO_AnexoX_ProjecaoAtuarialRPPS"},
    };
    // The box and year are added to the message because the failing line is the same for every
    // case.
    for (const auto& c : casos)
        EXPECT_EQ(layout(c.caixa, c.ano), QString::fromLatin1(c.classe)) << c.caixa << " " << c.ano;
    EXPECT_EQ(layout("CheckBox1", "2021", 1), "TQr_Rel_BalOrc_Despesa_AnexoI");

    // The "Nota" links: each opens the note of the annex on its row; Anexo
    // V, which has no row, has no link.
    const auto chave = [](const char* rotulo) {
        // Joins type and reference into one key, such as "RREO/AIV", so that a single comparison
        // checks both. An unknown label gives an empty string, which is how the missing link of
        // Label8 is tested.
        for (const NotaReoRgf& n : notasReoRgf())
            if (n.rotulo == QLatin1String(rotulo))
                return n.tipo + u'/' + n.referencia;
        return QString();
    };
    EXPECT_EQ(chave("Label3"), "RREO/AI_REC");
    EXPECT_EQ(chave("Label7"), "RREO/AIV");
    EXPECT_EQ(chave("Label8"), QString());
    EXPECT_EQ(chave("Label9"), "RREO/AVI");
    EXPECT_EQ(chave("Label16"), "RREO/AXIII");
    EXPECT_EQ(chave("Label17"), "RREO/AXIV");
    EXPECT_EQ(chave("Label22"), "RGF/AV");
    EXPECT_EQ(chave("Label23"), "RGF/AVII");
}

TEST_F(EmissaoTeste, TheSummaryChainRunsTheYearsBuildersInOrderAndAYearWithoutEditionPrintsTheRowsLeft)
{
    linha(209);
    linha(209);
    linha(209, QStringLiteral("0001"), QStringLiteral("11144477735"));
    auto e = emissao();
    QStringList desmarcadas;
    e.desmarcar = [&](const QString& c) { desmarcadas << c; };
    e.emitir({QStringLiteral("CheckBox10")});
    // The order is part of the expectation: 205 runs before 204, and 209, the summary itself,
    // comes last, after the reports it follows in the chain.
    const std::vector<std::pair<int, EdicaoRREO>> cadeia{{205, EdicaoRREO::E2021}, {204, EdicaoRREO::E2021},
                                                         {206, EdicaoRREO::E2021}, {207, EdicaoRREO::E2021},
                                                         {208, EdicaoRREO::E2021}, {209, EdicaoRREO::E2021}};
    EXPECT_EQ(gravado_.construtores, cadeia);
    EXPECT_EQ(desmarcadas, QStringList{QStringLiteral("CheckBox10")});

    // The recording adds up across emissions, so it is emptied before each new expectation.
    gravado_ = {};
    // Only the competência moves to 2022. No builder runs for that year, yet the layout is still
    // chosen and printed from the rows already stored.
    ctx().CompetenciaAtual = QStringLiteral("032022");
    e.emitir({QStringLiteral("CheckBox10")});
    EXPECT_TRUE(gravado_.construtores.empty());
    EXPECT_EQ(gravado_.layouts,
              QStringList{QStringLiteral("TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO_10Ed")});
    EXPECT_EQ(gravado_.linhasLayouts, std::vector<int>{2}); // the operator's own rows only
    // saidas() holds the outputs of the latest call alone: the 2021 print before it is no longer
    // counted.
    ASSERT_EQ(e.saidas().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(arquivo(
        QStringLiteral("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO RESUMIDO DA EXECUÇÃO ORÇAMENTÁRIA_032022.pdf"))));

    // The index items run 2018's builder for 2018 and 2019's for every other year.
    gravado_ = {};
    e.emitir({QStringLiteral("CheckBox25"), QStringLiteral("CheckBox26")});
    const std::vector<std::pair<int, EdicaoRREO>> indices{{207, EdicaoRREO::E2019}, {208, EdicaoRREO::E2019}};
    EXPECT_EQ(gravado_.construtores, indices);
}

TEST_F(EmissaoTeste, AnexoXPrintsNothingToRegisterWithItsFixedNoteAndTheMonthsNoteOnce)
{
    ScriptedInteraction ui;
    // One answer for each of the two statements, since the question is put once per statement and
    // not once per run.
    ui.yes().yes();
    // The note is stored under Anexo X for the fixture's unit and for March, the current
    // competência; Anexo XIII gets none and serves as the contrast below.
    nota(QStringLiteral("RREO"), QStringLiteral("AX"), QStringLiteral("Avaliação atuarial de março."));
    auto e = emissao();
    e.emitir({QStringLiteral("CheckBox22"), QStringLiteral("CheckBox21")});
    EXPECT_EQ(ui.questions(), (QStringList{kMsgImprimirSemMovimento, kMsgImprimirSemMovimento}));

    const QString x = arquivo(QStringLiteral("DEMONSTRATIVO DA PROJEÇÃO ATUARIAL DO RPPS_032021.pdf"));
    ASSERT_TRUE(QFileInfo::exists(x));
    const QString t = texto(x);
    // The two months the statements sum for 03/2021: February and March.
    EXPECT_TRUE(t.contains(QStringLiteral("Bimestre: 02/2021 - 03/2021"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Página : 1/1")));
    EXPECT_TRUE(t.contains(QStringLiteral("RREO - ANEXO X ( LRF, art. 53, § 1º, inciso II)")));
    EXPECT_TRUE(t.contains(kNadaARegistrar));
    // texto() collapses all blanks and line breaks, so the fixed note has to be collapsed in the
    // same way before it can be found in the page.
    const QString f6 = kNotaF6.simplified();
    const QString notaMes = QStringLiteral("Avaliação atuarial de março.");
    ASSERT_TRUE(t.contains(f6)) << t.toStdString();
    // Together these checks place the month's note: it is printed once, directly after the fixed
    // note, and ahead of the text that starts with "2". That text is spelled here as it is read
    // back from the PDF, with a blank inside a word.
    EXPECT_EQ(t.count(notaMes), 1);
    EXPECT_TRUE(t.contains(f6 + u' ' + notaMes));
    EXPECT_LT(t.indexOf(notaMes), t.indexOf(QStringLiteral("2 Este Demonstrativo ut liza")));
    // The clock is not fixed in this run, so date and time are checked by shape alone. The
    // parentheses and dots are escaped because they are special in a regular expression; the last
    // escaped dot requires the closing full stop of the RREO line.
    EXPECT_TRUE(t.contains(QRegularExpression(
        QStringLiteral("FONTE: Sistema: TAVRIN\\(V7\\.02\\.043\\), Unidade Responsável: Secretaria de Finanças, "
                       "Data de emissão: \\d\\d/\\d\\d/\\d{4} e hora de emissão: \\d\\d:\\d\\d\\."))))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("GESTOR")) && t.contains(QStringLiteral("CRC:")));

    // Anexo XIII without a note: "NOTA:" with nothing after it.
    const QString xiii = texto(arquivo(QStringLiteral("DEMONSTRATIVO DAS PARCERIAS PÚBLICO PRIVADAS_032021.pdf")));
    EXPECT_TRUE(xiii.contains(kNadaARegistrar));
    // In the collapsed text whatever is printed next follows at once, so a note of this annex
    // would stand between "NOTA:" and "FONTE:".
    EXPECT_TRUE(xiii.contains(QStringLiteral("NOTA: FONTE: Sistema: TAVRIN(V"))) << xiii.toStdString();
}

TEST_F(EmissaoTeste, TheRgfFixedStatementsCarryTheYearTheirNotesAndTheRgfSystemLine)
{
    ScriptedInteraction ui;
    ui.yes().yes().yes();
    // Only Anexo III has a note, so the test can show both that it is printed there and that it
    // does not reach Anexo IV.
    nota(QStringLiteral("RGF"), QStringLiteral("AIII"), QStringLiteral("Nenhuma garantia no quadrimestre."));
    auto e = emissao();
    e.emitir({QStringLiteral("CheckBox12"), QStringLiteral("CheckBox13"), QStringLiteral("CheckBox14")});
    ASSERT_EQ(e.saidas().size(), 3u);

    const QString ii = texto(arquivo(QStringLiteral("DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA_032021.pdf")));
    EXPECT_TRUE(ii.contains(QStringLiteral("SALDO DO EXERCÍCIO DE 2021"))) << ii.toStdString();
    EXPECT_TRUE(ii.contains(kSemMovimentoRGF));
    // The RGF line differs from the RREO one in three ways, each checked here: a small "v" before
    // the version, no "FONTE:" in front, and no full stop after the time.
    EXPECT_TRUE(ii.contains(QStringLiteral("Sistema: TAVRIN(v7.02.043)")));
    EXPECT_FALSE(ii.contains(QStringLiteral("FONTE:")));
    EXPECT_FALSE(ii.contains(QRegularExpression(QStringLiteral("hora de emissão: \\d\\d:\\d\\d\\."))));
    // The RGF page number has no total: a blank follows the 1 where the RREO statements print
    // "1/1".
    EXPECT_TRUE(ii.contains(QRegularExpression(QStringLiteral("Página : 1 "))));
    EXPECT_FALSE(ii.contains(QStringLiteral("Página : 1/")));

    const QString iii =
        texto(arquivo(QStringLiteral("DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES_032021.pdf")));
    EXPECT_TRUE(iii.contains(QStringLiteral("SALDOS DO EXERCÍCIO DE 2021")));
    // The month's note is added after the fixed footnote and does not replace it; the line break
    // between them is a single blank in the collapsed text.
    EXPECT_TRUE(iii.contains(QStringLiteral("¹ Inclui garantias concedidas por meio de Fundos. Nenhuma garantia no "
                                            "quadrimestre.")))
        << iii.toStdString();
    const QString iv = texto(arquivo(QStringLiteral("DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO_032021.pdf")));
    EXPECT_TRUE(iv.contains(QStringLiteral("OPERAÇÕES DE CRÉDITO")) && iv.contains(kSemMovimentoRGF));
    EXPECT_FALSE(iv.contains(QStringLiteral("Nenhuma garantia")));
}

TEST_F(EmissaoTeste, TheEmptinessRulesPrintTheNoMovementPageOrNothing)
{
    ScriptedInteraction ui;
    auto e = emissao();
    QStringList desmarcadas;
    e.desmarcar = [&](const QString& c) { desmarcadas << c; };

    // "No" to the question: nothing printed, the box cleared.
    ui.no();
    e.emitir({QStringLiteral("CheckBox22")});
    EXPECT_TRUE(e.saidas().empty());
    EXPECT_EQ(desmarcadas, QStringList{QStringLiteral("CheckBox22")});
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());

    // Anexo II without rows of the operator: the page without movement under its title.
    linha(202, QStringLiteral("0001"), QStringLiteral("11144477735"));
    e.emitir({QStringLiteral("CheckBox3")});
    ASSERT_EQ(e.saidas().size(), 1u);
    EXPECT_EQ(e.saidas()[0].classe, kLayoutSemMovimento);
    // The title's "/" becomes "-" in the file name, where a slash would separate folders; the
    // title printed on the page keeps it, as checked below.
    const QString ii =
        arquivo(QStringLiteral("Demonstrativo da Execução das Despesas Por Função-Subfunção_032021.pdf"));
    EXPECT_EQ(e.saidas()[0].arquivo, ii);
    const QString t = texto(ii);
    EXPECT_TRUE(t.contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
    EXPECT_TRUE(t.contains(QStringLiteral("Demonstrativo da Execução das Despesas Por Função/Subfunção")));

    // Anexo IV: the pension organ decides, whatever rows the builder wrote.
    linha(204);
    banco().execute(QStringLiteral("update TBINFOR_REORGF set ORGAORPPS = null"));
    e.emitir({QStringLiteral("CheckBox5")});
    ASSERT_EQ(e.saidas().size(), 1u);
    EXPECT_EQ(e.saidas()[0].classe, kLayoutSemMovimento);
    banco().execute(QStringLiteral("update TBINFOR_REORGF set ORGAORPPS = '02001'"));
    e.emitir({QStringLiteral("CheckBox5")});
    ASSERT_EQ(e.saidas().size(), 1u);
    EXPECT_EQ(e.saidas()[0].classe, "TQr_Rel_AnexoIV_Prev_11ED");

    // Ticking the expense half of Anexo I emits both halves, revenue first.
    linha(200);
    linha(201);
    gravado_ = {};
    // The callback has been collecting boxes since the start of the test, so the list is emptied
    // to show the boxes of this emission alone.
    desmarcadas.clear();
    e.emitir({QStringLiteral("CheckBox2")});
    EXPECT_EQ(gravado_.layouts, (QStringList{QStringLiteral("TQr_Rel_BalOrc_Receita_AnexoI"),
                                             QStringLiteral("TQr_Rel_BalOrc_Despesa_AnexoI")}));
    EXPECT_EQ(desmarcadas, (QStringList{QStringLiteral("CheckBox1"), QStringLiteral("CheckBox2")}));
}

TEST_F(EmissaoTeste, TheSimplifiedRgfPrintsTheStatementsItsTotalsComeFromFirst)
{
    ScriptedInteraction ui;
    ui.no(); // no trajectory
    ctx().UnidadeGestora = QStringLiteral("201001");
    auto e = emissao();
    e.emitir({QStringLiteral("CheckBox17")});
    EXPECT_EQ(ui.messages(), QStringList{kMsgVisualizarAntesSimplificado});
    EXPECT_EQ(ui.questions(), QStringList{kMsgTrajetoria});
    // SetUp() left the RGF totals at zero, so the personnel and restos a pagar statements are
    // printed first and the simplified one last.
    ASSERT_EQ(e.saidas().size(), 3u);
    EXPECT_EQ(e.saidas()[0].titulo, kTituloDespesaPessoal);
    EXPECT_EQ(e.saidas()[1].titulo, kTituloRestosPagarSimplificado);
    EXPECT_EQ(e.saidas()[2].titulo, QStringLiteral("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO DE GESTÃO FISCAL"));
    // With unit 201001 the executive step is the only one that runs; the pension organ is taken
    // from the parameter row.
    EXPECT_EQ(gravado_.passos, QStringList{kPassoAnexoVExecutivo});
    EXPECT_EQ(valoresRGF().OrgaoRPPS, "02001");

    // Both totals left by an earlier print: the statement alone.
    valoresRGF().DespesaTotalPessoalRGF = dinheiro(QStringLiteral("10.00"));
    valoresRGF().DisponibilidadeCaixaRGF = dinheiro(QStringLiteral("20.00"));
    ui.clear();
    e.emitir({QStringLiteral("CheckBox17")});
    // Neither the message nor the trajectory question appears this time, and no answer is scripted
    // for one.
    EXPECT_TRUE(ui.shown().empty());
    ASSERT_EQ(e.saidas().size(), 1u);

    // The personnel item fills the twelve months of the window from AN_INICIO.
    ui.no();
    e.emitir({QStringLiteral("CheckBox11")});
    // The window starts at 04/2020 and counts twelve months: index 8 is December 2020, index 9
    // moves into 2021, and the last is 03/2021. The three checks cover both ends and the last
    // month before the year turns.
    const auto& meses = sessaoRREO().valores().anexoIII.MesesJanelaRCL;
    EXPECT_EQ(meses.front(), "042020");
    EXPECT_EQ(meses[8], "122020");
    EXPECT_EQ(meses.back(), "032021");
}

TEST_F(EmissaoTeste, OpeningZeroesTheHandOverValuesAndRunsTheYearsCurrentNetRevenue)
{
    // Values other than zero are planted first, because SetUp() has already cleared them and a
    // zero afterwards would prove nothing.
    valoresRGF().DespesaTotalPessoalRGF = dinheiro(QStringLiteral("1.00"));
    valoresRGF().DisponibilidadeCaixaRGF = dinheiro(QStringLiteral("1.00"));
    valoresRGF().RestosPagarNaoProcessadosRGF = dinheiro(QStringLiteral("1.00"));
    valoresRGF().TrajetoriaPercentualP1 = dinheiro(QStringLiteral("1.00"));
    sessaoRREO().valores().anexoXII.TotalASPSAnexoXII = dinheiro(QStringLiteral("1.00"));
    sessaoRREO().valores().anexoVI.ResultadoPrimarioAnexoVI = dinheiro(QStringLiteral("1.00"));
    auto e = emissao();
    e.aoAbrir();
    EXPECT_TRUE(valoresRGF().DespesaTotalPessoalRGF.isZero());
    EXPECT_TRUE(valoresRGF().DisponibilidadeCaixaRGF.isZero());
    EXPECT_TRUE(valoresRGF().RestosPagarNaoProcessadosRGF.isZero());
    EXPECT_TRUE(valoresRGF().TrajetoriaPercentualP1.isZero());
    EXPECT_TRUE(sessaoRREO().valores().anexoXII.TotalASPSAnexoXII.isZero());
    // What no opening clears stays.
    EXPECT_EQ(sessaoRREO().valores().anexoVI.ResultadoPrimarioAnexoVI, dinheiro(QStringLiteral("1.00")));
    // Opening runs just the 203 builder, in the edition of the year, and that builder reads the
    // window start already stored in the parameter row.
    const std::vector<std::pair<int, EdicaoRREO>> rcl{{203, EdicaoRREO::E2021}};
    EXPECT_EQ(gravado_.construtores, rcl);
    EXPECT_EQ(gravado_.inicios, QStringList{QStringLiteral("042020")});
}

TEST_F(EmissaoTeste, ThePageFooterIsTheFooterNoteWithTheEmissionTimeWhenAsked)
{
    // A fixed clock lets the whole text be compared. The one-digit hour of data would not matter
    // less: 14:05 shows that the minutes keep their leading zero.
    const QDateTime agora(QDate(2021, 3, 31), QTime(14, 5));
    for (bool dataHora : {false, true}) {
        ctx().ImprimirDataHora = dataHora;
        // The report is prepared in memory and its labels are read by name, with no PDF written. A
        // new one is made in each pass, after the setting has changed.
        TQr_REO_AnexoX_ProjecaoAtuarialRPPS rel(banco());
        rel.frame.relogio = [&] { return agora; };
        const report::Document doc = rel.prepare();
        ASSERT_TRUE(porNome(doc, QStringLiteral("LbRodaPe")));
        EXPECT_EQ(porNome(doc, QStringLiteral("LbRodaPe"))->text,
                  dataHora ? QStringLiteral("Prefeitura Municipal de Teste Data de emissão: 31/03/2021 e hora de "
                                            "emissão: 14:05")
                           : QStringLiteral("Prefeitura Municipal de Teste"));
        // The setting governs the page footer alone: the source line carries date and time in both
        // passes.
        EXPECT_EQ(porNome(doc, QStringLiteral("LBFonte"))->text,
                  QStringLiteral("Sistema: TAVRIN(V7.02.043), Unidade Responsável: Secretaria de Finanças, Data de "
                                 "emissão: 31/03/2021 e hora de emissão: 14:05."));
    }
    EXPECT_EQ(linhaSistemaFiscal(FormaFiscal::RGF, QStringLiteral("7.02.043"), agora),
              QStringLiteral("Sistema: TAVRIN(v7.02.043), Unidade Responsável: Secretaria de Finanças, Data de "
                             "emissão: 31/03/2021 e hora de emissão: 14:05"));
    // Each label takes the characters its field has.
    for (const auto& [inicio, fim, periodo] :
         {std::tuple{"052019", "062019", "Bimestre: 05/2019 - 06/2019"},
          std::tuple{"002021", "012021", "Bimestre: 00/2021 - 01/2021"}, std::tuple{"", "0620", "Bimestre: / - 06/20"}})
        EXPECT_EQ(periodoFiscal(QString::fromLatin1(inicio), QString::fromLatin1(fim)), QString::fromUtf8(periodo))
            << inicio;
    // Acrescenta puts a line break before the note even when the fixed text is empty, and turns
    // "\r\n" into "\n". With Substitui a note takes the place of the fixed text, and without a
    // note the fixed text stays.
    EXPECT_EQ(textoNotaFiscal({}, QStringLiteral("a\r\nb"), NotaEncontrada::Acrescenta), "\na\nb");
    EXPECT_EQ(textoNotaFiscal(kNotaF10, std::nullopt, NotaEncontrada::Substitui), kNotaF10);
    EXPECT_EQ(textoNotaFiscal(kNotaF2, QStringLiteral("x"), NotaEncontrada::Substitui), "x");
}

// The header prints the period saved in the general data, not the one the
// competência would give; without the parameter row, the competência's.
TEST_F(EmissaoTeste, TheHeaderPrintsThePeriodSavedInTheGeneralData)
{
    // January is chosen so that the two sources disagree: the saved period runs from January to
    // February, while the competência alone would end in January.
    ctx().CompetenciaAtual = QStringLiteral("012021");
    banco().execute(QStringLiteral("update TBINFOR_REORGF set BM_INICIO = '012021', BM_FIM = '022021'"));
    // Builds a new report at each call, so each reads the database as it then stands. The text is
    // copied out before the document goes away, and a missing label gives an empty string that
    // fails the comparison.
    const auto periodo = [] {
        TQr_REO_AnexoX_ProjecaoAtuarialRPPS rel(banco());
        const report::Document doc = rel.prepare();
        const report::DrawOp* op = porNome(doc, QStringLiteral("QRLabelBi"));
        return op ? op->text : QString();
    };
    EXPECT_EQ(periodo(), "Bimestre: 01/2021 - 02/2021");
    banco().execute(QStringLiteral("delete from TBINFOR_REORGF"));
    // The start is the month before within the same year, so January gives 00/2021 and not
    // 12/2020.
    EXPECT_EQ(periodo(), "Bimestre: 00/2021 - 01/2021");
    // With the row gone there is no saved period, and the function says so with an empty string
    // instead of working one out.
    EXPECT_EQ(periodoFiscalSalvo(banco(), QStringLiteral("0620")), QString());
}

} // namespace tavrin::test
