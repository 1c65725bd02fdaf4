/*
 * Runs the entry window for extra-budget receipts: the constructor builds the fields and their
 * links, entrada() gathers them into one record, and gravarEntrada() passes that record to the
 * insert or the alteration routine. Fields shared with related windows are read, cleared and
 * loaded through c_; the extra account, cheque, commitment and parcel are handled here. Leaving
 * the extra account during an inclusion settles deEmpenho_, which opens the commitment fields and
 * goes with the record to the save.
 */
#include "treasury/forms/TEXECaixaReceitaExtraOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "treasury/forms/DetalheFonte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tavrin {

namespace {

ConfiguracaoJanelaCaixa configuracao()
{
    ConfiguracaoJanelaCaixa c;
    c.titulo = QStringLiteral("Receitas Extraorçamentária");
    c.legendaLista = QStringLiteral("Financeiro");
    c.legendaEntrada = QStringLiteral("Lançamento Receita Extraorçamentária");
    c.tipo = TipoListaCaixa::ReceitaExtra;
    c.rotuloCodigo = QStringLiteral("Código Extra");
    c.ordemCodigo = QStringLiteral(" order by c.chave, c.datamov");
    c.rotuloOrdemCodigo = QStringLiteral("Cód. Extra");
    // The kind filter exists but stays disabled in this form.
    c.filtrosTipo = {QStringLiteral("Receita"), QStringLiteral("Estorno")};
    // Same order as filtrosTipo: "Receita" goes with tplancamento 1 and "Estorno" with 2.
    c.condicoesTipo = {QStringLiteral("c.tplancamento = 1"), QStringLiteral("c.tplancamento = 2")};
    c.filtroTipoAtivo = false;
    c.rotuloEstorno = QStringLiteral("Estorno de Receitas");
    c.tipoDocumento = 3;
    c.recusaRetencao = true;
    c.msgRetencaoAlterar = kMsgRetencaoExtraAlterar;
    return c;
}

} // namespace

TEXECaixaReceitaExtraOrcamentaria::TEXECaixaReceitaExtraOrcamentaria(QWidget* parent)
    : JanelaCaixaExtra(configuracao(), 1, parent)
{
    setObjectName(QStringLiteral("TEXECaixaReceitaExtraOrcamentaria"));
    c_.conta = campoCodigo(QStringLiteral("Conta*"), "DBEdit3", 5);
    chave_ = campoCodigo(QStringLiteral("Conta Extra Orç.*:"), "DBEdit5", 5);
    c_.fonte = campoCodigo(QStringLiteral("Fonte Recurso*"), "DBEdit6", 3);
    c_.exercicio = campoExercicio();
    // Takes the c_.fonte pointer, so the source field must already have been created.
    c_.detalhe = campoDetalhe(c_.fonte);
    c_.data = campoData(QStringLiteral("Data*"));
    c_.valor = campoValor();
    c_.fornecedor = campoFornecedor(QStringLiteral("Contrib./Org. Rec.*"));
    cheque_ = campoTexto(QStringLiteral("Cheque"), "DBEdit14", 6);
    c_.docDebAut = campoTexto(QStringLiteral("Deb.Auto."), "DBEdit7", 11);
    c_.complemento = campoTexto(QStringLiteral("Complemento"), "DBEdit4", 50);
    nemp_ = campoCodigo(QStringLiteral("Nº Empenho "), "DBEdit11", 7);
    parcela_ = campoCodigo(QStringLiteral("Parcela do Empenho "), "DBEdit12", 2);
    c_.historico = campoHistorico();

    ligarData(c_.data);
    ligarValor(c_.valor);
    ligarPesquisa(c_.conta, QStringLiteral("1"));
    ligarPesquisa(chave_, QStringLiteral("2"));
    connect(chave_, &QLineEdit::editingFinished, this, &TEXECaixaReceitaExtraOrcamentaria::aoSairDaContaExtra);
    listar();
}

