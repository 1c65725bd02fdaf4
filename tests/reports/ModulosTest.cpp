// The shared data modules: every declared dataset and query opens on a
// version-74 year database; instances are shared and freed with their last
// owner; the modules' own field rules.
#include "BancoTeste.h"

#include "db/DbError.h"
#include "execution/TdmConsultas.h"
#include "execution/TdmFinanceiro.h"
#include "execution/TdmGrupos.h"
#include "fiscal/TdmRREOeRGF.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "registries/TDMCadastro.h"
#include "registries/TDMExe.h"
#include "registries/TdmEmpresa.h"
#include "registries/TdmFornec.h"
#include "shell/ConsultasValor.h"
#include "shell/TdmRelFinanceiro.h"
#include "reports/TdmRelatorios.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/TDM.h"
#include "shell/TDMTBNotas.h"
#include "shell/TdmAnoAnterior.h"
#include "treasury/TdmFinanceiroAux.h"
#include "treasury/TdmRestoAPagar.h"

#include <QDir>
#include <QFile>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Adds nothing to BancoAnoTeste; it gives the tests that need the year database a suite name of
// their own. GoogleTest does not let TEST and TEST_F share a suite, so the tests below that work
// without that database carry other suite names.
class Modulos : public BancoAnoTeste {};

// Opens every dataset with a command text and every query with a default
// text; answers the failures as "module.name: error".
QStringList falhasAoAbrir(db::DataModule& m)
{
    // Failures are collected instead of asserted one by one, so a broken command text does not
    // hide the ones after it. An empty list means that whatever was tried opened; skipped datasets
    // and queries leave no trace in it.
    QStringList falhas;
    for (db::Dataset* d : m.datasets()) {
        if (!d->database())
            continue; // in-memory lists
        try {
            // Closing first makes open() run the command text again even when the dataset was
            // already open, as may happen in a module that is in use elsewhere.
            d->close();
            d->open();
            d->close();
        } catch (const std::exception& e) {
            // The text names module and dataset, because the callers join the failures of many
            // modules into one message. After a failed open() the second close() is skipped and
            // the loop goes on with the next dataset.
            falhas << m.name() + QLatin1Char('.') + d->name() + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    // Queries are taken from their registered default text; one without a default has nothing to
    // run until its caller supplies the SQL, so it is passed over. The failure text says just
    // "query", so the error message itself has to tell which one it was.
    for (db::Query* q : m.queries()) {
        const QString sql = m.defaultSql(*q);
        if (sql.isEmpty())
            continue;
        try {
            q->open();
            q->close();
        } catch (const std::exception& e) {
            falhas << m.name() + QStringLiteral(".query: ") + QString::fromUtf8(e.what());
        }
    }
    return falhas;
}

} // namespace

// Creates the modules, opens what they declare through falhasAoAbrir(), then repeats this for the
// previous year's module on a copied database file.
TEST_F(Modulos, EveryNamedDatasetAndQueryOpensOnTheYearDatabase)
{
    // A row in the restos-a-pagar table makes the calculated fields run.
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, "
        "FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values "
        "(7, '2020', '02001', '04', '122', '0002', '2001', '3390300000', '001', '00', '2020-05-05', '11222333000181', "
        "'RP', '2', 'N', '1', '052020', '2020-05-05', 100, 50, '52998224725')"));
    // The vector owns the modules for the whole test, so they are alive together while they are
    // opened, and one that refers to another can find it.
    std::vector<std::shared_ptr<db::DataModule>> modulos{
        TDMTBNotas::criar(),       TDMCadastro::criar(),        TdmEmpresa::criar(),     TdmFornec::criar(),
        TDMExe::criar(),           TdmCadastroPPA_LOA::criar(), TdmFinanceiro::criar(),  TdmGrupos::criar(),
        TdmConsultas::criar(),     TdmFinanceiroAux::criar(),   TdmRestoAPagar::criar(), TdmRelatorios::criar(),
        TdmRelFinanceiro::criar(), TdmRREOeRGF::criar(),
    };
    QStringList falhas;
    int conjuntos = 0;
    for (auto& m : modulos) {
        falhas << falhasAoAbrir(*m);
        // Counts in-memory datasets too, although falhasAoAbrir() skips them; the datasets of DM()
        // are not in the count.
        conjuntos += int(m->datasets().size());
    }
    falhas << falhasAoAbrir(DM());
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
    // Guards against a hollow pass: if modules stopped registering their datasets, there would be
    // nothing to open and the failure list would be empty as well.
    EXPECT_GT(conjuntos, 200);

    // The previous year's module on a copy of this database as 2020.
    const QString anterior = pasta_->path() + QStringLiteral("Dados/2020/DBKVEL.FDB");
    // QFile::copy does not create folders, so the target folder has to exist before the copy.
    QDir().mkpath(pasta_->path() + QStringLiteral("Dados/2020"));
    // The connection is closed while the file is copied, so that the copy is taken from a database
    // at rest, and is opened again straight afterwards because the fixture goes on using it.
    banco().disconnect();
    ASSERT_TRUE(QFile::copy(caminhoBanco(), anterior));
    banco().connect(caminhoBanco());
    auto ant = TdmAnoAnterior::criar();
    // Has to be set before conectar(), which takes no argument here and works out the folder from
    // the current year: 2021 leads to the copy under Dados/2020.
    ctx().AnoExercicio = QStringLiteral("2021");
    ASSERT_TRUE(ant->conectar());
    const QStringList falhasAnterior = falhasAoAbrir(*ant);
    EXPECT_TRUE(falhasAnterior.isEmpty()) << falhasAnterior.join(QLatin1Char('\n')).toStdString();
    // No cash rows are entered in this test, and an SQL sum over no rows is null, not zero; the
    // function is expected to hand that back as a zero amount.
    EXPECT_EQ(ConsultarValorAnoAnterior(QStringLiteral("select sum(valor) soma_valor from tbCaixa where rd = :rd"),
                                        {{"rd", 1}}),
              Currency());
    // Disconnect before removing, since an open database file may be locked. The copy must go
    // because QFile::copy refuses to overwrite an existing file, and a 2020 database left behind
    // would be found by later lookups in the same folder.
    ant->MDatabaseAnoAnterior.disconnect();
    QFile::remove(anterior);
}

