#include "ConferenciaAno.h"
#include "GeradorAno.h"

#include "core/CpfCnpj.h"
#include "db/Query.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Bancos.h"

#include "TempProgramFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tavrin::gerador {
namespace {

// An empty 2021 year database built once per schema and copied for each
// generated year (building it from the scripts takes seconds).
QString bancoVazio()
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    QDir pasta(PastaSql() + QStringLiteral("ano"));
    for (const QString& nome : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            digest.addData(f.readAll());
    }
    const QString modelo = QDir::tempPath() + QStringLiteral("/tavrin-teste-ano2021-") +
                           QString::fromLatin1(digest.result().toHex().left(16)) + QStringLiteral(".fdb");
    if (QFile::exists(modelo))
        return modelo;
    const QString temporario = modelo + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
    {
        db::Database b;
        CriarBancoAno(b, temporario, 2021);
        b.disconnect();
    }
    if (!QFile::rename(temporario, modelo))
        QFile::remove(temporario);
    return modelo;
}

class GeradorAnoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = new test::TempProgramFolder();
        gerar(QStringLiteral("ano7.fdb"), 7);
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        delete pasta_;
        pasta_ = nullptr;
    }
    // Generates the small year of `semente` into a new copy and leaves it
    // open as the year database.
    static ResumoGeracao gerar(const QString& nome, std::uint64_t semente)
    {
        if (BancoAno().connected())
            BancoAno().disconnect();
        const QString caminho = pasta_->path() + nome;
        EXPECT_TRUE(QFile::copy(bancoVazio(), caminho));
        QFile(caminho).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        BancoAno().connect(caminho);
        return gerarAno(BancoAno(), ParametrosGeracao::pequeno(semente));
    }
    static std::int64_t contar(const QString& sql) { return BancoAno().value(sql).asInteger(); }

    static test::TempProgramFolder* pasta_;
};

test::TempProgramFolder* GeradorAnoTest::pasta_ = nullptr;

TEST_F(GeradorAnoTest, MesmaSementeMesmoBanco)
{
    const std::vector<TotalTabela> primeiro = totaisPorTabela(BancoAno());
    gerar(QStringLiteral("ano7b.fdb"), 7);
    EXPECT_EQ(totaisPorTabela(BancoAno()), primeiro);
    gerar(QStringLiteral("ano8.fdb"), 8);
    EXPECT_NE(totaisPorTabela(BancoAno()), primeiro);
    gerar(QStringLiteral("ano7c.fdb"), 7); // the others expect seed 7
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
    EXPECT_GT(movimentos, 250);
    EXPECT_LT(movimentos, 700);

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

// Each rule of the check catches a year broken on purpose (and put back).
TEST_F(GeradorAnoTest, ConferenciaAcusaCadaRegraQuebrada)
{
    db::Database& b = BancoAno();
    const int nemp = int(contar(QStringLiteral("select min(NEMP) from TBEMPENHO where NEMP > 2000000")));
    const int anulacao = int(contar(QStringLiteral("select min(CODIGO) from TBESTORNOEMP")));
    const int retencao = int(contar(QStringLiteral("select min(ID) from TBCAIXA where RETENCAO = 'S'")));
    const int resto = int(contar(QStringLiteral("select min(NEMP) from TBRESTOSAPG")));
    const struct {
        const char* regra;
        QString quebrar, consertar;
        db::Params p;
        const char* esperado;
    } casos[] = {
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
    };
    for (const auto& c : casos) {
        ASSERT_GT(b.execute(c.quebrar, c.p), 0) << c.regra;
        const ResultadoConferencia r = conferirAno(b, 2021);
        b.execute(c.consertar, c.p);
        EXPECT_TRUE(r.falhas.join(u'\n').contains(QString::fromUtf8(c.esperado)))
            << c.regra << ": " << r.falhas.join(u'\n').toStdString();
    }
    EXPECT_TRUE(conferirAno(b, 2021).ok());
}

} // namespace
} // namespace tavrin::gerador
