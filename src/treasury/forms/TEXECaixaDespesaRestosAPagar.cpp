/*
 * Pays, alters, reverses and deletes payments of restos a pagar. Number and year load the
 * commitment into situacao_, from which the totals, the movement grid and the proposed values
 * come; then each field left checks or fills the next ones. In a reversal the parcel brings back
 * the original payment, kept in estornada_ as the base of the new row. Saving gathers the widgets
 * into one PagamentoRP, repeats the gross check if it is still due, validates, asks for the
 * withholdings when net is below gross, and writes after the operator confirms.
 */
#include "treasury/forms/TEXECaixaDespesaRestosAPagar.h"

#include "core/Mensagens.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "treasury/forms/TFormStringGrid.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/GrupoRadio.h"
#include "treasury/forms/DetalheFonte.h"
#include "treasury/forms/TFrmLiquidacao_RP.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <algorithm>

namespace tavrin {

namespace {

// Year of the current competência, which is held as month then year: "022024" gives 2024.
int exercicio()
{
    return ctx().CompetenciaAtual.mid(2, 4).toInt();
}

ConfiguracaoJanelaCaixa configuracao()
{
    ConfiguracaoJanelaCaixa c;
    c.titulo = QStringLiteral("Despesas Extra Orçamentária Restos a Pagar");
    c.legendaLista = QStringLiteral("Financeiro");
    c.legendaEntrada = QStringLiteral("Lançamento Despesa Extra Orçamentária - Restos a Pagar");
    c.tipo = TipoListaCaixa::RestosAPagar;
    c.rotuloCodigo = QStringLiteral("Nº Empenho RP");
    c.buscaPagamentoRP = true;
    c.ordemCodigo = QStringLiteral(" order by c.codigo, c.rd desc");
    c.rotuloOrdemCodigo = QStringLiteral("Código");
    c.rotuloEstorno = QStringLiteral("Estorno de Despesas");
    c.tipoDocumento = 5;
    c.filtroTipoAtivo = false;
    return c;
}

// The percentage of a SEFIP base: empty when not typed.
std::optional<Currency> percentual(const EditDinheiro* e)
{
    // Keeps "not typed" apart from zero: a blank field gives no value, while "0,00" is a
    // percentage of zero.
    return e->text().trimmed().isEmpty() ? std::nullopt : e->valor();
}

} // namespace

TEXECaixaDespesaRestosAPagar::TEXECaixaDespesaRestosAPagar(QWidget* parent) : JanelaCaixa(configuracao(), parent)
{
    setObjectName(QStringLiteral("TEXECaixaDespesaRestosAPagar"));
    // Liquidation is reached through this member, so conferirBruto does not depend on the dialog
    // itself and skips the step when the member is empty.
    liquidar = [this](int nemp, const QString& ano) {
        TFrmLiquidacao_RP janela(nemp, ano, this);
        janela.exibir();
    };
    grade = [this](const PagamentoRP& p,
                   std::vector<LinhaRetencao> linhas) -> std::optional<std::vector<LinhaRetencao>> {
        TFormStringGrid g(CompletarZeros(p.NEMP_RP, 7), CompletarZeros(p.PARCELA, 2), p.VL_EMP, p.VALOR,
                          std::move(linhas), this);
        // Any way of closing the grid other than accepting gives no result, which gravarEntrada
        // takes as giving up the save; that is different from accepting an empty list.
        if (g.exibir() != QDialog::Accepted)
            return std::nullopt;
        return g.resultado();
    };

    auto* f = formulario();
    auto dinheiro = [&](const QString& rotulo, const char* nome) {
        auto* e = new EditDinheiro(this);
        e->setObjectName(QString::fromLatin1(nome));
        f->adicionar(rotulo, e);
        return e;
    };
    const auto legenda = [](const char* coluna) { return legendaPagamentoRP(QString::fromLatin1(coluna)); };
    nemp_ = campoCodigo(legenda("NEMP_RP"), "edtNumEmpenho", 7);
    ano_ = campoCodigo(legenda("ANO_RP"), "edtAnoEmpenho", 4);
    parcela_ = campoCodigo(legenda("PARCELA"), "edtParcela", 2);
    // The loaded commitment with its payments and reversals up to the competência.
    movimentos_ = new QTableWidget(0, 7, this);
    movimentos_->setObjectName(QStringLiteral("grdMovimentosRP"));
    movimentos_->setHorizontalHeaderLabels({QStringLiteral("Valor Inscrito R$"), QStringLiteral("Conta"),
                                            QStringLiteral("Parcela"), QStringLiteral("Desp 1/ Est 2"),
                                            QStringLiteral("Valor Pago R$"), QStringLiteral("Data Pagamento"),
                                            QStringLiteral("Identificador")});
    movimentos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps the grid out of the tab order, so that tabbing goes from the parcel on to the fields
    // to be typed.
    movimentos_->setFocusPolicy(Qt::NoFocus);
    movimentos_->verticalHeader()->hide();
    movimentos_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    movimentos_->setMaximumHeight(110);
    f->quebrarLinha();
    f->adicionarLinha(movimentos_);
    fornecedor_ = campoCodigo(legenda("FORNECEDOR"), "edtFornecedor", 14);
    fornecedor_->setEnabled(false);
    complemento_ = campoTexto(legenda("COMPLEMENTO"), "edtComplemento", 50);
    conta_ = campoCodigo(legenda("CODCONTA"), "edtConta", 5);
    doc_ = campoTexto(legenda("DOC"), "edtDocumento", 30);
    fonte_ = campoCodigo(legenda("TPPAGO"), "edtFonte", 3);
    detalhe_ = new QComboBox(this);
    detalhe_->setObjectName(QStringLiteral("cbDetalheFonte"));
    // Needs fonte_ to exist already, as the detail list is tied to that field.
    montarDetalheFonte(detalhe_, fonte_, exercicio());
    f->adicionar(legenda("DETALHE_FT"), detalhe_);
    chave_ = campoCodigo(legenda("CHAVE"), "edtContaRP", 5);
    exercicio_ = new GrupoRadio(
        legenda("FT_EXERCICIO"),
        {QStringLiteral("Recursos do Exercício"), QStringLiteral("Recursos do Exercício Anterior")}, this);
    f->adicionarLinha(exercicio_);
    bruto_ = dinheiro(legenda("VL_EMP"), "edtValorBruto");
    liquido_ = dinheiro(legenda("VALOR"), "edtValorLiquido");
    liquido_->setToolTip(kDicaGradeRetencoes);
    auto* dicaRetencoes = new QLabel(kDicaGradeRetencoes, this);
    dicaRetencoes->setObjectName(QStringLiteral("lblDicaRetencoes"));
    dicaRetencoes->setWordWrap(true);
    f->adicionarLinha(dicaRetencoes);
    data_ = new EditMascara(QStringLiteral("99/99/9999"), this);
    data_->setObjectName(QStringLiteral("edtData"));
    f->adicionar(legenda("DATAMOV"), data_);
    docDebAut_ = campoTexto(legenda("DOC_DEBAUT"), "edtDebAut", 11);
    cheque_ = campoTexto(legenda("CHEQUE"), "edtCheque", 6);
    numeroNF_ = campoTexto(legenda("NUMERONF"), "edtNumeroNF", 15);
    serieNF_ = campoTexto(legenda("SERIENF"), "edtSerieNF", 12);
    dataNF_ = new EditMascara(QStringLiteral("99/99/9999"), this);
    dataNF_->setObjectName(QStringLiteral("edtDataNF"));
    f->adicionar(legenda("DATANF"), dataNF_);
    historico_ = new QPlainTextEdit(this);
    historico_->setObjectName(QStringLiteral("memHistorico"));
    historico_->setMaximumHeight(80);
    f->adicionar(legenda("HISTORICO"), historico_);
    auto* gefip = new QGroupBox(QStringLiteral("Base de Cálculo GEFIP "), this);
    auto* fg = new QFormLayout(gefip);
    inss_ = new EditDinheiro(gefip);
    irrf_ = new EditDinheiro(gefip);
    rpps_ = new EditDinheiro(gefip);
    fg->addRow(QStringLiteral("INSS"), inss_);
    fg->addRow(QStringLiteral("IRRF"), irrf_);
    fg->addRow(QStringLiteral("Prev.Propria"), rpps_);
    f->adicionarLinha(gefip);
    auto* totais = new QGroupBox(this);
    auto* ft = new QFormLayout(totais);
    auto total = [&](const QString& legenda, const char* nome) {
        auto* l = new QLabel(QStringLiteral("0,00"), totais);
        l->setObjectName(QString::fromLatin1(nome));
        ft->addRow(legenda, l);
        return l;
    };
    lbRestos_ = total(QStringLiteral("Valor Rest. a Pagar R$"), "lbValorRP");
    lbLiquidado_ = total(QStringLiteral("Valor Liquidado R$:"), "lbValorLiquidado");
    lbPago_ = total(QStringLiteral("Valor Pago R$:"), "lbValorPago");
    lbSaldo_ = new QLabel(QStringLiteral("0,00"), totais);
    lbSaldo_->setObjectName(QStringLiteral("lbSaldo"));
    lbSaldoLegenda_ =
        new QLabel(estorno() ? QStringLiteral("Saldo para Estorno R$:") : QStringLiteral("Saldo a Pagar R$:"), totais);
    ft->addRow(lbSaldoLegenda_, lbSaldo_);
    f->adicionarLinha(totais);

    ligarData(data_);
    ligarPesquisa(conta_, QStringLiteral("1"));
    // The liability accounts offered are those of the resto's year.
    ligarPesquisa(chave_, QStringLiteral("2"), [this] { return ano_->text().trimmed(); });
    // The commitment is loaded when its year is left, or its number with
    // the year typed, whichever comes last: the two in any order.
    ligarSaida(ano_, [this] {
        // Passing through the year again with the same commitment loaded changes nothing; a reload
        // would replace the parcel, amounts and history already typed. After a failed search it
        // does try again.
        if (outroEmpenho() || !situacao_.encontrado)
            carregarEmpenho();
    });
    ligarSaida(nemp_, [this] {
        // The number alone does not identify a commitment, so nothing is searched until the year
        // has its four characters.
        if (ano_->text().trimmed().size() == 4 && outroEmpenho())
            carregarEmpenho();
    });
    connect(parcela_, &QLineEdit::editingFinished, this, [this] {
        // Moving to the cancel button also makes the field lose focus; the test keeps an entry
        // about to be dropped from raising searches and messages. The other handlers below use it
        // for the same reason.
        if (estado() == Estado::Inclusao && !indoParaCancelar())
            sairParcela();
    });
    connect(conta_, &QLineEdit::editingFinished, this, [this] {
        if (estado() != Estado::Lista && !conta_->text().isEmpty() && !indoParaCancelar())
            fontesDaConta();
    });
    // Whenever the gross is left, typed or as the commitment filled it.
    ligarSaida(bruto_, [this] {
        // Reversals are left out because their gross is copied from the payment and not typed.
        if (estado() == Estado::Inclusao && !estorno())
            sairBruto();
    });
    connect(liquido_, &QLineEdit::editingFinished, this, [this] {
        if (estado() == Estado::Inclusao && !indoParaCancelar())
            sairLiquido();
    });
    connect(data_, &QLineEdit::editingFinished, this, [this] {
        if (indoParaCancelar())
            return;
        const QDate d = QDate::fromString(data_->text(), u"dd/MM/yyyy");
        // A reversal may not be dated before its payment. With a payment of 10/05/2024, typing
        // 08/05/2024 shows the message and puts 10/05/2024 in the field; the same day is accepted.
        // An invalid date on either side skips the comparison.
        if (estorno() && estado() == Estado::Inclusao && estornada_.dataPagamento.isValid() && d.isValid() &&
            estornada_.dataPagamento > d) {
            ui().showMessage(kMsgDataEstornoAntesPagamento + estornada_.dataPagamento.toString(u"dd/MM/yyyy"));
            data_->setText(estornada_.dataPagamento.toString(u"dd/MM/yyyy"));
            data_->setFocus();
        }
    });
    listar();
}

// Builds the payment from the widgets as they stand, without checking anything; the checks work on
// the copy returned.
PagamentoRP TEXECaixaDespesaRestosAPagar::entrada() const
{
    // A reversal starts from the payment found by sairParcela, so that what has no widget, such as
    // codigoPagamento, is carried into the new row. The lines below then overwrite what the form
    // shows.
    PagamentoRP p = estorno() ? estornada_ : PagamentoRP{};
    p.TPLANCAMENTO = modo();
    p.NEMP_RP = nemp_->text().toInt();
    p.ANO_RP = ano_->text().trimmed();
    p.PARCELA = parcela_->text().toInt();
    p.CODCONTA = conta_->text().toInt();
    p.CHAVE = chave_->text().toInt();
    p.TPPAGO = fonte_->text().trimmed();
    p.DETALHE_FT = detalheDoItem(exercicio(), detalhe_->currentIndex());
    // The radio group counts from 0 and the column from 1: "Recursos do Exercício" is stored as 1,
    // the previous year's as 2.
    p.FT_EXERCICIO = exercicio_->indice() + 1;
    p.FORNECEDOR = fornecedor_->text().trimmed();
    p.COMPLEMENTO = complemento_->text();
    p.DOC = doc_->text();
    p.DOC_DEBAUT = docDebAut_->text().trimmed();
    p.CHEQUE = cheque_->text().trimmed();
    p.NUMERONF = numeroNF_->text().trimmed();
    p.SERIENF = serieNF_->text().trimmed();
    // Text that is not a full valid date gives a null QDate, so a blank field arrives as no date.
    p.DATANF = QDate::fromString(dataNF_->text(), u"dd/MM/yyyy");
    p.DATAMOV = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    p.HISTORICO = historico_->toPlainText();
    p.VL_EMP = bruto_->valorOuZero();
    p.VALOR = liquido_->valorOuZero();
    p.VIBINSS = percentual(inss_);
    p.VIBIRRF = percentual(irrf_);
    p.VIBRPPS = percentual(rpps_);
    return p;
}

void TEXECaixaDespesaRestosAPagar::novaEntrada()
{
    situacao_ = {};
    // With no commitment marked as loaded, outroEmpenho answers true and the next one typed is
    // searched even if it equals the last.
    carregado_.reset();
    estornada_ = {};
    valorConferido_ = false;
    brutoConferido_.reset();
    for (QLineEdit* e :
         std::initializer_list<QLineEdit*>{nemp_, ano_, parcela_, conta_, fonte_, chave_, fornecedor_, complemento_,
                                           doc_, docDebAut_, cheque_, numeroNF_, serieNF_, data_, dataNF_})
        e->clear();
    bruto_->definirValor(Currency());
    liquido_->definirValor(Currency());
    for (EditDinheiro* e : {inss_, irrf_, rpps_})
        e->definirValor(Currency::fromCents(10000));
    historico_->clear();
    exercicio_->definirIndice(0);
    detalhe_->setCurrentIndex(0);
    // Runs after situacao_ was emptied, so the totals and the movement grid of the previous entry
    // disappear too.
    mostrarTotais();
}

// Loads the selected list row for editing, or refuses it and returns false before touching any
// field.
bool TEXECaixaDespesaRestosAPagar::carregarEntrada(const db::Dataset& l)
{
    // Only rows with RD 2 and OE 2 can be edited here; for the rest the operator gets the
    // withholding message.
    if (l.value(QStringLiteral("RD")).asInt() != 2 || l.value(QStringLiteral("OE")).asInt() != 2) {
        ui().showMessage(kMsgEdicaoRetencao);
        return false;
    }
    nemp_->setText(l.value(QStringLiteral("NEMP_RP")).asString());
    ano_->setText(l.value(QStringLiteral("ANO_RP")).asString().trimmed());
    parcela_->setText(l.value(QStringLiteral("PARCELA")).asString());
    conta_->setText(l.value(QStringLiteral("CODCONTA")).asString());
    chave_->setText(l.value(QStringLiteral("CHAVE")).asString());
    fonte_->setText(l.value(QStringLiteral("TPPAGO")).asString().trimmed());
    fornecedor_->setText(l.value(QStringLiteral("FORNECEDOR")).asString().trimmed());
    complemento_->setText(l.value(QStringLiteral("COMPLEMENTO")).asString());
    doc_->setText(l.value(QStringLiteral("DOC")).asString());
    docDebAut_->setText(l.value(QStringLiteral("DOC_DEBAUT")).asString().trimmed());
    cheque_->setText(l.value(QStringLiteral("CHEQUE")).asString().trimmed());
    numeroNF_->setText(l.value(QStringLiteral("NUMERONF")).asString().trimmed());
    serieNF_->setText(l.value(QStringLiteral("SERIENF")).asString().trimmed());
    dataNF_->setText(l.value(QStringLiteral("DATANF")).asDate().toString(u"dd/MM/yyyy"));
    data_->setText(l.value(QStringLiteral("DATAMOV")).asDate().toString(u"dd/MM/yyyy"));
    historico_->setPlainText(l.value(QStringLiteral("HISTORICO")).asString());
    bruto_->definirValor(l.value(QStringLiteral("VL_EMP")).asCurrency());
    liquido_->definirValor(l.value(QStringLiteral("VALOR")).asCurrency());
    // Turns the stored 1 or 2 into index 0 or 1. A stored 0 would give -1, which selects nothing,
    // so it is raised to the first option.
    exercicio_->definirIndice(std::max(0, l.value(QStringLiteral("FT_EXERCICIO")).asInt() - 1));
    selecionarDetalhe(detalhe_, l.value(QStringLiteral("DETALHE_FT")).asString(), exercicio());
    // The percentages are not among the list's columns: read from the row.
    const BasesGefipRP bases = basesGefipRP(banco(), l.value(QStringLiteral("ID")).asInt());
    const std::pair<EditDinheiro*, std::optional<Currency>> campos[] = {
        {inss_, bases.VIBINSS}, {irrf_, bases.VIBIRRF}, {rpps_, bases.VIBRPPS}};
    // A base missing in the row clears its field, so that saving again keeps it missing and does
    // not turn it into zero.
    for (const auto& [e, v] : campos) {
        if (v)
            e->definirValor(*v);
        else
            e->clear();
    }
    // The row does not carry the commitment's totals, and the validation at save needs them, so
    // they are read again here.
    situacao_ = situacaoRP(banco(), nemp_->text().toInt(), ano_->text(), ctx().CompetenciaAtual, ctx().GrupoTrabalho);
    // Marks the commitment as loaded, matching what carregarEmpenho does for a typed one.
    carregado_ = std::pair{nemp_->text().toInt(), ano_->text().trimmed()};
    mostrarTotais();
    return true;
}

void TEXECaixaDespesaRestosAPagar::aoMostrarEntrada()
{
    const bool inclusao = estado() == Estado::Inclusao;
    // Number, year and parcel identify the payment, so they are closed once the row exists.
    for (QWidget* w : std::initializer_list<QWidget*>{nemp_, ano_, parcela_})
        w->setEnabled(inclusao);
    const bool deCopia = !inclusao || estorno();
    // Gives three cases: a new payment opens these fields; a reversal closes them, as they come
    // from the original payment; an alteration leaves just the cheque and the automatic debit
    // open.
    for (QWidget* w : std::initializer_list<QWidget*>{bruto_, liquido_, conta_, fonte_, chave_, cheque_, docDebAut_})
        w->setEnabled(!deCopia || (!inclusao && (w == cheque_ || w == docDebAut_)));
    exercicio_->setEnabled(inclusao);
    rotuloTipo()->setText(estorno() ? QStringLiteral("Estorno de Pagamento R.P.")
                                    : QStringLiteral("Pagamento de R.P."));
    rotuloTipo()->setStyleSheet(estorno() ? QStringLiteral("color: red; font-weight: bold")
                                          : QStringLiteral("color: navy; font-weight: bold"));
    (inclusao ? static_cast<QWidget*>(nemp_) : static_cast<QWidget*>(complemento_))->setFocus();
}

void TEXECaixaDespesaRestosAPagar::mostrarTotais()
{
    // Figures are net of what was undone: 1.000,00 inscribed with 100,00 cancelled shows 900,00,
    // and 500,00 paid with 200,00 reversed shows 300,00 as paid.
    lbRestos_->setText((situacao_.empenho.inscrito() - situacao_.totalCancelado).format());
    lbLiquidado_->setText(situacao_.valorLiquidado.format());
    lbPago_->setText((situacao_.totalPago - situacao_.totalEstornado).format());
    // The balance depends on the mode: what can still be paid, or what can still be reversed.
    lbSaldo_->setText(situacao_.saldoAPagar(estorno()).format());
    mostrarMovimentos();
}

void TEXECaixaDespesaRestosAPagar::mostrarMovimentos()
{
    // The grid is rebuilt from nothing each time; a commitment that was not found leaves it empty.
    movimentos_->setRowCount(0);
    if (!situacao_.encontrado)
        return;
    const QString inscrito = situacao_.empenho.inscrito().format();
    auto linha = [this, &inscrito](const QStringList& celulas) {
        const int r = movimentos_->rowCount();
        movimentos_->insertRow(r);
        // The inscribed amount is put in front of each row, so callers pass six cells for the
        // seven columns, in header order.
        QStringList todas = QStringList{inscrito} + celulas;
        for (int c = 0; c < todas.size(); ++c) {
            auto* item = new QTableWidgetItem(todas[c]);
            item->setTextAlignment(c == 0 || c == 4 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
            // The table takes ownership of the item, so it is not deleted here.
            movimentos_->setItem(r, c, item);
        }
    };
    // A commitment without movements still shows its line, the cash columns empty.
    if (situacao_.movimentos.empty())
        linha({QString(), QString(), QString(), QString(), QString(), QString()});
    for (const MovimentoRP& m : situacao_.movimentos)
        linha({QString::number(m.CODCONTA), QString::number(m.PARCELA), QString::number(m.TPLANCAMENTO),
               m.VL_EMP.format(), m.DATAMOV.toString(u"dd/MM/yyyy"), QString::number(m.ID)});
}

// Reads the commitment typed and, in an inclusion, proposes the rest of the form from it. Returns
// false, with the focus on the number, when it is not found.
bool TEXECaixaDespesaRestosAPagar::carregarEmpenho()
{
    const int nemp = nemp_->text().toInt();
    situacao_ = situacaoRP(banco(), nemp, ano_->text().trimmed(), ctx().CompetenciaAtual, ctx().GrupoTrabalho);
    // Cleared before the result is known, so a failed search leaves no commitment marked as
    // loaded.
    carregado_.reset();
    if (!situacao_.encontrado) {
        ui().error(kMsgRPNaoCadastradoGrupo, kCaptionAtencao);
        nemp_->setFocus();
        return false;
    }
    carregado_ = std::pair{nemp, ano_->text().trimmed()};
    // Padding the number does not make it look like another commitment, since outroEmpenho
    // compares it as an integer.
    nemp_->setText(CompletarZeros(nemp, 7));
    if (estado() == Estado::Inclusao) {
        fornecedor_->setText(situacao_.empenho.FORNECEDOR);
        // A reversal gets neither parcel nor amounts here: the operator types the parcel, and
        // sairParcela brings the amounts of that payment.
        if (estorno()) {
            ui().warning(kMsgNumeroParcelaEstorno);
            historico_->setPlainText(historicoEstornoRP(nemp, situacao_.empenho.ANO));
        } else {
            historico_->setPlainText(historicoPagamentoRP(nemp, situacao_.empenho.ANO));
            // Proposes the next parcel: after a last parcel of 2 it shows 3.
            parcela_->setText(QString::number(situacao_.ultimaParcela + 1));
            bruto_->definirValor(situacao_.valorPadrao());
            liquido_->definirValor(situacao_.valorPadrao());
            // Another commitment's amount: not checked yet.
            valorConferido_ = false;
            brutoConferido_.reset();
        }
        // The SEFIP bases belong to the services by individuals.
        const bool gefip = situacao_.empenho.NDESP == u"3390360000";
        for (EditDinheiro* e : {inss_, irrf_, rpps_}) {
            e->setEnabled(gefip);
            if (gefip)
                e->definirValor(Currency::fromCents(10000));
            else
                e->clear();
        }
        // Goes on to the parcel only if the operator is still on the number or the year.
        seguirPara(parcela_, {nemp_, ano_});
    }
    mostrarTotais();
    return true;
}

// Moves the focus on only when nothing has it, or when it is on the target or one of the fields
// listed in deOnde. If the operator has already clicked elsewhere, the focus stays there.
void TEXECaixaDespesaRestosAPagar::seguirPara(QWidget* campo, std::initializer_list<const QWidget*> deOnde)
{
    const QWidget* foco = QApplication::focusWidget();
    if (!foco || foco == campo || std::find(deOnde.begin(), deOnde.end(), foco) != deOnde.end())
        campo->setFocus();
}

void TEXECaixaDespesaRestosAPagar::fontesDaConta()
{
    const QStringList fontes = fontesPagamentoRP(banco(), conta_->text().toInt(), situacao_.empenho.FONTE, exercicio(),
                                                 estado() == Estado::Alteracao);
    // Only a new payment takes the first source offered; altered and reversed ones keep their own.
    // With no source found the field is left blank.
    if (estado() == Estado::Inclusao && !estorno())
        fonte_->setText(fontes.value(0));
}

// For a payment this only composes the document text and moves on. For a reversal it looks up the
// payment of that parcel and copies it into the form.
void TEXECaixaDespesaRestosAPagar::sairParcela()
{
    PagamentoRP p = entrada();
    if (!estorno()) {
        doc_->setText(docPagamentoRP(p.NEMP_RP, p.ANO_RP, p.PARCELA));
        seguirPara(conta_, {parcela_, complemento_});
        return;
    }
    p.TPLANCAMENTO = 2;
    const bool achou = sairParcelaEstornoRP(p, situacao_);
    // Kept even when the search fails, because entrada() starts from it: the previous parcel's
    // payment must not remain as the base.
    estornada_ = p;
    // A code of zero means no account, so the field is left blank and does not show "0".
    conta_->setText(p.CODCONTA ? QString::number(p.CODCONTA) : QString());
    fonte_->setText(p.TPPAGO);
    chave_->setText(p.CHAVE ? QString::number(p.CHAVE) : QString());
    cheque_->setText(p.CHEQUE);
    docDebAut_->setText(p.DOC_DEBAUT);
    doc_->setText(p.DOC);
    bruto_->definirValor(p.VL_EMP);
    liquido_->definirValor(p.VALOR);
    if (!achou) {
        // If the payment exists but has no amount above zero, the entry is cancelled; in the other
        // failures the operator goes back to type another parcel.
        if (p.codigoPagamento && !(p.VL_EMP > Currency()))
            cancelar();
        else
            parcela_->setFocus();
        return;
    }
    selecionarDetalhe(detalhe_, p.DETALHE_FT, exercicio());
    data_->setText(p.DATAMOV.toString(u"dd/MM/yyyy"));
    data_->setFocus();
}

// True when nothing is loaded or when number or year differ from what was loaded; "0000123" and
// "123" count as the same number.
bool TEXECaixaDespesaRestosAPagar::outroEmpenho() const
{
    return !carregado_ || carregado_->first != nemp_->text().toInt() || carregado_->second != ano_->text().trimmed();
}

void TEXECaixaDespesaRestosAPagar::sairBruto()
{
    conferirBruto(false);
}

// One check for two moments, leaving the gross and saving. The rule called may change the amounts
// in p and may ask for a liquidation on the way; its result decides whether the entry goes on,
// returns to the field or is cancelled.
void TEXECaixaDespesaRestosAPagar::conferirBruto(bool naGravacao)
{
    PagamentoRP p = entrada();
    bool liquidou = false;
    // Lets the rule open the liquidation window in the middle of its check. The situation is read
    // again afterwards, because the liquidation may have changed the totals it holds.
    const auto liquidarAgora = [this, &p, &liquidou] {
        if (liquidar)
            liquidar(p.NEMP_RP, p.ANO_RP);
        situacao_ = situacaoRP(banco(), p.NEMP_RP, p.ANO_RP, ctx().CompetenciaAtual, ctx().GrupoTrabalho);
        liquidou = true;
    };
    const auto r =
        naGravacao ? conferirBrutoNaGravacaoRP(p, situacao_, liquidarAgora) : sairBrutoRP(p, situacao_, liquidarAgora);
    // Only full acceptance counts; any other result leaves the save blocked at its own test of
    // this flag.
    valorConferido_ = r == ResultadoBrutoRP::Aceito;
    // Written back because the rule may have adjusted them, and the form has to show what will be
    // saved.
    bruto_->definirValor(p.VL_EMP);
    liquido_->definirValor(p.VALOR);
    // After a liquidation the same amount may pass: the next leaving, or
    // the save, checks it again.
    if (liquidou)
        brutoConferido_.reset();
    else
        brutoConferido_ = p.VL_EMP;
    mostrarTotais();
    if (r == ResultadoBrutoRP::Cancelar)
        cancelar();
    else if (r == ResultadoBrutoRP::Refazer)
        bruto_->setFocus();
}

// Tests the net in order: not above the gross, not negative, then covered by the bank account. A
// net equal to the gross, or zero, passes the first two.
void TEXECaixaDespesaRestosAPagar::sairLiquido()
{
    const Currency bruto = bruto_->valorOuZero();
    const Currency liquido = liquido_->valorOuZero();
    if (liquido > bruto) {
        ui().showMessage(QStringLiteral("O valor líquido da parcela não pode ser maior que o valor bruto."));
        // With a gross of 500,00 and 520,00 typed, the net returns to 500,00, that is, no
        // withholding.
        liquido_->definirValor(bruto);
        liquido_->setFocus();
        return;
    }
    if (liquido < Currency()) {
        ui().showMessage(QStringLiteral("O valor não pode ser menor que R$ 0,00"));
        liquido_->setFocus();
        return;
    }
    // A reversal takes nothing out of the account, so the balance is checked only for payments; a
    // refusal cancels the entry.
    if (!estorno() && !conferirSaldoDebito(banco(), conta_->text().toInt(), liquido, exercicio()))
        cancelar();
}

// Returns the code saved, or an empty list when a check, the operator or the write itself stopped
// it.
std::vector<int> TEXECaixaDespesaRestosAPagar::gravarEntrada()
{
    PagamentoRP p = entrada();
    // An alteration skips the gross check and the withholding grid: those amounts are closed to
    // editing and the row already exists.
    if (estado() == Estado::Alteracao) {
        QString recusado;
        if (!validarPagamentoRP(banco(), p, situacao_, valorConferido_, false, &recusado)) {
            focarRecusado(recusado);
            return {};
        }
        if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
            return {};
        if (!alterarPagamentoRP(banco(), codigoAtual(), p))
            return {};
        return {codigoAtual()};
    }
    // A gross the operator never left (as the commitment filled it, or typed
    // and saved at once) is checked now, as leaving it would, keeping the
    // net typed; a refusal there ends the save with its own message.
    if (!estorno() && (!brutoConferido_ || *brutoConferido_ != p.VL_EMP)) {
        conferirBruto(true);
        // The check may have cancelled the entry, which leaves the inclusion state, or merely
        // refused the amount; both end the save.
        if (estado() != Estado::Inclusao || !valorConferido_)
            return {};
        // Read again, since the check may have changed the amounts on the form after p was built.
        p = entrada();
    }
    QString recusado;
    if (!validarPagamentoRP(banco(), p, situacao_, valorConferido_, true, &recusado)) {
        focarRecusado(recusado);
        return {};
    }
    std::vector<LinhaRetencao> retencoes;
    // The difference is what was withheld: a gross of 500,00 and a net of 450,00 leave 50,00 to
    // distribute in the grid. With equal amounts the grid does not open and the list goes empty to
    // the save.
    if (p.VL_EMP > p.VALOR) {
        auto linhas = linhasRetencaoDoPagamento(banco(), ctx().UnidadeGestora);
        // Without rows to offer, or without a grid, the result is empty as if the operator had
        // closed it. The rows are moved, so linhas is not to be used after this.
        auto fechadas = linhas && grade ? grade(p, std::move(*linhas)) : std::nullopt;
        // Back on the net, the amount that asked for the withholding.
        if (!fechadas) {
            focarRecusado(QStringLiteral("VALOR"));
            return {};
        }
        retencoes = *fechadas;
    }
    // Asked after the checks and the grid, so that saying no leaves nothing written.
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return {};
    const auto codigo = gravarPagamentoRP(banco(), p, retencoes);
    if (!codigo)
        return {};
    // Looked at after the payment is stored: an inconsistency is shown to the operator, but the
    // code is still returned because the row exists.
    const QString inconsistencia = inconsistenciaRetencoesRP(banco());
    if (!inconsistencia.isEmpty())
        ui().error(inconsistencia);
    return {*codigo};
}

// Takes the operator to the field of the column that the validation refused. A column not in the
// table, or one whose field is disabled, leaves the focus where it was.
void TEXECaixaDespesaRestosAPagar::focarRecusado(const QString& coluna)
{
    // The creditor comes from the commitment, which its year loads.
    const std::pair<const char*, QWidget*> campos[] = {
        {"NEMP_RP", nemp_},           {"ANO_RP", ano_},         {"PARCELA", parcela_},    {"FORNECEDOR", ano_},
        {"CODCONTA", conta_},         {"TPPAGO", fonte_},       {"DETALHE_FT", detalhe_}, {"CHAVE", chave_},
        {"FT_EXERCICIO", exercicio_}, {"VL_EMP", bruto_},       {"VALOR", liquido_},      {"DATAMOV", data_},
        {"DOC_DEBAUT", docDebAut_},   {"HISTORICO", historico_}};
    for (const auto& [c, w] : campos)
        if (coluna == QLatin1StringView(c) && w->isEnabled()) {
            focarCampoRecusado(w);
            return;
        }
}

// Deletes the payment or reversal selected in the list, by its code, number and year.
void TEXECaixaDespesaRestosAPagar::excluir()
{
    // Record number zero means there is no row selected.
    if (lista().recNo() == 0)
        return;
    // Copied out before the deletion, as listar replaces the rows they come from.
    const int codigo = lista().value(QStringLiteral("CODIGO")).asInt();
    const int nemp = lista().value(QStringLiteral("NEMP_RP")).asInt();
    const QString ano = lista().value(QStringLiteral("ANO_RP")).asString().trimmed();
    // The list is reloaded only when the deletion reports success; otherwise it stays as it was,
    // on the same row.
    if (excluirPagamentoRP(banco(), codigo, nemp, ano, !estorno(), ctx().DataSessao))
        listar();
}

} // namespace tavrin
