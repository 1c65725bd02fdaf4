/*
 * Carries what the previous year left unpaid, both its own restos and its commitments, into the
 * current year's TBRESTOSAPG within one transaction. The register is cleared first, except for
 * rows that movements hold in place; the debts are brought next, and then each open row goes to
 * GravadorRestos, which inserts it or rewrites only its amounts. Business refusals pile up during
 * the pass and are thrown together at its end, which undoes the whole import. The version with
 * messages wraps this in confirmations and afterwards checks the finished register for restos
 * without an account or an organ.
 */
#include "interchange/RestosAPagarAnterior.h"

#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/TabelaElementos.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "db/Query.h"
#include "execution/RestosAPagar.h"
#include "interchange/DividasAnoAnterior.h"
#include "shell/TdmAnoAnterior.h"

#include <QDate>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

// The previous year's open restos a pagar with that year's movements on them.
const QString kSqlRestosAnteriores = QStringLiteral(
    "select r.*, coalesce(l.VALOR, 0) VL_LIQUIDADO, coalesce(c.VALOR, 0) VL_CANCELADO, "
    "coalesce(c.PROCESSADO, 0) VL_CANC_PROCESSADO, coalesce(p.PAGO, 0) VL_PAGO, coalesce(p.ESTORNO, 0) VL_EST_PAG from "
    "TBRESTOSAPG r "
    "left join (select EMPENHO, ANO, sum(VALOR) VALOR from TBLIQUIDACAO_RP group by EMPENHO, ANO) l "
    "on l.EMPENHO = r.NEMP and l.ANO = r.ANO "
    "left join (select NEMP, ANO, sum(VALOR) VALOR, sum(case when LIQUIDADO = 'S' then VALOR else 0 end) "
    "PROCESSADO from TBCANCEL_RESTOS group by NEMP, ANO) c "
    "on c.NEMP = r.NEMP and c.ANO = r.ANO "
    "left join (select NEMP_RP, ANO_RP, sum(case when TPLANCAMENTO = 1 then VL_EMP else 0 end) PAGO, "
    "sum(case when TPLANCAMENTO = 2 then VL_EMP else 0 end) ESTORNO from TBCAIXA "
    "where RD = 2 and OE = 2 and NEMP_RP is not null group by NEMP_RP, ANO_RP) p "
    "on p.NEMP_RP = r.NEMP and p.ANO_RP = r.ANO order by r.ANO, r.NEMP");

// DATACAD is bound once and fills two columns, DATACAD and DATA_INCLUSAO. The amount parameters
// carry the same names as in kSqlValoresResto, since bindValores serves both statements.
const QString kSqlInserirResto = QStringLiteral(
    "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, DATA, "
    "FORNECEDOR, HISTORICO, TPCRED, NUMEROOBRA, TPMETA, NUMEROLICI, TPEMPENHO, DIVIDACONSOLIDADA, SUBELEMENTO_STN, "
    "DETALHE_FT, INSC_SEM_DISPONIB, OPERADOR, MMAA, DATACAD, DATA_INCLUSAO, VALOR_EMP, VALOR_CANC_ANT, "
    "VALOR_LIQ_ANT, VALOR_PG_ANT, VALOR_EMP_EXERC_ANT, VALOR_CANC_EXERC_ANT, VALOR_LIQ_EXERC_ANT, "
    "VALOR_PG_EXERC_ANT, VALOR_RP_P, VALOR_RP_NP) values (:NEMP, :ANO, :ORGAO, :FUNCAO, :SUBFUNCAO, :PROGRAMA, "
    ":ACAO, :NDESP, :FONTE, :SUBELEMENTO, :DATA, :FORNECEDOR, :HISTORICO, :TPCRED, :NUMEROOBRA, :TPMETA, "
    ":NUMEROLICI, :TPEMPENHO, :DIVIDACONSOLIDADA, :SUBELEMENTO_STN, :DETALHE_FT, :INSC_SEM_DISPONIB, :OPERADOR, "
    ":MMAA, :DATACAD, :DATACAD, :VALOR_EMP, :VALOR_CANC_ANT, :VALOR_LIQ_ANT, :VALOR_PG_ANT, :VALOR_EMP_EXERC_ANT, "
    ":VALOR_CANC_EXERC_ANT, :VALOR_LIQ_EXERC_ANT, :VALOR_PG_EXERC_ANT, :VALOR_RP_P, :VALOR_RP_NP)");

