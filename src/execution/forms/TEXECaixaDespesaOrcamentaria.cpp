/*
 * Pays a commitment by instalments, or reverses a paid one, and lists the current period's
 * entries. estorno_ is fixed at construction and tells paying from reversing; modo_ then steers
 * the handlers: 0 is the list, 1 a new entry, 2 the altering of a stored one. In mode 1, leaving
 * the number loads situacao_, on which later field handlers rely for balances and sources.
 * gravar() lays the widgets' contents over atual_ and hands the result to gravacao_; without a
 * code in return, the entry stays open. A save or a cancel goes back to mode 0 and the list.
 */
#include "execution/forms/TEXECaixaDespesaOrcamentaria.h"

#include "core/Mensagens.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "execution/TelaExecucao.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/Mascaras.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/GradeCampos.h"
#include "shell/ConsultasSaldo.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmPesquisaGeral.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QString zeros(qint64 n, int largura)
{
    return CompletarZeros(n, largura);
}

// Names the widget and returns it with its own type, so that it can be created, named and stored
// in one expression.
template <class W>
W* nomeado(W* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// An empty field gives nullopt, kept apart from a typed 0: the first goes into the payment as an
// absent percentage, the second as a percentage of zero.
std::optional<Currency> percentual(const QLineEdit* e)
{
    if (e->text().trimmed().isEmpty())
        return std::nullopt;
    return Currency::parse(e->text().trimmed());
}

} // namespace

// gravacao_ is built on banco_, so banco_ has to be declared before it in the class: members are
// initialised in declaration order, not in the order written here. estorno_ is read once, so a
// later change of TipoLancamentoExecucao does not switch an open window between paying and
// reversing.
TEXECaixaDespesaOrcamentaria::TEXECaixaDespesaOrcamentaria(QWidget* parent)
    : JanelaModal(parent),
      banco_(BancoAno()),
      gravacao_(banco_),
      estorno_(valoresExecucao().TipoLancamentoExecucao == QLatin1String("2"))
{
    setObjectName(QStringLiteral("TEXECaixaDespesaOrcamentaria"));
    setWindowTitle(QStringLiteral("Despesas Orçamentária"));
    // The print dialog with the payment's guide (kind 6); its revenue guides
    // list the payment's code, which its retention rows share.
    imprimir = [this](int codigo) {
        PedidoDocumento pedido;
        pedido.tipo = 6;
        pedido.codigo = codigo;
        pedido.movimentos = {codigo};
        abrirDocumentoExecucao(QStringLiteral("TFrmPrepararImpressao"), pedido, this);
    };
    // Handed to gravacao_.gravar() as the way to ask for the retentions. It reads the entry from
    // the widgets again for the grid's heading values. Leaving the grid without accepting gives
    // nullopt, which the caller can tell from an accepted grid without rows.
    grade = [this](std::vector<LinhaRetencao> linhas) -> std::optional<std::vector<LinhaRetencao>> {
        const Pagamento p = lerEntrada();
        TFormStringGrid g(zeros(p.NEMP, 7), zeros(p.PARCELA, 2), p.VL_EMP, p.VALOR, std::move(linhas), this);
        if (g.exibir() != QDialog::Accepted)
            return std::nullopt;
        return g.resultado();
    };

    auto* v = new QVBoxLayout(this);
    auto* titulo = nomeado(new QLabel(estorno_ ? QStringLiteral("Estorno de Pagamento do Empenho")
                                               : QStringLiteral("Pagamento de Empenho"),
                                      this),
                           "lblTitulo");
    titulo->setStyleSheet(estorno_ ? QStringLiteral("color: red; font-weight: bold")
                                   : QStringLiteral("color: navy; font-weight: bold"));
    v->addWidget(titulo);
    if (estorno_) {
        auto* aviso = new QLabel(QStringLiteral("Estorno de Despesas"), this);
        aviso->setStyleSheet(QStringLiteral("color: red"));
        v->addWidget(aviso);
    }
    paginas_ = nomeado(new QTabWidget(this), "PageControl1");
    lista_ = new QWidget(paginas_);
    entrada_ = new QWidget(paginas_);
    // Both pages must be complete before the reload further down, which reads the filter boxes,
    // and before incluir(), which clears the entry fields.
    montarLista(lista_);
    montarEntrada(entrada_);
    v->addWidget(paginas_);
    paginas_->addTab(lista_, QStringLiteral("Financeiro"));
    // The entry page joins the tabs only while a payment is typed; until then
    // it is not painted over the list.
    entrada_->hide();
    resize(900, 600); // as the other cash windows

    // With 0 here the window still opens and lists, but incluir() and alterar() return at once.
    contaEmpenhosAPagar_ = gravacao_.contaEmpenhosAPagar();
    if (contaEmpenhosAPagar_ == 0)
        ui().error(kMsgSemContaEmpenhosAPagar, kCaptionAtencao);
    recarregarLista();

    if (valoresExecucao().PagamentoImediato) {
        // Pays the commitment just saved by the commitment form.
        incluir();
        // incluir() leaves modo_ at 0 when the account is missing, so the number is filled in only
        // if the entry really opened. setText() does not emit editingFinished, hence the direct
        // call of the handler.
        if (modo_ == 1) {
            numero_->setText(QString::number(ctx().NumeroEmpenhoSelecionado));
            aoSairDoNumero();
        }
    }
}

