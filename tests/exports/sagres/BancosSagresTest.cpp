// The bank files on a unit of their own (209005, organ 09005, work group 95)
// added to the generated 2021: reconciliation items of every shape, book
// balances corrected by the month's items, cash accounts summed into one
// line, a negative balance, and the accounts that must not be read. Then
// both files of the generated unit read back and checked against SQL.
#include "AnoGeradoSagres.h"
#include "LeituraSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2018.h"
#include "exports/sagres/TSagres2021.h"
#include "shell/ConsultasSaldo.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Unit, organ and account codes are reserved for these tests, so the rows added here can be told
// apart from those of the generated year. The month is the one that every item below is filed
// under and that both reconciliation and monthly balance runs ask for.
const QString kUnidadeBancos = QStringLiteral("209005");
const QString kCompetenciaBancos = QStringLiteral("032021");
// Each account stands for one case: a current account, two cash accounts, one with no PCASP code,
// one inactive, one registered in a later month, one of another unit, and one that only takes the
// other side of the openings.
constexpr int kContaCorrenteBancos = 9521, kCaixaUmBancos = 9522, kCaixaDoisBancos = 9523, kSemPcaspBancos = 9524,
              kInativaBancos = 9525, kPosteriorBancos = 9526, kOutraUnidadeBancos = 9527, kContraBancos = 9528;

// A bank account of the unit on the first PCASP code after cash on hand.
void contaBancosSagres(db::Database& b, int codigo, const QString& numero, const db::Params& extra)
{
    // Looked up once and kept for later calls. The code compares as text and must be greater than
    // the cash code 111110100, so that an account built with the defaults neither joins the cash
    // line nor sorts before it.
    static const QString pcaspBanco =
        b.value(QStringLiteral("select first 1 CODIGO from TBCONTABIL_PCASP where CODIGO > '111110100' "
                               "order by CODIGO"))
            .asString();
    // The defaults describe an account the balance files do read: type 1, active, registered in
    // January 2021 and in group 95, the group of the test organ. A case that must be left out
    // changes one of these through extra.
    b.execute(QStringLiteral(R"(insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA,
        TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, BANCO, AGENCIA, CONTA,
        GRUPO_CONTA, TIPO_CC, CONTABIL_PCASP)
        values (:codigo, :codconta, 'CONTA DE TESTE', 'S', 0, 'S', '1', '1', 0, '2021-01-01', '0', '012021', 0,
                '00000000000', 0, '001', '3344', :numero, 95, 1, :pcasp))"),
              {{"codigo", codigo},
               {"codconta", QStringLiteral("B%1").arg(codigo)},
               {"numero", numero},
               {"pcasp", pcaspBanco}});
    // Overrides are applied after the insert, one column at a time. The column name goes into the
    // SQL text because a bound parameter can only stand for a value; the value itself is bound, so
    // an empty db::Value clears the column to null.
    for (const auto& [coluna, valor] : extra)
        b.execute(QStringLiteral("update TBPCONTAS set %1 = :v where CODIGO = :c").arg(coluna),
                  {{"v", valor}, {"c", codigo}});
}

// An opening row of the year: added to CODCONTA, taken from CHAVE.
void aberturaBancosSagres(db::Database& b, int id, int codconta, int chave, const Currency& valor)
{
    // The id fills both ID and CODIGO, so each call needs one of its own. The two accounts are the
    // two sides of one row: with 1000 between 9521 and 9528, the first gains 1000 and the second
    // loses it.
    b.execute(QStringLiteral(R"(insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE,
        HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR)
        values (:id, :id, :chave, :codconta, 1, '2021-01-01', :valor, 0, 0, 'ABERTURA', 'N', '012021',
                '2021-01-01', '00000000000'))"),
              {{"id", id}, {"chave", chave}, {"codconta", codconta}, {"valor", valor}});
}

