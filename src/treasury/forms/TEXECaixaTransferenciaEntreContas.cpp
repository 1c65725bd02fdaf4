/*
 * Runs the window for transfers between two accounts, in one of two kinds read from the execution
 * values and kept in tipo_ from construction on. An entry is gathered by entrada(), checked,
 * confirmed by the operator and then either inserted or written as an alteration of a few columns.
 * The list has its own query, built in consultaLista. Kind 1 also enables the view of all months
 * and the reversal of a listed transfer, which writes a new entry, offers it for printing and
 * selects it in the list.
 */
#include "treasury/forms/TEXECaixaTransferenciaEntreContas.h"

#include "core/Mensagens.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "core/ValoresExecucao.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "treasury/forms/DetalheFonte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tavrin {

namespace {

// Takes four characters after the first two of the active competence: "052024" gives 2024.
int exercicio()
{
    return ctx().CompetenciaAtual.mid(2, 4).toInt();
}

// Any value other than 1 counts as kind 2, so the window always has one of the two.
int tipoDaTela()
{
    return valoresExecucao().TipoTransferencia == 1 ? 1 : 2;
}

// Runs as an argument to the base constructor, before tipo_ is initialised, which is why it calls
// tipoDaTela() instead of reading the member.
ConfiguracaoJanelaCaixa configuracaoTransferencia()
{
    ConfiguracaoJanelaCaixa c;
    c.titulo = QStringLiteral("Transferência");
    c.legendaLista = QStringLiteral("Financeiro");
    c.legendaEntrada = tipoDaTela() == 1 ? QStringLiteral("Transferências Concedidas\\Recebidas ")
                                         : QStringLiteral("Transferências Bancárias ");
    c.rotuloCodigo = QStringLiteral("Conta Receita");
    c.ordemCodigo = tipoDaTela() == 1 ? QStringLiteral(" order by c.CHAVE, c.DATAMOV")
                                      : QStringLiteral(" order by c.CODCONTA, c.DATAMOV");
    c.rotuloOrdemCodigo = QStringLiteral("Conta ");
    c.filtrosTipo = {QStringLiteral("Ordinário"), QStringLiteral("Estorno")};
    c.condicoesTipo = {QStringLiteral("1"), QStringLiteral("2")}; // TPLANCAMENTO, read by consultaLista
    c.tipoDocumento = 7;
    return c;
}

} // namespace

