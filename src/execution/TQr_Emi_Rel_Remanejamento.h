#pragma once
// The transfer check of the reallocations of a competência: grouped by
// letter and órgão ("Órgão:"), then by action ("Ação:"); each line's code,
// funcional programática, kind, letter, date and the value under "Crédito
// Recebido" (supplementation) or "Crédito Cedido" (annulment, TIPO 'A'),
// with totals per action, per órgão and in all, and the signature block.
// A4 portrait.
//
//   TQr_Emi_Rel_Remanejamento rel(titulo, "COMPETÊNCIA: 012021");
//   rel.setRows(consultaRelRemanejamento(banco, "012021", entreElementos));
#include "core/Currency.h"
#include "execution/TQrEmi_Oficio.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloRelRemanejamento = QStringLiteral("CONFERÊNIA DE TRANSFEÊNCIA DE RECURSOS ORÇAMENTÁRIOS");
inline const QString kTituloRelTransferencia = QStringLiteral("CONFERÊNIA DE TRANSFERÊNCIA DE RECURSOS ORÇAMENTÁRIOS");

// The lines of the competência with a letter (`entreElementos`) or without
// one, with DESCR (órgão) and DESCR_1 (ação), by letter, órgão, ação, code,
// kind and date.
std::shared_ptr<report::MemoryRowSource> consultaRelRemanejamento(db::Database& banco, const QString& competencia,
                                                                  bool entreElementos);

class TQr_Emi_Rel_Remanejamento : public report::FramedReport {
public:
    TQr_Emi_Rel_Remanejamento(const QString& titulo, const QString& subtitulo);

    // Received and ceded of the last summary.
    Currency totalRecebido() const { return impressoRecebido_; }
    Currency totalCedido() const { return impressoCedido_; }

protected:
    void reportStart() override;

private:
    struct Col {
        static constexpr double codigo = 0, funcional = 12, tipo = 82, oficio = 104, data = 118, recebido = 140,
                                cedido = 165, largura = 25;
    };
    enum Nivel { Acao, Orgao, Geral };
    void rodape(report::Band& b, Nivel nivel, const QString& rotulo, const QString& nomeRecebido,
                const QString& nomeCedido);
    Currency recebido_[3], cedido_[3];
    Currency impressoRecebido_, impressoCedido_;
};

} // namespace tavrin
