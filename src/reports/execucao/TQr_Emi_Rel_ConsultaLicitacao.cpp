/*
 * Queries procurements with their participants and commitments and lays them out in two nested
 * groups, working out the balance of each contract and of each procurement. sqlConsultaLicitacao
 * builds the select that consultaLicitacao runs; the constructor builds the bands, whose callbacks
 * fill in the texts as rows go by. Amounts climb through shared members: the detail adds to
 * participante_, the participant footer passes that to licitacao_, the procurement footer passes
 * that to geral_, and the summary prints it. This relies on inner footers printing before outer
 * ones and on rows sorted by procurement, then participant.
 */
#include "reports/execucao/TQr_Emi_Rel_ConsultaLicitacao.h"

#include "execution/ExtratoFornecedor.h"
#include "report/DbRowSources.h"
#include "report/Report.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

using namespace report;

namespace {

// The sums are read per row through the indexes on the amendments' and the
// commitments' keys.
const QString kSqlLicitacao = QStringLiteral(R"(
select lici.NUMERO, lici.TIPOLICI, lici.UND_GESTORA, lici.DESCRICAO, lici.VALOR VL_LICITADO,
       (select sum(a.VALOR) from TBADITIVOLICI a where a.LICITACAO = lici.NUMERO and a.TIPOLICI = lici.TIPOLICI
           and a.UND_GESTORA = lici.UND_GESTORA) VL_ADITIVO_LICI,
       lf.FORNECEDOR, lf.VALOR VL_FORNECLICI, lf.VALOR_ANO_ANTERIOR, fo.NOME, fo.TIPOCREDOR, fo.CPFCNPJ,
       (select sum(a.VALOR) from TBADITIVOLICI a where a.LICITACAO = lf.NUMERO and a.TIPOLICI = lf.TIPOLICI
           and a.FORNECEDOR = lf.FORNECEDOR and a.UND_GESTORA = lf.UND_GESTORA) VL_ADITIVO_FORNEC,
       e.NEMP, e.DATA, e.ORGAO, e.NDESP, e.FONTE, e.VALOR VL_EMPENHADO,
       (select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP and a.MMAA <= :competencia) VL_ANULADO,
       (select sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end) from TBCAIXA c
         where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2)
           and c.MMAA <= :competencia %1) VL_PAGO
  from TBLICITACAO lici
  left join TBLICIFORNEC lf on lf.NUMERO = lici.NUMERO and lf.TIPOLICI = lici.TIPOLICI
        and lf.UND_GESTORA = lici.UND_GESTORA
  left join TBFORNEC fo on fo.CPFCNPJ = lf.FORNECEDOR
  left join TBEMPENHO e on e.NUMEROLICI = lf.NUMERO and e.TPLICI = lf.TIPOLICI
        and e.UND_GESTORA_LICI = lf.UND_GESTORA and e.FORNECEDOR = lf.FORNECEDOR and e.MMAA <= :competencia
 where 1 = 1 %2
 order by lici.NUMERO, lici.TIPOLICI, lici.UND_GESTORA, lf.FORNECEDOR, e.DATA, e.NEMP)");

// The separator keeps the three parts of the key apart: NUMERO "1" with TIPOLICI "12" starts
// "1|12", and "11" with "2" starts "11|2", where plain joining would start both with "112". The
// query sorts by these same three columns first, so the rows of one key stay together.
QString chaveLicitacao(const Row& r)
{
    return r.text(QStringLiteral("NUMERO")) + QLatin1Char('|') + r.text(QStringLiteral("TIPOLICI")) + QLatin1Char('|') +
           r.text(QStringLiteral("UND_GESTORA"));
}

} // namespace

// Gives a fragment starting with " and ", to follow a condition already in the where clause, such
// as "where 1 = 1". The group scope alone adds a parameter, so the fragment and params must go to
// the same statement. The column goes into the SQL as given, which lets each query pass its own
// table alias.
QString condicaoEscopoLicitacao(EscopoImpressao escopo, const QString& unidadeGestora, const QString& coluna,
                                db::Params& params)
{
    switch (escopo) {
    case EscopoImpressao::Incorporacoes:
        // Here a procurement without a managing unit is left out and the others all stay.
        return QStringLiteral(" and %1 is not null").arg(coluna);
    case EscopoImpressao::GrupoTrabalho:
        // The name bound here and the name in the fragment below must stay the same.
        params.push_back({QStringLiteral("escopoUG"), unidadeGestora});
        return QStringLiteral(" and %1 = %2").arg(coluna, TextoLivre(QStringLiteral("escopoUG")));
    // A null in the tested column passes only when the subselect finds nothing, because null
    // compared with a filled list is unknown.
    case EscopoImpressao::UG:
        // An incorporated órgão without managing unit must not empty the list.
        return QStringLiteral(" and %1 not in (select distinct und_gestora from tbOrgao where incorporado = 'S' "
                              "and und_gestora is not null)")
            .arg(coluna);
    }
    // Reached only by a value outside the three scopes; the empty fragment then restricts nothing.
    return {};
}

