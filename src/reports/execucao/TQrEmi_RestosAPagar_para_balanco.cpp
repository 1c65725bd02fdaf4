/*
 * Sorts commitments left to pay into PCASP accounts and prints them for the opening balance. One
 * table of accounts, each with an SQL condition, drives both queries, the order of the current
 * year's lines and the note at the end. The first query supplies the report's rows, grouped by
 * year; the second is reduced to lines and a total that are handed to the constructor and printed
 * in the summary. Amounts climb from detail to year footer to summary, so the bands must run in
 * that order.
 */
#include "reports/execucao/TQrEmi_RestosAPagar_para_balanco.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

using namespace report;

namespace {

// E: the expense element (characters 5 and 6 of ndesp); M: the application
// modality (3 and 4); N: characters 1 and 2; E||S: the element followed by
// the STN sub-element. A commitment without STN sub-element compares as the
// element alone, so it still falls in its account.
#define E "substring(ndesp from 5 for 2)"
// These macros expand to string literals, so the compiler joins them with their neighbours into
// one condition. They name columns without a table alias, which lets the same text serve both
// queries.
#define M "substring(ndesp from 3 for 2)"
#define N "substring(ndesp from 1 for 2)"
#define ES "substring(ndesp from 5 for 2) || coalesce(subelemento_STN, '')"

// The conditions must not overlap: the opening query joins one select per account with "union
// all", so a commitment meeting two of them would be counted twice. For example, ndesp 319011 with
// sub-element 43 gives '1143' and goes to 2.1.1.1.1.01.02, while without a sub-element it gives
// '11' and goes to 2.1.1.1.1.01.01. When adding an element to an account, also add it to the "not
// in" list of 2.1.3.1.1.01.99.
std::vector<ContaAberturaRP> montarContas()
{
    // clang-format off
    return {
        {"2.1.1.1.1.01.01", E " in ('04','11','16','34','94','95') and " ES " not in ('0413','1143','0414','1142','1144','1145','1147')",
         "DESPESA DE PESSOAL (ELEMENTO DE DESPESA = 04,11,16,34,94,95 e SUBELEMENTO STN <> 13,14,42,43,44,45,47)"},
        {"2.1.1.1.1.01.02", ES " in ('0413','1143')",
         "DÉCIMO TERCEIRO SALÁRIO (ELEMENTO DE DESPESA = 04,11 e SUBELEMENTO STN = 13,43)"},
        {"2.1.1.1.1.01.03", ES " in ('0414','1142','1144','1145')",
         "FÉRIAS (ELEMENTO DE DESPESA = 04,11 e SUBELEMENTO STN = 14,42,44,45)"},
        {"2.1.1.1.1.01.04", ES " in ('1147')",
         "LICENÇA- PRÊMIO (ELEMENTO DE DESPESA = 11 e SUBELEMENTO STN = 47)"},
        {"2.1.1.1.1.06.00", N " = '31' and " E " = '91' and (coalesce(dividaconsolidada, 0) = 0 or tipo_divida not in (7, 8))",
         "PESSOAL - SENTENÇAS JUDICIAIS - EXCETO PRECATÓRIOS (NATUREZA DE DESPESA = 31 e ELEMENTO DE DESPESA = 91)"},
        {"2.1.1.1.1.07.00", N " = '31' and " E " = '91' and tipo_divida in (7, 8)",
         "OUTROS PRECATÓRIOS DE PESSOA (NATUREZA DE DESPESA = 31 e ELEMENTO DE DESPESA = 91 e DÍVIDA = 7,8)"},
        {"2.1.1.2.1.01.00", E " in ('01','05')",
         "BENEFICIOS PREVIDENCIARIOS A PAGAR (ELEMENTO DE DESPESA = 01,05)"},
        {"2.1.1.3.1.01.00", E " in ('03','06')",
         "BENEFICIOS ASSISTENCIAIS A PAGAR (ELEMENTO DE DESPESA = 03,06)"},
        {"2.1.1.4.2.01.00", M " = '91' and " E " = '13'",
         "CONTRIBUIÇÃO AO RRPS (MODALIDADE E ELEMENTO DE DESPESA = 91.13)"},
        {"2.1.1.4.3.01.01", M " = '90' and " E " = '13'",
         "CONTRIBUIÇÃO AO RGPS (MODALIDADE E ELEMENTO DE DESPESA = 90.13)"},
        {"2.1.3.1.1.01.99", E " not in ('01','03','04','05','06','11','13','16','34','91','94','95')", ""},
        {"2.1.3.1.1.09.00", N " <> '31' and " E " = '91'",
         "FORNECEDORE - SENTENÇAS JUDICIAIS - EXCETO PRECATÓRIOS (NATUREZA DE DESPESA <> 31 e ELEMENTO DE DESPESA = 91)"},
    };
    // clang-format on
}

#undef E
#undef M
#undef N
#undef ES

// These two accounts are the ones whose unliquidated balance goes into the "N" line of
// linhasExercicioRP. The codes must match the table above character for character.
const QString kContaFornecedores = QStringLiteral("2.1.3.1.1.01.99");
const QString kContaSentencasFornecedores = QStringLiteral("2.1.3.1.1.09.00");

// One account's share of the opening query: %1 is the account code, %2 the markers of the
// management units and %3 the account's condition. The inner select exposes d.tipo as tipo_divida,
// the name the conditions use. Each null amount counts as zero, so a missing part does not turn
// the sum of the two into null.
const QString kSqlParteAbertura = QStringLiteral(
    "select ano, sum(coalesce(valor_rp_p, 0) + coalesce(valor_rp_np, 0)) vl_rp, sum(coalesce(valor_rp_p, 0)) vl_p, "
    "sum(coalesce(valor_rp_np, 0)) vl_np, '%1' as ContaPcasp from (select r.ano, r.orgao, r.ndesp, "
    "r.subelemento_STN, r.dividaconsolidada, r.valor_rp_p, r.valor_rp_np, d.tipo tipo_divida from tbrestosapg r "
    "left join tbDividaConsolidada d on d.id_divida = r.dividaconsolidada) rp "
    "where orgao in (select codigo from tbOrgao where und_gestora in (%2)) and %3 group by ano");

// The accounts are disjoint, so the first condition a commitment meets is its account.
const QString kSqlExercicio = QStringLiteral(R"(
select CONTA, sum(EMP) EMPENHADO, sum(LIQ) LIQUIDADO, sum(PAGO) PAGO from (
  select case %1 end CONTA, s.EMP, s.LIQ, s.PAGO
    from (select NEMP, sum(EMP) EMP, sum(LIQ) LIQ, sum(PAGO) PAGO from (
            select NEMP, VALOR EMP, cast(0 as numeric(18, 2)) LIQ, cast(0 as numeric(18, 2)) PAGO from TBEMPENHO
            union all select EMPENHO, -VALOR, 0, 0 from TBESTORNOEMP
            union all select EMPENHO, 0, VALOR, 0 from TBLIQUIDACAO
            union all select EMPENHO, 0, -VALOR, 0 from TBESTORNOLIQ
            union all select NEMP, 0, 0, case when TPLANCAMENTO = 1 then coalesce(VL_EMP, 0) else -coalesce(VL_EMP, 0) end
              from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and NEMP is not null)
          group by NEMP) s
    join (select e.NEMP, e.ORGAO, e.NDESP, e.SUBELEMENTO_STN, e.DIVIDACONSOLIDADA, d.TIPO TIPO_DIVIDA
            from TBEMPENHO e left join TBDIVIDACONSOLIDADA d on d.ID_DIVIDA = e.DIVIDACONSOLIDADA) k on k.NEMP = s.NEMP
   where k.ORGAO in (select codigo from tbOrgao where und_gestora in (%2)))
 where CONTA is not null
 group by CONTA)");

} // namespace

