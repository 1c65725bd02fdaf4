/*
 * Gathers opening balance, receipts and expenses per agreement and lays them out as a landscape
 * table with totals. The query sums the cash book per account, folds the accounts into their
 * agreement number, then walks the agreement table and attaches the sums by that number. The
 * report class fixes columns and bands in its constructor. While printing, the detail band adds
 * each row to a running total, which the summary band prints and copies for the caller; the start
 * of a report clears the running total but not the copy.
 */
#include "accounting/layouts/execucao/TQr_Emi_Exe_Convenios.h"

#include "db/Query.h"
#include "report/DbRowSources.h"
#include "shell/ConsultasSaldo.h"

#include <QHash>

namespace tavrin {

using namespace report;

namespace {

const QString kSqlConvenios = QStringLiteral(R"(
select NUMERO, OBJETIVO, DT_CELEBRACAO, VALOR_CONV, VALOR_CONTRA from TBCONVENIO order by DT_CELEBRACAO, NUMERO)");

// An account with no cash row up to the competência is left out here, so not even its opening
// balance reaches the agreement. The %1 takes the scope's condition on the account group.
const QString kSqlContas = QStringLiteral(R"(
select CODIGO, CONVENIO from TBPCONTAS
 where TPESPECIAL in (3, 4, 5, 7) and CONVENIO is not null
   and CODIGO in (select distinct CODCONTA from TBCAIXA where MMAA <= :competencia) %1
 order by CODIGO)");

// Per account, in one pass: receipts (an ordinary receipt or the reversal
// of a deduction adds, a deduction or the reversal of a receipt subtracts)
// and expenses (budget payments and restos-a-pagar payments, gross, less
// their reversals).
const QString kSqlMovimentos = QStringLiteral(R"(
select CODCONTA,
       sum(case when RD = 1 and OE = 1 and ((TPLANCAMENTO = 1 and TIPO_LAN_REC = 1)
                                            or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1)) then VALOR
                when RD = 1 and OE = 1 and ((TPLANCAMENTO = 1 and TIPO_LAN_REC > 1)
                                            or (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1)) then -VALOR
                else 0 end) RECEITAS,
       sum(case when RD = 2 and (OE = 1 or (OE = 2 and NEMP_RP is not null)) and TPLANCAMENTO = 1 then VL_EMP
                when RD = 2 and (OE = 1 or (OE = 2 and NEMP_RP is not null)) and TPLANCAMENTO = 2 then -VL_EMP
                else 0 end) DESPESAS
  from TBCAIXA
 where MMAA <= :competencia and CODCONTA in (select CODIGO from TBPCONTAS where TPESPECIAL in (3, 4, 5, 7))
 group by CODCONTA)");

} // namespace

std::shared_ptr<MemoryRowSource> consultaConvenios(db::Database& banco, const QString& competencia,
                                                   const EscopoPacote& escopo)
{
    // The year is taken from the last four characters: "032021" gives 1 January 2021.
    const QDate inicioAno(competencia.mid(2, 4).toInt(), 1, 1);
    QHash<QString, std::array<Currency, 3>> porConvenio;
    {
        // Receipts and expenses come from one grouped query held in memory, so the account loop
        // below only has to query the opening balance of each account.
        QHash<qint64, std::pair<Currency, Currency>> movimentos;
        db::Query m(banco);
        m.setSql(kSqlMovimentos);
        m.bind(QStringLiteral("competencia"), competencia);
        m.open();
        for (; !m.eof(); m.next())
            movimentos.insert(m.field(0).asInteger(), {m.field(1).asCurrency(), m.field(2).asCurrency()});

        db::Params p{{QStringLiteral("competencia"), competencia}};
        // The condition must be built before the query runs, since its text fills the %1 and the
        // same p goes to both calls.
        const QString cond = escopo.grupoConta(QStringLiteral("GRUPO_CONTA"), p);
        const auto contas = queryRows(banco, kSqlContas.arg(cond), p);
        for (int i = 0; i < contas->rowCount(); ++i) {
            const qint64 conta = contas->value(i, 0).asInteger();
            // Several accounts may belong to one agreement: the first creates the entry and the
            // others add to it, so receipts of 300 and 200 become 500. The number is trimmed here
            // and again at the lookup below, and both sides must stay alike or the sums would not
            // be found.
            auto& v = porConvenio[contas->value(i, 1).asString().trimmed()];
            v[0] += SaldoConta(banco, int(conta), inicioAno, false);
            v[1] += movimentos.value(conta).first;
            v[2] += movimentos.value(conta).second;
        }
    }
    // The agreements are read without the scope condition, so one whose accounts lie outside the
    // scope is still listed. Sums under a number that matches no agreement go to no row.
    const auto convenios = queryRows(banco, kSqlConvenios);
    auto linhas = std::make_shared<MemoryRowSource>(QStringList{"NUMERO", "OBJETIVO", "DT_CELEBRACAO", "VALOR_CONV",
                                                                "VALOR_CONTRA", "VL_SDINICIAL", "VL_RECEITAS",
                                                                "VL_DESPESAS", "VL_SALDO"});
    for (int i = 0; i < convenios->rowCount(); ++i) {
        const Row r(convenios.get(), i);
        // An agreement without accounts prints zeros.
        const auto v = porConvenio.value(r.text(QStringLiteral("NUMERO")).trimmed());
        // The balance is opening plus receipts less expenses: 100 + 50 - 30 gives 120. The values
        // must follow the order of the column names above.
        linhas->addRow({r[QStringLiteral("NUMERO")], r[QStringLiteral("OBJETIVO")], r[QStringLiteral("DT_CELEBRACAO")],
                        r[QStringLiteral("VALOR_CONV")], r[QStringLiteral("VALOR_CONTRA")], v[0], v[1], v[2],
                        v[0] + v[1] - v[2]});
    }
    return linhas;
}

