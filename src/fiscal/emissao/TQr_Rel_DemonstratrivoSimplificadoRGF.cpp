#include "fiscal/emissao/TQr_Rel_DemonstratrivoSimplificadoRGF.h"

#include "core/Contexto.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/emissao/DespesaPessoal.h"
#include "fiscal/anexos/ValoresRREO.h"
#include "fiscal/emissao/LayoutsFiscais.h"
#include "fiscal/emissao/ValoresRGF.h"

namespace tavrin {

using namespace report;

namespace {

constexpr double kLinhaSimplificado = 4;
constexpr double kValor = 125, kLarguraValor = 35, kPercentual = kValor + kLarguraValor;

} // namespace

LayoutSimplificadoRGF::LayoutSimplificadoRGF(db::Database& banco, bool legislativo)
    : LayoutFiscal(banco, QStringLiteral("DEMONSTRATIVO SIMPLIFICADO DO RELATÓRIO DE GESTÃO FISCAL"),
                   molduraRGF(QStringLiteral("LRF, Art. 48 - Anexo VII"), QStringLiteral("AVII"), QString())),
      banco_(banco),
      legislativo_(legislativo)
{
    documentName = legislativo ? QStringLiteral("TQr_Rel_DemonstratrivoSimplificadoRGF_Legislativo")
                               : QStringLiteral("TQr_Rel_DemonstratrivoSimplificadoRGF");
    Band& s = summary;
    double y = montarRCL(1);
    y = montarPessoal(y + 2);
    if (!legislativo)
        y = montarNadaARegistrar(y + 2);
    y = montarRestos(y + 2);
    y = moldura.colocarLinhaSistema(s, y + 2);
    s.height = moldura.colocarNota(s, y);
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 4);
}

double LayoutSimplificadoRGF::montarRCL(double y)
{
    Band& s = summary;
    const double w = page.contentWidth();
    const double topo = y;
    s.text(1, y + 0.5, kValor - 2, kLinhaSimplificado, QStringLiteral("RECEITA CORRENTE LÍQUIDA"), sans(6.5, true));
    s.text(kValor, y + 0.3, w - kValor, 2 * kLinhaSimplificado, QStringLiteral("VALOR ATÉ O QUADRIMESTRE/SEMESTRE"),
           sans(6, true), Qt::AlignHCenter)
        .wrapped();
    y += 2 * kLinhaSimplificado;
    s.line(0, y, w, y);
    QStringList legendas{QStringLiteral("Receita Corrente Líquida")};
    if (!legislativo_)
        legendas << QStringLiteral("Receita Corrente Líquida Ajustada para Cálculo dos Limites de Endividamento")
                 << QStringLiteral("Receita Corrente Líquida Ajustada para Cálculo dos Limites da Despesa com Pessoal");
    for (int i = 0; i < legendas.size(); ++i) {
        s.text(1, y + 0.4, kValor - 2, kLinhaSimplificado, legendas[i], sans(6));
        rcl_.push_back(&s.text(kValor, y + 0.4, w - kValor - 1, kLinhaSimplificado, {}, sans(6), Qt::AlignRight)
                            .named(QStringLiteral("lbRCL%1").arg(i + 1)));
        y += kLinhaSimplificado;
    }
    s.frame(0, topo, w, y - topo);
    s.line(kValor, topo, kValor, y);
    return y;
}

