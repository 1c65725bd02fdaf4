/*
 * Computes the rows of Anexo VI from the year database and, through GerarAnexoVI, stores them as a
 * report. The expense is read first; then a single read-only snapshot serves the revenue, the
 * restos a pagar and the sums behind the results. Revenue and restos are loaded once into ordered
 * maps, and each table row is a sum over them or a signed combination of rows already added, so
 * the order in which rows are added is part of the calculation. Amounts sit in fixed columns: 0
 * and 6 for revenue, 0 to 6 for expense, 3 and 6 for the debt, and 6 alone for single results.
 */
#include "fiscal/anexos/AnexoVI_Resultados.h"

#include "core/Competencia.h"
#include "db/Query.h"
#include "fiscal/anexos/DespesaRREO.h"
#include "shell/ConsultasSaldo.h"

#include <algorithm>
#include <map>

namespace tavrin {

namespace {

// Realised budget revenue up to the competência by national code: gross
// receipts and reversed deductions less deductions and reversed receipts.
const QString kSqlRealizadaAnexoVI = QStringLiteral(R"(
select r.CODIGOSTN,
       sum(case when (c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1) or (c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC > 1)
                then c.VALOR
                when (c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC > 1) or (c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC = 1)
                then -c.VALOR
                else 0 end)
  from TBCAIXA c
  join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and c.MMAA <= :competencia
 group by r.CODIGOSTN)");
// The exercise's forecast by national code, net of its deductions.
const QString kSqlPrevisaoAnexoVI = QStringLiteral(R"(
select r.CODIGOSTN,
       sum(case when l.TIPO_LANC = 1 then l.VL_LEIATUAL when l.TIPO_LANC > 1 then -l.VL_LEIATUAL else 0 end)
  from TBLOARECEITA l
  join TBRECEITA r on r.CODIGO = l.CODIGO and r.VERSAO = :versao
 where l.ANOLOA = :ano
 group by r.CODIGOSTN)");

// Payments of restos a pagar (processed and unprocessed parts) and their
// reversals up to the competência, by the nature and MMAA of the restos row
// they pay (one row per commitment number and year).
const QString kSqlPagamentosRestos = QStringLiteral(R"(
select r.NDESP, r.MMAA, c.TPLANCAMENTO, sum(c.VL_PG_RPP), sum(c.VL_PG_RPNP)
  from TBCAIXA c
  join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO in (1, 2) and c.MMAA <= :competencia
 group by r.NDESP, r.MMAA, c.TPLANCAMENTO)");
// Groups by the same two leading columns as the payments, so that both results fall into the same
// entries of RestosAnexoVI.
const QString kSqlLiquidacoesRestos = QStringLiteral(R"(
select r.NDESP, r.MMAA, sum(l.VALOR)
  from TBLIQUIDACAO_RP l
  join TBRESTOSAPG r on r.NEMP = l.EMPENHO and r.ANO = l.ANO
 where l.MMAA <= :competencia
 group by r.NDESP, r.MMAA)");

// Interest and charges of the debts: '3' expense, '4' revenue variations.
const QString kSqlJuros = QStringLiteral(
    "select sum(VALOR) from TBJUROS_DIVIDA where substring(CONTABIL_PCASP from 1 for 1) = :digito and MMAA <= :ate");
// Strictly earlier years: this is the debt as it stood before the exercise, for column 3.
const QString kSqlDividaAnosAnteriores =
    QStringLiteral("select sum(VALOR_PRINCIPAL) from TBDIVIDACONSOLIDADA where ANO < :ano");
// This statement and the next return the same two columns in the same order, because
// dividaConsolidada reads the result without knowing which one ran.
const QString kSqlDividaAteData =
    QStringLiteral("select sum(VALOR_PRINCIPAL), sum(VALOR_CANCELADO) from TBDIVIDACONSOLIDADA where DATA <= :data");
const QString kSqlDividaToda =
    QStringLiteral("select sum(VALOR_PRINCIPAL), sum(VALOR_CANCELADO) from TBDIVIDACONSOLIDADA");
// Only commitments linked to a debt count. The sum is taken off the balance, and the reversals of
// the next statement put back what was undone.
const QString kSqlLiquidacoesDivida = QStringLiteral(
    "select sum(VALOR) from TBLIQUIDACAO where MMAA <= :ate and EMPENHO in (select NEMP from TBEMPENHO where "
    "DIVIDACONSOLIDADA is not null)");
const QString kSqlEstornosDivida = QStringLiteral(
    "select sum(VALOR) from TBESTORNOLIQ where MMAA <= :ate and EMPENHO in (select NEMP from TBEMPENHO where "
    "DIVIDACONSOLIDADA is not null)");
// A restos row is identified by number and year together, so both are compared; the number alone
// could match a commitment of another year.
const QString kSqlLiquidacoesRestosDivida = QStringLiteral(
    "select sum(l.VALOR) from TBLIQUIDACAO_RP l where l.MMAA <= :ate and exists (select 1 from TBRESTOSAPG r where "
    "r.NEMP = l.EMPENHO and r.ANO = l.ANO and r.DIVIDACONSOLIDADA is not null)");

// The bodies whose cash and processed restos a pagar the 2018 edition
// keeps: neither the municipal chamber nor the pension bodies.
const QString kOrgaosForaPrevidencia =
    QStringLiteral("(select CODIGO from TBORGAO where PODER not in ('1', '8', '9'))");
// Opening rows keep the work group of the body they open in TPLANCAMENTO.
const QString kGruposForaPrevidencia =
    QStringLiteral("(select GRUPO_CONT from TBORGAO where PODER not in ('1', '8', '9'))");

// The year's opening balance of the cash-and-bank accounts: opening rows
// into such an account less those out of one.
const QString kSqlAberturaBancos = QStringLiteral(
    "select sum((case when CODCONTA in (select CODIGO from TBPCONTAS where TIPOCONTA = '1') then VALOR else 0 end) - "
    "(case when CHAVE in (select CODIGO from TBPCONTAS where TIPOCONTA = '1') then VALOR else 0 end)) from TBCAIXA "
    "where RD = 0 and OE = 0");

// The condition that is always true lets restosProcessados append further ones beginning with
// "and". The alias r is needed by what it appends.
const QString kSqlRestosProcessados = QStringLiteral("select sum(VALOR_RP_P) from TBRESTOSAPG r where 1 = 1");
const QString kSqlLiquidacoesRP = QStringLiteral("select sum(l.VALOR) from TBLIQUIDACAO_RP l where l.MMAA <= :ate");
// No month bound and no alias: the sum covers every liquidated cancellation on record, and no
// filter by body is ever appended to it.
const QString kSqlCanceladosLiquidados = QStringLiteral("select sum(VALOR) from TBCANCEL_RESTOS where LIQUIDADO = 'S'");
// Restos a pagar paid up to the window's end, reversals subtracted.
const QString kSqlPagosRP = QStringLiteral(
    "select sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end) from TBCAIXA c where c.MMAA <= :ate "
    "and c.RD = 2 and c.OE = 2 and c.NEMP_RP is not null");
// The year's liquidations, reversals and payments have no month bound. They are used only when the
// window ends in December, to find what remains unpaid.
const QString kSqlLiquidadoAno = QStringLiteral("select sum(l.VALOR) from TBLIQUIDACAO l where 1 = 1");
const QString kSqlEstornadoAno = QStringLiteral("select sum(l.VALOR) from TBESTORNOLIQ l where 1 = 1");
// OE = 1 selects payments of the year's own commitments, where the restos statements use OE = 2. A
// row with another TPLANCAMENTO gives null, which sum ignores.
const QString kSqlPagoAno =
    QStringLiteral("select sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP when c.TPLANCAMENTO = 2 then -c.VL_EMP "
                   "end) from TBCAIXA c where c.RD = 2 and c.OE = 1");

const QString kSqlSuperavitDecretos = QStringLiteral("select sum(VALOR_SF) from TBDECRETO where MMAA <= :ate");
// The RPPS reserve is the category 9 allocation of the single body named by the parameter
// ORGAORPPS.
const QString kSqlReservaRPPS = QStringLiteral(
    "select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = :ano and substring(NDESP from 1 for 1) = '9' and "
    "ORGAO = :orgao");

// Court-ordered debts (kinds 7 "Precatórios T.J." and 8 "Precatórios T.R.T.").
const QString kSqlPrecatorios = QStringLiteral(R"(
select sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end)
  from TBCAIXA c
 where c.RD = 2 and c.TPLANCAMENTO in (1, 2) and c.MMAA <= :competencia
   and ((c.OE = 1 and c.NEMP in (select e.NEMP from TBEMPENHO e where e.DIVIDACONSOLIDADA in
                                  (select d.ID_DIVIDA from TBDIVIDACONSOLIDADA d where d.TIPO in (7, 8))))
     or (c.OE = 2 and exists (select 1 from TBRESTOSAPG r where r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
                                 and r.DIVIDACONSOLIDADA in
                                     (select d.ID_DIVIDA from TBDIVIDACONSOLIDADA d where d.TIPO in (7, 8))))))");

// Forecast and realised revenue by national code, summed by prefix.
class ReceitaAnexoVI {
public:
    // Runs both statements at once and keeps the result in memory, so the many revenue rows cost
    // no further query. A code found in only one of them has zero on the other side.
    ReceitaAnexoVI(db::Query& q, const ContextoAnexo& c)
    {
        // Text that is not a number converts to 0, and the joins then look for version 0.
        const int versao = c.versaoReceita.trimmed().toInt();
        q.setSql(kSqlRealizadaAnexoVI);
        q.bind(QStringLiteral("versao"), versao);
        q.bind(QStringLiteral("competencia"), c.competencia);
        q.open();
        // Adds instead of assigning, because codes that differ only in padding become the same key
        // once trimmed. Rows with no national code are skipped and so reach no line.
        for (; !q.eof(); q.next())
            if (!q.field(0).isNull())
                porCodigo_[q.field(0).asString().trimmed()].second += q.field(1).asCurrency();
        q.setSql(kSqlPrevisaoAnexoVI);
        q.bind(QStringLiteral("versao"), versao);
        q.bind(QStringLiteral("ano"), c.ano);
        q.open();
        for (; !q.eof(); q.next())
            if (!q.field(0).isNull())
                porCodigo_[q.field(0).asString().trimmed()].first += q.field(1).asCurrency();
        q.close();
    }
    // Forecast and realised of the codes whose national code begins with one of the prefixes.
    std::pair<Currency, Currency> somas(const QStringList& prefixos) const
    {
        // In an ordered map the codes that share a prefix are neighbours: lower_bound finds the
        // first and the loop stops at the first that differs. With 1113, 1118011 and 12 stored,
        // "111" adds the first two. Prefixes in one list must not contain each other, since "17"
        // with "1718" would count the latter twice; an empty list gives zero.
        std::pair<Currency, Currency> s;
        for (const QString& p : prefixos)
            for (auto it = porCodigo_.lower_bound(p); it != porCodigo_.end() && it->first.startsWith(p); ++it) {
                s.first += it->second.first;
                s.second += it->second.second;
            }
        return s;
    }

private:
    // National code to (forecast, realised). It has to stay an ordered map, as somas relies on the
    // neighbouring keys.
    std::map<QString, std::pair<Currency, Currency>> porCodigo_;
};

// The restos a pagar movements of the expense columns, by the nature and
// MMAA of the restos row.
struct RestosNatureza {
    // Reversals are stored as read, without a change of sign; colunasDespesa subtracts them.
    Currency pagoProcessado, estornoProcessado, pagoNaoProcessado, estornoNaoProcessado, liquidado;
};

// Holds the movements by nature and month of the restos row, because the expense rows filter on
// the first and some editions on the second. The month of the movement itself is already bounded
// by the statements.
class RestosAnexoVI {
public:
    RestosAnexoVI(db::Query& q, const QString& competencia)
    {
        q.setSql(kSqlPagamentosRestos);
        q.bind(QStringLiteral("competencia"), competencia);
        q.open();
        for (; !q.eof(); q.next()) {
            RestosNatureza& r = porChave_[chave(q)];
            // The statement returns only TPLANCAMENTO 1 and 2, so the other branch is the
            // reversals.
            if (q.field(2).asInt() == 1) {
                r.pagoProcessado += q.field(3).asCurrency();
                r.pagoNaoProcessado += q.field(4).asCurrency();
            } else {
                r.estornoProcessado += q.field(3).asCurrency();
                r.estornoNaoProcessado += q.field(4).asCurrency();
            }
        }
        q.setSql(kSqlLiquidacoesRestos);
        q.bind(QStringLiteral("competencia"), competencia);
        q.open();
        // A restos row liquidated but not yet paid has no entry so far; the lookup creates one
        // with zero payments.
        for (; !q.eof(); q.next())
            porChave_[chave(q)].liquidado += q.field(2).asCurrency();
        q.close();
    }
    // (nature, MMAA of the restos row) -> sums
    const std::map<std::pair<QString, QString>, RestosNatureza>& porChave() const { return porChave_; }

private:
    // Both statements must keep nature and MMAA as their first two columns. Trimming makes padded
    // values from the two results meet in one key.
    static std::pair<QString, QString> chave(const db::Query& q)
    {
        return {q.field(0).asString().trimmed(), q.field(1).asString().trimmed()};
    }
    std::map<std::pair<QString, QString>, RestosNatureza> porChave_;
};

// Reads one amount from the first row and closes the query, so that the same object can serve the
// next statement. A result without rows counts as zero.
Currency somaConsulta(db::Query& q, const QString& sql, const db::Params& p = {}, int coluna = 0)
{
    q.setSql(sql);
    q.bind(p);
    q.open();
    const Currency v = q.eof() ? Currency() : q.field(coluna).asCurrency();
    q.close();
    return v;
}

// Applies the terms to the columns, reading each row as found first.
void aplicar(const LinhasAnexo& ls, LinhaAnexo& l, const TermosAnexoVI& ts, std::initializer_list<int> colunas)
{
    // Each column is summed on its own and then overwritten, so whatever the row held before in
    // the listed columns is lost and the others are left alone.
    for (int i : colunas) {
        Currency v;
        for (const auto& [sinal, ref] : ts)
            v += sinal > 0 ? ls.achar(ref).v(i) : -ls.achar(ref).v(i);
        l.valor[std::size_t(i)] = v;
    }
}

// Assembles one report for one edition. It keeps references to the database, the context and the
// edition, and during executar also pointers to that method's local objects, so the private
// methods that use them work only while it runs.
class MontagemAnexoVI {
public:
    MontagemAnexoVI(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoVI& e) : banco_(banco), c_(c), e_(e)
    {}

