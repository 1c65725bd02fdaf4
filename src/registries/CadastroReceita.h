#pragma once
// The revenue registry (TTBReceitaNovo) over the revenue codes of the version
// in use (switched to version 3 while it is open when the LOA being prepared
// is 2022), with the split of a revenue among funding sources; and the fonte
// registry (TFonteNovo), which only lists and searches.
#include "core/Currency.h"
#include "registries/RegistryDef.h"

namespace tavrin {

inline const QString kMsgReceitaNaoEscriturada =
    QStringLiteral("Este Código de RECEITA relacionado NÃO recebe lançamento contábil.\r"
                   "Se esta receita receber lançamentos e você confirmar a gravação, irá ocorrer erro na geração do "
                   "arquivo para o TCE!");
inline const QString kMsgSomaFontesReceita =
    QStringLiteral("A soma dos percentuais de destribuição das fontes da receita está diferente de 100%.\r"
                   "Por favor faça os ajustes necessários para prosseguir com a gravação.");
inline const QString kMsgOitavoDigito =
    QStringLiteral("Altere o oitavo dígito do codigo informado para seguir a norma do ementário da receita. Informe:\r"
                   "1 - Receita Principal\r2 - Multas e Juros de Mora\r3 - Dívida Ativa\r"
                   "4 - Dívida Ativa - Multas e Juros de Mora da Dívida Ativa\r5 - Multas\r6 - Juros de Mora\r"
                   "7 - Dívida Ativa - Multas da Dívida Ativa\r8 - Juros de Mora da Dívida Ativa");
inline const QString kMsgFonteAcimaDe100 =
    QStringLiteral("O percentual de destribuição das fonte não pode ser maior que 100%.");
inline const QString kMsgPreenchaTodosCampos = QStringLiteral("Preencha todos os campos!");

inline const QStringList kOpcoesCovid19 = {QStringLiteral("Não"),
                                           QStringLiteral("MP 938"),
                                           QStringLiteral("LC 173, Art. 5º, Inc. I"),
                                           QStringLiteral("LC 173, Art. 5º, Inc. II"),
                                           QStringLiteral("LC 172 (SUS)"),
                                           QStringLiteral("Portaria 369 (SUAS)"),
                                           QStringLiteral("MP 1.062")};

class Registry;

RegistryDef registroReceita();
RegistryDef registroFonte();

// The split dialog (TFrmInfomarFonteReceita): the committed percentage, the
// active sources of the version in use, and the new split row, posted into
// the registry's split dataset (written when the revenue is saved). False
// with the dialog's warning when refused.
Currency percentualComprometido(Registry& r);
void abrirFontesAtivas(Registry& r);
bool incluirFonteReceita(Registry& r, const QString& fonte, Currency percentual);
void excluirFonteReceita(Registry& r);
// "Receitas Utilizadas": the revenues of the budget law of the competência's year.
void listarReceitasUtilizadas(Registry& r);

} // namespace tavrin
