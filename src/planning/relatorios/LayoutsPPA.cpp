/*
 * Builds the printed pages of the plan's expense annexes and listings. The constructors only
 * describe bands: fixed texts, and lambdas that read the current row when a band prints, so no row
 * is read until the report runs. Amounts take two paths: the value columns read the row to show
 * it, while the detail's beforePrint adds the same row to accumulator members that the footers and
 * the summary print later. Group footers clear their own accumulator in afterPrint, and the
 * reportStart overrides clear them for a new run.
 */
#include "planning/relatorios/LayoutsPPA.h"

#include "core/Contexto.h"
#include "planning/relatorios/TQr_Rel_Receita_AnexoI.h"

namespace tavrin {

using namespace report;

namespace {

const Font kCab = sans(7, true);
const Font kLinha = sans(7);
const Font kTotal = sans(7, true);

// Codes are trimmed before they are compared, cut with left() or looked up in a hash, so padding
// in a column cannot change a group key or miss an entry.
QString texto(const Row& r, const char* coluna)
{
    return r[QString::fromLatin1(coluna)].asString().trimmed();
}

// Tests for null, not for empty: a joined description that is blank still counts as registered.
// Where a layout guards its amounts with this test, such a row keeps them.
bool cadastrado(const Row& r, const char* coluna)
{
    return !r[QString::fromLatin1(coluna)].isNull();
}

// A null column puts `erro` in the place of the description, so a missing code stays visible on
// the page instead of leaving a gap.
QString descricaoOu(const Row& r, const char* coluna, const QString& erro)
{
    return cadastrado(r, coluna) ? texto(r, coluna) : erro;
}

} // namespace

// The title is composed in the start callback because it holds the plan years, which are read from
// the context when the report runs. `titulo` is captured by value, as the argument may be gone by
// then. With the years 2022 and 2025, a title ending in "Periodo: " becomes "Periodo: 2022 a
// 2025", so a caller that asks for the period supplies the trailing space itself.
LayoutPPA::LayoutPPA(const QString& nome, const QString& titulo, bool comPeriodo, const PageSetup& pagina)
    : FramedReport(HeaderVariant::Subtitle, pagina)
{
    documentName = nome;
    frame.dados.subtituloRelatorio = QStringLiteral("Sistema de Planejamento do Plano Plurianual");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    onStart([this, titulo, comPeriodo] {
        frame.dados.tituloRelatorio =
            comPeriodo ? titulo + ctx().AnoPPA1 + QStringLiteral(" a ") + ctx().AnoPPA4 : titulo;
        // The label is optional in the frame, hence the test; the title in frame.dados is set
        // either way.
        if (frame.titulo)
            frame.titulo->text = frame.dados.tituloRelatorio;
    });
}

// Captions and amounts line up only while this method and colunasValores use the same xValores()
// and kLarguraValor. Five columns of 24 take the last 120 of the content width: the years start at
// 0, 24, 48 and 72 from xValores(), the total at 96.
void LayoutPPA::legendasAnos(Band& b, double y, const Font& f)
{
    // These point to the context's own strings and are not copies. Each lambda keeps its pointer
    // by value and reads the year when the band prints, so the context has to outlive the report.
    const QString* anos[4] = {&ctx().AnoPPA1, &ctx().AnoPPA2, &ctx().AnoPPA3, &ctx().AnoPPA4};
    for (int a = 0; a < 4; ++a)
        b.expression(
             xValores() + a * kLarguraValor, y, kLarguraValor, 4, [ano = anos[a]] { return *ano; }, f, Qt::AlignRight)
            .named(QStringLiteral("QRLabelAno%1").arg(a + 1));
    b.text(xValores() + 4 * kLarguraValor, y, kLarguraValor, 4, QStringLiteral("Total"), f, Qt::AlignRight);
}

// Each of the five cells keeps its own copy of `valores` and calls it when it prints, so one
// printing of the band evaluates it five times. The callback must have no side effects: adding to
// a total inside it would count a row five times, which is why the sums are made in beforePrint.
void LayoutPPA::colunasValores(Band& b, double y, std::function<Valores()> valores, const Font& f)
{
    for (int a = 0; a < 5; ++a)
        b.expression(
            xValores() + a * kLarguraValor, y, kLarguraValor, 4,
            [valores, a] {
                const Valores v = valores();
                if (a < 4)
                    return v[size_t(a)].format();
                // Column 4 is not an index into Valores, which holds only the four years. It is
                // the sum across them, so 10, 20, 30 and 40 give 100.
                return (v[0] + v[1] + v[2] + v[3]).format();
            },
            f, Qt::AlignRight);
}

// Column names are built from the prefix, the year number 1 to 4 and the suffix: "VALOR" with
// "PPA" reads VALOR1PPA to VALOR4PPA, and "QT_ANO_0" alone reads QT_ANO_01 to QT_ANO_04. It works
// on the current row, so call it only from code that runs while bands print.
LayoutPPA::Valores LayoutPPA::valoresLinha(const char* prefixo, const char* sufixo) const
{
    Valores v;
    for (int a = 0; a < 4; ++a)
        v[size_t(a)] = row().currency(QString::fromLatin1(prefixo) + QString::number(a + 1) + QLatin1String(sufixo));
    return v;
}

// Adds year by year into `total`. No sum across the years is stored, since colunasValores works it
// out from the four amounts.
void LayoutPPA::somar(Valores& total, const Valores& v)
{
    for (size_t a = 0; a < 4; ++a)
        total[a] += v[a];
}

// ---------------------------------------------------------------------------

TQr_Rel_Despesa_Acao_AnexoI::TQr_Rel_Despesa_Acao_AnexoI()
    : LayoutPPA(QStringLiteral("TQr_Rel_Despesa_Acao_AnexoI"),
                QStringLiteral("Anexo I - Demostrativo da Despesa por Ação PPA - Periodo: "), true,
                PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, 15, 4, QStringLiteral("Código"), kCab);
    columnHeader.text(17, 1, 60, 4, QStringLiteral("Descrição"), kCab);
    legendasAnos(columnHeader, 1, kCab);

