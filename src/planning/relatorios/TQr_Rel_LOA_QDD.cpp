/*
 * Lays out two budget reports: the detail of expense by organ and action, and the macro-objectives
 * with their programmes. The constructors fix the bands, and the callbacks read the current row as
 * each band prints. In both reports the detail's beforePrint gathers the amounts, a footer prints
 * them and that footer's afterPrint clears them, so a sum lives until it has been printed.
 * reportStart clears the sums again, so a new run owes nothing to the one before.
 */
#include "planning/relatorios/TQr_Rel_LOA_QDD.h"

#include "planning/relatorios/TQr_Rel_LOA_Indice.h"

namespace tavrin {

using namespace report;

namespace {

// These are left edges; the code takes most widths as the distance to the next edge. The two
// amount columns share largura: 142 + 24 meets the total column at 166, which ends at 190.
struct ColQDD {
    static constexpr double sequencia = 0, classificacao = 14, descricao = 44, fonte = 130, valor = 142, total = 166,
                            largura = 24;
};

} // namespace

TQr_Rel_LOA_QDD::TQr_Rel_LOA_QDD(bool despesaAteModalidade) : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Rel_LOA_QDD");
    frame.dados.tituloRelatorio = QStringLiteral("Sistema de Planejamento da Lei Orçamentária Anual - LOA");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    const Font cab = sans(7, true);

    Group& orgao = addGroup(QStringLiteral("ORGAO"));
    orgao.startNewPage = true;
    orgao.header.name = QStringLiteral("GroupHeaderOrgao");
    orgao.header.height = 20;
    // The first heading line keeps two digits of the organ's code: "0203" prints as "02.0000 -
    // EXECUTIVO". A PODER other than "1", a blank one included, reads as EXECUTIVO.
    orgao.header.expression(
        0, 0.5, w, 4.5,
        [this] {
            const QString o = textoLinhaLOA(row(), "ORGAO");
            return o.left(2) + QStringLiteral(".0000") +
                   (textoLinhaLOA(row(), "PODER") == QLatin1String("1") ? QStringLiteral(" - LEGISLATIVO")
                                                                        : QStringLiteral(" - EXECUTIVO"));
        },
        sans(8, true));
    // The second line splits the same code after two digits, so "0203" prints as "02.03-" followed
    // by the organ's description.
    orgao.header.expression(
        0, 5, w, 4.5,
        [this] {
            const QString o = textoLinhaLOA(row(), "ORGAO");
            return o.left(2) + u'.' + o.mid(2) + u'-' + textoLinhaLOA(row(), "DESCR_ORGAO");
        },
        sans(8, true));
    orgao.header.frame(0, 10.5, w, 9);
    orgao.header.text(ColQDD::sequencia + 0.5, 13, ColQDD::classificacao - 1, 4, QStringLiteral("Sequência"), cab);
    orgao.header.text(ColQDD::classificacao, 11, ColQDD::descricao - ColQDD::classificacao, 4,
                      QStringLiteral("Classificação"), cab);
    orgao.header.text(ColQDD::classificacao, 15, ColQDD::descricao - ColQDD::classificacao, 4,
                      QStringLiteral("da Despesa"), cab);
    orgao.header.text(ColQDD::descricao, 13, ColQDD::fonte - ColQDD::descricao, 4, QStringLiteral("Descrição"), cab);
    orgao.header.text(ColQDD::fonte, 13, ColQDD::valor - ColQDD::fonte, 4, QStringLiteral("Fonte"), cab);
    orgao.header.text(ColQDD::valor, 13, ColQDD::largura, 4, QStringLiteral("Valor Orçado"), cab, Qt::AlignRight);
    orgao.header.text(ColQDD::total, 13, ColQDD::largura, 4, QStringLiteral("Total"), cab, Qt::AlignRight);
    orgao.footer.name = QStringLiteral("GroupFooterOrgao");
    orgao.footer.height = 6;
    orgao.footer.text(ColQDD::descricao, 1, ColQDD::total - ColQDD::descricao - 1, 4,
                      QStringLiteral("Total por Orgão    R$"), cab, Qt::AlignRight);
    orgao.footer.expression(
        ColQDD::total, 1, ColQDD::largura, 4, [this] { return orgao_.format(); }, cab, Qt::AlignRight);
    // The footer's expression reads orgao_ while the band prints, so the sum can be cleared no
    // earlier than afterPrint.
    orgao.footer.afterPrint = [this](Band&) { orgao_ = {}; };

