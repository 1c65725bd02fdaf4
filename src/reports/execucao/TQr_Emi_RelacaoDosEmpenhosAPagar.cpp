/*
 * Lists the commitments of a period with what was committed, liquidated and paid up to a
 * competência, and splits the balance into a processed and a non-processed part. The selection is
 * turned into SQL and run, and the resulting rows feed a report grouped either by órgão or by
 * creditor. The detail handler derives the five amounts, leaves out settled commitments unless
 * incluirPagos_ is set, and adds the printed ones to both grupo_ and geral_. The group footer and
 * the summary only write and reset those sums. The sort chosen in the query must suit the grouping
 * given to the constructor.
 */
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagar.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "reports/execucao/SomasEmpenho.h"

namespace tavrin {

using namespace report;

namespace {

// %2 is the kind of join to the creditor table: "left", or nothing for an inner join. An órgão
// without a row in its table leaves DESCR null but keeps the commitment, a case the detail handler
// tests for.
const QString kSqlAPagar = QStringLiteral(R"(
select e.NEMP, e.DATA, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.VALOR, e.FORNECEDOR, e.TPEMPENHO, e.TPMETA, e.HISTORICO,
       o.DESCR, f.NOME, f.TIPOCREDOR, f.CPFCNPJ, %1
  from %3 s
  join TBEMPENHO e on e.NEMP = s.NEMP
  %2 join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
  left join TBORGAO o on o.CODIGO = e.ORGAO
 where e.DATA between :inicio and :fim %4
 order by %5)");

// Indexes into Valores. The same order fixes the columns from left to right and the headings in
// montarCabecalhoColunas, so a change here must be made there too.
enum { Empenhado, Liquidado, Pago, Processado, NaoProcessado };

} // namespace

// Appends a condition only for the filters that are set and binds its value alongside; p must hold
// a value for every placeholder in the finished text.
ConsultaRelatorio sqlConsultaEmpenhosAPagar(const SelecaoEmpenhosAPagar& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}};
    // The cut is given by the competência alone, its first part being left empty. The flag true is
    // repeated in the colunasExecucao call below and the two must agree, as the detail reads
    // VL_LIQUIDADO from the result.
    const QString somas = somasExecucao(
        {QStringLiteral("TBEMPENHO"), QStringLiteral("NEMP"), QStringLiteral("DATA between :inicio and :fim")},
        {std::nullopt, s.competencia}, true, p);
    QString cond;
    if (s.tipoEmpenho) {
        cond += QStringLiteral(" and e.TPEMPENHO = :tipoEmpenho");
        p.push_back({QStringLiteral("tipoEmpenho"), *s.tipoEmpenho});
    }
    if (s.tipoMeta) {
        cond += QStringLiteral(" and e.TPMETA = :tipoMeta");
        p.push_back({QStringLiteral("tipoMeta"), *s.tipoMeta});
    }
    cond += condicaoCampo(s.campo, QStringLiteral("e"), p);
    cond += condicaoEscopo(s.escopo, s.grupoTrabalho,
                           ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    using O = SelecaoEmpenhosAPagar::Ordem;
    // The first sort key keeps the rows of one group together: ORGAO for the órgão grouping,
    // FORNECEDOR for the creditor one. Any other value of the order falls through to the
    // alphabetical sort by name.
    const QString ordem = s.ordem == O::Orgao        ? QStringLiteral("e.ORGAO, e.DATA, e.NEMP")
                          : s.ordem == O::Fornecedor ? QStringLiteral("e.FORNECEDOR, e.DATA, e.ORGAO, e.NEMP")
                                                     : QStringLiteral("f.NOME, e.DATA, e.NEMP");
    // The alphabetical list uses an inner join, so a commitment whose creditor is not registered
    // drops out of it; the other two orders keep that commitment with an empty name.
    const QString juncaoFornecedor = s.ordem == O::Alfabetica ? QString() : QStringLiteral("left");
    return {kSqlAPagar.arg(colunasExecucao(QStringLiteral("s"), true), juncaoFornecedor, somas, cond, ordem), p};
}

