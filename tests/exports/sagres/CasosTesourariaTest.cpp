// The treasury files on a small unit of their own (209001, organ 09001,
// work group 9) added to the generated 2021: payments by cheque and by
// automatic debit, a payment from an account that is no bank account,
// retentions of "Outras Consignações" summed per payment, liquidations with
// and without payroll group and invoice, budget receipts per STN code,
// extra-budget movements, and transfers of the executive's unit 201001 with
// two partner units.
#include "AnoGeradoSagres.h"
#include "LeituraSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2018.h"
#include "exports/sagres/TSagres2021.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// The month and year in one string, "032021". caixa() writes it into MMAA of each row and marco()
// builds dates of the same month, so the two have to change together.
const QString kUnidade = QStringLiteral("209001");
const QString kCompetencia = QStringLiteral("032021");
constexpr int kEmpenho = 9000001;
// Codes of the accounts that conta() creates. Each one differs from the next in the columns the
// exports select on: bank data, withholding type, extra-budget flag or partner unit.
constexpr int kBanco = 9001, kNaoBanco = 9002, kConsignacoes = 9003, kExtra = 9004, kIss = 9005;
constexpr int kParceiroCamara = 9101, kParceiroOutra = 9102;
const QString kCredor = QStringLiteral("11122233344");

// Incremented before use, so the first row gets 900001. The cheque reversal takes its ID 4711 by
// hand and stays outside this sequence.
int idCaixa = 900000;

// Inserts an account with neutral defaults (TIPOCONTA '2', RETENCAO '0', TRANSFERENCIA 0, no
// extra-budget flag) and then overrides single columns from `extra`. A test account therefore
// names only what makes it special, and changing a default here changes every account that doesn't
// override it.
void conta(db::Database& b, int codigo, const db::Params& extra)
{
    b.execute(QStringLiteral(R"(insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA,
        TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT)
        values (:codigo, :codconta, 'CONTA DE TESTE', 'S', 0, 'S', 'A', '2', 0, '2021-01-01', '0', '012021', 0,
                '00000000000', 0))"),
              {{"codigo", codigo}, {"codconta", QStringLiteral("T%1").arg(codigo)}});
    // A column name can't be a bound parameter, so it is put into the statement text while the
    // value stays bound. The names must be columns of the table.
    for (const auto& [coluna, valor] : extra)
        b.execute(QStringLiteral("update TBPCONTAS set %1 = :v where CODIGO = :c").arg(coluna),
                  {{"v", valor}, {"c", codigo}});
}

// A treasury row of the competência; `extra` sets further columns.
int caixa(db::Database& b, int rd, int oe, int tplancamento, const QDate& dia, int codconta, int chave,
          const Currency& valor, const db::Params& extra = {})
{
    // One number serves as both ID and CODIGO, which keeps both distinct for each row inserted
    // here.
    const int id = ++idCaixa;
    // MMAA is fixed to kCompetencia whatever `dia` says, so a date outside March 2021 would
    // contradict the row's own month. RETENCAO starts as 'N'; retention rows turn it to 'S'
    // through `extra`.
    b.execute(QStringLiteral(R"(insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE,
        HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR)
        values (:id, :id, :chave, :codconta, :tp, :dia, :valor, :rd, :oe, 'TESTE', 'N', :mmaa, :dia, '00000000000'))"),
              {{"id", id},
               {"chave", chave},
               {"codconta", codconta},
               {"tp", tplancamento},
               {"dia", dia},
               {"valor", valor},
               {"rd", rd},
               {"oe", oe},
               {"mmaa", kCompetencia}});
    // Applied one by one in the given order, so if a column occurs twice the later value stays.
    for (const auto& [coluna, v] : extra)
        b.execute(QStringLiteral("update TBCAIXA set %1 = :v where ID = :id").arg(coluna), {{"v", v}, {"id", id}});
    // Lets a caller point a later row at this one, as the extra-budget reversal does with
    // ESTORNO_ID.
    return id;
}

// Works in whole cents: reais(100) is 10000 cents and reais(-3) is -300. `centavos` is added with
// its own sign, so a negative amount with cents needs both arguments negative.
Currency reais(qint64 r, int centavos = 0)
{
    return Currency::fromCents(r * 100 + centavos);
}

// A day of March 2021, the month of kCompetencia.
QDate marco(int dia)
{
    return QDate(2021, 3, dia);
}

