/*
 * Entry window for extra-budget expenses, built on the shared cash window, which calls the
 * overrides here to clear, load, show and save an entry. Leaving the account field drives the
 * form: it refreshes the balance and, for a withholding account, may switch the entry to paying
 * chosen guides. That mode is held in retencao_ together with selecao_, and the two are reset
 * together. Leaving the amount checks it against the balance, the bank account and the guides, and
 * saving hands the fields and the ticked guides to the extra-budget rules.
 */
#include "treasury/forms/TEXECaixaDespesaExtraOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/ConsultasSaldo.h"
#include "shell/TdmRelFinanceiro.h"
#include "treasury/forms/DetalheFonte.h"
#include "treasury/forms/TFrmSelecionarRetencao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace tavrin {

namespace {

// Fixed texts, list type, sort order and document type that the shared window needs before any
// field exists, hence a free function called in the constructor's initialiser.
ConfiguracaoJanelaCaixa configuracaoDespesaExtra()
{
    ConfiguracaoJanelaCaixa c;
    c.titulo = QStringLiteral("Despesas Extra Orçamentária");
    c.legendaLista = QStringLiteral("Financeiro");
    c.legendaEntrada = QStringLiteral("Lançamento Despesa Extra Orçamentária");
    c.tipo = TipoListaCaixa::DespesaExtra;
    c.rotuloCodigo = QStringLiteral("Código Extra");
    c.ordemCodigo = QStringLiteral(" order by c.chave, c.datamov");
    c.rotuloOrdemCodigo = QStringLiteral("Cód. Extra");
    c.rotuloEstorno = QStringLiteral("Estorno de Despesas");
    c.tipoDocumento = 4;
    return c;
}

} // namespace

TEXECaixaDespesaExtraOrcamentaria::TEXECaixaDespesaExtraOrcamentaria(QWidget* parent)
    : JanelaCaixaExtra(configuracaoDespesaExtra(), 2, parent)
{
    setObjectName(QStringLiteral("TEXECaixaDespesaExtraOrcamentaria"));
    auto* f = formulario();
    c_.conta = campoCodigo(QStringLiteral("Conta Banco*"), "DBEdit3", 5);
    c_.fonte = campoCodigo(QStringLiteral("Fonte Recurso*"), "DBEdit5", 3);
    c_.detalhe = campoDetalhe(c_.fonte);
    chave_ = campoCodigo(QStringLiteral("Conta Extra Orç.*:"), "DBEdit2", 5);
    c_.fornecedor = campoFornecedor(QStringLiteral("Contribuinte*"));
    c_.complemento = campoTexto(QStringLiteral("Complemento"), "DBEdit4", 50);
    anoRetencao_ = campoCodigo(QStringLiteral("Ano de Retenção RE*"), "DBEdit12", 4);
    competenciaRef_ = campoCodigo(QStringLiteral("Compet. de Referência*"), "DBEdit13", 6);
    c_.data = campoData(QStringLiteral("Data*"));
    c_.docDebAut = campoTexto(QStringLiteral("Deb.Auto.*"), "DBEdit7", 11);
    cheque_ = campoTexto(QStringLiteral("Núm. Cheque*"), "DBEdit14", 6);
    guias_ = new QToolButton(this);
    guias_->setObjectName(QStringLiteral("SpeedButton4"));
    guias_->setText(QStringLiteral("..."));
    c_.valor = campoValor(guias_);
    c_.historico = campoHistorico();
    c_.exercicio = campoExercicio();
    auto* saldo = new QGroupBox(QStringLiteral("Saldo Extra-Orçamentário R$"), this);
    auto* hs = new QHBoxLayout(saldo);
    lbSaldoExtra_ = new QLabel(QStringLiteral("0,00"), saldo);
    lbSaldoExtra_->setObjectName(QStringLiteral("lbSaldoExtra"));
    hs->addWidget(lbSaldoExtra_);
    f->adicionarLinha(saldo);

    ligarData(c_.data);
    ligarValor(c_.valor, [this] { aoSairDoValor(); });
    ligarPesquisa(c_.conta, QStringLiteral("1"));
    ligarPesquisa(chave_, QStringLiteral("2"));
    connect(chave_, &QLineEdit::editingFinished, this, &TEXECaixaDespesaExtraOrcamentaria::aoSairDaContaExtra);
    // The button does nothing until leaving the account has turned guide payment on, since before
    // that there is no list to choose from.
    connect(guias_, &QToolButton::clicked, this, [this] {
        if (retencao_)
            selecionarGuias();
    });
    // An empty message means the year was accepted; otherwise the error is shown and the focus
    // goes back to the field.
    connect(anoRetencao_, &QLineEdit::editingFinished, this, [this] {
        const QString m = checarAnoRetencao(anoRetencao_->text(), ctx().CompetenciaAtual);
        if (!m.isEmpty()) {
            ui().error(m);
            anoRetencao_->setFocus();
        }
    });
    connect(competenciaRef_, &QLineEdit::editingFinished, this, [this] {
        // Checked against the withholding year as typed at this moment, so a later change of the
        // year does not check this field again by itself.
        const QString m = checarCompetenciaRef(competenciaRef_->text(), anoRetencao_->text(), ctx().CompetenciaAtual);
        if (!m.isEmpty()) {
            ui().error(m);
            competenciaRef_->setFocus();
        }
    });
    // Takes the window as an argument and not by capture, so a replacement can work on whichever
    // window calls it. The ticks end up in that window's selecao_, which selecionarGuias reads
    // afterwards.
    mostrarSeletor = [](TEXECaixaDespesaExtraOrcamentaria& j) {
        const int chave = j.chave_->text().toInt();
        const QString descricao = descricaoDaConta(j.banco(), chave);
        TFrmSelecionarRetencao seletor(
            j.selecao_, QString::number(chave) + u'-' + descricao,
            [&j, chave] {
                return guiasRetencao(j.banco(), chave, j.c_.fonte->text(), ctx().CompetenciaAtual, ctx().GrupoTrabalho,
                                     true);
            },
            j.estorno(), &j);
        seletor.exibir();
    };
    // Comes last because several field pointers have no value until the lines above create them.
    listar();
}