TEXECaixaTransferenciaEntreContas::TEXECaixaTransferenciaEntreContas(QWidget* parent)
    : JanelaCaixa(configuracaoTransferencia(), parent), tipo_(tipoDaTela())
{
    setObjectName(QStringLiteral("TEXECaixaTransferenciaEntreContas"));
    auto* f = formulario();
    conta_ = campoCodigo(QStringLiteral("Conta Despesa* "), "DBEdit3", 5);
    fonte_ = campoCodigo(QStringLiteral("Fonte Recurso*"), "DBEdit5", 3);
    detalhe_ = new QComboBox(this);
    detalhe_->setObjectName(QStringLiteral("DBComboBox4"));
    // Receives fonte_, so the source field must exist before the detail list is set up.
    montarDetalheFonte(detalhe_, fonte_, exercicio());
    f->adicionar(QStringLiteral("Detalhe Fonte*"), detalhe_);
    chave_ = campoCodigo(QStringLiteral("Conta Receita*"), "DBEdit2", 5);
    fornecedor_ = campoFornecedor(QStringLiteral("Contribuinte*"));
    complemento_ = campoTexto(QStringLiteral("Complemento"), "DBEdit4", 50);
    doc_ = campoTexto(QStringLiteral("Documento"), "DBEdit11", 40);
    data_ = campoData(QStringLiteral("Data Mov*"));
    docDebAut_ = campoTexto(QStringLiteral("Deb.Auto.*"), "DBEdit7", 11);
    cheque_ = campoTexto(QStringLiteral("Cheque*"), "DBEdit14", 6);
    valor_ = campoValor();
    historico_ = new QPlainTextEdit(this);
    historico_->setObjectName(QStringLiteral("DBMemo1"));
    historico_->setMaximumHeight(80);
    f->adicionar(QStringLiteral("Histórico*"), historico_);
    exercicio_ = new GrupoRadio(
        QStringLiteral("Tipo da Fonte de Recursos*"),
        {QStringLiteral("Recursos do Exercício"), QStringLiteral("Recursos do Exercício Anterior")}, this);
    f->adicionarLinha(exercicio_);

    estornar_ = new QPushButton(QStringLiteral("Estornar Transf."), this);
    estornar_->setObjectName(QStringLiteral("BtnEstornarTransf"));
    estornar_->setToolTip(QStringLiteral("Estorno de Transferência"));
    estornar_->setEnabled(tipo_ == 1);
    layout()->addWidget(estornar_);
    connect(estornar_, &QPushButton::clicked, this, [this] { estornar(); });

    // Every month up to the active one, to look at: nothing may be added,
    // altered or deleted meanwhile.
    todas_ = new QCheckBox(QStringLiteral("Todas Competências"), this);
    todas_->setObjectName(QStringLiteral("CheckBox1"));
    todas_->setEnabled(tipo_ == 1);
    layout()->addWidget(todas_);
    connect(todas_, &QCheckBox::toggled, this, [this](bool marcada) {
        // The buttons are found by object name; renaming one would leave it enabled here without
        // any error, since a name not found is skipped.
        for (const char* nome : {"BitBtn3", "BitBtn4", "BitBtn6"})
            if (auto* b = findChild<QPushButton*>(QString::fromLatin1(nome)))
                b->setEnabled(!marcada);
        // Lists again after each toggle because consultaLista reads the checkbox when it builds
        // the query.
        listar();
    });

    ligarData(data_);
    ligarValor(valor_, [this] { conferirSaldo(); });
    ligarPesquisa(conta_, QStringLiteral("1"));
    ligarPesquisa(chave_, QStringLiteral("1"));
    // The balance depends on both account and amount, so leaving either one repeats the check.
    connect(conta_, &QLineEdit::editingFinished, this, [this] { conferirSaldo(); });
    // Comes last because the query reads tipo_ and the checkbox, which must both be in place.
    listar();
}

OperadorCaixa TEXECaixaTransferenciaEntreContas::operador() const
{
    return {ctx().CompetenciaAtual, ctx().VersaoReceita, ctx().CpfOperador, ctx().NomeOperador, QDate::currentDate()};
}

// Checks the paying account's balance, during an inclusion only. The && skips accounts that aren't
// bank accounts. An amount not yet typed counts as zero, and a failed check cancels the whole
// entry instead of just the field.
void TEXECaixaTransferenciaEntreContas::conferirSaldo()
{
    if (estado() != Estado::Inclusao || conta_->text().isEmpty())
        return;
    const int conta = conta_->text().toInt();
    if (contaBancaria(banco(), conta) && !conferirSaldoDebito(banco(), conta, valor_->valorOuZero(), exercicio()))
        cancelar();
}

Transferencia TEXECaixaTransferenciaEntreContas::entrada() const
{
    Transferencia t;
    t.tipo = tipo_;
    t.codConta = conta_->text().toInt();
    t.chave = chave_->text().toInt();
    t.tpPago = fonte_->text();
    t.detalheFt = detalheDoItem(exercicio(), detalhe_->currentIndex());
    // Index -1 means no detail is selected; the flag lets the checks tell that apart from a chosen
    // item.
    t.detalheEscolhido = detalhe_->currentIndex() >= 0;
    t.fornecedor = fornecedor_->text();
    t.complemento = complemento_->text();
    t.doc = doc_->text();
    t.cheque = cheque_->text();
    t.docDebAut = docDebAut_->text();
    t.historico = historico_->toPlainText();
    t.dataMov = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    t.valor = valor_->valorOuZero();
    // The stored value is the radio position plus one: 1 for the current year's resources, 2 for
    // the previous year's. carregarEntrada converts it back.
    t.ftExercicio = exercicio_->indice() + 1;
    return t;
}

