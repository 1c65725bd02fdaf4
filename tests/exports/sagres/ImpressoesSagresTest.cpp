// The five SAGRES check prints on the small generated 2021 (unit 201001),
// written as PDF and read back with pdftotext: the generation summary's 33
// rows from the counters of a real run, the daily print's page per day and
// the monthly print's period against the sums of the movements, the CVD
// sheet's 24 totals, and the bank accounts' check list.
#include "AnoGeradoSagres.h"
#include "PdfTools.h"

#include "db/Query.h"
#include "exports/sagres/ConferenciaEntregaSagres.h"
#include "exports/sagres/ConferenciaSagres.h"
#include "exports/sagres/TQrRel_Sagres_Conferencia.h"
#include "exports/sagres/TQrRel_Sagres_Contas.h"
#include "exports/sagres/TQrRel_Sagres_Diario_Valores.h"
#include "exports/sagres/TQrRel_Sagres_Mensal_Valores.h"
#include "exports/sagres/TQrRel_Sagres_Resumo.h"
#include "report/Render.h"
#include "shell/ConsultasSaldo.h"
#include "treasury/conciliacao/Conciliacao.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// One page of the PDF as pdftotext lays it out (columns kept on their line).
QString paginaPdfImpressaoSagres(const QString& pdf, int pagina)
{
    // Runs the external program and blocks until it ends. Arguments go as a list, with no shell
    // between, so a path with blanks needs no quoting. The final "-" sends the text to standard
    // output instead of a file.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
             QString::number(pagina), QStringLiteral("-l"), QString::number(pagina), pdf, QStringLiteral("-")});
    // Waiting also fails when the program could not be started, so a machine without pdftotext
    // gives an empty text after which the callers' comparisons fail, rather than a crash.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // Decoded as UTF-8 to match the -enc argument above; the accented captions are searched for in
    // this text.
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The columns after `legenda` on the line that begins with it (columns are
// apart by two blanks or more); empty when no line begins with it.
QStringList colunasImpressaoSagres(const QString& texto, const QString& legenda)
{
    // One blank does not split, so captions of several words stay whole: "Anulação de Empenho
    // 10,00" gives the two parts "Anulação de Empenho" and "10,00". Static, so the expression is
    // built once.
    static const QRegularExpression separador(QStringLiteral("\\s{2,}"));
    for (const QString& linha : texto.split(u'\n')) {
        QStringList partes = linha.trimmed().split(separador, Qt::SkipEmptyParts);
        // The whole first column must equal the caption: asking for "Retenção" passes over a line
        // that begins with "Retenção de Restos". The first matching line from the top wins.
        if (!partes.isEmpty() && partes.front() == legenda) {
            partes.removeFirst();
            return partes;
        }
    }
    // Callers get the same empty list for a caption that stands alone on its line, so a comparison
    // with the expected columns fails in both cases.
    return {};
}

// Formats with a mask from the report module, so the expected text has the thousands and decimal
// marks of a printed amount and can be compared as a string.
QString reaisImpressaoSagres(const Currency& c)
{
    return c.format(report::kMascaraMoeda);
}

QString pdfImpressaoSagres(report::Report& r, const QString& nome)
{
    // Static, so the tests of this program that come here share one folder, which outlives the
    // call that returns a path into it. A test must pass a file name of its own or it would write
    // over another's PDF.
    static PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("impressoes"));
    const QString pdf = pasta.arquivo(nome);
    // ASSERT macros need a function returning void, so a failed write is recorded here and the
    // path is returned all the same. The callers follow with an ASSERT on the page count, which is
    // where the test stops.
    EXPECT_TRUE(report::writePdf(r, pdf)) << nome.toStdString();
    return pdf;
}

