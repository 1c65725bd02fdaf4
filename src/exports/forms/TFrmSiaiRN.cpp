/*
 * Builds the SIAI window band by band from the ValoresSiai and the box list that execucao_ holds,
 * and drives its two runs. A chosen folder goes into those values at once; the other fields stay
 * in their widgets until gerar copies them over and passes on the names of the ticked boxes.
 * gerarXmlPlanejamento works on the same values but refreshes just the unit code. The boxes are
 * reached through caixas_, keyed by the name in each CaixaSiai, and those names are also what the
 * run receives.
 */
#include "exports/forms/TFrmSiaiRN.h"

#include "exports/siai/RemessasXML_2020.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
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

// Auto-default is turned off because a push button in a QDialog has it from the start, and Enter
// typed in a field such as the unit code would then click one.
QPushButton* botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QDateEdit* seletorData(const char* nome, const QDate& data, QWidget* pai)
{
    auto* d = new QDateEdit(data, pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

// The run object is made in the initialiser list because the bands read its values, label and
// boxes while they are built. They append to one column, so the order of the calls is the order on
// screen. The size is fixed last, when the hint counts the whole content.
TFrmSiaiRN::TFrmSiaiRN(db::Database& banco, QWidget* parent)
    : JanelaModal(parent), execucao_(std::make_unique<ExecucaoSiai>(banco, ctx()))
{
    setObjectName(QStringLiteral("TFrmSiaiRN"));
    setWindowTitle(kCaptionSiai);
    auto* raiz = new QVBoxLayout(this);
    montarLocal(raiz);
    montarTopo(raiz);
    montarAnexos(raiz);
    montarDatas(raiz);
    montarBotoes(raiz);
    setFixedSize(sizeHint());
}

void TFrmSiaiRN::montarLocal(QVBoxLayout* raiz)
{
    const ValoresSiai& v = execucao_->valores();
    auto* local = new QGroupBox(QStringLiteral(" Local onde os arquivos serão salvos "), this);
    auto* layLocal = new QHBoxLayout(local);
    pasta_ = new QLineEdit(v.pasta, local);
    pasta_->setObjectName(QStringLiteral("Edit1"));
    // Read-only so that the folder changes only through escolherPasta, which checks that it
    // exists; gerar does not read this field back.
    pasta_->setReadOnly(true);
    layLocal->addWidget(pasta_);
    auto* escolher = botao(QStringLiteral("..."), "BitBtn1", local);
    layLocal->addWidget(escolher);
    raiz->addWidget(local);

    connect(escolher, &QPushButton::clicked, this, &TFrmSiaiRN::escolherPasta);
}

void TFrmSiaiRN::montarTopo(QVBoxLayout* raiz)
{
    const ValoresSiai& v = execucao_->valores();
    auto* topo = new QHBoxLayout;
    tipoArquivo_ = new GrupoRadio(QStringLiteral(" Tipo do Arquivo "),
                                  {QStringLiteral("Original"), QStringLiteral("Regeração")}, this);
    tipoArquivo_->setObjectName(QStringLiteral("RadioGroup1"));
    tipoArquivo_->definirIndice(0);
    topo->addWidget(tipoArquivo_);
    tipoGeracao_ = new GrupoRadio(QStringLiteral("Tipo de Geração"),
                                  {QStringLiteral("Com Incorporações (Balanço Geral)"),
                                   QStringLiteral("Grupo de Trabalho (Individual)"),
                                   QStringLiteral("Unidade Gestora (grupos, sem incorporação)")},
                                  this);
    tipoGeracao_->setObjectName(QStringLiteral("RadioGroup2"));
    // The options stand in the numeric order of TipoGeracaoSiai: the enum is cast to an index here
    // and gerar casts the index back, so a new option must keep both lists in step.
    tipoGeracao_->definirIndice(int(v.escopo.tipo));
    topo->addWidget(tipoGeracao_, 1);
    auto* bimestre = new QGroupBox(QStringLiteral(" Bimestre"), this);
    auto* layBim = new QVBoxLayout(bimestre);
    auto* rotulo = new QLabel(execucao_->rotuloBimestre(), bimestre);
    rotulo->setObjectName(QStringLiteral("Label5"));
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 20px;"));
    layBim->addWidget(rotulo);
    topo->addWidget(bimestre);
    auto* unidade = new QGroupBox(QStringLiteral("Código TCE/RN"), this);
    auto* layUni = new QVBoxLayout(unidade);
    codigo_ = new QLineEdit(v.codigoUnidade, unidade);
    codigo_->setObjectName(QStringLiteral("Edit2"));
    // Room for a whole six-character managing-unit code, so "Gerar" refuses
    // it by name instead of the box cutting it.
    codigo_->setMaxLength(6);
    codigo_->setAlignment(Qt::AlignCenter);
    // textEdited comes from typing and not from setText, so the handler does not call itself.
    // setText sends the cursor to the end, hence the saved position: a "b" typed between "A" and
    // "C" leaves it at 2, not 3.
    connect(codigo_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = codigo_->cursorPosition();
        codigo_->setText(t.toUpper());
        codigo_->setCursorPosition(cursor);
    });
    layUni->addWidget(codigo_);
    topo->addWidget(unidade);
    raiz->addLayout(topo);

    // Regenerating needs a yes. A refusal goes back to index 0, and a change signal from that asks
    // nothing because i is then 0.
    connect(tipoArquivo_, &GrupoRadio::indiceAlterado, this, [this](int i) {
        if (i == 1 && !ui().question(kCaptionSistema, kMsgSiaiRegeracao))
            tipoArquivo_->definirIndice(0);
    });
}

void TFrmSiaiRN::montarAnexos(QVBoxLayout* raiz)
{
    auto* anexos = new QGroupBox(QStringLiteral(" Anexos "), this);
    auto* grade = new QGridLayout(anexos);
    // Thirty-nine boxes in two columns: tight rows keep the window within a small screen.
    grade->setVerticalSpacing(0);
    const std::vector<CaixaSiai>& todas = execucao_->caixas();
    // Rounds up, so an odd count makes the first column longer: 39 boxes give 20 rows, index 19
    // closes column 0, index 20 opens column 1 and index 38 lands on row 18. With no boxes this is
    // 0, but the loop that divides by it does not run.
    const int porColuna = int(todas.size() + 1) / 2;
    for (int i = 0; i < int(todas.size()); ++i) {
        const CaixaSiai& c = todas[std::size_t(i)];
        auto* caixa = new QCheckBox(c.legenda, anexos);
        caixa->setObjectName(c.nome);
        // Disabling stops the user's clicks but not setChecked, and gerar asks only isChecked, so
        // a disabled box ticked by code still goes into the run.
        caixa->setEnabled(c.habilitada);
        if (c.emDestaque)
            caixa->setStyleSheet(QStringLiteral("color: red;"));
        caixas_.insert(c.nome, caixa);
        grade->addWidget(caixa, i % porColuna, i / porColuna);
    }
    raiz->addWidget(anexos);
}

void TFrmSiaiRN::montarDatas(QVBoxLayout* raiz)
{
    const ValoresSiai& v = execucao_->valores();
    auto* datas = new QHBoxLayout;
    datas->addWidget(new QLabel(QStringLiteral("Intervalo de datas:"), this));
    datas->addWidget(new QLabel(QStringLiteral("De:"), this));
    dataInicial_ = seletorData("DateTimePicker1", v.dataInicial, this);
    datas->addWidget(dataInicial_);
    datas->addWidget(new QLabel(QStringLiteral("até:"), this));
    dataFinal_ = seletorData("DateTimePicker2", v.dataFinal, this);
    datas->addWidget(dataFinal_);
    restos_ = new QCheckBox(QStringLiteral("Gerar as informações de RP para ANEXO14 (12/2020)"), this);
    restos_->setObjectName(QStringLiteral("CheckBox1"));
    restos_->setChecked(true);
    datas->addWidget(restos_);
    datas->addStretch();
    raiz->addLayout(datas);

    connect(dataInicial_, &QDateEdit::editingFinished, this, [this] { conferirData(dataInicial_); });
    connect(dataFinal_, &QDateEdit::editingFinished, this, [this] { conferirData(dataFinal_); });
}

void TFrmSiaiRN::montarBotoes(QVBoxLayout* raiz)
{
    auto* botoes = new QHBoxLayout;
    auto* gerarBotao = botao(QStringLiteral("Gerar"), "BitBtn3", this);
    auto* todos = botao(QStringLiteral("Marcar Todos"), "BitBtn4", this);
    auto* nenhum = botao(QStringLiteral("Desmarcar Todos"), "BitBtn5", this);
    auto* xml = botao(QStringLiteral("XML (PPA/LOA)"), "BitBtnXML", this);
    auto* sair = botao(QStringLiteral("Sair"), "BitBtn2", this);
    for (QPushButton* b : {gerarBotao, todos, nenhum, xml})
        botoes->addWidget(b);
    botoes->addWidget(new QLabel(QStringLiteral("Progresso Total"), this));
    progresso_ = new QProgressBar(this);
    progresso_->setObjectName(QStringLiteral("Gauge2"));
    progresso_->setValue(0);
    botoes->addWidget(progresso_, 1);
    botoes->addWidget(sair);
    raiz->addLayout(botoes);

    connect(gerarBotao, &QPushButton::clicked, this, &TFrmSiaiRN::gerar);
    connect(xml, &QPushButton::clicked, this, &TFrmSiaiRN::gerarXmlPlanejamento);
    connect(todos, &QPushButton::clicked, this, [this] { marcarTodos(true); });
    connect(nenhum, &QPushButton::clicked, this, [this] { marcarTodos(false); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    todos->setFocus();
}

TFrmSiaiRN::~TFrmSiaiRN() = default;

void TFrmSiaiRN::escolherPasta()
{
    for (;;) {
        const std::optional<QString> escolhida = ui().chooseFolder(kTituloPastaSiai, QString());
        if (!escolhida)
            return;
        // The empty text needs its own test: QDir takes it for the current directory, which
        // exists.
        if (!escolhida->isEmpty() && QDir(*escolhida).exists()) {
            execucao_->valores().pasta = *escolhida;
            pasta_->setText(*escolhida);
            return;
        }
        ui().error(kMsgSiaiPastaInvalida);
    }
}

void TFrmSiaiRN::conferirData(QDateEdit* data)
{
    if (execucao_->foraDaCompetencia(data->date()))
        ui().message(kCaptionSistema, kMsgSiaiDataFora, MsgIcon::Warning);
}

void TFrmSiaiRN::marcarTodos(bool marcar)
{
    for (const CaixaSiai& c : execucao_->caixas())
        if (marcar ? c.marcarTodos : c.desmarcarTodos)
            caixas_.value(c.nome)->setChecked(marcar);
}

// Sets both ways: a box whose name is missing from the set is unticked, not left alone.
void TFrmSiaiRN::mostrarMarcadas(const QSet<QString>& marcadas)
{
    for (auto it = caixas_.cbegin(); it != caixas_.cend(); ++it)
        it.value()->setChecked(marcadas.contains(it.key()));
}

void TFrmSiaiRN::gerar()
{
    ui().warning(kMsgSiaiAguarde, kCaptionSistema);
    ValoresSiai& v = execucao_->valores();
    v.codigoUnidade = codigo_->text();
    v.tipoArquivo = tipoArquivo_->indice() == 1 ? QStringLiteral("R") : QStringLiteral("O");
    v.escopo.tipo = TipoGeracaoSiai(tipoGeracao_->indice());
    v.dataInicial = dataInicial_->date();
    v.dataFinal = dataFinal_->date();
    v.restosAnexo14 = restos_->isChecked();
    QSet<QString> marcadas;
    for (auto it = caixas_.cbegin(); it != caixas_.cend(); ++it)
        if (it.value()->isChecked())
            marcadas.insert(it.key());
    const ResultadoGeracaoSiai r = execucao_->gerar(marcadas, [&](int feito, int total) {
        // The range has one step more than the total, so the last item does not yet fill the bar:
        // with a total of 5, feito 5 shows as 5 of 6. The rest is filled below, once the run has
        // ended without a falha.
        progresso_->setMaximum(total + 1);
        progresso_->setValue(feito);
        mostrarMarcadas(marcadas);
    });
    mostrarMarcadas(marcadas);
    // After a failure the bar stays where it stopped. Otherwise it is filled, success is announced
    // if sucesso() agrees, and it returns to 0.
    if (!r.falha.isEmpty()) {
        ui().error(r.falha);
    } else {
        progresso_->setValue(progresso_->maximum());
        if (r.sucesso())
            ui().showMessage(kMsgSiaiSucesso);
        progresso_->setValue(0);
    }
    if (!r.semDados.isEmpty())
        ui().warning(kMsgSiaiSemRegistros.arg(r.semDados.join(u'\r')));
    if (!r.semGerador.isEmpty())
        ui().info(r.mensagens(execucao_->exercicio()).constLast());
}

// Only the unit code is taken fresh from its field: dates, scope and kind of file are those stored
// by the last gerar, or the initial ones.
void TFrmSiaiRN::gerarXmlPlanejamento()
{
    ValoresSiai& v = execucao_->valores();
    v.codigoUnidade = codigo_->text();
    // The code must be stored before this check, which takes no argument and so sees it only
    // through the run's values.
    if (const QString recusa = execucao_->codigoDeOutraUnidade(); !recusa.isEmpty()) {
        ui().error(recusa, kCaptionSistema);
        return;
    }
    if (const QString falta = faltaRemessaSiai(dadosRemessaSiai(execucao_->banco(), v)); !falta.isEmpty()) {
        ui().error(falta, kCaptionSistema);
        return;
    }
    // Messages given through the callback appear while the writers work. The returned failures are
    // shown afterwards, and they alone decide whether success is announced.
    const QStringList falhas = gerarRemessasXML(
        escritoresRemessaSiai(execucao_->banco(), v, [](const QString& m) { ui().error(m, kCaptionSistema); }));
    for (const QString& f : falhas)
        ui().error(f, kCaptionSistema);
    if (falhas.isEmpty())
        ui().showMessage(kMsgRemessasSucesso);
}

// The window is built anew for each command with the BancoAno() of that moment, so ticks and
// fields do not carry over. It lives on the lambda's stack, so exibir must not return before the
// window is closed.
void registrarJanelaSiai(TFrmPrincipal& principal)
{
    principal.registrarJanela(QStringLiteral("TFrmSiaiRN"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmSiaiRN janela(BancoAno(), dono);
        janela.exibir();
    });
}

} // namespace tavrin