void TEXECaixaDespesaOrcamentaria::montarLista(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    auto* busca = new QGroupBox(QStringLiteral("Consultas"), pagina);
    auto* gb = new QGridLayout(busca);
    // Puts a caption in row 0 and its box in row 1 of the same column; the search button takes the
    // column after the last box.
    auto caixa = [&](const char* rotulo, const char* nome, int coluna) {
        gb->addWidget(new QLabel(QString::fromUtf8(rotulo), busca), 0, coluna);
        auto* e = nomeado(new QLineEdit(busca), nome);
        gb->addWidget(e, 1, coluna);
        return e;
    };
    buscaEmpenho_ = caixa("Nº Empenho", "edtBuscaEmpenho", 0);
    buscaEmpenho_->setMaxLength(7);
    buscaConta_ = caixa("Conta", "edtBuscaConta", 1);
    buscaConta_->setMaxLength(4);
    buscaCheque_ = caixa("Cheque", "edtBuscaCheque", 2);
    buscaDebito_ = caixa("Deb. Aut.", "edtBuscaDebito", 3);
    buscaNota_ = caixa("Nota Fiscal", "edtBuscaNota", 4);
    buscaControle_ = caixa("Controle", "edtBuscaControle", 5);
    auto* pesquisar = nomeado(new QPushButton(QStringLiteral("Pesquisar"), busca), "btnPesquisar");
    gb->addWidget(pesquisar, 1, 6);
    v->addWidget(busca);

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral(" Ordenar por... "), pagina));
    ordem_ = nomeado(new QComboBox(pagina), "cbOrdem");
    ordem_->addItems(
        {QStringLiteral("Data"), QStringLiteral("Código"), QStringLiteral("Fornecedor"), QStringLiteral("Valor")});
    filtros->addWidget(ordem_);
    // Shown but disabled: recarregarLista() takes the kind of entry from estorno_, not from this
    // box.
    auto* status = nomeado(new QComboBox(pagina), "cbStatus");
    status->addItems({QStringLiteral("Todos os Lançamentos"), QStringLiteral("Despesa"), QStringLiteral("Estorno")});
    status->setEnabled(false);
    filtros->addWidget(status);
    filtros->addStretch();
    v->addLayout(filtros);
    // The creditor filter on a row of its own, each box as wide as what it takes.
    auto* fornecedor = new QHBoxLayout;
    fornecedor->addWidget(new QLabel(QStringLiteral(" Filtrar por Fornecedor "), pagina));
    fornecedor->addWidget(new QLabel(QStringLiteral("Nome"), pagina));
    filtroNome_ = nomeado(new QLineEdit(pagina), "edtFiltroNome");
    filtroNome_->setMaxLength(50);
    ajustarLargura(filtroNome_);
    fornecedor->addWidget(filtroNome_, 1);
    filtroCpf_ = new QRadioButton(QStringLiteral("CPF"), pagina);
    filtroCnpj_ = new QRadioButton(QStringLiteral("CNPJ"), pagina);
    // Checked before its signal is connected below, and in step with the CNPJ mask that
    // filtroDocumento_ starts with.
    filtroCnpj_->setChecked(true);
    fornecedor->addWidget(filtroCpf_);
    fornecedor->addWidget(filtroCnpj_);
    filtroDocumento_ = nomeado(new EditMascara(kMascaraCnpj, pagina, u'_'), "edtFiltroDocumento");
    ajustarLargura(filtroDocumento_); // the CNPJ, the longer of the two masks
    fornecedor->addWidget(filtroDocumento_);
    fornecedor->addStretch();
    v->addLayout(fornecedor);

    // The nine columns follow the order of `textos` in recarregarLista(); a new column needs its
    // heading here, its value there and a higher limit in the loop that fills the cells.
    grade_ = nomeado(new QTableWidget(0, 9, pagina), "DBGrid1");
    grade_->setHorizontalHeaderLabels({QStringLiteral("Controle"), QStringLiteral("Data"), QStringLiteral("Empenho"),
                                       QStringLiteral("Parcela"), QStringLiteral("Fornecedor"),
                                       QStringLiteral("Valor Bruto"), QStringLiteral("Valor"), QStringLiteral("Conta"),
                                       QStringLiteral("Histórico")});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // idSelecionado() and the print button work on the one current row, so a wider selection would
    // have no effect on them.
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setAlternatingRowColors(true);
    grade_->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(grade_);

    auto* botoes = new QHBoxLayout;
    incluir_ = nomeado(new QPushButton(QStringLiteral("&Incluir"), pagina), "btnIncluir");
    alterar_ = nomeado(new QPushButton(QStringLiteral("&Alterar"), pagina), "btnAlterar");
    excluir_ = nomeado(new QPushButton(QStringLiteral("&Excluir"), pagina), "btnExcluir");
    auto* imprimirBotao = nomeado(new QPushButton(QStringLiteral("Imprimir"), pagina), "btnImprimir");
    auto* extrato = nomeado(new QPushButton(QStringLiteral("Extrato Bancário"), pagina), "SpeedButton3");
    auto* sair = nomeado(new QPushButton(QStringLiteral("&Sair"), pagina), "btnSair");
    for (QPushButton* b : {incluir_, alterar_, excluir_, imprimirBotao, extrato, sair})
        botoes->addWidget(b);
    v->addLayout(botoes);

    connect(incluir_, &QPushButton::clicked, this, &TEXECaixaDespesaOrcamentaria::incluir);
    connect(alterar_, &QPushButton::clicked, this, &TEXECaixaDespesaOrcamentaria::alterar);
    connect(excluir_, &QPushButton::clicked, this, &TEXECaixaDespesaOrcamentaria::excluir);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // The statement of the current month, through the treasury forms' hook.
    connect(extrato, &QPushButton::clicked, this, [this] {
        const auto pedido = perguntarExtrato(banco_);
        // A cancelled question or a hook that is not filled ends here, before the window is
        // hidden.
        if (!pedido || !extratoCaixa())
            return;
        hide();
        extratoCaixa()(*pedido);
        show();
        activateWindow();
    });
    connect(imprimirBotao, &QPushButton::clicked, this, [this] {
        const int linha = grade_->currentRow();
        if (linha < 0 || !grade_->item(linha, 0))
            return;
        hide();
        // The code is read back from the text of column 0, so that column has to stay a plain
        // number. Leading zeros do no harm: toInt() reads 000123 as 123.
        imprimir(grade_->item(linha, 0)->text().toInt());
        show();
    });
    connect(pesquisar, &QPushButton::clicked, this, &TEXECaixaDespesaOrcamentaria::recarregarLista);
    // Connected after the box is filled: addItems() moves its index from -1 to 0, and an earlier
    // connection would run the reload before the grid exists.
    connect(ordem_, &QComboBox::currentIndexChanged, this, &TEXECaixaDespesaOrcamentaria::recarregarLista);
    connect(filtroNome_, &QLineEdit::textChanged, this, &TEXECaixaDespesaOrcamentaria::recarregarLista);
    connect(filtroDocumento_, &QLineEdit::textChanged, this, &TEXECaixaDespesaOrcamentaria::recarregarLista);
    // One signal is enough for the two buttons, since they exclude each other: `cpf` false means
    // that CNPJ is checked.
    connect(filtroCpf_, &QRadioButton::toggled, this,
            [this](bool cpf) { filtroDocumento_->trocarMascara(cpf ? kMascaraCpf : kMascaraCnpj); });
}

