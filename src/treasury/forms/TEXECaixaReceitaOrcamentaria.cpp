#include "treasury/forms/TEXECaixaReceitaOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "treasury/forms/DetalheFonte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tavrin {

namespace {

constexpr int kTiposLanRec[] = {1, 3, 4, 5};

int exercicio()
{
    return ctx().CompetenciaAtual.mid(2, 4).toInt();
}

ConfiguracaoJanelaCaixa configuracao()
{
    ConfiguracaoJanelaCaixa c;
    c.titulo = QStringLiteral("Receitas Orçamentárias");
    c.legendaLista = QStringLiteral("Financeiro - Receita Orçamentária");
    c.legendaEntrada = QStringLiteral("Lançamento de Receita Orçamentária");
    c.tipo = TipoListaCaixa::ReceitaOrcamentaria;
    c.rotuloCodigo = QStringLiteral("Código da Receita");
    c.ordemCodigo = QStringLiteral(" order by c.codreceita, c.datamov");
    c.rotuloOrdemCodigo = QStringLiteral("Cód. Receita");
    c.filtrosTipo = {QStringLiteral("Receita"), QStringLiteral("Deduções")};
    c.condicoesTipo = {QStringLiteral("tipo_lan_rec = 1"), QStringLiteral("tipo_lan_rec <> 1")};
    c.rotuloEstorno = QStringLiteral("Estorno de Receitas");
    c.tipoDocumento = 1;
    c.recusaRetencao = true;
    return c;
}

} // namespace

TEXECaixaReceitaOrcamentaria::TEXECaixaReceitaOrcamentaria(QWidget* parent) : JanelaCaixa(configuracao(), parent)
{
    setObjectName(QStringLiteral("TEXECaixaReceitaOrcamentaria"));
    auto* f = formulario();
    auto codigo = [&](const QString& rotulo, const char* nome, int tamanho) {
        auto* e = new EditCodigo(tamanho, this);
        e->setObjectName(QString::fromLatin1(nome));
        f->addRow(rotulo, e);
        return e;
    };
    conta_ = codigo(QStringLiteral("Conta Banco*"), "DBEdit3", 5);
    receita_ = codigo(QStringLiteral("Cód. Receita*"), "DBEdit19", 10);
    fonte_ = codigo(QStringLiteral("Fonte Recurso*"), "DBEdit5", 3);
    exercicio_ = new GrupoRadio(
        QStringLiteral("Tipo da Fonte de Recursos*"),
        {QStringLiteral("Recursos do Exercício"), QStringLiteral("Recursos do Exercício Anterior")}, this);
    f->addRow(exercicio_);
    detalhe_ = new QComboBox(this);
    detalhe_->setObjectName(QStringLiteral("DBComboBox4"));
    montarDetalheFonte(detalhe_, fonte_, exercicio());
    f->addRow(QStringLiteral("Detalhe Fonte*"), detalhe_);
    tipo_ =
        new GrupoRadio(QStringLiteral("Tipo de Lançamento da Receita*"),
                       {QStringLiteral("1 - Lançamento de Receita"), QStringLiteral("3 - Dedução da Receita do FUNDEB"),
                        QStringLiteral("4 - Dedução de Receitas Rendimentos de Investimentos"),
                        QStringLiteral("5 - Outras Deduções de Receita")},
                       this);
    tipo_->setObjectName(QStringLiteral("DBRadioGroup1"));
    f->addRow(tipo_);
    data_ = new EditMascara(QStringLiteral("99/99/9999"), this);
    data_->setObjectName(QStringLiteral("DBEdit8"));
    f->addRow(QStringLiteral("Data*"), data_);
    valor_ = new EditDinheiro(this);
    valor_->setObjectName(QStringLiteral("DBEdit9"));
    f->addRow(QStringLiteral("Valor*"), valor_);
    fornecedor_ = new EditCodigo(14, this);
    fornecedor_->setObjectName(QStringLiteral("DBEdit10"));
    f->addRow(QStringLiteral("Contrib./Org. Rec.*"), comCadastroFornecedor(fornecedor_));
    auto texto = [&](const QString& rotulo, const char* nome, int tamanho) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        f->addRow(rotulo, e);
        return e;
    };
    doc_ = texto(QStringLiteral("Documento"), "DBEdit11", 40);
    docDebAut_ = texto(QStringLiteral("Document."), "DBEdit6", 11);
    complemento_ = texto(QStringLiteral("Complemento"), "DBEdit4", 50);
    historico_ = new QPlainTextEdit(this);
    historico_->setObjectName(QStringLiteral("DBMemo1"));
    historico_->setMaximumHeight(80);
    f->addRow(QStringLiteral("Histórico*"), historico_);

    ligarData(data_);
    ligarValor(valor_, [this] { aoSairDoValor(); });
    ligarPesquisa(conta_, QStringLiteral("1"));
    connect(conta_, &QLineEdit::editingFinished, this, &TEXECaixaReceitaOrcamentaria::aoSairDaConta);
    connect(receita_, &QLineEdit::editingFinished, this, &TEXECaixaReceitaOrcamentaria::aoSairDaReceita);
    connect(tipo_, &GrupoRadio::indiceAlterado, this, &TEXECaixaReceitaOrcamentaria::aoSairDoTipo);
    listar();
}

