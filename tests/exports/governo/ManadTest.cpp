// The MANAD file of the small generated year (2021, after December's
// monthly update): the closing counts against the lines themselves, every
// register's number of fields as the published table has it, the block-L
// sums against the database, and the field rules on rows made for them;
// what the audit would refuse stops the run with one message and no file.
#include "GovernoTeste.h"

#include "db/Query.h"
#include "exports/governo/GeradorManad.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin::test {

namespace {

using Manad = AnoGeradoGoverno;

// Fields after the register code, as the published layout lists them.
const std::map<QString, int> kCampos = {
    {"0000", 16}, {"0001", 1},  {"0100", 9}, {"0990", 1},  {"I001", 1}, {"I990", 1},  {"K001", 1},  {"K990", 1},
    {"L001", 1},  {"L050", 16}, {"L100", 6}, {"L150", 10}, {"L200", 9}, {"L250", 23}, {"L300", 6},  {"L350", 3},
    {"L400", 6},  {"L450", 3},  {"L500", 3}, {"L550", 3},  {"L650", 4}, {"L700", 5},  {"L750", 12}, {"L800", 7},
    {"L990", 1},  {"9001", 1},  {"9900", 2}, {"9990", 1},  {"9999", 1}};

// The file's lines, each split at "|".
std::vector<QStringList> linhas(const QString& arquivo)
{
    std::vector<QStringList> r;
    for (const QString& l : linhasCrLf(lerArquivo(arquivo)))
        r.push_back(l.split(u'|'));
    return r;
}

std::vector<QStringList> registro(const std::vector<QStringList>& ls, const QString& codigo)
{
    std::vector<QStringList> r;
    for (const QStringList& l : ls)
        if (l[0] == codigo)
            r.push_back(l);
    return r;
}

Currency soma(const std::vector<QStringList>& ls, int campo, const QString& so = {}, int campoFiltro = 0)
{
    Currency t;
    for (const QStringList& l : ls)
        if (so.isEmpty() || l[campoFiltro] == so)
            t += *Currency::parse(l[campo]);
    return t;
}

} // namespace

TEST(ManadRegras, RequiredFieldsAndTheUnitOfAnOrgan)
{
    struct Caso {
        const char* nome;
        const char* cargo;
        const char* codigo;
        bool aceito;
    };
    for (const Caso& c : {Caso{"MARIA", "CONTADORA", "01010", true}, Caso{"ANA", "CONTADORA", "01010", false},
                          Caso{"MARIA", "CHEFE", "1234", false}, Caso{"MARIA", "CHEFE", "123456", false},
                          Caso{"MARIA", "SEC", "01010", false}}) {
        OpcoesManad o = opcoesManad({});
        o.nome = QString::fromLatin1(c.nome);
        o.cargo = QString::fromLatin1(c.cargo);
        o.codigoSecretaria = QString::fromLatin1(c.codigo);
        EXPECT_EQ(camposManadPreenchidos(o), c.aceito) << c.nome << " " << c.cargo << " " << c.codigo;
    }
    for (const auto& [orgao, unidade] : {std::pair{"01001", "01000"}, std::pair{"01999", "01000"},
                                         std::pair{"02001", "02000"}, std::pair{"10000", "02000"}})
        EXPECT_EQ(unidadeManad(QString::fromLatin1(orgao)), QString::fromLatin1(unidade)) << orgao;
}