void TEXECaixaDespesaOrcamentaria::montarEntrada(QWidget* pagina)
{
    // The fields scroll; "&Gravar" and "&Cancelar" stay in view.
    auto* raiz = new QVBoxLayout(pagina);
    auto* corpo = new QWidget;
    auto* v = new QVBoxLayout(corpo);
    v->setContentsMargins(0, 0, 0, 0);
    auto* f = new QGridLayout;
    // The helpers below share `linha` by reference: a row is filled by several calls and closed
    // with ++linha. Without that step the next fields would land in the same cells.
    int linha = 0;
    auto rotulo = [&](const char* texto, int coluna = 0) {
        f->addWidget(new QLabel(QString::fromUtf8(texto), pagina), linha, coluna);
    };
    auto edit = [&](const char* nome, int coluna = 1) {
        auto* e = nomeado(new QLineEdit(pagina), nome);
        f->addWidget(e, linha, coluna);
        return e;
    };
    rotulo("Número");
    numero_ = edit("edtNumero");
    numero_->setMaxLength(7);
    rotulo("Parcela", 2);
    parcela_ = edit("edtParcela", 3);
    parcela_->setMaxLength(2);
    ++linha;
    rotulo("Contribuinte*");
    contribuinte_ = nomeado(new QLabel(pagina), "lblContribuinte");
    f->addWidget(contribuinte_, linha, 1, 1, 3);
    ++linha;
    rotulo("Conta*");
    conta_ = edit("edtConta");
    contas_ = nomeado(new QComboBox(pagina), "cbConta");
    // The empty first item, with data 0, stands for no account. The handlers fall back to it when
    // a code is not in the list.
    contas_->addItem(QString(), 0);
    for (const auto& c : contasBancariasPagamento(banco_, ctx().GrupoTrabalho))
        contas_->addItem(c.descricao, c.codigo);
    f->addWidget(contas_, linha, 2, 1, 2);
    ++linha;
    rotulo("FT Recurso*");
    fonte_ = edit("edtFonte");
    fonte_->setMaxLength(3);
    fontes_ = nomeado(new QComboBox(pagina), "cbFonte");
    f->addWidget(fontes_, linha, 2);
    rotulo("Detalhe FT*", 3);
    ++linha;
    detalhe_ = nomeado(new QComboBox(pagina), "cbDetalhe");
    // The texts depend on the year. preencher() finds an item by the stored code at the start of
    // its text, and lerEntrada() turns the index back into a code for the same year, so the items
    // must keep this order.
    detalhe_->addItems(textosDetalheFonte(exercicio()));
    f->addWidget(detalhe_, linha, 0, 1, 4);
    ++linha;
    rotulo("Valor Bruto R$*");
    bruto_ = nomeado(new EditDinheiro(pagina), "edtBruto");
    f->addWidget(bruto_, linha, 1);
    rotulo("Valor Liquido R$*", 2);
    liquido_ = nomeado(new EditDinheiro(pagina), "edtLiquido");
    f->addWidget(liquido_, linha, 3);
    ++linha;
    auto* dicaRetencoes = nomeado(new QLabel(kDicaGradeRetencoes, pagina), "lblDicaRetencoes");
    dicaRetencoes->setWordWrap(true);
    liquido_->setToolTip(kDicaGradeRetencoes);
    f->addWidget(dicaRetencoes, linha, 0, 1, 4);
    ++linha;
    rotulo("Data*");
    data_ = nomeado(new EditMascara(kMascaraData, pagina), "edtData");
    f->addWidget(data_, linha, 1);
    rotulo("Deb. Automatico*", 2);
    debito_ = edit("edtDebito", 3);
    debito_->setMaxLength(11);
    ++linha;
    rotulo("Cheque*");
    cheque_ = edit("edtCheque");
    cheque_->setMaxLength(6);
    rotulo("Documento", 2);
    documento_ = edit("edtDocumento", 3);
    documento_->setMaxLength(40);
    ++linha;
    rotulo("Número NF");
    numeroNF_ = nomeado(new QLabel(pagina), "lblNumeroNF");
    f->addWidget(numeroNF_, linha, 1);
    rotulo("Série da NF", 2);
    serieNF_ = nomeado(new QLabel(pagina), "lblSerieNF");
    f->addWidget(serieNF_, linha, 3);
    ++linha;
    rotulo("Data da NF");
    dataNF_ = nomeado(new QLabel(pagina), "lblDataNF");
    f->addWidget(dataNF_, linha, 1);
    rotulo("Complemento", 2);
    complemento_ = edit("edtComplemento", 3);
    complemento_->setMaxLength(50);
    ++linha;
    rotulo("Histórico*");
    historico_ = nomeado(new QPlainTextEdit(pagina), "memHistorico");
    f->addWidget(historico_, linha, 1, 1, 2);
    auto* trazer =
        nomeado(new QPushButton(QStringLiteral("Trazer \nHistórico\n do \nEmpenho"), pagina), "btnTrazerHistorico");
    f->addWidget(trazer, linha, 3);
    ++linha;
    auto* origem = new QGroupBox(QStringLiteral("Origem do Lançamento*"), pagina);
    auto* og = new QHBoxLayout(origem);
    original_ = nomeado(new QRadioButton(QStringLiteral("1 - Original"), origem), "rbOriginal");
    retificacao_ = nomeado(new QRadioButton(QStringLiteral("2 - Retificação"), origem), "rbRetificacao");
    original_->setChecked(true);
    og->addWidget(original_);
    og->addWidget(retificacao_);
    f->addWidget(origem, linha, 0, 1, 2);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo da Fonte de Recurso"), pagina);
    auto* tg = new QHBoxLayout(tipo);
    tipoFonte_ = nomeado(new QComboBox(tipo), "cbTipoFonte");
    // The index plus one is what lerEntrada() stores in FT_EXERCICIO: the first item saves 1, the
    // second 2. The user cannot change it; limparEntrada() and preencher() set it.
    tipoFonte_->addItems({QStringLiteral("Recursos do Exercício"), QStringLiteral("Recursos do Exercício Anterior")});
    tipoFonte_->setEnabled(false);
    tg->addWidget(tipoFonte_);
    f->addWidget(tipo, linha, 2, 1, 2);
    // Joining the grid to the layout of `corpo` also moves the field widgets from `pagina` to
    // `corpo`, so that they scroll with it.
    v->addLayout(f);

    sefip_ = nomeado(new QGroupBox(QStringLiteral("Base de Cálculo SEFIP "), pagina), "gbSefip");
    auto* sg = new QGridLayout(sefip_);
    // Returns the percentage's edit and sets the label of its amount through the reference
    // `valor`, so one call fills two members.
    auto percentualSefip = [&](const char* texto, const char* nome, int coluna, QLabel*& valor) {
        sg->addWidget(new QLabel(QString::fromUtf8(texto), sefip_), 0, coluna);
        auto* e = nomeado(new QLineEdit(sefip_), nome);
        sg->addWidget(e, 1, coluna);
        valor = new QLabel(QStringLiteral("0,00"), sefip_);
        // Three amounts of one box: each caption names its contribution.
        sg->addWidget(new QLabel(QStringLiteral("Valor ") + QString::fromUtf8(texto) + QStringLiteral(" R$"), sefip_),
                      2, coluna);
        sg->addWidget(valor, 3, coluna);
        connect(e, &QLineEdit::editingFinished, this, &TEXECaixaDespesaOrcamentaria::atualizarBasesSefip);
        return e;
    };
    inss_ = percentualSefip("INSS", "edtINSS", 0, valorInss_);
    irrf_ = percentualSefip("IRRF", "edtIRRF", 1, valorIrrf_);
    rpps_ = percentualSefip("Prev.Propria", "edtRPPS", 2, valorRpps_);
    v->addWidget(sefip_);

    auto* info = new QGroupBox(QStringLiteral("Informação do Empenho até a Competência"), pagina);
    auto* ig = new QFormLayout(info);
    valorEmpenho_ = nomeado(new QLabel(QStringLiteral("0,00"), info), "lblValorEmpenho");
    valorLiquidado_ = nomeado(new QLabel(QStringLiteral("0,00"), info), "lblValorLiquidado");
    valorPago_ = nomeado(new QLabel(QStringLiteral("0,00"), info), "lblValorPago");
    saldo_ = nomeado(new QLabel(QStringLiteral("0,00"), info), "lblSaldo");
    ig->addRow(QStringLiteral("Valor Empenho R$"), valorEmpenho_);
    ig->addRow(QStringLiteral("Valor Liquidado R$:"), valorLiquidado_);
    ig->addRow(QStringLiteral("Valor Pago R$:"), valorPago_);
    ig->addRow(estorno_ ? QStringLiteral("Saldo para Estorno R$:") : QStringLiteral("Saldo a Pagar R$:"), saldo_);
    v->addWidget(info);
    v->addWidget(new QLabel(QStringLiteral("F2 - Calculadora     F1 - Localizar contas     * Informações Obrigatorias"),
                            pagina));
    raiz->addWidget(new CorpoRolavel(corpo, pagina), 1);

    auto* botoes = new QHBoxLayout;
    auto* gravarBotao = nomeado(new QPushButton(QStringLiteral("&Gravar"), pagina), "btnGravar");
    auto* cancelarBotao = nomeado(new QPushButton(QStringLiteral("&Cancelar"), pagina), "btnCancelar");
    botoes->addWidget(gravarBotao);
    botoes->addWidget(cancelarBotao);
    raiz->addLayout(botoes);

    connect(gravarBotao, &QPushButton::clicked, this, [this] { gravar(); });
    connect(cancelarBotao, &QPushButton::clicked, this, &TEXECaixaDespesaOrcamentaria::cancelar);
    // Lets eventFilter() see the key presses of the account field, where F1 opens the account
    // search.
    conta_->installEventFilter(this);
    connect(numero_, &QLineEdit::editingFinished, this, &TEXECaixaDespesaOrcamentaria::aoSairDoNumero);
    connect(parcela_, &QLineEdit::editingFinished, this, &TEXECaixaDespesaOrcamentaria::aoSairDaParcela);
    connect(conta_, &QLineEdit::editingFinished, this, [this] {
        // findData() gives -1 for a code that is not in the list. std::max turns that into item 0,
        // the empty one, while the typed code stays in the field.
        const int i = contas_->findData(conta_->text().toInt());
        contas_->setCurrentIndex(std::max(i, 0));
        aoEscolherConta();
    });
    // `activated` comes only from the user's own choice, so the setCurrentIndex() calls of the
    // other handlers do not return here and overwrite the typed code.
    connect(contas_, &QComboBox::activated, this, [this] {
        conta_->setText(contas_->currentData().toInt() > 0 ? QString::number(contas_->currentData().toInt())
                                                           : QString());
        aoEscolherConta();
    });
    connect(fonte_, &QLineEdit::editingFinished, this, &TEXECaixaDespesaOrcamentaria::aoSairDaFonte);
    // Setting the text emits no editingFinished, so the source's handler is called directly, as if
    // the source had been typed.
    connect(fontes_, &QComboBox::activated, this, [this] {
        fonte_->setText(fontes_->currentText());
        aoSairDaFonte();
    });
    connect(detalhe_, &QComboBox::activated, this, &TEXECaixaDespesaOrcamentaria::aoSairDoDetalhe);
    connect(bruto_, &QLineEdit::editingFinished, this, &TEXECaixaDespesaOrcamentaria::aoSairDoBruto);
    connect(liquido_, &QLineEdit::editingFinished, this, &TEXECaixaDespesaOrcamentaria::aoSairDoLiquido);
    connect(data_, &QLineEdit::editingFinished, this, &TEXECaixaDespesaOrcamentaria::aoSairDaData);
    // `clicked` instead of `toggled`: preencher() checks this button for a stored rectification,
    // and that must not bring up the warning.
    connect(retificacao_, &QRadioButton::clicked, this, [] {
        ui().warning(QStringLiteral("Essa opção não é a de ESTORNO, mas de retificação de pagamento.\rCaso deseje "
                                    "ESTORNAR o pagamento, selecione a opção de \"Estorno de Pagamento de Empenho\" no "
                                    "menu anterior."),
                     kCaptionSistema);
    });
    connect(trazer, &QPushButton::clicked, this, [this] {
        // The history is copied from the loaded commitment, so there is nothing to bring before a
        // number has been accepted. Line breaks become single spaces in the copy.
        if (!situacao_)
            return;
        if (ui().question(kCaptionSistema,
                          QStringLiteral("Lembre-se que o histórico do pagamento deve ser diferente do histórico do "
                                         "empenho!\r\rDeseja trazer o histórico do empenho para que você tenha uma "
                                         "base para fazer o hitórico do pagamento?")))
            historico_->setPlainText(
                QString(situacao_->historico).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    });
}

int TEXECaixaDespesaOrcamentaria::exercicio() const
{
    // Skips the first two characters of the period and takes the next four: 032024 gives 2024.
    return ctx().CompetenciaAtual.mid(2, 4).toInt();
}

void TEXECaixaDespesaOrcamentaria::mostrarLista()
{
    // clear() takes the tabs off without deleting their pages, so the list and the entry can be
    // swapped again and again and keep their contents.
    paginas_->clear();
    paginas_->addTab(lista_, QStringLiteral("Financeiro"));
}

void TEXECaixaDespesaOrcamentaria::mostrarEntrada()
{
    paginas_->clear();
    paginas_->addTab(entrada_, QStringLiteral("Lançamento Despesa Orçamentária"));
}

// Rebuilds the list from the filter widgets. The name and document boxes call it at each change of
// their text. If consultaListaPagamentos() refuses the filter, its text is shown and the rows
// already listed stay, because the grid is emptied only after the new query has opened.
void TEXECaixaDespesaOrcamentaria::recarregarLista()
{
    FiltroPagamentos f;
    f.competencia = ctx().CompetenciaAtual;
    // The same codes that incluir() puts into TPLANCAMENTO: 2 for a reversal, 1 for a payment.
    f.tpLancamento = estorno_ ? 2 : 1;
    f.grupoTrabalho = ctx().GrupoTrabalho;
    // The index is cast straight to the enumeration, so the box's items must keep the order of
    // OrdemPagamentos. No selection, -1, counts as the first order.
    f.ordem = static_cast<OrdemPagamentos>(std::max(ordem_->currentIndex(), 0));
    const std::pair<QLineEdit*, BuscaPagamentos> buscas[] = {
        {buscaEmpenho_, BuscaPagamentos::Empenho}, {buscaConta_, BuscaPagamentos::Conta},
        {buscaCheque_, BuscaPagamentos::Cheque},   {buscaDebito_, BuscaPagamentos::DebitoAutomatico},
        {buscaNota_, BuscaPagamentos::NotaFiscal}, {buscaControle_, BuscaPagamentos::Controle},
    };
    // The first filled box wins: with an account and a cheque both typed, the search goes by the
    // account and the cheque is ignored.
    for (const auto& [caixa, tipo] : buscas)
        if (!caixa->text().trimmed().isEmpty()) {
            f.busca = tipo;
            f.textoBusca = caixa->text().trimmed();
            break;
        }
    f.nome = filtroNome_->text();
    f.documento = SomenteDigitos(filtroDocumento_->text());
    f.cpf = filtroCpf_->isChecked();
    ConsultaPagamentos c;
    try {
        c = consultaListaPagamentos(f);
    } catch (const RecusaCaixa& r) {
        ui().error(r.texto());
        return;
    }
    db::Query q(banco_);
    q.setSql(c.sql);
    q.bind(c.params);
    q.open();
    grade_->setRowCount(0);
    int linha = 0;
    for (q.first(); !q.eof(); q.next(), ++linha) {
        grade_->insertRow(linha);
        auto campo = [&q](const char* c) { return q.field(QString::fromLatin1(c)); };
        // In the order of the grid's headings. A null commitment or instalment stays blank, so
        // that it does not look like number zero.
        const QString textos[] = {
            zeros(campo("CODIGO").asInteger(), 6),
            campo("DATAMOV").asDate().toString(u"dd/MM/yyyy"),
            campo("NEMP").isNull() ? QString() : zeros(campo("NEMP").asInteger(), 7),
            campo("PARCELA").isNull() ? QString() : zeros(campo("PARCELA").asInteger(), 2),
            campo("NOME").asString().trimmed(),
            campo("VL_EMP").asCurrency().format(u"#,##0.00"),
            campo("VALOR").asCurrency().format(u"#,##0.00"),
            QString::number(campo("CODCONTA").asInteger()),
            campo("HISTORICO").asString().trimmed(),
        };
        for (int col = 0; col < 9; ++col) {
            auto* item = new QTableWidgetItem(textos[col]);
            // The row's ID travels unseen in the first cell, because alterar() and excluir() need
            // the ID and not the code shown there.
            if (col == 0)
                item->setData(Qt::UserRole, qlonglong(campo("ID").asInteger()));
            grade_->setItem(linha, col, item);
        }
    }
    // Leaves a current row for the buttons to act on; gravar() then moves the selection to the
    // entry just saved.
    if (grade_->rowCount() > 0)
        grade_->selectRow(grade_->rowCount() - 1);
}

// Gives the ID of the current row, or 0 when there is none. alterar() and excluir() take 0 as
// nothing to do.
int TEXECaixaDespesaOrcamentaria::idSelecionado() const
{
    const int linha = grade_->currentRow();
    if (linha < 0 || !grade_->item(linha, 0))
        return 0;
    return grade_->item(linha, 0)->data(Qt::UserRole).toInt();
}

// Brings the entry back to its starting values and forgets the loaded commitment. It also replaces
// atual_, so a caller has to set TPLANCAMENTO or call preencher() after it, not before.
void TEXECaixaDespesaOrcamentaria::limparEntrada()
{
    for (QLineEdit* e : {numero_, parcela_, conta_, fonte_, cheque_, debito_, complemento_, documento_})
        e->clear();
    data_->setText(QString());
    for (QLabel* l : {contribuinte_, numeroNF_, serieNF_, dataNF_})
        l->clear();
    contas_->setCurrentIndex(0);
    fontes_->clear();
    detalhe_->clear();
    detalhe_->addItems(textosDetalheFonte(exercicio()));
    detalhe_->setCurrentIndex(0);
    bruto_->definirValor(Currency());
    liquido_->definirValor(Currency());
    historico_->clear();
    original_->setChecked(true);
    tipoFonte_->setCurrentIndex(0);
    // At 100 the whole gross value counts as the base until another percentage is typed.
    for (QLineEdit* e : {inss_, irrf_, rpps_})
        e->setText(QStringLiteral("100"));
    for (QLabel* l : {valorInss_, valorIrrf_, valorRpps_, valorEmpenho_, valorLiquidado_, valorPago_, saldo_})
        l->setText(QStringLiteral("0,00"));
    situacao_.reset();
    // lerEntrada() starts from atual_, so without this the fields of the previous payment that
    // have no widget would be carried into the next one.
    atual_ = Pagamento{};
}

// Reads modo_, so the mode has to be set first. An altered payment keeps its number, instalment,
// date, account, source and values locked; the cheque and the automatic debit stay open.
void TEXECaixaDespesaOrcamentaria::habilitarEntrada()
{
    const bool inclusao = modo_ == 1;
    for (QWidget* w :
         std::initializer_list<QWidget*>{data_, bruto_, liquido_, parcela_, numero_, conta_, contas_, fonte_, fontes_})
        w->setEnabled(inclusao);
    cheque_->setEnabled(true);
    debito_->setEnabled(true);
    tipoFonte_->setEnabled(false);
    // A reversal copies these from the payment it reverses.
    if (inclusao && estorno_)
        for (QWidget* w :
             std::initializer_list<QWidget*>{bruto_, liquido_, conta_, contas_, cheque_, debito_, fonte_, fontes_})
            w->setEnabled(false);
    // The detail opens for years after 2019: 2019 keeps it closed, 2020 opens it. In a new payment
    // aoSairDaFonte() decides again once the source is known.
    detalhe_->setEnabled(exercicio() > 2019);
}

void TEXECaixaDespesaOrcamentaria::incluir()
{
    if (contaEmpenhosAPagar_ == 0)
        return;
    // Set ahead of habilitarEntrada(), which reads it.
    modo_ = 1;
    // An old number left in this box would narrow the reload after the save, and gravar() might
    // not find the new entry to select.
    buscaEmpenho_->clear();
    limparEntrada();
    // Comes after limparEntrada(), which has just put an empty payment into atual_.
    atual_.TPLANCAMENTO = estorno_ ? 2 : 1;
    mostrarEntrada();
    habilitarEntrada();
    numero_->setFocus();
}

void TEXECaixaDespesaOrcamentaria::alterar()
{
    if (contaEmpenhosAPagar_ == 0)
        return;
    const int id = idSelecionado();
    if (id == 0)
        return;
    const auto p = gravacao_.abrirAlteracao(id);
    // gravacao_ did not open the payment for altering; the list is still in place, as nothing has
    // been touched yet.
    if (!p)
        return;
    modo_ = 2;
    buscaEmpenho_->clear();
    limparEntrada();
    mostrarEntrada();
    habilitarEntrada();
    // Has to follow limparEntrada(), which would wipe the fields and atual_ again.
    preencher(*p);
    // Loaded here because aoSairDoNumero() does nothing in this mode. The button that brings the
    // commitment's history depends on it.
    situacao_ = gravacao_.situacao(p->NEMP);
    sefip_->setEnabled(true);
    cheque_->setFocus();
}

// Shows a stored payment and keeps the whole record in atual_, so that the fields without a widget
// survive until lerEntrada() builds the payment to save.
void TEXECaixaDespesaOrcamentaria::preencher(const Pagamento& p)
{
    atual_ = p;
    numero_->setText(zeros(p.NEMP, 7));
    parcela_->setText(zeros(p.PARCELA, 2));
    contribuinte_->setText(p.FORNECEDOR);
    conta_->setText(QString::number(p.CODCONTA));
    contas_->setCurrentIndex(std::max(contas_->findData(p.CODCONTA), 0));
    fontes_->clear();
    fontes_->addItems(fontesDaConta(banco_, p.CODCONTA, p.TPPAGO, true));
    fonte_->setText(p.TPPAGO);
    // On a box that is not editable this selects a matching item or changes nothing. The stored
    // source is safe either way in fonte_, the field that lerEntrada() reads.
    fontes_->setCurrentText(p.TPPAGO);
    // The list index from the stored code.
    const QStringList itens = textosDetalheFonte(exercicio());
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i].startsWith(p.DETALHE_FT))
            detalhe_->setCurrentIndex(i);
    bruto_->definirValor(p.VL_EMP);
    liquido_->definirValor(p.VALOR);
    data_->setText(p.DATAMOV.toString(u"dd/MM/yyyy"));
    cheque_->setText(p.CHEQUE);
    debito_->setText(p.DOC_DEBAUT);
    documento_->setText(p.DOC);
    complemento_->setText(p.COMPLEMENTO);
    historico_->setPlainText(p.HISTORICO);
    numeroNF_->setText(p.NUMERONF);
    serieNF_->setText(p.SERIENF);
    dataNF_->setText(p.DATANF.toString(u"dd/MM/yyyy"));
    (p.ORIGINALRETIFIC == 1 ? original_ : retificacao_)->setChecked(true);
    tipoFonte_->setCurrentIndex(p.FT_EXERCICIO == 2 ? 1 : 0);
    // An absent percentage becomes an empty text, which percentual() reads back as nullopt, so
    // saving again does not turn it into a zero.
    auto texto = [](const std::optional<Currency>& c) { return c ? c->format(u"#0.##") : QString(); };
    inss_->setText(texto(p.VIBINSS));
    irrf_->setText(texto(p.VIBIRRF));
    rpps_->setText(texto(p.VIBRPPS));
    // Needs the gross value and the percentages in place. Setting them from code emits no
    // editingFinished, so the amounts are worked out by this call.
    atualizarBasesSefip();
}

