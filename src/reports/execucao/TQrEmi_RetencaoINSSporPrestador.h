#pragma once
// "RETENÇÃO DE INSS DOS PRESTADORES DE SERVIÇO": the INSS withheld from the
// service providers on one retention account (Crédito, DC "+") and what was
// paid from it (Débito), one line each with the creditor, the commitment
// and the document, for the commitments of the expense natures chosen.
#include "core/Interaction.h"
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

inline const QString kMsgInformeContaExtra = QStringLiteral("Informe o Código Reduzida da Conta Extra!");
inline const QString kTituloRetencaoINSS = QStringLiteral("RETENÇÃO DE INSS DOS PRESTADORES DE SERVIÇO - Período: ");
inline const QString kPromptNaturezaINSS =
    QStringLiteral("Informe o Filtro Desejado:\r\r1 - Todos\r2 - Serviços Prestados por Pessoa Física (339036)\r3 - "
                   "Obras e Serviços de Engenharia (449051)\r\r");

struct SelecaoRetencaoINSS {
    FiltroExecucao filtro; // period and print scope
    int conta = 0;         // the retention account (filter 01)
    int natureza = 1;      // 1 both, 2 339036, 3 449051
    QString orgao;         // the órgão of the report by órgão; empty: every one
};

// "('339036','449051')", "('339036')" or "('449051')": fixed texts of the program.
QString listaNaturezasINSS(int natureza);
// "NATUREZA DA DESPESA: 339036 E 449051" and the like.
QString naturezaDespesaRetencao(int natureza);

// CODIGO, RD, DC, TPLANCAMENTO, NEMP, NEMP_RP, ANO_RP, MMAA, DATAMOV, CHEQUE,
// DOC_DEBAUT, DOC, VALOR, NOME (creditor) and HISTORICO_LINHA (the payment's
// own history, or its commitment's); retentions (RD 1) and payments (RD 2)
// of the account, by date.
ConsultaRelatorio sqlConsultaRetencaoINSS(const SelecaoRetencaoINSS& s);
std::shared_ptr<report::MemoryRowSource> consultaRetencaoINSS(db::Database& banco, const SelecaoRetencaoINSS& s);

class TQrEmi_RetencaoINSSporPrestador : public report::FramedReport {
public:
    TQrEmi_RetencaoINSSporPrestador(const QString& linhaConta, bool historico);
    Currency credito() const { return credito_; }
    Currency debito() const { return debito_; }

private:
    void reportStart() override;
    Currency credito_, debito_;
};

} // namespace tavrin