// The unit, its accounts and its movements, once per process.
db::Database& bancoComUnidade()
{
    // The generated database is shared by the tests of the process, so these rows are added to it
    // rather than to a copy.
    db::Database& b = anoGeradoSagres(2021);
    // The organ row marks the unit as already present. Without this return the second test's SetUp
    // would insert the same codes again and double the movements that the totals count.
    if (!b.value(QStringLiteral("select 1 from TBORGAO where CODIGO = '09001'")).isNull())
        return b;
    // GRUPO_CONT 9 ties the unit to its accounts: kBanco and kNaoBanco carry the same 9 in
    // GRUPO_CONTA.
    b.execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA) "
                             "values ('09001', 'ORGAO DE TESTE', 9, 'N', :ug)"),
              {{"ug", kUnidade}});
    // Borrows the lowest accounting code already in the database, so that the extra-budget account
    // refers to one that exists.
    const QString pcasp =
        b.value(QStringLiteral("select first 1 CODIGO from TBCONTABIL_PCASP order by CODIGO")).asString();
    // These values come back in the expected strings: account 99887, agency 3344 and bank 001 in
    // both the payment and the extra-budget lines.
    conta(b, kBanco,
          {{"TIPOCONTA", "1"},
           {"BANCO", "001"},
           {"AGENCIA", "3344"},
           {"CONTA", "99887"},
           {"GRUPO_CONTA", 9},
           {"TIPO_CC", 1}});
    // In the same group as kBanco but left with TIPOCONTA '2' and no bank data, so a payment from
    // it belongs to the unit and is still left out for want of a bank account.
    conta(b, kNaoBanco, {{"GRUPO_CONTA", 9}});
    // RETENCAO of the account is what the retention lines show as TipoRetencao: 5 here, 1 for
    // kIss.
    conta(b, kConsignacoes, {{"RETENCAO", "5"}});
    conta(b, kIss, {{"RETENCAO", "1"}});
    // RETENCAO stays '0', so this account also serves as the one that withholds nothing. The two
    // SAGRES codes differ in order to show which one a receipt and which one a payment takes.
    conta(b, kExtra,
          {{"EXTRAORC", 1}, {"CONTABIL_PCASP", pcasp}, {"SAGRESREC", "10009004"}, {"SAGRESDESP", "20009004"}});
    // UG_SAGRES is the executive's own code here, the case in which the transfer line must show
    // another partner code than the one stored.
    conta(b, kParceiroCamara, {{"TRANSFERENCIA", 1}, {"UG_SAGRES", kUnidadeSagres}});
    conta(b, kParceiroOutra, {{"TRANSFERENCIA", 9}, {"UG_SAGRES", "301001"}});
    // The creditor is found through CPFCNPJ, the value that the movements carry in FORNECEDOR.
    // Bank 1, agency 1234 and account 56789 reappear in the line paid by automatic debit.
    b.execute(QStringLiteral(R"(insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR,
        BANCO, AGENCIA, CONTA) values (990001, 'CREDOR DE TESTE', '1', '012021', '2021-01-01', :cpf, '00000000000',
        '1', '1234', '56789'))"),
              {{"cpf", kCredor}});
    // The same list names the target columns and the selected ones below, which keeps them
    // aligned. NEMP and ORGAO are missing from it because they get values of their own.
    const QString colunas = QStringLiteral(
        "DATA, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, "
        "TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, DATACAD, ANOLOA, OPERADOR");
    // Copies the first commitment of the month, so classification columns hold values the
    // generated year already uses. It needs at least one commitment in 032021; with none, the
    // select yields no row and nothing is inserted.
    b.execute(QStringLiteral("insert into TBEMPENHO (NEMP, ORGAO, %1) select first 1 :n, '09001', %1 from TBEMPENHO "
                             "where MMAA = :c order by NEMP")
                  .arg(colunas),
              {{"n", kEmpenho}, {"c", kCompetencia}});

    // Liquidations: payroll group 123 without invoice; no group.
    const QString liq = QStringLiteral(R"(insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO,
        MMAA, DATACAD, OPERADOR, GRUPOFOLHA) values (:codigo, :nemp, :parcela, '2021', :dia, :valor, '09001', :c,
        :dia, '00000000000', :grupo))");
    b.execute(liq, {{"codigo", 9000001},
                    {"nemp", kEmpenho},
                    {"parcela", 1},
                    {"dia", marco(10)},
                    {"valor", reais(100)},
                    {"c", kCompetencia},
                    {"grupo", "123"}});
    // A null group, which the export has to write as ten blanks and not as zeros.
    b.execute(liq, {{"codigo", 9000002},
                    {"nemp", kEmpenho},
                    {"parcela", 2},
                    {"dia", marco(11)},
                    {"valor", reais(50)},
                    {"c", kCompetencia},
                    {"grupo", db::Value()}});
    // Takes 10,00 off the first liquidation. The liquidation export still totals 150,00, since the
    // reversal goes to a file of its own. The line break in the reason would split a fixed-width
    // record if it were written as it is.
    b.execute(QStringLiteral(R"(insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR,
        MMAA, MOTIVO, DATACAD, OPERADOR) values (9000001, :nemp, '09001', 9000001, 1, :dia, :valor, :c, :motivo,
        :dia, '00000000000'))"),
              {{"nemp", kEmpenho},
               {"dia", marco(12)},
               {"valor", reais(10)},
               {"c", kCompetencia},
               {"motivo", QStringLiteral("VALOR A MAIOR\r\nDEVOLVIDO")}});

    // Payments: by cheque, by automatic debit, from an account that is no bank account.
    const db::Params pagamento{{"NEMP", kEmpenho}, {"FT_EXERCICIO", 1}, {"TPPAGO", "100"}, {"FORNECEDOR", kCredor}};
    // Takes the base list by value, so `pagamento` and `retencao` can be reused for each row. The
    // additions go to the end and caixa() applies them last.
    auto com = [](db::Params p, const db::Params& mais) {
        p.insert(p.end(), mais.begin(), mais.end());
        return p;
    };
    // VALOR 90,00 and VL_EMP 100,00 differ on purpose: the test expects 100,00, which shows that
    // the line takes VL_EMP.
    caixa(b, 2, 1, 1, marco(10), kBanco, kBanco, reais(90),
          com(pagamento, {{"PARCELA", 1}, {"VL_EMP", reais(100)}, {"CHEQUE", "123"}}));
    caixa(b, 2, 1, 1, marco(11), kBanco, kBanco, reais(50),
          com(pagamento, {{"PARCELA", 2}, {"VL_EMP", reais(50)}, {"DOC_DEBAUT", "777"}}));
    // If this row were written, the payments would total 220,00 instead of 150,00.
    caixa(b, 2, 1, 1, marco(12), kNaoBanco, kNaoBanco, reais(70),
          com(pagamento, {{"PARCELA", 3}, {"VL_EMP", reais(70)}}));
    // Inserted directly because caixa() hands out its own IDs, while the test expects the known ID
    // 4711 in the file. TPLANCAMENTO 2 makes it a reversal, again with 90 in VALOR and 100 in
    // VL_EMP.
    b.execute(QStringLiteral(R"(insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE,
        HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, NEMP, PARCELA, VL_EMP)
        values (4711, 4711, :conta, :conta, 2, :dia, 90, 2, 1, :h, 'N', :c, :dia, '00000000000', :nemp, 1, 100))"),
              {{"conta", kBanco},
               {"dia", marco(13)},
               {"h", QStringLiteral("CHEQUE\r\nDEVOLVIDO")},
               {"c", kCompetencia},
               {"nemp", kEmpenho}});

    // Retentions: ISS 10,00 and consignments 3,00 and 4,00 of the first
    // payment; consignments summing to zero of the second; 5,00 of the third,
    // and one booked on an account that withholds nothing.
    const db::Params retencao{{"NEMP", kEmpenho}, {"RETENCAO", "S"}, {"COMPLEMENTO", "COMPL"}};
    // CODCONTA is the bank account and CHAVE the withholding account, whose RETENCAO decides the
    // type of the line.
    caixa(b, 1, 1, 1, marco(10), kBanco, kIss, reais(10), com(retencao, {{"PARCELA", 1}}));
    // Two rows of one payment and one type, to be written as a single line of 3,00 + 4,00 = 7,00.
    caixa(b, 1, 1, 1, marco(10), kBanco, kConsignacoes, reais(3), com(retencao, {{"PARCELA", 1}}));
    caixa(b, 1, 1, 1, marco(10), kBanco, kConsignacoes, reais(4), com(retencao, {{"PARCELA", 1}}));
    // 3,00 and -3,00 cancel out. The pair sits between two payments with real sums, so a total
    // that wasn't reset would show in the third payment's line.
    caixa(b, 1, 1, 1, marco(11), kBanco, kConsignacoes, reais(3), com(retencao, {{"PARCELA", 2}}));
    caixa(b, 1, 1, 1, marco(11), kBanco, kConsignacoes, reais(-3), com(retencao, {{"PARCELA", 2}}));
    caixa(b, 1, 1, 1, marco(12), kBanco, kConsignacoes, reais(5), com(retencao, {{"PARCELA", 3}}));
    caixa(b, 1, 1, 1, marco(12), kBanco, kExtra, reais(8), com(retencao, {{"PARCELA", 3}}));
    // TPLANCAMENTO 2 on a day of its own, which lets a day filter pick out this reversal.
    // COMPLEMENTO is read back only from the 2018 file.
    caixa(b, 1, 1, 2, marco(13), kBanco, kIss, reais(10),
          {{"NEMP", kEmpenho}, {"PARCELA", 1}, {"COMPLEMENTO", "ESTORNO ISS"}});

    // Budget receipts of a six-character STN code: 100,00, 50,00 and 25,00, and a reversal of 25,00.
    b.execute(QStringLiteral("insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                             "select '111250', 'TESTE', 'S', '2021' from RDB$DATABASE where not exists "
                             "(select 1 from TBRECEITA_STNTCE where CODIGO = '111250')"));
    // VERSAO 2 is the revenue edition of this code; the receipt test asks for edition 1 as well
    // and must then find nothing.
    b.execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) "
                             "values ('9111250000', 'RECEITA DE TESTE', '111250', 'S', 2)"));
    const db::Params receita{{"CODRECEITA", "9111250000"}, {"FT_EXERCICIO", 1}, {"TPPAGO", "100"}, {"TIPO_LAN_REC", 1}};
    // Equal in code, source and kind, so the three become one line of 175,00.
    for (int v : {100, 50, 25})
        caixa(b, 1, 1, 1, marco(15), kBanco, kBanco, reais(v), receita);
    // The reversal keeps a positive amount; only TPLANCAMENTO 2 tells it apart, and it must get
    // its own line instead of lowering the 175,00.
    caixa(b, 1, 1, 2, marco(16), kBanco, kBanco, reais(25), receita);

    // Extra-budget: a receipt and a payment of 90,00 net and 100,00 gross, and the receipt reversed.
    const int recebida = caixa(b, 1, 2, 1, marco(17), kBanco, kExtra, reais(90),
                               {{"VL_EMP", reais(100)}, {"FORNECEDOR", kCredor}, {"TPPAGO", "100"}});
    // Same two amounts as the receipt, so the test can tell which of them each side writes.
    caixa(b, 2, 2, 1, marco(17), kBanco, kExtra, reais(90), {{"VL_EMP", reais(100)}});
    // Linked to the receipt by ID, not by amount or date.
    caixa(b, 1, 2, 2, marco(18), kBanco, kExtra, reais(90), {{"ESTORNO_ID", recebida}});

    // Transfers received by 201001: three of 100,00 from the chamber's
    // account (the unit's own code) and one of 50,00 from another unit.
    const int contaExecutivo = b.value(QStringLiteral("select first 1 CODIGO from TBPCONTAS where GRUPO_CONTA in "
                                                      "(select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug) "
                                                      "order by CODIGO"),
                                       {{"ug", kUnidadeSagres}})
                                   .asInt();
    // For a transfer received, CODCONTA is the partner's account and CHAVE the executive's. The
    // three rows share the partner, so they add up to one line of 300,00.
    for (int i = 0; i < 3; ++i)
        caixa(b, 3, 3, 1, marco(19), kParceiroCamara, contaExecutivo, reais(100));
    caixa(b, 3, 3, 1, marco(19), kParceiroOutra, contaExecutivo, reais(50));
    // A transfer granted to the other unit and reversed: back from its account.
    caixa(b, 3, 3, 2, marco(20), kParceiroOutra, contaExecutivo, reais(20));
    return b;
}

