/*
 * Draws a VisaoGrade as a table, with a bar that changes the view, a footer of sums and an
 * optional detail table. The view holds the conditions, grouping, order and visible columns; the
 * widgets only show them. A change is written to visao_ first and then atualizar rebuilds what
 * depends on it: the model, the group spans, the empty notice, the filter text, the footer and the
 * detail rows. Both table models read their view by reference, which is why the destructor removes
 * tables and models before the views go.
 */
#include "kit/forms/GradeAgrupada.h"

#include "core/Interaction.h"
#include "kit/forms/LarguraColunas.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

const QColor kCorGrupo{0xDD, 0xE6, 0xF0};
const QString kSemGrupo = QStringLiteral("(sem agrupamento)");

} // namespace

// The lines of a view as table rows; a group line holds its text in the first column.
class ModeloVisaoGrade : public QAbstractTableModel {
public:
    ModeloVisaoGrade(const VisaoGrade& v, QObject* pai) : QAbstractTableModel(pai), v_(v) {}
    void recarregar()
    {
        // The reset makes an attached table drop its selection, its current row and what it knew
        // of the columns. Callers that need a row selected must select it again afterwards.
        beginResetModel();
        cols_ = v_.colunasVisiveis();
        endResetModel();
    }
    // Table columns count only the visible ones, while the view numbers its whole column list.
    // With cols_ holding {0, 2}, table column 1 is the view's column 2.
    int colunaDaVisao(int coluna) const { return cols_[std::size_t(coluna)]; }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(v_.linhas().size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(cols_.size()); }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole || s >= int(cols_.size()))
            return QAbstractTableModel::headerData(s, o, role);
        return v_.colunas()[std::size_t(cols_[std::size_t(s)])].cabecalho();
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        const LinhaGrade& l = v_.linhas()[std::size_t(i.row())];
        if (l.tipo == LinhaGrade::Tipo::Grupo) {
            // Only the first cell carries text, since atualizar spans it over the whole line. A
            // folded group at level 1 reads as four spaces, "[+] " and the group's text.
            if (role == Qt::DisplayRole && i.column() == 0)
                return QString(l.nivel * 4, QLatin1Char(' ')) +
                       (v_.grupoRecolhido(l) ? QStringLiteral("[+] ") : QStringLiteral("[-] ")) + v_.textoGrupo(l);
            if (role == Qt::BackgroundRole)
                return kCorGrupo;
            if (role == Qt::FontRole) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        }
        // From here the line is a data row: origem is its row in the source, and c is the column
        // in the view's numbering.
        const int c = cols_[std::size_t(i.column())];
        if (role == Qt::DisplayRole)
            return v_.texto(l.origem, c);
        if (role == Qt::TextAlignmentRole) {
            // The alignment follows the kind of each single value, not of the column, so a cell of
            // any other kind in a numeric column goes to the left.
            const db::Value val = v_.valor(l.origem, c);
            const bool numero = val.type() == db::Value::Type::Money || val.type() == db::Value::Type::Double ||
                                val.type() == db::Value::Type::Integer;
            return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    // Not owned: the view must outlive this model.
    const VisaoGrade& v_;
    std::vector<int> cols_;
};

namespace {

// Setup shared by the main and the detail table: no editing, and one whole row selected at a time,
// as the detail follows a row and not a cell.
QTableView* novaTabela(QWidget* pai, const char* nome)
{
    auto* t = new QTableView(pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setDefaultSectionSize(20);
    t->verticalHeader()->hide();
    return t;
}

} // namespace

// The order matters. montarBarra adds to the layout and fills its lists from visao_, so both must
// exist before it, and atualizar comes last because it touches the table, the notice, the footer
// and the filter label.
GradeAgrupada::GradeAgrupada(std::vector<ColunaVisao> colunas, QWidget* parent)
    : QWidget(parent), visao_(std::move(colunas))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    montarBarra();

