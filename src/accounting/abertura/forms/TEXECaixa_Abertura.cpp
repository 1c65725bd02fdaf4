/*
 * Builds the opening-entries window on top of JanelaCaixa: the constructor lays out the entry
 * fields and the list's buttons, and the overrides fill the form, post it, build the list query
 * and delete a line. On saving, gravarEntrada reads the widgets through entrada, has the result
 * checked, asks for confirmation and only then posts. The list's buttons correct account groups,
 * print the check list or compute the opening balance sheet, sending output through replaceable
 * callbacks. The exercise year decides when the source detail can be edited.
 */
#include "accounting/abertura/forms/TEXECaixa_Abertura.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "core/Mensagens.h"
#include "execution/TdmFinanceiro.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/GrupoRadio.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmEspera.h"
#include "shell/forms/TFrmSelecaoGenerica.h"
#include "treasury/LancamentoContabil.h"
#include "treasury/TQrEmi_ConferenciaLancamentoCaixa.h"
#include "treasury/forms/DetalheFonte.h"
#include "treasury/forms/TEXECaixa_LancamentoContabil.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

namespace tavrin {

namespace {

// The labels pair codigo with the credit account and conta with the debit account; consultaLista
// maps the filters the same way.
ConfiguracaoJanelaCaixa configuracao()
{
    ConfiguracaoJanelaCaixa c;
    c.titulo = QStringLiteral("Lançamentos de Abertura");
    c.legendaLista = QStringLiteral("Financeiro");
    c.legendaEntrada = QStringLiteral("Lançamentos de Abertura");
    c.rotuloCodigo = QStringLiteral("Cód. Conta Crédito");
    c.rotuloConta = QStringLiteral("Cód. Conta Débito");
    c.codigoSubstituiConta = true;
    c.ordemCodigo = QStringLiteral(" order by c.TPLANCAMENTO");
    c.rotuloOrdemCodigo = QStringLiteral("Grupo");
    // The group filter and the list's columns: those of the manual entries.
    colunasLancamentosContabeis(c, gruposLancamentoContabil(BancoAno()));
    // These are set after the shared column setup, so they hold whatever that call put in c.
    c.tipoDocumento = 0;
    c.extratoBancario = false;
    c.regraDataExclusao = false;
    return c;
}

QPushButton* botao(const QString& texto, const char* nome, QWidget* dono)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    // Inside a QDialog push buttons are auto-default, and Enter in a field could press one; this
    // turns that off.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TEXECaixa_Abertura::TEXECaixa_Abertura(QWidget* parent) : JanelaCaixa(configuracao(), parent)
{
    setObjectName(QStringLiteral("TEXECaixa_Abertura"));
    // The three callbacks are public members holding defaults, so a caller can replace them once
    // the window is built.
    emitir = [this](const report::Preparer& p) { report::showPreview(p, windowTitle(), this); };
    escolherUnidades = [this] { return escolherUnidadesGestoras(this); };
    espera = CallbackEspera(this);
    const int ano = exercicioCompetencia();
    auto* f = formulario();
    // Creates a code field and, unless linha is false, adds it as a form row. The contributor
    // field passes false because it is added further down, wrapped by comCadastroFornecedor.
    auto codigo = [&](const QString& rotulo, const char* nome, int tamanho, bool linha = true) {
        auto* e = new EditCodigo(tamanho, this);
        e->setObjectName(QString::fromLatin1(nome));
        if (linha)
            f->adicionar(rotulo, e);
        return e;
    };
    // The order matters: entrada and carregarEntrada treat index 0 as F and index 1 as P.
    const QStringList atributos{QStringLiteral("Financeiro"), QStringLiteral("Permanente")};
    conta_ = codigo(QStringLiteral("Conta (Débito)*"), "DBEdit3", 5);
    fonte_ = codigo(QStringLiteral("Fonte Recurso*"), "DBEdit6", 3);
    detalhe_ = new QComboBox(this);
    detalhe_->setObjectName(QStringLiteral("DBComboBox4"));
    // fonte_ is passed in, so it has to be created before the detail combo is set up.
    montarDetalheFonte(detalhe_, fonte_, ano, true);
    f->adicionar(QStringLiteral("Detalhe Fonte*"), detalhe_);
    atributoDeb_ = new GrupoRadio(QStringLiteral("Débito"), atributos, this);
    atributoDeb_->setObjectName(QStringLiteral("RgDebito"));
    f->adicionarLinha(atributoDeb_);
    chave_ = codigo(QStringLiteral("Contrapartida (Crédito)*"), "DBEdit5", 5);
    atributoCred_ = new GrupoRadio(QStringLiteral("Crédito"), atributos, this);
    atributoCred_->setObjectName(QStringLiteral("RgCredito"));
    f->adicionarLinha(atributoCred_);
    fornecedor_ = codigo(QString(), "DBEdit10", 14, false);
    f->adicionar(QStringLiteral("Contribuinte*"), comCadastroFornecedor(fornecedor_));
    data_ = new EditMascara(QStringLiteral("99/99/9999"), this);
    data_->setObjectName(QStringLiteral("DBEdit8"));
    data_->setEnabled(false); // always 01/01 of the exercise
    f->adicionar(QStringLiteral("Data Mov*"), data_);
    valor_ = new EditDinheiro(this);
    valor_->setObjectName(QStringLiteral("DBEdit9"));
    f->adicionar(QStringLiteral("Valor*"), valor_);
    historico_ = new QPlainTextEdit(this);
    historico_->setObjectName(QStringLiteral("DBMemo1"));
    historico_->setMaximumHeight(80);
    f->adicionar(QStringLiteral("Histórico*"), historico_);
    grupo_ = new QComboBox(this);
    grupo_->setObjectName(QStringLiteral("DBLookupComboBox5"));
    // The combo shows the description and keeps the code as item data, which entrada reads and
    // carregarEntrada searches.
    for (const GrupoLancamento& g : gruposLancamentoContabil(BancoAno()))
        grupo_->addItem(g.descricao, g.codigo);
    f->adicionar(QStringLiteral("Grupo da Conta*"), grupo_);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Conta Contábil"), this));
    contaContabil_ = new QLineEdit(this);
    contaContabil_->setObjectName(QStringLiteral("EdContaContabil"));
    contaContabil_->setMaxLength(9);
    filtro->addWidget(contaContabil_);
    auto* corrigir = botao(QStringLiteral("Corrigir Grupo das Contas "), "BitBtn2", this);
    auto* conferencia = botao(QStringLiteral("Rel. p/ Conferência"), "BitBtn9", this);
    auto* anexo = botao(QStringLiteral("Anexo XIV (ABERTURA)"), "BitBtn10", this);
    for (QPushButton* b : {corrigir, conferencia, anexo})
        filtro->addWidget(b);
    filtro->addStretch();
    // The cast gives null unless the window's own layout is a box layout; only then is the filter
    // row appended.
    if (auto* v = qobject_cast<QBoxLayout*>(layout()))
        v->addLayout(filtro);
    // The list is queried again on every change of the text, not just when the field is left.
    connect(contaContabil_, &QLineEdit::textChanged, this, [this] { listar(); });
    connect(corrigir, &QPushButton::clicked, this, [this] { corrigirGrupo(); });
    connect(conferencia, &QPushButton::clicked, this, [this] { relatorioConferencia(); });
    connect(anexo, &QPushButton::clicked, this, [this] { anexoXIV(); });

    // editingFinished comes on Enter or loss of focus, so the fontes are looked up once the code
    // is complete.
    connect(conta_, &QLineEdit::editingFinished, this, [this] { carregarFontes(); });
    // Up to 2019 the detail is chosen only for the fontes 410 and 420.
    connect(fonte_, &QLineEdit::editingFinished, this, [this] {
        // In 2019, fonte 410 unlocks the detail and 100 locks it. An empty fonte changes nothing,
        // and after 2019 the detail stays as novaEntrada or carregarEntrada left it.
        if (exercicioCompetencia() <= 2019 && !fonte_->text().isEmpty())
            detalhe_->setEnabled(fonte_->text() == u"410" || fonte_->text() == u"420");
    });
    // Zero is refused like a negative amount. The value is left as typed and the focus returns to
    // it.
    connect(valor_, &QLineEdit::editingFinished, this, [this] {
        if (valor_->valorOuZero() <= Currency()) {
            ui().error(kMsgValorDeveSerPositivo);
            valor_->setFocus();
        }
    });
    ligarCalculadora();
    // The first listing comes last, because consultaLista reads contaContabil_, created above.
    listar();
}

// Collects the form as it stands, without checking it; gravarEntrada passes the result to
// checarLancamentoAbertura. The date is not taken from the form.
LancamentoAbertura TEXECaixa_Abertura::entrada() const
{
    LancamentoAbertura l;
    // toInt yields 0 for empty or non-numeric text, so a missing account arrives as code 0.
    l.codConta = conta_->text().toInt();
    l.chave = chave_->text().toInt();
    l.tpPago = fonte_->text().trimmed();
    // Without a fonte there is no detail, whatever the combo shows. The year is needed because the
    // meaning of a combo position is resolved per exercise.
    l.detalheFt = l.tpPago.isEmpty() ? QString() : detalheDoItem(exercicioCompetencia(), detalhe_->currentIndex());
    // Anything but index 1 counts as F, including -1 when no option is selected.
    l.atributoDeb = atributoDeb_->indice() == 1 ? QStringLiteral("P") : QStringLiteral("F");
    l.atributoCred = atributoCred_->indice() == 1 ? QStringLiteral("P") : QStringLiteral("F");
    l.fornecedor = fornecedor_->text();
    l.grupo = grupo_->currentData().toInt();
    l.valor = valor_->valorOuZero();
    l.historico = historico_->toPlainText();
    return l;
}

// Leaving the debit account: the fontes it offers; a new entry takes the first.
void TEXECaixa_Abertura::carregarFontes()
{
    // Outside a new entry the stored fonte must survive a visit to the account field.
    if (estado() != Estado::Inclusao || conta_->text().isEmpty())
        return;
    const QStringList fontes = fontesContaAbertura(banco(), conta_->text().toInt(), ctx().VersaoFonte, true);
    if (!fontes.isEmpty()) {
        fonte_->setText(fontes.first());
        // setText does not emit editingFinished, so it is raised by hand to run the 410 and 420
        // rule of the constructor on the new fonte.
        emit fonte_->editingFinished();
    }
}

// Resets the form for a new entry. The group combo is not touched, so it keeps its last choice
// from one entry to the next.
void TEXECaixa_Abertura::novaEntrada()
{
    const int ano = exercicioCompetencia();
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{conta_, chave_, fonte_, fornecedor_})
        e->clear();
    atributoDeb_->definirIndice(0);
    atributoCred_->definirIndice(0);
    valor_->definirValor(Currency());
    // The date and history text are derived from the exercise; the date field is disabled, so it
    // only displays.
    data_->setText(dataAbertura(ano).toString(u"dd/MM/yyyy"));
    historico_->setPlainText(historicoAbertura(ano));
    detalhe_->setCurrentIndex(0);
    // Up to 2019 the detail starts locked until a fonte of 410 or 420 is entered.
    detalhe_->setEnabled(ano > 2019);
}

// Fills the form from a list row plus one extra lookup by CODIGO, and reports success in every
// case.
bool TEXECaixa_Abertura::carregarEntrada(const db::Dataset& l)
{
    auto t = [&l](const char* c) { return l.value(QString::fromLatin1(c)).asString(); };
    conta_->setText(t("CODCONTA"));
    chave_->setText(t("CHAVE"));
    fonte_->setText(t("TPPAGO").trimmed());
    fornecedor_->setText(t("FORNECEDOR"));
    // The shared list carries no F/P attributes: they are read from the entry.
    const AtributosAbertura a = atributosLancamentoAbertura(banco(), l.value(QStringLiteral("CODIGO")).asInt());
    // Only P selects the second option; an empty or different attribute falls back to F.
    atributoDeb_->definirIndice(a.debito == u"P" ? 1 : 0);
    atributoCred_->definirIndice(a.credito == u"P" ? 1 : 0);
    data_->setText(l.value(QStringLiteral("DATAMOV")).asDate().toString(u"dd/MM/yyyy"));
    valor_->definirValor(l.value(QStringLiteral("VALOR")).asCurrency());
    historico_->setPlainText(t("HISTORICO"));
    // findData gives -1 for a group the combo does not hold, which clears the selection; entrada
    // would then read group 0.
    grupo_->setCurrentIndex(grupo_->findData(l.value(QStringLiteral("TPLANCAMENTO")).asInt()));
    selecionarDetalhe(detalhe_, t("DETALHE_FT"), exercicioCompetencia());
    // Up to 2019 a loaded entry opens with its detail locked, even for 410 or 420; leaving the
    // fonte field applies the rule again.
    detalhe_->setEnabled(exercicioCompetencia() > 2019);
    return true;
}

// Returns the code of the posted entry, or an empty vector when access, the checks or the
// operator's answer stop it. Nothing is written before all three have passed.
std::vector<int> TEXECaixa_Abertura::gravarEntrada()
{
    if (!nivelPodeLancar(ctx().NivelAcesso)) {
        ui().error(kMsgNivelSemAcesso);
        return {};
    }
    const LancamentoAbertura l = entrada();
    const QStringList erros = checarLancamentoAbertura(banco(), l);
    if (!erros.isEmpty()) {
        // Every error is shown, one box after another. The one about equal debit and credit
        // accounts is a message under the question icon, the rest are error boxes.
        for (const QString& e : erros)
            e == kMsgMesmaContaDebitoCredito ? ui().message(kCaptionSistema, e, MsgIcon::Question) : ui().error(e);
        conta_->setFocus();
        return {};
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao)) {
        // No: nothing is posted and the list is shown again.
        cancelar();
        return {};
    }
    const OperadorCaixa op{ctx().CompetenciaAtual, ctx().VersaoReceita, ctx().CpfOperador, ctx().NomeOperador,
                           QDate::currentDate()};
    // Code 0 stands for a new entry; while changing one, its own code is handed over.
    const int alterado = estado() == Estado::Alteracao ? codigoAtual() : 0;
    return {gravarLancamentoAbertura(banco(), l, op, exercicioCompetencia(), ctx().VersaoFonte, alterado)};
}

