// The ZELP load on a real SQL Server, for a deployment that has one: set
// TAVRIN_ZELP_SQLSERVER to the ODBC connection string of a scratch database
// (for instance "DRIVER=FreeTDS;SERVER=host;PORT=1433;DATABASE=2513703;
// UID=...;PWD=...;TDS_Version=7.3"); the test creates the ZELP tables there
// (dropping them first), with identity keys, and loads twice. Skipped
// without the variable.
#include "ZelpTeste.h"

#include "db/Database.h"
#include "db/OdbcStatement.h"
#include "shell/Bancos.h"

namespace tavrin::test {

namespace {

// The SQL Server of the variable, whatever the settings say.
class DialetoSqlServerTeste : public DialetoSqlServerZelp {
public:
    explicit DialetoSqlServerTeste(QString texto) : texto_(std::move(texto)) {}
    // Both arguments are ignored. The export still asks for the database of kIbgeZelpTeste, but it
    // lands in whatever database the connection string names, so that string alone decides which
    // tables are dropped and filled.
    QString textoConexao(const ConfiguracaoZelp&, const QString&) const override { return texto_; }

private:
    QString texto_;
};

// The same ten tables as the SQLite list in ZelpTeste.cpp, with the same column names, because the
// same export fills both. Only the generated keys differ: here they are identity(1,1), so a column
// added to one list has to be added to the other.
const char* const kTabelasZelpSqlServer[] = {
    "create table Ente (nome varchar(80) not null)",
    "create table EixoIntegracao (idEixo int identity(1,1) primary key, descricao varchar(80) not null, "
    "objetivo varchar(255) not null)",
    "create table MacroObjetivo (idMacro int identity(1,1) primary key, descricao varchar(255) not null, "
    "eixoIntegracao int not null)",
    "create table Programa (codigo int not null primary key, descricao varchar(150) not null, "
    "publicoAlvo varchar(70) not null, tipo int not null, macroObjetivo int not null, objMilenio int not null)",
    "create table ObjetivoPrograma (idObjetivo int identity(1,1) primary key, descricao varchar(150) not null, "
    "programa int not null)",
    "create table IndicadorPrograma (idIndicador int identity(1,1) primary key, descricao varchar(150) not null, "
    "programa int not null, undMedida varchar(50) not null, indiceApuracao decimal(5,2) not null, "
    "indiceDesejado decimal(5,2) not null, dataApuracao date not null)",
    "create table NaturezaDespesa (codigo varchar(10) not null primary key, descricao varchar(255) not null)",
    "create table Acao (codigo int not null primary key, descricao varchar(150) not null, "
    "descDetalhada varchar(150) not null, undMedida varchar(50) not null, tipo int not null, produto int not null)",
    "create table UndOrcamentaria (codigo int not null primary key, descricao varchar(50) not null, "
    "responsavel varchar(60) not null, cpfResp varchar(11) not null, tpAto int not null, "
    "tpNaturezaJuridica int not null, ordenador varchar(1) not null, ente int not null)",
    "create table LOADespesa (idLOA int identity(1,1) primary key, undOrcamentaria int not null, "
    "funcao int not null, subFuncao int not null, programa int not null, acao int not null, "
    "nDesp varchar(10) not null, fonte varchar(10) not null, ano varchar(4) not null, "
    "valor decimal(15,2) not null, tipoFS varchar(1) not null)",
};

} // namespace

class SqlServerZelp : public AnoGeradoZelp {
protected:
    // The fixture's PostgreSQL only when the test runs.
    static void SetUpTestSuite()
    {
        if (!qEnvironmentVariableIsEmpty("TAVRIN_ZELP_SQLSERVER"))
            AnoGeradoZelp::SetUpTestSuite();
    }
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body does not run, but TearDown still does,
        // with programa_ null and zelp_ never connected.
        if (qEnvironmentVariableIsEmpty("TAVRIN_ZELP_SQLSERVER"))
            GTEST_SKIP() << "TAVRIN_ZELP_SQLSERVER não definida: sem SQL Server para o ZELP";
        // The base still opens its SQLite file and skips in turn when that ODBC driver is absent,
        // so this test needs both drivers.
        AnoGeradoZelp::SetUp();
    }
};

TEST_F(SqlServerZelp, LoadsTwiceIntoARealSqlServer)
{
    const QString texto = qEnvironmentVariable("TAVRIN_ZELP_SQLSERVER");
    db::OdbcConnection sql;
    sql.connect(texto);
    // No table declares a foreign key, so the drops may run in any order. The object_id guard lets
    // the first run pass on a database without the tables.
    for (const char* t : {"Ente", "EixoIntegracao", "MacroObjetivo", "Programa", "ObjetivoPrograma",
                          "IndicadorPrograma", "NaturezaDespesa", "Acao", "UndOrcamentaria", "LOADespesa"})
        sql.execute(QStringLiteral("if object_id('%1') is not null drop table %1").arg(QString::fromLatin1(t)));
    for (const char* ddl : kTabelasZelpSqlServer)
        sql.execute(QString::fromLatin1(ddl));
    db::OdbcStatement ente(sql, QStringLiteral("insert into Ente (nome) values (?)"));
    ente.execute({kEnteZelpTeste});

    // The factory captures the shared pointer by value, so the dialect lives as long as any copy
    // of the factory.
    auto dialeto = std::make_shared<const DialetoSqlServerTeste>(texto);
    const ExportacaoZelp::Fabrica f = [dialeto](const ConfiguracaoZelp& c,
                                                const QString& banco) -> std::unique_ptr<ConexaoZelp> {
        return std::make_unique<ConexaoOdbcZelp>(dialeto, c, banco);
    };
    // The expected total comes from the source year itself, for the budget year SetUp left there,
    // so it follows the generator instead of a typed amount.
    const QString anoLoa = BancoAno().value(QStringLiteral("select first 1 ANOLOA from TBNOTAS")).asString();
    const Currency proposta =
        BancoAno()
            .value(QStringLiteral("select sum(VL_PROPOSTA) from TBLOADESPESAS where ANOLOA = :a"), {{"a", anoLoa}})
            .asCurrency();
    // The second pass is the one that finds the tables already filled. A load that added to the
    // old rows would double the sum.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const Execucao e = exportar(f);
        // exportar() leaves the export result at its default when the connection test fails, so
        // the test result is checked first and the log tells why.
        ASSERT_TRUE(e.teste.ok) << e.log.join(u'\n').toStdString();
        ASSERT_TRUE(e.exportacao.ok) << e.log.join(u'\n').toStdString();
        // The sum travels as text and is parsed, so two Currency values are compared and no
        // floating point comes between.
        db::OdbcStatement soma(sql,
                               QStringLiteral("select cast(sum(valor) as varchar(30)), min(idLOA) from LOADespesa"));
        soma.execute();
        ASSERT_TRUE(soma.next());
        EXPECT_EQ(Currency::parse(soma.value(0).asString()), proposta);
        // On SQL Server a plain delete leaves the identity counter running, so after it the second
        // load would start above 1. A first key of 1 in both passes shows that the numbering
        // starts again.
        EXPECT_EQ(soma.value(1).asString(), QStringLiteral("1"));
    }
}

} // namespace tavrin::test
