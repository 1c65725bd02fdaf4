// The treasury and payment entries on a small hand-made year: liquidation
// reversals, commitment payments and the liability they settle, extra-budget
// receipts and expenses, transfers between accounts, budget revenue and its
// deductions by the rules of event 2 (and the receipts they leave off their
// bank), restos-a-pagar payments by the rules of events 21 and 22, and the
// rows the rebuild refuses.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"

#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/FontesTesouraria.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosPagamentos.h"
#include "accounting/lancamentos/LancamentosRestos.h"
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"
#include "shell/AutorizacaoEmpenho.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <type_traits>

namespace tavrin::test {

namespace {

// Chart accounts (TBPCONTAS) of the fixture.
constexpr int kBanco = 10;       // bank account of work group 1
constexpr int kBanco2 = 11;      // another bank of group 1
constexpr int kCaixa = 12;       // cash: no bank number
constexpr int kRetencao = 7;     // extra-budget, restitutable value (2188)
constexpr int kDeposito = 8;     // extra-budget, deposits (2188) of group 2
constexpr int kConcedida = 30;   // transfers granted (35, not the other transfers)
constexpr int kOutrasConc = 31;  // 351220199
constexpr int kRecebida = 32;    // transfers received (45)
constexpr int kOutrasRec = 33;   // 451220199
constexpr int kPassivo = 34;     // a liability (2)
// kCredito and kCredito2 share PCASP account 113810100 and differ in work group, so a transfer
// between them has no bank account to go by. What separates the two directions is the group, and
// with it the managing unit.
constexpr int kCredito = 35;     // receivable of group 1, not a bank account
constexpr int kCredito2 = 36;    // receivable of group 2, not a bank account
// With no PCASP account the journal has nothing to post to, which is how the refusal test makes a
// rebuild fail on this account.
constexpr int kSemPcasp = 40;    // bank account without its PCASP account
// The code 77 is also written out in the SQL that sets and clears RPEXERCICIO, in SetUp and in the
// payment test, so a new value here has to be carried to those statements.
constexpr int kRPExercicio = 77; // the year's payable commitments

// The columns of a TBEMPENHO row that the tests vary. The insert in empenho() fixes the others,
// and several expected strings are built from them: function 04, subfunction 122, program 0002,
// action 2001 and source 001.
struct Empenho {
    int nemp = 1;
    QString ndesp = QStringLiteral("3390390000");
    QString sub = QStringLiteral("001");
    QString stn = QStringLiteral("07");
    // Goes to TPCREDOR. The liquidation cases use 1 for elements 35, 36 and 47 and leave the other
    // elements at 2.
    int tpCredor = 2;
    QString obra = {};
    // Left empty, they are written as null. SetUpTestSuite registers asset 3 and debts 5 and 8; a
    // test that needs an unregistered asset uses 99.
    std::optional<int> bem, divida;
    // The default body belongs to work group 1 and managing unit 201001. The other body of the
    // fixture, 03001, leads to group 2 and unit 301001.
    QString orgao = QStringLiteral("02001");
};

// One row of TBCAIXA, from which payments, receipts and transfers are all made. Tests fill it by
// position, as in {2, 1, kBanco, kRPExercicio, "750.00"}, so the order rd, oe, conta, chave, valor
// has to stay; fields moved or inserted among these would silently change what the rows mean.
struct Caixa {
    // The two numbers together pick the kind of movement in these tests: 1,1 is budget revenue,
    // 2,1 a commitment payment, 1,2 an extra-budget receipt, 2,2 an extra-budget expense or, with
    // nempRp filled, a restos a pagar payment, and 3,3 a transfer.
    int rd = 1, oe = 1;
    // In payments and receipts conta is the bank or cash account and chave the other side. In
    // transfers chave is the receiving account, which is debited, and conta the giving one, which
    // is credited.
    int conta = kBanco, chave = kBanco;
    QString valor = QStringLiteral("100.00");
    // 1 is an ordinary entry and 2 its reversal.
    int tpLancamento = 1;
    // Month and year without a separator: caixa() takes the month from the first two characters
    // and the year from the last four, so "022021" is February 2021.
    QString mmaa = QStringLiteral("022021");
    // The source of the money. It is the middle of MSC_FR: exercise 1, source 002 and detail 0000
    // give "10020000". A restos a pagar payment shows the source of its TBRESTOSAPG row, 102,
    // instead of this one.
    QString tpPago = QStringLiteral("001");
    std::optional<int> nemp = {}, parcela = {};
    QString codReceita = {};
    // 1 suits plain receipts; the deduction test puts 2, 3 and 4 here, and 4 changes the accounts
    // that are booked.
    int tipoLanRec = 1;
    // Together with anoRp it names the TBRESTOSAPG row being paid, so resto() has to insert that
    // row before caixa() refers to it.
    std::optional<int> nempRp = {};
    QString anoRp = {};
    // The one that is filled decides the event: vlRpp books a processed payment by the rules of
    // event 21, vlRpnp an unprocessed one by those of event 22. An empty text is written as null,
    // not as zero.
    QString vlRpp = {}, vlRpnp = {};
    int codigo = 0; // 0: ID
    // An empty value writes null to FT_EXERCICIO, the case where the journal has to choose the
    // exercise from the kind of the row.
    std::optional<int> ftExercicio = 1;
};

// Fixture that opens one database for the whole suite and fills its chart and registers once,
// because they are costly to build and the tests share them. SetUp empties the movement tables
// before each test. The static helpers insert single rows, gerar() rebuilds the journal from them,
// and conferir() and pcontas() read the result. A test that changes a shared register has to rely
// on SetUp, or on itself, to put it back.
class LancamentosTesouraria : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder has to exist before the database is opened, since the database file is placed
        // inside it.
        pasta_ = std::make_unique<TempProgramFolder>();
        banco_ = std::make_unique<db::Database>();
        abrirCopiaBancoComReferencia(*banco_, pasta_->path() + QStringLiteral("tesouraria.fdb"));
        // The generators' own MSC values: no template row keeps fewer items.
        banco_->execute(QStringLiteral("delete from TBTEMPLATE_MSC"));
        // The two bodies carry the two work groups: 02001 has group 1 and unit 201001, 03001 has
        // group 2 and unit 301001. The units' TBEMPRESA rows hold the MSC_PO values 10131 and
        // 10132, so a line's UND_GESTORA and MSC_PO tell which body was used. The revenue codes
        // are stored with VERSAO 2, the version SetUp puts in the context.
        const char* linhas[] = {
            "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
            "values ('02001', 'SECRETARIA DE ADMINISTRACAO', 1, 'N', '2', '201001', 'N')",
            "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
            "values ('03001', 'FUNDO DE SAUDE', 2, 'S', '6', '301001', 'N')",
            "insert into TBEMPRESA (CNPJ, UND_GESTORA, MSC_PO) values ('11222333000181', '201001', '10131')",
            "insert into TBEMPRESA (CNPJ, UND_GESTORA, MSC_PO) values ('11444777000161', '301001', '10132')",
            "insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, SITUACAO, "
            "PRAZOCONC, MMAA, DATACAD, INCORPORA, OPERADOR, CONTABIL_PCASP) values ('00000001', '2021-01-01', "
            "'PRACA', 'CENTRO', '01', '1', '1', '1', '122021', '012021', '2021-01-01', 'N', '52998224725', "
            "'123210601')",
            "insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, SITUACAO, "
            "PRAZOCONC, MMAA, DATACAD, INCORPORA, OPERADOR, CONTABIL_PCASP) values ('00000002', '2021-01-01', "
            "'ESCOLA', 'CENTRO', '01', '1', '1', '1', '122021', '012021', '2021-01-01', 'N', '52998224725', "
            "'123210601')",
            "insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, DATACAD, INCORPORA, "
            "OPERADOR, CONTABIL_PCASP) values (3, 'VEICULO', 'GARAGEM', '2021-01-05', '1', '012021', 1000, "
            "'2021-01-05', 'N', '52998224725', '123110301')",
            "insert into TBFORNEC (CODIGO, NOME, CIDADE, UF, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values "
            "(1, 'CREDOR', 'CIDADE', 'PB', '2', '012021', '2021-01-01', '11222333000181', '52998224725')",
            "insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, CONTABIL_PCASP, "
            "VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, "
            "FORNECEDOR, TIPO) values (5, '201001', '5', '2020-01-01', '2020', 'PARCELAMENTO', '222110101', 0, 0, 0, "
            "0, 0, 0, '11222333000181', 1)",
            "insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, CONTABIL_PCASP, "
            "VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, "
            "FORNECEDOR, TIPO) values (8, '201001', '8', '2020-01-01', '2020', 'PRECATORIO', '211110501', 0, 0, 0, "
            "0, 0, 0, '11222333000181', 8)",
            "update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('11125001', "
            "'IPTU', 'S', '2021') matching (CODIGO)",
            "update or insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('17185001', "
            "'FUNDEB', 'S', '2021') matching (CODIGO)",
            "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) values ('1112500100', 'IPTU', "
            "'11125001', 'S', 2)",
            "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) values ('9717185001', 'DEDUCAO FUNDEB', "
            "'17185001', 'S', 2)",
        };
        for (const char* l : linhas)
            banco_->execute(QString::fromUtf8(l));
        // One chart account per row; a nullptr in pcasp or numero becomes a database null. The
        // cash account has a number made of zeros, which sets it apart from the real bank
        // accounts, and kSemPcasp is the one row with a null PCASP account.
        struct Conta {
            int codigo;
            const char* pcasp;
            const char* tipo;
            int grupo;
            const char* numero;
            const char* descricao;
        } contas[] = {
            {kBanco, "111111900", "1", 1, "000000123456", "BANCO DO BRASIL"},
            {kBanco2, "111111900", "1", 1, "000000654321", "CAIXA ECONOMICA"},
            {kCaixa, "111110100", "1", 1, "000000000000", "CAIXA"},
            {kRetencao, "218810102", "6", 1, nullptr, "INSS RETIDO"},
            {kDeposito, "218810401", "6", 2, nullptr, "DEPOSITOS"},
            {kConcedida, "351120100", "7", 1, nullptr, "COTA CONCEDIDA"},
            {kOutrasConc, "351220199", "7", 1, nullptr, "OUTRAS CONCEDIDAS"},
            {kRecebida, "451120100", "7", 1, nullptr, "COTA RECEBIDA"},
            {kOutrasRec, "451220199", "7", 1, nullptr, "OUTRAS RECEBIDAS"},
            {kPassivo, "218810401", "6", 1, nullptr, "CAUCOES"},
            {kCredito, "113810100", "5", 1, nullptr, "ALUGUEIS A RECEBER"},
            {kCredito2, "113810100", "5", 2, nullptr, "ALUGUEIS A RECEBER FUNDO"},
            {kSemPcasp, nullptr, "1", 1, "000000999999", "BANCO SEM CONTA"},
            {kRPExercicio, "213110101", "6", 1, nullptr, "EMPENHOS A PAGAR"},
        };
        // CODCONTA repeats CODIGO as text, and RPEXERCICIO is "S" for kRPExercicio alone, so a
        // single account can answer as the one for the year's payable commitments.
        for (const Conta& c : contas)
            banco_->execute(
                QStringLiteral(
                    "insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, "
                    "TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, "
                    "GRUPO_CONTA, CONTA, RPEXERCICIO) values (:codigo, :codconta, :pcasp, :descricao, 'S', 1, 'C', "
                    "'A', :tipo, 0, '2021-01-01', 'N', '012021', 0, '52998224725', 0, :grupo, :numero, :rp)"),
                {{"codigo", c.codigo},
                 {"codconta", QString::number(c.codigo)},
                 {"pcasp", c.pcasp ? db::Value(QString::fromLatin1(c.pcasp)) : db::Value()},
                 {"descricao", QString::fromLatin1(c.descricao)},
                 {"tipo", QString::fromLatin1(c.tipo)},
                 {"grupo", c.grupo},
                 {"numero", c.numero ? db::Value(QString::fromLatin1(c.numero)) : db::Value()},
                 {"rp", QString::fromLatin1(c.codigo == kRPExercicio ? "S" : "N")}});
    }
    static void TearDownTestSuite()
    {
        // The database goes first because its file lies in the folder; the folder can be removed
        // once the file is no longer open.
        banco_.reset();
        pasta_.reset();
    }
    // Puts the shared database back to a known state. Table-driven tests also call it by hand at
    // the start of each case, so that one case's rows, rules and numbering do not reach the next.
    // It removes the rules of events 2, 21 and 22 as well, so regra() has to be called again
    // afterwards.
    void SetUp() override
    {
        // Rows that refer to others go first. TBCAIXA, for example, has a foreign key to
        // TBRESTOSAPG, and commitments come last because liquidations, reversals and payments name
        // them.
        for (const char* t :
             {"TBLANCONTABIL", "TBCAIXA", "TBESTORNOLIQ", "TBLIQUIDACAO", "TBESTORNOEMP", "TBRESTOSAPG", "TBEMPENHO"})
            banco().execute(QStringLiteral("delete from ") + QString::fromLatin1(t));
        // The reference data may bring rules of its own for these events. With them gone, the
        // pairs a test expects come from its own regra() calls.
        banco().execute(QStringLiteral("delete from TBEVENTO_CONTABIL where EVENTO in (2, 21, 22)"));
        // The payment test clears this flag and the unregistered-work test empties the works'
        // account, so both are restored here for whichever test runs next.
        banco().execute(QStringLiteral("update TBPCONTAS set RPEXERCICIO = 'S' where CODIGO = 77"));
        banco().execute(QStringLiteral("update TBOBRA set CONTABIL_PCASP = '123210601'"));
        // The fixture's revenue codes have version 2; the refusal test switches to 7 to make a
        // code impossible to find.
        ctx().VersaoReceita = QStringLiteral("2");
        // Cash IDs restart at 1, so expected texts such as "CODIGO 1 ID 1" do not depend on the
        // tests that ran before. The table was emptied above, so the numbers are free again.
        proximoCaixa_ = 0;
        proximaRegra_ = 9000;
    }