OperadorCaixa TEXECaixaReceitaOrcamentaria::operador() const
{
    return {ctx().CompetenciaAtual, ctx().VersaoReceita, ctx().CpfOperador, ctx().NomeOperador, QDate::currentDate()};
}

EntradaReceita TEXECaixaReceitaOrcamentaria::entrada() const
{
    EntradaReceita e;
    e.tpLancamento = modo();
    e.conta = conta_->text().toInt();
    e.chave = chave_;
    e.codReceita = receita_->text();
    e.fonte = fonte_->text();
    e.ftExercicio = exercicio_->indice() + 1;
    e.detalheFt = detalheDoItem(exercicio(), detalhe_->currentIndex());
    const int t = tipo_->indice();
    e.tipoLanRec = t >= 0 && t < 4 ? kTiposLanRec[t] : 0;
    e.data = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    e.valor = valor_->valorOuZero();
    e.fornecedor = fornecedor_->text();
    e.doc = doc_->text();
    e.docDebAut = docDebAut_->text();
    e.complemento = complemento_->text();
    e.historico = historico_->toPlainText();
    return e;
}

void TEXECaixaReceitaOrcamentaria::novaEntrada()
{
    chave_ = 0;
    for (QLineEdit* e :
         {static_cast<QLineEdit*>(conta_), static_cast<QLineEdit*>(receita_), static_cast<QLineEdit*>(fonte_),
          static_cast<QLineEdit*>(fornecedor_), doc_, docDebAut_, complemento_, static_cast<QLineEdit*>(data_)})
        e->clear();
    valor_->definirValor(Currency());
    historico_->clear();
    exercicio_->definirIndice(0);
    tipo_->definirIndice(0);
    detalhe_->setCurrentIndex(0);
    rotuloDoTipo();
}

bool TEXECaixaReceitaOrcamentaria::carregarEntrada(const db::Dataset& l)
{
    chave_ = l.value(QStringLiteral("CHAVE")).asInt();
    conta_->setText(l.value(QStringLiteral("CODCONTA")).asString());
    receita_->setText(l.value(QStringLiteral("CODRECEITA")).asString().trimmed());
    fonte_->setText(l.value(QStringLiteral("TPPAGO")).asString().trimmed());
    fornecedor_->setText(l.value(QStringLiteral("FORNECEDOR")).asString().trimmed());
    doc_->setText(l.value(QStringLiteral("DOC")).asString());
    docDebAut_->setText(l.value(QStringLiteral("DOC_DEBAUT")).asString());
    complemento_->setText(l.value(QStringLiteral("COMPLEMENTO")).asString());
    historico_->setPlainText(l.value(QStringLiteral("HISTORICO")).asString());
    data_->setText(l.value(QStringLiteral("DATAMOV")).asDate().toString(u"dd/MM/yyyy"));
    valor_->definirValor(l.value(QStringLiteral("VALOR")).asCurrency());
    exercicio_->definirIndice(std::max(0, l.value(QStringLiteral("FT_EXERCICIO")).asInt() - 1));
    const int tipo =
        l.value(QStringLiteral("TIPO_LAN_REC")).isNull() ? 1 : l.value(QStringLiteral("TIPO_LAN_REC")).asInt();
    tipo_->definirIndice(tipo == 1 ? 0 : tipo - 2);
    selecionarDetalhe(detalhe_, l.value(QStringLiteral("DETALHE_FT")).asString(), exercicio());
    return true;
}

