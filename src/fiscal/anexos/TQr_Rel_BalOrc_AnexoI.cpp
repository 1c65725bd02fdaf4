/*
 * Prints the two halves of the budget balance, revenue in portrait and expense in landscape, from
 * rows of TBREL_CONTABIL. Each constructor draws its column header, sets up one detail band and
 * ends in fechamento. The band's beforePrint decides for each row whether a rule goes above it and
 * whether it is highlighted; tipoAnterior_ carries the last TIPO from row to row, and reportStart
 * resets it so that a new print does not begin with the state the last one left.
 */
#include "fiscal/anexos/TQr_Rel_BalOrc_AnexoI.h"

#include "fiscal/anexos/CabecalhoRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

const QString kReferenciaAnexoI =
    QStringLiteral("RREO - ANEXO I ( LRF, Art. 52, Inciso I, alíneas \"a\" e \"b\" do inciso II e § 1º)");

// The frame of either half: a note found for the month replaces the empty start.
DescricaoMoldura molduraAnexoI(const char* nota)
{
    return molduraAnexoOrcamentario(kLinhaRREOMinuscula, kReferenciaAnexoI, QString::fromLatin1(nota), {},
                                    NotaEncontrada::Substitui);
}

// The closing block: the system line, the fixed lines of the half, the
// note; the signatures follow in the child band, below the note however
// long it grows.
void fechamento(LayoutFiscal& r, const QString& fixo)
{
    const double largura = r.page.contentWidth();
    Band& s = r.summary;
    s.name = QStringLiteral("QRBand1");
    s.line(0, 0, largura, 0);
    double y = r.moldura.colocarLinhaSistema(s, 1);
    // Only the revenue half passes a fixed text. For the expense half it is empty and the note
    // moves up into its place.
    if (!fixo.isEmpty()) {
        s.text(0, y, largura, 7, fixo, sans(6)).wrapped().named(QStringLiteral("QRLabelDeficit"));
        y += 7.5;
    }
    // The height comes from where the note ends, so this must follow everything placed above it.
    s.height = r.moldura.colocarNota(s, y);
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    r.frame.addSignatureBlock(c, 3);
}

// The rows are limited to one report and one operator. TIPO is not a sort key, yet the layouts
// draw a rule wherever it differs between neighbouring rows, so another order here would move the
// rules.
std::shared_ptr<MemoryRowSource> consulta(db::Database& banco, int relatorio, const QString& cpf)
{
    return queryRows(
        banco,
        QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador "
                       "order by SIT, FONTE, SUBFUNCAO, REFERENCIA2"),
        {{"relatorio", relatorio}, {"operador", cpf}});
}

