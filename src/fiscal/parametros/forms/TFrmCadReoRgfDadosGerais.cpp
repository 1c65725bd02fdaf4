#include "fiscal/parametros/forms/TFrmCadReoRgfDadosGerais.h"

#include "core/Interaction.h"
#include "fiscal/parametros/DadosGeraisReoRgf.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/ListaLegendas.h"
#include "kit/forms/Vinculador.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

const std::vector<LinhaComplemento> kValoresGerais = {
    {"Superávit do Exercício Anterior", {"VL_SUPERAVITI"}},
    {"Limite de Pessoal Máximo (%)", {"LIMITE_PESSOAL_MAX"}},
    {"Valor Demais Haveres Financeiros", {"VL_REALIZAVEL_ANO_1"}},
    {"Valor Receita de Privatizações", {"VL_REALIZAVEL_REC_PRIVA"}},
    {"Valor Passivo Reconhecido", {"VL_REALIZAVEL_PASS_RECON"}},
    {"Metas de Resultado Primário da LDO", {"VL_METAS"}},
    {"Metas de Resultado Nominal da LDO", {"VL_METAS_RESUL_NOMINAL"}},
};

const std::vector<LinhaComplemento> kValoresDireita = {
    {"Dívida Consolidada do Exercício Anterior", {"VL_DIVIDA_CONSOL_ANT"}},
    {"Dívida Conslolidada no Bimestre", {"VL_DIVIDA_CONSOL_BIM"}},
    {"Dívida Conslolidada no Bimestre Anterior.", {"VL_DIVIDA_CONSOL_BIM_ANT"}},
    {"Reabertura Créd. Adicionais (4 meses exerc. ant.)", {"VL_REAB_CREDITO"}},
    {"Insuficiência Financ. verificada no CONSORCÍO", {"VL_INSUFIC_CONSORCIO"}},
};

const std::vector<LinhaComplemento> kAlienacao = {
    {"Despesa Empenhada com Investimentos", {"VL_DESP_ALIENACAO_INVEST"}},
    {"Despesa Empenhada com Inver.Financ.", {"VL_DESP_ALIENACAO_INV_FINAN"}},
    {"Despesa Empenhada com Amortização Dívida", {"VL_DESP_ALIENACAO_AMORT_DIV"}},
    {"Despesa Liquidada com Investimentos", {"VL_DESP_ALIEN_LIQ_INVEST"}},
    {"Despesa Liquidada com Inver.Financ.", {"VL_DESP_ALIEN_LIQ_INV_FINAN"}},
    {"Despesa Liquidada com Amortização Dívida", {"VL_DESP_ALIEN_LIQ_AMORT_DIV"}},
    {"Despesa Paga com Investimentos", {"VL_DESP_ALIEN_PAG_INVEST"}},
    {"Despesa Paga com Inver.Financ.", {"VL_DESP_ALIEN_PAG_INV_FINAN"}},
    {"Despesa Paga com Amortização Dívida", {"VL_DESP_ALIEN_PAG_AMORT_DIV"}},
    {"Inscrições de RP não Processados Investimentos", {"VL_DESP_ALIENACAO_INVEST_RP"}},
    {"Inscrições de RP não Processados Inv. Financ.", {"VL_DESP_ALIENACAO_INV_FINAN_RP"}},
    {"Inscrições de RP não Processados Amort. Divida.", {"VL_DESP_ALIENACAO_AMORT_DIV_RP"}},
    {"Pagamento de RP Investimentos", {"VL_DESP_ALIEN_PGRP_INVEST"}},
    {"Pagamento de RP de Inv. Financ.", {"VL_DESP_ALIEN_PGRP_INV_FINAN"}},
    {"Pagamento de RP de RP Amort. Divida", {"VL_DESP_ALIEN_PGRP_AMORT_DIV"}},
};

} // namespace

