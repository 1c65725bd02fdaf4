/*
 * Builds the asset and liability print on the shared BalancoPorGrupos layout, with caption pairs
 * for three group codes. The summary band then closes the report in three lines: the plain sums of
 * both sides, the difference placed on the smaller side, and the grand totals. All of them are
 * worked out from the inherited esquerda_ and direita_ when the summary is evaluated, not in the
 * constructor.
 */
#include "statements/lei4320/TQr_Rel_Balanco_Patrimonial_ANEXO14.h"

#include "statements/lei4320/TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS.h"

namespace tavrin {

using namespace report;

namespace {

BalancoPorGrupos::Legendas legendasAnexo14()
{
    BalancoPorGrupos::Legendas l;
    l.esquerda = QStringLiteral("A T I V O ");
    l.direita = QStringLiteral("P A S S I V O");
    l.grupos.insert(QStringLiteral("0001"), {QStringLiteral("ATIVO FINANCEIRO"), QStringLiteral("PASSIVO FINANCEIRO")});
    l.grupos.insert(QStringLiteral("0002"), {QStringLiteral("ATIVO PERMANENTE"), QStringLiteral("PASSIVO PERMANENTE")});
    l.grupos.insert(QStringLiteral("0003"), {QStringLiteral("ATIVO COMPENSADO"), QStringLiteral("PASSIVO COMPENSADO")});
    return l;
}

} // namespace

TQr_Rel_Balanco_Patrimonial_ANEXO14::TQr_Rel_Balanco_Patrimonial_ANEXO14() : BalancoPorGrupos(legendasAnexo14())
{
    documentName = QStringLiteral("TQr_Rel_Balanco_Patrimonial_ANEXO14");
    frame.dados.tituloRelatorio = kTituloAnexo14;
    const Font fb = sans(8, true);
    summary.line(0, 0.5, page.contentWidth(), 0.5);
    // The smaller side is completed by the difference so both totals match.
    const auto descoberto = [this] { return direita_ > esquerda_ ? direita_ - esquerda_ : Currency(); };
    const auto liquido = [this] { return esquerda_ > direita_ ? esquerda_ - direita_ : Currency(); };
    // With assets of 500 and liabilities of 420, descoberto gives zero and liquido 80, so both
    // grand totals come to 500. With equal sides both differences are zero. Each entry lists the
    // captions, then the element names, then the two functions, always left before right.
    const struct {
        const char *esquerda, *direita, *nomeEsquerda, *nomeDireita;
        std::function<Currency()> valorEsquerda, valorDireita;
    } linhas[3] = {
        {"Soma", "Soma", "TVALOR08", "TVALOR11", [this] { return esquerda_; }, [this] { return direita_; }},
        {"Passivo a Descoberto", "Ativo Real Líquido", "TVALOR12", "TVALOR14", descoberto, liquido},
        {"Total Geral       ==>", "Total Geral       ==>", "TVALOR13", "TVALOR15",
         [this, descoberto] { return esquerda_ + descoberto(); }, [this, liquido] { return direita_ + liquido(); }},
    };
    for (int i = 0; i < 3; ++i) {
        const double y = 1.5 + i * 4.5;
        summary.text(Col::titulo + 1, y, 60, 4, QString::fromUtf8(linhas[i].esquerda), fb);
        summary.text(Col::direita, y, 60, 4, QString::fromUtf8(linhas[i].direita), fb);
        // Takes copies because linhas ends with the constructor, while the expressions are
        // evaluated later.
        const auto ve = linhas[i].valorEsquerda;
        const auto vd = linhas[i].valorDireita;
        // The element names come from the table and do not run in line order: the left side has
        // TVALOR08, 12 and 13, the right 11, 14 and 15.
        summary
            .expression(
                Col::valor2, y, Col::largura, 4, [ve] { return mascaraTotalBalanco(ve()); }, fb, Qt::AlignRight)
            .named(QString::fromLatin1(linhas[i].nomeEsquerda));
        summary
            .expression(
                Col::valor5, y, Col::largura, 4, [vd] { return mascaraTotalBalanco(vd()); }, fb, Qt::AlignRight)
            .named(QString::fromLatin1(linhas[i].nomeDireita));
    }
    frame.addSignatureBlock(summary, 16);
}

} // namespace tavrin
