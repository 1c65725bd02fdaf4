#pragma once
// Anexo XVIII of the annual accounts, "ANEXO XVIII - QUADRO DEMONSTRATIVO DA
// DESPESA DE CAPITAL - LEI 4320 de 1964": the capital-expense commitments up
// to the competência, by nature of expense and within it by the work or
// asset they pay for, each with what was committed (less annulments up to
// the competência), paid (budget payments less their reversals) and what
// is left to pay. A4 landscape, the execution statements' frame.
//
//   TQr_Emi_Balanco_Despesas_Capital rel(cadastrosDespesasCapital(banco, "122021"));
//   rel.setRows(empenhos);   // tbEmpenho rows ordered by NDESP, NUMEROOBRA, NUMEROBENS, NEMP
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"

#include <map>

namespace tavrin {

inline const QString kTituloAnexoXVIII =
    QStringLiteral("ANEXO XVIII - QUADRO DEMONSTRATIVO DA DESPESA DE CAPITAL - LEI 4320 de 1964");

// What the print looks up, read once for all capital commitments.
struct CadastrosDespesasCapital {
    std::map<qint64, Currency> anulado; // per commitment, up to the competência
    std::map<qint64, Currency> pago;    // per commitment: RD 2, OE 1, entries less reversals, up to the competência
    struct Texto {
        QString descricao, local;
    };
    std::map<QString, Texto> obras;          // NUMERO
    std::map<QString, Texto> bens;           // CODIGO
    std::map<QString, QString> fornecedores; // CPFCNPJ -> NOME
    std::map<QString, QString> naturezas;    // TBNDESP CODIGO -> DESCR
};
CadastrosDespesasCapital cadastrosDespesasCapital(db::Database& banco, const QString& competencia);

class TQr_Emi_Balanco_Despesas_Capital : public report::FramedReport {
public:
    explicit TQr_Emi_Balanco_Despesas_Capital(CadastrosDespesasCapital cadastros);

    // The totals of the last print ("Total Geral R$"): committed, paid.
    Currency totalEmpenhado() const { return impressoE_; }
    Currency totalPago() const { return impressoP_; }

private:
    void reportStart() override;

    CadastrosDespesasCapital c_;
    Currency e_, p_, ge_, gp_, te_, tp_, impressoE_, impressoP_;
};

} // namespace tavrin
