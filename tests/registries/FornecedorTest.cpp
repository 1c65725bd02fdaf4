// The creditor registry: documents stored as "000" + CPF or as the CNPJ,
// the document and PIS/PASEP checks, the delete with the receipt row, the
// purge of invalid documents and the update from a workbook.
#include "BancoCredores.h"
#include "PlanilhaTeste.h"

#include "kit/CampoRecusado.h"
#include "registries/CadastroFornecedor.h"
#include "registries/TdmFornec.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Drives the creditor registry without a window, through the calls its controls would make, and
// checks the table, the list and the messages. Creditor 1, a company, is already there when a test
// starts, so the first new one gets code 2. A typical path is novo, more fields through definir, a
// prepared yes and then gravar; a change or a delete first searches, because it acts on the list's
// current creditor. A refused save stays open in the maintenance tab, which is why the loops call
// cancelar before the next case.
class Fornecedor : public BancoCredores {
protected:
    void SetUp() override
    {
        BancoCredores::SetUp();
        dm_ = TdmFornec::criar();
        c_ = std::make_unique<CadastroFornecedor>(*dm_);
        c_->abrir();
    }
    void TearDown() override
    {
        // The registry was built over *dm_, so it is released before the data module it refers to.
        c_.reset();
        dm_.reset();
    }
    // A new person or company typed in the maintenance tab.
    void novo(const QString& nome, const QString& tipo, const QString& doc)
    {
        // A failed ASSERT inside a helper leaves only the helper; the calling test goes on, so a
        // refused incluir shows up again in its later checks.
        ASSERT_TRUE(c_->incluir());
        // The type comes before the document because changing the type empties the document
        // already typed.
        c_->definirTipo(tipo);
        c_->definir("NOME", nome);
        c_->definirDocumento(doc);
    }
    static QString doc(int codigo)
    {
        return banco().value("select CPFCNPJ from TBFORNEC where CODIGO = :c", {{"c", codigo}}).asString();
    }
    std::shared_ptr<TdmFornec> dm_;
    std::unique_ptr<CadastroFornecedor> c_;
};

// The CPF is typed with 11 digits and stored with 14: "000" + "52998224725". Searches take the
// digits as a person reads them, without that prefix, and a lower-case name finds the upper-case
// one stored.
TEST_F(Fornecedor, APersonIsStoredAs000PlusCpfAndFoundByTheCpfPrefix)
{
    novo("jose da silva", "1", "52998224725");
    ui_.yes();
    ASSERT_TRUE(c_->gravar()) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(doc(2), "00052998224725");
    // One string checks three columns: the name in capitals, the competência 012021 and the
    // operator 52998224725, whose digits are here the same as the person's CPF.
    EXPECT_EQ(banco().value("select NOME || MMAA || OPERADOR from TBFORNEC where CODIGO = 2").asString(),
              "JOSE DA SILVA01202152998224725");
    EXPECT_EQ(CodigoFornecedorGravado(), 2);
    EXPECT_EQ(c_->modo(), CadastroFornecedor::Modo::Lista);
    EXPECT_EQ(c_->lista().value("CODIGO").asInteger(), 2);

    c_->buscarCpf("529982");
    ASSERT_EQ(c_->lista().recordCount(), 1);
    EXPECT_EQ(c_->lista().value("NOME").asString(), "JOSE DA SILVA");
    // The digits 112223 begin the CNPJ of creditor 1, the company present from the start.
    c_->buscarCnpj("112223");
    ASSERT_EQ(c_->lista().recordCount(), 1);
    EXPECT_EQ(c_->lista().value("CODIGO").asInteger(), 1);
    c_->buscarNome("jose");
    EXPECT_EQ(c_->lista().recordCount(), 1);
    c_->exibirTodos();
    EXPECT_EQ(c_->lista().recordCount(), 2);
    EXPECT_EQ(documentoFormatado("00052998224725", "1"), "529.982.247-25");
    EXPECT_EQ(documentoFormatado("11222333000181", "2"), "11.222.333/0001-81");
}

