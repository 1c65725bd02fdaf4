#include "treasury/forms/TFrmConsutarSaldoFicha.h"

#include "core/Contexto.h"
#include "kit/forms/TabelaConsulta.h"
#include "shell/Bancos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {
// The caller must hand the new item to a table, which then owns it. Amounts are aligned right so
// that their digits line up.
QTableWidgetItem* celula(const QString& texto, bool valor = false)
{
    auto* c = new QTableWidgetItem(texto);
    if (valor)
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}
} // namespace

// Loading comes last, after the signals are connected and the labels exist, because showing the
// rows runs recalcular, which writes to them.
TFrmConsutarSaldoFicha::TFrmConsutarSaldoFicha(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("FrmConsutarSaldoFicha"));
    setWindowTitle(QStringLiteral("Consultar Saldo das Fichas Orçamentárias"));
    auto* raiz = new QVBoxLayout(this);

    auto* caixaFiltro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* lf = new QHBoxLayout(caixaFiltro);
    filtro_ = new QButtonGroup(this);
    const QStringList nomes{QStringLiteral("Orgão"), QStringLiteral("Ação"), QStringLiteral("Natureza da Despesa")};
    // The id of each button is what filtroAtual translates, so the order of the names is part of
    // that mapping.
    for (int i = 0; i < nomes.size(); ++i) {
        auto* r = new QRadioButton(nomes[i], caixaFiltro);
        r->setObjectName(QStringLiteral("RbFiltro%1").arg(i));
        filtro_->addButton(r, i);
        lf->addWidget(r);
    }
    // Checking by code emits no idClicked, so the length limit for this filter is set by hand just
    // below.
    filtro_->button(1)->setChecked(true);
    texto_ = new QLineEdit(caixaFiltro);
    texto_->setObjectName(QStringLiteral("EdtFiltro"));
    // Accepts digits only, and also an empty text.
    texto_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), texto_));
    texto_->setMaxLength(larguraFiltroFicha(FiltroFicha::Acao));
    lf->addWidget(texto_);
    auto* filtrar = new QPushButton(QStringLiteral("&Filtrar"), caixaFiltro);
    filtrar->setObjectName(QStringLiteral("BtnFiltrar"));
    auto* todos = new QPushButton(QStringLiteral("&Todos"), caixaFiltro);
    todos->setObjectName(QStringLiteral("BtnTodos"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), caixaFiltro);
    sair->setObjectName(QStringLiteral("BtnSair"));
    for (auto* b : {filtrar, todos, sair})
        lf->addWidget(b);
    raiz->addWidget(caixaFiltro);

    auto* caixaFicha = new QGroupBox(QStringLiteral("Ficha Orçamentária"), this);
    auto* lg = new QVBoxLayout(caixaFicha);
    // Eight text columns followed by eleven amounts, nineteen in all, in the same order in which
    // mostrarLinhas writes them.
    grade_ = tabelaConsulta({QStringLiteral("Cód. Reduzido"), QStringLiteral("Orgão"), QStringLiteral("Função"),
                             QStringLiteral("SubFunção"), QStringLiteral("Programa"), QStringLiteral("Ação"),
                             QStringLiteral("Nat. Desp."), QStringLiteral("Fonte"), QStringLiteral("Valor Orçado"),
                             QStringLiteral("Valor Empenhado"), QStringLiteral("Empenhos Anulados"),
                             QStringLiteral("Valor Pago"), QStringLiteral("Estorno de Pagamento"),
                             QStringLiteral("Crédito Suplementado"), QStringLiteral("Crédito Especial"),
                             QStringLiteral("Crédito Extra"), QStringLiteral("Crédito Anulado"),
                             QStringLiteral("Suplementação/Transf."), QStringLiteral("Anulação/Transf.")},
                            "DBGrid1", caixaFicha);
    lg->addWidget(grade_);
    raiz->addWidget(caixaFicha, 2);

    auto* baixo = new QHBoxLayout;
    auto* caixaDec = new QGroupBox(QStringLiteral("Decretos para Ficha Orçamentária"), this);
    auto* ld = new QVBoxLayout(caixaDec);
    exibirDecretos_ = new QCheckBox(QStringLiteral("Exibir Informações dos Decretos"), caixaDec);
    exibirDecretos_->setObjectName(QStringLiteral("CkDecretos"));
    ld->addWidget(exibirDecretos_);
    decretos_ = tabelaConsulta(
        {QStringLiteral("Número"), QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("Valor")}, "DBGrid2",
        caixaDec);
    ld->addWidget(decretos_);
    baixo->addWidget(caixaDec);
    auto* caixaDesc = new QGroupBox(QStringLiteral("Descrição "), this);
    auto* lv = new QFormLayout(caixaDesc);
    descricao_ = new QLabel(caixaDesc);
    descricao_->setObjectName(QStringLiteral("LbDescricao"));
    lv->addRow(descricao_);
    // Adds one captioned amount to the form and returns its label, whose text recalcular sets
    // later.
    auto figura = [&](const QString& legenda, const char* nome) {
        auto* l = new QLabel(caixaDesc);
        l->setObjectName(QString::fromLatin1(nome));
        l->setAlignment(Qt::AlignRight);
        lv->addRow(legenda, l);
        return l;
    };
    autorizada_ = figura(QStringLiteral("Despesa Autorizada"), "LbAutorizada");
    empenhada_ = figura(QStringLiteral("Despesa Empenhada "), "LbEmpenhada");
    liquidada_ = figura(QStringLiteral("Despesa Liquidada"), "LbLiquidada");
    paga_ = figura(QStringLiteral("Despesa Paga "), "LbPaga");
    aPagar_ = figura(QStringLiteral("Empenhos a Pagar  "), "LbAPagar");
    saldo_ = figura(QStringLiteral("Saldo da Ficha "), "LbSaldo");
    baixo->addWidget(caixaDesc);
    raiz->addLayout(baixo, 1);

    // Each filter has its own code width. Lowering the limit also cuts a longer text already
    // typed, so it can't exceed the width of the new filter.
    connect(filtro_, &QButtonGroup::idClicked, this,
            [this] { texto_->setMaxLength(larguraFiltroFicha(filtroAtual())); });
    connect(filtrar, &QPushButton::clicked, this, [this] { this->filtrar(); });
    connect(todos, &QPushButton::clicked, this, [this] { this->todos(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // Fires on a change of column as well as of row, so moving sideways recalculates the same
    // record.
    connect(grade_, &QTableWidget::currentCellChanged, this, [this] { recalcular(); });

    // The year is taken from the four characters after the first two, so 032030 gives 2030.
    const int ano = ctx().CompetenciaAtual.mid(2, 4).toInt();
    fichas_.carregar(BancoAno(), ano);
    mostrarLinhas();
}

// Button 1 and the case of no checked button, whose id is -1, both give the Acao filter, which is
// also the initial choice.
FiltroFicha TFrmConsutarSaldoFicha::filtroAtual() const
{
    switch (filtro_->checkedId()) {
    case 0:
        return FiltroFicha::Orgao;
    case 2:
        return FiltroFicha::Natureza;
    default:
        return FiltroFicha::Acao;
    }
}

// Narrows the rows kept in fichas_ and redraws; the text goes to the filter as typed, even when
// empty.
void TFrmConsutarSaldoFicha::filtrar()
{
    fichas_.filtrar(filtroAtual(), texto_->text());
    mostrarLinhas();
}

void TFrmConsutarSaldoFicha::todos()
{
    fichas_.todos();
    mostrarLinhas();
}

// Redraws the grid from the current rows of fichas_, keeping grid row r equal to linhas[r], then
// makes the first row current and refreshes the detail panel.
void TFrmConsutarSaldoFicha::mostrarLinhas()
{
    const auto& linhas = fichas_.linhas();
    // Changing the row count can move the current cell; without the block recalcular would run,
    // with its queries, while the grid is still being filled.
    grade_->blockSignals(true);
    grade_->setRowCount(int(linhas.size()));
    for (int r = 0; r < int(linhas.size()); ++r) {
        const LinhaFicha& l = linhas[std::size_t(r)];
        // The sequence number is padded to four digits, so 37 shows as 0037.
        const QStringList textos{QStringLiteral("%1").arg(l.SEQUENCIA, 4, 10, QLatin1Char('0')),
                                 l.ORGAO,
                                 l.FUNCAO,
                                 l.SUBFUNCAO,
                                 l.PROGRAMA,
                                 l.ACAO,
                                 l.NDESP,
                                 l.FONTE};
        for (int c = 0; c < textos.size(); ++c)
            grade_->setItem(r, c, celula(textos[c]));
        // Order matters: each amount lands under the heading at the same position among the eleven
        // amount columns.
        const Currency valores[] = {l.VL_LEIATUAL, l.VL_EMP,         l.VL_ANUEMP,      l.VL_PAG,
                                    l.VL_ESTPAG,   l.VALOR_SUP,      l.VALOR_ESP,      l.VALOR_EXT,
                                    l.VALOR_ANU,   l.VALOR_REMANDEB, l.VALOR_REMANCRED};
        // Amounts start after the texts: with eight texts, valores[0] goes to column 8 and
        // valores[10] to column 18, the last. The bound must match the array.
        for (int c = 0; c < 11; ++c)
            grade_->setItem(r, int(textos.size()) + c, celula(valores[c].format(), true));
    }
    grade_->blockSignals(false);
    if (!linhas.empty())
        grade_->setCurrentCell(0, 0);
    // Called explicitly because no signal comes when the current cell was already the first one,
    // or when there are no rows. In the other cases it repeats the work done by the signal.
    recalcular();
}

// Fills the detail panel for the current row: the descriptions, the six figures and, if asked for,
// the decrees. It queries the database at each call, so it is worth keeping the number of calls
// low.
void TFrmConsutarSaldoFicha::recalcular()
{
    const int r = grade_->currentRow();
    const auto& linhas = fichas_.linhas();
    // Emptied before any return, so decrees of the previous record never stay beside another one.
    decretos_->setRowCount(0);
    // No current row, as after a filter that matches nothing, blanks the whole panel.
    if (r < 0 || r >= int(linhas.size())) {
        for (QLabel* l : {descricao_, autorizada_, empenhada_, liquidada_, paga_, aPagar_, saldo_})
            l->clear();
        return;
    }
    const LinhaFicha& l = linhas[std::size_t(r)];
    const FigurasFicha f = figurasFicha(l);
    const DescricoesFicha d = descricoesFicha(BancoAno(), l, ctx().VersaoFonte);
    // All eight texts go in one arg call, which replaces them in a single pass; with chained calls
    // a percent sign and digit inside a description would be taken for a place marker.
    descricao_->setText(QStringLiteral("Orgão: %1 %2\nAção: %3 %4\nNat.Desp.: %5 %6\nFonte: %7 %8")
                            .arg(l.ORGAO, d.orgao, l.ACAO, d.acao, l.NDESP, d.natureza, l.FONTE, d.fonte));
    autorizada_->setText(f.autorizada.format());
    empenhada_->setText(f.empenhada.format());
    liquidada_->setText(f.liquidada.format());
    paga_->setText(f.paga.format());
    aPagar_->setText(f.aPagar.format());
    saldo_->setText(f.saldo.format());
    // The decrees are queried only if the box is checked at the time of this call.
    if (!exibirDecretos_->isChecked())
        return;
    const auto decretos = decretosDaFicha(BancoAno(), l);
    decretos_->setRowCount(int(decretos.size()));
    for (int i = 0; i < int(decretos.size()); ++i) {
        // This d hides the outer one, which holds the descriptions, for the length of the loop.
        const DecretoFicha& d = decretos[std::size_t(i)];
        decretos_->setItem(i, 0, celula(d.NUMERO));
        decretos_->setItem(i, 1, celula(d.DATA.toString(QStringLiteral("dd/MM/yyyy"))));
        decretos_->setItem(i, 2, celula(d.TIPO));
        decretos_->setItem(i, 3, celula(d.VALOR.format(), true));
    }
}

} // namespace tavrin
