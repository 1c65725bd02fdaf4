// The opening of the next exercise on the generator's small 2021: the new
// database put in place whole with the new year's control row, empty
// movement tables, restarted treasury generator, the 2022 codes, the LDO
// annexes moved a year and each debt brought up to date; the open
// year untouched; a failure midway leaving no new file and an existing one
// as it was.
#include "GeradorAno.h"
#include "AnosGeradosTeste.h"
#include "LinhasConsulta.h"
#include "MovimentosDividaTeste.h"
#include "TempProgramFolder.h"

#include "db/Database.h"
#include "db/Query.h"
#include "interchange/AberturaExercicio.h"
#include "interchange/ConversoesExercicio2022.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/CadeiaVersao.h"
#include "shell/Sessao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace tavrin::test {

namespace {

const char* const kTabelasMovimento[] = {"TBCAIXA",       "TBCANCEL_RESTOS", "TBLIQUIDACAO_RP", "TBRESTOSAPG",
                                         "TBCONCILIACAO", "TBLANCONTABIL",   "TBESTORNOLIQ",    "TBLIQUIDACAO",
                                         "TBGRUPOFOLHA",  "TBESTORNOEMP",    "TBEMPENHO",       "TBJUROS_DIVIDA"};

// Each debt's principal after the year's movements, by its own sums,
// floored at zero.
const QString kSqlDividaAtualizada = QStringLiteral(R"(
select d.ID_DIVIDA, maxvalue(0, d.VALOR_PRINCIPAL - d.VALOR_CANCELADO + coalesce(sum(m.V), 0))
  from TBDIVIDACONSOLIDADA d
  left join (%1) m on m.ID = d.ID_DIVIDA
 group by d.ID_DIVIDA, d.VALOR_PRINCIPAL, d.VALOR_CANCELADO
 order by d.ID_DIVIDA)")
                                         .arg(kSqlMovimentosDividas);

class AberturaExercicioSeguinte : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        pastaAno_ = pasta_->path() + QStringLiteral("Dados01/2021/");
        QDir().mkpath(pastaAno_);
        abrirAnoGerado(banco_, pastaAno_ + QStringLiteral("DBKVEL.FDB"), gerador::ParametrosGeracao::pequeno(1));
        // What the rollover converts or carries, beside what the generator wrote.
        conta_ = banco_
                     .value(QStringLiteral("select min(CODIGO) from TBPCONTAS p where not exists "
                                           "(select 1 from TBTPPAGO t where t.PCONTAS = p.CODIGO)"))
                     .asInt();
        for (const char* fonte : {"1", "111", "777"})
            banco_.execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:c, :f, 'S')"),
                           {{"c", conta_}, {"f", QString::fromLatin1(fonte)}});
        banco_.execute(QStringLiteral("insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA) "
                                      "values (:c, '1718015100', '2021', '201001')"),
                       {{"c", conta_}});
        banco_.execute(QStringLiteral("insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA) "
                                      "values (:c, '1999999999', '2021', '201001')"),
                       {{"c", conta_}});
        if (banco_.value(QStringLiteral("select count(*) from TBINFOR_REORGF")).asInteger() == 0)
            banco_.execute(QStringLiteral("insert into TBINFOR_REORGF (ANO_ATUA) values ('2021')"));
        banco_.execute(QStringLiteral("delete from TBLDO where RELATORIO in (2, 99)"));
        banco_.execute(QStringLiteral("insert into TBLDO (RELATORIO, SEQUENCIA, GRUPO, PERCENTUAL01, PERCENTUAL02, "
                                      "PERCENTUAL03, PERCENTUAL04) values (99, 1, 1, 0, 0, 4.00, 2.50)"));
        banco_.execute(QStringLiteral("insert into TBLDO (RELATORIO, SEQUENCIA, GRUPO, VALOR01, VALOR02, VALOR03, "
                                      "VALOR04, VALOR05, VALOR06) values (2, 1, 1, 10, 20, 30, 40, 1000.00, 0.10)"));
        // Annexes 5 and 6 with every column apart, so that a carry from the
        // wrong column shows.
        for (const int relatorio : {5, 6})
            banco_.execute(QStringLiteral("insert into TBLDO (RELATORIO, SEQUENCIA, GRUPO, VALOR01, VALOR02, VALOR03, "
                                          "VALOR04, VALOR05, VALOR06) values (:r, 901, 1, :r * 100 + 1, :r * 100 + 2, "
                                          ":r * 100 + 3, :r * 100 + 4, :r * 100 + 5, :r * 100 + 6)"),
                           {{"r", relatorio}});
    }
    void TearDown() override
    {
        banco_.disconnect();
        pasta_.reset();
    }

    ParametrosAbertura parametros()
    {
        ParametrosAbertura p;
        p.pastaExercicio = pastaAno_;
        p.anoAtual = 2021;
        p.contexto.idUnidade = QStringLiteral("01");
        p.contexto.pastaPrograma = pasta_->path();
        p.backup = [this](const QString& zip) {
            backups_ << zip;
            return ResultadoBackup::Realizado;
        };
        return p;
    }
    QString arquivo2022() const { return pasta_->path() + QStringLiteral("Dados01/2022/DBKVEL.FDB"); }
    QStringList dumpAno()
    {
        QStringList r = linhasConsulta(banco_, QStringLiteral("select * from TBNOTAS"));
        r << linhasConsulta(banco_, QStringLiteral("select * from TBTPPAGO order by PCONTAS, TPPAGO"));
        r << linhasConsulta(banco_,
                            QStringLiteral("select * from TBRECEITACONTA order by CONTA, RECEITA, UND_GESTORA"));
        r << linhasConsulta(banco_, QStringLiteral("select * from TBLDO order by RELATORIO, GRUPO, SEQUENCIA"));
        r << linhasConsulta(banco_, QStringLiteral("select * from TBDIVIDACONSOLIDADA order by ID_DIVIDA"));
        for (const char* t : kTabelasMovimento)
            r << QString::fromLatin1(t) +
                     banco_.value(QStringLiteral("select count(*) from ") + QString::fromLatin1(t)).asString();
        return r;
    }

    std::unique_ptr<TempProgramFolder> pasta_;
    QString pastaAno_;
    db::Database banco_;
    QStringList backups_;
    int conta_ = 0;
};