    // The key joins the whole chain of codes, so one action number under two programmes makes two
    // groups with a total each. There is no separator between the parts, so the codes need fixed
    // widths: "1" + "23" and "12" + "3" would give the same key.
    Group& acao = addGroup([](const Row& r) {
        return textoLinhaLOA(r, "ORGAO") + textoLinhaLOA(r, "FUNCAO") + textoLinhaLOA(r, "SUBFUNCAO") +
               textoLinhaLOA(r, "PROGRAMA") + textoLinhaLOA(r, "ACAO");
    });
    acao.header.name = QStringLiteral("GroupHeaderAcao");
    acao.header.height = 6;
    acao.header.expression(
        0, 1, w, 4.5,
        [this] {
            return textoLinhaLOA(row(), "ORGAO") + u'.' + textoLinhaLOA(row(), "FUNCAO") + u'.' +
                   textoLinhaLOA(row(), "SUBFUNCAO") + u'.' + textoLinhaLOA(row(), "PROGRAMA") + u'.' +
                   textoLinhaLOA(row(), "ACAO") + QStringLiteral(" - ") + textoLinhaLOA(row(), "DESCR_ACAO");
        },
        sans(7.5, true));
    acao.footer.name = QStringLiteral("GroupFooterAcao");
    acao.footer.height = 6;
    // The number comes from a single row, so the rows of one action are taken to share the same
    // CONTROLE.
    acao.footer.expression(
        ColQDD::descricao, 1, ColQDD::total - ColQDD::descricao - 1, 4,
        [this] { return QStringLiteral("Total da Ficha Orçamentária - ") + textoLinhaLOA(row(), "CONTROLE"); }, cab,
        Qt::AlignRight);
    acao.footer.expression(
        ColQDD::total, 1, ColQDD::largura, 4, [this] { return ficha_.format(); }, cab, Qt::AlignRight);
    acao.footer.afterPrint = [this](Band&) { ficha_ = {}; };

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    // The detail elements start empty and are filled for each row in beforePrint, since what they
    // show depends on the mode and on whether the nature is registered.
    Element* sequencia = &detail.text(ColQDD::sequencia, 0.3, ColQDD::classificacao - 1, 4, {}, sans(7));
    Element* classificacao =
        &detail.text(ColQDD::classificacao, 0.3, ColQDD::descricao - ColQDD::classificacao - 1, 4, {}, sans(7));
    Element* descricao = &detail.text(ColQDD::descricao, 0.3, ColQDD::fonte - ColQDD::descricao - 1, 4, {}, sans(7));
    Element* fonte = &detail.text(ColQDD::fonte, 0.3, ColQDD::valor - ColQDD::fonte - 1, 4, {}, sans(7));
    Element* valor = &detail.text(ColQDD::valor, 0.3, ColQDD::largura, 4, {}, sans(7), Qt::AlignRight);
    sequencia->visible = fonte->visible = !despesaAteModalidade;
    // The element pointers and the mode flag are captured by copy because they are locals of the
    // constructor, gone by the time the report prints.
    detail.beforePrint = [=, this](Band&) {
        // An element keeps its text from one row to the next. Without this clearing, a row that
        // returns early below would print the previous row's line again.
        for (Element* e : {sequencia, classificacao, descricao, fonte, valor})
            e->text.clear();
        const db::Value d = row()[QStringLiteral("DESCR_NDESP")];
        const Currency v = row().currency(QStringLiteral("VL_PROPOSTA"));
        // Down to the modality, an unregistered code prints a message in the classification column
        // and its amount still counts. The other branch drops such a row altogether.
        if (despesaAteModalidade) {
            classificacao->text = d.isNull() ? QStringLiteral("Código da Modalidade não cadastrado!")
                                             : naturezaIndiceModalidade(textoLinhaLOA(row(), "NDESP"));
            descricao->text = d.asString().trimmed();
        } else {
            // A nature missing from the registry prints nothing and adds nothing.
            if (d.isNull())
                return;
            classificacao->text = naturezaIndice(textoLinhaLOA(row(), "NDESP"));
            descricao->text = d.asString().trimmed();
            sequencia->text = textoLinhaLOA(row(), "SEQUENCIA");
            fonte->text = textoLinhaLOA(row(), "FONTE");
        }
        // Only rows that show an amount get this far, so the action and organ totals agree with
        // the printed lines.
        valor->text = v.format();
        ficha_ += v;
        orgao_ += v;
    };
}