    // Order matters throughout: revenue rows first, then expense, then the results that combine
    // both. Any exception leaves before the commit and before anything is returned.
    ResultadoAnexoVI executar()
    {
        ResultadoAnexoVI r;
        const QString bm = c_.parametros.texto(QStringLiteral("BM_FIM"));
        // The date bound of the register is checked before anything is read.
        std::optional<QDate> fimBimestre;
        if (e_.fimDoPeriodo) {
            const auto comp = Competencia::deMMAAAA(bm);
            if (!comp)
                throw ErroAnexo(kMsgFimBimestreInvalido);
            // For a BM_FIM of October 2021 this is 31/10/2021. The same date bounds the debt
            // register and is shown as the end of the period.
            fimBimestre = comp->ultimoDia();
            r.dataFinalPeriodo = fimBimestre->toString(QStringLiteral("dd/MM/yyyy"));
        }
        // Runs before the snapshot is opened, so the expense is not read within that transaction.
        const DespesaRREO despesa = DespesaRREO::ler(banco_, c_);
        consultas_ = despesa.consultas() + 4; // and the revenue and restos a pagar reads below

        // One snapshot for all the reads that follow, so that rows meant to reconcile, such as
        // opening and closing cash, see the same state of the tables.
        db::Transaction t(banco_, db::TransactionOptions::readOnlySnapshot());
        db::Query q(banco_, &t);
        const ReceitaAnexoVI receitas(q, c_);
        // Lent to resultados, which needs the realised revenue again for the interest received.
        receitas_ = &receitas;
        t_ = &t;
        const RestosAnexoVI restos(q, c_.competencia);
        LinhasAnexo& ls = r.linhas;

        for (const LinhaReceitaAnexoVI& d : e_.receitas) {
            LinhaAnexo& l = nova(ls, QStringLiteral("01"), d.referencia1, d.sit, d.desc1);
            if (!d.termos.empty()) {
                // Revenue uses only the forecast (0) and the realised amount (6); the columns
                // between them belong to the expense.
                aplicar(ls, l, d.termos, {0, 6});
            } else {
                const auto [previsao, realizada] = receitas.somas(d.prefixos);
                l.valor[0] = previsao;
                l.valor[6] = realizada;
            }
        }
        for (const LinhaDespesaAnexoVI& d : e_.despesas) {
            LinhaAnexo& l = nova(ls, QStringLiteral("02"), d.referencia1, d.sit, d.desc1);
            if (!d.termos.empty())
                aplicar(ls, l, d.termos, {0, 1, 2, 3, 4, 5, 6});
            else
                colunasDespesa(l, d, despesa, restos);
        }
        // Must come before the commit, since it still queries through this transaction.
        resultados(q, ls, bm, fimBimestre);
        t.commit();

        // The two headline figures are taken from the finished rows and not calculated again, so
        // they agree with the stored report.
        r.valores.ResultadoPrimarioAnexoVI = ls.achar(QStringLiteral("XXIV")).v(6);
        r.valores.ResultadoNominalAnexoVI = ls.achar(QStringLiteral("XXVII")).v(6);
        if (r.dataFinalPeriodo)
            r.valores.DataFinalPeriodo = *r.dataFinalPeriodo;
        r.consultas = consultas_;
        return r;
    }

private:
    // Every single-amount statement of the class goes through here to keep the count right; those
    // run otherwise raise consultas_ by hand.
    Currency somar(db::Query& q, const QString& sql, const db::Params& p = {})
    {
        ++consultas_;
        return somaConsulta(q, sql, p);
    }

