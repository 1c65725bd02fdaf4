// The restos a pagar lists and payments, the list for the opening balance,
// the procurement consultations and the works demonstrative on the small
// 2021 fixture, printed as PDF files read back, or laid out and read from
// the page.
#include "BancoTeste.h"

#include "core/Relogio.h"
#include "reports/LancadorRelatorios.h"
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeObras.h"
#include "reports/execucao/RelatoriosExecucao.h"
#include "reports/execucao/RelatoriosRestos.h"
#include "reports/execucao/TQrEmi_RestosAPagar_para_balanco.h"
#include "reports/execucao/TQr_Emi_Rel_ConsultaLicitacao.h"
#include "reports/execucao/TQr_Emi_Rel_ConsultaLicitacaoVencida.h"
#include "reports/execucao/TQr_Emi_Rel_PagamentoRP.h"
#include "reports/execucao/TQr_Emi_Rel_RelacaoRestosAPagar.h"
#include "shell/Bancos.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// A CPF has 11 digits, so it is padded with zeros on the left to the 14 characters a CNPJ fills.
// The reports tell the two apart when they print them: this one comes out as 529.982.247-25 after
// "CPF:", the next as 11.222.333/0001-81 after "CNPJ:".
const QString kPessoa = QStringLiteral("00052998224725");
const QString kEmpresa = QStringLiteral("11222333000181");

// Each test writes its rows with the static helpers below, then starts a report by the name of its
// button. The report is read in one of two ways: texto prints a real PDF and returns its text,
// while disposto catches the report before output, joins the laid out texts and hands the report
// object over for its totals. Context, database and clock are shared between tests, so SetUp and
// TearDown have to put them back to a known state.
class RelatoriosRestos : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        // These tables are emptied before the base class prepares its own data, so it does not
        // meet rows of an earlier test. Additives and participants go before TBLICITACAO because
        // their rows carry the number and modality of a procurement; keep that order when a table
        // is added.
        for (const char* t : {"TBCAIXA", "TBCANCEL_RESTOS", "TBLIQUIDACAO_RP", "TBESTORNOLIQ", "TBLIQUIDACAO",
                              "TBADITIVOLICI", "TBLICIFORNEC", "TBLICITACAO", "TBFONTE"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        BancoAnoTeste::SetUp();
        banco().execute(QStringLiteral("delete from TBOBRA"));
        // The tests name a report only by its button, so the execution reports must be registered
        // before LancadorRelatorios is asked for one. SetUp runs before each test, so this call is
        // repeated within one process.
        registrarRelatoriosExecucao();
        // Month and year as MMYYYY, the same June 2021 that filtro() puts in the filter. Rows
        // dated later, such as '092021' or '112021', are there to be left out.
        ctx().CompetenciaAtual = QStringLiteral("062021");
        // The context outlives a test, so groups set elsewhere would change what the group scope
        // selects here.
        ctx().GruposTrabalhoOperador.clear();
        // Matches the VERSAO of the source row inserted next; the two values have to be changed
        // together.
        ctx().VersaoFonte = QStringLiteral("2");
        banco().execute(QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values "
                                       "('001', 'RECURSOS ORDINARIOS', 'S', 2)"));
        // TBFORNEC is not emptied above, so supplier 2 may already be there. Matching on CODIGO
        // updates that row instead of failing on a duplicate key.
        banco().execute(QStringLiteral(
            "update or insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values "
            "(2, 'JOSE DA SILVA', '1', '012021', '2021-01-02', '00052998224725', '52998224725') matching (CODIGO)"));
        // A new folder for each test, so the file names of one test cannot clash with those of
        // another. QTemporaryDir deletes the folder with its contents when the fixture is
        // destroyed.
        pasta = std::make_unique<QTemporaryDir>();
    }
    // The clock hook is global. The test of expired procurements fixes it to one day, and without
    // this reset the tests that run after it would still see that day.
    void TearDown() override { relogioHoje() = nullptr; }

    // A filter that narrows nothing beyond the year 2021 and the competência of June. Year,
    // account, work and procurement stay unset, and a test sets just the one it is about. The work
    // group is filled in for both scopes, so switching to GrupoTrabalho needs no more than the
    // argument.
    static FiltroExecucao filtro(EscopoImpressao escopo = EscopoImpressao::Incorporacoes)
    {
        FiltroExecucao f;
        f.inicio = QDate(2021, 1, 1);
        f.fim = QDate(2021, 12, 31);
        f.competencia = Competencia(6, 2021);
        f.escopo = escopo;
        f.grupoTrabalho = 1;
        return f;
    }

    // Returns the plain text only when exactly one file was written; with no file, or with
    // several, it returns an empty string. An EXPECT_FALSE on contains() would pass on that empty
    // string, so pair it with a check that some text is present.
    QString texto(const QString& botao, const FiltroExecucao& f, DialogosRelatorio dialogos = {})
    {
        SaidaRelatorio saida(Destino::Pdf, pasta->path(), f.competencia.mmaaaa());
        ExecucaoRelatorio x{banco(), f, saida, std::move(dialogos)};
        LancadorRelatorios().executar(botao, x);
        // Kept for the checks after the call: whether a file was written at all, and how its name
        // ends.
        arquivos = saida.arquivos();
        return saida.arquivos().size() == 1 ? pdfTextoPlano(pdfText(saida.arquivos()[0])) : QString();
    }

    // Lays the report of `botao` out; its texts joined by '|' into `linhas`.
    // False when no report of class R was laid out.
    template <class R>
    bool disposto(const QString& botao, const FiltroExecucao& f, const std::function<void(R&)>& ler,
                  DialogosRelatorio dialogos = {})
    {
        // Texts of an earlier report in the same test would otherwise satisfy the checks on this
        // one.
        linhas.clear();
        bool rodou = false;
        SaidaRelatorio saida(Destino::Pdf, pasta->path(), f.competencia.mmaaaa());
        // Replaces the sending of the finished report, so it is examined in memory. The lambda
        // holds references to locals of this function, which is valid because executar calls it
        // before returning.
        saida.enviar = [&](report::Report& r, Destino, const QString&) {
            // The layout comes first, so that `ler` reads the totals of a report that has already
            // gone through its rows. The bar is added after each operation, even one with empty
            // text, so an empty cell shows as "||" and the expected strings depend on the order in
            // which cells are drawn.
            const report::Document doc = r.prepare();
            for (const auto& p : doc.pages)
                for (const auto& op : p.ops)
                    linhas += op.text + QLatin1Char('|');
            // A report of another class still leaves its texts in `linhas`, but `ler` is not
            // called and the result stays false. Callers that use the totals therefore assert the
            // result.
            if (auto* rel = dynamic_cast<R*>(&r)) {
                rodou = true;
                ler(*rel);
            }
        };
        // The launcher receives the same kind of run as in texto; only the replaced `enviar` makes
        // the difference.
        ExecucaoRelatorio x{banco(), f, saida, std::move(dialogos)};
        LancadorRelatorios().executar(botao, x);
        return rodou;
    }

    // Inscribes a commitment identified by number and year, with `p` as its processed and `np` as
    // its non-processed amount. Supplier, source '001' and the 2020 date are fixed whatever `ano`
    // says, so tests can tell rows apart only by number, year, amounts, expense nature and órgão.
    static void resto(int nemp, const QString& ano, const QString& p, const QString& np,
                      const QString& ndesp = QStringLiteral("3390300000"),
                      const QString& orgao = QStringLiteral("02001"))
    {
        // Values go in as parameters, and amounts pass through dinheiro(), which also takes a
        // negative text such as "-20.00" in the opening balance test.
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, "
                "VALOR_RP_NP, OPERADOR) values (:nemp, :ano, :orgao, '04', '122', '0002', '2001', :ndesp, '001', "
                "'00', '2020-05-05', '11222333000181', 'RESTO', '2', '1', '1', '002021', '2021-01-01', :p, :np, "
                "'1')"),
            {{"nemp", nemp},
             {"ano", ano},
             {"orgao", orgao},
             {"ndesp", ndesp},
             {"p", dinheiro(p)},
             {"np", dinheiro(np)}});
    }
    // `liquidado` chooses the side that is reduced: with "S" the amount comes off the processed
    // balance. ORGAO is fixed at '02001' even when the commitment is in another órgão. The first
    // test cancels part of a commitment of 03001 this way and still expects it in that row, so
    // number and year make the link.
    static void cancelamento(int numero, int nemp, const QString& ano, const QString& liquidado, const QString& valor,
                             const QString& mmaa)
    {
        banco().execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                                       "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) values (:n, :nemp, :ano, '02001', "
                                       "'2021-05-01', :liq, :valor, 'CANCELADO', :mmaa, '2021-05-01', '1')"),
                        {{"n", numero},
                         {"nemp", nemp},
                         {"ano", ano},
                         {"liq", liquidado},
                         {"valor", dinheiro(valor)},
                         {"mmaa", mmaa}});
    }
    // `codigo` fills both CODIGO and PARCELA, so it must differ for each liquidation. The date is
    // fixed in March; what decides whether the row falls within the competência is `mmaa`.
    static void liquidacaoRP(int codigo, int nemp, const QString& ano, const QString& valor, const QString& mmaa)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, "
                                       "OPERADOR, DATACAD) values (:c, :c, :nemp, :ano, '2021-03-01', :valor, :mmaa, "
                                       "'1', '2021-03-01')"),
                        {{"c", codigo}, {"nemp", nemp}, {"ano", ano}, {"valor", dinheiro(valor)}, {"mmaa", mmaa}});
    }
    // A payment (tpl 1) or reversal (tpl 2) of a carried-over commitment.
    static void pagamentoRP(int codigo, int nemp, const QString& ano, const QString& rpp, const QString& rpnp, int tpl,
                            const QString& mmaa)
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 2;
        c.dc = QStringLiteral("-");
        c.tpLancamento = tpl;
        // The cash row carries one gross amount, while the split between processed and
        // non-processed is written by the update further down. Both must agree: "0" and "150.00"
        // give 150.00.
        const Currency bruto = dinheiro(rpp) + dinheiro(rpnp);
        // The cash helper takes its amount as text with a decimal point, as the literals passed by
        // pagamento() show, so a comma from the formatting is turned into a point.
        c.valor = c.vlEmp = bruto.format(QStringLiteral("0.00")).replace(QLatin1Char(','), QLatin1Char('.'));
        c.mmaa = mmaa;
        // The day is 10 + tpl, so a payment falls on the 11th and its reversal on the 12th of the
        // month in `mmaa`. The reversal thus comes later, and both stay inside a filter period of
        // that month.
        c.data = QDate(2021, mmaa.left(2).toInt(), 10 + tpl);
        caixa(c);
        // The columns of carried-over commitments are filled in afterwards, on the row just
        // inserted. It is found by CODIGO, so the insert must come first and the code must be
        // unique.
        banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = :nemp, ANO_RP = :ano, VL_PG_RPP = :p, "
                                       "VL_PG_RPNP = :np, FORNECEDOR = '11222333000181' where CODIGO = :c"),
                        {{"nemp", nemp}, {"ano", ano}, {"p", dinheiro(rpp)}, {"np", dinheiro(rpnp)}, {"c", codigo}});
    }
    // A budget payment (tpl 1) or its reversal (tpl 2) of a commitment, gross `valor`.
    static void pagamento(int codigo, int nemp, const QString& valor, int tpl, const QString& mmaa)
    {
        // Unlike pagamentoRP, the link is the commitment number in the cash row itself, so no
        // update follows and NEMP_RP is not set here.
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 1;
        c.dc = QStringLiteral("-");
        c.tpLancamento = tpl;
        c.valor = c.vlEmp = valor;
        c.nemp = nemp;
        c.mmaa = mmaa;
        c.data = QDate(2021, mmaa.left(2).toInt(), 20);
        caixa(c);
    }
    // The commitment is always one of 2021 in órgão '02001'. `codigo` serves as PARCELA too, and
    // `mmaa` alone places the liquidation before or after the competência, since the date is
    // fixed.
    static void liquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, "
                                       "MMAA, DATACAD, OPERADOR) values (:c, :nemp, :c, '2021', '2021-04-12', :valor, "
                                       "'02001', :mmaa, '2021-04-12', '1')"),
                        {{"c", codigo}, {"nemp", nemp}, {"valor", dinheiro(valor)}, {"mmaa", mmaa}});
    }

    // Created in SetUp; the PDF files named in `arquivos` exist only as long as this object does.
    std::unique_ptr<QTemporaryDir> pasta;
    // Filled by disposto and overwritten at its next call, so check it before laying out another
    // report. texto leaves it alone.
    QString linhas;
    // Written by texto only; after a call of disposto it still names the files of the last printed
    // report.
    QStringList arquivos;
};

