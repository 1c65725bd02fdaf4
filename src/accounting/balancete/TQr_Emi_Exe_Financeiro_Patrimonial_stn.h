#pragma once
// "DEMONSTRATIVO FINANCEIRO PATRIMONIAL DO RPPS": every account of the RPPS
// chart (TBCONTABILRPPS) with a value, its previous balance, the month's
// debits and credits and its current balance, each balance in its debit or
// credit column by its sign; beneath it the entity's accounts linked to it
// (TBPCONTAS.CODCONTARPPS), which alone add into the class subtotals and the
// grand total; A4 landscape.
#include "core/Currency.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <array>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloFinanceiroPatrimonialRpps =
    QStringLiteral("DEMONSTRATIVO FINANCEIRO PATRIMONIAL DO RPPS (PORTARIAS MPS N° 916 2003 e 095 2007)");
inline const QString kMsgNecessarioAtualizacao =
    QStringLiteral("É necessário fazer a atualização...\r\rCaso tenha atualizado desconsiderar esta mensagem.");
// The account tables the package's statements read once the RPPS statement
// was printed.
inline const QString kTipoContasRpps = QStringLiteral("contRPPS");

// An RPPS account's code and name as its line prints them: the code up to
// its last non-zero group (d.d.d.d.d.dd.dd.dd), the name behind 2 blanks a
// level.
struct CodigoContaRpps {
    QString codigo, descricao;
};
CodigoContaRpps codigoContaRpps(const QString& codconta, const QString& descricao);
// All eight groups of an eleven-digit code: "1.1.1.1.0.01.01.00".
QString codigoCompletoRpps(const QString& codigo);

// Each RPPS account with a value, joined with its linked entity accounts
// that have one (a row with empty entity columns when none), by account.
std::shared_ptr<report::MemoryRowSource> consultaFinanceiroPatrimonialRpps(db::Database& banco);

class TQr_Emi_Exe_Financeiro_Patrimonial_stn : public report::FramedReport {
public:
    // `contasRpps`: the linked lines show their RPPS code (CODCONTARPPS)
    // instead of their own.
    explicit TQr_Emi_Exe_Financeiro_Patrimonial_stn(const QString& tituloRelatorio, bool contasRpps = true);

    // Previous balance debit and credit, month debit and credit, current
    // balance debit and credit.
    using Seis = std::array<Currency, 6>;
    const Seis& totalGeral() const { return geral_; }

private:
    struct Col {
        static constexpr double codigo = 0, reduzido = 30, descricao = 42, valores = 139, largura = 23;
    };
    void montarCabecalhoColunas();
    void montarConta();
    void montarDetalhe();
    void montarRodapes();
    std::array<report::Element*, 6> valoresNaBanda(report::Band& b, const report::Font& f);
    void reportStart() override;

    bool contasRpps_;
    Seis classe_{}, geral_{};
};

// The package's print run for the RPPS statement: the reminder to run the
// monthly update, the account tables switched to the RPPS ones for the rest
// of the package (TipoContasRelatorio), the layout over the query; nullptr
// when no account has a value (nothing is printed).
std::unique_ptr<TQr_Emi_Exe_Financeiro_Patrimonial_stn> prepararFinanceiroPatrimonialRpps(db::Database& banco);

} // namespace tavrin
