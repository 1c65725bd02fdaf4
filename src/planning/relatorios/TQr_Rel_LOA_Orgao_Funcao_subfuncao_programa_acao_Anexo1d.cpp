/*
 * Prints, for each órgão, its expense by function, subfunction, programme and action, with a total
 * per órgão. The rows arrive with the upper levels already summed, and beforePrint tells the level
 * of a row from the dots that stand in place of the lower codes. It then looks up the description
 * and fills one reused set of elements. The registries must be loaded in reportStart before the
 * first row, because a row without a description prints blank.
 */
#include "planning/relatorios/TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d.h"

namespace tavrin {

using namespace report;

namespace {

struct ColOrgaoAcao {
    static constexpr double codigo = 0, descricao = 26, valores = 110, largura = 20;
};

} // namespace

TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d::TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d(
    db::Database& banco, bool assinaturas)
    : AnexoOrcamentoLOA(banco, QStringLiteral("TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d"), assinaturas)
{
    const double w = page.contentWidth();
    const Font cab = sans(7, true);

    Group& orgao = grupoOrgao();
    orgao.header.text(ColOrgaoAcao::codigo + 1, 17, ColOrgaoAcao::descricao - 2, 4, QStringLiteral("Código"), cab);
    orgao.header.text(ColOrgaoAcao::descricao, 17, ColOrgaoAcao::valores - ColOrgaoAcao::descricao, 4,
                      QStringLiteral("Descrição"), cab);
    orgao.header.text(ColOrgaoAcao::valores, 12.5, 4 * ColOrgaoAcao::largura, 4, QStringLiteral("V A L O R  R$"), cab,
                      Qt::AlignHCenter);
    const char* const colunas[] = {"Projeto", "Atividade", "Especial", "Total"};
    for (int i = 0; i < 4; ++i)
        orgao.header.text(ColOrgaoAcao::valores + i * ColOrgaoAcao::largura, 17, ColOrgaoAcao::largura, 4,
                          QString::fromLatin1(colunas[i]), cab, Qt::AlignRight);
    orgao.footer.name = QStringLiteral("QRBand1");
    orgao.footer.height = 7;
    orgao.footer.line(0, 0.5, w, 0.5);
    orgao.footer.text(ColOrgaoAcao::descricao, 1.5,
                      ColOrgaoAcao::valores + 3 * ColOrgaoAcao::largura - ColOrgaoAcao::descricao - 1, 4,
                      QStringLiteral("Total do Órgão R$"), cab, Qt::AlignRight);
    orgao.footer.expression(
        ColOrgaoAcao::valores + 3 * ColOrgaoAcao::largura, 1.5, ColOrgaoAcao::largura, 4,
        [this] { return somaOrgao_.format(kMoedaTotalLOA); }, cab, Qt::AlignRight);
    // Cleared once the footer has printed it, so that the next órgão starts from zero.
    orgao.footer.afterPrint = [this](Band&) { somaOrgao_ = {}; };

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.2;
    // Code, description, the three amounts and the total, in that order. The lambda below keeps
    // these pointers, so the elements must stay at the same address for as long as the report
    // prints.
    std::array<Element*, 6> linha{};
    linha[0] = &detail.text(ColOrgaoAcao::codigo, 0.2, ColOrgaoAcao::descricao - 1, 4, {}, sans(7));
    linha[1] =
        &detail.text(ColOrgaoAcao::descricao, 0.2, ColOrgaoAcao::valores - ColOrgaoAcao::descricao - 1, 4, {}, sans(7));
    for (size_t i = 0; i < 4; ++i)
        linha[2 + i] = &detail.text(ColOrgaoAcao::valores + double(i) * ColOrgaoAcao::largura, 0.2,
                                    ColOrgaoAcao::largura, 4, {}, sans(7), Qt::AlignRight);
    detail.beforePrint = [this, linha](Band&) {
        // The elements are shared by all rows, so the texts of the row before must go first; the
        // early return below and the unused total column rely on this.
        for (Element* e : linha) {
            e->text.clear();
            e->font.bold = false;
        }
        const auto t = [this](const char* c) { return row().text(QString::fromLatin1(c)).trimmed(); };
        const QString funcao = t("FUNCAO"), subfuncao = t("SUBFUNCAO"), programa = t("PROGRAMA"), acao = t("ACAO");
        // The highest level with dots below it wins: SUBFUNCAO "..." marks a function row,
        // PROGRAMA "...." a subfunction row and ACAO "...." a programme row. A row without dots is
        // an action.
        const bool nivelFuncao = subfuncao == QLatin1String("...");
        const bool nivelSubfuncao = !nivelFuncao && programa == QLatin1String("....");
        const bool nivelPrograma = !nivelFuncao && !nivelSubfuncao && acao == QLatin1String("....");
        const QHash<QString, QString>& registro = nivelFuncao      ? funcoes_
                                                  : nivelSubfuncao ? subfuncoes_
                                                  : nivelPrograma  ? programas_
                                                                   : acoes_;
        // The lookup uses the code of the row's own level and not the whole path, so a programme
        // has the same description under whichever function it appears.
        const QString chave = nivelFuncao ? funcao : nivelSubfuncao ? subfuncao : nivelPrograma ? programa : acao;
        const auto d = registro.constFind(chave);
        // A code the registry lacks is a blank line that counts nothing.
        if (d == registro.cend())
            return;
        std::array<Currency, 3> v;
        for (size_t i = 0; i < 3; ++i) {
            v[i] = row().currency(QStringLiteral("VALOR0%1").arg(i + 1));
            linha[2 + i]->text = v[i].format(kMoedaAnexoLOA);
        }
        if (nivelFuncao) {
            linha[0]->text = funcao;
            linha[1]->text = *d;
            // Only function rows show a total and feed the órgão sum, since the rows below repeat
            // the same money. A function row of 100.00, 50.00 and 0.00 adds 150.00; adding its
            // subfunction, programme and action rows too would make 600.00.
            const Currency total = v[0] + v[1] + v[2];
            linha[5]->text = total.format(kMoedaAnexoLOA);
            somaOrgao_ += total;
        } else if (nivelSubfuncao) {
            linha[0]->text = funcao + u'.' + subfuncao;
            linha[1]->text = QStringLiteral("   ") + *d;
        } else if (nivelPrograma) {
            linha[0]->text = funcao + u'.' + subfuncao + u'.' + programa;
            linha[1]->text = QStringLiteral("      ") + *d;
        } else {
            // The code grows by one part per level, as in 10.301.0012.2045 for an action, and the
            // description moves three spaces further in.
            linha[0]->text = funcao + u'.' + subfuncao + u'.' + programa + u'.' + acao;
            linha[1]->text = QStringLiteral("         ") + *d;
        }
        // Bold marks the three summed levels, leaving the actions in plain type.
        const bool negrito = nivelFuncao || nivelSubfuncao || nivelPrograma;
        for (Element* e : linha)
            e->font.bold = negrito;
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 2;
    assinaturasEm(summary, 4);
}

void TQr_Rel_LOA_Orgao_Funcao_subfuncao_programa_acao_Anexo1d::reportStart()
{
    // Starts the sum afresh even if an earlier run stopped before its last footer.
    somaOrgao_ = {};
    lerOrgaos();
    funcoes_ = descricoesRegistroLOA(banco_, RegistroLOA::Funcao);
    subfuncoes_ = descricoesRegistroLOA(banco_, RegistroLOA::Subfuncao);
    programas_ = descricoesRegistroLOA(banco_, RegistroLOA::Programa);
    acoes_ = descricoesRegistroLOA(banco_, RegistroLOA::Acao);
}

} // namespace tavrin
