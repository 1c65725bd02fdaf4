// The prints of Anexos I, II and III over the small generated year
// (06/2021 and 12/2021), built and laid out through the annex tables as
// the emission does: the printed totals against sums written out here.
#include "ConferenciaAno.h"
#include "GeradorAno.h"
#include "PdfTools.h"
#include "TempProgramFolder.h"
#include "core/Competencia.h"
#include "core/Contexto.h"
#include "fiscal/anexos/TQr_Rel_BalOrc_AnexoI.h"
#include "fiscal/anexos/TQr_Rel_Funcao_Subfuncao_Anexo2.h"
#include "fiscal/anexos/TQr_Rel_Rec_Corrente_Liquida_AnexoIII.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "report/Render.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// The builders store their rows under the context's operator and the queries ask for an operator's
// rows, so the same value has to reach both.
const QString kCpfGerado = QStringLiteral("52998224725");

// Every commitment up to the competência less its annulments up to it.
const QString kSqlEmpenhado = QStringLiteral(R"(
select (select coalesce(sum(VALOR), 0) from TBEMPENHO where MMAA <= :c)
     - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
         where a.MMAA <= :c and e.MMAA <= :c)
  from RDB$DATABASE)");

// Fixture over one generated database shared by the tests of the suite, as creating and filling a
// year for each would be costly. The usual order in a test is contexto(), construir(), the annex's
// query, then imprimir(). Rows, settings and context outlast a test, so each one starts by calling
// contexto() for its own month.
class LayoutsAnexosAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder holds the database file, so it has to exist before the creation below and
        // last until the connection is closed.
        pasta_ = std::make_unique<TempProgramFolder>();
        // BancoAno() is a shared connection that an earlier suite may have left open on another
        // file; it is closed before being pointed at the new one.
        if (BancoAno().connected())
            BancoAno().disconnect();
        CriarBancoAno(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-layouts.fdb"), 2021);
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
        // Has to be set before gerarAno, which receives the parameters.
        p.receitasFiscais = true;
        gerador::gerarAno(BancoAno(), p);
    }
    static void TearDownTestSuite()
    {
        // Disconnects before the folder is removed: deleting a database file that is still open
        // can fail.
        BancoAno().disconnect();
        pasta_.reset();
    }
    // Moves the whole set-up to one month and returns the annex context read from it. It writes
    // the global context and TBINFOR_REORGF, so a later call replaces the month of an earlier one.
    static ContextoAnexo contexto(const QString& competencia)
    {
        ctx().CpfOperador = kCpfGerado;
        ctx().CompetenciaAtual = competencia;
        ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
        // The parsed value is dereferenced unchecked: the argument must be a valid month and year
        // in the form MMAAAA, such as "062021".
        const auto p = Competencia::deMMAAAA(competencia)->periodosFiscais();
        // There is no where clause, so every row of the table gets the new period. This must come
        // before contextoAnexoAtual, which is given the same database to read.
        BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set BM_FIM = :f, AN_INICIO = :a"),
                           {{"f", competencia}, {"a", p.AN_INICIO}});
        return contextoAnexoAtual(BancoAno());
    }
    // Runs the annex's builder of the edition, as the emission does.
    static void construir(const ContextoAnexo& c, int relatorio)
    {
        const ConstrutorAnexoRREO* gerar = construtorAnexoRREO(relatorio, EdicaoRREO::E2021);
        // ASSERT_NE needs a function returning void and leaves only construir, not the test that
        // called it; the failure is still recorded.
        ASSERT_NE(gerar, nullptr);
        (*gerar)(BancoAno(), c, EdicaoRREO::E2021);
    }
    // Lays the layout out over the rows read, as the emission does, and reads its PDF back.
    static report::Document imprimir(const ContextoAnexo& c, const QString& classe,
                                     const std::shared_ptr<report::MemoryRowSource>& linhas, QString* texto)
    {
        const FabricaLayoutRREO* fabrica = layoutAnexoRREO(classe);
        // EXPECT and an explicit return, since ASSERT cannot be used in a function that returns a
        // value. In that case *texto stays as the caller passed it.
        EXPECT_NE(fabrica, nullptr) << classe.toStdString();
        if (!fabrica)
            return {};
        auto layout = (*fabrica)(DadosLayoutRREO{BancoAno(), c, EdicaoRREO::E2021, linhas});
        const report::Document d = layout->prepare();
        // The directory is deleted with its PDF when the function returns, so the text has to be
        // read before then. The returned document is the laid-out one and does not need the file.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("anexo.pdf"));
        EXPECT_TRUE(report::writePdf(d, pdf));
        *texto = pdfText(pdf);
        return d;
    }
    // The amount printed on the line of `legenda` under the column headed `cabecalho`.
    static std::optional<Currency> naColuna(const report::Document& d, const QString& legenda, const QString& cabecalho)
    {
        // Finds the crossing of a line and a column by position. Both must be on the same page,
        // otherwise the page is skipped. The heading has to match whole, since "(b)" may also
        // occur inside a longer text, and if it is drawn more than once the last one counts.
        for (const report::Page& p : d.pages) {
            const report::DrawOp* linha = p.findText(legenda);
            const report::DrawOp* coluna = nullptr;
            for (const report::DrawOp& o : p.ops)
                if (o.kind == report::DrawOp::Kind::Text && o.text == cabecalho)
                    coluna = &o;
            if (!linha || !coluna)
                continue;
            // The centre of the amount may be off by less than 1 vertically and less than 5
            // horizontally. The first amount inside that window is returned.
            for (const report::DrawOp& o : p.ops)
                if (o.amount && qAbs(o.rect.center().y() - linha->rect.center().y()) < 1 &&
                    qAbs(o.rect.center().x() - coluna->rect.center().x()) < 5)
                    return o.amount;
        }
        // An empty result never equals an amount, so a line or column that is not found fails the
        // caller's comparison.
        return std::nullopt;
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};
std::unique_ptr<TempProgramFolder> LayoutsAnexosAnoGerado::pasta_;

} // namespace

