/*
 * Loads revenue and expense rows from the year database, lists them in two grids and draws them as
 * one chart. The constructor builds the widgets, runs the first query and calls mostrar(), so the
 * window already has its data when it is shown. dados_ is the state everything else reads:
 * receitaEDespesa() and porCodigo() replace it and call mostrar() again, and imprimir() rebuilds
 * the chart from it. The print therefore matches the last load, not a code typed into a field and
 * not yet searched.
 */
#include "reports/forms/TGraficoEvolucaoReceitaDespesa.h"

#include "core/Contexto.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/TabelaConsulta.h"
#include "report/forms/ChartView.h"
#include "report/forms/ReportOutput.h"
#include "reports/graficos/TQrEmi_GraficoReceitaDespesa.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmEspera.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Rebuilds the grid's rows from one row source; a null source leaves an empty grid. Cell c of a
// row comes from colunas[c], so the list has to follow the order of the headers given to
// tabelaConsulta in the constructor.
void preencher(QTableWidget* t, const report::RowSource* linhas, const QStringList& colunas)
{
    t->setRowCount(linhas ? linhas->rowCount() : 0);
    if (!linhas)
        return;
    for (int r = 0; r < linhas->rowCount(); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            // Columns are looked up by name, so their order in the query does not matter.
            const db::Value v = linhas->value(r, linhas->columnIndex(colunas[c]));
            auto* item = new QTableWidgetItem(report::formatValue(v).trimmed());
            if (v.type() == db::Value::Type::Money)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // loads do not pile up.
            t->setItem(r, c, item);
        }
    t->resizeColumnsToContents();
}

// The grids' columns, in order, and the row columns they show.
const QStringList kColunasReceita = {"MMAA", "CODRECEITA", "DESCR", "VL_RECEITA", "VL_CANCELADO", "VL_RETIFICADORA"};
const QStringList kColunasDespesa = {"MMAA",        "NDESP",          "DESCR", "VL_EMP", "VL_CANCELADO_EMP",
                                     "VL_PGTO_EMP", "VL_EST_PGTO_EMP"};

} // namespace

TGraficoEvolucaoReceitaDespesa::TGraficoEvolucaoReceitaDespesa(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TGraficoEvolucaoReceitaDespesa"));
    setWindowTitle(kLegendaJanelaGrafico);
    resize(1003, 533);
    enviar = [this](report::Report& r) { report::emitir(r, codigoDestino(Destino::Previa), {}, 1, this); };

    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    todos_ = new QRadioButton(QStringLiteral("Receita e Despesa"), this);
    todos_->setObjectName(QStringLiteral("rbReceitaDespesa"));
    todos_->setChecked(true);
    auto* porCodigo = new QRadioButton(QStringLiteral("Código Despesa/Receita"), this);
    porCodigo->setObjectName(QStringLiteral("rbCodigo"));
    codigo_ = new EditCodigo(10, this);
    codigo_->setObjectName(QStringLiteral("edCodigo"));
    auto* buscaCodigo = new QPushButton(QStringLiteral("Pesquisar"), this);
    buscaCodigo->setObjectName(QStringLiteral("btCodigo"));
    auto* porGrupo = new QRadioButton(QStringLiteral("Código Origem/Nat. Despesa"), this);
    porGrupo->setObjectName(QStringLiteral("rbGrupo"));
    grupo_ = new EditCodigo(2, this);
    grupo_->setObjectName(QStringLiteral("edGrupo"));
    auto* buscaGrupo = new QPushButton(QStringLiteral("Pesquisar "), this);
    buscaGrupo->setObjectName(QStringLiteral("btGrupo"));
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btImprimir"));
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("btSair"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{todos_, porCodigo, codigo_, buscaCodigo, porGrupo, grupo_, buscaGrupo})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(imprimir);
    barra->addWidget(sair);
    layout->addLayout(barra);

    auto* grades = new QHBoxLayout;
    receitas_ = tabelaConsulta({QStringLiteral("Mês Ano"), QStringLiteral("Código Receita"),
                                QStringLiteral("Descrição "), QStringLiteral("Valor Arrecadado"),
                                QStringLiteral("Valor Cancelado"), QStringLiteral("Receita Retificadora")},
                               "grdReceitas", this);
    despesas_ =
        tabelaConsulta({QStringLiteral("Mês Ano"), QStringLiteral("Código Despesa"), QStringLiteral("Descrição "),
                        QStringLiteral("Valor Empenhado"), QStringLiteral("Valor Anulado Empenho"),
                        QStringLiteral("Valor Pago"), QStringLiteral("Valor Estornado Pagamento")},
                       "grdDespesas", this);
    grades->addWidget(receitas_);
    grades->addWidget(despesas_);
    layout->addLayout(grades, 1);
    grafico_ = new report::ChartWidget({}, this);
    grafico_->setObjectName(QStringLiteral("DBChart1"));
    layout->addWidget(grafico_, 2);

    connect(todos_, &QRadioButton::clicked, this, &TGraficoEvolucaoReceitaDespesa::receitaEDespesa);
    connect(buscaCodigo, &QPushButton::clicked, this, &TGraficoEvolucaoReceitaDespesa::pesquisarCodigo);
    connect(buscaGrupo, &QPushButton::clicked, this, &TGraficoEvolucaoReceitaDespesa::pesquisarGrupo);
    connect(imprimir, &QPushButton::clicked, this, &TGraficoEvolucaoReceitaDespesa::imprimir);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    // The load comes after the widgets because mostrar() writes to the grids and the chart. The
    // wait is switched off on both paths, in the catch before the exception goes on to the caller.
    const auto espera = CallbackEspera(this);
    espera(true);
    try {
        dados_ = graficoReceitaDespesa(BancoAno(), contexto());
    } catch (...) {
        espera(false);
        throw;
    }
    espera(false);
    mostrar();
}