TEST_F(AberturaExercicioSeguinte, BuildsTheNextYearAsideAndLeavesTheOpenYearAsItWas)
{
    const QStringList antes = dumpAno();
    ASSERT_GT(banco_.value(QStringLiteral("select count(*) from TBCAIXA")).asInteger(), 0);

    const ResultadoAbertura r = habilitarExercicioSeguinte(parametros());
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, QStringLiteral("EXECÍCIO de 2022 habilitado.\nSaia do Sistema e entre como o novo ano."));
    EXPECT_TRUE(QFileInfo::exists(arquivo2022()));
    EXPECT_EQ(QDir(pasta_->path() + QStringLiteral("Dados01/2022")).entryList(QDir::Files),
              QStringList{QStringLiteral("DBKVEL.FDB")});
    EXPECT_TRUE(backups_.isEmpty()); // no 2022 database to keep
    EXPECT_EQ(dumpAno(), antes);

    db::Database novo;
    novo.connect(arquivo2022());
    EXPECT_EQ(linhasConsulta(novo, QStringLiteral("select MM, AA, ANOLOA, CONTROLEVERSAO from TBNOTAS")),
              QStringList{QStringLiteral("01|2022|2022|%1").arg(kVersaoAtualSchema)});
    for (const char* t : kTabelasMovimento)
        EXPECT_EQ(novo.value(QStringLiteral("select count(*) from ") + QString::fromLatin1(t)).asInteger(), 0) << t;
    EXPECT_EQ(novo.value(QStringLiteral("select count(*) from TBRECEITAFONTE")).asInteger(), 0);
    EXPECT_EQ(novo.nextValue(QStringLiteral("GEN_SEQ_CAIXA")), 1);
    // Converted and marked 2022; a code outside the table goes with the rest of 2021.
    EXPECT_EQ(linhasConsulta(novo, QStringLiteral("select RECEITA, ANO from TBRECEITACONTA where CONTA = ") +
                                       QString::number(conta_)),
              QStringList{QStringLiteral("1711520100|2022")});
    EXPECT_EQ(novo.value(QStringLiteral("select count(*) from TBRECEITACONTA where ANO <> '2022'")).asInteger(), 0);
    // 1 and 111 both become 500: the second is dropped; 777 is no old code.
    EXPECT_EQ(linhasConsulta(novo, QStringLiteral("select TPPAGO from TBTPPAGO where PCONTAS = ") +
                                       QString::number(conta_) + QStringLiteral(" order by TPPAGO")),
              (QStringList{QStringLiteral("500"), QStringLiteral("777")}));
    EXPECT_EQ(linhasConsulta(novo, QStringLiteral("select VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06 "
                                                  "from TBLDO where RELATORIO = 2")),
              QStringList{QStringLiteral("30.00|40.00|1000.00|0.10|1040.00|0.10")});
    // Annexes 5 and 6 move a year: the next exercise's first column empty,
    // the two after it the old first and second; the rest stays.
    EXPECT_EQ(linhasConsulta(novo, QStringLiteral("select RELATORIO, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, "
                                                  "VALOR06 from TBLDO where SEQUENCIA = 901 order by RELATORIO")),
              (QStringList{QStringLiteral("5|0.00|501.00|502.00|504.00|505.00|506.00"),
                           QStringLiteral("6|0.00|601.00|602.00|604.00|605.00|606.00")}));
    EXPECT_EQ(
        novo.value(QStringLiteral("select count(*) from TBDIVIDACONSOLIDADA where VALOR_PRINCIPAL < 0")).asInteger(),
        0);
    // Each debt brought up to the new year: less what was cancelled, the
    // liquidations of its commitments and restos and the interest booked as
    // an asset, plus the reversals of those liquidations and the interest
    // booked as a liability, never below zero; the generated year reverses
    // part of a liquidation of one.
    EXPECT_GT(banco_
                  .value(QStringLiteral("select count(*) from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO "
                                        "where e.DIVIDACONSOLIDADA is not null"))
                  .asInteger(),
              0);
    const QStringList dividas = linhasConsulta(banco_, kSqlDividaAtualizada);
    ASSERT_FALSE(dividas.isEmpty());
    EXPECT_EQ(linhasConsulta(novo, QStringLiteral("select ID_DIVIDA, VALOR_PRINCIPAL from TBDIVIDACONSOLIDADA "
                                                  "order by ID_DIVIDA")),
              dividas);
    EXPECT_EQ(linhasConsulta(novo, QStringLiteral("select ANO_ATUA, ANO_ANTERIOR, MES_INICIO, BM_INICIO, BM_FIM, "
                                                  "SM_INICIO, SM_FIM, AN_INICIO, AN_FIM from TBINFOR_REORGF")),
              QStringList{QStringLiteral("2022|2021|012022|002022|012022|012022|062022|022021|062022")});
}

