/*
 * Runs the reservation window: a list tab and a maintenance tab, shown one at a time over the
 * register cad_, which holds the rows, the rules and the current mode. Including or altering sets
 * the register's mode first and then opens the maintenance tab, whose fields are enabled from that
 * mode. There an appropriation is looked up by reduced code or by classification, and the labels
 * are redrawn after the lookup. A successful save returns to the list and prints the voucher if a
 * code came back. The lookup lists carry this window's SQL until done restores their default text.
 */
#include "execution/forms/TFrmReservaOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/ReservaOrcamentaria.h"
#include "execution/TQr_Rel_ReservaOrc.h"
#include "execution/forms/TFrmSelecionarCodReduzido.h"
#include "kit/Mascaras.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/Vinculador.h"
#include "registries/TDMCadastro.h"
#include "report/forms/ReportOutput.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The sign comes as a separate flag because the text is already formatted. A zero balance is blue
// unless the caller flags it as negative.
void pintarSaldo(QLabel* l, const QString& texto, bool negativo)
{
    l->setText(texto);
    l->setStyleSheet(negativo ? QStringLiteral("color: red;") : QStringLiteral("color: blue;"));
}

} // namespace

TFrmReservaOrcamentaria::TFrmReservaOrcamentaria(QWidget* parent)
    : JanelaModal(parent),
      cad_(std::make_unique<CadastroReservaOrc>(ContextoReserva::atual())),
      cadastroDm_(TDMCadastro::criar())
{
    setObjectName(QStringLiteral("TFrmReservaOrcamentaria"));
    setWindowTitle(kCaptionReservaOrc);
    // This hook and the next are read at the moment of use, so a caller may replace them after
    // construction, before a voucher or a pick is asked for.
    emitirComprovante = [this](report::Report& r) { report::showPreview(report::preparerOf(r), {}, this); };
    selecionarCodigo = [this] { return selecionarCodigoReduzido(this); };
    // This reference points into cad_, and the grid and the binder below are built on it, so cad_
    // must outlive both. The destructor sees to that order.
    db::Dataset& ds = cad_->reservas();
    cad_->consultar(ConsultaReserva::Todos);

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));

    // List tab.
    lista_ = new QWidget;
    auto* ll = new QVBoxLayout(lista_);
    auto* consulta = new QGroupBox(QStringLiteral(" Consultar "), lista_);
    auto* lc = new QHBoxLayout(consulta);
    auto* porAcao = new EditCodigo(4, consulta);
    porAcao->setObjectName(QStringLiteral("EditPorAcao"));
    auto* porCodigo = new EditCodigo(4, consulta);
    porCodigo->setObjectName(QStringLiteral("EditPorCodigo"));
    auto* porProcesso = new EditTexto(EditTexto::Caixa::Livre, consulta);
    porProcesso->setMaxLength(10);
    porProcesso->setObjectName(QStringLiteral("EditPorProcesso"));
    auto* todos = new QPushButton(QStringLiteral("Exibir Todos"), consulta);
    lc->addWidget(new QLabel(QStringLiteral("Por Ação"), consulta));
    lc->addWidget(porAcao);
    lc->addWidget(new QLabel(QStringLiteral("Por Código"), consulta));
    lc->addWidget(porCodigo);
    lc->addWidget(new QLabel(QStringLiteral("Por Processo"), consulta));
    lc->addWidget(porProcesso);
    lc->addWidget(todos);
    ll->addWidget(consulta);
    grade_ = new GradeDataset(ds, lista_);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    ll->addWidget(grade_, 1);
    auto* botoes = new QHBoxLayout;
    incluir_ = new QPushButton(QStringLiteral("&Incluir"), lista_);
    incluir_->setObjectName(QStringLiteral("btnIncluir"));
    alterar_ = new QPushButton(QStringLiteral("&Alterar"), lista_);
    alterar_->setObjectName(QStringLiteral("btnAlterar"));
    auto* excluir = new QPushButton(QStringLiteral("&Excluir"), lista_);
    excluir->setObjectName(QStringLiteral("btnExcluir"));
    auto* btnImprimir = new QPushButton(QStringLiteral("Imprimir"), lista_);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), lista_);
    for (QPushButton* b : {incluir_, alterar_, excluir, btnImprimir, sair})
        botoes->addWidget(b);
    ll->addLayout(botoes);

    // Maintenance tab.
    manutencao_ = new QWidget;
    auto* lm = new QVBoxLayout(manutencao_);
    auto* form = new QFormLayout;
    codigo_ = new EditCodigo(9, manutencao_);
    codigo_->setObjectName(QStringLiteral("Edit1"));
    f5_ = new QPushButton(QStringLiteral("(F5)"), manutencao_);
    f5_->setObjectName(QStringLiteral("btnF5"));
    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(codigo_);
    linhaCodigo->addWidget(f5_);
    linhaCodigo->addStretch();
    form->addRow(QStringLiteral("Código Reduzido"), linhaCodigo);
    // Builds one row of code field and combo, setting the member pointers through the reference
    // parameters. The two stay in step without looping: textEdited fires for the user's typing and
    // not for setText, so a code written by the combo does not come back to it.
    auto classificacao = [&](const char* rotulo, const char* nome, int tamanho, db::Dataset& lista, QLineEdit*& edit,
                             ComboLookup*& combo) {
        edit = new EditCodigo(tamanho, manutencao_);
        edit->setObjectName(QString::fromLatin1(nome));
        edit->setMaximumWidth(110);
        combo = new ComboLookup(manutencao_);
        combo->configurar(lista, QStringLiteral("CODIGO"), QStringLiteral("DESCR"));
        auto* linha = new QHBoxLayout;
        linha->addWidget(edit);
        linha->addWidget(combo, 1);
        form->addRow(QString::fromUtf8(rotulo), linha);
        connect(edit, &QLineEdit::textEdited, combo, [combo](const QString& t) { combo->definirChave(t); });
        connect(combo, &ComboLookup::chaveAlterada, edit,
                [edit, combo] { edit->setText(combo->chave().asString().trimmed()); });
    };
    // The window's own SQL replaces the command of these datasets and done puts the default back,
    // so a list added here also needs its restore there.
    cadastroDm_->cdsTBAcao.reopen(kSqlAcoesReserva);
    cadastroDm_->cdsTBNDesp.reopen(kSqlNaturezasReserva);
    db::Dataset& fontes = cadastroDm_->cdsTBFonte;
    fontes.close();
    fontes.setCommandText(kSqlFontesReserva);
    // The parameter has to be set after the command that uses it and before open, hence the
    // separate steps instead of the reopen used above. toInt gives 0 when the source version is
    // not a number.
    fontes.setParam(QStringLiteral("versao"), ctx().VersaoFonte.toInt());
    fontes.open();
    classificacao("Ação", "EditAcao", 4, cadastroDm_->cdsTBAcao, acao_, listaAcao_);
    classificacao("Natureza da Despesa", "EditNDesp", 10, cadastroDm_->cdsTBNDesp, ndesp_, listaNDesp_);
    classificacao("Fonte", "EditFonte", 3, fontes, fonte_, listaFonte_);
    orgao_ = new QLabel(QStringLiteral("Órgão:"), manutencao_);
    orgao_->setObjectName(QStringLiteral("lbOrgao"));
    dotacao_ = new QLabel(QStringLiteral("Dotação:"), manutencao_);
    dotacao_->setObjectName(QStringLiteral("lbDotacao"));
    saldo_ = new QLabel(kSaldoZero, manutencao_);
    saldo_->setObjectName(QStringLiteral("lbSaldo"));
    form->addRow(orgao_);
    form->addRow(dotacao_);
    form->addRow(saldo_);
    valorReserva_ = new EditDinheiro(manutencao_);
    valorReserva_->setObjectName(QStringLiteral("EditValorReserva"));
    valorLiberado_ = new EditDinheiro(manutencao_);
    valorLiberado_->setObjectName(QStringLiteral("EditValorLiberado"));
    processo_ = new EditTexto(EditTexto::Caixa::Livre, manutencao_);
    processo_->setMaxLength(10);
    processo_->setObjectName(QStringLiteral("EditProcesso"));
    data_ = new EditMascara(kMascaraData, manutencao_);
    data_->setObjectName(QStringLiteral("EditData"));
    justificativa_ = new QPlainTextEdit(manutencao_);
    justificativa_->setObjectName(QStringLiteral("MemoJustificativa"));
    form->addRow(QStringLiteral("Valor para Reserva Orçamentária* R$"), valorReserva_);
    form->addRow(QStringLiteral("Valor Liberado da Reserva Orçamentária* R$"), valorLiberado_);
    form->addRow(QStringLiteral("Processo*"), processo_);
    form->addRow(QStringLiteral("Data*"), data_);
    form->addRow(QStringLiteral("Justificativa*"), justificativa_);
    lm->addLayout(form);
    lm->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), manutencao_));
    auto* bm = new QHBoxLayout;
    auto* gravar = new QPushButton(QStringLiteral("&Gravar"), manutencao_);
    gravar->setObjectName(QStringLiteral("btnGravar"));
    auto* sairManut = new QPushButton(QStringLiteral("&Sair"), manutencao_);
    sairManut->setObjectName(QStringLiteral("btnSairManutencao"));
    bm->addStretch();
    bm->addWidget(gravar);
    bm->addWidget(sairManut);
    lm->addLayout(bm);

    paginas_->addTab(lista_, QStringLiteral("Reservas"));
    paginas_->addTab(manutencao_, QStringLiteral("Manutenção"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paginas_);
    resize(820, 600);

    // The date and the reduced code stay out of the binder. The date is converted by hand when its
    // field is left and shown again by mostrarManutencao; the code only feeds localizarCodigo.
    vinculo_ = new Vinculador(ds, this);
    vinculo_->ligar(valorReserva_, QStringLiteral("VALORRESERVA"));
    vinculo_->ligar(valorLiberado_, QStringLiteral("VALORLIBERADO"));
    vinculo_->ligar(processo_, QStringLiteral("PROCESSO"));
    vinculo_->ligar(justificativa_, QStringLiteral("JUSTIFICATIVA"));
    vinculo_->ligar(acao_, QStringLiteral("ACAO"));
    vinculo_->ligar(ndesp_, QStringLiteral("NDESP"));
    vinculo_->ligar(fonte_, QStringLiteral("FONTE"));
    codigo_->installEventFilter(this);
    justificativa_->installEventFilter(this);

    auto consultar = [this, porAcao, porCodigo, porProcesso](ConsultaReserva c, QLineEdit* origem) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(porAcao), static_cast<QLineEdit*>(porCodigo),
                             static_cast<QLineEdit*>(porProcesso)})
            if (e != origem) {
                const QSignalBlocker b(e);
                e->clear();
            }
        cad_->consultar(c, origem ? origem->text() : QString());
    };
    connect(porAcao, &QLineEdit::textEdited, this, [=] { consultar(ConsultaReserva::Acao, porAcao); });
    connect(porCodigo, &QLineEdit::textEdited, this, [=] { consultar(ConsultaReserva::Codigo, porCodigo); });
    connect(porProcesso, &QLineEdit::textEdited, this, [=] { consultar(ConsultaReserva::Processo, porProcesso); });
    connect(todos, &QPushButton::clicked, this, [=] { consultar(ConsultaReserva::Todos, nullptr); });

    // The register must be told first, since mostrarManutencao reads its mode to enable the
    // fields. The code field is unbound, so a code left from an earlier reservation has to be
    // cleared by hand.
    connect(incluir_, &QPushButton::clicked, this, [this] {
        cad_->incluir();
        codigo_->clear();
        mostrarManutencao();
        codigo_->setFocus();
    });
    // When the register refuses, the list stays as it is. Focus goes to the released value because
    // the classification and the reserved value are disabled outside inclusion.
    connect(alterar_, &QPushButton::clicked, this, [this] {
        if (!cad_->alterar())
            return;
        mostrarManutencao();
        valorLiberado_->setFocus();
    });
    connect(excluir, &QPushButton::clicked, this, [this] { cad_->excluir(); });
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmReservaOrcamentaria::imprimir);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    paginaDeManutencao(manutencao_, sairManut, [this] {
        cad_->cancelar();
        mostrarLista();
    });
    // The button opens the picker only when no code is typed; otherwise it looks up the typed one.
    // The F5 key, handled in eventFilter, goes to the picker in both cases.
    connect(f5_, &QPushButton::clicked, this, [this] {
        if (codigo_->text().trimmed().isEmpty())
            codigoReduzidoF5();
        else
            localizarCodigo();
    });
    // editingFinished comes on Enter and again on loss of focus. The modified flag lets one typed
    // code cause one lookup, and it is dropped before the lookup because a find moves the focus
    // and fires this signal again. Codes put in by setText count as unmodified.
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (!codigo_->text().trimmed().isEmpty() && codigo_->isModified()) {
            codigo_->setModified(false);
            localizarCodigo();
        }
    });
    connect(fonte_, &QLineEdit::editingFinished, this, &TFrmReservaOrcamentaria::localizarClassificacao);
    // The focus test tells a pick by the user from a key set by atualizarRotulos or by typing in
    // the code field. Qt runs slots in the order of connection, so the one made in classificacao
    // has already copied the new key to fonte_ when the search reads it.
    connect(listaFonte_, &ComboLookup::chaveAlterada, this, [this] {
        if (listaFonte_->hasFocus())
            localizarClassificacao();
    });
    connect(valorReserva_, &QLineEdit::editingFinished, this, [this] { cad_->sairValorReserva(); });
    connect(valorLiberado_, &QLineEdit::editingFinished, this, [this] { cad_->sairValorLiberado(); });
    connect(data_, &QLineEdit::editingFinished, this, [this] {
        // The signal can still arrive when the field loses focus as the tab closes; in list mode
        // there is no reservation being typed to receive the date.
        if (cad_->modo() == CadastroReservaOrc::Modo::Lista)
            return;
        // Text that is no real date, such as 31/02/2024, becomes an empty value. The value is
        // stored before sairData is called, and a false answer brings the focus back to the field.
        const QDate d = QDate::fromString(data_->text(), QStringLiteral("dd/MM/yyyy"));
        cad_->reservas().setValue(QStringLiteral("DATA"), d.isValid() ? db::Value(d) : db::Value());
        if (!cad_->sairData())
            data_->setFocus();
    });
    connect(gravar, &QPushButton::clicked, this, [this] {
        vinculo_->conferir();
        // Read before saving, because a completed save leaves the register in list mode and the
        // button to focus at the end could no longer be told.
        const bool inclusao = cad_->modo() == CadastroReservaOrc::Modo::Inclusao;
        std::optional<int> codigo;
        try {
            codigo = cad_->gravar();
        } catch (const db::DbError& e) {
            ui().error(e.message());
            mostrarLista();
            return;
        }
        if (cad_->modo() != CadastroReservaOrc::Modo::Lista)
            return; // refused: stays on the maintenance tab
        mostrarLista();
        // Back in list mode but without a code: there is no voucher to print.
        if (!codigo)
            return;
        // The voucher is made for the list's current row; the returned code only decides whether
        // to print.
        imprimir();
        (inclusao ? incluir_ : alterar_)->setFocus();
    });
    mostrarLista();
}