// Starts from a copy of atual_ and lays the widgets' contents over it, so CODIGO and other fields
// without a widget keep their stored values. toInt() gives 0 for a text that is not a number, and
// an unreadable date becomes an invalid QDate; both go on in the payment as they are.
Pagamento TEXECaixaDespesaOrcamentaria::lerEntrada() const
{
    Pagamento p = atual_;
    p.NEMP = numero_->text().toInt();
    p.PARCELA = parcela_->text().toInt();
    p.CODCONTA = conta_->text().toInt();
    p.TPPAGO = fonte_->text().trimmed();
    p.DETALHE_FT = detalheDoItem(exercicio(), detalhe_->currentIndex());
    p.VL_EMP = bruto_->valorConferido();
    p.VALOR = liquido_->valorConferido();
    p.DATAMOV = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    p.CHEQUE = cheque_->text().trimmed();
    p.DOC_DEBAUT = debito_->text().trimmed();
    p.DOC = documento_->text().trimmed();
    p.COMPLEMENTO = complemento_->text().trimmed();
    p.HISTORICO = historico_->toPlainText();
    p.ORIGINALRETIFIC = original_->isChecked() ? 1 : 2;
    p.FT_EXERCICIO = tipoFonte_->currentIndex() + 1;
    p.VIBINSS = percentual(inss_);
    p.VIBIRRF = percentual(irrf_);
    p.VIBRPPS = percentual(rpps_);
    // A new entry takes the creditor from its commitment; an altered one keeps the name stored
    // with the payment.
    if (situacao_ && modo_ == 1)
        p.FORNECEDOR = situacao_->fornecedor;
    return p;
}

