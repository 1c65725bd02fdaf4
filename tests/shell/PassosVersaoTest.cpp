// The schema-upgrade steps on a reconstructed 2018 year database
// (tests/shell/dados/ano_versao0.sql and its rows): the whole way to the
// current version with every column as a new database has it and no row
// lost, the exercise-year branches, a step that fails half-way and resumes,
// and two workstations starting at once.
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Script.h"
#include "shell/ConsultasSaldo.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/CadeiaVersao.h"
#include "shell/Sessao.h"
#include "shell/versoes/ExecucaoPassos.h"
#include "shell/versoes/Passos.h"

#include "AnosGeradosTeste.h"
#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace tavrin;

namespace {

QString dados(const QString& nome)
{
    return test::sourceDir() + "/tests/shell/dados/" + nome;
}

// Copies the reference scripts into the program folder. `reduzir` keeps of
// the long federal lists only their first lines and the lines that name a
// code the fixture and the steps use, so that a test runs in a moment.
void instalarScripts(const test::TempProgramFolder& pasta, bool reduzir)
{
    static const QStringList usados = {"'100000000'", "'111110200'", "'112510105'", "'112510107'", "'121150400'",
                                       "'211110101'", "'213110199'", "'311210101'", "'329111201'", "'332311100'",
                                       "'445110000'", "'445210000'", "'112410101'", "'112410301'", "'121140301'",
                                       "'121140302'", "'113819900'", "'349910000'", "'300000000'", "'237210300'",
                                       "'421120101'", "'421110202'", "'421119900'", "'237110200'", "'218810108'",
                                       "'11125001'",  "'11130341'",  "'99900000'",  "'10000000'"};
    QDir origem(test::sourceDir() + "/sql/referencia");
    for (const QString& nome : origem.entryList({"*.sql"}, QDir::Files)) {
        QFile f(origem.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray conteudo = f.readAll();
        if (reduzir) {
            QByteArray curto;
            int n = 0;
            for (const QByteArray& linha : conteudo.split('\n')) {
                const QString texto = QString::fromUtf8(linha);
                if (++n <= 40 ||
                    std::any_of(usados.begin(), usados.end(), [&](const QString& c) { return texto.contains(c); }))
                    curto += linha + '\n';
            }
            conteudo = curto;
        }
        pasta.write(nome, conteudo);
    }
}

// A year database of the 2018 layout, with its rows, for exercise `ano`.
void criarBancoVersao0(db::Database& banco, const QString& caminho, int ano)
{
    CriarBancoAno(banco, caminho, ano, false); // a 2018 database starts without this build's reference rows
    db::runScriptFile(banco, dados("ano_versao0.sql"));
    db::runScriptFile(banco, dados("ano_versao0_dados.sql"));
}

// Every user table's columns with type, size, nullability and default.
QMap<QString, QString> colunas(db::Database& banco)
{
    db::Query q(banco);
    q.setSql("select trim(rf.RDB$RELATION_NAME) || '.' || trim(rf.RDB$FIELD_NAME) as NOME, "
             "f.RDB$FIELD_TYPE as TIPO, coalesce(f.RDB$CHARACTER_LENGTH, 0) as CARACTERES, "
             "coalesce(f.RDB$FIELD_PRECISION, 0) as PRECISAO, coalesce(f.RDB$FIELD_SCALE, 0) as ESCALA, "
             "coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) as NAONULO, "
             "cast(coalesce(rf.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE, '') as varchar(200)) as PADRAO "
             "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
             "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
             "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null");
    q.open();
    QMap<QString, QString> out;
    for (; !q.eof(); q.next()) {
        const QString padrao = q.field("PADRAO").asString().simplified().toUpper();
        out[q.field("NOME").asString()] = QStringLiteral("%1/%2/%3/%4%5%6")
                                              .arg(q.field("TIPO").asInt())
                                              .arg(q.field("CARACTERES").asInt())
                                              .arg(q.field("PRECISAO").asInt())
                                              .arg(q.field("ESCALA").asInt())
                                              .arg(q.field("NAONULO").asInt() ? " NOT NULL" : "")
                                              .arg(padrao.isEmpty() ? QString() : " " + padrao);
    }
    return out;
}

// Names of the keys (primary, unique, foreign) of the user tables.
QSet<QString> chaves(db::Database& banco)
{
    db::Query q(banco);
    q.setSql("select trim(RDB$CONSTRAINT_NAME) from RDB$RELATION_CONSTRAINTS "
             "where RDB$CONSTRAINT_TYPE in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')");
    q.open();
    QSet<QString> out;
    for (; !q.eof(); q.next())
        out.insert(q.field(0).asString());
    return out;
}

const QStringList kTabelasMovimento = {"TBEMPRESA",
                                       "TBORGAO",
                                       "TBFORNEC",
                                       "TBEMPENHO",
                                       "TBLIQUIDACAO",
                                       "TBESTORNOEMP",
                                       "TBESTORNOLIQ",
                                       "TBRESTOSAPG",
                                       "TBCANCEL_RESTOS",
                                       "TBLIQUIDACAO_RP",
                                       "TBCAIXA",
                                       "TBLICITACAO",
                                       "TBLICIFORNEC",
                                       "TBBENS",
                                       "TBLANCONTABIL",
                                       "TBLOADESPESAS",
                                       "TBGRUPOFOLHA",
                                       "TBNDESP",
                                       "TBACAO",
                                       "TBPROGRAMA",
                                       "TBLEIS",
                                       "TBDECRETO",
                                       "TBREMANEJAMENTO",
                                       "TBRECEITAFONTE",
                                       "TBCONCILIACAO",
                                       "TBCONFCONCILIACAO",
                                       "TBOBRA",
                                       "TBADITIVOLICI",
                                       "TBDESPESAEXERCANT",
                                       "TBMOVEXERCANT",
                                       "TBDIVIDARP",
                                       "TBLOARECEITA"};

QMap<QString, int> contagens(db::Database& banco)
{
    QMap<QString, int> out;
    for (const QString& t : kTabelasMovimento)
        out[t] = banco.value("select count(*) from " + t).asInt();
    return out;
}

int versao(db::Database& banco)
{
    return banco.value("select coalesce(CONTROLEVERSAO, 0) from TBNOTAS").asInt();
}

// The indexes of the tables whose saves number rows and sum balances.
QString indicesNumeracao(db::Database& banco)
{
    return banco
        .value("select list(trim(RDB$INDEX_NAME), ',') from (select RDB$INDEX_NAME from RDB$INDICES "
               "where RDB$RELATION_NAME in ('TBEMPENHO', 'TBESTORNOEMP', 'TBLIQUIDACAO', 'TBCAIXA') "
               "and RDB$INDEX_NAME starting with 'IDX_' order by RDB$INDEX_NAME)")
        .asString();
}

// The source of the procedure and trigger that keep each account's daily
// cash sums.
QString somasDiarias(db::Database& banco)
{
    return banco
               .value("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = "
                      "'TBCAIXA_SALDODIA_SOMAR'")
               .asString() +
           banco
               .value("select RDB$TRIGGER_SOURCE from RDB$TRIGGERS where RDB$TRIGGER_NAME = "
                      "'TBCAIXA_SALDODIA_MANTER' and RDB$TRIGGER_INACTIVE = 0")
               .asString();
}

// The source of the trigger that forgets the holder of a freed control flag.
QString gatilhoTravas(db::Database& banco)
{
    return banco.value("select RDB$TRIGGER_SOURCE from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TBNOTAS_TRAVAS_DONO'")
        .asString()
        .trimmed();
}

// The source of the trigger that takes the MSC validation's mark off a
// journal line changed by anything else.
QString gatilhoValidacaoMsc(db::Database& banco)
{
    return banco
        .value("select RDB$TRIGGER_SOURCE from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TBLANCONTABIL_MSC_VALIDADO' "
               "and RDB$TRIGGER_INACTIVE = 0")
        .asString()
        .trimmed();
}

// Columns, keys and numbering indexes of a database created at the current version.
struct EsquemaModelo {
    QMap<QString, QString> colunas;
    QSet<QString> chaves;
    QString indices;
    QString somasDiarias;
    QString gatilhoTravas;
    QString gatilhoValidacaoMsc;
};

const EsquemaModelo& esquemaModelo()
{
    static QTemporaryDir pasta;
    static const EsquemaModelo e = [] {
        db::Database modelo;
        const QString caminho = pasta.path() + "/MODELO.FDB";
        test::abrirBancoGuardado(modelo, caminho, QStringLiteral("passos-versao/modelo"),
                                 [&] { CriarBancoAno(modelo, caminho, 2021, false); });
        return EsquemaModelo{colunas(modelo),      chaves(modelo),        indicesNumeracao(modelo),
                             somasDiarias(modelo), gatilhoTravas(modelo), gatilhoValidacaoMsc(modelo)};
    }();
    return e;
}

// The database of the 2018 fixture (its scripts are part of what a kept copy answers to).
QString resumoDados()
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const char* nome : {"ano_versao0.sql", "ano_versao0_dados.sql"}) {
        QFile f(dados(nome));
        if (f.open(QIODevice::ReadOnly))
            digest.addData(f.readAll());
    }
    return QString::fromLatin1(digest.result().toHex().left(16));
}

