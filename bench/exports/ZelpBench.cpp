// The ZELP load of the year's LOA appropriations through the ODBC layer
// (SQLite's ODBC driver standing in for SQL Server), in one transaction,
// beside the floor: the same rows written by SQLite's own library with one
// prepared insert, as plain a bulk load as SQLite has.
#include "exports/MedidasExportacao.h"
#include "exports/zelp/ConexaoZelp.h"
#include "exports/zelp/TabelasZelp.h"

#include <QDir>
#include <QElapsedTimer>
#include <sqlite3.h>

namespace tavrin::bench {

namespace {

const QString kTabelaLoaSqlite = QStringLiteral(
    "create table LOADespesa (idLOA integer primary key not null, undOrcamentaria integer not null, "
    "funcao integer not null, subFuncao integer not null, programa integer not null, acao integer not null, "
    "nDesp varchar(10) not null, fonte varchar(10) not null, ano varchar(4) not null, "
    "valor decimal(15,2) not null, tipoFS varchar(1) not null)");

class DialetoSqliteBench : public DialetoZelp {
public:
    explicit DialetoSqliteBench(QString arquivo) : arquivo_(std::move(arquivo)) {}
    QString textoConexao(const ConfiguracaoZelp&, const QString&) const override
    {
        return db::OdbcConnection::attribute(QStringLiteral("DRIVER"), QStringLiteral("SQLite3")) +
               db::OdbcConnection::attribute(QStringLiteral("Database"), arquivo_);
    }

private:
    QString arquivo_;
};

// The rows through SQLite's library: one transaction, one prepared insert.
double pisoSqlite(const QString& arquivo, const TabelaZelp& t)
{
    sqlite3* db = nullptr;
    sqlite3_open(arquivo.toUtf8().constData(), &db);
    sqlite3_exec(db, kTabelaLoaSqlite.toUtf8().constData(), nullptr, nullptr, nullptr);
    QElapsedTimer relogio;
    relogio.start();
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    const QByteArray insercao = t.insercao().toUtf8();
    sqlite3_prepare_v2(db, insercao.constData(), -1, &s, nullptr);
    for (const auto& linha : t.linhas) {
        int i = 0;
        for (const db::Value& v : linha) {
            ++i;
            if (v.type() == db::Value::Type::Integer) {
                sqlite3_bind_int64(s, i, v.asInteger());
            } else {
                const QByteArray texto = v.asString().toUtf8();
                sqlite3_bind_text(s, i, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    const double gasto = ms(relogio);
    sqlite3_close(db);
    return gasto;
}

const RegistroMedida kZelp{
    "ZELP LOA", [](MedidaExportacao& m) {
        // The budget of the measured exercise is the LOA the load sends.
        const QString loaAnterior = m.banco.value(QStringLiteral("select first 1 ANOLOA from TBNOTAS")).asString();
        m.banco.execute(QStringLiteral("update TBNOTAS set ANOLOA = AA"));
        const std::vector<TabelaZelp> tabelas = lerTabelasZelp(m.banco);
        m.banco.execute(QStringLiteral("update TBNOTAS set ANOLOA = :a"), {{"a", loaAnterior}});
        const TabelaZelp& loa = tabelas.back();
        const QString odbc = QDir(m.pasta).filePath(QStringLiteral("zelp-odbc.db"));
        double msOdbc = 0;
        try {
            auto dialeto = std::make_shared<const DialetoSqliteBench>(odbc);
            ConexaoOdbcZelp c(dialeto, {}, {});
            c.executar(kTabelaLoaSqlite);
            QElapsedTimer relogio;
            relogio.start();
            c.iniciar();
            c.inserir(loa.insercao(), loa.linhas, {});
            c.confirmar();
            msOdbc = ms(relogio);
        } catch (const std::exception& e) {
            escrever(QStringLiteral("ZELP LOA: sem o driver ODBC SQLite3 (libsqliteodbc): %1\n")
                         .arg(QString::fromUtf8(e.what())));
            return;
        }
        const double msPiso = pisoSqlite(QDir(m.pasta).filePath(QStringLiteral("zelp-piso.db")), loa);
        const auto porSegundo = [&loa](double gasto) { return gasto > 0 ? loa.linhas.size() * 1000.0 / gasto : 0.0; };
        m.linha(QStringLiteral("ZELP LOA (ODBC)"), msOdbc, msPiso,
                QStringLiteral("%1 dotações, %2 linhas/s, piso %3 linhas/s")
                    .arg(loa.linhas.size())
                    .arg(porSegundo(msOdbc), 0, 'f', 0)
                    .arg(porSegundo(msPiso), 0, 'f', 0));
    }};

} // namespace

} // namespace tavrin::bench
