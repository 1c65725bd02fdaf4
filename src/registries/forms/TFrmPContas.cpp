/*
 * Runs the chart of accounts dialog: a list page with searches, orderings and reports, and two
 * pages for editing one account. The account being edited lives in g_: paraTela() shows it and
 * applies the enabling rules of its type, daTela() reads the controls back, and the handlers for
 * the type and the extra-budget choice change it between the two. incluir() and alterar() fill g_
 * and swap the list tab for the editing pages; gravar() hands g_ to gravarConta() and swaps them
 * back. The presence of the list tab is the only sign of whether an edit is in progress. After a
 * save, further windows may open to link revenues or retentions to the account.
 */
#include "registries/forms/TFrmPContas.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/FalhaBanco.h"
#include "db/DbError.h"
#include "kit/Mascaras.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/EnterAvanca.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/ListaDupla.h"
#include "registries/ImpressaoPlanoContas.h"
#include "registries/LigacoesConta.h"
#include "registries/forms/TFrmAtivarDesativarFonte_Conta.h"
#include "registries/forms/TFrmCadReceitaConta.h"
#include "registries/forms/TFrmExibirCodigoRecDes_Extra.h"
#include "registries/forms/TFrmExibirGrupoPCASP.h"
#include "registries/forms/TFrmCad_Retencao_UG.h"
#include "shell/forms/TFrmContabilPCASP.h"
#include "report/forms/ReportOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The object name has a use in this class too: gravar() finds the include and alter buttons by it.
QPushButton* botaoConta(QWidget* dono, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    return b;
}

// tamanho is the largest number of characters accepted. For the bank fields it also sets how many
// zeros the placeholder shows.
QLineEdit* editConta(QWidget* dono, const QString& nome, int tamanho)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    return e;
}

// A combo of (value, caption) pairs.
QComboBox* comboConta(QWidget* dono, const QString& nome, const QList<QPair<QVariant, QString>>& itens)
{
    auto* c = new QComboBox(dono);
    c->setObjectName(nome);
    // The value goes in as item data with the type it was given, int in some lists and text in
    // others; daTela() reads it back with toInt() or toString() to match.
    for (const auto& [valor, texto] : itens)
        c->addItem(texto, valor);
    return c;
}

// A value with no item selects the first one, so the combo is never left without a choice and
// daTela() always finds data to read. The value is then shown, and read back, as that first item.
void escolher(QComboBox* c, const QVariant& v)
{
    const int i = c->findData(v);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

// Keeps "no number" apart from zero: an empty text or "12a" gives nullopt, while " 0 " gives 0.
std::optional<int> inteiroOpcional(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

// The datasets are opened before the pages are built, because the grid and the two lookups are set
// up directly on them.
TFrmPContas::TFrmPContas(db::Database& banco, QWidget* parent)
    : JanelaModal(parent),
      banco_(banco),
      contas_(QStringLiteral("cdsTBPContas"), &banco),
      pcasp_(QStringLiteral("cdsTBContabilPCASP"), &banco),
      grupos_(QStringLiteral("cdsTBGrupoPCASP"), &banco)
{
    setObjectName(QStringLiteral("TFrmPContas"));
    setWindowTitle(kCaptionPlanoContas);
    contas_.setReadOnly(true);
    // Every reopening (an order, a selection, a search) reads the columns
    // anew: their titles are laid on each time, before the grid reads them.
    rotulos_ = contas_.subscribe([this](db::Dataset::Event e) {
        // Only a reset that leaves the dataset open has columns to title.
        if (e == db::Dataset::Event::Reset && contas_.active())
            rotularColunasPlano(contas_);
    });
    // This first load already passes through the subscription above, so the columns have their
    // titles when montarLista() creates the grid.
    contas_.reopen(sqlListaContas(SelecaoContas::Todas));
    pcasp_.reopen(kSqlContasPcaspEscrituracao);
    grupos_.reopen(kSqlGruposPcaspLista);
    auto* layout = new QVBoxLayout(this);
    abas_ = new QTabWidget(this);
    abas_->setObjectName(QStringLiteral("PageControl1"));
    // The three pages are built once and then only moved in and out of the tabs, so the control
    // pointers kept as members stay valid whichever page is showing.
    lista_ = montarLista();
    especificacao_ = montarEspecificacao();
    detalhamento_ = montarDetalhamento();
    // The account's pages join the tabs only while an account is edited;
    // until then they are not painted over the list.
    especificacao_->hide();
    detalhamento_->hide();
    abas_->addTab(lista_, QStringLiteral("Plano de Contas"));
    layout->addWidget(abas_);
    EnterAvanca::aplicar(this);
    // F1: the PCASP account picker, while an account is being edited.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        // With the list tab present no account is being edited, so there is no field to receive
        // the account picked.
        if (abas_->indexOf(lista_) >= 0)
            return;
        // The picker and this form exchange the code through the shared context: the current one
        // goes in here and the result is read after the window closes. If the picker leaves it
        // untouched, the same account is selected again.
        ctx().CodigosSelecionados = contabil_->chave().asString();
        TFrmContabilPCASP picker(banco_, this);
        picker.exibir();
        // The order is needed: query the accounts again, refill the lookup, and only then set the
        // key, so that an account added in the picker can be found among the rows.
        pcasp_.reopen(pcasp_.commandText());
        contabil_->recarregar();
        contabil_->definirChave(ctx().CodigosSelecionados);
    });
}