// Builds two conditions that land in different places: the one on bank accounts goes into the
// payments subselect (%1), the one on managing units into the outer where (%2). The scope thus
// narrows VL_PAGO by account without dropping a commitment, while procurements are kept or dropped
// whole by their unit. Both draw on the same parameter list, together with the competência, which
// the select names several times.
ConsultaRelatorio sqlConsultaLicitacao(const SelecaoLicitacao& s)
{
    db::Params p{{QStringLiteral("competencia"), s.competencia}};
    const QString pagamentos =
        condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    QString cond = condicaoEscopoLicitacao(s.escopo, s.unidadeGestora, QStringLiteral("lici.UND_GESTORA"), p);
    // A number made only of blanks counts as empty, and the trimmed text is what gets bound.
    if (!s.numero.trimmed().isEmpty()) {
        cond += QStringLiteral(" and lici.NUMERO = %1").arg(TextoLivre(QStringLiteral("numeroLicitacao")));
        p.push_back({QStringLiteral("numeroLicitacao"), s.numero.trimmed()});
    }
    // The value "09" adds no condition; any other, even an empty one, is compared with TIPOLICI as
    // it stands.
    if (s.modalidade != kModalidadeQualquer) {
        cond += QStringLiteral(" and lici.TIPOLICI = %1").arg(TextoLivre(QStringLiteral("modalidadeLicitacao")));
        p.push_back({QStringLiteral("modalidadeLicitacao"), s.modalidade});
    }
    // Passing both fragments to one arg call replaces the markers in a single pass, so the text of
    // the first is not searched for %2.
    return {kSqlLicitacao.arg(pagamentos, cond), p};
}

std::shared_ptr<MemoryRowSource> consultaLicitacao(db::Database& banco, const SelecaoLicitacao& s)
{
    const ConsultaRelatorio c = sqlConsultaLicitacao(s);
    return queryRows(banco, c.sql, c.params);
}

// Only "2", after trimming, leads to a CNPJ; every other type, an empty one included, falls to the
// CPF branch. documentoCredor gets a bare "2" or "1", so padding in the column does not reach it.
std::pair<QString, QString> documentoParticipante(const QString& cpfcnpj, const QString& tipoCredor)
{
    if (tipoCredor.trimmed() == QLatin1String("2"))
        return {QStringLiteral("CNPJ:"), documentoCredor(cpfcnpj, QStringLiteral("2"))};
    return {QStringLiteral("CPF:"), documentoCredor(cpfcnpj, QStringLiteral("1"))};
}

// The footers need the procurement group outside the participant group, so the two group calls
// must keep this order: licitacao_ has to be filled by the participant footers before the
// procurement footer reads it.
TQr_Emi_Rel_ConsultaLicitacao::TQr_Emi_Rel_ConsultaLicitacao() : FramedReport(HeaderVariant::Competencia)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ConsultaLicitacao");
    montarGrupoLicitacao();
    montarGrupoParticipante();
    montarDetalhe();
    montarResumo();
}

// Starts every run from zero, so printing the same object twice does not add up amounts or
// balances. impresso_ is left alone: totalGeral() keeps the totals of the last summary printed
// until another one prints.
void TQr_Emi_Rel_ConsultaLicitacao::reportStart()
{
    b_ = e_ = d_ = c_ = cLicitacao_ = {};
    participante_ = licitacao_ = geral_ = {};
    saldosContrato_.clear();
    saldosLicitacao_.clear();
}

