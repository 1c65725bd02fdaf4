#include "treasury/conciliacao/TQrEmi_ExtratoConta.h"

namespace tavrin {

using namespace report;

namespace {
struct Col {
    static constexpr double data = 0, codigo = 20, documento = 38, historico = 62, debito = 130, credito = 160;
};
} // namespace

TQrEmi_ExtratoConta::TQrEmi_ExtratoConta(const QString& titulo, const QString& linhaConta, Currency saldoAnterior,
                                         bool comHistorico, bool assinaturas)
    : FramedReport(HeaderVariant::Account), anterior_(saldoAnterior), comHistorico_(comHistorico)
{
    documentName = QStringLiteral("TQrEmi_ExtratoConta");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.linhaConta = linhaConta;
    const double w = page.contentWidth();
    const Font cab = sans(7, true);
    columnHeader.height = 6;
    columnHeader.text(Col::data, 0.5, 18, 4, QStringLiteral("Data"), cab);
    columnHeader.text(Col::codigo, 0.5, 16, 4, QStringLiteral("Controle"), cab);
    columnHeader.text(Col::documento, 0.5, 22, 4, QStringLiteral("Documento"), cab);
    columnHeader.text(Col::historico, 0.5, 60, 4, QStringLiteral("Histórico"), cab);
    columnHeader.text(Col::debito, 0.5, 28, 4, QStringLiteral("Débito"), cab, Qt::AlignRight);
    columnHeader.text(Col::credito, 0.5, w - Col::credito, 4, QStringLiteral("Crédito"), cab, Qt::AlignRight);
    columnHeader.line(0, 5.5, w, 5.5);

    const Font f = sans(7.5);
    detail.height = 4.5;
    detail.field(Col::data, 0, 18, 4, QStringLiteral("DATAMOV"), QStringLiteral("dd/MM/yyyy"), f);
    detail.field(Col::codigo, 0, 16, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    detail.expression(
        Col::documento, 0, 22, 4,
        [this] {
            const QString ch = row().text(QStringLiteral("CHEQUE")).trimmed();
            return ch.isEmpty() || ch == u"000000" ? row().text(QStringLiteral("DOC_DEBAUT")).trimmed() : ch;
        },
        f);
    detail.expression(
        Col::historico, 0, Col::debito - Col::historico, 4,
        [this] { return comHistorico_ ? row().text(QStringLiteral("HISTORICO")) : QString(); }, f);
    detail.expression(
        Col::debito, 0, 28, 4,
        [this] {
            return row().text(QStringLiteral("DIRECAO")) == u"D" ? row().currency(QStringLiteral("VALOR")).format()
                                                                 : QString();
        },
        f, Qt::AlignRight);
    detail.expression(
        Col::credito, 0, w - Col::credito, 4,
        [this] {
            return row().text(QStringLiteral("DIRECAO")) == u"C" ? row().currency(QStringLiteral("VALOR")).format()
                                                                 : QString();
        },
        f, Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR"));
        if (row().text(QStringLiteral("DIRECAO")) == u"D")
            debitos_ += v;
        else
            creditos_ += v;
    };

    const Font n = sans(8, true);
    summary.height = 24;
    summary.line(0, 0.5, w, 0.5, 0.3);
    const struct {
        const char* legenda;
        std::function<QString()> valor;
    } linhas[] = {
        {"Saldo Anterior R$", [this] { return anterior_.format(); }},
        {"Débitos R$", [this] { return debitos_.format(); }},
        {"Créditos R$", [this] { return creditos_.format(); }},
        {"Saldo Final R$", [this] { return (anterior_ + debitos_ - creditos_).format(); }},
    };
    double y = 2;
    for (const auto& l : linhas) {
        summary.text(Col::historico, y, 60, 4, QString::fromUtf8(l.legenda), n);
        Element& e = summary.expression(Col::debito, y, 28, 4, l.valor, n, Qt::AlignRight);
        saldoFinal = &e;
        y += 5;
    }
    if (assinaturas)
        frame.addSignatureBlock(summary, y + 2);
    else
        summary.text(0, y, w, 4, QStringLiteral("CONCILIAÇÃO DE SALDO BANCÁRIO"), n, Qt::AlignHCenter);
}

void TQrEmi_ExtratoConta::reportStart()
{
    debitos_ = creditos_ = {};
}

} // namespace tavrin