// Runs the chain with only the steps up to `ate`.
void subirAte(db::Database& banco, int ate)
{
    const std::map<int, PassoVersao> todos = PassosVersao();
    PassosVersao().erase(PassosVersao().upper_bound(ate), PassosVersao().end());
    AtualizarVersaoBanco(banco);
    PassosVersao() = todos;
}

// The versions the tests start from: each is kept once made and the next
// one is made from it, so the steps below a version run once per build
// instead of once per test.
const int kParadas[] = {13, 75, 76, 77, 78, 80, 83, 84, 85, 86, 89, 91, 93, 94, 95, 98, 99, 102};

// The 2018 fixture as exercise `ano` (at `caminho`, connected to `banco`),
// taken by the steps up to `ate` with the scripts of the program folder,
// made from the kept database of the version before it. A database a step
// leaves short of `ate` is not kept.
void abrirNaVersao(db::Database& banco, const QString& caminho, int ano, int ate, bool reduzir)
{
    const QString chave = QStringLiteral("passos-versao/%1/%2/%3/%4")
                              .arg(ano)
                              .arg(ate)
                              .arg(ate > 0 && reduzir ? 1 : 0)
                              .arg(resumoDados());
    test::abrirBancoGuardado(banco, caminho, chave, [&] {
        if (ate == 0) {
            criarBancoVersao0(banco, caminho, 2018);
            AjustarControleAno(banco, ano);
            return;
        }
        int antes = 0;
        for (int p : kParadas)
            if (p < ate)
                antes = p;
        abrirNaVersao(banco, caminho, ano, antes, reduzir);
        subirAte(banco, ate);
        if (versao(banco) != ate)
            throw std::runtime_error("the steps stopped at version " + std::to_string(versao(banco)));
    });
}

// The version a test starts from.
struct Versao {
    int numero;
};

struct Ambiente {
    test::ScriptedInteraction ui;
    test::TempProgramFolder pasta;
    db::Database banco;
    explicit Ambiente(int ano, bool reduzir = true) : Ambiente(ano, Versao{0}, reduzir) {}
    // At `v`, as the steps up to it leave the fixture.
    Ambiente(int ano, Versao v, bool reduzir = true)
    {
        instalarScripts(pasta, reduzir);
        ContextoTrabalho& c = ctx();
        c.AnoExercicio = QString::number(ano);
        c.CompetenciaAtual = QStringLiteral("03") + QString::number(ano);
        c.NomeUnidadeTrabalho = QStringLiteral("07-MUNICIPIO");
        c.CpfOperador = QStringLiteral("52998224725");
        abrirNaVersao(banco, pasta.path() + "DBKVEL.FDB", ano, v.numero, reduzir);
        ui.clear();
    }
};

} // namespace

// The whole way with the shipped reference scripts, for a 2021 database.
TEST(PassosVersao, Version0ReachesTheCurrentLayoutKeepingEveryRow)
{
    Ambiente a(2021, false);
    EXPECT_EQ(versao(a.banco), 0);
    const QMap<QString, int> antes = contagens(a.banco);

    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    std::printf("upgrade 0 -> 74 with the full reference scripts: %lld ms\n",
                static_cast<long long>(relogio.elapsed()));
    EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);

    const auto& esperadas = esquemaModelo().colunas;
    const auto reais = colunas(a.banco);
    for (auto c = esperadas.cbegin(); c != esperadas.cend(); ++c)
        EXPECT_EQ(reais.value(c.key(), "missing").toStdString(), c.value().toStdString()) << c.key().toStdString();
    for (auto c = reais.cbegin(); c != reais.cend(); ++c)
        EXPECT_TRUE(esperadas.contains(c.key())) << "column not in the model: " << c.key().toStdString();
    const auto& chavesModelo = esquemaModelo().chaves;
    const auto chavesReais = chaves(a.banco);
    for (const QString& k : chavesModelo)
        EXPECT_TRUE(chavesReais.contains(k)) << "key missing: " << k.toStdString();
    for (const QString& k : chavesReais)
        EXPECT_TRUE(chavesModelo.contains(k)) << "key not in the model: " << k.toStdString();

    QMap<QString, int> esperado = antes;
    esperado["TBLIQUIDACAO_RP"] += 1; // the adjustment liquidation
    EXPECT_EQ(contagens(a.banco), esperado);
    EXPECT_GT(a.banco.value("select count(*) from TBCONTABIL_PCASP").asInt(), 5000);
    EXPECT_EQ(a.banco.value("select count(*) from TBRECEITA_STNTCE where ANO = '2021'").asInt(),
              a.banco.value("select count(*) from TBRECEITA_STNTCE").asInt());
}

// Step to 1: revenue accounts fill the gap at 3, then follow the highest code.
TEST(PassosVersao, Step1RebuildsRevenueAccountsAndEventReferences)
{
    Ambiente a(2018);
    ASSERT_TRUE(PassosVersao().at(1)(a.banco));
    EXPECT_EQ(versao(a.banco), 2);

    db::Query q(a.banco);
    q.setSql("select CODIGO, NREC, COD_EXERCANT, CONTABIL_PCASP from TBPCONTAS where TIPOCONTA = '2' order by CODIGO");
    q.open();
    QStringList contas;
    for (; !q.eof(); q.next())
        contas << q.field("CODIGO").asString() + ":" + q.field("NREC").asString().trimmed();
    EXPECT_EQ(contas, QStringList({"3:1112500100", "5:1113034100", "6:1721010200"}));
    EXPECT_EQ(a.banco.value("select count(*) from TBRETENCAO_UG").asInt(), 0);
    EXPECT_EQ(a.banco.value("select count(*) from TBTPPAGO").asInt(), 0);

    // 244 -> 246 -> 245; 245 -> 247 deleted with the old 247; 246 -> 245; 1230 -> 1240.
    q.setSql("select CODIGO, REFERENCIA from TBEVENTO_CONTABIL where CODIGO between 300 and 304 order by CODIGO");
    q.open();
    QStringList regras;
    for (; !q.eof(); q.next())
        regras << q.field(0).asString() + ":" + q.field(1).asString();
    EXPECT_EQ(regras, QStringList({"300:245", "302:245", "304:1240"}));

    // Linked to the STN list: a revenue by its first eight digits, a deduction by the eight after the '9'.
    EXPECT_EQ(a.banco.value("select CODIGOSTN from TBRECEITA where CODIGO = '1112500100'").asString(), "11125001");
    EXPECT_EQ(a.banco.value("select CODIGOSTN from TBRECEITA where CODIGO = '9111250010'").asString(), "11125001");
    EXPECT_EQ(a.banco.value("select count(*) from TBRECEITAEXERCANT").asInt(), 0);
}

TEST(PassosVersao, Step4LiquidatesWhatWasPaidBeyondTheLiquidations)
{
    Ambiente a(2018);
    for (int alvo : {1, 3, 4})
        ASSERT_TRUE(PassosVersao().at(alvo)(a.banco)) << alvo;
    db::Query q(a.banco);
    q.setSql("select EMPENHO, ANO, VALOR, DATA, MMAA, OPERADOR, CODIGO from TBLIQUIDACAO_RP where OPERADOR = 'AJUSTE'");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("EMPENHO").asInt(), 10);
    EXPECT_EQ(q.field("VALOR").asCurrency(), Currency::fromUnits(40));
    EXPECT_EQ(q.field("DATA").asDate(), QDate(2018, 3, 2));
    EXPECT_EQ(q.field("MMAA").asString(), "032018");
    EXPECT_EQ(q.field("CODIGO").asInt(), 3);
}

// Every exercise year takes its own branches and ends with the model's columns.
class PassosVersaoAno : public ::testing::TestWithParam<int> {};

TEST_P(PassosVersaoAno, ReachesTheCurrentVersion)
{
    const int ano = GetParam();
    Ambiente a(ano);
    ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);
    EXPECT_EQ(colunas(a.banco), esquemaModelo().colunas);
    // Three-character sub-elements after the steps to 34 and 35.
    EXPECT_EQ(a.banco.value("select SUBELEMENTO from TBEMPENHO where NEMP = 1").asString(), "001");
    // Existing cash rows numbered below the generator's new start.
    EXPECT_EQ(a.banco.value("select count(*) from TBCAIXA where ID between 1 and 89999").asInt(), 4);
    EXPECT_EQ(a.banco.value("select gen_id(GEN_SEQ_CAIXA, 0) from RDB$DATABASE").asInt(), 90000);
}

INSTANTIATE_TEST_SUITE_P(Exercicios, PassosVersaoAno, ::testing::Values(2018, 2019, 2020));

// A database left at a later version (a build that knew fewer steps) goes on
// from there at the next start.
struct Retrato {
    int versao;
    int ano;
};

class PassosVersaoRetrato : public ::testing::TestWithParam<Retrato> {};

