/*
 * Brings data into the open exercise from outside it: the PPA and LOA of another unit, or balances
 * and records of the previous year's database. ModoOperacao decides which of the two tabs is shown
 * and what starts by itself once the window has appeared; mode 3 runs the opening of an exercise
 * and closes the window. The buttons run their routines through protegido, which shows failures
 * instead of letting them escape. Several imports first have the accounts of both years paired in
 * a dialog, while others hand the whole conversation to a routine that shows its own messages.
 * Closing by any route goes through done, which updates the opening attributes and releases the
 * access connection.
 */
#include "interchange/forms/TFrmOutrosExercicios.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "execution/ContextoRotinas.h"
#include "interchange/AberturaExercicio.h"
#include "interchange/FornecedoresAnterior.h"
#include "interchange/ImportacaoPpaLoa.h"
#include "interchange/PlanilhaRestosAPagar.h"
#include "interchange/ReceitasDespesasAnterior.h"
#include "interchange/RestosAPagarAnterior.h"
#include "interchange/SaldosExercicioAnterior.h"
#include "interchange/forms/TFormStringGridRelacionamentoPContas.h"
#include "shell/Bancos.h"
#include "shell/TdmAnoAnterior.h"
#include "shell/forms/TFrmEspera.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrin {

TFrmOutrosExercicios::TFrmOutrosExercicios(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("FrmOutrosExercicios"));
    setWindowTitle(QStringLiteral("Dazorez uz Avadararodizo Derorav"));
    // The labels are all derived from this year. With 2022 open, the first tab names 2023 for
    // revenue and expense and 2022 for the LOA, and the second names 2021 as the previous year.
    const int y = ctx().AnoExercicio.toInt();
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    raiz->addWidget(PageControl1);

    auto* tab1 = new QWidget;
    auto* l1 = new QVBoxLayout(tab1);
    for (const QString& t :
         {QStringLiteral("Receitas PPA/Orçamentárias - "), QStringLiteral("Despesas PPA/Orçamentárias - ")}) {
        auto* c = new QCheckBox(t + QString::number(y + 1));
        c->setChecked(true);
        // The two boxes are checked, locked and not kept in a member: they tell the user what is
        // imported and are not read later.
        c->setEnabled(false);
        l1->addWidget(c);
    }
    l1->addWidget(new QLabel(QStringLiteral("ANO da LOA: ") + QString::number(y)));
    l1->addWidget(new QLabel(QStringLiteral("Importa da Prefeitura:")));
    cbAlias = new QComboBox;
    cbAlias->setEditable(false);
    l1->addWidget(cbAlias);
    lbCaminho = new QLabel;
    l1->addWidget(lbCaminho);
    // The loop runs over the addresses of the members, so each new bar is stored in Gauge1 or
    // Gauge2 and not in a loop copy.
    for (QProgressBar** g : {&Gauge1, &Gauge2}) {
        *g = new QProgressBar;
        (*g)->setValue(0);
        l1->addWidget(*g);
    }
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge2->setObjectName(QStringLiteral("Gauge2"));
    BitBtn1 = new QPushButton(QStringLiteral("&Importar"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { protegido([this] { BitBtn1Click(); }); });
    l1->addWidget(BitBtn1);
    auto* sair1 = new QPushButton(QStringLiteral("&Sair"));
    connect(sair1, &QPushButton::clicked, this, &QDialog::reject);
    l1->addWidget(sair1);
    PageControl1->addTab(tab1, QStringLiteral("Importar PPA / Orçamento da Prefeitura"));

    auto* tab2 = new QWidget;
    auto* l2 = new QVBoxLayout(tab2);
    BitBtn3 = new QPushButton(QStringLiteral("Habilitar EXERCÍCIO de ") + QString::number(y + 1));
    l2->addWidget(BitBtn3);
    const QString anterior = QString::number(y - 1);
    // The order of these texts fixes the index of each button in botoesAnoAnterior. The
    // connections further down go by that index, so moving a text here means moving its number
    // there.
    const QString rotulos[] = {QStringLiteral("Informações Adicionais - "),
                               QStringLiteral("Saldo das Contas Bancárias - "),
                               QStringLiteral("Conciliação Bancária - 12/"),
                               QStringLiteral("Restos a Pagar - "),
                               QStringLiteral("Fornecedores - "),
                               QStringLiteral("Saldo Extraorçamentário - "),
                               QStringLiteral("Receitas/Despesas Exercício - "),
                               QStringLiteral("Ativo/Passivo não circulante - ")};
    for (const QString& r : rotulos) {
        // The previous year is appended as it is, which makes the third text end in 12/2021 when
        // 2022 is open.
        auto* b = new QPushButton(r + anterior);
        botoesAnoAnterior.push_back(b);
        l2->addWidget(b);
    }
    SpeedButton1 = new QPushButton(QStringLiteral("Gerar Planilha RP"));
    l2->addWidget(SpeedButton1);
    auto* progresso = new QGroupBox(QStringLiteral("Progresso do Procedimento"));
    auto* lp = new QHBoxLayout(progresso);
    Gauge3 = new QProgressBar;
    Gauge3->setObjectName(QStringLiteral("Gauge3"));
    Gauge3->setValue(0);
    lp->addWidget(Gauge3);
    l2->addWidget(progresso);
    auto* sair2 = new QPushButton(QStringLiteral("&Sair"));
    connect(sair2, &QPushButton::clicked, this, &QDialog::reject);
    l2->addWidget(sair2);
    PageControl1->addTab(tab2, QStringLiteral("Importações do Exercício Anterior"));
    // Whatever the import's end, its gauge is back at 0.
    const auto ligar = [this](QPushButton* b, void (TFrmOutrosExercicios::*rotina)()) {
        // The member pointer is captured by value, as ligar has long returned when the click
        // comes. The gauge is reset outside protegido, so the reset also follows a failure that
        // was shown.
        connect(b, &QPushButton::clicked, this, [this, rotina] {
            protegido([this, rotina] { (this->*rotina)(); });
            Gauge3->setValue(0);
        });
    };
    // Indexes refer to rotulos: 0 is Informações Adicionais, 1 the bank balances, 5 the Saldo
    // Extraorçamentário, 7 the Ativo/Passivo. The numbers in the method names do not follow the
    // order on screen.
    ligar(botoesAnoAnterior[0], &TFrmOutrosExercicios::BitBtn11Click);
    ligar(botoesAnoAnterior[1], &TFrmOutrosExercicios::BitBtn5Click);
    ligar(botoesAnoAnterior[5], &TFrmOutrosExercicios::BitBtn7Click);
    ligar(botoesAnoAnterior[7], &TFrmOutrosExercicios::BitBtn12Click);
    ligar(botoesAnoAnterior[2], &TFrmOutrosExercicios::BitBtn9Click);
    ligar(botoesAnoAnterior[3], &TFrmOutrosExercicios::BitBtn6Click);
    ligar(botoesAnoAnterior[4], &TFrmOutrosExercicios::BitBtn10Click);
    ligar(botoesAnoAnterior[6], &TFrmOutrosExercicios::BitBtn8Click);
    ligar(SpeedButton1, &TFrmOutrosExercicios::SpeedButton1Click);
}

