/*
 * Keeps one year database open for the whole suite while each test rewrites its journal. The suite
 * setup opens a copy inside a temporary folder, and SetUp then empties the tables, sets the
 * working month and registers the writers. Tests add entries through par, which calls lancar once
 * for the debit and once for the credit. Both write to the database that banco returns, so they
 * need the suite setup to have run.
 */
#include "MscTeste.h"

#include "accounting/msc/RegistroMSC.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "execution/ArquivosExternos.h"
#include "shell/Bancos.h"

namespace tavrin::test {

std::unique_ptr<TempProgramFolder> MscTeste::pasta_;

namespace {
// Not reset between tests, so NUMERO keeps rising and stays unique even after SetUp empties the
// journal.
long long numero = 0;
}

ItensMSC banco10131()
{
    ItensMSC m;
    m.PO = "10131";
    m.FP = "1";
    m.FR = "15000000";
    m.CF = "1001";
    return m;
}

db::Database& MscTeste::banco()
{
    return BancoAno();
}

void MscTeste::SetUpTestSuite()
{
    pasta_ = std::make_unique<TempProgramFolder>();
    abrirCopiaBancoComReferencia(BancoAno(), pasta_->path() + QStringLiteral("msc.fdb"));
    // The unit '201001' is the one lancar writes on every journal line.
    banco().execute(QStringLiteral("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA, CODMUNICIPIO) "
                                   "values ('11222333000181', 'PREFEITURA', '201001', '2507507')"));
}

void MscTeste::TearDownTestSuite()
{
    // The database file lives in the folder, so the connection is closed before the folder is
    // released.
    BancoAno().disconnect();
    pasta_.reset();
}

void MscTeste::SetUp()
{
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().AnoExercicio = QStringLiteral("2021");
    ctx().TerminalService = false;
    for (const char* t : {"TBLANCONTABIL", "TBLIQUIDACAO", "TBEMPENHO"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // The template outlives a test because the suite shares the database; rows under 999 are
    // removed so that none carries over.
    banco().execute(QStringLiteral("delete from TBTEMPLATE_MSC where CODIGO starting with '999'"));
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    registrarArquivosMSC(banco());
}

void MscTeste::TearDown()
{
    // The writers' registry outlives the fixture; SetUp fills it again for the next test.
    escritoresContabeis() = {};
}

void MscTeste::lancar(const QString& conta, int dc, const QString& valor, const QString& mmaa, const ItensMSC& m,
                      int tpMovimento)
{
    // A null QString, whether never set or cleared, becomes SQL NULL; a non-null empty one is
    // passed on as text.
    const auto texto = [](const QString& s) { return s.isNull() ? db::Value() : db::Value(s); };
    // "002021" gives month 0, dated 10 January with TPMOVIMENTO 1; "032021" gives 10 March with 2.
    // A nonzero tpMovimento overrides either.
    const int mes = mmaa.left(2).toInt();
    // `valor` must be text that Currency::parse accepts, since its result is dereferenced
    // unchecked.
    banco().execute(
        QStringLiteral(
            "insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, VALOR, EXTRA, MMAA, "
            "UND_GESTORA, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO) "
            "values (:numero, :conta, :data, 1, :tp, 'TESTE', :dc, :valor, '2', :mmaa, '201001', :po, :fp, :dcm, :fr, "
            ":cf, :nr, :nd, :fs, :ai, :es, :co)"),
        {{"numero", ++numero},
         {"conta", conta},
         {"data", QDate(2021, std::max(mes, 1), 10)},
         {"tp", tpMovimento ? tpMovimento : (mes == 0 ? 1 : 2)},
         {"dc", dc},
         {"valor", *Currency::parse(valor)},
         {"mmaa", mmaa},
         {"po", texto(m.PO)},
         {"fp", texto(m.FP)},
         {"dcm", texto(m.DC)},
         {"fr", texto(m.FR)},
         {"cf", texto(m.CF)},
         {"nr", texto(m.NR)},
         {"nd", texto(m.ND)},
         {"fs", texto(m.FS)},
         {"ai", texto(m.AI)},
         {"es", texto(m.ES)},
         {"co", texto(m.CO)}});
}

void MscTeste::par(const QString& debito, const ItensMSC& md, const QString& credito, const ItensMSC& mc,
                   const QString& valor, const QString& mmaa, int tpMovimento)
{
    // DC 1 is the debit and 2 the credit; the shared value keeps the entry balanced.
    lancar(debito, 1, valor, mmaa, md, tpMovimento);
    lancar(credito, 2, valor, mmaa, mc, tpMovimento);
}

void MscTeste::diarioExemplo()
{
    const ItensMSC bancoCf = banco10131();
    ItensMSC bancoCo = bancoCf; // the same complement kept in MSC_CO: the same line of the file
    bancoCo.CF.clear();
    bancoCo.CO = "1001";
    ItensMSC semComplemento = bancoCf;
    semComplemento.FR = "17000000";
    semComplemento.CF.clear();
    const ItensMSC pl{.PO = "10131"};
    ItensMSC empenho{.PO = "10131", .FR = "15000000", .CF = "1001", .ND = "33903900", .FS = "04122"};
    ItensMSC camara = bancoCf;
    camara.PO = "20231";
    ItensMSC semPoder = bancoCf;
    semPoder.PO.clear();

    // For 10131 with source 15000000, the bank opens at 1000.00 and January adds 229.50 and 5.00,
    // reaching 1234.50.
    par("111110200", bancoCf, "237110100", pl, "1000.00", "002021");
    par("111110200", bancoCf, "237110100", pl, "229.50", "012021");
    par("111110200", bancoCo, "237110100", pl, "5.00", "012021");
    // Debits and credits the same account with equal items: 100.00 of movement each way, no change
    // in balance.
    par("111110200", semComplemento, "111110200", semComplemento, "100.00", "022021");
    par("622110000", empenho, "622130100", empenho, "250.00", "032021");
    par("111110200", camara, "237110100", ItensMSC{.PO = "20231"}, "50.00", "032021");
    par("111110200", semPoder, "237110100", ItensMSC{}, "999.00", "032021");
    par("111110200", bancoCf, "237110100", pl, "10.00", "122021");
    // The closing of the year's result (TPMOVIMENTO 3).
    par("237110100", pl, "237110200", pl, "100.00", "122021", 3);
}

} // namespace tavrin::test
