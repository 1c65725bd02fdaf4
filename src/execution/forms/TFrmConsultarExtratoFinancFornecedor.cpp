#include "execution/forms/TFrmConsultarExtratoFinancFornecedor.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "execution/TQr_Emi_Rel_ExtraDespesaFornecedor.h"
#include "execution/TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado.h"
#include "execution/TQr_Emi_Rel_ExtraDespesaFornecedorRP.h"
#include "execution/TQr_Emi_Rel_ImpostosRecolhidos.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "shell/Selecao.h"
#include "shell/forms/TFrmSelecaoCampo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QPushButton* botaoExtrato(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QGroupBox* caixaGrade(const QString& titulo, db::Dataset& ds, const char* nome, QWidget* pai)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QVBoxLayout(g);
    auto* grade = new GradeDataset(ds, g);
    grade->setObjectName(QString::fromLatin1(nome));
    l->addWidget(grade);
    return g;
}

} // namespace

TFrmConsultarExtratoFinancFornecedor::TFrmConsultarExtratoFinancFornecedor(bool restosAPagar, QWidget* parent)
    : JanelaModal(parent),
      restos_(restosAPagar),
      credores_(QStringLiteral("cdsTBFornecAux")),
      empenhos_(restosAPagar ? QStringLiteral("cdsExibirEmpRP") : QStringLiteral("cdsExibirEmp")),
      liquidacoes_(QStringLiteral("cdsExibirLiq")),
      retencoes_(QStringLiteral("cdsExibirCaixaRec")),
      pagamentos_(QStringLiteral("cdsExibirCaixaDesp"))
{
    setObjectName(QStringLiteral("TFrmConsultarExtratoFinancFornecedor"));
    setWindowTitle(QStringLiteral("Extrato Financeiro do Fornecedor"));
    emitir = [this](report::Report& r) { report::showPreview(report::preparerOf(r), {}, this); };
    escolherFiltro = [this]() -> std::optional<FiltroExtrato> {
        TFrmSelecaoCampo janela(this);
        if (janela.exibir() != QDialog::Accepted)
            return std::nullopt;
        return filtroDaSelecao(janela.campos()->indice(), janela.codigo()->text());
    };
    ctx().FiltroCamposSelecionados.clear();
    prepararCredoresExtrato(credores_);
    carregarFornecedores(credores_, BancoAno(), FiltroSelecaoFornecedor::Todos, {});

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* pesquisa = new QGroupBox(QStringLiteral("Pesquisar por Fornecedor"), this);
    auto* lp = new QGridLayout(pesquisa);
    porCnpj_ = new EditMascara(kMascaraCnpj, pesquisa, u'_');
    porCnpj_->setObjectName(QStringLiteral("EditCnpj"));
    porCpf_ = new EditMascara(kMascaraCpf, pesquisa, u'_');
    porCpf_->setObjectName(QStringLiteral("EditCpf"));
    porNome_ = new QLineEdit(pesquisa);
    porNome_->setObjectName(QStringLiteral("EditNome"));
    lp->addWidget(new QLabel(QStringLiteral("Por C.N.P.J"), pesquisa), 0, 0);
    lp->addWidget(porCnpj_, 0, 1);
    lp->addWidget(new QLabel(QStringLiteral("Por C.P.F"), pesquisa), 0, 2);
    lp->addWidget(porCpf_, 0, 3);
    lp->addWidget(new QLabel(QStringLiteral("Por Nome: "), pesquisa), 1, 0);
    lp->addWidget(porNome_, 1, 1, 1, 3);
    auto* gradeCredores = new GradeDataset(credores_, pesquisa);
    gradeCredores->setObjectName(QStringLiteral("DBGridFornecedores"));
    lp->addWidget(gradeCredores, 2, 0, 1, 4);
    topo->addWidget(pesquisa, 2);
    auto* lado = new QVBoxLayout;
    auto* todos = botaoExtrato(QStringLiteral("Exibir &Todos"), "btnExibirTodos", this);
    auto* selecionar = botaoExtrato(QStringLiteral("Selecionar o &Fornecedor"), "btnSelecionar", this);
    auto* filtro = botaoExtrato(QStringLiteral("Filtro"), "btnFiltro", this);
    inicio_ = new QDateEdit(this);
    inicio_->setObjectName(QStringLiteral("DataInicial"));
    fim_ = new QDateEdit(this);
    fim_->setObjectName(QStringLiteral("DataFinal"));
    const int ano = ctx().CompetenciaAtual.mid(2, 4).toInt();
    inicio_->setDate(QDate(ano, 1, 1));
    fim_->setDate(QDate(ano, 12, 31));
    // Over restos a pagar the whole year is used.
    inicio_->setEnabled(!restos_);
    fim_->setEnabled(!restos_);
    todosGrupos_ = new QCheckBox(QStringLiteral("Todos os Grup. Trab."), this);
    todosGrupos_->setObjectName(QStringLiteral("cbTodosGrupos"));
    comHistorico_ = new QCheckBox(QStringLiteral("Imprimir Extrato Financeiro com Histórico"), this);
    comHistorico_->setObjectName(QStringLiteral("cbHistorico"));
    nomeSelecionado_ = new QLabel(this);
    nomeSelecionado_->setObjectName(QStringLiteral("lbNome"));
    documentoSelecionado_ = new QLabel(this);
    documentoSelecionado_->setObjectName(QStringLiteral("lbDocumento"));
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Intervalo de Data:"), this));
    periodo->addWidget(inicio_);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(fim_);
    for (QWidget* w : std::initializer_list<QWidget*>{todos, selecionar, filtro, nomeSelecionado_,
                                                      documentoSelecionado_, todosGrupos_, comHistorico_})
        lado->addWidget(w);
    lado->addLayout(periodo);
    topo->addLayout(lado, 1);
    layout->addLayout(topo);

    auto* grades = new QGridLayout;
    grades->addWidget(caixaGrade(restos_ ? QStringLiteral("Despesas Empenhadas (Restos a Pagar)")
                                         : QStringLiteral("Despesas Empenhadas"),
                                 empenhos_, "DBGridEmpenhos", this),
                      0, 0);
    grades->addWidget(caixaGrade(QStringLiteral("Despesas Liquidadas"), liquidacoes_, "DBGridLiquidacoes", this), 0, 1);
    grades->addWidget(caixaGrade(QStringLiteral("Impostos Retidos"), retencoes_, "DBGridRetencoes", this), 1, 0);
    grades->addWidget(
        caixaGrade(restos_ ? QStringLiteral("Despesas Pagas (Restos a Pagar) ") : QStringLiteral("Despesas Pagas "),
                   pagamentos_, "DBGridPagamentos", this),
        1, 1);
    layout->addLayout(grades, 1);

    auto* rodape = new QHBoxLayout;
    auto total = [&](const char* rotulo, const char* nome) {
        rodape->addWidget(new QLabel(QString::fromUtf8(rotulo), this));
        auto* l = new QLabel(Currency().format(), this);
        l->setObjectName(QString::fromLatin1(nome));
        rodape->addWidget(l);
        return l;
    };
    totalEmpenhado_ = total("Total Empenhado", "lbTotalEmpenhado");
    totalLiquidado_ = total("Total Liquidado", "lbTotalLiquidado");
    totalPago_ = total("Total Pago", "lbTotalPago");
    aPagar_ = total("Valor a Pagar", "lbValorAPagar");
    layout->addLayout(rodape);
    auto* botoes = new QHBoxLayout;
    extrato_ = botaoExtrato(QStringLiteral("&Extrato Financeiro"), "btnExtrato", this);
    impostos_ = botaoExtrato(QStringLiteral("&Impostos Recolhidos"), "btnImpostos", this);
    detalhado_ = botaoExtrato(QStringLiteral("&Extrato Fin. D.O. - Detalhado"), "btnDetalhado", this);
    auto* sair = botaoExtrato(QStringLiteral("&Sair"), "btnSair", this);
    for (QPushButton* b : {extrato_, impostos_, detalhado_})
        b->setEnabled(false);
    for (QPushButton* b : {extrato_, impostos_, detalhado_, sair})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    resize(1100, 720);

    auto buscar = [this](FiltroSelecaoFornecedor f, QLineEdit* origem) {
        carregarFornecedores(credores_, BancoAno(), f,
                             f == FiltroSelecaoFornecedor::Nome ? origem->text().toUpper()
                                                                : SomenteDigitos(origem->text()));
        ajustarColunas();
    };
    connect(porCnpj_, &QLineEdit::textEdited, this, [=] { buscar(FiltroSelecaoFornecedor::Cnpj, porCnpj_); });
    connect(porCpf_, &QLineEdit::textEdited, this, [=] { buscar(FiltroSelecaoFornecedor::Cpf, porCpf_); });
    connect(porNome_, &QLineEdit::textEdited, this, [=] { buscar(FiltroSelecaoFornecedor::Nome, porNome_); });
    connect(todos, &QPushButton::clicked, this, [this] {
        for (QLineEdit* e : {porCnpj_, porCpf_, porNome_})
            e->clear();
        carregarFornecedores(credores_, BancoAno(), FiltroSelecaoFornecedor::Todos, {});
        ajustarColunas();
    });
    connect(selecionar, &QPushButton::clicked, this, &TFrmConsultarExtratoFinancFornecedor::selecionarFornecedor);
    connect(filtro, &QPushButton::clicked, this, [this] {
        filtro_ = escolherFiltro();
        if (!fornecedor_.isEmpty())
            montarExtrato();
    });
    connect(extrato_, &QPushButton::clicked, this, &TFrmConsultarExtratoFinancFornecedor::imprimirExtrato);
    connect(impostos_, &QPushButton::clicked, this, &TFrmConsultarExtratoFinancFornecedor::imprimirImpostos);
    connect(detalhado_, &QPushButton::clicked, this, &TFrmConsultarExtratoFinancFornecedor::imprimirDetalhado);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    ajustarColunas();
}