TEST_F(AberturaExercicioSeguinte, AFailureMidwayLeavesNoNewFileAndTheExistingYearUntouched)
{
    auto falha = parametros();
    falha.aposPasso = [](int passo) {
        if (passo == 12)
            throw std::runtime_error("falha injetada");
    };
    // No 2022 yet: nothing left behind.
    ResultadoAbertura r = habilitarExercicioSeguinte(falha);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("falha injetada"));
    EXPECT_TRUE(QDir(pasta_->path() + QStringLiteral("Dados01/2022")).entryList(QDir::Files).isEmpty());

    // A 2022 database in use: the failed rerun keeps it byte for byte.
    ASSERT_TRUE(habilitarExercicioSeguinte(parametros()).ok);
    {
        db::Database novo;
        novo.connect(arquivo2022());
        novo.execute(QStringLiteral("update TBNOTAS set MM = '07'"));
    }
    QFile f(arquivo2022());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    r = habilitarExercicioSeguinte(falha);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(backups_.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(QDir(pasta_->path() + QStringLiteral("Dados01/2022")).entryList(QDir::Files),
              QStringList{QStringLiteral("DBKVEL.FDB")});

    // A successful rerun backs the existing 2022 up first and replaces it.
    r = habilitarExercicioSeguinte(parametros());
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    ASSERT_EQ(backups_.size(), 1);
    EXPECT_TRUE(backups_.front().contains(QStringLiteral("VUSK01-2022-NOVO_ANO_Gerado_no_Dia_")))
        << backups_.front().toStdString();
    db::Database novo;
    novo.connect(arquivo2022());
    EXPECT_EQ(novo.value(QStringLiteral("select MM from TBNOTAS")).asString(), QStringLiteral("01"));
}

