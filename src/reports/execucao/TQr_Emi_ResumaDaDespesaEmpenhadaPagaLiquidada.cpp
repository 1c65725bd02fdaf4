/*
 * Sums the committed, liquidated and paid expense by nature and prints it under headers for the
 * prefixes of 1, 2 and 4 characters. consultaResumoDespesa does the adding up: each row it returns
 * carries the amounts of its own nature and those of its three prefixes. The report therefore only
 * reads columns, and a group header can show its total before the lines below it print. Query and
 * bands meet through column names built with sufixo. Only the grand total is accumulated while
 * printing, in geral_.
 */
#include "reports/execucao/TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada.h"

#include "core/Funcoes.h"
#include "report/DbRowSources.h"
#include "report/Report.h"

#include <QMap>

namespace tavrin {

using namespace report;

namespace {

// Every movement of a commitment up to the competência with its month and
// signed amount, by the commitment's nature; the months are compared as
// MMAAAA text, which orders them within the year's database. %1 the
// account scope on the payment rows, %2 the commitment scope on e.
const QString kSqlResumo = QStringLiteral(R"(
select e.NDESP,
       sum(case when m.MMAA = :competencia then m.EMP else 0 end) V0, sum(m.EMP) V1,
       sum(case when m.MMAA >= :bimestre then m.EMP else 0 end) V2,
       sum(case when m.MMAA = :competencia then m.LIQ else 0 end) V3, sum(m.LIQ) V4,
       sum(case when m.MMAA >= :bimestre then m.LIQ else 0 end) V5,
       sum(case when m.MMAA = :competencia then m.PAG else 0 end) V6, sum(m.PAG) V7,
       sum(case when m.MMAA >= :bimestre then m.PAG else 0 end) V8
  from (select NEMP, MMAA, cast(VALOR as numeric(18, 2)) EMP, cast(0 as numeric(18, 2)) LIQ,
               cast(0 as numeric(18, 2)) PAG
          from TBEMPENHO where MMAA <= :competencia
        union all select EMPENHO, MMAA, -VALOR, 0, 0 from TBESTORNOEMP where MMAA <= :competencia
        union all select EMPENHO, MMAA, 0, VALOR, 0 from TBLIQUIDACAO where MMAA <= :competencia
        union all select EMPENHO, MMAA, 0, -VALOR, 0 from TBESTORNOLIQ where MMAA <= :competencia
        union all select c.NEMP, c.MMAA, 0, 0, case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end
          from TBCAIXA c
         where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2) and c.NEMP is not null
           and c.MMAA <= :competencia %1) m
  join TBEMPENHO e on e.NEMP = m.NEMP
 where e.MMAA <= :competencia %2
 group by e.NDESP)");

// The lines are the registered natures of every commitment up to the
// competência, whatever the scope: out of scope they print zeros. A join on
// the distinct natures, not "in (select ...)", which the database runs again
// for each row of the nature table.
const QString kSqlNaturezas =
    QStringLiteral("select n.CODIGO, n.DESCR from (select distinct NDESP from TBEMPENHO where MMAA <= :competencia) e "
                   "join TBNDESP n on n.CODIGO = e.NDESP order by n.CODIGO");

// Prefix lengths of levels 1, 2 and 3. The constructor passes the same lengths to montarNivel; if
// the two differed, the groups would break at other places than the amounts were summed for.
const int kTamanhos[] = {1, 2, 4};

// Level 0 is the nature itself and has no suffix: V3 is its amount, V3_G2 that of its
// two-character prefix.
QString sufixo(int nivel)
{
    return nivel == 0 ? QString() : QStringLiteral("_G%1").arg(nivel);
}

} // namespace

// The "BIMESTRE" is the previous month and the competência's, not a
// calendar two-month period: January's window starts at the opening month 00.
QString inicioBimestre(const QString& competencia)
{
    // For "122021" this gives 12 - 1 = 11 and then "112021"; for "012021" it gives "002021".
    return CompletarZeros(competencia.left(2).toInt() - 1, 2) + competencia.mid(2, 4);
}

