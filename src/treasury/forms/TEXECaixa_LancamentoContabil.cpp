/*
 * Window for manual accounting entries, each with a debit account, a credit account and one
 * amount. configuracaoLancamento describes the list before the base window is built; the
 * constructor then adds the form fields and loads the list. entrada() reads the form into an entry
 * and carregarEntrada fills it from a list row, so the two must code the fields the same way.
 * Saving passes through gravarEntrada: access level, rules, confirmation, write.
 */
#include "treasury/forms/TEXECaixa_LancamentoContabil.h"

#include "core/Mensagens.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/Mascaras.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "treasury/TQrEmi_ConferenciaLancamentoCaixa.h"
#include "treasury/forms/DetalheFonte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

namespace tavrin {

namespace {

// Takes the year by position, four characters from index 2, so "032024" gives 2024. The detail
// combo is filled, read and selected with this same year, because entrada() looks the detail up by
// its index.
int exercicioLancamento()
{
    return ctx().CompetenciaAtual.mid(2, 4).toInt();
}

ConfiguracaoJanelaCaixa configuracaoLancamento()
{
    ConfiguracaoJanelaCaixa c;
    c.titulo = QStringLiteral("Lançamentos Contábeis");
    c.legendaLista = QStringLiteral("Financeiro");
    c.legendaEntrada = QStringLiteral("Lançamentos Contábeis");
    // The code filter stands for the credit account here and the account filter for the debit one;
    // consultaLista makes the same pairing.
    c.rotuloCodigo = QStringLiteral("Conta Crédito");
    c.rotuloConta = QStringLiteral("Conta Débito");
    c.codigoSubstituiConta = true;
    // consultaLista recognises this clause by the word tplancamento. If the column is renamed in
    // one place only, the list falls back to the order by CODIGO.
    c.ordemCodigo = QStringLiteral(" order by c.TPLANCAMENTO");
    c.rotuloOrdemCodigo = QStringLiteral("Grupo");
    colunasLancamentosContabeis(c, gruposLancamentoContabil(BancoAno()));
    c.tipoDocumento = 8;
    c.extratoBancario = false;
    c.regraDataExclusao = false;
    return c;
}

} // namespace

void colunasLancamentosContabeis(ConfiguracaoJanelaCaixa& c, const std::vector<GrupoLancamento>& grupos)
{
    // The group filter: one item per work group; its condition is the group
    // number, read by consultaLista.
    auto nomes = std::make_shared<QMap<int, QString>>();
    // Labels and conditions are appended in pairs, so item n of one belongs to item n of the
    // other. A group 3 named "Folha" yields the label "3 - Folha", the condition "3" and the name
    // kept under 3.
    for (const GrupoLancamento& g : grupos) {
        c.filtrosTipo << QString::number(g.codigo) + QStringLiteral(" - ") + g.descricao;
        c.condicoesTipo << QString::number(g.codigo);
        nomes->insert(g.codigo, g.descricao);
    }
    // Each side of the entry with its PCASP account, and the work group by name.
    using T = db::FieldType;
    // The columns with a true fifth value are the ones calcular fills in: both masked accounts and
    // the group name. The last two, without a title, bring the raw account codes it reads.
    c.colunas = {{QStringLiteral("CODIGO"), T::Integer, QStringLiteral("Controle"), QStringLiteral("0000000")},
                 {QStringLiteral("CODCONTA"), T::Integer, QStringLiteral("Conta Débito"), QStringLiteral("00000")},
                 {QStringLiteral("PCASP_DEB_M"), T::String, QStringLiteral("PCASP Débito"), {}, true},
                 {QStringLiteral("CHAVE"), T::Integer, QStringLiteral("Contra Crédito"), QStringLiteral("00000")},
                 {QStringLiteral("PCASP_CRED_M"), T::String, QStringLiteral("PCASP Crédito"), {}, true},
                 {QStringLiteral("VALOR"), T::Currency, QStringLiteral("Valor  -  R$"), QStringLiteral("#,##0.00")},
                 {QStringLiteral("DATAMOV"), T::Date, QStringLiteral("Data "), QStringLiteral("dd/MM/yyyy")},
                 {QStringLiteral("TPLANCAMENTO"), T::Integer, QStringLiteral("Cód. Grupo"), {}},
                 {QStringLiteral("GRUPO_TRAB"), T::String, QStringLiteral("Grupo de Trabalho"), {}, true},
                 {QStringLiteral("NOME"), T::String, QStringLiteral("Fornecedor"), {}},
                 {QStringLiteral("PCASP_DEB"), T::String, {}, {}},
                 {QStringLiteral("PCASP_CRED"), T::String, {}, {}}};
    // The map is held by shared pointer because the lambda is stored in the configuration and can
    // run after this function has returned.
    c.calcular = [nomes](db::Dataset& d) {
        const auto pcasp = [&d](const char* campo) {
            const QString codigo = d.value(QString::fromLatin1(campo)).asString().trimmed();
            return codigo.isEmpty() ? QString() : aplicarMascara(kMascaraContaPcasp, codigo);
        };
        d.setValue(QStringLiteral("PCASP_DEB_M"), pcasp("PCASP_DEB"));
        d.setValue(QStringLiteral("PCASP_CRED_M"), pcasp("PCASP_CRED"));
        const int grupo = int(d.value(QStringLiteral("TPLANCAMENTO")).asInteger());
        d.setValue(QStringLiteral("GRUPO_TRAB"), nomes->value(grupo, kMsgGrupoTrabalhoNaoLocalizado));
    };
}

TEXECaixa_LancamentoContabil::TEXECaixa_LancamentoContabil(QWidget* parent)
    : JanelaCaixa(configuracaoLancamento(), parent)
{
    setObjectName(QStringLiteral("TEXECaixa_LancamentoContabil"));
    emitir = [this](const report::Preparer& p) { report::showPreview(p, windowTitle(), this); };
    auto* f = formulario();
    // With linha false the field is created but not placed: the supplier code enters the form
    // wrapped by comCadastroFornecedor.
    auto codigo = [&](const QString& rotulo, const char* nome, int tamanho, bool linha = true) {
        auto* e = new EditCodigo(tamanho, this);
        e->setObjectName(QString::fromLatin1(nome));
        if (linha)
            f->adicionar(rotulo, e);
        return e;
    };
    const QStringList atributos{QStringLiteral("Financeiro"), QStringLiteral("Permanente")};
    forma_ = new GrupoRadio(QStringLiteral("Forma de Lançamento"),
                            {QStringLiteral("Lançamento mensal"), QStringLiteral("Cancelamento da Dívida"),
                             QStringLiteral("Encerramento do Exercício")},
                            this);
    forma_->setObjectName(QStringLiteral("RgForma"));
    f->adicionarLinha(forma_);
    conta_ = codigo(QStringLiteral("Conta (Débito)* "), "DBEdit3", 5);
    fonte_ = codigo(QStringLiteral("Fonte Recurso*"), "DBEdit5", 3);
    atributoDeb_ = new GrupoRadio(QStringLiteral("Débito"), atributos, this);
    f->adicionarLinha(atributoDeb_);
    detalhe_ = new QComboBox(this);
    detalhe_->setObjectName(QStringLiteral("DBComboBox4"));
    montarDetalheFonte(detalhe_, fonte_, exercicioLancamento());
    f->adicionar(QStringLiteral("Detalhe Fonte*"), detalhe_);
    chave_ = codigo(QStringLiteral("Contrapartida (Crédito)*"), "DBEdit2", 5);
    fornecedor_ = codigo(QString(), "DBEdit10", 14, false);
    f->adicionar(QStringLiteral("Contribuinte*"), comCadastroFornecedor(fornecedor_));
    atributoCred_ = new GrupoRadio(QStringLiteral("Crédito"), atributos, this);
    f->adicionarLinha(atributoCred_);
    data_ = new EditMascara(QStringLiteral("99/99/9999"), this);
    data_->setObjectName(QStringLiteral("DBEdit8"));
    f->adicionar(QStringLiteral("Data Mov*"), data_);
    valor_ = new EditDinheiro(this);
    valor_->setObjectName(QStringLiteral("DBEdit9"));
    f->adicionar(QStringLiteral("Valor*"), valor_);
    historico_ = new QPlainTextEdit(this);
    historico_->setObjectName(QStringLiteral("DBMemo1"));
    historico_->setMaximumHeight(80);
    f->adicionar(QStringLiteral("Histórico*"), historico_);
    grupo_ = new QComboBox(this);
    grupo_->setObjectName(QStringLiteral("CbGrupo"));
    // The group number travels as item data, so the position in the combo carries no meaning:
    // entrada() reads currentData and carregarEntrada searches with findData.
    for (const GrupoLancamento& g : gruposLancamentoContabil(BancoAno()))
        grupo_->addItem(g.descricao, g.codigo);
    f->adicionar(QStringLiteral("Grupo da Conta*"), grupo_);
    exercicio_ = new GrupoRadio(
        QStringLiteral("Tipo da Fonte de Recursos*"),
        {QStringLiteral("Recursos do Exercício"), QStringLiteral("Recursos do Exercício Anterior")}, this);
    f->adicionarLinha(exercicio_);

    auto* conferencia = new QPushButton(QStringLiteral("Rel. p/ Conferência"), this);
    conferencia->setObjectName(QStringLiteral("BtnConferencia"));
    layout()->addWidget(conferencia);
    connect(conferencia, &QPushButton::clicked, this, [this] { relatorioConferencia(); });

    connect(valor_, &QLineEdit::editingFinished, this, [this] {
        if (valor_->valorOuZero() <= Currency()) {
            ui().error(kMsgValorDeveSerPositivo);
            valor_->setFocus();
        }
    });
    connect(data_, &QLineEdit::editingFinished, this, [this] {
        // A date after today is accepted here: only the competência bounds it.
        const QString erro =
            checarDataCompetencia(QDate::fromString(data_->text(), u"dd/MM/yyyy"), ctx().CompetenciaAtual);
        // A blank date can be left without a message; gravarEntrada hands the date to the rules
        // again on saving.
        if (!data_->vazio() && !erro.isEmpty()) {
            ui().error(erro);
            data_->setFocus();
        }
    });
    ligarCalculadora();
    // The first load belongs here and not in the base constructor, where a virtual call such as
    // consultaLista would not yet reach this class.
    listar();
}

LancamentoContabil TEXECaixa_LancamentoContabil::entrada() const
{
    LancamentoContabil l;
    // The three forms are handed on as 4, 5 and 6: the second one gives 4 + 1 = 5. With nothing
    // selected, index -1 counts as 0 and gives 4.
    l.oe = 4 + std::max(0, forma_->indice());
    l.codConta = conta_->text().toInt();
    l.chave = chave_->text().toInt();
    l.tpPago = fonte_->text();
    // The detail counts only together with a source: with the source blank it stays empty,
    // whatever the combo shows.
    l.detalheFt = l.tpPago.isEmpty() ? QString() : detalheDoItem(exercicioLancamento(), detalhe_->currentIndex());
    l.atributoDeb = atributoDeb_->indice() == 1 ? QStringLiteral("P") : QStringLiteral("F");
    l.atributoCred = atributoCred_->indice() == 1 ? QStringLiteral("P") : QStringLiteral("F");
    // Resources of the current year become 1 and those of the previous year 2, the value
    // carregarEntrada tests for.
    l.ftExercicio = exercicio_->indice() + 1;
    l.fornecedor = fornecedor_->text();
    l.grupo = grupo_->currentData().toInt();
    l.dataMov = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    l.valor = valor_->valorOuZero();
    l.historico = historico_->toPlainText();
    return l;
}

void TEXECaixa_LancamentoContabil::novaEntrada()
{
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{conta_, chave_, fonte_, fornecedor_, data_})
        e->clear();
    forma_->definirIndice(0);
    atributoDeb_->definirIndice(0);
    atributoCred_->definirIndice(0);
    exercicio_->definirIndice(0);
    valor_->definirValor(Currency());
    historico_->setPlainText(QStringLiteral("Lançamentos Contábeis do Exercício de ") +
                             QString::number(exercicioLancamento()));
    detalhe_->setCurrentIndex(0);
}