    // The position is the number of rows so far, so the report comes out in the order of the
    // calls.
    LinhaAnexo& nova(LinhasAnexo& ls, const QString& tipo, const QString& ref, const QString& sit, const QString& desc)
    {
        LinhaAnexo& l = ls.adicionar(ls.tamanho(), tipo, ref, desc);
        l.sit = sit;
        return l;
    }

    // Fills the seven columns of a filtered expense row: updated allocation, committed, liquidated
    // and paid of the year's expense, then processed restos paid, restos liquidated and
    // unprocessed restos paid. The same filter is applied to both sources.
    void colunasDespesa(LinhaAnexo& l, const LinhaDespesaAnexoVI& d, const DespesaRREO& despesa,
                        const RestosAnexoVI& restos) const
    {
        const SomasDespesa s = despesa.somar([&](const ClasseDespesa& k) { return d.filtro(k.ndesp); });
        // Additions are split between the initial allocation and the credits: 1000 initial, 200 of
        // credits and 50 of reductions show 1150.
        l.valor[0] = s.dotacaoInicial + s.creditos - s.reducoes;
        l.valor[1] = s.empenhado - s.anulado;
        l.valor[2] = s.liquidado - s.estornado;
        l.valor[3] = s.pago - s.pagoEstornado;
        Currency processados, liquidados, naoProcessados;
        for (const auto& [chave, v] : restos.porChave()) {
            if (!d.filtro(chave.first))
                continue;
            // Tests the month of the restos row, not that of the payment or liquidation.
            const bool ateCompetencia = chave.second <= c_.competencia;
            if (!e_.restosAteCompetencia || ateCompetencia) {
                processados += v.pagoProcessado - v.estornoProcessado;
                naoProcessados += v.pagoNaoProcessado - v.estornoNaoProcessado;
            }
            // Three cases. If the edition limits the restos, payments and liquidations are both
            // limited; if only the row asks for it, as XVI does, the payments all count and the
            // liquidations are limited; otherwise everything counts.
            if ((!e_.restosAteCompetencia && !d.liquidacaoRestosAteCompetencia) || ateCompetencia)
                liquidados += v.liquidado;
        }
        l.valor[4] = processados;
        l.valor[5] = liquidados;
        l.valor[6] = naoProcessados;
    }

