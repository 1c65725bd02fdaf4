/*
 * Works out what is left to pay on each commitment and prints the list with four running totals.
 * The query brings the commitments in scope, a second lookup brings their annulments and payments,
 * and the two are joined in memory by commitment number. The layout then adds each row to its
 * totals as the row prints, shows them in the summary and keeps a copy for the caller. The totals
 * are cleared at the start of each report, so a repeated print does not add to the previous one.
 */
#include "accounting/pacote/TQr_Emi_RelacaoEmpenhosAPagarPacote.h"

#include "accounting/layouts/execucao/SomasPorEmpenho.h"
#include "db/Query.h"

namespace tavrin {

using namespace report;

namespace {

// The %1 takes the scope condition. The columns are read by position afterwards, so their order
// here is fixed; the left join keeps a commitment whose supplier is not registered, with no name.
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.DATA, e.ORGAO, f.NOME, e.VALOR from TBEMPENHO e left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where e.MMAA <= :mmaa %1
 order by e.ORGAO, e.DATA, e.NEMP)");

// This order is shared by the headings, the column positions and the totals array, so they must
// change together.
const char* const kColunas[] = {"VALOR", "VL_ANULADO", "VL_PAGO", "VL_APAGAR"};

} // namespace

std::shared_ptr<MemoryRowSource> consultaEmpenhosAPagar(db::Database& banco, const Competencia& competencia,
                                                        const EscopoPacote& escopo)
{
    db::Params params{{QStringLiteral("mmaa"), competencia.mmaaaa()}};
    // Comes before the bind because the scope condition is given the parameter list along with the
    // column names.
    const QString cond = escopo.empenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO"), params);
    db::Query q(banco);
    q.setSql(kSqlEmpenhos.arg(cond));
    q.bind(params);
    q.open();
    const auto somas = somasPorEmpenho(banco, competencia.mmaaaa());
    auto linhas = std::make_shared<MemoryRowSource>(
        QStringList{"NEMP", "DATA", "ORGAO", "NOME", "VALOR", "VL_ANULADO", "VL_PAGO", "VL_APAGAR"});
    for (const auto& r : q.rows()) {
        const SomasEmpenho s = somas.value(r[0].asInteger());
        // A commitment of 1000 with 200 annulled and 500 paid net leaves 300 and is listed; with
        // 800 paid it leaves 0 and is skipped.
        const Currency aPagar = r[4].asCurrency() - s.anulado - s.pagoLiquido();
        if (aPagar.isZero())
            continue;
        // The values follow the column names given to the row source above.
        linhas->addRow({r[0], r[1], r[2], r[3], r[4], s.anulado, s.pagoLiquido(), aPagar});
    }
    return linhas;
}

TQr_Emi_RelacaoEmpenhosAPagarPacote::TQr_Emi_RelacaoEmpenhosAPagarPacote(const QString& titulo,
                                                                         const QString& subtitulo)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_RelacaoDosEmpenhosAPagar");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.subtituloRelatorio = subtitulo;
    const double w = page.contentWidth();
    // Four columns of 26 packed against the right edge: with a content width of 190 they start at
    // 86, 112, 138 and 164, and the name gets 86 - 38 = 48, ending 2 short of the first.
    const double x[] = {w - 104, w - 78, w - 52, w - 26};
    const QString cab[] = {QStringLiteral("Empenhado"), QStringLiteral("Anulado"), QStringLiteral("Pago"),
                           QStringLiteral("A Pagar")};
    columnHeader.height = 6;
    columnHeader.text(0, 1, 16, 4, QStringLiteral("Empenho"), sans(8, true));
    columnHeader.text(17, 1, 18, 4, QStringLiteral("Data"), sans(8, true));
    columnHeader.text(36, 1, x[0] - 38, 4, QStringLiteral("Favorecido"), sans(8, true));
    for (int i = 0; i < 4; ++i)
        columnHeader.text(x[i], 1, 26, 4, cab[i], sans(8, true), Qt::AlignRight);
    columnHeader.line(0, 5.8, w, 5.8);
    detail.height = 5;
    detail.field(0, 0, 16, 4.5, QStringLiteral("NEMP"), {}, sans(8));
    detail.field(17, 0, 18, 4.5, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), sans(8));
    detail.field(36, 0, x[0] - 38, 4.5, QStringLiteral("NOME"), {}, sans(8));
    for (int i = 0; i < 4; ++i)
        detail.field(x[i], 0, 26, 4.5, QString::fromLatin1(kColunas[i]), QStringLiteral("#,##0.00"), sans(8),
                     Qt::AlignRight);
    // Adds the row as its band is about to print, so the sums are complete by the time the summary
    // comes.
    detail.beforePrint = [this](Band&) {
        for (int i = 0; i < 4; ++i)
            total_[i] += row().currency(QString::fromLatin1(kColunas[i]));
    };
    summary.height = 7;
    summary.line(x[0], 0.5, w, 0.5);
    summary.text(0, 1.5, x[0] - 2, 4, QStringLiteral("Total Geral R$"), sans(8, true), Qt::AlignRight);
    // The index is captured by value since the loop variable ends with the loop; the total is read
    // only when the summary prints.
    for (int i = 0; i < 4; ++i)
        summary.expression(
            x[i], 1.5, 26, 4, [this, i] { return total_[i].format(); }, sans(8, true), Qt::AlignRight);
    // The copy lets total() keep answering the last finished summary after a new start clears the
    // running sums; before any summary it holds the initial values.
    summary.afterPrint = [this](Band&) { impresso_ = total_; };
    frame.addSignatureBlock(summary, 8);
}

} // namespace tavrin
