/*
 * Prints budget amounts in three value columns plus their total, consolidated by one code column.
 * A common base class builds the page, the optional grouping and the detail; each derived report
 * only supplies its document name, code column, code formatter and kind of grouping. Each detail
 * row is added to a group and a general accumulator, which the footer and summary expressions read
 * by reference at print time, so reportStart has to zero them before the rows.
 */
#include "planning/relatorios/TQr_Rel_LOA_Consolidado.h"

namespace tavrin {

using namespace report;

namespace {

using Col = ColunasLOA;
const auto& kValores = kValoresLOA;

// Formatter for the reports whose codes are printed as stored.
QString mesmo(const QString& c)
{
    return c;
}

// Anything other than "1" or "2", even an empty value, falls under special operations; totalTipo
// follows the same rule so heading and footer agree.
QString tituloTipo(const QString& desc0)
{
    return desc0 == QLatin1String("1")   ? QStringLiteral("Projetos")
           : desc0 == QLatin1String("2") ? QStringLiteral("Atividades")
                                         : QStringLiteral("Operações Especiais");
}

QString totalTipo(const QString& desc0)
{
    return desc0 == QLatin1String("1")   ? QStringLiteral("Total dos Projetos R$")
           : desc0 == QLatin1String("2") ? QStringLiteral("Total das Atividades R$")
                                         : QStringLiteral("Total das Operações Especiais R$");
}

// Takes the first digit of the expense nature. Digits without a case of their own, such as "3",
// are titled as current expense.
QString tituloCategoria(const QString& c)
{
    if (c == QLatin1String("4"))
        return QStringLiteral("DESPESA DE CAPITAL");
    if (c == QLatin1String("7"))
        return QStringLiteral("RESERVA PREVIDÊNCIARIAS DO RPPS");
    if (c == QLatin1String("9"))
        return QStringLiteral("RESERVA DE CONTINGÊNCIA");
    return QStringLiteral("DESPESA CORRENTE");
}

} // namespace

// Sets up the titles, column header and summary of a three-column page. The summary keeps a
// reference to total and reads it when printed, so the caller must pass an array that outlives the
// report's printing, never a temporary.
void paginaTresColunasLOA(FramedReport& r, const std::array<const char*, 3>& colunas,
                          const std::array<Currency, 4>& total)
{
    r.frame.dados.tituloRelatorio = QStringLiteral("Sistema de Planejamento da Lei Orçamentária Anual - LOA");
    r.frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = r.page.contentWidth();
    const Font cab = sans(7, true);

    r.columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    r.columnHeader.height = 10;
    r.columnHeader.frame(0, 0, w, 10);
    r.columnHeader.text(Col::codigo + 1, 5, Col::descricao - 2, 4, QStringLiteral("Código"), cab);
    r.columnHeader.text(Col::descricao, 5, Col::valores - Col::descricao, 4, QStringLiteral("Descrição"), cab);
    r.columnHeader.text(Col::valores, 0.5, 4 * Col::largura, 4, QStringLiteral("V A L O R  R$"), cab, Qt::AlignHCenter);
    // The fourth column has no entry in colunas and takes the fixed caption.
    for (int i = 0; i < 4; ++i)
        r.columnHeader.text(Col::valores + i * Col::largura, 5, Col::largura, 4,
                            i < 3 ? QString::fromLatin1(colunas[size_t(i)]) : QStringLiteral("Total"), cab,
                            Qt::AlignRight);

    r.summary.name = QStringLiteral("SummaryBand1");
    r.summary.height = 6;
    r.summary.line(0, 0.5, w, 0.5);
    r.summary.text(Col::descricao, 1.5, Col::valores - Col::descricao - 1, 4, QStringLiteral("Total  R$"), cab,
                   Qt::AlignRight);
    for (int i = 0; i < 4; ++i)
        r.summary.expression(
            Col::valores + i * Col::largura, 1.5, Col::largura, 4, [&total, i] { return total[size_t(i)].format(); },
            cab, Qt::AlignRight);
}

QString naturezaConsolidado(const QString& ndesp)
{
    const QString c = ndesp.trimmed().leftJustified(10, QLatin1Char('0'), true);
    QStringList partes{c.left(1), c.mid(1, 1), c.mid(2, 2)};
    // Tested from the last pair backwards, so zero pairs before a filled one are kept:
    // "3390000001" gives "3.3.90.00.00.01".
    if (c.mid(8, 2) != QLatin1String("00"))
        partes << c.mid(4, 2) << c.mid(6, 2) << c.mid(8, 2);
    else if (c.mid(6, 2) != QLatin1String("00"))
        partes << c.mid(4, 2) << c.mid(6, 2);
    else if (c.mid(4, 2) != QLatin1String("00"))
        partes << c.mid(4, 2);
    return partes.join(QLatin1Char('.'));
}

TQr_Rel_LOA_Consolidado::TQr_Rel_LOA_Consolidado(const QString& nome, const QString& colunaCodigo,
                                                 std::function<QString(const QString&)> formatarCodigo,
                                                 Agrupamento agrupamento, const QString& semDescricao)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = nome;
    // Passes the member itself, so the summary shows whatever geral_ holds once the rows have
    // printed.
    paginaTresColunasLOA(*this, {"Projeto", "Atividade", "Especial"}, geral_);
    const Font negrito = sans(7, true);