// The new year's database is the year's data as a backup is: its owner's
// alone, or also the group's where the year's folder is shared with it.
TEST_F(AberturaExercicioSeguinte, TheNewYearsDatabaseIsForTheOwnerOrTheSharingGroupOnly)
{
    struct Caso {
        unsigned pasta, banco;
    };
    for (const Caso& c : {Caso{0755, 0600}, Caso{02770, 0660}}) {
        SCOPED_TRACE(c.pasta);
        const QString pasta2022 = QFileInfo(arquivo2022()).path();
        ASSERT_TRUE(QDir().mkpath(pasta2022));
        ASSERT_EQ(::chmod(QFile::encodeName(pasta2022).constData(), c.pasta), 0);
        const ResultadoAbertura r = habilitarExercicioSeguinte(parametros());
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(arquivo2022()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.banco);
    }
}

// The opening killed after each of its steps, over no next year and over
// one in use: the next start of the next year opens the year in use or the
// complete new one, never no year, and what the kill left beside it goes as
// it opens; over no next year, a kill before the new one has its place
// leaves none.
TEST_F(AberturaExercicioSeguinte, AKillAtAnyStepLeavesTheYearInUseOrTheCompleteNewOne)
{
    // The next year in use, told apart by its month.
    ASSERT_TRUE(habilitarExercicioSeguinte(parametros()).ok);
    {
        db::Database emUso;
        emUso.connect(arquivo2022());
        emUso.execute(QStringLiteral("update TBNOTAS set MM = '07'"));
    }
    const QString modeloEmUso = pasta_->path() + QStringLiteral("2022-em-uso.FDB");
    ASSERT_TRUE(QFile::copy(arquivo2022(), modeloEmUso));
    // The killed process opens the year alone, as the program does.
    banco_.disconnect();

    enum class Abre { Nenhum, EmUso, Novo };
    struct Caso {
        int passo;
        bool anoSeguinteEmUso;
        Abre abre;
    };
    const Caso casos[] = {
        {9, false, Abre::Nenhum},
        {12, false, Abre::Nenhum},
        {14, false, Abre::Nenhum},
        {kPassoAberturaNovoPronto, false, Abre::Nenhum},
        {kPassoAberturaTrocado, false, Abre::Novo},
        {9, true, Abre::EmUso},
        {14, true, Abre::EmUso},
        {kPassoAberturaNovoPronto, true, Abre::EmUso},
        {kPassoAberturaBackupFeito, true, Abre::EmUso},
        {kPassoAberturaAnteriorGuardado, true, Abre::EmUso},
        {kPassoAberturaTrocado, true, Abre::Novo},
    };
    const QString pasta2022 = pasta_->path() + QStringLiteral("Dados01/2022/");
    UnidadeTrabalho unidade;
    unidade.id = 1;
    unidade.codigo = QStringLiteral("01");
    unidade.caminho = pasta_->path() + QStringLiteral("Dados01/");
    unidade.municipio = QStringLiteral("Sousa");
    unidade.estado = QStringLiteral("PB");
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "step " << c.passo << (c.anoSeguinteEmUso ? " over 2022 in use" : ""));
        ASSERT_TRUE(QDir(pasta2022).removeRecursively());
        if (c.anoSeguinteEmUso) {
            ASSERT_TRUE(QDir().mkpath(pasta2022));
            ASSERT_TRUE(QFile::copy(modeloEmUso, arquivo2022()));
        }
        QProcess abertura;
        abertura.setProcessChannelMode(QProcess::MergedChannels);
        abertura.start(QStringLiteral(TAVRIN_ABERTURA_INTERROMPIDA),
                       {pasta_->path(), pastaAno_, QStringLiteral("2021"), QString::number(c.passo)});
        ASSERT_TRUE(abertura.waitForFinished(300000));
        ASSERT_EQ(abertura.exitStatus(), QProcess::CrashExit) << abertura.readAll().toStdString();

        // The next start of 2022.
        if (c.abre == Abre::Nenhum) {
            EXPECT_FALSE(QFileInfo::exists(arquivo2022()));
            continue;
        }
        ASSERT_NO_THROW(AbrirBancoUnidade(unidade, QStringLiteral("2022"), false));
        db::Database& ano = BancoAno();
        if (c.abre == Abre::EmUso) {
            EXPECT_EQ(linhasConsulta(ano, QStringLiteral("select MM, AA from TBNOTAS")),
                      QStringList{QStringLiteral("07|2022")});
        } else {
            EXPECT_EQ(linhasConsulta(ano, QStringLiteral("select MM, AA, ANOLOA from TBNOTAS")),
                      QStringList{QStringLiteral("01|2022|2022")});
            for (const char* t : kTabelasMovimento)
                EXPECT_EQ(ano.value(QStringLiteral("select count(*) from ") + QString::fromLatin1(t)).asInteger(), 0)
                    << t;
            EXPECT_EQ(ano.value(QStringLiteral("select count(*) from TBRECEITAFONTE")).asInteger(), 0);
        }
        FecharBancoUnidade();
        EXPECT_EQ(QDir(pasta2022).entryList(QDir::Files), QStringList{QStringLiteral("DBKVEL.FDB")});
    }
}