TFrmReservaOrcamentaria::~TFrmReservaOrcamentaria()
{
    // The grid and the binder listen to the list, which goes with the register.
    delete vinculo_;
    // Members are destroyed before the QWidget base deletes its children. Left to Qt, the grid and
    // the combos would still be there after cad_ and this window's hold on cadastroDm_ were gone.
    delete paginas_;
}

// The list tab is made visible before the other is hidden, so the tab widget keeps a visible page
// throughout; mostrarManutencao follows the same order the other way round.
void TFrmReservaOrcamentaria::mostrarLista()
{
    paginas_->setTabVisible(0, true);
    paginas_->setTabVisible(1, false);
    paginas_->setCurrentIndex(0);
}

// Expects the register to be in inclusion or alteration already. The labels come after the
// binder's refresh because atualizarRotulos passes the text of the three classification fields on
// to their combos.
void TFrmReservaOrcamentaria::mostrarManutencao()
{
    const bool inclusao = cad_->modo() == CadastroReservaOrc::Modo::Inclusao;
    for (QWidget* w : std::initializer_list<QWidget*>{codigo_, f5_, acao_, ndesp_, fonte_, listaAcao_, listaNDesp_,
                                                      listaFonte_, valorReserva_})
        w->setEnabled(inclusao);
    const QDate d = cad_->reservas().value(QStringLiteral("DATA")).asDate();
    data_->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    vinculo_->atualizar();
    atualizarRotulos();
    paginas_->setTabVisible(1, true);
    paginas_->setCurrentIndex(1);
    paginas_->setTabVisible(0, false);
}

