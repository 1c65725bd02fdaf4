// The launcher's logic and the commitment and decree lists on the small 2021
// fixture: reports run through the launcher's table, printed as PDF files in
// a temporary folder and read back.
#include "BancoTeste.h"
#include "AnosGeradosTeste.h"

#include "core/Funcoes.h"
#include "db/Query.h"
#include "GeradorAno.h"
#include "office/XlsxReader.h"
#include "reports/LancadorRelatorios.h"
#include "reports/execucao/RelatoriosExecucao.h"
#include "reports/execucao/TQr_Emi_EmpenhosAnulados.h"
#include "reports/execucao/TQr_Emi_Rel_RelacaoDecretos.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagar.h"
#include "shell/Bancos.h"
#include "shell/ConsultasSaldo.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Faixa.h"
#include "shell/TdmRelFinanceiro.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace tavrin::test {

namespace {

const QString kEstorno = QStringLiteral("EMPENHO ESTORNADO");

// Fixture for the tests that need the year database. The helpers below insert rows, run one report
// through the launcher and hand back its files, its text or its laid-out document, so a test only
// compares figures.
class RelatoriosExecucao : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        // liquidacao() inserts rows under codes that start again at 1 in different tests, so what
        // an earlier test left in the table has to go first.
        for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        registrarRelatoriosExecucao();
        // The context outlives a single test and other tests change it, so the values the reports
        // depend on are set again here. December 2021 matches the competência of filtroAno().
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().GruposTrabalhoOperador.clear();
        // QTemporaryDir deletes its folder when destroyed, so the files a report writes last only
        // as long as the test. Read them before it ends.
        pasta = std::make_unique<QTemporaryDir>();
        // No helper reads this member. Holding the pointer keeps the object alive until TearDown
        // releases it.
        rel = TdmRelFinanceiro::criar();
    }
    void TearDown() override { rel.reset(); }

    // The whole of 2021 with competência 12/2021. Group 1 goes with the commitment numbers most
    // tests use: 1000001 divided by 1000000 gives group 1.
    static FiltroExecucao filtroAno(EscopoImpressao escopo = EscopoImpressao::Incorporacoes)
    {
        FiltroExecucao f;
        f.inicio = QDate(2021, 1, 1);
        f.fim = QDate(2021, 12, 31);
        f.competencia = Competencia(12, 2021);
        f.escopo = escopo;
        f.grupoTrabalho = 1;
        return f;
    }

    // Runs the report of `botao` to `destino`; the files written.
    QStringList emitir(const QString& botao, const FiltroExecucao& f, Destino destino = Destino::Pdf,
                       DialogosRelatorio dialogos = {})
    {
        // The competência passed here becomes the end of the file name, as in "_122021.pdf".
        SaidaRelatorio saida(destino, pasta->path(), f.competencia.mmaaaa());
        // The run works on `saida` itself, which is why the list of files can be asked of it once
        // executar() returns.
        ExecucaoRelatorio x{banco(), f, saida, std::move(dialogos)};
        LancadorRelatorios lancador;
        lancador.executar(botao, x);
        return saida.arquivos();
    }
    // PDF text of a run that wrote exactly one file. No file, or more than one, gives an empty
    // string, so a contains() check on a cancelled run fails instead of reading the wrong output.
    QString texto(const QString& botao, const FiltroExecucao& f, DialogosRelatorio dialogos = {})
    {
        const QStringList arquivos = emitir(botao, f, Destino::Pdf, std::move(dialogos));
        return arquivos.size() == 1 ? pdfText(arquivos[0]) : QString();
    }

    // The laid-out document of the report of `botao`, as the output road hands it on.
    report::Document documento(const QString& botao, const FiltroExecucao& f)
    {
        report::Document doc;
        SaidaRelatorio saida(Destino::Pdf, pasta->path(), f.competencia.mmaaaa());
        // Replacing `enviar` catches the report just before output: it is laid out with prepare()
        // and no file is written here. The document keeps the position of each text, which
        // linhaDe() needs and plain PDF text does not offer.
        saida.enviar = [&doc](report::Report& r, Destino, const QString&) { doc = r.prepare(); };
        ExecucaoRelatorio x{banco(), f, saida, {}};
        LancadorRelatorios().executar(botao, x);
        return doc;
    }

    // `codigo` serves as both key and instalment number. The date is the 12th of the month in
    // `mmaa`, always in 2021: "032021" gives 12 March 2021.
    static void liquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, "
                                       "MMAA, DATACAD, OPERADOR) values (:c, :nemp, :c, '2021', :data, :valor, "
                                       "'02001', :mmaa, :data, '1')"),
                        {{"c", codigo},
                         {"nemp", nemp},
                         {"data", QDate(2021, mmaa.left(2).toInt(), 12)},
                         {"valor", dinheiro(valor)},
                         {"mmaa", mmaa}});
    }
    // A budget payment (tpl 1) or its reversal (tpl 2) of `nemp`, gross `valor`.
    static void pagamento(int codigo, int nemp, const QString& valor, int tpl, const QString& mmaa)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 1;
        c.dc = QStringLiteral("-");
        // The amount is positive for a reversal too, and the sign stays "-". Only this type tells
        // the two apart: 100,00 with type 1 and 40,00 with type 2 leave 60,00 paid.
        c.tpLancamento = tpl;
        c.valor = valor;
        c.vlEmp = valor;
        c.nemp = nemp;
        c.mmaa = mmaa;
        // The 20th of the month, so a payment falls after a liquidation of the same month, which
        // liquidacao() dates on the 12th.
        c.data = QDate(2021, mmaa.left(2).toInt(), 20);
        caixa(c);
    }
    // One line of a decree. Calls with the same `numero` add lines to the same decree. Date, órgão
    // and source are fixed, and the SF and OC amounts are zero, so only EA and AD can differ
    // between lines.
    static void decreto(const QString& numero, const QString& tipo, const QString& ndesp, const QString& valor,
                        const QString& ea, const QString& ad)
    {
        banco().execute(
            QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) "
                           "values (:numero, '2021', '2021-04-05', '02001', '04', '122', '0002', '2001', :ndesp, "
                           "'001', :tipo, :valor, 0, :ea, :ad, 0, '042021', '2021-04-05', '1', '52998224725')"),
            {{"numero", numero},
             {"ndesp", ndesp},
             {"tipo", tipo},
             {"valor", dinheiro(valor)},
             {"ea", dinheiro(ea)},
             {"ad", dinheiro(ad)}});
    }

    std::unique_ptr<QTemporaryDir> pasta;
    std::shared_ptr<TdmRelFinanceiro> rel;
};

