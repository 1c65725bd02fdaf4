// Budget expense: the commitments of the year in date order against the
// free balance of their appropriation, net of their annulments; the
// liquidations and their reversals; the commitments into their four control
// accounts; the payments into the paid columns and their accounts.
//
// Every source is read once, summed in SQL where only sums matter:
// annulments by commitment, liquidations, reversals and payments by
// appropriation key and month (joined to their commitment in the query).
#include "accounting/atualizacao/PassosAtualizacao.h"

#include "core/Funcoes.h"
#include "db/Query.h"

#include <algorithm>

namespace tavrin::atualizacao {

namespace {

const QString kSqlAnulacoes = QStringLiteral(R"(
select EMPENHO, sum(VALOR) VL_ANULADO from TBESTORNOEMP where MMAA <= :competencia %1 group by EMPENHO)");

// Date order decides which commitment takes the balance first; NEMP breaks
// ties so that two runs agree.
const QString kSqlEmpenhos = QStringLiteral(R"(
select NEMP, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VALOR, MMAA, extract(month from DATA) MES,
  VL_SDFICHA
from TBEMPENHO where extract(month from DATA) <= :mes %1 order by DATA, NEMP)");

// Liquidated (or reversed) amounts by appropriation key and MMAA.
const QString kSqlLiquidacoes = QStringLiteral(R"(
select e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, l.MMAA, sum(l.VALOR) VL_SOMA
from %1 l join TBEMPENHO e on e.NEMP = l.EMPENHO
where l.MMAA <= :competencia %2
group by e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, l.MMAA)");

// Budget payments (gross, VL_EMP) by bank, expense account, kind and month,
// with the key of their commitment's appropriation (null when the
// commitment is not of the months read).
const QString kSqlPagamentos = QStringLiteral(R"(
select c.CODCONTA, c.CHAVE, c.TPLANCAMENTO, extract(month from c.DATAMOV) MES, e.ORGAO, e.FUNCAO, e.SUBFUNCAO,
  e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, sum(c.VL_EMP) VL_SOMA
from TBCAIXA c left join TBEMPENHO e on e.NEMP = c.NEMP and extract(month from e.DATA) <= :mes
where c.NEMP is not null and c.RD = 2 and c.OE = 1 and extract(month from c.DATAMOV) <= :mes %1
group by c.CODCONTA, c.CHAVE, c.TPLANCAMENTO, extract(month from c.DATAMOV), e.ORGAO, e.FUNCAO, e.SUBFUNCAO,
  e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE)");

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
void conferirNumeracao(EstadoAtualizacao& e, const db::Query& q, int colNemp, int colMmaa)
{
    std::vector<std::pair<int, QString>> numeros;
    numeros.reserve(q.rows().size());
    for (const auto& linha : q.rows())
        numeros.emplace_back(linha[std::size_t(colNemp)].asInt(), linha[std::size_t(colMmaa)].asString());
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

    db::Params params{{QStringLiteral("mes"), e.mes}};
    const QString escopo = escopoEmpenho(e.p, "NEMP", "ORGAO", params);
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlEmpenhos.arg(escopo));
    q.bind(params);
    e.abrir(q);
    const int colNemp = q.fieldIndex(QStringLiteral("NEMP")), colChave = q.fieldIndex(QStringLiteral("ORGAO")),
              colValor = q.fieldIndex(QStringLiteral("VALOR")), colMmaa = q.fieldIndex(QStringLiteral("MMAA")),
              colMes = q.fieldIndex(QStringLiteral("MES")), colSaldo = q.fieldIndex(QStringLiteral("VL_SDFICHA"));
    if (e.p.indiceEscopo == GrupoTrabalho)
        conferirNumeracao(e, q, colNemp, colMmaa);

    e.iniciarProgresso(q.recordCount());
    for (; !q.eof(); q.next()) {
        const int nemp = q.field(colNemp).asInt();
        const Currency valor = q.field(colValor).asCurrency();
        const ChaveDotacao chave = chaveDaLinha(q, colChave);
        const ResultadoEmpenho r = AplicarEmpenhoDotacao(
            e.dotacoes, chave, periodoDoMes(q.field(colMes).asInt(), e.mes), valor - anulado.value(nemp));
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
        if (r.modo != ModoOperacao::DotacaoNaoLocalizada && r.saldoAnterior != q.field(colSaldo).asCurrency())
            e.saldosFicha.emplace_back(nemp, r.saldoAnterior);
        e.avancar();
    }
}

void liquidacoes(EstadoAtualizacao& e, const char* tabela, bool estorno)
{
    db::Params params{{QStringLiteral("competencia"), e.p.competencia}};
    const QString escopo = escopoEmpenho(e.p, "e.NEMP", "e.ORGAO", params);
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlLiquidacoes.arg(QLatin1String(tabela), escopo));
    q.bind(params);
    e.abrir(q);
    e.iniciarProgresso(q.recordCount());
    for (; !q.eof(); q.next()) {
        const Periodo periodo = periodoDoMes(q.field(7).asString().left(2).toInt(), e.mes);
        const Currency valor = q.field(8).asCurrency();
        AplicarLiquidacaoDotacao(e.dotacoes, chaveDaLinha(q, 0), periodo, estorno ? Currency() : valor,
                                 estorno ? valor : Currency());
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
    db::Params params{{QStringLiteral("mes"), e.mes}};
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlPagamentos.arg(escopoCaixa(e.p, FormaEscopo::Conta, params)));
    q.bind(params);
    e.abrir(q);
    e.iniciarProgresso(q.recordCount());
    const QString prefixo = QStringLiteral("Atualização Despesa Orçamentária Paga - ");
    for (; !q.eof(); q.next()) {
        const int tipo = q.field(2).asInt();
        const Periodo periodo = periodoDoMes(q.field(3).asInt(), e.mes);
        const Currency valor = q.field(11).asCurrency();
        // The bank pays (credit), the expense account receives (debit); a
        // reversal subtracts from both.
        const ResultadoConta banco =
            AtualizarContaPorCodigo(e.contas, tipo, valor, Lado::Credito, periodo, q.field(0).asInt());
        if (!banco)
            e.linha(prefixo + banco.MensagemErroAtualizacao);
        const ResultadoConta despesa =
            AtualizarContaPorCodigo(e.contas, tipo, valor, Lado::Debito, periodo, q.field(1).asInt());
        if (!despesa)
            e.linha(prefixo + despesa.MensagemErroAtualizacao);
        if (!q.field(4).isNull())
            AplicarPagamentoDotacao(e.dotacoes, chaveDaLinha(q, 4), periodo, tipo == 1 ? valor : -valor);
        e.avancar();
    }
}

void gravarSaldosFicha(db::Database& banco, db::Transaction& t, const std::vector<std::pair<int, Currency>>& saldos)
{
    for (const auto& [nemp, saldo] : saldos)
        banco.execute(kSqlGravarSaldoFicha, {{QStringLiteral("saldo"), saldo}, {QStringLiteral("nemp"), nemp}}, &t);
}

} // namespace tavrin::atualizacao