// Runs one export into a folder named after the case and returns the file's records parsed by
// `layout`. `nome` should differ between cases so that their folders do too. A failed export is
// reported with its reason through EXPECT, because ASSERT can't be used in a function that returns
// a value; reading goes on afterwards. The file is read as UTF-8, so an export in another encoding
// has to be read by hand.
std::vector<RegistroLido> escrever(const std::function<ResultadoSagres(const QString&)>& operacao, const QString& nome,
                                   const RecordLayout& layout)
{
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("casos-") + nome);
    const QString arquivo = pasta.arquivo(nome + QStringLiteral(".txt"));
    const ResultadoSagres r = operacao(arquivo);
    EXPECT_TRUE(r) << r.motivo.toStdString();
    return lerArquivoSagres(arquivo, layout, Codificacao::Utf8);
}

// The tests only read the rows, so they can run in any order against the one database. A test that
// added movements to this unit would change the counts and totals of the others.
class CasosTesouraria : public ::testing::Test {
protected:
    void SetUp() override { banco_ = &bancoComUnidade(); }
    // A fresh exporter for the test unit on each call. The transfer test builds its own, because
    // it exports for the executive's unit.
    TSagres2021 gerador() { return TSagres2021({banco_, kCompetencia, kUnidade}); }
    db::Database* banco_ = nullptr;
};

} // namespace

