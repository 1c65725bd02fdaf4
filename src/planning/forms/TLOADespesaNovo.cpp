/*
 * A list page searches and adjusts the year's appropriations, and a maintenance page edits one of
 * them. recarregar opens the dataset behind the list; editar copies its current row into the
 * fields, or blanks them; gravar reads the screen back through lerTela as one DotacaoLOA and hands
 * it to gravarDotacaoLOA. The control number leads an inclusion, since escolherAcao takes the
 * action's codes and PPA value from it. inclusao_, original_ and valorPPA_ carry the state between
 * these steps, so editar sets them each time the maintenance page is opened.
 */
#include "planning/forms/TLOADespesaNovo.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/GradeCampos.h"
#include "planning/AtualizacaoPPA.h"
#include "planning/ListasPlanejamento.h"
#include "planning/ReceitasPPA.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "planning/relatorios/TQrRel_DotacoesSuplementadasExercicioCorrente.h"
#include "report/forms/ReportOutput.h"

#include <QComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Positions in classe_, in the order the constructor builds the edits. Each is one less than the
// matching CampoDotacao, whose first value is the control number, so the two orders have to change
// together.
enum Classe { Orgao, Funcao, SubFuncao, Programa, Acao, NDesp, Fonte };

} // namespace

TLOADespesaNovo::TLOADespesaNovo(QWidget* parent)
    : JanelaPlanejamento(
          QStringLiteral("TLOADespesaNovo"), QStringLiteral("Cadastro das Despesas Por Programa Para LOA"),
          [](TdmCadastroPPA_LOA& dm) -> db::Dataset& { return dm.cdsTBLOADESPESAS; }, parent)
{
    plano_ = lerPlanoLOA(dm_->database());
    versoes_ = std::make_unique<VersoesPlanejamento>(plano_.anoLoa, false, true);
    paginas_->setTabText(0, QStringLiteral("Despesa"));
    auto* ano = new QLabel(QStringLiteral("Exercício: ") + plano_.anoLoa, lista_);
    ano->setObjectName(QStringLiteral("lbAnoLoa"));
    auto* consulta = new QGroupBox(QStringLiteral("Consulta"), lista_);
    auto* lc = new QHBoxLayout(consulta);
    // Caption, object name and maximum size of each search code. The order is a contract with
    // recarregar, which passes busca_[0] to busca_[3] as organ, action, nature of expense and
    // source.
    const struct {
        const char* rotulo;
        const char* nome;
        int tamanho;
    } buscas[] = {{"Por Órgão", "EditPorOrgao", 5},
                  {"Por Ação", "EditPorAcao", 4},
                  {"Por Nat. Despesa", "EditPorNDesp", 10},
                  {"Por Fonte", "EditPorFonte", 3}};
    for (int i = 0; i < 4; ++i) {
        busca_[i] = new EditCodigo(buscas[i].tamanho, consulta);
        busca_[i]->setObjectName(QString::fromLatin1(buscas[i].nome));
        lc->addWidget(new QLabel(QString::fromUtf8(buscas[i].rotulo), consulta));
        lc->addWidget(busca_[i]);
    }
    auto* buscar = new QPushButton(QStringLiteral("..."), consulta);
    buscar->setObjectName(QStringLiteral("btnBuscar"));
    lc->addWidget(buscar);
    auto* ajuste = new QGroupBox(QStringLiteral("Ajuste das Despesas"), lista_);
    auto* la = new QHBoxLayout(ajuste);
    porIndice_ = new QRadioButton(QStringLiteral("Aplicar o índice:"), ajuste);
    percentual_ = new QLineEdit(QStringLiteral("0,00"), ajuste);
    percentual_->setObjectName(QStringLiteral("EditPercentual"));
    peloPPA_ = new QRadioButton(QStringLiteral("Indíce pelo PPA"), ajuste);
    auto* ajustar = new QPushButton(QStringLiteral("Ajustar Despesa"), ajuste);
    ajustar->setObjectName(QStringLiteral("btnAjustarDespesa"));
    la->addWidget(porIndice_);
    la->addWidget(percentual_);
    la->addWidget(new QLabel(QStringLiteral("%"), ajuste));
    la->addWidget(peloPPA_);
    la->addWidget(ajustar);
    // Each insertion at position 0 pushes the earlier ones down, so the page reads in reverse of
    // these lines: the year on top, then the search, then the adjustment, with what was already in
    // the layout below them.
    layoutLista_->insertWidget(0, ajuste);
    layoutLista_->insertWidget(0, consulta);
    layoutLista_->insertWidget(0, ano);
    auto* incluir = botao(botoesLista_, QStringLiteral("&Incluir"), QStringLiteral("btnIncluir"));
    auto* alterar = botao(botoesLista_, QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"));
    auto* excluir = botao(botoesLista_, QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"));
    // Back to every appropriation of the year after a search narrowed the list.
    exibirTodos_ = new QCheckBox(QStringLiteral("Exibir Todos "), lista_);
    exibirTodos_->setObjectName(QStringLiteral("cbExibirTodos"));
    botoesLista_->addWidget(exibirTodos_);
    auto* suplementadas = botao(botoesLista_, QStringLiteral("Dotações suplementadas no exercício corrente"),
                                QStringLiteral("btnDotacoesSuplementadas"));
    auto* atualizarPPA =
        botao(botoesLista_, QStringLiteral("Atualização do PPA conforme consta na LOA ") + plano_.anoLoa,
              QStringLiteral("btnAtualizarPPA"));
    auto* sair = botao(botoesLista_, QStringLiteral("&Sair"), QStringLiteral("btnSair"));

    auto* secaoCampos = new QWidget(manutencao_);
    auto* form = new GradeCampos(secaoCampos);
    controle_ = new EditCodigo(6, manutencao_);
    controle_->setObjectName(QStringLiteral("EditControle"));
    // The edit has to exist and carry its object name before this call: montarLookup finds it
    // through editDoCampo and builds the lookup's own name from it.
    montarLookup(CampoDotacao::Controle, form, QStringLiteral("Controle*"));
    const struct {
        const char* rotulo;
        const char* nome;
        int tamanho;
    } campos[] = {{"Orgão*", "EditOrgao", 5},       {"Função*", "EditFuncao", 2}, {"Sub Função*", "EditSubFuncao", 3},
                  {"Programa*", "EditPrograma", 4}, {"Ação*", "EditAcao", 4},     {"Nat. de Despesa*", "EditNDesp", 10},
                  {"Fonte*", "EditFonte", 3}};
    // Position i holds the field CampoDotacao(i + 1), because 0 is the control number: i = 0 is
    // the organ and i = 6 the source, field 7. editDoCampo undoes the same shift.
    for (int i = 0; i < 7; ++i) {
        classe_[i] = new EditCodigo(campos[i].tamanho, manutencao_);
        classe_[i]->setObjectName(QString::fromLatin1(campos[i].nome));
        montarLookup(CampoDotacao(i + 1), form, QString::fromUtf8(campos[i].rotulo));
    }
    valor_ = new EditDinheiro(manutencao_);
    valor_->setObjectName(QStringLiteral("EditValor"));
    form->adicionar(QStringLiteral("Valor R$ *"), valor_);
    // The red frame set by marcarFalta is dropped at the first change of text. The property is
    // tested first so that ordinary typing leaves the style alone. textChanged also fires for
    // setText, so a code chosen in a lookup or filled in from the PPA removes the frame too.
    for (QLineEdit* e : {static_cast<QLineEdit*>(controle_), classe_[0], classe_[1], classe_[2], classe_[3], classe_[4],
                         classe_[5], classe_[6], static_cast<QLineEdit*>(valor_)})
        connect(e, &QLineEdit::textChanged, e, [e] {
            if (e->property("falta").toBool()) {
                e->setProperty("falta", false);
                e->setStyleSheet(QString());
            }
        });
    fs_ = new QComboBox(manutencao_);
    fs_->addItem(QStringLiteral("Fiscal"), QStringLiteral("F"));
    fs_->addItem(QStringLiteral("Seguridade"), QStringLiteral("S"));
    ov_ = new QComboBox(manutencao_);
    ov_->addItem(QStringLiteral("Ordinário"), QStringLiteral("O"));
    ov_->addItem(QStringLiteral("Vinculado"), QStringLiteral("V"));
    // The position in this list is itself the value kept, 0 to 3: lerTela stores currentIndex and
    // mostrarTela selects by it. Reordering the items would change the meaning of the
    // appropriations already saved.
    especialidade_ = new QComboBox(manutencao_);
    especialidade_->setObjectName(QStringLiteral("RadioEspecialidade"));
    especialidade_->addItems({QStringLiteral("Sem especialidade"), QStringLiteral("MDE"), QStringLiteral("ASPS"),
                              QStringLiteral("FUNDEB 70%")});
    // Two fields of one window never share a caption: each "Tipo" says which.
    form->adicionar(QStringLiteral("Tipo (Esfera)*"), fs_);
    form->adicionar(QStringLiteral("Tipo (Recurso)*"), ov_);
    form->adicionar(QStringLiteral("Especialidade Orçamentaria*"), especialidade_);
    layoutManutencao_->addWidget(secaoCampos);
    auto* funcional = new QGroupBox(QStringLiteral("Funcional  Programática"), manutencao_);
    auto* lf = new QVBoxLayout(funcional);
    lbPPA_ = new QLabel(funcional);
    lbPPA_->setObjectName(QStringLiteral("lbValorPPA"));
    lbLOA_ = new QLabel(funcional);
    lbLOA_->setObjectName(QStringLiteral("lbValorLOA"));
    lbSaldo_ = new QLabel(funcional);
    lbSaldo_->setObjectName(QStringLiteral("lbSaldo"));
    for (QLabel* l : {lbPPA_, lbLOA_, lbSaldo_})
        lf->addWidget(l);
    layoutManutencao_->addWidget(funcional);
    auto* corrente = new QGroupBox(QStringLiteral("Informações Orçamentárias do exercício corrente"), manutencao_);
    auto* lcor = new GradeCampos(corrente);
    lbPrevisao_ = new QLabel(QStringLiteral("0,00"), corrente);
    lbAtualizada_ = new QLabel(QStringLiteral("0,00"), corrente);
    lbPercentual_ = new QLabel(QStringLiteral("0,00"), corrente);
    lcor->adicionar(QStringLiteral("Valor da Previsão R$"), lbPrevisao_);
    lcor->adicionar(QStringLiteral("Dotação Atualizada R$"), lbAtualizada_);
    lcor->adicionar(QStringLiteral("% Suplementado"), lbPercentual_);
    layoutManutencao_->addWidget(corrente);
    layoutManutencao_->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), manutencao_));
    layoutManutencao_->addLayout(botoesManutencao_);
    auto* gravar = botao(botoesManutencao_, QStringLiteral("&Gravar"), QStringLiteral("btnGravar"));
    auto* sairManut = botao(botoesManutencao_, QStringLiteral("&Sair"), QStringLiteral("btnSairManutencao"));

    // The box is unticked first because recarregar ignores the search codes while it is ticked.
    // Unticking fires toggled with false, which the handler below lets pass, so the list is opened
    // once and not twice.
    connect(buscar, &QPushButton::clicked, this, [this] {
        exibirTodos_->setChecked(false);
        recarregar();
    });
    // Only ticking reopens the list. Unticking leaves the rows as they are until the next search
    // or reload.
    connect(exibirTodos_, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            recarregar();
    });
    // Neither option starts out chosen, and nothing is adjusted until one is. The two radio
    // buttons share a parent, so Qt keeps at most one of them checked; the percentage text is
    // passed in both cases.
    connect(ajustar, &QPushButton::clicked, this, [this] {
        if (!porIndice_->isChecked() && !peloPPA_->isChecked())
            return;
        ajustarDespesa(dm_->database(), plano_,
                       porIndice_->isChecked() ? AjusteDespesa::PorIndice : AjusteDespesa::PeloPPA,
                       percentual_->text());
        recarregar();
    });
    connect(atualizarPPA, &QPushButton::clicked, this, [this] {
        atualizarDespesasPPA(dm_->database(), plano_, ctx().CpfOperador);
        recarregar();
    });
    connect(suplementadas, &QPushButton::clicked, this, [this] {
        // Four characters from the third on are the exercise: a competence of "032024" gives
        // "2024". atualizarInformacoes cuts it the same way.
        const QString exercicio = ctx().CompetenciaAtual.mid(2, 4);
        TQrRel_DotacoesSuplementadasExercicioCorrente r;
        r.exercicio = exercicio;
        r.setRows(consultaDotacoesSuplementadas(dm_->database(), exercicio));
        report::emitir(r, QStringLiteral("1"), {}, 1, this);
    });
    connect(incluir, &QPushButton::clicked, this, [this] { editar(true); });
    connect(alterar, &QPushButton::clicked, this, [this] { editar(false); });
    // The row to delete is the dataset's current one, so an empty list has to be turned away
    // before dotacaoAtual reads it.
    connect(excluir, &QPushButton::clicked, this, [this] {
        const db::Dataset& l = dm_->cdsTBLOADESPESAS;
        if (l.isEmpty())
            return;
        excluirDotacaoLOA(dm_->database(), plano_.anoLoa, dotacaoAtual(l));
        recarregar();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // The "this->" is needed: inside the constructor the bare name gravar is the local button,
    // which hides the method.
    connect(gravar, &QPushButton::clicked, this, [this] { this->gravar(); });
    paginaDeManutencao(manutencao_, sairManut, [this] { mostrarLista(); });
    // Leaving the control number completes it first, so that the PPA action is looked up by the
    // completed code. In an alteration the lookup is skipped, as it would write the action's codes
    // over those of the stored row.
    connect(controle_, &QLineEdit::editingFinished, this, [this] {
        controle_->setText(completarControle(controle_->text()));
        if (inclusao_)
            escolherAcao();
    });
    connect(classe_[NDesp], &QLineEdit::editingFinished, this,
            [this] { classe_[NDesp]->setText(completarNatureza(classe_[NDesp]->text())); });
    // A source that is not offered leaves the current-exercise figures and the speciality as they
    // were. An offered one refreshes the figures, which depend on the whole screen, and decides
    // whether the speciality may be edited, by the same rule editar applies on opening.
    connect(classe_[Fonte], &QLineEdit::editingFinished, this, [this] {
        if (!fonteOferecida(dm_->database(), classe_[Fonte]->text(), ctx().VersaoFonte))
            return;
        atualizarInformacoes();
        especialidade_->setEnabled(especialidadeEditavel(classe_[Fonte]->text()));
    });
    // These come last because they use what was built above: recarregar reads the checkbox and the
    // search edits.
    recarregar();
    mostrarLista();
}

// Pairs the edit of a field with a combo of its valid codes and puts both on one line of the form.
// The two follow each other through their signals, and the edit's text is what lerTela reads; the
// combo only mirrors it.
void TLOADespesaNovo::montarLookup(CampoDotacao campo, GradeCampos* form, const QString& rotulo)
{
    QLineEdit* e = editDoCampo(campo);
    auto* lookup = new QComboBox(manutencao_);
    // The first four letters, "Edit", are cut off: "EditOrgao" gives "LookupOrgao". An edit passed
    // here therefore needs a name with that prefix.
    lookup->setObjectName(QStringLiteral("Lookup") + e->objectName().mid(4));
    lookup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lookup->setMinimumContentsLength(40);
    // The code travels as item data, which is what the two connections below search and read, so
    // the text shown is free to be the description, or the code when there is none.
    for (const OpcaoLookup& o : opcoesLookupDotacao(dm_->database(), campo, ctx().VersaoFonte))
        lookup->addItem(o.descricao.isEmpty() ? o.codigo : o.descricao, o.codigo);
    // A filled combo selects its first line by itself; clearing the selection keeps it from
    // showing a description while the edit is still empty.
    lookup->setCurrentIndex(-1);
    lookups_[std::size_t(campo)] = lookup;
    auto* linha = new QHBoxLayout;
    linha->addWidget(e);
    linha->addWidget(lookup, 1);
    form->adicionar(rotulo, linha);
    // The code typed shows its description; a code the lookup does not list shows none.
    connect(e, &QLineEdit::textChanged, lookup,
            [lookup](const QString& t) { lookup->setCurrentIndex(lookup->findData(t.trimmed())); });
    // A line chosen in the lookup writes its code, and leaving the edit follows.
    connect(lookup, &QComboBox::activated, e, [e, lookup](int i) {
        // activated fires only for a choice made by the user, so the selection that textChanged
        // sets in the combo does not come back here in a loop. setText alone does not emit
        // editingFinished; emitting it runs the same completion and lookups as leaving a typed
        // code.
        e->setText(lookup->itemData(i).toString());
        emit e->editingFinished();
    });
}

// The control number and the amount have members of their own; any other field is taken as an
// entry of classe_, one position below its own value: field 1, the organ, is classe_[0].
QLineEdit* TLOADespesaNovo::editDoCampo(CampoDotacao campo) const
{
    if (campo == CampoDotacao::Controle)
        return controle_;
    if (campo == CampoDotacao::Valor)
        return valor_;
    return classe_[std::size_t(campo) - 1];
}

// The "falta" property is the mark the constructor's textChanged handler looks for; without it the
// red frame would stay after the field is corrected.
void TLOADespesaNovo::marcarFalta(CampoDotacao campo)
{
    QLineEdit* e = editDoCampo(campo);
    e->setProperty("falta", true);
    e->setStyleSheet(QStringLiteral("border: 2px solid red;"));
    e->setFocus();
}

// The ticked box wins over the search: the codes typed are then left out of the call altogether.
// Otherwise the four go in as they stand, blank ones included.
void TLOADespesaNovo::recarregar()
{
    if (exibirTodos_->isChecked()) {
        abrirListaDotacoesLOA(dm_->cdsTBLOADESPESAS, plano_.anoLoa);
        return;
    }
    abrirListaDotacoesLOA(dm_->cdsTBLOADESPESAS, plano_.anoLoa,
                          {busca_[0]->text(), busca_[1]->text(), busca_[2]->text(), busca_[3]->text()});
}

DotacaoLOA TLOADespesaNovo::lerTela() const
{
    DotacaoLOA d;
    d.controle = controle_->text();
    d.orgao = classe_[Orgao]->text();
    d.funcao = classe_[Funcao]->text();
    d.subfuncao = classe_[SubFuncao]->text();
    d.programa = classe_[Programa]->text();
    d.acao = classe_[Acao]->text();
    d.ndesp = classe_[NDesp]->text();
    d.fonte = classe_[Fonte]->text();
    d.vlProposta = valor_->valorOuZero();
    // valorOuZero gives zero both for a blank edit and for a typed 0,00, so this flag is what lets
    // the save tell them apart.
    d.valorInformado = valor_->valor().has_value();
    d.fs = fs_->currentData().toString();
    d.ov = ov_->currentData().toString();
    d.especialidade = especialidade_->currentIndex();
    return d;
}

// Fills the whole page from one appropriation. setText fires textChanged, so the lookups follow,
// but not editingFinished, so no code is completed and no PPA action is fetched while a stored row
// is being shown.
void TLOADespesaNovo::mostrarTela(const DotacaoLOA& d)
{
    controle_->setText(d.controle);
    const QString codigos[] = {d.orgao, d.funcao, d.subfuncao, d.programa, d.acao, d.ndesp, d.fonte};
    for (int i = 0; i < 7; ++i)
        classe_[i]->setText(codigos[i]);
    valor_->definirValor(d.vlProposta);
    // findData answers -1 for a code not in the list, as with a blank one; qMax turns that into 0,
    // so the first item is shown instead of an empty combo.
    fs_->setCurrentIndex(qMax(0, fs_->findData(d.fs)));
    ov_->setCurrentIndex(qMax(0, ov_->findData(d.ov)));
    // Keeps the index within the four items: 7 would show as 3 and -1 as 0.
    especialidade_->setCurrentIndex(qBound(0, d.especialidade, 3));
}

// The PPA value is zeroed first, so a control number with no action in the period does not keep
// the value of the one before; the codes on screen stay untouched then. When the action exists,
// its five codes are written, organ to action, and the focus goes to the nature of expense, the
// next one to type.
void TLOADespesaNovo::escolherAcao()
{
    valorPPA_ = Currency();
    if (const auto a = acaoPPA(dm_->database(), controle_->text(), plano_.periodo)) {
        const QString codigos[] = {a->orgao, a->funcao, a->subfuncao, a->programa, a->acao};
        for (int i = 0; i < 5; ++i)
            classe_[i]->setText(codigos[i]);
        valorPPA_ = a->valor;
        classe_[NDesp]->setFocus();
    }
    mostrarAcao(false);
}

// The balance is the action's PPA value less its LOA total: 1.000,00 against 400,00 leaves 600,00,
// and it goes negative once the LOA passes the PPA. The total is asked for with the codes on
// screen, so these and valorPPA_ must be filled in before the call.
void TLOADespesaNovo::mostrarAcao(bool alteracao)
{
    const Currency loa = totalAcaoLOA(dm_->database(), plano_.anoLoa, lerTela());
    // Choosing the action labels its figures "- R$"; an appropriation being
    // altered shows them after "R$" with the amount set off by a blank.
    if (alteracao) {
        lbPPA_->setText(QStringLiteral("Valor da Ação no PPA R$  ") + valorPPA_.format());
        lbLOA_->setText(QStringLiteral("Valor da Ação na LOA R$  ") + loa.format());
        lbSaldo_->setText(QStringLiteral("Saldo da Ação R$  ") + (valorPPA_ - loa).format());
    } else {
        lbPPA_->setText(QStringLiteral("Valor da Ação no PPA - R$ ") + valorPPA_.format());
        lbLOA_->setText(QStringLiteral("Valor da Ação na LOA - R$ ") + loa.format());
        lbSaldo_->setText(QStringLiteral("Saldo da Ação - R$ ") + (valorPPA_ - loa).format());
    }
}

void TLOADespesaNovo::atualizarInformacoes()
{
    const auto i = informacoesOrcamentarias(dm_->database(), lerTela(), ctx().CompetenciaAtual.mid(2, 4));
    lbPrevisao_->setText(i.previsao.format());
    lbAtualizada_->setText(i.dotacaoAtualizada.format());
    lbPercentual_->setText(i.percentualSuplementado.format());
}

// Opens the maintenance page for a new appropriation or for the current row. The order matters:
// state is reset, then fields are filled, then enabled or locked, and only then are the figures
// worked out from what the screen holds.
void TLOADespesaNovo::editar(bool inclusao)
{
    const db::Dataset& l = dm_->cdsTBLOADESPESAS;
    if (!inclusao && l.isEmpty())
        return;
    inclusao_ = inclusao;
    // Clearing the searches does not reopen the list by itself, but the next recarregar no longer
    // narrows by them, so after a save the list comes back without the old search.
    for (QLineEdit* e : busca_)
        e->clear();
    for (QLabel* lb : {lbPPA_, lbLOA_, lbSaldo_})
        lb->clear();
    for (QLabel* lb : {lbPrevisao_, lbAtualizada_, lbPercentual_})
        lb->setText(QStringLiteral("0,00"));
    valorPPA_ = Currency();
    if (inclusao) {
        original_.reset();
        mostrarTela(DotacaoLOA{});
        especialidade_->setEnabled(false);
    } else {
        // A copy of the row as it was opened. gravar passes it next to the edited values, and an
        // inclusion leaves it empty.
        original_ = dotacaoAtual(l);
        mostrarTela(*original_);
        especialidade_->setEnabled(especialidadeEditavel(original_->fonte));
    }
    controle_->setEnabled(inclusao);
    // The control number and the codes up to the nature of expense are typed only in an inclusion.
    // The source and the amount stay open in an alteration too, unless the year's values are
    // blocked, which is not even asked for an inclusion.
    for (int i = Orgao; i <= NDesp; ++i)
        classe_[i]->setEnabled(inclusao);
    const bool bloqueado = !inclusao && valoresBloqueados(dm_->database(), plano_.anoLoa);
    classe_[Fonte]->setEnabled(!bloqueado);
    valor_->setEnabled(!bloqueado);
    // Each lookup goes with its edit.
    for (std::size_t i = 0; i < lookups_.size(); ++i)
        lookups_[i]->setEnabled(editDoCampo(CampoDotacao(i))->isEnabled());
    mostrarManutencao();
    if (!inclusao) {
        // Differences between the stored row and its PPA action are only shown as a warning: the
        // fields keep the row's own codes and editing goes on. Without an action, valorPPA_ stays
        // at the zero set above.
        if (const auto a = acaoPPA(dm_->database(), original_->controle, plano_.periodo)) {
            const QString difere = diferencasComPPA(*original_, *a);
            if (!difere.isEmpty())
                ui().warning(difere, kCaptionSistema);
            valorPPA_ = a->valor;
        }
        mostrarAcao(true);
        atualizarInformacoes();
    }
    controle_->setFocus();
}

void TLOADespesaNovo::gravar()
{
    // Called ahead of reading the screen, with its result dropped, since lerTela takes the amount
    // itself.
    valor_->valorConferido();
    const DotacaoLOA d = lerTela();
    std::optional<CampoDotacao> falta;
    // On refusal the page stays open with what was typed. falta is filled only when the refusal
    // concerns one field, so it is tested before that field is marked.
    if (!gravarDotacaoLOA(dm_->database(), plano_.anoLoa, d, inclusao_, original_, ctx().VersaoFonte, ctx().CpfOperador,
                          &falta)) {
        if (falta)
            marcarFalta(*falta);
        return;
    }
    mostrarLista();
    recarregar();
}

} // namespace tavrin