// The texts printed on the line of the first text that contains `parte`, left to right.
QString linhaDe(const report::Document& doc, const QString& parte)
{
    // Pages are searched in order and the first one holding the text decides. Later pages with the
    // same text are not looked at.
    for (const report::Page& p : doc.pages) {
        const report::DrawOp* achado = p.findText(parte);
        if (!achado)
            continue;
        // These pointers refer to operations inside `doc`, so they are good only while the
        // caller's document exists.
        std::vector<const report::DrawOp*> linha;
        // Two texts count as one printed line when their tops differ by less than 0.5, so small
        // differences in position do not split a line.
        for (const report::DrawOp& op : p.ops)
            if (op.kind == report::DrawOp::Kind::Text && qAbs(op.rect.top() - achado->rect.top()) < 0.5)
                linha.push_back(&op);
        // Operations are stored in drawing order, which need not be the reading order. Sorting by
        // the left edge puts the columns in the order the expected strings are written in.
        std::sort(linha.begin(), linha.end(),
                  [](const report::DrawOp* a, const report::DrawOp* b) { return a->rect.left() < b->rect.left(); });
        QStringList textos;
        // Trimming removes padding inside each text, so exactly one blank separates two columns in
        // the joined string.
        for (const report::DrawOp* op : linha)
            textos << op->text.trimmed();
        return textos.join(QLatin1Char(' '));
    }
    // A text found on no page gives an empty line, which fails any comparison with a printed one.
    return {};
}

} // namespace

// A plain test without the database fixture: it only reads and changes the launcher and the shared
// context.
TEST(LancadorRelatorios, CompetenciaListPeriodAndRestoreOnClose)
{
    // Set before the launcher is built, because its list, index and label are all expected to
    // reflect this competência, and fechar() must bring it back.
    ctx().CompetenciaAtual = QStringLiteral("122021");
    LancadorRelatorios l;
    QStringList esperadas;
    // Two digits for the month, padded with zero: month 1 gives "012021" and month 12 gives
    // "122021".
    for (int m = 1; m <= 12; ++m)
        esperadas << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + QStringLiteral("2021");
    EXPECT_EQ(l.competencias(), esperadas);
    // The index counts from 0, so December is 11.
    EXPECT_EQ(l.indiceCompetenciaAtual(), 11);
    EXPECT_EQ(l.rotuloCompetencia(), QStringLiteral("12/2021"));
    // The last day must follow the calendar: February ends on the 29th in 2020, a leap year, and
    // on the 28th in 2021.
    const struct {
        Competencia c;
        QDate primeiro, ultimo;
    } casos[] = {{{12, 2021}, {2021, 12, 1}, {2021, 12, 31}},
                 {{2, 2020}, {2020, 2, 1}, {2020, 2, 29}},
                 {{2, 2021}, {2021, 2, 1}, {2021, 2, 28}}};
    for (const auto& c : casos) {
        const auto [a, b] = LancadorRelatorios::periodoDaCompetencia(c.c);
        EXPECT_EQ(a, c.primeiro);
        EXPECT_EQ(b, c.ultimo);
    }
    // Choosing a competência changes the shared context at once, while the label keeps the one the
    // launcher was opened with. fechar() then undoes the change.
    l.escolherCompetencia(QStringLiteral("032021"));
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("032021"));
    EXPECT_EQ(l.rotuloCompetencia(), QStringLiteral("12/2021"));
    // Switched on by hand so that the check after fechar() can show that closing switches it off
    // again.
    ctx().ImprimirDataHora = true;
    l.fechar();
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("122021"));
    EXPECT_FALSE(ctx().ImprimirDataHora);

    // Two digits are refused and four accepted. An empty year is valid as well, so leaving the
    // field blank is no error.
    EXPECT_FALSE(anoFiltroValido(QStringLiteral("21")));
    EXPECT_TRUE(anoFiltroValido(QStringLiteral("2019")));
    EXPECT_TRUE(anoFiltroValido(QString()));
    EXPECT_EQ(LancadorRelatorios::modoPesquisaConta({QStringLiteral("RadioButton41")}), QStringLiteral("1"));
    EXPECT_EQ(LancadorRelatorios::modoPesquisaConta({QStringLiteral("RadioButton37")}), QStringLiteral("2"));
}