// A row this exercise already moved keeps every column but its amounts.
const QString kSqlValoresResto = QStringLiteral(
    "update TBRESTOSAPG set VALOR_EMP = :VALOR_EMP, VALOR_CANC_ANT = :VALOR_CANC_ANT, VALOR_LIQ_ANT = "
    ":VALOR_LIQ_ANT, VALOR_PG_ANT = :VALOR_PG_ANT, VALOR_EMP_EXERC_ANT = :VALOR_EMP_EXERC_ANT, VALOR_CANC_EXERC_ANT "
    "= :VALOR_CANC_EXERC_ANT, VALOR_LIQ_EXERC_ANT = :VALOR_LIQ_EXERC_ANT, VALOR_PG_EXERC_ANT = :VALOR_PG_EXERC_ANT, "
    "VALOR_RP_P = :VALOR_RP_P, VALOR_RP_NP = :VALOR_RP_NP where NEMP = :NEMP and ANO = :ANO");

// The first four amounts are totals up to the end of the previous year, so what is open is emp -
// canc - pg. The last four only travel to the VALOR_..._EXERC_ANT columns and take no part in the
// split.
struct ValoresResto {
    Currency emp, canc, liq, pg;
    Currency cancProcessado;                 // of `canc`, what cancelled liquidated amounts
    Currency empAnt, cancAnt, liqAnt, pgAnt; // at the first inscription
};

// Blank text becomes null, so a column without content is not stored as spaces; other text is
// stored trimmed.
db::Value textoOuNulo(const db::Value& v)
{
    return v.isNull() || v.asString().trimmed().isEmpty() ? db::Value() : db::Value(v.asString().trimmed());
}

using ChaveResto = std::pair<int, QString>; // NEMP, ANO

QString nomeResto(const ChaveResto& k)
{
    return QStringLiteral("O Resto a Pagar ") + QString::number(k.first) + u'/' + k.second;
}

// Writes the import's rows in `t`: a new row whole, a kept one (paid,
// liquidated or cancelled this exercise) only its amounts. Collects what
// stops the import instead of writing: a kept row that the previous year no
// longer leaves open for what this year did to it, and a row of a debt the
// year does not hold.
class GravadorRestos {
public:
    // `p` and `dividas` are kept as references and must outlive this object, while the set of kept
    // keys is moved in. The two statements get their SQL once and are only bound again for each
    // row.
    GravadorRestos(db::Database& banco, db::Transaction& t, const ParametrosAnoAnterior& p,
                   std::set<ChaveResto> mantidos, const DividasAnoAnterior& dividas)
        : banco_(banco),
          t_(t),
          q_(banco, &t),
          valores_(banco, &t),
          p_(p),
          aaaa_(p.contexto.ano()),
          mantidos_(std::move(mantidos)),
          dividas_(dividas)
    {
        q_.setSql(kSqlInserirResto);
        valores_.setSql(kSqlValoresResto);
    }