// The characters from one field to another, both included.
QString trecho(const RegistroLido& l, const RecordLayout& layout, const QString& de, const QString& ate)
{
    // Joins raw fields in layout order, padding included, so one comparison checks values, widths
    // and order together. An unknown `de` gives an empty string; an unknown `ate` runs to the last
    // field.
    QString t;
    bool dentro = false;
    for (const CampoFixo& c : layout.campos) {
        dentro = dentro || c.nome == de;
        if (dentro)
            t += l.bruto(c.nome);
        // Checked after the append, so that the closing field is part of the result.
        if (c.nome == ate)
            break;
    }
    return t;
}

TEST_F(CasosTesouraria, PagamentosChequeDebitoAutomaticoEContaQueNaoEBanco)
{
    TSagres2021 g = gerador();
    const RecordLayout& l = layoutPagamentos();
    const auto linhas =
        escrever([&](const QString& f) { return g.Pagamentos(f, std::nullopt); }, QStringLiteral("Pagamentos"), l);
    // The payment from an account that is no bank account: not written, not counted.
    ASSERT_EQ(linhas.size(), 2u);
    // The counters are global and describe the latest run, so they are read before the next export
    // of the same kind.
    EXPECT_EQ(contadoresSagres().Pagamentos.qtd, 2);
    EXPECT_EQ(contadoresSagres().Pagamentos.vl, reais(150));
    // Positions 76-114: cheque, debit document, creditor's bank, agency, account.
    EXPECT_EQ(trecho(linhas[0], l, QStringLiteral("Cheque"), QStringLiteral("ContaCredor")),
              QStringLiteral("000123") + QString(11, u'0') + QString(22, u' '));
    // Both payments have the same creditor, yet only the automatic debit shows the creditor's bank
    // data; the cheque line above leaves those 22 positions blank.
    EXPECT_EQ(trecho(linhas[1], l, QStringLiteral("BancoCredor"), QStringLiteral("ContaCredor")),
              QStringLiteral("1  1234  56789        "));
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("DocumentoDebito")), QStringLiteral("00000000777"));
    EXPECT_EQ(*linhas[0].valor(QStringLiteral("Valor")), reais(100)); // the gross amount
    EXPECT_EQ(trecho(linhas[0], l, QStringLiteral("ContaPagadora"), QStringLiteral("BancoPagador")),
              QStringLiteral("99887       3344  001"));
    // Starts with FT_EXERCICIO 1 and TPPAGO 100 from the row and ends in filler zeros.
    EXPECT_EQ(trecho(linhas[0], l, QStringLiteral("FonteExercicio"), QStringLiteral("Zeros")),
              QStringLiteral("11001000000"));
    EXPECT_EQ(linhas[0].bruto(QStringLiteral("Orgao")), QStringLiteral("09001"));

    // The reversal: its history's line break one blank, its ID at the end from 2020.
    const auto estornos = escrever([&](const QString& f) { return g.EstornoPagamento(f, std::nullopt); },
                                   QStringLiteral("EstornoPagamento"), layoutEstornoPagamento2020());
    ASSERT_EQ(estornos.size(), 1u);
    EXPECT_EQ(estornos[0].bruto(QStringLiteral("IdEstorno")), QStringLiteral("0004711"));
    EXPECT_EQ(estornos[0].texto(QStringLiteral("Historico")), QStringLiteral("CHEQUE DEVOLVIDO"));
    EXPECT_EQ(estornos[0].bruto(QStringLiteral("Estorno")), QStringLiteral("S"));
    // The gross 100,00 again, though the reversal row has 90 in VALOR.
    EXPECT_EQ(contadoresSagres().EstPag.vl, reais(100));
    // The same row through the 2019 exporter, whose layout has six zeros and no reversal ID.
    const auto de2019 = escrever(
        [&](const QString& f) {
            return TSagres2019({banco_, kCompetencia, kUnidade}).EstornoPagamento(f, std::nullopt);
        },
        QStringLiteral("EstornoPagamento2019"), layoutEstornoPagamento2019());
    ASSERT_EQ(de2019.size(), 1u);
    EXPECT_EQ(de2019[0].bruto(QStringLiteral("Zeros")), QStringLiteral("000000"));
}