    static db::Database& banco() { return *banco_; }

    // Inserts a commitment of 1000, dated the 10th of the month in mmaa. The year of the date and
    // ANOLOA are fixed at 2021 whatever year mmaa carries.
    static void empenho(const Empenho& e, const QString& mmaa = QStringLiteral("012021"))
    {
        banco().execute(
            QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, SUBELEMENTO_STN, DETALHE_FT, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, "
                "OBRA, NUMEROOBRA, BENS, NUMEROBENS, DIVIDACONSOLIDADA, MMAA, DATACAD, ANOLOA, OPERADOR) values "
                "(:nemp, :data, :orgao, '04', '122', '0002', '2001', :ndesp, '001', :sub, :stn, '0131', :tpcredor, 1, "
                "'1', 'N', 1000, 0, 'N', :obra, 'N', :bem, :divida, :mmaa, '2021-01-01', '2021', '52998224725')"),
            {{"nemp", e.nemp},
             {"data", QDate(2021, mmaa.left(2).toInt(), 10)},
             {"orgao", e.orgao},
             {"ndesp", e.ndesp},
             {"sub", e.sub},
             {"stn", e.stn},
             {"tpcredor", e.tpCredor},
             {"obra", e.obra.isEmpty() ? db::Value() : db::Value(e.obra)},
             {"bem", e.bem ? db::Value(*e.bem) : db::Value()},
             {"divida", e.divida ? db::Value(*e.divida) : db::Value()},
             {"mmaa", mmaa}});
    }
    // Liquidates a parcel on the 15th of the month, after the commitment's 10th. The body is fixed
    // at 02001. valor has to be a text Currency::parse accepts, such as "150.00", because the
    // result is dereferenced directly.
    static void liquidacao(int codigo, int nemp, int parcela, const QString& mmaa, const QString& valor)
    {
        banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, "
                                       "MMAA, DATACAD, OPERADOR, TIPO_NF) values (:codigo, :nemp, :parcela, '2021', "
                                       ":data, :valor, '02001', :mmaa, '2021-01-01', '52998224725', 1)"),
                        {{"codigo", codigo},
                         {"nemp", nemp},
                         {"parcela", parcela},
                         {"data", QDate(2021, mmaa.left(2).toInt(), 15)},
                         {"valor", *Currency::parse(valor)},
                         {"mmaa", mmaa}});
    }
    // Reverses a liquidated parcel on the 25th, so a reversal in the same month still falls after
    // the liquidation of the 15th. orgao is a parameter because the reversal's body, and not the
    // commitment's, settles the managing unit of its lines.
    static void estornoLiquidacao(int codigo, int nemp, int parcela, const QString& mmaa, const QString& valor,
                                  const QString& orgao = QStringLiteral("02001"))
    {
        banco().execute(QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, "
                                       "VALOR, MMAA, MOTIVO, DATACAD, OPERADOR) values (:codigo, :nemp, :orgao, 1, "
                                       ":parcela, :data, :valor, :mmaa, 'TESTE', '2021-01-01', '52998224725')"),
                        {{"codigo", codigo},
                         {"nemp", nemp},
                         {"orgao", orgao},
                         {"parcela", parcela},
                         {"data", QDate(2021, mmaa.left(2).toInt(), 25)},
                         {"valor", *Currency::parse(valor)},
                         {"mmaa", mmaa}});
    }
    // Inserts a commitment carried over from an earlier year. Its function 10, subfunction 301,
    // program 0005, action 2010 and source 102 differ from those of empenho(), so a line that took
    // its classification from the wrong table would show it.
    static void resto(int nemp, const QString& ano, const QString& ndesp, const QString& stn,
                      std::optional<int> divida = {})
    {
        banco().execute(
            QStringLiteral(
                "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, OPERADOR, "
                "DIVIDACONSOLIDADA, SUBELEMENTO_STN, DETALHE_FT) values (:nemp, :ano, '02001', '10', '301', '0005', "
                "'2010', :ndesp, '102', '001', '2020-05-05', '11222333000181', 'RESTO', '2', 'N', '1', '002021', "
                "'2021-01-01', '52998224725', :divida, :stn, '0000')"),
            {{"nemp", nemp},
             {"ano", ano},
             {"ndesp", ndesp},
             {"stn", stn},
             {"divida", divida ? db::Value(*divida) : db::Value()}});
    }
    // A cash row; answers its ID.
    static int caixa(const Caixa& c)
    {
        // The ID is taken before the insert because it also serves as CODIGO when the caller gave
        // none, and sets the day: 5 + id % 20 runs from 5 to 24, a valid day in any month. ID 1
        // falls on the 6th, ID 20 on the 5th.
        const int id = ++proximoCaixa_;
        // Turns an empty text into null. Passing zero instead would fill both VL_PG_RPP and
        // VL_PG_RPNP and blur which kind of payment the row is.
        auto dinheiro = [](const QString& v) { return v.isEmpty() ? db::Value() : db::Value(*Currency::parse(v)); };
        auto inteiro = [](const std::optional<int>& v) { return v ? db::Value(*v) : db::Value(); };
        // VL_EMP and VALOR are bound to the same parameter, so the two amounts of a test row are
        // equal.
        banco().execute(
            QStringLiteral(
                "insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, RD, OE, "
                "VL_EMP, HISTORICO, RETENCAO, TPPAGO, PARCELA, NEMP, MMAA, DATACAD, NEMP_RP, ANO_RP, OPERADOR, "
                "VL_PG_RPP, VL_PG_RPNP, TIPO_LAN_REC, FT_EXERCICIO, DETALHE_FT) values (:id, :codigo, :chave, :conta, "
                ":tp, :receita, :data, :valor, :rd, :oe, :valor, 'TESTE', 'N', :tppago, :parcela, :nemp, :mmaa, "
                "'2021-01-01', :nemprp, :anorp, '52998224725', :rpp, :rpnp, :tiporec, :ft, '0000')"),
            {{"id", id},
             {"codigo", c.codigo ? c.codigo : id},
             {"chave", c.chave},
             {"conta", c.conta},
             {"tp", c.tpLancamento},
             {"receita", c.codReceita.isEmpty() ? db::Value() : db::Value(c.codReceita)},
             {"data", QDate(c.mmaa.right(4).toInt(), c.mmaa.left(2).toInt(), 5 + id % 20)},
             {"valor", *Currency::parse(c.valor)},
             {"rd", c.rd},
             {"oe", c.oe},
             {"tppago", c.tpPago},
             {"parcela", inteiro(c.parcela)},
             {"nemp", inteiro(c.nemp)},
             {"mmaa", c.mmaa},
             {"nemprp", inteiro(c.nempRp)},
             {"anorp", c.anoRp.isEmpty() ? db::Value() : db::Value(c.anoRp)},
             {"rpp", dinheiro(c.vlRpp)},
             {"rpnp", dinheiro(c.vlRpnp)},
             {"tiporec", c.tipoLanRec},
             {"ft", inteiro(c.ftExercicio)}});
        return id;
    }
    // Adds an accounting rule: the pair of accounts an event books for the codes its reference
    // covers. Some accounts are placeholders that the rebuild replaces: 111110200 becomes the
    // row's bank or cash account, 213110199 in events 21 and 22 the liability of the commitment
    // paid, and 721110000 turns into 721120000 for a bound source.
    static void regra(int evento, const char* debito, const char* credito, const char* referencia)
    {
        // The codes rise with the calls, 9001 first. The expected pairs of rules with the same
        // reference follow that order, so moving regra() calls around means reordering the
        // expected text.
        banco().execute(QStringLiteral("insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, "
                                       "REFERENCIA, PADRAO, DATACAD, OPERADOR) values (:c, :e, :d, :k, :r, 'N', "
                                       "'2021-01-01', '52998224725')"),
                        {{"c", ++proximaRegra_},
                         {"e", evento},
                         {"d", QString::fromLatin1(debito)},
                         {"k", QString::fromLatin1(credito)},
                         {"r", QString::fromLatin1(referencia)}});
    }
    // Rebuilds the journal up to the given month. Earlier months are written too, which is why
    // tests put January liquidations beside February payments and then filter the lines by MMAA.
    static ResultadoGeracao gerar(int mes, int ano = 2021, ModoGeracao modo = ModoGeracao::AteCompetencia)
    {
        return gerarLancamentosContabeis(banco(), modo, Competencia(mes, ano));
    }
    // Runs the journal's consistency check over everything written so far. A failed check is
    // reported without stopping the test, and the result is returned so that the caller can also
    // look at the warnings, which do not count as errors here.
    static ConferenciaDiario conferir()
    {
        const ConferenciaDiario c = conferirDiario(banco());
        EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();
        return c;
    }
    // PCONTAS of every line by NUMERO (-1: null).
    static std::map<long long, int> pcontas()
    {
        // The map is a snapshot of the journal at the time of the call. Tests take it after the
        // rebuild whose lines they look up, and read it with at(), which throws when a NUMERO is
        // absent.
        std::map<long long, int> r;
        db::Query q(banco());
        q.setSql(QStringLiteral("select NUMERO, PCONTAS from TBLANCONTABIL"));
        q.open();
        for (; !q.eof(); q.next())
            r[q.field(0).asInteger()] = q.field(1).isNull() ? -1 : q.field(1).asInt();
        return r;
    }

    // Static because GoogleTest creates a new fixture object for each test, while the folder and
    // the database have to last for the whole suite.
    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_;
    // The insert helpers are static and need their counters outside the object too; SetUp returns
    // them to 0 and 9000.
    static int proximoCaixa_, proximaRegra_;
};

