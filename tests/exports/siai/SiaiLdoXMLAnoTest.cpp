// The guidelines-law remittance over the small generated year: the blocks in
// the court's order, the programmes of the plan once each, block 08 equal to
// report 77 read by SEQUENCIA, and hand-made tbLDO rows placed by their keys
// (a missing row gives 000, never a neighbour's value).
#include "SiaiAnoGerado.h"

#include "PastaArquivosTeste.h"
#include "db/Query.h"
#include "exports/siai/LdoXML_2020.h"
#include "shell/Bancos.h"

#include <QFile>
#include <QXmlStreamReader>
#include <map>
#include <set>

namespace tavrin::test {

namespace {

// The competência 062020 fixes the year of the remittance, which the years 2018 and 2019 expected
// further down depend on. The creation date is today's, so no test here can compare the whole file
// with a stored copy.
DadosRemessa dadosLdoXml()
{
    return {QStringLiteral("P038"), QStringLiteral("52998224725"), QStringLiteral("062020"), QStringLiteral("7.02.043"),
            QDate::currentDate()};
}

struct LdoXmlLido {
    QByteArray bytes;
    QStringList blocos;                       // the children of <remessa> after the envelope
    std::map<QString, QStringList> elementos; // every element's text by name, in file order
};

// Runs the export into its own folder, then hands back the raw bytes and what the stream reader
// finds in them, so the tests need no open file. The checks are EXPECT because the ASSERT macros
// return without a value, which a function with a result does not allow.
LdoXmlLido escreverLdoXml(const QString& subpasta)
{
    PastaArquivosTeste pasta(QStringLiteral("siai"), subpasta);
    GerarSIAI_LDO_XML_2020(BancoAno(), pasta.caminho(), dadosLdoXml());
    QFile f(pasta.arquivo(QStringLiteral("ldo.xml")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    LdoXmlLido l;
    l.bytes = f.readAll();
    EXPECT_TRUE(l.bytes.endsWith("</remessa>\r\n"));
    // A line closed by a bare LF makes the two counts differ.
    EXPECT_EQ(l.bytes.count('\r'), l.bytes.count('\n'));
    QXmlStreamReader leitor(l.bytes);
    // Depth counts open elements: 1 inside <remessa>, 2 for its direct children. Every start adds
    // one and every end takes one off, including the ends that readElementText swallows.
    int profundidade = 0;
    while (!leitor.atEnd()) {
        const auto t = leitor.readNext();
        if (t == QXmlStreamReader::EndElement)
            --profundidade;
        if (t == QXmlStreamReader::Characters && !leitor.isWhitespace())
            continue;
        if (t != QXmlStreamReader::StartElement)
            continue;
        ++profundidade;
        const QString nome = leitor.name().toString();
        // At depth 2 the envelope's own fields, such as tipoRemessa, stand beside the blocks. A
        // block is told from them by its opening tag being alone on its line, since a field has
        // its text right after the tag.
        if (profundidade == 2 && l.bytes.contains(QStringLiteral("  <%1>\r\n").arg(nome).toLatin1()))
            l.blocos << nome;
        // A leaf: read its text and leave it.
        if (l.bytes.contains(QStringLiteral("<%1></%1>").arg(nome).toLatin1()) ||
            !l.bytes.contains(QStringLiteral("<%1>\r\n").arg(nome).toLatin1())) {
            // A name counts as a leaf when the file has it empty on one line, or nowhere has its
            // opening tag followed by a line end. readElementText runs past the closing tag, so
            // the loop does not see that end and the depth is lowered here by hand. On a child
            // element it raises a reader error, so a parent taken for a leaf shows up in the check
            // after the loop.
            l.elementos[nome] << leitor.readElementText();
            --profundidade;
        }
    }
    // atEnd() is also true after a parse error, so a malformed file ends the loop early and just
    // this check tells it from a complete read.
    EXPECT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    return l;
}

// Moves the year's rows of the reports aside for the test's own rows and
// puts them back at the end.
struct RelatoriosLdoAParte {
    // The list is pasted into the SQL as it stands, so it must be report numbers separated by
    // commas. Adding 10000 keeps each number recoverable: report 77 waits as 10077 and comes back
    // as 77.
    explicit RelatoriosLdoAParte(const QString& relatorios) : lista(relatorios)
    {
        BancoAno().execute(
            QStringLiteral("update TBLDO set RELATORIO = RELATORIO + 10000 where RELATORIO in (%1)").arg(lista));
    }
    // Runs on any way out of the test, a failed ASSERT or an exception included, so the later
    // tests find the year's rows again.
    ~RelatoriosLdoAParte()
    {
        // The test's rows must go before the year's rows come back. In the other order both would
        // carry the same report numbers and the delete would take the two together.
        BancoAno().execute(QStringLiteral("delete from TBLDO where RELATORIO in (%1)").arg(lista));
        // This moves back whatever lies above 10000, not just the listed reports, so no report may
        // have a number of its own in that range, and two of these objects must not be alive
        // together.
        BancoAno().execute(QStringLiteral("update TBLDO set RELATORIO = RELATORIO - 10000 where RELATORIO > 10000"));
    }
    QString lista;
};

// Places one row by its key of report, group and sequence. The values are SQL literals with a
// decimal point, not bound parameters, and those after the third are not used.
void linhaLdoXml(int relatorio, int grupo, int sequencia, std::initializer_list<const char*> valores,
                 const QString& descricao = {})
{
    QStringList v;
    for (const char* x : valores)
        v << QString::fromLatin1(x);
    // The statement names three value columns, so a shorter list is filled with zeros:
    // {"10000.00", "2500.00"} stores 0 in VALOR03.
    while (v.size() < 3)
        v << QStringLiteral("0");
    BancoAno().execute(QStringLiteral("insert into TBLDO (RELATORIO, GRUPO, SEQUENCIA, VALOR01, VALOR02, VALOR03, "
                                      "DESCRICAO) values (:r, :g, :s, %1, %2, %3, :d)")
                           .arg(v[0], v[1], v[2]),
                       {{QStringLiteral("r"), relatorio},
                        {QStringLiteral("g"), grupo},
                        {QStringLiteral("s"), sequencia},
                        {QStringLiteral("d"), descricao}});
}

} // namespace

TEST_F(SiaiAnoGerado, LdoXmlBlocksProgrammesAndPensionValues)
{
    const LdoXmlLido l = escreverLdoXml(QStringLiteral("ldo"));
    EXPECT_TRUE(l.bytes.contains("  <tipoRemessa>2</tipoRemessa>\r\n"));
    EXPECT_EQ(l.blocos,
              (QStringList{"programas01", "riscosFiscaisProvidencias02", "metasAnuais03", "metasExerciciosAnteriores04",
                           "metasComparadas05", "evolucaoPL06", "alienacaoAtivo07", "receitasDespesasPrevidenciarias08",
                           "projecaoRPPS09", "renunciaReceitas10", "margemExpansaoDespesas11"}));

    // Every programme of the plan once.
    std::set<QString> programas;
    {
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select distinct PROGRAMA from DESPESA"));
        for (q.open(); !q.eof(); q.next())
            programas.insert(q.field(0).asString());
    }
    // at() throws when the file has no such element, which fails the test instead of comparing an
    // empty list.
    const QStringList codigos = l.elementos.at(QStringLiteral("codigoPrograma"));
    // The sets show that no programme is missing or foreign, but they hide repeats. The size check
    // after them finds those: codes A, A, B equal the set {A, B}, yet 3 is not 2.
    EXPECT_EQ(std::set<QString>(codigos.begin(), codigos.end()), programas);
    EXPECT_EQ(std::size_t(codigos.size()), programas.size());

    // Block 08: the 76 positions of report 77, three years each, in centavos.
    const QByteArray bloco = l.bytes.mid(l.bytes.indexOf("  <receitasDespesasPrevidenciarias08>"),
                                         l.bytes.indexOf("  </receitasDespesasPrevidenciarias08>") -
                                             l.bytes.indexOf("  <receitasDespesasPrevidenciarias08>"));
    // The slice stops before the closing tag, so it holds the opening line and 76 x 3 = 228 value
    // lines, 229 line ends together.
    EXPECT_EQ(bloco.count("\r\n"), 229);
    // The report has more rows than the block has positions, so a row's SEQUENCIA cannot simply be
    // its place in the block. Sequence 123, checked below, already lies beyond the 76 positions.
    const int linhas77 =
        BancoAno().value(QStringLiteral("select count(*) from TBLDO where RELATORIO = 77")).asInteger();
    EXPECT_GT(linhas77, 100);
    for (const auto& [seq, nome] : std::initializer_list<std::pair<int, const char*>>{
             {6, "valorPPRCoContribuicoesSeguradosPessoalCivilAtivo"}, {123, "valorPFARecursosFormacaoReserva"}}) {
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select VALOR01, VALOR02, VALOR03 from TBLDO where RELATORIO = 77 and SEQUENCIA = :s"));
        q.bind(QStringLiteral("s"), seq);
        q.open();
        ASSERT_FALSE(q.eof());
        // The columns run from the oldest year to the newest: VALOR01 (c = 0) belongs to _Ano_4,
        // VALOR02 to _Ano_3 and VALOR03 to _Ano_2.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(l.elementos.at(QString::fromLatin1(nome) + QStringLiteral("_Ano_%1").arg(4 - c)).value(0),
                      centavosRemessa(q.field(c).asCurrency()))
                << seq << " " << c;
    }
}

TEST_F(SiaiAnoGerado, LdoXmlRowsPlacedByTheirKeys)
{
    // Must come before the first insert, because its constructor moves aside every row these
    // reports hold at that moment.
    RelatoriosLdoAParte aParte(QStringLiteral("1, 2, 5, 8, 77, 99"));
    // Risks: only row 3, with a measure worth less than the risk.
    for (int s = 1; s <= 10; ++s)
        linhaLdoXml(1, 1, s, {s == 3 ? "10000.00" : "0", s == 3 ? "2500.00" : "0"});
    // Annual goals: five rows where nine are read.
    for (int s = 1; s <= 5; ++s)
        linhaLdoXml(2, 1, s, {"1.00", "0", "3.00"});
    // Written out because linhaLdoXml fills no percentage column. The two rates differ so that the
    // checks can tell which one each year received.
    BancoAno().execute(QStringLiteral("insert into TBLDO (RELATORIO, GRUPO, SEQUENCIA, VALOR01, VALOR02, "
                                      "PERCENTUAL01, PERCENTUAL02) values (99, 1, 1, 0, 0, 4.25, 3.75)"));
    linhaLdoXml(5, 1, 1, {"1000000.00", "900000.00", "800000.00"});
    linhaLdoXml(5, 1, 6, {"-250000.00", "0", "0"});
    // The accents and the characters < > & are there on purpose: they must survive both the
    // escaping and the encoding of the file.
    BancoAno().execute(QStringLiteral("insert into TBLDO (RELATORIO, GRUPO, SEQUENCIA, TRIBUTO, MODALIDADE, SPB, "
                                      "VALOR01, COMPENSACAO) values (8, 1, 1, 'IPTU', 'Isenção', 'Aposentados', "
                                      "12345.67, 'Aumento <maior> & alíquota')"));
    // Sequence 3 carries the revenue and sequence 53 the expense of the projection. Their amounts
    // differ, so one read in place of the other is noticed.
    linhaLdoXml(77, 1, 3, {"0", "1200000.00", "1300000.00"});
    linhaLdoXml(77, 1, 53, {"0", "1100000.00", "1250000.00"});

    {
        const LdoXmlLido l = escreverLdoXml(QStringLiteral("ldo-linhas"));
        // Gives an empty list for an element the file lacks, where at() would throw. The checks
        // for absent elements need this, and a missing one fails its own line while the rest still
        // run.
        auto e = [&](const char* nome) {
            return l.elementos.count(QString::fromLatin1(nome)) ? l.elementos.at(QString::fromLatin1(nome))
                                                                : QStringList();
        };
        // The inserted row has no description, so this text comes from the export and belongs to
        // row 3. The nine rows worth zero give no item.
        EXPECT_EQ(e("descricaoPassivoContingente"), QStringList{QString::fromUtf8("Avais e Garantias Concedidas")});
        EXPECT_EQ(e("valor"), QStringList{"1000000"});
        EXPECT_TRUE(e("descricaoOutroRiscoFiscalPassivo").isEmpty());
        EXPECT_TRUE(l.bytes.contains("      </passivoContingente02>\r\n      </passivosContingentes02>\r\n"));

        // 4.25 is delivered as 425. The second rate, 3.75, serves both following years.
        EXPECT_EQ(e("valorInflacaoProjetada_Ano"), QStringList{"425"});
        EXPECT_EQ(e("valorInflacaoProjetada_Ano_1"), QStringList{"375"});
        EXPECT_EQ(e("valorInflacaoProjetada_Ano_2"), QStringList{"375"});
        EXPECT_EQ(e("valorResultadoNominal_Ano"), QStringList{"100"});
        // The 300 comes from VALOR03 (3.00). VALOR02 was set to 0, so reading the neighbouring
        // column would give 000 here.
        EXPECT_EQ(e("valorResultadoNominal_Ano_1"), QStringList{"300"});
        // This amount finds no row among the five inserted, so it must be 000 and not the 100 of
        // the last row present.
        EXPECT_EQ(e("valorDividaPublicaConsolidada_Ano"), QStringList{"000"});
        EXPECT_EQ(e("valorDespesasGeradasPPP_Ano_2"), QStringList{"000"});

        // Here the columns run from the newest year back, the reverse of report 77: VALOR01 is
        // _Ano_2 and VALOR03 is _Ano_4.
        EXPECT_EQ(e("valorPatrimonio_Ano_2"), QStringList{"100000000"});
        EXPECT_EQ(e("valorPatrimonio_Ano_3"), QStringList{"90000000"});
        EXPECT_EQ(e("valorPatrimonio_Ano_4"), QStringList{"80000000"});
        // The row holds -250000.00, but the amount goes out without its sign.
        EXPECT_EQ(e("valorResultadoRP_Ano_2"), QStringList{"25000000"});
        EXPECT_EQ(e("valorReservas_Ano_2"), QStringList{"000"});

        EXPECT_EQ(e("ValorAnoReferencia"), QStringList{"1234567"});
        EXPECT_EQ(e("compensacao"), QStringList{QString::fromUtf8("Aumento <maior> & alíquota")});
        EXPECT_EQ(e("modalidade"), QStringList{QString::fromUtf8("Isenção")});

        EXPECT_EQ(e("exercicio").size(), 152);
        // The projection starts with 2018 from VALOR02 and 2019 from VALOR03. The zero put in
        // VALOR01 must not appear in this first pair.
        EXPECT_EQ(e("exercicio").mid(0, 2), (QStringList{"2018", "2019"}));
        EXPECT_EQ(e("valorReceitasPrevidenciarias").mid(0, 2), (QStringList{"120000000", "130000000"}));
        EXPECT_EQ(e("valorDespesasPrevidenciarias").mid(0, 2), (QStringList{"110000000", "125000000"}));
        EXPECT_EQ(e("valorPPRCoContribuicoesSeguradosPessoalCivilAtivo_Ano_2"), QStringList{"000"});
    }

    // Without row 53 the expense is 000, not the revenue again; an empty
    // report 8 gives its one placeholder item.
    BancoAno().execute(
        QStringLiteral("delete from TBLDO where RELATORIO in (8) or (RELATORIO = 77 and SEQUENCIA = 53)"));
    {
        const LdoXmlLido l = escreverLdoXml(QStringLiteral("ldo-sem-53"));
        // Row 3 still holds its revenue, so taking the nearest row left would give 120000000 here.
        EXPECT_EQ(l.elementos.at(QStringLiteral("valorDespesasPrevidenciarias")).mid(0, 2),
                  (QStringList{"000", "000"}));
        EXPECT_EQ(l.elementos.at(QStringLiteral("tributo")), QStringList{"00"});
        EXPECT_EQ(l.elementos.at(QStringLiteral("ValorAnoReferencia")), QStringList{"0"});
    }
    // An empty report 77: 228 zeros and one empty projection.
    BancoAno().execute(QStringLiteral("delete from TBLDO where RELATORIO = 77"));
    {
        const LdoXmlLido l = escreverLdoXml(QStringLiteral("ldo-sem-rpps"));
        // One element without text is a list holding one empty string, which is not the same as an
        // empty list: the projection's item must still be in the file.
        EXPECT_EQ(l.elementos.at(QStringLiteral("exercicio")), QStringList{QString()});
        const qsizetype de = l.bytes.indexOf("  <receitasDespesasPrevidenciarias08>");
        EXPECT_EQ(l.bytes.mid(de, l.bytes.indexOf("  </receitasDespesasPrevidenciarias08>") - de).count(">000</"), 228);
    }
}

TEST_F(SiaiAnoGerado, LdoXmlBudgetYearOfTheActionsAndRefusal)
{
    const PeriodoLoaGuardado periodoGuardado;
    // Taken before any export, as the count of actions expected when the budget year gives no
    // goals.
    const int acoes =
        BancoAno().value(QStringLiteral("select count(*) from DESPESA where PROGRAMA is not null")).asInteger();
    ASSERT_GT(acoes, 0);

    // Three indicators of one programme: the lowest CODIGO alone is delivered.
    const QString programa =
        BancoAno().value(QStringLiteral("select first 1 PROGRAMA from DESPESA order by PROGRAMA desc")).asString();
    // The lowest code is inserted second, so neither the first nor the last row stored is the
    // right answer. arg() fills both %1 marks, and the lone '%' stays as the unit of measure
    // because no digit follows it.
    for (const char* c : {"990003", "990001", "990002"})
        BancoAno().execute(QStringLiteral("insert into TBINDICADORES_PROGRAMA (CODIGO, PROGRAMA, DESCRICAO, "
                                          "UND_MEDIDA, INDICE_DESEJADO) values (%1, :p, 'Indicador %1', '%', 20.5)")
                               .arg(QString::fromLatin1(c)),
                           {{QStringLiteral("p"), programa}});
    // Deletes by range, so the codes from 990001 up must be left to this test. It also runs when a
    // check or an exception ends the test early.
    struct SemIndicadores {
        ~SemIndicadores()
        {
            BancoAno().execute(QStringLiteral("delete from TBINDICADORES_PROGRAMA where CODIGO >= 990001"));
        }
    } semIndicadores;
    BancoAno().execute(QStringLiteral("update TBNOTAS set PERIODOLOA = '2'"));
    {
        const LdoXmlLido l = escreverLdoXml(QStringLiteral("ldo-periodo-2"));
        Currency soma;
        for (const QString& m : l.elementos.at(QStringLiteral("valorMeta")))
            soma += Currency::fromUnits(m.toLongLong());
        // Each row is rounded before the sum, as each goal in the file is a whole number by
        // itself: 10.40 twice gives 10 + 10 = 20, while rounding the total would give 21.
        const Currency esperado =
            BancoAno()
                .value(QStringLiteral(
                    "select coalesce(sum(round(VL_ANO_02, 0)), 0) from DESPESA where PROGRAMA is not null"))
                .asCurrency();
        EXPECT_EQ(soma, esperado);
        EXPECT_TRUE(l.elementos.at(QStringLiteral("nomeIndicador")).contains(QStringLiteral("Indicador 990001")));
        EXPECT_FALSE(l.elementos.at(QStringLiteral("nomeIndicador")).contains(QStringLiteral("Indicador 990002")));
        // 20.5 rounds up to 21 and is filled to three digits.
        EXPECT_TRUE(l.bytes.contains("<valorEstimadoIndicador>021</valorEstimadoIndicador>"));
    }
    BancoAno().execute(QStringLiteral("update TBNOTAS set PERIODOLOA = '0'"));
    {
        const LdoXmlLido l = escreverLdoXml(QStringLiteral("ldo-periodo-0"));
        // Period 0 leaves out the goal elements entirely, hence count() and not at(), while each
        // action counted above is still listed.
        EXPECT_EQ(l.elementos.count(QStringLiteral("valorMeta")), 0u);
        EXPECT_EQ(l.elementos.at(QStringLiteral("codigoAcao")).size(), acoes);
    }
    BancoAno().execute(QStringLiteral("update TBNOTAS set PERIODOLOA = 'X'"));
    PastaArquivosTeste recusa(QStringLiteral("siai"), QStringLiteral("ldo-recusado"));
    EXPECT_THROW(GerarSIAI_LDO_XML_2020(BancoAno(), recusa.caminho(), dadosLdoXml()), PeriodoLoaInvalido);
    // The refusal must leave nothing behind under the final name, where a partial file could be
    // taken for a finished remittance.
    EXPECT_FALSE(QFile::exists(recusa.arquivo(QStringLiteral("ldo.xml"))));
}

} // namespace tavrin::test