TEST(ModuloAcessoDados, Dm2ListsOpenOnTheAccessDatabase)
{
    // The order of these locals matters: they are destroyed in reverse, so the module goes before
    // the connection it uses, and the connection before the folder that holds its file.
    TempProgramFolder pasta;
    db::Database acesso;
    ModuloAcesso::criarBanco(acesso, pasta.path() + QStringLiteral("DBACESSO.FDB"));
    // Connects just when criarBanco() has not left the connection open, so the test does not
    // depend on which of the two it does.
    if (!acesso.connected())
        acesso.connect(pasta.path() + QStringLiteral("DBACESSO.FDB"));
    Tdm2 modulo(acesso);
    const QStringList falhas = falhasAoAbrir(modulo);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
    // Comparing addresses shows that the module works on the caller's connection and not on one of
    // its own; acesso therefore has to outlive modulo.
    EXPECT_EQ(&modulo.MDatabaseSenha, &acesso);
}

TEST(ModuloAnoAnterior, PathIsTheSameFolderOfThePreviousYear)
{
    // Just the year folder changes: 2021 becomes 2020, while the digits in Dados01, the file name
    // and the backslashes stay as they were.
    EXPECT_EQ(CaminhoBancoExercicio(QStringLiteral("C:\\KVEL\\Dados01\\2021\\DBKVEL.FDB"), 2020),
              QStringLiteral("C:\\KVEL\\Dados01\\2020\\DBKVEL.FDB"));
    // A server prefix with its colon is carried over untouched, and forward slashes stay forward
    // slashes.
    EXPECT_EQ(CaminhoBancoExercicio(QStringLiteral("servidor:/dados/01/2021/DBKVEL.FDB"), 2020),
              QStringLiteral("servidor:/dados/01/2020/DBKVEL.FDB"));
    // The target year is taken as given, not derived by subtracting one, so a later year works
    // too: 2021 becomes 2022.
    EXPECT_EQ(CaminhoBancoExercicio(QStringLiteral("/dados/01/2021/DBKVEL.FDB"), 2022),
              QStringLiteral("/dados/01/2022/DBKVEL.FDB"));
}

TEST(ModuloAnoAnterior, MissingDatabaseLeavesTheConnectionClosedWithoutError)
{
    // The folder is new and no database is created in it, so conectar() finds nothing at the path.
    // It must answer false instead of throwing, which lets a caller treat a missing year as an
    // ordinary case.
    TempProgramFolder pasta;
    auto dm = TdmAnoAnterior::criar();
    EXPECT_FALSE(dm->conectar(pasta.path() + QStringLiteral("2021/DBKVEL.FDB"), 2021));
    EXPECT_FALSE(dm->MDatabaseAnoAnterior.connected());
}