    tabela_ = novaTabela(this, "tabela");
    modelo_ = new ModeloVisaoGrade(visao_, this);
    tabela_->setModel(modelo_);
    // Each column as wide as its title and contents (capped), again after
    // each reload and when shown: a large year's grid opens as readable as
    // a small one's (Qt reads a sample of the rows for the widths).
    ajustarColunasAoConteudo(tabela_);
    tabela_->horizontalHeader()->setSectionsClickable(true);
    // The clicked section is a visible position, so it is translated to the view's column before
    // its field is taken.
    connect(tabela_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (s < modelo_->columnCount())
            ordenarPor(visao_.colunas()[std::size_t(modelo_->colunaDaVisao(s))].campo);
    });
    connect(tabela_, &QTableView::clicked, this, [this](const QModelIndex& i) { linhaClicada(i.row()); });
    layout->addWidget(tabela_, 3);

    // The notice is a child of the viewport with a layout of its own, so it stays centred over the
    // empty rows when the table is resized.
    semDados_ = new QLabel(kTextoSemDados, tabela_->viewport());
    semDados_->setObjectName(QStringLiteral("lbSemDados"));
    semDados_->setAlignment(Qt::AlignCenter);
    auto* sobre = new QVBoxLayout(tabela_->viewport());
    sobre->addWidget(semDados_);

    // The footer is a separate table of one row, without headers or scroll bars. It lines up with
    // the main table only because the two connections below copy each column width and the
    // horizontal scroll position to it.
    rodape_ = new QTableWidget(1, 0, this);
    rodape_->setObjectName(QStringLiteral("rodape"));
    rodape_->horizontalHeader()->hide();
    rodape_->verticalHeader()->hide();
    rodape_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rodape_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rodape_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rodape_->verticalHeader()->setDefaultSectionSize(22);
    rodape_->setFixedHeight(26);
    connect(tabela_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { ajustarRodape(); });
    connect(tabela_->horizontalScrollBar(), &QScrollBar::valueChanged, rodape_->horizontalScrollBar(),
            &QScrollBar::setValue);
    layout->addWidget(rodape_);
    atualizar();
}

GradeAgrupada::~GradeAgrupada()
{
    // The tables and their models read the views held here, which are gone before
    // QWidget frees the children.
    delete tabela_;
    // The detail pointers are null when setDetalhe was never called, and deleting null does
    // nothing. A child deleted here leaves its parent's list, so QWidget does not free it again.
    delete detalhe_;
    delete modelo_;
    delete modeloDetalhe_;
}

void GradeAgrupada::montarBarra()
{
    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Filtro:"), this));
    colunaFiltro_ = new QComboBox(this);
    colunaFiltro_->setObjectName(QStringLiteral("cbColunaFiltro"));
    operadorFiltro_ = new QComboBox(this);
    operadorFiltro_->setObjectName(QStringLiteral("cbOperadorFiltro"));
    // The position in this list is cast straight to OperadorGrade when the filter is applied, so
    // kOperadoresGrade must keep the order of the enum.
    operadorFiltro_->addItems(kOperadoresGrade);
    valorFiltro_ = new QLineEdit(this);
    valorFiltro_->setObjectName(QStringLiteral("edValorFiltro"));
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar"), this);
    filtrar->setObjectName(QStringLiteral("btFiltrar"));
    auto* limpar = new QPushButton(QStringLiteral("Limpar Filtro"), this);
    limpar->setObjectName(QStringLiteral("btLimparFiltro"));
    agrupar1_ = new QComboBox(this);
    agrupar1_->setObjectName(QStringLiteral("cbAgrupar1"));
    agrupar2_ = new QComboBox(this);
    agrupar2_->setObjectName(QStringLiteral("cbAgrupar2"));
    // This first entry carries no field, which is how aplicarAgrupamento recognises a level that
    // is not used.
    agrupar1_->addItem(kSemGrupo);
    agrupar2_->addItem(kSemGrupo);
    colunasBotao_ = new QToolButton(this);
    colunasBotao_->setObjectName(QStringLiteral("btColunas"));
    colunasBotao_->setText(QStringLiteral("Colunas"));
    colunasBotao_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(colunasBotao_);
    for (const ColunaVisao& c : visao_.colunas()) {
        colunaFiltro_->addItem(c.cabecalho(), c.campo);
        agrupar1_->addItem(c.cabecalho(), c.campo);
        agrupar2_->addItem(c.cabecalho(), c.campo);
        QAction* a = menu->addAction(c.cabecalho());
        a->setCheckable(true);
        // Checked before the connection is made, because toggled would call mostrarColuna, and
        // through it atualizar, while modelo_ is still null.
        a->setChecked(true);
        a->setData(c.campo);
        connect(a, &QAction::toggled, this, [this, a](bool on) { mostrarColuna(a->data().toString(), on); });
    }
    colunasBotao_->setMenu(menu);
    barra->addWidget(colunaFiltro_);
    barra->addWidget(operadorFiltro_);
    barra->addWidget(valorFiltro_, 1);
    barra->addWidget(filtrar);
    barra->addWidget(limpar);
    barra->addWidget(new QLabel(QStringLiteral("Agrupar por:"), this));
    barra->addWidget(agrupar1_);
    barra->addWidget(agrupar2_);
    barra->addWidget(colunasBotao_);
    // The cast relies on the constructor having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(barra);
    filtro_ = new QLabel(this);
    filtro_->setObjectName(QStringLiteral("lbFiltro"));
    static_cast<QVBoxLayout*>(layout())->addWidget(filtro_);

    connect(filtrar, &QPushButton::clicked, this, [this] {
        const QString campo = colunaFiltro_->currentData().toString();
        if (campo.isEmpty())
            return;
        // The typed value is cleared only when the condition is accepted; a refused one stays in
        // the edit to be corrected.
        if (adicionarCondicao({campo, OperadorGrade(operadorFiltro_->currentIndex()), valorFiltro_->text()}))
            valorFiltro_->clear();
    });
    connect(limpar, &QPushButton::clicked, this, [this] { limparFiltro(); });
    const auto agrupou = [this](int) { aplicarAgrupamento(); };
    // Connected after the lists are filled: adding the first entry to an empty combo box already
    // changes its index, and aplicarAgrupamento would then run before the table and its model
    // exist.
    connect(agrupar1_, &QComboBox::currentIndexChanged, this, agrupou);
    connect(agrupar2_, &QComboBox::currentIndexChanged, this, agrupou);
}