    // One row: the descriptive columns from `origem` (a resto a pagar or a
    // commitment), the amounts and their split.
    void gravar(const db::Query& origem, const ChaveResto& k, const ValoresResto& v, bool deEmpenho)
    {
        // Computed before the branch because new and kept rows both store the split in VALOR_RP_P
        // and VALOR_RP_NP.
        const PartesRestoAPagar partes = dividirRestoAPagar(v.emp, v.canc, v.liq, v.pg, v.cancProcessado);
        if (mantidos_.count(k)) {
            // This mark is how recusas tells a kept row the previous year still leaves open from
            // one it no longer does.
            reescritos_.insert(k);
            bindValores(valores_, k, v, partes);
            executar(valores_, k);
            // Has to follow the update: the check reads the balances back through the same
            // transaction and must find the new amounts there. A kept row returns here, so its
            // debt and descriptive columns are left as they are.
            conferirMantido(k, partes);
            return;
        }
        // Null and zero both mean that the row names no debt; either one is stored as null further
        // down.
        const db::Value& divida = origem.field(QStringLiteral("DIVIDACONSOLIDADA"));
        const bool semDivida = divida.isNull() || divida.asInteger() == 0;
        // A debt the year holds under its identifier but that was not
        // brought is another debt (another term): the resto is not its.
        if (!semDivida && (!dividas_.presentes.count(divida.asInt()) || dividas_.naoTrazidas.count(divida.asInt()))) {
            // The row is not written, but the pass goes on, so that the final refusal names all
            // the restos of each absent debt in one message instead of stopping at the first.
            dividasAusentes_[divida.asInt()] << QString::number(k.first) + u'/' + k.second;
            return;
        }
        for (const char* c : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE", "SUBELEMENTO",
                              "DATA", "FORNECEDOR", "HISTORICO", "TPMETA", "TPEMPENHO", "SUBELEMENTO_STN"})
            q_.bind(QString::fromLatin1(c), origem.field(QString::fromLatin1(c)));
        // The two sources name this column differently: TPCREDOR in a commitment, TPCRED in the
        // register.
        q_.bind(QStringLiteral("TPCRED"),
                origem.field(deEmpenho ? QStringLiteral("TPCREDOR") : QStringLiteral("TPCRED")).asString().trimmed());
        q_.bind(QStringLiteral("NUMEROOBRA"), textoOuNulo(origem.field(QStringLiteral("NUMEROOBRA"))));
        q_.bind(QStringLiteral("NUMEROLICI"), textoOuNulo(origem.field(QStringLiteral("NUMEROLICI"))));
        q_.bind(QStringLiteral("DIVIDACONSOLIDADA"), semDivida ? db::Value() : divida);
        QString detalhe = origem.field(QStringLiteral("DETALHE_FT")).asString();
        // Reached only by rows being inserted, so a kept row retains the DETALHE_FT it already
        // has. In other years the code passes unchanged.
        if (aaaa_ == QLatin1String("2020")) {
            if (detalhe == QLatin1String("0131"))
                detalhe = QStringLiteral("1111");
            else if (detalhe == QLatin1String("0231"))
                detalhe = QStringLiteral("1121");
        }
        // The null test goes back to the source field because `detalhe` is a QString by now and
        // would put text in the column where the source had null.
        q_.bind(QStringLiteral("DETALHE_FT"),
                origem.field(QStringLiteral("DETALHE_FT")).isNull() ? db::Value() : db::Value(detalhe));
        // A commitment is becoming a resto for the first time and starts with N; a row from the
        // register brings the value it already had.
        q_.bind(QStringLiteral("INSC_SEM_DISPONIB"),
                deEmpenho ? db::Value(QStringLiteral("N")) : origem.field(QStringLiteral("INSC_SEM_DISPONIB")));
        q_.bind(QStringLiteral("OPERADOR"), p_.contexto.cpfOperador);
        // New rows are dated at the opening of the year, whatever month the import runs in: for
        // 2024, MMAA is 012024 and DATACAD is 1 January 2024.
        q_.bind(QStringLiteral("MMAA"), QStringLiteral("01") + aaaa_);
        q_.bind(QStringLiteral("DATACAD"), QDate(aaaa_.toInt(), 1, 1));
        bindValores(q_, k, v, partes);
        executar(q_, k);
    }

    // What stops the import, in order: the kept rows, then the debts.
    QStringList recusas(int anoAnterior) const
    {
        // Call this only after the last row has gone through gravar; earlier, a kept row still
        // waiting for its turn would be reported as no longer open. It works on a copy, so calling
        // it changes nothing.
        QStringList r = recusas_;
        const QString ano = QString::number(anoAnterior);
        for (const ChaveResto& k : mantidos_)
            if (!reescritos_.count(k))
                r << nomeResto(k) + QStringLiteral(" tem movimentos neste exercício, mas ") + ano +
                         QStringLiteral(" não o deixa mais em aberto: exclua seus pagamentos, liquidações e "
                                        "cancelamentos deste exercício (ou corrija ") +
                         ano + QStringLiteral(") e importe novamente.");
        for (const auto& [id, restos] : dividasAusentes_) {
            // A debt gets into this map for one of two reasons. If it is in naoTrazidas, its own
            // description and motive are used; otherwise the year does not hold it, and the
            // message can only give its number and say it is not in the previous year's register.
            const auto n = dividas_.naoTrazidas.find(id);
            const QString divida = n == dividas_.naoTrazidas.end()
                                       ? QStringLiteral("A Dívida Consolidada ") + CompletarZeros(id, 4)
                                       : QStringLiteral("A ") + n->second.descricao;
            r << divida +
                     (restos.size() == 1 ? QStringLiteral(", do Resto a Pagar ")
                                         : QStringLiteral(", dos Restos a Pagar ")) +
                     restos.join(QStringLiteral(", ")) + QStringLiteral(", não pôde ser trazida de ") + ano +
                     QStringLiteral(": ") +
                     (n == dividas_.naoTrazidas.end() ? QStringLiteral("ela não está no cadastro de ") + ano
                                                      : n->second.motivo) +
                     QStringLiteral(". Depois, importe novamente.");
        }
        return r;
    }
    // Counts what the clearing kept, not what was rewritten; the two agree once recusas comes back
    // empty.
    int mantidos() const { return int(mantidos_.size()); }

