#pragma once
// Check-digit validation of CPF, CNPJ and PIS/PASEP numbers. Callers strip
// masks first. A CPF or CNPJ of the wrong length or with a non-digit is
// not valid; for PIS a non-digit in a position that is read throws
// std::invalid_argument.
#include <QString>

namespace tavrin {

bool ValidarCPF(const QString& cpf);
bool ValidarCNPJ(const QString& cnpj);
bool ValidarPIS(const QString& pis);

} // namespace tavrin
