// SIAI 2020 annexes 01 (expense and revenue), 08 and 10 without a
// database: hand-made rows and sums written and read back through layouts
// typed here from the court's tables.
#include "LeituraSiai.h"
#include "exports/siai/Anexo01_2020.h"
#include "exports/siai/Anexos08e10_2020.h"
#include "exports/siai/MolduraSiai.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Rounding to the nearest cent, not truncating, keeps an amount right when its product by 100
// falls a hair short of a whole number. The sign survives: reais(-30) is -3000 cents.
Currency reais(double r)
{
    return Currency::fromCents(std::llround(r * 100));
}

// Leaves the competência unset, so a test that depends on it fills it in on its own copy. The
// moment is fixed instead of read from the clock, which gives the same input on each run.
ValoresSiai valores()
{
    ValoresSiai v;
    v.ano = 2020;
    v.bimestre = 3;
    v.codigoUnidade = QStringLiteral("P038");
    v.nomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL");
    v.momento = QDateTime(QDate(2020, 7, 3), QTime(9, 0, 0));
    return v;
}

// Positions count from 1, so a field at 76 is mid(75, ...) in the raw line. The column is the same
// for each field because these layouts serve here to read lines back, not to fetch values from
// rows.
CampoFixo x(const char* nome, int inicio, int largura, Kind k = Kind::Text)
{
    return {QString::fromLatin1(nome), inicio, largura, k, column(QStringLiteral("x"))};
}

// The court's budget-line record (type 4).
RecordLayout leituraDotacao()
{
    // Not taken from edicaoAnexo01_2020(), so a wrong position in the exporter's table shows up as
    // a wrong value in the test. The fields must touch: the fixed part ends at 47, where the
    // amounts take over.
    RecordLayout l{QStringLiteral("A1D_ 4"),
                   419,
                   {x("Tipo", 1, 2), x("Elemento", 3, 6), x("Zeros", 9, 2), x("B1", 11, 2), x("Fonte", 13, 8),
                    x("B2", 21, 1), x("Orgao", 22, 11), x("Funcao", 33, 2), x("Subfuncao", 35, 3), x("Programa", 38, 5),
                    x("Acao", 43, 5)}};
    // Eight amounts of fourteen characters run from 48 to 159: V1 starts at 48, V2 at 62, V3 at 76
    // and V8 at 146, which leaves the filler to begin at 160.
    for (int i = 0; i < 8; ++i)
        l.campos.push_back(
            {QStringLiteral("V%1").arg(i + 1), 48 + 14 * i, 14, Kind::Money, column(QStringLiteral("x"))});
    l.campos.push_back(x("B3", 160, 250));
    l.campos.push_back(x("Seq", 410, 10, Kind::Number));
    return l;
}

// The type is a single character here, with the programme right behind it at 2, unlike the
// two-character type of the budget-line and revenue records. The filler covers 268 to 409, so the
// sequence lands at 410 as it does there.
const RecordLayout kLeituraAcao{QStringLiteral("A1D_ 2"),
                                419,
                                {x("Tipo", 1, 1), x("Programa", 2, 5), x("Acao", 7, 5), x("Descr", 12, 255),
                                 x("TipoAcao", 267, 1), x("B", 268, 142), x("Seq", 410, 10, Kind::Number)}};

const RecordLayout kLeituraReceita{QStringLiteral("A1R_ 2"),
                                   419,
                                   {x("Tipo", 1, 2), x("Codigo", 3, 10), x("Lei", 13, 14, Kind::Money),
                                    x("Atualizada", 27, 14, Kind::Money), x("Bim", 41, 14, Kind::Money),
                                    x("Ate", 55, 14, Kind::Money), x("B1", 69, 1), x("Fonte", 70, 8), x("B2", 78, 2),
                                    x("TipoRec", 80, 2), x("B3", 82, 328), x("Seq", 410, 10, Kind::Number)}};

