/*
 * Checks how a record is written as fields parted by "|", from the text of one field up to the
 * bytes on disk. One field table is shared by three layouts that differ only in their format, so a
 * different result for the same value comes from the format. The tests go from a single formatted
 * field to a joined record, then to a byte buffer with its line end, and last to a file that must
 * keep its good record when later ones are refused.
 */
#include "core/DelimitedLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace Qt::StringLiterals;

namespace {

using Q = FormatoDelimitado::Quebra;
using S = FormatoDelimitado::Separador;

// The three ways the outside files keep a value inside its field.
constexpr FormatoDelimitado kEntre{.quebras = Q::BrancoPorCaractere, .arredondamento = Rounding::HalfEven};
// Separators are removed before the text is trimmed: " a|b\r\nc |" gives "ab\r\nc". Trimmed first,
// the blank before the last separator would stay.
constexpr FormatoDelimitado kRetira{
    .separadorAposCada = true, .separadorNoTexto = S::Retirado, .quebras = Q::Mantida, .aparar = true};
// A CR LF pair counts as one break here and gives one blank, where kEntre gives two.
constexpr FormatoDelimitado kUmaQuebra{.separadorAposCada = true, .quebras = Q::BrancoPorQuebra};

std::vector<CampoDelimitado> campos()
{
    // VALOR and CENTAVOS read the same column, so one amount is shown both with a decimal comma
    // and as bare cents: 10,00 and 1000. The 5 of NUMERO is a minimum, not a limit: 1234567 goes
    // out whole, and a minus sign stands before the five digits.
    return {
        {"REG", Kind::Code, constant("X1")},
        {"NUMERO", Kind::Number, column("NUMERO"), {}, 5},
        {"VALOR", Kind::Money, column("VALOR"), ","},
        {"CENTAVOS", Kind::Money, column("VALOR")},
        {"DATA", Kind::Date, column("DATA"), "dd/MM/yyyy"},
        {"TEXTO", Kind::Text, column("TEXTO")},
    };
}

const DelimitedLayout kEntreLayout{"Entre", kEntre, campos()};
const DelimitedLayout kRetiraLayout{"Retira", kRetira, campos()};
const DelimitedLayout kUmaQuebraLayout{"UmaQuebra", kUmaQuebra, campos()};

} // namespace

TEST(DelimitedLayout, EachKindHasOneRuleAndTheTextRuleIsTheFiles)
{
    // Raw amounts carry four decimal places, so fromRaw(1250) is 0,125, exactly half a cent. No
    // value gives an empty number or date but a zero amount. Bare cents have at least three
    // digits, so 13 cents come out as 013.
    struct Caso {
        const DelimitedLayout* layout;
        const char* campo;
        ValorFixo valor;
        QString esperado;
    } casos[] = {
        {&kEntreLayout, "NUMERO", std::int64_t(42), u"00042"_s},
        {&kEntreLayout, "NUMERO", std::int64_t(-42), u"-00042"_s},
        {&kEntreLayout, "NUMERO", std::int64_t(1234567), u"1234567"_s},
        {&kEntreLayout, "NUMERO", QStringLiteral(" 17 "), u"00017"_s},
        {&kEntreLayout, "NUMERO", ValorFixo{}, QString()},
        {&kEntreLayout, "VALOR", Currency::fromRaw(12345600), u"1234,56"_s},
        {&kEntreLayout, "VALOR", Currency::fromRaw(-5000), u"-0,50"_s},
        {&kEntreLayout, "VALOR", ValorFixo{}, u"0,00"_s},
        // Half a cent: to the even cent in one file, away from zero in the others.
        {&kEntreLayout, "VALOR", Currency::fromRaw(1250), u"0,12"_s},
        {&kUmaQuebraLayout, "VALOR", Currency::fromRaw(1250), u"0,13"_s},
        {&kRetiraLayout, "CENTAVOS", Currency::fromRaw(1250), u"013"_s},
        {&kRetiraLayout, "CENTAVOS", Currency(), u"000"_s},
        {&kRetiraLayout, "CENTAVOS", Currency::fromRaw(12345600), u"123456"_s},
        {&kEntreLayout, "DATA", QDate(2021, 3, 9), u"09/03/2021"_s},
        {&kEntreLayout, "DATA", QDate(), QString()},
        {&kEntreLayout, "DATA", ValorFixo{}, QString()},
        // A separator or a break inside a text never splits the field or the record.
        {&kEntreLayout, "TEXTO", QStringLiteral("a|b\r\nc\nd"), u"a b  c d"_s},
        {&kUmaQuebraLayout, "TEXTO", QStringLiteral("a|b\r\nc\nd\re"), u"a b c d e"_s},
        {&kRetiraLayout, "TEXTO", QStringLiteral(" a|b\r\nc |"), u"ab\r\nc"_s},
        {&kEntreLayout, "TEXTO", QStringLiteral(" ação "), u" ação "_s},
        {&kEntreLayout, "TEXTO", std::int64_t(7), u"7"_s},
    };
    for (const Caso& c : casos) {
        const DelimitedLayout& l = *c.layout;
        // The iterator is used without a check, so each campo in the table must name a field of
        // campos().
        const auto campo = std::find_if(l.campos.begin(), l.campos.end(),
                                        [&c](const CampoDelimitado& x) { return x.nome == QLatin1String(c.campo); });
        EXPECT_EQ(formatarCampoDelimitado(l, *campo, c.valor), c.esperado)
            << l.nome.toStdString() << " " << c.campo << " " << c.esperado.toStdString();
    }
}