// Shows A and B in the header and the procurement's balance in the footer. The callbacks hold raw
// pointers to band elements, here and in the other methods that build bands, so those elements
// must keep their address while further ones are added and for as long as the report prints.
void TQr_Emi_Rel_ConsultaLicitacao::montarGrupoLicitacao()
{
    const double w = page.contentWidth();
    const Font b = sans(7, true);
    const Font f = sans(7);
    Group& g = addGroup(chaveLicitacao);
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup1");
    h.height = 10;
    h.line(0, 0.3, w, 0.3);
    h.text(0, 1, 16, 4, QStringLiteral("Licitação:"), b);
    h.field(16, 1, 20, 4, QStringLiteral("NUMERO"), {}, f);
    h.text(38, 1, 20, 4, QStringLiteral("Modalidade:"), b);
    h.field(58, 1, 8, 4, QStringLiteral("TIPOLICI"), {}, f);
    h.text(68, 1, 22, 4, QStringLiteral("Unid. Gestora:"), b);
    h.field(90, 1, 14, 4, QStringLiteral("UND_GESTORA"), {}, f);
    h.text(106, 1, 54, 4, QStringLiteral("Valor Licitado (A) R$:"), b, Qt::AlignRight);
    h.field(160, 1, 30, 4, QStringLiteral("VL_LICITADO"), report::kMascaraMoeda, f, Qt::AlignRight);
    h.text(0, 5.5, 16, 4, QStringLiteral("Objeto:"), b);
    h.field(16, 5.5, 90, 4, QStringLiteral("DESCRICAO"), {}, f);
    h.text(106, 5.5, 54, 4, QStringLiteral("Valor Aditivado (B) R$:"), b, Qt::AlignRight);
    Element* vb = &h.text(160, 5.5, 30, 4, {}, f, Qt::AlignRight);
    // VL_ADITIVO_LICI depends on the procurement alone, so any of its rows gives the same B. It is
    // stored because the footer needs it again.
    h.beforePrint = [this, vb](Band&) {
        b_ = row().currency(QStringLiteral("VL_ADITIVO_LICI"));
        vb->text = b_.format(report::kMascaraMoeda);
    };

    Band& ft = g.footer;
    ft.name = QStringLiteral("QRBand2");
    ft.height = 6;
    Element* rotulo = &ft.text(0, 1, 90, 4, {}, b);
    ft.text(90, 1, 70, 4, QStringLiteral("Saldo da Licitação (A + B - C - F + G) R$"), b, Qt::AlignRight);
    Element* saldo = &ft.text(160, 1, 30, 4, {}, b, Qt::AlignRight);
    // Reads the key and VL_LICITADO from the current row, which must therefore still be one of the
    // closing procurement's rows, not the first of the next.
    ft.beforePrint = [this, rotulo, saldo](Band&) {
        const Row& r = row();
        rotulo->text = QStringLiteral("Licitação: ") + r.text(QStringLiteral("NUMERO")).trimmed() +
                       QStringLiteral(" - ") + r.text(QStringLiteral("TIPOLICI")).trimmed() + QStringLiteral(" - ") +
                       r.text(QStringLiteral("UND_GESTORA")).trimmed();
        // With A 1000.00, B 200.00, C 100.00, F 500.00 and G 50.00 the balance is 1000 + 200 - 100
        // - 500 + 50 = 650.00. C is the sum over the participants, and payments do not enter.
        const Currency v =
            r.currency(QStringLiteral("VL_LICITADO")) + b_ - cLicitacao_ - licitacao_.empenhado + licitacao_.anulado;
        saldo->text = v.format(report::kMascaraMoeda);
        saldosLicitacao_.push_back(v);
        geral_.empenhado += licitacao_.empenhado;
        geral_.anulado += licitacao_.anulado;
        geral_.pago += licitacao_.pago;
    };
    // The reset waits until the footer is done with the values. Without it cLicitacao_ would carry
    // C into the next procurement, since the participant header only ever adds to it.
    ft.afterPrint = [this](Band&) {
        licitacao_ = {};
        b_ = cLicitacao_ = {};
    };
}

