#pragma once
// The fixture of the generated year's tests: the small year of seed 7 of
// 2021 open as the year database, and years of other seeds generated into
// copies of an empty year with the reference tables.
#include "GeradorAno.h"

#include "core/CpfCnpj.h"
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/ScriptsReferencia.h"

#include "AnosGeradosTeste.h"
#include "TempProgramFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>

namespace tavrin::gerador {

// An empty 2021 year database with the federal reference tables, built once
// per schema and reference scripts and copied for each generated year
// (building it from the scripts takes seconds). Its name is its own: other
// fixtures keep a model without the reference tables.
inline QString bancoVazio(int ano = 2021)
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
    // Each suite opens the year anew: the one before closed it with its folder.
    static void SetUpTestSuite()
    {
        pasta_ = new test::TempProgramFolder();
        gerado_ = false;
    }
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

    static inline test::TempProgramFolder* pasta_ = nullptr;
    static inline bool gerado_ = false;
};

} // namespace tavrin::gerador