// Column (b) of Anexo II's TOTAL (III) and column (f) of Anexo I's total
// expense are every commitment less its annulments up to the competência.
TEST_F(LayoutsAnexosAnoGerado, TotalsCommittedEqualTheCommitmentsLessAnnulments)
{
    // Checks the generated data before any annex is built, so that a later mismatch points to the
    // annex and not to the year itself.
    ASSERT_TRUE(gerador::conferirAno(BancoAno(), 2021).ok());
    for (const QString& competencia : {QStringLiteral("062021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        const ContextoAnexo c = contexto(competencia);
        // An annulment counts only if it and its commitment both fall by the month: one made in
        // August on a March commitment lowers the December figure but not June's. The comparison
        // has the month in front, so it orders correctly only within one year.
        const Currency empenhado = BancoAno().value(kSqlEmpenhado, {{"c", competencia}}).asCurrency();
        // With a zero total the comparisons below would prove nothing.
        ASSERT_FALSE(empenhado.isZero());

        QString t2;
        // The builder writes the rows that consultaAnexoII reads for the operator, so it has to
        // run before the query.
        construir(c, kRelatorioAnexoII);
        const report::Document a2 = imprimir(c, QStringLiteral("TQr_Rel_Funcao_Subfuncao_Anexo2"),
                                             consultaAnexoII(BancoAno(), kCpfGerado), &t2);
        EXPECT_EQ(naColuna(a2, QStringLiteral("TOTAL (III) = (I+II)"), QStringLiteral("(b)")), empenhado);
        // The same amount is looked for in the PDF text, which covers its formatting and the
        // writing of the file as well as the layout.
        EXPECT_TRUE(t2.contains(empenhado.format(QStringLiteral("#,##0.00")))) << t2.toStdString();
        EXPECT_TRUE(t2.contains(QStringLiteral("100,00")));

        QString t1;
        construir(c, kRelatorioAnexoIReceita);
        construir(c, kRelatorioAnexoIDespesa);
        const report::Document a1 = imprimir(c, QStringLiteral("TQr_Rel_BalOrc_Despesa_AnexoI"),
                                             consultaAnexoIDespesa(BancoAno(), kCpfGerado), &t1);
        EXPECT_EQ(naColuna(a1, QStringLiteral("TOTAL DAS DESPESAS (XII) = (X+XI)"), QStringLiteral("(f)")), empenhado);
        EXPECT_TRUE(t1.contains(empenhado.format(QStringLiteral("#,##0.00"))));
    }
}

// Each line's printed twelve-month total is the sum of its twelve printed months.
TEST_F(LayoutsAnexosAnoGerado, AnexoIIITotalsAreTheSumOfTheirPrintedMonths)
{
    const ContextoAnexo c = contexto(QStringLiteral("062021"));
    construir(c, kRelatorioAnexoIII);
    QString texto;
    const report::Document d = imprimir(c, QStringLiteral("TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed"),
                                        consultaAnexoIII(BancoAno(), kCpfGerado), &texto);
    // The twelve months end at the competência, so June 2021 opens with 07/2020.
    EXPECT_TRUE(texto.contains(QStringLiteral("07/2020")) && texto.contains(QStringLiteral("06/2021")))
        << texto.toStdString();
    // Counts the lines compared and those with a non-zero sum, so the test cannot pass on an empty
    // print or on zeros alone.
    int conferidas = 0, naoNulas = 0;
    for (const report::Page& p : d.pages) {
        // The amounts of each printed line, left to right.
        std::map<int, std::vector<const report::DrawOp*>> linhas;
        // Groups amounts by vertical centre in tenths of a unit: 52.34 goes under key 523. Amounts
        // of one line share a key only if their centres agree that closely.
        for (const report::DrawOp& o : p.ops)
            if (o.amount)
                linhas[int(o.rect.center().y() * 10)].push_back(&o);
        for (auto& [y, ops] : linhas) {
            // Drawing order is not relied on; after sorting by left edge, positions 0 to 11 are
            // the months and 12 is the total.
            std::sort(ops.begin(), ops.end(),
                      [](const report::DrawOp* a, const report::DrawOp* b) { return a->rect.left() < b->rect.left(); });
            // Null fields carry no amount, so a line with fewer than thirteen has no complete set
            // of months and total. A fourteenth amount is allowed and not compared.
            if (ops.size() < 13)
                continue;
            Currency meses;
            for (std::size_t k = 0; k < 12; ++k)
                meses += *ops[k]->amount;
            EXPECT_EQ(meses, *ops[12]->amount) << "linha em y " << y;
            ++conferidas;
            if (!meses.isZero())
                ++naoNulas;
        }
    }
    // Counts the stored rows that have the total and all twelve months. Equality with the lines
    // compared shows that no complete row was lost or printed twice.
    QString todas = QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 203 and OPERADOR = :o "
                                   "and TOTAL01 is not null");
    for (int k = 1; k <= 12; ++k)
        todas += QStringLiteral(" and VALOR%1 is not null").arg(k, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(conferidas, BancoAno().value(todas, {{"o", kCpfGerado}}).asInt());
    EXPECT_GT(conferidas, 20);
    EXPECT_GT(naoNulas, 5);
}

} // namespace tavrin::test