std::shared_ptr<MemoryRowSource> consultaEmpenhosAPagar(db::Database& banco, const SelecaoEmpenhosAPagar& s)
{
    const ConsultaRelatorio c = sqlConsultaEmpenhosAPagar(s);
    return queryRows(banco, c.sql, c.params);
}

// The code is trimmed first, so "2 " still gives "Estimado". An unknown or blank code gives an
// empty text and the column stays blank.
QString tipoEmpenhoTexto(const QString& tpEmpenho)
{
    const QString t = tpEmpenho.trimmed();
    if (t == QLatin1String("1"))
        return QStringLiteral("Ordinário");
    if (t == QLatin1String("2"))
        return QStringLiteral("Estimado");
    if (t == QLatin1String("3"))
        return QStringLiteral("Global");
    return {};
}

// An empty document returns an empty line, so no label or dash is printed on its own. Type "1",
// after trimming, is labelled C.P.F; any other type, a blank one included, is labelled C.N.P.J.
QString linhaCredor(const QString& cpfcnpj, const QString& tipoCredor, const QString& nome)
{
    if (cpfcnpj.isEmpty())
        return {};
    const bool pessoa = tipoCredor.trimmed() == QLatin1String("1");
    return (pessoa ? QStringLiteral("C.P.F: ") : QStringLiteral("C.N.P.J: ")) + documentoCredor(cpfcnpj, tipoCredor) +
           QStringLiteral(" - ") + nome.trimmed();
}

// Grouping by órgão is the default; the work is done in the three-argument constructor.
TQr_Emi_RelacaoDosEmpenhosAPagar::TQr_Emi_RelacaoDosEmpenhosAPagar(bool historico, bool incluirPagos)
    : TQr_Emi_RelacaoDosEmpenhosAPagar(historico, incluirPagos, Agrupamento::Orgao)
{}

TQr_Emi_RelacaoDosEmpenhosAPagar::TQr_Emi_RelacaoDosEmpenhosAPagar(bool historico, bool incluirPagos,
                                                                   Agrupamento agrupamento)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape()), incluirPagos_(incluirPagos)
{
    documentName = QStringLiteral("TQr_Emi_RelacaoDosEmpenhosAPagar");
    montarCabecalhoColunas(agrupamento);
    montarGrupo(agrupamento);
    montarDetalhe(historico, agrupamento);
    montarResumo();
}

// impresso_ is not reset, so totalGeral() goes on returning the previous total until the summary
// prints again.
void TQr_Emi_RelacaoDosEmpenhosAPagar::reportStart()
{
    grupo_ = {};
    geral_ = {};
}

// Column i starts at Col::valores + i * Col::largura, the same formula the headings use. Detail,
// group footer and summary all get their amounts from here, which keeps the figures aligned.
std::array<Element*, 5> TQr_Emi_RelacaoDosEmpenhosAPagar::valoresNaBanda(Band& b, double y, const Font& f)
{
    std::array<Element*, 5> e{};
    for (int i = 0; i < 5; ++i)
        e[i] = &b.text(Col::valores + i * Col::largura, y, Col::largura, 4, {}, f, Qt::AlignRight);
    return e;
}

void TQr_Emi_RelacaoDosEmpenhosAPagar::escrever(const std::array<Element*, 5>& alvo, const Valores& v)
{
    for (int i = 0; i < 5; ++i)
        alvo[i]->text = v[i].format(report::kMascaraMoeda);
}

