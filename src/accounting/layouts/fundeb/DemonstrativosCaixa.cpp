/*
 * Builds the rows of the FUNDEB and health cash statements and stores them for the operator under
 * a report code. Both entry points drive one collector: grouped cash queries feed signed amounts
 * into rows keyed by section and reference, the account balances are added, and the whole set is
 * written at the end. VALOR01 holds the month and VALOR02 the accumulated amount, while TIPO parts
 * the incoming side with opening balances (0001) from the outgoing side with closing balances
 * (0002). The two statements differ in how they select cash rows, and the health one also shows
 * transfers between accounts.
 */
#include "accounting/layouts/fundeb/DemonstrativosCaixa.h"

#include "db/Query.h"
#include "planning/LinhasRel01.h"
#include "shell/ConsultasSaldo.h"

#include <QHash>

namespace tavrin {

namespace {

// Budget receipts summed by revenue code, kind, deduction kind and month.
const QString kSqlReceitasPorMes = QStringLiteral(R"(
select c.CODRECEITA, c.TPLANCAMENTO, c.TIPO_LAN_REC, extract(month from c.DATAMOV) MES, sum(c.VALOR) SOMA
  from TBCAIXA c
 where c.RD = 1 and c.OE = 1 %1
 group by c.CODRECEITA, c.TPLANCAMENTO, c.TIPO_LAN_REC, extract(month from c.DATAMOV))");

// Other cash rows of one RD/OE summed by their accounts, resource, kind and month.
const QString kSqlMovimentos = QStringLiteral(R"(
select c.CODCONTA, c.CHAVE, c.TPPAGO, c.TPLANCAMENTO, extract(month from c.DATAMOV) MES, sum(%2) SOMA
  from TBCAIXA c
 where c.RD = :rd %3 %1
 group by c.CODCONTA, c.CHAVE, c.TPPAGO, c.TPLANCAMENTO, extract(month from c.DATAMOV))");

// These accounts supply the balance sections. Both bank account columns are read, and saldos picks
// one of them for the reference.
const QString kSqlContasBalanco = QStringLiteral(R"(
select CODIGO, DESCRICAO, CODCONTA, CODCONTARPPS from TBPCONTAS
 where TIPOCONTA = '1' and CONTA is not null and CA = '1' and TPESPECIAL = :especial
 order by CODIGO)");

// The FUNDEB statement follows its resources over the year's competências;
// the health statement follows its accounts by the movement date's month.
const QString kFundeb = QStringLiteral(" and c.TPPAGO in ('112', '113', '114', '115', '118', '119')"
                                       " and c.MMAA <= :competencia");
// A parenthesised subquery, made to follow an "in": the health statement applies it to CODCONTA or
// to CHAVE depending on the side of the movement it wants.
const QString kContasSaude = QStringLiteral("(select CODIGO from TBPCONTAS where TPESPECIAL = 2 and CA = '1')");
const QString kMesSaude = QStringLiteral(" and extract(month from c.DATAMOV) <= :mes");

const QString kValor = QStringLiteral("c.VALOR");
// A restos-a-pagar payment among the extra-budget expenses counts its commitment amount.
const QString kValorDespesaExtra = QStringLiteral("case when c.NEMP_RP is not null then c.VL_EMP else c.VALOR end");
// Budget payments count at the commitment amount of the cash row, not at its VALOR.
const QString kValorPagamento = QStringLiteral("c.VL_EMP");

constexpr int kEspecialFundeb = 1;
// Has to agree with the TPESPECIAL written in kContasSaude, or the balances and the movements of
// the health statement would cover different kinds of account.
constexpr int kEspecialSaude = 2;

// Trims before cutting to 50 characters, so leading blanks do not use up the room.
QString texto(const QString& s)
{
    return s.trimmed().left(50);
}

// Maps the first column of a query to the second, both trimmed, so lookups need a trimmed code. If
// a code comes twice, the later row replaces the earlier one.
QHash<QString, QString> descricoes(db::Database& banco, const QString& sql, const db::Params& p = {})
{
    QHash<QString, QString> m;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next())
        m.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return m;
}

// Collects the rows of one statement. The section methods may each add to linhas_, and nothing
// reaches the database until gravar, which therefore has to come last. The request is held by
// reference and must outlive the object.
class Demonstrativo {
public:
    Demonstrativo(db::Database& banco, const PedidoDemonstrativo& pedido)
        : banco_(banco), pedido_(pedido), mes_(pedido.competencia.mes())
    {
        // The account descriptions are loaded once, since several sections look them up row by
        // row.
        contas_ = descricoes(banco, QStringLiteral("select CODIGO, DESCRICAO from TBPCONTAS"));
    }