TEST_F(RelatoriosExecucao, GroupScopeKeepsTheGroupsBlockAndAccounts)
{
    // The four numbers sit on both sides of the limits of group 3. The block runs from 3000001 to
    // 3999999 with both ends included, so 3000000 and 4000000 must drop out.
    for (int nemp : {3000000, 3000001, 3999999, 4000000})
        empenho(nemp, QStringLiteral("10.00"), QStringLiteral("012021"));
    FiltroExecucao f = filtroAno(EscopoImpressao::GrupoTrabalho);
    f.grupoTrabalho = 3;
    db::Params p;
    // The condition comes back as SQL text to be appended after "where 1 = 1", and the values it
    // refers to are put in `p`. Text and parameters must reach the query together.
    const QString cond =
        condicaoEscopo(f, ColunasEscopo::deEmpenho(QStringLiteral("NEMP"), QStringLiteral("ORGAO")), p);
    QList<int> achados;
    db::Query q(banco());
    q.setSql(QStringLiteral("select NEMP from TBEMPENHO where 1 = 1") + cond + QStringLiteral(" order by NEMP"));
    q.bind(p);
    q.open();
    for (const auto& r : q.rows())
        achados << r[0].asInt();
    EXPECT_EQ(achados, (QList<int>{3000001, 3999999}));

    // Each condition gets its own parameter map, so values bound for one query do not turn up in
    // another.
    db::Params pc;
    const QString condConta = condicaoEscopo(f, ColunasEscopo::deConta(QStringLiteral("CODIGO")), pc);
    // list() joins the codes it finds with commas, so the bare "30" shows that this account and no
    // other belongs to group 3.
    EXPECT_EQ(
        banco().value(QStringLiteral("select list(CODIGO) from TBPCONTAS where 1 = 1") + condConta, pc).asString(),
        QStringLiteral("30"));
    // UG: every group but the incorporated body's (group 4, account 40).
    f.escopo = EscopoImpressao::UG;
    db::Params pu;
    const QString condUG = condicaoEscopo(f, ColunasEscopo::deConta(QStringLiteral("CODIGO")), pu);
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBPCONTAS where CODIGO = 40") + condUG, pu).asInt(),
              0);
    // Filter 01 with its counterpart column, and a code that is not a number.
    f.escopo = EscopoImpressao::Incorporacoes;
    // The first value must find the one default cash row. The second, pasted into the SQL as
    // typed, would make the condition true for every row, so the expected 0 shows that it is
    // handled as a value.
    for (const auto& [conta, esperado] :
         {std::pair{QStringLiteral("10"), 1}, std::pair{QStringLiteral("1' or '1'='1"), 0}}) {
        f.conta = conta;
        Caixa c;
        // The table is emptied in each round so that it holds exactly one row, and the count can
        // only be 0 or 1.
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        caixa(c);
        db::Params pf;
        const QString condF = condicaoEscopo(
            f, ColunasEscopo::deConta(QStringLiteral("CODCONTA"), QStringLiteral("CODCONTA"), QStringLiteral("CHAVE")),
            pf);
        EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBCAIXA where 1 = 1") + condF, pf).asInt(),
                  esperado);
    }
}

TEST_F(RelatoriosExecucao, TypedProcurementModalityFindsNothingAndBreaksNothing)
{
    empenho(1000001, QStringLiteral("10.00"), QStringLiteral("012021"));
    banco().execute(QStringLiteral("update TBEMPENHO set NUMEROLICI = '000012021', TPLICI = '09'"));
    // Three modalities against a commitment stored with "09": the right one, then "0'", whose open
    // quote would break a statement it was pasted into, and last a text that would make the
    // condition true for every row.
    for (const auto& [modalidade, esperado] :
         {std::pair{QStringLiteral("09"), 1}, std::pair{QStringLiteral("0' or '1'='1").left(2), 0},
          std::pair{QStringLiteral("0' or '1'='1"), 0}}) {
        FiltroExecucao f = filtroAno();
        f.numeroLicitacao = QStringLiteral("000012021");
        f.modalidadeLicitacao = modalidade;
        db::Params p;
        const QString cond = condicaoLicitacao(f, QStringLiteral("e"), p);
        EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBEMPENHO e where 1 = 1") + cond, p).asInt(),
                  esperado)
            << modalidade.toStdString();
    }
}

