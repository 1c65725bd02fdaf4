#include "fiscal/emissao/TQr_Rel_DespesaComPessoal.h"

#include "core/Contexto.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"
#include "fiscal/emissao/DespesaPessoal.h"
#include "fiscal/emissao/EmissaoReoRgf.h"
#include "fiscal/emissao/ValoresRGF.h"

namespace tavrin {

using namespace report;

namespace {

constexpr double kLinhaPessoal = 3.4;

struct Col {
    static constexpr double descricao = 0, larguraDescricao = 80, meses = 80, larguraMes = 13.5;
    static constexpr double total = meses + 12 * larguraMes, larguraTotal = 18, restos = total + larguraTotal;
};

const QString kZero = QStringLiteral("0,00");

QString dinheiro(Currency c)
{
    return c.format(report::kMascaraMoeda);
}

} // namespace

namespace {

// The statement's page corner reads "Página : n/2"; its period, "Bimestre :".
DescricaoMoldura molduraAnexoI()
{
    DescricaoMoldura d = molduraRGF(QStringLiteral("RGF - Anexo I - (LRF, Art. 55, Inciso I, alíneas \"a\")"),
                                    QStringLiteral("AI"), kNotaF9);
    d.sufixoPagina = QStringLiteral("/2");
    d.rotuloPeriodo = kRotuloBimestreEspacado;
    return d;
}

} // namespace

LayoutDespesaPessoal::LayoutDespesaPessoal(db::Database& banco, const EdicaoDespesaPessoal& edicao)
    : LayoutFiscal(banco, kTituloDespesaPessoal, molduraAnexoI(), PageSetup::a4Landscape()),
      banco_(banco),
      edicao_(edicao)
{
    documentName = edicao.classe;
    montarCabecalhoColunas();
    Band& s = summary;
    double y = montarDespesas(0.5);
    y = montarLimites(y + 2);
    y = montarTrajetoria(y + 2);
    y = moldura.colocarLinhaSistema(s, y + 1);
    s.height = moldura.colocarNota(s, y);
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 3);
}

void LayoutDespesaPessoal::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    const double w = page.contentWidth();
    const double altura = 14;
    const Font cab = sans(5.5, true);
    h.height = altura + 0.5;
    h.frame(0, 0, w, altura);
    h.text(Col::descricao + 1, 5, Col::larguraDescricao - 2, 4, QStringLiteral("DESPESA COM PESSOAL"), sans(6, true),
           Qt::AlignHCenter);
    h.text(Col::meses, 1, 12 * Col::larguraMes, 3.5, QStringLiteral("DESPESAS EXECUTADAS (Últimos 12 Meses)"), cab,
           Qt::AlignHCenter);
    h.line(Col::meses, 5, Col::total, 5);
    for (int k = 0; k < 12; ++k) {
        const double x = Col::meses + k * Col::larguraMes;
        if (k > 0)
            h.line(x, 5, x, altura);
        legendasMeses_[std::size_t(k)] = &h.text(x, 8.5, Col::larguraMes, 3.5, {}, cab, Qt::AlignHCenter)
                                              .named(QStringLiteral("lbMes%1").arg(k + 1));
    }
    for (double x : {Col::meses, Col::total, Col::restos})
        h.line(x, 0, x, altura);
    h.text(Col::total + 0.5, 1, Col::larguraTotal - 1, 9, QStringLiteral("TOTAL (ÚLTIMOS 12 MESES)"), cab,
           Qt::AlignHCenter)
        .wrapped();
    h.text(Col::total, 10, Col::larguraTotal, 3.5, QStringLiteral("(a)"), cab, Qt::AlignHCenter);
    h.text(Col::restos + 0.5, 0.5, w - Col::restos - 1, 9.5,
           QStringLiteral("INSCRITAS EM RESTOS A PAGAR NÃO PROCESSADOS¹"), sans(4.5, true), Qt::AlignHCenter)
        .wrapped();
    h.text(Col::restos, 10, w - Col::restos, 3.5, QStringLiteral("(b)"), cab, Qt::AlignHCenter);
}