TEST_F(Manad, TheFileOfTheGeneratedYearCountsItsLinesAndAddsUpToTheDatabase)
{
    const OpcoesManad o = opcoesManad(pastaArquivos(QStringLiteral("manad")));
    int passos = 0;
    const ResultadoManad r = GeradorManad(banco()).gerar(o, [&passos](int, int) { ++passos; });
    ASSERT_TRUE(r.gerado()) << r.mensagem().toStdString();
    EXPECT_GT(passos, 0);
    EXPECT_EQ(QFileInfo(r.arquivo).fileName(), QStringLiteral("MANAD2021.txt"));
    const auto ls = linhas(r.arquivo);
    std::map<QString, int> contadas;
    for (const QStringList& l : ls) {
        ++contadas[l[0]];
        ASSERT_TRUE(kCampos.count(l[0])) << l.join(u'|').toStdString();
        EXPECT_EQ(l.size() - 1, kCampos.at(l[0])) << l.join(u'|').toStdString();
    }
    for (const char* fixa : {"I001|1", "I990|2", "K001|1", "K990|2", "0001|0", "0990|4", "9990|39"})
        EXPECT_EQ(registro(ls, QString::fromLatin1(fixa).left(4)).at(0).join(u'|'), QString::fromLatin1(fixa));
    EXPECT_EQ(ls.back().join(u'|'), QStringLiteral("9999|%1").arg(ls.size()));
    const auto lista = registro(ls, QStringLiteral("9900"));
    ASSERT_EQ(lista.size(), 36u);
    for (const QStringList& l : lista)
        EXPECT_EQ(l[2].toInt(), contadas[l[1]]) << l.join(u'|').toStdString();
    bool l600 = false;
    for (const QStringList& l : lista)
        if (l[1] == QLatin1String("L600"))
            l600 = l[2] == QLatin1String("0");
    EXPECT_TRUE(l600);
    EXPECT_EQ(
        registro(ls, QStringLiteral("L990")).at(0)[1].toInt(), contadas["L001"] + 1 + [&] {
            int n = 0;
            for (const auto& [c, q] : contadas)
                n += c.startsWith(u'L') && c != QLatin1String("L001") && c != QLatin1String("L990") ? q : 0;
            return n;
        }());
    const QStringList u0100 = registro(ls, QStringLiteral("0100")).at(0);
    EXPECT_EQ(u0100[6], QStringLiteral("52998224725"));
    EXPECT_EQ(u0100[7], QStringLiteral("8332221234"));

    // Block L against the database (organs of incorporated bodies apart).
    auto sql = [](const char* s) { return banco().value(QString::fromUtf8(s)).asCurrency(); };
    const char* corpo = "(select CODIGO from TBORGAO where coalesce(INCORPORADO, 'N') = 'N')";
    auto com = [corpo](const char* s) { return QString::fromUtf8(s).arg(QString::fromLatin1(corpo)).toUtf8(); };
    const auto l050 = registro(ls, QStringLiteral("L050"));
    EXPECT_EQ(soma(l050, 13, QStringLiteral("D"), 14) - soma(l050, 13, QStringLiteral("C"), 14),
              sql(com("select sum(VALOR) from TBEMPENHO where ORGAO in %1")) -
                  sql(com("select coalesce(sum(x.VALOR), 0) from TBESTORNOEMP x join TBEMPENHO e on e.NEMP = "
                          "x.EMPENHO where e.ORGAO in %1")));
    EXPECT_EQ(soma(registro(ls, QStringLiteral("L100")), 4, QStringLiteral("D"), 5),
              sql(com("select sum(l.VALOR) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO where e.ORGAO "
                      "in %1")));
    EXPECT_EQ(soma(registro(ls, QStringLiteral("L150")), 4),
              sql(com("select sum(c.VL_EMP) from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP where c.RD = 2 and "
                      "c.OE = 1 and e.ORGAO in %1")));
    const auto l250 = registro(ls, QStringLiteral("L250"));
    EXPECT_EQ(l250.size(), std::size_t(banco()
                                           .value(QStringLiteral("select count(*) from (select distinct ORGAO, FUNCAO, "
                                                                 "SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_LEIATUAL "
                                                                 "from TBLOADESPESAS where ANOLOA = '2021')"))
                                           .asInt()));
    EXPECT_EQ(soma(l250, 12), sql("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '2021'"));
    EXPECT_EQ(soma(l250, 14), sql("select sum(d.VALOR) from TBDECRETO d where d.TIPO = 'S' and exists (select 1 from "
                                  "TBLOADESPESAS a where a.ANOLOA = '2021' and a.ORGAO = d.ORGAO and a.FUNCAO = "
                                  "d.FUNCAO and a.SUBFUNCAO = d.SUBFUNCAO and a.PROGRAMA = d.PROGRAMA and a.ACAO = "
                                  "d.ACAO and a.NDESP = d.NDESP and a.FONTE = d.FONTE)"));
    EXPECT_EQ(soma(l250, 20), sql("select sum(e.VALOR) from TBEMPENHO e where exists (select 1 from TBLOADESPESAS a "
                                  "where a.ANOLOA = '2021' and a.ORGAO = e.ORGAO and a.FUNCAO = e.FUNCAO and "
                                  "a.SUBFUNCAO = e.SUBFUNCAO and a.PROGRAMA = e.PROGRAMA and a.ACAO = e.ACAO and "
                                  "a.NDESP = e.NDESP and a.FONTE = e.FONTE)") -
                                  sql("select coalesce(sum(x.VALOR), 0) from TBESTORNOEMP x join TBEMPENHO e on "
                                      "e.NEMP = x.EMPENHO where exists (select 1 from TBLOADESPESAS a where a.ANOLOA = "
                                      "'2021' and a.ORGAO = e.ORGAO and a.FUNCAO = e.FUNCAO and a.SUBFUNCAO = "
                                      "e.SUBFUNCAO and a.PROGRAMA = e.PROGRAMA and a.ACAO = e.ACAO and a.NDESP = "
                                      "e.NDESP and a.FONTE = e.FONTE)"));
    const auto l200 = registro(ls, QStringLiteral("L200"));
    // The year's revenue forecast and what was collected up to December, net
    // of reversals and deductions (a deduction's reversal adds back), from
    // the budget and the treasury's rows, not from the summary the monthly
    // update wrote: the lines of the codes forecast or collected (the file
    // also carries the levels above them).
    std::vector<QStringList> l200Codigos;
    for (const QStringList& l : l200)
        if (banco()
                .value(QStringLiteral("select count(*) from RDB$DATABASE where exists (select 1 from TBLOARECEITA "
                                      "where CODIGO = :c and ANOLOA = '2021') or exists (select 1 from TBCAIXA where "
                                      "CODRECEITA = :c and RD = 1 and OE = 1)"),
                       {{"c", l[2]}})
                .asInteger() > 0)
            l200Codigos.push_back(l);
    EXPECT_EQ(soma(l200Codigos, 4), sql("select sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = '2021'"));
    EXPECT_EQ(soma(l200Codigos, 5),
              sql("select sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO <> 1 and "
                  "TIPO_LAN_REC > 1) then VALOR else -VALOR end) from TBCAIXA where RD = 1 and OE = 1 and "
                  "DATAMOV < '2022-01-01'"));
    EXPECT_NE(soma(l200, 5), Currency());
}