EntradaDespesaExtra TEXECaixaDespesaExtraOrcamentaria::entrada() const
{
    EntradaDespesaExtra e;
    c_.ler(e);
    e.tpLancamento = modo();
    e.chave = chave_->text().toInt();
    e.anoRetencao = anoRetencao_->text();
    e.competenciaRef = competenciaRef_->text();
    e.cheque = cheque_->text();
    return e;
}

// Guide mode and its selection go first, so that ticks left from the previous entry cannot be paid
// with the new one.
void TEXECaixaDespesaExtraOrcamentaria::novaEntrada()
{
    retencao_ = false;
    selecao_.substituir({});
    saldoExtra_ = Currency();
    lbSaldoExtra_->setText(QStringLiteral("0,00"));
    c_.limpar();
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{chave_, anoRetencao_, competenciaRef_, cheque_})
        e->clear();
}

bool TEXECaixaDespesaExtraOrcamentaria::carregarEntrada(const db::Dataset& l)
{
    // A loaded row never reopens guide payment: it is edited as a plain expense, whatever it was
    // saved from.
    retencao_ = false;
    selecao_.substituir({});
    c_.carregar(l);
    chave_->setText(l.value(QStringLiteral("CHAVE")).asString());
    anoRetencao_->setText(l.value(QStringLiteral("ANO_REF_EXTRA")).asString().trimmed());
    competenciaRef_->setText(l.value(QStringLiteral("COMPETENCIA_REF")).asString().trimmed());
    cheque_->setText(l.value(QStringLiteral("CHEQUE")).asString());
    atualizarSaldoExtra();
    return true;
}

void TEXECaixaDespesaExtraOrcamentaria::aoMostrarEntrada()
{
    // The key fields can be changed only while including; in an alteration they stay as loaded,
    // which gravarEntrada relies on.
    const bool chaves = estado() == Estado::Inclusao;
    c_.habilitarChaves(chaves);
    chave_->setEnabled(chaves);
    mostrarTipo(estorno() ? QStringLiteral("Estorno de Despesa Extraorçamentária")
                          : QStringLiteral("Despesa Extraorçamentária"),
                estorno());
    c_.conta->setFocus();
}

// Recomputes the balance at the end of the current competência and keeps it in saldoExtra_ for
// aoSairDoValor. An account of zero or less leaves the balance at zero without a query.
void TEXECaixaDespesaExtraOrcamentaria::atualizarSaldoExtra()
{
    const int chave = chave_->text().toInt();
    saldoExtra_ = Currency();
    if (chave > 0) {
        // The balance functions work through dmRelFinanceiro, alive while
        // the execution screen is; a window opened alone has its own.
        const auto dm = TdmRelFinanceiro::criar();
        // Last day of the month: first day, plus one month, minus one day. Month 02 of 2024 gives
        // 01/03/2024 and then 29/02/2024, which the next call receives as "02/29/2024".
        const QDate fim =
            QDate(exercicioCompetencia(), ctx().CompetenciaAtual.left(2).toInt(), 1).addMonths(1).addDays(-1);
        // The sign is turned, so a result of -150,00 is kept and shown as 150,00, in green; only a
        // balance below zero turns red.
        saldoExtra_ = -CalcularSaldoConta(chave, fim.toString(u"MM/dd/yyyy"), QStringLiteral("S"), QStringLiteral("S"));
    }
    lbSaldoExtra_->setText(saldoExtra_.format());
    lbSaldoExtra_->setStyleSheet(saldoExtra_ < Currency() ? QStringLiteral("color: red")
                                                          : QStringLiteral("color: green"));
}