std::unique_ptr<TempProgramFolder> LancamentosTesouraria::pasta_;
std::unique_ptr<db::Database> LancamentosTesouraria::banco_;
int LancamentosTesouraria::proximoCaixa_ = 0;
int LancamentosTesouraria::proximaRegra_ = 9000;

// The accounts of the lines, debit and credit of each pair joined.
} // namespace

// A January liquidation is reversed in February, and the February lines are compared with the
// expected pairs, where "a/b" is debit a and credit b. Ten lines make five pairs: three control
// pairs common to both cases, then two that depend on the element. The second case differs in its
// modality, 71 instead of 90, which sends the amount to 355110000 rather than to stock.
TEST_F(LancamentosTesouraria, ALiquidationReversalPostsTheControlPairsThenTheElementPairsSwapped)
{
    const struct {
        const char* nome;
        const char* ndesp;
        std::size_t linhas;
        const char* pares;
        // The liability pair is the fifth in the stock case and the fourth in the consortium case,
        // so the reference "2021" moves from the ninth line to the seventh, and the seventh line's
        // MSC_FP from "2" to "1".
        const char *referencia7, *referencia9, *fp7; // of the 7th and 9th lines
    } casos[] = {
        {"30/007", "3390300000", 10,
         "622130300/622130100 622920103/622920101 821130100/821120100 115610100/331110600 213110199/115610100", "",
         "2021", "2"}, // 115610100 debited: a permanent stock
        // The transfer to the consortium is the expense: no stock of its own.
        {"30/007 consórcio", "3371300000", 10,
         "622130300/622130100 622920103/622920101 821130100/821120100 213110199/122110107 122110107/355110000", "2021",
         "", "1"},
    };
    for (const auto& c : casos) {
        // Both cases use commitment 12 and expect document 2000001, so the rows of the first have
        // to be gone before the second starts.
        SetUp();
        Empenho e;
        e.nemp = 12;
        e.ndesp = QString::fromLatin1(c.ndesp);
        e.sub = QStringLiteral("007");
        empenho(e);
        liquidacao(1, 12, 2, QStringLiteral("012021"), QStringLiteral("150.00"));
        // The reversal's own body decides the managing unit.
        estornoLiquidacao(9, 12, 2, QStringLiteral("022021"), QStringLiteral("150.00"), QStringLiteral("03001"));
        const ResultadoGeracao r = gerar(2);
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
        // The rebuild also wrote the liquidation in January; the filter leaves the reversal's
        // lines.
        const auto linhas = linhasDiario(banco(), QStringLiteral("where MMAA = '022021'"));
        ASSERT_EQ(linhas.size(), c.linhas) << c.nome;
        EXPECT_EQ(contas(linhas), QString::fromLatin1(c.pares)) << c.nome;
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const LinhaDiario& l = linhas[i];
            EXPECT_EQ(l.HISTORICO, i < 6 ? QStringLiteral("Estorno da Liquidação do Empenho: 0000012 Parcela: 2")
                                         : QStringLiteral("Estorno da Liquidação do Empenho: 0000012"))
                << c.nome << i;
            EXPECT_EQ(l.TIPO, 2);
            EXPECT_EQ(l.VALOR, *Currency::parse(u"150.00"));
            EXPECT_EQ(l.DIARIO_FIN, 2000001);
            EXPECT_EQ(l.PAR, 1 + int(i / 2));
            EXPECT_EQ(l.EXTRA, u"2");
            EXPECT_EQ(l.PCONTAS_EXTRA, kRPExercicio);
            // The reversal was entered under body 03001, hence unit 301001 and MSC_PO 10132,
            // although the commitment belongs to 02001.
            EXPECT_EQ(l.UND_GESTORA, u"301001");
            EXPECT_EQ(l.MSC_PO, u"10132");
            // The classification still describes the commitment, with its own body: 0000012, year
            // 2021, body 02001, function 04, subfunction 122, program 0002, action 2001, the
            // expense code, a 1 and source 001.
            EXPECT_EQ(l.CLASSIFIC_DO,
                      QStringLiteral("00000122021020010412200022001") + e.ndesp + QStringLiteral("1001"));
            // The first six digits of the expense code followed by the STN sub-element: 3390300000
            // with "07" gives "33903007".
            EXPECT_EQ(l.MSC_ND, e.ndesp.left(6) + QStringLiteral("07"));
            EXPECT_EQ(l.DATA, QDate(2021, 2, 25));
        }
        // The budget line on the debit of the second pair, the year on the
        // stock's liability pair.
        EXPECT_EQ(linhas[2].REFERENCIA, e.ndesp.left(6) + QStringLiteral("04122"));
        EXPECT_EQ(linhas[3].REFERENCIA, u"");
        EXPECT_EQ(linhas[6].REFERENCIA, QString::fromLatin1(c.referencia7)) << c.nome;
        EXPECT_EQ(linhas[8].REFERENCIA, QString::fromLatin1(c.referencia9)) << c.nome;
        EXPECT_EQ(linhas[6].MSC_FP, QString::fromLatin1(c.fp7)) << c.nome;
        conferir();
    }
}

// Sweeps 46 combinations of element, sub-element, creditor and registers. Each is liquidated and
// fully reversed in March, then the whole month is added up by account. A reversal that took
// another account than its liquidation did would leave two accounts away from zero.
TEST_F(LancamentosTesouraria, ALiquidationAndItsFullReversalLeaveEveryAccountAtZero)
{
    // The registers matter for some rows: elements 51, 52 and 61 need a work or an asset to find
    // their account, and 22, 71 and a 3190910000 row name a debt. Sub-elements such as 016, 024,
    // 030, 044, 052 and 096 are there to reach other choices inside their element.
    const struct {
        const char* ndesp;
        const char* sub;
        const char* stn;
        int tpCredor;
        const char* obra;
        std::optional<int> bem, divida;
    } casos[] = {
        {"3190010000", "001", "00", 2, nullptr, {}, {}}, {"3190030000", "001", "00", 2, nullptr, {}, {}},
        {"3190040000", "001", "13", 2, nullptr, {}, {}}, {"3190050000", "001", "00", 2, nullptr, {}, {}},
        {"3390060000", "001", "00", 2, nullptr, {}, {}}, {"3390080000", "001", "00", 2, nullptr, {}, {}},
        {"3190110000", "096", "47", 2, nullptr, {}, {}}, {"3191130000", "001", "00", 2, nullptr, {}, {}},
        {"3390140000", "001", "00", 2, nullptr, {}, {}}, {"3390180000", "001", "00", 2, nullptr, {}, {}},
        {"3390190000", "001", "00", 2, nullptr, {}, {}}, {"3390220000", "001", "00", 2, nullptr, {}, 5},
        {"3390230000", "001", "00", 2, nullptr, {}, {}}, {"3390270000", "001", "00", 2, nullptr, {}, {}},
        {"3390300000", "016", "00", 2, nullptr, {}, {}}, {"3390310000", "001", "00", 2, nullptr, {}, {}},
        {"3390320000", "001", "00", 2, nullptr, {}, {}}, {"3390330000", "001", "00", 2, nullptr, {}, {}},
        {"3390350000", "001", "00", 1, nullptr, {}, {}}, {"3390360000", "030", "00", 1, "00000001", {}, {}},
        {"3390360000", "024", "00", 1, nullptr, {}, {}}, {"3390370000", "001", "00", 2, nullptr, {}, {}},
        {"3390380000", "001", "00", 2, nullptr, {}, {}}, {"3390390000", "044", "00", 2, "00000001", {}, {}},
        {"3390390000", "052", "00", 2, nullptr, {}, {}}, {"3390400000", "001", "00", 2, nullptr, {}, {}},
        {"3390410000", "001", "00", 2, nullptr, {}, {}}, {"3390430000", "001", "00", 2, nullptr, {}, {}},
        {"3390450000", "001", "00", 2, nullptr, {}, {}}, {"3390470000", "001", "00", 1, nullptr, {}, {}},
        {"3390480000", "001", "00", 2, nullptr, {}, {}}, {"4490510000", "001", "00", 2, "00000001", {}, {}},
        {"4490520000", "001", "00", 2, nullptr, 3, {}},  {"3190070000", "001", "00", 2, nullptr, {}, {}},
        {"3390590000", "001", "00", 2, nullptr, {}, {}}, {"4490610000", "001", "00", 2, nullptr, 3, {}},
        {"4590660000", "001", "00", 2, nullptr, {}, {}}, {"3350700000", "001", "00", 2, nullptr, {}, {}},
        {"4690710000", "001", "00", 2, nullptr, {}, 5},  {"3190910000", "001", "00", 2, nullptr, {}, 8},
        {"3390910000", "001", "00", 2, nullptr, {}, {}}, {"3390920000", "001", "00", 2, nullptr, {}, {}},
        {"3390930000", "001", "00", 2, nullptr, {}, {}}, {"3190940000", "001", "00", 2, nullptr, {}, {}},
        {"3390970000", "001", "00", 2, nullptr, {}, {}}, {"3371390000", "001", "00", 2, nullptr, {}, {}},
    };
    // One counter serves as commitment, liquidation and reversal number, which keeps the three
    // rows of a case together and each key unique in its table.
    int nemp = 0;
    for (const auto& c : casos) {
        Empenho e;
        e.nemp = ++nemp;
        e.ndesp = QString::fromLatin1(c.ndesp);
        e.sub = QString::fromLatin1(c.sub);
        e.stn = QString::fromLatin1(c.stn);
        e.tpCredor = c.tpCredor;
        e.obra = c.obra ? QString::fromLatin1(c.obra) : QString();
        e.bem = c.bem;
        e.divida = c.divida;
        empenho(e);
        liquidacao(nemp, nemp, 1, QStringLiteral("032021"), QStringLiteral("321.45"));
        estornoLiquidacao(nemp, nemp, 1, QStringLiteral("032021"), QStringLiteral("321.45"));
    }
    const ResultadoGeracao r = gerar(3);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const auto linhas = linhasDiario(banco(), QStringLiteral("where MMAA = '032021'"));
    // Balance by account, debits (DC 1) added and credits subtracted. A liquidation of 321.45 that
    // debits an account and a reversal that credits it bring it back to zero.
    std::map<QString, Currency> saldo;
    std::map<QString, int> porHistorico;
    for (const LinhaDiario& l : linhas) {
        saldo[l.CONTABIL] += l.DC == 1 ? l.VALOR : -l.VALOR;
        // Twenty characters are enough to separate the two histories, and cut off the commitment
        // and parcel numbers that would split the count. The keys compared below are exactly these
        // twenty characters, so both places have to change together.
        porHistorico[l.HISTORICO.left(20)] += 1;
    }
    for (const auto& [conta, valor] : saldo)
        EXPECT_EQ(valor, Currency()) << conta.toStdString();
    // Element 52 books its contract control both ways.
    EXPECT_TRUE(saldo.count(QStringLiteral("812310401")));
    EXPECT_EQ(porHistorico[QStringLiteral("Liquidação do Empenh")],
              porHistorico[QStringLiteral("Estorno da Liquidaçã")]);
    // Equal counts would also hold with no lines at all. The floor of eight lines, four pairs, for
    // each case rules that out: 46 cases need at least 368 reversal lines.
    EXPECT_GE(porHistorico[QStringLiteral("Estorno da Liquidaçã")], int(std::size(casos)) * 8);
    conferir();
}

