#pragma once
// The expense side of the budget classification as registry declarations:
// órgãos and unidades orçamentárias, funções, subfunções, ações and natures
// of expense, each the common registry plus its own rules.
#include "registries/RegistryDef.h"

namespace tavrin {

inline const QString kMsgGrupoContabilInvalido =
    QStringLiteral("Número para agrupamento Inválido. Este número de ve ser menor ou igual a nove");

// The legal natures (PODER) and act types (TIPOATO) of an órgão; the column keeps the first character.
inline const QStringList kNaturezasJuridicas = {QStringLiteral("1 - Câmara Municipal"),
                                                QStringLiteral("2 - Prefeitura Municipal/Secretarias"),
                                                QStringLiteral("3 - Autarquia"),
                                                QStringLiteral("4 - Fundação"),
                                                QStringLiteral("5 - Sociedade de Economia Mista"),
                                                QStringLiteral("6 - Fundos"),
                                                QStringLiteral("7 - Empresas Públicas"),
                                                QStringLiteral("8 - Autarquia Previdenciária"),
                                                QStringLiteral("9 - Fundo Previdenciário")};
inline const QStringList kAtosAdministrativos = {QStringLiteral("1-Lei"), QStringLiteral("2-Decreto"),
                                                 QStringLiteral("3-Portaria"), QStringLiteral("4-Outros")};

// The captions of the órgão's and the action's fields; a refused save names them.
inline const QString kRotuloCodigoOrgao = QStringLiteral("Código*");
inline const QString kRotuloPoderOrgao = QStringLiteral("Tipo da Natureza Jurídica*");
inline const QString kRotuloDescricaoOrgao = QStringLiteral("Descrição*");
inline const QString kRotuloResponsavelOrgao = QStringLiteral("Responsável*");
inline const QString kRotuloGrupoOrgao = QStringLiteral("Nº do Grupo Contábil");
inline const QString kRotuloCodigoAcao = QStringLiteral("Código*");
inline const QString kRotuloDescricaoAcao = QStringLiteral("Descrição*");
inline const QString kRotuloMedidaAcao = QStringLiteral("Unidade de Medida*");
inline const QString kRotuloMetaAcao = QStringLiteral("Descrição da Meta*");

RegistryDef registroOrgao();
RegistryDef registroFuncao();
RegistryDef registroSubFuncao();
RegistryDef registroAcao();
RegistryDef registroNdesp();

// The common parts of a registry with a text code: list, prefix search by
// description, duplicate test by code, stamps, the code-length validity test.
RegistryDef registroBase(const QString& classe, const QString& caption, const QString& abaLista, const QString& tabela,
                         const QString& dataset, int larguraCodigo, const QString& msgRecusa);
// The first characters of each text ("1 - Câmara" -> "1").
QStringList primeirosCaracteres(const QStringList& textos);

} // namespace tavrin
