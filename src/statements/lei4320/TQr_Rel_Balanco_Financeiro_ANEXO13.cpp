/*
 * Builds a two-sided balance print on top of the shared BalancoPorGrupos layout. A helper hands
 * the base class the side headings and a caption pair for each of four group codes, and the
 * constructor then adds the closing "Total" line and the signatures to the summary band. The
 * totals are the inherited sums esquerda_ and direita_, printed as they stand, with no balancing
 * line between them.
 */
#include "statements/lei4320/TQr_Rel_Balanco_Financeiro_ANEXO13.h"

#include "statements/lei4320/TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS.h"

namespace tavrin {

using namespace report;

namespace {

BalancoPorGrupos::Legendas legendasAnexo13()
{
    BalancoPorGrupos::Legendas l;
    l.esquerda = QStringLiteral("R   E   C   E    I   T   A  ");
    l.direita = QStringLiteral("D   E   S   P   E   S   A");
    // Each pair gives the receipts caption first and the payments caption second, in the same
    // order as the side headings above.
    l.grupos.insert(QStringLiteral("0001"),
                    {QStringLiteral("RECEITAS ORÇAMENTÁRIAS"), QStringLiteral("DESPESAS ORÇAMENTÁRIAS")});
    l.grupos.insert(QStringLiteral("0002"),
                    {QStringLiteral("RECEITAS EXTRAORÇAMENTÁRIAS"), QStringLiteral("DESPESAS EXTRAORÇAMENTÁRIAS")});
    l.grupos.insert(QStringLiteral("0003"),
                    {QStringLiteral("TRANSFERÊNCIA FINANCEIRA"), QStringLiteral("TRANSFERÊNCIA FINANCEIRA")});
    l.grupos.insert(QStringLiteral("0004"),
                    {QStringLiteral("SALDO DO EXERCÍCIO ANTERIOR"), QStringLiteral("SALDO DO EXERCÍCIO SEGUINTE")});
    return l;
}

} // namespace

TQr_Rel_Balanco_Financeiro_ANEXO13::TQr_Rel_Balanco_Financeiro_ANEXO13() : BalancoPorGrupos(legendasAnexo13())
{
    documentName = QStringLiteral("TQr_Rel_Balanco_Financeiro_ANEXO13");
    frame.dados.tituloRelatorio = kTituloAnexo13RPPS;
    const Font fb = sans(8, true);
    summary.line(0, 0.5, page.contentWidth(), 0.5);
    summary.text(Col::titulo + 1, 1.5, 40, 4, QStringLiteral("Total"), fb);
    summary.text(Col::direita, 1.5, 40, 4, QStringLiteral("Total"), fb);
    // Captures this instead of the sum, because no row has been added yet while the constructor
    // runs.
    summary
        .expression(
            Col::valor2, 1.5, Col::largura, 4, [this] { return mascaraTotalBalanco(esquerda_); }, fb, Qt::AlignRight)
        .named(QStringLiteral("TVALOR08"));
    summary
        .expression(
            Col::valor5, 1.5, Col::largura, 4, [this] { return mascaraTotalBalanco(direita_); }, fb, Qt::AlignRight)
        .named(QStringLiteral("TVALOR11"));
    frame.addSignatureBlock(summary, 8);
}

} // namespace tavrin