double LayoutDespesaPessoal::montarDespesas(double y)
{
    Band& s = summary;
    const double w = page.contentWidth();
    const double topo = y;
    const auto linha = [&](int fonte, const QString& legenda, int recuo, bool destaque, const QString& complemento) {
        if (destaque) {
            s.frame(0, y, w, kLinhaPessoal, 0.1);
        }
        const Font f = sans(5.5, destaque);
        Element& d = s.text(Col::descricao + 1 + 2.5 * recuo, y + 0.3, Col::larguraDescricao - 2 - 2.5 * recuo,
                            kLinhaPessoal, legenda, f);
        if (!complemento.isEmpty())
            s.text(d.rect.x() + textWidth(legenda, f) + 1, y + 0.6, 22, kLinhaPessoal, complemento, sans(4.5))
                .named(QStringLiteral("lbArtigo18"));
        LinhaImpressa l{fonte, {}};
        for (int k = 0; k < 13; ++k) {
            const double x = k < 12 ? Col::meses + k * Col::larguraMes : Col::total;
            const double largura = k < 12 ? Col::larguraMes : Col::larguraTotal;
            l.valores[std::size_t(k)] =
                &s.text(x, y + 0.3, largura - 0.6, kLinhaPessoal, {}, sans(5, destaque), Qt::AlignRight);
        }
        s.text(Col::restos, y + 0.3, w - Col::restos - 0.6, kLinhaPessoal, kZero, sans(5, destaque), Qt::AlignRight);
        linhas_.push_back(l);
        y += kLinhaPessoal;
    };
    linha(-1, QStringLiteral("DESPESAS BRUTA COM PESSOAL (I)"), 0, true, {});
    bool segunda = false;
    for (std::size_t i = 0; i < edicao_.computos.size(); ++i) {
        const ComputoDespesaPessoal& c = edicao_.computos[i];
        if (c.parte == ParteDespesaPessoal::NaoComputada && !segunda) {
            segunda = true;
            linha(-2, QStringLiteral("DESPESAS NÃO COMPUTADAS (§ 1º do art.19 da LRF) (II) "), 0, true, {});
        }
        linha(int(i), c.legenda, c.parte == ParteDespesaPessoal::Detalhe ? 2 : 1, false, c.complemento);
    }
    linha(-3, QStringLiteral("DESPESA LÍQUIDA COM PESSOAL (III) = (I - II)"), 0, true, {});
    s.frame(0, topo, w, y - topo);
    for (double x : {Col::meses, Col::total, Col::restos})
        s.line(x, topo, x, y);
    return y;
}

double LayoutDespesaPessoal::montarLimites(double y)
{
    Band& s = summary;
    const double w = page.contentWidth();
    const double xValor = w - 70, xPercentual = w - 35;
    const Font cab = sans(6, true);
    const double topo = y;
    s.frame(0, y, w, kLinhaPessoal + 0.6);
    s.text(1, y + 0.5, xValor - 2, kLinhaPessoal, QStringLiteral("APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL"), cab,
           Qt::AlignHCenter);
    s.text(xValor, y + 0.5, 35, kLinhaPessoal, QStringLiteral("VALOR"), cab, Qt::AlignHCenter);
    s.text(xPercentual, y + 0.5, 35, kLinhaPessoal, QStringLiteral("% SOBRE RCL"), cab, Qt::AlignHCenter);
    y += kLinhaPessoal + 0.6;
    const QString legendas[8] = {
        QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (IV)"),
        QStringLiteral("(-) Transferências obrigatórias da União relat ivas às emendas individuais (art . 166-A, § "
                       "1º, da CF) (V)"),
        QStringLiteral("(-) Transferências obrigatórias da União relat ivas às emendas de bancada (art . 166, § 16 da "
                       "CF) (VI)"),
        QStringLiteral("RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (IV "
                       "- V - VI)"),
        QStringLiteral("DESPESA TOTAL COM PESSOAL - DTP (VIII) = (III a + III b)"),
        QStringLiteral("LIMITE MÁXIMO (IX) (incisos I, II e III, art . 20 da LRF)"),
        QStringLiteral("LIMITE PRUDENCIAL (X) = (0,95 x IX) (parágrafo único do art . 22 da LRF)"),
        QStringLiteral("LIMITE DE ALERTA (XI) = (0,90 x IX) (inciso II do §1º do art . 59 da LRF)"),
    };
    const char* nomes[8] = {"RCL", "EmendasIndividuais", "EmendasBancada",   "RCLAjustada",
                            "DTP", "LimiteMaximo",       "LimitePrudencial", "LimiteAlerta"};
    for (int i = 0; i < 8; ++i) {
        s.text(1, y + 0.3, xValor - 2, kLinhaPessoal, legendas[i], sans(5.5, i == 4));
        valoresLimite_[std::size_t(i)] =
            &s.text(xValor, y + 0.3, 34, kLinhaPessoal, {}, sans(5.5, i == 4), Qt::AlignRight)
                 .named(QStringLiteral("lb%1").arg(QLatin1String(nomes[i])));
        percentuaisLimite_[std::size_t(i)] =
            &s.text(xPercentual, y + 0.3, 35, kLinhaPessoal, QStringLiteral("-"), sans(5.5, i == 4), Qt::AlignHCenter)
                 .named(QStringLiteral("lbPerc%1").arg(QLatin1String(nomes[i])));
        y += kLinhaPessoal;
    }
    s.frame(0, topo, w, y - topo);
    s.line(xValor, topo, xValor, y);
    s.line(xPercentual, topo, xPercentual, y);
    return y;
}

