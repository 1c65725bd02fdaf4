#include "CadastrosAno.h"
#include "ConferenciaAno.h"
#include "GeradorAno.h"
#include "ModeloAno.h"
#include "Sorteio.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Competencia.h"
#include "core/Contexto.h"
#include "core/CpfCnpj.h"
#include "db/Query.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Bancos.h"
#include "shell/ScriptsReferencia.h"
#include "treasury/LancamentoCaixa.h"

#include "AnosGeradosTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

namespace tavrin::gerador {
namespace {

// An empty 2021 year database with the federal reference tables, built once
// per schema and reference scripts and copied for each generated year
// (building it from the scripts takes seconds). Its name is its own: other
// fixtures keep a model without the reference tables.
QString bancoVazio(int ano = 2021)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const QString& nomePasta : {PastaSql() + QStringLiteral("ano"), PastaScriptsReferencia()}) {
        QDir pasta(nomePasta);
        for (const QString& nome : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(pasta.filePath(nome));
            if (f.open(QIODevice::ReadOnly))
                digest.addData(f.readAll());
        }
    }
    const QString modelo = QDir::tempPath() + QStringLiteral("/tavrin-teste-gerador-ano%1-").arg(ano) +
                           QString::fromLatin1(digest.result().toHex().left(16)) + QStringLiteral(".fdb");
    if (QFile::exists(modelo))
        return modelo;
    const QString temporario = modelo + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
    {
        db::Database b;
        CriarBancoAno(b, temporario, ano);
        b.disconnect();
    }
    if (!QFile::rename(temporario, modelo))
        QFile::remove(temporario);
    return modelo;
}

class GeradorAnoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pasta_ = new test::TempProgramFolder(); }
    // The year of seed 7, opened by the first test that runs, so that a
    // failure to generate it fails that test instead of skipping them all.
    void SetUp() override
    {
        if (!gerado_) {
            gerado_ = true;
            abrirSemente7(QStringLiteral("ano7.fdb"));
        }
        ASSERT_TRUE(BancoAno().connected());
    }
    // A copy of the small year of seed 7 of 2021, generated once per build
    // of the test program (ctest runs each test in a process of its own),
    // left open as the year database.
    static void abrirSemente7(const QString& nome)
    {
        if (BancoAno().connected())
            BancoAno().disconnect();
        test::abrirAnoGerado(BancoAno(), pasta_->path() + nome, ParametrosGeracao::pequeno(7));
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        delete pasta_;
        pasta_ = nullptr;
    }
    // Generates the small year of `semente` into a new copy and leaves it
    // open as the year database.
    static ResumoGeracao gerar(const QString& nome, std::uint64_t semente, int ano = 2021, bool fiscal = false)
    {
        if (BancoAno().connected())
            BancoAno().disconnect();
        const QString caminho = pasta_->path() + nome;
        EXPECT_TRUE(QFile::copy(bancoVazio(ano), caminho));
        QFile(caminho).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        BancoAno().connect(caminho);
        ParametrosGeracao p = ParametrosGeracao::pequeno(semente);
        p.ano = ano;
        p.receitasFiscais = fiscal;
        return gerarAno(BancoAno(), p);
    }
    // What the SEFIP and DIRF files, the LDO annexes, the incorporation
    // import and the opening of the next exercise find in the open year.
    static void conferirArquivosExternos(int ano, Currency tetoInss)
    {
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select PISPASEP from TBFORNEC where TIPOCREDOR = '1' and PISPASEP is not null"));
        q.open();
        int pisValidos = 0;
        for (; !q.eof(); q.next())
            pisValidos += ValidarPIS(q.field(0).asString()) ? 1 : 0;
        EXPECT_GE(pisValidos, 20) << ano;
        const struct {
            const char* oQue;
            QString sql;
            int minimo;
        } casos[] = {
            {"pagamento com base de INSS",
             QStringLiteral(
                 "select count(*) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1 and VIBINSS > 0"),
             30},
            {"pagamento com base de IRRF",
             QStringLiteral(
                 "select count(*) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1 and VIBIRRF > 0"),
             30},
            {"prestador com vários pagamentos num mês",
             QStringLiteral("select count(*) from (select c.FORNECEDOR, c.MMAA from TBCAIXA c join TBFORNEC f on "
                            "f.CPFCNPJ = c.FORNECEDOR where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and "
                            "c.VIBINSS > 0 and f.PISPASEP is not null group by 1, 2 having count(*) > 1)"),
             1},
            {"prestador acima do teto do INSS",
             QStringLiteral("select count(*) from (select c.FORNECEDOR, c.MMAA from TBCAIXA c join TBFORNEC f on "
                            "f.CPFCNPJ = c.FORNECEDOR where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and "
                            "f.PISPASEP is not null group by 1, 2 having sum(c.VL_EMP * c.VIBINSS / 100) > %1.%2)")
                 .arg(tetoInss.cents() / 100)
                 .arg(tetoInss.cents() % 100, 2, 10, QLatin1Char('0')),
             1},
            {"estorno de pagamento com as suas retenções",
             QStringLiteral("select count(*) from TBCAIXA e join TBCAIXA r on r.ID = e.ESTORNO_ID where "
                            "e.TPLANCAMENTO = 2 and r.RETENCAO = 'S' and e.CHAVE = r.CHAVE"),
             1},
            {"relatórios da LDO 1 a 9 e 99",
             QStringLiteral(
                 "select count(distinct RELATORIO) from TBLDO where RELATORIO between 1 and 9 or RELATORIO = 99"),
             10},
            {"órgão incorporado com empenhos",
             QStringLiteral("select count(*) from TBORGAO o where o.INCORPORADO = 'S' and exists (select 1 from "
                            "TBEMPENHO e where e.ORGAO = o.CODIGO)"),
             1},
            {"movimento do exercício anterior", QStringLiteral("select count(*) from TBMOVEXERCANT"), 1},
            {"pagamento de restos com retenção",
             QStringLiteral("select count(*) from TBCAIXA c where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and "
                            "c.NEMP_RP is not null and c.VL_EMP > c.VALOR and exists (select 1 from TBCAIXA x where "
                            "x.CODIGO = c.CODIGO and x.NEMP_RP = c.NEMP_RP and x.RD = 1 and x.RETENCAO = 'S')"),
             1},
            {"liquidação estornada de empenho da dívida com a dívida cadastrada",
             QStringLiteral("select count(*) from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO join "
                            "TBDIVIDACONSOLIDADA d on d.ID_DIVIDA = e.DIVIDACONSOLIDADA where "
                            "substring(e.NDESP from 5 for 2) in ('71', '72', '73', '74', '75', '76', '77', '91')"),
             1},
        };
        for (const auto& c : casos)
            EXPECT_GE(contar(c.sql), c.minimo) << c.oQue << " " << ano;
    }
    static std::int64_t contar(const QString& sql) { return BancoAno().value(sql).asInteger(); }

    static test::TempProgramFolder* pasta_;
    static bool gerado_;
};

test::TempProgramFolder* GeradorAnoTest::pasta_ = nullptr;
bool GeradorAnoTest::gerado_ = false;

TEST_F(GeradorAnoTest, MesmaSementeMesmoBanco)
{
    const std::vector<TotalTabela> primeiro = totaisPorTabela(BancoAno());
    gerar(QStringLiteral("ano7b.fdb"), 7);
    EXPECT_EQ(totaisPorTabela(BancoAno()), primeiro);
    gerar(QStringLiteral("ano8.fdb"), 8);
    EXPECT_NE(totaisPorTabela(BancoAno()), primeiro);
    abrirSemente7(QStringLiteral("ano7c.fdb")); // the others expect seed 7
}

TEST_F(GeradorAnoTest, AnoPequenoConfereETemTodoTipoDeMovimento)
{
    const ResultadoConferencia c = conferirAno(BancoAno(), 2021);
    EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
    EXPECT_GT(c.empenhos, 20);
    EXPECT_GT(c.dotacoes, 20);

    const std::int64_t movimentos = contar(QStringLiteral(
        "select (select count(*) from TBEMPENHO) + (select count(*) from TBLIQUIDACAO) + (select count(*) from "
        "TBESTORNOEMP)"
        " + (select count(*) from TBESTORNOLIQ) + (select count(*) from TBCAIXA) + (select count(*) from TBDECRETO)"
        " + (select count(*) from TBREMANEJAMENTO) + (select count(*) from TBLIQUIDACAO_RP)"
        " + (select count(*) from TBCANCEL_RESTOS) from RDB$DATABASE"));
    // A few hundred: the requested 400 plus what the year always writes (the
    // opening balances, each month's shares as two rows, granted and
    // received, and the staff of health, the SUS, education and the FUNDEB
    // paid month by month with their withholdings, out of their monthly
    // receipts).
    EXPECT_GT(movimentos, 250);
    EXPECT_LT(movimentos, 1400);

    const struct {
        const char* oQue;
        const char* sql;
    } tipos[] = {
        {"anulação de empenho", "select count(*) from TBESTORNOEMP"},
        {"estorno de liquidação", "select count(*) from TBESTORNOLIQ"},
        {"decreto com anulação", "select count(*) from TBDECRETO where TIPO = 'A'"},
        {"remanejamento", "select count(*) from TBREMANEJAMENTO"},
        {"liquidação de restos", "select count(*) from TBLIQUIDACAO_RP"},
        {"cancelamento de restos", "select count(*) from TBCANCEL_RESTOS"},
        {"saldo inicial", "select count(*) from TBCAIXA where RD = 0"},
        {"receita", "select count(*) from TBCAIXA where RD = 1 and OE = 1 and RETENCAO = 'N'"},
        {"estorno de receita", "select count(*) from TBCAIXA where RD = 1 and OE = 1 and TPLANCAMENTO = 2"},
        {"retenção orçamentária", "select count(*) from TBCAIXA where RD = 1 and OE = 1 and RETENCAO = 'S'"},
        {"retenção extra", "select count(*) from TBCAIXA where RD = 1 and OE = 2 and RETENCAO = 'S'"},
        {"depósito", "select count(*) from TBCAIXA where RD = 1 and OE = 2 and RETENCAO = 'N'"},
        {"pagamento", "select count(*) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1"},
        {"estorno de pagamento",
         "select count(*) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 2 and ESTORNO_ID is not null"},
        {"recolhimento", "select count(*) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is null"},
        {"pagamento de restos", "select count(*) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is not null"},
        {"transferência", "select count(*) from TBCAIXA where RD = 3"},
    };
    for (const auto& t : tipos)
        EXPECT_GT(contar(QString::fromUtf8(t.sql)), 0) << t.oQue;

    conferirArquivosExternos(2021, Currency::fromCents(643357));

    // Every reversal names a payment of the same commitment.
    EXPECT_EQ(contar(QStringLiteral(
                  "select count(*) from TBCAIXA e where e.ESTORNO_ID is not null and not exists "
                  "(select 1 from TBCAIXA p where p.ID = e.ESTORNO_ID and p.NEMP = e.NEMP and p.TPLANCAMENTO = 1)")),
              0);
    // Valid documents: CNPJs of 14 digits, CPFs stored as "000" + 11 digits.
    db::Query q(BancoAno());
    q.setSql(QStringLiteral("select CPFCNPJ, TIPOCREDOR from TBFORNEC"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString doc = q.field(0).asString();
        if (q.field(1).asString() == u"1")
            EXPECT_TRUE(doc.startsWith(u"000") && ValidarCPF(doc.mid(3))) << doc.toStdString();
        else
            EXPECT_TRUE(ValidarCNPJ(doc)) << doc.toStdString();
    }
}

// A year of the first edition the program runs: the same records, the
// ceiling of its own year.
TEST_F(GeradorAnoTest, Ano2018ConfereComOQueOsArquivosLeem)
{
    gerar(QStringLiteral("ano7-2018.fdb"), 7, 2018);
    const ResultadoConferencia c = conferirAno(BancoAno(), 2018);
    EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
    conferirArquivosExternos(2018, Currency::fromCents(564580));
    abrirSemente7(QStringLiteral("ano7d.fdb")); // the others expect seed 7 of 2021
}

// The editions between: each year passes the check and holds a restos
// payment with withholdings and a reversed liquidation of a debt
// commitment, which the opening, the diary and the court's files read.
// Before 2021 the suppliers' processed restos open on an opening row of the
// restos account; from 2021 the journal opens them from the register, and no
// such row is written.
TEST_F(GeradorAnoTest, Anos2019E2020ConferemComRestosRetidosEDividaEstornada)
{
    const QString aberturasRestos = QStringLiteral(
        "select count(*) from TBCAIXA where RD = 0 and OE = 0 and (CHAVE in (select CODIGO from TBPCONTAS where "
        "EXTRAORC in (4, 5)) or CODCONTA in (select CODIGO from TBPCONTAS where EXTRAORC in (4, 5)))");
    for (const int ano : {2019, 2020}) {
        SCOPED_TRACE(ano);
        gerar(QStringLiteral("ano7-%1.fdb").arg(ano), 7, ano);
        const ResultadoConferencia c = conferirAno(BancoAno(), ano);
        EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO = 1 "
                                        "and NEMP_RP is not null and VL_EMP > VALOR")),
                  0);
        EXPECT_GT(contar(QStringLiteral("select count(*) from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO "
                                        "where e.DIVIDACONSOLIDADA is not null")),
                  0);
        EXPECT_GT(contar(aberturasRestos), 0);
    }
    abrirSemente7(QStringLiteral("ano7f.fdb")); // the others expect seed 7 of 2021
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBRESTOSAPG where VALOR_RP_P > 0")), 0);
    EXPECT_EQ(contar(aberturasRestos), 0);
}

