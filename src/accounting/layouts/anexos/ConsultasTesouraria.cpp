#include "accounting/layouts/anexos/ConsultasTesouraria.h"

#include "accounting/layouts/anexos/SqlAnexos.h"
#include "core/Funcoes.h"
#include "core/Meses.h"
#include "shell/ConsultasSaldo.h"

namespace tavrin {

using report::MemoryRowSource;
using namespace anexos;

namespace {

// The treasury accounts of the verification term (no registration date test).
const QString kSqlContasTermo = QStringLiteral(R"(
select CODIGO, CONTA from TBPCONTAS
where CONTA is not null and TIPOCONTA = '1'
  and (CA = '1' or CODIGO in (select distinct CODCONTA from TBCAIXA where MMAA <= :competencia))%1
order by CODIGO)");

const QString kSqlContasExtra = QStringLiteral(R"(
select p.CODIGO, p.CONTABIL_PCASP, p.DESCRICAO, n.NATUREZA
from TBPCONTAS p left join TBCONTABIL_PCASP n on n.CODIGO = p.CONTABIL_PCASP
where p.EXTRAORC = 1
order by p.CONTABIL_PCASP, p.CODIGO)");

// Opening entries of every account: debit where it is CODCONTA, credit where CHAVE.
const QString kSqlAberturaExtra = QStringLiteral(R"(
select m.CONTA, sum(m.DEBITO), sum(m.CREDITO) from (
  select c.CODCONTA CONTA, c.VALOR DEBITO, 0 CREDITO from TBCAIXA c where c.RD = 0 and c.OE = 0%1
  union all
  select c.CHAVE, 0, c.VALOR from TBCAIXA c where c.RD = 0 and c.OE = 0%1) m
group by m.CONTA)");

// Extra-budget receipts (RD 1) and payments (RD 2) by account (CHAVE), net of reversals.
const QString kSqlMovimentoExtra = QStringLiteral(R"(
select c.CHAVE, c.RD,
  sum(c.VALOR * %1) ATEMES,
  sum(case when c.MMAA = :competencia then c.VALOR * %1 else 0 end) MES
from TBCAIXA c
where c.OE = 2 and c.RD in (1, 2) and c.MMAA <= :competencia%2
group by c.CHAVE, c.RD)");

const QString kSqlDecretos = QStringLiteral(R"(
select d.NUMERO, d.ANO, d.ORGAO, o.DESCR, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE, d.DATA,
       d.TIPO, d.VALOR, d.VALOR_SF, d.VALOR_AD, d.VALOR_EA, d.VALOR_OC
from TBDECRETO d left join TBORGAO o on o.CODIGO = d.ORGAO
where d.MMAA = :competencia
order by d.NUMERO, d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE)");

// Budget and extra-budget movements of the units' accounts, by kind, in the
// month and up to it: VALOR and VL_EMP, by RD, OE, TPLANCAMENTO, revenue
// class (1 revenue, 2 deduction, 0 none) and whether a restos-a-pagar
// payment.
const QString kSqlMovimentoUGs = QStringLiteral(R"(
select c.RD, c.OE, c.TPLANCAMENTO,
  case when c.TIPO_LAN_REC = 1 then 1 when c.TIPO_LAN_REC > 1 then 2 else 0 end CLASSE,
  case when c.NEMP_RP is null then 0 else 1 end RP,
  sum(case when c.MMAA = :competencia then c.VALOR else 0 end), sum(c.VALOR),
  sum(case when c.MMAA = :competencia then c.VL_EMP else 0 end), sum(c.VL_EMP)
from TBCAIXA c
where c.RD in (1, 2) and c.OE in (1, 2) and c.TPLANCAMENTO in (1, 2) and c.MMAA <= :competencia
  and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in
                     (select GRUPO_CONT from TBORGAO where UND_GESTORA in (:ugs)))
group by 1, 2, 3, 4, 5)");

// Transfers across the border of the units' bank accounts: received (an
// entry from an account that is not a bank into one of theirs, or a
// reversal the other way) and released.
const QString kSqlTransferenciasUGs = QStringLiteral(R"(
select
  sum(case when c.MMAA = :competencia then c.VALOR * (%1) else 0 end), sum(c.VALOR * (%1)),
  sum(case when c.MMAA = :competencia then c.VALOR * (%2) else 0 end), sum(c.VALOR * (%2))
from TBCAIXA c
where c.RD = 3 and c.MMAA <= :competencia)");

// The sign of a transfer row on one side: %1 the account that gives on an
// entry, %2 the one that receives; a reversal counts the other way round.
const QString kSentidoTransferencia =
    QStringLiteral("case when c.TPLANCAMENTO = 1 and c.CODCONTA in (%1) and c.CHAVE in (%2) then 1 "
                   "when c.TPLANCAMENTO = 2 and c.CHAVE in (%1) and c.CODCONTA in (%2) then -1 else 0 end");

} // namespace