void TFrmOutrosExercicios::showEvent(QShowEvent* e)
{
    JanelaModal::showEvent(e);
    // The flag is set before preparar runs, so a second showing neither changes the tabs nor
    // starts the mode's routine again.
    if (preparado_)
        return;
    preparado_ = true;
    preparar();
}

void TFrmOutrosExercicios::preparar()
{
    ContextoTrabalho& c = ctx();
    // A server named in the file replaces the one in the working context, and not just in this
    // window: later readers of ServidorBanco get it too. An empty result leaves the context as it
    // was.
    const QString servidor = lerConfigServidor(QStringLiteral("ipServidor.ini"));
    if (!servidor.isEmpty())
        c.ServidorBanco = servidor;
    // Mode 1 gets the first tab and every other mode the second. The tab not in use is both hidden
    // and disabled.
    const bool modo1 = c.ModoOperacao == 1;
    PageControl1->setTabEnabled(0, modo1);
    PageControl1->setTabVisible(0, modo1);
    PageControl1->setTabEnabled(1, !modo1);
    PageControl1->setTabVisible(1, !modo1);
    PageControl1->setCurrentIndex(modo1 ? 0 : 1);
    // List and import button start locked; listarUnidadesPpaLoa unlocks them after the units have
    // been read.
    cbAlias->clear();
    cbAlias->setEnabled(false);
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(false);
    // The imports from the previous exercise are offered when its database opens.
    bool anteriorDisponivel = false;
    // The mode and the year are tested first, so no connection is tried in mode 1 or outside 2021
    // and 2022. The module made here serves the test alone; each import creates its own.
    if (!modo1 && (c.AnoExercicio == QLatin1String("2022") || c.AnoExercicio == QLatin1String("2021")))
        anteriorDisponivel = TdmAnoAnterior::criar()->conectar();
    // SpeedButton1 is not part of this vector, so the worksheet button stays enabled even when the
    // previous year cannot be opened.
    for (QPushButton* b : botoesAnoAnterior)
        b->setEnabled(anteriorDisponivel);
    // The messages of the mode come after the window has appeared.
    QTimer::singleShot(0, this, [this] { protegido([this] { executarModo(); }); });
}

