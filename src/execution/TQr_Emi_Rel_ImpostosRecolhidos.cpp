/*
 * Selects the revenue rows of TBCAIXA with their creditor and withholding account, and prints them
 * as a banded report grouped by NOME and, inside that, by CHAVE. Amounts climb through three
 * totals: the detail callback adds the signed value to imposto_ and geral_, the tax footer passes
 * imposto_ on to credor_ and then clears it, and the creditor footer clears credor_ after
 * printing. The grouping relies on the order by of the select, so rows from another source need
 * the same order. The constructor flag decides whether the creditor footer or the closing summary
 * shows the total and the signature line.
 */
#include "execution/TQr_Emi_Rel_ImpostosRecolhidos.h"

#include "db/Query.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// The inner join leaves out rows whose FORNECEDOR has no TBFORNEC record, while the left join
// keeps those whose CHAVE has no account, with a null description. The order by begins with NOME
// and CHAVE because the two groups break on them; DATAMOV and CODIGO order the rows inside a tax.
const QString kSqlImpostos = QStringLiteral(R"(
select c.CODIGO, c.DATAMOV, c.CHAVE, c.CHEQUE, c.DOC_DEBAUT, c.NEMP, c.NEMP_RP, c.ANO_RP, c.VL_EMP, c.VALOR,
       c.TPLANCAMENTO, c.FORNECEDOR, f.NOME, k.DESCRICAO CHAVE_DESCRICAO, k.NREC CHAVE_NREC
  from TBCAIXA c
  join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
  left join TBPCONTAS k on k.CODIGO = c.CHAVE
 where c.RD = 1 %1
 order by f.NOME, c.CHAVE, c.DATAMOV, c.CODIGO)");
// Begins with " and" because it is appended to a where clause already open; whoever appends it
// must also bind :grupo.
const QString kCondicaoGrupo =
    QStringLiteral(" and c.CODCONTA in (select CODIGO from TBPCONTAS where TIPOCONTA = '1' and GRUPO_CONTA = :grupo)");
const QString kMoeda = QStringLiteral("#,##0.00");
const QString kLinhaAssinatura = QStringLiteral("___________________________________");

struct ColImpostosRecolhidos {
    static constexpr double controle = 0, descricao = 16, empenho = 86, data = 106, documento = 124, base = 142,
                            recolhido = 166, largura = 24;
};

} // namespace

QString sqlImpostosRecolhidos(const QString& condicoes)
{
    // The text replaces %1 as it stands, so values go in as named parameters, as :fornecedor does
    // below. An empty text leaves the RD condition alone.
    return kSqlImpostos.arg(condicoes);
}

std::shared_ptr<RowSource> consultaImpostosRecolhidos(db::Database& banco, const QString& fornecedor, bool todosGrupos,
                                                      int grupoTrabalho)
{
    db::Params p{{QStringLiteral("fornecedor"), fornecedor}};
    // Bound under the same test that appends kCondicaoGrupo: the parameter list and the statement
    // must name the same parameters.
    if (!todosGrupos)
        p.push_back({QStringLiteral("grupo"), grupoTrabalho});
    return queryRows(banco,
                     sqlImpostosRecolhidos(QStringLiteral(" and c.FORNECEDOR = :fornecedor") +
                                           (todosGrupos ? QString() : kCondicaoGrupo)),
                     p);
}

