#pragma once
// The ZELP export's fixtures: the small generated year of 2021 as the
// source, completed as the registry windows would leave it, and a ZELP
// database standing in for SQL Server: SQLite through its ODBC driver
// (libsqliteodbc), one file per IBGE code in a temporary folder, the ZELP
// tables created NOT NULL with their identity keys.
#include "TempProgramFolder.h"
#include "db/OdbcConnection.h"
#include "exports/zelp/ExportacaoZelp.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

inline const QString kIbgeZelpTeste = QStringLiteral("2513703");
inline const QString kUgZelpTeste = QStringLiteral("201001");
inline const QString kEnteZelpTeste = QStringLiteral("MUNICÍPIO DE SÃO BENTO");

// SQLite files named by the IBGE code; a missing one is not created, so a
// wrong code fails as a missing SQL Server database does.
class DialetoSqliteZelpTeste : public DialetoZelp {
public:
    explicit DialetoSqliteZelpTeste(QString pasta) : pasta_(std::move(pasta)) {}
    QString textoConexao(const ConfiguracaoZelp& c, const QString& banco) const override;

private:
    QString pasta_;
};

class AnoGeradoZelp : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stand-in's factory (the SQLite dialect).
    ExportacaoZelp::Fabrica fabrica() const;
    // Settings with an account, so nothing is asked.
    static ConfiguracaoZelp configuracaoTeste();
    // The ZELP database of kIbgeZelpTeste, for the checks.
    db::OdbcConnection& zelp() { return zelp_; }
    QString textoZelp(const QString& sql);
    long contarZelp(const QString& tabela);
    // Every row of the nine tables, as text: what a failed run must leave.
    QStringList conteudoZelp();
    // A run of the export that collects its log lines.
    struct Execucao {
        QStringList log;
        ResultadoZelp teste, exportacao;
    };
    Execucao exportar(const ExportacaoZelp::Fabrica& f);
    Execucao exportar() { return exportar(fabrica()); }

    QString pastaZelp() const { return zelp_dir_.path(); }

private:
    std::unique_ptr<TempProgramFolder> programa_;
    QTemporaryDir zelp_dir_;
    db::OdbcConnection zelp_;
};

} // namespace tavrin::test