const RecordLayout kLeituraA08{QStringLiteral("A08_"),
                               160,
                               {x("Rotulo", 1, 11), x("V1", 12, 14, Kind::Money), x("V2", 26, 14, Kind::Money),
                                x("V3", 40, 14, Kind::Money), x("B", 54, 97), x("Seq", 151, 10, Kind::Number)}};

// The amounts keep their defaults, so a test sets just those it checks. Function, subfunction and
// source are fixed; two lines can differ by organ, programme, action and the eight digits of the
// nature.
LinhaDotacaoSiai linha(const char* orgao, const char* programa, const char* acao, const char* ndesp)
{
    LinhaDotacaoSiai l;
    l.orgao = QString::fromLatin1(orgao);
    l.funcao = QStringLiteral("04");
    l.subfuncao = QStringLiteral("122");
    l.programa = QString::fromLatin1(programa);
    l.acao = QString::fromLatin1(acao);
    l.fonte = QStringLiteral("001");
    l.ndesp = QString::fromLatin1(ndesp);
    return l;
}

} // namespace

TEST(SiaiExecucaoOrcamentaria, EveryRecordTableIsContiguousAtTheFilesLength)
{
    const EdicaoAnexo01& e = edicaoAnexo01_2020();
    for (const RecordLayout* l :
         {&e.programa, &e.acao, &e.orgao, &e.dotacao, &e.fonte, &e.receita, &kRegistroA08_2020, &kRegistroA10_2020}) {
        EXPECT_TRUE(conferirLayout(*l).isEmpty()) << conferirLayout(*l).join(u'\n').toStdString();
        // The expected length is chosen by the address of the table being visited, not by its
        // name. The source record is 67 wide although it shares a file with records of 419.
        EXPECT_EQ(l->comprimento, l == &kRegistroA08_2020   ? 160
                                  : l == &kRegistroA10_2020 ? 157
                                  : l == &e.fonte           ? 67
                                                            : 419)
            << l->nome.toStdString();
    }
    // The bimester columns' two months: the competência's and the one before it.
    const struct {
        const char* competencia;
        int bimestre;
        const char *mes1, *mes2;
    } casos[] = {{"022020", 1, "012020", "022020"},
                 {"012020", 1, "002020", "012020"},
                 {"032020", 2, "022020", "032020"},
                 {"062020", 3, "052020", "062020"},
                 {"002020", 0, "002020", "002020"}};
    // The pair follows the competência, not the bimester passed along: 032020 lies in bimester 2
    // (March and April) yet gives February and March. January steps back to the opening month 00,
    // and 00 has nothing before it, so both places hold 002020.
    for (const auto& c : casos) {
        ValoresSiai v = valores();
        v.competencia = QString::fromLatin1(c.competencia);
        v.bimestre = c.bimestre;
        EXPECT_EQ(mesesBimestreSiai(v), std::make_pair(QString::fromLatin1(c.mes1), QString::fromLatin1(c.mes2)))
            << c.competencia;
    }
}