// Exercises the rule index in memory, without the database. Codes are given by position, so "3 4"
// below stands for the two rules with reference "1112".
TEST(RegrasReceita, ACodeTakesTheLongestReferenceOfItsOwnGroups)
{
    // In the order the rules are read: by the start of the reference, longer
    // references first.
    const char* referencias[] = {"0000000000", "0000000000", "1112", "1112", "111", "11", "17", "9", "9", "95"};
    std::vector<RegraEvento> regras;
    for (const char* r : referencias)
        regras.push_back({int(regras.size()) + 1, 2, QStringLiteral("111110200"), QStringLiteral("411110000"),
                          QString::fromLatin1(r)});
    const RegrasReceita indice(regras);
    // The index answers some questions with a vector of rules and others with a vector of pointers
    // to rules; the compile-time branch lets one helper print the codes of both.
    auto codigos = [](const auto& v) {
        QStringList r;
        for (const auto& x : v) {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(x)>>)
                r << QString::number(x->CODIGO);
            else
                r << QString::number(x.CODIGO);
        }
        return r.join(u' ');
    };
    EXPECT_EQ(codigos(indice.gerais()), u"1 2");
    EXPECT_EQ(codigos(indice.deducoes()), u"8 9 10");
    // The code also begins with "111" and "11", but the longest reference wins and brings all the
    // rules that share it, here 3 and 4.
    EXPECT_EQ(codigos(indice.especificas(QStringLiteral("1112500100"))), u"3 4");
    // What a row posts: a receipt the universal rules and those of its code
    // (padded to ten characters), a deduction only the rules from "9" on.
    const RegrasDaReceita receita = indice.daReceita(QStringLiteral("11125001"), false);
    // The eight-character 11125001 is padded to 1112500100 before the search, and so reaches the
    // same two rules as the full code above.
    EXPECT_EQ(codigos(receita.gerais) + u'/' + codigos(receita.especificas), u"1 2/3 4");
    // As a receipt, 17185001 would match rule 7 with reference "17". Marked as a deduction it
    // leaves that rule and the universal ones aside and takes the rules from "9" on, whatever
    // their length.
    const RegrasDaReceita deducao = indice.daReceita(QStringLiteral("17185001"), true);
    EXPECT_EQ(codigos(deducao.gerais) + u'/' + codigos(deducao.especificas), u"/8 9 10");
    // 1113 misses "1112" and falls back to "111", rule 5. The next code, 119, falls back once more
    // to "11", rule 6, and 21 has no reference to fall back to, which gives an empty result and
    // not the universal rules.
    EXPECT_EQ(codigos(indice.especificas(QStringLiteral("1113000000"))), u"5");
    EXPECT_EQ(codigos(indice.especificas(QStringLiteral("1190000000"))), u"6");
    EXPECT_EQ(codigos(indice.especificas(QStringLiteral("2100000000"))), u"");
    // A one-character reference comes before the two-character ones of its digit.
    EXPECT_EQ(codigos(indice.especificas(QStringLiteral("9510000000"))), u"8 9");
}

// Checks the two functions that choose a liability, one for payments of the year and one for
// restos a pagar, against the same table. They have to agree: a commitment carried into the next
// year must be settled on the account where its liquidation left it.
TEST(ContaPassivo, TheLiabilityAPaymentSettlesByElement)
{
    // Two debts that differ in account and type. Element 91 of personnel moves to 211110700 with
    // the second one, of type 8, and stays on 211110600 with the first, so the presence of a debt
    // is not enough to change the liability.
    const RegistroPatrimonial comum{QStringLiteral("222110101"), 1}, trt{QStringLiteral("211110701"), 8};
    // Expected accounts come in separate columns for the two functions, though the present rows
    // hold the same value in both. For personnel the STN sub-element decides too: 3190110000 gives
    // 211110104 with "47" and 211110102 with "43".
    const struct {
        const char* ndesp;
        const char* stn;
        const RegistroPatrimonial* divida;
        const char* pagamento;
        const char* restos;
    } casos[] = {
        {"3190110000", "47", nullptr, "211110104", "211110104"},
        {"3190110000", "43", nullptr, "211110102", "211110102"},
        {"3190040000", "14", nullptr, "211110103", "211110103"},
        {"3190010000", "00", nullptr, "211210100", "211210100"},
        {"3190030000", "00", nullptr, "211310100", "211310100"},
        {"3191130000", "00", nullptr, "211420100", "211420100"},
        {"3190130000", "00", nullptr, "211430101", "211430101"},
        {"3190340000", "00", nullptr, "211110101", "211110101"},
        {"3390300000", "00", nullptr, "213110199", "213110199"},
        {"3190910000", "00", nullptr, "211110600", "211110600"},
        {"3390910000", "00", nullptr, "213110900", "213110900"},
        {"3190910000", "00", &trt, "211110700", "211110700"},
        {"3190910000", "00", &comum, "211110600", "211110600"},
        // A judgment outside personnel is owed on the judgments' liability,
        // linked to a debt or not, in the year and as restos a pagar alike.
        {"3390910000", "00", &comum, "213110900", "213110900"},
        {"3390910000", "00", &trt, "213110900", "213110900"},
        // Employer contributions outside modalities 90 and 91 are owed to the
        // general scheme; the refund of requisitioned personnel is pay.
        {"3371130000", "00", nullptr, "211430101", "211430101"},
        {"3190960000", "00", nullptr, "211110101", "211110101"},
    };
    for (const auto& c : casos) {
        const QString ndesp = QString::fromLatin1(c.ndesp), stn = QString::fromLatin1(c.stn);
        EXPECT_EQ(contaPassivoPorElemento(ndesp, stn, c.divida), QString::fromLatin1(c.pagamento)) << c.ndesp;
        RestoAPagarFonte r;
        r.NDESP = ndesp;
        r.SUBELEMENTO_STN = stn;
        FontesLancamentos f;
        // The payment function receives the debt itself, while the restos a pagar function finds
        // it through the row's number in the sources. The 4 is arbitrary, but the row and the map
        // key have to match; without a debt both stay unset.
        if (c.divida) {
            r.DIVIDACONSOLIDADA = 4;
            f.dividas.insert(4, *c.divida);
        }
        EXPECT_EQ(contaPassivoRestos(r, f), QString::fromLatin1(c.restos)) << c.ndesp;
    }
}

// Pays part of a January liquidation in February and reverses the payment in March. One rebuild
// writes all three months, and each is then read by its MMAA. The reversal has to show the four
// pairs of the payment in the same order with debit and credit exchanged.
TEST_F(LancamentosTesouraria, APaymentSettlesItsLiabilityAgainstTheBankAndItsReversalSwapsEveryPair)
{
    Empenho e;
    // This element's liability is 211210100, distinct from the usual 213110199, so the last pair
    // proves that the account came from the element.
    e.ndesp = QStringLiteral("3190010000");
    empenho(e);
    liquidacao(1, 1, 1, QStringLiteral("012021"), QStringLiteral("800.00"));
    Caixa pagamento{2, 1, kBanco, kRPExercicio, QStringLiteral("750.00")};
    pagamento.nemp = 1;
    pagamento.parcela = 1;
    caixa(pagamento);
    // A copy, so that account, amount, commitment and parcel are the same; kind and month are the
    // two differences.
    Caixa estorno = pagamento;
    estorno.tpLancamento = 2;
    estorno.mmaa = QStringLiteral("032021");
    caixa(estorno);
    const ResultadoGeracao r = gerar(3);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const auto pc = pcontas();

    const auto pago = linhasDiario(banco(), QStringLiteral("where MMAA = '022021'"));
    ASSERT_EQ(pago.size(), 8u);
    EXPECT_EQ(contas(pago), u"622130300/622130400 622920103/622920104 821130100/821140100 211210100/111111900");
    for (std::size_t i = 0; i < pago.size(); ++i) {
        EXPECT_EQ(pago[i].HISTORICO, u"Pagamento do Empenho: 1 Parcela: 1");
        EXPECT_EQ(pago[i].VALOR, *Currency::parse(u"750.00"));
        EXPECT_EQ(pago[i].TIPO, 1);
        EXPECT_EQ(pago[i].PCONTAS_EXTRA, kRPExercicio);
        EXPECT_EQ(pago[i].DIARIO_FIN, 2000001);
        EXPECT_EQ(pc.at(pago[i].NUMERO), i == 7 ? kBanco : -1) << i;
        EXPECT_EQ(pago[i].MSC_FP, i < 6 ? QString() : QStringLiteral("1")) << i;
    }
    // Six digits of the expense code, function 04 and subfunction 122. In a payment both lines of
    // the second pair carry it, while the reversal of a liquidation has it on the debit alone.
    EXPECT_EQ(pago[2].REFERENCIA, u"31900104122");
    EXPECT_EQ(pago[3].REFERENCIA, u"31900104122");
    EXPECT_EQ(pago[6].REFERENCIA, u"2021");
    EXPECT_EQ(pago[7].REFERENCIA, u"2021");

    const auto estornado = linhasDiario(banco(), QStringLiteral("where MMAA = '032021'"));
    ASSERT_EQ(estornado.size(), 8u);
    EXPECT_EQ(contas(estornado), u"622130400/622130300 622920104/622920103 821140100/821130100 111111900/211210100");
    EXPECT_EQ(estornado[0].HISTORICO, u"Estorno do Pagamento do Empenho: 1 Parcela: 1");
    EXPECT_EQ(estornado[0].TIPO, 2);
    EXPECT_EQ(pc.at(estornado[6].NUMERO), kBanco);
    EXPECT_EQ(pc.at(estornado[7].NUMERO), -1);
    conferir();

    // Without an account of the year's payable commitments: 0.
    banco().execute(QStringLiteral("update TBPCONTAS set RPEXERCICIO = 'N' where CODIGO = 77"));
    // The rebuild replaces the earlier lines, so the same months can be read again to see that a
    // missing account gives 0 in PCONTAS_EXTRA and does not make the rebuild fail.
    ASSERT_FALSE(gerar(3).falhou);
    for (const LinhaDiario& l : linhasDiario(banco(), QStringLiteral("where MMAA in ('022021', '032021')")))
        EXPECT_EQ(l.PCONTAS_EXTRA, 0);
}

