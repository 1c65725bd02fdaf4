/*
 * Checks fixed-width records: a field has a start counted from 1, a width and a kind, and the same
 * table writes a record, reads it back and is itself checked for gaps and overlaps. Values go from
 * a map of columns into a line, and ArquivoRegistros encodes the lines and adds CR LF. A number,
 * amount or code that does not fit raises FalhaArquivo, and a file that was not concluded is not
 * left on disk. Further tests cover text reduced to ISO-8859-1, a sign outside the width, filled
 * codes and tables built from widths alone.
 */
#include "core/RecordLayout.h"
#include "core/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// The fields cover 1-2, 3-8, 9-18, 19-26, 27-34 and 35-40, so conferirLayout has nothing to
// report. Valor spends one of its 10 places on the comma; Centavos has no separator and holds bare
// cents.
const RecordLayout kTeste{"Teste",
                          40,
                          {
                              {"Tipo", 1, 2, Kind::Number, constant("10")},
                              {"Numero", 3, 6, Kind::Number, column("NUMERO")},
                              {"Valor", 9, 10, Kind::Money, column("VALOR"), ","},
                              {"Centavos", 19, 8, Kind::Money, column("CENTAVOS")},
                              {"Data", 27, 8, Kind::Date, column("DATA")},
                              {"Nome", 35, 6, Kind::Text, column("NOME")},
                          }};

// Shared by two tests, so the campo of a row must be a field of the layout that its own test
// formats with.
struct Caso {
    const char* campo;
    ValorFixo valor;
    const char* esperado; // nullptr: the value does not fit
};

} // namespace

TEST(RecordLayout, EachKindHasOneRuleAndAValueThatDoesNotFitIsAnErrorNamingTheField)
{
    // Of these kinds only text is cut to its width. Numbers and amounts are filled with zeros, a
    // minus sign takes one of the places, and one digit too many is an error: 9999999,99 fills the
    // 10 places of Valor, and one cent more would need 11. No number gives zeros, but a null date
    // gives blanks.
    const Caso casos[] = {
        {"Numero", std::int64_t(42), "000042"},
        {"Numero", QStringLiteral(" 0123 "), "000123"},
        {"Numero", std::int64_t(-5), "-00005"},
        {"Numero", ValorFixo{}, "000000"},
        {"Numero", std::int64_t(1234567), nullptr},
        {"Numero", QStringLiteral("12a"), nullptr},
        {"Valor", Currency::fromCents(123450), "0001234,50"},
        {"Valor", Currency::fromCents(-550), "-000005,50"},
        {"Valor", Currency::fromRaw(-50), "-000000,01"}, // -0,005: half away from zero
        {"Valor", Currency::fromCents(999999999), "9999999,99"},
        {"Valor", Currency::fromCents(1000000000), nullptr},
        {"Centavos", Currency::fromCents(-1), "-0000001"},
        {"Centavos", Currency(), "00000000"},
        {"Centavos", Currency::fromCents(99999999), "99999999"},
        {"Centavos", Currency::fromCents(100000000), nullptr},
        {"Data", QDate(2021, 3, 5), "05032021"},
        {"Data", QDate(), "        "},
        {"Nome", QStringLiteral("JOSÉ DA SILVA"), "JOSÉ D"},
        {"Nome", QStringLiteral("A\r\nB"), "A B   "},
    };
    for (const Caso& c : casos) {
        const CampoFixo* campo = kTeste.campo(QString::fromLatin1(c.campo));
        // The pointer is dereferenced below, so a wrong name has to end the test here.
        ASSERT_NE(campo, nullptr);
        if (c.esperado) {
            EXPECT_EQ(formatarCampoFixo(kTeste, *campo, c.valor), QString::fromUtf8(c.esperado)) << c.campo;
        } else {
            try {
                formatarCampoFixo(kTeste, *campo, c.valor);
                ADD_FAILURE() << c.campo << " should not fit";
            } catch (const FalhaArquivo& f) {
                EXPECT_TRUE(f.motivo().contains(QString::fromLatin1(c.campo))) << f.motivo().toStdString();
                EXPECT_TRUE(f.motivo().contains(QStringLiteral("Teste")));
            }
        }
    }
    // A code held as text is padded but never cut: a shorter one would name another code.
    const RecordLayout codigos{"Codigos", 4, {{"Codigo", 1, 4, Kind::Code, column("C")}}};
    const CampoFixo& codigo = codigos.campos.front();
    EXPECT_EQ(formatarCampoFixo(codigos, codigo, QStringLiteral("11")), QStringLiteral("11  "));
    EXPECT_EQ(formatarCampoFixo(codigos, codigo, QStringLiteral("1104")), QStringLiteral("1104"));
    EXPECT_THROW(formatarCampoFixo(codigos, codigo, QStringLiteral("11045")), FalhaArquivo);
    // Text turns a line break into a blank, but a code with one is refused, as a blank would
    // change the code.
    EXPECT_THROW(formatarCampoFixo(codigos, codigo, QStringLiteral("1\n2")), FalhaArquivo);
}