TQr_Emi_Rel_ImpostosRecolhidos::TQr_Emi_Rel_ImpostosRecolhidos(bool umPorPagina)
    : FramedReport(HeaderVariant::Competencia)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ImpostosRecolhidos");
    const Font cab = sans(7, true);
    const Font f = sans(7);
    const double largura = page.contentWidth();

    Band& h = columnHeader;
    h.height = 10;
    h.text(ColImpostosRecolhidos::controle, 1, 16, 4, QStringLiteral("Controle"), cab);
    h.text(ColImpostosRecolhidos::controle, 5, 16, 4, QStringLiteral("Financeiro"), cab);
    h.text(ColImpostosRecolhidos::descricao, 5, 70, 4, QStringLiteral("Descrição do Imposto"), cab);
    h.text(ColImpostosRecolhidos::empenho, 1, 20, 4, QStringLiteral("Número do"), cab);
    h.text(ColImpostosRecolhidos::empenho, 5, 20, 4, QStringLiteral("Empenho"), cab);
    h.text(ColImpostosRecolhidos::data, 5, 18, 4, QStringLiteral("Data"), cab);
    h.text(ColImpostosRecolhidos::documento, 5, 18, 4, QStringLiteral("Documento"), cab);
    h.text(ColImpostosRecolhidos::base, 1, 2 * ColImpostosRecolhidos::largura, 4, QStringLiteral("Valores"), cab,
           Qt::AlignHCenter);
    h.text(ColImpostosRecolhidos::base, 5, ColImpostosRecolhidos::largura, 4, QStringLiteral("Base de Cálculo"), cab,
           Qt::AlignRight);
    h.text(ColImpostosRecolhidos::recolhido, 5, ColImpostosRecolhidos::largura, 4, QStringLiteral("Recolhido"), cab,
           Qt::AlignRight);
    h.line(0, 9.5, largura, 9.5);

    // The signature line under a total.
    auto assinatura = [&](Band& b, double y) {
        // One rule 70 wide over two captions of 35 each, from 60 to 95 and from 95 to 130. At y =
        // 12 the captions end at 20, inside the 22 of both bands that use it.
        b.text(60, y, 70, 4, kLinhaAssinatura, f, Qt::AlignHCenter);
        b.text(60, y + 4, 35, 4, QStringLiteral("Sec. de Finanças"), f, Qt::AlignHCenter);
        b.text(95, y + 4, 35, 4, QStringLiteral("Responsável"), f, Qt::AlignHCenter);
    };

    Group& credor = addGroup(QStringLiteral("NOME"));
    credor.startNewPage = umPorPagina;
    credor.header.name = QStringLiteral("QRGroup1");
    credor.header.height = 6;
    Element* fornecedor =
        &credor.header.text(0, 1, largura, 4, {}, sans(8, true)).named(QStringLiteral("LB_FORNECEDOR"));
    credor.header.beforePrint = [this, fornecedor](Band&) {
        fornecedor->text = row().text(QStringLiteral("NOME")).trimmed() + QStringLiteral(" - CPF/CNPJ: ") +
                           row().text(QStringLiteral("FORNECEDOR")).trimmed();
    };
    Band& rodapeCredor = credor.footer;
    rodapeCredor.name = QStringLiteral("QRBand3");
    // The opposite of summary.enabled below: with one creditor per page the total and signature
    // belong to this footer, otherwise to the end of the report.
    rodapeCredor.enabled = umPorPagina;
    rodapeCredor.height = 22;
    rodapeCredor.line(ColImpostosRecolhidos::recolhido, 0.5, largura, 0.5);
    rodapeCredor.text(ColImpostosRecolhidos::documento, 1.5, 30, 4, QStringLiteral("Total Recolhido"), cab);
    rodapeCredor.text(ColImpostosRecolhidos::base, 1.5, ColImpostosRecolhidos::largura, 4, QStringLiteral("R$"), cab,
                      Qt::AlignRight);
    Element* totalCredor =
        &rodapeCredor
             .text(ColImpostosRecolhidos::recolhido, 1.5, ColImpostosRecolhidos::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("LB_TF_VL_REC"));
    assinatura(rodapeCredor, 12);
    // credor_ is complete here because the tax footers of the creditor, the last one included,
    // print before this outer footer.
    rodapeCredor.beforePrint = [this, totalCredor](Band&) { totalCredor->text = credor_.format(kMoeda); };
    rodapeCredor.afterPrint = [this](Band&) { credor_ = {}; };

    Group& imposto = addGroup(QStringLiteral("CHAVE"));
    imposto.header.name = QStringLiteral("QRGroup2");
    imposto.header.height = 5;
    Element* nomeImposto = &imposto.header.text(4, 0.5, largura - 4, 4, {}, cab).named(QStringLiteral("LB_IMPOSTO"));
    imposto.header.beforePrint = [this, nomeImposto](Band&) {
        nomeImposto->text = formatValue(row()[QStringLiteral("CHAVE")], QStringLiteral("00000")) +
                            QStringLiteral(" - ") + row().text(QStringLiteral("CHAVE_DESCRICAO")).trimmed();
    };
    imposto.footer.name = QStringLiteral("QRBand2");
    imposto.footer.height = 6;
    imposto.footer.line(ColImpostosRecolhidos::recolhido, 0.5, largura, 0.5);
    imposto.footer.text(ColImpostosRecolhidos::documento, 1, 30, 4, QStringLiteral("Total do Imposto"), cab);
    imposto.footer.text(ColImpostosRecolhidos::base, 1, ColImpostosRecolhidos::largura, 4, QStringLiteral("R$"), cab,
                        Qt::AlignRight);
    Element* totalImposto =
        &imposto.footer
             .text(ColImpostosRecolhidos::recolhido, 1, ColImpostosRecolhidos::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("LB_TI_VL_REC"));
    // The subtotal has to reach credor_ before afterPrint clears it. With taxes of 100.00 and
    // 50.00, credor_ is 100.00 after the first footer and 150.00 after the second.
    imposto.footer.beforePrint = [this, totalImposto](Band&) {
        totalImposto->text = imposto_.format(kMoeda);
        credor_ += imposto_;
    };
    imposto.footer.afterPrint = [this](Band&) { imposto_ = {}; };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    d.field(ColImpostosRecolhidos::controle, 0, 16, 4, QStringLiteral("CODIGO"), QStringLiteral("000000"), f);
    Element* descricao =
        &d.text(ColImpostosRecolhidos::descricao, 0, 70, 4, {}, f).named(QStringLiteral("LB_DESCRICAO"));
    Element* empenho = &d.text(ColImpostosRecolhidos::empenho, 0, 20, 4, {}, f).named(QStringLiteral("lbEmp"));
    d.field(ColImpostosRecolhidos::data, 0, 18, 4, QStringLiteral("DATAMOV"), {}, f);
    Element* documento =
        &d.text(ColImpostosRecolhidos::documento, 0, 18, 4, {}, f).named(QStringLiteral("LB_DOCUMENTO"));
    d.field(ColImpostosRecolhidos::base, 0, ColImpostosRecolhidos::largura, 4, QStringLiteral("VL_EMP"), kMoeda, f,
            Qt::AlignRight);
    Element* valor =
        &d.text(ColImpostosRecolhidos::recolhido, 0, ColImpostosRecolhidos::largura, 4, {}, f, Qt::AlignRight)
             .named(QStringLiteral("LB_VALOR"));
    // Fills the elements that are no plain field, then adds the row to the totals. A cheque number
    // takes precedence over DOC_DEBAUT; a row without NEMP shows NEMP_RP and ANO_RP joined by a
    // hyphen, such as 123-2020.
    d.beforePrint = [this, descricao, empenho, documento, valor](Band&) {
        const Row& r = row();
        descricao->text = r.text(QStringLiteral("CHAVE_DESCRICAO")).trimmed() + QLatin1Char('-') +
                          r.text(QStringLiteral("CHAVE_NREC")).trimmed();
        const QString cheque = r.text(QStringLiteral("CHEQUE")).trimmed();
        documento->text = cheque.isEmpty() ? r.text(QStringLiteral("DOC_DEBAUT")).trimmed() : cheque;
        empenho->text = !r.isNull(QStringLiteral("NEMP"))
                            ? r.text(QStringLiteral("NEMP"))
                            : r.text(QStringLiteral("NEMP_RP")) + QLatin1Char('-') + r.text(QStringLiteral("ANO_RP"));
        // A reversed withholding gives the amount back.
        const Currency v = r.integer(QStringLiteral("TPLANCAMENTO")) == 1 ? r.currency(QStringLiteral("VALOR"))
                                                                          : -r.currency(QStringLiteral("VALOR"));
        valor->text = v.format(kMoeda);
        // Added with its sign: 100.00 with TPLANCAMENTO 1 and 30.00 with another value leave
        // 70.00. credor_ is left out here because the tax footer brings it the subtotal; adding
        // the row as well would count it twice.
        imposto_ += v;
        geral_ += v;
    };

    summary.name = QStringLiteral("QRBand1");
    summary.enabled = !umPorPagina;
    summary.height = 22;
    summary.line(ColImpostosRecolhidos::recolhido, 0.5, largura, 0.5);
    summary.text(ColImpostosRecolhidos::documento, 1.5, 30, 4, QStringLiteral("Total Retido"), cab);
    summary.text(ColImpostosRecolhidos::base, 1.5, ColImpostosRecolhidos::largura, 4, QStringLiteral("R$"), cab,
                 Qt::AlignRight);
    Element* total =
        &summary.text(ColImpostosRecolhidos::recolhido, 1.5, ColImpostosRecolhidos::largura, 4, {}, cab, Qt::AlignRight)
             .named(QStringLiteral("lbTG"));
    assinatura(summary, 12);
    // No group footer clears geral_, and the detail adds to it even when this band is disabled, so
    // totalGeral() gives the sum of the run in both layouts.
    summary.beforePrint = [this, total](Band&) { total->text = geral_.format(kMoeda); };
}

// Without this a second run of the same object would add to the totals of the first, geral_ above
// all, which nothing else clears.
void TQr_Emi_Rel_ImpostosRecolhidos::reportStart()
{
    imposto_ = credor_ = geral_ = {};
}

} // namespace tavrin
