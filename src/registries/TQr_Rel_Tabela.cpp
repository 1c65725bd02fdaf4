#include "registries/TQr_Rel_Tabela.h"

#include "kit/Mascaras.h"

namespace tavrin {

using namespace report;

TQr_Rel_Tabela::TQr_Rel_Tabela(const ListagemTabela& l)
    : FramedReport(HeaderVariant::Subtitle, l.paisagem ? PageSetup::a4Landscape() : PageSetup::a4Portrait()),
      listagem(l)
{
    documentName = l.classe;
    frame.dados.tituloRelatorio = l.titulo;
    frame.dados.subtituloRelatorio = l.linhaSistema;
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    pageHeader.dateTime(w - 40, 5, 40, 4, QStringLiteral("'Data : 'dd/MM/yyyy"), sans(8), Qt::AlignRight);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    double x = 1;
    for (const ColunaListagem& c : l.colunas) {
        columnHeader.text(x, 1, c.largura - 1, 4, c.titulo, sans(8, true));
        detail.expression(
            x, 0.3, c.largura - 1, 4,
            [this, c] {
                const QString v = row()[c.coluna].asString().trimmed();
                return c.mascara.isEmpty() || v.isEmpty() ? v : aplicarMascara(c.mascara, v);
            },
            sans(8));
        x += c.largura;
    }
}

} // namespace tavrin