private:
    // A kept row, with the amounts the previous year now leaves, keeps the
    // balances the cancellation window reads (saldosCancelamento): this
    // year's payments and cancellations within what is open, its
    // liquidations and cancellations of the unprocessed part within that
    // part, its payments within what is processed.
    void conferirMantido(const ChaveResto& k, const PartesRestoAPagar& partes)
    {
        // Passing the transaction matters: the balances must reflect the amounts just updated,
        // which are not committed yet.
        const SaldosRP s = saldosCancelamento(banco_, k.first, k.second, &t_);
        const QString corrigir = QStringLiteral(": estorne ou exclua o excedente neste exercício (ou corrija o "
                                                "anterior) e importe novamente.");
        const Currency aberto = partes.processado + partes.naoProcessado;
        // At most one message comes out per resto, the first test that fails. The amount moved
        // this year is recovered by subtracting the balance: with 100 open and a balance of -20,
        // 100 - (-20) reports 120 paid and cancelled against 100.
        if (s.restante.isNegative())
            recusas_ << nomeResto(k) + QStringLiteral(" tem R$ ") + (aberto - s.restante).format() +
                            QStringLiteral(" pagos e cancelados neste exercício, mais do que os R$ ") +
                            aberto.format() + QStringLiteral(" que o exercício anterior deixa em aberto") + corrigir;
        else if (s.naoProcessado.isNegative())
            recusas_ << nomeResto(k) + QStringLiteral(" tem R$ ") + (partes.naoProcessado - s.naoProcessado).format() +
                            QStringLiteral(" liquidados e cancelados do não processado neste exercício, mais do que "
                                           "os R$ ") +
                            partes.naoProcessado.format() +
                            QStringLiteral(" não processados que o exercício anterior deixa") + corrigir;
        else if (s.processado.isNegative())
            recusas_ << nomeResto(k) + QStringLiteral(" fica com saldo processado de R$ ") + s.processado.format() +
                            QStringLiteral(": os pagamentos e os cancelamentos do processado neste exercício passam "
                                           "dos R$ ") +
                            partes.processado.format() +
                            QStringLiteral(" processados que o exercício anterior deixa, somados aos liquidados "
                                           "neste exercício") +
                            corrigir;
    }

    // Fills the key and the amounts for the insert and the update alike, so a new amount column
    // needs its parameter in both statements as well as here.
    void bindValores(db::Query& q, const ChaveResto& k, const ValoresResto& v, const PartesRestoAPagar& partes)
    {
        q.bind(QStringLiteral("NEMP"), k.first);
        q.bind(QStringLiteral("ANO"), k.second);
        q.bind(QStringLiteral("VALOR_EMP"), v.emp);
        q.bind(QStringLiteral("VALOR_CANC_ANT"), v.canc);
        q.bind(QStringLiteral("VALOR_LIQ_ANT"), v.liq);
        q.bind(QStringLiteral("VALOR_PG_ANT"), v.pg);
        q.bind(QStringLiteral("VALOR_EMP_EXERC_ANT"), v.empAnt);
        q.bind(QStringLiteral("VALOR_CANC_EXERC_ANT"), v.cancAnt);
        q.bind(QStringLiteral("VALOR_LIQ_EXERC_ANT"), v.liqAnt);
        q.bind(QStringLiteral("VALOR_PG_EXERC_ANT"), v.pgAnt);
        q.bind(QStringLiteral("VALOR_RP_P"), partes.processado);
        q.bind(QStringLiteral("VALOR_RP_NP"), partes.naoProcessado);
    }

    void executar(db::Query& q, const ChaveResto& k)
    {
        // A database failure is not collected like the other refusals: it leaves at once, naming
        // the resto being written, and its Gravacao stage makes the caller show an error instead
        // of a warning.
        try {
            q.exec();
        } catch (const db::DbError& e) {
            throw RecusaRestosAPagar(
                {nomeResto(k) + QStringLiteral(" não pôde ser gravado: ") + db::motivoFalhaBanco(e, &banco_)},
                RecusaRestosAPagar::Etapa::Gravacao);
        }
        // Runs after each statement that succeeded, insert or update, with a count that starts at
        // 1.
        p_.depoisDaLinha(++linhas_);
    }

    db::Database& banco_;
    db::Transaction& t_;
    // q_ inserts new rows and valores_ updates kept ones, both inside t_.
    db::Query q_, valores_;
    const ParametrosAnoAnterior& p_;
    QString aaaa_;
    int linhas_ = 0;
    // Fixed when the object is built; a key found here but not in reescritos_ at the end is a kept
    // row for which no open source row came.
    const std::set<ChaveResto> mantidos_;
    std::set<ChaveResto> reescritos_;
    const DividasAnoAnterior& dividas_;
    std::map<int, QStringList> dividasAusentes_; // debt -> the restos naming it
    // Holds only what conferirMantido found; recusas adds the unmatched kept rows and the absent
    // debts.
    QStringList recusas_;
};