ContextoGrafico TGraficoEvolucaoReceitaDespesa::contexto() const
{
    return {ctx().CompetenciaAtual, ctx().VersaoReceita, ctx().GruposTrabalhoOperador};
}

void TGraficoEvolucaoReceitaDespesa::mostrar()
{
    preencher(receitas_, dados_.receitas.get(), kColunasReceita);
    preencher(despesas_, dados_.despesas.get(), kColunasDespesa);
    grafico_->setSpec(especificacaoReceitaDespesa(dados_));
}

void TGraficoEvolucaoReceitaDespesa::receitaEDespesa()
{
    const auto espera = CallbackEspera(this);
    espera(true);
    try {
        dados_ = graficoReceitaDespesa(BancoAno(), contexto(), kTituloComparativoMensal);
    } catch (...) {
        espera(false);
        throw;
    }
    espera(false);
    // Needed when this runs other than by a click on the button; setChecked does not emit clicked,
    // so the method is not entered again.
    todos_->setChecked(true);
    mostrar();
}

// Loads the rows of one code for both search buttons, which differ only in the field they pass.
// The previous dados_ goes into the call and is replaced by its result; if the call throws, the
// field and the grids stay as they were.
void TGraficoEvolucaoReceitaDespesa::porCodigo(EditCodigo* campo)
{
    const QString codigo = campo->text().trimmed();
    if (codigo.isEmpty())
        return;
    dados_ = graficoPorCodigo(BancoAno(), contexto(), codigo, dados_);
    campo->clear();
    // A checked auto-exclusive radio button cannot be unchecked by setChecked(false) alone, so
    // exclusivity is lifted for a moment and then restored. Without this the whole-budget option
    // would still look selected while one code is displayed.
    todos_->setAutoExclusive(false);
    todos_->setChecked(false);
    todos_->setAutoExclusive(true);
    mostrar();
}

void TGraficoEvolucaoReceitaDespesa::pesquisarCodigo()
{
    porCodigo(codigo_);
}

void TGraficoEvolucaoReceitaDespesa::pesquisarGrupo()
{
    porCodigo(grupo_);
}

void TGraficoEvolucaoReceitaDespesa::imprimir()
{
    const report::ChartSpec grafico = especificacaoReceitaDespesa(dados_);
    // The chart is rendered anew at the size the report asks for, not copied from the widget, so
    // the window's size does not affect the print.
    TQrEmi_GraficoReceitaDespesa rel(report::renderChart(grafico, TQrEmi_GraficoReceitaDespesa::tamanhoImagem()));
    rel.frame.dados.tituloRelatorio = dados_.titulo;
    rel.frame.dados.subtituloRelatorio = subtituloGrafico(ctx().CompetenciaAtual);
    // rel is a local, so enviar has to be finished with it before it returns.
    enviar(rel);
}

} // namespace tavrin
