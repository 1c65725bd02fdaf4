#include "exports/forms/TFrmSagresBalanceteMensal.h"

#include "core/Competencia.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/ArquivosExternos.h"
#include "exports/forms/PastaGeracao.h"
#include "exports/sagres/ConferenciaSagres.h"
#include "exports/sagres/TQrRel_Sagres_Diario_Valores.h"
#include "exports/sagres/TQrRel_Sagres_Mensal_Valores.h"
#include "exports/sagres/TQrRel_Sagres_Resumo.h"
#include "kit/forms/Botao.h"
#include "report/forms/ReportOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The competência of the working context ("MMAAAA", always well formed here).
Competencia competenciaAtual()
{
    return Competencia::deMMAAAA(ctx().CompetenciaAtual).value_or(Competencia::doDia(QDate::currentDate()));
}

} // namespace

TFrmSagresBalanceteMensal::TFrmSagresBalanceteMensal(db::Database& banco, QWidget* parent)
    : JanelaModal(parent), pastaPerfil(QDir::homePath() + QStringLiteral("/Documents")), banco_(banco)
{
    setObjectName(QStringLiteral("TFrmSagresBalanceteMensal"));
    setWindowTitle(kCaptionBalanceteSagres);
    visualizar = [this](report::Report& r) { report::showPreview(report::preparerOf(r), {}, this); };
    auto* layout = new QVBoxLayout(this);

    montarArquivos(layout);
    montarOpcoes(layout);

    auto* destino = new QHBoxLayout;
    auto* local = new QRadioButton(QStringLiteral("Local:"), this);
    local->setObjectName(QStringLiteral("RadioButton1"));
    pasta_ = new QLineEdit(this);
    pasta_->setObjectName(QStringLiteral("Edit1"));
    auto* escolher = botaoNomeado(QStringLiteral("..."), QStringLiteral("BitBtn1"), this);
    destino->addWidget(local);
    destino->addWidget(pasta_, 1);
    destino->addWidget(escolher);
    layout->addLayout(destino);

    auto* andamento = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Item de Progressão: "), this);
    rotulo->setObjectName(QStringLiteral("Label2"));
    item_ = new QLabel(this);
    item_->setObjectName(QStringLiteral("Label3"));
    progresso_ = new QProgressBar(this);
    progresso_->setObjectName(QStringLiteral("Gauge1"));
    andamento->addWidget(rotulo);
    andamento->addWidget(item_, 1);
    andamento->addWidget(progresso_, 1);
    layout->addLayout(andamento);

    auto* botoes = new QHBoxLayout;
    auto* gerar = botaoNomeado(QStringLiteral("Gerar"), QStringLiteral("SpeedButton5"), this);
    auto* mensais = botaoNomeado(QStringLiteral("Arquivos Mensais"), QStringLiteral("SpeedButton1"), this);
    auto* conferencia = botaoNomeado(QStringLiteral("Conferência Mensal"), QStringLiteral("BitBtn3"), this);
    auto* sair = botaoNomeado(QStringLiteral("Sair"), QStringLiteral("BitBtn2"), this);
    for (QPushButton* b : {gerar, mensais, conferencia, sair})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    // FormShow
    const ContextoTrabalho& c = ctx();
    decretoDiarioSagres() = lerDecretoDiario(banco_, c.UnidadeGestora);
    salva_ = c.CompetenciaAtual;
    const QString ano = salva_.mid(2, 4);
    for (int m = 1; m <= 12; ++m)
        competencias_->addItem(QStringLiteral("%1").arg(m, 2, 10, QChar(u'0')) + ano);
    competencias_->setCurrentIndex(salva_.left(2).toInt() - 1);
    local->setChecked(true);
    mostrarCaixas(estadoInicialCaixas(salva_));
    pasta_->setText(c.TerminalService ? c.CaminhoGeracao : pastaGeracaoInicial());
    const QDate hoje = QDate::currentDate();
    const QDate data = diaNaCompetencia(hoje, salva_) ? hoje : competenciaAtual().ultimoDia();
    inicio_->setDate(data);
    fim_->setDate(data);

    connect(diario_, &QCheckBox::toggled, this, [this] { CheckBox33Click(); });
    connect(folhaTerceiros_, &QCheckBox::toggled, this, [this] { CheckBox35Click(); });
    connect(competencias_, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
    connect(fim_, &QDateEdit::editingFinished, this, [this] { DateTimePicker2Exit(); });
    connect(escolher, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(mensais, &QPushButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(gerar, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(conferencia, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(sair, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmSagresBalanceteMensal::montarArquivos(QVBoxLayout* layout)
{
    auto* arquivos = new QGroupBox(QStringLiteral(" Arquivos "), this);
    auto* grade = new QGridLayout(arquivos);
    const auto& tabela = caixasBalancete();
    for (std::size_t l = 0; l < tabela.size(); ++l) {
        auto* c = new QCheckBox(tabela[l].caixa, arquivos);
        c->setObjectName(tabela[l].operacao);
        grade->addWidget(c, int(l) / 3, int(l) % 3);
        caixas_.push_back(c);
    }
    // The journal files go by no form: shown, never ticked.
    int proxima = int(tabela.size());
    for (const auto& [texto, nome] :
         {std::pair{"Diário Financeiro", "CheckBox18"}, std::pair{"Lançamento Contábil", "CheckBox19"}}) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), arquivos);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEnabled(false);
        grade->addWidget(c, proxima / 3, proxima % 3);
        ++proxima;
    }
    layout->addWidget(arquivos, 1);
}

void TFrmSagresBalanceteMensal::montarOpcoes(QVBoxLayout* layout)
{
    auto* opcoes = new QHBoxLayout;
    diario_ = new QCheckBox(QStringLiteral("SAGRES \"Diário\""), this);
    diario_->setObjectName(QStringLiteral("CheckBox33"));
    folhaTerceiros_ = new QCheckBox(QStringLiteral("Folha de Terceiros"), this);
    folhaTerceiros_->setObjectName(QStringLiteral("CheckBox35"));
    opcoes->addWidget(diario_);
    opcoes->addWidget(folhaTerceiros_);

    auto* grupoComp = new QGroupBox(QStringLiteral(" Competência para Geração"), this);
    auto* lc = new QHBoxLayout(grupoComp);
    competencias_ = new QComboBox(grupoComp);
    competencias_->setObjectName(QStringLiteral("ComboBox2"));
    lc->addWidget(competencias_);
    opcoes->addWidget(grupoComp);

    auto* intervalo = new QGroupBox(QStringLiteral("Intervalo de datas:"), this);
    auto* li = new QHBoxLayout(intervalo);
    inicio_ = new QDateEdit(intervalo);
    inicio_->setObjectName(QStringLiteral("DateTimePicker1"));
    fim_ = new QDateEdit(intervalo);
    fim_->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit* d : {inicio_, fim_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    li->addWidget(new QLabel(QStringLiteral("De:"), intervalo));
    li->addWidget(inicio_);
    li->addWidget(new QLabel(QStringLiteral("até:"), intervalo));
    li->addWidget(fim_);
    opcoes->addWidget(intervalo);
    layout->addLayout(opcoes);
}

void TFrmSagresBalanceteMensal::done(int r)
{
    ctx().CompetenciaAtual = salva_;
    JanelaModal::done(r);
}

EstadoCaixas TFrmSagresBalanceteMensal::lerCaixas() const
{
    EstadoCaixas e;
    for (const QCheckBox* c : caixas_)
        e.push_back({c->isChecked(), c->isEnabled()});
    return e;
}

void TFrmSagresBalanceteMensal::mostrarCaixas(const EstadoCaixas& e)
{
    for (std::size_t l = 0; l < caixas_.size(); ++l) {
        caixas_[l]->setChecked(e[l].marcada);
        caixas_[l]->setEnabled(e[l].habilitada);
    }
}

void TFrmSagresBalanceteMensal::CheckBox33Click()
{
    EstadoCaixas e = lerCaixas();
    aplicarDiario(e, diario_->isChecked(), ctx().CompetenciaAtual);
    mostrarCaixas(e);
    if (diario_->isChecked()) {
        ctx().CompetenciaAtual = salva_;
        competencias_->setCurrentIndex(salva_.left(2).toInt() - 1);
        competencias_->setEnabled(false);
        ui().warning(kMsgIntervaloDiario, kCaptionSistema);
    } else {
        salva_ = ctx().CompetenciaAtual;
        competencias_->setCurrentIndex(salva_.left(2).toInt() - 1);
        competencias_->setEnabled(true);
    }
}

void TFrmSagresBalanceteMensal::CheckBox35Click()
{
    if (folhaTerceiros_->isChecked())
        ui().info(kMsgFolhaTerceiros);
}

void TFrmSagresBalanceteMensal::ComboBox2Change()
{
    const QString comp = competencias_->currentText();
    if (comp.isEmpty())
        return;
    ctx().CompetenciaAtual = comp;
    inicio_->setDate(competenciaAtual().primeiroDia());
    fim_->setDate(competenciaAtual().ultimoDia());
}

void TFrmSagresBalanceteMensal::DateTimePicker2Exit()
{
    if (diaNaCompetencia(fim_->date(), ctx().CompetenciaAtual))
        return;
    fim_->setDate(competenciaAtual().ultimoDia());
    fim_->setFocus();
    ui().warning(kMsgDataForaCompetenciaSagres, kCaptionSistema);
}

void TFrmSagresBalanceteMensal::BitBtn1Click()
{
    findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->setChecked(true);
    bool recusada = false;
    if (const auto escolhida = escolherPastaSagres(recusada))
        pasta_->setText(*escolhida);
    else if (recusada)
        close();
}

void TFrmSagresBalanceteMensal::SpeedButton6Click()
{
    diario_->setChecked(false);
    EstadoCaixas e = lerCaixas();
    aplicarArquivosMensais(e, ctx().CompetenciaAtual);
    mostrarCaixas(e);
}

void TFrmSagresBalanceteMensal::SpeedButton5Click()
{
    const ContextoTrabalho& c = ctx();
    PedidoBalancete p;
    p.pasta = c.TerminalService ? pastaPerfil : pasta_->text();
    p.unidadeGestora = c.UnidadeGestora;
    p.competencia = c.CompetenciaAtual;
    p.inicio = inicio_->date();
    p.fim = fim_->date();
    p.diario = diario_->isChecked();
    p.folhaTerceiros = folhaTerceiros_->isChecked();
    p.decretoDiario = decretoDiarioSagres();
    p.operador = c.CpfOperador;
    if (const auto erro = conferirPeriodo(p)) {
        // The date outside goes back inside: the start to the first day,
        // the end to the last.
        QDateEdit* fora = inicio_;
        if (diaNaCompetencia(p.inicio, p.competencia)) {
            fora = fim_;
            fim_->setDate(competenciaAtual().ultimoDia());
        } else {
            inicio_->setDate(competenciaAtual().primeiroDia());
        }
        fora->setFocus();
        ui().warning(*erro, kCaptionSistema);
        return;
    }
    for (std::size_t l = 0; l < caixas_.size(); ++l)
        if (caixas_[l]->isChecked())
            p.marcadas.push_back(int(l));
    if (c.TerminalService)
        QDir().mkpath(pastaPerfil);
    if (const auto erro = conferirGeracaoSagres(p.competencia, p.pasta, !p.marcadas.empty())) {
        ui().warning(*erro, kCaptionSistema);
        return;
    }
    ContextoSagres contexto{&banco_, p.competencia, p.unidadeGestora};
    if (!c.VersaoReceita.isEmpty())
        contexto.versaoReceita = c.VersaoReceita.toInt();
    const auto gerador = criarGeradorSagres(contexto);
    if (!gerador)
        return;
    progresso_->setValue(0);
    progresso_->setMaximum(int(p.marcadas.size()));
    AcompanhamentoBalancete a;
    a.inicio = [this](int linha) { item_->setText(caixasBalancete()[std::size_t(linha)].rotulo); };
    a.fim = [this](int linha) {
        caixas_[std::size_t(linha)]->setChecked(false);
        progresso_->setValue(progresso_->value() + 1);
    };
    resultado_ = gerarBalanceteSagres(banco_, *gerador, p, a);
    if (resultado_.dataEnvio)
        ctx().DataEnvioTCE = resultado_.dataEnvio->toString(QStringLiteral("dd/MM/yyyy"));
    item_->setText(kMsgOrganizandoArquivos);
    if (c.TerminalService)
        transferir(resultado_.arquivos);
    if (resultado_.conferenciaDiaria && !*resultado_.conferenciaDiaria)
        ui().error(kMsgErroConferenciaDiaria);
    if (resultado_.nadaGerado())
        ui().warning(resultado_.mensagem(), kCaptionSistema);
    else if (resultado_.ok())
        ui().showMessage(resultado_.mensagem());
    else
        ui().error(resultado_.mensagem());
    item_->clear();
    progresso_->setValue(0);
    // The summary is offered in the 2018 layout only.
    if (p.competencia.mid(2, 4) == QLatin1String("2018") && ui().question(kCaptionSistema, kPerguntaResumoSagres)) {
        TQrRel_Sagres_Resumo resumo(contadoresSagres());
        visualizar(resumo);
    }
    if (resultado_.conferenciaDiaria && *resultado_.conferenciaDiaria) {
        const auto linhas = linhasConferenciaSagres(banco_, kRelatorioConferenciaDiaria, p.operador, p.unidadeGestora);
        if (linhas->rowCount() > 0) {
            TQrRel_Sagres_Diario_Valores rel(linhas, p.competencia);
            visualizar(rel);
        }
    }
    diario_->setChecked(false);
}

void TFrmSagresBalanceteMensal::BitBtn3Click()
{
    // A failure says nothing, as the form always did, and shows nothing:
    // the row left from an earlier check is not of this period.
    const ContextoTrabalho& c = ctx();
    if (!conferenciaMensalSagres(banco_, {c.UnidadeGestora, c.CpfOperador, inicio_->date(), fim_->date()}))
        return;
    const auto linhas = linhasConferenciaSagres(banco_, kRelatorioConferenciaMensal, c.CpfOperador, c.UnidadeGestora);
    if (linhas->rowCount() == 0)
        return;
    TQrRel_Sagres_Mensal_Valores rel(linhas, c.CompetenciaAtual, inicio_->date(), fim_->date());
    visualizar(rel);
}

void TFrmSagresBalanceteMensal::transferir(const QStringList& arquivos)
{
    const auto falhas = transferirParaCliente(arquivos, pasta_->text());
    if (falhas.empty())
        return;
    // What could not be copied stays in the staging folder, named here.
    QStringList nomes;
    for (const FalhaTransferencia& f : falhas)
        nomes << f.arquivo + QStringLiteral(": ") + f.motivo;
    ui().error(kMsgErroTransferencia + nomes.join(u'\r'));
}

} // namespace tavrin
