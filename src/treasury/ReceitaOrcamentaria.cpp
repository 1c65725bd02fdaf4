#include "treasury/ReceitaOrcamentaria.h"

#include "core/Mensagens.h"
#include "kit/CampoRecusado.h"
#include "registries/RegrasReceitas.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/Transferencia.h"

#include "core/Interaction.h"
#include "db/Query.h"

namespace tavrin {

namespace {

void erroReceita(const QString& texto)
{
    ui().message(kCaptionSistema, texto, MsgIcon::Error);
}

// The first required field a receipt leaves empty, or whose code its
// lookup would not offer (a new receipt: a bank account, a fonte it
// accepts, a revenue code with an account of its own), by its caption in
// the window, in the window's order; empty when none. A new receipt's
// revenue account is looked up again from the code.
QString campoObrigatorioReceita(db::Database& banco, EntradaReceita& e, const OperadorCaixa& op, bool inclusao)
{
    if (inclusao && !e.codReceita.isEmpty())
        e.chave = dadosDaReceita(banco, e.codReceita, e.conta, op.versaoReceita).chave;
    const bool contaBanco = e.conta != 0 && (!inclusao || contaBancaria(banco, e.conta));
    const bool fonte =
        !e.fonte.isEmpty() && (!inclusao || !contaBanco || fontesAtivasDaConta(banco, e.conta).contains(e.fonte));
    const std::pair<bool, const char*> campos[] = {
        {contaBanco, "Conta Banco"},
        {!e.codReceita.isEmpty() && e.chave != 0, "Cód. Receita"},
        {fonte, "Fonte Recurso"},
        {e.ftExercicio != 0, "Tipo da Fonte de Recursos"},
        {!e.detalheFt.isEmpty(), "Detalhe Fonte"},
        {e.data.isValid(), "Data"},
        {e.valor > Currency(), "Valor"},
        {!e.fornecedor.isEmpty(), "Contrib./Org. Rec."},
        {e.historico.size() > 5, "Histórico"},
    };
    for (const auto& [preenchido, campo] : campos)
        if (!preenchido)
            return QString::fromUtf8(campo);
    return {};
}

// The own checks, what the fields' exits check, the required fields, the
// confirmation and the date rules that both an insert and an alteration go
// through; an insert also checks its codes.
bool conferirEntrada(db::Database& banco, EntradaReceita& e, const OperadorCaixa& op, bool inclusao)
{
    // Each own check shows its message; then the required-fields message,
    // naming the first field left empty.
    QStringList proprias = checarReceita(e.codReceita, e.tipoLanRec, e.fonte);
    proprias << checarCamposCaixa(e.valor, e.fonte, e.detalheFt, op.competencia.mid(2, 4).toInt());
    const QString vazio = campoObrigatorioReceita(banco, e, op, inclusao);
    if (inclusao && !e.codReceita.isEmpty() && e.chave == 0)
        proprias << kMsgReceitaSemConta;
    if (inclusao)
        if (const auto f = regras::conferirRegras(
                regras::regrasReceitas(), QStringLiteral("TBCAIXA"),
                {banco, nullptr, op.competencia.mid(2, 4).toInt(), op.competencia.left(2).toInt(), QString()},
                regras::LinhaRegra(
                    {{"RD", 1}, {"OE", 1}, {"TPLANCAMENTO", e.tpLancamento}, {"CODRECEITA", e.codReceita}})))
            proprias << f->mensagem;
    // A contributor typed but not registered is named, not just "empty".
    const bool contribuinteAusente = inclusao && !e.fornecedor.isEmpty() && !fornecedorCadastrado(banco, e.fornecedor);
    if (contribuinteAusente)
        proprias << msgContribuinteNaoCadastrado(e.fornecedor);
    for (const QString& m : proprias)
        erroReceita(m);
    const bool faltando = !vazio.isEmpty();
    if (!proprias.isEmpty() || faltando) {
        if (faltando || proprias.size() > (contribuinteAusente ? 1 : 0))
            erroReceita(msgCampoRecusado(vazio, kMsgCampoObrigatorio));
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    // Leaving the date only warns; the save holds to both date rules.
    return conferirDatasCaixa(e.data, op.competencia, op.hoje);
}

} // namespace

std::vector<int> salvarReceitaOrcamentaria(db::Database& banco, const EntradaReceita& entrada, const OperadorCaixa& op,
                                           QString* listaImpressao, const std::function<void(int)>& aposLinha)
{
    if (listaImpressao)
        listaImpressao->clear();
    EntradaReceita e = entrada;
    if (!conferirEntrada(banco, e, op, true))
        return {};

    const LinhaCaixa linha = linhaNovaCaixa(e, op,
                                            {{"TPLANCAMENTO", e.tpLancamento},
                                             {"CODRECEITA", e.codReceita},
                                             {"RD", 1},
                                             {"OE", 1},
                                             {"DC", QStringLiteral("+")},
                                             {"DOC", e.doc},
                                             {"COMPETENCIA_REF", op.competencia},
                                             {"TIPO_LAN_REC", e.tipoLanRec}});

    std::vector<FonteReceita> fontes;
    if (e.tipoLanRec == 1) {
        const auto recusadas = fontesDaReceita(banco, e.codReceita, op.versaoReceita, e.conta, false);
        if (!recusadas.empty()) {
            ui().message(kCaptionSistema, mensagemFontesNaoAceitas(recusadas), MsgIcon::Warning);
        } else {
            const auto aceitas = fontesDaReceita(banco, e.codReceita, op.versaoReceita, e.conta, true);
            if (distribuivel(aceitas) && ui().question(kCaptionSistema, kPerguntaDistribuir))
                fontes = aceitas;
        }
    }

    std::vector<int> codigos;
    try {
        codigos = gravarReceita(banco, linha, fontes, aposLinha);
    } catch (const RecusaCaixa& r) {
        erroReceita(r.texto());
        return {};
    } catch (const std::exception&) {
        if (fontes.empty())
            throw;
        erroReceita(kMsgErroDistribuicao);
        return {};
    }
    if (listaImpressao) {
        QStringList textos;
        for (int c : codigos)
            textos << QString::number(c);
        *listaImpressao = textos.join(QStringLiteral(", "));
    }
    return codigos;
}

bool alterarReceitaOrcamentaria(db::Database& banco, int codigo, const EntradaReceita& entrada, const OperadorCaixa& op)
{
    EntradaReceita e = entrada;
    if (!conferirEntrada(banco, e, op, false))
        return false;
    return alterarEntradaCaixa(banco, codigo, e, op, {{"DOC", e.doc}});
}

} // namespace tavrin

namespace tavrin {

// The receipt is posted against the chart account that collects the code:
// without one the user must be told which account to add and where.
QString msgContribuinteNaoCadastrado(const QString& documento)
{
    return QStringLiteral("O contribuinte ") + documento +
           QStringLiteral(" não está cadastrado.\rCadastre-o em Execução Orçamentária → \"Fornecedores\" ou escolha-o "
                          "no \"...\" ao lado do contribuinte.");
}

const QString kMsgReceitaSemConta =
    QStringLiteral("O Código da Receita não foi localizad no Plano de Contas.\rCadastre em Tabelas → \"Plano de "
                   "Contas\" uma conta do tipo \"2 - Receita\" com este Código da Receita.");

DadosReceita dadosDaReceita(db::Database& banco, const QString& codReceita, int conta, const QString& versaoReceita)
{
    DadosReceita d;
    d.chave = static_cast<int>(
        banco
            .value(QStringLiteral("select first 1 CODIGO from TBPCONTAS where TIPOCONTA = '2' and NREC = :receita"
                                  " order by CODIGO"),
                   {{"receita", codReceita}})
            .asInteger());
    QString historico =
        banco
            .value(QStringLiteral("select first 1 HISTORICO from TBCAIXA where CODRECEITA = :receita order by CODIGO "
                                  "desc"),
                   {{"receita", codReceita}})
            .asString();
    historico.replace(u'\r', u' ').replace(u'\n', u' ');
    d.historico = historico;
    d.doc = QStringLiteral("Rec.:") + codReceita;
    const auto fontes = fontesDaReceita(banco, codReceita, versaoReceita, conta, true);
    if (fontes.size() == 1)
        d.fonteVinculada = fontes.front().fonte;
    return d;
}

QString perguntaFonteVinculada(const QString& fonteDigitada, const QString& fonteVinculada)
{
    return QStringLiteral("Você selecionou uma fonte de recurso diferente da que está vinculada a esta receita.\rFonte "
                          "selecionada:") +
           fonteDigitada + QStringLiteral("  -  Fonte viculada a receita: ") + fonteVinculada +
           QStringLiteral("\rVocê deseja que o sistema selecione a fonte que está vinculada a receita?");
}

QStringList fontesAtivasDaConta(db::Database& banco, int conta)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select TPPAGO from TBTPPAGO where ATIVA = 'S' and PCONTAS = :conta order by TPPAGO"));
    q.bind({{"conta", conta}});
    q.open();
    QStringList r;
    for (; !q.eof(); q.next())
        r << q.field("TPPAGO").asString().trimmed();
    return r;
}

} // namespace tavrin
