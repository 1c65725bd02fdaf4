// Budget expense: the commitments of the year in date order against the
// free balance of their appropriation, net of their annulments; the
// liquidations and their reversals; the commitments into their four control
// accounts; the payments into the paid columns and their accounts.
//
// Every source is read once: the commitments whole (the liquidations and the
// payments find their appropriation among them, in memory, instead of a join
// per row), annulments, liquidations and reversals summed by commitment, the
// payments among the treasury's groups (gruposCaixa).
#include "accounting/atualizacao/PassosAtualizacao.h"

#include "core/Funcoes.h"
#include "db/Query.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace tavrin::atualizacao {

namespace {

const QString kSqlAnulacoes = QStringLiteral(R"(
select EMPENHO, sum(VALOR) VL_ANULADO from TBESTORNOEMP where MMAA <= :competencia %1 group by EMPENHO)");

// Every commitment, whatever its month and the scope (a payment finds its
// appropriation through any of them), marked whether it is in the scope.
// Date order decides which commitment takes the balance first; NEMP breaks
// ties so that two runs agree.
const QString kSqlEmpenhos = QStringLiteral(R"(
select NEMP, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VALOR, MMAA, extract(month from DATA) MES,
  VL_SDFICHA, case when 1 = 1 %1 then 1 else 0 end NO_ESCOPO
from TBEMPENHO order by DATA, NEMP)");

// Liquidated (or reversed) amounts by commitment and MMAA.
const QString kSqlLiquidacoes = QStringLiteral(R"(
select EMPENHO, MMAA, sum(VALOR) VL_SOMA from %1 where MMAA <= :competencia group by EMPENHO, MMAA)");

const QString kSqlGravarSaldoFicha = QStringLiteral("update TBEMPENHO set VL_SDFICHA = :saldo where NEMP = :nemp");

const QString kContaCreditoEmpenhado = QStringLiteral("4755000000");

// The scope of the commitments and of the rows that refer to them: with
// the work group, its block of commitment numbers; without the incorporated
// bodies, their órgãos left out.
QString escopoEmpenho(const ParametrosAtualizacao& p, const char* numero, const char* orgao, db::Params& params)
{
    switch (p.indiceEscopo) {
    case GrupoTrabalho:
        params.push_back({QStringLiteral("empenho_de"), p.grupoTrabalho * 1000000});
        params.push_back({QStringLiteral("empenho_ate"), (p.grupoTrabalho + 1) * 1000000});
        return QStringLiteral(" and %1 > :empenho_de and %1 < :empenho_ate").arg(QLatin1String(numero));
    case UnidadeGestora:
        return QStringLiteral(" and %1 not in (select CODIGO from TBORGAO where INCORPORADO = 'S')")
            .arg(QLatin1String(orgao));
    default:
        return {};
    }
}

// The appropriation key in the seven columns from `primeira` on.
ChaveDotacao chaveDaLinha(const db::Query& q, int primeira)
{
    auto t = [&q, primeira](int i) { return q.field(primeira + i).asString().trimmed(); };
    return {t(0), t(1), t(2), t(3), t(4), t(5), t(6)};
}

// The gaps of the work group's numbering: every number between the first
// and the last commitment read that no commitment uses, with the MMAA of
// the commitment after the gap.
void conferirNumeracao(EstadoAtualizacao& e, const std::vector<const EmpenhoAtualizacao*>& empenhos)
{
    std::vector<std::pair<int, QString>> numeros;
    numeros.reserve(empenhos.size());
    for (const EmpenhoAtualizacao* emp : empenhos)
        numeros.emplace_back(emp->nemp, emp->mmaa);
    std::sort(numeros.begin(), numeros.end());
    if (numeros.empty())
        return;
    int esperado = numeros.front().first;
    for (const auto& [nemp, mmaa] : numeros) {
        for (; esperado < nemp; ++esperado)
            e.linha(QStringLiteral("AVISO..........: Empenho não Utilizado:  ") + CompletarZeros(esperado, 7) +
                    QStringLiteral("   Competência: ") + mmaa);
        esperado = nemp + 1;
    }
}

void empenhos(EstadoAtualizacao& e)
{
    // Every annulment up to the competência is deducted from its commitment,
    // in the commitment's own month.
    QHash<int, Currency> anulado;
    {
        db::Params params{{QStringLiteral("competencia"), e.p.competencia}};
        const QString escopo = escopoEmpenho(e.p, "EMPENHO", "ORGAO", params);
        db::Query q(e.banco, &e.t);
        q.setSql(kSqlAnulacoes.arg(escopo));
        q.bind(params);
        e.abrir(q);
        anulado.reserve(q.recordCount());
        for (; !q.eof(); q.next())
            anulado.insert(q.field(0).asInt(), q.field(1).asCurrency());
    }

    // Those of the scope up to the competência month.
    std::vector<const EmpenhoAtualizacao*> doMes;
    for (const EmpenhoAtualizacao& emp : empenhosAtualizacao(e).lista)
        if (emp.noEscopo && emp.mes >= 1 && emp.mes <= e.mes)
            doMes.push_back(&emp);
    if (e.p.indiceEscopo == GrupoTrabalho)
        conferirNumeracao(e, doMes);

    e.iniciarProgresso(int(doMes.size()));
    for (const EmpenhoAtualizacao* emp : doMes) {
        const int nemp = emp->nemp;
        const Currency valor = emp->valor;
        const ChaveDotacao& chave = emp->chave;
        const ResultadoEmpenho r =
            AplicarEmpenhoDotacao(e.dotacoes, chave, periodoDoMes(emp->mes, e.mes), valor - anulado.value(nemp));
        switch (r.modo) {
        case ModoOperacao::DotacaoNaoLocalizada:
            e.linha(QStringLiteral("ERRO:.......... Ficha Orçamentária não localizada para o EMPENHO: ") +
                    QString::number(nemp));
            break;
        case ModoOperacao::SaldoInsuficiente:
            e.linha(QStringLiteral("ERRO:.......... Saldo da Ficha Orçamentária insuficiente para o EMPENHO: ") +
                    CompletarZeros(nemp, 7) + QStringLiteral(" (") + chave.acao + u' ' + chave.ndesp + u' ' +
                    chave.fonte + QStringLiteral(") Valor: ") + valor.format(u"#,##0.00"));
            break;
        case ModoOperacao::Feito:
            break;
        }
        if (r.modo != ModoOperacao::DotacaoNaoLocalizada && r.saldoAnterior != emp->saldoFicha)
            e.saldosFicha.emplace_back(nemp, r.saldoAnterior);
        e.avancar();
    }
}

// The liquidations (or their reversals) of the commitments of the scope,
// whatever the commitment's month, into their appropriation.
void liquidacoes(EstadoAtualizacao& e, const char* tabela, bool estorno)
{
    const EmpenhosAtualizacao& empenhos = empenhosAtualizacao(e);
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlLiquidacoes.arg(QLatin1String(tabela)));
    q.bind(QStringLiteral("competencia"), e.p.competencia);
    e.abrir(q);
    e.iniciarProgresso(q.recordCount());
    for (; !q.eof(); q.next()) {
        const db::Value& empenho = q.field(0);
        const EmpenhoAtualizacao* emp = empenho.isNull() ? nullptr : empenhos.localizar(empenho.asInt());
        if (emp && emp->noEscopo) {
            const Periodo periodo = periodoDoMes(q.field(1).asString().left(2).toInt(), e.mes);
            const Currency valor = q.field(2).asCurrency();
            AplicarLiquidacaoDotacao(e.dotacoes, emp->chave, periodo, estorno ? Currency() : valor,
                                     estorno ? valor : Currency());
        }
        e.avancar();
    }
}

