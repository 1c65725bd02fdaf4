// The three additional-credit remittances over the small generated year:
// each file reads back as XML, one item per decree line of the year whose
// reduced amounts add up to the SQL sums of TBDecreto by kind, hand-made
// decree lines in their order and formats, and the placeholder item of a
// year without credits.
#include "SiaiAnoGerado.h"

#include "PastaArquivosTeste.h"
#include "exports/siai/CreditosXML_2020.h"
#include "shell/Bancos.h"

#include <QFile>
#include <QXmlStreamReader>
#include <functional>
#include <map>

namespace tavrin::test {

namespace {

using EscritorCreditos = std::function<void(db::Database&, const QString&, const DadosRemessa&)>;

struct ItemCredito {
    std::map<QString, QString> campos;
};

struct RemessaLida {
    QString tipoRemessa, ano;
    std::vector<ItemCredito> itens;
};

DadosRemessa dadosCreditos(const QString& competencia)
{
    return {QStringLiteral("P038"), QStringLiteral("52998224725"), competencia, QStringLiteral("7.02.043"),
            QDate::currentDate()};
}

// Writes the file and reads its items (the children of the list's items).
RemessaLida escreverCreditos(const EscritorCreditos& e, const QString& arquivo, const QString& competencia,
                             const QString& subpasta)
{
    PastaArquivosTeste pasta(QStringLiteral("siai"), subpasta);
    e(BancoAno(), pasta.caminho(), dadosCreditos(competencia));
    QFile f(pasta.arquivo(arquivo));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("</remessa>\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count('\n'));
    RemessaLida r;
    QXmlStreamReader leitor(bytes);
    int profundidade = 0;
    while (!leitor.atEnd()) {
        const auto t = leitor.readNext();
        if (t == QXmlStreamReader::EndElement)
            --profundidade;
        if (t != QXmlStreamReader::StartElement)
            continue;
        ++profundidade;
        const QString nome = leitor.name().toString();
        if (profundidade == 3) {
            r.itens.emplace_back();
        } else if (profundidade == 4) {
            r.itens.back().campos[nome] = leitor.readElementText();
            --profundidade;
        } else if (nome == QLatin1String("tipoRemessa") || nome == QLatin1String("ano")) {
            (nome == QLatin1String("ano") ? r.ano : r.tipoRemessa) = leitor.readElementText();
            --profundidade;
        }
    }
    EXPECT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    return r;
}

struct Familia {
    EscritorCreditos escritor;
    const char* arquivo;
    const char* tipo;
    const char* tipoRemessa;
};

const Familia kFamilias[] = {
    {GerarSIAI_CreditosEspeciais_XML_2020, "creditos_especiais.xml", "E", "5"},
    {GerarSIAI_CreditosExtraordinarios_XML_2020, "creditos_extraordinarios.xml", "X", "6"},
    {GerarSIAI_CreditosSuplementares_XML_2020, "creditos_suplementar.xml", "S", "4"},
};

Currency somaSql(const QString& expressao, const char* tipo, const QString& ano)
{
    return BancoAno()
        .value(QStringLiteral("select coalesce(sum(%1), 0) from TBDECRETO where ANO = :ano and TIPO = :tipo")
                   .arg(expressao),
               {{QStringLiteral("ano"), ano}, {QStringLiteral("tipo"), QString::fromLatin1(tipo)}})
        .asCurrency();
}

void inserirDecreto(const QString& numero, const char* tipo, const QString& acao, Currency sf, Currency ad)
{
    BancoAno().execute(
        QStringLiteral("insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                       "FONTE, TIPO, VALOR, VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) "
                       "values (:n, '2098', '2098-03-01', '02001', '04', '122', '0001', :acao, '3390300000', '100', "
                       ":tipo, :sf, :sf, 0, :ad, 0, '032098', '2098-03-01', 'L-45/98', '52998224725')"),
        {{QStringLiteral("n"), numero},
         {QStringLiteral("acao"), acao},
         {QStringLiteral("tipo"), QString::fromLatin1(tipo)},
         {QStringLiteral("sf"), sf},
         {QStringLiteral("ad"), ad}});
}

} // namespace

TEST_F(SiaiAnoGerado, CreditFilesAddUpToTheDecreesOfTheYear)
{
    for (const Familia& f : kFamilias) {
        SCOPED_TRACE(f.arquivo);
        const RemessaLida r = escreverCreditos(f.escritor, QString::fromLatin1(f.arquivo), QStringLiteral("062020"),
                                               QStringLiteral("creditos-ano-") + QString::fromLatin1(f.tipo));
        EXPECT_EQ(r.tipoRemessa, QString::fromLatin1(f.tipoRemessa));
        EXPECT_EQ(r.ano, QStringLiteral("2020"));
        const qint64 linhas =
            BancoAno()
                .value(QStringLiteral("select count(*) from TBDECRETO where ANO = '2020' and TIPO = :tipo"),
                       {{QStringLiteral("tipo"), QString::fromLatin1(f.tipo)}})
                .asInteger();
        if (linhas == 0) {
            ASSERT_EQ(r.itens.size(), 1u);
            EXPECT_EQ(r.itens[0].campos.at(QStringLiteral("numeroDecreto")), QStringLiteral("00"));
            continue;
        }
        ASSERT_EQ(qint64(r.itens.size()), linhas);
        const bool suplementar = QLatin1String(f.tipo) == QLatin1String("S");
        const std::pair<const char*, QString> colunas[] = {
            {"valorSupervavitFinanceiro", QStringLiteral("round(VALOR_SF, 0)")},
            {"valorExcessoArrecadacao", QStringLiteral("round(VALOR_EA, 0)")},
            {"valorAnulacao", suplementar ? QStringLiteral("VALOR_AD") : QStringLiteral("round(VALOR_AD, 0)")},
            {"valorOpercaoCredito", QStringLiteral("round(VALOR_OC, 0)")},
        };
        for (const auto& [elemento, expressao] : colunas) {
            Currency soma;
            for (const ItemCredito& item : r.itens)
                soma += *Currency::parse(QString(item.campos.at(QString::fromLatin1(elemento))).replace(u'.', u','));
            EXPECT_EQ(soma, somaSql(expressao, f.tipo, QStringLiteral("2020"))) << elemento;
        }
    }
}

TEST_F(SiaiAnoGerado, CreditFileItemsPerDecreeLineAndPlaceholder)
{
    inserirDecreto(QStringLiteral("0012"), "E", QStringLiteral("2003"), Currency::fromCents(123456), Currency());
    inserirDecreto(QStringLiteral("0012"), "E", QStringLiteral("2001"), Currency::fromCents(1230), Currency());
    inserirDecreto(QStringLiteral("0012"), "E", QStringLiteral("2002"), Currency(), Currency());
    inserirDecreto(QStringLiteral("0007"), "S", QStringLiteral("2001"), Currency::fromUnits(1000),
                   Currency::fromCents(123450));
    struct Limpeza {
        ~Limpeza() { BancoAno().execute(QStringLiteral("delete from TBDECRETO where ANO = '2098'")); }
    } limpeza;

    const RemessaLida especiais =
        escreverCreditos(GerarSIAI_CreditosEspeciais_XML_2020, QStringLiteral("creditos_especiais.xml"),
                         QStringLiteral("122098"), QStringLiteral("creditos-especiais"));
    EXPECT_EQ(especiais.ano, QStringLiteral("2098"));
    ASSERT_EQ(especiais.itens.size(), 3u);
    const char* sf[] = {"012", "000", "1235"}; // in the order of the actions
    for (int i = 0; i < 3; ++i) {
        const auto& c = especiais.itens[std::size_t(i)].campos;
        EXPECT_EQ(c.at(QStringLiteral("numeroDecreto")), QStringLiteral("0012"));
        EXPECT_EQ(c.at(QStringLiteral("lei")), QStringLiteral("L-45/98"));
        EXPECT_EQ(c.at(QStringLiteral("valorSupervavitFinanceiro")), QString::fromLatin1(sf[i]));
        EXPECT_EQ(c.at(QStringLiteral("valorExcessoArrecadacao")), QStringLiteral("000"));
        EXPECT_EQ(c.at(QStringLiteral("valorAnulacao")), QStringLiteral("000"));
    }

    const RemessaLida suplementares =
        escreverCreditos(GerarSIAI_CreditosSuplementares_XML_2020, QStringLiteral("creditos_suplementar.xml"),
                         QStringLiteral("122098"), QStringLiteral("creditos-suplementar"));
    ASSERT_EQ(suplementares.itens.size(), 1u);
    const auto& s = suplementares.itens[0].campos;
    EXPECT_EQ(s.count(QStringLiteral("lei")), 0u);
    EXPECT_EQ(s.at(QStringLiteral("valorAnulacao")), QStringLiteral("1234.50"));
    EXPECT_EQ(s.at(QStringLiteral("valorSupervavitFinanceiro")), QStringLiteral("1000"));
    EXPECT_EQ(s.at(QStringLiteral("excecoesLoa")), QString());

    // No extraordinary credit in 2098: the placeholder item.
    const RemessaLida extraordinarios =
        escreverCreditos(GerarSIAI_CreditosExtraordinarios_XML_2020, QStringLiteral("creditos_extraordinarios.xml"),
                         QStringLiteral("122098"), QStringLiteral("creditos-extraordinarios"));
    ASSERT_EQ(extraordinarios.itens.size(), 1u);
    const auto& x = extraordinarios.itens[0].campos;
    EXPECT_EQ(x.at(QStringLiteral("lei")), QStringLiteral("00"));
    EXPECT_EQ(x.at(QStringLiteral("numeroDecreto")), QStringLiteral("00"));
    for (const char* e :
         {"valorSupervavitFinanceiro", "valorExcessoArrecadacao", "valorAnulacao", "valorOpercaoCredito"})
        EXPECT_EQ(x.at(QString::fromLatin1(e)), QStringLiteral("0.00")) << e;
}

} // namespace tavrin::test