TEST_F(CasosTesouraria, LiquidacaoGrupoDaFolhaENotaFiscal)
{
    const RecordLayout& l = layoutLiquidacao();
    // The same data is written twice; only the payroll group's format may change with the flag.
    for (const bool terceiros : {false, true}) {
        SCOPED_TRACE(terceiros ? "folha de terceiros" : "folha própria");
        TSagres2021 g = gerador();
        const auto linhas = escrever([&](const QString& f) { return g.Liquidacao(f, std::nullopt, terceiros); },
                                     QStringLiteral("Liquidacao"), l);
        ASSERT_EQ(linhas.size(), 2u);
        // Third-party payroll treats the group as text, blank-filled on the right; the unit's own
        // payroll treats it as a number, zero-filled on the left.
        EXPECT_EQ(linhas[0].bruto(QStringLiteral("GrupoFolha")),
                  terceiros ? QStringLiteral("123       ") : QStringLiteral("0000000123"));
        EXPECT_EQ(linhas[1].bruto(QStringLiteral("GrupoFolha")), QString(10, u' '));
        // No invoice: two zeros, 79 blanks and a zero amount at 38-134.
        EXPECT_EQ(trecho(linhas[0], l, QStringLiteral("TipoNotaFiscal"), QStringLiteral("ValorNotaFiscal")),
                  QStringLiteral("00") + QString(79, u' ') + QStringLiteral("0000000000000,00"));
        EXPECT_EQ(contadoresSagres().Liquidacao.qtd, 2);
        // 100,00 + 50,00, with the 10,00 reversal not deducted.
        EXPECT_EQ(contadoresSagres().Liquidacao.vl, reais(150));
    }
    // The reason's line break becomes one blank: one line of 186.
    const auto estornos = escrever([&](const QString& f) { return gerador().EstornoLiquidacao(f, std::nullopt); },
                                   QStringLiteral("EstornoLiquidacao"), layoutEstornoLiquidacao());
    ASSERT_EQ(estornos.size(), 1u);
    EXPECT_EQ(estornos[0].texto(QStringLiteral("Motivo")), QStringLiteral("VALOR A MAIOR DEVOLVIDO"));
    EXPECT_EQ(estornos[0].bruto(QStringLiteral("NumeroLiquidacao")), QStringLiteral("9000001"));
}