TEST_P(PassosVersaoRetrato, ContinuesFromTheVersionItHas)
{
    const Retrato r = GetParam();
    Ambiente a(r.ano);
    const QMap<QString, int> antes = contagens(a.banco);
    const std::map<int, PassoVersao> todos = PassosVersao();
    PassosVersao().erase(PassosVersao().upper_bound(r.versao), PassosVersao().end());
    const bool parcial = AtualizarVersaoBanco(a.banco);
    PassosVersao() = todos;
    EXPECT_FALSE(parcial);
    ASSERT_EQ(versao(a.banco), r.versao);

    a.ui.clear();
    ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);
    QMap<QString, int> esperado = antes;
    esperado["TBLIQUIDACAO_RP"] += 1;
    EXPECT_EQ(contagens(a.banco), esperado);
    EXPECT_EQ(colunas(a.banco), esquemaModelo().colunas);
}

INSTANTIATE_TEST_SUITE_P(Versoes, PassosVersaoRetrato,
                         ::testing::Values(Retrato{15, 2019}, Retrato{33, 2020}, Retrato{59, 2021}),
                         [](const ::testing::TestParamInfo<Retrato>& i) {
                             return "V" + std::to_string(i.param.versao) + "_" + std::to_string(i.param.ano);
                         });

// Runs the chain with only the steps up to `ate`: the database stops there.
void atualizarAte(Ambiente& a, int ate)
{
    subirAte(a.banco, ate);
    ASSERT_EQ(versao(a.banco), ate) << a.ui.messages().join("\n").toStdString();
    a.ui.clear();
}

// A year whose cash rows pass the generator's usual start (a large city's
// year) is numbered all the same: every row a distinct ID, and a row saved
// afterwards continues past the highest.
TEST(PassosVersao, Step14NumbersAYearOfAnySize)
{
    Ambiente a(2018, Versao{13});
    const int total = 90005;
    a.banco.executeRaw(QStringLiteral(R"(
execute block as
declare n integer;
begin
  -- A year of 2018 kept no daily sums: the rows go in without them.
  n = rdb$set_context('USER_TRANSACTION', 'TBCAIXA_SALDODIA_ADIADO', 1);
  n = (select max(CODIGO) from TBCAIXA);
  while (n < %1) do
  begin
    n = n + 1;
    insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, HISTORICO, RETENCAO, MMAA,
                         DATACAD, OPERADOR, TPPAGO, FT_EXERCICIO)
    values (:n, :n, 1, 1, '2018-03-01', 5, 1, 2, 'RECEITA', 'N', '032018', '2018-03-01', 'IMPO', '001', 1);
  end
end)")
                           .arg(total));
    ASSERT_EQ(a.banco.value("select count(*) from TBCAIXA").asInt(), total);
    atualizarAte(a, 14);
    EXPECT_EQ(a.banco.value("select count(distinct ID) from TBCAIXA where ID > 0").asInt(), total);
    EXPECT_EQ(a.banco.value("select max(ID) from TBCAIXA").asInt(), total);
    EXPECT_EQ(a.banco.value("select gen_id(GEN_SEQ_CAIXA, 0) from RDB$DATABASE").asInt(), total);
    a.banco.execute("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, HISTORICO, "
                    "RETENCAO, MMAA, DATACAD, OPERADOR, TPPAGO) values (999999, 999999, 1, 1, '2018-03-01', 5, 1, 2, "
                    "'NOVO', 'N', '032018', '2018-03-01', 'IMPO', '001')");
    EXPECT_EQ(a.banco.value("select ID from TBCAIXA where CODIGO = 999999").asInt(), total + 1);
}

// Reconciliation items carried over before the step remembered no source:
// each is tied to an equal item of its month before, one source for one
// copy, so that what was carried is not offered again and the rest is.
TEST(PassosVersao, Step93TiesEarlierCopiesToTheirSources)
{
    Ambiente a(2021, Versao{91});
    a.banco.execute("delete from TBCONCILIACAO");
    const struct {
        int codigo;
        const char *mmaa, *cheque, *tipo, *documento;
        int centavos;
    } itens[] = {
        {10, "022021", nullptr, "3", "2021-02-15", 1250}, // two equal fees
        {11, "022021", nullptr, "3", "2021-02-15", 1250},  {12, "022021", "000050", "5", "2021-02-10", 5000},
        {13, "022021", "000051", "1", "2021-02-28", 0},    // a marker: never a source
        {20, "032021", nullptr, "3", "2021-02-15", 1250},  // one fee carried
        {21, "032021", "000050", "5", "2021-02-10", 5000}, // the cheque carried
        {22, "032021", "000051", "1", "2021-02-28", 0},    // a marker of March
        {23, "032021", "000052", "5", "2021-03-05", 7000}, // typed in March
        {30, "042021", "000050", "5", "2021-02-10", 5000}, // carried again into April
    };
    for (const auto& i : itens)
        a.banco.execute("insert into TBCONCILIACAO (CODIGO, PCONTAS, CHEQUE, TIPO, DESCRICAO, DTCONCILIACAO, VALOR, "
                        "MMAA, DTDOCUMENTO, DATACAD, OPERADOR) values (:c, 1, :cheque, :tipo, 'ITEM', '2021-04-30', "
                        ":valor, :mmaa, :doc, '2021-04-30', 'IMPO')",
                        {{"c", i.codigo},
                         {"cheque", i.cheque ? db::Value(QString::fromLatin1(i.cheque)) : db::Value()},
                         {"tipo", i.tipo},
                         {"valor", Currency::fromScaled(i.centavos, 2)},
                         {"mmaa", i.mmaa},
                         {"doc", QDate::fromString(QString::fromLatin1(i.documento), Qt::ISODate)}});

    ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);
    db::Query q(a.banco);
    q.setSql("select CODIGO, coalesce(CODIGO_ORIGEM, 0) from TBCONCILIACAO order by CODIGO");
    q.open();
    QStringList origens;
    for (; !q.eof(); q.next())
        origens << q.field(0).asString() + ":" + q.field(1).asString();
    EXPECT_EQ(origens, QStringList({"10:0", "11:0", "12:0", "13:0", "20:10", "21:12", "22:0", "23:0", "30:21"}));
}

// Commitments whose work or asset was deleted before the delete looked for
// them: the step names each one and changes nothing.
TEST(PassosVersao, Step94NamesTheCommitmentsWhoseWorkOrAssetIsMissing)
{
    Ambiente a(2021, Versao{93});
    a.banco.execute("insert into TBOBRA (NUMERO, DTCADASTRO, DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA, FONTEREC, "
                    "SITUACAO, PRAZOCONC, MMAA, DATACAD, INCORPORA, OPERADOR) values ('99012021', '2021-01-04', "
                    "'PAVIMENTACAO', 'CENTRO', '15', '1', '1', '1', '122021', '012021', '2021-01-04', 'S', 'IMPO')");
    a.banco.execute("insert into TBBENS (CODIGO, DESCRICAO, LOTACAO, DTAQUISICAO, TIPO, MMAA, VALOR, DATACAD, "
                    "INCORPORA, OPERADOR) values (9901, 'MESA', 'SALA', '2021-01-05', '1', '012021', 10, "
                    "'2021-01-05', 'S', 'IMPO')");
    const struct {
        int nemp;
        const char *ndesp, *sub, *obra;
        int bem;
    } empenhos[] = {
        {9000001, "4490510000", "001", "99012021", 0}, // its work is there
        {9000002, "4490510000", "001", "99022021", 0}, // deleted
        {9000003, "4490520000", "001", nullptr, 9901}, // its asset is there
        {9000004, "4490520000", "001", nullptr, 9907}, // deleted
        {9000005, "3390390000", "044", nullptr, 0},    // a work's service naming none
        {9000006, "3390300000", "001", nullptr, 0},    // consumables: nothing to name
    };
    for (const auto& e : empenhos)
        a.banco.execute(
            "insert into TBEMPENHO (NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
            "TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, NUMEROOBRA, BENS, NUMEROBENS, MMAA, "
            "DATACAD, ANOLOA, OPERADOR) values (:n, '2021-02-01', '02001', '15', '451', '0002', '1001', :ndesp, '001', "
            ":sub, 2, 1, '1', 'N', 100, 0, :temObra, :obra, :temBem, :bem, '022021', '2021-02-01', '2021', 'IMPO')",
            {{"n", e.nemp},
             {"ndesp", e.ndesp},
             {"sub", e.sub},
             {"temObra", e.obra ? "S" : "N"},
             {"obra", e.obra ? db::Value(QString::fromLatin1(e.obra)) : db::Value()},
             {"temBem", e.bem ? "S" : "N"},
             {"bem", e.bem ? db::Value(e.bem) : db::Value()}});
    const auto contar = [&](const char* tabela) {
        return a.banco.value(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).asInt();
    };
    const int empenhosAntes = contar("TBEMPENHO"), obrasAntes = contar("TBOBRA"), bensAntes = contar("TBBENS");

    ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);
    ASSERT_EQ(a.ui.messages().size(), 1);
    QStringList linhas = a.ui.messages().front().split(u'\r');
    EXPECT_EQ(linhas.takeFirst(), versoes::kMsgEmpenhosSemObraOuBem);
    QStringList nossas;
    for (const QString& l : linhas)
        if (l.startsWith(QStringLiteral("Empenho 90000")))
            nossas << l;
    EXPECT_EQ(nossas,
              QStringList({"Empenho 9000002: obra 99022021 não cadastrada", "Empenho 9000004: bem 9907 não cadastrado",
                           "Empenho 9000005: nenhuma obra informada"}));
    EXPECT_EQ(contar("TBEMPENHO"), empenhosAntes);
    EXPECT_EQ(contar("TBOBRA"), obrasAntes);
    EXPECT_EQ(contar("TBBENS"), bensAntes);
}