TEST(RecordLayout, ARecordReadsBackByTheSameTableAndTheTableCheckFindsGapsAndOverlaps)
{
    // The line is 10, 000007, -000012,34, 00000099, 31122020 and Ana with three blanks, without a
    // line end.
    const QString linha = montarRegistro(kTeste, MapaValores{{"NUMERO", std::int64_t(7)},
                                                             {"VALOR", Currency::fromCents(-1234)},
                                                             {"CENTAVOS", Currency::fromCents(99)},
                                                             {"DATA", QDate(2020, 12, 31)},
                                                             {"NOME", QStringLiteral("Ana")}});
    ASSERT_EQ(linha.size(), 40);
    const RegistroLido r = lerRegistro(kTeste, linha);
    EXPECT_EQ(r.numero(QStringLiteral("Tipo")), 10);
    EXPECT_EQ(r.numero(QStringLiteral("Numero")), 7);
    EXPECT_EQ(r.valor(QStringLiteral("Valor")), Currency::fromCents(-1234));
    EXPECT_EQ(r.valor(QStringLiteral("Centavos")), Currency::fromCents(99));
    EXPECT_EQ(r.data(QStringLiteral("Data")), QDate(2020, 12, 31));
    // The blanks that filled the field up to six places are gone again.
    EXPECT_EQ(r.texto(QStringLiteral("Nome")), QStringLiteral("Ana"));
    // A line one character short is refused, not read with a shorter Nome.
    EXPECT_THROW(lerRegistro(kTeste, linha.left(39)), FalhaArquivo);

    EXPECT_TRUE(conferirLayout(kTeste).isEmpty()) << conferirLayout(kTeste).join(u'\n').toStdString();
    const RecordLayout errado{"Errado",
                              10,
                              {
                                  {"A", 1, 3, Kind::Text, column("A")},
                                  {"B", 3, 3, Kind::Text, column("B")}, // over A
                                  {"C", 8, 2, Kind::Text, column("C")}, // after a gap; ends at 9, not 10
                              }};
    // The three findings: B starts at 3 while A runs to 3, C starts at 8 while B ends at 5, and
    // the last field ends at 9 in a record of 10.
    EXPECT_EQ(conferirLayout(errado).size(), 3) << conferirLayout(errado).join(u'\n').toStdString();
}

TEST(RecordLayout, AFileIsWindows1252WithCrLfAndAFailureLeavesNoFile)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("A.TXT"));
    {
        ArquivoRegistros a(caminho, Codificacao::Windows1252);
        a.escrever(kTeste, MapaValores{{"NOME", QStringLiteral("Ação")}});
        a.escrever(kTeste, MapaValores{{"NUMERO", std::int64_t(1)}});
        EXPECT_EQ(a.registros(), 2);
        a.concluir();
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each record is 40 characters plus CR LF. Widths count characters and Windows-1252 stores
    // each in one byte, so accents do not change the size.
    ASSERT_EQ(bytes.size(), 2 * 42);
    EXPECT_EQ(bytes.mid(40, 2), QByteArray("\r\n"));
    EXPECT_EQ(bytes.right(2), QByteArray("\r\n"));
    // Nome starts at place 35 counted from 1, which is byte 34 counted from 0; the ç is the byte
    // after it.
    EXPECT_EQ(textoWindows1252(bytes.mid(34, 4)), QStringLiteral("Ação"));
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(35)), 0xE7);

    const QString outro = dir.filePath(QStringLiteral("B.TXT"));
    try {
        // The exception destroys the writer before the handler runs, and concluir is not reached.
        // Record 1 is valid, so even good records are dropped when a later one fails.
        ArquivoRegistros a(outro, Codificacao::Utf8);
        a.escrever(kTeste, MapaValores{{"NUMERO", std::int64_t(1)}});
        // Eight digits for the six places of Numero.
        a.escrever(kTeste, MapaValores{{"NUMERO", std::int64_t(12345678)}});
        a.concluir();
        ADD_FAILURE() << "the second record should fail";
    } catch (const FalhaArquivo& falha) {
        EXPECT_TRUE(falha.motivo().contains(QStringLiteral("registro 2"))) << falha.motivo().toStdString();
    }
    EXPECT_FALSE(QFile::exists(outro));
    // Listing the folder also shows that nothing remains under a temporary name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("A.TXT")});
}