bool TEXECaixa_LancamentoContabil::carregarEntrada(const db::Dataset& l)
{
    auto t = [&l](const char* c) { return l.value(QString::fromLatin1(c)).asString(); };
    // Undoes the 4 + index of entrada(): OE 5 gives index 1. The clamp keeps the index within the
    // three options, so OE 2 gives 0 and OE 9 gives 2.
    forma_->definirIndice(std::clamp(l.value(QStringLiteral("OE")).asInt() - 4, 0, 2));
    conta_->setText(t("CODCONTA"));
    chave_->setText(t("CHAVE"));
    fonte_->setText(t("TPPAGO").trimmed());
    fornecedor_->setText(t("FORNECEDOR"));
    // The shared list carries no F/P attributes: they are read from the entry.
    const AtributosLancamento atributos =
        atributosLancamentoContabil(banco(), l.value(QStringLiteral("CODIGO")).asInt());
    atributoDeb_->definirIndice(atributos.debitoPermanente ? 1 : 0);
    atributoCred_->definirIndice(atributos.creditoPermanente ? 1 : 0);
    data_->setText(l.value(QStringLiteral("DATAMOV")).asDate().toString(u"dd/MM/yyyy"));
    valor_->definirValor(l.value(QStringLiteral("VALOR")).asCurrency());
    historico_->setPlainText(t("HISTORICO"));
    // For a group missing from the combo findData returns -1, which leaves nothing selected;
    // entrada() then reads group 0.
    grupo_->setCurrentIndex(grupo_->findData(l.value(QStringLiteral("TPLANCAMENTO")).asInt()));
    exercicio_->definirIndice(l.value(QStringLiteral("FT_EXERCICIO")).asInt() == 2 ? 1 : 0);
    selecionarDetalhe(detalhe_, t("DETALHE_FT"), exercicioLancamento());
    return true;
}

