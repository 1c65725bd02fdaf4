#pragma once
// The eleven grid consultations of the ribbon's "Consultas" group, each a
// declaration shown by the one grid form (reports/forms/TFrmCXGrid.h): its
// window, the dmGrupos dataset it lists, its columns with the summed ones
// and their group-line captions, the second level, and how an operator
// limited to some work groups is kept to their rows.
//
//   const ConsultaGrade* c = consultaGrade("TFrmCXGridEmpenhos");
//   TdmGrupos dm(banco);  db::Dataset& ds = c->dataset(dm);  c->preparar(ds, "052021");  ds.open();
#include "kit/VisaoGrade.h"

#include <functional>
#include <optional>

namespace tavrin {

class TdmGrupos;
namespace db {
class Dataset;
class Database;
} // namespace db

// What ties a row to a work group: órgão codes, managing units or bank
// accounts, in one or more columns (a row is kept when any of them is one
// of the operator's).
enum class VinculoGrupo { Orgao, UnidadeGestora, Conta };

struct EscopoGrade {
    VinculoGrupo vinculo = VinculoGrupo::Orgao;
    QStringList colunas;
};

struct DetalheGrade {
    std::function<db::Dataset&(TdmGrupos&)> dataset;
    std::vector<ColunaVisao> colunas;
    QString chaveMestre, chaveDetalhe;
};

struct ConsultaGrade {
    QString formulario;   // the window's class name, the ribbon's name for it
    QString legenda;      // window caption
    QString legendaGrupo; // caption of the group box around the grid
    std::function<db::Dataset&(TdmGrupos&)> dataset;
    std::vector<ColunaVisao> colunas;
    std::optional<DetalheGrade> detalhe;
    EscopoGrade escopo;
    bool espera = false;  // the wait form while the dataset opens
    bool imprime = false; // "&Imprimir" prints the commitment list of the filter
    // Sets the dataset's text for the competência (MMAAAA) before it opens; empty: the default text.
    std::function<void(db::Dataset&, const QString& competencia)> preparar;
};

const std::vector<ConsultaGrade>& consultasGrade();
// nullptr when no consultation has that window name.
const ConsultaGrade* consultaGrade(const QString& formulario);

// The rows an operator limited to the work groups of `gruposOperador` ("2,3")
// may see; an empty function when the list is empty (every row).
std::function<bool(const report::Row&)> restricaoGrupos(db::Database& banco, const EscopoGrade& escopo,
                                                        const QString& gruposOperador);

} // namespace tavrin