// A year kept before may hold commitments whose element the journal books
// against a consolidated debt with none named: the step names each, with its
// element, and changes nothing.
TEST(PassosVersao, Step98NamesTheCommitmentsWithoutTheirDebt)
{
    Ambiente a(2021, Versao{95});
    const struct {
        int nemp;
        const char *ndesp, *stn;
    } empenhos[] = {
        {9000001, "4690750000", "00"}, // an amortisation
        {9000002, "4690710000", "00"}, // principal of the contractual debt
        {9000003, "3390910000", "05"}, // a judgment that is no debt
        {9000004, "3390910000", "01"}, // a judgment of a court order
        {9000005, "3390390000", "01"}, // services: nothing to name
        {9000006, "4671750000", "00"}, // a consortium's share: nothing to name
    };
    for (const auto& e : empenhos)
        a.banco.execute(
            "insert into TBEMPENHO (NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
            "SUBELEMENTO_STN, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, DATACAD, "
            "ANOLOA, OPERADOR) values (:n, '2021-02-01', '02001', '15', '451', '0002', '1001', :ndesp, '001', '001', "
            ":stn, 2, 1, '1', 'N', 100, 0, 'N', 'N', '022021', '2021-02-01', '2021', 'IMPO')",
            {{"n", e.nemp}, {"ndesp", e.ndesp}, {"stn", e.stn}});
    const int antes = a.banco.value(QStringLiteral("select count(*) from TBEMPENHO")).asInt();

    ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);
    ASSERT_EQ(a.ui.messages().size(), 1);
    QStringList linhas = a.ui.messages().front().split(u'\r');
    EXPECT_EQ(linhas.takeFirst(), versoes::kMsgEmpenhosSemDivida);
    QStringList nossas;
    for (const QString& l : linhas)
        if (l.startsWith(QStringLiteral("Empenho 90000")))
            nossas << l;
    EXPECT_EQ(nossas, QStringList({"Empenho 9000001 (elemento 75): nenhuma dívida informada",
                                   "Empenho 9000002 (elemento 71): nenhuma dívida informada",
                                   "Empenho 9000004 (elemento 91): nenhuma dívida informada"}));
    EXPECT_EQ(a.banco.value(QStringLiteral("select count(*) from TBEMPENHO")).asInt(), antes);
}

// From 2021 the journal opens the processed restos from their register: a
// year kept before may hold an opening row of a restos a pagar account
// against the net equity, which booked that liability twice. The step
// removes exactly those rows, in a year from 2021 whose register holds
// processed restos, and names them; every other row and year stays.
TEST(PassosVersao, Step99RemovesTheSecondOpeningOfTheRestosLiability)
{
    struct Linha {
        int codigo, codconta, chave, rd, oe;
        const char* oque;
        bool sai; // in a 2021 whose register holds processed restos
    };
    // 9901 restos of the previous year, 9902 of other years, 9903 the
    // net-equity converter, 9904 a retention, 9905 a bank account.
    const Linha linhas[] = {
        {99101, 9903, 9901, 0, 0, "restos credited against the converter", true},
        {99102, 9901, 9903, 0, 0, "restos debited against the converter", true},
        {99103, 9903, 9902, 0, 0, "restos of other years", true},
        {99104, 9903, 9904, 0, 0, "a retention's opening", false},
        {99105, 9905, 9901, 0, 0, "restos credited against a bank account", false},
        {99108, 9901, 9905, 0, 0, "restos debited against a bank account", false},
        {99106, 9905, 9901, 2, 2, "a restos payment", false},
        {99107, 9903, 9901, 4, 6, "a manual entry", false},
    };
    Ambiente a(2021, Versao{98});
    const struct {
        int codigo;
        const char *pcasp, *tipo;
        int extra;
        const char* anoRp;
    } contas[] = {{9901, "213110199", "6", 4, "2020"},
                  {9902, "211110101", "6", 5, "2019"},
                  {9903, "237110200", "7", 0, nullptr},
                  {9904, "218810108", "5", 1, nullptr},
                  {9905, "111110200", "1", 0, nullptr}};
    for (const auto& c : contas)
        a.banco.execute("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                        "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, "
                        "CONTABIL_PCASP, ANO_RP) values (:c, :cod, 'CONTA', 'S', :extra, '1', '1', :tipo, 0, "
                        "'2021-01-04', '0', '012021', 0, '52998224725', :c, :pcasp, :anorp)",
                        {{"c", c.codigo},
                         {"cod", QString::number(c.codigo).rightJustified(11, u'0')},
                         {"extra", c.extra},
                         {"tipo", c.tipo},
                         {"pcasp", c.pcasp},
                         {"anorp", c.anoRp ? db::Value(c.anoRp) : db::Value()}});
    a.banco.execute("insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                    "SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, OPERADOR, "
                    "VALOR_EMP, VALOR_LIQ_ANT, VALOR_RP_P, VALOR_RP_NP) values (1, '2020', '02001', '04', '122', "
                    "'0001', '2001', '3390300000', '001', '001', '2020-06-01', '12345678000199', 'resto', '2', '7', "
                    "'1', '012021', '2021-01-04', '52998224725', 150.00, 100.00, 100.00, 50.00)");
    const QString kRegistro = "select count(*) || '/' || sum(VALOR_RP_P) || '/' || sum(VALOR_RP_NP) from TBRESTOSAPG";
    const QString registroAntes = a.banco.value(kRegistro).asString();

    // The same rows in a 2021 whose register holds processed restos, in a
    // 2020 (the journal opens no restos from the register before 2021), and
    // in a 2021 whose register holds only unprocessed ones.
    struct Caso {
        int ano;
        bool processados, remove;
    };
    for (const Caso& caso : {Caso{2021, true, true}, Caso{2020, true, false}, Caso{2021, false, false}}) {
        SCOPED_TRACE(caso.ano);
        SCOPED_TRACE(caso.processados);
        a.banco.execute("delete from TBCAIXA where CODIGO between 99101 and 99108");
        a.banco.execute("update TBNOTAS set AA = :aa, CONTROLEVERSAO = 98", {{"aa", QString::number(caso.ano)}});
        if (!caso.processados)
            a.banco.execute("update TBRESTOSAPG set VALOR_RP_P = 0");
        for (const Linha& l : linhas)
            a.banco.execute("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, "
                            "HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, TPPAGO, FT_EXERCICIO) values (:c, :chave, "
                            ":codconta, 2, :data, 1234.56, :rd, :oe, :h, 'N', :mmaa, :data, 'IMPO', '001', 2)",
                            {{"c", l.codigo},
                             {"chave", l.chave},
                             {"codconta", l.codconta},
                             {"data", QDate(caso.ano, 1, 1)},
                             {"rd", l.rd},
                             {"oe", l.oe},
                             {"h", QString::fromLatin1(l.oque)},
                             {"mmaa", "01" + QString::number(caso.ano)}});
        const int outras = a.banco.value("select count(*) from TBCAIXA where CODIGO < 99101").asInt();
        a.ui.clear();

        ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
        EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);
        QStringList saidas;
        for (const Linha& l : linhas) {
            const bool sai = caso.remove && l.sai;
            EXPECT_EQ(a.banco.value("select count(*) from TBCAIXA where CODIGO = :c", {{"c", l.codigo}}).asInt(),
                      sai ? 0 : 1)
                << l.oque;
            if (sai)
                saidas << QStringLiteral("Controle %1: débito %2, crédito %3, R$ 1.234,56")
                              .arg(l.codigo)
                              .arg(l.codconta)
                              .arg(l.chave);
        }
        EXPECT_EQ(a.banco.value("select count(*) from TBCAIXA where CODIGO < 99101").asInt(), outras);
        if (saidas.isEmpty()) {
            EXPECT_TRUE(a.ui.messages().isEmpty()) << a.ui.messages().join("\n").toStdString();
        } else {
            ASSERT_EQ(a.ui.messages().size(), 1);
            EXPECT_EQ(a.ui.messages().front(), versoes::kMsgAberturasRestosRemovidas + u'\r' + saidas.join(u'\r'));
        }
        if (caso.processados)
            EXPECT_EQ(a.banco.value(kRegistro).asString(), registroAntes); // the register is not touched
    }
}