// Returns a list with the one value gravarLancamentoContabil gives, or an empty list when nothing
// was written: no access, a broken rule or a declined question.
std::vector<int> TEXECaixa_LancamentoContabil::gravarEntrada()
{
    if (!nivelPodeLancar(ctx().NivelAcesso)) {
        ui().error(kMsgNivelSemAcesso);
        return {};
    }
    const LancamentoContabil l = entrada();
    // 0 stands for a new entry. The same number goes to the check and to the write, so both agree
    // on whether this is a change.
    const int alterado = estado() == Estado::Alteracao ? codigoAtual() : 0;
    const QStringList erros = checarLancamentoContabil(banco(), l, ctx().CompetenciaAtual, alterado);
    if (!erros.isEmpty()) {
        // Each broken rule is shown, one message after the other. Equal debit and credit accounts
        // get a question icon under the system caption; the rest appear as errors.
        for (const QString& e : erros)
            e == kMsgMesmaContaDebitoCredito ? ui().message(kCaptionSistema, e, MsgIcon::Question) : ui().error(e);
        conta_->setFocus();
        return {};
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return {};
    const OperadorCaixa op{ctx().CompetenciaAtual, ctx().VersaoReceita, ctx().CpfOperador, ctx().NomeOperador,
                           QDate::currentDate()};
    return {gravarLancamentoContabil(banco(), l, op, ctx().VersaoFonte, alterado)};
}

ConsultaCaixa TEXECaixa_LancamentoContabil::consultaLista(const FiltroListaCaixa& f) const
{
    FiltroLancamentoContabil l;
    // extraFiltro brings the condition of the chosen filter item, which
    // colunasLancamentosContabeis set to the group number; text that is no number gives 0.
    l.grupo = f.extraFiltro.toInt();
    l.nome = f.nome;
    l.cpf = f.cpf;
    l.cnpj = f.cnpj;
    l.contaCredito = f.codigo;
    l.contaDebito = f.conta;
    // The requested order is only searched for known column names, and one of four fixed clauses
    // is used. The first match wins: " order by c.TPLANCAMENTO", lowercased, fails the first two
    // tests and gives the group order. Anything unrecognised sorts by CODIGO.
    const QString ordem = f.ordem.toLower();
    l.ordem = ordem.contains(u"f.nome")         ? QStringLiteral(" order by f.NOME")
              : ordem.contains(u"c.valor")      ? QStringLiteral(" order by c.VALOR, c.DATAMOV")
              : ordem.contains(u"tplancamento") ? QStringLiteral(" order by c.TPLANCAMENTO")
                                                : QStringLiteral(" order by c.CODIGO");
    const ConsultaLancamentoContabil c = consultaLancamentosContabeis(l);
    return {c.sql, c.params};
}

// The result is the refusal text, empty on success. The second argument goes unused because codigo
// alone picks the entry.
QString TEXECaixa_LancamentoContabil::excluirLinha(int codigo, int)
{
    if (!nivelPodeLancar(ctx().NivelAcesso))
        return kMsgNivelSemAcesso;
    return excluirLancamentoContabil(banco(), codigo) ? QString()
                                                      : QStringLiteral("Arquivo não localizado para deleção.");
}

void TEXECaixa_LancamentoContabil::relatorioConferencia()
{
    auto linhas = consultaConferenciaLancamentos(banco());
    if (linhas->rowCount() == 0)
        return;
    TQrEmi_ConferenciaLancamentoCaixa rel(QStringLiteral("Lançamentos Contábeis"));
    rel.setRows(linhas);
    // The window is out of sight while the report is handed over and comes back afterwards. rel is
    // a local, so whatever emitir does with the report has to be finished before it returns.
    hide();
    emitir(report::preparerOf(rel));
    show();
}

} // namespace tavrin