// Fiscal years whose deductions are reversed at the end of a month, and
// small towns whose SUS money the amendments and whose education taxes a
// December top-up outweighed: each reversal stays in its row's month and
// below it, and the year passes the check (the SUS paid at least half of
// what it received, the education taxes' cash above their obligations).
TEST_F(GeradorAnoTest, AnosFiscaisComEstornosNoFimDoMesConferem)
{
    // Each deduction reversal beside the row it reverses (named by its code
    // in COMPLEMENTO): how many, and how many past its month or above it.
    const QString estornos = QStringLiteral(
        "select count(*), count(o.CODIGO), coalesce(sum(iif(e.VALOR > o.VALOR or e.MMAA <> o.MMAA or extract(year "
        "from e.DATAMOV) <> extract(year from o.DATAMOV), 1, 0)), 0) from TBCAIXA e left join TBCAIXA o on o.CODIGO "
        "= cast(substring(e.COMPLEMENTO from 1 for 5) as integer) and o.TPLANCAMENTO = 1 and o.CODRECEITA = "
        "e.CODRECEITA where e.RD = 1 and e.OE = 1 and e.TPLANCAMENTO = 2 and e.TIPO_LAN_REC > 1");
    const struct {
        std::uint64_t semente;
        int ano;
    } anos[] = {{557, 2019}, {13, 2018}};
    for (const auto& a : anos) {
        SCOPED_TRACE(a.semente);
        gerar(QStringLiteral("ano%1-%2-fiscal.fdb").arg(a.semente).arg(a.ano), a.semente, a.ano, true);
        db::Query q(BancoAno());
        q.setSql(estornos);
        q.open();
        EXPECT_GT(q.field(0).asInteger(), 0);
        EXPECT_EQ(q.field(1).asInteger(), q.field(0).asInteger());
        EXPECT_EQ(q.field(2).asInteger(), 0);
        q.close();
        const ResultadoConferencia c = conferirAno(BancoAno(), a.ano);
        EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
    }
    abrirSemente7(QStringLiteral("ano7i.fdb")); // the others expect seed 7 of 2021
}

// A year with the fiscal additions, whose cash rows are numbered after the
// main run's, passes the check; the cash row the treasury saves next takes
// the ID after them, and saves.
TEST_F(GeradorAnoTest, AnoFiscalConfereEOCaixaSeguinteSalva)
{
    gerar(QStringLiteral("ano7-fiscal.fdb"), 7, 2021, true);
    const ResultadoConferencia c = conferirAno(BancoAno(), 2021);
    EXPECT_TRUE(c.ok()) << c.falhas.join(u'\n').toStdString();
    // The FUNDEB bases the Anexo VIII reads the deductions of, each deducted:
    // the three the year collects, and all six in the previous exercise.
    const QString deduzidas =
        QStringLiteral("select list(distinct trim(x.CODIGO), ' ') from (%1) x "
                       "join TBRECEITA r on r.CODIGO = x.CODIGO and r.VERSAO = 2 "
                       "where substring(r.CODIGOSTN from 1 for 8) in ('17180121', '17280111', '17180611', '17280131', "
                       "'17180151', '17280121')");
    const auto basesDeduzidas = [&](const char* deducoes) {
        QStringList l = BancoAno().value(deduzidas.arg(QLatin1String(deducoes))).asString().split(u' ');
        l.sort();
        return l.join(u' ');
    };
    EXPECT_EQ(basesDeduzidas("select CODRECEITA CODIGO from TBCAIXA where RD = 1 and OE = 1 and TIPO_LAN_REC = 3"),
              QStringLiteral("1718012100 1718061100 1728011100"));
    EXPECT_EQ(basesDeduzidas("select RECEITA CODIGO from TBRECEITAEXERCANT where TIPO_LAN_REC = 3"),
              QStringLiteral("1718012100 1718015100 1718061100 1728011100 1728012100 1728013100"));
    const std::int64_t maior = contar(QStringLiteral("select max(ID) from TBCAIXA"));
    db::Query deposito(BancoAno());
    deposito.setSql(QStringLiteral("select first 1 CHAVE, CODCONTA, TPPAGO from TBCAIXA where RD = 1 and OE = 2 and "
                                   "RETENCAO = 'N' and TPLANCAMENTO = 1 order by ID"));
    deposito.open();
    ASSERT_FALSE(deposito.eof());
    // A guarantee deposit as the extra-budget receipt form writes it.
    const QDate dia(2021, 12, 20);
    const LinhaCaixa linha{{"CHAVE", deposito.field(0)},
                           {"CODCONTA", deposito.field(1)},
                           {"TPPAGO", deposito.field(2)},
                           {"TPLANCAMENTO", 1},
                           {"DATAMOV", dia},
                           {"VALOR", Currency::fromUnits(250)},
                           {"RD", 1},
                           {"OE", 2},
                           {"DC", QStringLiteral("+")},
                           {"HISTORICO", QStringLiteral("CAUCAO DE GARANTIA CONTRATUAL")},
                           {"RETENCAO", QStringLiteral("N")},
                           {"MMAA", QStringLiteral("122021")},
                           {"DATACAD", dia},
                           {"OPERADOR", QStringLiteral("52998224725")},
                           {"FT_EXERCICIO", 1}};
    std::vector<int> codigos;
    executarSerializadoCaixa(BancoAno(), [&](db::Transaction& t) {
        gravarCaixaSomandoAoFim(BancoAno(), t, [&] { codigos = gravarLinhasCaixa(BancoAno(), t, {linha}); });
    });
    ASSERT_EQ(codigos.size(), 1u);
    EXPECT_EQ(contar(QStringLiteral("select ID from TBCAIXA where CODIGO = %1").arg(codigos.front())), maior + 1);
    abrirSemente7(QStringLiteral("ano7e.fdb")); // the others expect seed 7 of 2021
}