Currency valor(const db::Query& q, const char* campo)
{
    return q.field(QString::fromLatin1(campo)).asCurrency();
}

// Of a register row's cancellations up to its inscription, those of
// liquidated amounts: its processed part (VALOR_RP_P) is what was liquidated
// and not paid less them. A row typed without its parts had none.
Currency canceladoProcessadoAntes(const db::Value& processado, Currency liquidado, Currency pago)
{
    // Solves processed = liquidated - paid - cancelled for the cancelled part. With 80 liquidated,
    // 30 paid and VALOR_RP_P of 40, 80 - 30 - 40 gives 10.
    return processado.isNull() ? Currency() : liquidado - pago - processado.asCurrency();
}

// Clears the exercise's restos before they are built again; answers the
// rows the database keeps because this exercise paid, liquidated or
// cancelled them.
std::set<ChaveResto> limparRestosAtuais(db::Database& banco, db::Transaction& t, bool limpezaCompleta)
{
    if (limpezaCompleta) {
        // The order counts: the movements refer to the restos, so TBRESTOSAPG goes last, or its
        // foreign keys could refuse the delete. From TBCAIXA only the rows that name a resto are
        // removed.
        for (const char* sql : {"delete from TBCAIXA where NEMP_RP is not null", "delete from TBCANCEL_RESTOS",
                                "delete from TBLIQUIDACAO_RP", "delete from TBRESTOSAPG"})
            banco.execute(QString::fromLatin1(sql), {}, &t);
        // With no kept rows, the pass that follows inserts all it writes and has no movements of
        // this year to check against.
        return {};
    }
    // The keys are read to the end and the query is closed before the first delete, so the loop
    // does not walk a table it is changing.
    std::vector<ChaveResto> atuais;
    {
        db::Query q(banco, &t);
        q.setSql(QStringLiteral("select NEMP, ANO from TBRESTOSAPG order by ANO, NEMP"));
        for (q.open(); !q.eof(); q.next())
            atuais.emplace_back(q.field(0).asInt(), q.field(1).asString());
    }
    std::set<ChaveResto> mantidos;
    db::Query apagar(banco, &t);
    apagar.setSql(QStringLiteral("delete from TBRESTOSAPG where NEMP = :nemp and ANO = :ano"));
    // Deleting row by row lets the foreign keys decide for each resto; a single delete of the
    // whole table would fail because of one row with movements.
    for (const ChaveResto& k : atuais) {
        try {
            apagar.bind(QStringLiteral("nemp"), k.first).bind(QStringLiteral("ano"), k.second).exec();
        } catch (const db::DbError& e) {
            // The exercise's movements refer to it: it stays (the failed
            // statement alone is undone) and gets its amounts below.
            if (!e.isForeignKey())
                throw;
            mantidos.insert(k);
        }
    }
    return mantidos;
}

// Works on the whole register after the rows are written, so kept rows are converted along with
// the new ones. It changes something only in 2018 and 2020.
void converterCodigosDoAno(db::Database& banco, db::Transaction& t, const QString& aaaa)
{
    if (aaaa == QLatin1String("2020"))
        banco.execute(QStringLiteral("update TBRESTOSAPG set TPMETA = '7' where TPMETA in ('1', '2', '3')"), {}, &t);
    if (aaaa != QLatin1String("2018"))
        return;
    // Each conversion is a separate update that sees the result of those before it, so the order
    // of the list matters whenever a new code is also an old code of a later entry.
    for (const ConversaoFonte2018& c : conversoesFonte2018()) {
        db::Query q(banco, &t);
        q.setSql(QStringLiteral("update TBRESTOSAPG set FONTE = :nova where FONTE in (:antigas)"));
        std::vector<db::Value> antigas;
        // The old codes are compared as text of at least two digits, so 5 is looked up as 05.
        for (int a : c.antigas)
            antigas.emplace_back(QStringLiteral("%1").arg(a, 2, 10, QLatin1Char('0')));
        q.bind(QStringLiteral("nova"), QString::fromLatin1(c.nova)).bindList(QStringLiteral("antigas"), antigas);
        q.exec();
    }
}

// The register's open restos, with the kind of the consolidated debt each
// names, to find the liability that keeps it.
const QString kSqlRestosPorPassivo = QStringLiteral(
    "select distinct r.ANO, r.NDESP, r.SUBELEMENTO_STN, (select first 1 d.TIPO from TBDIVIDACONSOLIDADA d where "
    "d.ID_DIVIDA = r.DIVIDACONSOLIDADA) from TBRESTOSAPG r where r.VALOR_RP_P > 0 or r.VALOR_RP_NP > 0");