    // For rows that show a single amount, which goes to the last column; the others keep their
    // initial value.
    LinhaAnexo& unica(LinhasAnexo& ls, const char* tipo, const char* ref, const char* sit, const QString& desc,
                      Currency v7)
    {
        LinhaAnexo& l = nova(ls, QString::fromUtf8(tipo), QString::fromUtf8(ref), QString::fromUtf8(sit), desc);
        l.valor[6] = v7;
        return l;
    }

    // From the primary result XXIV to the last row of the additional information.
    void resultados(db::Query& q, LinhasAnexo& ls, const QString& bm, const std::optional<QDate>& fimBimestre)
    {
        const ParametrosRREO& p = c_.parametros;
        const QString an = p.texto(QStringLiteral("AN_FIM"));
        const LinhaAnexo& xii = ls.achar(QStringLiteral("XII"));
        const LinhaAnexo& xxiii = ls.achar(QStringLiteral("XXIII"));
        // Revenue received less everything paid: the year's expense, processed restos and
        // unprocessed restos. Column 5 is left out because it holds liquidations, not payments.
        // With 1000 received and 700, 50 and 30 paid, the result is 220.
        const Currency primario = xii.v(6) - (xxiii.v(3) + xxiii.v(4) + xxiii.v(6));
        unica(ls, "03", "XXIV", "63",
              QString::fromUtf8("RESULTADO PRIMÁRIO - Acima da Linha (XXIV) = [XIIa - (XXIIIa + XXIIIb + XXIIIc)]"),
              primario);
        const QString meta =
            QString::fromUtf8("Meta fixada no Anexo de Metas Fiscais da LDO para o exercício de referência");
        unica(ls, "04", "64", "64", meta, p.valor(QStringLiteral("VL_METAS")));

        Currency jurosAtivos, jurosPassivos;
        if (e_.juros) {
            // Interest received adds the realised revenue of 1321, read up to the competência, to
            // the variations of the debts, read up to the bimester's end.
            jurosAtivos = receitas_->somas({QStringLiteral("1321")}).second +
                          somar(q, kSqlJuros, {{"digito", QStringLiteral("4")}, {"ate", bm}});
            jurosPassivos = somar(q, kSqlJuros, {{"digito", QStringLiteral("3")}, {"ate", bm}});
        }
        unica(ls, "05", "XXV", "65", e_.legendaXXV, jurosAtivos);
        unica(ls, "05", "XXVI", "66", e_.legendaXXVI, jurosPassivos);
        LinhaAnexo& xxvii = nova(ls, QStringLiteral("06"), QStringLiteral("XXVII"), QStringLiteral("67"),
                                 QString::fromUtf8("RESULTADO NOMINAL - Acima da Linha (XXVII) = XXIV + (XXV - XXVI)"));
        // A primary result of 220 with 30 of interest received and 45 paid gives 220 + 30 - 45 =
        // 205.
        aplicar(ls, xxvii, termosAnexoVI({{1, "XXV"}, {-1, "XXVI"}, {1, "XXIV"}}), {0, 1, 2, 3, 4, 5, 6});
        unica(ls, "07", "68", "68", meta, p.valor(QStringLiteral("VL_METAS_RESUL_NOMINAL")));

        LinhaAnexo& xxviii = nova(ls, QStringLiteral("08"), QStringLiteral("XXVIII"), QStringLiteral("69"),
                                  QString::fromUtf8("DÍVIDA CONSOLIDADA (XXVIII)"));
        dividaConsolidada(q, xxviii, bm, fimBimestre);
        // Writes a row of the debt table, where column 3 is the position before the exercise and
        // column 6 the current one.
        const auto abaixo = [&](const char* ref, const char* sit, const char* desc, Currency a,
                                Currency b) -> LinhaAnexo& {
            LinhaAnexo& l =
                nova(ls, QStringLiteral("08"), QString::fromUtf8(ref), QString::fromUtf8(sit), QString::fromUtf8(desc));
            l.valor[3] = a;
            l.valor[6] = b;
            return l;
        };
        // This row and the next are added empty to take their place in the report; their amounts
        // depend on rows written below them and are filled in afterwards.
        abaixo("XXIX", "70", "DEDUÇÕES (XXIX)", {}, {});
        abaixo("71", "71", "   Disponibilidade de Caixa", {}, {});

        QString abertura = kSqlAberturaBancos;
        // The opening balance must be limited to the same bodies as the current one in
        // saldoBancos, or the two columns would not be comparable.
        if (e_.semPoderesPrevidencia)
            abertura += QStringLiteral(" and TPLANCAMENTO in ") + kGruposForaPrevidencia;
        const Currency caixaAnterior = somar(q, abertura);
        abaixo("72", "72", "      Disponibilidade de Caixa Bruta", caixaAnterior, saldoBancos(bm));

        // The restos are measured at AN_FIM, while the cash beside them is measured at BM_FIM.
        const auto [rpAnterior, rpAtual] = restosProcessados(q, an);
        abaixo("XXX", "73", "      (-) Restos a Pagar Processados (XXX)", rpAnterior, rpAtual);
        // The same amount goes to both columns, so it lowers the net debt shown but cancels out in
        // XXXII, which is a difference between the two.
        const Currency realizavel = p.valor(QStringLiteral("VL_REALIZAVEL_ANO_1"));
        abaixo("74", "74", "   Demais Haveres Financeiros", realizavel, realizavel);

        // Cash net of the processed restos, never below zero in either column.
        LinhaAnexo& caixa = ls.achar(QStringLiteral("71"));
        // Cash of 500 against restos of 120 leaves 380; against 620 it would be -120 and shows
        // zero. The excess of restos therefore never increases the net debt.
        for (int i : {3, 6}) {
            const Currency d = ls.achar(QStringLiteral("72")).v(i) - ls.achar(QStringLiteral("XXX")).v(i);
            caixa.valor[std::size_t(i)] = d < Currency() ? Currency() : d;
        }
        // Only possible now that row 71 holds its final amount, and needed before XXXI subtracts
        // it.
        aplicar(ls, ls.achar(QStringLiteral("XXIX")), termosAnexoVI({{1, "71"}, {1, "74"}}), {3, 6});
        LinhaAnexo& xxxi = abaixo("XXXI", "75", "DÍVIDA CONSOLIDADA LÍQUIDA (XXXI) = (XXVIII - XXIX)", {}, {});
        aplicar(ls, xxxi, termosAnexoVI({{1, "XXVIII"}, {-1, "XXIX"}}), {3, 6});
        LinhaAnexo& xxxii = nova(ls, QStringLiteral("08"), QStringLiteral("XXXII"), QStringLiteral("76"),
                                 QString::fromUtf8("RESULTADO NOMINAL - Abaixo da Linha (XXXII) = (XXXIa - XXXIb)"));
        // Previous less current, so a falling debt is a positive result: 900 before and 750 now
        // give 150. The reference xxxi is read after another row was added, which requires
        // LinhasAnexo to keep earlier references valid as it grows.
        xxxii.valor[6] = xxxi.v(3) - xxxi.v(6);
        const LinhaAnexo& xxx = ls.achar(QStringLiteral("XXX"));
        unica(ls, "09", "XXXIII", "77", QString::fromUtf8("VARIAÇÃO SALDO RPP = (XXXIII) = (XXXa - XXXb)"),
              xxx.v(3) - xxx.v(6));

        // Each amount is set before the next row is added, so a Formula row may name any closing
        // row above it but none below.
        for (const LinhaFinalAnexoVI& d : e_.finais) {
            LinhaAnexo& l = nova(ls, d.tipo, d.referencia1, d.sit, d.desc1);
            l.valor[6] = valorFinal(q, ls, d, bm);
        }
        // The saldo row holds the two rows written after it.
        for (std::size_t i = 0; i < e_.finais.size(); ++i)
            if (e_.finais[i].valor == ValorFinalAnexoVI::SomaDasDuasSeguintes) {
                // Done in a second pass because the parts come after the total. The edition's
                // table must have two rows below this one, as i + 1 and i + 2 are not checked:
                // parts of 0 and 400 make the total 400.
                LinhaAnexo& l = ls.achar(e_.finais[i].referencia1);
                l.valor[6] = ls.achar(e_.finais[i + 1].referencia1).v(6) + ls.achar(e_.finais[i + 2].referencia1).v(6);
            }
    }