    // The key is the first character of the action code: an action "2015" falls under "2" and gets
    // the heading Atividades. The header cuts the code again for its caption, so both cuts must
    // stay the same.
    Group& g = addGroup([](const Row& r) { return texto(r, "ACAO").left(1); });
    g.header.height = 6;
    g.header.expression(
        0, 1, 80, 4,
        [this] {
            const QString tipo = texto(row(), "ACAO").left(1);
            if (tipo == QLatin1String("1"))
                return QStringLiteral("Projetos");
            if (tipo == QLatin1String("2"))
                return QStringLiteral("Atividades");
            if (tipo == QLatin1String("3"))
                return QStringLiteral("Operações Especiais");
            // Any other first character gives a blank heading, while its group still has its lines
            // and subtotal.
            return QString();
        },
        sans(8, true));
    g.footer.height = 6;
    g.footer.text(17, 1, xValores() - 18, 4, QStringLiteral("Sub Total   R$"), kTotal, Qt::AlignRight);
    colunasValores(
        g.footer, 1, [this] { return grupo_; }, kTotal);
    // The reset has to wait until the footer has printed, or the subtotal would show zero. Without
    // it, the next type's subtotal would include this one. total_ is left alone for the summary.
    g.footer.afterPrint = [this](Band&) { grupo_ = {}; };

    detail.height = 4.5;
    detail.expression(
        0, 0.3, 15, 4, [this] { return texto(row(), "CODIGO").left(4); }, kLinha);
    detail.expression(
        17, 0.3, xValores() - 18, 4, [this] { return descricaoOu(row(), "DESCR_ACAO", kDescCodigoNaoCadastrado); },
        kLinha);
    // An action missing from the registry shows no amounts and adds nothing.
    colunasValores(
        detail, 0.3, [this] { return cadastrado(row(), "DESCR_ACAO") ? valoresLinha("VALOR", "PPA") : Valores{}; },
        kLinha);
    // Uses the same test as the value columns above, so the totals agree with the lines on the
    // page. If one condition changes, the other has to follow.
    detail.beforePrint = [this](Band&) {
        if (!cadastrado(row(), "DESCR_ACAO"))
            return;
        somar(grupo_, valoresLinha("VALOR", "PPA"));
        somar(total_, valoresLinha("VALOR", "PPA"));
    };

    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(17, 1.5, xValores() - 18, 4, QStringLiteral("Total Geral R$"), kTotal, Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this] { return total_; }, kTotal);
}