// Each rule of the check catches a year broken on purpose (and put back).
TEST_F(GeradorAnoTest, ConferenciaAcusaCadaRegraQuebrada)
{
    db::Database& b = BancoAno();
    const int nemp = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where NEMP > 2000000")));
    const int anulacao = int(contar(QStringLiteral("select min(CODIGO) from TBESTORNOEMP")));
    const int retencao = int(contar(QStringLiteral("select min(ID) from TBCAIXA where RETENCAO = 'S'")));
    const int resto = int(contar(QStringLiteral("select min(NEMP) from TBRESTOSAPG")));
    const int estornoPagamento =
        int(contar(QStringLiteral("select min(ID) from TBCAIXA where RD = 2 and TPLANCAMENTO <> 1")));
    const int empenhoObra = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where OBRA = 'S'")));
    const int divida = int(contar(QStringLiteral("select min(ID_DIVIDA) from TBDIVIDACONSOLIDADA")));
    const int empenhoLicitado =
        int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where NUMEROLICI is not null")));
    const int abertura = int(contar(QStringLiteral("select min(ID) from TBCAIXA where RD = 0")));
    const int estornoReceita =
        int(contar(QStringLiteral("select min(ID) from TBCAIXA where RD = 1 and OE = 1 and TPLANCAMENTO = 2")));
    const QDate diaDoEstornoReceita =
        b.value(QStringLiteral("select DATAMOV from TBCAIXA where ID = :n"), {{"n", estornoReceita}}).asDate();
    const int prestador = int(contar(QStringLiteral("select min(CODIGO) from TBFORNEC where PISPASEP is not null")));
    const QString pis =
        b.value(QStringLiteral("select PISPASEP from TBFORNEC where CODIGO = :n"), {{"n", prestador}}).asString();
    const QString pisErrado = pis.left(10) + QChar(u'0' + (pis.at(10).unicode() - u'0' + 1) % 10);
    const int chaveRetencao =
        int(b.value(QStringLiteral("select CHAVE from TBCAIXA where ID = :n"), {{"n", retencao}}).asInteger());
    const int bancoDaRetencao =
        int(b.value(QStringLiteral("select CODCONTA from TBCAIXA where ID = :n"), {{"n", retencao}}).asInteger());
    const int outroBanco = int(b.value(QStringLiteral("select min(CODIGO) from TBPCONTAS where TIPOCONTA = '1' and "
                                                      "CODIGO <> :banco"),
                                       {{"banco", bancoDaRetencao}})
                                   .asInteger());
    const int ultimoCaixa = int(contar(QStringLiteral("select max(ID) from TBCAIXA")));
    const int aberturaConsignacao = int(contar(QStringLiteral(
        "select min(ID) from TBCAIXA where RD = 0 and CHAVE in (select PCONTAS from TBMOVEXERCANT where TIPO = 2)")));
    const QString decretoSuplementar =
        b.value(QStringLiteral("select min(NUMERO) from TBDECRETO where TIPO = 'S'")).asString();
    const QString decretoAnulacao =
        b.value(QStringLiteral("select min(NUMERO) from TBDECRETO where TIPO = 'A'")).asString();
    const QDate diaDoEmpenho =
        b.value(QStringLiteral("select DATA from TBEMPENHO where NEMP = :n"), {{"n", nemp}}).asDate();
    // Links code :c of the journal's revenue edition to the nature :para,
    // from the other one.
    const auto naturezaDe = [](QStringView para) {
        const QString de = para == u"principal" ? QStringLiteral("natureza") : QStringLiteral("principal");
        return QStringLiteral(
                   "update TBRECEITA set CODIGOSTN = :%1 where CODIGO = :c and VERSAO = 2 and CODIGOSTN = :%2")
            .arg(para, de);
    };
    const int receita001 = int(contar(
        QStringLiteral("select min(ID) from TBCAIXA where RD = 1 and OE = 1 and TPPAGO = '001' and NEMP is null")));
    const QString cpfGestor =
        b.value(QStringLiteral("select CPF_GESTOR from TBEMPRESA where UND_GESTORA = '201001'")).asString();
    const QString cpfErrado = cpfGestor.left(10) + QChar(u'0' + (cpfGestor.at(10).unicode() - u'0' + 1) % 10);
    const int repasseRecebido = int(contar(
        QStringLiteral("select min(c.ID) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA where c.RD = 3 and "
                       "p.CONTABIL_PCASP starting with '45'")));
    const int repasseConcedido = int(contar(
        QStringLiteral("select min(c.ID) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE where c.RD = 3 and "
                       "p.CONTABIL_PCASP starting with '35'")));
    const int contaConcedida =
        int(b.value(QStringLiteral("select CHAVE from TBCAIXA where ID = :n"), {{"n", repasseConcedido}}).asInteger());
    const int bancoCamara =
        int(contar(QStringLiteral("select min(CODIGO) from TBPCONTAS where TIPOCONTA = '1' and GRUPO_CONTA = 1")));
    const int contaFpm = int(contar(QStringLiteral("select min(CODIGO) from TBPCONTAS where NREC = '1718012100'")));
    const int pagamentoResto =
        int(contar(QStringLiteral("select min(ID) from TBCAIXA where RD = 2 and OE = 2 and NEMP_RP is not null")));
    const int empenhoRpps = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where FONTE = '410'")));
    const int tipoServico =
        int(b.value(QStringLiteral("select TPSERVICO from TBEMPENHO where NEMP = :n"), {{"n", nemp}}).asInteger());
    const QString ugPassagem =
        b.value(QStringLiteral("select UG_SAGRES from TBPCONTAS where CODIGO = :n"), {{"n", contaConcedida}})
            .asString();
    const int pagamento = int(contar(QStringLiteral(
        "select min(ID) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1 and FT_EXERCICIO = 1")));
    const QDate diaDoPagamento =
        b.value(QStringLiteral("select DATAMOV from TBCAIXA where ID = :n"), {{"n", pagamento}}).asDate();
    const int bancoDaReceita001 =
        int(b.value(QStringLiteral("select CODCONTA from TBCAIXA where ID = :n"), {{"n", receita001}}).asInteger());
    const int bancoSem001 = int(contar(
        QStringLiteral("select min(p.CODIGO) from TBPCONTAS p where p.TIPOCONTA = '1' and not exists (select 1 from "
                       "TBTPPAGO f where f.PCONTAS = p.CODIGO and f.TPPAGO = '001')")));
    // A month of the previous exercise's FPM, as the import writes it.
    const QString fpmAnterior =
        QStringLiteral("insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, VERSAO_REC, "
                       "TIPO_LAN_REC, DETALHE_FT) values ('1718012100', :valor, '122020', '201001', '001', 2, %1, "
                       "'0000')");
    const int empenhoBem =
        int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where substring(NDESP from 5 for 2) = '52'")));
    const int empenhoObraDoElemento =
        int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where substring(NDESP from 5 for 2) = '51'")));
    const QString naturezaEmpenho =
        b.value(QStringLiteral("select NDESP from TBEMPENHO where NEMP = :n"), {{"n", nemp}}).asString();
    const int contaIss = int(contar(QStringLiteral("select min(CODIGO) from TBPCONTAS where NREC = '1114511100'")));
    // The ordinary resources' ISS of December, net of what is deducted of it.
    const Currency issDezembro =
        b.value(QStringLiteral("select coalesce(sum(iif(coalesce(TIPO_LAN_REC, 1) > 1, -1, 1) * iif(TPLANCAMENTO = "
                               "1, VALOR, -VALOR)), 0) from TBCAIXA where RD = 1 and OE = 1 and CODRECEITA = "
                               "'1114511100' and TPPAGO = '001' and MMAA = '122021'"))
            .asCurrency();
    const int pagamentoRestoRetido = int(contar(QStringLiteral(
        "select min(ID) from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO = 1 and NEMP_RP is not null and "
        "VL_EMP > VALOR")));
    const Currency brutoRestoRetido =
        b.value(QStringLiteral("select VL_EMP from TBCAIXA where ID = :n"), {{"n", pagamentoRestoRetido}}).asCurrency();
    const int codigoRestoRetido = int(
        b.value(QStringLiteral("select CODIGO from TBCAIXA where ID = :n"), {{"n", pagamentoRestoRetido}}).asInteger());
    const int empenhoDividaEstornado = int(contar(
        QStringLiteral("select min(e.NEMP) from TBEMPENHO e where e.DIVIDACONSOLIDADA is not null and exists (select 1 "
                       "from TBESTORNOLIQ l where l.EMPENHO = e.NEMP)")));
    const int dividaEstornada = int(b.value(QStringLiteral("select DIVIDACONSOLIDADA from TBEMPENHO where NEMP = :n"),
                                            {{"n", empenhoDividaEstornado}})
                                        .asInteger());
    const int dotacaoRpps = int(contar(QStringLiteral("select min(SEQUENCIA) from TBLOADESPESAS where FONTE = '410'")));
    // A bank opening of a fonte that has restos inscribed with cash, and what
    // the fonte's banks open with together (taken from it, the fonte opens
    // with nothing).
    const QString fonteDeRestos =
        b.value(QStringLiteral("select min(FONTE) from TBRESTOSAPG where INSC_SEM_DISPONIB = 'N'")).asString();
    const int aberturaDeRestos =
        int(b.value(QStringLiteral("select min(c.ID) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA where "
                                   "c.RD = 0 and p.TIPOCONTA = '1' and c.TPPAGO = :f"),
                    {{"f", fonteDeRestos}})
                .asInteger());
    // The chamber's first twelfth as its side of the transfer takes it, and
    // one liquidation of its payroll.
    const int duodecimo = int(contar(QStringLiteral(
        "select min(c.ID) from TBCAIXA c join TBPCONTAS g on g.CODIGO = c.CODCONTA where c.RD = 3 and c.OE = 3 and "
        "g.CONTABIL_PCASP starting with '45' and g.GRUPOPCASP < '20000'")));
    const QDate diaDoDuodecimo =
        b.value(QStringLiteral("select DATAMOV from TBCAIXA where ID = :n"), {{"n", duodecimo}}).asDate();
    const int liquidacaoFolhaCamara = int(contar(QStringLiteral(
        "select min(l.CODIGO) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO join TBORGAO o on "
        "o.CODIGO = e.ORGAO where o.PODER = '1' and e.NDESP starting with '319011'")));
    const Currency saldoAberturaDeRestos =
        b.value(QStringLiteral("select sum(c.VALOR) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA where "
                               "c.RD = 0 and p.TIPOCONTA = '1' and c.TPPAGO = :f"),
                {{"f", fonteDeRestos}})
            .asCurrency();
    const QString funcaoDoEmpenho =
        b.value(QStringLiteral("select FUNCAO from TBEMPENHO where NEMP = :n"), {{"n", nemp}}).asString();
    const QString subelementoDoEmpenho =
        b.value(QStringLiteral("select SUBELEMENTO from TBEMPENHO where NEMP = :n"), {{"n", nemp}}).asString();
    // An appropriation of the law alone, no decree nor reallocation.
    const int dotacaoSoDaLei = int(
        contar(QStringLiteral("select min(SEQUENCIA) from TBLOADESPESAS where coalesce(VL_SUP, 0) + coalesce(VL_ESP, "
                              "0) + coalesce(VL_EXT, 0) + coalesce(VL_REMANDEB, 0) = 0")));
    const Currency leiDaDotacao =
        b.value(QStringLiteral("select VL_LEIATUAL from TBLOADESPESAS where SEQUENCIA = :n"), {{"n", dotacaoSoDaLei}})
            .asCurrency();
    const struct {
        const char* regra;
        QString quebrar, consertar;
        db::Params p;
        QString esperado;
        int ano = 2021; // the exercise the year is checked as
    } casos[] = {
        // A function the budget never appropriates: the commitment form offers
        // no such appropriation.
        {"empenho sem dotação",
         QStringLiteral("update TBEMPENHO set FUNCAO = '11' where NEMP = :n and cast(:f as char(2)) > ''"),
         QStringLiteral("update TBEMPENHO set FUNCAO = :f where NEMP = :n"),
         {{"n", nemp}, {"f", funcaoDoEmpenho}},
         "sem a dotação"},
        {"dotação sem a lei",
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = null where SEQUENCIA = :n and :v > 0"),
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = :v where SEQUENCIA = :n"),
         {{"n", dotacaoSoDaLei}, {"v", leiDaDotacao}},
         "sem a proposta, a lei ou crédito algum"},
        {"dotação sem valor algum",
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = 0 where SEQUENCIA = :n and :v > 0"),
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = :v where SEQUENCIA = :n"),
         {{"n", dotacaoSoDaLei}, {"v", leiDaDotacao}},
         "sem a proposta, a lei ou crédito algum"},
        {"subelemento que o elemento não tem",
         QStringLiteral("update TBEMPENHO set SUBELEMENTO = '998' where NEMP = :n and cast(:s as char(3)) > ''"),
         QStringLiteral("update TBEMPENHO set SUBELEMENTO = :s where NEMP = :n"),
         {{"n", nemp}, {"s", subelementoDoEmpenho}},
         "com o subelemento '998', que não está cadastrado no elemento"},
        {"unidade sem CEP",
         QStringLiteral("update TBEMPRESA set CEP = '5886500' where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set CEP = '58865000' where UND_GESTORA = :u"),
         {{"u", QStringLiteral("201001")}},
         "Unidade gestora 201001 sem o endereço"},
        {"unidade sem rua",
         QStringLiteral("update TBEMPRESA set RUA = ' ' where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set RUA = 'RUA JOAO PESSOA' where UND_GESTORA = :u"),
         {{"u", QStringLiteral("101001")}},
         "Unidade gestora 101001 sem o endereço"},
        // The responsible party's address of record 00 of the SEFIP file.
        {"responsável sem bairro",
         QStringLiteral("update TBEMPRESA set BAIRRORESP = ' ' where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set BAIRRORESP = 'CENTRO' where UND_GESTORA = :u"),
         {{"u", QStringLiteral("301001")}},
         "Unidade gestora 301001 sem o endereço"},
        {"responsável sem número",
         QStringLiteral("update TBEMPRESA set NUMERORESP = null where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set NUMERORESP = '120' where UND_GESTORA = :u"),
         {{"u", QStringLiteral("101001")}},
         "Unidade gestora 101001 sem o endereço"},
        {"unidade sem o CNPJ do responsável",
         QStringLiteral("update TBEMPRESA set CNPJRESP = null where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set CNPJRESP = CNPJ where UND_GESTORA = :u"),
         {{"u", QStringLiteral("201001")}},
         "Unidade gestora 201001 com CNPJ do responsável ''"},
        {"unidade com a alíquota SAT/RAT zero",
         QStringLiteral("update TBEMPRESA set ALICSAT = 0 where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set ALICSAT = 2 where UND_GESTORA = :u"),
         {{"u", QStringLiteral("201001")}},
         "alíquota SAT/RAT '0,00'"},
        {"unidade com a alíquota SAT/RAT de 10",
         QStringLiteral("update TBEMPRESA set ALICSAT = 10 where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set ALICSAT = 2 where UND_GESTORA = :u"),
         {{"u", QStringLiteral("201001")}},
         "alíquota SAT/RAT '10,00'"},
        {"unidade de um FPAS que a tabela não tem",
         QStringLiteral("update TBEMPRESA set FPAS = '99' where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set FPAS = '58' where UND_GESTORA = :u"),
         {{"u", QStringLiteral("401001")}},
         "e FPAS '99'"},
        {"conversora de despesa",
         QStringLiteral("update TBPCONTAS set TIPOCONTA = '3' where CODIGO = :n"),
         QStringLiteral("update TBPCONTAS set TIPOCONTA = '7' where CODIGO = :n"),
         {{"n", 206}},
         "Conversora 0206 na conta PCASP 237110200, tipo '3'"},
        {"conversora marcada como conta de transferência",
         QStringLiteral("update TBPCONTAS set TRANSFERENCIA = 1 where CODIGO = :n"),
         QStringLiteral("update TBPCONTAS set TRANSFERENCIA = 0 where CODIGO = :n"),
         {{"n", 206}},
         "Conversora 0206 na conta PCASP 237110200, tipo '7', transferência 1"},
        {"conversora sem fonte",
         QStringLiteral("update TBTPPAGO set ATIVA = 'N' where PCONTAS = :n"),
         QStringLiteral("update TBTPPAGO set ATIVA = 'S' where PCONTAS = :n"),
         {{"n", 206}},
         "transferência 0, 0 fonte(s)"},
        {"câmara sem grupo distinto",
         QStringLiteral("update TBORGAO set AUTARQUIA = 'N' where CODIGO = :o"),
         QStringLiteral("update TBORGAO set AUTARQUIA = 'S' where CODIGO = :o"),
         {{"o", QStringLiteral("01001")}},
         "Grupo de trabalho 1 sem órgão de \"Grupo Distinto\""},
        // The FUNDEB's receipts gone: what it spent is beyond them.
        {"FUNDEB aplicado além do recebido",
         QStringLiteral("update TBCAIXA set VALOR = -VALOR where RD = 1 and OE = 1 and TPPAGO = '112'"),
         QStringLiteral("update TBCAIXA set VALOR = -VALOR where RD = 1 and OE = 1 and TPPAGO = '112'"),
         {},
         "FUNDEB recebido e não aplicado negativo (Anexo VIII, linha 22)"},
        {"SUS recebido e não gasto",
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and TPPAGO = '214'"),
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and TPPAGO = '214'"),
         {},
         "Fonte 214 paga no ano -"},
        {"FUNDEB recebido e não gasto",
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and TPPAGO = '112'"),
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and TPPAGO = '112'"),
         {},
         "Fonte 112 paga no ano -"},
        {"pagamento acima do liquidado",
         QStringLiteral(
             "insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, VL_EMP, HISTORICO, "
             "RETENCAO, NEMP, MMAA, DATACAD, OPERADOR, ID) values (999999, 600, 100, 1, '2021-12-30', 1000000, 2, 1, "
             "1000000, 'TESTE', 'N', :n, '122021', '2021-12-30', '00000000000', 999999999)"),
         QStringLiteral("delete from TBCAIXA where ID = 999999999 and :n > 0"),
         {{"n", nemp}},
         "acima do liquidado"},
        {"retenção que não fecha com o bruto",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 0.01 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 0.01 where ID = :n"),
         {{"n", retencao}},
         "<> bruto"},
        {"anulação fora do bloco",
         QStringLiteral("update TBESTORNOEMP set CODIGO = 9 where CODIGO = :n"),
         QStringLiteral("update TBESTORNOEMP set CODIGO = :n where CODIGO = 9"),
         {{"n", anulacao}},
         "fora do bloco"},
        {"dotação sem saldo",
         QStringLiteral(
             "update TBLOADESPESAS d set VL_LEIATUAL = VL_LEIATUAL - 100000000 where exists (select 1 from TBEMPENHO e "
             "where e.NEMP = :n and e.ORGAO = d.ORGAO and e.FUNCAO = d.FUNCAO and e.SUBFUNCAO = d.SUBFUNCAO and "
             "e.PROGRAMA = d.PROGRAMA and e.ACAO = d.ACAO and e.NDESP = d.NDESP and e.FONTE = d.FONTE)"),
         QStringLiteral(
             "update TBLOADESPESAS d set VL_LEIATUAL = VL_LEIATUAL + 100000000 where exists (select 1 from TBEMPENHO e "
             "where e.NEMP = :n and e.ORGAO = d.ORGAO and e.FUNCAO = d.FUNCAO and e.SUBFUNCAO = d.SUBFUNCAO and "
             "e.PROGRAMA = d.PROGRAMA and e.ACAO = d.ACAO and e.NDESP = d.NDESP and e.FONTE = d.FONTE)"),
         {{"n", nemp}},
         "com saldo -"},
        // Credits of supplementary decrees moved past the year: the December
        // balance still counts them, the commitments made before them do not.
        {"empenho antes do crédito que o cobre",
         QStringLiteral("update TBDECRETO set DATA = DATA + 400 where TIPO = 'S' and :n > 0"),
         QStringLiteral("update TBDECRETO set DATA = DATA - 400 where TIPO = 'S' and :n > 0"),
         {{"n", 1}},
         "empenhada além do saldo"},
        {"decreto com origens além do crédito",
         QStringLiteral("update TBDECRETO set VALOR_SF = VALOR_SF + 1 where TIPO = 'S' and NUMERO = :d"),
         QStringLiteral("update TBDECRETO set VALOR_SF = VALOR_SF - 1 where TIPO = 'S' and NUMERO = :d"),
         {{"d", decretoSuplementar}},
         "origens do recurso somam"},
        {"fonte dotada além da previsão e da abertura",
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = VL_LEIATUAL + 5000000 where SEQUENCIA = :n"),
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = VL_LEIATUAL - 5000000 where SEQUENCIA = :n"),
         {{"n", dotacaoRpps}},
         "Fonte 410 dotada em "},
        {"restos inscritos com disponibilidade que a fonte não abre",
         QStringLiteral("update TBCAIXA set VALOR = VALOR - :v where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR + :v where ID = :n"),
         {{"n", aberturaDeRestos}, {"v", saldoAberturaDeRestos}},
         "inscritos com disponibilidade: os da fonte somam "},
        {"duodécimo da câmara depois do dia 20",
         QStringLiteral("update TBCAIXA set DATAMOV = dateadd(25 - extract(day from DATAMOV) day to DATAMOV) where "
                        "ID = :n and cast(:data as date) is not null"),
         QStringLiteral("update TBCAIXA set DATAMOV = :data where ID = :n"),
         {{"n", duodecimo}, {"data", diaDoDuodecimo}},
         ", depois do dia 20 do mês"},
        {"mês sem duodécimo da câmara",
         QStringLiteral("update TBCAIXA set TPLANCAMENTO = 2 where ID = :n"),
         QStringLiteral("update TBCAIXA set TPLANCAMENTO = 1 where ID = :n"),
         {{"n", duodecimo}},
         "Câmara sem duodécimo em 01/2021"},
        {"duodécimos acima do teto da câmara",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 1000000 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 1000000 where ID = :n"),
         {{"n", duodecimo}},
         "acima de 7 % da receita de impostos e transferências constitucionais"},
        {"folha da câmara acima de 70 % dos duodécimos",
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR + 20000 where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR - 20000 where CODIGO = :n"),
         {{"n", liquidacaoFolhaCamara}},
         "acima de 70 % dos duodécimos recebidos"},
        {"consignação aberta com outro saldo que o do exercício anterior",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 1 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 1 where ID = :n"),
         {{"n", aberturaConsignacao}},
         ", abertura do exercício "},
        {"pagamento na Sexta-feira Santa",
         QStringLiteral("update TBCAIXA set DATAMOV = '2021-04-02' where ID = :n and cast(:data as date) is not null"),
         QStringLiteral("update TBCAIXA set DATAMOV = :data where ID = :n"),
         {{"n", pagamento}, {"data", diaDoPagamento}},
         "TBCAIXA: 1 linha(s) em 02/04/2021, feriado nacional"},
        {"empenho num sábado",
         QStringLiteral("update TBEMPENHO set DATA = '2021-05-08' where NEMP = :n and cast(:data as date) is not null"),
         QStringLiteral("update TBEMPENHO set DATA = :data where NEMP = :n"),
         {{"n", nemp}, {"data", diaDoEmpenho}},
         "TBEMPENHO: 1 linha(s) em 08/05/2021, fim de semana"},
        {"crédito sem decreto",
         QStringLiteral("update TBLOADESPESAS set VL_SUP = coalesce(VL_SUP, 0) + 1 where SEQUENCIA = :n"),
         QStringLiteral("update TBLOADESPESAS set VL_SUP = nullif(VL_SUP - 1, 0) where SEQUENCIA = :n"),
         {{"n", 1}},
         "diferem dos decretos"},
        {"restos cancelados acima do saldo",
         QStringLiteral(
             "insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, HISTORICO, MMAA, "
             "DATACAD, OPERADOR) select 99999, NEMP, ANO, ORGAO, '2021-12-01', 'N', 100000000, 'TESTE', '122021', "
             "'2021-12-01', '00000000000' from TBRESTOSAPG where NEMP = :n"),
         QStringLiteral("delete from TBCANCEL_RESTOS where NUMERO_EST = 99999 and :n > 0"),
         {{"n", resto}},
         "acima do saldo inscrito"},
        {"conta sem conta PCASP",
         QStringLiteral("update TBPCONTAS set CONTABIL_PCASP = null where CODIGO = :n"),
         QStringLiteral("update TBPCONTAS set CONTABIL_PCASP = '111111900' where CODIGO = :n"),
         {{"n", 100}},
         "Conta 100 sem conta PCASP"},
        {"ação especial de outro tipo",
         QStringLiteral("update TBACAO set TIPO = 'O' where CODIGO = :n"),
         QStringLiteral("update TBACAO set TIPO = 'E' where CODIGO = :n"),
         {{"n", QStringLiteral("0001")}},
         "Ação 0001 com tipo 'O'"},
        {"especialidade de outra fonte",
         QStringLiteral("update TBLOADESPESAS set ESPECIALIDADE = 3 where FONTE = '001' and SEQUENCIA = :n"),
         QStringLiteral("update TBLOADESPESAS set ESPECIALIDADE = 0 where FONTE = '001' and SEQUENCIA = :n"),
         {{"n", 1}},
         "com especialidade 3 para a fonte 001"},
        {"empenho de obra não cadastrada",
         QStringLiteral("update TBEMPENHO set NUMEROOBRA = '99992021' where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set NUMEROOBRA = (select min(NUMERO) from TBOBRA) where NEMP = :n"),
         {{"n", empenhoObra}},
         "aponta para obra não cadastrad"},
        {"empenhos de licitação acima do contrato",
         QStringLiteral(
             "update TBLICIFORNEC f set VALOR_ANO_ANTERIOR = VALOR + 100000000 where exists (select 1 from TBEMPENHO e "
             "where e.NEMP = :n and e.NUMEROLICI = f.NUMERO and e.FORNECEDOR = f.FORNECEDOR)"),
         QStringLiteral("update TBLICIFORNEC f set VALOR_ANO_ANTERIOR = null where exists (select 1 from TBEMPENHO e "
                        "where e.NEMP = :n and e.NUMEROLICI = f.NUMERO and e.FORNECEDOR = f.FORNECEDOR)"),
         {{"n", empenhoLicitado}},
         "acima do contrato"},
        {"estorno de pagamento que a tesouraria conta como saída",
         QStringLiteral("update TBCAIXA set DC = '+' where ID = :n"),
         QStringLiteral("update TBCAIXA set DC = '-' where ID = :n"),
         {{"n", estornoPagamento}},
         "com DC '+': o formulário grava '-'"},
        {"unidade sem Poder/Orgão",
         QStringLiteral("update TBEMPRESA set MSC_PO = null where UND_GESTORA = :n"),
         QStringLiteral("update TBEMPRESA set MSC_PO = '10131' where UND_GESTORA = :n"),
         {{"n", QStringLiteral("201001")}},
         "Unidade gestora 201001 com Poder/Orgão ''"},
        {"unidade sem município",
         QStringLiteral("update TBEMPRESA set CODMUNICIPIO = null where UND_GESTORA = :n"),
         QStringLiteral("update TBEMPRESA set CODMUNICIPIO = '2513703' where UND_GESTORA = :n"),
         {{"n", QStringLiteral("101001")}},
         "Unidade gestora 101001 com Poder/Orgão '20231' e município ''"},
        {"dívida sem juros",
         QStringLiteral(
             "insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, CONTABIL_PCASP, "
             "VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, "
             "FORNECEDOR, TIPO) select 99, UND_GESTORA, 'TESTE', DATA, ANO, ORIGEM, CONTABIL_PCASP, VALOR_PRINCIPAL, "
             "VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, FORNECEDOR, TIPO "
             "from TBDIVIDACONSOLIDADA where ID_DIVIDA = :n"),
         QStringLiteral("delete from TBDIVIDACONSOLIDADA where ID_DIVIDA = 99 and :n > 0"),
         {{"n", divida}},
         "Dívida 99 sem juros"},
        {"abertura que debita e credita a mesma conta",
         QStringLiteral("update TBCAIXA set CHAVE = CODCONTA where ID = :n"),
         QStringLiteral("update TBCAIXA set CHAVE = 206 where ID = :n"),
         {{"n", abertura}},
         "debita e credita a conta"},
        {"abertura sem os recursos do exercício anterior",
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where ID = :n"),
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = 2 where ID = :n"),
         {{"n", abertura}},
         "com FT_EXERCICIO '1'"},
        // A reversal of 30/12 two days later, as the fiscal deductions of
        // one seed had it: the year's journal never reads it.
        {"estorno de receita no exercício seguinte",
         QStringLiteral("update TBCAIXA set DATAMOV = '2022-01-03', MMAA = '012022' where ID = :n and "
                        "cast(:data as date) is not null and cast(:mmaa as varchar(6)) > ''"),
         QStringLiteral("update TBCAIXA set DATAMOV = :data, MMAA = :mmaa where ID = :n"),
         {{"n", estornoReceita},
          {"data", diaDoEstornoReceita},
          {"mmaa", Competencia::doDia(diaDoEstornoReceita).mmaaaa()}},
         " em 03/01/2022, competência '012022', fora do exercício de 2021"},
        // A row dated in another year though booked in a month of the
        // exercise: the day before the exercise in January, the day after it
        // in December.
        {"empenho de 31/12 do ano anterior em janeiro",
         QStringLiteral("update TBEMPENHO set DATA = '2020-12-31', MMAA = '012021' where NEMP = :n and "
                        "cast(:data as date) is not null and cast(:mmaa as varchar(6)) > ''"),
         QStringLiteral("update TBEMPENHO set DATA = :data, MMAA = :mmaa where NEMP = :n"),
         {{"n", nemp}, {"data", diaDoEmpenho}, {"mmaa", Competencia::doDia(diaDoEmpenho).mmaaaa()}},
         QStringLiteral("Empenho %1 em 31/12/2020, competência '012021', fora do exercício de 2021").arg(nemp)},
        {"estorno de receita de 01/01 do ano seguinte em dezembro",
         QStringLiteral("update TBCAIXA set DATAMOV = '2022-01-01', MMAA = '122021' where ID = :n and "
                        "cast(:data as date) is not null and cast(:mmaa as varchar(6)) > ''"),
         QStringLiteral("update TBCAIXA set DATAMOV = :data, MMAA = :mmaa where ID = :n"),
         {{"n", estornoReceita},
          {"data", diaDoEstornoReceita},
          {"mmaa", Competencia::doDia(diaDoEstornoReceita).mmaaaa()}},
         " em 01/01/2022, competência '122021', fora do exercício de 2021"},
        // The withholding of a payment taken in on another bank: the journal
        // books the payment's gross on its bank and the withholding on the
        // other, the treasury the net on the first.
        {"retenção num banco que não é o do pagamento",
         QStringLiteral("update TBCAIXA set CODCONTA = :outro where ID = :n and :banco > 0"),
         QStringLiteral("update TBCAIXA set CODCONTA = :banco where ID = :n and :outro > 0"),
         {{"n", retencao}, {"outro", outroBanco}, {"banco", bancoDaRetencao}},
         QStringLiteral("Conta bancária %1: saldo de caixa").arg(bancoDaRetencao)},
        {"estorno de receita que o saldo do banco somaria",
         QStringLiteral("update TBCAIXA set DC = '-' where ID = :n"),
         QStringLiteral("update TBCAIXA set DC = '+' where ID = :n"),
         {{"n", estornoReceita}},
         "com DC '-': o formulário grava '+'"},
        {"movimento sem FT_EXERCICIO",
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = null where ID = :n"),
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where ID = :n"),
         {{"n", retencao}},
         "com FT_EXERCICIO ''"},
        {"receita corrente ligada a um código STN de capital",
         QStringLiteral("update TBRECEITA set CODIGOSTN = (select min(CODIGO) from TBRECEITA_STNTCE where CODIGO "
                        "starting with '2') where CODIGO = :c and VERSAO = 2"),
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1118011101' where CODIGO = :c and VERSAO = 2"),
         {{"c", QStringLiteral("1112500100")}},
         "Receita 1112500100 (versão 2) ligada ao código STN 2"},
        {"PIS/PASEP com o dígito errado",
         QStringLiteral(
             "update TBFORNEC set PISPASEP = :errado where CODIGO = :n and cast(:certo as varchar(11)) > ''"),
         QStringLiteral(
             "update TBFORNEC set PISPASEP = :certo where CODIGO = :n and cast(:errado as varchar(11)) > ''"),
         {{"n", prestador}, {"errado", pisErrado}, {"certo", pis}},
         "de dígito inválido"},
        {"retenção sem a sua chave",
         QStringLiteral("update TBCAIXA set CHAVE = 0 where ID = :n and cast(:c as integer) > 0"),
         QStringLiteral("update TBCAIXA set CHAVE = :c where ID = :n"),
         {{"n", retencao}, {"c", chaveRetencao}},
         "sem a chave da conta de retenção"},
        {"base da SEFIP num elemento sem base",
         QStringLiteral("update TBCAIXA set VIBINSS = 100 where ID = :n"),
         QStringLiteral("update TBCAIXA set VIBINSS = null where ID = :n"),
         {{"n", contar(QStringLiteral("select min(c.ID) from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP where "
                                      "c.RD = 2 and c.OE = 1 and e.NDESP starting with '339030'"))}},
         "com base da SEFIP"},
        {"metas da LDO fora do orçamento",
         QStringLiteral("update TBLDO set VALOR01 = VALOR01 + 1 where RELATORIO = 2 and SEQUENCIA = :n"),
         QStringLiteral("update TBLDO set VALOR01 = VALOR01 - 1 where RELATORIO = 2 and SEQUENCIA = :n"),
         {{"n", 1}},
         "diferem do orçamento"},
        {"movimento anterior de conta que não é de banco",
         QStringLiteral("update TBMOVEXERCANT set PCONTAS = 600 where CODIGO = :n"),
         QStringLiteral("update TBMOVEXERCANT set PCONTAS = (select min(CODIGO) from TBPCONTAS where CODIGO >= 100 "
                        "and TIPOCONTA = '1') where CODIGO = :n"),
         {{"n", 1}},
         "fora do que a importação grava"},
        {"receita arrecadada sem código STN na versão do programa",
         QStringLiteral("update TBRECEITA set CODIGOSTN = null where CODIGO = :c and VERSAO = 2"),
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1118011101' where CODIGO = :c and VERSAO = 2"),
         {{"c", QStringLiteral("1112500100")}},
         "Receita 1112500100 arrecadada sem código STN na versão 2"},
        {"previsão de receita na versão antiga",
         QStringLiteral("update TBLOARECEITA set VERSAO_REC = 1 where CODIGO = :c"),
         QStringLiteral("update TBLOARECEITA set VERSAO_REC = 2 where CODIGO = :c"),
         {{"c", QStringLiteral("1112500100")}},
         "Previsão TBLOARECEITA da receita 1112500100 na versão '1'"},
        {"sequência do caixa atrás do maior ID",
         QStringLiteral("update TBCAIXA set ID = 999999998 where ID = :n"),
         QStringLiteral("update TBCAIXA set ID = :n where ID = 999999998"),
         {{"n", ultimoCaixa}},
         "abaixo do maior ID de TBCAIXA (999999998)"},
        {"receita numa fonte que o ano não tem",
         QStringLiteral("update TBCAIXA set TPPAGO = '998' where ID = :n"),
         QStringLiteral("update TBCAIXA set TPPAGO = '001' where ID = :n"),
         {{"n", receita001}},
         "com a fonte '998', que não está entre as fontes do ano"},
        {"lei orçamentária gravada como PPA",
         QStringLiteral("update TBLEIS set TIPO = 1 where NUMERO = :lei"),
         QStringLiteral("update TBLEIS set TIPO = 0 where NUMERO = :lei"),
         {{"lei", leiOrcamentaria(2021)}},
         "Lei Orçamentária (LOA, tipo 0) cadastrada 0 vez(es)"},
        {"lei orçamentária sem o valor do orçamento",
         QStringLiteral("update TBLEIS set VALOR = null where NUMERO = :lei"),
         QStringLiteral("update TBLEIS set VALOR = (select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '2021') "
                        "where NUMERO = :lei"),
         {{"lei", leiOrcamentaria(2021)}},
         "sem o valor do orçamento"},
        {"sem a LDO",
         QStringLiteral("update TBLEIS set TIPO = 3 where TIPO = 2 and :n > 0"),
         QStringLiteral("update TBLEIS set TIPO = 2 where NUMERO = '060/2020' and :n > 0"),
         {{"n", 1}},
         "Lei de Diretrizes (LDO, tipo 2) cadastrada 0 vez(es)"},
        {"CPF do gestor com o dígito errado",
         QStringLiteral("update TBEMPRESA set CPF_GESTOR = :errado where UND_GESTORA = '201001' and "
                        "cast(:certo as varchar(11)) > ''"),
         QStringLiteral("update TBEMPRESA set CPF_GESTOR = :certo where UND_GESTORA = '201001' and "
                        "cast(:errado as varchar(11)) > ''"),
         {{"errado", cpfErrado}, {"certo", cpfGestor}},
         "Unidade gestora 201001 com CPF do gestor"},
        {"responsável da DIRF sem CPF",
         QStringLiteral("update TBEMPRESA set CPFRESP = null where UND_GESTORA = '101001' and "
                        "cast(:cpf as varchar(11)) > ''"),
         QStringLiteral("update TBEMPRESA set CPFRESP = :cpf where UND_GESTORA = '101001'"),
         {{"cpf", b.value(QStringLiteral("select CPFRESP from TBEMPRESA where UND_GESTORA = '101001'")).asString()}},
         "Unidade gestora 101001 com CPF do responsável da DIRF ''"},
        {"nenhum órgão ordena despesa",
         QStringLiteral("update TBORGAO set ORDENADOR = 'N' where ORDENADOR = 'S' and :n > 0"),
         QStringLiteral("update TBORGAO set ORDENADOR = 'S' where UND_GESTORA in ('301001', '401001') and :n > 0"),
         {{"n", 1}},
         "Nenhum órgão com ordenador de despesa"},
        {"restos sem o liquidado dos exercícios anteriores",
         QStringLiteral("update TBRESTOSAPG set VALOR_LIQ_ANT = VALOR_LIQ_ANT + 1 where NEMP = :n"),
         QStringLiteral("update TBRESTOSAPG set VALOR_LIQ_ANT = VALOR_LIQ_ANT - 1 where NEMP = :n"),
         {{"n", resto}},
         "não fecha com os saldos processado e não processado"},
        // A collection code linked to the tax's own nature is booked as the
        // tax: the year then collects none of that kind.
        {"dívida ativa do IPTU na natureza do imposto",
         naturezaDe(u"principal"),
         naturezaDe(u"natureza"),
         {{"c", QStringLiteral("1112500300")},
          {"principal", QStringLiteral("1118011101")},
          {"natureza", QStringLiteral("1118011301")}},
         "Nenhuma arrecadação de dívida ativa de tributo"},
        {"multas da dívida ativa do IPTU na natureza do imposto",
         naturezaDe(u"principal"),
         naturezaDe(u"natureza"),
         {{"c", QStringLiteral("1112500700")},
          {"principal", QStringLiteral("1118011101")},
          {"natureza", QStringLiteral("1118011401")}},
         "Nenhuma arrecadação de multas de tributo ou da sua dívida ativa"},
        {"juros da dívida ativa do ISS na natureza do imposto",
         naturezaDe(u"principal"),
         naturezaDe(u"natureza"),
         {{"c", QStringLiteral("1114511800")},
          {"principal", QStringLiteral("1118023101")},
          {"natureza", QStringLiteral("1118023401")}},
         "Nenhuma arrecadação de juros de mora de tributo ou da sua dívida ativa"},
        {"restos da dívida como outro elemento",
         QStringLiteral("update TBRESTOSAPG set NDESP = :outro where NDESP = :divida"),
         QStringLiteral("update TBRESTOSAPG set NDESP = :divida where NDESP = :outro"),
         {{"divida", QStringLiteral("4690710000")}, {"outro", QStringLiteral("4690700000")}},
         "Nenhum resto a pagar de elemento da dívida (71 a 77, 91) liquidado e pago"},
        {"repasse recebido diferente do concedido",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 1 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 1 where ID = :n"),
         {{"n", repasseRecebido}},
         "Repasses de"},
        // The share paid from the prefeitura's bank straight into the chamber's.
        {"repasse de banco a banco",
         QStringLiteral("update TBCAIXA set CHAVE = :banco where ID = :n and :conta > 0"),
         QStringLiteral("update TBCAIXA set CHAVE = :conta where ID = :n and :banco > 0"),
         {{"n", repasseConcedido}, {"conta", contaConcedida}, {"banco", bancoCamara}},
         "direto ao banco"},
        {"dedução do FUNDEB fora dos 20 %",
         QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, RD, "
                        "OE, DC, HISTORICO, RETENCAO, TPPAGO, MMAA, DATACAD, OPERADOR, TIPO_LAN_REC, FT_EXERCICIO, "
                        "ID) values (999998, :conta, :banco, 1, '1718012100', '2021-12-20', 1, 1, 1, '+', 'TESTE', "
                        "'N', '001', '122021', '2021-12-20', '00000000000', 3, 1, 999999998)"),
         QStringLiteral("delete from TBCAIXA where ID = 999999998 and :conta > 0 and :banco > 0"),
         {{"conta", contaFpm}, {"banco", bancoCamara}},
         "Dedução do FUNDEB da receita 1718012100 em"},
        {"base do FUNDEB do exercício anterior sem a dedução",
         fpmAnterior.arg(1),
         QStringLiteral("delete from TBRECEITAEXERCANT where MMAA = '122020' and :valor > 0"),
         {{"valor", Currency::fromUnits(1000)}},
         "Dedução do FUNDEB da receita 1718012100 em 122020 no exercício anterior: 0,00, não 20 %"},
        {"restos pagos com os recursos do exercício",
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where ID = :n"),
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = 2 where ID = :n"),
         {{"n", pagamentoResto}},
         "com FT_EXERCICIO '1' e fonte"},
        {"empenho do regime próprio com detalhe que a dotação não tem",
         QStringLiteral("update TBEMPENHO set DETALHE_FT = '0131' where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set DETALHE_FT = '0000' where NEMP = :n"),
         {{"n", empenhoRpps}},
         "da fonte 410 com o detalhe 0131"},
        {"repasse concedido sem a unidade gestora de passagem",
         QStringLiteral("update TBPCONTAS set UG_SAGRES = null where CODIGO = :n and cast(:ug as varchar(6)) > ''"),
         QStringLiteral("update TBPCONTAS set UG_SAGRES = :ug where CODIGO = :n"),
         {{"n", contaConcedida}, {"ug", ugPassagem}},
         "os arquivos TransfConcedida e TransfRecebida do SAGRES não a leem"},
        {"empenho de um tipo de serviço sem cadastro",
         QStringLiteral("update TBEMPENHO set TPSERVICO = 99 where NEMP = :n and :tipo > 0"),
         QStringLiteral("update TBEMPENHO set TPSERVICO = :tipo where NEMP = :n"),
         {{"n", nemp}, {"tipo", tipoServico}},
         "com o tipo de serviço 99, que não está cadastrado"},
        {"pagamento além do caixa da fonte",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 100000000, VL_EMP = VL_EMP + 100000000 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 100000000, VL_EMP = VL_EMP - 100000000 where ID = :n"),
         {{"n", pagamento}},
         "paga-se do caixa que a fonte tem"},
        {"receita no banco de outra fonte",
         QStringLiteral("update TBCAIXA set CODCONTA = :outro where ID = :n and :banco > 0"),
         QStringLiteral("update TBCAIXA set CODCONTA = :banco where ID = :n and :outro > 0"),
         {{"n", receita001}, {"outro", bancoSem001}, {"banco", bancoDaReceita001}},
         "que não é de fonte 001"},
        // A body of the executive paying retirements: with no pension body
        // the journal books them as RGPS pensions.
        {"aposentadorias fora do órgão de previdência",
         QStringLiteral("update TBEMPENHO set NDESP = '3190010000' where NEMP = :n and cast(:ndesp as char(10)) > ''"),
         QStringLiteral("update TBEMPENHO set NDESP = :ndesp where NEMP = :n"),
         {{"n", nemp}, {"ndesp", naturezaEmpenho}},
         "com PODER '2': sem órgão de previdência (PODER 8 ou 9)"},
        {"contribuição patronal lida como a dos segurados",
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1218011101' where CODIGO = :c and VERSAO = 2"),
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1218031101' where CODIGO = :c and VERSAO = 2"),
         {{"c", QStringLiteral("1215011200")}},
         "Receita 1215011200 (CONTRIBUICAO PATRONAL AO REGIME PROPRIO) com o código STN 1218011101"},
        {"contribuição do servidor lida como patronal",
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1218031101' where CODIGO = :c and VERSAO = 2"),
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1218011101' where CODIGO = :c and VERSAO = 2"),
         {{"c", QStringLiteral("1215011100")}},
         "Receita 1215011100 (CONTRIBUICAO DO SERVIDOR AO REGIME PROPRIO) com o código STN 1218031101"},
        {"lei orçamentária desequilibrada",
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = VL_LEIATUAL + 1 where SEQUENCIA = :n"),
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = VL_LEIATUAL - 1 where SEQUENCIA = :n"),
         {{"n", 1}},
         "Lei orçamentária desequilibrada"},
        // December's ISS is a few reais: a deduction of a thousand passes it.
        {"dedução do ISS acima do ISS do mês",
         QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, RD, "
                        "OE, DC, HISTORICO, RETENCAO, TPPAGO, MMAA, DATACAD, OPERADOR, TIPO_LAN_REC, FT_EXERCICIO, "
                        "ID) values (999998, :conta, 100, 1, '1114511100', '2021-12-20', :valor, 1, 1, '+', "
                        "'TESTE', 'N', '001', '122021', '2021-12-20', '00000000000', 5, 1, 999999998)"),
         QStringLiteral("delete from TBCAIXA where ID = 999999998 and :conta > 0 and :valor > 0"),
         {{"conta", contaIss}, {"valor", issDezembro + Currency::fromCents(1)}},
         "Deduções do ISS da fonte 001 em 122021 ("},
        {"resto a pagar inscrito negativo",
         QStringLiteral("update TBRESTOSAPG set VALOR_EMP = -VALOR_EMP where NEMP = :n"),
         QStringLiteral("update TBRESTOSAPG set VALOR_EMP = -VALOR_EMP where NEMP = :n"),
         {{"n", resto}},
         "inscritos negativos"},
        // Paid at the net, the withholdings not marked: no restos payment
        // of the year withholds.
        {"restos pagos sem retenção",
         QStringLiteral("update TBCAIXA set VL_EMP = iif(RD = 2, VALOR, VL_EMP), RETENCAO = iif(RD = 1, 'N', "
                        "RETENCAO) where CODIGO = :c and NEMP_RP is not null and :bruto > 0"),
         QStringLiteral("update TBCAIXA set VL_EMP = iif(RD = 2, :bruto, VL_EMP), RETENCAO = iif(RD = 1, 'S', "
                        "RETENCAO) where CODIGO = :c and NEMP_RP is not null"),
         {{"c", codigoRestoRetido}, {"bruto", brutoRestoRetido}},
         "Nenhum pagamento de restos a pagar com retenção"},
        {"restos pagos com o líquido fora do bruto menos as retenções",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 0.01 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 0.01 where ID = :n"),
         {{"n", pagamentoRestoRetido}},
         "não é o líquido"},
        {"liquidação estornada de empenho da dívida sem a dívida",
         QStringLiteral("update TBEMPENHO set DIVIDACONSOLIDADA = null where NEMP = :n and :d > 0"),
         QStringLiteral("update TBEMPENHO set DIVIDACONSOLIDADA = :d where NEMP = :n"),
         {{"n", empenhoDividaEstornado}, {"d", dividaEstornada}},
         "Nenhuma liquidação estornada de empenho da dívida"},
        {"receita arrecadada sem previsão",
         QStringLiteral("update TBLOARECEITA set ANOLOA = '2020' where CODIGO = :c"),
         QStringLiteral("update TBLOARECEITA set ANOLOA = '2021' where CODIGO = :c"),
         {{"c", QStringLiteral("1112500100")}},
         "Receita 1112500100 arrecadada sem previsão na lei orçamentária"},
        // Marked as no asset: the check of the registered ones passes it.
        {"empenho do elemento 52 sem bem",
         QStringLiteral("update TBEMPENHO set BENS = 'N' where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set BENS = 'S' where NEMP = :n"),
         {{"n", empenhoBem}},
         "do elemento 52 (subelemento"},
        {"empenho do elemento 51 sem obra",
         QStringLiteral("update TBEMPENHO set OBRA = 'N' where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set OBRA = 'S' where NEMP = :n"),
         {{"n", empenhoObraDoElemento}},
         "do elemento 51 (subelemento"},
        // Each limit: the spending that meets it moved out of its função,
        // or the payroll liquidated three or twenty times over.
        {"saúde abaixo de 15 %",
         QStringLiteral("update TBEMPENHO set FUNCAO = '99' where FUNCAO = '10' and FONTE = '211'"),
         QStringLiteral("update TBEMPENHO set FUNCAO = '10' where FUNCAO = '99'"),
         {},
         "Limite saude (Anexo XII, linha PERCENT): "},
        {"educação abaixo de 25 %",
         QStringLiteral("update TBEMPENHO set FUNCAO = '99' where FUNCAO = '12' and FONTE = '111'"),
         QStringLiteral("update TBEMPENHO set FUNCAO = '12' where FUNCAO = '99'"),
         {},
         "Limite educacao (Anexo VIII, linha 33): "},
        {"FUNDEB abaixo de 70 % nos profissionais",
         QStringLiteral("update TBEMPENHO set FUNCAO = '99' where FUNCAO = '12' and FONTE = '112' and NDESP "
                        "starting with '31'"),
         QStringLiteral("update TBEMPENHO set FUNCAO = '12' where FUNCAO = '99'"),
         {},
         "Limite fundeb (Anexo VIII, linha 19): "},
        {"pessoal do executivo acima de 54 %",
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR * 3 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO <> '01001')"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR / 3 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO <> '01001')"),
         {},
         "Limite pessoal executivo (RGF Anexo I, linha VIII): "},
        {"pessoal do legislativo acima de 6 %",
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR * 20 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO = '01001')"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR / 20 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO = '01001')"),
         {},
         "Limite pessoal legislativo (RGF Anexo I, linha VIII): "},
        // The chamber's payroll reversed out of its liquidations: a chamber
        // without a staff.
        {"pessoal do legislativo abaixo de 0,25 %",
         QStringLiteral("update TBLIQUIDACAO set VALOR = -VALOR where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO = '01001')"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = -VALOR where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO = '01001')"),
         {},
         "sobre a receita corrente líquida de "},
        // The cash statement of the health taxes once most of their revenue
        // is gone.
        {"caixa da saúde abaixo das obrigações",
         QStringLiteral("update TBCAIXA set VALOR = -VALOR where RD = 1 and OE = 1 and TPPAGO = '211'"),
         QStringLiteral("update TBCAIXA set VALOR = -VALOR where RD = 1 and OE = 1 and TPPAGO = '211'"),
         {},
         "RGF Anexo V, Executivo, Receitas de Impostos e Transf. Impostos - Saúde: disponibilidade líquida -"},
        {"anulação de decreto sem a anulação por origem",
         QStringLiteral("update TBDECRETO set VALOR_AD = 0 where TIPO = 'A' and NUMERO = :n"),
         QStringLiteral("update TBDECRETO set VALOR_AD = VALOR where TIPO = 'A' and NUMERO = :n"),
         {{"n", decretoAnulacao}},
         "crédito A da dotação"},
        {"patronal acima de 30 % da folha",
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR * 3 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '319013' and ORGAO <> '01001')"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR / 3 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '319013' and ORGAO <> '01001')"),
         {},
         "Obrigações patronais do executivo"},
        {"patronal abaixo de 10 % da folha",
         QStringLiteral("update TBLIQUIDACAO set VALOR = -VALOR where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '319013' and ORGAO = '01001')"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = -VALOR where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '319013' and ORGAO = '01001')"),
         {},
         "Obrigações patronais do legislativo"},
        {"empenhos do ano em dezembro",
         QStringLiteral("update TBEMPENHO set DATACAD = DATA, DATA = '2021-12-15' where NEMP in (select NEMP from "
                        "TBEMPENHO where TPEMPENHO = '2')"),
         QStringLiteral("update TBEMPENHO set DATA = DATACAD where NEMP in (select NEMP from TBEMPENHO where "
                        "TPEMPENHO = '2')"),
         {},
         "Empenhos empenhados em dezembro"},
        {"mínimo da saúde sem pagar",
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and NEMP in (select NEMP from "
                        "TBEMPENHO where FUNCAO = '10' and FONTE = '211')"),
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and NEMP in (select NEMP from "
                        "TBEMPENHO where FUNCAO = '10' and FONTE = '211')"),
         {},
         "Gastos do mínimo da saúde: pagos"},
        {"consignação aberta além de dois meses",
         QStringLiteral("update TBCAIXA set VALOR = VALOR * 100 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR / 100 where ID = :n"),
         {{"n", aberturaConsignacao}},
         "mais de dois meses do que recebe"},
        {"consignação da abertura recolhida depois de março",
         QStringLiteral("update TBCAIXA set DATAMOV = '2021-04-15' where RD = 2 and OE = 2 and COMPETENCIA_REF = "
                        "'122020' and :n > 0"),
         QStringLiteral("update TBCAIXA set DATAMOV = DATACAD where RD = 2 and OE = 2 and COMPETENCIA_REF = '122020' "
                        "and :n > 0"),
         {{"n", aberturaConsignacao}},
         "recolhe 0,00 dele até março"},
        // The same year checked as 2022: its fontes are of the edition of
        // 2018 to 2021, not of the 2022 table (500 to 899).
        {"fontes de outra edição que a do exercício",
         QStringLiteral("update TBCAIXA set TPPAGO = TPPAGO where ID = :n"),
         QStringLiteral("update TBCAIXA set TPPAGO = TPPAGO where ID = :n"),
         {{"n", receita001}},
         "', que não está entre as fontes do ano (edição 3 de 2022): é da edição 2",
         2022},
    };
    for (const auto& c : casos) {
        ASSERT_GT(b.execute(c.quebrar, c.p), 0) << c.regra;
        const ResultadoConferencia r = conferirAno(b, c.ano);
        b.execute(c.consertar, c.p);
        EXPECT_TRUE(r.falhas.join(u'\n').contains(c.esperado)) << c.regra << ": " << r.falhas.join(u'\n').toStdString();
    }
    EXPECT_TRUE(conferirAno(b, 2021).ok());
}

