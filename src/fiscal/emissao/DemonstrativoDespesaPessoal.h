#pragma once
// The figures of RGF Anexo I ("DEMONSTRATIVO DA DESPESA COM PESSOAL"): each
// line of the statement over the twelve months of the current net revenue
// window, lines I (gross), II (not computed) and III (net), the DTP against
// the limits, and the return-to-limit trajectory table.
//
//   const EdicaoDespesaPessoal& e = edicaoDespesaPessoal("2021");   // 12 computations from 2021, 13 before
//   DemonstrativoDespesaPessoal d = calcularDespesaPessoal(banco, e, false, meses);
//   d.liquida.total;                                                   // the DTP (III a)
//
// An edition is data: per computation its line caption, the element list,
// the two conditions, the linked-fontes flag and where it adds (line I,
// line II or a sub-line only). Every line's total is the sum of its twelve
// cells; column (b) carries no amount, so the DTP is III (a).
#include "core/Currency.h"
#include "fiscal/emissao/DespesaPessoal.h"

#include <QString>
#include <array>
#include <vector>

namespace tavrin {

struct ValoresRGF;

enum class ParteDespesaPessoal {
    Bruta,        // adds into line I
    NaoComputada, // adds into line II
    Detalhe,      // an indented sub-line, added nowhere
};

struct ComputoDespesaPessoal {
    QString legenda;
    QString Elementos;
    QString CondicaoEmpenho;
    QString CondicaoExercicioAnterior;
    bool FontesVinculadas = false;
    ParteDespesaPessoal parte = ParteDespesaPessoal::Detalhe;
    QString complemento; // a smaller caption after the line's: "(§ 1º, art. 18-LRF)"
};

struct EdicaoDespesaPessoal {
    QString classe;                              // the layout's class name
    std::vector<ComputoDespesaPessoal> computos; // in the order they print
};

// The earlier edition (13 computations) up to 2020, the 2021 one after
// (the exercise year compared as text).
const EdicaoDespesaPessoal& edicaoDespesaPessoal(const QString& exercicio);
const EdicaoDespesaPessoal& edicaoDespesaPessoal2018();
const EdicaoDespesaPessoal& edicaoDespesaPessoal2021();

struct LinhaDespesaPessoal {
    std::array<Currency, 12> meses{};
    Currency total;
};

struct DemonstrativoDespesaPessoal {
    std::vector<LinhaDespesaPessoal> computos; // one per computation of the edition
    LinhaDespesaPessoal bruta, naoComputada, liquida;
    int consultas = 0; // statements run
};

// How the twelve months of a computation are read.
enum class CalculoDespesaPessoal {
    Janela, // one grouped statement per table
    PorMes, // the monthly routine, month by month
};

DemonstrativoDespesaPessoal calcularDespesaPessoal(db::Database& banco, const EdicaoDespesaPessoal& edicao,
                                                   const EscopoDespesaPessoal& escopo, bool SemExercicioAnterior,
                                                   const std::array<QString, 12>& meses,
                                                   CalculoDespesaPessoal calculo = CalculoDespesaPessoal::Janela);

// The trajectory table as it prints: the three blocks' year and period
// captions and the nine cells (a..i, empty when not printed), or the whole
// table blanked.
struct TrajetoriaDespesaPessoal {
    bool visivel = true;
    std::array<QString, 3> exercicio, quadrimestre;
    std::array<QString, 9> celulas;
};

// Entered percentages (any non-zero) print the entered path; otherwise a
// DTP above the limit prints the current period's excess; otherwise (a
// zero RCL included) the table is blanked.
TrajetoriaDespesaPessoal trajetoriaDespesaPessoal(const ValoresRGF& v, const QString& competencia,
                                                  const LimitesDespesaPessoal& limites, Currency rclAjustada);

// "1º Quadrimestre" .. "3º Quadrimestre" of a month 1..12.
QString quadrimestreDoMes(int mes);

// The trajectory form: the three periods counted back from the current one
// ("1º Quadrimestre de 2021", "3º Quadrimestre de 2020", ...), and what its
// close writes: the percentages of the edits read as typed money text (a
// text that is no number reads 0), from the period the excess began in to
// the current one, each block captioned with its own period.
std::array<QString, 3> periodosTrajetoria(const QString& competencia);
void gravarTrajetoria(ValoresRGF& v, const QString& competencia, int escolha, const std::array<QString, 3>& textos);

} // namespace tavrin