double LayoutDespesaPessoal::montarTrajetoria(double y)
{
    Band& s = summary;
    const double w = page.contentWidth();
    const auto guardar = [this](Element& e) -> Element& {
        trajetoria_.push_back(&e);
        return e;
    };
    guardar(s.text(0, y, w, kLinhaPessoal + 0.5,
                   QStringLiteral("TRAJETÓRIA DE RETORNO AO LIMITE DA DESPESA TOTAL COM PESSOAL"), sans(6.5, true),
                   Qt::AlignHCenter))
        .named(QStringLiteral("lbTituloTrajetoria"));
    y += kLinhaPessoal + 1;
    const double bloco = w / 3, coluna = bloco / 3;
    const double alturaColunas = 3 * kLinhaPessoal;
    const QStringList colunas[9] = {
        {QStringLiteral("Limite Máximo"), QStringLiteral("(a)")},
        {QStringLiteral("% DTP"), QStringLiteral("(b)")},
        {QStringLiteral("% Excedente"), QStringLiteral("(c) = (b-a)")},
        {QStringLiteral("Redutor mínimo"), QStringLiteral("1/3 do Excedente"), QStringLiteral("(d) = (1/3*c)")},
        {QStringLiteral("Limite"), QStringLiteral("(e) = (b-d)")},
        {QStringLiteral("% DTP"), QStringLiteral("(f)")},
        {QStringLiteral("Redutor Residual"), QStringLiteral("(g) = (f-a)")},
        {QStringLiteral("Limite"), QStringLiteral("(h) = (a)")},
        {QStringLiteral("% DTP"), QStringLiteral("(i)")},
    };
    const char* nomesExercicio[3] = {"lbTrajExercicio", "lbTrajExercP1", "lbTrajExercP2"};
    const char* nomesQuadrimestre[3] = {"lbQuadrmestre", "lbQuadrP1", "lbQuadrP2"};
    const double altura = 2 * kLinhaPessoal + alturaColunas + kLinhaPessoal + 0.5;
    for (int b = 0; b < 3; ++b) {
        const double x = b * bloco;
        guardar(s.frame(x, y, bloco, altura));
        exercicios_[std::size_t(b)] =
            &guardar(s.text(x, y + 0.3, bloco, kLinhaPessoal, {}, sans(6, true), Qt::AlignHCenter))
                 .named(QString::fromLatin1(nomesExercicio[b]));
        quadrimestres_[std::size_t(b)] =
            &guardar(s.text(x, y + kLinhaPessoal, bloco, kLinhaPessoal, {}, sans(6, true), Qt::AlignHCenter))
                 .named(QString::fromLatin1(nomesQuadrimestre[b]));
        guardar(s.line(x, y + 2 * kLinhaPessoal + 0.2, x + bloco, y + 2 * kLinhaPessoal + 0.2));
        for (int c = 0; c < 3; ++c) {
            const int i = b * 3 + c;
            const double xc = x + c * coluna;
            if (c > 0)
                guardar(s.line(xc, y + 2 * kLinhaPessoal + 0.2, xc, y + altura));
            guardar(s.text(xc + 0.5, y + 2 * kLinhaPessoal + 0.5, coluna - 1, alturaColunas, colunas[i].join(u'\n'),
                           sans(5, true), Qt::AlignHCenter))
                .wrapped();
            celulas_[std::size_t(i)] = &guardar(s.text(xc, y + 2 * kLinhaPessoal + alturaColunas + 0.3, coluna - 0.6,
                                                       kLinhaPessoal, {}, sans(5.5), Qt::AlignHCenter))
                                            .named(QStringLiteral("lbTraj%1").arg(QChar(u'A' + i)));
        }
    }
    return y + altura;
}

