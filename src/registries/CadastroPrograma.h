#pragma once
// Government programmes (TProgramaNovo) with their objectives
// (TFrmObjetivo_Programa) and indicators (TFrmIndicador_Programa). A
// programme must have at least one objective: saving a new one leads into
// its objectives, and an existing one without objectives cannot be left.
// The child registries work on the programme the programme form stands on.
#include "registries/RegistryDef.h"

namespace tavrin {

inline const QString kMsgCadastreObjetivos = QStringLiteral("Cadastre o(s) objetivo(s) do programa.");
inline const QString kMsgObjetivoNecessario = QStringLiteral("É necessário cadastrar um objetivo para o programa.");
inline const QString kMsgGraveParaObjetivos =
    QStringLiteral("Clique no botão \"Gravar\" para poder cadastrar o(s) objetivo(s)!");
inline const QString kMsgGraveParaIndicadores =
    QStringLiteral("Clique no botão \"Gravar\" para poder cadastrar os indicadores!");
inline const QString kMsgProgramaReferenciado =
    QStringLiteral("Não foi possível excluir este programa porque já existe referência para ela no sistema!");

inline const QStringList kObjetivosMilenio = {QStringLiteral("1 Acabar com a Fome e a Miséria"),
                                              QStringLiteral("2 Educação Básica de Qualidade para todos"),
                                              QStringLiteral("3 Igualdade entre Sexos e Valorização da Mulher"),
                                              QStringLiteral("4 Reduzir a Mortalidade Infantil"),
                                              QStringLiteral("5 Melhorar a Saúde das Gestantes"),
                                              QStringLiteral("6 Combater a AIDS, a Malária e outras doenças"),
                                              QStringLiteral("7 Qualidade de Vida e Respeito ao Meio Ambiente"),
                                              QStringLiteral("8 Todo Mundo trabalhando pelo Desenvolvimento"),
                                              QStringLiteral("9 Outros Objetivos")};
inline const QStringList kTiposPrograma = {QStringLiteral("1 - Apoio"), QStringLiteral("2 - Finalístico (Temático)"),
                                           QStringLiteral("3 - Especial")};

// The captions of the programme's fields; a refused save names them.
inline const QString kRotuloCodigoPrograma = QStringLiteral("Código*");
inline const QString kRotuloDescricaoPrograma = QStringLiteral("Descrição*");
inline const QString kRotuloPublicoPrograma = QStringLiteral("Público Alvo *");
inline const QString kRotuloTipoPrograma = QStringLiteral("Tipo do Programa * ");
inline const QString kRotuloMilenioPrograma = QStringLiteral("Tipo de Objetivo do Milênio*");

// The programme handed to the objectives and indicators forms, set by the
// programme form just before it opens one of them.
struct ProgramaSelecionado {
    QString codigo, descricao;
};
ProgramaSelecionado& programaSelecionado();

RegistryDef registroPrograma();
RegistryDef registroObjetivoPrograma();
RegistryDef registroIndicadorPrograma();

} // namespace tavrin
