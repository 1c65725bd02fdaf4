// The budget-law remittance over the small generated year: the file reads
// back as XML with the 24 category elements, the expense summary filled
// without printing the LOA report first, 23 function elements per unit in
// annex 09 adding up to the SQL sum of the proposal by unit, and the
// revenue-without-source message that lets the run go on.
#include "SiaiAnoGerado.h"

#include "PastaArquivosTeste.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/siai/LoaXML_2020.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "shell/Bancos.h"

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace tavrin::test {

namespace {

// Keeps just the parts of the file the tests compare. The amounts of annexes 01, 06 and 09 stay as
// text because "0", "000" and " 0 " mean different cases, while those of annex 08 are added up in
// centavos.
struct LoaLida {
    QString tipoRemessa;
    QByteArray bytes;
    std::vector<std::pair<QString, QString>> anexo01;
    int despesasA02 = 0;
    // unit -> the function elements of annex 09 in file order
    std::map<QString, std::vector<std::pair<QString, QString>>> anexo09;
    // Holds each valorProjeto in file order, repeats included, whereas acoes06 keeps one pair per
    // action and a later one replaces the earlier.
    QStringList valoresProjeto;
    // action -> (valorProjeto, valorAtividade) of annex 06
    std::map<QString, std::pair<QString, QString>> acoes06;
    qint64 ordinarioA08 = 0, vinculadoA08 = 0;
};

// Walks the file once, without tracking depth. An amount is assigned by the annex, unit or action
// read last before it, so it relies on those codes standing ahead of their amounts in the file.
LoaLida lerLoaXml(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    LoaLida r;
    r.bytes = f.readAll();
    QXmlStreamReader x(r.bytes);
    // The reader's whole context. A new anexo element replaces the first, but unit and action are
    // kept until the next code is read.
    QString anexo, unidade, acao;
    while (!x.atEnd()) {
        // End tags and blanks between elements carry nothing here. Text is taken by
        // readElementText, which also moves past the closing tag.
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The order of the tests on this name matters. An annex name comes first so that it can
        // end annex 01, whose branch takes any other element as an amount.
        const QString nome = x.name().toString();
        if (nome.startsWith(QLatin1String("anexo")))
            anexo = nome;
        else if (nome == QLatin1String("tipoRemessa"))
            r.tipoRemessa = x.readElementText();
        else if (anexo == QLatin1String("anexo01"))
            r.anexo01.emplace_back(nome, x.readElementText());
        else if (nome == QLatin1String("despesaA02"))
            ++r.despesasA02;
        else if (anexo == QLatin1String("anexo06") && nome == QLatin1String("codigoAcao"))
            acao = x.readElementText();
        else if (anexo == QLatin1String("anexo06") && nome == QLatin1String("valorProjeto"))
            r.valoresProjeto << (r.acoes06[acao].first = x.readElementText());
        else if (anexo == QLatin1String("anexo06") && nome == QLatin1String("valorAtividade"))
            r.acoes06[acao].second = x.readElementText();
        else if (anexo == QLatin1String("anexo08") && nome == QLatin1String("valorOrdinario"))
            r.ordinarioA08 += x.readElementText().toLongLong();
        else if (anexo == QLatin1String("anexo08") && nome == QLatin1String("valorVinculado"))
            r.vinculadoA08 += x.readElementText().toLongLong();
        else if (anexo == QLatin1String("anexo09") && nome == QLatin1String("codigoUnidadeGestora"))
            unidade = x.readElementText();
        else if (anexo == QLatin1String("anexo09") && nome.startsWith(QLatin1String("valorFuncao")))
            r.anexo09[unidade].emplace_back(nome, x.readElementText());
    }
    // Also catches a parent element met where a leaf was expected, since readElementText reports a
    // child element as an error.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return r;
}

// The competência's year, 2020, is the ANOLOA the tests set and the one their SQL sums filter by.
DadosRemessa dadosLoaTeste()
{
    return {QStringLiteral("P038"), QStringLiteral("52998224725"), QStringLiteral("062020"), QStringLiteral("7.02.043"),
            QDate::currentDate()};
}

// The budget law of the generated year itself while it lives; the year's
// own ANOLOA again afterwards.
struct AnoLoaDoAnoGerado {
    const QString ano = QStringLiteral("2020");
    // Initialised before the constructor's body runs, so it still sees the old ANOLOA. It is read
    // from one row and later written to the whole table, so the rows of TBNOTAS have to share one
    // value.
    QString antes = BancoAno().value(QStringLiteral("select first 1 ANOLOA from TBNOTAS")).asString();
    AnoLoaDoAnoGerado() { BancoAno().execute(QStringLiteral("update TBNOTAS set ANOLOA = :a"), {{"a", ano}}); }
    ~AnoLoaDoAnoGerado() { BancoAno().execute(QStringLiteral("update TBNOTAS set ANOLOA = :a"), {{"a", antes}}); }
};

// The filter is appended after "and", so it must be a complete condition, with its parameters in
// p. A filter that matches no row gives 0 rather than null.
Currency somaPropostaLoa(const QString& filtro, const db::Params& p = {})
{
    return BancoAno()
        .value(QStringLiteral("select coalesce(sum(VL_PROPOSTA), 0) from TBLOADESPESAS where ANOLOA = '2020' and ") +
                   filtro,
               p)
        .asCurrency();
}

} // namespace

TEST_F(SiaiAnoGerado, LoaFileReadsBackAndAddsUpByUnit)
{
    // Must be in place before the export runs, and stays until the end of the test because the
    // sums below read the same year.
    const AnoLoaDoAnoGerado loa;
    const QString& ano = loa.ano;
    // No work row of the LOA screen: the expense summary is rebuilt.
    BancoAno().execute(QStringLiteral("delete from TBREL01 where OPERADOR = :op"), {{"op", ctx().CpfOperador}});

    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("loa-ano"));
    QStringList avisos;
    // The messages are collected instead of shown, so the test can count them further down.
    GerarSIAI_LOA_XML_2020(BancoAno(), pasta.caminho(), dadosLoaTeste(), ctx().CpfOperador,
                           [&](const QString& m) { avisos << m; });
    const LoaLida r = lerLoaXml(pasta.arquivo(QStringLiteral("loa.xml")));
    EXPECT_EQ(r.tipoRemessa, QStringLiteral("3"));
    EXPECT_TRUE(r.bytes.endsWith("</remessa>\r\n"));
    EXPECT_EQ(r.bytes.count('\r'), r.bytes.count('\n'));
    // ASSERT, because positions 8 and 23 are read next and a shorter list would be read past its
    // end.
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
        // The prefixes include the dot, so they match the organ part of a unit code such as "01."
        // and not a longer number that begins alike.
        for (const char* fora : {"00.", "01.", "99."})
            EXPECT_FALSE(unidade.startsWith(QLatin1String(fora)));
        // Also guards front() and back() below against an empty list.
        ASSERT_EQ(funcoes.size(), 23u);
        EXPECT_EQ(funcoes.front().first, QStringLiteral("valorFuncaoLegislativa"));
        EXPECT_EQ(funcoes.back().first, QStringLiteral("valorFuncaoEncargosEspeciais"));
        // Adds up one unit over its 23 functions. Two errors that cancel out would pass here; the
        // hand-made cases compare function by function.
        std::int64_t centavos = 0;
        for (const auto& [nome, valor] : funcoes)
            centavos += valor.toLongLong();
        // The file writes the unit with dots and ORGAO is stored without them: "02.01" is looked
        // up as "0201".
        const QString codigo = QString(unidade).remove(u'.');
        // The list names the 23 functions that have an element in the annex. A proposal under
        // another function, such as 02, is in neither side of the comparison.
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
    // The expected count follows the data: one message however many revenues lack a source, and
    // none when there are none.
    EXPECT_EQ(avisos.size(), semFonte > 0 ? 1 : 0);
    // Copies an existing revenue so that the other columns hold valid values. Its amount of 0
    // brings out the message without changing a total.
    BancoAno().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, ANOLOA, UND_GESTORA, FONTE, "
                                      "TIPO_LANC, VERSAO_REC) select first 1 CODIGO, 0, ANOLOA, UND_GESTORA, '--', "
                                      "TIPO_LANC, VERSAO_REC from TBLOARECEITA where ANOLOA = :ano"),
                       {{QStringLiteral("ano"), ano}});
    // The second run uses a callback on the same list, so the first run's messages have to go
    // before an exact comparison.
    avisos.clear();
    PastaArquivosTeste pasta2(QStringLiteral("siai"), QStringLiteral("loa-sem-fonte"));
    GerarSIAI_LOA_XML_2020(BancoAno(), pasta2.caminho(), dadosLoaTeste(), ctx().CpfOperador,
                           [&](const QString& m) { avisos << m; });
    // Removed straight after the run, before the checks. The file is already written, so they do
    // not need the row.
    BancoAno().execute(QStringLiteral("delete from TBLOARECEITA where FONTE = '--'"));
    EXPECT_EQ(avisos, QStringList{kMsgReceitaSemFonteLoa});
    EXPECT_TRUE(lerLoaXml(pasta2.arquivo(QStringLiteral("loa.xml"))).bytes.endsWith("</remessa>\r\n"));
}

