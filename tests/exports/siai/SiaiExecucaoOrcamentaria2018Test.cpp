// SIAI annexes 01, 08 and 10 of the 2018 edition without a database: the
// records that differ from 2019 and 2020, written from hand-made rows and
// sums and read back at the court's positions; and the boxes of 2018 and
// 2019 that reach them.
#include "LeituraSiai.h"
#include "exports/siai/Anexo01_2020.h"
#include "exports/siai/Anexos08e10_2020.h"
#include "exports/siai/ExecucaoSiai.h"
#include "exports/siai/MolduraSiai.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

Currency reais2018(std::int64_t r)
{
    return Currency::fromCents(r * 100);
}

ValoresSiai valores2018()
{
    ValoresSiai v = valoresSiaiTeste();
    v.ano = 2018;
    v.momento = QDateTime(QDate(2018, 7, 3), QTime(9, 0, 0));
    return v;
}

// The 2018 source key of records 4 and 2 at positions 11-21.
QString fonteNaPosicao(const QString& registro, int inicio)
{
    return registro.mid(inicio - 1, 11);
}

} // namespace

TEST(SiaiExecucaoOrcamentaria2018, RecordTablesAreContiguousAndEveryBoxHasBothYears)
{
    const EdicaoAnexo01& e = edicaoAnexo01_2018();
    for (const RecordLayout* l : {&e.dotacao, &e.fonte, &e.receita, &kRegistroA08_2018}) {
        EXPECT_TRUE(conferirLayout(*l).isEmpty()) << conferirLayout(*l).join(u'\n').toStdString();
        EXPECT_EQ(l->comprimento, l == &kRegistroA08_2018 ? 160 : 419) << l->nome.toStdString();
    }
    for (const char* nome : {"CheckBox1D", "CheckBox1R", "CheckBox8", "CheckBox10"}) {
        const auto c = std::find_if(caixasSiai().begin(), caixasSiai().end(),
                                    [&](const CaixaSiai& x) { return x.nome == QLatin1String(nome); });
        ASSERT_NE(c, caixasSiai().end()) << nome;
        for (int ano : {2018, 2019, 2020})
            EXPECT_TRUE(c->geradores.count(ano)) << nome << " " << ano;
    }
}