using Onze = TQr_Emi_Rel_RelacaoRestosAPagar::Valores;

// Builds the expected row of amounts from texts, in column order. Positions not given stay zero.
// The index is not checked, so the list may not be longer than the array.
Onze onze(std::initializer_list<const char*> v)
{
    Onze r{};
    int i = 0;
    for (const char* t : v)
        r[i++] = dinheiro(QString::fromLatin1(t));
    return r;
}

} // namespace

// Two commitments in different órgãos go through the columns of the list, first without a field
// filter, then with one, then with a year and the group scope. The three blocks share the same
// rows, so a row added for one changes the figures of the others.
TEST_F(RelatoriosRestos, ListByOrgaoTenAmountsUpToTheCompetencia)
{
    // Processed 1.000 and non-processed 500. Liquidating 200 of the latter moves it to the
    // processed side, and the 150 paid comes out of those 200, leaving 50 there.
    resto(1000001, QStringLiteral("2020"), QStringLiteral("1000.00"), QStringLiteral("500.00"));
    liquidacaoRP(1, 1000001, QStringLiteral("2020"), QStringLiteral("200.00"), QStringLiteral("032021"));
    pagamentoRP(1, 1000001, QStringLiteral("2020"), QStringLiteral("0"), QStringLiteral("150.00"), 1,
                QStringLiteral("042021"));
    // Another órgão, year and expense nature than the first commitment, so that the grouping, the
    // year filter and the field filter can each separate the two.
    resto(1000002, QStringLiteral("2019"), QStringLiteral("300.00"), QStringLiteral("0"), QStringLiteral("3190110000"),
          QStringLiteral("03001"));
    cancelamento(1, 1000002, QStringLiteral("2019"), QStringLiteral("S"), QStringLiteral("50.00"),
                 QStringLiteral("052021"));
    // A payment and its reversal, and a payment after the competência.
    pagamentoRP(2, 1000002, QStringLiteral("2019"), QStringLiteral("100.00"), QStringLiteral("0"), 1,
                QStringLiteral("042021"));
    pagamentoRP(3, 1000002, QStringLiteral("2019"), QStringLiteral("100.00"), QStringLiteral("0"), 2,
                QStringLiteral("042021"));
    // Were this November payment counted, the second row would end at 170,00 instead of 250,00.
    pagamentoRP(4, 1000002, QStringLiteral("2019"), QStringLiteral("80.00"), QStringLiteral("0"), 1,
                QStringLiteral("112021"));
    {
        ScriptedInteraction ui;
        // Declines the offer to specify a field filter. The check on questions() below proves that
        // it was asked exactly once.
        ui.no();
        Onze total{};
        ASSERT_TRUE(disposto<TQr_Emi_Rel_RelacaoRestosAPagar>(
            QStringLiteral("RadioButton38"), filtro(),
            [&](TQr_Emi_Rel_RelacaoRestosAPagar& r) { total = r.totalGeral(); }));
        EXPECT_EQ(ui.questions(), QStringList{kMsgEspecificarFiltro});
        // (i) = 1.000 + (200 - 150), (j) = 500 - 200, (l) = 1.350.
        EXPECT_TRUE(linhas.contains(
            QStringLiteral("|1.000,00|500,00|1.500,00|0,00|0,00|200,00|0,00|150,00|1.050,00|300,00|1.350,00|")))
            << linhas.toStdString();
        // The reversal takes the payment back; the cancellation lowers the processed balance.
        EXPECT_TRUE(
            linhas.contains(QStringLiteral("|300,00|0,00|300,00|50,00|0,00|0,00|0,00|0,00|250,00|0,00|250,00|")));
        // Each órgão opens a band with its code, followed by its name.
        EXPECT_TRUE(linhas.contains(QStringLiteral("Orgão 02001|")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("02001 - SECRETARIA DE ADMINISTRACAO")));
        // Sums of the two rows, column by column: 1.000 + 300 inscribed as processed, 1.050 + 250
        // still to pay as processed, 1.350 + 250 = 1.600 at the end.
        EXPECT_EQ(total, onze({"1300", "500", "1800", "50", "0", "200", "0", "150", "1300", "300", "1600"}));
        // (l) of the report: inscribed less cancelled less paid net, summed in SQL.
        const Currency saldo =
            banco()
                .value(QStringLiteral(
                    "select (select sum(VALOR_RP_P + VALOR_RP_NP) from TBRESTOSAPG)"
                    " - (select sum(VALOR) from TBCANCEL_RESTOS where MMAA <= '062021')"
                    " - (select sum(case when TPLANCAMENTO = 1 then 1 else -1 end * (VL_PG_RPP + VL_PG_RPNP))"
                    "      from TBCAIXA where NEMP_RP is not null and MMAA <= '062021') from RDB$DATABASE"))
                .asCurrency();
        // Recomputes the last column without the report: 1.800 - 50 - (150 + 100 - 100) = 1.600.
        // Comparing MMAA as text works here because the rows are all of 2021, so only the month in
        // front decides.
        EXPECT_EQ(total[10], saldo);
    }
    {
        // The field filter is taken on the carried-over commitment; the title ends with its comparison.
        ScriptedInteraction ui;
        // Accepting the offer makes the report call the field dialog, which the next lines replace
        // with a fixed choice.
        ui.yes();
        DialogosRelatorio d;
        // Field 5 with "3190" becomes the prefix comparison NDESP like '3190%', while field 0,
        // used further down, becomes an equality on ORGAO. Only 1000002, with nature 3190110000,
        // passes the prefix.
        d.escolherCampo = [] { return filtroDaSelecao(5, QStringLiteral("3190")); };
        // This time the real PDF is read, so the text has no bars between cells and a commitment
        // is looked for as year-number.
        const QString t = texto(QStringLiteral("RadioButton38"), filtro(), d);
        EXPECT_TRUE(t.contains(QStringLiteral("RELAÇÃO DOS RESTOS A PAGAR - NDESP like '3190%'"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("2019-1000002")));
        EXPECT_FALSE(t.contains(QStringLiteral("2020-1000001")));
        EXPECT_EQ(tituloRelacaoRestos(QStringLiteral("2020"), filtroDaSelecao(0, QStringLiteral("02001"))),
                  QStringLiteral("RELAÇÃO DOS RESTOS A PAGAR DO ANO DE 2020 - ORGAO = '02001'"));
    }
    {
        // Filter 07 and the group scope: the year's commitments of the group's órgãos.
        ScriptedInteraction ui;
        ui.no();
        FiltroExecucao f = filtro(EscopoImpressao::GrupoTrabalho);
        // The only commitment of 2019 belongs to órgão 03001, outside group 1, and the one of 2020
        // is dropped by the year. Nothing is left, so the list has to say so and still carry the
        // year in its title.
        f.ano = QStringLiteral("2019");
        const QString t = texto(QStringLiteral("RadioButton38"), f);
        EXPECT_TRUE(t.contains(QStringLiteral("SEM MOVIMENTAÇÃO!"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("RELAÇÃO DOS RESTOS A PAGAR DO ANO DE 2019"))) << t.toStdString();
        // Without a field filter the title keeps its " - " before the empty comparison.
        EXPECT_EQ(tituloRelacaoRestos(QStringLiteral("2019"), std::nullopt),
                  QStringLiteral("RELAÇÃO DOS RESTOS A PAGAR DO ANO DE 2019 - "));
    }
}

// The same report class as the list by órgão, started from another button. Here the year comes
// from the filter and is not optional: left empty, it selects nothing rather than everything.
TEST_F(RelatoriosRestos, AlphabeticalListHasNoOrgaoBandsAndNeedsTheYear)
{
    resto(1000001, QStringLiteral("2020"), QStringLiteral("1000.00"), QStringLiteral("500.00"));
    resto(1000002, QStringLiteral("2020"), QStringLiteral("300.00"), QStringLiteral("0"), QStringLiteral("3190110000"),
          QStringLiteral("03001"));
    // A commitment of 2019 that must stay out; with its 70,00 the total would be 1.870,00 instead
    // of 1.800,00.
    resto(1000003, QStringLiteral("2019"), QStringLiteral("70.00"), QStringLiteral("0"));
    FiltroExecucao f = filtro();
    f.ano = QStringLiteral("2020");
    // No answer is scripted, since this list is expected not to offer the field filter.
    ScriptedInteraction ui;
    Onze total{};
    ASSERT_TRUE(disposto<TQr_Emi_Rel_RelacaoRestosAPagar>(
        QStringLiteral("RadioButton39"), f, [&](TQr_Emi_Rel_RelacaoRestosAPagar& r) { total = r.totalGeral(); }));
    EXPECT_TRUE(ui.questions().isEmpty());
    // Both the band label and the órgão name are looked for, so a band printed with only one of
    // them would still be noticed.
    EXPECT_FALSE(linhas.contains(QStringLiteral("Orgão ")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("SECRETARIA")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("RELAÇÃO DOS RESTOS A PAGAR NO ANO DE 2020 EM ORDEM ALFABÉTICA")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Total Geral R$|1.300,00|500,00|1.800,00|")));
    // Nothing was cancelled or paid, so the balance equals what was inscribed: 1.300 + 500.
    EXPECT_EQ(total[10], dinheiro(QStringLiteral("1800")));
    // Filter 07 empty: the year "" has no commitments.
    EXPECT_TRUE(texto(QStringLiteral("RadioButton39"), filtro()).contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
}

// A payment, and a second one with its reversal, all in April. The reversal has to appear as a
// line of its own while its amount is taken off the totals.
TEST_F(RelatoriosRestos, PaymentsReversalPrintsSAndLowersTheSourceTotal)
{
    resto(1000001, QStringLiteral("2020"), QStringLiteral("1000.00"), QStringLiteral("500.00"));
    resto(1000002, QStringLiteral("2019"), QStringLiteral("300.00"), QStringLiteral("0"), QStringLiteral("3190110000"),
          QStringLiteral("03001"));
    pagamentoRP(1, 1000001, QStringLiteral("2020"), QStringLiteral("0"), QStringLiteral("150.00"), 1,
                QStringLiteral("042021"));
    pagamentoRP(2, 1000002, QStringLiteral("2019"), QStringLiteral("100.00"), QStringLiteral("0"), 1,
                QStringLiteral("042021"));
    pagamentoRP(3, 1000002, QStringLiteral("2019"), QStringLiteral("100.00"), QStringLiteral("0"), 2,
                QStringLiteral("042021"));
    // Gives account 10 a known number, so the account column of the printed lines can be checked.
    // The cash rows are on that account, as the later filter on "10" confirms by keeping the
    // payment.
    banco().execute(QStringLiteral("update TBPCONTAS set CONTA = '55501-2' where CODIGO = 10"));
    FiltroExecucao f = filtro();
    // The period, not only the competência, selects payments here; pagamentoRP puts these rows on
    // 11 and 12 April, inside it.
    f.inicio = QDate(2021, 4, 1);
    f.fim = QDate(2021, 4, 30);
    {
        ScriptedInteraction ui;
        ui.no();
        Currency total;
        ASSERT_TRUE(disposto<TQr_Emi_Rel_PagamentoRP>(QStringLiteral("RadioButton46"), f,
                                                      [&](TQr_Emi_Rel_PagamentoRP& r) { total = r.totalGeral(); }));
        // 150 + 100 - 100: the reversed payment leaves no trace in the total.
        EXPECT_EQ(total, dinheiro(QStringLiteral("150.00")));
        EXPECT_TRUE(linhas.contains(kTituloPagamentoRP));
        EXPECT_TRUE(linhas.contains(QStringLiteral("Período :01/04/2021 à 30/04/2021")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("1000002 - 2019|")));
        // The reversal line: 300,00 inscribed, 100,00 reversed, an empty cell, then the "S" that
        // marks a reversal, then the account.
        EXPECT_TRUE(linhas.contains(QStringLiteral("|300,00|100,00||S|55501-2 - |"))) << linhas.toStdString();
        // One source across the órgãos: 150 + 100 - 100.
        EXPECT_EQ(linhas.count(QStringLiteral("Total da Fonte|")), 1);
        EXPECT_TRUE(linhas.contains(QStringLiteral("Total da Fonte|001|R$|150,00|")));
        // Commitments of two órgãos are listed, yet the totals are given by source only.
        EXPECT_FALSE(linhas.contains(QStringLiteral("Total do Orgão")));
    }
    {
        // Filter 07: only the year's inscriptions, the year in the title; filter 01 in the file name.
        ScriptedInteraction ui;
        ui.no();
        // The filter keeps its April period from above. The year leaves out 1000002 of 2019
        // together with its payment and reversal, and the total stays at 150,00.
        f.ano = QStringLiteral("2020");
        f.conta = QStringLiteral("10");
        const QString t = texto(QStringLiteral("RadioButton46"), f);
        EXPECT_TRUE(t.contains(QStringLiteral("PAGAMENTO DE RESTOS A PAGAR 2020 - POR ÓRGÃO E FONTE DE PAGAMENTO")))
            << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Total Geral R$ 150,00")));
        EXPECT_FALSE(t.contains(QStringLiteral("1000002")));
        // Stops the test before the first element is read from an empty list.
        ASSERT_EQ(arquivos.size(), 1);
        EXPECT_TRUE(arquivos[0].endsWith(QStringLiteral("_10.pdf"))) << arquivos[0].toStdString();
    }
}

// Compares the fixed account list of the opening balance with the SQL script of the chart, so an
// account missing from the chart is found here and not in a printed report.
TEST_F(RelatoriosRestos, OpeningBalanceAccountsAreInTheChart)
{
    QFile f(PastaSql() + QStringLiteral("referencia/TBCONTABIL_PCASP_2021.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString plano = QString::fromUtf8(f.readAll());
    // A fixed count, so adding or removing an account makes this test fail until the number is
    // changed on purpose.
    ASSERT_EQ(contasAberturaRP().size(), 12u);
    for (const ContaAberturaRP& c : contasAberturaRP()) {
        // The code has nine characters, as many as an account such as 2.1.3.1.1.01.99 has digits
        // once its points are left out.
        EXPECT_EQ(c.codigo().size(), 9) << c.conta.toStdString();
        // The opening parenthesis, quotes and comma tie the match to the first value of an
        // inserted row; the digits alone could also turn up inside another value.
        EXPECT_TRUE(plano.contains(QStringLiteral("('") + c.codigo() + QStringLiteral("', "))) << c.conta.toStdString();
    }
    // Every condition is valid SQL on the carried-over commitments and on the commitments.
    EXPECT_NO_THROW(consultaRestosParaAbertura(banco(), {QStringLiteral("201001")}));
    EXPECT_NO_THROW(exercicioParaAbertura(banco(), {QStringLiteral("201001")}));
}

// The report joins two parts: carried-over commitments grouped by year, and what the current
// exercise leaves to pay by account. The first block covers leaving the choice of managing unit;
// the later ones add rows step by step, so the figures of the last block include those before it.
TEST_F(RelatoriosRestos, OpeningBalanceListYearsAndExerciseSection)
{
    {
        // The warning every time; no managing unit, no report.
        ScriptedInteraction ui;
        DialogosRelatorio d;
        // An empty optional stands for a dialog closed without a choice, as opposed to a list of
        // units.
        d.escolherUnidadesGestoras = [] { return std::nullopt; };
        // An empty text alone could also mean several files, so the check on `arquivos` that
        // follows proves that nothing was written.
        EXPECT_TRUE(texto(QStringLiteral("RadioButton52"), filtro(), d).isEmpty());
        EXPECT_TRUE(arquivos.isEmpty());
        EXPECT_EQ(ui.messages(), QStringList{kMsgAberturaRPAutomatizada});
        EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Warning);
    }
    // A negative non-processed part; two years; the other managing unit left out.
    resto(1000001, QStringLiteral("2020"), QStringLiteral("120.00"), QStringLiteral("-20.00"));
    resto(1000002, QStringLiteral("2019"), QStringLiteral("300.00"), QStringLiteral("40.00"),
          QStringLiteral("3190110000"));
    // Órgão 03001 is not in unit 201001. The large amount would show up at once in the totals if
    // the unit were ignored.
    resto(1000003, QStringLiteral("2019"), QStringLiteral("999.00"), QStringLiteral("0"), QStringLiteral("3390300000"),
          QStringLiteral("03001"));
    // Supplier commitment 1.000,00, liquidated 600,00, paid 400,00.
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("032021"));
    liquidacao(1, 1000001, QStringLiteral("600.00"), QStringLiteral("042021"));
    pagamento(1, 1000001, QStringLiteral("400.00"), 1, QStringLiteral("052021"));
    DialogosRelatorio d;
    // The same dialogs are used by both blocks below; the unit chosen here must be the one named
    // in the title.
    d.escolherUnidadesGestoras = [] { return QStringList{QStringLiteral("201001")}; };
    {
        ScriptedInteraction ui;
        Currency p, np, exercicio;
        ASSERT_TRUE(disposto<TQrEmi_RestosAPagar_para_balanco>(
            QStringLiteral("RadioButton52"), filtro(),
            [&](TQrEmi_RestosAPagar_para_balanco& r) {
                p = r.totalProcessado();
                np = r.totalNaoProcessado();
                exercicio = r.totalExercicio();
            },
            d));
        EXPECT_EQ(ui.messages(), QStringList{kMsgAberturaRPAutomatizada});
        EXPECT_TRUE(linhas.contains(QStringLiteral("RESTOS A PAGAR PARA ABERTURA DO BALANÇO - (UG 201001)")));
        // The negative non-processed part is taken off the processed one and then shown as zero:
        // 120 - 20 = 100,00 and 0,00.
        EXPECT_TRUE(linhas.contains(QStringLiteral("2020|2.1.3.1.1.01.99|100,00|0,00|")));
        // Newest year first, each with its total.
        const int i2020 = linhas.indexOf(QStringLiteral("2020 - Total  R$"));
        const int i2019 = linhas.indexOf(QStringLiteral("2019 - Total  R$"));
        // indexOf gives -1 when the text is absent, and then the order check alone would pass with
        // 2020 not printed at all.
        EXPECT_GE(i2020, 0);
        EXPECT_GT(i2019, i2020);
        EXPECT_TRUE(linhas.contains(QStringLiteral("2019|2.1.1.1.1.01.01|300,00|40,00|"))) << linhas.toStdString();
        // 100 + 300, with the negative part already taken in; the non-processed total is therefore
        // 0 + 40 and not 20.
        EXPECT_EQ(p, dinheiro(QStringLiteral("400.00")));
        EXPECT_EQ(np, dinheiro(QStringLiteral("40.00")));
        // "S" is what was liquidated and not paid, 600 - 400. The "N" line below is what was
        // committed and not liquidated, 1.000 - 600, and has an empty account cell. Together they
        // make the 600,00 of the total.
        EXPECT_TRUE(linhas.contains(QStringLiteral("2021|S|2.1.3.1.1.01.99|200,00|")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("2021|N||400,00|")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("Total  R$|600,00|")));
        EXPECT_EQ(exercicio, dinheiro(QStringLiteral("600.00")));
        // The benefit account is printed by name although no benefit has been committed at this
        // point of the test.
        EXPECT_TRUE(linhas.contains(QStringLiteral("2.1.1.3.1.01.00 - BENEFICIOS ASSISTENCIAIS A PAGAR")));
    }
    {
        // An assistance benefit (element 06) counts in 2.1.1.3.1.01.00 for all three amounts.
        // The total is what the exercise leaves to pay over every account, committed less
        // paid (1.500,00 - 500,00): the benefit's 50,00 committed and not liquidated is in
        // it though no line shows it, so the lines (200 + 350 + 400) add to less.
        empenho(1000002, QStringLiteral("500.00"), QStringLiteral("032021"), QStringLiteral("3390060000"));
        liquidacao(2, 1000002, QStringLiteral("450.00"), QStringLiteral("042021"));
        pagamento(2, 1000002, QStringLiteral("100.00"), 1, QStringLiteral("052021"));
        // The amounts per account are first read straight from the query, so a wrong
        // classification can be told from a wrong layout.
        const auto contas = exercicioParaAbertura(banco(), {QStringLiteral("201001")});
        const auto beneficio = std::find_if(contas.begin(), contas.end(), [](const ExercicioContaRP& c) {
            return c.conta == QLatin1String("2.1.1.3.1.01.00");
        });
        // The iterator is dereferenced next, which is not allowed for end(), so the test must stop
        // when the account is not found.
        ASSERT_NE(beneficio, contas.end());
        EXPECT_EQ(beneficio->empenhado, dinheiro(QStringLiteral("500.00")));
        EXPECT_EQ(beneficio->liquidado, dinheiro(QStringLiteral("450.00")));
        EXPECT_EQ(beneficio->pago, dinheiro(QStringLiteral("100.00")));
        ScriptedInteraction ui;
        Currency exercicio;
        ASSERT_TRUE(disposto<TQrEmi_RestosAPagar_para_balanco>(
            QStringLiteral("RadioButton52"), filtro(),
            [&](TQrEmi_RestosAPagar_para_balanco& r) { exercicio = r.totalExercicio(); }, d));
        // Liquidated less paid, 450 - 100. The "N" line stays at 400,00, as before the benefit was
        // added.
        EXPECT_TRUE(linhas.contains(QStringLiteral("2021|S|2.1.1.3.1.01.00|350,00|")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("2021|N||400,00|")));
        EXPECT_EQ(exercicio, dinheiro(QStringLiteral("1000.00")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("Total  R$|1.000,00|")));
    }
}

namespace {

// Together with the next three helpers it stands outside the fixture, so it reaches the database
// through BancoAno(). A procurement is identified by number, modality and managing unit, the last
// fixed at 201001; the same number may occur under two modalities.
void licitacao(const QString& numero, const QString& tipo, const QString& valor)
{
    BancoAno().execute(
        QStringLiteral("insert into TBLICITACAO (NUMERO, TIPOLICI, UND_GESTORA, DESCRICAO, DTHOMOLOG, "
                       "QTPROPOSTAS, OBJETOLICI, VALOR, MMAA, DATACAD, OPERADOR) values (:n, :t, "
                       "'201001', 'OBJETO ' || :n, '2021-01-05', 1, 1, :v, '012021', '2021-01-05', '1')"),
        {{"n", numero}, {"t", tipo}, {"v", dinheiro(valor)}});
}

// `data` is the end of the contract and becomes the "Lic.:" date of the expired list; an invalid
// date is stored as null. `anterior` is the part used in the previous year, which the balances
// subtract.
void participante(const QString& numero, const QString& tipo, const QString& fornecedor, const QString& valor,
                  const QString& anterior, const QDate& data)
{
    BancoAno().execute(
        QStringLiteral("insert into TBLICIFORNEC (NUMERO, TIPOLICI, UND_GESTORA, VALOR, DATA, FORNECEDOR, "
                       "VALOR_ANO_ANTERIOR) values (:n, :t, '201001', :v, :d, :f, :a)"),
        {{"n", numero},
         {"t", tipo},
         {"v", dinheiro(valor)},
         {"d", data.isValid() ? db::Value(data) : db::Value()},
         {"f", fornecedor},
         {"a", dinheiro(anterior)}});
}

// An additive raises the contract by `valor` and sets a later end with `data`. It belongs to one
// supplier within the procurement, so number, modality and supplier must repeat those given to
// participante(). The date is passed on without a check for validity.
void aditivo(const QString& numero, const QString& licitacao, const QString& tipo, const QString& fornecedor,
             const QString& valor, const QDate& data)
{
    BancoAno().execute(
        QStringLiteral("insert into TBADITIVOLICI (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, "
                       "DATA, VALOR, DATACAD, OPERADOR) values (:n, :l, :t, '201001', :f, :d, :v, "
                       "'2021-01-05', '1')"),
        {{"n", numero}, {"l", licitacao}, {"t", tipo}, {"f", fornecedor}, {"d", data}, {"v", dinheiro(valor)}});
}

// Links an existing commitment to a procurement. Call it after empenho(): an update that finds no
// row changes nothing and raises no error.
void daLicitacao(int nemp, const QString& numero, const QString& tipo)
{
    BancoAno().execute(QStringLiteral("update TBEMPENHO set NUMEROLICI = :n, TPLICI = :t, UND_GESTORA_LICI = '201001' "
                                      "where NEMP = :nemp"),
                       {{"n", numero}, {"t", tipo}, {"nemp", nemp}});
}

} // namespace

// One set of procurements is queried under the combinations of number and modality, with both
// filled, one of them or neither. The balances are worked out once, in the first block; the others
// mostly count what is selected.
TEST_F(RelatoriosRestos, ProcurementBalancesPaymentsAndFilters)
{
    // The same number under modalities 06 and 01 makes two procurements, so a query by number
    // alone would mix them.
    licitacao(QStringLiteral("000122021"), QStringLiteral("06"), QStringLiteral("20000.00"));
    licitacao(QStringLiteral("000122021"), QStringLiteral("01"), QStringLiteral("5000.00"));
    // The quote in the number would break a statement that pasted the key into its text. Searching
    // by modality below has to bring this procurement back too.
    licitacao(QStringLiteral("0'0132021"), QStringLiteral("06"), QStringLiteral("700.00"));
    participante(QStringLiteral("000122021"), QStringLiteral("06"), kEmpresa, QStringLiteral("10000.00"),
                 QStringLiteral("1000.00"), QDate(2021, 12, 31));
    participante(QStringLiteral("000122021"), QStringLiteral("01"), kPessoa, QStringLiteral("3000.00"),
                 QStringLiteral("0"), QDate(2021, 12, 31));
    // A second participant without commitments: the procurement's C sums both.
    participante(QStringLiteral("000122021"), QStringLiteral("06"), kPessoa, QStringLiteral("3000.00"),
                 QStringLiteral("250.00"), QDate(2021, 12, 31));
    aditivo(QStringLiteral("1"), QStringLiteral("000122021"), QStringLiteral("06"), kEmpresa, QStringLiteral("2000.00"),
            QDate(2021, 8, 1));
    empenho(1000001, QStringLiteral("8000.00"), QStringLiteral("032021"));
    daLicitacao(1000001, QStringLiteral("000122021"), QStringLiteral("06"));
    anulacao(1, 1000001, QStringLiteral("500.00"), QStringLiteral("042021"));
    // Payment and reversal cancel out, so the paid total is zero; the last block separates them to
    // get another result.
    pagamento(1, 1000001, QStringLiteral("1200.00"), 1, QStringLiteral("052021"));
    pagamento(2, 1000001, QStringLiteral("1200.00"), 2, QStringLiteral("052021"));
    // Registered after the competência: left out.
    empenho(1000002, QStringLiteral("900.00"), QStringLiteral("092021"));
    daLicitacao(1000002, QStringLiteral("000122021"), QStringLiteral("06"));
    // Runs the report and copies its balances out, since the report object is gone once disposto
    // returns. When no report is laid out the vectors stay empty, so the size checks on the result
    // also cover that case.
    const auto rodar = [&](const QString& numero, const QString& modalidade) {
        FiltroExecucao f = filtro();
        f.numeroLicitacao = numero;
        f.modalidadeLicitacao = modalidade;
        std::vector<Currency> contratos, licitacoes;
        TQr_Emi_Rel_ConsultaLicitacao::Totais total{};
        disposto<TQr_Emi_Rel_ConsultaLicitacao>(QStringLiteral("RadioButton34"), f,
                                                [&](TQr_Emi_Rel_ConsultaLicitacao& r) {
                                                    contratos = r.saldosContratuais();
                                                    licitacoes = r.saldosLicitacao();
                                                    total = r.totalGeral();
                                                });
        return std::make_tuple(contratos, licitacoes, total);
    };
    ScriptedInteraction ui;
    {
        const auto [contratos, licitacoes, total] = rodar(QStringLiteral("000122021"), QStringLiteral("06"));
        // Guards the read of the first balance further down, and prints the laid out text when it
        // fails.
        ASSERT_EQ(licitacoes.size(), 1u) << linhas.toStdString();
        // The person: 3.000 - 250; the company: D 10.000 + E 2.000 - C 1.000 - F 8.000 + G 500.
        EXPECT_EQ(contratos,
                  (std::vector<Currency>{dinheiro(QStringLiteral("2750.00")), dinheiro(QStringLiteral("3500.00"))}));
        EXPECT_TRUE(linhas.contains(QStringLiteral("Saldo Contratual (D + E - C - F + G) R$:|3.500,00|")));
        // A 20.000 + B 2.000 - C (1.000 + 250) - F 8.000 + G 500.
        EXPECT_EQ(licitacoes[0], dinheiro(QStringLiteral("13250.00")));
        EXPECT_EQ(total.empenhado, dinheiro(QStringLiteral("8000.00")));
        EXPECT_EQ(total.anulado, dinheiro(QStringLiteral("500.00")));
        EXPECT_EQ(total.pago, Currency());
        EXPECT_TRUE(linhas.contains(QStringLiteral("CNPJ:|11.222.333/0001-81|")));
        // The line of the commitment with committed, annulled and paid amounts; paid is 0,00
        // because the reversal is netted on the line too.
        EXPECT_TRUE(
            linhas.contains(QStringLiteral("1000001|10/03/2021|02001 - 3390300000 - 001|8.000,00|500,00|0,00|")))
            << linhas.toStdString();
        EXPECT_FALSE(linhas.contains(QStringLiteral("1000002")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("Licitação: 000122021 - 06 - 201001|")));
    }
    {
        // "09 - Sem Licitação" with a number: that number in every modality; the person's CPF.
        const auto [contratos, licitacoes, total] = rodar(QStringLiteral("000122021"), QStringLiteral("09"));
        // Modality 09 does not act as a restriction here: the number is found under both 06 and
        // 01.
        EXPECT_EQ(licitacoes.size(), 2u);
        EXPECT_TRUE(linhas.contains(QStringLiteral("CPF:|529.982.247-25|")));
        EXPECT_TRUE(linhas.contains(QStringLiteral("JOSE DA SILVA")));
    }
    {
        // A modality alone: every number of it, a key with a quote among them.
        const auto [contratos, licitacoes, total] = rodar({}, QStringLiteral("06"));
        EXPECT_EQ(licitacoes.size(), 2u);
        EXPECT_TRUE(linhas.contains(QStringLiteral("0'0132021")));
        // Without participants: "--", zeros and the procurement's A + B.
        EXPECT_TRUE(linhas.contains(QStringLiteral("DOC:|--|")));
        // The procurement with the quote is the first one listed, so index 0 is its balance: its
        // own 700,00, with no additive, commitment or earlier use to change it.
        EXPECT_EQ(licitacoes[0], dinheiro(QStringLiteral("700.00")));
        EXPECT_EQ(contratos[0], Currency());
    }
    {
        // With neither a number nor a real modality, all three procurements are listed.
        const auto [contratos, licitacoes, total] = rodar({}, QStringLiteral("09"));
        EXPECT_EQ(licitacoes.size(), 3u);
    }
    {
        // The group scope: the payments of the group's accounts only (the reversal is in group 3).
        banco().execute(QStringLiteral("update TBCAIXA set CODCONTA = 30 where CODIGO = 2"));
        FiltroExecucao f = filtro(EscopoImpressao::GrupoTrabalho);
        f.numeroLicitacao = QStringLiteral("000122021");
        f.modalidadeLicitacao = QStringLiteral("06");
        TQr_Emi_Rel_ConsultaLicitacao::Totais total{};
        disposto<TQr_Emi_Rel_ConsultaLicitacao>(QStringLiteral("RadioButton34"), f,
                                                [&](TQr_Emi_Rel_ConsultaLicitacao& r) { total = r.totalGeral(); });
        EXPECT_EQ(total.pago, dinheiro(QStringLiteral("1200.00")));
    }
}

// The rule for days and listing is first checked on its own with a table of dates, then through
// the report with the clock fixed to the same day.
TEST_F(RelatoriosRestos, ExpiredProcurementDaysAndAnswers)
{
    const QDate hoje(2021, 5, 10);
    using FV = FiltroVencimento;
    // Each row gives the two end dates, the texts expected from them and whether each of the three
    // filters lists it. A valid additive date replaces that of the contract, even when the
    // contract ends sooner.
    const struct {
        QDate contrato, aditivo;
        const char* vigencia;
        const char* vencimento;
        // In the order of the filters: up to 45 days including those already expired, in force up
        // to 45 days, and in force without a limit. The contract ended on 1 May passes only the
        // first and shows 0 days, not a negative number. The row without dates passes none.
        bool em1, em2, em3;
    } casos[] = {
        {QDate(2021, 5, 20), {}, "Lic.: 20/05/2021", "10 Dias", true, true, true},
        {QDate(2021, 5, 1), {}, "Lic.: 01/05/2021", "0 Dias", true, false, false},
        {QDate(2021, 7, 30), {}, "Lic.: 30/07/2021", "81 Dias", false, false, true},
        {QDate(2021, 5, 20), QDate(2021, 7, 30), "Adi.: 30/07/2021", "81 Dias", false, false, true},
        {{}, {}, "", "0 Dias", false, false, false},
    };
    for (const auto& c : casos) {
        // 10 May to 20 May is 10 days; to 30 July it is 21 + 30 + 30 = 81 days, beyond the limit
        // of 45.
        const auto v1 = vencimentoParticipante(c.contrato, c.aditivo, hoje, FV::Ate45Dias);
        EXPECT_EQ(v1.vigencia, QString::fromUtf8(c.vigencia));
        EXPECT_EQ(textoVencimento(v1.dias), QString::fromUtf8(c.vencimento));
        EXPECT_EQ(v1.listado, c.em1) << c.vigencia;
        EXPECT_EQ(vencimentoParticipante(c.contrato, c.aditivo, hoje, FV::VigentesAte45Dias).listado, c.em2)
            << c.vigencia;
        EXPECT_EQ(vencimentoParticipante(c.contrato, c.aditivo, hoje, FV::Vigentes).listado, c.em3) << c.vigencia;
    }

    // The report takes today from this hook. The day is captured by value, so the function stays
    // valid until TearDown removes it.
    relogioHoje() = [hoje] { return hoje; };
    // The three procurements repeat cases of the table: ending in 10 days, already expired, and
    // extended by an additive to 81 days.
    licitacao(QStringLiteral("000012021"), QStringLiteral("06"), QStringLiteral("9000.00"));
    licitacao(QStringLiteral("000022021"), QStringLiteral("06"), QStringLiteral("9000.00"));
    licitacao(QStringLiteral("000032021"), QStringLiteral("06"), QStringLiteral("9000.00"));
    participante(QStringLiteral("000012021"), QStringLiteral("06"), kEmpresa, QStringLiteral("5000.00"),
                 QStringLiteral("1000.00"), QDate(2021, 5, 20));
    participante(QStringLiteral("000022021"), QStringLiteral("06"), kEmpresa, QStringLiteral("5000.00"),
                 QStringLiteral("0"), QDate(2021, 5, 1));
    participante(QStringLiteral("000032021"), QStringLiteral("06"), kEmpresa, QStringLiteral("5000.00"),
                 QStringLiteral("0"), QDate(2021, 5, 20));
    aditivo(QStringLiteral("1"), QStringLiteral("000032021"), QStringLiteral("06"), kEmpresa, QStringLiteral("700.00"),
            QDate(2021, 7, 30));
    // Committed after the competência: it still counts in the balance.
    empenho(1000001, QStringLiteral("2000.00"), QStringLiteral("112021"));
    daLicitacao(1000001, QStringLiteral("000012021"), QStringLiteral("06"));
    anulacao(1, 1000001, QStringLiteral("300.00"), QStringLiteral("112021"));
    {
        // A wrong answer brings the box back; Cancel keeps "1".
        ScriptedInteraction ui;
        // "7" is not one of the answers, so the same prompt has to appear twice, which the check
        // on prompts() confirms.
        ui.type(QStringLiteral("7")).cancel();
        QStringList listados;
        ASSERT_TRUE(disposto<TQr_Emi_Rel_ConsultaLicitacaoVencida>(
            QStringLiteral("RadioButton56"), filtro(),
            [&](TQr_Emi_Rel_ConsultaLicitacaoVencida& r) { listados = r.listados(); }));
        EXPECT_EQ(ui.prompts(), (QStringList{kPromptFiltroLicitacaoVencida, kPromptFiltroLicitacaoVencida}));
        // Each entry is the number and the supplier joined by a bar. The third procurement is left
        // out because its additive puts the end 81 days away.
        EXPECT_EQ(listados,
                  (QStringList{QStringLiteral("000012021|") + kEmpresa, QStringLiteral("000022021|") + kEmpresa}));
        // 5.000 - 1.000 - (2.000 - 300).
        EXPECT_TRUE(linhas.contains(QStringLiteral("Lic.: 20/05/2021|10 Dias|2.300,00|"))) << linhas.toStdString();
        // The fixed day is printed, which shows that the report follows the hook and not the
        // system clock.
        EXPECT_TRUE(linhas.contains(QStringLiteral("10/05/2021")));
    }
    {
        ScriptedInteraction ui;
        ui.type(QStringLiteral("3"));
        QStringList listados;
        ASSERT_TRUE(disposto<TQr_Emi_Rel_ConsultaLicitacaoVencida>(
            QStringLiteral("RadioButton56"), filtro(),
            [&](TQr_Emi_Rel_ConsultaLicitacaoVencida& r) { listados = r.listados(); }));
        // Answer "3" asks for contracts in force whatever the days left: the expired one goes out
        // and the extended one comes in.
        EXPECT_EQ(listados,
                  (QStringList{QStringLiteral("000012021|") + kEmpresa, QStringLiteral("000032021|") + kEmpresa}));
        // The balance includes the additive, 5.000 + 700, and its date replaces that of the
        // contract.
        EXPECT_TRUE(linhas.contains(QStringLiteral("Adi.: 30/07/2021|81 Dias|5.700,00|")));
    }
}

// Commitments are grouped under the work they name. Four commitments cover the cases: two that
// count, one registered after the competência and one without a work.
TEST_F(RelatoriosRestos, WorksDemonstrativeGroupsByWorkUpToTheCompetencia)
{
    // The earlier amounts, 5.000 committed and 4.000 paid, are not part of the totals checked
    // below, which come from the commitments of the year alone.
    for (const char* obra : {"00000001", "00000002"})
        banco().execute(
            QStringLiteral("insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, "
                           "SITUACAO, PRAZOCONC, DTINICIO, VLEMPANT, VLPAGANT, MMAA, DATACAD, INCORPORA, OPERADOR) "
                           "values (:n, '2021-01-01', 'OBRA ' || :n, 'CENTRO', '01', '1', '1', '1', '122021', "
                           "'2021-02-01', 5000, 4000, '012021', '2021-01-01', 'N', '1')"),
            {{"n", QString::fromLatin1(obra)}});
    empenho(1000001, QStringLiteral("1000.00"), QStringLiteral("032021"));
    empenho(1000002, QStringLiteral("500.00"), QStringLiteral("052021"));
    empenho(1000003, QStringLiteral("300.00"), QStringLiteral("092021"));
    empenho(1000004, QStringLiteral("700.00"), QStringLiteral("032021"));
    // 1000003 belongs to the first work but is of September, so it must stay out because of its
    // month. 1000004 is left without a work on purpose.
    banco().execute(QStringLiteral("update TBEMPENHO set OBRA = 'S', NUMEROOBRA = '00000001' where NEMP in (1000001, "
                                   "1000003)"));
    banco().execute(QStringLiteral("update TBEMPENHO set OBRA = 'S', NUMEROOBRA = '00000002' where NEMP = 1000002"));
    anulacao(1, 1000001, QStringLiteral("100.00"), QStringLiteral("042021"));
    liquidacao(1, 1000001, QStringLiteral("400.00"), QStringLiteral("042021"));
    // One payment before the month of the competência and one in it, to separate the amount paid
    // in the month from the amount paid up to it.
    pagamento(1, 1000001, QStringLiteral("100.00"), 1, QStringLiteral("032021"));
    pagamento(2, 1000001, QStringLiteral("200.00"), 1, QStringLiteral("062021"));
    pagamento(3, 1000002, QStringLiteral("50.00"), 1, QStringLiteral("062021"));
    // A payment on the commitment without a work; if it slipped in, the paid totals would grow by
    // 700.
    pagamento(4, 1000004, QStringLiteral("700.00"), 1, QStringLiteral("062021"));
    ScriptedInteraction ui;
    TQr_Emi_DemonstrativoDeObras::Valores total{};
    ASSERT_TRUE(disposto<TQr_Emi_DemonstrativoDeObras>(
        QStringLiteral("RadioButton33"), filtro(), [&](TQr_Emi_DemonstrativoDeObras& r) { total = r.totalGeral(); }));
    EXPECT_TRUE(linhas.contains(kTituloObras));
    EXPECT_TRUE(linhas.contains(QStringLiteral("COMPETÊNCIA: 06/2021")));
    // One total per work, and both works have a commitment within the competência.
    EXPECT_EQ(linhas.count(QStringLiteral("Total da Obra R$")), 2);
    EXPECT_TRUE(linhas.contains(QStringLiteral("OBRA 00000001")));
    // 1.000 - 100 annulled, 400 liquidated, 200 paid in June and 100 + 200 paid up to June.
    EXPECT_TRUE(linhas.contains(QStringLiteral("1000001|10/03/2021|900,00|400,00|200,00|300,00|")))
        << linhas.toStdString();
    EXPECT_FALSE(linhas.contains(QStringLiteral("1000003")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("1000004")));
    // Counted again in SQL, apart from the report: 1.000 + 500 - 100 = 1.400. The cut by month is
    // applied to the commitments and to the annulments separately.
    const Currency empenhado =
        banco()
            .value(QStringLiteral("select sum(e.VALOR) - (select sum(a.VALOR) from TBESTORNOEMP a join TBEMPENHO x on "
                                  "x.NEMP = a.EMPENHO where x.OBRA = 'S' and a.MMAA <= '062021') from TBEMPENHO e "
                                  "where e.OBRA = 'S' and e.MMAA <= '062021'"))
            .asCurrency();
    // Adds the cash amounts without a sign, which is right only because no payment is reversed in
    // this test.
    const Currency pago = banco()
                              .value(QStringLiteral("select sum(c.VL_EMP) from TBCAIXA c join TBEMPENHO e on e.NEMP = "
                                                    "c.NEMP where e.OBRA = 'S' and e.MMAA <= '062021' and c.MMAA <= "
                                                    "'062021'"))
                              .asCurrency();
    // Committed, liquidated, paid in the month (200 + 50) and paid up to the month, in the order
    // of the report's columns.
    const TQr_Emi_DemonstrativoDeObras::Valores esperado{empenhado, dinheiro(QStringLiteral("400.00")),
                                                         dinheiro(QStringLiteral("250.00")), pago};
    EXPECT_EQ(total, esperado);
    // 100 + 200 + 50. The fixed figure keeps the comparison above from passing when report and
    // query are wrong in the same way.
    EXPECT_EQ(pago, dinheiro(QStringLiteral("350.00")));
    // Filter 08: that work only.
    FiltroExecucao f = filtro();
    f.obra = QStringLiteral("00000002");
    // `total` still holds the figures of the first run, so the result is asserted to be sure that
    // it was written again.
    ASSERT_TRUE(disposto<TQr_Emi_DemonstrativoDeObras>(
        QStringLiteral("RadioButton33"), f, [&](TQr_Emi_DemonstrativoDeObras& r) { total = r.totalGeral(); }));
    // Only the commitment of the second work is left; the first work's number must no longer
    // appear in the text.
    EXPECT_EQ(total[0], dinheiro(QStringLiteral("500.00")));
    EXPECT_FALSE(linhas.contains(QStringLiteral("1000001")));
}

} // namespace tavrin::test
