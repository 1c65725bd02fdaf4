/*
 * Runs the window where cancellations of restos a pagar are listed, entered, deleted and printed,
 * with two pages of which only one is visible at a time. A new entry starts in incluir, which
 * blanks the maintenance page; finishing the year then makes escolherEmpenho load the commitment
 * into info_, whose balances the value field is checked against. gravar gathers the fields into a
 * CancelamentoRP, hands it to gravarCancelamento, and returns to the list on success. The records
 * come from BancoAno(), and the exercise from ContextoRP::atual(). After a refresh the list has to
 * be labelled again.
 */
#include "execution/forms/TfrmCanRestosAPg.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/RestosAPagar.h"
#include "execution/TQrEmi_CancelamentoRP.h"
#include "execution/TQr_Emi_Rel_CancelamentoRP.h"
#include "kit/Mascaras.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The parent owns the button, so callers may keep a plain local pointer to it.
QPushButton* botaoCancelamento(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Read-only rather than disabled: the user can still focus the field and copy its text.
QLineEdit* somenteLeitura(const char* nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
}

// The list's columns and their captions; the others stay hidden. The list
// declares its fields at every open, so the captions are set again each time.
void rotularListaCancelamento(db::Dataset& ds)
{
    // Column names are plain ASCII and go through fromLatin1; the captions carry accents and need
    // fromUtf8. A name here has to match a column of the list's query.
    static const char* const colunas[][2] = {
        {"NUMERO_EST", "Nº Estorno"},
        {"NEMP", "Nº do Empenho"},
        {"ANO", "Ano"},
        {"ORGAO", "Orgão"},
        {"DATA", "Data"},
        {"LIQUIDADO", "Liquidado"},
        {"VALOR", "Valor"},
        {"LIQUIDADO_EXRC", "Liquidado no Exercício"},
    };
    // Everything is hidden first and the table's columns are shown afterwards, so a column added
    // to the query stays out of the grid until it gets an entry above.
    for (int i = 0; i < ds.fieldCount(); ++i)
        ds.fieldAt(i).setVisible(false);
    for (const auto& c : colunas)
        ds.field(QString::fromLatin1(c[0])).setLabel(QString::fromUtf8(c[1])).setVisible(true);
}

} // namespace

