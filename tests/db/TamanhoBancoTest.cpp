// A database file cut short, as a copy stopped half-way leaves it: its size
// is told against the pages its inventory counts without the engine, and
// the engine's failure to read past its end reaches the user in the
// program's words, naming the file. Real embedded databases, and for a
// database of more than one inventory page a sparse file laid out as the
// on-disk structure lays it out.
#include "DbFixtures.h"

#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "db/TamanhoBanco.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>

using namespace tavrin::db;
using tavrin::test::TempDatabase;

namespace {

// A database of a few hundred pages: one table of padded rows.
QString bancoComLinhas(TempDatabase& t)
{
    Database& db = t.db();
    db.execute(QStringLiteral("create table LINHAS (ID integer not null primary key, TXT varchar(400))"));
    db.atomically([&](Transaction& tr) {
        for (int i = 1; i <= 6000; ++i)
            db.execute(QStringLiteral("insert into LINHAS values (:id, :txt)"),
                       {{"id", i}, {"txt", QString(300, QChar(u'A' + i % 26))}}, &tr);
    });
    db.disconnect();
    return t.path();
}

QString copia(const QString& origem, const QString& destino, qint64 bytes)
{
    QFile::remove(destino);
    EXPECT_TRUE(QFile::copy(origem, destino));
    QFile f(destino);
    EXPECT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_TRUE(f.resize(bytes));
    return destino;
}

void gravar(QFile& f, qint64 onde, const QByteArray& bytes)
{
    ASSERT_TRUE(f.seek(onde));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray palavra(std::uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

} // namespace

// The file holds the pages its inventory counts, or not: whole on the last
// of them, cut one page short of it, and cut to 60 %; a file whose header is
// not a database's, or whose inventory page is not one, is damaged.
TEST(TamanhoBanco, AFileShorterThanThePagesItsInventoryCountsIsCut)
{
    TempDatabase t;
    const QString inteiro = bancoComLinhas(t);
    const TamanhoBanco lido = lerTamanhoBanco(inteiro);
    ASSERT_EQ(lido.estado, TamanhoBanco::Estado::Inteiro);
    EXPECT_EQ(lido.tamanhoPagina, 8192);
    EXPECT_GE(lido.paginasUsadas, 200);
    EXPECT_LE(lido.paginasUsadas * lido.tamanhoPagina, lido.bytesArquivo);
    EXPECT_EQ(conferirTamanhoBanco(inteiro), QString());

    const qint64 ultima = lido.paginasUsadas * lido.tamanhoPagina;
    const QString cortado = t.folder() + QStringLiteral("/cortado.fdb");
    struct Caso {
        qint64 bytes;
        TamanhoBanco::Estado estado;
    };
    for (const Caso& c :
         {Caso{ultima, TamanhoBanco::Estado::Inteiro}, Caso{ultima - lido.tamanhoPagina, TamanhoBanco::Estado::Cortado},
          Caso{ultima - 1, TamanhoBanco::Estado::Cortado},
          Caso{lido.bytesArquivo * 6 / 10, TamanhoBanco::Estado::Cortado}}) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(lerTamanhoBanco(copia(inteiro, cortado, c.bytes)).estado, c.estado);
    }
    const qint64 paginas = lido.bytesArquivo * 6 / 10 / lido.tamanhoPagina;
    EXPECT_EQ(conferirTamanhoBanco(cortado),
              kMsgBancoCortado.arg(paginas).arg(lido.paginasUsadas).arg(paginas * 100 / lido.paginasUsadas));

    // Only the header page and part of the inventory page are left, or
    // part of the header page: the count of pages went with the inventory
    // page, so the refusal gives no count of pages registered.
    for (const qint64 bytes : {qint64(8192 + 100), qint64(4000)}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(lerTamanhoBanco(copia(inteiro, cortado, bytes)).estado, TamanhoBanco::Estado::Cortado);
        EXPECT_EQ(
            conferirTamanhoBanco(cortado),
            kMsgBancoCortadoSemContagem.arg(bytes == 4000 ? QStringLiteral("4.000") : QStringLiteral("8.292")).arg(1));
    }
    // A header page that is not one, and an inventory page that is not one.
    for (const qint64 onde : {qint64(0), qint64(8192)}) {
        copia(inteiro, cortado, lido.bytesArquivo);
        QFile f(cortado);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        gravar(f, onde, QByteArray(8192, '\0'));
        f.close();
        EXPECT_EQ(lerTamanhoBanco(cortado).estado, TamanhoBanco::Estado::Danificado) << onde;
        EXPECT_EQ(conferirTamanhoBanco(cortado), kMsgBancoSemCabecalho);
    }
    // A file that cannot be read here is left to the engine, which says why.
    EXPECT_EQ(lerTamanhoBanco(t.folder() + QStringLiteral("/nao-existe.fdb")).estado, TamanhoBanco::Estado::NaoLido);
    EXPECT_EQ(conferirTamanhoBanco(t.folder() + QStringLiteral("/nao-existe.fdb")), QString());
}

// A database past its first inventory page's range (65,312 pages of 8 KB,
// 32,544 of 4 KB): the next inventory page is the last page of that range,
// and the pages it hands out count too. Laid out by hand in a sparse file of
// 4 KB pages (ODS 12): the header page, the first inventory page with every
// page of its range handed out, the second with 10.
TEST(TamanhoBanco, TheInventoryPagesAfterTheFirstCountTheirPagesToo)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("dois-inventarios.fdb"));
    constexpr qint64 pagina = 4096;
    constexpr qint64 porInventario = (pagina - 28) * 8; // 32,544
    static_assert(porInventario == 32544);
    const auto montar = [&](bool segundoLivre, qint64 bytes) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray cabecalho(64, '\0');
        cabecalho[0] = 1;
        cabecalho[16] = char(pagina & 0xff);
        cabecalho[17] = char(pagina >> 8);
        cabecalho[18] = 0x0C; // ODS 12, with the Firebird flag
        cabecalho[19] = char(0x80);
        gravar(f, 0, cabecalho);
        // The first inventory page: every page handed out, its last (the
        // second inventory page) among them.
        QByteArray primeiro(pagina, '\0');
        primeiro[0] = 2;
        primeiro.replace(24, 4, palavra(std::uint32_t(porInventario)));
        gravar(f, pagina, primeiro);
        // The second: 10 pages of its range handed out, the rest free.
        QByteArray segundo(pagina, char(0xff));
        segundo.replace(0, 28, QByteArray(28, '\0'));
        segundo[0] = 2;
        segundo.replace(24, 4, palavra(10));
        segundo[28] = char(0xff << 2); // its first two pages in use
        if (!segundoLivre)
            segundo[pagina - 1] = 0x7f; // its last page handed out: a third would follow
        gravar(f, (porInventario - 1) * pagina, segundo);
        // Cut (or grown, sparse) to the size asked.
        ASSERT_TRUE(f.resize(bytes));
    };
    const qint64 usadas = porInventario + 10;
    struct Caso {
        qint64 bytes;
        TamanhoBanco::Estado estado;
        qint64 paginasUsadas;
    };
    for (const Caso& c : {Caso{usadas * pagina, TamanhoBanco::Estado::Inteiro, usadas},
                          Caso{(usadas - 1) * pagina, TamanhoBanco::Estado::Cortado, usadas},
                          // Cut before the second inventory page: it is missed.
                          Caso{(porInventario - 1) * pagina, TamanhoBanco::Estado::Cortado, porInventario}}) {
        SCOPED_TRACE(c.bytes);
        montar(true, c.bytes);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const TamanhoBanco t = lerTamanhoBanco(arquivo);
        EXPECT_EQ(t.estado, c.estado);
        EXPECT_EQ(t.paginasUsadas, c.paginasUsadas);
    }
    // The second inventory page's last page handed out: the third
    // inventory page, past the end of the file, is missed.
    montar(false, usadas * pagina);
    EXPECT_EQ(lerTamanhoBanco(arquivo).estado, TamanhoBanco::Estado::Cortado);
}