// Gives the code without its dots: 2.1.1.1.1.01.01 becomes 211110101.
QString ContaAberturaRP::codigo() const
{
    return QString(conta).remove(QLatin1Char('.'));
}

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. Its order fixes the order of the current year's lines and of the note.
const std::vector<ContaAberturaRP>& contasAberturaRP()
{
    static const std::vector<ContaAberturaRP> c = montarContas();
    return c;
}

// Builds one select per account and joins them. The unit markers are created once and repeated in
// each part, so p holds a single set of parameters for the whole statement. The final sort refers
// to columns by position: year descending, which the ANO group depends on, then VL_NP, then VL_RP.
// Inserting a column in the select would shift these numbers.
ConsultaRelatorio sqlConsultaRestosParaAbertura(const QStringList& ugs)
{
    db::Params p;
    const QString marcadores = MarcadoresDaLista(QStringLiteral("ug"), ugs, p);
    QStringList partes;
    for (const ContaAberturaRP& c : contasAberturaRP())
        partes << kSqlParteAbertura.arg(c.conta, marcadores, c.condicao);
    return {partes.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1 desc, 4, 2"), p};
}

std::shared_ptr<MemoryRowSource> consultaRestosParaAbertura(db::Database& banco, const QStringList& ugs)
{
    const ConsultaRelatorio c = sqlConsultaRestosParaAbertura(ugs);
    return queryRows(banco, c.sql, c.params);
}

// Turns the account table into the branches of one CASE, so each commitment gets a single account;
// one that meets no condition gets null and is left out. The query first nets the movements per
// commitment: 100 committed, 10 cancelled, 80 liquidated and 50 paid give EMP 90, LIQ 80 and PAGO
// 50.
ConsultaRelatorio sqlExercicioParaAbertura(const QStringList& ugs)
{
    db::Params p;
    const QString marcadores = MarcadoresDaLista(QStringLiteral("ug"), ugs, p);
    QString casos;
    for (const ContaAberturaRP& c : contasAberturaRP())
        casos += QStringLiteral(" when %1 then '%2'").arg(c.condicao, c.conta);
    return {kSqlExercicio.arg(casos, marcadores), p};
}

// Returns one entry per account in table order, whatever order the query gives. An account without
// movements has no row and keeps its zero amounts, so callers can count on the full list.
std::vector<ExercicioContaRP> exercicioParaAbertura(db::Database& banco, const QStringList& ugs)
{
    const ConsultaRelatorio c = sqlExercicioParaAbertura(ugs);
    const auto linhas = queryRows(banco, c.sql, c.params);
    std::vector<ExercicioContaRP> r;
    for (const ContaAberturaRP& conta : contasAberturaRP()) {
        ExercicioContaRP e{conta.conta, {}, {}, {}};
        for (int i = 0; i < linhas->rowCount(); ++i) {
            const Row l(linhas.get(), i);
            if (l.text(QStringLiteral("CONTA")).trimmed() == conta.conta) {
                e.empenhado = l.currency(QStringLiteral("EMPENHADO"));
                e.liquidado = l.currency(QStringLiteral("LIQUIDADO"));
                e.pago = l.currency(QStringLiteral("PAGO"));
            }
        }
        r.push_back(e);
    }
    return r;
}

// Liquidated minus paid gives one "S" line per account, zero balances included. Committed minus
// liquidated is gathered from the two supplier accounts into a single closing "N" line with no
// account code. A supplier account with 100 committed, 80 liquidated and 50 paid yields 30 in its
// "S" line and adds 20 to the "N" line.
std::vector<LinhaExercicioRP> linhasExercicioRP(const std::vector<ExercicioContaRP>& contas)
{
    std::vector<LinhaExercicioRP> r;
    Currency naoProcessado;
    for (const ExercicioContaRP& c : contas) {
        r.push_back({QStringLiteral("S"), c.conta, c.liquidado - c.pago});
        if (c.conta == kContaFornecedores || c.conta == kContaSentencasFornecedores)
            naoProcessado += c.empenhado - c.liquidado;
    }
    r.push_back({QStringLiteral("N"), {}, naoProcessado});
    return r;
}

// Worked out from the accounts themselves as committed minus paid, not by adding up the printed
// lines. The account with 100 committed and 50 paid contributes 50.
Currency totalExercicioRP(const std::vector<ExercicioContaRP>& contas)
{
    Currency total;
    for (const ExercicioContaRP& c : contas)
        total += c.empenhado - c.pago;
    return total;
}

// The current year's lines and total must be stored before the body runs, because montarResumo
// writes them into the band as fixed text. Changing them later would not change the printed
// summary.
TQrEmi_RestosAPagar_para_balanco::TQrEmi_RestosAPagar_para_balanco(const QString& ano,
                                                                   std::vector<LinhaExercicioRP> exercicio,
                                                                   Currency total)
    : FramedReport(HeaderVariant::TitleOnly), exercicio_(std::move(exercicio)), totalExercicio_(total)
{
    documentName = QStringLiteral("TQrEmi_RestosAPagar_para_balanco");
    montarCabecalhoColunas();
    montarGrupoAno();
    montarDetalhe();
    montarResumo(ano);
}

// Sets the year and grand totals to zero so that a repeated run does not add to the previous one.
void TQrEmi_RestosAPagar_para_balanco::reportStart()
{
    anoP_ = anoNP_ = totalP_ = totalNP_ = {};
}

void TQrEmi_RestosAPagar_para_balanco::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 6;
    const Font f = sans(7, true);
    h.text(Col::ano, 1, 20, 4, QStringLiteral("Ano"), f);
    h.text(Col::conta, 1, 60, 4, QStringLiteral("Conta contábil no PCASP"), f);
    h.text(Col::processado, 1, Col::largura, 4, QStringLiteral("Valor Processado"), f, Qt::AlignRight);
    h.text(Col::naoProcessado, 1, Col::largura, 4, QStringLiteral("Valor Não Porcessado"), f, Qt::AlignRight);
    h.line(0, 5.5, page.contentWidth(), 5.5);
}