TEST(AberturaExercicioRegras, GrowthAtFourDecimalsTiesToEvenAndTheCodeTables)
{
    struct Caso {
        std::int64_t valorRaw, pctRaw, esperadoRaw;
    };
    // 1.000,00 + 4% = 1.040,00; 0,0001 × 50% leaves 0,00005: tie to even (0).
    const Caso casos[] = {{10000000, 40000, 10400000}, {1, 500000, 2}, {3, 500000, 4}, {-10000000, 40000, -10400000}};
    for (const Caso& c : casos)
        EXPECT_EQ(crescerPercentual(Currency::fromRaw(c.valorRaw), Currency::fromRaw(c.pctRaw)).raw(), c.esperadoRaw)
            << c.valorRaw << " " << c.pctRaw;
    EXPECT_EQ(conversaoReceitas2022().size(), 75u);
    EXPECT_EQ(fonte2022(111), QStringLiteral("500"));
    EXPECT_EQ(fonte2022(123), QStringLiteral("553"));
    EXPECT_EQ(fonte2022(5), QString());
    EXPECT_TRUE(servidorLocal(QString()));
    EXPECT_TRUE(servidorLocal(QStringLiteral("localhost")));
    EXPECT_FALSE(servidorLocal(QStringLiteral("srvprefeitura")));
}

