#include "planning/forms/TReceitaLOANovo.h"

#include "planning/forms/CodigoReceita.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditTexto.h"
#include "planning/AtualizacaoPPA.h"
#include "planning/ListasPlanejamento.h"
#include "planning/ReceitasPPA.h"
#include "planning/TdmCadastroPPA_LOA.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

TReceitaLOANovo::TReceitaLOANovo(QWidget* parent)
    : JanelaPlanejamento(
          QStringLiteral("TReceitaLOANovo"), QStringLiteral("Cadastro das Receitas LOA"),
          [](TdmCadastroPPA_LOA& dm) -> db::Dataset& { return dm.cdsConsultaLOAReceita; }, parent)
{
    plano_ = lerPlanoLOA(dm_->database());
    versoes_ = std::make_unique<VersoesPlanejamento>(plano_.anoLoa, true, true);
    paginas_->setTabText(0, QStringLiteral("Receitas"));
    auto* ano = new QLabel(QStringLiteral("Exercício: ") + plano_.anoLoa, lista_);
    ano->setObjectName(QStringLiteral("lbAnoLoa"));
    auto* consulta = new QGroupBox(QStringLiteral("Consultar"), lista_);
    auto* lc = new QHBoxLayout(consulta);
    porCodigo_ = new EditCodigo(10, consulta);
    porCodigo_->setObjectName(QStringLiteral("EditPorCodigo"));
    porDescricao_ = new EditTexto(EditTexto::Caixa::Maiuscula, consulta);
    porDescricao_->setMaxLength(50);
    porDescricao_->setObjectName(QStringLiteral("EditPorDescricao"));
    porFonte_ = new EditTexto(EditTexto::Caixa::Maiuscula, consulta);
    porFonte_->setObjectName(QStringLiteral("EditPorFonte"));
    aumento_ = new QLineEdit(QStringLiteral("0,00"), consulta);
    aumento_->setObjectName(QStringLiteral("EditAumento"));
    auto* conceder = new QPushButton(QStringLiteral("Conceder Aumento"), consulta);
    conceder->setObjectName(QStringLiteral("btnConcederAumento"));
    for (auto [rotulo, w] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"Código", porCodigo_},
                                                                 {"Descrição", porDescricao_},
                                                                 {"Fonte", porFonte_},
                                                                 {"Aumentar Receitas em:", aumento_}}) {
        lc->addWidget(new QLabel(QString::fromUtf8(rotulo), consulta));
        lc->addWidget(w);
    }
    lc->addWidget(new QLabel(QStringLiteral("%"), consulta));
    lc->addWidget(conceder);
    layoutLista_->insertWidget(0, consulta);
    layoutLista_->insertWidget(0, ano);
    auto* incluir = botao(botoesLista_, QStringLiteral("&Incluir"), QStringLiteral("btnIncluir"));
    auto* alterar = botao(botoesLista_, QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"));
    auto* excluir = botao(botoesLista_, QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"));
    auto* redistribuir =
        botao(botoesLista_, QStringLiteral("Alterar - Resdistribuindo Valores"), QStringLiteral("btnRedistribuir"));
    auto* atualizarPPA =
        botao(botoesLista_, QStringLiteral("Atualizar Receita do PPA conforme LOA"), QStringLiteral("btnAtualizarPPA"));
    auto* sair = botao(botoesLista_, QStringLiteral("&Sair"), QStringLiteral("btnSair"));
    redistribuir->setEnabled(plano_.anoLoa != QStringLiteral("2022"));

    auto* form = new QFormLayout;
    codigo_ = new EditCodigo(10, manutencao_);
    codigo_->setObjectName(QStringLiteral("EditCodigo"));
    tipo_ = new QComboBox(manutencao_);
    tipo_->setObjectName(QStringLiteral("RadioTipoLanc"));
    preencherTiposLancamento(tipo_);
    unidade_ = new EditCodigo(6, manutencao_);
    unidade_->setObjectName(QStringLiteral("EditUnidade"));
    fonte_ = new QLineEdit(manutencao_);
    fonte_->setMaxLength(3);
    fonte_->setObjectName(QStringLiteral("EditFonte"));
    referencia_ = new QLabel(QStringLiteral("Valor Inicial"), manutencao_);
    referencia_->setObjectName(QStringLiteral("lbValorPPA"));
    valor_ = new EditDinheiro(manutencao_);
    valor_->setObjectName(QStringLiteral("EditValor"));
    codigoReceita_ = new CodigoReceita(codigo_, dm_->database(), ctx().VersaoReceita, true, manutencao_);
    form->addRow(QStringLiteral("Código*"), codigoReceita_->linha());
    form->addRow(QStringLiteral("Tipo de Lançamento da Receita"), tipo_);
    form->addRow(QStringLiteral("Unidade Gestora*"), unidade_);
    form->addRow(QStringLiteral("Fonte de Recurso*"), fonte_);
    form->addRow(referencia_);
    form->addRow(QStringLiteral("Valor Previsto R$*"), valor_);
    layoutManutencao_->addLayout(form);
    layoutManutencao_->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), manutencao_));
    layoutManutencao_->addLayout(botoesManutencao_);
    auto* gravar = botao(botoesManutencao_, QStringLiteral("&Gravar"), QStringLiteral("btnGravar"));
    auto* sairManut = botao(botoesManutencao_, QStringLiteral("&Sair"), QStringLiteral("btnSairManutencao"));

    for (QLineEdit* e : {porCodigo_, porDescricao_, porFonte_})
        connect(e, &QLineEdit::textChanged, this, [this] { recarregar(); });
    connect(conceder, &QPushButton::clicked, this, [this] {
        concederAumento(dm_->database(), plano_, aumento_->text(), ctx().VersaoReceita);
        recarregar();
    });
    connect(atualizarPPA, &QPushButton::clicked, this, [this] {
        atualizarReceitasPPA(dm_->database(), plano_, ctx().VersaoReceita, ctx().CpfOperador);
        recarregar();
    });
    connect(incluir, &QPushButton::clicked, this, [this] { editar(ModoPrevisao::Inclusao); });
    connect(alterar, &QPushButton::clicked, this, [this] { editar(ModoPrevisao::Alteracao); });
    connect(redistribuir, &QPushButton::clicked, this, [this] { editar(ModoPrevisao::Redistribuicao); });
    connect(excluir, &QPushButton::clicked, this, [this] {
        const db::Dataset& l = dm_->cdsConsultaLOAReceita;
        if (l.isEmpty())
            return;
        excluirPrevisaoLOA(dm_->database(), plano_, previsaoAtual(l), contexto());
        recarregar();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(gravar, &QPushButton::clicked, this, [this] { this->gravar(); });
    paginaDeManutencao(manutencao_, sairManut, [this] {
        mostrarLista();
        recarregar();
    });
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (modo_ != ModoPrevisao::Inclusao || !codigo_->isEnabled())
            return;
        tipo_->setCurrentIndex(tipo_->findData(tipoLancPadrao(codigo_->text())));
        mostrarReferenciaPPA();
    });
    connect(tipo_, &QComboBox::activated, this, [this] {
        const int t = conferirTipoLanc(codigo_->text(), tipo_->currentData().toInt());
        tipo_->setCurrentIndex(tipo_->findData(t));
        mostrarReferenciaPPA();
    });
    connect(valor_, &QLineEdit::editingFinished, this, [this] {
        if (valor_->valorOuZero() < Currency()) {
            ui().error(kMsgValorMaiorQueZero);
            valor_->setFocus();
        }
    });
    recarregar();
    mostrarLista();
}