// The year's commitments into the accounts, from the appropriations'
// committed columns (whatever the scope): credit of the commitments-payable
// account and of the committed-credit account, debit of the accounts of
// the appropriation's função and of its expense category. The
// intra-budget natures ("99") stay out; a missing account is passed over.
void empenhosNasContas(EstadoAtualizacao& e)
{
    ContaAtualizacao* aPagar = e.contas.empenhosAPagar();
    ContaAtualizacao* creditoEmpenhado = e.contas.porNrec(kContaCreditoEmpenhado);
    for (const DotacaoAtualizacao& d : e.dotacoes.dotacoes()) {
        if (d.chave.ndesp.startsWith(QLatin1String("99")))
            continue;
        // In January the earlier-months columns receive nothing.
        const Currency anteriores = e.mes == 1 ? Currency() : d.veAtMes;
        const std::pair<ContaAtualizacao*, Lado> postagens[] = {
            {aPagar, Lado::Credito},
            {e.contas.porFuncao(d.chave.funcao), Lado::Debito},
            {e.contas.porNrec(d.chave.ndesp.left(2) + QStringLiteral("22000000")), Lado::Debito},
            {creditoEmpenhado, Lado::Credito},
        };
        for (const auto& [conta, lado] : postagens)
            if (conta)
                SomarExecucaoConta(*conta, lado, d.veBim, d.veMes, anteriores);
    }
}

} // namespace