void TQr_Rel_LOA_QDD::reportStart()
{
    ficha_ = {};
    orgao_ = {};
}

// One set of bands serves both layouts, and the heights choose between them. With programmes the
// group header (5.5) and the detail (4.5) have room, while the footer and the summary have none;
// without programmes it is the other way round, and each macro-objective becomes a single footer
// line.
TQr_Rel_LOA_Demonstrativo_MacroObjetivo::TQr_Rel_LOA_Demonstrativo_MacroObjetivo(bool comProgramas)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Rel_LOA_Demonstrativo_MacroObjetivo");
    frame.dados.tituloRelatorio = QStringLiteral("Sistema de Planejamento da Lei Orçamentária Anual - LOA");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    // The amount column ends at 237 + 40 = 277; the description widths are derived from valor and
    // stop where it begins.
    constexpr double codigo = 0, descricao = 20, valor = 237, largura = 40;
    const Font cab = sans(7, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(codigo + 1, 1, descricao - 2, 4, QStringLiteral("Código"), cab);
    columnHeader.text(descricao, 1, 150, 4, QStringLiteral("Macroobjetivo"), cab);
    columnHeader.text(valor, 1, largura, 4, comProgramas ? QStringLiteral("Programas") : QStringLiteral("VALOR  R$"),
                      cab, Qt::AlignRight);

    Group& g = addGroup(QStringLiteral("CODIGO"));
    g.header.name = QStringLiteral("GroupHeaderBand1");
    g.header.height = comProgramas ? 5.5 : 0;
    g.header.field(codigo, 0.5, descricao - 1, 4.5, QStringLiteral("CODIGO"), {}, sans(7.5, true));
    g.header.field(descricao, 0.5, valor - descricao, 4.5, QStringLiteral("DESCRICAO"), {}, sans(7.5, true));
    g.footer.name = QStringLiteral("GroupFooterBand1");
    g.footer.height = comProgramas ? 0 : 5;
    g.footer.field(codigo, 0.5, descricao - 1, 4, QStringLiteral("CODIGO"), {}, sans(7));
    g.footer.field(descricao, 0.5, valor - descricao, 4, QStringLiteral("DESCRICAO"), {}, sans(7));
    g.footer.expression(
        valor, 0.5, largura, 4, [this] { return macro_.format(); }, sans(7), Qt::AlignRight);
    // The macro-objective's sum goes into the grand total before it is cleared; the reverse order
    // would add zero. With groups of 70 and 30, total_ stands at 70 after the first footer and at
    // 100 after the second, in time for the summary.
    g.footer.afterPrint = [this](Band&) {
        total_ += macro_;
        macro_ = {};
    };

    detail.name = QStringLiteral("DetailBand1");
    detail.height = comProgramas ? 4.5 : 0;
    detail.field(descricao, 0.3, 20, 4, QStringLiteral("CODIGO_1"), {}, sans(7));
    detail.field(descricao + 20, 0.3, valor - descricao - 20, 4, QStringLiteral("DESCR"), {}, sans(7));
    // The layout without programmes gives this band no height yet takes its sums from here, so the
    // callback has to run for each row even when the band shows nothing.
    detail.beforePrint = [this](Band&) { macro_ += row().currency(QStringLiteral("VL_PROGRAMA")); };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = comProgramas ? 0 : 6;
    summary.line(0, 0.5, w, 0.5);
    summary.text(descricao, 1.5, valor - descricao - 1, 4, QStringLiteral("Total   R$"), cab, Qt::AlignRight);
    summary.expression(
        valor, 1.5, largura, 4, [this] { return total_.format(); }, cab, Qt::AlignRight);
}

void TQr_Rel_LOA_Demonstrativo_MacroObjetivo::reportStart()
{
    macro_ = {};
    total_ = {};
}

} // namespace tavrin
