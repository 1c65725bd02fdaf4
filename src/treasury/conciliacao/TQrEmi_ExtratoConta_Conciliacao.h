#pragma once
// "CONCILIAÇÃO DE SALDO BANCÁRIO" of one account: its items grouped by
// document date and type, then the reconciled total beside the book balance
// and the statement balance. With no item only the heads, the summary and
// the book balance print.
//
// Rows: the account's items ordered by DTDOCUMENTO, TIPO, PCONTAS, CODIGO.
#include "core/Currency.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQrEmi_ExtratoConta_Conciliacao : public report::FramedReport {
public:
    // The account's line ("Código: ... C/C: ...") and its book balance at the
    // end of the competência.
    TQrEmi_ExtratoConta_Conciliacao(const QString& linhaConta, Currency saldoEscrita);

    report::Element* conciliadoGeral = nullptr;
    report::Element* escritaGeral = nullptr;
    report::Element* extratoGeral = nullptr;

protected:
    void reportStart() override;

private:
    void montarCabecalhoColunas();
    void montarGrupos();
    void montarDetalhe();
    void montarResumo();

    Currency saldoEscrita_;
    Currency conciliado_, dia_, tipo_;
};

} // namespace tavrin