// Fills the combo with the units the operator may import from. The steps that unlock the controls
// come last, so any failure on the way leaves them locked.
void TFrmOutrosExercicios::listarUnidadesPpaLoa()
{
    const ContextoTrabalho& c = ctx();
    ui().warning(QStringLiteral("Só utileze esta opção se você desejar importa o PPA e a LOA da PREFEITURA para a "
                                "CÂMARA, FUNDAÇÃO ou INSTITUTO."),
                 QStringLiteral("Aviso"));
    try {
        ModuloAcesso acesso(BancoAcesso());
        // The access database may already be open for someone else. Only when this window connects
        // it is the flag set, and done closes the connection only under that flag.
        if (!BancoAcesso().connected()) {
            acesso.conectar();
            acessoConectado_ = true;
        }
        unidadesPpaLoa_ = unidadesPpaLoa(acesso, ContextoRotinas::atual(), c.CpfOperador);
    } catch (const db::DbError&) {
        ui().warning(QStringLiteral("Não foi possível ler a lista das unidades de trabalho."), QStringLiteral("Aviso"));
        return;
    }
    // Rows are added in the order of unidadesPpaLoa_ and must stay so, because BitBtn1Click uses
    // the row number as index into that vector.
    cbAlias->setEnabled(true);
    for (const ItemUnidade& u : unidadesPpaLoa_)
        cbAlias->addItem(u.linha);
    // A combo makes its first item current by itself when filled. Going back to -1 obliges the
    // user to choose a unit.
    cbAlias->setCurrentIndex(-1);
    BitBtn1->setEnabled(true);
}