void TQrEmi_RestosAPagar_para_balanco::montarGrupoAno()
{
    Group& g = addGroup(QStringLiteral("ANO"));
    g.header.name = QStringLiteral("QRGroup1");
    // The header takes no space on paper; it exists for its hook, which clears the year's totals
    // before the first row of the year is added.
    g.header.height = 0;
    g.header.beforePrint = [this](Band&) { anoP_ = anoNP_ = {}; };
    Band& f = g.footer;
    f.name = QStringLiteral("QRBand3");
    f.height = 6;
    const Font b = sans(7, true);
    f.line(Col::processado, 0.5, Col::naoProcessado + Col::largura, 0.5);
    Element* rotulo = &f.text(Col::ano, 1, 60, 4, {}, b);
    Element* p = &f.text(Col::processado, 1, Col::largura, 4, {}, b, Qt::AlignRight);
    Element* np = &f.text(Col::naoProcessado, 1, Col::largura, 4, {}, b, Qt::AlignRight);
    // The year's totals pass into the grand totals here, so the summary depends on this hook
    // running once per year. The label reads the year from the current row, which must still
    // belong to the year being closed.
    f.beforePrint = [this, rotulo, p, np](Band&) {
        totalP_ += anoP_;
        totalNP_ += anoNP_;
        rotulo->text = row().text(QStringLiteral("ANO")).trimmed() + QStringLiteral(" - Total  R$");
        p->text = anoP_.format(report::kMascaraMoeda);
        np->text = anoNP_.format(report::kMascaraMoeda);
    };
}

