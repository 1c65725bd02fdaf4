#pragma once
// The treasury guides: the printed vouchers of the tbCaixa movements, one
// movement per page. Every guide shares one page (frame and title, the
// movement's control data, the amount with its declaration, the financial
// identification, the account lines, the entry type, the history, the
// signatures and, for the expense guides, one receipt after the last page);
// each member of the family is a declaration of what its page holds.
//
//   auto linhas = consultaCaixa(banco, SelecaoCaixa::DespesaExtra, {12, 13});
//   GuiaTesouraria guia(guiaDaSelecao(SelecaoCaixa::DespesaExtra));
//   guia.setRows(linhas);
#include "report/PageFrame.h"
#include "report/RowSource.h"
#include "reports/FiltroExecucao.h"

#include <QDate>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

enum class Guia {
    ReceitaOrcamentaria, // TQrEmi_GuiaReceitaOrcamentaria
    ExtraOrcamentaria,   // TQrEmi_GuiaReceitaDespesaExtraOrcamentaria (revenue and expense)
    DespesaOrcamentaria, // TQrEmi_GuiaDespesaOrcamentaria
    RestosAPagar,        // TQrEmi_GuiaDespesaExtraRestosAPagar
    Transferencia,       // TQrEmi_GuiaReceitaDespesaTransferencia
    LancamentoContabil,  // TQrEmi_GuiaLancamentoContabil
};

// A text of the page computed from the movement.
using TextoGuia = std::function<QString(const report::Row&)>;

struct LinhaGuia {
    TextoGuia legenda;
    TextoGuia texto;
};

// What one member's page holds.
struct DeclaracaoGuia {
    QString classe;                                       // the layout's own name
    TextoGuia titulo;                                     // with " - ESTORNO" where the member says so
    std::vector<std::pair<QString, TextoGuia>> cabecalho; // control data: caption, value
    QString colunaValor;                                  // VALOR, or VL_EMP (gross) for the budget expense
    TextoGuia legendaParte;                               // "Contribuinte", "Favorecido:", "Registro da:"
    TextoGuia declaracao;                                 // the text before the amount
    bool identificacaoCompleta = true;                    // false: "Controle" only
    std::vector<LinhaGuia> contas;                        // account lines
    TextoGuia tipoLancamento;                             // empty: no entry-type line
    std::vector<LinhaGuia> extras;                        // lines after the entry type
    enum class Bloco { Nenhum, Empenho, RestosAPagar } bloco = Bloco::Nenhum;
    // Whether the run's receipt prints (empty: never).
    std::function<bool(const report::RowSource&)> recibo;
};

const DeclaracaoGuia& declaracaoGuia(Guia g);

class GuiaTesouraria : public report::FramedReport {
public:
    explicit GuiaTesouraria(Guia g);
    const DeclaracaoGuia& declaracao() const { return d_; }

protected:
    void reportStart() override;

private:
    void montarCabecalho();
    double montarValorEParte();
    double montarIdentificacao(double y);
    double montarLinhas(double y);
    double montarBloco(double y);
    void montarRecibo();

    const DeclaracaoGuia& d_;
};

// The tbCaixa selections the guides print.
enum class SelecaoCaixa {
    ReceitaOrcamentaria, // RD 1, OE 1
    ReceitaExtra,        // RD 1, OE 2
    DespesaOrcamentaria, // RD 2, OE 1 with a commitment
    DespesaExtra,        // RD 2, OE 2
    DespesaRestos,       // RD 2, OE 2 paying restos a pagar
    Transferencia,       // OE 3
    LancamentoContabil,  // RD 4
};
Guia guiaDaSelecao(SelecaoCaixa s);

// The movements of the selection whose CODIGO is one of `codigos` (a
// budget payment and its retention rows share one code), by date and id,
// with the creditor, the accounts' descriptions and the value blocks of the
// commitment or of the restos a pagar up to each movement's instalment.
std::shared_ptr<report::MemoryRowSource> consultaCaixa(db::Database& banco, SelecaoCaixa s, const QList<int>& codigos);

// A batch of one period: the selection's movements dated within
// [inicio, fim], inside the print scope, with the row's own filters.
struct FiltroGuias {
    QDate inicio, fim;
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;             // of the group scope
    std::optional<QString> retencao;   // "S" or "N" (revenue rows)
    std::optional<int> chave;          // the extra-budget account (CHAVE)
    std::optional<int> conta;          // the bank account (CODCONTA)
    std::optional<QString> codReceita; // the revenue code
    std::optional<QString> fonte;      // TPPAGO
};
std::shared_ptr<report::MemoryRowSource> consultaCaixaPeriodo(db::Database& banco, SelecaoCaixa s,
                                                              const FiltroGuias& f);
// Its select with every value bound, the edition and competência of the
// working context included (what it runs; a benchmark reads it bare).
ConsultaRelatorio sqlCaixaPeriodo(SelecaoCaixa s, const FiltroGuias& f);

// The PDF name of the selection's guide for the run's first row:
// "RO_Controle_" + CODIGO, "RP_" + NEMP_RP + "-" + ANO_RP, ...
QString nomePdfGuia(SelecaoCaixa s, const report::Row& primeira);

// Texts of the guides (exposed for the cheque statement and the tests).
QString linhaRetencao(const report::Row& r, const QString& competencia);
QString tipoLancamentoReceita(int tipoLanRec, bool estorno);

} // namespace tavrin