// Orderings, selections and the two text searches all reopen the same dataset with their own SQL,
// so they do not add up: the last one used replaces the others. The search by code only moves the
// cursor in whatever is loaded.
QWidget* TFrmPContas::montarLista()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    grade_ = new GradeDataset(contas_, w);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    l->addWidget(grade_);

    auto* consulta = new QGroupBox(QStringLiteral("Consulta"), w);
    auto* lc = new QHBoxLayout(consulta);
    buscaCodigo_ = editConta(consulta, QStringLiteral("edCodigo"), 5);
    auto* buscar = botaoConta(consulta, QStringLiteral("btnBuscar"), QStringLiteral("..."));
    buscaDescricao_ = editConta(consulta, QStringLiteral("edDescricao"), 50);
    buscaConta_ = editConta(consulta, QStringLiteral("edContaCorrente"), 12);
    lc->addWidget(new QLabel(QStringLiteral("Código Reduzido"), consulta));
    lc->addWidget(buscaCodigo_);
    lc->addWidget(buscar);
    lc->addWidget(new QLabel(QStringLiteral("Descrição"), consulta));
    lc->addWidget(buscaDescricao_);
    lc->addWidget(new QLabel(QStringLiteral("Conta Corrente"), consulta));
    lc->addWidget(buscaConta_);
    l->addWidget(consulta);
    connect(buscar, &QPushButton::clicked, this, &TFrmPContas::buscarCodigo);
    connect(buscaDescricao_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The former query's parameters go first, since the same dataset serves queries with and
        // without "texto". The search runs again at each change of the text.
        contas_.clearParams();
        contas_.setParam(QStringLiteral("texto"), t);
        contas_.reopen(kSqlContasPorDescricao);
    });
    connect(buscaConta_, &QLineEdit::textChanged, this, [this](const QString& t) {
        contas_.clearParams();
        contas_.setParam(QStringLiteral("texto"), t);
        contas_.reopen(kSqlContasPorNumero);
    });

    auto* filtros = new QHBoxLayout;
    auto* ordem = new GrupoRadio(QStringLiteral("Ordenar por "),
                                 {QStringLiteral("Código Reduzido"), QStringLiteral("Código Contábil"),
                                  QStringLiteral("Descrição"), QStringLiteral("Número da Conta")},
                                 w);
    ordem->setObjectName(QStringLiteral("rgOrdem"));
    auto* selecao =
        new GrupoRadio(QStringLiteral("Selecionar... "),
                       {QStringLiteral("Todas as Contas"), QStringLiteral("Contas Bancárias"),
                        QStringLiteral("Contas Extra Orçamentárias"), QStringLiteral("Contas de Receita"),
                        QStringLiteral("Contas de Transferência"), QStringLiteral("Contas de Restos a Pagar")},
                       w);
    selecao->setObjectName(QStringLiteral("rgSelecao"));
    filtros->addWidget(ordem);
    filtros->addWidget(selecao);
    l->addLayout(filtros);
    connect(ordem, &GrupoRadio::indiceAlterado, this, [this](int i) {
        contas_.clearParams();
        // The position of the radio button is cast straight to OrdemContas, so the captions above
        // must keep the order of the enum. A caption inserted in one place alone would shift every
        // choice after it.
        contas_.reopen(sqlListaContas(static_cast<OrdemContas>(i)));
    });
    connect(selecao, &GrupoRadio::indiceAlterado, this, [this](int i) {
        contas_.clearParams();
        // The same cast by position applies to SelecaoContas. sqlListaContas() receives either an
        // ordering or a selection, so choosing one drops the other.
        contas_.reopen(sqlListaContas(static_cast<SelecaoContas>(i)));
    });

    auto* botoes = new QHBoxLayout;
    // Pointers to member functions let a single loop create and connect these buttons. The
    // captions go through fromUtf8 because of accents such as in "Retenção"; the object names are
    // plain ASCII.
    const struct {
        const char* nome;
        const char* texto;
        void (TFrmPContas::*acao)();
    } acoes[] = {
        {"btnIncluir", "&Incluir", &TFrmPContas::incluir},
        {"btnAlterar", "&Alterar", &TFrmPContas::alterar},
        {"btnExcluir", "&Excluir", &TFrmPContas::excluir},
        {"btnRelacReceitas", "Relac. de Receitas", &TFrmPContas::relacionarReceitas},
        {"btnRelacRetencao", "Relac. Retenção UG", &TFrmPContas::relacionarRetencao},
        {"btnDesabilitarFontes", "Desabilitar Fontes", &TFrmPContas::desabilitarFontes},
    };
    for (const auto& a : acoes) {
        auto* b = botaoConta(w, QString::fromLatin1(a.nome), QString::fromUtf8(a.texto));
        connect(b, &QPushButton::clicked, this, a.acao);
        botoes->addWidget(b);
    }
    auto* imprimirPlano = botaoConta(w, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir P. Contas "));
    auto* relConta = botaoConta(w, QStringLiteral("btnRelConta"), QStringLiteral("Rel. Conta Bancária"));
    auto* sair = botaoConta(w, QStringLiteral("btnSair"), QStringLiteral("&Sair"));
    botoes->addWidget(imprimirPlano);
    botoes->addWidget(relConta);
    botoes->addStretch();
    botoes->addWidget(sair);
    l->addLayout(botoes);
    connect(imprimirPlano, &QPushButton::clicked, this,
            [this] { imprimir(escolherImpressaoPlanoContas(banco_), QStringLiteral("Plano de Contas")); });
    connect(relConta, &QPushButton::clicked, this,
            [this] { imprimir(imprimirContasBancarias(banco_), QStringLiteral("Rel. Conta Bancária")); });
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    return w;
}

