#pragma once
// The commitment's financial statement: one line per budget payment row
// (payments marked "N", their reversals "S"), then the financial situation:
// committed, annulled, liquidated and reversed, paid and payment reversals
// (the report's own totals), total paid and the balance to pay.
//
//   auto linhas = consultaExtratoEmpenho(banco, nemp, ctx().UnidadeGestora);
//   if (linhas->rowCount() == 0) ... "sem movimentação" ...
//   TQr_Emi_Rel_ExtraEmpenho extrato(nemp, detalheEmpenho(banco, nemp), nome);
//   extrato.setRows(linhas); report::writePdf(extrato.prepare(), pdf);
#include "execution/ConsultarEmpenho.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

// "Empenho : N - sem movimentação no financeiro!"
QString msgEmpenhoSemMovimentacao(int nemp);

// The payment rows of `nemp` with NOME, DTEMP, ORGAO, ACAO, NDESP, FONTE and
// DESCORGAO, within the managing unit.
std::shared_ptr<report::MemoryRowSource> consultaExtratoEmpenho(db::Database& banco, int nemp, const QString& unidade);

class TQr_Emi_Rel_ExtraEmpenho : public report::FramedReport {
public:
    // `favorecido`: the creditor's name, shown over the columns.
    TQr_Emi_Rel_ExtraEmpenho(int nemp, const DetalheEmpenho& detalhe, const QString& favorecido);

private:
    struct Col {
        static constexpr double empenho = 0, orgao = 17, ndesp = 30, acao = 50, dataEmp = 62, dataPg = 82, conta = 102,
                                fonte = 117, parcela = 130, estorno = 145, valor = 160;
    };
    void montarCabecalhoColunas(const QString& favorecido);
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;

    DetalheEmpenho detalhe_;
    Currency pagamentos_, estornos_;
};

} // namespace tavrin