TEST(SiaiExecucaoOrcamentaria, ExpenseWritesTheRegistersOfItsLinesThenOneRecordPerLine)
{
    QTemporaryDir dir;
    const ValoresSiai v = valores();
    DadosDespesaSiai d;
    // Programme 0002, action 9999 and organ 02009 are named by no budget line below, so the
    // registers must leave them out. Action 9999 also has a kind without a code, which must not
    // disturb the file while no line uses it.
    d.programas = {{QStringLiteral("0001"), QStringLiteral("GESTAO"), {}},
                   {QStringLiteral("0002"), QStringLiteral("SEM DOTACAO"), {}},
                   {QStringLiteral("0003"), QStringLiteral("SAUDE"), {}}};
    d.acoes = {{QStringLiteral("1001"), QStringLiteral("OBRA"), QStringLiteral("P")},
               {QStringLiteral("2001"), QStringLiteral("MANUTENCAO"), QStringLiteral("A")},
               {QStringLiteral("9999"), QStringLiteral("SEM DOTACAO"), QStringLiteral("X")}};
    d.orgaos = {{QStringLiteral("02001"), QStringLiteral("GABINETE"), {}},
                {QStringLiteral("02002"), QStringLiteral("SAUDE"), {}},
                {QStringLiteral("02009"), QStringLiteral("SEM DOTACAO"), {}}};
    LinhaDotacaoSiai a = linha("02001", "0001", "2001", "33903000");
    a.leiAtual = reais(1000);
    a.suplementar = reais(300);
    a.anulado = reais(50);
    // The debit raises the updated appropriation and the credit lowers it, whatever the names
    // suggest: 1000 + 300 - 50 + 20 - 70 = 1200, the second amount expected below. Swapping the
    // two would give 1300.
    a.remanejadoDebito = reais(20);
    a.remanejadoCredito = reais(70);
    a.empenhado = reais(800);
    a.anulacoes = reais(100);
    a.empenhadoBim = reais(0);
    a.anulacoesBim = reais(100); // a commitment of an earlier bimester annulled in this one
    a.liquidado = reais(600);
    a.estornoLiq = reais(0.5);
    a.pago = reais(400);
    LinhaDotacaoSiai b = linha("02002", "0003", "1001", "33714100");
    b.leiAtual = Currency::fromRaw(100050);                          // four decimals: rounded once, by the formatter
    LinhaDotacaoSiai c = linha("02002", "0001", "2001", "44905200"); // action 2001's programme stays 0001
    d.linhas = {a, b, c};
    const QString caminho = arquivoAnexoSiai(dir.path(), QStringLiteral("A1D_"), v.periodo());
    escreverAnexo01Despesa(caminho, v, d);

    const QStringList ls = linhasArquivo(caminho);
    // Header, two programmes, two actions, two organs, three budget lines and trailer make 11
    // records; the indexes used below rest on this order.
    ASSERT_EQ(ls.size(), 1 + 2 + 2 + 2 + 3 + 1);
    for (const QString& l : ls)
        EXPECT_EQ(l.size(), 419);
    EXPECT_EQ(ls[1].left(12), QStringLiteral("100001GESTAO"));
    EXPECT_EQ(ls[2].left(11), QStringLiteral("100003SAUDE"));
    const RegistroLido acao1 = lerRegistro(kLeituraAcao, ls[3]), acao2 = lerRegistro(kLeituraAcao, ls[4]);
    // The register entry of an action carries no programme; the record takes it from a line that
    // uses the action. Line b ties 1001 to programme 0003, and kind P is written as 1.
    EXPECT_EQ(acao1.texto(QStringLiteral("Acao")) + acao1.texto(QStringLiteral("Programa")) +
                  acao1.texto(QStringLiteral("TipoAcao")),
              QStringLiteral("01001000031"));
    // Lines a and c share action 2001 under programme 0001 and still yield one action record. Kind
    // A is written as 2.
    EXPECT_EQ(acao2.texto(QStringLiteral("Acao")) + acao2.texto(QStringLiteral("Programa")) +
                  acao2.texto(QStringLiteral("TipoAcao")),
              QStringLiteral("02001000012"));
    EXPECT_EQ(ls[5].left(20), QStringLiteral("302001      GABINETE"));
    EXPECT_EQ(ls[6].left(18), QStringLiteral("302002      SAUDE "));

    const RecordLayout l4 = leituraDotacao();
    const RegistroLido r1 = lerRegistro(l4, ls[7]), r2 = lerRegistro(l4, ls[8]);
    // Source 001 is written as 10010000, with a 1 before it and four zeros after it, while
    // programme 0001 is padded on the left to 00001.
    EXPECT_EQ(ls[7].left(47), QStringLiteral("4 33903000  10010000 02001      041220000102001"));
    // The third amount is the bimester's commitments less its annulments, 0 - 100, and may be
    // negative; the fourth is 800 - 100 and the sixth 600 - 0.50.
    const Currency esperados[] = {reais(1000), reais(1200),  reais(-100), reais(700),
                                  reais(0),    reais(599.5), reais(400),  reais(0)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r1.valor(QStringLiteral("V%1").arg(i + 1)), esperados[i]) << i;
    // Read raw because the sign's place matters: the minus takes the first of the fourteen
    // positions and thirteen digits follow.
    EXPECT_EQ(ls[7].mid(75, 14), QStringLiteral("-0000000010000"));
    // Nature 33714100 loses its 41 and is written as 337100, whereas 33903000 keeps its 30 as
    // 339030.
    EXPECT_EQ(r2.texto(QStringLiteral("Elemento")), QStringLiteral("337100"));
    // The raw 100050 is 10.0050, which the fourteen digits show as 10.01, that is 1001 cents.
    EXPECT_EQ(ls[8].mid(47, 14), QStringLiteral("00000000001001"));
    EXPECT_EQ(r2.numero(QStringLiteral("Seq")), 9);
    EXPECT_EQ(ls.back(), QStringLiteral("9") + QString(408, u' ') + QStringLiteral("0000000011"));

    // An action of a kind the court does not know refuses the file, naming it.
    d.linhas.push_back(linha("02001", "0001", "9999", "33903000"));
    // The same register passed above; what changes is that a line now uses action 9999, so its
    // kind X has to be turned into a code.
    try {
        escreverAnexo01Despesa(caminho, v, d);
        ADD_FAILURE() << "action 9999 of kind X should be refused";
    } catch (const FalhaArquivo& f) {
        EXPECT_EQ(f.motivo(), kMsgTipoAcaoSiai.arg(QStringLiteral("9999"), QStringLiteral("X")));
    }
    EXPECT_EQ(linhasArquivo(caminho).size(), 11); // the earlier file stays as it was
}

