#include "reports/documentos/ImpressaoDocumentos.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "reports/documentos/GuiaTesouraria.h"
#include "reports/documentos/TQrEmi_AnulacaoEmpenho.h"
#include "reports/documentos/TQrEmi_Empenho.h"
#include "reports/documentos/TQrEmi_ExtratoDeCheque.h"
#include "reports/documentos/TQr_Relatorio_Cheque.h"

namespace tavrin {

using namespace report;

QString legendaDocumento(DocumentoImpressao d)
{
    static const char* const legendas[kNumeroDocumentos] = {
        "Emissão de Empenho ",
        "Guia de Receita Orçamentária",
        "Guia de Receita Extraorçamentária",
        "Guia de Depesa",
        "Guia de Despesa Extraorçamentária",
        "Extrato de Cheque",
        "Emissão de Cheque",
        "Transferências de Valores entre Contas",
        "Emissão Anulação de Empenho",
        "Guia de Despesa Extra - Restos a Pagar",
        "Guia de Lançamento Contábil",
    };
    return QString::fromUtf8(legendas[int(d)]);
}

std::vector<DocumentoImpressao> documentosDoTipo(int tipo)
{
    using D = DocumentoImpressao;
    switch (tipo) {
    case 0:
        return {D::Empenho};
    case 1:
        return {D::ReceitaOrcamentaria};
    case 2:
        return {D::AnulacaoEmpenho};
    case 3:
        return {D::ReceitaExtra};
    case 4:
        return {D::DespesaExtra, D::ExtratoCheque, D::Cheque};
    case 5:
        return {D::DespesaRestos, D::ReceitaOrcamentaria, D::ReceitaExtra, D::Cheque};
    case 6:
        return {D::DespesaOrcamentaria, D::ReceitaOrcamentaria, D::ReceitaExtra, D::ExtratoCheque, D::Cheque};
    case 7:
        return {D::Transferencia, D::ExtratoCheque, D::Cheque};
    case 8:
        return {D::LancamentoContabil};
    default:
        return {};
    }
}

int copiasDigitadas(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? 1 : t.left(1).toInt();
}

bool perguntarChequeComCanhoto()
{
    const QString r = ui().inputUntil(kCaptionSistema, kPromptTipoCheque, QStringLiteral("1"), [](const QString& t) {
        return t.trimmed() == QLatin1String("1") || t.trimmed() == QLatin1String("2");
    });
    return r.trimmed() == QLatin1String("2");
}

PedidoDocumento pedidoDoCaixa(const PedidoImpressao& p)
{
    PedidoDocumento d;
    d.tipo = p.tipoDocumento;
    d.codigo = p.codigo;
    for (const QString& c : p.lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
        d.movimentos << c.trimmed().toInt();
    if (d.movimentos.isEmpty() && p.codigo > 0)
        d.movimentos << p.codigo;
    return d;
}

namespace {

// The selection of the kind's own guide, which the cheque statement and the
// cheque print: the extra-budget expense list, or the payment or transfer by code.
std::optional<std::pair<SelecaoCaixa, QList<int>>> selecaoDoCheque(const PedidoDocumento& p)
{
    switch (p.tipo) {
    case 4:
        return std::pair{SelecaoCaixa::DespesaExtra, p.movimentos};
    case 5:
        return std::pair{SelecaoCaixa::DespesaRestos, QList<int>{p.codigo}};
    case 6:
        return std::pair{SelecaoCaixa::DespesaOrcamentaria, QList<int>{p.codigo}};
    case 7:
        return std::pair{SelecaoCaixa::Transferencia, QList<int>{p.codigo}};
    default:
        return std::nullopt;
    }
}

DocumentoPreparado guia(db::Database& banco, SelecaoCaixa s, const QList<int>& codigos)
{
    auto linhas = consultaCaixa(banco, s, codigos);
    if (linhas->rowCount() == 0)
        return {};
    auto g = std::make_unique<GuiaTesouraria>(guiaDaSelecao(s));
    QString nome = nomePdfGuia(s, Row(linhas.get(), 0));
    g->setRows(std::move(linhas));
    return {std::move(g), nome};
}

} // namespace

DocumentoPreparado prepararDocumento(db::Database& banco, const PedidoDocumento& p, DocumentoImpressao d,
                                     bool comCanhoto)
{
    using D = DocumentoImpressao;
    switch (d) {
    case D::Empenho: {
        auto linhas = consultaNotasEmpenho(banco, p);
        if (!linhas->hasRow(0))
            return {};
        auto nota = std::make_unique<TQrEmi_Empenho>();
        const QString nome = nomePdfNotaEmpenho(int(Row(linhas.get(), 0).integer(QStringLiteral("NEMP"))));
        nota->setRows(std::move(linhas));
        return {std::move(nota), nome};
    }
    case D::AnulacaoEmpenho: {
        auto linhas = consultaAnulacaoEmpenho(banco, p.anulacao);
        if (linhas->rowCount() == 0)
            return {};
        auto nota = std::make_unique<TQrEmi_AnulacaoEmpenho>();
        const QString nome = nomePdfAnulacaoEmpenho(int(Row(linhas.get(), 0).integer(QStringLiteral("EMPENHO"))));
        nota->setRows(std::move(linhas));
        return {std::move(nota), nome};
    }
    case D::ReceitaOrcamentaria:
        return guia(banco, SelecaoCaixa::ReceitaOrcamentaria, p.movimentos);
    case D::ReceitaExtra:
        return guia(banco, SelecaoCaixa::ReceitaExtra, p.movimentos);
    case D::DespesaExtra:
        return guia(banco, SelecaoCaixa::DespesaExtra, p.movimentos);
    case D::DespesaOrcamentaria:
        return guia(banco, SelecaoCaixa::DespesaOrcamentaria, {p.codigo});
    case D::DespesaRestos:
        return guia(banco, SelecaoCaixa::DespesaRestos, {p.codigo});
    case D::Transferencia:
        return guia(banco, SelecaoCaixa::Transferencia, {p.codigo});
    case D::LancamentoContabil:
        return guia(banco, SelecaoCaixa::LancamentoContabil, {p.codigo});
    case D::ExtratoCheque:
    case D::Cheque: {
        const auto sel = selecaoDoCheque(p);
        if (!sel)
            return {};
        auto linhas = consultaCaixa(banco, sel->first, sel->second);
        if (linhas->rowCount() == 0)
            return {};
        const QString codigo = QString::number(Row(linhas.get(), 0).integer(QStringLiteral("CODIGO")));
        std::unique_ptr<Report> r;
        QString nome;
        if (d == D::ExtratoCheque) {
            r = std::make_unique<TQrEmi_ExtratoDeCheque>();
            nome = QStringLiteral("Extrato_Cheque_Controle_") + codigo;
        } else if (comCanhoto) {
            r = std::make_unique<TQr_Relatorio_Cheque_Com_Canhoto>();
            nome = QStringLiteral("Emissão_Cheque_CC_Controle_") + codigo;
        } else {
            r = std::make_unique<TQr_Relatorio_Cheque>();
            nome = QStringLiteral("Emissão_Cheque_SC_Controle_") + codigo;
        }
        r->setRows(std::move(linhas));
        return {std::move(r), nome};
    }
    }
    return {};
}

} // namespace tavrin
