#include "execution/forms/TFrmConsultarFineceiro.h"

#include "core/Contexto.h"
#include "execution/TdmFinanceiro.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeDataset.h"
#include "shell/Bancos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmConsultarFineceiro::TFrmConsultarFineceiro(QWidget* parent)
    : JanelaModal(parent), financeiro_(TdmFinanceiro::criar()), lista_(financeiro_->cdsExibirCaixa)
{
    setObjectName(QStringLiteral("TFrmConsultarFineceiro"));
    setWindowTitle(QStringLiteral("Consulta do Financeiro"));
    imprimirDocumento = [this](const DocumentoMovimento& d) {
        // A movement of a kind without a document (RD 0 or 4) opens nothing.
        if (!d.tipo)
            return;
        PedidoDocumento pedido;
        pedido.tipo = *d.tipo;
        pedido.codigo = d.codigoMovimento.value_or(0);
        if (d.listaMovimentos)
            for (const QString& c : d.listaMovimentos->split(QLatin1Char(','), Qt::SkipEmptyParts))
                pedido.movimentos << c.trimmed().toInt();
        abrirDocumentoExecucao(QStringLiteral("TFrmPrepararImpressao"), pedido, this);
    };
    conteudo_ = new QWidget(this);
    auto* l = new QVBoxLayout(conteudo_);
    auto* chaves = new QGroupBox(QStringLiteral("Consultar por..."), conteudo_);
    auto* lc = new QGridLayout(chaves);
    const struct {
        const char* rotulo;
        const char* edit;
        const char* botao;
        ChaveFinanceiro chave;
        int tamanho;
    } campos[] = {
        {"N. do Cheque", "EditCheque", "BitBtn1", ChaveFinanceiro::Cheque, 6},
        {"Cod. do Financeiro", "EditCodigo", "BitBtn3", ChaveFinanceiro::Codigo, 0},
        {"N. do Empenho", "EditEmpenho", "BitBtn4", ChaveFinanceiro::Empenho, 0},
        {"N. do Empenho RP", "EditEmpenhoRP", "BitBtn5", ChaveFinanceiro::EmpenhoRP, 0},
        {"N. Documento", "EditDocumento", "BitBtn6", ChaveFinanceiro::Documento, 6},
        {"Nota Fisal", "EditNotaFiscal", "BitBtn7", ChaveFinanceiro::NotaFiscal, 0},
    };
    int linha = 0;
    for (const auto& c : campos) {
        auto* e = new EditTexto(EditTexto::Caixa::Livre, chaves);
        e->setObjectName(QString::fromLatin1(c.edit));
        if (c.tamanho > 0)
            e->setMaxLength(c.tamanho);
        auto* b = new QPushButton(QStringLiteral("..."), chaves);
        b->setObjectName(QString::fromLatin1(c.botao));
        lc->addWidget(new QLabel(QString::fromUtf8(c.rotulo), chaves), linha / 3 * 2, linha % 3);
        auto* par = new QHBoxLayout;
        par->addWidget(e);
        par->addWidget(b);
        lc->addLayout(par, linha / 3 * 2 + 1, linha % 3);
        connect(b, &QPushButton::clicked, this, [this, e, chave = c.chave] { buscar(chave, e->text()); });
        ++linha;
    }
    l->addWidget(chaves);
    auto* grade = new GradeDataset(lista_, conteudo_);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    l->addWidget(new QLabel(QStringLiteral("Financeiro"), conteudo_));
    l->addWidget(grade, 1);
    auto* botoes = new QHBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), conteudo_);
    imprimir->setObjectName(QStringLiteral("SpeedButton2"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), conteudo_);
    botoes->addWidget(imprimir);
    botoes->addStretch();
    botoes->addWidget(sair);
    l->addLayout(botoes);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conteudo_);
    resize(980, 600);

    connect(imprimir, &QPushButton::clicked, this, [this] {
        if (!lista_.active() || lista_.isEmpty())
            return;
        imprimirDocumento(documentoMovimento(
            lista_.value(QStringLiteral("RD")).asInt(), lista_.value(QStringLiteral("OE")).asInt(),
            !lista_.value(QStringLiteral("NEMP_RP")).isNull(), lista_.value(QStringLiteral("CODIGO")).asInt()));
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmConsultarFineceiro::~TFrmConsultarFineceiro()
{
    delete conteudo_;
    // The list is empty until a search runs, each time the window opens.
    lista_.close();
    lista_.restoreDefaultCommandText();
    lista_.clearParams();
}

void TFrmConsultarFineceiro::buscar(ChaveFinanceiro chave, const QString& texto)
{
    abrirConsultaFinanceiro(lista_, chave, texto, ctx().GrupoTrabalho);
}

} // namespace tavrin