TEST(Windows1252, TextForAnIso88591FileKeepsLatin1AndTurnsTheRestIntoAscii)
{
    struct Caso {
        QString texto, esperado;
    };
    // € and ™ exist in Windows-1252 but not in ISO-8859-1, so they become ? just as 雪 does. An
    // ellipsis becomes three dots, so the text can grow. Tab, CR and LF stay, while the controls
    // 0x01 and 0x85 become ?.
    for (const Caso& c : {
             Caso{QStringLiteral("Município ação ÇÃÉ ü ° ª"), QStringLiteral("Município ação ÇÃÉ ü ° ª")},
             Caso{QStringLiteral("a – b — c"), QStringLiteral("a - b - c")},
             Caso{QStringLiteral("“dito” ‘x’…"), QStringLiteral("\"dito\" 'x'...")},
             Caso{QStringLiteral("€ 10 ™ 雪"), QStringLiteral("? 10 ? ?")},
             Caso{QStringLiteral("a\tb\r\nc") + QChar(0x01) + QChar(0x85), QStringLiteral("a\tb\r\nc??")},
         }) {
        const QString t = textoLatin1(c.texto);
        EXPECT_EQ(t, c.esperado) << c.texto.toStdString();
        // Once in Windows-1252 every byte is ISO-8859-1: none of 0x80-0x9F.
        const QByteArray b = bytesWindows1252(t);
        EXPECT_TRUE(std::none_of(b.begin(), b.end(), [](char x) { return uchar(x) >= 0x80 && uchar(x) <= 0x9F; }));
    }
}

TEST(RecordLayout, AnAmountPastTheMoneyRangeReadsAsNoAmount)
{
    // A cent is 100 raw units, so 92233720368547758 cents make 9223372036854775800, just under the
    // signed 64-bit limit of 9223372036854775807; one cent more goes past it.
    const RecordLayout l{"Grande", 20, {{"Valor", 1, 20, Kind::Money, column("VALOR")}}};
    // The largest amount in cents, then one cent more: wrapped, it would read as another amount.
    EXPECT_EQ(lerRegistro(l, QStringLiteral("00092233720368547758")).valor(QStringLiteral("Valor")),
              Currency::fromCents(92233720368547758LL));
    EXPECT_EQ(lerRegistro(l, QStringLiteral("00092233720368547759")).valor(QStringLiteral("Valor")), std::nullopt);
    // These twenty digits pass 64 bits even before the conversion from cents.
    EXPECT_EQ(lerRegistro(l, QStringLiteral("99999999999999999999")).valor(QStringLiteral("Valor")), std::nullopt);
}

TEST(RecordLayout, AnAmountWithItsSignOutsideTheWidthGrowsTheRecordAndReadsBackAndALastLineMayHaveNoEnd)
{
    RecordLayout l{"Sinal",
                   14,
                   {
                       {"Inicio", 1, 2, Kind::Text, constant("AB")},
                       {"Valor", 3, 10, Kind::Money, column("VALOR"), ","},
                       {"Fim", 13, 2, Kind::Text, constant("CD")},
                   }};
    // The minus sign now stands in front of the ten places instead of taking one: the record has
    // 14 characters for a positive amount and 15 for a negative one. The start of Fim in the table
    // is therefore exact only when there is no sign.
    l.campos[1].sinalAMais = true;
    const QString positivo = montarRegistro(l, MapaValores{{"VALOR", Currency::fromCents(123456)}});
    EXPECT_EQ(positivo, QStringLiteral("AB0001234,56CD"));
    const QString negativo = montarRegistro(l, MapaValores{{"VALOR", Currency::fromCents(-123456)}});
    EXPECT_EQ(negativo, QStringLiteral("AB-0001234,56CD"));
    // The reader has to accept 15 characters and find Fim at 14 instead of 13.
    const RegistroLido r = lerRegistro(l, negativo);
    EXPECT_EQ(r.valor(QStringLiteral("Valor")), Currency::fromCents(-123456));
    EXPECT_EQ(r.texto(QStringLiteral("Fim")), QStringLiteral("CD"));
    EXPECT_EQ(lerRegistro(l, positivo).valor(QStringLiteral("Valor")), Currency::fromCents(123456));
    // 12345678,00 needs 11 places even without its sign, so the extra place does not help.
    EXPECT_THROW(montarRegistro(l, MapaValores{{"VALOR", Currency::fromUnits(-12345678)}}), FalhaArquivo);

    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("U.TXT"));
    ArquivoRegistros a(caminho, Codificacao::Windows1252);
    a.escrever(l, MapaValores{});
    // This has to be the last record: it adds no CR LF, so another one would run on in the same
    // line.
    a.escreverSemFimDeLinha(l, MapaValores{});
    // The writer is still alive when the file is read below, so this call, not the destructor,
    // must put the whole content in place.
    a.concluir();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("AB0000000,00CD\r\nAB0000000,00CD"));
}

