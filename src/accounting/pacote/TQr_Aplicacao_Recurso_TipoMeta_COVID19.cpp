/*
 * Lists the commitments tagged with one COVID-19 goal type and lays them out as a ruled list with
 * the legal texts of that type. A single query picks the commitments and sums their annulments,
 * and its rows are handed to the layout from outside. The constructor only describes the bands:
 * the expressions it registers read the current row when an entry prints, and three of them turn
 * the row's goal type into fixed texts through one lookup. No totals are kept, so one entry never
 * depends on another.
 */
#include "accounting/pacote/TQr_Aplicacao_Recurso_TipoMeta_COVID19.h"

#include "core/Currency.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// The left join keeps commitments that have no annulment, and coalesce turns their missing sum
// into 0; without it the comparison in the having clause would be unknown and drop them. A
// commitment of 1000 annulled by 400 stays with VL_ANULADO 400, while one annulled by 400 and 600
// goes, since 1000 is not greater than 1000. Every plain column selected must also stand in the
// group by.
const QString kSqlAplicacao = QStringLiteral(R"(
select e.nemp, e.tpmeta, e.fonte, e.data, e.valor, e.historico, e.comp_historico,
       coalesce(sum(a.valor), 0) as vl_anulado
  from tbempenho e left join tbestornoemp a on e.nemp = a.empenho
 where e.mmaa <= :mmaa and e.tpmeta = :tpmeta
   and e.orgao in (select codigo from tbOrgao where und_gestora = :ug)
 group by e.nemp, e.tpmeta, e.fonte, e.data, e.valor, e.historico, e.comp_historico
having e.valor > coalesce(sum(a.valor), 0)
 order by e.nemp, e.tpmeta, e.data, e.fonte)");

} // namespace

// The three arguments reach the SQL as named parameters, so their names here must match :mmaa,
// :tpmeta and :ug in the query.
std::shared_ptr<MemoryRowSource> consultaAplicacaoTipoMetaCovid(db::Database& banco, const QString& competencia,
                                                                const QString& tipoMeta, const QString& unidadeGestora)
{
    return queryRows(banco, kSqlAplicacao,
                     {{QStringLiteral("mmaa"), competencia},
                      {QStringLiteral("tpmeta"), tipoMeta},
                      {QStringLiteral("ug"), unidadeGestora}});
}

// The texts are picked by the code alone: 3 gives the Art. 9º basis, the social-security
// application and the label starting with "3 - ".
TextosTipoMeta textosTipoMeta(int tpmeta)
{
    switch (tpmeta) {
    case 0:
        return {QStringLiteral("LC 173, Art. 5º, Inc. I"),
                QStringLiteral("Recursos vinculados à Saúde e Assitência Social"),
                QStringLiteral("0 - Despesa Covid (PFEC - Art. 5º, Inc. I)")};
    case 1:
        return {QStringLiteral("LC 173, Art. 5º, Inc. II"), QStringLiteral("Recursoss livres"),
                QStringLiteral("1 - Despesa Covid (PFEC - Art. 5º, Inc. II)")};
    case 2:
        return {QStringLiteral("LC 173, 2º, §1º, Inc. II e §5º"),
                QStringLiteral("Recursos da suspensão de pagamento de dívidas com a União"),
                QStringLiteral("2 - Despesa Covid (PFEC - Art. 2º)")};
    case 3:
        return {QStringLiteral("LC 173, Art. 9º, Caput e §2º"),
                QStringLiteral("Recursos da suspensão do pagamento de dívidas com a Previdência Social e RPPS"),
                QStringLiteral("3 - Despesa Covid (PFEC - Art. 9º)")};
    case 9:
        return {QStringLiteral("MP 938"),
                QStringLiteral("Recursos livre a ser aplicado na meta: Enfrentamento a Covid-19"),
                QStringLiteral("9 - Despesa Covid-19")};
    }
    // A code outside the list, such as 4, yields three empty strings; its entry still prints with
    // number, value and history.
    return {};
}

