#pragma once
// "RESUMO DETALHADO DA CONTA": every movement of one bank account in a
// period summed by kind and by revenue code, expense nature or counterpart
// account, as a fixed-width body of 104 columns: the text in columns 1 to
// 60, DÉBITO ending in 74, CRÉDITO in 90 and SALDO in 104. Sixteen
// sections, each with its lines and its total; the informative sections
// (withheld amounts, gross values) move nothing. The final line always
// reads initial + debits − credits = final, the account's balance at the
// period's end.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>
#include <vector>

namespace tavrin {

inline const QString kTituloResumoDetalhado = QStringLiteral("RESUMO DETALHADO DA CONTA - Período :");

struct SelecaoResumoDetalhado {
    int conta = 0;
    QDate inicio, fim;
};

// One section's lines: key, description and sum, with the effect of each
// query on the balance (+1, −1 or 0).
struct LinhaResumo {
    QString chave, descricao;
    Currency soma;
    int efeito = 0;
};
struct SecaoResumo {
    QString titulo, rotuloTotal;
    bool debito = true;
    QString textoFixo; // the transfer sections print a fixed text for their line
    int linhasBrancas = 2;
    std::vector<LinhaResumo> linhas;
};

// The sixteen sections of the account over the period.
std::vector<SecaoResumo> consultaResumoDetalhado(db::Database& banco, const SelecaoResumoDetalhado& s);

// The body: heading, initial balance, the sections and the final line.
QStringList corpoResumoDetalhado(Currency saldoInicial, const std::vector<SecaoResumo>& secoes);

// The body lines as rows (column LINHA), for the layout.
std::shared_ptr<report::MemoryRowSource> linhasResumoDetalhado(const QStringList& corpo);

class TQrEmi_Rel_Resumo_Detalhado_Conta : public report::FramedReport {
public:
    TQrEmi_Rel_Resumo_Detalhado_Conta();
};

} // namespace tavrin