// Each amount is the gross value times its percentage over 100: 1.000,00 at 50 shows 500,00. An
// empty percentage shows 0,00.
void TEXECaixaDespesaOrcamentaria::atualizarBasesSefip()
{
    const Currency bruto = bruto_->valorOuZero();
    const std::pair<QLineEdit*, QLabel*> bases[] = {{inss_, valorInss_}, {irrf_, valorIrrf_}, {rpps_, valorRpps_}};
    for (const auto& [e, l] : bases) {
        const auto pct = percentual(e);
        l->setText(pct ? (bruto * *pct / 100).format(u"#,##0.00") : QStringLiteral("0,00"));
    }
}

// Loads the typed commitment into situacao_ and fills the entry from it. A reversal stops at the
// instalment, since the rest is copied from the paid instalment by aoSairDaParcela(). A payment
// gets the next instalment proposed, and may be led to the liquidation window first.
void TEXECaixaDespesaOrcamentaria::aoSairDoNumero()
{
    if (modo_ != 1 || numero_->text().trimmed().isEmpty())
        return;
    const int nemp = numero_->text().toInt();
    situacao_ = gravacao_.situacao(nemp);
    // situacao_ is empty from here on, so the handlers of the account and of the gross value do
    // nothing until a valid number is entered.
    if (!situacao_) {
        ui().error(kMsgEmpenhoNaoCadastrado, kCaptionAtencao);
        numero_->setFocus();
        return;
    }
    const SituacaoEmpenho& s = *situacao_;
    const Currency saldo = estorno_ ? s.saldoEstorno() : s.saldoAPagar();
    // What was annulled is taken off first: 1.000,00 committed with 200,00 annulled shows 800,00.
    // The paid value below is likewise net of reversals.
    valorEmpenho_->setText((s.empenhado - s.anulado).format(u"#,##0.00"));
    valorLiquidado_->setText(s.liquidado.format(u"#,##0.00"));
    valorPago_->setText((s.pago - s.estornado).format(u"#,##0.00"));
    saldo_->setText(saldo.format(u"#,##0.00"));
    // Both values start at the whole balance; aoSairDoBruto() and aoSairDoLiquido() then check
    // what the user makes of them.
    bruto_->definirValor(saldo);
    liquido_->definirValor(saldo);
    contribuinte_->setText(s.fornecedor);
    if (estorno_) {
        historico_->setPlainText(QStringLiteral("ESTORNOR DO PAGAMENTO DO EMPENHO ") + numero_->text() +
                                 QStringLiteral(", PELO MOTIVO DE  "));
        ui().warning(QStringLiteral("O número desta parcela deverá ser o mesmo da parcela a ser estornada."),
                     kCaptionAtencao);
        parcela_->setFocus();
        return;
    }
    historico_->setPlainText(QStringLiteral("VALOR DO PAGAMENTO DO EMPENHO ") + numero_->text() +
                             QStringLiteral(", ORA LIQUIDADO, CONFORME "));
    // The next in sequence: with 2 as the last instalment, 03 is proposed.
    const int parcela = s.ultimaParcela + 1;
    parcela_->setText(zeros(parcela, 2));
    if (parcela > 1 && s.tipo.trimmed() == u"1")
        ui().warning(QStringLiteral("Conforme disposto em lei, o EMPENHO (tipo 1 - Ordinário) não pode ser pago com "
                                    "mais de uma parcela."),
                     kCaptionAtencao);
    sefip_->setEnabled(s.temBaseSefip());
    // Without a SEFIP base the percentages are emptied, not set to 0, so lerEntrada() passes them
    // on as absent.
    for (QLineEdit* e : {inss_, irrf_, rpps_})
        e->setText(s.temBaseSefip() ? QStringLiteral("100") : QString());
    atualizarBasesSefip();
    // Builds the document text for the proposed instalment, which setText() alone would not
    // trigger. It also puts the focus on the account; the setFocus() calls below move it again.
    aoSairDaParcela();
    if (s.precisaLiquidar()) {
        ui().warning(QStringLiteral("É necessário fazer a Liquidação do Empenho."), kCaptionAtencao);
        // The liquidation window is opened by name, so the commitment travels in the context; the
        // window's entry sets it back to 0 afterwards. The focus then returns to the number, and
        // leaving that field again loads the balances with the new liquidation.
        ctx().NumeroEmpenhoSelecionado = nemp;
        abrirJanelaExecucao(QStringLiteral("TFrmLiquidacao"), this);
        numero_->setFocus();
        return;
    }
    parcela_->setFocus();
}