// Commitments of the unit's organs (or their annulments, liquidations...) in a date window.
Currency somaExecucaoUnidadeSagres(db::Database& b, const QString& tabela, const QDate& de, const QDate& ate)
{
    // A table name cannot be a bound parameter, hence the arg() for it while the values are bound.
    // The window includes both ends: passing the same date twice sums that one day. The unit is
    // reached through the organ, since the filter is on TBORGAO.
    return b
        .value(QStringLiteral("select sum(m.VALOR) from %1 m join TBORGAO o on o.CODIGO = m.ORGAO "
                              "where o.UND_GESTORA = :ug and m.DATA between :de and :ate")
                   .arg(tabela),
               {{"ug", kUnidadeSagres}, {"de", de}, {"ate", ate}})
        .asCurrency();
}

} // namespace

// Runs the generation of one file, copies its counter into a fresh set of counters and prints that
// set. Two of the 33 rows therefore have contents of their own and the other 31 must show zero,
// which reveals an amount printed on the wrong row.
TEST(ImpressoesSagres, ResumoTrintaETresLinhasDosContadoresDaGeracao)
{
    db::Database& b = anoGeradoSagres(2021);
    const auto g = criarGeradorSagres({&b, QStringLiteral("032021"), kUnidadeSagres});
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("resumo"));
    // Has to come before the counter is copied below, because the run is what fills
    // contadoresSagres(). ASSERT, since without the file the counts would belong to some earlier
    // run.
    ASSERT_TRUE(g->Empenhos(pasta.arquivo(QStringLiteral("Empenhos.txt")), std::nullopt));
    // A set of its own and not contadoresSagres() itself: that one is shared, and counts left
    // there by other tests would show up in rows expected to be zero.
    ContadoresSagres k;
    k.Empenhos = contadoresSagres().Empenhos;
    // A kind without amount shows its count and the fixed "0,00" whatever was summed.
    k.Fornec = {7, Currency::fromCents(12345)};
    // The expected amount comes from SQL by competência (MMAA), independently of the counter that
    // the generator summed.
    const Currency empenhado =
        b.value(QStringLiteral("select sum(e.VALOR) from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO "
                               "where o.UND_GESTORA = :ug and e.MMAA = '032021'"),
                {{"ug", kUnidadeSagres}})
            .asCurrency();
    // With no commitments the row would read "0" and "0,00" like the idle ones and the test would
    // prove nothing.
    ASSERT_GT(k.Empenhos.qtd, 0);
    ASSERT_EQ(k.Empenhos.vl, empenhado);

    TQrRel_Sagres_Resumo rel(k);
    const QString pdf = pdfImpressaoSagres(rel, QStringLiteral("resumo.pdf"));
    ASSERT_EQ(pdfPages(pdf), 1);
    const QString texto = paginaPdfImpressaoSagres(pdf, 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Resumo de geração dos arquivos para o Sagres")));
    // The heading goes through the same column reader as the rows, so this also shows that the two
    // columns are far enough apart to be told from each other.
    EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Arquivo de Dados")),
              (QStringList{QStringLiteral("Quantidade de Registros"), QStringLiteral("Valor Total - R$")}));
    const QStringList legendas = {"Elenco de Conta Contábil",
                                  "Cadastro de Contas",
                                  "Relacionamento Conta Corrente com Fonte",
                                  "Relacionamento de Receita Orçamentária",
                                  "Relacionamento de Receita Extra",
                                  "Relacionamento de Despesa Extra",
                                  "Unidade Orçamentária",
                                  "Programas",
                                  "Ação",
                                  "Atualização Orçamentária",
                                  "Cadastro de Obras",
                                  "Início de Obras",
                                  "Conclusão de Obras",
                                  "Situação de Obras",
                                  "Fornecedores",
                                  "Empenhos",
                                  "Estorno",
                                  "Liquidação",
                                  "Pagamentos",
                                  "Estorno de Pagamento",
                                  "Retenção",
                                  "Cancelamento de Restos a Pagar",
                                  "Pagamentos de Restos a Pagar",
                                  "Estorno de Pagamento de Restos",
                                  "Retenção de Restos",
                                  "Saldo Inicial",
                                  "Saldo Mensal",
                                  "Conciliação Bancária",
                                  "Diário Financeiro",
                                  "Lançamento Contábil",
                                  "Receita Orçamentária",
                                  "Receita Extra",
                                  "Despesa Extra"};
    // Guards the list in the test itself: a caption dropped from it by mistake would otherwise go
    // unchecked in silence.
    ASSERT_EQ(legendas.size(), 33);
    // The rows in this order, one line each.
    qsizetype depois = 0;
    for (const QString& l : legendas) {
        // The newline and blanks tie the caption to the start of a line, and the two blanks after
        // it end the caption, so "Empenhos" is not found inside a longer text. Searching from the
        // previous match makes a row printed too early count as missing.
        const qsizetype onde = texto.indexOf(
            QRegularExpression(QStringLiteral("\n\\s*") + QRegularExpression::escape(l) + QStringLiteral("\\s{2,}")),
            depois);
        EXPECT_GT(onde, depois) << l.toStdString();
        // A missing caption gives -1; keeping the larger value leaves the search where the last
        // good row was, so one missing row does not disturb the check of those after it.
        depois = std::max(depois, onde);
        // The expectation for a row with an untouched counter. The supplier row below differs in
        // its count alone: 123,45 was put in its counter, yet "0,00" must be printed.
        QStringList esperado{QStringLiteral("0"), QStringLiteral("0,00")};
        if (l == u"Empenhos")
            esperado = {QString::number(k.Empenhos.qtd), reaisImpressaoSagres(empenhado)};
        else if (l == u"Fornecedores")
            esperado = {QStringLiteral("7"), QStringLiteral("0,00")};
        EXPECT_EQ(colunasImpressaoSagres(texto, l), esperado) << l.toStdString();
    }
}