TEST_F(Modulos, InstancesAreSharedAndFreedWithTheLastOwner)
{
    // A weak_ptr watches the instance without owning it; a shared_ptr here would keep the module
    // alive and the expiry check after the block would fail.
    std::weak_ptr<TDMCadastro> visto;
    {
        auto formA = TDMCadastro::criar();
        auto formB = TDMCadastro::criar();
        EXPECT_EQ(formA.get(), formB.get());
        visto = formA;
        // Dropping the first owner must leave the module in place for the second: currentModule()
        // still answers the instance formB holds. The end of the block then releases that last
        // owner.
        formA.reset();
        EXPECT_EQ(db::currentModule<TDMCadastro>().get(), formB.get());
    }
    EXPECT_TRUE(visto.expired());
    // currentModule() looks up an existing instance and does not create one, unlike criar(), so it
    // answers null once the owners are gone.
    EXPECT_EQ(db::currentModule<TDMCadastro>(), nullptr);
    EXPECT_EQ(&DM().MDatabasePrincipal, &BancoAno());
}

TEST_F(Modulos, FormsPutTheDefaultCommandTextBack)
{
    auto dm = TDMCadastro::criar();
    const QString padrao = dm->cdsTBOrgao.commandText();
    // reopen() with a text replaces the command text of the shared instance, so another form using
    // the same module would see the narrowed list until the default is restored.
    dm->cdsTBOrgao.reopen(QStringLiteral("select * from TBORGAO where CODIGO = '03001'"));
    EXPECT_EQ(dm->cdsTBOrgao.recordCount(), 1);
    // restoreDefaults() does two things that the next lines check: it closes the dataset and puts
    // the original text back. A caller has to open the dataset again to get rows.
    dm->restoreDefaults();
    EXPECT_FALSE(dm->cdsTBOrgao.active());
    EXPECT_EQ(dm->cdsTBOrgao.commandText(), padrao);
    // Looking up an unknown dataset by name throws, so a misspelt name shows up at once instead of
    // as a null result.
    EXPECT_THROW((*dm)[QStringLiteral("cdsNaoExiste")], db::DbError);
}

TEST_F(Modulos, CaixaInsertTakesItsIdFromTheGeneratorAndAnEditKeepsIt)
{
    auto dm = TdmFinanceiro::criar();
    db::Dataset& cx = dm->cdsTBCaixa;
    cx.open();
    // In Firebird, gen_id with a step of 0 reads the generator without advancing it, so taking
    // this reading does not disturb the number the insert will get.
    const std::int64_t antes =
        banco().value(QStringLiteral("select gen_id(GEN_SEQ_CAIXA, 0) from rdb$database")).asInteger();
    cx.append();
    // ID is left out of the list on purpose, so the value found after post() can come from the
    // module alone.
    const std::pair<const char*, db::Value> valores[] = {{"CODIGO", 1},
                                                         {"CHAVE", 20},
                                                         {"CODCONTA", 10},
                                                         {"TPLANCAMENTO", 1},
                                                         {"DATAMOV", QDate(2021, 1, 5)},
                                                         {"VALOR", Currency::fromUnits(10)},
                                                         {"RD", 1},
                                                         {"OE", 1},
                                                         {"HISTORICO", QStringLiteral("X")},
                                                         {"RETENCAO", QStringLiteral("N")},
                                                         {"MMAA", QStringLiteral("012021")},
                                                         {"DATACAD", QDate(2021, 1, 5)},
                                                         {"OPERADOR", QStringLiteral("52998224725")}};
    for (const auto& [campo, valor] : valores)
        cx.setValue(QString::fromLatin1(campo), valor);
    cx.post();
    // The number is already there after post(), before applyUpdates() sends the row to the
    // database, so code in between can rely on it.
    EXPECT_EQ(cx.value(QStringLiteral("ID")).asInteger(), antes + 1);
    cx.applyUpdates();

    cx.edit();
    cx.setValue(QStringLiteral("HISTORICO"), QStringLiteral("ALTERADO"));
    cx.post();
    cx.applyUpdates();
    // Three checks for one rule: the edited row keeps its ID, the generator still stands at antes
    // + 1, so the edit drew no number, and the stored row found by its new text carries the same
    // ID.
    EXPECT_EQ(cx.value(QStringLiteral("ID")).asInteger(), antes + 1);
    EXPECT_EQ(banco().value(QStringLiteral("select gen_id(GEN_SEQ_CAIXA, 0) from rdb$database")).asInteger(),
              antes + 1);
    EXPECT_EQ(banco().value(QStringLiteral("select ID from TBCAIXA where HISTORICO = 'ALTERADO'")).asInteger(),
              antes + 1);
    cx.close();
}

