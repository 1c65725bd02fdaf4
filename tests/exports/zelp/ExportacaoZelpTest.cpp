// The ZELP first load against its stand-in for SQL Server (PostgreSQL
// through psqlODBC) on the small generated year of 2021: the connection
// test, the nine tables equal to the year's rows, a failure half-way leaving
// the ZELP as it was, the SQL Server identity switches always turned off
// again, and rows the ZELP would refuse listed before anything is sent.
#include "ScriptedInteraction.h"
#include "ZelpTeste.h"

#include "core/Currency.h"
#include "db/Database.h"
#include "db/OdbcStatement.h"
#include "shell/Bancos.h"

#include <QFile>

namespace tavrin::test {

namespace {

using ExportacaoZelpAno = AnoGeradoZelp;

// SQL Server as the export sees it, the PostgreSQL stand-in underneath:
// every command and load is recorded; SET IDENTITY_INSERT, which PostgreSQL
// does not know, is recorded and not sent.
class ConexaoGravadaZelp : public ConexaoOdbcZelp {
public:
    // The base class receives the PostgreSQL dialect while dialeto() below answers with the SQL
    // Server one, so the two sides of the same connection see different servers. The list is held
    // by reference and must outlive the connection.
    ConexaoGravadaZelp(std::shared_ptr<const DialetoZelp> postgres, const ConfiguracaoZelp& c, const QString& banco,
                       QStringList& enviados)
        : ConexaoOdbcZelp(std::move(postgres), c, banco), enviados_(enviados)
    {}
    // Whoever asks through the interface gets the SQL Server dialect, and so composes the same
    // commands as for the real server, identity switches included.
    const DialetoZelp& dialeto() const override { return sqlServer_; }
    void executar(const QString& sql) override
    {
        // Recorded before it is sent, so a command the server refuses is still the last entry. The
        // failure test relies on this when it expects "delete from Acao" at the end of the list.
        enviados_ << sql;
        // The prefix matches both the ON and the OFF form, so neither reaches PostgreSQL, which
        // would reject the statement.
        if (!sql.startsWith(QStringLiteral("SET IDENTITY_INSERT")))
            ConexaoOdbcZelp::executar(sql);
    }
    void inserir(const QString& insercao, const std::vector<std::vector<db::Value>>& linhas,
                 const std::function<void(int)>& aposLinha) override
    {
        // One entry per load, however many rows it carries; the rows themselves are not recorded.
        // This is why a switched table is expected to leave exactly three entries: ON, insert,
        // OFF.
        enviados_ << insercao;
        ConexaoOdbcZelp::inserir(insercao, linhas, aposLinha);
    }

private:
    DialetoSqlServerZelp sqlServer_;
    QStringList& enviados_;
};

// The returned factory keeps the dialect alive through its shared pointer, but captures the list
// by reference: the caller's list has to exist for as long as any connection made here is used.
ExportacaoZelp::Fabrica fabricaGravada(const ClusterPostgresTeste& servidor, QStringList& enviados)
{
    // Created once and shared by all the connections this factory makes.
    auto postgres = std::make_shared<const DialetoPostgresZelpTeste>(servidor);
    return [postgres, &enviados](const ConfiguracaoZelp& c, const QString& banco) -> std::unique_ptr<ConexaoZelp> {
        return std::make_unique<ConexaoGravadaZelp>(postgres, c, banco, enviados);
    };
}

// Every SET IDENTITY_INSERT ... ON is followed by the load of its table and
// its OFF, before anything else is sent.
void conferirIdentidadeDesligada(const QStringList& enviados)
{
    // Counts the ON switches found, so that a list without any fails at the end instead of passing
    // because there was nothing to check.
    int ligados = 0;
    for (qsizetype i = 0; i < enviados.size(); ++i) {
        const QString& s = enviados[i];
        if (!s.startsWith(QStringLiteral("SET IDENTITY_INSERT ")) || !s.endsWith(QStringLiteral(" ON")))
            continue;
        ++ligados;
        // Third field, counted from 0, of the command split at spaces: "SET IDENTITY_INSERT
        // ObjetivoPrograma ON" gives "ObjetivoPrograma".
        const QString tabela = s.section(u' ', 2, 2);
        // Guards the reads of i + 1 and i + 2 below. A fatal assertion returns from this helper
        // only; the calling test goes on.
        ASSERT_LT(i + 2, enviados.size()) << s.toStdString();
        // The space after the table name makes the match exact, so a table whose name merely
        // begins with this one is not accepted.
        EXPECT_TRUE(enviados[i + 1].startsWith(QStringLiteral("insert into ") + tabela + u' '))
            << enviados[i + 1].toStdString();
        EXPECT_EQ(enviados[i + 2], QStringLiteral("SET IDENTITY_INSERT ") + tabela + QStringLiteral(" OFF"));
    }
    EXPECT_GT(ligados, 0);
}

} // namespace

TEST_F(ExportacaoZelpAno, ConnectionTestLogsBothSidesOrTheErrorBlock)
{
    // The name is read from the same database the export reads, and is expected in the log after
    // "TAVRIN: ".
    const QString nome =
        BancoAno()
            .value(QStringLiteral("select NOMERESUMIDO from TBEMPRESA where UND_GESTORA = :ug"), {{"ug", kUgZelpTeste}})
            .asString();
    ConfiguracaoZelp semServidor = configuracaoTeste();
    semServidor.servidor.clear();
    ConfiguracaoZelp senhaErrada = configuracaoTeste();
    // Besides making the login fail, this value is looked for in the log further down, to show
    // that a refused password is not written there.
    senhaErrada.senha = QStringLiteral("s3gr3do");
    ConfiguracaoZelp portaFechada = configuracaoTeste();
    portaFechada.porta = 1; // nothing listens: FreeTDS answers at once
    const struct {
        const char* caso;
        QString ibge;
        ConfiguracaoZelp configuracao;
        bool sqlServer;
        bool conecta;
        QString causa; // the line before the error block; empty: a driver's text
    } casos[] = {
        {"a base do município", kIbgeZelpTeste, configuracaoTeste(), false, true, {}},
        {"base inexistente", QStringLiteral("2513704"), configuracaoTeste(), false, false, {}},
        {"senha recusada", kIbgeZelpTeste, senhaErrada, false, false, {}},
        {"código curto", QStringLiteral("25137"), configuracaoTeste(), false, false, kMsgIbgeInvalido},
        {"código com letras", QStringLiteral("25137O3"), configuracaoTeste(), false, false, kMsgIbgeInvalido},
        {"SQL Server sem servidor configurado", kIbgeZelpTeste, semServidor, true, false, kMsgServidorZelpAusente},
        {"SQL Server que não responde", kIbgeZelpTeste, portaFechada, true, false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList log;
        AcompanhamentoZelp a;
        a.linha = [&log](const QString& s) { log << s; };
        // A new export object for each case, so a successful test in one case cannot count for the
        // next. The flag picks the real SQL Server factory or the fixture's PostgreSQL one.
        ExportacaoZelp z(BancoAno(), a, c.configuracao, c.sqlServer ? ExportacaoZelp::fabricaSqlServer() : fabrica());
        const ResultadoZelp r = z.testarConexao(kUgZelpTeste, c.ibge);
        EXPECT_EQ(z.conexaoTestada(), r.ok);
        // These four lines come first in every case, including the malformed codes and the missing
        // server: the TAVRIN side is logged before the ZELP side is judged.
        const QStringList inicio{QStringLiteral("### Testando a Conexão com o ZELP ###"), QString(),
                                 QStringLiteral("TAVRIN: ") + nome, QString()};
        ASSERT_GE(log.size(), inicio.size()) << log.join(u'\n').toStdString();
        EXPECT_EQ(log.mid(0, inicio.size()), inicio);
        if (c.conecta) {
            EXPECT_TRUE(r.ok);
            EXPECT_EQ(r.mensagem, QStringLiteral("Conexão com o ZELP OK!"));
            EXPECT_EQ(log.mid(inicio.size()), (QStringList{QStringLiteral("ZELP: ") + kEnteZelpTeste, QString(),
                                                           QStringLiteral("### CONEXÃO COM O ZELP OK! ###")}));
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, QStringLiteral("E R R O: SEM CONEXÃO COM O ZELP!"));
        // After the four opening lines a failure adds exactly five: a blank one, the cause, and
        // the block of bar, message and bar. That makes nine in all, and the fixed positions below
        // depend on it.
        ASSERT_EQ(log.size(), inicio.size() + 5) << log.join(u'\n').toStdString();
        EXPECT_EQ(log[inicio.size()], QString());
        if (!c.causa.isEmpty())
            EXPECT_EQ(log[inicio.size() + 1], c.causa);
        // An empty text is contained in every string, so this check needs each failing case to
        // carry a password that is not empty.
        EXPECT_FALSE(log.join(u'\n').contains(c.configuracao.senha));
        EXPECT_EQ(log.mid(inicio.size() + 2), (QStringList{QStringLiteral("################################"),
                                                           QStringLiteral("E R R O: SEM CONEXÃO COM O ZELP!"),
                                                           QStringLiteral("################################")}));
        // Only the failing cases get here, since the successful one has left through continue.
        // With no successful test behind it, the export has to refuse.
        EXPECT_EQ(z.ExportarTabelasZELP().ok, false) << "an untested connection exported";
    }
}

TEST_F(ExportacaoZelpAno, TheAccountIsASettingWhoseDefaultIsTheZelpsOwn)
{
    const QString ini = programa().file(QStringLiteral("Config/tavrin.ini"));
    const struct {
        const char* caso;
        QByteArray configuracao; // empty: no Config/tavrin.ini
        QString usuario, senha;
        bool conecta;
    } casos[] = {
        {"instalação nova", {}, kUsuarioPadraoZelpTeste, kSenhaPadraoZelpTeste, true},
        {"conta da instalação", "[ZELP]\nUsuario=planejamento\nSenha=\"uma senha; {qualquer}\"\n", kUsuarioZelpTeste,
         kSenhaZelpTeste, true},
        {"só a senha trocada", "[ZELP]\nSenha=s3gr3do\n", kUsuarioPadraoZelpTeste, QStringLiteral("s3gr3do"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Removes the file written by the previous case; the case with an empty configuration then
        // runs with no file at all.
        QFile::remove(ini);
        if (!c.configuracao.isEmpty()) {
            programa().write(QStringLiteral("Config/tavrin.ini"), c.configuracao);
            // The file is deliberately opened to group and others after being written, so that the
            // permission check below can pass only if reading the settings takes those rights
            // away.
            QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ReadOther);
        }
        // The three cases cover both keys absent, both present and only the password present. Each
        // absent key falls back to its own default, independently of the other.
        const ConfiguracaoZelp lida = lerConfiguracaoZelp();
        EXPECT_EQ(lida.usuario, c.usuario);
        EXPECT_EQ(lida.senha, c.senha);
        // No case sets the driver or the port, so these two must come from the defaults even when
        // the [ZELP] section exists.
        EXPECT_EQ(lida.driver, QStringLiteral("FreeTDS"));
        EXPECT_EQ(lida.porta, 1433);
        if (!c.configuracao.isEmpty())
            EXPECT_FALSE(QFile::permissions(ini) & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
                << "a file holding a password stays readable by others";

        // Nothing is scripted here, because no question is expected; shown() must still be empty
        // after the connection test.
        ScriptedInteraction ui;
        QStringList log;
        AcompanhamentoZelp a;
        a.linha = [&log](const QString& s) { log << s; };
        ExportacaoZelp z(BancoAno(), a, lida, fabrica());
        // The second case's password has a space, a semicolon and braces, characters with a
        // meaning of their own in an ODBC connection string. Its login succeeds only if they reach
        // the server unchanged.
        EXPECT_EQ(z.testarConexao(kUgZelpTeste, kIbgeZelpTeste).ok, c.conecta) << log.join(u'\n').toStdString();
        EXPECT_TRUE(ui.shown().empty()) << "an account in the settings was asked for";
        EXPECT_FALSE(log.join(u'\n').contains(c.senha));
    }
}

TEST_F(ExportacaoZelpAno, AnAccountSetEmptyIsAskedAtTheTest)
{
    // An installation that keeps no password on disk.
    programa().write(QStringLiteral("Config/tavrin.ini"), "[ZELP]\nUsuario=\nSenha=\n");
    // A key present but empty is not the same as an absent one: it stays empty here, where the
    // previous test gets the default account for a missing key.
    const ConfiguracaoZelp c = lerConfiguracaoZelp();
    EXPECT_TRUE(c.usuario.isEmpty());
    EXPECT_TRUE(c.senha.isEmpty());
    EXPECT_EQ(c.driver, QStringLiteral("FreeTDS"));
    EXPECT_EQ(c.porta, 1433);

    ScriptedInteraction ui;
    // Answers are used up in order: the cancel meets the first question, and the user name and
    // password meet the two questions of the second attempt.
    ui.cancel().type(kUsuarioZelpTeste).type(kSenhaZelpTeste);
    QStringList log;
    AcompanhamentoZelp a;
    a.linha = [&log](const QString& s) { log << s; };
    ExportacaoZelp z(BancoAno(), a, c, fabrica());
    // Cancelled at the user name, so the password question is not reached in this attempt.
    const ResultadoZelp cancelado = z.testarConexao(kUgZelpTeste, kIbgeZelpTeste);
    EXPECT_FALSE(cancelado.ok);
    EXPECT_TRUE(log.contains(kMsgCredenciaisZelpCanceladas));
    // The same object can be tested again after a cancel, and it asks from the user name onwards.
    EXPECT_TRUE(z.testarConexao(kUgZelpTeste, kIbgeZelpTeste).ok);
    // One question from the cancelled attempt plus two from the second. The size is asserted first
    // because the lines below index up to 2.
    ASSERT_EQ(ui.shown().size(), 3u);
    EXPECT_EQ(ui.shown()[0].kind, Shown::Input);
    EXPECT_EQ(ui.shown()[0].text, kPerguntaUsuarioZelp);
    EXPECT_EQ(ui.shown()[1].kind, Shown::Input);
    EXPECT_EQ(ui.shown()[2].kind, Shown::Password);
    EXPECT_EQ(ui.shown()[2].text, kPerguntaSenhaZelp);
    EXPECT_FALSE(log.join(u'\n').contains(kSenhaZelpTeste));
}

TEST_F(ExportacaoZelpAno, TheNineTablesHoldTheYearsRowsRunAfterRun)
{
    auto& b = BancoAno();
    // The year is kept as text, as it is compared with the ZELP's ano column; it becomes a number
    // only to work out the following year.
    const QString anoLoa = b.value(QStringLiteral("select first 1 ANOLOA from TBNOTAS")).asString();
    // A row of the next LOA year, which stays out.
    b.execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                             "FONTE, VL_PROPOSTA, OV, FS, ANOLOA) select first 1 CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, "
                             "PROGRAMA, ACAO, NDESP, FONTE, 123.45, OV, FS, :outro from TBLOADESPESAS"),
              {{"outro", QString::number(anoLoa.toInt() + 1)}});
    const db::Params ano{{"ano", anoLoa}};
    const struct {
        const char* zelp;
        QString origem;
    } tabelas[] = {
        {"EixoIntegracao", QStringLiteral("select count(*) from TBEIXO_INTEGRACAO")},
        {"MacroObjetivo", QStringLiteral("select count(*) from TBMACROOBJETIVO")},
        {"Programa", QStringLiteral("select count(*) from TBPROGRAMA")},
        {"ObjetivoPrograma", QStringLiteral("select count(*) from TBOBJETIVO_PROGRAMA")},
        {"IndicadorPrograma", QStringLiteral("select count(*) from TBINDICADORES_PROGRAMA")},
        {"NaturezaDespesa", QStringLiteral("select count(*) from TBNDESP")},
        {"Acao", QStringLiteral("select count(*) from TBACAO")},
        {"UndOrcamentaria", QStringLiteral("select count(*) from TBORGAO")},
        {"LOADespesa", QStringLiteral("select count(*) from TBLOADESPESAS where ANOLOA = :ano")},
    };
    // The filter by year leaves out the 123.45 of the row just inserted, so the total differs from
    // the export's if that row gets through.
    const Currency proposta =
        b.value(QStringLiteral("select sum(VL_PROPOSTA) from TBLOADESPESAS where ANOLOA = :ano"), ano).asCurrency();
    // Ensures the year has enough expense rows for the comparisons of counts, sums and numbering
    // to mean something.
    ASSERT_GT(b.value(QStringLiteral("select count(*) from TBLOADESPESAS where ANOLOA = :ano"), ano).asInteger(), 20);

    // The second run starts from a ZELP already filled. If the export added to the tables instead
    // of replacing them, the counts would double.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const Execucao e = exportar();
        ASSERT_TRUE(e.exportacao.ok) << e.log.join(u'\n').toStdString();
        EXPECT_EQ(e.exportacao.mensagem, QStringLiteral("Fim da Exportação!"));
        // Only the LOADespesa query has a placeholder, recognised by its colon; the others are run
        // with no parameters.
        for (const auto& t : tabelas)
            EXPECT_EQ(contarZelp(QString::fromLatin1(t.zelp)),
                      b.value(t.origem, t.origem.contains(u':') ? ano : db::Params{}).asInteger())
                << t.zelp;
        // The sum travels as whole cents, so that no decimal separator or rounding comes into the
        // comparison: 123.45 would arrive as 12345.
        EXPECT_EQ(
            Currency::fromCents(
                textoZelp(QStringLiteral("select cast(sum(valor) * 100 as bigint) from LOADespesa")).toLongLong()),
            proposta);
        EXPECT_EQ(textoZelp(QStringLiteral("select count(*) from LOADespesa where ano <> '%1'").arg(anoLoa)),
                  QStringLiteral("0"));
        // idLOA numbers the rows in the order read, from 1 on every run.
        db::OdbcStatement ids(zelp(), QStringLiteral("select idLOA from LOADespesa order by undOrcamentaria, funcao, "
                                                     "subFuncao, programa, acao, nDesp, fonte"));
        ids.execute();
        // Raised before each comparison, so the first row must be 1 and the first gap or
        // repetition stops the test. It ends as the number of rows read, which the check after the
        // loop matches against the table, so an empty result cannot pass unnoticed.
        int esperado = 0;
        while (ids.next())
            ASSERT_EQ(ids.value(0).asString().toInt(), ++esperado);
        EXPECT_EQ(esperado, contarZelp(QStringLiteral("LOADespesa")));

        // Substitutions, each with its line between its table's two.
        EXPECT_EQ(
            textoZelp(QStringLiteral("select publicoAlvo || '/' || macroObjetivo from Programa where codigo = 12")),
            QStringLiteral("MUNÍCIPES/1"));
        EXPECT_EQ(textoZelp(QStringLiteral("select produto from Acao where codigo = 2001")), QStringLiteral("3"));
        // Gives the position of the first log line equal to the whole text, which is why the
        // trailing space of "# Programas: OK " matters.
        const auto depois = [&e](const char* linha) { return e.log.indexOf(QString::fromUtf8(linha)); };
        EXPECT_LT(depois("# Exportando: Programa"), depois("# Programa: 12 está com o Público Alvo NULO!"));
        // The two substitutions of programme 12 must be on consecutive lines, target public first
        // and macro objective second.
        EXPECT_EQ(depois("# Programa: 12 está com o Público Alvo NULO!") + 1,
                  depois("# Programa: 12 está com MacroObjetivo NULO!"));
        EXPECT_LT(depois("# Programa: 12 está com MacroObjetivo NULO!"), depois("# Programas: OK "));
        // The warning comes directly after the table's opening line, with nothing in between.
        EXPECT_EQ(depois("# Exportando: Ação") + 1, depois("# Ação: 2001 está com o Produto Inválido!"));
        // An empty source: its two lines, and the ZELP table emptied.
        EXPECT_EQ(
            e.log.mid(e.log.indexOf(QStringLiteral("### INÍCIO DA EXPORTAÇÃO ###")), 7),
            (QStringList{QStringLiteral("### INÍCIO DA EXPORTAÇÃO ###"), QString(),
                         QStringLiteral("# Exportando: Eixo Integração"), QStringLiteral("# Eixo Integração: OK "),
                         QString(), QStringLiteral("# Exportando: Macro Objetivos"),
                         QStringLiteral("# Macro Objetivos: OK ")}));
        EXPECT_EQ(e.log.mid(e.log.size() - 2), (QStringList{QString(), QStringLiteral("### FIM DA EXPORTAÇÃO ###")}));
    }
}

TEST_F(ExportacaoZelpAno, AFailureHalfWayLeavesTheZelpAsItWasAndTheIdentitySwitchesOff)
{
    QStringList enviados;
    // Fills the ZELP, so that the failures below have contents to preserve.
    const Execucao primeira = exportar(fabricaGravada(servidorZelp(), enviados));
    ASSERT_TRUE(primeira.exportacao.ok) << primeira.log.join(u'\n').toStdString();
    conferirIdentidadeDesligada(enviados);
    EXPECT_EQ(enviados.first(), QStringLiteral("delete from LOADespesa"));

    // The year has changed since the first load, and the ZELP refuses at one
    // point of the run: a delete, or a load of an identity table.
    BancoAno().execute(QStringLiteral("update TBNDESP set DESCR = 'OUTRA DESCRIÇÃO'"));
    // Together with the changed descriptions, this makes any part of a later load that stayed
    // behind show up as a difference from the snapshot.
    BancoAno().execute(QStringLiteral("delete from TBLOADESPESAS where ORGAO = '02002'"));
    // Taken after the source was changed but before the next export, so it still holds the rows of
    // the first load.
    const QStringList antes = conteudoZelp();
    ASSERT_GT(antes.size(), 100);
    // The refusing function, created by the server's owner through psql.
    QString erro;
    // The function is created once and used by the trigger of each case; its message is the text
    // later looked for in the log.
    ASSERT_TRUE(servidorZelp().psql(QStringLiteral("create function recusa() returns trigger language plpgsql as "
                                                   "$$ begin raise exception 'recusado pelo ZELP'; end $$"),
                                    &erro, {}, kIbgeZelpTeste))
        << erro.toStdString();
    const struct {
        const char* gatilho;
        const char* tabela;
        const char* erro;
        const char* ultimoEnviado;
    } casos[] = {
        {"before delete", "Acao", "# ERRO ao limpar as Tabelas do ZELP", "delete from Acao"},
        {"before insert", "ObjetivoPrograma", "# ERRO na Tabela de Objetivo dos Programas",
         "SET IDENTITY_INSERT ObjetivoPrograma OFF"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.erro);
        const QString tabela = QString::fromLatin1(c.tabela);
        // A row trigger fires only when there is a row to delete or insert, so the chosen tables
        // must have rows: Acao in the ZELP, ObjetivoPrograma in the source.
        zelp().execute(QStringLiteral("create trigger recusa %1 on %2 for each row execute function recusa()")
                           .arg(QString::fromLatin1(c.gatilho), tabela));
        // The factory writes to this same list, so it is emptied for last() and the identity check
        // to see this run alone.
        enviados.clear();
        const Execucao falha = exportar(fabricaGravada(servidorZelp(), enviados));
        // Dropped before the checks, so that an assertion that ends the test does not leave it in
        // place and the next case meets only its own refusal.
        zelp().execute(QStringLiteral("drop trigger recusa on ") + tabela);
        EXPECT_FALSE(falha.exportacao.ok);
        EXPECT_EQ(falha.exportacao.mensagem, kMsgExportacaoZelpDesfeita);
        const qsizetype erro = falha.log.indexOf(QString::fromUtf8(c.erro));
        // Also protects the next line, which reads the entry after this one: the server's own
        // message is expected directly below the table's error line.
        ASSERT_GE(erro, 0) << falha.log.join(u'\n').toStdString();
        EXPECT_TRUE(falha.log[erro + 1].contains(QStringLiteral("recusado pelo ZELP")));
        EXPECT_FALSE(falha.log.contains(QStringLiteral("### FIM DA EXPORTAÇÃO ###")));
        EXPECT_EQ(conteudoZelp(), antes);
        // A refused delete is the last thing sent. After a refused load one more command follows,
        // the OFF of that table, which shows that the switch is undone on the failure path too.
        EXPECT_EQ(enviados.last(), QString::fromLatin1(c.ultimoEnviado));
    }
    // The list now holds only the last case, the refused insert. The refused delete could not be
    // checked this way: it stops while the tables are being cleared, before any switch is turned
    // on.
    conferirIdentidadeDesligada(enviados);
}

TEST_F(ExportacaoZelpAno, RowsTheZelpWouldRefuseAreListedAndNothingIsSent)
{
    // One case for each kind of refusal: a number over the column's limit (1000 against 999,99), a
    // code that yields no value, a null in a required column, and text where an integer is needed.
    const struct {
        const char* alteracao;
        const char* linha;
    } casos[] = {
        {"update TBINDICADORES_PROGRAMA set INDICE_APURACAO = 1000",
         "# Indicadores dos Programas: 1 - indiceApuracao 1.000,00 passa de 999,99"},
        {"update TBACAO set TIPO = 'X' where CODIGO = '2002'", "# Ação: 2002 - tipo vazio (obrigatório no ZELP)"},
        {"update TBORGAO set CPF = null where CODIGO = '02001'",
         "# Unidade Orçamentária: 02001 - cpfResp vazio (obrigatório no ZELP)"},
        {"update TBORGAO set TIPOATO = 'X' where CODIGO = '02002'",
         "# Unidade Orçamentária: 02002 - tpAto não é um número inteiro: 'X'"},
    };
    // All at once: each is listed by table and key, in the order of the load.
    for (const auto& c : casos)
        BancoAno().execute(QString::fromLatin1(c.alteracao));
    // Compared at the end with the ZELP's contents after the refused export.
    const QStringList antes = conteudoZelp();
    QStringList enviados;
    const Execucao e = exportar(fabricaGravada(servidorZelp(), enviados));
    EXPECT_FALSE(e.exportacao.ok);
    EXPECT_EQ(e.exportacao.mensagem, kMsgDadosRecusadosZelp);
    QStringList esperadas;
    for (const auto& c : casos)
        esperadas << QString::fromUtf8(c.linha);
    // Refusals are told from the other lines by the " - " between key and reason; headings such as
    // "# Exportando: Ação" and the substitution warnings do not have it.
    QStringList listadas;
    for (const QString& l : e.log)
        if (l.startsWith(u'#') && l.contains(QStringLiteral(" - ")))
            listadas << l;
    // With both lists sorted, the comparison covers which lines appear and how many times, not
    // their order: a refusal missing, extra or listed twice makes it fail.
    std::sort(esperadas.begin(), esperadas.end());
    std::sort(listadas.begin(), listadas.end());
    EXPECT_EQ(listadas, esperadas) << e.log.join(u'\n').toStdString();
    // The recorder keeps even the commands it does not forward, so an empty list means that not
    // even a delete or an identity switch was attempted.
    EXPECT_TRUE(enviados.isEmpty()) << enviados.join(u'\n').toStdString();
    EXPECT_EQ(conteudoZelp(), antes);
}

} // namespace tavrin::test
