#pragma once
// The maintenance routines of the "Rotinas Diversas" tab of the execution
// screen, on the current work group's execution data:
//   - renumbering the commitments of the active competência and the
//     following ones in date order from a start number (RenumerarEmpenhos);
//   - rebuilding the month's liquidations from the payments
//     (AjustarLiquidacaoPeloPagamento);
//   - linking budget revenues to the bank accounts that received them.
// Each runs in one transaction: it completes or changes nothing.
#include "execution/ContextoRotinas.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kPerguntaAjusteLiquidacao =
    QStringLiteral("Essa rotina irá ajustar os valores e parcelas da liquidação conforme os pagamentos dos empenhos. "
                   "Caso exista alguma LIQUIDAÇÃO neste mês sem pagamento, a mesma será desconsiderada\r\rDeseja "
                   "confirmar o início deste procedimento?");
inline const QString kPerguntaRenumeracao =
    QStringLiteral("Essa rotina renumerará os EMPENHOS desta competência e das seguintes.\r\rDeseja confirmar o "
                   "início deste procedimento?");
inline const QString kMsgProcedimentoConcluidoSucesso = QStringLiteral("Procedimento concluido com sucesso.");
inline const QString kMsgErroProcedimento = QStringLiteral("ERRO no procedimento!");
inline const QString kMsgErroRenumeracao = QStringLiteral("ERRO no procedimento de renumeração! Restaure o backup.");
inline const QString kMsgInicioEmpenho = QStringLiteral("O número do EMPENHO de início deverá ser maior que:  ");
inline const QString kMsgProcedimentoConcluido = QStringLiteral("Procedimento concluido.");

// Elements of expense whose payments never make a liquidation here
// (payroll and benefits are liquidated by their payroll group).
inline const QStringList kElementosSemAjuste = {"01", "03", "04", "05", "11", "16", "34"};

class RotinasDiversas {
public:
    RotinasDiversas(db::Database& banco, ContextoRotinas c);

    FazerBackup backup;                  // empty: the program's own
    std::function<void()> entrePassadas; // tests: runs between the two passes
    int esperaTravaSegundos = 10;        // waiting for a commitment being saved

    // The highest number of the block among the commitments of the months
    // before the competência (0 when none).
    qint64 maiorNumeroAnterior();

    // The renumbering item with its checks, question and messages. False
    // when refused, stopped or failed.
    bool renumerar(const QString& inicio);
    // The rewrite itself (after the backup). Throws on failure.
    void RenumerarEmpenhos(qint64 inicio);

    // The fit item with its question and messages. Refused rows go to
    // `memo` (the tab shows them).
    bool ajustar(QStringList& memo);
    // The rebuild. True when every candidate row was stored; refused rows
    // are listed in `memo`. Throws when the rebuild fails (nothing kept).
    bool AjustarLiquidacaoPeloPagamento(QStringList& memo);

    // The revenue-account link with its closing message. Answers the links
    // created, or -1 after "ERRO no procedimento!" when none could be written.
    int relacionarReceitaConta();

private:
    db::Database& banco_;
    ContextoRotinas c_;
};

} // namespace tavrin
