#include "reports/documentos/TQrEmi_AnulacaoEmpenho.h"

#include "db/Query.h"
#include "report/DbRowSources.h"
#include "reports/documentos/PaginaDocumento.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlAnulacoes = QStringLiteral(R"(
select a.CODIGO, a.DATA, a.VALOR, a.EMPENHO, a.LIQUIDADO, a.ORGAO, a.MOTIVO, a.NOME_EMITENTE,
       e.DATA DATA_EMPENHO, e.VALOR VALOR_EMPENHO,
       f.NOME, f.RUA, f.NUMERO, f.BAIRRO, f.CIDADE, f.UF, f.CPFCNPJ, f.INSCEST, f.INSCMUN,
       (select o.DESCR from TBORGAO o where o.CODIGO = a.ORGAO) DESCR_ORGAO
  from TBESTORNOEMP a
  left join TBEMPENHO e on e.NEMP = a.EMPENHO
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where %1
 order by a.DATA, a.CODIGO)");

} // namespace

std::shared_ptr<MemoryRowSource> consultaAnulacaoEmpenho(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(kSqlAnulacoes.arg(QStringLiteral("a.CODIGO = :codigo")));
    q.bind(QStringLiteral("codigo"), codigo);
    q.open();
    return copyRows(q);
}

ConsultaRelatorio sqlAnulacoesPeriodo(const QDate& inicio, const QDate& fim, EscopoImpressao escopo, int grupoTrabalho)
{
    db::Params p{{QStringLiteral("d1"), inicio}, {QStringLiteral("d2"), fim}};
    const QString condicao = condicaoEscopo(
        escopo, grupoTrabalho, ColunasEscopo::deEmpenho(QStringLiteral("e2.NEMP"), QStringLiteral("e2.ORGAO")), p);
    return {kSqlAnulacoes.arg(QStringLiteral("a.DATA between :d1 and :d2 and a.EMPENHO in (select e2.NEMP from "
                                             "TBEMPENHO e2 where e2.NEMP is not null") +
                              condicao + QStringLiteral(")")),
            std::move(p)};
}

std::shared_ptr<MemoryRowSource> consultaAnulacoesPeriodo(db::Database& banco, const QDate& inicio, const QDate& fim,
                                                          EscopoImpressao escopo, int grupoTrabalho)
{
    const ConsultaRelatorio c = sqlAnulacoesPeriodo(inicio, fim, escopo, grupoTrabalho);
    return queryRows(banco, c.sql, c.params);
}

