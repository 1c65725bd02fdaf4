#pragma once
// The branches of the launcher's tab "RESTOS A PAGAR" (the lists of
// carried-over commitments, their payments and the list for the opening
// balance) and of the procurement and works consultations of the tab
// "GERENCIAL": their titles, their questions, and the selection each hands
// to its query function. Registered in the launcher's table by radio button.
#include "reports/LancadorRelatorios.h"

namespace tavrin {

inline const QString kTituloPagamentoRP =
    QStringLiteral("PAGAMENTO DE RESTOS A PAGAR - POR ÓRGÃO E FONTE DE PAGAMENTO");
inline const QString kTituloObras =
    QStringLiteral("ANEXO V - DEMONSTRATIVO DE OBRAS E SERVIÇO DE ENGENHARIA (Especificando a Obra)");

// The field filter as TFrmSelecaoCampo writes its condition, without the
// leading " and ": "NDESP like '3190%'", "ORGAO = '02001'"; empty without one.
QString textoFiltroCampo(const std::optional<FiltroExtrato>& campo);

// "RELAÇÃO DOS RESTOS A PAGAR[ DO ANO DE Y] - " + the field filter's text.
QString tituloRelacaoRestos(const QString& ano, const std::optional<FiltroExtrato>& campo);

// The answer of the expired-procurement prompt: 1 to 3, nullopt for any other.
std::optional<int> filtroVencimentoDaResposta(const QString& resposta);

// Registers these branches in ramosRelatorios().
void registrarRelatoriosRestos();

} // namespace tavrin
