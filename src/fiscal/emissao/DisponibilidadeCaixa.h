#pragma once
// RGF Anexo V, "DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA E DOS RESTOS A
// PAGAR": per group of fontes the gross cash at the end of the competência,
// the financial obligations, the consortium insufficiency and the net cash
// before and after the year's unliquidated commitments, written as the
// operator's rows of report 802.
//
//   GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(banco, contextoAnexoAtual(banco));
//   LinhasAnexo l = montarDisponibilidadeCaixa(banco, c, edicaoAnexoVLegislativo());   // rows only
//
// The three editions (executive and legislative from 2019, 2018) are one
// computation over a table each: the rows (SEQUENCIA, SIT, TIPO, DESC1,
// fontes), where each column goes, the organs summed, the managing units
// whose banks make the cash, the split of the year's unpaid commitments and
// the row that carries the consortium amount. Every row is computed first;
// then the operator's 802 rows are replaced in one transaction, so a failing
// query leaves the rows of the last build. The SICONFI and audit-court
// writers read the rows by SEQUENCIA: the order of each table is theirs.
//
// The organ scope excludes the pension organ (ORGAORPPS of the parameters);
// fontes and managing units travel bound, and an empty unit list matches
// no bank account.
#include "fiscal/anexos/MolduraAnexo.h"

#include <QStringList>
#include <vector>

namespace tavrin {

inline constexpr int kRelatorioAnexoVRGF = 802;

// Where each column of the statement is kept: 0-based index of VALOR01..10.
struct ColunasAnexoV {
    int a;         // gross cash
    int b;         // restos a pagar processados of earlier years
    int c;         // commitments of the year liquidated and unpaid
    int d;         // restos a pagar não processados of earlier years
    int e;         // other financial obligations
    int f;         // consortium insufficiency
    int g;         // net cash before the year's unliquidated commitments
    int h;         // commitments of the year unliquidated
    int cancelado; // unliquidated commitments cancelled for lack of funds
    int i;         // net cash after them; -1: not kept
};

struct LinhaAnexoV {
    int sequencia;
    QString sit, tipo, descricao;
    QStringList fontes;
};

// Whose organs the sums take and whose banks make the cash.
enum class EscopoAnexoV {
    Executivo,     // organs of poder other than '1'; the banks of all their units
    Legislativo,   // organs of poder '1'; the banks of the working unit
    UnidadeGestora // the organs of the working unit and its banks
};

struct EdicaoAnexoV {
    QString nome;
    std::vector<LinhaAnexoV> linhas;
    ColunasAnexoV colunas;
    EscopoAnexoV escopo;
    // The 2018 split: h = E - L and c = L - P whenever P < E (h may be
    // negative); otherwise (c) never exceeds E - P and (h) never goes below 0.
    bool divisao2018;
    int sequenciaConsorcio; // the row whose (f) takes VL_INSUFIC_CONSORCIO
};

const EdicaoAnexoV& edicaoAnexoVExecutivo();
const EdicaoAnexoV& edicaoAnexoVLegislativo();
const EdicaoAnexoV& edicaoAnexoV2018();

// "'001','090'": the row's fontes as the cash helpers take them.
QString listaFontesAnexoV(const LinhaAnexoV& l);
// The split of one fonte's year commitments: net committed E, liquidated L, paid P.
struct DivisaoAnexoV {
    Currency c, h;
};
DivisaoAnexoV dividirEmpenhosAnexoV(Currency e, Currency l, Currency p, bool divisao2018);

// The rows of the edition, computed from the year database (cash through
// the data module of the balance helpers, made over `banco` when none lives).
LinhasAnexo montarDisponibilidadeCaixa(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoV& edicao);
// Computes the rows, then replaces the operator's 802 rows with them in one transaction.
bool gerarDisponibilidadeCaixa(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoV& edicao);

bool GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(db::Database& banco, const ContextoAnexo& c);
bool GerarRGF_AnexoV_DisponibilidadeCaixa_Legislativo(db::Database& banco, const ContextoAnexo& c);
bool GerarRGF_AnexoV_DisponibilidadeCaixa_2018(db::Database& banco, const ContextoAnexo& c);

} // namespace tavrin