// A commitment whose work or asset is not registered (deleted before the
// registers refused it) is liquidated to the works in progress or the
// assets to be classified and paid from the same liability; the rebuild
// succeeds and names it.
// Amortisations of an older year whose debt is not registered: the journal has no account for what they settle, so the
// rebuild stops, writes nothing, and names every such commitment of the month
// in one line; an amortisation with its debt and any other commitment are no
// part of the notice.
TEST_F(LancamentosTesouraria, ARebuildNamesEveryAmortisationWithoutItsDebtAtOnce)
{
    // Commitments 1, 3 and 4 lack their debt and have to be named. Number 2 is no amortisation, 5
    // has debt 5, and 6 has element 75 like number 1 but modality 71, so the element alone does
    // not decide.
    const struct {
        const char* ndesp;
        std::optional<int> divida;
    } casos[] = {
        {"4690750000", {}}, // 1
        {"3390390000", {}}, // 2
        {"4690260000", {}}, // 3
        {"4690710000", {}}, // 4
        {"4690710000", 5},  // 5: registered
        {"4671750000", {}}, // 6: a consortium transfer books its participation
    };
    int nemp = 0;
    for (const auto& c : casos) {
        Empenho e;
        e.nemp = ++nemp;
        e.ndesp = QString::fromLatin1(c.ndesp);
        e.divida = c.divida;
        empenho(e);
        liquidacao(nemp, nemp, 1, QStringLiteral("022021"), QStringLiteral("100.00"));
    }
    const ResultadoGeracao r = gerar(2);
    EXPECT_TRUE(r.falhou);
    // The three are expected in one text, in the order of their numbers and each with its element,
    // so a user can correct them all before the next attempt.
    EXPECT_TRUE(r.texto.contains(QStringLiteral(
        ": empenhos 0000001 (elemento 75), 0000003 (elemento 26), 0000004 (elemento 71) de amortização sem dívida "
        "consolidada cadastrada")))
        << r.texto.toStdString();
    // SetUp emptied the journal, so an empty result means that nothing was kept, not even the
    // lines of commitments 2, 5 and 6, which had no problem of their own.
    EXPECT_TRUE(linhasDiario(banco()).empty());
}

// Five commitments are liquidated and paid in the same month. Four have a gap in their registers:
// the rebuild still succeeds, books them to an account to be classified and lists them for the
// user. The fourth is complete and has to stay out of the list.
TEST_F(LancamentosTesouraria, ACommitmentWhoseWorkOrAssetIsNotRegisteredIsBookedToBeClassifiedAndNamed)
{
    const struct {
        const char* ndesp;
        const char* obra;
        std::optional<int> bem;
        // The account where the liquidated amount has to end up. Case 5 gets the same account as a
        // missing work, so the balance cannot tell them apart; the notice does, with its own
        // wording.
        const char* destino;
    } casos[] = {
        {"4490510000", "00000099", {}, "123210601"},
        {"4490520000", nullptr, 99, "123119908"},
        {"4590610000", nullptr, {}, "123219905"},
        {"4490520000", nullptr, 3, "123110301"},     // registered: its own account, and not named
        {"4490510000", "00000001", {}, "123210601"}, // registered without its PCASP account
    };
    // Work 1 normally has a PCASP account, which is removed here for the fifth case. SetUp puts it
    // back for later tests.
    banco().execute(QStringLiteral("update TBOBRA set CONTABIL_PCASP = null where NUMERO = '00000001'"));
    int nemp = 0;
    for (const auto& c : casos) {
        Empenho e;
        e.nemp = ++nemp;
        e.ndesp = QString::fromLatin1(c.ndesp);
        e.obra = c.obra ? QString::fromLatin1(c.obra) : QString();
        e.bem = c.bem;
        empenho(e);
        liquidacao(nemp, nemp, 1, QStringLiteral("022021"), QStringLiteral("100.00"));
        Caixa pagamento{2, 1, kBanco, kRPExercicio, QStringLiteral("100.00")};
        pagamento.nemp = nemp;
        pagamento.parcela = 1;
        // Keeps the cash numbers, 101 to 105, apart from the commitment numbers 1 to 5, so one
        // cannot pass for the other.
        pagamento.codigo = 100 + nemp;
        caixa(pagamento);
    }
    const ResultadoGeracao r = gerar(2);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const QStringList nomeados{"Empenho 1: obra 00000099 não cadastrada", "Empenho 2: bem 99 não cadastrado",
                               "Empenho 3: nenhum bem informado", "Empenho 5: obra 00000001 sem conta contábil PCASP"};
    EXPECT_EQ(r.empenhosSemRegistro, nomeados);
    // The answer to the screen is the fixed message followed by one line per commitment, separated
    // by carriage returns. The next two checks matter to the callers: this answer must not read as
    // a failure, whereas the general error message must.
    EXPECT_EQ(respostaGeracao(r), kMsgEmpenhosSemRegistro + u'\r' + nomeados.join(u'\r'));
    EXPECT_FALSE(respostaDeFalha(respostaGeracao(r)));
    EXPECT_TRUE(respostaDeFalha(kMsgErrosGeracaoLancamentos));

    std::map<QString, Currency> saldo;
    for (const LinhaDiario& l : linhasDiario(banco(), QStringLiteral("where MMAA = '022021'")))
        saldo[l.CONTABIL] += l.DC == 1 ? l.VALOR : -l.VALOR;
    // Each case credits the liability with 100.00 on liquidation and debits it with 100.00 on
    // payment. Zero here shows that the missing register did not send the payment to another
    // liability.
    EXPECT_EQ(saldo["213110199"], Currency());
    // 100,00 liquidated by each case, the two works' together in the works in progress.
    std::map<QString, Currency> esperado;
    // Adds by account instead of assigning, since cases 1 and 5 share 123210601: 200.00 is
    // expected there and 100.00 on each of the other three.
    for (const auto& c : casos)
        esperado[QString::fromLatin1(c.destino)] += *Currency::parse(u"100.00");
    for (const auto& [conta, valor] : esperado)
        EXPECT_EQ(saldo[conta], valor) << conta.toStdString();
}

// Four rows of 40.00 spread over three months: a receipt in February, two expenses in March, one
// without and one with a commitment, and the reversal of the first in April. The month filter then
// isolates each kind. A control pair accompanies an expense without a commitment; the expense tied
// to commitment 1 has the bank pair alone.
TEST_F(LancamentosTesouraria, ExtraBudgetReceiptsAndExpensesMoveTheBankAndTheirControlPairs)
{
    Empenho e;
    // Needed for the expense that names commitment 1; no liquidation exists, as none of the four
    // rows settles one.
    empenho(e);
    caixa({1, 2, kBanco, kRetencao, QStringLiteral("40.00")});
    Caixa semEmpenho{2, 2, kBanco, kRetencao, QStringLiteral("40.00")};
    semEmpenho.mmaa = QStringLiteral("032021");
    caixa(semEmpenho);
    Caixa comEmpenho = semEmpenho;
    comEmpenho.nemp = 1;
    caixa(comEmpenho);
    Caixa estorno = semEmpenho;
    estorno.tpLancamento = 2;
    estorno.mmaa = QStringLiteral("042021");
    caixa(estorno);
    const ResultadoGeracao r = gerar(4);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const auto pc = pcontas();

    const auto receita = linhasDiario(banco(), QStringLiteral("where MMAA = '022021'"));
    ASSERT_EQ(receita.size(), 2u);
    EXPECT_EQ(contas(receita), u"111111900/218810102");
    for (const LinhaDiario& l : receita) {
        // The code of the extra-budget account, 7, padded to five digits.
        EXPECT_EQ(l.REFERENCIA, u"00007");
        EXPECT_EQ(l.EXTRA, u"1");
        EXPECT_EQ(l.HISTORICO, u"Receita Extraorçamentária de INSS RETIDO");
        EXPECT_EQ(l.PCONTAS_EXTRA, kRetencao);
        EXPECT_EQ(pc.at(l.NUMERO), kBanco);
        EXPECT_EQ(l.UND_GESTORA, u"201001");
    }

    const auto despesas = linhasDiario(banco(), QStringLiteral("where MMAA = '032021'"));
    // Two pairs for the expense without a commitment and one for the expense with it: 4 + 2 lines.
    ASSERT_EQ(despesas.size(), 6u);
    EXPECT_EQ(contas(despesas), u"218810102/111111900 821130200/821140200 218810102/111111900");
    EXPECT_EQ(despesas[0].HISTORICO, u"Pagamento da Despesa Extraorçamentária de INSS RETIDO");
    EXPECT_EQ(despesas[0].DIARIO_FIN, despesas[3].DIARIO_FIN);
    EXPECT_EQ(despesas[4].DIARIO_FIN, despesas[3].DIARIO_FIN + 1);
    // TPMOVIMENTO separates the two pairs of a document: 2 for the bank movement and 1 for the
    // control pair. The opening and closing run below relies on it to know which lines to replace.
    EXPECT_EQ(despesas[0].TPMOVIMENTO, 2);
    EXPECT_EQ(despesas[0].EXTRA, u"1");
    EXPECT_EQ(despesas[2].TPMOVIMENTO, 1);
    EXPECT_EQ(despesas[2].EXTRA, u"2");
    EXPECT_EQ(pc.at(despesas[2].NUMERO), -1);
    EXPECT_EQ(despesas[2].PCONTAS_EXTRA, -1);

    const auto estornada = linhasDiario(banco(), QStringLiteral("where MMAA = '042021'"));
    ASSERT_EQ(estornada.size(), 4u);
    EXPECT_EQ(contas(estornada), u"111111900/218810102 821140200/821130200");
    EXPECT_EQ(estornada[0].TIPO, 2);
    EXPECT_EQ(estornada[0].HISTORICO, u"Estorno de Pagamento da Despesa Extraorçamentária de INSS RETIDO");
    // The control pair has its accounts exchanged like the bank pair, yet keeps TIPO 1; the
    // reversal's TIPO 2 is on the movement lines.
    EXPECT_EQ(estornada[2].TIPO, 1);
    EXPECT_EQ(estornada[2].TPMOVIMENTO, 1);
    // Every control account takes entries in the year's chart.
    EXPECT_EQ(conferir().avisos, QStringList());

    // The opening and closing run deletes the control pairs (opening lines)
    // and writes them again; the movement lines stay as they were.
    const auto movimento = linhasDiario(banco(), QStringLiteral("where TPMOVIMENTO = 2"));
    // Run without clearing the journal. Two control pairs are expected afterwards, the March one
    // and the exchanged April one; a run that added without deleting would show four.
    ASSERT_FALSE(gerar(4, 2021, ModoGeracao::AberturaEncerramento).falhou);
    EXPECT_EQ(contas(linhasDiario(banco(), QStringLiteral("where TPMOVIMENTO = 1"))),
              u"821130200/821140200 821140200/821130200");
    EXPECT_EQ(linhasDiario(banco(), QStringLiteral("where TPMOVIMENTO = 2")).size(), movimento.size());
    conferir();
}

