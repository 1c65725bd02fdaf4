// The budget-law remittance over the small generated year: the file reads
// back as XML with the 24 category elements, the expense summary filled
// without printing the LOA report first, 23 function elements per unit in
// annex 09 adding up to the SQL sum of the proposal by unit, and the
// revenue-without-source message that lets the run go on.
#include "SiaiAnoGerado.h"

#include "PastaArquivosTeste.h"
#include "core/Contexto.h"
#include "exports/siai/LoaXML_2020.h"
#include "shell/Bancos.h"

#include <QFile>
#include <QXmlStreamReader>
#include <map>
#include <vector>

namespace tavrin::test {

namespace {

struct LoaLida {
    QString tipoRemessa;
    QByteArray bytes;
    std::vector<std::pair<QString, QString>> anexo01;
    int despesasA02 = 0;
    // unit -> the function elements of annex 09 in file order
    std::map<QString, std::vector<std::pair<QString, QString>>> anexo09;
    QStringList valoresProjeto;
};

LoaLida lerLoaXml(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    LoaLida r;
    r.bytes = f.readAll();
    QXmlStreamReader x(r.bytes);
    QString anexo, unidade;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString nome = x.name().toString();
        if (nome.startsWith(QLatin1String("anexo")))
            anexo = nome;
        else if (nome == QLatin1String("tipoRemessa"))
            r.tipoRemessa = x.readElementText();
        else if (anexo == QLatin1String("anexo01"))
            r.anexo01.emplace_back(nome, x.readElementText());
        else if (nome == QLatin1String("despesaA02"))
            ++r.despesasA02;
        else if (anexo == QLatin1String("anexo06") && nome == QLatin1String("valorProjeto"))
            r.valoresProjeto << x.readElementText();
        else if (anexo == QLatin1String("anexo09") && nome == QLatin1String("codigoUnidadeGestora"))
            unidade = x.readElementText();
        else if (anexo == QLatin1String("anexo09") && nome.startsWith(QLatin1String("valorFuncao")))
            r.anexo09[unidade].emplace_back(nome, x.readElementText());
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return r;
}

DadosRemessa dadosLoaTeste()
{
    return {QStringLiteral("P038"), QStringLiteral("52998224725"), QStringLiteral("062020"), QStringLiteral("7.02.043"),
            QDate::currentDate()};
}

} // namespace

TEST_F(SiaiAnoGerado, LoaFileReadsBackAndAddsUpByUnit)
{
    // The budget law of the generated year itself.
    const QString ano = QStringLiteral("2020");
    const QString anoLoaAntes = BancoAno().value(QStringLiteral("select first 1 ANOLOA from TBNOTAS")).asString();
    BancoAno().execute(QStringLiteral("update TBNOTAS set ANOLOA = :ano"), {{QStringLiteral("ano"), ano}});
    struct RestauraAnoLoa {
        QString antes;
        ~RestauraAnoLoa() { BancoAno().execute(QStringLiteral("update TBNOTAS set ANOLOA = :a"), {{"a", antes}}); }
    } restaura{anoLoaAntes};
    // No work row of the LOA screen: the expense summary is rebuilt.
    BancoAno().execute(QStringLiteral("delete from TBREL01 where OPERADOR = :op"), {{"op", ctx().CpfOperador}});

    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("loa-ano"));
    QStringList avisos;
    GerarSIAI_LOA_XML_2020(BancoAno(), pasta.caminho(), dadosLoaTeste(), ctx().CpfOperador,
                           [&](const QString& m) { avisos << m; });
    const LoaLida r = lerLoaXml(pasta.arquivo(QStringLiteral("loa.xml")));
    EXPECT_EQ(r.tipoRemessa, QStringLiteral("3"));
    EXPECT_TRUE(r.bytes.endsWith("</remessa>\r\n"));
    EXPECT_EQ(r.bytes.count('\r'), r.bytes.count('\n'));
    ASSERT_EQ(r.anexo01.size(), 24u);
    EXPECT_EQ(r.anexo01[8], std::make_pair(QStringLiteral("deducaoRestituicoes"), QStringLiteral("0")));
    EXPECT_EQ(r.anexo01[23].first, QStringLiteral("reservaContingencia"));
    EXPECT_GT(r.despesasA02, 0);
    EXPECT_FALSE(r.valoresProjeto.isEmpty());
    // A project's centavos, or " 0 " for an action that is no project.
    for (const QString& v : r.valoresProjeto)
        EXPECT_TRUE(v == QLatin1String(" 0 ") || (v.size() >= 3 && v.toLongLong() >= 0)) << v.toStdString();

