#pragma once
// The print of Anexo XXI, A4 landscape, the annual accounts' frame: the
// rows of the builder grouped by group of assets (TIPO) and account, each
// account framed by its opening balance and closed by its write-offs by
// manual entry, each group by "Saldo Final (c = a + b)".
//
//   TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21 rel(cadastrosAnexoXXI(banco, escopo));
//   rel.setRows(linhas);   // TBREL01 '420' of the operator, by TIPO, REFERENCIA1, DESC0, REFERENCIA2
#include "report/PageFrame.h"
#include "statements/bens/AnexoXXI_BensIncorporados.h"

namespace tavrin {

// What the print looks up, read once: the PCASP accounts that take entries,
// the assets, the incorporated works and the account sums.
struct CadastrosAnexoXXI {
    std::map<QString, QString> contas; // CODIGO -> DESCRICAO
    std::map<QString, QString> bens;   // CODIGO -> DESCRICAO
    std::map<QString, QString> obras;  // NUMERO -> DESCRICAO
    SaldosContasAnexoXXI saldos;
};
CadastrosAnexoXXI cadastrosAnexoXXI(db::Database& banco, const EscopoPacote& escopo);

// "1.2.3.1.1.01.01 - DESCRIÇÃO", or "0000-Sem descrição da Conta" for an
// account the chart lacks.
QString legendaContaAnexoXXI(const QString& conta, const std::map<QString, QString>& contas);

class TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21 : public report::FramedReport {
public:
    explicit TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21(CadastrosAnexoXXI cadastros);

    // The grand total of the last print ("Saldo Final do Exrcício").
    Currency saldoFinal() const { return geral_; }

private:
    void reportStart() override;
    QString descricao(const report::Row& r) const;

    CadastrosAnexoXXI c_;
    Currency a_, b_, conta_, geral_;
};

} // namespace tavrin
