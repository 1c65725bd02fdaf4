#include "treasury/TQrEmi_LiquidacaoRP.h"

#include "core/Mensagens.h"
#include "db/Query.h"
#include "report/Voucher.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlLiquidacoes = QStringLiteral(R"(
select l.CODIGO, l.DATA, l.EMPENHO, l.ANO, l.PARCELA, l.VALOR, l.NUMERONF, l.SERIENF, l.DATANF, l.VALOR_NF,
       l.CHAVE_NFE,
       (select first 1 t.DESCRICAO from TBTIPO_NF t where t.CODIGO = l.TIPO_NF and t.UF = :uf) DESCR_TIPO_NF,
       f.CPFCNPJ, f.NOME, r.HISTORICO
  from TBLIQUIDACAO_RP l
  join TBRESTOSAPG r on r.NEMP = l.EMPENHO and r.ANO = l.ANO
  left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR
 where l.EMPENHO = :nemp and l.ANO = :ano
 order by l.PARCELA)");

} // namespace

std::shared_ptr<MemoryRowSource> consultaLiquidacoesRP(db::Database& banco, int nemp, const QString& ano,
                                                       const QString& tituloEstado)
{
    db::Query q(banco);
    q.setSql(kSqlLiquidacoes);
    q.bind({{QStringLiteral("nemp"), nemp},
            {QStringLiteral("ano"), ano},
            {QStringLiteral("uf"), ufTiposNotaFiscal(tituloEstado)}});
    q.open();
    return copyRows(q);
}

TQrEmi_LiquidacaoRP::TQrEmi_LiquidacaoRP() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmi_LiquidacaoRP");
    frame.dados.tituloRelatorio = QStringLiteral("LIQUIDAÇÃO DE RESTOS A PAGAR");
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 200;
    detail.forceNewPage = true;
    const double w = page.contentWidth();
    const struct {
        const char* legenda;
        const char* coluna;
        const char* mascara;
        double x, y;
    } cabecalho[] = {
        {"Controle:", "CODIGO", "0000000", 0, 2},      {"Data:", "DATA", "", 62, 2},
        {"Nº Empenho:", "EMPENHO", "0000000", 124, 2}, {"Ano:", "ANO", "", 0, 9},
        {"Nº Parcela:", "PARCELA", "00", 62, 9},       {"Valor R$", "VALOR", "#,##0.00", 124, 9},
    };
    for (const auto& c : cabecalho) {
        detail.text(c.x, c.y, 30, 5, QString::fromUtf8(c.legenda), sans(9, true));
        detail.field(c.x + 31, c.y, 30, 5, QString::fromLatin1(c.coluna), QString::fromLatin1(c.mascara), sans(9));
    }
    detail.text(0, 18, w, 5, QStringLiteral("Informações Fiscais"), sans(10, true));
    const struct {
        const char* legenda;
        const char* coluna;
        const char* mascara;
    } fiscais[] = {
        {"Número da Nota Fiscal:", "NUMERONF", ""},
        {"Série da NF:", "SERIENF", ""},
        {"Data da NF:", "DATANF", ""},
        {"Valor da NF:", "VALOR_NF", "#,##0.00"},
        {"Tipo do Doc. Fiscal:", "DESCR_TIPO_NF", ""},
        {"Chave NF-e: ", "CHAVE_NFE", ""},
    };
    double y = 25;
    for (const auto& c : fiscais) {
        detail.text(0, y, 45, 5, QString::fromUtf8(c.legenda), sans(9, true));
        detail.field(46, y, w - 46, 5, QString::fromLatin1(c.coluna), QString::fromLatin1(c.mascara), sans(9));
        y += 6;
    }
    // The payroll grouping has no value for a carried-over commitment.
    detail.text(0, y, 45, 5, QStringLiteral("Agrupamento da Folha:"), sans(9, true));
    y += 8;
    detail.text(0, y, 30, 5, QStringLiteral("Favorecido:"), sans(9, true));
    detail.expression(
        31, y, w - 31, 5, [this] { return payeeLine(row()); }, sans(9));
    y += 8;
    detail.text(0, y, w, 5, QStringLiteral("Histórico do Empenho"), sans(10, true));
    detail.field(0, y + 6, w, 15, QStringLiteral("HISTORICO"), {}, sans(9)).wrapped();
    y += 24;
    detail
        .text(0, y, w, 10,
              QStringLiteral("Pela presente guia e documento(s) anexo(s), atesto a liquidação do referido empenho. "),
              sans(10))
        .wrapped();
    y += 40;
    signatureLines(detail, y, w, QStringLiteral("Ordenador da Despesa"));
}

} // namespace tavrin
