// Anexo VIII over the small generated year of 2020 (12/2020), in the 2020
// and 2019 editions: the tax revenue of line 3, the teachers' pay of line 13
// and the bank reconciliation against the statement's sums written out
// here, the total lines against the rows they add up, and the COVID-19
// commitment left out of 2020.
#include "GeradorAno.h"
#include "AnosGeradosTeste.h"
#include "TempProgramFolder.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "fiscal/anexos/AnexoVIII_MDE.h"
#include "fiscal/anexos/TQr_Rel_BalOrc_MDE_AnexoVIII.h"
#include "report/DbRowSources.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <gtest/gtest.h>
#include <set>

namespace tavrin::test {

namespace {

// Both tests generate and read back under this CPF. The builder writes the rows of
// ctx().CpfOperador and the queries filter on OPERADOR, so the two must agree or the tests would
// find no rows.
const QString kCpfGerado = QStringLiteral("52998224725");

// Kind-1 receipts less their reversals up to the competência, of the
// codes of the tax lines 1 and 2.
const QString kSqlImpostos = QStringLiteral(R"(
select coalesce(sum(case when c.TPLANCAMENTO = 1 then c.VALOR else -c.VALOR end), 0)
  from TBCAIXA c
  join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and c.TIPO_LAN_REC = 1 and c.TPLANCAMENTO in (1, 2) and c.MMAA <= :competencia
   and (r.CODIGOSTN starting with '1118011' or r.CODIGOSTN starting with '1118014'
        or r.CODIGOSTN starting with '1118023' or r.CODIGOSTN starting with '1113'
        or r.CODIGOSTN starting with '17180121' or r.CODIGOSTN starting with '17180131'
        or r.CODIGOSTN starting with '17180141' or r.CODIGOSTN starting with '17280111'
        or r.CODIGOSTN starting with '17180611' or r.CODIGOSTN starting with '17280131'
        or r.CODIGOSTN starting with '17180151' or r.CODIGOSTN starting with '17280121'
        or r.CODIGOSTN starting with '1115011'))");
// Liquidations less reversals of the teachers' pay from the FUNDEB.
const QString kSqlMagisterio = QStringLiteral(R"(
select coalesce((select sum(l.VALOR) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
                  where l.MMAA <= :competencia and e.MMAA <= :competencia and e.FUNCAO = '12'
                    and e.SUBFUNCAO in ('365', '361', '366', '367') and e.FONTE in ('112', '114') %1), 0)
     - coalesce((select sum(x.VALOR) from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO
                  where x.MMAA <= :competencia and e.MMAA <= :competencia and e.FUNCAO = '12'
                    and e.SUBFUNCAO in ('365', '361', '366', '367') and e.FONTE in ('112', '114') %1), 0)
  from RDB$DATABASE)");

// The reconciliation items of the month on the bank accounts of one kind.
const QString kSqlConciliacao = QStringLiteral(R"(
select coalesce(sum(case when c.TIPO in ('1', '4', '5') then c.VALOR else -c.VALOR end), 0)
  from TBCONCILIACAO c
 where c.MMAA = :competencia
   and c.PCONTAS in (select CODIGO from TBPCONTAS where TPESPECIAL = :especial and TIPOCONTA = '1'))");

// One generated database serves both tests, which differ in the edition they run and in what they
// read back. Each test sets the operator, the competência and the revenue version itself, because
// ctx() outlives a test and keeps what the last one left in it.
class AnexoVIIIAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        // The shared connection may still hold another suite's file, so it is closed before the
        // generated year is opened on it.
        if (BancoAno().connected())
            BancoAno().disconnect();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(11);
        // The tests ask for the competência 122020, so the year is set before the database is
        // generated from these parameters.
        p.ano = 2020;
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-anexo-viii.fdb"), p);
    }
    static void TearDownTestSuite()
    {
        // The database file lies inside the temporary folder, so the connection is closed before
        // the folder object is destroyed.
        BancoAno().disconnect();
        pasta_.reset();
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};
std::unique_ptr<TempProgramFolder> AnexoVIIIAnoGerado::pasta_;

} // namespace