ParametrosExtrato TFrmConsultarExtratoFinancFornecedor::parametros() const
{
    ParametrosExtrato p;
    p.fornecedor = fornecedor_;
    p.inicio = inicio_->date();
    p.fim = fim_->date();
    p.restosAPagar = restos_;
    p.todosGrupos = todosGrupos_->isChecked();
    p.grupoTrabalho = ctx().GrupoTrabalho;
    p.filtro = filtro_;
    return p;
}

void TFrmConsultarExtratoFinancFornecedor::selecionarFornecedor()
{
    if (credores_.recordCount() == 0)
        return;
    fornecedor_ = credores_.value(QStringLiteral("CPFCNPJ")).asString().trimmed();
    nome_ = credores_.value(QStringLiteral("NOME")).asString().trimmed();
    nomeSelecionado_->setText(nome_);
    documentoSelecionado_->setText(
        documentoCredor(fornecedor_, credores_.value(QStringLiteral("TIPOCREDOR")).asString()));
    montarExtrato();
    for (QPushButton* b : {extrato_, impostos_, detalhado_})
        b->setEnabled(true);
}

void TFrmConsultarExtratoFinancFornecedor::montarExtrato()
{
    const ParametrosExtrato p = parametros();
    const std::pair<db::Dataset*, ListaExtrato> listas[] = {{&empenhos_, ListaExtrato::Empenhos},
                                                            {&liquidacoes_, ListaExtrato::Liquidacoes},
                                                            {&retencoes_, ListaExtrato::Retencoes},
                                                            {&pagamentos_, ListaExtrato::Pagamentos}};
    for (const auto& [ds, lista] : listas)
        carregarListaExtrato(*ds, BancoAno(), p, lista);
    ajustarColunas();
    const TotaisExtrato t = totaisExtratoFornecedor(BancoAno(), p);
    totalEmpenhado_->setText(t.empenhado.format());
    totalLiquidado_->setText(t.liquidado.format());
    totalPago_->setText(t.pago.format());
    aPagar_->setText(t.aPagar().format());
}