double LayoutSimplificadoRGF::montarPessoal(double y)
{
    Band& s = summary;
    const double w = page.contentWidth();
    const double topo = y;
    s.text(1, y + 0.5, kValor - 2, kLinhaSimplificado, QStringLiteral("DESPESA COM PESSOAL"), sans(6.5, true));
    s.text(kValor, y + 0.5, kLarguraValor, kLinhaSimplificado, QStringLiteral("VALOR"), sans(6, true),
           Qt::AlignHCenter);
    s.text(kPercentual, y + 0.5, w - kPercentual, kLinhaSimplificado, QStringLiteral("% SOBRE A RCL AJUSTADA"),
           sans(6, true), Qt::AlignHCenter);
    y += kLinhaSimplificado + 0.5;
    s.line(0, y, w, y);
    const QString legendas[4] = {
        QStringLiteral("Despesa Total com Pessoal - DTP"),
        QStringLiteral("Limite Máximo (incisos I, II e III, art. 20 da LRF) - <%>"),
        QStringLiteral("Limite Prudencial (parágrafo único, art. 22 LRF) - <%>"),
        QStringLiteral("Limite de Alerta (inciso II do §1º do art . 59 da LRF) - <%>"),
    };
    const char* nomes[4] = {"DTP", "LimiteMaximo", "LimitePrudencial", "LimiteAlerta"};
    for (std::size_t i = 0; i < 4; ++i) {
        s.text(1, y + 0.4, kValor - 2, kLinhaSimplificado, legendas[i], sans(6));
        valoresPessoal_[i] =
            &s.text(kValor, y + 0.4, kLarguraValor - 1, kLinhaSimplificado, {}, sans(6), Qt::AlignRight)
                 .named(QStringLiteral("lb%1").arg(QLatin1String(nomes[i])));
        percentuaisPessoal_[i] =
            &s.text(kPercentual, y + 0.4, w - kPercentual - 1, kLinhaSimplificado, {}, sans(6), Qt::AlignRight)
                 .named(QStringLiteral("lbPerc%1").arg(QLatin1String(nomes[i])));
        y += kLinhaSimplificado;
    }
    s.frame(0, topo, w, y - topo);
    s.line(kValor, topo, kValor, y);
    s.line(kPercentual, topo, kPercentual, y);
    return y;
}

double LayoutSimplificadoRGF::montarNadaARegistrar(double y)
{
    Band& s = summary;
    const double w = page.contentWidth();
    const struct {
        const char* titulo;
        QStringList linhas;
    } secoes[] = {
        {"DÍVIDA CONSOLIDADA",
         {QStringLiteral("Dívida Consolidada Líquida"),
          QStringLiteral("Limite Definido por Resolução do Senado Federal")}},
        {"GARANTIAS DE VALORES",
         {QStringLiteral("Total das Garantias Concedidas"),
          QStringLiteral("Limite Definido por Resolução do Senado Federal")}},
        {"OPERAÇÕES DE CRÉDITO",
         {QStringLiteral("Operações de Crédito Internas e Externas"),
          QStringLiteral("Limite definido pelo Senado Federal para Operações de Crédito\nExternas e Internas"),
          QStringLiteral("Operações de Crédito por Antecipação da Receita "),
          QStringLiteral("Limite definido pelo Senado Federal para Operações de Crédito\npor Antecipação da Receita")}},
    };
    for (const auto& secao : secoes) {
        const double topo = y;
        s.text(1, y + 0.5, kValor - 2, kLinhaSimplificado, QString::fromUtf8(secao.titulo), sans(6.5, true));
        s.text(kValor, y + 0.5, kLarguraValor, kLinhaSimplificado, QStringLiteral("VALOR"), sans(6, true),
               Qt::AlignHCenter);
        s.text(kPercentual, y + 0.5, w - kPercentual, kLinhaSimplificado, QStringLiteral("% SOBRE A RCL"),
               sans(6, true), Qt::AlignHCenter);
        y += kLinhaSimplificado + 0.5;
        s.line(0, y, w, y);
        const double corpo = y;
        for (const QString& l : secao.linhas) {
            const double altura = l.contains(u'\n') ? 2 * kLinhaSimplificado : kLinhaSimplificado;
            s.text(1, y + 0.4, kValor - 2, altura, l, sans(6)).wrapped();
            y += altura;
        }
        s.text(kValor, corpo + (y - corpo - kLinhaSimplificado) / 2, w - kValor, kLinhaSimplificado, kNadaAResgistrar,
               sans(6, true), Qt::AlignHCenter);
        s.frame(0, topo, w, y - topo);
        s.line(kValor, topo, kValor, corpo);
        s.line(kPercentual, topo, kPercentual, corpo);
        s.line(kValor, corpo, kValor, y);
        y += 2;
    }
    return y - 2;
}

