#pragma once
// The lists of the commitment form: the commitments of the active
// competência in the work group's number block, and the creditors
// registered up to the competência, searched by name. Every typed text
// travels as a bound parameter.
#include "execution/Empenho.h"

namespace tavrin {

inline const QString kRotuloLoteMultiplo = QStringLiteral("Lote de Múltiplos");
inline const QString kDicaLoteMultiplo =
    QStringLiteral("Mostra apenas os empenhos gravados junto com o selecionado em Múltiplos Empenhos.");
inline const QString kMsgSemLoteMultiplo =
    QStringLiteral("O empenho selecionado não foi gravado em Múltiplos Empenhos.");

namespace db {
class Database;
class Dataset;
} // namespace db

// dmFinanceiro.cdsExibirEmp: NEMP, DATA, NOME, VALOR, DESCR (organ), ACAO,
// NDESP, FONTE, NUMEROLICI, TPLICI, HISTORICO, COMP_HISTORICO and the
// hidden LOTE_MULTIPLO. With `loteMultiplo`, the commitments of that
// multiple-commitment run (its first number) instead of the competência's,
// so that a run stopped half-way can be found again.
void abrirListaEmpenhos(db::Dataset& lista, const ContextoEmpenho& ctx, std::optional<int> loteMultiplo = std::nullopt);

// The list tab's "Consulta": the list with the creditor's name beginning
// with `nome` (ordered by name, the group's block kept), or the creditor's
// CPF/CNPJ beginning with `documento` (ordered by creditor, every group),
// or every commitment of the competência ("Selecionar todos", every group),
// or the list ordered by number ("Ordenar por Número").
struct ConsultaEmpenhos {
    enum class Tipo { Nome, Documento, Todos, PorNumero } tipo = Tipo::Nome;
    QString texto; // the name, or the CPF/CNPJ digits typed
    bool cpf = true;
};
void consultarEmpenhos(db::Dataset& lista, const ContextoEmpenho& ctx, const ConsultaEmpenhos& c);
inline const QString kMsgEmpenhoForaDaLista =
    QStringLiteral("Empenho não cadastrado no Sistema, ou não pertence a competência ativa.!");
// "Por Número": the list stands on the typed number; false (after the
// message) when the list lacks it.
bool localizarEmpenhoNaLista(db::Dataset& lista, const QString& numero);

// The creditor box's "Consulta" by number: the creditors whose CPF (stored
// "000" + 11 digits) or CNPJ begins with the digits typed.
void buscarFornecedoresPorDocumento(db::Dataset& lista, const ContextoEmpenho& ctx, const QString& digitos, bool cpf);

// dmFornec.cdsTBFornecAux: CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP of
// the creditors whose name begins with `nome`; the first 20 by name when
// `nome` is empty (the first list of an insert).
void buscarFornecedores(db::Dataset& lista, const ContextoEmpenho& ctx, const QString& nome);

// A creditor's number as shown: an individual's CPF without the three
// leading zeros, with the CPF mask; otherwise the CNPJ mask.
QString documentoFornecedor(const QString& cpfcnpj, bool pessoaFisica);

} // namespace tavrin