    // Gives the amount of one closing row according to its kind. A new kind needs a case here, or
    // it falls through to the zero at the end.
    Currency valorFinal(db::Query& q, const LinhasAnexo& ls, const LinhaFinalAnexoVI& d, const QString& bm)
    {
        using V = ValorFinalAnexoVI;
        switch (d.valor) {
        case V::ReceitaIX:
            // The first row "IX" is revenue line IX: the adjustment shows what the adjusted result subtracts.
            return ls.achar(QStringLiteral("IX")).v(6);
        // Runs within the snapshot through t_. The payments are bounded by the competência, while
        // the decrees below are bounded by the bimester's end.
        case V::Precatorios:
            ++consultas_;
            return PagamentosDividaConsolidada(banco_, c_.competencia, t_);
        case V::Formula: {
            Currency v;
            for (const auto& [sinal, ref] : d.termos)
                v += sinal > 0 ? ls.achar(ref).v(6) : -ls.achar(ref).v(6);
            return v;
        }
        case V::SuperavitDecretos:
            return somar(q, kSqlSuperavitDecretos, {{"ate", bm}});
        case V::ReservaRPPS:
            return somar(q, kSqlReservaRPPS,
                         {{"ano", c_.ano}, {"orgao", c_.parametros.texto(QStringLiteral("ORGAORPPS"))}});
        // The total shows zero for now; resultados replaces it once its two parts exist.
        case V::Zero:
        case V::SomaDasDuasSeguintes:
            break;
        }
        return {};
    }

