#pragma once
// "CONSULTA DE LICITAÇÃO": each procurement with its participants and,
// under each participant, the commitments made under it up to a
// competência with their annulments and payments; the remaining balance of
// each contract and of each procurement.
//
// Amounts by their letters in the captions: A put out to tender, B the
// procurement's amendments, C committed in previous exercises (per
// participant, and for the procurement the sum over its participants), D a
// participant's contracted value, E its amendments, F the commitments, G
// their annulments.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

inline const QString kTituloConsultaLicitacao = QStringLiteral("CONSULTA DE LICITAÇÃO");

// Filter 06 on "09 - Sem Licitação" stands for any modality.
inline const QString kModalidadeQualquer = QStringLiteral("09");

struct SelecaoLicitacao {
    QString competencia; // MMAAAA: commitments, annulments and payments up to it
    QString numero;      // filter 05; empty: every number
    QString modalidade;  // filter 06, two characters
    EscopoImpressao escopo = EscopoImpressao::Incorporacoes;
    int grupoTrabalho = 0;  // the payments of the group scope: its bank accounts
    QString unidadeGestora; // the procurements of the group scope
};

// NUMERO, TIPOLICI, UND_GESTORA, DESCRICAO, VL_LICITADO, VL_ADITIVO_LICI,
// FORNECEDOR, VL_FORNECLICI, VALOR_ANO_ANTERIOR, NOME, TIPOCREDOR, CPFCNPJ,
// VL_ADITIVO_FORNEC, NEMP, DATA, ORGAO, NDESP, FONTE, VL_EMPENHADO,
// VL_ANULADO, VL_PAGO: one row per procurement, participant and commitment
// (participant and commitment columns null where there are none).
std::shared_ptr<report::MemoryRowSource> consultaLicitacao(db::Database& banco, const SelecaoLicitacao& s);
ConsultaRelatorio sqlConsultaLicitacao(const SelecaoLicitacao& s);

// The procurements of a print scope on a column holding the managing unit.
QString condicaoEscopoLicitacao(EscopoImpressao escopo, const QString& unidadeGestora, const QString& coluna,
                                db::Params& params);

// "CPF:" and ddd.ddd.ddd-dd, or for TIPOCREDOR "2" "CNPJ:" and dd.ddd.ddd/dddd-dd.
std::pair<QString, QString> documentoParticipante(const QString& cpfcnpj, const QString& tipoCredor);

class TQr_Emi_Rel_ConsultaLicitacao : public report::FramedReport {
public:
    TQr_Emi_Rel_ConsultaLicitacao();

    struct Totais {
        Currency empenhado, anulado, pago;
    };
    const Totais& totalGeral() const { return impresso_; }
    // The balances printed, in order (what tests read).
    const std::vector<Currency>& saldosContratuais() const { return saldosContrato_; }
    const std::vector<Currency>& saldosLicitacao() const { return saldosLicitacao_; }

private:
    struct Col {
        static constexpr double nemp = 0, data = 18, funcional = 36, empenhado = 100, anulado = 132, pago = 162,
                                largura = 28;
    };
    void montarGrupoLicitacao();
    void montarGrupoParticipante();
    void montarDetalhe();
    void montarResumo();
    void reportStart() override;

    Currency b_, e_, d_, c_, cLicitacao_;
    Totais participante_, licitacao_, geral_, impresso_;
    std::vector<Currency> saldosContrato_, saldosLicitacao_;
};

} // namespace tavrin
