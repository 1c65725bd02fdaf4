/*
 * Lists procurement participants by the days left to their contract or newest amendment, with what
 * remains of the contract. The query returns one row per participant in the print scope and knows
 * nothing of the expiry filter. While printing, the detail band passes each row's dates to
 * vencimentoParticipante, which picks the reference date, counts the days and decides whether the
 * row is listed. Rows turned down get no height and are not recorded in listados_.
 */
#include "reports/execucao/TQr_Emi_Rel_ConsultaLicitacaoVencida.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "reports/execucao/TQr_Emi_Rel_ConsultaLicitacao.h"

namespace tavrin {

using namespace report;

namespace {

// Every commitment of the year under the participant, whatever its competência.
const QString kSqlVencida = QStringLiteral(R"(
select lf.NUMERO, lf.TIPOLICI, lf.UND_GESTORA, lf.FORNECEDOR, lf.VALOR, lf.VALOR_ANO_ANTERIOR, lf.DATA, fo.NOME,
       (select max(a.DATA) from TBADITIVOLICI a where a.LICITACAO = lf.NUMERO and a.TIPOLICI = lf.TIPOLICI
           and a.FORNECEDOR = lf.FORNECEDOR and a.UND_GESTORA = lf.UND_GESTORA) DATA_ADITIVO,
       (select sum(a.VALOR) from TBADITIVOLICI a where a.LICITACAO = lf.NUMERO and a.TIPOLICI = lf.TIPOLICI
           and a.FORNECEDOR = lf.FORNECEDOR and a.UND_GESTORA = lf.UND_GESTORA) VL_ADITIVOS,
       (select sum(e.VALOR) from TBEMPENHO e where e.NUMEROLICI = lf.NUMERO and e.TPLICI = lf.TIPOLICI
           and e.UND_GESTORA_LICI = lf.UND_GESTORA and e.FORNECEDOR = lf.FORNECEDOR) VL_EMPENHADO,
       (select sum(a.VALOR) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
         where e.NUMEROLICI = lf.NUMERO and e.TPLICI = lf.TIPOLICI and e.UND_GESTORA_LICI = lf.UND_GESTORA
           and e.FORNECEDOR = lf.FORNECEDOR) VL_ANULADO
  from TBLICIFORNEC lf
  left join TBFORNEC fo on fo.CPFCNPJ = lf.FORNECEDOR
 where 1 = 1 %1
 order by lf.NUMERO, lf.TIPOLICI, lf.FORNECEDOR)");

// Left edges shared by the column headings and the detail, so that moving a column here moves
// both.
struct ColLicitacaoVencida {
    static constexpr double numero = 0, modalidade = 20, participante = 38, ug = 96, vigencia = 118, vencimento = 144,
                            saldo = 161;
};

} // namespace

// The scope is the only condition, applied to the participant's own managing unit. The parameter
// list stays empty except in the group scope, and no competência is bound.
ConsultaRelatorio sqlConsultaLicitacaoVencida(EscopoImpressao escopo, const QString& unidadeGestora)
{
    db::Params p;
    const QString cond = condicaoEscopoLicitacao(escopo, unidadeGestora, QStringLiteral("lf.UND_GESTORA"), p);
    return {kSqlVencida.arg(cond), p};
}

// The rows include participants without a date and those the filter will turn down, so their count
// is not the number of lines printed.
std::shared_ptr<MemoryRowSource> consultaLicitacaoVencida(db::Database& banco, EscopoImpressao escopo,
                                                          const QString& unidadeGestora)
{
    const ConsultaRelatorio c = sqlConsultaLicitacaoVencida(escopo, unidadeGestora);
    return queryRows(banco, c.sql, c.params);
}

// An amendment date wins whenever it is valid, even if it is older than the contract's. Rows with
// a null DATA_ADITIVO, having no dated amendment, depend on it arriving as an invalid date to fall
// back on the contract.
VencimentoParticipante vencimentoParticipante(const QDate& dataContrato, const QDate& dataAditivo, const QDate& hoje,
                                              FiltroVencimento filtro)
{
    VencimentoParticipante v;
    // The newest amendment's date stands in for the contract's.
    QDate referencia;
    if (dataAditivo.isValid()) {
        referencia = dataAditivo;
        v.vigencia = QStringLiteral("Adi.: ") + dataAditivo.toString(QStringLiteral("dd/MM/yyyy"));
    } else if (dataContrato.isValid()) {
        referencia = dataContrato;
        v.vigencia = QStringLiteral("Lic.: ") + dataContrato.toString(QStringLiteral("dd/MM/yyyy"));
    } else {
        // With neither date the result keeps its defaults, so the participant is listed under no
        // filter.
        return v;
    }
    // Signed count: with today 10/03, a reference of 20/03 gives 10 and one of 05/03 gives -5.
    v.dias = int(hoje.daysTo(referencia));
    // Ate45Dias has no lower bound, so contracts already past are listed too, whereas the other
    // two need at least one day left. 45 days passes all three filters, 46 passes only Vigentes,
    // and 0 or -5 only Ate45Dias.
    switch (filtro) {
    case FiltroVencimento::Ate45Dias:
        v.listado = v.dias <= 45;
        break;
    case FiltroVencimento::VigentesAte45Dias:
        v.listado = v.dias > 0 && v.dias <= 45;
        break;
    case FiltroVencimento::Vigentes:
        v.listado = v.dias > 0;
        break;
    }
    return v;
}

// Only the text stops at zero; the filter has already worked on the signed count, so -5 passes
// Ate45Dias and prints as "0 Dias".
QString textoVencimento(int dias)
{
    return QString::number(dias < 0 ? 0 : dias) + QStringLiteral(" Dias");
}

// The day is passed in and kept, so every row is measured against the same date as the one printed
// in the page header. That date is placed level with frame.segundaLinha, or at the top when the
// pointer is null.
TQr_Emi_Rel_ConsultaLicitacaoVencida::TQr_Emi_Rel_ConsultaLicitacaoVencida(FiltroVencimento filtro, const QDate& hoje)
    : FramedReport(HeaderVariant::Competencia), filtro_(filtro), hoje_(hoje)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ConsultaLicitacaoVencida");
    // Today's date at the right of the competência line.
    pageHeader.text(page.contentWidth() - 40, frame.segundaLinha ? frame.segundaLinha->rect.top() : 0, 40, 4,
                    hoje.toString(QStringLiteral("dd/MM/yyyy")), sans(8), Qt::AlignRight);
    montarCabecalhoColunas();
    montarDetalhe();
    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 2;
    frame.addSignatureBlock(summary, 2);
}

