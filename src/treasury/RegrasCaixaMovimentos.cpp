// The save rules of a cash row over the rows it names, read as the road
// brings them (the imported set first, then the database): the creditor,
// the fonte its bank account holds, a receipt's revenue account, the
// payment an extra-budget receipt came from, a restos a pagar payment's
// account and parcel, a commitment payment's parcel and a transfer's sides.
#include "treasury/FormularioCaixa.h"
#include "treasury/RegrasCaixaComum.h"
#include "treasury/RegrasTesouraria.h"
#include "treasury/Transferencia.h"

#include "core/Contexto.h"
#include "core/Mensagens.h"
#include "db/Query.h"
#include "shell/ConsultasSaldo.h"
#include "shell/OfertaCodigos.h"

using namespace Qt::StringLiterals;

namespace tavrin {

QString msgContribuinteNaoCadastrado(const QString& documento)
{
    return QStringLiteral("O contribuinte ") + documento +
           QStringLiteral(" não está cadastrado.\rCadastre-o em Execução Orçamentária → \"Fornecedores\" ou escolha-o "
                          "no \"...\" ao lado do contribuinte.");
}

// The receipt is posted against the chart account that collects the code:
// without one the user must be told which account to add and where.
const QString kMsgReceitaSemConta =
    QStringLiteral("O Código da Receita não foi localizad no Plano de Contas.\rCadastre em Tabelas → \"Plano de "
                   "Contas\" uma conta do tipo \"2 - Receita\" com este Código da Receita.");

QString msgReceitaExtraDeEmpenho(int exercicio, bool semParcela)
{
    const QString prefixo = QStringLiteral("Você optou pela opção de \"receita extra originada de empenho do "
                                           "exercício de ") +
                            QString::number(exercicio) + QStringLiteral("\".");
    if (semParcela)
        return prefixo + QStringLiteral(" Porem não foi informado o Número do Empenho e/ou Parcela de um pagamento "
                                        "válido!");
    return prefixo +
           QStringLiteral(" Porem o Número do Empenho e da Parcela não foi localizado até esta competência.\r\r"
                          "Informe o número do Empenho e da Parcela que esteja Pago!");
}

const QString kMsgValorAlemDoRetido =
    QStringLiteral("O valor da Despesa Extraorçamentária não pode ser maior que o valor retido: o Empenho %1, parcela "
                   "%2, paga R$ %3 e tem R$ %4 retido ainda a recolher.");

const std::vector<CampoPagamentoRP>& camposPagamentoRP()
{
    static const std::vector<CampoPagamentoRP> campos = {
        {QStringLiteral("NEMP_RP"), QStringLiteral("Nº Empenho")},
        {QStringLiteral("ANO_RP"), QStringLiteral("Ano do Empenho")},
        {QStringLiteral("PARCELA"), QStringLiteral("Nº Parcela")},
        {QStringLiteral("FORNECEDOR"), QStringLiteral("Contribuinte*")},
        {QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento")},
        {QStringLiteral("CODCONTA"), QStringLiteral("Conta*")},
        {QStringLiteral("DOC"), QStringLiteral("Documento")},
        {QStringLiteral("TPPAGO"), QStringLiteral("FT Recurso*")},
        {QStringLiteral("DETALHE_FT"), QStringLiteral("Detalhe FT*")},
        {QStringLiteral("CHAVE"), QStringLiteral("Conta RP*")},
        {QStringLiteral("FT_EXERCICIO"), QStringLiteral("Tipo da Fonte de Recurso")},
        {QStringLiteral("VL_EMP"), QStringLiteral("Valor Bruto R$*")},
        {QStringLiteral("VALOR"), QStringLiteral("Valor Liquido R$*")},
        {QStringLiteral("DATAMOV"), QStringLiteral("Data*")},
        {QStringLiteral("DOC_DEBAUT"), QStringLiteral("Deb. Automatico*")},
        {QStringLiteral("CHEQUE"), QStringLiteral("Cheque*")},
        {QStringLiteral("NUMERONF"), QStringLiteral("Número NF")},
        {QStringLiteral("SERIENF"), QStringLiteral("Série da NF")},
        {QStringLiteral("DATANF"), QStringLiteral("Data da NF")},
        {QStringLiteral("HISTORICO"), QStringLiteral("Histórico*")},
    };
    return campos;
}

QString legendaPagamentoRP(const QString& coluna)
{
    for (const CampoPagamentoRP& c : camposPagamentoRP())
        if (c.coluna == coluna)
            return c.legenda;
    return {};
}

} // namespace tavrin

namespace tavrin::regras::caixa {

namespace {

QStringList textosConsulta(const ContextoRegra& c, const QString& sql, const db::Params& parametros)
{
    db::Query q(c.banco, c.transacao);
    q.setSql(sql);
    q.bind(parametros);
    q.open();
    QStringList r;
    for (const auto& linha : q.rows())
        r << linha.front().asString().trimmed();
    return r;
}

// The creditor every cash-entry window asks for, registered.
std::optional<FalhaRegra> fornecedorDaLinha(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.movimento())
        return std::nullopt;
    const QString documento = l.texto(u"FORNECEDOR");
    if (documento.isEmpty())
        return falhaObrigatoria(tipo, l, "FORNECEDOR");
    // In the month's import, a creditor neither the year nor the set holds
    // is the references' refusal.
    if (substituiMes(c) || registrado(c, u"TBFORNEC"_s, {{u"CPFCNPJ"_s, documento}}))
        return std::nullopt;
    return falhaColuna(l, u"FORNECEDOR"_s, msgContribuinteNaoCadastrado(documento));
}

// A fonte the bank account holds now (its active "Fontes Ultilizadas"),
// the list its field offers: what a receipt, an extra-budget expense, a
// commitment's or a restos a pagar payment and a transfer (of the account it
// pays from) may be entered with. A reversal repeats the fonte of what it
// reverses, and a payment's withholdings the fonte their revenue asks (the
// payment's save links that one to the bank itself).
std::optional<FalhaRegra> fonteDaConta(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    const bool daJanela =
        tipo.receitaDaJanela() || tipo.receitaExtraDaJanela() ||
        ((tipo.despesaExtra() || tipo.pagamentoRestos() || tipo.pagamentoEmpenho() || tipo.transferencia()) &&
         tipo.tpl == 1 && !tipo.retencao);
    const auto conta = inteiro(l, u"CODCONTA");
    if (!daJanela || !conta || !lerConta(c, *conta).bancaria())
        return std::nullopt;
    const QString fonte = l.texto(u"TPPAGO");
    if (fonte.isEmpty())
        return std::nullopt; // the fonte's own rule names it
    const OfertaCodigos& oferta = ofertaFontesDaConta();
    const auto vinculo =
        linhaRegistrada(c, oferta.tabela, {{u"PCONTAS"_s, *conta}, {oferta.colunaCodigo, fonte}}, oferta.colunas());
    if (vinculo && oferta.ofereceLinha(*vinculo, db::Value(*conta)))
        return std::nullopt;
    // The commitment's payment names its "FT Recurso" and what it takes.
    if (tipo.pagamentoEmpenho())
        return falhaColuna(l, u"TPPAGO"_s,
                           msgCodigoForaDaOferta(legendaCampo(tipo, u"TPPAGO"), fonte, oferta,
                                                 registrado(c, u"TBFONTE"_s, {{u"CODIGO"_s, fonte}})));
    // The window names the field its list left empty.
    if (!tipo.pagamentoRestos())
        return falhaObrigatoria(tipo, l, "TPPAGO");
    // The payment window names the fonte and those the account holds.
    const QStringList daConta =
        textosConsulta(c, u"select TPPAGO from TBTPPAGO where ATIVA = 'S' and PCONTAS = :conta order by TPPAGO"_s,
                       {{u"conta"_s, *conta}});
    return falhaColuna(l, u"TPPAGO"_s,
                       u"A Fonte de Recurso "_s + fonte + u" não pertence à Conta Bancária "_s +
                           QString::number(*conta) +
                           (daConta.isEmpty() ? u" (a conta não tem fonte de recurso ativa)."_s
                                              : u" (fontes da conta: "_s + daConta.join(u", "_s) + u")."_s));
}

// A budget receipt is posted against the chart's revenue account that
// collects its code.
std::optional<FalhaRegra> contaDaReceita(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.receitaDaJanela())
        return std::nullopt;
    const QString codigo = l.texto(u"CODRECEITA");
    if (codigo.isEmpty())
        return falhaObrigatoria(tipo, l, "CODRECEITA");
    // A code the year's revenue table (of the session's version) lacks is
    // the references' refusal.
    if (substituiMes(c) &&
        !registrado(c, u"TBRECEITA"_s, {{u"CODIGO"_s, codigo}, {u"VERSAO"_s, ctx().VersaoReceita.toInt()}}))
        return std::nullopt;
    const auto chave = inteiro(l, u"CHAVE");
    if (!chave || *chave <= 0)
        return falhaColuna(l, u"CODRECEITA"_s, kMsgReceitaSemConta);
    const auto conta = linhaRegistrada(c, u"TBPCONTAS"_s, {{u"CODIGO"_s, *chave}}, {u"TIPOCONTA"_s, u"NREC"_s});
    if (!conta)
        return std::nullopt; // an account the year lacks is the references' refusal
    const LinhaRegra registrada(*conta);
    if (registrada.texto(u"TIPOCONTA") == u"2" && registrada.texto(u"NREC") == codigo)
        return std::nullopt;
    return falhaColuna(l, u"CHAVE"_s, kMsgReceitaSemConta);
}

// An extra-budget receipt "originada de empenho" names a parcel of a
// commitment paid up to its month. Only a payment counts here (RD 2): the
// receipt itself, and the withholdings of the payment, name the same
// commitment and parcel.
std::optional<FalhaRegra> receitaExtraDeEmpenho(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (!tipo.receitaExtraDaJanela() || !tipo.nemp)
        return std::nullopt;
    const int exercicio = exercicioDaLinha(c, l);
    const auto parcela = inteiro(l, u"PARCELA");
    if (l.texto(u"NEMP").toLongLong() <= 0 || !parcela || *parcela <= 0)
        return falhaColuna(l, u"PARCELA"_s, msgReceitaExtraDeEmpenho(exercicio, true));
    const db::Params chave = {
        {u"NEMP"_s, l.texto(u"NEMP")}, {u"PARCELA"_s, *parcela}, {u"RD"_s, 2}, {u"TPLANCAMENTO"_s, 1}};
    if (c.trazido && c.trazido(kTabela, chave))
        return std::nullopt;
    const auto pago = primeiraLinha(
        c,
        u"select first 1 1 from TBCAIXA where NEMP = :n and PARCELA = :p and RD = 2 and "
        u"TPLANCAMENTO = 1 and substring(MMAA from 3 for 4) || "
        u"substring(MMAA from 1 for 2) <= :ordem"_s,
        {{u"n"_s, l.texto(u"NEMP").toLongLong()}, {u"p"_s, *parcela}, {u"ordem"_s, ordemCompetencia(c, l)}});
    if (pago)
        return std::nullopt;
    return falhaColuna(l, u"PARCELA"_s, msgReceitaExtraDeEmpenho(exercicio, false));
}

QString nomeContaRP(const ContextoRegra& c, int codigo)
{
    const auto d = primeiraLinha(c, u"select DESCRICAO from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, codigo}});
    return u"%1 - %2"_s.arg(codigo, 5, 10, QLatin1Char('0')).arg(d ? d->front().asString().trimmed() : QString());
}

// A restos a pagar payment, and its reversal, go on a liability account of
// the resto's own year.
std::optional<FalhaRegra> contaRP(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    const auto chave = inteiro(l, u"CHAVE");
    if (!tipo.pagamentoRestos() || !chave)
        return std::nullopt;
    const QString ano = l.texto(u"ANO_RP");
    const ContaCaixa conta = lerConta(c, *chave);
    QString recusa;
    if (!conta.existe)
        recusa = kMsgContaRPNaoCadastrada.arg(*chave, 5, 10, QLatin1Char('0'));
    else if (conta.extraOrc != 4 && conta.extraOrc != 5)
        recusa = kMsgContaRPNaoRestos.arg(nomeContaRP(c, *chave));
    // An account the set brings without its year (and the year lacks) is
    // given it after the readers, from the set.
    else if (!conta.anoRp.isEmpty() && conta.anoRp != ano)
        recusa = kMsgContaRPOutroAno.arg(nomeContaRP(c, *chave), ano, conta.anoRp);
    if (recusa.isEmpty())
        return std::nullopt;
    QStringList contas;
    db::Query q(c.banco, c.transacao);
    q.setSql(u"select CODIGO from TBPCONTAS where EXTRAORC in (4, 5) and ANO_RP = :ano order by CODIGO"_s);
    q.bind(u"ano"_s, ano);
    q.open();
    for (const auto& r : q.rows())
        contas << nomeContaRP(c, r.front().asInt());
    return falhaColuna(
        l, u"CHAVE"_s,
        recusa + u'\r' +
            (contas.isEmpty() ? kMsgSemContaRPDoAno.arg(ano) : kMsgContasRPDoAno.arg(ano, contas.join(u", "_s))));
}

// A parcel is paid once: a restos a pagar's whatever its payments and
// reversals, a commitment's whatever its rows, entered before it (of an
// earlier month, or of its month under a lower code; the generator's check
// walks stored rows). In the month's import the stored rows of the month
// are the set's, which come before it in its file.
std::optional<FalhaRegra> parcelaRepetida(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    if (tipo.tpl != 1 || (!tipo.pagamentoRestos() && !tipo.pagamentoEmpenho()))
        return std::nullopt;
    const auto parcela = inteiro(l, u"PARCELA");
    if (!parcela)
        return std::nullopt;
    db::Params chave = tipo.pagamentoRestos()
                           ? db::Params{{u"NEMP_RP"_s, l.texto(u"NEMP_RP")}, {u"ANO_RP"_s, l.texto(u"ANO_RP")}}
                           : db::Params{{u"NEMP"_s, l.texto(u"NEMP")}};
    chave.emplace_back(u"PARCELA"_s, *parcela);
    chave.emplace_back(u"RD"_s, 2);
    chave.emplace_back(u"OE"_s, tipo.oe);
    if (c.trazido)
        if (const db::Params* outra = c.trazido(kTabela, chave); outra && outra != &l.campos())
            return falhaColuna(l, u"PARCELA"_s, kMsgParcelaJaCadastrada);
    QString sql = tipo.pagamentoRestos()
                      ? u"select first 1 1 from TBCAIXA where NEMP_RP = :n and ANO_RP = :a and PARCELA = :p and RD = 2 "
                        u"and OE = 2"_s
                      : u"select first 1 1 from TBCAIXA where NEMP = :n and PARCELA = :p and RD = 2 and OE = 1"_s;
    db::Params parametros = {{u"n"_s, (tipo.pagamentoRestos() ? l.texto(u"NEMP_RP") : l.texto(u"NEMP")).toLongLong()},
                             {u"p"_s, *parcela}};
    if (tipo.pagamentoRestos())
        parametros.emplace_back(u"a"_s, l.texto(u"ANO_RP"));
    const QString ordem = ordemCompetencia(c, l);
    if (substituiMes(c)) {
        sql += u" and substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) < :ordem"_s;
        parametros.emplace_back(u"ordem"_s, ordem);
    } else if (const auto codigo = inteiro(l, u"CODIGO"); codigo && *codigo > 0 && !ordem.isEmpty()) {
        sql += u" and (substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) < :ordem or "
               u"(MMAA = :mmaa and CODIGO < :codigo))"_s;
        parametros.emplace_back(u"ordem"_s, ordem);
        parametros.emplace_back(u"mmaa"_s, l.texto(u"MMAA"));
        parametros.emplace_back(u"codigo"_s, *codigo);
    }
    if (!primeiraLinha(c, sql, parametros))
        return std::nullopt;
    return falhaColuna(l, u"PARCELA"_s, kMsgParcelaJaCadastrada);
}

// A transfer pays from a bank account, or from a transfer received (451,
// 457), into a bank account, or into a transfer granted (351, 357): one of
// its sides at least is a bank account, and the two are not the same. Its
// reversal has the sides crossed.
std::optional<FalhaRegra> transferenciaContas(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    const auto codConta = inteiro(l, u"CODCONTA"), chave = inteiro(l, u"CHAVE");
    if (!tipo.transferencia() || !codConta || !chave)
        return std::nullopt;
    if (*codConta == *chave)
        return falhaColuna(l, u"CHAVE"_s, kMsgTransferenciaMesmaConta.arg(*codConta));
    const bool estorno = tipo.tpl == 2;
    const int paga = estorno ? *chave : *codConta, recebe = estorno ? *codConta : *chave;
    const ContaCaixa pagadora = lerConta(c, paga), recebedora = lerConta(c, recebe);
    if (!pagadora.existe || !recebedora.existe)
        return std::nullopt; // the references' refusal
    if (!pagadora.bancaria() && !recebedora.bancaria())
        return falhaColuna(l, u"CODCONTA"_s, kMsgTransferenciaSemContaBancaria);
    const auto lado = [](const ContaCaixa& conta, std::initializer_list<const char16_t*> grupos) {
        if (conta.bancaria())
            return true;
        if (conta.transferencia == 0)
            return false;
        for (const char16_t* g : grupos)
            if (conta.pcasp.startsWith(QStringView(g)))
                return true;
        return false;
    };
    const char* colunaPaga = estorno ? "CHAVE" : "CODCONTA";
    const char* colunaRecebe = estorno ? "CODCONTA" : "CHAVE";
    if (!lado(pagadora, {u"451", u"457"}))
        return falhaColuna(l, QString::fromLatin1(colunaPaga), kMsgCampoObrigatorio);
    if (!lado(recebedora, {u"351", u"357"}))
        return falhaColuna(l, QString::fromLatin1(colunaRecebe), kMsgCampoObrigatorio);
    return std::nullopt;
}

// What a guide row counts in what is still to pay of its guide: a withheld
// receipt adds, its reversal takes off; a payment over takes off, its
// reversal adds.
Currency sinalNaGuia(const LinhaRegra& l)
{
    const Currency v = l.valor(u"VALOR").value_or(Currency());
    const int rd = inteiro(l, u"RD").value_or(0), tpl = inteiro(l, u"TPLANCAMENTO").value_or(0);
    if (rd != 1 && rd != 2)
        return Currency();
    return (rd == 1) == (tpl == 1) ? v : Currency() - v;
}

// An extra-budget expense that pays over a withheld guide (its extra
// account, commitment and parcel) pays no more than is still to pay of it:
// what was withheld, less its reversals, less what other expenses paid over,
// plus their reversals, as the road leaves the guide (the stored rows, the
// month's replaced by those the set brings). The window caps the value of
// one guide ticked at it.
std::optional<FalhaRegra> retidoDaGuia(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    const auto chave = inteiro(l, u"CHAVE"), parcela = inteiro(l, u"PARCELA");
    const qlonglong nemp = l.texto(u"NEMP").toLongLong();
    if (!tipo.despesaExtra() || tipo.tpl != 1 || !chave || !parcela || nemp <= 0)
        return std::nullopt;
    QString sql = u"select coalesce(sum(case when RD = TPLANCAMENTO then VALOR else -VALOR end), 0) from TBCAIXA "
                  u"where OE = 2 and RD in (1, 2) and TPLANCAMENTO in (1, 2) and CHAVE = :chave and NEMP = :nemp and "
                  u"PARCELA = :parcela"_s;
    db::Params parametros = {{u"chave"_s, *chave}, {u"nemp"_s, nemp}, {u"parcela"_s, *parcela}};
    if (!c.competenciaSubstituida.isEmpty()) {
        sql += u" and MMAA <> :mmaa"_s;
        parametros.emplace_back(u"mmaa"_s, c.competenciaSubstituida);
    }
    // The row itself, when stored (the generator's check walks stored rows).
    if (const auto id = inteiro(l, u"ID")) {
        sql += u" and ID <> :id"_s;
        parametros.emplace_back(u"id"_s, *id);
    } else if (const auto codigo = inteiro(l, u"CODIGO")) {
        sql += u" and CODIGO <> :codigo"_s;
        parametros.emplace_back(u"codigo"_s, *codigo);
    }
    db::Query q(c.banco, c.transacao);
    q.setSql(sql);
    q.bind(parametros);
    q.open();
    Currency resta = q.field(0).asCurrency();
    if (c.trazidos)
        for (const db::Params* outra :
             c.trazidos(kTabela, {{u"OE"_s, 2}, {u"CHAVE"_s, *chave}, {u"NEMP"_s, nemp}, {u"PARCELA"_s, *parcela}}))
            if (outra != &l.campos())
                resta += sinalNaGuia(LinhaRegra(*outra));
    const Currency valor = l.valor(u"VALOR").value_or(Currency());
    if (valor <= resta)
        return std::nullopt;
    return falhaColuna(l, u"VALOR"_s,
                       kMsgValorAlemDoRetido.arg(u"%1"_s.arg(nemp, 7, 10, QLatin1Char('0')))
                           .arg(*parcela)
                           .arg(valor.format(), resta.format()));
}

// Whether a row takes money out of the bank it names in CODCONTA: a payment
// of a commitment or of a restos a pagar and an extra-budget expense (not
// their withholdings nor their reversals), and the paying side of a
// transfer or of its reversal.
bool debitaBanco(const TipoCaixa& tipo)
{
    return !tipo.retencao && ((tipo.rd == 2 && tipo.tpl == 1) || tipo.rd == 3);
}

// A debit leaves its bank no balance below zero at the year's end where the
// bank's managing unit forbids it ("Bloquear saldo"): the balance the window
// reads before the row, the row's stored self given back (the generator's
// check walks stored rows). The month's import judges the balance the whole
// set leaves, after writing it.
std::optional<FalhaRegra> saldoBloqueado(const ContextoRegra& c, const LinhaRegra& l)
{
    const TipoCaixa tipo(l);
    const auto conta = inteiro(l, u"CODCONTA");
    const auto valor = l.valor(u"VALOR");
    if (!c.competenciaSubstituida.isEmpty() || !debitaBanco(tipo) || !conta || !valor)
        return std::nullopt;
    const ContaCaixa banco = lerConta(c, *conta);
    if (!banco.bancaria() || !banco.grupo)
        return std::nullopt;
    if (!primeiraLinha(c,
                       u"select first 1 1 from TBORGAO o join TBEMPRESA e on e.UND_GESTORA = o.UND_GESTORA "
                       u"where o.GRUPO_CONT = :grupo and e.BLOQUEARSALDO = 'S'"_s,
                       {{u"grupo"_s, *banco.grupo}}))
        return std::nullopt;
    const auto saldoAno = primeiraLinha(c, SqlSaldoConta(false, false),
                                        {{u"conta"_s, *conta}, {u"data"_s, QDate(exercicioDaLinha(c, l) + 1, 1, 1)}});
    Currency saldo = saldoAno ? saldoAno->front().asCurrency() : Currency();
    // The row itself, when stored: by its ID, else by its code.
    const auto id = inteiro(l, u"ID");
    const auto codigo = inteiro(l, u"CODIGO");
    if (id || (codigo && *codigo > 0))
        if (const auto gravada = primeiraLinha(
                c,
                (id ? u"select sum(VALOR) from TBCAIXA where ID = :chave"_s
                    : u"select sum(VALOR) from TBCAIXA where CODIGO = :chave"_s) +
                    u" and CODCONTA = :conta and RETENCAO = 'N' and (RD = 2 and TPLANCAMENTO = 1 or RD = 3)"_s,
                {{u"chave"_s, id ? *id : *codigo}, {u"conta"_s, *conta}}))
            saldo += gravada->front().asCurrency();
    if (*valor <= saldo)
        return std::nullopt;
    return falhaColuna(l, u"VALOR"_s, kMsgSaldoBloqueado + saldo.format() + u')');
}

} // namespace

std::vector<RegraGravacao> regrasMovimentosCaixa()
{
    return {
        {kTabela, u"caixa.fornecedor"_s, fornecedorDaLinha},
        {kTabela, u"caixa.fonte-da-conta"_s, fonteDaConta},
        {kTabela, u"caixa.conta-da-receita"_s, contaDaReceita},
        {kTabela, u"caixa.receita-extra-de-empenho"_s, receitaExtraDeEmpenho},
        {kTabela, u"caixa.conta-rp"_s, contaRP},
        {kTabela, u"caixa.parcela-repetida"_s, parcelaRepetida},
        {kTabela, u"caixa.transferencia-contas"_s, transferenciaContas},
        {kTabela, u"caixa.retido-da-guia"_s, retidoDaGuia},
        {kTabela, u"caixa.saldo-bloqueado"_s, saldoBloqueado},
    };
}

} // namespace tavrin::regras::caixa