void TFrmConsultarExtratoFinancFornecedor::ajustarColunas()
{
    for (GradeDataset* g : findChildren<GradeDataset*>()) {
        // A long history stays readable without pushing the other columns away.
        g->horizontalHeader()->setMaximumSectionSize(360);
        g->resizeColumnsToContents();
    }
}

QString TFrmConsultarExtratoFinancFornecedor::textoTotal(const char* nome) const
{
    const QString n = QString::fromUtf8(nome);
    if (n == u"Total Empenhado")
        return totalEmpenhado_->text();
    if (n == u"Total Liquidado")
        return totalLiquidado_->text();
    if (n == u"Total Pago")
        return totalPago_->text();
    return aPagar_->text();
}

void TFrmConsultarExtratoFinancFornecedor::imprimirExtrato()
{
    const ParametrosExtrato p = parametros();
    const QString favorecido = linhaFavorecido(nome_, fornecedor_);
    auto linhas = linhasExtrato(BancoAno(), p, ListaExtrato::Empenhos);
    hide();
    if (linhas->rowCount() == 0) {
        report::TQr_Emi_SemMovimentacao vazio(
            restos_ ? QStringLiteral("Extrato das Despesas Inscritas em Restos a Pagar")
                    : QStringLiteral("Extrato das Despesas Empenhadas - Período: ") + report::dataCurta(p.inicio) +
                          QStringLiteral(" até ") + report::dataCurta(p.fim),
            favorecido);
        emitir(vazio);
    } else if (restos_) {
        TQr_Emi_Rel_ExtraDespesaFornecedorRP rel(favorecido, comHistorico_->isChecked());
        rel.setRows(linhas);
        emitir(rel);
    } else {
        TQr_Emi_Rel_ExtraDespesaFornecedor rel(p.inicio, p.fim, favorecido, comHistorico_->isChecked());
        rel.setRows(linhas);
        emitir(rel);
    }
    show();
}