// A year kept before read the employer's RPPS contribution (1218.03) as the
// retired servants' and the military servants' (1218.02) as the employer's:
// the shipped rules read as the RPPS annexes do; a rule the user made stays.
TEST(PassosVersao, Step95ReadsTheRppsContributionsAsTheAnnexesDo)
{
    Ambiente a(2021, Versao{94});
    a.banco.execute("delete from TBEVENTO_CONTABIL where CODIGO in (1153, 1154, 9153) or (EVENTO = 2 and "
                    "REFERENCIA in ('1218021', '1218031', '1218012'))");
    const char* const inserir =
        "insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, "
        "OPERADOR) values (:c, 2, '111110200', :cred, :ref, :padrao, '2018-01-01', 'IMPO')";
    // As the years before this build were shipped, and a user's own rule.
    a.banco.execute(inserir, {{"c", 1153}, {"cred", "421120101"}, {"ref", "1218021"}, {"padrao", "S"}});
    a.banco.execute(inserir, {{"c", 1154}, {"cred", "421110202"}, {"ref", "1218031"}, {"padrao", "S"}});
    a.banco.execute(inserir, {{"c", 9153}, {"cred", "421119900"}, {"ref", "1218041"}, {"padrao", "N"}});

    ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);
    db::Query q(a.banco);
    q.setSql("select CODIGO, REFERENCIA, CONTA_CRED from TBEVENTO_CONTABIL where CODIGO in (1153, 1154, 9153) "
             "order by CODIGO");
    q.open();
    QStringList regras;
    for (; !q.eof(); q.next())
        regras << q.field(0).asString() + ":" + q.field(1).asString().trimmed() + ":" + q.field(2).asString().trimmed();
    EXPECT_EQ(regras, QStringList({"1153:1218031:421120101", "1154:1218012:421110202", "9153:1218041:421119900"}));
    // Run again (a step may): nothing moves.
    a.banco.execute("update TBNOTAS set CONTROLEVERSAO = 94");
    ASSERT_TRUE(AtualizarVersaoBanco(a.banco));
    EXPECT_EQ(a.banco
                  .value("select count(*) from TBEVENTO_CONTABIL where EVENTO = 2 and REFERENCIA in "
                         "('1218021', '1218031', '1218012')")
                  .asInt(),
              2);
}

// A past year keyed after its December: the accounts registered then are
// moved into the year (the day of their first cash movement, or the year's
// first day); an account registered inside the year, or before it, stays.
TEST(PassosVersao, Step97MovesTheAccountsRegisteredAfterTheYearIntoIt)
{
    Ambiente a(2021, Versao{95});
    ASSERT_EQ(a.banco.value("select AA from TBNOTAS").asString().trimmed(), "2021");
    // Accounts no cash row names; the first gets its movements here (one of
    // the year before, which does not count).
    const auto semCaixa = [&](const QString& fora) {
        return a.banco
            .value("select min(CODIGO) from TBPCONTAS where CODIGO not in (select CODCONTA from TBCAIXA) and "
                   "CODIGO not in (" +
                   fora + ")")
            .asInt();
    };
    const int movida = semCaixa("-1");
    const int semMovimento = semCaixa(QString::number(movida));
    const int dentro = semCaixa(QString::number(movida) + "," + QString::number(semMovimento));
    const int antes =
        semCaixa(QString::number(movida) + "," + QString::number(semMovimento) + "," + QString::number(dentro));
    ASSERT_GT(antes, 0);
    int codigo = 990000;
    for (const QDate& d : {QDate(2021, 5, 2), QDate(2020, 12, 30), QDate(2021, 3, 15)}) {
        ++codigo;
        a.banco.execute("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, "
                        "HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, TPPAGO) values (:n, :n, :c, 1, :d, 5, 1, 2, "
                        "'RECEITA', 'N', :m, :d, 'IMPO', '001')",
                        {{"n", codigo}, {"c", movida}, {"d", d}, {"m", d.toString("MMyyyy")}});
    }
    const QDate primeiroMovimento(2021, 3, 15);
    const char* const carimbar = "update TBPCONTAS set DATACAD = :d, MMAA = :m where CODIGO = :c";
    struct Caso {
        int conta;
        QDate datacad;
        const char* mmaa;
        QDate esperada;
        const char* mmaaEsperado;
    };
    const Caso casos[] = {
        {movida, QDate(2026, 3, 10), "032026", primeiroMovimento, nullptr},
        {semMovimento, QDate(2022, 1, 20), "012022", QDate(2021, 1, 1), "012021"},
        {dentro, QDate(2021, 6, 10), "062021", QDate(2021, 6, 10), "062021"},
        {antes, QDate(2020, 12, 20), "122020", QDate(2020, 12, 20), "122020"},
    };
    for (const Caso& c : casos)
        a.banco.execute(carimbar, {{"d", c.datacad}, {"m", c.mmaa}, {"c", c.conta}});

    ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        EXPECT_EQ(a.banco.value("select DATACAD from TBPCONTAS where CODIGO = :c", {{"c", c.conta}}).asDate(),
                  c.esperada);
        const QString mmaa =
            c.mmaaEsperado ? QString::fromLatin1(c.mmaaEsperado) : primeiroMovimento.toString("MMyyyy");
        EXPECT_EQ(a.banco.value("select MMAA from TBPCONTAS where CODIGO = :c", {{"c", c.conta}}).asString(), mmaa);
    }
    // No account of the year is left registered after it.
    EXPECT_EQ(a.banco
                  .value("select count(*) from TBPCONTAS where DATACAD > '2021-12-31' or "
                         "substring(MMAA from 3 for 4) > '2021'")
                  .asInt(),
              0);
}

// Fonte 540 still used by movement rows survives as 999.
TEST(PassosVersao, Step68KeepsAReferencedFonteAs999)
{
    Ambiente a(2021, Versao{kVersaoAtualSchema});
    ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    EXPECT_EQ(a.banco.value("select count(*) from TBFONTE where CODIGO = '540' and VERSAO = 2").asInt(), 0);
    EXPECT_EQ(a.banco.value("select count(*) from TBFONTE where CODIGO = '999' and VERSAO = 2").asInt(), 1);
    EXPECT_EQ(a.banco.value("select ESPECIALIDADE from TBLOADESPESAS where CONTROLE = '000002'").asInt(), 1);
}

// A rule whose account the 2021 chart lacks stops the step to 60 after its
// reloads: the version stays, the rows stay, and once the rule is mended
// the next start completes.
TEST(PassosVersao, AFailedStepResumesAtTheNextStart)
{
    Ambiente a(2021);
    a.banco.execute("insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, NATUREZA, ANO_CRIACAO, "
                    "FEDERACAO) values ('199999999', 'CONTA EXTINTA', 'X', 'S', 'D', '2018', 'N')");
    a.banco.execute(
        "insert into TBEVENTO_CONTABIL (CODIGO, EVENTO, CONTA_DEB, CONTA_CRED, REFERENCIA, PADRAO, DATACAD, "
        "OPERADOR) values (400, 5, '199999999', '111110200', '1', 'N', '2018-01-01', 'IMPO')");
    const QMap<QString, int> antes = contagens(a.banco);

    EXPECT_FALSE(AtualizarVersaoBanco(a.banco));
    EXPECT_EQ(versao(a.banco), 59);
    ASSERT_FALSE(a.ui.messages().isEmpty());
    EXPECT_TRUE(a.ui.messages().back().startsWith("Não foi possível atualizar o banco de dados para a versão 60.\r"))
        << a.ui.messages().back().toStdString();
    EXPECT_EQ(a.banco.value("select CONTA_DEB from TBEVENTO_CONTABIL where CODIGO = 400").asString(), "199999999");
    QMap<QString, int> esperado = antes;
    esperado["TBLIQUIDACAO_RP"] += 1;
    EXPECT_EQ(contagens(a.banco), esperado);

    a.banco.execute("update TBEVENTO_CONTABIL set CONTA_DEB = '111110200' where CODIGO = 400");
    EXPECT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);
    EXPECT_EQ(contagens(a.banco), esperado);
}

// A second workstation waits for the first one's upgrade to end.
TEST(PassosVersao, ASecondWorkstationWaitsForTheFirst)
{
    test::TempProgramFolder pasta;
    const QString caminho = pasta.path() + "DBKVEL.FDB";
    {
        db::Database criador;
        CriarBancoAno(criador, caminho, 2021, false);
        criador.execute("update TBNOTAS set CONTROLEVERSAO = 73");
    }
    // The waiting workstation connected first: asking first is what counts.
    db::Database segunda;
    segunda.connect(caminho);
    db::Database primeira;
    primeira.connect(caminho);

    auto trava = std::make_unique<TravaAtualizacao>(primeira);
    ASSERT_TRUE(trava->tomada());
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a later request time
    std::atomic<bool> tomouSegunda{false};
    std::thread outra([&] {
        TravaAtualizacao t(segunda);
        tomouSegunda = t.tomada();
    });
    // The second has asked (its mark is seen) and waits for the first.
    EXPECT_TRUE(test::esperarNoBanco(primeira, QStringLiteral("select count(*) from MON$CONTEXT_VARIABLES where "
                                                              "MON$VARIABLE_NAME = 'TAVRIN_ATUALIZACAO' and "
                                                              "MON$ATTACHMENT_ID <> current_connection")));
    EXPECT_FALSE(tomouSegunda.load());
    trava.reset();
    outra.join();
    EXPECT_TRUE(tomouSegunda.load());
}

