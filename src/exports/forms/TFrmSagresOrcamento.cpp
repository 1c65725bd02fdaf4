#include "exports/forms/TFrmSagresOrcamento.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/ArquivosExternos.h"
#include "db/Database.h"
#include "exports/sagres/BalanceteSagres.h"
#include "exports/forms/PastaGeracao.h"
#include "kit/forms/Botao.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmSagresOrcamento::TFrmSagresOrcamento(db::Database& banco, QWidget* parent) : JanelaModal(parent), banco_(banco)
{
    setObjectName(QStringLiteral("TFrmSagresOrcamento"));
    setWindowTitle(kCaptionOrcamentoSagres);
    const ContextoTrabalho& c = ctx();
    fabrica = [this](int versao) {
        ContextoSagres contexto{&banco_, ctx().CompetenciaAtual, ctx().UnidadeGestora};
        contexto.versaoReceita = versao;
        return criarGeradorSagres(contexto);
    };
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(kTituloOrcamentoSagres, this);
    layout->addWidget(titulo);

    montarArquivos(layout);

    auto* destino = new QGroupBox(QStringLiteral(" Destino "), this);
    auto* ld = new QHBoxLayout(destino);
    drive_ = new QRadioButton(QStringLiteral("Drive :"), destino);
    drive_->setObjectName(QStringLiteral("RadioButton1"));
    pasta_ = new QLineEdit(destino);
    pasta_->setObjectName(QStringLiteral("Edit1"));
    auto* escolher = botaoNomeado(QStringLiteral("..."), QStringLiteral("BitBtn1"), destino);
    importar_ = new QRadioButton(QStringLiteral("Pasta Importar"), destino);
    importar_->setObjectName(QStringLiteral("RadioButton3"));
    ld->addWidget(drive_);
    ld->addWidget(pasta_, 1);
    ld->addWidget(escolher);
    ld->addWidget(importar_);
    layout->addWidget(destino);

    auto* andamento = new QHBoxLayout;
    item_ = new QLabel(this);
    item_->setObjectName(QStringLiteral("Label3"));
    progresso_ = new QProgressBar(this);
    progresso_->setObjectName(QStringLiteral("Gauge1"));
    andamento->addWidget(item_, 1);
    andamento->addWidget(progresso_, 1);
    layout->addLayout(andamento);

    auto* botoes = new QHBoxLayout;
    auto* gerar = botaoNomeado(QStringLiteral("Gerar"), QStringLiteral("SpeedButton5"), this);
    auto* selecionar = botaoNomeado(QStringLiteral("Selecionar"), QStringLiteral("SpeedButton1"), this);
    auto* sair = botaoNomeado(QStringLiteral("Sair"), QStringLiteral("BitBtn2"), this);
    for (QPushButton* b : {gerar, selecionar, sair})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    // FormShow
    drive_->setChecked(true);
    pasta_->setText(c.TerminalService ? c.CaminhoGeracao : pastaGeracaoInicial());
    soPrefeitura_ = orcamentoSoDaPrefeitura(c.UnidadeGestora, unidadesGestorasNoBanco(banco_), c.CompetenciaAtual);
    if (soPrefeitura_) {
        const auto& tabela = caixasOrcamento();
        for (std::size_t l = 0; l < tabela.size(); ++l)
            if (tabela[l].estrutura)
                caixas_[l]->setEnabled(false);
        ui().warning(kMsgOrcamentoSoPrefeitura, kCaptionSistema);
    }

    connect(diario_, &QCheckBox::toggled, this, [this] { CheckBox5Click(); });
    connect(escolher, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(selecionar, &QPushButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(gerar, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(sair, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmSagresOrcamento::montarArquivos(QVBoxLayout* layout)
{
    const ContextoTrabalho& c = ctx();
    auto* arquivos = new QGroupBox(QStringLiteral(" Arquivos "), this);
    auto* grade = new QGridLayout(arquivos);
    const auto& tabela = caixasOrcamento();
    for (std::size_t l = 0; l < tabela.size(); ++l) {
        const bool ploa = tabela[l].periodo == PeriodoNome::ProximoAno;
        auto* cx = new QCheckBox(ploa ? legendaPloa(c.CompetenciaAtual) : tabela[l].caixa, arquivos);
        cx->setObjectName(tabela[l].nomeObjeto);
        grade->addWidget(cx, int(l) / 2, int(l) % 2);
        caixas_.push_back(cx);
    }
    layout->addWidget(arquivos, 1);

    diario_ = new QCheckBox(QStringLiteral("SAGRES \"Diário\""), this);
    diario_->setObjectName(QStringLiteral("CheckBox5"));
    auto* competencia = new QGroupBox(QStringLiteral(" Competência "), this);
    auto* lc = new QHBoxLayout(competencia);
    auto* mes = new QLabel(c.CompetenciaAtual.left(2) + u'/' + c.CompetenciaAtual.mid(2, 4), competencia);
    mes->setObjectName(QStringLiteral("Label5"));
    lc->addWidget(mes);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(diario_);
    opcoes->addWidget(competencia);
    layout->addLayout(opcoes);
}

void TFrmSagresOrcamento::BitBtn1Click()
{
    drive_->setChecked(true);
    bool recusada = false;
    if (const auto escolhida = escolherPastaSagres(recusada))
        pasta_->setText(*escolhida);
    else if (recusada)
        close();
}

void TFrmSagresOrcamento::CheckBox5Click()
{
    // Only ticking it is a choice worth the warning.
    if (!diario_->isChecked())
        return;
    MarcasOrcamento m;
    for (const QCheckBox* cx : caixas_)
        m.push_back(cx->isChecked());
    marcarDiarioOrcamento(m);
    for (std::size_t l = 0; l < caixas_.size(); ++l)
        caixas_[l]->setChecked(m[l]);
    ui().warning(kMsgDiarioOrcamento, kCaptionSistema);
}

void TFrmSagresOrcamento::SpeedButton6Click()
{
    const MarcasOrcamento m = selecionarTodasOrcamento(soPrefeitura_);
    for (std::size_t l = 0; l < caixas_.size(); ++l)
        caixas_[l]->setChecked(m[l]);
}

void TFrmSagresOrcamento::SpeedButton5Click()
{
    const ContextoTrabalho& c = ctx();
    PedidoOrcamento p;
    p.pasta = pasta_->text();
    p.pastaCapturaSagres = c.PastaCapturaSagres;
    p.unidadeGestora = c.UnidadeGestora;
    p.competencia = c.CompetenciaAtual;
    p.pastaImportar = importar_->isChecked();
    int arquivos = 0;
    for (std::size_t l = 0; l < caixas_.size(); ++l)
        if (caixas_[l]->isChecked()) {
            p.marcadas.push_back(int(l));
            arquivos += int(caixasOrcamento()[l].arquivos.size());
        }
    if (const auto erro = conferirGeracaoSagres(p.competencia, pastaOrcamento(p), !p.marcadas.empty())) {
        ui().warning(*erro, kCaptionSistema);
        return;
    }
    progresso_->setValue(0);
    progresso_->setMaximum(std::max(arquivos, 1));
    AcompanhamentoOrcamento a;
    a.arquivo = [this](const QString& rotulo) {
        item_->setText(rotulo);
        progresso_->setValue(progresso_->value() + 1);
    };
    a.fim = [this](int linha) { caixas_[std::size_t(linha)]->setChecked(false); };
    const int versao = c.VersaoReceita.isEmpty() ? kVersaoReceitaPadrao : c.VersaoReceita.toInt();
    resultado_ = gerarOrcamentoSagres(p, versao, fabrica, a);
    item_->setText(kMsgOrganizandoArquivos);
    if (resultado_.ok())
        ui().warning(resultado_.mensagem(), kCaptionSistema); // the success too, as the window always said it
    else
        ui().error(resultado_.mensagem());
    item_->clear();
    progresso_->setValue(0);
}

} // namespace tavrin