// A transfer's pairs depend on what its two accounts are, so each case sets a receiving account
// (chave) and a giving account (conta) and expects the pairs of that combination. A pair of
// accounts that fits no combination posts nothing and is not an error.
TEST_F(LancamentosTesouraria, TransfersPostByTheKindOfTheirTwoAccounts)
{
    const struct {
        // More than a label: the checks at the end of the loop choose what to expect by the
        // beginning of this name, so renaming a case can change or drop its checks.
        const char* nome;
        int chave, conta;
        // The source matters to transfers received: 099 and 001 lead to 721110000, 002 and also
        // 090 lead to 721120000. The choice for 090 differs from the one in budget revenue, where
        // it counts as ordinary.
        const char* tpPago;
        const char* pares;
    } casos[] = {
        {"banco a banco", kBanco2, kBanco, "001", "111111900/111111900"},
        {"concedida", kConcedida, kBanco, "001", "351120100/111111900 821110100/821149900"},
        {"recebida, fonte 099", kBanco, kRecebida, "099", "111111900/451120100 721110000/821110100"},
        {"recebida, fonte 002", kBanco, kRecebida, "002", "111111900/451120100 721120000/821110100"},
        {"outras concedidas", kOutrasConc, kBanco, "001",
         "351220199/218919800 821110100/821139900 218919800/111111900 821139900/821149900"},
        {"outras recebidas", kBanco, kOutrasRec, "001", "113829900/451220199 721110000/821110100 111111900/113829900"},
        {"outras recebidas, fonte 090", kBanco, kOutrasRec, "090",
         "113829900/451220199 721120000/821110100 111111900/113829900"},
        {"passivo", kPassivo, kBanco, "001", ""},
        {"caixa a banco", kCaixa, kBanco, "001", "111110100/111111900"},
    };
    for (const auto& c : casos) {
        SetUp();
        Caixa t{3, 3, c.conta, c.chave, QStringLiteral("500.00")};
        t.tpPago = QString::fromLatin1(c.tpPago);
        // A number unlike the row's ID, 1, so that the reference "321" can be traced to CODIGO.
        t.codigo = 321;
        caixa(t);
        // Lets the case that posts nothing be checked: the second row must still get document
        // 2000002, which shows that the first one used up 2000001.
        caixa({3, 3, kBanco, kBanco2, QStringLiteral("1.00")}); // the next document
        const ResultadoGeracao r = gerar(2);
        ASSERT_FALSE(r.falhou) << c.nome << r.texto.toStdString();
        auto linhas = linhasDiario(banco(), QStringLiteral("where DIARIO_FIN = 2000001"));
        EXPECT_EQ(contas(linhas), QString::fromLatin1(c.pares)) << c.nome;
        // A row of no case still takes its DIARIO_FIN.
        EXPECT_EQ(linhasDiario(banco(), QStringLiteral("where DIARIO_FIN = 2000002")).size(), 2u) << c.nome;
        const auto pc = pcontas();
        for (const LinhaDiario& l : linhas) {
            EXPECT_EQ(l.HISTORICO, u"Transferência Entre Contas") << c.nome;
            EXPECT_EQ(l.EXTRA, u"2") << c.nome;
            EXPECT_EQ(l.UND_GESTORA, u"201001") << c.nome;
            // The receiving account's line names it first, the giving
            // account's line the other way round; fixed accounts neither.
            const int p = pc.at(l.NUMERO);
            // Lines are recognised by their chart account: the receiving account's line points to
            // the giving one and the reverse. A line of a fixed account, such as 821110100 or
            // 113829900, has to be empty in both columns.
            if (p == c.chave) {
                EXPECT_EQ(l.PCONTAS_EXTRA, c.conta) << c.nome;
            } else if (p == c.conta) {
                EXPECT_EQ(l.PCONTAS_EXTRA, c.chave) << c.nome;
            } else {
                EXPECT_TRUE(p == -1 && l.PCONTAS_EXTRA == -1) << c.nome << l.CONTABIL.toStdString();
            }
        }
        // The case against a liability has no lines, and front() on an empty vector would be
        // undefined.
        if (!linhas.empty()) {
            // The first line is the receiving account's debit, except for other transfers
            // received, which pass through 113829900 first and reach the bank in their last pair.
            EXPECT_EQ(pc.at(linhas.front().NUMERO),
                      QString::fromLatin1(c.nome).startsWith(u"outras recebidas") ? -1 : c.chave)
                << c.nome;
        }
        // Between two cash or bank accounts, and into or out of transfers
        // other than the "other transfers", the lines carry the cash number.
        const QString nome = QString::fromLatin1(c.nome);
        if (nome.startsWith(u"banco") || nome.startsWith(u"concedida") || nome.startsWith(u"recebida")) {
            EXPECT_EQ(linhas.front().REFERENCIA, u"321") << c.nome;
        }
        if (nome.startsWith(u"outras")) {
            for (const LinhaDiario& l : linhas)
                EXPECT_EQ(l.REFERENCIA, u"") << c.nome;
        }
        EXPECT_EQ(conferir().avisos, QStringList()) << c.nome;
    }

    // A reversal: the same accounts, kind 2 and its own history.
    SetUp();
    // Unlike a payment, the reversal of a transfer does not have its accounts exchanged by the
    // kind: the debit still goes to the row's chave. The pairs are those of the ordinary transfer
    // to the same account.
    Caixa estorno{3, 3, kBanco, kConcedida, QStringLiteral("500.00")};
    estorno.tpLancamento = 2;
    caixa(estorno);
    ASSERT_FALSE(gerar(2).falhou);
    const auto linhas = linhasDiario(banco());
    EXPECT_EQ(contas(linhas), u"351120100/111111900 821110100/821149900");
    for (const LinhaDiario& l : linhas) {
        EXPECT_EQ(l.TIPO, 2);
        EXPECT_EQ(l.HISTORICO, u"Estorno de Transferência Entre Contas");
    }
}

// Two receivables, one in each group, transfer to each other. The same rebuild is then run under
// two different work groups, and the whole journal has to come out identical, since the unit
// belongs to the movement and not to the user who runs the rebuild.
TEST_F(LancamentosTesouraria, ATransferBetweenTwoNonBankAccountsTakesTheReceivingAccountsUnitWhoeverRebuilds)
{
    // conta is the giver and chave the receiver: this row goes into the group 2 account and needs
    // unit 301001, the next one goes back into group 1 and needs 201001.
    caixa({3, 3, kCredito, kCredito2, QStringLiteral("70.00")});
    caixa({3, 3, kCredito2, kCredito, QStringLiteral("30.00")});
    ctx().GrupoTrabalho = 1;
    ctx().UnidadeGestora = QStringLiteral("201001");
    ASSERT_FALSE(gerar(2).falhou);
    const auto primeiro = diarioCompleto(banco());
    const auto linhas = linhasDiario(banco());
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_EQ(linhas[0].UND_GESTORA, u"301001");
    EXPECT_EQ(linhas[2].UND_GESTORA, u"201001");
    ctx().GrupoTrabalho = 2;
    ctx().UnidadeGestora = QStringLiteral("301001");
    ASSERT_FALSE(gerar(2).falhou);
    EXPECT_EQ(diarioCompleto(banco()), primeiro);
    conferir();
}

// Three receipts of code 1112500100: an ordinary one of source 002, one of source 090 through
// cash, and a reversal. Each has to post the two universal rules and the two rules of reference
// "1112", with the placeholders replaced by its own bank and source.
TEST_F(LancamentosTesouraria, BudgetRevenueTakesTheGeneralPairsAndTheLongestReferenceOfItsCode)
{
    regra(2, "721110000", "821110100", "0000000000");
    regra(2, "621100000", "621200000", "0000000000");
    regra(2, "111110200", "411110000", "1112");
    regra(2, "621100000", "621200000", "1112");
    // The next three rules must leave no trace: "111" and "11" also fit the code but are shorter
    // than "1112", and "1321" belongs to another code. Their credit accounts are distinct, so a
    // wrong match would be visible.
    regra(2, "111110200", "411120000", "111");
    regra(2, "111110200", "411130000", "11");
    regra(2, "111110200", "445110000", "1321");
    Caixa receita{1, 1, kBanco, kBanco, QStringLiteral("90.00")};
    receita.codReceita = QStringLiteral("1112500100");
    receita.tpPago = QStringLiteral("002");
    caixa(receita);
    Caixa ordinaria = receita;
    ordinaria.tpPago = QStringLiteral("090");
    ordinaria.conta = kCaixa;
    caixa(ordinaria);
    Caixa estorno = receita;
    estorno.tpLancamento = 2;
    caixa(estorno);
    const ResultadoGeracao r = gerar(2);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const auto linhas = linhasDiario(banco());
    // Three rows with four pairs of two lines each.
    ASSERT_EQ(linhas.size(), 24u);
    const std::vector<LinhaDiario> primeira(linhas.begin(), linhas.begin() + 8);
    EXPECT_EQ(contas(primeira), u"721120000/821110100 621100000/621200000 111111900/411110000 621100000/621200000");
    for (std::size_t i = 0; i < primeira.size(); ++i) {
        const LinhaDiario& l = primeira[i];
        // Every pair is a document of its own.
        EXPECT_EQ(l.DIARIO_FIN, 2000001 + long(i / 2));
        EXPECT_EQ(l.PAR, 1 + int(i / 2));
        EXPECT_EQ(l.HISTORICO, u"Receita Orçamentária Arrecadada 1112500100");
        // The revenue code comes first and the source, 002, last; the control lines carry it as
        // well as the bank lines.
        EXPECT_EQ(l.REFERENCIA, u"11125001001002");
        EXPECT_EQ(l.TIPO, 1);
        EXPECT_EQ(l.EXTRA, u"2");
        EXPECT_EQ(l.PCONTAS_EXTRA, -1);
        EXPECT_EQ(l.UND_GESTORA, u"201001");
        EXPECT_EQ(l.MSC_FR, u"10020000");
    }
    // Source "090" keeps the ordinary resources; the cash account stands for
    // the placeholder of an account without a bank number.
    EXPECT_EQ(contas({linhas.begin() + 8, linhas.begin() + 16}),
              u"721110000/821110100 621100000/621200000 111110100/411110000 621100000/621200000");
    const std::vector<LinhaDiario> estornada(linhas.begin() + 16, linhas.end());
    EXPECT_EQ(contas(estornada), u"821110100/721120000 621200000/621100000 411110000/111111900 621200000/621100000");
    EXPECT_EQ(estornada[0].HISTORICO, u"Estorno da Receita Orçamentária Arrecadada 1112500100");
    EXPECT_EQ(estornada[0].TIPO, 2);
    const auto pc = pcontas();
    // Receipts put their bank or cash account on all their lines, fixed accounts included. With
    // four documents a row, the second row has 2000005 to 2000008, and those are the lines of the
    // cash account.
    for (const LinhaDiario& l : linhas)
        EXPECT_EQ(pc.at(l.NUMERO), l.DIARIO_FIN < 2000005 || l.DIARIO_FIN > 2000008 ? kBanco : kCaixa);
    conferir();
}