void TEXECaixaReceitaOrcamentaria::aoMostrarEntrada()
{
    // Altering changes only the date, documents, complement, history and detail.
    const bool chaves = estado() == Estado::Inclusao;
    for (QWidget* w : {static_cast<QWidget*>(conta_), static_cast<QWidget*>(receita_), static_cast<QWidget*>(fonte_),
                       static_cast<QWidget*>(fornecedor_), static_cast<QWidget*>(valor_),
                       static_cast<QWidget*>(exercicio_), static_cast<QWidget*>(tipo_)})
        w->setEnabled(chaves);
    rotuloDoTipo();
    conta_->setFocus();
}

void TEXECaixaReceitaOrcamentaria::rotuloDoTipo()
{
    const int tipo = entrada().tipoLanRec;
    QString texto;
    bool vermelho = estorno();
    if (estorno()) {
        texto = QStringLiteral("Estorno de Receita Orçamentária");
    } else if (estado() == Estado::Alteracao && tipo != 1) {
        texto = tipo == 3 ? QStringLiteral("Receita Dedução (FUNDEB)") : QStringLiteral("Receita de Dedução");
    } else if (tipo == 1 || tipo == 0) {
        texto = QStringLiteral("Receita Orçamentária");
    } else {
        texto = QStringLiteral("Dedução da Receita");
        vermelho = true;
    }
    rotuloTipo()->setText(texto);
    rotuloTipo()->setStyleSheet(vermelho ? QStringLiteral("color: red; font-weight: bold")
                                         : QStringLiteral("color: navy; font-weight: bold"));
}

void TEXECaixaReceitaOrcamentaria::aoSairDaConta()
{
    if (estado() != Estado::Inclusao || conta_->text().isEmpty())
        return;
    const QStringList fontes = fontesAtivasDaConta(banco(), conta_->text().toInt());
    if (fontes.size() == 1)
        fonte_->setText(fontes.front());
}

void TEXECaixaReceitaOrcamentaria::aoSairDaReceita()
{
    if (estado() != Estado::Inclusao || receita_->text().isEmpty())
        return;
    const DadosReceita d = dadosDaReceita(banco(), receita_->text(), conta_->text().toInt(), ctx().VersaoReceita);
    if (d.chave == 0) {
        ui().error(kMsgReceitaSemConta);
        return;
    }
    chave_ = d.chave;
    mostrarControle(0, chave_);
    historico_->setPlainText(d.historico);
    doc_->setText(d.doc);
    if (!d.fonteVinculada.isEmpty() && d.fonteVinculada != fonte_->text() &&
        ui().question(kCaptionAtencao, perguntaFonteVinculada(fonte_->text(), d.fonteVinculada)))
        fonte_->setText(d.fonteVinculada);
}

void TEXECaixaReceitaOrcamentaria::aoSairDoTipo()
{
    rotuloDoTipo();
    // Loading a listed row sets the type too: only the user's choice warns.
    if (estado() != Estado::Inclusao)
        return;
    const int tipo = entrada().tipoLanRec;
    if (tipo == 1)
        return;
    ui().warning(estorno() ? QStringLiteral("Você está estornando uma DEDUÇÃO. Isto implicará no aumento do total da "
                                            "receita arrecadada.")
                           : QStringLiteral("O tipo de receita escolhido foi DEDUÇÃO. Isto implicará em redução do "
                                            "total da receita arrecadada."),
                 kCaptionSistema);
}

void TEXECaixaReceitaOrcamentaria::aoSairDoValor()
{
    if (!estorno())
        return;
    if (receita_->text().isEmpty()) {
        ui().warning(QStringLiteral("Informe o código da receita a ser estornada!"), kCaptionSistema);
        valor_->definirValor(Currency());
        receita_->setFocus();
        return;
    }
    const EntradaReceita e = entrada();
    const Currency teto = tetoEstorno(banco(), e.codReceita, e.conta, e.tipoLanRec);
    if (e.valor <= teto)
        return;
    ui().error(mensagemTetoEstorno(teto));
    valor_->definirValor(teto);
    if (teto > Currency())
        valor_->setFocus();
    else
        cancelar();
}

std::vector<int> TEXECaixaReceitaOrcamentaria::gravarEntrada()
{
    // CHAVE is the revenue's own account, set again from the code.
    if (!receita_->text().isEmpty())
        chave_ = dadosDaReceita(banco(), receita_->text(), conta_->text().toInt(), ctx().VersaoReceita).chave;
    if (estado() == Estado::Alteracao) {
        EntradaReceita e = entrada();
        e.chave = chaveAtual();
        if (!alterarReceitaOrcamentaria(banco(), codigoAtual(), e, operador()))
            return {};
        return {codigoAtual()};
    }
    return salvarReceitaOrcamentaria(banco(), entrada(), operador());
}

} // namespace tavrin
