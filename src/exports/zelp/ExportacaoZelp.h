#pragma once
// The first load of the ZELP planning system: the connection test and the
// export of the nine planning tables of the year database into the
// municipality's ZELP database, headless (the window TFrmZELP is wiring).
//
//   ExportacaoZelp z(BancoAno(), acompanhamento);
//   if (z.testarConexao(ctx().UnidadeGestora, "2408102").ok) z.ExportarTabelasZELP();
//
// Unlike a load that empties the partner's tables and then fails half-way,
// the export runs in one transaction of the ZELP database: the nine deletes
// and the nine loads commit together, and any failure rolls all of them
// back, so the ZELP keeps its previous load. Rows the ZELP would refuse are
// listed first and nothing is sent.
#include "exports/zelp/ConexaoZelp.h"
#include "exports/zelp/DialetoZelp.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}
struct TabelaZelp;

inline const QString kMsgConexaoZelpOk = QStringLiteral("Conexão com o ZELP OK!");
inline const QString kMsgSemConexaoZelp = QStringLiteral("E R R O: SEM CONEXÃO COM O ZELP!");
inline const QString kMsgFimExportacaoZelp = QStringLiteral("Fim da Exportação!");
inline const QString kMsgExportacaoZelpDesfeita =
    QStringLiteral("A exportação para o ZELP falhou e foi desfeita: o ZELP ficou como estava. Veja o Resumo.");
inline const QString kMsgDadosRecusadosZelp =
    QStringLiteral("Há dados que o ZELP não aceita (listados no Resumo): nada foi enviado ao ZELP.");
inline const QString kMsgIbgeInvalido = QStringLiteral("O código IBGE do município deve ter sete dígitos.");
inline const QString kMsgServidorZelpAusente =
    QStringLiteral("Servidor do ZELP não configurado (ZELP/Servidor em Config/tavrin.ini).");
inline const QString kMsgCredenciaisZelpCanceladas = QStringLiteral("Usuário ou senha do ZELP não informados.");
inline const QString kPerguntaUsuarioZelp = QStringLiteral("Usuário do ZELP:");
inline const QString kPerguntaSenhaZelp = QStringLiteral("Senha do ZELP:");
// "Importar" and a load that is not the first have nothing behind them.
inline const QString kMsgImportacaoZelpIndisponivel =
    QStringLiteral("A importação do ZELP não está disponível: nada foi feito.");
inline const QString kMsgSoPrimeiraCargaZelp =
    QStringLiteral("Só a primeira carga (\"1º Carga?\" \"Sim\") está disponível: nada foi feito.");

// The IBGE code the window offers: the unit's CODMUNICIPIO when it has
// seven digits, else empty.
QString codigoIbgePadraoZelp(db::Database& ano, const QString& unidadeGestora);

// What the window shows while the work runs.
struct AcompanhamentoZelp {
    std::function<void(const QString&)> linha; // the log (Memo1)
    std::function<void(int, int)> tabelaAtual; // rows of the current table (Gauge1): done, of
    std::function<void(int, int)> total;       // tables (Gauge2): done, of
};

struct ResultadoZelp {
    bool ok = false;
    QString mensagem; // shown as information when ok, else as an error
};

class ExportacaoZelp {
public:
    // Opens the connection to database `banco` with the settings `c`.
    using Fabrica = std::function<std::unique_ptr<ConexaoZelp>(const ConfiguracaoZelp& c, const QString& banco)>;

    // The real ZELP: SQL Server through ODBC.
    static Fabrica fabricaSqlServer();

    ExportacaoZelp(db::Database& ano, AcompanhamentoZelp acompanhamento, ConfiguracaoZelp configuracao,
                   Fabrica fabrica = fabricaSqlServer());
    ~ExportacaoZelp();

    // The connection test: logs the unit's short name and the ZELP's Ente;
    // asks for the account and password the settings lack.
    ResultadoZelp testarConexao(const QString& unidadeGestora, const QString& ibge);
    // ConexaoTestadaZELP: the export runs only after a successful test.
    bool conexaoTestada() const { return conexao_ != nullptr; }

    // The button of the chosen direction: the export for "Exportar" with
    // "1º Carga?" "Sim"; otherwise a log line saying nothing was done
    // (nullopt: no message).
    std::optional<ResultadoZelp> executar(bool importar, bool primeiraCarga);
    // The nine tables replace the ZELP's in one transaction.
    ResultadoZelp ExportarTabelasZELP();
    // The nine deletes, children first (inside the export's transaction).
    void LimparTabelasZELP();

private:
    void log(const QString& s) const;
    // One table's rows, its identity column written as read where the
    // server needs to be told.
    void enviar(const TabelaZelp& t);
    bool pedirCredenciais();

    db::Database& ano_;
    AcompanhamentoZelp acompanhamento_;
    ConfiguracaoZelp configuracao_;
    Fabrica fabrica_;
    std::unique_ptr<ConexaoZelp> conexao_;
};

} // namespace tavrin
