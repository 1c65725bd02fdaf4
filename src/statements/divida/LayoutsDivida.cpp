/*
 * Builds each debt statement and pairs it with its rows, handing back null when there is nothing
 * to print. The Anexo 16 functions run their own queries, while the other two layouts take rows
 * the caller already selected. All four end in comLinhas, the one place that tests for empty rows
 * and attaches them.
 */
#include "statements/divida/LayoutsDivida.h"

#include "db/Query.h"
#include "statements/divida/ConsultasDividaFundada.h"
#include "statements/divida/TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento.h"
#include "statements/divida/TQr_Rel_Divida_Flutuante_Anexo17.h"
#include "statements/divida/TQr_Rel_Divida_Fundada_Externa.h"
#include "statements/divida/TQr_Rel_Divida_Fundada_Interna.h"

namespace tavrin {

namespace {

constexpr auto kSqlNaturezas = R"(select CODIGO, NATUREZA from TBCONTABIL_PCASP)";

// Takes ownership of the layout and returns it as a FramedReport. With a null source or zero rows
// it returns null, and the layout is destroyed on the way out.
template <class L>
std::unique_ptr<report::FramedReport> comLinhas(std::unique_ptr<L> layout,
                                                std::shared_ptr<const report::RowSource> linhas)
{
    if (!linhas || linhas->rowCount() == 0)
        return nullptr;
    layout->setRows(std::move(linhas));
    return layout;
}

} // namespace

std::unique_ptr<report::FramedReport> layoutDividaFundadaInterna(db::Database& banco, const QStringList& unidades,
                                                                 const QString& competencia)
{
    return comLinhas(std::make_unique<TQr_Rel_Divida_Fundada_Interna>(),
                     consultaDividaFundadaInterna(banco, unidades, competencia));
}

std::unique_ptr<report::FramedReport> layoutDividaFundadaExterna(db::Database& banco)
{
    return comLinhas(std::make_unique<TQr_Rel_Divida_Fundada_Externa>(), consultaDividaFundadaExterna(banco));
}

std::unique_ptr<report::FramedReport> layoutDividaFlutuante(std::shared_ptr<const report::RowSource> linhas)
{
    return comLinhas(std::make_unique<TQr_Rel_Divida_Flutuante_Anexo17>(), std::move(linhas));
}

std::unique_ptr<report::FramedReport> layoutRecursosNaoConsignados(db::Database& banco,
                                                                   std::shared_ptr<const report::RowSource> linhas)
{
    // The concrete type is kept until the natures are set, since comLinhas returns only the base
    // type.
    auto layout = std::make_unique<TQr_Emi_DemostOrigemAplicacaoDeRecursosNaoConsignadosNoOrcamento>();
    layout->setNaturezas(naturezasPCASP(banco));
    return comLinhas(std::move(layout), std::move(linhas));
}

// Codes and natures are trimmed so that lookups by bare code match; when a code occurs twice, the
// row read last wins.
QHash<QString, QString> naturezasPCASP(db::Database& banco)
{
    QHash<QString, QString> n;
    db::Query q(banco);
    q.setSql(QString::fromUtf8(kSqlNaturezas));
    q.open();
    for (; !q.eof(); q.next())
        n.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return n;
}

} // namespace tavrin
