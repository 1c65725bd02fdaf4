#pragma once
// The print of Anexo II, "Demonstrativo da Execução das Despesas Por
// Função/Subfunção" (report 202), A4 landscape: lines I, II and III and
// the função and subfunção lines under their registry captions, with each
// line's share of the total committed (b) and liquidated (d) and the
// balances of the dotação. The intra-budget breakdown (TIPO "0003") is
// not printed.
//
//   TQr_Rel_Funcao_Subfuncao_Anexo2 rel(banco, sessaoRREO().valores().anexoII);
//   rel.setRows(consultaAnexoII(banco, cpf));
#include "fiscal/anexos/ValoresRREO.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <QHash>
#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kTituloAnexoII = QStringLiteral("Demonstrativo da Execução das Despesas Por Função/Subfunção");
inline const QString kNotaRestosAnexoII = QStringLiteral(
    "A coluna INSCRITOS EM RESTOS A PAGAR NÃO PROCESSADOS poderá ser apresentada somente no último bimestre.");

// The operator's rows of report 202 below TIPO "0003", in print order.
std::shared_ptr<report::MemoryRowSource> consultaAnexoII(db::Database& banco, const QString& cpf);

class TQr_Rel_Funcao_Subfuncao_Anexo2 : public report::FramedReport {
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