TQr_Emi_Exe_Convenios::TQr_Emi_Exe_Convenios() : FramedReport(HeaderVariant::Competencia, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_Exe_Convenios");
    const Font f = sans(7, true);
    const Font n = sans(7);
    struct {
        double x, w;
    } const c[] = {{0, 18}, {18, 100}, {118, 19}, {137, 23}, {160, 23}, {183, 23}, {206, 23}, {229, 24}, {253, 24}};
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    h.text(c[0].x, 5, c[0].w, 4, QStringLiteral("Convênio"), f);
    h.text(c[1].x, 5, c[1].w, 4, QStringLiteral("Descrição "), f);
    h.text(c[2].x, 1, c[2].w, 4, QStringLiteral("Data"), f);
    h.text(c[2].x, 5, c[2].w, 4, QStringLiteral("Celebração"), f);
    h.text(c[3].x, 0.5, c[8].x + c[8].w - c[3].x, 4, QStringLiteral("Valores R$"), f, Qt::AlignHCenter);
    const char* titulos[] = {"Convênio", "Contrapartida", "Saldo Exercício", "Receitas", "Despesas", "Saldo"};
    for (int i = 0; i < 6; ++i)
        h.text(c[i + 3].x, 5, c[i + 3].w, 4, QString::fromUtf8(titulos[i]), f, Qt::AlignRight);
    h.text(c[5].x, 8.5, c[5].w, 4, QStringLiteral("anterior"), f, Qt::AlignRight);
    // The band grows from 10 to 13 to make room for the third heading line, "anterior", and the
    // rule under it.
    h.height = 13;
    h.line(0, 12.5, page.contentWidth(), 12.5);

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    d.field(c[0].x, 0, c[0].w, 4, QStringLiteral("NUMERO"), {}, n);
    d.field(c[1].x, 0, c[1].w - 1, 4, QStringLiteral("OBJETIVO"), {}, n).wrapped();
    d.field(c[2].x, 0, c[2].w, 4, QStringLiteral("DT_CELEBRACAO"), {}, n);
    const char* colunas[] = {"VALOR_CONV", "VALOR_CONTRA", "VL_SDINICIAL", "VL_RECEITAS", "VL_DESPESAS", "VL_SALDO"};
    for (int i = 0; i < 6; ++i)
        d.field(c[i + 3].x, 0, c[i + 3].w, 4, QLatin1String(colunas[i]), kMascaraMoeda, n, Qt::AlignRight);
    // The totals build up as rows print, so they are complete only once the last detail has
    // passed. The order of the names here fixes the meaning of each position in total_ and must
    // match the summary's columns.
    d.beforePrint = [this](Band&) {
        const char* somadas[] = {"VL_SDINICIAL", "VL_RECEITAS", "VL_DESPESAS", "VL_SALDO"};
        for (int i = 0; i < 4; ++i)
            total_[size_t(i)] += row().currency(QLatin1String(somadas[i]));
    };

    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(c[5].x, 0.5, page.contentWidth(), 0.5);
    // The label runs across the agreement amount and counterpart columns, which are not totalled,
    // and ends at 183, where the opening balance column begins.
    s.text(c[1].x, 1.5, c[4].x + c[4].w - c[1].x, 4, QStringLiteral("Total R$"), f, Qt::AlignRight);
    std::array<Element*, 4> el{};
    for (int i = 0; i < 4; ++i)
        el[size_t(i)] = &s.text(c[i + 5].x, 1.5, c[i + 5].w, 4, {}, f, Qt::AlignRight);
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this, el](Band&) {
        for (int i = 0; i < 4; ++i)
            el[size_t(i)]->text = total_[size_t(i)].format(kMascaraMoeda);
        // The copy outlives the next reportStart, which zeroes total_, so total() keeps the
        // figures of the last summary printed.
        impresso_ = total_;
    };
}

} // namespace tavrin
