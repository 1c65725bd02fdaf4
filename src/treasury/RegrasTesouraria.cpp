/*
 * Gathers the save rules of the treasury's rows into one list and runs them over a row. The list
 * is built once, from the cash rules written here followed by those of the codes, the fields, the
 * movements and the reconciliation. Callers run the rules of one table, or ask for a rule by name;
 * in the first case the context's month and year come from the row's own MMAA. The rules share the
 * readers in the caixa namespace, which interpret numbers, classify the row and look up accounts.
 */
#include "treasury/RegrasTesouraria.h"

#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "treasury/RegrasCaixaComum.h"
#include "treasury/Transferencia.h"

using namespace Qt::StringLiterals;

namespace tavrin {

const QString kMsgContaNaoBancaria = QStringLiteral(
    "A conta %1 não é uma conta bancária (tipo \"1 - Bancária\" do Plano de Contas). Escolha a conta bancária do "
    "lançamento.");
const QString kMsgBancoOutroGrupo = QStringLiteral(
    "A conta bancária %1 não é do grupo de trabalho %2. Escolha uma conta bancária do grupo de trabalho.");
const QString kMsgDuodecimoBancoCamara = QStringLiteral(
    "O duodécimo da Câmara é concedido pelo Executivo e sai de uma conta bancária dele: a conta bancária %1 é da "
    "Câmara. A Câmara lança o que recebe na conta de transferência recebida.");
const QString kMsgTipoLancamentoCaixa =
    QStringLiteral("Tipo de lançamento %1 inválido: 1 (lançamento) ou 2 (estorno).");
const QString kMsgRetencaoCaixa = QStringLiteral("Retenção \"%1\" inválida: \"S\" (receita de retenção) ou \"N\".");

QString legendaPagamentoEmpenho(const QString& coluna)
{
    // A made-up row with RD 2 and OE 1 stands for a commitment payment, so the caption is chosen
    // by the same path a real row takes.
    const db::Params pagamento = {{u"RD"_s, 2}, {u"OE"_s, 1}};
    return regras::caixa::legendaCampo(regras::caixa::TipoCaixa(regras::LinhaRegra(pagamento)), coluna);
}

} // namespace tavrin

