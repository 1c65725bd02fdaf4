#pragma once
// The save of a budget revenue receipt as the form runs it: the own checks
// and the required fields, the confirmation, the date rules again, the
// stamps, the split among the revenue's fontes and the write in one
// transaction. Messages and questions go through ui().
#include "treasury/LancamentoCaixa.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tavrin {

// The fields the entry tab edits.
struct EntradaReceita {
    int tpLancamento = 1; // the mode: 1 receipt, 2 reversal
    int conta = 0;        // CODCONTA
    int chave = 0;        // the revenue's own account; 0 when not found
    QString codReceita;
    QString fonte; // TPPAGO
    int ftExercicio = 1;
    QString detalheFt = QStringLiteral("0000");
    int tipoLanRec = 1;
    QDate data;
    Currency valor;
    QString fornecedor;
    QString doc, docDebAut, complemento, historico;
};

struct OperadorCaixa {
    QString competencia; // "mmaaaa"
    QString versaoReceita;
    QString cpf, nome;
    QDate hoje;
};

// Answers the codes written ("" list when nothing was saved) and, in
// `listaImpressao`, the codes to print ("1, 2, 3").
std::vector<int> salvarReceitaOrcamentaria(db::Database& banco, const EntradaReceita& e, const OperadorCaixa& op,
                                           QString* listaImpressao = nullptr,
                                           const std::function<void(int)>& aposLinha = {});

} // namespace tavrin

namespace tavrin {

// What leaving the revenue code fills: the revenue's own account (CHAVE, 0
// when the chart has none), the history of its last receipt with line
// breaks as blanks, the document "Rec.:" + code, and the one fonte of the
// revenue the account accepts (empty unless exactly one).
struct DadosReceita {
    int chave = 0;
    QString historico, doc, fonteVinculada;
};
DadosReceita dadosDaReceita(db::Database& banco, const QString& codReceita, int conta, const QString& versaoReceita);
QString perguntaFonteVinculada(const QString& fonteDigitada, const QString& fonteVinculada);

// The fontes a bank account accepts now (active TPPAGO codes, in order).
QStringList fontesAtivasDaConta(db::Database& banco, int conta);

} // namespace tavrin

namespace tavrin {

// The save of a listed row in alter state: the same checks and
// confirmation, then only the date, documents, complement, history and
// detail of the fonte change, with the operator stamped again. Answers
// whether it saved.
bool alterarReceitaOrcamentaria(db::Database& banco, int codigo, const EntradaReceita& e, const OperadorCaixa& op);

} // namespace tavrin
