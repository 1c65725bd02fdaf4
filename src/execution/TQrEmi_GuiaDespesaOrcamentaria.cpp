#include "execution/TQrEmi_GuiaDespesaOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "report/Voucher.h"

namespace tavrin {

using namespace report;

namespace {

const QString kTitulo = QStringLiteral("GUIA DE DESPESA ORÇAMENTÁRIA");

// The commitment's amounts count the payments up to the guide's instalment
// and the annulments up to the competência.
const QString kSqlGuia = QStringLiteral(R"(
select c.CODIGO, c.DATAMOV, c.NEMP, c.MMAA, c.PARCELA, c.VL_EMP, c.VALOR, c.CHEQUE, c.DOC_DEBAUT, c.TPPAGO,
       c.CHAVE, c.CODCONTA, c.TPLANCAMENTO, c.HISTORICO, c.NOME_EMITENTE,
       f.CPFCNPJ, f.NOME,
       d.DESCRICAO DESCR_CHAVE,
       b.CONTA CONTA_BANCO, b.DESCRICAO DESCR_BANCO,
       e.ORGAO, e.ACAO, e.NDESP, e.VALOR VALOR_EMPENHO,
       (select coalesce(sum(x.VALOR), 0) from TBESTORNOEMP x where x.EMPENHO = c.NEMP and x.MMAA <= :mmaa) ANULADO,
       (select coalesce(sum(p.VL_EMP), 0) from TBCAIXA p
         where p.NEMP = c.NEMP and p.RD = 2 and p.OE = 1 and p.PARCELA <= c.PARCELA and p.TPLANCAMENTO = 1) PAGO,
       (select coalesce(sum(p.VL_EMP), 0) from TBCAIXA p
         where p.NEMP = c.NEMP and p.RD = 2 and p.OE = 1 and p.PARCELA <= c.PARCELA and p.TPLANCAMENTO <> 1) ESTORNADO
  from TBCAIXA c
  left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
  left join TBPCONTAS d on d.CODIGO = c.CHAVE
  left join TBPCONTAS b on b.CODIGO = c.CODCONTA
  left join TBEMPENHO e on e.NEMP = c.NEMP
 where c.RD = 2 and c.OE = 1 and c.NEMP is not null and c.CODIGO = :codigo)");

const QString kDeclaracaoPagamento = QStringLiteral(
    "        Pela presente Guia de Despesa declara-se que fica autorizado, a Tesouraria desta Entidade, a "
    "pagar ao credor acima citado, a importância de R$ ");
const QString kDeclaracaoEstorno =
    QStringLiteral("        Pela presente Guia de Despesa declara-se que fica autorizado, a Tesouraria desta Entidade, "
                   "estornar o pagamento do credor acima citado, na importância de R$ ");

} // namespace

std::shared_ptr<MemoryRowSource> consultaGuiaDespesa(db::Database& banco, int codigo)
{
    db::Query q(banco);
    q.setSql(kSqlGuia);
    q.bind({{QStringLiteral("codigo"), codigo}, {QStringLiteral("mmaa"), ctx().CompetenciaAtual}});
    q.open();
    return copyRows(q);
}

TQrEmi_GuiaDespesaOrcamentaria::TQrEmi_GuiaDespesaOrcamentaria() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmi_GuiaDespesaOrcamentaria");
    frame.dados.tituloRelatorio = kTitulo;
    montarCabecalho();
    montarDetalhe();
    montarRecibo();
}

