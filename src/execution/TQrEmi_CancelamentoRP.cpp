/*
 * Reads cancellations of restos a pagar into memory and lays out the voucher that prints them. The
 * query function copies the rows into a row source that no longer needs the query; the caller
 * hands it to the report with setRows. The report class builds its layout once, in the
 * constructor, and binds the fields to the query's columns by name, so a renamed column has to
 * change in both places.
 */
#include "execution/TQrEmi_CancelamentoRP.h"

#include "core/Contexto.h"
#include "db/Query.h"

namespace tavrin {

using namespace report;

namespace {

// The left joins keep a cancellation whose commitment or creditor is not found, with those columns
// null. The creditor is reached through the commitment, so without the commitment there is no
// creditor either. The coalesce calls matter because null plus a number is null in SQL: one
// missing half would otherwise blank the whole VALOR_RP. The %1 takes the filter chosen by the
// caller.
const QString kSqlGuias = QStringLiteral(R"(
select c.NUMERO_EST, c.NEMP, c.ANO, c.DATA, c.LIQUIDADO, c.VALOR, c.HISTORICO,
       r.DATA DATA_RP, coalesce(r.VALOR_RP_P, 0) + coalesce(r.VALOR_RP_NP, 0) VALOR_RP,
       f.NOME, f.RUA, f.NUMERO, f.BAIRRO, f.CIDADE, f.CPFCNPJ, f.INSCEST, f.INSCMUN
  from TBCANCEL_RESTOS c
  left join TBRESTOSAPG r on r.NEMP = c.NEMP and r.ANO = c.ANO
  left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR
 where %1
 order by c.NEMP, c.ANO, c.NUMERO_EST)");

} // namespace

// The two paths exclude each other: an empty list opens the query once with a filter that is true
// for every row, and the loop below then has nothing to do. With numbers, the same statement is
// reopened for each one, so a number given twice is copied twice and a number without rows adds
// nothing.
std::shared_ptr<RowSource> consultaGuiasCancelamentoRP(db::Database& banco, const QList<int>& numeros)
{
    db::Query q(banco);
    q.setSql(kSqlGuias.arg(numeros.isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("c.NUMERO_EST = :numero")));
    QStringList colunas;
    auto linhas = std::make_shared<MemoryRowSource>();
    auto copiar = [&] {
        // The column names are taken at the first read and kept for the later ones, which run the
        // same statement; they are set before the first row is added.
        if (colunas.isEmpty()) {
            for (const db::Column& c : q.columns())
                colunas << c.name;
            linhas->setColumns(colunas);
        }
        for (const auto& r : q.rows())
            linhas->addRow(r);
        // Closed after each copy so that the next number can be bound and the query opened again.
        q.close();
    };
    if (numeros.isEmpty()) {
        q.open();
        copiar();
    }
    // One read per number keeps the order the list had on screen.
    for (int n : numeros) {
        q.bind(QStringLiteral("numero"), n);
        q.open();
        copiar();
    }
    return linhas;
}

TQrEmi_CancelamentoRP::TQrEmi_CancelamentoRP() : FramedReport(HeaderVariant::TitleOnly)
{
    documentName = QStringLiteral("TQrEmi_CancelamentoRP");
    frame.dados.tituloRelatorio = QStringLiteral("CANCELAMENTO DE RESTOS A PAGAR");
    montarCorpo();
}

// Places everything from a running y, the top of the current block, with the rest given as offsets
// from it. The blocks start at 2, 13, 44, 65 and 97, so a block that grows needs a larger step
// after it. Widths taken from w leave a margin of 2 inside the frame: VALOR starts at 160 and is w
// - 162 wide, ending at w - 2.
void TQrEmi_CancelamentoRP::montarCorpo()
{
    const double w = page.contentWidth();
    const Font rot = sans(8, true);
    const Font val = sans(8);
    detail.height = 150;
    double y = 2;
    detail.frame(0, y, w, 8);
    detail.text(2, y + 2, 32, 4, QStringLiteral("Cód. Cancelamento:"), rot);
    detail.field(34, y + 2, 20, 4, QStringLiteral("NUMERO_EST"), QStringLiteral("000000"), val);
    detail.text(62, y + 2, 38, 4, QStringLiteral("Data do Cancelamento:"), rot);
    detail.field(100, y + 2, 22, 4, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), val);
    detail.text(126, y + 2, 34, 4, QStringLiteral("Valor Cancelado R$:"), rot);
    detail.field(160, y + 2, w - 162, 4, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"), val, Qt::AlignRight);

    y += 11;
    detail.text(0, y, w, 5, QStringLiteral("Credor do Empenho de Restos a Pagar"), sans(9, true));
    detail.frame(0, y + 5, w, 22);
    // Adds a label and, right after it, the field that shows a column. A null column adds the
    // label alone.
    auto par = [&](double x, double yy, double wr, const char* rotulo, const char* coluna, double wv) {
        detail.text(x, yy, wr, 4, QString::fromUtf8(rotulo), rot);
        if (coluna)
            detail.field(x + wr, yy, wv, 4, QString::fromLatin1(coluna), {}, val);
    };
    par(2, y + 7, 20, "A Favor de", "NOME", w - 24);
    par(2, y + 12, 20, "Endereço", "RUA", 90);
    par(115, y + 12, 16, "Número", "NUMERO", 20);
    par(2, y + 17, 20, "Bairro", "BAIRRO", 60);
    par(85, y + 17, 16, "Cidade", "CIDADE", 60);
    // The creditor registry keeps no state column: the label stands alone.
    par(165, y + 17, 8, "UF", nullptr, 0);
    par(2, y + 22, 20, "CPF/CNPJ", "CPFCNPJ", 40);
    par(65, y + 22, 32, "Inscrição Estadual", "INSCEST", 28);
    par(127, y + 22, 34, "Inscrição Municipal ", "INSCMUN", w - 163);

    y += 31;
    detail.text(0, y, w, 5, QStringLiteral("Informações do Empenho"), sans(9, true));
    detail.frame(0, y + 5, w, 12);
    par(2, y + 7, 34, "Número do Empenho:", "NEMP", 20);
    // The mask goes to the element added last, so this line has to follow its par call directly;
    // an element added in between would take the mask instead. The same holds for the other masks
    // below.
    detail.elements().back().mask = QStringLiteral("0000000");
    par(62, y + 7, 10, "Ano:", "ANO", 12);
    par(90, y + 7, 30, "Data do Empenho:", "DATA_RP", 22);
    detail.elements().back().mask = QStringLiteral("dd/MM/yyyy");
    par(2, y + 12, 34, "Despesas Liquidada:", "LIQUIDADO", 10);
    par(90, y + 12, 48, "Valor do Restos a Pagar R$:", "VALOR_RP", 30);
    detail.elements().back().mask = QStringLiteral("#,##0.00");

    y += 21;
    detail.text(0, y, w, 5, QStringLiteral("Motivo da Anulação"), sans(9, true));
    detail.frame(0, y + 5, w, 20);
    detail.field(2, y + 7, w - 4, 4, QStringLiteral("HISTORICO"), {}, val).wrapped();

    y += 32;
    const double meio = w / 2;
    detail.text(0, y, 40, 4, QStringLiteral("Funcionário Emitente:"), rot);
    // The operator's name is given as a function, not as a text fixed while the layout is built.
    emitente = &detail.expression(
        40, y, meio - 42, 4, [] { return ctx().NomeOperador; }, val);
    detail.text(0, y + 6, meio, 4, QStringLiteral("Em:          /         /"), val);
    detail.line(5, y + 22, meio - 5, y + 22);
    detail.text(0, y + 23, meio, 4, QStringLiteral("Funcionário"), val, Qt::AlignHCenter);
    detail.text(meio, y, meio, 4, QStringLiteral("Autorização de Cancelamento"), rot);
    detail.text(meio, y + 6, meio, 4, QStringLiteral("Em:          /             /"), val);
    detail.line(meio + 5, y + 22, w - 5, y + 22);
    detail.text(meio, y + 23, meio, 4, QStringLiteral("Ordenador da Despesa"), val, Qt::AlignHCenter);
    // Replaces the provisional 150 with the height the blocks really took: 97 + 32 = 129.
    detail.height = y + 32;
}

} // namespace tavrin
