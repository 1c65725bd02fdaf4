/*
 * Reads one budget reservation with the descriptions of its classification and lays it out for
 * printing. The query's rows are copied into memory and set on the report by the caller, while the
 * constructor builds the bands once, before it has a row. Amount, descriptions and date are
 * therefore lambdas that read the current row when the page is printed, so the rows must be set
 * before the report is emitted.
 */
#include "execution/TQr_Rel_ReservaOrc.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "report/Voucher.h"

#include <QLocale>

namespace tavrin {

using namespace report;

namespace {

// Descriptions come from scalar subqueries rather than joins, so a code with no match gives a null
// description and the reservation still comes out, once. FONTE may have several editions and the
// highest VERSAO wins. SEQUENCIA needs the year, the seven parts and an órgão of the unit to match
// together; otherwise it is null.
const QString kSqlReserva = QStringLiteral(R"(
select r.*,
       (select first 1 o.DESCR from TBORGAO o where o.CODIGO = r.ORGAO) DESCR_ORGAO,
       (select first 1 f.DESCR from TBFUNCAO f where f.CODIGO = r.FUNCAO) DESCR_FUNCAO,
       (select first 1 s.DESCR from TBSUBFUNCAO s where s.CODIGO = r.SUBFUNCAO) DESCR_SUBFUNCAO,
       (select first 1 p.DESCR from TBPROGRAMA p where p.CODIGO = r.PROGRAMA) DESCR_PROGRAMA,
       (select first 1 a.DESCR from TBACAO a where a.CODIGO = r.ACAO) DESCR_ACAO,
       (select first 1 n.DESCR from TBNDESP n where n.CODIGO = r.NDESP) DESCR_NDESP,
       (select first 1 fo.DESCR from TBFONTE fo where fo.CODIGO = r.FONTE order by fo.VERSAO desc) DESCR_FONTE,
       (select first 1 d.SEQUENCIA from TBLOADESPESAS d
         where d.ANOLOA = :ano and d.ORGAO = r.ORGAO and d.FUNCAO = r.FUNCAO and d.SUBFUNCAO = r.SUBFUNCAO
           and d.PROGRAMA = r.PROGRAMA and d.ACAO = r.ACAO and d.NDESP = r.NDESP and d.FONTE = r.FONTE
           and d.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :unidade)) SEQUENCIA
  from TBRESERVAORC r
 where r.CODIGO = :codigo)");

} // namespace

std::shared_ptr<MemoryRowSource> consultaReservaOrc(db::Database& banco, int codigo, const QString& ano,
                                                    const QString& unidade)
{
    db::Query q(banco);
    q.setSql(kSqlReserva);
    q.bind({{QStringLiteral("codigo"), codigo}, {QStringLiteral("ano"), ano}, {QStringLiteral("unidade"), unidade}});
    q.open();
    // The query ends with this call, so the report gets its own copy of the rows.
    return copyRows(q);
}

QString linhaLocalData(const QString& municipio, const QDate& data)
{
    // A fixed locale keeps the month's name in Portuguese whatever the machine is set to.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return municipio + QStringLiteral(", ") + QString::number(data.day()) + QStringLiteral(" de ") +
           br.monthName(data.month(), QLocale::LongFormat) + QStringLiteral(" de ") + QString::number(data.year());
}

TQr_Rel_ReservaOrc::TQr_Rel_ReservaOrc() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQr_Rel_ReservaOrc");
    frame.dados.tituloRelatorio = QStringLiteral("Reserva Orçamentária");
    const double w = page.contentWidth();
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 8;
    columnHeader.text(0, 1, w, 5, QStringLiteral("Planejamento Orçamentário"), sans(11, true), Qt::AlignHCenter);
    montarCorpo();
}

