/*
 * Runs the entry window for budget receipts, their deductions and reversals. Leaving the account,
 * revenue code, type or amount triggers a handler that fills in related fields, warns the operator
 * or caps the amount, mostly during an inclusion. entrada() is the single reading of the screen,
 * used by the label, the ceiling check and the save alike. The revenue's account lives in chave_,
 * which has no field of its own: it is found from the revenue code and looked up again when
 * saving.
 */
#include "treasury/forms/TEXECaixaReceitaOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/GradeCampos.h"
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

// Type stored for each position of the radio group. The numbering skips 2, so position 1 is type 3
// and position 3 is type 5; the order must match the captions given to tipo_, and carregarEntrada
// does the reverse conversion.
constexpr int kTiposLanRec[] = {1, 3, 4, 5};

ConfiguracaoJanelaCaixa configuracaoReceitaOrcamentaria()
{
    ConfiguracaoJanelaCaixa c;
    c.titulo = QStringLiteral("Receitas Orçamentárias");
    c.legendaLista = QStringLiteral("Financeiro - Receita Orçamentária");
    c.legendaEntrada = QStringLiteral("Lançamento de Receita Orçamentária");
    c.tipo = TipoListaCaixa::ReceitaOrcamentaria;
    c.rotuloCodigo = QStringLiteral("Código da Receita");
    c.ordemCodigo = QStringLiteral(" order by c.codreceita, c.datamov");
    c.rotuloOrdemCodigo = QStringLiteral("Cód. Receita");
    c.filtrosTipo = {QStringLiteral("Receita"), QStringLiteral("Deduções")};
    c.condicoesTipo = {QStringLiteral("tipo_lan_rec = 1"), QStringLiteral("tipo_lan_rec <> 1")};
    c.rotuloEstorno = QStringLiteral("Estorno de Receitas");
    c.tipoDocumento = 1;
    c.recusaRetencao = true;
    return c;
}

} // namespace

TEXECaixaReceitaOrcamentaria::TEXECaixaReceitaOrcamentaria(QWidget* parent)
    : JanelaCaixa(configuracaoReceitaOrcamentaria(), parent)
{
    setObjectName(QStringLiteral("TEXECaixaReceitaOrcamentaria"));
    c_.conta = campoCodigo(QStringLiteral("Conta Banco*"), "DBEdit3", 5);
    receita_ = campoCodigo(QStringLiteral("Cód. Receita*"), "DBEdit19", 10);
    c_.fonte = campoCodigo(QStringLiteral("Fonte Recurso*"), "DBEdit5", 3);
    c_.exercicio = campoExercicio();
    c_.detalhe = campoDetalhe(c_.fonte);
    tipo_ =
        new GrupoRadio(QStringLiteral("Tipo de Lançamento da Receita*"),
                       {QStringLiteral("1 - Lançamento de Receita"), QStringLiteral("3 - Dedução da Receita do FUNDEB"),
                        QStringLiteral("4 - Dedução de Receitas Rendimentos de Investimentos"),
                        QStringLiteral("5 - Outras Deduções de Receita")},
                       this);
    tipo_->setObjectName(QStringLiteral("DBRadioGroup1"));
    formulario()->adicionarLinha(tipo_);
    c_.data = campoData(QStringLiteral("Data*"));
    c_.valor = campoValor();
    c_.fornecedor = campoFornecedor(QStringLiteral("Contrib./Org. Rec.*"));
    doc_ = campoTexto(QStringLiteral("Documento"), "DBEdit11", 40);
    c_.docDebAut = campoTexto(QStringLiteral("Document."), "DBEdit6", 11);
    c_.complemento = campoTexto(QStringLiteral("Complemento"), "DBEdit4", 50);
    c_.historico = campoHistorico();

    ligarData(c_.data);
    ligarValor(c_.valor, [this] { aoSairDoValor(); });
    ligarPesquisa(c_.conta, QStringLiteral("1"));
    connect(c_.conta, &QLineEdit::editingFinished, this, &TEXECaixaReceitaOrcamentaria::aoSairDaConta);
    connect(receita_, &QLineEdit::editingFinished, this, &TEXECaixaReceitaOrcamentaria::aoSairDaReceita);
    connect(tipo_, &GrupoRadio::indiceAlterado, this, &TEXECaixaReceitaOrcamentaria::aoSairDoTipo);
    listar();
}

