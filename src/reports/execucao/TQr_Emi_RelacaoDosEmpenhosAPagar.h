#pragma once
// "RELAÇÃO DE EMPENHOS A PAGAR ...": the commitments of a period with what
// is committed net of annulments, liquidated, paid, and the balance to pay
// split into processed (liquidated, not paid) and not processed (not
// liquidated), all up to a competência; grouped by órgão (this class) or by
// creditor (TQr_Emi_RelacaoDosEmpenhosAPagarPorFornecedor). Fully paid
// commitments are left out unless the caller includes them. Printed by the
// launcher, the monthly balancete and the annual balance.
//
//   auto linhas = consultaEmpenhosAPagar(banco, selecao);
//   TQr_Emi_RelacaoDosEmpenhosAPagar rel(historico, false);  rel.setRows(linhas);
#include "execution/ExtratoFornecedor.h"
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"
#include "reports/execucao/SomasEmpenho.h"

#include <array>
#include <memory>

namespace tavrin {

struct SelecaoEmpenhosAPagar {
    QDate inicio, fim;   // commitment dates
    QString competencia; // MMAAAA: annulments, liquidations and payments up to it
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;
    std::optional<QString> tipoEmpenho; // TPEMPENHO '1', '2' or '3'; nullopt: all
    std::optional<QString> tipoMeta;    // TPMETA '0' to '9'; nullopt: all
    std::optional<FiltroExtrato> campo; // TFrmSelecaoCampo
    // By órgão, by creditor, or by the creditor's name (only commitments
    // whose creditor is registered).
    enum class Ordem { Orgao, Fornecedor, Alfabetica } ordem = Ordem::Orgao;
};

// NEMP, DATA, ORGAO, ACAO, NDESP, FONTE, VALOR, FORNECEDOR, TPEMPENHO, TPMETA,
// HISTORICO, DESCR (órgão), NOME, TIPOCREDOR, CPFCNPJ, VL_ANULADO, VL_PAGO,
// VL_LIQUIDADO; a missing órgão or creditor leaves its columns null.
std::shared_ptr<report::MemoryRowSource> consultaEmpenhosAPagar(db::Database& banco, const SelecaoEmpenhosAPagar& s);
ConsultaRelatorio sqlConsultaEmpenhosAPagar(const SelecaoEmpenhosAPagar& s);

// "Ordinário", "Estimado", "Global" for TPEMPENHO 1 to 3; blank otherwise.
QString tipoEmpenhoTexto(const QString& tpEmpenho);
// "C.P.F: ddd.ddd.ddd-dd - NOME" (TIPOCREDOR "1") or "C.N.P.J: ... - NOME".
QString linhaCredor(const QString& cpfcnpj, const QString& tipoCredor, const QString& nome);

class TQr_Emi_RelacaoDosEmpenhosAPagar : public report::FramedReport {
public:
    // `historico`: the line "Histórico:"; `incluirPagos`: print fully paid
    // commitments too (the report by type of goal).
    TQr_Emi_RelacaoDosEmpenhosAPagar(bool historico, bool incluirPagos);

    // Empenhado (Emp - Anu), Liquidado, Pago, Processado, Não Processado.
    using Valores = std::array<Currency, 5>;
    const Valores& totalGeral() const { return impresso_; }

protected:
    enum class Agrupamento { Orgao, Fornecedor };
    TQr_Emi_RelacaoDosEmpenhosAPagar(bool historico, bool incluirPagos, Agrupamento agrupamento);

private:
    struct Col {
        static constexpr double numero = 0, data = 16, funcional = 34, favorecido = 73, tipo = 145, valores = 162,
                                largura = 23;
    };
    void montar(bool historico, Agrupamento agrupamento);
    void montarCabecalhoColunas(Agrupamento agrupamento);
    void montarGrupo(Agrupamento agrupamento);
    void montarDetalhe(bool historico, Agrupamento agrupamento);
    void montarResumo();
    void reportStart() override;
    std::array<report::Element*, 5> valoresNaBanda(report::Band& b, double y, const report::Font& f);
    static void escrever(const std::array<report::Element*, 5>& alvo, const Valores& v);

    bool incluirPagos_;
    Valores grupo_{}, geral_{}, impresso_{};
    std::array<report::Element*, 5> linhaEl_{}, grupoEl_{}, geralEl_{};
};

} // namespace tavrin