TEST_F(AnexoVIIIAnoGerado, LinesEqualTheirOwnSums)
{
    ctx().CpfOperador = kCpfGerado;
    ctx().CompetenciaAtual = QStringLiteral("122020");
    ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set BM_FIM = '122020'"));
    const db::Params periodo{{"competencia", ctx().CompetenciaAtual}, {"versao", gerador::kVersaoReceitaFiscal}};
    const Currency impostos = BancoAno().value(kSqlImpostos, periodo).asCurrency();
    EXPECT_FALSE(impostos.isZero());

    Currency fundeb2020;
    for (const EdicaoRREO e : {EdicaoRREO::E2020, EdicaoRREO::E2019}) {
        SCOPED_TRACE(anoDaEdicao(e));
        const ResultadoAnexoVIII r = GerarRREO_AnexoVIII_MDE(BancoAno(), contextoAnexoAtual(BancoAno()), e);
        const LinhasAnexo& ls = r.linhas;
        // Takes k as the number in the column's name, from 1, while the row's own v() counts from
        // 0: v("13", 5) reads VALOR05.
        auto v = [&ls](const char* ref, int k) { return ls.achar(QString::fromLatin1(ref)).v(k - 1); };
        EXPECT_EQ(v("3", 6), impostos);
        // The marker %1 stands in both halves of kSqlMagisterio, and arg() fills the two at once.
        // Liquidations and reversals are thus cut by the same goal condition in 2020, and by none
        // in 2019.
        const QString meta = e == EdicaoRREO::E2020 ? QStringLiteral("and e.TPMETA > '1'") : QString();
        const Currency magisterio =
            BancoAno().value(kSqlMagisterio.arg(meta), {{"competencia", ctx().CompetenciaAtual}}).asCurrency();
        EXPECT_EQ(v("13", 5), magisterio);
        EXPECT_FALSE(magisterio.isZero());
        EXPECT_EQ(r.valores.ValorFUNDEB60AnexoVIII, magisterio);
        // The generated year meets both minimums.
        EXPECT_GE(r.valores.PercentualFUNDEB60AnexoVIII, Currency::fromUnits(60));
        EXPECT_GE(r.valores.PercentualMDEAnexoVIII, Currency::fromUnits(25));
        for (int k : {2, 6})
            EXPECT_EQ(v("3", k), v("1", k) + v("2", k)) << k;
        for (int k : {1, 2, 3, 5}) {
            Currency soma;
            for (const char* ref : {"22", "23", "24", "25", "26", "27"})
                soma += v(ref, k);
            EXPECT_EQ(v("28", k), soma) << k;
        }
        EXPECT_EQ(v("37", 7), v("36", 7).percentOf(v("3", 6)).rounded(2));
        // Pairs a column of the cash lines with the TPESPECIAL of its bank accounts: VALOR04 with
        // 1, VALOR07 with 9.
        for (const auto& [k, especial] : {std::pair{4, 1}, std::pair{7, 9}}) {
            const Currency conciliacao =
                BancoAno()
                    .value(kSqlConciliacao, {{"competencia", ctx().CompetenciaAtual}, {"especial", especial}})
                    .asCurrency();
            // A sum of zero would let the next comparison pass without proving anything, so the
            // generated year must hold items for both kinds of account.
            EXPECT_FALSE(conciliacao.isZero()) << especial;
            EXPECT_EQ(v("50.4", k), conciliacao) << especial;
            EXPECT_EQ(v("51", k), v("49", k) + v("50", k)) << especial;
        }
        // The FUNDEB commitment of the COVID-19 goal counts only up to 2019.
        if (e == EdicaoRREO::E2020)
            fundeb2020 = v("15", 3);
        else
            EXPECT_GT(v("15", 3), fundeb2020);
        // The count is 117 in both passes: the second edition replaces the operator's rows. Were
        // they added to the first edition's, it would find 234.
        EXPECT_EQ(BancoAno()
                      .value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 207 and OPERADOR = "
                                            ":o"),
                             {{"o", kCpfGerado}})
                      .asInt(),
                  117);
    }
}

// The first print of the 2019 rows: every amount drawn is one of its row's
// columns that the row's group prints, and every such column is drawn.
TEST_F(AnexoVIIIAnoGerado, PrintShowsTheRowsAmountsByGroup)
{
    ctx().CpfOperador = kCpfGerado;
    ctx().CompetenciaAtual = QStringLiteral("122020");
    ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    // The result is dropped here, since the print is fed from the rows this call leaves in
    // TBREL_CONTABIL.
    GerarRREO_AnexoVIII_MDE(BancoAno(), contextoAnexoAtual(BancoAno()), EdicaoRREO::E2019);
    const QString sql =
        QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = 207 and OPERADOR = :o order by SEQUENCIA, TIPO");
    const auto linhas = report::queryRows(BancoAno(), sql, {{"o", kCpfGerado}});
    // The columns each group prints.
    auto colunas = [](const QString& tipo) -> std::vector<int> {
        // TIPO is zero-padded text, and toInt() drops the padding: "0004" gives 4.
        const int t = tipo.toInt();
        if (t <= 3)
            return {2, 4, 6, 7};
        if (t == 4 || t == 8 || t == 10)
            return {1, 2, 3, 4, 5, 6, 7};
        if (t == 11 || t == 12)
            return {4, 7};
        return {7};
    };
    // Multisets of column name and raw amount ignore the order of drawing but keep repeats, so a
    // zero that is due twenty times must also be drawn twenty times.
    std::multiset<std::pair<QString, std::int64_t>> esperados, desenhados;
    const int tipo = linhas->columnIndex(QStringLiteral("TIPO"));
    for (int i = 0; i < linhas->rowCount(); ++i)
        for (int k : colunas(linhas->value(i, tipo).asString().trimmed())) {
            const QString coluna = QStringLiteral("VALOR%1").arg(k, 2, 10, QLatin1Char('0'));
            esperados.insert({coluna, linhas->value(i, linhas->columnIndex(coluna)).asCurrency().raw()});
        }
    TQr_Rel_BalOrc_MDE_AnexoVIII rel(BancoAno(), QStringLiteral("2020"));
    rel.setRows(linhas);
    // Drawing operations are picked by a name beginning with VALOR and by having an amount, which
    // leaves captions and headings out of the comparison.
    for (const report::Page& p : rel.prepare().pages)
        for (const report::DrawOp& op : p.ops)
            if (op.name.startsWith(u"VALOR") && op.amount())
                desenhados.insert({op.name, op.amount()->raw()});
    // 51 revenue rows of four columns, 28 expense rows of seven, 22 single values, 16 pairs.
    EXPECT_EQ(esperados.size(), 4u * 51 + 7u * 28 + 22u + 2u * 16);
    // The size checked before this is 204 + 196 + 22 + 32 = 454 entries, from 51 + 28 + 22 + 16 =
    // 117 rows. It fixes the expected side, so that two equally short sets cannot pass as equal.
    EXPECT_TRUE(esperados == desenhados);
}

} // namespace tavrin::test