// Builds the first editing page with empty controls; the values come only from paraTela(), when an
// account is opened.
QWidget* TFrmPContas::montarEspecificacao()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* f = new QFormLayout;
    codigo_ = editConta(w, QStringLiteral("edCodigoReduzido"), 5);
    // The code is shown and never read back: it comes with the account that novaConta() or
    // lerConta() put in g_, and daTela() leaves it alone.
    codigo_->setReadOnly(true);
    // A description past the column's 50 characters stays whole and is named (EditTexto).
    auto* descricao = new EditTexto(EditTexto::Caixa::Livre, w);
    descricao->setObjectName(QStringLiteral("edDescricaoConta"));
    descricao->manterBarra();
    descricao->definirLimite(50);
    // gravar() recovers the EditTexto from this member with a qobject_cast to check the length.
    descricao_ = descricao;
    exercAnt_ = editConta(w, QStringLiteral("edCodExercAnt"), 5);
    contabil_ = new ComboLookup(w);
    contabil_->setObjectName(QStringLiteral("cbContabilPCASP"));
    contabil_->configurar(pcasp_, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), true);
    grupoPcasp_ = new ComboLookup(w);
    grupoPcasp_->setObjectName(QStringLiteral("cbGrupoPCASP"));
    grupoPcasp_->configurar(grupos_, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), true);
    f->addRow(QStringLiteral("Código Reduzido"), codigo_);
    f->addRow(QStringLiteral("Descrição"), descricao_);
    f->addRow(QStringLiteral("Cód. Exercício Anterior"), exercAnt_);
    f->addRow(QStringLiteral("Contábil PCASP (F1)*"), contabil_);
    auto* linhaGrupo = new QHBoxLayout;
    auto* consultarGrupo = botaoConta(w, QStringLiteral("btnGrupoPCASP"), QStringLiteral("..."));
    linhaGrupo->addWidget(grupoPcasp_);
    linhaGrupo->addWidget(consultarGrupo);
    f->addRow(QStringLiteral("Grupo PCASP*"), linhaGrupo);
    connect(consultarGrupo, &QPushButton::clicked, this, [this] {
        // Kept because the groups are queried again and the lookup refilled below; without it the
        // group already chosen for the account could be lost.
        const db::Value atual = grupoPcasp_->chave();
        TFrmExibirGrupoPCASP janela(banco_, this);
        janela.exibir();
        grupos_.reopen(grupos_.commandText());
        grupoPcasp_->recarregar();
        grupoPcasp_->definirChave(atual); // the group is chosen in the form's own lookup
    });
    l->addLayout(f);
    auto* radios = new QHBoxLayout;
    aceita_ = new GrupoRadio(QStringLiteral("Aceita Lançamento"), {QStringLiteral("Sim"), QStringLiteral("Não")}, w);
    // The stored type is the position plus one, as text: the first caption is "1", the bank
    // account that gravar() and relacionarReceitas() test for. Reordering kTiposConta would change
    // the type of saved accounts.
    tipo_ = new GrupoRadio(QStringLiteral("Tipo da Conta "), kTiposConta, w);
    tipo_->setObjectName(QStringLiteral("rgTipoConta"));
    // "Inativa" comes first so that the index equals the stored value, "0" for inactive and "1"
    // for active. The group for accepting entries has no such match: there index 1 means "N".
    situacao_ =
        new GrupoRadio(QStringLiteral("Situação da Conta"), {QStringLiteral("Inativa"), QStringLiteral("Ativa")}, w);
    // The number in each caption is its index plus one: "3 - Investimento" is at index 2 and is
    // saved as 3. Index -1 stands for no choice and is kept as nullopt.
    tipoCC_ = new GrupoRadio(
        QStringLiteral("Tipo de Conta Corrente "),
        {QStringLiteral("1 - Corrente"), QStringLiteral("2 - Corrente - FOPAG"),
         QStringLiteral("3 - Investimento - Títulos Públicos"), QStringLiteral("4 - Investimento - Poupança"),
         QStringLiteral("5 - Investimento - Fundo de Investimentos"), QStringLiteral("6 - Investimento - CDB"),
         QStringLiteral("7 - Investimestos - Outras Aplic. Liquidez Imediata")},
        w);
    radios->addWidget(aceita_);
    radios->addWidget(tipo_);
    radios->addWidget(situacao_);
    radios->addWidget(tipoCC_);
    l->addLayout(radios);
    connect(tipo_, &GrupoRadio::indiceAlterado, this, [this] { tipoAlterado(); });
    auto* bancaria = new QGroupBox(QStringLiteral("Conta Bancária "), w);
    auto* lb = new QHBoxLayout(bancaria);
    banco1_ = editConta(bancaria, QStringLiteral("edBanco"), 3);
    agencia_ = editConta(bancaria, QStringLiteral("edAgencia"), 6);
    conta_ = editConta(bancaria, QStringLiteral("edConta"), 12);
    // Each edit shows its length filled with the zeros at the left the
    // save asks for.
    for (auto [rotulo, e] : {std::pair{"Banco", banco1_}, {"Agência", agencia_}, {"Conta", conta_}}) {
        lb->addWidget(new QLabel(QString::fromUtf8(rotulo), bancaria));
        // A bank of three characters shows 000. This is only a hint: the field is still empty, and
        // daTela() reads it as empty.
        e->setPlaceholderText(QString(e->maxLength(), QLatin1Char('0')));
        e->setToolTip(QStringLiteral("%1 caracteres, com zeros à esquerda").arg(e->maxLength()));
        lb->addWidget(e);
    }
    l->addWidget(bancaria);
    fontes_ = new ListaDupla(w);
    fontes_->setObjectName(QStringLiteral("lstFontes"));
    l->addWidget(new QLabel(QStringLiteral("Fontes Disponíveis / Fontes Ultilizadas"), w));
    l->addWidget(fontes_);
    auto* botoes = new QHBoxLayout;
    auto* continuar = botaoConta(w, QStringLiteral("btnContinuar"), QStringLiteral("Continuar"));
    auto* cancelar = botaoConta(w, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    botoes->addStretch();
    botoes->addWidget(continuar);
    botoes->addWidget(cancelar);
    l->addLayout(botoes);
    connect(continuar, &QPushButton::clicked, this, [this] {
        // The only condition for going on by this button. Without a PCASP account the page stays
        // and the lookup gets the focus; anything else is left to the save.
        if (contabil_->chave().isNull()) {
            ui().warning(kMsgInformeContaContabil);
            contabil_->setFocus();
            return;
        }
        abas_->setCurrentWidget(detalhamento_);
    });
    connect(cancelar, &QPushButton::clicked, this, &TFrmPContas::cancelar);
    return w;
}