TEST(RecordLayout, FilledCodesStayWholeAndAnAmountFilledWithBlanksReadsBack)
{
    const RecordLayout l{"Preenchidos",
                         24,
                         {
                             {"Esquerda", 1, 6, Kind::ZeroFilledCode, column("E")},
                             {"Direita", 7, 8, Kind::RightFilledCode, column("D")},
                             {"Valor", 15, 10, Kind::BlankFilledMoney, column("V"), ","},
                         }};
    // For the codes an empty text and no value differ: the first is filled with zeros, the second
    // with blanks. Codes may hold letters and are not cut. Valor refuses text such as 12,00, and
    // its sign uses one of the ten places, so -999999,99 is the lowest amount that fits.
    const Caso casos[] = {
        {"Esquerda", QStringLiteral("123"), "000123"},
        {"Esquerda", QStringLiteral("12A"), "00012A"},
        {"Esquerda", QString(), "000000"},
        {"Esquerda", ValorFixo{}, "      "},
        {"Esquerda", std::int64_t(42), "000042"},
        {"Esquerda", QStringLiteral("1234567"), nullptr},
        {"Esquerda", QStringLiteral("1\n2"), nullptr},
        {"Direita", QStringLiteral("1234"), "12340000"},
        {"Direita", QString(), "00000000"},
        {"Direita", ValorFixo{}, "        "},
        {"Direita", QStringLiteral("123456789"), nullptr},
        {"Valor", Currency::fromCents(123456), "   1234,56"},
        {"Valor", Currency::fromCents(-5), "     -0,05"},
        {"Valor", Currency::fromRaw(-50), "     -0,01"}, // -0,005: half away from zero
        {"Valor", ValorFixo{}, "      0,00"},
        {"Valor", Currency::fromCents(999999999), "9999999,99"},
        {"Valor", Currency::fromCents(-99999999), "-999999,99"},
        {"Valor", Currency::fromCents(1000000000), nullptr},
        {"Valor", Currency::fromCents(-100000000), nullptr},
        {"Valor", QStringLiteral("12,00"), nullptr},
    };
    for (const Caso& c : casos) {
        const CampoFixo* campo = l.campo(QString::fromLatin1(c.campo));
        ASSERT_NE(campo, nullptr);
        if (c.esperado) {
            EXPECT_EQ(formatarCampoFixo(l, *campo, c.valor), QString::fromLatin1(c.esperado)) << c.campo;
            continue;
        }
        try {
            formatarCampoFixo(l, *campo, c.valor);
            ADD_FAILURE() << c.campo << " should not fit";
        } catch (const FalhaArquivo& f) {
            EXPECT_TRUE(f.motivo().contains(QString::fromLatin1(c.campo))) << f.motivo().toStdString();
        }
    }
    // 6 + 8 + 10 characters. The five blanks before the sign are fill, and reading skips them.
    const RegistroLido r = lerRegistro(l, QStringLiteral("00012300000000     -0,05"));
    EXPECT_EQ(r.valor(QStringLiteral("Valor")), Currency::fromCents(-5));
    EXPECT_EQ(lerRegistro(l, QStringLiteral("000123000000009999999,99")).valor(QStringLiteral("Valor")),
              Currency::fromCents(999999999));
    // Blanks are fill only in front of the amount; one inside it makes the field read as no
    // amount.
    EXPECT_EQ(lerRegistro(l, QStringLiteral("00012300000000    12 ,00")).valor(QStringLiteral("Valor")), std::nullopt);
}