void TEXECaixaTransferenciaEntreContas::novaEntrada()
{
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{conta_, chave_, fonte_, fornecedor_, cheque_, docDebAut_,
                                                          complemento_, doc_, data_})
        e->clear();
    valor_->definirValor(Currency());
    historico_->clear();
    exercicio_->definirIndice(0);
    detalhe_->setCurrentIndex(0);
}

bool TEXECaixaTransferenciaEntreContas::carregarEntrada(const db::Dataset& l)
{
    // Asked before any field is touched, so a refused row leaves the form as it was and the false
    // return reports that nothing was loaded.
    const QString recusa = checarAlteracaoTransferencia(banco(), l.value(QStringLiteral("CODIGO")).asInt());
    if (!recusa.isEmpty()) {
        ui().error(recusa);
        return false;
    }
    auto t = [&l](const char* c) { return l.value(QString::fromLatin1(c)).asString(); };
    conta_->setText(t("CODCONTA"));
    chave_->setText(t("CHAVE"));
    fonte_->setText(t("TPPAGO").trimmed());
    fornecedor_->setText(t("FORNECEDOR"));
    complemento_->setText(t("COMPLEMENTO"));
    doc_->setText(t("DOC"));
    cheque_->setText(t("CHEQUE"));
    docDebAut_->setText(t("DOC_DEBAUT"));
    historico_->setPlainText(t("HISTORICO"));
    data_->setText(l.value(QStringLiteral("DATAMOV")).asDate().toString(u"dd/MM/yyyy"));
    valor_->definirValor(l.value(QStringLiteral("VALOR")).asCurrency());
    // Only 2 selects the previous year; a null or any other value falls back to the current year.
    exercicio_->definirIndice(l.value(QStringLiteral("FT_EXERCICIO")).asInt() == 2 ? 1 : 0);
    selecionarDetalhe(detalhe_, t("DETALHE_FT"), exercicio());
    return true;
}

// The fields closed here are the ones gravarEntrada leaves out of an alteration. Opening another
// one would also need its column in a.campos, or the change typed would be lost.
void TEXECaixaTransferenciaEntreContas::aoMostrarEntrada()
{
    const bool chaves = estado() == Estado::Inclusao;
    for (QWidget* w : std::initializer_list<QWidget*>{conta_, chave_, fonte_, fornecedor_, valor_, exercicio_})
        w->setEnabled(chaves);
}

