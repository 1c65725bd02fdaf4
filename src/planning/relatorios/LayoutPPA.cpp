/*
 * Lays out the parts the plan reports have in common: title, year captions, amount columns and
 * total bands. Positions are fixed when a layout is built, but years and amounts are read through
 * callbacks while it prints. A layout typically reads a row with valoresLinha, adds it to its
 * totals with somar, and lets the footer bands print those totals.
 */
#include "planning/relatorios/LayoutPPA.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

LayoutPPA::LayoutPPA(const QString& nome, const QString& titulo, bool comPeriodo, const PageSetup& pagina)
    : FramedReport(HeaderVariant::Subtitle, pagina)
{
    documentName = nome;
    frame.dados.subtituloRelatorio = QStringLiteral("Sistema de Planejamento do Plano Plurianual");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    // Deferred to the start of printing so that the title takes the years the context holds then.
    // titulo must bring its own trailing space: "Anexo " becomes "Anexo 2022 a 2025".
    onStart([this, titulo, comPeriodo] {
        frame.dados.tituloRelatorio =
            comPeriodo ? titulo + ctx().AnoPPA1 + QStringLiteral(" a ") + ctx().AnoPPA4 : titulo;
        if (frame.titulo)
            frame.titulo->text = frame.dados.tituloRelatorio;
    });
}

void LayoutPPA::legendasAnos(Band& b, double y, const Font& f)
{
    // The pointers refer to the context's own strings, so the captions follow later changes of the
    // years. For a content width of 190, xValores() is 70: the years start at 70, 94, 118 and 142,
    // and Total at 166.
    const QString* anos[4] = {&ctx().AnoPPA1, &ctx().AnoPPA2, &ctx().AnoPPA3, &ctx().AnoPPA4};
    for (int a = 0; a < 4; ++a)
        b.expression(
             xValores() + a * kLarguraValor, y, kLarguraValor, 4, [ano = anos[a]] { return *ano; }, f, Qt::AlignRight)
            .named(QStringLiteral("QRLabelAno%1").arg(a + 1));
    b.text(xValores() + 4 * kLarguraValor, y, kLarguraValor, 4, QStringLiteral("Total"), f, Qt::AlignRight);
}

void LayoutPPA::colunasValores(Band& b, double y, std::function<Valores()> valores, const Font& f)
{
    for (int a = 0; a < 5; ++a)
        b.expression(
            xValores() + a * kLarguraValor, y, kLarguraValor, 4,
            [valores, a] {
                // valores is called again for each of the five columns, so it must return the same
                // amounts throughout one band; index 4 adds up the four years.
                const Valores v = valores();
                if (a < 4)
                    return v[size_t(a)].format();
                return (v[0] + v[1] + v[2] + v[3]).format();
            },
            f, Qt::AlignRight);
}

void LayoutPPA::cabecalhoColunas(double larguraCodigo, const QString& codigo, double xDescricao,
                                 const QString& descricao)
{
    columnHeader.height = 6;
    columnHeader.frame(0, 0, page.contentWidth(), 6);
    columnHeader.text(1, 1, larguraCodigo, 4, codigo, kCab);
    columnHeader.text(xDescricao, 1, 60, 4, descricao, kCab);
    legendasAnos(columnHeader, 1, kCab);
}

void LayoutPPA::bandaTotais(Band& b, double x, const QString& rotulo, const Valores& soma, bool comLinha)
{
    b.height = comLinha ? 7 : 6;
    const double y = comLinha ? 1.5 : 1;
    if (comLinha)
        b.line(0, 0.5, page.contentWidth(), 0.5);
    b.text(x, y, xValores() - x - 1, 4, rotulo, kTotal, Qt::AlignRight);
    // soma is held by reference and read at print time, so it must outlive the band; a local
    // variable of the caller would not do.
    colunasValores(
        b, y, [&soma] { return soma; }, kTotal);
}

void LayoutPPA::totaisGrupo(Band& b, double x, const QString& rotulo, Valores& soma, bool comLinha)
{
    bandaTotais(b, x, rotulo, soma, comLinha);
    // Cleared after printing, since the columns read soma while the band prints. A layout that
    // assigns its own afterPrint to this band replaces the clearing and must do it itself.
    b.afterPrint = [&soma](Band&) { soma = {}; };
}

void LayoutPPA::totalGeral(double x, const QString& rotulo, const Valores& soma)
{
    bandaTotais(summary, x, rotulo, soma, true);
}

LayoutPPA::Valores LayoutPPA::valoresLinha(const char* prefixo, const char* sufixo) const
{
    Valores v;
    // Prefix "VAL" and suffix "X" read the columns VAL1X to VAL4X into positions 0 to 3.
    for (int a = 0; a < 4; ++a)
        v[size_t(a)] = row().currency(QString::fromLatin1(prefixo) + QString::number(a + 1) + QLatin1String(sufixo));
    return v;
}

void LayoutPPA::somar(Valores& total, const Valores& v)
{
    for (size_t a = 0; a < 4; ++a)
        total[a] += v[a];
}

QString LayoutPPA::texto(const Row& r, const char* coluna)
{
    return r[QString::fromLatin1(coluna)].asString().trimmed();
}

bool LayoutPPA::cadastrado(const Row& r, const char* coluna)
{
    // Tests for null, not for empty text: a registered code with a blank description counts as
    // registered, and descricaoOu then returns an empty string instead of erro.
    return !r[QString::fromLatin1(coluna)].isNull();
}

QString LayoutPPA::descricaoOu(const Row& r, const char* coluna, const QString& erro)
{
    return cadastrado(r, coluna) ? texto(r, coluna) : erro;
}

} // namespace tavrin
