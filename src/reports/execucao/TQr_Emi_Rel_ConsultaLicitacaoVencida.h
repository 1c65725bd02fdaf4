#pragma once
// "CONSULTA DE LICITAÇÃO VENCIDA": the procurement participants whose
// contract, or latest amendment, expires within 45 days or is still in
// force, with the days left and what is left of the contract (contracted
// plus amendments, less the previous exercises and the commitments of the
// year net of annulments).
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

inline const QString kTituloLicitacaoVencida = QStringLiteral("CONSULTA DE LICITAÇÃO VENCIDA");
inline const QString kPromptFiltroLicitacaoVencida =
    QStringLiteral("Filtro do relatório: 1 - Todas as Licitações (a vencer em até 45 dias)\r"
                   "2 - Apenas as Licitações/Aditivos virgentes (a vencer em até 45 dias)\r"
                   "3 - Apenas as Licitações/Aditivos virgentes (a vencer)\r");

// The answers of the prompt.
enum class FiltroVencimento { Ate45Dias = 1, VigentesAte45Dias = 2, Vigentes = 3 };

// NUMERO, TIPOLICI, UND_GESTORA, FORNECEDOR, VALOR, VALOR_ANO_ANTERIOR, DATA,
// NOME, DATA_ADITIVO (the newest amendment's), VL_ADITIVOS, VL_EMPENHADO and
// VL_ANULADO (every commitment of the year under the participant).
std::shared_ptr<report::MemoryRowSource> consultaLicitacaoVencida(db::Database& banco, EscopoImpressao escopo,
                                                                  const QString& unidadeGestora);
ConsultaRelatorio sqlConsultaLicitacaoVencida(EscopoImpressao escopo, const QString& unidadeGestora);

// One participant as the line shows it: the reference date with its prefix,
// the days left to it, and whether the answer lists it.
struct VencimentoParticipante {
    QString vigencia; // "Adi.: dd/mm/aaaa" or "Lic.: dd/mm/aaaa"; empty without a date
    int dias = 0;
    bool listado = false;
};
VencimentoParticipante vencimentoParticipante(const QDate& dataContrato, const QDate& dataAditivo, const QDate& hoje,
                                              FiltroVencimento filtro);
// "10 Dias"; a date gone by shows "0 Dias".
QString textoVencimento(int dias);

class TQr_Emi_Rel_ConsultaLicitacaoVencida : public report::FramedReport {
public:
    TQr_Emi_Rel_ConsultaLicitacaoVencida(FiltroVencimento filtro, const QDate& hoje);
    // The participants listed, as "NUMERO|FORNECEDOR" (what tests read).
    const QStringList& listados() const { return listados_; }

private:
    void montarCabecalhoColunas();
    void montarDetalhe();
    void reportStart() override { listados_.clear(); }

    FiltroVencimento filtro_;
    QDate hoje_;
    QStringList listados_;
};

} // namespace tavrin