void LayoutDespesaPessoal::reportStart()
{
    preencher();
}

void LayoutDespesaPessoal::preencher()
{
    const ValoresAnexoIII& rcl = sessaoRREO().valores().anexoIII;
    const auto& meses = rcl.MesesJanelaRCL;
    for (std::size_t k = 0; k < 12; ++k)
        legendasMeses_[k]->text = meses[k].left(2) + u'/' + meses[k].mid(2, 4);

    // The registry months only in the twelve-month statement.
    const bool semExercicioAnterior = frame.dados.subtituloRelatorio != kSubtituloDozeMeses;
    demonstrativo_ = calcularDespesaPessoal(banco_, edicao_, EscopoDespesaPessoal::atual(banco_), semExercicioAnterior,
                                            meses, calculo);
    for (const LinhaImpressa& l : linhas_) {
        const LinhaDespesaPessoal& fonte = l.fonte == -1   ? demonstrativo_.bruta
                                           : l.fonte == -2 ? demonstrativo_.naoComputada
                                           : l.fonte == -3 ? demonstrativo_.liquida
                                                           : demonstrativo_.computos[std::size_t(l.fonte)];
        for (std::size_t k = 0; k < 12; ++k)
            l.valores[k]->text = dinheiro(fonte.meses[k]);
        l.valores[12]->text = dinheiro(fonte.total);
    }

    // Column (b) has no amount: the DTP is III (a).
    const Currency dtp = demonstrativo_.liquida.total;
    valoresRGF().DespesaTotalPessoalRGF = dtp;
    const Currency limite = limitePessoalMaximo(banco_, ctx().UnidadeGestora);
    limites_ = limitesDespesaPessoal(dtp, rcl.RCLAjustadaPessoal, limite);
    const Currency valores[8] = {rcl.ReceitaCorrenteLiquida,
                                 rcl.EmendasIndividuais,
                                 rcl.EmendasBancada,
                                 rcl.RCLAjustadaPessoal,
                                 dtp,
                                 limites_.maximo,
                                 limites_.prudencial,
                                 limites_.alerta};
    for (std::size_t i = 0; i < 8; ++i)
        valoresLimite_[i]->text = dinheiro(valores[i]);
    percentuaisLimite_[4]->text = dinheiro(limites_.percentualDespesa);
    percentuaisLimite_[5]->text = dinheiro(limites_.percentualMaximo);
    percentuaisLimite_[6]->text = dinheiro(limites_.percentualPrudencial);
    percentuaisLimite_[7]->text = dinheiro(limites_.percentualAlerta);

    const TrajetoriaDespesaPessoal t =
        trajetoriaDespesaPessoal(valoresRGF(), frame.dados.competenciaAtual, limites_, rcl.RCLAjustadaPessoal);
    for (Element* e : trajetoria_)
        e->visible = t.visivel;
    for (std::size_t b = 0; b < 3; ++b) {
        exercicios_[b]->text = t.exercicio[b];
        quadrimestres_[b]->text = t.quadrimestre[b];
    }
    for (std::size_t i = 0; i < 9; ++i)
        celulas_[i]->text = t.celulas[i];
}

void emitirDespesaPessoalIndices(db::Database& banco, bool dozeMeses,
                                 const std::function<void(report::Report&)>& emitir)
{
    valoresRGF().OrgaoRPPS = lerParametrosRREO(banco).texto(QStringLiteral("ORGAORPPS"));
    std::unique_ptr<LayoutDespesaPessoal> rel;
    if (ctx().CompetenciaAtual.mid(2, 4) > QStringLiteral("2020"))
        rel = std::make_unique<TQr_Rel_DespesaComPessoal_11ED>(banco);
    else
        rel = std::make_unique<TQr_Rel_DespesaComPessoal>(banco);
    rel->frame.dados.tituloRelatorio = kTituloDespesaPessoal;
    rel->frame.dados.subtituloRelatorio = dozeMeses ? kSubtituloDozeMeses : kSubtituloNoExercicio;
    if (emitir)
        emitir(*rel);
}

TQr_Rel_DespesaComPessoal::TQr_Rel_DespesaComPessoal(db::Database& banco)
    : LayoutDespesaPessoal(banco, edicaoDespesaPessoal2018())
{}

TQr_Rel_DespesaComPessoal_11ED::TQr_Rel_DespesaComPessoal_11ED(db::Database& banco)
    : LayoutDespesaPessoal(banco, edicaoDespesaPessoal2021())
{}

} // namespace tavrin