TEST(SiaiExecucaoOrcamentaria2018, ExpenseAndRevenueCarryTheSourceAsTheSiaiCode)
{
    QTemporaryDir dir;
    const ValoresSiai v = valores2018();
    const EdicaoAnexo01& e = edicaoAnexo01_2018();

    DadosDespesaSiai d;
    d.programas = {{QStringLiteral("12"), QStringLiteral("GESTAO"), {}}};
    d.acoes = {{QStringLiteral("2001"), QStringLiteral("MANUTENCAO"), QStringLiteral("A")}};
    d.orgaos = {{QStringLiteral("02001"), QStringLiteral("GABINETE"), {}}};
    // Sources by the 2018 table: 111 is 1, 410 is 52, one outside it 6.
    const struct {
        const char* fonte;
        const char* chave;
    } casos[] = {{"111", "00100100000"}, {"410", "00105200000"}, {"999", "00100600000"}};
    for (const auto& c : casos) {
        LinhaDotacaoSiai l;
        l.orgao = QStringLiteral("02001");
        l.funcao = QStringLiteral("04");
        l.subfuncao = QStringLiteral("122");
        l.programa = QStringLiteral("12");
        l.acao = QStringLiteral("2001");
        l.fonte = QString::fromLatin1(c.fonte);
        l.ndesp = QStringLiteral("33903000");
        l.leiAtual = reais2018(100);
        d.linhas.push_back(l);
    }
    const QString a1d = arquivoAnexoSiai(dir.path(), QStringLiteral("A1D_"), v.periodo());
    escreverAnexo01Despesa(a1d, v, d, e);
    QStringList ls = linhasArquivo(a1d);
    ASSERT_EQ(ls.size(), 1 + 3 + 3 + 1);
    for (int i = 0; i < 3; ++i) {
        const QString& r = ls[4 + i];
        ASSERT_EQ(r.size(), 419);
        EXPECT_EQ(r.left(10), QStringLiteral("4 33903000"));
        EXPECT_EQ(fonteNaPosicao(r, 11), QLatin1String(casos[i].chave)) << casos[i].fonte;
        // Everything after the source stands where 2019 has it.
        EXPECT_EQ(r.mid(21, 11), QStringLiteral("02001      "));
        EXPECT_EQ(r.mid(37, 10), QStringLiteral("0001202001"));
        EXPECT_EQ(r.mid(47, 14), QStringLiteral("00000000010000"));
    }

    // A source that is not a number stops the run; the file is not left behind.
    const QString outro = dir.filePath(QStringLiteral("A1D_FONTE.TXT"));
    d.linhas.back().fonte = QStringLiteral("A1");
    EXPECT_THROW(escreverAnexo01Despesa(outro, v, d, e), FalhaArquivo);
    EXPECT_FALSE(QFile::exists(outro));

    DadosReceitaSiai rd;
    rd.fontes = {QStringLiteral("111"), QStringLiteral("450")};
    rd.descricoes = {QStringLiteral("RECURSOS ORDINÁRIOS"), QStringLiteral("OUTRAS")};
    rd.linhas = {{QStringLiteral("1112"), QStringLiteral("052"), QStringLiteral("95"), reais2018(500), reais2018(20),
                  reais2018(-30)}};
    const QString a1r = arquivoAnexoSiai(dir.path(), QStringLiteral("A1R_"), v.periodo());
    escreverAnexo01Receita(a1r, v, rd, e);
    ls = linhasArquivo(a1r);
    ASSERT_EQ(ls.size(), 1 + 2 + 1 + 1);
    // One source record per source, 450 too, with its description.
    EXPECT_EQ(ls[1], QStringLiteral("10") + QStringLiteral("0100100000") +
                         QStringLiteral("RECURSOS ORDINÁRIOS").leftJustified(350) + QString(47, u' ') +
                         QStringLiteral("0000000002"));
    EXPECT_EQ(ls[2].left(12), QStringLiteral("100100600000"));
    const QString& r = ls[3];
    ASSERT_EQ(r.size(), 419);
    EXPECT_EQ(r.left(12), QStringLiteral("2 1112000000"));
    EXPECT_EQ(r.mid(54, 14), QStringLiteral("-0000000003000"));
    EXPECT_EQ(fonteNaPosicao(r, 69), QStringLiteral("00105200000"));
    EXPECT_EQ(r.mid(79, 2), QStringLiteral("95"));
}