// Without the wait (a user who cannot see other connections), a second
// workstation on the same step gives way to the one that wrote the version.
TEST(PassosVersao, AStepAnotherWorkstationIsWritingGivesWay)
{
    test::ScriptedInteraction ui;
    test::TempProgramFolder pasta;
    const QString caminho = pasta.path() + "DBKVEL.FDB";
    {
        db::Database criador;
        CriarBancoAno(criador, caminho, 2021, false);
        criador.execute("update TBNOTAS set CONTROLEVERSAO = 73");
    }
    db::Database primeira;
    primeira.connect(caminho);
    db::Database segunda;
    segunda.connect(caminho);

    auto escrevendo = std::make_unique<db::Transaction>(primeira);
    primeira.execute("update TBNOTAS set CONTROLEVERSAO = 74", {}, escrevendo.get());
    std::atomic<int> resultado{-1};
    std::thread outra([&] { resultado = ExecutarPassoVersao(segunda, 74) ? 1 : 0; });
    // Waiting on the control row.
    EXPECT_TRUE(test::esperarOutraConexao(primeira, QStringLiteral("update TBNOTAS set CONTROLEVERSAO")));
    EXPECT_EQ(resultado.load(), -1);
    escrevendo->commit();
    outra.join();
    EXPECT_EQ(resultado.load(), 1);
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_EQ(versao(segunda), 74);
}

// A liquidation parcel stored twice before the key becomes the commitment's
// next parcel, and the key then refuses a repeated parcel.
TEST(PassosVersao, Step76RenumbersARepeatedLiquidationParcel)
{
    Ambiente a(2021, Versao{75});
    ASSERT_EQ(versao(a.banco), 75);
    ASSERT_GT(a.banco.value("select count(*) from TBLIQUIDACAO_RP").asInt(), 0);
    const char* copia = "insert into TBLIQUIDACAO_RP (CODIGO, PARCELA, EMPENHO, ANO, DATA, VALOR, MMAA, OPERADOR, "
                        "DATACAD) select first 1 (select max(CODIGO) + 1 from TBLIQUIDACAO_RP), PARCELA, EMPENHO, ANO, "
                        "DATA, VALOR, MMAA, OPERADOR, DATACAD from TBLIQUIDACAO_RP order by CODIGO";
    a.banco.execute(copia);
    const int codigo = a.banco.value("select max(CODIGO) from TBLIQUIDACAO_RP").asInt();

    ASSERT_TRUE(PassosVersao().at(76)(a.banco));
    EXPECT_EQ(versao(a.banco), 76);
    EXPECT_EQ(a.banco
                  .value("select count(*) from (select EMPENHO from TBLIQUIDACAO_RP group by EMPENHO, ANO, PARCELA "
                         "having count(*) > 1)")
                  .asInt(),
              0);
    EXPECT_EQ(
        a.banco.value(QStringLiteral("select PARCELA from TBLIQUIDACAO_RP where CODIGO = %1").arg(codigo)).asInt(),
        a.banco
            .value(QStringLiteral("select max(PARCELA) from TBLIQUIDACAO_RP where EMPENHO = (select EMPENHO from "
                                  "TBLIQUIDACAO_RP where CODIGO = %1)")
                       .arg(codigo))
            .asInt());
    EXPECT_THROW(a.banco.execute(copia), db::DbError);
}

// The multiple-commitment marker arrives empty on the commitments stored
// before it, and the columns then match the model database's.
TEST(PassosVersao, Step77AddsTheMultipleCommitmentMarker)
{
    Ambiente a(2021, Versao{76});
    ASSERT_EQ(versao(a.banco), 76);
    ASSERT_FALSE(colunas(a.banco).contains("TBEMPENHO.LOTE_MULTIPLO"));
    const int empenhos = a.banco.value("select count(*) from TBEMPENHO").asInt();
    ASSERT_GT(empenhos, 0);

    ASSERT_TRUE(PassosVersao().at(77)(a.banco));
    EXPECT_EQ(versao(a.banco), 77);
    EXPECT_EQ(a.banco.value("select count(*) from TBEMPENHO where LOTE_MULTIPLO is null").asInt(), empenhos);
    // The commitments' columns are the model's (later steps add to other tables).
    const auto deEmpenhos = [](QMap<QString, QString> c) {
        c.removeIf([](const auto& coluna) { return !coluna.key().startsWith("TBEMPENHO."); });
        return c;
    };
    EXPECT_EQ(deEmpenhos(colunas(a.banco)), deEmpenhos(esquemaModelo().colunas));
}

// The numbering and balance indexes arrive on a database of version 77 and
// leave it with the model database's indexes on those tables.
TEST(PassosVersao, Step78AddsTheNumberingAndBalanceIndexes)
{
    Ambiente a(2021, Versao{77});
    ASSERT_EQ(versao(a.banco), 77);
    const QString antes = indicesNumeracao(a.banco);
    ASSERT_FALSE(antes.contains("IDX_TBCAIXA_CODIGO_DESC"));
    ASSERT_TRUE(antes.contains("IDX_TBCAIXA_CHAVE,"));

    ASSERT_TRUE(PassosVersao().at(78)(a.banco));
    EXPECT_EQ(versao(a.banco), 78);
    // Every index of these tables the model has, the step's among them, and
    // none it dropped (IDX_TBCAIXA_ESTORNO_ID, which no step brings back to a
    // 2018 database, apart).
    const QStringList depois = indicesNumeracao(a.banco).split(',');
    QStringList modelo = esquemaModelo().indices.split(',');
    modelo.removeAll("IDX_TBCAIXA_ESTORNO_ID");
    for (const char* posterior : {"IDX_TBCAIXA_NEMP_MMAA", "IDX_TBEMPENHO_LICI_FORNEC"}) // step 86's
        modelo.removeAll(posterior);
    EXPECT_EQ(depois.join(',').toStdString(), modelo.join(',').toStdString());
    EXPECT_TRUE(depois.contains("IDX_TBCAIXA_CODCONTA_DATAMOV"));
    EXPECT_FALSE(depois.contains("IDX_TBCAIXA_CHAVE"));
}

// The daily cash sums arrive on a database of version 78 filled from the rows
// already there: each account's balance from them equals the one summed from
// its rows, and a row changed after the step counts at once.
TEST(PassosVersao, Step79SumsTheCashRowsAlreadyThereByAccountAndDay)
{
    Ambiente a(2021, Versao{78});
    ASSERT_EQ(versao(a.banco), 78);
    ASSERT_GT(a.banco.value("select count(*) from TBCAIXA").asInt(), 0);

    ASSERT_TRUE(PassosVersao().at(79)(a.banco));
    EXPECT_EQ(versao(a.banco), 79);
    // The trigger as a later step rewrites it (a writer of many rows adds
    // their sums itself), the one a new year is created with.
    ASSERT_TRUE(PassosVersao().at(88)(a.banco));
    ASSERT_FALSE(esquemaModelo().somasDiarias.isEmpty());
    EXPECT_EQ(somasDiarias(a.banco).toStdString(), esquemaModelo().somasDiarias.toStdString());

    ctx().UnidadeGestora =
        a.banco.value("select first 1 UND_GESTORA from TBORGAO order by CODIGO").asString().trimmed();
    auto conferir = [&] {
        int naoNulos = 0;
        db::Query q(a.banco);
        q.setSql("select CODCONTA from TBCAIXA union select CHAVE from TBCAIXA");
        q.open();
        for (; !q.eof(); q.next()) {
            const int conta = q.field(0).asInt();
            for (const QDate& d : {QDate(1900, 1, 2), QDate(2021, 7, 1), QDate(2100, 1, 1)})
                for (const bool extra : {false, true}) {
                    const Currency somado =
                        a.banco.value(SqlSaldoContaLinhas(extra, false), {{"conta", conta}, {"data", d}}).asCurrency();
                    EXPECT_EQ(SaldoConta(a.banco, conta, d, extra), somado) << conta;
                    const db::Params p{{"conta", conta}, {"data", d}, {"ug", ctx().UnidadeGestora}};
                    EXPECT_EQ(SaldoConta(a.banco, conta, d, extra, true),
                              a.banco.value(SqlSaldoContaLinhas(extra, true), p).asCurrency())
                        << conta;
                    naoNulos += somado != Currency() ? 1 : 0;
                }
        }
        EXPECT_GT(naoNulos, 0);
    };
    conferir();
    a.banco.atomically([&](db::Transaction& t) {
        a.banco.execute("update TBCAIXA set VALOR = VALOR + 10, DATAMOV = DATAMOV - 1", {}, &t);
    });
    conferir();
}