// An empty or non-numeric code becomes 0 through toInt(), so an entry without a commitment carries
// nemp 0 and parcela 0.
EntradaReceitaExtra TEXECaixaReceitaExtraOrcamentaria::entrada() const
{
    EntradaReceitaExtra e;
    c_.ler(e);
    e.chave = chave_->text().toInt();
    e.cheque = cheque_->text();
    e.deEmpenho = deEmpenho_;
    e.nemp = nemp_->text().toInt();
    e.parcela = parcela_->text().toInt();
    return e;
}

void TEXECaixaReceitaExtraOrcamentaria::novaEntrada()
{
    deEmpenho_ = false;
    c_.limpar();
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{chave_, nemp_, parcela_, cheque_})
        e->clear();
}

// A listed row comes back with deEmpenho_ false and the commitment fields blank, so
// aoMostrarEntrada leaves those two disabled whatever the receipt's origin.
bool TEXECaixaReceitaExtraOrcamentaria::carregarEntrada(const db::Dataset& l)
{
    deEmpenho_ = false;
    c_.carregar(l);
    chave_->setText(l.value(QStringLiteral("CHAVE")).asString());
    cheque_->setText(l.value(QStringLiteral("CHEQUE")).asString());
    nemp_->clear();
    parcela_->clear();
    return true;
}

void TEXECaixaReceitaExtraOrcamentaria::aoMostrarEntrada()
{
    const bool chaves = estado() == Estado::Inclusao;
    c_.habilitarChaves(chaves);
    chave_->setEnabled(chaves);
    // These two follow deEmpenho_ and not the window's state. Both novaEntrada and carregarEntrada
    // reset the flag, so the fields stay closed until aoSairDaContaExtra opens them.
    nemp_->setEnabled(deEmpenho_);
    parcela_->setEnabled(deEmpenho_);
    mostrarTipo(estorno() ? QStringLiteral("Estorno de Receita Extraorçamentária")
                          : QStringLiteral("Receita Extraorçamentária"),
                estorno());
    c_.conta->setFocus();
}

void TEXECaixaReceitaExtraOrcamentaria::aoSairDaContaExtra()
{
    if (!aoSairDaChave())
        return;
    const int chave = chave_->text().toInt();
    if (estado() == Estado::Inclusao) {
        // The && asks the question only for accounts whose PCASP code starts with 2188; any other
        // code sets the flag to false without a dialog.
        deEmpenho_ = pcaspDaConta(banco(), chave).startsWith(u"2188") &&
                     ui().question(kCaptionAtencao, perguntaReceitaDeEmpenho(exercicioCompetencia()));
        // entrada() reads both fields whatever the flag says, so a number left from an earlier
        // answer would still reach the save.
        if (!deEmpenho_) {
            nemp_->clear();
            parcela_->clear();
        }
        nemp_->setEnabled(deEmpenho_);
        parcela_->setEnabled(deEmpenho_);
    }
    c_.complemento->setFocus();
}

std::vector<int> TEXECaixaReceitaExtraOrcamentaria::gravarEntrada()
{
    if (estado() == Estado::Alteracao) {
        EntradaReceitaExtra e = entrada();
        // The account field is disabled while altering, so the key is taken from chaveAtual() and
        // replaces what entrada() read from the screen.
        e.chave = chaveAtual();
        if (!alterarReceitaExtra(banco(), codigoAtual(), e, operador()))
            return {};
        return {codigoAtual()};
    }
    const int codigo = salvarReceitaExtra(banco(), entrada(), operador());
    // Code 0 means nothing was saved, and the empty vector tells the caller so. The focus moves to
    // the commitment only when deEmpenho_ is set, because otherwise that field is disabled.
    if (codigo == 0) {
        if (deEmpenho_)
            nemp_->setFocus();
        return {};
    }
    return {codigo};
}

} // namespace tavrin
