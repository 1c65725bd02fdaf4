#include "shell/Acesso.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Script.h"
#include "shell/Bancos.h"
#include "shell/Senha.h"

#include <QDir>

namespace tavrin {

QString IdDuasCasas(int id)
{
    return QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0'));
}

QString LinhaUnidade(const UnidadeTrabalho& u, bool terminalService)
{
    const QString base = u.codigo + u'-' + u.prefeitura;
    return terminalService ? IdDuasCasas(u.id) + u'.' + base : base;
}

namespace {

UnidadeTrabalho lerUnidade(const db::Query& q)
{
    UnidadeTrabalho u;
    u.id = q.field("ID").asInt();
    u.codigo = q.field("CODIGO").asString().trimmed();
    u.prefeitura = q.field("PREFEITURA").asString().trimmed();
    u.caminho = comBarraFinal(q.field("CAMINHO").asString().trimmed());
    u.municipio = q.field("MUNICIPIO").asString().trimmed();
    u.estado = q.field("ESTADO").asString().trimmed();
    return u;
}

Operador lerOperador(const db::Query& q)
{
    Operador o;
    o.usuario = q.field("USUARIO").asString().trimmed();
    o.acesso = q.field("ACESSO").asInt();
    o.cpf = q.field("CPF").asString().trimmed();
    o.nome = q.field("NOME").asString().trimmed();
    o.permissao = q.field("PERMISSAO").asInt();
    o.email = q.field("EMAIL").asString();
    o.gruposTrabalho = q.field("GRUPO_TRAB_ESPECIFICO").asString().trimmed();
    return o;
}

const QString kColunasOperador =
    QStringLiteral("USUARIO, ACESSO, CPF, NOME, PERMISSAO, SENHA, EMAIL, GRUPO_TRAB_ESPECIFICO");

} // namespace

void ModuloAcesso::conectar()
{
    banco_.disconnect();
    const QString servidor = ctx().ServidorBanco;
    try {
        banco_.connect(db::Database::connectionText(servidor, ctx().PastaPrograma + QStringLiteral("DBACESSO.FDB")));
    } catch (const db::DbError&) {
        ctx().PastaServidorAcesso = comBarraFinal(lerConfigServidor(QStringLiteral("pathServidor.ini")));
        // No server folder configured: the program folder was the only
        // place; a bare "DBACESSO.FDB" would open one of the current folder.
        if (ctx().PastaServidorAcesso.isEmpty())
            throw;
        banco_.connect(
            db::Database::connectionText(servidor, ctx().PastaServidorAcesso + QStringLiteral("DBACESSO.FDB")));
    }
}

void ModuloAcesso::desconectar()
{
    banco_.disconnect();
}

bool ModuloAcesso::datasetAbre(const QString& sql)
{
    try {
        db::Query q(banco_);
        q.setSql(sql);
        q.open();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

void ModuloAcesso::AtualizarTabelaOperacao()
{
    if (datasetAbre(QStringLiteral("select first 1 ") + kColunasOperador + QStringLiteral(" from OPERACAO")))
        return;
    for (const char* sql : {"ALTER TABLE OPERACAO ADD CPF VARCHAR(11) ", "ALTER TABLE OPERACAO ADD EMAIL VARCHAR(150) ",
                            "ALTER TABLE OPERACAO ADD CONSTRAINT UNQ1_OPERACAO_CPF UNIQUE (CPF) ",
                            "alter table OPERACAO alter SENHA type varchar(11) "}) {
        try {
            banco_.executeRaw(QString::fromLatin1(sql));
        } catch (const db::DbError&) {
            // Each change may already be in place: go on with the next.
        }
    }
}

bool ModuloAcesso::AtualizarGrupoTrabalhoOperador()
{
    if (datasetAbre(QStringLiteral("select first 1 ") + kColunasOperador + QStringLiteral(" from OPERACAO")))
        return true;
    try {
        banco_.executeRaw(QStringLiteral("ALTER TABLE OPERACAO ADD GRUPO_TRAB_ESPECIFICO VARCHAR(20)"));
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

void ModuloAcesso::AtualizarSenhaHash()
{
    if (datasetAbre(QStringLiteral("select first 1 SENHA_HASH from OPERACAO")))
        return;
    banco_.executeRaw(QStringLiteral("ALTER TABLE OPERACAO ADD SENHA_HASH VARCHAR(128)"));
}

bool ModuloAcesso::AtualizarTabelasAcesso()
{
    if (datasetAbre(QStringLiteral("select first 1 ENTIDADE, CPF_OPERADOR from ACESSO_OPERADOR")))
        return true;
    // Firebird 3 does not let system tables be written: the NOT NULL flags
    // are set through ALTER TABLE instead.
    static const char* const passos[] = {
        "ALTER TABLE ACESSO ADD ID INTEGER",
        "update acesso a set a.id = (select codigo from acesso where codigo = a.codigo)",
        "update acesso set estado = 'PARAÍBA' where estado is null",
        "ALTER TABLE ACESSO ALTER ID SET NOT NULL",
        "ALTER TABLE ACESSO DROP CONSTRAINT PK_ACESSO",
        "alter table ACESSO add constraint PK_ACESSO primary key (ID)",
        "ALTER TABLE ACESSO ALTER ESTADO SET NOT NULL",
        "ALTER TABLE ACESSOANO ADD ID_ENTIDADE INTEGER",
        "update acessoano a set a.id_entidade = (select entidade from acessoano where ano||entidade = "
        "a.ano||a.entidade) ",
        "ALTER TABLE ACESSOANO DROP CONSTRAINT PK_ACESSOANO",
        "ALTER TABLE ACESSOANO ALTER ID_ENTIDADE SET NOT NULL",
        "ALTER TABLE ACESSOANO DROP ENTIDADE",
        "alter table ACESSOANO add constraint PK_ACESSOANO primary key (ANO,ID_ENTIDADE)",
        "delete from acessoano where id_entidade not in (select id from acesso)",
        "alter table ACESSOANO add constraint FK_ACESSOANO_ACESSO foreign key (ID_ENTIDADE) references ACESSO(ID)",
        "CREATE TABLE ACESSO_OPERADOR (ENTIDADE INTEGER NOT NULL, CPF_OPERADOR VARCHAR(11) NOT NULL)",
        "ALTER TABLE ACESSO_OPERADOR ADD CONSTRAINT PK_ACESSO_OPERADOR PRIMARY KEY (ENTIDADE, CPF_OPERADOR)",
        "ALTER TABLE ACESSO_OPERADOR ADD CONSTRAINT FK_ACESSO_OPERADOR_ACESSO FOREIGN KEY (ENTIDADE) REFERENCES ACESSO "
        "(ID)",
        "ALTER TABLE ACESSO_OPERADOR ADD CONSTRAINT FK_ACESSO_OPERADOR_OPERADOR FOREIGN KEY (CPF_OPERADOR) REFERENCES "
        "OPERACAO (CPF)",
    };
    try {
        for (const char* sql : passos)
            banco_.executeRaw(QString::fromUtf8(sql));
        // Every operator with a CPF may open every work unit.
        banco_.atomically([&](db::Transaction& t) {
            db::Query ops(banco_, &t);
            ops.setSql(QStringLiteral("select CPF from OPERACAO where CPF is not null and CPF <> ''"));
            ops.open();
            db::Query unidades(banco_, &t);
            unidades.setSql(QStringLiteral("select ID from ACESSO"));
            unidades.open();
            for (; !ops.eof(); ops.next())
                for (unidades.first(); !unidades.eof(); unidades.next())
                    banco_.execute(
                        QStringLiteral("insert into ACESSO_OPERADOR (ENTIDADE, CPF_OPERADOR) values (:id, :cpf)"),
                        {{"id", unidades.field("ID")}, {"cpf", ops.field("CPF")}}, &t);
        });
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

std::optional<Operador> ModuloAcesso::conferir(const QString& coluna, const QString& chave, const QString& senha)
{
    db::Query q(banco_);
    q.setSql(QStringLiteral("select ") + kColunasOperador + QStringLiteral(", SENHA_HASH from OPERACAO where ") +
             coluna + QStringLiteral(" = :chave order by NOME"));
    q.bind("chave", chave);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString hash = q.field("SENHA_HASH").asString();
        if (!hash.isEmpty()) {
            if (ConferirHashSenha(hash, senha))
                return lerOperador(q);
            continue;
        }
        // A password from an older installation, still in the clear: checked
        // once as typed, then replaced by its hash.
        const QString antiga = q.field("SENHA").asString();
        if (!antiga.isEmpty() && antiga == senha) {
            banco_.execute(QStringLiteral("update OPERACAO set SENHA_HASH = :hash, SENHA = '' where ") + coluna +
                               QStringLiteral(" = :chave and SENHA = :senha"),
                           {{"hash", GerarHashSenha(senha)}, {"chave", chave}, {"senha", senha}});
            return lerOperador(q);
        }
    }
    return std::nullopt;
}

std::optional<Operador> ModuloAcesso::autenticar(const QString& cpf, const QString& senha)
{
    if (cpf.isEmpty() || cpf.size() > 11)
        return std::nullopt;
    return conferir(QStringLiteral("CPF"), cpf, senha);
}

std::optional<Operador> ModuloAcesso::autenticarPorUsuario(const QString& usuario, const QString& senha)
{
    // USUARIO holds at most four characters: a longer text names no one.
    if (usuario.isEmpty() || usuario.size() > 4)
        return std::nullopt;
    return conferir(QStringLiteral("USUARIO"), usuario, senha);
}

QList<UnidadeTrabalho> ModuloAcesso::unidadesDoAno(const QString& ano, const QString& cpf)
{
    db::Query q(banco_);
    q.setSql(
        QStringLiteral("select A.ID, A.CODIGO, A.PREFEITURA, A.CAMINHO, A.MUNICIPIO, A.ESTADO from ACESSO A "
                       "where exists (select 1 from ACESSOANO N where N.ANO = :ano and N.ID_ENTIDADE = A.ID) "
                       "and exists (select 1 from ACESSO_OPERADOR O where O.ENTIDADE = A.ID and O.CPF_OPERADOR = :cpf) "
                       "order by A.ID, A.CODIGO"));
    q.bind("ano", ano).bind("cpf", cpf);
    q.open();
    QList<UnidadeTrabalho> out;
    for (; !q.eof(); q.next())
        out << lerUnidade(q);
    return out;
}

std::optional<UnidadeTrabalho> ModuloAcesso::unidade(int id)
{
    db::Query q(banco_);
    q.setSql(QStringLiteral("select ID, CODIGO, PREFEITURA, CAMINHO, MUNICIPIO, ESTADO from ACESSO where ID = :id"));
    q.bind("id", id);
    q.open();
    if (q.eof())
        return std::nullopt;
    return lerUnidade(q);
}

QList<ItemUnidade> ModuloAcesso::itensDoAno(const QString& ano, const QString& cpf, bool terminalService)
{
    QList<ItemUnidade> itens;
    for (const UnidadeTrabalho& u : unidadesDoAno(ano, cpf))
        itens << ItemUnidade{LinhaUnidade(u, terminalService), u.id};
    return itens;
}

QString ModuloAcesso::anoMaisRecente(const QString& cpf, const QString& maximo)
{
    return banco_
        .value(QStringLiteral("select max(N.ANO) from ACESSOANO N join ACESSO_OPERADOR O on O.ENTIDADE = "
                              "N.ID_ENTIDADE where O.CPF_OPERADOR = :cpf and N.ANO <= :maximo"),
               {{"cpf", cpf}, {"maximo", maximo}})
        .asString()
        .trimmed();
}

bool ModuloAcesso::anoHabilitado(const QString& ano, int idUnidade, const QString& cpf)
{
    const db::Value v = banco_.value(
        QStringLiteral("select count(*) from ACESSOANO N join ACESSO_OPERADOR O on O.ENTIDADE = N.ID_ENTIDADE "
                       "where N.ANO = :ano and N.ID_ENTIDADE = :id and O.CPF_OPERADOR = :cpf"),
        {{"ano", ano}, {"id", idUnidade}, {"cpf", cpf}});
    return v.asInteger() > 0;
}

void ModuloAcesso::criarBanco(db::Database& banco, const QString& caminho)
{
    banco.create(caminho, 8192);
    db::runScriptFile(banco, PastaSql() + QStringLiteral("acesso/01_acesso.sql"));
}

} // namespace tavrin