// One row breaking each save rule of the expense's documents, planted into
// the generated year: the check refuses it naming the rule and the row. A
// value at the bound (a balance equal to the commitment) passes.
TEST_F(GeradorAnoTest, ConferenciaRodaAsRegrasDeGravacao)
{
    db::Database& b = BancoAno();
    const int folha = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where NDESP starting with '319011'")));
    const int empenho = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where NEMP > 2000000")));
    const int resto = int(contar(QStringLiteral("select min(NEMP) from TBRESTOSAPG")));
    const int liquidacaoFolha = int(contar(QStringLiteral(
        "select min(l.CODIGO) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO where e.NDESP starting with "
        "'319011'")));
    // Consumables under a sub-element that asks for an invoice.
    const int liquidacaoNota = int(contar(QStringLiteral(
        "select min(l.CODIGO) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO where e.NDESP starting with "
        "'339030' and e.TPMETA <> '8' and e.SUBELEMENTO in ('001', '007', '009', '016')")));
    const int liquidacaoResto = int(contar(QStringLiteral("select min(CODIGO) from TBLIQUIDACAO_RP")));
    const int pagamentoResto = int(contar(
        QStringLiteral("select min(ID) from TBCAIXA where RD = 2 and OE = 2 and TPLANCAMENTO = 1 and NEMP_RP is not "
                       "null")));
    const QString outroCnpj = b.value(QStringLiteral("select first 1 CPFCNPJ from TBFORNEC where TIPOCREDOR = '2' "
                                                     "and CPFCNPJ not in (select CNPJ from TBEMPRESA) order by CODIGO"))
                                  .asString();
    for (const int n : {folha, empenho, resto, liquidacaoFolha, liquidacaoNota, liquidacaoResto, pagamentoResto})
        ASSERT_GT(n, 0);
    ASSERT_FALSE(outroCnpj.isEmpty());
    const QString stnEmpenho =
        b.value(QStringLiteral("select SUBELEMENTO_STN from TBEMPENHO where NEMP = :n"), {{"n", empenho}}).asString();
    const QString stnResto =
        b.value(QStringLiteral("select SUBELEMENTO_STN from TBRESTOSAPG where NEMP = :n"), {{"n", resto}}).asString();
    const QString cnpjFolha =
        b.value(QStringLiteral("select FORNECEDOR from TBEMPENHO where NEMP = :n"), {{"n", folha}}).asString();
    const QString grupo =
        b.value(QStringLiteral("select GRUPOFOLHA from TBLIQUIDACAO where CODIGO = :n"), {{"n", liquidacaoFolha}})
            .asString();
    const QString numeroNota =
        b.value(QStringLiteral("select NUMERONF from TBLIQUIDACAO where CODIGO = :n"), {{"n", liquidacaoNota}})
            .asString();
    const int tipoNota =
        int(b.value(QStringLiteral("select TIPO_NF from TBLIQUIDACAO where CODIGO = :n"), {{"n", liquidacaoNota}})
                .asInteger());
    const int tipoResto =
        int(b.value(QStringLiteral("select TIPO_NF from TBLIQUIDACAO_RP where CODIGO = :n"), {{"n", liquidacaoResto}})
                .asInteger());
    const Currency saldo =
        b.value(QStringLiteral("select VL_SDFICHA from TBEMPENHO where NEMP = :n"), {{"n", empenho}}).asCurrency();
    const int contaResto =
        int(b.value(QStringLiteral("select CHAVE from TBCAIXA where ID = :n"), {{"n", pagamentoResto}}).asInteger());
    const struct {
        const char* regra;
        QString quebrar, consertar;
        db::Params p;
        QString linha; // the row the failure names; empty: the rule holds
    } casos[] = {
        {"empenho.folha-da-entidade",
         QStringLiteral("update TBEMPENHO set TPCREDOR = 2 where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set TPCREDOR = 3 where NEMP = :n"),
         {{"n", folha}},
         QStringLiteral("TBEMPENHO NEMP %1").arg(folha)},
        {"empenho.folha-da-entidade",
         QStringLiteral("update TBEMPENHO set FORNECEDOR = :outro where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set FORNECEDOR = :cnpj where NEMP = :n"),
         {{"n", folha}, {"outro", outroCnpj}, {"cnpj", cnpjFolha}},
         QStringLiteral("TBEMPENHO NEMP %1").arg(folha)},
        {"empenho.subelemento-stn",
         QStringLiteral("update TBEMPENHO set SUBELEMENTO_STN = null where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set SUBELEMENTO_STN = :stn where NEMP = :n"),
         {{"n", empenho}, {"stn", stnEmpenho}},
         QStringLiteral("TBEMPENHO NEMP %1").arg(empenho)},
        {"empenho.saldo-da-ficha",
         QStringLiteral("update TBEMPENHO set VL_SDFICHA = VALOR - 0.01 where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set VL_SDFICHA = :saldo where NEMP = :n"),
         {{"n", empenho}, {"saldo", saldo}},
         QStringLiteral("TBEMPENHO NEMP %1").arg(empenho)},
        {"empenho.saldo-da-ficha",
         QStringLiteral("update TBEMPENHO set VL_SDFICHA = VALOR where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set VL_SDFICHA = :saldo where NEMP = :n"),
         {{"n", empenho}, {"saldo", saldo}},
         QString()},
        {"resto.subelemento-stn",
         QStringLiteral("update TBRESTOSAPG set SUBELEMENTO_STN = null where NEMP = :n"),
         QStringLiteral("update TBRESTOSAPG set SUBELEMENTO_STN = :stn where NEMP = :n"),
         {{"n", resto}, {"stn", stnResto}},
         QStringLiteral("TBRESTOSAPG NEMP %1").arg(resto)},
        {"liquidacao.grupo-folha",
         QStringLiteral("update TBLIQUIDACAO set GRUPOFOLHA = null where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set GRUPOFOLHA = :g where CODIGO = :n"),
         {{"n", liquidacaoFolha}, {"g", grupo}},
         QStringLiteral("TBLIQUIDACAO CODIGO %1").arg(liquidacaoFolha)},
        // A group the unit never registered.
        {"liquidacao.grupo-folha",
         QStringLiteral("update TBLIQUIDACAO set GRUPOFOLHA = 'X9' where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set GRUPOFOLHA = :g where CODIGO = :n"),
         {{"n", liquidacaoFolha}, {"g", grupo}},
         QStringLiteral("TBLIQUIDACAO CODIGO %1").arg(liquidacaoFolha)},
        {"liquidacao.tipo-documento",
         QStringLiteral("update TBLIQUIDACAO set TIPO_NF = null where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set TIPO_NF = :t where CODIGO = :n"),
         {{"n", liquidacaoNota}, {"t", tipoNota}},
         QStringLiteral("TBLIQUIDACAO CODIGO %1").arg(liquidacaoNota)},
        // 0 is the automatic liquidation's of a payroll commitment only.
        {"liquidacao.tipo-documento",
         QStringLiteral("update TBLIQUIDACAO set TIPO_NF = 0 where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set TIPO_NF = :t where CODIGO = :n"),
         {{"n", liquidacaoNota}, {"t", tipoNota}},
         QStringLiteral("TBLIQUIDACAO CODIGO %1").arg(liquidacaoNota)},
        {"liquidacao.nota-fiscal",
         QStringLiteral("update TBLIQUIDACAO set NUMERONF = '7' where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set NUMERONF = :nf where CODIGO = :n"),
         {{"n", liquidacaoNota}, {"nf", numeroNota}},
         QStringLiteral("TBLIQUIDACAO CODIGO %1").arg(liquidacaoNota)},
        {"liquidacao.nota-fiscal",
         QStringLiteral("update TBLIQUIDACAO set NUMERONF = '07' where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set NUMERONF = :nf where CODIGO = :n"),
         {{"n", liquidacaoNota}, {"nf", numeroNota}},
         QString()},
        {"liquidacao-resto.documento",
         QStringLiteral("update TBLIQUIDACAO_RP set TIPO_NF = 0 where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO_RP set TIPO_NF = :t where CODIGO = :n"),
         {{"n", liquidacaoResto}, {"t", tipoResto}},
         QStringLiteral("TBLIQUIDACAO_RP CODIGO %1").arg(liquidacaoResto)},
        // The restos account of another exercise than the resto's.
        {"pagamento-resto.conta-do-ano",
         QStringLiteral("update TBPCONTAS set ANO_RP = '2019' where CODIGO = :c"),
         QStringLiteral("update TBPCONTAS set ANO_RP = '2020' where CODIGO = :c"),
         {{"c", contaResto}},
         QStringLiteral("TBCAIXA CODIGO ")},
    };
    for (const auto& c : casos) {
        ASSERT_GT(b.execute(c.quebrar, c.p), 0) << c.regra;
        const ResultadoConferencia r = conferirAno(b, 2021);
        b.execute(c.consertar, c.p);
        const QString regra = QStringLiteral(": regra ") + QLatin1String(c.regra) + QStringLiteral(" (");
        const auto nomeia = [&](const QString& f) { return f.contains(regra) && f.contains(c.linha); };
        EXPECT_EQ(std::any_of(r.falhas.begin(), r.falhas.end(), nomeia), !c.linha.isEmpty())
            << c.regra << ": " << r.falhas.join(u'\n').toStdString();
    }
    EXPECT_TRUE(conferirAno(b, 2021).ok());
}

