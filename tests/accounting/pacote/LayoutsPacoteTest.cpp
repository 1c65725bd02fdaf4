// The reallocation letter and the transfer check, and the two COVID-19
// layouts, over rows added to the generated year and printed to PDF.
#include "PacoteTeste.h"
#include "PdfTools.h"

#include "accounting/pacote/TQr_Aplicacao_Recurso_TipoMeta_COVID19.h"
#include "accounting/pacote/TQr_Receitas_Por_Fonte_COVID19.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/TQrEmi_Oficio.h"
#include "execution/TQr_Emi_Rel_Remanejamento.h"
#include "report/Render.h"

#include <QFileInfo>

namespace tavrin::test {

namespace {

// Adds reallocations, a goal type mark and COVID-19 revenue links to the generated year, then
// checks the layouts' totals and the text read back from their PDFs. The tests write rows, run the
// layout's query, hand the result to setRows() and only then print, because pages and totals come
// from the rows set. SetUp() clears the letters used here and picks two appropriations of
// different organs, each held as the seven codes that identify it. remanejamento() turns such an
// appropriation into one side of a movement, and imprimir() gives the printed text.
struct Dotacao {
    QString orgao, funcao, subfuncao, programa, acao, ndesp, fonte;
};

class LayoutsPacote : public PacoteTeste {
protected:
    void SetUp() override
    {
        PacoteTeste::SetUp();
        // Rows left under these two letter numbers would add to the exact totals and group counts
        // below, so they go before each test.
        banco().execute(QStringLiteral("delete from TBREMANEJAMENTO where OFICIO in ('0012', '0013')"));
        // The lowest and the highest organ code give two different organs as soon as the year has
        // appropriations in more than one.
        for (const char* extremo : {"min", "max"}) {
            db::Query q(banco());
            // The name of an aggregate cannot be a bound parameter, so min or max goes into the
            // text; both come from the literals of the loop.
            q.setSql(QStringLiteral("select first 1 ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE from "
                                    "TBLOADESPESAS where ORGAO = (select %1(ORGAO) from TBLOADESPESAS)")
                         .arg(QLatin1String(extremo)));
            q.open();
            for (const auto& r : q.rows())
                dotacoes_.push_back({r[0].asString(), r[1].asString(), r[2].asString(), r[3].asString(),
                                     r[4].asString(), r[5].asString(), r[6].asString()});
        }
        // A fatal failure in SetUp() keeps the test body from running, so dotacoes_[0] and
        // dotacoes_[1] exist wherever the tests use them.
        ASSERT_EQ(dotacoes_.size(), 2u);
        ASSERT_NE(dotacoes_[0].orgao, dotacoes_[1].orgao);
    }

    // Writes one side of a movement: "A" takes credit from the appropriation, "S" adds to it. A
    // balanced movement needs two calls with the same code and value. Month and date are fixed in
    // March 2021, the month the tests query. valor has to be text that Currency::parse accepts,
    // such as "300.00", since the result is dereferenced directly.
    void remanejamento(int codigo, const char* tipo, const Dotacao& d, const char* valor, const char* oficio)
    {
        banco().execute(
            QStringLiteral("insert into TBREMANEJAMENTO (CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                           "NDESP, FONTE, ANO, VALOR, DATA, MMAA, OPERADOR, DATACAD, OFICIO) values (:c, :t, :o, :f, "
                           ":s, :p, :a, :n, :fo, '2021', :v, '2021-03-10', '032021', :op, '2021-03-10', :of)"),
            {{"c", 900000 + codigo},
             {"t", tipo},
             {"o", d.orgao},
             {"f", d.funcao},
             {"s", d.subfuncao},
             {"p", d.programa},
             {"a", d.acao},
             {"n", d.ndesp},
             {"fo", d.fonte},
             {"v", *Currency::parse(QString::fromLatin1(valor))},
             {"op", kCpfPacote},
             {"of", oficio}});
    }
    // Goes through a real PDF file, so the text returned is broken where the layout wraps; long
    // labels are therefore looked for by their first part. Two calls with the same nome in one
    // test write to the same file.
    QString imprimir(report::Report& r, const QString& nome)
    {
        const QString arquivo = saida_->path() + u'/' + nome + QStringLiteral(".pdf");
        EXPECT_TRUE(report::writePdf(r.prepare(), arquivo));
        return pdfText(arquivo);
    }