// Locks the classification once an appropriation is held, overriding what mostrarManutencao
// enabled. In an inclusion the six widgets are open until a find and closed after it, while the
// reduced code stays open for another lookup; in an alteration they are closed throughout.
void TFrmReservaOrcamentaria::atualizarRotulos()
{
    orgao_->setText(cad_->textoOrgao());
    dotacao_->setText(cad_->textoDotacao());
    pintarSaldo(saldo_, cad_->textoSaldo(), cad_->saldoNegativo());
    const bool achou = cad_->dotacao().has_value();
    const bool inclusao = cad_->modo() == CadastroReservaOrc::Modo::Inclusao;
    for (QWidget* w : std::initializer_list<QWidget*>{acao_, ndesp_, fonte_, listaAcao_, listaNDesp_, listaFonte_})
        w->setEnabled(inclusao && !achou);
    listaAcao_->definirChave(acao_->text());
    listaNDesp_->definirChave(ndesp_->text());
    listaFonte_->definirChave(fonte_->text());
}

// An empty answer means nothing was picked and leaves the typed code untouched.
void TFrmReservaOrcamentaria::codigoReduzidoF5()
{
    const QString codigo = selecionarCodigo();
    if (codigo.isEmpty())
        return;
    codigo_->setText(codigo);
    localizarCodigo();
}