TEST(SiaiExecucaoOrcamentaria, RevenueWritesTheSourcesThenOneRecordPerCodeSourceAndKind)
{
    QTemporaryDir dir;
    const ValoresSiai v = valores();
    DadosReceitaSiai d;
    d.fontes = {QStringLiteral("001"), QStringLiteral("410")};
    d.linhas = {
        {QStringLiteral("1112"), QStringLiteral("001"), QStringLiteral("90"), reais(500), reais(20), reais(-30)},
        {QStringLiteral("1718012"), QStringLiteral("410"), QStringLiteral("95"), reais(0), reais(0), reais(7)}};
    const QString caminho = arquivoAnexoSiai(dir.path(), QStringLiteral("A1R_"), v.periodo());
    escreverAnexo01Receita(caminho, v, d);
    const QStringList ls = linhasArquivo(caminho);
    ASSERT_EQ(ls.size(), 1 + 2 + 6 + 2 + 1);
    // Source 001 gives two keys and source 410 six. The first digit is 1 or 2, the source follows,
    // and the last four digits are 0000 or, for 410, also 0131 and 0231.
    const char* chaves[] = {"10010000", "20010000", "14100000", "14100131",
                            "14100231", "24100000", "24100131", "24100231"};
    // Each source record is 67 wide: "1 ", the key, 47 blanks, the sequence.
    for (int i = 0; i < 8; ++i) {
        // The header holds sequence 1, so the first source record carries 2 and the eighth 9.
        EXPECT_EQ(ls[1 + i], QStringLiteral("1 ") + QLatin1String(chaves[i]) + QString(47, u' ') +
                                 QStringLiteral("%1").arg(i + 2, 10, 10, QLatin1Char('0')));
        EXPECT_EQ(ls[1 + i].size(), 67);
    }
    EXPECT_EQ(ls.front().size(), 419);
    EXPECT_EQ(ls[9].size(), 419);
    EXPECT_EQ(ls.back().size(), 419);
    const RegistroLido r = lerRegistro(kLeituraReceita, ls[9]);
    // The code is padded with zeros on the right, so 1112 fills the ten positions as 1112000000.
    EXPECT_EQ(r.bruto(QStringLiteral("Codigo")), QStringLiteral("1112000000"));
    EXPECT_EQ(r.valor(QStringLiteral("Lei")), reais(500));
    // A row has one forecast, which goes into both the law column and the updated one.
    EXPECT_EQ(r.valor(QStringLiteral("Atualizada")), reais(500));
    EXPECT_EQ(r.valor(QStringLiteral("Bim")), reais(20));
    EXPECT_EQ(r.valor(QStringLiteral("Ate")), reais(-30));
    EXPECT_EQ(r.bruto(QStringLiteral("Fonte")) + r.bruto(QStringLiteral("TipoRec")), QStringLiteral("1001000090"));
    EXPECT_EQ(lerRegistro(kLeituraReceita, ls[10]).bruto(QStringLiteral("Fonte")) + ls[10].mid(79, 2),
              QStringLiteral("1410000095"));
    EXPECT_EQ(ls.back().right(10), QStringLiteral("0000000012"));
}

