#pragma once
// The budget-line balance query: every appropriation of the year's budget
// law (of every managing unit) with its law value, credits and commitments, filtered in memory by organ, action or nature, and the
// figures of one appropriation (authorised, committed, liquidated, paid,
// still to pay, free balance) over the whole exercise.
//
// All sums are read with the lines in one query when the list is loaded;
// moving between lines reads nothing. "Saldo da Ficha" is authorised −
// committed: reservations are not deducted here (SaldoDotacao does).
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

// One appropriation line; fields mirror the columns of the list.
struct LinhaFicha {
    int SEQUENCIA = 0;
    QString ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE;
    Currency VL_LEIATUAL, VL_EMP, VL_ANUEMP;
    Currency VL_PAG, VL_ESTPAG; // always 0,00 in the list, as the grid shows them
    Currency VALOR_SUP, VALOR_ESP, VALOR_EXT, VALOR_ANU, VALOR_REMANDEB, VALOR_REMANCRED;
    // For the figures: liquidations, their reversals, payments (VL_EMP) and their reversals.
    Currency liquidado, estornoLiquidacao, pago, estornoPagamento;
};

struct FigurasFicha {
    Currency autorizada, empenhada, liquidada, paga, aPagar, saldo;
};
FigurasFicha figurasFicha(const LinhaFicha& l);

enum class FiltroFicha { Orgao, Acao, Natureza };
// Length limit of the filter edit for each choice (5, 4, 10).
int larguraFiltroFicha(FiltroFicha f);

class SaldoFichas {
public:
    // Every line of the budget law of year `ano`: the consultation covers
    // the whole exercise, whatever managing unit or work group holds it.
    void carregar(db::Database& banco, int ano);
    // Exact equality on the chosen code; an empty text keeps no line.
    void filtrar(FiltroFicha f, const QString& texto);
    void todos();
    const std::vector<LinhaFicha>& linhas() const { return visiveis_; }

private:
    std::vector<LinhaFicha> todas_, visiveis_;
};

// The descriptions of the line's organ, action, nature and fonte (the
// active fonte of `versaoFonte`); "" for a code not registered.
struct DescricoesFicha {
    QString orgao, acao, natureza, fonte;
};
DescricoesFicha descricoesFicha(db::Database& banco, const LinhaFicha& l, const QString& versaoFonte);

// The credit decrees of an appropriation, by number and date.
struct DecretoFicha {
    QString NUMERO;
    QDate DATA;
    QString TIPO;
    Currency VALOR;
};
std::vector<DecretoFicha> decretosDaFicha(db::Database& banco, const LinhaFicha& l);

} // namespace tavrin
