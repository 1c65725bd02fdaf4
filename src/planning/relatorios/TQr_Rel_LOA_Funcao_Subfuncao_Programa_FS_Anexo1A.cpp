#include "planning/relatorios/TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A.h"

namespace tavrin {

using namespace report;

namespace {

struct Col {
    static constexpr double codigo = 0, descricao = 24, valores = 110, largura = 20;
};
const char* const kValores[3] = {"VALOR01", "VALOR02", "VALOR03"};

} // namespace

TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A::TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A()
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A");
    frame.dados.tituloRelatorio = QStringLiteral("Sistema de Planejamento da Lei Orçamentária Anual - LOA");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    const Font cab = sans(7, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, w, 10);
    columnHeader.text(Col::codigo + 1, 5, Col::descricao - 2, 4, QStringLiteral("Código"), cab);
    columnHeader.text(Col::descricao, 5, Col::valores - Col::descricao, 4, QStringLiteral("Descrição"), cab);
    columnHeader.text(Col::valores, 0.5, 4 * Col::largura, 4, QStringLiteral("V A L O R  R$"), cab, Qt::AlignHCenter);
    const char* cabecalhos[4] = {"Fiscal", "Seguridade", "Especial", "Total"};
    for (int i = 0; i < 4; ++i)
        columnHeader.text(Col::valores + i * Col::largura, 5, Col::largura, 4, QString::fromLatin1(cabecalhos[i]), cab,
                          Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    linha_[0] = &detail.text(Col::codigo, 0.3, Col::descricao - 1, 4, {}, sans(7));
    linha_[1] = &detail.text(Col::descricao, 0.3, Col::valores - Col::descricao - 1, 4, {}, sans(7));
    for (int i = 0; i < 4; ++i)
        linha_[size_t(2 + i)] =
            &detail.text(Col::valores + i * Col::largura, 0.3, Col::largura, 4, {}, sans(7), Qt::AlignRight);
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
            v[i] = row().currency(QString::fromLatin1(kValores[i]));
            linha_[2 + i]->text = v[i].format();
        }
        if (linhaFuncao) {
            linha_[0]->text = funcao;
            linha_[1]->text = t("DESCR_FUNCAO");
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

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(0, 0.5, w, 0.5);
    summary.text(Col::descricao, 1.5, Col::valores - Col::descricao - 1, 4, QStringLiteral("Total  R$"), sans(7, true),
                 Qt::AlignRight);
    for (int i = 0; i < 4; ++i)
        summary.expression(
            Col::valores + i * Col::largura, 1.5, Col::largura, 4, [this, i] { return total_[size_t(i)].format(); },
            sans(7, true), Qt::AlignRight);
}

void TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A::DestacarLinha(bool destacar)
{
    for (Element* e : linha_)
        e->font.bold = destacar;
}

void TQr_Rel_LOA_Funcao_Subfuncao_Programa_FS_Anexo1A::reportStart()
{
    total_ = {};
}

} // namespace tavrin