// Collects the context and the chosen unit and leaves checks and messages to
// importarPpaLoaComMensagens, whose result says whether to show a path and whether to close.
void TFrmOutrosExercicios::BitBtn1Click()
{
    const ContextoTrabalho& c = ctx();
    const int i = cbAlias->currentIndex();
    std::optional<ItemUnidade> escolhida;
    // With no row chosen the index is -1 and escolhida stays empty; the empty value is passed on,
    // not answered here.
    if (i >= 0 && i < unidadesPpaLoa_.size())
        escolhida = unidadesPpaLoa_[i];
    ParametrosPpaLoa p;
    p.contexto = ContextoRotinas::atual();
    p.servidor = c.ServidorBanco;
    p.idUnidadeAberta = c.IdUnidadeTrabalho.toInt();
    // The import drives two bars through one callback: gauge 1 goes to Gauge1, any other number to
    // Gauge2.
    p.progresso = [this](int gauge, int feitas, int total) {
        QProgressBar* g = gauge == 1 ? Gauge1 : Gauge2;
        g->setMaximum(std::max(total, 1)); // 0 would make it a busy indicator
        g->setValue(feitas);
    };
    ModuloAcesso acesso(BancoAcesso());
    const ResultadoPpaLoa r = importarPpaLoaComMensagens(BancoAno(), acesso, escolhida, p);
    if (!r.caminho.isEmpty())
        lbCaminho->setText(r.caminho);
    // Closing goes through reject and so through done, with its update of the attributes.
    if (r.fecharJanela)
        reject();
}

void TFrmOutrosExercicios::protegido(const std::function<void()>& rotina)
{
    // Nothing may leave through the event loop: a failure is shown and the window stays.
    try {
        rotina();
    } catch (const db::DbError& e) {
        // A database failure is put into words by motivoFalhaBanco, with the current year's
        // database as its reference; other exceptions show their own text.
        ui().error(QStringLiteral("A operação não foi concluída: ") + db::motivoFalhaBanco(e, &BancoAno()));
    } catch (const std::exception& e) {
        ui().error(QStringLiteral("A operação não foi concluída: ") + QString::fromUtf8(e.what()));
    }
}

// Returns a connected module, or null after the warning has been shown, so callers just return on
// null without a message of their own.
std::shared_ptr<TdmAnoAnterior> TFrmOutrosExercicios::conectarAnoAnterior()
{
    auto dm = TdmAnoAnterior::criar();
    if (dm->conectar())
        return dm;
    ui().warning(mensagemAnoAnteriorNaoLocalizado(ctx().AnoExercicio.toInt() - 1), QStringLiteral("Aviso"));
    return nullptr;
}

// Common course of the imports that need paired accounts: connect the previous year, let the user
// relate its accounts to the current ones, then call importar with the pairs. The database handed
// over belongs to dm, which stays alive until importar returns.
void TFrmOutrosExercicios::importarRelacionadas(
    TipoRelacionamento tipo, const QString& semRelacao,
    const std::function<void(db::Database& anterior, const std::vector<ParContas>& pares)>& importar)
{
    const auto dm = conectarAnoAnterior();
    if (!dm)
        return;
    TFormStringGridRelacionamentoPContas relacao(tipo, contasRelacionaveis(dm->MDatabaseAnoAnterior, tipo), BancoAno(),
                                                 this);
    // The result of the dialog is not looked at. What counts is whether any pair exists
    // afterwards; without one, semRelacao is shown and nothing is imported.
    relacao.exec();
    if (relacao.relacionamento().empty()) {
        ui().info(semRelacao);
        return;
    }
    importar(dm->MDatabaseAnoAnterior, relacao.relacionamento());
}

void TFrmOutrosExercicios::BitBtn5Click()
{
    importarRelacionadas(
        TipoRelacionamento::Bancarias, QStringLiteral("Não foram encontradas Contas Bancárias com relacionamento."),
        [](db::Database& anterior, const std::vector<ParContas>& pares) {
            // The converter is asked for only after pairs exist. No value means that none was
            // obtained, and the import is then not called.
            const std::optional<int> conversor = perguntarConversor(BancoAno());
            if (!conversor)
                ui().error(QStringLiteral("Erro na importação dos Saldos Bancários!"), QStringLiteral("Aviso"));
            else
                importarSaldosBancarios(anterior, BancoAno(), pares, *conversor, DadosImportacao::atual());
        });
}