TEST(RecordLayout, ATableByWidthsPlacesEachFieldAfterTheOneBeforeAndALaterEditionReplacesARunOfFields)
{
    // The widths give the starts: 1, then 1 + 2 = 3, 3 + 4 = 7 and 7 + 3 = 10, with a length of
    // 14.
    const RecordLayout base = layoutPorLarguras(QStringLiteral("Base"), {
                                                                            {"Tipo", 2, Kind::Text, constant("10")},
                                                                            {"Numero", 4, Kind::Number, column("N")},
                                                                            {"Zeros", 3, Kind::Number, constant("0")},
                                                                            {"Nome", 5, Kind::Text, column("NOME")},
                                                                        });
    struct Posicao {
        const char* campo;
        int inicio, largura;
    };
    const auto conferir = [](const RecordLayout& l, int comprimento, std::initializer_list<Posicao> posicoes) {
        EXPECT_EQ(l.comprimento, comprimento) << l.nome.toStdString();
        // Fields and positions are walked in step below, so their counts must match first. A
        // failed ASSERT leaves only this lambda, and the test goes on with the next table.
        ASSERT_EQ(l.campos.size(), posicoes.size()) << l.nome.toStdString();
        auto c = l.campos.begin();
        for (const Posicao& p : posicoes) {
            EXPECT_EQ(c->nome, QString::fromLatin1(p.campo)) << l.nome.toStdString();
            EXPECT_EQ(c->inicio, p.inicio) << p.campo;
            EXPECT_EQ(c->largura, p.largura) << p.campo;
            ++c;
        }
        EXPECT_TRUE(conferirLayout(l).isEmpty()) << conferirLayout(l).join(u'\n').toStdString();
    };
    conferir(base, 14, {{"Tipo", 1, 2}, {"Numero", 3, 4}, {"Zeros", 7, 3}, {"Nome", 10, 5}});
    // One map serves both tables: a column that a table does not use is ignored, ID in base and N
    // in dois.
    const MapaValores valores{{"N", std::int64_t(7)}, {"NOME", QStringLiteral("Ana")}, {"ID", std::int64_t(12)}};
    EXPECT_EQ(montarRegistro(base, valores), QStringLiteral("100007000Ana  "));

    // One field for two, one wider, none: what follows moves by the difference.
    const RecordLayout dois = trocarCampos(base, QStringLiteral("Numero"), QStringLiteral("Zeros"),
                                           {{"Id", 3, Kind::Number, column("ID")}}, QStringLiteral("Dois"));
    // Numero and Zeros took 4 + 3 places and Id takes 3, so Nome moves from 10 to 6 and the length
    // falls from 14 to 10.
    conferir(dois, 10, {{"Tipo", 1, 2}, {"Id", 3, 3}, {"Nome", 6, 5}});
    EXPECT_EQ(montarRegistro(dois, valores), QStringLiteral("10012Ana  "));
    EXPECT_EQ(dois.nome, QStringLiteral("Dois"));
    const RecordLayout largo = trocarCampos(base, QStringLiteral("Zeros"), QStringLiteral("Zeros"),
                                            {{"Zeros", 6, Kind::Number, constant("0")}});
    conferir(largo, 17, {{"Tipo", 1, 2}, {"Numero", 3, 4}, {"Zeros", 7, 6}, {"Nome", 13, 5}});
    // Without a new name the table keeps the one it came from.
    EXPECT_EQ(largo.nome, QStringLiteral("Base"));
    // An empty list removes the run, here the first field, and the rest moves left by its two
    // places.
    conferir(trocarCampos(base, QStringLiteral("Tipo"), QStringLiteral("Tipo"), {}), 12,
             {{"Numero", 1, 4}, {"Zeros", 5, 3}, {"Nome", 8, 5}});

    // Blanks a table keeps after its last field stay after it.
    RecordLayout comSobra = base;
    // Six blanks now follow Nome, which ends at 14. Removing its 5 places gives 20 - 5 = 15, not
    // the 9 that the remaining fields fill.
    comSobra.comprimento = 20;
    EXPECT_EQ(trocarCampos(comSobra, QStringLiteral("Nome"), QStringLiteral("Nome"), {}).comprimento, 15);
    // The run goes from the first name to the second in table order, so reversed names are
    // refused, and so is an unknown one.
    EXPECT_THROW(trocarCampos(base, QStringLiteral("Nome"), QStringLiteral("Tipo"), {}), std::logic_error);
    EXPECT_THROW(trocarCampos(base, QStringLiteral("Outro"), QStringLiteral("Nome"), {}), std::logic_error);
}