// An item of the month on one account. Its type decides the sign in the corrected balance: 2 and 3
// are taken away, while the 5 used here is added. The value itself is stored positive in either
// case.
void itemBancosSagres(db::Database& b, int codigo, int conta, const QString& tipo, const Currency& valor,
                      const db::Value& cheque, const db::Value& documento, const db::Value& dtDocumento)
{
    // Cheque, document and document date may come as an empty db::Value, which is stored as null;
    // the blank and zero fillings of the file are tested through those rows.
    b.execute(QStringLiteral(R"(insert into TBCONCILIACAO (CODIGO, PCONTAS, CHEQUE, DOCUMENTO, TIPO, DESCRICAO,
        DTCONCILIACAO, VALOR, MMAA, DTDOCUMENTO, DATACAD, OPERADOR)
        values (:codigo, :conta, :cheque, :documento, :tipo, 'PENDENCIA DE TESTE', '2021-03-31', :valor, :mmaa,
                :dt, '2021-03-31', '00000000000'))"),
              {{"codigo", codigo},
               {"conta", conta},
               {"cheque", cheque},
               {"documento", documento},
               {"tipo", tipo},
               {"valor", valor},
               {"mmaa", kCompetenciaBancos},
               {"dt", dtDocumento}});
}

Currency reaisBancos(qint64 r, int centavos = 0)
{
    // Works in whole cents to avoid rounding: 12 and 50 give 1250. The cents are added whatever
    // the sign of r, so this suits amounts that are not negative.
    return Currency::fromCents(r * 100 + centavos);
}

// Adds the test unit to the generated 2021 database and hands that same database back, so its rows
// stay for the other tests that use it.
db::Database& bancoComUnidadeBancos()
{
    db::Database& b = anoGeradoSagres(2021);
    // The organ row marks the unit as already set up. Without this check a second test would
    // insert the same accounts, openings and items again.
    if (!b.value(QStringLiteral("select 1 from TBORGAO where CODIGO = '09005'")).isNull())
        return b;
    // The organ ties the unit to its accounts: UND_GESTORA names the unit and GRUPO_CONT 95
    // matches GRUPO_CONTA of the accounts below.
    b.execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA) "
                             "values ('09005', 'ORGAO DE TESTE', 95, 'N', :ug)"),
              {{"ug", kUnidadeBancos}});
    contaBancosSagres(b, kContaCorrenteBancos, "100001", {});
    contaBancosSagres(b, kCaixaUmBancos, "200001", {{"CONTABIL_PCASP", "111110100"}});
    // The types of the two cash accounts differ, 1 and 2, so that the joined line shows which
    // account its type was taken from.
    contaBancosSagres(b, kCaixaDoisBancos, "200002", {{"CONTABIL_PCASP", "111110100"}, {"TIPO_CC", 2}});
    // No PCASP code: sorts just before the cash accounts and stays alone.
    contaBancosSagres(b, kSemPcaspBancos, "300001", {{"CONTABIL_PCASP", db::Value()}});
    contaBancosSagres(b, kInativaBancos, "400001", {{"CA", "0"}});
    // April is after the month under test: the monthly balance must leave this account out, while
    // the opening balance still lists it.
    contaBancosSagres(b, kPosteriorBancos, "500001", {{"MMAA", "042021"}});
    contaBancosSagres(b, kOutraUnidadeBancos, "600001", {{"GRUPO_CONTA", 96}});
    // Type 2 and group 96 both keep this account out of the unit's files, so the other side of the
    // openings never shows up as a line.
    contaBancosSagres(b, kContraBancos, "700001", {{"TIPOCONTA", "2"}, {"GRUPO_CONTA", 96}});

    aberturaBancosSagres(b, 950001, kContaCorrenteBancos, kContraBancos, reaisBancos(1000));
    aberturaBancosSagres(b, 950002, kCaixaUmBancos, kContraBancos, reaisBancos(10));
    aberturaBancosSagres(b, 950003, kCaixaDoisBancos, kContraBancos, reaisBancos(5));
    // Here the sides are swapped: the account without a PCASP code is the CHAVE, so its only
    // movement leaves it at -12,50.
    aberturaBancosSagres(b, 950004, kContraBancos, kSemPcaspBancos, reaisBancos(12, 50));
    // The inactive account gets a balance of its own, so reading it by mistake would change the
    // totals as well as the number of lines.
    aberturaBancosSagres(b, 950005, kInativaBancos, kContraBancos, reaisBancos(7));

    // On the current account the three items come to -100 - 50 + 30 = -120. The fourth, of 99,
    // belongs to an account of group 96 and must change nothing.
    itemBancosSagres(b, 950001, kContaCorrenteBancos, "2", reaisBancos(100), "123", "45", QDate(2021, 3, 5));
    itemBancosSagres(b, 950002, kContaCorrenteBancos, "3", reaisBancos(50), db::Value(), db::Value(), db::Value());
    itemBancosSagres(b, 950003, kContaCorrenteBancos, "5", reaisBancos(30), db::Value(), db::Value(), db::Value());
    itemBancosSagres(b, 950004, kOutraUnidadeBancos, "2", reaisBancos(99), db::Value(), db::Value(), db::Value());
    return b;
}