// Built anew on each call, so a save uses the competence, operator and date in force at that
// moment and not those from when the window opened.
OperadorCaixa TEXECaixaReceitaOrcamentaria::operador() const
{
    return {ctx().CompetenciaAtual, ctx().VersaoReceita, ctx().CpfOperador, ctx().NomeOperador, QDate::currentDate()};
}

EntradaReceita TEXECaixaReceitaOrcamentaria::entrada() const
{
    EntradaReceita e;
    c_.ler(e);
    e.tpLancamento = modo();
    e.chave = chave_;
    e.codReceita = receita_->text();
    const int t = tipo_->indice();
    // The range test protects the table when no option is selected (index -1), which gives type 0.
    // Index 2, for example, gives type 4.
    e.tipoLanRec = t >= 0 && t < 4 ? kTiposLanRec[t] : 0;
    e.doc = doc_->text();
    return e;
}

// Position 0 is type 1, a plain receipt. chave_ stays 0 until aoSairDaReceita or the save finds
// the account for the revenue code.
void TEXECaixaReceitaOrcamentaria::novaEntrada()
{
    chave_ = 0;
    c_.limpar();
    receita_->clear();
    doc_->clear();
    tipo_->definirIndice(0);
    rotuloDoTipo();
}

bool TEXECaixaReceitaOrcamentaria::carregarEntrada(const db::Dataset& l)
{
    chave_ = l.value(QStringLiteral("CHAVE")).asInt();
    c_.carregar(l);
    receita_->setText(l.value(QStringLiteral("CODRECEITA")).asString().trimmed());
    doc_->setText(l.value(QStringLiteral("DOC")).asString());
    const int tipo =
        l.value(QStringLiteral("TIPO_LAN_REC")).isNull() ? 1 : l.value(QStringLiteral("TIPO_LAN_REC")).asInt();
    // Undoes kTiposLanRec: 1 goes to position 0, and 3, 4 and 5 go to 1, 2 and 3. A null type was
    // read as 1 just above. Adding a type means changing this sum, the table and the captions
    // together.
    tipo_->definirIndice(tipo == 1 ? 0 : tipo - 2);
    return true;
}

void TEXECaixaReceitaOrcamentaria::aoMostrarEntrada()
{
    // Altering changes only the date, documents, complement, history and detail.
    const bool chaves = estado() == Estado::Inclusao;
    c_.habilitarChaves(chaves);
    receita_->setEnabled(chaves);
    tipo_->setEnabled(chaves);
    rotuloDoTipo();
    c_.conta->setFocus();
}

// The order of the cases matters. A reversal comes first, so a reversed deduction is still
// labelled as a reversal, in red. A deduction being altered gets its own text without red, while
// one being included is red. Type 0, nothing selected, reads as an ordinary receipt.
void TEXECaixaReceitaOrcamentaria::rotuloDoTipo()
{
    const int tipo = entrada().tipoLanRec;
    QString texto;
    bool vermelho = estorno();
    if (estorno()) {
        texto = QStringLiteral("Estorno de Receita Orçamentária");
    } else if (estado() == Estado::Alteracao && tipo != 1) {
        texto = tipo == 3 ? QStringLiteral("Receita Dedução (FUNDEB)") : QStringLiteral("Receita de Dedução");
    } else if (tipo == 1 || tipo == 0) {
        texto = QStringLiteral("Receita Orçamentária");
    } else {
        texto = QStringLiteral("Dedução da Receita");
        vermelho = true;
    }
    mostrarTipo(texto, vermelho);
}

