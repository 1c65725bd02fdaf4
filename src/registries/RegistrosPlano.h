#pragma once
// The smaller registries of the budget: expense services, laws, integration
// axes and macro-objectives.
#include "registries/RegistryDef.h"

namespace tavrin {

inline const QString kMsgInformePercentualLei = QStringLiteral("Informe o percentual altorizado pela lei!");
inline const QString kMsgLeiJaCadastrada = QStringLiteral("Número da Lei já Cadastrado no Sistema...");

// The captions of the law's fields; a refused save names them.
inline const QString kRotuloNumeroLei = QStringLiteral("Número");
inline const QString kRotuloDataLei = QStringLiteral("Data");
inline const QString kRotuloTipoLei = QStringLiteral("Tipo da Lei");
inline const QString kRotuloDescricaoLei = QStringLiteral(" Descrição ");
inline const QString kRotuloPercentualLei = QStringLiteral("Percentual para Suplementação por Anulação      %");
inline const QString kRotuloValorLei = QStringLiteral("Valor da Lei Orçamentária ................................R$");
// The budget law's value and share as a refusal names them (the captions without their leaders).
inline const QString kCampoValorLei = QStringLiteral("Valor da Lei Orçamentária");
inline const QString kCampoPercentualLei = QStringLiteral("Percentual para Suplementação por Anulação");
// A share above the whole budget (150, 1.000.000) or below nothing: %1 the share typed.
inline const QString kMsgPercentualLeiForaDoLimite =
    QStringLiteral("Percentual de %1 %: a lei autoriza de 0,00 a 100,00 % do orçamento.");
// The captions of the expense service's fields.
inline const QString kRotuloCodigoServico = QStringLiteral("Código*");
inline const QString kRotuloDescricaoServico = QStringLiteral("Descrição*");

inline const QStringList kTiposLei = {QStringLiteral("Orçamentária (LOA)"),
                                      QStringLiteral("PPA"),
                                      QStringLiteral("LDO"),
                                      QStringLiteral("Crédito Especial"),
                                      QStringLiteral("Crédito Extraordinário"),
                                      QStringLiteral("Transposição"),
                                      QStringLiteral("Remanejamento")};

RegistryDef registroServicoDesp();
RegistryDef registroLeis();
RegistryDef registroEixoIntegracao();
RegistryDef registroMacroObjetivo();

// The common parts of a registry with an integer code and a DESCRICAO column;
// `formato` is the code's display format in the grid ("0000").
RegistryDef registroInteiro(const QString& classe, const QString& caption, const QString& aba, const QString& tabela,
                            const QString& dataset, const QString& formato, const QString& recusa);

// The highest code of a table plus one (1 for an empty table).
int proximoCodigoTabela(class Registry& r, const QString& tabela);

} // namespace tavrin