void TQr_Rel_ReservaOrc::montarCorpo()
{
    const double w = page.contentWidth();
    detail.name = QStringLiteral("DetailBand1");
    detail.height = 215;
    detail.text(0, 4, w, 6, QStringLiteral("SECRETARIA DE PLANEJAMENTO"), sans(12, true), Qt::AlignHCenter);
    // The address kept is that of what wrapped() returns, as the calls bind before the &. The box
    // runs from 18 to 30, which leaves room for the amount in words before the next text at 34.
    valor = &detail
                 .expression(
                     0, 18, w, 12,
                     [this] {
                         const Currency v = row().currency(QStringLiteral("VALORRESERVA"));
                         return QStringLiteral("Fica reservado o valor orçamentário de ") + v.format() +
                                QStringLiteral(" (") + ValorPorExtenso(v).trimmed() + QStringLiteral(").");
                     },
                     sans(10))
                 .wrapped();
    detail.text(0, 34, w, 5, QStringLiteral("Na seguinte dotação orçamentária:"), sans(10));
    const struct {
        const char* legenda;
        const char* codigo;
        const char* descricao;
    } linhas[] = {
        {"Orgão:", "ORGAO", "DESCR_ORGAO"},
        {"Função:", "FUNCAO", "DESCR_FUNCAO"},
        {"Subfunção:", "SUBFUNCAO", "DESCR_SUBFUNCAO"},
        {"Programa:", "PROGRAMA", "DESCR_PROGRAMA"},
        {"Ação:", "ACAO", "DESCR_ACAO"},
        {"Nat. da Despesa:", "NDESP", "DESCR_NDESP"},
        {"Fonte:", "FONTE", "DESCR_FONTE"},
    };
    // Seven lines at a step of 6 run from 42 to 78 and leave y at 84 for the reduced code. The
    // later steps put the process at 94, the justification at 103, the identifier at 143, the date
    // at 157 and the signature line at 187, inside the band's 215.
    double y = 42;
    for (const auto& l : linhas) {
        detail.text(5, y, 30, 5, QString::fromUtf8(l.legenda), sans(9, true));
        detail.field(36, y, 25, 5, QString::fromLatin1(l.codigo), {}, sans(9));
        // The column's name is captured by value because the table of lines is gone when the
        // expression runs.
        detail.expression(
            62, y, w - 62, 5, [this, c = QString::fromLatin1(l.descricao)] { return row().text(c).trimmed(); },
            sans(9));
        y += 6;
    }
    detail.text(5, y, 30, 5, QStringLiteral("Código Reduzido:"), sans(9, true));
    detail.field(36, y, 25, 5, QStringLiteral("SEQUENCIA"), {}, sans(9));
    y += 10;
    detail.text(0, y, 30, 5, QStringLiteral("PROCESSO Nº"), sans(10, true));
    detail.field(31, y, 60, 5, QStringLiteral("PROCESSO"), {}, sans(10));
    y += 9;
    detail.text(0, y, 30, 5, QStringLiteral("Justificativa:"), sans(10, true));
    detail.field(0, y + 6, w, 5, QStringLiteral("JUSTIFICATIVA"), {}, sans(10)).wrapped();
    // The justification's text starts at 109, so this step leaves it 34 to wrap in before the
    // identifier.
    y += 40;
    detail.text(0, y, 70, 5, QStringLiteral("Reserva Orçamentária Identificador"), sans(10, true));
    detail.field(71, y, 30, 5, QStringLiteral("CODIGO"), QStringLiteral("00000"), sans(10));
    y += 14;
    localData = &detail.expression(
        0, y, w, 5, [this] { return linhaLocalData(ctx().NomeMunicipio, row().date(QStringLiteral("DATA"))); },
        sans(10), Qt::AlignRight);
    y += 30;
    detail.line(w / 2 - 45, y, w / 2 + 45, y);
    detail.text(0, y + 1, w, 5, QStringLiteral("SECRETARIA DE PLANEJAMENTO"), sans(10, true), Qt::AlignHCenter);
}

} // namespace tavrin
