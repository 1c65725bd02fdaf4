#include "accounting/balancete/TQr_Emi_Financeiro_Patrimonial_PCASP.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "report/DbRowSources.h"
#include "report/PageFrame.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlBalancete =
    QStringLiteral(R"(select * from TBREL_CONTABIL where RELATORIO = :relatorio order by REFERENCIA1, SEQUENCIA)");

// The code cut into its levels 1.1.1.1.1.22.22, the first `niveis` of them;
// a code shorter than the levels asked ends in a point.
QString niveisCodigo(const QString& codigo, int niveis)
{
    static constexpr int kInicio[] = {0, 1, 2, 3, 4, 5, 7};
    static constexpr int kTamanho[] = {1, 1, 1, 1, 1, 2, 2};
    QStringList partes;
    for (int i = 0; i < niveis; ++i)
        partes << codigo.mid(kInicio[i], kTamanho[i]);
    return partes.join(QLatin1Char('.'));
}

// Characters de..9 (1-based) present and all "0".
bool zerosAteOFim(const QString& codigo, int de)
{
    if (codigo.size() < 9)
        return false;
    for (int i = de - 1; i < 9; ++i)
        if (codigo[i] != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace

QString tituloFinanceiroPatrimonial(const QString& codigosSelecionados)
{
    return QStringLiteral("DEMONSTRATIVO FINANCEIRO PATRIMONIAL (") + RotuloUnidades(codigosSelecionados) + u')';
}

QString linhaReferenciaBalancete(const Competencia& c)
{
    const QString ano = QString::number(c.ano());
    return QStringLiteral("REFERÊNCIA: 01/") + ano + QStringLiteral(" à ") + c.mmBarraAaaa();
}

CodigoDescricaoBalancete codigoDescricaoBalancete(const QString& sit, const QString& referencia1, const QString& desc1)
{
    const QString s = sit.trimmed();
    if (!s.isEmpty() && s != kSitContaEscrituracao)
        return {niveisCodigo(referencia1, 7), QString(14, QLatin1Char(' ')) + desc1};
    int niveis = 7;
    if (zerosAteOFim(referencia1, 2))
        niveis = 1;
    else if (zerosAteOFim(referencia1, 3))
        niveis = 2;
    else if (zerosAteOFim(referencia1, 4))
        niveis = 3;
    else if (zerosAteOFim(referencia1, 5))
        niveis = 4;
    else if (zerosAteOFim(referencia1, 6))
        niveis = 5;
    else if (zerosAteOFim(referencia1, 8))
        niveis = 6;
    return {niveisCodigo(referencia1, niveis), QString(2 * (niveis - 1), QLatin1Char(' ')) + desc1};
}

std::shared_ptr<MemoryRowSource> consultaBalancete(db::Database& banco, int relatorio)
{
    return queryRows(banco, kSqlBalancete, {{QStringLiteral("relatorio"), relatorio}});
}

TQr_Emi_Financeiro_Patrimonial_PCASP::TQr_Emi_Financeiro_Patrimonial_PCASP(const QString& tituloRelatorio,
                                                                           const Competencia& competencia)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_Financeiro_Patrimonial_PCASP");
    frame.dados.tituloRelatorio = tituloRelatorio;
    frame.dados.subtituloRelatorio = linhaReferenciaBalancete(competencia);
    frame.pagina->text = QStringLiteral("Página: %1/%2");
    montarCabecalhoColunas();
    // One group per class, closed by a ruled line.
    Group& classe = addGroup([](const Row& r) { return r.text(QStringLiteral("REFERENCIA1")).left(1); });
    classe.header.name = QStringLiteral("QRGroup1");
    classe.footer.name = QStringLiteral("QRBand1");
    classe.footer.height = 2;
    classe.footer.line(0, 1, page.contentWidth(), 1, 0.3);
    montarDetalhe();
    summary.name = QStringLiteral("SummaryBand1");
    frame.addSignatureBlock(summary, 8);
}

void TQr_Emi_Financeiro_Patrimonial_PCASP::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 13;
    const Font f = sans(7, true);
    const double w = page.contentWidth();
    h.frame(0, 0, w, 12.5);
    h.text(Col::conta, 1, Col::codigo - Col::conta, 4, QStringLiteral("Contábil"), f, Qt::AlignHCenter);
    h.text(Col::conta, 6, Col::codigo - Col::conta, 4, QStringLiteral("PCASP"), f, Qt::AlignHCenter);
    h.text(Col::codigo, 6, Col::descricao - Col::codigo, 4, QStringLiteral("Código"), f, Qt::AlignHCenter);
    h.text(Col::descricao + 1, 6, Col::valores - Col::descricao, 4, QStringLiteral("Descrição"), f);
    const double x = Col::valores, l = Col::largura;
    h.text(x, 1, l, 4, QStringLiteral("Saldo Inicial"), f, Qt::AlignHCenter);
    h.text(x, 6, l, 4, QStringLiteral("(a)"), f, Qt::AlignHCenter);
    h.text(x + l, 1, 2 * l, 4, QStringLiteral("Movimento no Mês"), f, Qt::AlignHCenter);
    h.text(x + l, 6, l, 4, QStringLiteral("Débito"), f, Qt::AlignHCenter);
    h.text(x + 2 * l, 6, l, 4, QStringLiteral("Crédito"), f, Qt::AlignHCenter);
    h.text(x + 3 * l, 1, 2 * l, 4, QStringLiteral("Movimento Até o Mê"), f, Qt::AlignHCenter);
    h.text(x + 3 * l, 6, l, 4, QStringLiteral("Débito (b)"), f, Qt::AlignHCenter);
    h.text(x + 4 * l, 6, l, 4, QStringLiteral("Crédito (c)"), f, Qt::AlignHCenter);
    h.text(x + 5 * l, 1, w - x - 5 * l, 4, QStringLiteral("Saldo Atual"), f, Qt::AlignHCenter);
    h.text(x + 5 * l, 6, w - x - 5 * l, 4, QStringLiteral("(d = a + b - c)"), f, Qt::AlignHCenter);
    for (double v : {Col::codigo, Col::descricao, x, x + l, x + 3 * l, x + 5 * l})
        h.line(v, 0, v, 12.5);
    h.line(x + l, 5.5, x + 5 * l, 5.5);
}

