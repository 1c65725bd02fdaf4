#include "execution/forms/TFrmConsultarEmpenho.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/TQr_Emi_Rel_ExtraEmpenho.h"
#include "execution/TdmConsultas.h"
#include "execution/TdmFinanceiro.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeDataset.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

TFrmConsultarEmpenho::TFrmConsultarEmpenho(QWidget* parent)
    : JanelaModal(parent),
      banco_(BancoAno()),
      financeiro_(TdmFinanceiro::criar()),
      consultas_(TdmConsultas::criar()),
      lista_(financeiro_->cdsExibirEmp),
      anulacoes_(financeiro_->cdsExibirEstornoEmp),
      liquidacoes_(consultas_->cdsExibirLiq),
      pagamentos_(consultas_->cdsExibirCaixaDesp)
{
    setObjectName(QStringLiteral("TFrmConsultarEmpenho"));
    setWindowTitle(QStringLiteral("Consultar Empenhos"));
    emitirExtrato = [this](report::Report& r) { report::showPreview(report::preparerOf(r), {}, this); };
    imprimirNota = [this](int nemp) {
        PedidoDocumento pedido;
        pedido.empenhos = {nemp};
        abrirDocumentoExecucao(QStringLiteral("TQrEmi_Empenho"), pedido, this);
    };
    conteudo_ = new QWidget(this);
    auto* l = new QVBoxLayout(conteudo_);
    auto* buscas = new QGroupBox(QStringLiteral("Consultar"), conteudo_);
    auto* lb = new QHBoxLayout(buscas);
    porNumero_ = new EditCodigo(7, buscas);
    porNumero_->setObjectName(QStringLiteral("MaskEdit1"));
    porNome_ = new EditTexto(EditTexto::Caixa::Maiuscula, buscas);
    porNome_->setObjectName(QStringLiteral("MaskEdit2"));
    porDocumento_ = new EditCodigo(14, buscas);
    porDocumento_->setObjectName(QStringLiteral("MaskEdit3"));
    porHistorico_ = new EditTexto(EditTexto::Caixa::Maiuscula, buscas);
    porHistorico_->setObjectName(QStringLiteral("MaskEdit4"));
    cpf_ = new QRadioButton(QStringLiteral("CPF"), buscas);
    auto* cnpj = new QRadioButton(QStringLiteral("CNPJ"), buscas);
    cnpj->setChecked(true);
    lb->addWidget(new QLabel(QStringLiteral("Por Número"), buscas));
    lb->addWidget(porNumero_);
    lb->addWidget(new QLabel(QStringLiteral("Por Nome Fornecedor"), buscas));
    lb->addWidget(porNome_);
    lb->addWidget(cpf_);
    lb->addWidget(cnpj);
    lb->addWidget(porDocumento_);
    lb->addWidget(new QLabel(QStringLiteral("Por Histórico"), buscas));
    lb->addWidget(porHistorico_);
    l->addWidget(buscas);
    auto* grade = new GradeDataset(lista_, conteudo_);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    l->addWidget(new QLabel(QStringLiteral("Empenhos "), conteudo_));
    l->addWidget(grade, 2);
    auto* detalhes = new QTabWidget(conteudo_);
    detalhes->setObjectName(QStringLiteral("Detalhe do Empenho"));
    detalhes->addTab(new GradeDataset(anulacoes_), QStringLiteral("Estorno do Empenho"));
    detalhes->addTab(new GradeDataset(liquidacoes_), QStringLiteral("Liquidação do Empenho"));
    detalhes->addTab(new GradeDataset(pagamentos_), QStringLiteral("Pagamento do Empenho"));
    l->addWidget(detalhes, 1);
    auto* valores = new QFormLayout;
    auto rotulo = [this](const char* nome) {
        auto* r = new QLabel(QStringLiteral("0,00"), conteudo_);
        r->setObjectName(QString::fromLatin1(nome));
        return r;
    };
    valor_ = rotulo("lbValor");
    anulado_ = rotulo("lbAnulado");
    pago_ = rotulo("lbPago");
    estornado_ = rotulo("lbEstornado");
    saldo_ = rotulo("lbSaldoPagar");
    valores->addRow(QStringLiteral("Valor do Empenho"), valor_);
    valores->addRow(QStringLiteral("Valor do Empenho - Estorno (-)"), anulado_);
    valores->addRow(QStringLiteral("Pagamento do Empenho "), pago_);
    valores->addRow(QStringLiteral("Estorno de Pagamento (-)"), estornado_);
    valores->addRow(QStringLiteral("Saldo a Pagar"), saldo_);
    l->addLayout(valores);
    auto* botoes = new QHBoxLayout;
    auto* btnExtrato = new QPushButton(QStringLiteral("&Extrato do Empenho"), conteudo_);
    btnExtrato->setObjectName(QStringLiteral("BitBtn3"));
    auto* btnNota = new QPushButton(QStringLiteral("&Nota do Empenho"), conteudo_);
    btnNota->setObjectName(QStringLiteral("BitBtn4"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), conteudo_);
    botoes->addWidget(btnExtrato);
    botoes->addWidget(btnNota);
    botoes->addStretch();
    botoes->addWidget(sair);
    l->addLayout(botoes);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conteudo_);
    resize(980, 700);

    connect(porNumero_, &QLineEdit::textEdited, this,
            [this](const QString& t) { buscar(BuscaEmpenho::Numero, t.trimmed()); });
    connect(porNome_, &QLineEdit::textEdited, this,
            [this](const QString& t) { buscar(BuscaEmpenho::NomeFornecedor, t); });
    connect(porDocumento_, &QLineEdit::textEdited, this, [this](const QString& t) {
        buscar(cpf_->isChecked() ? BuscaEmpenho::Cpf : BuscaEmpenho::Cnpj, t.trimmed());
    });
    connect(porHistorico_, &QLineEdit::textEdited, this,
            [this](const QString& t) { buscar(BuscaEmpenho::Historico, t); });
    connect(grade, &GradeDataset::registroAtual, this, [this](int) { ExibirDetalheEmpenho(); });
    connect(btnExtrato, &QPushButton::clicked, this, &TFrmConsultarEmpenho::extrato);
    connect(btnNota, &QPushButton::clicked, this, [this] {
        if (lista_.active() && !lista_.isEmpty())
            imprimirNota(lista_.value(QStringLiteral("NEMP")).asInt());
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    buscar(BuscaEmpenho::Abertura, {});
}

TFrmConsultarEmpenho::~TFrmConsultarEmpenho()
{
    delete conteudo_;
    for (db::Dataset* ds : {&lista_, &anulacoes_, &liquidacoes_, &pagamentos_}) {
        ds->close();
        ds->restoreDefaultCommandText();
        ds->clearParams();
    }
}

void TFrmConsultarEmpenho::buscar(BuscaEmpenho busca, const QString& texto)
{
    abrirConsultaEmpenhos(lista_, busca, texto, ctx().UnidadeGestora, ctx().GrupoTrabalho);
    ExibirDetalheEmpenho();
}

void TFrmConsultarEmpenho::ExibirDetalheEmpenho()
{
    const int nemp = lista_.active() && !lista_.isEmpty() ? lista_.value(QStringLiteral("NEMP")).asInt() : 0;
    abrirDetalhesEmpenho(anulacoes_, liquidacoes_, pagamentos_, nemp);
    detalhe_ = nemp > 0 ? detalheEmpenho(banco_, nemp) : DetalheEmpenho();
    valor_->setText(detalhe_.valor.format(u"#,##0.00"));
    anulado_->setText(detalhe_.anulado.format(u"#,##0.00"));
    pago_->setText(detalhe_.pago.format(u"#,##0.00"));
    estornado_->setText(detalhe_.pagoEstornado.format(u"#,##0.00"));
    saldo_->setText(detalhe_.saldoAPagar().format(u"#,##0.00"));
}

void TFrmConsultarEmpenho::extrato()
{
    if (!lista_.active() || lista_.isEmpty())
        return;
    const int nemp = lista_.value(QStringLiteral("NEMP")).asInt();
    auto linhas = consultaExtratoEmpenho(banco_, nemp, ctx().UnidadeGestora);
    if (linhas->rowCount() == 0) {
        ui().warning(msgEmpenhoSemMovimentacao(nemp), kCaptionAtencao);
        return;
    }
    TQr_Emi_Rel_ExtraEmpenho rel(nemp, detalhe_, lista_.value(QStringLiteral("NOME")).asString());
    rel.setRows(linhas);
    emitirExtrato(rel);
}

} // namespace tavrin
