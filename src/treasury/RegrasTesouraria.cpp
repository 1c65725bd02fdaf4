#include "treasury/RegrasTesouraria.h"

#include "db/Query.h"
#include "treasury/Transferencia.h"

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

} // namespace tavrin

namespace tavrin::regras {

namespace {

const QString kCaixa = QStringLiteral("TBCAIXA");

std::optional<int> inteiro(const LinhaRegra& l, QStringView coluna)
{
    if (!l.tem(coluna))
        return std::nullopt;
    return int(l.campo(coluna)->asInteger());
}

struct ContaCaixa {
    bool existe = false;
    QString tipo, grupoPcasp, pcasp;
    std::optional<int> grupo;
    int transferencia = 0;
    bool bancaria() const { return existe && tipo == u"1"; }
};

ContaCaixa lerConta(const ContextoRegra& c, int codigo)
{
    const auto linha = primeiraLinha(c,
                                     QStringLiteral("select TIPOCONTA, GRUPO_CONTA, GRUPOPCASP, CONTABIL_PCASP, "
                                                    "TRANSFERENCIA from TBPCONTAS where CODIGO = :c"),
                                     {{QStringLiteral("c"), codigo}});
    ContaCaixa conta;
    if (!linha)
        return conta;
    const std::vector<db::Value>& v = *linha;
    conta.existe = true;
    conta.tipo = v[0].asString().trimmed();
    if (!v[1].isNull())
        conta.grupo = v[1].asInt();
    conta.grupoPcasp = v[2].asString().trimmed();
    conta.pcasp = v[3].asString().trimmed();
    conta.transferencia = v[4].asInt();
    return conta;
}

// The work group the row's bank accounts belong to: the session's in a
// window; in the import, a payment's (and its withholdings') is the work
// group of its commitment's organ; other rows name none.
std::optional<int> grupoDaLinha(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString sessao = c.grupoTrabalho.trimmed();
    if (!sessao.isEmpty() && sessao != u"0")
        return sessao.toInt();
    const int rd = inteiro(l, u"RD").value_or(0), oe = inteiro(l, u"OE").value_or(0);
    const bool doEmpenho = (rd == 2 && oe == 1) || (rd == 1 && l.texto(u"RETENCAO") == u"S");
    if (!doEmpenho || !l.tem(u"NEMP") || l.tem(u"NEMP_RP"))
        return std::nullopt;
    const auto g = primeiraLinha(c,
                                 QStringLiteral("select o.GRUPO_CONT from TBEMPENHO e join TBORGAO o on "
                                                "o.CODIGO = e.ORGAO where e.NEMP = :n"),
                                 {{QStringLiteral("n"), *inteiro(l, u"NEMP")}});
    if (!g || g->front().isNull())
        return std::nullopt;
    return g->front().asInt();
}

FalhaRegra falha(const char* coluna, const QString& valor, const QString& mensagem)
{
    return {QString(), QString::fromLatin1(coluna), valor, mensagem};
}

// The competência of the row ("mmaaaa" of its MMAA), else the road's.
QString ordemCompetencia(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString mmaa = l.texto(u"MMAA");
    if (mmaa.size() == 6)
        return mmaa.mid(2, 4) + mmaa.left(2);
    if (c.ano > 0 && c.mes > 0)
        return QStringLiteral("%1%2").arg(c.ano, 4, 10, QLatin1Char('0')).arg(c.mes, 2, 10, QLatin1Char('0'));
    return {};
}

std::optional<FalhaRegra> contaBancaria(const ContextoRegra& c, const LinhaRegra& l)
{
    const int rd = inteiro(l, u"RD").value_or(0);
    const auto codigo = inteiro(l, u"CODCONTA");
    if ((rd != 1 && rd != 2) || !codigo)
        return std::nullopt;
    // An account the year lacks is the references' refusal to name; one
    // the imported set brings along is judged once it is stored.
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
    const ContaCaixa concedida = lerConta(c, *chave);
    if (concedida.transferencia != 1 || !concedida.pcasp.startsWith(u"35"))
        return std::nullopt;
    // The first digit of the account's group is the power that holds it: 1 the legislature.
    const ContaCaixa banco = lerConta(c, *codigo);
    if (banco.bancaria() && banco.grupoPcasp.startsWith(u'1'))
        return falha("CODCONTA", QString::number(*codigo), kMsgDuodecimoBancoCamara.arg(*codigo));
    return std::nullopt;
}

std::optional<FalhaRegra> tipoLancamento(const ContextoRegra&, const LinhaRegra& l)
{
    const int rd = inteiro(l, u"RD").value_or(0);
    const auto tipo = inteiro(l, u"TPLANCAMENTO");
    if (rd < 1 || rd > 3 || !tipo || *tipo == 1 || *tipo == 2)
        return std::nullopt;
    return falha("TPLANCAMENTO", QString::number(*tipo), kMsgTipoLancamentoCaixa.arg(*tipo));
}

std::optional<FalhaRegra> retencao(const ContextoRegra&, const LinhaRegra& l)
{
    const QString r = l.texto(u"RETENCAO");
    if (!l.tem(u"RETENCAO") || r == u"S" || r == u"N")
        return std::nullopt;
    return falha("RETENCAO", r, kMsgRetencaoCaixa.arg(r));
}

std::optional<FalhaRegra> notaNaCompetencia(const ContextoRegra& c, const LinhaRegra& l)
{
    const QDate nf = l.data(u"DATANF");
    const QString competencia = ordemCompetencia(c, l);
    if (!nf.isValid() || competencia.isEmpty() || nf.toString(u"yyyyMM") <= competencia)
        return std::nullopt;
    return falha("DATANF", nf.toString(u"dd/MM/yyyy"), kMsgNotaAposCompetencia);
}

std::optional<FalhaRegra> anoDaNota(const ContextoRegra&, const LinhaRegra& l)
{
    const QDate nf = l.data(u"DATANF");
    if (!nf.isValid() || nf.year() >= 2000)
        return std::nullopt;
    return falha("DATANF", nf.toString(u"dd/MM/yyyy"), kMsgAnoNotaInvalido);
}

std::optional<FalhaRegra> historicoDoPagamento(const ContextoRegra&, const LinhaRegra& l)
{
    if (inteiro(l, u"RD") != 2 || inteiro(l, u"OE") != 1 || !l.tem(u"NEMP") || l.texto(u"HISTORICO").size() >= 50)
        return std::nullopt;
    return falha("HISTORICO", l.texto(u"HISTORICO"), kMsgHistoricoPagamentoCurto);
}

} // namespace

const std::vector<RegraGravacao>& regrasTesouraria()
{
    static const std::vector<RegraGravacao> regras = {
        {kCaixa, QStringLiteral("caixa.tipo-lancamento"), tipoLancamento},
        {kCaixa, QStringLiteral("caixa.retencao"), retencao},
        {kCaixa, QStringLiteral("caixa.conta-bancaria"), contaBancaria},
        {kCaixa, QStringLiteral("caixa.banco-do-grupo"), bancoDoGrupo},
        {kCaixa, QStringLiteral("caixa.duodecimo-do-executivo"), duodecimoDoExecutivo},
        {kCaixa, QStringLiteral("caixa.nota-na-competencia"), notaNaCompetencia},
        {kCaixa, QStringLiteral("caixa.ano-da-nota"), anoDaNota},
        {kCaixa, QStringLiteral("caixa.historico-do-pagamento"), historicoDoPagamento},
    };
    return regras;
}

std::optional<FalhaRegra> conferirRegraTesouraria(const QString& nome, const ContextoRegra& contexto,
                                                  const LinhaRegra& linha)
{
    for (const RegraGravacao& r : regrasTesouraria())
        if (r.nome == nome)
            if (auto f = r.conferir(contexto, linha)) {
                f->regra = r.nome;
                return f;
            }
    return std::nullopt;
}

std::optional<FalhaRegra> conferirLinhaCaixa(db::Database& banco, db::Transaction* t, const db::Params& campos,
                                             int grupoTrabalho)
{
    const LinhaRegra linha(campos);
    const QString mmaa = linha.texto(u"MMAA");
    ContextoRegra c{banco, t, mmaa.mid(2, 4).toInt(), mmaa.left(2).toInt(),
                    grupoTrabalho > 0 ? QString::number(grupoTrabalho) : QString()};
    return conferirRegras(regrasTesouraria(), kCaixa, c, linha);
}

} // namespace tavrin::regras