TEST_F(Modulos, CalculatedFields)
{
    // Restos a pagar: processed plus unprocessed.
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, "
        "FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values "
        "(7, '2020', '02001', '04', '122', '0002', '2001', '3390300000', '001', '00', '2020-05-05', '11222333000181', "
        "'RP', '2', 'N', '1', '052020', '2020-05-05', 100, 50, '52998224725')"));
    auto fin = TdmFinanceiro::criar();
    fin->cdsTBRestosAPg.open();
    // VALOR_RP is calculated from the two parts inserted above: 100 processed plus 50 unprocessed
    // gives 150.
    EXPECT_EQ(fin->cdsTBRestosAPg.value(QStringLiteral("VALOR_RP")).asCurrency(), Currency::fromUnits(150));
    fin->cdsTBRestosAPg.close();

    // Payments list: a reversal shows "Estorno".
    empenho(1000001, "80.00", "012021");
    // The pair rd 2 and tpLancamento 2 makes this the reversal of a payment; it points to 1000001,
    // the number just entered by empenho().
    Caixa pg;
    pg.rd = 2;
    pg.tpLancamento = 2;
    pg.nemp = 1000001;
    pg.vlEmp = "80.00";
    pg.valor = "80.00";
    caixa(pg);
    auto grupos = TdmGrupos::criar();
    grupos->cdsGrupoPGCX.open();
    EXPECT_EQ(grupos->cdsGrupoPGCX.value(QStringLiteral("TIPO_LAN")).asString(), QStringLiteral("Estorno"));
    grupos->cdsGrupoPGCX.close();

    // An opening row whose work group has no órgão.
    Caixa abertura;
    // For this opening row tpLancamento holds the work group, and 9 is the group without an órgão.
    // The codigo is 2 because the payment above kept the helper's default of 1.
    abertura.rd = 0;
    abertura.oe = 0;
    abertura.tpLancamento = 9;
    abertura.codigo = 2;
    caixa(abertura);
    // The módulo is kept in a local so that its instance, and the open órgão list in it, last
    // until Grupo_Trab is read below.
    auto cadastro = TDMCadastro::criar();
    cadastro->cdsTBOrgao.open();
    // The condition is appended to the default text, so that text must end where a where clause
    // can follow and must keep c as the alias of the cash table. The filter leaves the opening row
    // and drops the payment.
    fin->cdsExibirCaixa_Abert_LC.reopen(fin->cdsExibirCaixa_Abert_LC.defaultCommandText() +
                                        QStringLiteral(" where c.RD = 0"));
    EXPECT_EQ(fin->cdsExibirCaixa_Abert_LC.value(QStringLiteral("Grupo_Trab")).asString(),
              kMsgGrupoTrabalhoNaoLocalizado);
}

TEST_F(Modulos, RetentionStillToPayOver)
{
    // Two retentions on the extra-budget account 50: one paid over in full,
    // one in part.
    for (int nemp : {1000001, 1000002})
        empenho(nemp, "1000.00", "012021");
    // With rd 1 the amount is withheld, with rd 2 it is paid over. Number 1000001 ends at 100 -
    // 100 = 0 and 1000002 at 100 - 60 = 40.
    const struct {
        int nemp, rd;
        const char* valor;
    } linhas[] = {{1000001, 1, "100.00"}, {1000001, 2, "100.00"}, {1000002, 1, "100.00"}, {1000002, 2, "60.00"}};
    int codigo = 1;
    for (const auto& l : linhas) {
        Caixa c;
        // Each cash row needs its own codigo, so the counter replaces the helper's default.
        c.codigo = codigo++;
        c.rd = l.rd;
        c.oe = 2;
        c.chave = 50;
        c.nemp = l.nemp;
        c.valor = QString::fromLatin1(l.valor);
        c.retencao = "S";
        caixa(c);
    }
    auto aux = TdmFinanceiroAux::criar();
    db::Dataset& r = aux->cdsExibirRetencaoEmp;
    r.open();
    // Unfiltered, the list holds one row per nemp, the settled one included. Switching on the
    // filter drops the row whose balance is zero and leaves the 40 still owed.
    EXPECT_EQ(r.recordCount(), 2);
    r.setFiltered(true);
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.value(QStringLiteral("NEMP")).asInt(), 1000002);
    EXPECT_EQ(r.value(QStringLiteral("VALOR")).asCurrency(), Currency::fromUnits(40));
    r.setFiltered(false);
    r.close();
}

