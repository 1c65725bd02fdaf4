#include "execution/TQrEmi_EstornoLiquidacao.h"

#include "db/Query.h"
#include "report/Voucher.h"
#include "execution/Liquidacao.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlEstorno = QStringLiteral(R"(
select x.CODIGO, x.DATA, x.EMPENHO, x.PARCELA, x.VALOR, x.LIQUIDACAO, x.MOTIVO,
       l.NUMERONF, l.SERIENF, l.DATANF, l.VALOR_NF, l.CHAVE_NFE, l.GRUPOFOLHA,
       (select first 1 t.DESCRICAO from TBTIPO_NF t where t.CODIGO = l.TIPO_NF and t.UF = :uf) DESCR_TIPO_NF,
       f.CPFCNPJ, f.NOME
  from TBESTORNOLIQ x
  left join TBLIQUIDACAO l on l.CODIGO = x.LIQUIDACAO
  left join TBEMPENHO e on e.NEMP = x.EMPENHO
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where x.CODIGO = :codigo)");

} // namespace

std::shared_ptr<MemoryRowSource> consultaEstornoLiquidacao(db::Database& banco, int codigo, const QString& tituloEstado)
{
    db::Query q(banco);
    q.setSql(kSqlEstorno);
    q.bind({{QStringLiteral("codigo"), codigo}, {QStringLiteral("uf"), ufTiposNotaFiscal(tituloEstado)}});
    q.open();
    return copyRows(q);
}

TQrEmi_EstornoLiquidacao::TQrEmi_EstornoLiquidacao() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmi_EstornoLiquidacao");
    frame.dados.tituloRelatorio = QStringLiteral("ESTORNO DE LIQUIDAÇÃO DE EMPENHO");
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 200;
    montarEstorno();
    montarFiscal();
}

void TQrEmi_EstornoLiquidacao::montarEstorno()
{
    const struct {
        const char* legenda;
        const char* coluna;
        const char* mascara;
        double x, y;
    } campos[] = {
        {"Controle:", "CODIGO", "0000000", 0, 2},           {"Data:", "DATA", "", 62, 2},
        {"Nº Empenho:", "EMPENHO", "0000000", 124, 2},      {"Nº Parcela:", "PARCELA", "", 0, 9},
        {"Valor Estornado R$", "VALOR", "#,##0.00", 62, 9}, {"Nº Liquidação", "LIQUIDACAO", "0000000", 124, 9},
    };
    for (const auto& c : campos) {
        detail.text(c.x, c.y, 36, 5, QString::fromUtf8(c.legenda), sans(9, true));
        detail.field(c.x + 37, c.y, 24, 5, QString::fromLatin1(c.coluna), QString::fromLatin1(c.mascara), sans(9));
    }
}

void TQrEmi_EstornoLiquidacao::montarFiscal()
{
    const double w = page.contentWidth();
    detail.text(0, 18, w, 5, QStringLiteral("Informações Fiscais"), sans(10, true));
    const struct {
        const char* legenda;
        const char* coluna;
        const char* mascara;
    } campos[] = {
        {"Número da Nota Fiscal:", "NUMERONF", ""},
        {"Série da NF:", "SERIENF", ""},
        {"Data da NF:", "DATANF", ""},
        {"Valor da NF:", "VALOR_NF", "#,##0.00"},
        {"Chave NF-e: ", "CHAVE_NFE", ""},
        {"Tipo do Doc. Fiscal:", "DESCR_TIPO_NF", ""},
        {"Agrupamento da Folha:", "GRUPOFOLHA", ""},
    };
    double y = 25;
    for (const auto& c : campos) {
        detail.text(0, y, 45, 5, QString::fromUtf8(c.legenda), sans(9, true));
        detail.field(46, y, w - 46, 5, QString::fromLatin1(c.coluna), QString::fromLatin1(c.mascara), sans(9));
        y += 6;
    }
    detail.text(0, y + 2, 30, 5, QStringLiteral("Favorecido:"), sans(9, true));
    detail.expression(
        31, y + 2, w - 31, 5, [this] { return payeeLine(row()); }, sans(9));
    y += 14;
    detail
        .text(0, y, w, 10,
              QStringLiteral("Pela presente guia e documento(s) anexo(s), atesto o ESTORNO da liquidação do referido "
                             "empenho. "),
              sans(10))
        .wrapped();
    y += 14;
    detail.text(0, y, w, 5, QStringLiteral("Motivo do Estorno"), sans(10, true));
    motivo = &detail.field(0, y + 6, w, 15, QStringLiteral("MOTIVO"), {}, sans(9)).wrapped();
    y += 50;
    signatureLines(detail, y, w, QStringLiteral("Ordenador da Despesa"));
}

} // namespace tavrin
