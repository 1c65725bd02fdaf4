#pragma once
// The logic of the two administrator windows over the work units of the
// access database: TFrmCadUnidadeTrabalho (ACESSO; a new unit gets its data
// folder, backup folder and first year database, made as a first
// installation makes its own, and takes part in that year, open to the
// administrator who made it) and TFrmEntidadesParticipantesDoExercicio
// (which units take part in a year, ACESSOANO; it names the units ticked
// that the administrator may not open).
//
// Folder names are made only from checked parts: the numeric ID, a code of
// two letters or digits, a four-digit year and, in terminal-service mode, a
// client name of plain characters.
#include "db/Dataset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgConfirmaGravacaoUnidade = QStringLiteral("Confirma a Gravação Desta UNIDADE DE TRABALHO?");
inline const QString kMsgIdUnidadeCadastrado =
    QStringLiteral("Identificador (ID) da Unidade de Trabalho já cadastrada no Sistema...");
inline const QString kMsgCodigoUnidadeCadastrado = QStringLiteral("Código p/usuário já cadastrada no Sistema...");
inline const QString kMsgConfirmaDelecaoUnidade = QStringLiteral("Confirma a Deleção Desta UNIDADE DE TRABALHO?");
inline const QString kMsgUnidadeReferenciada =
    QStringLiteral("Não foi possivel excluir este ente, pois existe referencia para ele no sistema.");
inline const QString kMsgUnidadeNaoCadastrada = QStringLiteral("UNIDADE DE TRABALHO não Cadastrada no Sistema!");
inline const QString kMsgBancoUnidadeNaoCriado =
    QStringLiteral("A unidade foi gravada, mas não foi possível criar o banco de dados do exercício: ");
// The fields "&Grava" checks, in the window's order, as a refusal names them.
inline const QString kCampoCodigoUnidade = QStringLiteral("Código p/Usuário (2 letras ou dígitos)");
inline const QString kCampoPrefeituraUnidade = QStringLiteral("Unidade de Trabalho (mais de 4 caracteres)");
inline const QString kCampoCaminhoUnidade = QStringLiteral("Caminho");
inline const QString kCampoMunicipioUnidade = QStringLiteral("Município (mais de 3 caracteres)");
inline const QString kCampoAnoCriacao = QStringLiteral("Ano de Criação (de 2018 a 2021)");
inline const QString kCampoEstadoUnidade = QStringLiteral("Estado");
inline const QString kCampoIdUnidade = QStringLiteral("ID (de 1 a 99)");
inline const QString kCampoClienteTs = QStringLiteral("Cliente TS");
// Units taking part in a year that the administrator who ticked them may
// not open: the login does not list them to him.
inline const QString kMsgUnidadesSemAcesso =
    QStringLiteral("A entrada do sistema só lista uma unidade aos operadores que têm acesso a ela. Para que "
                   "liste %1 no exercício de %2, dê o acesso ao seu usuário em \"Cadastro de Senhas\" (\"Entes "
                   "que o operador tem acesso\").");
inline const QString kPrefeituraProposta = QStringLiteral("PREFEITURA MUNICIPAL DE ");
inline const QString kClienteTsProposto = QStringLiteral("Nome_do_Cliente");
// Captions of the standard message dialog.
inline const QString kCaptionDlgAviso = QStringLiteral("Aviso");
inline const QString kCaptionDlgErro = QStringLiteral("Erro");
inline const QString kCaptionDlgConfirmacao = QStringLiteral("Confirmação");

// The maintenance page of a work unit.
struct DadosUnidade {
    QString id;     // ACESSO.ID as typed
    QString codigo; // CODIGO, two characters
    QString prefeitura;
    QString caminho; // data folder, computed
    QString municipio;
    QString estado;
    QString anoCriacao; // year of the first year database (not stored)
    QString clienteTS;  // terminal-service client folder
};

class CadastroUnidades {
public:
    enum class Modo { Lista, Inclusao = 1, Alteracao = 2 };

    explicit CadastroUnidades(db::Database& acesso);
    ~CadastroUnidades();

    db::Dataset& unidades() { return unidades_; }
    Modo modo() const { return modo_; }

    // FormShow; false when the operator is not an administrator.
    bool abrir();
    DadosUnidade incluir();
    DadosUnidade alterar();
    void cancelar() { modo_ = Modo::Lista; }
    // Leaving "ID" (and, in terminal-service mode, the code or the client):
    // the code follows the ID and the data folder is computed again.
    void sairId(DadosUnidade& d) const;
    void recalcularCaminho(DadosUnidade& d) const;

    // "&Grava". True when the unit was written.
    bool gravar(const DadosUnidade& d);
    bool excluir();
    // "Localizar" by a two-digit code.
    bool localizar(const QString& codigo);

    // A name usable as one folder name: letters, digits, '_', '-', '.' and
    // blanks, not starting with '.'.
    static bool nomePastaValido(const QString& nome);

private:
    // The caption of the first field at fault; empty when all may be saved.
    QString campoInvalido(const DadosUnidade& d) const;
    void criarPastasEBanco(const DadosUnidade& d);

    db::Database& banco_;
    db::Dataset unidades_;
    Modo modo_ = Modo::Lista;
};

// The participating-entities window.
class EntidadesExercicio {
public:
    using Unidade = QPair<int, QString>; // ACESSO.ID, "ID-PREFEITURA"

    explicit EntidadesExercicio(db::Database& acesso);

    // The year list "2015" to "2025".
    static QStringList anos();
    // FormShow (false when not an administrator) and a change of year.
    bool abrir();
    void carregar(const QString& ano);
    const QString& ano() const { return ano_; }
    const QList<Unidade>& participantes() const { return participam_; }
    const QList<Unidade>& naoParticipantes() const { return naoParticipam_; }

    // "&Confirmar" with the units of the participating list. True when written.
    bool confirmar(const QString& ano, const QList<int>& participantes);

private:
    db::Database& banco_;
    QString ano_;
    QList<Unidade> participam_, naoParticipam_;
};

} // namespace tavrin