// Shows C, D and E in the header, and the contract's balance and the commitment totals in the
// footer. One supplier may end a procurement and begin the next, so this group must also break
// whenever the procurement changes, even if FORNECEDOR stays the same.
void TQr_Emi_Rel_ConsultaLicitacao::montarGrupoParticipante()
{
    const double w = page.contentWidth();
    const Font b = sans(7, true);
    const Font f = sans(7);
    Group& g = addGroup(QStringLiteral("FORNECEDOR"));
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup2");
    h.height = 21;
    h.line(0, 0.3, w, 0.3);
    Element* rotuloDoc = &h.text(0, 1, 12, 4, QStringLiteral("DOC:"), b);
    Element* doc = &h.text(12, 1, 60, 4, {}, f);
    h.text(80, 1, 80, 4, QStringLiteral("Valor Emp. Exercícios Anteriores (C) R$:"), b, Qt::AlignRight);
    Element* vc = &h.text(160, 1, 30, 4, {}, f, Qt::AlignRight);
    h.text(0, 5.5, 12, 4, QStringLiteral("Nome:"), b);
    Element* nome = &h.text(12, 5.5, 100, 4, {}, f);
    h.text(112, 5.5, 48, 4, QStringLiteral("Valor Contratado (D) R$:"), b, Qt::AlignRight);
    Element* vd = &h.text(160, 5.5, 30, 4, {}, f, Qt::AlignRight);
    h.text(100, 10, 60, 4, QStringLiteral("Valor Aditivos do Contrato (E) R$:"), b, Qt::AlignRight);
    Element* ve = &h.text(160, 10, 30, 4, {}, f, Qt::AlignRight);
    h.text(Col::nemp, 15.5, 18, 4, QStringLiteral("Nº Empenho"), b);
    h.text(Col::data, 15.5, 18, 4, QStringLiteral("Data"), b);
    h.text(Col::funcional, 15.5, 64, 4, QStringLiteral("Orgão - Classific. da Despesa -  Fonte"), b);
    h.text(Col::empenhado, 15.5, Col::largura + 2, 4, QStringLiteral("Empenhado (F) R$"), b, Qt::AlignRight);
    h.text(Col::anulado - 4, 15.5, 34, 4, QStringLiteral("Anulação de Empenho (G) R$"), sans(6, true), Qt::AlignRight);
    h.text(Col::pago, 15.5, Col::largura, 4, QStringLiteral("Pagamento R$"), b, Qt::AlignRight);
    h.line(0, 20, w, 20);
    // Must run once per participant: each run adds C to cLicitacao_, so repeating this header for
    // the same participant would count C twice in the procurement's balance.
    h.beforePrint = [this, rotuloDoc, doc, vc, nome, vd, ve](Band&) {
        const Row& r = row();
        // D and C are the participant's whatever its creditor; E and the
        // document need the creditor registered.
        d_ = r.currency(QStringLiteral("VL_FORNECLICI"));
        c_ = r.currency(QStringLiteral("VALOR_ANO_ANTERIOR"));
        cLicitacao_ += c_;
        // CPFCNPJ comes from the joined creditor table, so null means that no creditor matched.
        // The three amounts then print as 0.00, while d_ and c_ keep what was read and still enter
        // the balances; e_ is cleared so that the previous participant's amendments do not.
        if (r.isNull(QStringLiteral("CPFCNPJ"))) {
            e_ = {};
            rotuloDoc->text = QStringLiteral("DOC:");
            doc->text = QStringLiteral("--");
            nome->text.clear();
            vc->text = vd->text = ve->text = QStringLiteral("0.00");
            return;
        }
        e_ = r.currency(QStringLiteral("VL_ADITIVO_FORNEC"));
        const auto [rotulo, numero] =
            documentoParticipante(r.text(QStringLiteral("CPFCNPJ")), r.text(QStringLiteral("TIPOCREDOR")));
        rotuloDoc->text = rotulo;
        doc->text = numero;
        nome->text = r.text(QStringLiteral("NOME")).trimmed();
        vc->text = c_.format(report::kMascaraMoeda);
        vd->text = d_.format(report::kMascaraMoeda);
        ve->text = e_.format(report::kMascaraMoeda);
    };

    Band& ft = g.footer;
    ft.name = QStringLiteral("QRBand1");
    ft.height = 11;
    ft.text(60, 1, 100, 4, QStringLiteral("Saldo Contratual (D + E - C - F + G) R$:"), b, Qt::AlignRight);
    Element* saldo = &ft.text(160, 1, 30, 4, {}, b, Qt::AlignRight);
    ft.line(Col::empenhado, 5.5, w, 5.5);
    ft.text(Col::funcional, 6, 60, 4, QStringLiteral("Total R$"), b, Qt::AlignRight);
    Element* tf = &ft.text(Col::empenhado, 6, Col::largura, 4, {}, b, Qt::AlignRight);
    Element* tg = &ft.text(Col::anulado, 6, Col::largura, 4, {}, b, Qt::AlignRight);
    Element* tp = &ft.text(Col::pago, 6, Col::largura, 4, {}, b, Qt::AlignRight);
    ft.line(0, 10.7, w, 10.7);
    // With D 800.00, E 100.00, C 50.00, F 400.00 and G 30.00 the balance is 800 + 100 - 50 - 400 +
    // 30 = 480.00. It may go negative and is printed and recorded as it comes.
    ft.beforePrint = [this, saldo, tf, tg, tp](Band&) {
        const Currency v = d_ + e_ - c_ - participante_.empenhado + participante_.anulado;
        saldo->text = v.format(report::kMascaraMoeda);
        saldosContrato_.push_back(v);
        tf->text = participante_.empenhado.format(report::kMascaraMoeda);
        tg->text = participante_.anulado.format(report::kMascaraMoeda);
        tp->text = participante_.pago.format(report::kMascaraMoeda);
        // Hands the totals up one level; they must still be intact here, which is why
        // participante_ is cleared only after printing.
        licitacao_.empenhado += participante_.empenhado;
        licitacao_.anulado += participante_.anulado;
        licitacao_.pago += participante_.pago;
    };
    ft.afterPrint = [this](Band&) { participante_ = {}; };
}