void TQr_Emi_Rel_ConsultaLicitacaoVencida::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 6;
    const Font f = sans(7, true);
    h.frame(0, 0, page.contentWidth(), 6);
    h.text(ColLicitacaoVencida::numero + 1, 1, 19, 4, QStringLiteral("Licitação"), f);
    h.text(ColLicitacaoVencida::modalidade, 1, 18, 4, QStringLiteral("Modalidade"), f);
    h.text(ColLicitacaoVencida::participante, 1, 58, 4, QStringLiteral("Participante"), f);
    h.text(ColLicitacaoVencida::ug, 1, 22, 4, QStringLiteral("Unid. Gestora"), f);
    h.text(ColLicitacaoVencida::vigencia, 1, 26, 4, QStringLiteral("Vigência"), f);
    h.text(ColLicitacaoVencida::vencimento, 1, 18, 4, QStringLiteral("Vencimento"), f);
    h.text(ColLicitacaoVencida::saldo, 1, 28, 4, QStringLiteral("Saldo da Licitação R$"), f, Qt::AlignRight);
}

// Sets the band's height row by row in the callback; no fixed height is given here.
void TQr_Emi_Rel_ConsultaLicitacaoVencida::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("QRBand1");
    const Font f = sans(7);
    d.field(ColLicitacaoVencida::numero + 1, 0, 19, 4, QStringLiteral("NUMERO"), {}, f);
    d.field(ColLicitacaoVencida::modalidade, 0, 18, 4, QStringLiteral("TIPOLICI"), {}, f);
    d.field(ColLicitacaoVencida::participante, 0, 58, 4, QStringLiteral("NOME"), {}, f);
    d.field(ColLicitacaoVencida::ug, 0, 16, 4, QStringLiteral("UND_GESTORA"), {}, f);
    Element* vigencia = &d.text(ColLicitacaoVencida::vigencia, 0, 26, 4, {}, f);
    Element* vencimento = &d.text(ColLicitacaoVencida::vencimento, 0, 18, 4, {}, f);
    Element* saldo = &d.text(ColLicitacaoVencida::saldo, 0, 28, 4, {}, f, Qt::AlignRight);
    d.beforePrint = [this, vigencia, vencimento, saldo](Band& b) {
        const Row& r = row();
        const VencimentoParticipante v = vencimentoParticipante(r.date(QStringLiteral("DATA")),
                                                                r.date(QStringLiteral("DATA_ADITIVO")), hoje_, filtro_);
        // The height must be set before leaving, as the band still has that of the previous row.
        // Leaving here also keeps the row out of listados_.
        if (!v.listado) {
            b.height = 0;
            return;
        }
        // Restores the height that a row turned down before this one may have set to zero.
        b.height = 4.5;
        vigencia->text = v.vigencia;
        vencimento->text = textoVencimento(v.dias);
        // With VALOR 1000.00, amendments 200.00, previous exercises 150.00, commitments 600.00 and
        // annulments 50.00, what is left is 1000 + 200 - 150 - (600 - 50) = 500.00.
        const Currency resto = r.currency(QStringLiteral("VALOR")) + r.currency(QStringLiteral("VL_ADITIVOS")) -
                               r.currency(QStringLiteral("VALOR_ANO_ANTERIOR")) -
                               (r.currency(QStringLiteral("VL_EMPENHADO")) - r.currency(QStringLiteral("VL_ANULADO")));
        saldo->text = resto.format(report::kMascaraMoeda);
        // Recorded in print order. Modality and managing unit are not part of the entry, so rows
        // differing only in those give equal entries.
        listados_ << r.text(QStringLiteral("NUMERO")).trimmed() + QLatin1Char('|') +
                         r.text(QStringLiteral("FORNECEDOR")).trimmed();
    };
}

} // namespace tavrin
