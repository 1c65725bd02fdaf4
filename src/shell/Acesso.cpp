/*
 * Manages the access database, which holds the operators, the work units, the years enabled for
 * each unit and the grants between operators and units. conectar opens it, the Atualizar methods
 * probe an older layout and alter what is missing, conferir checks a password, and the queries
 * after it list the units and years granted to a CPF. These methods share the connection banco_,
 * so conectar comes first. The layout updates come before a login, because conferir selects
 * columns they add.
 */
#include "shell/Acesso.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Script.h"
#include "shell/Bancos.h"
#include "shell/Senha.h"

#include <QDir>
#include <functional>
#include <utility>

namespace tavrin {

QString IdDuasCasas(int id)
{
    return QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0'));
}

QString LinhaUnidade(const UnidadeTrabalho& u, bool terminalService)
{
    // Unit 7 with code 012 and name CENTRO gives 07.012-CENTRO on a terminal service and
    // 012-CENTRO elsewhere.
    const QString base = u.codigo + u'-' + u.prefeitura;
    return terminalService ? IdDuasCasas(u.id) + u'.' + base : base;
}

namespace {

// Needs the query on a row and selecting the six columns read here. CAMINHO gets its final
// separator at this point, so file names can be appended to it directly.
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

// ACESSO.CAMINHO of a new access database.
constexpr int kLarguraCaminhoUnidade = 255;

// Both the select list of the login and the probe of the layout: a column missing from OPERACAO
// makes a select of this list fail, which is how the updates notice it.
const QString kColunasOperador =
    QStringLiteral("USUARIO, ACESSO, CPF, NOME, PERMISSAO, SENHA, EMAIL, GRUPO_TRAB_ESPECIFICO");

} // namespace

// The program folder is tried first. When that fails, the server folder is read from
// pathServidor.ini into the shared context and the database is opened there; an error of this
// second attempt goes to the caller.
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

// Opening the select is the whole test: it succeeds on an empty table too, because what counts is
// that the table and columns exist. Any database error answers false, not just a missing column.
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
    // CPF has to exist before its UNIQUE constraint. The probe also fails when just
    // GRUPO_TRAB_ESPECIFICO is missing; these statements then run again and their errors are
    // passed over.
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

// Goes after AtualizarTabelaOperacao, which uses the same probe: while CPF or EMAIL is missing,
// the probe fails even with GRUPO_TRAB_ESPECIFICO in place, the ALTER then fails on the existing
// column, and the answer is false.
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
    // An error here goes to the caller: conferir selects SENHA_HASH, so no login could work
    // without the column.
    banco_.executeRaw(QStringLiteral("ALTER TABLE OPERACAO ADD SENHA_HASH VARCHAR(128)"));
}

namespace {

// What the system tables say about the access database's layout, so that a
// conversion stopped half-way resumes where it stopped at the next login.
bool temColuna(db::Database& b, const char* tabela, const char* coluna)
{
    // Firebird keeps unquoted names in upper case in its system tables, so the names passed to
    // these helpers must be in upper case; a lower-case one would count 0, as if the item were
    // absent.
    return b.value(QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :t "
                                  "and RDB$FIELD_NAME = :c"),
                   {{"t", tabela}, {"c", coluna}})
               .asInt() > 0;
}

bool colunaNaoNula(db::Database& b, const char* tabela, const char* coluna)
{
    // NOT NULL may sit on the column or on its domain: coalesce takes the column's flag first,
    // then the domain's, then 0 for neither.
    return b.value(QStringLiteral("select count(*) from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
                                  "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = :t "
                                  "and rf.RDB$FIELD_NAME = :c and coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) = 1"),
                   {{"t", tabela}, {"c", coluna}})
               .asInt() > 0;
}

bool temTabela(db::Database& b, const char* tabela)
{
    return b.value(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :t"), {{"t", tabela}})
               .asInt() > 0;
}

bool temRestricao(db::Database& b, const char* nome)
{
    return b.value(QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = :n"),
                   {{"n", nome}})
               .asInt() > 0;
}

// The key exists and takes this column among its own.
bool restricaoSobre(db::Database& b, const char* nome, const char* coluna)
{
    // The name alone does not tell the old key from the new one, as PK_ACESSO is dropped and added
    // again under the same name. The segments of its index show which columns it covers.
    return b.value(QStringLiteral("select count(*) from RDB$RELATION_CONSTRAINTS rc join RDB$INDEX_SEGMENTS s "
                                  "on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME where rc.RDB$CONSTRAINT_NAME = :n "
                                  "and s.RDB$FIELD_NAME = :c"),
                   {{"n", nome}, {"c", coluna}})
               .asInt() > 0;
}

} // namespace

void ModuloAcesso::AtualizarLarguraCaminho()
{
    const int largura =
        banco_
            .value(QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
                                  "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = 'ACESSO' "
                                  "and rf.RDB$FIELD_NAME = 'CAMINHO'"))
            .asInt();
    // The column is widened but not narrowed: a width of 100 becomes 255, while 255 or more
    // returns here.
    if (largura >= kLarguraCaminhoUnidade)
        return;
    try {
        banco_.executeRaw(
            QStringLiteral("ALTER TABLE ACESSO ALTER CAMINHO TYPE VARCHAR(%1)").arg(kLarguraCaminhoUnidade));
    } catch (const db::DbError&) {
        // Another workstation holding the table keeps it as it is until a
        // later login: the units already saved fit either way.
    }
}