namespace tavrin::regras {

namespace caixa {

// An absent column, a blank and a text such as "12a" all give nothing, which stays distinct from a
// written 0. Callers that don't need the difference add value_or(0).
std::optional<int> inteiro(const LinhaRegra& l, QStringView coluna)
{
    if (!l.tem(coluna))
        return std::nullopt;
    bool ok = false;
    const int n = l.texto(coluna).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Missing numbers become 0. nemp and nempRp tell whether the commitment number is filled, not what
// it is: a column present but blank counts as none, or a row that names no commitment would be
// taken for a payment of one.
TipoCaixa::TipoCaixa(const LinhaRegra& l)
    : rd(inteiro(l, u"RD").value_or(0)),
      oe(inteiro(l, u"OE").value_or(0)),
      tpl(inteiro(l, u"TPLANCAMENTO").value_or(0)),
      retencao(l.texto(u"RETENCAO") == u"S"),
      nemp(l.tem(u"NEMP") && !l.texto(u"NEMP").isEmpty()),
      nempRp(l.tem(u"NEMP_RP") && !l.texto(u"NEMP_RP").isEmpty())
{}

// The first member, left blank, is for the rule's name: a rule doesn't know the name it is listed
// under, and conferirRegraTesouraria fills it in.
FalhaRegra falha(const char* coluna, const QString& valor, const QString& mensagem)
{
    return {QString(), QString::fromLatin1(coluna), valor, mensagem};
}

// An account that isn't found comes back with existe unset and the other fields at their defaults.
// Callers that refuse an account for what it is must test existe first, or they would judge those
// defaults.
ContaCaixa lerConta(const ContextoRegra& c, int codigo)
{
    static const QStringList kColunas = {u"TIPOCONTA"_s,      u"GRUPO_CONTA"_s,   u"GRUPOPCASP"_s,
                                         u"CONTABIL_PCASP"_s, u"TRANSFERENCIA"_s, u"EXTRAORC"_s};
    ContaCaixa conta;
    const auto linha = linhaRegistrada(c, u"TBPCONTAS"_s, {{u"CODIGO"_s, codigo}}, kColunas);
    if (!linha)
        return conta;
    const LinhaRegra l(*linha);
    conta.existe = true;
    conta.tipo = l.texto(u"TIPOCONTA");
    conta.grupo = inteiro(l, u"GRUPO_CONTA");
    conta.grupoPcasp = l.texto(u"GRUPOPCASP");
    conta.pcasp = l.texto(u"CONTABIL_PCASP");
    conta.transferencia = inteiro(l, u"TRANSFERENCIA").value_or(0);
    conta.extraOrc = inteiro(l, u"EXTRAORC").value_or(0);
    // The interchange file of the accounts lacks the restos a pagar year:
    // an account the set brings keeps the one the year gave it.
    const db::Params* trazida = c.trazido ? c.trazido(u"TBPCONTAS"_s, {{u"CODIGO"_s, codigo}}) : nullptr;
    // The test is for the column, not for its content. Without it the year is read by a direct
    // query of the stored account; an account that isn't stored either keeps the default anoRp.
    if (trazida && LinhaRegra(*trazida).campo(u"ANO_RP"))
        conta.anoRp = LinhaRegra(*trazida).texto(u"ANO_RP");
    else if (const auto ano = primeiraLinha(c, u"select ANO_RP from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, codigo}}))
        conta.anoRp = ano->front().asString().trimmed();
    return conta;
}

// The month as text with the year first, "202403" for March 2024, so that comparing two texts
// compares two months. The row's MMAA wins over the context's month. An empty result means the
// month is unknown, and the date rules here then don't compare.
QString ordemCompetencia(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString mmaa = l.texto(u"MMAA");
    // MMAA holds the month before the year: "032024" splits into "03" and "2024" and comes out as
    // "202403".
    if (mmaa.size() == 6)
        return mmaa.mid(2, 4) + mmaa.left(2);
    // The zero padding keeps the width at six: without it March would give "20243", which doesn't
    // compare correctly with "202403".
    if (c.ano > 0 && c.mes > 0)
        return u"%1%2"_s.arg(c.ano, 4, 10, QLatin1Char('0')).arg(c.mes, 2, 10, QLatin1Char('0'));
    return {};
}

// The year is the last four characters of a six-character MMAA, 2024 for "032024"; with any other
// length the context's year is used.
int exercicioDaLinha(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString mmaa = l.texto(u"MMAA");
    return mmaa.size() == 6 ? mmaa.mid(2, 4).toInt() : c.ano;
}

// The same column has different captions by window: CODCONTA is "Conta Banco" in a receipt and
// "Conta" in a payment. The row's kind chooses the table, and a column the chosen table lacks
// gives an empty caption.
QString legendaCampo(const TipoCaixa& tipo, QStringView coluna)
{
    struct Legenda {
        const char16_t* coluna;
        const char* legenda;
    };
    // The captions of the receipt windows (the budget one's, which the
    // extra-budget one shares), the extra-budget expense's and the
    // commitment payment's; the restos a pagar payment's are its own table.
    static const Legenda receita[] = {
        {u"CODCONTA", "Conta Banco"},
        {u"CODRECEITA", "Cód. Receita"},
        {u"TPPAGO", "Fonte Recurso"},
        {u"FT_EXERCICIO", "Tipo da Fonte de Recursos"},
        {u"DETALHE_FT", "Detalhe Fonte"},
        {u"DATAMOV", "Data"},
        {u"VALOR", "Valor"},
        {u"FORNECEDOR", "Contrib./Org. Rec."},
        {u"HISTORICO", "Histórico"},
        {u"CHAVE", "Conta Extra Orç."},
        {u"NEMP", "Nº Empenho"},
        {u"PARCELA", "Parcela do Empenho"},
    };
    static const Legenda despesa[] = {
        {u"CODCONTA", "Conta"},
        {u"TPPAGO", "Fonte Recurso"},
        {u"DETALHE_FT", "Detalhe Fonte"},
        {u"CHAVE", "Conta Extra Orç."},
        {u"FORNECEDOR", "Contribuinte"},
        {u"ANO_REF_EXTRA", "Ano de Retenção RE"},
        {u"COMPETENCIA_REF", "Compet. de Referência"},
        {u"DATAMOV", "Data"},
        {u"DOC_DEBAUT", "Deb.Auto."},
        {u"CHEQUE", "Núm. Cheque"},
        {u"VALOR", "Valor"},
        {u"HISTORICO", "Histórico"},
        {u"FT_EXERCICIO", "Tipo da Fonte de Recursos"},
    };
    static const Legenda pagamento[] = {
        {u"NEMP", "Número"},
        {u"PARCELA", "Parcela"},
        {u"CODCONTA", "Conta"},
        {u"TPPAGO", "FT Recurso"},
        {u"VL_EMP", "Valor Bruto R$"},
        {u"VALOR", "Valor Liquido R$"},
        {u"DATAMOV", "Data"},
        {u"DETALHE_FT", "Detalhe FT"},
        {u"DOC_DEBAUT", "Cheque ou Deb. Automatico"},
        {u"CHEQUE", "Cheque ou Deb. Automatico"},
        {u"FORNECEDOR", "Fornecedor"},
        {u"FT_EXERCICIO", "Tipo da Fonte de Recurso"},
        {u"HISTORICO", "Histórico"},
    };
    // The parameter is generic because arrays of different lengths are different types. Captions
    // are narrow literals with accents, hence the UTF-8 conversion.
    const auto procurar = [&](const auto& tabela) {
        for (const Legenda& l : tabela)
            if (coluna == QStringView(l.coluna))
                return QString::fromUtf8(l.legenda);
        return QString();
    };
    // The kinds are tried from restos a pagar down, and receipts are the fallback: a row that fits
    // none of the earlier tests gets the receipt captions.
    if (tipo.pagamentoRestos())
        return rotuloDoCampo(legendaPagamentoRP(coluna.toString()));
    if (tipo.pagamentoEmpenho())
        return procurar(pagamento);
    if (tipo.despesaExtra() || tipo.transferencia())
        return procurar(despesa);
    return procurar(receita);
}

QString msgCampoObrigatorio(const TipoCaixa& tipo, QStringView coluna)
{
    if (tipo.pagamentoEmpenho())
        return msgCampoVazioPagamento(legendaCampo(tipo, coluna));
    // The transfer window names only the documents and the detail.
    if (tipo.transferencia()) {
        // Either document column gives the same message, which speaks of the documents together.
        if (coluna == u"DOC_DEBAUT" || coluna == u"CHEQUE")
            return kMsgTransferenciaSemDocumento;
        if (coluna == u"DETALHE_FT")
            return kMsgTransferenciaSemDetalhe;
        return kMsgCampoObrigatorio;
    }
    return msgCampoRecusado(legendaCampo(tipo, coluna), kMsgCampoObrigatorio);
}

FalhaRegra falhaObrigatoria(const TipoCaixa& tipo, const LinhaRegra& l, const char* coluna)
{
    return falhaColuna(l, QString::fromLatin1(coluna), msgCampoObrigatorio(tipo, QString::fromLatin1(coluna)));
}

} // namespace caixa

namespace {

using namespace caixa;

// The work group of the organ `orgao`, as the road brings it.
std::optional<int> grupoDoOrgao(const ContextoRegra& c, const QString& orgao)
{
    // Without an organ there is nothing to search for, so the group stays unknown.
    if (orgao.isEmpty())
        return std::nullopt;
    const auto o = linhaRegistrada(c, u"TBORGAO"_s, {{u"CODIGO"_s, orgao}}, {u"GRUPO_CONT"_s});
    if (!o)
        return std::nullopt;
    return inteiro(LinhaRegra(*o), u"GRUPO_CONT");
}

// The work group the row's bank accounts belong to: the session's in a
// window; in the import and the generator's check, that of the organ of the
// commitment (or of the restos a pagar) a payment, its withholdings and
// their reversals name, as the set brings them; other rows name none.
std::optional<int> grupoDaLinha(const ContextoRegra& c, const LinhaRegra& l)
{
    // Both an empty group and "0" mean that no session group is set, and the search then goes
    // through the commitment's organ.
    const QString sessao = c.grupoTrabalho.trimmed();
    if (!sessao.isEmpty() && sessao != u"0")
        return sessao.toInt();
    const TipoCaixa tipo(l);
    if (!tipo.movimento())
        return std::nullopt;
    // The restos a pagar number is tried first, so a row that fills both NEMP_RP and NEMP takes
    // the group of the resto. The resto needs its year as well as its number to be found. A
    // missing link on the way leaves the group unknown.
    if (tipo.nempRp) {
        const auto resto = linhaRegistrada(
            c, u"TBRESTOSAPG"_s, {{u"NEMP"_s, l.texto(u"NEMP_RP")}, {u"ANO"_s, l.texto(u"ANO_RP")}}, {u"ORGAO"_s});
        return resto ? grupoDoOrgao(c, LinhaRegra(*resto).texto(u"ORGAO")) : std::nullopt;
    }
    if (tipo.nemp) {
        const auto empenho = linhaRegistrada(c, u"TBEMPENHO"_s, {{u"NEMP"_s, l.texto(u"NEMP")}}, {u"ORGAO"_s});
        return empenho ? grupoDoOrgao(c, LinhaRegra(*empenho).texto(u"ORGAO")) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<FalhaRegra> contaBancaria(const ContextoRegra& c, const LinhaRegra& l)
{
    const int rd = inteiro(l, u"RD").value_or(0);
    const auto codigo = inteiro(l, u"CODCONTA");
    // Rows with RD 3 pass here, whatever their CODCONTA, and so does a row whose code can't be
    // read as a number.
    if ((rd != 1 && rd != 2) || !codigo)
        return std::nullopt;
    // An account neither the year nor the set holds is the references'
    // refusal to name.
    const ContaCaixa conta = lerConta(c, *codigo);
    if (!conta.existe || conta.bancaria())
        return std::nullopt;
    return falha("CODCONTA", QString::number(*codigo), kMsgContaNaoBancaria.arg(*codigo));
}

std::optional<FalhaRegra> bancoDoGrupo(const ContextoRegra& c, const LinhaRegra& l)
{
    const int rd = inteiro(l, u"RD").value_or(0);
    if (rd < 1 || rd > 3)
        return std::nullopt;
    // The accounts to check, each with the column a refusal will name. CHAVE joins for RD 3 alone.
    // CODCONTA goes in first, so when no group is known yet it is the first to set it.
    std::vector<std::pair<const char*, int>> lados;
    if (const auto codigo = inteiro(l, u"CODCONTA"))
        lados.emplace_back("CODCONTA", *codigo);
    if (const auto chave = inteiro(l, u"CHAVE"); chave && rd == 3)
        lados.emplace_back("CHAVE", *chave);
    std::optional<int> grupo = grupoDaLinha(c, l);
    for (const auto& [coluna, codigo] : lados) {
        const ContaCaixa conta = lerConta(c, codigo);
        if (!conta.bancaria())
            continue;
        // A transfer of the import keeps to the group of its first bank.
        if (!grupo && rd == 3)
            grupo = conta.grupo;
        // Two optionals are compared, so a bank without a group differs from a known group and is
        // refused. In an imported transfer with CODCONTA of group 1 and CHAVE of group 2, the
        // first sets the group to 1 and the refusal falls on CHAVE. Both messages take the account
        // as %1 and the group as %2.
        if (grupo && conta.grupo != grupo)
            return falha(coluna, QString::number(codigo),
                         (rd == 3 ? kMsgTransferenciaBancoOutroGrupo : kMsgBancoOutroGrupo).arg(codigo).arg(*grupo));
    }
    return std::nullopt;
}

std::optional<FalhaRegra> duodecimoDoExecutivo(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto chave = inteiro(l, u"CHAVE"), codigo = inteiro(l, u"CODCONTA");
    if (inteiro(l, u"RD").value_or(0) != 3 || !chave || !codigo)
        return std::nullopt;
    // The CHAVE account decides whether the rule applies at all, so it is read first and the bank
    // is looked up just for rows that get past it.
    const ContaCaixa concedida = lerConta(c, *chave);
    if (concedida.transferencia != 1 || !concedida.pcasp.startsWith(u"35"))
        return std::nullopt;
    // The first digit of the account's group is the power that holds it: 1 the legislature.
    const ContaCaixa banco = lerConta(c, *codigo);
    // The refusal names CODCONTA, the bank, and not the CHAVE account that brought the rule into
    // play.
    if (banco.bancaria() && banco.grupoPcasp.startsWith(u'1'))
        return falha("CODCONTA", QString::number(*codigo), kMsgDuodecimoBancoCamara.arg(*codigo));
    return std::nullopt;
}

std::optional<FalhaRegra> tipoLancamento(const ContextoRegra&, const LinhaRegra& l)
{
    const int rd = inteiro(l, u"RD").value_or(0);
    const auto tipo = inteiro(l, u"TPLANCAMENTO");
    // A row without the entry type passes: the rule judges a number that was given and doesn't
    // demand one.
    if (rd < 1 || rd > 3 || !tipo || *tipo == 1 || *tipo == 2)
        return std::nullopt;
    return falha("TPLANCAMENTO", QString::number(*tipo), kMsgTipoLancamentoCaixa.arg(*tipo));
}

std::optional<FalhaRegra> retencao(const ContextoRegra&, const LinhaRegra& l)
{
    const QString r = l.texto(u"RETENCAO");
    // A row that lacks the column passes, but a column that is present must hold exactly "S" or
    // "N", so a blank one is refused.
    if (!l.tem(u"RETENCAO") || r == u"S" || r == u"N")
        return std::nullopt;
    return falha("RETENCAO", r, kMsgRetencaoCaixa.arg(r));
}

std::optional<FalhaRegra> notaNaCompetencia(const ContextoRegra& c, const LinhaRegra& l)
{
    const QDate nf = l.data(u"DATANF");
    const QString competencia = ordemCompetencia(c, l);
    // An invoice dated later in the same month passes, since the day isn't compared: for "202403",
    // 31/03/2024 is accepted and 01/04/2024 refused.
    if (!nf.isValid() || competencia.isEmpty() || nf.toString(u"yyyyMM") <= competencia)
        return std::nullopt;
    return falha("DATANF", nf.toString(u"dd/MM/yyyy"), kMsgNotaAposCompetencia);
}

std::optional<FalhaRegra> anoDaNota(const ContextoRegra&, const LinhaRegra& l)
{
    const QDate nf = l.data(u"DATANF");
    // 1999 is refused and 2000 passes. A missing date is not this rule's concern.
    if (!nf.isValid() || nf.year() >= 2000)
        return std::nullopt;
    return falha("DATANF", nf.toString(u"dd/MM/yyyy"), kMsgAnoNotaInvalido);
}

std::optional<FalhaRegra> historicoDoPagamento(const ContextoRegra&, const LinhaRegra& l)
{
    // An empty optional differs from every number, so a row without RD or OE passes. For a
    // commitment payment 49 characters are refused and 50 are enough; a missing history counts as
    // length 0 and is refused.
    if (inteiro(l, u"RD") != 2 || inteiro(l, u"OE") != 1 || !l.tem(u"NEMP") || l.texto(u"HISTORICO").size() >= 50)
        return std::nullopt;
    return falha("HISTORICO", l.texto(u"HISTORICO"), kMsgHistoricoPagamentoCurto);
}

} // namespace

const std::vector<RegraGravacao>& regrasTesouraria()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid and the order of the rules is fixed.
    static const std::vector<RegraGravacao> regras = [] {
        std::vector<RegraGravacao> r = {
            {kTabela, u"caixa.tipo-lancamento"_s, tipoLancamento},
            {kTabela, u"caixa.retencao"_s, retencao},
            {kTabela, u"caixa.conta-bancaria"_s, contaBancaria},
            {kTabela, u"caixa.banco-do-grupo"_s, bancoDoGrupo},
            {kTabela, u"caixa.duodecimo-do-executivo"_s, duodecimoDoExecutivo},
            {kTabela, u"caixa.nota-na-competencia"_s, notaNaCompetencia},
            {kTabela, u"caixa.ano-da-nota"_s, anoDaNota},
            {kTabela, u"caixa.historico-do-pagamento"_s, historicoDoPagamento},
        };
        // The codes first: a rule of the fields reads the rows they name.
        for (auto parte : {regrasCodigosCaixa(), regrasCamposCaixa(), regrasMovimentosCaixa(), regrasConciliacao()})
            r.insert(r.end(), parte.begin(), parte.end());
        // The entries carry their own table, which is how the cash rules and the reconciliation
        // rules can live in one list.
        return r;
    }();
    return regras;
}

// An unknown name gives the same answer as a rule that passed, so a misspelt name goes unnoticed.
// The search goes on past a rule of that name that passes, and a second one under the same name
// would still be tried.
std::optional<FalhaRegra> conferirRegraTesouraria(const QString& nome, const ContextoRegra& contexto,
                                                  const LinhaRegra& linha)
{
    for (const RegraGravacao& r : regrasTesouraria())
        if (r.nome == nome)
            if (auto f = r.conferir(contexto, linha)) {
                // The rule leaves its name blank, so it is written in here for the caller to know
                // which one refused.
                f->regra = r.nome;
                return f;
            }
    return std::nullopt;
}

namespace {

ContextoRegra contextoDaLinha(db::Database& banco, db::Transaction* t, const LinhaRegra& linha, int grupoTrabalho)
{
    // "032024" gives year 2024 and month 3. Without MMAA both become 0, which ordemCompetencia
    // takes as an unknown month. A group of zero or less becomes an empty text, and grupoDaLinha
    // then looks for the group through the row's commitment.
    const QString mmaa = linha.texto(u"MMAA");
    return ContextoRegra{banco, t, mmaa.mid(2, 4).toInt(), mmaa.left(2).toInt(),
                         grupoTrabalho > 0 ? QString::number(grupoTrabalho) : QString()};
}

} // namespace

std::optional<FalhaRegra> conferirLinhaCaixa(db::Database& banco, db::Transaction* t, const db::Params& campos,
                                             int grupoTrabalho)
{
    // The row is wrapped once and serves twice, to give the context its month and to be checked.
    const LinhaRegra linha(campos);
    return conferirRegras(regrasTesouraria(), kTabela, contextoDaLinha(banco, t, linha, grupoTrabalho), linha);
}

// Takes the same rules and context as conferirLinhaCaixa, but returns a list of refusals instead
// of a single one.
std::vector<FalhaRegra> falhasLinhaCaixa(db::Database& banco, db::Transaction* t, const db::Params& campos,
                                         int grupoTrabalho)
{
    const LinhaRegra linha(campos);
    return falhasRegras(regrasTesouraria(), kTabela, contextoDaLinha(banco, t, linha, grupoTrabalho), linha);
}

std::vector<FalhaRegra> falhasItemConciliacao(db::Database& banco, db::Transaction* t, const db::Params& campos,
                                              int grupoTrabalho)
{
    const LinhaRegra linha(campos);
    // The same list serves here; the table name picks out the rules of regrasConciliacao.
    return falhasRegras(regrasTesouraria(), u"TBCONCILIACAO"_s, contextoDaLinha(banco, t, linha, grupoTrabalho), linha);
}

} // namespace tavrin::regras
