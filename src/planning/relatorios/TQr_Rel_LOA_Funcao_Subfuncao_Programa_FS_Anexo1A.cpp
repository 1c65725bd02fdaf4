/*
 * Fills a three-column annex whose rows mix three levels: function, subfunction and programme. The
 * page, header and closing band come from paginaTresColunasLOA, and this class adds the detail
 * line and the sums. The detail hook tells the level from filler dots in the codes, writes code
 * and description to suit, and adds only function rows to total_.
 */
#include "planning/relatorios/TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A.h"

#include "planning/relatorios/TQr_Rel_LOA_Consolidado.h"

namespace tavrin {

using namespace report;

namespace {

using Col = ColunasLOA;

} // namespace

TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A::TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A()
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A");
    // total_ is handed over while still zero and is filled later by the detail hook, so it has to
    // be this member and not a copy.
    paginaTresColunasLOA(*this, {"Fiscal", "Seguridade", "Especial"}, total_);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    linha_[0] = &detail.text(Col::codigo, 0.3, Col::descricao - 1, 4, {}, sans(7));
    linha_[1] = &detail.text(Col::descricao, 0.3, Col::valores - Col::descricao - 1, 4, {}, sans(7));
    for (int i = 0; i < 4; ++i)
        linha_[size_t(2 + i)] =
            &detail.text(Col::valores + i * Col::largura, 0.3, Col::largura, 4, {}, sans(7), Qt::AlignRight);
    // A programme of "...." marks a summed row, and a subfunction of "..." as well makes it a
    // function row. The function test must come first, because its rows also meet the subfunction
    // condition.
    detail.beforePrint = [this](Band&) {
        DestacarLinha(false);
        for (Element* e : linha_)
            e->text.clear();
        const auto t = [this](const char* c) { return row()[QString::fromLatin1(c)].asString().trimmed(); };
        const QString funcao = t("FUNCAO"), subfuncao = t("SUBFUNCAO"), programa = t("PROGRAMA");
        const bool linhaFuncao = subfuncao == QLatin1String("...") && programa == QLatin1String("....");
        const bool linhaSubfuncao = !linhaFuncao && programa == QLatin1String("....");
        std::array<Currency, 3> v;
        for (size_t i = 0; i < 3; ++i) {
            v[i] = row().currency(QString::fromLatin1(kValoresLOA[i]));
            linha_[2 + i]->text = v[i].format();
        }
        if (linhaFuncao) {
            linha_[0]->text = funcao;
            linha_[1]->text = t("DESCR_FUNCAO");
            // The row total is printed on function lines only; the reset above leaves that cell
            // blank on the others.
            linha_[5]->text = (v[0] + v[1] + v[2]).format();
            for (size_t i = 0; i < 3; ++i) {
                total_[i] += v[i];
                total_[3] += v[i];
            }
            DestacarLinha(true);
        } else if (linhaSubfuncao) {
            linha_[0]->text = funcao + u'.' + subfuncao;
            linha_[1]->text = QStringLiteral("   ") + t("DESCR_SUBFUNCAO");
            DestacarLinha(true);
        } else {
            linha_[0]->text = funcao + u'.' + subfuncao + u'.' + programa;
            linha_[1]->text = QStringLiteral("      ") + t("DESCR_PROGRAMA");
        }
    };
}

void TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A::DestacarLinha(bool destacar)
{
    for (Element* e : linha_)
        e->font.bold = destacar;
}

// Clears the sums of an earlier run before the first row is added.
void TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A::reportStart()
{
    total_ = {};
}

} // namespace tavrin
