// The three additional-credit remittances over the small generated year:
// each file reads back as XML, one item per decree line of the year whose
// reduced amounts add up to the SQL sums of TBDecreto by kind, hand-made
// decree lines in their order and formats, and the placeholder item of a
// year without credits.
#include "SiaiAnoGerado.h"

#include "PastaArquivosTeste.h"
#include "exports/siai/CreditosXML_2020.h"
#include "db/Query.h"
#include "exports/siai/PpaXML_2020.h"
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

TEST_F(SiaiAnoGerado, PpaFileBudgetYearColumnIndicatorsAndRefusal)
{
    const QString periodoAntes = BancoAno().value(QStringLiteral("select first 1 PERIODOLOA from TBNOTAS")).asString();
    const QString programa =
        BancoAno().value(QStringLiteral("select first 1 PROGRAMA from DESPESA order by PROGRAMA")).asString();
    ASSERT_FALSE(programa.isEmpty());
    BancoAno().execute(QStringLiteral("update TBNOTAS set PERIODOLOA = '3'"));
    BancoAno().execute(QStringLiteral("insert into TBINDICADORES_PROGRAMA (CODIGO, PROGRAMA, DESCRICAO, UND_MEDIDA, "
                                      "INDICE_APURACAO, INDICE_DESEJADO, DATA) values (990001, :p, 'A & B', '%', "
                                      "12.5, 20, '2021-05-31')"),
                       {{QStringLiteral("p"), programa}});
    BancoAno().execute(QStringLiteral("insert into TBINDICADORES_PROGRAMA (CODIGO, PROGRAMA, DESCRICAO, UND_MEDIDA, "
                                      "INDICE_APURACAO, INDICE_DESEJADO) values (990002, :p, 'Sem data', 'un', 0, 1)"),
                       {{QStringLiteral("p"), programa}});
    struct Limpeza {
        QString periodo;
        ~Limpeza()
        {
            BancoAno().execute(QStringLiteral("update TBNOTAS set PERIODOLOA = :p"), {{QStringLiteral("p"), periodo}});
            BancoAno().execute(QStringLiteral("delete from TBINDICADORES_PROGRAMA where CODIGO >= 990001"));
        }
    } limpeza{periodoAntes};

    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("ppa"));
    GerarSIAI_PPA_XML_2020(BancoAno(), pasta.caminho(), dadosCreditos(QStringLiteral("062020")),
                           QStringLiteral("201001"));
    QFile f(pasta.arquivo(QStringLiteral("ppa.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("</remessa>\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count('\n'));
    EXPECT_TRUE(bytes.contains("  <tipoRemessa>1</tipoRemessa>\r\n"));

    QXmlStreamReader leitor(bytes);
    Currency fontes;
    QStringList datas, apuracoes, nomes;
    while (!leitor.atEnd()) {
        if (leitor.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto nome = leitor.name();
        if (nome == QLatin1String("valorFonteOutros"))
            fontes += *Currency::parse(leitor.readElementText());
        else if (nome == QLatin1String("dataMedida"))
            datas << leitor.readElementText();
        else if (nome == QLatin1String("valorAuferidoIndicador"))
            apuracoes << leitor.readElementText();
        else if (nome == QLatin1String("nomeIndicador"))
            nomes << leitor.readElementText();
    }
    ASSERT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    // The budget year is the plan's third: each programme's VL_ANO_03, in whole units.
    const Currency esperado =
        BancoAno()
            .value(QStringLiteral("select coalesce(sum(round(s, 0)), 0) from (select sum(VL_ANO_03) s from DESPESA "
                                  "group by PROGRAMA)"))
            .asCurrency();
    EXPECT_EQ(fontes, esperado);
    const int i = int(nomes.indexOf(QStringLiteral("A & B")));
    ASSERT_GE(i, 0);
    EXPECT_EQ(datas.value(i), QStringLiteral("2021-05-31"));
    EXPECT_EQ(apuracoes.value(i), QStringLiteral("12.50"));
    EXPECT_EQ(datas.value(int(nomes.indexOf(QStringLiteral("Sem data")))), QStringLiteral("2020-12-31"));

    // A budget year that is not one of the plan's four: refused, no file.
    BancoAno().execute(QStringLiteral("update TBNOTAS set PERIODOLOA = 'X'"));
    PastaArquivosTeste recusa(QStringLiteral("siai"), QStringLiteral("ppa-recusado"));
    try {
        GerarSIAI_PPA_XML_2020(BancoAno(), recusa.caminho(), dadosCreditos(QStringLiteral("062020")),
                               QStringLiteral("201001"));
        ADD_FAILURE() << "no refusal";
    } catch (const PeriodoLoaInvalido& e) {
        EXPECT_EQ(e.valor(), QStringLiteral("X"));
    }
    EXPECT_FALSE(QFile::exists(recusa.arquivo(QStringLiteral("ppa.xml"))));
}

} // namespace tavrin::test

namespace tavrin::test {

// A budget year that is a number but none of the plan's four years (0, 5):
// the file keeps every programme and action line, with no budget-year
// financing (valorFonteOutros) and no action goal (valorMeta).
TEST_F(SiaiAnoGerado, PpaFileOutsideThePlansFourYearsLeavesOutTheBudgetYearValues)
{
    const PeriodoLoaGuardado periodoGuardado;
    const int linhas = BancoAno().value(QStringLiteral("select count(*) from DESPESA")).asInt();
    ASSERT_GT(linhas, 0);
    for (const char* periodo : {"0", "5"}) {
        SCOPED_TRACE(periodo);
        BancoAno().execute(QStringLiteral("update TBNOTAS set PERIODOLOA = :p"),
                           {{QStringLiteral("p"), QString::fromLatin1(periodo)}});
        PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("ppa-fora-") + QString::fromLatin1(periodo));
        GerarSIAI_PPA_XML_2020(BancoAno(), pasta.caminho(), dadosCreditos(QStringLiteral("062020")),
                               QStringLiteral("201001"));
        QFile f(pasta.arquivo(QStringLiteral("ppa.xml")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader leitor(f.readAll());
        std::map<QString, int> contagem;
        while (!leitor.atEnd())
            if (leitor.readNext() == QXmlStreamReader::StartElement)
                ++contagem[leitor.name().toString()];
        ASSERT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
        EXPECT_EQ(contagem[QStringLiteral("acao")], linhas);
        EXPECT_GT(contagem[QStringLiteral("programa")], 0);
        EXPECT_EQ(contagem[QStringLiteral("fonteFinanciamento")], contagem[QStringLiteral("programa")]);
        EXPECT_EQ(contagem[QStringLiteral("valorFonteMunicipal")], contagem[QStringLiteral("programa")]);
        EXPECT_EQ(contagem[QStringLiteral("valorFonteOutros")], 0);
        EXPECT_EQ(contagem[QStringLiteral("valorMeta")], 0);
        EXPECT_EQ(contagem[QStringLiteral("unidadeMedidaMeta")], linhas);
    }
}

} // namespace tavrin::test

namespace tavrin::test {

// Each budget year the plan names (PERIODOLOA 1 to 4) gives each programme's
// financing (valorFonteOutros) and each action's goal (valorMeta) from its own
// column of the plan's expense, VL_ANO_01 to VL_ANO_04, in whole units with
// at least three digits, summed by SQL here.
TEST_F(SiaiAnoGerado, PpaFileOfEachBudgetYearOfThePlanCarriesThatYearsValues)
{
    const PeriodoLoaGuardado periodoGuardado;
    using Valores = std::map<QString, QString>; // "programme" or "programme/action" -> value as written
    const auto somas = [](int periodo) {
        Valores r;
        const QString coluna = QStringLiteral("VL_ANO_0%1").arg(periodo);
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select d.PROGRAMA, cast(round(sum(d.%1), 0) as bigint) from DESPESA d where exists "
                                "(select 1 from TBPROGRAMA p where p.CODIGO = d.PROGRAMA) group by d.PROGRAMA")
                     .arg(coluna));
        for (q.open(); !q.eof(); q.next())
            r[q.field(0).asString()] = QStringLiteral("%1").arg(q.field(1).asInteger(), 3, 10, QLatin1Char('0'));
        q.setSql(QStringLiteral("select d.PROGRAMA, d.ACAO, cast(round(sum(d.%1), 0) as bigint) from DESPESA d where "
                                "exists (select 1 from TBPROGRAMA p where p.CODIGO = d.PROGRAMA) group by d.PROGRAMA, "
                                "d.ACAO")
                     .arg(coluna));
        for (q.open(); !q.eof(); q.next())
            r[q.field(0).asString() + u'/' + q.field(1).asString()] =
                QStringLiteral("%1").arg(q.field(2).asInteger(), 3, 10, QLatin1Char('0'));
        return r;
    };
    std::map<int, Valores> esperados;
    for (int periodo = 1; periodo <= 4; ++periodo)
        esperados[periodo] = somas(periodo);
    ASSERT_GT(esperados[1].size(), 1u);
    // Each year's values differ from the others', so the column read shows.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            ASSERT_NE(esperados[a], esperados[b]) << a << " " << b;

    for (int periodo = 1; periodo <= 4; ++periodo) {
        SCOPED_TRACE(periodo);
        BancoAno().execute(QStringLiteral("update TBNOTAS set PERIODOLOA = :p"),
                           {{QStringLiteral("p"), QString::number(periodo)}});
        PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("ppa-periodo-") + QString::number(periodo));
        GerarSIAI_PPA_XML_2020(BancoAno(), pasta.caminho(), dadosCreditos(QStringLiteral("062020")),
                               QStringLiteral("201001"));
        QFile f(pasta.arquivo(QStringLiteral("ppa.xml")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader leitor(f.readAll());
        Valores lidos;
        QString programa, acao;
        while (!leitor.atEnd()) {
            if (leitor.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto nome = leitor.name();
            if (nome == QLatin1String("codigoPrograma"))
                programa = leitor.readElementText();
            else if (nome == QLatin1String("codigoAcao"))
                acao = leitor.readElementText();
            else if (nome == QLatin1String("valorFonteOutros"))
                lidos[programa] = leitor.readElementText();
            else if (nome == QLatin1String("valorMeta"))
                lidos[programa + u'/' + acao] = leitor.readElementText();
        }
        ASSERT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
        EXPECT_EQ(lidos, esperados[periodo]);
    }
}

} // namespace tavrin::test
