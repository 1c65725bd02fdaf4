#pragma once
// "ANEXO IV - DEMONSTRATIVO FINANCEIRO DA EDUCAÇÃO": the education expense
// of the month (rel "136" of DespesaEducacaoSaude.h) by class (committed,
// paid in the year, paid of earlier years), resource and subfunction, one
// two-line entry per document, with the month and up-to-the-month amounts.
// Its twin TQr_Emi_DemonstrativoDaSAUDEAnexoXI prints the health rows and
// counts "Até o Mês" once per document.
//
//   auto linhas = consultaAnexoDespesaEducacaoSaude(banco, kRelDespesaEducacao, cpf, versaoFonte);
//   TQr_Emi_DemonstrativoDoFUNDEBAnexoIV rel;  rel.setRows(linhas);
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloAnexoIV = QStringLiteral("ANEXO IV - DEMONSTRATIVO FINANCEIRO DA EDUCAÇÃO");
inline const QString kTituloAnexoXI = QStringLiteral("ANEXO XI - DEMONSTRATIVO FINANCEIRO DA SAÚDE");

// The operator's rows of the code ordered by SIT, FONTE and REFERENCIA2,
// each with its resource and subfunction names (FONTE_DESCR,
// SUBFUNCAO_DESCR) and its document's DATA_DOC, HISTORICO and creditor NOME:
// the commitment for SIT other than "003", the restos-a-pagar row for "003".
std::shared_ptr<report::MemoryRowSource> consultaAnexoDespesaEducacaoSaude(db::Database& banco, const QString& rel,
                                                                           const QString& operador,
                                                                           const QString& versaoFonte);

class TQr_Emi_DemonstrativoDoFUNDEBAnexoIV : public report::FramedReport {
public:
    TQr_Emi_DemonstrativoDoFUNDEBAnexoIV() : TQr_Emi_DemonstrativoDoFUNDEBAnexoIV(false) {}

protected:
    explicit TQr_Emi_DemonstrativoDoFUNDEBAnexoIV(bool saude);
    void reportStart() override;

private:
    struct Col {
        static constexpr double documento = 0, historico = 24, data = 114, mes = 134, ateMes = 162, largura = 28;
    };
    // Month and up to the month.
    using Par = std::array<Currency, 2>;
    enum Nivel { Classe, Fonte, Subfuncao };
    void montarCabecalhoColunas();
    void montarGrupos();
    void montarDetalhe();
    void montarResumo();
    // The footer of one level: "Soma R$" / "Total R$" / the class total.
    void montarRodape(report::Band& b, Nivel nivel);

    const bool saude_;
    std::array<Par, 3> somas_{};
    // Health: the "Até o Mês" totals counted once per document, and the last document.
    std::array<Currency, 3> ateMes_{};
    QString anterior_;
    report::Element* QRLabel5 = nullptr;  // "Empenho" / "Pagamento" over the date
    report::Element* QRLabel19 = nullptr; // the caption over the two amounts
};

} // namespace tavrin
