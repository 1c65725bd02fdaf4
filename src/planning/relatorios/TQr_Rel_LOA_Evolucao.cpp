/*
 * Prints five yearly amounts per group of revenue or expense and a total under each column. The
 * base class holds the whole layout; the two derived classes only pass a name, a first caption,
 * the codes that stay flush left and an indent. The constructor leaves the year captions empty,
 * and reportStart fills them from the LOA year in the context and clears total_. The detail hook
 * then adds each row for the summary to show.
 */
#include "planning/relatorios/TQr_Rel_LOA_Evolucao.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

namespace {

struct ColEvolucao {
    static constexpr double rotulo = 0, valores = 88, largura = 20;
};
// The position in this list ties together the detail column, the year caption in anos and the slot
// in total_, from the oldest year on the left to the proposal on the right.
const char* const kColunas[5] = {"VL_ANO03", "VL_ANO02", "VL_ANO01", "VL_LEI", "VL_PROPOSTA"};

} // namespace

TQr_Rel_LOA_Evolucao::TQr_Rel_LOA_Evolucao(const QString& nome, const QString& tituloPrimeiraColuna,
                                           QStringList categorias, int recuo)
    : FramedReport(HeaderVariant::Subtitle), categorias_(std::move(categorias)), recuo_(recuo)
{
    documentName = nome;
    frame.dados.tituloRelatorio = QStringLiteral("SISTEMA DE PLANEJAMENTO DA LEI ORÇAMENTÁRIA ANUAL - LOA");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    const Font cab = sans(7, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 11;
    columnHeader.frame(0, 0, w, 11);
    columnHeader.text(1, 4, ColEvolucao::valores - 2, 4, tituloPrimeiraColuna, cab);
    columnHeader.text(ColEvolucao::valores, 0.5, 3 * ColEvolucao::largura, 4, QStringLiteral("E V O L U Ç Ã O"), cab,
                      Qt::AlignHCenter);
    columnHeader.text(ColEvolucao::valores + 3 * ColEvolucao::largura, 0.5, 2 * ColEvolucao::largura, 4,
                      QStringLiteral("E S T I M A T I V A"), cab, Qt::AlignHCenter);
    // The elements are kept because the year is read only when the report starts.
    for (int i = 0; i < 5; ++i)
        anos[size_t(i)] = &columnHeader.text(ColEvolucao::valores + i * ColEvolucao::largura, 6, ColEvolucao::largura,
                                             4, {}, cab, Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    // The group is the first two characters of CODIGO. With an indent of 3, "10" prints flush left
    // as "10-" and its description, while "11" gets three blanks before it. The fixed-width font
    // keeps each blank as wide as a digit, so the indent lines up with the codes.
    detail.expression(
        ColEvolucao::rotulo, 0.3, ColEvolucao::valores - 1, 4,
        [this] {
            const QString grupo = row()[QStringLiteral("CODIGO")].asString().left(2);
            const QString rotulo = grupo + QLatin1Char('-') + row()[QStringLiteral("DESCR")].asString().trimmed();
            return categorias_.contains(grupo) ? rotulo : QString(recuo_, QLatin1Char(' ')) + rotulo;
        },
        mono(7));
    for (int i = 0; i < 5; ++i)
        detail.field(ColEvolucao::valores + i * ColEvolucao::largura, 0.3, ColEvolucao::largura, 4,
                     QString::fromLatin1(kColunas[i]), QStringLiteral("#,##0.00"), sans(7), Qt::AlignRight);
    detail.beforePrint = [this](Band&) {
        // Every printed row is added, the flush-left category rows included.
        for (size_t i = 0; i < 5; ++i)
            total_[i] += row().currency(QString::fromLatin1(kColunas[i]));
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(0, 0.5, w, 0.5);
    summary.text(0, 1.5, ColEvolucao::valores - 1, 4, QStringLiteral("Total  R$"), sans(7, true), Qt::AlignRight);
    for (int i = 0; i < 5; ++i)
        summary.expression(
            ColEvolucao::valores + i * ColEvolucao::largura, 1.5, ColEvolucao::largura, 4,
            [this, i] { return total_[size_t(i)].format(); }, sans(7, true), Qt::AlignRight);
}

// For an AnoLOA of 2024 the captions run from 2020 to 2024: the three past years are 2020 to 2022,
// the current law 2023 and the proposal 2024.
void TQr_Rel_LOA_Evolucao::reportStart()
{
    total_ = {};
    const int ano = ctx().AnoLOA.toInt();
    for (int i = 0; i < 5; ++i)
        anos[size_t(i)]->text = QString::number(ano - 4 + i).rightJustified(4, QLatin1Char('0'));
}

// Groups 10 and 20 are the flush-left categories here; any other code is indented.
TQr_Rel_LOA_Evolucao_receita::TQr_Rel_LOA_Evolucao_receita()
    : TQr_Rel_LOA_Evolucao(QStringLiteral("TQr_Rel_LOA_Evolucao_receita"), QStringLiteral("Receita Orçamentária"),
                           {QStringLiteral("10"), QStringLiteral("20")}, 3)
{}

TQr_Rel_LOA_Evolucao_Despesa::TQr_Rel_LOA_Evolucao_Despesa()
    : TQr_Rel_LOA_Evolucao(QStringLiteral("TQr_Rel_LOA_Evolucao_Despesa"), QStringLiteral("Descrição"),
                           {QStringLiteral("30"), QStringLiteral("40")}, 2)
{}

} // namespace tavrin