// info_ is allocated once here and later only assigned through, so the handlers can dereference it
// before any commitment has been chosen.
TfrmCanRestosAPg::TfrmCanRestosAPg(QWidget* parent)
    : JanelaModal(parent),
      lista_(QStringLiteral("cdsTBCancel_Restos"), &BancoAno(), kSqlListaCancelamentos),
      info_(std::make_unique<InfoCancelamentoRP>())
{
    setObjectName(QStringLiteral("TfrmCanRestosAPg"));
    setWindowTitle(QStringLiteral("Cancelamento de Restos a Pagar"));
    // The print methods pass a report that is a local variable of theirs, so whatever is assigned
    // here must be done with the reference when it returns.
    emitir = [this](report::Report& r) { report::showPreview(report::preparerOf(r), {}, this); };
    lista_.open();
    rotularListaCancelamento(lista_);

    paginas_ = new QTabWidget(this);
    // Both pages are created without a parent; addTab further down hands them to paginas_, which
    // owns them from then on.
    listaPagina_ = new QWidget;
    auto* ll = new QVBoxLayout(listaPagina_);
    auto* busca = new QHBoxLayout;
    buscaEstorno_ = new EditCodigo(6, listaPagina_);
    buscaEstorno_->setObjectName(QStringLiteral("EditNumeroEstorno"));
    buscaEmpenho_ = new EditCodigo(7, listaPagina_);
    buscaEmpenho_->setObjectName(QStringLiteral("EditEmpenhoBusca"));
    auto* porEstorno = botaoCancelamento(QStringLiteral("..."), "btnBuscaEstorno", listaPagina_);
    auto* porEmpenho = botaoCancelamento(QStringLiteral("..."), "btnBuscaEmpenho", listaPagina_);
    busca->addWidget(new QLabel(QStringLiteral("Nº do Estorno"), listaPagina_));
    busca->addWidget(buscaEstorno_);
    busca->addWidget(porEstorno);
    busca->addWidget(new QLabel(QStringLiteral("Empenho"), listaPagina_));
    busca->addWidget(buscaEmpenho_);
    busca->addWidget(porEmpenho);
    busca->addStretch();
    ll->addLayout(busca);
    grade_ = new GradeDataset(lista_, listaPagina_);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    ll->addWidget(grade_, 1);
    auto* botoes = new QHBoxLayout;
    auto* incluir = botaoCancelamento(QStringLiteral("&Incluir"), "btnIncluir", listaPagina_);
    auto* alterar = botaoCancelamento(QStringLiteral("&Alterar"), "btnAlterar", listaPagina_);
    alterar->setEnabled(false); // cancellations are not altered
    auto* excluir = botaoCancelamento(QStringLiteral("&Excluir"), "btnExcluir", listaPagina_);
    auto* relatorio = botaoCancelamento(QStringLiteral("Imprimir Relatório"), "btnImprimirRelatorio", listaPagina_);
    auto* guia = botaoCancelamento(QStringLiteral("Imprimir Guia"), "btnImprimirGuia", listaPagina_);
    auto* sair = botaoCancelamento(QStringLiteral("&Sair"), "btnSair", listaPagina_);
    for (QPushButton* b : {incluir, alterar, excluir, relatorio, guia, sair})
        botoes->addWidget(b);
    ll->addLayout(botoes);

    manutencao_ = new QWidget;
    auto* lm = new QVBoxLayout(manutencao_);
    auto* form = new QFormLayout;
    numero_ = somenteLeitura("EditNumero", manutencao_);
    // Shows a forecast only. gravar does not read this field; it uses the number that
    // gravarCancelamento returns.
    numero_->setEnabled(false);
    empenho_ = new EditCodigo(7, manutencao_);
    empenho_->setObjectName(QStringLiteral("EditEmpenho"));
    ano_ = new EditCodigo(4, manutencao_);
    ano_->setObjectName(QStringLiteral("EditAno"));
    form->addRow(QStringLiteral("Nº do Estorno*"), numero_);
    form->addRow(QStringLiteral("Empenho*"), empenho_);
    form->addRow(QStringLiteral("Ano*"), ano_);
    auto* infoBox = new QGroupBox(QStringLiteral(" Informações do Empenho do Restos a Pagar "), manutencao_);
    auto* fi = new QFormLayout(infoBox);
    programa_ = somenteLeitura("EditProgTrabalho", infoBox);
    fonte_ = somenteLeitura("EditFonte", infoBox);
    orgao_ = somenteLeitura("EditOrgao", infoBox);
    favorecido_ = somenteLeitura("EditFavorecido", infoBox);
    documento_ = somenteLeitura("EditDocumento", infoBox);
    rotuloDocumento_ = new QLabel(QStringLiteral("C.P.F / C.N.P.J"), infoBox);
    rotuloDocumento_->setObjectName(QStringLiteral("lbDocumento"));
    valorP_ = somenteLeitura("EditValorRPP", infoBox);
    valorNP_ = somenteLeitura("EditValorRPNP", infoBox);
    fi->addRow(QStringLiteral("Prog. Trabalho"), programa_);
    fi->addRow(QStringLiteral("Fonte"), fonte_);
    fi->addRow(QStringLiteral("Orgão"), orgao_);
    fi->addRow(QStringLiteral("Favorecido (a)"), favorecido_);
    fi->addRow(rotuloDocumento_, documento_);
    fi->addRow(QStringLiteral("Valor RP Proc."), valorP_);
    fi->addRow(QStringLiteral("Valor RP Não Proc."), valorNP_);
    form->addRow(infoBox);
    auto* historicoEmpenho =
        botaoCancelamento(QStringLiteral("&Histórico do Empenho"), "btnHistoricoEmpenho", manutencao_);
    form->addRow(historicoEmpenho);
    liquidado_ = new GrupoRadio(QStringLiteral(" RP está Liquidado? * "),
                                {QStringLiteral("Sim"), QStringLiteral("Não")}, manutencao_);
    liquidado_->setObjectName(QStringLiteral("rgLiquidado"));
    // The exercise is read once, when the window is built: with exercise 2024 the caption is "A
    // liquidação ocorreu em 2024? *".
    exercicio_ = new GrupoRadio(QStringLiteral("A liquidação ocorreu em ") +
                                    QString::number(ContextoRP::atual().exercicio()) + QStringLiteral("? *"),
                                {QStringLiteral("Sim"), QStringLiteral("Não")}, manutencao_);
    exercicio_->setObjectName(QStringLiteral("rgLiquidadoExercicio"));
    form->addRow(liquidado_);
    form->addRow(exercicio_);
    valor_ = new EditDinheiro(manutencao_);
    valor_->setObjectName(QStringLiteral("EditValor"));
    data_ = new EditMascara(kMascaraData, manutencao_);
    data_->setObjectName(QStringLiteral("EditData"));
    historico_ = new QPlainTextEdit(manutencao_);
    historico_->setObjectName(QStringLiteral("MemoHistorico"));
    form->addRow(QStringLiteral("Valor*"), valor_);
    form->addRow(QStringLiteral("Data*"), data_);
    form->addRow(QStringLiteral("Histórico*"), historico_);
    // The fields scroll; "&Gravar" and "&Sair" stay in view.
    lm->addWidget(new CorpoRolavel(form, manutencao_), 1);
    auto* bm = new QHBoxLayout;
    auto* gravar = botaoCancelamento(QStringLiteral("&Gravar"), "btnGravar", manutencao_);
    auto* sairManut = botaoCancelamento(QStringLiteral("&Sair"), "btnSairManutencao", manutencao_);
    bm->addStretch();
    bm->addWidget(gravar);
    bm->addWidget(sairManut);
    lm->addLayout(bm);

    paginas_->addTab(listaPagina_, QStringLiteral("Cancelamento de Restos a Pagar"));
    paginas_->addTab(manutencao_, QStringLiteral("Manutenção"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paginas_);
    resize(820, 640);
    // Called before the signals are connected, so none of the handlers below can run while the
    // pages are first arranged.
    mostrarLista();

    // QPlainTextEdit has no editingFinished signal, so entering and leaving the history is watched
    // through eventFilter.
    historico_->installEventFilter(this);
    connect(incluir, &QPushButton::clicked, this, &TfrmCanRestosAPg::incluir);
    connect(excluir, &QPushButton::clicked, this, &TfrmCanRestosAPg::excluir);
    connect(relatorio, &QPushButton::clicked, this, &TfrmCanRestosAPg::imprimirRelatorio);
    connect(guia, &QPushButton::clicked, this, &TfrmCanRestosAPg::imprimirGuia);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(gravar, &QPushButton::clicked, this, &TfrmCanRestosAPg::gravar);
    paginaDeManutencao(manutencao_, sairManut, [this] { mostrarLista(); });
    // The commitment and its year only bring its balances into view.
    camposDeConsulta({empenho_, ano_});
    // The lookup hangs on the year, the second of the two keys in the form. A commitment number
    // changed alone loads nothing until the year field is finished again.
    connect(ano_, &QLineEdit::editingFinished, this, &TfrmCanRestosAPg::escolherEmpenho);
    // info_ is read at the moment of the click, so the text is that of the last lookup, or the
    // blank default after limparInformacoes.
    connect(historicoEmpenho, &QPushButton::clicked, this,
            [this] { ui().message(kCaptionSistema, info_->historicoEmpenho, MsgIcon::None); });
    // Index 0 is "Sim" and 1 is "Não". The question about the exercise applies only to a settled
    // commitment: going from Sim/Sim to "Não" here disables the second group and puts it on "Não"
    // too, so gravar sends both flags as false.
    connect(liquidado_, &GrupoRadio::indiceAlterado, this, [this](int i) {
        exercicio_->setEnabled(i == 0);
        if (i != 0)
            exercicio_->definirIndice(1);
    });
    // Leaving the page can also finish the edit. The test of the current page keeps that from
    // raising the check and pulling focus back to a field that is no longer shown.
    connect(valor_, &QLineEdit::editingFinished, this, [this] {
        if (paginas_->currentWidget() == manutencao_ &&
            !conferirValorCancelamento(info_->saldos, valor_->valorOuZero()))
            valor_->setFocus();
    });
    // Text that is not a real date, such as 31/02/2024 or a half-filled mask, becomes an invalid
    // QDate and goes to dataNaCompetencia like any other; when the answer is false, focus returns
    // to the field.
    connect(data_, &QLineEdit::editingFinished, this, [this] {
        if (paginas_->currentWidget() == manutencao_ &&
            !dataNaCompetencia(QDate::fromString(data_->text(), QStringLiteral("dd/MM/yyyy")), ContextoRP::atual()))
            data_->setFocus();
    });
    // The two searches exclude each other, so each one clears the other's box. toInt drops leading
    // zeros ("000012" finds 12) and turns an empty box into a search for 0.
    connect(porEstorno, &QPushButton::clicked, this, [this] {
        buscaEmpenho_->clear();
        if (!lista_.locate(QStringLiteral("NUMERO_EST"), {buscaEstorno_->text().toInt()}))
            ui().warning(kMsgEstornoNaoCadastrado);
    });
    connect(porEmpenho, &QPushButton::clicked, this, [this] {
        buscaEstorno_->clear();
        if (!lista_.locate(QStringLiteral("NEMP"), {buscaEmpenho_->text().toInt()}))
            ui().warning(kMsgEmpenhoNaoCadastradoRP);
    });
}

// Defined here because unique_ptr needs the complete InfoCancelamentoRP to delete it, and the type
// is complete in this file.
TfrmCanRestosAPg::~TfrmCanRestosAPg() = default;

bool TfrmCanRestosAPg::eventFilter(QObject* alvo, QEvent* e)
{
    // Puts the cursor after the existing text, so typing continues it.
    if (alvo == historico_ && e->type() == QEvent::FocusIn)
        historico_->moveCursor(QTextCursor::End);
    // Exactly 50 characters still warn and 51 do not; spaces and line breaks count. It is only a
    // warning: the event goes on to the base class and focus moves as the user asked.
    if (alvo == historico_ && e->type() == QEvent::FocusOut && paginas_->currentWidget() == manutencao_ &&
        historico_->toPlainText().size() <= 50)
        ui().warning(kMsgHistoricoCurto);
    return JanelaModal::eventFilter(alvo, e);
}

// The list tab is shown and made current before the other is hidden; hiding the current tab first
// would leave QTabWidget to pick the next one itself. The maintenance fields keep their contents,
// which incluir clears at the next entry.
void TfrmCanRestosAPg::mostrarLista()
{
    paginas_->setTabVisible(0, true);
    paginas_->setTabEnabled(0, true);
    paginas_->setCurrentIndex(0);
    paginas_->setTabVisible(1, false);
    paginas_->setTabEnabled(1, false);
}

// Leaves empenho_ and ano_ alone, so escolherEmpenho can call it and still read the keys.
// Resetting *info_ matters as much as the visible fields: otherwise the value check and the
// history button would go on using the previous commitment.
void TfrmCanRestosAPg::limparInformacoes()
{
    for (QLineEdit* e : {programa_, fonte_, orgao_, favorecido_, documento_, valorP_, valorNP_})
        e->clear();
    rotuloDocumento_->setText(QStringLiteral("C.P.F / C.N.P.J"));
    *info_ = InfoCancelamentoRP();
}

void TfrmCanRestosAPg::incluir()
{
    const int proximo = previsaoNumeroCancelamento(BancoAno());
    // Pads to six digits: 42 shows as "000042". A longer number is not cut.
    numero_->setText(QStringLiteral("%1").arg(proximo, 6, 10, QLatin1Char('0')));
    buscaEstorno_->clear();
    buscaEmpenho_->clear();
    // The casts give the braced list a single element type; the loop could not deduce one from the
    // different field classes.
    for (QLineEdit* e : {static_cast<QLineEdit*>(empenho_), static_cast<QLineEdit*>(ano_),
                         static_cast<QLineEdit*>(valor_), static_cast<QLineEdit*>(data_)})
        e->clear();
    historico_->clear();
    limparInformacoes();
    liquidado_->definirIndice(1);
    exercicio_->definirIndice(1);
    // Same order as in mostrarLista, mirrored: the page to show becomes current before the other
    // is hidden.
    paginas_->setTabVisible(1, true);
    paginas_->setTabEnabled(1, true);
    paginas_->setCurrentIndex(1);
    paginas_->setTabVisible(0, false);
    paginas_->setTabEnabled(0, false);
    empenho_->setFocus();
}

// Clearing comes before the test for empty keys, so a half-filled key leaves no old balances
// behind. The history is cleared as well, so text already typed there is lost at each lookup.
void TfrmCanRestosAPg::escolherEmpenho()
{
    limparInformacoes();
    historico_->clear();
    if (empenho_->text().isEmpty() || ano_->text().isEmpty())
        return;
    *info_ = escolherEmpenhoCancelamento(BancoAno(), empenho_->text().toInt(), ano_->text());
    // For a commitment that is not found, the text that came back in historicoEmpenho goes into
    // the history field, and focus returns to the number for another try.
    if (!info_->encontrado) {
        valor_->clear();
        data_->clear();
        historico_->setPlainText(info_->historicoEmpenho);
        empenho_->setFocus();
        return;
    }
    programa_->setText(info_->programaTrabalho);
    fonte_->setText(info_->fonte);
    orgao_->setText(info_->orgao);
    favorecido_->setText(info_->favorecido);
    rotuloDocumento_->setText(info_->rotuloDocumento);
    documento_->setText(info_->documento);
    valorP_->setText(info_->saldos.processado.format());
    valorNP_->setText(info_->saldos.naoProcessado.format());
    // The second question restarts at "Não" for each commitment, even a settled one, where it is
    // merely enabled for the user to answer. The enabled state is set directly here, not left to
    // the handler of liquidado_.
    exercicio_->definirIndice(1);
    liquidado_->definirIndice(info_->liquidado ? 0 : 1);
    exercicio_->setEnabled(info_->liquidado);
    valor_->setFocus();
}

// Returns true only once the record is stored and the list is showing. On failure the page stays
// open with the other fields as typed.
bool TfrmCanRestosAPg::gravar()
{
    CancelamentoRP c;
    c.nemp = empenho_->text().toInt();
    c.ano = ano_->text();
    c.data = QDate::fromString(data_->text(), QStringLiteral("dd/MM/yyyy"));
    c.liquidado = liquidado_->indice() == 0;
    c.liquidadoExercicio = exercicio_->indice() == 0;
    c.valor = valor_->valorConferido();
    c.historico = historico_->toPlainText();
    const auto numero = gravarCancelamento(BancoAno(), ContextoRP::atual(), c);
    if (!numero) {
        // A value above the balance comes back capped, for a new "&Gravar".
        valor_->definirValor(c.valor);
        valor_->setFocus();
        return false;
    }
    // The refresh must precede locate, since the new row is not in the list before it. The search
    // uses the returned number, not the forecast shown in numero_.
    lista_.refresh();
    rotularListaCancelamento(lista_);
    lista_.locate(QStringLiteral("NUMERO_EST"), {*numero});
    mostrarLista();
    return true;
}

void TfrmCanRestosAPg::excluir()
{
    // An empty list has no current row to take a number from.
    if (lista_.recordCount() == 0)
        return;
    const int numero = lista_.value(QStringLiteral("NUMERO_EST")).asInt();
    // The list is read again only after a successful deletion; otherwise it stays as it was,
    // current row included.
    if (excluirCancelamento(BancoAno(), ContextoRP::atual(), numero)) {
        lista_.refresh();
        rotularListaCancelamento(lista_);
    }
}

// The rows come from a query of their own, so the report does not depend on what lista_ currently
// holds.
void TfrmCanRestosAPg::imprimirRelatorio()
{
    TQr_Emi_Rel_CancelamentoRP rel(ContextoRP::atual().exercicio());
    rel.setRows(consultaCancelamentosRP(BancoAno()));
    emitir(rel);
}

// The numbers come from the rows loaded in lista_, as of its last refresh. With an empty list the
// query receives no numbers and the guide is still emitted.
void TfrmCanRestosAPg::imprimirGuia()
{
    // Every cancellation of the list, in the list's order.
    QList<int> numeros;
    for (int i = 0; i < lista_.recordCount(); ++i)
        numeros << lista_.valueAt(i, lista_.fieldIndex(QStringLiteral("NUMERO_EST"))).asInt();
    TQrEmi_CancelamentoRP guia;
    guia.setRows(consultaGuiasCancelamentoRP(BancoAno(), numeros));
    emitir(guia);
}

} // namespace tavrin
