// fuzz-extrato: mutates a valid .bbt statement at random, for a given time,
// and feeds every mutant to the reader; every Nth mutant is also imported
// into a real year database (created in a temporary folder), checking that
// an import either stores exactly the lines the reader accepted or leaves
// the lines imported before untouched. Any other exception, a crash or a
// hang (the script's timeout) is a failure.
//
//   fuzz-extrato --extrato tests/treasury/dados/extrato_12345.bbt --segundos 300 --semente 7
#include "db/Database.h"
#include "db/Query.h"
#include "shell/CriacaoBancoAno.h"
#include "treasury/conciliacao/ExtratoBbt.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <random>

using namespace tavrin;

namespace {

// Flushes after each message so that the text is already out if the process is killed or crashes
// right after.
void escrever(const QString& texto, FILE* saida = stdout)
{
    std::fputs(texto.toUtf8().constData(), saida);
    std::fflush(saida);
}

// Bytes a statement is made of, so that mutants stay near the format.
const QByteArray kBytesUteis = QByteArrayLiteral(";;;;\r\n0123456789CDX \xe7\xe3\x96\x80\x9d\xff");

// Takes the bytes by value, so the caller's valid statement stays intact and every mutant starts
// from it again. The changes accumulate: each round works on the result of the one before, which
// is why sizes are read anew every time.
QByteArray mutar(QByteArray d, std::mt19937_64& sorte)
{
    // Draws an index from 0 to n - 1. For n <= 0 it returns 0 without drawing, which avoids a
    // modulo by zero once earlier rounds have emptied the data.
    auto ate = [&sorte](qsizetype n) { return n <= 0 ? qsizetype(0) : qsizetype(sorte() % std::uint64_t(n)); };
    const int vezes = 1 + int(sorte() % 8);
    for (int i = 0; i < vezes; ++i) {
        // The + 1 lets p equal the size, so insertions can also land after the last byte: with 10
        // bytes, p runs from 0 to 10.
        const qsizetype p = ate(d.size() + 1);
        switch (sorte() % 7) {
        case 0: // replace a byte
            // p may be one past the end, so it is clamped: with 10 bytes, p = 10 replaces byte 9.
            // Empty data has no byte to replace.
            if (!d.isEmpty())
                d[std::min(p, d.size() - 1)] = char(sorte() % 256);
            break;
        case 1: // insert a format byte
            d.insert(p, kBytesUteis[ate(kBytesUteis.size())]);
            break;
        case 2: // delete a run
            // Removes 1 to 12 bytes; a run reaching past the end is clipped, and p at the end
            // removes nothing.
            d.remove(p, 1 + ate(12));
            break;
        case 3: // repeat a run
            d.insert(p, d.mid(ate(d.size()), 1 + ate(40)));
            break;
        case 4: // cut the file
            // p = 0 leaves the data empty; later rounds may still insert into it.
            d.truncate(p);
            break;
        case 5: // a long field
            d.insert(p, QByteArray(1 + ate(80), '9'));
            break;
        default: // swap two bytes
            if (d.size() > 1)
                std::swap(d[ate(d.size())], d[ate(d.size())]);
        }
    }
    return d;
}

// Digest of the table's contents, used to tell whether a refused import changed anything.
// Duplicate rows count, since each one is hashed.
QByteArray assinaturaLinhas(db::Database& banco)
{
    db::Query q(banco);
    // Sorting by every selected column makes the digest independent of storage order: rows that
    // tie are identical in all hashed values.
    q.setSql(
        QStringLiteral("select DATA, DOCUMENTO, COD_LANCAMENTO, DESC_LANCAMENTO, VALOR, TIPO from "
                       "TBCONFCONCILIACAO order by DATA, DOCUMENTO, COD_LANCAMENTO, DESC_LANCAMENTO, VALOR, TIPO"));
    q.open();
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The separator after each value keeps column boundaries in the digest; without it, "ab","c"
    // and "a","bc" would hash alike.
    for (const auto& linha : q.rows())
        for (const db::Value& v : linha)
            h.addData(v.asString().toUtf8() + '\x1f');
    return h.result();
}

// Counts the whole table with no account filter, which is enough here because the loop imports
// into account 10 only.
int contarLinhas(db::Database& banco)
{
    return int(banco.value(QStringLiteral("select count(*) from TBCONFCONCILIACAO")).asInteger());
}

} // namespace

