#pragma once
// The budget execution of every appropriation up to the competência, grouped
// by power, organ and action: law value, additional credits and changes,
// authorised expense, committed and paid (or liquidated) in the month and up
// to the month, restos a pagar and the free balance. Anexo III, its filtered
// form and the statement of liquidated expense. A4 landscape. The annual
// Anexo XI prints the same bands over the appropriations as the monthly
// update left them: a row adapter turns each row into its line.
//
//   TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral rel(false);
//   rel.frame.dados.tituloRelatorio = ...;  rel.frame.dados.subtituloRelatorio = linhaCompetencia(c);
//   rel.setDados(consultaAnexoIII(banco, parametros));
#include "accounting/layouts/execucao/ConsultasAnexoIII.h"
#include "report/PageFrame.h"

#include <array>
#include <memory>

namespace tavrin {

inline const QString kTituloAnexoIII = QStringLiteral("ANEXO III - DEMONSTRATIVO ACUMULDADO DA EXECUÇÃO ORÇAMENTÁRIA");
inline const QString kTituloAnexoVII =
    QStringLiteral("ANEXO VII - BALANCETE MENSAL ACUMULADO DA EXECUÇÃO ORCAMENTÁRIA - RE TC 07 1997");
inline const QString kTituloDespesaLiquidada =
    QStringLiteral("DEMONSTRATIVO ACUMULDADO DA EXECUÇÃO ORÇAMENTÁRIA - DESPESA LIQUIDADA");

class TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral : public report::FramedReport {
public:
    // despesaLiquidada: the paid columns hold liquidations (headings change).
    explicit TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral(bool despesaLiquidada);
    void setDados(DadosAnexoIII dados);

    // The twelve printed amounts of a line, left to right.
    using Valores = std::array<Currency, 12>;
    // The last "Total Geral dos Poderes" printed.
    const Valores& totalGeral() const { return impresso_; }

    // How a row of the dataset becomes a printed line.
    class AdaptadorLinhas {
    public:
        virtual ~AdaptadorLinhas() = default;
        virtual QString codigo(const report::Row& r) const = 0;
        virtual Valores valores(const report::Row& r) const = 0;
        // What the note "* Total do Remanejamento R$" sums.
        virtual Currency remanejamentoRecebido(const report::Row& r) const = 0;
    };

protected:
    struct Variante {
        QString documento;
        bool liquidada = false;
        bool colunaCodigo = true;        // the "C ó d i g o" heading over the row numbers
        bool poderSemOrgaoVazio = false; // a power whose XX000 organ is missing: empty heading
        QStringList remanejamento;       // heading lines of the reallocation column
    };
    TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral(Variante variante, std::unique_ptr<AdaptadorLinhas> adaptador);
    // The organ and action descriptions of the group headings (CODIGO -> DESCR).
    void setDescricoes(QHash<QString, QString> orgaos, QHash<QString, QString> acoes);
    void reportStart() override;

private:
    struct Col {
        static constexpr double codigo = 0, valores = 57, largura = 18.3;
    };
    enum Nivel { Acao, Orgao, Poder, Geral, Niveis };
    void montarCabecalhoColunas();
    void montarGrupos();
    void montarDetalhe();
    void montarResumo();
    report::Band& rodape(report::Band& b, const QString& rotulo, Nivel nivel);

    Variante variante_;
    std::unique_ptr<AdaptadorLinhas> adaptador_;
    DadosAnexoIII dados_;
    QHash<QString, int> mes_; // seven keys -> month row
    std::array<Valores, Niveis> somas_{};
    Currency remanejamento_;
    Valores impresso_{};
};

} // namespace tavrin
