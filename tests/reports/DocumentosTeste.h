#pragma once
// The year fixture of the printed documents: tbCaixa rows with their own
// ids, a person creditor beside the fixture's company, and the report
// texts of the working context.
#include "BancoTeste.h"

#include <QString>

namespace tavrin::test {

// One tbCaixa row; the defaults make a budget revenue entry of the company.
struct Mov {
    int codigo = 1, id = 0, rd = 1, oe = 1, tpl = 1, conta = 10, chave = 20;
    QString valor = QStringLiteral("100.00");
    QString vlEmp; // empty: null
    QDate data{2021, 1, 15};
    QString retencao = QStringLiteral("N");
    int nemp = 0, parcela = 0, nempRp = 0; // 0: null
    QString anoRp;
    QString cheque, docDebAut, doc;
    QString fornecedor = QStringLiteral("11222333000181");
    int tipoLanRec = 1;
    QString codReceita = QStringLiteral("1112500000");
};

class DocumentosTeste : public BancoAnoTeste {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    // Inserts the row; an id of 0 takes the next free one.
    static void mov(Mov m);
};

// The text of one page of a PDF (all pages when `pagina` is 0).
QString textoPdf(const QString& path, int pagina = 0);

} // namespace tavrin::test