// The daily check is computed and stored for an operator, read back by the same operator and unit,
// and printed. The page is then compared twice: with the rows read back, which tests the print,
// and with sums over the movement tables, which tests the computation.
TEST(ImpressoesSagres, DiarioUmaPaginaPorDiaComSeuDiaEOAcumulado)
{
    db::Database& b = anoGeradoSagres(2021);
    const QString operador = QStringLiteral("66666666666");
    // Three days, both ends included, hence the three rows and three pages expected below; page n
    // shows row n - 1.
    ASSERT_TRUE(conferenciaDiariaSagres(b, {kUnidadeSagres, operador, QDate(2021, 3, 1), QDate(2021, 3, 3)}));
    const auto linhas = linhasConferenciaSagres(b, kRelatorioConferenciaDiaria, operador, kUnidadeSagres);
    ASSERT_EQ(linhas->rowCount(), 3);
    TQrRel_Sagres_Diario_Valores rel(linhas, QStringLiteral("032021"));
    // The report's clock is replaced before the PDF is written, so the "gerados na data ... às
    // ..." sentence can be compared to the second. It must be set before writePdf, which is when
    // the sentence is produced.
    rel.frame.relogio = [] { return QDateTime(QDate(2021, 3, 3), QTime(18, 5, 9)); };
    const QString pdf = pdfImpressaoSagres(rel, QStringLiteral("diario-valores.pdf"));
    ASSERT_EQ(pdfPages(pdf), 3);
    const QStringList legendas = {"Empenho",   "Anulação de Empenho",  "Liquidação", "Estorno de Liquidação",
                                  "Pagamento", "Estorno de Pagamento", "Retenção",   "Estorno de Retenção"};
    // Remembers whether some amount differed from zero. Without it, a database with no movement on
    // these days would satisfy the comparisons with zeros alone.
    bool algumValor = false;
    for (int n = 1; n <= 3; ++n) {
        const QDate dia(2021, 3, n);
        SCOPED_TRACE(n);
        const QString texto = paginaPdfImpressaoSagres(pdf, n);
        // Day and month without the year, for the column headings: on page 2 they read "01/03 até
        // 02/03" and "01/01 até 02/03".
        const QString dd = dia.toString(QStringLiteral("dd/MM"));
        EXPECT_TRUE(texto.contains(QStringLiteral("Resumo dos Valores de Geração SAGRES Diário")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Arquivos diários gerados na data 03/03/2021, às 18:05:09, "
                                                  "referentes ao dia ") +
                                   dia.toString(QStringLiteral("dd/MM/yyyy"))))
            << texto.toStdString();
        EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Código da Unidade Gestora:")),
                  QStringList{kUnidadeSagres});
        EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Competência:")), QStringList{QStringLiteral("032021")});
        EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Relação de Arquivos Gerados")),
                  QStringList{QStringLiteral("Valor no dia (R$)")});
        // Each amount under its own caption.
        for (int i = 0; i < 8; ++i) {
            // The column name is built with two digits, VALOR01 for i = 0 up to VALOR08 for i = 7.
            // The captions list above must therefore stay in the order of these columns.
            const Currency v =
                linhas->value(n - 1, linhas->columnIndex(QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QChar(u'0'))))
                    .asCurrency();
            algumValor = algumValor || v != Currency();
            // A list of one element: besides the amount, this requires that nothing else is
            // printed to the right of it on the line.
            EXPECT_EQ(colunasImpressaoSagres(texto, legendas[i]), QStringList{reaisImpressaoSagres(v)})
                << legendas[i].toStdString();
        }
        // Ties the first amount to the commitments themselves with a window of one day, since the
        // loop above compares the print with the stored row and would not notice a wrong sum in
        // it.
        EXPECT_EQ(
            colunasImpressaoSagres(texto, QStringLiteral("Empenho")),
            QStringList{reaisImpressaoSagres(somaExecucaoUnidadeSagres(b, QStringLiteral("TBEMPENHO"), dia, dia))});
        EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Conferência SAGRES")),
                  (QStringList{QStringLiteral("01/03 até ") + dd, QStringLiteral("01/01 até ") + dd}));
        // Movement less its reversal from `de` to the page's day. On page 2 the month column
        // covers 1 to 2 March and the year column 1 January to 2 March, so the figures accumulate
        // from page to page.
        const auto liquido = [&](const QString& t, const QString& estorno, const QDate& de) {
            return reaisImpressaoSagres(somaExecucaoUnidadeSagres(b, t, de, dia) -
                                        somaExecucaoUnidadeSagres(b, estorno, de, dia));
        };
        EXPECT_EQ(
            colunasImpressaoSagres(texto, QStringLiteral("Empenhado*")),
            (QStringList{liquido(QStringLiteral("TBEMPENHO"), QStringLiteral("TBESTORNOEMP"), QDate(2021, 3, 1)),
                         liquido(QStringLiteral("TBEMPENHO"), QStringLiteral("TBESTORNOEMP"), QDate(2021, 1, 1))}));
        EXPECT_EQ(
            colunasImpressaoSagres(texto, QStringLiteral("Liquidado*")),
            (QStringList{liquido(QStringLiteral("TBLIQUIDACAO"), QStringLiteral("TBESTORNOLIQ"), QDate(2021, 3, 1)),
                         liquido(QStringLiteral("TBLIQUIDACAO"), QStringLiteral("TBESTORNOLIQ"), QDate(2021, 1, 1))}));
        // Checks that both accumulated columns are present for payments; unlike the two lines
        // above, their amounts are not compared with SQL here.
        EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Pago*")).size(), 2);
        EXPECT_TRUE(texto.contains(
            QStringLiteral("* Observação: Seus respectivos valores são subtraídos por seus respectivos estornos.")));
    }
    EXPECT_TRUE(algumValor);
}