// Builds the second editing page. Its combos store the item data and not the position: ints for
// extra-budget, transfer and speciality, text for the others. Captions may be reworded freely, but
// the values are what saved accounts hold.
QWidget* TFrmPContas::montarDetalhamento()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* f = new QFormLayout;
    extraorc_ = comboConta(w, QStringLiteral("cbExtraorc"),
                           {{0, "Não é Extraorçamentária"},
                            {1, "Extraorçamentária"},
                            {4, "Restos a Pagar - Exercício anterior"},
                            {5, "Restos a Pagar - Outros Exercícios"}});
    anoRP_ = editConta(w, QStringLiteral("edAnoRP"), 4);
    rpExercicio_ = comboConta(w, QStringLiteral("cbRPExercicio"), {{"N", "Não"}, {"S", "Sim"}});
    // The codes jump from 1 to 8 and from 10 to 98, so here, unlike the radio groups of the first
    // page, the position cannot stand for the code.
    transferencia_ = comboConta(w, QStringLiteral("cbTransferencia"),
                                {{0, "0 - Não é Transferência"},
                                 {1, "1 - Duodécimo da Câmara"},
                                 {8, "8 - Devolução de Recursos"},
                                 {9, "9 - Transferência Indireta"},
                                 {10, "10 -Estorno de Transferência "},
                                 {98, "98 -Transferência de Receitas para Conta Tributos"},
                                 {99, "99 -Transferências Conta p/ Conta (Contra Partida)"}});
    retencao_ = comboConta(w, QStringLiteral("cbRetencao"),
                           {{"0", "Retenção - NÃO"},
                            {"1", "Retenção - ISS"},
                            {"2", "Retenção - IRRF"},
                            {"3", "Retenção - INSS"},
                            {"4", "Retenção - Previdência Própria"},
                            {"5", "Retenção - Outras Consignações"}});
    covid_ = comboConta(w, QStringLiteral("cbCovid"),
                        {{"0", "Não"},
                         {"1", "MP 938"},
                         {"2", "LC 173, Art. 5º, Inc. I"},
                         {"3", "LC 173, Art. 5º, Inc. II"},
                         {"4", "LC 172 (SUS)"},
                         {"5", "Portaria 369 (SUAS)"},
                         {"6", "MP 1.062"}});
    especial_ = comboConta(w, QStringLiteral("cbEspecialidade"),
                           {{0, "Sem Especialidade"},
                            {1, "FUNDEB"},
                            {2, "Saúde"},
                            {3, "Convênio"},
                            {4, "Convênio da Educação"},
                            {5, "Convênio da Saúde"},
                            {6, "FMAS"},
                            {7, "Convênio FMAS"},
                            {8, "Outros Recursos Vinculados"},
                            {9, "Salário Educação"}});
    ns_ = comboConta(w, QStringLiteral("cbNatureza"), {{"0", "Devedor"}, {"1", "Credor"}, {"2", "Misto"}});
    sagresRec_ = editConta(w, QStringLiteral("edSagresRec"), 8);
    sagresDesp_ = editConta(w, QStringLiteral("edSagresDesp"), 8);
    ugSagres_ = editConta(w, QStringLiteral("edUGTransf"), 6);
    nrec_ = editConta(w, QStringLiteral("edReceita"), 10);
    grupoConta_ = editConta(w, QStringLiteral("edGrupoConta"), 4);
    convenio_ = editConta(w, QStringLiteral("edConvenio"), 8);
    rpps_ = editConta(w, QStringLiteral("edContabilRPPS"), 11);
    usarConversor_ = new QCheckBox(QStringLiteral("Controle da sequência do CONVERSOR feita pelo usuário:"), w);
    usarConversor_->setObjectName(QStringLiteral("chkConversor"));
    conversor_ = editConta(w, QStringLiteral("edConversor"), 5);
    alterarData_ = new QCheckBox(QStringLiteral("Alterar data de cadastro"), w);
    alterarData_->setObjectName(QStringLiteral("chkAlterarData"));
    dataCad_ = new EditMascara(kMascaraData, w);
    dataCad_->setObjectName(QStringLiteral("edDataCad"));
    f->addRow(QStringLiteral("Extraorçamentária"), extraorc_);
    f->addRow(QStringLiteral("Ano da Conta de R.P."), anoRP_);
    f->addRow(QStringLiteral("Conta Empenhos a Pagar do Execício "), rpExercicio_);
    f->addRow(QStringLiteral("Conta de Transferência"), transferencia_);
    f->addRow(QStringLiteral("Conta de Retenção"), retencao_);
    f->addRow(QStringLiteral("Conta Bancária do COVID-19 "), covid_);
    f->addRow(QStringLiteral("Especialidade da Conta"), especial_);
    f->addRow(QStringLiteral("Natureza do Saldo"), ns_);
    l->addLayout(f);
    // The SAGRES-PB codes the extra-budget account is sent under, and the
    // managing unit of a transfer.
    auto* sagres = new QGroupBox(QStringLiteral("Relacionamento (SAGRES-PB) "), w);
    sagres->setObjectName(QStringLiteral("gbSagres"));
    auto* fs = new QFormLayout(sagres);
    l->addWidget(sagres);
    for (auto [rotulo, caixa, tipo] : {std::tuple{"Receita Extra (SAGRES-PB)", sagresRec_, 1},
                                       std::tuple{"Despesa Extra (SAGRES-PB)", sagresDesp_, 2}}) {
        auto* linha = new QHBoxLayout;
        // tipo is 1 for revenue and 2 for expense. It picks the button's name and hint and is also
        // passed to the lookup window.
        auto* consultar = botaoConta(w, tipo == 1 ? QStringLiteral("btnExtraRec") : QStringLiteral("btnExtraDesp"),
                                     QStringLiteral("..."));
        consultar->setToolTip(tipo == 1 ? QStringLiteral("Consultar Código da Receita Extra")
                                        : QStringLiteral("Consultar Código da Despesa Extra"));
        linha->addWidget(caixa);
        linha->addWidget(consultar);
        fs->addRow(QString::fromUtf8(rotulo), linha);
        // The init-captures are needed because, before C++20, a lambda cannot capture a structured
        // binding by name. They copy the pointer and the number, so the handler does not depend on
        // the loop's variables.
        connect(consultar, &QPushButton::clicked, this, [this, caixa = caixa, tipo = tipo] {
            TFrmExibirCodigoRecDes_Extra janela(banco_, tipo, caixa->text().trimmed(), this);
            janela.exibir();
            // The window received the code typed so far, and whatever it holds as selected on
            // closing replaces the text of the field.
            caixa->setText(janela.selecionado());
        });
    }
    fs->addRow(QStringLiteral("Código Unid. Gestora (Transf)"), ugSagres_);
    // What ties the account to a revenue code, a work group or an agreement.
    auto* orgao = new QGroupBox(QStringLiteral("Contas de Órgão ou Função"), w);
    orgao->setObjectName(QStringLiteral("gbOrgaoFuncao"));
    auto* fo = new QFormLayout(orgao);
    l->addWidget(orgao);
    fo->addRow(QStringLiteral("Código/ Receita"), nrec_);
    // Asked of every bank account ("Informe o GRUPO DA CONTA."); the other kinds leave it disabled.
    grupoConta_->setProperty(kPropriedadeObrigatorio, true);
    fo->addRow(QStringLiteral("Grupo da Conta*"), grupoConta_);
    // The work group says whose the bank account is: the group of its power follows.
    connect(grupoConta_, &QLineEdit::editingFinished, this, [this] {
        // Only the work group and the PCASP group are taken from the screen here. The rest of
        // g_.conta stays as it was loaded or as daTela() last read it, and no other control is
        // repainted.
        g_.conta.GRUPO_CONTA = inteiroOpcional(grupoConta_->text());
        g_.conta.GRUPOPCASP = grupoPcasp_->chave().asString();
        proporGrupoPcasp(banco_, g_.conta, grupoProposto_, ctx().GrupoTrabalho);
        // An empty group becomes a null key, so the lookup is left without a choice instead of
        // being asked for a code of no characters.
        grupoPcasp_->definirChave(g_.conta.GRUPOPCASP.isEmpty() ? db::Value() : db::Value(g_.conta.GRUPOPCASP));
    });
    auto* linhaConvenio = new QHBoxLayout;
    auto* limpar = botaoConta(w, QStringLiteral("btnLimparConvenio"), QStringLiteral("Limpar"));
    linhaConvenio->addWidget(convenio_);
    linhaConvenio->addWidget(limpar);
    fo->addRow(QStringLiteral("Convênio"), linhaConvenio);
    // The first form layout already sits above the two group boxes. A new one is started so that
    // the remaining rows come below them.
    f = new QFormLayout;
    connect(limpar, &QPushButton::clicked, convenio_, &QLineEdit::clear);
    auto* linhaRpps = new QHBoxLayout;
    auto* habilitarRpps = botaoConta(w, QStringLiteral("btnHabilitarRPPS"), QStringLiteral("Habiliatar Contábil RPPS"));
    linhaRpps->addWidget(rpps_);
    linhaRpps->addWidget(habilitarRpps);
    f->addRow(QStringLiteral("Conta Contábil RPPS*"), linhaRpps);
    // Stays locked until its own button is pressed, which shows the notice first. paraTela() fills
    // the text but does not change this state.
    rpps_->setEnabled(false);
    connect(habilitarRpps, &QPushButton::clicked, this, [this] {
        ui().warning(kMsgSoInstitutoPrevidencia);
        rpps_->setEnabled(true);
    });
    f->addRow(usarConversor_);
    f->addRow(QStringLiteral("Informe o Número do Conversor"), conversor_);
    f->addRow(alterarData_, dataCad_);
    l->addLayout(f);
    // activated is emitted only when the operator chooses an item, not when paraTela() sets the
    // index, so the repaint at the end of this handler does not start it again.
    connect(extraorc_, qOverload<int>(&QComboBox::activated), this, [this] {
        // The screen is read first because paraTela() rewrites the controls from g_; whatever had
        // been typed and not yet read would be lost.
        daTela();
        aceitarExtraOrcamentaria(g_.conta, extraorc_->currentData().toInt());
        proporGrupoPcasp(banco_, g_.conta, grupoProposto_, ctx().GrupoTrabalho);
        paraTela();
    });
    connect(usarConversor_, &QCheckBox::toggled, this, [this](bool on) {
        conversor_->setEnabled(on);
        // The number goes back to zeros whether the box is ticked or cleared. It is passed to the
        // save only while ticked, as daTela() shows.
        conversor_->setText(QStringLiteral("00000"));
        if (on)
            conversor_->setFocus();
    });
    // Ticked: the date is enabled with its text selected, so the digits
    // typed next replace it.
    connect(alterarData_, &QCheckBox::toggled, this, [this](bool on) {
        dataCad_->setEnabled(on);
        if (on) {
            dataCad_->setFocus();
            dataCad_->selectAll();
        }
    });
    auto* botoes = new QHBoxLayout;
    auto* gravar = botaoConta(w, QStringLiteral("btnGravar"), QStringLiteral("&Gravar"));
    auto* voltar = botaoConta(w, QStringLiteral("btnVoltar"), QStringLiteral("<<"));
    voltar->setToolTip(QStringLiteral("Voltar para tela anterior."));
    auto* sair = botaoConta(w, QStringLiteral("btnSairDetalhe"), QStringLiteral("&Sair"));
    botoes->addStretch();
    botoes->addWidget(gravar);
    botoes->addWidget(voltar);
    botoes->addWidget(sair);
    l->addLayout(botoes);
    connect(gravar, &QPushButton::clicked, this, &TFrmPContas::gravar);
    connect(voltar, &QPushButton::clicked, this, [this] { abas_->setCurrentWidget(especificacao_); });
    // "&Sair" leaves the account being typed as Escape does: after asking.
    connect(sair, &QPushButton::clicked, this, [this] {
        if (descartarAlteracoes())
            cancelar();
    });
    return w;
}

