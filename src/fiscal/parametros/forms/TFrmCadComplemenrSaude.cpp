#include "fiscal/parametros/forms/TFrmCadComplemenrSaude.h"

#include "core/Contexto.h"
#include "fiscal/TdmRREOeRGF.h"
#include "fiscal/parametros/ExecucaoRPSaude.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/Vinculador.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

struct ColunaRP {
    const char *campo, *rotulo;
    bool digitada;
};

const std::vector<ColunaRP> kColunasRP = {
    {"EXERCICIO", "Exercício do empenho", false},
    {"VL_MIN_APLIC", "Valor mínimo p/ aplicação", true},
    {"VL_APLIC", "Valor aplicado em ASPS", true},
    {"VL_RP_INSCRITO", "Valor total inscrito em RP", true},
    {"VL_RP_INSC_SEM_DISP", "RPNP inscrito sem disponibilidade financeira", true},
    {"VL_RP_PAGO", "Valor total RP pago", false},
    {"VL_RP_A_PAGAR", "Valor de RP a pagar", false},
    {"VL_RP_CANC", "Valor de RP cancelados ou prescritos", false},
};

} // namespace

TFrmCadComplemenrSaude::TFrmCadComplemenrSaude(QWidget* parent) : JanelaInfoReoRgf(parent)
{
    setObjectName(QStringLiteral("TFrmCadComplemenrSaude"));
    setWindowTitle(QStringLiteral("Cadastros Complementares da Saúde"));
    execucaoRP().close();
    execucaoRP().open();

    auto* abas = new QTabWidget(this);
    abas->addTab(montarASPS(), QStringLiteral("ASPS"));
    abas->addTab(montarExecucaoRP(), QStringLiteral("Quadro da Execução de RP "));

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(abas);
    raiz->addLayout(barraGravarSair(QStringLiteral("btnGravar"), QStringLiteral("&Gravar"), [this] { gravar(); }));
}

TFrmCadComplemenrSaude::~TFrmCadComplemenrSaude() = default;

db::Dataset& TFrmCadComplemenrSaude::execucaoRP()
{
    return edicao().modulo().cdsTBExeucaoRP;
}

QWidget* TFrmCadComplemenrSaude::montarASPS()
{
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(montarUnidade(QStringLiteral("UO_SAUDE")));
    auto* corpo = new QWidget(pagina);
    auto* g = new QGridLayout(corpo);
    // The captions carry the exercise of the competência.
    adicionarLinhas(g, linhasSaude(ctx().CompetenciaAtual.mid(2, 4).toInt()));
    v->addWidget(corpo);
    v->addStretch();
    return pagina;
}

QWidget* TFrmCadComplemenrSaude::montarExecucaoRP()
{
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    grade_ = new GradeDataset(execucaoRP(), pagina);
    grade_->setObjectName(QStringLiteral("gradeExecucaoRP"));
    v->addWidget(grade_, 1);
    // The typed columns of the row chosen in the grid.
    auto* digitadas = new QWidget(pagina);
    auto* g = new QGridLayout(digitadas);
    auto* vinculoRP = new Vinculador(execucaoRP(), this);
    int coluna = 0;
    for (const ColunaRP& c : kColunasRP) {
        execucaoRP().field(QString::fromLatin1(c.campo)).setLabel(QString::fromUtf8(c.rotulo));
        if (!c.digitada)
            continue;
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), digitadas), 0, coluna);
        auto* e = new EditDinheiro(digitadas);
        e->setObjectName(QStringLiteral("rp_") + QString::fromLatin1(c.campo));
        vinculoRP->ligar(e, QString::fromLatin1(c.campo));
        g->addWidget(e, 1, coluna++);
    }
    v->addWidget(digitadas);
    progresso_ = new QProgressBar(pagina);
    progresso_->setValue(0);
    v->addWidget(progresso_);
    auto* importar = botao(QStringLiteral("btnImportarRP"), QStringLiteral("Importar Informações do Cadastro de RP"));
    auto* atualizar = botao(QStringLiteral("btnAtualizarRP"), QStringLiteral("Atualizar Valores Pagos e Cancelados"));
    connect(importar, &QPushButton::clicked, this, [this] { this->importar(); });
    connect(atualizar, &QPushButton::clicked, this, [this] { this->atualizar(); });
    auto* h = new QHBoxLayout;
    h->addWidget(importar);
    h->addWidget(atualizar);
    h->addStretch();
    v->addLayout(h);
    return pagina;
}

// The rows as written; grid edits not saved yet give way to them.
void TFrmCadComplemenrSaude::recarregarRP()
{
    if (execucaoRP().state() != db::Dataset::State::Browse)
        execucaoRP().cancel();
    execucaoRP().cancelUpdates();
    execucaoRP().refresh();
    execucaoRP().first();
}

bool TFrmCadComplemenrSaude::gravar()
{
    return gravarComplementoSaude(edicao(), execucaoRP());
}

bool TFrmCadComplemenrSaude::importar()
{
    const auto passo = [this](int feitos, int total) {
        progresso_->setMaximum(total);
        progresso_->setValue(feitos);
        QApplication::processEvents();
    };
    const bool feito = executarImportacaoRP(edicao().banco(), passo);
    progresso_->setValue(0);
    if (feito)
        recarregarRP();
    return feito;
}

bool TFrmCadComplemenrSaude::atualizar()
{
    const auto passo = [this](int feitos, int total) {
        progresso_->setMaximum(total);
        progresso_->setValue(feitos);
        QApplication::processEvents();
    };
    const bool feito = executarAtualizacaoRP(edicao().banco(), passo);
    progresso_->setValue(0);
    if (feito)
        recarregarRP();
    return feito;
}

void TFrmCadComplemenrSaude::done(int r)
{
    // Unsaved rows are lost with the window.
    if (execucaoRP().active()) {
        if (execucaoRP().state() != db::Dataset::State::Browse)
            execucaoRP().cancel();
        execucaoRP().cancelUpdates();
        execucaoRP().close();
    }
    JanelaInfoReoRgf::done(r);
}

} // namespace tavrin