    // The signed amount of one summed source row into the row of the key.
    void somar(const QString& tipo, const QString& sit, const QString& referencia, const QString& descricao, int mes,
               Currency valor)
    {
        bool nova = false;
        // The key joins section and reference, so the same reference may appear in two sections
        // without mixing. The texts are set only when the row is new: later amounts add to it and
        // leave the first description in place.
        LinhasRel01::Linha& l = linhas_.obter(sit + u'|' + referencia, &nova);
        if (nova) {
            l[QStringLiteral("TIPO")] = tipo;
            l[QStringLiteral("SIT")] = sit;
            l[QStringLiteral("REFERENCIA2")] = referencia;
            l[QStringLiteral("DESC0")] = texto(descricao);
            l[QStringLiteral("VALOR01")] = Currency();
            l[QStringLiteral("VALOR02")] = Currency();
        }
        // With May as the month, 100 from April and 40 from May give VALOR01 40 and VALOR02 140.
        // Later months are not filtered here; the caller's SQL condition sets that limit.
        if (mes == mes_)
            LinhasRel01::somar(l, QStringLiteral("VALOR01"), valor);
        LinhasRel01::somar(l, QStringLiteral("VALOR02"), valor);
    }

    // "001": one row per revenue code. An ordinary receipt (TIPO_LAN_REC 1)
    // counts plus and its reversal minus, a deduction the other way round,
    // as the bank balance counts them (an empty TIPO_LAN_REC minus either way).
    void receitas(const QString& condicao, const db::Params& p)
    {
        const auto nomes = descricoes(banco_, QStringLiteral("select CODIGO, DESCR from TBRECEITA where VERSAO = :v"),
                                      {{"v", pedido_.versaoReceita}});
        db::Query q(banco_);
        q.setSql(kSqlReceitasPorMes.arg(condicao));
        q.bind(p);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString codigo = q.field(0).asString().trimmed();
            const int tpl = q.field(1).asInt();
            const int tipoLanRec = q.field(2).asInt();
            // A receipt of 500 (1, 1) adds, its reversal of 80 (2, 1) subtracts and a deduction of
            // 20 (1, 2) subtracts, which leaves 400.
            const bool mais = (tpl == 1 && tipoLanRec == 1) || (tpl == 2 && tipoLanRec > 1);
            const Currency v = q.field(4).asCurrency();
            // The name is looked up by the plain code, while the row is keyed by the formatted
            // one. The query yields a row per kind and month, and they all meet again in the
            // single row of their code.
            somar(QStringLiteral("0001"), QStringLiteral("001"), codigoReceitaFormatado(codigo),
                  nomes.value(codigo, QStringLiteral("Codigo da Receita não encontrado...")), q.field(3).asInt(),
                  mais ? v : -v);
        }
    }

    // One summed cash row: conta is CODCONTA, chave is CHAVE and fonte is TPPAGO. The field order
    // matters, because movimentos fills it by position.
    struct Movimento {
        QString conta, chave, fonte;
        int mes;
        Currency valor; // signed: a reversal (TPLANCAMENTO other than 1) counts minus
    };
    // oe 0: any OE and no sign, for transfers: the bank balance moves a
    // transfer out of CODCONTA and into CHAVE whatever its TPLANCAMENTO.
    std::vector<Movimento> movimentos(int rd, int oe, const QString& valor, const QString& condicao, db::Params p) const
    {
        // p is taken by value, so these additions stay local and the caller can pass the same
        // parameters to several calls.
        p.emplace_back(QStringLiteral("rd"), rd);
        if (oe)
            p.emplace_back(QStringLiteral("oe"), oe);
        db::Query q(banco_);
        // All three markers are filled in one pass, so a percent sign inside a condition is not
        // taken for a marker. The :oe text appears under the same test that binds it above, and
        // the two must change together.
        q.setSql(kSqlMovimentos.arg(condicao, valor, oe ? QStringLiteral("and c.OE = :oe") : QString()));
        q.bind(p);
        q.open();
        std::vector<Movimento> r;
        for (; !q.eof(); q.next()) {
            const Currency v = q.field(5).asCurrency();
            // The month is column 4 and TPLANCAMENTO column 3. A row of 70 with TPLANCAMENTO 2
            // gives -70 when an OE is asked for and 70 when oe is 0.
            r.push_back({q.field(0).asString(), q.field(1).asString(), q.field(2).asString().trimmed(),
                         q.field(4).asInt(), q.field(3).asInt() == 1 || !oe ? v : -v});
        }
        return r;
    }

