#pragma once
// The payroll grouping codes of the current managing unit
// (TFrmCAD_AgrupamentoFolhaPagamento) and their import from a fixed-column
// text file: columns 1-6 the managing unit, 7-16 the code, 17-114 the
// description, in the Windows-1252 code page.
#include "registries/RegistryDef.h"

namespace tavrin {

class Registry;

inline const QString kMsgGrupoFolhaDuplicado =
    QStringLiteral("Código já Cadastrado no Sistema para essa Unidade Gestora...");
inline const QString kMsgGrupoFolhaEmUso =
    QStringLiteral("Não foi possível excluir este Código, pois existe referência para ele na Liquidação de Empenhos!");
inline const QString kMsgSelecioneArquivo = QStringLiteral("Selecione o arquivo para importção.");
inline const QString kMsgArquivoOutraUnidade =
    QStringLiteral("O arquivo selecionado não pertence a esta unidade gestora!");
inline const QString kMsgErroGravarCodigo = QStringLiteral("Erro ao gravar o código: ");
inline const QString kMsgImportacaoConcluida = QStringLiteral("Importação concluída.");

// The captions of the group's fields; a refused save names them.
inline const QString kRotuloCodigoGrupoFolha = QStringLiteral("Código*");
inline const QString kRotuloDescricaoGrupoFolha = QStringLiteral("Descrição*");
inline const QString kRotuloUnidadeGrupoFolha = QStringLiteral("Unidade Gestora");

RegistryDef registroGrupoFolha();

// Imports the file: refused whole (with the message) when any line belongs
// to another managing unit; codes already registered for the unit are
// skipped; a row the database refuses is reported and skipped. A file that
// cannot be read ends it silently. Answers the number of codes added.
int importarGruposFolha(Registry& r, const QString& arquivo);
// The button: the message, the file dialog, the import.
void importarGruposFolhaEscolhendo(Registry& r);

} // namespace tavrin
