/*
 * Shows what was committed and paid for one service type in a date interval. Types are loaded into
 * a grid whose rows mirror tipos_; selecionar copies the current one to escolhido_, runs the query
 * and fills both tables and the totals. Only then is the statement button enabled, because
 * imprimir works from escolhido_. Filtering the type list or locating a code moves the current row
 * but leaves the displayed results alone until the next selection.
 */
#include "treasury/forms/TFrmConsultarEmpenhoPorTipoServico.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/TabelaConsulta.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {
// Writes one row from the first column on. The row must already exist, so callers set the row
// count first. The table owns the items and deletes those they replace, which lets the same rows
// be filled again.
void linha(QTableWidget* t, int r, const QStringList& textos)
{
    for (int c = 0; c < textos.size(); ++c)
        t->setItem(r, c, new QTableWidgetItem(textos[c]));
}
// An invalid date gives an empty text, so its cell stays blank.
QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

// Builds the window and lists the service types; commitments and payments stay empty until the
// user selects a type.
TFrmConsultarEmpenhoPorTipoServico::TFrmConsultarEmpenhoPorTipoServico(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("FrmConsultarEmpenhoPorTipoServico"));
    setWindowTitle(QStringLiteral("Consultar Empenhos por Tipo de Serviço"));
    // A default that callers may replace, since imprimir reads the member only when it prints.
    emitir = [this](const report::Preparer& p) { report::showPreview(p, windowTitle(), this); };
    auto* raiz = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    auto* caixaTipos = new QGroupBox(QStringLiteral("Tipo de Serviço"), this);
    auto* lt = new QVBoxLayout(caixaTipos);
    gradeTipos_ = tabelaConsulta({QStringLiteral("Código"), QStringLiteral("Descrição")}, "DBGrid1", caixaTipos);
    lt->addWidget(gradeTipos_);
    topo->addWidget(caixaTipos, 2);
    auto* consulta = new QGroupBox(QStringLiteral(" Consulta "), this);
    auto* lc = new QFormLayout(consulta);
    auto* linhaCodigo = new QHBoxLayout;
    codigo_ = new QLineEdit(consulta);
    codigo_->setObjectName(QStringLiteral("EdtCodigo"));
    codigo_->setMaxLength(9);
    auto* buscar = new QPushButton(QStringLiteral("..."), consulta);
    buscar->setObjectName(QStringLiteral("BtnBuscarCodigo"));
    linhaCodigo->addWidget(codigo_);
    linhaCodigo->addWidget(buscar);
    lc->addRow(QStringLiteral("Por Código"), linhaCodigo);
    descricaoBusca_ = new QLineEdit(consulta);
    descricaoBusca_->setObjectName(QStringLiteral("EdtDescricao"));
    descricaoBusca_->setMaxLength(50);
    lc->addRow(QStringLiteral("Por Descrição"), descricaoBusca_);
    auto* todos = new QPushButton(QStringLiteral("Todos"), consulta);
    todos->setObjectName(QStringLiteral("BtnTodos"));
    lc->addRow(todos);
    // The year is the four characters after the first two: 032030 gives 2030, and the interval
    // opens as that whole year, from the first of January to the last day of December.
    const int ano = ctx().CompetenciaAtual.mid(2, 4).toInt();
    inicio_ = new QDateEdit(QDate(ano, 1, 1), consulta);
    inicio_->setObjectName(QStringLiteral("DtInicio"));
    fim_ = new QDateEdit(QDate(ano, 12, 31), consulta);
    fim_->setObjectName(QStringLiteral("DtFim"));
    for (QDateEdit* d : {inicio_, fim_}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    auto* intervalo = new QHBoxLayout;
    intervalo->addWidget(inicio_);
    intervalo->addWidget(new QLabel(QStringLiteral("até"), consulta));
    intervalo->addWidget(fim_);
    lc->addRow(QStringLiteral("Intervalo de Data:"), intervalo);
    auto* selecionar = new QPushButton(QStringLiteral("Selecionar"), consulta);
    selecionar->setObjectName(QStringLiteral("BtnSelecionar"));
    lc->addRow(selecionar);
    topo->addWidget(consulta, 1);
    raiz->addLayout(topo);

    auto* escolhido = new QFormLayout;
    // Read-only echo of the chosen type, kept apart from the grid's current row because that row
    // may move after the selection.
    tipoCodigo_ = new QLineEdit(this);
    tipoCodigo_->setReadOnly(true);
    tipoDescricao_ = new QLineEdit(this);
    tipoDescricao_->setObjectName(QStringLiteral("EdtTipoDescricao"));
    tipoDescricao_->setReadOnly(true);
    auto* linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(tipoCodigo_);
    linhaTipo->addWidget(tipoDescricao_, 3);
    escolhido->addRow(QStringLiteral("Tipo de Serviço"), linhaTipo);
    raiz->addLayout(escolhido);

    auto* caixaEmp = new QGroupBox(QStringLiteral("Despesas Empenhadas"), this);
    auto* le = new QVBoxLayout(caixaEmp);
    // Headings are matched by position with the texts built in selecionar, so a column added or
    // moved here must be changed there too; the same holds for the payments table.
    empenhos_ = tabelaConsulta({QStringLiteral("Número"), QStringLiteral("Data"), QStringLiteral("Orgão"),
                                QStringLiteral("Ação"), QStringLiteral("Nat. Desp."), QStringLiteral("Fonte"),
                                QStringLiteral("Histórico"), QStringLiteral("Valor do Empenho R$"),
                                QStringLiteral("Valor do Estornado R$")},
                               "DBGrid2", caixaEmp);
    le->addWidget(empenhos_);
    raiz->addWidget(caixaEmp, 1);
    auto* caixaPag = new QGroupBox(QStringLiteral("Despesas Pagas "), this);
    auto* lp = new QVBoxLayout(caixaPag);
    pagamentos_ =
        tabelaConsulta({QStringLiteral("Controle"), QStringLiteral("Conta Banco"), QStringLiteral("Contra Part."),
                        QStringLiteral("Fonte"), QStringLiteral("Nº Empenho"), QStringLiteral("Valor Empenho R$"),
                        QStringLiteral("Valor  -  R$"), QStringLiteral("Parcela"), QStringLiteral("Cheque"),
                        QStringLiteral("Data "), QStringLiteral("Tipo Lançamento")},
                       "DBGrid3", caixaPag);
    lp->addWidget(pagamentos_);
    raiz->addWidget(caixaPag, 1);

    auto* rodape = new QHBoxLayout;
    auto* total = new QGroupBox(QStringLiteral("Total "), this);
    auto* ltot = new QFormLayout(total);
    // Captures the local layout by reference, which is fine because it is called only while the
    // constructor runs.
    auto rotulo = [&](const QString& legenda, const char* nome) {
        auto* l = new QLabel(total);
        l->setObjectName(QString::fromLatin1(nome));
        ltot->addRow(legenda, l);
        return l;
    };
    totalEmpenhado_ = rotulo(QStringLiteral("Total Empenhado R$"), "LbTotalEmpenhado");
    totalPago_ = rotulo(QStringLiteral("Total Pago R$"), "LbTotalPago");
    aPagar_ = rotulo(QStringLiteral("Valor a Pagar R$"), "LbValorAPagar");
    rodape->addWidget(total);
    extrato_ = new QPushButton(QStringLiteral("&Extrato por Tipo de Serviço"), this);
    extrato_->setObjectName(QStringLiteral("BtnExtrato"));
    // Stays off until selecionar has filled escolhido_, so the button can't print an unset type.
    extrato_->setEnabled(false);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("BtnSair"));
    rodape->addWidget(extrato_);
    rodape->addWidget(sair);
    raiz->addLayout(rodape);

    connect(buscar, &QPushButton::clicked, this, [this] { porCodigo(); });
    // Queries again at each change of the text and replaces the whole type list.
    connect(descricaoBusca_, &QLineEdit::textChanged, this,
            [this](const QString& t) { mostrarTipos(tiposServico(BancoAno(), t)); });
    connect(todos, &QPushButton::clicked, this, [this] { mostrarTipos(tiposServico(BancoAno())); });
    connect(selecionar, &QPushButton::clicked, this, [this] { this->selecionar(); });
    connect(extrato_, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    mostrarTipos(tiposServico(BancoAno()));
}