// The journal keeps only its account and competência indexes: the four
// others of a year of version 80 go, its lines stay.
TEST(PassosVersao, Step81KeepsOnlyTheJournalIndexesItsReadersUse)
{
    Ambiente a(2021, Versao{80});
    ASSERT_EQ(versao(a.banco), 80);
    auto indices = [&] {
        return a.banco
            .value("select list(trim(RDB$INDEX_NAME), ',') from (select RDB$INDEX_NAME from RDB$INDICES where "
                   "RDB$RELATION_NAME = 'TBLANCONTABIL' order by RDB$INDEX_NAME)")
            .asString();
    };
    for (const char* c : {"NUMERO", "PCONTAS", "PCONTAS_EXTRA", "UND_GESTORA"})
        if (!indices().split(',').contains(QStringLiteral("IDX_TBLANCONTABIL_") + c))
            a.banco.executeRaw(QStringLiteral("CREATE INDEX IDX_TBLANCONTABIL_%1 ON TBLANCONTABIL (%1)").arg(c));
    a.banco.execute("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, VALOR, "
                    "EXTRA, MMAA) values (1000001, '111110100', '2021-01-04', 1, 2, 'TESTE', 1, 10, '2', '012021')");
    const int linhas = a.banco.value("select count(*) from TBLANCONTABIL").asInt();

    ASSERT_TRUE(PassosVersao().at(81)(a.banco));
    EXPECT_EQ(versao(a.banco), 81);
    EXPECT_EQ(indices(), QStringLiteral("IDX_TBLANCONTABIL_CONTABIL,IDX_TBLANCONTABIL_MMAA"));
    EXPECT_EQ(a.banco.value("select count(*) from TBLANCONTABIL").asInt(), linhas);
}

// The PCASP groups and the kinds of fiscal document reach a year of version
// 83: only the rows it lacks, so those the user registered keep his texts.
TEST(PassosVersao, Step84AddsTheGroupsAndDocumentKindsTheYearLacks)
{
    Ambiente a(2021, Versao{83});
    ASSERT_EQ(versao(a.banco), 83);
    EXPECT_EQ(a.banco.value("select count(*) from TBGRUPOPCASP").asInt(), 0);
    a.banco.execute("insert into TBGRUPOPCASP (CODIGO, DESCRICAO) values ('20100', 'BANCOS DA PREFEITURA')");
    a.banco.execute("insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (38, 'SEM NOTA FISCAL', 'PB')");
    a.banco.execute("insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (90, 'NOTA DO MUNICIPIO', 'PB')");

    ASSERT_TRUE(PassosVersao().at(84)(a.banco));
    EXPECT_EQ(versao(a.banco), 84);
    auto linhas = [&](const char* arquivo) {
        QFile f(a.pasta.file(QString::fromLatin1(arquivo)));
        return f.open(QIODevice::ReadOnly) ? int(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts).size())
                                           : -1;
    };
    EXPECT_GT(linhas("TBGRUPOPCASP.sql"), 0);
    EXPECT_EQ(a.banco.value("select count(*) from TBGRUPOPCASP").asInt(), linhas("TBGRUPOPCASP.sql"));
    EXPECT_EQ(a.banco.value("select DESCRICAO from TBGRUPOPCASP where CODIGO = '20100'").asString(),
              "BANCOS DA PREFEITURA");
    EXPECT_EQ(a.banco.value("select count(*) from TBTIPO_NF").asInt(), linhas("TBTIPO_NF.sql") + 1);
    EXPECT_EQ(a.banco.value("select DESCRICAO from TBTIPO_NF where CODIGO = 38 and UF = 'PB'").asString(),
              "SEM NOTA FISCAL");
    EXPECT_EQ(a.banco.value("select DESCRICAO from TBTIPO_NF where CODIGO = 38 and UF = 'RN'").asString(), "OUTROS");
}

// The control row's flags get their holders on a database of version 84,
// with the model's trigger: a flag given back forgets its holder, whoever
// gives it back, and a backup the server script marked done keeps it.
TEST(PassosVersao, Step85RecordsTheHoldersOfTheControlRowFlags)
{
    Ambiente a(2021, Versao{84});
    ASSERT_EQ(versao(a.banco), 84);

    ASSERT_TRUE(PassosVersao().at(85)(a.banco));
    EXPECT_EQ(versao(a.banco), 85);
    // The control row's columns are the model's (later steps add to other tables).
    const auto doControle = [](QMap<QString, QString> c) {
        c.removeIf([](const auto& coluna) { return !coluna.key().startsWith("TBNOTAS."); });
        return c;
    };
    EXPECT_EQ(doControle(colunas(a.banco)), doControle(esquemaModelo().colunas));
    ASSERT_FALSE(esquemaModelo().gatilhoTravas.isEmpty());
    EXPECT_EQ(gatilhoTravas(a.banco).toStdString(), esquemaModelo().gatilhoTravas.toStdString());

    a.banco.execute("update TBNOTAS set PCONTAS_TRAVADO = 'S', PCONTAS_TRAVADO_CONEXAO = 7, SITUACAO_BK = 1, "
                    "SITUACAO_BK_CONEXAO = 7");
    a.banco.execute("update TBNOTAS set SITUACAO_BK = 3");
    EXPECT_EQ(a.banco.value("select SITUACAO_BK_CONEXAO from TBNOTAS").asInt(), 7);
    a.banco.execute("update TBNOTAS set PCONTAS_TRAVADO = 'N', SITUACAO_BK = 0");
    EXPECT_TRUE(a.banco.value("select coalesce(PCONTAS_TRAVADO_CONEXAO, SITUACAO_BK_CONEXAO) from TBNOTAS").isNull());
}

// The indexes by commitment and by procurement supplier with the competência
// arrive on a database of version 85, which then has the model's indexes.
TEST(PassosVersao, Step86AddsTheCompetenciaIndexesOfCommitmentsAndSuppliers)
{
    Ambiente a(2021, Versao{85});
    ASSERT_EQ(versao(a.banco), 85);
    ASSERT_FALSE(indicesNumeracao(a.banco).contains("IDX_TBCAIXA_NEMP_MMAA"));

    ASSERT_TRUE(PassosVersao().at(86)(a.banco));
    EXPECT_EQ(versao(a.banco), 86);
    QStringList modelo = esquemaModelo().indices.split(',');
    modelo.removeAll("IDX_TBCAIXA_ESTORNO_ID");
    EXPECT_EQ(indicesNumeracao(a.banco).toStdString(), modelo.join(',').toStdString());
}

// The SEFIP codes a new year ships reach a year of version 86 that lacks
// them; a code the user registered keeps his text, and a second run adds
// nothing.
TEST(PassosVersao, Step87AddsTheSefipCodesAYearLacks)
{
    Ambiente a(2021, Versao{86});
    ASSERT_EQ(versao(a.banco), 86);
    a.banco.execute("delete from TBCODRECSEFIP");
    a.banco.execute("delete from TFPAS");
    a.banco.execute("insert into TBCODRECSEFIP (CODIGO, DESCRICAO) values ('650', 'Texto do usuário')");

    ASSERT_TRUE(PassosVersao().at(87)(a.banco));
    EXPECT_EQ(versao(a.banco), 87);
    EXPECT_EQ(a.banco.value("select count(*) from TBCODRECSEFIP where CODIGO = '115'").asInt(), 1);
    EXPECT_EQ(a.banco.value("select DESCRICAO from TBCODRECSEFIP where CODIGO = '650'").asString().toStdString(),
              "Texto do usuário");
    EXPECT_EQ(a.banco.value("select CODIGO from TFPAS where CODFPA = '58'").asString().toStdString(), "5820000");
    a.banco.execute("update TBNOTAS set CONTROLEVERSAO = 86");
    ASSERT_TRUE(PassosVersao().at(87)(a.banco));
    EXPECT_EQ(a.banco.value("select count(*) from TBCODRECSEFIP").asInt(), 2);
}

// The groups of the entity's accounts mean the power from version 90. A
// year that received the former groups (the first five digits of each PCASP
// account, with the chart's title) loses those still as shipped and unused;
// a group an account is filed under or whose text the user wrote stays, and
// the account keeps its group. The parent revenue levels arrive too, and
// the deposits' SAGRES code on the expense side.
TEST(PassosVersao, Step90FilesTheGroupsByPowerAndDropsTheFormerOnesLeftAsShipped)
{
    Ambiente a(2021, Versao{89});
    ASSERT_EQ(versao(a.banco), 89);
    a.banco.execute("delete from TBGRUPOPCASP");
    a.banco.execute("delete from TBRECEITA where VERSAO = 2 and CODIGO = '1110000000'");
    a.banco.execute("delete from TBRECDESP_EXTRA where CODIGO = '10000016' and TIPO = 2");
    const struct {
        const char* codigo;
        const char* descricao;
        bool fica;
    } antigos[] = {
        {"10000", "ATIVO", false},
        {"11111", "CAIXA E EQUIVALENTES DE CAIXA EM MOEDA NACIONAL", false},
        {"21311", "FORNECEDORES E CONTAS A PAGAR NACIONAIS A CURTO PR", true}, // an account is filed under it
        {"11381", "CREDITOS DA CAMARA", true},                                 // the user's text
    };
    for (const auto& g : antigos)
        a.banco.execute("insert into TBGRUPOPCASP (CODIGO, DESCRICAO) values (:c, :d)",
                        {{"c", g.codigo}, {"d", QString::fromUtf8(g.descricao)}});
    a.banco.execute(
        "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
        "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPOPCASP) values (77, "
        "'21311000077', "
        "'FORNECEDORES', 'S', 0, '1', '1', '3', 0, '2021-01-04', '0', '012021', 0, '52998224725', 77, '21311')");

    ASSERT_TRUE(PassosVersao().at(90)(a.banco));
    EXPECT_EQ(versao(a.banco), 90);
    for (const auto& g : antigos)
        EXPECT_EQ(a.banco.value("select count(*) from TBGRUPOPCASP where CODIGO = :c", {{"c", g.codigo}}).asInt(),
                  g.fica ? 1 : 0)
            << g.codigo;
    EXPECT_EQ(a.banco.value("select GRUPOPCASP from TBPCONTAS where CODIGO = 77").asString(), "21311");
    EXPECT_EQ(a.banco.value("select count(*) from TBGRUPOPCASP where CODIGO < '20000'").asInt(), 9 + 1);
    EXPECT_EQ(a.banco.value("select count(*) from TBGRUPOPCASP where CODIGO > '20000' and CODIGO < '30000'").asInt(),
              9 + 1);
    EXPECT_EQ(a.banco.value("select DESCRICAO from TBGRUPOPCASP where CODIGO = '20100'").asString(),
              "EXECUTIVO - CAIXA E BANCOS CONTA MOVIMENTO");
    EXPECT_EQ(a.banco.value("select DESCR from TBRECEITA where CODIGO = '1110000000' and VERSAO = 2").asString(),
              "Impostos");
    EXPECT_EQ(a.banco.value("select count(*) from TBRECDESP_EXTRA where CODIGO = '10000016' and TIPO = 2").asInt(), 1);
}

