#include "reports/execucao/BalancoOrcamentarioSistn.h"

#include "report/Report.h"
#include "reports/execucao/LinhasEmMemoria.h"

namespace tavrin {

using namespace report;

BalancoOrcamentarioSistn::BalancoOrcamentarioSistn(bool restos, const QString& captionCodigo,
                                                   const QString& captionSubcodigo,
                                                   std::function<bool(const report::Row&)> contar)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    const double w = Col::largura;
    const double v = Col::valores;
    {
        Band& h = columnHeader;
        h.name = QStringLiteral("ColumnHeaderBand1");
        h.height = 14;
        const Font f = sans(6.5, true);
        if (captionSubcodigo.isEmpty()) {
            h.text(Col::codigo, 9, Col::descricao, 4, captionCodigo, f);
        } else {
            h.text(Col::codigo, 5, Col::descricao, 4, captionCodigo, f);
            h.text(Col::codigo, 9, Col::descricao, 4, captionSubcodigo, f);
        }
        h.text(Col::descricao, 9, v - Col::descricao, 4, QStringLiteral("Descrição"), f);
        h.text(v, 1, 2 * w, 4, restos ? QStringLiteral("RESTOS A PAGAR") : QStringLiteral("D O T A Ç Ã O"), f,
               Qt::AlignHCenter);
        h.text(v + 2 * w, 1, 3 * w, 4, QStringLiteral("D E S P E S A S"), f, Qt::AlignHCenter);
        h.text(v + 5 * w, 1, 2 * w, 4, QStringLiteral("R E S T O S  A  P A G A R"), f, Qt::AlignHCenter);
        const QString captions[] = {restos ? QStringLiteral("INSCRITOS") : QStringLiteral("INICIAL"),
                                    restos ? QStringLiteral("CANCELADOS") : QStringLiteral("AUTORIZADA"),
                                    restos ? QStringLiteral("SALDO EMP. RP") : QStringLiteral("EMPENHADA"),
                                    QStringLiteral("LIQUIDADA"),
                                    QStringLiteral("PAGA"),
                                    QStringLiteral("NÃO PROCESSADOS"),
                                    QStringLiteral("PROCESSADOS")};
        for (int k = 0; k < 7; ++k)
            h.text(v + k * w, 9, w, 4, captions[k], f, Qt::AlignRight);
        h.line(0, 13.5, page.contentWidth(), 13.5);
    }
    {
        Band& d = detail;
        d.name = QStringLiteral("DetailBand1");
        d.height = 4.5;
        const Font f = sans(6.5);
        codigo = &d.text(Col::codigo, 0, Col::descricao, 4, {}, f);
        descricao = &d.text(Col::descricao, 0, v - Col::descricao, 4, {}, f);
        for (int k = 0; k < 7; ++k)
            d.field(v + k * w, 0, w, 4, colunaValor(k), report::kMascaraMoeda, f, Qt::AlignRight);
        d.beforePrint = [this, contar = std::move(contar)](Band&) {
            if (!contar(row()))
                return;
            for (int k = 0; k < 7; ++k)
                geral_[k] += row().currency(colunaValor(k));
        };
    }
    {
        Band& s = summary;
        s.name = QStringLiteral("QRBand1");
        s.height = 7;
        const Font b = sans(6.5, true);
        s.line(v, 0.5, page.contentWidth(), 0.5);
        s.text(Col::descricao, 1.5, 60, 4, QStringLiteral("Total - R$"), b);
        std::array<Element*, 7> totais{};
        for (int k = 0; k < 7; ++k)
            totais[k] = &s.text(v + k * w, 1.5, w, 4, {}, b, Qt::AlignRight);
        frame.addSignatureBlock(s, 8);
        s.beforePrint = [this, totais](Band&) {
            for (int k = 0; k < 7; ++k)
                totais[k]->text = geral_[k].format(report::kMascaraMoeda);
            impresso_ = geral_;
        };
    }
}

} // namespace tavrin
