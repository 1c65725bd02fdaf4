#include "execution/forms/TEXECaixaDespesaOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/TelaExecucao.h"
#include "kit/forms/EditDinheiro.h"
#include "reports/ConsultasSaldo.h"
#include "reports/TdmRelFinanceiro.h"
#include "shell/Bancos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

TFormStringGrid::TFormStringGrid(const QString& nemp, const QString& parcela, Currency bruto, Currency liquido,
                                 std::vector<LinhaRetencao> linhas, QWidget* parent)
    : JanelaModal(parent), linhas_(std::move(linhas)), bruto_(bruto), liquido_(liquido)
{
    setWindowTitle(QStringLiteral("Renções de Pagamento "));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Número do Empenho: ") + nemp + QStringLiteral("    Parcela: ") + parcela));
    if (linhas_.empty())
        linhas_.push_back({});
    grade_ = new QTableWidget(int(linhas_.size()), 4, this);
    grade_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Tipo Retenção"),
                                       QStringLiteral("Descrição da Retenção"), QStringLiteral("Valor R$")});
    for (int i = 0; i < int(linhas_.size()); ++i) {
        const auto& l = linhas_[size_t(i)];
        const QString textos[] = {l.codigo, l.tipo, l.descricao};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grade_->setItem(i, c, item);
        }
        grade_->setItem(i, 3, new QTableWidgetItem());
    }
    grade_->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(grade_);
    v->addWidget(
        new QLabel(QStringLiteral("Valor do Empenho: %1   Valor Pago: %2").arg(bruto.format(), liquido.format())));
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(sair);
    v->addWidget(new QLabel(QStringLiteral("Tecle <ESC> -  Sair")));
}

void TFormStringGrid::done(int r)
{
    for (int i = 0; i < int(linhas_.size()); ++i) {
        const QString texto = grade_->item(i, 3) ? grade_->item(i, 3)->text().trimmed() : QString();
        if (texto.isEmpty()) {
            linhas_[size_t(i)].valor = Currency();
            continue;
        }
        auto valor = Currency::parse(texto);
        if (!valor) {
            ui().error(QStringLiteral("Número ") + texto +
                       QStringLiteral(" tem mais de uma virgula, será trocado por: 0,00"));
            valor = Currency();
        }
        linhas_[size_t(i)].valor = valor->rounded(2);
        grade_->item(i, 3)->setText(linhas_[size_t(i)].valor.format());
    }
    auto fechadas = fecharRetencoes(bruto_, liquido_, linhas_);
    if (!fechadas)
        return;
    resultado_ = *fechadas;
    JanelaModal::done(r);
}