// Replaces the list and its grid together, keeping the rule that grid row r is tipos_[r].
// porCodigo and selecionar depend on it, so the grid must not be sorted or filled in any other
// way.
void TFrmConsultarEmpenhoPorTipoServico::mostrarTipos(const std::vector<TipoServico>& tipos)
{
    tipos_ = tipos;
    gradeTipos_->setRowCount(int(tipos_.size()));
    for (int r = 0; r < int(tipos_.size()); ++r)
        linha(gradeTipos_, r, {QString::number(tipos_[std::size_t(r)].CODIGO), tipos_[std::size_t(r)].DESCRICAO});
    // Makes the first type current so that Selecionar has a target. With no types there is no row
    // to point at, and selecionar returns early.
    if (!tipos_.empty())
        gradeTipos_->setCurrentCell(0, 0);
}

// Looks the code up in the list already loaded, not in the database, and moves the current row to
// the first match. It doesn't run the selection.
void TFrmConsultarEmpenhoPorTipoServico::porCodigo()
{
    bool numero = false;
    const int codigo = codigo_->text().trimmed().toInt(&numero);
    // Text that isn't a whole number leaves numero false, so the loop is skipped and the user gets
    // the same warning as for an unknown code.
    for (int r = 0; numero && r < int(tipos_.size()); ++r)
        if (tipos_[std::size_t(r)].CODIGO == codigo) {
            gradeTipos_->setCurrentCell(r, 0);
            return;
        }
    ui().warning(kMsgCodigoNaoLocalizadoTipo, kCaptionSistema);
}