TEST_F(RelatoriosExecucao, EmptySelectionPrintsTheNoMovementPageUnderTheTitle)
{
    // Takes the place of the user's dialogs. It also records the messages shown, which the last
    // check of this test reads.
    ScriptedInteraction ui;
    // No annulment exists in this test, yet the run must still produce one file.
    const QStringList arquivos = emitir(QStringLiteral("RadioButton19"), filtroAno());
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_EQ(QFileInfo(arquivos[0]).fileName(), QStringLiteral("RELAÇÃO DE EMPENHOS ANULADOS_122021.pdf"));
    const QString t = pdfText(arquivos[0]);
    EXPECT_TRUE(t.contains(kTituloEmpenhosAnulados));
    EXPECT_TRUE(t.contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
    // A title with a period: the file name LimparNomeArquivo makes, then the competência.
    const QString nome = arquivoRelatorio(QStringLiteral("/saida"), QStringLiteral("RECEITAS 01/05/2021: 31/05/2021"),
                                          QStringLiteral("052021"), Destino::Pdf);
    EXPECT_EQ(nome, QStringLiteral("/saida/") + LimparNomeArquivo(QStringLiteral("RECEITAS 01/05/2021: 31/05/2021")) +
                        QStringLiteral("_052021.pdf"));
    // The title holds a colon after the first date, a character Windows does not allow in a file
    // name, so it must be gone after cleaning.
    EXPECT_FALSE(QFileInfo(nome).fileName().contains(QLatin1Char(':')));
    EXPECT_TRUE(arquivoRelatorio(QStringLiteral("/s"), QStringLiteral("T"), QStringLiteral("052021"), Destino::Excel)
                    .endsWith(QStringLiteral("T_052021.xlsx")));
    // A report not built yet says so and writes nothing.
    EXPECT_TRUE(emitir(QStringLiteral("RadioButton1"), filtroAno()).isEmpty());
    EXPECT_EQ(ui.messages().last(), kMsgRotinaIndisponivel);
}

TEST_F(RelatoriosExecucao, CommitmentListPaidNetOfReversalsFieldFilterAndOrgaoTotals)
{
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("032021"));
    empenho(1000002, QStringLiteral("250.00"), QStringLiteral("042021"), QStringLiteral("3190110000"));
    empenho(1000003, QStringLiteral("300.00"), QStringLiteral("052021"));
    // Moving one commitment to a second órgão gives the report two groups to total: 1.000,00 +
    // 250,00 = 1.250,00 for 02001 and 300,00 for 03001.
    banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = '03001' where NEMP = 1000003"));
    // Paid is the payment less its reversal, 100,00 − 40,00 = 60,00, which leaves 1.000,00 − 60,00
    // = 940,00 of this commitment.
    pagamento(1, 1000001, QStringLiteral("100.00"), 1, QStringLiteral("042021"));
    pagamento(2, 1000001, QStringLiteral("40.00"), 2, QStringLiteral("052021"));
    {
        ScriptedInteraction ui;
        // Answers are queued in the order the run asks for them: "no" to the question about a
        // filter, then "1" for the list's order.
        ui.no().type(QStringLiteral("1"));
        const QString t = pdfTextoPlano(texto(QStringLiteral("RadioButton32"), filtroAno()));
        EXPECT_EQ(ui.questions(), QStringList{kMsgEspecificarFiltro});
        EXPECT_TRUE(t.contains(kTituloRelacaoEmpenhos));
        EXPECT_TRUE(t.contains(QStringLiteral("60,00"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("940,00")));
        // Each órgão's committed total is the SQL sum of its commitments of the period.
        for (const QString orgao : {QStringLiteral("02001"), QStringLiteral("03001")}) {
            const Currency soma = banco()
                                      .value(QStringLiteral("select sum(VALOR) from TBEMPENHO where ORGAO = :o and "
                                                            "DATA between '2021-01-01' and '2021-12-31'"),
                                             {{"o", orgao}})
                                      .asCurrency();
            EXPECT_TRUE(t.contains(QStringLiteral("Orgão ") + orgao)) << orgao.toStdString();
            EXPECT_TRUE(t.contains(soma.format(u"#,##0.00"))) << orgao.toStdString();
        }
        // Grand total over both órgãos: 1.000,00 + 250,00 + 300,00.
        EXPECT_TRUE(t.contains(QStringLiteral("1.550,00")));
    }
    {
        // "N. Desp" 339030: only the commitments whose NDESP begins with it.
        ScriptedInteraction ui;
        // "Yes" to the filter question makes the launcher call `escolherCampo`. Commitment 1000002
        // was created with NDESP 3190110000, so the prefix leaves it out.
        ui.yes().type(QStringLiteral("1"));
        DialogosRelatorio d;
        d.escolherCampo = [] { return filtroDaSelecao(5, QStringLiteral("339030")); };
        const QString t = texto(QStringLiteral("RadioButton32"), filtroAno(), d);
        EXPECT_TRUE(t.contains(QStringLiteral("1000001")));
        EXPECT_FALSE(t.contains(QStringLiteral("1000002")));
    }
    {
        // An order outside the list is asked again; Cancel ends the run without output.
        ScriptedInteraction ui;
        // "5" and "x" are each refused and the third prompt is cancelled, hence three prompts and
        // no file.
        ui.no().type(QStringLiteral("5")).type(QStringLiteral("x")).cancel();
        EXPECT_TRUE(emitir(QStringLiteral("RadioButton32"), filtroAno()).isEmpty());
        EXPECT_EQ(ui.prompts().size(), 3);
    }
    {
        // Order 3, creditor filter: the picked creditor only; giving up the choice prints nothing.
        ScriptedInteraction ui;
        // The creditor question takes a small "s" here and a capital "S" below. Both lead to the
        // choice of creditors.
        ui.no().type(QStringLiteral("3")).type(QStringLiteral("s"));
        DialogosRelatorio d;
        d.escolherCredores = [] { return std::optional<QStringList>(QStringList{QStringLiteral("11222333000181")}); };
        const QString t = texto(QStringLiteral("RadioButton32"), filtroAno(), d);
        EXPECT_TRUE(t.contains(kTituloRelacaoEmpenhosFornecedor));
        EXPECT_TRUE(t.contains(QStringLiteral("1000003")));
        ui.no().type(QStringLiteral("3")).type(QStringLiteral("S"));
        // An empty optional means the choice was given up, which differs from an optional holding
        // a list: the run ends without a file.
        d.escolherCredores = [] { return std::optional<QStringList>(); };
        EXPECT_TRUE(emitir(QStringLiteral("RadioButton32"), filtroAno(), Destino::Pdf, d).isEmpty());
    }
}

TEST_F(RelatoriosExecucao, CommitmentsToPaySplitProcessedAndMatchTheBalanceFunction)
{
    // 1.000,00 − 200,00 annulled, 800,00 paid, 100,00 reversed, liquidated 500,00.
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("022021"));
    anulacao(1, 1000001, QStringLiteral("200.00"), QStringLiteral("062021"));
    liquidacao(1, 1000001, QStringLiteral("800.00"), QStringLiteral("032021"));
    pagamento(1, 1000001, QStringLiteral("800.00"), 1, QStringLiteral("042021"));
    pagamento(2, 1000001, QStringLiteral("100.00"), 2, QStringLiteral("052021"));
    // 800,00 liquidated 500,00 and paid 300,00.
    empenho(1000002, QStringLiteral("800.00"), QStringLiteral("022021"));
    liquidacao(2, 1000002, QStringLiteral("500.00"), QStringLiteral("032021"));
    pagamento(3, 1000002, QStringLiteral("300.00"), 1, QStringLiteral("042021"));
    {
        ScriptedInteraction ui;
        // "4" asks for all commitment types, and "no" answers the question that follows.
        ui.type(QStringLiteral("4")).no();
        const QString t = pdfTextoPlano(texto(QStringLiteral("RadioButton21"), filtroAno()));
        EXPECT_TRUE(t.contains(QStringLiteral("Processado")));
        EXPECT_TRUE(t.contains(QStringLiteral("Ordinário")));
        // Each run uses up its answers, so the same pair is queued again for the second run, this
        // time for the layout.
        ui.type(QStringLiteral("4")).no();
        const report::Document doc = documento(QStringLiteral("RadioButton21"), filtroAno());
        // Empenhado (Emp - Anu), Liquidado, Pago, Processado, Não Processado.
        EXPECT_TRUE(
            linhaDe(doc, QStringLiteral("1000001")).endsWith(QStringLiteral("800,00 800,00 700,00 100,00 0,00")))
            << linhaDe(doc, QStringLiteral("1000001")).toStdString();
        // Processed 500,00 − 300,00 = 200,00 and not processed 800,00 − 500,00 = 300,00. Together
        // they are the 500,00 still to pay.
        EXPECT_TRUE(
            linhaDe(doc, QStringLiteral("1000002")).endsWith(QStringLiteral("800,00 500,00 300,00 200,00 300,00")))
            << linhaDe(doc, QStringLiteral("1000002")).toStdString();
    }
    // Without the reversal the first is fully paid: hidden in rows 01 and 02, listed in row 03.
    banco().execute(QStringLiteral("delete from TBCAIXA where CODIGO = 2"));
    {
        ScriptedInteraction ui;
        ui.type(QStringLiteral("4")).no();
        EXPECT_FALSE(texto(QStringLiteral("RadioButton21"), filtroAno()).contains(QStringLiteral("1000001")));
        // This row asks for the type only, so a single answer is queued.
        ui.type(QStringLiteral("4"));
        EXPECT_FALSE(texto(QStringLiteral("RadioButton22"), filtroAno()).contains(QStringLiteral("1000001")));
        // Every commitment gets goal type "0", so that the goal chosen in the prompt below selects
        // them.
        banco().execute(QStringLiteral("update TBEMPENHO set TPMETA = '0'"));
        // Drops queued answers and recorded prompts, so that the count of five further down covers
        // this run alone.
        ui.clear();
        // "3" and the empty text are refused before "1" is taken for the first prompt. "12" is
        // refused before "0" is taken for the second.
        ui.type(QStringLiteral("3"))
            .type(QStringLiteral(""))
            .type(QStringLiteral("1"))
            .type(QStringLiteral("12"))
            .type(QStringLiteral("0"));
        const QString t = pdfTextoPlano(texto(QStringLiteral("RadioButton20"), filtroAno()));
        EXPECT_TRUE(t.contains(QStringLiteral("1000001")));
        EXPECT_TRUE(t.contains(kTituloEmpenhosMeta + QStringLiteral(" (0 - Despesas Covid (PFEC-Art. 5º, I))")))
            << t.toStdString();
        EXPECT_EQ(ui.prompts().size(), 5); // "3" and "" asked again, and so "12"
    }
    // Grouped by creditor: the creditor line of a person shows the CPF from the fourth character.
    banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                                   "values (2, 'MARIA DA SILVA', '1', '012021', '2021-01-02', '00052998224725', '1')"));
    // The stored number has 14 characters. Without its first three zeros, 00052998224725 becomes
    // 52998224725 and prints as 529.982.247-25.
    banco().execute(QStringLiteral("update TBEMPENHO set FORNECEDOR = '00052998224725' where NEMP = 1000002"));
    ScriptedInteraction ui;
    // "2" groups by creditor and "0" picks the goal type set above.
    ui.type(QStringLiteral("2")).type(QStringLiteral("0"));
    const report::Document doc = documento(QStringLiteral("RadioButton20"), filtroAno());
    EXPECT_EQ(linhaDe(doc, QStringLiteral("C.P.F: ")), QStringLiteral("C.P.F: 529.982.247-25 - MARIA DA SILVA"));
    EXPECT_EQ(linhaDe(doc, QStringLiteral("C.N.P.J: ")),
              QStringLiteral("C.N.P.J: 11.222.333/0001-81 - O'BRIEN COMERCIO LTDA"));
    // An unknown type code gives an empty text, not an error.
    EXPECT_EQ(tipoEmpenhoTexto(QStringLiteral("7")), QString());
    // The type prompt: 1 to 3 a type, 4 or no number all types, another whole number no answer.
    EXPECT_EQ(tipoEmpenhoDaResposta(QStringLiteral("2")), std::optional<std::optional<QString>>(QStringLiteral("2")));
    EXPECT_EQ(tipoEmpenhoDaResposta(QStringLiteral("4")), std::make_optional(std::optional<QString>()));
    EXPECT_EQ(tipoEmpenhoDaResposta(QStringLiteral("x")), std::make_optional(std::optional<QString>()));
    EXPECT_FALSE(tipoEmpenhoDaResposta(QStringLiteral("5")).has_value());
    // The same answer "0" that adds a suffix to the title for 2021 gives neither suffix nor goal
    // type for 2019.
    EXPECT_TRUE(metaDaResposta(QStringLiteral("0"), 2019)->sufixo.isEmpty());
    EXPECT_FALSE(metaDaResposta(QStringLiteral("0"), 2019)->tipoMeta.has_value());
}