    // Index 0 has the lowest organ code and index 1 the highest, the order in which SetUp()
    // queries them.
    std::vector<Dotacao> dotacoes_;
};

} // namespace

TEST_F(LayoutsPacote, TheLetterPrintsOneBlockPerOrganWithBalancedTotals)
{
    // Code 1 moves 300 within the first organ; code 2 moves 120 from the second organ to the first.
    remanejamento(1, "A", dotacoes_[0], "300.00", "0012");
    remanejamento(1, "S", dotacoes_[0], "300.00", "0012");
    remanejamento(2, "A", dotacoes_[1], "120.00", "0012");
    remanejamento(2, "S", dotacoes_[0], "120.00", "0012");
    const auto [razao, gestor] = unidadeEGestor(banco(), ug_);
    EXPECT_EQ(gestor, QStringLiteral("GESTOR MUNICIPAL"));
    TQrEmi_Oficio rel(razao, gestor);
    rel.setRows(consultaOficio(banco(), QStringLiteral("0012")));
    QStringList textos;
    for (const auto& p : rel.prepare().pages)
        textos << p.texts();
    // contains() on a string list matches whole entries, so the spacing inside and at the end of
    // this text has to agree exactly. The PDF check below looks for a part of it only.
    EXPECT_TRUE(textos.contains(QStringLiteral("Ofício Nº: 0012/2021   de  "))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("10/03/2021")));
    const QString texto = imprimir(rel, QStringLiteral("oficio"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ofício Nº: 0012/2021"))) << texto.left(600).toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("10/03/2021")));
    // One subtotal for each of the two organs, although the letter has four rows.
    EXPECT_EQ(texto.count(QStringLiteral("Total da Unidade Orçamentária - R$")), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Remanejado neste Ofício - R$")));
    EXPECT_EQ(rel.totalAnulado(), *Currency::parse(QStringLiteral("420.00")));
    EXPECT_EQ(rel.totalSuplementado(), rel.totalAnulado());
    // The manager over the office, at the end of the letter.
    const int g = texto.lastIndexOf(QStringLiteral("GESTOR MUNICIPAL"));
    // The last occurrence is taken, so the name printed earlier in the letter would not pass for
    // the signature; the office is then searched from there on.
    ASSERT_GE(g, 0);
    EXPECT_GT(texto.indexOf(QStringLiteral("PREFEITO(A) CONSTITUCIONAL"), g), g);
    // The organ that only gave credit shows its annulment and a zero supplement.
    EXPECT_TRUE(texto.contains(QStringLiteral("0,00")));
}

TEST_F(LayoutsPacote, TheTransferCheckPutsAnnulmentsUnderCededCreditAndANewLetterOpensANewGroup)
{
    remanejamento(1, "A", dotacoes_[0], "50.00", "0012");
    remanejamento(1, "S", dotacoes_[0], "50.00", "0012");
    remanejamento(2, "A", dotacoes_[0], "7.00", "0013");
    remanejamento(2, "S", dotacoes_[0], "7.00", "0013");
    TQr_Emi_Rel_Remanejamento rel(QStringLiteral("CONFERÊNIA DE TRANSFERÊNCIAS DE RECURSOS ORÇAMENTÁRIOS"),
                                  QStringLiteral("COMPETÊNCIA: 032021"));
    auto linhas = consultaRelRemanejamento(banco(), QStringLiteral("032021"), true);
    rel.setRows(linhas);
    const QString texto = imprimir(rel, QStringLiteral("transferencias"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Anulação")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Suplementação")));
    // The same organ under two letters: two organ groups.
    EXPECT_EQ(texto.count(QStringLiteral("Total do Órgão - R$")), 2);
    // The expected total is summed from the table, over the month's annulments that have a letter.
    // With only the rows above it is 50.00 + 7.00 = 57.00. The received total is compared with the
    // same figure because each supplement equals its annulment.
    const Currency todos = banco()
                               .value(QStringLiteral("select sum(VALOR) from TBREMANEJAMENTO where OFICIO is not null "
                                                     "and MMAA = '032021' and TIPO = 'A'"))
                               .asCurrency();
    EXPECT_EQ(rel.totalCedido(), todos);
    EXPECT_EQ(rel.totalRecebido(), todos);
}

TEST_F(LayoutsPacote, TheGoalTypeNamesItsLegalBasisAndTheFullCommittedValuePrints)
{
    EXPECT_EQ(textosTipoMeta(2).fundamento, QStringLiteral("LC 173, 2º, §1º, Inc. II e §5º"));
    EXPECT_EQ(textosTipoMeta(3).fundamento, QStringLiteral("LC 173, Art. 9º, Caput e §2º"));
    EXPECT_EQ(textosTipoMeta(9).tipoMeta, QStringLiteral("9 - Despesa Covid-19"));
    // A type without a legal basis gives an empty text.
    EXPECT_TRUE(textosTipoMeta(5).fundamento.isEmpty());
    EXPECT_TRUE(fundamentoReceitaCovid(4).isEmpty());

    // A partly annulled commitment of the unit's organs, marked goal type 2.
    db::Query q(banco());
    // The annulments must add up to less than the commitment, so that its net value differs from
    // its full value. With 100.00 committed and 30.00 annulled, the report has to show 100.00 and
    // not 70.00. Unit and month are filtered so that the layout's query can reach the commitment.
    q.setSql(QStringLiteral("select first 1 e.NEMP, e.VALOR from TBEMPENHO e join TBESTORNOEMP a on a.EMPENHO = e.NEMP "
                            "join TBORGAO o on o.CODIGO = e.ORGAO where o.UND_GESTORA = :ug and e.MMAA <= '032021' "
                            "group by e.NEMP, e.VALOR having sum(a.VALOR) < e.VALOR"));
    q.bind(QStringLiteral("ug"), ug_);
    q.open();
    ASSERT_FALSE(q.rows().empty()) << "the generated year has partly annulled commitments";
    const qint64 nemp = q.rows()[0][0].asInteger();
    const Currency valor = q.rows()[0][1].asCurrency();
    banco().execute(QStringLiteral("update TBEMPENHO set TPMETA = '2' where NEMP = :n"), {{"n", nemp}});
    auto linhas = consultaAplicacaoTipoMetaCovid(banco(), QStringLiteral("032021"), QStringLiteral("2"), ug_);
    // The layout prints from linhas, so the mark is no longer needed once the query has run; it is
    // taken off before the checks, which may fail.
    banco().execute(QStringLiteral("update TBEMPENHO set TPMETA = '0' where NEMP = :n"), {{"n", nemp}});
    TQr_Aplicacao_Recurso_TipoMeta_COVID19 rel(kTituloAplicacaoTipoMeta2, QStringLiteral("COMPETÊNCIA: 032021"));
    rel.setRows(linhas);
    const QString texto = imprimir(rel, QStringLiteral("meta2"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Nº Empenho: ") + QString::number(nemp))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Empenhado: ") + valor.format()));
    EXPECT_TRUE(texto.contains(QStringLiteral("LC 173, 2º, §1º, Inc. II e"))); // the label wraps
}

TEST_F(LayoutsPacote, ARevenueLinkedToTwoCovidAccountsPrintsTwoRows)
{
    // A COVID-19 revenue code of the federal table.
    const QString stn = QStringLiteral("17189911");
    // With matching (CODIGO) a row that already has this code is updated instead of inserted, so
    // the statement can be run again on the same year.
    banco().execute(QStringLiteral("update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                                   "values (:c, 'TRANSFERENCIA COVID', 'S', '2021') matching (CODIGO)"),
                    {{"c", stn}});
    const QString receita = banco().value(QStringLiteral("select min(CODIGO) from TBRECEITA")).asString();
    db::Query contas(banco());
    // Only accounts with a single match in the joined tables are taken. An account joined to two
    // sources could give two rows by itself, and the count of two below would no longer stand for
    // one row per account.
    contas.setSql(QStringLiteral("select first 2 t.PCONTAS, p.AGENCIA, p.CONTA from TBTPPAGO t join TBPCONTAS p on "
                                 "p.CODIGO = t.PCONTAS join TBFONTE f on f.CODIGO = t.TPPAGO group by t.PCONTAS, "
                                 "p.AGENCIA, p.CONTA having count(*) = 1"));
    contas.open();
    ASSERT_EQ(contas.rows().size(), 2u);
    // The revenue needs both the federal code and the COVID-19 mark; the loop then marks each
    // account and links it to this same revenue.
    banco().execute(QStringLiteral("update TBRECEITA set CODIGOSTN = :s, COVID19 = '1' where CODIGO = :r"),
                    {{"s", stn}, {"r", receita}});
    for (const auto& c : contas.rows()) {
        banco().execute(QStringLiteral("update TBPCONTAS set COVID = '2' where CODIGO = :c"), {{"c", c[0]}});
        banco().execute(QStringLiteral("insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA) values (:c, :r, "
                                       "'2021', :ug)"),
                        {{"c", c[0]}, {"r", receita}, {"ug", ug_}});
    }
    auto linhas = consultaReceitasPorFonteCovid(banco(), TipoReceitasCovid::ContasMarcadas, QStringLiteral("032021"));
    int daReceita = 0;
    // Adds one for each row of the chosen revenue. Other revenues may be in the result, which is
    // why the PDF checks ask for at least two and this one for exactly two.
    for (int i = 0; i < linhas->rowCount(); ++i)
        daReceita += linhas->value(i, linhas->columnIndex(QStringLiteral("CODIGO"))).asString() == receita;
    EXPECT_EQ(daReceita, 2);
    TQr_Receitas_Por_Fonte_COVID19 rel(kTituloReceitasPorFonteCovid, QStringLiteral("COMPETÊNCIA: 032021"));
    rel.setRows(linhas);
    const QString texto = imprimir(rel, QStringLiteral("receitas"));
    EXPECT_GE(texto.count(QStringLiteral("MP 938")), 2);
    EXPECT_GE(texto.count(QStringLiteral("Ag/CC:")), 2);
}

} // namespace tavrin::test