// ---------------------------------------------------------------------------

namespace {

// An unknown type gives an empty name, so the programme heading then shows the number with nothing
// after it, as in "Tipo: 7 - ".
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
    // The heading is a chain of child bands, each hung on the one before: indicator text,
    // objective caption, objective text and column captions. A new band has to be linked at its
    // place in this chain, not to g.header. The two wrapped texts each have a band to themselves.
    Band& ind = g.header.child();
    ind.height = 4;
    // The text is looked up when the band prints, by the trimmed programme code, so the public
    // hashes must be filled before the run and with trimmed keys. A programme without an entry
    // prints an empty text, as QHash::value returns a default string.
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
    Band& cab = objTexto.child();
    cab.height = 6;
    cab.frame(0, 0.5, w, 5.5);
    cab.text(1, 1.5, 60, 4, QStringLiteral("Ação / Produto / Unidade de Medida"), kCab);
    // The captions sit in the last heading band, directly over the actions, as this layout sets up
    // no columnHeader.
    legendasAnos(cab, 1.5, kCab);

    detail.height = 9;
    detail.expression(
        0, 0.3, 90, 4,
        [this] {
            // An unregistered action shows its bare code, and the product and unit cells below
            // stay blank by the same test. Its targets and amounts still print and are added,
            // unlike in TQr_Rel_Despesa_Acao_AnexoI.
            if (!cadastrado(row(), "ACAO_DESCR"))
                return texto(row(), "ACAO");
            // Only "P" is labelled a project; any other value, blank included, reads Atividade.
            const QString rotulo = texto(row(), "ACAO_TIPO") == QLatin1String("P") ? QStringLiteral("Projeto: ")
                                                                                   : QStringLiteral("Atividade: ");
            return rotulo + texto(row(), "ACAO") + QLatin1Char('-') + texto(row(), "ACAO_DESCR");
        },
        kLinha);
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
            // Reached by every code other than 1 and 2, a blank one included.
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
    detail.text(xValores() - 30, 0.3, 29, 4, QStringLiteral("Meta Física"), kLinha, Qt::AlignRight);
    // Each action has two lines of figures in the same columns, QT_ANO_01 to QT_ANO_04 at 0.3 and
    // VL_ANO_01 to VL_ANO_04 at 4.8, hence the band height of 9.
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("QT_ANO_0"); }, kLinha);
    detail.text(xValores() - 30, 4.8, 29, 4, QStringLiteral("Valores"), kLinha, Qt::AlignRight);
    colunasValores(
        detail, 4.8, [this] { return valoresLinha("VL_ANO_0"); }, kLinha);
    // Targets and amounts are kept in separate accumulators and every row adds to both, with no
    // registry test, just as the value columns show every row.
    detail.beforePrint = [this](Band&) {
        somar(metas_, valoresLinha("QT_ANO_0"));
        somar(valores_, valoresLinha("VL_ANO_0"));
    };

    g.footer.height = 11;
    g.footer.line(0, 0.5, w, 0.5);
    g.footer.text(0, 1.5, xValores() - 1, 4, QStringLiteral("Meta Física R$"), kTotal, Qt::AlignRight);
    colunasValores(
        g.footer, 1.5, [this] { return metas_; }, kTotal);
    g.footer.text(0, 6, xValores() - 1, 4, QStringLiteral("Valores  R$"), kTotal, Qt::AlignRight);
    colunasValores(
        g.footer, 6, [this] { return valores_; }, kTotal);
    // Both accumulators belong to the programme, so they are cleared together once its two total
    // lines are out.
    g.footer.afterPrint = [this](Band&) { metas_ = valores_ = {}; };
}

// ---------------------------------------------------------------------------

TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII::TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII()
    : LayoutPPA(QStringLiteral("TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII"),
                QStringLiteral("Anexo III - Resumo dos Programas por Macro Objetivos PPA - Periodo: "), true,
                PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    // Rows are grouped by the first six characters of CODIGO, and the header prints the same cut.
    // No figures are read here, so the layout has no accumulator and no reportStart of its own.
    Group& g = addGroup([](const Row& r) { return texto(r, "CODIGO").left(6); });
    g.header.height = 6;
    g.header.expression(
        0, 1, 20, 4, [this] { return texto(row(), "CODIGO").left(6); }, sans(8, true));
    // With a null DESCR_MACRO the heading becomes the message asking for the programme to be
    // related, and the actions listed beneath it are the ones concerned.
    g.header.expression(
        21, 1, w - 21, 4, [this] { return descricaoOu(row(), "DESCR_MACRO", kMsgMacroobjetivoProgramaAcoes); },
        sans(8, true));
    detail.height = 4.5;
    detail.expression(
        8, 0.3, 15, 4, [this] { return texto(row(), "ACAO"); }, kLinha);
    detail.expression(
        24, 0.3, w - 24, 4, [this] { return descricaoOu(row(), "DESCR_ACAO", kDescCodigoNaoCadastrado); }, kLinha);
}

// ---------------------------------------------------------------------------

TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV::TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV()
    : LayoutPPA(QStringLiteral("TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV"),
                QStringLiteral("Anexo IV - Resumo dos Macro Objetivos PPA - Periodo: "), true, PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, 15, 4, QStringLiteral("Código"), kCab);
    columnHeader.text(21, 1, 60, 4, QStringLiteral("Descrição"), kCab);
    legendasAnos(columnHeader, 1, kCab);
    detail.height = 4.5;
    detail.expression(
        0, 0.3, 20, 4, [this] { return texto(row(), "CODIGO").left(6); }, kLinha);
    // A null DESCR_MACRO brings the message in place of the description, but the line keeps its
    // amounts.
    detail.expression(
        21, 0.3, xValores() - 22, 4, [this] { return descricaoOu(row(), "DESCR_MACRO", kMsgMacroobjetivoProgramas); },
        kLinha);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("VALOR", "PPA"); }, kLinha);
    // Adds without a registry test because the columns above show every row's amounts; the total
    // therefore includes the lines that carry the error message.
    detail.beforePrint = [this](Band&) { somar(total_, valoresLinha("VALOR", "PPA")); };
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(21, 1.5, xValores() - 22, 4, QStringLiteral("Total Geral R$"), kTotal, Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this] { return total_; }, kTotal);
}

// ---------------------------------------------------------------------------

TQr_Rel_Despesa_Funcao_Anexo::TQr_Rel_Despesa_Funcao_Anexo()
    : LayoutPPA(QStringLiteral("TQr_Rel_Despesa_Funcao_Anexo"),
                QStringLiteral("Anexo V - Resumo das Ações Por Função PPA - Periodo: "), true, PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, 15, 4, QStringLiteral("Função"), kCab);
    columnHeader.text(17, 1, 60, 4, QStringLiteral("Descrição"), kCab);
    legendasAnos(columnHeader, 1, kCab);
    detail.height = 4.5;
    detail.expression(
        0, 0.3, 15, 4, [this] { return texto(row(), "CODIGO").left(2); }, kLinha);
    detail.expression(
        17, 0.3, xValores() - 18, 4, [this] { return descricaoOu(row(), "DESCR_FUNCAO", kDescCodigoNaoCadastrado); },
        kLinha);
    // A function missing from the registry shows no amounts and adds nothing.
    colunasValores(
        detail, 0.3, [this] { return cadastrado(row(), "DESCR_FUNCAO") ? valoresLinha("VALOR", "PPA") : Valores{}; },
        kLinha);
    // Repeats the test of the value columns, so that the total stays the sum of the amounts shown.
    detail.beforePrint = [this](Band&) {
        if (cadastrado(row(), "DESCR_FUNCAO"))
            somar(total_, valoresLinha("VALOR", "PPA"));
    };
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(17, 1.5, xValores() - 18, 4, QStringLiteral("Total Geral   R$"), kTotal, Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this] { return total_; }, kTotal);
}

// ---------------------------------------------------------------------------

TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV::TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV()
    : LayoutPPA(QStringLiteral("TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV"),
                QStringLiteral("Anexo V - Resumo das Ações oor Função e Subfunção PPA - Periodo: "), true,
                PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, 20, 4, QStringLiteral("Código"), kCab);
    columnHeader.text(22, 1, 60, 4, QStringLiteral("Descrição"), kCab);
    legendasAnos(columnHeader, 1, kCab);
    // CODIGO carries the function in its first two characters and the subfunction in the next
    // three: "04122" is grouped under "04" and its line shows "122".
    Group& g = addGroup([](const Row& r) { return texto(r, "CODIGO").left(2); });
    g.header.height = 6;
    g.header.expression(
        0, 1, 20, 4, [this] { return texto(row(), "CODIGO").left(2); }, sans(8, true));
    g.header.expression(
        22, 1, w - 22, 4, [this] { return descricaoOu(row(), "DESCR_FUNCAO", kMsgCodigoNaoEncontrado); },
        sans(8, true));
    detail.height = 4.5;
    detail.expression(
        6, 0.3, 15, 4, [this] { return texto(row(), "CODIGO").mid(2, 3); }, kLinha);
    // A null DESCR_SUBFUNCAO changes only this text; the amounts of the row still print and count
    // in both totals.
    detail.expression(
        22, 0.3, xValores() - 23, 4, [this] { return descricaoOu(row(), "DESCR_SUBFUNCAO", kMsgCodigoNaoEncontrado); },
        kLinha);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("VALOR", "PPA"); }, kLinha);
    // Every row goes into both sums directly, so the grand total does not depend on the function
    // footers, which clear funcao_ as they finish.
    detail.beforePrint = [this](Band&) {
        somar(funcao_, valoresLinha("VALOR", "PPA"));
        somar(total_, valoresLinha("VALOR", "PPA"));
    };
    g.footer.height = 6;
    g.footer.text(22, 1, xValores() - 23, 4, QStringLiteral("Total da Função  R$"), kTotal, Qt::AlignRight);
    colunasValores(
        g.footer, 1, [this] { return funcao_; }, kTotal);
    g.footer.afterPrint = [this](Band&) { funcao_ = {}; };
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(22, 1.5, xValores() - 23, 4, QStringLiteral("Total Geral    R$"), kTotal, Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this] { return total_; }, kTotal);
}

// ---------------------------------------------------------------------------

TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI::TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI()
    : LayoutPPA(
          QStringLiteral("TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI"),
          QStringLiteral("Anexo VI - Resumo dos Programas Por Função, Subfunção, Programa, Ações do PPA - Periodo: "),
          true, PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    // One heading level: the code column that forms the group key, the column with its
    // description, and the left indent.
    struct Nivel {
        const char* coluna;
        const char* descricao;
        double recuo;
    };
    // The levels are added from the outermost to the innermost, each indented 6 more than the
    // last, which leads to the action lines at 18. A programme's code prints at 12 and its
    // description at 28, with the width reduced by the same 28 so that the text ends at the
    // content edge.
    for (const Nivel n : {Nivel{"FUNCAO", "DESCR_FUNCAO", 0}, Nivel{"SUBFUNCAO", "DESCR_SUBFUNCAO", 6},
                          Nivel{"PROGRAMA", "DESCR_PROGRAMA", 12}}) {
        Group& g = addGroup(QString::fromLatin1(n.coluna));
        g.header.height = 5;
        // `n` is captured by value because the loop variable is gone when the header prints. The
        // pointers inside it stay valid, since they refer to string literals.
        g.header.expression(
            n.recuo, 0.5, 15, 4, [this, n] { return texto(row(), n.coluna); }, kCab);
        g.header.expression(
            n.recuo + 16, 0.5, w - n.recuo - 16, 4, [this, n] { return texto(row(), n.descricao); }, kCab);
    }
    detail.height = 4.5;
    detail.expression(
        18, 0.3, 15, 4, [this] { return texto(row(), "ACAO"); }, kLinha);
    detail.expression(
        34, 0.3, w - 34, 4, [this] { return texto(row(), "DESCR_ACAO"); }, kLinha);
}