    QString conta(const QString& codigo, const QString& naoEncontrada) const
    {
        return contas_.value(codigo, naoEncontrada);
    }
    // The description after its prefix, or the text of an account not found.
    QString conta(const QString& codigo, const QString& prefixo, const QString& naoEncontrada) const
    {
        // Searches instead of using a default value, so an account with an empty description still
        // gets its prefix and is not mistaken for one not found.
        const auto i = contas_.constFind(codigo);
        return i == contas_.cend() ? naoEncontrada : prefixo + *i;
    }

    // "003", "006" and "008", the same for both statements.
    void extrasEPagamentos(const QString& condicao, const db::Params& p)
    {
        // Each combination of CHAVE, resource and account has its own row, and the description is
        // that of CHAVE, not of the account that moved.
        for (const Movimento& m : movimentos(1, 2, kValor, condicao, p))
            somar(QStringLiteral("0001"), QStringLiteral("003"), m.chave + u'-' + m.fonte + u'-' + m.conta,
                  conta(m.chave, QStringLiteral("CÓdigo conta não encontrado...")), m.mes, m.valor);
        for (const Movimento& m : movimentos(2, 2, kValorDespesaExtra, condicao, p))
            somar(QStringLiteral("0002"), QStringLiteral("008"), m.chave + u'-' + m.fonte + u'-' + m.conta,
                  conta(m.chave, QStringLiteral("Código conta não encontrado...")), m.mes, m.valor);
        // Only active sources of the requested version are named. A payment from another source is
        // still counted, under the not-found text.
        const auto fontes =
            descricoes(banco_, QStringLiteral("select CODIGO, DESCR from TBFONTE where ATIVA = 'S' and VERSAO = :v"),
                       {{"v", pedido_.versaoFonte}});
        // CHAVE is left out of this reference, so payments from one account and source fall into
        // one row whatever their CHAVE.
        for (const Movimento& m : movimentos(2, 1, kValorPagamento, condicao, p))
            somar(QStringLiteral("0002"), QStringLiteral("006"), m.conta + u'-' + m.fonte,
                  fontes.value(m.fonte, QStringLiteral("Código Fonte não encontrado...")), m.mes, m.valor);
    }

