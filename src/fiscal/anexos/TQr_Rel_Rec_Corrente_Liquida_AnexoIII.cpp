#include "fiscal/anexos/TQr_Rel_Rec_Corrente_Liquida_AnexoIII.h"

#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/CabecalhoRREO.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

const QString kMoedaResumo = QStringLiteral(" ###,###,##0.00");

struct Col {
    static constexpr double descricao = 0, larguraDescricao = 75, meses = 75, larguraMes = 13.5;
    static constexpr double total = meses + 12 * larguraMes, larguraTotal = 20, previsao = total + larguraTotal;
};

QString coluna(int i)
{
    return i < 12 ? QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'))
                  : QStringLiteral("TOTAL%1").arg(i - 11, 2, 10, QLatin1Char('0'));
}

double xColuna(int i)
{
    return i < 12 ? Col::meses + i * Col::larguraMes : i == 12 ? Col::total : Col::previsao;
}

double larguraColuna(int i)
{
    return i < 12 ? Col::larguraMes : Col::larguraTotal;
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaAnexoIII(db::Database& banco, const QString& cpf)
{
    return queryRows(
        banco,
        QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador "
                       "order by SEQUENCIA"),
        {{"relatorio", kRelatorioAnexoIII}, {"operador", cpf}});
}

const FormaAnexoIII& formaAnexoIII(EdicaoRREO edicao)
{
    static const FormaAnexoIII formas[] = {
        {"TQr_Rel_Rec_Corrente_Liquida_AnexoIII", true, {}},
        {"TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed",
         false,
         {QStringLiteral("III"), QStringLiteral("V"), QStringLiteral("VII")}},
    };
    return formas[edicao == EdicaoRREO::E2018 || edicao == EdicaoRREO::E2019 ? 0 : 1];
}

TQr_Rel_Rec_Corrente_Liquida_AnexoIII::TQr_Rel_Rec_Corrente_Liquida_AnexoIII(db::Database& banco, EdicaoRREO edicao,
                                                                             const std::array<QString, 12>& meses)
    : LayoutFiscal(banco, kTituloRclAnexoIII,
                   molduraAnexoOrcamentario(kLinhaRREOMinuscula,
                                            QStringLiteral("RREO - ANEXO III ( LRF, Art. 53, inciso I)"),
                                            QStringLiteral("AIII"), {}, NotaEncontrada::Substitui),
                   PageSetup::a4Landscape()),
      forma_(formaAnexoIII(edicao))
{
    documentName = QString::fromLatin1(forma_.classe);
    const double largura = page.contentWidth();
    const auto exercicio = [this] { return moldura.exercicio(); };
    // The exercise year at the top right of the page header.
    const double yAno = moldura.referenciaLegal ? moldura.referenciaLegal->rect.y() : 0;
    pageHeader.expression(largura - 40, yAno, 40, 3.5, exercicio, sans(7, true), Qt::AlignRight)
        .named(QStringLiteral("QRLabelExercicio"));

    const Font cab = sans(5.5, true);
    Band& h = columnHeader;
    h.height = 13;
    h.frame(0, 0, largura, 13);
    h.text(Col::descricao + 1, 4.5, Col::larguraDescricao - 2, 4, QStringLiteral("ESPECIFICAÇÃO"), sans(6, true),
           Qt::AlignHCenter);
    h.text(Col::meses, 0.8, 12 * Col::larguraMes, 3.5,
           QStringLiteral("EVOLUÇÃO DA RECEITA REALIZADA NOS ÚLTIMOS 12 MESES"), cab, Qt::AlignHCenter);
    h.line(Col::meses, 4.5, Col::total, 4.5);
    // The month captions are set before the band first prints.
    for (int k = 0; k < 12; ++k)
        h.text(xColuna(k), 7, Col::larguraMes, 3.5,
               meses[std::size_t(k)].left(2) + u'/' + meses[std::size_t(k)].mid(2, 4), cab, Qt::AlignHCenter);
    const QStringList total{QStringLiteral("TOTAL"), QStringLiteral("ÚLTIMOS"), QStringLiteral("12 MESES")};
    const QStringList previsao{QStringLiteral("PREVISÃO"), QStringLiteral("ATULAIZADA")};
    for (int i = 0; i < 3; ++i)
        h.text(Col::total, 1 + 3.7 * i, Col::larguraTotal, 3.5, total[i], cab, Qt::AlignHCenter);
    for (int i = 0; i < 2; ++i)
        h.text(Col::previsao, 1 + 3.7 * i, Col::larguraTotal, 3.5, previsao[i], cab, Qt::AlignHCenter);
    h.expression(Col::previsao, 1 + 3.7 * 2, Col::larguraTotal, 3.5, exercicio, cab, Qt::AlignHCenter);
    for (double x : {Col::meses, Col::total, Col::previsao})
        h.line(x, 0, x, 13);

    Band& d = detail;
    d.height = 4;
    Element* desc =
        &d.field(Col::descricao + 1, 0.3, Col::larguraDescricao - 2, 3.5, QStringLiteral("DESC1"), {}, sans(5.5));
    std::vector<Element*> textos{desc};
    for (int i = 0; i < 14; ++i)
        textos.push_back(&d.field(xColuna(i), 0.3, larguraColuna(i) - 0.5, 3.5, coluna(i), report::kMascaraMoeda,
                                  sans(5), Qt::AlignRight));
    d.beforePrint = [this, textos](Band& band) {
        const QString ref = row()[QStringLiteral("REFERENCIA1")].asString().trimmed();
        if (forma_.linhaFechamento && (ref == u"1" || ref == u"II"))
            for (int i = 0; i < 14; ++i)
                somas_[std::size_t(i)] += row().currency(coluna(i));
        const bool destaque = forma_.destacadas.contains(ref);
        band.background = QColor(destaque ? 0xC0C0C0 : 0xFFFFFF);
        for (Element* e : textos)
            e->font.bold = destaque;
    };

    Band& s = summary;
    double y = 1;
    if (forma_.linhaFechamento) {
        s.frame(0, 0, largura, 5);
        s.text(Col::descricao + 1, 0.8, Col::larguraDescricao - 2, 3.5, kLegendaFechamentoAnexoIII, sans(5.5, true));
        for (int i = 0; i < 14; ++i)
            s.expression(
                xColuna(i), 0.8, larguraColuna(i) - 0.5, 3.5,
                [this, i] { return somas_[std::size_t(i)].format(kMoedaResumo).trimmed(); }, sans(5, true),
                Qt::AlignRight);
        y = 6;
    }
    s.height = moldura.colocarNota(s, moldura.colocarLinhaSistema(s, y));
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 3);
}

void TQr_Rel_Rec_Corrente_Liquida_AnexoIII::reportStart()
{
    somas_ = {};
}

} // namespace tavrin