// Needs both the number and the instalment. A payment only gets its document text here and moves
// on to the account; a reversal also loads the paid instalment that it will undo.
void TEXECaixaDespesaOrcamentaria::aoSairDaParcela()
{
    if (modo_ != 1 || parcela_->text().trimmed().isEmpty() || numero_->text().trimmed().isEmpty())
        return;
    // Number 123 with instalment 2 gives "NE: 0000123-02".
    documento_->setText(QStringLiteral("NE: ") + zeros(numero_->text().toInt(), 7) + QStringLiteral("-") +
                        zeros(parcela_->text().toInt(), 2));
    if (!estorno_) {
        conta_->setFocus();
        return;
    }
    // A reversal copies the paid instalment.
    const auto parcela = gravacao_.parcelaParaEstorno(numero_->text().toInt(), parcela_->text().toInt());
    if (!parcela) {
        // Empties what an instalment asked for earlier may have left, so its values do not stand
        // beside a number that has no paid instalment.
        for (QLineEdit* e : {conta_, fonte_, cheque_, debito_})
            e->clear();
        bruto_->definirValor(Currency());
        liquido_->definirValor(Currency());
        parcela_->setFocus();
        return;
    }
    // The account, source, cheque and values copied below are there for the user to see: for a
    // reversal, gravar() passes on only the number, the instalment, the date and the history.
    const Pagamento& e = parcela->estorno;
    conta_->setText(QString::number(e.CODCONTA));
    contas_->setCurrentIndex(std::max(contas_->findData(e.CODCONTA), 0));
    fonte_->setText(e.TPPAGO);
    cheque_->setText(e.CHEQUE);
    debito_->setText(e.DOC_DEBAUT);
    bruto_->definirValor(e.VL_EMP);
    liquido_->definirValor(e.VALOR);
    data_->setText(e.DATAMOV.toString(u"dd/MM/yyyy"));
    const QStringList itens = textosDetalheFonte(exercicio());
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i].startsWith(e.DETALHE_FT))
            detalhe_->setCurrentIndex(i);
    auto texto = [](const std::optional<Currency>& c) { return c ? c->format(u"#0.##") : QString(); };
    inss_->setText(texto(e.VIBINSS));
    irrf_->setText(texto(e.VIBIRRF));
    rpps_->setText(texto(e.VIBRPPS));
    // The date is the next thing to settle: it stays open in a reversal, while the copied account,
    // source and values are locked.
    data_->setFocus();
}