// Turns the shared list filter into the opening-entries filter, adding the accounting account
// typed above the list.
ConsultaCaixa TEXECaixa_Abertura::consultaLista(const FiltroListaCaixa& f) const
{
    FiltroLancamentoAbertura a;
    a.grupo = f.extraFiltro.toInt();
    a.nome = f.nome;
    a.cpf = f.cpf;
    a.cnpj = f.cnpj;
    a.contaCredito = f.codigo;
    a.contaDebito = f.conta;
    a.contaContabil = contaContabil_ ? contaContabil_->text().trimmed() : QString();
    // The requested ordering is only searched for known fragments and then replaced by a fixed
    // clause. " order by c.TPLANCAMENTO" matches in lower case and sorts by group; anything
    // unknown sorts by CODIGO.
    const QString ordem = f.ordem.toLower();
    a.ordem = ordem.contains(u"f.nome")         ? QStringLiteral(" order by f.NOME")
              : ordem.contains(u"c.valor")      ? QStringLiteral(" order by c.VALOR, c.DATAMOV")
              : ordem.contains(u"tplancamento") ? QStringLiteral(" order by c.TPLANCAMENTO")
                                                : QStringLiteral(" order by c.CODIGO");
    return consultaLancamentosAbertura(a);
}

// An empty string means the line was deleted; otherwise the text says why not. The second argument
// is not used.
QString TEXECaixa_Abertura::excluirLinha(int codigo, int)
{
    if (!nivelPodeLancar(ctx().NivelAcesso))
        return kMsgNivelSemAcesso;
    return excluirLancamentoAbertura(banco(), codigo) ? QString()
                                                      : QStringLiteral("Arquivo não localizado para deleção.");
}