void TFrmConsultarExtratoFinancFornecedor::imprimirImpostos()
{
    const QString favorecido = linhaFavorecido(nome_, fornecedor_);
    auto linhas = consultaImpostosRecolhidos(BancoAno(), fornecedor_, todosGrupos_->isChecked(), ctx().GrupoTrabalho);
    hide();
    if (linhas->rowCount() == 0) {
        report::TQr_Emi_SemMovimentacao vazio(QStringLiteral("IMPOSTOS RECOLHIDOS"), favorecido);
        emitir(vazio);
    } else {
        // One creditor: its page, its "Total Recolhido" and the signature line.
        TQr_Emi_Rel_ImpostosRecolhidos rel(true);
        rel.frame.dados.tituloRelatorio = QStringLiteral("IMPOSTOS RECOLHIDOS");
        rel.setRows(linhas);
        emitir(rel);
    }
    show();
}

void TFrmConsultarExtratoFinancFornecedor::imprimirDetalhado()
{
    const ParametrosExtrato p = parametros();
    const QString favorecido = linhaFavorecido(nome_, fornecedor_);
    auto linhas = linhasExtrato(BancoAno(), p, ListaExtrato::Detalhado);
    hide();
    if (linhas->rowCount() == 0) {
        report::TQr_Emi_SemMovimentacao vazio(QStringLiteral("Extrato das Despesas Empenhadas e Pagas - Detalhado"),
                                              favorecido);
        emitir(vazio);
    } else {
        // Without the history option the title is the same: it names the statement either way.
        TQr_Emi_Rel_ExtraDespesaFornecedorPagamentoDetalhado rel(
            restos_ ? QStringLiteral("Extrato das Despesas de Restos a Pagar por Fornecedor - Detalhado")
                    : QStringLiteral("Extrato das Despesas Empenhadas por Fornecedor - Detalhado"),
            p.inicio, p.fim, favorecido, restos_, comHistorico_->isChecked());
        rel.setRows(linhas);
        emitir(rel);
    }
    show();
}

} // namespace tavrin