// A receipt's reversal moved into the next exercise: the check names its
// bank with the balance the treasury reads and the one the journal the
// program writes holds, which the journal then shows.
TEST_F(GeradorAnoTest, BancoQueAConferenciaAcusaDifereDoDiarioQueOProgramaEscreve)
{
    db::Database& b = BancoAno();
    const int estorno =
        int(contar(QStringLiteral("select min(ID) from TBCAIXA where RD = 1 and OE = 1 and TPLANCAMENTO = 2 and "
                                  "TIPO_LAN_REC = 1 and DC = '+'")));
    const int conta =
        int(b.value(QStringLiteral("select CODCONTA from TBCAIXA where ID = :n"), {{"n", estorno}}).asInteger());
    const Currency valor =
        b.value(QStringLiteral("select VALOR from TBCAIXA where ID = :n"), {{"n", estorno}}).asCurrency();
    ASSERT_GT(valor, Currency());
    ASSERT_EQ(b.execute(QStringLiteral("update TBCAIXA set DATAMOV = '2022-01-03', MMAA = '012022' where ID = :n"),
                        {{"n", estorno}}),
              1);
    const QString falhas = conferirAno(b, 2021).falhas.join(u'\n');

    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    const ResultadoGeracao diario = gerarLancamentosContabeis(b, ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(diario.falhou) << diario.texto.toStdString();
    const Currency noDiario =
        b.value(QStringLiteral("select coalesce(sum(iif(l.DC = 1, l.VALOR, -l.VALOR)), 0) from TBLANCONTABIL l join "
                               "TBPCONTAS p on p.CODIGO = l.PCONTAS and p.CONTABIL_PCASP = l.CONTABIL where p.CODIGO = "
                               ":c"),
                {{"c", conta}})
            .asCurrency();
    // The reversal took the money out of the bank, in the treasury only.
    const Currency caixa = noDiario - valor;
    EXPECT_TRUE(falhas.contains(QStringLiteral("Conta bancária %1: saldo de caixa %2, no diário do exercício %3 "
                                               "(diferença %4)")
                                    .arg(conta)
                                    .arg(caixa.format(), noDiario.format(), (Currency() - valor).format())))
        << falhas.toStdString();
    abrirSemente7(QStringLiteral("ano7j.fdb")); // the others expect seed 7 of 2021 without a journal
}

// A year of the fontes of 2022 (500 to 899) is not one the generator
// writes: it refuses it, naming the years it writes, before writing a row.
TEST_F(GeradorAnoTest, ExercicioForaDosAnosGeradosRecusadoSemGravar)
{
    const std::vector<TotalTabela> antes = totaisPorTabela(BancoAno());
    for (const int ano : {2017, 2022}) {
        ParametrosGeracao p = ParametrosGeracao::pequeno(7);
        p.ano = ano;
        try {
            gerarAno(BancoAno(), p);
            ADD_FAILURE() << ano << " gerado";
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("de 2018 a 2021"))) << e.what();
        }
    }
    EXPECT_EQ(totaisPorTabela(BancoAno()), antes);
}

