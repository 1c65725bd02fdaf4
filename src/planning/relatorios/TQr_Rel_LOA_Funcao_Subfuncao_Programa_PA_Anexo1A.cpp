/*
 * Prints amounts by function, subfunction and programme under three captions chosen by the derived
 * class, with a total column. Rows of the three levels arrive mixed, and codes made of sixes mark
 * the summed ones. The detail hook recognises the level, looks up the description in the matching
 * table and adds only function rows to total_. reportStart loads the three tables and clears the
 * sums before any row prints, and the summary shows the sums above the optional signatures.
 */
#include "planning/relatorios/TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A.h"

namespace tavrin {

using namespace report;

namespace {

struct ColFuncaoPA {
    static constexpr double codigo = 0, descricao = 24, valores = 110, largura = 20;
};

} // namespace

TQr_Rel_LOA_Funcao_Subfuncao_Programa_Anexo1A::TQr_Rel_LOA_Funcao_Subfuncao_Programa_Anexo1A(
    db::Database& banco, const QString& nome, bool assinaturas, const std::array<const char*, 3>& colunas)
    : AnexoOrcamentoLOA(banco, nome, assinaturas)
{
    const double w = page.contentWidth();
    const Font cab = sans(7, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 14;
    columnHeader.frame(0, 0, w, 14);
    columnHeader.text(ColFuncaoPA::codigo + 1, 1, ColFuncaoPA::descricao - 2, 4, QStringLiteral("Função"), cab);
    columnHeader.text(ColFuncaoPA::codigo + 1, 5, ColFuncaoPA::descricao - 2, 4, QStringLiteral("Subfunção"), cab);
    columnHeader.text(ColFuncaoPA::codigo + 1, 9, ColFuncaoPA::descricao - 2, 4, QStringLiteral("Programa"), cab);
    columnHeader.text(ColFuncaoPA::descricao, 5, ColFuncaoPA::valores - ColFuncaoPA::descricao, 4,
                      QStringLiteral("Descrição"), cab);
    columnHeader.text(ColFuncaoPA::valores, 1, 4 * ColFuncaoPA::largura, 4, QStringLiteral("V A L O R E S    R$"), cab,
                      Qt::AlignHCenter);
    // The loop covers the three captions received and then the fixed "Total", so colunas is never
    // read past its third entry.
    for (int i = 0; i < 4; ++i)
        columnHeader.text(ColFuncaoPA::valores + i * ColFuncaoPA::largura, 8, ColFuncaoPA::largura, 4,
                          i < 3 ? QString::fromUtf8(colunas[size_t(i)]) : QStringLiteral("Total"), cab, Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.2;
    std::array<Element*, 6> linha{};
    linha[0] = &detail.text(ColFuncaoPA::codigo, 0.2, ColFuncaoPA::descricao - 1, 4, {}, sans(7));
    linha[1] =
        &detail.text(ColFuncaoPA::descricao, 0.2, ColFuncaoPA::valores - ColFuncaoPA::descricao - 1, 4, {}, sans(7));
    for (size_t i = 0; i < 4; ++i)
        linha[2 + i] = &detail.text(ColFuncaoPA::valores + double(i) * ColFuncaoPA::largura, 0.2, ColFuncaoPA::largura,
                                    4, {}, sans(7), Qt::AlignRight);
    // The six elements are reused for each row, so text and weight are both reset; a programme
    // line after a function line would otherwise print bold. The array of pointers is copied into
    // the hook because linha is local to the constructor.
    detail.beforePrint = [this, linha](Band&) {
        for (Element* e : linha) {
            e->text.clear();
            e->font.bold = false;
        }
        const auto t = [this](const char* c) { return row().text(QString::fromLatin1(c)).trimmed(); };
        const QString funcao = t("FUNCAO"), subfuncao = t("SUBFUNCAO"), programa = t("PROGRAMA");
        // The function "66" holds no line of the form.
        if (funcao == QLatin1String("66"))
            return;
        // The amounts are read after the test for function 66, so such a row leaves a blank line
        // and adds nothing to the totals.
        std::array<Currency, 3> v;
        for (size_t i = 0; i < 3; ++i) {
            v[i] = row().currency(QStringLiteral("VALOR0%1").arg(i + 1));
            linha[2 + i]->text = v[i].format(kMoedaAnexoLOA);
        }
        // "04", "666", "6666" is a function line, printed as "04"; "04", "122", "6666" is a
        // subfunction line, "04.122"; "04", "122", "0001" is a programme line, "04.122.0001". The
        // order of the branches matters, since a function row also has the programme "6666".
        if (subfuncao == QLatin1String("666") && programa == QLatin1String("6666")) {
            linha[0]->text = funcao;
            linha[1]->text = funcoes_.value(funcao);
            // Only the function level fills the total cell and the sums. Amounts of 100, 50 and 10
            // print 160 and add 160 to total_[3], while the subfunction and programme rows that
            // break them down are left out so that nothing is counted twice.
            const Currency total = v[0] + v[1] + v[2];
            linha[5]->text = total.format(kMoedaAnexoLOA);
            for (size_t i = 0; i < 3; ++i)
                total_[i] += v[i];
            total_[3] += total;
            for (Element* e : linha)
                e->font.bold = true;
        } else if (programa == QLatin1String("6666")) {
            linha[0]->text = funcao + u'.' + subfuncao;
            // The subfunction is looked up by its own code, without the function in front. If it
            // isn't registered the description stays empty, indent included, but code and amounts
            // still print.
            const auto d = subfuncoes_.constFind(subfuncao);
            linha[1]->text = d == subfuncoes_.cend() ? QString() : QStringLiteral("   ") + *d;
            for (Element* e : linha)
                e->font.bold = true;
        } else {
            linha[0]->text = funcao + u'.' + subfuncao + u'.' + programa;
            // The same rule holds for programmes, with six blanks in place of three to show the
            // deeper level.
            const auto d = programas_.constFind(programa);
            linha[1]->text = d == programas_.cend() ? QString() : QStringLiteral("      ") + *d;
        }
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(ColFuncaoPA::descricao, 1.5, ColFuncaoPA::valores - ColFuncaoPA::descricao - 1, 4,
                 QStringLiteral("Total R$"), cab, Qt::AlignRight);
    // The index is captured by value because each lambda runs long after the loop has ended.
    for (int i = 0; i < 4; ++i)
        summary.expression(
            ColFuncaoPA::valores + i * ColFuncaoPA::largura, 1.5, ColFuncaoPA::largura, 4,
            [this, i] { return total_[size_t(i)].format(kMoedaAnexoLOA); }, cab, Qt::AlignRight);
    assinaturasEm(summary, 10);
}

// The tables are read again on each run, so descriptions changed between two printings are picked
// up. They must be ready before the detail hook runs, or the lines would print without
// descriptions.
void TQr_Rel_LOA_Funcao_Subfuncao_Programa_Anexo1A::reportStart()
{
    total_ = {};
    funcoes_ = descricoesRegistroLOA(banco_, RegistroLOA::Funcao);
    subfuncoes_ = descricoesRegistroLOA(banco_, RegistroLOA::Subfuncao);
    programas_ = descricoesRegistroLOA(banco_, RegistroLOA::Programa);
}

// This variant differs from its base only in the document name and the captions. They are matched
// to VALOR01, VALOR02 and VALOR03 by position, so their order must follow that of the amounts in
// the rows.
TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A::TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A(db::Database& banco,
                                                                                                   bool assinaturas)
    : TQr_Rel_LOA_Funcao_Subfuncao_Programa_Anexo1A(banco,
                                                    QStringLiteral("TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A"),
                                                    assinaturas, {"Projeto", "Atividade", "Especial"})
{}

} // namespace tavrin