// ---------------------------------------------------------------------------

TQr_Rel_Orgao_Programa_Acao::TQr_Rel_Orgao_Programa_Acao(const QString& titulo)
    : LayoutPPA(QStringLiteral("TQr_Rel_Orgao_Programa_Acao"), titulo, false, PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    Group& o = addGroup(QStringLiteral("ORGAO"));
    o.startNewPage = true;
    o.header.height = 6;
    o.header.expression(
        0, 1, w, 4,
        [this] {
            return QStringLiteral("Órgão: ") + texto(row(), "ORGAO") + QStringLiteral(" - ") +
                   texto(row(), "ORGAO_DESCR");
        },
        sans(8, true));
    Group& p = addGroup(QStringLiteral("PROGRAMA"));
    p.header.height = 6;
    p.header.expression(
        0, 1, xValores() - 1, 4,
        [this] {
            return QStringLiteral("Programa: ") + texto(row(), "PROGRAMA") + QStringLiteral(" - ") +
                   texto(row(), "PROG_DESCR");
        },
        kCab);
    // The year captions repeat in each programme heading, as this layout sets up no columnHeader.
    legendasAnos(p.header, 1, kCab);

    detail.height = 4.5;
    detail.expression(
        4, 0.3, 15, 4, [this] { return texto(row(), "ACAO"); }, kLinha);
    detail.expression(
        20, 0.3, xValores() - 21, 4, [this] { return texto(row(), "ACAO_DESCR"); }, kLinha);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("VL_ANO_0"); }, kLinha);
    // Each action is added to both levels at once, so the organ total is not built from programme
    // totals and does not care when those are cleared.
    detail.beforePrint = [this](Band&) {
        somar(programa_, valoresLinha("VL_ANO_0"));
        somar(orgao_, valoresLinha("VL_ANO_0"));
    };
    p.footer.height = 6;
    p.footer.text(0, 1, xValores() - 1, 4, QStringLiteral("Total do Programa R$"), kTotal, Qt::AlignRight);
    colunasValores(
        p.footer, 1, [this] { return programa_; }, kTotal);
    // Clears the programme's sum only. Clearing orgao_ here would lose the programmes already
    // added to the organ.
    p.footer.afterPrint = [this](Band&) { programa_ = {}; };
    o.footer.height = 7;
    o.footer.line(0, 0.5, w, 0.5);
    o.footer.text(0, 1.5, xValores() - 1, 4, QStringLiteral("Total do Órgão R$"), kTotal, Qt::AlignRight);
    colunasValores(
        o.footer, 1.5, [this] { return orgao_; }, kTotal);
    o.footer.afterPrint = [this](Band&) { orgao_ = {}; };
}

// ---------------------------------------------------------------------------

