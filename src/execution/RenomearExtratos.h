#pragma once
// The statements step of the SAGRES tab (RenomearExtratos): the bank
// statements saved as "0007.pdf" or "00007.pdf" (the account's code) are
// given the names the SAGRES capture program expects and, on request,
// copied into its folder.
#include "execution/ContextoRotinas.h"

#include <QString>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgExtratosRenomeados = QStringLiteral("Extratos Renomeados com Sucesso!");
inline const QString kMsgDiretorioInexistente = QStringLiteral("Diretório inexistente");
inline const QString kMsgArquivosCopiados = QStringLiteral("Arquivos copiados com Sucesso...");

// The unit code of the capture folder: codes above "299999" (as text) that
// do not start with "7" become "2" + their last five characters.
QString unidadeCapturaSagres(const QString& unidadeGestora);

// "extrato" + unit + agency + "0" + account + account type + competência + ".pdf".
QString nomeExtratoSagres(const QString& unidadeGestora, const QString& agencia, const QString& conta,
                          const QString& tipoConta, const QString& competencia);

// Renames the statements in `pastaExtratos`, then asks to copy them to
// `pastaCapturaSagres` + unit + "/Extratos Bancários/". Answers how many
// files were renamed.
int RenomearExtratos(db::Database& banco, const ContextoRotinas& c, const QString& pastaExtratos,
                     const QString& pastaCapturaSagres);

} // namespace tavrin