// Compares two separate calculations of the same amount: the total the report adds up from its
// rows and the result of CalcularEmpenhosAPagar().
TEST_F(RelatoriosExecucao, ToPayGrandTotalEqualsTheBalanceFunction)
{
    // The text "0" means that no row of that kind is inserted. Counting every movement, the
    // commitments leave 550,00, 0,00, 70,00 and 1.500,00 to pay; the first is 1.000,00 − 200,00 −
    // 300,00 + 50,00.
    const struct {
        int nemp;
        const char *valor, *anulado, *pago, *estorno, *mmaa;
    } empenhos[] = {{1000001, "1000.00", "200.00", "300.00", "50.00", "022021"},
                    {1000002, "480.15", "0", "480.15", "0", "032021"},
                    {1000003, "75.40", "5.40", "0", "0", "042021"},
                    {1000004, "2500.00", "0", "1200.00", "200.00", "052021"}};
    // Payments use codigo × 10 and reversals codigo × 10 + 1, so the first commitment gets 10 and
    // 11 and the fourth 40 and 41. The codes in the cash table never meet.
    int codigo = 1;
    for (const auto& e : empenhos) {
        empenho(e.nemp, QString::fromLatin1(e.valor), QString::fromLatin1(e.mmaa));
        if (QString::fromLatin1(e.anulado) != QLatin1String("0"))
            anulacao(codigo, e.nemp, QString::fromLatin1(e.anulado), QStringLiteral("062021"));
        if (QString::fromLatin1(e.pago) != QLatin1String("0"))
            pagamento(codigo * 10, e.nemp, QString::fromLatin1(e.pago), 1, QStringLiteral("062021"));
        if (QString::fromLatin1(e.estorno) != QLatin1String("0"))
            pagamento(codigo * 10 + 1, e.nemp, QString::fromLatin1(e.estorno), 2, QStringLiteral("072021"));
        ++codigo;
    }
    for (const auto escopo : {EscopoImpressao::Incorporacoes, EscopoImpressao::GrupoTrabalho}) {
        // Payments are entered in June and reversals in July, so 062021 ends before the reversals
        // and 122021 after them.
        for (const QString comp : {QStringLiteral("062021"), QStringLiteral("122021")}) {
            const auto c = *Competencia::deMMAAAA(comp);
            FiltroExecucao f = filtroAno(escopo);
            f.competencia = c;
            f.fim = c.ultimoDia();
            SelecaoEmpenhosAPagar s;
            s.inicio = f.inicio;
            s.fim = f.fim;
            s.competencia = comp;
            s.escopo = escopo;
            s.grupoTrabalho = 1;
            // The layout is filled without the launcher, so no prompt is involved. Rows are set
            // first, prepare() comes next, and the grand total is read last.
            TQr_Emi_RelacaoDosEmpenhosAPagar layout(false, false);
            layout.setRows(consultaEmpenhosAPagar(banco(), s));
            layout.prepare();
            const auto& t = layout.totalGeral();
            // The balance function receives only competência and scope. The group comes from the
            // context and must be the one given to the selection above.
            ctx().GrupoTrabalho = 1;
            // Columns 3 and 4, counted from 0, are processed and not processed. Their sum is
            // everything still to pay.
            EXPECT_EQ(t[3] + t[4], CalcularEmpenhosAPagar(comp, int(escopo))) << comp.toStdString();
        }
    }
}