// The period asked for starts on the 10th on purpose: a movement of 5 March lies outside it but
// inside the month, so starting the sum at the wrong day shows as a difference whenever the first
// nine days have movement.
TEST(ImpressoesSagres, MensalDoPrimeiroDoMesAteOFim)
{
    db::Database& b = anoGeradoSagres(2021);
    const QString operador = QStringLiteral("77777777777");
    const QDate inicio(2021, 3, 10), fim(2021, 3, 20);
    // Another operator code than in the daily test; the same code must be used to read the rows
    // back in the next statement.
    ASSERT_TRUE(conferenciaMensalSagres(b, {kUnidadeSagres, operador, inicio, fim}));
    TQrRel_Sagres_Mensal_Valores rel(linhasConferenciaSagres(b, kRelatorioConferenciaMensal, operador, kUnidadeSagres),
                                     QStringLiteral("032021"), inicio, fim);
    const QString pdf = pdfImpressaoSagres(rel, QStringLiteral("mensal-valores.pdf"));
    ASSERT_EQ(pdfPages(pdf), 1);
    const QString texto = paginaPdfImpressaoSagres(pdf, 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Resumo dos Valores de Geração SAGRES Mensal")));
    EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Código da Unidade Gestora:")), QStringList{kUnidadeSagres});
    EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Competência:")), QStringList{QStringLiteral("032021")});
    // The heading says what the row sums: the month from its first day, not from the start date.
    EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Conferência SAGRES Mensal")),
              QStringList{QStringLiteral("01/03/2021 até 20/03/2021")});
    const QDate primeiro(2021, 3, 1);
    // Captions have accents and are decoded as UTF-8 below, while the table names are plain ASCII
    // and pass through fromLatin1.
    const struct {
        const char* legenda;
        const char* tabela;
    } casos[] = {{"Empenho", "TBEMPENHO"},
                 {"Anulação de Empenho", "TBESTORNOEMP"},
                 {"Liquidação", "TBLIQUIDACAO"},
                 {"Estorno de Liquidação", "TBESTORNOLIQ"}};
    Currency total;
    for (const auto& c : casos) {
        // From the first of the month to the end date, 1 to 20 March, although `inicio` is the
        // 10th.
        const Currency v = somaExecucaoUnidadeSagres(b, QString::fromLatin1(c.tabela), primeiro, fim);
        total += v;
        EXPECT_EQ(colunasImpressaoSagres(texto, QString::fromUtf8(c.legenda)), QStringList{reaisImpressaoSagres(v)})
            << c.legenda;
    }
    // At least one of the four sums must be other than zero, or the comparisons above would hold
    // on an empty month.
    EXPECT_NE(total, Currency());
    // The last of the eight kinds is checked for having one amount beside it, without comparing
    // the value.
    EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Estorno de Retenção")).size(), 1);
}