// The engine attaches to a file cut short and fails at the first page past
// its end: the error says, in the program's words, that the file is damaged
// and which file it is, never the engine's English.
TEST(TamanhoBanco, ReadingPastTheEndOfACutFileIsSaidInTheProgramsWords)
{
    TempDatabase t;
    const QString inteiro = bancoComLinhas(t);
    const QString cortado =
        copia(inteiro, t.folder() + QStringLiteral("/cortado.fdb"), lerTamanhoBanco(inteiro).bytesArquivo * 6 / 10);
    QString texto;
    try {
        Database db;
        db.connect(cortado);
        db.value(QStringLiteral("select count(*), max(TXT) from LINHAS"));
        ADD_FAILURE() << "the cut file was read to its end";
    } catch (const DbError& e) {
        EXPECT_TRUE(bancoDanificado(e));
        texto = e.message();
        EXPECT_EQ(motivoFalhaBanco(e), texto);
        EXPECT_EQ(QString::fromUtf8(e.what()), texto);
    }
    EXPECT_TRUE(texto.startsWith(kMsgBancoDanificado.section(u'(', 0, 0))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(cortado))) << texto.toStdString();
    for (const char* motor : {"I/O", "read", "File size", "expected", "operation", "%2"})
        EXPECT_FALSE(texto.contains(QLatin1StringView(motor))) << texto.toStdString();
}