void TQrEmi_GuiaDespesaOrcamentaria::montarCabecalho()
{
    columnHeader.height = 14;
    const struct {
        const char* legenda;
        const char* coluna;
        const char* mascara;
        double x, y;
    } campos[] = {
        {"Controle Financeiro:", "CODIGO", "000000", 0, 1},
        {"Data do Movimento:", "DATAMOV", "", 70, 1},
        {"Nº Empenho:", "NEMP", "0000000", 0, 7},
        {"Parcela:", "PARCELA", "00", 70, 7},
    };
    for (const auto& c : campos) {
        columnHeader.text(c.x, c.y, 36, 5, QString::fromUtf8(c.legenda), sans(9, true));
        columnHeader.field(c.x + 37, c.y, 30, 5, QString::fromLatin1(c.coluna), QString::fromLatin1(c.mascara),
                           sans(9));
    }
    columnHeader.text(140, 7, 12, 5, QStringLiteral("Ano:"), sans(9, true));
    columnHeader.expression(
        153, 7, 20, 5, [this] { return row().text(QStringLiteral("MMAA")).mid(2, 4); }, sans(9));
}

void TQrEmi_GuiaDespesaOrcamentaria::montarDetalhe()
{
    const double w = page.contentWidth();
    detail.height = 170;
    auto dinheiro = [this](const char* coluna) {
        return row().currency(QString::fromLatin1(coluna)).format(u"#,##0.00");
    };
    detail.text(w - 70, 2, 25, 6, QStringLiteral("Valor R$"), sans(11, true));
    detail.expression(
        w - 45, 2, 45, 6, [dinheiro] { return dinheiro("VL_EMP"); }, sans(11, true), Qt::AlignRight);
    detail.text(0, 10, 28, 5, QStringLiteral("Favorecido:"), sans(9, true));
    detail.expression(
        29, 10, w - 29, 5, [this] { return payeeLine(row()); }, sans(9));
    detail
        .expression(
            0, 17, w, 12,
            [this] {
                const Currency v = row().currency(QStringLiteral("VL_EMP"));
                const bool estorno = row().integer(QStringLiteral("TPLANCAMENTO")) == 2;
                return (estorno ? kDeclaracaoEstorno : kDeclaracaoPagamento) + v.format(u"#,##0.00") +
                       QStringLiteral(" (") + ValorPorExtenso(v) + QStringLiteral(").");
            },
            sans(10))
        .wrapped();
    detail.text(0, 32, w, 5, QStringLiteral("Identificação Financeira"), sans(10, true));
    const struct {
        const char* legenda;
        const char* coluna;
        double x;
    } ident[] = {{"Controle", "CODIGO", 0},
                 {"Cheque:", "CHEQUE", 45},
                 {"Deb. Automático:", "DOC_DEBAUT", 90},
                 {"Fonte:", "TPPAGO", 150}};
    for (const auto& c : ident) {
        detail.text(c.x, 38, 28, 5, QString::fromUtf8(c.legenda), sans(9, true));
        detail.field(c.x + (c.x == 90 ? 29 : 15), 38, 25, 5, QString::fromLatin1(c.coluna), {}, sans(9));
    }
    detail.text(0, 45, 35, 5, QStringLiteral("Cód. Despesa"), sans(9, true));
    detail.expression(
        36, 45, w - 36, 5,
        [this] {
            return CompletarZeros(row().integer(QStringLiteral("CHAVE")), 5) + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR_CHAVE")).trimmed();
        },
        sans(9));
    detail.text(0, 51, 35, 5, QStringLiteral("C/C de Recolhimento"), sans(9, true));
    detail.expression(
        36, 51, w - 36, 5,
        [this] {
            return CompletarZeros(row().integer(QStringLiteral("CODCONTA")), 5) + QStringLiteral(" - ") +
                   row().text(QStringLiteral("CONTA_BANCO")).trimmed() + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR_BANCO")).trimmed();
        },
        sans(9));
    detail.text(0, 57, 35, 5, QStringLiteral("Tipo de Lançamento"), sans(9, true));
    detail.expression(
        36, 57, w - 36, 5,
        [this] {
            return row().integer(QStringLiteral("TPLANCAMENTO")) == 2 ? QStringLiteral("2 - ESTORNO DE DESPESA")
                                                                      : QStringLiteral("1 - DESPESA");
        },
        sans(9));
    detail.text(0, 63, 45, 5, QStringLiteral("Órgao/Ação/Nat. Despesa:"), sans(9, true));
    detail.expression(
        46, 63, w - 46, 5,
        [this] {
            return row().text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                   row().text(QStringLiteral("ACAO")).trimmed() + QStringLiteral(" - ") +
                   row().text(QStringLiteral("NDESP")).trimmed();
        },
        sans(9));
    // The value block of the commitment.
    using Valor = std::function<Currency(const Row&)>;
    auto c = [](const char* coluna) -> Valor {
        return [coluna](const Row& r) { return r.currency(QString::fromLatin1(coluna)); };
    };
    const std::pair<const char*, Valor> valores[] = {
        {"Valor Bruto", c("VL_EMP")},
        {"Valor do Empenho", c("VALOR_EMPENHO")},
        {"Valor Retido",
         [](const Row& r) { return r.currency(QStringLiteral("VL_EMP")) - r.currency(QStringLiteral("VALOR")); }},
        {"Valor Cancelado", c("ANULADO")},
        {"Valor Líquido", c("VALOR")},
        {"Valor Pago", c("PAGO")},
        {"Valor Estornado", c("ESTORNADO")},
        {"Saldo a Pagar",
         [](const Row& r) {
             return r.currency(QStringLiteral("VALOR_EMPENHO")) - r.currency(QStringLiteral("ANULADO")) -
                    r.currency(QStringLiteral("PAGO")) + r.currency(QStringLiteral("ESTORNADO"));
         }},
    };
    double y = 71;
    int i = 0;
    for (const auto& [legenda, valor] : valores) {
        const double x = (i % 2) * (w / 2);
        const QString rotulo = QString::fromUtf8(legenda);
        detail.expression(
            x, y, w / 2 - 5, 5,
            [this, rotulo, valor] { return rotulo + QStringLiteral(": ") + valor(row()).format(u"#,##0.00"); },
            sans(9));
        if (++i % 2 == 0)
            y += 6;
    }
    y += 3;
    detail.text(0, y, w, 5, QStringLiteral("Histórico"), sans(10, true));
    detail.field(0, y + 6, w, 20, QStringLiteral("HISTORICO"), {}, sans(9)).wrapped();
    y += 40;
    detail.field(5, y - 6, 75, 5, QStringLiteral("NOME_EMITENTE"), {}, sans(9), Qt::AlignHCenter);
    signatureLines(detail, y, w, QStringLiteral("Tesouraria ou Ordenador Despesa"));
}