ConsultaRelatorio sqlConsultaResumoDespesa(const SelecaoResumoDespesa& s)
{
    db::Params p{{QStringLiteral("competencia"), s.competencia},
                 {QStringLiteral("bimestre"), inicioBimestre(s.competencia)}};
    // Payments are scoped by the account they went through, commitments by their number and órgão.
    // Both conditions receive p, so it is returned only after both are built.
    const QString conta =
        condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    const QString empenho = condicaoEscopo(
        s.escopo, s.grupoTrabalho, ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    // One arg call with both texts replaces %1 and %2 in a single pass, so a percent sign inside
    // the first condition is not taken for a place marker.
    return {kSqlResumo.arg(conta, empenho), p};
}

// Runs three queries and joins them in memory: the sums by nature, the whole nature table for the
// descriptions, and the natures to list. The sums decide the amounts but not the lines, so a
// listed nature without sums still gets its row.
std::shared_ptr<MemoryRowSource> consultaResumoDespesa(db::Database& banco, const SelecaoResumoDespesa& s)
{
    const ConsultaRelatorio c = sqlConsultaResumoDespesa(s);
    const auto somas = queryRows(banco, c.sql, c.params);
    QMap<QString, NoveValores> porNatureza;
    for (int i = 0; i < somas->rowCount(); ++i) {
        // Codes that differ only in surrounding blanks meet on one key after trimmed(), so the
        // amounts are added and not assigned.
        NoveValores& v = porNatureza[somas->value(i, 0).asString().trimmed()];
        for (int k = 0; k < 9; ++k)
            v[k] += somas->value(i, k + 1).asCurrency();
    }
    // A prefix's amounts: those of every nature beginning with it, listed or not.
    auto doPrefixo = [&porNatureza](const QString& prefixo) {
        NoveValores t{};
        // QMap keeps its keys sorted, so those sharing a prefix stand together and the loop can
        // stop at the first that differs. Among 3190110000, 3390300000, 3390390000 and 4490520000,
        // the prefix "33" starts at the second and stops at the fourth.
        for (auto it = porNatureza.lowerBound(prefixo); it != porNatureza.end() && it.key().startsWith(prefixo); ++it)
            for (int k = 0; k < 9; ++k)
                t[k] += it.value()[k];
        return t;
    };
    QMap<QString, QString> descricoes;
    // The whole table is read because a prefix's code, such as 3300000000, may be registered
    // without any commitment carrying it.
    const auto nd = queryRows(banco, QStringLiteral("select CODIGO, DESCR from TBNDESP"));
    for (int i = 0; i < nd->rowCount(); ++i)
        descricoes.insert(nd->value(i, 0).asString().trimmed(), nd->value(i, 1).asString());

    // The order of these names must match the order of the push_back calls below, as addRow
    // receives values without names. There are 2 + 9 columns for the nature and 11 for each of the
    // three levels, 44 in all.
    QStringList colunas{QStringLiteral("CODIGO"), QStringLiteral("DESCR")};
    for (int nivel = 0; nivel <= 3; ++nivel) {
        if (nivel > 0)
            colunas << QStringLiteral("CODIGO") + sufixo(nivel) << QStringLiteral("DESCR") + sufixo(nivel);
        for (int k = 0; k < 9; ++k)
            colunas << QStringLiteral("V%1").arg(k) + sufixo(nivel);
    }
    auto linhas = std::make_shared<MemoryRowSource>(colunas);
    const auto naturezas = queryRows(banco, kSqlNaturezas, {{QStringLiteral("competencia"), s.competencia}});
    // Neighbouring natures share their prefixes, so each prefix is summed once and then reused.
    QMap<QString, NoveValores> cache;
    for (int i = 0; i < naturezas->rowCount(); ++i) {
        const QString codigo = naturezas->value(i, 0).asString().trimmed();
        std::vector<db::Value> r{codigo, naturezas->value(i, 1)};
        for (int nivel = 0; nivel <= 3; ++nivel) {
            NoveValores v{};
            if (nivel == 0) {
                // value() gives a default array when the nature is not among the sums, and unlike
                // operator[] it adds no key to the map.
                v = porNatureza.value(codigo);
            } else {
                // For 3390390000 at level 3 the prefix is "3390" and the code looked up is
                // 3390000000.
                const QString prefixo = codigo.left(kTamanhos[nivel - 1]);
                const QString codigoNivel = prefixo.leftJustified(10, QLatin1Char('0'));
                r.push_back(codigoNivel);
                // The null is a signal: montarNivel prints kMsgCadastreElemento in its place.
                r.push_back(descricoes.contains(codigoNivel) ? db::Value(descricoes.value(codigoNivel)) : db::Value());
                if (!cache.contains(prefixo))
                    cache.insert(prefixo, doPrefixo(prefixo));
                v = cache.value(prefixo);
            }
            for (const Currency& c : v)
                r.push_back(c);
        }
        linhas->addRow(std::move(r));
    }
    return linhas;
}

TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada::TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada()
    : FramedReport(HeaderVariant::Competencia, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada");
    montarCabecalhoColunas();
    // From the shortest prefix to the longest, so that each group lies within the one added before
    // it.
    montarNivel(1, 1, QStringLiteral("QRGroup2"));
    montarNivel(2, 2, QStringLiteral("QRGroup1"));
    montarNivel(3, 4, QStringLiteral("QRGroup3"));
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada::reportStart()
{
    // The summary does not clear geral_, so without this a second run would add to the totals of
    // the first.
    geral_ = {};
}

std::array<Element*, 9> TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada::valoresNaBanda(Band& b, double y, const Font& f)
{
    std::array<Element*, 9> e{};
    // Element i shows Vi, which the loops over k in the handlers rely on. Nine columns of 20.4
    // from 93 end at 276.6.
    for (int i = 0; i < 9; ++i)
        e[i] = &b.text(Col::valores + i * Col::largura, y, Col::largura, 4, {}, f, Qt::AlignRight);
    return e;
}

void TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    const Font f = sans(7, true);
    h.text(Col::codigo, 5, 19, 4, QStringLiteral("Nat. Desp."), f);
    h.text(Col::descricao, 5, 60, 4, QStringLiteral("Descrição"), f);
    const char* blocos[] = {"E M P E N H A D O", "L I Q U I D A D O", "P A G O"};
    const char* colunas[] = {"MÊS", "ATÉ MÊS", "BIMESTRE"};
    // The title at block b and column c stands over V(3b + c): "ATÉ MÊS" under "P A G O" is V7.
    for (int b = 0; b < 3; ++b) {
        const double x = Col::valores + b * 3 * Col::largura;
        h.text(x, 0.5, 3 * Col::largura, 4, QString::fromUtf8(blocos[b]), f, Qt::AlignHCenter);
        for (int c = 0; c < 3; ++c)
            h.text(x + c * Col::largura, 5, Col::largura, 4, QString::fromUtf8(colunas[c]), f, Qt::AlignRight);
    }
    h.line(0, 9.5, page.contentWidth(), 9.5);
}

void TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada::montarNivel(int nivel, int tamanho, const QString& nome)
{
    // A new group starts when the first characters of CODIGO change, which needs the rows ordered
    // by code. From 3390300000 to 3390390000 no level changes; from there to 4490520000 all three
    // do.
    Group& g = addGroup([tamanho](const Row& r) { return r.text(QStringLiteral("CODIGO")).left(tamanho); });
    g.header.name = nome;
    g.header.height = 4.5;
    const Font f = sans(6.5, nivel == 1);
    const QString suf = sufixo(nivel);
    g.header.field(Col::codigo, 0, 19, 4, QStringLiteral("CODIGO") + suf, {}, f)
        .named(QStringLiteral("lbCodigoG%1").arg(nivel));
    Element* descricao = &g.header.text(Col::descricao, 0, Col::valores - Col::descricao, 4, {}, f)
                              .named(QStringLiteral("lbDescricaoG%1").arg(nivel));
    const auto valores = valoresNaBanda(g.header, 0, f);
    // Indents of 0, 2 and 4 spaces for the levels; the detail goes on with 6.
    const QString recuo(2 * (nivel - 1), QLatin1Char(' '));
    g.header.beforePrint = [this, descricao, valores, suf, recuo](Band&) {
        const Row& r = row();
        descricao->text =
            recuo + (r.isNull(QStringLiteral("DESCR") + suf) ? kMsgCadastreElemento
                                                             : r.text(QStringLiteral("DESCR") + suf).trimmed());
        // Every row of the group holds the same prefix amounts, so the row current when the header
        // prints is enough.
        for (int k = 0; k < 9; ++k)
            valores[k]->text = r.currency(QStringLiteral("V%1").arg(k) + suf).format(report::kMascaraMoeda);
    };
    // The footers exist in the layout but print nothing.
    g.footer.enabled = false;
}

void TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    const Font f = sans(6.5);
    d.field(Col::codigo, 0, 19, 4, QStringLiteral("CODIGO"), {}, f);
    Element* descricao =
        &d.text(Col::descricao, 0, Col::valores - Col::descricao, 4, {}, f).named(QStringLiteral("lbDescricao"));
    const auto valores = valoresNaBanda(d, 0, f);
    d.beforePrint = [this, descricao, valores](Band&) {
        const Row& r = row();
        descricao->text =
            QStringLiteral("      ") +
            (r.isNull(QStringLiteral("DESCR")) ? kMsgCadastreElemento : r.text(QStringLiteral("DESCR")).trimmed());
        for (int k = 0; k < 9; ++k) {
            const Currency v = r.currency(QStringLiteral("V%1").arg(k));
            valores[k]->text = v.format(report::kMascaraMoeda);
            // Only the detail adds to the total. The headers repeat the same amounts, and adding
            // them too would count an amount once more for each level.
            geral_[k] += v;
        }
    };
}

void TQr_Emi_ResumaDaDespesaEmpenhadaPagaLiquidada::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("QRBand1");
    s.height = 7;
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::descricao, 1.5, 60, 4, QStringLiteral("Total - R$"), sans(7, true));
    const auto valores = valoresNaBanda(s, 1.5, sans(6.5, true));
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this, valores](Band&) {
        for (int k = 0; k < 9; ++k)
            valores[k]->text = geral_[k].format(report::kMascaraMoeda);
        impresso_ = geral_;
    };
}

} // namespace tavrin