TEST_F(Fornecedor, ADuplicateDocumentIsRefusedAndNothingIsWritten)
{
    // Stored with the "000" prefix while the new one is typed without it, so the duplicate is
    // found only if both are compared in the same form.
    credor(2, "MARIA", "00052998224725", "1");
    novo("OUTRA MARIA", "1", "52998224725");
    ui_.yes();
    EXPECT_FALSE(c_->gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgDocumentoCadastrado});
    EXPECT_EQ(contar("select count(*) from TBFORNEC"), 2);
    EXPECT_EQ(c_->modo(), CadastroFornecedor::Modo::Inclusao); // stays on the maintenance tab
    // The refused document is emptied, ready for another to be typed.
    EXPECT_EQ(c_->documento(), "");
}

TEST_F(Fornecedor, DocumentChecksByLengthAndType)
{
    struct Caso {
        const char* tipo;
        const char* doc;
        QString msg;
    };
    // Both length and check digits are covered: 12 digits fit neither type, 11222333000180 misses
    // its last digit by one (81 is right), and 11111111111 is refused although its check digits
    // work out. The last two cases are valid and expect no message.
    for (const Caso& k :
         {Caso{"1", "12345678900", kMsgCpfInvalidoFornecedor}, Caso{"1", "123456789012", kMsgCpfInvalidoFornecedor},
          Caso{"2", "123456789012", kMsgCnpjInvalidoFornecedor},
          Caso{"2", "11222333000180", kMsgCnpjInvalidoFornecedor}, Caso{"1", "11111111111", kMsgCpfInvalidoFornecedor},
          Caso{"2", "12345678000100", kMsgCnpjInvalidoFornecedor}, Caso{"1", "98765432100", QString()},
          Caso{"2", "11444777000161", QString()}}) {
        ui_.clear();
        novo("FULANO", k.tipo, k.doc);
        // An empty msg stands for a valid document, so the result must be true exactly when no
        // message is expected.
        EXPECT_EQ(c_->verificarDocumento(), k.msg.isEmpty()) << k.doc;
        EXPECT_EQ(ui_.messages(), k.msg.isEmpty() ? QStringList{} : QStringList{k.msg}) << k.doc;
        if (!k.msg.isEmpty()) {
            ui_.clear();
            EXPECT_FALSE(c_->gravar());
            // The save repeats the document check by itself, so the specific message comes first
            // and the general one naming the field follows.
            EXPECT_EQ(ui_.messages(), (QStringList{k.msg, kMsgInformacoesInvalidas + "\nCampo: CPF/CNPJ"})) << k.doc;
            EXPECT_EQ(c_->campoRecusado(), "CPFCNPJ");
        }
        c_->cancelar();
    }
    EXPECT_EQ(contar("select count(*) from TBFORNEC"), 1);
}

