// A year file damaged without its in-use mark, as a copy leaves it, opened
// through the login: a copy cut short is refused at the opening, saying that
// the file is incomplete and how to go back; a copy whose pages in the
// middle were overwritten cannot be told without reading it all, so it
// opens, and the first read of a damaged page says in the program's words
// that the file is damaged, naming it. Neither shows the engine's text.
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "db/TamanhoBanco.h"
#include "kit/forms/Aplicacao.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/Login.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/Sessao.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

const QString kCpfAdministrador = QStringLiteral("52998224725");
const QString kSenhaAdministrador = QStringLiteral("s3nha");

// The year of the marked-year tests (ConferenciaAberturaTest.cpp): the same
// parameters, so that the test program generates it once.
gerador::ParametrosGeracao anoGrande()
{
    gerador::ParametrosGeracao p = gerador::ParametrosGeracao::grande(3);
    p.movimentos = 20000;
    return p;
}

// What the engine would have said, in any of its forms.
const char* const kTextosMotor[] = {"I/O error", "read",     "File size", "expected",  "consistency",
                                    "page",      "Firebird", "internal",  "operation", "wrong"};

class AberturaAnoDanificado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx().iniciar();
        ctx().PastaPrograma = pasta.path();
        arquivo = pasta.path() + QStringLiteral("Dados/01/2021/DBKVEL.FDB");
        intacto = pasta.path() + QStringLiteral("intacto.fdb");
        ASSERT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("Dados/01/2021")));
        {
            db::Database banco;
            test::abrirAnoGerado(banco, arquivo, anoGrande());
            relacaoCaixa = banco
                               .value(QStringLiteral("select RDB$RELATION_ID from RDB$RELATIONS where "
                                                     "RDB$RELATION_NAME = 'TBCAIXA'"))
                               .asInteger();
        }
        ASSERT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("Config")));
        ASSERT_TRUE(QFile::copy(arquivo, pasta.path() + QStringLiteral("Config/DBKVEL.FDB")));
        CriarInstalacao({QStringLiteral("Ana Lima"), kCpfAdministrador, kSenhaAdministrador, kSenhaAdministrador,
                         QStringLiteral("Prefeitura Municipal de Sousa"), QStringLiteral("Sousa"),
                         QStringLiteral("PARAÍBA"), pasta.path() + QStringLiteral("Dados"), QStringLiteral("2021")});
        BancoAcesso().disconnect();
        BancoAno().disconnect();
        ASSERT_TRUE(QFile::copy(arquivo, intacto));
    }
    void TearDown() override
    {
        FecharBancoUnidade();
        BancoAcesso().disconnect();
    }

    // The operator's way in: CPF and password, the year, the unit, "open".
    bool entrar(test::ScriptedInteraction& s)
    {
        ModuloAcesso acesso(BancoAcesso());
        ProcessoLogin login(acesso);
        s.type(QStringLiteral("2021"));
        return login.confirmar(kCpfAdministrador, kSenhaAdministrador) && login.escolherUnidade(1) &&
               login.abrirUnidade();
    }

    // The unit's file again a copy of the intact year, then damaged.
    void copiar()
    {
        FecharBancoUnidade();
        QFile::remove(arquivo);
        ASSERT_TRUE(QFile::copy(intacto, arquivo));
        ASSERT_TRUE(QFile(arquivo).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    static qint64 tamanhoPagina(const QString& banco)
    {
        QFile f(banco);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray b = f.read(18);
        return static_cast<unsigned char>(b[16]) | static_cast<unsigned char>(b[17]) << 8;
    }

    static void semTextoDoMotor(const QString& texto)
    {
        for (const char* motor : kTextosMotor)
            EXPECT_FALSE(texto.contains(QLatin1StringView(motor))) << texto.toStdString();
    }

    test::TempProgramFolder pasta;
    QString arquivo, intacto;
    qint64 relacaoCaixa = 0;
};

// A copy cut to 60 %, with and without the in-use mark: refused at the
// opening, the file named and the pages it lacks said, the session not
// opened; the mark, when there, stays for the next try.
TEST_F(AberturaAnoDanificado, ACopyCutShortIsRefusedAtTheOpening)
{
    const QString nativo = QDir::toNativeSeparators(arquivo);
    const QRegularExpression motivo(QStringLiteral("^o arquivo do banco de dados está incompleto: tem (\\d+) das "
                                                   "(\\d+) páginas que o banco de dados registra \\((\\d+)%\\)\\."));
    for (const bool marcado : {false, true}) {
        SCOPED_TRACE(marcado);
        copiar();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile(arquivo).resize(QFileInfo(intacto).size() * 6 / 10));
        if (marcado) {
            QFile marca(MarcaBancoEmUso(arquivo));
            ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
        }
        test::ScriptedInteraction s;
        EXPECT_FALSE(entrar(s));
        ASSERT_EQ(s.messages().size(), 1) << s.messages().join(u'\n').toStdString();
        const QString inicio = kMsgBancoNaoAbriu.arg(nativo, QString());
        ASSERT_TRUE(s.messages().front().startsWith(inicio)) << s.messages().front().toStdString();
        const QRegularExpressionMatch m = motivo.match(s.messages().front().mid(inicio.size()));
        ASSERT_TRUE(m.hasMatch()) << s.messages().front().toStdString();
        // The pages the file holds, of the size its header page gives
        // (byte 16); the database counts at most the pages of the whole copy.
        EXPECT_EQ(m.captured(1).toLongLong(), QFileInfo(arquivo).size() / tamanhoPagina(intacto));
        EXPECT_LE(m.captured(2).toLongLong(), QFileInfo(intacto).size() / tamanhoPagina(intacto));
        EXPECT_GE(m.captured(3).toInt(), 59);
        EXPECT_LT(m.captured(3).toInt(), 100);
        semTextoDoMotor(s.messages().front());
        EXPECT_EQ(s.shown().back().icon, MsgIcon::Error);
        EXPECT_FALSE(BancoAno().connected());
        EXPECT_FALSE(ctx().LoginConfirmado);
        EXPECT_EQ(QFile::exists(MarcaBancoEmUso(arquivo)), marcado);
        QFile::remove(MarcaBancoEmUso(arquivo));
    }
}

