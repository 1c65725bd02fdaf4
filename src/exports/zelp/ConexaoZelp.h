#pragma once
// The connection the ZELP export writes through: the commands it sends, the
// loads of rows, one transaction. ConexaoOdbcZelp is the real one (an ODBC
// connection and the dialect of its server); tests put a recording one in
// its place to see the exact commands a server would get.
#include "db/OdbcConnection.h"
#include "db/Value.h"
#include "exports/zelp/DialetoZelp.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tavrin {

class ConexaoZelp {
public:
    virtual ~ConexaoZelp() = default;
    virtual const DialetoZelp& dialeto() const = 0;
    // One command without parameters or result.
    virtual void executar(const QString& sql) = 0;
    // `insercao` (with "?" markers) once per row, in order; `aposLinha`
    // gets the count of rows sent so far.
    virtual void inserir(const QString& insercao, const std::vector<std::vector<db::Value>>& linhas,
                         const std::function<void(int)>& aposLinha) = 0;
    // The first column of the first row of `consulta`; empty when no row.
    virtual QString primeiroTexto(const QString& consulta) = 0;
    virtual void iniciar() = 0;
    virtual void confirmar() = 0;
    virtual void desfazer() = 0;
};

class ConexaoOdbcZelp : public ConexaoZelp {
public:
    // Connects to database `banco` as the dialect says; throws db::OdbcError.
    ConexaoOdbcZelp(std::shared_ptr<const DialetoZelp> dialeto, const ConfiguracaoZelp& c, const QString& banco);

    const DialetoZelp& dialeto() const override { return *dialeto_; }
    void executar(const QString& sql) override;
    void inserir(const QString& insercao, const std::vector<std::vector<db::Value>>& linhas,
                 const std::function<void(int)>& aposLinha) override;
    QString primeiroTexto(const QString& consulta) override;
    void iniciar() override;
    void confirmar() override;
    void desfazer() override;

private:
    std::shared_ptr<const DialetoZelp> dialeto_;
    db::OdbcConnection conexao_;
};

} // namespace tavrin