// Focus moves on only after a find, but the labels are redrawn either way, so they follow the
// register after a failed lookup too.
void TFrmReservaOrcamentaria::localizarCodigo()
{
    if (cad_->modo() == CadastroReservaOrc::Modo::Lista)
        return;
    if (cad_->localizarPorCodigo(codigo_->text()))
        processo_->setFocus();
    atualizarRotulos();
}

// Searches only in an inclusion that holds no appropriation yet. That test also turns away the
// editingFinished fired by fonte_ when a find moves the focus to the process field. With the three
// fields empty nothing is searched, so tabbing past them is harmless; one filled field is enough
// to try.
void TFrmReservaOrcamentaria::localizarClassificacao()
{
    if (cad_->modo() != CadastroReservaOrc::Modo::Inclusao || cad_->dotacao())
        return;
    if (acao_->text().isEmpty() && ndesp_->text().isEmpty() && fonte_->text().isEmpty())
        return;
    if (cad_->localizarPorClassificacao(acao_->text(), ndesp_->text(), fonte_->text()))
        processo_->setFocus();
    atualizarRotulos();
}

// Does nothing on a closed or empty list. The report is a local object, so emitirComprovante must
// finish with it before returning and must not keep the reference.
void TFrmReservaOrcamentaria::imprimir()
{
    db::Dataset& ds = cad_->reservas();
    if (!ds.active() || ds.isEmpty())
        return;
    TQr_Rel_ReservaOrc comprovante;
    comprovante.setRows(consultaReservaOrc(*ds.database(), ds.value(QStringLiteral("CODIGO")).asInt(), cad_->ano(),
                                           ctx().UnidadeGestora));
    emitirComprovante(comprovante);
}

// Sees the keys of the two fields that installed it before they do; returning true swallows the
// key, so F5 does not reach the field as well.
bool TFrmReservaOrcamentaria::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (alvo == codigo_ && k->key() == Qt::Key_F5) {
            codigoReduzidoF5();
            return true;
        }
        // The justification takes no line breaks nor '|'.
        if (alvo == justificativa_ &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->text() == QStringLiteral("|")))
            return true;
    }
    return JanelaModal::eventFilter(alvo, e);
}

// Accepting and rejecting both end here, so a pending edit is cancelled and the lists get their
// default commands back whichever way the window closes. The source list also loses its version
// parameter, which belongs to this window's SQL.
void TFrmReservaOrcamentaria::done(int r)
{
    cad_->cancelar();
    cadastroDm_->cdsTBAcao.restoreDefaultCommandText();
    cadastroDm_->cdsTBNDesp.restoreDefaultCommandText();
    cadastroDm_->cdsTBFonte.restoreDefaultCommandText();
    cadastroDm_->cdsTBFonte.clearParams();
    JanelaModal::done(r);
}

} // namespace tavrin