    // The inner lambda refers to the array given by the caller, not to a copy, so t must be a
    // member that lives as long as the bands.
    auto valoresEm = [this](Band& b, double y, const Totais& t, const Font& f) {
        for (int i = 0; i < 4; ++i)
            b.expression(
                Col::valores + i * Col::largura, y, Col::largura, 4, [&t, i] { return t[size_t(i)].format(); }, f,
                Qt::AlignRight);
    };

    if (agrupamento != Agrupamento::Nenhum) {
        // Action types group on the whole DESC0 column, categories on the first character of
        // NDESP, so "3390300000" and "3190110000" fall together and "4490520000" starts another
        // group.
        Group& g = agrupamento == Agrupamento::TipoAcao
                       ? addGroup(QStringLiteral("DESC0"))
                       : addGroup([](const Row& r) { return r[QStringLiteral("NDESP")].asString().left(1); });
        g.header.name = QStringLiteral("QRGroup1");
        g.header.height = 6;
        g.header.expression(
            0, 1, Col::valores, 4.5,
            [this, agrupamento] {
                return agrupamento == Agrupamento::TipoAcao
                           ? tituloTipo(row()[QStringLiteral("DESC0")].asString().trimmed())
                           : tituloCategoria(row()[QStringLiteral("NDESP")].asString().left(1));
            },
            sans(8, true));
        g.footer.name = QStringLiteral("QRBand2");
        g.footer.height = 6;
        g.footer.expression(
            Col::descricao, 1, Col::valores - Col::descricao - 1, 4,
            [this, agrupamento] {
                return agrupamento == Agrupamento::TipoAcao
                           ? totalTipo(row()[QStringLiteral("DESC0")].asString().trimmed())
                           : QStringLiteral("Sub Total  R$");
            },
            negrito, Qt::AlignRight);
        valoresEm(g.footer, 1, grupo_, negrito);
        // Cleared only after the footer has printed: earlier the subtotals would show zero, and
        // without it they would run on into the next group.
        g.footer.afterPrint = [this](Band&) { grupo_ = {}; };
    }

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    detail.expression(
        Col::codigo, 0.3, Col::descricao - 1, 4,
        [this, colunaCodigo, formatarCodigo] { return formatarCodigo(row()[colunaCodigo].asString().trimmed()); },
        sans(7));
    detail.expression(
        Col::descricao, 0.3, Col::valores - Col::descricao - 1, 4,
        [this, semDescricao] {
            // Only a null description is replaced by the fallback text; one that is empty but not
            // null prints blank.
            const db::Value d = row()[QStringLiteral("DESCR")];
            return d.isNull() ? semDescricao : d.asString().trimmed();
        },
        sans(7));
    // An empty value column prints as zero, as the sum beside it counts it.
    for (int i = 0; i < 3; ++i)
        detail.expression(
            Col::valores + i * Col::largura, 0.3, Col::largura, 4,
            [this, i] { return row().currency(QString::fromLatin1(kValores[i])).format(); }, sans(7), Qt::AlignRight);
    detail.expression(
        Col::valores + 3 * Col::largura, 0.3, Col::largura, 4,
        [this] {
            Currency t;
            for (const char* v : kValores)
                t += row().currency(QString::fromLatin1(v));
            return t.format();
        },
        sans(7), Qt::AlignRight);
    // Slots 0 to 2 hold the value columns and slot 3 their running sum: a row with 10, 5 and 0
    // adds 15 to slot 3. Without grouping, grupo_ is filled as well but no band prints it.
    detail.beforePrint = [this](Band&) {
        for (size_t i = 0; i < 3; ++i) {
            const Currency v = row().currency(QString::fromLatin1(kValores[i]));
            grupo_[i] += v;
            geral_[i] += v;
            grupo_[3] += v;
            geral_[3] += v;
        }
    };
}