void TFrmPContas::mostrarManutencao(bool sim)
{
    // clear() takes the pages out of the tabs without deleting them, so they can be added again.
    // As the list tab marks the state of the form, this swap also begins and ends the edit as F1
    // and alteracoesPendentes() see it.
    abas_->clear();
    if (sim) {
        abas_->addTab(especificacao_, QStringLiteral("Expecificação da Conta"));
        abas_->addTab(detalhamento_, QStringLiteral("Detalhamento"));
        descricao_->setFocus();
    } else {
        abas_->addTab(lista_, QStringLiteral("Plano de Contas"));
    }
}

// True from the moment the editing pages open, even if nothing was typed: no comparison is made
// with the account as loaded.
bool TFrmPContas::alteracoesPendentes() const
{
    return abas_->indexOf(lista_) < 0;
}

void TFrmPContas::incluir()
{
    // Replacing the whole of g_ drops whatever an edit left by Cancelar had put there.
    g_ = GravacaoConta{ModoConta::Inclusao, novaConta(banco_), {}, std::nullopt};
    // Each account starts with the date of its own save unless the operator
    // asks otherwise for it.
    alterarData_->setChecked(false);
    buscaCodigo_->clear();
    // With its signals blocked, clearing the search does not make textChanged query the list
    // again.
    buscaDescricao_->blockSignals(true);
    buscaDescricao_->clear();
    buscaDescricao_->blockSignals(false);
    QList<ListaDupla::Item> itens;
    for (const auto& [codigo, descr] : fontesAtivas(banco_, false))
        itens.append({codigo, codigo + QStringLiteral(" - ") + descr});
    fontes_->definirItens(itens);
    // The type rule settles the new account before it is shown. paraTela() calls the same rule
    // again, with false, and takes from its result which controls to enable.
    aplicarTipoConta(g_.conta, true, g_.fontesUsadas);
    // Forgets the group proposed for the account opened before, so the proposal for this one
    // starts afresh. It has to come before the call that proposes.
    grupoProposto_.clear();
    proporGrupoPcasp(banco_, g_.conta, grupoProposto_, ctx().GrupoTrabalho);
    paraTela();
    mostrarManutencao(true);
}

