#include "treasury/forms/TEXECaixaReceitaExtraOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "treasury/forms/DetalheFonte.h"
#include "treasury/forms/TFrm_Caixa_EstornoRecDespExtra.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tavrin {

namespace {

int exercicio()
{
    return ctx().CompetenciaAtual.mid(2, 4).toInt();
}

ConfiguracaoJanelaCaixa configuracao()
{
    ConfiguracaoJanelaCaixa c;
    c.titulo = QStringLiteral("Receitas Extraorçamentária");
    c.legendaLista = QStringLiteral("Financeiro");
    c.legendaEntrada = QStringLiteral("Lançamento Receita Extraorçamentária");
    c.tipo = TipoListaCaixa::ReceitaExtra;
    c.rotuloCodigo = QStringLiteral("Código Extra");
    c.ordemCodigo = QStringLiteral(" order by c.chave, c.datamov");
    c.rotuloOrdemCodigo = QStringLiteral("Cód. Extra");
    // The kind filter exists but stays disabled in this form.
    c.filtrosTipo = {QStringLiteral("Receita"), QStringLiteral("Estorno")};
    c.condicoesTipo = {QStringLiteral("c.tplancamento = 1"), QStringLiteral("c.tplancamento = 2")};
    c.filtroTipoAtivo = false;
    c.rotuloEstorno = QStringLiteral("Estorno de Receitas");
    c.tipoDocumento = 3;
    c.recusaRetencao = true;
    c.msgRetencaoAlterar = kMsgRetencaoExtraAlterar;
    return c;
}

} // namespace

TEXECaixaReceitaExtraOrcamentaria::TEXECaixaReceitaExtraOrcamentaria(QWidget* parent)
    : JanelaCaixa(configuracao(), parent)
{
    setObjectName(QStringLiteral("TEXECaixaReceitaExtraOrcamentaria"));
    auto* f = formulario();
    auto codigo = [&](const QString& rotulo, const char* nome, int tamanho, bool linha = true) {
        auto* e = new EditCodigo(tamanho, this);
        e->setObjectName(QString::fromLatin1(nome));
        if (linha)
            f->addRow(rotulo, e);
        return e;
    };
    auto texto = [&](const QString& rotulo, const char* nome, int tamanho) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        f->addRow(rotulo, e);
        return e;
    };
    conta_ = codigo(QStringLiteral("Conta*"), "DBEdit3", 5);
    chave_ = codigo(QStringLiteral("Conta Extra Orç.*:"), "DBEdit5", 5);
    fonte_ = codigo(QStringLiteral("Fonte Recurso*"), "DBEdit6", 3);
    exercicio_ = new GrupoRadio(
        QStringLiteral("Tipo da Fonte de Recursos*"),
        {QStringLiteral("Recursos do Exercício"), QStringLiteral("Recursos do Exercício Anterior")}, this);
    f->addRow(exercicio_);
    detalhe_ = new QComboBox(this);
    detalhe_->setObjectName(QStringLiteral("DBComboBox4"));
    montarDetalheFonte(detalhe_, fonte_, exercicio());
    f->addRow(QStringLiteral("Detalhe Fonte*"), detalhe_);
    data_ = new EditMascara(QStringLiteral("99/99/9999"), this);
    data_->setObjectName(QStringLiteral("DBEdit8"));
    f->addRow(QStringLiteral("Data *"), data_);
    valor_ = new EditDinheiro(this);
    valor_->setObjectName(QStringLiteral("DBEdit9"));
    f->addRow(QStringLiteral("Valor*"), valor_);
    fornecedor_ = codigo(QString(), "DBEdit10", 14, false);
    f->addRow(QStringLiteral("Contrib./Org. Rec.*"), comCadastroFornecedor(fornecedor_));
    cheque_ = texto(QStringLiteral("Cheque"), "DBEdit14", 6);
    docDebAut_ = texto(QStringLiteral("Deb.Auto."), "DBEdit7", 11);
    complemento_ = texto(QStringLiteral("Complemento"), "DBEdit4", 50);
    nemp_ = codigo(QStringLiteral("Nº Empenho "), "DBEdit11", 7);
    parcela_ = codigo(QStringLiteral("Parcela do Empenho "), "DBEdit12", 2);
    historico_ = new QPlainTextEdit(this);
    historico_->setObjectName(QStringLiteral("DBMemo1"));
    historico_->setMaximumHeight(80);
    f->addRow(QStringLiteral("Histórico*"), historico_);

    ligarData(data_);
    ligarValor(valor_);
    ligarPesquisa(conta_, QStringLiteral("1"));
    ligarPesquisa(chave_, QStringLiteral("2"));
    connect(chave_, &QLineEdit::editingFinished, this, &TEXECaixaReceitaExtraOrcamentaria::aoSairDaContaExtra);
    listar();
}

OperadorExtra TEXECaixaReceitaExtraOrcamentaria::operador() const
{
    return {ctx().CompetenciaAtual, ctx().CpfOperador, ctx().NomeOperador, QDate::currentDate(), ctx().BloquearSaldo};
}