TEST_F(Manad, FieldRulesOnRowsMadeForThemAndWhatTheAuditWouldRefuse)
{
    // An incorporated body's organ: none of its commitments in block L.
    const QString incorporado = banco().value(QStringLiteral("select max(ORGAO) from TBEMPENHO")).asString();
    banco().execute(QStringLiteral("update TBORGAO set INCORPORADO = 'S' where CODIGO = :o"), {{"o", incorporado}});
    const int nempIncorporado =
        banco().value(QStringLiteral("select min(NEMP) from TBEMPENHO where ORGAO = :o"), {{"o", incorporado}}).asInt();
    // A commitment's history with the separator inside.
    const int nemp =
        banco()
            .value(QStringLiteral("select min(NEMP) from TBEMPENHO where ORGAO <> :o"), {{"o", incorporado}})
            .asInt();
    banco().execute(QStringLiteral("update TBEMPENHO set HISTORICO = 'A|B' where NEMP = :n"), {{"n", nemp}});
    // A supplementary decree funded by annulment of appropriations.
    copiarLinha(QStringLiteral("TBDECRETO"),
                QStringLiteral("NUMERO = (select min(NUMERO) from TBDECRETO where TIPO = 'S') and TIPO = 'S' and "
                               "ORGAO = (select min(ORGAO) from TBDECRETO where TIPO = 'S' and NUMERO = "
                               "(select min(NUMERO) from TBDECRETO where TIPO = 'S')) rows 1"),
                {},
                {{QStringLiteral("NUMERO"), QStringLiteral("9876")},
                 {QStringLiteral("VALOR"), Currency::fromUnits(500)},
                 {QStringLiteral("VALOR_SF"), Currency()},
                 {QStringLiteral("VALOR_EA"), Currency()},
                 {QStringLiteral("VALOR_AD"), Currency::fromUnits(500)},
                 {QStringLiteral("VALOR_OC"), Currency()}});
    const ResultadoManad r = GeradorManad(banco()).gerar(opcoesManad(pastaArquivos(QStringLiteral("manad-regras"))));
    ASSERT_TRUE(r.gerado()) << r.mensagem().toStdString();
    const auto ls = linhas(r.arquivo);
    const QString numeroIncorporado = QStringLiteral("%1").arg(nempIncorporado, 7, 10, QLatin1Char('0'));
    for (const char* reg : {"L050", "L100", "L150"})
        for (const QStringList& l : registro(ls, QString::fromLatin1(reg)))
            EXPECT_NE(l[std::string(reg) == "L050" ? 11 : 1], numeroIncorporado) << l.join(u'|').toStdString();
    bool historico = false;
    for (const QStringList& l : registro(ls, QStringLiteral("L050")))
        if (l[11] == QStringLiteral("%1").arg(nemp, 7, 10, QLatin1Char('0')) && l[14] == QLatin1String("D"))
            historico = l[16] == QLatin1String("A B");
    EXPECT_TRUE(historico);
    bool decreto = false;
    for (const QStringList& l : registro(ls, QStringLiteral("L300")))
        if (l[1] == QLatin1String("9876"))
            decreto = l.mid(3) == QStringList{QStringLiteral("500,00"), QStringLiteral("500,00"), QStringLiteral("1"),
                                              QStringLiteral("5")};
    EXPECT_TRUE(decreto);
    int pj = 0;
    for (const QStringList& l : registro(ls, QStringLiteral("L750"))) {
        EXPECT_TRUE(l.last().isEmpty());
        if (l[4] == QLatin1String("2")) {
            ++pj;
            EXPECT_EQ(l[5].size(), 14);
            EXPECT_TRUE(l[6].isEmpty());
        } else {
            EXPECT_TRUE(l[5].isEmpty());
            EXPECT_EQ(l[6].size(), 11);
        }
    }
    EXPECT_GT(pj, 0);

    // A creditor with an invalid CNPJ and a work without a type: one message, no file.
    const QString arquivo =
        QDir(pastaArquivos(QStringLiteral("manad-recusa"))).filePath(QStringLiteral("MANAD2021.txt"));
    banco().execute(
        QStringLiteral("update TBFORNEC set CPFCNPJ = '11111111111112' where CODIGO = (select min(f.CODIGO) "
                       "from TBFORNEC f where f.TIPOCREDOR = '2' and f.CPFCNPJ in (select FORNECEDOR from "
                       "TBEMPENHO))"));
    banco().execute(QStringLiteral("update TBEMPENHO set FORNECEDOR = '11111111111112' where FORNECEDOR = (select min("
                                   "FORNECEDOR) from TBEMPENHO e join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR where "
                                   "f.TIPOCREDOR = '2')"));
    banco().execute(QStringLiteral("update TBOBRA set TIPO = ' '"));
    const ResultadoManad recusa = GeradorManad(banco()).gerar(opcoesManad(QFileInfo(arquivo).path()));
    EXPECT_FALSE(recusa.gerado());
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_TRUE(recusa.mensagem().startsWith(kMsgManadNaoGerado)) << recusa.mensagem().toStdString();
    EXPECT_TRUE(recusa.mensagem().contains(QStringLiteral("11111111111112"))) << recusa.mensagem().toStdString();
    EXPECT_TRUE(recusa.mensagem().contains(QStringLiteral("obra"))) << recusa.mensagem().toStdString();
}

