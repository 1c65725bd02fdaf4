#include "registries/TQrRelRelacionamento_STN_com_MPS.h"

#include "registries/TQrRelPlanoDeContas.h"

namespace tavrin {

using namespace report;

TQrRelRelacionamento_STN_com_MPS::TQrRelRelacionamento_STN_com_MPS() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrRelRelacionamento_STN_com_MPS");
    frame.dados.tituloRelatorio = QStringLiteral("CONFERENÇA PLANO DE CONTAS STN COM RPPS");
    frame.dados.subtituloRelatorio = QStringLiteral("PADRÃO - PCASP-MPS");
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 6;
    const Font cab = sans(8, true);
    columnHeader.text(0, 1, 18, 4, QStringLiteral("Convesor"), cab);
    columnHeader.text(18, 1, 25, 4, QStringLiteral("Código do STN"), cab);
    columnHeader.text(43, 1, 25, 4, QStringLiteral("Código do MPS"), cab);
    columnHeader.text(68, 1, 92, 4, QStringLiteral("Descrição"), cab);
    columnHeader.text(160, 1, 30, 4, QStringLiteral("Tipo da Conta"), cab);
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    const Font f = sans(8);
    detail.field(0, 0.5, 18, 4, QStringLiteral("CODIGO"), QStringLiteral("00000"), f);
    detail.field(18, 0.5, 25, 4, QStringLiteral("CONTABIL_PCASP"), {}, f);
    detail.field(43, 0.5, 25, 4, QStringLiteral("CODCONTARPPS"), {}, f);
    detail.field(68, 0.5, 92, 4, QStringLiteral("DESCRICAO"), {}, f);
    detail.expression(
        160, 0.5, 30, 4, [this] { return textoTipoConta(row().text(QStringLiteral("TIPOCONTA"))); }, f);
}

} // namespace tavrin
