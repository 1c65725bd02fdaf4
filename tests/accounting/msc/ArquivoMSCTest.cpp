// The MSC file over a small hand-made journal: the federal layout line by
// line, the powers listed, the closing file beside December's, and what a
// failure leaves on disk.
#include "MscTeste.h"

#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/LayoutDelimitado.h"
#include "db/Database.h"

#include <QDir>
#include <QFile>

namespace tavrin::test {

namespace {

const QStringList kPoderes = {"10131", "10132", "20231"};

using ArquivoMsc = MscTeste;

TEST_F(ArquivoMsc, MonthlyFileFollowsTheFederalLayout)
{
    diarioExemplo();
    std::vector<std::pair<int, int>> gauge;
    const QString f = arquivo("SiconfiMSC_032021.csv");
    gerarMscCsv(banco(), f, kPoderes, TipoMSC::Mensal, Competencia(3, 2021),
                [&gauge](int p, int m) { gauge.emplace_back(p, m); });
    EXPECT_EQ(verificarArquivoMSC(f), QStringList{});
    // The year's balances are for the owner only: the folder is not shared with its group.
    const QFileDevice::Permissions usuario = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(f) & ~usuario, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QStringList linhas = linhasArquivo(f);
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas[0], "2507507EX;2021-03");
    EXPECT_EQ(linhas[1], kCabecalhoMSC);
    for (const char* esperada : {
             // The source with its four digits, the complement from MSC_CF
             // or MSC_CO summed in one key.
             "111110200;10131;PO;1;FP;1500;FR;1001;CO;;;;;1234.50;beginning_balance;D",
             "111110200;10131;PO;1;FP;1500;FR;1001;CO;;;;;1234.50;ending_balance;D",
             // A credit balance, and a zero one whose line has no complement.
             "237110100;10131;PO;;;;;;;;;;;1234.50;ending_balance;C",
             "111110200;10131;PO;1;FP;1700;FR;0000;CO;;;;;0.00;ending_balance;D",
             // The template's order: FS before FR.
             "622130100;10131;PO;04122;FS;1500;FR;1001;CO;33903900;ND;;;250.00;period_change;C",
             "622110000;10131;PO;04122;FS;1500;FR;1001;CO;33903900;ND;;;250.00;period_change;D",
             "111110200;20231;PO;1;FP;1500;FR;1001;CO;;;;;50.00;period_change;D",
         })
        EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperada))) << esperada;
    // The unit without PO is left out; December is not in March.
    for (const QString& l : linhas) {
        EXPECT_FALSE(l.contains(";999.00;")) << l.toStdString();
        EXPECT_FALSE(l.contains(";10.00;")) << l.toStdString();
    }
    ASSERT_FALSE(gauge.empty());
    const int corpo = int(linhas.size()) - 2;
    EXPECT_EQ(gauge.back(), std::make_pair(corpo, corpo));

    // No line of the listed powers: the two first lines only.
    const QString vazio = arquivo("SiconfiMSC_vazio.csv");
    gerarMscCsv(banco(), vazio, {"10132"}, TipoMSC::Mensal, Competencia(3, 2021));
    EXPECT_EQ(linhasArquivo(vazio), (QStringList{"2507507EX;2021-03", kCabecalhoMSC}));
}