TQrEmi_AnulacaoEmpenho::TQrEmi_AnulacaoEmpenho() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmi_AnulacaoEmpenho");
    frame.dados.tituloRelatorio = QStringLiteral("ANULAÇÃO DE EMPENHO");
    umRegistroPorPagina(*this);
    const double w = page.contentWidth();
    columnHeader.height = 9;
    columnHeader.text(0, 2, 38, 5, QStringLiteral("Número da Anulação:"), sans(9, true));
    columnHeader.field(38, 2, 22, 5, QStringLiteral("CODIGO"), QStringLiteral("000000"), sans(9, true));
    columnHeader.text(62, 2, 33, 5, QStringLiteral("Data da Anulação:"), sans(9, true));
    columnHeader.field(95, 2, 22, 5, QStringLiteral("DATA"), {}, sans(9));
    columnHeader.text(120, 2, 33, 5, QStringLiteral("Valor Anulado R$:"), sans(9, true));
    columnHeader.field(153, 2, w - 153, 5, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), sans(9, true),
                       Qt::AlignRight);
    columnHeader.line(0, 8.5, w, 8.5);

    detail.height = 200;
    double y = 2;
    detail.text(0, y, w, 5, QStringLiteral("Credor do Empenho"), sans(10, true));
    y += 6;
    const struct {
        const char* legenda;
        const char* coluna;
        double x, largura;
        int linha;
    } credor[] = {
        {"A Favor de", "NOME", 0, 165, 0},
        {"Endereço", "RUA", 0, 120, 1},
        {"Número", "NUMERO", 150, 25, 1},
        {"Bairro", "BAIRRO", 0, 60, 2},
        {"Cidade", "CIDADE", 90, 55, 2},
        {"UF", "UF", 165, 15, 2},
        {"CPF/CNPJ", "CPFCNPJ", 0, 45, 3},
        {"Inscrição Estadual", "INSCEST", 72, 30, 3},
        {"Inscrição Municipal ", "INSCMUN", 134, 26, 3},
    };
    for (const auto& c : credor) {
        const QString legenda = QString::fromUtf8(c.legenda);
        const double lw = legenda.size() > 10 ? 30 : 25;
        detail.text(c.x, y + c.linha * 5, lw, 4.5, legenda, sans(8, true));
        detail.field(c.x + lw, y + c.linha * 5, c.largura, 4.5, QString::fromLatin1(c.coluna), {}, sans(9));
    }
    y += 22;
    detail.text(0, y, w, 5, QStringLiteral("Informações do Empenho"), sans(10, true));
    y += 6;
    detail.text(0, y, 48, 4.5, QStringLiteral("Número do Empenho Anulado:"), sans(8, true));
    detail.field(48, y, 20, 4.5, QStringLiteral("EMPENHO"), QStringLiteral("0000000"), sans(9));
    detail.text(72, y, 42, 4.5, QStringLiteral("Data do Empenho Anulado:"), sans(8, true));
    detail.field(114, y, 22, 4.5, QStringLiteral("DATA_EMPENHO"), {}, sans(9));
    detail.text(140, y, 18, 4.5, QStringLiteral("Liquidado:"), sans(8, true));
    detail.field(158, y, 10, 4.5, QStringLiteral("LIQUIDADO"), {}, sans(9));
    y += 5;
    detail.text(0, y, 48, 4.5, QStringLiteral("Valor do Empenho Anulado R$"), sans(8, true));
    detail.field(48, y, 35, 4.5, QStringLiteral("VALOR_EMPENHO"), QStringLiteral("#,##0.00"), sans(9));
    y += 7;
    detail.text(0, y, 15, 4.5, QStringLiteral("Órgão:"), sans(8, true));
    detail.expression(
        15, y, w - 15, 4.5,
        [this] {
            return row().text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR_ORGAO")).trimmed();
        },
        sans(9));
    y += 7;
    detail.text(0, y, w, 5, QStringLiteral("Motivo da Anulação"), sans(10, true));
    detail.field(0, y + 6, w, 30, QStringLiteral("MOTIVO"), {}, sans(9)).wrapped();
    y += 60;
    const double c = w / 2;
    detail.text(5, y, c - 10, 4.5, QStringLiteral("Funcionário Emitente:"), sans(8, true));
    detail.text(c + 5, y, c - 10, 4.5, QStringLiteral("Autorização de Anulação"), sans(8, true));
    detail.text(5, y + 6, c - 10, 4.5, QStringLiteral("Em:          /       /"), sans(8));
    detail.text(c + 5, y + 6, c - 10, 4.5, QStringLiteral("Em:          /       /"), sans(8));
    detail.field(5, y + 22, c - 10, 4.5, QStringLiteral("NOME_EMITENTE"), {}, sans(8), Qt::AlignHCenter);
    detail.line(5, y + 27, c - 5, y + 27);
    detail.line(c + 5, y + 27, w - 5, y + 27);
    detail.text(5, y + 28, c - 10, 4.5, QStringLiteral("Funcionário"), sans(8), Qt::AlignHCenter);
    detail.text(c + 5, y + 28, c - 10, 4.5, QStringLiteral("Ordenador da Despesa"), sans(8), Qt::AlignHCenter);
}

QString nomePdfAnulacaoEmpenho(int nemp)
{
    return QStringLiteral("Estorno_Empenho_") + QString::number(nemp);
}

} // namespace tavrin