// Fills the source list for the chosen account and the commitment's own source, so it needs a
// positive account code and a loaded commitment. Otherwise the list stays as it was.
void TEXECaixaDespesaOrcamentaria::aoEscolherConta()
{
    const int conta = conta_->text().toInt();
    if (conta <= 0 || !situacao_)
        return;
    const QStringList fontes = fontesDaConta(banco_, conta, situacao_->fonte, modo_ == 2);
    fontes_->clear();
    fontes_->addItems(fontes);
    if (modo_ == 1 && !fontes.isEmpty()) {
        fonte_->setText(fontes.first());
        // A payment goes on as if the source had been typed. A reversal skips this, because the
        // handler would reset the detail copied from the paid instalment.
        if (!estorno_)
            aoSairDaFonte();
    }
}

void TEXECaixaDespesaOrcamentaria::aoSairDaFonte()
{
    if (modo_ != 1)
        return;
    const QString fonte = fonte_->text().trimmed();
    if (fonte.isEmpty()) {
        conta_->setFocus();
        return;
    }
    // A detail chosen for the former source does not carry over to the new one.
    detalhe_->setCurrentIndex(0);
    // Sources 410 and 420 open the detail in years up to 2019 too: in 2018, source 410 opens it
    // and source 100 closes it.
    const bool f410 = fonte == u"410" || fonte == u"420";
    if (f410)
        detalhe_->setCurrentIndex(-1); // the user must choose
    detalhe_->setEnabled(exercicio() > 2019 || f410);
    (detalhe_->isEnabled() ? static_cast<QWidget*>(detalhe_) : bruto_)->setFocus();
}

void TEXECaixaDespesaOrcamentaria::aoSairDoDetalhe()
{
    // An empty answer accepts the choice and moves on to the gross value. Otherwise the text is a
    // warning when nothing is chosen and an error when the chosen item does not fit; both keep the
    // user at the detail.
    const QString erro = checarDetalheFonte(exercicio(), fonte_->text().trimmed(), detalhe_->currentIndex());
    if (!erro.isEmpty()) {
        if (detalhe_->currentIndex() < 0)
            ui().warning(erro, kCaptionSistema);
        else
            ui().error(erro);
        detalhe_->setFocus();
        return;
    }
    bruto_->setFocus();
}