// The organs of the register's open restos that the year does not have.
const QString kSqlRestosSemOrgao = QStringLiteral(
    "select distinct r.ORGAO, r.ANO from TBRESTOSAPG r where (r.VALOR_RP_P > 0 or r.VALOR_RP_NP > 0) and not exists "
    "(select 1 from TBORGAO o where o.CODIGO = r.ORGAO) order by r.ORGAO, r.ANO");

} // namespace

// Answers one line for each pair of organ and year, not one per resto, and looks only at rows with
// a positive processed or unprocessed part. Empty when each organ exists in TBORGAO.
QStringList restosSemOrgao(db::Database& banco)
{
    QStringList r;
    db::Query q(banco);
    q.setSql(kSqlRestosSemOrgao);
    for (q.open(); !q.eof(); q.next())
        r << QStringLiteral("Órgão ") + q.field(0).asString().trimmed() + QStringLiteral(" - Restos a Pagar de ") +
                 q.field(1).asString().trimmed();
    return r;
}

// Works out the liability that keeps each distinct combination of year, expense and debt kind,
// then looks for its account of that year in the chart. An answer of 0 from contaRestosDoPassivo
// puts the liability on the list.
QStringList restosSemConta(db::Database& banco)
{
    const std::vector<ContaRestosPlano> contas = lerContasRestos(banco);
    QStringList r;
    db::Query q(banco);
    q.setSql(kSqlRestosPorPassivo);
    for (q.open(); !q.eof(); q.next()) {
        // Only TIPO is filled, and the record is passed on only when the subquery found a kind;
        // otherwise the null pointer says that no debt is involved.
        RegistroPatrimonial divida;
        divida.TIPO = q.field(3).asInt();
        const QString passivo = contaPassivoPorElemento(q.field(1).asString(), q.field(2).asString().trimmed(),
                                                        q.field(3).isNull() ? nullptr : &divida);
        const QString ano = q.field(0).asString().trimmed();
        const QString linha = passivo + QStringLiteral(" - Restos a Pagar de ") + ano;
        // Different expense elements can lead to the same liability in the same year, which would
        // repeat the line; `distinct` in the query does not prevent that.
        if (contaRestosDoPassivo(contas, ano, passivo) == 0 && !r.contains(linha))
            r << linha;
    }
    // The query has no order of its own, so the sort gives the message a stable one, by liability
    // and then year.
    r.sort();
    return r;
}

// Splits what is open into processed and unprocessed. With 100 committed, 10 cancelled, 60
// liquidated, 20 paid and 5 cancelled after liquidation, 70 is open and 60 - 20 - 5 = 35 is
// processed, which leaves 35 unprocessed. In each branch the two parts add up to the open amount.
PartesRestoAPagar dividirRestoAPagar(Currency e, Currency c, Currency l, Currency p, Currency cp)
{
    const Currency aberto = e - c - p;
    const Currency processado = l - p - cp;
    // Payments and processed cancellations exceed what was liquidated, as with 20 liquidated and
    // 30 paid; nothing is left processed and the whole open amount counts as unprocessed.
    if (processado < Currency())
        return {Currency(), aberto};
    if (aberto >= processado)
        return {processado, aberto - processado};
    // The processed part is capped at what is open: with 100 committed, 50 cancelled, 80
    // liquidated and 20 paid, 60 would be processed but only 30 is open, so the answer is 30 and
    // 0.
    return {aberto, Currency()};
}