void TEXECaixaDespesaExtraOrcamentaria::aoSairDaContaExtra()
{
    if (!aoSairDaChave())
        return;
    const int chave = chave_->text().toInt();
    atualizarSaldoExtra();
    // Outside inclusion the balance is all that is refreshed; the amount and the guide mode below
    // belong to a new entry.
    if (estado() != Estado::Inclusao)
        return;
    // Amount and guides belonged to the account typed before, so they are dropped before the new
    // one is examined.
    c_.valor->definirValor(Currency());
    c_.valor->setEnabled(true);
    retencao_ = false;
    selecao_.substituir({});
    // The operator is asked only when the account's PCASP code is a withholding one; for other
    // accounts the question is never evaluated.
    if (contaDeConsignacao(pcaspDaConta(banco(), chave)) &&
        ui().question(kCaptionAtencao,
                      QStringLiteral("Deseja especificar (selecionar) as Guias de Retenção a serem pagas?"))) {
        c_.valor->setEnabled(false);
        selecao_.substituir(
            guiasRetencao(banco(), chave, c_.fonte->text(), ctx().CompetenciaAtual, ctx().GrupoTrabalho));
        // Set before the picker opens, so guide mode stays on even if nothing is ticked and the
        // button can open the picker again.
        retencao_ = true;
        selecionarGuias();
    }
    c_.complemento->setFocus();
}

void TEXECaixaDespesaExtraOrcamentaria::selecionarGuias()
{
    if (mostrarSeletor)
        mostrarSeletor(*this);
    // Replaces whatever was typed. With guides of 30,00 and 20,00 ticked the amount becomes 50,00
    // and is locked; with a single guide it stays open, so that part of it can be paid.
    c_.valor->definirValor(selecao_.total());
    // With no guide ticked (none to pay, or none chosen) the payment is of
    // the amount typed, as without the selection: "Valor" stays free.
    c_.valor->setEnabled(selecao_.quantidade() <= 1 && estado() == Estado::Inclusao && modo() == 1);
}

void TEXECaixaDespesaExtraOrcamentaria::aoSairDoValor()
{
    const Currency valor = c_.valor->valorOuZero();
    // Only a warning: with a balance of 100,00 and an amount of 130,00 it reports -30,00 and the
    // entry goes on.
    if (saldoExtra_ - valor < Currency())
        ui().warning(QStringLiteral("O Saldo da Conta EXTRAORÇAMENTÁRIA está ou ficará negativo. (Saldo R$ ") +
                         (saldoExtra_ - valor).format() + u')',
                     kCaptionSistema);
    // Only a payment takes money out of the bank account, so a reversal skips this check. A
    // refusal cancels the whole entry.
    if (modo() == 1 && !conferirSaldoDebito(banco(), c_.conta->text().toInt(), valor, exercicioCompetencia())) {
        cancelar();
        return;
    }
    if (retencao_) {
        // The amount is held to what the ticked guides allow; when it had to change, the focus
        // returns so that the operator sees the new figure.
        const Currency corrigido = limitarValorGuia(valor, selecao_);
        if (corrigido != valor) {
            c_.valor->definirValor(corrigido);
            c_.valor->setFocus();
        }
    }
}

// Returns the codes of the rows written; an empty list means nothing was saved.
std::vector<int> TEXECaixaDespesaExtraOrcamentaria::gravarEntrada()
{
    if (estado() == Estado::Alteracao) {
        EntradaDespesaExtra e = entrada();
        // The account comes from the row being altered and not from the field, so an alteration
        // cannot move the movement to another account.
        e.chave = chaveAtual();
        if (!alterarDespesaExtra(banco(), codigoAtual(), e, operador()))
            return {};
        return {codigoAtual()};
    }
    // Outside guide mode an empty list is passed whatever selecao_ holds, which makes it an
    // ordinary expense.
    const auto codigos = salvarDespesaExtra(banco(), entrada(),
                                            retencao_ ? selecao_.marcadas() : std::vector<GuiaRetencao>{}, operador());
    return codigos;
}

} // namespace tavrin
