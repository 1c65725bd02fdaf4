/*
 * Lays out the shared money columns of the debt statements on a report band: one function draws
 * the heading with its lines, the other places five amounts under it. Both take their positions
 * from ColunasDivida::x, so heading and amounts stay aligned.
 */
#include "statements/divida/ColunasDivida.h"

namespace tavrin {

using namespace report;

void cabecalhoColunasDivida(Band& b, const QString& descricao, bool saldoAnterior, bool dividaJuros)
{
    using C = ColunasDivida;
    const Font f = sans(7, true);
    b.height = 16;
    b.frame(0, 0, C::fim, 16);
    b.text(C::descricao + 1, 6, C::valores - 2, 4, descricao, f, Qt::AlignHCenter);
    const QStringList anterior =
        saldoAnterior ? QStringList{QStringLiteral("Saldo do"), QStringLiteral("Exercício"), QStringLiteral("Anterior")}
                      : QStringList{QStringLiteral("Exercício"), QStringLiteral("Anterior")};
    for (int i = 0; i < anterior.size(); ++i)
        b.text(C::x(0), 2 + 4 * i, C::largura, 4, anterior[i], f, Qt::AlignHCenter);
    b.text(C::x(1), 2, 3 * C::largura, 4, QStringLiteral("M O V I M E N T A Ç Ã O"), f, Qt::AlignHCenter);
    // Runs from x(1) = 94 to x(4) = 166, under the shared heading and above the three movement
    // captions.
    b.line(C::x(1), 6.5, C::x(4), 6.5);
    const char* movimento[3] = {"Incrição", "Baixa", "Cancelamento"};
    for (int i = 0; i < 3; ++i)
        b.text(C::x(i + 1), 7.5, C::largura, 4, QString::fromUtf8(movimento[i]), f, Qt::AlignHCenter);
    if (dividaJuros)
        b.text(C::x(1), 11.5, C::largura, 4, QStringLiteral("Dívida/Juros"), f, Qt::AlignHCenter);
    const char* seguinte[3] = {"Saldo do", "Exercício", "Seguinte"};
    for (int i = 0; i < 3; ++i)
        b.text(C::x(4), 2 + 4 * i, C::largura, 4, QString::fromUtf8(seguinte[i]), f, Qt::AlignHCenter);
    // The three movement columns share the heading above their line.
    for (int i = 0; i <= 4; ++i)
        b.line(C::x(i), i == 2 || i == 3 ? 6.5 : 0, C::x(i), 16);
}

void valoresColunasDivida(Band& b, double y, const std::function<Currency(int)>& valor, const QString& mascara,
                          const Font& f)
{
    // The closure copies the function, the mask and the index, so it stays usable after this call
    // returns. The width is one less than the column, which keeps right-aligned digits off the
    // next vertical line.
    for (int i = 0; i < 5; ++i)
        b.expression(
            ColunasDivida::x(i), y, ColunasDivida::largura - 1, 4,
            [valor, mascara, i] { return valor(i).format(mascara); }, f, Qt::AlignRight);
}

} // namespace tavrin