// Takes the grid's current row as the chosen type and refreshes everything that depends on it: the
// echo fields, both tables, the totals and the statement button.
void TFrmConsultarEmpenhoPorTipoServico::selecionar()
{
    const int r = gradeTipos_->currentRow();
    // The current row is -1 when the grid has none; leaving here keeps the previous selection and
    // its results.
    if (r < 0 || r >= int(tipos_.size()))
        return;
    // Kept as a copy, so a later filter that replaces tipos_ doesn't alter what imprimir will
    // print.
    escolhido_ = tipos_[std::size_t(r)];
    tipoCodigo_->setText(QString::number(escolhido_.CODIGO));
    tipoDescricao_->setText(escolhido_.DESCRICAO);
    extrato_->setEnabled(true);
    const ConsultaTipoServico c = consultarTipoServico(BancoAno(), escolhido_.CODIGO, inicio_->date(), fim_->date());
    // Set before filling, because linha needs existing rows; it also drops the surplus rows of a
    // longer earlier result, and an empty result clears the table.
    empenhos_->setRowCount(int(c.empenhos.size()));
    for (int i = 0; i < int(c.empenhos.size()); ++i) {
        const EmpenhoTipoServico& e = c.empenhos[std::size_t(i)];
        // Nine texts in heading order. The commitment number is padded to seven digits, so 123
        // shows as 0000123.
        linha(empenhos_, i,
              {QStringLiteral("%1").arg(e.NEMP, 7, 10, QLatin1Char('0')), textoData(e.DATA), e.ORGAO, e.ACAO, e.NDESP,
               e.FONTE, e.HISTORICO, e.VALOR.format(), e.VL_ESTORNO.format()});
    }
    pagamentos_->setRowCount(int(c.pagamentos.size()));
    for (int i = 0; i < int(c.pagamentos.size()); ++i) {
        const PagamentoTipoServico& p = c.pagamentos[std::size_t(i)];
        // Eleven texts, again in heading order; the commitment number is padded as in the table
        // above so that the two can be matched by eye.
        linha(pagamentos_, i,
              {QString::number(p.CODIGO), QString::number(p.CODCONTA), QString::number(p.CHAVE), p.TPPAGO,
               QStringLiteral("%1").arg(p.NEMP, 7, 10, QLatin1Char('0')), p.VL_EMP.format(), p.VALOR.format(),
               QString::number(p.PARCELA), p.CHEQUE, textoData(p.DATAMOV), QString::number(p.TPLANCAMENTO)});
    }
    // The totals come ready from the query result and are not summed from the rows shown.
    totalEmpenhado_->setText(c.totalEmpenhado.format());
    totalPago_->setText(c.totalPago.format());
    aPagar_->setText(c.valorAPagar.format());
}

// Prints the type chosen last, with the interval read from the date fields at this moment. The
// window is hidden during the print and brought back to the front afterwards.
void TFrmConsultarEmpenhoPorTipoServico::imprimir()
{
    hide();
    imprimirExtratoTipoServico(BancoAno(), escolhido_, inicio_->date(), fim_->date(), emitir);
    show();
    raise();
}

} // namespace tavrin
