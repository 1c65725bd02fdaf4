#pragma once
// The three additional-credit remittances of 2020: one item per decree line
// of the competência's year (special "E", extraordinary "X", supplementary
// "S"), or one placeholder item for a year without credits of that kind.
#include "db/Database.h"
#include "exports/siai/RemessaXML.h"

namespace tavrin {

void GerarSIAI_CreditosEspeciais_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados);
void GerarSIAI_CreditosExtraordinarios_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados);
void GerarSIAI_CreditosSuplementares_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados);

} // namespace tavrin
