#pragma once
// What the pick dialogs share: the shape of a list answer, the field
// condition of TFrmSelecaoCampo, their messages, and the lists of the
// single-purpose pickers (creditors, PCASP accounts, bank and extra-budget
// accounts). Typed search text always travels as a bound parameter or a
// client-side predicate, never as SQL text.
#include "db/Dataset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgEscolhaUmRegistro = QStringLiteral("Escolha no mínimo um registro!");
inline const QString kMsgApenasUmaOpcao = QStringLiteral("Você deve selecionar apenas UMA OPÇÃO!");
inline const QString kMsgNenhumCodigo = QStringLiteral("Nenhum código foi selecionado!");
inline const QString kMsgUGNaoCadastrada = QStringLiteral("Unidade Gestora não cadastrada!");
inline const QString kMsgCodigoNaoCadastradoSelecao = QStringLiteral("Código não cadastrado!");
inline const QString kMsgCpfNaoLocalizado = QStringLiteral("C.P.F. não localizado!");
inline const QString kMsgCnpjNaoLocalizado = QStringLiteral("C.N.P.J. não localizado!");
inline const QString kMsgCodigoNaoLocalizado = QStringLiteral("Código não localizado no Sistema.");
inline const QString kMsgEscolhaCampo = QStringLiteral("Escolha o tipo do campo e insira o Código!");

// The name of the pick column of the lists with check boxes.
inline const QString kCampoSelecionado = QStringLiteral("SELECIONADO");

// A list answer ready for an SQL in-list: " 'A' , 'B' ", a quote inside a
// code doubled (" 'O''B' "); CodigosDaLista reads it back.
QString listaParaSql(const QStringList& codigos);

// The options of TFrmSelecaoCampo's " Campos " group, in order.
inline const QStringList kCamposSelecao = {"Orgão", "Função",  "Sub Função", "Programa",
                                           "Ação",  "N. Desp", "Fonte",      "Sub Elemento"};
// The condition for field `campo` (index in kCamposSelecao) and a typed
// code: " and ORGAO = '02001' ", " and NDESP like '339030%' ". The code must
// be digits only (the edit takes nothing else), so the condition cannot
// carry anything but a code; nullopt without a field or a code.
std::optional<QString> condicaoCampo(int campo, const QString& codigo);

// Copies the rows of `sql` into an in-memory dataset, with a Boolean pick
// column SELECIONADO first when `comSelecao` (all unticked). The fields are
// declared by the first copy, typed by the first row's values (by the
// columns' own types where that row has none); `preparar` titles or hides
// them before the rows arrive, so the grids lay out the columns as prepared.
void carregarEmMemoria(db::Dataset& destino, db::Database& banco, const QString& sql, const db::Params& params,
                       bool comSelecao, const std::function<void(db::Dataset&)>& preparar = {});
// The values of `campo` in the rows whose SELECIONADO is ticked.
QStringList marcados(const db::Dataset& lista, const QString& campo);
// The values of `campo` in the given visible rows.
QStringList valoresDasLinhas(const db::Dataset& lista, const QList<int>& linhas, const QString& campo);

// TFrmSelecionarFornec: every creditor, or those whose name, CNPJ or CPF
// (characters 4 to 14 of CPFCNPJ) begins with the typed text; by NOME. With
// `ateCompetencia` ("MMAAAA"), only those registered up to it.
enum class FiltroSelecaoFornecedor { Todos, Nome, Cnpj, Cpf };
void carregarFornecedores(db::Dataset& lista, db::Database& banco, FiltroSelecaoFornecedor filtro, const QString& texto,
                          const QString& ateCompetencia = {});

// TFrmContabilPCASP: every PCASP account, those whose code begins with the
// digits, or those whose description contains the text.
enum class FiltroPCASP { Todas, Codigo, Descricao };
void carregarContasPCASP(db::Dataset& lista, db::Database& banco, FiltroPCASP filtro, const QString& texto);
// Accounts that receive no entries are drawn in red.
bool contaSemLancamentos(const db::Dataset& lista, int linha);

// TFrmPesquisaGeral: mode 1 and 3 the work group's bank accounts, mode 2
// the extra-budget accounts (CONTABIL_PCASP shown as CONTA), with `anoRP`
// only the restos a pagar accounts of that year; narrowed by a description
// or an account that contains the typed text. Modes 1 and 2 carry the pick
// column SELECIONADO first; CODIGO shows as "00000".
void carregarContasPesquisa(db::Dataset& lista, db::Database& banco, int modo, const QString& descricao = {},
                            const QString& conta = {}, const QString& anoRP = {});

} // namespace tavrin