TEST_F(Modulos, InMemoryListsAndEmptyResults)
{
    auto empresa = TdmEmpresa::criar();
    // This list has no fields at all until criarEmpresaTemp() defines and opens it, so reading a
    // field before that call cannot work. By contrast, cdsTempLici below is open and empty as soon
    // as its module is created.
    EXPECT_FALSE(empresa->tbEmpresaTemp.active());
    EXPECT_EQ(empresa->tbEmpresaTemp.fieldCount(), 0);
    empresa->criarEmpresaTemp();
    EXPECT_TRUE(empresa->tbEmpresaTemp.active());
    EXPECT_EQ(empresa->tbEmpresaTemp.field(QStringLiteral("DESCRICAO")).label(), QStringLiteral("Descrição"));
    auto exe = TDMExe::criar();
    EXPECT_TRUE(exe->cdsTempLici.active());
    EXPECT_TRUE(exe->cdsTempLici.isEmpty());

    // Fiscal inputs: an unknown revenue code has no description; no
    // pension-fund órgão, no unit.
    banco().execute(
        QStringLiteral("insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, VERSAO_REC, "
                       "TIPO_LAN_REC, DETALHE_FT) values ('9999999999', 10, '012020', '201001', '001', 1, 1, '0000')"));
    auto fiscal = TdmRREOeRGF::criar();
    TDMCadastro::criar()->cdsTBReceita.open();
    fiscal->cdsTBReceitaExercAnt.open();
    // A code missing from the revenue list gives an empty description and no error, so the row can
    // still be shown.
    EXPECT_EQ(fiscal->cdsTBReceitaExercAnt.value(QStringLiteral("Descrição")).asString(), QString());
    fiscal->cdsUnidadeRpps.open();
    EXPECT_TRUE(fiscal->cdsUnidadeRpps.isEmpty());
    banco().execute(QStringLiteral("delete from TBRECEITAEXERCANT"));
}

TEST_F(Modulos, RestosAPagarTotalsForTheNewYear)
{
    // Inscribed 100, cancelled 60 and paid 40 in previous years: nothing left.
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, "
        "FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_EMP, VALOR_CANC_ANT, VALOR_PG_ANT, "
        "VALOR_LIQ_ANT, OPERADOR) values (8, '2019', '02001', '04', '122', '0002', '2001', '3390300000', '001', '00', "
        "'2019-05-05', '11222333000181', 'RP', '2', 'N', '1', '052019', '2019-05-05', 100, 60, 40, 40, "
        "'52998224725')"));
    auto rp = TdmRestoAPagar::criar();
    rp->cdsParaAbertura.open();
    ASSERT_EQ(rp->cdsParaAbertura.recordCount(), 1);
    // 100 - 60 - 40 = 0, and the row is still listed with a zero amount: cdsParaAbertura does not
    // drop what has been settled.
    EXPECT_EQ(rp->cdsParaAbertura.value(QStringLiteral("VL_RP")).asCurrency(), Currency());
    EXPECT_EQ(rp->cdsParaAbertura.value(QStringLiteral("CONTAPCASP")).asString(), QStringLiteral("2.1.3.1.1.01.99"));
    rp->cdsParaAbertura.close();

    // Previous-year view: a row without liquidations, cancellations or payments has empty sums.
    auto ant = std::make_shared<TdmAnoAnterior>();
    // The module is connected by hand to the current year's file, bypassing conectar(), so that it
    // reads the row inserted above. This is a second connection, which sees committed rows only.
    ant->MDatabaseAnoAnterior.connect(caminhoBanco());
    ant->sqlRP.open();
    ASSERT_EQ(ant->sqlRP.recordCount(), 1);
    // The sums must stay null here instead of turning into zero; code that reads these columns has
    // to allow for that.
    for (const char* c : {"VL_LIQUIDADO", "VL_CANCELADO", "VL_PAGO", "VL_EST_PAG"})
        EXPECT_TRUE(ant->sqlRP.value(QString::fromLatin1(c)).isNull()) << c;
    ant->sqlRP.close();
    ant->MDatabaseAnoAnterior.disconnect();
}