TEXECaixaDespesaOrcamentaria::TEXECaixaDespesaOrcamentaria(QWidget* parent)
    : JanelaModal(parent),
      banco_(BancoAno()),
      gravacao_(banco_),
      estorno_(valoresExecucao().TipoLancamentoExecucao == QLatin1String("2"))
{
    setWindowTitle(QStringLiteral("Despesas Orçamentária"));
    auto* v = new QVBoxLayout(this);
    auto* titulo = new QLabel(estorno_ ? QStringLiteral("Estorno de Pagamento do Empenho")
                                       : QStringLiteral("Pagamento de Empenho"));
    titulo->setStyleSheet(estorno_ ? QStringLiteral("color: red") : QStringLiteral("color: navy"));
    v->addWidget(titulo);
    auto* f = new QFormLayout;
    auto linha = [&](const QString& rotulo) {
        auto* e = new QLineEdit(this);
        f->addRow(rotulo, e);
        return e;
    };
    numero_ = linha(QStringLiteral("Número"));
    parcela_ = linha(QStringLiteral("Parcela"));
    conta_ = linha(QStringLiteral("Conta*"));
    fonte_ = linha(QStringLiteral("FT Recurso*"));
    detalhe_ = linha(QStringLiteral("Detalhe FT*"));
    detalhe_->setText(QStringLiteral("0000"));
    bruto_ = new EditDinheiro(this);
    f->addRow(QStringLiteral("Valor Bruto R$*"), bruto_);
    liquido_ = new EditDinheiro(this);
    f->addRow(QStringLiteral("Valor Liquido R$*"), liquido_);
    data_ = linha(QStringLiteral("Data*"));
    data_->setInputMask(QStringLiteral("99/99/9999;_"));
    debito_ = linha(QStringLiteral("Deb. Automatico*"));
    cheque_ = linha(QStringLiteral("Cheque*"));
    historico_ = new QPlainTextEdit(this);
    f->addRow(QStringLiteral("Histórico*"), historico_);
    saldo_ = new QLabel(this);
    f->addRow(estorno_ ? QStringLiteral("Saldo para Estorno R$:") : QStringLiteral("Saldo a Pagar R$:"), saldo_);
    v->addLayout(f);
    for (QWidget* w : {static_cast<QWidget*>(conta_), static_cast<QWidget*>(fonte_), static_cast<QWidget*>(bruto_),
                       static_cast<QWidget*>(liquido_), static_cast<QWidget*>(cheque_), static_cast<QWidget*>(debito_)})
        w->setEnabled(!estorno_);
    auto* botoes = new QHBoxLayout;
    auto* gravar = new QPushButton(QStringLiteral("&Gravar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(gravar);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);
    connect(gravar, &QPushButton::clicked, this, &TEXECaixaDespesaOrcamentaria::gravar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(numero_, &QLineEdit::editingFinished, this, &TEXECaixaDespesaOrcamentaria::aoSairDoNumero);
    connect(bruto_, &QLineEdit::editingFinished, this, [this] {
        if (numero_->text().isEmpty())
            return;
        bruto_->definirValor(gravacao_.limitarBruto(numero_->text().toInt(), bruto_->valorOuZero()));
        liquido_->definirValor(bruto_->valorOuZero());
    });
    connect(liquido_, &QLineEdit::editingFinished, this, [this] {
        if (estorno_ || conta_->text().isEmpty())
            return;
        if (liquido_->valorOuZero() > bruto_->valorOuZero()) {
            ui().error(QStringLiteral("O Valor líquido da parcela não pode ser maior que o valor bruto."),
                       kCaptionAtencao);
            liquido_->definirValor(bruto_->valorOuZero());
            return;
        }
        const auto dm = TdmRelFinanceiro::criar();
        const int ano = ctx().CompetenciaAtual.mid(2, 4).toInt();
        const Currency b = CalcularSaldoConta(conta_->text().toInt(), QStringLiteral("01/01/%1").arg(ano + 1),
                                              QStringLiteral("N"), {});
        if (!gravacao_.conferirSaldoBanco(b, liquido_->valorOuZero()))
            reject();
    });
    if (valoresExecucao().PagamentoImediato)
        numero_->setText(QString::number(ctx().NumeroEmpenhoSelecionado));
}

void TEXECaixaDespesaOrcamentaria::aoSairDoNumero()
{
    if (numero_->text().trimmed().isEmpty())
        return;
    const auto s = gravacao_.situacao(numero_->text().toInt());
    if (!s) {
        ui().error(
            QStringLiteral("Empenho não cadastrado no sistema, ou fora da competência ativa, ou pertence a outro "
                           "grupo de trabalho."),
            kCaptionAtencao);
        return;
    }
    const Currency saldo = estorno_ ? s->saldoEstorno() : s->saldoAPagar();
    saldo_->setText(saldo.format());
    if (estorno_) {
        historico_->setPlainText(QStringLiteral("ESTORNOR DO PAGAMENTO DO EMPENHO ") + numero_->text() +
                                 QStringLiteral(", PELO MOTIVO DE  "));
        return;
    }
    bruto_->definirValor(saldo);
    liquido_->definirValor(saldo);
    historico_->setPlainText(QStringLiteral("VALOR DO PAGAMENTO DO EMPENHO ") + numero_->text() +
                             QStringLiteral(", ORA LIQUIDADO, CONFORME "));
}

void TEXECaixaDespesaOrcamentaria::gravar()
{
    const QDate data = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    if (estorno_) {
        if (gravacao_.estornar(numero_->text().toInt(), parcela_->text().toInt(), data, historico_->toPlainText()))
            accept();
        return;
    }
    Pagamento p;
    p.NEMP = numero_->text().toInt();
    p.PARCELA = parcela_->text().toInt();
    p.CODCONTA = conta_->text().toInt();
    p.TPPAGO = fonte_->text().trimmed();
    p.DETALHE_FT = detalhe_->text().trimmed();
    p.VL_EMP = bruto_->valorOuZero();
    p.VALOR = liquido_->valorOuZero();
    p.DATAMOV = data;
    p.CHEQUE = cheque_->text().trimmed();
    p.DOC_DEBAUT = debito_->text().trimmed();
    p.HISTORICO = historico_->toPlainText();
    if (const auto s = gravacao_.situacao(p.NEMP))
        p.FORNECEDOR = s->fornecedor;
    std::vector<LinhaRetencao> retencoes;
    if (p.VL_EMP > p.VALOR) {
        TFormStringGrid grade(QStringLiteral("%1").arg(p.NEMP, 7, 10, QLatin1Char('0')),
                              QStringLiteral("%1").arg(p.PARCELA, 2, 10, QLatin1Char('0')), p.VL_EMP, p.VALOR,
                              linhasRetencao(banco_, ctx().UnidadeGestora), this);
        if (grade.exibir() != QDialog::Accepted)
            return;
        retencoes = grade.resultado();
    }
    if (gravacao_.gravar(p, retencoes))
        accept();
}

} // namespace tavrin