// Holds the gross value of a new payment within the commitment's balance and copies it to the net
// value. It does nothing for a reversal, whose values come from the paid instalment.
void TEXECaixaDespesaOrcamentaria::aoSairDoBruto()
{
    if (modo_ != 1 || estorno_ || !situacao_)
        return;
    const int nemp = numero_->text().toInt();
    const Currency saldo = situacao_->saldoAPagar();
    Currency bruto = bruto_->valorOuZero();
    if (bruto > saldo) {
        // Above the balance, the amount given back by limitarBruto() replaces both values. If
        // nothing is left to pay, the entry is cancelled as well.
        bruto = gravacao_.limitarBruto(nemp, bruto);
        bruto_->definirValor(bruto);
        liquido_->definirValor(bruto);
        if (saldo <= Currency())
            cancelar();
        return;
    }
    // A new gross value overwrites a net value typed earlier, so the net has to be entered after
    // the gross.
    liquido_->definirValor(bruto);
    if (bruto <= Currency()) {
        ui().error(kMsgValorDeveSerPositivo);
        bruto_->setFocus();
        return;
    }
    // Only a warning: with a balance of 500,00 a gross value of 300,00 brings it up, and the entry
    // goes on.
    if (situacao_->tipo.trimmed() == u"1" && bruto != saldo)
        ui().warning(QStringLiteral("Empenho (tipo 1 - Ordinário) deve ser pago com apenas uma parcela. Portanto o "
                                    "valor bruto deve ser o mesmo valor empenhado."),
                     kCaptionAtencao);
    atualizarBasesSefip();
    // When the liquidations do not cover the gross value the whole window closes, not just the
    // entry as with cancelar().
    if (!gravacao_.liquidacaoCobre(nemp, bruto)) {
        ui().error(kMsgLiquidadoMenorSemData);
        reject();
    }
}

void TEXECaixaDespesaOrcamentaria::aoSairDoLiquido()
{
    if (modo_ != 1 || estorno_ || conta_->text().isEmpty())
        return;
    // With a gross value of 100,00, a net of 120,00 is put back to 100,00. A net equal to the
    // gross passes, and so does zero.
    if (liquido_->valorOuZero() > bruto_->valorOuZero()) {
        ui().error(QStringLiteral("O Valor líquido da parcela não pode ser maior que o valor bruto."), kCaptionAtencao);
        liquido_->definirValor(bruto_->valorOuZero());
        liquido_->setFocus();
        return;
    }
    if (liquido_->valorOuZero() < Currency()) {
        ui().error(QStringLiteral("O Valor não pode ser menor que R$ 0,00"));
        liquido_->setFocus();
        return;
    }
    // A negative answer from the check of the bank balance drops the entry and returns to the
    // list.
    if (!gravacao_.conferirSaldoBanco(conta_->text().toInt(), liquido_->valorOuZero()))
        cancelar();
}

void TEXECaixaDespesaOrcamentaria::aoSairDaData()
{
    if (modo_ != 1 || numero_->text().trimmed().isEmpty())
        return;
    const QDate data = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    // A date that cannot be read as a full day is not questioned here, and the user may leave the
    // field.
    if (!data.isValid())
        return;
    if (!gravacao_.conferirData(numero_->text().toInt(), data))
        data_->setFocus();
}

// Saves along one of three ways, altering, reversing or paying, and returns the entry's code.
// Without a code it returns early: modo_ and the fields stay as they are, so the user can correct
// the entry and save again.
std::optional<int> TEXECaixaDespesaOrcamentaria::gravar()
{
    if (modo_ == 0)
        return std::nullopt;
    Pagamento p = lerEntrada();
    std::optional<int> codigo;
    if (modo_ == 2) {
        if (gravacao_.alterar(p))
            codigo = p.CODIGO;
    } else if (estorno_) {
        codigo = gravacao_.estornar(p.NEMP, p.PARCELA, p.DATAMOV, p.HISTORICO);
    } else {
        // `p` is also an output: the save fills in the invoice fields that are shown right after.
        // `grade` is the callback through which the save asks for the retentions.
        codigo = gravacao_.gravar(p, grade);
        // The invoice the save took from the liquidation.
        numeroNF_->setText(p.NUMERONF);
        serieNF_->setText(p.SERIENF);
        dataNF_->setText(p.DATANF.toString(u"dd/MM/yyyy"));
    }
    if (!codigo)
        return std::nullopt;
    // Kept before modo_ goes back to 0, as it decides which button gets the focus at the end.
    const bool inclusao = modo_ == 1;
    imprimir(*codigo);
    modo_ = 0;
    recarregarLista();
    // Looks for the saved code in column 0. If the filters leave the entry out of the list, the
    // last row stays selected.
    for (int i = 0; i < grade_->rowCount(); ++i)
        if (grade_->item(i, 0)->text().toInt() == *codigo) {
            grade_->selectRow(i);
            break;
        }
    mostrarLista();
    (inclusao ? incluir_ : alterar_)->setFocus();
    // When the window was opened just to pay one commitment it closes after the save. The zero
    // timer leaves that to the event loop, once the current handler has finished.
    if (valoresExecucao().PagamentoImediato)
        QTimer::singleShot(0, this, &QDialog::accept);
    return codigo;
}

void TEXECaixaDespesaOrcamentaria::cancelar()
{
    // Set before the page is taken away: a field that loses the focus may emit editingFinished,
    // and the handlers that require mode 1 then return at once.
    modo_ = 0;
    situacao_.reset();
    mostrarLista();
    // Field handlers call cancelar() from the middle of their own work, so the closing waits for
    // the event loop here too.
    if (valoresExecucao().PagamentoImediato)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void TEXECaixaDespesaOrcamentaria::excluir()
{
    const int id = idSelecionado();
    if (id == 0)
        return;
    // The flag is true for a payment and false for a reversal. The list is read again only when
    // the entry was removed.
    if (gravacao_.excluir(id, !estorno_))
        recarregarLista();
}

bool TEXECaixaDespesaOrcamentaria::eventFilter(QObject* alvo, QEvent* e)
{
    // F1 in "Conta*": the account search; its first account comes back.
    if (alvo == conta_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        ctx().CodigosSelecionados = QStringLiteral("1");
        TFrmPesquisaGeral pesquisa(banco_, this);
        pesquisa.exibir();
        // Takes the first run of digits from the search's answer: "12,15" gives 12.
        const auto codigo = QRegularExpression(QStringLiteral("\\d+")).match(ctx().CodigosSelecionados);
        if (codigo.hasMatch()) {
            conta_->setText(codigo.captured());
            // setText() does not emit this signal. Sending it runs the account's own handler,
            // which selects the account in the list and loads its sources.
            emit conta_->editingFinished();
        }
        // Marks the key as handled, so F1 does not go on to the field itself.
        return true;
    }
    return JanelaModal::eventFilter(alvo, e);
}

} // namespace tavrin