// The inscribed value of a resto a pagar is its processed plus its
// unprocessed part; a row without the unprocessed part shows the processed
// one, in every list of the report and restos modules.
TEST_F(Modulos, RestosWithoutUnprocessedValueShowTheProcessedOne)
{
    // VALOR_RP_NP is left out of the insert. In SQL, 120.50 plus null is null, so a plain addition
    // in a list would lose the whole amount.
    banco().execute(QStringLiteral(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, OPERADOR) values "
        "(9, '2020', '02001', '04', '122', '0002', '2001', '3390300000', '001', '00', '2020-05-05', '11222333000181', "
        "'RP', '2', 'N', '1', '052020', '2020-05-05', 120.50, '52998224725')"));
    // The payments list joins the row with its payment.
    Caixa pg;
    pg.rd = 2;
    pg.oe = 2;
    pg.valor = "20.00";
    caixa(pg);
    // The link to the resto is set by an update after caixa() has entered the row; CODIGO 1 is the
    // default the helper gave it.
    banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = 9, ANO_RP = '2020' where CODIGO = 1"));
    auto rel = TdmRelFinanceiro::criar();
    auto rp = TdmRestoAPagar::criar();
    // The same rule is checked on five separate datasets, so the dataset name goes into each
    // message to tell which one broke it.
    for (db::Dataset* d : {&rel->cdsConsultaTBRestosAPG, &rel->cdsRelRestosAPG, &rel->cdsTBRestosAPg,
                           &rp->cdsTBRestosAPg, &rp->cdsTBRestosAPgExibir}) {
        d->open();
        ASSERT_EQ(d->recordCount(), 1) << d->name().toStdString();
        EXPECT_EQ(d->value(QStringLiteral("VALOR_RP")).asCurrency(), dinheiro(QStringLiteral("120.50")))
            << d->name().toStdString();
        d->close();
    }
}

// Restos a pagar are numbered within their year: the payments list joins
// each one with its own year's payments only.
TEST_F(Modulos, TheRestosPaymentsListKeepsEachYearsPayments)
{
    // Both rows carry number 9 and differ in their year alone, so a join on the number without the
    // year would find the payment for both.
    for (const char* ano : {"2019", "2020"})
        banco().execute(
            QStringLiteral("insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, "
                           "DATACAD, VALOR_EMP, OPERADOR) values (9, :ano, '02001', '04', '122', '0002', '2001', "
                           "'3390300000', '001', '00', '2019-05-05', '11222333000181', 'RP', '2', 'N', '1', '052019', "
                           "'2019-05-05', 100, '52998224725')"),
            {{"ano", QString::fromLatin1(ano)}});
    Caixa pg;
    pg.rd = 2;
    pg.oe = 2;
    pg.vlEmp = QStringLiteral("20.00");
    caixa(pg);
    banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = 9, ANO_RP = '2020' where CODIGO = 1"));
    auto rel = TdmRelFinanceiro::criar();
    auto fin = TdmFinanceiro::criar();
    // The list is declared in two modules and each has its own command text to check. The single
    // payment of 20.00 belongs to 2020, so one row is expected; a second one for 2019 would mean
    // that the year was left out of the join.
    for (db::Dataset* d : {&rel->cdsConsultaTBRestosAPG, &fin->cdsConsultaTBRestosAPG}) {
        d->open();
        ASSERT_EQ(d->recordCount(), 1) << d->name().toStdString();
        EXPECT_EQ(d->value(QStringLiteral("ANO")).asString(), QStringLiteral("2020"));
        EXPECT_EQ(d->value(QStringLiteral("VL_EMP")).asCurrency(), dinheiro(QStringLiteral("20.00")));
        d->close();
    }
}

