#include "exports/governo/TQrRelResumoGeracaoDIRF.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

QString cnpjFormatado(const QString& cnpj)
{
    return cnpj.mid(0, 2) + u'.' + cnpj.mid(2, 3) + u'.' + cnpj.mid(5, 3) + u'/' + cnpj.mid(8, 4) + u'-' +
           cnpj.mid(12, 2);
}

TQrRelResumoGeracaoDIRF::TQrRelResumoGeracaoDIRF(const ResumoDirf& s) : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("Resumo da Geração da DIRF");
    frame.dados.tituloRelatorio = QStringLiteral("RESUMO DE GERAÇÃO DA DIRF");
    frame.dados.subtituloRelatorio.clear();
    pageHeader.dateTime(page.contentWidth() - 40, 5, 40, 5, QStringLiteral("dd/MM/yyyy"), sans(8), Qt::AlignRight);

    Band& b = title;
    b.name = QStringLiteral("QRBand1");
    constexpr double dir = 110, larguraRotulo = 55;
    double y = 2;
    auto par = [&b](double x, double yy, const QString& texto, std::function<QString()> valor, double largura = 105) {
        b.text(x, yy, larguraRotulo, 4.5, texto, sans(9, true));
        b.expression(x + larguraRotulo, yy, largura - larguraRotulo, 4.5, std::move(valor), sans(9));
    };
    auto total = [&b](double yy, const QString& nome, std::function<QString()> texto) {
        b.text(dir + 10, yy, 40, 4.5, nome, sans(9));
        b.expression(dir + 50, yy, 30, 4.5, std::move(texto), sans(9), Qt::AlignRight);
    };
    const ResumoDirf r = s;
    par(0, y, QStringLiteral("C.N.P.J:"), [r] { return cnpjFormatado(r.cnpjDeclarante); });
    b.text(dir, y, 20, 4.5, QStringLiteral("Entidade:"), sans(9, true));
    auto entidade = [] { return ctx().NomeEntidade.mid(3); };
    b.expression(dir + 20, y, 60, 4.5, entidade, sans(8)).wrapped();
    y += 10;
    b.text(0, y, 90, 5, QStringLiteral("Informações do Arquivo"), sans(10, true));
    y += 6;
    par(
        0, y, QStringLiteral("Local do arquivo:"), [r] { return r.arquivo; }, 190);
    y += 5;
    par(0, y, QStringLiteral("Data e Hora da geração:"), [this] {
        return dataCurta(momento.date()) + QStringLiteral(", ") + momento.time().toString(QStringLiteral("HH:mm:ss"));
    });
    b.text(dir, y, 30, 4.5, QStringLiteral("Ano-calendário:"), sans(9, true));
    b.expression(
        dir + 30, y, 50, 4.5, [r] { return r.anoCalendario ? QString::number(r.anoCalendario) : QString(); }, sans(9));
    y += 5;
    par(0, y, QStringLiteral("Apenas para quem reteve IRRF:"), [r] { return r.reteveIrrf; });
    b.text(dir, y, 20, 4.5, QStringLiteral("Usuário:"), sans(9, true));
    b.expression(
        dir + 20, y, 60, 4.5, [] { return ctx().NomeOperador; }, sans(9));
    y += 5;
    par(0, y, QStringLiteral("Tipo da declaração:"), [r] { return r.tipoDeclaracao; });
    y += 5;
    par(0, y, QStringLiteral("Nº do último recibo:"), [r] { return r.reciboAnterior; });
    y += 8;
    b.text(0, y, 90, 5, QStringLiteral("Resumo Sintético do Arquivo"), sans(10, true));
    b.text(dir, y, 60, 5, QStringLiteral("Valores Informados:"), sans(10, true));
    y += 6;
    par(0, y, QStringLiteral("Quantidade de beneficiários:"),
        [r] { return QString::number(r.quantidadeBeneficiarios); });
    const struct {
        const char* rotulo;
        Currency valor;
    } totais[] = {{"Tributáveis", r.TotalRTRTDIRF},     {"Previdência oficial", r.TotalRTPODIRF},
                  {"Prev. privada/Fapi", {}},           {"Dependentes", {}},
                  {"Pensão alimentícia", {}},           {"Imposto retido", r.TotalRTIRFDIRF},
                  {"Não Tributáveis", r.TotalRIDACDIRF}};
    for (const auto& t : totais) {
        const Currency v = t.valor;
        total(y, QString::fromUtf8(t.rotulo), [v] { return v.format(kMascaraMoeda); });
        y += 5;
    }
    b.height = y + 2;
}

} // namespace tavrin