TEST_F(RelatoriosExecucao, AnnulledCommitmentsCountEachCommitmentOnce)
{
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("022021"));
    anulacao(1, 1000001, QStringLiteral("100.00"), QStringLiteral("062021"));
    anulacao(2, 1000001, QStringLiteral("200.00"), QStringLiteral("062021"));
    // Gives the second annulment a date of its own, so the commitment appears with two separate
    // annulments.
    banco().execute(QStringLiteral("update TBESTORNOEMP set DATA = '2021-06-02' where CODIGO = 2"));
    pagamento(1, 1000001, QStringLiteral("150.00"), 1, QStringLiteral("032021"));
    ScriptedInteraction ui;
    const QString bruto = texto(QStringLiteral("RadioButton19"), filtroAno());
    const QString t = pdfTextoPlano(bruto);
    // Each annulment line subtracts its own amount only: 1.000,00 − 100,00 = 900,00 and 1.000,00 −
    // 200,00 = 800,00. A running balance would show 700,00 on the second line.
    EXPECT_TRUE(t.contains(QStringLiteral("900,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("800,00")));
    // Órgão: committed 1.000,00 once, annulled 300,00, balance 700,00, paid 150,00 once, to pay 550,00.
    EXPECT_TRUE(t.contains(QStringLiteral("Total do Orgão - R$ 1.000,00 300,00 700,00 150,00 550,00")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("COMPETÊNCIA: 12/2021")));
    // The órgão line begins with two blanks.
    SelecaoEmpenhosAnulados s{QDate(2021, 1, 1), QDate(2021, 12, 31), QStringLiteral("122021"),
                              EscopoImpressao::Incorporacoes, 1};
    TQr_Emi_EmpenhosAnulados layout(false);
    layout.setRows(consultaEmpenhosAnulados(banco(), s));
    const report::Document doc = layout.prepare();
    // The raw text of the drawing operation is read here because linhaDe() trims each text and
    // would lose the leading blanks.
    const report::DrawOp* linha = doc.pages[0].findText(QStringLiteral("02001 - "));
    // Stops the test when the line is not found, before the pointer is used.
    ASSERT_NE(linha, nullptr);
    EXPECT_TRUE(linha->text.startsWith(QStringLiteral("  02001 - SECRETARIA")));
    // The commitment has two annulment lines but enters the grand total once: 1.000,00, not
    // 2.000,00.
    EXPECT_EQ(layout.totalGeral()[0], dinheiro(QStringLiteral("1000.00")));
}

TEST_F(RelatoriosExecucao, DecreeTotalsByKindAndSource)
{
    // Decree 0012 has two lines: a supplement of 1.000,00, covered by 400,00 of EA and 600,00 of
    // AD, and the annulment of 600,00 that supplies the AD part.
    decreto(QStringLiteral("0012"), QStringLiteral("S"), QStringLiteral("3390300000"), QStringLiteral("1000.00"),
            QStringLiteral("400.00"), QStringLiteral("600.00"));
    decreto(QStringLiteral("0012"), QStringLiteral("A"), QStringLiteral("3190110000"), QStringLiteral("600.00"),
            QStringLiteral("0"), QStringLiteral("600.00"));
    // A kind outside S, E, X, A: blank, and in no kind total.
    decreto(QStringLiteral("0013"), QStringLiteral("Z"), QStringLiteral("3390300000"), QStringLiteral("77.00"),
            QStringLiteral("0"), QStringLiteral("0"));
    ScriptedInteraction ui;
    const QString t = pdfTextoPlano(texto(QStringLiteral("RadioButton42"), filtroAno()));
    EXPECT_TRUE(t.contains(kTituloDecretos));
    EXPECT_TRUE(t.contains(QStringLiteral("PERÍODO: 01/01/2021 até 31/12/2021")));
    const report::Document doc = documento(QStringLiteral("RadioButton42"), filtroAno());
    // Total, then SF, EA, AD (the annulment line's 600,00 not added), OC.
    EXPECT_EQ(linhaDe(doc, QStringLiteral("Total do Decreto (0012/2021) R$")),
              QStringLiteral("Total do Decreto (0012/2021) R$ 1.000,00 0,00 400,00 600,00 0,00"));
    // The only line of decree 0013 has kind Z, so its 77,00 reaches neither the decree's total nor
    // the grand total.
    EXPECT_EQ(linhaDe(doc, QStringLiteral("Total do Decreto (0013/2021) R$")),
              QStringLiteral("Total do Decreto (0013/2021) R$ 0,00 0,00 0,00 0,00 0,00"));
    EXPECT_EQ(linhaDe(doc, QStringLiteral("Total Geral dos Decretos R$")),
              QStringLiteral("Total Geral dos Decretos R$ 1.000,00 0,00 400,00 600,00 0,00"));
    // The text searched for is the last label on its line. linhaDe() returns the whole line from
    // the left, so all four kind totals are checked at once.
    EXPECT_EQ(linhaDe(doc, QStringLiteral("Total da Anulação R$")),
              QStringLiteral("Total da Suplementação R$ 1.000,00 Total do Especial R$ 0,00 Total do Extraordinario R$ "
                             "0,00 Total da Anulação R$ 600,00"));
    EXPECT_TRUE(linhaDe(doc, QStringLiteral("3390300000.001")).contains(QStringLiteral("Suplementação")));
    EXPECT_EQ(tipoDecretoTexto(QStringLiteral("Z")), QString());
}

TEST_F(RelatoriosExecucao, PageCountThroughThePagePattern)
{
    decreto(QStringLiteral("0001"), QStringLiteral("S"), QStringLiteral("3390300000"), QStringLiteral("10.00"),
            QStringLiteral("10.00"), QStringLiteral("0"));
    const SelecaoDecretos s{QDate(2021, 1, 1), QDate(2021, 12, 31), EscopoImpressao::Incorporacoes, 1};
    for (const bool comTotal : {false, true}) {
        report::Document doc;
        SaidaRelatorio saida(Destino::Pdf, pasta->path(), QStringLiteral("122021"));
        saida.enviar = [&doc](report::Report& r, Destino, const QString&) { doc = r.prepare(); };
        // Called on the output object directly, because the last argument, which asks for the
        // total number of pages, is what this test varies.
        saida.emitir(
            kTituloDecretos, {}, consultaDecretos(banco(), s),
            [] { return std::make_unique<TQr_Emi_Rel_RelacaoDecretos>(); }, {}, comTotal);
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_NE(doc.pages[0].findText(comTotal ? QStringLiteral("Página: 1/1") : QStringLiteral("Página: 1")),
                  nullptr);
        // findText() looks for a part of the text, so "Página: 1" is also found in "Página: 1/1".
        // This second check tells the two patterns apart: the total must be there only when it was
        // asked for.
        EXPECT_EQ(doc.pages[0].findText(QStringLiteral("Página: 1/1")) != nullptr, comTotal);
    }
}

TEST_F(RelatoriosExecucao, ToPayAsSpreadsheetAndRtf)
{
    // 1.234,56 committed, 1.000,00 liquidated and 400,00 paid: 234,56 is not processed, an amount
    // with cents that is easy to find in each format.
    empenho(1000001, QStringLiteral("1234.56"), QStringLiteral("022021"));
    liquidacao(1, 1000001, QStringLiteral("1000.00"), QStringLiteral("032021"));
    pagamento(1, 1000001, QStringLiteral("400.00"), 1, QStringLiteral("042021"));
    ScriptedInteraction ui;
    ui.type(QStringLiteral("4")).no();
    const QString pdf = pdfTextoPlano(texto(QStringLiteral("RadioButton21"), filtroAno()));
    // Every run takes its answers from the queue again, so they are repeated before each output
    // format.
    ui.type(QStringLiteral("4")).no();
    const QStringList xlsx = emitir(QStringLiteral("RadioButton21"), filtroAno(), Destino::Excel);
    ASSERT_EQ(xlsx.size(), 1);
    EXPECT_TRUE(xlsx[0].endsWith(QStringLiteral("_122021.xlsx")));
    const office::Workbook wb = office::Workbook::open(xlsx[0]);
    const office::Sheet& s = wb.sheet(0);
    QStringList numeros;
    // Rows and columns are counted from 1. The first 40 columns of each row are read.
    for (int r = 1; r <= s.lastRow(); ++r)
        for (int c = 1; c <= 40; ++c) {
            bool ok = false;
            const double v = s.text(r, c).toDouble(&ok);
            // A decimal point is required so that whole numbers, such as a commitment number, are
            // not taken for amounts. The value is rounded to cents and printed the way the PDF
            // does: 1234.56 becomes 123456 cents and then "1.234,56".
            if (ok && s.text(r, c).contains(QLatin1Char('.')))
                numeros << Currency::fromCents(qRound64(v * 100)).format(u"#,##0.00");
        }
    EXPECT_TRUE(numeros.contains(QStringLiteral("1.234,56"))) << numeros.join(' ').toStdString();
    EXPECT_TRUE(numeros.contains(QStringLiteral("234,56")));
    // Each amount in the spreadsheet must also stand in the PDF, so the two outputs cannot differ
    // in a figure.
    for (const QString& n : numeros)
        EXPECT_TRUE(pdf.contains(n)) << n.toStdString();
    ui.type(QStringLiteral("4")).no();
    const QStringList rtf = emitir(QStringLiteral("RadioButton21"), filtroAno(), Destino::Rtf);
    ASSERT_EQ(rtf.size(), 1);
    QFile f(rtf[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The texts searched for have no accents, so reading the bytes as Latin-1 is enough, whatever
    // way RTF writes accented letters.
    const QString conteudo = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(conteudo.contains(QStringLiteral("EMPENHOS A PAGAR POR UNIDADE")));
    EXPECT_TRUE(conteudo.contains(QStringLiteral("234,56")));
}

} // namespace tavrin::test

// On a generated small year (annulments, liquidations, payments and their
// reversals of every kind): the to-pay grand total of the commitments of the
// year up to each competência equals the balance function's, in every scope.
namespace tavrin::test {

// One generated database serves the whole suite. It is created once before the first test, so a
// test that changes its rows changes them for the tests after it.
class AnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        // BancoAno() is shared by the whole program and may still be open on another suite's file.
        // It has to be closed before the generated one is opened.
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano.fdb"), gerador::ParametrosGeracao::pequeno(7));
    }
    static void TearDownTestSuite()
    {
        // The database file lies inside the temporary folder, so the connection is closed before
        // the folder is removed.
        BancoAno().disconnect();
        pasta_.reset();
    }
    // Static because the suite's set-up and tear-down run without a fixture object.
    static std::unique_ptr<TempProgramFolder> pasta_;
};

std::unique_ptr<TempProgramFolder> AnoGerado::pasta_;

TEST_F(AnoGerado, ToPayGrandTotalEqualsTheBalanceFunctionEveryMonthAndScope)
{
    auto rel = TdmRelFinanceiro::criar();
    // Whole-number division takes the group from the smallest commitment number: 3000001 / 1000000
    // = 3. This way the group is one that does have commitments in the generated data.
    const int grupo = int(BancoAno().value(QStringLiteral("select min(NEMP) from TBEMPENHO")).asInteger() / 1000000);
    ASSERT_GT(grupo, 0);
    // Must equal the group put in each selection below, since the balance function takes it from
    // the context.
    ctx().GrupoTrabalho = grupo;
    int comTotal = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        const Competencia c(mes, 2021);
        for (const auto escopo :
             {EscopoImpressao::Incorporacoes, EscopoImpressao::GrupoTrabalho, EscopoImpressao::UG}) {
            SelecaoEmpenhosAPagar s;
            s.inicio = QDate(2021, 1, 1);
            // The period always begins on 1 January and grows by a month each round, so every
            // comparison is of the balance accumulated up to that month.
            s.fim = c.ultimoDia();
            s.competencia = c.mmaaaa();
            s.escopo = escopo;
            s.grupoTrabalho = grupo;
            TQr_Emi_RelacaoDosEmpenhosAPagar layout(false, false);
            layout.setRows(consultaEmpenhosAPagar(BancoAno(), s));
            layout.prepare();
            const auto& t = layout.totalGeral();
            const Currency esperado = CalcularEmpenhosAPagar(c.mmaaaa(), int(escopo));
            EXPECT_EQ(t[3] + t[4], esperado) << c.mmaaaa().toStdString() << " escopo " << int(escopo);
            // Adds 1 when the expected amount is not zero.
            comTotal += esperado != Currency();
        }
    }
    // Twelve months in three scopes make 36 comparisons. More than 20 must have an amount to pay,
    // so the equality is not met merely by zeros on both sides.
    EXPECT_GT(comTotal, 20);
}

} // namespace tavrin::test
