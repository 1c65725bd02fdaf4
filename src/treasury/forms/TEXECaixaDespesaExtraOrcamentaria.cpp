#include "treasury/forms/TEXECaixaDespesaExtraOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "reports/ConsultasSaldo.h"
#include "reports/TdmRelFinanceiro.h"
#include "treasury/forms/DetalheFonte.h"
#include "treasury/forms/TFrmSelecionarRetencao.h"
#include "treasury/forms/TFrm_Caixa_EstornoRecDespExtra.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace tavrin {

namespace {

int exercicio()
{
    return ctx().CompetenciaAtual.mid(2, 4).toInt();
}

ConfiguracaoJanelaCaixa configuracao()
{
    ConfiguracaoJanelaCaixa c;
    c.titulo = QStringLiteral("Despesas Extra Orçamentária");
    c.legendaLista = QStringLiteral("Financeiro");
    c.legendaEntrada = QStringLiteral("Lançamento Despesa Extraorçamentária");
    c.tipo = TipoListaCaixa::DespesaExtra;
    c.rotuloCodigo = QStringLiteral("Código Extra");
    c.ordemCodigo = QStringLiteral(" order by c.chave, c.datamov");
    c.rotuloOrdemCodigo = QStringLiteral("Cód. Extra");
    c.rotuloEstorno = QStringLiteral("Estorno de Despesas");
    c.tipoDocumento = 4;
    return c;
}

} // namespace

TEXECaixaDespesaExtraOrcamentaria::TEXECaixaDespesaExtraOrcamentaria(QWidget* parent)
    : JanelaCaixa(configuracao(), parent)
{
    setObjectName(QStringLiteral("TEXECaixaDespesaExtraOrcamentaria"));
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
    conta_ = codigo(QStringLiteral("Conta Banco*"), "DBEdit3", 5);
    fonte_ = codigo(QStringLiteral("Fonte Recurso*"), "DBEdit5", 3);
    detalhe_ = new QComboBox(this);
    detalhe_->setObjectName(QStringLiteral("DBComboBox4"));
    montarDetalheFonte(detalhe_, fonte_, exercicio());
    f->addRow(QStringLiteral("Detalhe Fonte*"), detalhe_);
    chave_ = codigo(QStringLiteral("Conta Extra Orç.*:"), "DBEdit2", 5);
    fornecedor_ = codigo(QString(), "DBEdit10", 14, false);
    f->addRow(QStringLiteral("Contribuinte*"), comCadastroFornecedor(fornecedor_));
    complemento_ = texto(QStringLiteral("Complemento"), "DBEdit4", 50);
    anoRetencao_ = codigo(QStringLiteral("Ano de Retenção RE*"), "DBEdit12", 4);
    competenciaRef_ = codigo(QStringLiteral("Compet. de Referência*"), "DBEdit13", 6);
    data_ = new EditMascara(QStringLiteral("99/99/9999"), this);
    data_->setObjectName(QStringLiteral("DBEdit8"));
    f->addRow(QStringLiteral("Data *"), data_);
    docDebAut_ = texto(QStringLiteral("Deb.Auto.*"), "DBEdit7", 11);
    cheque_ = texto(QStringLiteral("Núm. Cheque*"), "DBEdit14", 6);
    auto* linhaValor = new QWidget(this);
    auto* hv = new QHBoxLayout(linhaValor);
    hv->setContentsMargins(0, 0, 0, 0);
    valor_ = new EditDinheiro(linhaValor);
    valor_->setObjectName(QStringLiteral("DBEdit9"));
    guias_ = new QToolButton(linhaValor);
    guias_->setObjectName(QStringLiteral("SpeedButton4"));
    guias_->setText(QStringLiteral("..."));
    hv->addWidget(valor_);
    hv->addWidget(guias_);
    f->addRow(QStringLiteral("Valor*"), linhaValor);
    historico_ = new QPlainTextEdit(this);
    historico_->setObjectName(QStringLiteral("DBMemo1"));
    historico_->setMaximumHeight(80);
    f->addRow(QStringLiteral("Histórico*"), historico_);
    exercicio_ = new GrupoRadio(
        QStringLiteral("Tipo da Fonte de Recursos*"),
        {QStringLiteral("Recursos do Exercício"), QStringLiteral("Recursos do Exercício Anterior")}, this);
    f->addRow(exercicio_);
    auto* saldo = new QGroupBox(QStringLiteral("Saldo Extra-Orçamentário R$"), this);
    auto* hs = new QHBoxLayout(saldo);
    lbSaldoExtra_ = new QLabel(QStringLiteral("0,00"), saldo);
    lbSaldoExtra_->setObjectName(QStringLiteral("lbSaldoExtra"));
    hs->addWidget(lbSaldoExtra_);
    f->addRow(saldo);

    ligarData(data_);
    ligarValor(valor_, [this] { aoSairDoValor(); });
    ligarPesquisa(conta_, QStringLiteral("1"));
    ligarPesquisa(chave_, QStringLiteral("2"));
    connect(chave_, &QLineEdit::editingFinished, this, &TEXECaixaDespesaExtraOrcamentaria::aoSairDaContaExtra);
    connect(guias_, &QToolButton::clicked, this, [this] {
        if (retencao_)
            selecionarGuias();
    });
    connect(anoRetencao_, &QLineEdit::editingFinished, this, [this] {
        const QString m = checarAnoRetencao(anoRetencao_->text(), ctx().CompetenciaAtual);
        if (!m.isEmpty()) {
            ui().error(m);
            anoRetencao_->setFocus();
        }
    });
    connect(competenciaRef_, &QLineEdit::editingFinished, this, [this] {
        const QString m = checarCompetenciaRef(competenciaRef_->text(), anoRetencao_->text(), ctx().CompetenciaAtual);
        if (!m.isEmpty()) {
            ui().error(m);
            competenciaRef_->setFocus();
        }
    });
    mostrarSeletor = [](TEXECaixaDespesaExtraOrcamentaria& j) {
        const int chave = j.chave_->text().toInt();
        const QString descricao =
            j.banco()
                .value(QStringLiteral("select DESCRICAO from TBPCONTAS where CODIGO = :c"), {{"c", chave}})
                .asString();
        TFrmSelecionarRetencao seletor(
            j.selecao_, QString::number(chave) + u'-' + descricao,
            [&j, chave] {
                return guiasRetencao(j.banco(), chave, j.fonte_->text(), ctx().CompetenciaAtual, ctx().GrupoTrabalho,
                                     true);
            },
            j.estorno(), &j);
        seletor.exibir();
    };
    listar();
}