bool ModuloAcesso::AtualizarTabelasAcesso()
{
    // Current when the last key of the conversion is in place: a table of
    // grants left without its keys by a stopped conversion is not current.
    if (datasetAbre(QStringLiteral("select first 1 ENTIDADE, CPF_OPERADOR from ACESSO_OPERADOR")) &&
        temRestricao(banco_, "FK_ACESSO_OPERADOR_OPERADOR"))
        return true;
    // The order of the steps carries the data over. ID is filled before it becomes NOT NULL and
    // the key; ENTIDADE is copied to ID_ENTIDADE before it is dropped; years of units that do not
    // exist are deleted before the foreign key that would reject them; and OPERACAO gets its
    // unique CPF before the grants refer to it.
    db::Database& b = banco_;
    // Each statement with the test of its work already being done (none: the
    // statement may run again). Firebird 3 does not let system tables be
    // written: the NOT NULL flags are set through ALTER TABLE instead.
    const std::pair<const char*, std::function<bool()>> passos[] = {
        {"ALTER TABLE ACESSO ADD ID INTEGER", [&] { return temColuna(b, "ACESSO", "ID"); }},
        {"update acesso a set a.id = (select codigo from acesso where codigo = a.codigo)",
         [&] { return restricaoSobre(b, "PK_ACESSO", "ID"); }},
        {"update acesso set estado = 'PARAÍBA' where estado is null", nullptr},
        {"ALTER TABLE ACESSO ALTER ID SET NOT NULL", [&] { return colunaNaoNula(b, "ACESSO", "ID"); }},
        {"ALTER TABLE ACESSO DROP CONSTRAINT PK_ACESSO",
         [&] { return !temRestricao(b, "PK_ACESSO") || restricaoSobre(b, "PK_ACESSO", "ID"); }},
        {"alter table ACESSO add constraint PK_ACESSO primary key (ID)", [&] { return temRestricao(b, "PK_ACESSO"); }},
        {"ALTER TABLE ACESSO ALTER ESTADO SET NOT NULL", [&] { return colunaNaoNula(b, "ACESSO", "ESTADO"); }},
        {"ALTER TABLE ACESSOANO ADD ID_ENTIDADE INTEGER", [&] { return temColuna(b, "ACESSOANO", "ID_ENTIDADE"); }},
        {"update acessoano a set a.id_entidade = (select entidade from acessoano where ano||entidade = "
         "a.ano||a.entidade) ",
         [&] { return !temColuna(b, "ACESSOANO", "ENTIDADE"); }},
        {"ALTER TABLE ACESSOANO DROP CONSTRAINT PK_ACESSOANO",
         [&] { return !temRestricao(b, "PK_ACESSOANO") || restricaoSobre(b, "PK_ACESSOANO", "ID_ENTIDADE"); }},
        {"ALTER TABLE ACESSOANO ALTER ID_ENTIDADE SET NOT NULL",
         [&] { return colunaNaoNula(b, "ACESSOANO", "ID_ENTIDADE"); }},
        {"ALTER TABLE ACESSOANO DROP ENTIDADE", [&] { return !temColuna(b, "ACESSOANO", "ENTIDADE"); }},
        {"alter table ACESSOANO add constraint PK_ACESSOANO primary key (ANO,ID_ENTIDADE)",
         [&] { return temRestricao(b, "PK_ACESSOANO"); }},
        {"delete from acessoano where id_entidade not in (select id from acesso)", nullptr},
        {"alter table ACESSOANO add constraint FK_ACESSOANO_ACESSO foreign key (ID_ENTIDADE) references ACESSO(ID)",
         [&] { return temRestricao(b, "FK_ACESSOANO_ACESSO"); }},
        {"CREATE TABLE ACESSO_OPERADOR (ENTIDADE INTEGER NOT NULL, CPF_OPERADOR VARCHAR(11) NOT NULL)",
         [&] { return temTabela(b, "ACESSO_OPERADOR"); }},
        {"ALTER TABLE ACESSO_OPERADOR ADD CONSTRAINT PK_ACESSO_OPERADOR PRIMARY KEY (ENTIDADE, CPF_OPERADOR)",
         [&] { return temRestricao(b, "PK_ACESSO_OPERADOR"); }},
        {"ALTER TABLE ACESSO_OPERADOR ADD CONSTRAINT FK_ACESSO_OPERADOR_ACESSO FOREIGN KEY (ENTIDADE) REFERENCES "
         "ACESSO (ID)",
         [&] { return temRestricao(b, "FK_ACESSO_OPERADOR_ACESSO"); }},
        // The operators' key the grants point at: its first try, among the
        // operator changes, passes over a repeated CPF; once mended, it is
        // added here.
        {"ALTER TABLE OPERACAO ADD CONSTRAINT UNQ1_OPERACAO_CPF UNIQUE (CPF)",
         [&] { return temRestricao(b, "UNQ1_OPERACAO_CPF"); }},
        {"ALTER TABLE ACESSO_OPERADOR ADD CONSTRAINT FK_ACESSO_OPERADOR_OPERADOR FOREIGN KEY (CPF_OPERADOR) "
         "REFERENCES OPERACAO (CPF)",
         nullptr},
    };
    try {
        // Each test runs right before its own statement and so sees what earlier steps did. With
        // PK_ACESSO on the old column, the drop runs, and the add then finds no key and runs too;
        // with it already on ID, both are skipped. The text is read as UTF-8 because one statement
        // holds an accented name.
        for (const auto& [sql, feito] : passos)
            if (!feito || !feito())
                banco_.executeRaw(QString::fromUtf8(sql));
        // Every operator with a CPF may open every work unit.
        banco_.atomically([&](db::Transaction& t) {
            // Reads and inserts share one transaction, so the grants go in together or not at all.
            db::Query ops(banco_, &t);
            ops.setSql(QStringLiteral("select CPF from OPERACAO where CPF is not null and CPF <> ''"));
            ops.open();
            db::Query unidades(banco_, &t);
            unidades.setSql(QStringLiteral("select ID from ACESSO"));
            unidades.open();
            // `unidades` is opened once and rewound for each operator: 2 operators and 3 units
            // give 6 grants.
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

// `coluna` is joined to the SQL text, since a column name cannot be bound: callers must pass a
// literal, as both do here, while key and password are bound. If the key matches several
// operators, the first by NOME whose password agrees is returned. An unknown key and a wrong
// password both give nullopt.
std::optional<Operador> ModuloAcesso::conferir(const QString& coluna, const QString& chave, const QString& senha)
{
    db::Query q(banco_);
    q.setSql(QStringLiteral("select ") + kColunasOperador + QStringLiteral(", SENHA_HASH from OPERACAO where ") +
             coluna + QStringLiteral(" = :chave order by NOME"));
    q.bind("chave", chave);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString hash = q.field("SENHA_HASH").asString();
        // Once a hash exists it alone decides: a mismatch moves on to the next row without looking
        // at SENHA.
        if (!hash.isEmpty()) {
            if (ConferirHashSenha(hash, senha))
                return lerOperador(q);
            continue;
        }
        // A password from an older installation, still in the clear: checked
        // once as typed, then replaced by its hash.
        const QString antiga = q.field("SENHA").asString();
        // An empty SENHA does not count as a password, so an operator with neither hash nor
        // password cannot enter with a blank one.
        if (!antiga.isEmpty() && antiga == senha) {
            // Emptying SENHA in the same statement that stores the hash means a row is not left
            // with both. Testing SENHA as well as the key keeps other operators under that key
            // unchanged unless their password is the same.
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
    // CPF is VARCHAR(11), so a longer text matches no one and is turned away before the query.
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
    // Using exists instead of joins lists a unit once however many rows match it. The unit has to
    // be enabled for the year and also granted to the CPF.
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

// Looks up by ID alone; the year and the grant are tested by unidadesDoAno and anoHabilitado.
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
    // The id goes with the text, so a chosen line leads to its unit without being parsed; its form
    // changes with terminalService.
    for (const UnidadeTrabalho& u : unidadesDoAno(ano, cpf))
        itens << ItemUnidade{LinhaUnidade(u, terminalService), u.id};
    return itens;
}

QString ModuloAcesso::anoMaisRecente(const QString& cpf, const QString& maximo)
{
    // `maximo` keeps out years enabled ahead: with 2019, 2020 and 2022 granted and a maximum of
    // 2021, the answer is 2020.
    return banco_
        .value(QStringLiteral("select max(N.ANO) from ACESSOANO N join ACESSO_OPERADOR O on O.ENTIDADE = "
                              "N.ID_ENTIDADE where O.CPF_OPERADOR = :cpf and N.ANO <= :maximo"),
               {{"cpf", cpf}, {"maximo", maximo}})
        .asString()
        .trimmed();
}

bool ModuloAcesso::anoHabilitado(const QString& ano, int idUnidade, const QString& cpf)
{
    // The same two conditions as unidadesDoAno, for a single unit: the join counts a row when both
    // the year and the grant exist.
    const db::Value v = banco_.value(
        QStringLiteral("select count(*) from ACESSOANO N join ACESSO_OPERADOR O on O.ENTIDADE = N.ID_ENTIDADE "
                       "where N.ANO = :ano and N.ID_ENTIDADE = :id and O.CPF_OPERADOR = :cpf"),
        {{"ano", ano}, {"id", idUnidade}, {"cpf", cpf}});
    return v.asInteger() > 0;
}

void ModuloAcesso::criarBanco(db::Database& banco, const QString& caminho)
{
    // Works on the database passed in and leaves banco_ alone. The file has to be created before
    // the script can build the tables in it, and no error is caught here.
    banco.create(caminho, 8192);
    db::runScriptFile(banco, PastaSql() + QStringLiteral("acesso/01_acesso.sql"));
}

} // namespace tavrin
