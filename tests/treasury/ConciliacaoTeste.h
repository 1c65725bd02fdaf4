/*
 * Gives the reconciliation tests known accounts, a fixed date and short ways to import a statement
 * and read the result back. SetUpTestSuite sets the accounts' bank data once for the suite, while
 * SetUp empties the tables and fills ctx_ before each test. importar writes statement bytes to a
 * temporary file through arquivo and hands its path to the importer with the values held in ctx_.
 * linhasImportadas and contar then query the database, so a test can check what was really stored.
 */
#pragma once
// The reconciliation tests' fixture on the 2021 year: bank accounts 10
// ("12345", bank 001) and 11 ("22222", bank 002) of work group 1, 30
// ("33333", bank 001) of work group 3; the reconciliation tables emptied
// before each test; competência 03/2021.
#include "BancoTeste.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "treasury/conciliacao/Conciliacao.h"
#include "treasury/conciliacao/ExtratoBbt.h"

#include "TempProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>

namespace tavrin::test {

inline QByteArray fixture()
{
    QFile f(sourceDir() + QStringLiteral("/tests/treasury/dados/extrato_12345.bbt"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class Conciliacoes : public BancoAnoTeste {
protected:
    // The statement below is an update, so the three accounts must already exist when it runs; a
    // missing one would simply match no row. That is why the base set-up goes first.
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        const struct {
            int codigo;
            const char *conta, *banco;
        } contas[] = {{10, "12345", "001"}, {11, "22222", "002"}, {30, "33333", "001"}};
        for (const auto& c : contas)
            banco().execute(QStringLiteral("update TBPCONTAS set CA = '1', CONTA = :conta, BANCO = :banco where "
                                           "CODIGO = :codigo"),
                            {{"conta", QString::fromLatin1(c.conta)},
                             {"banco", QString::fromLatin1(c.banco)},
                             {"codigo", c.codigo}});
    }
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        for (const char* t : {"TBCONCILIACAO", "TBCONFCONCILIACAO", "TBREL_CONTABIL"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // One assignment sets the month both in ctx_ and in the context returned by ctx(), so code
        // reading either sees 032021. It comes after the base SetUp, whose own value it would
        // override.
        ctx_.competencia = ctx().CompetenciaAtual = QStringLiteral("032021");
        ctx_.grupoTrabalho = 1;
        ctx_.operador = QStringLiteral("52998224725");
        ctx_.hoje = QDate(2021, 3, 31);
    }
    // The counter rises before use, so the first file is extrato1.bbt and a second import in the
    // same test gets its own file. The QFile is flushed and closed on return, so the path can be
    // read at once.
    QString arquivo(const QByteArray& conteudo)
    {
        const QString p = pasta_.filePath(QStringLiteral("extrato%1.bbt").arg(++arquivos_));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return p;
    }
    ResultadoImportacao importar(const QByteArray& conteudo, const QString& conta = QStringLiteral("10"))
    {
        return importarExtratoBbt(banco(), conta, arquivo(conteudo), ctx_.competencia, ctx_.grupoTrabalho,
                                  ctx_.operador, ctx_.hoje);
    }
    // Joins six fields per row with single spaces, so a whole import compares against a list of
    // strings. Rows equal in account, date and document have no fixed order.
    static QStringList linhasImportadas()
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select CODCONTA, DATA, DOCUMENTO, COD_LANCAMENTO, VALOR, TIPO from "
                                "TBCONFCONCILIACAO order by CODCONTA, DATA, DOCUMENTO"));
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << QStringList{q.field(QStringLiteral("CODCONTA")).asString(),
                             q.field(QStringLiteral("DATA")).asDate().toString(QStringLiteral("dd/MM/yyyy")),
                             q.field(QStringLiteral("DOCUMENTO")).asString(),
                             q.field(QStringLiteral("COD_LANCAMENTO")).asString(),
                             q.field(QStringLiteral("VALOR")).asCurrency().format(),
                             q.field(QStringLiteral("TIPO")).asString()}
                     .join(u' ');
        return r;
    }
    static int contar(const QString& sql, const db::Params& p = {})
    {
        return static_cast<int>(banco().value(sql, p).asInteger());
    }
    // Builds the item in memory only; nothing is inserted.
    ItemConciliacao item(const char* cheque, const char* valor, int conta = 10, const char* tipo = "5")
    {
        ItemConciliacao i;
        i.PCONTAS = conta;
        i.CHEQUE = QString::fromLatin1(cheque);
        i.TIPO = QString::fromLatin1(tipo);
        i.DESCRICAO = QStringLiteral("CHEQUE EMITIDO");
        i.DTCONCILIACAO = QDate(2021, 3, 31);
        i.DTDOCUMENTO = QDate(2021, 3, 10);
        i.VALOR = dinheiro(QString::fromLatin1(valor));
        return i;
    }

    ContextoConciliacao ctx_;
    // Deleted with its files when the fixture object goes, which GoogleTest does after each test.
    QTemporaryDir pasta_;
    int arquivos_ = 0;
};

} // namespace tavrin::test