OperadorExtra TEXECaixaDespesaExtraOrcamentaria::operador() const
{
    return {ctx().CompetenciaAtual, ctx().CpfOperador, ctx().NomeOperador, QDate::currentDate(), ctx().BloquearSaldo};
}

EntradaDespesaExtra TEXECaixaDespesaExtraOrcamentaria::entrada() const
{
    EntradaDespesaExtra e;
    e.tpLancamento = modo();
    e.conta = conta_->text().toInt();
    e.chave = chave_->text().toInt();
    e.fonte = fonte_->text();
    e.ftExercicio = exercicio_->indice() + 1;
    e.detalheFt = detalheDoItem(exercicio(), detalhe_->currentIndex());
    e.fornecedor = fornecedor_->text();
    e.complemento = complemento_->text();
    e.anoRetencao = anoRetencao_->text();
    e.competenciaRef = competenciaRef_->text();
    e.cheque = cheque_->text();
    e.docDebAut = docDebAut_->text();
    e.historico = historico_->toPlainText();
    e.data = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    e.valor = valor_->valorOuZero();
    return e;
}

bool TEXECaixaDespesaExtraOrcamentaria::incluirEstorno()
{
    TFrm_Caixa_EstornoRecDespExtra estorno(2, this);
    estorno.exibir();
    return true;
}

void TEXECaixaDespesaExtraOrcamentaria::novaEntrada()
{
    retencao_ = false;
    selecao_.substituir({});
    saldoExtra_ = Currency();
    lbSaldoExtra_->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{conta_, chave_, fonte_, fornecedor_, anoRetencao_,
                                                          competenciaRef_, cheque_, docDebAut_, complemento_, data_})
        e->clear();
    valor_->definirValor(Currency());
    historico_->clear();
    exercicio_->definirIndice(0);
    detalhe_->setCurrentIndex(0);
}

bool TEXECaixaDespesaExtraOrcamentaria::carregarEntrada(const db::Dataset& l)
{
    retencao_ = false;
    selecao_.substituir({});
    conta_->setText(l.value(QStringLiteral("CODCONTA")).asString());
    chave_->setText(l.value(QStringLiteral("CHAVE")).asString());
    fonte_->setText(l.value(QStringLiteral("TPPAGO")).asString().trimmed());
    fornecedor_->setText(l.value(QStringLiteral("FORNECEDOR")).asString().trimmed());
    complemento_->setText(l.value(QStringLiteral("COMPLEMENTO")).asString());
    anoRetencao_->setText(l.value(QStringLiteral("ANO_REF_EXTRA")).asString().trimmed());
    competenciaRef_->setText(l.value(QStringLiteral("COMPETENCIA_REF")).asString().trimmed());
    cheque_->setText(l.value(QStringLiteral("CHEQUE")).asString());
    docDebAut_->setText(l.value(QStringLiteral("DOC_DEBAUT")).asString());
    historico_->setPlainText(l.value(QStringLiteral("HISTORICO")).asString());
    data_->setText(l.value(QStringLiteral("DATAMOV")).asDate().toString(u"dd/MM/yyyy"));
    valor_->definirValor(l.value(QStringLiteral("VALOR")).asCurrency());
    exercicio_->definirIndice(std::max(0, l.value(QStringLiteral("FT_EXERCICIO")).asInt() - 1));
    selecionarDetalhe(detalhe_, l.value(QStringLiteral("DETALHE_FT")).asString(), exercicio());
    atualizarSaldoExtra();
    return true;
}