EntradaReceitaExtra TEXECaixaReceitaExtraOrcamentaria::entrada() const
{
    EntradaReceitaExtra e;
    e.conta = conta_->text().toInt();
    e.chave = chave_->text().toInt();
    e.fonte = fonte_->text();
    e.ftExercicio = exercicio_->indice() + 1;
    e.detalheFt = detalheDoItem(exercicio(), detalhe_->currentIndex());
    e.data = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    e.valor = valor_->valorOuZero();
    e.fornecedor = fornecedor_->text();
    e.cheque = cheque_->text();
    e.docDebAut = docDebAut_->text();
    e.complemento = complemento_->text();
    e.historico = historico_->toPlainText();
    e.deEmpenho = deEmpenho_;
    e.nemp = nemp_->text().toInt();
    e.parcela = parcela_->text().toInt();
    return e;
}

bool TEXECaixaReceitaExtraOrcamentaria::incluirEstorno()
{
    TFrm_Caixa_EstornoRecDespExtra estorno(1, this);
    estorno.exibir();
    return true;
}

void TEXECaixaReceitaExtraOrcamentaria::novaEntrada()
{
    deEmpenho_ = false;
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{conta_, chave_, fonte_, fornecedor_, nemp_, parcela_, cheque_,
                                                          docDebAut_, complemento_, data_})
        e->clear();
    valor_->definirValor(Currency());
    historico_->clear();
    exercicio_->definirIndice(0);
    detalhe_->setCurrentIndex(0);
}

bool TEXECaixaReceitaExtraOrcamentaria::carregarEntrada(const db::Dataset& l)
{
    deEmpenho_ = false;
    conta_->setText(l.value(QStringLiteral("CODCONTA")).asString());
    chave_->setText(l.value(QStringLiteral("CHAVE")).asString());
    fonte_->setText(l.value(QStringLiteral("TPPAGO")).asString().trimmed());
    fornecedor_->setText(l.value(QStringLiteral("FORNECEDOR")).asString().trimmed());
    cheque_->setText(l.value(QStringLiteral("CHEQUE")).asString());
    docDebAut_->setText(l.value(QStringLiteral("DOC_DEBAUT")).asString());
    complemento_->setText(l.value(QStringLiteral("COMPLEMENTO")).asString());
    historico_->setPlainText(l.value(QStringLiteral("HISTORICO")).asString());
    data_->setText(l.value(QStringLiteral("DATAMOV")).asDate().toString(u"dd/MM/yyyy"));
    valor_->definirValor(l.value(QStringLiteral("VALOR")).asCurrency());
    exercicio_->definirIndice(std::max(0, l.value(QStringLiteral("FT_EXERCICIO")).asInt() - 1));
    nemp_->clear();
    parcela_->clear();
    selecionarDetalhe(detalhe_, l.value(QStringLiteral("DETALHE_FT")).asString(), exercicio());
    return true;
}

void TEXECaixaReceitaExtraOrcamentaria::aoMostrarEntrada()
{
    const bool chaves = estado() == Estado::Inclusao;
    for (QWidget* w : std::initializer_list<QWidget*>{conta_, chave_, fonte_, fornecedor_, valor_, exercicio_})
        w->setEnabled(chaves);
    nemp_->setEnabled(deEmpenho_);
    parcela_->setEnabled(deEmpenho_);
    rotuloTipo()->setText(estorno() ? QStringLiteral("Estorno de Receita Extraorçamentária")
                                    : QStringLiteral("Receita Extraorçamentária"));
    rotuloTipo()->setStyleSheet(estorno() ? QStringLiteral("color: red; font-weight: bold")
                                          : QStringLiteral("color: navy; font-weight: bold"));
    conta_->setFocus();
}

void TEXECaixaReceitaExtraOrcamentaria::aoSairDaContaExtra()
{
    if (chave_->text().isEmpty() || estado() == Estado::Lista)
        return;
    const int chave = chave_->text().toInt();
    mostrarControle(codigoAtual(), chave);
    const UltimoExtra u = ultimoMovimentoExtra(banco(), chave, 1, ctx().GrupoTrabalho);
    historico_->setPlainText(u.historico);
    fornecedor_->setText(u.fornecedor);
    if (estado() == Estado::Inclusao) {
        deEmpenho_ = pcaspDaConta(banco(), chave).startsWith(u"2188") &&
                     ui().question(kCaptionAtencao, perguntaReceitaDeEmpenho(exercicio()));
        if (!deEmpenho_) {
            nemp_->clear();
            parcela_->clear();
        }
        nemp_->setEnabled(deEmpenho_);
        parcela_->setEnabled(deEmpenho_);
    }
    complemento_->setFocus();
}

std::vector<int> TEXECaixaReceitaExtraOrcamentaria::gravarEntrada()
{
    if (estado() == Estado::Alteracao) {
        EntradaReceitaExtra e = entrada();
        e.chave = chaveAtual();
        if (!alterarReceitaExtra(banco(), codigoAtual(), e, operador()))
            return {};
        return {codigoAtual()};
    }
    const int codigo = salvarReceitaExtra(banco(), entrada(), operador());
    if (codigo == 0) {
        if (deEmpenho_)
            nemp_->setFocus();
        return {};
    }
    return {codigo};
}

} // namespace tavrin