void TQrEmi_RestosAPagar_para_balanco::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    const Font f = sans(7);
    d.field(Col::ano, 0, 20, 4, QStringLiteral("ANO"), {}, f);
    d.field(Col::conta, 0, 60, 4, QStringLiteral("CONTAPCASP"), {}, f);
    Element* p = &d.text(Col::processado, 0, Col::largura, 4, {}, f, Qt::AlignRight).named(QStringLiteral("VL_RPP"));
    Element* np =
        &d.text(Col::naoProcessado, 0, Col::largura, 4, {}, f, Qt::AlignRight).named(QStringLiteral("VL_RPNP"));
    // Shows the two parts of the row and adds the same adjusted values to the year's totals, so
    // the footer agrees with the lines above it.
    d.beforePrint = [this, p, np](Band&) {
        const Currency rp = row().currency(QStringLiteral("VL_RP"));
        Currency vp = row().currency(QStringLiteral("VL_P"));
        Currency vnp = row().currency(QStringLiteral("VL_NP"));
        // A negative non-processed part: the whole inscribed amount is processed.
        if (rp < vp) {
            // With VL_P 100 and VL_NP -20, VL_RP is 80, which is below 100, so the line shows 80
            // processed and zero non-processed. The sum of the two stays 80.
            vp = rp;
            vnp = {};
        }
        p->text = vp.format(report::kMascaraMoeda);
        np->text = vnp.format(report::kMascaraMoeda);
        anoP_ += vp;
        anoNP_ += vnp;
    };
}