// The previous year's extra-budget movements per account, month and managing
// unit: an opening row counts once for its unit even when the unit's work
// group holds several órgãos.
TEST_F(Modulos, PreviousYearExtraMovementsCountEachOpeningOncePerUnit)
{
    // Puts a second órgão into work group 1 under unit 201001. Joining the openings straight to
    // the órgãos would then repeat them, turning 500.00 into 1000.00 for the same unit.
    banco().execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, "
                                   "INCORPORADO) values ('02002', 'SECRETARIA DE OBRAS', 1, 'N', '1', '201001', 'N')"));
    int codigo = 0;
    // The lambda numbers the rows through the captured counter, so the calls below state just what
    // differs. The account being measured, 50, may stand in conta or in chave, and that side
    // decides between debit and credit for openings.
    const auto linha = [&](int rd, int oe, int tpl, int conta, int chave, const char* valor, const char* mmaa) {
        Caixa c;
        c.codigo = ++codigo;
        c.rd = rd;
        c.oe = oe;
        c.tpLancamento = tpl;
        c.codConta = conta;
        c.chave = chave;
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QString::fromLatin1(mmaa);
        caixa(c);
    };
    // Openings of work group 1 (in TPLANCAMENTO), the extra-budget account 50
    // credited and debited; receipts and expenses through bank 10, entered and
    // reversed.
    linha(0, 0, 1, 10, 50, "500.00", "002021");
    linha(0, 0, 1, 50, 10, "30.00", "002021");
    linha(1, 2, 1, 10, 50, "100.00", "012021");
    linha(1, 2, 2, 10, 50, "10.00", "012021");
    linha(2, 2, 1, 10, 50, "40.00", "012021");
    linha(2, 2, 2, 10, 50, "5.00", "012021");

    auto ant = std::make_shared<TdmAnoAnterior>();
    ant->MDatabaseAnoAnterior.connect(caminhoBanco());
    db::Dataset& m = ant->sqlMovimentoContasExtra;
    m.open();
    QStringList linhas;
    // The result is flattened to one text line per row, so a single comparison covers the values,
    // the number of rows and their order. The amounts come out with a decimal comma.
    for (m.first(); !m.eof(); m.next()) {
        QStringList l{m.value(QStringLiteral("CHAVE")).asString(), m.value(QStringLiteral("MMAA")).asString(),
                      m.value(QStringLiteral("UND_GESTORA")).asString()};
        for (const char* c :
             {"DEBITO_INI", "CREDITO_INI", "DEBITO_MES", "EST_DEBITO_MES", "CREDITO_MES", "EST_CREDITO_MES"})
            l << m.value(QString::fromLatin1(c)).asCurrency().format(u"0.00");
        linhas << l.join(u' ');
    }
    m.close();
    ant->MDatabaseAnoAnterior.disconnect();
    // The extra órgão is removed once the rows have been read into linhas, so that it does not
    // stay in the registry.
    banco().execute(QStringLiteral("delete from TBORGAO where CODIGO = '02002'"));
    // The opening with 50 in conta is the 30,00 debit, the one with 50 in chave the 500,00 credit.
    // In the month, expenses are debits (40,00) and receipts credits (100,00); their reversals,
    // 5,00 and 10,00, stand in columns of their own and are not netted.
    EXPECT_EQ(linhas.join(u'\n').toStdString(), "50 002021 201001 30,00 500,00 0,00 0,00 0,00 0,00\n"
                                                "50 012021 201001 0,00 0,00 40,00 5,00 100,00 10,00");
}

TEST_F(Modulos, AppropriationListShowsItsFreeBalance)
{
    dotacao("1000.00");
    // The movement has to carry the same classification and year as the row entered by dotacao(),
    // or it would not count towards that appropriation.
    banco().execute(QStringLiteral("insert into TBREMANEJAMENTO (CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                   "ACAO, NDESP, FONTE, ANO, VALOR, DATA, "
                                   "MMAA, OPERADOR, DATACAD) values (1, 'S', '02001', '04', '122', '0002', '2001', "
                                   "'3390300000', '001', '2021', 250, "
                                   "'2021-02-01', '022021', '52998224725', '2021-02-01')"));
    auto ppa = TdmCadastroPPA_LOA::criar();
    ppa->cdsExibirLoaDespesas.open();
    ASSERT_EQ(ppa->cdsExibirLoaDespesas.recordCount(), 1);
    // The 1000 appropriated plus the 250 of the type S movement gives 1250; nothing is committed
    // in this test, so nothing is taken off.
    EXPECT_EQ(ppa->cdsExibirLoaDespesas.value(QStringLiteral("valorFicha")).asCurrency(), Currency::fromUnits(1250));
    ppa->cdsExibirLoaDespesas.close();
}