TFrmCadReoRgfDadosGerais::TFrmCadReoRgfDadosGerais(QWidget* parent) : JanelaInfoReoRgf(parent)
{
    setObjectName(QStringLiteral("TFrmCadReoRgfDadosGerais"));
    setWindowTitle(QStringLiteral("Dados Gerais"));
    // Exercises after 2018 no longer report these amounts: zero, and locked.
    aplicarTravaDivida(edicao().dados());

    abas_ = new QTabWidget(this);
    abas_->setObjectName(QStringLiteral("PageControl1"));
    abas_->addTab(montarDadosGerais(), QStringLiteral("Dados Gerais"));
    abas_->addTab(montarAlienacao(), QStringLiteral("Aplicação com Alienação de Ativos"));
    abas_->setCurrentIndex(0);

    auto* v = new QVBoxLayout(this);
    v->addWidget(abas_);
    v->addLayout(barraGravarSair(QStringLiteral("btnGravar"), QStringLiteral("&Gravar"), [this] { gravar(); }));

    const bool travada = dividaConsolidadaTravada(edicao().texto(QStringLiteral("ANO_ATUA")));
    for (const QString& c : kCamposDividaConsolidada)
        if (auto* e = findChild<EditDinheiro*>(c))
            e->setEnabled(!travada);
    if (auto* ano = findChild<QLineEdit*>(QStringLiteral("ANO_ATUA")))
        ano->setFocus();
}

QLineEdit* TFrmCadReoRgfDadosGerais::caixaPeriodo(const QString& campo, int tamanho, QWidget* dono)
{
    auto* e = new EditCodigo(tamanho, dono);
    e->setObjectName(campo);
    e->setMaximumWidth(80);
    vinculo().ligar(e, campo);
    // Leaving the box only warns: the value stays and the focus moves on.
    connect(e, &QLineEdit::editingFinished, this, [this, e, campo] {
        if (fechando())
            return;
        const QString aviso = avisoSaidaReoRgf(campo, e->text());
        if (!aviso.isEmpty())
            ui().warning(aviso, kCaptionSistema);
    });
    return e;
}

QWidget* TFrmCadReoRgfDadosGerais::montarDadosGerais()
{
    auto* aba = new QWidget(this);
    auto* colunas = new QHBoxLayout(aba);
    auto* esquerda = new QGridLayout;
    colunas->addLayout(esquerda, 1);
    auto* direita = new QGridLayout;
    colunas->addLayout(direita, 1);

    auto linhaPeriodo = [&](const QString& rotulo, const QString& inicio, const QString& fim) {
        const int linha = esquerda->rowCount();
        esquerda->addWidget(new QLabel(rotulo, aba), linha, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(caixaPeriodo(inicio, inicio.startsWith(QStringLiteral("ANO")) ? 4 : 6, aba));
        if (!fim.isEmpty()) {
            // "à" names the end box of its row: the pair is its caption.
            auto* a = new QLabel(QStringLiteral("à"), aba);
            QLineEdit* caixaFim = caixaPeriodo(fim, 6, aba);
            caixaFim->setProperty(kPropriedadeLegenda, rotulo + QStringLiteral(" à"));
            a->setBuddy(caixaFim);
            h->addWidget(a);
            h->addWidget(caixaFim);
        }
        h->addStretch();
        esquerda->addLayout(h, linha, 1);
    };
    linhaPeriodo(QStringLiteral("Ano Atual"), QStringLiteral("ANO_ATUA"), {});
    linhaPeriodo(QStringLiteral("Ano Anterior"), QStringLiteral("ANO_ANTERIOR"), {});
    linhaPeriodo(QStringLiteral("Mês Início"), QStringLiteral("MES_INICIO"), {});
    linhaPeriodo(QStringLiteral("Bimestre"), QStringLiteral("BM_INICIO"), QStringLiteral("BM_FIM"));
    linhaPeriodo(QStringLiteral("Semestre Anterior"), QStringLiteral("SM_INICIO"), QStringLiteral("SM_FIM"));
    linhaPeriodo(QStringLiteral("Periodo (Últimos 12 Meses)"), QStringLiteral("AN_INICIO"), QStringLiteral("AN_FIM"));
    // The grids take their parent from the tab.
    auto* gradeEsquerda = new QWidget(aba);
    auto* ge = new QGridLayout(gradeEsquerda);
    adicionarLinhas(ge, kValoresGerais);
    esquerda->addWidget(gradeEsquerda, esquerda->rowCount(), 0, 1, 2);
    auto* gradeDireita = new QWidget(aba);
    auto* gd = new QGridLayout(gradeDireita);
    adicionarLinhas(gd, kValoresDireita);
    direita->addWidget(gradeDireita, 0, 0);
    direita->setRowStretch(1, 1);
    return aba;
}

QWidget* TFrmCadReoRgfDadosGerais::montarAlienacao()
{
    auto* aba = new QWidget(this);
    auto* g = new QGridLayout(aba);
    adicionarLinhas(g, kAlienacao);
    g->setRowStretch(g->rowCount(), 1);
    return aba;
}

bool TFrmCadReoRgfDadosGerais::gravar()
{
    return gravarDadosGerais(edicao());
}

} // namespace tavrin