DemonstrativoFinanceiro consultaDemonstrativoFinanceiro(db::Database& banco, const Competencia& c,
                                                        const QStringList& ugs)
{
    using D = DemonstrativoFinanceiro;
    D d;
    std::vector<db::Value> lista(ugs.cbegin(), ugs.cend());
    const QString competencia = c.mmaaaa();

    // Sums: [kind][0 month, 1 up to it].
    std::array<Currency, 2> ro{}, estRo{}, re{}, estRe{}, dor{}, estDo{}, de{}, estDe{};
    db::Query q(banco);
    q.setSql(kSqlMovimentoUGs);
    q.bind(QStringLiteral("competencia"), competencia);
    q.bindList(QStringLiteral("ugs"), lista);
    q.open();
    for (; !q.eof(); q.next()) {
        const int rd = q.field(0).asInt(), oe = q.field(1).asInt(), tpl = q.field(2).asInt(),
                  classe = q.field(3).asInt();
        const bool rp = q.field(4).asInt() == 1;
        const std::array<Currency, 2> valor{q.field(5).asCurrency(), q.field(6).asCurrency()};
        const std::array<Currency, 2> vlEmp{q.field(7).asCurrency(), q.field(8).asCurrency()};
        const auto somar = [](std::array<Currency, 2>& a, const std::array<Currency, 2>& v, int sinal = 1) {
            a[0] += v[0] * sinal;
            a[1] += v[1] * sinal;
        };
        if (rd == 1 && oe == 1 && classe != 0)
            somar(tpl == 1 ? ro : estRo, valor, classe == 1 ? 1 : -1); // revenue net of its deductions
        else if (rd == 1 && oe == 2)
            somar(tpl == 1 ? re : estRe, valor);
        else if (rd == 2 && oe == 1)
            somar(tpl == 1 ? dor : estDo, vlEmp);
        else if (rd == 2 && oe == 2)
            // A restos-a-pagar payment counts gross; its reversal, like any other, net.
            somar(tpl == 1 ? de : estDe, tpl == 1 && rp ? vlEmp : valor);
    }

    // The units' bank accounts.
    const QString bancosUGs = QStringLiteral("select CODIGO from TBPCONTAS where TIPOCONTA = '1' and GRUPO_CONTA in "
                                             "(select GRUPO_CONT from TBORGAO where UND_GESTORA in (:ugs))");
    db::Query t(banco);
    const QString naoBanco = QStringLiteral("select CODIGO from TBPCONTAS where TIPOCONTA <> '1'");
    t.setSql(kSqlTransferenciasUGs.arg(kSentidoTransferencia.arg(naoBanco, bancosUGs),
                                       kSentidoTransferencia.arg(bancosUGs, naoBanco)));
    t.bind(QStringLiteral("competencia"), competencia);
    t.bindList(QStringLiteral("ugs"), lista);
    t.open();
    const std::array<Currency, 2> trRec{t.field(0).asCurrency(), t.field(1).asCurrency()};
    const std::array<Currency, 2> trDesp{t.field(2).asCurrency(), t.field(3).asCurrency()};

    // Bank balances: at the end of the month before (January: the opening),
    // the opening, and at the end of the competência.
    const auto modulo = moduloSaldos(banco);
    QString listaUGs;
    for (const QString& u : ugs)
        listaUGs += (listaUGs.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char('\'') +
                    QString(u).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    const QString ano = QString::number(c.ano());
    const Currency saldoAnterior = CalcularSaldoBancos(CompletarZeros(c.mes() - 1, 2) + ano, 3, listaUGs);
    const Currency saldoAbertura = CalcularSaldoBancos(QStringLiteral("00") + ano, 3, listaUGs);
    const Currency saldoSeguinte = CalcularSaldoBancos(competencia, 3, listaUGs);

    for (int k = 0; k < 2; ++k) {
        auto& v = d.valores;
        v[D::ReceitaOrcamentaria][k] = ro[k];
        v[D::EstornoReceitaOrcamentaria][k] = -estRo[k];
        v[D::ReceitaOrcamentariaLiquida][k] = ro[k] - estRo[k];
        v[D::ReceitaExtra][k] = re[k];
        v[D::EstornoReceitaExtra][k] = -estRe[k];
        v[D::ReceitaExtraLiquida][k] = re[k] - estRe[k];
        v[D::TransferenciaRecebida][k] = trRec[k];
        v[D::SaldoAnterior][k] = k == 0 ? saldoAnterior : saldoAbertura;
        v[D::DespesaOrcamentaria][k] = dor[k];
        v[D::EstornoDespesaOrcamentaria][k] = -estDo[k];
        v[D::DespesaOrcamentariaLiquida][k] = dor[k] - estDo[k];
        v[D::DespesaExtra][k] = de[k];
        v[D::EstornoDespesaExtra][k] = -estDe[k];
        v[D::DespesaExtraLiquida][k] = de[k] - estDe[k];
        v[D::TransferenciaLiberada][k] = trDesp[k];
        v[D::SaldoSeguinte][k] = saldoSeguinte;
        d.totalReceitas[k] = ro[k] - estRo[k] + re[k] - estRe[k] + trRec[k] + v[D::SaldoAnterior][k];
        d.totalDespesas[k] = dor[k] - estDo[k] + de[k] - estDe[k] + trDesp[k] + saldoSeguinte;
    }
    return d;
}

std::shared_ptr<MemoryRowSource> consultaResumoRecDespExtra(db::Database& banco, const Competencia& c,
                                                            const EscopoPacote& escopo)
{
    db::Params pa;
    std::map<std::int64_t, std::array<Currency, 2>> abertura;
    db::Query a = abrir(banco, kSqlAberturaExtra.arg(escopo.tipoLancamento(QStringLiteral("c.TPLANCAMENTO"), pa)), pa);
    for (; !a.eof(); a.next())
        abertura[a.field(0).asInteger()] = {a.field(1).asCurrency(), a.field(2).asCurrency()};

    db::Params pm{{QStringLiteral("competencia"), c.mmaaaa()}};
    std::map<std::pair<std::int64_t, int>, std::array<Currency, 2>> movimento; // (account, RD) -> up to, month
    db::Query m = abrir(banco, kSqlMovimentoExtra.arg(kSinal, escopo.contas(QStringLiteral("c.CODCONTA"), pm)), pm);
    for (; !m.eof(); m.next())
        movimento[{m.field(0).asInteger(), m.field(1).asInt()}] = {m.field(2).asCurrency(), m.field(3).asCurrency()};

    auto linhas = std::make_shared<MemoryRowSource>(
        QStringList{"CODIGO", "CONTABIL_PCASP", "DESCRICAO", "NATUREZA", "A1", "A2", "B1", "B2", "C1", "C2", "D"});
    db::Query q = abrir(banco, kSqlContasExtra, {});
    for (; !q.eof(); q.next()) {
        const std::int64_t conta = q.field(0).asInteger();
        const auto ab = abertura[conta];
        const auto rec = movimento[{conta, 1}];
        const auto pag = movimento[{conta, 2}];
        const Currency d = (ab[0] + pag[0]) - (ab[1] + rec[0]);
        linhas->addRow({q.field(0), q.field(1), q.field(2), q.field(3).asString().trimmed(), ab[0], ab[1], rec[0],
                        rec[1], pag[0], pag[1], d});
    }
    return linhas;
}

TermoConferencia consultaTermoConferencia(db::Database& banco, const Competencia& c, const EscopoPacote& escopo)
{
    TermoConferencia t;
    t.mes = nomeDoMes(c.mes()) + QStringLiteral(" de ") + QString::number(c.ano());
    db::Params p{{QStringLiteral("competencia"), c.mmaaaa()}};
    const auto modulo = moduloSaldos(banco);
    const QString data = dataSeguinteCompetencia(c);
    db::Query q = abrir(banco, kSqlContasTermo.arg(escopo.grupoConta(QStringLiteral("GRUPO_CONTA"), p)), p);
    for (; !q.eof(); q.next()) {
        ++t.contas;
        const Currency saldo = CalcularSaldoContaBancaria(q.field(0).asInt(), data, QStringLiteral("N"));
        if (q.field(1).asString().trimmed() == QLatin1String("000000000000"))
            t.caixa += saldo;
        else
            t.bancos += saldo;
    }
    return t;
}

QString extensoTermo(Currency total)
{
    // Words are written for amounts of zero and above only.
    if (total.isNegative())
        return kMsgConfiraSaldo;
    const QString palavras = ValorPorExtenso(total);
    if (palavras.isEmpty() && !total.isZero())
        return kMsgConfiraSaldo; // above what the words can say
    return QStringLiteral("(") + palavras.trimmed() + QStringLiteral(")");
}

std::shared_ptr<MemoryRowSource> consultaDecretoMensal(db::Database& banco, const Competencia& c)
{
    auto linhas = std::make_shared<MemoryRowSource>(
        QStringList{"NUMERO", "ANO", "ORGAO", "DESCR", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE",
                    "DATA", "TIPO", "VALOR", "VALOR_SF", "VALOR_AD", "VALOR_EA", "VALOR_OC"});
    db::Query q = abrir(banco, kSqlDecretos, {{QStringLiteral("competencia"), c.mmaaaa()}});
    for (; !q.eof(); q.next()) {
        std::vector<db::Value> linha;
        for (int i = 0; i < 17; ++i)
            linha.push_back(i >= 12 ? db::Value(q.field(i).asCurrency()) : q.field(i));
        linhas->addRow(std::move(linha));
    }
    return linhas;
}

} // namespace tavrin
