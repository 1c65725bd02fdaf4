/*
 * Prepares both ends of a ZELP export for the tests and runs it between them. SetUp creates the
 * target tables in a SQLite file, then opens a generated 2021 year through the shared BancoAno()
 * and fills in the registry data the load needs. fabrica() gives the export its own connection to
 * that same file, while textoZelp, contarZelp and conteudoZelp read the result through the
 * fixture's connection. exportar() runs the connection test and then the load, which depends on
 * it. TearDown closes both databases before the program folder goes.
 */
#include "ZelpTeste.h"

#include "AnosGeradosTeste.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/OdbcStatement.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

namespace tavrin::test {

namespace {

// The ZELP tables in SQLite's words: every column required, the identity
// keys as SQLite's own (a row id that takes the value given).
const char* const kTabelasZelpSqlite[] = {
    "create table Ente (nome varchar(80) not null)",
    "create table EixoIntegracao (idEixo integer primary key not null, descricao varchar(80) not null, "
    "objetivo varchar(255) not null)",
    "create table MacroObjetivo (idMacro integer primary key not null, descricao varchar(255) not null, "
    "eixoIntegracao integer not null)",
    "create table Programa (codigo integer not null primary key, descricao varchar(150) not null, "
    "publicoAlvo varchar(70) not null, tipo integer not null, macroObjetivo integer not null, "
    "objMilenio integer not null)",
    "create table ObjetivoPrograma (idObjetivo integer primary key not null, descricao varchar(150) not null, "
    "programa integer not null)",
    "create table IndicadorPrograma (idIndicador integer primary key not null, descricao varchar(150) not null, "
    "programa integer not null, undMedida varchar(50) not null, indiceApuracao decimal(5,2) not null, "
    "indiceDesejado decimal(5,2) not null, dataApuracao date not null)",
    "create table NaturezaDespesa (codigo varchar(10) not null primary key, descricao varchar(255) not null)",
    "create table Acao (codigo integer not null primary key, descricao varchar(150) not null, "
    "descDetalhada varchar(150) not null, undMedida varchar(50) not null, tipo integer not null, "
    "produto integer not null)",
    "create table UndOrcamentaria (codigo integer not null primary key, descricao varchar(50) not null, "
    "responsavel varchar(60) not null, cpfResp varchar(11) not null, tpAto integer not null, "
    "tpNaturezaJuridica integer not null, ordenador varchar(1) not null, ente integer not null)",
    "create table LOADespesa (idLOA integer primary key not null, undOrcamentaria integer not null, "
    "funcao integer not null, subFuncao integer not null, programa integer not null, acao integer not null, "
    "nDesp varchar(10) not null, fonte varchar(10) not null, ano varchar(4) not null, "
    "valor decimal(15,2) not null, tipoFS varchar(1) not null)",
};

// Ente is left out, since SetUp writes its row and it is no part of the load being compared. The
// order here is the order of the rows in conteudoZelp().
const char* const kNoveTabelasZelp[] = {"EixoIntegracao",    "MacroObjetivo",   "Programa", "ObjetivoPrograma",
                                        "IndicadorPrograma", "NaturezaDespesa", "Acao",     "UndOrcamentaria",
                                        "LOADespesa"};

} // namespace

QString DialetoSqliteZelpTeste::textoConexao(const ConfiguracaoZelp&, const QString& banco) const
{
    return db::OdbcConnection::attribute(QStringLiteral("DRIVER"), QStringLiteral("SQLite3")) +
           db::OdbcConnection::attribute(QStringLiteral("Database"), pasta_ + u'/' + banco + QStringLiteral(".db")) +
           db::OdbcConnection::attribute(QStringLiteral("NoCreat"), QStringLiteral("1"));
}

// The ZELP side comes first, so a machine without the SQLite driver skips before a year is
// generated.
void AnoGeradoZelp::SetUp()
{
    programa_ = std::make_unique<TempProgramFolder>();
    try {
        // Unlike the dialect's string this one carries no NoCreat, because this connection is the
        // one that creates the file. Its name must match what the dialect builds from
        // kIbgeZelpTeste, or the export would not find the tables.
        zelp_.connect(db::OdbcConnection::attribute(QStringLiteral("DRIVER"), QStringLiteral("SQLite3")) +
                      db::OdbcConnection::attribute(QStringLiteral("Database"),
                                                    zelp_dir_.filePath(kIbgeZelpTeste + QStringLiteral(".db"))));
    } catch (const db::OdbcError& e) {
        GTEST_SKIP() << "driver ODBC SQLite3 ausente (pacote libsqliteodbc), o ZELP de teste não existe: " << e.what();
    }
    for (const char* ddl : kTabelasZelpSqlite)
        zelp_.execute(QString::fromLatin1(ddl));
    db::OdbcStatement ente(zelp_, QStringLiteral("insert into Ente (nome) values (?)"));
    ente.execute({kEnteZelpTeste});
    // A previous load the export replaces.
    zelp_.execute(QStringLiteral("insert into MacroObjetivo values (7, 'MACRO ANTIGO DA CARGA ANTERIOR', 1)"));

    // BancoAno() is shared by the whole process, so a year left open by an earlier test is closed
    // before this one is opened.
    if (BancoAno().connected())
        BancoAno().disconnect();
    abrirAnoGerado(BancoAno(), programa_->path() + QStringLiteral("ano-zelp.fdb"),
                   gerador::ParametrosGeracao::pequeno(7));
    // The generated year holds the budget of its own exercise: the LOA year
    // points at it, as the program sets it for a year planned within itself.
    AjustarControleAno(BancoAno(), 2021, nullptr, AnoLoa::DoExercicio);
    // The context is process-wide too, and TearDown does not put it back. The unit is the one
    // exportar() passes to the connection test.
    ctx().UnidadeGestora = kUgZelpTeste;
    ctx().AnoExercicio = QStringLiteral("2021");
    // What the registry windows require and the generator leaves empty.
    auto& b = BancoAno();
    // No macro-objective is registered: every programme goes with the first.
    b.execute(QStringLiteral("update TBPROGRAMA set OBJMILENIO = 9, PUB_ALVO = 'POPULAÇÃO DO MUNICÍPIO'"));
    // A programme registered without its target public.
    b.execute(QStringLiteral("insert into TBPROGRAMA (CODIGO, DESCR, TIPO, OBJMILENIO) "
                             "values ('0012', 'ESTRADAS VICINAIS', 1, 9)"));
    // The ZELP's UndOrcamentaria accepts no null in the person, CPF, act type or ordenador
    // columns. The coalesce keeps an ORDENADOR the generator already gave and fills only the empty
    // ones.
    b.execute(QStringLiteral("update TBORGAO set RESPONSAVEL = 'MARIA GESTORA', CPF = '52998224725', TIPOATO = '3', "
                             "ORDENADOR = coalesce(ORDENADOR, 'N')"));
    // One action is left without a product, while the ZELP's Acao.produto is declared not null, so
    // the load meets an empty source value for a required column.
    b.execute(QStringLiteral("update TBACAO set PRODUTO = null where CODIGO = '2001'"));
    b.execute(QStringLiteral("insert into TBEIXO_INTEGRACAO (CODIGO, DESCRICAO, OBJETIVO) "
                             "values (1, 'DESENVOLVIMENTO SOCIAL', 'REDUZIR AS DESIGUALDADES')"));
    // This objective and the indicator below both hang on programme 0003; the other programmes get
    // none from here.
    b.execute(QStringLiteral("insert into TBOBJETIVO_PROGRAMA (CODIGO, PROGRAMA, DESCRICAO) "
                             "values (1, '0003', 'AMPLIAR O ACESSO AO ENSINO')"));
    // 999.99 is the largest value a decimal(5,2) column holds, five digits with two after the
    // point, so the indicator sits on the limit of indiceDesejado.
    b.execute(QStringLiteral("insert into TBINDICADORES_PROGRAMA (CODIGO, PROGRAMA, DESCRICAO, UND_MEDIDA, "
                             "INDICE_APURACAO, INDICE_DESEJADO, DATA) values (1, '0003', 'TAXA DE MATRÍCULA', "
                             "'PERCENTUAL', 87.5, 999.99, '2020-12-31')"));
}

// Also runs after a skipped SetUp, when the year was never opened and programa_ may be null; hence
// the test on connected().
void AnoGeradoZelp::TearDown()
{
    zelp_.disconnect();
    if (BancoAno().connected())
        BancoAno().disconnect();
    // The year's database file lies in this folder, so the folder is released only after the
    // disconnect above.
    programa_.reset();
}

ExportacaoZelp::Fabrica AnoGeradoZelp::fabrica() const
{
    // The dialect is held by the returned function and copies the folder path, so the function
    // does not refer back to the fixture. The folder itself still lasts only as long as the
    // fixture.
    auto dialeto = std::make_shared<const DialetoSqliteZelpTeste>(zelp_dir_.path());
    return [dialeto](const ConfiguracaoZelp& c, const QString& banco) -> std::unique_ptr<ConexaoZelp> {
        return std::make_unique<ConexaoOdbcZelp>(dialeto, c, banco);
    };
}

ConfiguracaoZelp AnoGeradoZelp::configuracaoTeste()
{
    ConfiguracaoZelp c;
    c.servidor = QStringLiteral("127.0.0.1");
    c.usuario = QStringLiteral("planejamento");
    // A semicolon separates attributes in an ODBC connection string and braces quote a value, so
    // this password would break a string that joined it unquoted.
    c.senha = QStringLiteral("uma senha; {qualquer}");
    return c;
}

// Gives the first column of the first row. No row gives an empty string, which a caller cannot
// tell from an empty value.
QString AnoGeradoZelp::textoZelp(const QString& sql)
{
    db::OdbcStatement s(zelp_, sql);
    s.execute();
    return s.next() ? s.value(0).asString() : QString();
}

// The table name goes into the SQL as it is, so it must be a plain identifier. Text that is not a
// number would also come back as 0.
long AnoGeradoZelp::contarZelp(const QString& tabela)
{
    return textoZelp(QStringLiteral("select count(*) from ") + tabela).toLong();
}

// Column 1 is the primary key in each of the nine tables, so the order is stable and two snapshots
// can be compared as lists. The row SetUp inserts reads "MacroObjetivo|7|MACRO ANTIGO DA CARGA
// ANTERIOR|1". Nulls are spelled out so that they differ from empty text.
QStringList AnoGeradoZelp::conteudoZelp()
{
    QStringList r;
    for (const char* t : kNoveTabelasZelp) {
        db::OdbcStatement s(zelp_, QStringLiteral("select * from %1 order by 1").arg(QString::fromLatin1(t)));
        s.execute();
        while (s.next()) {
            QStringList campos{QString::fromLatin1(t)};
            for (int i = 0; i < s.columnCount(); ++i)
                campos << (s.value(i).isNull() ? QStringLiteral("<null>") : s.value(i).asString());
            r << campos.join(u'|');
        }
    }
    return r;
}

AnoGeradoZelp::Execucao AnoGeradoZelp::exportar(const ExportacaoZelp::Fabrica& f)
{
    Execucao e;
    AcompanhamentoZelp a;
    // The callback writes into the local e by reference, which holds because the export object is
    // gone by the time e is returned.
    a.linha = [&e](const QString& s) { e.log << s; };
    ExportacaoZelp z(BancoAno(), a, configuracaoTeste(), f);
    // The load runs on the same object and only after a good connection test. After a failed one,
    // exportacao keeps its default value and the log holds what was reported.
    e.teste = z.testarConexao(kUgZelpTeste, kIbgeZelpTeste);
    if (e.teste.ok)
        e.exportacao = z.ExportarTabelasZELP();
    return e;
}

} // namespace tavrin::test