    // Fills the debt before the exercise (3) and the current debt (6), from typed parameters or
    // from the register and its movements, as the edition says.
    void dividaConsolidada(db::Query& q, LinhaAnexo& l, const QString& bm, const std::optional<QDate>& fimBimestre)
    {
        const ParametrosRREO& p = c_.parametros;
        if (e_.divida == DividaAnexoVI::Digitada) {
            l.valor[3] = p.valor(QStringLiteral("VL_DIVIDA_CONSOL_ANT"));
            l.valor[6] = p.valor(QStringLiteral("VL_DIVIDA_CONSOL_BIM"));
            return;
        }
        l.valor[3] = somar(q, kSqlDividaAnosAnteriores, {{"ano", c_.ano}});
        Currency principal, cancelado;
        if (e_.divida == DividaAnexoVI::RegistroAteFimBimestre) {
            q.setSql(kSqlDividaAteData);
            // The date exists only when the edition has fimDoPeriodo on, so the two settings must
            // be changed together.
            q.bind(QStringLiteral("data"), *fimBimestre);
        } else {
            q.setSql(kSqlDividaToda);
        }
        q.open();
        // Counted by hand because the statement returns two amounts and cannot go through somar.
        ++consultas_;
        if (!q.eof()) {
            principal = q.field(0).asCurrency();
            cancelado = q.field(1).asCurrency();
        }
        q.close();
        // Interest up to the competência, liquidations up to the bimester's end.
        const Currency passivos = somar(q, kSqlJuros, {{"digito", QStringLiteral("3")}, {"ate", c_.competencia}});
        const Currency ativos = somar(q, kSqlJuros, {{"digito", QStringLiteral("4")}, {"ate", c_.competencia}});
        const Currency liquidado = somar(q, kSqlLiquidacoesDivida, {{"ate", bm}});
        const Currency estornado = somar(q, kSqlEstornosDivida, {{"ate", bm}});
        const Currency restos = somar(q, kSqlLiquidacoesRestosDivida, {{"ate", bm}});
        // Interest due and reversed liquidations raise the balance; cancellations, interest
        // received and liquidations lower it. For example 1000 - 50 + 80 - 20 - 200 + 10 - 30 =
        // 790.
        l.valor[6] = principal - cancelado + passivos - ativos - liquidado + estornado - restos;
    }