// The check of the FUNDEB deductions against a fifth of each base's receipts,
// typed here to the cent (half up), on FPM months of an exercise no
// generated year holds (so no generated row joins their sums): what it
// accepts and what it names.
TEST_F(GeradorAnoTest, ConferenciaDoFundebPedeVintePorCentoDaBase)
{
    const struct {
        const char* mmaa;
        const char* arrecadado;
        const char* deduzido; // nullptr: no deduction row
        bool aceita;
    } casos[] = {
        {"012017", "1000.00", "200.00", true},  {"022017", "10.07", "2.01", true},
        {"032017", "10.08", "2.02", true},      {"042017", "0.03", "0.01", true},
        {"052017", "1000.00", "250.00", false}, {"062017", "1000.00", "199.99", false},
        {"072017", "1000.00", nullptr, false},
    };
    db::Database& b = BancoAno();
    const QString inserir =
        QStringLiteral("insert into TBRECEITAEXERCANT (RECEITA, VALOR, MMAA, UND_GESTORA, FONTE, VERSAO_REC, "
                       "TIPO_LAN_REC, DETALHE_FT) values ('1718012100', :valor, :mmaa, '201001', '001', 2, :tipo, "
                       "'0000')");
    for (const auto& c : casos) {
        b.execute(inserir, {{"valor", *Currency::parse(QString::fromLatin1(c.arrecadado))},
                            {"mmaa", QString::fromLatin1(c.mmaa)},
                            {"tipo", 1}});
        if (c.deduzido)
            b.execute(inserir, {{"valor", *Currency::parse(QString::fromLatin1(c.deduzido))},
                                {"mmaa", QString::fromLatin1(c.mmaa)},
                                {"tipo", 3}});
    }
    const QString falhas = conferirAno(b, 2021).falhas.join(u'\n');
    b.execute(QStringLiteral("delete from TBRECEITAEXERCANT where MMAA like '0_2017'"));
    for (const auto& c : casos)
        EXPECT_EQ(falhas.contains(QStringLiteral("1718012100 em %1 no exercício anterior").arg(QLatin1String(c.mmaa))),
                  !c.aceita)
            << c.mmaa << ": " << falhas.toStdString();
    EXPECT_TRUE(conferirAno(b, 2021).ok());
}