void AtualizarDespesaEmpenhada(EstadoAtualizacao& e)
{
    empenhos(e);
    liquidacoes(e, "TBLIQUIDACAO", false);
    liquidacoes(e, "TBESTORNOLIQ", true);
    empenhosNasContas(e);
}

void AtualizarDespesaPaga(EstadoAtualizacao& e)
{
    // The budget payments summed by bank, expense account, kind, month and
    // the appropriation of their commitment (none when the commitment is not
    // of the months read), each group posted once.
    const EmpenhosAtualizacao& empenhos = empenhosAtualizacao(e);
    struct Pagamento {
        std::optional<ChaveDotacao> chave;
        Currency valor;
    };
    std::map<std::tuple<int, int, int, int, QString>, Pagamento> grupos;
    for (const GrupoCaixa& g : gruposCaixa(e)) {
        if (g.rd != 2 || g.oe != 1 || !g.nemp || !g.escopoConta)
            continue;
        const EmpenhoAtualizacao* emp = empenhos.localizar(*g.nemp);
        if (emp && !(emp->mes >= 1 && emp->mes <= e.mes))
            emp = nullptr;
        Pagamento& p = grupos[{g.codConta, g.chave, g.tipo, g.mes, emp ? u';' + emp->chave.texto() : QString()}];
        if (emp)
            p.chave = emp->chave;
        p.valor += g.vlEmp;
    }
    e.iniciarProgresso(int(grupos.size()));
    const QString prefixo = QStringLiteral("Atualização Despesa Orçamentária Paga - ");
    for (const auto& [k, p] : grupos) {
        const auto& [codConta, chave, tipo, mes, texto] = k;
        const Periodo periodo = periodoDoMes(mes, e.mes);
        // The bank pays (credit), the expense account receives (debit); a
        // reversal subtracts from both.
        const ResultadoConta banco = AtualizarContaPorCodigo(e.contas, tipo, p.valor, Lado::Credito, periodo, codConta);
        if (!banco)
            e.linha(prefixo + banco.MensagemErroAtualizacao);
        const ResultadoConta despesa = AtualizarContaPorCodigo(e.contas, tipo, p.valor, Lado::Debito, periodo, chave);
        if (!despesa)
            e.linha(prefixo + despesa.MensagemErroAtualizacao);
        if (p.chave)
            AplicarPagamentoDotacao(e.dotacoes, *p.chave, periodo, tipo == 1 ? p.valor : -p.valor);
        e.avancar();
    }
}

const EmpenhosAtualizacao& empenhosAtualizacao(EstadoAtualizacao& e)
{
    if (!e.leituras)
        e.leituras = std::make_shared<LeiturasAtualizacao>();
    std::optional<EmpenhosAtualizacao>& lidos = e.leituras->empenhos;
    if (lidos)
        return *lidos;
    db::Params params;
    const QString escopo = escopoEmpenho(e.p, "NEMP", "ORGAO", params);
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlEmpenhos.arg(escopo));
    q.bind(params);
    e.abrir(q);
    EmpenhosAtualizacao r;
    r.lista.reserve(q.recordCount());
    r.porNemp.reserve(q.recordCount());
    for (; !q.eof(); q.next()) {
        EmpenhoAtualizacao emp;
        emp.nemp = q.field(0).asInt();
        emp.chave = chaveDaLinha(q, 1);
        emp.valor = q.field(8).asCurrency();
        emp.mmaa = q.field(9).asString();
        emp.mes = q.field(10).asInt();
        emp.saldoFicha = q.field(11).asCurrency();
        emp.noEscopo = q.field(12).asInt() == 1;
        r.porNemp.insert(emp.nemp, r.lista.size());
        r.lista.push_back(std::move(emp));
    }
    lidos = std::move(r);
    return *lidos;
}

void gravarSaldosFicha(db::Database& banco, db::Transaction& t, const std::vector<std::pair<int, Currency>>& saldos)
{
    for (const auto& [nemp, saldo] : saldos)
        banco.execute(kSqlGravarSaldoFicha, {{QStringLiteral("saldo"), saldo}, {QStringLiteral("nemp"), nemp}}, &t);
}

} // namespace tavrin::atualizacao