// Counts from 0, unlike the field names: 0 gives "VALOR01" and 7 gives "VALOR08".
QString colunaAnexoI(int i)
{
    return QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// An empty or non-numeric TIPO becomes 0, because toInt returns 0 when it cannot convert.
int tipoDaLinha(const Row& r)
{
    return r[QStringLiteral("TIPO")].asString().trimmed().toInt();
}

// A heading of one to four lines centred over a column.
void titulo(Band& h, double x, double y, double w, const QStringList& linhas, const Font& f)
{
    for (int i = 0; i < linhas.size(); ++i)
        h.text(x, y + 3 * i, w, 3, linhas[i], f, Qt::AlignHCenter);
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaAnexoIReceita(db::Database& banco, const QString& cpf)
{
    return consulta(banco, kRelatorioAnexoIReceita, cpf);
}

std::shared_ptr<MemoryRowSource> consultaAnexoIDespesa(db::Database& banco, const QString& cpf)
{
    return consulta(banco, kRelatorioAnexoIDespesa, cpf);
}

// The description and seven columns of 18 mm need 188 mm of content width. All seven values, the
// percentages and the balance included, are read from the row; nothing is calculated here.
TQr_Rel_BalOrc_Receita_AnexoI::TQr_Rel_BalOrc_Receita_AnexoI(db::Database& banco)
    : LayoutFiscal(banco, kTituloAnexoIReceita, molduraAnexoI("AI_REC"), PageSetup::a4Portrait())
{
    documentName = QStringLiteral("TQr_Rel_BalOrc_Receita_AnexoI");
    const double largura = page.contentWidth();
    constexpr double descricao = 62, col = 18;

    Band& h = columnHeader;
    const double y = 0;
    h.height = y + 14;
    h.frame(0, y, largura, 14);
    const Font cab = sans(5.5, true);
    h.text(1, y + 5, descricao - 2, 4, QStringLiteral("RECEITAS"), sans(6.5, true), Qt::AlignHCenter);
    titulo(h, descricao, y + 4, col, {QStringLiteral("PREVISÃO"), QStringLiteral("INICIAL")}, cab);
    titulo(h, descricao + col, y + 3, col,
           {QStringLiteral("PREVISÃO"), QStringLiteral("ATUALIZADA"), QStringLiteral("(a)")}, cab);
    h.text(descricao + 2 * col, y + 1, 4 * col, 3, QStringLiteral("RECEITAS RAELIZADAS"), cab, Qt::AlignHCenter);
    h.line(descricao + 2 * col, y + 4.5, descricao + 6 * col, y + 4.5);
    const QStringList realizadas[] = {{QStringLiteral("NO BIMESTRE"), QStringLiteral("(b)")},
                                      {QStringLiteral("%"), QStringLiteral("(b/a)")},
                                      {QStringLiteral("ATÉ O BIMEST."), QStringLiteral("(c)")},
                                      {QStringLiteral("%"), QStringLiteral("(c/a)")}};
    // The four headings sit in columns 2 to 5, below the line that separates them from their
    // common caption.
    for (int i = 0; i < 4; ++i)
        titulo(h, descricao + (2 + i) * col, y + 6.5, col, realizadas[i], cab);
    titulo(h, descricao + 6 * col, y + 4, col, {QStringLiteral("SALDO"), QStringLiteral("(a-c)")}, cab);
    for (int i = 0; i < 7; ++i)
        h.line(descricao + i * col, y, descricao + i * col, y + 14);
    // Each page starts its rules from its first line: the page header keeps
    // the TIPO of the row about to print.
    pageHeader.beforePrint = [this](Band&) { tipoAnterior_ = tipoDaLinha(row()); };

    Band& d = detail;
    d.height = 4;
    Element* regua = &d.line(0, 0, largura, 0, 0.1);
    std::vector<Element*> textos{&d.field(1, 0.4, descricao - 2, 3.4, QStringLiteral("DESC1"), {}, sans(5.5))};
    for (int i = 0; i < 7; ++i)
        textos.push_back(&d.field(descricao + i * col, 0.4, col - 0.8, 3.4, colunaAnexoI(i), report::kMascaraMoeda,
                                  sans(5.5), Qt::AlignRight));
    // The same band and rule are used for every row, so both visibility and background are set
    // each time; otherwise a highlight would stay on the rows after it. With TIPO 1, 1, 2 on one
    // page, only the third row gets a rule.
    d.beforePrint = [this, regua](Band& band) {
        const int tipo = tipoDaLinha(row());
        regua->visible = tipo != tipoAnterior_;
        tipoAnterior_ = tipo;
        const bool destaque = row()[QStringLiteral("REFERENCIA1")].asString().trimmed() == u"VII";
        band.background = destaque ? corDestaqueRREO() : QColor(Qt::white);
    };

    fechamento(*this, kRodapeDeficitAnexoI);
}

void TQr_Rel_BalOrc_Receita_AnexoI::reportStart()
{
    tipoAnterior_ = 0;
}

// Ten columns print from eight stored values, since the two balances are worked out at print time.
// The description and the columns of 19 mm need 258 mm of content width.
TQr_Rel_BalOrc_Despesa_AnexoI::TQr_Rel_BalOrc_Despesa_AnexoI(db::Database& banco)
    : LayoutFiscal(banco, kTituloAnexoIDespesa, molduraAnexoI("AI_DESP"), PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Rel_BalOrc_Despesa_AnexoI");
    const double largura = page.contentWidth();
    constexpr double descricao = 68, col = 19;
    // Field of each column, or -1 and -2 for the balances of committed and liquidated.
    constexpr int campos[] = {0, 1, 2, 3, -1, 4, 5, -2, 6, 7};

    Band& h = columnHeader;
    const double y = 0;
    h.height = y + 15;
    h.frame(0, y, largura, 15);
    const Font cab = sans(5.5, true);
    h.text(1, y + 5.5, descricao - 2, 4, QStringLiteral("DESPESAS"), sans(6.5, true), Qt::AlignHCenter);
    const QStringList titulos[] = {
        {QStringLiteral("DOTAÇÃO"), QStringLiteral("INICIAL"), QStringLiteral("(d)")},
        {QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA"), QStringLiteral("(e)")},
        {QStringLiteral("No"), QStringLiteral("Bimestre")},
        {QStringLiteral("Até o"), QStringLiteral("Bimestre"), QStringLiteral("(f)")},
        {QStringLiteral("SALDO"), QStringLiteral("(g=e-f)")},
        {QStringLiteral("No"), QStringLiteral("Bimestre")},
        {QStringLiteral("Até o"), QStringLiteral("Bimestre"), QStringLiteral("(h)")},
        {QStringLiteral("SALDO"), QStringLiteral("(i=e-h)")},
        {QStringLiteral("DESPESAS"), QStringLiteral("PAGAS ATÉ"), QStringLiteral("O BIMESTRE"), QStringLiteral("(j)")},
        {QStringLiteral("INSCRITOS EM"), QStringLiteral("R.P. NÃO"), QStringLiteral("PROCESSADOS"),
         QStringLiteral("(k)")},
    };
    // Columns 2 to 7 belong to the committed and liquidated groups, so their headings start lower,
    // under the group caption.
    for (int i = 0; i < 10; ++i) {
        const bool agrupada = (i >= 2 && i <= 7);
        titulo(h, descricao + i * col, agrupada ? y + 6 : y + 2.5, col, titulos[i], cab);
    }
    h.text(descricao + 2 * col, y + 1, 3 * col, 3, QStringLiteral("DESPESAS EMPENHADAS"), cab, Qt::AlignHCenter);
    h.text(descricao + 5 * col, y + 1, 3 * col, 3, QStringLiteral("DESPESAS LIQUIDADAS"), cab, Qt::AlignHCenter);
    h.line(descricao + 2 * col, y + 4.5, descricao + 8 * col, y + 4.5);
    // The lines at columns 3, 4, 6 and 7 start below the group captions so as not to cut through
    // them; the others run the full height.
    for (int i = 0; i < 10; ++i)
        h.line(descricao + i * col, i >= 3 && i <= 7 && i != 5 ? y + 4.5 : y, descricao + i * col, y + 15);

    Band& d = detail;
    d.height = 4;
    Element* regua = &d.line(0, 0, largura, 0, 0.1);
    d.field(1, 0.4, descricao - 2, 3.4, QStringLiteral("DESC1"), {}, sans(5.5));
    for (int i = 0; i < 10; ++i) {
        const double x = descricao + i * col;
        if (campos[i] >= 0) {
            d.field(x, 0.4, col - 0.8, 3.4, colunaAnexoI(campos[i]), report::kMascaraMoeda, sans(5.5), Qt::AlignRight);
            continue;
        }
        // Both balances start from the updated budget in VALOR02. The first subtracts VALOR04 and
        // the second VALOR06: with 1000 budgeted, 600 committed and 450 liquidated they print 400
        // and 550.
        const QString subtraendo = colunaAnexoI(campos[i] == -1 ? 3 : 5);
        // The expression reads row() when it runs, so it follows the row being printed. subtraendo
        // is captured by value because the loop variable is gone by then.
        d.expression(
            x, 0.4, col - 0.8, 3.4,
            [this, subtraendo]() -> QString {
                // Row XIII leaves both balance columns blank, while its stored values still print
                // through the ordinary fields.
                if (row()[QStringLiteral("REFERENCIA1")].asString().trimmed() == u"XIII")
                    return {};
                return (row().currency(colunaAnexoI(1)) - row().currency(subtraendo)).format(report::kMascaraMoeda);
            },
            sans(5.5), Qt::AlignRight);
    }
    // This half has no page header hook, so the last TIPO carries over a page break: a page's
    // first row gets a rule if its TIPO differs from the last row of the page before.
    d.beforePrint = [this, regua](Band& band) {
        const int tipo = tipoDaLinha(row());
        regua->visible = tipo != tipoAnterior_;
        if (regua->visible)
            tipoAnterior_ = tipo;
        const bool destaque = row()[QStringLiteral("REFERENCIA1")].asString().trimmed() == u"XIV";
        band.background = destaque ? corDestaqueRREO() : QColor(Qt::white);
    };

    fechamento(*this, {});
}

void TQr_Rel_BalOrc_Despesa_AnexoI::reportStart()
{
    // Starting from 1 means that a first row of TIPO 1 prints without a rule above it.
    tipoAnterior_ = 1;
}

} // namespace tavrin