void TFrmPContas::alterar()
{
    if (contas_.isEmpty())
        return;
    // The grid gives only the code; the account itself is read from the database. If it is no
    // longer there, the form stays on the list with g_ untouched.
    const auto conta = lerConta(banco_, contas_.value(QStringLiteral("CODIGO")).asInt());
    if (!conta)
        return;
    g_ = GravacaoConta{ModoConta::Alteracao, *conta, fontesDaConta(banco_, conta->CODIGO), std::nullopt};
    alterarData_->setChecked(false);
    QList<ListaDupla::Item> itens;
    for (const auto& [codigo, descr] : fontesAtivas(banco_, true))
        itens.append({codigo, codigo + QStringLiteral("-") + descr});
    fontes_->definirItens(itens);
    aplicarTipoConta(g_.conta, false, g_.fontesUsadas);
    // Unlike incluir(), no group is proposed on opening: the saved one is shown as it is until the
    // operator changes the type or the extra-budget choice, or leaves the work group field.
    grupoProposto_.clear();
    paraTela();
    mostrarManutencao(true);
}

void TFrmPContas::excluir()
{
    if (contas_.isEmpty())
        return;
    // The code is copied now because the list is opened anew below. It reopens with all accounts,
    // so a search or selection in force cannot hide the row looked for afterwards.
    const int codigo = contas_.value(QStringLiteral("CODIGO")).asInt();
    excluirConta(banco_, codigo);
    contas_.clearParams();
    contas_.reopen(sqlListaContas(SelecaoContas::Todas));
    posicionar(codigo); // still there when the delete was refused
}

void TFrmPContas::gravar()
{
    // A description longer than the column refuses the save naming it.
    if (auto* descricao = qobject_cast<EditTexto*>(descricao_))
        descricao->textoConferido();
    // The check comes before daTela(), which skips a date it cannot read and keeps the former one.
    // Without it, the operator would believe the date typed had been saved.
    if (alterarData_->isChecked() && !lerDataCadastroConta(dataCad_->text())) {
        ui().error(msgDataCadastroInvalida(dataCad_->text()));
        abas_->setCurrentWidget(detalhamento_);
        dataCad_->setFocus();
        return;
    }
    // From here on the save works on g_ alone, so everything typed on both pages must be in it
    // before the call.
    daTela();
    const ModoConta modo = g_.modo;
    // A refused save returns with the editing pages still open and all that was typed in place.
    if (!gravarConta(banco_, g_))
        return;
    // Copied after the save, so it includes anything gravarConta() changed in the account, and the
    // steps below no longer depend on g_.
    const ContaPlano gravada = g_.conta;
    mostrarManutencao(false);
    // The list goes back to all accounts, because the account just saved might not belong to the
    // search or selection that was in force.
    contas_.clearParams();
    contas_.reopen(sqlListaContas(SelecaoContas::Todas));
    posicionar(gravada.CODIGO);
    // These buttons have no member pointer, so they are looked up by object name. The names must
    // stay equal to those in montarLista(), as the result is used directly.
    findChild<QPushButton*>(modo == ModoConta::Inclusao ? QStringLiteral("btnIncluir") : QStringLiteral("btnAlterar"))
        ->setFocus();
    // relacionarReceitas() works on the current row of the list, which is why the cursor was
    // placed on the saved account first.
    if (gravada.TIPOCONTA == QStringLiteral("1"))
        relacionarReceitas();
    // Tested apart from the account type, so an account that meets both conditions opens the two
    // windows, one after the other.
    if (gravada.RETENCAO != QStringLiteral("0") && !gravada.RETENCAO.isEmpty()) {
        TFrmCad_Retencao_UG janela(banco_, gravada.CODIGO, gravada.DESCRICAO, modo == ModoConta::Alteracao, this);
        janela.exibir();
    }
}

// There is nothing to undo in the database: the changes lived only in the controls and in g_,
// which the next incluir() or alterar() replaces.
void TFrmPContas::cancelar()
{
    mostrarManutencao(false);
}

void TFrmPContas::buscarCodigo()
{
    const QString texto = buscaCodigo_->text().trimmed();
    // With no code typed, the button hands the operator over to the search by description.
    if (texto.isEmpty()) {
        buscaDescricao_->setFocus();
        return;
    }
    // The conversion to a number drops zeros at the left, so "00012", as the editing page shows
    // the code, finds account 12. Only the rows now in the list are searched.
    if (!contas_.locate(QStringLiteral("CODIGO"), {texto.toInt()}))
        ui().info(kMsgCodigoNaoCadastrado);
}

