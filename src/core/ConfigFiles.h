#pragma once
// The Config folder's one-line text files and the installation settings.
#include <QString>
#include <optional>

namespace tavrin {

// Reads a text file line by line to the end and answers the last line read
// (the way every Config/*.ini one-liner is read); nullopt when the file does
// not exist.
std::optional<QString> lerUltimaLinha(const QString& caminho);
// The first line of a text file; nullopt when it does not exist.
std::optional<QString> lerPrimeiraLinha(const QString& caminho);

// The last line of a one-line file of the program's Config folder
// ("ipServidor.ini"), trimmed; empty when the file is missing.
QString lerConfigServidor(const QString& arquivo);

// Installation settings, kept in Config/tavrin.ini under the program folder
// (hosts of outside services, database credentials): the value of `chave`,
// or `padrao` when the file or the key is missing.
QString configuracao(const QString& chave, const QString& padrao = QString());
// A password kept in the installation settings: the value as configuracao()
// answers it, and the settings file is left readable and writable by its
// owner only (on a system with owner permissions), since it holds secrets.
QString configuracaoSecreta(const QString& chave, const QString& padrao = QString());

} // namespace tavrin
