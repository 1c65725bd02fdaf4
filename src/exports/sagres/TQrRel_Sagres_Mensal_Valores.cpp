#include "exports/sagres/TQrRel_Sagres_Mensal_Valores.h"

#include "exports/sagres/QuadroValoresSagres.h"

namespace tavrin {

using namespace report;

TQrRel_Sagres_Mensal_Valores::TQrRel_Sagres_Mensal_Valores(std::shared_ptr<const RowSource> linhas,
                                                           const QString& competencia, const QDate& inicio,
                                                           const QDate& fim)
    : FramedReport(HeaderVariant::TitleOnly)
{
    iniciarImpressaoSagres(*this, kTituloSagresMensalValores);
    setRows(std::move(linhas));

    Group& periodo = addGroup(QStringLiteral("SIT"));
    periodo.startNewPage = true;
    periodo.header.name = QStringLiteral("QRGroup1");
    periodo.header.height = montarUnidadeCompetenciaSagres(periodo.header, 2, competencia) + 3;

    detail.name = QStringLiteral("QRGroup2");
    double y = montarValoresSagres(detail, 2, QStringLiteral("Conferência SAGRES Mensal"),
                                   dataCurta(QDate(inicio.year(), inicio.month(), 1)) + QStringLiteral(" até ") +
                                       dataCurta(fim));
    detail.height = y + 3;
}

} // namespace tavrin