TEST(SiaiExecucaoOrcamentaria, Annex08WritesNineFixedRecordsAndAnnex10Sixteen)
{
    QTemporaryDir dir;
    const ValoresSiai v = valores();
    SomasAnexo08 s8;
    // The appropriation is 1000 + 200 - 50 + 30 - 10 = 1170. Against 700 committed it leaves a
    // balance of 470.
    s8.grupos[0] = {reais(1000), reais(200), reais(50), reais(30), reais(10), reais(700), reais(0)};
    s8.grupos[1] = {reais(600), {}, {}, {}, {}, reais(650), {}};
    const QString a08 = arquivoAnexoSiai(dir.path(), QStringLiteral("A08_"), v.periodo());
    // 2019 and 2020 differ only in the result line, the one with credit-operation revenue shows.
    for (const int edicao : {2020, 2019})
        for (const bool comOperacoes : {false, true}) {
            SCOPED_TRACE(edicao);
            s8.operacoesCredito = comOperacoes ? ReceitaCapitalSiai{reais(400), reais(150)} : ReceitaCapitalSiai{};
            (edicao == 2020 ? escreverAnexo08_2020 : escreverAnexo08_2019)(a08, v, s8);
            const QStringList ls = linhasArquivo(a08);
            ASSERT_EQ(ls.size(), 11);
            // Amounts stay optional so that a blank field does not pass for zero: comparing with
            // reais(0) also demands that something was written.
            std::vector<std::array<std::optional<Currency>, 3>> r;
            for (int i = 1; i <= 9; ++i) {
                const RegistroLido d = lerRegistro(kLeituraA08, ls[i]);
                EXPECT_EQ(d.bruto(QStringLiteral("Rotulo")), QStringLiteral("1  %1       ").arg(i));
                EXPECT_EQ(d.numero(QStringLiteral("Seq")), i + 1);
                r.push_back(
                    {d.valor(QStringLiteral("V1")), d.valor(QStringLiteral("V2")), d.valor(QStringLiteral("V3"))});
            }
            EXPECT_EQ(ls.back(), QStringLiteral("9") + QString(149, u' ') + QStringLiteral("0000000011"));
            const Currency dot4 = reais(1000 + 200 - 50 + 30 - 10);
            // The second record takes grupos[0] alone. The 600 of group 44 is not added to the
            // 1170, and the eighth record must repeat the same three amounts.
            EXPECT_EQ(r[1], (std::array<std::optional<Currency>, 3>{dot4, reais(700), dot4 - reais(700)}));
            EXPECT_EQ(r[1], r[7]);
            EXPECT_EQ(r[2][2], reais(-50)); // group 44 committed beyond its appropriation: signed
            for (int i : {5, 6})
                EXPECT_EQ(r[std::size_t(i)], (std::array<std::optional<Currency>, 3>{reais(0), reais(0), reais(0)}));
            if (!comOperacoes) {
                EXPECT_EQ(r[0], (std::array<std::optional<Currency>, 3>{reais(0), reais(0), reais(0)}));
                EXPECT_EQ(r[8][0], -dot4);
            } else {
                // The balance is 400 - 150 = 250. With these sums the result line reads -770, 550
                // and 220 in 2020 but -770, -550 and -220 in 2019: the second and third amounts
                // change sign between the editions.
                EXPECT_EQ(r[0], (std::array<std::optional<Currency>, 3>{reais(400), reais(150), reais(250)}));
                // 2020: committed less realised; 2019: realised less committed, and
                // the forecast's balance less the appropriation's.
                if (edicao == 2020)
                    EXPECT_EQ(r[8], (std::array<std::optional<Currency>, 3>{reais(400) - dot4, reais(550),
                                                                            dot4 - reais(700) - reais(250)}));
                else
                    EXPECT_EQ(r[8], (std::array<std::optional<Currency>, 3>{reais(400) - dot4, reais(-550),
                                                                            reais(250) - (dot4 - reais(700))}));
            }
        }

    SomasAnexo10 s10;
    s10.alienacoes[0] = {reais(100), reais(130)}; // more realised than forecast
    s10.alienacoes[2] = {reais(100), reais(130)};
    // The updated appropriation is 1000 + 100 - 40 = 1060; the two amounts of 999 leave no trace
    // in it. Committed 800 against settled 500 leaves 300 unsettled, which counts in December.
    s10.grupos[0] = {reais(1000), reais(100), reais(40), reais(999), reais(999), reais(800), reais(500)};
    s10.grupos[3] = {reais(50), {}, {}, {}, {}, reais(20), reais(10)};
    s10.receitaAnterior = reais(70);
    s10.despesaAnterior = reais(20);
    const QString a10 = arquivoAnexoSiai(dir.path(), QStringLiteral("A10_"), v.periodo());
    for (const bool dezembro : {false, true}) {
        s10.dezembro = dezembro;
        escreverAnexo10_2020(a10, v, s10);
        const QStringList ls = linhasArquivo(a10);
        ASSERT_EQ(ls.size(), 16);
        // Header and trailer of 160 around detail records of 157.
        for (int i = 0; i < ls.size(); ++i)
            EXPECT_EQ(ls[i].size(), i == 0 || i == 15 ? 160 : 157) << i;
        std::vector<RegistroLido> r;
        for (int i = 1; i <= 14; ++i) {
            r.push_back(lerRegistro(kLeituraA10, ls[i]));
            EXPECT_EQ(ls[i].left(11), QStringLiteral("1%1        ").arg(i, 2));
            EXPECT_EQ(r.back().numero(QStringLiteral("Seq")), i + 1);
        }
        // Takes line and column numbered from 1, as in the annex. Dereferencing the optional means
        // the field must hold an amount.
        const auto col = [&](int linha, int c) {
            return *r[std::size_t(linha - 1)].valor(QStringLiteral("C%1").arg(c));
        };
        EXPECT_EQ(ls[1].mid(39, 14), QStringLiteral("-0000000003000"));
        EXPECT_EQ(col(3, 3), reais(-30));
        const Currency naoProc = dezembro ? reais(300) : reais(0);
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(col(6, c), col(7, c)) << c;
        EXPECT_EQ(col(6, 1), reais(1060));
        EXPECT_EQ(col(6, 2), reais(500));
        // The unsettled part moves between columns: the balance is 560 until December, when 300 of
        // it passes to the fourth column and 260 remains.
        EXPECT_EQ(col(6, 3), reais(560) - naoProc);
        EXPECT_EQ(col(6, 4), naoProc);
        EXPECT_EQ(col(10, 4), dezembro ? reais(10) : reais(0));
        for (int linha : {5, 11, 12, 13})
            for (int c = 1; c <= 4; ++c)
                EXPECT_EQ(col(linha, c), reais(0)) << linha;
        EXPECT_EQ(col(14, 1), reais(50));
        // The revenue is the 130 of alienacoes[0] alone, without the 130 of alienacoes[2]. The
        // result is -370, or -670 in December, when the unsettled 300 is taken off too.
        EXPECT_EQ(col(14, 2), reais(130) - reais(500) - naoProc);
        // The first column is the earlier balance, 70 - 20 = 50. Subtracting the negative result
        // gives 420, or 720 in December.
        EXPECT_EQ(col(14, 3), reais(50) - col(14, 2));
        EXPECT_EQ(ls.back().right(10), QStringLiteral("0000000016"));
    }
}

} // namespace tavrin::test
