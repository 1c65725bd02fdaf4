#pragma once
// Three small registries that commitments point to: assets (TFrmBens,
// TBBens), agreements (TFrmConvenio, TBConvenio) and the items of the
// participatory budget (TFrmOrcamentoDemocratico, tbOrc_Democ).
#include "registries/RegistryDef.h"

namespace tavrin {

inline const QString kMsgInformeContaPcasp = QStringLiteral("Informe a CONTA CONTÁBIL do PCASP!");
inline const QString kMsgBemReferenciado =
    QStringLiteral("Não foi possível excluir este Ben porque já existe referência para ela no sistema!");
inline const QString kMsgConvenioReferenciado =
    QStringLiteral("Não foi possível excluir este convênic porque já existe referência para ele no sistema!");
inline const QString kMsgOrcDemocReferenciado =
    QStringLiteral("Não foi possível excluir este registro, porque já existe referência para ela no sistema!");
inline const QString kMsgNumeroNaoCadastrado = QStringLiteral("Número não cadastrado no Sistema!");

// The captions of the asset's fields; a refused save names them.
inline const QString kRotuloDescricaoBem = QStringLiteral("Descrição*");
inline const QString kRotuloLotacaoBem = QStringLiteral("Localização (Destinado à...)*");
inline const QString kRotuloAquisicaoBem = QStringLiteral("Data de Aquisição*");
inline const QString kRotuloValorBem = QStringLiteral("Valor*");
inline const QString kRotuloContaBem = QStringLiteral("Conta Contábil PCASP");

// Asset codes of 10000 and above are kept apart and never counted.
inline constexpr int kLimiteCodigoBens = 10000;

RegistryDef registroBens();
RegistryDef registroConvenio();
RegistryDef registroOrcamentoDemocratico();

class Registry;
// The agreement list's searches: grantors or grantees containing the text.
void buscarConcedente(Registry& r, const QString& texto);
void buscarConvenente(Registry& r, const QString& texto);

} // namespace tavrin