    ASSERT_FALSE(r.anexo09.empty());
    for (const auto& [unidade, funcoes] : r.anexo09) {
        SCOPED_TRACE(unidade.toStdString());
        for (const char* fora : {"00.", "01.", "99."})
            EXPECT_FALSE(unidade.startsWith(QLatin1String(fora)));
        ASSERT_EQ(funcoes.size(), 23u);
        EXPECT_EQ(funcoes.front().first, QStringLiteral("valorFuncaoLegislativa"));
        EXPECT_EQ(funcoes.back().first, QStringLiteral("valorFuncaoEncargosEspeciais"));
        std::int64_t centavos = 0;
        for (const auto& [nome, valor] : funcoes)
            centavos += valor.toLongLong();
        const QString codigo = QString(unidade).remove(u'.');
        const Currency sql =
            BancoAno()
                .value(QStringLiteral("select coalesce(sum(VL_PROPOSTA), 0) from TBLOADESPESAS where ANOLOA = :ano "
                                      "and ORGAO = :u and FUNCAO in ('01','04','06','08','09','10','11','12','13',"
                                      "'14','15','16','17','18','19','20','22','23','24','25','26','27','28')"),
                       {{QStringLiteral("ano"), ano}, {QStringLiteral("u"), codigo}})
                .asCurrency();
        EXPECT_EQ(centavos, sql.cents(Rounding::HalfAwayFromZero));
    }
    // The work rows of the run go again; the expense summary stays.
    EXPECT_EQ(BancoAno()
                  .value(QStringLiteral("select count(*) from TBREL01 where OPERADOR = :op and REL in "
                                        "('103', '108', '110')"),
                         {{QStringLiteral("op"), ctx().CpfOperador}})
                  .asInteger(),
              0);

    // A revenue without source: the message, and the file still complete.
    const qint64 semFonte =
        BancoAno()
            .value(QStringLiteral("select count(*) from TBLOARECEITA where ANOLOA = :ano and FONTE = '--'"),
                   {{QStringLiteral("ano"), ano}})
            .asInteger();
    EXPECT_EQ(avisos.size(), semFonte > 0 ? 1 : 0);
    BancoAno().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, ANOLOA, UND_GESTORA, FONTE, "
                                      "TIPO_LANC, VERSAO_REC) select first 1 CODIGO, 0, ANOLOA, UND_GESTORA, '--', "
                                      "TIPO_LANC, VERSAO_REC from TBLOARECEITA where ANOLOA = :ano"),
                       {{QStringLiteral("ano"), ano}});
    avisos.clear();
    PastaArquivosTeste pasta2(QStringLiteral("siai"), QStringLiteral("loa-sem-fonte"));
    GerarSIAI_LOA_XML_2020(BancoAno(), pasta2.caminho(), dadosLoaTeste(), ctx().CpfOperador,
                           [&](const QString& m) { avisos << m; });
    BancoAno().execute(QStringLiteral("delete from TBLOARECEITA where FONTE = '--'"));
    EXPECT_EQ(avisos, QStringList{kMsgReceitaSemFonteLoa});
    EXPECT_TRUE(lerLoaXml(pasta2.arquivo(QStringLiteral("loa.xml"))).bytes.endsWith("</remessa>\r\n"));
}

} // namespace tavrin::test