// A small chamber planned with a payroll heavier than 70 % of its twelfths
// (seed 3: its plans stay under the twentieth of the ordinary budget, so the
// cut of the chamber's share never reaches them) pays its staff within 70 %
// of what it receives, summed here from the year's rows.
TEST_F(GeradorAnoTest, CamaraPequenaDeFolhaPesadaPagaAteSetentaPorCentoDosDuodecimos)
{
    gerar(QStringLiteral("ano3.fdb"), 3);
    const Currency duodecimos =
        BancoAno()
            .value(QStringLiteral("select sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)) from TBCAIXA c join "
                                  "TBPCONTAS g on g.CODIGO = c.CODCONTA where c.RD = 3 and c.OE = 3 and "
                                  "g.CONTABIL_PCASP starting with '45' and c.CHAVE in (select CODIGO from "
                                  "TBPCONTAS where TIPOCONTA = '1' and GRUPO_CONTA = 1)"))
            .asCurrency();
    // Group 31 of the chamber's organs, liquidated less reversed, but the
    // employer's contributions, sentences, earlier exercises and indemnities.
    const Currency folha =
        BancoAno()
            .value(QStringLiteral(
                "select (select coalesce(sum(l.VALOR), 0) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO "
                "where e.ORGAO = '01001' and e.NDESP starting with '31' and substring(e.NDESP from 5 for 2) not in "
                "('13', '91', '92', '94')) - (select coalesce(sum(x.VALOR), 0) from TBESTORNOLIQ x join TBEMPENHO e "
                "on e.NEMP = x.EMPENHO where e.ORGAO = '01001' and e.NDESP starting with '31' and "
                "substring(e.NDESP from 5 for 2) not in ('13', '91', '92', '94')) from RDB$DATABASE"))
            .asCurrency();
    EXPECT_GT(duodecimos, Currency());
    EXPECT_GT(folha, Currency());
    EXPECT_LE(folha.cents() * 100, duodecimos.cents() * 70)
        << folha.format().toStdString() << " de " << duodecimos.format().toStdString();
    EXPECT_FALSE(conferirAno(BancoAno(), 2021).falhas.join(u'\n').contains(QStringLiteral("Folha da câmara")));
    abrirSemente7(QStringLiteral("ano7g.fdb")); // the others expect seed 7 of 2021
}

// The check measures the limits of every year as the program's statements
// print them (the education annex's minimum, the FUNDEB's professionals'
// share and what it leaves unapplied, the health minimum, each power's
// personnel) and prints a line for each, naming the statement's line.
TEST_F(GeradorAnoTest, ConferenciaImprimeCadaLimiteDoAno)
{
    const ResultadoConferencia c = conferirAno(BancoAno(), 2021);
    QStringList nomes;
    const QString relatorio = relatorioConferencia({}, c);
    for (const LimiteAno& l : c.limites) {
        nomes << l.nome;
        EXPECT_FALSE(l.base.isZero()) << l.nome.toStdString();
        EXPECT_TRUE(relatorio.contains(QStringLiteral("Limite ") + l.linha())) << relatorio.toStdString();
        EXPECT_TRUE(l.linha().startsWith(l.nome + QStringLiteral(" (Anexo ")) ||
                    l.linha().startsWith(l.nome + QStringLiteral(" (RGF Anexo I, ")))
            << l.linha().toStdString();
    }
    EXPECT_EQ(nomes.join(u','), QStringLiteral("educacao,fundeb,fundeb nao aplicado,saude,pessoal executivo,pessoal "
                                               "legislativo"));
}

// Years planned with payrolls many times the rest of their spending (seeds
// 301 and 3) keep every limit too, the FUNDEB's professionals and the VAAT's
// shares of 2021 included.
TEST_F(GeradorAnoTest, AnosDeFolhaPesadaCumpremCadaLimite)
{
    const struct {
        std::uint64_t semente;
        int ano;
        bool fiscal;
        std::size_t limites; // the VAAT's two shares where the year received it (2021, fiscal)
    } casos[] = {{301, 2021, true, 8}, {301, 2018, false, 6}, {3, 2021, false, 6}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2%3").arg(c.semente).arg(c.ano).arg(c.fiscal ? " fiscal" : "").toStdString());
        gerar(QStringLiteral("ano%1-%2-%3.fdb").arg(c.semente).arg(c.ano).arg(int(c.fiscal)), c.semente, c.ano,
              c.fiscal);
        const ResultadoConferencia r = conferirAno(BancoAno(), c.ano);
        ASSERT_EQ(r.limites.size(), c.limites);
        for (const LimiteAno& l : r.limites)
            EXPECT_TRUE(l.cumprido()) << l.linha().toStdString();
    }
    abrirSemente7(QStringLiteral("ano7h.fdb")); // the others expect seed 7 of 2021
}

// The December debt commitment takes the balance its appropriation has on its
// own day: an annulment of the same appropriation dated later does not free
// room for it (these seeds had one commitment past the day's balance).
TEST_F(GeradorAnoTest, DividaDeDezembroCabeNoSaldoDoSeuDia)
{
    const struct {
        std::uint64_t semente;
        int ano;
    } casos[] = {{15, 2021}, {44, 2019}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.semente).arg(c.ano).toStdString());
        gerar(QStringLiteral("divida%1-%2.fdb").arg(c.semente).arg(c.ano), c.semente, c.ano);
        const ResultadoConferencia r = conferirAno(BancoAno(), c.ano);
        EXPECT_TRUE(r.ok()) << r.falhas.join(u'\n').toStdString();
    }
    abrirSemente7(QStringLiteral("ano7-divida.fdb")); // the others expect seed 7 of 2021
}

// Every limit's figure: its percentage to the hundredth (truncated), the side
// it is kept on, and the line the check prints.
TEST(LimiteAno, PercentualLadoELinha)
{
    const struct {
        const char *valor, *base;
        int percentual;
        bool minimo;
        std::int64_t centesimos;
        bool cumprido;
        const char* linha;
    } casos[] = {
        {"150.00", "1000.00", 15, true, 1500, true, "x: 15,00 % (mínimo 15 %) ok"},
        {"149.99", "1000.00", 15, true, 1499, false, "x: 14,99 % (mínimo 15 %) fora"},
        {"540.00", "1000.00", 54, false, 5400, true, "x: 54,00 % (máximo 54 %) ok"},
        {"540.01", "1000.00", 54, false, 5400, true, "x: 54,00 % (máximo 54 %) ok"},
        {"540.10", "1000.00", 54, false, 5401, false, "x: 54,01 % (máximo 54 %) fora"},
        {"1.00", "3.00", 25, true, 3333, true, "x: 33,33 % (mínimo 25 %) ok"},
        {"5.00", "0.00", 6, false, 0, true, "x: 0,00 % (máximo 6 %) ok"},
        {"5.00", "0.00", 60, true, 0, false, "x: 0,00 % (mínimo 60 %) fora"},
    };
    for (const auto& c : casos) {
        const LimiteAno l{QStringLiteral("x"), *Currency::parse(QString::fromLatin1(c.valor)),
                          *Currency::parse(QString::fromLatin1(c.base)), c.percentual, c.minimo};
        EXPECT_EQ(l.centesimos(), c.centesimos) << c.valor << " " << c.base;
        EXPECT_EQ(l.cumprido(), c.cumprido) << c.valor << " " << c.base;
        EXPECT_EQ(l.linha(), QString::fromUtf8(c.linha));
    }
}