void TQr_Emi_RelacaoDosEmpenhosAPagar::montarCabecalhoColunas(Agrupamento agrupamento)
{
    const double w = page.contentWidth();
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 15;
    const Font f = sans(7, true);
    const Font p = sans(6);
    h.text(Col::numero, 4.5, 32, 4, QStringLiteral("Empenho"), f, Qt::AlignHCenter);
    h.text(Col::numero, 9, 15, 4, QStringLiteral("Número"), f);
    h.text(Col::data, 9, 17, 4, QStringLiteral("Data"), f);
    h.text(Col::funcional, 9, 38, 4, QStringLiteral("Projeto.N Desp.Fonte"), f);
    // This column shows whatever the group band does not: the creditor when grouping by órgão, the
    // órgão when grouping by creditor.
    h.text(Col::favorecido, 9, 70, 4,
           agrupamento == Agrupamento::Orgao ? QStringLiteral("Favorecido") : QStringLiteral("Órgão"), f);
    h.text(Col::tipo, 9, 17, 4, QStringLiteral("Tipo do Emp"), f);
    const double x = Col::valores;
    const double l = Col::largura;
    // The two upper headings span three and two columns, matching the split in the enum:
    // Empenhado, Liquidado and Pago, then the two balances.
    h.text(x, 0, 3 * l, 4, QStringLiteral("VALORES R$"), f, Qt::AlignHCenter);
    h.text(x + 3 * l, 0, 2 * l, 4, QStringLiteral("A PAGAR "), f, Qt::AlignHCenter);
    // Plain char literals need fromUtf8 because of the accent in "Não Proces.". In the formulas
    // below, "Emp" in the last column is the commitment already net of annulments.
    const char* titulos[] = {"Empenhado", "Liquidado", "Pago", "Processado", "Não Proces."};
    const char* formulas[] = {"(Emp - Anu)", "(Liq - Est.Liq)", "(Pag - Est.Pag)", "(Liq - Pag)", "(Emp - Liq)"};
    for (int i = 0; i < 5; ++i) {
        h.text(x + i * l, 4.5, l, 4, QString::fromUtf8(titulos[i]), f, Qt::AlignRight);
        h.text(x + i * l, 9, l, 4, QString::fromUtf8(formulas[i]), p, Qt::AlignRight);
    }
    h.line(0, 14.5, w, 14.5);
}

// One group serves both layouts; porOrgao is captured by the handlers, which choose the texts at
// print time.
void TQr_Emi_RelacaoDosEmpenhosAPagar::montarGrupo(Agrupamento agrupamento)
{
    const bool porOrgao = agrupamento == Agrupamento::Orgao;
    Group& g = addGroup(porOrgao ? QStringLiteral("ORGAO") : QStringLiteral("FORNECEDOR"));
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = 5;
    Element* cabecalho = &g.header.text(0, 0.5, 200, 4, {}, sans(8, true))
                              .named(porOrgao ? QStringLiteral("LB_ORGAO") : QStringLiteral("LB_FAVORECIDO"));
    g.header.beforePrint = [this, cabecalho, porOrgao](Band&) {
        const Row& r = row();
        if (porOrgao)
            cabecalho->text = r.text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                              r.text(QStringLiteral("DESCR")).trimmed();
        else
            cabecalho->text = linhaCredor(r.text(QStringLiteral("CPFCNPJ")), r.text(QStringLiteral("TIPOCREDOR")),
                                          r.text(QStringLiteral("NOME")));
    };
    Band& f = g.footer;
    f.name = QStringLiteral("QRBand3");
    f.height = 6;
    Element* rotulo = &f.text(Col::funcional, 1, 12, 4,
                              porOrgao ? QStringLiteral("Orgão") : QStringLiteral("Fornecedor"), sans(7, true))
                           .named(QStringLiteral("QRLabel9"));
    Element* codigo = &f.text(Col::funcional + 12, 1, 20, 4, {}, sans(7, true)).named(QStringLiteral("LB_ORGAO2"));
    f.text(Col::tipo - 30, 1, 45, 4, QStringLiteral("Total R$"), sans(7, true), Qt::AlignRight);
    grupoEl_ = valoresNaBanda(f, 1, sans(7, true));
    f.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    // For a creditor the name replaces the label and is widened to end where "Total R$" begins, at
    // Col::tipo - 30. It then runs over the place of codigo, which stays empty in this layout.
    f.beforePrint = [this, rotulo, codigo, porOrgao](Band&) {
        if (porOrgao) {
            codigo->text = row().text(QStringLiteral("ORGAO")).trimmed();
        } else {
            rotulo->text = row().text(QStringLiteral("NOME")).trimmed();
            rotulo->rect.setWidth(Col::tipo - 30 - Col::funcional);
        }
        escrever(grupoEl_, grupo_);
    };
    // Only the group sum is cleared: geral_ was fed row by row in the detail and takes nothing
    // from this footer.
    f.afterPrint = [this](Band&) { grupo_ = {}; };
}

