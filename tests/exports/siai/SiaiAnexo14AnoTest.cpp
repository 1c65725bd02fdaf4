// SIAI annex 14 of 2019 and its people file written by "Gerar" over the
// small generated year, read back against the court's record lengths and
// added up against the year's own tables; a folder that cannot be written.
#include "PastaArquivosTeste.h"
#include "LeituraSiai.h"
#include "SiaiAnoGerado.h"

#include "core/Contexto.h"
#include "exports/siai/ExecucaoSiai.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace tavrin::test {

namespace {

// The organs of the managing unit that are not incorporated, the scope the
// window starts with.
const QString kOrgaos =
    QStringLiteral("(select CODIGO from TBORGAO where UND_GESTORA = '201001' and coalesce(INCORPORADO, 'N') <> 'S')");
const QString kContas = QStringLiteral(
    "(select p.CODIGO from TBPCONTAS p where p.GRUPO_CONTA in (select GRUPO_CONT from TBORGAO "
    "where UND_GESTORA = '201001') and p.GRUPO_CONTA not in (select GRUPO_CONT from TBORGAO where INCORPORADO = 'S'))");
const QString kBimestre = QStringLiteral("MMAA in ('052020', '062020')");

Currency somaDe(const QStringList& linhas, int inicio)
{
    Currency s;
    for (const QString& l : linhas)
        s += valorNaLinha(l, inicio);
    return s;
}

void escrever(const QString& caminho, const QByteArray& texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

} // namespace

TEST_F(SiaiAnoGerado, Annex14AndItsPeopleAgreeWithTheYearsTables)
{
    ctx().AnoExercicio = QStringLiteral("2019");
    QTemporaryDir config;
    PastaArquivosTeste dir(QStringLiteral("siai"), QStringLiteral("anexo14-texto-2019"));
    escrever(config.filePath(QStringLiteral("siai-pessoas-2019.txt")),
             "00011122233;PESSOA FIXA UM\n00044455566;PESSOA FIXA DOIS\n");
    ExecucaoSiai e(BancoAno(), ctx());
    e.valores().pasta = dir.path();
    e.valores().codigoUnidade = QStringLiteral("P038");
    e.valores().pastaConfiguracao = config.path();
    QSet<QString> marcadas{QStringLiteral("CheckBox14")};
    const ResultadoGeracaoSiai r = e.gerar(marcadas);
    ASSERT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("A14_202003.TXT"), QStringLiteral("PES_202003.TXT")}));

    auto a14 = lerArquivoTabelado(dir.arquivo(QStringLiteral("A14_202003.TXT")), kTabelaA14_2019);
    db::Database& b = BancoAno();
    const std::int64_t empenhos =
        b.value(QStringLiteral("select count(*) from TBEMPENHO where %1 and ORGAO in %2").arg(kBimestre, kOrgaos))
            .asInteger();
    ASSERT_GT(empenhos, 0);
    EXPECT_EQ(a14[QStringLiteral("10")].size(), empenhos);
    EXPECT_EQ(
        somaDe(a14[QStringLiteral("10")], 79),
        b.value(QStringLiteral("select sum(VALOR) from TBEMPENHO where %1 and ORGAO in %2").arg(kBimestre, kOrgaos))
            .asCurrency());
    const std::int64_t liquidacoes =
        b.value(QStringLiteral("select count(*) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO "
                               "where l.%1 and e.ORGAO in %2")
                    .arg(kBimestre, kOrgaos))
            .asInteger();
    ASSERT_GT(liquidacoes, 0);
    EXPECT_EQ(a14[QStringLiteral("20")].size(), liquidacoes);
    EXPECT_EQ(a14[QStringLiteral("21")].size(), liquidacoes);
    EXPECT_EQ(somaDe(a14[QStringLiteral("20")], 100), somaDe(a14[QStringLiteral("21")], 114));

    // Payments net of their retentions plus the retentions, less the reversals at their gross amount.
    const QString caixa =
        QStringLiteral("from TBCAIXA where %1 and NEMP is not null and CODCONTA in %2 and ").arg(kBimestre, kContas);
    const Currency pagos =
        b.value(QStringLiteral("select sum(VALOR) ") + caixa +
                QStringLiteral("TPLANCAMENTO = 1 and ((RD = 2 and OE = 1) or (RD = 1 and RETENCAO = 'S'))"))
            .asCurrency();
    const Currency estornados = b.value(QStringLiteral("select sum(VL_EMP) ") + caixa +
                                        QStringLiteral("TPLANCAMENTO = 2 and RD = 2 and OE = 1"))
                                    .asCurrency();
    EXPECT_GT(pagos, Currency());
    EXPECT_EQ(somaDe(a14[QStringLiteral("30")], 150) - somaDe(a14[QStringLiteral("60")], 93), pagos - estornados);
    const Currency liquidacoesEstornadas =
        b.value(QStringLiteral("select sum(l.VALOR) from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO "
                               "where l.%1 and e.ORGAO in %2")
                    .arg(kBimestre, kOrgaos))
            .asCurrency();
    EXPECT_EQ(somaDe(a14[QStringLiteral("50")], 83), liquidacoesEstornadas);

    auto pes = lerArquivoTabelado(dir.arquivo(QStringLiteral("PES_202003.TXT")), kTabelaPES);
    const std::int64_t credores = b.value(QStringLiteral("select count(*) from TBFORNEC")).asInteger();
    const std::int64_t ordenadores =
        b.value(QStringLiteral("select count(*) from TBORGAO where ORDENADOR = 'S' and UND_GESTORA = '201001'"))
            .asInteger();
    EXPECT_EQ(pes[QStringLiteral("1")].size(), 2 + 2 + ordenadores + credores);
    EXPECT_EQ(pes[QStringLiteral("1")][2].left(117),
              QStringLiteral("1000011122233   PESSOA FIXA UM").leftJustified(116) + QStringLiteral("0"));
    // A person's CPF is kept behind three zeros: the file has its eleven digits and three blanks.
    const QString cpf =
        b.value(QStringLiteral("select first 1 CPFCNPJ from TBFORNEC where TIPOCREDOR = '1' order by CPFCNPJ"))
            .asString();
    ASSERT_TRUE(cpf.startsWith(QStringLiteral("000")));
    EXPECT_TRUE(pes[QStringLiteral("1")].filter(QStringLiteral("10") + cpf.mid(3) + QStringLiteral("   ")).size() == 1)
        << cpf.toStdString();
}

TEST_F(SiaiAnoGerado, Annex14InAFolderThatCannotBeWrittenLeavesNoFile)
{
    ctx().AnoExercicio = QStringLiteral("2019");
    QTemporaryDir dir;
    // Root writes in any folder: a folder of a read-only file system stands for it.
    const QString pasta = geteuid() == 0 ? QStringLiteral("/proc") : dir.path();
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ExecucaoSiai e(BancoAno(), ctx());
    e.valores().pasta = pasta;
    e.valores().codigoUnidade = QStringLiteral("P038");
    QSet<QString> marcadas{QStringLiteral("CheckBox14")};
    const ResultadoGeracaoSiai r = e.gerar(marcadas);
    EXPECT_TRUE(
        r.falha.startsWith(kMsgSiaiFalha.arg(QStringLiteral("14 - Empenhos, anulações e Pagamentos"), QString())))
        << r.falha.toStdString();
    EXPECT_EQ(r.mensagens(2019), QStringList{r.falha});
    EXPECT_TRUE(marcadas.contains(QStringLiteral("CheckBox14")));
    EXPECT_TRUE(QDir(pasta).entryList({QStringLiteral("*_202003*")}, QDir::Files | QDir::Hidden).isEmpty());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace tavrin::test