void TQrEmi_RestosAPagar_para_balanco::montarResumo(const QString& ano)
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    const Font b = sans(7, true);
    const Font f = sans(7);
    // Running vertical position: each block is placed at y and then moves it down, so a block
    // inserted in the middle pushes the rest without further changes.
    double y = 1;
    s.line(Col::processado, 0.5, Col::naoProcessado + Col::largura, 0.5);
    s.text(Col::conta, y, 60, 4, QStringLiteral("Total RP  R$"), b, Qt::AlignRight);
    // The grand totals are unknown while the layout is built, so these two stay empty until the
    // band's hook fills them.
    Element* p = &s.text(Col::processado, y, Col::largura, 4, {}, b, Qt::AlignRight);
    Element* np = &s.text(Col::naoProcessado, y, Col::largura, 4, {}, b, Qt::AlignRight);
    y += 9;
    s.text(0, y, page.contentWidth(), 4, QStringLiteral("RESTOS A PAGAR DO EXERCÍCIO (NÂO FAZER ABERTURA PATRIMONIAL)"),
           b, Qt::AlignHCenter);
    y += 6;
    // "S" and "N" amounts share the same value column; the letter beside the year tells them
    // apart.
    for (const LinhaExercicioRP& l : exercicio_) {
        s.text(Col::ano, y, 20, 4, ano, f);
        s.text(Col::ano + 12, y, 6, 4, l.processado, f);
        s.text(Col::conta, y, 60, 4, l.conta, f);
        s.text(Col::processado, y, Col::largura, 4, l.valor.format(report::kMascaraMoeda), f, Qt::AlignRight);
        y += 4.5;
    }
    s.line(Col::processado, y + 0.5, Col::processado + Col::largura, y + 0.5);
    s.text(Col::conta, y + 1, 60, 4, QStringLiteral("Total  R$"), b, Qt::AlignRight);
    s.text(Col::processado, y + 1, Col::largura, 4, totalExercicio_.format(report::kMascaraMoeda), b, Qt::AlignRight);
    y += 9;
    s.text(0, y, 20, 4, QStringLiteral("NOTA:"), b);
    y += 4.5;
    // Accounts with an empty legend are skipped; in the present table that is 2.1.3.1.1.01.99
    // alone, which leaves eleven lines.
    QStringList nota;
    for (const ContaAberturaRP& c : contasAberturaRP())
        if (!c.legenda.isEmpty())
            nota << c.conta + QStringLiteral(" - ") + c.legenda;
    for (const QString& linha : nota) {
        s.text(0, y, page.contentWidth(), 4, linha, sans(6));
        y += 4;
    }
    // The height follows the content. With the 13 lines linhasExercicioRP gives for the twelve
    // accounts and the 11 note lines, y ends at 132 and the band is 134 high.
    s.height = y + 2;
    s.beforePrint = [this, p, np](Band&) {
        p->text = totalP_.format(report::kMascaraMoeda);
        np->text = totalNP_.format(report::kMascaraMoeda);
        // Keeps a copy of the totals as printed; reportStart clears the running totals but leaves
        // these alone.
        impressoP_ = totalP_;
        impressoNP_ = totalNP_;
    };
}

} // namespace tavrin