// The ordinary resources by year and source, through two of the rule's
// users: the budget revenue's control pair (the general rule 721110000 /
// 821110100 books a receipt of ordinary resources under 721110000 and one of
// a bound source under 721120000) and the commitment authorisations that the
// "Autorização de Empenho" window seeds from the budget's appropriations of
// ordinary resources (none for a bound source). From 2022 the não-vinculados
// of that year's table (500, 501, 502) are ordinary beside 001 and 090;
// before, they are not.
TEST_F(LancamentosTesouraria, OrdinaryResourcesByYearAndSourceInTheRevenuePairAndTheSeededAuthorisations)
{
    // One universal rule and one rule of the code are enough: the first shows the choice between
    // 721110000 and 721120000, the second gives the receipt its bank line.
    regra(2, "721110000", "821110100", "0000000000");
    regra(2, "111110200", "411110000", "1112");
    // Registers that the appropriation below refers to. "update or insert ... matching" keeps this
    // working whether or not the reference data already has the code.
    for (const char* sql : {
             "update or insert into TBFUNCAO (CODIGO, DESCR) values ('04', 'ADM') matching (CODIGO)",
             "update or insert into TBSUBFUNCAO (CODIGO, DESCR) values ('122', 'ADM') matching (CODIGO)",
             "update or insert into TBPROGRAMA (CODIGO, TIPO) values ('0001', 1) matching (CODIGO)",
             "update or insert into TBACAO (CODIGO, TIPO, DESCR) values ('2001', '2', 'MANUTENCAO') matching (CODIGO)",
             "update or insert into TBNDESP (CODIGO, DESCR) values ('3390300000', 'MATERIAL') matching (CODIGO)",
         })
        banco().execute(QString::fromLatin1(sql));
    // The sources 500, 501 and 502 appear under both years with opposite answers, which pins the
    // change to the year, while 001, 090 and the bound sources keep theirs.
    const struct {
        int ano;
        const char* fonte;
        bool ordinaria;
    } casos[] = {
        {2021, "001", true},  {2021, "090", true},  {2021, "500", false},
        {2021, "501", false}, {2021, "502", false}, {2021, "102", false}, // bound: education
        {2022, "001", true},  {2022, "090", true},  {2022, "500", true},
        {2022, "501", true},  {2022, "502", true},  {2022, "600", false}, // bound: health
    };
    for (const auto& c : casos) {
        const QString fonte = QString::fromLatin1(c.fonte), ano = QString::number(c.ano);
        SCOPED_TRACE(QStringLiteral("%1, fonte %2").arg(ano, fonte).toStdString());
        // Deletes by table instead of calling SetUp, because SetUp would also remove the two rules
        // added above the loop. The authorisations have to go too, or those seeded by an earlier
        // case would be read again.
        for (const char* t : {"TBLANCONTABIL", "TBCAIXA", "TBAUTOR_EMPENHO", "TBLOADESPESAS"})
            banco().execute(QStringLiteral("delete from ") + QString::fromLatin1(t));

        Caixa receita{1, 1, kBanco, kBanco, QStringLiteral("90.00")};
        receita.codReceita = QStringLiteral("1112500100");
        receita.tpPago = fonte;
        receita.mmaa = QStringLiteral("02") + ano;
        caixa(receita);
        const ResultadoGeracao r = gerar(2, c.ano);
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
        const auto linhas = linhasDiario(banco());
        ASSERT_EQ(linhas.size(), 4u);
        EXPECT_EQ(contas({linhas.begin(), linhas.begin() + 2}),
                  c.ordinaria ? u"721110000/821110100" : u"721120000/821110100");

        // A single appropriation, so the authorisations seeded from it are either one row or none.
        banco().execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                       "NDESP, FONTE, OV, FS, ANOLOA) values ('000001', '02001', '04', '122', '0001', "
                                       "'2001', '3390300000', :fonte, 'N', 'F', :ano)"),
                        {{"fonte", fonte}, {"ano", ano}});
        // Opening it seeds the authorisations, which are then read back from its own data set; the
        // year passed here is the one that decides whether 500 to 502 are ordinary.
        AutorizacaoEmpenho a(banco(), QStringLiteral("201001"), c.ano);
        a.abrir();
        QStringList semeadas;
        for (a.autorizacoes().first(); !a.autorizacoes().eof(); a.autorizacoes().next())
            semeadas << a.autorizacoes().value("ORGAO").asString().trimmed() + u'/' +
                            a.autorizacoes().value("NDESP").asString().trimmed();
        // The seeded row holds just "33" of the appropriation's 3390300000: the authorisation is
        // made for the first two digits of the expense code.
        EXPECT_EQ(semeadas, c.ordinaria ? QStringList{QStringLiteral("02001/33")} : QStringList{});
    }
}

// A receipt whose rules never reach its bank (no rule of its code, or only
// rules without the bank) is listed by code with its amount, reversals
// subtracted, once the journal is written; the hook the screens call answers
// that list. Covered receipts are not listed.
TEST_F(LancamentosTesouraria, RevenueWhoseRulesMissItsBankIsListedWithItsAmount)
{
    // Two further codes, in version 2 like the fixture's own, so the rebuild finds them and the
    // one thing missing is a rule that reaches the bank.
    for (const char* r : {"'1321010100', 'JUROS', '13210101'", "'1711511100', 'FPM', '17115111'"})
        banco().execute(QStringLiteral("update or insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) "
                                       "values (%1, 'S', 2) matching (CODIGO, VERSAO)")
                            .arg(QString::fromLatin1(r)));
    // The three codes differ in coverage: 1112 has a rule on the bank, 1711 has a rule but without
    // the bank, and 1321 has nothing beyond the universal rule. The last two have to be listed.
    regra(2, "621100000", "621200000", "0000000000");
    regra(2, "111110200", "411210200", "1112");
    regra(2, "621100000", "621200000", "1711");
    Caixa iptu{1, 1, kBanco, kBanco, QStringLiteral("90.00")};
    iptu.codReceita = QStringLiteral("1112500100");
    caixa(iptu);
    // 50.00 received less 20.00 reversed leaves the 30,00 of the expected list.
    Caixa juros = iptu;
    juros.codReceita = QStringLiteral("1321010100");
    juros.valor = QStringLiteral("50.00");
    caixa(juros);
    Caixa estorno = juros;
    estorno.tpLancamento = 2;
    estorno.valor = QStringLiteral("20.00");
    caixa(estorno);
    // Dated in January, while the rebuild is asked for February: the list covers the months
    // rebuilt, not just the last one.
    Caixa fpm = iptu;
    fpm.codReceita = QStringLiteral("1711511100");
    fpm.valor = QStringLiteral("1234.56");
    fpm.mmaa = QStringLiteral("012021");
    caixa(fpm);
    const ResultadoGeracao r = gerar(2);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    // One line per code after the heading, separated by carriage returns, in the order of the
    // codes and with amounts in Brazilian format.
    const QString lista = QStringLiteral("Receitas sem lançamento de banco e VPA:\r1321010100 - 30,00\r"
                                         "1711511100 - 1.234,56");
    EXPECT_EQ(avisoReceitasSemBancoVpa(r), lista);
    ASSERT_EQ(r.receitasSemBancoVpa.size(), 2u);
    EXPECT_EQ(r.receitasSemBancoVpa[1].valor, *Currency::parse(u"1234.56"));

    // The hook takes no month, so it is set through the context; the old value is kept to be put
    // back at the end.
    const QString competencia = ctx().CompetenciaAtual;
    ctx().CompetenciaAtual = QStringLiteral("022021");
    registrarLancamentosContabeis(banco());
    EXPECT_EQ(escritoresContabeis().GerarLancamentosContabeis(), lista);

    // With a rule of each code on the bank nothing is left to say.
    regra(2, "111110200", "445110000", "13");
    regra(2, "111110200", "452130200", "1711");
    EXPECT_EQ(escritoresContabeis().GerarLancamentosContabeis(), QString());
    EXPECT_TRUE(gerar(2).receitasSemBancoVpa.empty());
    // The hook is shared by the whole program and was registered with this suite's database, which
    // TearDownTestSuite destroys. Emptying it keeps a later test from calling into a database that
    // is gone.
    escritoresContabeis().GerarLancamentosContabeis = {};
    ctx().CompetenciaAtual = competencia;
    conferir();
}

// A deduction posts the three rules from reference "9" on and neither the universal rule nor the
// one that fits its STN code, 17185001. The kind of the row then decides the accounts: 4 puts
// 449110000 and 621390000 in place of the rules' debits, 2 and 3 keep them as they are.
TEST_F(LancamentosTesouraria, DeductionsTakeEveryRuleFromReferenceNineWithTheirOwnAccountsByKind)
{
    regra(2, "721110000", "821110100", "0000000000");
    regra(2, "111110200", "411110000", "17");
    regra(2, "352240000", "111110200", "9");
    regra(2, "621310100", "621200000", "9");
    // The code begins with "97", so a search by prefix would not reach this rule. The third pair
    // in the expected texts shows that it is posted all the same.
    regra(2, "621310100", "621200000", "95");
    const struct {
        int tipo;
        int ano;
        bool estorno;
        const char* pares;
        const char* historico;
    } casos[] = {
        {2, 2021, false, "352240000/111111900 621310100/621200000 621310100/621200000",
         "Dedução da Receita Orçamentária 9717185001"},
        {2, 2021, true, "111111900/352240000 621200000/621310100 621200000/621310100",
         "Estorno da Dedução da Receita Orçamentária 9717185001"},
        {4, 2019, false, "449110000/111111900 621390000/621200000 621390000/621200000",
         "Dedução da Receita Orçamentária 9717185001"},
        {4, 2020, false, "449110000/111111900 621390000/621200000 621390000/621200000",
         "Dedução da Receita Orçamentária 9717185001"},
        {3, 2020, false, "352240000/111111900 621310100/621200000 621310100/621200000",
         "Dedução da Receita Orçamentária 9717185001"},
    };
    for (const auto& c : casos) {
        // The rules have to survive from case to case, so the cash rows are removed and SetUp is
        // not called.
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        Caixa deducao{1, 1, kBanco, kBanco, QStringLiteral("12.00")};
        deducao.codReceita = QStringLiteral("9717185001");
        deducao.tipoLanRec = c.tipo;
        deducao.tpLancamento = c.estorno ? 2 : 1;
        deducao.mmaa = QStringLiteral("02") + QString::number(c.ano);
        caixa(deducao);
        const ResultadoGeracao r = gerar(2, c.ano);
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
        const auto linhas = linhasDiario(banco());
        EXPECT_EQ(contas(linhas), QString::fromLatin1(c.pares)) << c.tipo << ' ' << c.ano;
        for (const LinhaDiario& l : linhas)
            EXPECT_EQ(l.HISTORICO, QString::fromUtf8(c.historico));
        // The chart shipped for 2019 is of a later edition: 2019 books its
        // current account, which the chart carries.
        EXPECT_FALSE(
            conferir().avisos.contains(QStringLiteral("Conta 449010000 não está no plano de contas do exercício.")));
    }
    // Without a rule of reference "9" a deduction is matched by its code, with
    // the deduction's history and still no general pair.
    banco().execute(QStringLiteral("delete from TBEVENTO_CONTABIL where EVENTO = 2 and REFERENCIA starting with '9'"));
    ASSERT_FALSE(gerar(2, 2020).falhou);
    const auto linhas = linhasDiario(banco());
    EXPECT_EQ(contas(linhas), u"111111900/411110000");
    EXPECT_EQ(linhas.front().HISTORICO, u"Dedução da Receita Orçamentária 9717185001");
}

