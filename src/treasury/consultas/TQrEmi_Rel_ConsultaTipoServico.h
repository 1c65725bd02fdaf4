#pragma once
// The statement of one service type: per supplier its commitments with
// their payments, then what was committed, annulled in the period, paid
// and reversed, and the balance to pay; the same for the whole service at
// the end. A commitment counts once however many payments it has.
//
// Rows: consultaExtratoTipoServico (by supplier name and commitment).
#include "core/Currency.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQrEmi_Rel_ConsultaTipoServico : public report::FramedReport {
public:
    TQrEmi_Rel_ConsultaTipoServico(const QString& titulo, const QString& subtitulo);

protected:
    void reportStart() override;

private:
    struct Totais {
        Currency empenhado, estornado, pago, estornoPago;
        Currency saldo() const { return empenhado - estornado - (pago - estornoPago); }
    };
    void montarCabecalhoColunas();
    void montarDetalhe();
    double montarTotais(report::Band& b, double y, const Totais& t);

    Totais fornecedor_, servico_;
    int ultimoEmpenho_ = -1;
};

} // namespace tavrin