// The stored document by the creditor's type: the rule every road that
// stores a creditor reads.
TEST_F(Fornecedor, StoredDocumentRuleByType)
{
    // This rule reads the stored form, not the typed one: a valid CPF without its "000" is
    // refused, and so is a valid CNPJ under type 1. A null result means no failure, which value_or
    // turns into the empty string used in the table.
    const struct {
        const char *tipo, *doc;
        QString msg;
    } casos[] = {
        {"1", "00011111111111", kMsgCpfInvalidoFornecedor},  {"1", "00052998224725", QString()},
        {"1", "52998224725", kMsgCpfInvalidoFornecedor},     {"1", "11222333000181", kMsgCpfInvalidoFornecedor},
        {"2", "12345678000100", kMsgCnpjInvalidoFornecedor}, {"2", "11222333000181", QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(falhaDocumentoCredor(QString::fromLatin1(c.doc), QString::fromLatin1(c.tipo)).value_or(QString()),
                  c.msg)
            << c.tipo << ' ' << c.doc;
}

// Calls sairPis as leaving the box would. It checks a number of eleven digits, first its check
// digit and then whether another creditor has it; a refused number is emptied from the field.
TEST_F(Fornecedor, PisPasepChecks)
{
    credor(2, "ANTONIO PEREIRA", "00052998224725", "1", "12056412545");
    novo("JOAO", "1", "98765432100");
    // Ten digits: no check at all.
    c_->definir("PISPASEP", "1205641254");
    c_->sairPis();
    EXPECT_TRUE(ui_.messages().isEmpty());
    EXPECT_EQ(c_->texto("PISPASEP"), "1205641254");
    // A wrong check digit.
    c_->definir("PISPASEP", "12056412546");
    c_->sairPis();
    // The weights 3,2,9,8,7,6,5,4,3,2 over 1205641254 add up to 149; 149 mod 11 is 6 and 11 - 6 =
    // 5, so the number must end in 5, not 6.
    EXPECT_EQ(ui_.messages(), QStringList{kMsgPisInvalido});
    EXPECT_EQ(c_->texto("PISPASEP"), "");
    // Another creditor's number.
    ui_.clear();
    c_->definir("PISPASEP", "12056412545");
    c_->sairPis();
    // The message ends with the name of the creditor that already has the number.
    EXPECT_EQ(ui_.messages(), QStringList{kMsgPisCadastrado + "ANTONIO PEREIRA"});
    EXPECT_EQ(c_->texto("PISPASEP"), "");
    ui_.clear();
    c_->definir("PISPASEP", "17023456781");
    c_->sairPis();
    EXPECT_TRUE(ui_.messages().isEmpty());
    c_->cancelar();
    // Its own number, when altering it, is no duplicate.
    c_->buscarNome("ANTONIO");
    ASSERT_TRUE(c_->alterar());
    // Altering gives back the document as typed, with the stored "000" taken off.
    EXPECT_EQ(c_->documento(), "52998224725");
    c_->sairPis();
    EXPECT_TRUE(ui_.messages().isEmpty());
}

// A save started with the PIS/PASEP box still focused: what leaving it would
// refuse is refused by the save, with the message, and nothing is stored; an
// incomplete number is refused too (the column itself refuses a longer one).
TEST_F(Fornecedor, TheSaveChecksThePisPasepItself)
{
    credor(2, "ANTONIO PEREIRA", "00052998224725", "1", "12056412545");
    const struct {
        const char* caso;
        const char* pis;
        QString mensagem;
    } casos[] = {
        {"wrong check digit", "12056412546", kMsgPisInvalido},
        {"another creditor's number", "12056412545", kMsgPisCadastrado + "ANTONIO PEREIRA"},
        {"ten digits", "1205641254", kMsgPisInvalido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui_.clear();
        novo("JOAO", "1", "98765432100");
        c_->definir("PISPASEP", QString::fromLatin1(c.pis));
        ui_.yes();
        EXPECT_FALSE(c_->gravar());
        // The PIS/PASEP message stands alone here, unlike a refused document, which is followed by
        // the general message.
        EXPECT_EQ(ui_.messages(), QStringList{c.mensagem});
        // The two rows are creditor 1 and ANTONIO; JOAO must not have been added.
        EXPECT_EQ(contar("select count(*) from TBFORNEC"), 2);
        c_->cancelar();
    }
    ui_.clear();
    novo("JOAO", "1", "98765432100");
    c_->definir("PISPASEP", "17023456781");
    ui_.yes();
    EXPECT_TRUE(c_->gravar()) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(contar("select count(*) from TBFORNEC where PISPASEP = '17023456781'"), 1);
}

// The name and the kind of creditor are the table's rules: the save refuses
// each naming its field, with the message the month's import gives, and
// the cursor goes to it.
TEST_F(Fornecedor, TheNameAndTheKindAreRefusedNamingTheirField)
{
    const struct {
        const char* caso;
        const char* nome;
        const char* tipo;
        const char* coluna;
        QString mensagem;
    } casos[] = {
        {"no name", "", "1", "NOME", msgCampoRecusado(kRotuloNomeCredor)},
        {"a blank name", "   ", "1", "NOME", msgCampoRecusado(kRotuloNomeCredor)},
        {"kind 9", "JOAO", "9", "TIPOCREDOR", msgCampoRecusado(kRotuloTipoCredor)},
        {"kind 0", "JOAO", "0", "TIPOCREDOR", msgCampoRecusado(kRotuloTipoCredor)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui_.clear();
        novo(QString::fromLatin1(c.nome), "1", "98765432100");
        // The kind is put straight into its field after novo has given a valid type and CPF, so in
        // the kind cases it is the one value in error. In the name cases it just repeats type 1.
        c_->definir("TIPOCREDOR", QString::fromLatin1(c.tipo));
        ui_.yes();
        EXPECT_FALSE(c_->gravar());
        EXPECT_EQ(ui_.messages(), QStringList{c.mensagem});
        EXPECT_EQ(c_->campoRecusado(), QString::fromLatin1(c.coluna));
        EXPECT_EQ(contar("select count(*) from TBFORNEC"), 1);
        c_->cancelar();
    }
}

// The document goes through both conversions here, "000" removed on opening and put back on
// saving, and must end up with the same 14 digits.
TEST_F(Fornecedor, AlteringWithoutTouchingTheDocumentRestampsTheCompetencia)
{
    credor(2, "MARIA", "00052998224725", "1");
    c_->buscarNome("MARIA");
    ASSERT_TRUE(c_->alterar());
    c_->definir("RUA", "RUA NOVA");
    ui_.yes();
    ASSERT_TRUE(c_->gravar()) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(banco().value("select MMAA || RUA from TBFORNEC where CODIGO = 2").asString(), "012021RUA NOVA");
    EXPECT_EQ(doc(2), "00052998224725");
}

TEST_F(Fornecedor, ACompanyLosesThePersonFieldsAndATypeChangeEmptiesTheDocument)
{
    novo("EMPRESA", "1", "52998224725");
    c_->definir("PISPASEP", "12056412545");
    c_->definir("CBO", "12345");
    // Going from person to company clears the CPF together with PISPASEP and CBO, so the CNPJ can
    // only be typed after this call.
    c_->definirTipo("2");
    EXPECT_EQ(c_->documento(), "");
    EXPECT_EQ(c_->texto("PISPASEP"), "");
    EXPECT_EQ(c_->texto("CBO"), "");
    c_->definirDocumento("11444777000161");
    c_->definir("INSCEST", "123");
    ui_.yes();
    ASSERT_TRUE(c_->gravar()) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(doc(2), "11444777000161");
    EXPECT_EQ(banco().value("select INSCEST from TBFORNEC where CODIGO = 2").asString(), "123");
}

// A receipt is tied to its creditor by the document, not by the code. Deleting MARIA takes her
// receipt too; DEVEDOR is named by a debt, and his refused delete must leave the receipt in place,
// whichever of the two rows is tried first.
TEST_F(Fornecedor, DeleteTakesTheReceiptAlongOrLeavesBothWhenRefused)
{
    credor(2, "MARIA", "00052998224725", "1");
    credor(3, "DEVEDOR", "00098765432100", "1");
    for (const char* d : {"00052998224725", "00098765432100"})
        banco().execute("insert into TBRECIBO (CPFCNPJ, VALOR) values (:d, 10)", {{"d", d}});
    divida(1, 9, "00098765432100");

    c_->buscarNome("MARIA");
    ui_.yes();
    ASSERT_TRUE(c_->excluir());
    EXPECT_EQ(contar("select count(*) from TBFORNEC where CODIGO = 2"), 0);
    EXPECT_EQ(contar("select count(*) from TBRECIBO where CPFCNPJ = '00052998224725'"), 0);

    ui_.clear();
    c_->buscarNome("DEVEDOR");
    ui_.yes();
    EXPECT_FALSE(c_->excluir());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgFornecedorReferenciado});
    EXPECT_EQ(contar("select count(*) from TBFORNEC where CODIGO = 3"), 1);
    EXPECT_EQ(contar("select count(*) from TBRECIBO where CPFCNPJ = '00098765432100'"), 1);
}

// A creditor named by a resto a pagar or by a cash movement (an
// extra-budget expense) is not deleted, neither by "&Excluir" nor by the
// purge of invalid documents: those rows would lose their creditor.
TEST_F(Fornecedor, ACreditorStillNamedByARestoOrACashMovementStays)
{
    // Each sql names its creditor through :d, bound to the same document the creditor is stored
    // with. Both CPFs have wrong check digits on purpose, so that the purge at the end would take
    // them if nothing referred to them.
    const struct {
        const char* nome;
        const char* doc;
        const char* sql;
    } casos[] = {
        {"RESTO", "00012345678900",
         "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
         "DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, OPERADOR) values (2000001, '2020', "
         "'02001', '04', '122', '0002', '2001', '3390300000', '001', '001', '2020-12-10', :d, 'RESTO', '1', '0', "
         "'1', '012021', '2021-01-02', '52998224725')"},
        {"CAIXA", "00011111111112",
         "insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, HISTORICO, RETENCAO, "
         "MMAA, DATACAD, OPERADOR, FORNECEDOR) values (1, 2, 1, 1, '2021-01-10', 10, 3, 2, 'DESPESA EXTRA', 'N', "
         "'012021', '2021-01-10', '52998224725', :d)"},
    };
    // Code 1 is taken by the creditor present from the start.
    int codigo = 2;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        credor(codigo, QString::fromLatin1(c.nome), QString::fromLatin1(c.doc), "1");
        banco().execute(QString::fromLatin1(c.sql), {{"d", QString::fromLatin1(c.doc)}});
        ui_.clear();
        c_->buscarNome(QString::fromLatin1(c.nome));
        ui_.yes();
        EXPECT_FALSE(c_->excluir());
        EXPECT_EQ(ui_.messages(), QStringList{kMsgFornecedorReferenciado});
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBFORNEC where CODIGO = %1").arg(codigo)), 1);
        ++codigo;
    }
    // Both documents are invalid: the purge keeps them too.
    ui_.clear();
    // Zero deleted: being named by another row outweighs an invalid document.
    EXPECT_EQ(c_->deletarInvalidos(), 0);
    EXPECT_EQ(contar("select count(*) from TBFORNEC where CODIGO in (2, 3)"), 2);
}

TEST_F(Fornecedor, LevelSixMaySearchButNotChange)
{
    ctx().NivelAcesso = 6;
    EXPECT_FALSE(c_->incluir());
    EXPECT_FALSE(c_->alterar());
    EXPECT_FALSE(c_->excluir());
    // The apostrophe must reach the query as part of the name: it neither breaks the SQL nor stops
    // the search from finding creditor 1.
    c_->buscarNome("O'BRIEN");
    EXPECT_EQ(c_->lista().recordCount(), 1);
}

// Of five creditors, 2 and 3 have invalid CPFs and are deleted, 4 has an invalid CNPJ but a debt
// names it, and 1 and 5 are valid: 5 - 2 = 3 stay. The receipt of creditor 2 goes with him.
TEST_F(Fornecedor, ThePurgeDeletesInvalidDocumentsExceptThoseInUse)
{
    credor(2, "CPF RUIM A", "00012345678900", "1");
    credor(3, "CPF RUIM B", "00011111111112", "1");
    credor(4, "CNPJ RUIM EM USO", "11222333000100", "2");
    credor(5, "BOM", "00052998224725", "1");
    banco().execute("insert into TBRECIBO (CPFCNPJ, VALOR) values ('00012345678900', 10)");
    divida(1, 9, "11222333000100");
    EXPECT_EQ(c_->deletarInvalidos(), 2);
    EXPECT_EQ(ui_.messages(), QStringList{kMsgConcluido});
    EXPECT_EQ(contar("select count(*) from TBFORNEC"), 3);
    EXPECT_EQ(contar("select count(*) from TBFORNEC where CODIGO in (1, 4, 5)"), 3);
    EXPECT_EQ(contar("select count(*) from TBRECIBO"), 0);
}

// Adds what an update from a workbook needs: a folder for the file, removed with the fixture, two
// persons to be updated and the choice of columns. A row finds its creditor by the document in the
// first cell; the cells after it follow the order of colunas_.campo.
class PlanilhaFornecedor : public Fornecedor {
protected:
    void SetUp() override
    {
        Fornecedor::SetUp();
        banco().execute("delete from TBCBOSEFIP");
        // The occupation table is left with this one code, so any other CBO in a workbook is
        // invalid.
        banco().execute("insert into TBCBOSEFIP (CODIGO, DESCRICAO) values ('71715', 'SERVENTE')");
        credor(2, "MARIA", "00052998224725", "1");
        credor(3, "JOAO", "00098765432100", "1");
        // Values that show what the update touched: 99999 must survive a refused CBO, and X must
        // give way to the operator of the run.
        banco().execute("update TBFORNEC set CBO = '99999', OPERADOR = 'X' where CODIGO = 3");
        // Goes index by index with campo below: NOME, CBO and PISPASEP are ticked, while CTPS,
        // SERIE and CATEGORIA are not.
        colunas_.marcada = {true, false, true, true, false, false};
        colunas_.campo = {"NOME", "CTPS", "CBO", "PISPASEP", "SERIE", "CATEGORIA"};
    }
    QString arquivo(const char* nome) const { return dir_.filePath(QString::fromLatin1(nome)); }
    QTemporaryDir dir_;
    ColunasPlanilha colunas_;
};

// An invalid cell does not stop its row: João's name is updated while his CBO and PIS are refused.
// An unknown document skips the whole row, and a blank row ends the reading, so the company after
// it keeps its name.
TEST_F(PlanilhaFornecedor, UpdatesTheTickedColumnsAndSkipsUnknownDocumentsAndInvalidCodes)
{
    ASSERT_TRUE(escreverPlanilha(arquivo("f.xlsx"),
                                 {
                                     {"CPF/CNPJ", "NOME", "CTPS", "CBO", "PIS"},
                                     {"#00052998224725", "MARIA DA SILVA", "1234567", "71715", "12056412545"},
                                     {"#00099999999999", "NINGUEM", "", "71715", ""},
                                     {"#00098765432100", "JOAO SOUZA", "7654321", "00000", "12056412546"},
                                     {},
                                     {"#11222333000181", "DEPOIS DA LINHA VAZIA"},
                                 }));
    std::vector<std::pair<int, int>> passos;
    // The true says that the first row holds headings; the runs below pass false for sheets that
    // begin with data.
    const auto r = c_->atualizarPlanilha(arquivo("f.xlsx"), colunas_, true, [&](int a, int m) {
        passos.push_back({a, m});
    });
    ASSERT_TRUE(r) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(r->atualizadas, 2);
    EXPECT_EQ(r->ignoradas, 1);
    EXPECT_EQ(r->recusados, 2); // João's CBO and PIS
    EXPECT_EQ(passos.size(), 4u);
    // Five rows follow the headings and the last step reported is 4 of 5: the blank row, where the
    // reading stops.
    EXPECT_EQ(passos.back(), std::make_pair(4, 5));
    auto linha = [](int c) {
        // In SQL a null joined with || makes the whole text null, hence the coalesce on the
        // columns that may be empty.
        return banco()
            .value("select NOME || '|' || coalesce(CTPS, '') || '|' || coalesce(CBO, '') || '|' || "
                   "coalesce(PISPASEP, '') || '|' || OPERADOR from TBFORNEC where CODIGO = :c",
                   {{"c", c}})
            .asString();
    };
    EXPECT_EQ(linha(2), "MARIA DA SILVA||71715|12056412545|52998224725"); // CTPS not ticked
    EXPECT_EQ(linha(3), "JOAO SOUZA||99999||52998224725");
    EXPECT_EQ(banco().value("select NOME from TBFORNEC where CODIGO = 1").asString(), "O'BRIEN COMERCIO LTDA");
    // Skipped rows and refused cells are told through the counts returned, not through messages.
    EXPECT_TRUE(ui_.messages().isEmpty());
}

TEST_F(PlanilhaFornecedor, ATruncatedWorkbookChangesNothing)
{
    ASSERT_TRUE(escreverPlanilha(arquivo("f.xlsx"), {{"#00052998224725", "OUTRO NOME"}}));
    QFile f(arquivo("f.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // An xlsx is a zip, whose directory sits at the end of the file, so the half that is left
    // cannot be opened as a workbook.
    f.resize(f.size() / 2);
    f.close();
    // The yes and the path are prepared in advance for the request to choose a workbook, whose
    // text is the first of the two messages.
    ui_.yes().type(arquivo("f.xlsx"));
    c_->atualizarDadosCadastrais(colunas_, false);
    ASSERT_EQ(ui_.messages().size(), 2);
    EXPECT_EQ(ui_.messages()[0], kMsgSelecionePlanilha);
    EXPECT_TRUE(ui_.messages()[1].startsWith(kMsgErroAtualizarDados));
    EXPECT_EQ(banco().value("select NOME from TBFORNEC where CODIGO = 2").asString(), "MARIA");
}

TEST_F(PlanilhaFornecedor, AWholeRunReportsItsCounts)
{
    // The second document belongs to no creditor: the run counts it and still finishes, giving one
    // row updated and one not registered.
    ASSERT_TRUE(escreverPlanilha(arquivo("f.xlsx"), {{"#00052998224725", "MARIA B"}, {"#00000000000000", "X"}}));
    ui_.yes().type(arquivo("f.xlsx"));
    c_->atualizarDadosCadastrais(colunas_, false);
    ASSERT_EQ(ui_.messages().size(), 2);
    EXPECT_TRUE(ui_.messages()[1].startsWith(kMsgDadosAtualizados)) << ui_.messages()[1].toStdString();
    EXPECT_TRUE(ui_.messages()[1].contains("Linhas atualizadas: 1. Documentos não cadastrados: 1."));
    EXPECT_EQ(banco().value("select NOME from TBFORNEC where CODIGO = 2").asString(), "MARIA B");
}

} // namespace