TEST(DelimitedLayout, SeparatorsBetweenOrAfterEveryFieldAndBytesInWindows1252)
{
    const MapaValores valores{{"NUMERO", std::int64_t(3)},
                              {"VALOR", Currency::fromRaw(100000)},
                              {"DATA", QDate(2021, 12, 31)},
                              {"TEXTO", QStringLiteral("Café €")}};
    EXPECT_EQ(montarRegistroDelimitado(kEntreLayout, valores), u"X1|00003|10,00|1000|31/12/2021|Café €"_s);
    EXPECT_EQ(montarRegistroDelimitado(kUmaQuebraLayout, valores), u"X1|00003|10,00|1000|31/12/2021|Café €|"_s);
    // An empty last field: the line ends with the separator in both ways.
    EXPECT_EQ(montarRegistroDelimitado(kEntreLayout, MapaValores{}), u"X1||0,00|000||"_s);
    // X1, an empty number, 0,00, 000, an empty date and an empty text: six fields, each closed by
    // its own separator.
    EXPECT_EQ(montarRegistroDelimitado(kRetiraLayout, MapaValores{}), u"X1||0,00|000|||"_s);

    std::string bytes;
    // Values are matched to fields by position, so this list needs one entry for each field, in
    // the order of campos(). The first stays empty because REG takes its X1 from the constant.
    const std::vector<ValorFixo> porIndice{{}, std::int64_t(3), Currency(), Currency(), QDate(), QStringLiteral("é€")};
    acrescentarRegistroDelimitado(bytes, kUmaQuebraLayout,
                                  [&porIndice](std::size_t i, const CampoDelimitado&) { return porIndice[i]; });
    // Unlike montarRegistroDelimitado, this call ends the record with CR LF. In Windows-1252 é is
    // E9 and € is 80, one byte each.
    EXPECT_EQ(bytes, std::string("X1|00003|0,00|000||\xE9\x80|\r\n"));
}

TEST(DelimitedLayout, AValueOfAnotherKindNamesTheLayoutTheFieldAndTheRecord)
{
    QTemporaryDir pasta;
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("saida.txt"));
    {
        ArquivoDelimitado arquivo(caminho, Codificacao::Windows1252);
        arquivo.escrever(kEntreLayout, MapaValores{{"TEXTO", QStringLiteral("ç")}});
        // Each attempt fills one column with a value of the wrong kind and leaves the others
        // empty, which the layout accepts, so the failure can only come from the named field.
        for (const auto& [coluna, valor] :
             {std::pair{"NUMERO", ValorFixo(QStringLiteral("12a"))}, std::pair{"VALOR", ValorFixo(QDate(2021, 1, 1))},
              std::pair{"DATA", ValorFixo(std::int64_t(20210101))}}) {
            try {
                arquivo.escrever(kEntreLayout, MapaValores{{coluna, valor}});
                ADD_FAILURE() << coluna;
            } catch (const FalhaArquivo& f) {
                // A refused record is not counted, so all three attempts report record 2.
                EXPECT_EQ(f.motivo(),
                          QStringLiteral("Arquivo Entre: o valor do campo %1 não é do tipo do campo. (registro 2)")
                              .arg(QLatin1String(coluna)));
            }
        }
        EXPECT_EQ(arquivo.registros(), 1);
        arquivo.concluir();
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // No partial line is left by the failures, although VALOR and DATA stand after fields that are
    // valid.
    EXPECT_EQ(f.readAll(), QByteArray("X1||0,00|000||\xE7\r\n"));
}