// The units a withholding account serves no longer go with the account: the
// import of a competência deletes the month's accounts and brings them back
// from files that do not carry those units.
TEST(PassosVersao, Step92KeepsTheWithholdingUnitsWhenTheirAccountIsDeleted)
{
    Ambiente a(2021, Versao{91});
    ASSERT_EQ(versao(a.banco), 91);
    // A year of an earlier build: the key took the units with their account.
    a.banco.executeRaw("ALTER TABLE TBRETENCAO_UG ADD CONSTRAINT FK_TBRETENCAO_UG_TBPCONTAS FOREIGN KEY (PCONTAS) "
                       "REFERENCES TBPCONTAS (CODIGO) ON DELETE CASCADE");
    const int conta = a.banco.value("select min(CODIGO) from TBPCONTAS").asInt();
    a.banco.execute("insert into TBRETENCAO_UG (PCONTAS, UND_GESTORA) values (:c, '201001')", {{"c", conta}});

    ASSERT_TRUE(PassosVersao().at(92)(a.banco));
    EXPECT_EQ(versao(a.banco), 92);
    EXPECT_FALSE(chaves(a.banco).contains("FK_TBRETENCAO_UG_TBPCONTAS"));
    a.banco.execute("delete from TBPCONTAS where CODIGO = :c", {{"c", conta}});
    EXPECT_EQ(a.banco.value("select count(*) from TBRETENCAO_UG where PCONTAS = :c", {{"c", conta}}).asInt(), 1);
}

// The sub-elements of each element reach a year of version 95: only the
// pairs it lacks, so one the user registered keeps his text, and the restos
// a pagar register then accepts the generated years' sub-element 001.
TEST(PassosVersao, Step96AddsTheSubelementsTheYearLacks)
{
    Ambiente a(2021, Versao{95});
    ASSERT_EQ(versao(a.banco), 95);
    a.banco.execute("delete from TBSUBELEMENTO");
    a.banco.execute("insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO) values ('39', '001', "
                    "'SERVICOS DA PREFEITURA')");

    ASSERT_TRUE(PassosVersao().at(96)(a.banco));
    EXPECT_EQ(versao(a.banco), 96);
    // The test's copy of the file is cut short: every pair of it is there.
    QFile f(a.pasta.file(QStringLiteral("TBSUBELEMENTO.sql")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    const int linhas = int(texto.split(u'\n', Qt::SkipEmptyParts).size());
    EXPECT_GT(linhas, 0);
    const int doUsuario = texto.contains(QStringLiteral("SELECT '39', '001'")) ? 0 : 1;
    EXPECT_EQ(a.banco.value("select count(*) from TBSUBELEMENTO").asInt(), linhas + doUsuario);
    EXPECT_EQ(a.banco
                  .value("select DESCRICAO from TBSUBELEMENTO where COD_ELEMENTO = '39' and COD_SUBELEMENTO = "
                         "'001'")
                  .asString(),
              "SERVICOS DA PREFEITURA");
}

// The journal lines' MSC validation mark arrives on a database of version
// 99 with the model's trigger: a line whose account or MSC columns are
// changed by anything but the validation (which writes the mark in the same
// statement) loses its mark; any other change keeps it.
TEST(PassosVersao, Step100MarksTheJournalLinesTheMscValidationBroughtInLine)
{
    Ambiente a(2021, Versao{99});

    ASSERT_TRUE(PassosVersao().at(100)(a.banco));
    EXPECT_EQ(versao(a.banco), 100);
    EXPECT_EQ(colunas(a.banco).value("TBLANCONTABIL.MSC_VALIDADO").toStdString(),
              esquemaModelo().colunas.value("TBLANCONTABIL.MSC_VALIDADO").toStdString());
    ASSERT_FALSE(esquemaModelo().gatilhoValidacaoMsc.isEmpty());
    EXPECT_EQ(gatilhoValidacaoMsc(a.banco).toStdString(), esquemaModelo().gatilhoValidacaoMsc.toStdString());

    const struct {
        const char* mudanca;
        bool marcada;
    } casos[] = {
        {"MSC_ND = '33903900'", false},
        {"MSC_FR = null", false},
        {"MSC_CO = '1001'", false},
        {"CONTABIL = '111110100'", false},
        {"HISTORICO = 'OUTRO', VALOR = 2", true},
        {"MSC_ND = null, MSC_VALIDADO = 5", true},
    };
    for (const auto& c : casos) {
        a.banco.execute("delete from TBLANCONTABIL");
        a.banco.execute("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, VALOR, "
                        "EXTRA, MMAA, MSC_PO, MSC_ND, MSC_FR, MSC_VALIDADO) values (1, '111110200', '2021-03-01', 1, "
                        "2, 'LINHA', 1, 1, '2', '032021', '10131', '31901100', '15000000', 1023)");
        a.banco.execute(QString("update TBLANCONTABIL set ") + c.mudanca);
        EXPECT_EQ(!a.banco.value("select MSC_VALIDADO from TBLANCONTABIL").isNull(), c.marcada) << c.mudanca;
    }
}

// The levels of the 2018-2021 revenue structure that the federal table lacks
// (1.7.1.8 and 1.7.2.8 above the FPM and the ICMS) reach a year that has
// none of them, with the title of the level their codes moved to; a code the
// user registered at one of them keeps his text. The step asks nothing of
// the one before it.
TEST(PassosVersao, Step104AddsTheRevenueLevelsOf2018To2021AYearLacks)
{
    Ambiente a(2021, Versao{102});
    a.banco.execute("delete from TBRECEITA where VERSAO = 2 and ACEITA = 'N' and CODIGOSTN is null");
    ASSERT_EQ(a.banco.value("select count(*) from TBRECEITA where CODIGO starting with '1718' and VERSAO = 2").asInt(),
              0);
    a.banco.execute("insert into TBRECEITA (CODIGO, DESCR, ACEITA, VERSAO) values ('1728010000', "
                    "'PARTICIPACAO NA RECEITA DO ESTADO', 'N', 2)");

    ASSERT_TRUE(AtualizarVersaoBanco(a.banco)) << a.ui.messages().join("\n").toStdString();
    EXPECT_EQ(versao(a.banco), kVersaoAtualSchema);
    const struct {
        const char* codigo;
        const char* descricao;
    } niveis[] = {
        {"1718000000", "Transferências da União e de suas Entidades"},
        {"1718010000", "Transferências Decorrentes de Participação na Receita da União"},
        {"1728000000", "Transferências dos Estados e do Distrito Federal e de suas Entidades"},
        {"1728010000", "PARTICIPACAO NA RECEITA DO ESTADO"},
        {"1728020000", "Transferências das Compensações Financeiras pela Exploração de Recursos Naturais"},
    };
    for (const auto& n : niveis) {
        db::Query q(a.banco);
        q.setSql("select DESCR, ACEITA, CODIGOSTN from TBRECEITA where CODIGO = :c and VERSAO = 2");
        q.bind("c", n.codigo);
        q.open();
        ASSERT_FALSE(q.eof()) << n.codigo;
        EXPECT_EQ(q.field(0).asString(), QString::fromUtf8(n.descricao)) << n.codigo;
        EXPECT_EQ(q.field(1).asString(), "N") << n.codigo;
        EXPECT_TRUE(q.field(2).isNull()) << n.codigo;
    }
    // Run again from 103, it adds nothing.
    const int antes = a.banco.value("select count(*) from TBRECEITA where VERSAO = 2").asInt();
    a.banco.execute("update TBNOTAS set CONTROLEVERSAO = 103");
    ASSERT_TRUE(PassosVersao().at(104)(a.banco));
    EXPECT_EQ(versao(a.banco), 104);
    EXPECT_EQ(a.banco.value("select count(*) from TBRECEITA where VERSAO = 2").asInt(), antes);
}
