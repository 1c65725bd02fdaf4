#pragma once
// The creditor registry (TFrmFornecedor, table tbfornec): the list with its
// three searches, insertion and alteration with the CPF/CNPJ and PIS/PASEP
// checks, the delete together with the creditor's receipt row, the purge of
// creditors whose document is invalid, and the bulk update of creditor data
// from an Excel workbook. A person's document is stored as "000" + CPF, a
// company's as its CNPJ; both always 14 characters.
//
//   CadastroFornecedor c(*TdmFornec::criar());  c.abrir();
//   c.incluir(); c.definir("NOME", "JOSE"); c.definirDocumento("52998224725"); c.gravar();
#include "db/Dataset.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace tavrin {

// The captions of the creditor's name and document as the window shows them
// (a refused save names them).
inline const QString kRotuloNomeCredor = QStringLiteral("Nome*");
inline const QString kRotuloDocumentoCredor = QStringLiteral("CPF/CNPJ*");
inline const QString kRotuloTipoCredor = QStringLiteral("Tipo do Credor *");
inline const QString kRotuloCepCredor = QStringLiteral("CEP");
// A CEP typed in part ("123" of "ab123", the letters refused by the mask).
inline const QString kMsgCepIncompleto = QStringLiteral("O CEP tem 8 dígitos: digite-o inteiro ou deixe-o em branco.");

class TdmFornec;

inline const QString kMsgCnpjInvalidoFornecedor = QStringLiteral("Numéro do CNPJ inválido!");
inline const QString kMsgCpfInvalidoFornecedor = QStringLiteral("Numéro do CPF inválido!");
inline const QString kMsgPisInvalido = QStringLiteral("Número do PIS/PASEP Inválido...");
inline const QString kMsgPisCadastrado = QStringLiteral("Esse PISPASEP já está cadastrado para: ");
inline const QString kMsgDocumentoCadastrado = QStringLiteral("Esse Documento já está cadastrado!");
inline const QString kMsgErroGravacaoAlteracao = QStringLiteral("Erro na Gravação");
inline const QString kMsgErroGravacaoInclusao = QStringLiteral("Erro na Gravação! Verifique as informações digitadas!");
inline const QString kMsgFornecedorReferenciado =
    QStringLiteral("Não foi possivel excluir este Fornecedor, foi encontrada referência para ele no Sistema.");
inline const QString kMsgConcluido = QStringLiteral("Concluído");
inline const QString kMsgAtualizarContinuar =
    QStringLiteral("O sistema irá atualizar as informações cadastrais dos fornecedores conforme os dados selecionados. "
                   "\rDeseja continuar?");
inline const QString kMsgSelecionePlanilha =
    QStringLiteral("Selecione a Planilha EXCEL que contém as informações desejadas.");
inline const QString kMsgDadosAtualizados = QStringLiteral("Dados atualizados conforme as especificações!");
inline const QString kMsgErroAtualizarDados = QStringLiteral("Ocorreu um erro ao tentar atualizar os dados.");

// The fields the workbook columns B to G may fill.
inline const QStringList kCamposAtualizaveis = {QStringLiteral("NOME"),  QStringLiteral("CTPS"),
                                                QStringLiteral("SERIE"), QStringLiteral("PISPASEP"),
                                                QStringLiteral("CBO"),   QStringLiteral("CATEGORIA")};

// The check digits of a stored document (CPFCNPJ, 14 characters): a
// person's (TIPOCREDOR "1") is "000" + CPF, a company's its CNPJ. The
// window's message when they fail, or nothing.
std::optional<QString> falhaDocumentoCredor(const QString& cpfcnpj, const QString& tipoCredor);

// The creditor code the registry saved last: the commitment and cash forms
// locate it after the registry closes.
int& CodigoFornecedorGravado();

// "00052998224725" -> "529.982.247-25"; "11222333000181" -> "11.222.333/0001-81".
QString documentoFormatado(const QString& cpfcnpj, const QString& tipoCredor);