// Exit codes: 0 when time runs out without a failure, 1 for a failed check, 2 when the starting
// statement can't be opened.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Fuzzing do leitor de extratos .bbt."));
    opcoes.addHelpOption();
    opcoes.addOptions({
        {QStringLiteral("extrato"), QStringLiteral("Extrato .bbt válido de partida."), QStringLiteral("arquivo")},
        {QStringLiteral("segundos"), QStringLiteral("Duração."), QStringLiteral("n"), QStringLiteral("60")},
        {QStringLiteral("semente"), QStringLiteral("Semente do sorteio."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("importar-cada"), QStringLiteral("Importa no banco um mutante a cada N (0: nunca)."),
         QStringLiteral("n"), QStringLiteral("50")},
    });
    opcoes.process(app);
    QFile f(opcoes.value(QStringLiteral("extrato")));
    if (!f.open(QIODevice::ReadOnly)) {
        escrever(QStringLiteral("Informe em --extrato um arquivo .bbt legível.\n"), stderr);
        return 2;
    }
    const QByteArray original = f.readAll();
    const double segundos = opcoes.value(QStringLiteral("segundos")).toDouble();
    const int importarCada = opcoes.value(QStringLiteral("importar-cada")).toInt();
    // With the same build, statement and seed, the mutants come in the same order; the duration
    // only decides how many are reached.
    std::mt19937_64 sorte(opcoes.value(QStringLiteral("semente")).toULongLong());

    // Declared before the database object so that it is destroyed after it: the folder is deleted
    // only once banco is gone.
    QTemporaryDir pasta;
    db::Database banco;
    const QString competencia = QStringLiteral("032021");
    const QDate hoje(2021, 3, 31);
    if (importarCada > 0) {
        CriarBancoAno(banco, pasta.filePath(QStringLiteral("ano.fdb")), 2021);
        // Creates account 10, the one both imports in the loop are given.
        banco.execute(QStringLiteral(
            "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
            "TRANSFERENCIA, "
            "DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, CONTA, BANCO) values (10, "
            "'1111', 'CONTA', 'S', 0, 'D', '1', '1', 0, '2021-01-01', 'N', '012021', 0, '1', 0, 1, '12345', '001')"));
    }
    const QString arquivo = pasta.filePath(QStringLiteral("mutante.bbt"));

    std::int64_t execucoes = 0, aceitos = 0, recusados = 0, importados = 0, importacoesRecusadas = 0;
    QElapsedTimer relogio;
    relogio.start();
    // The clock is read only between mutants, so a reader that hangs is not interrupted here.
    while (double(relogio.elapsed()) / 1000.0 < segundos) {
        const QByteArray mutante = mutar(original, sorte);
        ++execucoes;
        // Stays empty when the reader refuses the mutant; the import check below relies on that.
        std::optional<ExtratoBbt> lido;
        try {
            lido = lerExtratoBbt(mutante);
            ++aceitos;
        } catch (const ErroLinhaExtrato& e) {
            ++recusados;
            if (e.linha() < 1) {
                escrever(QStringLiteral("FALHA: recusa sem número de linha\n"), stderr);
                return 1;
            }
        } catch (const std::exception& e) {
            escrever(QStringLiteral("FALHA: exceção inesperada: %1\n").arg(QString::fromUtf8(e.what())), stderr);
            QFile falha(QStringLiteral("fuzz-extrato-falha.bbt"));
            if (falha.open(QIODevice::WriteOnly))
                falha.write(mutante);
            return 1;
        }
        // Testing for <= 0 first keeps the modulo from dividing by zero. With N = 50, mutants 50,
        // 100, 150 and so on go on to the import.
        if (importarCada <= 0 || execucoes % importarCada != 0)
            continue;
        // Before each import the account holds the original statement.
        {
            // The inner block closes the file, writing out its buffer, before the import opens the
            // same path.
            QFile m(arquivo);
            m.open(QIODevice::WriteOnly | QIODevice::Truncate);
            m.write(original);
        }
        importarExtratoBbt(banco, QStringLiteral("10"), arquivo, competencia, 1, QStringLiteral("1"), hoje);
        const QByteArray antes = assinaturaLinhas(banco);
        {
            QFile m(arquivo);
            m.open(QIODevice::WriteOnly | QIODevice::Truncate);
            m.write(mutante);
        }
        const ResultadoImportacao r =
            importarExtratoBbt(banco, QStringLiteral("10"), arquivo, competencia, 1, QStringLiteral("1"), hoje);
        if (r.importado) {
            ++importados;
            // An accepted import must replace the earlier lines, not add to them: if the original
            // has 20 lines and the mutant 19, the table must hold 19, not 39. It also fails if the
            // reader had refused the same bytes.
            if (!lido || contarLinhas(banco) != int(lido->linhas.size())) {
                escrever(QStringLiteral("FALHA: importação parcial (%1 linhas)\n").arg(contarLinhas(banco)), stderr);
                return 1;
            }
        } else {
            ++importacoesRecusadas;
            // Compares contents rather than the count, since lines could change while their number
            // stays the same.
            if (assinaturaLinhas(banco) != antes) {
                escrever(QStringLiteral("FALHA: importação recusada mudou as linhas: %1\n").arg(r.mensagem), stderr);
                return 1;
            }
        }
    }
    escrever(QStringLiteral("fuzz-extrato: %1 execuções em %2 s (%3 aceitas, %4 recusadas pelo leitor; %5 "
                            "importações gravadas, %6 recusadas sem alterar o banco); nenhuma falha\n")
                 .arg(execucoes)
                 .arg(double(relogio.elapsed()) / 1000.0, 0, 'f', 1)
                 .arg(aceitos)
                 .arg(recusados)
                 .arg(importados)
                 .arg(importacoesRecusadas));
    return 0;
}