void TEXECaixaDespesaExtraOrcamentaria::aoMostrarEntrada()
{
    const bool chaves = estado() == Estado::Inclusao;
    for (QWidget* w : std::initializer_list<QWidget*>{conta_, chave_, fonte_, fornecedor_, valor_, exercicio_})
        w->setEnabled(chaves);
    rotuloTipo()->setText(estorno() ? QStringLiteral("Estorno de Despesa Extraorçamentária")
                                    : QStringLiteral("Despesa Extraorçamentária"));
    rotuloTipo()->setStyleSheet(estorno() ? QStringLiteral("color: red; font-weight: bold")
                                          : QStringLiteral("color: navy; font-weight: bold"));
    conta_->setFocus();
}

void TEXECaixaDespesaExtraOrcamentaria::atualizarSaldoExtra()
{
    const int chave = chave_->text().toInt();
    saldoExtra_ = Currency();
    if (chave > 0) {
        // The balance functions work through dmRelFinanceiro, alive while
        // the execution screen is; a window opened alone has its own.
        const auto dm = TdmRelFinanceiro::criar();
        const QDate fim = QDate(exercicio(), ctx().CompetenciaAtual.left(2).toInt(), 1).addMonths(1).addDays(-1);
        saldoExtra_ = -CalcularSaldoConta(chave, fim.toString(u"MM/dd/yyyy"), QStringLiteral("S"), QStringLiteral("S"));
    }
    lbSaldoExtra_->setText(saldoExtra_.format());
    lbSaldoExtra_->setStyleSheet(saldoExtra_ < Currency() ? QStringLiteral("color: red")
                                                          : QStringLiteral("color: green"));
}

void TEXECaixaDespesaExtraOrcamentaria::aoSairDaContaExtra()
{
    if (chave_->text().isEmpty() || estado() == Estado::Lista)
        return;
    const int chave = chave_->text().toInt();
    mostrarControle(codigoAtual(), chave);
    const UltimoExtra u = ultimoMovimentoExtra(banco(), chave, 2, ctx().GrupoTrabalho);
    historico_->setPlainText(u.historico);
    fornecedor_->setText(u.fornecedor);
    atualizarSaldoExtra();
    if (estado() != Estado::Inclusao)
        return;
    valor_->definirValor(Currency());
    valor_->setEnabled(true);
    retencao_ = false;
    selecao_.substituir({});
    if (contaDeConsignacao(pcaspDaConta(banco(), chave)) &&
        ui().question(kCaptionAtencao,
                      QStringLiteral("Deseja especificar (selecionar) as Guias de Retenção a serem pagas?"))) {
        valor_->setEnabled(false);
        selecao_.substituir(guiasRetencao(banco(), chave, fonte_->text(), ctx().CompetenciaAtual, ctx().GrupoTrabalho));
        retencao_ = true;
        selecionarGuias();
    }
    complemento_->setFocus();
}

void TEXECaixaDespesaExtraOrcamentaria::selecionarGuias()
{
    if (mostrarSeletor)
        mostrarSeletor(*this);
    valor_->definirValor(selecao_.total());
    valor_->setEnabled(selecao_.quantidade() == 1 && estado() == Estado::Inclusao && modo() == 1);
}

void TEXECaixaDespesaExtraOrcamentaria::aoSairDoValor()
{
    const Currency valor = valor_->valorOuZero();
    if (saldoExtra_ - valor < Currency())
        ui().warning(QStringLiteral("O Saldo da Conta EXTRAORÇAMENTÁRIA está ou ficará negativo. (Saldo R$ ") +
                         (saldoExtra_ - valor).format() + u')',
                     kCaptionSistema);
    if (modo() == 1 && !conferirSaldoDebito(banco(), conta_->text().toInt(), valor, exercicio(), ctx().BloquearSaldo)) {
        cancelar();
        return;
    }
    if (retencao_) {
        const Currency corrigido = limitarValorGuia(valor, selecao_);
        if (corrigido != valor) {
            valor_->definirValor(corrigido);
            valor_->setFocus();
        }
    }
}

std::vector<int> TEXECaixaDespesaExtraOrcamentaria::gravarEntrada()
{
    if (estado() == Estado::Alteracao) {
        EntradaDespesaExtra e = entrada();
        e.chave = chaveAtual();
        if (!alterarDespesaExtra(banco(), codigoAtual(), e, operador()))
            return {};
        return {codigoAtual()};
    }
    const auto codigos = salvarDespesaExtra(banco(), entrada(),
                                            retencao_ ? selecao_.marcadas() : std::vector<GuiaRetencao>{}, operador());
    return codigos;
}

} // namespace tavrin