// The stored document (CPFCNPJ, trimmed) of a creditor code; "" when none.
QString documentoDoFornecedor(db::Database& banco, int codigo);
// The name of the creditor with a document, as stored; "" when none.
QString nomeDoFornecedor(db::Database& banco, const QString& cpfcnpj);

// Which workbook columns (B to G, index 0 to 5) to read, and into which field.
struct ColunasPlanilha {
    std::array<bool, 6> marcada{};
    std::array<QString, 6> campo;
};

struct ResultadoAtualizacao {
    int atualizadas = 0; // rows whose creditor was found and written
    int ignoradas = 0;   // rows whose CPF/CNPJ is not registered
    int recusados = 0;   // cells left out: PIS/PASEP, CBO or category not valid
};

class CadastroFornecedor {
public:
    enum class Modo { Lista = 0, Inclusao = 1, Alteracao = 2 };

    explicit CadastroFornecedor(TdmFornec& dm);
    ~CadastroFornecedor();

    db::Dataset& lista() const;    // cdsTBFornecAux
    db::Dataset& registro() const; // cdsTBFornec: the row being edited
    Modo modo() const { return modo_; }
    // Operators of level 6 ("Consulta") may search, list and print only.
    static bool podeModificar();

    void abrir();
    void buscarCnpj(const QString& digitos);
    void buscarNome(const QString& texto);
    void buscarCpf(const QString& digitos);
    void exibirTodos();

    bool incluir();
    bool alterar();                        // the list's current creditor
    void definirTipo(const QString& tipo); // "1" person, "2" company: the type rule
    void definir(const QString& coluna, const db::Value& v);
    QString texto(const QString& coluna) const;
    // The document box (digits, not bound to the column).
    void definirDocumento(const QString& digitos) { documento_ = digitos; }
    QString documento() const { return documento_; }
    bool documentoHabilitado() const { return modo_ == Modo::Inclusao; }
    // Leaving the document box; true when it passed.
    bool verificarDocumento();
    // Leaving the PIS/PASEP box.
    void sairPis();
    bool gravar();
    // The column of the field a refused save named ("NOME", "CPFCNPJ"; ""
    // when the last save was not refused for a field).
    const QString& campoRecusado() const { return campoRecusado_; }
    void cancelar();
    // The list's current creditor, unless a commitment, resto a pagar, cash
    // movement, procurement participant, contract, amendment or debt still
    // names it.
    bool excluir();

    // "Deletar CPF/CNPJ Invalidos": the number of creditors deleted (those
    // still named, as above, stay).
    int deletarInvalidos();
    // "&Atualizar" of the update tab, after its question and the file choice.
    // Nothing is written unless the whole workbook is read and saved.
    std::optional<ResultadoAtualizacao> atualizarPlanilha(const QString& caminho, const ColunasPlanilha& colunas,
                                                          bool primeiraLinhaCabecalho,
                                                          const std::function<void(int, int)>& progresso = {});
    // The whole "&Atualizar": question, file dialog, update and message.
    void atualizarDadosCadastrais(const ColunasPlanilha& colunas, bool primeiraLinhaCabecalho,
                                  const std::function<void(int, int)>& progresso = {});

private:
    bool verificarDocumentoCadastrado();
    // The PIS/PASEP check of its box and of the save: the message, "" when it passes.
    QString erroPis() const;
    // The row as the window holds it, with `documento` as its CPFCNPJ: what
    // the table's save rules judge.
    db::Params linhaRegras(const QString& documento) const;
    void reabrirLista(const QString& sql, const db::Params& p = {});
    void voltarLista(int codigo);

    TdmFornec& dm_;
    Modo modo_ = Modo::Lista;
    int codigoLembrado_ = 0;
    QString documento_, documentoLembrado_, pisLembrado_;
    bool documentoOk_ = false;
    QString campoRecusado_;
};

} // namespace tavrin