void TQr_Emi_RelacaoDosEmpenhosAPagar::montarDetalhe(bool historico, Agrupamento agrupamento)
{
    const bool porOrgao = agrupamento == Agrupamento::Orgao;
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    const double altura = historico ? 9 : 4.5;
    d.height = altura;
    const Font f = sans(7);
    d.field(Col::numero, 0, 15, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    d.field(Col::data, 0, 17, 4, QStringLiteral("DATA"), {}, f);
    Element* funcional = &d.text(Col::funcional, 0, 38, 4, {}, f).named(QStringLiteral("LB_FUNCIONAL"));
    Element* nome = &d.text(Col::favorecido, 0, 71, 4, {}, f)
                         .named(porOrgao ? QStringLiteral("LB_FAVORECIDO") : QStringLiteral("LB_ORGAO"));
    Element* tipo = &d.text(Col::tipo, 0, 17, 4, {}, f).named(QStringLiteral("LB_TIPO"));
    linhaEl_ = valoresNaBanda(d, 0, f);
    if (historico) {
        d.text(Col::funcional, 4.5, 15, 4, QStringLiteral("Histórico:"), sans(7, true))
            .named(QStringLiteral("QRLabel5"));
        d.field(Col::funcional + 15, 4.5, page.contentWidth() - Col::funcional - 15, 4, QStringLiteral("HISTORICO"), {},
                f)
            .named(QStringLiteral("QRDBText2"));
    }
    // Sets the band height on every path, because the band is reused from row to row and a height
    // of 0 left by a skipped row would otherwise carry over to the next.
    d.beforePrint = [this, altura, funcional, nome, tipo, porOrgao](Band& b) {
        const Row& r = row();
        Valores v{};
        // Net of annulments before the comparison below, so 1.000,00 with 100,00 annulled counts
        // as settled once 900,00 is paid.
        v[Empenhado] = r.currency(QStringLiteral("VALOR")) - r.currency(QStringLiteral("VL_ANULADO"));
        v[Pago] = r.currency(QStringLiteral("VL_PAGO"));
        // A fully paid commitment takes no room and adds to no total.
        if (v[Pago] >= v[Empenhado] && !incluirPagos_) {
            // A fully annulled commitment ends here too, since 0,00 paid is not less than 0,00
            // committed. The return comes before the sums, so the totals match the printed lines.
            b.height = 0;
            return;
        }
        b.height = altura;
        v[Liquidado] = r.currency(QStringLiteral("VL_LIQUIDADO"));
        // With 900,00 committed net, 600,00 liquidated and 400,00 paid, 200,00 is processed and
        // 300,00 non-processed; together they make the 500,00 still to pay.
        v[Processado] = v[Liquidado] - v[Pago];
        v[NaoProcessado] = v[Empenhado] - v[Liquidado];
        funcional->text = funcionalEmpenho(r);
        if (porOrgao)
            nome->text = r.text(QStringLiteral("NOME")).trimmed();
        else
            nome->text = r.isNull(QStringLiteral("DESCR"))
                             ? QString()
                             : r.text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                                   r.text(QStringLiteral("DESCR")).trimmed();
        tipo->text = tipoEmpenhoTexto(r.text(QStringLiteral("TPEMPENHO")));
        escrever(linhaEl_, v);
        // Both sums grow here, so the general total does not depend on the group footers. The
        // handler must run once for each row, or amounts are counted twice.
        for (int i = 0; i < 5; ++i) {
            grupo_[i] += v[i];
            geral_[i] += v[i];
        }
    };
}

void TQr_Emi_RelacaoDosEmpenhosAPagar::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::tipo - 30, 1.5, 45, 4, QStringLiteral("Total Geral R$"), sans(7, true), Qt::AlignRight);
    geralEl_ = valoresNaBanda(s, 1.5, sans(7, true));
    frame.addSignatureBlock(s, 8);
    // impresso_ keeps the figure for totalGeral(), since afterPrint empties geral_ right after the
    // band is printed.
    s.beforePrint = [this](Band&) {
        escrever(geralEl_, geral_);
        impresso_ = geral_;
    };
    s.afterPrint = [this](Band&) { geral_ = {}; };
}

} // namespace tavrin