    Currency saldoBancos(const QString& bm)
    {
        consultas_ += 2; // the opening rows and the movements
        // Passes the transaction on, so the balance comes from the same snapshot as the opening
        // one it is compared with.
        return CalcularSaldoBancos(banco_, bm, e_.semPoderesPrevidencia ? 4 : 0, {}, t_);
    }

    // Processed restos a pagar: inscribed (A) and still to pay at the end of
    // the window AN_FIM (B).
    std::pair<Currency, Currency> restosProcessados(db::Query& q, const QString& an)
    {
        const bool filtro = e_.semPoderesPrevidencia;
        // The markers are replaced by the column names of each statement. Restos are matched by
        // number and year; the next text matches by number alone, since it serves the year's own
        // commitments.
        const QString doRestos = QStringLiteral(" and exists (select 1 from TBRESTOSAPG r where r.NEMP = %1 and "
                                                "r.ANO = %2 and r.ORGAO in ") +
                                 kOrgaosForaPrevidencia + u')';
        const QString doEmpenho =
            QStringLiteral(" and %1 in (select NEMP from TBEMPENHO where ORGAO in ") + kOrgaosForaPrevidencia + u')';
        const Currency inscritos =
            somar(q, kSqlRestosProcessados +
                         (filtro ? QStringLiteral(" and r.ORGAO in ") + kOrgaosForaPrevidencia : QString()));
        const Currency liquidados =
            somar(q,
                  kSqlLiquidacoesRP +
                      (filtro ? doRestos.arg(QStringLiteral("l.EMPENHO"), QStringLiteral("l.ANO")) : QString()),
                  {{"ate", an}});
        // With the filter by body on, the cancellations are not queried and count as zero.
        const Currency cancelados = filtro ? Currency() : somar(q, kSqlCanceladosLiquidados);
        QString pagos = kSqlPagosRP;
        if (filtro)
            pagos += doRestos.arg(QStringLiteral("c.NEMP_RP"), QStringLiteral("c.ANO_RP"));
        const Currency pagosAte = somar(q, pagos, {{"ate", an}});
        // In December the year's liquidations not paid are inscribed.
        Currency aInscrever;
        // Earlier in the year these liquidations are still ordinary expense, so the three
        // statements are run only for a window ending in December. With 900 liquidated, 50
        // reversed and 700 paid, 150 is added.
        if (an.left(2) == u"12") {
            const QString e = filtro ? doEmpenho.arg(QStringLiteral("l.EMPENHO")) : QString();
            const Currency liquidadoAno = somar(q, kSqlLiquidadoAno + e);
            const Currency estornadoAno = somar(q, kSqlEstornadoAno + e);
            const Currency pagoAno =
                somar(q, kSqlPagoAno + (filtro ? doEmpenho.arg(QStringLiteral("c.NEMP")) : QString()));
            aInscrever = (liquidadoAno - estornadoAno) - pagoAno;
        }
        // From 500 inscribed, 20 cancelled, 80 liquidated, 300 paid and 150 to inscribe, the
        // balance is 500 - 20 + 80 - 300 + 150 = 410. The first value stays at 500, and XXXIII
        // shows the difference of 90.
        return {inscritos, inscritos - cancelados + liquidados - pagosAte + aInscrever};
    }

