#pragma once
// The quadros of contas_anuais.xml on the bank accounts (quadro03), the
// appropriation totals (quadro05), the education and health minimums of the
// 2018 layout (quadro06, quadro07, copied from the RREO Anexo VIII and XII
// statements), the social-security contributions and debt agreements
// (quadro09) and the programmes with their actions (quadro12).
//
// Every row is found by its key: a key missing from the rows read gives
// 0.00 for an amount, an empty text for a name and "1900-01-01" for a date,
// never the values of another row; a statement line missing from its
// builder's rows is named in the end message.
#include "exports/siai/xml/ContasAnuaisXML.h"

#include <QDate>
#include <QString>

namespace tavrin {

void GerarXMLQuadro03_ContasBancarias(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLQuadro05_Dotacao(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLQuadro06_MDE(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLQuadro07_Saude(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLQuadro09_RGPS(ContextoContasAnuais& c, pugi::xml_node bloco);
void GerarXMLQuadro12_Programas(ContextoContasAnuais& c, pugi::xml_node bloco);

// The date of the file for a "dd/mm/aaaa" text; "1900-01-01" for any other
// text (not ten characters, or not a date in that form).
QString dataXMLDeTexto(const QString& texto);
inline const QString kDataXMLVazia = QStringLiteral("1900-01-01");

// The first day of the month after the competência (MMAAAA): the bank
// balances of quadro03 are taken before it.
QDate inicioMesSeguinte(const QString& competencia);

} // namespace tavrin
