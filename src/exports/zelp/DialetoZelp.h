#pragma once
// Where the ZELP planning database lives and what its server needs that
// plain SQL does not say. The ZELP runs on SQL Server, one database per
// municipality named by its seven-digit IBGE code, reached through the
// FreeTDS ODBC driver; everything particular to SQL Server is here.
//
// Settings (Config/tavrin.ini, section ZELP): Servidor (host, no default),
// Porta (1433), Driver (the ODBC driver's name, "FreeTDS"), Usuario and
// Senha (the ZELP's own SQL Server account, "quintaleva" and its password,
// unless the installation sets its own). An installation that keeps no
// password on disk sets them empty: the connection test then asks for them
// and keeps them only while its window is open.
#include <QString>

namespace tavrin {

// The account the ZELP databases are made with.
inline const QString kUsuarioPadraoZelp = QStringLiteral("quintaleva");
inline const QString kSenhaPadraoZelp = QStringLiteral("%kalm3902$");

struct ConfiguracaoZelp {
    QString driver = QStringLiteral("FreeTDS");
    QString servidor;
    int porta = 1433;
    QString usuario = kUsuarioPadraoZelp;
    QString senha = kSenhaPadraoZelp;
};

inline const QString kChaveServidorZelp = QStringLiteral("ZELP/Servidor");
inline const QString kChavePortaZelp = QStringLiteral("ZELP/Porta");
inline const QString kChaveDriverZelp = QStringLiteral("ZELP/Driver");
inline const QString kChaveUsuarioZelp = QStringLiteral("ZELP/Usuario");
inline const QString kChaveSenhaZelp = QStringLiteral("ZELP/Senha");

// The settings as the installation keeps them (the password through
// configuracaoSecreta, which narrows the file to its owner).
ConfiguracaoZelp lerConfiguracaoZelp();

class DialetoZelp {
public:
    virtual ~DialetoZelp() = default;
    // The ODBC connection string of database `banco` (the IBGE code).
    virtual QString textoConexao(const ConfiguracaoZelp& c, const QString& banco) const = 0;
    // The command that lets a load write (`ligar`) or stops letting it
    // write the identity column of `tabela`; empty when the server needs none.
    virtual QString insercaoIdentidade(const QString& tabela, bool ligar) const;
};

// SQL Server through FreeTDS: its connection attributes and
// SET IDENTITY_INSERT around the loads of identity tables.
class DialetoSqlServerZelp : public DialetoZelp {
public:
    QString textoConexao(const ConfiguracaoZelp& c, const QString& banco) const override;
    QString insercaoIdentidade(const QString& tabela, bool ligar) const override;
};

} // namespace tavrin