// Turns the answer of the unit dialog, a list of quoted codes, into the request for the check:
// title with the competência, subtitle with the units, and the codes without quotes. Some answers
// mean that no unit was chosen and must give no request.
TEST(ImpressoesSagres, PedidoDaConferenciaCvdPelaRespostaDoDialogo)
{
    const Competencia marco(3, 2021);
    // Blanks outside the quotes and around the comma are part of the case: they must not end up in
    // the codes, nor in the subtitle, which joins them with a comma and one blank.
    const auto duas = pedidoConferenciaCvd(QStringLiteral(" '201001' , '301001' "), marco);
    // ASSERT because the result is dereferenced in the lines that follow.
    ASSERT_TRUE(duas);
    EXPECT_EQ(duas->tituloRelatorio, QStringLiteral("CONFERÊNCIA CVD SAGRES - COMPETÊNCIA: 03/2021"));
    EXPECT_EQ(duas->subtituloRelatorio, QStringLiteral("UG 201001, 301001"));
    EXPECT_EQ(duas->unidades, (QStringList{QStringLiteral("201001"), QStringLiteral("301001")}));
    // An empty answer and a bare "1", with or without blanks around it, stand for no selection.
    for (const char* nenhuma : {"", "1", " 1 "})
        EXPECT_FALSE(pedidoConferenciaCvd(QString::fromLatin1(nenhuma), marco)) << nenhuma;
}

