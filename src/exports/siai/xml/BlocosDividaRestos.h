#pragma once
// The blocks of contas_anuais.xml on what the body owes and paid of earlier
// exercises: the Balanço Financeiro (anexo13) summed from the journal of
// the exercise and of the previous one, the funded debt (anexo16) from the
// group-22 accounts, the floating debt (anexo17) and the resources not
// consigned in the budget (quadro04) from their statements' work rows, and
// the restos a pagar by power, organ and fonte (quadro01) and one by one
// (quadro02).
#include "exports/siai/xml/ContasAnuaisXML.h"

#include <QString>
#include <QStringList>

namespace tavrin {

void GerarXMLAnexo13_BalancoFinanceiro(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo16_DividaFundada(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLAnexo17_DividaFlutuante(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLQuadro01_RestosPagar(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLQuadro02_RestosPagarDetalhe(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLQuadro04_RecursosNaoConsignados(ContextoContasAnuais& c, pugi::xml_node bloco);

// Where the fonte stands in a journal line's REFERENCIA (1-based), as the
// journal writes it: an expense line (622920101) carries NDESP(6) + FUNCAO
// + SUBFUNCAO + "1" + FONTE, a revenue line the ten-digit STN code +
// FT_EXERCICIO + TPPAGO.
inline constexpr int kPosicaoFonteDespesa = 13;
inline constexpr int kPosicaoFonteReceita = 12;
// Fonte codes have two digits up to this exercise, three from the next on;
// a journal is filtered by the codes of its own exercise.
inline constexpr int kUltimoAnoFonteDoisDigitos = 2018;
inline int larguraFonte(int ano)
{
    return ano <= kUltimoAnoFonteDoisDigitos ? 2 : 3;
}

// The fixed fonte groups of anexo13, each with its codes in the two
// editions.
struct GrupoFonteAnexo13 {
    const char* nome; // "Ordinaria", the stem's end
    QStringList doisDigitos;
    QStringList tresDigitos;
    const QStringList& codigos(int ano) const { return larguraFonte(ano) == 2 ? doisDigitos : tresDigitos; }
};
const std::vector<GrupoFonteAnexo13>& gruposFonteAnexo13();
// The fontes of anexo13's "outras destinações" lists.
const QStringList& fontesOutrasDestinacoes();

// The saneamento creditor whose debts anexo16 writes apart, as its
// account descriptions name it (case-sensitive).
inline const QString kCredorSaneamento = QStringLiteral("CAERN");

// The notice of the end message when the previous exercise's database
// cannot be read: its amounts are written 0.00.
QString avisoSemAnoAnterior(int anoAnterior);

} // namespace tavrin