    db::Database& banco_;
    const ContextoAnexo& c_;
    const EdicaoAnexoVI& e_;
    // Neither this pointer nor the next owns anything; both refer to locals of executar and are
    // null before it sets them.
    const ReceitaAnexoVI* receitas_ = nullptr;
    db::Transaction* t_ = nullptr;
    int consultas_ = 0;
};

} // namespace

// Payments less reversals of court-ordered debts, both on the year's commitments and on restos a
// pagar. Pass the transaction in use to read from its snapshot, as the assembly does for line
// XXXVI.
Currency PagamentosDividaConsolidada(db::Database& banco, const QString& competencia, db::Transaction* t)
{
    db::Query q(banco, t);
    return somaConsulta(q, kSqlPrecatorios, {{"competencia", competencia}});
}

// Computes without storing anything. The edition is a reference to a table that lasts as long as
// the program, so the assembler may hold on to it.
ResultadoAnexoVI montarAnexoVI(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e)
{
    return MontagemAnexoVI(banco, c, edicaoAnexoVI(e)).executar();
}

// Stores the rows only after the assembly has finished and its read-only transaction is closed; if
// the assembly throws, gravarAnexo is not reached.
ResultadoAnexoVI GerarAnexoVI(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, int relatorio)
{
    ResultadoAnexoVI r = montarAnexoVI(banco, c, e);
    gravarAnexo(banco, relatorio, c.cpf, r.linhas);
    return r;
}

} // namespace tavrin