void GradeAgrupada::setLinhas(std::shared_ptr<const report::RowSource> linhas)
{
    visao_.setLinhas(std::move(linhas));
    atualizar();
}

void GradeAgrupada::setRestricao(std::function<bool(const report::Row&)> restricao)
{
    visao_.setRestricao(std::move(restricao));
    atualizar();
}

void GradeAgrupada::setDetalhe(std::vector<ColunaVisao> colunas, std::shared_ptr<const report::RowSource> linhas,
                               const QString& chaveMestre, const QString& chaveDetalhe)
{
    // Kept for atualizarDetalhe, which looks up the first name in the main source and the second
    // in each detail row.
    chaveMestre_ = chaveMestre;
    chaveDetalhe_ = chaveDetalhe;
    visaoDetalhe_ = std::make_unique<VisaoGrade>(std::move(colunas));
    visaoDetalhe_->setLinhas(std::move(linhas));
    if (!detalhe_) {
        detalhe_ = novaTabela(this, "cxGrid1DBTableView2");
        modeloDetalhe_ = new ModeloVisaoGrade(*visaoDetalhe_, this);
        detalhe_->setModel(modeloDetalhe_);
        static_cast<QVBoxLayout*>(layout())->addWidget(detalhe_, 1);
    }
    atualizarDetalhe();
}

// The kind of a column is that of its first value that is not null: nulls in rows 0 and 1 and a
// Money in row 2 give Money. Without a source, or with nothing but nulls, it counts as Text.
db::Value::Type GradeAgrupada::tipoDaColuna(const QString& campo) const
{
    const report::RowSource* f = visao_.fonte();
    if (!f)
        return db::Value::Type::Text;
    const int c = f->columnIndex(campo);
    for (int r = 0; r < f->rowCount(); ++r) {
        const db::Value v = f->value(r, c);
        if (!v.isNull())
            return v.type();
    }
    return db::Value::Type::Text;
}

bool GradeAgrupada::adicionarCondicao(const CondicaoGrade& c)
{
    // These two operators work on the text of the cell, so their value need not read as the
    // column's kind. For the others, a value that lerValorGrade cannot read is refused before the
    // view is touched.
    const bool comparaTexto = c.operador == OperadorGrade::Contem || c.operador == OperadorGrade::ComecaCom;
    if (!comparaTexto && !lerValorGrade(c.valor, tipoDaColuna(c.coluna))) {
        // The column as its header names it.
        const int i = visao_.indiceColuna(c.coluna);
        const QString coluna = i < 0 ? c.coluna : visao_.colunas()[std::size_t(i)].cabecalho();
        ui().warning(kMsgValorFiltroInvalido.arg(coluna, c.valor), kCaptionSistema);
        return false;
    }
    visao_.adicionarCondicao(c);
    atualizar();
    // Emitted after the refresh, so a listener finds the grid already showing the new conditions.
    emit filtroAlterado();
    return true;
}

void GradeAgrupada::limparFiltro()
{
    visao_.limparCondicoes();
    atualizar();
    emit filtroAlterado();
}

void GradeAgrupada::agrupar(const QStringList& campos)
{
    // With signals blocked, the two index changes do not regroup one by one; the single call at
    // the end does it once. A field that is missing or not found gives -1 from findData, and max
    // turns that into entry 0, no grouping.
    const QSignalBlocker b1(agrupar1_), b2(agrupar2_);
    agrupar1_->setCurrentIndex(std::max(0, agrupar1_->findData(campos.value(0))));
    agrupar2_->setCurrentIndex(std::max(0, agrupar2_->findData(campos.value(1))));
    aplicarAgrupamento();
}

void GradeAgrupada::aplicarAgrupamento()
{
    QStringList campos;
    // An unused level is left out instead of passed on empty, so a field chosen only in the second
    // list becomes the first level.
    for (QComboBox* c : {agrupar1_, agrupar2_})
        if (!c->currentData().toString().isEmpty())
            campos << c->currentData().toString();
    visao_.setAgrupamento(campos);
    atualizar();
}

