#include "statements/dcasp/layouts/RelatorioDCASP.h"

#include "statements/dcasp/layouts/TQr_Balanco_DemonstracaoFluxoCaixa.h"
#include "statements/dcasp/layouts/TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido.h"
#include "statements/dcasp/layouts/TQr_Balanco_DemonstrativoVariacoesPatrimoniais.h"
#include "statements/dcasp/layouts/TQr_Balanco_Financeiro.h"
#include "statements/dcasp/layouts/TQr_Balanco_Orcamentario.h"
#include "statements/dcasp/layouts/TQr_Balanco_Patrimonial.h"

namespace tavrin {

using namespace report;

QString rotuloExercicioDCASP(const QString& competencia)
{
    const QString mes = competencia.left(2);
    const QString ano = competencia.mid(2, 4);
    if (mes == QLatin1String("12"))
        return QStringLiteral("Exercício: ") + ano;
    return QStringLiteral("Ref.: 01/") + ano + QStringLiteral(" à ") + mes + QLatin1Char('/') + ano;
}

RelatorioDCASP::RelatorioDCASP(const QString& nome, const PageSetup& setup, double assinaturas)
    : FramedReport(HeaderVariant::Dcasp, setup)
{
    documentName = nome;
    onStart([this] {
        frame.dados.rotuloExercicio = rotuloExercicioDCASP(frame.dados.competenciaAtual);
        frame.exercicio->text = frame.dados.rotuloExercicio;
    });
    summary.name = QStringLiteral("SummaryBand1");
    frame.addSignatureBlock(summary, assinaturas);
    // The signatures go on the page of the last row, never alone under the
    // column header of a page of their own.
    summaryWithLastRow = true;
}

void RelatorioDCASP::estilo(Band& banda, std::initializer_list<Element*> textos, bool destaque, const QColor& fundo)
{
    banda.background = destaque ? fundo : QColor(Qt::white);
    for (Element* e : textos)
        e->font.bold = destaque;
}

Element* RelatorioDCASP::quadrosPorTipo(double xDescricao, double xValor1,
                                        std::function<QString(const QString& tipo)> legenda)
{
    const double w = page.contentWidth();
    const Font fb = sans(7.5, true);
    Group& g = addGroup(QStringLiteral("TIPO"));
    g.startNewPage = true;
    g.keepTogether = true;
    g.footer.enabled = false;
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup1");
    h.height = 12;
    h.frame(0, 0, w, 12);
    Element* titulo = &h.text(0, 1, w, 4.5, {}, sans(9, true), Qt::AlignHCenter).named(QStringLiteral("lbTitulo"));
    h.text(xDescricao, 7, 80, 4, QStringLiteral("Descrição"), fb);
    h.text(xValor1, 7, 30, 4, QStringLiteral("Exercício Atual"), fb, Qt::AlignRight);
    h.text(xValor1 + 31, 7, 30, 4, QStringLiteral("Exercício Anterior"), fb, Qt::AlignRight);
    h.beforePrint = [this, titulo, legenda = std::move(legenda)](Band&) {
        const QString texto = legenda(row().text(QStringLiteral("TIPO")).trimmed());
        if (!texto.isEmpty())
            titulo->text = texto;
    };
    return titulo;
}

Element& RelatorioDCASP::valor(Band& banda, double x, double w, const QString& coluna, const Font& f)
{
    return banda.field(x, 0.5, w, 4, coluna, QStringLiteral("#,##0.00"), f, Qt::AlignRight);
}

namespace {

template <class L>
FabricaDCASP comLinhas()
{
    return [](db::Database&, std::shared_ptr<const RowSource> linhas) -> std::unique_ptr<FramedReport> {
        if (!linhas || linhas->rowCount() == 0)
            return nullptr;
        auto r = std::make_unique<L>();
        r->setRows(std::move(linhas));
        return r;
    };
}

} // namespace

const QMap<QString, FabricaDCASP>& layoutsDCASP()
{
    static const QMap<QString, FabricaDCASP> m{
        {QStringLiteral("TQr_Balanco_Orcamentario"), comLinhas<TQr_Balanco_Orcamentario>()},
        {QStringLiteral("TQr_Balanco_Financeiro"), comLinhas<TQr_Balanco_Financeiro>()},
        {QStringLiteral("TQr_Balanco_Patrimonial"), comLinhas<TQr_Balanco_Patrimonial>()},
        {QStringLiteral("TQr_Balanco_DemonstrativoVariacoesPatrimoniais"),
         comLinhas<TQr_Balanco_DemonstrativoVariacoesPatrimoniais>()},
        {QStringLiteral("TQr_Balanco_DemonstracaoFluxoCaixa"), comLinhas<TQr_Balanco_DemonstracaoFluxoCaixa>()},
        {QStringLiteral("TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido"),
         [](db::Database&, std::shared_ptr<const RowSource>) -> std::unique_ptr<FramedReport> {
             return std::make_unique<TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido>();
         }},
    };
    return m;
}

std::unique_ptr<FramedReport> balancoPatrimonialAbertura(db::Database& banco, std::shared_ptr<const RowSource> linhas)
{
    const QString subtitulo = linhas ? Row(linhas.get(), 0).text(QStringLiteral("REFERENCIA3")) : QString();
    std::unique_ptr<FramedReport> r = layoutsDCASP().value(QStringLiteral("TQr_Balanco_Patrimonial"))(banco, linhas);
    if (r) {
        r->frame.dados.tituloRelatorio = kTituloBalancoPatrimonialAbertura;
        r->frame.dados.subtituloRelatorio = subtitulo;
    }
    return r;
}

} // namespace tavrin
