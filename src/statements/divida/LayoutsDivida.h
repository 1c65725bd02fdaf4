#pragma once
// The debt statements of the annual balance ready to print: each layout
// over its rows, or null when there are none (the run then prints the
// no-movement page). The run hands in the rows it selected for Anexos 17
// and XX; the Anexo 16 prints read their own.
#include "db/Database.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace tavrin {

std::unique_ptr<report::FramedReport> layoutDividaFundadaInterna(db::Database& banco, const QStringList& unidades,
                                                                 const QString& competencia);
std::unique_ptr<report::FramedReport> layoutDividaFundadaExterna(db::Database& banco);
std::unique_ptr<report::FramedReport> layoutDividaFlutuante(std::shared_ptr<const report::RowSource> linhas);
std::unique_ptr<report::FramedReport> layoutRecursosNaoConsignados(db::Database& banco,
                                                                   std::shared_ptr<const report::RowSource> linhas);

// NATUREZA of every account of TBCONTABIL_PCASP by its code.
QHash<QString, QString> naturezasPCASP(db::Database& banco);

} // namespace tavrin
