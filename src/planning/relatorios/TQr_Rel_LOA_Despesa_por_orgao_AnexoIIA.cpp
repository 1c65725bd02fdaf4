/*
 * Prints the expense of each organ as a tree of nature codes, where the level of a code decides
 * its text, indent, amount column and weight. nivelNaturezaLOA works out that level from the
 * trailing zeros alone, and the detail hook applies it to the cells. Category lines feed
 * somaOrgao_, shown and cleared by the group footer, and somaGeral_, shown by the summary.
 * reportStart must load naturezas_ before the first row, because a code not found there is
 * skipped.
 */
#include "planning/relatorios/TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA.h"

#include <array>

namespace tavrin {

using namespace report;

namespace {

struct ColDespesaOrgao {
    static constexpr double codigo = 0, descricao = 24, elemento = 118, natureza = 142, categoria = 166, largura = 24;
};

// An empty string also counts as all zeros; the callers below pass non-empty tails of a
// ten-character code.
bool zeros(const QString& s)
{
    for (QChar c : s)
        if (c != u'0')
            return false;
    return true;
}

} // namespace

// Codes are brought to exactly ten characters, short ones filled with zeros on the right and long
// ones cut, so "33" is read as "3300000000" and gives "3.3". The tests run from the longest run of
// trailing zeros to the shortest, and the first match wins. In a different order a category such
// as "3000000000" could be taken for a deeper level.
NivelNaturezaLOA nivelNaturezaLOA(const QString& ndesp)
{
    const QString n = ndesp.trimmed().leftJustified(10, u'0', true);
    const QString d1 = n.left(1), d2 = n.mid(1, 1), d34 = n.mid(2, 2), d56 = n.mid(4, 2), d78 = n.mid(6, 2),
                  d910 = n.mid(8, 2);
    using C = NivelNaturezaLOA::Coluna;
    // Only this level sets the categoria flag, which makes the line count in the totals. An empty
    // code, padded to ten zeros, also ends here, as "0".
    if (zeros(n.mid(1)))
        return {d1, 0, C::Categoria, true, true};
    if (zeros(n.mid(2)) && d2 != QLatin1String("0"))
        return {d1 + u'.' + d2, 3, C::Natureza, true, false};
    const QString modalidade = d1 + u'.' + d2 + u'.' + d34;
    if (zeros(n.mid(4)) && d34 != QLatin1String("00"))
        return {modalidade, 6, C::Elemento, true, false};
    if (zeros(n.mid(6)) && d56 != QLatin1String("00"))
        return {modalidade + u'.' + d56, 9, C::Elemento, false, false};
    // "3390300100" ends in 00 but has 01 before it, so it gives "3.3.90.30.01"; "3390300102" falls
    // through to the last return, with all six parts and an indent of 15.
    if (d910 == QLatin1String("00") && d78 != QLatin1String("00"))
        return {modalidade + u'.' + d56 + u'.' + d78, 12, C::Elemento, false, false};
    return {modalidade + u'.' + d56 + u'.' + d78 + u'.' + d910, 15, C::Elemento, false, false};
}

TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA::TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA(db::Database& banco, bool assinaturas)
    : AnexoOrcamentoLOA(banco, QStringLiteral("TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA"), assinaturas)
{
    const double w = page.contentWidth();
    const Font cab = sans(7, true);

    // The captions go in the organ's group header instead of the column header, so they are
    // printed with each organ.
    Group& orgao = grupoOrgao();
    orgao.header.text(ColDespesaOrgao::codigo + 1, 17, ColDespesaOrgao::descricao - 2, 4, QStringLiteral("Código"),
                      cab);
    orgao.header.text(ColDespesaOrgao::descricao, 17, ColDespesaOrgao::elemento - ColDespesaOrgao::descricao, 4,
                      QStringLiteral("Descrição"), cab);
    orgao.header.text(ColDespesaOrgao::elemento, 12.5, 3 * ColDespesaOrgao::largura, 4, QStringLiteral("V A L O R  R$"),
                      cab, Qt::AlignHCenter);
    orgao.header.text(ColDespesaOrgao::elemento, 15.5, ColDespesaOrgao::largura, 3, QStringLiteral("Modalidade e/ou"),
                      cab, Qt::AlignRight);
    orgao.header.text(ColDespesaOrgao::elemento, 18.5, ColDespesaOrgao::largura, 3, QStringLiteral("Elemento"), cab,
                      Qt::AlignRight);
    orgao.header.text(ColDespesaOrgao::natureza, 17, ColDespesaOrgao::largura, 4, QStringLiteral("Natureza"), cab,
                      Qt::AlignRight);
    orgao.header.text(ColDespesaOrgao::categoria, 17, ColDespesaOrgao::largura, 4, QStringLiteral(" Categ.  Econ."),
                      cab, Qt::AlignRight);
    orgao.footer.name = QStringLiteral("QRBand1");
    orgao.footer.height = 7;
    orgao.footer.line(0, 0.5, w, 0.5);
    orgao.footer.text(ColDespesaOrgao::descricao, 1.5, ColDespesaOrgao::categoria - ColDespesaOrgao::descricao - 1, 4,
                      QStringLiteral("Total do Órgão   R$"), cab, Qt::AlignRight);
    orgao.footer.expression(
        ColDespesaOrgao::categoria, 1.5, ColDespesaOrgao::largura, 4,
        [this] { return somaOrgao_.format(kMoedaTotalLOA); }, cab, Qt::AlignRight);
    // The footer has to print before the sum is cleared; clearing it in beforePrint would show
    // zero, and not clearing it would carry one organ into the next.
    orgao.footer.afterPrint = [this](Band&) { somaOrgao_ = {}; };

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.2;
    Element* codigo = &detail.text(ColDespesaOrgao::codigo, 0.2, ColDespesaOrgao::descricao - 1, 4, {}, sans(7));
    Element* descricao = &detail.text(ColDespesaOrgao::descricao, 0.2,
                                      ColDespesaOrgao::elemento - ColDespesaOrgao::descricao - 1, 4, {}, sans(7));
    std::array<Element*, 3> valores{};
    // These positions follow the order of NivelNaturezaLOA::Coluna, whose value is used below as
    // the index into valores. Reordering either one alone would print amounts under the wrong
    // caption.
    const double xs[3] = {ColDespesaOrgao::elemento, ColDespesaOrgao::natureza, ColDespesaOrgao::categoria};
    for (size_t i = 0; i < 3; ++i)
        valores[i] = &detail.text(xs[i], 0.2, ColDespesaOrgao::largura, 4, {}, sans(7), Qt::AlignRight);
    detail.beforePrint = [this, codigo, descricao, valores](Band&) {
        codigo->text.clear();
        descricao->text.clear();
        for (Element* e : valores)
            e->text.clear();
        for (Element* e : {codigo, descricao, valores[0], valores[1], valores[2]})
            e->font.bold = false;
        const QString ndesp = row().text(QStringLiteral("NDESP")).trimmed();
        const auto d = naturezas_.constFind(ndesp);
        // A nature the registry lacks is a blank line that counts nothing.
        if (d == naturezas_.cend())
            return;
        const NivelNaturezaLOA n = nivelNaturezaLOA(ndesp);
        const Currency v = row().currency(QStringLiteral("VALOR01"));
        codigo->text = n.codigo;
        descricao->text = QString(n.recuo, u' ') + *d;
        valores[size_t(n.coluna)]->text = v.format(kMoedaTotalLOA);
        for (Element* e : {codigo, descricao, valores[0], valores[1], valores[2]})
            e->font.bold = n.negrito;
        // The deeper lines are parts of their category. With "3000000000" at 100 and "3300000000"
        // at 60, the organ's total grows by 100 and not by 160. An organ without a category row
        // therefore prints its amounts but totals zero.
        if (n.categoria) {
            somaOrgao_ += v;
            somaGeral_ += v;
        }
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.forceNewPage = true;
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(ColDespesaOrgao::descricao, 1.5, ColDespesaOrgao::categoria - ColDespesaOrgao::descricao - 1, 4,
                 QStringLiteral("Total Geral   R$"), cab, Qt::AlignRight);
    summary.expression(
        ColDespesaOrgao::categoria, 1.5, ColDespesaOrgao::largura, 4,
        [this] { return somaGeral_.format(kMoedaTotalLOA); }, cab, Qt::AlignRight);
    assinaturasEm(summary, 10);
}

// somaOrgao_ is cleared here too, since a run that ended before a footer printed would leave its
// part sum for the next one.
void TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA::reportStart()
{
    somaOrgao_ = {};
    somaGeral_ = {};
    naturezas_ = descricoesRegistroLOA(banco_, RegistroLOA::Natureza);
    lerOrgaos();
}

} // namespace tavrin