    // "004" before the month and before the year; "009" before the next
    // month (1 January of the next year in December).
    void saldos(int especial)
    {
        const Competencia& c = pedido_.competencia;
        const QDate inicioMes = c.primeiroDia();
        const QDate inicioAno(c.ano(), 1, 1);
        // For May 2021 the three dates are 1 May, 1 January and 1 June 2021. Each balance is taken
        // before its date, so the last one includes the whole of May.
        const QDate proximoMes = c.seguinte().primeiroDia();
        db::Query q(banco_);
        q.setSql(kSqlContasBalanco);
        q.bind(QStringLiteral("especial"), especial);
        q.open();
        for (; !q.eof(); q.next()) {
            const int codigo = q.field(0).asInt();
            // The account code leads the reference, which keeps rows apart even when two accounts
            // carry the same bank account text.
            const QString ref = QString::number(codigo) + u'-' + q.field(pedido_.contasRpps() ? 3 : 2).asString();
            const QString descr = texto(q.field(1).asString());
            LinhasRel01::Linha& a = linhas_.obter(QStringLiteral("004|") + ref);
            a[QStringLiteral("TIPO")] = QStringLiteral("0001");
            a[QStringLiteral("SIT")] = QStringLiteral("004");
            a[QStringLiteral("REFERENCIA2")] = ref;
            a[QStringLiteral("DESC0")] = descr;
            a[QStringLiteral("VALOR01")] = SaldoConta(banco_, codigo, inicioMes, false);
            a[QStringLiteral("VALOR02")] = SaldoConta(banco_, codigo, inicioAno, false);
            // The opening row is filled completely before this second obter, so nothing depends on
            // its reference staying valid once another row is added.
            LinhasRel01::Linha& f = linhas_.obter(QStringLiteral("009|") + ref);
            const Currency saldo = SaldoConta(banco_, codigo, proximoMes, false);
            f[QStringLiteral("TIPO")] = QStringLiteral("0002");
            f[QStringLiteral("SIT")] = QStringLiteral("009");
            f[QStringLiteral("REFERENCIA2")] = ref;
            f[QStringLiteral("DESC0")] = descr;
            // Both columns carry the same closing balance: the position at the end of the month
            // does not depend on whether the movement is counted from the month or from the year.
            f[QStringLiteral("VALOR01")] = saldo;
            f[QStringLiteral("VALOR02")] = saldo;
        }
    }

    // Writes the collected rows under the report code and the operator, and returns how many rows
    // were collected.
    int gravar(const QString& relatorio)
    {
        linhas_.gravar(banco_, relatorio, pedido_.operador);
        return linhas_.tamanho();
    }

private:
    db::Database& banco_;
    const PedidoDemonstrativo& pedido_;
    const int mes_;
    QHash<QString, QString> contas_;
    LinhasRel01 linhas_;
};

} // namespace

// Cash rows are chosen by resource and the balances by account type, so the two selections are
// independent. This statement has no transfer sections.
int GerarDemonstrativoFUNDEB(db::Database& banco, const PedidoDemonstrativo& pedido, const QString& relatorio)
{
    Demonstrativo d(banco, pedido);
    const db::Params p{{"competencia", pedido.competencia.mmaaaa()}};
    d.receitas(kFundeb, p);
    d.extrasEPagamentos(kFundeb, p);
    d.saldos(kEspecialFundeb);
    return d.gravar(relatorio);
}

int GerarDemonstrativoSaude(db::Database& banco, const PedidoDemonstrativo& pedido, const QString& relatorio)
{
    Demonstrativo d(banco, pedido);
    const db::Params p{{"mes", pedido.competencia.mes()}};
    // Joins the account filter and the month limit, and serves receipts, extra-budget movements
    // and payments alike.
    const QString naConta = QStringLiteral(" and c.CODCONTA in ") + kContasSaude + kMesSaude;
    d.receitas(QStringLiteral(" and c.CODRECEITA is not null") + naConta, p);
    // A transfer goes out of CODCONTA into CHAVE: one between two health
    // accounts is received by the one and ceded by the other.
    for (const auto& m : d.movimentos(3, 0, kValor, QStringLiteral(" and c.CHAVE in ") + kContasSaude + kMesSaude, p))
        d.somar(QStringLiteral("0001"), QStringLiteral("002"), m.conta,
                d.conta(m.conta, QStringLiteral("Recebida de: "),
                        QStringLiteral("Recebido: Código Conta não encontrado...")),
                m.mes, m.valor);
    // The ceded side selects on CODCONTA and is keyed by the destination. A transfer of 100 from
    // health account 10 to health account 20 thus gives a "002" row for 10 above and a "007" row
    // for 20 here.
    for (const auto& m :
         d.movimentos(3, 0, kValor, QStringLiteral(" and c.CODCONTA in ") + kContasSaude + kMesSaude, p))
        d.somar(
            QStringLiteral("0002"), QStringLiteral("007"), m.chave,
            d.conta(m.chave, QStringLiteral("Cedida a: "), QStringLiteral("Cedido: Código Conta não encontrado...")),
            m.mes, m.valor);
    d.extrasEPagamentos(naConta, p);
    d.saldos(kEspecialSaude);
    return d.gravar(relatorio);
}

} // namespace tavrin
