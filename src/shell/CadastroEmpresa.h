#pragma once
// The logic of TFrmCad_Empresa: the managing units of the year database
// (tbEmpresa), their checks on save, the daily-decree option that applies to
// every unit, and the two protected control dates of the current unit
// (processing date and date sent to the audit court).
//
//   CadastroEmpresa e(BancoAno());  e.abrir();
//   e.incluir(); ...fields typed through the binder...; e.gravar(opcoes);
#include "core/Mensagens.h"
#include "db/Dataset.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgDadosInvalidosGravacao = QStringLiteral("Dados inválidos para gravação.");
inline const QString kMsgUnidadeGestoraDuplicada = QStringLiteral(
    "O Código da Unidade Gestora %1 já é de outra unidade gestora deste exercício. Informe outro código.");
inline const QString kMsgCnpjUnidadeDuplicado =
    QStringLiteral("O C.N.P.J. %1 já é de outra unidade gestora deste exercício. Informe outro C.N.P.J.");
inline const QString kMsgConfirmaGravacaoArquivo = QStringLiteral("Confirma a gravação deste Arquivo?");
inline const QString kMsgCpfInvalido = QStringLiteral("Número do CPF Inválido...");
inline const QString kMsgCnpjInvalido = QStringLiteral("Número do CNPJ Inválido...");
inline const QString kMsgUGReferenciada =
    QStringLiteral("Não foi possível excluir esta Unidade Gestora, pois existe referência para ela no sistema!");
inline const QString kMsgAcessoNaoAutorizado = QStringLiteral("Acesso não autorizado!");
inline const QString kMsgSenhaInvalidaContador = QStringLiteral("Senha inválida!");
inline const QString kMsgDataInvalida = QStringLiteral("Data inválida.");
inline const QString kMsgDataAtualizada = QStringLiteral("Data atualizada com sucesso!");
inline const QString kMsgDataEnvioAtualizada = QStringLiteral("Data de envio atualizada com sucesso!");

// The Poder/Orgão list; MSC_PO keeps the first five characters of the item.
inline const QStringList kPoderesOrgao = {QStringLiteral("10131 -  Poder Executivo - Prefeitura Municipal"),
                                          QStringLiteral("10132  - Poder Executivo - RPPS Municipal"),
                                          QStringLiteral("20231 -  Poder Legislativo - Câmara Municipal")};

// The four check options of the data tab.
struct OpcoesEmpresa {
    bool controlarEmpenho = false; // CONTROLE_EMPENHO 'S'/'N'
    bool optanteSimples = false;   // OPSIMPLES '1'/'2'
    bool bloquearSaldo = false;    // BLOQUEARSALDO 'S'/'N'
    bool decretoDiario = false;    // DECRETO_DIARIO of every unit
};

// Which of the checks the operator may change.
struct ChecksHabilitados {
    bool controlar = false, simples = false, bloquear = false, decreto = false;
};

// The message for a CPF (CPFRESP, CPF_GESTOR; 11 characters) or a CNPJ
// (CNPJ, CNPJRESP; 14 characters) that fails its check digits when the
// operator leaves the field; nullopt when it passes or is not complete.
std::optional<QString> problemaDocumento(const QString& campo, const QString& valor);

class CadastroEmpresa {
public:
    enum class Modo { Lista, Inclusao, Alteracao };
    enum class Data { Processamento, EnvioTCE };

    explicit CadastroEmpresa(db::Database& banco);
    ~CadastroEmpresa();

    db::Dataset& empresas() { return empresas_; }
    Modo modo() const { return modo_; }

    // Opens the list on the current managing unit.
    void abrir();
    bool existeUnidadeExecutiva() const { return executiva_; }
    void incluir();
    void alterar();
    ChecksHabilitados checksHabilitados() const;
    OpcoesEmpresa opcoesDaLinha() const;
    // Checks, asks, writes the unit and the daily-decree option in one
    // transaction and refreshes the working context; false when refused
    // (the row stays in edit).
    bool gravar(const OpcoesEmpresa& opcoes);
    void cancelar();
    bool excluir();
    // The date changes of the current unit for access level 1 with the
    // accountant's authorisation.
    bool alterarData(Data qual);
    // True when the row passes the save checks.
    bool dadosValidos() const;
    // The caption of the first field the save checks refuse (empty when
    // none): the refusal names it.
    QString campoInvalido() const;

private:
    db::Database& banco_;
    db::Dataset empresas_;
    Modo modo_ = Modo::Lista;
    bool executiva_ = false;
};

} // namespace tavrin