TEST_F(ArquivoMsc, ClosingFileStartsWhereDecemberEnds)
{
    diarioExemplo();
    const QString dezembro = arquivo("SiconfiMSC_122021.csv");
    const QString encerramento = arquivo("SiconfiMSC_Encerramento_122021.csv");
    gerarMscCsv(banco(), dezembro, kPoderes, TipoMSC::Mensal, Competencia(12, 2021));
    gerarMscCsv(banco(), encerramento, kPoderes, TipoMSC::Encerramento, Competencia(12, 2021));
    EXPECT_EQ(verificarArquivoMSC(dezembro), QStringList{});
    EXPECT_EQ(verificarArquivoMSC(encerramento), QStringList{});
    EXPECT_EQ(linhasArquivo(encerramento).value(0), "2507507EX;2021-13");

    const auto mensal = valoresPorChave(dezembro);
    const auto anual = valoresPorChave(encerramento);
    ASSERT_FALSE(mensal.empty());
    for (const auto& [chave, v] : mensal) {
        const auto a = anual.find(chave);
        ASSERT_NE(a, anual.end()) << chave.toStdString();
        const auto ler = [](const std::map<QString, Currency>& m, const char* k) {
            const auto it = m.find(QString::fromLatin1(k));
            return it == m.end() ? Currency() : it->second;
        };
        EXPECT_EQ(ler(v, "ending_balance"), ler(a->second, "beginning_balance")) << chave.toStdString();
    }
    // Movements of the closing file: the closing entries alone.
    QStringList movimentos;
    for (const QString& l : linhasArquivo(encerramento, true))
        if (l.contains(";period_change;"))
            movimentos << l;
    EXPECT_EQ(movimentos, (QStringList{"237110100;10131;PO;;;;;;;;;;;100.00;period_change;D",
                                       "237110200;10131;PO;;;;;;;;;;;100.00;period_change;C"}));
}

TEST_F(ArquivoMsc, TemplateWithCfKeepsTheOlderLayoutOfItsYear)
{
    // A template that still names CF: seven pairs in 2021, the fixed order,
    // the source as the journal keeps it.
    banco().execute(QStringLiteral("insert into TBTEMPLATE_MSC (CODIGO, IC1, IC2, ANO, VERSAO) "
                                   "values ('999000002', 'PO', 'CF', '2021', 1)"));
    diarioExemplo();
    const QString f = arquivo("SiconfiMSC_032021.csv");
    gerarMscCsv(banco(), f, kPoderes, TipoMSC::Mensal, Competencia(3, 2021));
    const QStringList linhas = linhasArquivo(f);
    ASSERT_GE(linhas.size(), 3);
    EXPECT_EQ(linhas[1], "CONTA;IC1;TIPO01;IC2;TIPO02;IC3;TIPO03;IC4;TIPO04;IC5;TIPO05;IC6;TIPO06;IC7;TIPO07;VALOR;"
                         "TIPO_VALOR;NATUREZA_VALOR");
    EXPECT_TRUE(
        linhas.contains("622130100;10131;PO;15000000;FR;1001;CF;33903900;ND;04122;FS;;;;;250.00;period_change;C"))
        << linhas.filter("622130100").join(u'\n').toStdString();
    for (const QString& l : linhas.mid(2))
        EXPECT_EQ(l.count(u';'), 17) << l.toStdString();
}

TEST_F(ArquivoMsc, FailuresLeaveNoFile)
{
    diarioExemplo();
    const QString f = arquivo("SiconfiMSC_032021.csv");
    // A write that stops half-way.
    EXPECT_THROW(gerarMscCsv(banco(), f, kPoderes, TipoMSC::Mensal, Competencia(3, 2021),
                             [](int p, int m) {
                                 if (m > 0 && p == m / 2)
                                     throw FalhaArquivo(QStringLiteral("disco cheio"));
                             }),
                 FalhaArquivo);
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    // More filled items than the layout's six pairs: the account is named.
    ItensMSC cheio{"10131", "1", "1", "15000000", "1001", "11125001", "33903900", "04122", "2020", "1"};
    par("999999999", cheio, "999999999", cheio, "1.00", "032021");
    try {
        gerarMscCsv(banco(), f, kPoderes, TipoMSC::Mensal, Competencia(3, 2021));
        ADD_FAILURE() << "sem falha";
    } catch (const FalhaArquivo& e) {
        EXPECT_EQ(e.motivo(), "A conta 999999999 tem 10 informações complementares preenchidas; o leiaute da MSC "
                              "admite 6.");
    }
    EXPECT_FALSE(QFile::exists(f));
}

} // namespace

} // namespace tavrin::test