void TQr_Emi_Financeiro_Patrimonial_PCASP::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4;
    const Font f = sans(7);
    Element* conta = &d.text(Col::conta, 0, Col::codigo - Col::conta, 4, {}, f).named(QStringLiteral("QRLabel12"));
    Element* codigo =
        &d.text(Col::codigo, 0, Col::descricao - Col::codigo, 4, {}, f, Qt::AlignHCenter).named(QStringLiteral("SIT"));
    Element* descricao =
        &d.text(Col::descricao + 1, 0, Col::valores - Col::descricao - 1, 4, {}, f).named(QStringLiteral("DESC1"));
    for (int i = 0; i < 6; ++i)
        d.field(Col::valores + i * Col::largura, 0,
                i < 5 ? Col::largura : page.contentWidth() - Col::valores - 5 * Col::largura, 4,
                QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0')), kMascaraMoeda, f, Qt::AlignRight);
    d.beforePrint = [this, conta, codigo, descricao](Band&) {
        const Row& r = row();
        const QString sit = r.text(QStringLiteral("SIT")).trimmed();
        const CodigoDescricaoBalancete c = codigoDescricaoBalancete(
            sit, r.text(QStringLiteral("REFERENCIA1")).trimmed(), r.text(QStringLiteral("DESC1")));
        conta->text = c.codigo;
        descricao->text = c.descricao;
        codigo->text = sit.isEmpty() || sit == kSitContaEscrituracao ? QString() : sit;
    };
}

std::unique_ptr<Report> relatorioFinanceiroPatrimonial(db::Database& banco, const QString& tituloRelatorio,
                                                       const Competencia& competencia)
{
    auto linhas = consultaBalancete(banco, kRelatorioBalancete);
    if (linhas->rowCount() == 0)
        return std::make_unique<TQr_Emi_SemMovimentacao>(tituloRelatorio);
    auto rel = std::make_unique<TQr_Emi_Financeiro_Patrimonial_PCASP>(tituloRelatorio, competencia);
    rel->setRows(linhas);
    return rel;
}

} // namespace tavrin