ResultadoRestosAPagar importarRestosAPagar(db::Database& atual, db::Database& anterior, const ParametrosAnoAnterior& p,
                                           bool limpezaCompleta)
{
    const ProgressoAoFim aoFim(p);
    db::Query restos(anterior);
    restos.setSql(kSqlRestosAnteriores);
    // Both queries on the previous year are opened before the transaction starts, so a failure to
    // open them comes before anything in the current year is deleted.
    restos.open();
    db::Query empenhos(anterior);
    empenhos.setSql(sqlEmpenhosComMovimentos());
    empenhos.open();
    const int anoAnterior = p.contexto.ano().toInt() - 1;
    // Commitments become restos of the year they were made in, so for an import into 2024 the
    // second half of their key is 2023.
    const QString anoEmpenhos = QString::number(anoAnterior);

    // Rows skipped for having no balance are counted too, since avancar is called before the test;
    // that way the progress reaches the total.
    const int total = restos.recordCount() + empenhos.recordCount();
    int feitas = 0;
    ResultadoRestosAPagar resultado;
    atual.atomically([&](db::Transaction& t) {
        // Three steps in a fixed order: the clearing yields the kept keys, bringing the debts
        // yields those present and those refused, and the writer needs both before its first row.
        std::set<ChaveResto> mantidos = limparRestosAtuais(atual, t, limpezaCompleta);
        const DividasAnoAnterior dividas = trazerDividasAnoAnterior(anterior, atual, t, anoAnterior);
        GravadorRestos gravador(atual, t, p, std::move(mantidos), dividas);
        for (; !restos.eof(); restos.next()) {
            p.avancar(++feitas, total);
            const ChaveResto k{restos.field(QStringLiteral("NEMP")).asInt(),
                               restos.field(QStringLiteral("ANO")).asString()};
            const Currency pago = valor(restos, "VL_PAGO") - valor(restos, "VL_EST_PAG");
            const Currency cancelado = valor(restos, "VL_CANCELADO");
            // With 1000 committed, 100 cancelled and 300 paid in earlier years, then 50 cancelled
            // and a net 200 paid in the previous one, 1000 - 100 - 50 - 300 - 200 leaves 350.
            const Currency saldo = valor(restos, "VALOR_EMP") - valor(restos, "VALOR_CANC_ANT") - cancelado -
                                   valor(restos, "VALOR_PG_ANT") - pago;
            if (!(saldo > Currency()))
                continue; // paid or cancelled in full (a kept row so is refused)
            ValoresResto v;
            v.emp = valor(restos, "VALOR_EMP");
            // What the previous year did is added to the totals it had received, and the sums
            // become the new year's opening amounts: 100 earlier and 50 last year give 150
            // cancelled.
            v.canc = valor(restos, "VALOR_CANC_ANT") + cancelado;
            v.liq = valor(restos, "VALOR_LIQ_ANT") + valor(restos, "VL_LIQUIDADO");
            v.pg = valor(restos, "VALOR_PG_ANT") + pago;
            // The register does not store this amount, so the part before the previous year is
            // deduced from VALOR_RP_P; that year's own part comes from the cancellations marked as
            // liquidated.
            v.cancProcessado = canceladoProcessadoAntes(restos.field(QStringLiteral("VALOR_RP_P")),
                                                        valor(restos, "VALOR_LIQ_ANT"), valor(restos, "VALOR_PG_ANT")) +
                               valor(restos, "VL_CANC_PROCESSADO");
            // Copied without adding anything, so the amounts of the first inscription stay the
            // same however many years the resto is carried.
            v.empAnt = valor(restos, "VALOR_EMP_EXERC_ANT");
            v.cancAnt = valor(restos, "VALOR_CANC_EXERC_ANT");
            v.liqAnt = valor(restos, "VALOR_LIQ_EXERC_ANT");
            v.pgAnt = valor(restos, "VALOR_PG_EXERC_ANT");
            gravador.gravar(restos, k, v, false);
        }
        for (; !empenhos.eof(); empenhos.next()) {
            p.avancar(++feitas, total);
            const ChaveResto k{empenhos.field(QStringLiteral("NEMP")).asInt(), anoEmpenhos};
            ValoresResto v;
            v.emp = valor(empenhos, "VALOR");
            v.canc = valor(empenhos, "VL_ANULADO");
            // Liquidations and payments enter net of their reversals; otherwise a reversed payment
            // would make an open commitment look settled.
            v.liq = valor(empenhos, "VL_LIQ") - valor(empenhos, "VL_ESTLIQ");
            v.pg = valor(empenhos, "VL_PAGO") - valor(empenhos, "VL_EST_PAG");
            // The same test as for the restos: a commitment fully paid or cancelled, or one left
            // with a negative balance, does not become a resto.
            if (!(v.emp - v.canc - v.pg > Currency()))
                continue;
            // This is the first inscription, so its amounts are the current ones; in later years
            // the loop over the restos copies them on. cancProcessado is left at zero.
            v.empAnt = v.emp;
            v.cancAnt = v.canc;
            v.liqAnt = v.liq;
            v.pgAnt = v.pg;
            gravador.gravar(empenhos, k, v, true);
        }
        // Thrown inside the transaction, so the cleared rows come back, and only after both loops,
        // so the user gets the full list of what to correct in one go.
        if (const QStringList recusas = gravador.recusas(anoAnterior); !recusas.isEmpty())
            throw RecusaRestosAPagar(recusas);
        // Comes after the refusals are known to be empty, and a failure is worded for the register
        // as a whole because the updates are not tied to one resto.
        try {
            converterCodigosDoAno(atual, t, p.contexto.ano());
        } catch (const db::DbError& e) {
            throw RecusaRestosAPagar({QStringLiteral("Os códigos de ") + p.contexto.ano() +
                                      QStringLiteral(" dos Restos a Pagar não foram convertidos: ") +
                                      db::motivoFalhaBanco(e, &atual)},
                                     RecusaRestosAPagar::Etapa::Gravacao);
        }
        // `dividas` lives only inside the transaction's function, so the counts and texts the
        // messages need are copied out here.
        resultado.mantidos = gravador.mantidos();
        resultado.dividasTrazidas = dividas.trazidas;
        resultado.dividasNaoTrazidas.clear();
        for (const auto& [id, d] : dividas.naoTrazidas)
            resultado.dividasNaoTrazidas << d.descricao + QStringLiteral(": ") + d.motivo;
    });
    return resultado;
}

void importarRestosAPagarComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p)
{
    const QString aaaa = p.contexto.ano();
    // An answer of false ends everything here, before any deletion.
    if (!iniciarImportacaoAnoAnterior(
            atual, dm, p,
            QStringLiteral("Deseja iniciar a importação dos Restos a Pagar de anos anteriores à ") + aaaa +
                QStringLiteral("?"),
            QStringLiteral("IMPORT_RP")))
        return;
    bool limpezaCompleta = false;
    // Erasing this year's movements is offered only in January and takes two confirmations; a no
    // to the first skips the second. In all other cases the rows with movements are kept and only
    // their amounts are renewed.
    if (p.contexto.mes() == QLatin1String("01")) {
        const QString texto =
            QStringLiteral("todos os pagamentos, cancelamentos e liquidações dos Restos a Pagar constantes no "
                           "exercício de ") +
            aaaa;
        limpezaCompleta =
            ui().questionWarning(kCaptionSistema, QStringLiteral("Deseja excluir ") + texto + QStringLiteral("?")) &&
            ui().questionWarning(kCaptionSistema, QStringLiteral("Você optou por excluir ") + texto +
                                                      QStringLiteral(".\rEstá certo disto?"));
    }
    ResultadoRestosAPagar r;
    try {
        r = importarRestosAPagar(atual, dm.MDatabaseAnoAnterior, p, limpezaCompleta);
    } catch (const std::exception& e) {
        // Disconnected before the message is shown, so the previous year's database is not held
        // open while the user reads it; the success path does the same.
        dm.MDatabaseAnoAnterior.disconnect();
        // Only a refusal raised while writing is shown as an error. Any other exception, a plain
        // database failure included, appears as a warning under the import heading.
        const auto* recusa = dynamic_cast<const RecusaRestosAPagar*>(&e);
        const QString causa = textoFalha(e, &atual) + QStringLiteral("\nNenhum Resto a Pagar foi alterado.");
        if (recusa && recusa->etapa() == RecusaRestosAPagar::Etapa::Gravacao)
            ui().error(kMsgErroGravacaoRestos + u'\n' + causa);
        else
            ui().warning(kMsgErroImportacaoRestos + u'\n' + causa, QStringLiteral("Aviso"));
        return;
    }
    dm.MDatabaseAnoAnterior.disconnect();
    // From here on the import is already committed: the warnings below tell what remains to be
    // done and undo nothing.
    if (!r.dividasNaoTrazidas.isEmpty())
        ui().warning(QStringLiteral("As Dívidas Consolidadas de ") + QString::number(p.anoAnterior()) +
                         QStringLiteral(" abaixo não foram trazidas (nenhum Resto a Pagar as cita), e suas contas "
                                        "não abrem neste exercício: resolva o motivo de cada uma e importe "
                                        "novamente.\n") +
                         r.dividasNaoTrazidas.join(u'\n'),
                     QStringLiteral("Aviso"));
    // Both checks read the finished register, so they cover kept rows as well as new ones and see
    // the codes after conversion.
    if (const QStringList semConta = restosSemConta(atual); !semConta.isEmpty())
        ui().warning(QStringLiteral("Os Restos a Pagar abaixo não têm conta no Plano de Contas: cadastre, no passivo "
                                    "que os mantém, a conta do ano (\"Restos a Pagar - Exercício anterior\") ou a "
                                    "de \"Restos a Pagar - Outros Exercícios\" antes de gerar os Lançamentos "
                                    "Contábeis.\n") +
                     semConta.join(u'\n'));
    if (const QStringList semOrgao = restosSemOrgao(atual); !semOrgao.isEmpty())
        ui().warning(kMsgRestosSemOrgao + u'\n' + semOrgao.join(u'\n'));
    QString fim = kMsgRestosImportados;
    // The line about debts is added only when at least one was brought.
    if (r.dividasTrazidas > 0)
        fim += QStringLiteral("\nDívidas Consolidadas trazidas de ") + QString::number(p.anoAnterior()) +
               QStringLiteral(" com os seus identificadores: ") + QString::number(r.dividasTrazidas) + u'.';
    ui().info(fim);
}

} // namespace tavrin