// Prints one commitment per row and is the one place where commitments, annulments and payments
// enter the totals; the footers only pass them on.
void TQr_Emi_Rel_ConsultaLicitacao::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    const Font f = sans(7);
    d.field(Col::nemp, 0, 18, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    d.field(Col::data, 0, 18, 4, QStringLiteral("DATA"), {}, f);
    Element* funcional = &d.text(Col::funcional, 0, 64, 4, {}, f);
    d.field(Col::empenhado, 0, Col::largura, 4, QStringLiteral("VL_EMPENHADO"), report::kMascaraMoeda, f,
            Qt::AlignRight);
    Element* g = &d.text(Col::anulado, 0, Col::largura, 4, {}, f, Qt::AlignRight);
    Element* pago = &d.text(Col::pago, 0, Col::largura, 4, {}, f, Qt::AlignRight);
    d.beforePrint = [this, funcional, g, pago](Band&) {
        const Row& r = row();
        // A participant without commitments still yields one row, with a null NEMP. The texts are
        // cleared because the elements would otherwise repeat the previous row's, and nothing is
        // added to the totals.
        if (r.isNull(QStringLiteral("NEMP"))) {
            funcional->text.clear();
            g->text.clear();
            pago->text.clear();
            return;
        }
        funcional->text = r.text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                          r.text(QStringLiteral("NDESP")).trimmed() + QStringLiteral(" - ") +
                          r.text(QStringLiteral("FONTE")).trimmed();
        const Currency vg = r.currency(QStringLiteral("VL_ANULADO"));
        // VL_PAGO arrives already net: payments of 300.00 with TPLANCAMENTO 1 and 50.00 with
        // TPLANCAMENTO 2 give 250.00.
        const Currency vp = r.currency(QStringLiteral("VL_PAGO"));
        g->text = vg.format(report::kMascaraMoeda);
        pago->text = vp.format(report::kMascaraMoeda);
        participante_.empenhado += r.currency(QStringLiteral("VL_EMPENHADO"));
        participante_.anulado += vg;
        participante_.pago += vp;
    };
}

// Prints geral_, which is complete only once the last procurement footer has added its share.
void TQr_Emi_Rel_ConsultaLicitacao::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    const Font b = sans(7, true);
    s.line(0, 0.3, page.contentWidth(), 0.3);
    s.text(Col::funcional, 1.5, 60, 4, QStringLiteral("Total Geral R$"), b, Qt::AlignRight);
    Element* tf = &s.text(Col::empenhado, 1.5, Col::largura, 4, {}, b, Qt::AlignRight);
    Element* tg = &s.text(Col::anulado, 1.5, Col::largura, 4, {}, b, Qt::AlignRight);
    Element* tp = &s.text(Col::pago, 1.5, Col::largura, 4, {}, b, Qt::AlignRight);
    frame.addSignatureBlock(s, 8);
    s.beforePrint = [this, tf, tg, tp](Band&) {
        tf->text = geral_.empenhado.format(report::kMascaraMoeda);
        tg->text = geral_.anulado.format(report::kMascaraMoeda);
        tp->text = geral_.pago.format(report::kMascaraMoeda);
        // The copy is what totalGeral() returns, so callers see no totals before the first summary
        // has printed.
        impresso_ = geral_;
    };
}

} // namespace tavrin