double LayoutSimplificadoRGF::montarRestos(double y)
{
    Band& s = summary;
    const double w = page.contentWidth();
    const double topo = y;
    const double altura = 4 * 3;
    s.text(1, y + 4, kValor - 2, kLinhaSimplificado, QStringLiteral("RESTOS A PAGAR"), sans(6.5, true));
    const QString restos = legislativo_ ? QStringLiteral("RESTOS A PAGAR\nEMPENHADOS E  NÃO\nLIQUIDADOS DO EXERCÍCIO")
                                        : QStringLiteral("RESTOS A PAGAR\nEMPENHADO E NÃO\nLIQUIDADOS DO EXERCÍCIO");
    s.text(kValor - 20, y + 0.5, kLarguraValor + 20, altura, restos, sans(5.5, true), Qt::AlignHCenter).wrapped();
    s.text(kPercentual, y + 0.5, w - kPercentual, 3, QStringLiteral("DISPONIBILIDADE DE CAIXA"), sans(5.5, true),
           Qt::AlignHCenter);
    legendaC_ = &s.text(kPercentual, y + 3.2, w - kPercentual, 3, {}, sans(5.5, true), Qt::AlignHCenter)
                     .named(QStringLiteral("lbLegendaCaixa"));
    s.text(kPercentual, y + 5.9, w - kPercentual, 6, QStringLiteral("EM RESTOS A PAGAR NÃO\nPROCESSADOS DO EXERCÍCIO)"),
           sans(5.5, true), Qt::AlignHCenter)
        .wrapped();
    y += altura + 0.5;
    s.line(0, y, w, y);
    s.text(1, y + 0.4, kValor - 22, kLinhaSimplificado, QStringLiteral("Valor Total"), sans(6));
    restos_ = &s.text(kValor - 20, y + 0.4, kLarguraValor + 19, kLinhaSimplificado, {}, sans(6), Qt::AlignRight)
                   .named(QStringLiteral("lbRestosPagar"));
    caixa_ = &s.text(kPercentual, y + 0.4, w - kPercentual - 1, kLinhaSimplificado, {}, sans(6), Qt::AlignRight)
                  .named(QStringLiteral("lbDisponibilidadeCaixa"));
    y += kLinhaSimplificado;
    s.frame(0, topo, w, y - topo);
    s.line(kValor - 20, topo, kValor - 20, y);
    s.line(kPercentual, topo, kPercentual, y);
    return y;
}

void LayoutSimplificadoRGF::reportStart()
{
    const ValoresAnexoIII& rcl = sessaoRREO().valores().anexoIII;
    const ValoresRGF& v = valoresRGF();
    if (legislativo_) {
        rcl_[0]->text = rcl.RCLAjustadaPessoal.format(report::kMascaraMoeda);
    } else {
        rcl_[0]->text = rcl.ReceitaCorrenteLiquida.format(report::kMascaraMoeda);
        rcl_[1]->text = rcl.RCLAjustadaEndividamento.format(report::kMascaraMoeda);
        rcl_[2]->text = rcl.RCLAjustadaPessoal.format(report::kMascaraMoeda);
    }

    const Currency limite = limitePessoalMaximo(banco_, ctx().UnidadeGestora);
    limites_ = limitesDespesaPessoal(v.DespesaTotalPessoalRGF, rcl.RCLAjustadaPessoal, limite);
    const Currency valores[4] = {limites_.despesaTotal, limites_.maximo, limites_.prudencial, limites_.alerta};
    const Currency percentuais[4] = {limites_.percentualDespesa, limites_.percentualMaximo,
                                     limites_.percentualPrudencial, limites_.percentualAlerta};
    for (std::size_t i = 0; i < 4; ++i) {
        valoresPessoal_[i]->text = valores[i].format(report::kMascaraMoeda);
        percentuaisPessoal_[i]->text = percentuais[i].format(report::kMascaraMoeda);
    }

    // The restos a pagar and the net cash only at the end of the year.
    const QString competencia = frame.dados.competenciaAtual;
    restos_->text = kNadaARegistrar;
    caixa_->text.clear();
    if (competencia.left(2) == u"12") {
        restos_->text = v.RestosPagarNaoProcessadosRGF.format(report::kMascaraMoeda);
        caixa_->text = v.DisponibilidadeCaixaRGF.format(report::kMascaraMoeda);
    }
    // The 2018 Anexo V leaves the net cash before the year's restos a pagar.
    const bool antes = !legislativo_ && competencia.mid(2, 4) == u"2018";
    legendaC_->text =
        antes ? QStringLiteral("LÍQUIDA (ANTES DA INSCRIÇÃO") : QStringLiteral("LÍQUIDA (APÓS A INSCRIÇÃO");
}

TQr_Rel_DemonstratrivoSimplificadoRGF::TQr_Rel_DemonstratrivoSimplificadoRGF(db::Database& banco)
    : LayoutSimplificadoRGF(banco, false)
{}

TQr_Rel_DemonstratrivoSimplificadoRGF_Legislativo::TQr_Rel_DemonstratrivoSimplificadoRGF_Legislativo(
    db::Database& banco)
    : LayoutSimplificadoRGF(banco, true)
{}

} // namespace tavrin
