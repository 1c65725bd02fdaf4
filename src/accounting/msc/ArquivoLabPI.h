#pragma once
// The LabPI file (public-intelligence laboratory of the Universidade de
// Brasília): the competência's liquidations of personnel and related
// expense elements (01, 03, 04, 05, 06, 11, 16, 30, 34, 96), one ';' line
// each, no header, with the commitment's classification, the creditor, the
// amount, the date and the VPD account of the expense. Windows-1252, CR LF,
// written under a temporary name and renamed when complete.
//
//   gerarArquivoLabPI(banco, pasta + "/LabPI_Contabil_032021.csv", Competencia(3, 2021), progresso);
#include "accounting/msc/ArquivoMSC.h"

namespace tavrin {

// The VPD account of an expense element (two digits) and sub-element, by
// whether some budget unit belongs to the RPPS or another own-regime power
// (tborgao PODER "8" or "9"). Empty for an element outside the file.
QString contaVPDLabPI(const QString& elemento, const QString& subelemento, bool poderRegimeProprio);

// Throws FalhaArquivo or db::DbError.
void gerarArquivoLabPI(db::Database& banco, const QString& arquivo, const Competencia& competencia,
                       const ProgressoArquivo& progresso = {});

} // namespace tavrin