void TFrmPContas::relacionarReceitas()
{
    // Zero stands for an empty list. The code is noted before the list is opened again, so that
    // the same account can be found afterwards.
    const int atual = contas_.isEmpty() ? 0 : contas_.value(QStringLiteral("CODIGO")).asInt();
    try {
        CriarContasReceitaLOA(banco_);
    } catch (const db::DbError& e) {
        // A failure here is reported and does not end the method: the revenues can still be linked
        // with the accounts that already exist.
        ui().error(QStringLiteral("As contas das receitas da LOA não foram criadas: ") +
                   db::motivoFalhaBanco(e, &banco_));
    }
    // Reopens with the SQL already in use and keeps its parameters, so accounts just created can
    // appear without undoing the operator's search or selection.
    contas_.reopen(contas_.commandText());
    posicionar(atual);
    const auto conta = lerConta(banco_, atual);
    // The type is tested only after the revenue accounts are created, so that step runs whichever
    // account is current.
    if (!conta || conta->TIPOCONTA != QStringLiteral("1")) {
        ui().info(kMsgRelacionamentoSoBancaria);
        return;
    }
    const QString cabecalho = QStringLiteral("Cód. Reduzido: ") + QString::number(conta->CODIGO) +
                              QStringLiteral("   Nº da Conta Bancária: ") + conta->CONTA +
                              QStringLiteral("   Descrição: ") + conta->DESCRICAO +
                              QStringLiteral("   Nº da Agência Bancária: ") + conta->AGENCIA;
    // An account without a work group is passed as group 0.
    TFrmCadReceitaConta janela(banco_, conta->CODIGO, conta->GRUPO_CONTA.value_or(0), cabecalho, this);
    janela.exibir();
}

void TFrmPContas::relacionarRetencao()
{
    if (contas_.isEmpty())
        return;
    const auto conta = lerConta(banco_, contas_.value(QStringLiteral("CODIGO")).asInt());
    // "0" is the value of the "Retenção - NÃO" item, and an empty text is treated in the same way.
    if (!conta || conta->RETENCAO == QStringLiteral("0") || conta->RETENCAO.isEmpty()) {
        ui().info(kMsgRelacionamentoSoRetencao);
        return;
    }
    TFrmCad_Retencao_UG janela(banco_, conta->CODIGO, conta->DESCRICAO, true, this);
    janela.exibir();
}

void TFrmPContas::desabilitarFontes()
{
    if (contas_.isEmpty())
        return;
    const auto conta = lerConta(banco_, contas_.value(QStringLiteral("CODIGO")).asInt());
    // liberarFontes() decides from the account type and today's date. When it says no, this method
    // just returns and adds no message of its own.
    if (!conta || !liberarFontes(conta->TIPOCONTA, QDate::currentDate()))
        return;
    TFrmAtivarDesativarFonte_Conta janela(banco_, conta->CODIGO, conta->DESCRICAO, this);
    janela.exibir();
}

// The result of the search is ignored on purpose by the callers' needs: a code no longer in the
// list, as after a delete, is not an error.
void TFrmPContas::posicionar(int codigo)
{
    contas_.locate(QStringLiteral("CODIGO"), {codigo});
}

void TFrmPContas::imprimir(std::unique_ptr<report::Report> rel, const QString& titulo)
{
    // A null report means there is nothing to print, and no preview is opened.
    if (!rel)
        return;
    // rel keeps the ownership and the lambda only borrows the pointer. The report is destroyed
    // when this function returns, so prepare() must not be called after showPreview() ends.
    report::Report* r = rel.get();
    report::showPreview([r] { return r->prepare(); }, titulo, this);
}

void TFrmPContas::tipoAlterado()
{
    // Brings the new type into g_ as the index plus one, along with everything else typed. The
    // type rule comes next, then the group proposal, which works on the account as that rule left
    // it, and only then the screen is refreshed.
    daTela();
    aplicarTipoConta(g_.conta, g_.modo == ModoConta::Inclusao, g_.fontesUsadas);
    proporGrupoPcasp(banco_, g_.conta, grupoProposto_, ctx().GrupoTrabalho);
    paraTela();
}

