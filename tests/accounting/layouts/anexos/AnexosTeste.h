#pragma once
// The 2021 fixture of the package layouts: the execution fixture's bank
// accounts with account numbers (10 the cash account, 11, 30 and 40 banks),
// transfer and restos-a-pagar accounts, and helpers that lay a report out
// and read its texts.
#include "MovimentosTeste.h"

#include "report/Report.h"
#include "shell/EscopoImpressao.h"

namespace tavrin::test {

// The texts of a document, in order.
QStringList textos(const report::Document& d);
// The texts right of the first text `legenda`, on its line, left to right.
QStringList linha(const report::Document& d, const QString& legenda);

class AnexosTeste : public ExecucaoTeste {
protected:
    void SetUp() override;

    static EscopoPacote todos() { return {}; }
    // One tbCaixa row, its date inside its month.
    static void lancar(Caixa c);
    // Writes the document as PDF (kept by the test folder) and reads it back.
    static QString pdf(const report::Document& d, const QString& nome);
};

} // namespace tavrin::test