void TEXECaixaReceitaOrcamentaria::aoSairDaConta()
{
    if (estado() != Estado::Inclusao || c_.conta->text().isEmpty())
        return;
    const QStringList fontes = fontesAtivasDaConta(banco(), c_.conta->text().toInt());
    // Only an account with exactly one active source settles the field; with none or several, the
    // operator's text is kept.
    if (fontes.size() == 1)
        c_.fonte->setText(fontes.front());
}

// Looks the code up together with the bank account now typed, so the result depends on both
// fields. A successful lookup replaces the history and document already on screen with the
// revenue's own.
void TEXECaixaReceitaOrcamentaria::aoSairDaReceita()
{
    if (estado() != Estado::Inclusao || receita_->text().isEmpty())
        return;
    const DadosReceita d = dadosDaReceita(banco(), receita_->text(), c_.conta->text().toInt(), ctx().VersaoReceita);
    if (d.chave == 0) {
        ui().error(kMsgReceitaSemConta);
        return;
    }
    chave_ = d.chave;
    mostrarControle(0, chave_);
    c_.historico->setPlainText(d.historico);
    doc_->setText(d.doc);
    // The question appears only when the revenue has a linked source that differs from the typed
    // one. With 100 typed and 150 linked the operator is asked, and only a yes puts 150 in the
    // field.
    if (!d.fonteVinculada.isEmpty() && d.fonteVinculada != c_.fonte->text() &&
        ui().question(kCaptionAtencao, perguntaFonteVinculada(c_.fonte->text(), d.fonteVinculada)))
        c_.fonte->setText(d.fonteVinculada);
}

void TEXECaixaReceitaOrcamentaria::aoSairDoTipo()
{
    // Runs before the state test so that the label also follows the type of a row being loaded for
    // alteration.
    rotuloDoTipo();
    // Loading a listed row sets the type too: only the user's choice warns.
    if (estado() != Estado::Inclusao)
        return;
    const int tipo = entrada().tipoLanRec;
    if (tipo == 1)
        return;
    ui().warning(estorno() ? QStringLiteral("Você está estornando uma DEDUÇÃO. Isto implicará no aumento do total da "
                                            "receita arrecadada.")
                           : QStringLiteral("O tipo de receita escolhido foi DEDUÇÃO. Isto implicará em redução do "
                                            "total da receita arrecadada."),
                 kCaptionSistema);
}

// Applies to reversals only. With a ceiling of 100.00, an amount of 100.00 passes, while 150.00 is
// refused, replaced by 100.00 and given the focus again. When the ceiling is zero there is nothing
// to reverse, so the whole entry is cancelled.
void TEXECaixaReceitaOrcamentaria::aoSairDoValor()
{
    if (!estorno())
        return;
    if (receita_->text().isEmpty()) {
        ui().warning(QStringLiteral("Informe o código da receita a ser estornada!"), kCaptionSistema);
        // The ceiling can't be worked out without the revenue code, so the amount goes back to
        // zero and has to be typed again once the code is given.
        c_.valor->definirValor(Currency());
        receita_->setFocus();
        return;
    }
    const EntradaReceita e = entrada();
    const Currency teto = tetoEstorno(banco(), e.codReceita, e.conta, e.tipoLanRec);
    if (e.valor <= teto)
        return;
    ui().error(mensagemTetoEstorno(teto));
    c_.valor->definirValor(teto);
    if (teto > Currency())
        c_.valor->setFocus();
    else
        cancelar();
}

std::vector<int> TEXECaixaReceitaOrcamentaria::gravarEntrada()
{
    // CHAVE is the revenue's own account, set again from the code.
    if (!receita_->text().isEmpty())
        chave_ = dadosDaReceita(banco(), receita_->text(), c_.conta->text().toInt(), ctx().VersaoReceita).chave;
    if (estado() == Estado::Alteracao) {
        EntradaReceita e = entrada();
        // An alteration keeps the key given by chaveAtual(), overriding the one just looked up.
        e.chave = chaveAtual();
        if (!alterarReceitaOrcamentaria(banco(), codigoAtual(), e, operador()))
            return {};
        return {codigoAtual()};
    }
    return salvarReceitaOrcamentaria(banco(), entrada(), operador());
}

} // namespace tavrin