// Same course as the bank balances, but the data carries the callback for Gauge3, which is why the
// function captures this window.
void TFrmOutrosExercicios::BitBtn7Click()
{
    importarRelacionadas(
        TipoRelacionamento::Extraorcamentarias,
        QStringLiteral("Não foram encontradas Contas Extraorçamentárias com relacionamento."),
        [this](db::Database& anterior, const std::vector<ParContas>& pares) {
            const std::optional<int> conversor = perguntarConversor(BancoAno());
            if (!conversor)
                ui().error(QStringLiteral("Erro na importação dos Saldo Extraorçamentário!"), QStringLiteral("Aviso"));
            else
                importarSaldosExtraorcamentarios(anterior, BancoAno(), pares, *conversor, dadosComProgresso());
        });
}

// Transfers need the pairs but no converter, so the import follows the dialog directly.
void TFrmOutrosExercicios::BitBtn11Click()
{
    importarRelacionadas(TipoRelacionamento::Transferencias,
                         QStringLiteral("Não foram encontradas Contas de Transferência com relacionamento."),
                         [this](db::Database& anterior, const std::vector<ParContas>& pares) {
                             importarContasTransferencia(anterior, BancoAno(), pares, dadosComProgresso());
                         });
}

void TFrmOutrosExercicios::BitBtn12Click()
{
    const DadosImportacao d = DadosImportacao::atual();
    // The notice goes on whatever the answer; the question after it decides.
    ui().questionWarning(kCaptionSistema, QStringLiteral("Ao executar esta opção, os lançamentos de abertura do Ativo "
                                                         "e Passivo não circulante serão excluido!"));
    // A refusal here returns before the previous year's database is opened or the converter asked
    // for.
    if (!ui().questionWarning(kCaptionSistema,
                              QStringLiteral("Deseja iniciar a importação doss saldos das contas do Ativo e Passivo "
                                             "não circulante do ano de ") +
                                  QString::number(d.anoAnterior()) + QLatin1Char('?')))
        return;
    const auto dm = conectarAnoAnterior();
    if (!dm)
        return;
    // Asked after the connection has succeeded, so the user is not questioned for an import that
    // could not start.
    const std::optional<int> conversor = perguntarConversor(BancoAno());
    if (!conversor) {
        ui().error(QStringLiteral("Erro na importação dos saldos de abertura do Ativo não circulante do exercício "
                                  "de ") +
                       QString::number(d.anoAnterior()) + QLatin1Char('!'),
                   QStringLiteral("Aviso"));
        return;
    }
    // The query text comes from the data set in dm and runs with the database of the same dm, so
    // dm has to outlive this call. No account pairs are involved.
    importarSaldosNaoCirculante(dm->MDatabaseAnoAnterior, dm->cdsGrupoLCAtivoNaoCirculante.commandText(), BancoAno(),
                                *conversor, d);
}

// Runs from the timer set in preparar, when the window is already visible. Mode 1 lists the units,
// mode 3 opens the exercise, and any other mode just waits for the user's clicks.
void TFrmOutrosExercicios::executarModo()
{
    ContextoTrabalho& c = ctx();
    if (c.ModoOperacao == 1) {
        // In another year the warning is all that happens, and the list and the button of the
        // first tab stay locked.
        if (c.AnoExercicio != QLatin1String("2022"))
            ui().warning(QStringLiteral("Esta opção só está disponível para o exercício de 2022"),
                         QStringLiteral("Aviso"));
        else
            listarUnidadesPpaLoa();
        return;
    }
    if (c.ModoOperacao != 3)
        return;
    ParametrosAbertura p;
    p.servidor = c.ServidorBanco;
    p.pastaExercicio = c.PastaExercicio;
    p.anoAtual = c.AnoExercicio.toInt();
    p.contexto = ContextoRotinas::atual();
    p.espera = CallbackEspera(this);
    habilitarExercicioComMensagens(p);
    // Reached when the routine returns normally. If it throws, protegido shows the failure and the
    // window remains open.
    reject();
}