// The legislative's personnel floor, on the figure the statement prints (or
// valor over base without it): under 0,25 % is refused, at it and above not;
// another limit's figure, however low, is not the legislative's.
TEST(LimiteAno, PisoDoPessoalLegislativo)
{
    const struct {
        const char* nome;
        const char *valor, *base, *impresso;
        const char* motivo; // empty: not under the floor
    } casos[] = {
        {"pessoal legislativo", "24.00", "10000.00", nullptr,
         "Pessoal do legislativo de 24,00 sobre a receita corrente líquida de 10.000,00 (RGF Anexo I, linha VIII): "
         "0,24 %, abaixo de 0,25 %"},
        {"pessoal legislativo", "25.00", "10000.00", nullptr, ""},
        {"pessoal legislativo", "24.99", "10000.00", nullptr,
         "Pessoal do legislativo de 24,99 sobre a receita corrente líquida de 10.000,00 (RGF Anexo I, linha VIII): "
         "0,24 %, abaixo de 0,25 %"},
        {"pessoal legislativo", "30.00", "10000.00", "0.24",
         "Pessoal do legislativo de 30,00 sobre a receita corrente líquida de 10.000,00 (RGF Anexo I, linha VIII): "
         "0,24 %, abaixo de 0,25 %"},
        {"pessoal legislativo", "20.00", "10000.00", "0.25", ""},
        {"pessoal legislativo", "-5.00", "10000.00", "-0.05",
         "Pessoal do legislativo de -5,00 sobre a receita corrente líquida de 10.000,00 (RGF Anexo I, linha VIII): "
         "-0,05 %, abaixo de 0,25 %"},
        {"pessoal legislativo", "180.00", "10000.00", "1.80", ""},
        {"pessoal executivo", "1.00", "10000.00", "0.01", ""},
    };
    for (const auto& c : casos) {
        LimiteAno l{QString::fromLatin1(c.nome), *Currency::parse(QString::fromLatin1(c.valor)),
                    *Currency::parse(QString::fromLatin1(c.base)), 6, false};
        l.origem = QStringLiteral("RGF Anexo I, linha VIII");
        if (c.impresso)
            l.impresso = *Currency::parse(QString::fromLatin1(c.impresso));
        EXPECT_EQ(pessoalLegislativoAbaixoDoPiso({l}).toStdString(), c.motivo)
            << c.nome << " " << c.valor << " " << (c.impresso ? c.impresso : "");
    }
}

// A commitment the generator wrote, saved again as a new one through the
// commitment's own save (as an operator copies a commitment into a new one
// of the same month): its kind of service and every registry it names are
// the year's, so the save accepts it. The generated rows carry neither the
// STN sub-element nor a history of over 100 characters, which the window
// asks for: the copy gets them as the operator types them.
TEST_F(GeradorAnoTest, EmpenhoGeradoCopiadoGravaPelaGravacaoDoEmpenho)
{
    db::Database& b = BancoAno();
    db::Query q(b);
    q.setSql(QStringLiteral("select first 1 e.NEMP, o.GRUPO_CONT, o.UND_GESTORA, e.MMAA from TBEMPENHO e "
                            "join TBORGAO o on o.CODIGO = e.ORGAO where e.VALOR > 0 order by e.VALOR, e.NEMP"));
    q.open();
    ASSERT_FALSE(q.eof()) << "the generated year has no commitment";
    const int nemp = q.field(0).asInt();
    std::optional<Empenho> e = lerEmpenho(b, nemp);
    ASSERT_TRUE(e.has_value());
    ContextoEmpenho c;
    c.competencia = q.field(3).asString();
    c.grupo = q.field(1).asInt();
    c.unidade = q.field(2).asString().trimmed();
    c.cpfOperador = QStringLiteral("52998224725");
    c.nomeOperador = QStringLiteral("OPERADOR TESTE");
    q.close();
    EstadoEmpenho estado;
    estado.tipoCredorFornecedor = e->TPCREDOR;
    estado.fornecedorOriginal = e->FORNECEDOR;
    const QStringList subelementos = subelementosStn(b, e->natureza());
    estado.listaSubelementoStnVazia = subelementos.isEmpty();
    if (e->SUBELEMENTO_STN.isEmpty() && !subelementos.isEmpty())
        e->SUBELEMENTO_STN = subelementos.front();
    e->HISTORICO = (e->HISTORICO + QStringLiteral(" - NOVO EMPENHO NOS MOLDES DO ANTERIOR")).leftJustified(110, u'.');
    test::ScriptedInteraction ui;
    ui.yes();
    const std::optional<int> nova = GravacaoEmpenho(b, c).gravar(*e, estado);
    ASSERT_TRUE(nova.has_value()) << nemp << ": " << ui.messages().join(u'|').toStdString();
    EXPECT_NE(*nova, nemp);
    EXPECT_EQ(b.value(QStringLiteral("select TPSERVICO from TBEMPENHO where NEMP = :n"), {{"n", *nova}}).asInteger(),
              b.value(QStringLiteral("select TPSERVICO from TBEMPENHO where NEMP = :n"), {{"n", nemp}}).asInteger());
    // The year stays as generated for the tests that follow in this process.
    b.execute(QStringLiteral("delete from TBEMPENHO where NEMP = :n"), {{"n", *nova}});
}

// The incorporated foundation lives on the executive's twelfths of its
// ordinary resources: what the decrees add to its ordinary credit (the
// March decree supplements one of its appropriations every year) comes with
// the twelfths after them, so the year passes it its law and its
// supplements.
TEST_F(GeradorAnoTest, FundacaoRecebeComOsDuodecimosOCreditoDosDecretos)
{
    const Currency credito = BancoAno()
                                 .value(QStringLiteral("select sum(d.VL_LEIATUAL + coalesce(d.VL_SUP, 0)) from "
                                                       "TBLOADESPESAS d join TBORGAO o on o.CODIGO = d.ORGAO where "
                                                       "o.UND_GESTORA = '501001' and d.FONTE = '001'"))
                                 .asCurrency();
    const Currency suplementado = BancoAno()
                                      .value(QStringLiteral("select sum(x.VALOR) from TBDECRETO x join TBORGAO o on "
                                                            "o.CODIGO = x.ORGAO where o.UND_GESTORA = '501001' and "
                                                            "x.FONTE = '001' and x.TIPO = 'S'"))
                                      .asCurrency();
    ASSERT_GT(suplementado, Currency());
    // Received on its side of the transfer: a 4.5 account giving to its bank.
    const Currency recebido =
        BancoAno()
            .value(QStringLiteral("select sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)) from TBCAIXA c join "
                                  "TBPCONTAS g on g.CODIGO = c.CODCONTA join TBPCONTAS b on b.CODIGO = c.CHAVE where "
                                  "c.RD = 3 and c.OE = 3 and g.CONTABIL_PCASP starting with '45' and b.TIPOCONTA = '1' "
                                  "and c.TPPAGO = '001' and b.GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where "
                                  "UND_GESTORA = '501001')"))
            .asCurrency();
    EXPECT_EQ(recebido, credito) << "suplementado " << suplementado.format().toStdString();
}

// What the journal, the monthly update and the reports read of a year: the
// kinds of action and the speciality of each appropriation, accounts on
// PCASP accounts that take entries, and the registries commitments name.
TEST_F(GeradorAnoTest, CadastrosQueOsLancamentosLeem)
{
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBACAO where CODIGO starting with '0' and TIPO <> 'E'")), 0);
    EXPECT_GT(contar(QStringLiteral("select count(*) from TBACAO where CODIGO starting with '0'")), 0);
    EXPECT_EQ(
        contar(QStringLiteral("select count(*) from TBPCONTAS p where not exists (select 1 from TBCONTABIL_PCASP c "
                              "where c.CODIGO = p.CONTABIL_PCASP and c.ESCRITURACAO = 'S')")),
        0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBPCONTAS where RPEXERCICIO = 'S'")), 1);

    const struct {
        const char* oQue;
        const char* sql;
        int minimo;
    } cadastros[] = {
        {"licitação com dois participantes",
         "select count(*) from TBLICITACAO l where (select count(*) from TBLICIFORNEC f where f.NUMERO = l.NUMERO "
         "and f.TIPOLICI = l.TIPOLICI and f.UND_GESTORA = l.UND_GESTORA) >= 2",
         1},
        {"contrato com aditivo",
         "select count(*) from TBCONTRATO c where exists (select 1 from TBADITIVOLICI a where a.CONTRATO = c.NUMERO "
         "and a.LICITACAO = c.LICITACAO and a.FORNECEDOR = c.FORNECEDOR)",
         1},
        {"empenho de licitação", "select count(*) from TBEMPENHO where NUMEROLICI is not null", 1},
        {"obra com empenhos",
         "select count(*) from TBOBRA o where exists (select 1 from TBEMPENHO e where e.NUMEROOBRA = o.NUMERO)", 1},
        {"bem com empenho",
         "select count(*) from TBBENS b where exists (select 1 from TBEMPENHO e where e.NUMEROBENS = b.CODIGO)", 1},
        {"convênio com empenho",
         "select count(*) from TBCONVENIO v where exists (select 1 from TBEMPENHO e where e.CONVENIO = v.NUMERO)", 1},
        {"dívida com juros e empenho",
         "select count(*) from TBDIVIDACONSOLIDADA d where exists (select 1 from TBJUROS_DIVIDA j where j.ID_DIVIDA = "
         "d.ID_DIVIDA) and exists (select 1 from TBEMPENHO e where e.DIVIDACONSOLIDADA = d.ID_DIVIDA)",
         1},
        {"ação do PPA", "select count(*) from DESPESA", 1},
        {"receita do PPA", "select count(*) from RECEITA", 1},
        {"conta contábil", "select count(*) from TBCONTABIL", 1},
    };
    for (const auto& c : cadastros)
        EXPECT_GE(contar(QString::fromUtf8(c.sql)), c.minimo) << c.oQue;
    // Each appropriation's speciality follows its fonte (111 the taxes of
    // education, 211 those of health, 112 is FUNDEB 70 %).
    EXPECT_EQ(contar(QStringLiteral("select count(*) from TBLOADESPESAS where ESPECIALIDADE <> iif(FONTE = '111', 1, "
                                    "iif(FONTE = '211', 2, iif(FONTE = '112', 3, 0)))")),
              0);
    EXPECT_EQ(contar(QStringLiteral("select count(distinct FONTE) from TBLOADESPESAS where FONTE in ('111', '211', "
                                    "'112')")),
              3);
}

// A whole city's budget: every órgão, many functions and every fonte, with
// enough appropriations for the budget reports to be measured on.
TEST(OrcamentoDaCidade, TemMilEQuinhentasDotacoesEmTodoOrgaoEFonte)
{
    ModeloAno m;
    Sorteio s(1);
    montarCadastros(m, s, ParametrosGeracao::grande(1), 3000);
    EXPECT_GE(m.dotacoes.size(), 1500u);
    std::set<int> orgaos;
    std::set<QString> funcoes, fontes, controles;
    for (const Dotacao& d : m.dotacoes) {
        orgaos.insert(d.orgao);
        funcoes.insert(d.funcao);
        fontes.insert(d.fonte);
        controles.insert(d.controle);
    }
    EXPECT_EQ(orgaos.size(), m.orgaos.size());
    EXPECT_GE(funcoes.size(), 15u);
    // From 2021 the Union's VAAF complement on its own fonte (115), the FUNDEB's 113 before.
    EXPECT_EQ(fontes, (std::set<QString>{"001", "111", "112", "115", "190", "211", "214", "410"}));
    EXPECT_EQ(controles.size(), m.acoes.size()); // one PPA action per control number
}

// The days a city's treasury works: the fixed national holidays and Good
// Friday (Easter's own date moves it) are not, Carnival is.
TEST(DiaUtil, FeriadosNacionaisEFinsDeSemana)
{
    const struct {
        QDate dia;
        bool util;
        QDate proximo, proximoNoMes;
    } casos[] = {
        {QDate(2021, 4, 2), false, QDate(2021, 4, 5), QDate(2021, 4, 5)},       // Good Friday, Easter on 4/4
        {QDate(2019, 4, 19), false, QDate(2019, 4, 22), QDate(2019, 4, 22)},    // Easter on 21/4
        {QDate(2018, 3, 30), false, QDate(2018, 4, 2), QDate(2018, 3, 29)},     // Easter on 1/4: month ends
        {QDate(2020, 4, 10), false, QDate(2020, 4, 13), QDate(2020, 4, 13)},    // Easter on 12/4
        {QDate(2021, 2, 16), true, QDate(2021, 2, 16), QDate(2021, 2, 16)},     // Carnival
        {QDate(2021, 4, 21), false, QDate(2021, 4, 22), QDate(2021, 4, 22)},    // Tiradentes
        {QDate(2020, 9, 7), false, QDate(2020, 9, 8), QDate(2020, 9, 8)},       // Independence, a Monday
        {QDate(2019, 11, 15), false, QDate(2019, 11, 18), QDate(2019, 11, 18)}, // a Friday
        {QDate(2021, 12, 24), true, QDate(2021, 12, 24), QDate(2021, 12, 24)},
        {QDate(2021, 12, 25), false, QDate(2021, 12, 27), QDate(2021, 12, 27)},
        {QDate(2021, 2, 27), false, QDate(2021, 3, 1), QDate(2021, 2, 26)}, // Saturday, month's end
        {QDate(2020, 12, 31), true, QDate(2020, 12, 31), QDate(2020, 12, 31)},
        {QDate(2022, 1, 1), false, QDate(2022, 1, 3), QDate(2022, 1, 3)},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(diaUtil(c.dia), c.util) << c.dia.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(proximoDiaUtil(c.dia), c.proximo) << c.dia.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(proximoDiaUtil(c.dia, true), c.proximoNoMes) << c.dia.toString(Qt::ISODate).toStdString();
    }
}

TEST(EspecialidadeDaFonte, SegueAFonte)
{
    const struct {
        const char* fonte;
        int especialidade;
    } casos[] = {{"111", 1}, {"150", 1}, {"211", 2}, {"250", 2}, {"112", 3}, {"114", 3},
                 {"118", 3}, {"151", 3}, {"113", 0}, {"190", 0}, {"214", 0}, {"001", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(especialidadeDaFonte(QString::fromLatin1(c.fonte)), c.especialidade) << c.fonte;
    EXPECT_EQ(tipoAcao(QStringLiteral("0001")), u"E");
    EXPECT_EQ(tipoAcao(QStringLiteral("1001")), u"P");
    EXPECT_EQ(tipoAcao(QStringLiteral("2001")), u"A");
}

} // namespace
} // namespace tavrin::gerador
