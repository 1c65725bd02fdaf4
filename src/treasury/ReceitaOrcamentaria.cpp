#include "treasury/ReceitaOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Mensagens.h"
#include "kit/CampoRecusado.h"
#include "registries/RegrasReceitas.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/RegrasCaixaComum.h"
#include "treasury/Transferencia.h"

#include "core/Interaction.h"
#include "db/Query.h"

namespace tavrin {

namespace {

void erroReceita(const QString& texto)
{
    ui().message(kCaptionSistema, texto, MsgIcon::Error);
}

// A receipt's row as the window writes it.
LinhaCaixa linhaReceita(const EntradaReceita& e, const OperadorCaixa& op)
{
    return linhaNovaCaixa(e, op,
                          {{"TPLANCAMENTO", e.tpLancamento},
                           {"CODRECEITA", e.codReceita},
                           {"RD", 1},
                           {"OE", 1},
                           {"DC", QStringLiteral("+")},
                           {"DOC", e.doc},
                           {"COMPETENCIA_REF", op.competencia},
                           {"TIPO_LAN_REC", e.tipoLanRec}});
}

// The save rules of the row, shown as the window shows its checks: each
// fault of a value first, in the rules' order, then the required-fields
// message naming the first field in the window's order that is empty or
// that its lookup would not offer (a bank account, a revenue code with an
// account of its own, a date; and every field a rule finds missing). A
// contributor typed but not registered is named alone.
bool conferirEntrada(db::Database& banco, EntradaReceita& e, const OperadorCaixa& op, bool inclusao)
{
    if (inclusao && !e.codReceita.isEmpty())
        e.chave = dadosDaReceita(banco, e.codReceita, e.conta, op.versaoReceita).chave;
    QStringList faltando;
    if (e.conta == 0)
        faltando << QStringLiteral("CODCONTA");
    if (e.codReceita.isEmpty() || e.chave == 0)
        faltando << QStringLiteral("CODRECEITA");
    if (!e.data.isValid())
        faltando << QStringLiteral("DATAMOV");
    QStringList proprias;
    bool soContribuinte = true;
    for (const regras::FalhaRegra& f :
         regras::falhasLinhaCaixa(banco, nullptr, linhaReceita(e, op), ctx().GrupoTrabalho)) {
        // An alteration keeps the fonte and the creditor the row was saved with.
        if (!inclusao && (f.regra == u"caixa.fonte-da-conta" || f.regra == u"caixa.fornecedor"))
            continue;
        if (f.mensagem.startsWith(kMsgCampoObrigatorio)) {
            faltando << f.coluna;
            continue;
        }
        proprias << f.mensagem;
        soContribuinte = soContribuinte && f.regra == u"caixa.fornecedor";
    }
    // A receipt is booked on an analytic revenue code only; an alteration
    // keeps the code it was saved with.
    if (inclusao) {
        const QString mmaa = op.competencia;
        for (const regras::FalhaRegra& f : regras::falhasRegras(
                 regras::regrasReceitas(), QStringLiteral("TBCAIXA"),
                 {banco, nullptr, mmaa.mid(2, 4).toInt(), mmaa.left(2).toInt(), QString()},
                 regras::LinhaRegra(linhaReceita(e, op)))) {
            proprias << f.mensagem;
            soContribuinte = false;
        }
    }
    for (const QString& m : proprias)
        erroReceita(m);
    if (!proprias.isEmpty() || !faltando.isEmpty()) {
        static const char* const ordem[] = {"CODCONTA", "CODRECEITA", "TPPAGO",     "FT_EXERCICIO", "DETALHE_FT",
                                            "DATAMOV",  "VALOR",      "FORNECEDOR", "HISTORICO"};
        QString vazio;
        for (const char* coluna : ordem)
            if (vazio.isEmpty() && faltando.contains(QString::fromLatin1(coluna)))
                vazio = regras::caixa::legendaCampo(regras::caixa::TipoCaixa(regras::LinhaRegra(linhaReceita(e, op))),
                                                    QString::fromLatin1(coluna));
        if (!vazio.isEmpty() || !soContribuinte)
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

    const LinhaCaixa linha = linhaReceita(e, op);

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
