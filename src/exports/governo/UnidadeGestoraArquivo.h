#pragma once
// The managing unit a government file is written for (its CNPJ, address and
// officials) is a row of "Informações da Unidade Gestora". When the session
// has none, or its code is not registered there, the refusal names the work
// unit and the code (when there is one) and where the row is registered.
//
//   msgUnidadeGestoraNaoCadastrada("", "Prefeitura de Sousa")
//   == "\"Prefeitura de Sousa\" não tem unidade gestora cadastrada: cadastre-a em Tabelas → ..."
#include <QString>

namespace tavrin {

QString msgUnidadeGestoraNaoCadastrada(const QString& codigo, const QString& unidade);

} // namespace tavrin