void TQr_Rel_LOA_Consolidado::reportStart()
{
    grupo_ = {};
    geral_ = {};
}

// Puts a dot after the first two characters and keeps at most four more: "020010" becomes
// "02.0010".
TQr_Rel_LOA_Consolidado_orgao::TQr_Rel_LOA_Consolidado_orgao()
    : TQr_Rel_LOA_Consolidado(
          QStringLiteral("TQr_Rel_LOA_Consolidado_orgao"), QStringLiteral("ORGAO"),
          [](const QString& c) { return c.left(2) + u'.' + c.mid(2, 4); }, Agrupamento::Nenhum)
{}

TQr_Rel_LOA_Consolidado_funcao::TQr_Rel_LOA_Consolidado_funcao()
    : TQr_Rel_LOA_Consolidado(QStringLiteral("TQr_Rel_LOA_Consolidado_funcao"), QStringLiteral("FUNCAO"), mesmo,
                              Agrupamento::Nenhum)
{}

TQr_Rel_LOA_Consolidado_subFuncao::TQr_Rel_LOA_Consolidado_subFuncao()
    : TQr_Rel_LOA_Consolidado(QStringLiteral("TQr_Rel_LOA_Consolidado_subFuncao"), QStringLiteral("SUBFUNCAO"), mesmo,
                              Agrupamento::Nenhum)
{}

TQr_Rel_LOA_Consolidado_Porgrama::TQr_Rel_LOA_Consolidado_Porgrama()
    : TQr_Rel_LOA_Consolidado(QStringLiteral("TQr_Rel_LOA_Consolidado_Porgrama"), QStringLiteral("PROGRAMA"), mesmo,
                              Agrupamento::Nenhum)
{}

// Grouping by action type reads DESC0, so the rows of this report must carry that column besides
// ACAO.
TQr_Rel_LOA_Consolidado_Acao::TQr_Rel_LOA_Consolidado_Acao()
    : TQr_Rel_LOA_Consolidado(QStringLiteral("TQr_Rel_LOA_Consolidado_Acao"), QStringLiteral("ACAO"), mesmo,
                              Agrupamento::TipoAcao)
{}

// Groups by expense category and supplies a text for codes without a description; their amounts
// are still printed and added.
TQr_Rel_LOA_Consolidado_Ndesp::TQr_Rel_LOA_Consolidado_Ndesp()
    : TQr_Rel_LOA_Consolidado(QStringLiteral("TQr_Rel_LOA_Consolidado_Ndesp"), QStringLiteral("NDESP"),
                              naturezaConsolidado, Agrupamento::Categoria,
                              QStringLiteral("Código não cadastrado na tabela de Natureza da Despesa"))
{}

} // namespace tavrin
