/*
 * Prints one programme per page: its heading, the indicator and objective texts, a two-line block
 * per action and the totals. The texts do not come with the rows but from two hashes keyed by
 * programme code, which the caller has to fill before printing. Targets and amounts are summed
 * side by side in the detail's beforePrint, shown by the group footer and cleared after it.
 */
#include "planning/relatorios/TQr_Rel_Programa_Finalistico.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

namespace {

// An unknown type gives an empty name, so type 5 prints as "Tipo: 5 - ".
QString nomeTipoPrograma(int tipo)
{
    switch (tipo) {
    case 1:
        return QStringLiteral("Apoio");
    case 2:
        return QStringLiteral("Finalístico");
    case 3:
        return QStringLiteral("Especial");
    default:
        return {};
    }
}

} // namespace

TQr_Rel_Programa_Finalistico::TQr_Rel_Programa_Finalistico(const QString& titulo)
    : LayoutPPA(QStringLiteral("TQr_Rel_Programa_Finalistico"), titulo + QStringLiteral(" - Periodo: "), true,
                PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    Group& g = addGroup(QStringLiteral("PROGRAMA"));
    g.startNewPage = true;
    g.header.height = 14;
    g.header.expression(
        0, 1, w, 4,
        [this] {
            return QStringLiteral("Programa: ") + texto(row(), "PROGRAMA") + QStringLiteral(" - ") +
                   texto(row(), "PROG_DESCR");
        },
        sans(8, true));
    g.header.expression(
        0, 5.5, w / 2, 4, [this] { return QStringLiteral("Público Alvo: ") + texto(row(), "PUB_ALVO"); }, kLinha);
    g.header.expression(
        w / 2, 5.5, w / 2, 4,
        [this] {
            const int tipo = row()[QStringLiteral("PROG_TIPO")].asInt();
            return QStringLiteral("Tipo: ") + QString::number(tipo) + QStringLiteral(" - ") + nomeTipoPrograma(tipo);
        },
        kLinha);
    g.header.text(0, 10, 40, 4, QStringLiteral("Indicadore(s)"), kCab);
    // The heading goes on through a chain of child bands: indicators, objectives caption,
    // objectives text, column captions. The two texts wrap to an unknown number of lines, and a
    // band of their own lets what follows move down with them.
    Band& ind = g.header.child();
    ind.height = 4;
    // The lookup happens at printing time with the code as texto returns it, so the hash keys must
    // have that same form. A programme without an entry gets an empty text.
    ind.expression(
           2, 0, w - 2, 4, [this] { return indicadores.value(texto(row(), "PROGRAMA")); }, mono(6.5))
        .wrapped();
    Band& obj = ind.child();
    obj.height = 5;
    obj.text(0, 0.5, 40, 4, QStringLiteral("Objetivo(s)"), kCab);
    Band& objTexto = obj.child();
    objTexto.height = 4;
    objTexto
        .expression(
            2, 0, w - 2, 4, [this] { return objetivos.value(texto(row(), "PROGRAMA")); }, mono(6.5))
        .wrapped();
    // The captions close the chain so that they stand right above the first action, however long
    // the texts before them are.
    Band& cab = objTexto.child();
    cab.height = 6;
    cab.frame(0, 0.5, w, 5.5);
    cab.text(1, 1.5, 60, 4, QStringLiteral("Ação / Produto / Unidade de Medida"), kCab);
    legendasAnos(cab, 1.5, kCab);

    detail.height = 9;
    // An action missing from the registry prints its bare code. Otherwise type "P" with code
    // "1001" gives "Projeto: 1001-" and the description, and a type other than "P" reads as an
    // activity.
    detail.expression(
        0, 0.3, 90, 4,
        [this] {
            if (!cadastrado(row(), "ACAO_DESCR"))
                return texto(row(), "ACAO");
            const QString rotulo = texto(row(), "ACAO_TIPO") == QLatin1String("P") ? QStringLiteral("Projeto: ")
                                                                                   : QStringLiteral("Atividade: ");
            return rotulo + texto(row(), "ACAO") + QLatin1Char('-') + texto(row(), "ACAO_DESCR");
        },
        kLinha);
    // Product codes other than "1" and "2", a blank one included, read as Outros; an unregistered
    // action leaves the place empty.
    detail.expression(
        0, 4.8, 45, 4,
        [this] {
            if (!cadastrado(row(), "ACAO_DESCR"))
                return QString();
            const QString p = texto(row(), "PRODUTO");
            if (p == QLatin1String("1"))
                return QStringLiteral("Produto: Béns");
            if (p == QLatin1String("2"))
                return QStringLiteral("Produto: Serviços");
            return QStringLiteral("Produto: Outros");
        },
        kLinha);
    detail.expression(
        46, 4.8, 60, 4,
        [this] {
            return cadastrado(row(), "ACAO_DESCR") ? QStringLiteral("Unid. Medida: ") + texto(row(), "MEDIDA")
                                                   : QString();
        },
        kLinha);
    // Each action takes two lines within the band's height of 9: physical targets at 0.3 and
    // amounts at 4.8, under the same year columns.
    detail.text(xValores() - 30, 0.3, 29, 4, QStringLiteral("Meta Física"), kLinha, Qt::AlignRight);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("QT_ANO_0"); }, kLinha);
    detail.text(xValores() - 30, 4.8, 29, 4, QStringLiteral("Valores"), kLinha, Qt::AlignRight);
    colunasValores(
        detail, 4.8, [this] { return valoresLinha("VL_ANO_0"); }, kLinha);
    // There is no registry test here, so an unregistered action still counts in both totals, in
    // keeping with its figures, which are printed as well.
    detail.beforePrint = [this](Band&) {
        somar(metas_, valoresLinha("QT_ANO_0"));
        somar(valores_, valoresLinha("VL_ANO_0"));
    };

    g.footer.height = 11;
    g.footer.line(0, 0.5, w, 0.5);
    // The programme's totals: the four years' targets and values and their sums.
    g.footer.text(0, 1.5, 50, 4, QStringLiteral("Total Programa R$"), kTotal);
    g.footer.text(0, 1.5, xValores() - 1, 4, QStringLiteral("Meta Física R$"), kTotal, Qt::AlignRight);
    colunasValores(
        g.footer, 1.5, [this] { return metas_; }, kTotal);
    g.footer.text(0, 6, xValores() - 1, 4, QStringLiteral("Valores  R$"), kTotal, Qt::AlignRight);
    colunasValores(
        g.footer, 6, [this] { return valores_; }, kTotal);
    // Both total lines read these members while the footer prints, so they are cleared only
    // afterwards, ready for the next programme.
    g.footer.afterPrint = [this](Band&) { metas_ = valores_ = {}; };
}

} // namespace tavrin