// Runs one operation on a file in a test folder and returns its records. The layout and encoding
// must be those the operation writes with. A failure is reported with EXPECT, since ASSERT cannot
// be used in a function that returns a value; reading is then still attempted.
std::vector<RegistroLido> escreverBancos(const std::function<ResultadoSagres(const QString&)>& operacao,
                                         const QString& nome, const RecordLayout& layout, Codificacao codificacao)
{
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("bancos-") + nome);
    const QString arquivo = pasta.arquivo(nome + QStringLiteral(".txt"));
    const ResultadoSagres r = operacao(arquivo);
    EXPECT_TRUE(r) << r.motivo.toStdString();
    return lerArquivoSagres(arquivo, layout, codificacao);
}

} // namespace

TEST(BancosSagres, ConciliacaoCadaFormaDeItem)
{
    TSagres2021 g({&bancoComUnidadeBancos(), kCompetenciaBancos, kUnidadeBancos});
    const auto linhas = escreverBancos([&](const QString& a) { return g.ConciliacaoBancaria(a); },
                                       QStringLiteral("Conciliacao"), layoutConciliacaoBancaria(), Codificacao::Utf8);
    // The item of another unit's account gives no line.
    ASSERT_EQ(linhas.size(), 3u);
    // The raw text is compared, padding included, so the width and fill of each field are checked
    // along with its value.
    const RegistroLido& cheque = linhas[0];
    EXPECT_EQ(cheque.bruto(QStringLiteral("ContaBancaria")), QStringLiteral("100001      "));
    EXPECT_EQ(cheque.bruto(QStringLiteral("Agencia")), QStringLiteral("3344  "));
    EXPECT_EQ(cheque.bruto(QStringLiteral("Codigo")), QStringLiteral("00950001"));
    EXPECT_EQ(cheque.bruto(QStringLiteral("DataDocumento")), QStringLiteral("05032021"));
    // The cheque number with zeros after it, the document with zeros before it.
    EXPECT_EQ(cheque.bruto(QStringLiteral("Cheque")), QStringLiteral("123000"));
    EXPECT_EQ(cheque.bruto(QStringLiteral("Documento")), QStringLiteral("00000000045"));
    EXPECT_EQ(cheque.bruto(QStringLiteral("Valor")), QStringLiteral("0000000000100,00"));
    const RegistroLido& semNada = linhas[1];
    // Null fields are not filled alike: the date and the document become blanks, the cheque
    // becomes zeros.
    EXPECT_EQ(semNada.bruto(QStringLiteral("DataDocumento")), QString(8, u' '));
    EXPECT_EQ(semNada.bruto(QStringLiteral("Cheque")), QStringLiteral("000000"));
    EXPECT_EQ(semNada.bruto(QStringLiteral("Documento")), QString(11, u' '));
    // The counters are read from outside the generator object, so they are checked right after the
    // run that filled them.
    EXPECT_EQ(contadoresSagres().ConcBancaria.qtd, 3);
    // The counter adds the values without the sign of their type: 100 + 50 + 30 = 180.
    EXPECT_EQ(contadoresSagres().ConcBancaria.vl, reaisBancos(180));
}

