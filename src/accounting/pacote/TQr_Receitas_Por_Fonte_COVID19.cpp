#include "accounting/pacote/TQr_Receitas_Por_Fonte_COVID19.h"

#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// Receipts of the budget (RD 1, OE 1), reversals negative.
const QString kSqlExecucao = QStringLiteral(R"(
select r.codigo, r.codigoSTN, r.descr, r.covid19, c.tppago, f.descr as fonte, c.codconta, p.descricao, p.agencia,
       p.conta, sum(c.valor * (case when c.tplancamento = 1 then 1 else -1 end)) as valor
  from tbcaixa c, tbreceita r, tbfonte f, tbpcontas p
 where c.mmaa <= :mmaa and c.codreceita = r.codigo and c.tppago = f.codigo and c.codconta = p.codigo
   and c.rd = 1 and c.oe = 1 and substring(r.codigoSTN from 1 for 7) = '1718991' and r.covid19 in ('1', '2', '3')
 group by r.codigo, r.codigoSTN, r.descr, r.covid19, c.tppago, f.descr, c.codconta, p.descricao, p.agencia, p.conta
having sum(c.valor * (case when c.tplancamento = 1 then 1 else -1 end)) > 0
 order by r.covid19, r.codigo, c.tppago, p.agencia, p.conta)");

const QString kSqlContasMarcadas = QStringLiteral(R"(
select r.codigo, r.codigoSTN, r.descr, r.covid19, tp.tppago, f.descr as fonte, p.descricao, p.agencia, p.conta
  from tbreceita r, tbfonte f, tbpcontas p, tbtppago tp, tbreceitaconta rc
 where p.codigo = rc.conta and p.codigo = tp.pcontas and tp.tppago = f.codigo and r.codigo = rc.receita
   and substring(r.codigoSTN from 1 for 7) = '1718991' and r.covid19 in ('1', '2', '3')
   and p.covid in ('1', '2', '3') and rc.ano = :ano
 group by r.codigo, r.codigoSTN, r.descr, r.covid19, tp.tppago, f.descr, p.descricao, p.agencia, p.conta
 order by r.covid19, r.codigo, tp.tppago, p.agencia, p.conta)");

} // namespace

std::shared_ptr<MemoryRowSource> consultaReceitasPorFonteCovid(db::Database& banco, TipoReceitasCovid tipo,
                                                               const QString& competencia)
{
    if (tipo == TipoReceitasCovid::Execucao)
        return queryRows(banco, kSqlExecucao, {{QStringLiteral("mmaa"), competencia}});
    return queryRows(banco, kSqlContasMarcadas, {{QStringLiteral("ano"), competencia.mid(2, 4)}});
}

QString fundamentoReceitaCovid(int covid19)
{
    switch (covid19) {
    case 1:
        return QStringLiteral("MP 938");
    case 2:
        return QStringLiteral("LC 173, Art. 5º, Inc. I");
    case 3:
        return QStringLiteral("LC 173, Art. 5º, Inc. II");
    }
    return {};
}

TQr_Receitas_Por_Fonte_COVID19::TQr_Receitas_Por_Fonte_COVID19(const QString& titulo, const QString& subtitulo)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Receitas_Por_Fonte_COVID19");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.subtituloRelatorio = subtitulo;
    const double w = page.contentWidth();
    const Font cab = sans(8, true);
    columnHeader.height = 6;
    columnHeader.text(Col::fundamento, 1, 32, 4, QStringLiteral("Fundamento Legal"), cab);
    columnHeader.text(Col::receita, 1, 54, 4, QStringLiteral("Natureza da Receita"), cab);
    columnHeader.text(Col::fonte, 1, 48, 4, QStringLiteral("Classificação por Fonte de Recursos"), cab);
    columnHeader.text(Col::conta, 1, Col::largura, 4, QStringLiteral("Contas Bancárias/Nº e Identificação"), cab);
    columnHeader.line(0, 5.8, w, 5.8);

    const Font f = sans(8);
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 10;
    // Stretching texts: the band takes the height of the longest.
    detail
        .expression(
            Col::fundamento, 0.5, 32, 4,
            [this] { return fundamentoReceitaCovid(row().integer(QStringLiteral("COVID19"))); }, sans(8, true))
        .wrapped()
        .named(QStringLiteral("lbFundamento"));
    detail
        .expression(
            Col::receita, 0.5, 54, 4,
            [this] {
                return row().text(QStringLiteral("CODIGO")).trimmed() + QStringLiteral(" - ") +
                       row().text(QStringLiteral("DESCR")).trimmed();
            },
            f)
        .wrapped()
        .named(QStringLiteral("lbReceita"));
    detail
        .expression(
            Col::fonte, 0.5, 48, 4,
            [this] {
                return row().text(QStringLiteral("TPPAGO")).trimmed() + QStringLiteral(" - ") +
                       row().text(QStringLiteral("FONTE")).trimmed();
            },
            f)
        .wrapped()
        .named(QStringLiteral("lbFonte"));
    detail.text(Col::conta, 0.5, 12, 4, QStringLiteral("Ag/CC:"), f);
    detail
        .expression(
            Col::conta + 12, 0.5, Col::largura - 12, 4,
            [this] {
                return row().text(QStringLiteral("AGENCIA")).trimmed() + QStringLiteral(" - ") +
                       row().text(QStringLiteral("CONTA")).trimmed();
            },
            f)
        .named(QStringLiteral("lbConta"));
    detail.field(Col::conta, 5, Col::largura, 4, QStringLiteral("DESCRICAO"), {}, f)
        .wrapped()
        .named(QStringLiteral("lbDescricao"));
    detail.line(0, 9.8, w, 9.8);

    summary.height = 4;
    frame.addSignatureBlock(summary, 4);
}

} // namespace tavrin