void TQrEmi_GuiaDespesaOrcamentaria::montarRecibo()
{
    const double w = page.contentWidth();
    summary.height = 40;
    summary.text(0, 2, w, 6, QStringLiteral("RECIBO"), sans(11, true), Qt::AlignHCenter);
    summary
        .text(
            0, 10, w, 10,
            QStringLiteral("      Recebi(emos) o valor supracitado nesta Guia de Despesa. Pelo qual dou plena e total "
                           "quitação. "),
            sans(10))
        .wrapped();
    summary.line(w / 2 - 45, 30, w / 2 + 45, 30);
    summary.expression(
        w / 2 - 45, 31, 90, 5, [this] { return row().text(QStringLiteral("NOME")).trimmed(); }, sans(9),
        Qt::AlignHCenter);
}

std::unique_ptr<TQrEmi_GuiaDespesaOrcamentaria> guiaDespesaOrcamentaria(db::Database& banco, int codigo)
{
    auto guia = std::make_unique<TQrEmi_GuiaDespesaOrcamentaria>();
    auto linhas = consultaGuiaDespesa(banco, codigo);
    if (linhas->rowCount() > 0 && Row(linhas.get(), 0).integer(QStringLiteral("TPLANCAMENTO")) == 2)
        guia->frame.dados.tituloRelatorio = kTitulo + QStringLiteral(" - ESTORNO");
    guia->setRows(std::move(linhas));
    return guia;
}

QString nomePdfGuiaDespesa(int codigo)
{
    return QStringLiteral("DO_Controle_") + QString::number(codigo);
}

} // namespace tavrin