TEST(BancosSagres, SaldoMensalCorrigidoCaixaNumaLinhaENegativo)
{
    TSagres2018 g({&bancoComUnidadeBancos(), kCompetenciaBancos, kUnidadeBancos});
    const auto linhas = escreverBancos([&](const QString& a) { return g.SaldoMensal(a); }, QStringLiteral("Saldo"),
                                       layoutSaldoMensal(), Codificacao::Windows1252);
    // Inactive, registered later and other unit's accounts are not read.
    ASSERT_EQ(linhas.size(), 3u);
    // Sorted by PCASP: the account without one, the cash line, the current account.
    EXPECT_EQ(linhas[0].bruto(QStringLiteral("ContaBancaria")).trimmed(), QStringLiteral("300001"));
    // The minus sign takes the place of the first zero, so a negative balance keeps the 16
    // characters of the field.
    EXPECT_EQ(linhas[0].bruto(QStringLiteral("Saldo")), QStringLiteral("-000000000012,50"));
    // In this class's monthly file the joined cash line carries the number of the second cash
    // account, as well as its type.
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("ContaBancaria")).trimmed(), QStringLiteral("200002"));
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("Saldo")), QStringLiteral("0000000000015,00"));
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("TipoContaCorrente")), QStringLiteral("2"));
    EXPECT_EQ(linhas[2].bruto(QStringLiteral("ContaBancaria")).trimmed(), QStringLiteral("100001"));
    // Opening 1000, less 100 and 50, plus 30, gives 880.
    EXPECT_EQ(linhas[2].bruto(QStringLiteral("Saldo")), QStringLiteral("0000000000880,00"));
    EXPECT_EQ(contadoresSagres().SaldoMensal.qtd, 3);
    // The total keeps the negative balance: -12,50 + 15 + 880 = 882,50. Four accounts were read
    // but three lines counted, as the cash accounts share one.
    EXPECT_EQ(contadoresSagres().SaldoMensal.vl, reaisBancos(882, 50));
}