// Values of the row into the controls, with the type rules' enabling.
void TFrmPContas::paraTela()
{
    ContaPlano& c = g_.conta;
    // Runs before any control is filled, so the values shown below are those the account has after
    // the rule.
    const CamposConta e = aplicarTipoConta(c, false, g_.fontesUsadas);
    // Code 12 is shown as 00012; zero, meaning no code, is shown as an empty field.
    codigo_->setText(c.CODIGO ? QString::number(c.CODIGO).rightJustified(5, QLatin1Char('0')) : QString());
    descricao_->setText(c.DESCRICAO);
    exercAnt_->setText(c.COD_EXERCANT ? QString::number(*c.COD_EXERCANT) : QString());
    // An empty code goes in as a null key, the state the Continuar button tests for.
    contabil_->definirChave(c.CONTABIL_PCASP.isEmpty() ? db::Value() : db::Value(c.CONTABIL_PCASP));
    grupoPcasp_->definirChave(c.GRUPOPCASP.isEmpty() ? db::Value() : db::Value(c.GRUPOPCASP));
    aceita_->definirIndice(c.ACEITALAN == QStringLiteral("N") ? 1 : 0);
    // Setting the index would otherwise emit indiceAlterado and run tipoAlterado(), whose daTela()
    // would read controls still half filled into g_ and then call this method again.
    tipo_->blockSignals(true);
    tipo_->definirIndice(c.TIPOCONTA.toInt() - 1);
    tipo_->blockSignals(false);
    situacao_->definirIndice(c.CA == QStringLiteral("0") ? 0 : 1);
    // A stored 3 selects index 2; no stored value selects none.
    tipoCC_->definirIndice(c.TIPO_CC ? *c.TIPO_CC - 1 : -1);
    banco1_->setText(c.BANCO);
    agencia_->setText(c.AGENCIA);
    conta_->setText(c.CONTA);
    QList<ListaDupla::Item> itens;
    for (const auto& [codigo, descr] : fontesAtivas(banco_, g_.modo == ModoConta::Alteracao))
        itens.append(
            {codigo, codigo + (g_.modo == ModoConta::Alteracao ? QStringLiteral("-") : QStringLiteral(" - ")) + descr});
    fontes_->definirItens(itens);
    // Items are matched by position, so itens and the available list must have the same order.
    // Each source already used by the account is marked as selected.
    for (int i = 0; i < fontes_->disponiveis()->count(); ++i)
        fontes_->disponiveis()->item(i)->setSelected(g_.fontesUsadas.contains(itens.value(i).first));
    // Moves the marked sources to the used side through the list's own button, just as the
    // operator would.
    fontes_->botaoIncluir()->click();
    escolher(extraorc_, c.EXTRAORC);
    anoRP_->setText(c.ANO_RP);
    escolher(rpExercicio_, c.RPEXERCICIO);
    escolher(transferencia_, c.TRANSFERENCIA);
    escolher(retencao_, c.RETENCAO);
    escolher(covid_, c.COVID);
    escolher(especial_, c.TPESPECIAL);
    escolher(ns_, c.NS);
    sagresRec_->setText(c.SAGRESREC);
    sagresDesp_->setText(c.SAGRESDESP);
    ugSagres_->setText(c.UG_SAGRES);
    nrec_->setText(c.NREC);
    grupoConta_->setText(c.GRUPO_CONTA ? QString::number(*c.GRUPO_CONTA) : QString());
    convenio_->setText(c.CONVENIO);
    rpps_->setText(c.CODCONTARPPS);
    dataCad_->setText(c.DATACAD.toString(QStringLiteral("dd/MM/yyyy")));
    // Follows the tick box: while it is clear, the stored date is shown but cannot be typed over.
    dataCad_->setEnabled(alterarData_->isChecked());
    conversor_->setEnabled(usarConversor_->isChecked());
    // Only the enabling follows the type here. A disabled field still shows its value, and
    // daTela() still reads it, so disabling a control does not by itself empty the account's
    // field.
    for (QWidget* x : std::initializer_list<QWidget*>{banco1_, agencia_, conta_, tipoCC_})
        x->setEnabled(e.bancaria);
    fontes_->setEnabled(e.fontes);
    extraorc_->setEnabled(e.extraorc);
    rpExercicio_->setEnabled(e.rpExercicio);
    retencao_->setEnabled(e.retencao);
    transferencia_->setEnabled(e.transferencia);
    nrec_->setEnabled(e.receita);
    sagresRec_->setEnabled(e.codigosExtra);
    sagresDesp_->setEnabled(e.codigosExtra);
    convenio_->setEnabled(e.convenio);
    grupoConta_->setEnabled(e.grupoConta);
    anoRP_->setEnabled(e.anoRP);
    ugSagres_->setEnabled(c.TRANSFERENCIA != 0 || ugSagres_->isEnabled());
}

// The reverse of paraTela(). It checks nothing and overwrites g_ at once, so callers that need the
// former values must copy them before.
void TFrmPContas::daTela()
{
    ContaPlano& c = g_.conta;
    c.DESCRICAO = descricao_->text().trimmed();
    c.COD_EXERCANT = inteiroOpcional(exercAnt_->text());
    c.CONTABIL_PCASP = contabil_->chave().asString();
    c.GRUPOPCASP = grupoPcasp_->chave().asString();
    c.ACEITALAN = aceita_->indice() == 1 ? QStringLiteral("N") : QStringLiteral("S");
    c.TIPOCONTA = QString::number(tipo_->indice() + 1);
    c.CA = situacao_->indice() == 0 ? QStringLiteral("0") : QStringLiteral("1");
    // Index 0 is saved as 1; with no button chosen, the field is left without a value instead of
    // becoming 0.
    c.TIPO_CC = tipoCC_->indice() >= 0 ? std::optional<int>(tipoCC_->indice() + 1) : std::nullopt;
    c.BANCO = banco1_->text();
    c.AGENCIA = agencia_->text();
    c.CONTA = conta_->text();
    g_.fontesUsadas = fontes_->codigosEscolhidos();
    c.EXTRAORC = extraorc_->currentData().toInt();
    c.ANO_RP = anoRP_->text().trimmed();
    c.RPEXERCICIO = rpExercicio_->currentData().toString();
    c.TRANSFERENCIA = transferencia_->currentData().toInt();
    c.RETENCAO = retencao_->currentData().toString();
    c.COVID = covid_->currentData().toString();
    c.TPESPECIAL = especial_->currentData().toInt();
    c.NS = ns_->currentData().toString();
    c.SAGRESREC = sagresRec_->text().trimmed();
    c.SAGRESDESP = sagresDesp_->text().trimmed();
    c.UG_SAGRES = ugSagres_->text().trimmed();
    c.NREC = nrec_->text().trimmed();
    c.GRUPO_CONTA = inteiroOpcional(grupoConta_->text());
    c.CONVENIO = convenio_->text().trimmed();
    c.CODCONTARPPS = rpps_->text().trimmed();
    // The date typed counts only when the operator chose to change it; an
    // unreadable one is refused by the save.
    if (alterarData_->isChecked())
        if (const auto data = lerDataCadastroConta(dataCad_->text()))
            c.DATACAD = *data;
    // Without the tick the number in the box is not passed on, so nullopt tells the save that the
    // operator gave no sequence.
    g_.conversor = usarConversor_->isChecked() ? std::optional<QString>(conversor_->text()) : std::nullopt;
}

// The grids and lookups go before the datasets they show (members die
// before the child widgets otherwise).
TFrmPContas::~TFrmPContas()
{
    // Only the direct children are deleted, as each one takes its own descendants along. A
    // recursive search would also list grandchildren already destroyed with their parents.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

} // namespace tavrin