// A copy whose data pages of the cash table were overwritten (zeros, as a
// copy over a failing disk leaves them): the login opens it, the control row
// being whole; the first read of the cash rows fails, and what the operator
// reads of it (the error guard every window's error reaches) is the
// program's text, naming the file.
TEST_F(AberturaAnoDanificado, ACopyWithOverwrittenPagesSaysItIsDamagedAtItsFirstRead)
{
    copiar();
    ASSERT_FALSE(HasFatalFailure());
    {
        // Pages of the on-disk format: the page size at byte 16 of the
        // header page; a data page has type 5 in its first byte and its
        // table at byte 20.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const auto palavra = [&](qsizetype i) {
            return int(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
        };
        const int pagina = palavra(16);
        int zeradas = 0;
        for (qsizetype inicio = 0; inicio + pagina <= bytes.size(); inicio += pagina)
            if (bytes[inicio] == 5 && palavra(inicio + 20) == relacaoCaixa) {
                bytes.replace(inicio, pagina, QByteArray(pagina, '\0'));
                ++zeradas;
            }
        ASSERT_GE(zeradas, 10);
        f.seek(0);
        f.write(bytes);
    }
    EXPECT_EQ(db::conferirTamanhoBanco(arquivo), QString());

    test::ScriptedInteraction s;
    ASSERT_TRUE(entrar(s)) << s.messages().join(u'\n').toStdString();
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u'\n').toStdString();

    QString texto;
    try {
        BancoAno().value(QStringLiteral("select count(*), sum(VALOR) from TBCAIXA"));
        ADD_FAILURE() << "the overwritten pages were read";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(db::bancoDanificado(e)) << e.what();
        texto = textoDoErro(std::current_exception());
        EXPECT_EQ(db::motivoFalhaBanco(e, &BancoAno()), texto);
    }
    EXPECT_TRUE(texto.startsWith(db::kMsgBancoDanificado.section(u'(', 0, 0))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(arquivo))) << texto.toStdString();
    semTextoDoMotor(texto);
}

} // namespace