// Cases the generated year does not force: a revenue line that sums to an
// exact zero ("000", beside "0" for a line with no row), a project of
// 1.500,00, annex 09 function by function for a function two units share,
// and annex 08's ordinary and earmarked resources against the proposal.
TEST_F(SiaiAnoGerado, LoaHandMadeCasesMatchTheProposal)
{
    const AnoLoaDoAnoGerado loa;
    // The property revenues proposed at zero: a line that sums to an exact zero.
    struct PropostaReceita {
        QString codigo, fonte, unidade;
        int tipo;
        Currency valor;
    };
    // Keeps the key and the old amount of each row, since the rows are set to zero below and have
    // to be put back.
    std::vector<PropostaReceita> patrimoniais;
    {
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select CODIGO, FONTE, UND_GESTORA, TIPO_LANC, VL_PROPOSTA from TBLOARECEITA where "
                                "ANOLOA = '2020' and CODIGO starting with '13' and TIPO_LANC < 3"));
        q.open();
        for (; !q.eof(); q.next())
            patrimoniais.push_back({q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                                    q.field(3).asInt(), q.field(4).asCurrency()});
    }
    ASSERT_FALSE(patrimoniais.empty());
    // These four columns and the year stand for one row. Rows sharing them would be written
    // together, both when set to zero and when restored.
    const QString chaveReceita = QStringLiteral(" where ANOLOA = '2020' and CODIGO = :c and FONTE = :f and "
                                                "UND_GESTORA = :u and TIPO_LANC = :t");
    // Used in both directions: with a zero amount to prepare the case and with p.valor to undo it.
    const auto gravarProposta = [&](const PropostaReceita& p, const Currency& valor) {
        BancoAno().execute(QStringLiteral("update TBLOARECEITA set VL_PROPOSTA = :v") + chaveReceita,
                           {{"v", valor}, {"c", p.codigo}, {"f", p.fonte}, {"u", p.unidade}, {"t", p.tipo}});
    };
    for (const PropostaReceita& p : patrimoniais)
        gravarProposta(p, Currency());
    // Type 'P' makes it a project, so its amount belongs in valorProjeto.
    BancoAno().execute(QStringLiteral("insert into TBACAO (CODIGO, TIPO, DESCR) values ('T901', 'P', 'PROJETO T')"));
    // The copied row comes from an organ between 02 and 98, the range the file lists, so the new
    // action cannot fall in an organ left out. Its 1500 counts as earmarked ('V') in annex 08, and
    // the SQL sums below include it because they run after this insert.
    BancoAno().execute(QStringLiteral(
        "insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA, "
        "OV, FS, ANOLOA) select first 1 CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, 'T901', NDESP, FONTE, 1500, "
        "'V', FS, ANOLOA from TBLOADESPESAS where ANOLOA = '2020' and ORGAO >= '02' and ORGAO < '99' order by ORGAO"));
    // Undoes the changes from its destructor, also when an ASSERT or an exception leaves the test.
    // The function refers to patrimoniais and gravarProposta, which are declared earlier and so
    // are destroyed later.
    struct DesfazCasos {
        std::function<void()> desfazer;
        ~DesfazCasos() { desfazer(); }
    } desfaz{[&] {
        BancoAno().execute(QStringLiteral("delete from TBLOADESPESAS where ACAO = 'T901'"));
        BancoAno().execute(QStringLiteral("delete from TBACAO where CODIGO = 'T901'"));
        for (const PropostaReceita& p : patrimoniais)
            gravarProposta(p, p.valor);
    }};

    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("loa-casos"));
    GerarSIAI_LOA_XML_2020(BancoAno(), pasta.caminho(), dadosLoaTeste(), ctx().CpfOperador, {});
    const LoaLida r = lerLoaXml(pasta.arquivo(QStringLiteral("loa.xml")));

    const std::map<QString, QString> a01(r.anexo01.begin(), r.anexo01.end());
    // Property revenue has rows that sum to zero and gives "000"; industrial revenue has no row
    // and gives "0".
    EXPECT_EQ(a01.at(QStringLiteral("receitaPatrimonial")), QStringLiteral("000"));
    EXPECT_EQ(a01.at(QStringLiteral("receitaIndustrial")), QStringLiteral("0"));
    ASSERT_TRUE(r.acoes06.count(QStringLiteral("T901")));
    // 1500.00 becomes 150000 centavos, and the activity half of the pair stays at the " 0 " of an
    // action that is no activity.
    EXPECT_EQ(r.acoes06.at(QStringLiteral("T901")), std::make_pair(QStringLiteral("150000"), QStringLiteral(" 0 ")));

    // Organs 00, 01 and 99 are not in the file.
    const QString listados = QStringLiteral("ORGAO >= '02' and ORGAO < '99'");
    // ORGAO is compared as text: '0201' lies inside the range, while '9901' sorts after '99' and
    // stays out.
    EXPECT_EQ(r.ordinarioA08,
              somaPropostaLoa(listados + QStringLiteral(" and OV = 'O'")).cents(Rounding::HalfAwayFromZero));
    EXPECT_EQ(r.vinculadoA08,
              somaPropostaLoa(listados + QStringLiteral(" and OV = 'V'")).cents(Rounding::HalfAwayFromZero));

    // Maps the element name back to its function code through the export's own table. An element
    // outside the table makes at() throw below.
    std::map<QString, QString> funcaoDoElemento;
    for (const FuncaoAnexo09& f : funcoesAnexo09())
        funcaoDoElemento.emplace(QString::fromLatin1(f.elemento), QString::fromLatin1(f.funcao));
    std::map<QString, int> unidadesPorFuncao;
    for (const auto& [unidade, funcoes] : r.anexo09)
        for (const auto& [elemento, valor] : funcoes) {
            const QString funcao = funcaoDoElemento.at(elemento);
            // One unit and one function at a time, so an amount placed under the wrong function
            // fails even when the unit's total is right.
            const Currency sql = somaPropostaLoa(QStringLiteral("ORGAO = :u and FUNCAO = :f"),
                                                 {{"u", QString(unidade).remove(u'.')}, {"f", funcao}});
            EXPECT_EQ(valor.toLongLong(), sql.cents(Rounding::HalfAwayFromZero))
                << unidade.toStdString() << ' ' << elemento.toStdString();
            // Counts just the units with an amount, because all 23 elements are written for every
            // unit, zeros included.
            if (!sql.isZero())
                ++unidadesPorFuncao[funcao];
        }
    // Makes sure the data has the case this test is for. If no function had amounts in two units,
    // a sum taken over the whole function instead of per unit would pass unnoticed.
    EXPECT_TRUE(
        std::any_of(unidadesPorFuncao.begin(), unidadesPorFuncao.end(), [](const auto& f) { return f.second >= 2; }));
}

} // namespace tavrin::test
