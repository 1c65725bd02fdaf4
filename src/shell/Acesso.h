#pragma once
// The access database DBACESSO.FDB: connecting it (beside the program or in
// the server folder of Config/pathServidor.ini), bringing older layouts up to
// date, checking an operator's CPF and password and listing the work units
// that an operator may open in a year.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

struct Operador {
    QString usuario;
    int acesso = 0;
    QString cpf;
    QString nome;
    int permissao = 0;
    QString email;
    QString gruposTrabalho;
};

struct UnidadeTrabalho {
    int id = 0;
    QString codigo;
    QString prefeitura;
    QString caminho; // data folder, with a final '/'
    QString municipio;
    QString estado;
};

// "CODIGO-PREFEITURA", or "ID.CODIGO-PREFEITURA" in terminal-service mode.
QString LinhaUnidade(const UnidadeTrabalho& u, bool terminalService);

// A line of the unit list and the unit it stands for (ACESSO.ID): the list
// keeps the ID beside the text, never reading it back from the text.
struct ItemUnidade {
    QString linha;
    int id = 0;
    friend bool operator==(const ItemUnidade&, const ItemUnidade&) = default;
};
// ACESSO.ID shown with two digits.
QString IdDuasCasas(int id);

class ModuloAcesso {
public:
    explicit ModuloAcesso(db::Database& banco) : banco_(banco) {}

    // Connects ServidorBanco + ":" + program folder + "DBACESSO.FDB", then the
    // folder of Config/pathServidor.ini when one is configured (never the
    // process's current folder). Throws db::DbError when neither opens.
    void conectar();
    void desconectar();

    // Upgrades of older access databases, run by the login after connecting.
    void AtualizarTabelaOperacao();
    bool AtualizarGrupoTrabalhoOperador();
    bool AtualizarTabelasAcesso();
    // Adds the password-hash column to databases made before it existed.
    void AtualizarSenhaHash();
    // Widens the units' data folder (ACESSO.CAMINHO) of databases made when
    // it held 40 characters to the width of a new database, so that a unit
    // saved on either keeps its whole folder.
    void AtualizarLarguraCaminho();

    // The operator with this CPF and password. A row still holding a clear
    // password from an older installation is verified once and moved to the
    // hash.
    std::optional<Operador> autenticar(const QString& cpf, const QString& senha);
    // The operator entering by user name (USUARIO) and password.
    std::optional<Operador> autenticarPorUsuario(const QString& usuario, const QString& senha);

    // Units enabled in ACESSOANO for the year and in ACESSO_OPERADOR for the
    // operator, in ID, CODIGO order.
    QList<UnidadeTrabalho> unidadesDoAno(const QString& ano, const QString& cpf);
    std::optional<UnidadeTrabalho> unidade(int id);
    // True when the unit takes part in the year and the operator may open it.
    bool anoHabilitado(const QString& ano, int idUnidade, const QString& cpf);
    // The unit list for the year and operator.
    QList<ItemUnidade> itensDoAno(const QString& ano, const QString& cpf, bool terminalService);
    // The latest year, up to `maximo`, of the units the operator may open
    // (empty when there is none): the year the login proposes.
    QString anoMaisRecente(const QString& cpf, const QString& maximo);

    // Creates an empty access database at `caminho` with the current layout.
    static void criarBanco(db::Database& banco, const QString& caminho);

private:
    bool datasetAbre(const QString& sql);
    std::optional<Operador> conferir(const QString& coluna, const QString& chave, const QString& senha);

    db::Database& banco_;
};

} // namespace tavrin
