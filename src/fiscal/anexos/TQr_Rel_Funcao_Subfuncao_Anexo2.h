#pragma once
// The print of Anexo II, "Demonstrativo da Execução das Despesas Por
// Função/Subfunção" (report 202), A4 landscape: lines I, II and III and
// the função and subfunção lines under their registry captions, with each
// line's share of the total committed (b) and liquidated (d) and the
// balances of the dotação. The intra-budget breakdown (TIPO "0003") is
// not printed. It prints in the fiscal frame; its note starts from the
// fixed text on the restos a pagar column and the note written for the
// month (AII) follows on the next line.
//
//   TQr_Rel_Funcao_Subfuncao_Anexo2 rel(banco, sessaoRREO().valores().anexoII);
//   rel.setRows(consultaAnexoII(banco, cpf));
#include "fiscal/anexos/MolduraFiscal.h"
#include "fiscal/anexos/ValoresRREO.h"
#include "report/RowSource.h"

#include <QHash>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloAnexoII = QStringLiteral("Demonstrativo da Execução das Despesas Por Função/Subfunção");

// The operator's rows of report 202 below TIPO "0003", in print order.
std::shared_ptr<report::MemoryRowSource> consultaAnexoII(db::Database& banco, const QString& cpf);

class TQr_Rel_Funcao_Subfuncao_Anexo2 : public LayoutFiscal {
public:
    // Reads the função and subfunção registries; the totals divide the
    // share columns (a zero total prints "0,00").
    TQr_Rel_Funcao_Subfuncao_Anexo2(db::Database& banco, const ValoresAnexoII& totais);

    // The caption of the current row, as the line prints it.
    QString descricao() const { return descricao_; }

private:
    void reportStart() override;

    ValoresAnexoII totais_;
    QHash<QString, QString> funcoes_, subfuncoes_;
    QString descricao_;
    bool primeira_ = true;
};

} // namespace tavrin
