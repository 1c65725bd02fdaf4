#pragma once
// A FUNDEB or health cash statement laid out as a balance: revenue (budget
// revenue, transfers received, extra-budget revenue, previous balance)
// against expense (budget expense, transfers ceded, extra-budget expense,
// next balance), the month and up to the month, group by group, with the
// revenue and expense grand totals after the expense group. Prints the
// TBREL01 rows of DemonstrativosCaixa.h ("130" FUNDEB, "131" health).
//
//   TQr_Emi_ConfereAnexoIeAnexo2 rel;
//   rel.frame.dados.tituloRelatorio = kTituloAnexoIVA;
//   rel.setRows(consultaConfereAnexoIeAnexo2(banco, kRelDemonstrativoFundeb, cpf));
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloAnexoIVA = QStringLiteral("ANEXO IV A - DEMONSTRATIVO FINANCEIRO DO FUNDEB");
inline const QString kTituloDemonstrativoSaude = QStringLiteral("DEMONSTRATIVO FINANCEIRO DA SAÚDE ");

// The operator's rows of the code, ordered by TIPO, SIT and REFERENCIA2.
std::shared_ptr<report::MemoryRowSource> consultaConfereAnexoIeAnexo2(db::Database& banco, const QString& rel,
                                                                      const QString& operador);

class TQr_Emi_ConfereAnexoIeAnexo2 : public report::FramedReport {
public:
    TQr_Emi_ConfereAnexoIeAnexo2();

    // Revenue and expense, month and up to the month, as last printed.
    Currency receitaMes() const { return receita_[0]; }
    Currency receitaAteMes() const { return receita_[1]; }
    Currency despesaMes() const { return despesa_[0]; }
    Currency despesaAteMes() const { return despesa_[1]; }

private:
    struct Col {
        static constexpr double codigo = 0, descricao = 32, mes = 120, ateMes = 155, largura = 35;
    };
    using Par = std::array<Currency, 2>;
    void montarCabecalhoColunas();
    void montarGrupoTipo();
    void montarGrupoSit();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;

    Par receita_{}, despesa_{}, tipo_{}, sit_{};
    // The numerals of the other accounts' groups met so far: " XI + XII +".
    QString numeraisReceita_, numeraisDespesa_;
};

} // namespace tavrin