void GradeAgrupada::ordenarPor(const QString& campo)
{
    // Ascending for a column that is not the current order, or when the current order is
    // descending. Repeated clicks on one title therefore go ascending, descending, ascending.
    const bool crescente = visao_.colunaOrdem() != campo || !visao_.ordemCrescente();
    visao_.ordenar(campo, crescente);
    atualizar();
}

void GradeAgrupada::mostrarColuna(const QString& campo, bool visivel)
{
    visao_.setColunaVisivel(campo, visivel);
    atualizar();
}

void GradeAgrupada::linhaClicada(int linha)
{
    const auto& ls = visao_.linhas();
    if (linha < 0 || linha >= int(ls.size()))
        return;
    if (ls[std::size_t(linha)].tipo == LinhaGrade::Tipo::Grupo) {
        visao_.alternarGrupo(linha);
        atualizar();
        // The reset in atualizar cleared the selection, so the group line is selected again, held
        // within the rows that remain. The detail was already emptied during that refresh, when no
        // row was current, and a group line has no detail to show.
        tabela_->selectRow(std::min(linha, modelo_->rowCount() - 1));
        return;
    }
    atualizarDetalhe();
}

void GradeAgrupada::irParaLinha(int linha)
{
    tabela_->selectRow(linha);
    tabela_->setCurrentIndex(modelo_->index(linha, 0));
    // Moving by code does not emit clicked, so the detail has to be refreshed here.
    atualizarDetalhe();
}

void GradeAgrupada::atualizar()
{
    // Must come first: the column count used for the spans below is that of the reloaded model.
    modelo_->recarregar();
    // Spans are tied to row numbers, and after a fold, filter or sort those numbers belong to
    // other lines.
    tabela_->clearSpans();
    const auto& ls = visao_.linhas();
    const int colunas = modelo_->columnCount();
    for (std::size_t i = 0; i < ls.size(); ++i)
        if (ls[i].tipo == LinhaGrade::Tipo::Grupo && colunas > 1)
            tabela_->setSpan(int(i), 0, 1, colunas);
    semDados_->setVisible(ls.empty());
    QStringList textos;
    for (const CondicaoGrade& c : visao_.condicoes())
        textos << c.descricao();
    filtro_->setText(textos.join(QStringLiteral("  e  ")));
    atualizarRodape();
    atualizarDetalhe();
}

void GradeAgrupada::atualizarRodape()
{
    const std::vector<int> cols = visao_.colunasVisiveis();
    rodape_->setColumnCount(int(cols.size()));
    // Footer column c stands under table column c because both follow colunasVisiveis. Columns
    // that are not summed get an empty cell, and setItem takes ownership of the item and frees the
    // one it replaces.
    for (std::size_t c = 0; c < cols.size(); ++c) {
        const ColunaVisao& col = visao_.colunas()[std::size_t(cols[c])];
        auto* item = new QTableWidgetItem(col.somada ? visao_.total(col.campo).format(u"#,##0.00") : QString());
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        rodape_->setItem(0, int(c), item);
    }
    ajustarRodape();
}

void GradeAgrupada::ajustarRodape()
{
    // Runs after each rebuild of the footer and whenever a section of the main header is resized.
    for (int c = 0; c < rodape_->columnCount(); ++c)
        rodape_->setColumnWidth(c, tabela_->columnWidth(c));
}

void GradeAgrupada::atualizarDetalhe()
{
    if (!visaoDetalhe_)
        return;
    const QModelIndex atual = tabela_->currentIndex();
    const auto& ls = visao_.linhas();
    // The key stays unset when there is no current row, when the current line is a group, or when
    // there is no source.
    db::Value chave;
    bool temChave = false;
    if (atual.isValid() && atual.row() < int(ls.size()) &&
        ls[std::size_t(atual.row())].tipo == LinhaGrade::Tipo::Dado && visao_.fonte()) {
        chave = visao_.fonte()->value(ls[std::size_t(atual.row())].origem, visao_.fonte()->columnIndex(chaveMestre_));
        temChave = !chave.isNull();
    }
    const QString campo = chaveDetalhe_;
    // The view keeps this function and runs it later, so it captures copies and not references to
    // locals. Without a key it rejects each row, which also stops a null master key from matching
    // detail rows whose key is null.
    visaoDetalhe_->setRestricao([temChave, chave, campo](const report::Row& r) {
        return temChave && db::Value::compare(r[campo], chave) == 0;
    });
    // The restriction changed which rows the view holds, so the model is reset before the widths
    // are measured.
    modeloDetalhe_->recarregar();
    ajustarColunas(detalhe_);
}

} // namespace tavrin