TQr_Rel_QDD_Acao::TQr_Rel_QDD_Acao(const QString& periodoLOA)
    : LayoutPPA(QStringLiteral("TQr_Rel_QDD_Acao"), QStringLiteral("Quadro de Detalhamento de Despesa Por Ação"), false,
                PageSetup::a4Portrait()),
      periodo_(periodoLOA.trimmed())
{
    const double w = page.contentWidth();
    // Header, detail and footer share these positions, which keeps the amounts under their
    // captions. The amount column is 28 wide and ends at 158, 2 short of the next one.
    constexpr double xValor = 130, xAjuste = 160;
    Group& o = addGroup(QStringLiteral("ORGAO"));
    o.startNewPage = true;
    o.header.height = 12;
    o.header.expression(
        0, 1, w, 4,
        [this] {
            return QStringLiteral("Unidade Orçamentária: ") + texto(row(), "ORGAO") + QStringLiteral(" - ") +
                   texto(row(), "ORGAO_DESCR");
        },
        sans(8, true));
    o.header.frame(0, 6, w, 6);
    o.header.text(1, 7, 40, 4, QStringLiteral("Funcional Programática"), kCab);
    o.header.text(42, 7, 80, 4, QStringLiteral("Descrição da Ação"), kCab);
    o.header.text(xValor, 7, 28, 4, QStringLiteral("Valor R$"), kCab, Qt::AlignRight);
    o.header.text(xAjuste, 7, w - xAjuste, 4, QStringLiteral("Valor p/Ajuste"), kCab, Qt::AlignHCenter);

    // Only an action found in the registry prints and adds.
    detail.height = 4.5;
    // The same band serves every row, so its height must be set both ways: without the return to
    // 4.5, one missing action would leave it at 0 for the rows that follow. The sum uses the same
    // test as the height.
    detail.beforePrint = [this](Band& b) {
        b.height = cadastrado(row(), "ACAO_DESCR") ? 4.5 : 0;
        if (cadastrado(row(), "ACAO_DESCR"))
            orgao_ += valor();
    };
    // Joins the four codes with dots, for example "04.122.0002.2015".
    detail.expression(
        0, 0.3, 41, 4,
        [this] {
            return texto(row(), "FUNCAO") + u'.' + texto(row(), "SUBFUNCAO") + u'.' + texto(row(), "PROGRAMA") + u'.' +
                   texto(row(), "ACAO");
        },
        kLinha);
    detail.expression(
        42, 0.3, xValor - 43, 4, [this] { return texto(row(), "ACAO_DESCR"); }, kLinha);
    detail.expression(
        xValor, 0.3, 28, 4, [this] { return valor().format(); }, kLinha, Qt::AlignRight);
    // This column takes nothing from the row; it prints the same line of underscores each time.
    detail.text(xAjuste, 0.3, w - xAjuste, 4, QStringLiteral("________________"), kLinha, Qt::AlignHCenter);

    o.footer.height = 7;
    o.footer.line(0, 0.5, w, 0.5);
    o.footer.text(0, 1.5, xValor - 1, 4, QStringLiteral("Total por Órgão    R$"), kTotal, Qt::AlignRight);
    o.footer.expression(
        xValor, 1.5, 28, 4, [this] { return orgao_.format(); }, kTotal, Qt::AlignRight);
    o.footer.afterPrint = [this](Band&) { orgao_ = {}; };
}

// The length is tested as well as the range because strings compare character by character: "10"
// and "3x" both sort between "1" and "4". Period "3" reads VL_ANO_03. Any other period gives zero
// before a column name is built, so the actions are still listed, with a zero amount and a zero
// total.
Currency TQr_Rel_QDD_Acao::valor() const
{
    if (periodo_.size() != 1 || periodo_ < QLatin1String("1") || periodo_ > QLatin1String("4"))
        return {};
    return row().currency(QStringLiteral("VL_ANO_0") + periodo_);
}

// ---------------------------------------------------------------------------

TQr_Rel_Resumo_Eixo_Estrategico::TQr_Rel_Resumo_Eixo_Estrategico(const QString& titulo)
    : LayoutPPA(QStringLiteral("TQr_Rel_Resumo_Eixo_Estrategico"), titulo + QStringLiteral(" - Periodo: "), true,
                PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, 15, 4, QStringLiteral("Código"), kCab);
    columnHeader.text(17, 1, 60, 4, QStringLiteral("Eixo de Integração"), kCab);
    legendasAnos(columnHeader, 1, kCab);
    // Each axis takes two lines: code, description and amounts on the first, the objective on the
    // second.
    detail.height = 9;
    detail.expression(
        0, 0.3, 15, 4, [this] { return texto(row(), "CODIGO"); }, kLinha);
    detail.expression(
        17, 0.3, xValores() - 18, 4, [this] { return texto(row(), "DESCRICAO"); }, kLinha);
    detail.expression(
        17, 4.8, xValores() - 18, 4, [this] { return QStringLiteral("Objetivo: ") + texto(row(), "OBJETIVO"); },
        kLinha);
    // The prefix "ANO" has no zero before the digit, so the columns read are ANO1 to ANO4.
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("ANO"); }, kLinha);
    detail.beforePrint = [this](Band&) { somar(total_, valoresLinha("ANO")); };
    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(17, 1.5, xValores() - 18, 4, QStringLiteral("Total Geral R$"), kTotal, Qt::AlignRight);
    colunasValores(
        summary, 1.5, [this] { return total_; }, kTotal);
}

} // namespace tavrin
