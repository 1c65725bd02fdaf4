#pragma once
// Winning participants of a procurement (TBLiciFornec), their contracts
// (TBCONTRATO) and the contracts' amendments (tbAditivoLici): the rules of
// TFrmCadParticipanteLicitacao, TFrmInfomarValor and TFrmCadAditivoLicitacao.
// A participant row keeps the sum of its contracts and its latest validity
// date; the sum of a procurement's contracts may not pass its valor licitado.
#include "registries/CadastroLicitacao.h"

namespace tavrin {

inline const QString kMsgSomaSuperaLicitado =
    QStringLiteral("A soma dos valores contratados para esta licitação supera o valor licitado!");
inline const QString kMsgInformeVigencia = QStringLiteral("Informe a data de de vigência do contrato!");
inline const QString kMsgContratoDozeDigitos = QStringLiteral("O Número do contrato deve conter 12 dígitos!");
inline const QString kMsgErroGravarRegistro = QStringLiteral("Ocorreu um erro ao gravar este registro!");
inline const QString kMsgConfirmaDelecaoFornecedor =
    QStringLiteral("Confirma a Deleção deste Fornecedor para esta Licitação?");
inline const QString kMsgParticipanteReferenciado = QStringLiteral(
    "Não foi possível excluir este Fornecedor da Licitação, pois existe referência para este registro no sistema!");
inline const QString kMsgPreenchaAditivo = QStringLiteral("Preencha as informações corretamente!");
inline const QString kMsgConfirmaGravacaoAditivo = QStringLiteral("Confirma a Gravação deste Aditivo?");
inline const QString kMsgAditivoJaCadastrado = QStringLiteral("Aditivo já cadastrado no sistema!");
inline const QString kMsgConfirmaDelecaoAditivo = QStringLiteral("Confirma a Deleção deste aditivo de Licitação?");
// The captions of the amendment's fields; a refused save names them.
inline const QString kRotuloNumeroAditivo = QStringLiteral("Número do Aditivo");
inline const QString kRotuloDataAditivo = QStringLiteral("Data Vigência Aditivo");
inline const QString kMsgAditivoSemVigencia = QStringLiteral("É necessário informa a data de vigência do contrato.");

// The windows' lists, bound to the selected bidding (:numero, :tipo, :ug):
// its participants with their contracts, by name, and one participant's
// (:fornecedor) addenda, newest first.
inline const QString kSqlParticipantesLicitacao = QStringLiteral(R"(
select f.CODIGO, f.CPFCNPJ, f.NOME, c.NUMERO, c.VALOR from TBFORNEC f, TBCONTRATO c
 where c.FORNECEDOR = f.CPFCNPJ and c.LICITACAO = :numero and c.TIPOLICI = :tipo and c.UND_GESTORA = :ug
 order by f.NOME)");
// The participants' list under the titles of the creditor and contract
// tables ("Nº Contrato", "R$ Valor"); again after every reopening.
void rotularParticipantes(db::Dataset& lista);
// The amendments' list under the amendment table's titles ("Data da
// Vigência", "Valor R$"); again after every reload.
void rotularAditivos(db::Dataset& lista);
inline const QString kSqlAditivosParticipante = QStringLiteral(R"(
select * from TBADITIVOLICI
 where FORNECEDOR = :fornecedor and LICITACAO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug
 order by DATA desc)");

// The contract of the value dialog.
struct ContratoLicitacao {
    QString NUMERO; // twelve characters
    QDate DATA;     // end of validity; invalid: not typed
    Currency VALOR;
    Currency VALOR_ANO_ANTERIOR; // of the participant row
};

// The cap: the value the contract may take so that the procurement's
// contracts (the participant sums of its managing unit) stay within the
// valor licitado; `valorAoAbrir` is the contract's value before this edit
// (zero for a new one). Shows the message when the value is cut.
Currency valorContratoPermitido(db::Database& banco, const LicitacaoSelecionada& lic, Currency valorAoAbrir,
                                Currency novoValor, bool* cortado = nullptr);

// "OK" of the value dialog: the cap (a cut value keeps the dialog open, with
// the value lowered), the validity date and the contract number.
bool confirmarValorContrato(db::Database& banco, const LicitacaoSelecionada& lic, Currency valorAoAbrir,
                            ContratoLicitacao& c);

// Adds a contract for a creditor (its CPFCNPJ): the participant row is
// created or grows by the contract's value and takes its validity date.
// Participant and contract are saved together or not at all.
bool incluirParticipante(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                         const ContratoLicitacao& c);

// The contract `numeroContrato` of the participant as the dialog left it.
std::optional<ContratoLicitacao> lerContrato(db::Database& banco, const LicitacaoSelecionada& lic,
                                             const QString& fornecedor, const QString& numeroContrato);

// Alters a contract: the participant's sum follows the new value, and its
// date moves forward only. False when participant or contract is missing.
bool alterarParticipante(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                         const QString& numeroContrato, const ContratoLicitacao& novo);

// Asks, then removes the contract and its value from the participant; the
// participant row goes when its value falls to exactly zero.
bool excluirParticipante(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                         const QString& numeroContrato);

struct AditivoLicitacao {
    QString NUMERO; // eight characters
    QDate DATA;
    Currency VALOR;
};

// "&Gravar" of the amendments form (mode 2 alters `numeroAnterior`).
bool gravarAditivo(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                   const AditivoLicitacao& a, ModoCadastro modo, const QString& numeroAnterior = {});
// "A&ditivos": a participant row without its contract's validity date
// (its DATA; rows brought by an import may lack it) opens no
// amendments: says so and answers false.
bool aditivosPermitidos(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor);

bool excluirAditivo(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                    const QString& numero);

} // namespace tavrin
