#include "exports/zelp/DialetoZelp.h"

#include "core/ConfigFiles.h"
#include "db/OdbcConnection.h"

namespace tavrin {

ConfiguracaoZelp lerConfiguracaoZelp()
{
    ConfiguracaoZelp c;
    c.driver = configuracao(kChaveDriverZelp, c.driver).trimmed();
    c.servidor = configuracao(kChaveServidorZelp).trimmed();
    bool ok = false;
    const int porta = configuracao(kChavePortaZelp).trimmed().toInt(&ok);
    if (ok && porta > 0)
        c.porta = porta;
    c.usuario = configuracao(kChaveUsuarioZelp, c.usuario).trimmed();
    c.senha = configuracaoSecreta(kChaveSenhaZelp, c.senha);
    return c;
}

QString DialetoZelp::insercaoIdentidade(const QString&, bool) const
{
    return {};
}

QString DialetoSqlServerZelp::textoConexao(const ConfiguracaoZelp& c, const QString& banco) const
{
    using db::OdbcConnection;
    return OdbcConnection::attribute(QStringLiteral("DRIVER"), c.driver) +
           OdbcConnection::attribute(QStringLiteral("SERVER"), c.servidor) +
           OdbcConnection::attribute(QStringLiteral("PORT"), QString::number(c.porta)) +
           OdbcConnection::attribute(QStringLiteral("DATABASE"), banco) +
           OdbcConnection::attribute(QStringLiteral("UID"), c.usuario) +
           OdbcConnection::attribute(QStringLiteral("PWD"), c.senha) +
           // SQL Server 2008 and later; names and texts travel as Unicode.
           OdbcConnection::attribute(QStringLiteral("TDS_Version"), QStringLiteral("7.3")) +
           OdbcConnection::attribute(QStringLiteral("ClientCharset"), QStringLiteral("UTF-8"));
}

QString DialetoSqlServerZelp::insercaoIdentidade(const QString& tabela, bool ligar) const
{
    return QStringLiteral("SET IDENTITY_INSERT ") + tabela + (ligar ? QStringLiteral(" ON") : QStringLiteral(" OFF"));
}

} // namespace tavrin