void TEXECaixa_Abertura::corrigirGrupo()
{
    if (!ui().question(kCaptionSistema, kPerguntaCorrigirGrupo))
        return;
    // On failure the list is still read again, but the completion message is skipped.
    try {
        corrigirGrupoContasAbertura(banco());
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
        listar();
        return;
    }
    listar();
    ui().info(kMsgCorrecaoConcluida);
}

// With no rows the method returns silently and emitir is not called.
void TEXECaixa_Abertura::relatorioConferencia()
{
    auto linhas = consultaConferenciaLancamentos(banco(), true);
    if (linhas->rowCount() == 0)
        return;
    TQrEmi_ConferenciaLancamentoCaixa rel(QStringLiteral("Lançamentos de Abertura"));
    rel.setRows(linhas);
    emitir(report::preparerOf(rel));
}

// Validates the competência before anything is computed, then passes the window's callbacks to the
// calculation and prints the rows it returns.
void TEXECaixa_Abertura::anexoXIV()
{
    const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
    if (!competencia) {
        ui().error(QStringLiteral("Competência inválida: ") + ctx().CompetenciaAtual);
        return;
    }
    PassosBalancoAbertura passos;
    passos.escolherUnidades = escolherUnidades;
    passos.espera = espera;
    passos.antesDoPasso = antesDoPasso;
    const ResultadoBalancoAbertura r = executarBalancoAbertura(banco(), *competencia, ctx().CpfOperador, passos);
    // Any outcome other than Calculado prints nothing and goes straight to refreshing the list.
    if (r.situacao == SituacaoBalancoAbertura::Calculado)
        imprimirBalancoAbertura(banco(), r.linhas, emitir);
    // The form's show logic again: the list as the computation left the data.
    listar();
}

} // namespace tavrin