ContextoLOA TReceitaLOANovo::contexto() const
{
    return {ctx().CompetenciaAtual.mid(2, 4), ctx().VersaoReceita, ctx().VersaoFonte, ctx().CpfOperador};
}

void TReceitaLOANovo::recarregar()
{
    abrirListaReceitasLOA(dm_->cdsConsultaLOAReceita, plano_.anoLoa, ctx().VersaoReceita,
                          {porCodigo_->text(), porDescricao_->text(), porFonte_->text()});
}

void TReceitaLOANovo::mostrarReferenciaPPA()
{
    const Currency ref =
        valorReceitaPPA(dm_->database(), codigo_->text(), tipo_->currentData().toInt(), plano_.periodo);
    if (modo_ == ModoPrevisao::Inclusao)
        valor_->definirValor(ref);
    referencia_->setText(kRotuloValorPPA + ref.format());
}

void TReceitaLOANovo::editar(ModoPrevisao modo)
{
    const db::Dataset& l = dm_->cdsConsultaLOAReceita;
    original_.reset();
    if (modo != ModoPrevisao::Inclusao) {
        if (l.isEmpty())
            return;
        original_ = previsaoAtual(l);
    }
    modo_ = modo;
    bool todos = true;
    if (modo == ModoPrevisao::Inclusao) {
        codigo_->clear();
        unidade_->setText(ctx().UnidadeGestora);
        fonte_->clear();
        tipo_->setCurrentIndex(0);
        valor_->definirValor(Currency());
        referencia_->setText(kRotuloValorPPA + Currency().format());
    } else {
        codigo_->setText(original_->codigo);
        unidade_->setText(original_->undGestora);
        fonte_->setText(original_->fonte);
        tipo_->setCurrentIndex(tipo_->findData(original_->tipoLanc));
        if (modo == ModoPrevisao::Redistribuicao) {
            const auto total = totalParaRedistribuir(dm_->database(), plano_, *original_, contexto());
            if (!total)
                return;
            valor_->definirValor(*total);
            referencia_->setText(kRotuloTotalRedistribuir + total->format());
        } else {
            valor_->definirValor(original_->vlProposta);
            mostrarReferenciaPPA();
            todos = !previsaoCongelada(dm_->database(), plano_, *original_);
        }
    }
    const bool depois = plano_.anoLoa > contexto().anoExercicio;
    codigo_->setEnabled(todos && modo != ModoPrevisao::Redistribuicao);
    codigoReceita_->setEnabled(todos && modo != ModoPrevisao::Redistribuicao);
    tipo_->setEnabled(todos && modo != ModoPrevisao::Redistribuicao);
    unidade_->setEnabled(todos && (modo == ModoPrevisao::Inclusao || (modo == ModoPrevisao::Alteracao && depois)));
    fonte_->setEnabled(todos && (modo != ModoPrevisao::Alteracao || depois));
    valor_->setEnabled(todos);
    mostrarManutencao();
    if (codigo_->isEnabled())
        codigo_->setFocus();
}

void TReceitaLOANovo::gravar()
{
    if (!codigo_->isEnabled() && !valor_->isEnabled())
        return; // frozen
    const PrevisaoLOA p{codigo_->text().trimmed(), fonte_->text().trimmed(), unidade_->text().trimmed(),
                        tipo_->currentData().toInt(), valor_->valorConferido()};
    if (!gravarPrevisaoLOA(dm_->database(), plano_, p, modo_, contexto(), original_))
        return;
    mostrarLista();
    recarregar();
    dm_->cdsConsultaLOAReceita.locate(QStringLiteral("CODIGO"), {p.codigo});
}

void TReceitaLOANovo::done(int r)
{
    avisarReceitaSemFonte(dm_->database(), plano_.anoLoa);
    JanelaPlanejamento::done(r);
}

} // namespace tavrin
