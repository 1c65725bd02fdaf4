#include "reports/documentos/EmissaoGuias.h"

#include "core/Interaction.h"
#include "db/Query.h"
#include "report/PageFrame.h"
#include "reports/documentos/GuiaTesouraria.h"
#include "reports/documentos/TQrEmi_AnulacaoEmpenho.h"
#include "reports/documentos/TQrEmi_Empenho.h"
#include "reports/documentos/TQrEmi_Liquidacao.h"

namespace tavrin {

using namespace report;

QString legendaEmissaoGuias(int linha)
{
    static const char* const legendas[kLinhasEmissaoGuias] = {
        "Emissão de Guias de Receitas Orçamentária - por Período",
        "Emissão de Receita Orçamentária - Expecificando o Código",
        "Emissão de Guias de Receitas Extraorçamentária - por Período",
        "Emissão de Guias de Despesas Orçamentárias",
        "Emissão de Guias de Despesas Extraorçamentárias",
        "Emissão de Guias de Despesas Extra de Restos a Pagar",
        "Emissão de Guias de Transferência de Valores",
        "Emissão das Notas de Empenhos por Intervalo",
        "Emissão das Liquidações de Empenhos por Intervalo",
        "Emissão das Anulações de Empenhos por Intervalo",
    };
    return linha >= 1 && linha <= kLinhasEmissaoGuias ? QString::fromUtf8(legendas[linha - 1]) : QString();
}

QString perguntarRetencaoGuias(int linha)
{
    const bool extra = linha == 3;
    const QString caption = extra ? QStringLiteral("Guias de Retenção?") : QStringLiteral("Guias de retenção?");
    const QString prompt =
        extra ? QStringLiteral(" S - Sim \r N - Não:") : QStringLiteral(" S - Retenção \r N - Não Retida:");
    return ui()
        .inputUntil(caption, prompt, QString(),
                    [](const QString& t) {
                        const QString u = t.trimmed().toUpper();
                        return u == QLatin1String("S") || u == QLatin1String("N");
                    })
        .trimmed()
        .toUpper();
}

QString perguntarFonteGuias()
{
    if (!ui().question(kCaptionSistema, QStringLiteral("Deseja especificar uma fonte de recurso?")))
        return {};
    return ui().inputUntil(kCaptionSistema, QStringLiteral("Informe o código da fonte: "), QString(),
                           [](const QString& t) { return t.size() == 3; });
}

namespace {

std::optional<int> contaDoFiltro(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Rows 01 to 07: the movements each prints, with the row's own filters.
const SelecaoCaixa kSelecoesLinha[] = {SelecaoCaixa::ReceitaOrcamentaria, SelecaoCaixa::ReceitaOrcamentaria,
                                       SelecaoCaixa::ReceitaExtra,        SelecaoCaixa::DespesaOrcamentaria,
                                       SelecaoCaixa::DespesaExtra,        SelecaoCaixa::DespesaRestos,
                                       SelecaoCaixa::Transferencia};

FiltroGuias filtroDaLinha(int linha, const FiltroEmissaoGuias& f, const RespostasEmissao& r)
{
    FiltroGuias g{f.inicio, f.fim, f.escopo, f.grupoTrabalho, {}, {}, {}, {}, {}};
    if (linha <= 3)
        g.retencao = r.retencao;
    if (linha == 2) {
        g.codReceita = f.codReceita.trimmed();
        if (!r.fonte.isEmpty())
            g.fonte = r.fonte;
    }
    const QString conta = f.contaReduzida.trimmed();
    // A filter that is not a number is an account that does not exist.
    if ((linha == 3 || linha == 5) && !conta.isEmpty())
        g.chave = contaDoFiltro(conta).value_or(-1);
    // The revenue of one code may also be asked of one bank account.
    if (linha == 2 && !conta.isEmpty())
        g.conta = contaDoFiltro(conta).value_or(-1);
    return g;
}

} // namespace

ConsultaRelatorio sqlEmissaoGuias(int linha, const FiltroEmissaoGuias& f, const RespostasEmissao& r)
{
    if (linha >= 1 && linha <= 7)
        return sqlCaixaPeriodo(kSelecoesLinha[linha - 1], filtroDaLinha(linha, f, r));
    if (linha == 9)
        return sqlLiquidacoesPeriodo(f.inicio, f.fim, f.escopo, f.grupoTrabalho, ufTiposNotaFiscal(f.tituloEstado));
    if (linha == 10)
        return sqlAnulacoesPeriodo(f.inicio, f.fim, f.escopo, f.grupoTrabalho);
    return {};
}

EmissaoPreparada prepararEmissaoGuias(db::Database& banco, int linha, const FiltroEmissaoGuias& f,
                                      const RespostasEmissao& r)
{
    EmissaoPreparada e;
    e.titulo = legendaEmissaoGuias(linha);
    if (linha >= 1 && linha <= 7) {
        const SelecaoCaixa s = kSelecoesLinha[linha - 1];
        if (linha == 3 || linha == 5)
            e.conta = f.contaReduzida.trimmed();
        const FiltroGuias g = filtroDaLinha(linha, f, r);
        auto linhas = consultaCaixaPeriodo(banco, s, g);
        if (linhas->rowCount() == 0)
            return e;
        auto guia = std::make_unique<GuiaTesouraria>(guiaDaSelecao(s));
        guia->setRows(std::move(linhas));
        e.relatorio = std::move(guia);
        return e;
    }
    if (linha == 9) {
        e.titulo = QStringLiteral("Liquidações_Empenhos");
        auto linhas = consultaLiquidacoesPeriodo(banco, f.inicio, f.fim, f.escopo, f.grupoTrabalho,
                                                 ufTiposNotaFiscal(f.tituloEstado));
        if (linhas->rowCount() == 0) {
            e.relatorio = std::make_unique<TQr_Emi_SemMovimentacao>(legendaEmissaoGuias(linha));
            return e;
        }
        auto doc = std::make_unique<TQrEmi_Liquidacao>();
        doc->setRows(std::move(linhas));
        e.relatorio = std::move(doc);
        return e;
    }
    if (linha == 10) {
        e.titulo = QStringLiteral("Anulação_Empenhos");
        auto linhas = consultaAnulacoesPeriodo(banco, f.inicio, f.fim, f.escopo, f.grupoTrabalho);
        if (linhas->rowCount() == 0) {
            e.relatorio = std::make_unique<TQr_Emi_SemMovimentacao>(legendaEmissaoGuias(linha));
            return e;
        }
        auto doc = std::make_unique<TQrEmi_AnulacaoEmpenho>();
        doc->setRows(std::move(linhas));
        e.relatorio = std::move(doc);
        return e;
    }
    return e;
}

SelecaoNotasEmpenho selecaoNotasDaEmissao(const IntervaloEmpenho& i, const FiltroEmissaoGuias& f)
{
    SelecaoNotasEmpenho s;
    s.escopo = static_cast<int>(f.escopo);
    s.grupoTrabalho = f.grupoTrabalho;
    if (!i.porMes && i.inicial > 0 && i.final_ > 0) {
        s.inicial = i.inicial;
        s.final_ = i.final_;
        return s;
    }
    s.porData = true;
    // A single number is not an interval: the launcher's period.
    s.inicio = i.porMes ? i.inicio : f.inicio;
    s.fim = i.porMes ? i.fim : f.fim;
    return s;
}

QList<int> empenhosDaEmissao(db::Database& banco, const IntervaloEmpenho& i, const FiltroEmissaoGuias& f)
{
    return numerosNotasEmpenho(banco, selecaoNotasDaEmissao(i, f));
}

} // namespace tavrin