// The federal tables beside the project (the nearest public year, 2023): the
// folder named by TAVRIN_REFERENCIA, else the shared one above the checkout.
QString pastaReferencia()
{
    const QString env = qEnvironmentVariable("TAVRIN_REFERENCIA");
    if (!env.isEmpty())
        return env + QLatin1Char('/');
    for (const QString& r : {QStringLiteral("/../shared/reference/"), QStringLiteral("/../../shared/reference/")})
        if (QFileInfo::exists(sourceDir() + r))
            return sourceDir() + r;
    return {};
}

QSet<QString> codigosReferencia(const QString& arquivo, const QString& padrao)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> r;
    const QRegularExpression re(padrao, QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();)
        r.insert(it.next().captured(1));
    return r;
}

TEST(AberturaExercicioRegras, NewCodesExistInThePublishedTablesSaveTheKnownExceptions)
{
    const QString ref = pastaReferencia();
    if (ref.isEmpty())
        GTEST_SKIP() << "federal reference tables not found";
    const QSet<QString> fontes =
        codigosReferencia(ref + QStringLiteral("fontes/fonte_recursos_FR_2023.csv"), QStringLiteral("^(\\d{3});"));
    const QSet<QString> naturezas =
        codigosReferencia(ref + QStringLiteral("receita/natureza_receita_NR_2023.csv"), QStringLiteral(";(\\d{8});"));
    ASSERT_FALSE(fontes.isEmpty());
    ASSERT_FALSE(naturezas.isEmpty());
    for (int antigo = 0; antigo < 1000; ++antigo) {
        const QString novo = fonte2022(antigo);
        if (!novo.isEmpty())
            EXPECT_TRUE(fontes.contains(novo)) << antigo << " -> " << novo.toStdString();
    }
    // Codes of 2022 that the 2023 table split or renamed.
    const QStringList excecoes = {QStringLiteral("1711513100"), QStringLiteral("1719510100"),
                                  QStringLiteral("7215021100"), QStringLiteral("7215021200"),
                                  QStringLiteral("7215021300"), QStringLiteral("7215021400")};
    QStringList ausentes;
    for (const auto& [antigo, novo] : conversaoReceitas2022())
        if (!naturezas.contains(novo.left(8)))
            ausentes << novo;
    EXPECT_EQ(ausentes, excecoes);
}

// Every revenue code of 2018 to 2021 the program names (the codes the
// opening of 2022 converts, the references of the standard revenue rules)
// has each level the revenue annexes head it with (its first 1, 2, 3, 4 and
// 6 digits) in a new year's edition 2, as the year's annexes read it. The
// intra-budget categories 7 and 8 and the deduction codes (a '9' before the
// nature) are the entity's own, which no shipped table brings.
TEST(AberturaExercicioRegras, TheRevenueCodesOf2018To2021HaveTheirHeadingsInANewYear)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.path() + QStringLiteral("niveis.fdb"), 2021);
    QSet<QString> niveis;
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select CODIGO from TBRECEITA where VERSAO = 2"));
        q.open();
        for (; !q.eof(); q.next())
            niveis.insert(q.field(0).asString().trimmed());
    }
    QStringList codigos;
    for (const auto& [antigo, novo] : conversaoReceitas2022())
        codigos << antigo;
    const int antigos = int(codigos.size());
    codigos << linhasConsulta(banco, QStringLiteral("select distinct trim(REFERENCIA) from TBEVENTO_CONTABIL where "
                                                    "EVENTO = 2 and REFERENCIA <> '0000000000'"));
    ASSERT_GT(codigos.size(), antigos);
    QStringList faltam;
    for (const QString& codigo : codigos) {
        if (codigo.startsWith(u'7') || codigo.startsWith(u'8') || codigo.startsWith(u'9'))
            continue;
        for (int n : {1, 2, 3, 4, 6}) {
            const QString nivel = codigo.left(n).leftJustified(10, u'0');
            if (n <= codigo.size() && !niveis.contains(nivel) && !faltam.contains(nivel))
                faltam << nivel;
        }
    }
    EXPECT_EQ(faltam, QStringList());
}

} // namespace

} // namespace tavrin::test