// One supplementary decree per source of its credit, each made from a
// generated decree row: the L300 line carries the amount of its own source
// column; two sources give the later one of the court's order; none gives
// no code and zero.
TEST_F(Manad, EachSourceOfACreditDecreeCarriesItsOwnAmount)
{
    struct Caso {
        const char* numero;
        int sf, ea, ad, oc;
        const char* valorOrigem;
        const char* origem;
    };
    const Caso casos[] = {
        {"9801", 300, 0, 0, 0, "300,00", "1"},   {"9802", 0, 310, 0, 0, "310,00", "2"},
        {"9803", 0, 0, 320, 0, "320,00", "5"},   {"9804", 0, 0, 0, 330, "330,00", "3"},
        {"9805", 0, 0, 140, 200, "200,00", "3"}, {"9806", 0, 0, 0, 0, "0,00", ""},
    };
    for (const Caso& c : casos)
        copiarLinha(
            QStringLiteral("TBDECRETO"),
            QStringLiteral("NUMERO = (select min(NUMERO) from TBDECRETO where TIPO = 'S') and TIPO = 'S' rows 1"), {},
            {{QStringLiteral("NUMERO"), QString::fromLatin1(c.numero)},
             {QStringLiteral("VALOR"), Currency::fromUnits(c.sf + c.ea + c.ad + c.oc + 1)},
             {QStringLiteral("VALOR_SF"), Currency::fromUnits(c.sf)},
             {QStringLiteral("VALOR_EA"), Currency::fromUnits(c.ea)},
             {QStringLiteral("VALOR_AD"), Currency::fromUnits(c.ad)},
             {QStringLiteral("VALOR_OC"), Currency::fromUnits(c.oc)}});
    const ResultadoManad r = GeradorManad(banco()).gerar(opcoesManad(pastaArquivos(QStringLiteral("manad-fontes"))));
    ASSERT_TRUE(r.gerado()) << r.mensagem().toStdString();
    std::map<QString, QStringList> porNumero;
    for (const QStringList& l : registro(linhas(r.arquivo), QStringLiteral("L300")))
        porNumero[l[1]] = l;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        ASSERT_TRUE(porNumero.count(QString::fromLatin1(c.numero)));
        const QStringList& l = porNumero.at(QString::fromLatin1(c.numero));
        ASSERT_EQ(l.size(), 7);
        EXPECT_EQ(l[3], QStringLiteral("%1,00").arg(c.sf + c.ea + c.ad + c.oc + 1));
        EXPECT_EQ(l[4], QString::fromLatin1(c.valorOrigem));
        EXPECT_EQ(l[5], QStringLiteral("1"));
        EXPECT_EQ(l[6], QString::fromLatin1(c.origem));
    }
}

} // namespace tavrin::test
