#include "reports/documentos/TQrEmi_Liquidacao.h"

#include "db/Query.h"
#include "report/Voucher.h"
#include "reports/documentos/PaginaDocumento.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlLiquidacoesNota = QStringLiteral(R"(
select l.CODIGO, l.DATA, l.EMPENHO, l.ANO, l.PARCELA, l.VALOR, l.NUMERONF, l.SERIENF, l.DATANF, l.VALOR_NF,
       l.CHAVE_NFE, l.GRUPOFOLHA, l.TIPO_NF,
       e.HISTORICO, e.COMP_HISTORICO, f.CPFCNPJ, f.NOME,
       (select t.DESCRICAO from TBTIPO_NF t where t.CODIGO = l.TIPO_NF and t.UF = :uf) DESCR_TIPO_NF
  from TBLIQUIDACAO l
  left join TBEMPENHO e on e.NEMP = l.EMPENHO
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where %1
 order by l.DATA, l.EMPENHO)");

} // namespace

std::shared_ptr<MemoryRowSource> consultaLiquidacao(db::Database& banco, int codigo, const QString& uf)
{
    db::Query q(banco);
    q.setSql(kSqlLiquidacoesNota.arg(QStringLiteral("l.CODIGO = :codigo")));
    q.bind({{QStringLiteral("codigo"), codigo}, {QStringLiteral("uf"), uf}});
    q.open();
    return copyRows(q);
}

ConsultaRelatorio sqlLiquidacoesPeriodo(const QDate& inicio, const QDate& fim, EscopoImpressao escopo,
                                        int grupoTrabalho, const QString& uf)
{
    db::Params p{{QStringLiteral("d1"), inicio}, {QStringLiteral("d2"), fim}, {QStringLiteral("uf"), uf}};
    const QString condicao = condicaoEscopo(
        escopo, grupoTrabalho, ColunasEscopo::deEmpenho(QStringLiteral("e2.NEMP"), QStringLiteral("e2.ORGAO")), p);
    return {kSqlLiquidacoesNota.arg(QStringLiteral("l.DATA between :d1 and :d2 and l.EMPENHO in (select e2.NEMP from "
                                                   "TBEMPENHO e2 where e2.NEMP is not null") +
                                    condicao + QStringLiteral(")")),
            std::move(p)};
}

std::shared_ptr<MemoryRowSource> consultaLiquidacoesPeriodo(db::Database& banco, const QDate& inicio, const QDate& fim,
                                                            EscopoImpressao escopo, int grupoTrabalho,
                                                            const QString& uf)
{
    const ConsultaRelatorio c = sqlLiquidacoesPeriodo(inicio, fim, escopo, grupoTrabalho, uf);
    return queryRows(banco, c.sql, c.params);
}

TQrEmi_Liquidacao::TQrEmi_Liquidacao() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmi_Liquidacao");
    frame.dados.tituloRelatorio = QStringLiteral("LIQUIDAÇÃO DE EMPENHO");
    umRegistroPorPagina(*this);
    const double w = page.contentWidth();
    columnHeader.height = 15;
    columnHeader.text(0, 2, 20, 5, QStringLiteral("Controle:"), sans(9, true));
    columnHeader.field(20, 2, 25, 5, QStringLiteral("CODIGO"), QStringLiteral("000000"), sans(9));
    columnHeader.text(60, 2, 12, 5, QStringLiteral("Data:"), sans(9, true));
    columnHeader.field(72, 2, 25, 5, QStringLiteral("DATA"), {}, sans(9));
    columnHeader.text(0, 8, 22, 5, QStringLiteral("Nº Empenho:"), sans(9, true));
    columnHeader.field(22, 8, 20, 5, QStringLiteral("EMPENHO"), QStringLiteral("0000000"), sans(9));
    columnHeader.text(45, 8, 10, 5, QStringLiteral("Ano:"), sans(9, true));
    columnHeader.field(55, 8, 12, 5, QStringLiteral("ANO"), {}, sans(9));
    columnHeader.text(70, 8, 20, 5, QStringLiteral("Nº Parcela:"), sans(9, true));
    columnHeader.field(90, 8, 10, 5, QStringLiteral("PARCELA"), QStringLiteral("00"), sans(9));
    columnHeader.text(120, 8, 18, 5, QStringLiteral("Valor R$"), sans(9, true));
    columnHeader.field(138, 8, w - 138, 5, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), sans(9, true),
                       Qt::AlignRight);
    columnHeader.line(0, 14.5, w, 14.5);

    detail.height = 150;
    double y = 2;
    detail.text(0, y, 22, 5, QStringLiteral("Favorecido:"), sans(9, true));
    detail.expression(
        22, y, w - 22, 5, [this] { return payeeLine(row()); }, sans(9));
    y += 8;
    detail.text(0, y, w, 5, QStringLiteral("Informações Fiscais"), sans(10, true));
    y += 6;
    detail.text(0, y, 40, 4.5, QStringLiteral("Número da Nota Fiscal:"), sans(8, true));
    detail.field(40, y, 30, 4.5, QStringLiteral("NUMERONF"), {}, sans(9));
    detail.text(75, y, 20, 4.5, QStringLiteral("Série da NF:"), sans(8, true));
    detail.field(95, y, 20, 4.5, QStringLiteral("SERIENF"), {}, sans(9));
    detail.text(118, y, 20, 4.5, QStringLiteral("Data da NF:"), sans(8, true));
    detail.field(138, y, 22, 4.5, QStringLiteral("DATANF"), {}, sans(9));
    y += 5;
    detail.text(0, y, 40, 4.5, QStringLiteral("Valor da NF:"), sans(8, true));
    detail.field(40, y, 30, 4.5, QStringLiteral("VALOR_NF"), QStringLiteral("#,##0.00"), sans(9));
    y += 5;
    detail.text(0, y, 40, 4.5, QStringLiteral("Tipo do Doc. Fiscal:"), sans(8, true));
    detail.field(40, y, w - 40, 4.5, QStringLiteral("DESCR_TIPO_NF"), {}, sans(9));
    y += 5;
    detail.text(0, y, 40, 4.5, QStringLiteral("Chave NF-e: "), sans(8, true));
    detail.field(40, y, w - 40, 4.5, QStringLiteral("CHAVE_NFE"), {}, sans(9));
    y += 5;
    detail.text(0, y, 40, 4.5, QStringLiteral("Agrupamento da Folha:"), sans(8, true));
    detail.field(40, y, 40, 4.5, QStringLiteral("GRUPOFOLHA"), {}, sans(9));
    y += 8;
    detail.text(0, y, w, 5, QStringLiteral("Histórico do Empenho"), sans(10, true));
    detail
        .expression(
            0, y + 6, w, 25,
            [this] {
                return row().text(QStringLiteral("HISTORICO")).trimmed() + QStringLiteral(" ") +
                       row().text(QStringLiteral("COMP_HISTORICO")).trimmed();
            },
            sans(9))
        .wrapped();
    y += 36;
    detail
        .text(0, y, w, 10,
              QStringLiteral("Pela presente guia e documento(s) anexo(s), atesto a liquidação do referido empenho. "),
              sans(9))
        .wrapped();
    y += 35;
    detail.line(5, y, 85, y);
    detail.text(5, y + 1, 80, 5, QStringLiteral("Funcionário Emitente"), sans(9), Qt::AlignHCenter);
    detail.line(w - 85, y, w - 5, y);
    detail.text(w - 85, y + 1, 80, 5, QStringLiteral("Ordenador da Despesa"), sans(9), Qt::AlignHCenter);
}

} // namespace tavrin