// Pays two commitments of earlier years, one processed (event 21) and one not (event 22), and
// reverses both in turn. The rules supply the pairs, while the liability comes from the
// commitment's element.
TEST_F(LancamentosTesouraria, RestosAPagarPaymentsPostTheUniversalRulesOfTheirEvent)
{
    regra(21, "213110199", "111110200", "0000000000");
    regra(21, "622920104", "622920103", "0000000000");
    // A rule with a reference of its own, "04", the element of commitment 15. If it were posted,
    // the payment would have six lines instead of four.
    regra(21, "213110199", "111110200", "04");
    regra(22, "631100000", "631400000", "0000000000");
    // Element 04 with STN sub-element 13 is owed on 211110102, which is what 213110199 in the rule
    // has to become.
    resto(15, QStringLiteral("2020"), QStringLiteral("3190040000"), QStringLiteral("13"));
    resto(16, QStringLiteral("2019"), QStringLiteral("3390910000"), QStringLiteral("00"), 5);
    Caixa pago{2, 2, kBanco, kRetencao, QStringLiteral("60.00")};
    pago.nempRp = 15;
    pago.anoRp = QStringLiteral("2020");
    pago.vlRpp = QStringLiteral("60.00");
    caixa(pago);
    Caixa estorno = pago;
    estorno.tpLancamento = 2;
    // The reversal goes through cash, so the bank placeholder has to give 111110100 here and not
    // the payment's 111111900.
    estorno.conta = kCaixa;
    caixa(estorno);
    Caixa naoProcessado{2, 2, kBanco, kRetencao, QStringLiteral("25.00")};
    naoProcessado.nempRp = 16;
    naoProcessado.anoRp = QStringLiteral("2019");
    naoProcessado.vlRpnp = QStringLiteral("25.00");
    caixa(naoProcessado);
    const ResultadoGeracao r = gerar(2);
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    const auto linhas = linhasDiario(banco());
    // Four lines for the payment, four for its reversal and two for the unprocessed payment, whose
    // event has a single rule at this point.
    ASSERT_EQ(linhas.size(), 10u);
    const std::vector<LinhaDiario> primeiro(linhas.begin(), linhas.begin() + 4);
    EXPECT_EQ(contas(primeiro), u"211110102/111111900 622920104/622920103");
    for (std::size_t i = 0; i < primeiro.size(); ++i) {
        const LinhaDiario& l = primeiro[i];
        EXPECT_EQ(l.DIARIO_FIN, 2000001);
        EXPECT_EQ(l.PAR, 1 + int(i / 2));
        EXPECT_EQ(l.HISTORICO, u"Pagamento de Restos a Pagar Processados - EMP: 15 ANO: 2020");
        // The commitment's year 2020, the first six digits of its expense code, 319004, and its
        // function 10.
        EXPECT_EQ(l.REFERENCIA, u"202031900410");
        EXPECT_EQ(l.EXTRA, u"1");
        EXPECT_EQ(l.PCONTAS_EXTRA, kRetencao);
        EXPECT_EQ(l.VALOR, *Currency::parse(u"60.00"));
        // The same layout as for a commitment of the year, filled from the TBRESTOSAPG row:
        // 0000015, 2020, body 02001, function 10, subfunction 301, program 0005, action 2010,
        // 3190040000, a 1 and source 102.
        EXPECT_EQ(l.CLASSIFIC_DO, u"0000015202002001103010005201031900400001102");
        EXPECT_EQ(l.MSC_ND, u"31900413");
        EXPECT_EQ(l.MSC_FS, u"10301");
    }
    // The reversal through an account without a bank number.
    EXPECT_EQ(contas({linhas.begin() + 4, linhas.begin() + 8}), u"111110100/211110102 622920103/622920104");
    EXPECT_EQ(linhas[4].HISTORICO, u"Estorno de Pagamento de Restos a Pagar Processados - EMP: 15 ANO: 2020");
    EXPECT_EQ(linhas[4].DIARIO_FIN, 2000002);
    EXPECT_EQ(contas({linhas.begin() + 8, linhas.end()}), u"631100000/631400000");
    EXPECT_EQ(linhas[8].HISTORICO, u"Pagamento de Restos a Pagar Não Processados - EMP: 16 ANO: 2019");
    const auto pc = pcontas();
    EXPECT_EQ(pc.at(linhas[4].NUMERO), kCaixa);
    conferir();

    // A judgment outside personnel with a debt: the judgments' liability.
    banco().execute(QStringLiteral("delete from TBEVENTO_CONTABIL where EVENTO = 22"));
    // The first rule of event 22 had no liability in it. This one does, so the account chosen for
    // commitment 16 becomes visible: element 91 outside personnel, linked to debt 5, gives
    // 213110900.
    regra(22, "213110199", "111110200", "0000000000");
    ASSERT_FALSE(gerar(2).falhou);
    EXPECT_EQ(contas(linhasDiario(banco(), QStringLiteral("where DIARIO_FIN = 2000003"))), u"213110900/111111900");

    // Its reversal: the accounts exchanged, under the reversal's own history.
    Caixa estornoNaoProcessado = naoProcessado;
    estornoNaoProcessado.tpLancamento = 2;
    caixa(estornoNaoProcessado);
    ASSERT_FALSE(gerar(2).falhou);
    // The fourth cash row, hence the fourth document of the month.
    const auto linhasEstorno = linhasDiario(banco(), QStringLiteral("where DIARIO_FIN = 2000004"));
    EXPECT_EQ(contas(linhasEstorno), u"111111900/213110900");
    ASSERT_FALSE(linhasEstorno.empty());
    EXPECT_EQ(linhasEstorno.front().HISTORICO,
              u"Estorno de Pagamento de Restos a Pagar Não Processados - EMP: 16 ANO: 2019");
}

// A row saved without its exercise (FT_EXERCICIO empty) takes the one of its
// kind in the MSC source: the restos a pagar payments are of previous
// exercises, the other movements of the year's own; a row's own exercise
// stays whatever its kind.
TEST_F(LancamentosTesouraria, ARowWithoutItsExerciseTakesTheOneOfItsKindInTheMscSource)
{
    Caixa receita{1, 1, kBanco, kBanco, QStringLiteral("90.00")};
    receita.codReceita = QStringLiteral("1112500100");
    receita.tpPago = QStringLiteral("002");
    Caixa restos{2, 2, kBanco, kRetencao, QStringLiteral("60.00")};
    restos.nempRp = 15;
    restos.anoRp = QStringLiteral("2020");
    restos.vlRpp = QStringLiteral("60.00");
    Caixa transferencia{3, 3, kBanco, kBanco2, QStringLiteral("30.00")};
    Caixa extra{1, 2, kBanco, kRetencao, QStringLiteral("40.00")};
    const struct {
        const char* nome;
        Caixa linha;
        // The exercise written to the row; empty stands for a row saved without it. Receipts and
        // restos a pagar come both ways, to show that a value present is kept even when it is not
        // the usual one of its kind.
        std::optional<int> exercicio;
        const char* fonte; // MSC_FR of every line
    } casos[] = {
        {"receita", receita, {}, "10020000"},
        {"receita de exercício anterior", receita, 2, "20020000"},
        {"restos a pagar", restos, {}, "21020000"},
        {"restos a pagar do exercício", restos, 1, "11020000"},
        {"transferência", transferencia, {}, "10010000"},
        {"receita extraorçamentária", extra, {}, "10010000"},
    };
    for (const auto& c : casos) {
        // Removes the previous case's rules and restos a pagar along with its rows, so the rules
        // and commitment 15 are inserted anew for every case, needed or not.
        SetUp();
        regra(2, "721110000", "821110100", "0000000000");
        regra(21, "213110199", "111110200", "0000000000");
        resto(15, QStringLiteral("2020"), QStringLiteral("3390390000"), QStringLiteral("01"));
        Caixa linha = c.linha;
        linha.ftExercicio = c.exercicio;
        caixa(linha);
        const ResultadoGeracao r = gerar(2);
        ASSERT_FALSE(r.falhou) << c.nome << r.texto.toStdString();
        const auto linhas = linhasDiario(banco());
        ASSERT_FALSE(linhas.empty()) << c.nome;
        // MSC_FR is the exercise, the source and the detail: the restos a pagar row without an
        // exercise gives 2, then 102 from its commitment, then 0000. The universal pair and the
        // bank lines have to agree, so all the lines are checked.
        for (const LinhaDiario& l : linhas)
            EXPECT_EQ(l.MSC_FR, QString::fromLatin1(c.fonte)) << c.nome << " " << l.CONTABIL.toStdString();
    }
}

// Builds a good journal first, then adds in turn a cash row that cannot be posted. The rebuild has
// to fail, name the row and its reason, and leave the journal as it was, which shows that the old
// lines are not lost when a rebuild breaks off.
TEST_F(LancamentosTesouraria, ARowThatCannotBePostedKeepsTheJournalAndIsNamed)
{
    Empenho obra;
    obra.ndesp = QStringLiteral("4490510000");
    obra.obra = QStringLiteral("00000002");
    empenho(obra);
    liquidacao(1, 1, 1, QStringLiteral("012021"), QStringLiteral("100.00"));
    ASSERT_FALSE(gerar(2).falhou);
    const auto antes = diarioCompleto(banco());
    // An empty journal would make the later comparisons pass without proving anything.
    ASSERT_FALSE(antes.empty());

    // preparar sets up the fault and inserts its cash row; falha is the complete line expected in
    // the report, from the kind of entry and month to the row and the cause.
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        const char* falha;
    };
    const Caso casos[] = {
        {"banco sem conta",
         [] {
             caixa({1, 2, kSemPcasp, kRetencao});
         },
         "   * Lançamentos das RECEITAS EXTRAORÇAMENTÁRIAS 022021 - TBCAIXA CODIGO 1 ID 1: conta 40 - BANCO SEM "
         "CONTA sem conta contábil PCASP"},
        {"receita de outra versão",
         [] {
             Caixa c;
             c.codReceita = QStringLiteral("1112500100");
             // The code exists, but in version 2. Asking for version 7 makes it unknown without
             // touching the revenue table.
             ctx().VersaoReceita = QStringLiteral("7");
             caixa(c);
         },
         "   * Lançamentos das RECEITAS ORÇAMENTÁRIAS 022021 - TBCAIXA CODIGO 1 ID 1: receita 1112500100 não "
         "encontrada na versão 7"},
        {"restos sem registro",
         [] {
             Caixa c{2, 2, kBanco, kRetencao};
             c.nempRp = 15;
             c.anoRp = QStringLiteral("2020");
             c.vlRpp = QStringLiteral("100.00");
             // The foreign key would refuse a payment whose commitment is not in TBRESTOSAPG, so
             // the rebuild could not be shown such a row while the constraint stands.
             banco().executeRaw(QStringLiteral("alter table TBCAIXA drop constraint FK_TBCAIXA_TBRESTOSAPG"));
             caixa(c);
         },
         "   * Lançamentos dos PAGAMENTOS DE RP P 022021 - TBCAIXA CODIGO 1 ID 1: restos a pagar do empenho 0000015 "
         "de 2020 não encontrado"},
    };
    for (const Caso& c : casos) {
        // Removes the previous case's faulty row but keeps the commitment and its liquidation,
        // from which the journal held in antes was built.
        banco().execute(QStringLiteral("delete from TBCAIXA"));
        banco().execute(QStringLiteral("delete from TBESTORNOLIQ"));
        // The reports name "CODIGO 1 ID 1", so the row of each case has to be number 1 again.
        proximoCaixa_ = 0;
        c.preparar();
        const ResultadoGeracao r = gerar(2);
        EXPECT_TRUE(r.falhou) << c.nome;
        // The carriage returns on both sides make sure that the text is a whole line of the report
        // and not part of a longer one.
        EXPECT_TRUE(r.texto.contains(u'\r' + QString::fromUtf8(c.falha) + u'\r')) << c.nome << "\n"
                                                                                  << r.texto.toStdString();
        EXPECT_EQ(diarioCompleto(banco()), antes) << c.nome;
        banco().execute(QStringLiteral("update TBOBRA set CONTABIL_PCASP = '123210601'"));
        ctx().VersaoReceita = QStringLiteral("2");
    }
}

} // namespace tavrin::test
