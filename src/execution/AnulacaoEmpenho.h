#pragma once
// Annulments of budget commitments (TBESTORNOEMP): the commitment an
// annulment may touch, its two balances (to pay, to liquidate), the field
// checks, the save and the delete.
//
// The save numbers the row in the work group's block (G000001 ..) and
// inserts it in one transaction that first locks the commitment row and
// then reads both balances again, so two workstations annulling at once
// neither share a code nor together exceed a balance; the loser of a race
// retries with fresh reads. The delete gives the amount back to the
// appropriation's commitments, so it is refused when the appropriation's
// free balance no longer covers it.
//
//   AnulacaoEmpenho a = novaAnulacao();
//   a.EMPENHO = 1000001;
//   SaldosAnulacao s;
//   if (escolherEmpenhoAnulacao(banco, a, true, c, s)) { ... gravarAnulacao(banco, a, true, c); }
#include "core/Currency.h"
#include "execution/Empenho.h"
#include "execution/ConsultarEmpenho.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tavrin {

namespace db {
class Database;
class Dataset;
} // namespace db

inline const QString kCaptionAnulacao = QStringLiteral("Anulação de Empenhos");
inline const QString kMsgInformeEmpenho = QStringLiteral("Informe um Número de Empenho !");
inline const QString kMsgEmpenhoForaDoGrupo =
    QStringLiteral("Empenho não localizado ou número de Empenho inválido para o grupo de trabalho selecionado !");
inline const QString kMsgDataAnulacaoInvalida = QStringLiteral("Informe uma data válida para a Anulação de Empenho.");
inline const QString kMsgDataAnulacaoCompetencia = QStringLiteral("A data informada deve está na competência ativa.");
inline const QString kMsgAnulacaoEnviadaTCE =
    QStringLiteral("Não é possível fazer anulação nesta data, pois as informações já foram geradas para o TCE.");
inline const QString kMsgAnulacaoAntesEmpenho =
    QStringLiteral("A data da Anulação do Empenho não pode ser menor que a data do Empenho.");
inline const QString kMsgAnulacaoSaldoPagar =
    QStringLiteral("O Valor da Anulação não pode ser maior que o SALDO A PAGAR!");
inline const QString kMsgAnulacaoSaldoLiquidar =
    QStringLiteral("O Valor da Anulação não pode ser maior que o SALDO A LIQUIDAR! Estorne a liquidação e em "
                   "seguida faça a anulação do empenho. ");
inline const QString kMsgErroGravacaoAnulacao = QStringLiteral("Erro no processo de gravação!");
inline const QString kMsgExclusaoAnulacaoTCE =
    QStringLiteral("Esse registro não pode ser excluído. Pois já foi encaminhado para o TCE.");
inline const QString kMsgAnulacaoComReferencia =
    QStringLiteral("Não foi possível deletar este cadastro, pois existe referência para este registro no sistema!");
inline const QString kMotivoAnulacaoInicial = QStringLiteral("EMPENHO ESTORNADO PELO MOTIVO DE ");
inline const QString kMsgNivelSemAnulacao =
    QStringLiteral("O seu nível de acesso não permite registrar anulações de empenho.");

// "Não é possível excluir esta Anulação..." naming both amounts.
QString msgAnulacaoSemSaldoDotacao(const Currency& saldo, const Currency& valor);

// One TBESTORNOEMP row (fields spelled as the columns).
struct AnulacaoEmpenho {
    int CODIGO = 0;
    int EMPENHO = 0;
    QString ORGAO, ANO;
    QDate DATA;
    Currency VALOR;
    QString MOTIVO;
    QString LIQUIDADO = QStringLiteral("N");
    QString MMAA;
    QDate DATACAD;
    QString OPERADOR, NOME_EMITENTE;
    int TIPO_MOTIVO = 9;
};

// The working-context values these rules read.
struct ContextoAnulacao {
    QString competencia; // MMAAAA
    int grupo = 0;
    QString cpfOperador, nomeOperador;
    QString dataSessao, dataEnvioTCE, dataProcessamento; // dd/mm/aaaa (the last two may be empty)
    QString ano() const { return competencia.mid(2, 4); }
    static ContextoAnulacao atual();
};

struct SaldosAnulacao {
    Currency aPagar;    // committed − net paid − annulled
    Currency aLiquidar; // committed − net liquidated − annulled
};

// Level 4 ("Financeiro") may not annul; shows why.
bool anulacaoPermitidaNivel(int nivel);

// The commitment an annulment may touch: inside the work group's block and
// registered up to the active competência.
std::optional<Empenho> empenhoParaAnulacao(db::Database& banco, int nemp, const ContextoAnulacao& c);
SaldosAnulacao saldosAnulacao(db::Database& banco, int nemp);
// Elements whose commitments are liquidated by the payroll: the annulment
// is marked liquidated and the choice locked.
bool anulacaoDeFolha(const Empenho& e);

// Leaving the commitment field: the commitment found fills ORGAO (and, for
// payroll elements, LIQUIDADO "S"; on insert the proposed reason) and the
// balances; not found, EMPENHO is cleared. Answers the commitment.
std::optional<Empenho> escolherEmpenhoAnulacao(db::Database& banco, AnulacaoEmpenho& a, bool inclusao,
                                               const ContextoAnulacao& c, SaldosAnulacao& saldos);
// Leaving the date: false after the message when the focus goes back.
// `dataEmpenho` invalid when no commitment was chosen.
bool sairDataAnulacao(const QDate& data, const QDate& dataEmpenho, const ContextoAnulacao& c);
// Leaving the value: above the balance to pay it becomes that balance;
// above the balance to liquidate it becomes 0.
bool sairValorAnulacao(AnulacaoEmpenho& a, const SaldosAnulacao& saldos);

// "&Gravar": the checks first ("Informações Inválidas para Gravação!"
// without a question when the row fails), then "Confirmar a Gravação?",
// then numbering and insert (or the update of reason, its kind and the
// liquidated mark) in one transaction. False when nothing was written.
bool gravarAnulacao(db::Database& banco, AnulacaoEmpenho& a, bool inclusao, const ContextoAnulacao& c);

// The list tab (cdsExibirEstornoEmp): CODIGO, EMPENHO, NOME, VALOR,
// LIQUIDADO of the competência's annulments in the work group's block;
// `nemp` above 0 keeps one commitment. `filtro` as in the liquidation list.
void abrirListaAnulacoes(db::Dataset& lista, const ContextoAnulacao& c, int nemp = 0,
                         FiltroCredor filtro = FiltroCredor::Nenhum, const QString& texto = {});

std::optional<AnulacaoEmpenho> lerAnulacao(db::Database& banco, int codigo);
// "&Excluir": the freeze, the day of registration, the appropriation's free
// balance, the question, then the delete in one transaction.
bool excluirAnulacao(db::Database& banco, int codigo, const ContextoAnulacao& c);

} // namespace tavrin