TEST_F(CasosTesouraria, RetencaoConsignacoesSomadasPorPagamento)
{
    const RecordLayout& l = layoutRetencao();
    TSagres2021 g = gerador();
    // The first payment alone (its day): ISS, then the consignments summed.
    auto linhas = escrever(
        [&](const QString& f) {
            // 10 March holds only rows of the first payment, so the filter on DATAMOV isolates it.
            return g.Retencao(f, FiltroDia{ColunaDia::DataMov, marco(10)});
        },
        QStringLiteral("RetencaoDia"), l);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].bruto(QStringLiteral("TipoRetencao")), QStringLiteral("1"));
    EXPECT_EQ(*linhas[0].valor(QStringLiteral("Valor")), reais(10));
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("TipoRetencao")), QStringLiteral("5"));
    EXPECT_EQ(*linhas[1].valor(QStringLiteral("Valor")), reais(7));
    EXPECT_EQ(contadoresSagres().Retencao.qtd, 2);
    EXPECT_EQ(contadoresSagres().Retencao.vl, reais(17));

    // The month: the second payment's sum of zero writes nothing and is not
    // carried into the third's 5,00; the row on an account that withholds
    // nothing is left out.
    linhas = escrever([&](const QString& f) { return g.Retencao(f, std::nullopt); }, QStringLiteral("Retencao"), l);
    ASSERT_EQ(linhas.size(), 3u);
    // The lines are ISS 10,00 and consignments 7,00 of parcel 1, then parcel 3; nothing of parcel
    // 2 stands between them.
    EXPECT_EQ(linhas[2].bruto(QStringLiteral("Parcela")), QStringLiteral("0000003"));
    EXPECT_EQ(*linhas[2].valor(QStringLiteral("Valor")), reais(5));
    // 10,00 + 7,00 + 5,00. A counter still holding the day's run would give 39,00.
    EXPECT_EQ(contadoresSagres().Retencao.vl, reais(22));

    // The month has other rows with TPLANCAMENTO 2, such as the receipt reversal of 16 March, but
    // their CHAVE is no withholding account.
    const auto estornos = escrever([&](const QString& f) { return g.EstornoRetencao(f, std::nullopt); },
                                   QStringLiteral("EstornoRetencao"), layoutEstornoRetencao2019());
    ASSERT_EQ(estornos.size(), 1u);
    EXPECT_EQ(estornos[0].bruto(QStringLiteral("TipoRetencao")), QStringLiteral("1"));
    EXPECT_EQ(*estornos[0].valor(QStringLiteral("Valor")), reais(10));
    // 2018 writes the row's complement, padded to its 50 positions.
    const auto de2018 = escrever(
        [&](const QString& f) {
            return TSagres2018({banco_, kCompetencia, kUnidade})
                .EstornoRetencao(f, FiltroDia{ColunaDia::DataMov, marco(13)});
        },
        QStringLiteral("EstornoRetencao2018"), layoutEstornoRetencao2018());
    ASSERT_EQ(de2018.size(), 1u);
    EXPECT_EQ(de2018[0].bruto(QStringLiteral("Complemento")), QStringLiteral("ESTORNO ISS").leftJustified(50, u' '));
}

