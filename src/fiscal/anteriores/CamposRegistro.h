#pragma once
// Small builders of the maintenance inputs the two previous-year
// registries declare: a plain input, a drop-down over a classification
// dataset of DMCadastro (or tbEmpresa), a list of fixed texts.
#include "registries/RegistryDef.h"

namespace tavrin {

CampoRegistro campoAnterior(const QString& nome, const QString& rotulo, Entrada e, int tamanho = 0);
// The code's drop-down: the rows of `dataset` by `chave`, showing `texto`.
CampoRegistro listaAnterior(const QString& nome, const QString& rotulo, const QString& dataset,
                            const QString& chave = QStringLiteral("CODIGO"),
                            const QString& texto = QStringLiteral("DESCR"));

// The active fontes of a version, for the fonte drop-down of both registries.
inline const QString kSqlFontesAtivas =
    QStringLiteral("select * from TBFONTE where ATIVA = 'S' and VERSAO = :versao order by CODIGO");

} // namespace tavrin
