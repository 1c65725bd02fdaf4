#pragma once
// Reversals of liquidation parcels (TBESTORNOLIQ): the parcel lookup and its
// balance, the payment rule, the checks and the save (CODIGO taken inside
// the inserting transaction), the delete checks, and the voucher data.
#include "core/Currency.h"
#include "db/Database.h"
#include "execution/Liquidacao.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tavrin {

inline const QString kCaptionEstornoLiquidacao = QStringLiteral("Cadastro de Estorno de Liquidação ");
inline const QString kMsgParcelaNaoLocalizada =
    QStringLiteral("Número do Empenho e Parcela não localizado até esta competência.");
inline const QString kMsgEstornoMaiorSaldo =
    QStringLiteral("O valor do Estorno está maior que o valor do Saldo da Parcela Liquidada.");
// A reversal's reason has at least this many characters.
inline constexpr int kMotivoMinimo = 50;
inline const QString kMsgMotivoCurto = QStringLiteral("O motivo do estorno deve conter no mínimo 50 caractéres!");
inline const QString kMsgEstornoSobreLiquida =
    QStringLiteral("Não é possível exluir este ESTORNO. Pois o valor liquidado ficará maior que o valor empenhado.");
inline const QString kMsgEstornoComReferencia =
    QStringLiteral("Não foi possível deletar este estorno, pois existe referência para este registro no sistema!");

// One TBESTORNOLIQ row (fields spelled as the columns).
struct EstornoLiquidacao {
    int CODIGO = 0;
    int EMPENHO = 0;
    QString ORGAO;
    int LIQUIDACAO = 0;
    int PARCELA = 0;
    QDate DATA;
    Currency VALOR;
    QString MMAA;
    QString MOTIVO;
    QDate DATACAD;
    QString OPERADOR;
};

// The parcel a reversal may touch: registered up to the competência, of a
// commitment in the work group's block.
std::optional<Liquidacao> parcelaParaEstorno(db::Database& banco, int empenho, int parcela, const QString& competencia,
                                             int grupo);
// Parcel liquidated minus what was already reversed of it.
Currency saldoParcela(db::Database& banco, int empenho, int parcela, db::Transaction* t = nullptr);

// Leaving the parcel field: found, it fills ORGAO, LIQUIDACAO and proposes
// the balance as VALOR; not found, both key fields are cleared.
bool sairParcelaEstorno(db::Database& banco, EstornoLiquidacao& e, Currency& saldo, QDate& dataParcela,
                        const QString& competencia, int grupo);
// Leaving the date: false (after the message) when the focus goes back.
// `dataParcela` invalid while no parcel was found.
inline const QString kMsgEstornoEnviadoTCE =
    QStringLiteral("Não é possível fazer estorno nesta data, pois as informações já foram geradas para o TCE.");
bool sairDataEstorno(const QDate& data, const QDate& dataParcela, const ContextoLiquidacao& c);

// The list tab (cdsTBEstornoLiqAux): the competência's reversals of the
// work group's commitments, by commitment, parcel and date.
void abrirListaEstornosLiquidacao(db::Dataset& lista, const ContextoLiquidacao& c);

// Leaving the value field: above the parcel balance it becomes the balance.
bool sairValorEstorno(EstornoLiquidacao& e, const Currency& saldo);

struct CoberturaPagamento {
    bool coberto = true;
    Currency liquidado, pago; // net amounts, shown by the refusal
};
CoberturaPagamento PagamentoCobertoLiquidacao(db::Database& banco, const EstornoLiquidacao& e,
                                              db::Transaction* t = nullptr);

// The checks of "&Gravar"; each failure shows its message, then the
// completeness message.
bool validarEstorno(db::Database& banco, const EstornoLiquidacao& e, bool inclusao, const Currency& saldo);
// Stores the reversal in one transaction (insert: CODIGO = highest + 1 read
// in the same transaction, taken again when another workstation won it;
// the parcel's balance and the payments' cover read again under the
// commitment's lock, a refusal showing the save's messages).
bool gravarEstorno(db::Database& banco, EstornoLiquidacao& e, bool inclusao, const ContextoLiquidacao& c);

std::optional<EstornoLiquidacao> lerEstorno(db::Database& banco, int codigo);
// "&Excluir": each refusal with its message, then the confirmation.
bool excluirEstorno(db::Database& banco, int codigo, const ContextoLiquidacao& c);

} // namespace tavrin
