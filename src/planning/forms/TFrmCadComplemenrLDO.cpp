#include "planning/forms/TFrmCadComplemenrLDO.h"

#include "core/Interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrin {

TFrmCadComplemenrLDO::TFrmCadComplemenrLDO(db::Database& banco, QWidget* parent) : JanelaModal(parent), banco_(banco)
{
    setObjectName(QStringLiteral("FrmCadComplemenrLDO"));
    setWindowTitle(QStringLiteral("Informações Complementares da LDO"));
    // Wide enough for the six years of the comparison annex beside its row captions.
    resize(1120, 600);
    auto* layout = new QVBoxLayout(this);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("Paginas"));
    layout->addWidget(paginas_, 1);
    for (std::size_t i = 0; i < anexosLdo().size(); ++i) {
        const AnexoLdo& a = anexosLdo()[i];
        auto* pagina = new QWidget(paginas_);
        auto* v = new QVBoxLayout(pagina);
        auto* g = new QTableWidget(pagina);
        g->setObjectName(QStringLiteral("Grade%1").arg(a.relatorio));
        QStringList titulos{a.livre() ? QStringLiteral("Linha") : QStringLiteral("Descrição")};
        for (const ColunaLdo& c : a.colunas)
            titulos << c.titulo;
        g->setColumnCount(int(titulos.size()));
        g->setHorizontalHeaderLabels(titulos);
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        // Each column at least as wide as its caption.
        for (int c = 1; c < g->columnCount(); ++c)
            g->setColumnWidth(c, std::max(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)));
        v->addWidget(g, 1);
        if (a.livre()) {
            auto* botoes = new QHBoxLayout;
            auto* incluir = new QPushButton(QStringLiteral("Incluir Linha"), pagina);
            incluir->setObjectName(QStringLiteral("BtnIncluirLinha"));
            auto* excluir = new QPushButton(QStringLiteral("Excluir Linha"), pagina);
            excluir->setObjectName(QStringLiteral("BtnExcluirLinha"));
            botoes->addWidget(incluir);
            botoes->addWidget(excluir);
            botoes->addStretch();
            v->addLayout(botoes);
            connect(incluir, &QPushButton::clicked, this, [this, g, i] {
                const int r = g->rowCount();
                g->insertRow(r);
                auto* rotulo = new QTableWidgetItem(QString::number(r + 1));
                rotulo->setFlags(rotulo->flags() & ~Qt::ItemIsEditable);
                g->setItem(r, 0, rotulo);
                for (int c = 1; c < g->columnCount(); ++c)
                    g->setItem(r, c, new QTableWidgetItem);
                g->setCurrentCell(r, 1);
                alterada_[i] = true;
            });
            connect(excluir, &QPushButton::clicked, this, [this, g, i] {
                if (g->currentRow() < 0)
                    return;
                g->removeRow(g->currentRow());
                alterada_[i] = true;
            });
        }
        paginas_->addTab(pagina, a.titulo);
        grades_.push_back(g);
        chaves_.emplace_back();
        alterada_.push_back(false);
        carregar(i);
        connect(g, &QTableWidget::itemChanged, this, [this, i] { alterada_[i] = true; });
    }

    auto* botoes = new QHBoxLayout;
    auto* gravarBotao = new QPushButton(QStringLiteral("&Gravar"), this);
    gravarBotao->setObjectName(QStringLiteral("BtnGravar"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("BtnSair"));
    botoes->addStretch();
    botoes->addWidget(gravarBotao);
    botoes->addWidget(sair);
    layout->addLayout(botoes);
    connect(gravarBotao, &QPushButton::clicked, this, [this] { gravar(); });
    connect(sair, &QPushButton::clicked, this, &JanelaModal::sair);
}

QTableWidget* TFrmCadComplemenrLDO::grade(int relatorio) const
{
    for (std::size_t i = 0; i < anexosLdo().size(); ++i)
        if (anexosLdo()[i].relatorio == relatorio)
            return grades_[i];
    return nullptr;
}

void TFrmCadComplemenrLDO::carregar(std::size_t pagina)
{
    QTableWidget* g = grades_[pagina];
    const QSignalBlocker bloqueio(g);
    chaves_[pagina] = lerAnexoLdo(banco_, anexosLdo()[pagina]);
    g->setRowCount(int(chaves_[pagina].size()));
    for (int r = 0; r < g->rowCount(); ++r) {
        const LinhaDigitadaLdo& l = chaves_[pagina][std::size_t(r)];
        auto* rotulo = new QTableWidgetItem(l.rotulo);
        rotulo->setFlags(rotulo->flags() & ~Qt::ItemIsEditable);
        g->setItem(r, 0, rotulo);
        for (int c = 0; c < l.textos.size(); ++c) {
            auto* item = new QTableWidgetItem(l.textos[c]);
            if (!anexosLdo()[pagina].colunas[std::size_t(c)].texto())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c + 1, item);
        }
    }
}

std::vector<LinhaDigitadaLdo> TFrmCadComplemenrLDO::digitadas(std::size_t pagina) const
{
    const QTableWidget* g = grades_[pagina];
    const AnexoLdo& a = anexosLdo()[pagina];
    std::vector<LinhaDigitadaLdo> linhas;
    for (int r = 0; r < g->rowCount(); ++r) {
        LinhaDigitadaLdo l;
        if (!a.livre())
            l = chaves_[pagina][std::size_t(r)];
        else
            l.rotulo = QString::number(r + 1);
        l.textos.clear();
        for (int c = 1; c < g->columnCount(); ++c)
            l.textos << (g->item(r, c) ? g->item(r, c)->text() : QString());
        linhas.push_back(l);
    }
    return linhas;
}

bool TFrmCadComplemenrLDO::alteracoesPendentes() const
{
    return std::find(alterada_.begin(), alterada_.end(), true) != alterada_.end();
}

bool TFrmCadComplemenrLDO::gravar()
{
    // Leaving the cell being typed in keeps its text.
    grades_[std::size_t(paginas_->currentIndex())]->setCurrentItem(nullptr);
    alterada_[std::size_t(paginas_->currentIndex())] = true;
    std::vector<std::size_t> indices;
    std::vector<PaginaLdo> paginas;
    for (std::size_t pagina = 0; pagina < grades_.size(); ++pagina)
        if (alterada_[pagina]) {
            indices.push_back(pagina);
            paginas.push_back({&anexosLdo()[pagina], digitadas(pagina)});
        }
    // Every page is checked before any is saved: a refusal keeps every
    // typed text and shows the cell at fault.
    if (const auto recusa = gravarPaginasLdo(banco_, paginas)) {
        const std::size_t pagina = indices[recusa->pagina];
        paginas_->setCurrentIndex(int(pagina));
        grades_[pagina]->setCurrentCell(recusa->linha, recusa->coluna + 1);
        ui().error(recusa->mensagem);
        return false;
    }
    for (std::size_t pagina : indices) {
        carregar(pagina);
        alterada_[pagina] = false;
    }
    ui().showMessage(kMsgInformacoesLdoGravadas);
    return true;
}

} // namespace tavrin