TEST_F(CasosTesouraria, ReceitaOrcamentariaPorCodigoETipoDeLancamento)
{
    const RecordLayout& l = layoutReceitaOrcamentaria();
    TSagres2021 g = gerador();
    const auto linhas =
        escrever([&](const QString& f) { return g.ReceitaOrcamentaria(f); }, QStringLiteral("ReceitaOrcamentaria"), l);
    ASSERT_EQ(linhas.size(), 2u);
    // The unit, the STN code 111250 filled to eight positions, then the one-digit kinds and the
    // source, 100.
    EXPECT_EQ(trecho(linhas[0], l, QStringLiteral("UnidadeGestora"), QStringLiteral("TipoLancamentoReceita")),
              QStringLiteral("209001111250  111001"));
    EXPECT_EQ(*linhas[0].valor(QStringLiteral("Valor")), reais(175));
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("TipoLancamento")), QStringLiteral("2"));
    EXPECT_EQ(*linhas[1].valor(QStringLiteral("Valor")), reais(25));
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("Competencia")), kCompetencia);
    EXPECT_EQ(contadoresSagres().RecOrcamentaria.qtd, 2);
    // 175,00 + 25,00: the counter adds the reversal's amount instead of subtracting it.
    EXPECT_EQ(contadoresSagres().RecOrcamentaria.vl, reais(200));
    // Another revenue edition has no such code: nothing.
    ContextoSagres outra{banco_, kCompetencia, kUnidade};
    outra.versaoReceita = 1;
    const auto nenhuma = escrever([&](const QString& f) { return TSagres2021(outra).ReceitaOrcamentaria(f); },
                                  QStringLiteral("ReceitaOrcamentariaVersao1"), l);
    EXPECT_TRUE(nenhuma.empty());
}

TEST_F(CasosTesouraria, ExtraOrcamentariaValorLiquidoOuBrutoEEstorno)
{
    TSagres2021 g = gerador();
    const RecordLayout& l = layoutExtraOrcamentaria2019();
    const auto receita =
        escrever([&](const QString& f) { return g.ReceitaExtra(f); }, QStringLiteral("ReceitaExtra"), l);
    const auto despesa =
        escrever([&](const QString& f) { return g.DespesaExtra(f); }, QStringLiteral("DespesaExtra"), l);
    ASSERT_EQ(receita.size(), 1u);
    ASSERT_EQ(despesa.size(), 1u);
    // Receipt and payment both hold 90,00 in VALOR and 100,00 in VL_EMP: the receipt is written
    // net, the payment gross. The later reversal doesn't reduce the receipt.
    EXPECT_EQ(*receita[0].valor(QStringLiteral("Valor")), reais(90));
    EXPECT_EQ(*despesa[0].valor(QStringLiteral("Valor")), reais(100));
    EXPECT_EQ(contadoresSagres().DespExtra.vl, reais(100));
    EXPECT_EQ(receita[0].texto(QStringLiteral("CodigoSagres")), QStringLiteral("10009004"));
    EXPECT_EQ(despesa[0].texto(QStringLiteral("CodigoSagres")), QStringLiteral("20009004"));
    EXPECT_EQ(trecho(receita[0], l, QStringLiteral("ContaBancaria"), QStringLiteral("TipoContaCorrente")),
              QStringLiteral("99887       3344  0011"));
    // Eleven digits of the CPF, filled with blanks to 14 positions.
    EXPECT_EQ(receita[0].bruto(QStringLiteral("Credor")), kCredor + QStringLiteral("   "));
    const auto estorno = escrever([&](const QString& f) { return g.EstornoReceitaExtraOrcamentaria(f); },
                                  QStringLiteral("EstornoReceitaExtra"), layoutEstornoExtraOrcamentaria());
    ASSERT_EQ(estorno.size(), 1u);
    // The reversal points to the receipt by the ID that the receipt's own line shows, while
    // keeping a different ID for itself.
    EXPECT_EQ(estorno[0].bruto(QStringLiteral("IdEstornado")), receita[0].bruto(QStringLiteral("Id")));
    EXPECT_NE(estorno[0].bruto(QStringLiteral("Id")), receita[0].bruto(QStringLiteral("Id")));
}