// Computes the totals for each of two units and for both together, then compares the combined list
// with the sum of the single ones, some of its rows with SQL, and finally the print with the
// combined list.
TEST(ImpressoesSagres, ConferenciaCvdSomaAsUnidadesDaLista)
{
    db::Database& b = anoGeradoSagres(2021);
    const Competencia marco(3, 2021);
    const QString prefeitura = kUnidadeSagres, saude = QStringLiteral("301001");
    // Pending items on a bank account of the prefeitura: 40,00 of type 2
    // (taken from the book balance) and 15,00 of type 5 (added).
    const ContextoConciliacao cc{marco.mmaaaa(), 0, QStringLiteral("88888888888"), QDate(2021, 3, 31)};
    // The codes of the items written, kept so that exactly these can be deleted again from the
    // shared database.
    std::vector<int> itens;
    for (const auto& [tipo, centavos] : {std::pair{"2", 4000}, std::pair{"5", 1500}}) {
        ItemConciliacao i;
        i.PCONTAS = 101;
        i.TIPO = QString::fromLatin1(tipo);
        i.DESCRICAO = QStringLiteral("PENDENCIA CVD");
        i.DTCONCILIACAO = QDate(2021, 3, 31);
        i.DTDOCUMENTO = QDate(2021, 3, 15);
        i.VALOR = Currency::fromCents(centavos);
        i.MMAA = marco.mmaaaa();
        itens.push_back(gravarItemConciliacao(b, i, cc));
    }
    // The three calculations run while the pending items exist; the comparisons further down work
    // on these results and do not need the items any more.
    const auto uma = conferenciaCvdSagres(b, marco, {prefeitura});
    const auto outra = conferenciaCvdSagres(b, marco, {saude});
    const auto ambas = conferenciaCvdSagres(b, marco, {prefeitura, saude});
    // Deleted before the next ASSERT, which could leave the test early and leave the items behind
    // for the other tests that use the same database.
    for (int codigo : itens)
        excluirItemConciliacao(b, codigo);
    // ASSERT, since the code below reads fixed positions such as 12 and 13 and pairs positions
    // with the captions.
    ASSERT_EQ(ambas.size(), 24u);

    const QStringList legendas = {"Atualização Orçamentária",
                                  "Empenhos",
                                  "Anulação de Empenhos",
                                  "Liquidação",
                                  "Estorno de Liquidação",
                                  "Pagamentos de Empenhos",
                                  "Estorno de Pagamentos e Empenho",
                                  "Retenção",
                                  "Pagamentos de Restos a Pagar",
                                  "Estorno de Pagamento de Restos",
                                  "Retenção de Restos",
                                  "Cancelamento de Restos a Pagar",
                                  "Saldo Mensal",
                                  "Conciliação Bancária",
                                  "Transferência Concedida",
                                  "Transferência Recebida",
                                  "Receita Orçamentária",
                                  "Estorno de Receita Orçamentária",
                                  "Receita Extra",
                                  "Estorno de Receita Extra",
                                  "Despesa Extra",
                                  "Estorno de Despesa Extra",
                                  "Estorno de Retenção",
                                  "Estorno de Retenção de Restos"};
    int comValor = 0;
    for (std::size_t i = 0; i < ambas.size(); ++i) {
        EXPECT_EQ(ambas[i].legenda, legendas[qsizetype(i)]);
        // The budget updates of every unit whatever the list; the rest adds up unit by unit.
        EXPECT_EQ(ambas[i].valor, i == 0 ? uma[i].valor : uma[i].valor + outra[i].valor)
            << legendas[qsizetype(i)].toStdString();
        // Counts the totals other than zero; at least eight of the 24 are required after the loop,
        // because 0 = 0 + 0 would hold for units without movement.
        comValor += ambas[i].valor != Currency() ? 1 : 0;
    }
    EXPECT_GE(comValor, 8);
    // Looks the amount up by caption instead of position. The caption must be spelled exactly as
    // in the list above: indexOf gives -1 for an unknown one, which is no valid index.
    const auto valorCvd = [&](const char* legenda) {
        return ambas[std::size_t(legendas.indexOf(QString::fromUtf8(legenda)))].valor;
    };
    // Binds the competência and both units for all the statements, though the decree query names
    // the competência alone.
    const auto sql = [&](const QString& s) {
        return b.value(s, {{"c", marco.mmaaaa()}, {"a", prefeitura}, {"s", saude}}).asCurrency();
    };
    const QString orgaos = QStringLiteral("(select CODIGO from TBORGAO where UND_GESTORA in (:a, :s))");
    // No unit filter here, unlike the queries after it: this total is the same whichever units are
    // asked for.
    EXPECT_EQ(valorCvd("Atualização Orçamentária"),
              sql(QStringLiteral("select sum(VALOR) from TBDECRETO where MMAA = :c")));
    EXPECT_EQ(valorCvd("Empenhos"),
              sql(QStringLiteral("select sum(VALOR) from TBEMPENHO where MMAA = :c and ORGAO in ") + orgaos));
    EXPECT_EQ(valorCvd("Liquidação"),
              sql(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where MMAA = :c and ORGAO in ") + orgaos));
    // The cash lines are tied to a unit through the organ of the commitment they pay, hence the
    // join. In this statement `c` is the table alias and `:c` the competência.
    EXPECT_EQ(valorCvd("Pagamentos de Empenhos"),
              sql(QStringLiteral("select sum(c.VL_EMP) from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP "
                                 "where c.MMAA = :c and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and e.ORGAO in ") +
                  orgaos));
    EXPECT_NE(valorCvd("Pagamentos de Empenhos"), Currency());
    // The pending items: the reconciliation total and the month's balance corrected by them.
    EXPECT_EQ(uma[13].valor, Currency::fromCents(5500));
    // In the balance the types have opposite signs: -40,00 + 15,00 = -25,00 on the bank balance of
    // month 3.
    EXPECT_EQ(uma[12].valor, CalcularSaldoBancos(b, marco.mmaaaa(), 3, prefeitura) - Currency::fromCents(2500));
    // Account 101 counts for the first unit, so the other one must not see the items.
    EXPECT_EQ(outra[13].valor, Currency());

    TQrRel_Sagres_Conferencia rel(ambas, QStringLiteral("CONFERÊNCIA CVD SAGRES - COMPETÊNCIA: 03/2021"),
                                  QStringLiteral("UG 201001, 301001"));
    const QString pdf = pdfImpressaoSagres(rel, QStringLiteral("conferencia-cvd.pdf"));
    ASSERT_EQ(pdfPages(pdf), 1);
    const QString texto = paginaPdfImpressaoSagres(pdf, 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("CONFERÊNCIA CVD SAGRES - COMPETÊNCIA: 03/2021")));
    EXPECT_TRUE(texto.contains(QStringLiteral("UG 201001, 301001")));
    EXPECT_EQ(colunasImpressaoSagres(texto, QStringLiteral("Arquivo de Dados")),
              QStringList{QStringLiteral("Valor Total - R$")});
    // Each caption led by its dots to its amount, in the order of the table.
    qsizetype depois = 0;
    for (std::size_t i = 0; i < ambas.size(); ++i) {
        // The column reader is of no use here: one blank separates the caption from its dots, so
        // both would come out as a single column. The amount must end the line, so that a longer
        // number or an extra column does not match.
        const QRegularExpression linha(
            QStringLiteral("\n\\s*") + QRegularExpression::escape(ambas[i].legenda) + QStringLiteral(" \\.{5,}\\s+") +
            QRegularExpression::escape(reaisImpressaoSagres(ambas[i].valor)) + QStringLiteral("\\s*\n"));
        const qsizetype onde = texto.indexOf(linha, depois);
        // The search starts at `depois`, so a match is never below it, and a miss is -1. Comparing
        // with depois - 1 accepts a match exactly at the starting point and still rejects the
        // miss, even at the start where the limit is -1.
        EXPECT_GT(onde, depois - 1) << ambas[i].legenda.toStdString() << "\n" << texto.toStdString();
        depois = std::max(depois, onde);
    }
}

// Changes three accounts of the shared database so that each meets one rule of the list: no
// number, inactive, not a bank account. The first and the last must vanish from the print, the
// inactive one stays and is marked "Inativa".
TEST(ImpressoesSagres, CheckListDasContasBancarias)
{
    db::Database& b = anoGeradoSagres(2021);
    // Account 105 without a number ("000000000000"), 106 inactive, 107 not a
    // bank account: put back as they were at the end.
    struct Restaurar {
        db::Database& b;
        // Done in a destructor so that it also runs when an ASSERT leaves the test halfway. The
        // values are written as constants, not saved beforehand, so they must match what the
        // generated year holds.
        ~Restaurar()
        {
            b.execute(QStringLiteral("update TBPCONTAS set CONTA = '000000100105', CA = '1', TIPOCONTA = '1' "
                                     "where CODIGO = 105"));
            b.execute(QStringLiteral("update TBPCONTAS set CA = '1' where CODIGO = 106"));
            b.execute(QStringLiteral("update TBPCONTAS set TIPOCONTA = '1' where CODIGO = 107"));
        }
    } restaurar{b};
    // Confirms that the number the destructor writes back is the one account 105 started with; if
    // the generated data changed, the test stops here before altering anything.
    ASSERT_EQ(b.value(QStringLiteral("select CONTA from TBPCONTAS where CODIGO = 105")).asString(),
              QStringLiteral("000000100105"));
    b.execute(QStringLiteral("update TBPCONTAS set CONTA = '000000000000' where CODIGO = 105"));
    b.execute(QStringLiteral("update TBPCONTAS set CA = '0' where CODIGO = 106"));
    b.execute(QStringLiteral("update TBPCONTAS set TIPOCONTA = '2' where CODIGO = 107"));

    TQrRel_Sagres_Contas rel(contasCheckListSagres(b), kUnidadeSagres, QStringLiteral("032021"));
    const QString pdf = pdfImpressaoSagres(rel, QStringLiteral("check-list-contas.pdf"));
    ASSERT_EQ(pdfPages(pdf), 1);
    const QString texto = paginaPdfImpressaoSagres(pdf, 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("\"CHECK LIST\" - Contas Bancárias - Competência 03/2021")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Nomenclatura p/Extrato da Conta em PDF - Conta Única*")));
    // The expected rows in ascending account number. The code is the last five digits of the
    // account: 000000100106 gives 00106 and 000000150100 gives 50100.
    const struct {
        const char* conta;
        const char* situacao;
        const char* codigo;
    } listadas[] = {{"000000100100", "Ativa", "00100"}, {"000000100101", "Ativa", "00101"},
                    {"000000100102", "Ativa", "00102"}, {"000000100103", "Ativa", "00103"},
                    {"000000100104", "Ativa", "00104"}, {"000000100106", "Inativa", "00106"},
                    {"000000150100", "Ativa", "50100"}};
    qsizetype depois = 0;
    for (const auto& l : listadas) {
        const QString conta = QString::fromLatin1(l.conta);
        const QStringList colunas = colunasImpressaoSagres(texto, conta);
        // ASSERT, as the four columns after the account number (bank, situation, code, file name)
        // are read by index next.
        ASSERT_EQ(colunas.size(), 4) << l.conta << "\n" << texto.toStdString();
        EXPECT_TRUE(colunas[0].startsWith(QStringLiteral("BANCO DO BRASIL")));
        EXPECT_EQ(colunas[1], QString::fromLatin1(l.situacao));
        EXPECT_EQ(colunas[2], QString::fromLatin1(l.codigo));
        // The file name is put together from the unit and a fixed part, a zero, the twelve digits
        // of the account, a 1 and the competência: account 000000100100 gives
        // extrato20100100123400000001001001032021.pdf.
        EXPECT_EQ(colunas[3], QStringLiteral("extrato201001001234") + u'0' + conta + QStringLiteral("1032021.pdf"));
        // The account number appears twice on its line, alone and inside the file name; indexOf
        // returns the first, in the leading column, which is what the order check needs.
        const qsizetype onde = texto.indexOf(conta);
        EXPECT_GT(onde, depois) << l.conta; // by account number
        depois = onde;
    }
    // The short codes are searched for as well as the full numbers, so a row that lost its account
    // number but kept its code or file name would still be noticed.
    for (const char* fora : {"000000100105", "000000100107", "000000000000", "00105", "00107"})
        EXPECT_FALSE(texto.contains(QString::fromLatin1(fora))) << fora;
    EXPECT_TRUE(texto.contains(QStringLiteral("basta alterar o sequêncial do tipo do arquivo (ex.: 3,4,etc.).")));
    // The example file name must be printed twice on the page, so a single occurrence is a failure
    // too.
    EXPECT_EQ(texto.count(QStringLiteral("ex.: extrato201001000000000012012009")), 2);
}

} // namespace tavrin::test