// The expressions capture this, so the report must stay at the same address for as long as its
// bands can print.
TQr_Aplicacao_Recurso_TipoMeta_COVID19::TQr_Aplicacao_Recurso_TipoMeta_COVID19(const QString& titulo,
                                                                               const QString& subtitulo)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Aplicacao_Recurso_TipoMeta_COVID19");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.subtituloRelatorio = subtitulo;
    const double w = page.contentWidth();
    const Font cab = sans(8, true);
    columnHeader.height = 6;
    // The columns leave a gap of 2 between them: 0 + 32 ends before 34, 34 + 40 before 76 and 76 +
    // 34 before 112. A width changed here must be changed in the detail band too.
    columnHeader.text(Col::fundamento, 1, 32, 4, QStringLiteral("Fundamento Legal"), cab);
    columnHeader.text(Col::aplicacao, 1, 40, 4, QStringLiteral("Aplicação Tipo Meta"), cab);
    columnHeader.text(Col::tipoMeta, 1, 34, 4, QStringLiteral("Tipo de Meta"), cab);
    columnHeader.text(Col::despesa, 1, Col::largura, 4, QStringLiteral("Detalhe da Despesa"), cab);
    columnHeader.line(0, 5.8, w, 5.8);

    const Font f = sans(8);
    // Copied by value into the three expressions below, because this local is gone once the
    // constructor returns.
    auto meta = [this] { return textosTipoMeta(row().integer(QStringLiteral("TPMETA"))); };
    detail.name = QStringLiteral("DetailBand1");
    // Holds three stacked lines of the last column, at 0.5, 4.5 and 8.5, each 4 high; they end at
    // 12.5, above the rule at 13.8.
    detail.height = 14;
    detail
        .expression(
            Col::fundamento, 0.5, 32, 4, [meta] { return meta().fundamento; }, sans(8, true))
        .wrapped()
        .named(QStringLiteral("lbFundamento"));
    detail
        .expression(
            Col::aplicacao, 0.5, 40, 4, [meta] { return meta().aplicacao; }, f)
        .wrapped()
        .named(QStringLiteral("lbAplicacao_TpMeta"));
    detail
        .expression(
            Col::tipoMeta, 0.5, 34, 4, [meta] { return meta().tipoMeta; }, f)
        .wrapped()
        .named(QStringLiteral("lbTipoMeta"));
    detail
        .expression(
            Col::despesa, 0.5, Col::largura, 4,
            [this] {
                return QStringLiteral("Nº Empenho: ") + row().text(QStringLiteral("NEMP")).trimmed() +
                       QStringLiteral("  Fonte: ") + row().text(QStringLiteral("FONTE")).trimmed() +
                       QStringLiteral("  Data: ") +
                       row().date(QStringLiteral("DATA")).toString(QStringLiteral("dd/MM/yyyy"));
            },
            f)
        .wrapped()
        .named(QStringLiteral("lbDespesa"));
    // The committed value, not net of its annulments.
    detail
        .expression(
            Col::despesa, 4.5, Col::largura, 4,
            [this] { return QStringLiteral("Valor Empenhado: ") + row().currency(QStringLiteral("VALOR")).format(); },
            f)
        .named(QStringLiteral("lbValor"));
    // Joins the history and its complement with one space, after trimming both so that stored
    // padding does not open a gap.
    detail
        .expression(
            Col::despesa, 8.5, Col::largura, 4,
            [this] {
                return row().text(QStringLiteral("HISTORICO")).trimmed() + u' ' +
                       row().text(QStringLiteral("COMP_HISTORICO")).trimmed();
            },
            f)
        .wrapped()
        .named(QStringLiteral("lbDescricao"));
    detail.line(0, 13.8, w, 13.8);

    summary.height = 4;
    frame.addSignatureBlock(summary, 4);
}

} // namespace tavrin
