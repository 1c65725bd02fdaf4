#include "exports/governo/TQrRelResumoGeracaoSEFIP.h"

namespace tavrin {

using namespace report;

namespace {
struct Col {
    static constexpr double nome = 0, cpf = 75, pis = 101, cbo = 124, categoria = 137, valor = 154, fim = 190;
};
} // namespace

TQrRelResumoGeracaoSEFIP::TQrRelResumoGeracaoSEFIP(const Competencia& competencia,
                                                   const std::vector<PrestadorSefip>& prestadores)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("Relação Conferência SEFIP");
    frame.dados.tituloRelatorio =
        QStringLiteral("Relação para Conferência da Geração para a SEFIP - Competência: ") + competencia.mmBarraAaaa();
    frame.dados.subtituloRelatorio.clear();
    pageHeader.dateTime(page.contentWidth() - 40, 5, 40, 5, QStringLiteral("dd/MM/yyyy"), sans(8), Qt::AlignRight);

    auto linhas = std::make_shared<MemoryRowSource>(QStringList{QStringLiteral("NOME"), QStringLiteral("CPFCNPJ"),
                                                                QStringLiteral("PISPASEP"), QStringLiteral("CBO"),
                                                                QStringLiteral("CATEGORIA"), QStringLiteral("VALOR")});
    for (const PrestadorSefip& p : prestadores)
        linhas->addRow({p.NOME, p.CPFCNPJ, p.PISPASEP, p.CBO, p.CATEGORIA, p.SOMA - p.ESTORNO});
    setRows(linhas);

    const double w = Col::fim;
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    const struct {
        double x, largura;
        const char* texto;
    } cabecalhos[] = {{Col::nome, Col::cpf - Col::nome, "Nome"},
                      {Col::cpf, Col::pis - Col::cpf, "C.P.F."},
                      {Col::pis, Col::cbo - Col::pis, "PIS/PASEP"},
                      {Col::cbo, Col::categoria - Col::cbo, "CBO"},
                      {Col::categoria, Col::valor - Col::categoria, "Categoria"},
                      {Col::valor, Col::fim - Col::valor, "Base de Cálculo - R$"}};
    for (const auto& c : cabecalhos) {
        columnHeader.text(c.x + 1, 1, c.largura - 2, 4, QString::fromUtf8(c.texto), sans(8, true),
                          c.x == Col::nome ? Qt::AlignLeft : Qt::AlignHCenter);
        if (c.x > 0)
            columnHeader.line(c.x, 0, c.x, 6);
    }

    detail.name = QStringLiteral("DetailBand1");
    detail.field(Col::nome + 1, 0.5, Col::cpf - 2, 4, QStringLiteral("NOME"), {}, sans(8));
    detail.field(Col::cpf, 0.5, Col::pis - Col::cpf, 4, QStringLiteral("CPFCNPJ"), {}, sans(8), Qt::AlignHCenter);
    detail.field(Col::pis, 0.5, Col::cbo - Col::pis, 4, QStringLiteral("PISPASEP"), {}, sans(8), Qt::AlignHCenter);
    detail.field(Col::cbo, 0.5, Col::categoria - Col::cbo, 4, QStringLiteral("CBO"), {}, sans(8), Qt::AlignHCenter);
    detail.field(Col::categoria, 0.5, Col::valor - Col::categoria, 4, QStringLiteral("CATEGORIA"), {}, sans(8),
                 Qt::AlignHCenter);
    detail.field(Col::valor, 0.5, Col::fim - Col::valor - 1, 4, QStringLiteral("VALOR"), kMascaraMoeda, sans(8),
                 Qt::AlignRight);
    detail.beforePrint = [this](Band& b) {
        ++QuantidadeConferenciaSEFIP;
        const Currency v = row().currency(QStringLiteral("VALOR"));
        b.height = v > Currency() ? 5 : 0;
        if (v > Currency())
            TotalConferenciaSEFIP += v;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 8;
    summary.line(0, 0.5, w, 0.5);
    summary.text(0, 2, 25, 4, QStringLiteral("Quantidade :"), sans(8, true));
    summary.expression(
        25, 2, 30, 4, [this] { return QString::number(QuantidadeConferenciaSEFIP); }, sans(8, true));
    summary.text(Col::categoria - 20, 2, 30, 4, QStringLiteral("Total - R$"), sans(8, true), Qt::AlignRight);
    summary.expression(
        Col::valor, 2, Col::fim - Col::valor - 1, 4, [this] { return TotalConferenciaSEFIP.format(kMascaraMoeda); },
        sans(8, true), Qt::AlignRight);
}

void TQrRelResumoGeracaoSEFIP::reportStart()
{
    QuantidadeConferenciaSEFIP = 0;
    TotalConferenciaSEFIP = {};
}

} // namespace tavrin