// Months of the generated unit (December: 01/01 of the next year): the
// lines sum to the book balances at the first day of the next month
// corrected by the month's items, summed by SQL.
TEST(BancosSagres, SaldoMensalDoAnoGeradoConfereComSql)
{
    db::Database& b = anoGeradoSagres(2021);
    for (const int mes : {3, 12}) {
        // The month is padded to two digits, so 3 gives 032021.
        const QString competencia = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + QStringLiteral("2021");
        TSagres2021 g({&b, competencia, kUnidadeSagres});
        const auto linhas =
            escreverBancos([&](const QString& a) { return g.SaldoMensal(a); },
                           QStringLiteral("SaldoGerado") + competencia, layoutSaldoMensal(), Codificacao::Utf8);
        db::Query q(b);
        // MMAA holds the month before the year, so it is turned round to compare as text: 032021
        // becomes 202103. Compared as stored, 122020 would wrongly come after 032021.
        q.setSql(QStringLiteral(R"(select CODIGO, CONTA, CONTABIL_PCASP from TBPCONTAS
            where TIPOCONTA = '1' and CONTA is not null and CA = '1'
              and substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) <= :anoMes
              and GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug))"));
        q.bind(QStringLiteral("anoMes"), QStringLiteral("2021") + competencia.left(2));
        q.bind(QStringLiteral("ug"), kUnidadeSagres);
        q.open();
        const QDate fim = QDate(2021, mes, 1).addMonths(1);
        Currency esperado, caixa;
        int contas = 0, caixas = 0;
        for (; !q.eof(); q.next()) {
            const int conta = q.field(QStringLiteral("CODIGO")).asInt();
            // Types 2 and 3 count as negative and all others as positive. The coalesce gives zero
            // for an account with no items in the month, where sum alone would be null.
            const Currency ajuste =
                b.value(QStringLiteral("select coalesce(sum(iif(TIPO in ('2','3'), -VALOR, VALOR)), 0) "
                                       "from TBCONCILIACAO where MMAA = :c and PCONTAS = :p"),
                        {{"c", competencia}, {"p", conta}})
                    .asCurrency();
            // The book balance from the cash rows themselves, not the daily sums.
            const Currency saldo =
                b.value(SqlSaldoContaLinhas(false, false), {{"conta", conta}, {"data", fim}}).asCurrency() + ajuste;
            esperado += saldo;
            // Cash accounts are counted apart because the file joins them: with two cash accounts
            // and three others, four lines are expected. Trimming keeps padding in the column from
            // hiding a match.
            if (q.field(QStringLiteral("CONTABIL_PCASP")).asString().trimmed() == QStringLiteral("111110100")) {
                caixa += saldo;
                ++caixas;
            } else {
                ++contas;
            }
        }
        EXPECT_EQ(int(linhas.size()), contas + (caixas > 0 ? 1 : 0)) << competencia.toStdString();
        EXPECT_EQ(contadoresSagres().SaldoMensal.vl, esperado) << competencia.toStdString();
        // Without this, a unit with no accounts would pass, since no lines and zero totals agree
        // with each other.
        EXPECT_GT(linhas.size(), 0u);
        // The amounts are also summed from the file itself, so a balance that was counted properly
        // but written wrongly is caught.
        Currency lido;
        for (const RegistroLido& l : linhas)
            lido += l.valor(QStringLiteral("Saldo")).value();
        EXPECT_EQ(lido, esperado);
    }
}

} // namespace tavrin::test

namespace tavrin::test {

// Uses the same unit, but expects the openings alone: the month asked for neither filters the
// accounts nor brings in its reconciliation items.
TEST(BancosSagres, SaldoInicialAberturaContraContaENenhuma)
{
    TSagres2021 g({&bancoComUnidadeBancos(), kCompetenciaBancos, kUnidadeBancos});
    const auto linhas = escreverBancos([&](const QString& a) { return g.SaldoInicial(a); },
                                       QStringLiteral("SaldoInicial"), layoutSaldoMensal(), Codificacao::Utf8);
    // Every active account of the unit, registered later or not.
    ASSERT_EQ(linhas.size(), 4u);
    // Opening only as the counter account: its value taken away.
    EXPECT_EQ(linhas[0].texto(QStringLiteral("ContaBancaria")), QStringLiteral("300001"));
    EXPECT_EQ(linhas[0].bruto(QStringLiteral("Saldo")), QStringLiteral("-000000000012,50"));
    // The cash run: number of its first account, type of its last.
    EXPECT_EQ(linhas[1].texto(QStringLiteral("ContaBancaria")), QStringLiteral("200001"));
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("Saldo")), QStringLiteral("0000000000015,00"));
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("TipoContaCorrente")), QStringLiteral("2"));
    EXPECT_EQ(linhas[2].texto(QStringLiteral("ContaBancaria")), QStringLiteral("100001"));
    // Still 1000, not the 880 of the monthly balance.
    EXPECT_EQ(linhas[2].bruto(QStringLiteral("Saldo")), QStringLiteral("0000000001000,00"));
    // No opening row at all.
    EXPECT_EQ(linhas[3].texto(QStringLiteral("ContaBancaria")), QStringLiteral("500001"));
    // An account without movement still gets its line, written as zero.
    EXPECT_EQ(linhas[3].bruto(QStringLiteral("Saldo")), QStringLiteral("0000000000000,00"));
    // Five accounts are read, and the two cash ones count once.
    EXPECT_EQ(contadoresSagres().SaldoInicial.qtd, 4);
}

} // namespace tavrin::test