TEST(SiaiExecucaoOrcamentaria2018, Annex08HasSixLinesOfFiveAndAnnex10TwelveLines)
{
    QTemporaryDir dir;
    const ValoresSiai v = valores2018();
    SomasAnexo08 s8;
    s8.operacoesCredito = {reais2018(400), reais2018(150)};
    // Reallocations do not enter the 2018 appropriation.
    s8.grupos[0] = {reais2018(1000), reais2018(200), reais2018(50), reais2018(30),
                    reais2018(10),   reais2018(700), reais2018(500)};
    const QString a08 = arquivoAnexoSiai(dir.path(), QStringLiteral("A08_"), v.periodo());
    const auto valor = [](const QString& registro, int k) { return registro.mid(11 + 14 * k, 14); };
    for (const bool dezembro : {false, true}) {
        s8.dezembro = dezembro;
        escreverAnexo08_2018(a08, v, s8);
        const QStringList ls = linhasArquivo(a08);
        ASSERT_EQ(ls.size(), 8);
        for (int i = 1; i <= 6; ++i) {
            ASSERT_EQ(ls[i].size(), 160);
            EXPECT_EQ(ls[i].left(11), QStringLiteral("1  %1       ").arg(i));
            EXPECT_EQ(ls[i].right(10), QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')));
        }
        EXPECT_EQ(ls.back(), QStringLiteral("9") + QString(149, u' ') + QStringLiteral("0000000008"));
        const QString dot = QStringLiteral("00000000115000"); // 1000 + 200 - 50
        const QStringList capital{dot, QStringLiteral("00000000070000"), QStringLiteral("00000000050000"),
                                  dezembro ? QStringLiteral("00000000020000") : QStringLiteral("00000000000000"),
                                  dezembro ? QStringLiteral("00000000045000") : QStringLiteral("00000000065000")};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(valor(ls[2], k), capital[k]) << k;
            EXPECT_EQ(valor(ls[5], k), capital[k]) << k;
            EXPECT_EQ(valor(ls[3], k), QString(14, u'0'));
        }
        EXPECT_EQ(valor(ls[1], 0), QStringLiteral("00000000040000"));
        EXPECT_EQ(valor(ls[1], 2), QStringLiteral("00000000015000"));
        EXPECT_EQ(valor(ls[1], 4), QStringLiteral("00000000025000"));
        EXPECT_EQ(valor(ls[6], 0), QStringLiteral("-0000000075000"));
        // Realised less applied, and the balance column of the two.
        EXPECT_EQ(valor(ls[6], 2), dezembro ? QStringLiteral("-0000000055000") : QStringLiteral("-0000000035000"));
        EXPECT_EQ(valor(ls[6], 4), dezembro ? QStringLiteral("-0000000020000") : QStringLiteral("-0000000040000"));
    }

    SomasAnexo10 s10;
    s10.alienacoes[0] = {reais2018(100), reais2018(130)};
    s10.alienacoes[3] = {reais2018(999), reais2018(999)}; // code 223 has no line in 2018
    s10.grupos[0] = {reais2018(1000), {}, {}, {}, {}, reais2018(800), reais2018(500)};
    s10.grupos[3] = {reais2018(50), {}, {}, {}, {}, reais2018(20), reais2018(10)};
    s10.dezembro = true;
    const QString a10 = arquivoAnexoSiai(dir.path(), QStringLiteral("A10_"), v.periodo());
    escreverAnexo10_2018(a10, v, s10);
    const QStringList ls = linhasArquivo(a10);
    ASSERT_EQ(ls.size(), 14);
    // The twelve lines in reais, from the sums above: revenue 22, 221, 222
    // (forecast, realised, their difference); expense 4 twice, 44, 45, 46
    // (appropriation, liquidated, appropriation less liquidated and
    // unprocessed, unprocessed = committed less liquidated in December);
    // three zero lines; the balance of previous years against realised 22
    // less what 4 applied (0 and 130 - (500 + 300)).
    const std::int64_t esperado[12][4] = {{100, 130, -30, 0},    {0, 0, 0, 0}, {0, 0, 0, 0}, {1000, 500, 200, 300},
                                          {1000, 500, 200, 300}, {0, 0, 0, 0}, {0, 0, 0, 0}, {50, 10, 30, 10},
                                          {0, 0, 0, 0},          {0, 0, 0, 0}, {0, 0, 0, 0}, {0, -670, 670, 0}};
    for (int i = 0; i < 12; ++i) {
        const RegistroLido r = lerRegistro(kLeituraA10, ls[1 + i]);
        EXPECT_EQ(r.bruto(QStringLiteral("Tipo")) + r.bruto(QStringLiteral("Linha")) + r.bruto(QStringLiteral("B1")),
                  QStringLiteral("1%1        ").arg(i + 1, 2));
        EXPECT_EQ(r.bruto(QStringLiteral("B2")), QString(80, u' '));
        EXPECT_EQ(r.numero(QStringLiteral("Seq")), i + 2);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(r.valor(QStringLiteral("C%1").arg(c + 1)), reais2018(esperado[i][c])) << i << " " << c;
    }
    EXPECT_EQ(ls.back().right(10), QStringLiteral("0000000014"));
}

} // namespace tavrin::test