TEST_F(CasosTesouraria, TransferenciasPorParceiroEOCodigoDaPropriaUnidade)
{
    const RecordLayout& l = layoutTransferencia();
    TSagres2021 g({banco_, kCompetencia, kUnidadeSagres});
    const auto linhas =
        escrever([&](const QString& f) { return g.TransfRecebida(f); }, QStringLiteral("TransfRecebida"), l);
    ASSERT_EQ(linhas.size(), 2u);
    // Reads as unit 201001, partner 101001, partner kind 1 and entry type 1. The partner account
    // stores 201001, so the exporter has replaced the unit's own code; 3 x 100,00 gives the
    // amount.
    EXPECT_EQ(trecho(linhas[0], l, QStringLiteral("UnidadeGestora"), QStringLiteral("Zeros")),
              QStringLiteral("20100110100111") + QStringLiteral("0000000000300,00") + QStringLiteral("000000"));
    // Partner 301001 keeps its stored code, followed by its TRANSFERENCIA 9 and entry type 1.
    EXPECT_EQ(trecho(linhas[1], l, QStringLiteral("UnidadeParceira"), QStringLiteral("TipoLancamento")),
              QStringLiteral("30100191"));
    EXPECT_EQ(*linhas[1].valor(QStringLiteral("Valor")), reais(50));
    // The reversal of a granted transfer, after the month's grants of the
    // generated year (one line per passage account granted to): its
    // partner's kind, from 2019; 0 in 2018.
    const std::size_t concessoes =
        banco_
            ->value(QStringLiteral(
                        "select count(distinct c.CHAVE) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE "
                        "where c.MMAA = :c and c.RD = 3 and c.TPLANCAMENTO = 1 and p.TRANSFERENCIA between 1 and 89 "
                        "and p.UG_SAGRES is not null and c.CODCONTA in (select CODIGO from TBPCONTAS where "
                        "GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug))"),
                    {{"c", kCompetencia}, {"ug", kUnidadeSagres}})
            .asInteger();
    // Without grants from the generated year, the check that the reversal comes after them would
    // prove nothing.
    EXPECT_GT(concessoes, 0u) << "the generated year grants no monthly share on a passage account";
    const auto concedidas =
        escrever([&](const QString& f) { return g.TransfConcedida(f); }, QStringLiteral("TransfConcedida"), l);
    // The extra line is the reversal of 20 March. The count above leaves it out, as it takes only
    // TPLANCAMENTO 1.
    ASSERT_EQ(concedidas.size(), concessoes + 1);
    // Partner 301001, kind 9 and entry type 2, for a reversal.
    EXPECT_EQ(trecho(concedidas.back(), l, QStringLiteral("UnidadeParceira"), QStringLiteral("TipoLancamento")),
              QStringLiteral("30100192"));
    EXPECT_EQ(*concedidas.back().valor(QStringLiteral("Valor")), reais(20));
    // Done without escrever(), which reads UTF-8: this 2018 file is read as Windows-1252.
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("casos-TransfConcedida2018"));
    const QString arquivo = pasta.arquivo(QStringLiteral("TransfConcedida.txt"));
    // Fatal, since there would be no complete file to read after a failed export.
    ASSERT_TRUE(TSagres2018({banco_, kCompetencia, kUnidadeSagres}).TransfConcedida(arquivo));
    const auto de2018 = lerArquivoSagres(arquivo, l, Codificacao::Windows1252);
    ASSERT_EQ(de2018.size(), concessoes + 1);
    // Same partner and entry type as above, with 0 in the place of the partner's kind.
    EXPECT_EQ(trecho(de2018.back(), l, QStringLiteral("UnidadeParceira"), QStringLiteral("TipoLancamento")),
              QStringLiteral("30100102"));
}

} // namespace tavrin::test