DadosImportacao TFrmOutrosExercicios::dadosComProgresso()
{
    DadosImportacao d = DadosImportacao::atual();
    d.progresso = progressoGauge3();
    return d;
}

ParametrosAnoAnterior TFrmOutrosExercicios::parametrosAnoAnterior()
{
    ParametrosAnoAnterior p = ParametrosAnoAnterior::atual();
    p.progresso = progressoGauge3();
    return p;
}

// The function returned holds a pointer to this window and must not be called after the window is
// gone. Here it is handed to routines that run within a click.
std::function<void(int, int)> TFrmOutrosExercicios::progressoGauge3()
{
    return [this](int feitas, int total) {
        Gauge3->setMaximum(std::max(total, 1)); // 0 would make it a busy indicator
        Gauge3->setValue(feitas);
    };
}

void TFrmOutrosExercicios::BitBtn6Click()
{
    // The module is passed without being connected here, unlike in importarRelacionadas. The
    // temporary pointer lasts until the end of this statement, so the reference holds throughout
    // the call; the three methods below rely on the same.
    importarRestosAPagarComMensagens(BancoAno(), *TdmAnoAnterior::criar(), parametrosAnoAnterior());
}

void TFrmOutrosExercicios::BitBtn8Click()
{
    importarReceitasDespesasComMensagens(BancoAno(), *TdmAnoAnterior::criar(), parametrosAnoAnterior());
}

void TFrmOutrosExercicios::BitBtn9Click()
{
    importarConciliacaoComMensagens(BancoAno(), *TdmAnoAnterior::criar(), parametrosAnoAnterior());
}

void TFrmOutrosExercicios::BitBtn10Click()
{
    importarFornecedoresComMensagens(BancoAno(), *TdmAnoAnterior::criar(), parametrosAnoAnterior());
}

// Builds the worksheet of restos a pagar from the current year's connection and a header with
// entity, competência, operator and today's date. The file name carries the time to the second, so
// a later run gets a name of its own in the temporary folder.
void TFrmOutrosExercicios::SpeedButton1Click()
{
    const ContextoTrabalho& c = ctx();
    ParametrosPlanilhaRP p;
    p.conexaoAtual = BancoAno().connection();
    p.cabecalho = {c.NomeEntidade, c.CompetenciaAtual, c.CpfOperador, QDate::currentDate()};
    // A new workbook for the user to look at and save where he wants.
    p.arquivo = QDir::tempPath() + QStringLiteral("/PlanilhaRP-") +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) + QStringLiteral(".xlsx");
    // A function set in abridorPlanilha takes the place of the default, which opens the file with
    // the program the desktop assigns to it.
    p.abrir =
        abridorPlanilha ? abridorPlanilha : [](const QString& f) { QDesktopServices::openUrl(QUrl::fromLocalFile(f)); };
    gerarPlanilhaRPComMensagens(p);
}

// Both Sair buttons and the calls to reject end here, so the attributes are updated on each close,
// whether or not anything was imported. A database failure is shown and does not keep the window
// open.
void TFrmOutrosExercicios::done(int r)
{
    try {
        atualizarAtributosSuperavit(BancoAno());
    } catch (const db::DbError& e) {
        ui().error(QStringLiteral("Os atributos de superávit financeiro das aberturas não foram atualizados: ") +
                   db::motivoFalhaBanco(e, &BancoAno()) +
                   QStringLiteral(" Abra e feche esta janela novamente para atualizá-los."));
    }
    // The access database the unit list opened closes with the window.
    if (acessoConectado_)
        BancoAcesso().disconnect();
    // With the flag cleared, a second close without a new listing leaves the access connection
    // alone.
    acessoConectado_ = false;
    JanelaModal::done(r);
}

} // namespace tavrin