// Works through access level, entry checks and the operator's confirmation before anything is
// written. Each refusal returns an empty vector, and success returns the code of the entry
// inserted or altered.
std::vector<int> TEXECaixaTransferenciaEntreContas::gravarEntrada()
{
    if (!nivelPodeLancar(ctx().NivelAcesso)) {
        ui().error(kMsgNivelSemAcesso);
        return {};
    }
    // The required fields hold for an alteration too: the typed history,
    // date and documents are what an alteration changes.
    const Transferencia t = entrada();
    const QString erro = checarTransferencia(banco(), t, ctx().GrupoTrabalho, operador());
    if (!erro.isEmpty()) {
        ui().error(erro);
        return {};
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return {};
    if (estado() == Estado::Inclusao)
        return {gravarTransferencia(banco(), t, operador(), ctx().GrupoTrabalho)};
    AlteracaoCaixa a;
    a.codigo = codigoAtual();
    a.chave = chaveAtual();
    // Just these columns change; accounts, source, supplier and amount keep their stored values.
    // The history is cut to 255 characters, so a text of 300 loses its last 45.
    a.campos = {{"DATAMOV", t.dataMov},         {"DOC", t.doc},
                {"COMPLEMENTO", t.complemento}, {"HISTORICO", t.historico.left(255)},
                {"CHEQUE", t.cheque},           {"DOC_DEBAUT", t.docDebAut},
                {"DETALHE_FT", t.detalheFt}};
    a.competencia = ctx().CompetenciaAtual;
    a.cpf = ctx().CpfOperador;
    a.nome = ctx().NomeOperador;
    a.hoje = QDate::currentDate();
    const QString recusa = alterarLancamentoCaixa(banco(), a);
    if (!recusa.isEmpty()) {
        ui().error(recusa);
        return {};
    }
    return {a.codigo};
}

// Turns the window's common filter into the transfer query's own. The general code filter stands
// for the receiving account here, matching the "Conta Receita" caption, and the account filter for
// the paying one.
ConsultaCaixa TEXECaixaTransferenciaEntreContas::consultaLista(const FiltroListaCaixa& f) const
{
    FiltroTransferencias t;
    t.tipo = tipo_;
    t.competencia = f.competencia;
    t.grupoTrabalho = f.grupoTrabalho;
    // Holds the "1" or "2" set in condicoesTipo, used as a number and not as SQL; empty text
    // becomes 0.
    t.tpLancamento = f.extraFiltro.toInt();
    t.contaDespesa = f.conta;
    t.contaReceita = f.codigo;
    t.nome = f.nome;
    t.todasCompetencias = todas_ && todas_->isChecked();
    t.cpf = f.cpf;
    t.cnpj = f.cnpj;
    t.ordem = f.ordem;
    return consultaTransferencias(t);
}

// A refusal goes back as text for the caller. The second argument is left unnamed because the code
// alone identifies the transfer.
QString TEXECaixaTransferenciaEntreContas::excluirLinha(int codigo, int)
{
    if (!nivelPodeLancar(ctx().NivelAcesso))
        return kMsgNivelSemAcesso;
    return excluirTransferencia(banco(), codigo, ctx().DataSessao);
}

// Reverses the selected transfer after two confirmations and a date. Until estornarTransferencia
// is called nothing is written, so leaving at any earlier step has no effect on the data.
void TEXECaixaTransferenciaEntreContas::estornar()
{
    if (tipo_ != 1 || lista().recNo() == 0)
        return;
    // Kept before the dialogs and the new listing, so the reversal applies to the row selected
    // when the button was pressed.
    const int codigo = lista().value(QStringLiteral("CODIGO")).asInt();
    // Only an ordinary transfer, type 1, can be reversed; a reversal can't be reversed in turn.
    if (lista().value(QStringLiteral("TPLANCAMENTO")).asInt() != 1) {
        ui().error(kMsgEstornarEstornoTransferencia);
        return;
    }
    if (!ui().question(kCaptionSistema, kPerguntaEstornarTransferencia))
        return;
    const QString data = ui().inputBox(kCaptionSistema, kPerguntaDataEstorno, ctx().DataProcessamento);
    // The date is tested against the active competence before the final confirmation, so the
    // operator never confirms a date that would be turned down here.
    if (!dataEstornoValida(data, ctx().CompetenciaAtual)) {
        ui().error(kMsgDataEstornoInvalida);
        return;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return;
    int novo = 0;
    // A RecusaCaixa carries the text to show and ends the operation before printing or listing;
    // other exceptions pass through to the caller.
    try {
        novo = estornarTransferencia(banco(), codigo, data, operador());
    } catch (const RecusaCaixa& r) {
        ui().error(r.texto());
        return;
    }
    // The reversal's document goes to the print launcher, as a transfer's does.
    if (impressaoCaixa()) {
        // The window is hidden while the launcher runs and shown again afterwards. The 7 is the
        // same document type as in the window's configuration.
        hide();
        impressaoCaixa()({7, novo, QString::number(novo)});
        show();
    }
    // The new entry isn't in the rows loaded earlier, so the list has to be read again before
    // locate() can find it.
    listar();
    lista().locate(QStringLiteral("CODIGO"), {novo});
}

} // namespace tavrin
